// The Adjust window saving through the real main window and its real writer, offscreen, over
// a TIFF the test writes, with the test function in place of function 1: a save over the file
// answered Yes writes exactly the preview's pixels, drops the superseded items and leaves the
// picture unmodified until its next change, answered No leaves the file byte for byte and the
// picture modified; a snapshot keeps the old file beside the saved one; a copy proposes its
// name, is written and joins the list.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/testing/table_function.h"
#include "edit_view/zan_zoom.h"
#include "main_window/saving/testing/saving_fixture.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

using testing::Bitmap_Pixels;
using testing::File_Bytes;

class AdjustSaving : public testing::SavingTest {
 protected:
  AdjustSaving() {
    testing::Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "Pier",
                           "ConOpt(0.005,0.005,LUM);Crop(1,2,3,4)");
    testing::Write_Picture(Folder() + "b.tif", 48, 64, Image_Type_TIFF, "", "");
    Start_And_Pick(2);
    adjust_ = std::make_unique<Adjust_Form>(
        form().Interface(), Editing_Window_Needs{}, testing::Table_Functions(functions_));
    commands_.Windows().Adjust = adjust_.get();
    Select({1});
    Menu("Adjust_Menu_Item", 101);
    EXPECT_TRUE(adjust_->Loaded());
    functions_[1]->Change(2.0f);
  }
  ~AdjustSaving() override {
    if (adjust_->Loaded()) {
      if (adjust_->Held_Pictures().Modified_Picture_Count() > 0) {
        script().expect_msgbox("abandon adjustments", platform::vbYes);
      }
      adjust_->Unload();
    }
    commands_.Windows().Adjust = nullptr;
  }
  std::vector<std::int32_t> Pixels_Of(const std::string& name) {
    return testing::File_Pixels(Folder() + name, Image_Type_TIFF);
  }
  std::vector<std::int32_t> Preview() {
    return Bitmap_Pixels(adjust_->Preview_zanZoom->BitmapHandle(Image_Layer_ID));
  }

  std::array<testing::Table_Function*, 9> functions_{};
  std::unique_ptr<Adjust_Form> adjust_;
  const std::string path_ = Folder() + "a.tif";
};

TEST_F(AdjustSaving, TheOverwriteQuestionDecidesWhetherTheFileTakesThePreview) {
  const std::string bytes = File_Bytes(path_);
  script().expect_msgbox("This will overwrite (modify) your original(s), are you sure?",
                         platform::vbNo);
  adjust_->Save_Undo_ButtonPressed(3);
  EXPECT_EQ(File_Bytes(path_), bytes);
  EXPECT_TRUE(adjust_->Held_Pictures().Picture_Is_Modified());

  const std::vector<std::int32_t> preview = Preview();
  script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
  adjust_->Save_Undo_ButtonPressed(3);
  EXPECT_EQ(Pixels_Of("a.tif"), preview);
  EXPECT_EQ(Get_File_Script_Text(path_, Image_Type_TIFF), "Crop(1,2,3,4)");
  EXPECT_FALSE(adjust_->Held_Pictures().Picture_Is_Modified());
  // A change after the save is work to ask about again.
  functions_[1]->Change(3.0f);
  EXPECT_TRUE(adjust_->Held_Pictures().Picture_Is_Modified());
}

TEST_F(AdjustSaving, ASnapshotKeepsTheOldFileBesideTheSavedOne) {
  const std::vector<std::int32_t> old_pixels = Pixels_Of("a.tif");
  const std::vector<std::int32_t> preview = Preview();
  adjust_->Save_Undo_ButtonPressed(2);
  EXPECT_EQ(Pixels_Of("a.tif"), preview);
  const std::vector<std::string> snapshots = testing::Snapshots_In(Folder(), "a", ".tif");
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].size(), std::string("~a-yyyymmdd-hhnnss.tif").size()) << snapshots[0];
  EXPECT_EQ(Pixels_Of(snapshots[0]), old_pixels);
}

TEST_F(AdjustSaving, ACopyProposesItsNameIsWrittenAndJoinsTheList) {
  const std::vector<std::int32_t> preview = Preview();
  std::string proposed;
  Answer_Chooser("copy.tif", nullptr, &proposed);
  adjust_->Save_Undo_ButtonPressed(5);
  EXPECT_EQ(proposed, "a-.tif");
  EXPECT_EQ(Pixels_Of("copy.tif"), preview);
  EXPECT_GT(Index_Of(Folder() + "copy.tif"), 0);
  // The preview stays uncommitted.
  EXPECT_NE(adjust_->Held_Pictures().Adjusted(), nullptr);
  EXPECT_EQ(adjust_->Held_Pictures().Entries()[0].Committed_Bitmap, nullptr);
}

}  // namespace
}  // namespace korvo
