// A stand-in for the image library in tests: a shared library of its own that makes and
// reads bitmaps through the platform library, as the real one does.
#pragma once

#include <cstdint>

#include "platform/core/handles.h"

extern "C" {

// A grey bitmap as the image library makes them: 8 bits, bottom-up, a 256-entry grey
// colour table. Null on failure.
platform::HBITMAP fake_pelorix_create_grey(std::int32_t width, std::int32_t height);

// The width of a bitmap made anywhere in the process; -1 for a handle that is not a live bitmap.
std::int32_t fake_pelorix_bitmap_width(platform::HBITMAP bitmap);

}
