/*
 * Maps a colour value to its English name by a linear search of one table held in a function-local
 * static. The first lookup finds the table unfilled and builds it; later lookups go straight to
 * the search.
 */
#include "foundation/named_colors.h"

#include <array>
#include <string_view>

namespace korvo {

namespace {

struct Named_Color {
  std::int32_t Value = 0;  // red in the low byte
  std::string_view Name;
};

struct Color_Table_State {
  std::array<Named_Color, 31> Color_Table{};  // entries 1 to 30
  bool Filled = false;
};

Color_Table_State& color_table() {
  static Color_Table_State state;
  return state;
}

}  // namespace

void Build_Color_Table() {
  // The names are views of string literals, which last for the whole run, so copying an entry
  // never leaves its name dangling.
  static constexpr Named_Color entries[30] = {
      {0x000000, "Black"},          {0x404040, "Dark Gray"},       {0x808080, "Gray"},
      {0xC0C0C0, "Light Gray"},     {0xE0E0E0, "Highlight Gray"},  {0xFFFFFF, "White"},
      {0x0000FF, "Red"},            {0x00FFFF, "Yellow"},          {0x00FF00, "Green"},
      {0xFFFF00, "Cyan"},           {0xFF0000, "Blue"},            {0xFF00FF, "Magenta"},
      {0x000080, "Dark Red"},       {0x008080, "Dark Yellow"},     {0x008000, "Dark Green"},
      {0x808000, "Dark Cyan"},      {0x800000, "Dark Blue"},       {0x800080, "Dark Magenta"},
      {0x8080FF, "Light Red"},      {0x80FFFF, "Light Yellow"},    {0x80FF80, "Light Green"},
      {0xFFFF80, "Light Cyan"},     {0xFF8080, "Light Blue"},      {0xFF80FF, "Light Magenta"},
      {0xC0C0FF, "Highlight Red"},  {0xC0FFFF, "Highlight Yellow"}, {0xC0FFC0, "Highlight Green"},
      {0xFFFFC0, "Highlight Cyan"}, {0xFFC0C0, "Highlight Blue"},  {0xFFC0FF, "Highlight Magenta"},
  };
  Color_Table_State& state = color_table();
  // Entries move up by one: "Black" goes from index 0 to slot 1, and slot 0 keeps value 0 with an
  // empty name.
  for (std::size_t i = 0; i < 30; ++i) state.Color_Table[i + 1] = entries[i];
  state.Filled = true;
}

std::string Return_Color_Name(std::int32_t color) {
  Color_Table_State& state = color_table();
  if (!state.Filled) Build_Color_Table();
  if (color == -1) return "None";
  // Starting at 1 matters: slot 0 also has value 0, so a search from there would answer black with
  // an empty name.
  for (std::size_t i = 1; i <= 30; ++i) {
    if (state.Color_Table[i].Value == color) return std::string(state.Color_Table[i].Name);
  }
  return {};
}

}  // namespace korvo
