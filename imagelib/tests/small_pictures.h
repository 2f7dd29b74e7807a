// Small grey and RGB pictures for the patch, brush and statistics tests: made, filled and read
// pixel by pixel (x from the left, y from the top), and deleted when the test ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "imagelib/bitmap.h"
#include "platform/core/handles.h"

namespace pelorix::testing {

// Deletes the section when it goes out of scope.
class Picture {
 public:
  Picture() = default;
  explicit Picture(HBITMAP handle) : handle_(handle) {}
  ~Picture() {
    if (handle_ != nullptr) platform::DeleteObject(handle_);
  }
  Picture(Picture&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Picture& operator=(Picture&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HBITMAP Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HBITMAP handle_ = nullptr;
};

// The library's thread count (PELORIX_THREADS) set for as long as this lives; what was there
// before comes back after.
class Thread_Count_Setting {
 public:
  Thread_Count_Setting() {
    const char* saved = std::getenv("PELORIX_THREADS");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
  }
  ~Thread_Count_Setting() {
    if (had_)
      setenv("PELORIX_THREADS", saved_.c_str(), 1);
    else
      unsetenv("PELORIX_THREADS");
  }
  Thread_Count_Setting(const Thread_Count_Setting&) = delete;
  Thread_Count_Setting& operator=(const Thread_Count_Setting&) = delete;
  void Set(const char* threads) { setenv("PELORIX_THREADS", threads, 1); }

 private:
  bool had_ = false;
  std::string saved_;
};

// A width x height picture, RGB or grey, each pixel (red, green, blue) = colour(x, y); grey
// pictures take the red component.
inline Picture Make_Picture(std::int32_t width, std::int32_t height, bool rgb,
                            const std::function<Color_Bytes(int, int)>& colour) {
  Bitmap_Object bitmap;
  if (!bitmap.Create(width, height, rgb ? 3 : 1, 8)) return Picture();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color_Bytes c = colour(x, y);
      std::uint8_t* p = bitmap.Pixel_Address(x, y);
      if (rgb) {
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
      } else {
        p[0] = c.red;
      }
    }
  }
  return Picture(bitmap.Section());
}

// Bytes of a fixed pseudo-random sequence (the same on every run), and pictures of them:
// every byte independent, so a computation meets all its roundings.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  std::uint8_t Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(seed_ >> 24);
  }
  // An Effect mask of `count` elements, about zero_share / 256 of them 0, the rest anywhere
  // from 0 to 65535.
  std::vector<std::uint16_t> Effect_Mask(std::size_t count, std::uint8_t zero_share) {
    std::vector<std::uint16_t> effect(count);
    for (std::uint16_t& e : effect) {
      if (Next() < zero_share) continue;
      const std::uint8_t high = Next();
      e = static_cast<std::uint16_t>(high * 256 + Next());
    }
    return effect;
  }
  Picture Picture_Of(std::int32_t width, std::int32_t height, bool rgb) {
    return Make_Picture(width, height, rgb, [this](int, int) {
      const std::uint8_t r = Next(), g = Next();
      return Color_Bytes{r, g, Next()};
    });
  }

 private:
  std::uint32_t seed_;
};

inline Picture Make_Plain(std::int32_t width, std::int32_t height, bool rgb, Color_Bytes c) {
  return Make_Picture(width, height, rgb, [c](int, int) { return c; });
}

inline Picture Make_Grey(std::int32_t width, std::int32_t height, std::uint8_t level) {
  return Make_Plain(width, height, false, Color_Bytes{level, level, level});
}

// A picture where every pixel differs from its neighbours, so a misplaced pixel shows.
inline Picture Make_Numbered(std::int32_t width, std::int32_t height, bool rgb) {
  return Make_Picture(width, height, rgb, [width](int x, int y) {
    const int n = y * width + x;
    return Color_Bytes{static_cast<std::uint8_t>(n * 7 + 1), static_cast<std::uint8_t>(n * 13 + 2),
                       static_cast<std::uint8_t>(n * 29 + 3)};
  });
}

// The byte colours for which agrees(red, green, blue) is false: how many, and the first few
// written out for the failure message.
struct Disagreeing_Colours {
  int count = 0;
  std::string first;
};
inline Disagreeing_Colours Colours_Disagreeing(const std::function<bool(int, int, int)>& agrees) {
  Disagreeing_Colours found;
  for (int red = 0; red < 256; ++red) {
    for (int green = 0; green < 256; ++green) {
      for (int blue = 0; blue < 256; ++blue) {
        if (agrees(red, green, blue)) continue;
        if (++found.count <= 5)
          found.first += " (" + std::to_string(red) + ", " + std::to_string(green) + ", " +
                         std::to_string(blue) + ")";
      }
    }
  }
  return found;
}

// The 4096 x 4096 RGB picture holding each of the 16.7 million byte colours once: red
// y / 16, green (y mod 16) x 16 + x / 256, blue x mod 256. Turned half way round (the
// colour of (4095 - x, 4095 - y) at (x, y)) when `turned`, so that two pictures lay
// different colours over each other.
inline constexpr int kEvery_Colour_Side = 4096;
inline Color_Bytes Every_Colour_At(int x, int y) {
  return Color_Bytes{static_cast<std::uint8_t>(y / 16),
                     static_cast<std::uint8_t>(y % 16 * 16 + x / 256),
                     static_cast<std::uint8_t>(x % 256)};
}
inline Picture Make_Every_Colour(bool turned = false) {
  constexpr int last = kEvery_Colour_Side - 1;
  return Make_Picture(kEvery_Colour_Side, kEvery_Colour_Side, true, [turned](int x, int y) {
    return turned ? Every_Colour_At(last - x, last - y) : Every_Colour_At(x, y);
  });
}

// An effect mask over the every-colour picture: `levels` repeated, one a pixel, row after row,
// so that each level meets colours across the whole picture.
inline std::vector<std::uint16_t> Every_Colour_Effect(std::initializer_list<std::uint16_t> levels) {
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(kEvery_Colour_Side) *
                                    kEvery_Colour_Side);
  for (std::size_t i = 0; i < effect.size(); ++i) effect[i] = levels.begin()[i % levels.size()];
  return effect;
}

// The pixel at (x, y); grey pixels read as (v, v, v).
inline Color_Bytes Pixel(HBITMAP handle, int x, int y) {
  const Bitmap_Object bitmap(handle);
  const std::uint8_t* p = bitmap.Pixel_Address(x, y);
  if (p == nullptr) return Color_Bytes{};
  if (bitmap.Is_Grey()) return Color_Bytes{p[0], p[0], p[0]};
  return Color_Bytes{p[2], p[1], p[0]};
}

inline void Set_Pixel(HBITMAP handle, int x, int y, Color_Bytes c) {
  const Bitmap_Object bitmap(handle);
  std::uint8_t* p = bitmap.Pixel_Address(x, y);
  if (bitmap.Is_Grey()) {
    p[0] = c.red;
  } else {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
  }
}

// Every pixel, row by row from the top.
inline std::vector<Color_Bytes> Pixels(HBITMAP handle) {
  const Bitmap_Object bitmap(handle);
  std::vector<Color_Bytes> out;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(Pixel(handle, x, y));
  return out;
}

// The picture turned a quarter turn counter-clockwise: a W x H picture becomes H x W, its
// top-left pixel the bottom-left one.
inline Picture Quarter_Turn(HBITMAP handle) {
  const Bitmap_Object bitmap(handle);
  const int w = bitmap.Width();
  return Make_Picture(bitmap.Height(), w, bitmap.Is_RGB(),
                      [&](int x, int y) { return Pixel(handle, w - 1 - y, x); });
}

}  // namespace pelorix::testing
