// The Wand window's saving, selection-history and commit buttons over the main window's real
// interface and a recording writer: the panel's own wording, the save modes and suffixes, the
// message when nothing is previewed, the strip thumbnail after a save over the file, Undo and
// Redo enabled by the first selection change, and the question before committed edits that no
// save took are abandoned.
#include "wand/wand_saving.h"

#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/test_bitmaps.h"
#include "wand/tests/wand_fixture.h"
#include "wand/wand_functions.h"

namespace korvo::test {
namespace {

using korvo::testing::Writer_Call;

// Lets the save buttons work without writing a file. The view is told to answer the request for
// its previewed bitmap with a known handle, the film strip holds a known placeholder under the
// picture's key, and the writer records each save. A test presses a button and then compares the
// recorded save with that handle and the strip's picture with that placeholder.
class WandSaving : public WandFixture {
 protected:
  // The members below are initialised before this body runs, so the key, the preview and the
  // placeholder are ready to be handed out here.
  WandSaving() {
    form->FilmStrip_zanButtonPanel->set_Picture(key, placeholder);
    view.Answer("BitmapHandle.-1", preview);
  }
  // The preview stays the fixture's own: the view and the writer only see its handle, so it is
  // released here once for each test.
  ~WandSaving() override { Delete_Bitmap(preview); }

  // The strip is addressed by picture key, which first has to be turned into a button index. The
  // result is compared by pointer, so a new picture counts as a change whatever its pixels are.
  std::shared_ptr<platform::Picture> Strip_Picture() {
    const auto& engine = form->FilmStrip_zanButtonPanel->Engine();
    return engine.Button(engine.Index_Of_ID(key)).Picture;
  }

  const std::int32_t key = program.Key(1);  // the picture the window shows
  platform::HBITMAP preview = Count_New_Bitmap(
      platform::test::make_bitmap(8, 6, [](int, int) { return platform::RGB(10, 200, 30); }));
  std::shared_ptr<platform::Picture> placeholder = Bitmap_To_Picture(
      Count_New_Bitmap(platform::test::make_bitmap(4, 4, [](int, int) { return 0; })), true);
};

TEST_F(WandSaving, EachSaveButtonSendsItsModeAndTheFunctionsSuffix) {
  struct Case {
    const char* name;
    std::int32_t button, function, mode;
    const char* suffix;
    bool thumbnail_replaced;
  };
  // The button alone decides the mode and the function alone decides the suffix. Only the two
  // modes that write over the file renew the strip thumbnail; a copy leaves the shown picture as
  // it was.
  const Case cases[] = {
      {"snapshot and save", 1, 9, 2, "usm", true},
      {"save to original", 2, 1, 3, "mp", true},
      {"save as copy", 4, 10, 5, "bl", false},
  };
  for (const Case& c : cases) {
    form->Wand_Function_ButtonPressed(c.function);
    // A case that saves over the file replaces the thumbnail, so the placeholder goes back in
    // first; otherwise the copy case would start with the wrong picture.
    form->FilmStrip_zanButtonPanel->set_Picture(key, placeholder);
    program.writer.calls.clear();
    view.Clear_Calls();
    Press(*form->saving.Save_Undo_zanButtonPanel, c.button);
    // Must stop here on a wrong count, since the next line takes the first element.
    ASSERT_EQ(program.writer.calls.size(), 1u) << c.name;
    const korvo::testing::Recorded_Save& save = program.writer.calls[0];
    EXPECT_EQ(save.call, Writer_Call::Save_Picture) << c.name;
    EXPECT_EQ(save.save_as_method, c.mode) << c.name;
    EXPECT_EQ(save.key, key) << c.name;
    EXPECT_EQ(save.bitmap, preview) << c.name;
    EXPECT_EQ(save.suffix, c.suffix) << c.name;
    EXPECT_EQ(save.clear_script_items, std::vector<std::int32_t>{0}) << c.name;
    EXPECT_EQ(view.Calls_Of("ApplyMaskActionToPreviewLayer").size(), 1u)
        << c.name << ": the effect is rendered before the save";
    EXPECT_EQ(Strip_Picture() != placeholder, c.thumbnail_replaced) << c.name;
    // An emptied thumbnail would also differ from the placeholder, so a replaced one must be shown
    // to exist as well.
    if (c.thumbnail_replaced) {
      EXPECT_NE(Strip_Picture(), nullptr) << c.name;
    }
  }
  // The window never stands on another function number; a save there would carry no suffix.
  for (const std::int32_t none : {0, 11}) EXPECT_EQ(Return_Function_Suffix(none), "") << none;
}

TEST_F(WandSaving, AFailedSaveLeavesTheThumbnail) {
  // Button 2 is used because a successful save through it does replace the thumbnail, which makes
  // an unchanged placeholder meaningful. The message has to be announced before the press that
  // raises it.
  program.writer.Fail_Next_Save("Korvo could not write camera.jpg.");
  script().expect_msgbox("could not write", platform::vbOK);
  Press(*form->saving.Save_Undo_zanButtonPanel, 2);
  EXPECT_EQ(Strip_Picture(), placeholder);
}

TEST_F(WandSaving, NothingPreviewedIsToldAndNothingIsSaved) {
  // Replaces the answer given in the constructor with a null handle, which is how the panel learns
  // that there is nothing to save.
  view.Answer("BitmapHandle.-1", platform::HBITMAP{});
  script().expect_msgbox("No modifications have been made to your image.", platform::vbOK);
  Press(*form->saving.Save_Undo_zanButtonPanel, 2);
  EXPECT_TRUE(program.writer.calls.empty());
  // Exactly one message, with only an OK button, is shown; the assertion also guards the index on
  // the next line.
  ASSERT_EQ(script().prompts().size(), 1u);
  EXPECT_EQ(script().prompts()[0].style, platform::vbOKOnly);
}

TEST_F(WandSaving, ThePanelWordsItsSnapshotSaveAndOffersNoAutomaticCopy) {
  const zanButtonPanel& panel = *form->saving.Save_Undo_zanButtonPanel;
  EXPECT_EQ(panel.Tooltip(1), "Save snapshot of original and save");
  // An empty tooltip stands for a button the panel does not have.
  EXPECT_TRUE(panel.Tooltip(3).empty()) << "no save button 3";
  EXPECT_EQ(panel.Tooltip(7), "Commit retouches");
}

TEST_F(WandSaving, UndoAndRedoWaitForTheFirstSelectionChange) {
  Wand_Saving& saving = form->saving;
  zanButtonPanel& panel = *saving.Save_Undo_zanButtonPanel;
  // Showing a picture resets the history state, so both buttons start disabled.
  saving.Picture_Shown();
  EXPECT_FALSE(panel.Enabled(5));
  EXPECT_FALSE(panel.Enabled(6));
  view.MaskChanged.raise();
  EXPECT_TRUE(panel.Enabled(5));
  EXPECT_TRUE(panel.Enabled(6));
  // Clearing the selection is itself a change that can be undone, so an empty selection must not
  // disable the buttons; only a newly shown picture does.
  Press(*form->tools.Mask_Tool_zanButtonPanel, 1);  // the selection cleared
  view.MaskChanged.raise();
  EXPECT_TRUE(panel.Enabled(5)) << "still a state to step back to";
  view.Clear_Calls();
  Press(panel, 5);
  Press(panel, 6);
  // Both buttons use one call and differ in its direction: -1 steps back for Undo and 1 steps
  // forward for Redo.
  const auto steps = view.Calls_Of("CycleSelectionMask");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Arguments[0], "-1");
  EXPECT_EQ(steps[1].Arguments[0], "1");
  saving.Picture_Shown();
  EXPECT_FALSE(panel.Enabled(5)) << "a new picture starts without history";
}

TEST_F(WandSaving, ACommittedPictureAsksBeforeItIsLeftUntilASaveTakesIt) {
  Wand_Saving& saving = form->saving;
  saving.Picture_Shown();
  // True means the caller may leave the picture. The edited state is set by a commit, cleared by a
  // successful save, and decides whether the question is asked at all.
  EXPECT_TRUE(saving.Confirm_Abandon_Edits()) << "nothing committed: nothing asked";
  Press(*saving.Save_Undo_zanButtonPanel, 7);
  EXPECT_EQ(view.Calls_Of("CommitMaskAction").size(), 1u);
  EXPECT_TRUE(saving.Return_Picture_Edited());

  // A save the main window did not carry out keeps the commit to ask about.
  program.writer.Fail_Next_Save("Korvo could not write camera.jpg.");
  script().expect_msgbox("could not write", platform::vbOK);
  Press(*saving.Save_Undo_zanButtonPanel, 2);
  EXPECT_TRUE(saving.Return_Picture_Edited()) << "a failed save keeps the commit";
  struct Case {
    int answer;
    bool abandon;
  };
  // Only Yes lets the picture go; No and Cancel both keep the user on it. The second button, No,
  // is the default, so a hasty Enter does not lose the commit.
  for (const Case& c : {Case{platform::vbNo, false}, Case{platform::vbCancel, false},
                        Case{platform::vbYes, true}}) {
    script().expect_msgbox("Picture been edited, do you wish to abandon edits?", c.answer);
    EXPECT_EQ(saving.Confirm_Abandon_Edits(), c.abandon) << "answer " << c.answer;
    EXPECT_EQ(script().prompts().back().style,
              platform::vbYesNoCancel | platform::vbDefaultButton2);
  }

  // Each way of saving takes the committed picture: nothing is asked until the next commit.
  for (const std::int32_t button : {1, 2, 4}) {
    // Each round commits afresh, so the cleared state seen after the save comes from this button
    // and not from the round before.
    Press(*saving.Save_Undo_zanButtonPanel, 7);
    Press(*saving.Save_Undo_zanButtonPanel, button);
    EXPECT_FALSE(saving.Return_Picture_Edited()) << "button " << button;
    // An answer of true could also come from a question answered Yes, so the unchanged number of
    // prompts is what proves that nothing was asked.
    const std::size_t asked = script().prompts().size();
    EXPECT_TRUE(saving.Confirm_Abandon_Edits()) << "button " << button;
    EXPECT_EQ(script().prompts().size(), asked) << "button " << button;
  }
  Press(*saving.Save_Undo_zanButtonPanel, 7);
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbNo);
  EXPECT_FALSE(saving.Confirm_Abandon_Edits()) << "a commit after the save asks again";
}

}  // namespace
}  // namespace korvo::test
