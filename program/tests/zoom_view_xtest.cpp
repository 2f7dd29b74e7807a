// The Zoom View window on a real X server, opened from the main window's toolbar and menus with
// the real pointer and used with real keys and clicks: Page Down, the Next button, "+", a
// quarter turn and Select; and a result saved over its picture, the question answered in a
// real message box. Screenshots go to the screenshot folder for a person to look at.
#include <cstdlib>
#include <memory>
#include <string>

#include <QMenuBar>
#include <gtest/gtest.h>

#include "main_window/saving/saving_commands.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/xtest/message_box_answer.h"
#include "program/tests/zoom_view_x_fixture.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

using ZoomViewOnX = testing::Zoom_View_On_X;

TEST_F(ZoomViewOnX, ToolbarButtonOpensZoomViewAndRealKeysAndClicksUseIt) {
  KORVO_REQUIRE_X();
  Open_Three("zoom", "c.jpg", Image_Type_JPEG);
  Register_Windows();
  Picture_List& list = form().List();

  // Toolbar button 15 with nothing selected: every picture, from the first.
  zanButtonPanel& panel = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(15, left, top, right, bottom);
  x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  ASSERT_TRUE(eventually("the Zoom View window shown", [&] {
    return Zoom().Loaded() && Zoom().Visible() && XDriver::wait_placed(Zoom().window_widget(), 0);
  }));
  ASSERT_TRUE(x_.bring_to_front(Zoom().window_widget()));
  EXPECT_EQ(Zoom().Picture_File_Name, "a.jpg");
  XDriver::screenshot("zoom_view_opened", Zoom().window_widget());

  x_.key("Page_Down");
  EXPECT_TRUE(eventually("the second picture after Page Down",
                         [&] { return Zoom().Picture_File_Name == "b.jpg"; }));
  Click(*Zoom().Next_Command);
  EXPECT_TRUE(eventually("the third picture after Next",
                         [&] { return Zoom().Picture_File_Name == "c.jpg"; }));
  EXPECT_FALSE(Zoom().Next_Command->Enabled());

  const float ratio = Zoom().View().ZoomRatio();
  x_.type("+");
  EXPECT_TRUE(eventually("zoomed in by +", [&] { return Zoom().View().ZoomRatio() > ratio; }));
  EXPECT_NE(Zoom().Caption().find("(3 of 3, "), std::string::npos) << Zoom().Caption();

  Click(*Zoom().Rotate_90_Command);
  EXPECT_TRUE(eventually("the third picture turned",
                         [&] { return list.Picture_Records[3].Picture_Rotate == 90; }));
  EXPECT_EQ(Zoom().View().BitmapWidth(), 100);

  Click(*Zoom().Select_Command);
  EXPECT_TRUE(eventually("the third picture selected in the main window",
                         [&] { return list.Selected_Count == 1 && list.Selected_Indexes[1] == 3; }));
  EXPECT_EQ(Zoom().Selected_Label->BackColor(), 0x8000000Du);
  const std::string shot = XDriver::screenshot("zoom_view_used", Zoom().window_widget());
  EXPECT_FALSE(shot.empty());

  Click(*Zoom().Done_Command);
  EXPECT_TRUE(eventually("the window closed by Done", [&] { return !Zoom().Loaded(); }));
  EXPECT_EQ(list.Active_Form_Bits & 32, 0);
}

TEST_F(ZoomViewOnX, PerspectiveCorrectFromTheEditMenuSavesItsResultOverThePictureAfterYes) {
  KORVO_REQUIRE_X();
  Open_Three("zoom-save", "c.jpg", Image_Type_JPEG);
  // The main window's saves write through its saving commands, as the program makes them.
  const auto saving = std::make_unique<Saving_Commands>(commands_, form());
  Register_Windows();
  form().List().Set_Index_Selected(1, true);
  form().Update_Picture_Status();  // as a click on the thumbnail does: the Edit items enable

  QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* edit = x_.open_menu(bar, form().find_menu("Edit_Menu")->action());
  ASSERT_NE(edit, nullptr);
  x_.choose(edit, form().Menu_Item("Edit_Menu_Item", 203)->action());
  ASSERT_TRUE(eventually("the perspective correction shown", [&] {
    return Zoom().Loaded() && Zoom().Visible() && XDriver::wait_placed(Zoom().window_widget(), 0);
  }));
  ASSERT_TRUE(x_.bring_to_front(Zoom().window_widget()));
  EXPECT_EQ(Zoom().Picture_File_Name, "a.jpg");

  // The result a correction leaves: the picture turned upside down.
  Zoom().Result_Bitmap = Create_Rectilinearly_Rotated_Bitmap(Zoom().Picture_Bitmap, 180);
  ASSERT_NE(Zoom().Result_Bitmap, nullptr);
  const testing::RGB upper_right = testing::Pixel(Zoom().Result_Bitmap, 150, 10);
  const testing::RGB lower_left = testing::Pixel(Zoom().Result_Bitmap, 10, 110);

  platform::xtest::Real_Message_Boxes real_boxes;
  platform::xtest::Message_Box_Answer yes(x_, "Yes", "zoom_view_save_question");
  Click(*Zoom().Save_Command);
  EXPECT_TRUE(eventually("the question answered Yes", [&] { return yes.answered(); }));
  EXPECT_FALSE(yes.screenshot().empty());

  testing::Owned written{nullptr};
  EXPECT_TRUE(eventually("the picture's file holds the result", [&] {
    written.handle = Load_Bitmap(folder_ + "a.jpg", Image_Type_JPEG, 1, 0);
    if (written.handle == nullptr) return false;
    const testing::RGB corner = testing::Pixel(written.handle, 150, 10);
    const bool turned = std::abs(corner.red - upper_right.red) < 24 &&
                        std::abs(corner.green - upper_right.green) < 24 &&
                        std::abs(corner.blue - upper_right.blue) < 24;
    if (!turned) {
      Delete_Bitmap(written.handle);
      written.handle = nullptr;
    }
    return turned;
  }));
  if (written.handle != nullptr) {
    const testing::RGB corner = testing::Pixel(written.handle, 10, 110);
    EXPECT_NEAR(corner.red, lower_left.red, 24);
    EXPECT_NEAR(corner.green, lower_left.green, 24);
    EXPECT_NEAR(corner.blue, lower_left.blue, 24);
  }
}

}  // namespace
}  // namespace korvo
