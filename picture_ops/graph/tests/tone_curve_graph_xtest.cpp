// The tone-curve graph of a colour picture in a real window: its handles and an inner point
// dragged with the real pointer, the pointer shown over a handle, and a channel of its own.
// Screenshots go to the screenshot folder for a person to look at.
#include <memory>

#include <gtest/gtest.h>

#include "picture_ops/graph/testing/graph_host.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/tone_curve.h"
#include "platform/forms/cursors.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// A sunset-like picture: dark blue at the top to warm orange at the bottom, a bright sun.
platform::HBITMAP Colour_Picture() {
  return testing::Make_Bitmap(320, 240, 3, [](std::int32_t x, std::int32_t y) {
    const int dx = x - 220, dy = y - 150;
    if (dx * dx + dy * dy < 400) return testing::RGB{255, 240, 200};
    return testing::RGB{30 + y * 200 / 240, 20 + y * 110 / 240, 120 - y * 100 / 240};
  });
}

class ToneCurveGraphX : public platform::test::FormsTest {
 protected:
  ~ToneCurveGraphX() override {
    Set_Map_Picture({});
    form_.Unload();
  }
  static Map_Curve Curve() {
    Map_Curve points;
    std::int32_t count = 0;
    Get_Map_Points(Map_Channel_Current, points, count);
    return points;
  }
  QWidget* Surface() { return form_.Map_Picture->surface(); }

  testing::Graph_Host_Form form_{261, 301};
  XDriver x_;
};

TEST_F(ToneCurveGraphX, HandlesAndPointsFollowTheRealPointer) {
  KORVO_REQUIRE_X();
  form_.Show();
  ASSERT_TRUE(x_.bring_to_front(form_.window_widget()));
  Set_Map_Picture(form_.Map_Picture);
  Reset_Map_History(Map_Channel_Luminance);
  testing::Owned picture(Colour_Picture());
  Set_Map_Histogram(picture.get(), Map_Channel_Luminance);
  XDriver::screenshot("tone_curve_new", form_.window_widget());

  // The pointer over the shadow handle shows the west-east arrow.
  x_.move(Surface(), {6, 297});
  ASSERT_TRUE(eventually("the west-east arrow over the handle",
                         [&] { return form_.Map_Picture->MousePointer() == platform::vbSizeWE; }));
  x_.move(Surface(), {100, 100});
  ASSERT_TRUE(eventually("the default pointer inside the square",
                         [&] { return form_.Map_Picture->MousePointer() == platform::vbDefault; }));

  // Shadow handle to level 40, highlight handle to level 215.
  x_.drag(Surface(), {5, 297}, {45, 297});
  ASSERT_TRUE(eventually("the shadow handle at 40", [&] { return Curve()[1].x == 40; }));
  x_.drag(Surface(), {260, 297}, {220, 297});
  ASSERT_TRUE(eventually("the highlight handle at 215", [&] { return Curve()[2].x == 215; }));
  EXPECT_EQ(Map_History_Count(), 3);
  XDriver::screenshot("tone_curve_handles", form_.window_widget());

  // An inner point added from a colour sample, then dragged along the curve from the input
  // ramp and raised from the output ramp.
  Push_Map_History();
  Add_Map_Point(128);
  Set_Map_Grab_State(Map_Grab_None);
  Refresh_Map_Picture();
  x_.drag(Surface(), {133, 258}, {163, 258});
  ASSERT_TRUE(eventually("the point moved along the curve", [&] { return Curve()[2].x == 158; }));
  const Map_Point moved = Curve()[2];
  const int y = 255 - moved.y;
  x_.drag(Surface(), {2, y}, {2, y - 40});
  ASSERT_TRUE(eventually("the point raised", [&] { return Curve()[2].y == moved.y + 40; }));
  EXPECT_EQ(Curve()[2].x, 158);
  EXPECT_EQ(Map_History_Count(), 6);
  XDriver::screenshot("tone_curve_point", form_.window_widget());

  // A drag inside the square takes nothing and opens no lasting state. (Every step moves the
  // pointer: a move to where it already is would keep the X driver waiting.)
  x_.drag(Surface(), {150, 150}, {190, 150});
  EXPECT_EQ(Map_History_Count(), 6);

  // The red channel, with the red histogram.
  Set_Map_Channel(Map_Channel_Red);
  Set_Map_Histogram(picture.get(), Map_Channel_Red);
  x_.drag(Surface(), {5, 297}, {65, 297});
  ASSERT_TRUE(eventually("the red shadow handle at 60", [&] { return Curve()[1].x == 60; }));
  XDriver::screenshot("tone_curve_red", form_.window_widget());
}

}  // namespace
}  // namespace korvo
