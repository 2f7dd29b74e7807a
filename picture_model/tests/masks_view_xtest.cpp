// Marching ants in a real window: a click with the real pointer takes a wand selection of a
// card, the ants crawl around it on the view's timer, and a right click blocks the area around
// the selection, which shows inverted. Screenshots go to the screenshot folder for a person to
// look at.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/timer.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr int Picture_Width = 300;
constexpr int Picture_Height = 200;
constexpr int Card_Left = 60, Card_Top = 50, Card_Right = 160, Card_Bottom = 130;
constexpr COLORREF Card = RGB(220, 60, 40);

// A card of one colour on a soft gradient, which a wand with a little tolerance takes alone.
COLORREF Scene_Color(int x, int y) {
  if (x >= Card_Left && x <= Card_Right && y >= Card_Top && y <= Card_Bottom) return Card;
  return RGB(static_cast<std::uint8_t>(40 + x * 120 / Picture_Width),
             static_cast<std::uint8_t>(120 + y * 100 / Picture_Height), 170);
}

platform::HBITMAP Make_Scene() {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, Picture_Width, -Picture_Height, 1, 24,
                                              platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP bitmap =
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  auto* p = static_cast<std::uint8_t*>(bits);
  const int stride = (Picture_Width * 3 + 3) & ~3;
  for (int y = 0; y < Picture_Height; ++y)
    for (int x = 0; x < Picture_Width; ++x) {
      const COLORREF c = Scene_Color(x, y);
      std::uint8_t* px = p + y * stride + 3 * x;
      px[0] = platform::GetBValue(c);
      px[1] = platform::GetGValue(c);
      px[2] = platform::GetRValue(c);
    }
  return Count_New_Bitmap(bitmap);
}

// The host: a picture box at zoom 2 whose left click takes a wand selection, whose right click
// blocks, and whose timer keeps the ants moving.
class Selection_Window : public platform::Form {
 public:
  Selection_Window() : Form("Selection_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;
  platform::Timer ants{10, true};
  int clicks = 0;

  void create_controls() override {
    set_Caption("Selection");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(0, 0, 400 * 15, 300 * 15);
    View_Picture->Paint.connect([this] { picture.Refresh(Default_Layer_ID); });
    View_Picture->MouseUp.connect([this](int button, int, float x, float y) {
      const auto ix = static_cast<std::int32_t>(std::floor(picture.ImageX(x)));
      const auto iy = static_cast<std::int32_t>(std::floor(picture.ImageY(y)));
      if (button == 1) picture.Select_Wand(ix, iy, true, 1, 12, 12, 12, 1, true, Default_Layer_ID);
      if (button == 2) picture.Select_Block(ix, iy);
      ++clicks;
    });
    ants.Tick.connect([this] { picture.Draw_Marching_Ants(); });
  }
  void Form_Load() override {
    Move(0, 0, 440 * 15, 360 * 15);
    picture.set_ImageHandle(Image_Layer_ID, Make_Scene());
    picture.set_BackColor(static_cast<std::int32_t>(RGB(64, 64, 72)));
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, 400, 300);
    picture.set_ZoomRatio(2);
    picture.set_ZoomCenterX(110);
    picture.set_ZoomCenterY(90);
    picture.set_ShowMarchingAnts(true);
    picture.set_ShowBlockingMask(true);
    picture.set_Visible(true);
    picture.set_AutoPaint(true);
  }
  COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*View_Picture, x, y); }
  // The view pixels just inside the card's top edge, left to right: black and white stripes.
  std::string Edge() {
    std::string row;
    const int y = static_cast<int>(std::floor(picture.ControlY(Card_Top)));
    for (int x = static_cast<int>(picture.ControlX(80)); x < picture.ControlX(90); ++x)
      row += Shown(x, y) == RGB(0, 0, 0) ? 'B' : Shown(x, y) == RGB(255, 255, 255) ? 'W' : '?';
    return row;
  }
};

class SelectionView : public platform::test::FormsTest {};

TEST_F(SelectionView, AntsCrawlAroundAWandSelectionAndABlockedAreaShowsInverted) {
  KORVO_REQUIRE_X();
  Selection_Window window;
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  zanPicture& picture = window.picture;
  const QWidget* surface = window.View_Picture->surface();

  // A click on the card selects it, and nothing around it.
  const QPoint card(static_cast<int>(picture.ControlX(120)), static_cast<int>(picture.ControlY(95)));
  x.click(surface, card, 1);
  ASSERT_TRUE(platform::xtest::XDriver::wait_until([&] { return window.clicks == 1; }));
  EXPECT_TRUE(picture.PointInSelection(Card_Left, Card_Top));
  EXPECT_TRUE(picture.PointInSelection(Card_Right, Card_Bottom));
  EXPECT_FALSE(picture.PointInSelection(Card_Left - 1, Card_Top));
  EXPECT_FALSE(picture.PointInSelection(Card_Right, Card_Bottom + 1));
  platform::xtest::XDriver::settle();
  // The ants run along the card's edge in black and white stripes; the inside keeps its colour.
  const std::string first = window.Edge();
  EXPECT_EQ(first.find('?'), std::string::npos) << first;
  EXPECT_NE(first.find('B'), std::string::npos) << first;
  EXPECT_NE(first.find('W'), std::string::npos) << first;
  EXPECT_EQ(window.Shown(card.x(), card.y()), Card);
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_wand", window.window_widget()).empty());

  // The view's timer moves them on as time passes.
  env().clock()->advance(210);
  platform::xtest::XDriver::settle();
  const std::string second = window.Edge();
  EXPECT_NE(second, first);
  EXPECT_EQ(second.find('?'), std::string::npos) << second;
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_wand_moved", window.window_widget()).empty());

  // A right click outside the card blocks everything up to the selection: shown inverted.
  const QPoint outside(20, 20);
  const COLORREF before = window.Shown(outside.x(), outside.y());
  x.click(surface, outside, 3);  // the X server's right button
  ASSERT_TRUE(platform::xtest::XDriver::wait_until([&] { return window.clicks == 2; }));
  platform::xtest::XDriver::settle();
  EXPECT_EQ(picture.Blocking_Mask()[0] & 1, 1);
  EXPECT_EQ(window.Shown(outside.x(), outside.y()), before ^ 0x00FFFFFFu);
  EXPECT_EQ(window.Shown(card.x(), card.y()), Card);
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_blocked", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
