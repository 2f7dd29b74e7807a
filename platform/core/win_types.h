// The Windows value types of bitmaps, laid out byte for byte as the DIB format stores them,
// so a packed DIB (header, colour masks, colour table, pixels) can be read and written with
// memcpy. The handle types are in handles.h; COLORREF and RGB() come with the colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/colors.h"

namespace platform {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using HANDLE = void*;
using HINSTANCE = void*;
// Message parameters.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// biCompression values. Only BI_RGB and BI_BITFIELDS make sections.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr DWORD BI_JPEG = 4;
inline constexpr DWORD BI_PNG = 5;

// Colour-table usage of CreateDIBSection. Only DIB_RGB_COLORS is supported: there are no
// logical palettes to index.
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

// GetObjectType results.
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows stored bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biPlanes) == 12);
static_assert(offsetof(BITMAPINFOHEADER, biCompression) == 16);
static_assert(offsetof(BITMAPINFOHEADER, biClrImportant) == 36);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};
static_assert(sizeof(RGBQUAD) == 4);

// A 40-byte header followed by room for the largest colour table (256 entries). With
// BI_BITFIELDS the first three entries hold the red, green and blue masks as DWORDs.
// Headers of 108 or 124 bytes do not fit here: pass those as a byte span.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};
static_assert(sizeof(BITMAPINFO) == 40 + 256 * 4);

// The BITMAP form of GetObject. bmHeight is always positive; bmBits is the pixel memory of a
// section and null for device bitmaps.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // row stride, a multiple of 4
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

// The DIBSECTION form of GetObject. With 64-bit pointers it is 104 bytes (84 in the 32-bit
// layout): callers ask for it by passing sizeof(DIBSECTION).
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];  // red, green, blue masks of 16- and 32-bit sections
  HANDLE dshSection;
  DWORD dsOffset;
};
static_assert(sizeof(void*) == 8, "the layouts below assume 64-bit pointers");
static_assert(sizeof(BITMAP) == 32);
static_assert(sizeof(DIBSECTION) == 104);

}  // namespace platform
