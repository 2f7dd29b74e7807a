// zanZoom as an empty drawing surface: the current picture without a bitmap, zoomed and
// scrolled as any picture, on which a host draws from its RefreshCallback handler in image
// units through the picture's drawing primitives. Coordinates are converted to the screen only
// for the context of the picture's current repaint; the members keep no state, so a host
// redraws its whole page on every repaint. A null context (or bitmap) draws nothing.
#include "edit_view/zan_zoom.h"

namespace korvo {

namespace {
constexpr std::int32_t Solid_Line = 0;
}

void zanZoom::SetDrawingSurface(std::int32_t Width, std::int32_t Height, float UnitsPerPixel,
                                std::int32_t BackColor) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  picture.set_AutoCorrectZoom(false);
  // The picture takes a size only while its picture layer holds no bitmap.
  picture.set_ImageHandle(Image_Layer_ID, nullptr);
  picture.set_ImageWidth(Width);
  picture.set_ImageHeight(Height);
  picture.set_ImageUnitsPerPixel(UnitsPerPixel);
  picture.set_BackColor(BackColor);
  // Brings the ratio and the centre within the limits of the new size.
  picture.set_AutoCorrectZoom(true);
}

void zanZoom::DrawLine(platform::HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                       std::int32_t Pen_Color, std::int32_t Line_Width, std::int32_t ROP2_Code) {
  if (!zanZoomView_Picture) return;
  zanZoomView_Picture->Draw_Line(hdcDraw, X1, Y1, X2, Y2, Pen_Color, Line_Width, Solid_Line,
                                 ROP2_Code);
}

void zanZoom::DrawRectangle(platform::HDC hdcDraw, float Left, float Top, float Right,
                            float Bottom, std::int32_t Border_Color, std::int32_t Fill_Color,
                            std::int32_t ROP2_Code, std::int32_t Border_Width) {
  if (!zanZoomView_Picture) return;
  zanZoomView_Picture->Draw_Rectangle(hdcDraw, Left, Top, Right, Bottom, Border_Color,
                                      Fill_Color, ROP2_Code, Border_Width, Solid_Line, false);
}

void zanZoom::DrawEllipse(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                          std::int32_t Border_Color, std::int32_t Fill_Color,
                          std::int32_t ROP2_Code, std::int32_t Border_Width) {
  if (!zanZoomView_Picture) return;
  zanZoomView_Picture->Draw_Rectangle(hdcDraw, Left, Top, Right, Bottom, Border_Color,
                                      Fill_Color, ROP2_Code, Border_Width, Solid_Line, true);
}

void zanZoom::DrawCircle(platform::HDC hdcDraw, float CenterX, float CenterY, float Radius,
                         std::int32_t Border_Color, std::int32_t Fill_Color,
                         std::int32_t ROP2_Code, std::int32_t Border_Width) {
  // Through the view's own ellipse, so both draw alike for the same box.
  DrawEllipse(hdcDraw, CenterX - Radius, CenterY - Radius, CenterX + Radius, CenterY + Radius,
              Border_Color, Fill_Color, ROP2_Code, Border_Width);
}

void zanZoom::DrawPicture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                          float Dest_Top, float Dest_Width, float Dest_Height,
                          std::int32_t Source_Left, std::int32_t Source_Top,
                          std::int32_t Source_Width, std::int32_t Source_Height,
                          std::int32_t Blt_ROP_Code) {
  if (!zanZoomView_Picture) return;
  zanZoomView_Picture->Draw_Picture(hdcDraw, hbmpPicture, Dest_Left, Dest_Top, Dest_Width,
                                    Dest_Height, Source_Left, Source_Top, Source_Width,
                                    Source_Height, static_cast<std::uint32_t>(Blt_ROP_Code));
}

}  // namespace korvo
