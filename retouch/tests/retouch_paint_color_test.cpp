// The Retouch function's paint colour against a recording view: nothing is sent before a
// colour is chosen; the colour from the dialog, a point, a line or an area, with its weights
// by channel; the sample button; and the colour kept across openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/dialogs/color_pick_form.h"
#include "edit_view/testing/fake_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using Arguments = std::vector<std::string>;

// Drives the Retouch window with a fake view that records calls and gives prepared answers.
// Colours enter through the scripted dialog or a raised sample event, and the tests read back what
// the window passed to SetPaintColor.
class RetouchPaintColor : public platform::test::FormsTest {
 protected:
  RetouchPaintColor() {
    Set_Design_Size(800, 600, 12);
    fake.Answer("zanZoomView_Selection", std::make_shared<zanGeometricSelection>());
    // The window measures the picture it opens through the view's layer of the original.
    fake.Hold_Pictures_In(-5);
  }
  ~RetouchPaintColor() override {
    if (form.Loaded()) form.Unload();
    // The window is unloaded first, so no bitmap is deleted while an open window could still draw
    // on it.
    for (platform::HBITMAP bitmap : bitmaps) Delete_Bitmap(bitmap);
  }
  void Open(std::int32_t index = 1) { form.Retouch_Dialog(1, {program.Key(index)}); }
  // Thirteen strings: the mode (0 for RGB, 1 for HSV), then a weight and a value in turn for red,
  // green, blue, hue, saturation and value. Index 3 is thus the green weight and index 9 the
  // saturation weight.
  Arguments Sent() { return fake.Last_Arguments("SetPaintColor"); }
  std::size_t Sends() { return fake.Calls_Of("SetPaintColor").size(); }
  // The colour dialog answers with the colour, or is cancelled.
  void Pick(std::int32_t red, std::int32_t green, std::int32_t blue, bool ok = true) {
    // The answer is registered before the click, because the click is what opens the dialog.
    script().on_modal<Color_Pick_Form>([=](Color_Pick_Form& f) {
      f.Pick_Red_Text->set_Text(std::to_string(red));
      f.Pick_Green_Text->set_Text(std::to_string(green));
      f.Pick_Blue_Text->set_Text(std::to_string(blue));
      platform::test::click(ok ? *f.OK_Command : *f.Cancel_Command);
    });
    platform::test::click(*form.Paint_Sample_Label);
  }
  // The view shows the bitmap.
  void Show(platform::HBITMAP bitmap) {
    bitmaps.push_back(bitmap);
    fake.Answer("BitmapHandle.-2", bitmap);
  }
  void Sample(std::vector<std::int32_t> points) {
    // Points arrive as a flat x, y list, so four numbers count as two points.
    const auto count = static_cast<std::int32_t>(points.size() / 2);
    fake.SampleAreaChanged.raise(1, 0, points, count);
  }

  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.tif", .width = 64, .height = 48, .type = Image_Type_TIFF},
       {.name = "grey.tif", .width = 40, .height = 30, .type = Image_Type_TIFF,
        .bytes_per_pixel = 1}}};
  // Declared before the form, which keeps working through its address, so the fake outlives it.
  test::Fake_Zoom fake;
  Retouch_Form form{program.form, {nullptr, &fake}};
  std::vector<platform::HBITMAP> bitmaps;
};

TEST_F(RetouchPaintColor, NothingIsSentBeforeAColourIsChosenAndACancelChangesNothing) {
  Open();
  // -1 stands for no colour chosen yet; moving a weight or switching the mode must not send it to
  // the view.
  EXPECT_EQ(form.Paint_Red(), -1);
  form.Red_Hue_Weight_zanSlider->set_Value(50);
  form.HSV_Weight_Option->set_Value(true);
  form.RGB_Weight_Option->set_Value(true);
  EXPECT_EQ(Sends(), 0u);
  Pick(10, 20, 30, false);
  EXPECT_EQ(Sends(), 0u);
  EXPECT_EQ(form.Paint_Red(), -1);
}

TEST_F(RetouchPaintColor, AGreyPictureIsPaintedWithTheColoursLuminance) {
  Open(2);
  Pick(255, 0, 0);
  // Pure red has a luminance of about 0.299 x 255 = 76, sent for all three channels. Hue and
  // saturation are then 0 and the value 76.
  EXPECT_EQ(Sent(), (Arguments{"0", "255", "76", "255", "76", "255", "76", "255", "0", "255", "0",
                               "255", "76"}));
  // The sample label keeps the chosen red rather than the grey; red is the low byte of the colour
  // number, so it reads 255.
  EXPECT_EQ(form.Paint_Sample_Label->BackColor(), 255u);
}

TEST_F(RetouchPaintColor, WeightsBecomeBytesInEitherModeOnlyWhenReleased) {
  Open();
  Pick(200, 100, 50);
  struct Row {
    std::int32_t percent;
    const char* byte;
  };
  // The halves show the rounding: 50% is 127.5 and gives 128, 30% is 76.5 and gives 76, 10% is
  // 25.5 and gives 26, so a half goes to the even neighbour.
  for (const Row& row : {Row{50, "128"}, Row{30, "76"}, Row{10, "26"}, Row{100, "255"}}) {
    form.Green_Saturation_Weight_zanSlider->Change.raise(false);
    form.Green_Saturation_Weight_zanSlider->set_Value(row.percent);
    EXPECT_EQ(Sent()[3], row.byte) << row.percent;
    EXPECT_EQ(Sent()[9], row.byte) << row.percent;
  }
  const std::size_t sends = Sends();
  form.Blue_Value_Weight_zanSlider->Change.raise(false);
  EXPECT_EQ(Sends(), sends) << "nothing while dragged";
  form.Red_Hue_Weight_zanSlider->set_Value(30);
  // The same slider serves red and hue, so its 30% stays in force as 76 when the mode changes, and
  // only the mode number and the tool tip differ.
  form.HSV_Weight_Option->set_Value(true);
  EXPECT_EQ(Sent()[0], "1");
  EXPECT_EQ(Sent()[1], "76");
  EXPECT_EQ(form.Red_Hue_Weight_zanSlider->ToolTipText(), "Hue weight (0% to 100%)");
}

TEST_F(RetouchPaintColor, APointALineOrAnAreaOfThePictureGivesTheColour) {
  Open();
  // The point (11, 15) alone is red; two points sample their middle.
  Show(testing::Make_Bitmap(40, 30, 3, [](std::int32_t x, std::int32_t y) {
    return x == 11 && y == 15 ? testing::RGB{250, 0, 0} : testing::RGB{0, 0, 90};
  }));
  // The middle is ((10 + 13) / 2, (10 + 20) / 2) = (11, 15) with the half dropped; rounding up to
  // 12 would hit a blue pixel.
  Sample({10, 10, 13, 20});
  EXPECT_EQ(form.Paint_Red(), 250);
  Sample({2, 2});
  EXPECT_EQ(form.Paint_Blue(), 90);
  EXPECT_EQ(form.Paint_Red(), 0);
  // A polygon whose pixels are half black and half white gives white.
  Show(testing::Make_Bitmap(64, 48, 3, [](std::int32_t x, std::int32_t) {
    return x < 32 ? testing::RGB{0, 0, 0} : testing::RGB{255, 255, 255};
  }));
  // Four corners enclose the whole bitmap. An average of the two halves would give a mid grey near
  // 128, so 255 shows that the area is not averaged.
  Sample({0, 0, 64, 0, 64, 48, 0, 48});
  EXPECT_EQ(form.Paint_Red(), 255);
  EXPECT_EQ(form.Paint_Green(), 255);
  EXPECT_EQ(Sent()[2], "255");
}

TEST_F(RetouchPaintColor, TheSampleButtonSamplesUntilReleased) {
  Open();
  zanButtonPanel& sample = *form.Paint_Sample_zanButtonPanel;
  sample.set_ButtonState(1, 2);
  sample.ButtonPressed.raise(1, 0, 2, 1);
  EXPECT_EQ(fake.ZoomViewAction(), 2);
  EXPECT_EQ(fake.ZoomViewTool(), 1);
  // A value that neither press nor release sets, so the 6 below must be written by the release
  // itself.
  fake.set_ZoomViewAction(9);
  sample.set_ButtonState(1, 0);
  sample.ButtonPressed.raise(1, 0, 0, 1);
  EXPECT_EQ(fake.ZoomViewAction(), 6);
  EXPECT_EQ(fake.ZoomViewTool(), 0);
}

TEST_F(RetouchPaintColor, TheChosenColourOutlivesClosingAndReopening) {
  Open();
  Pick(12, 34, 56);
  ASSERT_TRUE(form.Close_Window());
  // Forgets the sends of the first opening, so the arguments below can only come from the
  // reopening, which sends the kept colour unasked.
  fake.Clear_Calls();
  Open();
  EXPECT_EQ(form.Paint_Red(), 12);
  // For 12, 34, 56 the largest channel is 56 and the spread 44: hue is 240 - 60 x 22 / 44 = 210,
  // saturation 255 x 44 / 56 = 200, and value 56.
  EXPECT_EQ(Sent(), (Arguments{"0", "255", "12", "255", "34", "255", "56", "255", "210", "255",
                               "200", "255", "56"}));
  EXPECT_EQ(form.RGB_Weight_Option->Value(), true);
}

}  // namespace
}  // namespace korvo
