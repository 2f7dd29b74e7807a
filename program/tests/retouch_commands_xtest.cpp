// The Retouch window on a real X server, opened from the main window's Edit › Retouch Selected
// › "Stamp..." with real clicks on a photograph: a shape drawn with a real drag, "Load stamp"
// clicked, the shape dragged elsewhere, "Apply stamp" clicked, and Undo clicked, which gives
// the picture back as it came; then Redo and "Save to original" clicked and Yes clicked in the
// real overwrite question, which writes the file and renews the strip's thumbnail. Screenshots of the window before and after the undo and
// after the save go to the screenshot folder for a person to look at.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/retouch_x_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

using testing::Bitmap_Pixels;

using testing::RetouchOnX;

TEST_F(RetouchOnX, AStampDrawnLoadedMovedAndAppliedIsUndone) {
  KORVO_REQUIRE_X();
  Open_From_Menu(103);
  if (HasFatalFailure()) return;
  EXPECT_EQ(window().Current_Function(), 3);
  zanZoom& view = *window().Preview_zanZoom;
  const std::vector<std::int32_t> fixture = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  ASSERT_FALSE(fixture.empty());

  // An ellipse (the shape chosen first) drawn over the left part of the picture.
  QWidget* surface = view.surface();
  const QPoint from(surface->width() * 3 / 10, surface->height() * 4 / 10);
  const QPoint to(surface->width() * 45 / 100, surface->height() * 6 / 10);
  x_.drag(surface, from, to);
  const std::shared_ptr<zanGeometricSelection> selection = view.zanZoomView_Selection();
  ASSERT_TRUE(eventually("a shape drawn", [&] {
    std::vector<std::int32_t> points;
    return selection->ReturnSelectionPoints(points) > 2;
  }));
  Click_Button(*window().Stamp_Operation_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the stamp loaded", [&] { return selection->State().Stamp_Sampled; }));
  XDriver::screenshot("retouch_stamp_loaded", window().window_widget());
  float left = 0, top = 0, right = 0, bottom = 0;
  selection->GetSelectionBoundingBox(left, top, right, bottom);
  const float first_left = left;
  // Grabbed inside the shape, below and left of its middle (away from the stamp's point), and
  // carried to the right.
  const QPoint grab((from.x() + to.x()) / 2 - (to.x() - from.x()) / 5,
                   (from.y() + to.y()) / 2 + (to.y() - from.y()) / 6);
  // The pointer rests over the shape first: the shape tracks what lies under a pointer
  // without a button, and a press then grabs that.
  x_.move(surface, grab + QPoint(-3, 0));
  x_.move(surface, grab);
  XDriver::catch_up();
  x_.drag(surface, grab, grab + QPoint(surface->width() / 3, 0));
  XDriver::screenshot("retouch_stamp_moved", window().window_widget());
  ASSERT_TRUE(eventually("the shape moved", [&] {
    float l = 0, t = 0, r = 0, b = 0;
    selection->GetSelectionBoundingBox(l, t, r, b);
    return l > first_left + 20;
  }));
  Click_Button(*window().Stamp_Operation_zanButtonPanel, 2);
  ASSERT_TRUE(eventually("the stamp applied",
                         [&] { return window().Patches().Return_PatchCount() == 1; }));
  EXPECT_NE(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), fixture);
  EXPECT_TRUE(window().Save_Undo_zanButtonPanel->Enabled(5));
  XDriver::screenshot("retouch_stamp_applied", window().window_widget());

  Click_Button(*window().Save_Undo_zanButtonPanel, 5);
  ASSERT_TRUE(eventually("the stamp undone",
                         [&] { return window().Patches().Return_PatchIndex() == 0; }));
  EXPECT_EQ(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), fixture);
  XDriver::screenshot("retouch_stamp_undone", window().window_widget());

  // Redone and saved over the file with real clicks, Yes clicked in the real overwrite
  // question: the file holds the stamp and the strip shows its new thumbnail.
  Click_Button(*window().Save_Undo_zanButtonPanel, 6);
  ASSERT_TRUE(eventually("the stamp redone",
                         [&] { return window().Patches().Return_PatchIndex() == 1; }));
  zanButtonPanel& strip = *window().FilmStrip_zanButtonPanel;
  const auto thumbnail = [&] {
    return strip.Engine().Button(strip.Engine().Index_Of_ID(window().Current_Key())).Picture;
  };
  const std::shared_ptr<platform::Picture> old_thumbnail = thumbnail();
  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", "retouch_save_question");
    Click_Button(*window().Save_Undo_zanButtonPanel, 2);
    EXPECT_TRUE(eventually("the overwrite question answered Yes", [&] { return yes.answered(); }));
    EXPECT_FALSE(yes.screenshot().empty());
  }
  ASSERT_TRUE(eventually("the strip's thumbnail renewed",
                         [&] { return thumbnail() != old_thumbnail; }));
  XDriver::screenshot("retouch_saved", window().window_widget());
  platform::HBITMAP saved = Load_Bitmap(Folder() + "photo.jpg", Image_Type_JPEG, 1, 0);
  EXPECT_NE(Bitmap_Pixels(saved), fixture) << "the file holds the stamp";
  Delete_Bitmap(saved);

  // Saved, the picture is left without the abandon question.
  EXPECT_TRUE(window().Close_Window());
}

}  // namespace
}  // namespace korvo
