/*
 * Keeps an uncompressed bitmap section with 1-bit, 8-bit grey or 24-bit colour pixels and moves
 * rows of samples in and out of it, turning them by quarter turns on the way in. Create or Attach
 * supplies the section, its stride and its format, and the other methods depend on these. The
 * rotation has to be set before Create, which swaps the sides for 90 and 270 degrees. Callers
 * count rows from 1 at the top, while memory rows count from 0 at the bottom, and Memory_Row hides
 * which way they are stored. Writing follows the rotation; reading takes the section as it lies.
 */
#include "imagelib/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "imagelib/parallel_rows.h"
#include "platform/core/bitmap.h"

namespace pelorix {
namespace {

using platform::BITMAPINFOHEADER;
using platform::RGBQUAD;

bool Supported_Pair(int samples, int sample_bits) {
  return (samples == 1 && (sample_bits == 1 || sample_bits == 8)) ||
         (samples == 3 && sample_bits == 8);
}

// Bilevel rows pack eight pixels to a byte, rounded up: width 10 takes 2 bytes, against 30 in
// colour. The 64-bit width keeps the multiplication from wrapping before the size is checked.
std::uint64_t Row_Bytes_Of(std::uint64_t width, int samples, int sample_bits) {
  if (sample_bits == 1) return (width + 7) / 8;
  return width * static_cast<std::uint64_t>(samples);
}

// DIB rows start on 4-byte boundaries, so 30 bytes become 32 and 32 stay 32.
std::uint64_t Padded(std::uint64_t row_bytes) { return (row_bytes + 3) / 4 * 4; }

// The bits of the last byte of a bilevel row that lie inside the picture.
std::uint8_t Last_Byte_Mask(std::int32_t width) {
  // Indexed by the pixels used in the last byte. Index 0 means the width is a multiple of 8 and
  // the byte is full, so nothing is masked off.
  static constexpr std::uint8_t kMasks[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
  return kMasks[width % 8];
}

// Byte offset of a component inside a stored blue, green, red pixel: plane 1 green, 2 blue,
// anything else red.
std::size_t Plane_Offset(int plane) {
  if (plane == 1) return 1;
  if (plane == 2) return 0;
  return 2;
}

// The pixel moves of Put_Stored_Rows for a pixel of N bytes. `rows` gives each memory row by
// its number from the bottom.
template <std::size_t N, class Rows>
void Place_Stored_Rows(int rotation, std::int32_t width, std::int32_t height, Rows rows,
                       std::int32_t first, std::int32_t count, const std::uint8_t* source,
                       std::size_t stride, std::int32_t length) {
  const auto at = [&](std::int32_t b) { return source + static_cast<std::size_t>(b) * stride; };
  switch (rotation) {
    case 0:
      for (std::int32_t b = 0; b < count; ++b) {
        // The source is already in stored byte order, so an unturned row is one copy. In a picture
        // 100 high, row 1 goes to memory row 99.
        std::memcpy(rows(height - (first + b)), at(b), static_cast<std::size_t>(length) * N);
      }
      break;
    case 180:
      for (std::int32_t b = 0; b < count; ++b) {
        // Row 1 goes to the bottom memory row and is written from the right edge leftwards. Pixels
        // are copied whole, which keeps their blue, green, red order.
        std::uint8_t* dest = rows(first + b - 1) + static_cast<std::size_t>(width - 1) * N;
        const std::uint8_t* src = at(b);
        for (std::int32_t i = 0; i < length; ++i, dest -= N, src += N) std::memcpy(dest, src, N);
      }
      break;
    case 90:
      // Pixel i of every row lands in memory row i, the rows side by side from column
      // first - 1 on: one pass over the block's columns writes each memory row once.
      for (std::int32_t i = 0; i < length; ++i) {
        std::uint8_t* dest = rows(i) + static_cast<std::size_t>(first - 1) * N;
        const std::uint8_t* src = source + static_cast<std::size_t>(i) * N;
        for (std::int32_t b = 0; b < count; ++b, dest += N, src += stride) {
          std::memcpy(dest, src, N);
        }
      }
      break;
    default:
      // 270: pixel i lands in memory row height - 1 - i, the rows side by side leftwards
      // from column width - first.
      for (std::int32_t i = 0; i < length; ++i) {
        std::uint8_t* dest = rows(height - 1 - i) + static_cast<std::size_t>(width - first) * N;
        const std::uint8_t* src = source + static_cast<std::size_t>(i) * N;
        for (std::int32_t b = 0; b < count; ++b, dest -= N, src += stride) {
          std::memcpy(dest, src, N);
        }
      }
      break;
  }
}

}  // namespace

// One colour shared by the whole program, white until changed. It is handed out by reference, so
// an assignment to the result affects later fills.
Color_Bytes& Background_Color() {
  static Color_Bytes color{255, 255, 255};
  return color;
}

Bitmap_Object::Bitmap_Object(HBITMAP section) { Attach(section); }

// Gives the size of the pixel data, or nothing if the format or size cannot be held. A colour
// picture of 101 by 50 has 303 bytes a row, padded to 304, so 15200 in all.
std::optional<std::size_t> Bitmap_Object::Section_Bytes(std::int64_t width, std::int64_t height,
                                                        int samples, int sample_bits) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  if (!Supported_Pair(samples, sample_bits)) return std::nullopt;
  if (width < 1 || height < 1 || width > kLargest || height > kLargest) return std::nullopt;
  const std::uint64_t stride =
      Padded(Row_Bytes_Of(static_cast<std::uint64_t>(width), samples, sample_bits));
  if (stride > static_cast<std::uint64_t>(kLargest)) return std::nullopt;
  // Both factors are below 2^31, so the product cannot wrap.
  const std::uint64_t bytes = stride * static_cast<std::uint64_t>(height);
  if (bytes > platform::kMaxSectionBytes) return std::nullopt;
  return static_cast<std::size_t>(bytes);
}

bool Bitmap_Object::Create(std::int32_t width, std::int32_t height, int samples, int sample_bits) {
  // The arguments describe the picture before it is turned. For 200 by 100 at 90 degrees the
  // section is 100 wide and 200 high, so each incoming row of 200 samples fills one column.
  const bool turned = rotation_ == 90 || rotation_ == 270;
  const std::int32_t section_width = turned ? height : width;
  const std::int32_t section_height = turned ? width : height;
  // Tested before any member changes, so a refused size leaves the object and its present section
  // as they were.
  if (!Section_Bytes(section_width, section_height, samples, sample_bits)) return false;

  // The former section is forgotten here, not freed; Delete is the method that frees it.
  section_ = nullptr;
  bits_ = nullptr;
  samples_ = samples;
  sample_bits_ = sample_bits;
  palette_ = {};
  // Needs the new format, set just above, and has to run before the palette is copied into the
  // colour table below.
  Fill_Palette();

  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = section_width;
  // A positive height asks for rows stored bottom first, which is why top_down_ becomes false once
  // the section exists.
  header.biHeight = section_height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<platform::WORD>(samples * sample_bits);
  header.biCompression = platform::BI_RGB;
  header.biSizeImage = 0;
  header.biXPelsPerMeter = 1;
  header.biYPelsPerMeter = 1;
  // Zero means the full table for the bit depth, 2 or 256 entries, which matches the number copied
  // below.
  header.biClrUsed = 0;
  header.biClrImportant = 0;

  const std::size_t colors = Is_Bilevel() ? 2 : Is_Grey() ? 256 : 0;
  // The colour table must follow the header directly in one block. With a 40-byte header and
  // 4-byte entries, that is 48 bytes for bilevel, 1064 for grey and 40 for colour.
  std::vector<std::uint8_t> info(sizeof header + colors * sizeof(RGBQUAD));
  std::memcpy(info.data(), &header, sizeof header);
  if (colors > 0)
    std::memcpy(info.data() + sizeof header, palette_.data(), colors * sizeof(RGBQUAD));

  void* bits = nullptr;
  const HBITMAP section =
      platform::CreateDIBSection(nullptr, info, platform::DIB_RGB_COLORS, &bits);
  if (section == nullptr || bits == nullptr) {
    // The format is zeroed so that the object does not describe pixels it failed to get.
    samples_ = 0;
    sample_bits_ = 0;
    return false;
  }
  section_ = section;
  bits_ = static_cast<std::uint8_t*>(bits);
  header_ = header;
  width_ = section_width;
  height_ = section_height;
  top_down_ = false;
  stride_ = Stride();
  return true;
}

// The handle and the pixel pointer are dropped even if DeleteObject fails, so a second call
// returns false and cannot free the section twice. Size and format keep their last values.
bool Bitmap_Object::Delete() {
  if (section_ == nullptr) return false;
  const bool deleted = platform::DeleteObject(section_);
  section_ = nullptr;
  bits_ = nullptr;
  return deleted;
}

void Bitmap_Object::Get_Format(std::int32_t& width, std::int32_t& height, int& samples,
                               int& sample_bits) const {
  width = width_;
  height = height_;
  samples = samples_;
  sample_bits = sample_bits_;
}

// Takes over an existing section. If it is null, not a DIB section or without pixels, the object
// stays as it was.
void Bitmap_Object::Attach(HBITMAP section) {
  if (section == nullptr) return;
  platform::DIBSECTION ds{};
  // GetObject fills the whole DIBSECTION just for a DIB section; for other bitmaps it returns a
  // smaller size, and they are turned away here.
  if (platform::GetObject(section, sizeof ds, &ds) != static_cast<int>(sizeof ds)) return;
  if (ds.dsBm.bmBits == nullptr || ds.dsBm.bmWidth < 1 || ds.dsBm.bmHeight < 1) return;

  section_ = section;
  header_ = ds.dsBmih;
  bits_ = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
  width_ = ds.dsBm.bmWidth;
  height_ = ds.dsBm.bmHeight;
  // A negative header height marks rows stored top first. Memory_Row reverses its numbering for
  // them, so the other methods need not care.
  top_down_ = ds.dsBmih.biHeight < 0;
  stride_ = static_cast<std::size_t>(ds.dsBm.bmWidthBytes);
  // An earlier rotation must not carry over, because the attached section was not shaped for it.
  rotation_ = 0;
  samples_ = 0;
  sample_bits_ = 0;
  switch (ds.dsBm.bmBitsPixel) {
    case 1:
      samples_ = 1;
      sample_bits_ = 1;
      break;
    case 8:
      samples_ = 1;
      sample_bits_ = 8;
      break;
    case 24:
      samples_ = 3;
      sample_bits_ = 8;
      break;
    // Other depths keep the section and its size but have no format.
    default: break;
  }
  // A section whose rows are not laid out as this object addresses them is refused.
  if (Has_Format() && stride_ != Stride()) {
    samples_ = 0;
    sample_bits_ = 0;
  }
  // The palette is rebuilt from the format and not read from the section, so 8-bit pixels are
  // treated as grey levels whatever colour table came with them.
  palette_ = {};
  Fill_Palette();
}

void Bitmap_Object::Set_Rotation(int degrees) {
  // Another angle is ignored and the former one stays. An existing section is not reshaped, so a
  // quarter turn has to be chosen before Create.
  if (degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270) rotation_ = degrees;
}

void Bitmap_Object::Get_Size(std::int32_t& width, std::int32_t& height) const {
  width = width_;
  height = height_;
}

// Counts the bytes that hold pixels, without the padding, and gives 0 when there is no format.
std::size_t Bitmap_Object::Row_Bytes() const {
  if (!Has_Format()) return 0;
  return static_cast<std::size_t>(
      Row_Bytes_Of(static_cast<std::uint64_t>(std::max(width_, 0)), samples_, sample_bits_));
}

std::size_t Bitmap_Object::Row_Padding() const {
  const std::size_t row_bytes = Row_Bytes();
  // The outer test keeps a row that already fits from getting 4 bytes: 32 gives 0, while 30 gives
  // 2.
  return row_bytes % 4 == 0 ? 0 : 4 - row_bytes % 4;
}

std::uint8_t* Bitmap_Object::Memory_Row(std::int32_t k) const {
  if (bits_ == nullptr || k < 0 || k >= height_) return nullptr;
  // For a top-down section 100 rows high, memory row 0 is stored row 99, the last in the buffer.
  const std::int32_t stored = top_down_ ? height_ - 1 - k : k;
  return bits_ + static_cast<std::size_t>(stored) * stride_;
}

std::uint8_t* Bitmap_Object::Pixel_Address(std::int32_t x, std::int32_t y) const {
  // Bilevel pixels share a byte, so a single one has no address of its own.
  if (!Has_Pixels() || Is_Bilevel()) return nullptr;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  // Here y counts from 0 at the top. In colour the address is that of the pixel's blue byte.
  return Memory_Row(height_ - y - 1) + static_cast<std::size_t>(x) * samples_;
}

Patch_Rectangle Bitmap_Object::Clip_Patch_Rectangle(std::int32_t x, std::int32_t y, std::int32_t w,
                                                    std::int32_t h) const {
  // 64 bits inside, so extreme arguments cannot wrap before they are clipped.
  const std::int64_t left = std::int64_t{x} - w / 2;
  const std::int64_t top = std::int64_t{y} - h / 2;
  const std::int64_t right = left + w - 1;
  const std::int64_t bottom = top + h - 1;
  const auto fit = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  // Both corners are inclusive. A patch entirely outside is not reported separately but comes out
  // with right below left or bottom below top: x = -10 with width 4 gives left 0 and right -9.
  return Patch_Rectangle{fit(std::max<std::int64_t>(left, 0)), fit(std::max<std::int64_t>(top, 0)),
                         fit(std::min<std::int64_t>(right, std::int64_t{width_} - 1)),
                         fit(std::min<std::int64_t>(bottom, std::int64_t{height_} - 1))};
}

void Bitmap_Object::Fill_Palette() {
  if (Is_Bilevel()) {
    // In bilevel pictures a 0 bit is white and a 1 bit is black. Grey entries map each value to
    // itself.
    palette_[0] = RGBQUAD{255, 255, 255, 0};
    palette_[1] = RGBQUAD{0, 0, 0, 0};
  } else if (Is_Grey()) {
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      palette_[i] = RGBQUAD{v, v, v, 0};
    }
  }
}

void Bitmap_Object::Fill_With_Background() {
  if (!Has_Pixels() || Is_Bilevel()) return;
  const Color_Bytes color = Background_Color();
  const std::size_t bytes = stride_ * static_cast<std::size_t>(height_);
  // Equal components let one memset fill the block, row padding included. A grey picture takes
  // just the red component, whatever the other two are.
  if (Is_Grey() || (color.red == color.green && color.green == color.blue)) {
    std::memset(bits_, color.red, bytes);
    return;
  }
  // With unequal components the bytes follow a pattern of three, so each pixel is written
  // separately and the padding is left alone.
  for (std::int32_t k = 0; k < height_; ++k) {
    std::uint8_t* p = Memory_Row(k);
    for (std::int32_t x = 0; x < width_; ++x, p += 3) {
      p[0] = color.blue;
      p[1] = color.green;
      p[2] = color.red;
    }
  }
}

// How many rows the writer must supply, counted before the turn. A section 100 wide and 200 high
// at 90 degrees takes 100 rows of 200 pixels.
std::int32_t Bitmap_Object::Logical_Rows() const {
  return rotation_ == 90 || rotation_ == 270 ? width_ : height_;
}

std::int32_t Bitmap_Object::Logical_Row_Length() const {
  return rotation_ == 90 || rotation_ == 270 ? height_ : width_;
}

// Writes one picture row given as red, green, blue or grey samples. A row number out of range or a
// source too short is ignored without writing anything.
void Bitmap_Object::Put_Row(std::int32_t row, std::span<const std::uint8_t> source) {
  if (!Has_Pixels() || row < 1 || row > Logical_Rows()) return;
  if (Is_Bilevel()) {
    const std::size_t bytes = Row_Bytes();
    // Packed bits are written just unrotated, since turning them would mean moving single bits
    // between bytes.
    if (rotation_ != 0 || source.size() < bytes) return;
    std::uint8_t* dest = Memory_Row(height_ - row);
    std::memcpy(dest, source.data(), bytes);
    // Clears the unused bits after the last pixel, so leftovers in the source do not reach the
    // section.
    dest[bytes - 1] &= Last_Byte_Mask(width_);
    return;
  }
  const std::int32_t n = Logical_Row_Length();
  const std::size_t samples = static_cast<std::size_t>(samples_);
  if (source.size() < static_cast<std::size_t>(n) * samples) return;

  // Each rotation names the first sample's place and the step to the next one, in memory.
  std::uint8_t* first = nullptr;
  std::ptrdiff_t step = 0;
  // The distance from a memory row to the one above it in the picture.
  const std::ptrdiff_t up = top_down_ ? -static_cast<std::ptrdiff_t>(stride_)
                                      : static_cast<std::ptrdiff_t>(stride_);
  switch (rotation_) {
    case 0:
      first = Memory_Row(height_ - row);
      step = static_cast<std::ptrdiff_t>(samples);
      break;
    case 90:
      // Row 1 becomes the left column, filled from the bottom upwards, which turns the picture a
      // quarter counterclockwise. At 270 degrees row 1 becomes the right column, filled downwards.
      first = Memory_Row(0) + static_cast<std::size_t>(row - 1) * samples;
      step = up;
      break;
    case 180:
      first = Memory_Row(row - 1) + static_cast<std::size_t>(width_ - 1) * samples;
      step = -static_cast<std::ptrdiff_t>(samples);
      break;
    default:  // 270
      first = Memory_Row(height_ - 1) + static_cast<std::size_t>(width_ - row) * samples;
      step = -up;
      break;
  }
  const std::uint8_t* src = source.data();
  std::uint8_t* dest = first;
  if (Is_Grey()) {
    for (std::int32_t i = 0; i < n; ++i, dest += step) *dest = src[i];
  } else {
    for (std::int32_t i = 0; i < n; ++i, dest += step, src += 3) {
      // Callers supply red, green, blue; the section stores blue, green, red.
      dest[0] = src[2];
      dest[1] = src[1];
      dest[2] = src[0];
    }
  }
}

// Writes a block of rows already in stored byte order, so no components are swapped. All checks
// come before the first write, and a block that fails one is dropped whole.
void Bitmap_Object::Put_Stored_Rows(std::int32_t first, std::int32_t count,
                                    std::span<const std::uint8_t> source,
                                    std::size_t source_stride) {
  if (!Has_Pixels() || Is_Bilevel() || count < 1 || first < 1) return;
  // Added in 64 bits, because first + count could overflow 32 bits and slip past the comparison.
  if (std::int64_t{first} + count - 1 > Logical_Rows()) return;
  const std::int32_t length = Logical_Row_Length();
  const std::size_t row_bytes =
      static_cast<std::size_t>(length) * static_cast<std::size_t>(samples_);
  // With a stride shorter than a row, neighbouring source rows would overlap.
  if (source_stride < row_bytes) return;
  // The last row starts count - 1 strides in; divided, so that no product can wrap.
  if (source.size() < row_bytes) return;
  // The last row needs its pixels but not its padding. Three rows of 30 bytes at stride 32 need 94
  // bytes: (94 - 30) / 2 is 32 and passes, while 93 bytes give 31 and are refused.
  if (count > 1 &&
      (source.size() - row_bytes) / static_cast<std::size_t>(count - 1) < source_stride) {
    return;
  }
  const auto rows = [this](std::int32_t k) { return Memory_Row(k); };
  // The pixel size is a template argument, so the small copies in the inner loops have a fixed
  // length.
  if (Is_Grey()) {
    Place_Stored_Rows<1>(rotation_, width_, height_, rows, first, count, source.data(),
                         source_stride, length);
  } else {
    Place_Stored_Rows<3>(rotation_, width_, height_, rows, first, count, source.data(),
                         source_stride, length);
  }
}

// Gives direct access to a row for writing in stored order. It works just without rotation, where
// a picture row is contiguous in memory, so callers must be ready for null.
std::uint8_t* Bitmap_Object::Stored_Row(std::int32_t row) const {
  if (!Has_Pixels() || Is_Bilevel() || rotation_ != 0 || row < 1 || row > height_) return nullptr;
  return Memory_Row(height_ - row);
}

// Writes one colour component of a row and leaves the other two, so three calls complete a row.
// For other formats the plane is ignored and Put_Row does the work.
void Bitmap_Object::Put_Plane_Row(std::int32_t row, std::span<const std::uint8_t> samples,
                                  int plane) {
  if (!Is_RGB()) {
    Put_Row(row, samples);
    return;
  }
  if (!Has_Pixels() || row < 1 || row > Logical_Rows()) return;
  const std::int32_t n = Logical_Row_Length();
  if (samples.size() < static_cast<std::size_t>(n)) return;
  const std::size_t offset = Plane_Offset(plane);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t k = 0;  // memory row from the bottom
    std::int32_t c = 0;  // column
    // The same placement as in Put_Row, worked out as memory row and column for each sample.
    switch (rotation_) {
      case 0:
        k = height_ - row;
        c = i;
        break;
      case 90:
        k = i;
        c = row - 1;
        break;
      case 180:
        k = row - 1;
        c = width_ - 1 - i;
        break;
      default:
        k = height_ - 1 - i;
        c = width_ - row;
        break;
    }
    // For column 4, plane 2 writes byte 12 of the row, plane 1 byte 13 and plane 0 byte 14.
    Memory_Row(k)[static_cast<std::size_t>(c) * 3 + offset] = samples[i];
  }
}

// The rotation is not undone: rows and lengths are those of the section, so after a quarter turn a
// row read here is not the row that was put. A destination too small is left untouched.
void Bitmap_Object::Get_Row(std::int32_t row, std::span<std::uint8_t> destination) const {
  if (!Has_Pixels() || row < 1 || row > height_) return;
  const std::uint8_t* src = Memory_Row(height_ - row);
  if (Is_Bilevel() || Is_Grey()) {
    const std::size_t bytes = Row_Bytes();
    if (destination.size() < bytes) return;
    std::memcpy(destination.data(), src, bytes);
    // Bits beyond the width are undefined in an attached section, so they are cleared in the copy.
    if (Is_Bilevel()) destination[bytes - 1] &= Last_Byte_Mask(width_);
    return;
  }
  if (destination.size() < static_cast<std::size_t>(width_) * 3) return;
  std::uint8_t* dest = destination.data();
  for (std::int32_t x = 0; x < width_; ++x, src += 3, dest += 3) {
    dest[0] = src[2];
    dest[1] = src[1];
    dest[2] = src[0];
  }
}

void Bitmap_Object::Get_Plane_Row(std::int32_t row, std::span<std::uint8_t> destination,
                                  int plane) const {
  if (!Is_RGB()) {
    Get_Row(row, destination);
    return;
  }
  if (!Has_Pixels() || row < 1 || row > height_) return;
  if (destination.size() < static_cast<std::size_t>(width_)) return;
  // Starting at the component's offset lets the loop step 3 bytes at a time and stay on that
  // component.
  const std::uint8_t* src = Memory_Row(height_ - row) + Plane_Offset(plane);
  for (std::int32_t x = 0; x < width_; ++x, src += 3) destination[x] = *src;
}

// Returns null if the source has no format or pixels, or if the new section cannot be made.
HBITMAP Copy_Bitmap(const Bitmap_Object& source) {
  if (!source.Has_Format() || source.Bits() == nullptr) return nullptr;
  Bitmap_Object copy;
  if (!copy.Create(source.Width(), source.Height(), source.Samples(), source.Sample_Bits()))
    return nullptr;
  // Rows are copied independently, so ranges of them can run in parallel. Going through Memory_Row
  // on both sides also turns a top-down source into a bottom-up copy, which one block copy would
  // not do.
  Parallel_For(source.Height(), static_cast<std::int64_t>(source.Stride()), [&](std::int64_t k0, std::int64_t k1) {
    for (std::int64_t k = k0; k < k1; ++k) {
      const auto row = static_cast<std::int32_t>(k);
      std::memcpy(copy.Memory_Row(row), source.Memory_Row(row), source.Stride());
    }
  });
  // The caller receives the bare handle and becomes responsible for deleting it.
  return copy.Section();
}

// Makes a 24-bit section of the same size by repeating each grey value in all three components, so
// component order does not matter.
HBITMAP Grey_To_RGB(const Bitmap_Object& source) {
  if (!source.Is_Grey() || source.Bits() == nullptr) return nullptr;
  Bitmap_Object rgb;
  if (!rgb.Create(source.Width(), source.Height(), 3, 8)) return nullptr;
  for (std::int32_t k = 0; k < source.Height(); ++k) {
    const std::uint8_t* src = source.Memory_Row(k);
    std::uint8_t* dest = rgb.Memory_Row(k);
    for (std::int32_t x = 0; x < source.Width(); ++x, dest += 3)
      dest[0] = dest[1] = dest[2] = src[x];
  }
  return rgb.Section();
}

}  // namespace pelorix
