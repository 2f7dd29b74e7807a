// The clone stamp on real bitmaps: sampling, the preview on the preview layer, applying, the
// weights, the stamp point and the lifetime of the stamp's bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"

namespace korvo {
namespace {

using platform::COLORREF;
using test::Bitmap_Pixel;
using test::Pattern_Color;

std::uint8_t Blend(std::uint8_t patch, std::uint8_t picture, std::uint8_t weight) {
  return static_cast<std::uint8_t>((patch * weight + picture * (255 - weight)) / 255);
}

class SelectionStampTest : public test::Selection_View {
 protected:
  SelectionStampTest() {
    s.set_SelectionPicture(&picture());
    s.set_AllowStampOperations(true);
    s.set_StampOpacity(255);
    s.set_StampHardness(128);
    s.ImagePainted.connect([this](platform::HBITMAP& before, std::int32_t& l, std::int32_t& t,
                                  std::int32_t& w, std::int32_t& h) {
      painted.push_back({before, l, t, w, h});
    });
  }
  void Rectangle(float x1, float y1, float x2, float y2) {
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle(x1, y1, x2, y2);
  }
  std::uint8_t Weight(int x, int y) const {
    return s.State().Stamp_Mask.view()[static_cast<std::size_t>(y * s.State().Stamp_Width + x)];
  }
  COLORREF Layer(std::int32_t id, int x, int y) {
    return Bitmap_Pixel(picture().ImageHandle(id), x, y);
  }
  // Whether layer `id` holds the stamp blended over the picture with its weights at (x0, y0).
  ::testing::AssertionResult Blended_At(std::int32_t id, int x0, int y0) {
    const auto& st = s.State();
    for (int y = 0; y < st.Stamp_Height; ++y)
      for (int x = 0; x < st.Stamp_Width; ++x) {
        const COLORREF patch = Bitmap_Pixel(st.Stamp_Bitmap.get(), x, y);
        const COLORREF under = Pattern_Color(x0 + x, y0 + y);
        const std::uint8_t w = Weight(x, y);
        const COLORREF want = platform::RGB(Blend(platform::GetRValue(patch), platform::GetRValue(under), w),
                                            Blend(platform::GetGValue(patch), platform::GetGValue(under), w),
                                            Blend(platform::GetBValue(patch), platform::GetBValue(under), w));
        if (Layer(id, x0 + x, y0 + y) != want)
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") weight " << int(w);
      }
    return ::testing::AssertionSuccess();
  }
  struct Painted {
    platform::HBITMAP before;
    std::int32_t left, top, width, height;
  };
  zanGeometricSelection s;
  std::vector<Painted> painted;
};

// The picture pixel a view pixel shows, decoded from the pattern's colour.
struct Shown_Pixel {
  int x, y;
};
Shown_Pixel Decode_Pattern(COLORREF c) {
  const int b = platform::GetBValue(c);
  return {platform::GetRValue(c) + 256 * (b & 15), platform::GetGValue(c) + 256 * (b >> 4)};
}

TEST_F(SelectionStampTest, SamplingClampsThePatchToThePictureAndTheStampTravelsWithTheShape) {
  s.set_AllowPointsOutsideImage(true);
  Rectangle(-10, 5, 20, 30);
  s.Sample_Stamp();
  const auto& st = s.State();
  ASSERT_TRUE(st.Stamp_Sampled);
  EXPECT_EQ(st.Stamp_Offset_X, 10);
  EXPECT_EQ(st.Stamp_Offset_Y, 0);
  // The box is pixel-inclusive, (-10, 5, 19, 29): clamped, x = 0 .. 19.
  EXPECT_EQ(st.Stamp_Width, 20);
  EXPECT_EQ(st.Stamp_Height, 25);
  EXPECT_EQ(Bitmap_Pixel(st.Stamp_Bitmap.get(), 0, 0), Pattern_Color(0, 5));
  EXPECT_EQ(Bitmap_Pixel(st.Stamp_Bitmap.get(), 19, 24), Pattern_Color(19, 29));
  s.Displace_Selection(40, 0);
  float l = 0, t = 0, r = 0, b = 0;
  s.Get_Stamp_Rectangle(l, t, r, b);
  EXPECT_EQ(l, 40);
  EXPECT_EQ(t, 5);
}

TEST_F(SelectionStampTest, ThePreviewBlendsByTheWeightsFullInsideAndNoneAtTheOutline) {
  Rectangle(50, 50, 90, 80);
  s.Sample_Stamp();
  ASSERT_TRUE(s.State().Stamp_Sampled);
  const auto& st = s.State();
  // Full inside the hard part, falling towards the outline.
  EXPECT_EQ(Weight(st.Stamp_Width / 2, st.Stamp_Height / 2), 255);
  EXPECT_LT(Weight(0, 0), Weight(st.Stamp_Width / 8, st.Stamp_Height / 8));
  EXPECT_LT(Weight(st.Stamp_Width / 8, st.Stamp_Height / 8), 255);
  s.Displace_Selection(100, 20);
  EXPECT_TRUE(Blended_At(Preview_Layer_ID, 150, 70));
  // The picture itself is untouched by the preview.
  EXPECT_EQ(Layer(Image_Layer_ID, 170, 85), Pattern_Color(170, 85));
}

// A moved shape holding a stamp: the old preview and outline are repainted away and the new
// ones drawn once, so the view is what a fresh drawing at the new place gives.
TEST_F(SelectionStampTest, AMovedStampShowsItsPreviewAndOutlineOnceAtTheNewPlace) {
  struct Case {
    std::string name;
    std::int32_t shape;
    float ratio;
    std::int32_t centre_x, centre_y;
    float dx, dy;
    bool by_mouse = false;  // dragged from inside instead of displaced
  };
  const std::vector<Case> cases = {
      {"overlapping move at zoom 1", Shape_Rectangle, 1, 80, 60, 12, 7},
      {"move clear of the old place", Shape_Rectangle, 1, 80, 60, 50, 25},
      {"up and left at zoom 2", Shape_Rectangle, 2, 75, 60, -9, -6},
      {"ellipse by a fraction at zoom 2", Shape_Ellipse, 2, 75, 60, 3.5f, 2.25f},
      {"ellipse at zoom 0.5", Shape_Ellipse, 0.5f, 160, 120, 30, -20},
      {"rectangle at zoom 3", Shape_Rectangle, 3, 80, 65, 4, 3},
      {"dragged at zoom 1", Shape_Rectangle, 1, 80, 60, 12, 7, true},
      {"ellipse dragged at zoom 2", Shape_Ellipse, 2, 75, 60, -9, -6, true},
      {"dragged past the picture's left edge and pushed back", Shape_Rectangle, 1, 80, 60, -100, 4,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_None);
    Show(c.ratio, c.centre_x, c.centre_y);
    picture().Refresh(Image_Layer_ID);
    s.set_SelectionShape(c.shape);
    if (c.shape == Shape_Ellipse) {
      s.Set_Ellipse(40, 35, 75, 60);  // laid out, not drawn
      s.SelectionObscured();
      s.DrawSelection(nullptr);
    } else {
      s.Set_Rectangle(40, 35, 75, 60);  // laid out and drawn
    }
    s.Sample_Stamp();
    ASSERT_TRUE(s.State().Stamp_Sampled);
    // Away from where it was sampled, the preview differs from the picture under it.
    s.Displace_Selection(20, 15);
    if (c.by_mouse) {
      s.MouseMove(0, 0, 65, 55);
      s.MouseDown(1, 0, 65, 55);
      ASSERT_EQ(s.Grab().Grab_Kind, Grab_Move);
      s.MouseMove(1, 0, 65 + c.dx, 55 + c.dy);
      s.MouseUp(1, 0, 65 + c.dx, 55 + c.dy);
    } else {
      s.Displace_Selection(c.dx, c.dy);
    }
    const std::vector<COLORREF> moved = Pixels();
    picture().Refresh(Image_Layer_ID);
    s.SelectionObscured();
    s.DrawSelection(nullptr);
    const std::vector<COLORREF> fresh = Pixels();
    int differ = 0;
    for (std::size_t k = 0; k < moved.size(); ++k)
      if (moved[k] != fresh[k] && differ++ < 5)
        ADD_FAILURE() << "view pixel " << k % test::Host_Width << ", " << k / test::Host_Width;
    EXPECT_EQ(differ, 0);
    s.Clear_Stamp();
    s.ClearSelection(true);
  }
}

// What the view shows of the stamp: each of its pixels covers exactly the view pixels of the
// picture pixel under it, so the preview has the picture's square pixels at every zoom.
TEST_F(SelectionStampTest, ThePreviewShowsEachStampPixelOverThePicturePixelUnderIt) {
  struct Case {
    std::string name;
    std::int32_t shape;
    float ratio;
    float x1, y1, x2, y2;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"wide rectangle at zoom 2", Shape_Rectangle, 2, 10, 20, 60, 36, 7, 5},
      {"tall ellipse at zoom 2", Shape_Ellipse, 2, 20, 10, 44, 60, 9, -3},
      {"wide ellipse at zoom 3", Shape_Ellipse, 3, 5, 8, 45, 24, 2, 4},
      {"tall ellipse at zoom 1", Shape_Ellipse, 1, 30, 10, 60, 100, 40, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_None);
    // The view's left and top on the picture's: every view pixel shows a picture pixel.
    Show(c.ratio, static_cast<std::int32_t>(80 / c.ratio), static_cast<std::int32_t>(60 / c.ratio));
    picture().Refresh(Image_Layer_ID);
    std::vector<Shown_Pixel> shown;
    for (COLORREF pixel : Pixels()) shown.push_back(Decode_Pattern(pixel));
    s.set_SelectionShape(c.shape);
    if (c.shape == Shape_Ellipse) {
      s.Set_Ellipse(c.x1, c.y1, c.x2, c.y2);  // laid out, not drawn
      s.SelectionObscured();
      s.DrawSelection(nullptr);
    } else {
      s.Set_Rectangle(c.x1, c.y1, c.x2, c.y2);  // laid out and drawn
    }
    s.Sample_Stamp();
    s.Displace_Selection(c.dx, c.dy);
    s.Draw_Shape();  // the outline drawn once more goes: the preview alone stays
    const auto& st = s.State();
    ASSERT_TRUE(st.Stamp_Sampled);
    // The weights have the shape's own proportions: none outside it, and the middle row and
    // column are weighted over its whole width and height.
    const float half_w = st.Stamp_Width / 2.0f, half_h = st.Stamp_Height / 2.0f;
    int row = 0, column = 0;
    for (int y = 0; y < st.Stamp_Height; ++y)
      for (int x = 0; x < st.Stamp_Width; ++x) {
        if (Weight(x, y) == 0) continue;
        const float u = (x + 0.5f - half_w) / half_w, v = (y + 0.5f - half_h) / half_h;
        if (c.shape == Shape_Ellipse) {
          EXPECT_LE(u * u + v * v, 1.1f) << x << ", " << y;
        }
        row += y == st.Stamp_Height / 2;
        column += x == st.Stamp_Width / 2;
      }
    EXPECT_GE(row, st.Stamp_Width - 3);
    EXPECT_GE(column, st.Stamp_Height - 3);
    float l = 0, t = 0, r = 0, b = 0;
    s.Get_Stamp_Rectangle(l, t, r, b);
    const int x0 = static_cast<int>(l), y0 = static_cast<int>(t);
    const std::vector<COLORREF> view = Pixels();
    int wrong = 0, stamped = 0;
    for (std::size_t k = 0; k < view.size(); ++k) {
      const Shown_Pixel p = shown[k];
      const int x = p.x - x0, y = p.y - y0;
      COLORREF want = Pattern_Color(p.x, p.y);
      if (x >= 0 && y >= 0 && x < st.Stamp_Width && y < st.Stamp_Height) {
        const COLORREF patch = Bitmap_Pixel(st.Stamp_Bitmap.get(), x, y);
        const std::uint8_t w = Weight(x, y);
        want = platform::RGB(Blend(platform::GetRValue(patch), platform::GetRValue(want), w),
                             Blend(platform::GetGValue(patch), platform::GetGValue(want), w),
                             Blend(platform::GetBValue(patch), platform::GetBValue(want), w));
        ++stamped;
      }
      const std::size_t vx = k % test::Host_Width, vy = k / test::Host_Width;
      const bool in_view = vx >= 20 && vx < 180 && vy >= 10 && vy < 130;
      if (in_view && view[k] != want && wrong++ < 5)
        ADD_FAILURE() << "view pixel " << vx << ", " << vy << " shows " << std::hex << view[k]
                      << " for " << want << " of " << std::dec << p.x << ", " << p.y;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(stamped, 0);
    s.Clear_Stamp();
    s.ClearSelection(true);
  }
}

TEST_F(SelectionStampTest, ApplyingBlendsIntoThePictureAndReportsTheRectangleForUndo) {
  Rectangle(50, 50, 90, 80);
  s.Sample_Stamp();
  s.Displace_Selection(100, 20);
  s.Apply_Stamp(false);
  EXPECT_TRUE(Blended_At(Image_Layer_ID, 150, 70));
  EXPECT_TRUE(s.State().Stamp_Sampled);  // kept for another paste
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].before, picture().ImageHandle(Action_Start_Layer_ID));
  EXPECT_EQ(painted[0].left, 150);
  EXPECT_EQ(painted[0].top, 70);
  EXPECT_EQ(painted[0].width, s.State().Stamp_Width + 1);
  EXPECT_EQ(painted[0].height, s.State().Stamp_Height + 1);
  // Layer -3 holds the picture as it was before the paste.
  EXPECT_EQ(Layer(Action_Start_Layer_ID, 170, 85), Pattern_Color(170, 85));
}

TEST_F(SelectionStampTest, ApplyingFromTheUndoLayerCopiesItsPixelsWhereverTheWeightIsNotZero) {
  Rectangle(50, 50, 90, 80);
  s.Sample_Stamp();
  s.Displace_Selection(100, 20);
  // Without an undo layer nothing is pasted, but the host still hears of it.
  s.Apply_Stamp(true);
  EXPECT_EQ(painted.size(), 1u);
  EXPECT_EQ(Layer(Image_Layer_ID, 170, 85), Pattern_Color(170, 85));
  picture().Copy_Layer(Image_Layer_ID, Undo_Layer_ID);
  s.Apply_Stamp(false);
  s.Apply_Stamp(true);
  EXPECT_EQ(painted.size(), 3u);
  const auto& st = s.State();
  for (int y = 0; y < st.Stamp_Height; ++y)
    for (int x = 0; x < st.Stamp_Width; ++x)
      if (Weight(x, y) != 0) {
        ASSERT_EQ(Layer(Image_Layer_ID, 150 + x, 70 + y), Pattern_Color(150 + x, 70 + y))
            << x << ", " << y;
      }
}

TEST_F(SelectionStampTest, ANewOpacityRebuildsTheWeightsAndTheSameOneDoesNothing) {
  Rectangle(50, 50, 90, 80);
  s.Sample_Stamp();
  const Shared_Bytes before = s.State().Stamp_Mask;
  const std::int32_t draws = s.Outline_Draw_Count();
  s.set_StampOpacity(255);
  EXPECT_TRUE(s.State().Stamp_Mask.shares_with(before));
  EXPECT_EQ(s.Outline_Draw_Count(), draws);
  s.set_StampOpacity(100);
  const auto& st = s.State();
  EXPECT_EQ(Weight(st.Stamp_Width / 2, st.Stamp_Height / 2), 100);
  EXPECT_EQ(s.Outline_Draw_Count(), draws + 2);  // erased and drawn again
  EXPECT_TRUE(Blended_At(Preview_Layer_ID, 50, 50));
}

TEST_F(SelectionStampTest, StampBitmapsLiveExactlyAsLongAsAStateHoldsThem) {
  // The preview's own layer, with a bitmap of its own (a copy shares the picture's until drawn
  // into).
  picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  ASSERT_NE(picture().ImageHandle(Preview_Layer_ID),
            picture().Read_Only_ImageHandle(Image_Layer_ID));
  const std::size_t live_at_start = platform::live_objects(platform::ObjectKind::Bitmap);
  const std::int32_t counted_at_start = Get_Bitmap_Count();
  {
    zanGeometricSelection t;
    t.set_SelectionPicture(&picture());
    t.set_AllowStampOperations(true);
    t.set_SelectionShape(Shape_Rectangle);
    t.Set_Rectangle(50, 50, 90, 80);
    t.Sample_Stamp();
    const std::size_t live_with_one = platform::live_objects(platform::ObjectKind::Bitmap);
    t.Sample_Stamp();  // the first bitmap goes
    EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live_with_one);
    const platform::HBITMAP held = t.State().Stamp_Bitmap.get();
    t.Push_Selection(1);
    t.Clear_Stamp();
    EXPECT_FALSE(t.State().Stamp_Sampled);
    EXPECT_TRUE(test::Bitmap_Alive(held));  // the stored state still holds it
    ASSERT_TRUE(t.Pop_Selection(1));
    EXPECT_TRUE(t.State().Stamp_Sampled);
    EXPECT_EQ(t.State().Stamp_Bitmap.get(), held);
    t.Push_Selection(2);
    t.Sample_Stamp();  // a second bitmap while the store holds the first
    t.Pop_Selection(2);
    t.Clear_Selection_Stack();
    EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live_with_one);
  }
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live_at_start);
  EXPECT_EQ(Get_Bitmap_Count(), counted_at_start);
}

TEST_F(SelectionStampTest, AFailedPatchCopyHoldsNoStamp) {
  // The picture claims more pixels than its bitmap has: the copy past the bitmap fails.
  picture().set_ImageWidth(1000);
  Rectangle(500, 50, 600, 80);
  s.Sample_Stamp();
  EXPECT_FALSE(s.State().Stamp_Sampled);
  EXPECT_FALSE(s.State().Stamp_Bitmap);
  EXPECT_EQ(s.State().Stamp_Width, 0);
}

TEST_F(SelectionStampTest, WithAStampOnlyItsPointAndTheInsideCanBeGrabbed) {
  Rectangle(20, 20, 100, 90);
  ASSERT_EQ(s.Selection_Hit_Test(18, 18).Grab_Kind, Grab_Point);  // a corner handle
  s.Sample_Stamp();
  EXPECT_EQ(s.Selection_Hit_Test(18, 18).Grab_Kind, Grab_None);
  EXPECT_EQ(s.Selection_Hit_Test(40, 30).Grab_Kind, Grab_Move);
  const Selection_Point sp = s.State().Stamp_Point;
  EXPECT_EQ(s.Selection_Hit_Test(sp.X, sp.Y).Grab_Kind, Grab_Stamp);
  s.set_AllowMove(false);
  EXPECT_EQ(s.Selection_Hit_Test(40, 30).Grab_Kind, Grab_None);
}

TEST_F(SelectionStampTest, TheStampPointSitsInsideALargeShapeAndBesideASmallOne) {
  struct Case {
    std::string name;
    float x1, y1, x2, y2;
    float point_x, point_y;
  };
  // The view shows image x 0 .. 160 at zoom 1; D = 8.
  const std::vector<Case> cases = {
      {"large: at the centre", 20, 20, 100, 90, 60, 55},
      {"10 x 10: right of and below the box", 50, 50, 60, 60, 59 + 8, 59 + 8},
      {"near the view's right edge: left of the box", 140, 50, 150, 60, 140 - 8, 59 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Clear_Stamp();
    Rectangle(c.x1, c.y1, c.x2, c.y2);
    s.Sample_Stamp();
    ASSERT_TRUE(s.State().Stamp_Sampled);
    EXPECT_FLOAT_EQ(s.State().Stamp_Point.X, c.point_x);
    EXPECT_FLOAT_EQ(s.State().Stamp_Point.Y, c.point_y);
  }
}

TEST_F(SelectionStampTest, AltClicksSampleAndClearAndAClickOnTheStampPointApplies) {
  Rectangle(20, 20, 100, 90);
  int clicked = 0;
  s.StampPointClicked.connect([&] { ++clicked; });
  s.MouseMove(0, 0, 40, 30);
  s.MouseDown(1, 4, 40, 30);
  s.MouseUp(1, 4, 40, 30);
  ASSERT_TRUE(s.State().Stamp_Sampled);
  const Selection_Point sp = s.State().Stamp_Point;
  s.MouseMove(0, 0, sp.X, sp.Y);
  s.MouseDown(1, 0, sp.X, sp.Y);
  s.MouseUp(1, 0, sp.X, sp.Y);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(painted.size(), 1u);
  s.MouseMove(0, 0, 40, 30);
  s.MouseDown(2, 4, 40, 30);
  s.MouseUp(2, 4, 40, 30);
  EXPECT_FALSE(s.State().Stamp_Sampled);
}

TEST_F(SelectionStampTest, ARightClickOnTheStampPointPutsBackTheUndoLayerUnderTheStamp) {
  Rectangle(20, 20, 100, 90);
  s.Sample_Stamp();
  s.Displace_Selection(30, 20);
  // The host's undo copy differs from the picture everywhere: a flat grey.
  picture().Copy_Layer(Image_Layer_ID, Undo_Layer_ID);
  {
    const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    const platform::HGDIOBJ old = platform::SelectObject(dc, picture().ImageHandle(Undo_Layer_ID));
    const platform::HBRUSH grey = platform::CreateSolidBrush(platform::RGB(128, 128, 128));
    const platform::RECT all{0, 0, 400, 300};
    platform::FillRect(dc, &all, grey);
    platform::DeleteObject(grey);
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
  }
  int clicked = 0, pressed = 0, released = 0, modified = 0;
  s.StampPointClicked.connect([&] { ++clicked; });
  s.SelectionMouseDown.connect([&](std::int16_t&, std::int16_t&) { ++pressed; });
  s.SelectionMouseUp.connect([&](std::int16_t&, std::int16_t&) { ++released; });
  s.SelectionBeingModified.connect(
      [&](std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&) { ++modified; });
  const std::vector<float> before = {s.State().Points[1].X, s.State().Points[1].Y};
  const Selection_Point sp = s.State().Stamp_Point;
  s.MouseMove(0, 0, sp.X, sp.Y);
  s.MouseDown(2, 0, sp.X, sp.Y);
  ASSERT_EQ(s.Grab().Grab_Kind, Grab_Stamp);
  s.MouseUp(2, 0, sp.X, sp.Y);
  EXPECT_EQ(clicked, 1);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].before, picture().ImageHandle(Action_Start_Layer_ID));
  EXPECT_EQ(painted[0].left, 50);
  EXPECT_EQ(painted[0].top, 40);
  // Wherever the stamp weighs, the undo layer's pixel; elsewhere the picture as it was.
  const auto& st = s.State();
  int put_back = 0;
  for (int y = -2; y < st.Stamp_Height + 2; ++y)
    for (int x = -2; x < st.Stamp_Width + 2; ++x) {
      const bool weighs =
          x >= 0 && y >= 0 && x < st.Stamp_Width && y < st.Stamp_Height && Weight(x, y) != 0;
      put_back += weighs;
      ASSERT_EQ(Layer(Image_Layer_ID, 50 + x, 40 + y),
                weighs ? platform::RGB(128, 128, 128) : Pattern_Color(50 + x, 40 + y))
          << x << ", " << y;
    }
  EXPECT_GT(put_back, 0);
  // The stamp and the shape stay; the click is not a press or release inside the shape, nor an
  // edit of it.
  EXPECT_TRUE(st.Stamp_Sampled);
  EXPECT_EQ((std::vector<float>{st.Points[1].X, st.Points[1].Y}), before);
  EXPECT_EQ(pressed + released + modified, 0);
  // The press stays recorded until the mouse moves without a button.
  EXPECT_EQ(s.Mouse_State(), Mouse_Pressed);
  s.MouseMove(0, 0, sp.X, sp.Y);
  EXPECT_EQ(s.Mouse_State(), Mouse_Idle);
}

}  // namespace
}  // namespace korvo
