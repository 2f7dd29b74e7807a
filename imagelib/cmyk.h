// The CMYK separation that the blur and unsharp masking use for their ink channels. Cyan,
// magenta and yellow are the complements of red, green and blue; black is generated from the
// least of the three through a black table (a gamma curve with a black start) plus a removal
// table for the grey component. Both tables follow the process-wide parameters of
// colour_models.h and are rebuilt once after each change of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "imagelib/colour_models.h"

namespace pelorix {

struct CMYK_Tables {
  std::array<int, 256> black{};    // G: the black generated from the least ink
  std::array<int, 256> removal{};  // T: the black added for the grey component
};

// The tables for a set of parameters. The black start is taken within 0 to 255 and the
// removal threshold within 0 to 1023, so both tables stay inside their 256 entries; a black
// table entry is limited to 0 to 255 whatever the gamma.
CMYK_Tables Build_CMYK_Tables(const CMYK_Parameters& parameters);

// The tables of the current process-wide parameters, rebuilt here when they were changed.
// Call it before work is split among threads; the reference stays valid until the next
// parameter change.
const CMYK_Tables& Current_CMYK_Tables();

// One pixel in ink space: the inks after black removal and the black, each 0 to 255.
struct Ink_Values {
  std::uint8_t cyan = 0;
  std::uint8_t magenta = 0;
  std::uint8_t yellow = 0;
  std::uint8_t black = 0;
  friend bool operator==(const Ink_Values&, const Ink_Values&) = default;
};

// C = 255 - R, M = 255 - G, Y = 255 - B, m the least of them,
// K = G(m) + T((C + M + Y - 2 G(m)) / 4) with the removal index kept within the table;
// the inks are C - K, M - K, Y - K and K, each limited to 0 to 255. Inline: the ink channels'
// loops call it for every pixel.
inline Ink_Values Separate_Pixel(const CMYK_Tables& tables, int red, int green, int blue) {
  const int cyan = 255 - std::clamp(red, 0, 255);
  const int magenta = 255 - std::clamp(green, 0, 255);
  const int yellow = 255 - std::clamp(blue, 0, 255);
  const int least = std::min({cyan, magenta, yellow});
  const int generated = tables.black[static_cast<std::size_t>(least)];
  // With a gamma above 1 the generated black can exceed half the inks' sum, and the index
  // would fall below the table.
  const int index = std::clamp((cyan + magenta + yellow - 2 * generated) / 4, 0, 255);
  const int black = generated + tables.removal[static_cast<std::size_t>(index)];
  const auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  return Ink_Values{byte(cyan - black), byte(magenta - black), byte(yellow - black), byte(black)};
}

// Back from an ink and the black to a colour byte: the greater of 0 and 255 - ink - black.
constexpr std::uint8_t Combine_Ink(int ink, int black) {
  const int value = 255 - ink - black;
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace pelorix
