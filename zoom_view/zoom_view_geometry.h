// The plain rules of the Zoom View window's scale, rotate and perspective modes: the filters
// they offer, how the size and resolution boxes are read and written, the proportional size,
// the correction angle of a line drawn along a tilted edge, and the spans that remap a
// trapezoid. No window is needed for any of them, so they are tested as tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvo {

// A filter the interpolation lists offer: its text and its code in the Scale script item.
struct Interpolation_Filter {
  const char* Text;
  std::int32_t Code;
};

// The seven filters, Triangle (2) to Mitchell (8), in list order. Box (1) is not offered.
std::span<const Interpolation_Filter> Interpolation_Filters();

// The other side of a picture of own_side by other_side pixels when one side is typed, keeping
// its proportions: (typed x other + own \ 2) \ own, in 64 bits. The typed text is read as a
// whole number, its sign dropped; a text that is no number counts as 0. A side of 0 or below
// gives 0.
std::int64_t Proportional_Side(std::string_view typed, std::int32_t own_side,
                               std::int32_t other_side);

// A new width or height typed for a scale: a whole number of at least 1 that fits 32 bits,
// blanks around allowed ("12", " 12 ", "+12"). nullopt for anything else ("", "0", "-5",
// "12.5", "abc").
std::optional<std::int32_t> Read_Picture_Side(std::string_view text);

// The largest resolution a box takes: a JPEG stores its densities in 16 bits.
inline constexpr std::int32_t Largest_Resolution = 65535;

// A resolution box: the whole number typed, above 65535 read as 65535; -1 (not set) for a
// text that is empty, no number or below 1.
std::int32_t Read_Resolution_Text(std::string_view text);
// A resolution as its box shows it: the decimal number, or "" below 1.
std::string Resolution_Text(std::int32_t resolution);

// The counter-clockwise angle, 0 to 360 degrees, that brings a line from (x1, y1) to (x2, y2)
// (picture pixels, y downward) to the horizontal when it lies nearer the horizontal and to the
// vertical otherwise; 0 for a line that is already either. A line falling 10 pixels over 100 to
// the right is turned back counter-clockwise, by 5.710593 degrees.
float Rotation_From_Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The angle as its box shows it: the Single's general text ("354.2894").
std::string Angle_Text(float angle);

// The x corners of a trapezoid whose top and bottom are horizontal (picture pixels).
struct Trapezoid_Corners {
  std::int32_t Top_Left = 0, Top_Right = 0, Bottom_Left = 0, Bottom_Right = 0;
};

// The source spans of the top and bottom rows (s1 to s2, s3 to s4) and their destination spans
// (d1 to d2, d3 to d4), as the horizontal distortion takes them.
struct Perspective_Spans {
  std::int32_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
  std::int32_t D1 = 0, D2 = 0, D3 = 0, D4 = 0;
};

// Cropping: the trapezoid stretched onto the whole width of a picture `width` pixels wide.
Perspective_Spans Crop_Spans(std::int32_t width, const Trapezoid_Corners& corners);

// Expanding: the whole of each row widened by its own factor, width / (edge width), so that
// the trapezoid's sides become vertical and the picture grows wider. nullopt while an edge is
// narrower than one pixel or a span does not fit a 32-bit whole number.
std::optional<Perspective_Spans> Expand_Spans(std::int32_t width, const Trapezoid_Corners& corners);

}  // namespace korvo
