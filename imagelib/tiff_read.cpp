#include "imagelib/tiff_read.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelorix {
namespace {

constexpr std::size_t kRead_Buffer_Bytes = 8192;
constexpr std::size_t kPackBits_Window_Bytes = 8000;
constexpr std::size_t kArray_Chunk_Values = 100;
constexpr std::size_t kMax_Text_Bytes = 65534;
constexpr std::uint32_t kDefault_Rows_Per_Strip = 32767;
constexpr std::int64_t kRead_Default_Resolution = 200;
constexpr std::int64_t kMax_8_Bit_Resolution = 32767;
constexpr std::size_t kPalette_Entries = 256;

// The open file. Reads at absolute positions are clipped to the file's size and go through
// one buffer; a read past the end returns fewer bytes, which is not an error. A failed read
// is remembered as the call's Windows error and every later read returns nothing.
class Tiff_File {
 public:
  int Open(std::string_view file_name) {
    if (file_name.empty()) return kTIFF_File_Not_Found;
    auto opened = platform::open_read(file_name);
    if (!opened) return static_cast<int>(opened.error().code);
    file_ = std::move(*opened);
    const auto size = platform::file_size(file_);
    if (!size) return static_cast<int>(size.error().code);
    size_ = *size;
    return kTIFF_OK;
  }

  std::uint64_t Size() const { return size_; }
  int Error() const { return error_; }
  int Descriptor() const { return file_.fd(); }

  // Copies up to dest.size() bytes from `position` through the buffer; returns the count.
  std::size_t Read(std::uint64_t position, std::span<std::uint8_t> dest) {
    if (position >= buffer_start_ && position - buffer_start_ <= buffer_fill_ &&
        buffer_fill_ - (position - buffer_start_) >= dest.size()) {
      std::memcpy(dest.data(), buffer_.data() + (position - buffer_start_), dest.size());
      return dest.size();
    }
    if (dest.size() >= buffer_.size()) return Read_Direct(position, dest);
    buffer_fill_ = Read_Direct(position, buffer_);
    buffer_start_ = position;
    const std::size_t n = std::min(dest.size(), buffer_fill_);
    std::memcpy(dest.data(), buffer_.data(), n);
    return n;
  }

  // Reads straight into dest, bypassing the buffer; returns the count.
  std::size_t Read_Direct(std::uint64_t position, std::span<std::uint8_t> dest) {
    if (error_ != 0 || position >= size_ || dest.empty()) return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(dest.size(), size_ - position));
    if (position != file_position_) {
      const auto sought = platform::seek(file_, static_cast<std::int64_t>(position));
      if (!sought) return Fail(sought.error());
      file_position_ = position;
    }
    const auto got = platform::read(file_, dest.first(n));
    if (!got) return Fail(got.error());
    file_position_ += *got;
    return *got;
  }

 private:
  std::size_t Fail(platform::WinError error) {
    error_ = error.code != 0 ? static_cast<int>(error.code) : 31;
    file_position_ = std::numeric_limits<std::uint64_t>::max();
    return 0;
  }

  platform::FileHandle file_;
  std::uint64_t size_ = 0;
  std::uint64_t file_position_ = 0;
  int error_ = 0;
  std::array<std::uint8_t, kRead_Buffer_Bytes> buffer_{};
  std::uint64_t buffer_start_ = 0;
  std::size_t buffer_fill_ = 0;
};

struct Byte_Order {
  bool big_endian = false;
  std::uint16_t U16(const std::uint8_t* p) const {
    return big_endian ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                      : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
  }
  std::uint32_t U32(const std::uint8_t* p) const {
    return big_endian ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                            std::uint32_t{p[2]} << 8 | p[3]
                      : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[1]} << 8 | p[0];
  }
};

// One directory entry as read: a SHORT entry of one or two values yields its first value,
// every other entry its 32-bit value field (a number, or the offset of its data).
struct Entry {
  bool present = false;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::array<std::uint8_t, 4> field{};
  std::uint32_t value = 0;

  std::uint32_t Or(std::uint32_t fallback) const { return present ? value : fallback; }
};

struct Directory {
  Entry width, length, bits, compression, photometric, description, strip_offsets, samples,
      rows_per_strip, byte_counts, x_resolution, y_resolution, planar, t6_options, software,
      predictor, color_map;

  Entry* Slot(std::uint16_t tag) {
    switch (tag) {
      case tiff_tag::kImage_Width: return &width;
      case tiff_tag::kImage_Length: return &length;
      case tiff_tag::kBits_Per_Sample: return &bits;
      case tiff_tag::kCompression: return &compression;
      case tiff_tag::kPhotometric: return &photometric;
      case tiff_tag::kImage_Description: return &description;
      case tiff_tag::kStrip_Offsets: return &strip_offsets;
      case tiff_tag::kSamples_Per_Pixel: return &samples;
      case tiff_tag::kRows_Per_Strip: return &rows_per_strip;
      case tiff_tag::kStrip_Byte_Counts: return &byte_counts;
      case tiff_tag::kX_Resolution: return &x_resolution;
      case tiff_tag::kY_Resolution: return &y_resolution;
      case tiff_tag::kPlanar_Configuration: return &planar;
      case tiff_tag::kT6_Options: return &t6_options;
      case tiff_tag::kSoftware: return &software;
      case tiff_tag::kPredictor: return &predictor;
      case tiff_tag::kColor_Map: return &color_map;
      default: return nullptr;  // FillOrder and Orientation matter to nothing read here
    }
  }
};

// The values of an array entry (strip offsets, byte counts): 16-bit for SHORT entries and
// 32-bit otherwise, in the value field when they fit there, else at the offset, where they
// are read a chunk at a time as the reading advances. Only the entry's own values exist.
class Entry_Array {
 public:
  Entry_Array(Tiff_File& file, Byte_Order order, const Entry& entry)
      : file_(file), order_(order), entry_(entry),
        size_(entry.type == kTIFF_SHORT ? 2 : 4),
        in_field_(std::uint64_t{entry.count} * size_ <= 4) {}

  std::optional<std::uint32_t> At(std::uint64_t index) {
    if (!entry_.present || index >= entry_.count) return std::nullopt;
    const std::uint8_t* p = nullptr;
    if (in_field_) {
      p = entry_.field.data() + index * size_;
    } else {
      if (index < chunk_first_ || index - chunk_first_ >= chunk_values_) Load(index);
      if (index - chunk_first_ >= chunk_values_) return std::nullopt;  // past the end of file
      p = chunk_.data() + (index - chunk_first_) * size_;
    }
    return size_ == 2 ? order_.U16(p) : order_.U32(p);
  }

 private:
  void Load(std::uint64_t index) {
    const std::uint64_t n = std::min<std::uint64_t>(kArray_Chunk_Values, entry_.count - index);
    const std::size_t got = file_.Read_Direct(
        std::uint64_t{entry_.value} + index * size_,
        std::span(chunk_).first(static_cast<std::size_t>(n) * size_));
    chunk_first_ = index;
    chunk_values_ = got / size_;
  }

  Tiff_File& file_;
  Byte_Order order_;
  const Entry& entry_;
  std::size_t size_;
  bool in_field_;
  std::array<std::uint8_t, kArray_Chunk_Values * 4> chunk_{};
  std::uint64_t chunk_first_ = 0;
  std::uint64_t chunk_values_ = 0;
};

// A strip's compressed bytes, read through a window of its own up to the strip's end.
class Strip_Stream {
 public:
  Strip_Stream(Tiff_File& file, std::uint64_t start, std::uint64_t end)
      : file_(file), position_(start), end_(end) {}

  bool Next(std::uint8_t& byte) {
    if (at_ == fill_ && !Fill()) return false;
    byte = window_[at_++];
    return true;
  }
  // Copies up to n bytes into dest (or drops them when dest is null); the count moved.
  std::size_t Take(std::uint8_t* dest, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      if (at_ == fill_ && !Fill()) break;
      const std::size_t k = std::min(n - done, fill_ - at_);
      if (dest != nullptr) std::memcpy(dest + done, window_.data() + at_, k);
      at_ += k;
      done += k;
    }
    return done;
  }

 private:
  bool Fill() {
    if (position_ >= end_) return false;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(window_.size(), end_ - position_));
    fill_ = file_.Read_Direct(position_, std::span(window_).first(n));
    at_ = 0;
    if (fill_ == 0) {
      position_ = end_;
      return false;
    }
    position_ += fill_;
    return true;
  }

  Tiff_File& file_;
  std::uint64_t position_;
  std::uint64_t end_;
  std::array<std::uint8_t, kPackBits_Window_Bytes> window_{};
  std::size_t at_ = 0;
  std::size_t fill_ = 0;
};

// Decodes one PackBits row of exactly dest.size() bytes: a header n from 0 to 127 copies the
// next n + 1 bytes, -127 to -1 repeats the next byte 1 - n times, -128 is skipped. The bytes
// of a run that would pass the row's end are dropped. False when the strip ends first.
bool Unpack_Row(Strip_Stream& stream, std::span<std::uint8_t> dest) {
  std::size_t done = 0;
  while (done < dest.size()) {
    std::uint8_t header = 0;
    if (!stream.Next(header)) return false;
    const int n = static_cast<std::int8_t>(header);
    if (n >= 0) {
      const std::size_t count = static_cast<std::size_t>(n) + 1;
      const std::size_t kept = std::min(count, dest.size() - done);
      if (stream.Take(dest.data() + done, kept) < kept) return false;
      done += kept;
      stream.Take(nullptr, count - kept);
    } else if (n != -128) {
      std::uint8_t byte = 0;
      if (!stream.Next(byte)) return false;
      const std::size_t kept = std::min(static_cast<std::size_t>(1 - n), dest.size() - done);
      std::memset(dest.data() + done, byte, kept);
      done += kept;
    }
  }
  return true;
}

enum class Kind { Grey, Palette, RGB_Chunky, RGB_Planes };

// What the checks make of the directory.
struct Picture {
  Kind kind = Kind::Grey;
  std::uint32_t width = 0;
  std::uint32_t height = 0;  // as the file gives it
  std::uint32_t rows = 0;    // the rows read: the height, cut to kMax_TIFF_Rows
  std::uint32_t bits = 8;    // per sample: 8, or 4 in planes
  bool invert_grey = false;
  bool packbits = false;
  std::uint32_t rows_per_strip = 0;  // 1 to height
  std::uint64_t strips_per_plane = 0;
  std::array<Color_Bytes, kPalette_Entries> palette{};
};

// The texts of tags 270 and 305: up to 65534 bytes from the entry's data (the value field
// itself for four bytes or fewer), as far as the file holds them, through Printable.
std::string Read_Text(Tiff_File& file, const Entry& entry) {
  if (!entry.present || entry.count == 0) return {};
  std::string text;
  if (entry.count <= 4) {
    text.assign(reinterpret_cast<const char*>(entry.field.data()), entry.count);
  } else {
    // One byte more than is kept, so that the cut can tell whether it splits a character.
    text.resize(std::min<std::size_t>(entry.count, kMax_Text_Bytes + 1));
    text.resize(file.Read(entry.value, std::span(reinterpret_cast<std::uint8_t*>(text.data()),
                                                  text.size())));
    if (text.size() > kMax_Text_Bytes) {
      text.resize(platform::text::cut_bytes(text, kMax_Text_Bytes).size());
    }
  }
  return Printable(text);
}

// A RATIONAL resolution rounded to the nearest whole number (halves away from zero); nullopt
// for a zero denominator. Bytes past the end of the file read as zero.
std::optional<std::int64_t> Read_Resolution(Tiff_File& file, Byte_Order order,
                                            const Entry& entry) {
  std::array<std::uint8_t, 8> bytes{};
  file.Read(entry.value, bytes);
  const std::uint64_t numerator = order.U32(bytes.data());
  const std::uint64_t denominator = order.U32(bytes.data() + 4);
  if (denominator == 0) return std::nullopt;
  return static_cast<std::int64_t>((2 * numerator + denominator) / (2 * denominator));
}

// The colour map: 256 red, 256 green and 256 blue 16-bit values. The high bytes are taken,
// unless no value exceeds 255 (a map written with 8-bit values): then the low bytes. Values
// the entry or the file does not hold are 0.
void Read_Palette(Tiff_File& file, Byte_Order order, const Entry& entry, Picture& picture) {
  std::array<std::uint16_t, 3 * kPalette_Entries> values{};
  const std::size_t n = std::min<std::size_t>(entry.count, values.size());
  std::array<std::uint8_t, 3 * kPalette_Entries * 2> bytes{};
  if (n * 2 <= 4) {
    std::memcpy(bytes.data(), entry.field.data(), n * 2);
  } else {
    file.Read(entry.value, std::span(bytes).first(n * 2));
  }
  bool wide = false;
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = order.U16(bytes.data() + 2 * i);
    wide = wide || values[i] > 255;
  }
  const auto pick = [wide](std::uint16_t v) {
    return static_cast<std::uint8_t>(wide ? v >> 8 : v & 0xFF);
  };
  for (std::size_t i = 0; i < kPalette_Entries; ++i) {
    picture.palette[i] = {pick(values[i]), pick(values[kPalette_Entries + i]),
                          pick(values[2 * kPalette_Entries + i])};
  }
}

// Opens the file, reads the first directory and runs the checks in their order, filling the
// metadata and the picture description. Returns the first error; a height cut to the row
// limit comes back as kTIFF_Too_Long when nothing else fails.
int Examine(Tiff_File& file, Byte_Order& order, Directory& dir, Picture& picture,
            Image_Metadata& metadata) {
  std::array<std::uint8_t, 8> header{};
  file.Read(0, header);
  if (file.Error() != 0) return file.Error();
  if (header[0] == 'I' && header[1] == 'I') {
    order.big_endian = false;
  } else if (header[0] == 'M' && header[1] == 'M') {
    order.big_endian = true;
  } else {
    return kTIFF_Not_Specified_Type;
  }
  const std::uint64_t ifd = order.U32(header.data() + 4);
  if (ifd == 0) return kTIFF_No_Such_Page;

  // Only the entries the file holds whole are read; the next-directory offset is not needed,
  // since only the first page is ever read.
  std::array<std::uint8_t, 12> bytes{};
  file.Read(ifd, std::span(bytes).first(2));
  const std::uint32_t count = order.U16(bytes.data());
  for (std::uint32_t i = 0; i < count; ++i) {
    if (file.Read(ifd + 2 + 12 * std::uint64_t{i}, bytes) < bytes.size()) break;
    Entry* entry = dir.Slot(order.U16(bytes.data()));
    if (entry == nullptr) continue;
    entry->present = true;
    entry->type = order.U16(bytes.data() + 2);
    entry->count = order.U32(bytes.data() + 4);
    std::memcpy(entry->field.data(), bytes.data() + 8, 4);
    entry->value = entry->type == kTIFF_SHORT && (entry->count == 1 || entry->count == 2)
                       ? order.U16(bytes.data() + 8)
                       : order.U32(bytes.data() + 8);
  }
  if (file.Error() != 0) return file.Error();

  // The compression is checked before the predictor: a predictor only goes with LZW or
  // Deflate, so an LZW file says that LZW is what is not read.
  const std::uint32_t compression = dir.compression.Or(kTIFF_No_Compression);
  if (compression == kTIFF_Fax_Group4 && (dir.t6_options.Or(0) & 2) != 0) {
    return kTIFF_Group4_Uncompressed_Mode;
  }
  switch (compression) {
    case kTIFF_No_Compression:
    case kTIFF_PackBits:
    case kTIFF_Fax_Modified_Huffman:
    case kTIFF_Fax_Group4:
      break;
    case kTIFF_LZW: return kTIFF_LZW_Unsupported;
    case kTIFF_Old_JPEG: return kTIFF_JPEG_Unsupported;
    default: return kTIFF_Compression_Unsupported;
  }
  if (dir.predictor.Or(1) >= 2) return kTIFF_Predictor_Unsupported;
  picture.packbits = compression == kTIFF_PackBits;

  // A missing size counts as 0.
  picture.width = dir.width.Or(0);
  picture.height = dir.length.Or(0);
  if (picture.width < 1 || picture.height < 1) return kTIFF_Zero_Size;
  int remembered = kTIFF_OK;
  picture.rows = picture.height;
  if (picture.rows > kMax_TIFF_Rows) {
    picture.rows = kMax_TIFF_Rows;
    remembered = kTIFF_Too_Long;
  }

  metadata.comment = Read_Text(file, dir.description);
  metadata.script = Read_Text(file, dir.software);

  std::uint32_t bits = 1;
  if (dir.bits.present) {
    if (dir.bits.count == 1) {
      bits = dir.bits.value;
    } else if (dir.bits.count == 3) {
      std::array<std::uint8_t, 6> three{};
      file.Read(dir.bits.value, three);
      bits = order.U16(three.data());
      if (order.U16(three.data() + 2) != bits || order.U16(three.data() + 4) != bits ||
          (bits != 4 && bits != 8)) {
        return kTIFF_Bits_Unsupported;
      }
    } else {
      return kTIFF_Bits_Unsupported;
    }
  }
  const std::uint32_t samples = dir.samples.Or(1);
  const std::uint32_t planar = dir.planar.Or(1);
  // A missing photometric interpretation counts as 1 (black is zero).
  const std::uint32_t photometric = dir.photometric.Or(1);
  if (samples == 1 && bits == 8) {
    if (photometric == 3) {
      if (!dir.color_map.present) return kTIFF_No_Palette;
      picture.kind = Kind::Palette;
    } else {
      picture.kind = Kind::Grey;
      picture.invert_grey = photometric != 1 && photometric != 2;
    }
  } else if (samples == 3 && (bits == 8 || bits == 4)) {
    if (planar == 2) {
      picture.kind = Kind::RGB_Planes;
    } else if (planar == 1 && bits == 8 && compression == kTIFF_No_Compression) {
      picture.kind = Kind::RGB_Chunky;
    } else {
      return kTIFF_Planar_Unsupported;
    }
  } else {
    return kTIFF_Bits_Unsupported;
  }
  picture.bits = bits;
  // Fax coding carries bilevel pictures only, which are refused above; a grey or colour
  // picture marked with it is refused rather than run through a fax decoder.
  if (compression == kTIFF_Fax_Modified_Huffman || compression == kTIFF_Fax_Group4) {
    return kTIFF_Compression_Unsupported;
  }

  std::int64_t x = kRead_Default_Resolution;
  std::int64_t y = kRead_Default_Resolution;
  if (dir.x_resolution.present) {
    if (const auto r = Read_Resolution(file, order, dir.x_resolution)) {
      x = *r < 1 ? kRead_Default_Resolution : *r;
    }
  }
  if (dir.y_resolution.present) {
    if (const auto r = Read_Resolution(file, order, dir.y_resolution)) {
      y = *r < 1 ? kRead_Default_Resolution : *r;
    }
  }
  if (dir.x_resolution.present && !dir.y_resolution.present) y = x;
  if (dir.y_resolution.present && !dir.x_resolution.present) x = y;
  const std::int64_t most =
      bits == 8 ? kMax_8_Bit_Resolution : std::numeric_limits<std::int32_t>::max();
  x = std::min(x, most);
  y = std::min(y, most);

  // 4-bit samples are widened to 8 bits, so they count double.
  const std::uint64_t row_bits = std::uint64_t{picture.width} * bits * (bits == 4 ? 2 : 1);
  if (row_bits > kMax_TIFF_Row_Bits) return kTIFF_Dimensions_Too_Large;

  // RowsPerStrip 0, or more than the picture has, means one strip.
  picture.rows_per_strip = dir.rows_per_strip.Or(kDefault_Rows_Per_Strip);
  if (picture.rows_per_strip == 0 || picture.rows_per_strip > picture.height) {
    picture.rows_per_strip = picture.height;
  }
  picture.strips_per_plane =
      (std::uint64_t{picture.height} + picture.rows_per_strip - 1) / picture.rows_per_strip;

  if (picture.kind == Kind::Palette) Read_Palette(file, order, dir.color_map, picture);
  if (file.Error() != 0) return file.Error();

  metadata.width = static_cast<std::int32_t>(picture.width);
  metadata.height = static_cast<std::int32_t>(std::min<std::uint32_t>(
      picture.height, std::numeric_limits<std::int32_t>::max()));
  metadata.bits_per_pixel = picture.kind == Kind::Grey ? 8 : 24;
  metadata.x_resolution = static_cast<std::int32_t>(x);
  metadata.y_resolution = static_cast<std::int32_t>(y);
  return remembered;
}

// Hands the taken samples of one plane row to the bitmap: every reduction-th sample from
// the first, widened, inverted or looked up in the palette as the picture needs.
class Row_Writer {
 public:
  Row_Writer(const Picture& picture, int reduction, Bitmap_Object& object)
      : picture_(picture), f_(static_cast<std::size_t>(reduction)), object_(object),
        out_width_((picture.width + f_ - 1) / f_),
        out_(out_width_ * (picture.kind == Kind::Grey || picture.kind == Kind::RGB_Planes ? 1 : 3)) {}

  void Put(std::int32_t bitmap_row, std::span<const std::uint8_t> raw, int plane) {
    switch (picture_.kind) {
      case Kind::Grey:
        for (std::size_t j = 0; j < out_width_; ++j) {
          const std::uint8_t v = raw[j * f_];
          out_[j] = picture_.invert_grey ? static_cast<std::uint8_t>(255 - v) : v;
        }
        object_.Put_Row(bitmap_row, out_);
        break;
      case Kind::Palette:
        for (std::size_t j = 0; j < out_width_; ++j) {
          const Color_Bytes& c = picture_.palette[raw[j * f_]];
          out_[3 * j] = c.red;
          out_[3 * j + 1] = c.green;
          out_[3 * j + 2] = c.blue;
        }
        object_.Put_Row(bitmap_row, out_);
        break;
      case Kind::RGB_Chunky:
        if (f_ == 1) {
          object_.Put_Row(bitmap_row, raw);
          break;
        }
        for (std::size_t j = 0; j < out_width_; ++j) {
          std::memcpy(&out_[3 * j], &raw[3 * j * f_], 3);
        }
        object_.Put_Row(bitmap_row, out_);
        break;
      case Kind::RGB_Planes:
        for (std::size_t j = 0; j < out_width_; ++j) {
          const std::size_t i = j * f_;
          if (picture_.bits == 4) {
            const std::uint8_t byte = raw[i / 2];
            out_[j] = static_cast<std::uint8_t>((i % 2 == 0 ? byte >> 4 : byte & 0x0F) * 16);
          } else {
            out_[j] = raw[i];
          }
        }
        object_.Put_Plane_Row(bitmap_row, out_, plane);
        break;
    }
  }

 private:
  const Picture& picture_;
  std::size_t f_;
  Bitmap_Object& object_;
  std::size_t out_width_;
  std::vector<std::uint8_t> out_;
};

// Reads the rows strip by strip, plane after plane, and hands every reduction-th row (from
// the first) to the bitmap. Rows the file does not hold in full are not written: a missing
// strip, rows past the end of the file, and the rest of a PackBits strip whose data ends.
int Decode(Tiff_File& file, Byte_Order order, const Directory& dir, const Picture& picture,
           int reduction, Bitmap_Object& object) {
  const std::uint64_t plane_row_bytes = (std::uint64_t{picture.width} * picture.bits + 7) / 8;
  const std::size_t row_bytes = static_cast<std::size_t>(
      picture.kind == Kind::RGB_Chunky ? 3 * plane_row_bytes : plane_row_bytes);
  const int planes = picture.kind == Kind::RGB_Planes ? 3 : 1;
  const std::uint32_t f = static_cast<std::uint32_t>(reduction);
  std::vector<std::uint8_t> raw(row_bytes);
  Row_Writer writer(picture, reduction, object);
  Entry_Array offsets(file, order, dir.strip_offsets);
  Entry_Array counts(file, order, dir.byte_counts);

  for (int plane = 0; plane < planes; ++plane) {
    for (std::uint64_t s = 0; s < picture.strips_per_plane; ++s) {
      const std::uint64_t first = s * picture.rows_per_strip;
      if (first >= picture.rows) break;
      const std::uint64_t end = std::min<std::uint64_t>(first + picture.rows_per_strip, picture.rows);
      // The last row of the strip that the reduction takes.
      const std::uint64_t last_taken = (end - 1) / f * f;
      if (last_taken < first) continue;
      const std::uint64_t index = static_cast<std::uint64_t>(plane) * picture.strips_per_plane + s;
      const auto offset = offsets.At(index);
      if (!offset) continue;
      if (!picture.packbits) {
        for (std::uint64_t r = (first + f - 1) / f * f; r < end; r += f) {
          const std::uint64_t position = *offset + (r - first) * row_bytes;
          if (file.Read(position, raw) < raw.size()) break;
          writer.Put(static_cast<std::int32_t>(r / f + 1), raw, plane);
        }
      } else {
        const auto count = counts.At(index);
        const std::uint64_t strip_end = count ? std::uint64_t{*offset} + *count : file.Size();
        Strip_Stream stream(file, *offset, std::min(strip_end, file.Size()));
        for (std::uint64_t r = first; r <= last_taken; ++r) {
          if (!Unpack_Row(stream, raw)) break;
          if (r % f == 0) writer.Put(static_cast<std::int32_t>(r / f + 1), raw, plane);
        }
      }
      if (file.Error() != 0) return file.Error();
    }
  }
  return file.Error();
}

// The header read (without an object) and the load share everything up to the pixels.
int Run(std::string_view file_name, int reduction, Bitmap_Object* object,
        Image_Metadata& metadata, File_Identity& identity) {
  Tiff_File file;
  if (const int status = file.Open(file_name); status != kTIFF_OK) return status;
  if (const auto known = Identify_Open_File(file.Descriptor())) identity = *known;
  Byte_Order order;
  Directory dir;
  Picture picture;
  const int status = Examine(file, order, dir, picture, metadata);
  // A picture too long to load fails whatever its rows hold, so they are not decoded.
  if (status != kTIFF_OK || object == nullptr) return status;
  const int f = std::max(reduction, 1);
  const std::uint64_t width = (std::uint64_t{picture.width} + f - 1) / f;
  const std::uint64_t height = (std::uint64_t{picture.rows} + f - 1) / f;
  const bool grey = picture.kind == Kind::Grey;
  if (!object->Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                      grey ? 1 : 3, 8)) {
    return kTIFF_Not_Enough_Memory;
  }
  return Decode(file, order, dir, picture, f, *object);
}

}  // namespace

File_Error Read_Tiff_Header(std::string_view file_name, Image_Metadata& metadata,
                            File_Identity& identity) {
  int status = kTIFF_Not_Enough_Memory;
  try {
    status = Run(file_name, 1, nullptr, metadata, identity);
  } catch (const std::bad_alloc&) {
  }
  return File_Error::TIFF(status);
}

File_Error Load_Tiff(std::string_view file_name, int reduction, Bitmap_Object& object,
                     Image_Metadata& metadata, File_Identity& identity) {
  int status = kTIFF_Not_Enough_Memory;
  try {
    status = Run(file_name, reduction, &object, metadata, identity);
  } catch (const std::bad_alloc&) {
  }
  if (status != kTIFF_OK) object.Delete();
  return File_Error::TIFF(status);
}

}  // namespace pelorix
