// The Zoom View window's colour correction on a real X server with the real pointer: opened
// through Edit > "Color Correct Selected...", the shadow handle dragged in the curve graph, a
// point sampled from the photo, Undo and Redo, and the result saved over the picture after a
// real Yes. Screenshots go to the screenshot folder for a person to look at.
#include <cmath>
#include <cstdlib>
#include <memory>

#include <QMenuBar>
#include <gtest/gtest.h>

#include "main_window/saving/saving_commands.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/tone_curve.h"
#include "platform/xtest/message_box_answer.h"
#include "program/tests/zoom_view_x_fixture.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class CurvesOnX : public testing::Zoom_View_On_X {
 protected:
  // The graph's pixel of an input level on the handle row under the histogram strip.
  QPoint Handle_At(std::int32_t level) {
    platform::PictureBox& graph = *Zoom().Map_Picture;
    const float width = std::round(graph.ScaleWidth()), height = std::round(graph.ScaleHeight());
    return {static_cast<int>(std::lround(static_cast<float>(level) * (width - 6) / 255 + 5)),
            static_cast<int>(height) - 3};
  }
};

TEST_F(CurvesOnX, ACurveDraggedAndAPointSampledWithTheRealPointerAreUndoneRedoneAndSaved) {
  KORVO_REQUIRE_X();
  Open_Three("curves", "c.jpg", Image_Type_JPEG);
  const auto saving = std::make_unique<Saving_Commands>(commands_, form());
  Register_Windows();
  form().List().Set_Index_Selected(1, true);
  form().Update_Picture_Status();

  QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* edit = x_.open_menu(bar, form().find_menu("Edit_Menu")->action());
  ASSERT_NE(edit, nullptr);
  x_.choose(edit, form().Menu_Item("Edit_Menu_Item", 204)->action());
  ASSERT_TRUE(eventually("colour correction shown", [&] { return Shown(Zoom()); }));
  ZoomView_Form& window = Zoom();
  ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
  EXPECT_EQ(window.Caption().rfind("Korvo Color Correct", 0), 0) << window.Caption();
  EXPECT_EQ(window.Picture_File_Name, "a.jpg");
  ASSERT_EQ(Map_History_Count(), 1);
  XDriver::screenshot("curves_opened", window.window_widget());

  // The shadow handle of all components dragged right: the picture darkens at once.
  QWidget* graph = window.Map_Picture->surface();
  x_.drag(graph, Handle_At(0), Handle_At(70), 1, 8);
  ASSERT_TRUE(eventually("the curve dragged and the picture mapped", [&] {
    return Map_History_Count() == 2 && window.Result_Bitmap != nullptr &&
           window.View().BitmapHandle(Image_Layer_ID) == window.Result_Bitmap;
  }));
  const testing::RGB before = testing::Pixel(window.Picture_Bitmap, 120, 30);
  const testing::RGB darker = testing::Pixel(window.Result_Bitmap, 120, 30);
  EXPECT_LT(darker.red + darker.green + darker.blue, before.red + before.green + before.blue);
  EXPECT_TRUE(eventually("the shadow readout", [&] {
    return window.Range_Lo_Label->Caption().rfind("B (", 0) == 0 &&
           window.Range_Lo_Label->Caption() != "B (0, 0.0%)";
  })) << window.Range_Lo_Label->Caption();
  XDriver::screenshot("curves_shadow_dragged", window.window_widget());

  // A point sampled from the photo with the real pointer.
  Click(*window.Sample_Range_Check);
  ASSERT_TRUE(eventually("the point sample check", [&] {
    return window.Sample_Range_Check->Value() == platform::vbChecked;
  }));
  Click_Picture(120, 30);  // off the photo's black diagonal, whose level is the curve's end
  ASSERT_TRUE(eventually("a point added", [&] {
    return Map_History_Count() == 3 && Map_Added_Point_Count() == 1;
  })) << "states " << Map_History_Count() << ", added points " << Map_Added_Point_Count()
      << ", tool " << window.View().ZoomViewTool();
  XDriver::screenshot("curves_point_sampled", window.window_widget());

  Click(*window.Undo_Command);
  ASSERT_TRUE(eventually("the point undone", [&] {
    return Map_History_Index() == 2 && Map_Added_Point_Count() == 0;
  }));
  Click(*window.Undo_Command);
  ASSERT_TRUE(eventually("the drag undone", [&] {
    return Map_History_Index() == 1 && testing::Pixel(window.Result_Bitmap, 120, 30) == before;
  }));
  Click(*window.Redo_Command);
  ASSERT_TRUE(eventually("the drag redone", [&] {
    return Map_History_Index() == 2 && testing::Pixel(window.Result_Bitmap, 120, 30) == darker;
  }));

  platform::xtest::Real_Message_Boxes real_boxes;
  platform::xtest::Message_Box_Answer yes(x_, "Yes", "curves_save_question");
  Click(*window.Save_Command);
  EXPECT_TRUE(eventually("the question answered Yes", [&] { return yes.answered(); }));
  testing::Owned written{nullptr};
  EXPECT_TRUE(eventually("the picture's file holds the correction", [&] {
    Delete_Bitmap(written.handle);
    written.handle = Load_Bitmap(folder_ + "a.jpg", Image_Type_JPEG, 1, 0);
    if (written.handle == nullptr) return false;
    const testing::RGB saved = testing::Pixel(written.handle, 120, 30);
    return std::abs(saved.red - darker.red) < 16 && std::abs(saved.green - darker.green) < 16;
  }));
}

}  // namespace
}  // namespace korvo
