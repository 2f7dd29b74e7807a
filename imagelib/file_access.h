// File access: the seven file operations behind the file exports. Each finds the codec for the
// caller's type code in the codec table (codecs.h), answers metadata questions from that
// codec's cache (metadata_cache.h), and turns a codec's File_Error into the calling thread's
// last-error record (frame.h).
//
// Every operation may be called on several threads at once; each thread sees its own last
// error, and the caches are shared (a question may find the entry another thread's load
// left, and answers from it only while the file is unchanged).
#pragma once

#include <cstdint>
#include <string_view>

#include "imagelib/bitmap.h"
#include "imagelib/image_file.h"

namespace pelorix {

// The image type from the first four bytes: JPEG for FF D8 FF, TIFF for "II" followed by
// anything or "MM" 00 2A, otherwise (also for a file that cannot be read or is shorter than
// four bytes) kImage_Type_Other. Leaves the last error and the caches alone.
std::int32_t Get_Image_File_Type_From_Signature(std::string_view file_name);

// The metadata queries. Each clears the last error, answers from the matching cache after
// bringing it to the file, and returns true when no error was recorded. The three block
// queries first set *out_length to 0 and the buffer's first byte to 0; the EXIF block exists
// for JPEG files only (other types answer true with nothing). Failed reads leave the
// initial values, no cache entry of the calling thread or of the file, and the reason in the
// last error.
bool Get_File_EXIF_Data(std::string_view file_name, std::int32_t type, void* buffer,
                        std::int32_t capacity, std::int32_t* out_length);
bool Get_File_Image_Script(std::string_view file_name, std::int32_t type, void* buffer,
                           std::int32_t capacity, std::int32_t* out_length);
bool Get_File_Comment(std::string_view file_name, std::int32_t type, void* buffer,
                      std::int32_t capacity, std::int32_t* out_length);
// Copies width, height, bits per pixel and the two resolutions; on failure, and for other
// types, the out-values stay as they were. Null out-pointers are skipped.
bool Get_File_Dimensions(std::string_view file_name, std::int32_t type, std::int32_t* width,
                         std::int32_t* height, std::int32_t* bits_per_pixel,
                         std::int32_t* x_resolution, std::int32_t* y_resolution);

// Loads a picture reduced (JPEG: by 1, 2, 4 or 8, other values load at full size; TIFF: by
// any whole factor, below 1 counting as 1) and turned by the rotation (0, 90, 180 or 270
// counter-clockwise; other values mean 0). Returns the new section, which the caller owns,
// or null: on failure with the reason in the last error, for other types without one. The
// load leaves the file's metadata as the calling thread's entry in its cache (a failed load
// drops that entry and every entry of the file).
HBITMAP Load_Bitmap_From_File(std::string_view file_name, std::int32_t type,
                              std::int32_t reduction, std::int32_t rotation);

// Writes a bitmap as a picture file with its description and script. For JPEG the source
// file lends its EXIF block, its resolution (when either given resolution is -1) and, at
// quality -2, its quantisation tables and sampling; an empty file name counts the bytes
// without writing. *out_size becomes the size written (or that would be written), -1 when no
// file could be made; a TIFF save leaves it at -1. Returns true when no error was recorded
// (other types: true, nothing written). A failed save leaves no partial file, and the JPEG
// cache is emptied afterwards.
bool Save_Bitmap_To_File(HBITMAP bitmap, std::string_view file_name, std::int32_t type,
                         std::string_view comment, std::string_view script,
                         std::string_view source_file_name, std::int32_t quality,
                         std::int32_t x_resolution, std::int32_t y_resolution,
                         std::int32_t* out_size);

// Writes file_name as the JPEG file source_file_name (which may be the same file) with a new
// description and script and its compressed picture and every other block unchanged
// (jpeg_rewrite.h). *out_size becomes the size written, -1 when no file was made. Returns
// true when no error was recorded. A failed save leaves no partial file and the target as it
// was; the JPEG cache is emptied afterwards.
bool Save_JPEG_Texts_To_File(std::string_view file_name, std::string_view comment,
                             std::string_view script, std::string_view source_file_name,
                             std::int32_t* out_size);

}  // namespace pelorix
