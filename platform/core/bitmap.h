// Bitmaps and DIB sections: pixel memory the caller addresses directly, described by a
// BITMAPINFOHEADER, with a colour table at 1, 4 and 8 bits per pixel and colour masks at 16
// and 32. Rows are padded to 4 bytes; a positive height stores the bottom row first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"

namespace platform {

// The most pixel memory one bitmap may have. Sizes from picture files are checked against it
// before anything is allocated; the codecs report a refusal as their allocation error.
inline constexpr std::size_t kMaxSectionBytes = std::size_t{4} << 30;

// Pixel memory comes from calloc, or for large sections from an anonymous mapping
// (mapped_bytes > 0) that may use huge pages. Sections from 16 KiB that calloc places in the
// data segment ask for huge pages on the segment's newly grown part.
struct SectionMemoryFree {
  std::size_t mapped_bytes = 0;
  void operator()(std::uint8_t* p) const;
};

class Bitmap final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Bitmap;

  ~Bitmap() override;

  ObjectKind kind() const override { return kKind; }
  int get_object(int size, void* out) const override;
  std::optional<PixelSize> pixel_size() const override;

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return rows_; }  // always positive
  bool top_down() const { return top_down_; }
  int bits_per_pixel() const { return bits_per_pixel_; }
  std::size_t stride() const { return stride_; }
  std::size_t size_bytes() const { return stride_ * static_cast<std::size_t>(rows_); }
  bool is_section() const { return is_section_; }

  std::uint8_t* bits() { return bits_.get(); }
  const std::uint8_t* bits() const { return bits_.get(); }
  // The first byte of picture row y, counted from the top (0 <= y < height()).
  std::uint8_t* row(std::int32_t y);
  const std::uint8_t* row(std::int32_t y) const;

  // 2^bits entries at 1, 4 and 8 bits (entries the caller did not give are black), none above.
  std::span<const RGBQUAD> color_table() const { return colors_; }
  // Red, green and blue masks at 16 and 32 bits (5-5-5 and 8-8-8 unless given), else 0.
  const std::array<DWORD, 3>& masks() const { return masks_; }
  // The header the section was made from: biSize 40, biSizeImage the size of the pixel
  // memory (0 when that does not fit in 32 bits), the other fields as given.
  const BITMAPINFOHEADER& header() const { return header_; }

 private:
  Bitmap() = default;
  friend HBITMAP CreateDIBSection(HDC, std::span<const std::uint8_t>, UINT, void**);
  friend HBITMAP create_device_bitmap(const BITMAPINFO* info);

  std::int32_t width_ = 0;
  std::int32_t rows_ = 0;
  bool top_down_ = false;
  int bits_per_pixel_ = 0;
  std::size_t stride_ = 0;
  bool is_section_ = false;
  std::unique_ptr<std::uint8_t[], SectionMemoryFree> bits_;
  std::vector<RGBQUAD> colors_;
  std::array<DWORD, 3> masks_{};
  BITMAPINFOHEADER header_{};
};

// Bytes of pixel memory a section of this header needs, or nullopt when CreateDIBSection
// refuses the header: a header size other than 40, 108 or 124; a width below 1 or a height
// of 0; planes other than 1; a bit count other than 1, 4, 8, 16, 24 or 32; a compression
// other than BI_RGB (or BI_BITFIELDS at 16 and 32 bits); a stride beyond 2^31 - 1 bytes; or
// more than kMaxSectionBytes.
std::optional<std::size_t> dib_image_size(const BITMAPINFOHEADER& header);

// Makes a section from a packed BITMAPINFO: a header of biSize bytes (only its first 40 are
// read), then for BI_BITFIELDS with a 40-byte header three DWORD masks (larger headers hold
// them at the same offset), then at 1, 4 and 8 bits a colour table of biClrUsed entries
// (2^bits when biClrUsed is 0 or larger). The pixel memory starts zeroed; its address goes to
// *bits (null on failure). hdc is not used with DIB_RGB_COLORS and may be null. Returns null
// for a refused header, a span too short for what the header says follows it, usage other
// than DIB_RGB_COLORS, or when the memory cannot be had.
HBITMAP CreateDIBSection(HDC hdc, std::span<const std::uint8_t> info, UINT usage, void** bits);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits);

// A device bitmap for the drawing layer: laid out like the section the header describes,
// but GetObject answers only its BITMAP form, without the bits pointer.
HBITMAP create_device_bitmap(const BITMAPINFO* info);

// The colour table of a section, in the program's hands without a DC; nullopt for a handle
// that is not a live bitmap.
std::optional<std::vector<RGBQUAD>> dib_color_table(HBITMAP bitmap);

}  // namespace platform
