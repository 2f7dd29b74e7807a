// The mask exports: thin C wrappers over the mask buffers, the fills and the weight, brush,
// polygon and effect masks. Each checks what it can of its arguments first: a negative or
// oversized mask, a missing array or a point outside the mask is refused (a false result,
// or nothing done) instead of reaching outside the caller's memory.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/brush_masks.h"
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
  // The result is empty for a refused size. A null array is still accepted when the element count
  // is 0, so an empty mask gives a usable view, whereas null with a 4 x 3 mask of 12 elements is
  // refused before Attach.
  const auto elements = pelorix::Mask_Elements(width, height);
  if (!elements || (memory == nullptr && *elements > 0)) return false;
  // The library writes only through the views of the arrays the caller gave it to change.
  return mask.Attach({const_cast<std::uint8_t*>(memory), *elements}, width, height);
}

// The pointer type picks this overload for 16-bit masks. The count is in elements, not bytes, so a
// 4 x 3 mask has 12 elements and takes 24 bytes of the caller's memory.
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
    // The caller passes no mask size, so its array must hold a byte for each pixel of the bitmap;
    // a shorter one cannot be noticed here.
    if (!View(mask, source.Width(), source.Height(), view)) return 0;
    // The point, radius and operation are copied without checks and left for the selecting
    // function to judge. The three tolerances keep the caller's order, which is red, green, blue
    // or hue, saturation, value depending on the export.
    pelorix::Tolerance_Selection selection;
    selection.x = x;
    selection.y = y;
    selection.radius = radius;
    selection.tolerance[0] = tolerance1;
    selection.tolerance[1] = tolerance2;
    selection.tolerance[2] = tolerance3;
    selection.operation = operation;
    selection.adjacent_only = pelorix::Is_True(adjacent_only);
    // The C interface has no parameters for the fill limits, so a default Fill_Limits goes in on
    // each call.
    return pelorix::To_Boolean(select(source, view, selection, pelorix::Fill_Limits{}));
  });
}

// The caller's polygon of count (x, y) pairs; nullopt for a negative count or a missing
// array.
std::optional<std::vector<pelorix::Polygon_Point>> Polygon(const int32_t* points, int32_t count) {
  // A count of 0 passes even with a null array and gives an empty polygon, which callers can tell
  // from nullopt. The negative test must come before the cast below, which would turn -1 into a
  // huge size.
  if (count < 0 || (points == nullptr && count > 0)) return std::nullopt;
  std::vector<pelorix::Polygon_Point> polygon(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    // Point i sits at positions 2i and 2i + 1, so a count of 3 reads elements 0 to 5. The caller's
    // array must hold twice count integers, and nothing here can verify that.
    polygon[i] = pelorix::Polygon_Point{points[2 * i], points[2 * i + 1]};
  }
  return polygon;
}

// Values, hardness and profile codes are taken as bytes.
std::uint8_t Low_Byte(int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

extern "C" {

void Clear_Mask_CPP(uint8_t* mask, int32_t width, int32_t height) {
  Guard_Export([&] {
    Mask_Buffer view;
    // A refused view means the mask is left untouched, and as the function returns nothing, the
    // caller is not told.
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
    // Both arrays are read with the same width and height. If either view is refused, nothing is
    // copied. The source was const before View cast that away, so it must stay the argument that
    // is read.
    if (View(source, width, height, from) && View(destination, width, height, to)) {
      pelorix::Copy_Mask(from, to);
    }
  });
}

void Cycle_Flag_Mask_State_CPP(uint8_t* mask, int32_t width, int32_t height, int32_t direction) {
  Guard_Export([&] {
    Mask_Buffer view;
    // The direction goes on unchanged; just the mask is checked here.
    if (View(mask, width, height, view)) pelorix::Cycle_Flag_Mask_State(view, direction);
  });
}

int32_t Get_Mask_Point_Value_CPP(int32_t x, int32_t y, const uint8_t* mask, int32_t width,
                                 int32_t height) {
  // The return type is written out so that the literal 0 and the stored mask value need not deduce
  // to the same type.
  return Guard_Export<int32_t>(0, [&]() -> int32_t {
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    // A refused mask, a point without a value and a point whose value is 0 all give 0, so the
    // caller cannot tell them apart from the result.
    return pelorix::Get_Mask_Point_Value(view, x, y).value_or(0);
  });
}

int32_t Rectilinearly_Rotate_Mask_CPP(uint8_t* mask, int32_t width, int32_t height,
                                      int32_t angle) {
  return Guard_Export<int32_t>(0, [&]() -> int32_t {
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    // The rotation works on the caller's own array. Width and height came by value, so when a
    // quarter turn makes a 4 x 3 mask 3 x 4, the caller has to swap its own sizes afterwards.
    return pelorix::To_Boolean(pelorix::Rectilinearly_Rotate_Mask(view, angle));
  });
}

PelorixBitmap Create_Monochrome_Bitmap_From_Flag_Mask_CPP(const uint8_t* mask, int32_t width,
                                                          int32_t height) {
  // The written return type is needed, because one return gives nullptr and the other a
  // PelorixBitmap, and the two would not deduce to one type.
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
    // The && stops at a refused view, so the fill does not run on an unattached buffer. A refused
    // mask and a fill that reports failure give the same false result.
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
    // The blocking mask is assumed to have the same size as the filled one, since one width and
    // height serve both. The order matters: both views must be attached before the fill starts.
    return pelorix::To_Boolean(
        View(mask, width, height, view) && View(blocking_mask, width, height, blocking) &&
        pelorix::Paint_Fill_To_Blocking_Mask_From_Point(view, blocking, x, y));
  });
}

int32_t Count_Size_Of_Mask_Island_CPP(int32_t x, int32_t y, const uint8_t* mask, int32_t width,
                                      int32_t height, int32_t* out_count) {
  return Guard_Export<int32_t>(0, [&] {
    // Without a place for the count the call fails at once. Otherwise the count is zeroed before
    // the remaining checks, so a later failure leaves 0 there and not an old value.
    if (out_count == nullptr) return 0;
    *out_count = 0;
    Mask_Buffer view;
    if (!View(mask, width, height, view)) return 0;
    const auto count = pelorix::Count_Size_Of_Mask_Island(view, x, y);
    // An empty result is a failure and returns false. A real count is compared in 64 bits and
    // capped on storing, so 3000000000 would be stored as 2147483647 instead of wrapping to a
    // negative number.
    if (!count) return 0;
    *out_count = static_cast<int32_t>(std::min<std::uint64_t>(*count, INT32_MAX));
    return pelorix::To_Boolean(true);
  });
}

int32_t Toggle_Mask_Islands_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask, int32_t width,
                                           int32_t height, int32_t largest_island) {
  return Guard_Export<int32_t>(0, [&] {
    Mask_Buffer view;
    // The limit largest_island is passed on as it came, and the toggling works directly in the
    // caller's array.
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
  // The selecting function is handed over as an argument, so this export and the HSV one below
  // share the argument checks and differ in the function and the meaning of the three tolerances.
  return Tolerance_Export(bitmap, x, y, radius, red_tolerance, green_tolerance, blue_tolerance,
                          mask, operation, adjacent_only,
                          pelorix::Calculate_RGB_Tolerance_Mask_From_Point);
}

int32_t Calculate_HSV_Tolerance_Mask_From_Point_CPP(PelorixBitmap bitmap, int32_t x, int32_t y,
                                                    int32_t radius, int32_t hue_tolerance,
                                                    int32_t saturation_tolerance,
                                                    int32_t value_tolerance, uint8_t* mask,
                                                    int32_t operation, int32_t adjacent_only) {
  // Here the tolerances stand for hue, saturation and value, in that order.
  return Tolerance_Export(bitmap, x, y, radius, hue_tolerance, saturation_tolerance,
                          value_tolerance, mask, operation, adjacent_only,
                          pelorix::Calculate_HSV_Tolerance_Mask_From_Point);
}

void Create_Weighted_Mask_From_Flag_Mask_CPP(const uint8_t* flag_mask, uint8_t* weight_mask,
                                             int32_t width, int32_t height, int32_t value,
                                             int32_t feather_width, int32_t edge_outside) {
  Guard_Export([&] {
    Mask_Buffer from;
    Mask_Buffer to;
    if (View(flag_mask, width, height, from) && View(weight_mask, width, height, to)) {
      // The flags and weights live in two arrays of one size. The value keeps just its low byte,
      // so 256 becomes 0, while feather_width stays a full integer.
      pelorix::Create_Weighted_Mask_From_Flag_Mask(from, to, Low_Byte(value), feather_width,
                                                   pelorix::Is_True(edge_outside));
    }
  });
}

void Convert_Flag_Mask_To_Weighted_Mask_CPP(uint8_t* mask, int32_t width, int32_t height,
                                            int32_t value, int32_t feather_width,
                                            int32_t edge_outside) {
  Guard_Export([&] {
    Mask_Buffer view;
    if (View(mask, width, height, view)) {
      // One view serves as input and output, so the weights replace the flags. A caller that still
      // needs the flags should use the two-array form above.
      pelorix::Convert_Flag_Mask_To_Weighted_Mask(view, Low_Byte(value), feather_width,
                                                  pelorix::Is_True(edge_outside));
    }
  });
}

void Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(uint8_t* mask, int32_t width,
                                                           int32_t height, const int32_t* polygon,
                                                           int32_t count, int32_t hot_spot_x,
                                                           int32_t hot_spot_y, int32_t hardness,
                                                           int32_t value, int32_t profile) {
  Guard_Export([&] {
    Mask_Buffer view;
    const auto points = Polygon(polygon, count);
    // The points must be tested before they are dereferenced below. An empty polygon passes this
    // test and goes on to the operation.
    if (!points || !View(mask, width, height, view)) return;
    // The hot spot travels as a Polygon_Point, like the outline, and is not checked against the
    // mask here. Hardness, value and profile are three bytes in a row, so their order has to be
    // kept by hand.
    pelorix::Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask(
        view, *points, pelorix::Polygon_Point{hot_spot_x, hot_spot_y}, Low_Byte(hardness),
        Low_Byte(value), Low_Byte(profile));
  });
}

void Calculate_Weighted_Brush_Mask_CPP(uint8_t* brush_mask, int32_t radius, int32_t hardness,
                                       int32_t value, int32_t profile) {
  Guard_Export([&] {
    if (radius < 0) return;
    // The brush is a square with the centre pixel in the middle, so a radius of 5 gives a side of
    // 11 and needs 121 bytes. The sum is done in 64 bits because a radius of 1073741824 gives
    // 2147483649, which does not fit in 32 bits and is refused on the next line.
    const int64_t side = 2 * int64_t{radius} + 1;
    if (side > INT32_MAX) return;
    Mask_Buffer view;
    // The check above keeps these casts from losing bits. The largest radius that passes it is
    // 1073741823, with a side of 2147483647, and View may still refuse such a size.
    if (!View(brush_mask, static_cast<int32_t>(side), static_cast<int32_t>(side), view)) return;
    pelorix::Calculate_Weighted_Brush_Mask(view, radius, Low_Byte(hardness), Low_Byte(value),
                                           Low_Byte(profile));
  });
}

void Apply_Brush_Function_To_Mask_CPP(uint8_t* mask, int32_t width, int32_t height,
                                      int32_t hardness, int32_t value, int32_t profile) {
  Guard_Export([&] {
    Mask_Buffer view;
    if (View(mask, width, height, view)) {
      // The function is applied in place, with the same byte settings as the round brush but over
      // a mask of the caller's own shape and size.
      pelorix::Apply_Brush_Function_To_Mask(view, Low_Byte(hardness), Low_Byte(value),
                                            Low_Byte(profile));
    }
  });
}

void Calculate_Mask_From_Polyline_CPP(const int32_t* polygon, int32_t count, uint8_t* mask,
                                      int32_t width, int32_t height, int32_t operation,
                                      int32_t nonzero_winding) {
  Guard_Export([&] {
    Mask_Buffer view;
    const auto points = Polygon(polygon, count);
    // Either a refused polygon or a refused mask ends the call with the mask unchanged.
    if (!points || !View(mask, width, height, view)) return;
    pelorix::Calculate_Mask_From_Polyline(*points, view, operation,
                                          pelorix::Is_True(nonzero_winding));
  });
}

void Apply_Weight_Mask_To_Effect_Mask_CPP(uint16_t* effect_mask, int32_t effect_width,
                                          int32_t effect_height, int32_t x, int32_t y,
                                          const uint8_t* weight_mask, int32_t weight_width,
                                          int32_t weight_height) {
  Guard_Export([&] {
    // This is stricter than View, which lets a null array through when the mask has no elements;
    // here null ends the call whatever the sizes are.
    if (effect_mask == nullptr || weight_mask == nullptr) return;
    pelorix::Effect_Mask effect;
    Mask_Buffer weight;
    // The two masks have sizes of their own, so each is checked with its own width and height. A
    // weight mask can be smaller than the effect mask it is applied to.
    if (View(effect_mask, effect_width, effect_height, effect) &&
        View(weight_mask, weight_width, weight_height, weight)) {
      // The position x, y is not compared with either size here and goes to the operation as
      // given.
      pelorix::Apply_Weight_Mask_To_Effect_Mask(effect, x, y, weight);
    }
  });
}

}  // extern "C"
