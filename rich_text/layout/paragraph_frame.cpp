/*
 * Answers which handle of a paragraph's frame a picture point falls on, and turns a mouse move on
 * a handle into new paragraph attributes. Hit testing brings the point into frame coordinates,
 * then tries one element after another against the geometry that Frame_Of works out from the
 * attributes. Dragging picks a helper by Active_Element, and the helper writes straight into the
 * attributes, and for one element into the run sizes. The paragraph transform is rebuilt from the
 * current attributes at each use, so points must be converted before the fields it depends on are
 * changed.
 */
#include "rich_text/layout/paragraph_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using picture_numbers::Round_Long;

constexpr float Handle_Depth_Pixels = 6.0f;
constexpr float Hit_Tolerance_Pixels = 3.0f;

// The length that `pixels` screen pixels have in picture pixels.
float Screen_Length(std::span<const Transform_Entry> view, float pixels) {
  // Two points are taken back through the view and only their distance is kept, so the shifts in
  // the view cancel out. At zoom 2, 6 screen pixels come to 3 picture pixels.
  float x0 = 0.0f, y0 = 0.0f, x1 = pixels, y1 = 0.0f;
  const auto count = static_cast<std::int32_t>(view.size());
  Apply_Transform_List(x0, y0, view, count, true);
  Apply_Transform_List(x1, y1, view, count, true);
  return static_cast<float>(std::fabs(static_cast<double>(x1) - x0));
}

// The strip_x pair spans the vertical strip and the strip_y pair the horizontal one; together they
// bound the anchor corner.
struct Frame {
  float w = 0, h = 0;    // frame size
  float ax = 0, ay = 0;  // anchor
  float strip_x0 = 0, strip_x1 = 0, strip_y0 = 0, strip_y1 = 0;
  float far_x = 0, far_y = 0;  // the edges away from the handles
};

// The handle strip along one axis: on the near side of the frame's extent (the start when the
// anchor's fraction is at most a half), `depth` deep; and the far edge across from it.
void Strip(float fraction, float extent, float depth, float& s0, float& s1, float& far_edge) {
  // The strip lies outside the frame and shares just an edge with it. With extent 100 and depth 6,
  // a fraction of 0.5 gives -6 to 0 with the far edge at 100, and 0.6 gives 100 to 106 with the
  // far edge at 0.
  if (fraction <= 0.5f) {
    s0 = -depth;
    s1 = 0;
    far_edge = extent;
  } else {
    s0 = extent;
    s1 = extent + depth;
    far_edge = 0;
  }
}

Frame Frame_Of(std::span<const Transform_Entry> view, const Paragraph_Attributes& a) {
  Frame f;
  // The stored width is unscaled while the height is the frame's own: a width of 200 at scalex 0.5
  // makes a frame 100 wide.
  f.w = static_cast<float>(a.width) * a.scalex;
  f.h = static_cast<float>(a.height);
  f.ax = f.w * a.orgpx;
  f.ay = f.h * a.orgpy;
  const float d = Screen_Length(view, Handle_Depth_Pixels);
  Strip(a.orgpx, f.w, d, f.strip_x0, f.strip_x1, f.far_x);
  Strip(a.orgpy, f.h, d, f.strip_y0, f.strip_y1, f.far_y);
  return f;
}

// A picture point in frame coordinates, through the paragraph transform undone.
void To_Frame(const Paragraph_Attributes& a, float& x, float& y) {
  // Built from the attributes as they are at this moment, so a drag must convert its points before
  // it changes width, height, anchor or angle.
  std::vector<Transform_Entry> paragraph;
  const std::int32_t count = Build_Paragraph_Transform(a, paragraph);
  Apply_Transform_List(x, y, paragraph, count, true);
}

// A fraction of the frame, held to 0 .. 1 (a value that is not a number counts as 0).
float Clamp_Fraction(double value) {
  // The negated test is what catches a value that is not a number; `value < 0.0` would let it
  // through.
  if (!(value >= 0.0)) return 0.0f;
  return value > 1.0 ? 1.0f : static_cast<float>(value);
}

// The new frame extent after moving a far edge by `delta`, with the anchor at `fraction` of it
// staying in place.
double Stretched_Extent(double extent, double delta, float fraction) {
  // The far edge moves by `delta` while the anchor keeps its fraction, so the whole extent changes
  // by more. For extent 100, anchor at 0.25 and delta 10, the 75 pixels beyond the anchor become
  // 85, and 100 + 10 / 0.75 is about 113.3. Past a half the far edge is the one at 0, hence the
  // minus sign. The divisor is at least a half on either branch, so it cannot reach zero.
  if (fraction == 0.0f) return extent + delta;
  if (fraction == 1.0f) return extent - delta;
  if (fraction > 0.5f) return extent - delta / fraction;
  return extent + delta / (1.0 - fraction);
}

void Drag_Turning_Line(Paragraph_Attributes& a, float old_x, float old_y, bool shift, float new_x,
                       float new_y) {
  std::vector<Transform_Entry> paragraph;
  const std::int32_t count = Build_Paragraph_Transform(a, paragraph);
  float cx = static_cast<float>(a.width) * a.scalex * a.orgpx;
  float cy = static_cast<float>(a.height) * a.orgpy;
  // Carries the anchor from the frame to the picture, because the mouse points are picture points
  // and the angles must be measured around the same centre.
  Apply_Transform_List(cx, cy, paragraph, count, false);
  const double from = Get_Vector_Angle(cx, cy, old_x, old_y);
  const double to = Get_Vector_Angle(cx, cy, new_x, new_y);
  // Only the angle between the two mouse points is added, so the paragraph does not jump to the
  // pointer's direction when the drag starts.
  a.escape = Radians_To_Escapement(to - from + Escapement_To_Radians(a.escape));
  // Rounds to the nearest quarter turn: 1300 becomes 900, and 1400 becomes 1800.
  if (shift) a.escape = Round_Long(a.escape / 900.0) * 900;
  // Kept in picture coordinates; Get_Frame_Element brings them into the frame to end the turning
  // line there.
  a.Drag_X = new_x;
  a.Drag_Y = new_y;
}

void Drag_Width_Edge(Paragraph_Attributes& a, float old_x, float old_y, float new_x, float new_y) {
  // Both points go through the same transform, before the width changes, so that their difference
  // is a pure movement along the turned line.
  To_Frame(a, old_x, old_y);
  To_Frame(a, new_x, new_y);
  const double dx = static_cast<double>(new_x) - old_x;
  // The stretch is worked out on the scaled width and then divided back. Width 200 at scalex 0.5
  // is 100 wide; a move of 10 with the anchor at 0 makes 110, stored as 220.
  const std::int32_t w0 = Round_Long(static_cast<double>(static_cast<float>(a.width) * a.scalex));
  a.width = Round_Long(Stretched_Extent(w0, dx, a.orgpx));
  if (a.scalex != 0.0f) a.width = Round_Long(a.width / static_cast<double>(a.scalex));
  // Dragging the edge past the other side would give a negative width, which is held at 0.
  a.width = std::max(a.width, 0);
}

void Drag_Scale_Tick(Paragraph_Attributes& a, bool shift, float new_x, float new_y) {
  // The frame width is taken before an empty width is raised to 1, a step needed only to keep the
  // division below defined. The tick goes to the pointer itself, so no old point is needed. For
  // width 200, a tick at 120 with the handles on the left gives 0.6; with them on the right and a
  // frame 100 wide, a tick at -20 gives (100 + 20) / 200, also 0.6.
  const double frame_width = static_cast<double>(static_cast<float>(a.width) * a.scalex);
  To_Frame(a, new_x, new_y);
  if (a.width == 0) a.width = 1;
  // With the handles on the right the tick sits on the left edge, so the new frame runs from
  // the tick to the right edge; the tick's distance alone would make the scale jump to about 1
  // at the first move whatever it was.
  const double scale = a.orgpx > 0.5f ? (frame_width - new_x) / a.width : new_x / static_cast<double>(a.width);
  a.scalex = scale >= 0.0 ? static_cast<float>(scale) : 0.0f;
  if (shift) a.scalex = 1.0f;
}

void Drag_Height_Edge(Paragraph_Attributes& a, std::span<Text_Run> runs,
                      std::span<const Text_Line> lines, bool leading_tick, bool shift,
                      float old_x, float old_y, float new_x, float new_y) {
  To_Frame(a, old_x, old_y);
  To_Frame(a, new_x, new_y);
  const double dy = static_cast<double>(new_y) - old_y;
  const std::int32_t h0 = a.height;
  a.height = std::max(Round_Long(Stretched_Extent(h0, dy, a.orgpy)), 0);
  if (!leading_tick) {
    // No ratio can be formed from a height of 0, so only the height changes then.
    if (h0 == 0) return;
    // Sizes and width follow the height: from 100 to 150 the ratio is 1.5, so size 12 becomes 18
    // and width 200 becomes 300.
    const double ratio = static_cast<double>(a.height) / h0;
    for (Text_Run& run : runs) run.Style.Size = static_cast<float>(run.Style.Size * ratio);
    a.width = Round_Long(a.width * ratio);
    return;
  }
  // Summed in 64 bits so that many tall lines cannot overflow.
  std::int64_t lines_height = 0;
  for (const Text_Line& line : lines) {
    lines_height += static_cast<std::int64_t>(line.Ascent) + line.Descent;
  }
  // The height left over is shared among the gaps between lines, one fewer than the lines. Three
  // lines of 20 in a height of 80 get (80 - 60) / 2 = 10 each; a height of 50 gives -5. A single
  // line has no gap, so its leading stays as it was.
  if (lines.size() > 1) {
    a.leading = Round_Long(static_cast<double>(a.height - lines_height) /
                           static_cast<double>(lines.size() - 1));
  }
  if (shift) {
    a.leading = 0;
    a.height = h0;
  }
}

void Drag_Anchor_Corner(Paragraph_Attributes& a, float new_x, float new_y) {
  // The same transform serves both ways, first to find the new fractions and then to place the new
  // anchor, so it must be built before orgpx and orgpy change.
  std::vector<Transform_Entry> before;
  const std::int32_t count = Build_Paragraph_Transform(a, before);
  Apply_Transform_List(new_x, new_y, before, count, true);
  const float frame_width = a.scalex * static_cast<float>(a.width);
  a.orgpx = frame_width == 0.0f ? 0.0f : Clamp_Fraction(static_cast<double>(new_x) / frame_width);
  a.orgpy = a.height == 0 ? 0.0f : Clamp_Fraction(static_cast<double>(new_y) / a.height);
  // The new anchor goes where the old transform put that frame point, so nothing moves.
  float x = static_cast<float>(a.width) * a.scalex * a.orgpx;
  float y = static_cast<float>(a.height) * a.orgpy;
  Apply_Transform_List(x, y, before, count, false);
  // Example without a turn: orgx 50, orgpx 0, width 200, scalex 1, corner dragged to picture x
  // 100. The frame point is 50, the fraction 0.25 and orgx becomes 100; the frame's left edge is
  // still at 100 - 50 = 50.
  a.orgx = x;
  a.orgy = y;
}

}  // namespace

std::int32_t Build_View_Transform(const zanPicture* picture, std::vector<Transform_Entry>& list) {
  list.clear();
  if (picture == nullptr) return 0;
  const std::int32_t cx = picture->ZoomCenterX();
  const std::int32_t cy = picture->ZoomCenterY();
  const float zoom = picture->ZoomRatio();
  list.assign(3, Transform_Entry{});
  // The order matters: the scaling is about the origin, so the zoom centre must be there first.
  // With centre 100, zoom 2 and the centre shown at control x 300, picture x 110 goes to 10, 20
  // and then 320.
  list[0].Kind = Transform_Translate;
  list[0].Value_X = -static_cast<float>(cx);
  list[0].Value_Y = -static_cast<float>(cy);
  list[1].Kind = Transform_Scale;
  list[1].Value_X = zoom;
  list[1].Value_Y = zoom;
  list[2].Kind = Transform_Translate;
  list[2].Value_X = picture->ControlX(static_cast<float>(cx));
  list[2].Value_Y = picture->ControlY(static_cast<float>(cy));
  return 3;
}

void Get_Frame_Element(std::span<const Transform_Entry> view, const Paragraph_Attributes& attributes,
                       std::int32_t kind, float& x1, float& y1, float& x2, float& y2,
                       std::int32_t& shape) {
  if (kind < Frame_Text_Area || kind > Frame_Vertical_Turning_Line) return;
  const Frame f = Frame_Of(view, attributes);
  auto set = [&](float a, float b, float c, float d, std::int32_t s) {
    x1 = a;
    y1 = b;
    x2 = c;
    y2 = d;
    shape = s;
  };
  // Copies, because To_Frame changes its arguments in place and the attributes are const.
  float drag_x = attributes.Drag_X, drag_y = attributes.Drag_Y;
  switch (kind) {
    case Frame_Text_Area: set(0, 0, f.w, f.h, Frame_Shape_Rectangle); break;
    case Frame_Anchor: set(f.ax, f.ay, f.ax, f.ay, Frame_Shape_Point); break;
    case Frame_Anchor_Corner:
      set(f.strip_x0, f.strip_y0, f.strip_x1, f.strip_y1, Frame_Shape_Rectangle);
      break;
    case Frame_Horizontal_Strip: set(0, f.strip_y0, f.w, f.strip_y1, Frame_Shape_Rectangle); break;
    case Frame_Vertical_Strip: set(f.strip_x0, 0, f.strip_x1, f.h, Frame_Shape_Rectangle); break;
    // Each tick crosses its strip at the end away from the anchor, in line with the far edge.
    case Frame_Scale_Tick: set(f.far_x, f.strip_y0, f.far_x, f.strip_y1, Frame_Shape_Segment); break;
    case Frame_Leading_Tick: set(f.strip_x0, f.far_y, f.strip_x1, f.far_y, Frame_Shape_Segment); break;
    case Frame_Far_Horizontal_Edge: set(0, f.far_y, f.w, f.far_y, Frame_Shape_Segment); break;
    case Frame_Far_Vertical_Edge: set(f.far_x, 0, f.far_x, f.h, Frame_Shape_Segment); break;
    case Frame_Horizontal_Turning_Line:
      // Only one converted coordinate is used, so the line stays level with the anchor however far
      // the pointer strays from it.
      To_Frame(attributes, drag_x, drag_y);
      set(f.ax, f.ay, drag_x, f.ay, Frame_Shape_Segment);
      break;
    // The range check at the top leaves only the vertical turning line for this case.
    default:
      To_Frame(attributes, drag_x, drag_y);
      set(f.ax, f.ay, f.ax, drag_y, Frame_Shape_Segment);
      break;
  }
}

bool Hit_Frame_Element(std::span<const Transform_Entry> view, const Paragraph_Attributes& attributes,
                       std::int32_t kind, float x, float y) {
  if (kind < Frame_Text_Area || kind > Frame_Vertical_Turning_Line) return false;
  const float t = Screen_Length(view, Hit_Tolerance_Pixels);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t shape = 0;
  Get_Frame_Element(view, attributes, kind, x1, y1, x2, y2, shape);
  // Tested ahead of the shape, since as a segment the line would end at the drag point and could
  // not be caught beyond it.
  if (kind == Frame_Horizontal_Turning_Line) return std::fabs(static_cast<double>(y) - y1) <= t;
  if (kind == Frame_Vertical_Turning_Line) return std::fabs(static_cast<double>(x) - x1) <= t;
  switch (shape) {
    case Frame_Shape_Point:
      return std::fabs(static_cast<double>(x) - x1) <= t && std::fabs(static_cast<double>(y) - y1) <= t;
    case Frame_Shape_Segment: return Point_Near_Segment(x1, y1, x2, y2, x, y, t);
    default:
      return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
             y <= std::max(y1, y2);
  }
}

std::int32_t Find_Frame_Element(const zanPicture* picture, const Paragraph_Attributes& attributes,
                                float x, float y) {
  // Converted once here; Hit_Frame_Element expects frame coordinates.
  To_Frame(attributes, x, y);
  std::vector<Transform_Entry> view;
  Build_View_Transform(picture, view);
  // The first hit wins, so elements that overlap must stand in this order: the ticks lie on the
  // strips and the far edges border the text area, and they could not be caught there if the
  // larger element came first. Kind 2, the anchor, is not in the list and so is never returned.
  constexpr std::int32_t order[] = {6, 7, 8, 9, 1, 3, 4, 5, 10, 11};
  for (const std::int32_t kind : order) {
    if (Hit_Frame_Element(view, attributes, kind, x, y)) return kind;
  }
  return 0;
}

void Drag_Frame_Element(Paragraph_Attributes& attributes, std::span<Text_Run> runs,
                        std::span<const Text_Line> lines, float old_x, float old_y,
                        std::int32_t shift, float new_x, float new_y, bool& width_changed,
                        bool& text_moved) {
  text_moved = true;
  width_changed = false;
  const bool shifted = (shift & 1) != 0;
  Paragraph_Attributes& a = attributes;
  switch (a.Active_Element) {
    case Frame_Horizontal_Turning_Line:
    case Frame_Vertical_Turning_Line:
      Drag_Turning_Line(a, old_x, old_y, shifted, new_x, new_y);
      break;
    case Frame_Horizontal_Strip:
    case Frame_Vertical_Strip:
      // Moves in picture coordinates without To_Frame, because orgx and orgy are the anchor's
      // place on the picture; the turn plays no part.
      a.orgx = static_cast<float>(a.orgx + (static_cast<double>(new_x) - old_x));
      a.orgy = static_cast<float>(a.orgy + (static_cast<double>(new_y) - old_y));
      break;
    case Frame_Far_Vertical_Edge:
      Drag_Width_Edge(a, old_x, old_y, new_x, new_y);
      width_changed = true;
      break;
    case Frame_Scale_Tick: Drag_Scale_Tick(a, shifted, new_x, new_y); break;
    case Frame_Leading_Tick:
    case Frame_Far_Horizontal_Edge:
      Drag_Height_Edge(a, runs, lines, a.Active_Element == Frame_Leading_Tick, shifted, old_x,
                       old_y, new_x, new_y);
      break;
    case Frame_Anchor_Corner:
      Drag_Anchor_Corner(a, new_x, new_y);
      text_moved = false;
      break;
    default: break;
  }
}

}  // namespace korvo
