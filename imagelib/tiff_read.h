// The library's own TIFF reader: the header read that fills the TIFF metadata cache, and the
// load that decodes the first page into a new section, reduced by a whole factor and turned
// by the bitmap object's rotation.
//
// It reads little- and big-endian files with 8-bit grey, 8-bit palette and RGB pictures
// (8-bit samples chunky or in planes, 4-bit samples in planes), uncompressed or PackBits, up
// to 4000 pixels wide and 32000 rows tall. Bilevel, LZW, JPEG-in-TIFF, fax-coded and
// predictor-coded pictures are refused with their own status.
//
// Every number read from the file is unsigned and checked in 64 bits before it sizes
// anything; no read goes past the end of the file or past the entries an array holds. A
// file that ends early (or a strip that is missing) is not an error: the rows it does not
// hold in full stay zero (black) in the bitmap.
#pragma once

#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"
#include "imagelib/tiff_common.h"

namespace pelorix {

// Reads the first page's directory into `metadata`: full width and height, 8 or 24 bits per
// pixel (grey, or palette and RGB), the resolution in dots per inch, the description (tag
// 270) and the image script (tag 305), both through Printable. `identity` describes the
// file read. On failure, with the text of its status, the contents of both are unspecified.
File_Error Read_Tiff_Header(std::string_view file_name, Image_Metadata& metadata,
                            File_Identity& identity);

// Decodes the first page into a new section of `object` (whose rotation is set), taking
// every reduction-th row and sample from the first (a reduction below 1 counts as 1), and
// fills `metadata` and `identity` as the header read does. On failure, with the text of its
// status, the object holds no section.
File_Error Load_Tiff(std::string_view file_name, int reduction, Bitmap_Object& object,
                     Image_Metadata& metadata, File_Identity& identity);

}  // namespace pelorix
