// The Wand window's tool area on the recording view: the codes the selection tools and the
// functions hand the view, the selection commands, the two mask-preview modes, feathering on
// release only, and panels built once per load and refreshed at every set-up.
#include "wand/wand_tool_area.h"

#include "wand/tests/wand_fixture.h"
#include "wand/wand_functions.h"

namespace korvo::test {
namespace {

// Presses the tool area's panels on the fixture's form and compares what the recording view was
// told. The selection and preview panels keep their state across functions, so a test that goes on
// to another function starts from what the last one left down.
class WandToolArea : public WandFixture {};

TEST_F(WandToolArea, EachSelectionToolButtonHandsTheViewItsToolCode) {
  struct Case {
    const char* name;
    std::int32_t button;
    std::int32_t tool;
  };
  // The view's codes do not follow the button order: the first four buttons give 10 to 13, while
  // the shapes give 6, 8, 4 and 5.
  const Case cases[] = {{"wand", 1, 10},    {"alternate wand", 2, 11}, {"island wand", 3, 12},
                        {"bucket", 4, 13},  {"rectangle", 5, 6},       {"ellipse", 6, 8},
                        {"polyline", 7, 4}, {"curve", 8, 5}};
  for (const Case& c : cases) {
    Press(*form->tools.Select_Tool_zanButtonPanel, c.button);
    EXPECT_EQ(view.ZoomViewTool(), c.tool) << c.name;
  }
  // The id -2 addresses the whole panel, so this lifts the tool that was down. The handler is then
  // called directly, since a press would put a button down again.
  form->tools.Select_Tool_zanButtonPanel->set_ButtonState(-2, 0);
  form->tools.Select_Tool_ButtonPressed();
  EXPECT_EQ(view.ZoomViewTool(), 1) << "no tool down gives the view's plain tool";
}

TEST_F(WandToolArea, EachFunctionHasItsMaskActionAndEachMaskButtonItsCommand) {
  // Indexed by function number, with 0 and 11 standing for numbers outside the range. Contrast and
  // saturation share action 12; the tables they send tell them apart.
  const std::int32_t actions[] = {0, 6, 12, 12, 15, 16, 13, 9, 8, 11, 10, 0};
  for (std::int32_t function = 1; function <= 10; ++function) {
    form->Wand_Function_ButtonPressed(function);
    EXPECT_EQ(view.MaskAction(), actions[function]) << "function " << function;
  }
  // The window never stands on another function number; there the view would get no action.
  for (const std::int32_t none : {0, 11}) {
    EXPECT_EQ(Return_Mask_Action(none), actions[none]) << "function " << none;
  }
  struct Case {
    std::int32_t button;
    const char* member;
  };
  for (const Case& c : {Case{1, "SelectNone"}, Case{2, "SelectInverse"}, Case{3, "SelectAll"}}) {
    // Cleared for each button, so that exactly one call can be demanded. The size is asserted
    // because the next line would otherwise read an empty list.
    view.Clear_Calls();
    Press(*form->tools.Mask_Tool_zanButtonPanel, c.button);
    ASSERT_EQ(view.Calls().size(), 1u) << c.member;
    EXPECT_EQ(view.Calls()[0].Member, c.member);
  }
}

// Button 1 is the marching ants, button 2 the effect. They switch independently, but at least one
// stays down: from ants alone, pressing 2 gives both, pressing 1 leaves the effect, and pressing 2
// again falls back to the ants instead of showing neither.
TEST_F(WandToolArea, ReleasingTheOnlyPreviewButtonPutsTheMarchingAntsBackDown) {
  zanButtonPanel& preview = *form->tools.Mask_Preview_zanButtonPanel;
  Press(preview, 2);  // effect on beside the ants
  EXPECT_TRUE(view.ShowMarchingAnts());
  EXPECT_TRUE(view.PreviewMaskAction());
  Press(preview, 1);  // ants off: the effect alone
  EXPECT_FALSE(view.ShowMarchingAnts());
  EXPECT_TRUE(view.PreviewMaskAction());
  Press(preview, 2);  // nothing would be down
  EXPECT_EQ(preview.ButtonState(1), 2) << "the marching ants return";
  EXPECT_TRUE(view.ShowMarchingAnts());
  EXPECT_FALSE(view.PreviewMaskAction());
}

TEST_F(WandToolArea, APreviewPressWhileTheOriginalIsShownSwitchesToTheEditedPicture) {
  Press(*form->Preview_zanButtonPanel, 1);
  // The original is set on the view by hand, so that the test does not depend on what the panel
  // press itself sends. Clearing the record afterwards leaves only the calls of the second press.
  view.set_ShowOriginal(true);
  view.Clear_Calls();
  Press(*form->tools.Mask_Preview_zanButtonPanel, 2);
  EXPECT_EQ(form->Preview_zanButtonPanel->Get_Selected_Button_ID(), 2);
  EXPECT_FALSE(view.ShowOriginal());
  EXPECT_TRUE(view.AutoPaint()) << "painting resumes once the preview is set";
  const auto paints = view.Calls_Of("set_AutoPaint");
  // One call turns painting off before the preview changes and one turns it on after; the first
  // argument and the final state together prove that order.
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].Arguments[0], "False");
}

TEST_F(WandToolArea, DraggingTheFeatheringSliderSendsNothingUntilItIsReleased) {
  zanSlider& feather = *form->tools.Mask_Feather_zanSlider;
  view.Clear_Calls();
  // Raising Change with false stands for a pointer still moving. Setting the value from code
  // counts as a finished change and is sent at once.
  feather.Change.raise(false);
  feather.Change.raise(false);
  EXPECT_TRUE(view.Calls_Of("set_MaskFeathering").empty());
  feather.set_Value(5);
  EXPECT_EQ(view.Last_Arguments("set_MaskFeathering"), std::vector<std::string>{"5"});
}

TEST_F(WandToolArea, PanelsAreBuiltOncePerLoadAndStartAfreshAfterAReload) {
  // The tool area is a member of the form, so this reference outlives Unload. The panels are
  // reached through it afresh each time, because the reload makes them again.
  Wand_Tool_Area& tools = form->tools;
  Press(*tools.Select_Tool_zanButtonPanel, 6);
  // The effect goes down before the ants go up. In the other order the ants would be the only
  // button down and would come straight back, leaving both down after the second press.
  Press(*tools.Mask_Preview_zanButtonPanel, 2);
  Press(*tools.Mask_Preview_zanButtonPanel, 1);
  tools.Mask_Feather_zanSlider->set_Value(1);
  form->Wand_Function_ButtonPressed(2);
  EXPECT_EQ(tools.Select_Tool_zanButtonPanel->Get_Selected_Button_ID(), 6) << "ellipse stays";
  EXPECT_EQ(view.ZoomViewTool(), 8);
  EXPECT_EQ(tools.Mask_Preview_zanButtonPanel->Get_Selected_Button_ID(), 2);
  EXPECT_EQ(view.MaskFeathering(), 1);

  form->Unload();
  form->Wand_Dialog(1, {program.Key(1)});
  // None of the earlier choices survive the reload: ellipse, effect alone and feathering 1 give
  // way to the wand, ants alone and feathering 3. Only a new load does this; the change of
  // function above kept them.
  form->Wand_Function_ButtonPressed(10);
  EXPECT_EQ(tools.Select_Tool_zanButtonPanel->Get_Selected_Button_ID(), 1) << "wand tool";
  EXPECT_EQ(view.ZoomViewTool(), 10);
  EXPECT_EQ(tools.Mask_Preview_zanButtonPanel->Get_Selected_Button_ID(), 1) << "ants alone";
  EXPECT_TRUE(view.ShowMarchingAnts());
  EXPECT_FALSE(view.PreviewMaskAction());
  EXPECT_EQ(view.MaskFeathering(), 3);
  EXPECT_EQ(tools.Mask_Preview_zanButtonPanel->Tooltip(2), "Preview blur");
}

TEST_F(WandToolArea, TheEffectButtonNamesEachFunction) {
  const char* tooltips[] = {"Preview paint",       "Preview contrast",        "Preview saturation",
                            "Preview color shift", "Preview noise reduction", "Preview color mix",
                            "Preview burn",        "Preview dodge",           "Preview sharpen",
                            "Preview blur"};
  for (std::int32_t function = 1; function <= 10; ++function) {
    form->Wand_Function_ButtonPressed(function);
    zanButtonPanel& preview = *form->tools.Mask_Preview_zanButtonPanel;
    EXPECT_EQ(preview.Tooltip(2), tooltips[function - 1]);
    // Buttons are stored by position, so the id 2 is turned into an index before the record is
    // read.
    const auto& record = preview.Engine().Button(preview.Engine().Index_Of_ID(2));
    EXPECT_NE(record.Picture, nullptr) << "function " << function << " has a picture";
  }
}

TEST_F(WandToolArea, ARefreshAfterTheOverlayToggleHidesItAndEnablesTheTools) {
  Wand_Tool_Area& tools = form->tools;
  form->Wand_Function_ButtonPressed(4);
  EXPECT_TRUE(tools.Parameters_Visible_zanButtonPanel->Visible());
  // The toggle down, as the window leaves it while the overlay frame is shown.
  tools.Parameters_Visible_zanButtonPanel->set_ButtonState(1, 2);
  // Both panels are disabled as a whole by -2, then checked button by button after the refresh, so
  // that a single button left disabled shows up.
  tools.Select_Tool_zanButtonPanel->set_Enabled(-2, false);
  tools.Mask_Preview_zanButtonPanel->set_Enabled(-2, false);
  form->Wand_Function_ButtonPressed(9);
  EXPECT_FALSE(tools.Parameters_Visible_zanButtonPanel->Visible());
  EXPECT_EQ(tools.Parameters_Visible_zanButtonPanel->ButtonState(1), 0);
  for (std::int32_t id = 1; id <= 8; ++id) {
    EXPECT_TRUE(tools.Select_Tool_zanButtonPanel->Enabled(id)) << "tool " << id;
  }
  EXPECT_TRUE(tools.Mask_Preview_zanButtonPanel->Enabled(1));
  EXPECT_TRUE(tools.Mask_Preview_zanButtonPanel->Enabled(2));
}

// Checks positions in screen pixels with one pixel of tolerance. Three mask buttons make 99
// pixels, 33 each, and both right-hand panels end at 286 whatever their width, so a wider panel
// has to start further left.
TEST_F(WandToolArea, TheRightHandPanelsKeepTheirRightEdgeAndTheToolsStandInTwoRows) {
  Wand_Tool_Area& tools = form->tools;
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // Designed at 12 twips per pixel and scaled by F: the designed pixels on this screen, give
  // or take the pixel the controls round their design twips to.
  EXPECT_NEAR(tools.Mask_Preview_zanButtonPanel->Left() +
                  tools.Mask_Preview_zanButtonPanel->Width(), 286 * px, px);
  EXPECT_NEAR(tools.Mask_Tool_zanButtonPanel->Left() + tools.Mask_Tool_zanButtonPanel->Width(),
              286 * px, px);
  EXPECT_NEAR(tools.Mask_Tool_zanButtonPanel->Width(), 99 * px, px) << "three buttons";
  EXPECT_NEAR(tools.Select_Tool_zanButtonPanel->Left(), 3 * px, px);
  EXPECT_NEAR(tools.Mask_Feather_zanSlider->Width(), 40 * px, px);
  std::int32_t l1, t1, r1, b1, l5, t5, r5, b5;
  // Button 5 has the same left edge as button 1 and starts below its bottom, which shows that the
  // row breaks after the fourth tool.
  tools.Select_Tool_zanButtonPanel->Get_Button_Rectangle(1, l1, t1, r1, b1);
  tools.Select_Tool_zanButtonPanel->Get_Button_Rectangle(5, l5, t5, r5, b5);
  EXPECT_EQ(l5, l1) << "the shape tools start a second row";
  EXPECT_GT(t5, b1);
}

}  // namespace
}  // namespace korvo::test
