// The Adjust window hands its result to the main window: as a script item of the shown picture
// (which removes the items it supersedes), or saved over the file, after a snapshot or as a
// copy through the main window's save. A save the main window did not carry out changes
// nothing in the window.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "adjust/tests/adjust_form_fixture.h"
#include "edit_view/zan_zoom.h"
#include "picture_ops/script_items.h"

namespace korvo {
namespace {

using platform::HBITMAP;

// The types of the picture's own items, in script order.
std::vector<std::int32_t> Item_Types_Of(const std::string& script) {
  Script_Item_List items;
  std::int32_t count = 0;
  Split_Script_Items(script, items, count);
  std::vector<std::int32_t> types;
  for (std::int32_t i = 1; i <= count; ++i) types.push_back(items[static_cast<std::size_t>(i)].Type);
  return types;
}

class AdjustSaving : public AdjustForm {
 protected:
  const testing::Recorded_Save& Last_Save() { return program.writer.calls.back(); }
  HBITMAP Shown() { return form.Preview_zanZoom->BitmapHandle(Image_Layer_ID); }
  zanButtonPanel& Strip() { return *form.FilmStrip_zanButtonPanel; }
  bool Strip_Has_Picture(std::int32_t key) {
    return Strip().Engine().Button(Strip().Engine().Index_Of_ID(key)).Picture != nullptr;
  }
};

TEST_F(AdjustSaving, ApplyingKeepsTheItemOnceAndRemovesWhatItSupersedes) {
  // A picture holding an item of every type, in type order 1 .. 8.
  const std::string every_item =
      Build_ConOpt_Item(0.01f, 0.01f, 1) + ";" + Build_SatVal_Item(1.5f, 1) + ";" +
      Build_ColBal_Item(1, 0.9f, 1) + ";" + Build_Gamma_Item(0, 1.2f, 255, 0, 1, 255, 0, 1, 255) +
      ";" + Build_Crop_Item(1, 2, 3, 4) + ";" + Build_Scale_Item(32, 24, 6, 72, 72) + ";" +
      Build_Unsharp_Item(0.5f, 0.5f, 1, 2, 2, 7) + ";" + Build_Blur_Item(1, 153, 7);
  const std::vector<std::int32_t> tone{1, 2, 3, 4}, geometry{5, 6};
  struct Row {
    std::int32_t function;
    std::vector<std::int32_t> removed;
  };
  const Row rows[] = {{1, tone}, {2, tone}, {5, tone}, {6, tone},
                      {3, geometry}, {4, geometry}, {7, {}}, {8, {}}};
  const std::int32_t key = program.Key(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.function);
    ASSERT_TRUE(program.form.Set_Picture_All_Script_Items(key, every_item));
    Open(row.function, {key});
    const std::int32_t own = form.Functions().Function_Item_Type(row.function);
    EXPECT_EQ(form.Stored_Item_Index(), own);
    form.Save_Undo_ButtonPressed(1);

    std::vector<std::int32_t> expected;
    for (std::int32_t type = 1; type <= 8; ++type) {
      if (type == own || std::find(row.removed.begin(), row.removed.end(), type) == row.removed.end()) {
        expected.push_back(type);
      }
    }
    const std::vector<std::int32_t> types =
        Item_Types_Of(program.form.Recall_Picture_All_Script_Items(key));
    EXPECT_EQ(types, expected);
    const auto at = std::find(types.begin(), types.end(), own);
    ASSERT_NE(at, types.end());
    EXPECT_EQ(form.Stored_Item_Index(), at - types.begin() + 1);

    // A second apply writes over the same item.
    form.Save_Undo_ButtonPressed(1);
    EXPECT_EQ(Item_Types_Of(program.form.Recall_Picture_All_Script_Items(key)), expected);
    EXPECT_TRUE(program.writer.calls.empty()) << "applying writes no file";
    ASSERT_TRUE(form.Close_Window());
  }
}

TEST_F(AdjustSaving, ApplyingClearsBothCountsButKeepsACommittedPictureModified) {
  Open(5);
  Shown_Function().Change(2.0f);
  form.Save_Undo_ButtonPressed(8);
  Shown_Function().Change(1.5f);
  const HBITMAP adjusted = form.Held_Pictures().Adjusted();
  ASSERT_EQ(form.Held_Pictures().Preview_Count(), 2);
  form.Save_Undo_ButtonPressed(1);
  EXPECT_EQ(program.form.Recall_Picture_All_Script_Items(program.Key(1)), "SatVal(1.5,1)");
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), 0);
  EXPECT_EQ(form.Held_Pictures().Uncommitted_Count(), 0);
  EXPECT_TRUE(form.Held_Pictures().Entries()[0].Modified);
  EXPECT_EQ(form.Held_Pictures().Adjusted(), adjusted);
}

TEST_F(AdjustSaving, EachSaveHandsOverTheShownPictureAndItsCodeAndFollowsTheAnswer) {
  struct Row {
    std::int32_t mode;
    bool fails;
    bool commits;  // and renews the strip's thumbnail
  };
  const Row rows[] = {{2, false, true}, {3, false, true}, {5, false, false},
                      {2, true, false}, {3, true, false}, {5, true, false}};
  const std::int32_t key = program.Key(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + (row.fails ? " failing" : ""));
    Open(5, {key, program.Key(2)});
    Shown_Function().Change(2.0f);
    // What is saved is what the adjusted preview shows, also when the original is shown.
    form.Preview_ButtonPressed(1);
    const HBITMAP adjusted = form.Held_Pictures().Adjusted();
    Strip().set_Picture(key, nullptr);
    if (row.fails) program.writer.Fail_Next_Save("");
    form.Save_Undo_ButtonPressed(row.mode);

    ASSERT_EQ(program.writer.calls.size(), 1u);
    EXPECT_EQ(Last_Save().save_as_method, row.mode);
    EXPECT_EQ(Last_Save().key, key);
    EXPECT_EQ(Last_Save().bitmap, adjusted);
    EXPECT_EQ(Last_Save().suffix, "s200v100");
    EXPECT_EQ(Last_Save().clear_script_items, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(form.Preview_zanButtonPanel->ButtonState(2), 2);

    const Adjust_Pictures& held = form.Held_Pictures();
    EXPECT_EQ(held.Entries()[0].Committed_Bitmap != nullptr, row.commits);
    EXPECT_EQ(held.Adjusted() == adjusted, !row.commits);
    EXPECT_EQ(Strip_Has_Picture(key), row.commits);
    EXPECT_EQ(held.Picture_Is_Modified(), row.fails);
    EXPECT_EQ(held.Uncommitted_Count(), row.fails ? 1 : 0);
    if (row.fails) {
      // The adjustments are still asked about: when leaving the picture, and when closing.
      Answer_Commitment(Cancel);
      form.Navigate_ButtonPressed(3);
      EXPECT_EQ(held.Current_Index(), 1);
      script().expect_msgbox("1 picture has been adjusted", platform::vbNo);
      EXPECT_FALSE(form.Close_Window());
    } else {
      // Nothing left to ask about.
      form.Navigate_ButtonPressed(3);
      EXPECT_EQ(held.Current_Index(), 2);
    }
    Answer_Close(platform::vbYes);
    ASSERT_TRUE(form.Close_Window());
    EXPECT_EQ(Get_Bitmap_Count(), start_count);
    program.writer.calls.clear();
  }
}

TEST_F(AdjustSaving, APictureThatCouldNotBeReadHasNothingToSave) {
  std::filesystem::remove(program.paths[0]);
  Open(5, {program.Key(1)});
  ASSERT_EQ(form.Held_Pictures().Original(), nullptr);
  for (const std::int32_t mode : {2, 3, 5}) {
    script().expect_msgbox("No modifications have been made to your image.", platform::vbOK);
    form.Save_Undo_ButtonPressed(mode);
  }
  EXPECT_TRUE(program.writer.calls.empty());
}

}  // namespace
}  // namespace korvo
