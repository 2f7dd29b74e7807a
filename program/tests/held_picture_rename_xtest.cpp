// A rename onto the file of a picture an editing window holds, on a real X server as a person
// does it: Retouch opened on b.jpg from the Edit menu, then in the main window a.jpg renamed
// "b.jpg" through the Rename dialog with real keys and clicks. The main window refuses with
// "1 picture locked by another function." in a real message box: b.jpg stays as Retouch holds
// it, a.jpg keeps its name and nothing goes to the trash, so Retouch's save cannot destroy
// a's picture. Screenshots go to the screenshot folder for a person to look at.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/rename_a_to_b_x.h"
#include "program/tests/retouch_x_fixture.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;

class HeldPictureOnX : public testing::RetouchOnX {
 protected:
  ~HeldPictureOnX() override { Reset_Name_Tables(); }
};

TEST_F(HeldPictureOnX, ARenameOntoThePictureRetouchHoldsIsRefusedWithTheLockedMessage) {
  KORVO_REQUIRE_X();
  Reset_Name_Tables();
  const std::string a = Folder() + "a.jpg", b = Folder() + "b.jpg";
  testing::Write_Picture(a, 480, 360, Image_Type_JPEG, "Beach", "");
  testing::Write_Picture(b, 320, 240, Image_Type_JPEG, "Pier", "");
  const std::string a_bytes = testing::File_Bytes(a), b_bytes = testing::File_Bytes(b);
  ASSERT_NO_FATAL_FAILURE(Start_And_Pick(2));
  Register_Windows();
  ASSERT_EQ(Index_Of(b), 2);

  // Retouch on b.jpg, from the Edit menu.
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  list().Set_Index_Selected(2, true);
  form().Update_Picture_Status();  // the menus follow the selection
  ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 101, "Retouch_Menu_Item", 101));
  ASSERT_TRUE(eventually("Retouch open on b.jpg", [&] {
    return commands_.Windows().Retouch != nullptr && window().Loaded() && window().Visible() &&
           list().Test_Picture_Locked(2);
  }));

  // Back in the main window, a.jpg alone selected and renamed "b.jpg".
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 101));
  ASSERT_TRUE(eventually("nothing selected", [&] { return list().Selected_Count == 0; }));
  list().Set_Index_Selected(1, true);
  form().Update_Picture_Status();
  bool renamed = false;
  // The dialog is the script's; the refusal after it a real message box.
  std::optional<platform::xtest::Real_Message_Boxes> real_boxes;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    testing::Type_B_Over_A(x_, f);
    XDriver::screenshot("held_rename_dialog", f.window_widget());
    real_boxes.emplace();
    QWidget* execute = f.Execute_Command->widget();
    x_.click(execute, execute->rect().center());
    renamed = eventually("the dialog closed by Rename", [&] { return !f.Visible(); });
  });
  platform::xtest::Message_Box_Answer refused(x_, "OK", "held_rename_refused");
  ASSERT_TRUE(Choose("Rename_Menu", "Rename_Menu_Item", 202));
  ASSERT_TRUE(eventually("the refusal answered", [&] { return refused.answered(); }));
  EXPECT_TRUE(renamed);
  const std::string shown = refused.screenshot();
  EXPECT_FALSE(shown.empty());

  EXPECT_EQ(testing::File_Bytes(b), b_bytes) << "the held file stays as Retouch holds it";
  EXPECT_EQ(testing::File_Bytes(a), a_bytes) << "a.jpg keeps its name and its picture";
  EXPECT_EQ(list().Picture_Count, 2);
  EXPECT_EQ(list().Picture_Records[1].Full_Path(), a);
  EXPECT_EQ(list().Picture_Records[2].Full_Path(), b);
  EXPECT_TRUE(list().Test_Picture_Locked(2));
  const char* trash = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(trash, nullptr);
  EXPECT_FALSE(fs::exists(std::string(trash) + "/Trash/files/b.jpg")) << "nothing recycled";
}

// A move into a symbolic link of the folder of the picture Retouch holds: Retouch opened on b.jpg
// from the Edit menu; other/b.jpg dropped with Shift on link/ (a link to b.jpg's folder), as the
// folder tree hands a drop to the main window. (The tree does not take a linked folder as its
// current folder, so File > Move cannot aim at link/.) The main window refuses with the locked
// message in a real box, without the overwrite question, and both files keep their bytes.
TEST_F(HeldPictureOnX, AMoveIntoALinkOfTheHeldPicturesFolderIsRefusedWithTheLockedMessage) {
  KORVO_REQUIRE_X();
  const std::string b = Folder() + "b.jpg";
  const std::string outside = fs::path(Folder()).parent_path().parent_path().string();
  const std::string other = outside + "/other/b.jpg", link = outside + "/link";
  fs::create_directories(outside + "/other");
  fs::create_directory_symlink(Folder(), link);
  testing::Write_Picture(b, 320, 240, Image_Type_JPEG, "Pier", "");
  testing::Write_Picture(other, 480, 360, Image_Type_JPEG, "Beach", "");
  const std::string b_bytes = testing::File_Bytes(b), other_bytes = testing::File_Bytes(other);
  ASSERT_NO_FATAL_FAILURE(Start_And_Pick(1));
  Register_Windows();
  list().Pick_Pictures({{other, 40000, 1, 0, 0}}, true, false);
  ASSERT_EQ(list().Picture_Count, 2);
  ASSERT_EQ(Index_Of(b), 1);

  // Retouch on b.jpg, from the Edit menu.
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  list().Set_Index_Selected(1, true);
  form().Update_Picture_Status();
  ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 101, "Retouch_Menu_Item", 101));
  ASSERT_TRUE(eventually("Retouch open on b.jpg", [&] {
    return commands_.Windows().Retouch != nullptr && window().Loaded() && window().Visible() &&
           list().Test_Picture_Locked(1);
  }));

  // Back in the main window: other/b.jpg dropped with Shift on link/.
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  platform::xtest::Real_Message_Boxes real_boxes;
  platform::xtest::Message_Box_Answer refused(x_, "OK", "held_move_refused");
  platform::xtest::Message_Box_Answer no_list(x_, "No", "held_move_unable");
  form().Files().Drop_Files_On_Folder(link, 1, {other});
  ASSERT_TRUE(eventually("the refusal and the failure told",
                         [&] { return refused.answered() && no_list.answered(); }));
  EXPECT_FALSE(refused.screenshot().empty());
  // An overwrite question first would have been answered No by the second answer, in place of
  // the failure's question.
  EXPECT_EQ(refused.text(), "1 picture locked by another function.");
  EXPECT_NE(no_list.text().find("unable to move 1 of the selected pictures"), std::string::npos)
      << no_list.text();

  EXPECT_EQ(testing::File_Bytes(b), b_bytes) << "the held file stays as Retouch holds it";
  EXPECT_EQ(testing::File_Bytes(other), other_bytes) << "other/b.jpg stays where it was";
  EXPECT_EQ(list().Picture_Records[2].Full_Path(), other);
  EXPECT_TRUE(list().Test_Picture_Locked(1));
}

}  // namespace
}  // namespace korvo
