// The mask action's preview keeps the selection's weights in the effect mask from one press to
// the next, and copies into the preview only the rows the effect leaves a pixel of: whatever
// comes between (the selection set again or stepped back, the feathering, an effect the
// library refuses, a stroke through the effect mask, another picture with a selection of its
// own and back), every preview and commit holds exactly the pixels of a copy of the picture
// painted through weights worked out afresh from the selection as it is then, at one thread
// of the image library and at all of them.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"
#include "platform/core/testing/scoped_env.h"

namespace korvo::test {
namespace {

constexpr int Weights_Width = 640;  // large enough for the library's threads to share the work
constexpr int Weights_Height = 480;

class ZanZoomMaskWeights : public Stroke_Test {
 protected:
  ~ZanZoomMaskWeights() override { view->Release_All_Pictures(); }

  void Show_Picture(std::int32_t id) {
    view->Set_Picture(id, Make_Textured_Bitmap(Weights_Width, Weights_Height));
    view->Switch_To_Picture(id);
    view->ZoomToFit();
    view->set_ZoomViewAction(4);
  }
  // A selection of the rows from `top` on, over the columns left of `right`.
  void Select_Block(int top, int right) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(Weights_Width) * Weights_Height, 0);
    for (int y = top; y < Weights_Height; ++y)
      for (int x = 0; x < right; ++x) mask[static_cast<std::size_t>(y) * Weights_Width + x] = 1;
    std::int32_t w = Weights_Width, h = Weights_Height;
    ASSERT_TRUE(view->SetSelection(mask, w, h));
  }
  // The blur of a copy of the picture through weights worked out afresh from its selection, as
  // the view made every preview before it kept the weights and the rows it copies.
  std::vector<std::uint8_t> Blurred_Afresh() {
    std::vector<std::uint8_t> weights;
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(Picture().Get_Weight_Mask(weights, w, h, view->MaskFeathering()));
    std::vector<std::uint16_t> effect(weights.size(), 0);
    Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), w, h, 0, 0, weights.data(), w, h);
    const platform::HBITMAP source = view->Read_Only_BitmapHandle(Image_Layer_ID);
    const platform::HBITMAP result = Create_Bitmap_Copy_CPP(source);
    Blur_Bitmap_Patch_CPP(source, result, w / 2, h / 2, w + 2, h + 2, effect.data(), radius, 255,
                          component);
    std::vector<std::uint8_t> bytes = Bitmap_Bytes(result);
    platform::DeleteObject(result);
    return bytes;
  }
  std::vector<std::uint8_t> Preview() {
    return Bitmap_Bytes(view->Read_Only_BitmapHandle(Preview_Layer_ID));
  }
  void Set_Blur(float new_radius, std::int32_t new_component) {
    radius = new_radius;
    component = new_component;
    view->SetBlurParameters(radius, 255, component);
  }

  float radius = 3;
  std::int32_t component = 7;
};

TEST_F(ZanZoomMaskWeights, EveryPreviewHoldsTheWeightsOfTheSelectionAsItIsNowAtEveryThreadCount) {
  struct Step {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Step> steps = {
      {"whole rows selected", [&] { Select_Block(100, Weights_Width); }},
      {"an effect parameter", [&] { Set_Blur(2, 7); }},
      {"an effect the library refuses", [&] { Set_Blur(2, 0); }},
      {"the effect taken again", [&] { Set_Blur(3, 7); }},
      {"the selection set again", [&] { Select_Block(200, 300); }},
      {"a step back", [&] { view->CycleSelectionMask(-1); }},
      {"the feathering", [&] { view->set_MaskFeathering(4); }},
      {"a stroke through the effect mask",
       [&] {
         view->set_ZoomViewAction(6);
         view->set_ZoomViewTool(0);
         view->SetPaintColor(0, 255, 250, 255, 10, 255, 120, 0, 0, 0, 0, 0, 0);
         view->SetRoundBrush(6, 200, 2, 128);
         Press(100, 300);
         Drag_To(300, 420);
         Release(300, 420);
         view->set_ZoomViewAction(4);
         view->ApplyMaskActionToPreviewLayer();
       }},
      {"another picture with its own selection",
       [&] {
         Show_Picture(2);
         view->set_MaskFeathering(4);
         view->SelectAll();
         view->ApplyMaskActionToPreviewLayer();
       }},
      {"back to the first picture",
       [&] {
         view->Switch_To_Picture(1);
         view->set_ZoomViewAction(4);
         view->ApplyMaskActionToPreviewLayer();
       }},
  };
  for (const char* threads : {"1", "8"}) {
    SCOPED_TRACE(threads);
    const platform::testing::ScopedEnv set("PELORIX_THREADS", threads);
    view->Release_All_Pictures();
    Show_Picture(1);
    Set_Blur(3, 7);
    view->set_MaskAction(10);
    view->set_MaskFeathering(2);
    view->set_PreviewMaskAction(true);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.make();
      EXPECT_EQ(Preview(), Blurred_Afresh());
    }
    const std::vector<std::uint8_t> expected = Blurred_Afresh();
    view->CommitMaskAction();
    EXPECT_EQ(Bitmap_Bytes(view->Read_Only_BitmapHandle(Image_Layer_ID)), expected);
  }
}

}  // namespace
}  // namespace korvo::test
