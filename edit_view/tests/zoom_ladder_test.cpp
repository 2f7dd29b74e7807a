// The ladder of zoom ratios, finding a step and the fit ratio inserted into it, without a
// display.
#include "edit_view/zoom_ladder.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvo {
namespace {

// Checks Zoom_Ladder as plain arithmetic: an index gives a ratio, a ratio is matched to an index,
// and stepping moves from one ratio to the next. A remembered fit ratio is the only state the
// ladder carries between these calls, and it adds one extra stop to the stepping. The tests
// therefore set it, move it far away or forget it before they walk.
TEST(ZoomLadder, RatiosRunThroughTheBaseStepsTheirHundredfoldsAndReciprocals) {
  const Zoom_Ladder ladder;
  // Fourteen steps make a factor of 100: index 1 is 1, 15 is 100 and 29 is 10000. Below 1 the
  // ratios mirror those above, with index k the reciprocal of index 2 - k, so -1 is 1/2 because 3
  // is 2.
  const struct {
    std::int32_t index;
    float ratio;
  } cases[] = {{-13, 0.01f}, {-2, 1.0f / 3.0f}, {-1, 0.5f}, {0, 1.0f / 1.5f}, {1, 1.0f},
               {2, 1.5f},    {9, 16.0f},        {12, 100.0f / 3.0f},          {15, 100.0f},
               {16, 150.0f}, {17, 200.0f},      {29, 10000.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ladder.Ratio(c.index), c.ratio) << c.index;
}

TEST(ZoomLadder, FindingAStepOnAndBetweenStepsInEachMode) {
  const Zoom_Ladder ladder;
  // Nearness is the plain difference of ratios, not their proportion. By proportion 1.25 would lie
  // closer to 1.5 than to 1, and the tie would vanish.
  const struct {
    float ratio;
    std::int32_t nearest, larger, smaller;
  } cases[] = {
      {1.0f, 1, 1, 1},              // on a step every mode gives it
      {4.0f, 5, 5, 5},
      {0.5f, -1, -1, -1},
      {1.25f, 1, 2, 1},             // halfway between 1 and 1.5: the tie goes toward 1
      {1.4f, 2, 2, 1},
      {0.7f, 0, 1, 0},              // between 1/1.5 and 1
      {0.4f, -2, -1, -2},           // between 1/3 and 0.5, nearer 1/3
      {0.45f, -1, -1, -2},
      {5.0f, 5, 6, 5},              // between 4 and 6: the tie goes toward 1
      {120.0f, 15, 16, 15},         // past the base steps
      {0.005f, -15, -15, -15},      // 1/200, far below the base steps
      {0.004f, -16, -15, -16},      // between 1/300 and 1/200
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ladder.Find_Zoom_Step(c.ratio, Zoom_Ladder::Nearest), c.nearest) << c.ratio;
    EXPECT_EQ(ladder.Find_Zoom_Step(c.ratio, Zoom_Ladder::Next_Larger), c.larger) << c.ratio;
    EXPECT_EQ(ladder.Find_Zoom_Step(c.ratio, Zoom_Ladder::Next_Smaller), c.smaller) << c.ratio;
  }
}

// Zero and negative ratios lie below every step, so a search downwards has no natural end. Only a
// bounded result is required; even 1e38 needs just index 267, well inside the limit.
TEST(ZoomLadder, RatiosBeyondSinglePrecisionStopTheWalk) {
  const Zoom_Ladder ladder;
  for (float r : {0.0f, -1.0f, 1e38f, 1e-38f}) {
    const std::int32_t k = ladder.Find_Zoom_Step(r, Zoom_Ladder::Nearest);
    EXPECT_GT(k, -1000) << r;
    EXPECT_LT(k, 1000) << r;
  }
}

// Direction 1 steps to larger ratios and 2 to smaller ones. The starting ratio is not part of the
// result.
std::vector<float> Walk(const Zoom_Ladder& ladder, float from, std::int32_t direction, int steps) {
  std::vector<float> ratios;
  float r = from;
  // Each result is the start of the next step, so a ratio that was not recognised as its own step
  // would derail the rest of the walk.
  for (int i = 0; i < steps; ++i) ratios.push_back(r = ladder.Step_From(r, direction));
  return ratios;
}

TEST(ZoomLadder, SteppingWithoutAFitRatioFollowsTheLadder) {
  Zoom_Ladder ladder;
  ladder.Remember_Fit_Ratio(1000.0f);  // far outside the range walked
  const std::vector<float> in = Walk(ladder, 1.0f, 1, 8);
  const std::vector<float> expected_in = {1.5f, 2, 3, 4, 6, 8, 12, 16};
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_FLOAT_EQ(in[i], expected_in[i]) << i;
  const std::vector<float> out = Walk(ladder, 1.0f, 2, 5);
  const std::vector<float> expected_out = {1 / 1.5f, 0.5f, 1 / 3.0f, 0.25f, 1 / 6.0f};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected_out[i]) << i;
}

// 0.4 lies between 1/3 and 0.5, so it must be met from both sides and also be left correctly in
// both directions.
TEST(ZoomLadder, ARememberedFitRatioSitsBetweenItsNeighboursBothWays) {
  Zoom_Ladder ladder;
  ladder.Remember_Fit_Ratio(0.4f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.5f, 2), 0.4f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.4f, 2), 1 / 3.0f);
  EXPECT_FLOAT_EQ(ladder.Step_From(1 / 3.0f, 1), 0.4f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.4f, 1), 0.5f);
  // Farther away the ladder is unchanged.
  EXPECT_FLOAT_EQ(ladder.Step_From(1.0f, 2), 1 / 1.5f);
  // The next stop above 0.25 is 1/3, still short of 0.4, so the inserted ratio must not be taken
  // early.
  EXPECT_FLOAT_EQ(ladder.Step_From(0.25f, 1), 1 / 3.0f);
}

// The step nearest to 0.7 is 1/1.5. Moving down from that nearest step would give 0.5 and skip a
// stop, so the step must be taken from the ratio itself.
TEST(ZoomLadder, FromARatioOffTheLadderOneStepReachesTheNextStep) {
  Zoom_Ladder ladder;
  ladder.Forget_Fit_Ratio();
  EXPECT_FLOAT_EQ(ladder.Step_From(0.7f, 1), 1.0f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.7f, 2), 1 / 1.5f);
  // Direction 0 returns the ratio as it is, without pulling it onto the ladder.
  EXPECT_FLOAT_EQ(ladder.Step_From(0.7f, 0), 0.7f);
}

// A second stop at 0.25 would make a step down from 0.25 arrive at 0.25 again, leaving the zoom
// stuck.
TEST(ZoomLadder, AFitRatioOnTheLadderIsNotInsertedTwice) {
  Zoom_Ladder ladder;
  ladder.Remember_Fit_Ratio(0.25f);
  EXPECT_FALSE(ladder.Fit_Inserted());
  EXPECT_FLOAT_EQ(ladder.Step_From(1 / 3.0f, 2), 0.25f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.25f, 2), 1 / 6.0f);
  EXPECT_FLOAT_EQ(ladder.Step_From(0.25f, 1), 1 / 3.0f);
  // Forgetting keeps nothing inserted.
  ladder.Remember_Fit_Ratio(0.4f);
  EXPECT_TRUE(ladder.Fit_Inserted());
  ladder.Forget_Fit_Ratio();
  // With 0.4 forgotten, the step below 0.5 is the ladder's own 1/3 again.
  EXPECT_FLOAT_EQ(ladder.Step_From(0.5f, 2), 1 / 3.0f);
}

}  // namespace
}  // namespace korvo
