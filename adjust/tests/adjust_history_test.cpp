// The Adjust window's undo history: depth, high-water mark and the enabled Undo and Redo
// buttons after every step of a sequence, and the states undo and redo give back.
#include "adjust/adjust_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo {
namespace {

// One step: 'L' a load (the history starts over with the state), 'P' a push, 'U' undo,
// 'R' redo, 'C' a commit (as a load: one state, the committed settings).
struct Step {
  char op;
  std::string state;        // pushed or loaded; for U and R the state expected back ("" none)
  std::int32_t depth;
  std::int32_t highwater;
  bool undo_enabled;
  bool redo_enabled;
};

struct Sequence {
  const char* what;
  std::vector<Step> steps;
};

TEST(AdjustHistory, EachStepOfASequenceGivesItsDepthsAndButtons) {
  const std::vector<Sequence> sequences = {
      {"a load leaves both buttons disabled", {{'L', "A", 1, 1, false, false}}},
      {"a change enables Undo, an undo Redo",
       {{'L', "A", 1, 1, false, false},
        {'P', "B", 2, 2, true, false},
        {'U', "A", 1, 2, false, true},
        {'R', "B", 2, 2, true, false}}},
      {"a push after an undo forgets the states above it",
       {{'L', "A", 1, 1, false, false},
        {'P', "B", 2, 2, true, false},
        {'P', "C", 3, 3, true, false},
        {'U', "B", 2, 3, true, true},
        {'P', "D", 3, 3, true, false},
        {'R', "", 3, 3, true, false},
        {'U', "B", 2, 3, true, true},
        {'U', "A", 1, 3, false, true},
        {'R', "B", 2, 3, true, true},
        {'R', "D", 3, 3, true, false}}},
      {"undo at the first state and redo at the last do nothing",
       {{'L', "A", 1, 1, false, false},
        {'U', "", 1, 1, false, false},
        {'R', "", 1, 1, false, false},
        {'P', "B", 2, 2, true, false},
        {'R', "", 2, 2, true, false},
        {'U', "A", 1, 2, false, true},
        {'U', "", 1, 2, false, true}}},
      {"two commits in a row leave one state",
       {{'L', "A", 1, 1, false, false},
        {'P', "B", 2, 2, true, false},
        {'U', "A", 1, 2, false, true},
        {'C', "A", 1, 1, false, false},
        {'C', "A", 1, 1, false, false}}},
  };
  for (const Sequence& sequence : sequences) {
    Adjust_History history;
    history.Clear();
    EXPECT_EQ(history.Depth(), 0) << sequence.what;
    EXPECT_FALSE(history.Undo_Enabled() || history.Redo_Enabled()) << sequence.what;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      const std::string where = std::string(sequence.what) + ", step " + std::to_string(i + 1);
      std::string taken = "untouched";
      switch (step.op) {
        case 'L':
        case 'C':
          history.Restart(step.state);
          break;
        case 'P':
          history.Push(step.state);
          break;
        case 'U':
        case 'R': {
          const bool moved = step.op == 'U' ? history.Undo(taken) : history.Redo(taken);
          EXPECT_EQ(moved, !step.state.empty()) << where;
          EXPECT_EQ(taken, step.state.empty() ? "untouched" : step.state) << where;
          break;
        }
      }
      EXPECT_EQ(history.Depth(), step.depth) << where;
      EXPECT_EQ(history.HighwaterDepth(), step.highwater) << where;
      EXPECT_EQ(history.Undo_Enabled(), step.undo_enabled) << where;
      EXPECT_EQ(history.Redo_Enabled(), step.redo_enabled) << where;
    }
  }
}

TEST(AdjustHistory, StatesComeBackAsTheItemTextsPushed) {
  Adjust_History history;
  history.Restart("Gamma(0,1,255,0,1,255,0,1,255)");
  history.Push("Gamma(0,1.2,255,0,1,255,0,1,255)");
  history.Push("Gamma(10,1.2,255,0,1,255,0,1,255)");
  std::string state;
  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(state, "Gamma(0,1.2,255,0,1,255,0,1,255)");
  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(state, "Gamma(0,1,255,0,1,255,0,1,255)");
  ASSERT_TRUE(history.Redo(state));
  ASSERT_TRUE(history.Redo(state));
  EXPECT_EQ(state, "Gamma(10,1.2,255,0,1,255,0,1,255)");
}

}  // namespace
}  // namespace korvo
