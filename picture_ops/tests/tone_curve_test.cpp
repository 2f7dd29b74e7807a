/*
 * Checks the tone curves, which map levels 0 to 255 through straight segments between points, and
 * the undo history that holds them. Edits go to the current history state; Get_Map_Points reads
 * the points back, and Build_Map_Table turns one or two curves of a chosen state into a table of
 * 256 values. In a curve the first and last points are the ends, the second and second-last are
 * shadow and highlight, and those between are inner points. The final tests cover the optional
 * smoothing of the drawn line.
 */
#include "picture_ops/tone_curve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace korvo {
namespace {

using Table = std::array<std::int32_t, 256>;

// The model is one per program; every test starts it afresh.
class ToneCurve : public ::testing::Test {
 protected:
  // Smoothing is switched off apart from the history reset, here and in TearDown, so that a test
  // that turns it on cannot affect a later one. The reset also makes red the current channel,
  // which Add_Map_Point relies on because it takes no channel.
  void SetUp() override {
    Set_Map_Smoothing(false);
    Reset_Map_History(Map_Channel_Red);
  }
  void TearDown() override { Set_Map_Smoothing(false); }

  // Builds the table for the current history state. The fill of -1 is no valid level, so an entry
  // that the call does not write fails the comparison. A second channel of 0 means that one curve
  // is applied alone.
  static Table Current_Table(std::int32_t channel, std::int32_t second = 0) {
    Table t{};
    t.fill(-1);
    Build_Map_Table(Map_History_Index(), channel, second, t);
    return t;
  }

  // The count starts at -1, so a call that ignores the channel fails the size check here.
  static Map_Curve Points(std::int32_t channel) {
    Map_Curve points;
    std::int32_t count = -1;
    Get_Map_Points(channel, points, count);
    EXPECT_EQ(count, static_cast<std::int32_t>(points.size()));
    return points;
  }
};

Table Identity() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = i;
  return t;
}

// Shadow and highlight start on top of the ends, so even an unedited curve has four points.
const Map_Curve New_Curve{{0, 0}, {0, 0}, {255, 255}, {255, 255}};

// ---- tables ----

TEST_F(ToneCurve, NewCurvesMapEveryLevelToItself) {
  // Channel 3 names no curve, yet the table is still filled, as if no curve had been asked for.
  const struct {
    const char* name;
    std::int32_t channel, second;
  } rows[] = {
      {"no_curve", 0, 0},      {"red", 1, 0},
      {"green", 2, 0},         {"blue", 4, 0},
      {"all", 7, 0},           {"luminance", 8, 0},
      {"red_then_all", 1, 7},  {"green_then_all", 2, 7},
      {"blue_then_all", 4, 7}, {"unknown_channel", 3, 0},
      {"second_only", 0, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Current_Table(row.channel, row.second), Identity());
  }
}

TEST_F(ToneCurve, ShadowAt40AndHighlightAt200RampLinearlyBetween) {
  // Mode 3 sets the red shadow and mode 8 the red highlight. Both use just the first component of
  // the sample, so the zeros have no effect.
  Set_Map_Shadow_Highlight_Points(3, 40, 0, 0);
  Set_Map_Shadow_Highlight_Points(8, 200, 0, 0);
  EXPECT_EQ(Points(Map_Channel_Red), (Map_Curve{{0, 0}, {40, 0}, {200, 255}, {255, 255}}));
  const Table t = Current_Table(Map_Channel_Red, Map_Channel_All);
  // Between the two points the value is (level - 40) * 255 / 160, and exact halves go to the even
  // neighbour. Level 56 gives 25.5 and becomes 26, while level 88 gives 76.5 and becomes 76.
  const struct {
    const char* name;
    int level;
    std::int32_t value;
  } rows[] = {
      {"black", 0, 0},
      {"at_the_shadow", 40, 0},
      {"one_above_the_shadow", 41, 2},       // 1.59
      {"half_rounds_down_to_even", 56, 26},  // 25.5
      {"half_rounds_down_again", 88, 76},    // 76.5
      {"half_rounds_up_to_even", 120, 128},  // 127.5
      {"plain", 100, 96},                    // 95.625
      {"another_half_down", 152, 178},       // 178.5
      {"another_half_up", 184, 230},         // 229.5
      {"at_the_highlight", 200, 255},
      {"white", 255, 255},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(t[static_cast<std::size_t>(row.level)], row.value) << row.name;
  }
  for (int i = 0; i < 256; ++i) {
    // nearbyint rounds halves to even in the default rounding mode, as the table does. std::round
    // would give 77 at level 88 and fail.
    const double exact = i <= 40 ? 0.0 : i >= 200 ? 255.0 : 255.0 * (i - 40) / 160.0;
    EXPECT_EQ(t[static_cast<std::size_t>(i)], static_cast<std::int32_t>(std::nearbyint(exact)))
        << i;
  }
  // Other curves are untouched by the red one.
  EXPECT_EQ(Current_Table(Map_Channel_Green, Map_Channel_All), Identity());
}

TEST_F(ToneCurve, SecondCurveIsAppliedAfterTheFirst) {
  // Red halves the upper half away; the all-channels curve then inverts.
  const Map_Curve red{{0, 0}, {0, 0}, {255, 127}, {255, 255}};
  const Map_Curve inverted{{0, 255}, {0, 255}, {255, 0}, {255, 0}};
  Set_Map_Points(Map_Channel_Red, red, 4);
  Set_Map_Points(Map_Channel_All, inverted, 4);
  const Table red_only = Current_Table(Map_Channel_Red);
  const Table both = Current_Table(Map_Channel_Red, Map_Channel_All);
  // Order matters in this pair. Level 128 goes through red to 64 and is then inverted to 191;
  // inverting first would give 127, which red maps to 63.
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(both[i], 255 - red_only[i]) << i;
  }
  EXPECT_EQ(red_only[128], 64);  // 63.75
  EXPECT_EQ(both[128], 191);     // 191.25
}

TEST_F(ToneCurve, VerticalStepTakesTheFirstSegmentThatReachesTheLevel) {
  // Two points share x = 100. Level 100 belongs to the segment that ends there and gives 50, while
  // level 101 starts from the upper point: 150 + 105 / 155.
  const Map_Curve points{{0, 0}, {100, 50}, {100, 150}, {255, 255}};
  Set_Map_Points(Map_Channel_Red, points, 4);
  const Table t = Current_Table(Map_Channel_Red);
  EXPECT_EQ(t[99], 50);  // 49.5 rounds to even
  EXPECT_EQ(t[100], 50);
  EXPECT_EQ(t[101], 151);  // 150.68
  EXPECT_EQ(t[255], 255);
}

TEST_F(ToneCurve, TablesOfAnEarlierStateUseThatStatesCurves) {
  // Opens state 2, so the shadow set next leaves the curves of state 1 as they were.
  Push_Map_History();
  Set_Map_Shadow_Highlight_Points(3, 40, 0, 0);
  Table first{};
  Build_Map_Table(1, Map_Channel_Red, 0, first);
  EXPECT_EQ(first, Identity());
  Table second{};
  Build_Map_Table(2, Map_Channel_Red, 0, second);
  EXPECT_EQ(second[40], 0);
  Table untouched{};
  untouched.fill(7);
  // There are just two states, so asking for the third writes nothing and the fill value stays.
  Build_Map_Table(3, Map_Channel_Red, 0, untouched);
  EXPECT_EQ(untouched[0], 7);
}

// ---- adding points ----

TEST_F(ToneCurve, AddedPointLiesOnTheCurveAndKeepsItsShape) {
  // Level 125 shows the arithmetic: it lies halfway between (90, 40) and (160, 170), so the new
  // point is (125, 105) and becomes point 4. Point numbers start at 1.
  const Map_Curve start{{0, 0}, {30, 0}, {90, 40}, {160, 170}, {220, 255}, {255, 255}};
  const struct {
    const char* name;
    std::uint8_t level;
    std::int32_t number;  // point number of the new point
  } rows[] = {
      {"before_the_first_inner_point", 60, 3},
      {"between_the_inner_points", 125, 4},
      {"after_the_last_inner_point", 200, 5},
      {"odd_level_with_a_rounded_y", 111, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset_Map_History(Map_Channel_Green);
    Set_Map_Points(Map_Channel_Green, start, 6);
    const Table before = Current_Table(Map_Channel_Green);
    EXPECT_TRUE(Add_Map_Point(row.level));
    const Map_Curve after = Points(Map_Channel_Green);
    ASSERT_EQ(after.size(), 7u);
    // The count covers inner points however they arrived: the two set with the curve and the new
    // one.
    EXPECT_EQ(Map_Added_Point_Count(), 3);
    const Map_Point added = after[static_cast<std::size_t>(row.number) - 1];
    EXPECT_EQ(added.x, row.level);
    EXPECT_EQ(added.y, before[row.level]);
    const Table now = Current_Table(Map_Channel_Green);
    for (std::size_t i = 0; i < 256; ++i) {
      // The new y is a whole number, so the segments beside it can bend a little. At level 200 the
      // curve passes through 226.67 but the point is stored at 227.
      EXPECT_LE(std::abs(now[i] - before[i]), 1) << i;
    }
    // The flags start opposite to what is expected, so a flag left unwritten fails. A single added
    // point is reported as the high one.
    bool has_low = true, has_high = false;
    std::uint8_t lx = 0, ly = 0, hx = 0, hy = 0;
    Get_Map_Range_Points(has_low, lx, ly, has_high, hx, hy);
    EXPECT_FALSE(has_low);
    EXPECT_TRUE(has_high);
    EXPECT_EQ(hx, added.x);
    EXPECT_EQ(hy, added.y);
  }
}

TEST_F(ToneCurve, LevelsOutsideShadowAndHighlightStillGoAmongTheInnerPoints) {
  // The second and second-last places are reserved for shadow and highlight, so a new point goes
  // between them even when its level lies outside. Level 10 becomes point 3, after the shadow at
  // 30, and the x values then no longer rise steadily.
  const Map_Curve start{{0, 0}, {30, 0}, {90, 40}, {220, 255}, {255, 255}};
  const struct {
    const char* name;
    std::uint8_t level;
    std::size_t number;
  } rows[] = {{"below_the_shadow_point", 10, 3}, {"above_the_highlight_point", 240, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset_Map_History(Map_Channel_Red);
    Set_Map_Points(Map_Channel_Red, start, 5);
    Add_Map_Point(row.level);
    const Map_Curve after = Points(Map_Channel_Red);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[row.number - 1].x, row.level);
    EXPECT_EQ(after[1], (Map_Point{30, 0}));
    EXPECT_EQ(after[4], (Map_Point{220, 255}));
  }
}

TEST_F(ToneCurve, PointsAddedToANewCurveKeepItsIdentity) {
  // The levels are given out of order but end up sorted by x, between the doubled ends.
  for (std::uint8_t level : {128, 64, 192, 1, 254}) EXPECT_TRUE(Add_Map_Point(level));
  const Map_Curve points = Points(Map_Channel_Red);
  EXPECT_EQ(points, (Map_Curve{{0, 0},
                               {0, 0},
                               {1, 1},
                               {64, 64},
                               {128, 128},
                               {192, 192},
                               {254, 254},
                               {255, 255},
                               {255, 255}}));
  EXPECT_EQ(Current_Table(Map_Channel_Red), Identity());
}

TEST_F(ToneCurve, AddingWhereAnInnerPointLiesAddsNothingButMarksARangePoint) {
  Add_Map_Point(100);
  Push_Map_History();  // range points cleared
  // The result is true although the count stays at 1, so it does not tell whether a point was
  // added.
  EXPECT_TRUE(Add_Map_Point(100));
  EXPECT_EQ(Map_Added_Point_Count(), 1);
  // The range point became 0, which still counts as free for the next point.
  EXPECT_TRUE(Add_Map_Point(50));
  bool has_low = true, has_high = false;
  // The starting 9s show that coordinates are written just for a range point that is reported.
  std::uint8_t lx = 9, ly = 9, hx = 0, hy = 0;
  Get_Map_Range_Points(has_low, lx, ly, has_high, hx, hy);
  EXPECT_FALSE(has_low);
  EXPECT_TRUE(has_high);
  EXPECT_EQ(hx, 50);
  EXPECT_EQ(lx, 9);  // not reported, kept
}

TEST_F(ToneCurve, RangePointsReportHeldOrAddedPoints) {
  const Map_Curve points{{0, 0}, {0, 0}, {64, 40}, {128, 160}, {255, 255}, {255, 255}};
  // A grab state of 256 plus a point number means that this inner point is held. In the fifth row,
  // 259 is point 3, which is (32, 20) once level 32 has been added; it is reported as the high
  // point and hides the added ones. A number past the end of the curve reports nothing. The
  // expected (1, 1) is the starting value of a point that is not reported. Level 200 gives 160 +
  // 95 * 72 / 127, rounded to 214.
  const struct {
    const char* name;
    std::vector<std::uint8_t> added;
    std::int32_t grab;
    bool has_low, has_high;
    Map_Point low, high;
  } rows[] = {
      {"nothing_added", {}, 0, false, false, {1, 1}, {1, 1}},
      {"one_added_is_the_high_one", {200}, 0, false, true, {1, 1}, {200, 214}},
      {"two_added_low_and_high", {32, 200}, 0, true, true, {32, 20}, {200, 214}},
      {"third_added_is_not_marked", {32, 200, 220}, 0, true, true, {32, 20}, {200, 214}},
      {"held_inner_point_wins", {32, 200}, 258 + 1, false, true, {1, 1}, {32, 20}},
      {"shadow_handle_is_not_a_range_point", {}, 1, false, false, {1, 1}, {1, 1}},
      {"held_point_past_the_curve", {}, 256 + 40, false, false, {1, 1}, {1, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset_Map_History(Map_Channel_Blue);
    Set_Map_Points(Map_Channel_Blue, points, 6);
    Push_Map_History();
    for (std::uint8_t level : row.added) Add_Map_Point(level);
    Set_Map_Grab_State(row.grab);
    // Starting from the opposite of each expected flag forces the call to write both.
    bool has_low = !row.has_low, has_high = !row.has_high;
    Map_Point low{1, 1}, high{1, 1};
    Get_Map_Range_Points(has_low, low.x, low.y, has_high, high.x, high.y);
    EXPECT_EQ(has_low, row.has_low);
    EXPECT_EQ(has_high, row.has_high);
    EXPECT_EQ(low, row.low);
    EXPECT_EQ(high, row.high);
  }
}

// ---- shadow and highlight from a sample ----

TEST_F(ToneCurve, SampledColourSetsShadowOrHighlightOfTheModesCurves) {
  // Modes 1 to 5 set the shadow of luminance, all three colours, red, green and blue; modes 6 to
  // 10 set the highlight in the same order. Red is sampled as 0, where a new shadow already lies,
  // so the red shadow row looks unchanged.
  const struct {
    const char* name;
    std::int32_t mode;
    Map_Point luminance, all, red, green,
        blue;  // (shadow x, highlight x) of each curve
  } rows[] = {
      {"luminance_shadow", 1, {3, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}},
      {"colour_shadows_not_the_all_curve", 2, {0, 255}, {0, 255}, {0, 255}, {2, 255}, {12, 255}},
      {"red_shadow", 3, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}},
      {"green_shadow", 4, {0, 255}, {0, 255}, {0, 255}, {2, 255}, {0, 255}},
      {"blue_shadow", 5, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {12, 255}},
      {"luminance_highlight", 6, {0, 3}, {0, 255}, {0, 255}, {0, 255}, {0, 255}},
      {"colour_highlights_not_the_all_curve", 7, {0, 255}, {0, 255}, {0, 0}, {0, 2}, {0, 12}},
      {"red_highlight", 8, {0, 255}, {0, 255}, {0, 0}, {0, 255}, {0, 255}},
      {"green_highlight", 9, {0, 255}, {0, 255}, {0, 255}, {0, 2}, {0, 255}},
      {"blue_highlight", 10, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 12}},
      {"mode_0_changes_nothing", 0, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}},
      {"mode_11_changes_nothing", 11, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset_Map_History(Map_Channel_Red);
    // (0, 2, 12) has the program's luminance 3 (its rounding term is 32768).
    Set_Map_Shadow_Highlight_Points(row.mode, 0, 2, 12);
    // All five curves are checked in each row, so a mode that also changed a curve it should leave
    // alone would fail.
    const std::pair<std::int32_t, Map_Point> expected[] = {
        {8, row.luminance}, {7, row.all}, {1, row.red}, {2, row.green}, {4, row.blue}};
    for (const auto& [channel, ends] : expected) {
      const Map_Curve c = Points(channel);
      ASSERT_EQ(c.size(), 4u) << channel;
      // The expected pair is not a curve point: its x is the shadow's level and its y the
      // highlight's. Their heights stay at 0 and 255.
      EXPECT_EQ(c[1], (Map_Point{ends.x, 0})) << channel;
      EXPECT_EQ(c[2], (Map_Point{ends.y, 255})) << channel;
    }
  }
}

TEST_F(ToneCurve, SampledComponentsOutsideTheLevelsAreClamped) {
  // Each component is clamped by itself: -20 becomes 0, 300 becomes 255 and 128 is kept.
  Set_Map_Shadow_Highlight_Points(2, -20, 300, 128);
  EXPECT_EQ(Points(Map_Channel_Red)[1].x, 0);
  EXPECT_EQ(Points(Map_Channel_Green)[1].x, 255);
  EXPECT_EQ(Points(Map_Channel_Blue)[1].x, 128);
}

// ---- history ----

TEST_F(ToneCurve, HistoryOpensDropsAndDiscardsStates) {
  EXPECT_EQ(Map_History_Index(), 1);
  EXPECT_EQ(Map_History_Count(), 1);
  Push_Map_History();
  Push_Map_History();
  Push_Map_History();
  EXPECT_EQ(Map_History_Index(), 4);
  EXPECT_EQ(Map_History_Count(), 4);
  // Moving the index just selects a state, so states 3 and 4 remain available. The next push
  // starts from state 2, drops both and opens a new state 3.
  Set_Map_History_Index(2);  // undo twice
  EXPECT_EQ(Map_History_Count(), 4);
  Push_Map_History();  // redo states dropped
  EXPECT_EQ(Map_History_Index(), 3);
  EXPECT_EQ(Map_History_Count(), 3);
  Push_Map_History();
  // Discarding state 4 moves the index back to 3 along with the count.
  Discard_Map_History_State();
  EXPECT_EQ(Map_History_Index(), 3);
  EXPECT_EQ(Map_History_Count(), 3);
  // 0 and 4 lie outside the valid indexes 1 to 3, and the index is still 3 after both.
  Set_Map_History_Index(0);
  Set_Map_History_Index(4);
  EXPECT_EQ(Map_History_Index(), 3);
  Reset_Map_History(Map_Channel_All);
  EXPECT_EQ(Map_History_Index(), 1);
  EXPECT_EQ(Map_History_Count(), 1);
  EXPECT_EQ(Map_Channel(), Map_Channel_All);
  Discard_Map_History_State();  // the first state stays
  EXPECT_EQ(Map_History_Index(), 1);
}

TEST_F(ToneCurve, DragModeOutlivesUndoButNotAReset) {
  Set_Map_Drag_Mode(Map_Drag_Input_Level);
  Push_Map_History();
  Set_Map_History_Index(1);
  EXPECT_EQ(Map_Drag_Mode(), Map_Drag_Input_Level);
  Reset_Map_History(Map_Channel_Luminance);
  EXPECT_EQ(Map_Drag_Mode(), Map_Drag_None);
}

TEST_F(ToneCurve, OpenedStateCopiesCurvesChannelAndGrabButNotRangePoints) {
  Set_Map_Channel(Map_Channel_Luminance);
  Add_Map_Point(80);
  Set_Map_Grab_State(Map_Grab_Highlight);
  Push_Map_History();
  EXPECT_EQ(Map_Channel(), Map_Channel_Luminance);
  EXPECT_EQ(Map_Grab_State(), Map_Grab_Highlight);
  EXPECT_EQ(Map_Added_Point_Count(), 1);
  // The grab is released so that the query below would fall back to added points. It reports none:
  // the push copied the point itself but not its mark as a range point.
  Set_Map_Grab_State(Map_Grab_None);
  bool has_low = false, has_high = true;
  std::uint8_t x = 0, y = 0;
  Get_Map_Range_Points(has_low, x, y, has_high, x, y);
  EXPECT_FALSE(has_high);
  // Changes to the new state leave the earlier one alone.
  Add_Map_Point(160);
  EXPECT_EQ(Map_Added_Point_Count(), 2);
  Set_Map_History_Index(1);
  EXPECT_EQ(Map_Added_Point_Count(), 1);
  EXPECT_EQ(Map_Grab_State(), Map_Grab_Highlight);
}

TEST_F(ToneCurve, UnknownChannelsAndShortCurvesChangeNothing) {
  // The odd starting values show that an unknown channel leaves both outputs as they were, and
  // does not return an empty curve.
  Map_Curve points{{9, 9}};
  std::int32_t count = 77;
  Get_Map_Points(3, points, count);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(points, (Map_Curve{{9, 9}}));

  const Map_Curve ramp{{0, 0}, {40, 0}, {200, 255}, {255, 255}};
  // Three refusals: channel 16 has no curve, a count of 3 is below the minimum of four points, and
  // a count of 5 exceeds the points supplied.
  Set_Map_Points(16, ramp, 4);
  Set_Map_Points(Map_Channel_Red, ramp, 3);
  Set_Map_Points(Map_Channel_Red, ramp, 5);
  EXPECT_EQ(Points(Map_Channel_Red), New_Curve);

  // Channel 5 names no curve, so the count is 0 and adding a point changes none of the five
  // curves, although the call returns true.
  Set_Map_Channel(5);
  EXPECT_EQ(Map_Added_Point_Count(), 0);
  EXPECT_TRUE(Add_Map_Point(100));
  for (std::int32_t channel : {1, 2, 4, 7, 8}) EXPECT_EQ(Points(channel), New_Curve);
}

// ---- polylines ----

TEST_F(ToneCurve, PolylineIsThePointsUnlessSmoothed) {
  const Map_Curve six{{0, 0}, {20, 0}, {80, 120}, {170, 200}, {230, 255}, {255, 255}};
  const struct {
    const char* name;
    bool smoothing;
    Map_Curve points;
    std::int32_t count;
  } rows[] = {
      {"plain_six", false, six, 6},
      {"smoothed_four_is_the_points", true, New_Curve, 4},
      {"smoothed_six_fits_the_middle", true, six, 67},
      {"smoothed_five_keeps_the_ends_only",
       true,
       {{0, 0}, {20, 0}, {80, 120}, {230, 255}, {255, 255}},
       3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Set_Map_Smoothing(row.smoothing);
    // The list starts with a stray point, so the size check fails if the call appends instead of
    // replacing.
    Curve_Point_List curve{{1, 1}};
    std::int32_t count = 0;
    Build_Map_Curve(row.points, static_cast<std::int32_t>(row.points.size()), curve, count);
    EXPECT_EQ(count, row.count);
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(row.count));
    const auto as_float = [](Map_Point p) {
      return Curve_Point{static_cast<float>(p.x), static_cast<float>(p.y)};
    };
    EXPECT_EQ(curve[0], as_float(row.points[0]));
    EXPECT_EQ(curve[1], as_float(row.points[1]));
    EXPECT_EQ(curve.back(), as_float(row.points.back()));
    if (row.count == 67) {
      // The smoothed stretch runs from index 1 to 65, from shadow to highlight, in 64 steps. With
      // the two ends that makes 67 points.
      EXPECT_EQ(curve[65], as_float(row.points[4]));
    }
    for (const auto& p : curve) {
      EXPECT_GE(p.x, 0.0f);
      EXPECT_LE(p.x, 255.0f);
      EXPECT_GE(p.y, 0.0f);
      EXPECT_LE(p.y, 255.0f);
    }
  }
}

TEST_F(ToneCurve, SmoothedCurveIsClampedToTheLevels) {
  // The fit through these overshoots above 255 and below 0.
  const Map_Curve steep{{0, 0}, {10, 0}, {12, 250}, {14, 5}, {16, 255}, {255, 255}};
  Set_Map_Smoothing(true);
  Curve_Point_List curve;
  std::int32_t count = 0;
  Build_Map_Curve(steep, 6, curve, count);
  ASSERT_EQ(count, 67);
  float low = 255, high = 0;
  for (const auto& p : curve) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // The curve's own ends already supply 0 and 255, so equality here means that no fitted point
  // lies beyond them.
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 255.0f);
  Set_Map_Points(Map_Channel_Red, steep, 6);
  const Table t = Current_Table(Map_Channel_Red);
  // The -1 that Current_Table fills in would also fail here, so this shows that each level was
  // written.
  for (std::int32_t v : t) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
  }
}

}  // namespace
}  // namespace korvo
