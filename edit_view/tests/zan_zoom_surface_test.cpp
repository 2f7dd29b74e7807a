// The view as an empty drawing surface: its size and border, and what the drawing members
// draw when called from the view's RefreshCallback, as the print preview calls them. A 200 x 150
// surface fills the 200 x 150 view at ratio 1, so image and control pixels coincide.
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"
#include "picture_ops/wrappers.h"

namespace korvo::test {
namespace {

constexpr std::int32_t Ink = 0x2040C0;  // red 0xC0, green 0x40, blue 0x20
constexpr platform::COLORREF Ink_Pixel = platform::RGB(0xC0, 0x40, 0x20);

class ZanZoomSurface : public Zoom_Test {
 protected:
  // The view's pixels after a repaint whose RefreshCallback runs draw.
  std::vector<platform::COLORREF> Drawn(const std::function<void(platform::HDC)>& draw) {
    const auto connection = view->RefreshCallback.connect(draw);
    view->Refresh();
    view->RefreshCallback.disconnect(connection);
    return All_Pixels();
  }

  void Make_Page() {
    view->SetDrawingSurface(View_Width, View_Height, 1.0f, 0xFFFFFF);
    view->set_ZoomRatio(1);
    view->set_ZoomCenterX(View_Width / 2);
    view->set_ZoomCenterY(View_Height / 2);
    blank_ = Drawn([](platform::HDC) {});
  }

  // The pixels that differ from the blank page.
  std::vector<std::pair<int, int>> Changed(const std::vector<platform::COLORREF>& pixels) const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < View_Height; ++y)
      for (int x = 0; x < View_Width; ++x)
        if (pixels[static_cast<std::size_t>(y * View_Width + x)] !=
            blank_[static_cast<std::size_t>(y * View_Width + x)])
          out.emplace_back(x, y);
    return out;
  }

  static platform::COLORREF At(const std::vector<platform::COLORREF>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y * View_Width + x)];
  }

  std::vector<platform::COLORREF> blank_;
};

TEST_F(ZanZoomSurface, ASurfaceHasTheSizeNoBitmapAndTheBorderColourAskedFor) {
  Show(1, 3000, 3200);
  view->set_ZoomCenterX(2900);
  view->set_ZoomCenterY(3100);
  constexpr std::int32_t border = 0x00A0B0;
  view->SetDrawingSurface(2100, 2970, 1.0f, border);
  EXPECT_EQ(view->BitmapWidth(), 2100);
  EXPECT_EQ(view->BitmapHeight(), 2970);
  EXPECT_EQ(view->BitmapHandle(Image_Layer_ID), nullptr);
  // The centre is brought back onto the smaller page.
  EXPECT_LE(view->ZoomCenterX(), 2100);
  EXPECT_LE(view->ZoomCenterY(), 2970);
  EXPECT_GE(view->ZoomRatio(), view->MinimumZoomRatio());
  // The whole page fits the view with the border colour beside it.
  view->ZoomToFit();
  EXPECT_EQ(Pixel(2, View_Height / 2), platform::RGB(0xB0, 0xA0, 0x00));
  EXPECT_EQ(Pixel(View_Width - 3, View_Height / 2), platform::RGB(0xB0, 0xA0, 0x00));
}

TEST_F(ZanZoomSurface, ARectangleWithTheDefaultsDrawsNothingAndWithABorderColourAOnePixelBorder) {
  Show(1, 400, 300);
  Make_Page();
  EXPECT_TRUE(Changed(Drawn([&](platform::HDC hdc) { view->DrawRectangle(hdc, 10, 10, 50, 30); }))
                  .empty());
  const auto pixels = Drawn([&](platform::HDC hdc) { view->DrawRectangle(hdc, 10, 10, 50, 30, Ink); });
  std::vector<std::pair<int, int>> border;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 50; ++x)
      if (x == 10 || x == 49 || y == 10 || y == 29) border.emplace_back(x, y);
  std::sort(border.begin(), border.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  EXPECT_EQ(Changed(pixels), border);
  for (const auto& [x, y] : border) EXPECT_EQ(At(pixels, x, y), Ink_Pixel) << x << "," << y;
}

TEST_F(ZanZoomSurface, ACircleDrawsAsTheEllipseInItsBox) {
  Show(1, 400, 300);
  Make_Page();
  const auto circle = Drawn([&](platform::HDC hdc) { view->DrawCircle(hdc, 100, 100, 20, Ink); });
  const auto ellipse =
      Drawn([&](platform::HDC hdc) { view->DrawEllipse(hdc, 80, 80, 120, 120, Ink); });
  EXPECT_EQ(circle, ellipse);
  EXPECT_GT(Changed(circle).size(), 100u);
  EXPECT_EQ(At(circle, 100, 100), At(blank_, 100, 100));  // no fill by default
  const auto filled = Drawn(
      [&](platform::HDC hdc) { view->DrawCircle(hdc, 100, 100, 20, Ink, 0x00FF00, 13, 3); });
  EXPECT_EQ(filled, Drawn([&](platform::HDC hdc) {
              view->DrawEllipse(hdc, 80, 80, 120, 120, Ink, 0x00FF00, 13, 3);
            }));
  EXPECT_EQ(At(filled, 100, 100), platform::RGB(0, 0xFF, 0));
}

TEST_F(ZanZoomSurface, ALineWithTheDefaultsIsOnePixelWideInThePenColour) {
  Show(1, 400, 300);
  Make_Page();
  const auto pixels = Drawn([&](platform::HDC hdc) { view->DrawLine(hdc, 20, 40, 120, 40, Ink); });
  const auto changed = Changed(pixels);
  ASSERT_GE(changed.size(), 100u);
  for (const auto& [x, y] : changed) {
    EXPECT_EQ(y, 40) << x;
    EXPECT_EQ(At(pixels, x, y), Ink_Pixel) << x;
  }
  // A wider pen covers more rows.
  const auto wide =
      Drawn([&](platform::HDC hdc) { view->DrawLine(hdc, 20, 40, 120, 40, Ink, 5); });
  EXPECT_EQ(At(wide, 60, 38), Ink_Pixel);
  EXPECT_EQ(At(wide, 60, 42), Ink_Pixel);
}

TEST_F(ZanZoomSurface, APictureIsStretchedIntoItsRectangle) {
  Show(1, 400, 300);
  Make_Page();
  platform::HBITMAP fixture = Make_Pattern_Bitmap(4, 2);
  const auto pixels = Drawn([&](platform::HDC hdc) {
    view->DrawPicture(hdc, fixture, 10, 20, 40, 20, 0, 0, 4, 2);
  });
  for (int y = 0; y < View_Height; ++y) {
    for (int x = 0; x < View_Width; ++x) {
      const bool inside = x >= 10 && x < 50 && y >= 20 && y < 40;
      const platform::COLORREF expected =
          inside ? Pattern_Color((x - 10) / 10, (y - 20) / 10) : At(blank_, x, y);
      ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
    }
  }
  // Without a bitmap or a context nothing is drawn.
  EXPECT_TRUE(Changed(Drawn([&](platform::HDC hdc) {
                view->DrawPicture(hdc, nullptr, 10, 20, 40, 20, 0, 0, 4, 2);
                view->DrawPicture(nullptr, fixture, 10, 20, 40, 20, 0, 0, 4, 2);
                view->DrawRectangle(nullptr, 10, 10, 50, 30, Ink, Ink);
              })).empty());
  Delete_Bitmap(fixture);
}

}  // namespace
}  // namespace korvo::test
