/*
 * Builds the readout texts from plain numbers and decides when a mouse move may replace them. The
 * colour functions return two labels of three lines each, red to blue and hue to value, put
 * together from the same small line helpers. Nothing is stored, so the caller has to remember
 * whether an area's ranges are on show.
 */
#include "zoom_view/zoom_view_readouts.h"

namespace korvo {

namespace {

constexpr const char* Line_Break = "\r\n";

std::string Right_Aligned(std::int32_t value, std::size_t width) {
  std::string text = std::to_string(value);
  // The test also guards the subtraction, which is unsigned and would wrap to a huge count for a
  // longer text. A minus sign takes one of the places.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Point_Line(const char* name, std::int32_t first, std::int32_t second, bool both) {
  std::string line = std::string(name) + ": " + std::to_string(first);
  if (both) line += " / " + std::to_string(second);
  return line;
}

std::string Range_Line(const char* name, std::int32_t low, std::int32_t high) {
  return std::string(name) + ": " + std::to_string(low) + " - " + std::to_string(high);
}

std::string Three_Lines(const std::string& a, const std::string& b, const std::string& c) {
  return a + Line_Break + b + Line_Break + c;
}

}  // namespace

std::string Position_Text(std::int32_t x, std::int32_t y) {
  return "X: " + Right_Aligned(x, 5) + ", Y: " + Right_Aligned(y, 5);
}

Colour_Texts Point_Colour_Texts(const Colour_Sample& a, const Colour_Sample& b) {
  // One differing component puts the second value on all six lines, so an equal red still reads
  // "R: 120 / 120".
  const bool both = !(a == b);
  return {Three_Lines(Point_Line("R", a.R, b.R, both), Point_Line("G", a.G, b.G, both),
                      Point_Line("B", a.B, b.B, both)),
          Three_Lines(Point_Line("H", a.H, b.H, both), Point_Line("S", a.S, b.S, both),
                      Point_Line("V", a.V, b.V, both))};
}

Colour_Texts Area_Range_Texts(const Colour_Sample& low, const Colour_Sample& high) {
  return {Three_Lines(Range_Line("R", low.R, high.R), Range_Line("G", low.G, high.G),
                      Range_Line("B", low.B, high.B)),
          Three_Lines(Range_Line("H", low.H, high.H), Range_Line("S", low.S, high.S),
                      Range_Line("V", low.V, high.V))};
}

bool Keeps_Area_Readout(bool area_readout_shown, std::int32_t view_tool, std::int32_t mode,
                        bool color_sample_checked) {
  // The sample check matters in masked paint only; analysis keeps its ranges without it.
  const bool shape_tool = view_tool == 6 || view_tool == 8 || view_tool == 4;
  return area_readout_shown && shape_tool && (mode == 2 || (mode == 6 && color_sample_checked));
}

}  // namespace korvo
