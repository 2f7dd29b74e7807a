/*
 * Feeds Qt events and Win32-style calls to a raw window and checks the exact messages that come
 * out at its WndProc. The fixture shows a host form, creates a logging window inside it and clears
 * the log, so a test sees just what its own actions cause. Key, mouse, drop and focus events are
 * sent straight to the window's surface and have reached the log when the send returns. Posted
 * messages and paints wait for the event loop, so those tests call process_events before they
 * look. A test may install a handler to answer a message or to act inside it, as a real window
 * procedure would.
 */
#include "platform/forms/raw_window.h"

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/forms/cursors.h"
#include "platform/forms/system_cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace platform {
namespace {

using test::FormsTest;

// One logged call of WndProc. Equality covers all three fields, so an expected message must match
// in its packed bits as well as in its kind.
struct Message {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Message&, const Message&) = default;
};

// Lets a failed comparison print messages in hex. The lParam is cut to 32 bits so that packed
// words stay readable: MAKELPARAM(-5, -300) prints as 0xFED4FFFB. Equality still compares the full
// lParam, so two messages that differ just above bit 31 would print alike.
std::ostream& operator<<(std::ostream& os, const Message& m) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "{0x%04X, 0x%llX, 0x%llX}", m.msg,
                static_cast<unsigned long long>(m.wParam),
                static_cast<unsigned long long>(static_cast<std::uint32_t>(m.lParam)));
  return os << buf;
}

// A raw window that keeps every message, and can answer or act on one.
class LoggingWindow : public RawWindow {
 public:
  std::vector<Message> log;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> handler;
  // The message is logged before the handler runs, so one that the handler refuses is still in the
  // log, and messages caused from inside the handler come after it. Without a handler the answer
  // is 0, which lets WM_CREATE succeed.
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    log.push_back({msg, wParam, lParam});
    return handler ? handler(msg, wParam, lParam) : 0;
  }
  // Picks out the named kinds in their order of arrival, so a test can compare an exact sequence
  // without being upset by paints or other messages in between. Naming a kind twice would copy its
  // messages twice.
  std::vector<Message> only(std::initializer_list<UINT> kinds) const {
    std::vector<Message> out;
    for (const Message& m : log) {
      for (UINT k : kinds) {
        if (m.msg == k) out.push_back(m);
      }
    }
    return out;
  }
};

class Host : public Form {
 public:
  Host() : Form("Host_Form") {}
};

class RawWindowTest : public FormsTest {
 protected:
  // The host is shown first because Create needs a live parent handle. The rectangle gives edges,
  // not a size: 10 to 110 and 10 to 60 make the 100 by 50 client area that the scroll bar and
  // paint tests count on.
  RawWindowTest() {
    host.Show();
    EXPECT_NE(window.Create(host.hWnd(), RECT{10, 10, 110, 60}), nullptr);
    window.log.clear();
  }
  // The window is destroyed here, while the log, the handler and the host still exist: members go
  // only after this body, and WM_DESTROY still passes through WndProc.
  ~RawWindowTest() override { DestroyWindow(window.hWnd()); }

  void key(QEvent::Type type, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent e(type, qt_key, mods, text);
    QCoreApplication::sendEvent(window.surface(), &e);
  }
  // `button` is the one that changed and `held` is the state after the event, so a release of the
  // only button passes Qt::NoButton as `held`. The message's MK_ button flags follow `held`.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), window.surface()->mapToGlobal(QPointF(at)), button, held, mods);
    QCoreApplication::sendEvent(window.surface(), &e);
  }

  Host host;
  LoggingWindow window;
};

TEST_F(RawWindowTest, CreationSendsCreateThenSizeAndDestructionSendsDestroy) {
  LoggingWindow w;
  HWND h = w.Create(host.hWnd(), RECT{0, 0, 40, 30});
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0].msg, WM_CREATE);
  // The pointer is taken from the log after Create has returned, so the test checks that one was
  // passed and does not read through it.
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(w.log[0].lParam);
  EXPECT_NE(cs, nullptr);
  EXPECT_EQ(w.log[1], (Message{WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30)}));
  EXPECT_TRUE(MoveWindow(h, 5, 5, 64, 48, false));
  EXPECT_EQ(w.log.back(), (Message{WM_SIZE, SIZE_RESTORED, MAKELPARAM(64, 48)}));
  EXPECT_EQ(w.client_width(), 64);
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_EQ(w.log.back().msg, WM_DESTROY);
  EXPECT_FALSE(DestroyWindow(h));  // the handle is dead
  EXPECT_EQ(raw_window_from_hwnd(h), nullptr);

  LoggingWindow refusing;
  // Answering WM_CREATE with -1 refuses the window: Create returns null and the WM_SIZE that would
  // have come next is not sent.
  refusing.handler = [](UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_CREATE ? -1 : 0; };
  EXPECT_EQ(refusing.Create(host.hWnd(), RECT{0, 0, 10, 10}), nullptr);
  EXPECT_EQ(refusing.only({WM_SIZE}).size(), 0u);
  LoggingWindow orphan;
  EXPECT_EQ(orphan.Create(nullptr, RECT{0, 0, 10, 10}), nullptr);
}

TEST_F(RawWindowTest, KeysCarrySetOneScanCodesAndTheExtendedBit) {
  struct Case {
    const char* name;
    int qt_key;
    Qt::KeyboardModifiers mods;
    QString text;
    WPARAM vk;
    int scan;
    bool extended;
    int character;  // 0: no WM_CHAR
  };
  // The grey Home and the keypad Home share key code and scan code 71 and differ in the extended
  // bit alone. The text column decides about WM_CHAR: "a" gives key code 'A' (65) but character
  // 97, and Ctrl+B gives the control character 2.
  const Case cases[] = {
      {"Home", Qt::Key_Home, Qt::NoModifier, {}, VK_HOME, 71, true, 0},
      {"Up", Qt::Key_Up, Qt::NoModifier, {}, VK_UP, 72, true, 0},
      {"PgUp", Qt::Key_PageUp, Qt::NoModifier, {}, VK_PRIOR, 73, true, 0},
      {"Left", Qt::Key_Left, Qt::NoModifier, {}, VK_LEFT, 75, true, 0},
      {"Right", Qt::Key_Right, Qt::NoModifier, {}, VK_RIGHT, 77, true, 0},
      {"End", Qt::Key_End, Qt::NoModifier, {}, VK_END, 79, true, 0},
      {"Down", Qt::Key_Down, Qt::NoModifier, {}, VK_DOWN, 80, true, 0},
      {"PgDn", Qt::Key_PageDown, Qt::NoModifier, {}, VK_NEXT, 81, true, 0},
      {"keypad Home", Qt::Key_Home, Qt::KeypadModifier, {}, VK_HOME, 71, false, 0},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), VK_ESCAPE, 1, false, 27},
      {"letter a", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 'A', 30, false, 'a'},
      {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, QString(QChar(2)), 'B', 48, false, 2},
      {"F5", Qt::Key_F5, Qt::NoModifier, {}, VK_F1 + 4, 63, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.log.clear();
    key(QEvent::KeyPress, c.qt_key, c.mods, c.text);
    key(QEvent::KeyRelease, c.qt_key, c.mods, c.text);
    // The low word is the repeat count 1, the scan code starts at bit 16 and bit 24 marks an
    // extended key. For Home, 71 is 0x47, which makes 0x01470001. The release adds bit 30 (the key
    // was down) and bit 31 (it is going up), giving 0xC1470001.
    const LPARAM down = 1 | (static_cast<LPARAM>(c.scan) << 16) | (c.extended ? (1L << 24) : 0);
    const LPARAM up = down | (1L << 30) | (1L << 31);
    std::vector<Message> expected{{WM_KEYDOWN, c.vk, down}};
    // WM_CHAR comes between the down and the up and carries the lParam of the key press.
    if (c.character) expected.push_back({WM_CHAR, static_cast<WPARAM>(c.character), down});
    expected.push_back({WM_KEYUP, c.vk, up});
    EXPECT_EQ(window.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), expected);
  }
  window.log.clear();
  // With Alt held the press becomes WM_SYSKEYDOWN, and bit 29 records the Alt key: scan code 62
  // gives 0x203E0001. The whole log is checked, so a further WM_KEYDOWN or WM_CHAR would fail the
  // test.
  key(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
  ASSERT_EQ(window.log.size(), 1u);
  EXPECT_EQ(window.log[0], (Message{WM_SYSKEYDOWN, VK_F1 + 3, 1 | (62L << 16) | (1L << 29)}));
}

TEST_F(RawWindowTest, MouseMessagesPackSignedClientCoordinatesAndKeyState) {
  mouse(QEvent::MouseButtonPress, {12, 7}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  // A drag can leave the client area, so the coordinates may be negative. -5 and -300 are packed
  // as the words 0xFFFB and 0xFED4.
  mouse(QEvent::MouseMove, {-5, -300}, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {-5, -300}, Qt::LeftButton, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, {3, 4}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, {1, 2}, Qt::RightButton, Qt::NoButton);
  const std::vector<Message> expected{
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 7)},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, -300)},
      {WM_LBUTTONUP, 0, MAKELPARAM(-5, -300)},
      {WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, MAKELPARAM(3, 4)},
      {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2)},
      {WM_RBUTTONUP, 0, MAKELPARAM(1, 2)},
  };
  EXPECT_EQ(window.only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                         WM_RBUTTONUP, WM_MOUSEMOVE}),
            expected);
  // The words must be read back with their sign. Taken as unsigned they would be 65531 and 65236.
  EXPECT_EQ(GET_X_LPARAM(expected[1].lParam), -5);
  EXPECT_EQ(GET_Y_LPARAM(expected[1].lParam), -300);
}

TEST_F(RawWindowTest, PostedMessagesArriveFromOtherThreadsOnlyWhileTheWindowLives) {
  const HWND h = window.hWnd();
  // The handle is copied before the thread starts, so the worker touches nothing of the fixture.
  // The join makes sure the message is already queued when the log is first examined.
  std::thread worker([h] { EXPECT_TRUE(PostMessage(h, WM_USER + 1, 7, 9)); });
  worker.join();
  EXPECT_TRUE(window.only({WM_USER + 1}).empty());  // not before the loop runs
  test::process_events();
  EXPECT_EQ(window.only({WM_USER + 1}), (std::vector<Message>{{WM_USER + 1, 7, 9}}));
  // SendMessage calls WndProc before it returns, so the log has the message without a turn of the
  // loop, and the result is the 0 that WndProc gives without a handler.
  EXPECT_EQ(SendMessage(h, WM_USER + 2, 1, 2), 0);
  EXPECT_EQ(window.log.back(), (Message{WM_USER + 2, 1, 2}));

  LoggingWindow short_lived;
  const HWND gone = short_lived.Create(host.hWnd(), RECT{0, 0, 10, 10});
  // This post succeeds because the window is still alive, yet destroying the window before the
  // loop turns drops the message. Afterwards a post to the dead handle is refused outright.
  EXPECT_TRUE(PostMessage(gone, WM_USER + 3, 0, 0));
  DestroyWindow(gone);
  test::process_events();
  EXPECT_TRUE(short_lived.only({WM_USER + 3}).empty());
  EXPECT_FALSE(PostMessage(gone, WM_USER + 3, 0, 0));
}

TEST_F(RawWindowTest, ScrollBarsSendRequestsAndMoveOnlyWhenTheWindowSetsThem) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = 200;  // clamped to the last full page
  // The last position is the maximum less the page plus one: 99 - 10 + 1 = 90, so the 200 asked
  // for ends at 90. Showing the bar narrows the client from 100 to 84 pixels, which sends the
  // WM_SIZE checked below.
  EXPECT_EQ(SetScrollInfo(window.hWnd(), SB_VERT, &si, true), 90);
  QScrollBar* bar = window.scroll_bar(SB_VERT);
  SCROLLINFO read;
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisibleTo(window.frame()));
  // The bar takes room from the client area.
  EXPECT_EQ(window.only({WM_SIZE}).back(), (Message{WM_SIZE, SIZE_RESTORED, MAKELPARAM(84, 50)}));

  struct Case {
    const char* name;
    QAbstractSlider::SliderAction action;
    WPARAM code;
  };
  const Case cases[] = {
      {"line up", QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
      {"page up", QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
      {"to the top", QAbstractSlider::SliderToMinimum, SB_TOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.log.clear();
    // A bar action is only a request. The window gets its code and then SB_ENDSCROLL, and since no
    // handler calls SetScrollInfo the value stays at 90, so each case starts from the same place.
    bar->triggerAction(c.action);
    EXPECT_EQ(window.only({WM_VSCROLL}),
              (std::vector<Message>{{WM_VSCROLL, c.code, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    EXPECT_EQ(bar->value(), 90);  // unmoved until the window moves it
  }
  // Dragging the thumb reports each track position, then the final one; the thumb goes
  // back when the window does not take it.
  window.log.clear();
  // The three calls stand for press, drag and release. The thumb messages carry the position in
  // the high word of wParam, above the request code.
  bar->setSliderDown(true);
  bar->setSliderPosition(55);
  bar->setSliderDown(false);
  EXPECT_EQ(window.only({WM_VSCROLL}),
            (std::vector<Message>{{WM_VSCROLL, SB_THUMBTRACK | (55u << 16), 0},
                                  {WM_VSCROLL, SB_THUMBPOSITION | (55u << 16), 0},
                                  {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  EXPECT_EQ(bar->value(), 90);
  read.fMask = SIF_TRACKPOS;
  ASSERT_TRUE(GetScrollInfo(window.hWnd(), SB_VERT, &read));
  // The track position keeps the 55 of the finished drag although the bar itself has gone back to
  // 90.
  EXPECT_EQ(read.nTrackPos, 55);

  // The mask names the fields that count. With SIF_POS alone the range and page set earlier stay,
  // as the read with SIF_ALL shows.
  si.fMask = SIF_POS;
  si.nPos = 40;
  SetScrollInfo(window.hWnd(), SB_VERT, &si, true);
  EXPECT_EQ(bar->value(), 40);
  read.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(window.hWnd(), SB_VERT, &read));
  EXPECT_EQ(read.nPos, 40);
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 10u);
  // A range that fits the page hides the bar and gives the room back.
  si.fMask = SIF_RANGE;
  // The range 0 to 5 holds six units, fewer than the page of 10, so there is nothing to scroll.
  si.nMax = 5;
  SetScrollInfo(window.hWnd(), SB_VERT, &si, true);
  EXPECT_FALSE(bar->isVisibleTo(window.frame()));
  EXPECT_EQ(window.only({WM_SIZE}).back(), (Message{WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 50)}));
}

TEST_F(RawWindowTest, DroppedFilesArriveAsDropFilesOnlyWhenAccepted) {
  std::vector<std::string> files;
  POINT point{};
  bool inside = false;
  // The fixture destroys the window after this test's locals are gone, and WM_DESTROY still comes
  // here. The early return for other messages keeps the handler away from the captured locals
  // then.
  window.handler = [&](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg != WM_DROPFILES) return 0;
    auto drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr);
    for (UINT i = 0; i < count; ++i) {
      std::string f;
      DragQueryFile(drop, i, &f);
      files.push_back(f);
    }
    inside = DragQueryPoint(drop, &point);
    // DragFinish ends the use of the handle, so it comes after the last query.
    DragFinish(drop);
    return 0;
  };
  auto drop = [&] {
    QMimeData data;
    // The space in the first name shows that the handler gets plain local paths, not URLs with
    // escapes such as %20.
    data.setUrls({QUrl::fromLocalFile("/tmp/a b.jpg"), QUrl::fromLocalFile("/tmp/c.png")});
    // A drop follows the drag's entry, as Qt delivers them.
    QDragEnterEvent enter(QPoint(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.surface(), &enter);
    QDropEvent e(QPointF(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.surface(), &e);
  };
  // The same drop is made twice. The first comes before DragAcceptFiles and must leave the list
  // empty, so the two names found later belong to the second alone.
  drop();
  EXPECT_TRUE(files.empty());
  DragAcceptFiles(window.hWnd(), true);
  drop();
  EXPECT_EQ(files, (std::vector<std::string>{"/tmp/a b.jpg", "/tmp/c.png"}));
  EXPECT_TRUE(inside);
  EXPECT_EQ(point.x, 20);
  EXPECT_EQ(point.y, 15);
}

TEST_F(RawWindowTest, PaintDrawsThroughBeginPaintIntoTheBackingImage) {
  RECT painted{};
  window.handler = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg != WM_PAINT) return 0;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window.hWnd(), &ps);
    // The rectangle is copied out because the PAINTSTRUCT ends with the handler.
    painted = ps.rcPaint;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 100, 50};
    FillRect(dc, &all, red);
    DeleteObject(red);
    EndPaint(window.hWnd(), &ps);
    return 0;
  };
  test::process_events();
  // The loop has just been turned and the log is emptied, so the single WM_PAINT counted below
  // belongs to the InvalidateRect call.
  window.log.clear();
  RECT part{5, 5, 15, 15};
  InvalidateRect(window.hWnd(), &part, false);
  test::process_events();
  EXPECT_EQ(window.only({WM_PAINT}).size(), 1u);
  EXPECT_EQ(painted.left, 5);
  EXPECT_EQ(painted.bottom, 15);
  // Only the invalid part took the paint.
  EXPECT_EQ(test::backing_pixel(window, 10, 10), RGB(255, 0, 0));
  EXPECT_NE(test::backing_pixel(window, 30, 30), RGB(255, 0, 0));
}

TEST_F(RawWindowTest, FocusMessagesFollowTheKeyboardFocus) {
  window.surface()->setFocus(Qt::OtherFocusReason);
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(window.surface(), &in);
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(window.surface(), &out);
  // Calling setFocus may deliver focus events of its own, depending on whether the window is
  // active. The test therefore accepts extra messages and judges the last two, which come from the
  // events sent by hand.
  const auto focus = window.only({WM_SETFOCUS, WM_KILLFOCUS});
  ASSERT_GE(focus.size(), 2u);
  EXPECT_EQ(focus[focus.size() - 2].msg, WM_SETFOCUS);
  EXPECT_EQ(focus.back().msg, WM_KILLFOCUS);
}

// These lookups need no window. Keypad 7 has scan code 71, the code of Home in the key test, and
// is not extended. A key code without a scan code gives 0.
TEST(ScanCodeTest, GreyKeysAreExtendedAndShareTheKeypadCodes) {
  EXPECT_EQ(scan_code_from_vk(VK_INSERT), 82);
  EXPECT_TRUE(vk_is_extended(VK_DELETE));
  EXPECT_EQ(scan_code_from_vk(VK_NUMPAD0 + 7), 71);
  EXPECT_FALSE(vk_is_extended(VK_NUMPAD0 + 7));
  EXPECT_EQ(scan_code_from_vk(0xE5), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(RawWindowTest, SystemCursorsShowOverTheWindowUnderTheMouseOrHoldingTheCapture) {
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR no = LoadCursor(nullptr, IDC_NO);
  ASSERT_NE(wait, nullptr);
  // Handles are compared by identity here and below, which works because loading the same system
  // cursor again returns the same handle.
  EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait) << "one shared handle";
  EXPECT_NE(wait, arrow);
  EXPECT_EQ(LoadCursor(nullptr, static_cast<SystemCursor>(1)), nullptr);

  // SetCursor acts on the window under the mouse, so a move has to put the mouse over this window
  // first.
  mouse(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  SetCursor(wait);
  EXPECT_EQ(window.surface()->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(arrow), wait) << "the cursor set before";
  EXPECT_EQ(window.surface()->cursor().shape(), Qt::ArrowCursor);

  LoggingWindow other;
  ASSERT_NE(other.Create(host.hWnd(), RECT{0, 70, 40, 90}), nullptr);
  // The mouse was last seen over the first window, but the capture now decides which surface shows
  // the cursor. The first window must also lose the cursor set on it, which Qt tells by
  // WA_SetCursor being off.
  SetCapture(other.hWnd());
  SetCursor(no);
  EXPECT_EQ(other.surface()->cursor().shape(), Qt::ForbiddenCursor) << "the capture wins";
  EXPECT_FALSE(window.surface()->testAttribute(Qt::WA_SetCursor)) << "the window before has its own again";
  ReleaseCapture();
  // A null cursor takes the set cursor away again, here from the window that held the capture
  // until just now.
  SetCursor(nullptr);
  EXPECT_FALSE(other.surface()->testAttribute(Qt::WA_SetCursor));
  DestroyWindow(other.hWnd());
}

}  // namespace
}  // namespace platform
