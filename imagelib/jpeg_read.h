// Reading JPEG files through libjpeg: the header scan that gathers a file's metadata, and the
// load that decodes it into a new section, reduced by DCT scaling and turned by the bitmap
// object's rotation.
//
// Both return their failure: libjpeg's own message for what libjpeg refuses, otherwise the
// library's fixed text by code. Each call keeps its decoder to itself, so calls on several
// threads run side by side.
#pragma once

#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"

namespace pelorix {

// The widest picture the load makes a section for (after reduction).
inline constexpr int kMax_JPEG_Width = 16384;

// Fills `metadata` from the file's header: size, 8 x components bits per pixel, the JFIF
// density as dots per inch, description (COM), image script (APP14), EXIF block (the last
// APP1 whose data starts "Exif" and two NULs), quantisation tables and sampling factors.
// `identity` describes the file read. On failure the contents of both are unspecified.
File_Error Scan_Jpeg_Header(std::string_view file_name, Image_Metadata& metadata,
                            File_Identity& identity);

// Decodes the file into a new section of `object` (whose rotation is set), reduced by 1, 2,
// 4 or 8 (any other value counts as 1), filling `metadata` and `identity` as the scan does.
// Refuses a reduced width above kMax_JPEG_Width, files of other than 1 or 3 components, and
// pictures beyond the section limit, before allocating. On failure the object holds no
// section. An unturned picture is decoded straight into the section's rows; a turned one
// passes through a block of rows that the bitmap spreads over its columns.
File_Error Load_Jpeg(std::string_view file_name, int reduction, Bitmap_Object& object,
                     Image_Metadata& metadata, File_Identity& identity);

}  // namespace pelorix
