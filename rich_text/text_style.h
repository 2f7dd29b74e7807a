// Equality of fonts, styles and paragraph geometry, and the conversions between a
// paragraph's escapement (tenths of a degree, counter-clockwise on the screen) and an angle
// in radians (clockwise, in [0, 2 pi], with the program's constants Pi and Two_Pi). No state.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "rich_text/text_records.h"

namespace korvo {

// Face name, alternative name (both case-sensitive), pitch, type, family and character set;
// the font number is not compared.
bool Fonts_Equal(const Font_Entry& a, const Font_Entry& b);
// Fonts_Equal plus every character field; Size and Outline_Width as exact Singles.
bool Styles_Equal(const Text_Style& a, const Text_Style& b);
// The layout fields equal and the escapements equal modulo 3600 (the remainder keeps the
// sign, so 3700 matches 100 but -100 does not match 3500). Without layout_only the
// frame-editing fields Active_Element, Drag_X and Drag_Y must match too. AlterWidth never
// counts.
bool Paragraph_Attributes_Equal(const Paragraph_Attributes& a, const Paragraph_Attributes& b,
                                bool layout_only);

// Escapement 900 (a quarter turn counter-clockwise) is 3 pi / 2.
double Escapement_To_Radians(std::int32_t escapement);
// The inverse, rounded half to even: a value in [-3600, 0]; 0 for an angle that is not finite.
std::int32_t Radians_To_Escapement(double angle);
// The value in [-3600, 0] that differs from the argument by whole turns.
std::int32_t Normalize_Escapement(std::int32_t escapement);

// a / b, or 1 when b is 0 (a text without a picture scale keeps a usable size).
float Divide_Or_One(float a, float b);
float Multiply_Singles(float a, float b);

}  // namespace korvo
