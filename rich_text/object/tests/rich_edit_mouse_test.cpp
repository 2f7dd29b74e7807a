/*
 * Drives a rich edit object with synthetic presses, moves and releases, and checks caret,
 * selection, paragraph frame, undo history and cursor. The fixture shows a picture on a host and
 * links the object to it, so a test starts from one loaded paragraph with nothing to undo. Points
 * are computed from the object's current state in picture coordinates and fed back through its
 * mouse calls. A frame drag begins with a move without a button, since that move sets the active
 * element. The whole suite runs at two zoom factors.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/geometry.h"
#include "rich_text/layout/paragraph_frame.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "rich_text/text_model.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using test::Element;
using test::Open_Rich_Edit;

// Picture coordinates, not box pixels, so the same offset gives the same change of orgx and orgy
// at either zoom.
struct Point {
  float x, y;
};

// The button values the object's mouse calls take. None goes with a move while nothing is pressed.
constexpr int Left = 1, Middle = 4, None = 0;

// The parameter is the whole-number zoom. A test that names an absolute picture place divides it
// by the zoom.
class RichEditMouseTest : public platform::test::FormsTest,
                          public ::testing::WithParamInterface<int> {
 protected:
  // The picture has to be linked before the XML is read, because orgx and orgy are fractions of
  // its size: 0.15 of 200 and 0.2 of 150 both give 30 at zoom 1, and both give 15 at zoom 2.
  RichEditMouseTest() {
    host_.Load();
    // At zoom 2 a picture of 100 x 75 fills the box.
    const int zoom = GetParam();
    picture_ = test::Shown_Shared_Picture(host_, 200 / zoom, 150 / zoom);
    picture_->set_ZoomRatio(static_cast<float>(zoom));
    picture_->set_ZoomCenterX(100 / zoom);
    picture_->set_ZoomCenterY(75 / zoom);
    picture_->Refresh(Default_Layer_ID);
    object_.set_Picture(picture_);
    object_.set_XML(Element("Hello world and more", "width='90' orgx='0.15' orgy='0.2' scalex='1'"));
    // Mark and caret at one place mean an empty selection.
    object_.Edit_State().Selection_Mark = object_.Edit_State().Caret = {1, 1, false};
    // Makes the loaded paragraph the base of the history, so UndoPossible in a test speaks of that
    // test's own changes.
    object_.ClearUndo();
  }

  // The middle of an element of the control box, on the picture.
  Point Element_Point(std::int32_t kind) {
    const Paragraph_Attributes& a = object_.State().Attributes;
    std::vector<Transform_Entry> view;
    Build_View_Transform(picture_.get(), view);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t shape = 0;
    Get_Frame_Element(view, a, kind, x1, y1, x2, y2, shape);
    Point p{(x1 + x2) / 2, (y1 + y2) / 2};
    // A point element has its place in the first pair alone, so the middle of both pairs does not
    // apply.
    if (shape == Frame_Shape_Point) p = {x1, y1};
    std::vector<Transform_Entry> frame;
    const std::int32_t count = Build_Paragraph_Transform(a, frame);
    // The element is given in the paragraph's own frame. This step takes it to the picture;
    // without it the point would be off by the paragraph's origin, 30 x 30 at zoom 1.
    Apply_Transform_List(p.x, p.y, frame, count, false);
    return p;
  }
  // The picture point of a caret place of line 1, half a line above the baseline.
  Point Place_Point(std::size_t index) {
    // Position_X counts from the start of the line, so X must be added. The index has to be below
    // the line's Position_Count.
    const Text_Line& line = object_.State().Lines[0];
    return {static_cast<float>(line.X + line.Position_X[index]),
            static_cast<float>(line.Y - line.Ascent / 2)};
  }
  void Down(int button, int shift, Point p) { object_.MouseDown(button, shift, p.x, p.y); }
  void Move(int button, int shift, Point p) { object_.MouseMove(button, shift, p.x, p.y); }
  void Up(int button, int shift, Point p) { object_.MouseUp(button, shift, p.x, p.y); }
  // With equal ends this is a press and release in place, still with a move between them.
  void Drag(Point from, Point to, int button = Left) {
    Move(None, 0, from);
    Down(button, 0, from);
    Move(button, 0, to);
    Up(button, 0, to);
  }

  // Members are destroyed in reverse order: the object goes first, then the fixture's hold on the
  // picture, and the host last.
  test::Picture_Host host_;
  std::shared_ptr<zanPicture> picture_;
  Open_Rich_Edit object_;
};

TEST_P(RichEditMouseTest, ClicksPlaceTheCaretShiftExtendsAndADragSelects) {
  // A copy, so the expected positions hold whatever the clicks do to the live lines.
  const Text_Line line = object_.State().Lines[0];
  // The test uses places up to 6, so a line that wraps too early stops it here instead of being
  // read past its end.
  ASSERT_GE(line.Position_Count(), 8);
  Down(Left, 0, Place_Point(3));
  Up(Left, 0, Place_Point(3));
  EXPECT_EQ(object_.State().Caret, line.Positions[3]);
  EXPECT_EQ(object_.State().Selection_Mark, line.Positions[3]);
  // Shift value 1 keeps the mark at place 3 and moves just the caret.
  Down(Left, 1, Place_Point(6));
  Up(Left, 1, Place_Point(6));
  EXPECT_EQ(object_.State().Selection_Mark, line.Positions[3]);
  EXPECT_EQ(object_.State().Caret, line.Positions[6]);

  // Without shift the press sets a new mark, so the selection from 3 to 6 is replaced by 1 to 5.
  Drag(Place_Point(1), Place_Point(5));
  EXPECT_EQ(object_.State().Selection_Mark, line.Positions[1]);
  EXPECT_EQ(object_.State().Caret, line.Positions[5]);
  EXPECT_FALSE(object_.UndoPossible());
}

TEST_P(RichEditMouseTest, AStripDragMovesTheParagraphAsOneUndoStep) {
  const Point strip = Element_Point(Frame_Horizontal_Strip);
  // Proves that the computed point hits the strip, so a later mismatch is down to the drag and not
  // to the aim.
  ASSERT_EQ(Find_Frame_Element(picture_.get(), object_.State().Attributes, strip.x, strip.y),
            Frame_Horizontal_Strip);
  const Paragraph_Attributes before = object_.State().Attributes;
  Move(None, 0, strip);
  Down(Left, 0, strip);
  Move(Left, 0, {strip.x + 30, strip.y + 20});
  // Offsets count from the press and do not add up: after (30, 20) and (10, 5) the paragraph has
  // moved by (10, 5), not (40, 25).
  Move(Left, 0, {strip.x + 10, strip.y + 5});
  Up(Left, 0, {strip.x + 10, strip.y + 5});
  EXPECT_EQ(object_.State().Attributes.orgx, before.orgx + 10);
  EXPECT_EQ(object_.State().Attributes.orgy, before.orgy + 5);
  // The base and one change. The two moves in between record nothing of their own.
  EXPECT_EQ(object_.Undo_Snapshots().size(), 2u);
  object_.Undo();
  EXPECT_EQ(object_.State().Attributes.orgx, before.orgx);
  EXPECT_EQ(object_.State().Attributes.orgy, before.orgy);
}

TEST_P(RichEditMouseTest, ADragOutAndBackLeavesThePressedStateAndRecordsNothing) {
  const Point strip = Element_Point(Frame_Vertical_Strip);
  const Paragraph_Attributes before = object_.State().Attributes;
  Move(None, 0, strip);
  Down(Left, 0, strip);
  Move(Left, 0, {strip.x + 40, strip.y - 15});
  // Back at the press point the offset is zero, so the attributes must equal the old ones exactly
  // and the release has nothing to record.
  Move(Left, 0, strip);
  Up(Left, 0, strip);
  EXPECT_TRUE(Paragraph_Attributes_Equal(object_.State().Attributes, before, true));
  EXPECT_FALSE(object_.UndoPossible());
  Drag(strip, strip);  // a press and release without moving
  EXPECT_FALSE(object_.UndoPossible());
}

TEST_P(RichEditMouseTest, AWidthDragTurnsAlterWidthOffAndRewraps) {
  // With AlterWidth on, the layout that follows the width change fits the width to the text, which
  // gives the single line asserted below.
  object_.set_AlterWidth(true);
  object_.set_ParagraphWidth(90);
  const std::int32_t lines = object_.State().Line_Count();
  ASSERT_EQ(lines, 1);
  const Point edge = Element_Point(Frame_Far_Vertical_Edge);
  ASSERT_EQ(Find_Frame_Element(picture_.get(), object_.State().Attributes, edge.x, edge.y),
            Frame_Far_Vertical_Edge);
  // Half of the fitted width cannot hold the line, so it has to wrap. The target is worked out
  // before the drag starts changing the width.
  Drag(edge, {edge.x - static_cast<float>(object_.State().Attributes.width) / 2, edge.y});
  EXPECT_FALSE(object_.AlterWidth());
  EXPECT_GT(object_.State().Line_Count(), 1);
  EXPECT_TRUE(object_.UndoPossible());
}

TEST_P(RichEditMouseTest, AnAnchorCornerDragMovesOnlyTheBoxAndRecordsTheAnchor) {
  const Point corner = Element_Point(Frame_Anchor_Corner);
  ASSERT_EQ(Find_Frame_Element(picture_.get(), object_.State().Attributes, corner.x, corner.y),
            Frame_Anchor_Corner);
  const std::vector<Text_Line> lines = object_.State().Lines;
  const Paragraph_Attributes before = object_.State().Attributes;
  Move(None, 0, corner);
  Down(Left, 0, corner);
  // Checked between move and release: the box follows the mouse while the lines keep their place.
  Move(Left, 0, {corner.x + 20, corner.y + 6});
  EXPECT_EQ(object_.State().Lines[0].X, lines[0].X) << "the text stays";
  Up(Left, 0, {corner.x + 20, corner.y + 6});
  EXPECT_NE(object_.State().Attributes.orgpx, before.orgpx);
  EXPECT_TRUE(object_.UndoPossible());
}

TEST_P(RichEditMouseTest, ReleasesThatNoPressOnThisObjectBeganRecordNothing) {
  const Point strip = Element_Point(Frame_Horizontal_Strip);
  // An earlier drag leaves its origin behind.
  Drag(strip, {strip.x + 10, strip.y});
  // Drops the step recorded by the drag above, so the checks below see new steps alone.
  object_.ClearUndo();
  // A middle click on a handle.
  Drag(strip, {strip.x + 10, strip.y + 10}, Middle);
  EXPECT_FALSE(object_.UndoPossible());
  // A left press elsewhere (on another object), moved and released over this one.
  Move(None, 0, strip);
  // A left button is reported as held, but this object got no MouseDown. The origin of the first
  // drag must not be taken for a press.
  Move(Left, 0, {strip.x + 10, strip.y + 10});
  Up(Left, 0, {strip.x + 10, strip.y + 10});
  EXPECT_FALSE(object_.UndoPossible());
  EXPECT_EQ(test::Texts(object_.State()), "Hello world and more");
}

TEST_P(RichEditMouseTest, OverTheTextAndOverTheBox) {
  Point text = Place_Point(2);
  Point strip = Element_Point(Frame_Horizontal_Strip);
  // Outside the box at either zoom, as the paragraph starts at 30 x 30 or 15 x 15.
  Point away{1, 1};
  EXPECT_TRUE(object_.MouseOver(text.x, text.y));
  EXPECT_TRUE(object_.MouseOverEditRegion(text.x, text.y));
  EXPECT_FALSE(object_.MouseOver(strip.x, strip.y));
  EXPECT_TRUE(object_.MouseOverEditRegion(strip.x, strip.y));
  EXPECT_FALSE(object_.MouseOver(away.x, away.y));
  EXPECT_FALSE(object_.MouseOverEditRegion(away.x, away.y));
}

TEST_P(RichEditMouseTest, TheCursorFollowsTheElementUnderTheMouse) {
  struct Row {
    std::int32_t element;
    std::int32_t pointer, modifier;
    bool flips, ibeam;
  };
  const Row rows[] = {{1, 0, 0, false, true},   {0, 2, 18, false, false}, {2, 2, 18, false, false},
                      {3, 2, 20, true, false},  {4, 2, 10, false, false}, {5, 2, 10, false, false},
                      {6, 2, 21, true, false},  {7, 2, 19, true, false},  {8, 2, 23, true, false},
                      {9, 2, 24, true, false},  {10, 2, 22, false, false}, {11, 2, 22, false, false}};
  // Written straight into the state, without a layout or an undo step. The rows are checked with
  // this anchor.
  object_.Edit_State().Attributes.orgpx = 1;
  object_.Edit_State().Attributes.orgpy = 1;
  for (const Row& row : rows) {
    object_.Edit_State().Attributes.Active_Element = row.element;
    // Start values that no row expects for pointer and modifier, so an output left unwritten shows
    // up.
    std::int32_t pointer = -5, modifier = -5, height = -5, escape = -5;
    bool flip_h = true, flip_v = true, ibeam = false;
    object_.Get_Cursor_Info(pointer, modifier, flip_h, flip_v, ibeam, height, escape);
    EXPECT_EQ(pointer, row.pointer) << row.element;
    EXPECT_EQ(modifier, row.modifier) << row.element;
    EXPECT_EQ(flip_h, row.flips) << row.element;
    EXPECT_EQ(flip_v, row.flips) << row.element;
    EXPECT_EQ(ibeam, row.ibeam) << row.element;
  }

  // Over the leading tick of a paragraph anchored at its bottom right.
  object_.Edit_State().Attributes.Active_Element = 0;
  // The place is divided by the zoom, so it is the same spot of the box in both runs.
  object_.Move(150 / GetParam(), 100 / GetParam(), 1, 1);
  const Point tick = Element_Point(Frame_Leading_Tick);
  int changed = 0;
  // Connected after the setup, so the count covers the one move onto the tick.
  object_.CursorChanged.connect([&] { ++changed; });
  Move(None, 0, tick);
  EXPECT_EQ(object_.State().Attributes.Active_Element, Frame_Leading_Tick);
  EXPECT_EQ(changed, 1);
  std::int32_t pointer = 0, modifier = 0, height = 0, escape = 0;
  bool flip_h = false, flip_v = false, ibeam = true;
  object_.Get_Cursor_Info(pointer, modifier, flip_h, flip_v, ibeam, height, escape);
  EXPECT_EQ(pointer, 2);
  EXPECT_EQ(modifier, 19);
  EXPECT_TRUE(flip_h);
  EXPECT_TRUE(flip_v);
  EXPECT_FALSE(ibeam);

  // Over the text: an I-beam of the line's height on the view.
  const Point text = Place_Point(2);
  Move(None, 0, text);
  object_.Get_Cursor_Info(pointer, modifier, flip_h, flip_v, ibeam, height, escape);
  EXPECT_TRUE(ibeam);
  const Text_Line& line = object_.State().Lines[0];
  // Line metrics are in picture pixels, so the caret height on the view grows with the zoom.
  EXPECT_EQ(height, (line.Ascent + line.Descent) * GetParam());
}

TEST_P(RichEditMouseTest, WithoutTheFocusTheMouseDoesNothing) {
  object_.set_HasFocus(false);
  const Point strip = Element_Point(Frame_Horizontal_Strip);
  const Paragraph_State before = object_.State();
  Drag(strip, {strip.x + 10, strip.y + 10});
  Drag(Place_Point(1), Place_Point(4));
  EXPECT_EQ(object_.State().Attributes.orgx, before.Attributes.orgx);
  EXPECT_EQ(object_.State().Caret, before.Caret);
  // Even the move without a button is ignored, so no element becomes active.
  EXPECT_EQ(object_.State().Attributes.Active_Element, 0);
}

INSTANTIATE_TEST_SUITE_P(Zoom, RichEditMouseTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace korvo
