// Small pictures for the picture-operation tests, addressed from the top-left pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace korvo::testing {

struct RGB {
  std::int32_t red = 0, green = 0, blue = 0;
  friend bool operator==(const RGB&, const RGB&) = default;
};

inline platform::Bitmap& Object(platform::HBITMAP handle) {
  auto object = platform::find_object<platform::Bitmap>(handle);
  if (!object) throw std::runtime_error("not a live bitmap");
  return *object;  // the handle table keeps it alive while the handle lives
}

// A counted bitmap of 1 or 3 bytes per pixel whose pixel (x, y) from the top-left is fill's.
inline platform::HBITMAP Make_Bitmap(std::int32_t width, std::int32_t height,
                                     std::int32_t bytes_per_pixel,
                                     const std::function<RGB(std::int32_t, std::int32_t)>& fill) {
  platform::HBITMAP handle = Create_Empty_Bitmap(width, height, bytes_per_pixel);
  if (handle == nullptr) throw std::runtime_error("no bitmap");
  platform::Bitmap& bitmap = Object(handle);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      const RGB c = fill(x, y);
      if (bytes_per_pixel == 1) {
        row[x] = static_cast<std::uint8_t>(c.red);
      } else {
        row[3 * x] = static_cast<std::uint8_t>(c.blue);
        row[3 * x + 1] = static_cast<std::uint8_t>(c.green);
        row[3 * x + 2] = static_cast<std::uint8_t>(c.red);
      }
    }
  }
  return handle;
}

inline platform::HBITMAP Make_Solid(std::int32_t width, std::int32_t height, RGB colour) {
  return Make_Bitmap(width, height, 3, [colour](std::int32_t, std::int32_t) { return colour; });
}

// Pixel (x, y) from the top-left; a grey pixel reads as (v, v, v).
inline RGB Pixel(platform::HBITMAP handle, std::int32_t x, std::int32_t y) {
  platform::Bitmap& bitmap = Object(handle);
  const std::uint8_t* row = bitmap.row(y);
  if (bitmap.bits_per_pixel() == 8) return {row[x], row[x], row[x]};
  return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

// Deletes through the counted path at the end of a scope.
struct Owned {
  platform::HBITMAP handle = nullptr;
  explicit Owned(platform::HBITMAP h) : handle(h) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Delete_Bitmap(handle); }
  platform::HBITMAP get() const { return handle; }
};

}  // namespace korvo::testing
