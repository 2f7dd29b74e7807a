// The Wand window's ten function set-ups on the recording view: the parameter sets the view
// receives, the controls each press resets, what a switch keeps, where the parameter frame
// goes and the parameters toggle of the overlay functions.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "wand/tests/wand_form_fixture.h"
#include "wand/wand_functions.h"

namespace korvo::test {
namespace {

using Strings = std::vector<std::string>;

// Runs the window on the recording view with no picture, switches functions by clicking the
// function panel and compares the calls the view received with the state of the controls. The
// view's record grows from the opening on, so a test clears it just before the step it is about.
// Choose makes the switch and Sets then reduces the record to the parameter sets in order. Ids
// that have no button, and presses on a hidden toggle, go straight to the window's handlers
// instead.
class WandFormFunctions : public WandFormFixture {
 protected:
  WandFormFunctions() { Open(1, {}, true); }

  // The parameter sets the view received since the last clear, in order, a run of the same
  // set (a value written, then the whole set pushed) counted once.
  Strings Sets() const {
    // Calls outside these names are skipped, so they neither appear in the result nor break up a
    // run.
    static const std::set<std::string> parameter_sets = {
        "SetWandProperties",     "SetPaintColor",       "SetMappingTables",
        "SetHSVScaleParameters", "SetRangeCompressionParameters", "SetColorMix",
        "SetExposureControl",    "SetSharpenParameters", "SetBlurParameters"};
    Strings sent;
    for (const Fake_Call& call : view.Calls()) {
      if (parameter_sets.count(call.Member) == 0) continue;
      // Compares with the last name kept only: two SetPaintColor in a row give one entry, but a
      // set that comes back after a different one is listed again.
      if (sent.empty() || sent.back() != call.Member) sent.push_back(call.Member);
    }
    return sent;
  }
  void Choose(std::int32_t function) { Press(*form->Wand_Function_zanButtonPanel, function); }
};

TEST_F(WandFormFunctions, EachSetUpSendsItsParametersInOrder) {
  struct Case {
    std::int32_t function;
    Strings sets;
  };
  // Function 1 stands at both ends: first as a press on the function already shown by the opening,
  // then as a return from function 10. Both must send its set.
  const Case cases[] = {
      {1, {"SetPaintColor"}},
      {2, {"SetMappingTables"}},
      {3, {"SetMappingTables"}},
      {4, {"SetHSVScaleParameters"}},
      {5, {"SetRangeCompressionParameters"}},
      {6, {"SetColorMix"}},
      {7, {"SetExposureControl"}},
      {8, {"SetExposureControl"}},
      {9, {"SetSharpenParameters"}},
      {10, {"SetBlurParameters"}},
      {1, {"SetPaintColor"}},
  };
  for (const Case& c : cases) {
    view.Clear_Calls();
    Choose(c.function);
    const Strings sent = Sets();
    // The whole list is compared, so a stray SetWandProperties or the set of the function before
    // would fail here too.
    EXPECT_EQ(sent, c.sets) << "function " << c.function;
    // The expected action and title come from the program's own functions, so this holds the view
    // and the caption to them and does not check their values.
    EXPECT_EQ(view.MaskAction(), Return_Mask_Action(c.function)) << c.function;
    EXPECT_EQ(view.ZoomViewAction(), 4) << c.function;
    EXPECT_EQ(form->Caption(), Return_Function_Title(c.function) + " - ") << c.function;
  }
}

TEST_F(WandFormFunctions, TheFirstSetUpSendsTheWandBeforeItsOwnSetAndLaterOnesDoNot) {
  // The opening on masked paint.
  EXPECT_EQ(Sets(), (Strings{"SetWandProperties", "SetPaintColor"}));
  // Drops the calls of the opening, so the count below covers the second set-up alone.
  view.Clear_Calls();
  Choose(9);
  const Strings again = Sets();
  EXPECT_EQ(std::count(again.begin(), again.end(), "SetWandProperties"), 0);
  EXPECT_EQ(form->Caption(), "Korvo Sharpen - ");
}

TEST_F(WandFormFunctions, PressingTheShownFunctionAgainResetsItsControls) {
  Wand_Tone_Parameters& tone = form->tone;
  struct Case {
    std::int32_t function;
    zanSlider* slider;
    std::int32_t changed, reset;
  };
  // Each changed value differs from the reset one, some above it and some below, so a slider left
  // alone cannot pass.
  const Case cases[] = {
      {7, tone.Effect_Strength_zanSlider.get(), 80, 25},
      {8, tone.Effect_Strength_zanSlider.get(), 5, 25},
      {9, tone.Lighten_Amount_zanSlider.get(), 300, 75},
      {9, tone.Darken_Amount_zanSlider.get(), 20, 75},
      {9, tone.Lighten_Threshold_zanSlider.get(), 60, 12},
      {9, tone.Darken_Threshold_zanSlider.get(), 3, 12},
      {9, tone.Sharpen_Blur_Radius_zanSlider.get(), 20, 3},
      {10, tone.Blur_Weight_zanSlider.get(), 10, 60},
      {10, tone.Sharpen_Blur_Radius_zanSlider.get(), 40, 3},
      {2, tone.Contrast_Saturation_zanSlider.get(), 50, 0},
      {3, tone.ConSat_Value_zanSlider.get(), -40, 0},
  };
  for (const Case& c : cases) {
    // The first press makes the function the shown one, and the second, after the change, is the
    // repeat under test. Between cases of the same function the first press is a repeat as well,
    // which does no harm as the slider is set after it.
    Choose(c.function);
    c.slider->set_Value(c.changed);
    Choose(c.function);
    EXPECT_EQ(c.slider->Value(), c.reset) << c.slider->Name() << " of function " << c.function;
  }

  Choose(6);
  Color_Mix_Boxes& boxes = form->mix.boxes;  // row 1 is the red output
  boxes.Mix_Red_Text[1]->set_Text("70");
  boxes.Mix_Green_Text[1]->set_Text("30");
  boxes.Luminance_Blend_Combo->set_ListIndex(2);
  // Leaves the push of the repeated press as the one read below, not those of the three changes
  // above.
  view.Clear_Calls();
  Choose(6);
  EXPECT_EQ(boxes.Mix_Red_Text[1]->Text(), "100");
  EXPECT_EQ(boxes.Mix_Green_Text[1]->Text(), "");
  EXPECT_EQ(boxes.Luminance_Blend_Combo->Text(), "Normal");
  const Strings identity = view.Last_Arguments("SetColorMix");
  // The slice below takes twelve arguments and would run past the end of a shorter list.
  ASSERT_GE(identity.size(), 12u);
  // Three rows of red, green, blue and scale: each output takes 100 of its own colour and 0 of the
  // others, at scale 100.
  EXPECT_EQ(Strings(identity.begin(), identity.begin() + 12),
            (Strings{"100", "0", "0", "100", "0", "100", "0", "100", "0", "0", "100", "100"}));
}

TEST_F(WandFormFunctions, AnIdOutsideTheTenChangesNothing) {
  // A function other than the one the window opened on, so that staying at 9 differs from falling
  // back to 1.
  Choose(9);
  const std::string caption = form->Caption();
  // 0 and 11 lie just outside the range 1 to 10; the other two lie further off.
  for (const std::int32_t id : {0, 11, -1, 128}) {
    view.Clear_Calls();
    // Called directly because these ids have no button: Press would fail on finding no rectangle
    // for them.
    form->Wand_Function_ButtonPressed(id);
    EXPECT_EQ(form->Current_Function(), 9) << id;
    EXPECT_TRUE(view.Calls().empty()) << id;
    EXPECT_EQ(form->Caption(), caption) << id;
  }
}

TEST_F(WandFormFunctions, ASwitchKeepsToolPreviewFeatheringAndSelection) {
  Wand_Tool_Area& tools = form->tools;
  Press(*tools.Select_Tool_zanButtonPanel, 6);
  tools.Mask_Preview_zanButtonPanel->set_ButtonState(2, 2);
  tools.Mask_Feather_zanSlider->set_Value(1);
  // Takes in functions with an overlay frame (4 and 6) and without one, and ends on the function
  // the window opened with.
  for (const std::int32_t function : {2, 4, 6, 9, 1}) {
    view.Clear_Calls();
    Choose(function);
    EXPECT_EQ(tools.Select_Tool_zanButtonPanel->Get_Selected_Button_ID(), 6) << function;
    // The view's tool codes are not the button ids: button 6 is code 8 here, and button 5 is code
    // 6 in the toggle's test below.
    EXPECT_EQ(view.ZoomViewTool(), 8) << "the ellipse's code, function " << function;
    EXPECT_EQ(tools.Mask_Preview_zanButtonPanel->ButtonState(1), 2) << function;
    EXPECT_EQ(tools.Mask_Preview_zanButtonPanel->ButtonState(2), 2) << function;
    EXPECT_TRUE(view.PreviewMaskAction()) << function;
    EXPECT_EQ(view.MaskFeathering(), 1) << function;
    // Any of these calls would change or use up the selection, so a switch must send none of them.
    for (const char* clearing : {"SelectNone", "SelectClear", "SelectAll", "CommitMaskAction"}) {
      EXPECT_TRUE(view.Calls_Of(clearing).empty()) << clearing << " at function " << function;
    }
  }
}

TEST_F(WandFormFunctions, OverlayFramesWaitForTheToggleAndOthersShowAtOnce) {
  struct Case {
    std::int32_t function;
    platform::Frame* frame;
    // True where the frame stays hidden until the toggle is pressed.
    bool overlay;
  };
  // Functions 4 and 5 share one frame, so going from one to the other must hide it again and not
  // leave it as it was.
  const Case cases[] = {
      {1, form->paint.Paint_Settings_Frame.get(), false},
      {2, form->tone.Burn_Dodge_Saturation_Contrast_Frame.get(), false},
      {4, form->qualify.ColorShift_Noise_Frame.get(), true},
      {5, form->qualify.ColorShift_Noise_Frame.get(), true},
      {6, form->mix.ColorMix_Frame.get(), true},
      {8, form->tone.Burn_Dodge_Saturation_Contrast_Frame.get(), false},
      {10, form->tone.Sharpen_Blur_Frame.get(), false},
  };
  zanButtonPanel& toggle = *form->tools.Parameters_Visible_zanButtonPanel;
  for (const Case& c : cases) {
    Choose(c.function);
    EXPECT_EQ(form->Shown_Parameter_Frame(), c.frame) << c.function;
    EXPECT_EQ(c.frame->Visible(), !c.overlay) << c.function;
    EXPECT_EQ(toggle.Visible(), c.overlay) << c.function;
    // The toggle comes up released at each function, in step with the hidden frame; a state kept
    // from before would make the next press work the wrong way round.
    EXPECT_EQ(toggle.ButtonState(1), 0) << c.function;
    // Runs over the five parameter frames and skips the expected one, so a frame left over from
    // the previous function is caught.
    for (platform::Frame* other :
         {form->paint.Paint_Settings_Frame.get(), form->tone.Burn_Dodge_Saturation_Contrast_Frame.get(),
          form->qualify.ColorShift_Noise_Frame.get(), form->mix.ColorMix_Frame.get(),
          form->tone.Sharpen_Blur_Frame.get()}) {
      if (other != c.frame) {
        EXPECT_FALSE(other->Visible()) << other->Name() << " at " << c.function;
      }
    }
  }
}

TEST_F(WandFormFunctions, ContrastAfterSaturateKeepsTheToneRange) {
  // Both functions use these sliders, so saturate goes first: a range, value or legend it left
  // behind would show after contrast is chosen.
  Choose(3);
  Choose(2);
  for (const zanSlider* slider :
       {form->tone.Contrast_Saturation_zanSlider.get(), form->tone.ConSat_Value_zanSlider.get()}) {
    EXPECT_EQ(slider->Min(), -100) << slider->Name();
    EXPECT_EQ(slider->Max(), 100) << slider->Name();
    EXPECT_EQ(slider->Value(), 0) << slider->Name();
  }
  EXPECT_EQ(form->tone.Contrast_Saturation_zanSlider->LegendText(), "Contrast:");
}

TEST_F(WandFormFunctions, SharpenAndBlurLeaveOnlyBlackDownAndOnlySharpenZeroesTheOffsets) {
  Wand_Tone_Parameters& tone = form->tone;
  // True when the first three component panels have nothing down and the fourth has id 128 alone.
  const auto only_black = [&] {
    for (std::size_t i = 0; i < 4; ++i) {
      std::vector<std::int32_t> down;
      tone.Affect_Component_zanButtonPanel[i]->Get_Selected_ID_List(down);
      if (down != (i == 3 ? std::vector<std::int32_t>{128} : std::vector<std::int32_t>{})) {
        return false;
      }
    }
    return true;
  };
  Choose(9);
  // Puts a button down outside the fourth panel, so that the set-up of blur has something to
  // release.
  Press(*tone.Affect_Component_zanButtonPanel[0], 1);
  tone.Darken_Amount_zanSlider->set_Value(40);  // below the lighten amount: uncoupled
  // Needs a real offset here, as the checks that blur keeps it and sharpen clears it would
  // otherwise prove nothing.
  ASSERT_NE(tone.Darken_Amount_Offset(), 0);
  Choose(10);
  EXPECT_TRUE(only_black());
  EXPECT_NE(tone.Darken_Amount_Offset(), 0) << "blur leaves the offsets";
  // Spoils the component buttons again, so that the second check tests sharpen's own reset and not
  // what blur left.
  Press(*tone.Affect_Component_zanButtonPanel[2], 16);
  Choose(9);
  EXPECT_TRUE(only_black());
  EXPECT_EQ(tone.Darken_Amount_Offset(), 0);
  EXPECT_EQ(tone.Darken_Threshold_Offset(), 0);
}

TEST_F(WandFormFunctions, TheToggleShowsTheOverlayAndItsReleaseHandsTheViewBack) {
  Wand_Tool_Area& tools = form->tools;
  Press(*tools.Select_Tool_zanButtonPanel, 5);
  Choose(4);
  zanButtonPanel& toggle = *tools.Parameters_Visible_zanButtonPanel;
  platform::Frame& frame = *form->qualify.ColorShift_Noise_Frame;

  Press(toggle, 1);
  EXPECT_TRUE(frame.Visible());
  // The overlay is placed in the coordinates of the frame that holds Wand_Frame, so the panel's
  // top inside Wand_Frame is added to that frame's own top.
  EXPECT_EQ(frame.Top(), form->Wand_Frame->Top() + tools.Mask_Tool_zanButtonPanel->Top());
  EXPECT_EQ(frame.Left(), form->Wand_Frame->Left() + form->Function_Parameters_Shape->Left());
  EXPECT_EQ(frame.Width(), form->Function_Parameters_Shape->Width());
  for (const std::int32_t id : {1, 5, 8}) {
    EXPECT_FALSE(tools.Select_Tool_zanButtonPanel->Enabled(id)) << id;
  }
  EXPECT_FALSE(tools.Mask_Preview_zanButtonPanel->Enabled(1));

  // Sampling from the frame, then the toggle released: the view selects again.
  Press(*form->qualify.Qualify_Color_Sample_zanButtonPanel, 1);
  // Action 2 is the sampling state; without it the return to 4 below would show nothing.
  ASSERT_EQ(view.ZoomViewAction(), 2);
  view.Clear_Calls();
  Press(toggle, 1);
  EXPECT_FALSE(frame.Visible());
  EXPECT_TRUE(tools.Select_Tool_zanButtonPanel->Enabled(5));
  EXPECT_TRUE(tools.Mask_Preview_zanButtonPanel->Enabled(2));
  // Releasing the toggle sends the function's set once more, and no other set.
  EXPECT_EQ(Sets(), Strings{"SetHSVScaleParameters"});
  EXPECT_EQ(form->qualify.Qualify_Color_Sample_zanButtonPanel->ButtonState(1), 0);
  EXPECT_EQ(view.ZoomViewAction(), 4);
  EXPECT_EQ(view.ZoomViewTool(), 6) << "the rectangle's code";

  Choose(6);
  Press(toggle, 1);
  // Drops what showing the frame sent, so that the push found below belongs to the release.
  view.Clear_Calls();
  Press(toggle, 1);
  EXPECT_EQ(Sets(), Strings{"SetColorMix"});

  // Outside the overlay functions the toggle does nothing.
  Choose(2);
  view.Clear_Calls();
  // The toggle is hidden at function 2 and cannot be clicked, so its handler is called directly.
  form->Parameters_Visible_ButtonPressed(2);
  EXPECT_TRUE(form->tone.Burn_Dodge_Saturation_Contrast_Frame->Visible());
  EXPECT_TRUE(tools.Select_Tool_zanButtonPanel->Enabled(1));
  EXPECT_TRUE(view.Calls().empty());
}

}  // namespace
}  // namespace korvo::test
