// Saving the Zoom View window's result through the real main window, over real files: Save
// rewrites the picture's file only after Yes, Save As writes the name typed in the chooser
// beside the picture and lists it, and Snapshot keeps the old file beside the rewritten one.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/snapshot_names.h"
#include "main_window/program/tests/registered_windows_fixture.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/tests/test_bitmaps.h"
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

}  // namespace
}  // namespace korvo
