/*
 * Finds the codec for a picture by scanning a constant table of function pointers, either by type
 * code or by the file's first four bytes. Both lookups return a pointer into that table, or null
 * when no row matches, so callers share the rows and must not free them.
 */
#include "imagelib/codecs.h"

#include <array>

#include "imagelib/jpeg_read.h"
#include "imagelib/jpeg_rewrite.h"
#include "imagelib/jpeg_write.h"
#include "imagelib/tiff_read.h"
#include "imagelib/tiff_write.h"

namespace pelorix {
namespace {

bool Is_JPEG(std::span<const std::uint8_t, 4> head) {
  return head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// "II" whatever follows (as the program has always taken it), or "MM" 00 2A.
bool Is_TIFF(std::span<const std::uint8_t, 4> head) {
  return (head[0] == 'I' && head[1] == 'I') ||
         (head[0] == 'M' && head[1] == 'M' && head[2] == 0x00 && head[3] == 0x2A);
}

File_Error Save_TIFF_File(const Save_Request& request, const Bitmap_Object& object,
                          std::int32_t&) {
  return Save_Tiff(request, object);  // the TIFF save does not count its bytes
}

// Defined ahead of kCodecs, whose rows take their addresses; the accessors at the end return these
// same objects.
Metadata_Cache g_jpeg_cache;
Metadata_Cache g_tiff_cache;

const std::array<Codec, 2> kCodecs = {{
    {kImage_Type_JPEG, Is_JPEG, Scan_Jpeg_Header, Load_Jpeg, Save_Jpeg,
     Read_Foreign_Application_Blocks, true, true, &g_jpeg_cache},
    {kImage_Type_TIFF, Is_TIFF, Read_Tiff_Header, Load_Tiff, Save_TIFF_File, nullptr, false,
     false, &g_tiff_cache},
}};

}  // namespace

const Codec* Codec_For_Type(std::int32_t type) {
  for (const Codec& codec : kCodecs) {
    if (codec.type == type) return &codec;
  }
  return nullptr;
}

// Row order cannot change the answer: one signature starts with FF, the other with 'I' or 'M'.
const Codec* Codec_For_Signature(std::span<const std::uint8_t, 4> head) {
  for (const Codec& codec : kCodecs) {
    if (codec.recognise(head)) return &codec;
  }
  return nullptr;
}

Metadata_Cache& JPEG_Cache() { return g_jpeg_cache; }
Metadata_Cache& TIFF_Cache() { return g_tiff_cache; }

}  // namespace pelorix
