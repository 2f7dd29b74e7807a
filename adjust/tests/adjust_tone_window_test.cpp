// The Adjust window offscreen with its own functions, on the main window's real picture list:
// the tone functions start in their frames with the histograms, the view's points and shapes
// reach the gamma function, the sample range is read from the "Sample" options, stored items
// that would break the arithmetic load without leaving the window stuck, and another picture
// shown clears the pointer's readouts and brings its own histograms.
#include <filesystem>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

class AdjustToneWindow : public platform::test::FormsTest {
 protected:
  AdjustToneWindow() { Set_Design_Size(800, 600, 12); }
  ~AdjustToneWindow() override {
    if (!form.Loaded()) return;
    if (form.Held_Pictures().Modified_Picture_Count() > 0) {
      script().expect_msgbox("do you wish to abandon adjustments?", platform::vbYes);
    }
    form.Unload();
  }
  Gamma_Function& Gamma() { return *dynamic_cast<Gamma_Function*>(form.Functions().Function(2)); }
  Contrast_Optimize_Function& Contrast() {
    return *dynamic_cast<Contrast_Optimize_Function*>(form.Functions().Function(1));
  }

  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.jpg", .width = 64, .height = 48},
       {.name = "b.jpg", .width = 48, .height = 40, .script = "Gamma(0,0,255,0,-1,255,7,0,7)"},
       {.name = "c.jpg", .width = 40, .height = 30, .script = "ConOpt(-1,0.01,RGB)"}}};
  Adjust_Form form{program.form, {}};
};

TEST_F(AdjustToneWindow, TheToneFunctionsStartWithTheirHistogramsAndItems) {
  form.Adjust_Dialog(0, program.Keys());
  EXPECT_TRUE(form.Contrast_Optimize_Frame->Visible());
  EXPECT_TRUE(form.Adjust_Histogram_Frame->Visible());
  EXPECT_EQ(form.Adjust_Histogram_Frame->Top(), form.Contrast_Optimize_Frame->Top());
  EXPECT_EQ(form.History().Depth(), 1);
  EXPECT_EQ(form.Functions().Current_Script_Item(1), "ConOpt(0.005,0.005,LUM)");
  EXPECT_NE(form.Held_Pictures().Adjusted(), nullptr);
  EXPECT_GT(form.Adjusted_zanHistogram->Total(), 0);

  // The third picture's stored item turns the shadow box off.
  form.Switch_Picture(3);
  EXPECT_FALSE(Contrast().Optimize_Shadow_Clip_Text->Enabled());
  EXPECT_TRUE(Contrast().Optimize_By_RGB_Option->Value());

  form.Adjust_Function_ButtonPressed(2);
  EXPECT_TRUE(form.Gamma_Frame->Visible());
  EXPECT_GT(form.Adjust_Histogram_Frame->Top(), form.Gamma_Frame->Top());
  EXPECT_EQ(form.Preview_zanZoom->ZoomViewAction(), 3);
  EXPECT_EQ(form.Functions().Current_Script_Item(2), "Gamma(0,1,255,0,1,255,0,1,255)");
}

TEST_F(AdjustToneWindow, PointsAndShapesOfTheViewReachTheGammaFunction) {
  form.Adjust_Dialog(2, program.Keys());
  Gamma().Gamma_White_Point_Option->set_Value(true);
  zanZoom& view = *form.Preview_zanZoom;
  std::int16_t button = 1, shift = 0;
  std::int32_t x = 10, y = 10;
  view.zanZoom_Interface::MouseUpImage.raise(button, shift, x, y);
  EXPECT_EQ(form.History().Depth(), 2);
  EXPECT_LT(Gamma().Channels[0].white, 255);
  // Outside the picture, nothing.
  x = 64;
  view.zanZoom_Interface::MouseUpImage.raise(button, shift, x, y);
  EXPECT_EQ(form.History().Depth(), 2);

  std::vector<std::int32_t> points{2, 2, 20, 2, 20, 20, 2, 20, 2, 2};
  view.zanZoom_Interface::PolyLineDrawn.raise(1, 0, points, 5);
  EXPECT_EQ(form.History().Depth(), 3);
  std::vector<std::int32_t> two{4, 4, 8, 6};
  view.zanZoom_Interface::SampleAreaChanged.raise(1, 0, two, 2);
  EXPECT_EQ(form.History().Depth(), 4);
}

TEST_F(AdjustToneWindow, TheSampleRangeIsTheFirstChosenOption) {
  form.Adjust_Dialog(1, program.Keys());
  for (auto& option : form.Average_Range_Option) option->set_Value(false);
  EXPECT_EQ(form.Return_Sample_Radius(), 0);
  form.Average_Range_Option[2]->set_Value(true);
  EXPECT_EQ(form.Return_Sample_Radius(), 2);
  form.Average_Range_Option[1]->set_Value(true);
  EXPECT_EQ(form.Return_Sample_Radius(), 1);
}

// Gammas of 0 and below and points at one level: no preview, no marks, and the window still
// answers a person afterwards.
TEST_F(AdjustToneWindow, AHostileStoredItemLeavesTheWindowWorking) {
  form.Adjust_Dialog(2, {program.Key(2)});
  EXPECT_EQ(form.Functions().Current_Script_Item(2), "Gamma(0,0,255,0,-1,255,7,0,7)");
  EXPECT_EQ(form.Held_Pictures().Adjusted(), nullptr);
  EXPECT_EQ(form.Original_zanHistogram->GammaProxy(), -1);
  form.Original_zanHistogram->MouseUpHistogram.raise(1, 0, 2, 127, 127, 5, 0.5f);
  EXPECT_EQ(form.History().Depth(), 2);
  EXPECT_NE(form.Held_Pictures().Adjusted(), nullptr);
}

// Another picture shown: the readouts of what lies under the pointer (the histogram's data line
// and the picture information) named the picture before and are cleared; the histograms show
// the picture now shown, and nothing when it cannot be read.
TEST_F(AdjustToneWindow, AnotherPictureClearsThePointersReadoutsAndShowsItsOwnHistograms) {
  std::filesystem::remove(program.paths[1]);
  for (const std::int32_t function : {2, 1}) {
    SCOPED_TRACE(function);
    form.Adjust_Dialog(function, {program.Key(1), program.Key(3), program.Key(2)});
    form.Original_zanHistogram->MouseMoveHistogram.raise(0, 0, 0, 93, 93, 1052, 0.0916f);
    std::int16_t button = 0, shift = 0;
    std::int32_t x = 10, y = 20;
    form.Preview_zanZoom->zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
    ASSERT_EQ(form.Picture_Information_Frame->Caption(), "X:    10, Y:    20");
    ASSERT_NE(form.Picture_Position_RGB_Label->Caption(), "");
    if (function == 2) {
      ASSERT_EQ(form.Histogram_Data_Label->Caption(), "93, 1052, 9.16%, 90.84%");
    }
    const auto readouts = [&] {
      return form.Histogram_Data_Label->Caption() + "|" +
             form.Picture_Information_Frame->Caption() + "|" +
             form.Picture_Position_RGB_Label->Caption() + "|" +
             form.Picture_Position_HSV_Label->Caption();
    };

    form.Navigate_ButtonPressed(3);
    ASSERT_EQ(form.Current_Key(), program.Key(3));
    EXPECT_EQ(readouts(), "|Picture Information||");
    EXPECT_EQ(form.Original_zanHistogram->Total(), 40 * 30);
    EXPECT_EQ(form.Adjusted_zanHistogram->Total(), 40 * 30);

    form.Preview_zanZoom->zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
    form.Navigate_ButtonPressed(3);
    ASSERT_EQ(form.Current_Key(), program.Key(2));
    ASSERT_EQ(form.Held_Pictures().Original(), nullptr) << "its file is gone";
    EXPECT_EQ(readouts(), "|Picture Information||");
    EXPECT_LT(form.Original_zanHistogram->Total(), 1) << "no bars";
    EXPECT_LT(form.Adjusted_zanHistogram->Total(), 1) << "no bars";
    ASSERT_TRUE(form.Close_Window());
  }
}

}  // namespace
}  // namespace korvo
