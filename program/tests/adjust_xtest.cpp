// The Adjust window on a real X server, opened from the main window's Edit › Adjust Selected
// › "Gamma..." with real clicks on three photographs, the test function in place of the
// window's functions: a real double click on the third thumbnail of the strip shows it, Page
// Up and "+" act as keys, a thumbnail dragged from the strip onto the picture shows its
// picture; after a preview, "Save to original" clicked and Yes clicked in the real overwrite
// question write the file and renew the strip's thumbnail; the Exit button closes the window.
// Under Crop, a rectangle drawn with a real drag sets the margins as it goes and the preview
// at the release, and a margin typed into its box moves preview and rectangle at once; under
// Scale, a width typed with real keys sets the height and the Scale button scales.
// Screenshots go to the screenshot folder for a person to look at.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/crop_function.h"
#include "adjust/scale_function.h"
#include "adjust/testing/table_function.h"
#include "edit_view/zan_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/adjust_x_fixture.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::Bitmap_Pixels;

class AdjustTableOnX : public testing::AdjustOnX {
 protected:
  void Open(int item, bool test_functions = true) {
    AdjustOnX::Open(item, test_functions ? testing::Table_Functions(functions_)
                                         : Adjust_Functions::Factory());
  }
  std::array<testing::Table_Function*, 9> functions_{};
};

TEST_F(AdjustTableOnX, OpenedFromTheMenuItStepsThroughPicturesAndSavesOverTheFile) {
  KORVO_REQUIRE_X();
  Open(102);
  EXPECT_EQ(window().Current_Function(), 2);
  EXPECT_EQ(window().Caption(), "Korvo Gamma (1 of 3) - a.jpg");
  XDriver::screenshot("adjust_opened", window().window_widget());

  zanButtonPanel& strip = *window().FilmStrip_zanButtonPanel;
  x_.double_click(strip.surface(), Button_Middle(strip, Key(3)));
  ASSERT_TRUE(eventually("the third picture shown", [&] { return Shown_Key() == Key(3); }));
  x_.key("Prior");
  ASSERT_TRUE(eventually("Page Up shows the second", [&] { return Shown_Key() == Key(2); }));
  const std::string status = window().Preview_Status_Label->Caption();
  x_.type("+");
  ASSERT_TRUE(eventually("\"+\" zooms in",
                         [&] { return window().Preview_Status_Label->Caption() != status; }));

  // The first thumbnail carried from the strip onto the picture.
  zanZoom& view = *window().Preview_zanZoom;
  const QPoint from = Button_Middle(strip, Key(1));
  const QPoint onto(view.surface()->width() / 2, view.surface()->height() / 2);
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(strip.surface(), from),
                               XDriver::to_screen(strip.surface(), from + QPoint(12, -8)),
                               XDriver::to_screen(strip.surface(), from + QPoint(20, -30)),
                               XDriver::to_screen(view.surface(), onto + QPoint(-10, 0)),
                               XDriver::to_screen(view.surface(), onto)}));
  ASSERT_TRUE(eventually("the dragged picture shown", [&] { return Shown_Key() == Key(1); }));
  XDriver::screenshot("adjust_dragged", window().window_widget());

  // A preview saved over the file with real clicks, Yes clicked in the real question.
  functions_[2]->Change(1.6f);
  const std::vector<std::int32_t> preview = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  const auto thumbnail = [&] {
    return strip.Engine().Button(strip.Engine().Index_Of_ID(Key(1))).Picture;
  };
  const std::shared_ptr<platform::Picture> old_thumbnail = thumbnail();
  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", "adjust_save_question");
    Click_Button(*window().Save_Undo_zanButtonPanel, 3);
    EXPECT_TRUE(eventually("the overwrite question answered Yes", [&] { return yes.answered(); }));
  }
  ASSERT_TRUE(eventually("the strip's thumbnail renewed",
                         [&] { return thumbnail() != old_thumbnail; }));
  EXPECT_FALSE(window().Held_Pictures().Picture_Is_Modified());
  XDriver::screenshot("adjust_saved", window().window_widget());
  platform::HBITMAP saved = Load_Bitmap(Folder() + "a.jpg", Image_Type_JPEG, 1, 0);
  EXPECT_EQ(Bitmap_Pixels(saved).size(), preview.size());
  Delete_Bitmap(saved);

  Click_Button(*window().Navigate_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the window closed", [&] { return !window().Loaded(); }));
}

TEST_F(AdjustTableOnX, CropDrawnAndTypedThenScaleTyped) {
  KORVO_REQUIRE_X();
  Open(103, false);
  ASSERT_EQ(window().Current_Function(), 3);
  auto& crop = dynamic_cast<Crop_Function&>(*window().Functions().Function(3));
  zanZoom& view = *window().Preview_zanZoom;
  QWidget* surface = view.surface();
  const platform::HBITMAP uncropped = window().Held_Pictures().Adjusted();
  const QPoint from(surface->width() * 3 / 10, surface->height() * 3 / 10);
  const QPoint to(surface->width() * 7 / 10, surface->height() * 7 / 10);
  const QPoint middle = (from + to) / 2;
  ASSERT_TRUE(x_.drag_through(
      {XDriver::to_screen(surface, from), XDriver::to_screen(surface, from + QPoint(5, 5)),
       {XDriver::to_screen(surface, middle), "the margin boxes following the drag",
        [&] { return crop.Crop_Left_Text->Text() != "0" && crop.Crop_Right_Text->Text() != "0"; }},
       XDriver::to_screen(surface, to)}));
  EXPECT_NE(crop.Crop_Left, 0);
  EXPECT_NE(crop.Crop_Bottom, 0);
  ASSERT_TRUE(eventually("the cropped preview after the release",
                         [&] { return window().Held_Pictures().Adjusted() != uncropped; }));
  XDriver::screenshot("adjust_crop_drawn", window().window_widget());

  // A top margin typed into its box: preview and rectangle follow at once.
  x_.click(crop.Crop_Top_Text->widget(), {10, 5});
  x_.key("ctrl+a");
  x_.type("25");
  ASSERT_TRUE(eventually("the typed top margin", [&] { return crop.Crop_Top == 25; }));
  std::int32_t w = 0, h = 0, bytes = 0;
  Get_DIB_Format(window().Held_Pictures().Adjusted(), w, h, bytes);
  EXPECT_EQ(h, 360 - 25 - crop.Crop_Bottom);
  float l = 0, t = 0, r = 0, b = 0;
  view.zanZoomView_Selection()->GetSelectionBoundingBox(l, t, r, b);
  EXPECT_EQ(t, 25);
  XDriver::screenshot("adjust_crop_typed", window().window_widget());

  // Scale: 1024 typed into the width box gives the height, and the Scale button scales.
  script().expect_msgbox("There have been uncommitted adjustments", platform::vbYes);
  Click_Button(*window().Adjust_Function_zanButtonPanel, 4);
  ASSERT_TRUE(eventually("Scale chosen", [&] { return window().Current_Function() == 4; }));
  auto& scale = dynamic_cast<Scale_Function&>(*window().Functions().Function(4));
  x_.click(scale.New_Picture_Width_Text->widget(), {10, 5});
  x_.key("ctrl+a");
  x_.type("1024");
  ASSERT_TRUE(eventually("the height following",
                         [&] { return scale.New_Picture_Height_Text->Text() == "768"; }));
  x_.click(scale.Scale_Command->widget(), {17, 17});
  ASSERT_TRUE(eventually("the scaled preview", [&] {
    std::int32_t sw = 0, sh = 0, sb = 0;
    return Get_DIB_Format(window().Held_Pictures().Adjusted(), sw, sh, sb) && sw == 1024 && sh == 768;
  }));
  XDriver::screenshot("adjust_scaled", window().window_widget());
}

}  // namespace
}  // namespace korvo
