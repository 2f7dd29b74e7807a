// What the TIFF reader and writer share: the status codes a TIFF call ends with, the tags
// they know, and the limits of the pictures they handle.
//
// A status is 0 for success, a positive Windows error code for a failed open, read, write or
// close, or one of the negative codes below; TIFF_Status_Text (frame.h) gives its text.
#pragma once

#include <cstdint>

namespace pelorix {

enum TIFF_Status : int {
  kTIFF_OK = 0,
  kTIFF_File_Not_Found = 2,
  kTIFF_Not_Enough_Memory = -2,
  kTIFF_Not_Specified_Type = -3,
  kTIFF_No_Such_Page = -12,
  kTIFF_Error_Creating_File = -14,
  kTIFF_Dimensions_Too_Large = -20,
  kTIFF_Predictor_Unsupported = -22,
  kTIFF_Compression_Unsupported = -23,
  kTIFF_Bits_Unsupported = -24,
  kTIFF_Planar_Unsupported = -25,
  kTIFF_No_Palette = -26,
  kTIFF_LZW_Unsupported = -28,
  kTIFF_JPEG_Unsupported = -29,
  kTIFF_Group4_Uncompressed_Mode = -30,
  kTIFF_Zero_Size = -31,
  kTIFF_Too_Long = -32,
};

// Rows hold at most this many bits of samples (4000 pixels of 8-bit samples; 4-bit samples
// are widened to 8 bits and count double), and pictures at most this many rows.
inline constexpr std::uint64_t kMax_TIFF_Row_Bits = 32000;
inline constexpr std::uint32_t kMax_TIFF_Rows = 32000;

namespace tiff_tag {
inline constexpr std::uint16_t kNew_Subfile_Type = 254;
inline constexpr std::uint16_t kImage_Width = 256;
inline constexpr std::uint16_t kImage_Length = 257;
inline constexpr std::uint16_t kBits_Per_Sample = 258;
inline constexpr std::uint16_t kCompression = 259;
inline constexpr std::uint16_t kPhotometric = 262;
inline constexpr std::uint16_t kFill_Order = 266;
inline constexpr std::uint16_t kImage_Description = 270;
inline constexpr std::uint16_t kStrip_Offsets = 273;
inline constexpr std::uint16_t kOrientation = 274;
inline constexpr std::uint16_t kSamples_Per_Pixel = 277;
inline constexpr std::uint16_t kRows_Per_Strip = 278;
inline constexpr std::uint16_t kStrip_Byte_Counts = 279;
inline constexpr std::uint16_t kX_Resolution = 282;
inline constexpr std::uint16_t kY_Resolution = 283;
inline constexpr std::uint16_t kPlanar_Configuration = 284;
inline constexpr std::uint16_t kT6_Options = 293;
inline constexpr std::uint16_t kResolution_Unit = 296;
inline constexpr std::uint16_t kSoftware = 305;  // carries the picture's image script
inline constexpr std::uint16_t kPredictor = 317;
inline constexpr std::uint16_t kColor_Map = 320;
}  // namespace tiff_tag

// Field types of directory entries.
inline constexpr std::uint16_t kTIFF_ASCII = 2;
inline constexpr std::uint16_t kTIFF_SHORT = 3;
inline constexpr std::uint16_t kTIFF_LONG = 4;
inline constexpr std::uint16_t kTIFF_RATIONAL = 5;

// Compression values.
inline constexpr std::uint32_t kTIFF_No_Compression = 1;
inline constexpr std::uint32_t kTIFF_Fax_Modified_Huffman = 2;
inline constexpr std::uint32_t kTIFF_Fax_Group4 = 4;
inline constexpr std::uint32_t kTIFF_LZW = 5;
inline constexpr std::uint32_t kTIFF_Old_JPEG = 6;
inline constexpr std::uint32_t kTIFF_PackBits = 32773;

}  // namespace pelorix
