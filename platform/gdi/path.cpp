#include "platform/gdi/path.h"

#include <array>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/raster.h"

namespace platform {
namespace gdi {
namespace {

// Chords within a quarter pixel: 4 units of 28.4.
constexpr std::int64_t kFlatness = 4;
constexpr int kMaxDepth = 16;
// Widened paths are worked out within 2^18 pixels of the origin, as regions are.
constexpr RECT kWideLimit{-(1 << 18), -(1 << 18), 1 << 18, 1 << 18};

// Curves are split with 8 more bits than 28.4 so rounding does not pile up over the levels.
constexpr int kExtraBits = 8;
struct Fine {
  std::int64_t x, y;
};

bool flat_enough(Fine p0, Fine p1, Fine p2, Fine p3) {
  const __int128 dx = p3.x - p0.x, dy = p3.y - p0.y;
  const __int128 len2 = dx * dx + dy * dy;
  const __int128 tol = __int128(kFlatness) << kExtraBits;
  auto near = [&](Fine p) {
    const __int128 wx = p.x - p0.x, wy = p.y - p0.y;
    if (len2 == 0) return wx * wx + wy * wy <= tol * tol;
    const __int128 cross = wx * dy - wy * dx;
    return cross * cross <= tol * tol * len2;
  };
  return near(p1) && near(p2);
}

Fine mid(Fine a, Fine b) { return Fine{(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

Fine fine(FixedPoint p) {
  return Fine{std::int64_t(p.x) * (1 << kExtraBits), std::int64_t(p.y) * (1 << kExtraBits)};
}

FixedPoint coarse(Fine p) {
  constexpr std::int64_t half = std::int64_t(1) << (kExtraBits - 1);
  return FixedPoint{static_cast<std::int32_t>((p.x + half) >> kExtraBits),
                    static_cast<std::int32_t>((p.y + half) >> kExtraBits)};
}

void begin_figure_if_needed(DcState& s) {
  if (s.path.figure_start >= 0) return;
  s.path.figure_start = static_cast<std::ptrdiff_t>(s.path.points.size());
  s.path.points.push_back(to_fixed(s.current));
  s.path.types.push_back(PT_MOVETO);
}

void discard(DcState& s) {
  s.path = Path{};
  s.path_state = PathState::None;
}

// The closed path's figures, or nothing when the DC has no closed path.
std::optional<Figures> closed_figures(Dc& dc) {
  if (dc.state().path_state != PathState::Closed) return std::nullopt;
  return flatten_path(dc.state().path);
}

PixelSet path_fill_set(const Figures& figures, int mode, const RECT* limit) {
  return fill_polygons(figures.points, mode, limit);
}

}  // namespace

void flatten_bezier(FixedPoint p0, FixedPoint p1, FixedPoint p2, FixedPoint p3,
                    std::vector<FixedPoint>& out) {
  struct Piece {
    std::array<Fine, 4> p;
    int depth;
  };
  std::vector<Piece> stack{Piece{{fine(p0), fine(p1), fine(p2), fine(p3)}, 0}};
  while (!stack.empty()) {
    const Piece piece = stack.back();
    stack.pop_back();
    const auto& q = piece.p;
    if (piece.depth >= kMaxDepth || flat_enough(q[0], q[1], q[2], q[3])) {
      out.push_back(stack.empty() ? p3 : coarse(q[3]));
      continue;
    }
    const Fine a = mid(q[0], q[1]), b = mid(q[1], q[2]), c = mid(q[2], q[3]);
    const Fine ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    // The second half goes on the stack first so the first half comes out first.
    stack.push_back(Piece{{m, bc, c, q[3]}, piece.depth + 1});
    stack.push_back(Piece{{q[0], a, ab, m}, piece.depth + 1});
  }
}

void path_line_to(DcState& state, FixedPoint p) {
  begin_figure_if_needed(state);
  state.path.points.push_back(p);
  state.path.types.push_back(PT_LINETO);
}

void path_bezier_to(DcState& state, FixedPoint c1, FixedPoint c2, FixedPoint p) {
  begin_figure_if_needed(state);
  for (FixedPoint q : {c1, c2, p}) {
    state.path.points.push_back(q);
    state.path.types.push_back(PT_BEZIERTO);
  }
}

void path_closed_figure(DcState& state, std::span<const FixedPoint> points) {
  if (points.empty()) return;
  path_open_figure(state, points);
  state.path.types.back() |= PT_CLOSEFIGURE;
}

void path_open_figure(DcState& state, std::span<const FixedPoint> points) {
  if (points.empty()) return;
  for (std::size_t i = 0; i < points.size(); ++i) {
    state.path.points.push_back(points[i]);
    state.path.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
  }
  state.path.figure_start = -1;  // the next line starts a figure of its own
}

Figures flatten_path(const Path& path) {
  Figures figures;
  const std::size_t n = std::min(path.points.size(), path.types.size());
  for (std::size_t i = 0; i < n; ++i) {
    const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO || figures.points.empty()) {
      figures.points.emplace_back();
      figures.closed.push_back(false);
    }
    std::vector<FixedPoint>& fig = figures.points.back();
    if (type == PT_BEZIERTO && i + 2 < n && !fig.empty()) {
      flatten_bezier(fig.back(), path.points[i], path.points[i + 1], path.points[i + 2], fig);
      i += 2;
    } else {
      fig.push_back(path.points[i]);
    }
    if (path.types[i] & PT_CLOSEFIGURE) figures.closed.back() = true;
  }
  return figures;
}

bool path_is_open(HDC hdc) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  return dc && dc->state().path_state == PathState::Open;
}

bool path_add(HDC hdc, std::span<const FixedPoint> points, std::span<const BYTE> types) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Open || points.size() != types.size())
    return false;
  // Check the whole run before adding any of it.
  std::ptrdiff_t figure = dc->state().path.figure_start;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const BYTE type = types[i] & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO) {
      figure = 0;
    } else if (type == PT_LINETO) {
      if (figure < 0) return false;
    } else if (type == PT_BEZIERTO) {
      if (figure < 0 || i + 2 >= types.size() ||
          (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
          (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO || (types[i] & PT_CLOSEFIGURE) ||
          (types[i + 1] & PT_CLOSEFIGURE))
        return false;
      i += 2;
    } else {
      return false;
    }
    if (types[i] & PT_CLOSEFIGURE) figure = -1;
  }
  Path& path = dc->state().path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if ((types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO)
      path.figure_start = static_cast<std::ptrdiff_t>(path.points.size());
    path.points.push_back(points[i]);
    path.types.push_back(types[i]);
    if (types[i] & PT_CLOSEFIGURE) path.figure_start = -1;
  }
  return true;
}

}  // namespace gdi

using gdi::Dc;
using gdi::PathState;
using gdi::PixelSet;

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

bool CloseFigure(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Open) return false;
  gdi::Path& path = dc->state().path;
  if (path.figure_start < 0 || path.points.empty()) return false;
  path.types.back() |= PT_CLOSEFIGURE;
  path.figure_start = -1;
  return true;
}

bool FlattenPath(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const std::optional<gdi::Figures> figures = gdi::closed_figures(*dc);
  if (!figures) return false;
  gdi::Path flat;
  for (std::size_t f = 0; f < figures->points.size(); ++f) {
    const auto& pts = figures->points[f];
    for (std::size_t i = 0; i < pts.size(); ++i) {
      flat.points.push_back(pts[i]);
      flat.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
    }
    if (figures->closed[f] && !pts.empty()) flat.types.back() |= PT_CLOSEFIGURE;
  }
  dc->state().path = std::move(flat);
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
    const std::int32_t l = 16 * r.left - 8, t = 16 * r.top - 8;
    const std::int32_t rr = 16 * r.right - 8, b = 16 * r.bottom - 8;
    const std::array<gdi::FixedPoint, 4> corners{gdi::FixedPoint{l, t}, gdi::FixedPoint{rr, t},
                                                 gdi::FixedPoint{rr, b}, gdi::FixedPoint{l, b}};
    for (std::size_t i = 0; i < 4; ++i) {
      wide.points.push_back(corners[i]);
      wide.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
    }
    wide.types.back() |= PT_CLOSEFIGURE;
  }
  dc->state().path = std::move(wide);
  return true;
}

namespace {
bool fill_and_stroke(HDC hdc, bool fill, bool stroke) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return false;
  const std::optional<gdi::Figures> figures = gdi::closed_figures(*dc);
  if (!figures) return false;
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
      gdi::paint_figure(*dc, brush, pen);
    }
  }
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
  gdi::discard(dc->state());
  return gdi::make_region(gdi::path_fill_set(*figures, mode, nullptr));
}

int GetPath(HDC hdc, POINT* apt, BYTE* aj, int cpt) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || dc->state().path_state != PathState::Closed) return -1;
  const gdi::Path& path = dc->state().path;
  const std::size_t n = path.points.size();
  if (n > std::size_t(std::numeric_limits<int>::max())) return -1;
  if (cpt == 0 || apt == nullptr || aj == nullptr) return static_cast<int>(n);
  if (cpt < 0 || std::size_t(cpt) < n) return -1;
  for (std::size_t i = 0; i < n; ++i) {
    apt[i] = gdi::to_pixel(path.points[i]);
    aj[i] = path.types[i];
  }
  return static_cast<int>(n);
}

}  // namespace platform
