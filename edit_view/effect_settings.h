// The brush effects of the editing view as plain code: the settings each effect keeps (written
// only by the view's setter members, kept until the next call), the clamps of the blur and the
// sharpen settings, and one effect applied to one patch through the image library's patch
// exports. The view's strokes, its shape strokes and its mask actions all paint through
// Apply_Brush_Effect, so one table of action codes decides what every path paints.
//
// Action codes (the view's ZoomViewAction while stroking, MaskAction through a selection):
// 6 paint a colour, 8 dodge, 9 burn, 10 blur, 11 sharpen, 12 saturation and value tables,
// 13 colour mix, 15 colour shift (qualified HSV scaling), 16 noise reduction (qualified range
// compression). Any other code paints nothing here (5, cloning, is a copy, not an effect).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/handles.h"

namespace korvo {

// Colour paint: Paint_Channels 0 paints the red, green and blue values by their weights, 1 the
// hue, saturation and value; any other value paints nothing. Weights 0 to 255.
struct Paint_Settings {
  std::int32_t Paint_Channels = 0;
  std::uint8_t R_Weight = 0;
  std::int32_t R_Value = 0;
  std::uint8_t G_Weight = 0;
  std::int32_t G_Value = 0;
  std::uint8_t B_Weight = 0;
  std::int32_t B_Value = 0;
  std::uint8_t H_Weight = 0;
  std::int32_t H_Value = 0;
  std::uint8_t S_Weight = 0;
  std::int32_t S_Value = 0;
  std::uint8_t V_Weight = 0;
  std::int32_t V_Value = 0;
  friend bool operator==(const Paint_Settings&, const Paint_Settings&) = default;
};

// Dodge and burn: the strength 0 to 255 and the tonal range of the library's curves (1
// shadows, 2 midtones, 3 highlights).
struct Exposure_Settings {
  std::uint8_t Target_Weight = 0;
  std::int32_t Value_Range = 0;
  friend bool operator==(const Exposure_Settings&, const Exposure_Settings&) = default;
};

struct Blur_Settings {
  float Radius = 0;  // 1 to 25 once clamped
  std::int32_t Weight = 0;  // 0 to 255 once clamped
  std::int32_t Color_Component = 0;  // the library's channel flags
  friend bool operator==(const Blur_Settings&, const Blur_Settings&) = default;
};

struct Sharpen_Settings {
  float Radius = 0;  // 1 to 25 once clamped
  float Lighten_Amount = 0;  // 0 to 5 once clamped
  std::uint8_t Lighten_Threshold = 0;
  float Darken_Amount = 0;  // 0 to 5 once clamped
  std::int32_t Darken_Threshold = 0;  // 0 to 255 once clamped
  std::int32_t Color_Component = 0;
  friend bool operator==(const Sharpen_Settings&, const Sharpen_Settings&) = default;
};

// The qualifying window of the colour shift and the noise reduction: blend minimum, minimum,
// maximum and blend maximum of hue, then of saturation, then of value.
using HSV_Window = std::array<std::int32_t, 12>;

struct HSV_Scale_Settings {
  HSV_Window Window{};
  std::int32_t Hue_Offset = 0;
  float Saturation_Scale = 0;
  float Value_Scale = 0;
  friend bool operator==(const HSV_Scale_Settings&, const HSV_Scale_Settings&) = default;
};

struct Range_Compression_Settings {
  HSV_Window Window{};
  std::int32_t Hue_Range_Center = 0;
  float Hue_Range_Scale = 0;
  std::int32_t Saturation_Range_Center = 0;
  float Saturation_Range_Scale = 0;
  std::int32_t Value_Range_Center = 0;
  float Value_Range_Scale = 0;
  friend bool operator==(const Range_Compression_Settings&,
                         const Range_Compression_Settings&) = default;
};

// Every effect's settings, all zero and the tables empty at first.
struct Effect_Settings {
  Paint_Settings Paint;
  Exposure_Settings Exposure;
  Blur_Settings Blur;
  Sharpen_Settings Sharpen;
  // Indexed from 0; the tone mapping paints only when both hold at least 256 entries.
  std::vector<std::int32_t> Saturation_Map;
  std::vector<std::int32_t> Value_Map;
  // Red, green, blue and luminance output rows (red, green, blue inputs and the row's scale,
  // in percent), then the luminance blend mode and ratio.
  std::array<std::int32_t, 18> Color_Mix{};
  HSV_Scale_Settings HSV_Scale;
  Range_Compression_Settings Range_Compression;
  friend bool operator==(const Effect_Settings&, const Effect_Settings&) = default;
};

// Radius into 1 to 25, weight into 0 to 255.
void Clamp_Blur_Settings(Blur_Settings& Settings);
// Amounts into 0 to 5, radius into 1 to 25, the darken threshold into 0 to 255.
void Clamp_Sharpen_Settings(Sharpen_Settings& Settings);

// The patch of a stroke segment or a mask action: centred on (Centre_X, Centre_Y), Width x
// Height pixels; the library clips it to the target.
struct Effect_Patch {
  std::int32_t Centre_X = 0, Centre_Y = 0, Width = 0, Height = 0;
};

// Applies the action's effect to the patch: reads Source (the picture as the stroke found it)
// and blends the result into Target by the Effect mask, which must hold one weight per pixel
// of Target (the library reads it at Target's size). Source may be Target itself. Clamps the
// blur or sharpen settings first. True whenever a library operation was called; False for a
// code that paints nothing, paint channels other than 0 and 1, or tone tables shorter than 256
// entries. Library_Refused, when given, is set to whether the library answered that it refused
// the work (nothing painted); the paint, burn and dodge operations answer nothing and count as
// done.
bool Apply_Brush_Effect(std::int32_t Action, Effect_Settings& Settings, platform::HBITMAP Source,
                        platform::HBITMAP Target, const Effect_Patch& Patch,
                        const std::uint16_t* Effect_Mask, bool* Library_Refused = nullptr);
// Whether the library answers whether it did the action's effect (see Library_Refused).
bool Brush_Effect_Answers(std::int32_t Action);

}  // namespace korvo
