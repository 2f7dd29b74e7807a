#include "imagelib/tiff_write.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "imagelib/replacing_file.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace pelorix {
namespace {

// Larger than a row of the widest picture, so a save makes few write calls.
constexpr std::size_t kWrite_Buffer_Bytes = 65536;
// Written when the caller gives no resolution.
constexpr int kSave_Resolution = 300;
constexpr std::uint16_t kResolution_In_Inches = 2;

// The file being written: a temporary name in the target's folder until Commit renames it
// over the target; removed if the save ends any other way. Writes go through one buffer.
class Output_File {
 public:
  Output_File() { buffer_.reserve(kWrite_Buffer_Bytes); }

  bool Open(std::string_view file_name) {
    const int fd = replacing_.Open(file_name);
    if (fd < 0) return false;
    file_ = platform::FileHandle(fd);
    return true;
  }
  // Appends to the file; the status.
  int Write(std::span<const std::uint8_t> data) {
    while (!data.empty()) {
      const std::size_t n = std::min(data.size(), kWrite_Buffer_Bytes - buffer_.size());
      buffer_.insert(buffer_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
      data = data.subspan(n);
      if (buffer_.size() == kWrite_Buffer_Bytes) {
        if (const int status = Flush(); status != kTIFF_OK) return status;
      }
    }
    return kTIFF_OK;
  }
  // Writes what the buffer holds, flushes the file to disk and puts it in the target's
  // place; the status.
  int Commit() {
    if (const int status = Flush(); status != kTIFF_OK) return status;
    if (::fsync(file_.fd()) != 0) return Error_Of(errno);
    if (const auto closed = platform::close(file_); !closed) return Code(closed.error());
    if (!replacing_.Rename_Into_Place()) return Error_Of(errno);
    return kTIFF_OK;
  }

 private:
  int Flush() {
    if (buffer_.empty()) return kTIFF_OK;
    const auto written = platform::write(file_, buffer_);
    buffer_.clear();
    return written ? kTIFF_OK : Code(written.error());
  }
  static int Code(platform::WinError error) {
    return error.code != 0 ? static_cast<int>(error.code) : static_cast<int>(platform::ERROR_GEN_FAILURE);
  }
  int Error_Of(int error_number) const {
    Note_System_Error(error_number, replacing_.Target());
    return Code(platform::win_error_from_errno(error_number, replacing_.Target()));
  }

  // Declared first so the file is closed before the temporary file is removed.
  Replacing_File replacing_;
  platform::FileHandle file_;
  std::vector<std::uint8_t> buffer_;
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One directory entry: a number in the value field (SHORT values stand left-justified, which
// in little-endian order is the number itself), an offset, or a short text with its NUL.
void Put_Entry(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint16_t type,
               std::uint32_t count, std::uint32_t value) {
  Put16(out, tag);
  Put16(out, type);
  Put32(out, count);
  Put32(out, value);
}

void Put_Text_Entry(std::vector<std::uint8_t>& out, std::uint16_t tag, std::string_view text,
                    std::uint32_t offset) {
  const auto count = static_cast<std::uint32_t>(text.size() + 1);
  if (text.size() > 3) {
    Put_Entry(out, tag, kTIFF_ASCII, count, offset);
    return;
  }
  Put16(out, tag);
  Put16(out, kTIFF_ASCII);
  Put32(out, count);
  std::array<std::uint8_t, 4> field{};
  std::memcpy(field.data(), text.data(), std::min<std::size_t>(text.size(), 3));
  out.insert(out.end(), field.begin(), field.end());
}

void Put_Text_Data(std::vector<std::uint8_t>& out, std::string_view text) {
  if (text.empty() || text.size() + 1 <= 4) return;
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// The status of the save: 0, a negative code of tiff_common.h or a Windows error code.
int Write_Tiff(std::string_view file_name, std::string_view description, std::string_view script,
               int x_resolution, int y_resolution, const Bitmap_Object& object) {
  if (file_name.empty()) return kTIFF_OK;
  Output_File output;
  if (!output.Open(file_name)) return kTIFF_Error_Creating_File;

  std::int32_t width = 0;
  std::int32_t height = 0;
  int samples = 0;
  int sample_bits = 0;
  object.Get_Format(width, height, samples, sample_bits);
  const bool rgb = object.Is_RGB();
  const bool grey = object.Is_Grey();
  if (!object.Has_Format() || object.Bits() == nullptr || width < 1 || height < 1) {
    return kTIFF_Bits_Unsupported;
  }
  // Nothing the reader would refuse as too wide or too long is written.
  if (std::uint64_t(width) * static_cast<std::uint64_t>(sample_bits) > kMax_TIFF_Row_Bits ||
      static_cast<std::uint32_t>(height) > kMax_TIFF_Rows) {
    return kTIFF_Dimensions_Too_Large;
  }
  const std::size_t row_bytes = rgb    ? 3 * static_cast<std::size_t>(width)
                                : grey ? static_cast<std::size_t>(width)
                                       : (static_cast<std::size_t>(width) + 7) / 8;
  const std::uint64_t strip_bytes = std::uint64_t{row_bytes} * static_cast<std::uint64_t>(height);

  description = Up_To_Nul(description);
  script = Up_To_Nul(script);
  const auto out_of_line = [](std::string_view text) -> std::uint64_t {
    return text.size() + 1 > 4 ? text.size() + 1 : 0;
  };
  const std::uint32_t entries = 13 + (description.empty() ? 0 : 1) + (script.empty() ? 0 : 1);
  const std::uint64_t bits_offset = 14 + 12 * std::uint64_t{entries};
  const std::uint64_t description_offset = bits_offset + (rgb ? 6 : 0);
  const std::uint64_t x_offset = description_offset + out_of_line(description);
  const std::uint64_t y_offset = x_offset + 8;
  const std::uint64_t script_offset = y_offset + 8;
  const std::uint64_t strip_offset = script_offset + out_of_line(script);
  if (strip_offset + strip_bytes > std::numeric_limits<std::uint32_t>::max()) {
    return kTIFF_Dimensions_Too_Large;
  }
  const auto x = static_cast<std::uint32_t>(x_resolution < 1 ? kSave_Resolution : x_resolution);
  const auto y = static_cast<std::uint32_t>(y_resolution < 1 ? kSave_Resolution : y_resolution);

  std::vector<std::uint8_t> head;
  head.reserve(static_cast<std::size_t>(strip_offset));
  // Little-endian mark, byte by byte: GCC 12 at -O2 takes an insert of a list into this
  // reserved vector for an overflow and warns falsely.
  head.push_back('I');
  head.push_back('I');
  Put16(head, 42);
  Put32(head, 8);
  Put16(head, entries);
  Put_Entry(head, tiff_tag::kNew_Subfile_Type, kTIFF_LONG, 1, 0);
  Put_Entry(head, tiff_tag::kImage_Width, kTIFF_SHORT, 1, static_cast<std::uint32_t>(width));
  Put_Entry(head, tiff_tag::kImage_Length, kTIFF_SHORT, 1, static_cast<std::uint32_t>(height));
  if (rgb) {
    Put_Entry(head, tiff_tag::kBits_Per_Sample, kTIFF_SHORT, 3,
              static_cast<std::uint32_t>(bits_offset));
  } else {
    Put_Entry(head, tiff_tag::kBits_Per_Sample, kTIFF_SHORT, 1, grey ? 8 : 1);
  }
  Put_Entry(head, tiff_tag::kCompression, kTIFF_SHORT, 1, kTIFF_No_Compression);
  // Grey and bilevel pictures are written with white as zero.
  Put_Entry(head, tiff_tag::kPhotometric, kTIFF_SHORT, 1, rgb ? 2 : 0);
  if (!description.empty()) {
    Put_Text_Entry(head, tiff_tag::kImage_Description, description,
                   static_cast<std::uint32_t>(description_offset));
  }
  Put_Entry(head, tiff_tag::kStrip_Offsets, kTIFF_LONG, 1, static_cast<std::uint32_t>(strip_offset));
  Put_Entry(head, tiff_tag::kSamples_Per_Pixel, kTIFF_SHORT, 1, rgb ? 3 : 1);
  Put_Entry(head, tiff_tag::kRows_Per_Strip, kTIFF_LONG, 1, static_cast<std::uint32_t>(height));
  Put_Entry(head, tiff_tag::kStrip_Byte_Counts, kTIFF_LONG, 1, static_cast<std::uint32_t>(strip_bytes));
  Put_Entry(head, tiff_tag::kX_Resolution, kTIFF_RATIONAL, 1, static_cast<std::uint32_t>(x_offset));
  Put_Entry(head, tiff_tag::kY_Resolution, kTIFF_RATIONAL, 1, static_cast<std::uint32_t>(y_offset));
  Put_Entry(head, tiff_tag::kResolution_Unit, kTIFF_SHORT, 1, kResolution_In_Inches);
  if (!script.empty()) {
    Put_Text_Entry(head, tiff_tag::kSoftware, script, static_cast<std::uint32_t>(script_offset));
  }
  Put32(head, 0);  // no next directory
  if (rgb) {
    for (int i = 0; i < 3; ++i) Put16(head, 8);
  }
  Put_Text_Data(head, description);
  Put32(head, x);
  Put32(head, 1);
  Put32(head, y);
  Put32(head, 1);
  Put_Text_Data(head, script);
  if (const int status = output.Write(head); status != kTIFF_OK) return status;

  std::vector<std::uint8_t> row(row_bytes);
  for (std::int32_t r = 1; r <= height; ++r) {
    object.Get_Row(r, row);
    if (grey) {
      for (std::uint8_t& v : row) v = static_cast<std::uint8_t>(255 - v);
    }
    if (const int status = output.Write(row); status != kTIFF_OK) return status;
  }
  return output.Commit();
}

}  // namespace

File_Error Save_Tiff(const Save_Request& request, const Bitmap_Object& object) {
  return File_Error::TIFF(Write_Tiff(request.file_name, request.comment, request.script,
                                     request.x_resolution, request.y_resolution, object));
}

}  // namespace pelorix
