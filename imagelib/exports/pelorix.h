/* Pelorix: the image library's exported C interface.
 *
 * Whole numbers and truth values are int32_t (true = -1, false = 0; an argument counts as
 * true when its low 16 bits are all ones unless its export says otherwise), Singles are
 * float, bitmaps are the platform's opaque bitmap handles, texts are UTF-8, out-values are
 * int32_t pointers. Functions that create a bitmap return a new one that belongs to the
 * caller, or 0 on failure. No export throws.
 *
 * Every export is declared with PELORIX_EXPORT, one declaration per line start, in blocks
 * by family; the library exports exactly the names declared so. */
#ifndef PELORIX_H
#define PELORIX_H

#include <stdint.h>

#ifdef __cplusplus
#include "platform/core/handles.h"
typedef platform::HBITMAP PelorixBitmap;
typedef platform::HWND PelorixWindow;
typedef platform::HDC PelorixDC;
#else
typedef struct PelorixBitmapHandle* PelorixBitmap;
typedef struct PelorixWindowHandle* PelorixWindow;
typedef struct PelorixDCHandle* PelorixDC;
#endif

#define PELORIX_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* bitmaps */
/* A new zeroed bitmap of width x height for the pairs (samples, sample bits) (1, 1)
 * bilevel (white), (1, 8) grey and (3, 8) RGB (black); 0 for any other pair. */
PELORIX_EXPORT PelorixBitmap Create_Empty_Bitmap_CPP(int32_t width, int32_t height,
                                                     int32_t samples, int32_t sample_bits);
/* A copy of a bilevel, grey or RGB bitmap. */
PELORIX_EXPORT PelorixBitmap Create_Bitmap_Copy_CPP(PelorixBitmap bitmap);
/* An RGB bitmap with each grey value v as (v, v, v); 0 unless the bitmap is grey. */
PELORIX_EXPORT PelorixBitmap Create_RGB_From_Grayscale_Bitmap_CPP(PelorixBitmap bitmap);
/* Sets the background colour (the low byte of each argument) that new rotated, skewed
 * and distorted bitmaps are filled with. */
PELORIX_EXPORT void Set_All_Bitmaps_Background_Color_CPP(int32_t red, int32_t green,
                                                         int32_t blue);

/* geometry */
/* New bitmaps made from a grey or RGB bitmap (bilevel bitmaps give 0); the source is never
 * changed. Angles count counter-clockwise. Every size is checked against the section limit. */
/* The width x height rectangle at (left, top), counted from 1; 0 unless it lies inside. */
PELORIX_EXPORT PelorixBitmap Create_Cropped_Bitmap_CPP(PelorixBitmap bitmap, int32_t left,
                                                       int32_t top, int32_t width,
                                                       int32_t height);
/* Sheared by shift samples with linear interpolation over the background colour, trim
 * samples trimmed off the new width (horizontal) or height (vertical; a negative trim
 * gives 0). */
PELORIX_EXPORT PelorixBitmap Create_Skewed_Bitmap_CPP(PelorixBitmap bitmap, int32_t shift,
                                                      int32_t trim, int32_t horizontal);
/* 0 a copy, 90 a quarter turn counter-clockwise, 180 a half turn, 270 a quarter turn
 * clockwise; 0 for any other angle. */
PELORIX_EXPORT PelorixBitmap Create_Rectilinearly_Rotated_Bitmap_CPP(PelorixBitmap bitmap,
                                                                     int32_t angle);
/* Turned by any angle in degrees; uncovered corners get the background colour. */
PELORIX_EXPORT PelorixBitmap Create_Arbitrarily_Rotated_Bitmap_CPP(PelorixBitmap bitmap,
                                                                   float angle);
/* Mirrored left to right (horizontal true) or upside down. */
PELORIX_EXPORT PelorixBitmap Create_Flipped_Bitmap_CPP(PelorixBitmap bitmap, int32_t horizontal);
/* Resized through filter 1 Box, 2 Triangle, 3 Bell, 4 Hermite, 5 BSpline, 6 Lanczos2,
 * 7 Lanczos3 or 8 Mitchell (other numbers Box); 0 unless both sizes are above 0. */
PELORIX_EXPORT PelorixBitmap Create_Scaled_Bitmap_CPP(PelorixBitmap bitmap, int32_t new_width,
                                                      int32_t new_height, int32_t filter);
/* Enlarged (enlarge: any non-zero low byte) or reduced by a whole factor above 0. */
PELORIX_EXPORT PelorixBitmap Create_Integrally_Scaled_Bitmap_CPP(PelorixBitmap bitmap,
                                                                 int32_t factor,
                                                                 int32_t enlarge);
/* Each row's source span, moving from [a, b] at the top toward [c, d], resampled onto its
 * destination span, moving from [e, f] toward [g, h]; max(f, h) + 1 wide. */
PELORIX_EXPORT PelorixBitmap Create_Horizontally_Distorted_Bitmap_CPP(
    PelorixBitmap bitmap, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
    int32_t g, int32_t h, int32_t filter);
/* The picture inside a border of the given width and height in (red, green, blue). */
PELORIX_EXPORT PelorixBitmap Create_Edged_Bitmap_CPP(PelorixBitmap bitmap, int32_t border_width,
                                                     int32_t border_height, int32_t red,
                                                     int32_t green, int32_t blue);

/* file access and metadata */
/* Image type codes: 1 JPEG, 2 TIFF, 0 anything else. Texts and blocks are handed over by the
 * block transfer: min(capacity, size) bytes without a terminator, *out_length the size or -1
 * when it exceeds the capacity (a cut description or script ends before a character that
 * would not fit whole, and NULs fill the rest of the buffer). The six functions after the
 * type test clear the last error first and return true (-1) exactly when none was recorded. */
/* The type from the file's first four bytes (FF D8 FF JPEG; "II", or "MM" 00 2A, TIFF);
 * 0 for anything else or a file that cannot be read. Leaves the last error alone. */
PELORIX_EXPORT int32_t Get_Image_File_Type_From_Signature(const char* file_name);
/* The raw EXIF block of a JPEG file (other types: nothing, true). */
PELORIX_EXPORT int32_t Get_File_EXIF_Data(const char* file_name, int32_t type, void* buffer,
                                          int32_t capacity, int32_t* out_length);
/* The image script of a JPEG or TIFF file, with control characters blanked. */
PELORIX_EXPORT int32_t Get_File_Image_Script(const char* file_name, int32_t type, char* buffer,
                                             int32_t capacity, int32_t* out_length);
/* The description of a JPEG or TIFF file, with control characters blanked. */
PELORIX_EXPORT int32_t Get_File_Comment(const char* file_name, int32_t type, char* buffer,
                                        int32_t capacity, int32_t* out_length);
/* Full size, bits per pixel and resolution in dots per inch (-1 when the file gives none);
 * the out-values are left alone on failure. */
PELORIX_EXPORT int32_t Get_File_Dimensions(const char* file_name, int32_t type, int32_t* width,
                                           int32_t* height, int32_t* bits_per_pixel,
                                           int32_t* x_resolution, int32_t* y_resolution);
/* A new bitmap of the picture, reduced by 1, 2, 4 or 8 (JPEG; other values load at full
 * size) and turned counter-clockwise by 0, 90, 180 or 270 degrees; 0 on failure. */
PELORIX_EXPORT PelorixBitmap Load_Bitmap_From_File(const char* file_name, int32_t type,
                                                   int32_t reduction, int32_t rotation);
/* Writes the bitmap with its description and script. For JPEG the source file lends its
 * EXIF block and, for a resolution of -1, its resolution; quality 0 to 100, or -2 for the
 * source's own tables. An empty file name only counts the bytes. *out_size is the size
 * written, -1 when no file could be made. A failed save leaves no partial file.
 * With no bitmap (0) and type 1, file_name is written as the JPEG source_file_name (which
 * may be the same file) with the new description and script (empty: no block): the
 * compressed picture and every other block are copied unchanged, so no pixel changes;
 * quality and resolutions are not used. A header the library cannot copy block by block is
 * decoded and saved again from its own tables. A failed save leaves the target as it was. */
PELORIX_EXPORT int32_t Save_Bitmap_To_File(PelorixBitmap bitmap, const char* file_name,
                                           int32_t type, const char* comment,
                                           const char* script, const char* source_file_name,
                                           int32_t quality, int32_t x_resolution,
                                           int32_t y_resolution, int32_t* out_size);

/* clipboard, fonts, version, errors */
/* The clipboard's picture as a new 24-bit bitmap, or 0. */
PELORIX_EXPORT PelorixBitmap Get_Bitmap_From_Clipboard(PelorixWindow window);
/* The installed TrueType face names, separated by TABs with a NUL after the last TAB;
 * returns the number of names stored whole. *out_length is the bytes used, or -1 when
 * the names did not all fit. A device context of 0 returns 0 and sets -1 without touching
 * the buffer. */
PELORIX_EXPORT int32_t Get_TrueType_Font_FaceNames(PelorixDC device_context, char* buffer,
                                                   int32_t capacity, int32_t* out_length);
/* The last file operation's error text (empty after a success); returns its length, 0 for
 * no error, or -1 when it was cut. */
PELORIX_EXPORT int32_t Get_Last_Image_Error_String(char* buffer, int32_t capacity,
                                                   int32_t* out_length);
/* The library's version number, 0x01220012. */
PELORIX_EXPORT int32_t Get_Pelorix_Version(void);

/* colour parameters */
/* Sets the CMYK separation's parameters for the ink channels of the blur and unsharp mask:
 * gamma of the black curve, black start (taken within 0 to 255) and removal threshold (taken
 * within 0 to 1023). The program sets 0.5, 0 and 765 at start-up. */
PELORIX_EXPORT void Set_CMYK_Parameters_CPP(float gamma, int32_t black_start,
                                            int32_t removal_threshold);

/* statistics */
/* Histograms are 256 counts, bin i for level i, zeroed first. Component codes: 1 red,
 * 2 green, 4 blue, 3, 5 and 6 two channels' luminance, 7 and 8 the luminance; a grey bitmap
 * counts its grey value whatever the code. Masks are a byte per pixel of the bitmap's size,
 * top row first; a pixel counts when its byte is not 0. Counts beyond 32 bits saturate. */
/* True unless the bitmap is neither grey nor RGB or an RGB component is outside 1 to 8 (the
 * histogram is then zero); *out_pixel_count is width x height in every case. */
PELORIX_EXPORT int32_t Compute_Bitmap_Color_Component_Histogram_CPP(PelorixBitmap bitmap,
                                                                    int32_t component,
                                                                    int32_t* histogram,
                                                                    int32_t* out_pixel_count);
/* As above over the masked pixels; *out_pixel_count is their number (0 when refused). */
PELORIX_EXPORT int32_t Compute_Masked_Area_Color_Component_Histogram_CPP(
    PelorixBitmap bitmap, const uint8_t* mask, int32_t component, int32_t* histogram,
    int32_t* out_pixel_count);
/* The average colour of the square of the radius around (x, y), each bound limited to the
 * bitmap on its own, with its hue, saturation and value; all six are 0 for a refused bitmap
 * or a point outside in both directions. */
PELORIX_EXPORT void Compute_Area_Average_RGB_HSV_CPP(PelorixBitmap bitmap, int32_t x, int32_t y,
                                                     int32_t radius, int32_t* out_red,
                                                     int32_t* out_green, int32_t* out_blue,
                                                     int32_t* out_hue, int32_t* out_saturation,
                                                     int32_t* out_value);
/* Low, median and high of red, green, blue, hue, saturation and value over the masked
 * pixels, half a percent clipped at each end; a hue range through red reads low 350, high 10.
 * Returns the number of masked pixels; with none the outputs are low 255 (hue 359), median
 * and high 0. */
PELORIX_EXPORT int32_t Compute_Masked_Area_RGB_HSV_Range_CPP(
    PelorixBitmap bitmap, const uint8_t* mask, int32_t* red_low, int32_t* red_median,
    int32_t* red_high, int32_t* green_low, int32_t* green_median, int32_t* green_high,
    int32_t* blue_low, int32_t* blue_median, int32_t* blue_high, int32_t* hue_low,
    int32_t* hue_median, int32_t* hue_high, int32_t* saturation_low, int32_t* saturation_median,
    int32_t* saturation_high, int32_t* value_low, int32_t* value_median, int32_t* value_high);

/* contrast, tables, colour mixing */
/* New bitmaps of the source's format (grey or RGB; others give 0); the source is never
 * changed. Tables are 256 whole numbers passed by their first entry, entry i the output for
 * level i, each taken as a byte; a table the call needs that is null gives 0. */
/* Stretches every channel by one table made from the luminance histogram: the low and high
 * fractions of the pixels are clipped to black and white; a negative fraction keeps that end
 * where the picture has it. Ends that meet or cross leave the picture unchanged. */
PELORIX_EXPORT PelorixBitmap Create_Contrast_Optimized_Bitmap_CPP(PelorixBitmap bitmap,
                                                                  float low_fraction,
                                                                  float high_fraction);
/* Maps each RGB pixel's saturation and value through the tables in the library's integer HSV,
 * keeping its hue (grey bitmaps map every byte through the value table). */
PELORIX_EXPORT PelorixBitmap Create_HSV_Table_Mapped_Bitmap_CPP(PelorixBitmap bitmap,
                                                                const int32_t* saturation_table,
                                                                const int32_t* value_table);
/* The brush form of the HSV table mapping over the Effect mask; false when a step fails. */
PELORIX_EXPORT int32_t HSV_Table_Map_Bitmap_Patch_CPP(PelorixBitmap source,
                                                      PelorixBitmap destination, int32_t cx,
                                                      int32_t cy, int32_t w, int32_t h,
                                                      const uint16_t* effect_mask,
                                                      const int32_t* saturation_table,
                                                      const int32_t* value_table);
/* Mode bits 1, 2, 4 map red, green, blue through their tables; 8 then scales each channel by
 * t / Y, Y the pixel's luminance and t its luminance-table entry, at most 255 (Y = 0 keeps
 * the pixel). Grey bitmaps map every byte through the luminance table. */
PELORIX_EXPORT PelorixBitmap Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(
    PelorixBitmap bitmap, int32_t mode, const int32_t* red_table, const int32_t* green_table,
    const int32_t* blue_table, const int32_t* luminance_table);
/* Each output channel (scale x (r R + g G + b B) + 5000) / 10000 from percentages; blend mode
 * 1 always, 2 only brightening, 3 only darkening pulls the pixel towards the luminance row's
 * target by the blend ratio (0 to 100), black taking the target grey. Parameters are taken
 * within +-1000000. RGB sources only; grey_output gives one grey byte per pixel. */
PELORIX_EXPORT PelorixBitmap Create_Color_Mixed_Bitmap_CPP(
    PelorixBitmap bitmap, int32_t red_out_red_in, int32_t red_out_green_in,
    int32_t red_out_blue_in, int32_t red_out_scale, int32_t green_out_red_in,
    int32_t green_out_green_in, int32_t green_out_blue_in, int32_t green_out_scale,
    int32_t blue_out_red_in, int32_t blue_out_green_in, int32_t blue_out_blue_in,
    int32_t blue_out_scale, int32_t luminance_out_red_in, int32_t luminance_out_green_in,
    int32_t luminance_out_blue_in, int32_t luminance_out_scale, int32_t luminance_blend_mode,
    int32_t luminance_blend_ratio, int32_t grey_output);
/* The brush form of the colour mixer (colour output) over the Effect mask. */
PELORIX_EXPORT int32_t Color_Mix_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t red_out_red_in, int32_t red_out_green_in,
    int32_t red_out_blue_in, int32_t red_out_scale, int32_t green_out_red_in,
    int32_t green_out_green_in, int32_t green_out_blue_in, int32_t green_out_scale,
    int32_t blue_out_red_in, int32_t blue_out_green_in, int32_t blue_out_blue_in,
    int32_t blue_out_scale, int32_t luminance_out_red_in, int32_t luminance_out_green_in,
    int32_t luminance_out_blue_in, int32_t luminance_out_scale, int32_t luminance_blend_mode,
    int32_t luminance_blend_ratio);

/* blur and unsharp masking */
/* Channel flags: 1 red, 2 green, 4 blue, 8 luminance, 16 cyan, 32 magenta, 64 yellow,
 * 128 black; any of 16 to 128 on an RGB bitmap works in ink space. Grey bitmaps, and red,
 * green and blue (or cyan, magenta and yellow) together, are worked jointly; otherwise each
 * flagged channel in turn. The kernel is bell-shaped with 2 x ceiling(2 (radius + 1) - 0.5) + 1
 * taps. Refused (0 or false): a bitmap neither grey nor RGB, no flag of 1 to 128, a radius
 * outside 0 to 25, an amount outside 0 to 5, a threshold or weight outside 0 to 255. */
/* The blur blended in by weight / 255 (each byte o - weight x (o - blur) / 255); weight 0
 * gives a copy. */
PELORIX_EXPORT PelorixBitmap Create_Blurred_Bitmap_CPP(PelorixBitmap bitmap, float radius,
                                                       int32_t weight, int32_t channel_flags);
/* The brush form of the blur over the Effect mask, with a margin of twice radius + 1 around
 * the rectangle; weight 0 succeeds at once. */
PELORIX_EXPORT int32_t Blur_Bitmap_Patch_CPP(PelorixBitmap source, PelorixBitmap destination,
                                             int32_t cx, int32_t cy, int32_t w, int32_t h,
                                             const uint16_t* effect_mask, float radius,
                                             int32_t weight, int32_t channel_flags);
/* Adds back d = o - blur: unchanged while -darken_threshold < 2 d < lighten_threshold, else
 * d x lighten_amount (d > 0) or d x darken_amount (d < 0), truncated; in ink space lighten and
 * darken exchange roles. */
PELORIX_EXPORT PelorixBitmap Create_Unsharp_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                              float lighten_amount,
                                                              float darken_amount, float radius,
                                                              int32_t lighten_threshold,
                                                              int32_t darken_threshold,
                                                              int32_t channel_flags);
/* The brush form of the unsharp mask over the Effect mask, with a margin of radius + 1. */
PELORIX_EXPORT int32_t Unsharp_Mask_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, float lighten_amount, float darken_amount,
    float radius, int32_t lighten_threshold, int32_t darken_threshold, int32_t channel_flags);

/* masked adjustments */
/* A copy of the bitmap with only the pixels the mask selects changed: a Flag mask selects by
 * bit 0, a Weight mask where the weight is not 0; masks have the bitmap's size, and a null
 * mask gives 0. Values and weights are taken as bytes. RGB only where said, else grey or RGB. */
/* Each channel wraps round 0 to 255 by its delta (250 + 10 gives 4); grey uses the red delta. */
PELORIX_EXPORT PelorixBitmap Create_RGB_Adjusted_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                                   const uint8_t* flag_mask,
                                                                   int32_t red_delta,
                                                                   int32_t green_delta,
                                                                   int32_t blue_delta);
/* Hue wraps round 0 to 359, saturation and value round 0 to 255, by their deltas. RGB only. */
PELORIX_EXPORT PelorixBitmap Create_HSV_Adjusted_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                                   const uint8_t* flag_mask,
                                                                   int32_t hue_delta,
                                                                   int32_t saturation_delta,
                                                                   int32_t value_delta);
/* Every byte b becomes 255 - b. */
PELORIX_EXPORT PelorixBitmap Create_XORed_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                            const uint8_t* flag_mask);
/* By the Weight mask's w: (c (255 - w) + value w) / 255, so 255 sets the colour; grey uses red. */
PELORIX_EXPORT PelorixBitmap Create_RGB_Set_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                              const uint8_t* weight_mask,
                                                              int32_t red, int32_t green,
                                                              int32_t blue);
/* Each channel (c (255 - weight) + value weight) / 255 with its own value and weight. RGB only. */
PELORIX_EXPORT PelorixBitmap Create_RGB_Weight_Set_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* flag_mask, int32_t red_value, int32_t red_weight,
    int32_t green_value, int32_t green_weight, int32_t blue_value, int32_t blue_weight);
/* Hue moves towards the hue value across the shorter arc, saturation and value as in the RGB
 * weight set. RGB only. */
PELORIX_EXPORT PelorixBitmap Create_HSV_Weight_Set_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* flag_mask, int32_t hue_value, int32_t hue_weight,
    int32_t saturation_value, int32_t saturation_weight, int32_t value_value,
    int32_t value_weight);
/* A two-pixel border inside the selection's edge: the inner ring white and the outer black
 * (inner_ring_white true), or the other way round. */
PELORIX_EXPORT PelorixBitmap Create_Edge_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                           const uint8_t* flag_mask,
                                                           int32_t inner_ring_white);

/* HSV range operations */
/* Only pixels whose hue, saturation and value lie within the blend limits change: fully in
 * the core (minimum to maximum), fading to nothing across the bands out to the blend limits.
 * Hue ranges go up round the circle from their minimum (340 to 20 passes through 0); a band
 * holds the pixel in the order hue, saturation, value. A Weight mask of the bitmap's size (or
 * null) scales the change by weight / 255 and leaves pixels of weight 0 alone. RGB only. */
/* Range compression draws hue (the short way round), saturation and value towards their
 * centres: each becomes centre + f (x - centre), f = 1 - band x mask x (1 - scale); 0 when a
 * saturation or value scale lies outside 0 to 1. */
PELORIX_EXPORT PelorixBitmap Create_Range_Compressed_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* weight_mask, int32_t hue_blend_minimum, int32_t hue_minimum, int32_t hue_maximum,
    int32_t hue_blend_maximum, int32_t saturation_blend_minimum, int32_t saturation_minimum,
    int32_t saturation_maximum, int32_t saturation_blend_maximum, int32_t value_blend_minimum,
    int32_t value_minimum, int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_range_center,
    float hue_range_scale, int32_t saturation_range_center, float saturation_range_scale,
    int32_t value_range_center, float value_range_scale);
/* The brush form of the range compression over the Effect mask. */
PELORIX_EXPORT int32_t Range_Compress_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t hue_blend_minimum, int32_t hue_minimum, int32_t hue_maximum,
    int32_t hue_blend_maximum, int32_t saturation_blend_minimum, int32_t saturation_minimum,
    int32_t saturation_maximum, int32_t saturation_blend_maximum, int32_t value_blend_minimum,
    int32_t value_minimum, int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_range_center,
    float hue_range_scale, int32_t saturation_range_center, float saturation_range_scale,
    int32_t value_range_center, float value_range_scale);
/* HSV scaling: value_scale pushes the channels towards the largest (above 0) or smallest
 * (below 0); then the hue turns by hue_offset and the saturation grows by saturation_scale,
 * both scaled down in the bands. 0 when a scale lies outside -1 to 1 or the offset outside
 * -359 to 359. */
PELORIX_EXPORT PelorixBitmap Create_HSV_Scaled_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* weight_mask, int32_t hue_blend_minimum, int32_t hue_minimum, int32_t hue_maximum,
    int32_t hue_blend_maximum, int32_t saturation_blend_minimum, int32_t saturation_minimum,
    int32_t saturation_maximum, int32_t saturation_blend_maximum, int32_t value_blend_minimum,
    int32_t value_minimum, int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_offset,
    float saturation_scale, float value_scale);
/* The brush form of the HSV scaling over the Effect mask. */
PELORIX_EXPORT int32_t HSV_Scale_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t hue_blend_minimum, int32_t hue_minimum, int32_t hue_maximum,
    int32_t hue_blend_maximum, int32_t saturation_blend_minimum, int32_t saturation_minimum,
    int32_t saturation_maximum, int32_t saturation_blend_maximum, int32_t value_blend_minimum,
    int32_t value_minimum, int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_offset,
    float saturation_scale, float value_scale);

/* patches, painting, pasting */
/* Patch exports take the source (the picture as the stroke found it), the destination of the
 * same size and format, and the stroke's Effect mask: 16-bit elements 0 to 65535 of the
 * destination's size, top row first. (cx, cy, w, h) is a rectangle centred on (cx, cy),
 * clipped to the destination. A missing source or mask, or grey mixed with RGB, paints
 * nothing. Weights and strengths are taken as bytes. */
/* A new bitmap of the rectangle (0-based from the top-left); 0 unless the bitmap is grey or
 * RGB and the rectangle has pixels and lies inside it. */
PELORIX_EXPORT PelorixBitmap Copy_Bitmap_Patch_From_Bitmap_CPP(PelorixBitmap bitmap, int32_t left,
                                                               int32_t top, int32_t width,
                                                               int32_t height);
/* Blends the patch, placed at (left, top) and clipped, into the destination: each byte
 * becomes (patch x e + source x (65535 - e)) / 65535 where e is not 0. False when refused. */
PELORIX_EXPORT int32_t Paint_Weighted_Bitmap_Into_Bitmap_CPP(PelorixBitmap source,
                                                             PelorixBitmap destination,
                                                             const uint16_t* effect_mask,
                                                             PelorixBitmap patch, int32_t left,
                                                             int32_t top);
/* Pastes at (left, top), clipped, by a Weight mask of the pasted bitmap's size: where the
 * weight w is not 0 the pixel is replaced, or each byte becomes
 * (pasted x w + destination x (255 - w)) / 255. False when refused. */
PELORIX_EXPORT int32_t Paste_Weighted_Bitmap_Into_Bitmap_CPP(PelorixBitmap destination,
                                                             PelorixBitmap pasted, int32_t left,
                                                             int32_t top,
                                                             const uint8_t* weight_mask,
                                                             int32_t replace);
/* A new bitmap of the base with the pasted bitmap blended in at (left, top): a mask of the
 * base's size weighs the base (outside the pasted area the base is scaled by it), a mask of
 * the pasted bitmap's size weighs the pasted bitmap. 0 when refused. */
PELORIX_EXPORT PelorixBitmap Create_Pasted_Masked_Bitmap_CPP(PelorixBitmap base,
                                                             PelorixBitmap pasted, int32_t left,
                                                             int32_t top, const uint8_t* mask,
                                                             int32_t mask_covers_base);
/* A new bitmap with the other bitmap's pixels where bit 0 of the Flag mask is set and the
 * base's elsewhere; 0 unless both have one size and format. */
PELORIX_EXPORT PelorixBitmap Create_Pasted_Flag_Masked_Bitmap_CPP(PelorixBitmap base,
                                                                  PelorixBitmap other,
                                                                  const uint8_t* flag_mask);
/* Paints red, green and blue values (mode exactly -1) or hue, saturation and value (any
 * other mode, RGB only) over the rectangle where the Effect element is at least 256. */
PELORIX_EXPORT void Paint_Into_Bitmap_CPP(PelorixBitmap source, PelorixBitmap destination,
                                          const uint16_t* effect_mask, int32_t cx, int32_t cy,
                                          int32_t w, int32_t h, int32_t value1, int32_t weight1,
                                          int32_t value2, int32_t weight2, int32_t value3,
                                          int32_t weight3, int32_t mode);
/* Dodges (true) or burns (false) the rectangle with tone curve 1 to 3 at a strength of 0 to
 * 255, by the Effect mask. */
PELORIX_EXPORT void Dodge_Or_Burn_Bitmap_CPP(PelorixBitmap source, PelorixBitmap destination,
                                             int32_t cx, int32_t cy, int32_t w, int32_t h,
                                             const uint16_t* effect_mask, int32_t strength,
                                             int32_t dodge, int32_t curve);
/* Copies the rectangle's pixels, as the section stores them, into a buffer of
 * width x height x (1 grey, 3 RGB) bytes, rows from the top without padding; a rectangle
 * reaching past the bitmap is cut (rows then have the cut width). False when refused. */
PELORIX_EXPORT int32_t Copy_Patch_From_Bitmap_CPP(PelorixBitmap bitmap, uint8_t* buffer,
                                                  int32_t left, int32_t top, int32_t width,
                                                  int32_t height);
/* Writes a buffer copied from the picture before it was turned counter-clockwise by the
 * angle back onto the same pixels of the current bitmap, cut as the copy cut it, so nothing
 * is written outside the bitmap. False when refused. */
PELORIX_EXPORT int32_t Paste_Patch_Into_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* buffer,
                                                   int32_t angle, int32_t left, int32_t top,
                                                   int32_t width, int32_t height);

/* masks */
/* Masks are the caller's arrays of width x height elements, top row first: Flag masks and
 * Weight masks one byte each (bit 0 of a Flag mask byte is the current selection, bits 1 to
 * 7 the seven previous states), Effect masks 16 bits each. A negative or oversized size or a
 * missing array is refused: nothing changes and a Boolean result is false (0). */
/* Sets every byte to 0. */
PELORIX_EXPORT void Clear_Mask_CPP(uint8_t* mask, int32_t width, int32_t height);
/* Sets every element of an Effect mask to 0. */
PELORIX_EXPORT void Clear_Effect_Mask_CPP(uint16_t* effect_mask, int32_t width, int32_t height);
/* Pushes the history (each byte shifted left, keeping bit 0), then toggles bit 0. */
PELORIX_EXPORT void Invert_Mask_CPP(uint8_t* mask, int32_t width, int32_t height);
/* Copies width x height bytes; the arrays may overlap. */
PELORIX_EXPORT void Copy_Mask_CPP(const uint8_t* source, uint8_t* destination, int32_t width,
                                  int32_t height);
/* Direction -1 rotates every byte right (undo), 1 left (redo); other values do nothing. */
PELORIX_EXPORT void Cycle_Flag_Mask_State_CPP(uint8_t* mask, int32_t width, int32_t height,
                                              int32_t direction);
/* The whole byte at (x, y); 0 for a point outside the mask. */
PELORIX_EXPORT int32_t Get_Mask_Point_Value_CPP(int32_t x, int32_t y, const uint8_t* mask,
                                                int32_t width, int32_t height);
/* Turns the mask in place by 90, 180 or 270 degrees counter-clockwise (read it as
 * height x width after 90 and 270); -1 also for other angles, which change nothing; 0 when
 * the work memory cannot be had or the mask is refused (the mask is then unchanged). */
PELORIX_EXPORT int32_t Rectilinearly_Rotate_Mask_CPP(uint8_t* mask, int32_t width,
                                                     int32_t height, int32_t angle);
/* A new bilevel bitmap of width x height, black (1) where bit 0 is set, else white. */
PELORIX_EXPORT PelorixBitmap Create_Monochrome_Bitmap_From_Flag_Mask_CPP(const uint8_t* mask,
                                                                         int32_t width,
                                                                         int32_t height);

/* Fills and tolerance selections. Regions are eight-connected. A fill finds its whole
 * region before it changes anything: one that cannot finish returns false and leaves the
 * mask as it was; so does a point outside the mask. Every change pushes the history first. */
/* Inverts the region of pixels whose bit 0 equals the clicked pixel's. */
PELORIX_EXPORT int32_t Paint_Fill_Mask_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask,
                                                      int32_t width, int32_t height);
/* Selects every pixel connected to the point through pixels whose Blocking-mask bit 0 is
 * clear; a blocked point only pushes the history. */
PELORIX_EXPORT int32_t Paint_Fill_To_Blocking_Mask_From_Point_CPP(int32_t x, int32_t y,
                                                                  uint8_t* mask,
                                                                  const uint8_t* blocking_mask,
                                                                  int32_t width, int32_t height);
/* *out_count (0 first) becomes the size of the point's region; the mask is not changed. */
PELORIX_EXPORT int32_t Count_Size_Of_Mask_Island_CPP(int32_t x, int32_t y, const uint8_t* mask,
                                                     int32_t width, int32_t height,
                                                     int32_t* out_count);
/* Inverts every island of the other value touching the point's region that has at most
 * largest_island pixels. */
PELORIX_EXPORT int32_t Toggle_Mask_Islands_From_Point_CPP(int32_t x, int32_t y, uint8_t* mask,
                                                          int32_t width, int32_t height,
                                                          int32_t largest_island);
/* The wand: pixels within the tolerances of the average colour of the square of side
 * 2 x radius + 1 around the point (grey bitmaps use the first tolerance), changed as the
 * Flag_Mask_Operation code says (1 new, 2 add, 3 subtract, 4 subtract within the selection,
 * 5 toggle); only those connected to the point when adjacent_only is true. The mask has the
 * bitmap's size. False for a bitmap that is neither grey nor RGB or a point outside it. */
PELORIX_EXPORT int32_t Calculate_RGB_Tolerance_Mask_From_Point_CPP(
    PelorixBitmap bitmap, int32_t x, int32_t y, int32_t radius, int32_t red_tolerance,
    int32_t green_tolerance, int32_t blue_tolerance, uint8_t* mask, int32_t operation,
    int32_t adjacent_only);
/* The same with hue (on the hue circle), saturation and value tolerances; RGB bitmaps only. */
PELORIX_EXPORT int32_t Calculate_HSV_Tolerance_Mask_From_Point_CPP(
    PelorixBitmap bitmap, int32_t x, int32_t y, int32_t radius, int32_t hue_tolerance,
    int32_t saturation_tolerance, int32_t value_tolerance, uint8_t* mask, int32_t operation,
    int32_t adjacent_only);

/* Weight, brush, polygon and effect masks. Values, hardness and profile codes are taken as
 * bytes; fall-off profiles: 1 gives 1 - (1 - t)^2, 2 falls linearly, 3 gives t^2, 4 t^3, for
 * t from 0 at the outer edge of the fall-off band to 1 at its inner edge. Polygons are count
 * (x, y) pairs, closed by the caller (the last point repeats the first); coordinates beyond
 * 2^28 are refused. */
/* Copies the Flag mask into the Weight mask as value where selected and 0 elsewhere, then
 * fades the border over feather_width rings (at most 5); the outside of the mask counts as
 * unselected when edge_outside is true. */
PELORIX_EXPORT void Create_Weighted_Mask_From_Flag_Mask_CPP(const uint8_t* flag_mask,
                                                            uint8_t* weight_mask, int32_t width,
                                                            int32_t height, int32_t value,
                                                            int32_t feather_width,
                                                            int32_t edge_outside);
/* The same in place. */
PELORIX_EXPORT void Convert_Flag_Mask_To_Weighted_Mask_CPP(uint8_t* mask, int32_t width,
                                                           int32_t height, int32_t value,
                                                           int32_t feather_width,
                                                           int32_t edge_outside);
/* Turns a Flag mask in place into a brush falling off from value at the hot spot towards the
 * polygon's edges; selected pixels outside every edge's triangle become 1, the rest 0. */
PELORIX_EXPORT void Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(
    uint8_t* mask, int32_t width, int32_t height, const int32_t* polygon, int32_t count,
    int32_t hot_spot_x, int32_t hot_spot_y, int32_t hardness, int32_t value, int32_t profile);
/* Fills the (2 x radius + 1)^2 brush mask with a round brush of outer radius radius + 0.5 and
 * a core of hardness / 255 of it; a negative radius writes nothing. */
PELORIX_EXPORT void Calculate_Weighted_Brush_Mask_CPP(uint8_t* brush_mask, int32_t radius,
                                                      int32_t hardness, int32_t value,
                                                      int32_t profile);
/* Shapes an existing weight mask around its centre by a fall-off profile. */
PELORIX_EXPORT void Apply_Brush_Function_To_Mask_CPP(uint8_t* mask, int32_t width,
                                                     int32_t height, int32_t hardness,
                                                     int32_t value, int32_t profile);
/* Pushes the history as the Flag_Mask_Operation code says, then changes the pixels inside the
 * closed polygon, by nonzero winding or even-odd; an open polygon changes only the history. */
PELORIX_EXPORT void Calculate_Mask_From_Polyline_CPP(const int32_t* polygon, int32_t count,
                                                     uint8_t* mask, int32_t width,
                                                     int32_t height, int32_t operation,
                                                     int32_t nonzero_winding);
/* Merges the weight mask, its top-left element at (x, y), into the Effect mask: each covered
 * element becomes the greater of itself and weight x 257. */
PELORIX_EXPORT void Apply_Weight_Mask_To_Effect_Mask_CPP(uint16_t* effect_mask,
                                                         int32_t effect_width,
                                                         int32_t effect_height, int32_t x,
                                                         int32_t y, const uint8_t* weight_mask,
                                                         int32_t weight_width,
                                                         int32_t weight_height);

#ifdef __cplusplus
}
#endif

#endif /* PELORIX_H */
