// The Zoom View window's plain tool rules: the tool each tool check gives and the checks it
// clears, the mask operation codes, the typed tolerances, islands and weights, the mask's undo
// states, and the readout texts.
#include <string>

#include <gtest/gtest.h>

#include "zoom_view/zoom_view_readouts.h"
#include "zoom_view/zoom_view_routing.h"
#include "zoom_view/zoom_view_tool_rules.h"

namespace korvo {
namespace {

using T = Tool_Check;

// Checks the window's decisions as plain functions, without opening a form: which tool a check
// selects, how mouse buttons and Alt change a mask operation, how typed text becomes a number,
// when undo is possible and what the readouts say. Most tests are tables of inputs and expected
// results. Mask_History is the one type here that carries state from call to call; its offset is 0
// at the newest state and goes negative with each undo.
TEST(ZoomViewToolRules, EachCheckedToolGivesItsToolAndClearsTheRestOfItsGroup) {
  struct Case {
    T clicked;
    std::int32_t mode;
    bool color_sample;
    std::int32_t tool;
    std::vector<T> cleared;
  };
  // The shape and wand checks form one group and the range checks another; a check clears the
  // others of its own group and leaves the other group alone.
  const std::vector<T> shapes_but_rectangle = {T::Ellipse, T::Polyline, T::Wand, T::Alternate_Wand};
  const Case cases[] = {
      {T::Rectangle, 2, false, 6, shapes_but_rectangle},
      {T::Ellipse, 2, false, 8, {T::Rectangle, T::Polyline, T::Wand, T::Alternate_Wand}},
      {T::Polyline, 4, false, 4, {T::Rectangle, T::Ellipse, T::Wand, T::Alternate_Wand}},
      {T::Wand, 6, false, 10, {T::Rectangle, T::Ellipse, T::Polyline, T::Alternate_Wand}},
      // Sampling the paint colour, the wand is the point tool.
      {T::Wand, 6, true, 2, {T::Rectangle, T::Ellipse, T::Polyline, T::Alternate_Wand}},
      {T::Alternate_Wand, 6, false, 10, {T::Rectangle, T::Ellipse, T::Polyline, T::Wand}},
      {T::Alternate_Wand, 6, true, 2, {T::Rectangle, T::Ellipse, T::Polyline, T::Wand}},
      {T::Shadow_Set, 3, false, 2,
       {T::Highlight_Set, T::Sample_Range, T::Rectangle_Range, T::Ellipse_Range, T::Polyline_Range}},
      {T::Highlight_Set, 3, false, 2,
       {T::Shadow_Set, T::Sample_Range, T::Rectangle_Range, T::Ellipse_Range, T::Polyline_Range}},
      {T::Sample_Range, 3, false, 2,
       {T::Shadow_Set, T::Highlight_Set, T::Rectangle_Range, T::Ellipse_Range, T::Polyline_Range}},
      {T::Rectangle_Range, 3, false, 6,
       {T::Shadow_Set, T::Highlight_Set, T::Sample_Range, T::Ellipse_Range, T::Polyline_Range}},
      {T::Ellipse_Range, 3, false, 8,
       {T::Shadow_Set, T::Highlight_Set, T::Sample_Range, T::Rectangle_Range, T::Polyline_Range}},
      {T::Polyline_Range, 3, false, 4,
       {T::Shadow_Set, T::Highlight_Set, T::Sample_Range, T::Rectangle_Range, T::Ellipse_Range}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clicked));
    const Tool_Choice choice = Select_Tool_Rule(c.clicked, true, c.mode, c.color_sample);
    EXPECT_EQ(choice.Tool, c.tool);
    // The vectors are compared element by element, so the order in which the checks are cleared
    // counts as well.
    EXPECT_EQ(choice.Cleared, c.cleared);
  }
}

TEST(ZoomViewToolRules, AnUncheckedToolClearsNothingAndAnUncheckedWandKeepsTheWandOutsideAnalysis) {
  struct Case {
    T clicked;
    std::int32_t mode;
    std::int32_t tool;
  };
  // A wand that is unchecked still gives tool 10 in modes 4 and 6, and falls back to the point
  // tool, 2, only in mode 2. The other checks give 2 in each mode tried here.
  const Case cases[] = {
      {T::Wand, 6, 10},           {T::Alternate_Wand, 6, 10}, {T::Wand, 2, 2},
      {T::Alternate_Wand, 2, 2},  {T::Wand, 4, 10},           {T::Rectangle, 2, 2},
      {T::Polyline, 6, 2},        {T::Rectangle_Range, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clicked));
    const Tool_Choice choice = Select_Tool_Rule(c.clicked, false, c.mode, false);
    EXPECT_EQ(choice.Tool, c.tool);
    EXPECT_TRUE(choice.Cleared.empty());
  }
}

TEST(ZoomViewToolRules, OperationCodesFollowTheOptionTheButtonAndAlt) {
  // The wand rule takes the mouse button and the shape rule the state of the shift keys, so the
  // value 2 or 4 means something else in each. The right button or Alt swaps adding and
  // subtracting, but has no effect when neither option is set. Subtracting is code 4 for the wand
  // and 3 for a shape.
  constexpr std::int16_t Left = 1, Right = 2, Alt = 4;
  EXPECT_EQ(Wand_Operation(Mask_Option::Add, Left), 2);
  EXPECT_EQ(Wand_Operation(Mask_Option::Add, Right), 4);
  EXPECT_EQ(Wand_Operation(Mask_Option::Subtract, Left), 4);
  EXPECT_EQ(Wand_Operation(Mask_Option::Subtract, Right), 2);
  EXPECT_EQ(Wand_Operation(Mask_Option::Neither, Left), 1);
  EXPECT_EQ(Wand_Operation(Mask_Option::Neither, Right), 1);
  EXPECT_EQ(Shape_Operation(Mask_Option::Add, 0), 2);
  EXPECT_EQ(Shape_Operation(Mask_Option::Add, Alt), 3);
  EXPECT_EQ(Shape_Operation(Mask_Option::Subtract, 0), 3);
  EXPECT_EQ(Shape_Operation(Mask_Option::Subtract, Alt | 1), 2);
  EXPECT_EQ(Shape_Operation(Mask_Option::Neither, Alt), 1);
  EXPECT_EQ(Shape_Operation(Mask_Option::Add, 1), 2) << "Shift alone is no Alt";
}

TEST(ZoomViewToolRules, TypedTolerancesIslandsAndWeightsReadWithoutRaising) {
  using A = std::array<std::int32_t, 3>;
  // The flag raises the limit of the first value from 255 to 360; the other two stop at 255 either
  // way.
  EXPECT_EQ(Wand_Tolerances("400", "300", "12", true), (A{360, 255, 12}));
  EXPECT_EQ(Wand_Tolerances("400", "300", "12", false), (A{255, 255, 12}));
  EXPECT_EQ(Wand_Tolerances("-5", "", " 7", true), (A{0, 0, 0}));
  // A number too large for 32 bits counts as unreadable and gives 0, unlike 400, which is read and
  // then cut to the limit. Fractions and leading spaces are not accepted either.
  EXPECT_EQ(Wand_Tolerances("99999999999", "1.5", "abc", true), (A{0, 0, 0}));
  EXPECT_EQ(Island_Size("abc"), 1024);
  EXPECT_EQ(Island_Size(""), 1024);
  EXPECT_EQ(Island_Size("99999999999"), 1024);
  EXPECT_EQ(Island_Size("50"), 50);
  // A typed 0 is a valid size and must not be taken for unreadable text, which gives 1024.
  EXPECT_EQ(Island_Size("0"), 0);

  struct Weight {
    std::string text;
    std::int32_t weight;
  };
  // Values up to 1 are read as fractions and larger ones as percentages, so "1" is full weight,
  // while "1.5" is 1.5 percent: 0.015 * 255 = 3.8, rounded to 4. Both "0.5" and "50" give 127.5,
  // rounded to 128. Too much is cut to 255, but 400 nines overflow the number and give 0.
  const Weight weights[] = {
      {"100%", 255}, {"100", 255}, {"1", 255},   {"0.5", 128},         {"1.5", 4},
      {"50%", 128},  {"50", 128},  {"0", 0},     {"250%", 255},        {"abc", 0},
      {".", 0},      {"%", 0},     {"", 0},      {"-5", 0},            {std::string(400, '9'), 0},
  };
  for (const Weight& w : weights) {
    EXPECT_EQ(Paint_Weight(w.text), w.weight) << "\"" << w.text.substr(0, 12) << "\"";
  }
}

TEST(ZoomViewToolRules, TheMaskKeepsAtMostEightStatesAndDropsUndoneOnesAtAChange) {
  Mask_History history;
  // A new history already holds one state, the mask before any change, so seven changes fill the
  // eight places.
  for (int i = 0; i < 7; ++i) history.Advance();
  EXPECT_EQ(history.State_Count, 8);
  history.Advance();
  EXPECT_EQ(history.State_Count, 8) << "a ninth change keeps eight";
  EXPECT_TRUE(history.Can_Undo());
  EXPECT_FALSE(history.Can_Redo());

  // Seven undos reach the oldest state; an eighth is not offered.
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(history.Can_Undo()) << i;
    // Undo moves the offset down and leaves the count alone. At -7 with eight states the oldest is
    // reached.
    --history.Undo_Offset;
  }
  EXPECT_FALSE(history.Can_Undo());
  EXPECT_TRUE(history.Can_Redo());

  Mask_History fresh;
  fresh.Advance();
  fresh.Advance();
  fresh.Advance();
  EXPECT_EQ(fresh.State_Count, 4);
  // Two of the four states are now undone. The change drops them, leaving 2, and adds its own,
  // which makes 3; the offset returns to 0, so nothing is left to redo.
  fresh.Undo_Offset = -2;
  fresh.Advance();
  EXPECT_EQ(fresh.State_Count, 3) << "two undone states dropped before one is added";
  EXPECT_EQ(fresh.Undo_Offset, 0);
  EXPECT_FALSE(fresh.Can_Redo());

  // The window's Undo and Redo follow the same counts in masked paint.
  const Undo_Redo_Enabled at_start = Undo_Redo_For(6, 0, 1, false);
  EXPECT_FALSE(at_start.Undo);
  EXPECT_FALSE(at_start.Redo);
  // With three states and one undone, there is one older state to go back to and one newer to
  // return to.
  const Undo_Redo_Enabled undone = Undo_Redo_For(6, -1, 3, false);
  EXPECT_TRUE(undone.Undo);
  EXPECT_TRUE(undone.Redo);
}

TEST(ZoomViewReadouts, PositionAndColourTextsInTheirForms) {
  // Numbers are padded to five places after a space. One with six digits makes the text longer and
  // is not cut.
  EXPECT_EQ(Position_Text(12, 345), "X:    12, Y:   345");
  EXPECT_EQ(Position_Text(0, 123456), "X:     0, Y: 123456");

  const Colour_Sample original{120, 30, 4, 359, 0, 255};
  const Colour_Sample changed{131, 30, 4, 10, 0, 255};
  const Colour_Texts same = Point_Colour_Texts(original, original);
  EXPECT_EQ(same.RGB, "R: 120\r\nG: 30\r\nB: 4");
  EXPECT_EQ(same.HSV, "H: 359\r\nS: 0\r\nV: 255");
  // One differing value is enough to show every line as a pair, even where both numbers are equal,
  // as in "G: 30 / 30".
  const Colour_Texts both = Point_Colour_Texts(original, changed);
  EXPECT_EQ(both.RGB, "R: 120 / 131\r\nG: 30 / 30\r\nB: 4 / 4");
  EXPECT_EQ(both.HSV, "H: 359 / 10\r\nS: 0 / 0\r\nV: 255 / 255");

  // The hue range runs from 350 through 0 to 20, so its first number may be larger than its
  // second; the text keeps the order given and does not sort them.
  const Colour_Texts area = Area_Range_Texts({10, 0, 5, 350, 1, 2}, {200, 255, 6, 20, 3, 4});
  EXPECT_EQ(area.RGB, "R: 10 - 200\r\nG: 0 - 255\r\nB: 5 - 6");
  EXPECT_EQ(area.HSV, "H: 350 - 20\r\nS: 1 - 3\r\nV: 2 - 4");
}

TEST(ZoomViewReadouts, AnAreaStaysOnShowOnlyUnderAShapeToolInAnalysisOrPaintSampling) {
  struct Case {
    bool shown;
    std::int32_t tool, mode;
    bool sample;
    bool kept;
  };
  // An area must be on show already and the tool must be 4, 6 or 8. Mode 2 then keeps it without
  // sampling, mode 6 only while sampling; in mode 4 sampling does not help.
  const Case cases[] = {
      {true, 6, 2, false, true},  {true, 8, 2, false, true},  {true, 4, 2, false, true},
      {true, 2, 2, false, false}, {false, 6, 2, false, false}, {true, 6, 6, true, true},
      {true, 6, 6, false, false}, {true, 6, 3, false, false}, {true, 6, 4, true, false},
      {true, 10, 6, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keeps_Area_Readout(c.shown, c.tool, c.mode, c.sample), c.kept)
        << c.shown << " tool " << c.tool << " mode " << c.mode << " sample " << c.sample;
  }
}

}  // namespace
}  // namespace korvo
