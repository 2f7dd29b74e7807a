// The qualification panel of colour shift and noise reduction on the recording view: the
// rules by which its boxes are read, what a sampled colour or area writes into them, and the
// sample button's and shape tools' hand-over of the view.
#include "wand/wand_qualify.h"

#include <utility>

#include "controls/dialogs/color_pick_form.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "wand/tests/wand_fixture.h"

namespace korvo::test {
namespace {

using Strings = std::vector<std::string>;

// Runs the qualification panel inside a real form whose view only records what it is told. A test
// types into the boxes or hands over a sample, the panel turns the boxes into a parameter set, and
// the set is read back as the strings of the last recorded setter call. Colour shift and noise
// reduction share the window boxes but use different setters, so the function pressed last decides
// which call carries a change.
class WandQualify : public WandFixture {
 protected:
  // Function 4 is colour shift and 5 is noise reduction; each test starts on 4, so a set has
  // already been sent before its first line.
  WandQualify() { form->Wand_Function_ButtonPressed(4); }
  Wand_Qualify& qualify() { return form->qualify; }
  // Finds a box by its control name, first among the window boxes and then among the six offset
  // and ratio boxes. An unknown name marks the test as failed but still returns a box, because the
  // reference has to bind to something.
  platform::TextBox& Box(const char* name) {
    Wand_Qualify& q = qualify();
    for (auto& box : q.Window_Text) {
      if (box->Name() == name) return *box;
    }
    for (platform::TextBox* box : {&*q.Hue_Offset_Text, &*q.Saturation_Offset_Text,
                                   &*q.Value_Offset_Text, &*q.Hue_Ratio_Text,
                                   &*q.Saturation_Ratio_Text, &*q.Value_Ratio_Text}) {
      if (box->Name() == name) return *box;
    }
    ADD_FAILURE() << "no box " << name;
    return *q.Brightness_Scale_Text;
  }
  // Both sets begin alike: arguments 0 to 3 are the hue window as blend minimum, minimum, maximum
  // and blend maximum, 4 to 7 the same for saturation and 8 to 11 for value. From 12 on they
  // differ, offsets here and ratios among the others in the noise set.
  Strings Shift_Sent() const { return view.Last_Arguments("SetHSVScaleParameters"); }
  Strings Noise_Sent() const { return view.Last_Arguments("SetRangeCompressionParameters"); }
};

TEST_F(WandQualify, EmptyBoxesSendTheDefaultWindowsForBothFunctions) {
  // With empty boxes each limit is 0 and each blend limit is derived from its neighbour. Hue goes
  // 30 either way and wraps, 0 - 30 giving 330; saturation and value go 10 either way and stop at
  // 0, so only their upper blend shows 10.
  EXPECT_EQ(Shift_Sent(), (Strings{"330", "0", "0", "30", "0", "0", "0", "10", "0", "0", "0",
                                   "10", "0", "0", "0"}));
  EXPECT_TRUE(qualify().Hue_Offset_SatVal_Scale_Frame->Visible());
  EXPECT_FALSE(qualify().Value_Saturation_Ratio_Frame->Visible());
  form->Wand_Function_ButtonPressed(5);
  EXPECT_EQ(Noise_Sent(), (Strings{"330", "0", "0", "30", "0", "0", "0", "10", "0", "0", "0",
                                   "10", "0", "1", "0", "1", "127", "1"}));
  EXPECT_TRUE(qualify().Value_Saturation_Ratio_Frame->Visible());
  EXPECT_FALSE(qualify().Hue_Offset_SatVal_Scale_Frame->Visible());
  EXPECT_FALSE(qualify().Brightness_Scale_Frame->Visible());
}

TEST_F(WandQualify, EachBoxIsReadByItsRule) {
  struct Case {
    const char* name;
    const char* box;
    const char* text;
    bool noise;  // read from the noise-reduction set
    std::size_t argument;
    const char* sent;
  };
  // Hues get at most one turn added or taken away: 370 becomes 10, 389 becomes 29, and -400
  // becomes -40. The hue minimum box leaves -10 as it is, while the blend minimum turns -30 into
  // 330. Saturation limits stop at 0 and 255. Scales and ratios are hundredths, so -50 sends -0.5.
  // Text a rule refuses falls back to the default of its argument, 0 for limits, offsets and
  // scales and 1 for ratios.
  const Case cases[] = {
      {"a signed hue offset", "Hue_Offset_Text", "-30", false, 12, "0"},
      {"a plain hue offset", "Hue_Offset_Text", "30", false, 12, "30"},
      {"a decimal hue offset", "Hue_Offset_Text", "30.6", false, 12, "0"},
      {"a negative saturation scale", "Saturation_Offset_Text", "-50", false, 13, "-0.5"},
      {"a scale of letters", "Value_Offset_Text", "abc", false, 14, "0"},
      {"a hue minimum past the circle", "Hue_Minimum_Text", "370", false, 1, "10"},
      {"a negative hue minimum", "Hue_Minimum_Text", "-10", false, 1, "-10"},
      {"a hue blend minimum below 0", "Hue_Blend_Minimum_Text", "-30", false, 0, "330"},
      {"a hue blend maximum past the circle", "Hue_Blend_Maximum_Text", "389", false, 3, "29"},
      {"a hue blend far below", "Hue_Blend_Maximum_Text", "-400", false, 3, "-40"},
      {"a hue rounded halves to even", "Hue_Maximum_Text", "2.5", false, 2, "2"},
      {"a negative saturation blend minimum", "Saturation_Blend_Minimum_Text", "-20", false, 4,
       "0"},
      {"a saturation maximum above the levels", "Saturation_Maximum_Text", "300", false, 6,
       "255"},
      {"an empty ratio", "Hue_Ratio_Text", "", true, 13, "1"},
      {"a ratio of 25", "Hue_Ratio_Text", "25", true, 13, "0.25"},
      {"twelve digits in a limit", "Value_Minimum_Text", "999999999999", false, 9, "0"},
      {"eleven digits as an offset", "Hue_Offset_Text", "99999999999", false, 12, "0"},
      {"a ratio beyond a Single", "Value_Ratio_Text", "1e39", true, 17, "1"},
      {"a scale beyond a Single", "Saturation_Offset_Text", "1e39", false, 13, "0"},
  };
  for (const Case& c : cases) {
    // The function has to be chosen before the text is typed, since the typing itself triggers the
    // send and goes to the setter of the current function.
    form->Wand_Function_ButtonPressed(c.noise ? 5 : 4);
    Box(c.box).set_Text(c.text);
    // A copy is taken here because emptying the box below sends another set, which then becomes
    // the last one.
    const Strings sent = c.noise ? Noise_Sent() : Shift_Sent();
    // Stops the test before the index below could run past a short or missing argument list.
    ASSERT_GT(sent.size(), c.argument) << c.name;
    EXPECT_EQ(sent[c.argument], c.sent) << c.name;
    // The boxes outlive the case, so each is emptied again to let the next case start from the
    // defaults.
    Box(c.box).set_Text("");
  }
  EXPECT_TRUE(script().prompts().empty()) << "no text raises a message";
}

TEST_F(WandQualify, ASampledColourWritesTheHueBoxesAroundItsHueOnePushPerBox) {
  std::int32_t r = 0, g = 0, b = 0;
  // Starting from hue 10 makes the expected boxes easy to work out: 15 either way gives 355 and
  // 25, and a further 30 gives 325 and 55, with both lower limits wrapped past 0.
  HSV_To_RGB(10, 200, 200, r, g, b);
  view.Clear_Calls();
  qualify().Qualify_From_Sample_Color(r, g, b);
  EXPECT_EQ(Box("Hue_Blend_Minimum_Text").Text(), "325");
  EXPECT_EQ(Box("Hue_Minimum_Text").Text(), "355");
  EXPECT_EQ(Box("Hue_Maximum_Text").Text(), "25");
  EXPECT_EQ(Box("Hue_Blend_Maximum_Text").Text(), "55");
  EXPECT_EQ(view.Calls_Of("SetHSVScaleParameters").size(), 5u) << "four boxes and the last";
  // An OLE colour keeps red in the lowest byte, then green, then blue.
  EXPECT_EQ(qualify().Qualify_Color_Sample_Label->BackColor(),
            static_cast<platform::OLE_COLOR>(r + 256 * g + 65536 * b));
  view.Clear_Calls();
  // Levels end at 255, so a red of 256 must be dropped before any box or the view is touched.
  qualify().Qualify_From_Sample_Color(256, 0, 0);
  EXPECT_TRUE(view.Calls().empty()) << "a colour beyond the levels is ignored";
}

TEST_F(WandQualify, AnAreaSetsTheLimitsAndMovesOnlyTheBlendBoxesThatHoldNumbers) {
  // Values 100 to 160 across the columns, grey so saturation 0 throughout.
  Show_Picture(4, 4, [](int x, int) {
    // The four columns hold 100, 120, 140 and 160, which become the value minimum and maximum of
    // the area.
    const auto v = static_cast<std::uint8_t>(100 + 20 * x);
    return platform::RGB(v, v, v);
  });
  // The number itself does not matter, only that there is one: it makes this blend box follow the
  // new minimum, 100 - 10 = 90, where an empty box would be left empty.
  Box("Value_Blend_Minimum_Text").set_Text("5");
  Box("Saturation_Blend_Minimum_Text").set_Text("");
  // The outline is a list of x, y pairs, five points with the last repeating the first. It runs
  // from -1 to 5, outside the 4 x 4 picture on each side, so all the pixels count.
  qualify().Qualify_From_Sample_Area({-1, -1, 5, -1, 5, 5, -1, 5, -1, -1}, 5);
  EXPECT_EQ(Box("Value_Minimum_Text").Text(), "100");
  EXPECT_EQ(Box("Value_Maximum_Text").Text(), "160");
  EXPECT_EQ(Box("Value_Blend_Minimum_Text").Text(), "90") << "held a number: follows";
  EXPECT_EQ(Box("Value_Blend_Maximum_Text").Text(), "") << "empty: stays empty";
  EXPECT_EQ(Box("Saturation_Blend_Minimum_Text").Text(), "");
  EXPECT_EQ(Shift_Sent()[11], "170") << "an empty blend box derives from the new maximum";
}

// The limits of an area fill many boxes at once; the view, which previews the whole picture
// for every set it gets, gets only the finished one.
TEST_F(WandQualify, AnAreaSendsTheFinishedSetOnceForEitherFunction) {
  Show_Picture(4, 4, [](int x, int) {
    const auto v = static_cast<std::uint8_t>(100 + 20 * x);
    return platform::RGB(v, v, v);
  });
  for (const auto& [function, setter] :
       {std::pair{4, "SetHSVScaleParameters"}, std::pair{5, "SetRangeCompressionParameters"}}) {
    SCOPED_TRACE(setter);
    form->Wand_Function_ButtonPressed(function);
    Box("Value_Blend_Minimum_Text").set_Text("5");
    // Typing the 5 has already sent a set, which must not be counted with the one the area sends.
    view.Clear_Calls();
    qualify().Qualify_From_Sample_Area({-1, -1, 5, -1, 5, 5, -1, 5, -1, -1}, 5);
    ASSERT_EQ(view.Calls_Of(setter).size(), 1u);
    const Strings sent = view.Last_Arguments(setter);
    // Arguments 8 to 11 are the value window. 90 is read from the box that followed, and 170 is
    // derived as 160 + 10 because its box is empty.
    EXPECT_EQ((Strings(sent.begin() + 8, sent.begin() + 12)),
              (Strings{"90", "100", "160", "170"}))
        << "the value window as the boxes now read";
    Box("Value_Blend_Minimum_Text").set_Text("");
  }
  view.Clear_Calls();
  // The loop ended on function 5, so even a box that belongs to colour shift sends the noise
  // reduction set. This also shows that sending, held back while the area filled the boxes, is
  // working again.
  Box("Hue_Offset_Text").set_Text("30");
  EXPECT_EQ(view.Calls_Of("SetRangeCompressionParameters").size(), 1u)
      << "a box typed afterwards sends again";
}

TEST_F(WandQualify, TheSampleButtonUsesTheChosenShapeAndAShapeAloneChangesNothing) {
  Press(*form->tools.Select_Tool_zanButtonPanel, 5);
  view.Clear_Calls();
  // A shape pressed while the sample button is up is only remembered; it reaches the view as tool
  // 4 once the button goes down.
  Press(*qualify().Qualify_Color_Sample_Tools_zanButtonPanel, 3);
  EXPECT_TRUE(view.Calls_Of("set_ZoomViewTool").empty()) << "the sample button is up";
  Press(*qualify().Qualify_Color_Sample_zanButtonPanel, 1);
  EXPECT_EQ(view.ZoomViewAction(), 2);
  EXPECT_EQ(view.ZoomViewTool(), 4) << "the polyline chosen before";
  // With the sample button down, a change of shape goes to the view at once.
  Press(*qualify().Qualify_Color_Sample_Tools_zanButtonPanel, 1);
  EXPECT_EQ(view.ZoomViewTool(), 6);
  // The second press lets the button up and gives the view back to selecting, which shows as
  // action 4 instead of 2.
  Press(*qualify().Qualify_Color_Sample_zanButtonPanel, 1);
  EXPECT_EQ(view.ZoomViewAction(), 4);
  EXPECT_EQ(view.ZoomViewTool(), 6) << "the rectangle selection tool";
}

TEST_F(WandQualify, TheColourDialogOpensOnBlack) {
  // The handler is registered before the click because the dialog is modal: it runs, and has to be
  // closed, inside the click.
  script().on_modal<Color_Pick_Form>([](Color_Pick_Form& f) {
    EXPECT_EQ(f.Pick_Red_Text->Text(), "0");
    EXPECT_EQ(f.Pick_Green_Text->Text(), "0");
    platform::test::click(*f.Cancel_Command);
  });
  view.Clear_Calls();
  platform::test::click(*qualify().Qualify_Color_Sample_Label);
  // Cancelling must leave no trace, neither a call to the view nor a number in the hue boxes.
  EXPECT_TRUE(view.Calls().empty());
  EXPECT_EQ(Box("Hue_Minimum_Text").Text(), "");
}

}  // namespace
}  // namespace korvo::test
