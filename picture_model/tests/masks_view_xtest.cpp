// Marching ants in a real window: a click with the real pointer takes a wand selection of a
// card, the ants crawl around it on the view's timer, and a right click blocks the area around
// the selection, which shows inverted. Screenshots go to the screenshot folder for a person to
// look at.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/timer.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr int Card_Picture_Width = 300;
constexpr int Card_Picture_Height = 200;
constexpr int Card_Left = 60, Card_Top = 50, Card_Right = 160, Card_Bottom = 130;
constexpr COLORREF Card = RGB(220, 60, 40);

// A card of one colour on a soft gradient, which a wand with a little tolerance takes alone.
COLORREF Card_Scene_Color(int x, int y) {
  if (x >= Card_Left && x <= Card_Right && y >= Card_Top && y <= Card_Bottom) return Card;
  return RGB(static_cast<std::uint8_t>(40 + x * 120 / Card_Picture_Width),
             static_cast<std::uint8_t>(120 + y * 100 / Card_Picture_Height), 170);
}

// The host: a picture box at zoom 2 whose left click takes a wand selection, whose right click
// blocks, and whose timer keeps the ants moving.
class Selection_Window : public test::Picture_Scene_Window {
 public:
  Selection_Window() : Picture_Scene_Window("Selection_Window", {"Selection", 0, 0, 400, 300, 440, 360}) {}
  platform::Timer ants{10, true};
  int clicks = 0;

  // The view pixels just inside the card's top edge, left to right: black and white stripes.
  std::string Edge() {
    std::string row;
    const int y = static_cast<int>(std::floor(picture.ControlY(Card_Top)));
    for (int x = static_cast<int>(picture.ControlX(80)); x < picture.ControlX(90); ++x)
      row += Shown(x, y) == RGB(0, 0, 0) ? 'B' : Shown(x, y) == RGB(255, 255, 255) ? 'W' : '?';
    return row;
  }

 protected:
  void Connect_View() override {
    View_Picture->MouseUp.connect([this](int button, int, float x, float y) {
      const auto ix = static_cast<std::int32_t>(std::floor(picture.ImageX(x)));
      const auto iy = static_cast<std::int32_t>(std::floor(picture.ImageY(y)));
      if (button == 1) picture.Select_Wand(ix, iy, true, 1, 12, 12, 12, 1, true, Default_Layer_ID);
      if (button == 2) picture.Select_Block(ix, iy);
      ++clicks;
    });
    ants.Tick.connect([this] { picture.Draw_Marching_Ants(); });
  }
  void Set_Up_Picture() override {
    picture.set_ImageHandle(
        Image_Layer_ID,
        test::Make_Scene_Bitmap(Card_Picture_Width, Card_Picture_Height, Card_Scene_Color));
    picture.set_BackColor(static_cast<std::int32_t>(RGB(64, 64, 72)));
    picture.set_ZoomRatio(2);
    picture.set_ZoomCenterX(110);
    picture.set_ZoomCenterY(90);
    picture.set_ShowMarchingAnts(true);
    picture.set_ShowBlockingMask(true);
    picture.set_Visible(true);
    picture.set_AutoPaint(true);
  }
};

using platform::xtest::eventually;

// An alias, not a class of its own: selection_view_xtest.cpp, compiled into the same
// program, has cases in this suite too, and a suite takes one fixture class.
using SelectionView = platform::test::FormsTest;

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
  ASSERT_TRUE(eventually("the click on the card", [&] { return window.clicks == 1; }));
  EXPECT_TRUE(picture.PointInSelection(Card_Left, Card_Top));
  EXPECT_TRUE(picture.PointInSelection(Card_Right, Card_Bottom));
  EXPECT_FALSE(picture.PointInSelection(Card_Left - 1, Card_Top));
  EXPECT_FALSE(picture.PointInSelection(Card_Right, Card_Bottom + 1));
  // The ants run along the card's edge in black and white stripes; the inside keeps its colour.
  const auto ants_drawn = [&](const std::string& edge) {
    return edge.find('?') == std::string::npos && edge.find('B') != std::string::npos &&
           edge.find('W') != std::string::npos;
  };
  EXPECT_TRUE(eventually("the ants along the card's edge", [&] { return ants_drawn(window.Edge()); }))
      << window.Edge();
  const std::string first = window.Edge();
  EXPECT_EQ(window.Shown(card.x(), card.y()), Card);
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_wand", window.window_widget()).empty());

  // The view's timer moves them on as time passes.
  env().clock()->advance(210);
  EXPECT_TRUE(eventually("the ants moved on", [&] { return window.Edge() != first; })) << first;
  const std::string second = window.Edge();
  EXPECT_EQ(second.find('?'), std::string::npos) << second;
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_wand_moved", window.window_widget()).empty());

  // A right click outside the card blocks everything up to the selection: shown inverted.
  const QPoint outside(20, 20);
  const COLORREF before = window.Shown(outside.x(), outside.y());
  x.click(surface, outside, 3);  // the X server's right button
  ASSERT_TRUE(eventually("the right click outside", [&] { return window.clicks == 2; }));
  EXPECT_TRUE(eventually("the blocked area shown inverted",
                         [&] { return window.Shown(outside.x(), outside.y()) == (before ^ 0x00FFFFFFu); }));
  EXPECT_EQ(picture.Blocking_Mask()[0] & 1, 1);
  EXPECT_EQ(window.Shown(card.x(), card.y()), Card);
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("ants_blocked", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
