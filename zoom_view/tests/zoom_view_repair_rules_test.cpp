// The repairs' plain rules: the programs' presets.
#include <gtest/gtest.h>

#include "zoom_view/zoom_view_repair_rules.h"

namespace korvo {
namespace {

TEST(ZoomViewRepairRules, RedEyeAndBlemishPresetTheirRangesTheOthersOnlyTheirFrames) {
  // The first four ranges fill the hue boxes in order; the last four are the saturation and value
  // limits, boxes 5, 6, 9 and 10 of the window.
  const Repair_Presets red_eye = Repair_Presets_Of(0);
  EXPECT_TRUE(red_eye.Has_Presets);
  EXPECT_EQ(red_eye.Ranges, (std::array<std::int32_t, 8>{315, 345, 15, 45, 64, 255, 0, 255}));
  EXPECT_EQ(red_eye.Brightness_Percent, -85);
  EXPECT_EQ(red_eye.Frame, 0);
  EXPECT_FALSE(red_eye.Samples);
  const Repair_Presets blemish = Repair_Presets_Of(1);
  // Blemish starts its saturation at 48 where red eye starts at 64, and it brightens where red eye
  // darkens.
  EXPECT_EQ(blemish.Ranges[4], 48);
  EXPECT_EQ(blemish.Brightness_Percent, 25);
  EXPECT_EQ(Repair_Presets_Of(2).Frame, 1);
  EXPECT_TRUE(Repair_Presets_Of(2).Samples);
  EXPECT_FALSE(Repair_Presets_Of(2).Has_Presets);
  EXPECT_EQ(Repair_Presets_Of(3).Frame, 2);
  EXPECT_TRUE(Repair_Presets_Of(3).Samples);
}

}  // namespace
}  // namespace korvo
