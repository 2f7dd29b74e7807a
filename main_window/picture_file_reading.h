// Reading a picture file as the list holds it: the working bitmap at the reduction that fills a
// thumbnail cell, turned and flipped, and everything a pick records of a file (its size,
// description, script and camera text). Plain functions of a file, apart from the list, so that
// a pick reads on worker threads (pick_reader.h) and the list stores what they read.
#pragma once

#include <cstdint>
#include <string>

#include "main_window/picture_record.h"
#include "picture_ops/exif.h"
#include "platform/core/handles.h"

namespace korvo {

// The short camera text of a record: "1/125s, f/5.6, ¤"; "" for a record that is not valid.
std::string Build_Camera_Summary(const EXIF_Record& record);

// Everything a pick reads of one file, made apart from the list so that it can be made on a
// worker thread. Bitmap is owned by whoever holds the result.
struct Picked_Picture {
  std::int32_t Image_Type = 0;
  platform::HBITMAP Bitmap = nullptr;
  std::string Failure;  // without a bitmap: why the file could not be read, in words
  std::int32_t Divisor = 8;
  std::int32_t Width = 0, Height = 0, Depth = 0, Horz_Resolution = 0, Vert_Resolution = 0;
  std::string Description;
  std::string Script;
  std::string Camera_Summary;
  // The file's write time and length when it was read (0 and 0 when not known).
  std::uint64_t File_Time = 0;
  std::uint64_t File_Bytes = 0;
};

// Reads one picked file: the working bitmap at the smallest reduction whose longer side still
// fills a 1920-twip cell (twips per pixel as given), and its size, description, script and
// camera summary. The file is decoded once, at the reduction its header's size calls for, and
// the rest is answered from the header the decode leaves in the image library's cache. No
// bitmap when the file cannot be read, and the reason in Failure. Safe on any thread.
Picked_Picture Read_Picked_Picture(const Pick_Entry& entry, float twips_per_pixel_x,
                                   float twips_per_pixel_y);

// The reduction rule: starting at 8, halves the divisor while the longer side (in twips) of a
// bitmap of width x height read at 1/divisor is below 1920.
std::int32_t Choose_Thumbnail_Divisor(std::int32_t width, std::int32_t height,
                                      std::int32_t divisor, float twips_per_pixel_x,
                                      float twips_per_pixel_y);

// The same rule for a file of width x height pixels as stored, read turned by rotate (0, 90,
// 180 or 270; other values mean 0): the divisor Choose_Thumbnail_Divisor gives for the bitmap
// a 1/8 read would make, without making it.
std::int32_t Choose_File_Divisor(std::int32_t width, std::int32_t height, std::int32_t rotate,
                                 float twips_per_pixel_x, float twips_per_pixel_y);

// The working bitmap of a file (image type as given) at the divisor the rule chooses, turned
// and flipped (flip bits 1 and 2 as Create_Flipped_Bitmap's modes); divisor becomes the one
// read at. The header's size chooses the divisor, so the picture is decoded once; a file whose
// header tells no size is read at 1/8, measured, and read again when the rule asks for less.
// Null (divisor unspecified) when the file cannot be read, and the reason in *failure when
// given. Safe on any thread.
platform::HBITMAP Read_Working_Bitmap(const std::string& path, std::int32_t image_type,
                                      std::int32_t rotate, std::int32_t flip,
                                      float twips_per_pixel_x, float twips_per_pixel_y,
                                      std::int32_t& divisor, std::string* failure = nullptr);

// The picture file's bitmap at 1/divisor (image type 0: found from the file), turned and then
// flipped (flip bits 1 and 2 as Create_Flipped_Bitmap's modes); null when the file cannot be
// read, and the reason in *failure when given. Safe on any thread.
platform::HBITMAP Load_Picture_File_Bitmap(const std::string& path, std::int32_t image_type,
                                           std::int32_t divisor, std::int32_t rotate,
                                           std::int32_t flip, std::string* failure = nullptr);

}  // namespace korvo
