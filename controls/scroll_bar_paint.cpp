/*
 * Turns the bar's state into GDI drawing, one area at a time. Paint_Area asks the geometry for an
 * area's rectangle and passes it to the button, track or pointer routine, and each of these takes
 * the host window's DC for its own step. Paint_All lays the areas over the ticks. Repaint_Thumb
 * handles a moved thumb and depends on thumb_rect_, which Paint_Area records whenever it paints
 * the thumb. Area_Is_Pressed decides the pressed looks here and also tells the mouse code whether
 * a held area still acts.
 */
#include "controls/scroll_bar_paint.h"

#include <algorithm>
#include <vector>

#include "controls/scroll_bar.h"
#include "platform/forms/control.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {

using platform::COLORREF;
using platform::HDC;
using platform::POINT;
using platform::RECT;

// ---------------------------------------------------------------------------------------
// Primitives

COLORREF Translate_Color(platform::OLE_COLOR color) {
  COLORREF rgb = 0;
  if (!platform::OleTranslateColor(color, nullptr, &rgb)) return 0;
  return rgb;
}

// Each channel is cut out to eight bits before adding, so a sum of up to 510 cannot carry into its
// neighbour. Channels of 192 and 255 give 447 / 2 = 223.
COLORREF Blend_Colors(COLORREF a, COLORREF b) {
  const auto part = [](COLORREF c, int shift) { return (c >> shift) % 256; };
  return ((part(a, 0) + part(b, 0)) / 2) | (((part(a, 8) + part(b, 8)) / 2) << 8) |
         (((part(a, 16) + part(b, 16)) / 2) << 16);
}

COLORREF Track_Light_Color() {
  return Blend_Colors(Translate_Color(kFaceColor), Translate_Color(kHighlightColor));
}

void Draw_Bar_Box(HDC dc, int x1, int y1, int x2, int y2, COLORREF pen, COLORREF brush) {
  if (!dc) return;
  const platform::HPEN own_pen = pen == kNoColor ? nullptr : platform::CreatePen(platform::PS_SOLID, 1, pen);
  const platform::HBRUSH own_brush = brush == kNoColor ? nullptr : platform::CreateSolidBrush(brush);
  // A missing pen or brush is replaced by a stock object, since the DC would otherwise go on
  // drawing with whatever was selected before. Stock objects are not ours to delete, which is why
  // only own_pen and own_brush are deleted below.
  const platform::HGDIOBJ old_pen = platform::SelectObject(
      dc, own_pen ? platform::HGDIOBJ(own_pen) : platform::GetStockObject(platform::NULL_PEN));
  const platform::HGDIOBJ old_brush = platform::SelectObject(
      dc, own_brush ? platform::HGDIOBJ(own_brush)
                    : platform::GetStockObject(platform::HOLLOW_BRUSH));
  // Rectangle leaves out its right column and bottom row, so a box without width or height would
  // show nothing; the other two branches draw it as a pixel or a line.
  if (x1 != x2 && y1 != y2) {
    platform::Rectangle(dc, x1, y1, x2, y2);
  } else if (x1 == x2 && y1 == y2) {
    if (own_pen) platform::SetPixel(dc, x1, y1, pen);
  } else {
    platform::MoveToEx(dc, x1, y1, nullptr);
    platform::LineTo(dc, x2, y2);
  }
  // The old objects go back first, because GDI does not delete a pen or brush that is still
  // selected into a DC.
  platform::SelectObject(dc, old_pen);
  platform::SelectObject(dc, old_brush);
  if (own_pen) platform::DeleteObject(own_pen);
  if (own_brush) platform::DeleteObject(own_brush);
}

void Draw_Bar_Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  if (!dc) return;
  const platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 1, color);
  const platform::HGDIOBJ old = platform::SelectObject(dc, pen);
  platform::MoveToEx(dc, x1, y1, nullptr);
  platform::LineTo(dc, x2, y2);
  platform::SelectObject(dc, old);
  platform::DeleteObject(pen);
}

void Draw_Arrow_Glyph(HDC dc, int X, int Y, int direction, COLORREF color) {
  if (!dc || direction < Arrow_Up || direction > Arrow_Left) return;
  platform::SetPixel(dc, X, Y, color);
  // Row i lies i pixels behind the apex and is 2i + 1 wide. Arrow_Up at (10, 5) sets x 9 to 11 on
  // row 6, 8 to 12 on row 7 and 7 to 13 on row 8.
  for (int i = 1; i <= 3; ++i) {
    for (int j = -i; j <= i; ++j) {
      switch (direction) {
        case Arrow_Up: platform::SetPixel(dc, X + j, Y + i, color); break;
        case Arrow_Down: platform::SetPixel(dc, X + j, Y - i, color); break;
        case Arrow_Left: platform::SetPixel(dc, X + i, Y + j, color); break;
        default: platform::SetPixel(dc, X - i, Y + j, color); break;  // right
      }
    }
  }
}

// The order of the tests matters: edges lying along a side are settled first, and the slanted ones
// by the two sides they join. Slants from left to top or left to bottom are light, all others
// dark. In a box 0, 0, 6, 10 the edge (0, 3)-(3, 0) is light and (3, 0)-(6, 3) is dark.
bool Edge_Is_Light(const RECT& box, POINT P, POINT Q) {
  const auto left = [&](POINT p) { return p.x == box.left; };
  const auto right = [&](POINT p) { return p.x == box.right; };
  const auto top = [&](POINT p) { return p.y == box.top; };
  const auto bottom = [&](POINT p) { return p.y == box.bottom; };
  if (left(P) && left(Q)) return true;
  if (top(P) && top(Q)) return true;
  if (right(P) && right(Q)) return false;
  if (bottom(P) && bottom(Q)) return false;
  if ((left(P) && top(Q)) || (left(Q) && top(P))) return true;
  if ((right(P) && top(Q)) || (right(Q) && top(P))) return false;
  if ((left(P) && bottom(Q)) || (left(Q) && bottom(P))) return true;
  return false;
}

void Draw_3D_Polygon(HDC dc, std::span<POINT> points, COLORREF light, COLORREF dark, bool fill,
                     COLORREF fill_color, bool shrink) {
  if (!dc || points.size() < 3) return;
  // The box is measured before anything is drawn, as both the shading of the edges and the
  // shrinking compare points with its sides.
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  if (box.left == box.right || box.top == box.bottom) return;
  if (fill) {
    const platform::HBRUSH brush = platform::CreateSolidBrush(fill_color);
    const platform::HGDIOBJ old_pen =
        platform::SelectObject(dc, platform::GetStockObject(platform::NULL_PEN));
    const platform::HGDIOBJ old_brush = platform::SelectObject(dc, brush);
    platform::Polygon(dc, points);
    platform::SelectObject(dc, old_pen);
    platform::SelectObject(dc, old_brush);
    platform::DeleteObject(brush);
  }
  // Light edges first, then dark ones, each with its end pixel so corners are closed.
  for (const bool lit : {true, false}) {
    const COLORREF color = lit ? light : dark;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const POINT P = points[i];
      // The index wraps round, so the last point is joined to the first and callers need not
      // repeat it.
      const POINT Q = points[(i + 1) % points.size()];
      if (Edge_Is_Light(box, P, Q) != lit) continue;
      Draw_Bar_Line(dc, P.x, P.y, Q.x, Q.y, color);
      platform::SetPixel(dc, Q.x, Q.y, color);
    }
  }
  if (!shrink) return;
  // This changes the caller's points. A point on only one side of the box moves along one axis
  // alone, so slanted edges keep their 45 degrees: (3, 0) and (0, 3) become (3, 1) and (1, 3).
  for (POINT& p : points) {
    if (p.x == box.left) {
      ++p.x;
    } else if (p.x == box.right) {
      --p.x;
    }
    if (p.y == box.top) {
      ++p.y;
    } else if (p.y == box.bottom) {
      --p.y;
    }
  }
}

// ---------------------------------------------------------------------------------------
// The bar's pieces

namespace {

// The host window's DC for one drawing step; released (and shown) at the end of the step.
class WindowDc {
 public:
  // An unknown window gets no DC at all; GetDC on a null handle would return the DC of the whole
  // screen.
  WindowDc(bool window_known, platform::HWND hwnd)
      : hwnd_(hwnd), dc_(window_known ? platform::GetDC(hwnd) : nullptr) {}
  ~WindowDc() {
    if (dc_) platform::ReleaseDC(hwnd_, dc_);
  }
  // A copy would release the same DC a second time, so copying is ruled out.
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  platform::HWND hwnd_;
  HDC dc_;
};

int Clamp_Int(std::int64_t v) { return Saturate_Long(v); }

}  // namespace

// pressed_area_ is where the press belongs and hot_area_ is what the mouse is over now. Both must
// match, so an area pops up when the mouse leaves it while held and goes down again when it
// returns, without losing the press.
bool zanScrollBar::Area_Is_Pressed(int area) const {
  return area == hot_area_ && area == pressed_area_ && enabled_;
}

// Draws the arrow buttons and also the scroll-bar-style thumb, which passes direction 0 and so
// gets the frame without a glyph.
void zanScrollBar::Draw_Arrow_Button(const RECT& r, bool pressed, bool enabled, int direction) {
  WindowDc window(window_known_, hwnd_);
  const HDC dc = window.get();
  if (!dc) return;
  const COLORREF face = Translate_Color(kFaceColor);
  const COLORREF highlight = Translate_Color(kHighlightColor);
  const COLORREF shadow = Translate_Color(kShadowColor);
  const COLORREF dark = Translate_Color(kDarkShadowColor);
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  int offset = 0;
  if (pressed && enabled) {
    Draw_Bar_Box(dc, L, T, R, B, shadow, face);
    offset = 1;
  } else {
    // The lines below form two rings around this fill, and their order settles the corners: the
    // shadow and dark lines come last and take the pixels they share with the light ones, such as
    // the top right corner.
    Draw_Bar_Box(dc, L + 2, T + 2, R - 2, B - 1, face, face);
    const COLORREF light = Track_Light_Color();
    Draw_Bar_Line(dc, L, T, R, T, light);
    Draw_Bar_Line(dc, L, T + 1, L, B, light);
    Draw_Bar_Line(dc, L + 1, T + 1, R - 1, T + 1, highlight);
    Draw_Bar_Line(dc, L + 1, T + 2, L + 1, B - 1, highlight);
    Draw_Bar_Line(dc, L + 1, B - 2, R - 1, B - 2, shadow);
    Draw_Bar_Line(dc, R - 2, T + 1, R - 2, B - 1, shadow);
    Draw_Bar_Line(dc, L, B - 1, R, B - 1, dark);
    Draw_Bar_Line(dc, R - 1, T, R - 1, B, dark);
  }
  // These offsets centre the glyph, which is 7 pixels across and 4 deep. In a button from 0 to 16
  // the centre is 8, so Arrow_Up has its apex at (7, 5) and covers x 4 to 10 and y 5 to 8.
  const int C = (L + R) / 2, M = (T + B) / 2;
  int X = 0, Y = 0;
  switch (direction) {
    case Arrow_Up: X = C - 1, Y = M - 3; break;
    case Arrow_Down: X = C - 1, Y = M + 1; break;
    case Arrow_Left: X = C - 3, Y = M - 1; break;
    case Arrow_Right: X = C + 1, Y = M - 1; break;
    default: return;
  }
  X += offset;
  Y += offset;
  if (enabled_) {
    Draw_Arrow_Glyph(dc, X, Y, direction, dark);
  } else {
    // Embossed: a highlight copy one pixel right and down under the shadow glyph.
    Draw_Arrow_Glyph(dc, X + 1, Y + 1, direction, highlight);
    Draw_Arrow_Glyph(dc, X, Y, direction, shadow);
  }
}

void zanScrollBar::Draw_Track(const RECT& r, bool pressed) {
  WindowDc window(window_known_, hwnd_);
  const HDC dc = window.get();
  if (!dc) return;
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  if (shape_.ScrollBarStyle == zanScrollBarStyle) {
    // The chequered pattern follows the parity of x + y in window coordinates, not in the
    // rectangle. Pieces painted at different times therefore join without a seam, which
    // Repaint_Thumb needs when it fills a narrow strip.
    COLORREF even = Translate_Color(kHighlightColor);
    COLORREF odd = Translate_Color(kFaceColor);
    if (pressed) {
      // Flips the three colour channels and leaves the top byte 0, so 0xC0C0C0 becomes 0x3F3F3F.
      even ^= 0xFFFFFFu;
      odd ^= 0xFFFFFFu;
    }
    for (int y = T; y < B; ++y) {
      for (int x = L; x < R; ++x) {
        platform::SetPixel(dc, x, y, ((x + y) & 1) == 0 ? even : odd);
      }
    }
    return;
  }
  // Vertical sliders and other styles show nothing in the groove.
  if (shape_.ScrollBarStyle != zanSliderStyle || Is_Vertical(shape_) || R < L) return;
  // The pointed end of the pointer is h pixels long, and the groove is centred on the remaining
  // body. With T = 0, B = 20 and a pointer size of 7, h is 3; TickStyle 1 gives t = 3 and M = 11,
  // so the groove takes rows 9 to 12.
  const int h = (shape_.SliderPointerSize - 1) / 2;
  const int t = (shape_.TickStyle == 1 || shape_.TickStyle == 3) ? T + h : T;
  const int b = (shape_.TickStyle == 2 || shape_.TickStyle == 3) ? B - h : B;
  const int M = (t + b) / 2;
  const COLORREF back = Translate_Color(back_color_);
  // The two boxes clear what lies above and below the groove, wiping an old pointer away, and
  // leave rows M - 2 to M + 1 to the lines that follow. B + 1 takes in row B, which a GDI
  // rectangle would leave out.
  Draw_Bar_Box(dc, L, T, R, M - 2, back, back);
  Draw_Bar_Box(dc, L, M + 2, R, B + 1, back, back);
  const COLORREF shadow = Translate_Color(kShadowColor);
  const COLORREF highlight = Translate_Color(kHighlightColor);
  const COLORREF light = Track_Light_Color();
  Draw_Bar_Line(dc, L, M - 2, R, M - 2, shadow);
  Draw_Bar_Line(dc, L, M - 1, R, M - 1, Translate_Color(kDarkShadowColor));
  Draw_Bar_Line(dc, L, M, R, M, light);
  Draw_Bar_Line(dc, L, M + 1, R, M + 1, highlight);
  const int right_edge = Clamp_Int(Right_Edge(shape_));
  // The end caps belong to the ends of the whole bar, so a piece draws one only where it touches
  // that end. A piece next to the pointer stays open there.
  if (L == shape_.Left) Draw_Bar_Line(dc, L, M - 2, L, M, shadow);
  if (R == right_edge) Draw_Bar_Line(dc, R - 1, M - 2, R - 1, M + 1, highlight);
  // True exactly when column right_edge - 2 lies in this piece, that is, from L to R - 1.
  if (R >= right_edge - 1 && L < right_edge - 1) {
    platform::SetPixel(dc, right_edge - 2, M - 1, light);
  }
}

void zanScrollBar::Draw_Slider_Pointer(const RECT& r, bool pressed) {
  WindowDc window(window_known_, hwnd_);
  const HDC dc = window.get();
  if (!dc) return;
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const int h = (shape_.SliderPointerSize - 1) / 2;
  std::vector<POINT> points;
  const bool vertical = Is_Vertical(shape_);
  switch (shape_.TickStyle) {
    case 1:
      points = vertical ? std::vector<POINT>{{L, T + h}, {L + h, B}, {R, B}, {R, T}, {L + h, T}}
                        : std::vector<POINT>{{L + h, T}, {R, T + h}, {R, B}, {L, B}, {L, T + h}};
      break;
    case 2:
      points = vertical ? std::vector<POINT>{{R, T + h}, {R - h, B}, {L, B}, {L, T}, {R - h, T}}
                        : std::vector<POINT>{{L + h, B}, {R, B - h}, {R, T}, {L, T}, {L, B - h}};
      break;
    case 3:
      points = vertical ? std::vector<POINT>{{L, T + h}, {L + h, B}, {R - h, B}, {R, T + h},
                                             {R - h, T}, {L + h, T}}
                        : std::vector<POINT>{{L + h, T}, {R, T + h}, {R, B - h}, {L + h, B},
                                             {L, B - h}, {L, T + h}};
      break;
    default: points = {{L, T}, {R, T}, {R, B}, {L, B}}; break;
  }
  const COLORREF light = Track_Light_Color();
  // The first call draws the outer ring and moves the points inward; the second uses those moved
  // points for the inner ring and the fill. Swapping the calls or copying the points between them
  // would lose the double edge.
  Draw_3D_Polygon(dc, points, Translate_Color(kHighlightColor),
                  Translate_Color(kDarkShadowColor), false, 0, true);
  Draw_3D_Polygon(dc, points, light, Translate_Color(kShadowColor), true,
                  pressed ? light : Translate_Color(kFaceColor), false);
}

void zanScrollBar::Draw_Ticks() {
  if (shape_.ScrollBarStyle != zanSliderStyle) return;
  const bool before = shape_.TickStyle == 1 || shape_.TickStyle == 3;
  const bool after = shape_.TickStyle == 2 || shape_.TickStyle == 3;
  if (!before && !after) return;
  WindowDc window(window_known_, hwnd_);
  const HDC dc = window.get();
  if (!dc) return;
  const COLORREF color = Translate_Color(kDarkShadowColor);
  const bool vertical = Is_Vertical(shape_);
  const std::int64_t first_edge = vertical ? shape_.Left : shape_.Top;
  const std::int64_t last_edge = vertical ? Right_Edge(shape_) : Bottom_Edge(shape_);
  const std::int64_t size = shape_.TickSize;
  // e shortens a tick at both ends. With first_edge 0 and size 4, an end tick covers pixels 0 to 3
  // and an inner one with e = 1 covers 1 and 2, as the line's last point is left out.
  const auto tick = [&](std::int64_t P, int e) {
    const int p = Clamp_Int(P);
    if (before) {
      const int from = Clamp_Int(first_edge + e), to = Clamp_Int(first_edge + size - e);
      vertical ? Draw_Bar_Line(dc, from, p, to, p, color) : Draw_Bar_Line(dc, p, from, p, to, color);
    }
    if (after) {
      const int from = Clamp_Int(last_edge - e), to = Clamp_Int(last_edge - size + e);
      vertical ? Draw_Bar_Line(dc, from, p, to, p, color) : Draw_Bar_Line(dc, p, from, p, to, color);
    }
  };
  const std::int64_t min = shape_.Min, max = shape_.Max, step = tick_frequency_;
  const int inner_inset = shape_.TickSize > 3 ? 1 : 0;
  // The number of ticks from Min upwards, formed in 64 bits; tick_frequency_ must be above 0. Min
  // 0, Max 10 and frequency 3 give 4 ticks, at 0, 3, 6 and 9, so Max itself may have none.
  const std::int64_t count = (max - min) / step + 1;
  const std::int64_t along = vertical ? shape_.Height : shape_.Width;
  if (count > 2 * std::max<std::int64_t>(along, 0) + 16) {
    // More ticks than pixels: neighbouring ticks lie less than a pixel apart, so together
    // they mark every column between the first and the last; drawing each would take as
    // long as the range is wide.
    const std::int64_t last_value = min + (count - 1) * step;
    const std::int64_t a = Pointer_Position(min), b = Pointer_Position(last_value);
    for (std::int64_t P = std::min(a, b); P <= std::max(a, b); ++P) tick(P, inner_inset);
    // The end ticks are drawn again at full length over the shortened ones. The far one is long
    // only if the last tick falls on Max.
    tick(a, 0);
    if (last_value == max) tick(b, 0);
    return;
  }
  // V is 64 bits wide, so the step past a Max at the 32-bit limit ends the loop instead of
  // wrapping.
  for (std::int64_t V = min; V <= max; V += step) {
    tick(Pointer_Position(V), (V != min && V != max) ? inner_inset : 0);
  }
}

void zanScrollBar::Paint_Area(int area) {
  const RECT r = Area_Rectangle(area);
  const bool vertical = Is_Vertical(shape_);
  switch (area) {
    case Decrease_Arrow_Area:
    case Increase_Arrow_Area:
      if (shape_.ScrollBarStyle != zanScrollBarStyle) return;
      Draw_Arrow_Button(r, Area_Is_Pressed(area), enabled_,
                        area == Decrease_Arrow_Area ? (vertical ? Arrow_Up : Arrow_Left)
                                                    : (vertical ? Arrow_Down : Arrow_Right));
      return;
    case Thumb_Area:
      // Recorded even when no thumb is drawn, so the next Repaint_Thumb starts from the place
      // painted last.
      thumb_rect_ = r;
      if (!enabled_) {
        Draw_Track(r, false);  // a disabled bar shows no thumb
      } else if (shape_.ScrollBarStyle == zanScrollBarStyle) {
        Draw_Arrow_Button(r, false, true, 0);
      } else {
        Draw_Slider_Pointer(r, Area_Is_Pressed(Thumb_Area));
      }
      return;
    case Decrease_Page_Area:
    case Increase_Page_Area: Draw_Track(r, Area_Is_Pressed(area)); return;
    // No_Area draws nothing, so the mouse code can pass its old pressed area without testing it.
    default: return;
  }
}

void zanScrollBar::Paint_All() {
  if (!visible_) return;
  if (shape_.ScrollBarStyle == zanSliderStyle) Draw_Ticks();
  // The thumb follows the page areas so that it lies on top wherever the track meets it.
  for (int area : {Decrease_Page_Area, Increase_Page_Area, Thumb_Area, Decrease_Arrow_Area,
                   Increase_Arrow_Area}) {
    Paint_Area(area);
  }
}

// Moves the drawn thumb to its present place without repainting the whole bar. The old rectangle
// must be copied first, because Paint_Area overwrites thumb_rect_.
void zanScrollBar::Repaint_Thumb() {
  RECT old = thumb_rect_;
  if (shape_.ScrollBarStyle == zanScrollBarStyle) {
    Paint_Area(Thumb_Area);
    RECT uncovered{};
    // A thumb sliding along the bar uncovers a single strip: moving from 40..60 to 45..65 leaves
    // 40..45. Painting the new thumb first and then only that strip avoids a moment without a
    // thumb.
    if (platform::SubtractRect(&uncovered, &old, &thumb_rect_) &&
        !platform::IsRectEmpty(&uncovered)) {
      Draw_Track(uncovered, false);
    }
    return;
  }
  // The pointer's right column belongs to it, but Draw_Track stops before R. A pointer at 30..36
  // needs R = 37 to be wiped fully; the bottom row is already covered there.
  ++old.right;
  Draw_Track(old, false);
  Paint_Area(Thumb_Area);
}

}  // namespace korvo
