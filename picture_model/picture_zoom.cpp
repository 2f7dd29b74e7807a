// zanPicture: the zoom rectangle, coordinate conversion, zoom limits and correction, fitting.
#include <algorithm>
#include <cmath>
#include <limits>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"

namespace korvo {

using picture_numbers::Int_Long;
using picture_numbers::Round_Long;

namespace {
float Single(double value) { return static_cast<float>(value); }

// An image coordinate in single precision that stays in the pixel it lies in: rounding never
// carries a point just short of a pixel's far edge onto the next pixel (where single precision
// still tells whole numbers apart from what lies between them).
float Single_In_Pixel(double value) {
  // From 2^23 upward a float has no fraction bits left, so there is no fraction to protect and the
  // plain rounded value is returned.
  constexpr double Fractions_End = 1 << 23;
  const float single = Single(value);
  const double whole = std::floor(value);
  // 2.99999999 becomes 3.0 as a float, which a later floor would place in pixel 3. The test sees
  // 3.0 >= 2 + 1 and returns the float just below 3 instead, so the point stays in pixel 2.
  if (std::fabs(value) < Fractions_End && static_cast<double>(single) >= whole + 1)
    return std::nextafter(Single(whole + 1), -std::numeric_limits<float>::infinity());
  return single;
}
}  // namespace

// ---- The zoom rectangle ------------------------------------------------------------------------

float zanPicture::Zoom_Width_Of(bool Bounded) const {
  // A width of 0 is what the origin and control conversions test for before they divide by it.
  if (ZoomRatio_ == 0) return 0;
  // The view's width measured in image pixels: 800 control pixels at ratio 2 show 400. Bounded
  // caps this at the picture's own width.
  const float w = Single(static_cast<double>(Width_) / ZoomRatio_);
  return Bounded && w > static_cast<float>(ImageWidth_) ? static_cast<float>(ImageWidth_) : w;
}

float zanPicture::Zoom_Height_Of(bool Bounded) const {
  if (ZoomRatio_ == 0) return 0;
  const float h = Single(static_cast<double>(Height_) / ZoomRatio_);
  return Bounded && h > static_cast<float>(ImageHeight_) ? static_cast<float>(ImageHeight_) : h;
}

float zanPicture::Zoom_Left_Of(bool Bounded) const {
  // The edge is measured from the centre with the unbounded width, so Bounded clamps only the
  // result. With centre 50 and a width of 400 the edge is -150, or 0 when bounded.
  const float left = Single(static_cast<double>(ZoomCenterX_) - Zoom_Width_Of(false) / 2.0);
  return Bounded && left < 0 ? 0.0f : left;
}

float zanPicture::Zoom_Top_Of(bool Bounded) const {
  const float top = Single(static_cast<double>(ZoomCenterY_) - Zoom_Height_Of(false) / 2.0);
  return Bounded && top < 0 ? 0.0f : top;
}

float zanPicture::Zoom_Right_Of(bool Bounded) const {
  const float right = Single(static_cast<double>(ZoomCenterX_) + Zoom_Width_Of(false) / 2.0);
  // The bounded limit is the last pixel's index, not the picture's width; it is -1 for a picture
  // without pixels.
  const float limit = static_cast<float>(static_cast<double>(ImageWidth_) - 1);
  return Bounded && right > limit ? limit : right;
}

float zanPicture::Zoom_Bottom_Of(bool Bounded) const {
  const float bottom = Single(static_cast<double>(ZoomCenterY_) + Zoom_Height_Of(false) / 2.0);
  const float limit = static_cast<float>(static_cast<double>(ImageHeight_) - 1);
  return Bounded && bottom > limit ? limit : bottom;
}

// ---- Conversions -------------------------------------------------------------------------------

float zanPicture::Exact_Origin_X() const {
  // Where image coordinate 0 falls on the control, before rounding to a whole pixel. With Left_
  // 10, Width_ 800, ratio 2 and a zoom left of 100 this gives -100 / 400 * 800 + 10 = -190. It
  // works from the zoom rectangle and must not call ControlX, which itself reaches this method
  // through Layout.
  const double w = Zoom_Width_Of(false);
  if (w == 0) return 0;
  return Single(-static_cast<double>(Zoom_Left_Of(false)) / w * Width_ + Left_);
}

float zanPicture::Exact_Origin_Y() const {
  const double h = Zoom_Height_Of(false);
  if (h == 0) return 0;
  return Single(-static_cast<double>(Zoom_Top_Of(false)) / h * Height_ + Top_);
}

// The drawing stretches whole blocks from the whole control pixel at or before the exact
// origin: a control pixels for b image pixels zoomed out, b control pixels for a image pixels
// zoomed in.
zanPicture::Axis_Layout zanPicture::Layout(bool Horizontal) const {
  // Scale is control pixels per image pixel as the blocks really draw it, which can differ
  // slightly from ZoomRatio_. A picture 300 pixels wide at ratio 1.5 gets a = 2 and b = 3, so
  // Scale is 3 / 2. The four conversions below read a Scale of 0 as "no layout" and use the exact
  // zoom rectangle instead.
  const Block_Sizes blocks = Blocks();
  if (!blocks.found()) return {};
  const double a = Horizontal ? blocks.ax : blocks.ay;
  const double b = Horizontal ? blocks.bx : blocks.by;
  return {static_cast<double>(Int_Long(Horizontal ? Exact_Origin_X() : Exact_Origin_Y())),
          blocks.zoomed_in ? b / a : a / b};
}

// Inverts the drawn layout, so a control position maps to the image pixel painted there. Callers
// floor the result to find a pixel, hence Single_In_Pixel. Without blocks it interpolates linearly
// across the zoom rectangle.
float zanPicture::ImageX(float ControlX) const {
  if (Width_ == 0) return 0;
  if (const Axis_Layout drawn = Layout(true); drawn.Scale != 0)
    return Single_In_Pixel((static_cast<double>(ControlX) - drawn.Origin) / drawn.Scale);
  return Single(Zoom_Left_Of(false) +
                (static_cast<double>(ControlX) - Left_) / Width_ * Zoom_Width_Of(false));
}

float zanPicture::ImageY(float ControlY) const {
  if (Height_ == 0) return 0;
  if (const Axis_Layout drawn = Layout(false); drawn.Scale != 0)
    return Single_In_Pixel((static_cast<double>(ControlY) - drawn.Origin) / drawn.Scale);
  return Single(Zoom_Top_Of(false) +
                (static_cast<double>(ControlY) - Top_) / Height_ * Zoom_Height_Of(false));
}

// The counterpart of ImageX, built on the same origin and scale so that the two agree; a change to
// one formula needs the same change in the other. With origin -190 and scale 2, image coordinate
// 100 lands on control pixel 10.
float zanPicture::ControlX(float ImageX) const {
  const double w = Zoom_Width_Of(false);
  if (w == 0) return 0;
  if (const Axis_Layout drawn = Layout(true); drawn.Scale != 0)
    return Single(drawn.Origin + static_cast<double>(ImageX) * drawn.Scale);
  return Single((static_cast<double>(ImageX) - Zoom_Left_Of(false)) / w * Width_ + Left_);
}

float zanPicture::ControlY(float ImageY) const {
  const double h = Zoom_Height_Of(false);
  if (h == 0) return 0;
  if (const Axis_Layout drawn = Layout(false); drawn.Scale != 0)
    return Single(drawn.Origin + static_cast<double>(ImageY) * drawn.Scale);
  return Single((static_cast<double>(ImageY) - Zoom_Top_Of(false)) / h * Height_ + Top_);
}

// The four delta conversions turn distances, not positions, so no origin enters. They use
// ZoomRatio_ itself rather than the block scale: 30 control pixels at ratio 1.5 are 20 image
// pixels.
float zanPicture::ImageDeltaX(float ControlDeltaX) const {
  return Single(static_cast<double>(ControlDeltaX) / ZoomRatio_);
}
float zanPicture::ImageDeltaY(float ControlDeltaY) const {
  return Single(static_cast<double>(ControlDeltaY) / ZoomRatio_);
}
float zanPicture::ControlDeltaX(float ImageDeltaX) const {
  return Single(static_cast<double>(ImageDeltaX) * ZoomRatio_);
}
float zanPicture::ControlDeltaY(float ImageDeltaY) const {
  return Single(static_cast<double>(ImageDeltaY) * ZoomRatio_);
}

// ---- Limits and correction ---------------------------------------------------------------------

float zanPicture::Minimum_Zoom() const {
  // For a 200 by 50 picture the limit starts at 1 / 50 = 0.02, where the 50 pixel side is drawn
  // one control pixel long.
  float limit = 0;
  // The shorter side of the picture is never drawn smaller than one control pixel.
  if (ImageWidth_ != 0 && ImageHeight_ != 0)
    limit = Single(1.0 / std::min(ImageWidth_, ImageHeight_));
  // The user's minimum can only raise the limit; zero or a negative value leaves it alone.
  if (MinimumZoomRatio_ > 0 && limit < MinimumZoomRatio_) limit = MinimumZoomRatio_;
  if (limit < Minimum_Zoom_Floor) limit = Minimum_Zoom_Floor;
  return limit;
}

// Brings the ratio and then the centre within their limits, without painting; callers repaint
// afterwards. The ratio has to come first, because the zoom rectangle tested below is computed
// from it. The upper limit is applied last, so it wins if the two cross.
void zanPicture::Correct_Zoom() {
  if (!AutoCorrectZoom_) return;
  const float lowest = Minimum_Zoom();
  if (ZoomRatio_ < lowest) ZoomRatio_ = lowest;
  if (ZoomRatio_ > Maximum_Zoom()) ZoomRatio_ = Maximum_Zoom();

  // A picture narrower than the view is centred; otherwise the view is kept on the picture.
  const float w = Zoom_Width_Of(false);
  // For a picture 1000 wide and a view showing 400, a centre of 850 puts the right edge at 1050,
  // past 999, so the centre becomes 800 and the edge 1000. The edges are floored first, so a left
  // edge of 0.7 also snaps to 0.
  if (w > static_cast<float>(ImageWidth_))
    ZoomCenterX_ = Single(ImageWidth_ / 2.0);
  else if (Int_Long(Zoom_Left_Of(false)) <= 0)
    ZoomCenterX_ = Single(w / 2.0);
  else if (Int_Long(Zoom_Right_Of(false)) >= static_cast<std::int64_t>(ImageWidth_) - 1)
    ZoomCenterX_ = Single(ImageWidth_ - w / 2.0);

  // The same rules for the vertical axis, independent of what was decided for the horizontal one.
  const float h = Zoom_Height_Of(false);
  if (h > static_cast<float>(ImageHeight_))
    ZoomCenterY_ = Single(ImageHeight_ / 2.0);
  else if (Int_Long(Zoom_Top_Of(false)) <= 0)
    ZoomCenterY_ = Single(h / 2.0);
  else if (Int_Long(Zoom_Bottom_Of(false)) >= static_cast<std::int64_t>(ImageHeight_) - 1)
    ZoomCenterY_ = Single(ImageHeight_ - h / 2.0);
}

void zanPicture::Auto_Repaint() {
  if (AutoPaint_) Refresh(Default_Layer_ID);
}

// Stores the centre as given, fractions included, with neither correction nor repaint; both are
// left to the caller.
void zanPicture::Set_Center(float X, float Y) {
  ZoomCenterX_ = X;
  ZoomCenterY_ = Y;
}

// ---- Zoom state --------------------------------------------------------------------------------

std::int32_t zanPicture::ZoomCenterX() const { return Round_Long(ZoomCenterX_); }
// The stored centre may hold a fraction that is lost here: 50.5 reads back as 50.
std::int32_t zanPicture::ZoomCenterY() const { return Round_Long(ZoomCenterY_); }

void zanPicture::set_ZoomCenterX(std::int32_t New_ZoomCenterX) {
  // Both coordinates are remembered because Correct_Zoom may move either. If it puts the centre
  // back, nothing is repainted: with a view showing 400 pixels already at the left edge (centre
  // 200), asking for 100 is corrected to 200 again.
  const float x = ZoomCenterX_, y = ZoomCenterY_;
  ZoomCenterX_ = static_cast<float>(New_ZoomCenterX);
  Correct_Zoom();
  if (ZoomCenterX_ != x || ZoomCenterY_ != y) Auto_Repaint();
}

void zanPicture::set_ZoomCenterY(std::int32_t New_ZoomCenterY) {
  const float x = ZoomCenterX_, y = ZoomCenterY_;
  ZoomCenterY_ = static_cast<float>(New_ZoomCenterY);
  Correct_Zoom();
  if (ZoomCenterX_ != x || ZoomCenterY_ != y) Auto_Repaint();
}

void zanPicture::set_ZoomRatio(float New_ZoomRatio) {
  // Written as a negated comparison so that a value that is not a number is refused along with
  // zero and negatives.
  if (!(New_ZoomRatio > 0) || New_ZoomRatio == ZoomRatio_) return;
  ZoomRatio_ = New_ZoomRatio;
  Correct_Zoom();
  Auto_Repaint();
}

void zanPicture::set_MinimumZoomRatio(float New_MinimumZoomRatio) {
  MinimumZoomRatio_ = New_MinimumZoomRatio;
  Correct_Zoom();
  Auto_Repaint();
}

void zanPicture::set_MaximumZoomRatio(float New_MaximumZoomRatio) {
  MaximumZoomRatio_ = New_MaximumZoomRatio;
  Correct_Zoom();
  Auto_Repaint();
}

void zanPicture::set_AutoCorrectZoom(bool New_AutoCorrectZoom) {
  AutoCorrectZoom_ = New_AutoCorrectZoom;
  Correct_Zoom();
}

void zanPicture::set_Width(std::int32_t New_Width) {
  // A negative width counts as 0, for which ImageX and ControlX return 0. The ratio is kept, so a
  // resize shows more or less of the picture rather than scaling it.
  Width_ = std::max(New_Width, 0);
  Correct_Zoom();
  Auto_Repaint();
}

void zanPicture::set_Height(std::int32_t New_Height) {
  Height_ = std::max(New_Height, 0);
  Correct_Zoom();
  Auto_Repaint();
}

// The four edge setters move the view without zooming, by turning the edge into a centre: left 100
// with a width of 400 gives 300. The centre is rounded to a whole pixel, so with an odd width such
// as 401 the edge ends half a pixel away, and correction may move it further.
void zanPicture::set_ZoomLeft(float New_ZoomLeft) {
  set_ZoomCenterX(Round_Long(static_cast<double>(New_ZoomLeft) + Zoom_Width_Of(false) / 2.0));
}
void zanPicture::set_ZoomTop(float New_ZoomTop) {
  set_ZoomCenterY(Round_Long(static_cast<double>(New_ZoomTop) + Zoom_Height_Of(false) / 2.0));
}
void zanPicture::set_ZoomRight(float New_ZoomRight) {
  set_ZoomCenterX(Round_Long(static_cast<double>(New_ZoomRight) - Zoom_Width_Of(false) / 2.0));
}
void zanPicture::set_ZoomBottom(float New_ZoomBottom) {
  set_ZoomCenterY(Round_Long(static_cast<double>(New_ZoomBottom) - Zoom_Height_Of(false) / 2.0));
}

// Sets the one ratio both axes share, so the zoom height changes too. A view of width 0 yields
// ratio 0, which set_ZoomRatio refuses.
void zanPicture::set_ZoomWidth(float New_ZoomWidth) {
  if (!(New_ZoomWidth > 0)) return;
  set_ZoomRatio(Single(Width_ / static_cast<double>(New_ZoomWidth)));
}
void zanPicture::set_ZoomHeight(float New_ZoomHeight) {
  if (!(New_ZoomHeight > 0)) return;
  set_ZoomRatio(Single(Height_ / static_cast<double>(New_ZoomHeight)));
}

// ---- Fitting, moving, hit test -----------------------------------------------------------------

float zanPicture::Fit_Ratio(std::int32_t Fit_Width, std::int32_t Fit_Height) const {
  if (ImageWidth_ == 0 || ImageHeight_ == 0) return 1.0f;
  // A view without area gives nothing to fit to, so the current ratio stays.
  if (Fit_Width == 0 || Fit_Height == 0) return ZoomRatio_;
  const double fit_aspect = static_cast<double>(Fit_Width) / Fit_Height;
  const double picture_aspect = static_cast<double>(ImageWidth_) / ImageHeight_;
  // The tighter side decides. A 400 by 200 picture in a 900 by 300 view is limited by height: 300
  // / 200 = 1.5, drawn 600 by 300. In a 300 by 300 view the width decides: 0.75, drawn 300 by 150.
  if (fit_aspect >= picture_aspect) return Single(static_cast<double>(Fit_Height) / ImageHeight_);
  return Single(static_cast<double>(Fit_Width) / ImageWidth_);
}

// Writes the fields directly so that the centre keeps its half pixels and there is a single
// correction and repaint at the end. Correct_Zoom may still replace a fitting ratio that lies
// outside the limits.
void zanPicture::ZoomToFit() {
  ZoomCenterX_ = Single(ImageWidth_ / 2.0);
  ZoomCenterY_ = Single(ImageHeight_ / 2.0);
  ZoomRatio_ = Fit_Ratio(Width_, Height_);
  Correct_Zoom();
  Auto_Repaint();
}

void zanPicture::Move(std::int32_t New_Left, std::int32_t New_Top, std::int32_t New_Width,
                      std::int32_t New_Height) {
  // Auto_Repaint checks AutoPaint_, so clearing it keeps set_Width and set_Height from painting a
  // half-moved view. The saved value is put back at the end, so painting that was off stays off.
  const bool auto_paint = AutoPaint_;
  AutoPaint_ = false;
  set_Left(New_Left);
  set_Top(New_Top);
  set_Width(New_Width);
  set_Height(New_Height);
  set_AutoPaint(auto_paint);
}

bool zanPicture::MouseOver(float X, float Y) const {
  const double x = X, y = Y;
  // All four edges count as inside: with Left_ 10 and Width_ 100, both 10 and 110 are over the
  // picture. The sums are made in double, so they cannot overflow a Long.
  return Left_ <= x && x <= static_cast<double>(Left_) + Width_ && Top_ <= y &&
         y <= static_cast<double>(Top_) + Height_;
}

float zanPicture::GetZoomPercentage() const {
  return Single(static_cast<double>(ZoomRatio_) * ImageUnitsPerPixel_ * 100.0);
}

}  // namespace korvo
