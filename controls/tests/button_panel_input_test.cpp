/*
 * Sends mouse events to a real panel on a test form and checks what its user would notice: events
 * raised, button states while held, mouse capture and scrolling. A press gives the button its held
 * look and captures the mouse, moves switch that look off and on, and a release over the same
 * button completes the click and raises ButtonPressed. Handlers connected by Logged write the
 * events into one string, so a comparison also proves their order and that no other came. Repeats
 * run on a test clock that the tests advance by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/button_panel.h"
#include "controls/tests/panel_host.h"
#include "platform/forms/input.h"

namespace korvo::test {
namespace {

namespace rt = platform::rt;
using platform::PropertyBag;

// A panel whose events are written to a log: "P(button,shift,state,id)" for ButtonPressed,
// "D(...)" for ButtonDblClicked.
class PanelInputTest : public PanelTest {
 protected:
  platform::Ctl<zanButtonPanel> Logged(const PropertyBag& bag = {}, int w = 200, int h = 30) {
    auto panel = Make(bag, w, h);
    panel->ButtonPressed.connect([this](int b, int s, std::int32_t state, std::int32_t id) {
      Log("P", b, s, state, id);
    });
    panel->ButtonDblClicked.connect([this](int b, int s, std::int32_t state, std::int32_t id) {
      Log("D", b, s, state, id);
    });
    return panel;
  }
  void Log(const char* what, int b, int s, std::int32_t state, std::int32_t id) {
    if (!log.empty()) log += ' ';
    log += std::string(what) + "(" + std::to_string(b) + "," + std::to_string(s) + "," +
           std::to_string(state) + "," + std::to_string(id) + ")";
  }
  void Press(zanButtonPanel& p, QPoint at, int button = 1, int shift = 0) {
    platform::test::mouse_surface(p, QEvent::MouseButtonPress, at, button, shift);
  }
  void Move_To(zanButtonPanel& p, QPoint at, int button = 1) {
    // The default is a move with the left button held, as in a drag; the hover tests pass 0.
    platform::test::mouse_surface(p, QEvent::MouseMove, at, button);
  }
  void Release(zanButtonPanel& p, QPoint at, int button = 1) {
    platform::test::mouse_surface(p, QEvent::MouseButtonRelease, at, button);
  }
  void Click(zanButtonPanel& p, QPoint at, int button = 1, int shift = 0) {
    Press(p, at, button, shift);
    Release(p, at, button);
  }
  static std::int32_t State_Of(const zanButtonPanel& p, std::int32_t id) {
    return p.ButtonState(id);
  }

  std::string log;
};

// Buttons 1 to 3 at x = 1, 27 and 53; a point inside each.
const QPoint kFirst(10, 10), kSecond(36, 10), kThird(62, 10), kEmpty(150, 10);

TEST_F(PanelInputTest, ClicksCompleteByTheModeRulesAndReportTheNewState) {
  struct Case {
    std::string name;
    std::int32_t mode;
    std::int32_t first_state;
    int button;
    std::vector<std::int32_t> held;  // the first button's state while held, per click
    std::string log;
  };
  // While held, a push button shows 1, and a button in mode 3 or 5 shows 2. The second click on
  // the toggle shows 2 as well, since it was down already; only the release turns it to 0.
  const std::vector<Case> cases = {
      {"push buttons report 0", 0, 0, 1, {1}, "P(1,0,0,1)"},
      {"one of a group: the down button stays down", 3, 2, 1, {2}, "P(1,0,2,1)"},
      {"toggles report 2, then 0", 5, 0, 1, {2, 2}, "P(1,0,2,1) P(1,0,0,1)"},
      {"the right button clicks too", 0, 0, 2, {1}, "P(2,0,0,1)"},
  };
  for (const Case& c : cases) {
    log.clear();
    auto panel = Logged();
    panel->set_ButtonMode(c.mode);
    for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
    if (c.first_state != 0) panel->set_ButtonState(1, c.first_state);
    for (std::int32_t held : c.held) {
      Press(*panel, kFirst, c.button);
      EXPECT_EQ(State_Of(*panel, 1), held) << c.name;
      EXPECT_EQ(platform::GetCapture(), panel->hWnd()) << c.name << ": the panel holds the mouse";
      Release(*panel, kFirst, c.button);
    }
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(platform::GetCapture(), nullptr) << c.name;
  }
}

TEST_F(PanelInputTest, AClickWhoseHandlerClosesTheWindowHoldingThePanelEndsThere) {
  // A bar's Stop button closes its own window from the click: the panel goes with it.
  auto panel = Logged();
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
  // Runs inside the Release below, so the panel has to finish that click after its own form is
  // gone. The checks that follow read the log, the form and the capture; p must not be used again.
  panel->ButtonPressed.connect([this](int, int, std::int32_t, std::int32_t) { form.Unload(); });
  zanButtonPanel& p = *panel;
  Press(p, kSecond);
  Release(p, kSecond);
  EXPECT_EQ(log, "P(1,0,0,2)");
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(PanelInputTest, TheHeldLookFollowsThePointerOffAndBackOntoTheButton) {
  auto panel = Logged();
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
  Press(*panel, kSecond);
  EXPECT_EQ(State_Of(*panel, 2), 1);
  Move_To(*panel, kThird);
  EXPECT_EQ(State_Of(*panel, 2), 0) << "off the button: up";
  Move_To(*panel, kSecond);
  EXPECT_EQ(State_Of(*panel, 2), 1) << "back on it: held";
  Release(*panel, kSecond);
  EXPECT_EQ(log, "P(1,0,0,2)");

  // Released elsewhere: nothing is raised and the old state comes back.
  log.clear();
  panel->set_ButtonMode(5);
  // A toggle shows down as soon as it is pressed, but the old state is kept until the release
  // decides.
  Press(*panel, kSecond);
  EXPECT_EQ(State_Of(*panel, 2), 2);
  Move_To(*panel, kEmpty);
  Release(*panel, kEmpty);
  EXPECT_EQ(log, "");
  EXPECT_EQ(State_Of(*panel, 2), 0);
  EXPECT_EQ(platform::GetCapture(), nullptr) << "the capture is released";
}

TEST_F(PanelInputTest, PressesOnDisabledButtonsSpacersAndEmptySpaceDoNothing) {
  auto panel = Logged();
  panel->Add_Button(1, "", {}, {}, {}, {}, 0, false);
  panel->Add_Button(2, "", {}, {}, {}, {}, Spacer_Horizontal);
  panel->Add_Button(3, "");
  panel->set_Enabled(-2, true);  // the spacer too: it still takes no press
  // Must follow the call above, which would switch button 1 on again.
  panel->set_Enabled(1, false);
  // x = 27 is the first column after button 1 and its gap, so the point lies on the spacer even if
  // that is narrower than a button.
  for (QPoint at : {kFirst, QPoint(27, 10), kEmpty}) {
    Press(*panel, at);
    EXPECT_FALSE(panel->Engine().Pressed);
    Release(*panel, at);
  }
  EXPECT_EQ(log, "");
  EXPECT_EQ(State_Of(*panel, 1), 0);
  EXPECT_EQ(State_Of(*panel, 2), Spacer_Horizontal);
}

class PanelArrowTest : public PanelInputTest {
 protected:
  // Ten buttons in a strip where five fit; the step-forward arrow's centre.
  platform::Ctl<zanButtonPanel> Strip() {
    auto panel = Logged(PropertyBag{{"ScrollState", rt::Long{1}}}, 37 + 5 * 26, 30);
    for (std::int32_t id = 1; id <= 10; ++id) panel->Add_Button(id, "");
    return panel;
  }
  static QPoint Step_Forward(const zanButtonPanel& panel) {
    const Button_Record& a = panel.Engine().Button(Arrow_Step_Forward);
    return QPoint((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2);
  }
};

TEST_F(PanelArrowTest, HoldingAnArrowStepsAtOnceThenEveryTwoHundredMilliseconds) {
  auto panel = Strip();
  const QPoint arrow = Step_Forward(*panel);
  const auto first = [&] { return panel->Engine().First_Shown; };
  // The strip starts at record 5, after the four arrows, so one step gives 6. The repeat is
  // checked just before and exactly at its 200 ms mark.
  Press(*panel, arrow);
  EXPECT_EQ(first(), 6) << "one step at the press";
  EXPECT_EQ(panel->Engine().Button(Arrow_Step_Forward).State, 1);
  clock().advance(199);
  EXPECT_EQ(first(), 6);
  clock().advance(1);
  EXPECT_EQ(first(), 7);
  clock().advance(200);
  EXPECT_EQ(first(), 8);
  Move_To(*panel, QPoint(100, 28));  // below the buttons
  EXPECT_EQ(panel->Engine().Button(Arrow_Step_Forward).State, 0);
  clock().advance(600);
  EXPECT_EQ(first(), 8) << "off the arrow the repeat stops";
  // Coming back acts like a new press: it steps at once and starts a full 200 ms period. 10 is the
  // last possible start, with records 10 to 14 in view.
  Move_To(*panel, arrow);
  EXPECT_EQ(first(), 9) << "back on it: a step";
  clock().advance(200);
  EXPECT_EQ(first(), 10) << "and the repeat again";
  Release(*panel, arrow);
  clock().advance(600);
  EXPECT_EQ(first(), 10);
  EXPECT_EQ(panel->Engine().Button(Arrow_Step_Forward).State, 0) << "the arrow is up";
  EXPECT_EQ(log, "") << "arrows raise no ButtonPressed";
}

TEST_F(PanelArrowTest, ADoubleClickPressesAgainAndReportsTheHeldLook) {
  auto panel = Strip();
  // The events go to the label lying over the panel, which has to pass them on. x = 30 is in the
  // first button, since the arrows push its left edge to 19. The second press comes before
  // ButtonDblClicked, so that event reports the held state 1, not the 0 that a release reports.
  platform::test::double_click(panel->Tooltip_Overlay(), QPoint(30, 10));
  EXPECT_EQ(log, "P(1,0,0,1) D(1,0,1,1) P(1,0,0,1)");
  log.clear();
  const std::int32_t before = panel->Engine().First_Shown;
  platform::test::double_click(panel->Tooltip_Overlay(), Step_Forward(*panel));
  EXPECT_EQ(log, "D(1,0,1,-1)");
  EXPECT_EQ(panel->Engine().First_Shown, before + 2) << "each press steps";
}

class PanelScrollBarTest : public PanelInputTest {
 protected:
  // Twenty-five buttons in rows of three under a bar 16 pixels wide at x = 84.
  platform::Ctl<zanButtonPanel> Rows() {
    // The bar leaves 83 pixels: three buttons take 77 and a fourth would need 103, so 25 buttons
    // make nine rows.
    auto panel = Logged(PropertyBag{{"ScrollState", rt::Long{3}}}, 100, 80);
    for (std::int32_t id = 1; id <= 25; ++id) panel->Add_Button(id, "");
    return panel;
  }
};

TEST_F(PanelScrollBarTest, TheBarTakesItsOwnPressesAndMovesTheRows) {
  auto panel = Rows();
  zanScrollBar& bar = *panel->Scroll_Bar();
  ASSERT_EQ(panel->Engine().Row_Count, 9);
  ASSERT_EQ(bar.LargeChange(), 3);
  // A page click below the thumb.
  Click(*panel, QPoint(90, 60));
  EXPECT_FALSE(panel->Engine().Pressed);
  EXPECT_EQ(log, "") << "no button";
  EXPECT_EQ(bar.Value(), 4);
  EXPECT_EQ(panel->Engine().First_Shown, panel->Engine().Row_Starts[4]);
  EXPECT_EQ(panel->Engine().Button(10).Top, 1) << "the fourth row comes first";

  // The thumb dragged down: the rows move only at the drop.
  const platform::RECT thumb = bar.Thumb_Rect();
  const QPoint grab(90, (thumb.top + thumb.bottom) / 2);
  const std::int32_t first = panel->Engine().First_Shown;
  Press(*panel, grab);
  Move_To(*panel, grab + QPoint(0, 20));
  EXPECT_EQ(panel->Engine().First_Shown, first);
  Release(*panel, grab + QPoint(0, 20));
  // The exact row depends on the thumb's geometry, so this asks only for movement; the next check
  // ties it to the bar's value.
  EXPECT_GT(panel->Engine().First_Shown, first);
  EXPECT_EQ(panel->Engine().First_Shown, panel->Engine().Row_Starts[bar.Value()]);
}

TEST_F(PanelScrollBarTest, TheBarRepeatsOnThePanelsTimerWithoutThePanelStepping) {
  auto panel = Rows();
  zanScrollBar& bar = *panel->Scroll_Bar();
  Press(*panel, QPoint(90, 75));  // the bar's down arrow
  EXPECT_EQ(bar.Value(), 2);
  // The bar waits 500 ms and then steps again after 50, unlike the 200 of the panel's arrows, so
  // the two rhythms cannot be confused.
  clock().advance(500);
  EXPECT_EQ(bar.Value(), 3) << "the bar's own delay";
  clock().advance(50);
  EXPECT_EQ(bar.Value(), 4);
  EXPECT_FALSE(panel->Engine().Timer_Running) << "the panel's repeat never started";
  EXPECT_EQ(panel->Engine().First_Shown, panel->Engine().Row_Starts[4]);
  Release(*panel, QPoint(90, 75));
  clock().advance(500);
  EXPECT_EQ(bar.Value(), 4);
}

TEST_F(PanelInputTest, TheTooltipFollowsTheButtonUnderThePointer) {
  auto panel = Logged();
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "tip " + std::to_string(id));
  const platform::Label& overlay = panel->Tooltip_Overlay();
  Move_To(*panel, kSecond, 0);
  EXPECT_EQ(overlay.ToolTipText(), "tip 2");
  Move_To(*panel, kEmpty, 0);
  EXPECT_EQ(overlay.ToolTipText(), "");
  Move_To(*panel, kThird, 0);
  // The pointer rests on button 3, so its new text must reach the overlay without another move;
  // the change to button 1 must not.
  panel->set_Tooltip(3, "new tip");
  EXPECT_EQ(overlay.ToolTipText(), "new tip") << "shown at once";
  panel->set_Tooltip(1, "other");
  EXPECT_EQ(overlay.ToolTipText(), "new tip");
}

TEST_F(PanelInputTest, HotTrackingRepaintsExactlyTheTwoButtons) {
  auto panel = Logged();
  panel->set_DisplayStyle(2);
  for (std::int32_t id = 1; id <= 4; ++id) panel->Add_Button(id, "");
  panel->Refresh();
  Move_To(*panel, kFirst, 0);
  // With AutoPaint off, the next move must paint the two buttons on its own account and leave the
  // other pixels as they were.
  panel->set_AutoPaint(false);
  std::vector<platform::COLORREF> before;
  // Stored row by row, so pixel (x, y) is entry y * 200 + x in the comparison below.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) before.push_back(Pixel(*panel, x, y));
  }
  Move_To(*panel, kSecond, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Buttons 1 and 2 cover columns 1 to 25 and 27 to 51; the gap at 26 is let through too.
      const bool in_two = y >= 1 && y <= 25 && x >= 1 && x <= 51;
      if (!in_two) {
        ASSERT_EQ(Pixel(*panel, x, y), before[static_cast<std::size_t>(y * 200 + x)])
            << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(Pixel(*panel, 27, 1), kHighlight) << "the new one raised, AutoPaint off too";
  EXPECT_EQ(Pixel(*panel, 1, 1), kFace) << "the old one flat";
}

}  // namespace
}  // namespace korvo::test
