// File access: the image type from a file's first bytes, the two metadata caches that let a
// run of questions about one picture file read its header once, and the file operations that
// the exports hand to the JPEG and TIFF codecs.
//
// A cache answers for a file only while the file is the one it read: the same full path, the
// same inode, size and change times. A file rewritten or replaced on disk is read again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/bitmap.h"

namespace pelorix {

// Image type codes, shared with the program.
enum Image_Type : std::int32_t {
  kImage_Type_Other = 0,
  kImage_Type_JPEG = 1,
  kImage_Type_TIFF = 2,
};

// What the metadata caches hold of a TIFF file, and of a JPEG file in part.
struct Image_Metadata {
  std::string comment;  // the picture description, through Printable
  std::string script;   // the image script, through Printable
  std::int32_t width = 0;  // the full size, before any reduction
  std::int32_t height = 0;
  std::int32_t bits_per_pixel = 0;  // JPEG: 8 x components; TIFF: of the bitmap it loads into
  std::int32_t x_resolution = -1;   // dots per inch; -1 when the file gives none
  std::int32_t y_resolution = -1;
};

struct Quantisation_Table {
  bool present = false;
  std::array<int, 64> values{};  // in natural (row by row) order
};

struct Sampling_Factors {
  int horizontal = 0;
  int vertical = 0;
};

// The JPEG cache adds what a save from the file reuses: the camera's EXIF block and the
// encoder's tables and sampling.
struct Jpeg_Metadata : Image_Metadata {
  std::vector<std::uint8_t> exif;  // the data of the last EXIF APP1 marker, raw
  std::array<Quantisation_Table, 4> tables{};
  std::array<Sampling_Factors, 3> sampling{};  // of the first three components
  int sampled_components = 0;                  // how many entries of `sampling` the file gave
};

// The printable form of a description or script: a last byte that is a control character
// (below 32, or 127) is dropped, and every other control character becomes a blank. Bytes
// from 128 up are kept, so UTF-8 and legacy accented text survive.
std::string Printable(std::string_view text);

// Which file a cache entry describes. Two equal identities mean the file has not been
// replaced or rewritten since (timestamps have the file system's granularity).
struct File_Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;
  friend bool operator==(const File_Identity&, const File_Identity&) = default;
};
std::optional<File_Identity> Identify_File(const std::string& path);
std::optional<File_Identity> Identify_Open_File(int fd);

// The full path a cache keys on: relative names are taken from the current folder.
std::string Cache_Key(std::string_view file_name);

// One cache: empty, or one file's metadata under its key and identity.
template <class Metadata>
struct Metadata_Cache {
  std::string key;  // empty when the cache holds nothing
  File_Identity identity;
  Metadata metadata;

  void Reset() {
    key.clear();
    identity = {};
    metadata = Metadata{};
  }
  bool Empty() const { return key.empty(); }
};

// The process's two caches, created empty.
Metadata_Cache<Jpeg_Metadata>& JPEG_Cache();
Metadata_Cache<Image_Metadata>& TIFF_Cache();

// The image type from the first four bytes: JPEG for FF D8 FF, TIFF for "II" followed by
// anything or "MM" 00 2A, otherwise (also for a file that cannot be read or is shorter than
// four bytes) kImage_Type_Other. Leaves the last error and the caches alone.
std::int32_t Get_Image_File_Type_From_Signature(std::string_view file_name);

// The metadata queries. Each clears the last error, answers from the matching cache after
// bringing it to the file, and returns true when no error was recorded. The three block
// queries first set *out_length to 0 and the buffer's first byte to 0; the EXIF block exists
// for JPEG files only (other types answer true with nothing). Failed reads leave the
// initial values and an empty cache, with the reason in the last error.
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
// load leaves the file's metadata in its cache.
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

}  // namespace pelorix
