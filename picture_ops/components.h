// Contrast optimisation through the luminance or per colour channel, histogram clip levels,
// and 8-bit grey pictures of one colour component or CMYK separation of a picture.
#pragma once

#include <array>
#include <cstdint>

#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"

namespace korvo {

// Colour component codes.
inline constexpr std::int32_t Component_Red = 1;
inline constexpr std::int32_t Component_Green = 2;
inline constexpr std::int32_t Component_Blue = 4;
inline constexpr std::int32_t Component_Luminance = 8;
inline constexpr std::int32_t Component_Cyan = 16;
inline constexpr std::int32_t Component_Magenta = 32;
inline constexpr std::int32_t Component_Yellow = 64;
inline constexpr std::int32_t Component_Black = 128;

// The black table (the level of black ink for the smallest of C, M and Y) and the removal
// table (what is taken from the three colour inks), rebuilt by Build_CMYK_Tables from the
// kept CMYK parameters (wrappers.h).
struct CMYK_Tables {
  Level_Table black{};
  Level_Table removal{};
};
const CMYK_Tables& Current_CMYK_Tables();
// The black table is the gamma curve, stretched so that black starts above the black start
// (limited to 0 to 255; 255 gives no black at all); the removal table is 0 up to a quarter of
// the removal threshold (limited to 0 to 1023) and rises by 2 per level above it.
void Build_CMYK_Tables();

// The darkest and brightest levels left after clipping the fraction of the total at either
// end: the last level passed before the clipped count would be exceeded (so with a fraction
// of 0 the last empty level outside the occupied range). A negative fraction keeps that end
// at the first (last) occupied level.
void Find_Histogram_Clip_Levels(const Histogram& histogram, std::int32_t total, float low_fraction,
                                float high_fraction, std::uint8_t& low_level,
                                std::uint8_t& high_level);

// The table that stretches a channel's clip levels to 0 and 255 (a negative clip keeps that
// end where it is), rounding to the nearest level in between. Ends that meet or cross give
// the identity.
void Build_Stretch_Table(const Histogram& histogram, std::int32_t total, float shadow_clip,
                         float highlight_clip, Level_Table& table);

// Mode 1 stretches through the luminance, mode 2 each colour channel by its own histogram;
// other modes give 0. The result is new and counted, or 0.
platform::HBITMAP Contrast_Optimize_Bitmap(platform::HBITMAP bitmap, float shadow_clip,
                                           float highlight_clip, std::int32_t mode);
// The same, given the bitmap's luminance histogram and total as Compute_Luminance_Histogram
// counted them: mode 1 then maps the picture once without counting it again, to the same
// pixels (a total below 0, a failed count, gives what the count-less form gives).
platform::HBITMAP Contrast_Optimize_Bitmap(platform::HBITMAP bitmap, float shadow_clip,
                                           float highlight_clip, std::int32_t mode,
                                           const Histogram& luminance, std::int32_t total);

// The table by which mode 1 stretches every byte, from the luminance histogram of `total`
// pixels: a clip of 0 or more takes that share of the pixels (truncated) to black or white at
// its end, a negative (or NaN) clip keeps the picture's own first or last level there; the
// levels between are stretched in whole numbers truncating toward zero, and ends that meet or
// cross give the identity.
void Build_Luminance_Stretch_Table(const Histogram& luminance, std::int64_t total,
                                   float shadow_clip, float highlight_clip, Level_Table& table);

// A new 8-bit grey picture of one component of an 8- or 24-bit picture (counted), or 0. Ink
// separations show ink as dark. A grey source gives itself for every code; a code that is no
// single component gives black.
platform::HBITMAP Create_Component_Bitmap(platform::HBITMAP bitmap, std::int32_t component);

}  // namespace korvo
