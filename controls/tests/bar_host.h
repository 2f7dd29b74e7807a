// For the tests of the drawn bars: a loaded host form of a given client size in pixels with a
// green background (so every pixel a bar paints stands out), and pixel maps of a rectangle of
// its backing image written one letter per colour, compared against small committed goldens.
//
// Letters: F face, H highlight, S shadow, D dark shadow, L track light, k and f the inverted
// highlight and face of a pressed track, g the host's background, ? anything else.
// KORVO_UPDATE_GOLDENS=1 rewrites a golden that differs instead of failing.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace korvo::test {

inline constexpr platform::COLORREF kHostGreen = platform::RGB(0, 128, 0);

class Bar_Host_Form : public platform::Form {
 public:
  Bar_Host_Form(int client_width, int client_height) : platform::Form("Bar_Host_Form") {
    Load();
    set_BackColor(kHostGreen);
    set_ScaleMode(platform::vbPixels);
    // The outer size adds the sizable border (4 pixels a side) and the caption (18).
    set_Width(static_cast<float>((client_width + 8) * 15));
    set_Height(static_cast<float>((client_height + 8 + 18) * 15));
    Cls();
  }
};

inline char Pixel_Letter(platform::COLORREF c) {
  using platform::GetSysColor;
  if (c == GetSysColor(platform::COLOR_BTNFACE)) return 'F';
  if (c == GetSysColor(platform::COLOR_BTNHIGHLIGHT)) return 'H';
  if (c == GetSysColor(platform::COLOR_BTNSHADOW)) return 'S';
  if (c == GetSysColor(platform::COLOR_3DDKSHADOW)) return 'D';
  if (c == (GetSysColor(platform::COLOR_BTNHIGHLIGHT) ^ 0xFFFFFFu)) return 'k';
  if (c == (GetSysColor(platform::COLOR_BTNFACE) ^ 0xFFFFFFu)) return 'f';
  if (c == kHostGreen) return 'g';
  if (c == platform::RGB(223, 223, 223)) return 'L';
  return '?';
}

// The pixels of (left, top) to (right, bottom), both inclusive, one line per row.
inline std::string Pixel_Map(platform::Container& host, int left, int top, int right,
                             int bottom) {
  std::string map;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      map += Pixel_Letter(platform::test::backing_pixel(host, x, y));
    }
    map += '\n';
  }
  return map;
}

inline void Expect_Golden(const std::string& map, const std::string& name) {
  const std::string path = platform::test::source_path() + "/controls/tests/goldens/" + name;
  std::ifstream in(path);
  std::stringstream stored;
  stored << in.rdbuf();
  if (stored.str() == map) return;
  const char* update = std::getenv("KORVO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::ofstream(path) << map;
    return;
  }
  ADD_FAILURE() << name << " differs; drawn:\n" << map << "stored:\n" << stored.str();
}

}  // namespace korvo::test
