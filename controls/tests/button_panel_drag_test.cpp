/*
 * Drives drags over a strip of five buttons with simulated mouse and drop events, and checks the
 * resulting button order, the events raised, the selection, the insertion bar's pixels and the
 * mouse pointer. The fixture builds the strip and turns its order into letters; Drop_Host plays
 * the program that answers QueryAcceptDrag and logs what ExternalDragDrop reports. Much of what is
 * checked exists during a drag alone, so the tests sample it inside QueryAcceptDrag handlers.
 * Pixel positions rest on buttons 26 pixels apart: without arrows A begins at 0, B at 26, C at 52,
 * D at 78 and E at 104.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/button_panel.h"
#include "controls/tests/panel_host.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"

namespace korvo::test {
namespace {

namespace rt = platform::rt;
using platform::PropertyBag;
using platform::test::DragKind;

constexpr platform::COLORREF kRed = platform::RGB(255, 0, 0);

// Panels made here are locals of a test body, so they are gone before the fixture whose counter
// their handlers write to.
class PanelDragTest : public PanelTest {
 protected:
  // A film strip of A B C D E (IDs 1 to 5) in mode 6 that may be rearranged.
  platform::Ctl<zanButtonPanel> Strip(const PropertyBag& bag = {}, int w = 200, int h = 30) {
    auto panel = Make(bag, w, h);
    panel->set_ButtonMode(6);
    panel->set_AllowRearrange(true);
    // The caption follows from the ID, 1 for A to 5 for E, and Order relies on the same mapping.
    for (std::int32_t id = 1; id <= 5; ++id) panel->Add_Button(id, std::string(1, 'A' + id - 1));
    panel->ButtonOrderChanged.connect([this] { ++order_changes; });
    // Counting starts here, so that adding the buttons cannot add to the count. A second Strip in
    // the same test clears the count of the first, and both then share it.
    order_changes = 0;
    return panel;
  }
  // The order as letters. Scroll arrows stand in the same list ahead of the buttons, so the walk
  // starts after Arrow_Count; each letter comes from the ID, not from the caption.
  static std::string Order(const zanButtonPanel& panel) {
    std::string s;
    const Button_Panel_Engine& e = panel.Engine();
    for (std::int32_t i = e.Arrow_Count + 1; i <= e.Button_Count(); ++i) {
      s += static_cast<char>('A' + e.Button(i).ID - 1);
    }
    return s;
  }
  static void Click(zanButtonPanel& panel, QPoint at, int shift = 0) {
    platform::test::mouse_surface(panel, QEvent::MouseButtonPress, at, 1, shift);
    platform::test::mouse_surface(panel, QEvent::MouseButtonRelease, at, 1, shift);
  }
  // Selects B and D.
  static void Select_B_And_D(zanButtonPanel& panel) {
    Click(panel, QPoint(36, 10));
    // Ctrl adds D to the selection instead of replacing B.
    Click(panel, QPoint(88, 10), platform::vbCtrlMask);
  }
  // The panel is the source and its own overlay the target. The points are where the pointer goes
  // once the drag runs; the last one is the drop.
  static void Drag(zanButtonPanel& panel, std::vector<QPoint> points) {
    platform::test::drag(panel, std::move(points), panel.Tooltip_Overlay());
  }

  int order_changes = 0;
};

TEST_F(PanelDragTest, SelectedButtonsDroppedBeforeTheFirstOrAfterTheLastMoveAsABlock) {
  struct Case {
    std::string name;
    QPoint drop;
    std::string order;
  };
  // Taking B and D out leaves ACE, and the block goes in front of it or behind it with B still
  // before D. The point at 180 lies well past E, which ends at 130, and still means the end.
  const std::vector<Case> cases = {
      {"on the left half of A", {5, 10}, "BDACE"},
      {"on the right half of E", {125, 10}, "ACEBD"},
      {"beside the last button", {180, 10}, "ACEBD"},
  };
  // A drop changes the order, so each case needs a fresh strip.
  for (const Case& c : cases) {
    auto panel = Strip();
    int internal_drags = 0;
    panel->InternalDrag.connect([&](bool ole, std::int32_t effect) {
      EXPECT_TRUE(ole);
      EXPECT_EQ(effect, 1);
      ++internal_drags;
    });
    Select_B_And_D(*panel);
    // The selected IDs are expected or'ed together: 2 | 4 is 6.
    ASSERT_EQ(panel->Get_Selected_Button_ID(), 2 | 4);
    Drag(*panel, {{60, 10}, c.drop});
    EXPECT_EQ(Order(*panel), c.order) << c.name;
    EXPECT_EQ(order_changes, 1) << c.name;
    EXPECT_EQ(internal_drags, 1) << c.name;
    EXPECT_FALSE(panel->Engine().Internal_Drag) << c.name;
    EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault) << c.name;
  }
}

// The press and the move are sent by hand here, so that the start of the drag and the selection
// can be checked before the button is released.
TEST_F(PanelDragTest, AnUnselectedButtonDraggedAwayIsSelectedAloneAndMovesAlone) {
  auto panel = Strip();
  Select_B_And_D(*panel);
  int internal_drags = 0;
  panel->InternalDrag.connect([&](bool, std::int32_t) { ++internal_drags; });
  // Press on C and move off it: the drag out begins.
  platform::test::mouse_surface(*panel, QEvent::MouseButtonPress, QPoint(62, 10), 1);
  // The pointer stays in C's column and moves down from 10 to 28, which is enough to start the
  // drag.
  platform::test::mouse_surface(*panel, QEvent::MouseMove, QPoint(62, 28), 1);
  EXPECT_EQ(internal_drags, 1);
  EXPECT_EQ(panel->Get_Selected_Button_ID(), 3) << "C alone";
  platform::test::mouse_surface(*panel, QEvent::MouseButtonRelease, QPoint(62, 28), 1);
  EXPECT_EQ(panel->Get_Selected_Button_ID(), 3) << "the release keeps the selection";
  // C is the selection by now, so this drag carries it alone to the left half of A.
  Drag(*panel, {{5, 10}});
  EXPECT_EQ(Order(*panel), "CABDE");
}

TEST_F(PanelDragTest, TheRedBarStandsInTheGapDuringTheDragAndGoesAtTheDrop) {
  struct Case {
    std::string name;
    // 200 by 30 lays the five buttons in a row, 30 by 200 in one column, where x and y change
    // places.
    int w, h;
    QPoint over;  // before C
    QPoint bar;   // a pixel of the bar
    QPoint beside;
  };
  const std::vector<Case> cases = {
      {"a row: a vertical bar in the gap left of C", 200, 30, {56, 10}, {52, 10}, {53, 10}},
      {"a single column: a 1-pixel bar above C", 30, 200, {10, 56}, {10, 52}, {10, 53}},
  };
  for (const Case& c : cases) {
    auto panel = Strip({}, c.w, c.h);
    Click(*panel, QPoint(10, 10));  // A
    std::vector<platform::COLORREF> seen;
    // The bar is gone after the drop, so its pixel and the one beside it are read while the drag
    // asks for acceptance.
    panel->QueryAcceptDrag.connect([&](bool, std::int32_t, bool&, bool&) {
      seen.push_back(Pixel(*panel, c.bar.x(), c.bar.y()));
      seen.push_back(Pixel(*panel, c.beside.x(), c.beside.y()));
    });
    Drag(*panel, {c.over});
    // Both samples checked below come from the first query, so the bar has to be drawn by then.
    // The assertion also guards the indexing.
    ASSERT_GE(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen[0], kRed) << c.name;
    EXPECT_NE(seen[1], kRed) << c.name << ": one pixel thick";
    EXPECT_EQ(Pixel(*panel, c.bar.x(), c.bar.y()), kFace) << c.name << ": gone after the drop";
    // A leaves the front and lands before C.
    EXPECT_EQ(Order(*panel), "BAC" + std::string("DE")) << c.name;
  }
}

TEST_F(PanelDragTest, ADropWhereNoZoneLiesPutsTheSelectionInFrontAndKeepsTheArrows) {
  auto panel = Strip(PropertyBag{{"ScrollState", rt::Long{1}}}, 200, 30);
  panel->set_ScrollState(3);  // the arrows stay, hidden; the bar is at x = 184
  Select_B_And_D(*panel);
  // Over the right half of E (a drop after it), then onto the bar, where no zone lies.
  Drag(*panel, {{125, 10}, {190, 10}});
  // Had the earlier position after E been kept, the order would be ACEBD.
  EXPECT_EQ(Order(*panel), "BDACE");
  // The arrows must keep places 1 to 4: the block goes in front of A, not in front of the list.
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(panel->Engine().Button(i).Arrow_Kind, i);
}

TEST_F(PanelDragTest, ADragRestingOnAForwardArrowScrolls) {
  // 115 pixels cannot hold five buttons of 26, 130 in all, so there is something to scroll to.
  auto panel = Strip(PropertyBag{{"ScrollState", rt::Long{1}}}, 37 + 3 * 26, 30);
  Click(*panel, QPoint(30, 10));
  const Button_Record& arrow = panel->Engine().Button(Arrow_Step_Forward);
  const QPoint on_arrow((arrow.Left + arrow.Right) / 2, 10);
  // Time passes by 200 on each query, so the repeat can come due while the pointer rests on the
  // arrow; the same point is given twice for that reason.
  panel->QueryAcceptDrag.connect([&](bool, std::int32_t, bool&, bool&) { clock().advance(200); });
  const std::int32_t first = panel->Engine().First_Shown;
  Drag(*panel, {on_arrow, on_arrow});
  EXPECT_GE(panel->Engine().First_Shown, first + 2) << "a step on arrival, then the repeat";
  EXPECT_FALSE(panel->Engine().Timer_Running) << "the drop ends it";
  EXPECT_EQ(panel->Engine().Button(Arrow_Step_Forward).State, 0);
}

// A host that answers QueryAcceptDrag and logs what reaches it.
struct Drop_Host {
  bool accept = true;
  bool show = true;
  // When set, a drag is taken if its data carries the program's own format, and accept must hold
  // as well.
  bool own_drags_only = false;
  int queries = 0;
  std::string log;
  // The handlers keep a pointer to this host, so it must live as long as drags run on the panel.
  void Watch(zanButtonPanel& panel) {
    panel.QueryAcceptDrag.connect([this](bool ole, std::int32_t effect, bool& a, bool& s) {
      ++queries;
      // The first query alone is logged, which keeps the log the same however many moves a drag
      // makes; queries holds the count.
      if (queries == 1) log += "Q(" + std::to_string(ole) + "," + std::to_string(effect) + ") ";
      const std::vector<std::string> formats = platform::drag_formats();
      const bool own = std::find(formats.begin(), formats.end(), platform::kInternalDragMime) !=
                       formats.end();
      a = accept && (!own_drags_only || own);
      s = show;
    });
    // The index is a place in the panel's list counted from 1, arrows included: the button the
    // drop goes in front of, or one past the last.
    panel.ExternalDragDrop.connect([this](bool ole, std::int32_t effect, std::int32_t index) {
      log += "X(" + std::to_string(ole) + "," + std::to_string(effect) + "," +
             std::to_string(index) + ")";
    });
  }
};

TEST_F(PanelDragTest, FilesFromAnotherProgramAreOfferedToTheHostAndDroppedWhereThePointerIs) {
  struct Case {
    std::string name;
    bool accept, show;
    QPoint drop;
    int queries;
    std::string log;
    bool bar_shown;
  };
  // C covers 52 to 77, so 70 is on its right half and the drop goes before D, index 4. Two points
  // make four queries: the enter, two moves, and the drop or the leave.
  const std::vector<Case> cases = {
      {"accepted after C", true, true, {70, 10}, 4, "Q(1,3) X(1,3,4)", true},
      {"refused: nothing happens", false, true, {70, 10}, 4, "Q(1,3) ", false},
      {"accepted without the drop position", true, false, {70, 10}, 4, "Q(1,3) X(1,3,4)", false},
  };
  for (const Case& c : cases) {
    auto panel = Strip();
    Drop_Host host;
    host.accept = c.accept;
    host.show = c.show;
    bool bar_seen = false;
    panel->QueryAcceptDrag.connect([&](bool, std::int32_t, bool&, bool&) {
      // 78 is the gap right of C, where the bar belongs for the point at 70; for the first point,
      // 60, it would stand at 52.
      bar_seen = bar_seen || Pixel(*panel, 78, 10) == kRed;
    });
    host.Watch(*panel);
    const bool dropped =
        platform::test::drop_from_outside(*panel, {{60, 10}, c.drop}, {"/home/ann/one.jpg"});
    EXPECT_EQ(dropped, c.accept) << c.name;
    EXPECT_EQ(host.queries, c.queries) << c.name << ": the enter, each move, then the drop or the leave";
    EXPECT_EQ(host.log, c.log) << c.name;
    // The panel reports the files and leaves its buttons as they were; what to do with them is up
    // to the host.
    EXPECT_EQ(Order(*panel), "ABCDE") << c.name;
    EXPECT_EQ(bar_seen, c.bar_shown) << c.name;
  }
}

TEST_F(PanelDragTest, DropsOnTheArrowsGoToTheFrontOrTheEnd) {
  for (bool back : {true, false}) {
    auto panel = Strip(PropertyBag{{"ScrollState", rt::Long{1}}}, 37 + 2 * 26, 30);
    // One step forward first, so that both arrow pairs are enabled.
    const Button_Record& forward = panel->Engine().Button(Arrow_Step_Forward);
    Click(*panel, QPoint((forward.Left + forward.Right) / 2, 10));
    // Four arrows come first, so A is 5 and one step forward shows from B, 6.
    ASSERT_EQ(panel->Engine().First_Shown, 6);
    Drop_Host host;
    host.Watch(*panel);
    const Button_Record& arrow =
        panel->Engine().Button(back ? Arrow_Step_Back : Arrow_Step_Forward);
    ASSERT_TRUE(arrow.Enabled);
    const QPoint at((arrow.Left + arrow.Right) / 2, 10);
    platform::test::drop_from_outside(*panel, {at}, {"/home/ann/one.jpg"});
    // The back arrow means the very front, 5, not the first button shown, 6. The forward arrow
    // means the end: E is 9, so 10.
    EXPECT_EQ(host.log, back ? "Q(1,3) X(1,3,5)" : "Q(1,3) X(1,3,10)");
  }
}

// A second form with one label, used as the source of a control drag in one test and as a place
// that takes no drop in another. The tests call Load() before they touch Name_Label, which
// create_controls fills in.
class Label_Host_Form : public platform::Form {
 public:
  Label_Host_Form() : platform::Form("Label_Host_Form") {}
  platform::Ctl<platform::Label> Name_Label;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Name_Label = add<platform::Label>(*this, "Name_Label");
    Name_Label->Move(0, 0, 40, 20);
  }
};

TEST_F(PanelDragTest, AControlDraggedOntoThePanelIsOfferedWithoutData) {
  auto panel = Strip();
  Label_Host_Form other;
  other.Load();
  Drop_Host host;
  host.Watch(*panel);
  platform::test::drag(*other.Name_Label, {{5, 10}, {36, 10}}, panel->Tooltip_Overlay(),
                       DragKind::Control);
  // A control drag reports ole and effect as 0. The point 36 is on the left half of B, which
  // begins at 26, hence index 2.
  EXPECT_EQ(host.log, "Q(0,0) X(0,0,2)");
  EXPECT_FALSE(platform::drag_in_progress()) << "the source's drag has ended";
}

TEST_F(PanelDragTest, AHostTakingOnlyTheProgramsOwnDragsRefusesAFileFromOutside) {
  auto panel = Strip();
  Drop_Host host;
  host.own_drags_only = true;
  host.Watch(*panel);
  EXPECT_FALSE(platform::test::drop_from_outside(*panel, {{70, 10}}, {"/home/ann/one.jpg"}));
  EXPECT_EQ(host.log, "Q(1,3) ");

  // The panel's own drag carries the program's format.
  auto other = Strip({}, 200, 30);
  // Moved below the first panel, which is 30 high, so that the two do not overlap.
  other->Move(0, 40, 200, 30);
  Click(*other, QPoint(10, 10));
  Drop_Host other_host;
  other_host.own_drags_only = true;
  // The first host still listens to this panel. Both take own drags only, so their answers agree
  // whichever handler runs last.
  other_host.Watch(*panel);
  platform::test::drag(*other, {{70, 10}}, panel->Tooltip_Overlay());
  // A drag from another panel of the program arrives as an external drop too; the format in its
  // data is what lets the host accept it.
  EXPECT_EQ(other_host.log, "Q(1,1) X(1,1,4)");
  EXPECT_TRUE(platform::drag_formats().empty()) << "no drag runs any more";
}

TEST_F(PanelDragTest, ThePanelsOwnDragShowsItsIconWhereItCanBeDropped) {
  auto panel = Strip();
  auto icon = Solid_Picture(16, 16, kBlue);
  panel->set_ButtonDragIcon(icon);
  Click(*panel, QPoint(10, 10));
  Label_Host_Form other;
  other.Load();  // its label takes no drops
  std::vector<std::string> pointers;
  std::vector<int> screen_pointers;
  panel->QueryAcceptDrag.connect([&](bool, std::int32_t, bool&, bool&) {
    // The feedback's answer is read after the event: record the pointer of the move before.
    const auto p = platform::drag_pointer();
    pointers.push_back(p ? std::to_string(*p) : "default");
    screen_pointers.push_back(platform::Screen::MousePointer());
  });
  // Two points, because each query records the pointer left by the move before it: entry 0
  // predates the feedback and entry 1 shows the answer to the first point.
  platform::test::drag(*panel, {{70, 10}, {71, 10}}, panel->Tooltip_Overlay());
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[1], std::to_string(platform::vbCustom)) << "over the panel";
  EXPECT_EQ(platform::Screen::MouseIcon(), icon);
  EXPECT_EQ(screen_pointers[1], platform::vbCustom);
  pointers.clear();
  screen_pointers.clear();
  platform::test::drag(*panel, {{5, 5}, {6, 5}}, *other.Name_Label);
  // The panel is the source, and its handler is expected to run for both moves although they are
  // over the other form's label.
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[1], "default") << "where nothing takes it";
  EXPECT_EQ(screen_pointers[1], platform::vbNoDrop);
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault) << "afterwards";
}

}  // namespace
}  // namespace korvo::test
