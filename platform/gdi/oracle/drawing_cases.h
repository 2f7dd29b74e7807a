// Drawing cases for checking the drawing layer against another implementation of the same
// calls. One source builds twice: natively over platform/gdi (through win32_names.h) and with
// a Windows compiler over <windows.h>, so both sides run exactly the same calls on the same
// sections and their pixels can be compared one by one (scripts/gdi-oracle.sh does that).
//
// Each case draws on a fresh top-down section of 1, 8, 24 or 32 bits, prepared with a known
// ground (white, or coloured stripes for the raster operations that read the target). Sections
// of 1 and 8 bits have fixed colour tables: black and white, and a 6x6x6 colour cube followed
// by greys. The cases use colours from those tables, so no colour is matched to a palette.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/gdi/oracle/win32_names.h"
#endif

namespace platform::oracle {

enum class Ground { White, Stripes };

struct DrawingCase {
  std::string name;
  int width = 0, height = 0, bits = 32;
  Ground ground = Ground::White;
  std::function<void(HDC)> draw;
};

// Every case, in a fixed order with unique names.
std::vector<DrawingCase> drawing_cases();

// A drawn section's pixels, row by row from the top: colour-table indices at 1 and 8 bits,
// 0xRRGGBB at 24 and 32 (the fourth byte of 32-bit pixels is not compared).
struct Picture {
  int width = 0, height = 0, bits = 0;
  std::vector<std::uint32_t> values;
};

// Draws the case on a new memory DC and section; an empty picture when they cannot be made.
Picture draw_case(const DrawingCase& c);

}  // namespace platform::oracle
