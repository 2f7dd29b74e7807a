// How the program's controls keep their design values in a property bag: colours as Longs
// holding the OLE colour's bits, and reading that skips a value which will not convert (or
// is refused) so that the property keeps what it had and reading goes on.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/colors.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

// Colours are stored as Longs with the OLE colour's bits (system colours read negative).
inline platform::rt::Long Color_Bits(platform::OLE_COLOR c) {
  return static_cast<platform::rt::Long>(c);
}

// A stored colour read as a number: the Long bit pattern, or the colour's own unsigned value.
// Anything else raises 380.
inline platform::OLE_COLOR Color_From_Number(double v) {
  if (!(v >= -2147483648.0 && v <= 4294967295.0) || v != std::floor(v)) {
    throw platform::rt::RuntimeError(380);
  }
  return static_cast<platform::OLE_COLOR>(static_cast<std::int64_t>(v) & 0xFFFFFFFFll);
}

// Runs one step of reading a property set: a value that will not convert or is refused is
// skipped, and reading goes on.
template <class F>
void Read_Guarded(F&& read) {
  try {
    read();
  } catch (const platform::rt::RuntimeError&) {
  }
}

}  // namespace korvo
