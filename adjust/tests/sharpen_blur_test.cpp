// Sharpen and blur in a small host window on pictures made pixel by pixel: the slider positions
// and legends of their settings, the defaults, the coupled lighten and darken sliders, the
// component panels, the command that records, previews and counts, and stored items no slider
// can show.
#include "adjust/sharpen_blur.h"

#include <gtest/gtest.h>

#include "adjust/testing/function_test_window.h"
#include "foundation/geometry.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::RGB;

TEST(SharpenBlurSliders, PositionsAndLegendsOfTheSettings) {
  EXPECT_EQ(Format_Scaled_Legend(1, 0.5f), "0.5");
  EXPECT_EQ(Format_Scaled_Legend(50, 0.5f), "25.0");
  // Thresholds are spread unevenly over positions 0 to 99: the first 29 positions reach only 5,
  // while the last one reaches 255. Small thresholds get the finer control.
  const struct {
    std::int32_t position, threshold;
  } thresholds[] = {{12, 2}, {29, 5}, {99, 255}, {0, 0}};
  for (const auto& t : thresholds) EXPECT_EQ(Threshold_Of_Position(t.position), t.threshold);
  // Not every threshold has a position of its own. 100 goes to 82, which reads 98, and 1 goes to
  // 0, which reads 0, so a position must not be written back over a stored threshold.
  EXPECT_EQ(Threshold_Position(100), 82);
  EXPECT_EQ(Format_Level_Legend(0, 99, 82, 0, 255), "98");
  EXPECT_EQ(Threshold_Position(1), 0);
  EXPECT_EQ(Threshold_Position(2), 12);
  EXPECT_EQ(Threshold_Position(-7), 0);
  // The weight slider is a percentage of 255: 153 / 255 is 0.6, so position 60.
  EXPECT_EQ(Weight_Position(153), 60);
  // Radius steps are 0.5 wide, so 1.5 is position 3. The huge radius below must be limited before
  // it becomes an integer, since it fits no 32-bit value.
  EXPECT_EQ(Radius_Position(1.5f), 3);
  EXPECT_EQ(Radius_Position(1e30f), 50);
  EXPECT_EQ(Amount_Position(-5), 0);
  EXPECT_EQ(Amount_Position(0.25f), 25);
}

platform::HBITMAP Edges() {
  return testing::Make_Bitmap(16, 16, 3, [](std::int32_t x, std::int32_t y) {
    // Squares of 4 by 4 pixels alternate between dark and light, which puts edges at every fourth
    // row and column.
    return (x / 4 + y / 4) % 2 ? RGB{200, 180, 160} : RGB{40, 60, 80};
  });
}

class SharpenBlur : public platform::test::FormsTest {
 protected:
  ~SharpenBlur() override { window.Unload(); }
  // The function and the tests work on the same frame, so a test can move its controls and read
  // its Settings directly. The members are declared in the order they depend on each other.
  std::shared_ptr<Sharpen_Blur_Frame> frame = std::make_shared<Sharpen_Blur_Frame>();
  Sharpen_Blur_Function sharpen{7, frame};
  testing::Function_Test_Window window{sharpen};
  Sharpen_Blur_Frame& f = *frame;
};

TEST_F(SharpenBlur, SharpenStartsFromItsDefaultsWithBlackAloneChosen) {
  window.Open(Edges());
  // The positions stand for amounts of 0.75, a radius of 1.5 and thresholds of 2.
  EXPECT_EQ(f.Lighten_Amount_zanSlider->Value(), 75);
  EXPECT_EQ(f.Darken_Amount_zanSlider->Value(), 75);
  EXPECT_EQ(f.Sharpen_Blur_Radius_zanSlider->Value(), 3);
  EXPECT_EQ(f.Lighten_Threshold_zanSlider->Value(), 12);
  EXPECT_EQ(f.Darken_Threshold_zanSlider->Value(), 12);
  EXPECT_EQ(f.Selected_Affect_Components(), 128);
  EXPECT_EQ(window.history.front(), sharpen.Build_Item());
  EXPECT_FALSE(f.Blur_Weight_zanSlider->Visible());
}

TEST_F(SharpenBlur, TheDarkenSliderFollowsTheLightenSliderUntilMovedAlone) {
  window.Open(Edges());
  // The two sliders start level at 75, so the offset between them is 0 and the darken slider goes
  // along to 120.
  f.Lighten_Amount_zanSlider->set_Value(120);
  EXPECT_EQ(f.Darken_Amount_zanSlider->Value(), 120);
  EXPECT_FLOAT_EQ(f.Settings.Sharpen_Darken_Amount, 1.2f);
  f.Darken_Amount_zanSlider->set_Value(90);
  // The offset is lighten minus darken, 120 - 90. While it is not 0, the lighten slider moves
  // alone, as the next step to 150 shows.
  EXPECT_EQ(f.Amount_Offset, 30);
  f.Lighten_Amount_zanSlider->set_Value(150);
  EXPECT_EQ(f.Darken_Amount_zanSlider->Value(), 90);
  EXPECT_FLOAT_EQ(f.Settings.Sharpen_Lighten_Amount, 1.5f);
  // Back at the same position the two move together again.
  f.Darken_Amount_zanSlider->set_Value(150);
  f.Lighten_Amount_zanSlider->set_Value(200);
  EXPECT_EQ(f.Darken_Amount_zanSlider->Value(), 200);

  // The threshold sliders are coupled in the same way, and position 29 stands for a threshold of 5
  // on both sides.
  f.Lighten_Threshold_zanSlider->set_Value(29);
  EXPECT_EQ(f.Darken_Threshold_zanSlider->Value(), 29);
  EXPECT_EQ(f.Settings.Sharpen_Darken_Threshold, 5);
  EXPECT_EQ(f.Settings.Sharpen_Lighten_Threshold, 5);
}

TEST_F(SharpenBlur, ComponentButtonsChooseAcrossThePanels) {
  window.Open(Edges());
  // Setting a button state only changes the panel; Component_Pressed, given the panel's index, is
  // the step that takes the choice into the settings. A choice in one panel replaces that of the
  // others, so 1 and then 128 leaves 128, not 129.
  f.Affect_Component_zanButtonPanel[0]->set_ButtonState(1, 2);
  f.Component_Pressed(0);
  f.Affect_Component_zanButtonPanel[3]->set_ButtonState(128, 2);
  f.Component_Pressed(3);
  EXPECT_EQ(f.Settings.Sharpen_Components, 128);
  f.Affect_Component_zanButtonPanel[1]->set_ButtonState(8, 2);
  f.Component_Pressed(1);
  EXPECT_EQ(f.Settings.Sharpen_Components, 8);
  // Releasing the last chosen button leaves no component at all; the settings do not fall back to
  // an earlier choice.
  f.Affect_Component_zanButtonPanel[1]->set_ButtonState(-2, 0);
  f.Component_Pressed(1);
  EXPECT_EQ(f.Settings.Sharpen_Components, 0);

  // Nothing to sharpen: the command records and counts, the picture stays.
  const std::vector<std::int32_t> before = testing::Bitmap_Pixels(window.Pictures().Shown());
  const std::size_t states = window.history.size();
  const std::int32_t previews = window.Pictures().Preview_Count();
  platform::test::click(*f.Unsharp_Blur_Command);
  EXPECT_EQ(window.history.size(), states + 1);
  EXPECT_EQ(window.Pictures().Preview_Count(), previews + 1);
  EXPECT_EQ(testing::Bitmap_Pixels(window.Pictures().Shown()), before);
}

TEST_F(SharpenBlur, TheCommandSharpensTheEdges) {
  window.Open(Edges());
  // The mask 7 presses three buttons of one panel together, and the item names them RGB.
  f.Affect_Component_zanButtonPanel[0]->set_ButtonState(7, 2);
  f.Component_Pressed(0);
  platform::test::click(*f.Unsharp_Blur_Command);
  ASSERT_NE(window.Pictures().Adjusted(), nullptr);
  // Beside an edge the dark side gets darker.
  EXPECT_LT(testing::Pixel(window.Pictures().Adjusted(), 3, 1).red, 40);
  EXPECT_EQ(window.history.back(), "Unsharp(0.75,0.75,1.5,2,2,RGB)");
}

TEST_F(SharpenBlur, StoredItemsNoSliderCanShowLoadWithoutFailing) {
  // The fields are lighten amount, darken amount, radius, lighten threshold, darken threshold and
  // components. Here the sliders stop at their ends or at the nearest position they have.
  window.Open(Edges(), "Unsharp(-5,0.75,1000000000000000000000000000000,-3,100,K)");
  EXPECT_FALSE(window.setting_controls);
  EXPECT_EQ(f.Sharpen_Blur_Radius_zanSlider->Value(), 50);
  EXPECT_EQ(f.Lighten_Threshold_zanSlider->Value(), 0);
  EXPECT_EQ(f.Darken_Threshold_zanSlider->Value(), 82);
  window.Unload();

  window.Open(Edges(), "Unsharp(0.25,0.75,1.5,1,0,K)");
  // Lighten 0.25 and darken 0.75 must load without the coupling pulling them level. The item also
  // has to come back unchanged, although its lighten threshold of 1 shows at position 0, which by
  // itself means 0.
  EXPECT_EQ(window.history.front(), "Unsharp(0.25,0.75,1.5,1,0,K)");
  EXPECT_EQ(f.Lighten_Amount_zanSlider->Value(), 25);
  EXPECT_EQ(f.Darken_Amount_zanSlider->Value(), 75);
  EXPECT_EQ(f.Lighten_Threshold_zanSlider->Value(), 0);
  EXPECT_EQ(f.Settings.Sharpen_Lighten_Threshold, 1);
}

class Blur : public platform::test::FormsTest {
 protected:
  ~Blur() override { window.Unload(); }
  std::shared_ptr<Sharpen_Blur_Frame> frame = std::make_shared<Sharpen_Blur_Frame>();
  Sharpen_Blur_Function blur{8, frame};
  testing::Function_Test_Window window{blur};
  Sharpen_Blur_Frame& f = *frame;
};

TEST_F(Blur, StartsWithItsGroupShownAndAWeightOfNothingCopies) {
  window.Open(Edges());
  // Position 60 is the default weight of 153, as 60 percent of 255.
  EXPECT_EQ(f.Blur_Weight_zanSlider->Value(), 60);
  EXPECT_EQ(f.Selected_Affect_Components(), 7);
  EXPECT_EQ(f.Affect_Component_zanButtonPanel[0]->ButtonState(7), 2);
  EXPECT_TRUE(f.Blur_Weight_zanSlider->Visible());
  EXPECT_FALSE(f.Lighten_Amount_zanSlider->Visible());

  // Weight 0 still makes an adjusted bitmap when the command runs, one with the same pixels as the
  // original, so callers cannot take a bitmap as proof of a visible change.
  f.Blur_Weight_zanSlider->set_Value(0);
  EXPECT_EQ(f.Settings.Blur_Weight, 0);
  platform::test::click(*f.Unsharp_Blur_Command);
  ASSERT_NE(window.Pictures().Adjusted(), nullptr);
  EXPECT_EQ(testing::Bitmap_Pixels(window.Pictures().Adjusted()),
            testing::Bitmap_Pixels(window.Pictures().Original()));
  EXPECT_EQ(window.history.back(), "Blur(1.5,0,RGB)");
}

}  // namespace
}  // namespace korvo
