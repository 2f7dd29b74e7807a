// The view's cursor choice: which pointer and modifier each action, tool, key state and place
// under the mouse gives, and the MouseIcon built from them only when the choice changes. The
// view is 200 x 150 with a 100 x 80 picture at ratio 1 in its middle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/cursor_resources.h"
#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

// The bits combine in the single keys value that SetMouseIcon takes: Ctrl_Bit | Shift_Bit is 3.
constexpr std::int16_t Shift_Bit = 1, Ctrl_Bit = 2, Alt_Bit = 4;

// Everything up to select_all is input; pointer and modifier are the numbers expected back from
// the view.
struct Choice_Case {
  std::string name;
  std::int32_t action, tool;
  std::int16_t shift;
  bool select_all;  // the picture's whole selection lies under the mouse
  std::int32_t pointer, modifier;
};

class CursorChoice : public Zoom_Test, public ::testing::WithParamInterface<Choice_Case> {
 protected:
  // Image point (50, 40) is put at the middle of the view, so the hover at (100, 75) in the tests
  // lands on the centre of the picture. Changing the centre or the ratio here moves the image
  // point under that hover.
  CursorChoice() {
    Register_Program_Resources();
    Show(1, 100, 80);
    view->set_ZoomRatio(1);
    view->set_ZoomCenterX(50);
    view->set_ZoomCenterY(40);
  }
  void Hover(int x, int y) { platform::test::mouse(*view, QEvent::MouseMove, QPoint(x, y), 0); }
};

// The mouse is placed before SetMouseIcon because the select_all cases depend on what lies under
// it.
TEST_P(CursorChoice, PointerAndModifierFollowTheViewsState) {
  const Choice_Case& c = GetParam();
  view->set_ZoomViewAction(c.action);
  view->set_ZoomViewTool(c.tool);
  if (c.select_all) view->Current_Picture()->Select_All();
  Hover(100, 75);
  view->SetMouseIcon(c.shift);
  EXPECT_EQ(view->CursorPointer(), c.pointer);
  EXPECT_EQ(view->CursorModifier(), c.modifier);
  EXPECT_EQ(view->Last_Shift, c.shift);
  EXPECT_NE(view->MouseIcon(), nullptr);
}

// Several rows differ in one input to show which rule wins. The wand with Shift gives 5 and 14,
// but adding Ctrl gives 1 and 0, so Ctrl outranks the tool. GoogleTest builds test names from the
// name field, so each must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, CursorChoice,
    ::testing::Values(
        Choice_Case{"ctrl_with_a_shape_tool_zooms", 3, 6, Ctrl_Bit, false, 1, 0},
        Choice_Case{"ctrl_in_the_text_action_zooms", 14, 1, Ctrl_Bit, false, 1, 0},
        Choice_Case{"ctrl_with_the_wand_zooms", 4, 10, Ctrl_Bit | Shift_Bit, false, 1, 0},
        Choice_Case{"zoom_action", 1, 0, 0, false, 1, 0},
        Choice_Case{"text_action_without_a_text_object", 14, 1, 0, false, 2, 18},
        Choice_Case{"wand_with_shift_toggles_islands", 4, 10, Shift_Bit, false, 5, 14},
        Choice_Case{"wand_alone", 4, 10, 0, false, 5, 0},
        Choice_Case{"islands_tool", 4, 12, 0, false, 5, 14},
        Choice_Case{"bucket_tool", 4, 13, 0, false, 5, 16},
        Choice_Case{"wand_inside_the_selection", 4, 10, 0, true, 6, 0},
        Choice_Case{"brush_inside_the_selection", 4, 0, 0, true, 3, 0},
        Choice_Case{"brush_outside_the_selection", 4, 0, 0, false, 2, 0},
        Choice_Case{"inside_counts_only_under_the_mask_action", 6, 0, 0, true, 2, 0},
        Choice_Case{"alt_samples", 6, 0, Alt_Bit, false, 4, 0},
        Choice_Case{"sampling_action", 2, 1, 0, false, 4, 0},
        Choice_Case{"rectangle_tool_shows_the_shape", 3, 6, 0, false, 2, 5}),
    [](const auto& info) { return info.param.name; });

TEST_F(CursorChoice, StampWithTheMoveModifierAndAltSamplesWithTheStamp) {
  view->set_ZoomViewAction(7);
  view->set_ZoomViewTool(6);
  ASSERT_TRUE(view->SetRectangle(20, 20, 60, 60));
  Hover(100, 75);  // image (50, 40), inside the rectangle
  // The selection's own modifier is checked first, since the view is expected to pass on this same
  // 10 when no key is held.
  ASSERT_EQ(view->zanZoomView_Selection()->CursorModifier(), 10);
  view->SetMouseIcon(Alt_Bit);
  EXPECT_EQ(view->CursorPointer(), 4);
  EXPECT_EQ(view->CursorModifier(), 13);
  // Releasing Alt must bring back the selection's modifier, so the 13 shown for sampling may not
  // stick.
  view->SetMouseIcon(0);
  EXPECT_EQ(view->CursorPointer(), 2);
  EXPECT_EQ(view->CursorModifier(), 10);
}

TEST_F(CursorChoice, IconIsBuiltOnlyWhenTheChoiceChanges) {
  EXPECT_EQ(view->MouseIcon(), nullptr);
  view->set_ZoomViewMode(0);  // the mode properties end by choosing the cursor
  const auto first = view->MouseIcon();
  ASSERT_NE(first, nullptr);
  // The same keys give the same choice, so the very same icon object has to come back, not an
  // equal new one.
  view->SetMouseIcon(0);
  EXPECT_EQ(view->MouseIcon(), first);
  view->SetMouseIcon(Ctrl_Bit);
  const auto zoom = view->MouseIcon();
  EXPECT_NE(zoom, first);
  // Ctrl is still the last key state here. Choosing with no keys instead would replace the zoom
  // icon and fail the next check.
  view->set_ShowOriginal(true);  // chooses again with the last keys: nothing changed
  EXPECT_EQ(view->MouseIcon(), zoom);
  view->SetMouseIcon(0);
  EXPECT_NE(view->MouseIcon(), zoom);
}

// Zero for both properties means no icon at all, while either one alone is enough to build one.
TEST_F(CursorChoice, PointerAndModifierPropertiesBuildTheirCursor) {
  view->set_CursorPointer(0);
  view->set_CursorModifier(0);
  view->set_CursorModifier(13);
  ASSERT_NE(view->MouseIcon(), nullptr);
  const auto stamp = view->MouseIcon();
  view->set_CursorModifier(13);
  EXPECT_EQ(view->MouseIcon(), stamp);
  view->set_CursorModifier(0);
  EXPECT_EQ(view->MouseIcon(), nullptr);
  view->set_CursorPointer(2);
  EXPECT_NE(view->MouseIcon(), nullptr);
}

// The flag follows a change of keys: none to Alt sets it, Alt to Alt leaves it, Alt to Shift
// clears it.
TEST_F(CursorChoice, ChangeOfAltDecidesWhetherACloneSourceIsPending) {
  view->set_ZoomViewAction(5);
  view->SetMouseIcon(Alt_Bit);
  EXPECT_TRUE(view->Clone_Source_Pending);
  view->SetMouseIcon(Alt_Bit);  // the same keys leave it
  EXPECT_TRUE(view->Clone_Source_Pending);
  view->SetMouseIcon(Shift_Bit);
  EXPECT_FALSE(view->Clone_Source_Pending);
}

}  // namespace
}  // namespace korvo::test
