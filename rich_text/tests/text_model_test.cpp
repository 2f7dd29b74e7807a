/*
 * Exercises the functions that work on a paragraph's runs and on the two ends of its selection,
 * the mark and the caret. A place is a run, a character and a side, with runs and characters
 * counted from 1 and the flag true for the place after the character. The first tests cover single
 * places: clamping, cutting text there, moving and ordering. Selections are then built from two
 * such places. The last tests insert, remove and merge runs, where both ends have to follow the
 * text they belong to.
 */
#include "rich_text/text_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Outline_Color has to be -1 for no outline, since 0 is a colour, black.
Text_Style Style_Named(const std::string& face, std::int32_t weight = 400) {
  Text_Style style;
  style.Font_Name = face;
  style.Size = 12.0f;
  style.Weight = weight;
  style.Outline_Color = -1;
  return style;
}

// kA and kB share a face and differ in weight, while kC has another face. A test that compares
// faces alone cannot tell kA from kB.
const Text_Style kA = Style_Named("Arial");
const Text_Style kB = Style_Named("Arial", 700);
const Text_Style kC = Style_Named("Courier New");

// Stores the two ends exactly as given, without normalising them, so a test can pass places
// outside the runs.
Paragraph_State State_With(std::vector<Text_Run> runs, Caret_Position mark = {},
                           Caret_Position caret = {}) {
  Paragraph_State state = Initial_Paragraph_State();
  state.Runs = std::move(runs);
  state.Selection_Mark = mark;
  state.Caret = caret;
  return state;
}

// All runs get the same style, so tests of places and of empty runs do not depend on styles.
std::vector<Text_Run> Runs_Of(const std::vector<std::string>& texts) {
  std::vector<Text_Run> runs;
  for (const std::string& text : texts) runs.push_back({text, kA});
  return runs;
}

TEST(TextModel, NewStateHasNoOutlineAndUnitScale) {
  const Paragraph_State state = Initial_Paragraph_State();
  EXPECT_EQ(state.Run_Count(), 0);
  // The outline colour is the field where zero would be wrong: it would mean a black outline and
  // not none.
  EXPECT_EQ(state.Current_Style.Outline_Color, -1);
  EXPECT_EQ(state.Current_Style.Color, 0);
  EXPECT_EQ(state.Current_Style.Outline_Width, 0.0f);
  EXPECT_EQ(state.Attributes.scalex, 1.0f);
  EXPECT_EQ(state.Caret, (Caret_Position{0, 0, false}));
}

TEST(TextModel, NormalizePositionClampsIntoTheRuns) {
  struct Row {
    const char* name;
    std::vector<std::string> texts;
    Caret_Position place;
    Caret_Position expected;
  };
  // Character 7 of "abcde" becomes the place after character 5, and character 0 becomes the place
  // before character 1. An empty run has one place, after character 0. Without runs just the run
  // number changes, to 0. The last row has seven bytes but four characters, so 9 is clamped to 4.
  const Row rows[] = {
      {"character past the end goes after the last", {"abcde"}, {1, 7, false}, {1, 5, true}},
      {"character zero goes before the first", {"abcde"}, {1, 0, true}, {1, 1, false}},
      {"a place in an empty run is after character zero", {""}, {1, 3, false}, {1, 0, true}},
      {"run past the last is clamped", {"ab", "cd"}, {5, 1, false}, {2, 1, false}},
      {"run below one is clamped", {"ab", "cd"}, {0, 2, true}, {1, 2, true}},
      {"no runs gives run zero and keeps the rest", {}, {3, 4, true}, {0, 4, true}},
      {"characters are counted, not bytes", {"\xC5\xBC\xC3\xB3\xC5\x82w"}, {1, 9, false},
       {1, 4, true}},
  };
  for (const Row& row : rows) {
    const Paragraph_State state = State_With(Runs_Of(row.texts));
    EXPECT_EQ(Normalize_Position(state, row.place), row.expected) << row.name;
  }
}

TEST(TextModel, TextBeforeAndAfterAPlace) {
  struct Row {
    const char* name;
    std::vector<std::string> texts;
    Caret_Position place;
    std::string before;
    std::string after;
  };
  // Both texts come from the same place, so together they make up the run: before character 2 of
  // "abcde" gives "a" and "bcde", after it "ab" and "cde". Character 9 is first clamped to the
  // place after 5, which leaves nothing behind it.
  const Row rows[] = {
      {"before-place cuts left of the character", {"abcde"}, {1, 2, false}, "a", "bcde"},
      {"after-place cuts right of the character", {"abcde"}, {1, 2, true}, "ab", "cde"},
      {"a place out of the run is normalised first", {"abcde"}, {1, 9, false}, "abcde", ""},
      {"no runs give nothing", {}, {1, 1, false}, "", ""},
      {"multi-byte characters stay whole", {"\xC5\xBC\xC3\xB3\xC5\x82w"}, {1, 2, true},
       "\xC5\xBC\xC3\xB3", "\xC5\x82w"},
  };
  for (const Row& row : rows) {
    const Paragraph_State state = State_With(Runs_Of(row.texts));
    EXPECT_EQ(Text_Before_Position(state, row.place), row.before) << row.name;
    EXPECT_EQ(Text_After_Position(state, row.place), row.after) << row.name;
  }
}

TEST(TextModel, MovesToTheEndsOfARun) {
  const Paragraph_State state = State_With(Runs_Of({"abc", ""}));
  Caret_Position place{1, 2, true};
  Move_To_Run_End(state, place);
  EXPECT_EQ(place, (Caret_Position{1, 3, true}));
  // Takes no state, because the start is the place before character 1 whatever the run holds.
  Move_To_Run_Start(place);
  EXPECT_EQ(place, (Caret_Position{1, 1, false}));
  place = {2, 5, false};
  Move_To_Run_End(state, place);
  EXPECT_EQ(place, (Caret_Position{2, 0, true})) << "an empty run ends after character 0";
  place = {7, 5, true};
  Move_To_Run_End(state, place);
  // Run 7 does not exist, so there is no length to go by; the run number is kept and the place
  // goes to the start.
  EXPECT_EQ(place, (Caret_Position{7, 1, false})) << "a run that is not valid";
}

TEST(TextModel, AdjacentCharacterCrossesRunBoundaries) {
  struct Row {
    const char* name;
    Caret_Position place;
    bool forward;
    Character_Place expected;
  };
  // Runs "abc", "" and "de".
  const Row rows[] = {
      {"backward inside a run", {1, 2, true}, false, {1, 2}},
      {"backward before the first character of the text", {1, 1, false}, false, {0, 0}},
      {"backward into an empty previous run", {3, 1, false}, false, {2, 0}},
      {"backward out of an empty run", {2, 1, false}, false, {1, 3}},
      {"forward inside a run", {1, 3, false}, true, {1, 3}},
      {"forward past the end goes to the next run", {1, 3, true}, true, {2, 1}},
      {"forward in a run that is not valid", {5, 2, false}, true, {5, 2}},
  };
  // A result of {0, 0} means there is no character before the place. Going back into the empty run
  // 2 gives character 0, and going forward from the end of run 1 gives character 1 of run 2
  // although that run is empty. A caller must therefore expect a result that names no real
  // character.
  const Paragraph_State state = State_With(Runs_Of({"abc", "", "de"}));
  for (const Row& row : rows) {
    EXPECT_EQ(Adjacent_Character(state, row.place, row.forward), row.expected) << row.name;
  }
}

TEST(TextModel, OrderPositionsComparesRunCharacterThenSide) {
  struct Row {
    const char* name;
    Caret_Position a;
    Caret_Position b;
    bool swapped;
  };
  // After character 4 and before character 5 are the same spot, yet the two forms are not made
  // equal; they just stay in the order given. With the same run and character, the before-side
  // comes first.
  const Row rows[] = {
      {"later run comes after", {3, 1, false}, {2, 9, true}, true},
      {"after-place comes after the before-place", {2, 4, true}, {2, 4, false}, true},
      {"equivalent places keep their order", {2, 4, true}, {2, 5, false}, false},
      {"equal places keep their order", {1, 1, false}, {1, 1, false}, false},
  };
  for (const Row& row : rows) {
    Caret_Position first, last;
    Order_Positions(row.a, row.b, first, last);
    EXPECT_EQ(first, row.swapped ? row.b : row.a) << row.name;
    EXPECT_EQ(last, row.swapped ? row.a : row.b) << row.name;
  }
}

TEST(TextModel, SelectionInsideOneRun) {
  // Characters 2, 3 and 4 of five, whichever end was set first.
  for (const bool reversed : {false, true}) {
    // Before character 2 and after character 4 enclose the characters 2, 3 and 4. Swapping mark
    // and caret must give the same text, as when a user selects backwards.
    const Caret_Position start{1, 2, false}, end{1, 4, true};
    const Paragraph_State state =
        State_With(Runs_Of({"abcde"}), reversed ? end : start, reversed ? start : end);
    EXPECT_EQ(Get_Selected_Text(state), "bcd");
    std::vector<Text_Run> pieces;
    ASSERT_EQ(Get_Selected_Runs(state, pieces), 1);
    EXPECT_EQ(pieces[0].Text, "bcd");
  }
}

TEST(TextModel, SelectionAcrossRunsGivesOnePiecePerRun) {
  struct Row {
    const char* name;
    Caret_Position mark;
    Caret_Position caret;
    std::vector<std::string> texts;
    std::vector<std::string> faces;
  };
  // In the first row run 1 gives its text from character 2, run 2 all of it and run 3 its first
  // two characters. In the second row the mark is after the last character of run 1, so that run
  // gives an empty piece, which is left out.
  const Row rows[] = {
      {"middle of run 1 to middle of run 3", {1, 2, false}, {3, 2, true},
       {"bc", "def", "gh"}, {"Arial", "Arial", "Courier New"}},
      {"an empty piece is left out", {1, 3, true}, {3, 2, true}, {"def", "gh"},
       {"Arial", "Courier New"}},
  };
  for (const Row& row : rows) {
    const Paragraph_State state =
        State_With({{"abc", kA}, {"def", kB}, {"ghi", kC}}, row.mark, row.caret);
    std::vector<Text_Run> pieces;
    ASSERT_EQ(Get_Selected_Runs(state, pieces), static_cast<int>(row.texts.size())) << row.name;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].Text, row.texts[i]) << row.name;
      EXPECT_EQ(pieces[i].Style.Font_Name, row.faces[i]) << row.name;
    }
  }
  const Paragraph_State state =
      State_With({{"abc", kA}, {"def", kB}, {"ghi", kC}}, {1, 2, false}, {3, 2, true});
  EXPECT_EQ(Get_Selected_Text(state), "bcdefgh");
  EXPECT_EQ(Selected_Text_Of_Run(state, 2), "def");
  // There is no run 4, and the answer is an empty text.
  EXPECT_EQ(Selected_Text_Of_Run(state, 4), "");
}

TEST(TextModel, EmptySelectionLeavesThePiecesAlone) {
  struct Row {
    const char* name;
    Caret_Position mark;
    Caret_Position caret;
  };
  // In the second row both ends clamp to the place after character 3. In the third the ends differ
  // as values, in run 1 and run 2, but no character lies between them, so each run's piece is
  // empty.
  const Row rows[] = {
      {"equal ends", {1, 2, false}, {1, 2, false}},
      {"ends equal once normalised", {1, 9, false}, {1, 7, true}},
      {"one place in two forms", {1, 3, true}, {2, 1, false}},
  };
  for (const Row& row : rows) {
    const Paragraph_State state = State_With({{"abc", kA}, {"def", kB}}, row.mark, row.caret);
    // The piece put in beforehand shows that an empty selection does not clear the output.
    std::vector<Text_Run> pieces{{"kept", kC}};
    EXPECT_EQ(Get_Selected_Runs(state, pieces), 0) << row.name;
    ASSERT_EQ(pieces.size(), 1u) << row.name;
    EXPECT_EQ(pieces[0].Text, "kept") << row.name;
    EXPECT_EQ(Get_Selected_Text(state), "") << row.name;
  }
}

TEST(TextModel, InsertRunKeepsTheStyleAndMovesLaterEnds) {
  Paragraph_State state =
      State_With({{"abc", kA}, {"def", kB}, {"ghi", kC}}, {1, 2, false}, {3, 1, true});
  // The new run takes index 2, so the caret in run 3 moves to run 4, and the mark in run 1 stays
  // where it is.
  EXPECT_EQ(Insert_Run(state, 2), 2);
  ASSERT_EQ(state.Run_Count(), 4);
  EXPECT_EQ(state.run(2).Text, "");
  EXPECT_EQ(state.run(2).Style.Weight, 700) << "the new run has the style of the old run 2";
  EXPECT_EQ(state.run(3).Text, "def");
  EXPECT_EQ(state.run(4).Text, "ghi");
  EXPECT_EQ(state.Caret, (Caret_Position{4, 1, true}));
  EXPECT_EQ(state.Selection_Mark, (Caret_Position{1, 2, false}));

  // With four runs, index 9 becomes 5. The caret in run 4 lies before the new run and does not
  // move.
  EXPECT_EQ(Insert_Run(state, 9), 5) << "an index past the end appends";
  EXPECT_EQ(state.run(5).Style.Font_Name, "") << "a new last run starts as an empty record";
  // An index below 1 becomes 1. All the old runs move up by one, which takes the caret from run 4
  // to run 5.
  EXPECT_EQ(Insert_Run(state, -3), 1);
  EXPECT_EQ(state.run(2).Text, "abc");
  EXPECT_EQ(state.Caret, (Caret_Position{5, 1, true}));
}

TEST(TextModel, RemovingEmptyRunsMovesTheEnds) {
  // Two empty runs lie before "b", so the mark's run 4 becomes run 2. The caret is in run 3, which
  // is removed itself, so it cannot keep its side and goes to the start of the run that takes its
  // index.
  Paragraph_State state = State_With(Runs_Of({"a", "", "", "b"}), {4, 1, true}, {3, 1, true});
  Remove_Empty_Characters(state);
  ASSERT_EQ(state.Run_Count(), 2);
  EXPECT_EQ(state.run(2).Text, "b");
  EXPECT_EQ(state.Selection_Mark, (Caret_Position{2, 1, true})) << "moves with its run";
  EXPECT_EQ(state.Caret, (Caret_Position{2, 1, false}))
      << "before character 1 of the run that moves into the index";

  Paragraph_State empty = State_With(Runs_Of({"", "", ""}), {2, 0, true}, {3, 0, true});
  Remove_Empty_Characters(empty);
  EXPECT_EQ(empty.Run_Count(), 0);
  // With no runs left the caret still reads as run 1, character 1, so it names a run that does not
  // exist until it is normalised.
  EXPECT_EQ(empty.Caret, (Caret_Position{1, 1, false}));
}

TEST(TextModel, MergingRunsOfEqualStyleMovesTheCaret) {
  Paragraph_State state =
      State_With({{"a", kA}, {"b", kB}, {"c", kB}, {"d", kB}}, {4, 1, false}, {3, 1, true});
  Merge_Adjacent_Runs(state);
  ASSERT_EQ(state.Run_Count(), 2);
  EXPECT_EQ(state.run(1).Text, "a");
  EXPECT_EQ(state.run(2).Text, "bcd");
  EXPECT_EQ(state.run(2).Style.Weight, 700);
  // "b", "c" and "d" become one run with index 2. The caret after "c" was {3, 1, true}; one
  // character now comes before "c" in the run, so it becomes character 2. The mark before "d"
  // becomes character 3 in the same way, and both keep their side.
  EXPECT_EQ(state.Caret, (Caret_Position{2, 2, true}));
  EXPECT_EQ(state.Selection_Mark, (Caret_Position{2, 3, false}));

  Paragraph_State apart = State_With({{"a", kA}, {"b", kB}, {"c", kA}});
  Merge_Adjacent_Runs(apart);
  EXPECT_EQ(apart.Run_Count(), 3) << "equal styles that are not neighbours stay apart";
}

TEST(TextModel, RunsEqualComparesStylesAndTexts) {
  Text_Style renumbered = kA;
  // Changes nothing but the number, which depends on the font table a run was last written to or
  // read from and says nothing about its look.
  renumbered.Font_Number = 7;
  struct Row {
    const char* name;
    std::vector<Text_Run> a;
    std::vector<Text_Run> b;
    bool equal;
  };
  const Row rows[] = {
      {"same runs", {{"ab", kA}, {"c", kB}}, {{"ab", kA}, {"c", kB}}, true},
      {"font numbers do not count", {{"ab", kA}}, {{"ab", renumbered}}, true},
      {"no runs on either side", {}, {}, true},
      {"another count", {{"ab", kA}}, {{"ab", kA}, {"c", kB}}, false},
      {"case of the text counts", {{"ab", kA}}, {{"aB", kA}}, false},
      {"another style", {{"ab", kA}}, {{"ab", kB}}, false},
  };
  for (const Row& row : rows) EXPECT_EQ(Runs_Equal(row.a, row.b), row.equal) << row.name;
}

}  // namespace
}  // namespace korvo
