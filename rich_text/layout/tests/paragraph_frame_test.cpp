/*
 * Checks the geometry, hit testing and dragging of the frame around a rich text paragraph, mostly
 * through tables of cases. Three coordinate spaces meet here: frame points counted from the
 * frame's top-left corner, picture points reached through the paragraph transform, and control
 * pixels reached through the view transform. Tables give frame points, and helpers map them to the
 * picture where the tested call wants picture points, so turned frames can share a table with
 * upright ones. A drag changes the attributes and its two result flags in place, so the drag
 * helper works on a copy and returns the outcome.
 */
#include "rich_text/layout/paragraph_frame.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

// A 400 x 300 picture filling a view of the same size, at the zoom.
void Show(zanPicture& picture, float zoom) {
  picture.set_ImageWidth(400);
  picture.set_ImageHeight(300);
  picture.Move(0, 0, 400, 300);
  picture.set_ZoomRatio(zoom);
}

// The list is returned by value and used after the local picture is gone. The count is checked
// with EXPECT because a GoogleTest ASSERT cannot be used in a function that returns a value.
std::vector<Transform_Entry> View_At(float zoom) {
  zanPicture picture;
  Show(picture, zoom);
  std::vector<Transform_Entry> view;
  EXPECT_EQ(Build_View_Transform(&picture, view), 3);
  return view;
}

// A frame 100 x 40 with its anchor at (orgx, orgy) and at (orgpx, orgpy) inside it.
Paragraph_Attributes Frame(float orgpx, float orgpy, float orgx = 0, float orgy = 0) {
  Paragraph_Attributes a;
  a.width = 100;
  a.height = 40;
  a.scalex = 1.0f;
  a.orgpx = orgpx;
  a.orgpy = orgpy;
  a.orgx = orgx;
  a.orgy = orgy;
  return a;
}

// A frame point on the picture, through the paragraph transform.
void To_Picture(const Paragraph_Attributes& a, float& x, float& y) {
  std::vector<Transform_Entry> paragraph;
  // Built before the list is handed on: the order a call's arguments are evaluated in is the
  // compiler's to choose.
  const auto count = Build_Paragraph_Transform(a, paragraph);
  Apply_Transform_List(x, y, paragraph, count, false);
}

// The defaulted comparison is exact on floats. That works because the expected corners are small
// whole numbers that a float holds without rounding.
struct Element {
  float x1, y1, x2, y2;
  std::int32_t shape;
  friend bool operator==(const Element&, const Element&) = default;
};

// GoogleTest finds this operator when an EXPECT_EQ on two elements fails, and so prints corners
// and shape instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Element& e) {
  return out << "(" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ") shape "
             << e.shape;
}

Element Get(const std::vector<Transform_Entry>& view, const Paragraph_Attributes& a,
            std::int32_t kind) {
  // -99 lies outside the values the tables expect for known kinds, so a call that writes nothing
  // shows up as an element still full of -99.
  Element e{-99, -99, -99, -99, -99};
  Get_Frame_Element(view, a, kind, e.x1, e.y1, e.x2, e.y2, e.shape);
  return e;
}

TEST(ParagraphFrameTest, TheViewTransformMapsPictureToControlPixels) {
  zanPicture picture;
  Show(picture, 2.0f);
  picture.set_ZoomCenterX(120);
  picture.set_ZoomCenterY(90);
  std::vector<Transform_Entry> view;
  ASSERT_EQ(Build_View_Transform(&picture, view), 3);
  // The three points are the zoom centre itself, the picture's origin and a point off both axes of
  // the centre. The picture's own ControlX and ControlY serve as the reference, so the transform
  // list and the picture must agree on zoom and centre.
  for (const auto& [x, y] : {std::pair{120.0f, 90.0f}, std::pair{0.0f, 0.0f}, std::pair{33.0f, 250.0f}}) {
    float vx = x, vy = y;
    Apply_Transform_List(vx, vy, view, 3, false);
    EXPECT_FLOAT_EQ(vx, picture.ControlX(x));
    EXPECT_FLOAT_EQ(vy, picture.ControlY(y));
  }
  // The list still holds three entries from the call above, so finding it empty proves that a null
  // picture clears it as well as returning 0.
  EXPECT_EQ(Build_View_Transform(nullptr, view), 0);
  EXPECT_TRUE(view.empty());
}

TEST(ParagraphFrameTest, HandlesSitOnTheAnchorsSideAtAFixedScreenSize) {
  constexpr std::int32_t P = Frame_Shape_Point, S = Frame_Shape_Segment, R = Frame_Shape_Rectangle;
  struct Case {
    std::string name;
    float zoom;
    float orgpx, orgpy;
    std::int32_t kind;
    Element expected;
  };
  // Handles are 6 screen pixels deep, so 6 / zoom picture pixels: 6 at zoom 1 and 3 at zoom 2.
  // They lie outside the frame on the anchor's side. An anchor fraction up to 0.5 counts as left
  // or top, and 0.51 already puts the corner at (100, 40)-(106, 46).
  const std::vector<Case> cases = {
      {"top-left: text area", 1, 0, 0, 1, {0, 0, 100, 40, R}},
      {"top-left: anchor", 1, 0, 0, 2, {0, 0, 0, 0, P}},
      {"top-left: corner", 1, 0, 0, 3, {-6, -6, 0, 0, R}},
      {"top-left: strip above", 1, 0, 0, 4, {0, -6, 100, 0, R}},
      {"top-left: strip to the left", 1, 0, 0, 5, {-6, 0, 0, 40, R}},
      {"top-left: scale tick on the right", 1, 0, 0, 6, {100, -6, 100, 0, S}},
      {"top-left: leading tick at the bottom", 1, 0, 0, 7, {-6, 40, 0, 40, S}},
      {"top-left: height edge at the bottom", 1, 0, 0, 8, {0, 40, 100, 40, S}},
      {"top-left: width edge on the right", 1, 0, 0, 9, {100, 0, 100, 40, S}},
      {"bottom-right: corner", 1, 1, 1, 3, {100, 40, 106, 46, R}},
      {"bottom-right: strip below", 1, 1, 1, 4, {0, 40, 100, 46, R}},
      {"bottom-right: strip to the right", 1, 1, 1, 5, {100, 0, 106, 40, R}},
      {"bottom-right: scale tick on the left", 1, 1, 1, 6, {0, 40, 0, 46, S}},
      {"bottom-right: leading tick at the top", 1, 1, 1, 7, {100, 0, 106, 0, S}},
      {"bottom-right: height edge at the top", 1, 1, 1, 8, {0, 0, 100, 0, S}},
      {"bottom-right: width edge on the left", 1, 1, 1, 9, {0, 0, 0, 40, S}},
      {"middle: anchor", 1, 0.5f, 0.5f, 2, {50, 20, 50, 20, P}},
      {"middle: handles left and top", 1, 0.5f, 0.5f, 3, {-6, -6, 0, 0, R}},
      {"just past the middle: handles right and bottom", 1, 0.51f, 0.51f, 3, {100, 40, 106, 46, R}},
      {"zoom 2: a corner 3 picture pixels deep", 2, 0, 0, 3, {-3, -3, 0, 0, R}},
      {"zoom 2: the scale tick", 2, 0, 0, 6, {100, -3, 100, 0, S}},
      {"an unknown kind changes nothing", 1, 0, 0, 12, {-99, -99, -99, -99, -99}},
  };
  for (const Case& c : cases) {
    // The anchor stands at (200, 100) on the picture, yet the expected corners start at 0. This
    // pins that elements are reported in frame coordinates, whatever the anchor's place.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Get(View_At(c.zoom), Frame(c.orgpx, c.orgpy, 200, 100), c.kind), c.expected);
  }
  // Without a picture a screen pixel is a picture pixel.
  EXPECT_EQ(Get({}, Frame(0, 0), 3), (Element{-6, -6, 0, 0, R}));

  // The turning lines run from the anchor towards the drag point, brought into the frame.
  Paragraph_Attributes turning = Frame(0, 0, 200, 100);
  // With no turn and the anchor at the frame's origin, the drag point becomes (260 - 200, 130 -
  // 100) = (60, 30). The horizontal line takes only the 60 and the vertical line only the 30.
  turning.Drag_X = 260;
  turning.Drag_Y = 130;
  EXPECT_EQ(Get({}, turning, 10), (Element{0, 0, 60, 0, S}));
  EXPECT_EQ(Get({}, turning, 11), (Element{0, 0, 0, 30, S}));
}

// The tolerance shrinks on the picture as the zoom grows: 3 / 1 = 3 pixels, then 3 / 2 = 1.5. The
// tested points lie 0.1 to either side of that limit, so float rounding cannot decide the result.
TEST(ParagraphFrameTest, TheHitToleranceIsThreeScreenPixels) {
  struct Case {
    float zoom;
    float x;
    bool hit;
  };
  // The scale tick of a top-left anchor stands at x = 100 from y = -d to 0.
  for (const Case& c : {Case{1, 102.9f, true}, Case{1, 103.1f, false}, Case{2, 101.4f, true},
                        Case{2, 101.6f, false}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " x " << c.x);
    EXPECT_EQ(Hit_Frame_Element(View_At(c.zoom), Frame(0, 0), Frame_Scale_Tick, c.x, -1.0f), c.hit);
  }
  const Paragraph_Attributes a = Frame(0.5f, 0.5f);
  // A point is hit within a square; a rectangle with its edges; turning lines anywhere along.
  EXPECT_TRUE(Hit_Frame_Element({}, a, Frame_Anchor, 53, 17));
  // The anchor is at (50, 20). The hit above is 3 away on both axes, about 4.2 in a straight line,
  // which a round tolerance would refuse; here 3.5 on one axis is already too far.
  EXPECT_FALSE(Hit_Frame_Element({}, a, Frame_Anchor, 53.5f, 20));
  EXPECT_TRUE(Hit_Frame_Element({}, a, Frame_Text_Area, 100, 40));
  // The text area gets no tolerance: its own edge at 100 is a hit, but half a pixel beyond is not.
  EXPECT_FALSE(Hit_Frame_Element({}, a, Frame_Text_Area, 100.5f, 40));
  EXPECT_TRUE(Hit_Frame_Element({}, a, Frame_Horizontal_Turning_Line, -5000, 22.5f));
  // Only the distance across the line counts. The anchor's y is 20, so 22.5 is hit at x = -5000
  // while 23.5, being 3.5 off, misses even close to the anchor.
  EXPECT_FALSE(Hit_Frame_Element({}, a, Frame_Horizontal_Turning_Line, 50, 23.5f));
  EXPECT_TRUE(Hit_Frame_Element({}, a, Frame_Vertical_Turning_Line, 47, 9000));
  // The point lies exactly on the anchor, so the miss comes from kind 0 standing for no element.
  EXPECT_FALSE(Hit_Frame_Element({}, a, 0, 50, 20));
}

TEST(ParagraphFrameTest, FindsTheElementUnderAPointInTheOrderTicksEdgesAreaHandlesLines) {
  struct Case {
    std::string name;
    std::int32_t width;
    std::int32_t escape;
    float fx, fy;  // frame point
    std::int32_t kind;
  };
  // Elements overlap, so the order of the search decides. With a width of 1 the point (-0.25, -1)
  // lies in the corner handle and 1.25 from the scale tick at x = 1, which is within the tolerance
  // at both zooms, and the tick wins. Likewise (50, 39) is inside the text area but 1 from the
  // bottom edge, so it gives 8.
  const std::vector<Case> cases = {
      {"text area", 100, 0, 50, 20, 1},
      {"strip above", 100, 0, 50, -3, 4},
      {"strip to the left", 100, 0, -3, 20, 5},
      {"corner", 100, 0, -3, -3, 3},
      {"scale tick", 100, 0, 100, -3, 6},
      {"leading tick", 100, 0, -3, 40, 7},
      {"height edge before the text area", 100, 0, 50, 39, 8},
      {"width edge before the text area", 100, 0, 99, 20, 9},
      {"along the anchor's horizontal", 100, 0, 300, 1, 10},
      {"along the anchor's vertical", 100, 0, 1, 250, 11},
      {"nothing", 100, 0, 300, 250, 0},
      {"on the corner and near the scale tick", 1, 0, -0.25f, -1, 6},
      {"turned: text area", 100, -450, 50, 20, 1},
      {"turned: scale tick", 100, 900, 100, -3, 6},
  };
  // The points must give the same element at both zooms, so they keep within the tighter limits of
  // zoom 2: at most 3 deep into a handle and 1.5 from a line.
  for (const float zoom : {1.0f, 2.0f}) {
    zanPicture picture;
    Show(picture, zoom);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at zoom " << zoom);
      Paragraph_Attributes a = Frame(0, 0, 50, 60);
      a.width = c.width;
      a.escape = c.escape;
      float x = c.fx, y = c.fy;
      // The search takes a picture point. Mapping the frame point forward first makes the search
      // undo the anchor offset and the turn to find it again.
      To_Picture(a, x, y);
      EXPECT_EQ(Find_Frame_Element(&picture, a, x, y), c.kind);
    }
  }
  // At zoom 2 the strips are 3 picture pixels deep.
  zanPicture picture;
  Show(picture, 2.0f);
  // The point is 4.5 above the frame: past the strip's 3 pixels at zoom 2, but within the 6 that
  // apply without a picture. The anchor is at the origin, so frame and picture points coincide and
  // need no mapping.
  EXPECT_EQ(Find_Frame_Element(&picture, Frame(0, 0), 50, -4.5f), 0);
  EXPECT_EQ(Find_Frame_Element(nullptr, Frame(0, 0), 50, -4.5f), 4);
}

struct Drag_Result {
  Paragraph_Attributes attributes;
  bool width_changed = false;
  bool text_moved = false;
};

// Drags the active element from one frame point to another.
Drag_Result Drag(Paragraph_Attributes a, std::int32_t element, float fx0, float fy0, float fx1,
                 float fy1, std::int32_t shift = 0, std::vector<Text_Run>* runs = nullptr,
                 const std::vector<Text_Line>& lines = {}) {
  // Both ends of the drag are mapped with the attributes as they are before the drag, so the
  // table's frame points refer to the old frame even where the drag changes it.
  a.Active_Element = element;
  To_Picture(a, fx0, fy0);
  To_Picture(a, fx1, fy1);
  std::vector<Text_Run> none;
  Drag_Result r;
  // The flags start as the reverse of what an element that drags nothing reports, so a call that
  // left them alone would be noticed.
  r.width_changed = true;
  r.text_moved = false;
  // Both branches of the conditional are lvalues of one type, so no copy is made and changed font
  // sizes reach the caller's vector.
  Drag_Frame_Element(a, runs ? *runs : none, lines, fx0, fy0, shift, fx1, fy1, r.width_changed,
                     r.text_moved);
  r.attributes = a;
  return r;
}

TEST(ParagraphFrameTest, StripsMoveTheParagraphAndTurningLinesTurnIt) {
  for (const std::int32_t strip : {Frame_Horizontal_Strip, Frame_Vertical_Strip}) {
    Paragraph_Attributes a = Frame(0, 0, 200, 100);
    a.Active_Element = strip;
    bool width_changed = true, text_moved = false;
    // The points are picture points already, so the helper is not needed. The anchor moves by the
    // mouse's own difference, (160 - 150, 95 - 90), from (200, 100) to (210, 105).
    Drag_Frame_Element(a, {}, {}, 150, 90, 0, 160, 95, width_changed, text_moved);
    EXPECT_FLOAT_EQ(a.orgx, 210);
    EXPECT_FLOAT_EQ(a.orgy, 105);
    EXPECT_TRUE(text_moved);
    EXPECT_FALSE(width_changed);
  }

  struct Case {
    std::int32_t escape;
    std::int32_t shift;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{900, 0}, Case{900, 1}, Case{-450, 1}}) {
    SCOPED_TRACE(::testing::Message() << "escape " << c.escape << " shift " << c.shift);
    Paragraph_Attributes a = Frame(0.5f, 0.5f, 200, 100);
    a.escape = c.escape;
    a.Active_Element = Frame_Horizontal_Turning_Line;
    bool width_changed = false, text_moved = false;
    Drag_Frame_Element(a, {}, {}, 300, 100, c.shift, 250, 200, width_changed, text_moved);
    // The drag starts at (300, 100), straight to the right of the anchor at (200, 100), so its
    // starting angle is the 0.0 subtracted here. What remains is the angle of the end point added
    // to the old escapement.
    const std::int32_t turned = Radians_To_Escapement(
        Get_Vector_Angle(200, 100, 250, 200) - 0.0 + Escapement_To_Radians(c.escape));
    if (c.shift) {
      EXPECT_EQ(a.escape % 900, 0);
      // Shift snaps to quarter turns of 900 tenths of a degree. Being a multiple of 900 and at
      // most 450 from the free angle means the nearest one was chosen.
      EXPECT_LE(std::abs(a.escape - turned), 450);
    } else {
      EXPECT_EQ(a.escape, turned);
    }
    // The mouse position is stored whether or not Shift snaps the angle, since the turning lines
    // are drawn towards this point.
    EXPECT_FLOAT_EQ(a.Drag_X, 250);
    EXPECT_FLOAT_EQ(a.Drag_Y, 200);
  }
}

TEST(ParagraphFrameTest, TheFarHorizontalEdgeScalesHeightSizesAndWidth) {
  struct Case {
    float orgpy;
    float from_y, to_y;  // frame y of the far edge and where it goes
    std::int32_t height;
  };
  // The new height is the distance from the anchor to the dragged edge, divided by that side's
  // share of the frame. For 0.75 the anchor is at y = 30 and the top edge moves from 0 to -15, so
  // 45 / 0.75 = 60. For 0.25 the anchor is at 10 and the bottom edge moves to 70, so 60 / 0.75 =
  // 80.
  const std::vector<Case> cases = {
      {0.0f, 40, 80, 80},      // bottom edge down by 40
      {1.0f, 0, -40, 80},      // top edge up by 40
      {0.5f, 40, 60, 80},      // the anchor in the middle stays: the edge moves half the growth
      {0.75f, 0, -15, 60},
      {0.25f, 40, 70, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orgpy);
    std::vector<Text_Run> runs(2);
    runs[0].Style.Size = 10.0f;
    runs[1].Style.Size = 15.0f;
    const Drag_Result r = Drag(Frame(0, c.orgpy, 200, 100), Frame_Far_Horizontal_Edge, 50,
                               c.from_y, 50, c.to_y, 0, &runs);
    EXPECT_EQ(r.attributes.height, c.height);
    // One ratio drives the font sizes and the width together: 60 / 40 = 1.5 turns size 10 into 15
    // and width 100 into 150.
    const float ratio = static_cast<float>(c.height) / 40.0f;
    EXPECT_FLOAT_EQ(runs[0].Style.Size, 10.0f * ratio);
    EXPECT_FLOAT_EQ(runs[1].Style.Size, 15.0f * ratio);
    EXPECT_EQ(r.attributes.width, static_cast<std::int32_t>(100 * ratio));
  }
}

TEST(ParagraphFrameTest, TheLeadingTickSetsHeightAndSpreadsItOverTheLines) {
  auto lines_of = [](std::size_t count) {
    std::vector<Text_Line> lines(count);
    for (Text_Line& line : lines) {
      // Each line is 10 high, so three lines take 30. Dragging to a height of 50 leaves 20 for the
      // two gaps between them, a leading of 10. A single line has no gap, so its leading stays at
      // 3.
      line.Ascent = 8;
      line.Descent = 2;
    }
    return lines;
  };
  struct Case {
    std::string name;
    std::size_t lines;
    std::int32_t shift;
    std::int32_t height, leading;
  };
  const std::vector<Case> cases = {
      {"one line changes only the height", 1, 0, 50, 3},
      {"three lines share the height as leading", 3, 0, 50, 10},
      {"Shift resets the leading and keeps the height", 3, 1, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph_Attributes a = Frame(0, 0, 200, 100);
    a.leading = 3;
    const Drag_Result r =
        Drag(a, Frame_Leading_Tick, -3, 40, -3, 50, c.shift, nullptr, lines_of(c.lines));
    EXPECT_EQ(r.attributes.height, c.height);
    EXPECT_EQ(r.attributes.leading, c.leading);
    // Unlike the far horizontal edge, this tick leaves the width as it was.
    EXPECT_EQ(r.attributes.width, 100);
  }
}

TEST(ParagraphFrameTest, TheWidthEdgeFollowsTheMouseAboutTheAnchor) {
  struct Case {
    float orgpx;
    float scalex;
    std::int32_t width;
    float from_x, to_x;  // frame x of the far edge and where it goes
    std::int32_t expected;
  };
  // Frame points include the horizontal scale while the stored width does not: at scale 2 a width
  // of 50 has its edge at 100, and dragging that to 110 gives 55. With the anchor at 0.75 the far
  // edge moves from 75 to 90 away, so 90 / 0.75 = 120. Dragging past the anchor stops at 0.
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 100, 100, 110, 110},  {1.0f, 1.0f, 100, 0, -10, 110},
      {0.75f, 1.0f, 100, 0, -15, 120},   {0.25f, 1.0f, 100, 100, 115, 120},
      {0.0f, 2.0f, 50, 100, 110, 55},    {0.0f, 1.0f, 100, 100, -50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "orgpx " << c.orgpx << " scalex " << c.scalex);
    Paragraph_Attributes a = Frame(c.orgpx, 0, 200, 100);
    a.scalex = c.scalex;
    a.width = c.width;
    a.escape = -450;
    const Drag_Result r = Drag(a, Frame_Far_Vertical_Edge, c.from_x, 20, c.to_x, 20);
    EXPECT_EQ(r.attributes.width, c.expected);
    EXPECT_TRUE(r.width_changed);
    EXPECT_TRUE(r.text_moved);
  }
}

TEST(ParagraphFrameTest, TheScaleTickSetsTheHorizontalScale) {
  struct Case {
    std::string name;
    float orgpx;
    float scalex;
    std::int32_t width;
    float to_x;  // frame x the tick is dragged to
    std::int32_t shift;
    float expected_scalex;
    std::int32_t expected_width;
  };
  // The scale is the distance from anchor to tick over the unscaled width. At scale 2 a right-hand
  // anchor sits at x = 200, so a tick at 10 gives 190 / 100 = 1.9. A width of 0 is raised to 1
  // before dividing, so a tick at 3 gives a scale of 3.
  const std::vector<Case> cases = {
      {"tick on the right", 0.0f, 1.0f, 100, 150, 0, 1.5f, 100},
      {"Shift gives 1", 0.0f, 1.5f, 100, 120, 1, 1.0f, 100},
      {"never below 0", 0.0f, 1.0f, 100, -20, 0, 0.0f, 100},
      {"tick on the left", 1.0f, 1.0f, 100, -50, 0, 1.5f, 100},
      {"tick on the left from a scale of 2 follows the tick", 1.0f, 2.0f, 100, 10, 0, 1.9f, 100},
      {"a width of 0 becomes 1", 0.0f, 1.0f, 0, 3, 0, 3.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph_Attributes a = Frame(c.orgpx, 0, 200, 100);
    a.scalex = c.scalex;
    a.width = c.width;
    // The drag starts at x = 0 in each case, even where the tick is elsewhere. Only the end point
    // may matter: 150 gives 1.5, where adding the distance moved to the old scale would give 2.5.
    const Drag_Result r = Drag(a, Frame_Scale_Tick, 0, -3, c.to_x, -3, c.shift);
    EXPECT_NEAR(r.attributes.scalex, c.expected_scalex, 1e-5f);
    EXPECT_EQ(r.attributes.width, c.expected_width);
  }
}

TEST(ParagraphFrameTest, MovingTheAnchorCornerLeavesTheTextInPlace) {
  std::vector<Text_Run> runs(1);
  runs[0].Text = "A few words\rwrapped on lines";
  runs[0].Style.Font_Name = "Liberation Sans";
  runs[0].Style.Size = 18.0f;
  runs[0].Style.Weight = 400;
  struct Case {
    std::string name;
    std::int32_t escape;
    float to_x, to_y;  // the frame point dragged to, as fractions of the frame
    float orgpx, orgpy;
  };
  const std::vector<Case> cases = {
      {"inside the frame", -450, 0.6f, 0.75f, 0.6f, 0.75f},
      {"upright, to the far corner", 0, 1.0f, 1.0f, 1.0f, 1.0f},
      {"beyond the frame is held to it", 900, -0.3f, 1.75f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph_Attributes a = Frame(0, 0, 200, 150);
    a.escape = c.escape;
    std::vector<Text_Line> before;
    // The layout writes the real height into the attributes, replacing the 40 from Frame. It has
    // to run before the height is read below, or the fractions would refer to the wrong frame.
    Layout_Paragraph(runs, a, 1.0f, before, true);
    ASSERT_GT(before.size(), 1u);
    const auto w = static_cast<float>(a.width), h = static_cast<float>(a.height);
    // This is where the chosen fraction of the old frame lies on the picture. The anchor must land
    // there, also when the mouse went beyond the frame and the fraction was held to 0 or 1.
    float ex = w * c.orgpx, ey = h * c.orgpy;
    To_Picture(a, ex, ey);
    const Drag_Result r = Drag(a, Frame_Anchor_Corner, -3, -3, w * c.to_x, h * c.to_y);
    EXPECT_FALSE(r.text_moved);
    EXPECT_NEAR(r.attributes.orgpx, c.orgpx, 1e-5f);
    EXPECT_NEAR(r.attributes.orgpy, c.orgpy, 1e-5f);
    EXPECT_NEAR(r.attributes.orgx, ex, 1e-3f);
    EXPECT_NEAR(r.attributes.orgy, ey, 1e-3f);
    Paragraph_Attributes moved = r.attributes;
    std::vector<Text_Line> after;
    Layout_Paragraph(runs, moved, 1.0f, after, true);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Line starts are whole pixels, and rounding from a different anchor can shift one, hence
      // the tolerance of 1.
      EXPECT_NEAR(after[i].X, before[i].X, 1) << i;
      EXPECT_NEAR(after[i].Y, before[i].Y, 1) << i;
    }
  }
}

TEST(ParagraphFrameTest, OtherElementsDragNothing) {
  for (const std::int32_t element : {0, Frame_Text_Area, Frame_Anchor, 12}) {
    const Paragraph_Attributes a = Frame(0.5f, 0.5f, 200, 100);
    const Drag_Result r = Drag(a, element, 10, 10, 50, 30);
    Paragraph_Attributes expected = a;
    // The helper sets the active element on its copy, so the expected attributes need it too
    // before the comparison.
    expected.Active_Element = element;
    EXPECT_TRUE(Paragraph_Attributes_Equal(r.attributes, expected, false)) << element;
    // The flags are written even though the attributes stay the same, and both differ from the
    // values the helper starts them with.
    EXPECT_TRUE(r.text_moved);
    EXPECT_FALSE(r.width_changed);
  }
}

}  // namespace
}  // namespace korvo
