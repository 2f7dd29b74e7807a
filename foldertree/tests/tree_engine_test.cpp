/*
 * Drives the tree engine's lower layers without a folder tree: the colour table, the event record
 * with its stacked handlers, rectangle arithmetic, the scopes that push devices, styles, pens and
 * contexts, and the translation of window messages into tree events. The event and rectangle tests
 * call the engine directly and compare exact results, often as logged strings. The scope tests
 * fill a bounded stack, push once too often and check that the refused scope undoes nothing when
 * it ends. The translation tests send Qt events or messages to a raw window, whose handler writes
 * each event it receives as text. Fixtures reset the library state around each test that uses
 * them, because that state outlives a single context.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"
#include "foldertree/message_translation.h"
#include "foldertree/tree_colours.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/surface.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace ferngate::tree_engine_test {
namespace {

using namespace platform;

TEST(TreeColours, TableEdgesAndThePenColour) {
  EXPECT_EQ(Tree_Colour(16), RGB(10, 36, 106));
  EXPECT_EQ(Tree_Colour(17), RGB(100, 0, 0));
  EXPECT_EQ(Tree_Colour(18), RGB(200, 0, 0));
  EXPECT_EQ(Tree_Colour(19), RGB(0, 0, 0)) << "past the table: black";
  EXPECT_EQ(Tree_Colour(-2), RGB(0, 0, 0));
  EXPECT_EQ(Tree_Colour(kPen_Colour, 11), RGB(128, 128, 128)) << "-1 is the pen's colour";
}

// Records each event a handler receives as "handler:code".
struct Event_Log {
  // Handlers hold a pointer to this log, so it must stay in place for as long as an event can
  // still reach them. The name is copied into each handler.
  std::vector<std::string> seen;
  Tree_Handler handler(std::string name) {
    return [this, name](Tree_Event& e) { seen.push_back(name + ":" + std::to_string(e.Code())); };
  }
};

TEST(TreeEvents, HandlersStackUpToFiveAndBroadcastsReachEveryOne) {
  Tree_Event events;
  Event_Log log;
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(events.Install_Handler(log.handler("h" + std::to_string(i))));
  EXPECT_FALSE(events.Install_Handler(log.handler("h6"))) << "a sixth handler is refused";
  EXPECT_EQ(events.Handler_Count(), 5);
  // Installing a handler sends code 9 to the new one alone: five installs give five entries, and
  // the refused sixth leaves none.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"h1:9", "h2:9", "h3:9", "h4:9", "h5:9"}));

  log.seen.clear();
  events.Send_Mouse_Move(3, 4);
  events.Send_Size(100, 50);
  // The mouse move (code 0) reaches only the top handler, h5. The size (code 8) goes to each
  // handler in turn, from the bottom of the stack up.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"h5:0", "h1:8", "h2:8", "h3:8", "h4:8", "h5:8"}));
  // Once a send has returned, no handler is current, and -1 stands for that.
  EXPECT_EQ(events.Current_Handler(), -1);

  log.seen.clear();
  events.Remove_Handler();
  events.Send_Key_Char(0, 46);
  // Removal tells the departing h5 with code 10. The key that follows then goes to h4, the new
  // top, as code 3.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"h5:10", "h4:3"}));
  events.Remove_All_Handlers();
  EXPECT_EQ(events.Handler_Count(), 0);
}

TEST(TreeEvents, PaintsJoinWhatIsPendingAndAnEmptyOneIsNotDelivered) {
  Tree_Event events;
  std::vector<Tree_Rect> painted;
  events.Install_Handler([&](Tree_Event& e) {
    if (e.Code() == Paint_Event) painted.push_back(e.Paint_Rect());
  });
  events.Send_Paint(Tree_Rect{0, 0, 0, 0});
  EXPECT_TRUE(painted.empty()) << "a single point is no paint";
  events.Send_Paint(Tree_Rect{0, 0, -1, -1});
  EXPECT_TRUE(painted.empty());
  events.Send_Paint(Tree_Rect{5, 6, 20, 30});
  ASSERT_EQ(painted.size(), 1u);
  // The two refused paints left nothing pending. Had the point at 0,0 been joined in, this
  // rectangle would have come out as {0, 0, 20, 30}.
  EXPECT_EQ(painted[0], (Tree_Rect{5, 6, 20, 30}));
  events.Reset_Event_Record();
  EXPECT_EQ(events.Handler_Count(), 0);
  EXPECT_EQ(events.Code(), No_Event);
  // After a reset the scroll record reads as code 8 on bar 1, the same pair that the end of a
  // vertical scroll reports.
  EXPECT_EQ(events.Get_Scroll().code, 8);
  EXPECT_EQ(events.Get_Scroll().bar, 1);
}

TEST(TreeRects, Operations) {
  EXPECT_TRUE(Point_In(Tree_Rect{1, 1, 4, 4}, 4, 4)) << "edges are inside";
  EXPECT_FALSE(Point_In(Tree_Rect{1, 1, 4, 4}, 5, 4));
  EXPECT_EQ(Inflate(Tree_Rect{2, 2, 5, 5}, 1), (Tree_Rect{1, 1, 6, 6}));
  // The union takes the smaller left and top and the larger right and bottom: min(0, 2), min(5,
  // 1), max(3, 9), max(6, 2) gives {0, 1, 9, 6}.
  EXPECT_EQ(Union(Tree_Rect{0, 5, 3, 6}, Tree_Rect{2, 1, 9, 2}), (Tree_Rect{0, 1, 9, 6}));
  // One side may have no extent, since the edges belong to the rectangle: this is a line. With
  // both sides at zero it is a point, which counts as invalid, as does a right edge left of the
  // left one.
  EXPECT_TRUE(Rect_Is_Valid(Tree_Rect{0, 0, 0, 1}));
  EXPECT_FALSE(Rect_Is_Valid(Tree_Rect{3, 3, 3, 3}));
  EXPECT_FALSE(Rect_Is_Valid(Tree_Rect{4, 0, 3, 9}));
}

class Engine_Test : public platform::test::FormsTest {
 protected:
  // Reset on both sides, so that a test neither inherits key states or contexts from an earlier
  // one nor leaves its own behind.
  Engine_Test() { Reset_Library_State(); }
  ~Engine_Test() override { Reset_Library_State(); }
};

TEST_F(Engine_Test, AnEleventhDevicePushAndItsPopLeaveTheOuterTenIntact) {
  Instance_Context context;
  std::vector<HDC> dcs;
  for (int i = 0; i < 11; ++i) dcs.push_back(CreateCompatibleDC(nullptr));
  {
    std::vector<std::unique_ptr<Device_Scope>> scopes;
    for (int i = 0; i < 10; ++i) scopes.push_back(std::make_unique<Device_Scope>(context.devices, nullptr, dcs[i]));
    EXPECT_EQ(context.devices.Count(), 10);
    {
      // The stack is full at ten. This scope must remember that its push was refused, or its end
      // would pop the tenth device, which belongs to scopes[9].
      Device_Scope eleventh(context.devices, nullptr, dcs[10]);
      EXPECT_FALSE(eleventh.pushed());
      EXPECT_EQ(context.devices.Current_DC(), dcs[9]);
    }
    EXPECT_EQ(context.devices.Count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(context.devices.DC_At(i), dcs[i]) << i;
    // The pen and font were put into each DC as it was pushed.
    EXPECT_EQ(GetCurrentObject(dcs[9], OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
  }
  EXPECT_EQ(context.devices.Count(), 0);
  EXPECT_NE(GetCurrentObject(dcs[0], OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT))
      << "popping put back the DC's own font";
  // The DCs go only after the scopes have ended, because popping selects the old objects back into
  // them.
  for (HDC dc : dcs) DeleteDC(dc);
}

TEST_F(Engine_Test, FullStyleAndPenStacksPopOnlyWhatTheyPushed) {
  Instance_Context context;
  std::vector<std::unique_ptr<Style_Scope>> styles;
  std::vector<std::unique_ptr<Pen_Scope>> pens;
  for (int i = 0; i < 10; ++i) {
    // The colour is set before the scope saves it, so level i holds colour i and the pops below
    // can be told apart.
    context.text.Select_Text_Colour(i);
    context.pen.Select_Pen_Colour(i);
    styles.push_back(std::make_unique<Style_Scope>(context.text));
    pens.push_back(std::make_unique<Pen_Scope>(context.pen));
  }
  context.text.Select_Text_Colour(15);
  context.pen.Select_Pen_Colour(15);
  {
    Style_Scope style(context.text);
    Pen_Scope pen(context.pen);
    // 15 was current when the refused scopes began and 16 is set inside them. Finding 16
    // afterwards shows that their end put back neither 15 nor the saved 9.
    context.text.Select_Text_Colour(16);
    context.pen.Select_Pen_Colour(16);
  }
  EXPECT_EQ(context.text.Saved(), 10);
  EXPECT_EQ(context.pen.Saved(), 10);
  EXPECT_EQ(context.text.Colour_Index(), 16) << "the refused push restores nothing";
  // Scopes must end in the reverse order of their start. Popping from the back does that: the
  // first round restores 9, the last 0.
  for (int i = 9; i >= 0; --i) {
    styles.pop_back();
    pens.pop_back();
    EXPECT_EQ(context.text.Colour_Index(), i);
    EXPECT_EQ(context.pen.Colour_Index(), i);
  }
}

TEST_F(Engine_Test, TheContextStackHoldsTwentyFiveAndPopsOnlyItsOwn) {
  // Declared before the scopes so that it is destroyed after them: the stack refers to these
  // contexts until their scopes have ended.
  std::vector<std::unique_ptr<Instance_Context>> contexts;
  std::vector<std::unique_ptr<Context_Scope>> scopes;
  for (int i = 0; i < 26; ++i) {
    contexts.push_back(std::make_unique<Instance_Context>());
    scopes.push_back(std::make_unique<Context_Scope>(*contexts.back()));
  }
  // Indexes 0 to 24 fill the 25 places, so the scope at index 25 is refused and contexts[24] stays
  // current. Ending the refused scope changes nothing; ending the next one uncovers contexts[23].
  EXPECT_FALSE(scopes.back()->pushed());
  EXPECT_EQ(Current_Context(), contexts[24].get());
  scopes.pop_back();
  EXPECT_EQ(Current_Context(), contexts[24].get());
  scopes.pop_back();
  EXPECT_EQ(Current_Context(), contexts[23].get());
}

// A raw window whose messages go through the engine's translation to a recording handler.
class Engine_Window : public RawWindow {
 public:
  Instance_Context context;
  std::vector<std::string> events;
  Engine_Window() {
    context.events.Install_Handler([this](Tree_Event& e) { events.push_back(describe(e)); });
    // Installing the handler already delivered an event to it, which is no part of what the tests
    // compare.
    events.clear();
  }
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    Translate_Message(context, hWnd(), msg, wParam, lParam);
    return 0;
  }
  // Gives each event the fields a test compares. A paint is named without its rectangle, and codes
  // without a case of their own show as bare numbers.
  static std::string describe(Tree_Event& e) {
    switch (e.Code()) {
      case Key_Char_Event: return "char " + std::to_string(e.Get_Key_Char().character) + " " + std::to_string(e.Get_Key_Char().scan);
      case Key_State_Event: {
        const auto k = e.Get_Key_State();
        // Fixed places for Shift, Ctrl and Alt, with a dash for a key that is up: Ctrl alone reads
        // "-C-".
        return std::string("keys ") + (k.shift ? "S" : "-") + (k.ctrl ? "C" : "-") + (k.alt ? "A" : "-");
      }
      case Mouse_Move_Event: return "move " + std::to_string(e.Get_Mouse_Position().x) + " " + std::to_string(e.Get_Mouse_Position().y);
      case Left_Button_Event: return std::string("left ") + (e.Left_Down() ? "down" : "up") + (e.Is_Double() ? " double" : "");
      case Scroll_Event: return "scroll " + std::to_string(e.Get_Scroll().code) + " " + std::to_string(e.Get_Scroll().bar);
      case Size_Event: return "size " + std::to_string(e.Get_Size().width) + " " + std::to_string(e.Get_Size().height);
      case Focus_Event: return std::string("focus ") + (e.Focus() ? "1" : "0");
      case Paint_Event: return "paint";
      default: return "event " + std::to_string(e.Code());
    }
  }
};

class Translation_Test : public Engine_Test {
 protected:
  Translation_Test() {
    host.Show();
    EXPECT_NE(window.Create(host.hWnd(), RECT{0, 0, 120, 80}), nullptr);
    // Drops whatever showing and creating the window delivered, so each test starts from an empty
    // list.
    window.events.clear();
  }
  // Destroyed here, while the window object is still whole and its WndProc can take the last
  // messages.
  ~Translation_Test() override { DestroyWindow(window.hWnd()); }

  void key(QEvent::Type type, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(type, qt_key, mods, text);
    // sendEvent returns only after the event has been handled, so the result can be checked at
    // once and the event can live on the stack.
    QCoreApplication::sendEvent(window.surface(), &e);
  }
  void press(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    key(QEvent::KeyPress, qt_key, mods, text);
    key(QEvent::KeyRelease, qt_key, mods, text);
  }
  // As Qt has it, button is the one that changed and held the ones down afterwards: a release
  // passes its button but no held ones, a move the reverse.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), window.surface()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window.surface(), &e);
  }

  Form host{"Engine_Host"};
  Engine_Window window;
};

TEST_F(Translation_Test, KeysBecomeScanCodesAsTheEngineKnowsThem) {
  struct Case {
    const char* name;
    int qt_key;
    bool ctrl;
    QString text;
    std::vector<std::string> expected;
  };
  // Expected entries read "char character scan". With Ctrl the character is 0 even where Qt
  // supplies a control character, so the scan code alone tells the key. Function keys shift
  // theirs: F5 is 63 alone and 63 + 35 = 98 with Ctrl.
  const Case cases[] = {
      {"Ctrl+C is character 0 with C's scan code", Qt::Key_C, true, QString(QChar(3)), {"char 0 46"}},
      {"Ctrl+Z", Qt::Key_Z, true, QString(QChar(26)), {"char 0 44"}},
      {"a plain letter", Qt::Key_A, false, "a", {"char 97 30"}},
      {"Ctrl+F5 moves by 35", Qt::Key_F5, true, {}, {"char 0 98"}},
      {"Ctrl+F11 moves by 50", Qt::Key_F11, true, {}, {"char 0 137"}},
      {"F5 alone", Qt::Key_F5, false, {}, {"char 0 63"}},
      {"Ctrl+Page Up", Qt::Key_PageUp, true, {}, {"char 0 132"}},
      {"Ctrl+Page Down", Qt::Key_PageDown, true, {}, {"char 0 118"}},
      {"Page Down", Qt::Key_PageDown, false, {}, {"char 0 81"}},
      {"Down", Qt::Key_Down, false, {}, {"char 0 80"}},
      {"Delete", Qt::Key_Delete, false, {}, {"char 0 83"}},
      {"Enter never", Qt::Key_Return, false, "\r", {"char 13 28"}},
      {"a key the engine does not take", Qt::Key_Pause, false, {}, {}},
  };
  for (const Case& c : cases) {
    if (c.ctrl) key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // The Ctrl press reports a key state of its own, so the list is cleared after it. What remains
    // comes from the key's press and release, and a release must add nothing.
    window.events.clear();
    press(c.qt_key, c.ctrl ? Qt::ControlModifier : Qt::NoModifier, c.text);
    EXPECT_EQ(window.events, c.expected) << c.name;
    if (c.ctrl) key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  }
}

TEST_F(Translation_Test, ModifierKeysReportTheirStatesAndAreKeptForTheLibrary) {
  key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  key(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(Library().Shift_Down);
  EXPECT_TRUE(Library().Ctrl_Down);
  // The modifiers passed are those left after the release, so letting go of Shift still reports
  // Ctrl as down.
  key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
  key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(window.events, (std::vector<std::string>{"keys S--", "keys SC-", "keys -C-", "keys ---"}));
  EXPECT_FALSE(Library().Ctrl_Down);
}

TEST_F(Translation_Test, MouseCoordinatesKeepTheirSignDuringCapture) {
  mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
  SetCapture(window.hWnd());
  // A mouse message packs each coordinate into 16 bits. Read without its sign, -5 would arrive as
  // 65531.
  mouse(QEvent::MouseMove, QPoint(10, -5), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, QPoint(-7, 30), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, QPoint(-7, 30), Qt::LeftButton, Qt::NoButton);
  ReleaseCapture();
  EXPECT_EQ(window.events, (std::vector<std::string>{"left down", "move 10 -5", "move -7 30", "left up"}));
  EXPECT_EQ(window.context.events.Get_Mouse_Position().x, -7);
}

TEST_F(Translation_Test, ScrollSizeFocusAndPaintMessages) {
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // Entries read "scroll code bar", with bar 1 for vertical and 0 for horizontal. The codes are
    // the engine's own, not the Win32 ones: SB_THUMBTRACK is 5 there and becomes 6, SB_TOP is 6
    // and becomes 4.
    std::string expected;
  } cases[] = {
      {"line up", WM_VSCROLL, SB_LINEUP, 0, "scroll 0 1"},
      {"page down", WM_HSCROLL, SB_PAGEDOWN, 0, "scroll 3 0"},
      {"thumb track", WM_VSCROLL, SB_THUMBTRACK | (7 << 16), 0, "scroll 6 1"},
      {"top", WM_VSCROLL, SB_TOP, 0, "scroll 4 1"},
      {"bottom", WM_HSCROLL, SB_BOTTOM, 0, "scroll 5 0"},
      {"end of scrolling", WM_VSCROLL, SB_ENDSCROLL, 0, "scroll 8 1"},
      {"size", WM_SIZE, 0, MAKELPARAM(300, 200), "size 300 200"},
      {"focus", WM_SETFOCUS, 0, 0, "focus 1"},
      {"no focus", WM_KILLFOCUS, 0, 0, "focus 0"},
  };
  for (const Case& c : cases) {
    window.events.clear();
    window.send(c.msg, c.wParam, c.lParam);
    // Stops the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(window.events.size(), 1u) << c.name;
    EXPECT_EQ(window.events[0], c.expected) << c.name;
  }
  window.events.clear();
  // The high word carries the thumb's position, so 9 << 16 must come back as 9.
  window.send(WM_VSCROLL, SB_THUMBPOSITION | (9 << 16), 0);
  EXPECT_EQ(window.context.events.Get_Scroll().thumb, 9);
  window.events.clear();
  InvalidateRect(window.hWnd(), nullptr, false);
  // Invalidating only marks the window; the paint arrives when pending events are processed. Only
  // paint entries are counted, so other events in the list do not matter.
  platform::test::process_events();
  EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "paint"), 1);
}

}  // namespace
}  // namespace ferngate::tree_engine_test
