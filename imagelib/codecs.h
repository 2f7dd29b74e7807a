// The table of picture-file codecs: for each type code, how to recognise its files by their
// first bytes, read a header, load a picture (reduced and turned) and save one, and the
// metadata cache its header reads fill. Every file export finds its codec here; nothing else
// chooses a codec by type.
//
// Every codec operation may run on several threads at once: it keeps its state on its own
// stack and heap, and reports failure only through the File_Error it returns.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"
#include "imagelib/metadata_cache.h"

namespace pelorix {

struct Codec {
  std::int32_t type;
  // True when a file's first four bytes are this codec's signature.
  bool (*recognise)(std::span<const std::uint8_t, 4> head);
  // Fills the metadata and the identity of the file read; on failure both are unspecified.
  File_Error (*read_header)(std::string_view file_name, Image_Metadata& metadata,
                            File_Identity& identity);
  // Decodes into a new section of the object (whose rotation is set), reduced as the codec
  // allows, and fills metadata and identity as the header read does. On failure the object
  // holds no section.
  File_Error (*load)(std::string_view file_name, int reduction, Bitmap_Object& object,
                     Image_Metadata& metadata, File_Identity& identity);
  // Writes the object's bitmap. out_size (-1 on entry) becomes the size written where the
  // codec counts it.
  File_Error (*save)(const Save_Request& request, const Bitmap_Object& object,
                     std::int32_t& out_size);
  // The source file's application blocks a save of new pixels writes too (null: none).
  std::vector<Application_Block> (*foreign_blocks)(std::string_view source);
  // The files carry an EXIF block worth asking for.
  bool carries_exif;
  // A save borrows from the source file's metadata through this codec's cache, and empties
  // the cache afterwards.
  bool saves_from_source;
  Metadata_Cache* cache;
};

// The codec for a type code, or null for other types.
const Codec* Codec_For_Type(std::int32_t type);

// The codec whose signature the first four bytes of a file carry, or null.
const Codec* Codec_For_Signature(std::span<const std::uint8_t, 4> head);

// The process's two caches, created empty.
Metadata_Cache& JPEG_Cache();
Metadata_Cache& TIFF_Cache();

}  // namespace pelorix
