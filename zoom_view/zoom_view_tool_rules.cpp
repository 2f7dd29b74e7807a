/*
 * Works out what a tool check, a mask click, a typed number or an undo step means, without
 * touching a control. Select_Tool_Rule answers a click on a check with a tool number and the
 * checks to clear. The operation functions combine a mask option with the button or key held, and
 * the text readers give a number even for text they cannot read. Mask_History alone keeps state:
 * how many mask states there are and how far back the person has gone.
 */
#include "zoom_view/zoom_view_tool_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/numbers.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

using T = Tool_Check;

constexpr std::int32_t Analysis_Mode = 2;
constexpr std::int32_t Masked_Paint_Mode = 6;

constexpr T Shape_And_Wand_Checks[] = {T::Rectangle, T::Ellipse, T::Polyline, T::Wand,
                                       T::Alternate_Wand};
constexpr T Sample_Checks[] = {T::Shadow_Set,      T::Highlight_Set,  T::Sample_Range,
                               T::Rectangle_Range, T::Ellipse_Range, T::Polyline_Range};

bool Is_Wand(T check) { return check == T::Wand || check == T::Alternate_Wand; }

// The other checks of the clicked one's group.
std::vector<T> Others_Of(T clicked) {
  // The sample checks and the shape and wand checks are separate groups; a click in one clears
  // nothing in the other.
  std::vector<T> others;
  const bool sample = std::find(std::begin(Sample_Checks), std::end(Sample_Checks), clicked) !=
                      std::end(Sample_Checks);
  if (sample) {
    for (T check : Sample_Checks) {
      if (check != clicked) others.push_back(check);
    }
  } else {
    for (T check : Shape_And_Wand_Checks) {
      if (check != clicked) others.push_back(check);
    }
  }
  return others;
}

std::int32_t Tool_Of(T clicked, std::int32_t mode, bool color_sample_checked) {
  switch (clicked) {
    case T::Rectangle:
    case T::Rectangle_Range: return 6;
    case T::Ellipse:
    case T::Ellipse_Range: return 8;
    case T::Polyline:
    case T::Polyline_Range: return 4;
    case T::Wand:
    // In masked painting with the colour sample checked, a wand gives tool 2 in place of 10.
    case T::Alternate_Wand: return mode == Masked_Paint_Mode && color_sample_checked ? 2 : 10;
    default: return 2;
  }
}

// The number of a digits-only text that fits 32 bits.
bool Read_Digits(std::string_view text, std::int32_t& value) {
  // On failure value is not written, so a caller's starting value serves as its default.
  if (!Is_All_Digits(text)) return false;
  std::int32_t number = 0;
  if (!Read_Long_Text(text, number)) return false;
  value = number;
  return true;
}

}  // namespace

Tool_Choice Select_Tool_Rule(Tool_Check clicked, bool now_checked, std::int32_t mode,
                             bool color_sample_checked) {
  if (!now_checked) {
    // Unchecking a wand goes to tool 2 only in analysis mode, otherwise to 10. Unchecking clears
    // no other check.
    if (Is_Wand(clicked)) return {mode == Analysis_Mode ? 2 : 10, {}};
    return {2, {}};
  }
  return {Tool_Of(clicked, mode, color_sample_checked), Others_Of(clicked)};
}

std::int32_t Wand_Operation(Mask_Option option, std::int16_t button) {
  // Without the left button the operation is reversed: Add gives 4, the number Subtract has with
  // it.
  const bool left = (button & 1) != 0;
  switch (option) {
    case Mask_Option::Add: return left ? 2 : 4;
    case Mask_Option::Subtract: return left ? 4 : 2;
    case Mask_Option::Neither: return 1;
  }
  return 1;
}

std::int32_t Shape_Operation(Mask_Option option, std::int16_t shift) {
  const bool alt = (shift & 4) != 0;
  switch (option) {
    case Mask_Option::Add: return alt ? 3 : 2;
    case Mask_Option::Subtract: return alt ? 2 : 3;
    case Mask_Option::Neither: return 1;
  }
  return 1;
}

std::array<std::int32_t, 3> Wand_Tolerances(std::string_view first, std::string_view second,
                                            std::string_view third, bool hsv) {
  std::array<std::int32_t, 3> tolerances{0, 0, 0};
  const std::string_view texts[3] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    Read_Digits(texts[i], tolerances[static_cast<std::size_t>(i)]);
    // Only the first HSV value, the hue, may reach 360: "300" stays 300 there and becomes 255
    // elsewhere.
    const std::int32_t most = hsv && i == 0 ? 360 : 255;
    tolerances[static_cast<std::size_t>(i)] = std::clamp(tolerances[static_cast<std::size_t>(i)], 0, most);
  }
  return tolerances;
}

std::int32_t Island_Size(std::string_view text) {
  // Kept when the text is not a plain number.
  std::int32_t size = 1024;
  Read_Digits(text, size);
  return size;
}

std::int32_t Paint_Weight(std::string_view text) {
  if (!Is_Percent_Number(text)) return 0;
  float fraction = 0;
  try {
    fraction = Percent_Text_To_Fraction(text, 1.0f);
  } catch (const platform::rt::RuntimeError&) {
    // "." or "%" alone, or a number beyond the runtime's range: the weight stays 0.
    return 0;
  }
  // A fraction of 0.5 gives 127.5, which rounds to the even 128.
  const double weight = std::nearbyint(255.0 * static_cast<double>(fraction));
  if (!std::isfinite(weight)) return 0;
  return static_cast<std::int32_t>(std::clamp(weight, 0.0, 255.0));
}

void Mask_History::Advance() {
  // A new state replaces the undone ones: 5 states at offset -2 become 3, then 4 with the new one.
  if (Undo_Offset < 0) State_Count += Undo_Offset;
  State_Count = std::min(State_Count + 1, Most_States);
  Undo_Offset = 0;
}

// One state must remain to go back to: with 3 states, offset -1 allows an undo (2 < 3) and -2 does
// not.
bool Mask_History::Can_Undo() const { return std::abs(Undo_Offset - 1) < State_Count && State_Count > 0; }
bool Mask_History::Can_Redo() const { return Undo_Offset < 0 && State_Count > 0; }

}  // namespace korvo
