/*
 * Compares text records field by field, each wider comparison building on a narrower one, and
 * converts escapements to radians and back through one shared step that brings the angle into
 * range, so normalising an escapement is just a round trip through both conversions.
 */
#include "rich_text/text_style.h"

#include <cmath>

namespace korvo {

namespace {

// The foundation's normalisation, with a value that is not finite giving 0 instead of NaN.
double Angle_In_Range(double angle) { return std::isfinite(angle) ? Normalize_Angle(angle) : 0.0; }

}  // namespace

bool Fonts_Equal(const Font_Entry& a, const Font_Entry& b) {
  return a.Font_Name == b.Font_Name && a.Alternate_Font_Name == b.Alternate_Font_Name &&
         a.Pitch == b.Pitch && a.Font_Type == b.Font_Type && a.Family == b.Family &&
         a.Charset == b.Charset;
}

bool Styles_Equal(const Text_Style& a, const Text_Style& b) {
  // Exact comparison means a NaN Size or Outline_Width makes a style unequal even to itself.
  return Fonts_Equal(a, b) && a.Italic == b.Italic && a.Size == b.Size &&
         a.Strike_Through == b.Strike_Through && a.Underline == b.Underline &&
         a.Weight == b.Weight && a.Color == b.Color && a.Outline_Color == b.Outline_Color &&
         a.Outline_Width == b.Outline_Width;
}

bool Paragraph_Attributes_Equal(const Paragraph_Attributes& a, const Paragraph_Attributes& b,
                                bool layout_only) {
  const bool layout = a.align == b.align && a.height == b.height && a.leading == b.leading &&
                      a.width == b.width && a.orgx == b.orgx && a.orgy == b.orgy &&
                      a.orgpx == b.orgpx && a.orgpy == b.orgpy && a.scalex == b.scalex &&
                      a.escape % 3600 == b.escape % 3600;
  // One return serves two cases: false when the layout differs, true when it matches and nothing
  // more was asked.
  if (!layout || layout_only) return layout;
  return a.Active_Element == b.Active_Element && a.Drag_X == b.Drag_X && a.Drag_Y == b.Drag_Y;
}

double Escapement_To_Radians(std::int32_t escapement) {
  // The cast comes before the minus sign, so even the lowest 32-bit value is negated without
  // overflow. The sign flips because the two units turn in opposite directions.
  return Angle_In_Range(-(static_cast<double>(escapement) / 1800.0) * Pi);
}

std::int32_t Radians_To_Escapement(double angle) {
  // An angle within one turn keeps the result within [-3600, 0], so the conversion cannot overflow.
  return static_cast<std::int32_t>(std::nearbyint(-(Angle_In_Range(angle) / Pi) * 1800.0));
}

std::int32_t Normalize_Escapement(std::int32_t escapement) {
  // For example, 900 becomes 3 pi / 2 and comes back as -2700, while -900 becomes pi / 2 and stays
  // -900.
  return Radians_To_Escapement(Angle_In_Range(Escapement_To_Radians(escapement)));
}

// Negative zero also compares equal to 0 and gives 1, as does 0 / 0; a NaN divisor still yields
// NaN.
float Divide_Or_One(float a, float b) { return b == 0.0f ? 1.0f : a / b; }

float Multiply_Singles(float a, float b) { return a * b; }

}  // namespace korvo
