// zanZoom: zooming along the ladder, laying out the picture and the scroll bars, scrolling,
// the full and the patch repaint, the exclusive-or outlines and the small tests the tools use.
#include <algorithm>
#include <cmath>
#include <limits>

#include "edit_view/zan_zoom.h"
#include "foundation/numbers.h"
#include "foundation/round_long.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {

namespace {

// Saturates instead of wrapping, so sums worked out in 64 bits can go to 32-bit setters:
// 2147483647 + 10 comes back as 2147483647.
std::int32_t Clamp_32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void zanZoom::Refresh_If_AutoPaint() {
  if (AutoPaint_) Refresh();
}

// Direction 1 steps up the ladder and 2 steps down; with any other value only the centre moves
// before the repaint. Automatic correction is off while centre and ratio change, so the picture
// does not adjust itself to a half-made state.
void zanZoom::Zoom_By_Step(std::int32_t Direction, float CenterX, float CenterY) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  // The picture's own painting is not restored here: Arrange_View switches it on again when the
  // view itself paints.
  picture.set_AutoPaint(false);
  picture.set_AutoCorrectZoom(false);
  picture.set_ZoomCenterX(Round_Long(CenterX));
  picture.set_ZoomCenterY(Round_Long(CenterY));
  if (Direction == 1 || Direction == 2) {
    const float r = picture.ZoomRatio();
    const float v = Ladder_.Step_From(r, Direction);
    if (v != r) picture.set_ZoomRatio(v);
  }
  // Pulls the ratio back into the picture's limits, so zooming in stops at 16.
  picture.set_AutoCorrectZoom(true);
  Refresh_If_AutoPaint();
}

void zanZoom::ZoomIn() {
  if (!zanZoomView_Picture) return;
  Zoom_By_Step(1, static_cast<float>(zanZoomView_Picture->ZoomCenterX()),
               static_cast<float>(zanZoomView_Picture->ZoomCenterY()));
}

void zanZoom::ZoomOut() {
  if (!zanZoomView_Picture) return;
  Zoom_By_Step(2, static_cast<float>(zanZoomView_Picture->ZoomCenterX()),
               static_cast<float>(zanZoomView_Picture->ZoomCenterY()));
}

// Arrange_View(true) sets the ratio, and the refresh arranges again with false, which keeps it.
// The ratio is remembered last, after the picture's limits have been applied, and the picture is
// tested again because handlers run in between may have released it.
void zanZoom::ZoomToFit() {
  if (!zanZoomView_Picture) return;
  Arrange_View(true);
  Refresh_If_AutoPaint();
  if (zanZoomView_Picture) Remember_Fit_Ratio(zanZoomView_Picture->ZoomRatio());
}

// The caller must make sure there is a picture, as the pointer is not tested here. The order is
// the priority: the original when asked for, then the preview, then the picture layer as the
// fallback.
std::int32_t zanZoom::Shown_Layer() const {
  const zanPicture& picture = *zanZoomView_Picture;
  // Choosing does not wait for pixels still being read: the reduced read stands in meanwhile.
  if (ShowOriginal_ && picture.Layer_Has_Bitmap(Original_Layer_ID)) return Original_Layer_ID;
  // A committed mask action is in the picture layer: that layer is its preview.
  if (picture.Layer_Has_Bitmap(Preview_Layer_ID) &&
      ((PreviewMaskAction_ && ZoomViewAction_ == 4 && !Mask_Action_Committed()) ||
       ZoomViewAction_ == 14))
    return Preview_Layer_ID;
  return Image_Layer_ID;
}

// Sizes the picture, decides on the bars, brings their ranges up to date and only then paints.
// With AutoPaint_ off on entry it does the layout alone.
void zanZoom::Arrange_View(bool Zoom_To_Fit) {
  if (!zanZoomView_Picture) return;
  // A handler of a bar's change may release every picture; the picture stays alive here.
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  const bool was_auto_paint = AutoPaint_;
  // Setting the bars' values below can lead to Scroll_Bar_Changed, which refreshes the view when
  // AutoPaint_ is on and would so re-enter this method halfway through the layout.
  SetAutoPaint(false);
  picture.set_AutoCorrectZoom(false);
  const std::int32_t width = Control_Width();
  const std::int32_t height = Control_Height();
  // The picture first gets the whole control, so both the fit and the test for bars are measured
  // against the full area; the bars' share is taken off afterwards.
  picture.Move(0, 0, width, height);
  if (Zoom_To_Fit) picture.ZoomToFit();
  // ZoomWidth and ZoomHeight are the visible extent in image pixels. One axis that overflows
  // brings up both bars: with 800 of 1000 columns visible, the vertical bar appears too, even if
  // every row fits.
  const bool bars = picture.ZoomWidth() < static_cast<float>(picture.ImageWidth()) ||
                    picture.ZoomHeight() < static_cast<float>(picture.ImageHeight());
  if (bars) {
    zanZoomView_HScroll.set_Visible(true);
    zanZoomView_HScroll.set_Enabled(true);
    zanZoomView_HScroll.set_Left(0);
    zanZoomView_HScroll.set_Top(height - Zoom_Scroll_Bar_Size);
    zanZoomView_HScroll.set_Height(Zoom_Scroll_Bar_Size);
    // Both bars stop one bar size short of the corner where they would meet; Refresh fills the
    // square left there.
    zanZoomView_HScroll.set_Width(width - Zoom_Scroll_Bar_Size);
    picture.set_Height(picture.Height() - zanZoomView_HScroll.Height());
    zanZoomView_VScroll.set_Visible(true);
    zanZoomView_VScroll.set_Enabled(true);
    zanZoomView_VScroll.set_Left(width - Zoom_Scroll_Bar_Size);
    zanZoomView_VScroll.set_Top(0);
    zanZoomView_VScroll.set_Width(Zoom_Scroll_Bar_Size);
    zanZoomView_VScroll.set_Height(height - Zoom_Scroll_Bar_Size);
    picture.set_Width(picture.Width() - zanZoomView_VScroll.Width());
  } else {
    zanZoomView_HScroll.set_Visible(false);
    zanZoomView_VScroll.set_Visible(false);
  }
  // Correction waits until the picture has its final size, and comes before the bars are updated
  // because they copy the corrected position and extent.
  picture.set_AutoCorrectZoom(true);
  Update_Scroll_Bars();
  SetAutoPaint(was_auto_paint);
  // A handler may have released or exchanged the picture during the layout; the old one is then
  // still alive through hold but must not be painted.
  if (!AutoPaint_ || zanZoomView_Picture != hold) return;
  picture.SetAutoPaint(true);
  picture.set_DefaultLayer(Shown_Layer());
  // The repaint wipes the outlines.
  Zoom_Rectangle.Shown = false;
  Text_Frame_Outline.Shown = false;
  picture.Refresh(picture.DefaultLayer());
  if (ZoomViewAction_ == 14) Refresh_Edited_Text_Object();
  // The new pixels have covered the selection's drawing, so it is told that before it draws itself
  // again.
  if (Selection_) {
    Selection_->SelectionObscured();
    Selection_->DrawSelection(nullptr);
  }
  zanZoomView_HScroll.set_AutoPaint(true);
  zanZoomView_VScroll.set_AutoPaint(true);
}

// Maps the visible part of the picture to the bar's range. For image columns 0 to 999 with 800
// visible, the large change is 800, the small change 80 and the maximum 999 - 800 + 1 = 200; at
// 200 the view shows columns 200 to 999.
void zanZoom::Update_Scroll_Bar(zanScrollBar& Bar, bool Horizontal) {
  const zanPicture& picture = *zanZoomView_Picture;
  const bool was_auto_paint = Bar.AutoPaint();
  // Keeps the bar from painting while its range and value do not match yet.
  Bar.SetAutoPaint(false);
  const std::int32_t large = Round_Long(Horizontal ? picture.ZoomWidth() : picture.ZoomHeight());
  Bar.set_LargeChange(large);
  Bar.set_SmallChange(large / 10);
  Bar.set_Min(Horizontal ? picture.ImageLeft() : picture.ImageTop());
  // Held in 64 bits so that the subtraction below cannot overflow before it is clamped.
  const std::int64_t last = Horizontal ? picture.ImageRight() : picture.ImageBottom();
  Bar.set_Max(Clamp_32(last - large + 1));
  Bar.set_Value(Round_Long(Horizontal ? picture.ZoomLeft() : picture.ZoomTop()));
  Bar.SetAutoPaint(was_auto_paint);
}

void zanZoom::Update_Scroll_Bars() {
  if (!zanZoomView_Picture) return;
  Update_Scroll_Bar(zanZoomView_HScroll, true);
  if (!zanZoomView_Picture) return;  // a ScrollView handler released the pictures
  Update_Scroll_Bar(zanZoomView_VScroll, false);
}

// Carries a bar's value into the picture, repaints and tells the host. During Arrange_View and
// Scroll AutoPaint_ is off, so the value is still carried over and ScrollView still raised, but
// nothing is repainted from here.
void zanZoom::Scroll_Bar_Changed(bool Horizontal) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  // The view repaints right after, so the picture need not repaint itself for the move.
  const bool picture_paint = picture.AutoPaint();
  // Only silenced when the view will repaint; otherwise the picture keeps its own setting.
  if (AutoPaint_) picture.SetAutoPaint(false);
  if (Horizontal)
    picture.set_ZoomLeft(static_cast<float>(zanZoomView_HScroll.Value()));
  else
    picture.set_ZoomTop(static_cast<float>(zanZoomView_VScroll.Value()));
  picture.SetAutoPaint(picture_paint);
  Refresh_If_AutoPaint();
  // Raised last: a handler may release the pictures, and nothing here uses them afterwards.
  ScrollView.raise();
}

// For each axis, 1 or -1 moves by the small change, any other nonzero number by the large change
// in the direction of its sign, and 0 stays put. From value 100 with a small change of 80, -1 asks
// for 20.
void zanZoom::Scroll(std::int32_t Scroll_Horizontal, std::int32_t Scroll_Vertical) {
  auto step = [](zanScrollBar& bar, std::int32_t request) {
    std::int64_t amount = 0;
    if (request == 1 || request == -1)
      amount = bar.SmallChange();
    else if (request != 0)
      amount = bar.LargeChange();
    // A request of 0 counts as positive here, which does no harm since its amount is 0.
    const std::int64_t sign = Sign_Of(request) < 0 ? -1 : 1;
    bar.set_Value(Clamp_32(static_cast<std::int64_t>(bar.Value()) + sign * amount));
  };
  // Both moves are one batch: the view repaints once, after the second.
  const bool was_auto_paint = AutoPaint_;
  SetAutoPaint(false);
  step(zanZoomView_HScroll, Scroll_Horizontal);
  step(zanZoomView_VScroll, Scroll_Vertical);
  SetAutoPaint(was_auto_paint);
  Refresh_If_AutoPaint();
}

void zanZoom::Refresh() {
  if (!Ambient().UserMode || !zanZoomView_Picture) {
    // In a designer, or with no picture to show, the window shows its background only.
    Cls();
    return;
  }
  Arrange_View(false);
  // Neither bar nor picture covers the square between the bars' ends, so it is filled with the
  // background colour, but only for background style 1.
  if (zanZoomView_HScroll.Visible() && zanZoomView_VScroll.Visible() && BackStyle_ == 1) {
    const platform::HDC hdc = platform::GetDC(hWnd());
    if (hdc) {
      const platform::RECT corner{zanZoomView_VScroll.Left(), zanZoomView_HScroll.Top(),
                                  Control_Width(), Control_Height()};
      const platform::HBRUSH brush = platform::CreateSolidBrush(
          static_cast<platform::COLORREF>(zanPicture::Translate_Color(BackColor_)));
      platform::FillRect(hdc, &corner, brush);
      platform::DeleteObject(brush);
      platform::ReleaseDC(hWnd(), hdc);
    }
  }
  // The repaint has gone over the brush cursor, so its old drawing is forgotten rather than
  // erased, and it is then drawn afresh.
  Forget_Brush_Cursor();
  Show_Brush_Cursor();
}

// Repaints a rectangle given in image pixels without a new layout. Where it would run under a
// visible scroll bar it is cut back first, and that bar is redrawn afterwards.
void zanZoom::Refresh_Image_Patch(std::int32_t Left, std::int32_t Top, std::int32_t Right,
                                  std::int32_t Bottom) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  bool redraw_h = false, redraw_v = false;
  if (zanZoomView_HScroll.Visible() &&
      Round_Long(picture.ControlY(static_cast<float>(Bottom))) > zanZoomView_HScroll.Top()) {
    // The extra 1 keeps the image row that the bar's edge cuts through: if that edge falls on row
    // 290, Bottom becomes 291. Such a row can spill over the bar, hence the redraw.
    Bottom = Round_Long(picture.ImageY(static_cast<float>(zanZoomView_HScroll.Top())) + 1);
    redraw_h = true;
  }
  if (zanZoomView_VScroll.Visible() &&
      Round_Long(picture.ControlX(static_cast<float>(Right))) > zanZoomView_VScroll.Left()) {
    Right = Round_Long(picture.ImageX(static_cast<float>(zanZoomView_VScroll.Left())) + 1);
    redraw_v = true;
  }
  // A patch lying wholly behind a bar ends up inverted, such as Left 450 with Right cut to 401.
  // Leaving here, before the clipped DC is taken, means there is none to release.
  if (Left > Right || Top > Bottom) return;
  const platform::HDC hdc = picture.GetClippedDC(Left, Top, Right, Bottom);
  picture.RefreshPatch(hdc, static_cast<float>(Left), static_cast<float>(Top),
                       static_cast<float>(Right), static_cast<float>(Bottom), Default_Layer_ID);
  // The bars follow the patch so that they cover whatever it spilled onto them.
  if (redraw_h) zanZoomView_HScroll.Refresh();
  if (redraw_v) zanZoomView_VScroll.Refresh();
  // The outline is drawn again into the repainted patch only where it is on the screen.
  if (Brush_Cursor_Active() && Brush_Cursor_Drawn) Draw_Brush_Cursor(hdc);
  if (Selection_) {
    Selection_->SelectionObscured();
    Selection_->DrawSelection(nullptr);
  }
  picture.ReleaseClippedDC();
}

// Serves for both drawing and erasing: under exclusive-or, a second pass over the same pixels
// restores them. The outline's points must therefore be the same in both passes.
void zanZoom::Draw_Outline(const Zoom_Outline& Outline) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  const platform::HDC hdc = picture.GetClippedDC(-1, -1, -1, -1);
  if (!hdc) return;
  // A drag may run in any direction, so the corners are sorted: start (50, 40) and end (10, 90)
  // give 10, 40, 50, 90.
  picture.Draw_Rectangle(hdc, std::min(Outline.Start_X, Outline.End_X),
                         std::min(Outline.Start_Y, Outline.End_Y),
                         std::max(Outline.Start_X, Outline.End_X),
                         std::max(Outline.Start_Y, Outline.End_Y), 0xFFFFFF, -1, 7, 1, 0, false);
  picture.ReleaseClippedDC();
}

// Shown keeps the passes paired, as drawing twice would erase the outline. To move an outline,
// hide it, change its points, then show it.
void zanZoom::Show_Outline(Zoom_Outline& Outline) {
  if (!Outline.Active || Outline.Shown) return;
  Draw_Outline(Outline);
  Outline.Shown = true;
}

// Must be called while the outline is still Active; once that flag is cleared, this leaves the
// drawing on the screen.
void zanZoom::Hide_Outline(Zoom_Outline& Outline) {
  if (!Outline.Active || !Outline.Shown) return;
  Draw_Outline(Outline);
  Outline.Shown = false;
}

void zanZoom::Snap_Image_Point(float& X, float& Y) const {
  if (ZoomViewAction_ == 1) return;
  if (ZoomViewTool_ == 2 || ZoomViewTool_ == 3 || ZoomViewTool_ == 4) {
    // The centre of the pixel the point lies in: 7.8 becomes 7.5, and -0.2 becomes -0.5 because
    // floor rounds downwards.
    X = std::floor(X) + 0.5f;
    Y = std::floor(Y) + 0.5f;
  } else if (ZoomViewTool_ == 6 || ZoomViewTool_ == 9) {
    // The pixel corner nearest the point. A pointer's point is a control pixel's centre, which
    // at whole zooms lies halfway between two corners: it takes the top-left corner of the
    // pixel it lies in, as it does wherever that corner is the nearer one.
    X = std::ceil(X - 0.5f);
    // Halves go down: 7.5 gives 7, while 7.6 gives 8.
    Y = std::ceil(Y - 0.5f);
  }
}

// Lists the exceptions, so a tool code not named here counts as a shape tool; Is_Brush_Action
// below works the other way round.
bool zanZoom::Is_Shape_Tool(std::int32_t Tool) {
  switch (Tool) {
    case 0: case 1: case 10: case 11: case 12: case 13: return false;
    default: return true;
  }
}

// Also applied to mask action codes. Action 5 is absent because the stroke code handles it on its
// own, as a copy from a source point.
bool zanZoom::Is_Brush_Action(std::int32_t Action) {
  switch (Action) {
    case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16: return true;
    default: return false;
  }
}

// Reports the selection's points for a shape tool, or else the single image pixel under the last
// mouse position. With neither points nor a picture, no event is raised.
void zanZoom::Raise_Sample_Area_Changed(std::int16_t Button) {
  std::vector<std::int32_t> points;
  std::int32_t count = 0;
  if (Is_Shape_Tool(ZoomViewTool_) && Selection_)
    count = Selection_->Return_Reported_Points(points);
  if (count < 1 && zanZoomView_Picture) {
    // Floor keeps points left of or above the image apart from pixel 0: -0.3 gives -1. The clamp
    // to 1e18 comes before the cast, since converting a float beyond the 64-bit range is
    // undefined.
    const auto floor_32 = [](float v) { return Clamp_32(static_cast<std::int64_t>(
                                            std::clamp<double>(std::floor(v), -1e18, 1e18))); };
    points = {floor_32(Pointer_Image_X(*zanZoomView_Picture, Last_Mouse_X)),
              floor_32(Pointer_Image_Y(*zanZoomView_Picture, Last_Mouse_Y))};
    count = 1;
  }
  if (count > 0) {
    // A copy, so a handler that writes to its argument cannot change Last_Shift.
    std::int16_t shift = Last_Shift;
    SampleAreaChanged.raise(Button, shift, points, count);
  }
}

// ---- The current picture's zoom, forwarded ----

std::int32_t zanZoom::ZoomCenterX() const {
  return zanZoomView_Picture ? zanZoomView_Picture->ZoomCenterX() : 0;
}
// Without a picture the value is dropped, not kept for the next one. These forwarding setters do
// not refresh the view themselves.
void zanZoom::set_ZoomCenterX(std::int32_t v) {
  if (zanZoomView_Picture) zanZoomView_Picture->set_ZoomCenterX(v);
}
std::int32_t zanZoom::ZoomCenterY() const {
  return zanZoomView_Picture ? zanZoomView_Picture->ZoomCenterY() : 0;
}
void zanZoom::set_ZoomCenterY(std::int32_t v) {
  if (zanZoomView_Picture) zanZoomView_Picture->set_ZoomCenterY(v);
}
// With no picture the ratio reads as 0.
float zanZoom::ZoomRatio() const {
  return zanZoomView_Picture ? zanZoomView_Picture->ZoomRatio() : 0.0f;
}
void zanZoom::set_ZoomRatio(float v) {
  if (zanZoomView_Picture) zanZoomView_Picture->set_ZoomRatio(v);
}
float zanZoom::MinimumZoomRatio() const {
  return zanZoomView_Picture ? zanZoomView_Picture->MinimumZoomRatio() : 0.0f;
}
void zanZoom::set_MinimumZoomRatio(float v) {
  if (zanZoomView_Picture) zanZoomView_Picture->set_MinimumZoomRatio(v);
}
float zanZoom::MaximumZoomRatio() const {
  return zanZoomView_Picture ? zanZoomView_Picture->MaximumZoomRatio() : 0.0f;
}
void zanZoom::set_MaximumZoomRatio(float v) {
  if (zanZoomView_Picture) zanZoomView_Picture->set_MaximumZoomRatio(v);
}
// The picture keeps its origin as a float; this is the rounded value, the same one the horizontal
// bar is set to.
std::int32_t zanZoom::ZoomOriginX() const {
  return zanZoomView_Picture ? Round_Long(zanZoomView_Picture->ZoomLeft()) : 0;
}
std::int32_t zanZoom::ZoomOriginY() const {
  return zanZoomView_Picture ? Round_Long(zanZoomView_Picture->ZoomTop()) : 0;
}
std::int32_t zanZoom::ZoomWidth() const {
  return zanZoomView_Picture ? Round_Long(zanZoomView_Picture->ZoomWidth()) : 0;
}
std::int32_t zanZoom::ZoomHeight() const {
  return zanZoomView_Picture ? Round_Long(zanZoomView_Picture->ZoomHeight()) : 0;
}
// The 0 returned without a picture is also a valid coordinate, so a caller that must tell them
// apart has to check for a picture first.
float zanZoom::ControlX(float v) const {
  return zanZoomView_Picture ? zanZoomView_Picture->ControlX(v) : 0.0f;
}
float zanZoom::ControlY(float v) const {
  return zanZoomView_Picture ? zanZoomView_Picture->ControlY(v) : 0.0f;
}
float zanZoom::ImageX(float v) const {
  return zanZoomView_Picture ? zanZoomView_Picture->ImageX(v) : 0.0f;
}
float zanZoom::ImageY(float v) const {
  return zanZoomView_Picture ? zanZoomView_Picture->ImageY(v) : 0.0f;
}

}  // namespace korvo
