/*
 * Turns GDI drawing calls into sets of pixels and writes them to a DC's target. A figure call
 * finds its DC and takes one of three routes, tested in this order: an open path collects the
 * shape's points, a recorder gets a FigureRecord, and otherwise brush and pen sets are worked out
 * within draw_limit and handed to paint_figure. The rectangle and region fills share fill_set,
 * which tests for a recorder but not for a path. Pen, brush, ROP2, background mode and current
 * position live in the DC's state, so the result of a call depends on what was set before it.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/ellipse.h"
#include "platform/gdi/path_figures.h"
#include "platform/gdi/raster.h"

namespace platform {
namespace gdi {
namespace {

// Dash patterns of the styled pens, on first, in pixels.
std::span<const int> dashes(UINT style) {
  // The tables are static because the returned span only points at them and is used after this
  // function ends. Even entries are lengths drawn, odd entries are gaps; dash_on relies on that
  // parity.
  static constexpr std::array<int, 2> kDash{18, 6};
  static constexpr std::array<int, 2> kDot{3, 3};
  static constexpr std::array<int, 4> kDashDot{9, 6, 3, 6};
  static constexpr std::array<int, 6> kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    // An empty span means an unbroken line. Callers test for it before calling dash_on.
    default: return {};
  }
}

// Tells whether step index of a line falls on a dash, by walking the pattern with what is left of
// index after whole repeats. PS_DASHDOT repeats every 24: index 40 leaves 16, less 9 is 7, less 6
// is 1, which lies in entry 2, an even one, so it is drawn. The pattern must not be empty, or the
// modulo divides by zero, and index must not be negative.
bool dash_on(std::span<const int> pattern, std::int64_t index) {
  int total = 0;
  for (int d : pattern) total += d;
  std::int64_t pos = index % total;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return (i & 1) == 0;
    pos -= pattern[i];
  }
  return true;
}

// Counts the steps a one-pixel line takes along its longer axis: (0, 0) to (10, 4) gives 10. The
// coordinates are widened before subtracting, so points at opposite ends of the 32-bit range do
// not overflow.
std::int64_t major_distance(POINT a, POINT b) {
  const std::int64_t dx = std::abs(std::int64_t(b.x) - a.x);
  const std::int64_t dy = std::abs(std::int64_t(b.y) - a.y);
  return std::max(dx, dy);
}

}  // namespace

// One-pixel outline pixels in drawing order, split by the pen's dash pattern.
PenSets style_ordered(const Dc& dc, const std::vector<POINT>& ordered) {
  // A pixel's place in the list is its step in the dash pattern, so the caller must have put the
  // list in walking order first. The segments member stays empty, which makes paint_figure write
  // the outline as one set.
  PenSets sets;
  const LOGPEN pen = effective_pen(dc);
  const std::span<const int> pattern = dashes(pen.lopnStyle & PS_STYLE_MASK);
  SpanBuilder on, off;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (pattern.empty() || dash_on(pattern, std::int64_t(i))) on.add_pixel(ordered[i].x, ordered[i].y);
    else off.add_pixel(ordered[i].x, ordered[i].y);
  }
  sets.on = on.build();
  // Gaps are painted only in OPAQUE mode; otherwise the off set stays empty and the background
  // shows through. Taking the on pixels out keeps a pixel that was met both ways a dash.
  if (!pattern.empty() && dc.state().bk_mode == OPAQUE)
    sets.off = PixelSet::combine(off.build(), sets.on, RGN_DIFF);
  return sets;
}

// An empty rectangle stands for "nothing to draw on", and callers test it as right <= left. It is
// also what a recording DC gets, so pixel work stays off that route.
RECT draw_limit(const Dc& dc) {
  if (dc.recorder() || !dc.target()) return RECT{0, 0, 0, 0};
  return dc.visible_bounds();
}

// Works out the pixels of one run of joined points. A wide pen becomes a single set from
// wide_stroke, while a one-pixel pen is walked segment by segment and split into dashes and gaps.
// A closed run gets one segment more, from the last point back to the first.
PenSets stroke(const Dc& dc, std::span<const POINT> points, bool closed, const RECT& limit) {
  PenSets sets;
  const LOGPEN pen = effective_pen(dc);
  const UINT style = pen.lopnStyle & PS_STYLE_MASK;
  // The test for no points also protects the segment count below, where n - 1 is unsigned and
  // would wrap to a huge number for n = 0.
  if (style == PS_NULL || points.empty() || limit.right <= limit.left) return sets;
  // Wide pens leave here without looking at the dash pattern. The call to wide_stroke carries no
  // closed flag, so a closed outline repeats its first point at the end.
  if (pen.lopnWidth.x > 1) {
    std::vector<std::vector<FixedPoint>> lines(1);
    for (POINT p : points) lines[0].push_back(to_fixed(p));
    if (closed && points.size() > 1) lines[0].push_back(to_fixed(points[0]));
    sets.on = wide_stroke(lines, pen.lopnWidth.x, limit);
    return sets;
  }
  const std::span<const int> pattern = dashes(style);
  SpanBuilder on, off;
  std::vector<POINT> pixels;
  // Pattern steps used up by the segments before this one, so dashes run on around corners. With
  // PS_DOT through (0, 0), (4, 0), (4, 5), the first segment uses steps 0 to 3 and the second
  // starts at step 4, inside the gap that covers steps 3 to 5.
  std::int64_t offset = 0;
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  if (n == 1) return sets;  // a line to where it starts draws nothing
  for (std::size_t i = 0; i < segments; ++i) {
    // The modulo only matters for the last segment of a closed run, where i + 1 equals n and b
    // becomes point 0.
    const POINT a = points[i], b = points[(i + 1) % n];
    pixels.clear();
    line_pixels(a, b, true, limit, pixels);
    SpanBuilder segment;  // figures of several segments keep each one's pixels apart
    if (pattern.empty()) {
      on.reserve(pixels.size());
      if (segments > 1) segment.reserve(pixels.size());
    }
    for (POINT p : pixels) {
      // The step is measured from the segment's start rather than counted over the pixels found,
      // so pixels missing because of the limit do not shift the dashes.
      if (pattern.empty() || dash_on(pattern, offset + major_distance(a, p))) {
        on.add_pixel(p.x, p.y);
        if (segments > 1) segment.add_pixel(p.x, p.y);
      } else {
        off.add_pixel(p.x, p.y);
      }
    }
    // A single segment is not stored, since the on set already holds the same pixels and
    // paint_figure falls back to it.
    if (segments > 1) sets.segments.push_back(segment.build());
    // Adds the full length of the segment, even where the limit left out some of its pixels.
    offset += major_distance(a, b);
  }
  sets.on = on.build();
  // Done after all segments are in, because a gap of one segment may lie on a dash of another, and
  // the dash has to win.
  if (!pattern.empty() && dc.state().bk_mode == OPAQUE)
    sets.off = PixelSet::combine(off.build(), sets.on, RGN_DIFF);
  return sets;
}

// The counterpart of stroke for outlines in fixed-point coordinates with several figures, such as
// flattened curves. A wide pen passes all figures to wide_stroke at full precision; a one-pixel
// pen rounds them to pixels and goes through stroke.
PenSets stroke_fixed(const Dc& dc, const Figures& figures, const RECT& limit) {
  const LOGPEN pen = effective_pen(dc);
  if ((pen.lopnStyle & PS_STYLE_MASK) == PS_NULL) return {};
  if (pen.lopnWidth.x > 1) {
    // A copy, because closing a figure appends its first point again and the caller's figures must
    // stay as they are.
    std::vector<std::vector<FixedPoint>> lines = figures.points;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (figures.closed[i] && lines[i].size() > 1) lines[i].push_back(lines[i].front());
    PenSets sets;
    sets.on = wide_stroke(lines, pen.lopnWidth.x, limit);
    return sets;
  }
  // One-pixel pens join the figure's points rounded to pixels, each figure a call of its own.
  PenSets all;
  for (std::size_t i = 0; i < figures.points.size(); ++i) {
    std::vector<POINT> pts;
    for (FixedPoint f : figures.points[i]) {
      const POINT p = to_pixel(f);
      // Neighbouring fixed points often round to the same pixel. Dropping the repeats avoids
      // segments of zero length.
      if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    }
    // The last point may round to the same pixel as the first. It is removed because stroke adds
    // the closing segment itself.
    if (figures.closed[i] && pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
    PenSets one = stroke(dc, pts, figures.closed[i], limit);
    // Only the on and off sets are merged. The segments are left behind on purpose of the result:
    // paint_figure then takes the merged on set and writes a pixel once, even where the line
    // crosses itself.
    all.on = PixelSet::combine(all.on, one.on, RGN_OR);
    all.off = PixelSet::combine(all.off, one.off, RGN_OR);
  }
  // Repeated over the merged sets, since a gap in one figure can fall on a dash of another.
  all.off = PixelSet::combine(all.off, all.on, RGN_DIFF);
  return all;  // the figures of a path are written once each, wherever they cross
}

// Writes the brush first, then the pen's gaps in the background colour, then its dashes, so under
// R2_COPYPEN the pen ends up on top where sets overlap. Under other ROP2 modes a pixel present in
// two sets is combined with the target twice, so callers decide the result by what they leave in
// each set.
void paint_figure(Dc& dc, const PixelSet& brush, const PenSets& pen) {
  const int rop2 = dc.state().rop2;
  if (!brush.empty()) paint_pixels(dc, brush, brush_paint(dc, dc.state().brush.get()), rop2);
  if (!pen.off.empty()) paint_pixels(dc, pen.off, solid_paint(dc, dc.state().bk_color), rop2);
  // Segments and the on set are alternatives: when there are segments, the on set is not painted.
  // Code that changes pen.on must therefore clear or update pen.segments too. A pixel shared by
  // two segments is written once for each.
  if (!pen.segments.empty()) {
    for (const PixelSet& segment : pen.segments) paint_pixels(dc, segment, pen_paint(dc), rop2);
  } else if (!pen.on.empty()) {
    paint_pixels(dc, pen.on, pen_paint(dc), rop2);
  }
}

// Takes out the gaps as well as the dashes. In OPAQUE mode the gaps belong to the pen; in
// transparent mode the off set is empty, so the brush keeps those pixels and shows between the
// dashes.
PixelSet brush_clear_of_pen(const PixelSet& brush, const PenSets& pen) {
  return PixelSet::combine(brush, PixelSet::combine(pen.on, pen.off, RGN_OR), RGN_DIFF);
}

// Stores the pen and brush by value as they are at this moment, so selecting other objects later
// does not change the record. A figure without one of them gets PS_NULL or BS_NULL in its place.
// The DC must have a recorder, which callers check first.
void record(const Dc& dc, FigureRecord::Shape shape, std::vector<POINT> points, bool pen,
            bool brush) {
  FigureRecord r;
  r.shape = shape;
  r.points = std::move(points);
  r.pen = pen ? effective_pen(dc) : LOGPEN{PS_NULL, {0, 0}, 0};
  r.brush = brush ? effective_brush(dc, dc.state().brush.get()) : LOGBRUSH{BS_NULL, 0, 0};
  r.rop2 = dc.state().rop2;
  dc.recorder()->figure(r);
}

bool has_brush(const Dc& dc) {
  return effective_brush(dc, dc.state().brush.get()).lbStyle != BS_NULL;
}

namespace {

// Radial angle of a point as seen from the box's centre, counter-clockwise on the screen,
// turned into the ellipse's parameter.
double arc_parameter(RECT box, POINT p) {
  // The box's right and bottom edges are exclusive, hence the - 1: a box from 0 to 11 covers pixel
  // centres 0 to 10 and has its centre at 5.
  const double cx = (double(box.left) + box.right - 1) / 2.0;
  const double cy = (double(box.top) + box.bottom - 1) / 2.0;
  // At least half a pixel, so a box one pixel across does not give a radius of zero.
  const double a = std::max(0.5, (double(box.right) - box.left - 1) / 2.0);
  const double b = std::max(0.5, (double(box.bottom) - box.top - 1) / 2.0);
  // The y difference is taken as cy - p.y because y grows downward on the screen while the angle
  // is to grow counter-clockwise.
  const double phi = std::atan2(cy - p.y, p.x - cx);
  // The ellipse's point at parameter t is (a cos t, b sin t), which is not at angle t unless a
  // equals b. With a = 10 and b = 5, a radial at 45 degrees gives tan t = 2, so t is about 63.4
  // degrees, the point (4.47, 4.47).
  return std::atan2(a * std::sin(phi), b * std::cos(phi));
}

// The sweep from one parameter to another, counter-clockwise, in (0, 2 pi].
double ccw_sweep(double from, double to) {
  // Equal angles give 0, which becomes a full turn, so an arc whose two radials coincide is the
  // whole ellipse. From 3 to -3 the difference is -6, and one turn added gives about 0.28.
  double d = to - from;
  while (d <= 0) d += 2 * std::numbers::pi;
  while (d > 2 * std::numbers::pi) d -= 2 * std::numbers::pi;
  return d;
}

// Shared by LineTo, Polyline and PolylineTo. With from_current the line starts at the DC's current
// position; with move_current the position ends at the last point given.
bool lines(HDC hdc, std::span<const POINT> pts, bool from_current, bool move_current) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc) return false;
  DcState& s = dc->state();
  std::vector<POINT> all;
  if (from_current) all.push_back(s.current);
  all.insert(all.end(), pts.begin(), pts.end());
  if (s.path_state == PathState::Open) {
    // A run that does not start at the current position becomes an open figure of its own;
    // otherwise its points extend the path. That is why the other branch passes pts, without the
    // current position that all begins with.
    if (!from_current) {
      std::vector<FixedPoint> f;
      for (POINT p : all) f.push_back(to_fixed(p));
      path_open_figure(s, f);
    } else {
      for (POINT p : pts) path_line_to(s, to_fixed(p));
    }
    if (move_current && !pts.empty()) s.current = pts.back();
    return true;
  }
  // The old position is already copied into all, so it can move now. It moves even when nothing
  // gets drawn, for instance when the line lies outside the visible area.
  if (move_current && !pts.empty()) s.current = pts.back();
  if (all.size() < 2) return true;
  if (dc->recorder()) {
    record(*dc, gdi::FigureRecord::Shape::Polyline, all, true, false);
    return true;
  }
  const RECT limit = draw_limit(*dc);
  // No test of the limit is needed here: stroke returns empty sets for an empty limit, and
  // paint_figure skips those.
  paint_figure(*dc, {}, stroke(*dc, all, false, limit));
  return true;
}

// The width of a PS_INSIDEFRAME pen, 0 for any other.
int inside_frame_width(const Dc& dc) {
  const LOGPEN pen = effective_pen(dc);
  return (pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME ? pen.lopnWidth.x : 0;
}

// The box a figure's pen frames: PS_INSIDEFRAME keeps a wide pen inside the box.
RECT pen_box(const Dc& dc, RECT box) {
  if (inside_frame_width(dc) > 1) {
    // A box from 0 to 20 with a pen of width 5 moves in by 2, so the line runs from 2 to 17 and
    // the pen's reach of 2 on either side covers 0 to 19, the whole box and no more.
    const int inset = inside_frame_width(dc) / 2;
    box.left += inset;
    box.top += inset;
    box.right -= inset;
    box.bottom -= inset;
    // A pen wider than the box would turn the box inside out. One pixel is kept so there is still
    // a line to stroke, though it may lie outside the original box, which is why callers cut the
    // stroke back afterwards.
    if (box.right <= box.left) box.right = box.left + 1;
    if (box.bottom <= box.top) box.bottom = box.top + 1;
  }
  return box;
}

// The squares at a box's corners that an inside-frame pen's bands along two sides span: the
// pen's round joins leave their outer pixels out, and an inside frame fills them. A wide pen
// along a side covers the centres within width/2 of its line, width/2 in from the side.
PixelSet frame_corners(RECT box, int width) {
  // The line's own pixel plus width/2 on both sides: widths 4 and 5 both give a band of 5.
  const std::int64_t band = 2 * std::int64_t(width / 2) + 1;
  const PixelSet inside = PixelSet::rect(box.left, box.top, box.right, box.bottom);
  SpanBuilder squares;
  for (std::int64_t y : {std::int64_t(box.top), std::int64_t(box.bottom) - band})
    for (std::int64_t x : {std::int64_t(box.left), std::int64_t(box.right) - band}) {
      // In a box narrower than the band the squares would stick out. With a box from 0 to 3 and a
      // band of 5, the second square starts at -2 and is cut to 0 to 3.
      const std::int64_t y0 = std::max<std::int64_t>(y, box.top);
      const std::int64_t y1 = std::min<std::int64_t>(y + band, box.bottom);
      const std::int64_t x0 = std::max<std::int64_t>(x, box.left);
      const std::int64_t x1 = std::min<std::int64_t>(x + band, box.right);
      for (std::int64_t row = y0; row < y1; ++row)
        squares.add(static_cast<std::int32_t>(row), static_cast<std::int32_t>(x0),
                    static_cast<std::int32_t>(x1));
    }
  return PixelSet::combine(squares.build(), inside, RGN_AND);
}

}  // namespace
}  // namespace gdi

using gdi::Dc;
using gdi::DcState;
using gdi::FixedPoint;
using gdi::PixelSet;

bool LineTo(HDC hdc, int x, int y) {
  const POINT p{x, y};
  return gdi::lines(hdc, std::span<const POINT>(&p, 1), true, true);
}

bool Polyline(HDC hdc, std::span<const POINT> apt) {
  // Too few points to make a line still counts as success when the DC exists, and an open path
  // gets no figure from it.
  if (apt.size() < 2) return gdi::find_dc(hdc) != nullptr;
  return gdi::lines(hdc, apt, false, false);
}

bool PolylineTo(HDC hdc, std::span<const POINT> apt) { return gdi::lines(hdc, apt, true, true); }

// Keeps each ring twice: as pixels for the pen and the recorder, and in fixed point for the fill
// and the path.
bool PolyPolygon(HDC hdc, std::span<const POINT> apt, std::span<const int> asz) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  std::vector<std::vector<FixedPoint>> polys;
  std::vector<std::vector<POINT>> rings;
  std::size_t at = 0;
  for (int count : asz) {
    // All counts are checked before anything is drawn or added to a path, so a bad one leaves the
    // DC unchanged. With 7 points, counts {3, 4} pass, while {3, 5} fail because only 4 points
    // remain. The subtraction cannot wrap, since at never passes apt.size(). Requiring two points
    // also means that a one-pixel pen yields segments for every ring.
    if (count < 2 || std::size_t(count) > apt.size() - at) return false;
    auto ring = apt.subspan(at, std::size_t(count));
    rings.emplace_back(ring.begin(), ring.end());
    std::vector<FixedPoint>& f = polys.emplace_back();
    for (POINT p : ring) f.push_back(gdi::to_fixed(p));
    at += std::size_t(count);
  }
  DcState& s = dc->state();
  if (s.path_state == gdi::PathState::Open) {
    for (const auto& f : polys) gdi::path_closed_figure(s, f);
    return true;
  }
  if (dc->recorder()) {
    // The recorder gets one Polygon record per ring rather than one for the whole call.
    for (auto& ring : rings)
      gdi::record(*dc, gdi::FigureRecord::Shape::Polygon, ring, true, gdi::has_brush(*dc));
    return true;
  }
  const RECT limit = gdi::draw_limit(*dc);
  if (limit.right <= limit.left) return true;
  PixelSet brush;
  // All rings are filled in one go, so the fill mode decides what happens where they overlap or
  // nest. Filling them one at a time would lose the holes.
  if (gdi::has_brush(*dc)) brush = gdi::fill_polygons(polys, s.poly_fill_mode, &limit);
  gdi::PenSets pen;
  for (const auto& ring : rings) {
    gdi::PenSets one = gdi::stroke(*dc, ring, true, limit);
    pen.on = PixelSet::combine(pen.on, one.on, RGN_OR);
    pen.off = PixelSet::combine(pen.off, one.off, RGN_OR);
    // The segments of all rings are kept, because paint_figure ignores the on set once there are
    // segments.
    pen.segments.insert(pen.segments.end(), one.segments.begin(), one.segments.end());
  }
  // A gap of one ring may lie on a dash of another, which stroke could not see while handling a
  // single ring.
  pen.off = PixelSet::combine(pen.off, pen.on, RGN_DIFF);
  gdi::paint_figure(*dc, brush, pen);
  return true;
}

bool Polygon(HDC hdc, std::span<const POINT> apt) {
  // The upper bound makes the conversion of the point count to int exact.
  if (apt.size() < 2 || apt.size() > std::size_t(std::numeric_limits<int>::max())) return false;
  const int count = static_cast<int>(apt.size());
  return PolyPolygon(hdc, apt, std::span<const int>(&count, 1));
}

bool Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const RECT box = gdi::normalized_box(left, top, right, bottom);
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return true;
  DcState& s = dc->state();
  // The corners are pixels, so right and bottom step back by one: box (0, 0)-(10, 6) gives (0, 0),
  // (9, 0), (9, 5), (0, 5). The record further down keeps the exclusive edges instead.
  const std::array<POINT, 4> corners{POINT{box.left, box.top}, POINT{box.right - 1, box.top},
                                     POINT{box.right - 1, box.bottom - 1},
                                     POINT{box.left, box.bottom - 1}};
  if (s.path_state == gdi::PathState::Open) {
    std::vector<FixedPoint> f;
    for (POINT p : corners) f.push_back(gdi::to_fixed(p));
    gdi::path_closed_figure(s, f);
    return true;
  }
  if (dc->recorder()) {
    gdi::record(*dc, gdi::FigureRecord::Shape::Rectangle,
                {POINT{box.left, box.top}, POINT{box.right, box.bottom}}, true,
                gdi::has_brush(*dc));
    return true;
  }
  const RECT limit = gdi::draw_limit(*dc);
  if (limit.right <= limit.left) return true;
  PixelSet brush;
  // The fill stops short of the right column and bottom row, where the outline runs. With a null
  // pen those pixels stay untouched: box (0, 0)-(10, 6) fills 9 by 5 pixels.
  if (gdi::has_brush(*dc))
    brush = PixelSet::rect(box.left, box.top, box.right - 1, box.bottom - 1);
  // Only the pen's line moves inward for PS_INSIDEFRAME. The brush and the path work from the full
  // box.
  const RECT frame = gdi::pen_box(*dc, box);
  const std::array<POINT, 4> path{POINT{frame.left, frame.top}, POINT{frame.right - 1, frame.top},
                                  POINT{frame.right - 1, frame.bottom - 1},
                                  POINT{frame.left, frame.bottom - 1}};
  gdi::PenSets pen = gdi::stroke(*dc, path, true, limit);
  if (gdi::inside_frame_width(*dc) > 1 && !pen.on.empty()) {
    // Boxes narrower than the pen leave the frame's line less than width/2 from a side.
    pen.on = PixelSet::combine(pen.on, gdi::frame_corners(box, gdi::inside_frame_width(*dc)),
                               RGN_OR);
    // Cuts off what reaches past the box, which happens when the box is narrower than the pen and
    // pen_box falls back to a one-pixel frame.
    pen.on = PixelSet::combine(
        pen.on, PixelSet::rect(box.left, box.top, box.right, box.bottom), RGN_AND);
    // paint_figure would prefer segments to the on set that was just put together.
    pen.segments.clear();
  }
  // A rectangle's brush fills only what its frame leaves inside.
  gdi::paint_figure(*dc, gdi::brush_clear_of_pen(brush, pen), pen);
  return true;
}

// Takes its thin outline and its fill from ellipse_sets. The pen then has three forms: a wide
// stroke along the curve, a dashed outline that needs its pixels in order, or the plain outline
// set.
bool Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const RECT box = gdi::normalized_box(left, top, right, bottom);
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return true;
  DcState& s = dc->state();
  if (s.path_state == gdi::PathState::Open) {
    std::vector<FixedPoint> f = gdi::ellipse_points(box, 0, 2 * std::numbers::pi);
    f.pop_back();  // the loop closes by itself
    gdi::path_closed_figure(s, f);
    return true;
  }
  if (dc->recorder()) {
    gdi::record(*dc, gdi::FigureRecord::Shape::Ellipse,
                {POINT{box.left, box.top}, POINT{box.right, box.bottom}}, true,
                gdi::has_brush(*dc));
    return true;
  }
  const RECT limit = gdi::draw_limit(*dc);
  if (limit.right <= limit.left) return true;
  const gdi::EllipseSets sets = gdi::ellipse_sets(box, limit);
  const LOGPEN pen = gdi::effective_pen(*dc);
  gdi::PenSets pen_sets;
  if ((pen.lopnStyle & PS_STYLE_MASK) != PS_NULL) {
    if (pen.lopnWidth.x > 1) {
      // The curve is traced through pen_box, so an inside-frame pen is stroked along a smaller
      // ellipse; for other pens the box is unchanged.
      std::vector<std::vector<FixedPoint>> loop{
          gdi::ellipse_points(gdi::pen_box(*dc, box), 0, 2 * std::numbers::pi)};
      pen_sets.on = gdi::wide_stroke(loop, pen.lopnWidth.x, limit);
      // An inside frame keeps within the ellipse a one-pixel pen draws, out to its outline.
      if (gdi::inside_frame_width(*dc) > 1)
        pen_sets.on = PixelSet::combine(PixelSet::combine(pen_sets.on, sets.fill, RGN_AND),
                                        sets.outline, RGN_OR);
    } else if (!gdi::dashes(pen.lopnStyle & PS_STYLE_MASK).empty()) {
      // Styled outlines step counter-clockwise from the rightmost point.
      std::vector<POINT> ordered;
      // The outline set is stored as rectangles, which say nothing about the order around the
      // curve. The pixels are listed singly here so they can be sorted before dashes are counted
      // along them.
      for (const RECT& r : sets.outline.rects())
        for (LONG y = r.top; y < r.bottom; ++y)
          for (LONG x = r.left; x < r.right; ++x) ordered.push_back(POINT{x, y});
      gdi::sort_along_arc(box, POINT{box.right, (box.top + box.bottom - 1) / 2}, ordered);
      pen_sets = gdi::style_ordered(*dc, ordered);
    } else {
      pen_sets.on = sets.outline;
    }
  }
  PixelSet brush;
  // A box of one pixel is a figure of no length: Ellipse draws nothing there.
  if (gdi::has_brush(*dc) && (box.right - box.left > 1 || box.bottom - box.top > 1)) {
    brush = sets.fill;
    // Without a pen, a box two pixels or less across fills as the box one pixel narrower and
    // lower does (so a box one pixel across fills nothing), as Windows-compatible drawing does.
    if ((pen.lopnStyle & PS_STYLE_MASK) == PS_NULL &&
        (box.right - box.left <= 2 || box.bottom - box.top <= 2)) {
      // A 2 by 2 box becomes 1 by 1, while a box 1 wide and 5 high becomes 0 wide and leaves the
      // brush empty.
      const RECT inner{box.left, box.top, box.right - 1, box.bottom - 1};
      brush = inner.right > inner.left && inner.bottom > inner.top
                  ? gdi::ellipse_sets(inner, limit).fill
                  : PixelSet{};
    }
  }
  gdi::paint_figure(*dc, brush, pen_sets);
  return true;
}

// The first two points give the box; the third and fourth only give directions from its centre, so
// they need not lie on the ellipse.
bool Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const RECT box = gdi::normalized_box(x1, y1, x2, y2);
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return true;
  DcState& s = dc->state();
  POINT start{x3, y3}, end{x4, y4};
  // A clockwise arc from A to B covers the same stretch as a counter-clockwise one from B to A.
  // After the swap the angle code handles a single direction, and x3 to y4 still hold the call's
  // own order where that matters.
  if (s.arc_direction == AD_CLOCKWISE) std::swap(start, end);
  const double from = gdi::arc_parameter(box, start);
  const double sweep = gdi::ccw_sweep(from, gdi::arc_parameter(box, end));
  if (s.path_state == gdi::PathState::Open) {
    std::vector<FixedPoint> f = gdi::ellipse_points(box, from, sweep);
    // The points were made counter-clockwise from the swapped start. Reversing them lets the path
    // run the way the call asked.
    if (s.arc_direction == AD_CLOCKWISE) std::reverse(f.begin(), f.end());
    gdi::path_open_figure(s, f);
    return true;
  }
  if (dc->recorder()) {
    gdi::record(*dc, gdi::FigureRecord::Shape::Arc,
                {POINT{box.left, box.top}, POINT{box.right, box.bottom}, POINT{x3, y3},
                 POINT{x4, y4}},
                true, false);
    return true;
  }
  const RECT limit = gdi::draw_limit(*dc);
  if (limit.right <= limit.left) return true;
  const LOGPEN pen = gdi::effective_pen(*dc);
  // An arc has no inside to fill, so without a pen there is nothing left to do.
  if ((pen.lopnStyle & PS_STYLE_MASK) == PS_NULL) return true;
  gdi::PenSets pen_sets;
  if (pen.lopnWidth.x > 1) {
    std::vector<std::vector<FixedPoint>> line{gdi::ellipse_points(box, from, sweep)};
    pen_sets.on = gdi::wide_stroke(line, pen.lopnWidth.x, limit);
  } else if (std::optional<std::vector<POINT>> walked =
                 gdi::arc_pixels(box, POINT{x3, y3}, POINT{x4, y4},
                                 s.arc_direction == AD_CLOCKWISE)) {
    // Styled pens step from the call's start radial in its direction.
    pen_sets = gdi::style_ordered(*dc, *walked);
  } else {
    // Reached when arc_pixels gives no walk: the arc is then picked out of the full ellipse
    // outline by testing its pixels against the two radials.
    const gdi::EllipseSets sets = gdi::ellipse_sets(box, limit);
    std::vector<POINT> ordered;
    for (const PixelSet::Band& band : sets.outline.bands())
      for (std::int32_t y = band.top; y < band.bottom; ++y)
        for (std::size_t i = 0; i < band.xs.size(); i += 2)
          for (std::int32_t x = band.xs[i]; x < band.xs[i + 1]; ++x)
            if (gdi::on_arc(box, start, end, x, y)) ordered.push_back(POINT{x, y});
    // Styled pens step from the call's start radial in its direction.
    gdi::sort_along_arc(box, start, ordered);
    // For a clockwise arc, start is the call's end point after the swap, so the sorted list runs
    // backwards until it is turned round.
    if (s.arc_direction == AD_CLOCKWISE) std::reverse(ordered.begin(), ordered.end());
    pen_sets = gdi::style_ordered(*dc, ordered);
  }
  gdi::paint_figure(*dc, {}, pen_sets);
  return true;
}

namespace {
// Serves PolyBezier and PolyBezierTo, which differ in whether the curves start at the current
// position and move it.
bool beziers(HDC hdc, std::span<const POINT> apt, bool from_current) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  DcState& s = dc->state();
  std::vector<POINT> all;
  if (from_current) all.push_back(s.current);
  all.insert(all.end(), apt.begin(), apt.end());
  // One start point plus three per curve: 4 points make one curve, 7 make two. PolyBezierTo counts
  // the current position as the start, so 3 points given are enough. A lone start point passes
  // too, and draws nothing.
  if (all.empty() || (all.size() - 1) % 3 != 0) return false;
  if (s.path_state == gdi::PathState::Open) {
    // The current position is borrowed below as the starting point of a separate figure and must
    // be put back for PolyBezier.
    const POINT before = s.current;
    if (!from_current) {
      // A figure of its own from the first point; PolyBezier leaves the position alone.
      s.path.figure_start = -1;
      s.current = all.front();
    }
    for (std::size_t i = 1; i + 2 < all.size(); i += 3)
      gdi::path_bezier_to(s, gdi::to_fixed(all[i]), gdi::to_fixed(all[i + 1]),
                          gdi::to_fixed(all[i + 2]));
    // PolyBezierTo leaves the position at the end of the last curve; PolyBezier restores the saved
    // one.
    s.current = from_current ? all.back() : before;
    return true;
  }
  if (from_current) s.current = all.back();
  if (all.size() < 4) return true;
  if (dc->recorder()) {
    gdi::record(*dc, gdi::FigureRecord::Shape::Bezier, all, true, false);
    return true;
  }
  gdi::Figures figures;
  std::vector<FixedPoint>& line = figures.points.emplace_back();
  figures.closed.push_back(false);
  // The start point has to be in the line first, because each curve begins at line.back(), the end
  // of the one before it.
  line.push_back(gdi::to_fixed(all[0]));
  for (std::size_t i = 1; i + 2 < all.size(); i += 3)
    gdi::flatten_bezier(line.back(), gdi::to_fixed(all[i]), gdi::to_fixed(all[i + 1]),
                        gdi::to_fixed(all[i + 2]), line);
  const RECT limit = gdi::draw_limit(*dc);
  if (limit.right <= limit.left) return true;
  // Going through stroke_fixed rather than stroke merges the short pieces of the flattened curve,
  // so a pixel shared by neighbouring pieces is written once.
  gdi::paint_figure(*dc, {}, gdi::stroke_fixed(*dc, figures, limit));
  return true;
}
}  // namespace

bool PolyBezier(HDC hdc, std::span<const POINT> apt) { return beziers(hdc, apt, false); }
bool PolyBezierTo(HDC hdc, std::span<const POINT> apt) { return beziers(hdc, apt, true); }

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->recorder()) {
    gdi::FigureRecord r{gdi::FigureRecord::Shape::Pixel, {POINT{x, y}},
                        LOGPEN{PS_SOLID, {1, 0}, color}, LOGBRUSH{BS_NULL, 0, 0}, R2_COPYPEN};
    dc->recorder()->figure(r);
    // Recording does no visibility test and reports the colour exactly as passed.
    return color;
  }
  // A pixel outside the visible area is not written, and the caller sees this as CLR_INVALID.
  if (!dc->visible_contains(x, y)) return CLR_INVALID;
  gdi::paint_pixels(*dc, PixelSet::rect(x, y, x + 1, y + 1), gdi::solid_paint(*dc, color),
                    R2_COPYPEN);
  // Reads the pixel back, so the result is what the target holds rather than the colour asked for.
  return gdi::target_pixel(hdc, x, y);
}

// Returns false both for an unknown DC and for a pixel that is not visible.
bool SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || !dc->visible_contains(x, y)) return CLR_INVALID;
  return gdi::target_pixel(hdc, x, y);
}

namespace {

// FillRect and FillRgn also take a system colour index + 1 in place of a brush.
std::shared_ptr<Object> brush_object(HBRUSH hbr) {
  const std::uintptr_t v = handle_value(hbr);
  // Value 6 selects colour index 5, for example. Zero is left out, so a null handle goes to the
  // object lookup and is not taken for a colour. The object found may be of another kind, which is
  // why callers check for ObjectKind::Brush.
  if (v >= 1 && v <= 31) hbr = GetSysColorBrush(static_cast<int>(v - 1));
  return find_object<Object>(hbr);
}

// The common end of the rectangle and region fills. With use_brush false the brush is not looked
// at and may be null; the invert calls use this with R2_NOT, where the black paint has no effect
// on the result.
bool fill_set(HDC hdc, const PixelSet& set, const Object* brush, bool use_brush, int rop2) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  if (dc->recorder()) {
    std::vector<POINT> pts;
    // Each rectangle of the set becomes two points in the record, its top left and its exclusive
    // bottom right, so the points have to be read in pairs.
    for (const RECT& r : set.rects()) {
      pts.push_back(POINT{r.left, r.top});
      pts.push_back(POINT{r.right, r.bottom});
    }
    gdi::FigureRecord rec{gdi::FigureRecord::Shape::Rects, std::move(pts), LOGPEN{PS_NULL, {0, 0}, 0},
                     use_brush ? gdi::effective_brush(*dc, brush) : LOGBRUSH{BS_SOLID, 0, 0},
                     rop2};
    dc->recorder()->figure(rec);
    return true;
  }
  const gdi::Paint paint =
      use_brush ? gdi::brush_paint(*dc, brush) : gdi::solid_paint(*dc, RGB(0, 0, 0));
  gdi::paint_pixels(*dc, set, paint, rop2);
  return true;
}

}  // namespace

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  const std::shared_ptr<Object> brush = brush_object(hbr);
  if (!lprc || !brush || brush->kind() != ObjectKind::Brush) return 0;
  return fill_set(hdc, PixelSet::rect(lprc->left, lprc->top, lprc->right, lprc->bottom),
                  brush.get(), true, R2_COPYPEN);
}

// Paints a border one pixel thick by taking the box shrunk by one on each side out of the full
// box: 10 by 10 leaves 100 - 64 = 36 pixels. At two pixels wide the inner box has no columns, so
// the whole rectangle is painted.
int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
  const std::shared_ptr<Object> brush = brush_object(hbr);
  if (!lprc || !brush || brush->kind() != ObjectKind::Brush) return 0;
  const PixelSet outer = PixelSet::rect(lprc->left, lprc->top, lprc->right, lprc->bottom);
  const PixelSet inner =
      PixelSet::rect(lprc->left + 1, lprc->top + 1, lprc->right - 1, lprc->bottom - 1);
  return fill_set(hdc, PixelSet::combine(outer, inner, RGN_DIFF), brush.get(), true, R2_COPYPEN);
}

// R2_NOT flips the target's own bits, so a second call with the same rectangle restores it.
bool InvertRect(HDC hdc, const RECT* lprc) {
  if (!lprc) return false;
  return fill_set(hdc, PixelSet::rect(lprc->left, lprc->top, lprc->right, lprc->bottom), nullptr,
                  false, R2_NOT);
}

bool FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  const std::shared_ptr<Object> brush = brush_object(hbr);
  const PixelSet* set = gdi::region_set(hrgn);
  if (!set || !brush || brush->kind() != ObjectKind::Brush) return false;
  return fill_set(hdc, *set, brush.get(), true, R2_COPYPEN);
}

bool PaintRgn(HDC hdc, HRGN hrgn) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  const PixelSet* set = gdi::region_set(hrgn);
  // The DC is needed here for its brush and ROP2, before fill_set looks it up again.
  if (!dc || !set) return false;
  return fill_set(hdc, *set, dc->state().brush.get(), true, dc->state().rop2);
}

bool InvertRgn(HDC hdc, HRGN hrgn) {
  const PixelSet* set = gdi::region_set(hrgn);
  if (!set) return false;
  return fill_set(hdc, *set, nullptr, false, R2_NOT);
}

bool FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  const std::shared_ptr<Object> brush = brush_object(hbr);
  const PixelSet* set = gdi::region_set(hrgn);
  if (!set || !brush || brush->kind() != ObjectKind::Brush || w < 1 || h < 1) return false;
  // A pixel is framed when the pixel w to its left or right, or h above or below it, lies
  // outside the region; a brush wider than the region frames all of it.
  const RECT bounds = set->bounds();
  PixelSet inner;
  // The difference is taken in 64 bits to avoid overflow. If either w or h reaches the region's
  // extent, inner stays empty and the frame is the whole region.
  if (std::int64_t(w) < std::int64_t(bounds.right) - bounds.left &&
      std::int64_t(h) < std::int64_t(bounds.bottom) - bounds.top) {
    inner = *set;
    for (const auto& [dx, dy] : {std::pair{w, 0}, std::pair{-w, 0}, std::pair{0, h},
                                 std::pair{0, -h}}) {
      // Every shift starts from a fresh copy, since offset changes the set in place and *set is
      // the region's own data.
      PixelSet moved = *set;
      moved.offset(dx, dy);
      // A pixel stays in inner only while all four shifted copies cover it. For a 10 by 10 region
      // with w = 2 and h = 1, inner is 6 by 8, so the frame has 100 - 48 = 52 pixels.
      inner = PixelSet::combine(inner, moved, RGN_AND);
    }
  }
  return fill_set(hdc, PixelSet::combine(*set, inner, RGN_DIFF), brush.get(), true, R2_COPYPEN);
}

// Like every region made from a box, an elliptic region leaves out the box's right column and
// bottom row: it is the inside of the ellipse of the box one pixel smaller.
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  RECT box = gdi::normalized_box(x1, y1, x2, y2);
  // The box from 0 to 10 becomes 0 to 9. The max keeps an empty box empty instead of letting its
  // right edge pass to the left of its left edge.
  box.right = std::max(box.left, box.right - 1);
  box.bottom = std::max(box.top, box.bottom - 1);
  // Rows beyond 2^18 pixels from the origin are left out, as for polygon regions.
  constexpr LONG kReach = 1 << 18;
  const RECT limit{-kReach, -kReach, kReach, kReach};
  return gdi::make_region(gdi::ellipse_sets(box, limit).fill);
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  // No rectangle gives a null region handle.
  if (!lprect) return nullptr;
  return CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

}  // namespace platform
