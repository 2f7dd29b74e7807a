// Colour correction's plain rules: the shadow and highlight code of a sample click, the level a
// point sample adds, and the texts of the readouts beside the curve graph.
#include <gtest/gtest.h>

#include "zoom_view/zoom_view_curve_rules.h"

namespace korvo {
namespace {

TEST(ZoomViewCurveRules, TheShadowAndHighlightCodeFollowsTheCheckAndTheChannel) {
  struct Case {
    bool shadow, highlight;
    std::int32_t channel, code;
  };
  const Case cases[] = {
      {true, false, 8, 1},  {true, false, 7, 2},  {true, false, 1, 3}, {true, false, 2, 4},
      {true, false, 4, 5},  {false, true, 8, 6},  {false, true, 7, 7}, {false, true, 1, 8},
      {false, true, 2, 9},  {false, true, 4, 10},
      // Shadow is tested first; without a check or a channel nothing is set.
      {true, true, 1, 3},   {false, false, 7, 0}, {true, false, 0, 0}, {false, true, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shadow_Highlight_Code(c.shadow, c.highlight, c.channel), c.code)
        << c.shadow << c.highlight << " channel " << c.channel;
  }
}

TEST(ZoomViewCurveRules, APointSampleAddsTheLevelOfItsChannel) {
  struct Case {
    std::int32_t channel, level;
  };
  // The colour (200, 100, 50): its luminance is 124.
  const Case cases[] = {{1, 200}, {2, 100}, {4, 50}, {7, 124}, {8, 124}, {0, -1}, {3, -1}};
  for (const Case& c : cases) EXPECT_EQ(Sample_Level(c.channel, 200, 100, 50), c.level) << c.channel;
}

TEST(ZoomViewCurveRules, ReadoutTexts) {
  struct Case {
    Curve_Readout readout;
    const char* low;
    const char* high;
  };
  const Case cases[] = {
      {Shadow_Highlight_Readout(12, 3.5f, 240, 0.25f), "B (12, 3.5%)", "W (240, 0.25%)"},
      {Shadow_Highlight_Readout(0, 0.0f, 255, 100.0f), "B (0, 0.0%)", "W (255, 100.0%)"},
      {Shadow_Highlight_Readout(30, 33.3333f, 200, 66.6667f), "B (30, 33.33%)", "W (200, 66.67%)"},
      {Range_Point_Readout(true, 40, 52, true, 180, 171), "Lo (40, 52)", "Hi (180, 171)"},
      {Range_Point_Readout(true, 40, 52, false, 0, 0), "RP (40, 52)", ""},
      {Range_Point_Readout(false, 0, 0, true, 180, 171), "", "RP (180, 171)"},
      {Range_Point_Readout(false, 1, 2, false, 3, 4), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.readout.Low, c.low);
    EXPECT_EQ(c.readout.High, c.high);
  }
}

}  // namespace
}  // namespace korvo
