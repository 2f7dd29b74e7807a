// The bitmap object: every bitmap the library receives or makes is a DIB section, wrapped for
// the length of one call in a Bitmap_Object that knows its format, addresses its pixels and
// reads and writes whole rows. Three formats are supported, named by (samples, sample bits):
// bilevel (1, 1), grey (1, 8) and RGB (3, 8, stored blue, green, red). Sections are made
// bottom-up with rows padded to four bytes.
//
// The object never deletes a section when it goes out of scope: a section it made belongs to
// whoever receives its handle, and an attached section stays the caller's.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"

namespace pelorix {

using platform::HBITMAP;

// Red, green and blue bytes.
struct Color_Bytes {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Color_Bytes&, const Color_Bytes&) = default;
};

// The process-wide background colour that the skews, rotations and distortions fill their
// new bitmaps with; white until changed.
Color_Bytes& Background_Color();

// A patch rectangle after clipping, inclusive on all four sides.
struct Patch_Rectangle {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Patch_Rectangle&, const Patch_Rectangle&) = default;
};

class Bitmap_Object {
 public:
  Bitmap_Object() = default;
  // Attaches the caller's section (see Attach).
  explicit Bitmap_Object(HBITMAP section);
  // An object aliases a section's memory; copies would blur who made what.
  Bitmap_Object(const Bitmap_Object&) = delete;
  Bitmap_Object& operator=(const Bitmap_Object&) = delete;

  // Bytes of pixel memory a section of this picture size and format needs, computed in 64
  // bits; nullopt for an unsupported pair, a size below 1, or more than the section limit.
  // Codecs check this before they allocate anything else for a picture.
  static std::optional<std::size_t> Section_Bytes(std::int64_t width, std::int64_t height,
                                                  int samples, int sample_bits);

  // Makes a new zeroed section for a picture of width x height written row by row; with
  // rotation 90 or 270 the section is height x width. Only the three supported pairs are
  // accepted. True when the section and its memory exist.
  bool Create(std::int32_t width, std::int32_t height, int samples, int sample_bits);
  // Deletes the held section (only for sections the library made and throws away); the
  // DeleteObject result, false when the object holds none.
  bool Delete();
  // The section's size as stored (not rotated back), samples and sample bits.
  void Get_Format(std::int32_t& width, std::int32_t& height, int& samples, int& sample_bits) const;

  // Writes logical row `row` (1 at the top of the picture being written), placed by the
  // rotation. Rows come in picture order: bilevel packed as in memory, grey one byte per
  // pixel, RGB as red, green, blue. A row number outside the logical rows, a source shorter
  // than a logical row, or a bilevel row with a rotation other than 0 writes nothing.
  void Put_Row(std::int32_t row, std::span<const std::uint8_t> source);
  // Writes `count` logical rows from `first` on, placed by the rotation exactly as Put_Row
  // places them, but given in the section's own sample order (grey bytes, or blue, green,
  // red), `source_stride` bytes apart in `source`. Turned rows are moved a block at a time,
  // so each memory row receives `count` neighbouring pixels at once. Grey and RGB objects
  // only; rows outside the logical rows, a stride shorter than a logical row or a source
  // shorter than the rows write nothing.
  void Put_Stored_Rows(std::int32_t first, std::int32_t count, std::span<const std::uint8_t> source,
                       std::size_t source_stride);
  // Where logical row `row` lies when the rotation keeps every row a memory row read left to
  // right (rotation 0 only): the first byte of that memory row, which a decoder may fill
  // directly in the section's own sample order. Null for other rotations, for bilevel
  // objects and outside the logical rows.
  std::uint8_t* Stored_Row(std::int32_t row) const;
  // Writes one component of logical row `row`, one byte per pixel: plane 1 green, 2 blue,
  // any other red. For bilevel and grey objects the same as Put_Row.
  void Put_Plane_Row(std::int32_t row, std::span<const std::uint8_t> samples, int plane);
  // Reads row `row` (1 at the top of the section), ignoring the rotation: bilevel with the
  // bits past the width cleared, grey as stored, RGB as red, green, blue. A row number
  // outside 1 to height, or a destination shorter than the row, reads nothing.
  void Get_Row(std::int32_t row, std::span<std::uint8_t> destination) const;
  // Reads one component of row `row` (planes as for Put_Plane_Row), one byte per pixel.
  void Get_Plane_Row(std::int32_t row, std::span<std::uint8_t> destination, int plane) const;

  // Takes the caller's section; does nothing for a null handle or a handle that is not a
  // live DIB section. Bit counts other than 1, 8 and 24 leave the format at none, which
  // every operation refuses. The rotation becomes 0.
  void Attach(HBITMAP section);
  // Accepts 0, 90, 180 and 270 (counter-clockwise); other values change nothing.
  void Set_Rotation(int degrees);
  int Rotation() const { return rotation_; }

  // The section's width and height as stored.
  void Get_Size(std::int32_t& width, std::int32_t& height) const;
  // Data bytes of a row, and the padding that brings it to a multiple of four.
  std::size_t Row_Bytes() const;
  std::size_t Row_Padding() const;
  std::size_t Stride() const { return Row_Bytes() + Row_Padding(); }

  // The first byte of pixel (x, y), x from the left and y from the top (0-based); null
  // outside the bitmap, and always for bilevel bitmaps.
  std::uint8_t* Pixel_Address(std::int32_t x, std::int32_t y) const;
  // The first byte of memory row k, counted from the bottom row (k = 0); null outside.
  std::uint8_t* Memory_Row(std::int32_t k) const;

  // The w x h rectangle centred on (x, y), clipped to the bitmap.
  Patch_Rectangle Clip_Patch_Rectangle(std::int32_t x, std::int32_t y, std::int32_t w,
                                       std::int32_t h) const;

  // Rebuilds the palette for the format: bilevel 0 white and 1 black, grey (i, i, i).
  void Fill_Palette();
  // Fills a grey or RGB bitmap with Background_Color (grey takes the red component).
  void Fill_With_Background();

  bool Is_Bilevel() const { return samples_ == 1 && sample_bits_ == 1; }
  bool Is_Grey() const { return samples_ == 1 && sample_bits_ == 8; }
  bool Is_RGB() const { return samples_ == 3 && sample_bits_ == 8; }
  bool Has_Format() const { return Is_Bilevel() || Is_Grey() || Is_RGB(); }

  HBITMAP Section() const { return section_; }
  std::uint8_t* Bits() const { return bits_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  int Samples() const { return samples_; }
  int Sample_Bits() const { return sample_bits_; }
  const platform::BITMAPINFOHEADER& Header() const { return header_; }
  std::span<const platform::RGBQUAD> Palette() const { return palette_; }

 private:
  std::int32_t Logical_Rows() const;
  std::int32_t Logical_Row_Length() const;
  bool Has_Pixels() const { return section_ != nullptr && bits_ != nullptr && Has_Format(); }

  HBITMAP section_ = nullptr;
  platform::BITMAPINFOHEADER header_{};
  std::array<platform::RGBQUAD, 256> palette_{};
  std::uint8_t* bits_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool top_down_ = false;  // an attached section may store its top row first
  std::size_t stride_ = 0;
  int samples_ = 0;
  int sample_bits_ = 0;
  int rotation_ = 0;
};

// A new section of the same size and format holding the same pixels; null unless the
// source is bilevel, grey or RGB, or when no section can be made.
HBITMAP Copy_Bitmap(const Bitmap_Object& source);
// A new RGB section with each grey value v as (v, v, v); null unless the source is grey.
HBITMAP Grey_To_RGB(const Bitmap_Object& source);

// Width times height in 64 bits; 0 when either is not positive.
inline std::uint64_t Pixel_Count(const Bitmap_Object& bitmap) {
  return static_cast<std::uint64_t>(std::max(bitmap.Width(), 0)) *
         static_cast<std::uint64_t>(std::max(bitmap.Height(), 0));
}

}  // namespace pelorix
