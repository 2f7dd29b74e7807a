// The mouse wheel presses the line arrows of the bar that scrolls what lies under the pointer:
// three presses a notch, with the events of arrow presses, on platform scroll bars, on bars a
// host scrolls a window with, on bars drawn into a window and on a raw window's own bars.
#include "platform/forms/wheel.h"

#include <string>
#include <vector>

#include <QScrollBar>
#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/wheel_input.h"

namespace platform {
namespace {

using test::FormsTest;
using test::wheel;

class WheelHostForm : public Form {
 public:
  WheelHostForm() : Form("Wheel_Form") {}
};

// A bar drawn by its window's own code: it records its presses.
class DrawnBar final : public WheelBar {
 public:
  DrawnBar(bool vertical, RECT box) : vertical_(vertical), box_(box) {}
  bool wheel_vertical() const override { return vertical_; }
  bool wheel_usable() const override { return usable; }
  bool wheel_hit(POINT p) const override {
    return p.x >= box_.left && p.x < box_.right && p.y >= box_.top && p.y < box_.bottom;
  }
  void wheel_line(bool forward) override { presses += forward ? "+" : "-"; }
  bool usable = true;
  std::string presses;

 private:
  bool vertical_;
  RECT box_;
};

class WheelTest : public FormsTest {
 protected:
  WheelTest() {
    form.set_BorderStyle(vbBSNone);
    form.Load();
    form.Move(0, 0, 400 * 15, 300 * 15);
    form.Show();
  }
  // A bar of 0 .. max whose Change events are counted.
  template <class Bar>
  Ctl<Bar> Make_Bar(Container& in, const char* name, int max, int small_change, QRect place) {
    auto bar = form.add<Bar>(in, name);
    bar->set_pixel_rect(place);
    bar->set_Max(max);
    bar->set_SmallChange(small_change);
    bar->set_LargeChange(10);
    bar->Change.connect([this] { ++changes; });
    bar->Scroll.connect([this] { ++scrolls; });
    return bar;
  }
  WheelHostForm form;
  int changes = 0;
  int scrolls = 0;
};

TEST_F(WheelTest, ANotchOverAScrollBarIsThreeArrowPresses) {
  auto bar = Make_Bar<VScrollBar>(form, "List_VScroll", 100, 2, QRect(380, 0, 16, 200));
  wheel(*bar, -1);
  EXPECT_EQ(bar->Value(), 6);
  EXPECT_EQ(changes, 3) << "one Change per press";
  EXPECT_EQ(scrolls, 0);
  wheel(*bar, 2);
  EXPECT_EQ(bar->Value(), 0) << "up presses stop at Min";
  EXPECT_EQ(changes, 6) << "a press at Min raises nothing";

  // The wheel over a horizontal bar presses that bar, Shift or not.
  auto across = Make_Bar<HScrollBar>(form, "Zoom_HScroll", 100, 5, QRect(0, 280, 200, 16));
  wheel(*across, -1);
  EXPECT_EQ(across->Value(), 15);
  wheel(*across, 1, vbShiftMask);
  EXPECT_EQ(across->Value(), 0);

  // A bar whose Min lies above its Max runs the other way: its down arrow lowers the value.
  bar->set_Min(50);
  bar->set_Max(0);
  bar->set_Value(50);
  wheel(*bar, -1);
  EXPECT_EQ(bar->Value(), 44);

  // A finer wheel's events add up to whole notches; Ctrl changes nothing.
  wheel(bar->widget(), QPoint(8, 100), 1, vbCtrlMask, 40);
  EXPECT_EQ(bar->Value(), 50);
  wheel(bar->widget(), QPoint(8, 100), -1, 0, 60);
  EXPECT_EQ(bar->Value(), 44);
}

TEST_F(WheelTest, AWindowScrolledByABarTakesTheWheelForIt) {
  auto box = form.add<PictureBox>(form, "Thumbnail_Picture");
  box->set_pixel_rect(QRect(0, 0, 200, 150));
  auto down = Make_Bar<VScrollBar>(form, "Thumbnail_VScroll", 30, 1, QRect(200, 0, 16, 150));
  auto across = Make_Bar<HScrollBar>(form, "Thumbnail_HScroll", 30, 1, QRect(0, 150, 200, 16));
  auto entry = form.add<TextBox>(*box, "Name_Text");
  entry->set_pixel_rect(QRect(10, 10, 80, 20));
  add_wheel_bar(box->hWnd(), *down);
  add_wheel_bar(box->hWnd(), *down);  // added again: still three presses a notch
  add_wheel_bar(box->hWnd(), *across);

  wheel(*box, -2);
  EXPECT_EQ(down->Value(), 6);
  EXPECT_EQ(changes, 6);
  wheel(*box, -1, vbShiftMask);
  EXPECT_EQ(across->Value(), 3) << "Shift presses the horizontal bar";
  EXPECT_EQ(down->Value(), 6);
  wheel(box->surface(), QPoint(100, 75), -1, 0, 120, true);
  EXPECT_EQ(across->Value(), 6) << "a sideways wheel presses it too";
  wheel(*entry, 1);
  EXPECT_EQ(down->Value(), 3) << "a text box inside hands the wheel on to its window";

  // A hidden or disabled bar does not answer, and nothing else moves.
  down->set_Visible(false);
  wheel(*box, -1);
  down->set_Visible(true);
  down->set_Enabled(false);
  wheel(*box, -1);
  EXPECT_EQ(down->Value(), 3);
  EXPECT_EQ(across->Value(), 6);

  // A bar that goes away takes its presses with it.
  form.destroy_control(down.operator->());
  wheel(*box, -1);
  EXPECT_EQ(across->Value(), 6);
}

TEST_F(WheelTest, BarsDrawnIntoAWindowArePressedThroughTheirInterface) {
  auto box = form.add<PictureBox>(form, "Zoom_Picture");
  box->set_pixel_rect(QRect(0, 0, 216, 166));
  DrawnBar down(true, RECT{200, 0, 216, 150});
  DrawnBar across(false, RECT{0, 150, 200, 166});
  add_wheel_bar(box->hWnd(), across);
  add_wheel_bar(box->hWnd(), down);

  wheel(*box, -1, 0, QPoint(100, 75));
  EXPECT_EQ(down.presses, "+++");
  wheel(*box, 1, vbShiftMask, QPoint(100, 75));
  EXPECT_EQ(across.presses, "---");
  wheel(*box, -1, 0, QPoint(100, 158));
  EXPECT_EQ(across.presses, "---+++") << "the bar under the pointer, whichever its direction";
  EXPECT_EQ(down.presses, "+++");

  down.usable = false;
  wheel(*box, -1, 0, QPoint(100, 75));
  EXPECT_EQ(down.presses, "+++");
  down.usable = true;
  remove_wheel_bar(box->hWnd(), down);
  wheel(*box, -1, 0, QPoint(100, 75));
  EXPECT_EQ(down.presses, "+++");
  {
    DrawnBar gone(true, RECT{0, 0, 1, 1});
    add_wheel_bar(box->hWnd(), gone);
  }
  wheel(*box, -1, 0, QPoint(100, 75));  // a destroyed bar is not pressed
  EXPECT_EQ(across.presses, "---+++");
}

// A raw window whose WndProc keeps its scroll messages.
class ScrolledWindow final : public RawWindow {
 public:
  std::vector<std::pair<UINT, WPARAM>> scrolls;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM) override {
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) scrolls.emplace_back(msg, wParam);
    return 0;
  }
};

TEST_F(WheelTest, ARawWindowGetsTheMessagesOfItsArrows) {
  ScrolledWindow tree;
  ASSERT_NE(tree.Create(form.hWnd(), RECT{0, 0, 200, 150}), nullptr);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 99;
  info.nPage = 10;
  info.nPos = 0;
  SetScrollInfo(tree.hWnd(), SB_VERT, &info, true);

  using Scroll = std::pair<UINT, WPARAM>;
  const std::vector<Scroll> line_down = {
      {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_ENDSCROLL}, {WM_VSCROLL, SB_LINEDOWN},
      {WM_VSCROLL, SB_ENDSCROLL}, {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_ENDSCROLL}};
  wheel(tree.surface(), QPoint(50, 50), -1);
  EXPECT_EQ(tree.scrolls, line_down);
  tree.scrolls.clear();
  wheel(tree.scroll_bar(SB_VERT), QPoint(8, 40), -1);
  EXPECT_EQ(tree.scrolls, line_down) << "its own bar takes the wheel the same way";
  tree.scrolls.clear();
  wheel(tree.surface(), QPoint(50, 50), 1);
  ASSERT_EQ(tree.scrolls.size(), 6u);
  EXPECT_EQ(tree.scrolls[0], (Scroll{WM_VSCROLL, SB_LINEUP}));

  // Without a horizontal bar Shift+wheel does nothing; a bar the range does not need neither.
  tree.scrolls.clear();
  wheel(tree.surface(), QPoint(50, 50), -1, vbShiftMask);
  EXPECT_TRUE(tree.scrolls.empty());
  info.nMax = 5;
  SetScrollInfo(tree.hWnd(), SB_VERT, &info, true);
  wheel(tree.surface(), QPoint(50, 50), -1);
  EXPECT_TRUE(tree.scrolls.empty());
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = 399;
  info.nPage = 100;
  SetScrollInfo(tree.hWnd(), SB_HORZ, &info, true);
  wheel(tree.surface(), QPoint(50, 50), -1, vbShiftMask);
  ASSERT_EQ(tree.scrolls.size(), 6u);
  EXPECT_EQ(tree.scrolls[0], (Scroll{WM_HSCROLL, SB_LINEDOWN}));
  DestroyWindow(tree.hWnd());
}

}  // namespace
}  // namespace platform
