// Drawing the graph: ramps, frame, curve, histogram strip, handles and inner-point markers.
#include <algorithm>

#include "foundation/round_long.h"
#include "picture_ops/graph/graph_state.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "platform/core/colors.h"

namespace korvo {
namespace {

using graph_detail::Graph;
using platform::COLORREF;
using platform::PictureBox;
using platform::RGB;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Handle_Color = RGB(128, 255, 255);

COLORREF Curve_Color(std::int32_t channel) {
  switch (channel) {
    case Map_Channel_Red: return RGB(128, 0, 0);
    case Map_Channel_Green: return RGB(0, 128, 0);
    case Map_Channel_Blue: return RGB(0, 0, 128);
    default: return RGB(64, 64, 64);
  }
}

COLORREF Ramp_Color(std::int32_t channel, std::int32_t level) {
  const auto l = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
  switch (channel) {
    case Map_Channel_Red: return RGB(l, 0, 0);
    case Map_Channel_Green: return RGB(0, l, 0);
    case Map_Channel_Blue: return RGB(0, 0, l);
    default: return RGB(l, l, l);
  }
}

// The ramps of the red channel end in pure red, the usual held colour, so that channel gets
// magenta instead.
COLORREF Held_Color(std::int32_t channel) {
  return channel == Map_Channel_Red ? RGB(255, 0, 255) : RGB(255, 0, 0);
}

struct Strip_Colors {
  COLORREF bars;
  COLORREF marks;  // clip marks and baseline
};

// Codes 1, 2 and 4 add up like bits, and the bars show the mixed colour: 3 is red with green, so
// yellow. The marks differ from the bars in each case, so a clip mark stands out above its bar.
Strip_Colors Strip_Colors_Of(std::int32_t component) {
  switch (component) {
    case 1: return {RGB(255, 0, 0), RGB(0, 0, 255)};
    case 2: return {RGB(0, 255, 0), RGB(255, 0, 0)};
    case 3: return {RGB(255, 255, 0), RGB(255, 0, 0)};
    case 4: return {RGB(0, 0, 255), RGB(255, 0, 0)};
    case 5: return {RGB(255, 0, 255), RGB(0, 0, 255)};
    case 6: return {RGB(0, 255, 255), RGB(255, 0, 0)};
    default: return {RGB(128, 128, 128), RGB(255, 0, 0)};
  }
}

// A line with both its ends: the box's Line leaves out the end point.
void Line_Both_Ends(PictureBox& box, float x1, float y1, float x2, float y2, COLORREF color) {
  // An exact comparison is enough for upright and level lines, because callers pass the same value
  // twice or whole pixels. A line of a single point also goes this way.
  if (x1 == x2 || y1 == y2) {
    box.Line(x1, y1, x2, y2, color, PictureBox::kBox);  // a box one pixel wide
    return;
  }
  box.Line(x1, y1, x2, y2, color);
  box.PSet(x2, y2, color);
}

void Outline(PictureBox& box, float x1, float y1, float x2, float y2, COLORREF color) {
  box.Line(x1, y1, x2, y2, color, PictureBox::kBox);
}

// A small box in the handle row with a stem up through the strip. With W = 261 and H = 301, level
// 40 gives a box over columns 43 to 47 and rows 295 to 299, and a stem from row 295 up to row 263.
void Draw_Handle(PictureBox& box, float x, COLORREF color) {
  const graph_detail::Graph_State& g = Graph();
  Outline(box, x - 2, static_cast<float>(g.H - 6), x + 2, static_cast<float>(g.H - 2), color);
  Line_Both_Ends(box, x, static_cast<float>(g.H - 6), x, static_cast<float>(g.W + 2), color);
}

// Two lines lead from the point to the ramps, each ending in a small box that shows where to
// press. With W = 261 the point (158, 158) lies at pixel (163, 97): one line drops to the input
// ramp at row 255, the other runs left to the output ramp at column 5.
void Draw_Marker(PictureBox& box, Map_Point p, COLORREF color) {
  const graph_detail::Graph_State& g = Graph();
  const float x = p.x * g.Xs + 5;
  const float y = p.y * g.Ys + static_cast<float>(g.W - 6);
  const auto bottom = static_cast<float>(g.W - 6);
  Line_Both_Ends(box, x, bottom, x, y, color);
  Outline(box, x - 2, bottom, x + 2, static_cast<float>(g.W - 2), color);
  Line_Both_Ends(box, 5, y, x, y, color);
  Outline(box, 5, y - 2, 1, y + 2, color);
}

}  // namespace

// Paints from back to front: ramps and frame, curve, histogram strip, then handles and markers.
// The order matters, since the handle stems cross the strip and the markers cross the curve.
// Without a curve in the model the ramps and the strip are still drawn.
void Draw_Map_Picture() {
  PictureBox* box = graph_detail::Attached_Box();
  if (box == nullptr) return;
  const graph_detail::Graph_State& g = Graph();
  Map_Curve points;
  const bool has_curve = graph_detail::Current_Curve(points);
  const std::int32_t channel = Map_Channel();
  // Hundreds of lines: shown in one step, not line by line.
  const platform::Container::ShowBatch batch(*box);
  box->Cls();
  // Below seven pixels there is no square to draw into.
  if (g.W < 7) return;
  // At least 1 after the check above, so the ramps can divide by it.
  const std::int32_t side = g.W - 6;

  // Fills the corner where the two ramps meet, which neither of them covers.
  box->Line(0, static_cast<float>(side), 5, static_cast<float>(g.W), Black, PictureBox::kBoxFill);
  Outline(*box, 5, 0, static_cast<float>(g.W - 1), static_cast<float>(side), Black);
  for (std::int32_t x = 5; x <= g.W - 1; ++x) {
    // The inverse of the level-to-column scale: with W = 106 the side is 100, and column 25 shows
    // level 20 * 255 / 100 = 51.
    const std::int32_t level = Round_Long(static_cast<double>(x - 5) * 255.0 / side);
    Line_Both_Ends(*box, static_cast<float>(x), static_cast<float>(g.W - 5), static_cast<float>(x),
                   static_cast<float>(g.W), Ramp_Color(channel, level));
  }
  for (std::int32_t y = side; y >= 0; --y) {
    const std::int32_t level = Round_Long(static_cast<double>(side - y) * 255.0 / side);
    Line_Both_Ends(*box, 0, static_cast<float>(y), 4, static_cast<float>(y), Ramp_Color(channel, level));
  }
  if (!has_curve) {
    Draw_Map_Histogram();
    return;
  }

  Curve_Point_List curve;
  std::int32_t curve_count = 0;
  Build_Map_Curve(points, static_cast<std::int32_t>(points.size()), curve, curve_count);
  // Rounds to whole pixels, so that consecutive segments meet in the same pixel and Line_Both_Ends
  // can recognise level and upright ones.
  const auto at = [&](const Curve_Point& p) {
    return std::pair<float, float>(static_cast<float>(Round_Long(p.x * g.Xs) + 5),
                                   static_cast<float>(Round_Long(p.y * g.Ys) + side));
  };
  for (std::int32_t k = 0; k + 1 < curve_count; ++k) {
    const auto [x1, y1] = at(curve[static_cast<std::size_t>(k)]);
    const auto [x2, y2] = at(curve[static_cast<std::size_t>(k) + 1]);
    Line_Both_Ends(*box, x1, y1, x2, y2, Curve_Color(channel));
  }

  // Has to come before the handles, or the bars would cover their stems.
  Draw_Map_Histogram();

  const std::int32_t grab = Map_Grab_State();
  const std::size_t count = points.size();
  Draw_Handle(*box, points[1].x * g.Xs + 5, grab == Map_Grab_Shadow ? Held_Color(channel) : Handle_Color);
  Draw_Handle(*box, points[count - 2].x * g.Xs + 5,
              grab == Map_Grab_Highlight ? Held_Color(channel) : Handle_Color);
  // There are count - 4 inner points, and number i sits at points[i + 1], after the outer point
  // and the shadow handle. Five points give the single marker points[2]; four give none.
  for (std::size_t i = 1; i + 4 <= count; ++i) {
    const bool held = grab == Map_Grab_Inner_Base + static_cast<std::int32_t>(i);
    Draw_Marker(*box, points[i + 1], held ? Held_Color(channel) : Handle_Color);
  }
}

// Opens its own batch because it can also be called alone, outside Draw_Map_Picture. It does not
// clear the strip first.
void Draw_Map_Histogram() {
  PictureBox* box = graph_detail::Attached_Box();
  const graph_detail::Graph_State& g = Graph();
  if (box == nullptr || g.Pixel_Count < 1) return;
  const std::int64_t threshold = Map_Histogram_Threshold(g.Columns, g.Pixel_Count);
  const Strip_Colors colors = Strip_Colors_Of(g.Component);
  const auto n = static_cast<std::int32_t>(g.Columns.size());
  const platform::Container::ShowBatch batch(*box);

  Outline(*box, 5, static_cast<float>(g.W + 1), static_cast<float>(g.W - 1),
          static_cast<float>(g.H - 1), Black);
  for (std::int32_t i = 0; i < n; ++i) {
    // A grey wedge under the bars, from black in the first column to white in the last.
    // Map_Histogram_Columns yields either no columns or at least two, so n - 1 is not zero inside
    // the loop.
    const std::int32_t level = std::min(255, Round_Long(static_cast<double>(i) * 255.0 / (n - 1)));
    Line_Both_Ends(*box, static_cast<float>(6 + i), static_cast<float>(g.H - 2),
                   static_cast<float>(6 + i), static_cast<float>(g.H - 7),
                   RGB(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                       static_cast<std::uint8_t>(level)));
  }
  // Drawn after the wedge, whose top row it overwrites.
  Line_Both_Ends(*box, 6, static_cast<float>(g.H - 7), static_cast<float>(g.W - 2),
                 static_cast<float>(g.H - 7), colors.marks);
  // The rows between the clip marks at W + 2 and the baseline at H - 7: with W = 261 and H = 301
  // that is 30 rows, 264 to 293.
  const std::int32_t room = g.H - g.W - 10;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t sum = g.Columns[static_cast<std::size_t>(i)];
    // Empty columns have to be skipped here, because the minimum height below would give them a
    // bar of one row.
    if (sum <= 0) continue;
    const double clipped = static_cast<double>(std::min(sum, threshold));
    // Scales the clipped count so that the threshold fills the room: count 45 with threshold 100
    // and room 30 gives (1350 + 50) / 100 = 14 rows. The minimum of 1 keeps a column with few
    // pixels visible.
    const std::int32_t height =
        std::max(1, Round_Long((clipped * room + static_cast<double>(threshold) / 2.0) /
                               static_cast<double>(threshold)));
    const auto x = static_cast<float>(6 + i);
    Line_Both_Ends(*box, x, static_cast<float>(g.H - 8), x, static_cast<float>(g.H - 8 - height + 1),
                   colors.bars);
    // A dot above the bar tells a column cut off at the threshold from one that just reaches it.
    if (sum > threshold) box->PSet(x, static_cast<float>(g.W + 2), colors.marks);
  }
}

}  // namespace korvo
