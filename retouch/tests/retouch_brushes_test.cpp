// The Retouch window's brushes, brush effects and colour mix: what it hands a recording view
// for each control a person uses, and, with the real view, strokes of every brush function
// painted with the mouse, recorded as one patch and undone exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "platform/forms/testing/forms_gtest.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {
namespace {

using Arguments = std::vector<std::string>;

std::vector<testing::Test_Picture> Pictures() {
  // The strokes' size check shows that Key(1) opens the 64 x 48 picture. The second has the sides
  // swapped.
  return {{.name = "a.tif", .width = 64, .height = 48, .type = Image_Type_TIFF},
          {.name = "b.tif", .width = 48, .height = 64, .type = Image_Type_TIFF}};
}

// The window on a recording view.
class RetouchBrushes : public platform::test::FormsTest {
 protected:
  RetouchBrushes() { Set_Design_Size(800, 600, 12); }
  // A test may have closed the window itself, so the form is unloaded only while it is loaded,
  // before the members it refers to are destroyed.
  ~RetouchBrushes() override {
    if (form.Loaded()) form.Unload();
  }
  // The log is emptied before the opening, so Last and Count see what this opening sent and
  // nothing from an earlier one.
  void Open(std::int32_t function) {
    fake.Clear_Calls();
    form.Retouch_Dialog(function, {program.Key(1)});
  }
  Arguments Last(std::string_view member) { return fake.Last_Arguments(member); }
  std::size_t Count(std::string_view member) { return fake.Calls_Of(member).size(); }
  // A button pressed by the person: its state as the panel leaves it, then the event.
  static void Press(zanButtonPanel& panel, std::int32_t id, std::int32_t state = 2) {
    // The state goes in before the event because handlers may read the panel and not the event's
    // arguments, as the tonal range test shows with no button down.
    panel.set_ButtonState(id, state);
    panel.ButtonPressed.raise(1, 0, state, id);
  }
  static void Drag(zanSlider& slider, std::int32_t value) {
    // A drag reports its moves as not final; the person's release reports the last one.
    slider.Change.raise(false);
    // The new value itself raises the final change, so no second event is raised by hand. Setting
    // the value the slider already has would therefore send nothing.
    slider.set_Value(value);
  }

  testing::Window_Test_Host program{env().temp_dir(), Pictures()};
  test::Fake_Zoom fake;
  std::shared_ptr<zanGeometricSelection> selection = std::make_shared<zanGeometricSelection>();
  // The form is built on program.form and a pointer to fake, so it has to be declared after both:
  // members are destroyed in reverse order, and the form goes first.
  Retouch_Form form{program.form, {nullptr, &fake}};
  // The test and the form share this one selection, so an outline set on it by a test is the
  // outline the form finds in the view.
  void SetUp() override { fake.Answer("zanZoomView_Selection", selection); }
};

TEST_F(RetouchBrushes, OpeningHandsTheViewTheFivePixelRoundBrushAndTheFunctionsAction) {
  Open(11);
  // The size button's number goes out as (size - 1) / 2: 5 gives 2 here and 299 gives 149 below.
  // The rest are the opacity 100 % as 255, profile 1, and the hardness 75 % as 191 (191.25
  // rounded).
  EXPECT_EQ(Last("SetRoundBrush"), (Arguments{"2", "255", "1", "191"}));
  EXPECT_EQ(fake.ZoomViewTool(), 0);
  EXPECT_EQ(fake.ZoomViewAction(), 9);
  EXPECT_FALSE(fake.BuildUpPaint());
  EXPECT_EQ(form.Brush_Size_zanButtonPanel->ButtonState(5), 2);
  EXPECT_EQ(form.Brush_Definition_zanButtonPanel->ButtonState(2), 2);
  EXPECT_FALSE(form.Brush_Definition_zanButtonPanel->Enabled(2)) << "shapes wait for outlining";

  // Size 1 takes another route: a pixel brush that is sent the opacity alone, without profile or
  // hardness.
  Press(*form.Brush_Size_zanButtonPanel, 1);
  EXPECT_EQ(Last("SetPixelBrush"), Arguments{"255"});
  Press(*form.Brush_Size_zanButtonPanel, 299);
  EXPECT_EQ(Last("SetRoundBrush").front(), "149");

  form.Build_Up_Check->set_Value(platform::vbChecked);
  EXPECT_EQ(Last("set_BuildUpPaint"), Arguments{"True"});
  Press(*form.Brush_Profile_zanButtonPanel, 4);
  EXPECT_EQ(Last("set_BrushProfile"), Arguments{"4"});
}

TEST_F(RetouchBrushes, SlidersBecomeBytesAndSendNothingWhileDraggedOrAtNoOpacity) {
  Open(1);
  struct Row {
    std::int32_t percent;
    const char* byte;
  };
  // Each row moves both sliders (a value a slider already has raises no change).
  const Row rows[] = {{50, "128"}, {25, "64"}, {1, "3"}, {0, "0"}, {100, "255"}, {75, "191"}};
  // The window opens with opacity 100 and hardness 75, so the first row moves both sliders, and
  // each later row differs from the one before it. Rounding shows in 50 % = 127.5, which goes to
  // the even 128, and in 1 % = 2.55, which gives 3.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.percent);
    fake.Clear_Calls();
    Drag(*form.Brush_Hardness_zanSlider, row.percent);
    EXPECT_EQ(Last("set_BrushHardness"), Arguments{row.byte});
    fake.Clear_Calls();
    Drag(*form.Brush_Opacity_zanSlider, row.percent);
    // Last gives an empty list when the member was not called, which is what 0 % opacity must lead
    // to. A hardness of 0 is sent as an ordinary value.
    EXPECT_EQ(Last("set_BrushOpacity"), row.percent ? Arguments{row.byte} : Arguments{});
  }
  fake.Clear_Calls();
  // Changes marked as not final, with no move behind them, must leave the log wholly empty, not
  // just free of the two brush setters.
  form.Brush_Hardness_zanSlider->Change.raise(false);
  form.Brush_Opacity_zanSlider->Change.raise(false);
  EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(RetouchBrushes, OutliningACustomBrushKeepsItsOutlineForTheCustomBrush) {
  Open(1);
  zanButtonPanel& definition = *form.Brush_Definition_zanButtonPanel;
  zanButtonPanel& sample = *form.Paint_Sample_zanButtonPanel;
  zanButtonPanel& custom = *form.Custom_Brush_zanButtonPanel;
  // The custom brush before any outline was drawn takes the selection as it stands.
  Press(custom, 1);
  EXPECT_EQ(Count("SetBrushFromSelection"), 1u);
  // The sizes and the custom brush exclude each other: taking the custom brush lifts the size
  // button, and 0 means that none is down.
  EXPECT_EQ(form.Brush_Size_zanButtonPanel->Get_Selected_Button_ID(), 0);

  // The sample button is put down by hand first, otherwise the check that outlining lifts it would
  // hold without any work by the form.
  sample.set_ButtonState(1, 2);
  // Button 1 of the definition panel turns outlining on: the view gets action 3 and the tool of
  // the shape that is down, which is still button 2 from the opening.
  Press(definition, 1);
  EXPECT_EQ(sample.ButtonState(1), 0);
  EXPECT_FALSE(sample.Enabled(1));
  EXPECT_EQ(custom.ButtonState(1), 0);
  EXPECT_EQ(fake.ZoomViewAction(), 3);
  EXPECT_EQ(fake.ZoomViewTool(), 7) << "the circle is down";

  fake.Clear_Calls();
  Press(definition, 8);
  // This stops the test when the number of calls is off, because the checks below pick calls 0, 1
  // and 4 by position.
  ASSERT_EQ(fake.Calls().size(), 5u);
  EXPECT_EQ(fake.Calls()[0].Member, "set_ZoomViewTool");
  EXPECT_EQ(fake.Calls()[1].Member, "set_DrawProportional");
  EXPECT_EQ(fake.Calls()[4].Arguments, Arguments{"3"});
  fake.Clear_Calls();
  Press(definition, 16);
  EXPECT_EQ(Last("set_ZoomViewTool"), Arguments{"6"});
  EXPECT_EQ(Count("set_DrawProportional"), 0u) << "the rectangle draws freely";

  // Set straight on the shared selection, this rectangle stands for the outline a person would
  // draw in the view.
  selection->Set_Rectangle(5, 5, 20, 15);
  fake.Clear_Calls();
  Press(custom, 1);
  // Taking the custom brush ends the outlining: its button comes up, sampling is enabled again,
  // the brush is made from the selection, and the view returns to action 6 of function 1.
  EXPECT_EQ(definition.ButtonState(1), 0);
  EXPECT_TRUE(sample.Enabled(1));
  EXPECT_EQ(Count("SetBrushFromSelection"), 1u);
  std::vector<std::int32_t> points;
  EXPECT_GE(selection->ReturnSelectionPoints(points), 1) << "the outline brought back";
  EXPECT_EQ(fake.ZoomViewAction(), 6);

  // A size paints round again; the outline stays kept, also past an empty outline.
  Press(*form.Brush_Size_zanButtonPanel, 9);
  EXPECT_EQ(custom.ButtonState(1), 0);
  EXPECT_EQ(Last("SetRoundBrush").front(), "4");
  // Outlining begins again and is left with an empty selection. Leaving it that way must not
  // overwrite the rectangle kept earlier, so the custom brush still finds points to bring back.
  Press(definition, 1);
  selection->ClearSelection(false);
  Press(*form.Brush_Size_zanButtonPanel, 9);
  Press(custom, 1);
  EXPECT_GE(selection->ReturnSelectionPoints(points), 1) << "the earlier outline is kept";
}

TEST_F(RetouchBrushes, ReopeningReturnsEveryBrushControlToItsDefault) {
  Open(1);
  Press(*form.Brush_Size_zanButtonPanel, 99);
  Press(*form.Brush_Profile_zanButtonPanel, 3);
  form.Brush_Opacity_zanSlider->set_Value(30);
  form.Brush_Hardness_zanSlider->set_Value(10);
  form.Build_Up_Check->set_Value(platform::vbChecked);
  // Outlining is turned on before another shape is pressed, because the shape buttons are disabled
  // outside it. The window is thus closed in the middle of outlining, the state hardest to reset.
  Press(*form.Brush_Definition_zanButtonPanel, 1);
  Press(*form.Brush_Definition_zanButtonPanel, 32);
  // A refused close would leave the first opening's controls standing, and the checks below would
  // no longer be about a reopening.
  ASSERT_TRUE(form.Close_Window());
  Open(2);
  EXPECT_EQ(form.Brush_Size_zanButtonPanel->Get_Selected_Button_ID(), 5);
  EXPECT_EQ(form.Brush_Profile_zanButtonPanel->Get_Selected_Button_ID(), 1);
  EXPECT_EQ(form.Brush_Definition_zanButtonPanel->Get_Selected_Button_ID(), 2);
  EXPECT_EQ(form.Brush_Opacity_zanSlider->Value(), 100);
  EXPECT_EQ(form.Brush_Hardness_zanSlider->Value(), 75);
  EXPECT_EQ(form.Build_Up_Check->Value(), platform::vbUnchecked);
  EXPECT_FALSE(fake.BuildUpPaint());
  EXPECT_EQ(Last("SetRoundBrush"), (Arguments{"2", "255", "1", "191"}));
  // Action 5 belongs to function 2. The outlining action 3, in force when the window closed, has
  // not survived.
  EXPECT_EQ(fake.ZoomViewAction(), 5);
}

TEST_F(RetouchBrushes, EachFunctionSetsItsOwnActionAndFrames) {
  Open(1);
  // Written out again on purpose and not read from the table under test, so that a changed action
  // has to be changed here as well.
  const std::int32_t actions[] = {6, 5, 7, 15, 15, 16, 12, 12, 15, 13, 9, 8, 11, 10};
  for (std::int32_t f = 1; f <= 14; ++f) {
    EXPECT_EQ(Return_Function_Action(f), actions[f - 1]) << f;
  }
  EXPECT_EQ(Return_Function_Action(0), 0);
  EXPECT_EQ(Return_Function_Action(15), 0);

  struct Row {
    std::int32_t function;
    bool tone, sharpen, application;
  };
  // These nine are the functions with the Brush frame. Functions 7, 8, 11 and 12 share the tone
  // frame, 13 and 14 the sharpen and blur frame; 1 and 10 have the application button, and 2 has
  // none of the three.
  const Row rows[] = {{1, false, false, true},  {2, false, false, false}, {7, true, false, false},
                      {8, true, false, false},  {10, false, false, true}, {11, true, false, false},
                      {12, true, false, false}, {13, false, true, false}, {14, false, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.function);
    form.Retouch_Function_ButtonPressed(row.function);
    // The loop above has already checked Return_Function_Action against literal numbers, so it can
    // serve as the expected value here.
    EXPECT_EQ(fake.ZoomViewAction(), Return_Function_Action(row.function));
    EXPECT_EQ(form.Burn_Dodge_Saturation_Contrast_Frame->Visible(), row.tone);
    EXPECT_EQ(form.Sharpen_Blur_Frame->Visible(), row.sharpen);
    EXPECT_EQ(form.Brush_Action_Parameters_Frame->Visible(), row.application);
  }
}

TEST_F(RetouchBrushes, TheApplicationButtonOpensThePaintSettingsOrTheMixMatrix) {
  Open(1);
  zanButtonPanel& application = *form.Brush_Action_Parameters_zanButtonPanel;
  // One button serves two functions: under function 1 it opens the paint settings, under function
  // 10 the mix matrix. State 2 opens the frame and state 0 closes it.
  Press(application, 1, 2);
  EXPECT_TRUE(form.Paint_Settings_Frame->Visible());
  EXPECT_FALSE(form.Retouch_ColorMix_Frame->Visible());
  Press(application, 1, 0);
  EXPECT_FALSE(form.Paint_Settings_Frame->Visible());
  form.Retouch_Function_ButtonPressed(10);
  EXPECT_FALSE(form.Retouch_ColorMix_Frame->Visible());
  Press(application, 1, 2);
  EXPECT_TRUE(form.Retouch_ColorMix_Frame->Visible());
  // Function 11 hides the matrix without lifting the button, so going back to function 10 shows it
  // again with no new press.
  form.Retouch_Function_ButtonPressed(11);
  EXPECT_FALSE(form.Retouch_ColorMix_Frame->Visible());
  form.Retouch_Function_ButtonPressed(10);
  EXPECT_TRUE(form.Retouch_ColorMix_Frame->Visible()) << "the button is still down";
}

TEST_F(RetouchBrushes, BurnAndDodgeSendTheirStrengthAndTonalRange) {
  Open(11);
  // The opening strength of 25 % is 63.75, sent as 64. The second argument is the number of the
  // tonal range button that is down, 2 at the opening.
  EXPECT_EQ(Last("SetExposureControl"), (Arguments{"64", "2"}));
  EXPECT_EQ(form.Effect_Strength_zanSlider->Value(), 25);
  Press(*form.Tonal_Range_zanButtonPanel, 1);
  EXPECT_EQ(Last("SetExposureControl"), (Arguments{"64", "1"}));
  Drag(*form.Effect_Strength_zanSlider, 100);
  EXPECT_EQ(Last("SetExposureControl"), (Arguments{"255", "1"}));

  fake.Clear_Calls();
  // With all range buttons up there is no range to send, so neither the panel's event nor a move
  // of the strength slider may reach the view.
  form.Tonal_Range_zanButtonPanel->set_ButtonState(-2, 0);
  form.Tonal_Range_zanButtonPanel->ButtonPressed.raise(1, 0, 0, 1);
  form.Effect_Strength_zanSlider->set_Value(50);
  EXPECT_EQ(Count("SetExposureControl"), 0u) << "no tonal range is down";

  // The button goes down without an event, so the 3 expected next can come only from the set-up
  // reading the panel. The strength is 64 again although the slider stood at 50, since choosing a
  // function puts it back to 25 %.
  form.Tonal_Range_zanButtonPanel->set_ButtonState(3, 2);
  form.Retouch_Function_ButtonPressed(12);
  EXPECT_EQ(Last("SetExposureControl"), (Arguments{"64", "3"}));
  EXPECT_EQ(fake.ZoomViewAction(), 8);
}

TEST_F(RetouchBrushes, ContrastSendsItsToneCurveAndSaturateItsScaleTables) {
  std::vector<std::int32_t> identity(256);
  // The identity table gives each level back unchanged. It is what the form must send for a
  // component it leaves alone.
  for (std::int32_t i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = i;
  Open(7);
  // The size is settled before single levels are read from the table.
  ASSERT_EQ(fake.Last_Value_Map().size(), 256u);
  EXPECT_EQ(fake.Last_Saturation_Map(), identity);
  // Contrast pushes levels apart: one below the middle gets darker and one above it lighter, while
  // the saturation table stays the identity.
  EXPECT_LT(fake.Last_Value_Map()[64], 64);
  EXPECT_GT(fake.Last_Value_Map()[192], 192);
  form.ConSat_Value_zanSlider->set_Value(50);
  EXPECT_EQ(fake.Last_Value_Map()[128], 192);
  form.ConSat_Value_zanSlider->set_Value(0);
  Press(*form.Tonal_Range_zanButtonPanel, 3);
  // With range 3 down, level 191 maps to itself, while at the opening level 192 came out above
  // 192: the range moves the point around which the curve turns.
  EXPECT_EQ(fake.Last_Value_Map()[191], 191);
  EXPECT_EQ(fake.Last_Saturation_Map(), identity);

  form.Retouch_Function_ButtonPressed(8);
  // Saturate starts with both factors at 1, so neither table changes anything until a slider is
  // moved.
  EXPECT_EQ(fake.Last_Saturation_Map(), identity);
  EXPECT_EQ(fake.Last_Value_Map(), identity);
  struct Row {
    std::int32_t position;
    const char* legend;
  };
  // The slider's position p stands for the factor 9.9 ^ (p / 100): 50 gives 3.146, shown as 3.15,
  // and -100 gives 1 / 9.9 = 0.101, shown as 0.1.
  for (const Row& row : {Row{100, " 9.9"}, Row{-100, " 0.1"}, Row{50, " 3.15"}}) {
    std::string legend;
    form.Contrast_Saturation_zanSlider->set_Value(row.position);
    form.Contrast_Saturation_zanSlider->RequestLegendValueString.raise(legend);
    EXPECT_EQ(legend, row.legend);
  }
  // A factor of about 2 doubles the levels; 0.1 keeps a tenth.
  form.Contrast_Saturation_zanSlider->set_Value(30);  // 9.9 ^ 0.3 = 1.99
  // Position -100 is the factor 0.101, so level 255 becomes 25.76, stored as 26. For saturation,
  // 100 x 1.989 gives 199.
  form.ConSat_Value_zanSlider->set_Value(-100);
  const std::vector<std::int32_t>& saturation = fake.Last_Saturation_Map();
  EXPECT_EQ(saturation[100], 199);
  EXPECT_EQ(fake.Last_Value_Map()[255], 26);
}

TEST_F(RetouchBrushes, SharpenCouplesItsSlidersAndBlurTakesOneComponentPanel) {
  Open(13);
  // In order: the lighten and darken amounts as fractions (75 % is 0.75), the radius, two
  // thresholds of which the darken one is argument 4, and the component number.
  EXPECT_EQ(Last("SetSharpenParameters"), (Arguments{"0.75", "0.75", "1.5", "2", "2", "128"}));
  Drag(*form.Lighten_Amount_zanSlider, 200);
  EXPECT_EQ(form.Darken_Amount_zanSlider->Value(), 200);
  EXPECT_EQ(Last("SetSharpenParameters"), (Arguments{"2", "2", "1.5", "2", "2", "128"}));
  // Until now the darken slider followed the lighten one. Moving it on its own ends that, so 300
  // on the lighten slider leaves darken at 100, sent as 1 in argument 1.
  Drag(*form.Darken_Amount_zanSlider, 100);
  Drag(*form.Lighten_Amount_zanSlider, 300);
  EXPECT_EQ(form.Darken_Amount_zanSlider->Value(), 100) << "moved apart, they are uncoupled";
  EXPECT_EQ(Last("SetSharpenParameters")[1], "1");

  struct Row {
    std::int32_t position;
    const char* threshold;
  };
  // The threshold does not follow a straight scale: one reaching 255 at position 99 would give 3
  // for position 1, not 1.
  for (const Row& row : {Row{0, "0"}, Row{1, "1"}, Row{99, "255"}}) {
    Drag(*form.Darken_Threshold_zanSlider, row.position);
    EXPECT_EQ(Last("SetSharpenParameters")[4], row.threshold) << row.position;
  }
  std::string legend;
  form.Sharpen_Blur_Radius_zanSlider->RequestLegendValueString.raise(legend);
  EXPECT_EQ(legend, " 1.5");

  form.Retouch_Function_ButtonPressed(14);
  EXPECT_EQ(Last("SetBlurParameters"), (Arguments{"1.5", "153", "128"}));
  // Four component panels act as one choice: pressing a button in one must lift whatever is down
  // in the other three.
  Press(*form.Affect_Component_zanButtonPanel[1], 8);
  for (const std::size_t other : {0u, 2u, 3u}) {
    EXPECT_EQ(form.Affect_Component_zanButtonPanel[other]->Get_Selected_Button_ID(), 0) << other;
  }
  EXPECT_EQ(Last("SetBlurParameters")[2], "8");
  // Green alone, then blue with Ctrl, clicked on the panel.
  zanButtonPanel& rgb = *form.Affect_Component_zanButtonPanel[0];
  // Adding a button with Ctrl is the panel's own work, so a real click is made in the middle of
  // the button's rectangle instead of raising the event by hand. A shift of 2 stands for Ctrl.
  const auto click = [&rgb](std::int32_t id, int shift) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    rgb.Get_Button_Rectangle(id, left, top, right, bottom);
    platform::test::click(rgb, QPoint((left + right) / 2, (top + bottom) / 2), 1, shift);
  };
  click(2, 0);
  EXPECT_EQ(Last("SetBlurParameters")[2], "2");
  click(4, 2);
  // The component numbers add up like bits: green 2 and blue 4 together are sent as 6.
  EXPECT_EQ(Last("SetBlurParameters")[2], "6");
  EXPECT_EQ(form.Affect_Component_zanButtonPanel[1]->Get_Selected_Button_ID(), 0);
}

TEST_F(RetouchBrushes, UnderARepairToolTheEffectFramesStayHidden) {
  Open(4);
  EXPECT_FALSE(form.Burn_Dodge_Saturation_Contrast_Frame->Visible());
  EXPECT_FALSE(form.Sharpen_Blur_Frame->Visible());
  EXPECT_FALSE(form.Paint_Frame->Visible());
  EXPECT_FALSE(form.Retouch_ColorMix_Frame->Visible());
  EXPECT_FALSE(form.Brush_Action_Parameters_Frame->Visible());
  for (const char* push : {"SetExposureControl", "SetMappingTables", "SetSharpenParameters",
                           "SetBlurParameters"}) {
    // Hidden frames must also stay silent: a repair tool sends none of the brush effects'
    // parameters to the view.
    EXPECT_EQ(Count(push), 0u) << push;
  }
  const std::vector<test::Fake_Call> actions = fake.Calls_Of("set_ZoomViewAction");
  ASSERT_FALSE(actions.empty());
  // The whole list is searched because the opening may set the action more than once; one of the
  // settings has to be the 15 of function 4.
  EXPECT_TRUE(std::any_of(actions.begin(), actions.end(),
                          [](const test::Fake_Call& call) { return call.Arguments[0] == "15"; }));
}

TEST_F(RetouchBrushes, TheColorMixBoxesSendTheirValuesLimitedToTheirRanges) {
  Open(10);
  // Four groups of four values come first, then the blend mode at 16 and the apply ratio at 17.
  // The rows below place Mix_Green_Text[1] at 1, Mix_Scale_Text[2] at 7 and Mix_Red_Text[0] at 12,
  // so index 0 of the boxes comes last.
  const Arguments defaults{"100", "0", "0", "100", "0", "100", "0", "100", "0",
                           "0",   "100", "100", "0", "0", "0", "100", "0", "0"};
  EXPECT_EQ(Last("SetColorMix"), defaults);
  EXPECT_EQ(form.Color_Mix.Luminance_Blend_Combo->ListIndex(), 0);

  struct Row {
    platform::TextBox* box;
    const char* text;
    std::size_t argument;
    const char* sent;
    bool marked;
  };
  const Row rows[] = {
      {&*form.Color_Mix.Mix_Green_Text[1], "250", 1, "200", true},
      {&*form.Color_Mix.Mix_Green_Text[1], "-250", 1, "-200", true},
      // Too long for 32 bits: marked, and limited by its sign.
      {&*form.Color_Mix.Mix_Green_Text[1], "123456789012", 1, "200", true},
      {&*form.Color_Mix.Mix_Green_Text[1], "-123456789012", 1, "-200", true},
      {&*form.Color_Mix.Mix_Green_Text[1], "-", 1, "0", false},
      {&*form.Color_Mix.Mix_Scale_Text[2], "", 7, "100", false},
      {&*form.Color_Mix.Mix_Scale_Text[2], "-", 7, "100", false},
      {&*form.Color_Mix.Mix_Red_Text[0], "40", 12, "40", false},
  };
  // Numbers beyond 200 either way are sent as the limit and the box turns red (ForeColor 255). An
  // empty box or a lone minus is no error: the box's default goes out unmarked, 0 for the green
  // box and 100 for the scale box.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    row.box->set_Text(row.text);
    EXPECT_EQ(Last("SetColorMix")[row.argument], row.sent);
    EXPECT_EQ(row.box->ForeColor() == 255, row.marked);
  }

  struct Apply {
    const char* text;
    const char* mode;
    const char* ratio;
  };
  // The mode sent is the list index plus one, so 1 gives 2 here and 2 gives 3 at the end, as long
  // as the ratio is above 0.
  form.Color_Mix.Luminance_Blend_Combo->set_ListIndex(1);
  const Apply applies[] = {{"150", "2", "100"},
                           {"0", "0", "0"},
                           {"", "0", "0"},
                           {"-5", "0", "-5"},
                           {"123456789012", "2", "100"},
                           {"-123456789012", "0", "-2147483648"},
                           {"50", "2", "50"}};
  // A ratio of 0 or less turns the blend off with mode 0. Above 100 the ratio is cut to 100, but
  // below 0 it passes as it is: -5 stays -5, and a number too long for 32 bits becomes the
  // smallest one they hold.
  for (const Apply& apply : applies) {
    SCOPED_TRACE(apply.text);
    form.Color_Mix.Mix_Apply_Text->set_Text(apply.text);
    EXPECT_EQ(Last("SetColorMix")[16], apply.mode);
    EXPECT_EQ(Last("SetColorMix")[17], apply.ratio);
  }
  // The last text applied, 50, lies within the range, so the red left by the earlier ones must be
  // gone again.
  EXPECT_EQ(form.Color_Mix.Mix_Apply_Text->ForeColor() == 255, false);
  form.Color_Mix.Mix_Apply_Text->set_Text("150");
  EXPECT_EQ(form.Color_Mix.Mix_Apply_Text->ForeColor(), 255u);
  form.Color_Mix.Mix_Apply_Text->set_Text("50");
  form.Color_Mix.Luminance_Blend_Combo->set_ListIndex(2);
  EXPECT_EQ(Last("SetColorMix")[16], "3");
  EXPECT_EQ(Last("SetColorMix")[17], "50");
}

TEST_F(RetouchBrushes, TheColorMixBoxesSwallowLettersAndShowTheirFocus) {
  Open(10);
  platform::TextBox& box = *form.Color_Mix.Mix_Red_Text[1];
  // Colours are stored blue, green, red from the high byte down, so 0x8080FF is a light red. A
  // value with the top bit set names a system colour: 0x8000000F is the button face and 0x80000005
  // the window background.
  EXPECT_EQ(box.BackColor(), 0x8080FFu);
  EXPECT_EQ(form.Color_Mix.Mix_Green_Text[3]->BackColor(), 0x80FF80u);
  EXPECT_EQ(form.Color_Mix.Mix_Blue_Text[0]->BackColor(), 0xFF8080u);
  EXPECT_EQ(form.Color_Mix.Mix_Scale_Text[1]->BackColor(), 0x8000000Fu);
  EXPECT_EQ(form.Color_Mix.Mix_Apply_Text->BackColor(), 0x8000000Fu);
  // The focus events are raised directly, so the test does not depend on the window really holding
  // the keyboard focus. Leaving must bring back the box's own colour, not one shared by all boxes.
  box.GotFocus.raise();
  EXPECT_EQ(box.BackColor(), 0x80000005u);
  box.LostFocus.raise();
  EXPECT_EQ(box.BackColor(), 0x8080FFu);
  form.Color_Mix.Mix_Scale_Text[1]->GotFocus.raise();
  EXPECT_EQ(form.Color_Mix.Mix_Scale_Text[1]->BackColor(), 0x80000005u);
  form.Color_Mix.Mix_Scale_Text[1]->LostFocus.raise();
  EXPECT_EQ(form.Color_Mix.Mix_Scale_Text[1]->BackColor(), 0x8000000Fu);

  box.set_Text("");
  // Typed keys pass through the box's key filter, which setting the text does not do. The letters
  // are dropped, and so is a minus that follows digits.
  platform::test::type(box, "1a2b-");
  EXPECT_EQ(box.Text(), "12");
}

// The window on its real view: strokes painted with the mouse.
class RetouchStrokes : public platform::test::FormsTest {
 protected:
  RetouchStrokes() { Set_Design_Size(800, 600, 12); }
  ~RetouchStrokes() override {
    if (!form.Loaded()) return;
    // Unloading with patches still held asks whether to abandon them, so the answer has to be
    // scripted before Unload is called.
    if (form.Patches().Return_PatchCount() > 0) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    form.Unload();
  }
  zanZoom& view() { return *form.Preview_zanZoom; }
  QPoint At(int x, int y) {
    // Half a pixel is added so that the point falls in the middle of the picture pixel at the
    // view's zoom, not on the border with its neighbour.
    return {static_cast<int>(std::floor(view().ControlX(static_cast<float>(x) + 0.5f))),
            static_cast<int>(std::floor(view().ControlY(static_cast<float>(y) + 0.5f)))};
  }
  void Stroke(int x1, int x2, int y) {
    platform::test::mouse(view(), QEvent::MouseMove, At(x1, y), 0);
    platform::test::mouse(view(), QEvent::MouseButtonPress, At(x1, y), 1);
    // The drag goes in steps of two picture pixels, so the brush has to join its marks itself. The
    // release is placed at x2 even when an odd distance makes the last step fall short of it.
    for (int x = x1 + 2; x <= x2; x += 2) {
      platform::test::mouse(view(), QEvent::MouseMove, At(x, y), 1);
    }
    platform::test::mouse(view(), QEvent::MouseButtonRelease, At(x2, y), 1);
  }
  std::vector<std::int32_t> Shown() {
    return testing::Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID));
  }
  static std::int32_t Luminance(std::int32_t rgb) {
    // Weights of 3, 6 and 1 keep the sum in whole numbers, from 0 to 10 x 255 = 2550. It serves to
    // compare pixels, not as a level from 0 to 255.
    return ((rgb >> 16) & 255) * 3 + ((rgb >> 8) & 255) * 6 + (rgb & 255);
  }

  testing::Window_Test_Host program{env().temp_dir(), Pictures()};
  Retouch_Form form{program.form};
};

TEST_F(RetouchStrokes, AStrokeOfEachBrushFunctionChangesItsBandAloneAndUndoesExactly) {
  form.Retouch_Dialog(1, {program.Key(1)});
  const std::vector<std::int32_t> fixture = Shown();
  // The list holds one entry ahead of the pixels, which is why pixel() below adds 1 to its index.
  ASSERT_EQ(fixture.size(), 1u + 64 * 48);
  // A 9-pixel brush reaches 4 pixels from its centre; Reach allows 2 more for rounding and soft
  // edges. Changes must stay within rows 18 to 30 and columns 4 to 56.
  constexpr int Row = 24, From = 10, To = 50, Reach = 6;  // a 9-pixel brush
  const auto pixel = [](const std::vector<std::int32_t>& pixels, int x, int y) {
    return pixels[1 + static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)];
  };
  struct Case {
    std::int32_t function;
    std::function<void()> prepare;
  };
  // Some functions do nothing visible as they open: Saturate begins with identity tables and the
  // colour mix with its default matrix. Their prepare step moves a control so that the stroke has
  // something to change.
  const Case cases[] = {
      {1, [&] { view().SetPaintColor(0, 255, 250, 255, 250, 255, 250, 0, 0, 0, 0, 0, 0); }},
      {2, [&] { platform::test::click(view(), At(8, 6)); }},  // the clone's source
      {7, [] {}},
      {8, [&] { form.Contrast_Saturation_zanSlider->set_Value(100); }},
      {10, [&] { form.Color_Mix.Mix_Red_Text[1]->set_Text("0"); }},
      {11, [] {}},
      {12, [] {}},
      {13, [&] { form.Affect_Component_zanButtonPanel[0]->set_ButtonState(7, 2); }},
      {14, [&] { form.Affect_Component_zanButtonPanel[0]->set_ButtonState(7, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    form.Retouch_Function_ButtonPressed(c.function);
    form.Brush_Size_zanButtonPanel->set_ButtonState(9, 2);
    form.Brush_Size_zanButtonPanel->ButtonPressed.raise(1, 0, 2, 9);
    // This comes after the function is chosen, because choosing one can put its controls back to
    // their defaults.
    c.prepare();
    if (c.function == 13 || c.function == 14) {
      // The prepare step has only set the button's state; the event makes the form send it.
      // Component 7 is 1 + 2 + 4, the three colours together.
      form.Affect_Component_zanButtonPanel[0]->ButtonPressed.raise(1, 0, 2, 7);
    }
    Stroke(From, To, Row);
    const std::vector<std::int32_t> painted = Shown();
    std::int32_t changed = 0, outside = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (pixel(painted, x, y) == pixel(fixture, x, y)) continue;
        ++changed;
        if (std::abs(y - Row) > Reach || x < From - Reach || x > To + Reach) ++outside;
      }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);
    // The whole drag has to be recorded as one patch. The count is 1 in each round because the
    // round before ended with its stroke undone.
    EXPECT_EQ(form.Patches().Return_PatchCount(), 1);
    EXPECT_EQ(form.Patches().Return_PatchIndex(), 1);
    if (c.function == 11) {
      // The sum along the middle of the stroke is compared, not single pixels, since a pixel that
      // is already black cannot get darker.
      std::int64_t before = 0, after = 0;
      for (int x = From; x <= To; ++x) {
        before += Luminance(pixel(fixture, x, Row));
        after += Luminance(pixel(painted, x, Row));
      }
      EXPECT_LT(after, before) << "burn darkens";
    }
    if (c.function == 14) {
      // Both start at 2550, the highest value Luminance can give, so the first pixel always
      // replaces or equals it. Blur mixes the dark line with its lighter neighbours, which raises
      // the minimum.
      std::int32_t darkest_before = 10 * 255, darkest_after = 10 * 255;
      for (int x = From; x <= To; ++x) {
        darkest_before = std::min(darkest_before, Luminance(pixel(fixture, x, Row)));
        darkest_after = std::min(darkest_after, Luminance(pixel(painted, x, Row)));
      }
      EXPECT_GT(darkest_after, darkest_before) << "blur softens the dark line";
    }
    form.Save_Undo_ButtonPressed(5);
    // The complete list is compared, not just the band. The next round also relies on it, as its
    // changes are counted against the same fixture.
    EXPECT_EQ(Shown(), fixture);
  }
}

TEST_F(RetouchStrokes, ChoosingCloneAfterLoadingAStampDiscardsTheStamp) {
  form.Retouch_Dialog(3, {program.Key(1)});
  form.Stamp_Definition_zanButtonPanel->set_ButtonState(4, 2);
  form.Stamp_Definition_zanButtonPanel->ButtonPressed.raise(1, 0, 2, 4);
  // The stamp is taken from the view's selection, so a rectangle has to exist before button 1
  // loads it.
  view().SetRectangle(2, 2, 12, 12);
  form.Stamp_Operation_ButtonPressed(1);
  // Without a stamp really loaded at this point, the last check would pass even if choosing Clone
  // discarded nothing.
  ASSERT_TRUE(view().zanZoomView_Selection()->State().Stamp_Sampled);
  form.Retouch_Function_ButtonPressed(2);
  EXPECT_EQ(view().ZoomViewAction(), 5);
  EXPECT_FALSE(view().zanZoomView_Selection()->State().Stamp_Sampled);
}

}  // namespace
}  // namespace korvo
