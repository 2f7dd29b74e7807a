// The mask exports: thin C wrappers over the mask buffers, the fills and the weight, brush,
// polygon and effect masks. Each checks what it can of its arguments first: a negative or
// oversized mask, a missing array or a point outside the mask is refused (a false result,
// or nothing done) instead of reaching outside the caller's memory.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/fills.h"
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

// The tolerance exports take the mask's size from the bitmap.
template <class Select>
int32_t Tolerance_Export(PelorixBitmap bitmap, int32_t x, int32_t y, int32_t radius,
                         int32_t tolerance1, int32_t tolerance2, int32_t tolerance3,
                         uint8_t* mask, int32_t operation, int32_t adjacent_only,
                         Select&& select) {
  return Guard_Export<int32_t>(0, [&] {
    const pelorix::Bitmap_Object source(bitmap);
    Mask_Buffer view;
    if (!View(mask, source.Width(), source.Height(), view)) return 0;
    pelorix::Tolerance_Selection selection;
    selection.x = x;
    selection.y = y;
    selection.radius = radius;
    selection.tolerance[0] = tolerance1;
    selection.tolerance[1] = tolerance2;
    selection.tolerance[2] = tolerance3;
    selection.operation = operation;
    selection.adjacent_only = pelorix::Is_True(adjacent_only);
    return pelorix::To_Boolean(select(source, view, selection, pelorix::Fill_Limits{}));
  });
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

int32_t Paint_Fill_Mask_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask, int32_t width,
                                       int32_t height) {
  return Guard_Export<int32_t>(0, [&] {
    Mask_Buffer view;
    return pelorix::To_Boolean(View(mask, width, height, view) &&
                               pelorix::Paint_Fill_Mask_From_Point(view, x, y));
  });
}

int32_t Paint_Fill_To_Blocking_Mask_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask,
                                                   const uint8_t* blocking_mask, int32_t width,
                                                   int32_t height) {
  return Guard_Export<int32_t>(0, [&] {
    Mask_Buffer view;
    Mask_Buffer blocking;
    return pelorix::To_Boolean(
        View(mask, width, height, view) && View(blocking_mask, width, height, blocking) &&
        pelorix::Paint_Fill_To_Blocking_Mask_From_Point(view, blocking, x, y));
  });
}

int32_t Count_Size_Of_Mask_Island_CPP(int32_t x, int32_t y, const uint8_t* mask, int32_t width,
                                      int32_t height, int32_t* out_count) {
  return Guard_Export<int32_t>(0, [&] {
    if (out_count == nullptr) return 0;
    *out_count = 0;
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    const auto count = pelorix::Count_Size_Of_Mask_Island(view, x, y);
    if (!count) return 0;
    *out_count = static_cast<int32_t>(std::min<std::uint64_t>(*count, INT32_MAX));
    return pelorix::To_Boolean(true);
  });
}

int32_t Toggle_Mask_Islands_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask, int32_t width,
                                           int32_t height, int32_t largest_island) {
  return Guard_Export<int32_t>(0, [&] {
    Mask_Buffer view;
    return pelorix::To_Boolean(
        View(mask, width, height, view) &&
        pelorix::Toggle_Mask_Islands_From_Point(view, x, y, largest_island));
  });
}

int32_t Calculate_RGB_Tolerance_Mask_From_Point_CPP(PelorixBitmap bitmap, int32_t x, int32_t y,
                                                    int32_t radius, int32_t red_tolerance,
                                                    int32_t green_tolerance,
                                                    int32_t blue_tolerance, uint8_t* mask,
                                                    int32_t operation, int32_t adjacent_only) {
  return Tolerance_Export(bitmap, x, y, radius, red_tolerance, green_tolerance, blue_tolerance,
                          mask, operation, adjacent_only,
                          pelorix::Calculate_RGB_Tolerance_Mask_From_Point);
}

int32_t Calculate_HSV_Tolerance_Mask_From_Point_CPP(PelorixBitmap bitmap, int32_t x, int32_t y,
                                                    int32_t radius, int32_t hue_tolerance,
                                                    int32_t saturation_tolerance,
                                                    int32_t value_tolerance, uint8_t* mask,
                                                    int32_t operation, int32_t adjacent_only) {
  return Tolerance_Export(bitmap, x, y, radius, hue_tolerance, saturation_tolerance,
                          value_tolerance, mask, operation, adjacent_only,
                          pelorix::Calculate_HSV_Tolerance_Mask_From_Point);
}

}  // extern "C"
