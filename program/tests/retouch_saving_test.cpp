// The Retouch window saving through the real main window and its real writer, offscreen, over
// a TIFF the test writes: a save with a snapshot keeps the old pixels beside the file and
// writes the stamped ones; the overwrite question answered No leaves the file byte for byte;
// a save answered Yes, then a stamp abandoned, shows the saved picture again; a copy proposes
// its name and joins the list; a saved picture is left without a question until it changes
// again; a save from Color mix drops the picture's tone items.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

using testing::Bitmap_Pixels;

using testing::File_Bytes;

std::vector<std::int32_t> Tiff_Pixels(const std::string& path) {
  return testing::File_Pixels(path, Image_Type_TIFF);
}

class RetouchSaving : public testing::With_Registered_Windows<testing::SavingTest> {
 protected:
  void Open(std::int32_t function) {
    testing::Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "Pier",
                           "ConOpt(0.005,0.005,LUM)");
    testing::Write_Picture(Folder() + "b.tif", 48, 64, Image_Type_TIFF, "", "");
    Start_And_Pick(2);
    Register_Windows();
    Select({1});
    Menu("Retouch_Menu_Item", 100 + function);
    ASSERT_TRUE(window().Loaded());
  }
  ~RetouchSaving() override {
    if (windows_ && window().Loaded()) {
      if (window().Picture_Is_Modified()) {
        script().expect_msgbox("abandon edits?", platform::vbYes);
      }
      window().Close_Window();
    }
  }
  Retouch_Form& window() { return dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch); }
  zanZoom& view() { return *window().Preview_zanZoom; }
  void Stamp(float dx) {
    if (window().Current_Function() != 3) window().Retouch_Function_ButtonPressed(3);
    view().SetRectangle(2, 2, 12, 12);
    window().Stamp_Operation_ButtonPressed(1);
    view().zanZoomView_Selection()->Displace_Selection(dx, 10);
    window().Stamp_Operation_ButtonPressed(2);
  }
};

TEST_F(RetouchSaving, ASnapshotKeepsTheOldPixelsAndTheFileTakesTheStampedOnes) {
  Open(3);
  const std::string path = Folder() + "a.tif";
  const std::vector<std::int32_t> old_pixels = Tiff_Pixels(path);
  Stamp(20);
  window().Save_Undo_ButtonPressed(1);
  EXPECT_EQ(Tiff_Pixels(path), Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)));
  const std::vector<std::string> snapshots = testing::Snapshots_In(Folder(), "a", ".tif");
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].size(), std::string("~a-yyyymmdd-hhnnss.tif").size()) << snapshots[0];
  EXPECT_EQ(Tiff_Pixels(Folder() + snapshots[0]), old_pixels);
}

TEST_F(RetouchSaving, TheOverwriteQuestionDecidesAndAbandonedEditsShowTheSavedPicture) {
  Open(3);
  const std::string path = Folder() + "a.tif";
  const std::string bytes = File_Bytes(path);
  Stamp(20);
  script().expect_msgbox("This will overwrite (modify) your original(s), are you sure?",
                         platform::vbNo);
  window().Save_Undo_ButtonPressed(2);
  EXPECT_EQ(File_Bytes(path), bytes);

  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  window().Save_Undo_ButtonPressed(2);
  const std::vector<std::int32_t> saved = Tiff_Pixels(path);
  ASSERT_EQ(saved, Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)));
  Stamp(30);
  script().expect_msgbox("abandon edits?", platform::vbYes);
  window().Navigate_ButtonPressed(3);
  window().Navigate_ButtonPressed(2);
  EXPECT_EQ(Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)), saved);
}

TEST_F(RetouchSaving, ACopyProposesItsNameAndJoinsTheList) {
  Open(3);
  Stamp(20);
  std::string proposed;
  Answer_Chooser("copy.tif", nullptr, &proposed);
  window().Save_Undo_ButtonPressed(4);
  EXPECT_EQ(proposed, "a-.tif");
  EXPECT_TRUE(fs::exists(Folder() + "copy.tif"));
  EXPECT_GT(Index_Of(Folder() + "copy.tif"), 0);
}

TEST_F(RetouchSaving, ASavedPictureIsLeftWithoutAQuestionUntilItChangesAgain) {
  Open(3);
  const std::string path = Folder() + "a.tif";
  const std::vector<std::int32_t> as_shown = Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID));
  Stamp(20);
  // A save the person declined keeps the edits to ask about.
  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbNo);
  window().Save_Undo_ButtonPressed(2);
  EXPECT_TRUE(window().Picture_Is_Modified());

  // A copy holds the stamp: leaving asks nothing, and the picture shown again is its file's.
  Answer_Chooser("copy.tif");
  window().Save_Undo_ButtonPressed(4);
  EXPECT_FALSE(window().Picture_Is_Modified());
  const std::size_t asked = script().prompts().size();
  window().Navigate_ButtonPressed(3);
  window().Navigate_ButtonPressed(2);
  EXPECT_EQ(script().prompts().size(), asked) << "nothing asked on the way";
  EXPECT_EQ(Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)), as_shown);

  // A snapshot and save: the edited picture counts as unedited; an undo changes it again.
  Stamp(20);
  window().Save_Undo_ButtonPressed(1);
  EXPECT_FALSE(window().Picture_Is_Modified());
  window().Save_Undo_ButtonPressed(5);
  EXPECT_TRUE(window().Picture_Is_Modified()) << "an undo after the save";
  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  window().Save_Undo_ButtonPressed(2);
  EXPECT_EQ(Tiff_Pixels(path), Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)));
  EXPECT_FALSE(window().Picture_Is_Modified());

  // Exit after the save closes without "Picture been edited, do you wish to abandon edits?".
  window().Navigate_ButtonPressed(1);
  EXPECT_FALSE(window().Loaded());
  EXPECT_EQ(script().prompts().size(), asked + 1) << "only the overwrite question";
}

TEST_F(RetouchSaving, ASaveFromColorMixDropsTheToneItems) {
  Open(10);
  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  window().Save_Undo_ButtonPressed(2);
  const std::string script_text = Get_File_Script_Text(Folder() + "a.tif", Image_Type_TIFF);
  EXPECT_EQ(script_text.find("ConOpt"), std::string::npos) << script_text;
  EXPECT_EQ(Get_File_Comment_Text(Folder() + "a.tif", Image_Type_TIFF), "Pier");
}

// Retouch holds a turned picture; its turn and a changed script are written into the file
// through the record Retouch holds, which is that record's own write; then Retouch saves over
// the original. Nothing written is lost: the window shows the picture turned as recorded, so its
// save writes the same turn, and it writes the record's script as it is then.
TEST_F(RetouchSaving, ATurnAndAScriptWrittenWhileRetouchHoldsThePictureSurviveItsSave) {
  testing::Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "Pier",
                         "ConOpt(0.005,0.005,LUM)");
  Start_And_Pick(1);
  Register_Windows();
  Select({1});
  saving_->Rotations().Rotate_Selected_Pictures(90);
  Menu("Retouch_Menu_Item", 103);
  ASSERT_TRUE(window().Loaded());
  Stamp(20);

  const std::string path = Folder() + "a.tif";
  list().Picture_Records[1].Script_Items[1].Text = "ConOpt(0.02,0.01,RGB)";
  list().Picture_Records[1].Scripts_Modified = true;
  saving_->Rotations().Write_Rotations_Flips(false);
  saving_->Rotations().Save_Scripts(false);
  std::int32_t width = 0, height = 0, depth = 0, x_dpi = 0, y_dpi = 0;
  ASSERT_TRUE(Get_File_Size_In_Pixels(path, Image_Type_TIFF, width, height, depth, x_dpi, y_dpi));
  ASSERT_EQ(std::make_pair(width, height), std::make_pair(48, 64)) << "the turn was written";
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_TIFF), "ConOpt(0.02,0.01,RGB)");

  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  window().Save_Undo_ButtonPressed(2);
  ASSERT_TRUE(Get_File_Size_In_Pixels(path, Image_Type_TIFF, width, height, depth, x_dpi, y_dpi));
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(48, 64)) << "the turn is still written";
  EXPECT_EQ(Tiff_Pixels(path), Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)));
  EXPECT_EQ(Get_File_Script_Text(path, Image_Type_TIFF), "ConOpt(0.02,0.01,RGB)");
  EXPECT_EQ(list().Picture_Records[1].Picture_Rotate, 0);
  EXPECT_TRUE(script().unmet().empty());
}

}  // namespace
}  // namespace korvo
