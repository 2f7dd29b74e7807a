// The folder tree's setup string comes from the settings, which people edit and exchange:
// whatever the text, reading it stays inside it and ends, and what it reads writes back to a
// string that reads to the same options and aliases.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foldertree/setup_text.h"

namespace {

bool same(const ferngate::Tree_Options& a, const ferngate::Tree_Options& b) {
  return a.Colour_Visited_Folders == b.Colour_Visited_Folders && a.Show_Most_Recent_Match == b.Show_Most_Recent_Match &&
         a.Auto_Select_New_Media == b.Auto_Select_New_Media && a.Prompt_Select_New_Media == b.Prompt_Select_New_Media;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ferngate::Setup_Reading first = ferngate::Parse_Setup_String(text, ferngate::Tree_Options{});
  if (!first.aliases) return 0;
  for (const auto& alias : *first.aliases) {
    if (alias.name.size() > static_cast<std::size_t>(ferngate::kAlias_Name_Capacity)) __builtin_trap();
  }
  const std::string written = ferngate::Setup_String_Text(first.options, *first.aliases);
  const ferngate::Setup_Reading again = ferngate::Parse_Setup_String(written, ferngate::Tree_Options{});
  if (again.illegal || !same(again.options, first.options)) __builtin_trap();
  const auto& a = *first.aliases;
  const std::size_t count = again.aliases ? again.aliases->size() : 0;
  // A list of no pairs cannot be written; every other list reads back pair for pair.
  if (count != a.size()) __builtin_trap();
  for (std::size_t i = 0; i < count; ++i) {
    if ((*again.aliases)[i].name != a[i].name || (*again.aliases)[i].path != a[i].path) __builtin_trap();
  }
  return 0;
}
