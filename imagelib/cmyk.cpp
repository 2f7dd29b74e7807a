#include "imagelib/cmyk.h"

#include <algorithm>
#include <cmath>

namespace pelorix {

CMYK_Tables Build_CMYK_Tables(const CMYK_Parameters& parameters) {
  CMYK_Tables tables;
  const int start = std::clamp(parameters.black_level, 0, 255);
  const int threshold = std::clamp(parameters.grey_component_level, 0, 1023);

  // The gamma curve. A gamma of 0 or below, or one that is not a number, still gives entries
  // within a byte: they are limited before they become whole numbers.
  std::array<int, 256>& black = tables.black;
  for (int i = 0; i < 256; ++i) {
    const double level = 255.0 * std::pow(i / 255.0, 1.0 / parameters.gamma) + 0.5;
    black[i] = level >= 255.0 ? 255 : (level >= 0.0 ? static_cast<int>(level) : 0);
  }
  // The black start stretches the curve's upper part over start..255, then cuts below it.
  if (start < 255) {
    const std::array<int, 256> before = black;
    for (int k = 0; k <= 254 - start; ++k) black[255 - k] = before[255 - 255 * k / (255 - start)];
  }
  for (int i = 0; i <= start; ++i) black[i] = 0;

  const int quarter = threshold / 4;
  for (int i = 0; i < 256; ++i) tables.removal[i] = i <= quarter ? 0 : 2 * (i - quarter);
  return tables;
}

const CMYK_Tables& Current_CMYK_Tables() {
  static CMYK_Tables tables;
  CMYK_Parameters& parameters = CMYK_Values();
  if (!parameters.tables_current) {
    tables = Build_CMYK_Tables(parameters);
    parameters.tables_current = true;
  }
  return tables;
}

}  // namespace pelorix
