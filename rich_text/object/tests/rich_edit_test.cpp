/*
 * Checks the rich edit object through its properties and its undo history, mostly without any
 * mouse or view. Text goes in through set_XML, and the tests then compare the live state with the
 * stored snapshots. ClearUndo leaves one base snapshot, a recorded change appends another, and
 * Undo and Redo step between them. Edit steps can nest, and the outermost one does the recording.
 * Other tests cover layout and repainting, links to a timer and a picture, and quarter turns that
 * also rewrite the stored snapshots.
 */
#include "rich_text/object/rich_edit.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/timer.h"
#include "rich_text/object/testing/rich_edit_host.h"

namespace korvo {
namespace {

using test::Element;
using test::Open_Rich_Edit;
using test::Texts;

class RichEditTest : public platform::test::FormsTest {
 protected:
  RichEditTest() { host_.Load(); }

  // Gives the object a recorded history of `count` changes after ClearUndo, texts "t1" ...
  static void Change(zanRichEdit& object, int count, const std::string& attributes =
                                                         "width='300' scalex='1'") {
    // Each call is a change of its own, so with no open step around it the history grows by
    // `count` entries, up to its limit.
    for (int i = 1; i <= count; ++i) object.set_XML(Element("t" + std::to_string(i), attributes));
  }

  test::Picture_Host host_;
};

TEST_F(RichEditTest, StartsWithTheDefaultsOfANewObject) {
  zanRichEdit object;
  const Paragraph_State& state = object.State();
  // Values are held as double so that flags, numbers and enumerations fit one table; the name
  // tells which row failed.
  struct Row {
    const char* what;
    double value;
    double expected;
  };
  const Row rows[] = {
      {"HasFocus", static_cast<double>(object.HasFocus()), 1},
      {"RenderMode", static_cast<double>(object.RenderMode()), 1},
      {"SourceLayer", static_cast<double>(object.SourceLayer()), -2},
      {"DestLayer", static_cast<double>(object.DestLayer()), -1},
      {"Bounds_Left", static_cast<double>(object.Bounds().Left), -1},
      {"Bounds_Top", static_cast<double>(object.Bounds().Top), -1},
      {"Bounds_Right", static_cast<double>(object.Bounds().Right), -1},
      {"Bounds_Bottom", static_cast<double>(object.Bounds().Bottom), -1},
      {"Antialiasing_Mode", static_cast<double>(object.Antialiasing_Mode()), 4},
      {"scalex", state.Attributes.scalex, 1},
      {"Outline_Color", static_cast<double>(state.Current_Style.Outline_Color), -1},
      {"Selection_Shown", static_cast<double>(object.Selection_Shown()), 1},
      {"Control_Box_Shown", static_cast<double>(object.Control_Box_Shown()), 1},
      {"ParagraphID", static_cast<double>(object.ParagraphID()), 0},
      {"Run_Count", static_cast<double>(state.Run_Count()), 0},
      {"In_Undo_Step", static_cast<double>(object.In_Undo_Step()), 0},
      {"UndoPossible", static_cast<double>(object.UndoPossible()), 0},
      {"RedoPossible", static_cast<double>(object.RedoPossible()), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(row.value, row.expected) << row.what;
  // Pointers do not fit the table and are checked on their own.
  EXPECT_EQ(object.Picture(), nullptr);
  EXPECT_EQ(object.BlinkTimer(), nullptr);
  EXPECT_FALSE(object.ContainsText());
}

TEST_F(RichEditTest, OneChangeGivesTwoSnapshotsAndUndoRestoresTheEmptyText) {
  zanRichEdit object;
  object.ClearUndo();
  int changed = 0;
  object.RichEditChanged.connect([&] { ++changed; });
  object.set_XML(Element("Hello"));
  EXPECT_EQ(Texts(object.State()), "Hello");
  EXPECT_TRUE(object.ContainsText());
  EXPECT_EQ(changed, 1);
  // The empty text stored by ClearUndo and the text after the change. Undo needs the first of them
  // to go back to.
  EXPECT_EQ(object.Undo_Snapshots().size(), 2u);
  EXPECT_TRUE(object.UndoPossible());
  EXPECT_FALSE(object.RedoPossible());

  object.Undo();
  EXPECT_EQ(object.State().Run_Count(), 0);
  EXPECT_FALSE(object.UndoPossible());
  EXPECT_TRUE(object.RedoPossible());
  EXPECT_EQ(changed, 1) << "restoring records nothing";

  object.Redo();
  EXPECT_EQ(Texts(object.State()), "Hello");
  EXPECT_FALSE(object.RedoPossible());
  // A redo at the end of the history must leave the state alone.
  object.Redo();  // nothing left to redo
  EXPECT_EQ(Texts(object.State()), "Hello");
}

TEST_F(RichEditTest, AChangeBeforeTheFirstClearUndoLandsInTheHistory) {
  zanRichEdit object;  // the picture-text renderer never clears the history
  object.set_XML(Element("Hello"));
  // A new object already holds its empty state as the base, so even the first change can be undone
  // without a ClearUndo.
  ASSERT_EQ(object.Undo_Snapshots().size(), 2u);
  object.Undo();
  EXPECT_EQ(object.State().Run_Count(), 0);
}

TEST_F(RichEditTest, ThirtyChangesKeepTwentyFiveSnapshotsAndTwentyFourUndos) {
  zanRichEdit object;
  object.ClearUndo();
  Change(object, 30);
  // There are 31 states, the empty one and t1 to t30. The limit of 25 drops the six oldest, the
  // empty one and t1 to t5, so t6 is in front.
  EXPECT_EQ(object.Undo_Snapshots().size(), 25u);
  EXPECT_EQ(Texts(object.Undo_Snapshots().front()), "t6");
  int undos = 0;
  while (object.UndoPossible()) {
    object.Undo();
    ++undos;
  }
  // Stepping from the last of 25 snapshots to the first takes 24 undos, which is one less than the
  // snapshots kept.
  EXPECT_EQ(undos, 24);
  EXPECT_EQ(Texts(object.State()), "t6");
}

TEST_F(RichEditTest, AChangeAfterTwoUndosDropsTheRedoSnapshots) {
  zanRichEdit object;
  object.ClearUndo();
  Change(object, 4);
  object.Undo();
  object.Undo();
  ASSERT_EQ(Texts(object.State()), "t2");
  // The history is empty, t1, t2, t3, t4 and stands at t2. The change cuts off t3 and t4 and
  // appends itself, which leaves four entries with t2 at index 2.
  object.set_XML(Element("new"));
  const std::vector<Paragraph_State> snapshots = object.Undo_Snapshots();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(Texts(snapshots.back()), "new");
  EXPECT_EQ(Texts(snapshots[2]), "t2");
  EXPECT_FALSE(object.RedoPossible());
  object.Undo();
  EXPECT_EQ(Texts(object.State()), "t2");
}

TEST_F(RichEditTest, SnapshotsAreCopiesAndHoldNoActiveElement) {
  Open_Rich_Edit object;
  object.ClearUndo();
  // Set in the live state before the change, so the snapshot taken by set_XML has a value to leave
  // out.
  object.Edit_State().Attributes.Active_Element = 7;
  object.set_XML(Element("one"));
  EXPECT_EQ(object.State().Attributes.Active_Element, 7) << "not stored in the element";
  // Neither of these two edits is recorded: one is a geometry property, the other writes to the
  // live state directly. The last snapshot must still hold the text and the width of 300 from the
  // element.
  object.set_ParagraphWidth(55);
  object.Edit_State().Runs[0].Text = "changed";
  for (const Paragraph_State& snapshot : object.Undo_Snapshots())
    EXPECT_EQ(snapshot.Attributes.Active_Element, 0);
  const Paragraph_State after = object.Undo_Snapshots().back();
  EXPECT_EQ(Texts(after), "one");
  EXPECT_EQ(after.Attributes.width, 300);
}

TEST_F(RichEditTest, AChangeInsideAnotherStepIsRecordedOnceWhenItCloses) {
  Open_Rich_Edit object;
  object.ClearUndo();
  int changed = 0;
  object.RichEditChanged.connect([&] { ++changed; });
  {
    // While this step is open, the steps that set_XML makes are nested in it and neither record
    // nor signal.
    Open_Rich_Edit::Edit_Step outer(object, true);
    object.set_XML(Element("inner one"));
    object.set_XML(Element("inner two"));
    EXPECT_TRUE(object.In_Undo_Step());
    EXPECT_EQ(changed, 0);
    // Closed by hand, so the recording can be checked right after the block.
    outer.close();
  }
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(object.Undo_Snapshots().size(), 2u);
  // One undo takes back both inner changes, as the text between them was not stored.
  object.Undo();
  EXPECT_EQ(object.State().Run_Count(), 0);
}

TEST_F(RichEditTest, AnExceptionInsideAStepStillClosesIt) {
  Open_Rich_Edit object;
  object.ClearUndo();
  EXPECT_THROW(
      {
        Open_Rich_Edit::Edit_Step step(object, true);
        object.set_XML(Element("before the failure"));
        throw std::runtime_error("failed half-way");
      },
      std::runtime_error);
  // Unwinding destroys the step and so closes it. If it stayed open, the later change would count
  // as nested and would not be recorded.
  EXPECT_FALSE(object.In_Undo_Step());
  EXPECT_EQ(object.Undo_Snapshots().size(), 2u) << "the change made is recorded";
  object.set_XML(Element("later"));
  EXPECT_EQ(object.Undo_Snapshots().size(), 3u);
}

TEST_F(RichEditTest, GeometryPropertiesLayOutAndRepaintWithoutRecording) {
  auto picture = test::Shown_Shared_Picture(host_, 200, 150);
  zanRichEdit object;
  object.set_Picture(picture);
  object.set_XML(Element("Some words to wrap", "width='120' orgx='0.1' orgy='0.1' scalex='1'"));
  object.ClearUndo();
  // A copy of the left-aligned layout, to compare with after the live lines have changed.
  const Paragraph_State left = object.State();
  // The checks below need a second, shorter line.
  ASSERT_EQ(left.Line_Count(), 2);
  const auto before = test::Box_Pixels(host_);

  object.set_ParagraphAlignment(2);
  EXPECT_EQ(object.ParagraphAlignment(), 2);
  // The short second line moves right by half of what it leaves free.
  const Text_Line& short_line = object.State().Lines[1];
  // Alignment 2 centres the line. Position_X.back() is its length, so a line of 60 in a width of
  // 120 moves right by 30. The reference points into the live lines and is used before the next
  // layout.
  EXPECT_EQ(short_line.X, left.Lines[1].X + (120 - short_line.Position_X.back()) / 2);
  EXPECT_NE(test::Box_Pixels(host_), before) << "repainted";
  EXPECT_FALSE(object.UndoPossible());

  object.set_ParagraphWidth(1000);
  EXPECT_EQ(object.State().Line_Count(), 1) << "re-wrapped";
  object.set_ParagraphLeading(7);
  EXPECT_EQ(object.ParagraphLeading(), 7);
  object.set_ParagraphEscapement(-900);
  EXPECT_EQ(object.ParagraphEscapement(), -900);
  EXPECT_FALSE(object.UndoPossible());

  // AlterWidth waits for the next layout.
  object.set_AlterWidth(true);
  EXPECT_TRUE(object.AlterWidth());
  EXPECT_EQ(object.State().Attributes.width, 1000);
  // The leading is set just to cause a layout, in which the width shrinks from 1000 to that of the
  // one line.
  object.set_ParagraphLeading(0);
  EXPECT_LT(object.State().Attributes.width, 1000) << "the width follows the line";
}

TEST_F(RichEditTest, WithoutAPictureStepsLayOutAndRecordButPaintNothing) {
  zanRichEdit object;
  // The scale is 1 when there is no picture to take a size from.
  EXPECT_EQ(object.Text_Scale(), 1.0f);
  object.ClearUndo();
  object.set_XML(Element("Hello"));
  EXPECT_EQ(object.State().Line_Count(), 1);
  EXPECT_GT(object.State().Attributes.height, 10);
  EXPECT_TRUE(object.UndoPossible());
  // Nothing was painted, so the bounds keep their default value, although lines and height are
  // worked out.
  EXPECT_EQ(object.Bounds(), Text_Bounds{});
}

TEST_F(RichEditTest, WithAPictureTheViewChangesAndAnEmptyParagraphHasOneLineHeight) {
  auto picture = test::Shown_Shared_Picture(host_, 200, 150);
  Open_Rich_Edit object;
  object.set_Picture(picture);
  const auto before = test::Box_Pixels(host_);
  object.set_XML(Element("Hi", "width='150' orgx='0.2' orgy='0.3' scalex='1'"));
  EXPECT_NE(test::Box_Pixels(host_), before);
  EXPECT_NE(object.Bounds(), Text_Bounds{});

  object.Edit_State().Current_Style.Size = 0.1f;  // 25 pixels on a diagonal of 250
  // The RTF has no text, so the runs are dropped and the height must come from Current_Style.
  object.set_XML("<Paragraph width='150' scalex='1'>{\\rtf1\\ansi}</Paragraph>");
  EXPECT_EQ(object.State().Run_Count(), 0);
  EXPECT_EQ(object.State().Attributes.height, 25);
}

TEST_F(RichEditTest, LinksFollowTheirHostAndAreDroppedWhenChanged) {
  // Declared before the object, as are the pictures, so they outlive it and their signals can be
  // looked at after it is gone.
  platform::Timer timer(500, true);
  auto first = std::make_shared<zanPicture>();
  auto second = std::make_shared<zanPicture>();
  {
    zanRichEdit object;
    object.set_BlinkTimer(&timer);
    EXPECT_FALSE(timer.Enabled()) << "setting the timer disables it";
    EXPECT_TRUE(timer.Tick.connected());
    object.set_Picture(first);
    // Replacing the picture must undo the first link entirely, both the signal and the shared
    // ownership.
    object.set_Picture(second);
    EXPECT_FALSE(first->RotatingPicture.connected());
    EXPECT_TRUE(second->RotatingPicture.connected());
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2) << "the object keeps its picture alive";
    object.set_BlinkTimer(nullptr);
    EXPECT_FALSE(timer.Tick.connected());
    // Linked again, so the end of the block has a timer connection to drop.
    object.set_BlinkTimer(&timer);
  }
  EXPECT_FALSE(timer.Tick.connected());
  EXPECT_FALSE(second->RotatingPicture.connected());
  EXPECT_EQ(second.use_count(), 1);
}

// One turn with the anchor and escapement expected after it. Escapement is in tenths of a degree.
struct Turn {
  std::int32_t degrees;
  float x, y;
  std::int32_t escape;
};

class RichEditRotationTest : public RichEditTest, public ::testing::WithParamInterface<Turn> {};

// An anchor at (100, 50) with escapement 0 on a picture of 400 x 300 before the turn.
TEST_P(RichEditRotationTest, TurnsTheStateAndEveryStoredSnapshot) {
  const Turn turn = GetParam();
  zanRichEdit object;
  // There is no picture, so orgx and orgy are taken as they stand and not as fractions.
  const std::string at = "width='300' orgx='100' orgy='50' escape='0' scalex='1'";
  object.set_XML(Element("first", at));
  object.ClearUndo();
  object.set_XML(Element("second", at));
  int changed = 0;
  object.RichEditChanged.connect([&] { ++changed; });

  // The size is that of the picture before the turn.
  object.Rotate(turn.degrees, 400, 300);
  EXPECT_EQ(changed, 0) << "a turn records nothing";
  EXPECT_EQ(object.Undo_Snapshots().size(), 2u);
  std::vector<Paragraph_State> all = object.Undo_Snapshots();
  // The live state is tested together with the snapshots, as all of them must be turned alike.
  all.push_back(object.State());
  for (const Paragraph_State& state : all) {
    EXPECT_EQ(state.Attributes.orgx, turn.x);
    EXPECT_EQ(state.Attributes.orgy, turn.y);
    EXPECT_EQ(state.Attributes.escape, turn.escape);
  }
  // Undo after the turn brings back the older text at the turned place, not at the place it was
  // recorded with.
  object.Undo();
  EXPECT_EQ(Texts(object.State()), "first");
  EXPECT_EQ(object.State().Attributes.orgx, turn.x);
  EXPECT_EQ(object.State().Attributes.orgy, turn.y);
}

// For 90 degrees the anchor (100, 50) goes to (50, 400 - 100) and escapement 0 becomes 900, kept
// as 900 - 3600 = -2700. For 180 it goes to (400 - 100, 300 - 50), and for 270 to (300 - 50, 100).
// Angles such as 45 and -90 change nothing.
INSTANTIATE_TEST_SUITE_P(Angles, RichEditRotationTest,
                         ::testing::Values(Turn{90, 50, 300, -2700}, Turn{180, 300, 250, -1800},
                                           Turn{270, 250, 100, -900}, Turn{45, 100, 50, 0},
                                           Turn{-90, 100, 50, 0}));

TEST_F(RichEditTest, ThePicturesOwnTurnTurnsALinkedObject) {
  auto picture = test::Shown_Shared_Picture(host_, 200, 150);
  zanRichEdit object;
  object.set_Picture(picture);
  object.set_XML(Element("Turn", "width='100' orgx='0.25' orgy='0.5' escape='-450' scalex='1'"));
  ASSERT_EQ(object.State().Attributes.orgx, 50.0f);
  ASSERT_EQ(object.State().Attributes.orgy, 75.0f);
  // The object itself is not called; the turn reaches it through the picture's RotatingPicture
  // signal. The anchor (50, 75) goes to (75, 200 - 50), and -450 + 900 = 450 is kept as 450 - 3600
  // = -3150.
  picture->Rotate(90, 200, 150);
  EXPECT_EQ(object.State().Attributes.orgx, 75.0f);
  EXPECT_EQ(object.State().Attributes.orgy, 150.0f);
  EXPECT_EQ(object.State().Attributes.escape, -3150);
}

}  // namespace
}  // namespace korvo
