// A 6000 x 4000 photo in the editing view of a real window: the buttons zoom in, out and to
// fit under real clicks, the drawn scroll bars scroll under the real pointer (an arrow, the
// track, a thumb drag), and the pointer draws a rectangle, a polyline and a perspective
// quadrilateral, zooms to a Ctrl-dragged rectangle and pans
// with the right button. Screenshots go to the screenshot folder for a person to look at.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;
using platform::xtest::eventually;

constexpr int Photo_Width = 6000;
constexpr int Photo_Height = 4000;
constexpr int View_Width = 640;
constexpr int View_Height = 420;

// Bands of colour with a dark line every 500 pixels and a white frame, so the zoom and the
// scrolled position show in a screenshot.
COLORREF Photo_Color(int x, int y) {
  if (x < 12 || y < 12 || x >= Photo_Width - 12 || y >= Photo_Height - 12) return RGB(255, 255, 255);
  if (x % 500 < 6 || y % 500 < 6) return RGB(20, 20, 20);
  return RGB(static_cast<std::uint8_t>(40 + x * 200 / Photo_Width),
             static_cast<std::uint8_t>(30 + y * 200 / Photo_Height),
             static_cast<std::uint8_t>(160 - (x / 500 + y / 500) % 2 * 80));
}

platform::HBITMAP Make_Photo() {
  return Count_New_Bitmap(platform::test::make_bitmap(Photo_Width, Photo_Height, Photo_Color));
}

class Photo_Window : public platform::Form {
 public:
  Photo_Window() : Form("Photo_Window") {}
  platform::Ctl<zanZoom> Photo_View;
  platform::Ctl<platform::CommandButton> Zoom_In_Command, Zoom_Out_Command, Fit_Command;
  void create_controls() override {
    set_Caption("Editing view");
    set_ScaleMode(platform::vbPixels);
    Photo_View = platform::add_user_control<zanZoom>(*this, *this, "Photo_View", {});
    Photo_View->Move(0, 0, View_Width, View_Height);
    Zoom_In_Command = add<platform::CommandButton>(*this, "Zoom_In_Command");
    Zoom_Out_Command = add<platform::CommandButton>(*this, "Zoom_Out_Command");
    Fit_Command = add<platform::CommandButton>(*this, "Fit_Command");
    int left = 10;
    for (auto* button : {&Zoom_In_Command, &Zoom_Out_Command, &Fit_Command}) {
      (*button)->Move(static_cast<float>(left), View_Height + 10, 90, 28);
      left += 100;
    }
    Zoom_In_Command->set_Caption("Zoom in");
    Zoom_Out_Command->set_Caption("Zoom out");
    Fit_Command->set_Caption("Fit");
    Zoom_In_Command->Click.connect([this] { Photo_View->ZoomIn(); });
    Zoom_Out_Command->Click.connect([this] { Photo_View->ZoomOut(); });
    Fit_Command->Click.connect([this] { Photo_View->ZoomToFit(); });
  }
  void Form_Load() override {
    Move(0, 0, (View_Width + 20) * 15, (View_Height + 90) * 15);
    zanZoom& view = *Photo_View;
    view.set_BackColor(static_cast<std::int32_t>(RGB(70, 70, 80)));
    view.Set_Picture(1, Make_Photo());
    view.set_AutoPaint(true);
    view.Switch_To_Picture(1);
    view.ZoomToFit();
  }
};

class ZanZoomReal : public platform::test::FormsTest {
 protected:
  // Shows the window and brings it to the front; false when that failed.
  bool Show_Window() {
    window.emplace();
    window->Show();
    return x.bring_to_front(window->window_widget());
  }
  void Shot(const char* name) {
    EXPECT_FALSE(platform::xtest::XDriver::screenshot(name, window->window_widget()).empty());
  }

  std::optional<Photo_Window> window;
  platform::xtest::XDriver x;
};

TEST_F(ZanZoomReal, ButtonsZoomAndTheDrawnBarsScrollAPhotoUnderTheRealPointer) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Window());
  zanZoom& view = *window->Photo_View;
  QWidget* surface = view.surface();

  const float fit = view.ZoomRatio();
  EXPECT_FLOAT_EQ(fit, 0.105f);
  EXPECT_FALSE(view.HScroll().Visible());
  Shot("edit_view_fit");

  // Zoom in up to 1 with the button: the fit ratio first gives way to 1/8.
  auto click_until = [&](platform::CommandButton& button, float ratio) {
    for (int i = 0; i < 12 && view.ZoomRatio() != ratio; ++i) {
      const float before = view.ZoomRatio();
      x.click(button.widget(), QPoint(45, 14));
      ASSERT_TRUE(eventually("the zoom to change after the click", [&] { return view.ZoomRatio() != before; }));
    }
    EXPECT_FLOAT_EQ(view.ZoomRatio(), ratio);
  };
  x.click(window->Zoom_In_Command->widget(), QPoint(45, 14));
  ASSERT_TRUE(eventually("the zoom to leave the fit", [&] { return view.ZoomRatio() != fit; }));
  EXPECT_FLOAT_EQ(view.ZoomRatio(), 0.125f);
  click_until(*window->Zoom_In_Command, 1.0f);
  EXPECT_TRUE(view.HScroll().Visible());
  EXPECT_TRUE(view.VScroll().Visible());
  Shot("edit_view_100");

  // The right arrow of the horizontal bar: one line.
  const std::int32_t line = view.HScroll().SmallChange();
  std::int32_t before = view.HScroll().Value();
  x.click(surface, QPoint(View_Width - 16 - 8, View_Height - 8));
  ASSERT_TRUE(eventually("the arrow to scroll", [&] { return view.HScroll().Value() != before; }));
  EXPECT_EQ(view.HScroll().Value(), before + line);
  EXPECT_EQ(view.ZoomOriginX(), view.HScroll().Value());

  // The track right of the thumb: one page.
  const std::int32_t page = view.HScroll().LargeChange();
  before = view.HScroll().Value();
  const platform::RECT thumb = view.HScroll().Thumb_Rect();
  x.click(surface, QPoint(thumb.right + 20, View_Height - 8));
  ASSERT_TRUE(eventually("the track to scroll", [&] { return view.HScroll().Value() != before; }));
  EXPECT_EQ(view.HScroll().Value(), before + page);
  Shot("edit_view_scrolled_right");

  // Dragging the vertical thumb down scrolls down.
  const platform::RECT v_thumb = view.VScroll().Thumb_Rect();
  before = view.VScroll().Value();
  const QPoint grab((v_thumb.left + v_thumb.right) / 2, (v_thumb.top + v_thumb.bottom) / 2);
  x.drag(surface, grab, grab + QPoint(0, 120), 1, 6);
  ASSERT_TRUE(eventually("the thumb's drag to scroll down", [&] { return view.VScroll().Value() > before; }));
  EXPECT_EQ(view.ZoomOriginY(), view.VScroll().Value());
  Shot("edit_view_scrolled_down");

  // Out once, then back to the whole photo.
  before = 0;
  const float at_one = view.ZoomRatio();
  x.click(window->Zoom_Out_Command->widget(), QPoint(45, 14));
  ASSERT_TRUE(eventually("the zoom out", [&] { return view.ZoomRatio() != at_one; }));
  EXPECT_FLOAT_EQ(view.ZoomRatio(), 1 / 1.5f);
  Shot("edit_view_zoomed_out");
  x.click(window->Fit_Command->widget(), QPoint(45, 14));
  ASSERT_TRUE(eventually("the zoom back to the fit", [&] { return view.ZoomRatio() == fit; }));
  EXPECT_FALSE(view.HScroll().Visible());
  Shot("edit_view_fit_again");
}

TEST_F(ZanZoomReal, ThePointerDrawsShapesZoomsIntoACornerAndPans) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Window());
  zanZoom& view = *window->Photo_View;
  QWidget* surface = view.surface();
  std::vector<std::int32_t> drawn;
  std::int32_t drawn_points = 0;
  int shapes = 0;
  view.PolyLineDrawn.connect(
      [&](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        drawn = points;
        drawn_points = count;
        ++shapes;
      });
  const float fit = view.ZoomRatio();

  // A rectangle, reported in picture pixels (the far corner is its last pixel inside). The
  // pointer stands at the centre of the screen pixel it is on.
  view.set_ZoomViewMode(4);
  x.drag(surface, QPoint(100, 80), QPoint(300, 220), 1, 8);
  ASSERT_TRUE(eventually("the rectangle drawn", [&] { return shapes == 1; }));
  ASSERT_EQ(drawn_points, 5);
  EXPECT_NEAR(drawn[0], view.ImageX(100.5f), 2.0f);
  EXPECT_NEAR(drawn[1], view.ImageY(80.5f), 2.0f);
  EXPECT_NEAR(drawn[4], view.ImageX(300.5f), 2.0f);
  EXPECT_NEAR(drawn[5], view.ImageY(220.5f), 2.0f);
  Shot("edit_view_rectangle");

  // A polyline of three clicks, closed by a click on its first point.
  view.set_ZoomViewMode(6);
  const QPoint corners[] = {QPoint(120, 260), QPoint(300, 280), QPoint(220, 380)};
  for (const QPoint& p : corners) x.click(surface, p);
  EXPECT_EQ(shapes, 1);
  x.click(surface, corners[0]);
  ASSERT_TRUE(eventually("the polyline closed", [&] { return shapes == 2; }));
  ASSERT_EQ(drawn_points, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(drawn[2 * i], view.ImageX(static_cast<float>(corners[i % 3].x()) + 0.5f), 2.0f)
        << i;
    EXPECT_NEAR(drawn[2 * i + 1], view.ImageY(static_cast<float>(corners[i % 3].y()) + 0.5f), 2.0f)
        << i;
  }
  Shot("edit_view_polyline");

  // A perspective quadrilateral reaches from the photo's top to its bottom.
  view.set_ZoomViewMode(8);
  x.drag(surface, QPoint(380, 120), QPoint(560, 300), 1, 8);
  ASSERT_TRUE(eventually("the quadrilateral drawn", [&] { return shapes == 3; }));
  ASSERT_EQ(drawn_points, 5);
  EXPECT_EQ(drawn[1], 0);
  EXPECT_EQ(drawn[5], Photo_Height);
  EXPECT_EQ(view.ZoomViewTool(), 9);
  Shot("edit_view_perspective");

  // Ctrl turns a drag into the bottom right corner into a zoom; no shape is drawn.
  x.key_down("ctrl");
  x.drag(surface, QPoint(520, 320), QPoint(630, 410), 1, 8);
  x.key_up("ctrl");
  ASSERT_TRUE(eventually("the zoom into the corner", [&] { return view.ZoomRatio() > fit * 3; }));
  EXPECT_EQ(shapes, 3);
  EXPECT_GT(view.ZoomCenterX(), Photo_Width * 4 / 5);
  EXPECT_GT(view.ZoomCenterY(), Photo_Height * 4 / 5);
  Shot("edit_view_zoomed_corner");

  // A right drag under navigation pans, keeping the zoom.
  view.set_ZoomViewMode(0);
  const float ratio = view.ZoomRatio();
  const std::int32_t center_x = view.ZoomCenterX();
  const std::int32_t center_y = view.ZoomCenterY();
  x.drag(surface, QPoint(200, 100), QPoint(320, 180), 3, 6);  // X button 3: the right one
  ASSERT_TRUE(eventually("the right drag to pan", [&] { return view.ZoomCenterX() != center_x; }));
  EXPECT_LT(view.ZoomCenterX(), center_x);
  EXPECT_LT(view.ZoomCenterY(), center_y);
  EXPECT_FLOAT_EQ(view.ZoomRatio(), ratio);
  Shot("edit_view_panned");
}

}  // namespace
}  // namespace korvo
