// The mask exports: thin C wrappers over the mask buffers, the fills and the weight, brush,
// polygon and effect masks. Each checks what it can of its arguments first: a negative or
// oversized mask, a missing array or a point outside the mask is refused (a false result,
// or nothing done) instead of reaching outside the caller's memory.
#include <cstdint>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/masks.h"

using pelorix::Guard_Export;
using pelorix::Mask_Buffer;

namespace {

// Lays `mask` over the caller's width x height bytes; false for a refused size or a
// missing array.
bool View(const std::uint8_t* memory, std::int32_t width, std::int32_t height,
          Mask_Buffer& mask) {
  const auto elements = pelorix::Mask_Elements(width, height);
  if (!elements || (memory == nullptr && *elements > 0)) return false;
  // The library writes only through the views of the arrays the caller gave it to change.
  return mask.Attach({const_cast<std::uint8_t*>(memory), *elements}, width, height);
}

bool View(std::uint16_t* memory, std::int32_t width, std::int32_t height,
          pelorix::Effect_Mask& mask) {
  const auto elements = pelorix::Mask_Elements(width, height);
  if (!elements || (memory == nullptr && *elements > 0)) return false;
  return mask.Attach({memory, *elements}, width, height);
}

}  // namespace

extern "C" {

void Clear_Mask_CPP(uint8_t* mask, int32_t width, int32_t height) {
  Guard_Export([&] {
    Mask_Buffer view;
    if (View(mask, width, height, view)) pelorix::Clear_Mask(view);
  });
}

void Clear_Effect_Mask_CPP(uint16_t* effect_mask, int32_t width, int32_t height) {
  Guard_Export([&] {
    pelorix::Effect_Mask view;
    if (View(effect_mask, width, height, view)) pelorix::Clear_Effect_Mask(view);
  });
}

void Invert_Mask_CPP(uint8_t* mask, int32_t width, int32_t height) {
  Guard_Export([&] {
    Mask_Buffer view;
    if (View(mask, width, height, view)) pelorix::Invert_Mask(view);
  });
}

void Copy_Mask_CPP(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
  Guard_Export([&] {
    Mask_Buffer from;
    Mask_Buffer to;
    if (View(source, width, height, from) && View(destination, width, height, to)) {
      pelorix::Copy_Mask(from, to);
    }
  });
}

void Cycle_Flag_Mask_State_CPP(uint8_t* mask, int32_t width, int32_t height, int32_t direction) {
  Guard_Export([&] {
    Mask_Buffer view;
    if (View(mask, width, height, view)) pelorix::Cycle_Flag_Mask_State(view, direction);
  });
}

int32_t Get_Mask_Point_Value_CPP(int32_t x, int32_t y, const uint8_t* mask, int32_t width,
                                 int32_t height) {
  return Guard_Export<int32_t>(0, [&]() -> int32_t {
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    return pelorix::Get_Mask_Point_Value(view, x, y).value_or(0);
  });
}

int32_t Rectilinearly_Rotate_Mask_CPP(uint8_t* mask, int32_t width, int32_t height,
                                      int32_t angle) {
  return Guard_Export<int32_t>(0, [&]() -> int32_t {
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    return pelorix::To_Boolean(pelorix::Rectilinearly_Rotate_Mask(view, angle));
  });
}

PelorixBitmap Create_Monochrome_Bitmap_From_Flag_Mask_CPP(const uint8_t* mask, int32_t width,
                                                          int32_t height) {
  return Guard_Export<PelorixBitmap>(nullptr, [&]() -> PelorixBitmap {
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return nullptr;
    return pelorix::Create_Monochrome_Bitmap_From_Flag_Mask(view);
  });
}

}  // extern "C"
