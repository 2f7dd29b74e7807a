// The Rotate menu on a real X server, used with the real pointer: Select All, then "Rotate
// Selected 90° Clockwise" and "Flip Selected Horizontal" turn and mirror the thumbnails at
// once, and "Save All Rotations/Flips" writes them into the files, which keep their write
// times, and leaves no turn in the list. Screenshots go to the screenshot folder for a person
// to look at.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "main_window/saving/testing/saving_x_fixture.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using namespace korvo::testing;

using RotateMenuOnX = SavingOnX;

TEST_F(RotateMenuOnX, TurnFlipAndSaveFromTheRotateMenu) {
  KORVO_REQUIRE_X();
  for (const char* name : {"a.jpg", "b.jpg"}) {
    Write_Picture(Folder() + name, 160, 120, Image_Type_JPEG, "Pier", "Crop(10,20,30,40)");
    Age_File(Folder() + name);
  }
  const File_Times times = Times_Of(Folder() + "a.jpg");
  Start_And_Pick(2);
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  XDriver::screenshot("rotate_before", form().window_widget());

  ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
  ASSERT_TRUE(eventually("both pictures selected", [&] { return list().Selected_Count == 2; }));
  ASSERT_TRUE(Choose("Rotate_Menu", "Rotate_Menu_Item", 101));
  EXPECT_TRUE(eventually("the first picture turned", [&] { return Record(1).Picture_Rotate == 270; }));
  ASSERT_TRUE(Choose("Rotate_Menu", "Rotate_Menu_Item", 301));
  EXPECT_TRUE(eventually("the second picture flipped", [&] { return Record(2).Picture_Flip == 1; }));
  XDriver::screenshot("rotate_turned_and_flipped", form().window_widget());

  ASSERT_TRUE(Choose("Rotate_Menu", "Rotate_Menu_Item", 402));
  EXPECT_TRUE(eventually("the turns and flips saved", [&] {
    return Record(1).Picture_Rotate == 0 && Record(2).Picture_Flip == 0;
  }));
  XDriver::screenshot("rotate_saved", form().window_widget());
  std::int32_t width = 0, height = 0, bits = 0, x = 0, y = 0;
  Get_File_Size_In_Pixels(Folder() + "a.jpg", Image_Type_JPEG, width, height, bits, x, y);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 160);
  EXPECT_EQ(Times_Of(Folder() + "a.jpg").written, times.written);
  // Turned clockwise, then mirrored: the crop keeps the part of the picture it kept.
  EXPECT_EQ(Get_File_Script_Text(Folder() + "a.jpg", Image_Type_JPEG), "Crop(20,10,40,30)");
}

}  // namespace
}  // namespace korvo
