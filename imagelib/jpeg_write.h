// Writing JPEG files through libjpeg: quality scaling or the source file's own tables, the
// density, and the three markers that carry the description (COM), the camera's EXIF block
// (APP1) and the image script (APP14), written in that order after the JFIF marker.
//
// The file is written under a temporary name beside the target, flushed to disk and then
// renamed over the target, so a failed save never leaves a partial file under the target's
// name and an existing file is replaced only by a complete one.
#pragma once

#include <cstdint>
#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/file_access.h"

namespace pelorix {

// The widest and tallest bitmap the save accepts.
inline constexpr int kMax_JPEG_Save_Side = 16384;

// Quality: 0 to 100 scales libjpeg's standard tables (forced to baseline); kSource_Tables
// reuses the source file's tables at scale 100 and its sampling factors; any other value
// keeps libjpeg's default quality.
inline constexpr int kSource_Tables = -2;

struct Jpeg_Save_Request {
  std::string_view file_name;  // empty: count the bytes, write nothing
  std::string_view comment;    // written up to its first NUL, unfiltered; nothing when empty
  std::string_view script;     // likewise
  int quality = -1;
  int x_resolution = -1;  // dots per inch; -1 asks for the source file's
  int y_resolution = -1;
  bool source_named = false;  // a source file name was given
  // The source file's metadata, or null when no source was named or its header could not be
  // read. Lends the EXIF block, the resolution and, at kSource_Tables, tables and sampling.
  const Jpeg_Metadata* source = nullptr;
};

// Writes the bitmap held by `object` (grey or RGB, 1 to 16384 pixels each way). *out_size
// becomes the number of bytes written, 0 when the bitmap was refused, -1 when no file could
// be made. On failure the error is recorded and no file is left behind.
bool Save_Jpeg(const Jpeg_Save_Request& request, const Bitmap_Object& object,
               std::int32_t& out_size);

}  // namespace pelorix
