// zanPicture: the clipped context of the host window and the drawing primitives.
#include <algorithm>
#include <cstdlib>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/control.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace korvo {

using picture_numbers::Round_Long;
using platform::HDC;

namespace {

// A pen selected into a context with a line raster operation for the length of one figure;
// the previous pen and operation come back and the pen is deleted at the end.
class Pen_Scope {
 public:
  Pen_Scope(HDC hdc, int style, int width, platform::COLORREF color, int rop2)
      : hdc_(hdc), pen_(platform::CreatePen(style, width, color)) {
    if (!pen_) return;
    old_pen_ = platform::SelectObject(hdc_, pen_);
    old_rop_ = platform::SetROP2(hdc_, rop2);
  }
  ~Pen_Scope() {
    if (old_rop_ != 0) platform::SetROP2(hdc_, old_rop_);
    if (old_pen_) platform::SelectObject(hdc_, old_pen_);
    if (pen_) platform::DeleteObject(pen_);
  }
  Pen_Scope(const Pen_Scope&) = delete;
  Pen_Scope& operator=(const Pen_Scope&) = delete;
  // False when the pen could not be made or selected (an unknown style, a dead context).
  bool ready() const { return old_pen_ != nullptr; }

 private:
  HDC hdc_;
  platform::HPEN pen_;
  platform::HGDIOBJ old_pen_ = nullptr;
  int old_rop_ = 0;
};

}  // namespace

// ---- The clipped context ----------------------------------------------------------------------

HDC zanPicture::GetClippedDC(std::int32_t Clip_Left, std::int32_t Clip_Top,
                             std::int32_t Clip_Right, std::int32_t Clip_Bottom) {
  if (Clipped_DC_Held_) return Clipped_DC_;
  const std::int32_t control_right = picture_numbers::Saturate(static_cast<double>(Left_) + Width_);
  const std::int32_t control_bottom = picture_numbers::Saturate(static_cast<double>(Top_) + Height_);
  // Image edges become the edges of the blocks the drawing gives the pixels between them: a
  // picture pixel shown as two or more screen pixels (or beside a shared one, zoomed out) is
  // then repainted whole, never in part.
  std::int32_t left = Clip_Left == -1 ? Left_ : Control_Edge(Clip_Left, true);
  std::int32_t top = Clip_Top == -1 ? Top_ : Control_Edge(Clip_Top, false);
  std::int32_t right = Clip_Right == -1 ? control_right : Control_Edge(Clip_Right, true);
  std::int32_t bottom = Clip_Bottom == -1 ? control_bottom : Control_Edge(Clip_Bottom, false);
  left = std::max(left, Left_);
  top = std::max(top, Top_);
  right = std::min(right, control_right);
  bottom = std::min(bottom, control_bottom);

  const HDC hdc = hWnd_ ? platform::GetDC(hWnd_) : platform::CreateCompatibleDC(nullptr);
  if (!hdc) return nullptr;
  Clipped_DC_Held_ = true;
  Clipped_DC_ = hdc;
  Clipped_DC_Window_ = hWnd_;
  Clipped_DC_Saved_State_ = platform::SaveDC(hdc);
  // CreateRectRgn takes corners in either order; a clip whose edges crossed is empty.
  Clipped_DC_Region_ = right > left && bottom > top ? platform::CreateRectRgn(left, top, right, bottom)
                                                    : platform::CreateRectRgn(0, 0, 0, 0);
  platform::SelectClipRgn(hdc, Clipped_DC_Region_);
  return hdc;
}

void zanPicture::ReleaseClippedDC() {
  if (!Clipped_DC_Held_) return;
  platform::RestoreDC(Clipped_DC_, Clipped_DC_Saved_State_);
  if (Clipped_DC_Region_) platform::DeleteObject(Clipped_DC_Region_);
  if (Clipped_DC_Window_)
    platform::ReleaseDC(Clipped_DC_Window_, Clipped_DC_);
  else
    platform::DeleteDC(Clipped_DC_);
  Clipped_DC_Held_ = false;
  Clipped_DC_ = nullptr;
  Clipped_DC_Window_ = nullptr;
  Clipped_DC_Region_ = nullptr;
  Clipped_DC_Saved_State_ = 0;
}

bool zanPicture::Rect_In_Clip(HDC hdc, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                              std::int32_t Bottom) {
  if (!hdc) return false;
  const platform::HRGN clip = platform::CreateRectRgn(0, 0, 0, 0);
  if (!clip) return true;
  bool inside = true;
  if (platform::GetClipRgn(hdc, clip) == 1) {
    const platform::RECT rect{Left, Top, Right, Bottom};
    inside = platform::RectInRegion(clip, &rect);
  }
  platform::DeleteObject(clip);
  return inside;
}

// ---- Primitives --------------------------------------------------------------------------------

void zanPicture::Draw_Line(HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                           std::int32_t Pen_Color, std::int32_t Line_Width,
                           std::int32_t Line_Style, std::int32_t ROP2_Code) {
  if (!hdcDraw) return;
  const Pen_Scope pen(hdcDraw, Line_Style, Line_Width,
                      static_cast<platform::COLORREF>(Translate_Color(Pen_Color)), ROP2_Code);
  if (!pen.ready()) return;
  if (Is_Clipped_DC(hdcDraw)) {
    X1 = ControlX(X1);
    Y1 = ControlY(Y1);
    X2 = ControlX(X2);
    Y2 = ControlY(Y2);
  }
  platform::MoveToEx(hdcDraw, Round_Long(X1), Round_Long(Y1), nullptr);
  platform::LineTo(hdcDraw, Round_Long(X2), Round_Long(Y2));
}

void zanPicture::Draw_Arc(HDC hdcDraw, float Ellipse_Left, float Ellipse_Top, float Ellipse_Right,
                          float Ellipse_Bottom, float Arc_Start_X, float Arc_Start_Y,
                          float Arc_End_X, float Arc_End_Y, std::int32_t Pen_Color,
                          std::int32_t Line_Width, std::int32_t Line_Style,
                          std::int32_t ROP2_Code) {
  if (!hdcDraw) return;
  const Pen_Scope pen(hdcDraw, Line_Style, Line_Width,
                      static_cast<platform::COLORREF>(Translate_Color(Pen_Color)), ROP2_Code);
  if (!pen.ready()) return;
  if (Is_Clipped_DC(hdcDraw)) {
    Ellipse_Left = ControlX(Ellipse_Left);
    Ellipse_Top = ControlY(Ellipse_Top);
    Ellipse_Right = ControlX(Ellipse_Right);
    Ellipse_Bottom = ControlY(Ellipse_Bottom);
    Arc_Start_X = ControlX(Arc_Start_X);
    Arc_Start_Y = ControlY(Arc_Start_Y);
    Arc_End_X = ControlX(Arc_End_X);
    Arc_End_Y = ControlY(Arc_End_Y);
  }
  platform::Arc(hdcDraw, Round_Long(Ellipse_Left), Round_Long(Ellipse_Top),
                Round_Long(Ellipse_Right), Round_Long(Ellipse_Bottom), Round_Long(Arc_Start_X),
                Round_Long(Arc_Start_Y), Round_Long(Arc_End_X), Round_Long(Arc_End_Y));
}

void zanPicture::Draw_Rectangle(HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                                std::int32_t Border_Color, std::int32_t Fill_Color,
                                std::int32_t ROP2_Code, std::int32_t Border_Width,
                                std::int32_t Border_Style, bool Draw_As_Ellipse) {
  if (!hdcDraw) return;
  if (Is_Clipped_DC(hdcDraw)) {
    Left = ControlX(Left);
    Top = ControlY(Top);
    Right = ControlX(Right);
    Bottom = ControlY(Bottom);
  }
  Draw_Box(hdcDraw, Round_Long(Left), Round_Long(Top), Round_Long(Right), Round_Long(Bottom),
           Border_Color, Fill_Color, ROP2_Code, Border_Width, Border_Style, Draw_As_Ellipse);
}

void zanPicture::Draw_Box(HDC hdc, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                          std::int32_t Bottom, std::int32_t Border_Color, std::int32_t Fill_Color,
                          std::int32_t ROP2_Code, std::int32_t Border_Width,
                          std::int32_t Border_Style, bool Draw_As_Ellipse) {
  // Edges far off any surface draw as edges just off it, so no arithmetic below overflows.
  constexpr std::int32_t far = 1 << 29;
  Left = std::clamp(Left, -far, far);
  Top = std::clamp(Top, -far, far);
  Right = std::clamp(Right, -far, far);
  Bottom = std::clamp(Bottom, -far, far);
  // A box with no width or height still draws a line one pixel wide, to its left or top.
  if (Top == Bottom) Top = Top - 1;
  if (Left == Right) Left = Left - 1;
  // Whether the box can show is asked of what is drawn: the widened box, and a wide border's
  // pixels beyond it.
  const std::int32_t reach = Border_Color == -1 ? 0 : std::clamp(Border_Width, 1, far) / 2;
  if (!Rect_In_Clip(hdc, std::min(Left, Right) - reach, std::min(Top, Bottom) - reach,
                    std::max(Left, Right) + reach, std::max(Top, Bottom) + reach))
    return;

  const platform::HPEN pen =
      Border_Color == -1
          ? platform::CreatePen(platform::PS_NULL, 1, 0)
          : platform::CreatePen(Border_Style, Border_Width,
                                static_cast<platform::COLORREF>(Translate_Color(Border_Color)));
  if (!pen) return;
  const platform::HBRUSH brush =
      Fill_Color == -1
          ? nullptr
          : platform::CreateSolidBrush(static_cast<platform::COLORREF>(Translate_Color(Fill_Color)));
  const platform::HGDIOBJ fill =
      brush ? static_cast<platform::HGDIOBJ>(brush) : platform::GetStockObject(platform::HOLLOW_BRUSH);
  const platform::HGDIOBJ old_pen = platform::SelectObject(hdc, pen);
  const platform::HGDIOBJ old_brush = platform::SelectObject(hdc, fill);
  const int old_rop = platform::SetROP2(hdc, ROP2_Code);

  const bool one_pixel = std::abs(Right - Left) == 1 && std::abs(Bottom - Top) == 1;
  if (one_pixel && Border_Color != -1 && Border_Width <= 1) {
    // The platform's figures leave out an outline that starts and ends on one pixel; a box of
    // one pixel is drawn as the one-pixel line it is, with the same pen and raster operation.
    platform::POINT position{};
    platform::MoveToEx(hdc, std::min(Left, Right), std::min(Top, Bottom), &position);
    platform::LineTo(hdc, std::min(Left, Right) + 1, std::min(Top, Bottom));
    platform::MoveToEx(hdc, position.x, position.y, nullptr);
  } else if (Draw_As_Ellipse) {
    platform::Ellipse(hdc, Left, Top, Right, Bottom);
  } else {
    platform::Rectangle(hdc, Left, Top, Right, Bottom);
  }

  if (old_rop != 0) platform::SetROP2(hdc, old_rop);
  if (old_pen) platform::SelectObject(hdc, old_pen);
  if (old_brush) platform::SelectObject(hdc, old_brush);
  platform::DeleteObject(pen);
  if (brush) platform::DeleteObject(brush);
}

void zanPicture::Draw_Picture(HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                              float Dest_Top, float Dest_Width, float Dest_Height,
                              std::int32_t Source_Left, std::int32_t Source_Top,
                              std::int32_t Source_Width, std::int32_t Source_Height,
                              std::uint32_t Blt_ROP_Code) {
  if (!hdcDraw || !hbmpPicture) return;
  if (Is_Clipped_DC(hdcDraw)) {
    Dest_Left = ControlX(Dest_Left);
    Dest_Top = ControlY(Dest_Top);
    Dest_Width = ControlDeltaX(Dest_Width);
    Dest_Height = ControlDeltaY(Dest_Height);
  }
  const std::int32_t left = Round_Long(Dest_Left);
  const std::int32_t top = Round_Long(Dest_Top);
  const std::int32_t width = Round_Long(Dest_Width);
  const std::int32_t height = Round_Long(Dest_Height);
  // A mirrored destination (a negative size) is asked about as the area it covers.
  const auto edge = [](std::int64_t value) { return picture_numbers::Saturate(static_cast<double>(value)); };
  const std::int64_t right = static_cast<std::int64_t>(left) + width;
  const std::int64_t bottom = static_cast<std::int64_t>(top) + height;
  if (!Rect_In_Clip(hdcDraw, edge(std::min<std::int64_t>(left, right)),
                    edge(std::min<std::int64_t>(top, bottom)), edge(std::max<std::int64_t>(left, right)),
                    edge(std::max<std::int64_t>(top, bottom))))
    return;

  const HDC memory = platform::CreateCompatibleDC(hdcDraw);
  if (!memory) return;
  const platform::HGDIOBJ old = platform::SelectObject(memory, hbmpPicture);
  if (old) {
    platform::SetStretchBltMode(hdcDraw, platform::COLORONCOLOR);
    platform::StretchBlt(hdcDraw, left, top, width, height, memory, Source_Left, Source_Top,
                         Source_Width, Source_Height, Blt_ROP_Code);
    platform::SelectObject(memory, old);
  }
  platform::DeleteDC(memory);
}

}  // namespace korvo
