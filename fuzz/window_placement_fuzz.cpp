// Feeds arbitrary bytes to the window-placement reader, as a stored placement value would be
// after someone edited the settings by hand. It must not read outside the text, stop moving
// forward or give values outside their bounds, and what it read must be written and read back
// unchanged (in whole twips, ratios to three decimals).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/window_placement_text.h"
#include "platform/runtime/rt_convert.h"

namespace {

namespace rt = platform::rt;

void Check_Bounds(float value, float maximum) {
  if (!(value >= 0 && value <= maximum)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  float left = 0, top = 0, width = 0, height = 0;
  rt::Variant ratios;
  korvo::Parse_Window_Placement(bytes, left, top, width, height, ratios);
  for (float v : {left, top, width, height}) Check_Bounds(v, 2147483648.0f);
  if (ratios.is_array()) {
    if (rt::LBound(ratios) != 1) __builtin_trap();
    for (const rt::Variant& r : ratios.array().elements()) {
      Check_Bounds(static_cast<float>(rt::CDbl(r)), 1.0f);
    }
  } else if (rt::CDbl(ratios) != 0) {
    __builtin_trap();
  }

  // Stored and read again: whole twips and three-decimal ratios.
  const std::string written = korvo::Build_Window_Placement_Text(
      std::nearbyint(left), std::nearbyint(top), std::nearbyint(width), std::nearbyint(height),
      ratios);
  float left2 = 0, top2 = 0, width2 = 0, height2 = 0;
  rt::Variant ratios2;
  korvo::Parse_Window_Placement(written, left2, top2, width2, height2, ratios2);
  // Singles hold whole numbers exactly only up to 2^24; a larger one is written rounded to
  // the nearest Single and may then fall outside the bounds.
  const auto same = [](float read, float again) {
    const float whole = std::nearbyint(read);
    return whole >= 16777216.0f || again == whole;
  };
  if (!same(left, left2) || !same(top, top2) || !same(width, width2) || !same(height, height2)) {
    __builtin_trap();
  }
  if (ratios.is_array() != ratios2.is_array()) __builtin_trap();
  if (ratios.is_array()) {
    const auto a = ratios.array().elements();
    const auto b = ratios2.array().elements();
    if (a.size() != b.size()) __builtin_trap();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::fabs(rt::CDbl(a[i]) - rt::CDbl(b[i])) > 0.0005 + 1e-9) __builtin_trap();
    }
  }
  return 0;
}
