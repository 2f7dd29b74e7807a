// The program's one way into the image library: a thin wrapper per library export, the
// process-wide live-bitmap count, and the hand-over of bitmaps to picture objects.
//
// Every bitmap a wrapper returns is new, belongs to the caller and has been counted once; the
// caller releases it with Delete_Bitmap or hands it to a picture object with Bitmap_To_Picture,
// and either lowers the count again. A wrapper whose export fails returns 0 (a null handle)
// and counts nothing. The wrappers show no message.
//
// Arguments reach the library in the export's order. Masks are the caller's arrays of
// width x height elements, passed by their first element; level tables and histograms are 256
// signed 32-bit entries indexed by level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/picture.h"

namespace korvo {

using Level_Table = std::array<std::int32_t, 256>;
using Histogram = std::array<std::int32_t, 256>;

// Image type codes.
inline constexpr std::int32_t Image_Type_Other = 0;
inline constexpr std::int32_t Image_Type_JPEG = 1;
inline constexpr std::int32_t Image_Type_TIFF = 2;

// ---- Live-bitmap count and ownership --------------------------------------------------------

// The number of counted bitmaps not yet deleted or handed over; 0 at start, never reset. The
// count is kept exactly when bitmaps are made and deleted on several threads.
std::int32_t Get_Bitmap_Count();

// Counts a bitmap that the program made itself (a DIB section, say) and returns it; a null
// handle is returned uncounted.
platform::HBITMAP Count_New_Bitmap(platform::HBITMAP bitmap);

// Deletes a counted bitmap: sets bitmap to 0 and returns the lowered count. A null handle
// returns the count unchanged; a handle the system refuses to delete returns -1 and stays set.
std::int32_t Delete_Bitmap(platform::HBITMAP& bitmap);

// A picture object of the bitmap, or null for a null handle. With hand_over the picture owns
// the bitmap and the count drops by one (also when no picture could be made); without it the
// bitmap stays the caller's and must outlive the picture.
std::shared_ptr<platform::Picture> Bitmap_To_Picture(platform::HBITMAP bitmap, bool hand_over);

// A picture object that owns the icon, or null for a null handle. Icons are not counted.
std::shared_ptr<platform::Picture> Icon_To_Picture(platform::HICON icon);

// A new black bitmap of 1 (grey) or 3 (colour) bytes per pixel, 8 bits per sample; counted.
platform::HBITMAP Create_Empty_Bitmap(std::int32_t width, std::int32_t height,
                                      std::int32_t bytes_per_pixel);

// ---- Files, clipboard, fonts, library settings ----------------------------------------------

// 1 JPEG, 2 TIFF, 0 anything else or unreadable, from the file's first bytes.
std::int32_t Get_Image_File_Type(std::string_view file_name);

// The picture read at 1/reduction (1, 2, 4, 8) and turned counter-clockwise by rotation
// (0, 90, 180, 270); counted, or 0. On failure, failure (when given) receives why, in words
// (file_failure.h): the system's or the library's reason, or, for a file the library gave
// none for, why it is no picture.
platform::HBITMAP Load_Bitmap(std::string_view file_name, std::int32_t image_type,
                              std::int32_t reduction, std::int32_t rotation,
                              std::string* failure = nullptr);

// Writes a JPEG (type 1) or TIFF (type 2) with its comment and script; source_file lends its
// EXIF block. file_size receives the bytes written (-1 when no file could be made). True when
// written; on failure, failure (when given) receives the system's or the library's reason
// ("" when neither gave one).
bool Save_Bitmap(platform::HBITMAP bitmap, std::string_view file_name, std::int32_t image_type,
                 std::string_view comment, std::string_view script, std::string_view source_file,
                 std::int32_t x_resolution, std::int32_t y_resolution, std::int32_t& file_size,
                 std::int32_t quality, std::string* failure = nullptr);

// Writes file_name as the JPEG source_file (which may be the same file) with a new comment
// and script, its compressed picture and its other blocks copied unchanged, so no pixel
// changes. file_size receives the bytes written (-1 when no file was made). True when
// written; on failure, failure (when given) receives the reason as Save_Bitmap gives it.
bool Save_Jpeg_Texts(std::string_view file_name, std::string_view comment,
                     std::string_view script, std::string_view source_file,
                     std::int32_t& file_size, std::string* failure = nullptr);

// The description and the operation script stored in a file, whole whatever their length;
// "" when there is none or the library cannot read it.
std::string Get_File_Comment_Text(std::string_view file_name, std::int32_t image_type);
std::string Get_File_Script_Text(std::string_view file_name, std::int32_t image_type);

// Full size, bits per pixel and resolution without decoding; outputs untouched on failure.
bool Get_File_Size_In_Pixels(std::string_view file_name, std::int32_t image_type,
                             std::int32_t& width, std::int32_t& height,
                             std::int32_t& bits_per_pixel, std::int32_t& x_resolution,
                             std::int32_t& y_resolution);

// The installed TrueType face names, each followed by a tab; count receives the number of
// names and is returned.
std::int32_t Get_TrueType_Font_Names(platform::HDC device_context, std::string& names,
                                     std::int32_t& count);

// The clipboard's picture as a new 24-bit bitmap, counted, or 0.
platform::HBITMAP Get_Clipboard_Bitmap(platform::HWND window);

// The colour the library fills uncovered areas with.
void Set_Bitmaps_Background_Color(std::int32_t red, std::int32_t green, std::int32_t blue);

// Hands the CMYK separation parameters to the library and keeps them for the program's own
// separation tables (components.h builds them).
void Set_CMYK_Parameters(float gamma, std::int32_t black_start, std::int32_t removal_threshold);

// The CMYK separation parameters as last handed to the library, one set per process. A
// removal threshold of 0 means never set: the table builder then takes the start-up values
// 0.5, 0 and 765.
struct CMYK_Parameters {
  float gamma = 0.0f;
  std::int32_t black_start = 0;
  std::int32_t removal_threshold = 0;
};
CMYK_Parameters& Kept_CMYK_Parameters();

// ---- Bitmap operations (each result new and counted, or 0) ----------------------------------

platform::HBITMAP Create_RGB_From_Grayscale_Bitmap(platform::HBITMAP bitmap);
// enlarge: factor times larger; otherwise factor times smaller.
platform::HBITMAP Create_Integrally_Scaled_Bitmap(platform::HBITMAP bitmap, std::int32_t factor,
                                                  bool enlarge);
platform::HBITMAP Create_Bitmap_Copy(platform::HBITMAP bitmap);
// 90, 180 or 270 degrees counter-clockwise.
platform::HBITMAP Create_Rectilinearly_Rotated_Bitmap(platform::HBITMAP bitmap, std::int32_t angle);
platform::HBITMAP Create_Arbitrarily_Rotated_Bitmap(platform::HBITMAP bitmap, float angle);
// Flip code 0 returns 0 without a call; 1 mirrors left to right; any other code upside down.
platform::HBITMAP Create_Flipped_Bitmap(platform::HBITMAP bitmap, std::int32_t flip);
// Filter 1 to 8 (Box ... Mitchell). Sizes whose pixel memory would pass the section limit
// give 0 without a call.
platform::HBITMAP Create_Scaled_Bitmap(platform::HBITMAP bitmap, std::int32_t new_width,
                                       std::int32_t new_height, std::int32_t filter);
platform::HBITMAP Create_Horizontally_Distorted_Bitmap(platform::HBITMAP bitmap, std::int32_t a,
                                                       std::int32_t b, std::int32_t c,
                                                       std::int32_t d, std::int32_t e,
                                                       std::int32_t f, std::int32_t g,
                                                       std::int32_t h, std::int32_t filter);
// left and top count from 0 at the top-left pixel; a rectangle not inside the bitmap gives 0.
platform::HBITMAP Create_Cropped_Bitmap(platform::HBITMAP bitmap, std::int32_t left,
                                        std::int32_t top, std::int32_t width, std::int32_t height);
platform::HBITMAP Create_Color_Mixed_Bitmap(
    platform::HBITMAP bitmap, std::int32_t red_out_red_in, std::int32_t red_out_green_in,
    std::int32_t red_out_blue_in, std::int32_t red_out_scale, std::int32_t green_out_red_in,
    std::int32_t green_out_green_in, std::int32_t green_out_blue_in, std::int32_t green_out_scale,
    std::int32_t blue_out_red_in, std::int32_t blue_out_green_in, std::int32_t blue_out_blue_in,
    std::int32_t blue_out_scale, std::int32_t luminance_out_red_in,
    std::int32_t luminance_out_green_in, std::int32_t luminance_out_blue_in,
    std::int32_t luminance_out_scale, std::int32_t luminance_blend_mode,
    std::int32_t luminance_blend_ratio, bool grey_output);
platform::HBITMAP Create_Unsharp_Masked_Bitmap(platform::HBITMAP bitmap, float lighten_amount,
                                               float darken_amount, float radius,
                                               std::int32_t lighten_threshold,
                                               std::int32_t darken_threshold,
                                               std::int32_t channel_flags);
// The weight is limited to 0 to 255 (0 gives a plain copy).
platform::HBITMAP Create_Blurred_Bitmap(platform::HBITMAP bitmap, float radius, std::int32_t weight,
                                        std::int32_t channel_flags);
platform::HBITMAP Create_HSV_Table_Mapped_Bitmap(platform::HBITMAP bitmap,
                                                 const Level_Table& saturation_table,
                                                 const Level_Table& value_table);
// Maps the flagged colour components; the red table also serves as the luminance table, so
// an 8-bit bitmap is mapped through the red table.
platform::HBITMAP Create_Table_Mapped_Bitmap(platform::HBITMAP bitmap, std::int32_t flags,
                                             const Level_Table& red_table,
                                             const Level_Table& green_table,
                                             const Level_Table& blue_table);
// Flags 1 red, 2 green, 4 blue, 8 luminance correction.
platform::HBITMAP Create_RGB_Luminance_Table_Mapped_Bitmap(platform::HBITMAP bitmap,
                                                           std::int32_t flags,
                                                           const Level_Table& red_table,
                                                           const Level_Table& green_table,
                                                           const Level_Table& blue_table,
                                                           const Level_Table& luminance_table);
platform::HBITMAP Create_XORed_Masked_Bitmap(platform::HBITMAP bitmap,
                                             const std::uint8_t* flag_mask);
platform::HBITMAP Create_Edge_Masked_Bitmap(platform::HBITMAP bitmap, const std::uint8_t* flag_mask,
                                            bool inner_ring_white);
platform::HBITMAP Create_RGB_Weight_Set_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* flag_mask, std::int32_t red_value,
    std::int32_t red_weight, std::int32_t green_value, std::int32_t green_weight,
    std::int32_t blue_value, std::int32_t blue_weight);
platform::HBITMAP Create_HSV_Weight_Set_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* flag_mask, std::int32_t hue_value,
    std::int32_t hue_weight, std::int32_t saturation_value, std::int32_t saturation_weight,
    std::int32_t value_value, std::int32_t value_weight);

// Hue, saturation and value ranges: each a blend minimum, minimum, maximum and blend maximum;
// pixels in the core change fully, those in the bands less, others not at all. The weight
// mask (or null) scales the change.
platform::HBITMAP Create_Range_Compressed_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* weight_mask, std::int32_t hue_blend_minimum,
    std::int32_t hue_minimum, std::int32_t hue_maximum, std::int32_t hue_blend_maximum,
    std::int32_t saturation_blend_minimum, std::int32_t saturation_minimum,
    std::int32_t saturation_maximum, std::int32_t saturation_blend_maximum,
    std::int32_t value_blend_minimum, std::int32_t value_minimum, std::int32_t value_maximum,
    std::int32_t value_blend_maximum, std::int32_t hue_range_center, float hue_range_scale,
    std::int32_t saturation_range_center, float saturation_range_scale,
    std::int32_t value_range_center, float value_range_scale);
platform::HBITMAP Create_HSV_Scaled_Masked_Bitmap(
    platform::HBITMAP bitmap, const std::uint8_t* weight_mask, std::int32_t hue_blend_minimum,
    std::int32_t hue_minimum, std::int32_t hue_maximum, std::int32_t hue_blend_maximum,
    std::int32_t saturation_blend_minimum, std::int32_t saturation_minimum,
    std::int32_t saturation_maximum, std::int32_t saturation_blend_maximum,
    std::int32_t value_blend_minimum, std::int32_t value_minimum, std::int32_t value_maximum,
    std::int32_t value_blend_maximum, std::int32_t hue_offset, float saturation_scale,
    float value_scale);

// ---- Masks, fills and patches ---------------------------------------------------------------

void Clear_Mask(std::uint8_t* mask, std::int32_t width, std::int32_t height);
void Invert_Mask(std::uint8_t* flag_mask, std::int32_t width, std::int32_t height);
void Cycle_Flag_Mask_State(std::uint8_t* flag_mask, std::int32_t width, std::int32_t height,
                           std::int32_t direction);
bool Rectilinearly_Rotate_Mask(std::uint8_t* mask, std::int32_t width, std::int32_t height,
                               std::int32_t angle);
std::uint8_t Get_Mask_Point_Value(std::int32_t x, std::int32_t y, const std::uint8_t* mask,
                                  std::int32_t width, std::int32_t height);
void Create_Weighted_Mask_From_Flag_Mask(const std::uint8_t* flag_mask, std::uint8_t* weight_mask,
                                         std::int32_t width, std::int32_t height,
                                         std::int32_t value, std::int32_t feather_width,
                                         bool edge_outside);
// points: count (x, y) pairs.
void Calculate_Mask_From_Polyline(const std::int32_t* points, std::int32_t count,
                                  std::uint8_t* flag_mask, std::int32_t width, std::int32_t height,
                                  std::int32_t operation, bool nonzero_winding);
bool Paint_Fill_Mask_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                std::int32_t width, std::int32_t height);
bool Toggle_Mask_Islands_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                    std::int32_t width, std::int32_t height,
                                    std::int32_t largest_island);
bool Paint_Fill_To_Blocking_Mask_From_Point(std::int32_t x, std::int32_t y, std::uint8_t* flag_mask,
                                            const std::uint8_t* blocking_mask, std::int32_t width,
                                            std::int32_t height);
bool Calculate_RGB_Tolerance_Mask_From_Point(platform::HBITMAP bitmap, std::int32_t x,
                                             std::int32_t y, std::int32_t radius,
                                             std::int32_t red_tolerance,
                                             std::int32_t green_tolerance,
                                             std::int32_t blue_tolerance, std::uint8_t* flag_mask,
                                             std::int32_t operation, bool adjacent_only);
bool Calculate_HSV_Tolerance_Mask_From_Point(platform::HBITMAP bitmap, std::int32_t x,
                                             std::int32_t y, std::int32_t radius,
                                             std::int32_t hue_tolerance,
                                             std::int32_t saturation_tolerance,
                                             std::int32_t value_tolerance, std::uint8_t* flag_mask,
                                             std::int32_t operation, bool adjacent_only);
// buffer: width x height x bytes per pixel, rows from the top without padding.
void Copy_Patch_From_Bitmap(platform::HBITMAP bitmap, std::uint8_t* buffer, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height);
void Paste_Patch_Into_Bitmap(platform::HBITMAP bitmap, const std::uint8_t* buffer,
                             std::int32_t angle, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height);

// ---- Statistics ------------------------------------------------------------------------------

void Compute_Area_Average_RGB_HSV(platform::HBITMAP bitmap, std::int32_t x, std::int32_t y,
                                  std::int32_t radius, std::int32_t& red, std::int32_t& green,
                                  std::int32_t& blue, std::int32_t& hue, std::int32_t& saturation,
                                  std::int32_t& value);

// Low, median and high of each component over the pixels whose mask byte is not 0. Returns
// the number of those pixels, whole (0 when none; the outputs then hold low 255, hue low 359,
// median and high 0).
struct RGB_HSV_Range {
  std::int32_t red_low, red_median, red_high;
  std::int32_t green_low, green_median, green_high;
  std::int32_t blue_low, blue_median, blue_high;
  std::int32_t hue_low, hue_median, hue_high;
  std::int32_t saturation_low, saturation_median, saturation_high;
  std::int32_t value_low, value_median, value_high;
};
std::int32_t Compute_Masked_Area_RGB_HSV_Range(platform::HBITMAP bitmap, const std::uint8_t* mask,
                                               RGB_HSV_Range& range);

// A width x height byte mask that is not 0 exactly at the pixels inside the closed polygon
// (count points as x, y pairs, the last repeating the first), filled by nonzero winding or
// even-odd: what the area measurements and histograms count, made without the passes a
// weight mask needs. Empty for a size without pixels or one that cannot be held.
std::vector<std::uint8_t> Polygon_Area_Mask(const std::int32_t* points, std::int32_t count,
                                            std::int32_t width, std::int32_t height,
                                            bool nonzero_winding);

// The range of the bitmap's pixels inside a polygon (points as x, y pairs, the last joined to
// the first; where it crosses itself, inside by the nonzero winding rule or else by the even
// and odd rule) over a width x height byte mask, its size taken in 64 bits. With fewer than
// three points, a size that is empty or cannot be held, or no pixel inside, nothing is
// counted: lows 255 (hue low 359), medians and highs 0.
RGB_HSV_Range Measure_Polygon_Area(platform::HBITMAP bitmap, std::int32_t width,
                                   std::int32_t height, const std::vector<std::int32_t>& points,
                                   std::int32_t count, bool nonzero_winding = false);

// The luminance histogram; returns the pixel total, or -1 when the library refuses.
std::int32_t Compute_Luminance_Histogram(platform::HBITMAP bitmap, Histogram& histogram);
// Component 1 to 8 (1 red, 2 green, 4 blue, 3, 5, 6 pairs, 7 and 8 luminance); the total or -1.
std::int32_t Compute_Component_Histogram(platform::HBITMAP bitmap, std::int32_t component,
                                         Histogram& histogram);
// Over the masked pixels; pixel_count receives their number.
bool Compute_Masked_Area_Histogram(platform::HBITMAP bitmap, const std::uint8_t* mask,
                                   std::int32_t component, Histogram& histogram,
                                   std::int32_t& pixel_count);

}  // namespace korvo
