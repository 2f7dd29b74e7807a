/*
 * Carries a DC's path through its states: BeginPath opens it, EndPath closes it, and the calls
 * that read it work only on a closed one. Those that need polygons go through closed_figures,
 * which flattens curves into a copy, so the stored path can then be dropped or replaced. Filling,
 * stroking and PathToRegion use the path up, while WidenPath and GetPath leave a closed path
 * behind. A handle with no DC makes each call fail.
 */
#include "platform/gdi/path.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/raster.h"

namespace platform {
namespace gdi {
namespace {

// Widened paths are worked out within 2^18 pixels of the origin, as regions are.
constexpr RECT kWideLimit{-(1 << 18), -(1 << 18), 1 << 18, 1 << 18};

void discard(DcState& s) {
  s.path = Path{};
  s.path_state = PathState::None;
}

// The closed path's figures, or nothing when the DC has no closed path.
std::optional<Figures> closed_figures(Dc& dc) {
  // A closed path without points still gives a value, an empty Figures, so callers succeed and
  // simply have nothing to paint.
  if (dc.state().path_state != PathState::Closed) return std::nullopt;
  return flatten_path(dc.state().path);
}

// Only the points are passed on, not the closed flags, so an open figure is filled like a closed
// one. PathToRegion passes a null limit, FillPath the DC's draw limit.
PixelSet path_fill_set(const Figures& figures, int mode, const RECT* limit) {
  return fill_polygons(figures.points, mode, limit);
}

}  // namespace
}  // namespace gdi

using gdi::Dc;
using gdi::PathState;
using gdi::PixelSet;

// Works from any state: an open or closed path already there is dropped.
bool BeginPath(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  dc->state().path = gdi::Path{};
  dc->state().path_state = PathState::Open;
  return true;
}

bool EndPath(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Open) return false;
  dc->state().path_state = PathState::Closed;
  return true;
}

bool AbortPath(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  gdi::discard(dc->state());
  return true;
}

// Needs a figure still being built, so it fails right after a polygon or a second CloseFigure. The
// current position is not moved here; the next line starts a new figure from it.
bool CloseFigure(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Open) return false;
  gdi::Path& path = dc->state().path;
  if (path.figure_start < 0 || path.points.empty()) return false;
  path.types.back() |= PT_CLOSEFIGURE;
  path.figure_start = -1;
  return true;
}

bool WidenPath(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const std::optional<gdi::Figures> figures = gdi::closed_figures(*dc);
  if (!figures) return false;
  const PixelSet pixels = gdi::stroke_fixed(*dc, *figures, gdi::kWideLimit).on;
  // Each pixel run becomes a rectangle whose edges lie half a pixel outside its centres, so
  // the centre rule fills exactly those pixels again.
  gdi::Path wide;
  for (const RECT& r : pixels.rects()) {
    // Pixels far from the origin (a text object's box at an extreme place) saturate.
    const auto edge = [](std::int32_t pixel) {
      // The product is taken in 64 bits because 16 times a large pixel leaves 32 bits. A run with
      // left 3 and right 5 gets edges 40 and 72, which enclose the centres 48 and 64 of pixels 3
      // and 4 but not 80, the centre of pixel 5.
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(
          16 * std::int64_t{pixel} - 8, std::numeric_limits<std::int32_t>::min(),
          std::numeric_limits<std::int32_t>::max()));
    };
    const std::int32_t l = edge(r.left), t = edge(r.top);
    const std::int32_t rr = edge(r.right), b = edge(r.bottom);
    const std::array<gdi::FixedPoint, 4> corners{gdi::FixedPoint{l, t}, gdi::FixedPoint{rr, t},
                                                 gdi::FixedPoint{rr, b}, gdi::FixedPoint{l, b}};
    for (std::size_t i = 0; i < 4; ++i) {
      wide.points.push_back(corners[i]);
      wide.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
    }
    wide.types.back() |= PT_CLOSEFIGURE;
  }
  // The state stays Closed, so the widened path can be filled, read or widened again.
  dc->state().path = std::move(wide);
  return true;
}

namespace {
// The failing returns come before anything is touched, so a path that is still open survives a
// failed call.
bool fill_and_stroke(HDC hdc, bool fill, bool stroke) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const std::optional<gdi::Figures> figures = gdi::closed_figures(*dc);
  if (!figures) return false;
  // A recording DC gets each figure in whole pixels instead of painted pixels. Filling makes even
  // an open figure a Polygon; a figure that is only stroked stays a Polyline unless it was closed.
  if (dc->recorder()) {
    for (std::size_t f = 0; f < figures->points.size(); ++f) {
      std::vector<POINT> pts;
      for (gdi::FixedPoint p : figures->points[f]) pts.push_back(gdi::to_pixel(p));
      gdi::record(*dc,
                  fill || figures->closed[f] ? gdi::FigureRecord::Shape::Polygon
                                             : gdi::FigureRecord::Shape::Polyline,
                  std::move(pts), stroke, fill);
    }
  } else {
    const RECT limit = gdi::draw_limit(*dc);
    if (limit.right > limit.left) {
      PixelSet brush;
      if (fill && gdi::has_brush(*dc))
        brush = gdi::path_fill_set(*figures, dc->state().poly_fill_mode, &limit);
      gdi::PenSets pen;
      if (stroke) pen = gdi::stroke_fixed(*dc, *figures, limit);
      // The brush's pixels are cleared of the pen's before both are painted together. A set that
      // was not asked for stays empty.
      gdi::paint_figure(*dc, gdi::brush_clear_of_pen(brush, pen), pen);
    }
  }
  // Reached also when the limit was empty and nothing was painted: the path is used up all the
  // same.
  gdi::discard(dc->state());
  return true;
}
}  // namespace

bool FillPath(HDC hdc) { return fill_and_stroke(hdc, true, false); }
bool StrokePath(HDC hdc) { return fill_and_stroke(hdc, false, true); }
bool StrokeAndFillPath(HDC hdc) { return fill_and_stroke(hdc, true, true); }

HRGN PathToRegion(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return nullptr;
  const std::optional<gdi::Figures> figures = gdi::closed_figures(*dc);
  if (!figures) return nullptr;
  const int mode = dc->state().poly_fill_mode;
  // The figures are a copy, so the path can go before the region is made.
  gdi::discard(dc->state());
  return gdi::make_region(gdi::path_fill_set(*figures, mode, nullptr));
}

int GetPath(HDC hdc, POINT* apt, BYTE* aj, int cpt) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Closed) return -1;
  const gdi::Path& path = dc->state().path;
  const std::size_t n = path.points.size();
  if (n > std::size_t(std::numeric_limits<int>::max())) return -1;
  // Asking for the count comes before the size check, so null arrays get the count whatever cpt
  // is. With 4 points and cpt 3 the next line returns -1 and writes nothing.
  if (cpt == 0 || apt == nullptr || aj == nullptr) return static_cast<int>(n);
  if (cpt < 0 || std::size_t(cpt) < n) return -1;
  for (std::size_t i = 0; i < n; ++i) {
    apt[i] = gdi::to_pixel(path.points[i]);
    aj[i] = path.types[i];
  }
  return static_cast<int>(n);
}

}  // namespace platform
