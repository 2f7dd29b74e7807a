/*
 * Computes plane geometry for points and lines, runs points through transform lists, and turns
 * slider positions into values and legend text. The functions keep no state between calls: inputs
 * come as arguments, and results go back by return value or through reference parameters. Hit
 * testing builds on the perpendicular foot, which for slanted lines builds on the crossing of two
 * sloped lines. Rotations in a transform list go to an angle and radius and back through the polar
 * functions. The legend functions compute a number first and then pass it to the platform
 * formatter.
 */
#include "foundation/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

float Get_Distance(float x1, float y1, float x2, float y2) {
  // Widening before the subtraction keeps the squares in range: the square of a large float
  // overflows float but fits easily in double.
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

double Normalize_Angle(double angle) {
  // Stepping by 2 pi keeps the program's exact sums for ordinary angles; a huge angle (or an
  // infinite one, which becomes NaN) is brought near the range first so the steps end.
  if (std::fabs(angle) > 64 * Two_Pi) angle = std::fmod(angle, Two_Pi);
  // fmod keeps the sign, so a reduced negative angle still needs this branch. For example, -7
  // becomes -0.717 and then 5.566. NaN fails both loop tests and is returned as it is.
  if (angle < 0) {
    while (angle < 0) angle += Two_Pi;
  } else {
    while (angle > Two_Pi) angle -= Two_Pi;
  }
  return angle;
}

double Get_Vector_Angle(float x1, float y1, float x2, float y2) {
  // The two axis cases come first because a zero x difference would divide by zero below.
  if (x2 == x1) return y2 <= y1 ? 9.42477796076937 / 2 : Pi / 2;
  if (y2 == y1) return x2 < x1 ? Pi : 0.0;
  // atan only answers between -pi/2 and pi/2, so the sign of the x difference picks the half
  // plane. From (0, 0) to (-1, 1) it gives -pi/4, and adding pi makes 3 pi/4.
  const double a = std::atan((static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1));
  return x2 > x1 ? Normalize_Angle(a) : Normalize_Angle(a + Pi);
}

double Get_Angle_Difference(double a, double b) {
  // The two differences measure the turn in opposite senses. With a = 0.1 and b = 6.2 they are
  // about 6.1 and 0.183, and the smaller is the answer.
  const double d1 = Normalize_Angle(std::fabs(a - (b + Two_Pi)));
  const double d2 = Normalize_Angle(std::fabs(a + Two_Pi - b));
  const double d = d1 <= d2 ? d1 : d2;
  // Both ways come out as a whole turn when the directions are equal; the short way is none.
  return d > Pi ? Two_Pi - d : d;
}

void Get_Polar_Point(float cx, float cy, double angle, float radius, float& x, float& y) {
  x = static_cast<float>(cx + radius * std::cos(angle));
  y = static_cast<float>(cy + radius * std::sin(angle));
}

void Interpolate_Point(float x1, float y1, float x2, float y2, double t, float& x, float& y) {
  // t is not limited to 0 .. 1; a value outside extends the line past its end points.
  x = static_cast<float>(x1 + (static_cast<double>(x2) - x1) * t);
  y = static_cast<float>(y1 + (static_cast<double>(y2) - y1) * t);
}

bool Get_Line_Y_At_X(float x1, float y1, float x2, float y2, float x, float& y) {
  if (x1 == x2) return false;
  const float slope =
      static_cast<float>((static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1));
  y = (x - x1) * slope + y1;
  return true;
}

bool Intersect_Slope_Lines(float x1, float y1, double slope1, float x2, float y2, double slope2,
                           float& x, float& y) {
  if (slope1 == slope2) return false;
  // Solves y1 + slope1 * (x - x1) = y2 + slope2 * (x - x2) for x. Slope 1 through (0, 0) and slope
  // -1 through (4, 0) give 4 / 2 = 2. The next line uses x after its rounding to float.
  x = static_cast<float>((slope1 * x1 - slope2 * x2 + y2 - y1) / (slope1 - slope2));
  y = static_cast<float>((static_cast<double>(x) - x1) * slope1 + y1);
  return true;
}

void Get_Perpendicular_Foot(float x1, float y1, float x2, float y2, float px, float py, float& fx,
                            float& fy) {
  // Lines along an axis are handled apart because slope or -1 / slope would divide by zero. Two
  // equal points land here and count as a vertical line.
  if (x1 == x2) {
    fx = x1;
    fy = py;
  } else if (y1 == y2) {
    fx = px;
    fy = y1;
  } else {
    const double slope = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
    // A slope and its negative reciprocal have opposite signs, so they cannot be equal and the
    // result needs no check.
    Intersect_Slope_Lines(x1, y1, slope, px, py, -1 / slope, fx, fy);
  }
}

float Get_Point_Line_Distance(float x1, float y1, float x2, float y2, float px, float py,
                              float& fx, float& fy) {
  Get_Perpendicular_Foot(x1, y1, x2, y2, px, py, fx, fy);
  return Get_Distance(px, py, fx, fy);
}

bool Point_Near_Segment(float x1, float y1, float x2, float y2, float px, float py,
                        float tolerance) {
  if (tolerance < 0) tolerance = 0;
  float fx = 0, fy = 0;
  // Nearness to the endless line is not enough, so the foot is then held to the widened box. For
  // (0, 0) to (10, 0) with tolerance 2, the point (11, 1) passes, while (13, 1) fails because its
  // foot is beyond 12.
  if (Get_Point_Line_Distance(x1, y1, x2, y2, px, py, fx, fy) > tolerance) return false;
  const float left = std::min(x1, x2) - tolerance;
  const float right = std::max(x1, x2) + tolerance;
  const float top = std::min(y1, y2) - tolerance;
  const float bottom = std::max(y1, y2) + tolerance;
  return !(fx < left || fx > right || fy < top || fy > bottom);
}

namespace {

void apply_entry(float& x, float& y, const Transform_Entry& e, bool inverse) {
  switch (e.Kind) {
    case Transform_Translate:
      if (inverse) {
        x -= e.Value_X;
        y -= e.Value_Y;
      } else {
        x += e.Value_X;
        y += e.Value_Y;
      }
      break;
    case Transform_Rotate:
      // Skipping a zero angle also spares the point the rounding of a trip through polar form.
      if (e.Angle != 0) {
        // Angle and radius must both be taken before Get_Polar_Point overwrites x and y. A point
        // on the centre has radius 0 and stays there.
        double a = Get_Vector_Angle(e.Center_X, e.Center_Y, x, y);
        const float r = Get_Distance(e.Center_X, e.Center_Y, x, y);
        a = inverse ? a - e.Angle : a + e.Angle;
        Get_Polar_Point(e.Center_X, e.Center_Y, a, r, x, y);
      }
      break;
    case Transform_Scale:
      // Scaling works on the offset from the centre: with centre 10 and factor 2, x = 13 becomes
      // 3, 6, then 16, and the inverse leads back to 13.
      x -= e.Center_X;
      y -= e.Center_Y;
      if (inverse) {
        if (e.Value_X != 0) x /= e.Value_X;
        if (e.Value_Y != 0) y /= e.Value_Y;
      } else {
        x *= e.Value_X;
        y *= e.Value_Y;
      }
      x += e.Center_X;
      y += e.Center_Y;
      break;
    default:
      break;
  }
}

}  // namespace

void Apply_Transform_List(float& x, float& y, std::span<const Transform_Entry> entries,
                          std::int32_t count, bool inverse) {
  // A negative count makes n negative, so neither loop runs and the point is unchanged.
  const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(entries.size()));
  if (inverse) {
    // The last step applied must be undone first, since rotations and scalings about different
    // centres do not commute.
    for (std::int64_t i = n; i >= 1; --i) apply_entry(x, y, entries[static_cast<std::size_t>(i - 1)], true);
  } else {
    for (std::int64_t i = 1; i <= n; ++i) apply_entry(x, y, entries[static_cast<std::size_t>(i - 1)], false);
  }
}

float Min_Single(float a, float b) { return a <= b ? a : b; }

float Max_Single(float a, float b) { return a <= b ? b : a; }

std::int32_t Min_Long(std::int32_t a, std::int32_t b) { return a <= b ? a : b; }

float Long_Times_Single(std::int32_t whole_number, float factor) {
  const double product = static_cast<double>(factor) * whole_number;
  // The range is tested on the double, before narrowing. An infinite factor raises no error and
  // passes through.
  if (std::fabs(product) > std::numeric_limits<float>::max() && std::isfinite(factor))
    throw platform::rt::RuntimeError(6);
  return static_cast<float>(product);
}

float Slider_Power_Value(std::int32_t minimum, std::int32_t maximum, std::int32_t value,
                         std::int32_t low, std::int32_t high) {
  // This test precedes the one for an empty range, so a slider without a range still answers low
  // when value is not above low.
  if (value <= low) return static_cast<float>(low);
  // The differences are taken in 64 bits so that no slider can overflow them.
  const double range = static_cast<double>(static_cast<std::int64_t>(maximum) - minimum);
  if (range == 0) return static_cast<float>(high);
  const double exponent = static_cast<double>(static_cast<std::int64_t>(value) - minimum) / range;
  const double span = static_cast<double>(static_cast<std::int64_t>(high) - low);
  // With minimum 0, maximum 100, low 0 and high 255, value 50 gives 255 ^ 0.5, about 15.97.
  return static_cast<float>(low + std::pow(span, exponent));
}

float Slider_Factor(std::int32_t minimum, std::int32_t maximum, std::int32_t value) {
  // With maximum 100, value 50 gives 9.9 ^ 0.5, about 3.15; with minimum -100, value -50 gives 0.1
  // ^ 0.5, about 0.316.
  if (value > 0 && maximum != 0)
    return static_cast<float>(std::pow(9.9, static_cast<double>(value) / maximum));
  if (value < 0 && minimum != 0)
    return static_cast<float>(std::pow(0.1, std::fabs(static_cast<double>(value) / minimum)));
  return 1.0f;
}

std::string Format_Slider_Factor(std::int32_t minimum, std::int32_t maximum, std::int32_t value) {
  return platform::rt::Format(Slider_Factor(minimum, maximum, value), "0.0#", true);
}

std::string Format_Slider_Scaled(std::int32_t value, float scale) {
  return platform::rt::Format(Long_Times_Single(value, scale), "0.0", true);
}

std::string Format_Slider_Power(std::int32_t minimum, std::int32_t maximum, std::int32_t value,
                                std::int32_t low, std::int32_t high) {
  const float level = Slider_Power_Value(minimum, maximum, value, low, high);
  // Rounding first means Round settles the halves, and Format receives a whole number.
  return platform::rt::Format(platform::rt::Round(level), "0", true);
}

std::int32_t Clamp_To_200(std::int32_t value) { return std::clamp(value, -200, 200); }

std::int32_t Find_Picture_Key_Index(std::span<const std::int32_t> keys, std::int32_t count,
                                    std::int32_t key) {
  const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(keys.size()));
  // The index starts at 1, which leaves 0 free to mean absent; a caller must subtract 1 before
  // indexing keys. The 64-bit counter can step past the largest count without overflow.
  for (std::int64_t i = 1; i <= n; ++i) {
    if (keys[static_cast<std::size_t>(i - 1)] == key) return static_cast<std::int32_t>(i);
  }
  return 0;
}

}  // namespace korvo
