#include "imagelib/file_access.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "imagelib/codecs.h"
#include "imagelib/frame.h"
#include "imagelib/jpeg_rewrite.h"
#include "imagelib/metadata_cache.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelorix {
namespace {

using Entry = Metadata_Cache::Entry;

// What an empty name is answered with while the cache is empty: the empty values.
const std::shared_ptr<const Entry>& Empty_Entry() {
  static const auto empty = std::make_shared<const Entry>();
  return empty;
}

// Records a failure in the calling thread's last error; true when there was none.
bool Record_Result(const File_Error& error) {
  if (error.Failed()) Record_Last_Error(error.Text());
  return !error.Failed();
}

// Brings a codec's cache to a file: answers with its entry while it holds the same path and
// the file is unchanged, otherwise reads the file's header into a new entry and stores it.
// Null on failure, with the error recorded and the calling thread's entry and every entry of
// the file dropped. An empty name is answered by an empty cache (the calling thread holding no
// entry) with its empty values.
//
// The header is read outside the cache's lock, so reads of different files on several
// threads run side by side; the entry returned is the caller's to read, whatever another
// thread stores meanwhile.
std::shared_ptr<const Entry> Bring_Cache(const Codec& codec, std::string_view file_name) {
  Metadata_Cache& cache = *codec.cache;
  if (file_name.empty() && cache.Get() == nullptr) return Empty_Entry();
  std::string key = Cache_Key(file_name);
  if (std::shared_ptr<const Entry> held = cache.Find(key)) {
    const auto now = Identify_File(key);
    if (now && *now == held->identity) return held;
  }
  Entry entry;
  if (!Record_Result(codec.read_header(key, entry.metadata, entry.identity))) {
    cache.Forget(key);
    return nullptr;
  }
  entry.key = std::move(key);
  auto made = std::make_shared<const Entry>(std::move(entry));
  cache.Store(made);
  return made;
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
  const Codec* codec = Codec_For_Type(type);
  // A file without an EXIF block is not even read for it.
  if (codec == nullptr || (which == Block::EXIF && !codec->carries_exif)) return true;
  const auto entry = Bring_Cache(*codec, file_name);
  if (entry == nullptr) return false;
  const Image_Metadata& metadata = entry->metadata;
  if (which == Block::EXIF) {
    Transfer_Block(metadata.exif, buffer, capacity, out_length);
  } else {
    Transfer_Text_Block(which == Block::Script ? metadata.script : metadata.comment, buffer,
                        capacity, out_length);
  }
  return !Last_Error_Recorded();
}

}  // namespace

std::int32_t Get_Image_File_Type_From_Signature(std::string_view file_name) {
  auto file = platform::open_read(file_name);
  if (!file) return kImage_Type_Other;
  std::array<std::uint8_t, 4> head{};
  const auto got = platform::read(*file, head);
  if (!got || *got < head.size()) return kImage_Type_Other;
  const Codec* codec = Codec_For_Signature(head);
  return codec != nullptr ? codec->type : kImage_Type_Other;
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
  const Codec* codec = Codec_For_Type(type);
  if (codec == nullptr) return true;
  const auto entry = Bring_Cache(*codec, file_name);
  if (entry != nullptr) {
    const Image_Metadata& metadata = entry->metadata;
    if (width != nullptr) *width = metadata.width;
    if (height != nullptr) *height = metadata.height;
    if (bits_per_pixel != nullptr) *bits_per_pixel = metadata.bits_per_pixel;
    if (x_resolution != nullptr) *x_resolution = metadata.x_resolution;
    if (y_resolution != nullptr) *y_resolution = metadata.y_resolution;
  }
  return !Last_Error_Recorded();
}

HBITMAP Load_Bitmap_From_File(std::string_view file_name, std::int32_t type,
                              std::int32_t reduction, std::int32_t rotation) {
  Clear_Last_Error();
  const Codec* codec = Codec_For_Type(type);
  if (codec == nullptr) return nullptr;
  Bitmap_Object object;
  object.Set_Rotation(rotation);
  Entry entry;
  entry.key = Cache_Key(file_name);
  // The load leaves the file's metadata in the cache, or the cache empty when it fails.
  if (!Record_Result(codec->load(entry.key, reduction, object, entry.metadata, entry.identity))) {
    codec->cache->Forget(entry.key);
    return nullptr;
  }
  codec->cache->Store(std::make_shared<const Entry>(std::move(entry)));
  return object.Section();
}

bool Save_Bitmap_To_File(HBITMAP bitmap, std::string_view file_name, std::int32_t type,
                         std::string_view comment, std::string_view script,
                         std::string_view source_file_name, std::int32_t quality,
                         std::int32_t x_resolution, std::int32_t y_resolution,
                         std::int32_t* out_size) {
  if (out_size != nullptr) *out_size = -1;
  Clear_Last_Error();
  const Codec* codec = Codec_For_Type(type);
  if (codec == nullptr) return true;
  Bitmap_Object object(bitmap);
  Save_Request request;
  request.file_name = file_name;
  request.comment = comment;
  request.script = script;
  request.quality = quality;
  request.x_resolution = x_resolution;
  request.y_resolution = y_resolution;
  std::shared_ptr<const Entry> source;
  std::vector<Application_Block> foreign_blocks;
  if (codec->saves_from_source) {
    request.source_named = !source_file_name.empty();
    // A source whose header cannot be read lends nothing, and its failure is not reported.
    if (request.source_named) source = Bring_Cache(*codec, source_file_name);
    if (source != nullptr) request.source = &source->metadata;
    if (source != nullptr && codec->foreign_blocks != nullptr) {
      try {
        foreign_blocks = codec->foreign_blocks(source_file_name);
      } catch (const std::bad_alloc&) {
        foreign_blocks.clear();  // blocks that cannot be held are not kept, as unreadable ones
      }
      request.foreign_blocks = foreign_blocks;
    }
    Clear_Last_Error();
    // Nor is its system error: what remains in the thread's last error is the save's.
    platform::SetLastError(0);
  }
  std::int32_t size = -1;
  const bool saved = Record_Result(codec->save(request, object, size));
  if (codec->saves_from_source) {
    // The cache may hold the source or an earlier state of the file written; the next
    // question about either reads the file afresh.
    codec->cache->Reset();
  }
  if (out_size != nullptr) *out_size = size;
  return saved;
}

bool Save_JPEG_Texts_To_File(std::string_view file_name, std::string_view comment,
                             std::string_view script, std::string_view source_file_name,
                             std::int32_t* out_size) {
  if (out_size != nullptr) *out_size = -1;
  Clear_Last_Error();
  Save_Request request;
  request.file_name = file_name;
  request.comment = comment;
  request.script = script;
  std::int32_t size = -1;
  const bool saved = Record_Result(Save_Jpeg_Texts(request, source_file_name, size));
  // As after any save: the next question about the source or the file written reads it afresh.
  JPEG_Cache().Reset();
  if (out_size != nullptr) *out_size = size;
  return saved;
}

}  // namespace pelorix
