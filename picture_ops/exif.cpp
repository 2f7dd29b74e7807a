/*
 * Reads the EXIF block of an image file into a record. The block's identifier and TIFF header are
 * checked first; they give the byte order and the place of the first directory. Walking a
 * directory hands each entry to a store step, which either fills a field or walks the
 * sub-directory the entry points to, so the two call each other. The readers check offsets against
 * the block's length and return an empty optional beyond it. A failure at any level ends the whole
 * walk, and the record is marked valid after a complete one.
 */
#include "picture_ops/exif.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

// Two bytes of tag, two of type, four of count, and four that hold the value itself or its offset.
constexpr std::int64_t kEntry_Size = 12;
// A JPEG marker holds at most this much, so no EXIF block is larger.
constexpr std::int32_t kMax_Block_Size = 65535;

// Bytes per value of each type code 1 to 12.
constexpr std::int64_t kType_Sizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// The tag numbers of the TIFF and EXIF standards in decimal; 34665, for example, is hexadecimal
// 8769. They are compared with tags from any directory, so a field is filled wherever its tag
// turns up.
enum Tag : std::int32_t {
  kImage_Description = 270,
  kMake = 271,
  kModel = 272,
  kSoftware = 305,
  kDate_Time = 306,
  kArtist = 315,
  kCopyright = 33432,
  kExposure_Time = 33434,
  kF_Number = 33437,
  kEXIF_Directory = 34665,
  kExposure_Program = 34850,
  kISO_Speed = 34855,
  kEXIF_Version = 36864,
  kDate_Time_Original = 36867,
  kDate_Time_Digitized = 36868,
  kCompressed_Bits_Per_Pixel = 37122,
  kShutter_Speed_Value = 37377,
  kAperture_Value = 37378,
  kBrightness = 37379,
  kExposure_Bias = 37380,
  kMax_Aperture_Value = 37381,
  kSubject_Distance = 37382,
  kMetering_Mode = 37383,
  kLight_Source = 37384,
  kFlash = 37385,
  kFocal_Length = 37386,
  kUser_Comment = 37510,
  kSubsec_Time = 37520,
  kSubsec_Time_Original = 37521,
  kSubsec_Time_Digitized = 37522,
  kFlashPix_Version = 40960,
  kPixel_Width = 40962,
  kPixel_Height = 40963,
  kInteroperability_Directory = 40965,
};

// Returns a pointer into the record, or null when the tag is not a text field. This lookup and the
// two after it share no tag, so Store_Entry can try them in turn. A new field needs its tag in the
// enumeration and a case in the lookup of its type.
std::string* Text_Field(EXIF_Record& r, std::int32_t tag) {
  switch (tag) {
    case kImage_Description: return &r.Image_Description;
    case kMake: return &r.Make;
    case kModel: return &r.Model;
    case kSoftware: return &r.Software;
    case kDate_Time: return &r.Date_Time;
    case kArtist: return &r.Artist;
    case kCopyright: return &r.Copyright;
    case kDate_Time_Original: return &r.Date_Time_Original;
    case kDate_Time_Digitized: return &r.Date_Time_Digitized;
    case kUser_Comment: return &r.User_Comment;
    case kSubsec_Time: return &r.Subsec_Time;
    case kSubsec_Time_Original: return &r.Subsec_Time_Original;
    case kSubsec_Time_Digitized: return &r.Subsec_Time_Digitized;
    default: return nullptr;
  }
}

float* Single_Field(EXIF_Record& r, std::int32_t tag) {
  switch (tag) {
    case kExposure_Time: return &r.Exposure_Time;
    case kF_Number: return &r.F_Number;
    case kCompressed_Bits_Per_Pixel: return &r.Compressed_Bits_Per_Pixel;
    case kShutter_Speed_Value: return &r.Shutter_Speed;
    case kAperture_Value: return &r.Aperture;
    case kBrightness: return &r.Brightness;
    case kExposure_Bias: return &r.Exposure_Bias;
    case kMax_Aperture_Value: return &r.Max_Aperture;
    case kSubject_Distance: return &r.Subject_Distance;
    case kFocal_Length: return &r.Focal_Length;
    default: return nullptr;
  }
}

// The flash tag is missing here on purpose of its type: it ends up as a yes or no, which
// Store_Entry derives itself.
std::int32_t* Long_Field(EXIF_Record& r, std::int32_t tag) {
  switch (tag) {
    case kExposure_Program: return &r.Exposure_Program;
    case kISO_Speed: return &r.ISO_Speed;
    case kMetering_Mode: return &r.Metering_Mode;
    case kLight_Source: return &r.Light_Source;
    case kPixel_Width: return &r.Pixel_Width;
    case kPixel_Height: return &r.Pixel_Height;
    default: return nullptr;
  }
}

// A value that a single-precision field cannot hold (an infinity, a NaN, a number beyond the
// range) is an inconsistency, not something to store.
std::optional<float> To_Single(double value) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

// Whole-number fields round to the nearest, halves to even.
std::optional<std::int32_t> To_Long(double value) {
  const double rounded = std::nearbyint(value);
  // Checked while still a double, because casting a number outside the target's range is
  // undefined. 2147483647.5 rounds to 2147483648 and is refused; a NaN fails both comparisons and
  // is refused too.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// A version text such as "0220" as the whole number 220; 0 when the text is empty or holds
// anything but digits.
std::int32_t Version_Number(std::string_view text) {
  // Nine digits give at most 999999999, which fits in 32 bits; a tenth could overflow the sum
  // below.
  if (text.empty() || text.size() > 9) return 0;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void Clear_EXIF_Record(EXIF_Record& record) { record = EXIF_Record{}; }

// Holds a view of the block and not a copy, so the bytes must outlive the context. Offsets count
// from the first byte of the TIFF header, not from the identifier before it.
EXIF_Parser_Context::EXIF_Parser_Context(std::span<const std::uint8_t> tiff, bool big_endian)
    : tiff_(tiff), big_endian_(big_endian) {}

std::optional<std::uint16_t> EXIF_Parser_Context::Read_EXIF_UInt16(std::int64_t offset) const {
  // The offset is 64 bits wide, so adding to a 32-bit pointer from the file cannot wrap round and
  // pass the test. The bytes 01 02 read as 258 in big-endian order and as 513 in little-endian.
  if (offset < 0 || offset + 2 > length()) return std::nullopt;
  const std::uint8_t* p = tiff_.data() + offset;
  return static_cast<std::uint16_t>(big_endian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

std::optional<std::uint32_t> EXIF_Parser_Context::Read_UInt32(std::int64_t offset) const {
  if (offset < 0 || offset + 4 > length()) return std::nullopt;
  const std::uint8_t* p = tiff_.data() + offset;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // Takes the most significant byte first in either order: index 0 to 3 for big-endian, 3 down
    // to 0 for little-endian.
    const std::uint32_t byte = p[big_endian_ ? i : 3 - i];
    value = (value << 8) | byte;
  }
  return value;
}

std::optional<std::int32_t> EXIF_Parser_Context::Read_EXIF_Int32(std::int64_t offset) const {
  const std::optional<std::uint32_t> value = Read_UInt32(offset);
  if (!value) return std::nullopt;
  // Numbers from 2147483648 upward turn negative here, which is why callers refuse negative counts
  // and pointers.
  return static_cast<std::int32_t>(*value);
}

// Reads one value at the offset, so for an entry with several values the caller gets the first. An
// empty result means the bytes lie outside the block and makes the walk fail; a value that merely
// has no number gives 0.
std::optional<double> EXIF_Parser_Context::Read_EXIF_Value(std::int64_t offset,
                                                           std::int32_t type) const {
  switch (type) {
    case 1:
    case 6: {
      if (offset < 0 || offset + 1 > length()) return std::nullopt;
      const std::uint8_t byte = tiff_[static_cast<std::size_t>(offset)];
      return type == 1 ? double(byte) : double(static_cast<std::int8_t>(byte));
    }
    case 3:
    case 8: {
      const std::optional<std::uint16_t> v = Read_EXIF_UInt16(offset);
      if (!v) return std::nullopt;
      return type == 3 ? double(*v) : double(static_cast<std::int16_t>(*v));
    }
    case 4:
    case 9: {
      const std::optional<std::uint32_t> v = Read_UInt32(offset);
      if (!v) return std::nullopt;
      return type == 4 ? double(*v) : double(static_cast<std::int32_t>(*v));
    }
    case 5:
    case 10: {
      const std::optional<std::uint32_t> n = Read_UInt32(offset);
      const std::optional<std::uint32_t> d = Read_UInt32(offset + 4);
      if (!n || !d) return std::nullopt;
      // A denominator of zero counts as 0 rather than as an error, so one such field does not cost
      // the whole record. Otherwise 1 over 125 gives 0.008.
      if (*d == 0) return 0.0;
      if (type == 5) return double(*n) / double(*d);
      return double(static_cast<std::int32_t>(*n)) / double(static_cast<std::int32_t>(*d));
    }
    case 11: {
      const std::optional<std::uint32_t> v = Read_UInt32(offset);
      if (!v) return std::nullopt;
      return double(std::bit_cast<float>(*v));
    }
    case 12: {
      const std::optional<std::uint32_t> first = Read_UInt32(offset);
      const std::optional<std::uint32_t> second = Read_UInt32(offset + 4);
      if (!first || !second) return std::nullopt;
      // The byte order also decides which of the two words is the upper half: the first in
      // big-endian data, the second in little-endian.
      const std::uint64_t high = big_endian_ ? *first : *second;
      const std::uint64_t low = big_endian_ ? *second : *first;
      return std::bit_cast<double>((high << 32) | low);
    }
    default:
      // Reached by types 2 and 7, text and raw bytes, which have no numeric reading here.
      return 0.0;
  }
}

std::optional<std::string> EXIF_Parser_Context::Read_EXIF_Text(std::int64_t offset,
                                                              std::int64_t byte_count) const {
  if (offset < 0 || byte_count < 0 || offset + byte_count > length()) return std::nullopt;
  std::string bytes;
  for (const std::uint8_t b : tiff_.subspan(static_cast<std::size_t>(offset),
                                            static_cast<std::size_t>(byte_count))) {
    // Drops control characters, among them the closing zero byte and any zero padding. Bytes from
    // 128 upward are kept for the decoder.
    if (b >= 32 && b != 127) bytes += static_cast<char>(b);
  }
  return platform::text::decode_text(bytes);
}

bool EXIF_Parser_Context::Read_EXIF_IFD(EXIF_Record& record, std::int64_t offset) {
  // Reset for each top-level walk, since the count runs on through all nested directories.
  entries_walked_ = 0;
  if (!Walk(record, offset, 1)) return false;
  record.Valid = true;
  return true;
}

// Checks a directory as a whole, then its entries in order, and stores each at once. Fields stored
// before a failing entry therefore stay in the record. The link to a following directory, which
// TIFF places after the last entry, is not read.
bool EXIF_Parser_Context::Walk(EXIF_Record& record, std::int64_t offset, int depth) {
  // Must come before the lines below, which use the depth as an index into open_directories_.
  if (depth > Max_EXIF_Directory_Depth) return false;
  // A pointer back into a directory still being walked would walk it for ever.
  for (int i = 0; i < depth - 1; ++i) {
    if (open_directories_[i] == offset) return false;
  }
  // Slots up to this depth hold the chain of directories now being walked. A sibling at the same
  // depth overwrites the slot, so two entries may lead to one directory; the entry total below
  // limits that.
  open_directories_[depth - 1] = offset;

  const std::optional<std::uint16_t> count = Read_EXIF_UInt16(offset);
  if (!count) return false;
  // Checks the whole table at once: 10 entries at offset 8 need 8 + 2 + 120 = 130 bytes.
  if (offset + 2 + kEntry_Size * *count > length()) return false;
  // Directories that do not overlap hold at most one entry per 12 bytes of the block; more
  // means pointers lead into the same bytes again and again, which would only cost time.
  entries_walked_ += *count;
  // A block of 1200 bytes allows 100 entries over all its directories together.
  if (entries_walked_ * kEntry_Size > length()) return false;

  for (std::int64_t i = 0; i < *count; ++i) {
    const std::int64_t entry = offset + 2 + kEntry_Size * i;
    const std::optional<std::uint16_t> tag = Read_EXIF_UInt16(entry);
    const std::optional<std::uint16_t> type = Read_EXIF_UInt16(entry + 2);
    const std::optional<std::int32_t> value_count = Read_EXIF_Int32(entry + 4);
    if (!tag || !type || !value_count || *value_count < 0) return false;
    // The type indexes kType_Sizes on the next line, so it has to be within 1 to 12 first.
    if (*type < 1 || *type > 12) return false;
    const std::int64_t size = std::int64_t{*value_count} * kType_Sizes[*type];
    std::int64_t value_offset = entry + 8;
    // Up to four bytes sit in the entry itself, such as the version text "0220" or two 16-bit
    // numbers. Anything longer, such as a rational of eight bytes, is stored elsewhere and the
    // entry holds its offset.
    if (size > 4) {
      const std::optional<std::int32_t> pointer = Read_EXIF_Int32(entry + 8);
      if (!pointer || *pointer < 0) return false;
      value_offset = *pointer;
    }
    // Applies to tags that are not stored as well, so an unknown entry that points outside the
    // block also ends the walk.
    if (value_offset + size > length()) return false;
    if (!Store_Entry(record, *tag, *type, *value_count, value_offset, size, depth)) return false;
  }
  return true;
}

// Puts one entry into its field, or follows it when it points to a directory. False means broken
// data and stops the walk; an unknown tag returns true and is passed over.
bool EXIF_Parser_Context::Store_Entry(EXIF_Record& record, std::int32_t tag, std::int32_t type,
                                      std::int64_t count, std::int64_t value_offset,
                                      std::int64_t size, int depth) {
  if (std::string* text = Text_Field(record, tag)) {
    const std::optional<std::string> value = Read_EXIF_Text(value_offset, size);
    if (!value) return false;
    *text = *value;
    return true;
  }
  if (tag == kEXIF_Version || tag == kFlashPix_Version) {
    const std::optional<std::string> value = Read_EXIF_Text(value_offset, size);
    if (!value) return false;
    (tag == kEXIF_Version ? record.EXIF_Version : record.FlashPix_Version) =
        Version_Number(*value);
    return true;
  }
  if (tag == kEXIF_Directory || tag == kInteroperability_Directory) {
    const std::optional<std::int32_t> pointer = Read_EXIF_Int32(value_offset);
    if (!pointer || *pointer < 0 || *pointer > length()) return false;
    // The sub-directory fills the same record, and its failure is passed up as the failure of this
    // entry.
    return Walk(record, *pointer, depth + 1);
  }

  float* single = Single_Field(record, tag);
  std::int32_t* whole = Long_Field(record, tag);
  if (single == nullptr && whole == nullptr && tag != kFlash) return true;
  // An entry without values leaves its field absent.
  if (count == 0) return true;
  const std::optional<double> read = Read_EXIF_Value(value_offset, type);
  if (!read) return false;
  double value = *read;
  // The file holds this as a base-2 logarithm: a stored 7 becomes 1 / 128 of a second.
  if (tag == kShutter_Speed_Value) value = 1.0 / std::pow(2.0, value);
  // Apertures are stored as twice the base-2 logarithm of the f-number: 4 becomes 2 squared, f/4.
  // A stored value so large that the power overflows is refused by To_Single.
  if (tag == kAperture_Value || tag == kMax_Aperture_Value) value = std::pow(2.0, value / 2.0);

  if (single != nullptr) {
    const std::optional<float> converted = To_Single(value);
    if (!converted) return false;
    *single = *converted;
    return true;
  }
  const std::optional<std::int32_t> converted = To_Long(value);
  if (!converted) return false;
  if (tag == kFlash) {
    // The lowest bit says whether the flash fired; the others give its mode ("off, did not
    // fire" is 16), so a value that is merely not 0 is no sign of a flash.
    record.Flash_Fired = (*converted & 1) != 0;
  } else {
    *whole = *converted;
  }
  return true;
}

bool Parse_EXIF_Block(std::span<const std::uint8_t> block, EXIF_Record& record) {
  static constexpr std::uint8_t kIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (block.size() < sizeof kIdentifier ||
      !std::equal(std::begin(kIdentifier), std::end(kIdentifier), block.begin()))
    return false;
  const std::span<const std::uint8_t> tiff = block.subspan(sizeof kIdentifier);
  // The header has eight bytes: two for the byte order, two for the number 42 and four for the
  // offset of the first directory.
  if (tiff.size() < 8) return false;
  bool big_endian = false;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    big_endian = false;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    big_endian = true;
  } else {
    return false;
  }
  EXIF_Parser_Context context(tiff, big_endian);
  // An empty optional differs from any number, so a failed read is refused as well. The 42 also
  // confirms the byte order, since read the wrong way round it would be 10752.
  if (context.Read_EXIF_UInt16(2) != 42 || context.Read_EXIF_Int32(4) != 8) return false;
  // Cleared once the header has passed: an earlier refusal leaves the caller's record as it was,
  // while a later one leaves it with the fields read so far.
  Clear_EXIF_Record(record);
  return context.Read_EXIF_IFD(record, 8);
}

bool Get_EXIF_Record(std::string_view file_name, std::int32_t image_type, EXIF_Record& record) {
  std::vector<std::uint8_t> block(kMax_Block_Size);
  std::int32_t block_length = 0;
  // A string_view need not end in a zero byte, so the name is copied to get a C string.
  const std::string name(file_name);
  if (Get_File_EXIF_Data(name.c_str(), image_type, block.data(), kMax_Block_Size,
                         &block_length) == 0 ||
      block_length <= 0)
    return false;
  // Cuts the buffer to the reported length, so that the parser's bounds checks work on real data
  // and not on the zeros behind it. The limit keeps a larger reported length from extending the
  // buffer.
  block.resize(static_cast<std::size_t>(std::min(block_length, kMax_Block_Size)));
  return Parse_EXIF_Block(block, record);
}

}  // namespace korvo
