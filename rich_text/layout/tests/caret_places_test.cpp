/*
 * Checks the caret-place functions against a fixed text of three runs and against lines built by
 * hand, so no font or measuring takes part. One spot in the text can have two names, such as after
 * character 5 and before character 6 of a run, and much of the checking turns on treating both
 * alike. The tests go from single places (equality, order) to ranges and the text they cover, then
 * to finding the line that holds a place and the place nearest a point. The expected values rest
 * on the run lengths 5, 6 and 3, so a change to the shared text means reworking the tables.
 */
#include "rich_text/layout/caret_places.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rich_text/text_model.h"

namespace korvo {
namespace {

Text_Run Text(std::string text) {
  Text_Run run;
  run.Text = std::move(text);
  return run;
}

// Runs of 5, 6 and 3 characters ("é" is one).
const std::vector<Text_Run>& Runs() {
  static const std::vector<Text_Run> runs = {Text("héllo"), Text(" world"), Text("!?.")};
  return runs;
}

// Run numbers start at 1 and the vector at 0, hence the subtraction. A number outside 1 to 3 gives
// length 0, which lets the tables name run 4, one past the last, without reading beyond the
// vector.
std::int32_t Length(std::int32_t run) {
  return run >= 1 && run <= 3 ? Text_Length(Runs()[static_cast<std::size_t>(run - 1)].Text) : 0;
}

// The run lengths tell whether a place sits at its run's end. Run 2 has 6 characters, so after (2,
// 6) is the same spot as before (3, 1), while after (2, 5) still has a character to go. Runs 1 and
// 3 are not neighbours, so the end of one and the start of the other differ by the whole of run 2.
TEST(CaretPlacesTest, PlacesNamedDifferentlyAreEqual) {
  struct Case {
    Caret_Position a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {{2, 5, true}, {2, 6, false}, true},   {{2, 6, false}, {2, 5, true}, true},
      {{2, 6, true}, {3, 1, false}, true},   {{3, 1, false}, {2, 6, true}, true},
      {{2, 5, true}, {2, 5, false}, false},  {{2, 5, true}, {2, 5, true}, true},
      {{2, 5, false}, {2, 6, true}, false},  {{2, 5, true}, {3, 1, false}, false},
      {{1, 5, true}, {3, 1, false}, false},  {{2, 6, true}, {3, 2, false}, false},
      {{3, 3, true}, {4, 1, false}, true},   {{2, 6, false}, {3, 1, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.a.Run << ", " << c.a.Char << ", " << c.a.After
                                      << ") and (" << c.b.Run << ", " << c.b.Char << ", "
                                      << c.b.After << ")");
    EXPECT_EQ(Positions_Equal(c.a, Length(c.a.Run), c.b, Length(c.b.Run)), c.equal);
  }
}

// Order_Positions gets no run lengths and compares the fields as they stand: the run decides
// first, so (3, 1) sorts after (2, 9) although run 2 has 6 characters. On the same character,
// before sorts ahead of after. The last row holds two identical places and passes whichever way
// round they come back.
TEST(CaretPlacesTest, OrderingComparesRunCharacterAndSide) {
  struct Case {
    Caret_Position a, b;
    bool swapped;
  };
  const std::vector<Case> cases = {
      {{3, 1, false}, {2, 9, true}, true},
      {{2, 4, true}, {2, 4, false}, true},
      {{2, 4, true}, {2, 5, false}, false},
      {{2, 4, false}, {2, 4, false}, false},
  };
  for (const Case& c : cases) {
    Caret_Position first, last;
    Order_Positions(c.a, c.b, first, last);
    EXPECT_EQ(first, c.swapped ? c.b : c.a);
    EXPECT_EQ(last, c.swapped ? c.a : c.b);
  }
}

TEST(CaretPlacesTest, RangesHoldPlacesBetweenTheirEnds) {
  const Caret_Position end_place{4, 3, true};  // after a text ending in a line break
  struct Case {
    std::string name;
    Caret_Position p, s, e;
    bool inside;
  };
  // Both ends belong to the range, under either of their names: after (1, 5) lies in a range
  // starting before (2, 1). The end place is on run 4 at character 3, not 1, so it is not another
  // name for after (3, 3) and stays outside a range ending there.
  const std::vector<Case> cases = {
      {"inside one run", {2, 3, false}, {2, 2, true}, {2, 5, false}, true},
      {"before the start on its run", {2, 2, false}, {2, 2, true}, {2, 5, false}, false},
      {"the start itself", {2, 2, true}, {2, 2, true}, {2, 5, false}, true},
      {"after the end on its run", {2, 5, true}, {2, 2, true}, {2, 5, false}, false},
      {"at the end", {2, 5, false}, {2, 2, true}, {2, 5, false}, true},
      {"a run between the ends", {2, 1, false}, {1, 4, false}, {3, 2, true}, true},
      {"a run before the start", {1, 2, true}, {2, 1, false}, {3, 2, true}, false},
      {"the start's other name on the run before", {1, 5, true}, {2, 1, false}, {3, 2, true}, true},
      {"the end's other name on the run after", {3, 1, false}, {1, 1, false}, {2, 6, true}, true},
      {"the end place against a range inside", end_place, {1, 1, false}, {3, 2, true}, false},
      {"the end place against a range to the text's end", end_place, {1, 1, false}, {3, 3, true},
       false},
      {"the end place as the range's end", end_place, {1, 1, false}, end_place, true},
      {"the end place as the range's start", end_place, end_place, end_place, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Position_In_Range(c.p, Length(c.p.Run), c.s, Length(c.s.Run), c.e, Length(c.e.Run)),
              c.inside);
  }
}

// The result is the part of one run that lies between the places, so a range over several runs is
// read run by run. The side decides whether the named character counts: from after (1, 2) the text
// starts at character 3 and gives "llo", while from before (1, 2) it starts at "é", which counts
// as one character despite its two bytes.
TEST(CaretPlacesTest, RunTextBetweenPlacesCountsCharacters) {
  struct Case {
    std::string name;
    std::int32_t run;
    Caret_Position a, b;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"an empty range before the first character", 1, {1, 1, false}, {1, 1, false}, ""},
      {"an empty range after the last character", 1, {1, 5, true}, {1, 5, true}, ""},
      {"characters 2 to 4", 1, {1, 2, false}, {1, 4, true}, "éll"},
      {"from the place to the run's end", 1, {1, 2, true}, {2, 3, false}, "llo"},
      {"a whole run between the ends", 2, {1, 2, true}, {3, 1, false}, " world"},
      {"the run's start up to the place", 3, {1, 2, true}, {3, 2, true}, "!?"},
      {"a run outside the range", 3, {1, 1, false}, {2, 6, true}, ""},
      {"a run past the runs", 4, {1, 1, false}, {4, 3, true}, ""},
      {"run 0", 0, {0, 1, false}, {2, 1, true}, ""},
      {"characters below 1 start at 1", 1, {1, -5, false}, {1, 2, true}, "hé"},
      {"characters past the end stop there", 1, {1, 4, false}, {1, 40, true}, "lo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run_Text_In_Range(Runs(), c.run, c.a, c.b), c.text);
  }
}

Text_Line Line_Of(std::vector<Caret_Position> places) {
  Text_Line line;
  line.Positions = std::move(places);
  // Position_X runs parallel to Positions and needs the same length; the line search is checked by
  // places alone, so zeros will do.
  line.Position_X.assign(line.Positions.size(), 0);
  return line;
}

TEST(CaretPlacesTest, FindsTheFirstLineHoldingAPlace) {
  const std::vector<Text_Line> lines = {
      Line_Of({{1, 1, false}, {1, 1, true}, {1, 5, true}}),
      Line_Of({}),
      Line_Of({{2, 2, false}, {2, 6, true}, {3, 2, true}}),
      Line_Of({{4, 3, true}}),
  };
  struct Case {
    Caret_Position p;
    std::int32_t line;
  };
  const std::vector<Case> cases = {
      {{1, 3, false}, 1}, {{1, 5, true}, 1}, {{2, 1, false}, 1}, {{2, 1, true}, 3},
      {{3, 3, false}, 3}, {{3, 3, true}, -1}, {{4, 3, true}, 4},  {{7, 1, false}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.Run << ", " << c.p.Char << ", " << c.p.After);
    EXPECT_EQ(Find_Line_Of_Position(Runs(), lines, c.p), c.line);
  }
  EXPECT_EQ(Find_Line_Of_Position(Runs(), {}, Caret_Position{1, 1, false}), -1);
}

// A laid-out line at (x, y) with the offsets, ascent 8 and descent 2.
Text_Line Placed(std::int32_t x, std::int32_t y, std::vector<std::int32_t> offsets,
                 std::int32_t escapement = 0) {
  Text_Line line;
  line.X = x;
  line.Y = y;
  line.Escapement = escapement;
  line.Ascent = 8;
  line.Descent = 2;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    line.Positions.push_back({1, static_cast<std::int32_t>(i), i > 0});
  }
  // Moved last, because the loop above still reads the size of offsets.
  line.Position_X = std::move(offsets);
  return line;
}

TEST(CaretPlacesTest, HitTestsFindTheNearestPlace) {
  // Three lines 20 pixels apart (each 10 high, so 10 pixels lie between), the middle one
  // shorter.
  const std::vector<Text_Line> lines = {
      Placed(10, 20, {0, 10, 20, 30}),
      Placed(10, 40, {0, 10}),
      Placed(10, 60, {0, 10, 20, 30, 40}),
  };
  struct Case {
    std::string name;
    float x, y;
    std::int32_t line, place;
  };
  // With ascent 8 and descent 2 the lines cover y 12 to 22, 32 to 42 and 52 to 62. At y 29 the
  // first line is 7 away and the second 3, so the second wins; at y 27 both are 5 away and the
  // earlier is kept. At (45, 41) the second line is level and wins, although it ends at x 20.
  // Along the line, x 25 is offset 15, halfway between 10 and 20, and goes left to place 2.
  const std::vector<Case> cases = {
      {"inside the first line", 22, 18, 1, 2},
      {"exactly halfway goes to the left place", 25, 20, 1, 2},
      {"just past halfway goes to the right place", 25.5f, 20, 1, 3},
      {"on an offset", 30, 15, 1, 3},
      {"on the last offset", 40, 20, 1, 4},
      {"level with the middle line, beyond its end", 60, 39, 2, 2},
      {"left of every line, level with the last", 0, 58, 3, 1},
      {"above all lines takes the nearest one vertically", 15, 0, 1, 1},
      {"below the last line and beyond its end takes its last place", 200, 100, 3, 5},
      {"between lines the nearer line wins", 22, 29, 2, 2},
      {"a tie between lines keeps the earlier", 15, 27, 1, 1},
      {"a level line beats a nearer line above or below", 45, 41, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Results are numbered from 1, or -1 for none, so starting at 0 makes a call that writes
    // nothing fail.
    std::int32_t line = 0, place = 0;
    Hit_Test_Lines(lines, c.x, c.y, line, place);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(place, c.place);
  }

  std::int32_t line = 0, place = 0;
  Hit_Test_Lines({}, 5, 5, line, place);
  EXPECT_EQ(line, -1);
  EXPECT_EQ(place, -1);
  // A line with a single place gives that place.
  Hit_Test_Lines(std::vector<Text_Line>{Placed(0, 0, {0})}, 5, 0, line, place);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(place, 1);
}

// Escapement 900 is in tenths of a degree. Since y grows downwards, the offset of a point is 50
// minus its y: y 39 gives 11, just past the midpoint 10.5 between 7 and 14, so place 3. The x
// values 48 and 52 stray from the baseline and must not change the place.
TEST(CaretPlacesTest, HitTestsFollowATurnedLine) {
  // A quarter turn counter-clockwise: the offsets run upwards from the line's start.
  const std::vector<Text_Line> lines = {Placed(50, 50, {0, 7, 14, 21}, 900)};
  struct Case {
    float x, y;
    std::int32_t place;
  };
  for (const Case& c : {Case{50, 43, 2}, Case{50, 50, 1}, Case{48, 29, 4}, Case{52, 39, 3}}) {
    std::int32_t line = 0, place = 0;
    Hit_Test_Lines(lines, c.x, c.y, line, place);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(place, c.place) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace korvo
