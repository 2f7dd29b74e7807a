// What a histogram control shows, read from its backing image: the light grey background and
// the grey of luminance bars.
#pragma once

#include "platform/core/colors.h"
#include "platform/forms/control.h"
#include "platform/forms/testing/test_support.h"

namespace korvo::testing {

inline constexpr platform::COLORREF kBackground = platform::RGB(192, 192, 192);
inline constexpr platform::COLORREF kGreyBar = platform::RGB(128, 128, 128);

// True when every pixel of the control's client area is the background.
inline bool Only_Background(platform::Container& control) {
  for (int y = 0; y < control.client_height(); ++y) {
    for (int x = 0; x < control.client_width(); ++x) {
      if (platform::test::backing_pixel(control, x, y) != kBackground) return false;
    }
  }
  return true;
}

}  // namespace korvo::testing
