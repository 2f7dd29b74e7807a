// The plain rules of the Zoom View window's selection tools and mask settings, tested as tables
// without a window: which tool a tool or sample check gives the view and which checks it clears,
// the mask operation codes of the wand and the shapes, the reading of the typed tolerances,
// island sizes and paint weights (texts that do not convert never raise), and the counting of a
// mask's undo states.
//
// Mask operation codes: 1 new selection, 2 add, 3 subtract, 4 subtract within the selection.
// Modifier bits: 1 Shift, 2 Ctrl, 4 Alt; buttons: 1 left, 2 right.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvo {

// The window's eleven tool and sample checks.
enum class Tool_Check : std::int8_t {
  Rectangle,
  Ellipse,
  Polyline,
  Wand,
  Alternate_Wand,
  Shadow_Set,
  Highlight_Set,
  Sample_Range,
  Rectangle_Range,
  Ellipse_Range,
  Polyline_Range,
};

// What a click on a tool check asks: the view's tool code, and the checks to clear.
struct Tool_Choice {
  std::int32_t Tool = 2;
  std::vector<Tool_Check> Cleared;
};

// The tool after a click that left `clicked` checked (now_checked) or unchecked, in the
// window's mode, with the colour-sample check of masked paint on or off. The view's point
// tool (2) unless the click checked a shape check (rectangle 6, ellipse 8, polyline 4) or a
// wand (10; 2 in masked paint while colour sampling). An unchecked wand gives 2 in analysis and
// 10 in every other mode; any other unchecked check gives 2 and clears nothing.
Tool_Choice Select_Tool_Rule(Tool_Check clicked, bool now_checked, std::int32_t mode,
                             bool color_sample_checked);

// Which mask option is selected: add, subtract, or neither.
enum class Mask_Option : std::int8_t { Add, Subtract, Neither };

// The wand's operation code without Alt: add left 2, right 4; subtract left 4, right 2;
// neither 1.
std::int32_t Wand_Operation(Mask_Option option, std::int16_t button);
// A shape's operation code: add 2 (3 with Alt), subtract 3 (2 with Alt), neither 1.
std::int32_t Shape_Operation(Mask_Option option, std::int16_t shift);

// The three wand tolerances from their texts: a text of digits only gives its number, any
// other (a sign, a blank, "", one beyond 32 bits) 0; then clamped to 0 .. 360 for hue in HSV
// and to 0 .. 255 otherwise.
std::array<std::int32_t, 3> Wand_Tolerances(std::string_view first, std::string_view second,
                                            std::string_view third, bool hsv);
// The island size: the number of a text of digits only that fits 32 bits, else 1024.
std::int32_t Island_Size(std::string_view text);
// A paint weight 0 .. 255 from its text: 255 times the percentage (with "%": the number before
// it over 100; without: the number itself, or over 100 when above 1), halves to even; 0 for a
// text that is no such number.
std::int32_t Paint_Weight(std::string_view text);

// The undo states of one flag mask: how many states are valid (1 .. 8) and minus the number
// undone since the last change.
struct Mask_History {
  static constexpr std::int32_t Most_States = 8;
  std::int32_t State_Count = 1;
  std::int32_t Undo_Offset = 0;

  // A change: undone states are dropped, then one state is added (at most eight).
  void Advance();
  void Reset() { State_Count = 1, Undo_Offset = 0; }
  bool Can_Undo() const;
  bool Can_Redo() const;
};

}  // namespace korvo
