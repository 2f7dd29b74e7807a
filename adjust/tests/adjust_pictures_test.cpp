// The Adjust window's pictures and bitmaps: which bitmap each step frees and keeps, measured by
// the live-bitmap count, and the decisions about unsaved work when leaving or closing.
#include "adjust/adjust_pictures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

using platform::HBITMAP;

// Every picture is 4 x 2, so a turned one reads 2 x 4.
HBITMAP New_Picture(std::int32_t = 0) { return Create_Empty_Bitmap(4, 2, 3); }

// Gives -1 when the format cannot be read, which the random walk's checks for a width above 0
// reject. For a readable picture, 4 means upright and 2 means turned.
std::int32_t Width_Of(HBITMAP bitmap) {
  std::int32_t width = 0, height = 0, bytes = 0;
  return Get_DIB_Format(bitmap, width, height, bytes) ? width : -1;
}

class AdjustPictures : public ::testing::Test {
 protected:
  // The count is taken relative to this start, so bitmaps alive before the test do not disturb the
  // comparison.
  void SetUp() override { start_count = Get_Bitmap_Count(); }
  void TearDown() override {
    // Release has to come before the comparison: the member is destroyed only after TearDown, so
    // bitmaps it still held would count as leaks.
    pictures.Release();
    EXPECT_EQ(Get_Bitmap_Count(), start_count);
    EXPECT_EQ(pictures.Failed_Deletes(), 0);
  }
  // Building again on the same object is how the tests reopen the window. The fetched list is not
  // cleared here, so it runs on across openings.
  void Open(const std::vector<std::int32_t>& keys) {
    pictures.Build(keys);
    Load();
  }
  // As the window loads a picture for its function: the counts start again.
  void Load() {
    ASSERT_TRUE(pictures.Load([this](std::int32_t key) {
      // Records each key the loader is asked for, so a test can tell a fetched picture from one
      // shown from its committed state.
      fetched.push_back(key);
      return New_Picture();
    }));
    pictures.Reset_Counts();
  }
  // Both calls are needed: the bitmap gives Commit something to take, while the count is what
  // makes the picture read as modified.
  void Preview() {
    pictures.Take_Adjusted(New_Picture());
    pictures.Count_Preview();
  }
  // Indexes start at 1, and one outside the list may be passed, since the load wraps it.
  void Show(std::int32_t index) {
    pictures.Set_Current_Index(index);
    Load();
  }
  // Turns the shown picture as the window does, checking that the view is handed the turned
  // bitmaps: the adjusted one as the picture when there is one.
  void Rotate(std::int32_t degrees) {
    // Read before the turn, because the last check needs to know whether two separate bitmaps went
    // in. Without an adjusted one, the callback gets the same handle twice.
    const bool had_adjusted = pictures.Adjusted() != nullptr;
    HBITMAP shown = nullptr, original = nullptr;
    ASSERT_TRUE(pictures.Rotate(degrees, [&](HBITMAP picture, HBITMAP turned_original) {
      shown = picture;
      original = turned_original;
    }));
    EXPECT_EQ(pictures.Original(), original);
    EXPECT_EQ(pictures.Shown(), shown);
    EXPECT_EQ(had_adjusted, shown != original);
  }

  std::int32_t start_count = 0;
  std::vector<std::int32_t> fetched;
  Adjust_Pictures pictures;
};

TEST_F(AdjustPictures, LoadingFetchesOnlyPicturesWithoutACommittedState) {
  Open({11, 12, 13});
  EXPECT_EQ(pictures.Current_Key(), 11);
  Preview();
  ASSERT_TRUE(pictures.Commit());
  const HBITMAP committed = pictures.Original();
  EXPECT_EQ(pictures.Entries()[0].Committed_Bitmap, committed);
  EXPECT_EQ(pictures.Adjusted(), nullptr);

  Show(2);
  Show(1);
  // Key 11 appears once although it was shown twice: the second time its committed bitmap served,
  // so the loader was not called.
  EXPECT_EQ(fetched, (std::vector<std::int32_t>{11, 12}));
  EXPECT_EQ(pictures.Original(), committed);

  // The load wraps an index outside the list into it.
  Show(0);
  // With three entries, index 0 wraps to 3, and index 4 below wraps to 1.
  EXPECT_EQ(pictures.Current_Index(), 3);
  EXPECT_EQ(pictures.Current_Key(), 13);
  Show(4);
  EXPECT_EQ(pictures.Current_Key(), 11);
}

TEST_F(AdjustPictures, APictureThatCannotBeReadIsAskedForAgainAtTheNextLoad) {
  pictures.Build({5});
  std::int32_t asked = 0;
  // Load succeeds even though the reader returns null. It reports false for an empty list, as the
  // end of this test shows.
  ASSERT_TRUE(pictures.Load([&](std::int32_t) {
    ++asked;
    return HBITMAP{};
  }));
  EXPECT_EQ(pictures.Original(), nullptr);
  EXPECT_FALSE(pictures.Rotate(90, [](HBITMAP, HBITMAP) { FAIL() << "nothing to show"; }));
  EXPECT_FALSE(pictures.Commit());
  Load();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fetched, (std::vector<std::int32_t>{5}));
  EXPECT_NE(pictures.Original(), nullptr);

  Adjust_Pictures empty;
  EXPECT_FALSE(empty.Load([](std::int32_t) { return New_Picture(); }));
}

TEST_F(AdjustPictures, CommittingATurnedCommittedPictureFreesTheStateItReplaces) {
  Open({1, 2});
  Preview();
  ASSERT_TRUE(pictures.Commit());
  Rotate(90);
  Preview();
  // The new result, the turned original and the first committed bitmap are all alive at this
  // point. The commit must keep the first and free the other two.
  const HBITMAP result = pictures.Adjusted();
  ASSERT_TRUE(pictures.Commit());
  // Only the new committed state is held now.
  EXPECT_EQ(pictures.Entries()[0].Committed_Bitmap, result);
  EXPECT_EQ(Get_Bitmap_Count(), start_count + 1);
}

TEST_F(AdjustPictures, ACommittedPictureShownAgainShowsItsCommittedStateAlsoAfterATurn) {
  Open({1, 2});
  Preview();
  ASSERT_TRUE(pictures.Commit());
  const HBITMAP committed = pictures.Original();
  Rotate(270);
  Preview();
  Rotate(90);
  EXPECT_EQ(Width_Of(pictures.Original()), 4);
  // The two turns restore the width of 4, but on a different bitmap: turning leaves the committed
  // one untouched.
  EXPECT_NE(pictures.Original(), committed);
  // Leaves the picture turned, 2 wide, so that coming back to a width of 4 proves the turn was
  // dropped.
  Rotate(270);
  Show(2);
  Show(1);
  // The turn lasted only while the picture was shown.
  EXPECT_EQ(pictures.Original(), committed);
  EXPECT_EQ(Width_Of(pictures.Original()), 4);
  EXPECT_EQ(pictures.Adjusted(), nullptr);
  EXPECT_TRUE(pictures.Entries()[0].Modified);
}

TEST_F(AdjustPictures, ACommitWithoutASeparateResultChangesNothing) {
  Open({1});
  EXPECT_FALSE(pictures.Commit());
  EXPECT_FALSE(pictures.Entries()[0].Modified);
  Preview();
  ASSERT_TRUE(pictures.Commit());
  EXPECT_EQ(pictures.Uncommitted_Count(), 0);
  // A commit clears the uncommitted count but not the preview count.
  EXPECT_EQ(pictures.Preview_Count(), 1);
  const std::int32_t held = Get_Bitmap_Count();
  // The first commit used up the adjusted bitmap, so a second one has nothing to take and must not
  // free or replace the committed state.
  EXPECT_FALSE(pictures.Commit());
  EXPECT_EQ(Get_Bitmap_Count(), held);
}

TEST_F(AdjustPictures, LeavingDecisionsFollowTheAnswerAndAlwaysCommitOutlivesClosing) {
  struct Row {
    std::int32_t answer;
    Leave_Decision decision;
    std::int32_t mode_after;
  };
  // The always-commit row must stay last: that mode survives Open, so any row after it would no
  // longer be asked.
  const std::vector<Row> rows = {
      {Commitment_Commit, Leave_Commit, Commit_Mode_Ask},
      {Commitment_Discard, Leave_Discard, Commit_Mode_Ask},
      {4, Leave_Stay, Commit_Mode_Ask},  // Cancel, and the dialog's close box
      {Commitment_Always_Commit, Leave_Commit, Commit_Mode_Always},
  };
  std::int32_t asked = 0;
  for (const Row& row : rows) {
    Open({1, 2});
    // The comma expression counts the call and answers 0, so the check on asked shows whether the
    // question was put.
    EXPECT_EQ(pictures.Ask_Commit_Or_Discard([&] { return ++asked, 0; }),
              Leave_Nothing_To_Decide);
    EXPECT_EQ(asked, 0) << "an unmodified picture asks nothing";
    Preview();
    EXPECT_EQ(pictures.Ask_Commit_Or_Discard([&] { return row.answer; }), row.decision)
        << row.answer;
    EXPECT_EQ(pictures.Commit_Mode(), row.mode_after) << row.answer;
  }
  // A new opening in the same run still commits without asking.
  Open({1, 2});
  // Nothing has been previewed here, yet the decision is to commit. A caller must therefore accept
  // a Commit that returns false.
  EXPECT_EQ(pictures.Ask_Commit_Or_Discard([&] { return ++asked, 0; }), Leave_Commit);
  EXPECT_EQ(asked, 0);
}

TEST_F(AdjustPictures, ACommittedPictureStaysModifiedUntilSaved) {
  Open({1, 2, 3});
  Preview();
  EXPECT_TRUE(pictures.Picture_Is_Modified());
  pictures.Reset_Counts();
  // The adjusted bitmap is still held, but with the counts at zero the picture is not modified.
  EXPECT_FALSE(pictures.Picture_Is_Modified());
  Preview();
  ASSERT_TRUE(pictures.Commit());
  Show(2);
  EXPECT_FALSE(pictures.Picture_Is_Modified());
  EXPECT_EQ(pictures.Modified_Picture_Count(), 1);
  Preview();
  // One is the committed first entry, the other the shown picture with its uncommitted preview.
  EXPECT_EQ(pictures.Modified_Picture_Count(), 2);
  Show(1);
  EXPECT_TRUE(pictures.Picture_Is_Modified());
  pictures.Mark_Saved();
  EXPECT_FALSE(pictures.Picture_Is_Modified());
  // Zero also shows that the second picture's preview stopped counting once another picture was
  // loaded.
  EXPECT_EQ(pictures.Modified_Picture_Count(), 0);
}

TEST(AdjustPicturesText, TheCloseQuestionCountsTheModifiedPictures) {
  EXPECT_EQ(Abandon_Adjustments_Prompt(1),
            "1 picture has been adjusted, do you wish to abandon adjustments?");
  EXPECT_EQ(Abandon_Adjustments_Prompt(2),
            "2 pictures have been adjusted, do you wish to abandon adjustments?");
}

TEST_F(AdjustPictures, RearrangingKeepsEveryEntryOnceAndTheShownPictureShown) {
  struct Row {
    const char* what;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> keys;
    std::int32_t shown_index;
  };
  const std::vector<Row> rows = {
      {"a plain move", {30, 10, 20}, {30, 10, 20}, 3},
      {"an unknown id is skipped", {10, 99, 30, 20}, {10, 30, 20}, 3},
      {"a repeated id takes its entry once", {30, 30, 10}, {30, 10, 20}, 3},
      {"missing ids keep their order after the others", {30}, {30, 10, 20}, 3},
  };
  for (const Row& row : rows) {
    Open({10, 20, 30});
    Show(2);
    Preview();
    // Gives the entry for key 20 a committed bitmap to carry along, so TearDown would notice one
    // lost or doubled in the move.
    ASSERT_TRUE(pictures.Commit());
    pictures.Rearrange(row.ids);
    EXPECT_EQ(pictures.Keys(), row.keys) << row.what;
    EXPECT_EQ(pictures.Current_Index(), row.shown_index) << row.what;
    EXPECT_EQ(pictures.Current_Key(), 20) << row.what;
  }
}

// A seeded random walk through previews, commits, turns, picture switches with every
// decision, and closing and reopening: every bitmap is freed once, and none too early.
TEST_F(AdjustPictures, ARandomWalkFreesEveryBitmapOnce) {
  // The standard fixes this generator's sequence, and pick uses a plain remainder instead of a
  // library distribution, so a failing step number can be reached again on any platform.
  std::mt19937 random(20261213);
  const auto pick = [&](std::int32_t n) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
  };
  Open({1, 2, 3});
  for (int step = 0; step < 400; ++step) {
    switch (pick(6)) {
      case 0:
        Preview();
        break;
      case 1:
        // The result is ignored because a step without an adjusted bitmap rightly returns false.
        pictures.Commit();
        break;
      case 2:
        Rotate(pick(2) ? 90 : 270);
        break;
      case 3: {
        const std::int32_t answer = std::vector<std::int32_t>{7, 9, 4}[pick(3)];
        const Leave_Decision decision = pictures.Ask_Commit_Or_Discard([&] { return answer; });
        if (decision == Leave_Commit) pictures.Commit();
        // After a discard nothing is freed here, so the load itself has to drop the uncommitted
        // bitmap.
        if (decision != Leave_Stay) Show(1 + pick(3));
        break;
      }
      case 4:
        // Braces evaluate the picks from left to right, keeping the walk repeatable. Repeats and
        // gaps are welcome: 3, 3, 1 orders the entries 3, 1, 2.
        pictures.Rearrange({1 + pick(3), 1 + pick(3), 1 + pick(3)});
        break;
      case 5:
        // Happens in about one step of 48, so roughly 8 times in 400, leaving committed states
        // time to build up before a reopening must free them.
        if (pick(8) == 0) Open({1, 2, 3});
        break;
    }
    // Every bitmap the window still refers to is alive.
    ASSERT_GT(Width_Of(pictures.Original()), 0) << "step " << step;
    if (pictures.Adjusted()) {
      ASSERT_GT(Width_Of(pictures.Adjusted()), 0) << "step " << step;
    }
    // Covers entries that are not shown too, whose committed bitmaps must survive turns, switches
    // and rearranging.
    for (const Adjust_Picture_Entry& entry : pictures.Entries()) {
      if (entry.Committed_Bitmap) {
        ASSERT_GT(Width_Of(entry.Committed_Bitmap), 0);
      }
    }
  }
}

}  // namespace
}  // namespace korvo
