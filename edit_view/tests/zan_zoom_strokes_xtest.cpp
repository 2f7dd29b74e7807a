// A photo painted in the editing view of a real window under the real pointer: one stroke of
// each brush effect across its own band, a restoring right-button stroke, then a wand click
// selects the green field, the marching ants run round it, and a blur is previewed through the
// feathered selection and committed. Screenshots go to the screenshot folder for a person to
// look at.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/photo_window.h"
#include "edit_view/zan_zoom.h"
#include "picture_model/testing/picture_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo::zan_zoom_strokes_xtest {
namespace {

using test::Bitmap_Pixel;

using platform::COLORREF;
using platform::RGB;
using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr int Photo_Width = 900, Photo_Height = 600;
constexpr int View_Width = 640, View_Height = 430;
// The strokes run across the upper part; the field below is a fine green checker on the left
// and a purple one on the right.
constexpr int Field_Top = 480;
constexpr int Band_Height = 42;

COLORREF Photo_Color(int x, int y) {
  const bool check = ((x / 3) + (y / 3)) % 2 == 0;
  if (y >= Field_Top) {
    if (x < Photo_Width / 2) return check ? RGB(40, 130, 40) : RGB(80, 185, 70);
    return check ? RGB(110, 40, 120) : RGB(160, 80, 170);
  }
  if (x % 60 < 3 || y % 60 < 3) return RGB(25, 25, 30);
  return RGB(static_cast<std::uint8_t>(60 + x * 180 / Photo_Width),
             static_cast<std::uint8_t>(70 + y * 150 / Field_Top),
             static_cast<std::uint8_t>(200 - x * 120 / Photo_Width));
}

class Paint_Window : public test::Photo_Window {
 public:
  Paint_Window()
      : Photo_Window({"Paint_Window", "Strokes and masks", View_Width, View_Height, 10, 40,
                      Photo_Width, Photo_Height, Photo_Color}) {}
};

class ZanZoomStrokesReal : public platform::test::FormsTest {
 protected:
  bool Show_Window() {
    window.emplace();
    window->Show();
    zanZoom& view = *window->Photo_View;
    view.ImagePainted.connect(
        [this](platform::HBITMAP, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { ++painted; });
    return x.bring_to_front(window->window_widget());
  }
  QPoint At(float image_x, float image_y) {
    zanZoom& view = *window->Photo_View;
    return {static_cast<int>(view.ControlX(image_x)), static_cast<int>(view.ControlY(image_y))};
  }
  // A stroke across the band, with the button, under the real pointer.
  void Stroke(int band, int button = 1) {
    const float y = static_cast<float>(band * Band_Height + Band_Height / 2 + 10);
    const int before = painted;
    x.drag(window->Photo_View->surface(), At(60, y), At(Photo_Width - 60, y + 12), button, 16);
    ASSERT_TRUE(eventually("the stroke painted", [&] { return painted == before + 1; }));
  }
  void Shot(const char* name) {
    EXPECT_FALSE(XDriver::screenshot(name, window->window_widget()).empty());
  }
  // How many pixels of a row of the picture differ from the photo.
  int Changed_In_Row(int y) {
    zanZoom& view = *window->Photo_View;
    const platform::HBITMAP now = view.BitmapHandle(Image_Layer_ID);
    const platform::HBITMAP was = view.BitmapHandle(Original_Layer_ID);
    int changed = 0;
    for (int px = 0; px < Photo_Width; px += 3)
      changed += Bitmap_Pixel(now, px, y) != Bitmap_Pixel(was, px, y);
    return changed;
  }

  std::optional<Paint_Window> window;
  XDriver x;
  int painted = 0;
};

TEST_F(ZanZoomStrokesReal, EachEffectPaintsAStrokeAndABlurIsPreviewedThroughAWandSelection) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Window());
  zanZoom& view = *window->Photo_View;
  view.set_ZoomViewTool(0);
  view.SetRoundBrush(14, 255, 2, 140);
  view.Copy_Image_To_Undo_Layer();

  std::vector<std::int32_t> saturation(256), value(256);
  for (int i = 0; i < 256; ++i) {
    saturation[static_cast<std::size_t>(i)] = std::min(255, i * 2);
    value[static_cast<std::size_t>(i)] = 255 - i;
  }
  view.SetPaintColor(0, 255, 230, 255, 30, 255, 40, 0, 0, 0, 0, 0, 0);
  view.SetExposureControl(220, 2);
  view.SetBlurParameters(8, 255, 7);
  view.SetSharpenParameters(5, 5, 3, 0, 0, 7);
  view.SetMappingTables(saturation, value);
  view.SetColorMix(0, 0, 100, 100, 0, 100, 0, 100, 100, 0, 0, 100, 30, 59, 11, 100, 0, 0);
  view.SetHSVScaleParameters(0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 150, 0.6f, 0);
  view.SetRangeCompressionParameters(0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 128,
                                     0, 128, 0.2f);
  const std::int32_t effects[] = {6, 8, 9, 10, 11, 12, 13, 15, 16};
  int band = 0;
  for (std::int32_t action : effects) {
    SCOPED_TRACE(action);
    view.set_ZoomViewAction(action);
    Stroke(band);
    EXPECT_GT(Changed_In_Row(band * Band_Height + Band_Height / 2 + 16), 30);
    ++band;
  }
  Shot("edit_view_strokes_effects");

  // The right button brings the undo copy back over the first band's middle.
  view.set_ZoomViewAction(6);
  const int restored_row = Band_Height / 2 + 16;
  ASSERT_GT(Changed_In_Row(restored_row), 100);
  x.drag(view.surface(), At(20, static_cast<float>(restored_row)),
         At(Photo_Width - 20, static_cast<float>(restored_row)), 3, 16);  // X button 3: right
  ASSERT_TRUE(eventually("the restoring stroke painted", [&] { return painted == band + 1; }));
  EXPECT_EQ(Changed_In_Row(restored_row), 0);
  Shot("edit_view_strokes_restored");

  // A wand click on the green field, the ants round it, a blur previewed through it.
  view.set_ZoomViewAction(4);
  view.set_ZoomViewTool(10);
  view.SetWandProperties(0, 60, 70, 50, 0, 0, 0, true, 1, 0);
  view.set_ShowMarchingAnts(true);
  int mask_changes = 0;
  view.MaskChanged.connect([&] { ++mask_changes; });
  x.click(view.surface(), At(200, 540));
  ASSERT_TRUE(eventually("the wand's selection", [&] { return mask_changes > 0; }));
  zanPicture& picture = *view.Current_Picture();
  EXPECT_TRUE(picture.PointInSelection(100, 520));
  EXPECT_FALSE(picture.PointInSelection(700, 520));
  EXPECT_FALSE(picture.PointInSelection(100, 300));
  Shot("edit_view_strokes_wand_ants");

  view.set_MaskFeathering(3);
  view.set_MaskAction(10);
  view.set_PreviewMaskAction(true);
  Shot("edit_view_strokes_blur_preview");
  const std::int32_t field_row = 540;
  EXPECT_EQ(Changed_In_Row(field_row), 0) << "the preview leaves the picture alone";

  view.CommitMaskAction();
  view.set_PreviewMaskAction(false);
  view.set_ShowMarchingAnts(false);
  Shot("edit_view_strokes_blur_committed");
  int left_changed = 0, right_changed = 0;
  for (int px = 0; px < Photo_Width; px += 3) {
    const bool changed = Bitmap_Pixel(view.BitmapHandle(Image_Layer_ID), px, field_row) !=
                         Bitmap_Pixel(view.BitmapHandle(Original_Layer_ID), px, field_row);
    // The feathering reaches a few pixels past the selection's edge.
    if (px < Photo_Width / 2 - 10) left_changed += changed;
    if (px > Photo_Width / 2 + 10) right_changed += changed;
  }
  EXPECT_GT(left_changed, 100);
  EXPECT_EQ(right_changed, 0);
}

}  // namespace
}  // namespace korvo::zan_zoom_strokes_xtest
