// For the editing windows' tests: a bitmap's pixels as whole numbers, to compare pictures
// exactly (a stamp undone, a file read back, a picture turned).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/core/win_types.h"

namespace korvo::testing {

// The width first, then every pixel as 0xRRGGBB row by row from the top; empty for no bitmap
// or one whose format cannot be read. An 8-bit picture's bytes are grey levels, as the image
// library reads them whatever the section's colour table says. Read straight from the section's
// memory: the windows' tests compare whole pictures many times over.
inline std::vector<std::int32_t> Bitmap_Pixels(platform::HBITMAP bitmap) {
  std::int32_t width = 0, height = 0, bytes = 0;
  std::vector<std::int32_t> pixels;
  if (!bitmap || !Get_DIB_Format(bitmap, width, height, bytes)) return pixels;
  platform::DIBSECTION section{};
  if (platform::GetObject(bitmap, sizeof section, &section) != static_cast<int>(sizeof section) ||
      section.dsBm.bmBits == nullptr) {
    return pixels;
  }
  const auto* const memory = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
  const bool top_down = section.dsBmih.biHeight < 0;
  const auto stride = static_cast<std::size_t>(section.dsBm.bmWidthBytes);
  pixels.reserve(1 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  pixels.push_back(width);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* p =
        memory + static_cast<std::size_t>(top_down ? y : height - 1 - y) * stride;
    for (std::int32_t x = 0; x < width; ++x, p += bytes) {
      pixels.push_back(bytes == 1 ? p[0] << 16 | p[0] << 8 | p[0] : p[2] << 16 | p[1] << 8 | p[0]);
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
