#include "imagelib/jpeg_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include <unistd.h>

#include "imagelib/bitmap.h"
#include "imagelib/frame.h"
#include "imagelib/jpeg_read.h"
#include "imagelib/jpeg_write.h"
#include "imagelib/replacing_file.h"
#include "platform/core/files.h"

namespace pelorix {
namespace {

constexpr std::size_t kFirst_Read_Bytes = std::size_t{1} << 16;
constexpr std::size_t kCopy_Bytes = std::size_t{1} << 20;

// The start of a file, read until it holds the whole header or shows it holds none the
// parser takes. The bytes may run on past the header into the first scan.
struct Source_Header {
  std::vector<std::uint8_t> bytes;
  Jpeg_Header header;
  Header_Parse parse = Header_Parse::Incomplete;
};

// False when reading failed (the system's reason left as the last error); a file that ends
// before its header does, or whose header passes kMax_Jpeg_Header_Bytes, is malformed.
bool Read_Header(platform::FileHandle& file, Source_Header& source) {
  std::size_t chunk = kFirst_Read_Bytes;
  for (;;) {
    const std::size_t held = source.bytes.size();
    source.bytes.resize(held + chunk);
    const auto got = platform::read(file, std::span(source.bytes).subspan(held));
    if (!got) return false;
    source.bytes.resize(held + *got);
    source.parse = Parse_Jpeg_Header(source.bytes, source.header);
    if (source.parse != Header_Parse::Incomplete) return true;
    if (*got < chunk || source.bytes.size() >= kMax_Jpeg_Header_Bytes) {
      source.parse = Header_Parse::Malformed;
      return true;
    }
    chunk = std::min(chunk * 2, kMax_Jpeg_Header_Bytes - source.bytes.size());
  }
}

std::int32_t Clamped_Size(std::uint64_t bytes) {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(bytes, std::numeric_limits<std::int32_t>::max()));
}

// A header the block parser does not take: decoded and encoded again as the program's
// rewrites always were, from the file's own tables, density and camera block.
File_Error Encode_Again(const Save_Request& request, std::string_view source,
                        std::int32_t& out_size) {
  Bitmap_Object object;
  Image_Metadata metadata;
  File_Identity identity;
  const File_Error loaded = Load_Jpeg(source, 1, object, metadata, identity);
  if (loaded.Failed()) return loaded;
  Save_Request again = request;
  again.quality = kSource_Tables;
  again.x_resolution = -1;
  again.y_resolution = -1;
  again.source_named = true;
  again.source = &metadata;
  again.foreign_blocks = {};
  const File_Error saved = Save_Jpeg(again, object, out_size);
  object.Delete();
  return saved;
}

// Writes the spliced header, then the source from its first scan to its end.
bool Copy_Picture(platform::FileHandle& input, const Source_Header& source,
                  std::span<const std::uint8_t> header, platform::FileHandle& output,
                  std::uint64_t& written) {
  if (!platform::write(output, header)) return false;
  written += header.size();
  const auto scan = std::span(source.bytes).subspan(source.header.scan_start);
  if (!platform::write(output, scan)) return false;
  written += scan.size();
  std::vector<std::uint8_t> buffer(kCopy_Bytes);
  for (;;) {
    const auto got = platform::read(input, buffer);
    if (!got) return false;
    if (*got == 0) return true;
    if (!platform::write(output, std::span(buffer).first(*got))) return false;
    written += *got;
  }
}

}  // namespace

File_Error Save_Jpeg_Texts(const Save_Request& request, std::string_view source,
                           std::int32_t& out_size) {
  out_size = -1;
  auto input = platform::open_read(source);
  if (!input) return File_Error::JPEG(kError_Opening_File);
  std::vector<std::uint8_t> header;
  Source_Header read;
  try {
    if (!Read_Header(*input, read)) return File_Error::JPEG(kError_Reading_File);
    if (read.parse != Header_Parse::Complete) {
      return Encode_Again(request, source, out_size);
    }
    if (!Splice_Jpeg_Texts(read.bytes, read.header, Up_To_Nul(request.comment),
                           Up_To_Nul(request.script), header)) {
      return File_Error::JPEG(kError_Writing_File);
    }
  } catch (const std::bad_alloc&) {
    return File_Error::JPEG(kError_Allocating_Marker_Buffer);
  }

  // Declared first, so the written file is closed before an unfinished one is removed.
  Replacing_File replacing;
  const int fd = replacing.Open(request.file_name);
  if (fd < 0) return File_Error::JPEG(kError_Creating_File);
  platform::FileHandle output(fd);
  std::uint64_t written = 0;
  const bool copied = Copy_Picture(*input, read, header, output, written);
  out_size = Clamped_Size(written);
  if (!copied) return File_Error::JPEG(kError_Writing_File);
  // A full disk or a failing device shows up at the sync or the close.
  if (::fsync(output.fd()) != 0) {
    Note_System_Error(errno, replacing.Target());
    return File_Error::JPEG(kError_Writing_File);
  }
  if (!platform::close(output) || !replacing.Rename_Into_Place()) {
    return File_Error::JPEG(kError_Writing_File);
  }
  return {};
}

std::vector<Application_Block> Read_Foreign_Application_Blocks(std::string_view source) {
  auto input = platform::open_read(source);
  if (!input) return {};
  Source_Header read;
  if (!Read_Header(*input, read) || read.parse != Header_Parse::Complete) return {};
  return Foreign_Application_Blocks(read.bytes, read.header);
}

}  // namespace pelorix
