// The mouse on the graph: taking hold of handles and inner points, dragging them, and the
// pointer that shows what a press would take.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/round_long.h"
#include "picture_ops/graph/graph_state.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "platform/forms/cursors.h"

namespace korvo {
namespace {

using graph_detail::Graph;

struct Pixel_Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

Pixel_Position To_Pixels(const platform::PictureBox& box, float x, float y) {
  return {Round_Long(box.x_to_px(x)), Round_Long(box.y_to_px(y))};
}

// Limited_Level goes the other way, from column to level; the offset 5 in both must stay the same.
float Input_X(std::uint8_t level) { return level * Graph().Xs + 5; }
float Output_Y(std::uint8_t level) { return level * Graph().Ys + static_cast<float>(Graph().W - 6); }

bool In_Handle_Row(Pixel_Position p) {
  const graph_detail::Graph_State& g = Graph();
  return g.H - 6 < p.y && p.y < g.H - 1 && 5 <= p.x && p.x <= g.W - 1;
}
bool In_Input_Ramp(Pixel_Position p) {
  const graph_detail::Graph_State& g = Graph();
  return 5 <= p.x && p.x <= g.W - 1 && g.W - 6 < p.y && p.y < g.W;
}
// There is no lower limit on x, so a position left of the box still counts as the ramp.
bool In_Output_Ramp(Pixel_Position p) {
  return p.x < 5 && 0 <= p.y && p.y <= Graph().W - 6;
}

// The number is added to Map_Grab_Inner_Base to form a grab state; the point itself is
// points[inner + 1].
struct Nearest {
  std::int32_t inner = 1;  // inner point number, from 1
  std::int32_t distance = 0;  // rounded
};

// The inner point nearest to `at` by `distance_of` (an exact distance): the first one counts
// with its rounded distance, and a later one replaces it only when its exact distance is below
// the kept rounded one.
template <class Distance>
Nearest Nearest_Inner(const Map_Curve& points, Distance distance_of) {
  // Needs at least five points; with four, points[2] would be the highlight handle. Because the
  // kept distance is rounded, a first point at 2.6 counts as 3 and a second at 2.8 replaces it.
  Nearest best{1, Round_Long(distance_of(points[2]))};
  for (std::size_t i = 2; i + 4 <= points.size(); ++i) {
    const float d = distance_of(points[i + 1]);
    if (d < static_cast<float>(best.distance)) best = {static_cast<std::int32_t>(i), Round_Long(d)};
  }
  return best;
}

Nearest Nearest_In_X(const Map_Curve& points, std::int32_t px) {
  return Nearest_Inner(points, [px](Map_Point p) { return std::fabs(static_cast<float>(px) - Input_X(p.x)); });
}
Nearest Nearest_In_Y(const Map_Curve& points, std::int32_t py) {
  return Nearest_Inner(points, [py](Map_Point p) { return std::fabs(static_cast<float>(py) - Output_Y(p.y)); });
}

bool Near_Handle(const Map_Curve& points, std::size_t index, std::int32_t px) {
  return std::fabs(static_cast<float>(px) - Input_X(points[index].x)) <= 3.0f;
}

// The input level of a pixel column, kept one above the point before and one below the point
// after.
std::uint8_t Limited_Level(const Map_Curve& points, std::size_t index, std::int32_t px) {
  // The index must have a neighbour on both sides. With W = 261, column 163 means level 158, but
  // if the next point is at 128 the result is 127. The limits are computed as 32-bit integers, so
  // a neighbour at 0 or 255 does not wrap around before the final clamp.
  std::int32_t x = Round_Long((px - 5) / Graph().Xs);
  x = std::max<std::int32_t>(x, points[index - 1].x + 1);
  x = std::min<std::int32_t>(x, points[index + 1].x - 1);
  return static_cast<std::uint8_t>(std::clamp(x, 0, 255));
}

// The list index of the held inner point, or 0 when the grab state holds none of this curve.
std::size_t Held_Inner_Index(const Map_Curve& points) {
  const std::int32_t number = Map_Grab_State() - 256;  // point number, from 1
  // One less than the number is the list index, so 3 is the first inner point, points[2], and size
  // - 2 is the last, points[size - 3]. Other values, such as a number left from a longer curve,
  // are refused.
  if (number < 3 || number > static_cast<std::int32_t>(points.size()) - 2) return 0;
  return static_cast<std::size_t>(number) - 1;
}

// Stores before drawing, because Draw_Map_Picture reads the curve back from the model. The result
// is true so that a drag can return it directly.
bool Store(const Map_Curve& points) {
  Set_Map_Points(Map_Channel_Current, points, static_cast<std::int32_t>(points.size()));
  Draw_Map_Picture();
  return true;
}

}  // namespace

bool Map_Picture_Mouse_Down(std::int16_t, std::int16_t, float x, float y) {
  // Cleared before anything else, so a press that takes nothing cannot go on with an earlier drag.
  // The grab state is left alone until something new is taken.
  Set_Map_Drag_Mode(Map_Drag_None);
  platform::PictureBox* box = graph_detail::Attached_Box();
  Map_Curve points;
  if (box == nullptr || !graph_detail::Current_Curve(points)) return false;
  const Pixel_Position p = To_Pixels(*box, x, y);
  // The grab state has to be set before the redraw, which picks the held colour from it.
  const auto take = [](std::int32_t grab, std::int32_t drag) {
    Set_Map_Grab_State(grab);
    Draw_Map_Picture();
    Set_Map_Drag_Mode(drag);
    return true;
  };
  if (In_Handle_Row(p)) {
    // The shadow handle is tried first, so it wins when both handles are within reach.
    if (Near_Handle(points, 1, p.x)) return take(Map_Grab_Shadow, Map_Drag_Handle);
    if (Near_Handle(points, points.size() - 2, p.x)) return take(Map_Grab_Highlight, Map_Drag_Handle);
    return false;
  }
  if (points.size() <= 4) return false;
  if (In_Input_Ramp(p)) {
    // No distance limit applies: a press anywhere in the ramp takes the nearest inner point, even
    // where the pointer shows no arrow.
    return take(Map_Grab_Inner_Base + Nearest_In_X(points, p.x).inner, Map_Drag_Input_Level);
  }
  if (In_Output_Ramp(p)) {
    return take(Map_Grab_Inner_Base + Nearest_In_Y(points, p.y).inner, Map_Drag_Output_Level);
  }
  return false;
}

bool Map_Picture_Mouse_Move(std::int16_t button, std::int16_t, float x, float y) {
  platform::PictureBox* box = graph_detail::Attached_Box();
  Map_Curve points;
  if (box == nullptr || !graph_detail::Current_Curve(points)) return false;
  const Pixel_Position p = To_Pixels(*box, x, y);
  // Equality, not a bit test: the left button together with another one only updates the pointer.
  // A drag returns before the pointer code, so the arrow shown at the press stays.
  if (button == platform::vbLeftButton) {
    return Map_Grab_State() != Map_Grab_None && Drag_Map_Point(p.x, p.y);
  }
  int pointer = platform::vbDefault;
  if (In_Handle_Row(p)) {
    if (Near_Handle(points, 1, p.x) || Near_Handle(points, points.size() - 2, p.x)) {
      pointer = platform::vbSizeWE;
    }
  } else if (points.size() > 4) {
    // Compares the rounded distance, unlike Near_Handle, which uses the exact one. The two ramps
    // share no column, so at most one of these two lines applies.
    if (In_Input_Ramp(p) && Nearest_In_X(points, p.x).distance <= 3) pointer = platform::vbSizeWE;
    if (In_Output_Ramp(p) && Nearest_In_Y(points, p.y).distance <= 3) pointer = platform::vbSizeNS;
  }
  if (box->MousePointer() != pointer) box->set_MousePointer(pointer);
  return false;
}

bool Map_Picture_Mouse_Up(std::int16_t, std::int16_t, float, float) {
  // The grab state is kept, so the point is still drawn as held, but without a drag mode
  // Drag_Map_Point moves nothing.
  Set_Map_Drag_Mode(Map_Drag_None);
  return false;
}

// The drag mode set by the press must match the zone the position lies in. The zones are larger
// than the ones for pressing, so the pointer may stray a little. Outside them the curve stays as
// it is and the drag mode is kept, so the drag resumes when the pointer comes back.
bool Drag_Map_Point(std::int32_t px, std::int32_t py) {
  Map_Curve points;
  if (graph_detail::Attached_Box() == nullptr || !graph_detail::Current_Curve(points)) return false;
  const graph_detail::Graph_State& g = Graph();
  if (g.W < 7) return false;  // no level scale to drag along
  const std::int32_t drag = Map_Drag_Mode();
  const std::int32_t grab = Map_Grab_State();
  const bool inside_columns = 5 <= px && px <= g.W - 1;
  if (inside_columns && g.W + 1 < py && py < g.H - 1 && drag == Map_Drag_Handle) {
    // Index 0 stands for no handle held, since the first point of the list cannot be dragged.
    std::size_t index = 0;
    if (grab == Map_Grab_Shadow) index = 1;
    if (grab == Map_Grab_Highlight) index = points.size() - 2;
    if (index == 0) return false;
    points[index].x = Limited_Level(points, index, px);
    return Store(points);
  }
  const bool has_inner = points.size() > 4;
  // Reaches from the input ramp up through the lower half of the square: with W = 261, rows 128 to
  // 260.
  if (py > (g.W - 6) / 2 && inside_columns && py < g.W && has_inner && drag == Map_Drag_Input_Level &&
      grab > 256) {
    const std::size_t index = Held_Inner_Index(points);
    if (index == 0) return false;
    std::array<std::int32_t, 256> table{};
    // Tabulates the curve as stored, before this move. Reading the output at the new input level
    // puts the point on the existing curve, so it slides along it instead of keeping its height.
    Build_Map_Table(Map_History_Index(), Map_Channel(), 0, table);
    const std::uint8_t level = Limited_Level(points, index, px);
    points[index] = {level, static_cast<std::uint8_t>(std::clamp(table[level], 0, 255))};
    return Store(points);
  }
  // Reaches from the output ramp across the left half of the square: with W = 261, columns up to
  // 131.
  if (px < (g.W + 4) / 2 && 0 <= py && py <= g.W - 6 && has_inner && drag == Map_Drag_Output_Level &&
      grab > 256) {
    const std::size_t index = Held_Inner_Index(points);
    if (index == 0) return false;
    // The inverse of Output_Y: with W = 261, row 57 gives (57 - 255) / -1 = 198. Unlike the input
    // level, the output is not limited by the neighbouring points.
    const std::int32_t level = Round_Long((py - (g.W - 6)) / g.Ys);
    points[index].y = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
    return Store(points);
  }
  return false;
}

}  // namespace korvo
