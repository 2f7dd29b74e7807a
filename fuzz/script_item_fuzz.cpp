// Feeds arbitrary text to the operation-script reader, as a picture file's script would be.
// The split must end with items of known types whose texts lie in the script. Joining trims
// blanks, and a trailing blank can be what closed an item ("Text(\"a\" " ends at the blank,
// "Crop " is a Crop item, "Crop" is none), so the first round of join and split may merge or
// drop such items; after that, joining and splitting must change nothing. Every item that
// parses must be rebuilt by its builder into an item that parses back to the same values.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "picture_ops/script_items.h"

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void same_real(float a, float b) {
  const double x = a, y = b;
  if (std::fabs(x - y) > 1e-6 * std::max(std::fabs(x), std::fabs(y)) + 1e-44) __builtin_trap();
}

// Parses the text as every kind of item; what parses is rebuilt and read again.
void check_item(std::string_view item) {
  using namespace korvo;
  float f[3];
  std::int32_t n[6];
  std::string xml;
  if (Parse_ConOpt_Item(item, f[0], f[1], n[0])) {
    float g[2];
    std::int32_t mode;
    if (!Parse_ConOpt_Item(Build_ConOpt_Item(f[0], f[1], n[0]), g[0], g[1], mode)) __builtin_trap();
    same_real(f[0], g[0]);
    same_real(f[1], g[1]);
    if (mode != n[0]) __builtin_trap();
  }
  if (Parse_SatVal_Item(item, f[0], f[1])) {
    float g[2];
    if (!Parse_SatVal_Item(Build_SatVal_Item(f[0], f[1]), g[0], g[1])) __builtin_trap();
    same_real(f[0], g[0]);
    same_real(f[1], g[1]);
  }
  if (Parse_ColBal_Item(item, f[0], f[1], f[2])) {
    float g[3];
    if (!Parse_ColBal_Item(Build_ColBal_Item(f[0], f[1], f[2]), g[0], g[1], g[2])) __builtin_trap();
    for (int i = 0; i < 3; ++i) same_real(f[i], g[i]);
  }
  if (Parse_Gamma_Item(item, n[0], f[0], n[1], n[2], f[1], n[3], n[4], f[2], n[5])) {
    float g[3];
    std::int32_t m[6];
    if (!Parse_Gamma_Item(Build_Gamma_Item(n[0], f[0], n[1], n[2], f[1], n[3], n[4], f[2], n[5]),
                          m[0], g[0], m[1], m[2], g[1], m[3], m[4], g[2], m[5]))
      __builtin_trap();
    for (int i = 0; i < 3; ++i) same_real(f[i], g[i]);
    if (!std::equal(n, n + 6, m)) __builtin_trap();
  }
  if (Parse_Crop_Item(item, n[0], n[1], n[2], n[3])) {
    std::int32_t m[4];
    if (!Parse_Crop_Item(Build_Crop_Item(n[0], n[1], n[2], n[3]), m[0], m[1], m[2], m[3]))
      __builtin_trap();
    if (!std::equal(n, n + 4, m)) __builtin_trap();
  }
  if (Parse_Scale_Item(item, n[0], n[1], n[2], n[3], n[4])) {
    if (n[2] < 0 || n[2] > 8) __builtin_trap();
    std::int32_t m[5];
    const bool again = Parse_Scale_Item(Build_Scale_Item(n[0], n[1], n[2], n[3], n[4]), m[0],
                                        m[1], m[2], m[3], m[4]);
    // An unknown filter name reads as 0, which writes no name, which does not read.
    if (again != (n[2] != 0)) __builtin_trap();
    if (again && !std::equal(n, n + 5, m)) __builtin_trap();
  }
  if (Parse_Unsharp_Item(item, f[0], f[1], f[2], n[0], n[1], n[2])) {
    if (n[2] < 0 || n[2] > 255) __builtin_trap();
    float g[3];
    std::int32_t m[3];
    const bool again = Parse_Unsharp_Item(Build_Unsharp_Item(f[0], f[1], f[2], n[0], n[1], n[2]),
                                          g[0], g[1], g[2], m[0], m[1], m[2]);
    // Letters that name no channel read as no flags, which write no letters, which do not read.
    if (again != (n[2] != 0)) __builtin_trap();
    if (again) {
      for (int i = 0; i < 3; ++i) same_real(f[i], g[i]);
      if (!std::equal(n, n + 3, m)) __builtin_trap();
    }
  }
  if (Parse_Blur_Item(item, f[0], n[0], n[1])) {
    float g;
    std::int32_t m[2];
    const bool again = Parse_Blur_Item(Build_Blur_Item(f[0], n[0], n[1]), g, m[0], m[1]);
    if (again != (n[1] != 0)) __builtin_trap();
    if (again) {
      same_real(f[0], g);
      if (m[0] != n[0] || m[1] != n[1]) __builtin_trap();
    }
  }
  if (Parse_Text_Item(item, xml)) {
    if (xml.find('"') != std::string::npos || xml.size() > item.size()) __builtin_trap();
    std::string again;
    // Empty XML is written as an empty pair of quotes, which reads as no text at all.
    if (!xml.empty() && (!Parse_Text_Item(Build_Text_Item(xml), again) || again != xml))
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  const std::string_view script(reinterpret_cast<const char*>(data), size);

  korvo::Script_Item_List items;
  std::int32_t count = -1;
  if (korvo::Split_Script_Items(script, items, count) != count || count < 0) __builtin_trap();
  if (static_cast<std::size_t>(count) >= items.size()) __builtin_trap();
  std::size_t total = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const korvo::Script_Item& item = items[static_cast<std::size_t>(i)];
    if (item.Type < 1 || item.Type > 9 || item.Type != korvo::Script_Item_Type(item.Text))
      __builtin_trap();
    if (script.find(item.Text) == std::string_view::npos) __builtin_trap();
    total += item.Text.size() + 1;
    check_item(item.Text);
  }
  if (total > script.size() + 1) __builtin_trap();

  // Two rounds of join and split, then the script must stay as it is.
  std::string joined = korvo::Join_Script_Items(items, count);
  std::int32_t last_count = count;
  for (int round = 0; round < 2; ++round) {
    korvo::Script_Item_List again;
    std::int32_t again_count = 0;
    korvo::Split_Script_Items(joined, again, again_count);
    if (again_count > last_count) __builtin_trap();
    for (std::int32_t i = 1; i <= again_count; ++i) {
      const korvo::Script_Item& item = again[static_cast<std::size_t>(i)];
      if (trimmed(item.Text) != item.Text) __builtin_trap();
    }
    const std::string rejoined = korvo::Join_Script_Items(again, again_count);
    if (round == 1 && (again_count != last_count || rejoined != joined)) __builtin_trap();
    joined = rejoined;
    last_count = again_count;
  }

  check_item(script);
  return 0;
}
