// Writing JPEG files through libjpeg: quality scaling or the source file's own tables, the
// density, and the three markers that carry the description (COM), the camera's EXIF block
// (APP1) and the image script (APP14), written in that order after the JFIF marker, with the
// source's foreign application blocks (its colour profile, XMP, IPTC ...) between the EXIF
// block and the script.
//
// The file is written under a temporary name beside the target, flushed to disk and then
// renamed over the target, so a failed save never leaves a partial file under the target's
// name and an existing file is replaced only by a complete one.
#pragma once

#include <cstdint>
#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"

namespace pelorix {

// The widest and tallest bitmap the save accepts.
inline constexpr int kMax_JPEG_Save_Side = 16384;

// Quality: 0 to 100 scales libjpeg's standard tables (forced to baseline); kSource_Tables
// reuses the source file's tables at scale 100 and its sampling factors; any other value
// keeps libjpeg's default quality.
inline constexpr int kSource_Tables = -2;

// Writes the bitmap held by `object` (grey or RGB, 1 to 16384 pixels each way) as the
// request says (image_file.h): an empty file name counts the bytes and writes nothing; the
// comment and script are written unfiltered; a resolution of -1 asks for the source file's;
// the source lends its EXIF block and, at kSource_Tables, its tables and sampling; the
// request's foreign blocks are written as they are. out_size
// becomes the number of bytes written, 0 when the bitmap was refused, -1 when no file could
// be made. On failure no file is left behind.
File_Error Save_Jpeg(const Save_Request& request, const Bitmap_Object& object,
                     std::int32_t& out_size);

}  // namespace pelorix
