// The editing view's cursors in a real X window: a contact sheet of every pointer and modifier
// and of merged, mirrored and I-beam cursors as the display shows them (on dark ground above,
// on light ground below with the hotspot in red), and a round brush's outline following the
// real pointer over a photo, cut at the photo's edges, and gone once the pointer has left the
// window. Screenshots go to the screenshot folder for a person to look at.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/icon_utilities.h"
#include "edit_view/tests/cursor_resources.h"
#include "edit_view/tests/photo_window.h"
#include "edit_view/zan_zoom.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/resources.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo::zan_zoom_brushes_xtest {
namespace {

using platform::COLORREF;
using platform::RGB;

// ---- The contact sheet ----

constexpr int Scale = 2;
constexpr int Cell = 32 * Scale + 8;
constexpr int Columns = 14;

struct Sheet_Entry {
  std::int32_t pointer = 0, modifier = 0;
  bool mirror_left_right = false, mirror_top_bottom = false;
  std::int32_t ibeam_length = 0, escapement = 0;  // a drawn I-beam when the length is above 0
};

std::vector<std::shared_ptr<platform::Picture>> Sheet_Cursors() {
  std::vector<Sheet_Entry> entries;
  for (std::int32_t p = 1; p <= 6; ++p) entries.push_back({p, 0});
  for (std::int32_t m = 1; m <= 24; ++m)
    if (m != 8) entries.push_back({0, m});
  entries.push_back({2, 10});
  entries.push_back({2, 10, true});
  entries.push_back({3, 11, false, true});
  entries.push_back({4, 13});
  entries.push_back({5, 14});
  entries.push_back({6, 16});
  entries.push_back({2, 6});
  entries.push_back({0, 0, false, false, 20, 0});
  entries.push_back({0, 0, false, false, 25, 450});
  entries.push_back({0, 0, false, false, 12, 900});
  std::vector<std::shared_ptr<platform::Picture>> cursors;
  for (const Sheet_Entry& e : entries)
    cursors.push_back(e.ibeam_length > 0
                          ? Korvo_Icon_Utilities::Build_Direction_Cursor(e.escapement, e.ibeam_length)
                          : Korvo_Icon_Utilities::Build_Composite_Cursor(
                                e.pointer, e.modifier, e.mirror_left_right, e.mirror_top_bottom));
  // The one modifier no code selects.
  cursors.push_back(Icon_To_Picture(platform::LoadCursor(nullptr, "IDC_MODIFIER_TRAPEZOID")));
  return cursors;
}

class Sheet_Canvas {
 public:
  Sheet_Canvas(int width, int height) : width_(width), pixels_(std::size_t(width) * height) {}
  COLORREF& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  void blend(int x, int y, std::uint32_t argb) {
    const int a = static_cast<int>(argb >> 24);
    const auto mix = [a](std::uint32_t s, int d) {
      return static_cast<std::uint8_t>((static_cast<int>(s & 255) * a + d * (255 - a)) / 255);
    };
    COLORREF& out = at(x, y);
    out = RGB(mix(argb >> 16, platform::GetRValue(out)), mix(argb >> 8, platform::GetGValue(out)),
              mix(argb, platform::GetBValue(out)));
  }

 private:
  int width_;
  std::vector<COLORREF> pixels_;
};

platform::HBITMAP Make_Contact_Sheet(int& width, int& height) {
  const std::vector<std::shared_ptr<platform::Picture>> cursors = Sheet_Cursors();
  const int rows = static_cast<int>((cursors.size() + Columns - 1) / Columns);
  width = Columns * Cell;
  height = rows * 2 * Cell;
  Sheet_Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      canvas.at(x, y) = (y / Cell) % 2 == 0 ? RGB(60, 72, 96) : RGB(236, 232, 212);
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    const auto shown = cursors[i] ? platform::gdi::cursor_image(cursors[i]->icon()) : std::nullopt;
    if (!shown) continue;
    const int left = static_cast<int>(i % Columns) * Cell + 4;
    const int top = static_cast<int>(i / Columns) * 2 * Cell + 4;
    for (int half = 0; half < 2; ++half)
      for (int y = 0; y < 32 * Scale; ++y)
        for (int x = 0; x < 32 * Scale; ++x)
          canvas.blend(left + x, top + half * Cell + y,
                       shown->argb[std::size_t(y / Scale) * shown->width + x / Scale]);
    for (int d = 0; d < Scale * Scale; ++d)
      canvas.at(left + shown->hotspot.x * Scale + d % Scale, top + Cell + shown->hotspot.y * Scale + d / Scale) =
          RGB(230, 0, 0);
  }
  return Count_New_Bitmap(
      platform::test::make_bitmap(width, height, [&](int x, int y) { return canvas.at(x, y); }));
}

class Sheet_Window : public platform::Form {
 public:
  Sheet_Window() : Form("Sheet_Window") {}
  platform::Ctl<platform::PictureBox> Sheet_Picture;
  void create_controls() override {
    set_Caption("Cursors");
    set_ScaleMode(platform::vbPixels);
    Sheet_Picture = add<platform::PictureBox>(*this, "Sheet_Picture");
  }
  void Form_Load() override {
    int width = 0, height = 0;
    const platform::HBITMAP sheet = Make_Contact_Sheet(width, height);
    Move(0, 0, static_cast<float>((width + 20) * 15), static_cast<float>((height + 50) * 15));
    Sheet_Picture->Move(0, 0, static_cast<float>(width), static_cast<float>(height));
    Sheet_Picture->set_Picture(Bitmap_To_Picture(sheet, true));
  }
};

// ---- The brush over a photo ----

// The photo fits the view's height, leaving the view's ground beside its left and right edges.
constexpr int Photo_Width = 700;
constexpr int Photo_Height = 600;
constexpr int View_Width = 560;
constexpr int View_Height = 440;

// Sky over a meadow with a dark horizon, so the inverted outline shows on light and dark.
COLORREF Photo_Color(int x, int y) {
  if (y < Photo_Height / 2)
    return RGB(static_cast<std::uint8_t>(90 + y / 4), static_cast<std::uint8_t>(150 + y / 5), 235);
  if (y < Photo_Height / 2 + 8) return RGB(30, 40, 30);
  return RGB(static_cast<std::uint8_t>(40 + x / 12), static_cast<std::uint8_t>(120 - (y - 300) / 6), 40);
}

class Brush_Window : public test::Photo_Window {
 public:
  Brush_Window()
      : Photo_Window({"Brush_Window", "Brush", View_Width, View_Height, 20, 50, Photo_Width,
                      Photo_Height, Photo_Color}) {}
  void Form_Load() override {
    Photo_Window::Form_Load();
    zanZoom& view = *Photo_View;
    view.set_ZoomViewAction(6);  // a brush action
    view.set_ZoomViewTool(0);
    view.SetRoundBrush(40, 255, 1, 200);
  }
};

class BrushCursorReal : public platform::test::FormsTest {
 protected:
  BrushCursorReal() { test::Register_Program_Resources(); }
  template <class W>
  bool Show_Window(std::optional<W>& window) {
    window.emplace();
    window->Show();
    return x.bring_to_front(window->window_widget());
  }
  void Shot(const char* name, const platform::Form& window) {
    EXPECT_FALSE(platform::xtest::XDriver::screenshot(name, window.window_widget()).empty());
  }
  platform::xtest::XDriver x;
};

TEST_F(BrushCursorReal, ContactSheetShowsEveryCursor) {
  KORVO_REQUIRE_X();
  std::optional<Sheet_Window> sheet;
  ASSERT_TRUE(Show_Window(sheet));
  Shot("edit_view_cursor_sheet", *sheet);
}

TEST_F(BrushCursorReal, OutlineFollowsThePointerCutAtThePhotosEdges) {
  KORVO_REQUIRE_X();
  std::optional<Brush_Window> window;
  ASSERT_TRUE(Show_Window(window));
  zanZoom& view = *window->Photo_View;
  QWidget* surface = view.surface();
  const auto at = [&](float image_x, float image_y) {
    return QPoint(static_cast<int>(view.ControlX(image_x)), static_cast<int>(view.ControlY(image_y)));
  };
  const auto under = [&](float image_x, float image_y) {
    return platform::xtest::eventually("the brush's outline under the pointer", [&] {
      return view.Brush_Cursor_Drawn && std::abs(view.Brush_Cursor_X - image_x) <= 3 &&
             std::abs(view.Brush_Cursor_Y - image_y) <= 3;
    });
  };

  ASSERT_FALSE(view.HScroll().Visible());
  // Over the photo the view shows its own cursor, and the outline is cut at the left edge.
  for (float y : {150.0f, 220.0f, 300.0f}) x.move(surface, at(12, y));
  ASSERT_TRUE(under(12, 300));
  EXPECT_EQ(view.MousePointer(), 99);
  EXPECT_EQ(surface->cursor().shape(), Qt::BitmapCursor);
  Shot("edit_view_brush_left_edge", *window);

  // Along the middle to the right edge, then down into the bottom right corner.
  for (float image_x : {200.0f, 400.0f, 600.0f, 690.0f}) x.move(surface, at(image_x, 300));
  ASSERT_TRUE(under(690, 300));
  Shot("edit_view_brush_right_edge", *window);
  for (float image_y : {400.0f, 500.0f, 590.0f}) x.move(surface, at(685, image_y));
  ASSERT_TRUE(under(685, 590));
  Shot("edit_view_brush_bottom_right", *window);

  // Out of the window: the outline goes at the next tick of the cursor timer (on the tests'
  // clock).
  x.move_on_screen(QPoint(1250, 1000));
  EXPECT_TRUE(view.Brush_Cursor_Drawn);
  clock().advance(200);
  EXPECT_FALSE(view.Brush_Cursor_Timer().Enabled());
  EXPECT_FALSE(view.Brush_Cursor_Drawn);
  Shot("edit_view_brush_left_window", *window);
}

}  // namespace
}  // namespace korvo::zan_zoom_brushes_xtest
