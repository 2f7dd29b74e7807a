#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::HDC;
using platform::RGB;

constexpr COLORREF Grey = RGB(100, 100, 100);
constexpr COLORREF Inverted_Grey = RGB(155, 155, 155);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// A counted 24-bit picture of one grey, so every black or white pixel on the view is an ant.
platform::HBITMAP Make_Grey_Bitmap(int width, int height) {
  const platform::HBITMAP bitmap = Create_Empty_Bitmap(width, height, 3);
  const HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  const platform::HBRUSH brush = platform::CreateSolidBrush(Grey);
  const platform::RECT all{0, 0, width, height};
  platform::FillRect(dc, &all, brush);
  platform::DeleteObject(brush);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  return bitmap;
}

// The stripes at box pixel (x, y) with the brush origin at (phase, phase).
COLORREF Stripe(int x, int y, int phase) {
  const int k = (((x - phase) + (y - phase)) % 8 + 8) % 8;
  return k < 4 ? Black : White;
}

// A grey picture shown in the host's box at ratio 1 unless told otherwise, on the fake clock.
class MarchingAntsTest : public platform::test::FormsTest {
 protected:
  MarchingAntsTest() { host_.Load(); }

  void Show(zanPicture& picture, int image_width, int image_height, int left, int top, int width,
            int height) {
    picture.set_ImageHandle(Image_Layer_ID, Make_Grey_Bitmap(image_width, image_height));
    picture.set_hWnd(host_.View_Picture->hWnd());
    picture.Move(left, top, width, height);
    picture.set_BackColor(static_cast<std::int32_t>(Grey));
    picture.set_Visible(true);
  }
  // A 40 x 30 picture painting by itself with ants and overlay shown, a rectangle selected and
  // everything else blocked.
  void Show_Selected_And_Blocked(zanPicture& picture) {
    picture.set_ShowMarchingAnts(true);
    picture.set_ShowBlockingMask(true);
    Show(picture, 40, 30, 20, 10, 170, 130);
    picture.set_AutoPaint(true);
    Rectangle(picture, 4, 3, 20, 12);
    picture.Select_Block(30, 25);
  }
  static void Rectangle(zanPicture& picture, int left, int top, int right, int bottom,
                        std::int32_t operation = 1) {
    picture.Select_Shape(std::vector<std::int32_t>{left, top, right, top, right, bottom, left,
                                                   bottom, left, top},
                         5, operation);
  }
  COLORREF Pixel(int x, int y) { return platform::test::backing_pixel(*host_.View_Picture, x, y); }

  // What the view should show at a whole ratio of 1 or more: the picture grey (inverted where
  // blocked, with the overlay), the back colour grey around it, and the stripes at the phase on
  // each selected control pixel with an unselected or outside neighbour.
  struct Expect {
    bool ants = true;
    bool blocking = false;
    int phase = 0;
  };
  std::string Mismatches(zanPicture& picture, Expect expect) {
    const int r = static_cast<int>(picture.ZoomRatio());
    const int ox = static_cast<int>(std::floor(picture.ControlX(0)));
    const int oy = static_cast<int>(std::floor(picture.ControlY(0)));
    const auto image = [&](int c, int o) { return (c - o) >= 0 ? (c - o) / r : -1; };
    const auto inside = [&](int ix, int iy) {
      return ix >= 0 && iy >= 0 && ix < picture.ImageWidth() && iy < picture.ImageHeight();
    };
    const auto selected = [&](int cx, int cy) {
      const int ix = image(cx, ox), iy = image(cy, oy);
      return inside(ix, iy) && picture.PointInSelection(ix, iy);
    };
    const auto blocked = [&](int cx, int cy) {
      const int ix = image(cx, ox), iy = image(cy, oy);
      return inside(ix, iy) &&
             (picture.Blocking_Mask()[static_cast<std::size_t>(iy) * picture.ImageWidth() + ix] & 1);
    };
    std::string wrong;
    int count = 0;
    for (int cy = picture.Top(); cy < picture.Top() + picture.Height(); ++cy)
      for (int cx = picture.Left(); cx < picture.Left() + picture.Width(); ++cx) {
        bool edge = false;
        if (expect.ants && selected(cx, cy))
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) edge |= !selected(cx + dx, cy + dy);
        COLORREF want = expect.blocking && blocked(cx, cy) ? Inverted_Grey : Grey;
        if (edge) want = Stripe(cx, cy, expect.phase);
        if (Pixel(cx, cy) != want && ++count <= 5)
          wrong += "(" + std::to_string(cx) + "," + std::to_string(cy) + ") ";
      }
    if (count > 5) wrong += "and " + std::to_string(count - 5) + " more";
    return wrong;
  }

  test::Picture_Host host_;
};

TEST_F(MarchingAntsTest, TheOutlineRunsAlongTheInnerEdgeOfTheSelectionOneControlPixelWide) {
  struct Case {
    std::string name;
    float ratio;
    std::function<void(zanPicture&)> select;
  };
  const std::vector<Case> cases = {
      {"a rectangle in the middle", 1, [](zanPicture& p) { Rectangle(p, 10, 8, 19, 15); }},
      {"a rectangle reaching the right edge", 1, [](zanPicture& p) { Rectangle(p, 30, 8, 45, 15); }},
      {"all of the picture", 1, [](zanPicture& p) { p.Select_All(); }},
      {"a triangle and a hole", 1,
       [](zanPicture& p) {
         p.Select_Shape(std::vector<std::int32_t>{2, 2, 35, 4, 10, 28, 2, 2}, 4, 1);
         Rectangle(p, 10, 8, 12, 10, 3);
       }},
      {"a rectangle at ratio 4", 4, [](zanPicture& p) { Rectangle(p, 3, 2, 6, 5); }},
      {"a pixel at ratio 4", 4, [](zanPicture& p) { p.Select_Wand(8, 7, true, 0, 0, 0, 0, 1, true, -6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    picture.set_ShowMarchingAnts(true);
    Show(picture, 40, 30, 20, 10, 170, 130);
    picture.set_ZoomRatio(c.ratio);
    c.select(picture);
    picture.Refresh(-6);
    EXPECT_EQ(Mismatches(picture, {}), "");
  }
}

TEST_F(MarchingAntsTest, ASelectionGoingOnPastTheViewIsNotOutlinedAlongTheViewsEdges) {
  for (const float ratio : {1.0f, 0.5f, 2.0f, 4.0f}) {
    SCOPED_TRACE(ratio);
    zanPicture picture;
    picture.set_ShowMarchingAnts(true);
    Show(picture, 400, 300, 20, 10, 150, 120);
    picture.set_ZoomRatio(ratio);
    picture.set_ZoomCenterX(200);
    picture.set_ZoomCenterY(150);
    picture.Select_All();
    picture.Refresh(-6);
    int ants = 0;
    for (int y = 10; y < 130; ++y)
      for (int x = 20; x < 170; ++x) ants += Pixel(x, y) != Grey;
    EXPECT_EQ(ants, 0);
  }
}

TEST_F(MarchingAntsTest, TheStripesStepOnePixelAtMostFiveTimesASecondAndRepeatAfterEight) {
  zanPicture picture;
  picture.set_ShowMarchingAnts(true);
  Show(picture, 40, 30, 20, 10, 170, 130);
  picture.Select_All();
  picture.Refresh(-6);
  ASSERT_EQ(Mismatches(picture, {.phase = 0}), "");
  platform::FakeClock& clock = *env().clock();

  // No time passed: a call paints the same stripes and returns without waiting on the clock.
  const std::int64_t start = clock.monotonic_ms();
  picture.Draw_Marching_Ants();
  EXPECT_EQ(clock.monotonic_ms(), start);
  EXPECT_EQ(Mismatches(picture, {.phase = 0}), "");

  // Called every 10 ms for a second, as from a timer: a step every 0.2 seconds at most, each
  // moving the stripes one pixel down and right. The top row of the outline tells the steps.
  const int ox = static_cast<int>(std::floor(picture.ControlX(0)));
  const int oy = static_cast<int>(std::floor(picture.ControlY(0)));
  const auto top_row = [&] {
    std::string row;
    for (int x = ox; x < ox + 8; ++x) row += Pixel(x, oy) == Black ? 'B' : 'W';
    return row;
  };
  std::string last = top_row();
  int phase = 0;
  std::int64_t last_step = 0;
  for (int tick = 1; tick <= 100; ++tick) {
    clock.advance(10);
    picture.Draw_Marching_Ants();
    if (top_row() == last) continue;
    ++phase;
    ASSERT_EQ(Mismatches(picture, {.phase = phase}), "") << "at " << tick * 10 << " ms";
    EXPECT_GE(tick * 10 - last_step, 200) << "at " << tick * 10 << " ms";
    EXPECT_LE(tick * 10 - last_step, 210) << "at " << tick * 10 << " ms";
    last_step = tick * 10;
    last = top_row();
  }
  EXPECT_GE(phase, 4);
  EXPECT_LE(phase, 5);
  // Eight steps in all: the stripes are back where they started.
  for (; phase < 8; ++phase) {
    clock.advance(250);
    picture.Draw_Marching_Ants();
  }
  EXPECT_EQ(Mismatches(picture, {.phase = 0}), "");
  // Past midnight the clock reads less than at the last step: the stripes step at once.
  clock.set_time(36527.0 + 0.1 / 86400);
  picture.Draw_Marching_Ants();
  EXPECT_EQ(Mismatches(picture, {.phase = 1}), "");

  // Hidden, or without ants shown, nothing is painted.
  test::Fill_Box(host_, Grey);
  clock.advance(1000);
  picture.set_ShowMarchingAnts(false);
  picture.Draw_Marching_Ants();
  picture.set_ShowMarchingAnts(true);
  picture.set_Visible(false);
  picture.Draw_Marching_Ants();
  EXPECT_EQ(Mismatches(picture, {.ants = false}), "");
}

TEST_F(MarchingAntsTest, ARepaintOfPartOfTheViewPutsTheAntsBackInTheSamePhase) {
  zanPicture picture;
  picture.set_ShowMarchingAnts(true);
  Show(picture, 40, 30, 20, 10, 170, 130);
  Rectangle(picture, 4, 4, 30, 25);
  picture.Refresh(-6);
  for (int step = 0; step < 3; ++step) {
    env().clock()->advance(200);
    picture.Draw_Marching_Ants();
  }
  ASSERT_EQ(Mismatches(picture, {.phase = 3}), "");
  // The host draws over the view, then repaints part of it through its own context; a
  // RefreshCallback handler leaves other colours on that context.
  test::Fill_Box(host_, Grey);
  picture.RefreshCallback.connect([](HDC hdc) {
    platform::SetTextColor(hdc, RGB(255, 0, 0));
    platform::SetBkColor(hdc, RGB(0, 0, 255));
  });
  const HDC hdc = platform::GetDC(host_.View_Picture->hWnd());
  picture.RefreshPatch(hdc, 0, 0, 20, 15, -6);
  platform::ReleaseDC(host_.View_Picture->hWnd(), hdc);
  EXPECT_EQ(Mismatches(picture, {.phase = 3}), "");
  // The same through the picture's own clipped context.
  test::Fill_Box(host_, Grey);
  picture.Refresh(-6);
  EXPECT_EQ(Mismatches(picture, {.phase = 3}), "");
}

TEST_F(MarchingAntsTest, TheOutlineFollowsScrollingZoomingAndMovingTheView) {
  zanPicture picture;
  picture.set_ShowMarchingAnts(true);
  Show(picture, 400, 300, 20, 10, 150, 120);
  picture.set_AutoPaint(true);
  picture.set_ZoomCenterX(60);
  picture.set_ZoomCenterY(60);
  Rectangle(picture, 30, 30, 80, 70);
  ASSERT_EQ(Mismatches(picture, {}), "");
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"scrolled", [&] { picture.set_ZoomCenterX(90); }},
      {"zoomed in", [&] { picture.set_ZoomRatio(2); }},
      {"moved right", [&] {
         test::Fill_Box(host_, Grey);
         picture.set_Left(40);
         picture.Refresh(-6);
       }},
      {"moved down and smaller", [&] {
         test::Fill_Box(host_, Grey);
         picture.Move(40, 20, 120, 100);
       }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    EXPECT_EQ(Mismatches(picture, {}), "");
  }
}

TEST_F(MarchingAntsTest, OnlyAChangeOfZoomCentreOrViewSizeRebuildsTheOutline) {
  // A rebuilt outline starts its pass again at the top, so a call on a standing clock paints
  // it at once; an outline kept waits for the next step of the stripes.
  struct Case {
    std::string name;
    std::function<void(zanPicture&)> change;
    bool rebuilt;
  };
  const std::vector<Case> cases = {
      {"nothing", [](zanPicture&) {}, false},
      {"the left edge", [](zanPicture& p) { p.set_Left(30); }, false},
      {"the top edge", [](zanPicture& p) { p.set_Top(20); }, false},
      {"the zoom centre", [](zanPicture& p) { p.set_ZoomCenterX(220); }, true},
      {"the zoom ratio", [](zanPicture& p) { p.set_ZoomRatio(2); }, true},
      {"the view's width", [](zanPicture& p) { p.set_Width(160); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    picture.set_ShowMarchingAnts(true);
    Show(picture, 400, 300, 20, 10, 170, 130);
    picture.set_ZoomCenterX(200);
    picture.set_ZoomCenterY(150);
    Rectangle(picture, 150, 100, 250, 200);
    picture.Refresh(-6);
    test::Fill_Box(host_, Grey);
    c.change(picture);
    picture.Update_Ants(false);
    picture.Draw_Marching_Ants();
    EXPECT_EQ(Mismatches(picture, {.ants = c.rebuilt}), "");
  }
}

TEST_F(MarchingAntsTest, SettingTheShowPropertiesRepaintsOnlyOnAChange) {
  zanPicture picture;
  Show(picture, 40, 30, 20, 10, 170, 130);
  picture.set_AutoPaint(true);
  int repaints = 0;
  picture.RefreshCallback.connect([&](HDC) { ++repaints; });
  struct Case {
    std::string name;
    std::function<void()> set;
    int repaints;
  };
  const std::vector<Case> cases = {
      {"ants off again", [&] { picture.set_ShowMarchingAnts(false); }, 0},
      {"ants on", [&] { picture.set_ShowMarchingAnts(true); }, 1},
      {"ants on again", [&] { picture.set_ShowMarchingAnts(true); }, 0},
      {"blocking off again", [&] { picture.set_ShowBlockingMask(false); }, 0},
      {"blocking on", [&] { picture.set_ShowBlockingMask(true); }, 1},
      {"blocking on again", [&] { picture.set_ShowBlockingMask(true); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    repaints = 0;
    c.set();
    EXPECT_EQ(repaints, c.repaints);
  }
}

TEST_F(MarchingAntsTest, BlockedPixelsAreShownInvertedAtAnyZoom) {
  zanPicture picture;
  picture.set_ShowBlockingMask(true);
  Show(picture, 80, 60, 20, 10, 170, 130);
  // Everything selected but a rectangle and a lone pixel, which the block fills then take.
  std::vector<std::uint8_t> mask(80 * 60, 1);
  for (int y = 20; y < 30; ++y)
    for (int x = 10; x < 25; ++x) mask[y * 80 + x] = 0;
  mask[33 * 80 + 61] = 0;
  ASSERT_TRUE(picture.SetSelectionMask(mask, 80, 60));
  picture.Select_Block(12, 22);
  picture.Select_Block(61, 33);
  picture.Refresh(-6);
  EXPECT_EQ(Mismatches(picture, {.ants = false, .blocking = true}), "");

  // At a quarter a control pixel shows four by four picture pixels and is inverted when any of
  // them is blocked, so the lone pixel still shows.
  picture.set_ZoomRatio(0.25f);
  test::Fill_Box(host_, Grey);
  picture.Refresh(-6);
  const int ox = static_cast<int>(std::floor(picture.ControlX(0)));
  const int oy = static_cast<int>(std::floor(picture.ControlY(0)));
  std::string wrong;
  for (int cy = 0; cy < 15; ++cy)
    for (int cx = 0; cx < 20; ++cx) {
      bool any = false;
      for (int y = 4 * cy; y < 4 * cy + 4; ++y)
        for (int x = 4 * cx; x < 4 * cx + 4; ++x) any |= (mask[y * 80 + x] & 1) == 0;
      if (Pixel(ox + cx, oy + cy) != (any ? Inverted_Grey : Grey))
        wrong += "(" + std::to_string(cx) + "," + std::to_string(cy) + ") ";
    }
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(Pixel(ox + 15, oy + 8), Inverted_Grey);

  // Cleared, nothing is inverted.
  picture.Select_Clear_Blocking_Mask();
  picture.set_ZoomRatio(1);
  picture.Refresh(-6);
  EXPECT_EQ(Mismatches(picture, {.ants = false, .blocking = true}), "");
  EXPECT_EQ(Pixel(static_cast<int>(picture.ControlX(61)), static_cast<int>(picture.ControlY(33))), Grey);
}

TEST_F(MarchingAntsTest, RotatingTurnsTheSelectionAndTheBlockingAndTheOutlineFollows) {
  zanPicture picture;
  Show_Selected_And_Blocked(picture);
  ASSERT_EQ(Mismatches(picture, {.blocking = true}), "");
  int mask_events = 0;
  picture.MaskChanged.connect([&] { ++mask_events; });
  test::Fill_Box(host_, Grey);
  picture.Rotate(90, 40, 30);
  EXPECT_EQ(mask_events, 1);
  ASSERT_EQ(picture.ImageWidth(), 30);
  // The rectangle's top-left pixel (4, 3) is now at (3, 35).
  EXPECT_TRUE(picture.PointInSelection(3, 35));
  EXPECT_FALSE(picture.PointInSelection(4, 3));
  EXPECT_EQ(Mismatches(picture, {.blocking = true}), "");
}

TEST_F(MarchingAntsTest, APictureWithAntsAndAnOverlayGivesBackEverythingItMade) {
  const auto lifetime = [&] {
    zanPicture picture;
    Show_Selected_And_Blocked(picture);
    picture.set_ZoomRatio(3);
    picture.Rotate(270, 40, 30);
    env().clock()->advance(500);
    picture.Draw_Marching_Ants();
    picture.Delete_Selection();
    picture.Select_All();
    picture.GetClippedDC(-1, -1, -1, -1);  // held when the picture ends
  };
  // A first picture lets the platform make what it keeps for the whole run (stock objects).
  lifetime();
  const auto count = [](platform::ObjectKind kind) { return platform::live_objects(kind); };
  const std::size_t bitmaps = count(platform::ObjectKind::Bitmap);
  const std::size_t brushes = count(platform::ObjectKind::Brush);
  const std::size_t dcs = count(platform::ObjectKind::DC);
  const std::size_t regions = count(platform::ObjectKind::Region);
  const std::int32_t counted = Get_Bitmap_Count();
  lifetime();
  EXPECT_EQ(count(platform::ObjectKind::Bitmap), bitmaps);
  EXPECT_EQ(count(platform::ObjectKind::Brush), brushes);
  EXPECT_EQ(count(platform::ObjectKind::DC), dcs);
  EXPECT_EQ(count(platform::ObjectKind::Region), regions);
  EXPECT_EQ(Get_Bitmap_Count(), counted);
}

}  // namespace
}  // namespace korvo
