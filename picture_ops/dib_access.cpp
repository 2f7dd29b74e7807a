/*
 * Reads the format of bitmaps, copies byte arrays into their pixel memory and paints small 24-bit
 * bitmaps from a function of x and y. The functions that query or write a bitmap go through one
 * helper that asks the system what kind of bitmap a handle is. Painting follows a fixed order:
 * create the bitmap, prepare a zeroed array of its layout, fill that array, then copy it back in
 * one block.
 */
#include "picture_ops/dib_access.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/core/win_types.h"

namespace korvo {

namespace {

// Device stands for a bitmap that has no DIB header to read; Section for one whose header and
// pixel pointer are available.
enum class Description { None, Device, Section };

// What the system says of a bitmap: nothing for an invalid handle, the plain form for a
// device bitmap, the section form with its header for a DIB section.
Description Describe(platform::HBITMAP bitmap, platform::DIBSECTION& section) {
  // Cleared first because a device bitmap fills just the leading BITMAP part. Its header then
  // stays zero, which is how callers come to see 0 bits, width 0 and height 0 for it.
  section = {};
  if (bitmap == nullptr) return Description::None;
  const int written = platform::GetObject(bitmap, sizeof section, &section);
  if (written == static_cast<int>(sizeof section)) return Description::Section;
  if (written == static_cast<int>(sizeof(platform::BITMAP))) return Description::Device;
  return Description::None;
}

// Makes a bitmap of width x height with the given byte count per pixel and fills it pixel by
// pixel; released again when a step fails.
platform::HBITMAP Build_Color_Bitmap(
    std::int32_t width, std::int32_t height,
    const std::function<void(std::int32_t x, std::int32_t y, std::int32_t& red, std::int32_t& green,
                             std::int32_t& blue)>& pixel) {
  // From here on the bitmap belongs to this function, so each failing step below must delete it
  // before returning null; on success ownership passes to the caller.
  platform::HBITMAP bitmap = Create_Empty_Bitmap(width, height, 3);
  if (bitmap == nullptr) return nullptr;
  DIB_Bytes bytes;
  std::int32_t w = 0, h = 0, bpp = 0;
  if (!Prepare_DIB_Bytes(bitmap, bytes, w, h, bpp) || bpp != 3) {
    Delete_Bitmap(bitmap);
    return nullptr;
  }
  // y counts rows in memory order, not from the top of the picture. Size and row count are taken
  // from the bitmap as the system reports it rather than from the arguments.
  for (std::int32_t y = 0; y < std::min(h, bytes.rows); ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      std::int32_t red = 0, green = 0, blue = 0;
      pixel(x, y, red, green, blue);
      bytes.at(3 * x, y) = static_cast<std::uint8_t>(blue);
      bytes.at(3 * x + 1, y) = static_cast<std::uint8_t>(green);
      bytes.at(3 * x + 2, y) = static_cast<std::uint8_t>(red);
    }
  }
  // The target is not null here, so Set_DIB_Bytes copies into this bitmap and does not make
  // another.
  if (!Set_DIB_Bytes(bitmap, bitmap, bytes)) {
    Delete_Bitmap(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

bool Get_DIB_Format(platform::HBITMAP bitmap, std::int32_t& width, std::int32_t& height,
                    std::int32_t& bytes_per_pixel) {
  platform::DIBSECTION section;
  const Description description = Describe(bitmap, section);
  if (description == Description::None) return false;
  // The division gives 3 for 24 bits and 1 for 8; 16 and 32 bits give 2 and 4, and 1 or 4 bits
  // give 0, all of which are refused.
  bytes_per_pixel = section.dsBmih.biBitCount / 8;
  if (bytes_per_pixel != 1 && bytes_per_pixel != 3) return false;
  width = section.dsBmih.biWidth;
  // A negative header height marks a top-down bitmap; callers get the plain number of rows.
  height = std::abs(section.dsBmih.biHeight);
  return true;
}

bool Get_Bitmap_Dimensions(platform::HBITMAP bitmap, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  platform::DIBSECTION section;
  if (Describe(bitmap, section) == Description::None) return false;
  width = section.dsBmih.biWidth;
  height = std::abs(section.dsBmih.biHeight);
  return true;
}

bool Prepare_DIB_Bytes(platform::HBITMAP bitmap, DIB_Bytes& bytes, std::int32_t& width,
                       std::int32_t& height, std::int32_t& bytes_per_pixel) {
  platform::DIBSECTION section;
  if (Describe(bitmap, section) == Description::None) return false;
  bytes_per_pixel = section.dsBmih.biBitCount / 8;
  if (bytes_per_pixel != 1 && bytes_per_pixel != 3) return false;
  width = section.dsBmih.biWidth;
  height = std::abs(section.dsBmih.biHeight);
  // The stride includes the padding that fills each row up to a multiple of four bytes: 5 pixels
  // of 24 bits take 15 bytes and have a stride of 16. Indexing by width x 3 would therefore drift
  // from row to row.
  bytes.stride = section.dsBm.bmWidthBytes;
  bytes.rows = section.dsBm.bmHeight;
  // The array starts as zeros and not as the current pixels, so a caller that writes it back
  // replaces the whole picture.
  bytes.bytes.assign(static_cast<std::size_t>(bytes.stride) * static_cast<std::size_t>(bytes.rows),
                     0);
  return true;
}

bool Set_DIB_Bytes(platform::HBITMAP source, platform::HBITMAP& target, const DIB_Bytes& bytes) {
  platform::DIBSECTION section;
  if (target == nullptr) {
    if (Describe(source, section) != Description::Section) return false;
    const int bits = section.dsBmih.biBitCount;
    if (bits != 8 && bits != 24) return false;
    platform::BITMAPINFO info{};
    info.bmiHeader = section.dsBmih;
    // The copied header is reduced to the plain form; a colour count of 0 means the full palette
    // for the bit depth, 256 entries for 8 bits.
    info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    info.bmiHeader.biClrUsed = 0;
    info.bmiHeader.biClrImportant = 0;
    if (bits == 8) {
      for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<platform::BYTE>(i);
        info.bmiColors[i] = platform::RGBQUAD{level, level, level, 0};
      }
    }
    void* pixels = nullptr;
    // The new handle goes straight into the caller's variable and stays there even if a later
    // check returns false, so the caller owns it in either case.
    target = Count_New_Bitmap(
        platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &pixels));
    if (target == nullptr) return false;
  }
  if (Describe(target, section) != Description::Section || section.dsBm.bmBits == nullptr) {
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(section.dsBm.bmWidthBytes) *
                           static_cast<std::size_t>(section.dsBm.bmHeight);
  // Keeps the copy from reading past the array; a longer array has its surplus ignored. Rows are
  // not rearranged, so the array must have the target's own stride and row order, as
  // Prepare_DIB_Bytes gives it.
  if (bytes.bytes.size() < size) return false;
  std::memcpy(section.dsBm.bmBits, bytes.bytes.data(), size);
  return true;
}

platform::HBITMAP Create_Hue_Strip_Bitmap() {
  return Build_Color_Bitmap(
      360, 1, [](std::int32_t x, std::int32_t, std::int32_t& r, std::int32_t& g, std::int32_t& b) {
        // The strip has one column per degree, so x serves directly as the hue, 0 to 359.
        HSV_To_RGB(x, 255, 255, r, g, b);
      });
}

platform::HBITMAP Create_Saturation_Value_Bitmap(std::int32_t hue) {
  return Build_Color_Bitmap(256, 256,
                            [hue](std::int32_t x, std::int32_t y, std::int32_t& r, std::int32_t& g,
                                  std::int32_t& b) { HSV_To_RGB(hue, x, y, r, g, b); });
}

platform::HBITMAP Create_Color_Swatch_Bitmap(std::int32_t red, std::int32_t green,
                                             std::int32_t blue) {
  // Limited here because the later cast to a byte would wrap: 300 would turn into 44 instead of
  // 255.
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  return Build_Color_Bitmap(
      8, 8, [&](std::int32_t, std::int32_t, std::int32_t& r, std::int32_t& g, std::int32_t& b) {
        r = red;
        g = green;
        b = blue;
      });
}

}  // namespace korvo
