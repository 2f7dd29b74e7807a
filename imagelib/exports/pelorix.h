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
 * written, -1 when no file could be made. A failed save leaves no partial file. */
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

#ifdef __cplusplus
}
#endif

#endif /* PELORIX_H */
