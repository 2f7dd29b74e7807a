// The repairs' plain rules: the nineteen parameters read from their fields with defaults and
// clamps, and the programs' presets.
#include <gtest/gtest.h>

#include "zoom_view/zoom_view_repair_rules.h"

namespace korvo {
namespace {

TEST(ZoomViewRepairRules, ParametersReadWithTheirDefaultsWrapsAndClamps) {
  Repair_Texts texts;
  texts.Ranges = {"-20", "370", "15", "", "", "64", "255", "", "", "0", "255", ""};
  texts.Hue_Offset = "45";
  Repair_Parameters p = Read_Repair_Values(texts);
  EXPECT_EQ(p.Ranges, (std::array<std::int32_t, 12>{340, 10, 15, 45, 54, 64, 255, 255, 0, 0, 255,
                                                    255}));
  EXPECT_EQ(p.Hue_Offset, 45);
  EXPECT_FLOAT_EQ(p.Brightness_Scale, 0);
  EXPECT_FLOAT_EQ(p.Hue_Ratio, 1);
  EXPECT_FLOAT_EQ(p.Value_Ratio, 1);

  texts.Ranges = {"abc", "-30", "99999999999", "x", "-5", "-40", "300", "400", "7", "20", "30",
                  "35"};
  texts.Hue_Offset = "-30";
  texts.Brightness = "-85";
  texts.Saturation_Ratio = "50";
  texts.Value_Scale = "12.5";
  p = Read_Repair_Values(texts);
  // A negative hue minimum stays negative; its blend limit wraps.
  EXPECT_EQ(p.Ranges, (std::array<std::int32_t, 12>{300, -30, 0, 30, 0, 0, 255, 255, 7, 20, 30,
                                                    35}));
  EXPECT_EQ(p.Hue_Offset, 0) << "a negative offset is no digits alone";
  EXPECT_FLOAT_EQ(p.Brightness_Scale, -0.85f);
  EXPECT_FLOAT_EQ(p.Saturation_Ratio, 0.5f);
  EXPECT_FLOAT_EQ(p.Value_Scale, 0.125f);
}

TEST(ZoomViewRepairRules, RedEyeAndBlemishPresetTheirRangesTheOthersOnlyTheirFrames) {
  const Repair_Presets red_eye = Repair_Presets_Of(0);
  EXPECT_TRUE(red_eye.Has_Presets);
  EXPECT_EQ(red_eye.Ranges, (std::array<std::int32_t, 8>{315, 345, 15, 45, 64, 255, 0, 255}));
  EXPECT_EQ(red_eye.Brightness_Percent, -85);
  EXPECT_EQ(red_eye.Frame, 0);
  EXPECT_FALSE(red_eye.Samples);
  const Repair_Presets blemish = Repair_Presets_Of(1);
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
