// For the editing windows' tests: a bitmap's pixels as whole numbers, to compare pictures
// exactly (a stamp undone, a file read back, a picture turned).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo::testing {

// The width first, then every pixel as 0xRRGGBB row by row from the top; empty for no bitmap
// or one whose format cannot be read.
inline std::vector<std::int32_t> Bitmap_Pixels(platform::HBITMAP bitmap) {
  std::int32_t width = 0, height = 0, bytes = 0;
  std::vector<std::int32_t> pixels;
  if (!bitmap || !Get_DIB_Format(bitmap, width, height, bytes)) return pixels;
  pixels.push_back(width);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
      Compute_Area_Average_RGB_HSV(bitmap, x, y, 0, r, g, b, h, s, v);
      pixels.push_back(r << 16 | g << 8 | b);
    }
  }
  return pixels;
}

// The pixels of the picture file of the type (Image_Type_TIFF, ...) read at full size, as
// Bitmap_Pixels gives them; empty when it cannot be read.
inline std::vector<std::int32_t> File_Pixels(const std::string& path, std::int32_t type) {
  platform::HBITMAP bitmap = Load_Bitmap(path, type, 1, 0);
  std::vector<std::int32_t> pixels = Bitmap_Pixels(bitmap);
  if (bitmap) Delete_Bitmap(bitmap);
  return pixels;
}

// The pixels of a picture as the main window reads it at full size for an editing window
// (Return_Picture), as Bitmap_Pixels gives them.
inline std::vector<std::int32_t> Full_Picture_Pixels(Korvo_Form_Interface& main,
                                                     std::int32_t key) {
  platform::HBITMAP bitmap = main.Return_Picture(key, 0, 1);
  std::vector<std::int32_t> pixels = Bitmap_Pixels(bitmap);
  if (bitmap) Delete_Bitmap(bitmap);
  return pixels;
}

}  // namespace korvo::testing
