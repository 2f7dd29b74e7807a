// Saving the Zoom View window's result through the real main window, over real files: Save
// rewrites the picture's file only after Yes, Save As writes the name typed in the chooser
// beside the picture and lists it, Snapshot keeps the old file beside the rewritten one, and a
// result not saved is asked about before closing, another picture or closing Korvo drop it.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/snapshot_names.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "program/tests/registered_windows_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace korvo::testing;

// Red on the left half, blue on the right, a green band across the top: a quarter turn or a
// mirror of it reads plainly wrong.
RGB Result_Colour(std::int32_t x, std::int32_t y, std::int32_t width) {
  if (y < 16) return {0, 200, 0};
  return x < width / 2 ? RGB{220, 20, 20} : RGB{20, 20, 220};
}

class ZoomViewSavingThroughMainWindow : public With_Registered_Windows<SavingTest> {
 protected:
  ~ZoomViewSavingThroughMainWindow() override {
    if (windows_ && Zoom().Loaded()) Zoom().Close_Window();
  }
  // garden.jpg picked, selected and opened in perspective correction, with a result as the
  // mode's worker would leave it.
  void Open_With_Result() {
    Write_Picture(Garden(), 160, 120, Image_Type_JPEG, "", "");
    Start_And_Pick(1);
    Register_Windows();
    Select({1});
    Menu("Edit_Menu_Item", 203);
    ASSERT_TRUE(Zoom().Loaded());
    const std::int32_t width = Zoom().Picture_Width;
    Zoom().Result_Bitmap = Make_Bitmap(width, Zoom().Picture_Height, 3, [width](auto x, auto y) {
      return Result_Colour(x, y, width);
    });
  }
  ZoomView_Form& Zoom() { return dynamic_cast<ZoomView_Form&>(*commands_.Windows().Zoom_View); }
  std::string Garden() { return Folder() + "garden.jpg"; }

  // The file holds the result's pixels within what JPEG changes.
  static void Expect_Holds_Result(const std::string& path) {
    Owned read{Load_Bitmap(path, Image_Type_JPEG, 1, 0)};
    ASSERT_NE(read.get(), nullptr) << path;
    std::int32_t width = 0, height = 0, bytes = 0;
    Get_DIB_Format(read.get(), width, height, bytes);
    ASSERT_EQ(width, 160);
    ASSERT_EQ(height, 120);
    for (const auto& [x, y] : {std::pair{5, 5}, {150, 8}, {20, 60}, {140, 100}, {60, 110}}) {
      const RGB want = Result_Colour(x, y, width), got = Pixel(read.get(), x, y);
      EXPECT_NEAR(got.red, want.red, 24) << x << "," << y;
      EXPECT_NEAR(got.green, want.green, 24) << x << "," << y;
      EXPECT_NEAR(got.blue, want.blue, 24) << x << "," << y;
    }
  }
};

TEST_F(ZoomViewSavingThroughMainWindow, SaveRewritesTheFileOnlyAfterYes) {
  Open_With_Result();
  const std::string before = File_Bytes(Garden());
  script().expect_msgbox("This will overwrite (modify) your original(s), are you sure?",
                         platform::vbNo);
  platform::test::click(*Zoom().Save_Command);
  EXPECT_EQ(File_Bytes(Garden()), before) << "No leaves the file byte for byte";

  script().expect_msgbox("This will overwrite (modify) your original(s), are you sure?",
                         platform::vbYes);
  platform::test::click(*Zoom().Save_Command);
  Expect_Holds_Result(Garden());
  EXPECT_EQ(Names_In(Folder()), (std::set<std::string>{"garden.jpg"}));
  EXPECT_EQ(list().Picture_Count, 1);
}

TEST_F(ZoomViewSavingThroughMainWindow, SaveAsWritesTheTypedNameBesideThePictureAndListsIt) {
  Open_With_Result();
  const std::string original = File_Bytes(Garden());
  std::string caption, proposed;
  Answer_Chooser("garden-1.jpg/JPG/85", &caption, &proposed);
  platform::test::click(*Zoom().Save_As_Command);
  EXPECT_EQ(caption, "Korvo - Save As");
  EXPECT_EQ(proposed, "garden-.jpg");
  const std::string copy = Folder() + "garden-1.jpg";
  Expect_Holds_Result(copy);
  EXPECT_EQ(File_Bytes(Garden()), original);
  EXPECT_EQ(list().Picture_Count, 2);
  EXPECT_GT(Index_Of(copy), 0);

  // The name of an existing file, its overwrite declined: nothing is written.
  const std::string written = File_Bytes(copy);
  Answer_Chooser("garden-1.jpg");
  script().expect_msgbox("garden-1.jpg already exists, do you wish to overwrite?", platform::vbNo);
  platform::test::click(*Zoom().Save_As_Command);
  EXPECT_EQ(File_Bytes(copy), written);
  EXPECT_EQ(list().Picture_Count, 2);
  EXPECT_EQ(Names_In(Folder()), (std::set<std::string>{"garden.jpg", "garden-1.jpg"}));
}

TEST_F(ZoomViewSavingThroughMainWindow, SnapshotKeepsTheOldFileBesideTheRewrittenOne) {
  Open_With_Result();
  const std::string original = File_Bytes(Garden());
  platform::test::click(*Zoom().Save_Snapshot_Command);
  Expect_Holds_Result(Garden());
  const std::string snapshot = Snapshot_File_Name(Garden());
  ASSERT_TRUE(fs::exists(snapshot)) << snapshot;
  EXPECT_EQ(File_Bytes(snapshot), original);
}

// Colour correction, rotation and perspective correction hold their work until it is saved:
// closing the window, moving to another picture and closing Korvo ask first, a save takes the
// work, and only a change after it asks again.
TEST_F(ZoomViewSavingThroughMainWindow, AnUnsavedResultIsAskedAboutBeforeItIsDroppedAndASaveTakesIt) {
  struct Case {
    const char* name;
    std::int32_t menu_index;
    std::function<void(ZoomView_Form&)> edit;
  };
  const Case cases[] = {
      {"a curve change", 204,
       [](ZoomView_Form& zoom) {
         if (zoom.Shadow_Set_Check->Value() != platform::vbChecked) {
           platform::test::click(*zoom.Shadow_Set_Check);
         }
         zoom.Dispatch_Shape(1, 0, {{12, 14}});
       }},
      {"a rotation", 202,
       [](ZoomView_Form& zoom) {
         zoom.Rotation_Angle_Text->set_Text("10");
         platform::test::click(*zoom.Rotate_Command);
       }},
      {"a perspective correction", 203,
       [](ZoomView_Form& zoom) {
         zoom.Dispatch_Shape(1, 0, {{10, 0}, {50, 0}, {60, 40}, {0, 40}, {10, 0}});
         platform::test::click(*zoom.Perspective_Command);
       }},
  };
  Write_Picture(Garden(), 160, 120, Image_Type_JPEG, "", "");
  Write_Picture(Folder() + "pier.jpg", 120, 160, Image_Type_JPEG, "", "");
  Start_And_Pick(2);
  Register_Windows();
  const std::string question = "Picture been edited, do you wish to abandon edits?";
  const auto save_over = [this](ZoomView_Form& zoom) {
    script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
    platform::test::click(*zoom.Save_Command);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select({1, 2});
    Menu("Edit_Menu_Item", c.menu_index);
    ZoomView_Form& zoom = Zoom();
    ASSERT_TRUE(zoom.Loaded());
    c.edit(zoom);
    ASSERT_NE(zoom.Result_Bitmap, nullptr);
    const platform::HBITMAP result = zoom.Result_Bitmap;

    script().expect_msgbox(question, platform::vbNo);
    platform::test::click(*zoom.Done_PA_Command);
    ASSERT_TRUE(zoom.Loaded()) << "No keeps the window";
    EXPECT_EQ(script().prompts().back().style,
              platform::vbYesNoCancel | platform::vbDefaultButton2);
    script().expect_msgbox(question, platform::vbCancel);
    platform::test::click(*zoom.Next_PA_Command);
    EXPECT_EQ(zoom.Key_Index, 1) << "Cancel keeps the picture";
    EXPECT_EQ(zoom.Result_Bitmap, result);
    script().expect_msgbox(question, platform::vbNo);
    EXPECT_FALSE(Close()) << "No keeps Korvo open";
    ASSERT_TRUE(zoom.Loaded());
    EXPECT_EQ(zoom.Result_Bitmap, result);

    // Yes moves on and drops the work. Work saved is left without a question.
    script().expect_msgbox(question, platform::vbYes);
    platform::test::click(*zoom.Next_PA_Command);
    EXPECT_EQ(zoom.Key_Index, 2);
    c.edit(zoom);
    ASSERT_NE(zoom.Result_Bitmap, nullptr);
    save_over(zoom);
    const std::size_t asked = script().prompts().size();
    platform::test::click(*zoom.Previous_PA_Command);
    EXPECT_EQ(zoom.Key_Index, 1);
    EXPECT_EQ(script().prompts().size(), asked) << "a saved result is not asked about";

    // A change after the save is asked about again.
    c.edit(zoom);
    save_over(zoom);
    c.edit(zoom);
    script().expect_msgbox(question, platform::vbYes);
    platform::test::click(*zoom.Done_PA_Command);
    EXPECT_FALSE(zoom.Loaded());
  }
}

}  // namespace
}  // namespace korvo
