// The library's own TIFF writer: a little-endian, single-strip, uncompressed file with the
// picture description in tag 270, the image script in tag 305 and the resolution in tags
// 282, 283 and 296 (inches). Grey pictures are written with white as zero, RGB pictures as
// red, green, blue, bilevel pictures with a 1 bit for black.
//
// The layout is fixed: header, one directory of 13 entries (one more with a description, one
// more with a script) in tag order, the BitsPerSample values of an RGB picture, the
// description when it does not fit in its entry, the two resolutions, the script likewise,
// then the strip. So a 2 x 2 RGB picture without texts is a file of 204 bytes.
//
// The file is written under a temporary name beside the target, flushed to disk and renamed
// over the target: a failed save never leaves a partial file under the target's name, and
// an existing file is replaced only by a complete one.
#pragma once

#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"
#include "imagelib/tiff_common.h"

namespace pelorix {

// Writes the bitmap held by `object` under the request's file name with its comment as the
// description and its script (each up to its first NUL; an empty text writes no tag) and the
// resolutions in dots per inch (below 1, as the unknown resolution -1 is, they are written
// as 300); quality and source are not used. Success also for an empty file name, which
// writes nothing. Fails with the text of its status: kTIFF_Error_Creating_File when no file
// can be made, kTIFF_Dimensions_Too_Large for a picture the reader would refuse as too wide
// (more than 32000 bits of samples in a row: 4000 grey or RGB pixels) or too long (more
// than 32000 rows), kTIFF_Bits_Unsupported for a bitmap that is neither bilevel, grey nor
// RGB, or the Windows error code of a failed write.
File_Error Save_Tiff(const Save_Request& request, const Bitmap_Object& object);

}  // namespace pelorix
