#include "imagelib/file_access.h"

#include <array>
#include <cstring>
#include <span>

#include <sys/stat.h>
#include <unistd.h>

#include "imagelib/frame.h"
#include "imagelib/jpeg_read.h"
#include "imagelib/jpeg_write.h"
#include "imagelib/tiff_read.h"
#include "imagelib/tiff_write.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelorix {
namespace {

bool Is_Control(unsigned char byte) { return byte < 32 || byte == 127; }

File_Identity Identity_Of(const struct stat& st) {
  File_Identity identity;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = st.st_size;
  identity.modified_seconds = st.st_mtim.tv_sec;
  identity.modified_nanoseconds = st.st_mtim.tv_nsec;
  identity.changed_seconds = st.st_ctim.tv_sec;
  identity.changed_nanoseconds = st.st_ctim.tv_nsec;
  return identity;
}

bool Read_TIFF_Header(const std::string& path, Image_Metadata& metadata, File_Identity& identity) {
  const int status = Read_Tiff_Header(path, metadata, identity);
  if (status != kTIFF_OK) Record_TIFF_Status(status);
  return status == kTIFF_OK;
}

bool Read_JPEG_Header(const std::string& path, Jpeg_Metadata& metadata, File_Identity& identity) {
  return Scan_Jpeg_Header(path, metadata, identity);
}

// Brings a cache to a file: answers from it while it holds the same path and the file is
// unchanged, otherwise reads the file's header into it. True when the cache then answers
// for the file; on failure the error is recorded and the cache is left empty. An empty name
// is answered by an empty cache with its empty values.
template <class Metadata, class Reader>
bool Bring_Cache(Metadata_Cache<Metadata>& cache, std::string_view file_name, Reader read) {
  if (file_name.empty() && cache.Empty()) return true;
  std::string key = Cache_Key(file_name);
  if (!cache.Empty() && cache.key == key) {
    const auto now = Identify_File(key);
    if (now && *now == cache.identity) return true;
  }
  cache.Reset();
  File_Identity identity;
  if (!read(key, cache.metadata, identity)) {
    cache.Reset();
    return false;
  }
  cache.key = std::move(key);
  cache.identity = identity;
  return true;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The block transfer for a description or script: a text longer than the buffer is cut at
// the start of a character, not inside one, and the bytes after the cut are zeroed so that
// nothing stale follows it. The out length is -1 as for any cut block.
void Transfer_Text_Block(std::string_view text, void* buffer, std::int32_t capacity,
                         std::int32_t* out_length) {
  if (buffer == nullptr || capacity < 1 || text.size() <= static_cast<std::size_t>(capacity)) {
    Transfer_Block(Bytes(text), buffer, capacity, out_length);
    return;
  }
  const std::string_view cut = platform::text::cut_bytes(text, static_cast<std::size_t>(capacity));
  Transfer_Block(Bytes(cut), buffer, capacity, nullptr);
  std::memset(static_cast<std::uint8_t*>(buffer) + cut.size(), 0,
              static_cast<std::size_t>(capacity) - cut.size());
  if (out_length != nullptr) *out_length = -1;
}

enum class Block { EXIF, Script, Comment };

bool Get_File_Block(std::string_view file_name, std::int32_t type, Block which, void* buffer,
                    std::int32_t capacity, std::int32_t* out_length) {
  Clear_Last_Error();
  if (out_length != nullptr) *out_length = 0;
  if (buffer != nullptr && capacity >= 1) static_cast<std::uint8_t*>(buffer)[0] = 0;
  const Image_Metadata* metadata = nullptr;
  std::span<const std::uint8_t> exif;
  if (type == kImage_Type_JPEG) {
    auto& cache = JPEG_Cache();
    if (!Bring_Cache(cache, file_name, Read_JPEG_Header)) return false;
    metadata = &cache.metadata;
    exif = cache.metadata.exif;
  } else if (type == kImage_Type_TIFF && which != Block::EXIF) {
    auto& cache = TIFF_Cache();
    if (!Bring_Cache(cache, file_name, Read_TIFF_Header)) return false;
    metadata = &cache.metadata;
  }
  if (metadata == nullptr) return true;
  if (which == Block::EXIF) {
    Transfer_Block(exif, buffer, capacity, out_length);
  } else {
    Transfer_Text_Block(which == Block::Script ? metadata->script : metadata->comment, buffer,
                        capacity, out_length);
  }
  return !Last_Error_Recorded();
}

}  // namespace

std::string Printable(std::string_view text) {
  if (!text.empty() && Is_Control(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::string printable(text);
  for (char& c : printable) {
    if (Is_Control(static_cast<unsigned char>(c))) c = ' ';
  }
  return printable;
}

std::optional<File_Identity> Identify_File(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity_Of(st);
}

std::optional<File_Identity> Identify_Open_File(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return Identity_Of(st);
}

std::string Cache_Key(std::string_view file_name) {
  if (file_name.empty() || file_name.front() == '/') return std::string(file_name);
  std::array<char, 4096> folder{};
  if (::getcwd(folder.data(), folder.size()) == nullptr) return std::string(file_name);
  std::string key(folder.data());
  if (key.empty() || key.back() != '/') key += '/';
  key += file_name;
  return key;
}

Metadata_Cache<Jpeg_Metadata>& JPEG_Cache() {
  static Metadata_Cache<Jpeg_Metadata> cache;
  return cache;
}

Metadata_Cache<Image_Metadata>& TIFF_Cache() {
  static Metadata_Cache<Image_Metadata> cache;
  return cache;
}

std::int32_t Get_Image_File_Type_From_Signature(std::string_view file_name) {
  auto file = platform::open_read(file_name);
  if (!file) return kImage_Type_Other;
  std::array<std::uint8_t, 4> head{};
  const auto got = platform::read(*file, head);
  if (!got || *got < head.size()) return kImage_Type_Other;
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return kImage_Type_JPEG;
  if (head[0] == 'I' && head[1] == 'I') return kImage_Type_TIFF;
  if (head[0] == 'M' && head[1] == 'M' && head[2] == 0x00 && head[3] == 0x2A) {
    return kImage_Type_TIFF;
  }
  return kImage_Type_Other;
}

bool Get_File_EXIF_Data(std::string_view file_name, std::int32_t type, void* buffer,
                        std::int32_t capacity, std::int32_t* out_length) {
  return Get_File_Block(file_name, type, Block::EXIF, buffer, capacity, out_length);
}

bool Get_File_Image_Script(std::string_view file_name, std::int32_t type, void* buffer,
                           std::int32_t capacity, std::int32_t* out_length) {
  return Get_File_Block(file_name, type, Block::Script, buffer, capacity, out_length);
}

bool Get_File_Comment(std::string_view file_name, std::int32_t type, void* buffer,
                      std::int32_t capacity, std::int32_t* out_length) {
  return Get_File_Block(file_name, type, Block::Comment, buffer, capacity, out_length);
}

bool Get_File_Dimensions(std::string_view file_name, std::int32_t type, std::int32_t* width,
                         std::int32_t* height, std::int32_t* bits_per_pixel,
                         std::int32_t* x_resolution, std::int32_t* y_resolution) {
  Clear_Last_Error();
  const Image_Metadata* metadata = nullptr;
  if (type == kImage_Type_JPEG) {
    auto& cache = JPEG_Cache();
    if (Bring_Cache(cache, file_name, Read_JPEG_Header)) metadata = &cache.metadata;
  } else if (type == kImage_Type_TIFF) {
    auto& cache = TIFF_Cache();
    if (Bring_Cache(cache, file_name, Read_TIFF_Header)) metadata = &cache.metadata;
  }
  if (metadata != nullptr) {
    if (width != nullptr) *width = metadata->width;
    if (height != nullptr) *height = metadata->height;
    if (bits_per_pixel != nullptr) *bits_per_pixel = metadata->bits_per_pixel;
    if (x_resolution != nullptr) *x_resolution = metadata->x_resolution;
    if (y_resolution != nullptr) *y_resolution = metadata->y_resolution;
  }
  return !Last_Error_Recorded();
}

HBITMAP Load_Bitmap_From_File(std::string_view file_name, std::int32_t type,
                              std::int32_t reduction, std::int32_t rotation) {
  Clear_Last_Error();
  Bitmap_Object object;
  object.Set_Rotation(rotation);
  if (type == kImage_Type_JPEG) {
    auto& cache = JPEG_Cache();
    cache.Reset();
    std::string key = Cache_Key(file_name);
    File_Identity identity;
    if (!Load_Jpeg(key, reduction, object, cache.metadata, identity)) {
      cache.Reset();
      return nullptr;
    }
    cache.key = std::move(key);
    cache.identity = identity;
    return object.Section();
  }
  if (type == kImage_Type_TIFF) {
    auto& cache = TIFF_Cache();
    cache.Reset();
    std::string key = Cache_Key(file_name);
    File_Identity identity;
    const int status = Load_Tiff(key, reduction, object, cache.metadata, identity);
    if (status != kTIFF_OK) {
      Record_TIFF_Status(status);
      cache.Reset();
      return nullptr;
    }
    cache.key = std::move(key);
    cache.identity = identity;
    return object.Section();
  }
  return nullptr;
}

bool Save_Bitmap_To_File(HBITMAP bitmap, std::string_view file_name, std::int32_t type,
                         std::string_view comment, std::string_view script,
                         std::string_view source_file_name, std::int32_t quality,
                         std::int32_t x_resolution, std::int32_t y_resolution,
                         std::int32_t* out_size) {
  if (out_size != nullptr) *out_size = -1;
  Clear_Last_Error();
  Bitmap_Object object(bitmap);
  if (type == kImage_Type_JPEG) {
    auto& cache = JPEG_Cache();
    Jpeg_Save_Request request;
    request.file_name = file_name;
    request.comment = comment;
    request.script = script;
    request.quality = quality;
    request.x_resolution = x_resolution;
    request.y_resolution = y_resolution;
    request.source_named = !source_file_name.empty();
    // A source whose header cannot be read lends nothing, and its failure is not reported.
    if (request.source_named && Bring_Cache(cache, source_file_name, Read_JPEG_Header)) {
      request.source = &cache.metadata;
    }
    Clear_Last_Error();
    std::int32_t size = -1;
    const bool saved = Save_Jpeg(request, object, size);
    // The cache may hold the source or an earlier state of the file written; the next
    // question about either reads the file afresh.
    cache.Reset();
    if (out_size != nullptr) *out_size = size;
    return saved;
  }
  if (type == kImage_Type_TIFF) {
    // The TIFF save leaves the TIFF cache alone, and its out size stays -1.
    const int status = Save_Tiff(file_name, comment, script, x_resolution, y_resolution, object);
    if (status != kTIFF_OK) Record_TIFF_Status(status);
    return status == kTIFF_OK;
  }
  return true;
}

}  // namespace pelorix
