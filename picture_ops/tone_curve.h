// The tone-curve model of colour correction: five curves (luminance, all three
// colour channels together, red, green, blue), each a short list of control
// points in the square 0-255 (input level) by 0-255 (output level), kept in an
// undo history of whole curve sets, and the 256-entry mapping tables built from
// them.
//
// A curve's layout is fixed: point 1 the start anchor (0, 0), point 2 the
// shadow point (y 0), points 3 to count - 2 the inner points ordered by x,
// point count - 1 the highlight point (y 255), point count the end anchor (255,
// 255). A new curve is (0, 0), (0, 0), (255, 255), (255, 255) and maps every
// level to itself.
//
// There is one model in the program. Point numbers (range points, the grab
// state) count from 1; element 0 of a point vector holds point 1. Channel codes
// outside 0, 1, 2, 4, 7, 8 read and change nothing, and so does every operation
// before the first Reset_Map_History.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "picture_ops/curve_math.h"

namespace korvo {

// Channel codes, the colour component flags of the program; 0 means the current
// channel.
inline constexpr std::int32_t Map_Channel_Current = 0;
inline constexpr std::int32_t Map_Channel_Red = 1;
inline constexpr std::int32_t Map_Channel_Green = 2;
inline constexpr std::int32_t Map_Channel_Blue = 4;
inline constexpr std::int32_t Map_Channel_All = 7;
inline constexpr std::int32_t Map_Channel_Luminance = 8;

// Grab states: what the graph editor's mouse holds. An inner point is held as
// Map_Grab_Inner_Base + i for the i-th inner point, so its point number is grab
// state - 256.
inline constexpr std::int32_t Map_Grab_None = 0;
inline constexpr std::int32_t Map_Grab_Shadow = 1;
inline constexpr std::int32_t Map_Grab_Highlight = 2;
inline constexpr std::int32_t Map_Grab_Inner_Base = 258;

// Drag modes: what the graph editor's held mouse button drags. A press that takes
// hold of something starts a drag, the release ends it, and so does
// Reset_Map_History.
inline constexpr std::int32_t Map_Drag_None = 0;
inline constexpr std::int32_t Map_Drag_Handle = 1;        // along the histogram strip
inline constexpr std::int32_t Map_Drag_Input_Level = 2;   // from the input ramp
inline constexpr std::int32_t Map_Drag_Output_Level = 3;  // from the output ramp

struct Map_Point {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(const Map_Point&, const Map_Point&) = default;
};

using Map_Curve = std::vector<Map_Point>;

// ---- history ----

// The history becomes one state of five new curves on `channel`, with no range
// points and nothing grabbed; a drag of the graph editor ends.
void Reset_Map_History(std::int32_t channel);
// Opens a new state after the current one, a copy of it with its range points
// cleared; states a redo could have returned to are dropped.
void Push_Map_History();
// Drops the newest state again (after a change that came to nothing). The first
// state stays.
void Discard_Map_History_State();
std::int32_t Map_History_Index();
// Undo and redo: makes state `index` current, 1 to Map_History_Count(); others
// are ignored.
void Set_Map_History_Index(std::int32_t index);
std::int32_t Map_History_Count();

std::int32_t Map_Channel();
void Set_Map_Channel(std::int32_t channel);
std::int32_t Map_Grab_State();
void Set_Map_Grab_State(std::int32_t value);

// The graph editor's drag mode (Map_Drag_None at start). It belongs to the
// model, not to a state: undo and redo keep it.
std::int32_t Map_Drag_Mode();
void Set_Map_Drag_Mode(std::int32_t mode);

// The smoothing flag (false at start) selects the fitted-Bezier polyline of
// Build_Map_Curve.
void Enable_Map_Smoothing();
void Set_Map_Smoothing(bool flag);

// ---- curves of the current state ----

// Copies a curve; for an unknown channel the outputs keep their values.
void Get_Map_Points(std::int32_t channel, Map_Curve& points, std::int32_t& count);
// Replaces a curve with the first `count` points. A count below 4 (no room for
// the anchors, shadow and highlight) or beyond the given points changes
// nothing.
void Set_Map_Points(std::int32_t channel, std::span<const Map_Point> points, std::int32_t count);

// Inserts an inner point at input `level` on the current channel's curve, on
// the curve as it stood (its y is the table entry at `level`), unless an inner
// point already lies there. Records the new point number (0 when nothing was
// added) in the first free range point. Always true.
bool Add_Map_Point(std::uint8_t level);
// The inner points of the current channel's curve; 0 for an unknown channel.
std::int32_t Map_Added_Point_Count();

// Sets the shadow (modes 1 to 5) or highlight (modes 6 to 10) input level from
// a sampled colour: 1/6 luminance curve from the colour's luminance; 2/7 red,
// green and blue curves from their own components; 3/8 red, 4/9 green, 5/10
// blue. Components are clamped to 0-255. Other modes change nothing.
void Set_Map_Shadow_Highlight_Points(std::int32_t mode, std::int32_t red, std::int32_t green,
                                     std::int32_t blue);

// The marked points of the current channel's curve: the held inner point alone
// (as the high one), or the points added since the state was opened (one: the
// high one; two: low and high). Outputs that are not reported keep their
// values.
void Get_Map_Range_Points(bool& has_low, std::uint8_t& low_x, std::uint8_t& low_y, bool& has_high,
                          std::uint8_t& high_x, std::uint8_t& high_y);

// ---- polylines and tables ----

// The polyline through the first `count` points of a curve, every coordinate
// clamped to 0-255: the points themselves, or with smoothing on the smoothed
// curve (below). `curve` holds exactly `curve_count` points afterwards.
//
// Smoothed: start with p1 and p2; a curve of four points adds p3; a curve of
// six adds the 64 points of the Bezier fitted through p2 to p5 (which end at
// p5); every curve ends with its last point. Curves of five or of seven or more
// points become p1, p2 and their last point.
void Build_Map_Curve(std::span<const Map_Point> points, std::int32_t count, Curve_Point_List& curve,
                     std::int32_t& curve_count);

// Fills `table` with the levels that the curve of `channel` and then, unless 0,
// the curve of `second_channel` make of every input level, in state
// `state_index`, rounded half to even. Channel 0 (or an unknown code) applies
// no curve. A state index outside the history leaves the table unchanged.
void Build_Map_Table(std::int32_t state_index, std::int32_t channel, std::int32_t second_channel,
                     std::span<std::int32_t, 256> table);

}  // namespace korvo
