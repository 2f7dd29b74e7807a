// zanZoom: the effect setters. Each stores its effect's settings (clamping the blur and sharpen
// ones) and, while the mask action previews that very effect under action 4, shows the change
// at once.
#include "edit_view/zan_zoom.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace rt = platform::rt;

namespace {

// The runtime error number for overflow. SetSharpenParameters throws it when the lighten threshold
// does not fit a byte, for example at 256 or -1.
constexpr std::int32_t Overflow_Error = 6;

}  // namespace

// Replaces the whole paint setting in one go, so a caller who wants to change a single channel
// must pass the other weights and values again.
void zanZoom::SetPaintColor(std::int32_t Paint_Channels, std::uint8_t R_Weight,
                            std::int32_t R_Value, std::uint8_t G_Weight, std::int32_t g_value,
                            std::uint8_t B_Weight, std::int32_t B_Value, std::uint8_t H_Weight,
                            std::int32_t H_Value, std::uint8_t S_Weight, std::int32_t s_value,
                            std::uint8_t V_Weight, std::int32_t v_value) {
  // The values are matched to the members by position. Two neighbours of the same type that trade
  // places would still compile and quietly change the effect.
  Effects_.Paint = {Paint_Channels, R_Weight, R_Value, G_Weight, g_value, B_Weight, B_Value,
                    H_Weight,       H_Value,  S_Weight, s_value, V_Weight, v_value};
  // The settings are stored first because the preview call is handed none of them. When another
  // action or mask action is active they are just kept, so a host may set them before it chooses
  // mask action 6.
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 6) Update_Mask_Preview(true);
}

void zanZoom::SetExposureControl(std::uint8_t Target_Weight, std::int32_t Value_Range) {
  // One setting serves both mask actions 8 and 9, which is why the test below accepts either.
  // Switching between the two keeps the same weight and range.
  Effects_.Exposure = {Target_Weight, Value_Range};
  if (ZoomViewAction_ == Mask_Action_Code && (MaskAction_ == 8 || MaskAction_ == 9))
    Update_Mask_Preview(true);
}

void zanZoom::SetBlurParameters(float Radius, std::int32_t Weight, std::int32_t Color_Component) {
  Effects_.Blur = {Radius, Weight, Color_Component};
  // Works on the stored copy and must run before the preview, so that the effect is never shown
  // with the raw arguments.
  Clamp_Blur_Settings(Effects_.Blur);
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 10) Update_Mask_Preview(true);
}

void zanZoom::SetSharpenParameters(float Lighten_Amount, float Darken_Amount, float Radius,
                                   std::int32_t Lighten_Threshold,
                                   std::int32_t Darken_Threshold,
                                   std::int32_t Color_Component) {
  // A reference into the stored settings, so each assignment below takes effect at once. Gathering
  // them into a single assignment after the check would change what a refused call leaves behind.
  Sharpen_Settings& s = Effects_.Sharpen;
  s.Lighten_Amount = Lighten_Amount;
  s.Darken_Amount = Darken_Amount;
  s.Radius = Radius;
  // The threshold is kept as a byte: a value outside it is refused with the overflow error
  // once the amounts and the radius are stored, and the rest stays as it was.
  if (Lighten_Threshold < 0 || Lighten_Threshold > 255) throw rt::RuntimeError(Overflow_Error);
  // The cast cannot lose anything, since only 0 to 255 gets past the check: 255 is stored as it
  // is, while 256 has already thrown.
  s.Lighten_Threshold = static_cast<std::uint8_t>(Lighten_Threshold);
  // Unlike the lighten threshold, this one is not tested against the byte range and so cannot
  // raise the overflow error.
  s.Darken_Threshold = Darken_Threshold;
  s.Color_Component = Color_Component;
  // Needs all six settings in place, and has to come before the preview is refreshed.
  Clamp_Sharpen_Settings(s);
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 11) Update_Mask_Preview(true);
}

rt::Variant zanZoom::SetMappingTables(std::vector<std::int32_t>& Saturation_Map,
                                      std::vector<std::int32_t>& Value_Map) {
  // The tables are assigned, not moved, so the caller's vectors keep their contents. No length is
  // checked here: an empty table is stored like a full one.
  Effects_.Saturation_Map = Saturation_Map;
  Effects_.Value_Map = Value_Map;
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 12) Update_Mask_Preview(true);
  // An empty Variant comes back whether or not the preview was refreshed, so callers learn nothing
  // from it.
  return {};
}

rt::Variant zanZoom::SetColorMix(std::int32_t Red_Out_Red_In, std::int32_t Red_Out_Green_In,
                                 std::int32_t Red_Out_Blue_In, std::int32_t Red_Out_Scale,
                                 std::int32_t Green_Out_Red_In, std::int32_t Green_Out_Green_In,
                                 std::int32_t Green_Out_Blue_In, std::int32_t Green_Out_Scale,
                                 std::int32_t Blue_Out_Red_In, std::int32_t Blue_Out_Green_In,
                                 std::int32_t Blue_Out_Blue_In, std::int32_t Blue_Out_Scale,
                                 std::int32_t Luminance_Out_Red_In,
                                 std::int32_t Luminance_Out_Green_In,
                                 std::int32_t Luminance_Out_Blue_In,
                                 std::int32_t Luminance_Out_Scale,
                                 std::int32_t Luminance_Blend_Mode,
                                 std::int32_t Luminance_Blend_Ratio) {
  // Four groups of red, green, blue and scale, for the red, green, blue and luminance outputs,
  // then the blend mode and ratio. All eighteen arguments are of one type, so the compiler will
  // not catch a wrong order.
  Effects_.Color_Mix = {Red_Out_Red_In,        Red_Out_Green_In,       Red_Out_Blue_In,
                        Red_Out_Scale,         Green_Out_Red_In,       Green_Out_Green_In,
                        Green_Out_Blue_In,     Green_Out_Scale,        Blue_Out_Red_In,
                        Blue_Out_Green_In,     Blue_Out_Blue_In,       Blue_Out_Scale,
                        Luminance_Out_Red_In,  Luminance_Out_Green_In, Luminance_Out_Blue_In,
                        Luminance_Out_Scale,   Luminance_Blend_Mode,   Luminance_Blend_Ratio};
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 13) Update_Mask_Preview(true);
  return {};
}

void zanZoom::SetHSVScaleParameters(
    std::int32_t Hue_Blend_Minimum, std::int32_t Hue_Minimum, std::int32_t Hue_Maximum,
    std::int32_t Hue_Blend_Maximum, std::int32_t Saturation_Blend_Minimum,
    std::int32_t Saturation_Minimum, std::int32_t Saturation_Maximum,
    std::int32_t Saturation_Blend_Maximum, std::int32_t Value_Blend_Minimum,
    std::int32_t Value_Minimum, std::int32_t Value_Maximum, std::int32_t Value_Blend_Maximum,
    std::int32_t Hue_Offset, float Saturation_Scale, float Value_Scale) {
  // The inner braces hold twelve limits, four each for hue, saturation and value, in the order
  // blend minimum, minimum, maximum, blend maximum. Counting from 0, Saturation_Minimum is at 5
  // and Value_Minimum at 9. Their order and range are not checked here.
  Effects_.HSV_Scale = {{Hue_Blend_Minimum, Hue_Minimum, Hue_Maximum, Hue_Blend_Maximum,
                         Saturation_Blend_Minimum, Saturation_Minimum, Saturation_Maximum,
                         Saturation_Blend_Maximum, Value_Blend_Minimum, Value_Minimum,
                         Value_Maximum, Value_Blend_Maximum},
                        Hue_Offset,
                        Saturation_Scale,
                        Value_Scale};
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 15) Update_Mask_Preview(true);
}

void zanZoom::SetRangeCompressionParameters(
    std::int32_t Hue_Blend_Minimum, std::int32_t Hue_Minimum, std::int32_t Hue_Maximum,
    std::int32_t Hue_Blend_Maximum, std::int32_t Saturation_Blend_Minimum,
    std::int32_t Saturation_Minimum, std::int32_t Saturation_Maximum,
    std::int32_t Saturation_Blend_Maximum, std::int32_t Value_Blend_Minimum,
    std::int32_t Value_Minimum, std::int32_t Value_Maximum, std::int32_t Value_Blend_Maximum,
    std::int32_t Hue_Range_Center, float Hue_Range_Scale, std::int32_t Saturation_Range_Center,
    float Saturation_Range_Scale, std::int32_t Value_Range_Center, float Value_Range_Scale) {
  // The twelve limits follow the same order as in SetHSVScaleParameters but are stored separately,
  // so setting one effect leaves the other's limits alone. After them come a centre and a scale
  // for hue, saturation and value in turn.
  Effects_.Range_Compression = {{Hue_Blend_Minimum, Hue_Minimum, Hue_Maximum, Hue_Blend_Maximum,
                                 Saturation_Blend_Minimum, Saturation_Minimum,
                                 Saturation_Maximum, Saturation_Blend_Maximum,
                                 Value_Blend_Minimum, Value_Minimum, Value_Maximum,
                                 Value_Blend_Maximum},
                                Hue_Range_Center,
                                Hue_Range_Scale,
                                Saturation_Range_Center,
                                Saturation_Range_Scale,
                                Value_Range_Center,
                                Value_Range_Scale};
  // Mask action 16 alone refreshes here. Under 15, which takes similar limits, the new values wait
  // unseen.
  if (ZoomViewAction_ == Mask_Action_Code && MaskAction_ == 16) Update_Mask_Preview(true);
}

}  // namespace korvo
