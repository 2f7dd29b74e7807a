// Plane geometry for shapes, the editing view and rotated text: distances, angles, feet of
// perpendiculars, hit tests and chains of translations, rotations and scalings; and small
// value mappings that the editing windows share.
//
// Coordinates and lengths are Singles (float); angles are Doubles in radians, measured from
// the positive x direction toward the positive y direction, which turns clockwise on a screen
// whose y grows downward. Where a step stores a Single, the value is rounded to float there,
// so results match the program's arithmetic step by step.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvo {

// The program's constants, as written to 15 significant digits.
inline constexpr double Pi = 3.14159265358979;
inline constexpr double Two_Pi = 6.28318530717958;

// One step of a transform list.
struct Transform_Entry {
  std::int32_t Kind = 0;  // 0 translate, 1 rotate about the centre, 2 scale about it; others do nothing
  float Center_X = 0;
  float Center_Y = 0;
  float Value_X = 0;  // the offset of a translation, or the factor of a scaling
  float Value_Y = 0;
  double Angle = 0;  // of a rotation
};

inline constexpr std::int32_t Transform_Translate = 0;
inline constexpr std::int32_t Transform_Rotate = 1;
inline constexpr std::int32_t Transform_Scale = 2;

// The distance between the points, computed in double precision.
float Get_Distance(float x1, float y1, float x2, float y2);
// The angle in 0 .. 2 pi: 2 pi is added to a negative angle until it is 0 or more, and
// subtracted from a larger one while it is above 2 pi (2 pi itself stays).
double Normalize_Angle(double angle);
// The direction of the vector from point 1 to point 2. A vector along y gives exactly pi / 2
// (downward) or 3 pi / 2 (upward, or no vector at all); one along x exactly 0 or pi.
double Get_Vector_Angle(float x1, float y1, float x2, float y2);
// The smaller of the two ways between two directions in 0 .. 2 pi: 0 .. pi, and 0 for equal
// directions.
double Get_Angle_Difference(double a, double b);
// The point at the angle and radius from the centre.
void Get_Polar_Point(float cx, float cy, double angle, float radius, float& x, float& y);
// The point t of the way from point 1 to point 2.
void Interpolate_Point(float x1, float y1, float x2, float y2, double t, float& x, float& y);
// False for a vertical line (y untouched); else y of the line at x, through a slope stored as
// a Single.
bool Get_Line_Y_At_X(float x1, float y1, float x2, float y2, float x, float& y);
// False for equal slopes; else the crossing of the two lines through the points.
bool Intersect_Slope_Lines(float x1, float y1, double slope1, float x2, float y2, double slope2,
                           float& x, float& y);
// The foot of the perpendicular from (px, py) onto the line through the two points.
void Get_Perpendicular_Foot(float x1, float y1, float x2, float y2, float px, float py, float& fx,
                            float& fy);
// The distance from the point to its foot on the line; the foot comes back in fx, fy.
float Get_Point_Line_Distance(float x1, float y1, float x2, float y2, float px, float py,
                              float& fx, float& fy);
// True when the point lies within tolerance (negative counts as 0) of the line through the
// segment and its foot lies in the segment's bounding box widened by tolerance.
bool Point_Near_Segment(float x1, float y1, float x2, float y2, float px, float py,
                        float tolerance);
// Moves the point through entries 1 .. count (entries[0] is entry 1), or with inverse through
// count .. 1, each undone: a translation subtracted, a rotation turned back, a scaling divided
// (a factor of 0 leaves its coordinate). A rotation by 0 does nothing. A count beyond the
// entries given stops at the last one.
void Apply_Transform_List(float& x, float& y, std::span<const Transform_Entry> entries,
                          std::int32_t count, bool inverse);

// a when a <= b, else b.
float Min_Single(float a, float b);
// b when a <= b, else a.
float Max_Single(float a, float b);
// a when a <= b, else b.
std::int32_t Min_Long(std::int32_t a, std::int32_t b);

// factor x whole number as a Single; a product beyond the Single range raises RuntimeError 6.
float Long_Times_Single(std::int32_t whole_number, float factor);
// Maps a threshold slider onto low .. high along a power curve: low + (high - low) raised to
// (value - minimum) / (maximum - minimum) when value is above low, else low. So the answer is
// about low + 1 just above the slider's minimum and high at its maximum. A slider without a
// range (maximum = minimum) answers high.
float Slider_Power_Value(std::int32_t minimum, std::int32_t maximum, std::int32_t value,
                         std::int32_t low, std::int32_t high);
// The factor a factor slider stands for: 1 at value 0, 9.9 ^ (value / maximum) above it and
// 0.1 ^ |value / minimum| below it, so it runs geometrically from 0.1 at the minimum to 9.9
// at the maximum, each side scaled by its own end. A side whose end is 0 has no length to
// scale by: a value on it answers 1.
float Slider_Factor(std::int32_t minimum, std::int32_t maximum, std::int32_t value);
// The legend of a factor slider: Slider_Factor formatted "0.0#" (0.1, 1.0, 3.15, 9.9).
std::string Format_Slider_Factor(std::int32_t minimum, std::int32_t maximum, std::int32_t value);
// The legend of a slider whose steps are scale each (a radius in half pixels): value x scale
// as Long_Times_Single gives it, formatted "0.0". A product beyond the Single range raises
// RuntimeError 6.
std::string Format_Slider_Scaled(std::int32_t value, float scale);
// The legend of a threshold slider: Slider_Power_Value rounded to a whole number (halves to
// the even neighbour) and formatted "0".
std::string Format_Slider_Power(std::int32_t minimum, std::int32_t maximum, std::int32_t value,
                                std::int32_t low, std::int32_t high);

// The names the Adjust and Retouch windows know the same functions by.
inline constexpr auto& Slider_Position_To_Factor = Slider_Factor;
inline constexpr auto& Format_Factor_Legend = Format_Slider_Factor;
inline constexpr auto& Format_Scaled_Legend = Format_Slider_Scaled;
inline constexpr auto& Format_Level_Legend = Format_Slider_Power;

// The value limited to -200 .. 200.
std::int32_t Clamp_To_200(std::int32_t value);
// The first index i in 1 .. count at which the window's list of picture keys holds key
// (keys[0] is index 1; a count beyond the list stops at its end); 0 when count is below 1 or
// the key is absent.
std::int32_t Find_Picture_Key_Index(std::span<const std::int32_t> keys, std::int32_t count,
                                    std::int32_t key);

}  // namespace korvo
