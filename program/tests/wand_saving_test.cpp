// The Wand window saving through the real main window and its real writer, offscreen, over a
// TIFF the test writes (so the file keeps every pixel): whatever the person did before, a copy
// saved holds exactly the picture the view showed when Save was pressed. Burn through the
// whole picture saves the same picture with a commit as without one, a second commit of the
// same effect adds nothing, and a new selection, a step back or forward through the
// selections or a turn after a commit save what the view then shows. A save while the view
// shows the original, or the selection without the effect, first shows the edited picture
// with its effect, and saves that. Over two pictures, stepping away and back with commits on
// either, the view, Save as copy, Save to original and a further Commit all agree on each
// picture: its effect in it once.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPoint>

#include "edit_view/zan_zoom.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/bitmap_pixels.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

using testing::Bitmap_Pixels;

// The mean of the red, green and blue levels of the pixels (width first), for the messages.
double Mean_Level(const std::vector<std::int32_t>& pixels) {
  if (pixels.size() < 2) return 0;
  double sum = 0;
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const std::int32_t p = pixels[i];
    sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  }
  return sum / (3.0 * static_cast<double>(pixels.size() - 1));
}

// A row of a table of steps through the window, named for the messages.
struct Steps {
  const char* what;
  std::function<void()> act;
};

class WandSaving : public testing::With_Registered_Windows<testing::SavingTest> {
 protected:
  // a.tif, opened in the Wand with Edit > Wand Selected > Burn...; b.tif, of another size,
  // beside it for the cases that open both.
  WandSaving() {
    testing::Write_Picture(Folder() + "a.tif", 64, 48, Image_Type_TIFF, "", "");
    testing::Write_Picture(Folder() + "b.tif", 56, 40, Image_Type_TIFF, "", "");
    Start_And_Pick(2);
    Register_Windows();
    Open_Burn();
  }
  ~WandSaving() override {
    if (windows_) Close();
  }
  // The window closed and opened again, from nothing of the row before.
  void Reopen_Burn(std::initializer_list<std::int32_t> pictures = {1}) {
    Close();
    Open_Burn(pictures);
  }
  void Open_Burn(std::initializer_list<std::int32_t> pictures = {1}) {
    Select(pictures);
    Menu("Wand_Menu_Item", 107);
    ASSERT_TRUE(window().Loaded());
  }
  void Close() {
    if (!window().Loaded()) return;
    if (window().saving.Return_Picture_Edited()) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    window().Close_Window();
  }
  static void Click_Button(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = -1, top = -1, right = -1, bottom = -1;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    ASSERT_GE(left, 0) << "no button " << id;
    platform::test::click(panel, QPoint((left + right) / 2, (top + bottom) / 2));
  }
  // The effect-preview button clicked: down when it was up and the other way round.
  void Click_Effect_Preview() { Click_Button(*window().tools.Mask_Preview_zanButtonPanel, 2); }
  Wand_Form& window() {
    return *dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window();
  }
  zanZoom& view() { return *window().Preview_zanZoom; }
  // What the view shows of the picture: the layer it paints (the effect previewed, the
  // committed picture or the original).
  std::vector<std::int32_t> Shown() {
    view().Refresh();
    return Bitmap_Pixels(view().Read_Only_BitmapHandle(Default_Layer_ID));
  }
  void Saving_Button(std::int32_t id) {
    Click_Button(*window().saving.Save_Undo_zanButtonPanel, id);
  }
  void Select_All() { Click_Button(*window().tools.Mask_Tool_zanButtonPanel, 3); }
  // The left half of the picture selected.
  void Select_Left_Half() {
    std::int32_t width = view().BitmapWidth(), height = view().BitmapHeight();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width * height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width / 2; ++x)
        mask[static_cast<std::size_t>(y * width + x)] = 1;
    }
    ASSERT_TRUE(view().SetSelection(mask, width, height));
  }
  // The next or previous picture (Navigate's buttons 3 and 2), abandoning a commit not saved.
  void Step(std::int32_t button) {
    if (window().saving.Return_Picture_Edited()) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    Click_Button(*window().Navigate_zanButtonPanel, button);
  }
  void Next() { Step(3); }
  void Previous() { Step(2); }
  // Saves a copy under the name; the file's pixels.
  std::vector<std::int32_t> Save_Copy(const std::string& name) {
    Answer_Chooser(name);
    Saving_Button(4);
    return testing::File_Pixels(Folder() + name, Image_Type_TIFF);
  }
};

TEST_F(WandSaving, ACopyHoldsThePictureTheViewShowedWhateverWasCommittedBefore) {
  const Steps rows[] = {
      {"the whole picture burned, no commit", [&] { Select_All(); }},
      {"burned and committed",
       [&] {
         Select_All();
         Saving_Button(7);
       }},
      {"committed twice",
       [&] {
         Select_All();
         Saving_Button(7);
         Saving_Button(7);
       }},
      {"committed, then the left half selected",
       [&] {
         Select_All();
         Saving_Button(7);
         Select_Left_Half();
       }},
      {"the left half committed, then the whole picture committed",
       [&] {
         Select_Left_Half();
         Saving_Button(7);
         Select_All();
         Saving_Button(7);
       }},
      {"committed, then the selection stepped back",
       [&] {
         Select_Left_Half();
         Select_All();
         Saving_Button(7);
         Saving_Button(5);
       }},
      {"committed, then the selection stepped back and forward",
       [&] {
         Select_Left_Half();
         Select_All();
         Saving_Button(7);
         Saving_Button(5);
         Saving_Button(6);
       }},
      {"committed, then turned",
       [&] {
         Select_All();
         Saving_Button(7);
         window().Navigate_ButtonPressed(5);
       }},
      {"committed, then the strength changed",
       [&] {
         Select_All();
         Saving_Button(7);
         window().tone.Effect_Strength_zanSlider->set_Value(
             window().tone.Effect_Strength_zanSlider->Value() / 2);
       }},
  };
  std::vector<std::int32_t> burned_once;
  int copy = 0;
  for (const Steps& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from the picture as read, in the window opened afresh, the effect
    // previewed.
    Reopen_Burn();
    const std::vector<std::int32_t> as_read = Shown();
    Click_Effect_Preview();
    ASSERT_TRUE(view().PreviewMaskAction());
    row.act();
    const std::vector<std::int32_t> shown = Shown();
    ASSERT_NE(shown, as_read) << "the effect shows";
    const std::vector<std::int32_t> saved = Save_Copy("copy" + std::to_string(++copy) + ".tif");
    EXPECT_EQ(saved, shown) << "mean level saved " << Mean_Level(saved) << ", shown "
                            << Mean_Level(shown) << ", as read " << Mean_Level(as_read);
    EXPECT_EQ(Shown(), shown) << "the save changed nothing in the view";
    if (burned_once.empty()) burned_once = saved;
  }
  // Burned through the whole picture once, with a commit or without, the copy is the same.
  copy = 0;
  for (const char* what : {"no commit", "committed", "committed twice"}) {
    EXPECT_EQ(
        testing::File_Pixels(Folder() + "copy" + std::to_string(++copy) + ".tif", Image_Type_TIFF),
        burned_once)
        << what;
  }
}

// Saving while the view shows something else than the edited picture with its effect: the
// window shows that picture first, so the copy is what the view shows after the save.
TEST_F(WandSaving, ASaveShowsTheEditedPictureWithItsEffectFirst) {
  const Steps rows[] = {
      {"the original shown", [&] { Click_Button(*window().Preview_zanButtonPanel, 1); }},
      {"the original shown, then the whole picture selected",
       [&] {
         Click_Button(*window().Preview_zanButtonPanel, 1);
         Select_All();
       }},
      {"the selection shown without its effect, as the window opens", [] {}},
      {"the effect committed, then the left half selected without it shown",
       [&] {
         Click_Effect_Preview();
         Saving_Button(7);
         Click_Effect_Preview();
         Select_Left_Half();
       }},
  };
  int copy = 0;
  for (const Steps& row : rows) {
    SCOPED_TRACE(row.what);
    Reopen_Burn();
    ASSERT_FALSE(view().PreviewMaskAction()) << "the window opens showing the ants only";
    Select_All();
    row.act();
    const std::vector<std::int32_t> before = Shown();
    const std::vector<std::int32_t> saved = Save_Copy("shown" + std::to_string(++copy) + ".tif");
    EXPECT_NE(saved, before) << "the view showed the picture without the effect";
    EXPECT_EQ(saved, Shown()) << "mean level saved " << Mean_Level(saved) << ", shown before "
                              << Mean_Level(before);
    EXPECT_FALSE(view().ShowOriginal());
    EXPECT_EQ(window().Preview_zanButtonPanel->ButtonState(2), 2);
    EXPECT_TRUE(view().PreviewMaskAction());
    EXPECT_NE(window().Preview_Status_Label->Caption().find("Edited"), std::string::npos);
  }
}

// Two pictures in one window, each with its own commits: whatever was committed on the other
// picture, the one shown saves what the view shows of it, by a copy and over its own file, and
// a Commit with nothing changed on it writes nothing more. The strength changed on the other
// picture is the effect's strength on this one too, over what this one has committed.
TEST_F(WandSaving, EachPictureSavesWhatTheViewShowsOfItAfterStepsBetweenThem) {
  const auto commit = [&] { Saving_Button(7); };
  const auto halve_strength = [&] {
    window().tone.Effect_Strength_zanSlider->set_Value(
        window().tone.Effect_Strength_zanSlider->Value() / 2);
  };
  const auto commit_on_a_then_b = [&] {
    Select_All();
    commit();
    Next();
    Select_All();
    commit();
  };
  const Steps rows[] = {
      {"committed on a, then on b, back on a",
       [&] {
         commit_on_a_then_b();
         Previous();
       }},
      {"committed on a, to b and back without touching b",
       [&] {
         Select_All();
         commit();
         Next();
         Previous();
       }},
      {"committed on a and on b, back on a and on to b again",
       [&] {
         commit_on_a_then_b();
         Previous();
         Next();
       }},
      {"committed on a, the left half committed on b, back on a",
       [&] {
         Select_All();
         commit();
         Next();
         Select_Left_Half();
         commit();
         Previous();
       }},
      {"burned on a without a commit, the strength halved on b, back on a",
       [&] {
         Select_All();
         Next();
         halve_strength();
         Previous();
       }},
      {"committed on a, the strength halved on b, back on a",
       [&] {
         Select_All();
         commit();
         Next();
         Select_All();
         halve_strength();
         Previous();
       }},
  };
  int copy = 0;
  for (const Steps& row : rows) {
    SCOPED_TRACE(row.what);
    Reopen_Burn({1, 2});
    Click_Effect_Preview();
    ASSERT_TRUE(view().PreviewMaskAction());
    row.act();
    const std::vector<std::int32_t> shown = Shown();
    const std::vector<std::int32_t> saved = Save_Copy("steps" + std::to_string(++copy) + ".tif");
    EXPECT_EQ(saved, shown) << "mean level saved " << Mean_Level(saved) << ", shown "
                            << Mean_Level(shown);
    EXPECT_EQ(Shown(), shown) << "the save changed nothing in the view";
    // A commit now writes what the view shows, and the view still shows it.
    commit();
    EXPECT_EQ(Shown(), shown) << "mean level after a commit " << Mean_Level(Shown());
    EXPECT_EQ(Bitmap_Pixels(view().Read_Only_BitmapHandle(Image_Layer_ID)), shown)
        << "the picture committed";
  }
}

// Committed on both pictures, each saved over its own file: each file holds what the view
// showed of its picture, burned once.
TEST_F(WandSaving, SavedOverItsFileEachPictureHoldsWhatTheViewShowed) {
  Reopen_Burn({1, 2});
  const std::vector<std::int32_t> a_as_read = Shown();
  Click_Effect_Preview();
  Select_All();
  Saving_Button(7);
  const std::vector<std::int32_t> a_burned = Shown();
  ASSERT_NE(a_burned, a_as_read);
  Next();
  Select_All();
  Saving_Button(7);
  const std::vector<std::int32_t> b_burned = Shown();
  const auto save_over_original = [&] {
    script().expect_msgbox("This will overwrite (modify) your original(s)", platform::vbYes);
    Saving_Button(2);
  };
  save_over_original();
  EXPECT_EQ(testing::File_Pixels(Folder() + "b.tif", Image_Type_TIFF), b_burned);
  Previous();
  EXPECT_EQ(Shown(), a_burned) << "mean level shown " << Mean_Level(Shown()) << ", committed "
                               << Mean_Level(a_burned);
  save_over_original();
  EXPECT_EQ(testing::File_Pixels(Folder() + "a.tif", Image_Type_TIFF), a_burned)
      << "mean level saved "
      << Mean_Level(testing::File_Pixels(Folder() + "a.tif", Image_Type_TIFF)) << ", committed "
      << Mean_Level(a_burned);
  EXPECT_EQ(Shown(), a_burned);
}

}  // namespace
}  // namespace korvo
