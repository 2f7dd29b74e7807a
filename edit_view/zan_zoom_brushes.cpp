// zanZoom: the brush the strokes paint with and the brush cursor, an outline of the brush drawn
// over the picture by exclusive-or, following the mouse and cut at the picture's edges, with a
// second, dotted outline at the clone source while cloning; the clone source and its offset;
// and the timer that takes the outline away when the mouse has left the control.
//
// The outline is on the screen exactly while Brush_Cursor_Drawn holds: every change hides it,
// changes, and shows it again, and a repaint of the whole view forgets it.
#include <algorithm>
#include <cmath>

#include "edit_view/zan_zoom.h"
#include "picture_model/picture_numbers.h"
#include "platform/forms/control.h"
#include "platform/forms/input.h"
#include "platform/gdi/dc.h"

namespace korvo {

namespace {

constexpr std::int32_t Clone_Action = 5;
constexpr int Cursor_Poll_Interval = 200;
constexpr std::int32_t Solid_Pen = 0;
constexpr std::int32_t Dotted_Pen = 2;
constexpr std::int32_t Xor_Pen = 7;

using picture_numbers::Int_Long;

std::int32_t Saturated(std::int64_t v) { return picture_numbers::Saturate(static_cast<double>(v)); }

}  // namespace

// ---- Choosing the brush ----

void zanZoom::SetRoundBrush(std::int32_t Brush_Radius, std::uint8_t Brush_Opacity,
                            std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) {
  Hide_Brush_Cursor();
  Brush_Record brush = Make_Round_Brush(Brush_Radius, Brush_Opacity, Brush_Profile, Brush_Hardness);
  BrushOpacity_ = Brush_Opacity;
  BrushProfile_ = Brush_Profile;
  BrushHardness_ = Brush_Hardness;
  Current_Brush = std::move(brush);
}

void zanZoom::SetPixelBrush(std::uint8_t Brush_Opacity) {
  Hide_Brush_Cursor();
  Current_Brush = Make_Pixel_Brush(Brush_Opacity);
  BrushOpacity_ = Brush_Opacity;
}

void zanZoom::SetBrushFromSelection(zanGeometricSelection& Selection, std::uint8_t Brush_Opacity,
                                    std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) {
  Hide_Brush_Cursor();
  Build_Brush_From_Selection(Selection, Brush_Opacity, Brush_Profile, Brush_Hardness,
                             Current_Brush);
  BrushOpacity_ = Brush_Opacity;
  BrushProfile_ = Brush_Profile;
  BrushHardness_ = Brush_Hardness;
}

void zanZoom::set_CursorColor(std::int32_t v) {
  Hide_Brush_Cursor();
  CursorColor_ = v;
  Show_Brush_Cursor();
}

void zanZoom::Reset_Effect_Mask() {
  Effect_Mask_Holds_.reset();
  const std::int32_t w = zanZoomView_Picture ? zanZoomView_Picture->ImageWidth() : 0;
  const std::int32_t h = zanZoomView_Picture ? zanZoomView_Picture->ImageHeight() : 0;
  korvo::Reset_Effect_Mask(Effect_State, w, h);
}

// ---- The brush cursor ----

void zanZoom::Move_Brush_Cursor(float X, float Y) {
  Brush_Cursor_Active_ = true;
  Hide_Brush_Cursor();
  Brush_Cursor_X = Int_Long(X);
  Brush_Cursor_Y = Int_Long(Y);
  if (Clone_Offset_Fixed && ZoomViewAction_ == Clone_Action) {
    Clone_Source_X = Saturated(std::int64_t{Brush_Cursor_X} + Clone_Offset_X);
    Clone_Source_Y = Saturated(std::int64_t{Brush_Cursor_Y} + Clone_Offset_Y);
  }
  Show_Brush_Cursor();
  if (!Cursor_Timer.Enabled()) {
    Cursor_Timer.set_Interval(Cursor_Poll_Interval);
    Cursor_Timer.set_Enabled(true);
  }
}

void zanZoom::Show_Brush_Cursor() {
  if (ZoomViewTool_ != 0 || Brush_Cursor_Drawn || !Brush_Cursor_Active_ || !Mouse_In_Control())
    return;
  Draw_Brush_Cursor(nullptr);
  Brush_Cursor_Drawn = true;
}

void zanZoom::Hide_Brush_Cursor() {
  if (!Brush_Cursor_Drawn) return;
  Draw_Shown_Outlines(nullptr);
  Shown_Outlines_.clear();
  Brush_Cursor_Drawn = false;
}

void zanZoom::Leave_Brush_Cursor() {
  Hide_Brush_Cursor();
  Brush_Cursor_Active_ = false;
  Cursor_Timer.set_Enabled(false);
}

bool zanZoom::Mouse_In_Control() const {
  platform::POINT p{};
  if (platform::GetCursorPos(&p) && platform::ScreenToClient(hWnd(), &p)) {
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (x >= ScaleLeft() && x < ScaleLeft() + ScaleWidth() && y >= ScaleTop() &&
        y < ScaleTop() + ScaleHeight())
      return true;
  }
  return hWnd() && platform::GetCapture() == hWnd();
}

void zanZoom::Cursor_Timer_Tick() {
  if (ZoomViewTool_ != 0 || !Brush_Cursor_Active_) {
    Cursor_Timer.set_Enabled(false);
    return;
  }
  if (!Mouse_In_Control()) Leave_Brush_Cursor();
}

void zanZoom::Draw_Brush_Cursor(platform::HDC hdc) {
  if (hdc) {
    // A repainted patch gets again what is on the screen.
    if (Brush_Cursor_Drawn) Draw_Shown_Outlines(hdc);
    return;
  }
  Shown_Outlines_.clear();
  if (ZoomViewTool_ != 0 || !zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  hdc = picture.GetClippedDC(-1, -1, -1, -1);
  if (!hdc) return;
  // The gaps of a dotted outline leave the picture as it is.
  const int background_mode = platform::SetBkMode(hdc, platform::TRANSPARENT);
  const bool alt = (Last_Shift & Alt_Key) != 0;
  const bool cloning = ZoomViewAction_ == Clone_Action;
  const auto margins = [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return Get_Brush_Clip_Margins(Current_Brush, static_cast<float>(x1), static_cast<float>(y1),
                                  static_cast<float>(x2), static_cast<float>(y2),
                                  picture.ImageLeft(), picture.ImageTop(), picture.ImageRight(),
                                  picture.ImageBottom());
  };
  const auto centre = [](std::int32_t v) { return static_cast<float>(v) + 0.5f; };
  Shown_Outline_Color_ = CursorColor_;
  if (cloning && Clone_Source_Set && !Right_Button_Stroke && !(alt && Clone_Source_Pending)) {
    // Both outlines show only what lies inside the picture at both places.
    const Brush_Clip_Margins m =
        margins(Clone_Source_X, Clone_Source_Y, Brush_Cursor_X, Brush_Cursor_Y);
    Draw_Brush_Outline(hdc, Current_Brush, centre(Clone_Source_X), centre(Clone_Source_Y), m,
                       CursorColor_, false);
    Draw_Brush_Outline(hdc, Current_Brush, centre(Brush_Cursor_X), centre(Brush_Cursor_Y), m,
                       CursorColor_, true);
  } else {
    const bool dotted = cloning && (alt || !Clone_Source_Set) && !Right_Button_Stroke;
    Draw_Brush_Outline(hdc, Current_Brush, centre(Brush_Cursor_X), centre(Brush_Cursor_Y),
                       margins(Brush_Cursor_X, Brush_Cursor_Y, Brush_Cursor_X, Brush_Cursor_Y),
                       CursorColor_, !dotted);
  }
  platform::SetBkMode(hdc, background_mode);
  picture.ReleaseClippedDC();
}

void zanZoom::Draw_Shown_Outlines(platform::HDC hdc) {
  if (Shown_Outlines_.empty() || !zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  const bool own_dc = hdc == nullptr;
  if (own_dc) hdc = hold->GetClippedDC(-1, -1, -1, -1);
  if (!hdc) return;
  const int background_mode = platform::SetBkMode(hdc, platform::TRANSPARENT);
  for (const Placed_Outline& outline : Shown_Outlines_)
    Draw_Placed_Outline(hdc, outline, Shown_Outline_Color_);
  platform::SetBkMode(hdc, background_mode);
  if (own_dc) hold->ReleaseClippedDC();
}

void zanZoom::Draw_Brush_Outline(platform::HDC hdc, const Brush_Record& Brush, float X, float Y,
                                 const Brush_Clip_Margins& Margins, std::int32_t Color,
                                 bool Solid) {
  Placed_Outline outline{Clipped_Brush_Outline(Brush, Margins), X, Y,
                         static_cast<float>(Brush.Radius) + 0.5f, Solid};
  if (outline.Vertices.size() < 3) return;
  Draw_Placed_Outline(hdc, outline, Color);
  Shown_Outlines_.push_back(std::move(outline));
}

void zanZoom::Draw_Placed_Outline(platform::HDC hdc, const Placed_Outline& Outline,
                                  std::int32_t Color) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  const std::vector<Outline_Vertex>& v = Outline.Vertices;
  const std::size_t n = v.size();
  const float X = Outline.X, Y = Outline.Y, rho = Outline.Radius;
  const std::int32_t style = Outline.Solid ? Solid_Pen : Dotted_Pen;
  // An arc whose ends meet in a control pixel's column or row would be drawn as a whole
  // circle, so it is left out.
  const auto arc_left_out = [&](const Outline_Vertex& from, const Outline_Vertex& to) {
    return Int_Long(picture.ControlX(from.U + X)) == Int_Long(picture.ControlX(to.U + X)) ||
           Int_Long(picture.ControlY(from.V + Y)) == Int_Long(picture.ControlY(to.V + Y));
  };
  // An outline of arcs alone, none left out, is the whole circle: it is drawn as one ellipse
  // outline, so an exclusive-or outline neither misses nor doubles a pixel where two arcs
  // would meet, whichever pixels the platform's arcs take at their ends.
  bool whole_circle = true;
  for (std::size_t k = 0; k < n && whole_circle; ++k)
    whole_circle = v[(k + 1) % n].Arc && !arc_left_out(v[k], v[(k + 1) % n]);
  if (whole_circle) {
    picture.Draw_Rectangle(hdc, X - rho, Y - rho, X + rho, Y + rho, Color, -1, Xor_Pen, 1, style,
                           true);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const Outline_Vertex& from = v[k];
    const Outline_Vertex& to = v[(k + 1) % n];
    const float x1 = from.U + X, y1 = from.V + Y, x2 = to.U + X, y2 = to.V + Y;
    if (!to.Arc) {
      picture.Draw_Line(hdc, x1, y1, x2, y2, Color, 1, style, Xor_Pen);
      continue;
    }
    if (arc_left_out(from, to)) continue;
    picture.Draw_Arc(hdc, X - rho, Y - rho, X + rho, Y + rho, x1, y1, x2, y2, Color, 1, style,
                     Xor_Pen);
  }
}

// ---- The clone source ----

void zanZoom::Set_Clone_Source() {
  Hide_Brush_Cursor();
  Clone_Offset_Fixed = false;
  Clone_Source_Pending = false;
  Clone_Source_Set = true;
  Clone_Source_X = Brush_Cursor_X;
  Clone_Source_Y = Brush_Cursor_Y;
  Show_Brush_Cursor();
}

void zanZoom::Fix_Clone_Offset() {
  if (Clone_Offset_Fixed) return;
  Clone_Offset_X = Saturated(std::int64_t{Clone_Source_X} - Brush_Cursor_X);
  Clone_Offset_Y = Saturated(std::int64_t{Clone_Source_Y} - Brush_Cursor_Y);
  Clone_Offset_Fixed = true;
}

}  // namespace korvo
