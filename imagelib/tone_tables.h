// Tone tables: the automatic contrast stretch (a clip fraction at each end of the luminance
// histogram decides which levels become black and white), and the mapping of a picture
// through 256-entry tables that the program computes: per-channel tables with a luminance
// correction, and saturation and value tables applied in the library's own integer HSV.
//
// Tables are the caller's arrays of 256 whole numbers, entry i the output for level i; their
// contents are not checked, and every entry is taken as a byte (its low 8 bits). Each
// operation makes a new bitmap of the source's format and leaves the source alone; grey and
// RGB bitmaps only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/statistics.h"

namespace pelorix {

using Tone_Table = std::array<std::uint8_t, 256>;

// Where the stretch takes its ends: input level d becomes output g, input f becomes n.
struct Stretch_Ends {
  int d = 0;
  int f = 255;
  int g = 0;
  int n = 255;
  friend bool operator==(const Stretch_Ends&, const Stretch_Ends&) = default;
};

// The ends for a luminance histogram of pixel_count pixels. A fraction of 0 or more clips
// that share of the pixels: at the low end d is the greatest level whose count from level 0
// up to it is at most pixel_count x fraction (truncated), or 0, and g = 0; at the high end
// f is the least level whose count from it up to 255 is at most the high share, or 255, and
// n = 255. A negative fraction keeps that end where the picture has it: the first (last)
// level with a pixel is both the input and the output end.
Stretch_Ends Contrast_Stretch_Ends(const Histogram& luminance, std::uint64_t pixel_count,
                                   float low_fraction, float high_fraction);

// The stretch table L(i) = ((i - d)(n - g) + (f - d) / 2) / (f - d) + g, divisions
// truncating toward zero, limited to 0 to 255. When the ends meet or cross (f <= d) there is
// nothing to stretch between them, and the table is the identity.
Tone_Table Stretch_Table(const Stretch_Ends& ends);

// A new bitmap with every byte (grey, or each of blue, green and red) passed through the
// stretch table of the source's luminance histogram; null unless the source is grey or RGB.
HBITMAP Create_Contrast_Optimized_Bitmap(const Bitmap_Object& source, float low_fraction,
                                         float high_fraction);

// Mode bits of the luminance table mapping.
enum Table_Map_Mode : std::int32_t {
  kMap_Red = 1,
  kMap_Green = 2,
  kMap_Blue = 4,
  kMap_Luminance = 8,
};

// A new bitmap mapped through the tables. Grey: every byte through the luminance table,
// whatever the mode. RGB: each channel whose mode bit is set goes through its table; then,
// with kMap_Luminance, the pixel's luminance Y is looked up (t) and each channel c becomes
// c x t / Y, at most 255 (a pixel of luminance 0 keeps its channels). Tables are spans of
// 256 entries; a table the mode needs that is shorter (or missing) refuses the call. Null
// unless the source is grey or RGB.
HBITMAP Create_RGB_Luminance_Table_Mapped_Bitmap(const Bitmap_Object& source, std::int32_t mode,
                                                 std::span<const std::int32_t> red,
                                                 std::span<const std::int32_t> green,
                                                 std::span<const std::int32_t> blue,
                                                 std::span<const std::int32_t> luminance);

// The hue, saturation and value that the table mapping works in. Saturation rounds by half
// the value; a colourless pixel has hue 359, and hues round by half the channel spread, so
// they differ from RGB_Bytes_To_HSV.
struct Table_HSV {
  int hue = 0;
  int saturation = 0;
  int value = 0;
  friend bool operator==(const Table_HSV&, const Table_HSV&) = default;
};
Table_HSV Table_Map_HSV(int red, int green, int blue);

// A new bitmap whose RGB pixels have their saturation and value passed through the tables
// (grey bitmaps map every byte through the value table) and are turned back into RGB with
// the hue kept. Null unless the source is grey or RGB, or for a table shorter than 256.
HBITMAP Create_HSV_Table_Mapped_Bitmap(const Bitmap_Object& source,
                                       std::span<const std::int32_t> saturation,
                                       std::span<const std::int32_t> value);

// The brush form: the patch pipeline (Run_Patch) over the HSV table mapping.
bool HSV_Table_Map_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                                std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                                std::span<const std::uint16_t> effect,
                                std::span<const std::int32_t> saturation,
                                std::span<const std::int32_t> value);

}  // namespace pelorix
