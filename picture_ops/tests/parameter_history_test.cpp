/*
 * Checks the undo histories for picture edits. One table of adapters drives the push, undo and
 * redo rules that the parameter histories share, and the later tests look at the repair patches
 * pixel by pixel. The histories are reached through free functions and keep their state between
 * tests, so a test initializes a history before using it. A patch push saves the box around the
 * given points together with the picture's rotation; a restore writes the box at the current index
 * into a picture whose rotation the caller states. Restoring into a black picture shows exactly
 * which pixels came back.
 */
#include "picture_ops/parameter_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture_ops/testing/test_bitmaps.h"

namespace korvo {
namespace {

using testing::Make_Bitmap;
using testing::Owned;
using testing::Pixel;
using testing::RGB;

// ---- the parameter histories share their push, undo and redo ----

// One parameter history seen through a single whole number per record.
struct Parameter_History {
  const char* name;
  std::function<void()> initialize;
  std::function<void(std::int32_t)> push;
  // 0 while the history is empty, otherwise the place of the current record counted from 1.
  std::function<std::int32_t()> index;
  // Moves the current place for undo or redo without dropping any record; values outside 1 to
  // count change nothing.
  std::function<void(std::int32_t)> set_index;
  std::function<std::int32_t()> count;
  std::function<std::int32_t()> recall;  // -1 when recall left its outputs alone
};

// Each push derives a whole record from one number, and each recall checks that the parts still
// belong together before returning that number. A record mixed from two pushes would fail inside
// the recall.
std::vector<Parameter_History> Parameter_Histories() {
  return {
      {"colour_mix", Initialize_Color_Mix_History,
       [](std::int32_t v) {
         Color_Mix_Values values{};
         values[17] = v;
         Push_Color_Mix_History(values, static_cast<std::int16_t>(v));
       },
       Color_Mix_History_Index, Set_Color_Mix_History_Index, Color_Mix_History_Count,
       [] {
         Color_Mix_Values values{};
         // Both outputs start at -1, so the check that they agree also holds when recall leaves
         // them alone.
         values[17] = -1;
         std::int16_t last = -1;
         Recall_Color_Mix_History(values, last);
         EXPECT_EQ(values[17], last);
         return values[17];
       }},
      {"rotate", Initialize_Rotate_History,
       [](std::int32_t v) { Push_Rotate_History(v, static_cast<float>(v) + 0.5f); },
       Rotate_History_Index, Set_Rotate_History_Index, Rotate_History_Count,
       [] {
         std::int32_t rotation = -1;
         // Chosen as -1 + 0.5, so that untouched outputs also satisfy the check below.
         float angle = -0.5f;
         Recall_Rotate_History(rotation, angle);
         EXPECT_EQ(angle, static_cast<float>(rotation) + 0.5f);
         return rotation;
       }},
      {"scale", Initialize_Scale_History,
       [](std::int32_t v) { Push_Scale_History(v, v + 1, v + 2, v + 3, v + 4); },
       Scale_History_Index, Set_Scale_History_Index, Scale_History_Count,
       [] {
         // The presets already follow f + 1 to f + 4, for the same reason.
         std::int32_t f = -1, w = 0, h = 1, hr = 2, vr = 3;
         Recall_Scale_History(f, w, h, hr, vr);
         EXPECT_EQ(w, f + 1);
         EXPECT_EQ(h, f + 2);
         EXPECT_EQ(hr, f + 3);
         EXPECT_EQ(vr, f + 4);
         return f;
       }},
      {"repair_patch", Initialize_Patch_History,
       // Records are told apart only by the pixels they restore, so this history joins the
       // index and count rows only.
       [](std::int32_t v) {
         // Static, so one picture is built on the first push and serves all later ones.
         static Owned picture(
             Make_Bitmap(4, 4, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
         const Patch_Point point{1, 1};
         // The number is stored as the rotation. Values such as 5 or 10 are no quarter turns,
         // which does no harm here because these records are counted but not restored.
         Push_Patch_History(v, 4, 4, 3, {&point, 1}, 1, picture.get());
       },
       Patch_History_Index, Set_Patch_History_Index, Patch_History_Count,
       [] {
         static Owned picture(
             Make_Bitmap(4, 4, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
         // The 0 says only that something was restored; it is not the number that was pushed.
         return Restore_Patch_History(0, picture.get()) ? 0 : -1;
       }},
  };
}

TEST(ParameterHistory, StartsEmptyAndTheFirstPushMakesIndexAndCountOne) {
  for (const auto& h : Parameter_Histories()) {
    SCOPED_TRACE(h.name);
    // The records of an earlier test or row may still be there, so the history is emptied before
    // the first reading.
    h.initialize();
    EXPECT_EQ(h.index(), 0);
    EXPECT_EQ(h.count(), 0);
    // Recall on an empty history has to leave its outputs alone, which the adapters report as -1.
    EXPECT_EQ(h.recall(), -1);
    h.push(5);
    EXPECT_EQ(h.index(), 1);
    EXPECT_EQ(h.count(), 1);
    h.initialize();
    EXPECT_EQ(h.index(), 0);
    EXPECT_EQ(h.count(), 0);
  }
}

TEST(ParameterHistory, PushAfterUndoDropsTheRedoRecords) {
  for (const auto& h : Parameter_Histories()) {
    SCOPED_TRACE(h.name);
    h.initialize();
    h.push(10);
    h.push(20);
    h.push(30);
    // Going back keeps 20 and 30 available for redo, so the count is still 3. The push of 40 then
    // takes place 2 and drops both, which leaves the records 10 and 40.
    h.set_index(1);
    EXPECT_EQ(h.count(), 3);
    h.push(40);
    EXPECT_EQ(h.index(), 2);
    EXPECT_EQ(h.count(), 2);
    // Indexes outside 1 to count are ignored.
    h.set_index(3);
    // Index 3 was valid until the push shortened the history. Index 0 is refused too, although an
    // empty history reports it.
    h.set_index(0);
    EXPECT_EQ(h.index(), 2);
  }
}

TEST(ParameterHistory, RecallReadsTheRecordAtTheIndex) {
  for (const auto& h : Parameter_Histories()) {
    if (std::string(h.name) == "repair_patch") continue;  // its reading is the restore below
    SCOPED_TRACE(h.name);
    h.initialize();
    for (std::int32_t i = 1; i <= 11; ++i) h.push(i * 10);
    EXPECT_EQ(h.count(), 11);
    // The eleventh push grows the storage; the ten before it survive.
    for (std::int32_t i = 1; i <= 11; ++i) {
      h.set_index(i);
      EXPECT_EQ(h.recall(), i * 10) << i;
    }
    h.set_index(2);
    // With the index at 2 the new record goes to place 3, so the nine records from 30 to 110 are
    // gone while 10 and 20 stay.
    h.push(99);
    EXPECT_EQ(h.recall(), 99);
    h.set_index(1);
    EXPECT_EQ(h.recall(), 10);
  }
}

TEST(ParameterHistory, ColourMixRecordComesBackAsStored) {
  const Color_Mix_Values first{100, 0, 0, 100, 0, 100, 0, 100, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0};
  Color_Mix_Values second{};
  // Each slot gets a different value, from -1000 in slot 0 to -881 in slot 17, so exchanged slots
  // would show.
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = -1000 + static_cast<int>(i) * 7;
  Initialize_Color_Mix_History();
  Push_Color_Mix_History(first, 0);
  // -32768 is the lowest value a 16-bit integer holds, so it must come back without a change of
  // sign.
  Push_Color_Mix_History(second, -32768);
  Color_Mix_Values values{};
  // Starts at 1, which neither record holds, so a recall that skipped this output would be
  // noticed.
  std::int16_t last = 1;
  Set_Color_Mix_History_Index(1);
  Recall_Color_Mix_History(values, last);
  EXPECT_EQ(values, first);
  EXPECT_EQ(last, 0);
  Set_Color_Mix_History_Index(2);
  Recall_Color_Mix_History(values, last);
  EXPECT_EQ(values, second);
  EXPECT_EQ(last, -32768);
}

TEST(ParameterHistory, PerspectiveHistoryTakesRecords) {
  Initialize_Perspective_History();
  // Twelve pushes go beyond the ten records after which the tests above expect the storage to
  // grow. The test asks only that the pushes and the initialize after them run through.
  for (std::int32_t i = 0; i < 12; ++i) Push_Perspective_History(1, 0, 639, 0, 639);
  Initialize_Perspective_History();
  SUCCEED();
}

// ---- repair patches ----

RGB Pattern(std::int32_t x, std::int32_t y) { return {x * 5 % 256, y * 7 % 256, (x + y) % 256}; }

const RGB Black{0, 0, 0};

// Pixels of `picture` whose place lies in the box keep the pattern, all others are black.
void Expect_Only_Box_Restored(platform::HBITMAP picture, std::int32_t width, std::int32_t height,
                              std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom,
                              const std::function<RGB(std::int32_t, std::int32_t)>& source) {
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Both edges belong to the box. A box whose right lies before its left, such as 1, 1, 0, 0,
      // holds no pixel and so demands an all-black picture.
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      EXPECT_EQ(Pixel(picture, x, y), inside ? source(x, y) : Black) << x << "," << y;
    }
  }
}

TEST(RepairPatchHistory, SavesTheBoxAroundThePoints) {
  const struct {
    const char* name;
    std::vector<Patch_Point> points;
    std::int32_t bytes_per_pixel;
    // The box runs from the smallest to the largest coordinate, both included, and is cut at the
    // last column and row, 39. The far row guards the arithmetic: its width of 1999999971 still
    // fits 32 bits, but that width times 3 bytes does not.
    std::int32_t left, top, right, bottom;  // what comes back, inside the 40 x 40 picture
  } rows[] = {
      {"three_points_give_6_by_11", {{10, 20}, {15, 22}, {12, 30}}, 3, 10, 20, 15, 30},
      {"grey_picture", {{10, 20}, {15, 22}, {12, 30}}, 1, 10, 20, 15, 30},
      {"one_point_is_one_pixel", {{0, 0}}, 3, 0, 0, 0, 0},
      {"box_past_the_right_and_bottom", {{35, 36}, {50, 60}}, 3, 35, 36, 39, 39},
      {"box_far_past_the_picture", {{30, 30}, {2000000000, 2000000000}}, 3, 30, 30, 39, 39},
      {"box_left_of_the_picture_saves_nothing", {{-5, 3}, {4, 8}}, 3, 1, 1, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto source = [&](std::int32_t x, std::int32_t y) {
      const RGB c = Pattern(x, y);
      // One byte per pixel holds a single level, so the expected colour repeats the red of the
      // pattern in all three channels.
      return row.bytes_per_pixel == 1 ? RGB{c.red, c.red, c.red} : c;
    };
    Owned original(Make_Bitmap(40, 40, row.bytes_per_pixel, source));
    Initialize_Patch_History();
    Push_Patch_History(0, 40, 40, row.bytes_per_pixel, row.points,
                       static_cast<std::int32_t>(row.points.size()), original.get());
    // A record is counted even for the box that begins left of the picture. Its restore below also
    // answers true, although no pixel changes.
    EXPECT_EQ(Patch_History_Count(), 1);
    Owned repaired(
        Make_Bitmap(40, 40, row.bytes_per_pixel, [](std::int32_t, std::int32_t) { return RGB{}; }));
    EXPECT_TRUE(Restore_Patch_History(0, repaired.get()));
    Expect_Only_Box_Restored(repaired.get(), 40, 40, row.left, row.top, row.right, row.bottom,
                             source);
  }
}

TEST(RepairPatchHistory, OnlyTheFirstPointCountPointsMakeTheBox) {
  Owned original(Make_Bitmap(40, 40, 3, Pattern));
  // If the fourth point counted, the box would stretch to begin at (0, 0).
  const std::vector<Patch_Point> points{{10, 20}, {15, 22}, {12, 30}, {0, 0}};
  Initialize_Patch_History();
  Push_Patch_History(0, 40, 40, 3, points, 3, original.get());
  Owned repaired(Make_Bitmap(40, 40, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  ASSERT_TRUE(Restore_Patch_History(0, repaired.get()));
  Expect_Only_Box_Restored(repaired.get(), 40, 40, 10, 20, 15, 30, Pattern);
}

TEST(RepairPatchHistory, NegativeRotationIsStoredWithinOneTurn) {
  // 30 wide, 20 high; the box is 6 by 11.
  Owned original(Make_Bitmap(30, 20, 3, Pattern));
  const std::vector<Patch_Point> points{{10, 5}, {15, 7}, {12, 15}};
  Initialize_Patch_History();
  Push_Patch_History(-90, 30, 20, 3, points, 3, original.get());

  // Restored at 270 there is no turn between: the record was stored as 270.
  Owned same(Make_Bitmap(30, 20, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  // -90 + 360 = 270, so the stated rotation equals the stored one and the box returns to its old
  // place.
  EXPECT_TRUE(Restore_Patch_History(270, same.get()));
  Expect_Only_Box_Restored(same.get(), 30, 20, 10, 5, 15, 15, Pattern);

  // Restored at 0 the picture has since turned a quarter counter-clockwise (difference 90):
  // it is now 20 wide and 30 high, and old pixel (X, Y) lies at (Y, 29 - X).
  const auto turned_source = [](std::int32_t x, std::int32_t y) { return Pattern(29 - y, x); };
  Owned turned(Make_Bitmap(20, 30, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  EXPECT_TRUE(Restore_Patch_History(0, turned.get()));
  // Old rows 5 to 15 become columns 5 to 15, and old columns 10 to 15 become rows 19 down to 14.
  // The box of 6 by 11 is now 11 by 6, with its first and last rows exchanged.
  Expect_Only_Box_Restored(turned.get(), 20, 30, 5, 29 - 15, 15, 29 - 10, turned_source);
}

TEST(RepairPatchHistory, HalfAndThreeQuarterTurnsPutTheBoxWhereItNowLies) {
  // Under the half turn, (X, Y) goes to (11 - X, 9 - Y), which puts the box at x 3 to 9 and y 5 to
  // 6. Under three quarters it lies at x 5 to 6 and y 2 to 8. Smaller and larger ends change
  // places wherever a coordinate is subtracted.
  const std::vector<Patch_Point> points{{2, 3}, {8, 4}};  // box x 2..8, y 3..4
  const struct {
    const char* name;
    std::int32_t rotation_now;
    std::int32_t width, height;
    std::function<RGB(std::int32_t, std::int32_t)> source;  // the old picture as it lies now
    std::int32_t left, top, right, bottom;
  } rows[] = {
      {"half_turn", 180, 12, 10,
       [](std::int32_t x, std::int32_t y) { return Pattern(11 - x, 9 - y); }, 11 - 8, 9 - 4, 11 - 2,
       9 - 3},
      // Turned three quarters counter-clockwise, old (X, Y) lies at (W - 1 - Y, X), W = 10.
      {"three_quarter_turn", 270, 10, 12,
       [](std::int32_t x, std::int32_t y) { return Pattern(y, 9 - x); }, 9 - 4, 2, 9 - 3, 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Made anew for each row, always 12 by 10 at rotation 0, so the stated rotation is also the
    // full turn since the push.
    Owned original(Make_Bitmap(12, 10, 3, Pattern));
    Initialize_Patch_History();
    Push_Patch_History(0, 12, 10, 3, points, 2, original.get());
    Owned now(
        Make_Bitmap(row.width, row.height, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
    EXPECT_TRUE(Restore_Patch_History(row.rotation_now, now.get()));
    Expect_Only_Box_Restored(now.get(), row.width, row.height, row.left, row.top, row.right,
                             row.bottom, row.source);
  }
}

TEST(RepairPatchHistory, RefusesPicturesThatAreNotTheRecordsTurnedAsSaid) {
  const struct {
    const char* name;
    // The record is 30 by 20 at rotation 0. A picture said to be turned by 90 must measure 20 by
    // 30, and one at 0 must still be 30 by 20, with the same bytes per pixel.
    std::int32_t rotation_now;
    std::int32_t width, height, bytes_per_pixel;
  } rows[] = {
      {"scaled_since", 0, 15, 10, 3},
      {"cropped_since", 0, 30, 19, 3},
      {"quarter_turn_but_not_turned", 90, 30, 20, 3},
      {"turned_but_no_quarter_turn", 0, 20, 30, 3},
      {"grey_now", 0, 30, 20, 1},
  };
  Owned original(Make_Bitmap(30, 20, 3, Pattern));
  // The box reaches the bottom right corner, so without the size check it would run past the edge
  // of the scaled, the cropped and the turned picture. In the row turned by 90 it would fit, and
  // the size alone gives the mismatch away.
  const std::vector<Patch_Point> points{{25, 15}, {29, 19}};
  Initialize_Patch_History();
  Push_Patch_History(0, 30, 20, 3, points, 2, original.get());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Owned now(Make_Bitmap(row.width, row.height, row.bytes_per_pixel,
                          [](std::int32_t, std::int32_t) { return RGB{}; }));
    EXPECT_FALSE(Restore_Patch_History(row.rotation_now, now.get()));
    // The empty box demands that a refused restore has written nothing at all.
    Expect_Only_Box_Restored(now.get(), row.width, row.height, 1, 1, 0, 0, Pattern);
  }
  EXPECT_FALSE(Restore_Patch_History(0, nullptr));
}

TEST(RepairPatchHistory, NothingIsPushedWithoutPointsOrPicture) {
  Owned original(Make_Bitmap(10, 10, 3, Pattern));
  const std::vector<Patch_Point> points{{1, 1}, {2, 2}};
  Initialize_Patch_History();
  Push_Patch_History(0, 10, 10, 3, points, 0, original.get());
  // The count alone is not enough: with an empty list of points nothing is pushed, even though the
  // count says 2.
  Push_Patch_History(0, 10, 10, 3, {}, 2, original.get());
  Push_Patch_History(0, 10, 10, 3, points, 2, nullptr);
  // From INT32_MIN to INT32_MAX the box would be 4294967296 pixels wide, which wraps to 0 in 32
  // bits. Such a box adds no record, unlike one that merely starts left of the picture.
  Push_Patch_History(0, 10, 10, 3, {{{INT32_MIN, 0}, {INT32_MAX, 0}}}, 2, original.get());
  EXPECT_EQ(Patch_History_Count(), 0);
  Owned now(Make_Bitmap(10, 10, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  // With no record to read, restore answers false even for a picture of the right size.
  EXPECT_FALSE(Restore_Patch_History(0, now.get()));
}

TEST(RepairPatchHistory, UndoStepsBackThroughEarlierRepairs) {
  // Each repair darkens a different pixel; restoring the records in turn brings each back.
  Owned picture(Make_Bitmap(8, 8, 3, Pattern));
  Initialize_Patch_History();
  const std::vector<Patch_Point> first{{1, 1}};
  const std::vector<Patch_Point> second{{6, 6}};
  // Both records are cut from the same picture, and the black one below plays the repaired
  // picture. The two boxes are single pixels far apart, so each restore can be seen by itself.
  Push_Patch_History(0, 8, 8, 3, first, 1, picture.get());
  Push_Patch_History(0, 8, 8, 3, second, 1, picture.get());
  Owned blank(Make_Bitmap(8, 8, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  // The index chooses the record that restore uses. After the two pushes it stands at 2, so it has
  // to be moved back to reach the first one.
  Set_Patch_History_Index(1);
  ASSERT_TRUE(Restore_Patch_History(0, blank.get()));
  EXPECT_EQ(Pixel(blank.get(), 1, 1), Pattern(1, 1));
  EXPECT_EQ(Pixel(blank.get(), 6, 6), Black);
  // Restoring the first record dropped nothing, so the second can still be reached.
  Set_Patch_History_Index(2);
  ASSERT_TRUE(Restore_Patch_History(0, blank.get()));
  EXPECT_EQ(Pixel(blank.get(), 6, 6), Pattern(6, 6));
}

}  // namespace
}  // namespace korvo
