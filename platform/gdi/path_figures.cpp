/*
 * Builds the DC's path point by point and turns a finished one into polygons. The path's
 * figure_start links the calls: while it is not negative, lines and curves extend the figure being
 * built, and once it is negative the next one begins with a move to the current position. Whole
 * figures are added with their own move and leave it negative. Flattening reads points and types
 * in step and replaces each curve by the ends of its nearly straight pieces.
 */
#include "platform/gdi/path_figures.h"

#include <algorithm>
#include <array>

namespace platform::gdi {
namespace {

// Chords within a quarter pixel: 4 units of 28.4.
constexpr std::int64_t kFlatness = 4;
// Bounds the halving, so one curve gives at most 2^16 pieces even if the flatness test keeps
// failing.
constexpr int kMaxDepth = 16;

// Curves are split with 8 more bits than 28.4 so rounding does not pile up over the levels.
constexpr int kExtraBits = 8;
struct Fine {
  std::int64_t x, y;
};

// Compares squared distances from the chord, which avoids a root and a division. The tolerance is
// 4 << 8 = 1024, a quarter of the 4096 units in a pixel: for a chord from (0,0) to (4096,0), a
// control point at (2048,1024) just passes. The products of four differences outgrow 64 bits,
// hence __int128. A chord of no length has no direction, so the distance from p0 counts instead.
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

// Adding half before the shift rounds to the nearest unit, with ties going up: 384 (1.5 units)
// gives 2 and -384 gives -1.
FixedPoint coarse(Fine p) {
  constexpr std::int64_t half = std::int64_t(1) << (kExtraBits - 1);
  return FixedPoint{static_cast<std::int32_t>((p.x + half) >> kExtraBits),
                    static_cast<std::int32_t>((p.y + half) >> kExtraBits)};
}

// The index is taken before the push, so figure_start names the move itself. Further lines find it
// set and add only their own point.
void begin_figure_if_needed(DcState& s) {
  if (s.path.figure_start >= 0) return;
  s.path.figure_start = static_cast<std::ptrdiff_t>(s.path.points.size());
  s.path.points.push_back(to_fixed(s.current));
  s.path.types.push_back(PT_MOVETO);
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
      // The stack is empty only at the curve's last piece, so the end point is exactly p3. A curve
      // that is flat from the start adds p3 alone.
      out.push_back(stack.empty() ? p3 : coarse(q[3]));
      continue;
    }
    // Halves the curve by repeated midpoints; both halves share m, so the pieces join without a
    // gap.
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
  // Must come after the empty check and before the flag is set, so that the last type is this
  // figure's own last point.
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
    // A point that comes before any move still gets a figure to go into.
    if (type == PT_MOVETO || figures.points.empty()) {
      figures.points.emplace_back();
      figures.closed.push_back(false);
    }
    std::vector<FixedPoint>& fig = figures.points.back();
    if (type == PT_BEZIERTO && i + 2 < n && !fig.empty()) {
      // The start point is passed by value, so it stays valid while the call appends to the same
      // vector.
      flatten_bezier(fig.back(), path.points[i], path.points[i + 1], path.points[i + 2], fig);
      // Leaves i on the curve's end point, the one whose type can carry the close flag tested
      // below.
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
    // After a closed figure the run needs a new move before more lines or curves.
    if (types[i] & PT_CLOSEFIGURE) figure = -1;
  }
  Path& path = dc->state().path;
  // The types are known to be good here, so a refused run leaves the path unchanged. The DC's
  // current position is not moved.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if ((types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO)
      path.figure_start = static_cast<std::ptrdiff_t>(path.points.size());
    path.points.push_back(points[i]);
    path.types.push_back(types[i]);
    if (types[i] & PT_CLOSEFIGURE) path.figure_start = -1;
  }
  return true;
}

}  // namespace platform::gdi
