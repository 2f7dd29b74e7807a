// Where an editing window's picture comes from: a reader of the picture's file at a reduction,
// and the size the whole picture will have once read, so that a view can show a reduced read
// at once and take the whole picture when it is there.
//
// Read(divisor) makes a new bitmap (the caller's, deleted with Delete_Bitmap) reduced by 1, 2,
// 4 or 8, or null when the file cannot be read. With Any_Thread it may run on any thread, side
// by side with the window's own work; without, only on the window's thread. Width and Height
// are the whole picture's size as it is shown (turned), 0 when not known beforehand. A source
// without Read gives no picture.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/handles.h"

namespace korvo {

struct Picture_Source {
  std::function<platform::HBITMAP(std::int32_t scale_divisor)> Read;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Any_Thread = false;
};

}  // namespace korvo
