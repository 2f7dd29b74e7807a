/*
 * Answers questions about a function number or a selection button from two constant tables, so no
 * state changes here. The title, suffix and mask action lookups all go through Wand_Function and
 * turn its null into an empty string or 0, which spares their callers a range check.
 */
#include "wand/wand_functions.h"

#include <array>

namespace korvo {

namespace {

// The row index is the function number less one, so the order of rows matters: function 9 reads
// index 8, the sharpen row with mask action 11.
constexpr std::array<Wand_Function_Entry, Wand_Function_Count> Functions = {{
    {"Korvo Masked Paint", "IDI_RETOUCH_PAINT", "Preview paint", 6, "mp"},
    {"Korvo Contrast", "IDI_ADJUST_CONTRASTOPTIMIZE", "Preview contrast", 12, "con"},
    {"Korvo Saturation", "IDI_RETOUCH_SATURATION", "Preview saturation", 12, "sat"},
    {"Korvo Color Shift", "IDI_RETOUCH_COLORSHIFT", "Preview color shift", 15, "cs"},
    {"Korvo Noise", "IDI_RETOUCH_NOISE", "Preview noise reduction", 16, "no"},
    {"Korvo Color Mix", "IDI_RETOUCH_COLORMIX", "Preview color mix", 13, "cm"},
    {"Korvo Burn", "IDI_RETOUCH_BURN", "Preview burn", 9, "brn"},
    {"Korvo Dodge", "IDI_RETOUCH_DODGE", "Preview dodge", 8, "ddg"},
    {"Korvo Sharpen", "IDI_ADJUST_SHARPEN", "Preview sharpen", 11, "usm"},
    {"Korvo Blur", "IDI_ADJUST_BLUR", "Preview blur", 10, "bl"},
}};

constexpr std::array<std::int32_t, 8> Tool_Codes = {10, 11, 12, 13, 6, 8, 4, 5};

}  // namespace

const Wand_Function_Entry* Wand_Function(std::int32_t function) {
  // Tested before the subtraction, since 0 less one would turn into a huge unsigned index.
  if (function < 1 || function > Wand_Function_Count) return nullptr;
  return &Functions[static_cast<std::size_t>(function - 1)];
}

std::string Return_Function_Title(std::int32_t function) {
  const Wand_Function_Entry* entry = Wand_Function(function);
  return entry ? std::string(entry->title) : std::string();
}

std::int32_t Return_Mask_Action(std::int32_t function) {
  const Wand_Function_Entry* entry = Wand_Function(function);
  return entry ? entry->mask_action : 0;
}

std::string Return_Function_Suffix(std::int32_t function) {
  const Wand_Function_Entry* entry = Wand_Function(function);
  return entry ? std::string(entry->suffix) : std::string();
}

bool Test_Parameter_Frame_Overlay(std::int32_t function) {
  return function >= 4 && function <= 6;
}

std::int32_t Selection_Tool_Code(std::int32_t button_id) {
  // Valid IDs run from 1 to the table's size: button 5 reads index 4 and gives 6, while 0 or 9
  // gives 1.
  if (button_id < 1 || button_id > static_cast<std::int32_t>(Tool_Codes.size())) return 1;
  return Tool_Codes[static_cast<std::size_t>(button_id - 1)];
}

}  // namespace korvo
