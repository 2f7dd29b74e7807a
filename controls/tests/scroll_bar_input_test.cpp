/*
 * Drives live bars on a host window with mouse, wheel and clock input and checks the value, the
 * events, the timer and the mouse capture that result. A press steps the value once and starts the
 * shared timer, whose ticks repeat the step until the release stops it and gives up the capture.
 * Time moves only through the test clock, so repeat counts are exact. Gestures are written as
 * lists of steps, and an event log records value and painted thumb together to show the order of
 * storing, painting and raising.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/scroll_bar.h"
#include "controls/tests/bar_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/wheel_input.h"
#include "platform/forms/input.h"
#include "platform/forms/timer.h"

namespace korvo {
namespace {

using test::Bar_Host_Form;

// Writes each event with the value the bar holds and where its thumb was last painted, so a
// log shows the order of storing, repainting and raising.
struct Event_Log {
  // The handlers capture this log by address, so it has to stay where it is for as long as the bar
  // may raise events.
  explicit Event_Log(zanScrollBar& bar) : bar(bar) {
    bar.Scroll.connect([this] { add("Scroll"); });
    bar.Change.connect([this] { add("Change"); });
    bar.SliderDropped.connect([this] { add("Dropped"); });
  }
  // An entry such as "Change(51@94)" means that the handler saw value 51 while the painted thumb
  // began at pixel 94.
  void add(const std::string& what) {
    if (!text.empty()) text += ' ';
    text += what + "(" + std::to_string(this->bar.Value()) + "@" +
            std::to_string(this->bar.Thumb_Rect().left) + ")";
  }
  zanScrollBar& bar;
  std::string text;
};

class ScrollBarInputTest : public platform::test::FormsTest {
 protected:
  ScrollBarInputTest() {
    // 200 x 16 at (0, 0): range 0 to 100, pages of 10: the thumb is 15 pixels, at 92 for 50.
    Set_Up(bar, zanScrollBarStyle);
    bar.set_ScrollTimer(&timer);
  }
  // The order matters. Max goes before Min and both before the value, because the setters hold Min
  // to at most Max and the value to the range. AutoPaint comes on last, so no half-configured bar
  // is drawn.
  void Set_Up(zanScrollBar& b, std::int32_t style, std::int32_t top = 0) {
    b.SetAutoPaint(false);
    b.Move(0, top, 200, style == zanSliderStyle ? 24 : 16);
    b.set_ScrollBarStyle(style);
    b.set_Max(100);
    b.set_Min(0);
    b.set_Value(50);
    b.set_LargeChange(10);
    b.set_SmallChange(1);
    b.set_SliderPointerSize(7);
    b.set_Enabled(true);
    b.set_Visible(true);
    b.set_hWnd(host.surface_hwnd());
    b.set_AutoPaint(true);
  }

  Bar_Host_Form host{220, 120};
  platform::Timer timer;  // declared before the bars: it outlives them
  zanScrollBar bar;
};

// One gesture: a list of steps, then the value and the events it raised.
struct Step {
  // The default y of 8 is the middle row of a 16-high bar at the top of the host. Of the kinds,
  // Wait alone uses ms.
  enum Kind { Down, Move, Up, Double, Wait } kind;
  float x = 0, y = 8;
  std::int16_t button = 1;
  int ms = 0;
};
Step down(float x, float y = 8, std::int16_t button = 1) { return {Step::Down, x, y, button}; }
Step move(float x, float y = 8, std::int16_t button = 1) { return {Step::Move, x, y, button}; }
// A release is sent as button 1 whatever button pressed, so the cases with buttons 2 and 4 also
// show that such a release ends the press.
Step up(float x, float y = 8) { return {Step::Up, x, y}; }
Step dbl() { return {Step::Double}; }
Step wait(int ms) { return {Step::Wait, 0, 0, 0, ms}; }

TEST_F(ScrollBarInputTest, GesturesStepTheValueAndRaiseTheirEvents) {
  struct Case {
    std::string name;
    std::function<void(zanScrollBar&, platform::Timer&)> setup;
    std::vector<Step> steps;
    std::int32_t value;
    int changes;
  };
  const auto none = [](zanScrollBar&, platform::Timer&) {};
  // The held arrow steps at 0, 500, 550, 600 and 650 ms, five steps from 50 to 55. The page press
  // at 150 goes 60, 70, 80 and stops there: at 70 the thumb covers 123 to 138, at 80 it covers 138
  // to 153 and so has reached the mouse.
  const std::vector<Case> cases = {
      {"a click on the right arrow", none, {down(190), up(190)}, 51, 1},
      {"a click on the left arrow", none, {down(5), up(5)}, 49, 1},
      {"held: at the press, at 500 ms, then every 50", none,
       {down(190), wait(499), wait(1), wait(49), wait(1), wait(100), up(190), wait(1000)}, 55, 5},
      {"moving off pauses and moving back resumes", none,
       {down(190), wait(500), move(100), wait(500), move(191), wait(50), up(191)}, 53, 3},
      {"a page press steps until the thumb reaches the mouse", none,
       {down(150), wait(2000), up(150)}, 80, 3},
      {"a page press before the thumb steps down", none, {down(30), up(30)}, 40, 1},
      {"the right button presses too", none, {down(190, 8, 2), up(190)}, 51, 1},
      {"the middle button presses too", none, {down(190, 8, 4), up(190)}, 51, 1},
      {"a double click after an arrow press steps once more", none,
       {down(190), up(190), dbl(), up(190)}, 52, 2},
      {"without a timer a press steps once", [](zanScrollBar& b, platform::Timer&) {
         b.set_ScrollTimer(nullptr);
       },
       {down(190), wait(2000), up(190)}, 51, 1},
      {"a disabled bar does nothing", [](zanScrollBar& b, platform::Timer&) {
         b.set_Enabled(false);
       },
       {down(190), wait(1000), up(190)}, 50, 0},
      {"an invisible bar does nothing", [](zanScrollBar& b, platform::Timer&) {
         b.set_Visible(false);
       },
       {down(190), wait(1000), up(190)}, 50, 0},
      {"a drag from outside onto an arrow starts the repeat there",
       [](zanScrollBar& b, platform::Timer&) { b.set_AcceptDragScrolling(true); },
       {down(100, 60), move(150, 60), move(190), wait(500), up(190)}, 52, 2},
      {"without drag scrolling that drag does nothing", none,
       {down(100, 60), move(190), wait(500), up(190)}, 50, 0},
      {"a step at the end of the range raises nothing", [](zanScrollBar& b, platform::Timer&) {
         b.set_Value(100);
       },
       {down(190), wait(600), up(190)}, 100, 0},
  };
  for (const Case& c : cases) {
    zanScrollBar b;
    Set_Up(b, zanScrollBarStyle, 0);
    b.set_ScrollTimer(&timer);
    c.setup(b, timer);
    int changes = 0;
    // Connected after the setup, so a value that the setup stores is not counted as a change.
    b.Change.connect([&] { ++changes; });
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Down: b.MouseDown(s.button, 0, s.x, s.y); break;
        case Step::Move: b.MouseMove(s.button, 0, s.x, s.y); break;
        case Step::Up: b.MouseUp(s.button, 0, s.x, s.y); break;
        case Step::Double: b.DblClick(); break;
        case Step::Wait: clock().advance(s.ms); break;
      }
    }
    EXPECT_EQ(b.Value(), c.value) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
    // This holds for the disabled and hidden bars too, where the press should never have started
    // the timer.
    EXPECT_FALSE(timer.Enabled()) << c.name << ": the release stops the timer";
    EXPECT_EQ(platform::GetCapture(), nullptr) << c.name << ": and releases the mouse";
  }
}

// The answer and the effect of a press are separate: the answer depends on the point and on
// visibility, while capture, timer and step also need an enabled bar.
TEST_F(ScrollBarInputTest, APressAnswersWhetherThePointIsOnTheVisibleBarAndCapturesTheMouse) {
  EXPECT_TRUE(bar.MouseDown(1, 0, 190, 8));
  EXPECT_EQ(platform::GetCapture(), host.surface_hwnd());
  EXPECT_TRUE(timer.Enabled());
  // The first interval is the long delay before repeating; the first tick shortens it to 50 ms.
  EXPECT_EQ(timer.Interval(), 500);
  EXPECT_TRUE(bar.Repeat_Timer_Running());
  clock().advance(500);
  EXPECT_EQ(timer.Interval(), 50);
  EXPECT_FALSE(bar.MouseMove(1, 0, 190, 40)) << "off the bar";
  EXPECT_TRUE(bar.MouseUp(1, 0, 190, 8));
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_EQ(bar.Pressed_Area(), No_Area);

  bar.set_Enabled(false);
  EXPECT_TRUE(bar.MouseDown(1, 0, 190, 8)) << "a disabled bar still answers for its points";
  EXPECT_EQ(platform::GetCapture(), nullptr) << "but captures nothing";
  bar.MouseUp(1, 0, 190, 8);
  bar.set_Enabled(true);
  bar.set_Visible(false);
  EXPECT_FALSE(bar.MouseDown(1, 0, 190, 8));
  EXPECT_EQ(bar.Pressed_Area(), No_Area);
  EXPECT_FALSE(bar.Repeat_Timer_Running());
}

TEST_F(ScrollBarInputTest, EffectsAndEventsComeInTheirOrder) {
  struct Case {
    std::string name;
    std::int32_t style;
    std::vector<Step> steps;
    std::string log;
  };
  // The scroll-bar thumb stands at 92..107 and is grabbed 8 pixels in; the slider's pointer
  // for 50 stands at 99 (96..102) and is grabbed 2 pixels in. A Scroll sees the thumb where
  // it was, a Change and a drop see it repainted.
  const std::vector<Case> cases = {
      {"arrow: stored, repainted, Change", zanScrollBarStyle, {down(190), up(190)},
       "Change(51@94)"},
      {"thumb drag: Scroll per tracked value, Value set at the drop", zanScrollBarStyle,
       {down(100), move(120), move(121), move(140), up(140)},
       "Scroll(50@92) Scroll(50@113) Change(76@132) Dropped(76@132)"},
      {"thumb dropped where it was: no Change", zanScrollBarStyle,
       {down(100), move(120), move(100), up(100)}, "Scroll(50@92) Scroll(50@112) Dropped(50@92)"},
      {"thumb released off the bar: cancelled", zanScrollBarStyle,
       {down(100), move(120), move(120, 60), up(120, 60)}, "Scroll(50@92)"},
      {"slider drag: stored, Scroll, repainted; the drop raises SliderDropped only",
       zanSliderStyle, {down(98, 12), move(99, 12), move(101, 12), move(103, 12), up(103, 12)},
       "Scroll(51@96) Scroll(52@98) Scroll(53@100) Dropped(53@102)"},
      {"slider groove press: a page step with Change", zanSliderStyle, {down(20, 12), up(20, 12)},
       "Change(40@77)"},
      {"slider end column: a small step", zanSliderStyle, {down(0, 12), up(0, 12)},
       "Change(49@95)"},
  };
  for (const Case& c : cases) {
    // Clears what the bar of the previous case painted.
    host.Cls();
    zanScrollBar b;
    Set_Up(b, c.style);
    // Made after Set_Up, so storing the starting value of 50 leaves no entry.
    Event_Log log(b);
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Down: b.MouseDown(s.button, 0, s.x, s.y); break;
        case Step::Move: b.MouseMove(s.button, 0, s.x, s.y); break;
        case Step::Up: b.MouseUp(s.button, 0, s.x, s.y); break;
        default: break;
      }
    }
    EXPECT_EQ(log.text, c.log) << c.name;
  }
  zanScrollBar b;
  Set_Up(b, zanScrollBarStyle);
  Event_Log log(b);
  // Storing 50 again changes nothing, 150 is held to 100 and raises the one Change, and the final
  // 100 equals the stored value and is silent.
  b.set_Value(50);
  b.set_Value(150);
  b.set_Value(100);
  EXPECT_EQ(log.text, "Change(100@169)") << "the host's value: clamped, once";
}

TEST_F(ScrollBarInputTest, RangeSettersKeepTheValueInsideWithoutChange) {
  Event_Log log(bar);
  // The value drops from 50 to 30 with the range, yet the log at the end holds just the later
  // set_Value, since a range setter raises no Change.
  bar.set_Max(30);
  EXPECT_EQ(bar.Value(), 30);
  bar.set_Min(40);
  EXPECT_EQ(bar.Min(), 30) << "Min stays at most Max";
  // Min was held to 30 above, so both limits are now 30 and a Max of 10 is raised to that.
  bar.set_Max(10);
  EXPECT_EQ(bar.Max(), 30) << "Max stays at least Min";
  bar.set_Min(-5);
  // -9 is held to the new Min of -5, whose thumb stands at the start of the track, pixel 16.
  bar.set_Value(-9);
  EXPECT_EQ(bar.Value(), -5);
  EXPECT_EQ(log.text, "Change(-5@16)");

  // The size kept is odd, so the pointer has a middle column, and at least 5: even sizes lose one,
  // as 8 becomes 7, and anything smaller becomes 5.
  const std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {
      {4, 5}, {6, 5}, {8, 7}, {-1, 5}, {11, 11}, {12, 11}, {INT32_MIN, 5}};
  for (const auto& [asked, kept] : sizes) {
    bar.set_SliderPointerSize(asked);
    EXPECT_EQ(bar.SliderPointerSize(), kept) << asked;
  }
  bar.set_TickFrequency(0);
  EXPECT_EQ(bar.TickFrequency(), 1);
  bar.set_TickSize(-3);
  EXPECT_EQ(bar.TickSize(), 0);
}

TEST_F(ScrollBarInputTest, StepsNearThe32BitLimitsLandOnThem) {
  bar.set_Max(INT32_MAX);
  bar.set_Min(INT32_MIN);
  bar.set_SmallChange(INT32_MAX);
  bar.set_LargeChange(INT32_MAX);
  // Five below the limit, one step of INT32_MAX would pass the 32-bit range; the sum has to be
  // held to Max, not wrapped to a negative value.
  bar.set_Value(INT32_MAX - 5);
  bar.MouseDown(1, 0, 190, 8);
  bar.MouseUp(1, 0, 190, 8);
  EXPECT_EQ(bar.Value(), INT32_MAX);
  bar.set_Value(INT32_MIN + 5);
  bar.MouseDown(1, 0, 5, 8);
  bar.MouseUp(1, 0, 5, 8);
  EXPECT_EQ(bar.Value(), INT32_MIN);
  // The left arrow subtracts the step, and from INT32_MIN that gives -2147483648 + 2147483648 = 0.
  // The negated step alone does not fit in 32 bits.
  bar.set_SmallChange(INT32_MIN);
  bar.MouseDown(1, 0, 5, 8);  // minus the most negative step: negating it must not wrap
  bar.MouseUp(1, 0, 5, 8);
  EXPECT_EQ(bar.Value(), 0);
}

// Both bars hear each tick of the one timer, so a bar must step only while its own press is held.
TEST_F(ScrollBarInputTest, ASharedTimerStepsOnlyThePressedBar) {
  zanScrollBar other;
  Set_Up(other, zanScrollBarStyle, 40);
  other.set_ScrollTimer(&timer);
  bar.MouseDown(1, 0, 190, 8);
  clock().advance(600);  // the press, then 500, 550 and 600 ms
  EXPECT_EQ(bar.Value(), 54);
  EXPECT_EQ(other.Value(), 50);
  bar.MouseUp(1, 0, 190, 8);
  // The new press starts again with the long delay: 49 at once, 48 at 500 ms and 47 at 550 ms.
  other.MouseDown(1, 0, 5, 48);
  clock().advance(550);
  other.MouseUp(1, 0, 5, 48);
  EXPECT_EQ(other.Value(), 47);
  EXPECT_EQ(bar.Value(), 54);
}

TEST_F(ScrollBarInputTest, DestroyingABarLeavesTheTimersOtherListenersWorking) {
  int ticks = 0;
  timer.Tick.connect([&] { ++ticks; });
  auto doomed = std::make_unique<zanScrollBar>();
  Set_Up(*doomed, zanScrollBarStyle, 40);
  doomed->set_ScrollTimer(&timer);
  doomed->MouseDown(1, 0, 190, 48);
  clock().advance(500);
  EXPECT_EQ(ticks, 1);
  // The bar goes while its press is still held. Its handler must leave the timer with it, or the
  // next tick would call into a destroyed object.
  doomed.reset();
  clock().advance(100);
  EXPECT_EQ(ticks, 3);
  // Nobody released the destroyed bar's press, so the old timer goes on at 50 ms; a bar
  // rebound to another timer neither hears it nor changes it.
  platform::Timer second;
  bar.set_ScrollTimer(&second);
  bar.MouseDown(1, 0, 190, 8);
  clock().advance(500);
  EXPECT_EQ(bar.Value(), 52);
  // In these 500 ms the old timer ticked ten more times on top of 3, while the bar on the other
  // timer stepped at the press and once at 500 ms.
  EXPECT_EQ(ticks, 13);
  EXPECT_EQ(timer.Interval(), 50);
  bar.MouseUp(1, 0, 190, 8);
  EXPECT_FALSE(second.Enabled());
  EXPECT_TRUE(timer.Enabled());
  bar.set_ScrollTimer(nullptr);  // `second` goes before the fixture's bar
}

// The wheel over the host presses a bar's line arrows three times a notch, each through the
// Value setter with its Change: the plain wheel a vertical bar, Shift a horizontal one, and a
// bar under the pointer whichever its direction; a disabled or hidden bar is passed by.
TEST_F(ScrollBarInputTest, TheWheelPressesTheLineArrows) {
  host.Show();
  // A bar 16 wide and 100 high counts as vertical. Its step of 2 makes a notch worth 6, which
  // tells it apart from the fixture's bar, where a notch is worth 3.
  zanScrollBar side;
  side.SetAutoPaint(false);
  side.Move(204, 20, 16, 100);
  side.set_Max(100);
  side.set_Value(50);
  side.set_LargeChange(10);
  side.set_SmallChange(2);
  side.set_Enabled(true);
  side.set_Visible(true);
  side.set_hWnd(host.surface_hwnd());
  side.set_AutoPaint(true);
  int bar_changes = 0, side_changes = 0;
  bar.Change.connect([&] { ++bar_changes; });
  side.Change.connect([&] { ++side_changes; });
  QWidget* surface = host.surface();

  platform::test::wheel(surface, QPoint(100, 60), -1);
  EXPECT_EQ(side.Value(), 56);
  EXPECT_EQ(side_changes, 3);
  EXPECT_EQ(bar.Value(), 50);
  platform::test::wheel(surface, QPoint(100, 60), 1, platform::vbShiftMask);
  EXPECT_EQ(bar.Value(), 47);
  EXPECT_EQ(bar_changes, 3);
  // No Shift is held here: the pointer lies on the horizontal bar, and that outranks the plain
  // wheel's choice of a vertical one.
  platform::test::wheel(surface, QPoint(100, 8), -1);
  EXPECT_EQ(bar.Value(), 50) << "the bar under the pointer";
  EXPECT_EQ(side.Value(), 56);
  // Compares where the thumb was last painted with where the current value places it.
  EXPECT_EQ(side.Thumb_Rect().top, side.Area_Rectangle(Thumb_Area).top) << "thumb repainted";

  // With the vertical bar disabled or hidden, the plain wheel must not fall back to the horizontal
  // bar, so both values stay as they were.
  side.set_Enabled(false);
  platform::test::wheel(surface, QPoint(100, 60), -1);
  side.set_Enabled(true);
  side.set_Visible(false);
  platform::test::wheel(surface, QPoint(100, 60), -1);
  EXPECT_EQ(side.Value(), 56);
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_EQ(side.Pressed_Area(), No_Area) << "a wheel press leaves no arrow held";
}

}  // namespace
}  // namespace korvo
