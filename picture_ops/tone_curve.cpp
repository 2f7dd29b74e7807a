/*
 * Keeps the single tone-curve model and turns its control points into 256-entry level tables. Edit
 * calls change the state at Index in place, so an edit that undo should take back needs
 * Push_Map_History before it. For a table, Curve_Of picks the points, Build_Map_Curve makes the
 * polyline, Curve_Value reads it and Build_Map_Table rounds the result. Nothing is cached, so a
 * change of points or of the smoothing flag shows in the next table built. Reset_Map_History has
 * to run first, because it creates state 1.
 */
#include "picture_ops/tone_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "picture_ops/color_tables.h"

namespace korvo {
namespace {

// One undo step. Push_Map_History copies it whole, so undo also brings back the channel, range
// points and grab state that belonged to it.
struct Map_State {
  Map_Curve Luminance;
  Map_Curve All;
  Map_Curve Red;
  Map_Curve Green;
  Map_Curve Blue;
  std::int32_t Channel = 0;
  // -1 means not filled, 0 an add that met an existing inner point. Add_Map_Point treats both as
  // free.
  std::int32_t Range_Point_1 = -1;
  std::int32_t Range_Point_2 = -1;
  std::int32_t Grab_State = Map_Grab_None;
};

struct Map_Model {
  // States 1 to count; the vector holds exactly the states a redo can still
  // reach.
  std::vector<Map_State> States;
  std::int32_t Index = 0;
  bool Smoothing = false;
  std::int32_t Drag_Mode = Map_Drag_None;
};

Map_Model& Model() {
  static Map_Model model;
  return model;
}

// The pointer leads into the States vector, so it must not be kept across Push_Map_History or
// Reset_Map_History, which can move or replace the elements.
Map_State* Current_State() {
  Map_Model& m = Model();
  if (m.Index < 1 || m.Index > static_cast<std::int32_t>(m.States.size())) return nullptr;
  return &m.States[static_cast<std::size_t>(m.Index) - 1];
}

Map_Curve New_Curve() { return {{0, 0}, {0, 0}, {255, 255}, {255, 255}}; }

// The curve of a channel code in a state; 0 stands for the state's own channel.
Map_Curve* Curve_Of(Map_State& state, std::int32_t channel) {
  if (channel == Map_Channel_Current) channel = state.Channel;
  switch (channel) {
    case Map_Channel_Red:
      return &state.Red;
    case Map_Channel_Green:
      return &state.Green;
    case Map_Channel_Blue:
      return &state.Blue;
    case Map_Channel_All:
      return &state.All;
    case Map_Channel_Luminance:
      return &state.Luminance;
    default:
      return nullptr;
  }
}

// Clamping comes before the narrowing: 300 becomes 255, where a bare cast would give 44.
std::uint8_t To_Level(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Both setters move only x. They index from the ends and rely on the four fixed points that
// Set_Map_Points insists on.
void Set_Shadow(Map_Curve& curve, std::uint8_t x) { curve[1].x = x; }
void Set_Highlight(Map_Curve& curve, std::uint8_t x) { curve[curve.size() - 2].x = x; }

Curve_Point To_Curve_Point(Map_Point p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Needs at least four points, which Build_Map_Curve checks. count is the number of entries filled
// so far; what lies beyond it is filler that the caller trims.
void Smoothed_Curve(std::span<const Map_Point> p, Curve_Point_List& curve, std::int32_t& count) {
  curve.assign(10, Curve_Point{});
  curve[0] = To_Curve_Point(p[0]);
  curve[1] = To_Curve_Point(p[1]);
  count = 2;
  const std::size_t n = p.size();
  if (n == 4) {
    curve[2] = To_Curve_Point(p[2]);
    count = 3;
  } else if (n == 6) {
    // Shadow point, both inner points and highlight point.
    const Curve_Point run[4] = {To_Curve_Point(p[1]), To_Curve_Point(p[2]), To_Curve_Point(p[3]),
                                To_Curve_Point(p[4])};
    Bezier_Control_Points control{};
    Fit_Bezier_To_Points(run, 1, 4, control);
    Flatten_Bezier_Uniform(control, curve, count);
  }
  // count is now the number of the last point, whose element is count - 1. A five-point curve
  // arrives here with 2, so its end goes into element 2.
  ++count;
  if (static_cast<std::size_t>(count) > curve.size()) curve.resize(static_cast<std::size_t>(count));
  curve[static_cast<std::size_t>(count) - 1] = To_Curve_Point(p[n - 1]);
}

// The polyline's value at x: the first segment that reaches x decides; a
// vertical segment gives the middle of its two ends; x values out of order
// leave x as it is.
float Curve_Value(const Curve_Point_List& c, float x) {
  if (x <= c.front().x) return c.front().y;
  if (x >= c.back().x) return c.back().y;
  for (std::size_t k = 0; k + 1 < c.size(); ++k) {
    const Curve_Point a = c[k];
    const Curve_Point b = c[k + 1];
    if (a.x <= x && x <= b.x) {
      if (a.x == b.x) return (a.y + b.y) / 2.0f;
      // Between shadow (20, 0) and highlight (220, 255), x 120 gives 0 + 255 * 100 / 200 = 127.5.
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return x;
}

// Works on t in place, so a second call takes the first one's output as its input. The values stay
// fractional in between and are rounded once, in Build_Map_Table.
void Apply_Curve(Map_State& state, std::int32_t channel, std::array<float, 256>& t) {
  // Here 0 means no curve. Without this return Curve_Of would take it for the state's own channel.
  if (channel == 0) return;
  const Map_Curve* points = Curve_Of(state, channel);
  if (points == nullptr) return;
  Curve_Point_List curve;
  std::int32_t n = 0;
  Build_Map_Curve(*points, static_cast<std::int32_t>(points->size()), curve, n);
  if (n < 1) return;
  for (float& v : t) v = Curve_Value(curve, v);
}

}  // namespace

// The smoothing flag is the one part of the model that keeps its value.
void Reset_Map_History(std::int32_t channel) {
  Map_Model& m = Model();
  Map_State state;
  state.Luminance = state.All = state.Red = state.Green = state.Blue = New_Curve();
  state.Channel = channel;
  m.States.assign(1, state);
  m.Index = 1;
  m.Drag_Mode = Map_Drag_None;
}

std::int32_t Map_Drag_Mode() { return Model().Drag_Mode; }
void Set_Map_Drag_Mode(std::int32_t mode) { Model().Drag_Mode = mode; }

void Push_Map_History() {
  Map_Model& m = Model();
  const Map_State* current = Current_State();
  if (current == nullptr) return;
  // The copy is made before the vector changes: push_back may move the elements, and current would
  // then point at freed memory.
  Map_State next = *current;
  next.Range_Point_1 = -1;
  next.Range_Point_2 = -1;
  // At index 3 of 5, states 4 and 5 go and the copy becomes the new state 4.
  m.States.resize(static_cast<std::size_t>(m.Index));
  m.States.push_back(std::move(next));
  ++m.Index;
}

// Cuts off the current state and whatever follows it: at index 3 of 5, states 1 and 2 remain.
// States dropped by an earlier push do not come back.
void Discard_Map_History_State() {
  Map_Model& m = Model();
  if (m.Index <= 1) return;
  --m.Index;
  m.States.resize(static_cast<std::size_t>(m.Index));
}

std::int32_t Map_History_Index() { return Model().Index; }

void Set_Map_History_Index(std::int32_t index) {
  Map_Model& m = Model();
  if (index < 1 || index > static_cast<std::int32_t>(m.States.size())) return;
  m.Index = index;
}

std::int32_t Map_History_Count() { return static_cast<std::int32_t>(Model().States.size()); }

std::int32_t Map_Channel() {
  const Map_State* s = Current_State();
  return s != nullptr ? s->Channel : 0;
}

void Set_Map_Channel(std::int32_t channel) {
  if (Map_State* s = Current_State()) s->Channel = channel;
}

std::int32_t Map_Grab_State() {
  const Map_State* s = Current_State();
  return s != nullptr ? s->Grab_State : Map_Grab_None;
}

void Set_Map_Grab_State(std::int32_t value) {
  if (Map_State* s = Current_State()) s->Grab_State = value;
}

void Enable_Map_Smoothing() { Model().Smoothing = true; }

void Set_Map_Smoothing(bool flag) { Model().Smoothing = flag; }

void Get_Map_Points(std::int32_t channel, Map_Curve& points, std::int32_t& count) {
  Map_State* s = Current_State();
  if (s == nullptr) return;
  const Map_Curve* curve = Curve_Of(*s, channel);
  if (curve == nullptr) return;
  points = *curve;
  count = static_cast<std::int32_t>(curve->size());
}

// points must not view the stored curve itself, since assign may not read from the vector it is
// filling. Add_Map_Point passes a separate copy.
void Set_Map_Points(std::int32_t channel, std::span<const Map_Point> points, std::int32_t count) {
  Map_State* s = Current_State();
  if (s == nullptr) return;
  Map_Curve* curve = Curve_Of(*s, channel);
  if (curve == nullptr || count < 4 || static_cast<std::size_t>(count) > points.size()) return;
  curve->assign(points.begin(), points.begin() + count);
}

bool Add_Map_Point(std::uint8_t level) {
  Map_Model& m = Model();
  Map_State* s = Current_State();
  if (s == nullptr) return true;
  Map_Curve* curve = Curve_Of(*s, Map_Channel_Current);
  if (curve == nullptr) return true;

  const auto count = static_cast<std::int32_t>(curve->size());
  std::int32_t position = 1;
  if (count >= 5) {
    // Stays so when the level lies beyond the last inner point. With inner points at 60 and 180
    // (count 6), level 100 stops at i = 2, while level 200 keeps position 3.
    position = count - 3;
    for (std::int32_t i = 1; i <= count - 4; ++i) {
      const std::uint8_t x = (*curve)[static_cast<std::size_t>(i) + 1].x;
      if (level == x) {
        position = 0;
        break;
      }
      if (level < x) {
        position = i;
        break;
      }
    }
  }

  std::int32_t added = 0;
  if (position >= 1) {
    std::array<std::int32_t, 256> table{};
    Build_Map_Table(m.Index, s->Channel, 0, table);
    // Turns the place among the inner points into a point number: place 2 is point 4, inserted at
    // element 3.
    added = position + 2;
    Map_Curve points = *curve;
    points.insert(points.begin() + (added - 1), Map_Point{level, To_Level(table[level])});
    Set_Map_Points(Map_Channel_Current, points, static_cast<std::int32_t>(points.size()));
  }
  // A 0 left by an add on a taken level is overwritten by the next add. Once both hold a point,
  // further adds go unrecorded.
  if (s->Range_Point_1 <= 0) {
    s->Range_Point_1 = added;
  } else if (s->Range_Point_2 <= 0) {
    s->Range_Point_2 = added;
  }
  return true;
}

std::int32_t Map_Added_Point_Count() {
  Map_State* s = Current_State();
  if (s == nullptr) return 0;
  const Map_Curve* curve = Curve_Of(*s, Map_Channel_Current);
  return curve != nullptr ? static_cast<std::int32_t>(curve->size()) - 4 : 0;
}

void Set_Map_Shadow_Highlight_Points(std::int32_t mode, std::int32_t red, std::int32_t green,
                                     std::int32_t blue) {
  Map_State* s = Current_State();
  if (s == nullptr) return;
  const std::uint8_t r = To_Level(red);
  const std::uint8_t g = To_Level(green);
  const std::uint8_t b = To_Level(blue);
  const bool shadow = mode >= 1 && mode <= 5;
  const auto set = [shadow](Map_Curve& curve, std::uint8_t x) {
    if (shadow) {
      Set_Shadow(curve, x);
    } else {
      Set_Highlight(curve, x);
    }
  };
  // Modes 6 to 10 fold onto 1 to 5, so highlight mode 7 runs case 2. Mode 11 becomes 6 and ends in
  // default.
  switch (shadow ? mode : mode - 5) {
    case 1:
      set(s->Luminance, To_Level(RGB_Luminance(r, g, b)));
      break;
    case 2:
      set(s->Red, r);
      set(s->Green, g);
      set(s->Blue, b);
      break;
    case 3:
      set(s->Red, r);
      break;
    case 4:
      set(s->Green, g);
      break;
    case 5:
      set(s->Blue, b);
      break;
    default:
      break;
  }
}

void Get_Map_Range_Points(bool& has_low, std::uint8_t& low_x, std::uint8_t& low_y, bool& has_high,
                          std::uint8_t& high_x, std::uint8_t& high_y) {
  Map_State* s = Current_State();
  if (s == nullptr) return;
  const Map_Curve* curve = Curve_Of(*s, Map_Channel_Current);
  if (curve == nullptr) return;
  // A point number that no longer names a point of the curve counts as no
  // point.
  const auto point = [curve](std::int32_t number) -> const Map_Point* {
    if (number < 1 || number > static_cast<std::int32_t>(curve->size())) return nullptr;
    return &(*curve)[static_cast<std::size_t>(number) - 1];
  };
  const Map_Point* low = nullptr;
  const Map_Point* high = nullptr;
  // A held inner point goes before the recorded ones: grab state 259 is the first inner point,
  // number 3.
  if (s->Grab_State > 256) {
    high = point(s->Grab_State - 256);
  } else if (s->Range_Point_1 >= 1) {
    if (s->Range_Point_2 < 1) {
      high = point(s->Range_Point_1);
    } else {
      low = point(s->Range_Point_1);
      high = point(s->Range_Point_2);
    }
  }
  has_low = low != nullptr;
  has_high = high != nullptr;
  if (low != nullptr) {
    low_x = low->x;
    low_y = low->y;
  }
  if (high != nullptr) {
    high_x = high->x;
    high_y = high->y;
  }
}

void Build_Map_Curve(std::span<const Map_Point> points, std::int32_t count, Curve_Point_List& curve,
                     std::int32_t& curve_count) {
  // A negative count gives 0 and one beyond the points gives their number, so first(n) stays
  // within the span.
  const std::size_t n = static_cast<std::size_t>(
      std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(points.size())));
  const auto used = points.first(n);
  if (Model().Smoothing && n >= 4) {
    Smoothed_Curve(used, curve, curve_count);
  } else {
    curve.resize(n);
    for (std::size_t i = 0; i < n; ++i) curve[i] = To_Curve_Point(used[i]);
    curve_count = static_cast<std::int32_t>(n);
  }
  // Drops the filler of Smoothed_Curve: a five-point curve keeps 3 of 10 entries. Curve_Value
  // takes back() for the curve's end, so filler must not be left there.
  curve.resize(static_cast<std::size_t>(curve_count));
  for (Curve_Point& p : curve) {
    p.x = std::clamp(p.x, 0.0f, 255.0f);
    p.y = std::clamp(p.y, 0.0f, 255.0f);
  }
}

void Build_Map_Table(std::int32_t state_index, std::int32_t channel, std::int32_t second_channel,
                     std::span<std::int32_t, 256> table) {
  Map_Model& m = Model();
  if (state_index < 1 || state_index > static_cast<std::int32_t>(m.States.size())) return;
  Map_State& state = m.States[static_cast<std::size_t>(state_index) - 1];
  std::array<float, 256> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(i);
  Apply_Curve(state, channel, t);
  Apply_Curve(state, second_channel, t);
  for (std::size_t i = 0; i < t.size(); ++i) {
    // In the default rounding mode 126.5 gives 126 and 127.5 gives 128.
    table[i] = static_cast<std::int32_t>(std::nearbyint(t[i]));
  }
}

}  // namespace korvo
