/*
 * Turns an action code into one call of an image library patch export, feeding it the stored
 * settings of that effect along with the patch's centre and size. The switch in Apply_Brush_Effect
 * picks the operation, and Brush_Effect_Answers repeats the codes whose library call returns a
 * result, so the two switches have to change together. Blur and sharpen settings are clamped in
 * place just before use, which means the caller's stored record changes as well.
 */
#include "edit_view/effect_settings.h"

#include <algorithm>

#include "imagelib/exports/pelorix.h"

namespace korvo {

namespace {

// Passed to the library as its flag for true. Its answers are compared with Library_False instead,
// so any nonzero answer counts as done.
constexpr std::int32_t Library_True = -1;
constexpr std::int32_t Library_False = 0;
// The tone mapping reads entries 0 to 255 of each table.
constexpr std::size_t Tone_Table_Entries = 256;

}  // namespace

// A record still at its initial zeros comes out with radius 1 and weight 0.
void Clamp_Blur_Settings(Blur_Settings& Settings) {
  Settings.Radius = std::clamp(Settings.Radius, 1.0f, 25.0f);
  Settings.Weight = std::clamp(Settings.Weight, 0, 255);
}

// Lighten_Threshold needs no clamp because its 8-bit type already holds it within 0 to 255;
// Darken_Threshold is a 32-bit value and does.
void Clamp_Sharpen_Settings(Sharpen_Settings& Settings) {
  Settings.Lighten_Amount = std::clamp(Settings.Lighten_Amount, 0.0f, 5.0f);
  Settings.Darken_Amount = std::clamp(Settings.Darken_Amount, 0.0f, 5.0f);
  Settings.Radius = std::clamp(Settings.Radius, 1.0f, 25.0f);
  Settings.Darken_Threshold = std::clamp(Settings.Darken_Threshold, 0, 255);
}

// Has to list exactly the cases of Apply_Brush_Effect that assign the refusal flag. Codes 6, 8 and
// 9 paint too but give no result to test.
bool Brush_Effect_Answers(std::int32_t Action) {
  switch (Action) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16: return true;
    default: return false;
  }
}

bool Apply_Brush_Effect(std::int32_t Action, Effect_Settings& Settings, platform::HBITMAP Source,
                        platform::HBITMAP Target, const Effect_Patch& Patch,
                        const std::uint16_t* Effect_Mask, bool* Library_Refused) {
  const std::int32_t cx = Patch.Centre_X, cy = Patch.Centre_Y;
  const std::int32_t w = Patch.Width, h = Patch.Height;
  bool refused_here = false;
  // Binding to a local when the caller passes null lets the cases below assign the flag without
  // testing the pointer.
  bool& refused = Library_Refused ? *Library_Refused : refused_here;
  // Cleared before the switch, so the early false returns and the operations without an answer do
  // not leave a stale value in the caller's variable.
  refused = false;
  switch (Action) {
    case 6: {
      const Paint_Settings& p = Settings.Paint;
      // The final argument tells the library how to read the three value and weight pairs:
      // Library_True for red, green and blue, Library_False for hue, saturation and value.
      if (p.Paint_Channels == 0) {
        Paint_Into_Bitmap_CPP(Source, Target, Effect_Mask, cx, cy, w, h, p.R_Value, p.R_Weight,
                              p.G_Value, p.G_Weight, p.B_Value, p.B_Weight, Library_True);
        return true;
      }
      if (p.Paint_Channels == 1) {
        Paint_Into_Bitmap_CPP(Source, Target, Effect_Mask, cx, cy, w, h, p.H_Value, p.H_Weight,
                              p.S_Value, p.S_Weight, p.V_Value, p.V_Weight, Library_False);
        return true;
      }
      return false;
    }
    case 8:
    case 9:
      Dodge_Or_Burn_Bitmap_CPP(Source, Target, cx, cy, w, h, Effect_Mask,
                               Settings.Exposure.Target_Weight,
                               Action == 8 ? Library_True : Library_False,
                               Settings.Exposure.Value_Range);
      return true;
    case 10: {
      Blur_Settings& b = Settings.Blur;
      Clamp_Blur_Settings(b);
      // A refusal is reported only through the flag; the return value stays true because the
      // library was called.
      refused = Blur_Bitmap_Patch_CPP(Source, Target, cx, cy, w, h, Effect_Mask, b.Radius, b.Weight,
                                      b.Color_Component) == Library_False;
      return true;
    }
    case 11: {
      Sharpen_Settings& s = Settings.Sharpen;
      Clamp_Sharpen_Settings(s);
      refused =
          Unsharp_Mask_Bitmap_Patch_CPP(Source, Target, cx, cy, w, h, Effect_Mask, s.Lighten_Amount,
                                        s.Darken_Amount, s.Radius, s.Lighten_Threshold,
                                        s.Darken_Threshold, s.Color_Component) == Library_False;
      return true;
    }
    case 12:
      // The library receives bare pointers without a length, so short tables must be turned away
      // here. The initially empty tables end here too.
      if (Settings.Saturation_Map.size() < Tone_Table_Entries ||
          Settings.Value_Map.size() < Tone_Table_Entries)
        return false;
      refused = HSV_Table_Map_Bitmap_Patch_CPP(Source, Target, cx, cy, w, h, Effect_Mask,
                                               Settings.Saturation_Map.data(),
                                               Settings.Value_Map.data()) == Library_False;
      return true;
    case 13: {
      const auto& m = Settings.Color_Mix;
      // The entries go over by position: four rows of four (0-3, 4-7, 8-11, 12-15), then 16 and 17
      // for the blend mode and ratio.
      refused =
          Color_Mix_Bitmap_Patch_CPP(Source, Target, cx, cy, w, h, Effect_Mask, m[0], m[1], m[2],
                                     m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12],
                                     m[13], m[14], m[15], m[16], m[17]) == Library_False;
      return true;
    }
    case 15: {
      const HSV_Scale_Settings& s = Settings.HSV_Scale;
      const HSV_Window& q = s.Window;
      // The window is passed in array order: 0-3 hue, 4-7 saturation, 8-11 value.
      refused = HSV_Scale_Bitmap_Patch_CPP(Source, Target, cx, cy, w, h, Effect_Mask, q[0], q[1],
                                           q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10],
                                           q[11], s.Hue_Offset, s.Saturation_Scale,
                                           s.Value_Scale) == Library_False;
      return true;
    }
    case 16: {
      const Range_Compression_Settings& r = Settings.Range_Compression;
      const HSV_Window& q = r.Window;
      refused = Range_Compress_Bitmap_Patch_CPP(
                    Source, Target, cx, cy, w, h, Effect_Mask, q[0], q[1], q[2], q[3], q[4], q[5],
                    q[6], q[7], q[8], q[9], q[10], q[11], r.Hue_Range_Center, r.Hue_Range_Scale,
                    r.Saturation_Range_Center, r.Saturation_Range_Scale, r.Value_Range_Center,
                    r.Value_Range_Scale) == Library_False;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace korvo
