// The "Wand Settings" frame on the recording view: the tolerance scale, the legends, the two
// modes' positions, the wand properties sent for each control, and the reference colour
// ranges of the colour dialog.
#include "wand/wand_settings.h"

#include "controls/dialogs/color_pick_form.h"
#include "picture_ops/wrappers.h"
#include "wand/tests/wand_fixture.h"
#include "wand/wand_tolerances.h"

namespace korvo::test {
namespace {

// A position is its own tolerance up to the knee; above it, the remaining positions are stretched
// evenly so that the last one reaches the top. Small tolerances can thus be set exactly while the
// full range stays within reach.
TEST(WandTolerances, PositionsMapOneByOneBelowTheKneeAndSpreadToTheTopAbove) {
  struct Case {
    const char* name;
    std::int32_t max, position, top, tolerance;
  };
  // For 228 positions the knee lies at 68. Position 148 is 80 of the remaining 160 steps, so it
  // reaches 68 + 93.5 = 161.5 for a top of 255 and 68 + 145.5 = 213.5 for 359; halves go to the
  // even number, 162 and 214.
  const Case cases[] = {
      {"below the knee", 228, 40, 255, 40},
      {"above it, levels", 228, 148, 255, 162},  // 161.5, halves to even
      {"above it, hue", 228, 148, 359, 214},     // 213.5
      {"at the knee", 228, 68, 255, 68},
      {"position 0", 228, 0, 359, 0},
      {"the end, levels", 228, 228, 255, 255},
      {"the end, hue", 228, 228, 359, 359},
      {"a one-position slider", 1, 1, 255, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tolerance_From_Position(0, c.max, c.position, c.top), c.tolerance) << c.name;
  }
}

// The highest position is the width less the pointer, plus one, so 200 - 11 + 1 = 190. A width of
// 5 would give -5 and is raised to 1, so the range never ends up empty or negative.
TEST(WandTolerances, ASliderNarrowerThanItsPointerStillHasOnePosition) {
  EXPECT_EQ(Tolerance_Slider_Max(200, 11), 190);
  EXPECT_EQ(Tolerance_Slider_Max(5, 11), 1);
  EXPECT_EQ(Tolerance_Slider_Max(0, 11), 1);
}

// Drives the settings frame through its own controls and reads the result from the properties the
// view was last sent. The same three sliders serve red, green and blue or hue, saturation and
// value, depending on the mode, so tests address them by position and check the legend to see
// which meaning is current.
class WandSettings : public WandFixture {
 protected:
  Wand_Settings& settings() { return form->settings; }
  std::string Legend(std::size_t slider) {
    zanSlider* sliders[] = {&*settings().Red_Hue_Tolerance_zanSlider,
                            &*settings().Green_Saturation_Tolerance_zanSlider,
                            &*settings().Blue_Value_Tolerance_zanSlider};
    return sliders[slider]->Legend().Caption();
  }
  // Opens "Range" and lets drive act in the colour dialog.
  void Pick_Range(std::function<void(Color_Pick_Form&)> drive) {
    // The handler must be in place before the click, because the modal dialog opens and closes
    // within it.
    script().on_modal<Color_Pick_Form>(std::move(drive));
    platform::test::click(*settings().Color_Range_Label);
  }
  // Picks a range by its listed text and confirms. If no entry matches, the selection stays as it
  // was and OK is still pressed, so a misspelt name shows up only in the caller's checks.
  static void Choose_Range(Color_Pick_Form& dialog, const std::string& name) {
    platform::ComboBox& ranges = *dialog.Select_Object_Color_Combo;
    for (int i = 0; i < ranges.ListCount(); ++i) {
      if (ranges.List(i) == name) ranges.set_ListIndex(i);
    }
    platform::test::click(*dialog.OK_Command);
  }
};

TEST_F(WandSettings, ANewWindowShowsSixteenOnEachRgbLegendAndSendsIt) {
  EXPECT_EQ(Legend(0), "Red: 16");
  EXPECT_EQ(Legend(1), "Green: 16");
  EXPECT_EQ(Legend(2), "Blue: 16");
  EXPECT_EQ(settings().Red_Hue_Tolerance_zanSlider->ToolTipText(), "Red tolerance (0 to 255)");
  // The order sent is the mode (0 for RGB, 1 for HSV), three RGB tolerances, three HSV tolerances,
  // adjacent, sample size and island size. The other tests pick single entries from this list by
  // index.
  EXPECT_EQ(Wand_Properties(), (std::vector<std::string>{"0", "16", "16", "16", "16", "16", "16",
                                                        "True", "0", "1024"}));
}

TEST_F(WandSettings, EachModeKeepsItsOwnPositions) {
  Wand_Settings& s = settings();
  // The focus is moved off the view on purpose; otherwise the last check, that a mode change gives
  // it back, would prove nothing.
  s.Mask_Island_Text->SetFocus();
  ASSERT_FALSE(View_Has_Focus());
  s.Red_Hue_Tolerance_zanSlider->set_Value(30);
  platform::test::click(*s.HSV_Tolerance_Option);
  EXPECT_EQ(Legend(0), "Hue: 16");
  EXPECT_EQ(s.Red_Hue_Tolerance_zanSlider->ToolTipText(), "Hue tolerance (0 to 359)");
  // Both modes now hold a value of their own in the same slider, 30 for red and 50 for hue, so a
  // mix-up in either direction would show.
  s.Red_Hue_Tolerance_zanSlider->set_Value(50);
  platform::test::click(*s.RGB_Tolerance_Option);
  EXPECT_EQ(s.Red_Hue_Tolerance_zanSlider->Value(), 30) << "red as it was left";
  platform::test::click(*s.HSV_Tolerance_Option);
  EXPECT_EQ(s.Red_Hue_Tolerance_zanSlider->Value(), 50) << "hue as it was left";
  // The stored positions keep red at 30 while the slider is showing hue.
  EXPECT_EQ(s.Stored_Tolerance_Positions()[0], 30);
  EXPECT_TRUE(View_Has_Focus()) << "the view takes the keys again";
}

TEST_F(WandSettings, AHueToleranceAboveTheLevelsSendsRedLimitedTo255) {
  Wand_Settings& s = settings();
  platform::test::click(*s.HSV_Tolerance_Option);
  zanSlider& hue = *s.Red_Hue_Tolerance_zanSlider;
  std::int32_t position = 0;
  // The number of positions depends on the slider's width, so the first one worth at least 300
  // degrees is searched for instead of being written down. The bound on the position ends the
  // search at the last one.
  while (position < hue.Max() && Tolerance_From_Position(0, hue.Max(), position, 359) < 300) {
    ++position;
  }
  hue.set_Value(position);
  const std::vector<std::string> sent = Wand_Properties();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent[0], "1");
  // In HSV mode the slider values fill the RGB entries too, but those are levels and stop at 255,
  // while the hue entry and the legend keep the full number.
  EXPECT_EQ(sent[1], "255") << "the red tolerance is a level";
  EXPECT_GE(std::stoi(sent[4]), 300) << "the hue tolerance keeps its degrees";
  EXPECT_EQ(Legend(0), "Hue: " + sent[4]);
}

TEST_F(WandSettings, TheIslandBoxSendsItsNumberOnlyWhenItIsPlainDigits) {
  struct Case {
    const char* text;
    const char* sent;
  };
  // Only an unbroken run of digits counts: a sign, a decimal point or a space at either end gives
  // the default of 1024, just as an empty box does. 0 is a number and is sent as such, and a
  // number too large for 32 bits is held at 2147483647.
  const Case cases[] = {{"500", "500"},   {"", "1024"},     {"abc", "1024"},
                        {"-5", "1024"},   {"12.5", "1024"}, {" 500", "1024"},
                        {"500 ", "1024"}, {"0", "0"},
                        {"99999999999999999999", "2147483647"}};
  for (const Case& c : cases) {
    settings().Mask_Island_Text->set_Text(c.text);
    EXPECT_EQ(Wand_Properties().at(9), c.sent) << '"' << c.text << '"';
  }
  EXPECT_TRUE(script().prompts().empty()) << "no message for any text";
}

TEST_F(WandSettings, AdjacentIsSentAtOnceAndTheSampleSizeAtTheNextChange) {
  platform::test::click(*settings().Select_Adjacent_Check);
  EXPECT_EQ(Wand_Properties().at(7), "False");
  // The count is taken after the adjacent box has sent, so the next check sees only what choosing
  // a sample size does, which is nothing.
  const std::size_t pushes = view.Calls_Of("SetWandProperties").size();
  form->Average_Range_Option[2]->set_Value(true);
  EXPECT_EQ(view.Calls_Of("SetWandProperties").size(), pushes);
  // Any later change sends the whole set, and that is when the chosen sample size reaches the
  // view.
  settings().Blue_Value_Tolerance_zanSlider->set_Value(20);
  EXPECT_EQ(Wand_Properties().at(8), "2");
}

// While the set-up flag is on, controls can be filled one after another without the view being
// sent each half-finished state.
TEST_F(WandSettings, ChangesDuringASetUpSendNothing) {
  // Opening the window has already sent properties, so they are cleared to leave only what happens
  // under the flag.
  view.Clear_Calls();
  form->set_Parameter_Setup_Active(true);
  settings().Green_Saturation_Tolerance_zanSlider->set_Value(40);
  settings().Mask_Island_Text->set_Text("77");
  platform::test::click(*settings().Select_Adjacent_Check);
  form->set_Parameter_Setup_Active(false);
  EXPECT_TRUE(view.Calls_Of("SetWandProperties").empty());
}

TEST_F(WandSettings, AReferenceRangeSwitchesToHsvAndSetsItsSpans) {
  Pick_Range([](Color_Pick_Form& f) { Choose_Range(f, "African skin, light (highlight)"); });
  Wand_Settings& s = settings();
  EXPECT_TRUE(s.HSV_Tolerance_Option->Value());
  // The spans lie below the knee, so positions and tolerances are the same numbers here and appear
  // unchanged in the legend and in the properties.
  EXPECT_EQ(s.Red_Hue_Tolerance_zanSlider->Value(), 11);
  EXPECT_EQ(s.Green_Saturation_Tolerance_zanSlider->Value(), 56);
  EXPECT_EQ(s.Blue_Value_Tolerance_zanSlider->Value(), 45);
  EXPECT_EQ(Legend(0), "Hue: 11");
  EXPECT_NE(s.Color_Range_Image->Picture(), nullptr);
  EXPECT_EQ(Wand_Properties(), (std::vector<std::string>{"1", "11", "56", "45", "11", "56", "45",
                                                        "True", "0", "1024"}));
  // Choosing a range writes only the HSV positions, so going back to RGB would still find 16.
  EXPECT_EQ(s.Stored_Tolerance_Positions()[0], 16) << "the RGB positions were kept";
}

TEST_F(WandSettings, ACancelledDialogOrAPlainColourChangesNothing) {
  const std::size_t pushes = view.Calls_Of("SetWandProperties").size();
  Pick_Range([](Color_Pick_Form& f) { platform::test::click(*f.Cancel_Command); });
  // OK without choosing a range returns a plain colour, which has no spans to set and must act
  // like a cancel.
  Pick_Range([](Color_Pick_Form& f) { platform::test::click(*f.OK_Command); });
  EXPECT_FALSE(settings().HSV_Tolerance_Option->Value());
  EXPECT_EQ(settings().Red_Hue_Tolerance_zanSlider->Value(), 16);
  EXPECT_EQ(settings().Color_Range_Image->Picture(), nullptr);
  EXPECT_EQ(view.Calls_Of("SetWandProperties").size(), pushes);
}

TEST_F(WandSettings, PickingARangeAgainLeavesNoBitmapBehind) {
  Pick_Range([](Color_Pick_Form& f) { Choose_Range(f, "African skin, light (highlight)"); });
  // The count is taken with one range picture already shown. The second pick has to release that
  // picture when it puts in its own, or the count would grow by one with each pick.
  const std::int32_t after_one = Get_Bitmap_Count();
  Pick_Range([](Color_Pick_Form& f) { Choose_Range(f, "Asian skin (highlight)"); });
  EXPECT_EQ(Get_Bitmap_Count(), after_one);
}

}  // namespace
}  // namespace korvo::test
