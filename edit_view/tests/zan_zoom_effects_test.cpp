// The brush effects and their setters: one dab of each effect paints what the image library's
// export gives for the same patch, mask and settings, the blur and sharpen settings are
// clamped, an out-of-range lighten threshold is refused after the amounts and the radius were
// stored, and a setter refreshes the mask-action preview only for its own effect.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"
#include "platform/runtime/rt_error.h"

namespace korvo::test {
namespace {

// One dab of radius 3 at (12, 10): its box, and the patch one pixel wider and higher.
constexpr int Dab_X = 12, Dab_Y = 10, Radius = 3;
// With the values above the box runs from 9 to 15 across and from 7 to 13 down, both ends
// included.
constexpr int Box_L = Dab_X - Radius, Box_T = Dab_Y - Radius;
constexpr int Box_R = Dab_X + Radius, Box_B = Dab_Y + Radius;
// The extra 1 goes with the wider patch: (9 + 15 + 1) / 2 is 12 and (7 + 13 + 1) / 2 is 10 in
// whole numbers, so the centre falls back on the dab's own point.
constexpr int Patch_CX = (Box_L + Box_R + 1) / 2, Patch_CY = (Box_T + Box_B + 1) / 2;
// 15 - 9 + 2 is 8, one more than the 7 pixels of the box; the height comes to 8 in the same way.
constexpr int Patch_W = Box_R - Box_L + 2, Patch_H = Box_B - Box_T + 2;

// Builds a straight-line table for 0 to 255 and cuts it off at both ends. Table(20, 80) runs from
// 20 to 20 + 204 = 224 without being cut; Table(-10, 130) starts at -10, stored as 0, and would
// end at 321, stored as 255.
std::vector<std::int32_t> Table(int offset, int scale_percent) {
  std::vector<std::int32_t> t(256);
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = std::clamp(offset + i * scale_percent / 100, 0, 255);
  return t;
}

// The brush takes its radius from the same constant as the box and the patch, so the dab and the
// library call cover the same pixels.
class ZanZoomEffects : public Stroke_Test {
 protected:
  ZanZoomEffects() {
    view->set_ZoomViewTool(0);
    view->SetRoundBrush(Radius, 255, 2, 128);
  }
};

// Each case states its settings twice, once for the view's setter and once for the export, and the
// two must be kept in step by hand.
struct Effect_Case {
  const char* name;
  std::int32_t action;
  std::function<void(zanZoom&)> set;
  // The export itself on (source, destination, mask) for the dab's patch.
  std::function<void(platform::HBITMAP, platform::HBITMAP, const std::uint16_t*)> library;
};

TEST_F(ZanZoomEffects, OneDabOfEachEffectPaintsWhatTheLibraryExportGives) {
  // The lambdas below hold the tables and the patch numbers by reference, so these locals have to
  // outlive the loop that runs the cases.
  std::vector<std::int32_t> saturation = Table(20, 80), value = Table(-10, 130);
  const int cx = Patch_CX, cy = Patch_CY, w = Patch_W, h = Patch_H;
  // Dodge and burn share one setter and one export; the view's action, 8 or 9, decides between the
  // -1 and the 0 passed to the library.
  const std::vector<Effect_Case> cases = {
      {"paint in RGB", 6,
       [](zanZoom& v) { v.SetPaintColor(0, 200, 30, 120, 220, 60, 90, 0, 0, 0, 0, 0, 0); },
       [&](auto s, auto d, auto m) {
         // The export takes each pair of the setter's values the other way round: 200, 30 becomes
         // 30, 200, then 120, 220 and 60, 90 are swapped likewise. The setter's leading 0
         // corresponds to the closing -1.
         Paint_Into_Bitmap_CPP(s, d, m, cx, cy, w, h, 30, 200, 220, 120, 90, 60, -1);
       }},
      {"paint in HSV", 6,
       [](zanZoom& v) { v.SetPaintColor(1, 0, 0, 0, 0, 0, 0, 180, 200, 90, 40, 250, 230); },
       [&](auto s, auto d, auto m) {
         // Here the setter's last six values are the ones used, again swapped pair by pair, and
         // its leading 1 corresponds to a closing 0.
         Paint_Into_Bitmap_CPP(s, d, m, cx, cy, w, h, 200, 180, 40, 90, 230, 250, 0);
       }},
      {"dodge", 8, [](zanZoom& v) { v.SetExposureControl(170, 1); },
       [&](auto s, auto d, auto m) { Dodge_Or_Burn_Bitmap_CPP(s, d, cx, cy, w, h, m, 170, -1, 1); }},
      {"burn", 9, [](zanZoom& v) { v.SetExposureControl(140, 3); },
       [&](auto s, auto d, auto m) { Dodge_Or_Burn_Bitmap_CPP(s, d, cx, cy, w, h, m, 140, 0, 3); }},
      {"blur", 10, [](zanZoom& v) { v.SetBlurParameters(2.5f, 200, 7); },
       [&](auto s, auto d, auto m) { Blur_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, 2.5f, 200, 7); }},
      {"sharpen", 11, [](zanZoom& v) { v.SetSharpenParameters(2.0f, 0.5f, 1.5f, 4, 20, 8); },
       [&](auto s, auto d, auto m) {
         Unsharp_Mask_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, 2.0f, 0.5f, 1.5f, 4, 20, 8);
       }},
      {"tone tables", 12, [&](zanZoom& v) { v.SetMappingTables(saturation, value); },
       [&](auto s, auto d, auto m) {
         HSV_Table_Map_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, saturation.data(), value.data());
       }},
      {"colour mix", 13,
       [](zanZoom& v) {
         v.SetColorMix(60, 30, 10, 100, 20, 70, 10, 110, 5, 15, 80, 90, 30, 59, 11, 100, 1, 40);
       },
       [&](auto s, auto d, auto m) {
         Color_Mix_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, 60, 30, 10, 100, 20, 70, 10, 110, 5,
                                    15, 80, 90, 30, 59, 11, 100, 1, 40);
       }},
      {"colour shift", 15,
       [](zanZoom& v) {
         v.SetHSVScaleParameters(300, 330, 200, 240, 0, 10, 250, 255, 0, 20, 240, 255, 40, 0.5f,
                                 -0.25f);
       },
       [&](auto s, auto d, auto m) {
         HSV_Scale_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, 300, 330, 200, 240, 0, 10, 250, 255,
                                    0, 20, 240, 255, 40, 0.5f, -0.25f);
       }},
      {"noise reduction", 16,
       [](zanZoom& v) {
         v.SetRangeCompressionParameters(300, 330, 200, 240, 0, 10, 250, 255, 0, 20, 240, 255,
                                         20, 0.3f, 120, 0.6f, 140, 0.2f);
       },
       [&](auto s, auto d, auto m) {
         Range_Compress_Bitmap_Patch_CPP(s, d, cx, cy, w, h, m, 300, 330, 200, 240, 0, 10, 250,
                                         255, 0, 20, 240, 255, 20, 0.3f, 120, 0.6f, 140, 0.2f);
       }},
  };
  std::vector<std::vector<std::uint8_t>> results;
  for (const Effect_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each effect must start from the untouched pixels; otherwise a dab would fall on the result
    // of the previous case and no longer match the reference.
    Picture().Copy_Layer(Original_Layer_ID, Image_Layer_ID);
    view->set_ZoomViewAction(c.action);
    c.set(*view);
    Click(Dab_X, Dab_Y);
    Reference ref;
    Make_Reference(ref, {{Dab_X, Dab_Y}});
    c.library(ref.Source, ref.Target, ref.Mask.data());
    const std::vector<std::uint8_t> painted = Layer_Bytes(Image_Layer_ID);
    // Without this, an effect that did nothing in both the view and the library would pass the
    // comparison below.
    EXPECT_NE(painted, original) << "the effect changes the picture";
    EXPECT_EQ(painted, Bitmap_Bytes(ref.Target));
    // Every result is compared with all earlier ones, so an action wired to another effect's code
    // cannot go unnoticed.
    for (const auto& other : results) EXPECT_NE(painted, other) << "two effects agree";
    results.push_back(painted);
  }
}

TEST_F(ZanZoomEffects, BlurAndSharpenSettingsAreClampedAndABadLightenThresholdIsRefusedHalfStored) {
  struct Blur_Case {
    float radius;
    std::int32_t weight;
    float stored_radius;
    std::int32_t stored_weight;
  };
  // Radius is held to 1 to 25 and weight to 0 to 255: 0.5 and 300 become 1 and 255, 30 and -5
  // become 25 and 0, and 7.5 and 90 pass unchanged.
  for (const Blur_Case& c : {Blur_Case{0.5f, 300, 1, 255}, Blur_Case{30, -5, 25, 0},
                             Blur_Case{7.5f, 90, 7.5f, 90}}) {
    view->SetBlurParameters(c.radius, c.weight, 3);
    EXPECT_EQ(view->Effects().Blur.Radius, c.stored_radius);
    EXPECT_EQ(view->Effects().Blur.Weight, c.stored_weight);
    EXPECT_EQ(view->Effects().Blur.Color_Component, 3);
  }

  view->SetSharpenParameters(7, -1, 0.2f, 255, 300, 8);
  // The reference is taken once and read after each later call, so it must refer to the view's
  // live settings and not to a copy.
  const Sharpen_Settings& s = view->Effects().Sharpen;
  EXPECT_EQ(s.Lighten_Amount, 5);
  EXPECT_EQ(s.Darken_Amount, 0);
  EXPECT_EQ(s.Radius, 1);
  EXPECT_EQ(s.Lighten_Threshold, 255);
  EXPECT_EQ(s.Darken_Threshold, 255);
  // Besides checking the lower clamp, this call leaves 10, 0 and 1 in the thresholds and the
  // component, the values that must survive the refused call.
  view->SetSharpenParameters(1, 2, 3, 10, -4, 1);
  EXPECT_EQ(s.Darken_Threshold, 0);

  // The 300 is refused, not clamped, unlike the 300 given as darken threshold above. FAIL leaves
  // the test at once if no error comes.
  try {
    view->SetSharpenParameters(1.5f, 2.5f, 4, 300, 40, 2);
    FAIL() << "a lighten threshold of 300 is refused";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 6);
  }
  EXPECT_EQ(s.Lighten_Amount, 1.5f);
  EXPECT_EQ(s.Darken_Amount, 2.5f);
  EXPECT_EQ(s.Radius, 4);
  EXPECT_EQ(s.Lighten_Threshold, 10) << "the threshold and what follows it stay";
  EXPECT_EQ(s.Darken_Threshold, 0);
  // The refused call asked for component 2; the 1 of the call before shows that nothing after the
  // threshold was stored.
  EXPECT_EQ(s.Color_Component, 1);
}

TEST_F(ZanZoomEffects, ASetterRefreshesTheMaskPreviewOnlyForItsOwnMaskAction) {
  std::vector<std::int32_t> table = Table(30, 70);
  struct Setter_Case {
    const char* name;
    std::int32_t mask_action;
    std::function<void(zanZoom&)> set;
  };
  const std::vector<Setter_Case> cases = {
      {"paint", 6, [](zanZoom& v) { v.SetPaintColor(0, 200, 250, 200, 0, 200, 0, 0, 0, 0, 0, 0, 0); }},
      {"dodge", 8, [](zanZoom& v) { v.SetExposureControl(200, 2); }},
      {"burn", 9, [](zanZoom& v) { v.SetExposureControl(200, 2); }},
      {"blur", 10, [](zanZoom& v) { v.SetBlurParameters(3, 255, 7); }},
      {"sharpen", 11, [](zanZoom& v) { v.SetSharpenParameters(3, 3, 2, 0, 0, 7); }},
      {"tone tables", 12, [&](zanZoom& v) { v.SetMappingTables(table, table); }},
      {"colour mix", 13,
       [](zanZoom& v) { v.SetColorMix(0, 100, 0, 100, 0, 0, 100, 100, 100, 0, 0, 100, 30, 59, 11, 100, 0, 0); }},
      {"colour shift", 15,
       [](zanZoom& v) { v.SetHSVScaleParameters(0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 120, 0.5f, 0); }},
      {"noise reduction", 16,
       [](zanZoom& v) {
         v.SetRangeCompressionParameters(0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 180, 0, 128, 0, 128, 0);
       }},
  };
  // With everything selected and no feathering, a refresh works on the whole picture, so its
  // effect cannot be missed for lack of selected pixels.
  view->set_ZoomViewAction(4);
  view->SelectAll();
  view->set_MaskFeathering(0);
  for (const Setter_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second pass gives the setter the values it already stored in the first, so a refresh is
    // expected even when no setting changes.
    for (bool own : {false, true}) {
      view->set_PreviewMaskAction(false);
      // The foreign action is 10, except for blur, whose own number that is; blur gets 11.
      view->set_MaskAction(own ? c.mask_action : (c.mask_action == 10 ? 11 : 10));
      view->set_PreviewMaskAction(true);
      // Layer -1 is set to the plain picture; only a refresh makes it the effect again.
      Picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
      c.set(*view);
      // One comparison covers both passes: the preview must differ from the plain picture for the
      // setter's own action and equal it for the other.
      EXPECT_EQ(Layer_Bytes(Preview_Layer_ID) != original, own);
    }
  }
}

}  // namespace
}  // namespace korvo::test
