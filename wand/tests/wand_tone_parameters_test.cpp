// The sharpen and blur frame and the burn, dodge, contrast and saturation frame on the
// recording view: the parameter sets sent, the legends, the coupled darken sliders, the
// component panels releasing each other, the tonal range, and the contrast and saturation
// tables.
#include "wand/wand_tone_parameters.h"

#include <algorithm>

#include "wand/tests/wand_fixture.h"

namespace korvo::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the tone sliders and panels through the fixture's form and reads the outcome from the
// calls the recording view kept. Arguments are compared as text, in the order they were sent.
class WandToneParameters : public WandFixture {
 protected:
  Wand_Tone_Parameters& tone() { return form->tone; }
  // The count runs on from earlier steps, so a test takes it before and after an action and
  // compares the two.
  std::size_t Sent_Count(const char* member) const { return view.Calls_Of(member).size(); }

  // Presses the slider's pointer and moves it a pixel at a time until the slider stands at
  // `target` or beyond it (the pixels do not reach every value), counting the given view
  // member's calls while the pointer moves; releases it unless asked not to. Answers the value
  // reached.
  std::int32_t Drag_To(zanSlider& slider, std::int32_t target, const char* member,
                       std::size_t& sent_while_dragging) {
    const platform::RECT thumb = slider.ScrollBar().Thumb_Rect();
    const int y = (thumb.top + thumb.bottom) / 2;
    int x = (thumb.left + thumb.right) / 2;
    // The direction comes from where the slider stands now. A target equal to the present value
    // gives 1, but the loop then ends before the first move.
    const int step = target >= slider.Value() ? 1 : -1;
    platform::test::mouse(slider, QEvent::MouseButtonPress, QPoint(x, y), 1);
    // Taken after the press and subtracted before the release, so that the count covers the moves
    // alone and a call sent by either end of the drag is left out.
    const std::size_t before = Sent_Count(member);
    // The limit ends the loop if the slider cannot reach the target, for instance one beyond its
    // range; the caller sees that from the value returned.
    for (int moves = 0; moves < 2000; ++moves) {
      if (step > 0 ? slider.Value() >= target : slider.Value() <= target) break;
      x += step;
      platform::test::mouse(slider, QEvent::MouseMove, QPoint(x, y), 1);
    }
    sent_while_dragging = Sent_Count(member) - before;
    platform::test::mouse(slider, QEvent::MouseButtonRelease, QPoint(x, y), 1);
    return slider.Value();
  }
};

// The expected levels fit 255 to the power position / 99, rounded: position 50 gives 16.4 and so
// 16, position 75 gives 66.5 and so 67, position 99 gives 255. Position 0 would give 1 on that
// curve but must send 0. The darken threshold is argument 4, the fifth.
TEST_F(WandToneParameters, SharpenSetUpSendsItsDefaultsAndThresholdsFollowThePowerCurve) {
  form->Wand_Function_ButtonPressed(9);
  EXPECT_EQ(view.Last_Arguments("SetSharpenParameters"),
            (Strings{"0.75", "0.75", "1.5", "2", "2", "128"}));
  struct Case {
    std::int32_t position, levels;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{12, 2}, Case{25, 4}, Case{50, 16},
                        Case{75, 67}, Case{99, 255}}) {
    tone().Darken_Threshold_zanSlider->set_Value(c.position);
    EXPECT_EQ(view.Last_Arguments("SetSharpenParameters")[4], std::to_string(c.levels))
        << "position " << c.position;
  }
}

// Percentages reach the view scaled to 255: 153 is 60 per cent, and the strength of 25 gives
// 63.75, sent as 64. The closing 128 is the component code for black, and the 2 is the midtone
// range.
TEST_F(WandToneParameters, BlurWeightAndStrengthAreSentAsBytes) {
  form->Wand_Function_ButtonPressed(10);
  EXPECT_EQ(view.Last_Arguments("SetBlurParameters"), (Strings{"1.5", "153", "128"}));
  form->Wand_Function_ButtonPressed(7);
  EXPECT_EQ(view.Last_Arguments("SetExposureControl"), (Strings{"64", "2"}));
  EXPECT_EQ(tone().Effect_Strength_zanSlider->Value(), 25);
}

TEST_F(WandToneParameters, LegendsShowRadiusThresholdAndFactorsOfTheirFunction) {
  struct Case {
    const char* name;
    std::int32_t function;
    zanSlider* slider;
    std::int32_t position;
    const char* legend;
  };
  form->Wand_Function_ButtonPressed(9);
  // The sliders are shared between functions, so a pointer taken here still serves after the
  // function changes. The radius moves in halves (1 is 0.5, 50 is 25.0). Saturation shows a factor
  // that is 1.0 at rest, whereas contrast shows the bare position of the same slider.
  const Case cases[] = {
      {"smallest radius", 9, &*tone().Sharpen_Blur_Radius_zanSlider, 1, "Rad: 0.5"},
      {"largest radius", 10, &*tone().Sharpen_Blur_Radius_zanSlider, 50, "Rad: 25.0"},
      {"threshold levels", 9, &*tone().Lighten_Threshold_zanSlider, 12, "Thr: 2"},
      {"saturation at rest", 3, &*tone().Contrast_Saturation_zanSlider, 0, "Saturation: 1.0"},
      {"most saturation", 3, &*tone().Contrast_Saturation_zanSlider, 100, "Saturation: 9.9"},
      {"least saturation", 3, &*tone().Contrast_Saturation_zanSlider, -100, "Saturation: 0.1"},
      {"contrast keeps its own legend", 2, &*tone().Contrast_Saturation_zanSlider, -40,
       "Contrast: -40"},
  };
  for (const Case& c : cases) {
    // Pressed only when the function differs, so that neighbouring cases of one function do not
    // run its set-up again.
    if (form->Current_Function() != c.function) form->Wand_Function_ButtonPressed(c.function);
    c.slider->set_Value(c.position);
    EXPECT_EQ(c.slider->Legend().Caption(), c.legend) << c.name;
  }
}

// The offset is the lighten amount minus the darken amount, and the two sliders move together
// while it is 0. Dragging darken from about 200 to 150 leaves about 50; taking lighten on to 300
// then makes it about 150 while darken stands still.
TEST_F(WandToneParameters, DarkenAmountFollowsTheLightenAmountUntilMovedApart) {
  form->Wand_Function_ButtonPressed(9);
  zanSlider& lighten = *tone().Lighten_Amount_zanSlider;
  zanSlider& darken = *tone().Darken_Amount_zanSlider;
  std::size_t sent = 0;

  const std::int32_t coupled = Drag_To(lighten, 200, "SetSharpenParameters", sent);
  EXPECT_GE(coupled, 200);
  EXPECT_EQ(darken.Value(), coupled) << "coupled: the darken pointer moves along";
  EXPECT_GT(sent, 5u) << "coupled: every step of the drag sends through the darken slider";
  EXPECT_EQ(tone().Darken_Amount_Offset(), 0);

  const std::int32_t apart = Drag_To(darken, 150, "SetSharpenParameters", sent);
  EXPECT_LE(apart, 150);
  EXPECT_EQ(sent, 0u) << "a darken drag sends only on release";
  EXPECT_EQ(tone().Darken_Amount_Offset(), coupled - apart);
  // The drag itself sent nothing, so these arguments come from the release. The first two are the
  // amounts, equal as long as the sliders are coupled.
  const Strings released = view.Last_Arguments("SetSharpenParameters");
  EXPECT_NE(released[0], released[1]) << "the release sends the two amounts apart";

  const std::int32_t higher = Drag_To(lighten, 300, "SetSharpenParameters", sent);
  EXPECT_EQ(darken.Value(), apart) << "uncoupled: the darken pointer stays";
  EXPECT_EQ(sent, 0u) << "uncoupled: the lighten drag sends only on release";
  EXPECT_EQ(tone().Darken_Amount_Offset(), higher - apart);
  EXPECT_EQ(tone().Darken_Threshold_Offset(), 0) << "the thresholds stay coupled";
}

// The panels act as one group spread over several controls, and the code sent is the id of the
// button pressed: 1 on the first panel, 112 on the third, 128 on the fourth. Sharpen carries it as
// its sixth argument, blur as its third.
TEST_F(WandToneParameters, APressOnOneComponentPanelReleasesTheOthers) {
  form->Wand_Function_ButtonPressed(9);
  ASSERT_EQ(tone().Read_Affected_Components(), 128);
  Press(*tone().Affect_Component_zanButtonPanel[0], 1);
  EXPECT_EQ(tone().Affect_Component_zanButtonPanel[3]->ButtonState(128), 0);
  EXPECT_EQ(view.Last_Arguments("SetSharpenParameters")[5], "1");
  form->Wand_Function_ButtonPressed(10);
  EXPECT_EQ(tone().Read_Affected_Components(), 128) << "each set-up starts from black";
  Press(*tone().Affect_Component_zanButtonPanel[2], 112);
  EXPECT_EQ(view.Last_Arguments("SetBlurParameters")[2], "112");
}

// The range is picked up only when the strength next changes, and then both travel together: 50
// per cent of 255 is 127.5, sent as 128, beside range 3.
TEST_F(WandToneParameters, ATonalButtonAloneSendsNothingUntilTheStrengthMoves) {
  form->Wand_Function_ButtonPressed(8);
  const std::size_t before = Sent_Count("SetExposureControl");
  Press(*tone().Tonal_Range_zanButtonPanel, 3);
  EXPECT_EQ(Sent_Count("SetExposureControl"), before);
  tone().Effect_Strength_zanSlider->set_Value(50);
  EXPECT_EQ(view.Last_Arguments("SetExposureControl"), (Strings{"128", "3"}));
}

// At rest both tables must be the identity. Position 50 fits a factor near 3.15, the square root
// of the 9.9 at full travel: entry 10 becomes 31, and from entry 81 on the products reach 255 and
// are capped. Position -50 divides by the same factor, so 255 falls to 81.
TEST_F(WandToneParameters, SaturateScalesBothTablesByTheirFactors) {
  form->Wand_Function_ButtonPressed(3);
  std::vector<std::int32_t> identity(256);
  for (std::size_t i = 0; i < 256; ++i) identity[i] = static_cast<std::int32_t>(i);
  EXPECT_EQ(view.Last_Saturation_Map(), identity);
  EXPECT_EQ(view.Last_Value_Map(), identity);

  tone().Contrast_Saturation_zanSlider->set_Value(50);
  const std::vector<std::int32_t>& more = view.Last_Saturation_Map();
  EXPECT_EQ(more[10], 31);
  EXPECT_TRUE(std::all_of(more.begin() + 81, more.end(), [](std::int32_t e) { return e == 255; }));
  EXPECT_EQ(view.Last_Value_Map(), identity);

  tone().Contrast_Saturation_zanSlider->set_Value(-50);
  EXPECT_EQ(view.Last_Saturation_Map()[255], 81);
}

TEST_F(WandToneParameters, ContrastSendsTheCurveOfItsTonalRangeWithIdentitySaturation) {
  form->Wand_Function_ButtonPressed(3);
  // Leaves the shared slider away from 0, so that the checks after the switch to contrast prove it
  // was reset and not merely untouched.
  tone().Contrast_Saturation_zanSlider->set_Value(60);
  form->Wand_Function_ButtonPressed(2);
  EXPECT_EQ(tone().Contrast_Saturation_zanSlider->Min(), -100);
  EXPECT_EQ(tone().Contrast_Saturation_zanSlider->Value(), 0);
  // Even at contrast 0 the curve is not the identity: entry 64, below the midtones, falls to 45,
  // and contrast 50 takes it down to 38. The saturation table stays the identity meanwhile.
  EXPECT_EQ(view.Last_Value_Map()[64], 45);
  EXPECT_EQ(view.Last_Saturation_Map()[200], 200);
  tone().Contrast_Saturation_zanSlider->set_Value(50);
  EXPECT_EQ(view.Last_Value_Map()[64], 38);
  tone().ConSat_Value_zanSlider->set_Value(50);
  EXPECT_EQ(view.Last_Value_Map()[128], 192);
  Press(*tone().Tonal_Range_zanButtonPanel, 1);
  // The value slider stood at 50, so setting 0 is a real change and sends a table built with the
  // newly pressed range. Entry 64 now maps to itself although the contrast is still 50.
  tone().ConSat_Value_zanSlider->set_Value(0);
  EXPECT_EQ(view.Last_Value_Map()[64], 64) << "the centre moved to the shadows";
  form->Wand_Function_ButtonPressed(7);
  EXPECT_EQ(tone().Read_Tonal_Range(), 2) << "each set-up returns to the midtones";
  const std::size_t tables = Sent_Count("SetMappingTables");
  tone().Contrast_Saturation_zanSlider->set_Value(30);
  EXPECT_EQ(Sent_Count("SetMappingTables"), tables) << "burn sends no tables";
}

}  // namespace
}  // namespace korvo::test
