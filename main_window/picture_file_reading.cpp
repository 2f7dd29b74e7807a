/*
 * Turns a picture file into a working bitmap plus the texts and sizes a pick records. The header's
 * size is used to predict the 1/8 bitmap, the divisor rule picks a reduction from it, and the
 * loader then decodes, turns and flips. Read_Picked_Picture runs this chain first and asks for the
 * remaining facts only after a successful decode, since they rely on the header that decode
 * caches. The functions keep no state of their own between calls.
 */
#include "main_window/picture_file_reading.h"

#include <algorithm>

#include "foundation/round_long.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/files.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// The longer side, in twips, a working bitmap fills at least.
constexpr float Cell_Twips = 1920.0f;

}  // namespace

std::string Build_Camera_Summary(const EXIF_Record& record) {
  if (!record.Valid) return {};
  std::string text;
  // The exposure time takes precedence and the shutter speed is only a fallback; when neither is
  // positive, the exposure part is left out.
  float exposure = record.Exposure_Time > 0 ? record.Exposure_Time
                   : record.Shutter_Speed > 0 ? record.Shutter_Speed
                                              : 0;
  if (exposure > 0.5f) {
    text = platform::rt::Format(exposure, "0.0", true) + "s";
  } else if (exposure > 0) {
    // An exposure of 0.008 gives about 125 for the reciprocal, and just under 125.5 after the
    // addition, which rounds to "1/125s".
    text = "1/" + std::to_string(Round_Long(1.0 / double{exposure} + 0.5)) + "s";
  }
  const float aperture = record.F_Number > 0 ? record.F_Number
                         : record.Aperture > 0 ? record.Aperture
                                               : 0;
  if (aperture > 0) {
    if (!text.empty()) text += ", ";
    text += "f/" + platform::rt::Format(aperture, "#0.0", true);
  }
  if (record.Flash_Fired) {
    if (!text.empty()) text += ", ";
    text += "\u00A4";
  }
  return text;
}

// Halving the divisor doubles the side the bitmap would have. At 15 twips per pixel, 100 x 75 read
// at 1/8 measures 1500 twips, below 1920, so the divisor becomes 4 and the side 3000. A tiny
// picture stops at divisor 1 even if it still falls short.
std::int32_t Choose_Thumbnail_Divisor(std::int32_t width, std::int32_t height,
                                      std::int32_t divisor, float twips_per_pixel_x,
                                      float twips_per_pixel_y) {
  double longer = std::max(width * double{twips_per_pixel_x}, height * double{twips_per_pixel_y});
  while (longer < Cell_Twips && divisor >= 2) {
    longer *= 2;
    divisor /= 2;
  }
  return divisor;
}

std::int32_t Choose_File_Divisor(std::int32_t width, std::int32_t height, std::int32_t rotate,
                                 float twips_per_pixel_x, float twips_per_pixel_y) {
  // A read at 1/8 keeps every started group of 8 pixels, as both decoders do.
  std::int32_t reduced_width = static_cast<std::int32_t>((std::int64_t{width} + 7) / 8);
  std::int32_t reduced_height = static_cast<std::int32_t>((std::int64_t{height} + 7) / 8);
  // A quarter turn exchanges the sides before they are measured, which matters when the horizontal
  // and vertical twips per pixel differ.
  if (rotate == 90 || rotate == 270) std::swap(reduced_width, reduced_height);
  return Choose_Thumbnail_Divisor(reduced_width, reduced_height, 8, twips_per_pixel_x,
                                  twips_per_pixel_y);
}

platform::HBITMAP Load_Picture_File_Bitmap(const std::string& path, std::int32_t image_type,
                                           std::int32_t divisor, std::int32_t rotate,
                                           std::int32_t flip, std::string* failure) {
  if (image_type == 0) image_type = Get_Image_File_Type(path);
  platform::HBITMAP bitmap = Load_Bitmap(path, image_type, divisor, rotate, failure);
  // The two flip bits are independent: a flip of 3 applies mode 1 and then mode 2 to its result.
  for (std::int32_t mode : {1, 2}) {
    if (bitmap == nullptr || (flip & mode) == 0) continue;
    platform::HBITMAP flipped = Create_Flipped_Bitmap(bitmap, mode);
    // The source is deleted even if the flip failed, so nothing leaks and the function returns
    // null. The failure text comes from the load alone and is not set by a failed flip.
    Delete_Bitmap(bitmap);
    bitmap = flipped;
  }
  return bitmap;
}

platform::HBITMAP Read_Working_Bitmap(const std::string& path, std::int32_t image_type,
                                      std::int32_t rotate, std::int32_t flip,
                                      float twips_per_pixel_x, float twips_per_pixel_y,
                                      std::int32_t& divisor, std::string* failure) {
  std::int32_t width = 0, height = 0, depth = 0, horz = 0, vert = 0;
  if (Get_File_Size_In_Pixels(path, image_type, width, height, depth, horz, vert) &&
      width > 0 && height > 0) {
    divisor = Choose_File_Divisor(width, height, rotate, twips_per_pixel_x, twips_per_pixel_y);
    return Load_Picture_File_Bitmap(path, image_type, divisor, rotate, flip, failure);
  }
  // Without a size from the header, the 1/8 bitmap itself is measured.
  divisor = 8;
  platform::HBITMAP bitmap =
      Load_Picture_File_Bitmap(path, image_type, divisor, rotate, flip, failure);
  if (bitmap == nullptr) return nullptr;
  // This bitmap is already turned, so its sides go into the rule as they are, without the exchange
  // Choose_File_Divisor makes.
  Get_DIB_Format(bitmap, width, height, depth);
  const std::int32_t chosen =
      Choose_Thumbnail_Divisor(width, height, 8, twips_per_pixel_x, twips_per_pixel_y);
  if (chosen == divisor) return bitmap;
  // The first bitmap is released before the second decode, so the two are not held in memory
  // together.
  Delete_Bitmap(bitmap);
  divisor = chosen;
  return Load_Picture_File_Bitmap(path, image_type, divisor, rotate, flip, failure);
}

Picked_Picture Read_Picked_Picture(const Pick_Entry& entry, float twips_per_pixel_x,
                                   float twips_per_pixel_y) {
  Picked_Picture picked;
  const std::string& path = entry.Pick_Path;
  picked.Image_Type = Get_Image_File_Type(path);
  // The time and length are taken before the decode, so a file rewritten during the read keeps its
  // earlier stamp here.
  if (auto data = platform::GetFileAttributesEx(path)) {
    picked.File_Time = data->last_write_time;
    picked.File_Bytes = data->size;
  }
  picked.Bitmap = Read_Working_Bitmap(path, picked.Image_Type, entry.Pick_Rotate, 0,
                                      twips_per_pixel_x, twips_per_pixel_y, picked.Divisor,
                                      &picked.Failure);
  // A failed read still returns the image type, the file's time and length, and the reason; the
  // sizes and texts keep their defaults.
  if (picked.Bitmap == nullptr) return picked;
  // The load left the file's header in the image library's cache: these answer from it.
  Get_File_Size_In_Pixels(path, picked.Image_Type, picked.Width, picked.Height, picked.Depth,
                          picked.Horz_Resolution, picked.Vert_Resolution);
  picked.Description = Get_File_Comment_Text(path, picked.Image_Type);
  picked.Script = Get_File_Script_Text(path, picked.Image_Type);
  EXIF_Record exif;
  if (Get_EXIF_Record(path, picked.Image_Type, exif)) {
    picked.Camera_Summary = Build_Camera_Summary(exif);
  }
  return picked;
}

}  // namespace korvo
