// Painting of the button panel: the frame, each button in its state and display style with its
// picture, and the scroll arrows, drawn with the panel's own drawing methods on its backing
// image. Boxes, lines and points cover exactly the pixels stated: a line includes both ends.
// The focus mark is the forms layer's, at the place the panel names.
#include <algorithm>
#include <cmath>

#include "controls/button_panel.h"
#include "foundation/round_long.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace korvo {

namespace {

// With the top bit set an OLE_COLOR names a system colour by its index instead of an RGB value, so
// these follow the user's colour scheme.
constexpr platform::OLE_COLOR kSelectionColor = 0x8000000Du;  // selected items
constexpr platform::OLE_COLOR kSystemHighlight = 0x80000014u;
constexpr platform::OLE_COLOR kSystemShadow = 0x80000010u;
constexpr platform::OLE_COLOR kSystemDarkShadow = 0x80000015u;

// Arrow directions.
constexpr std::int32_t kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

}  // namespace

// Paints from back to front, so that the fill does not cover what belongs on top. In design mode
// it shows a box with the control's name instead and returns before any button is painted.
void zanButtonPanel::Refresh() {
  const Panel_Scale s = Scale();
  if (Design_Mode()) {
    const std::int32_t right = s.Left + s.Width - 2, bottom = s.Top + s.Height - 2;
    Draw_Box(s.Left, s.Top, right, bottom, engine_.PanelColor, true);
    if (engine_.BorderStyle != 0) {
      Paint_Frame();
    } else {
      Draw_Box(s.Left, s.Top, right, bottom, engine_.ButtonDarkShadowColor, false);
    }
    set_CurrentX(static_cast<float>(engine_.Left_Edge()));
    set_CurrentY(static_cast<float>(engine_.Top_Edge()));
    Print(Ambient().DisplayName);
    return;
  }
  if (engine_.BorderStyle == 1) {
    Draw_Box(s.Left, s.Top, s.Left + s.Width - 1, s.Top + s.Height - 1, engine_.PanelColor,
             true);
    Paint_Frame();
  } else {
    const std::int32_t left = engine_.Left_Edge(), top = engine_.Top_Edge();
    const std::int32_t right = engine_.Right_Edge(), bottom = engine_.Bottom_Edge();
    // The edges are inclusive: equal ones still leave one pixel to fill, while left > right means
    // there is no room inside the margins.
    if (left <= right && top <= bottom) Draw_Box(left, top, right, bottom, engine_.PanelColor, true);
  }
  Paint_All_Buttons();
  if (Panel_Scrollbar) Panel_Scrollbar->set_AutoPaint(true);
}

// Both corners are included. If either side is one pixel wide the box becomes a line and filled
// has no effect; with both points equal, Line sets nothing and PSet gives the one pixel.
void zanButtonPanel::Draw_Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              platform::OLE_COLOR color, bool filled) {
  const auto f = [](std::int32_t v) { return static_cast<float>(v); };
  if (x1 != x2 && y1 != y2) {
    Line(f(x1), f(y1), f(x2), f(y2), color, filled ? kBoxFill : kBox);
  } else {
    // A line leaves out its end point: set it too, so the line holds both ends.
    Line(f(x1), f(y1), f(x2), f(y2), color);
    PSet(f(x2), f(y2), color);
  }
}

// The point x, y is the tip, and the head widens from there over three more lines. Pointing up at
// 10, 5 it sets that pixel, then 9 to 11 in row 6, 8 to 12 in row 7 and 7 to 13 in row 8.
void zanButtonPanel::Draw_Arrow(std::int32_t x, std::int32_t y, std::int32_t direction,
                                platform::OLE_COLOR color) {
  const std::int32_t s = direction == kUp || direction == kLeft ? 1 : -1;
  PSet(static_cast<float>(x), static_cast<float>(y), color);
  for (std::int32_t i = s; std::abs(i) <= 3; i += s) {
    const std::int32_t a = std::abs(i);
    if (direction == kRight || direction == kLeft) {
      Draw_Box(x + i, y - a, x + i, y + a, color, false);
    } else {
      Draw_Box(x - a, y + i, x + a, y + i, color, false);
    }
  }
}

void zanButtonPanel::Draw_Picture(const platform::Picture& picture, std::int32_t x,
                                  std::int32_t y, std::int32_t w, std::int32_t h,
                                  bool disabled) {
  const std::int32_t pw = platform::himetric_to_pixels(picture.Width());
  const std::int32_t ph = platform::himetric_to_pixels(picture.Height());
  // Also keeps the divisions below from meeting a zero.
  if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return;
  const auto f = [](double v) { return static_cast<float>(v); };
  if (engine_.StretchPictures && !engine_.CropPictures) {
    // The whole picture keeps its proportions, centred across its shorter side.
    if (pw >= ph) {
      // A 32 by 16 picture in a 20 by 20 area gets height 16 / 32 * 20 = 10 and starts 20 / 2 - 10
      // / 2 = 5 pixels down.
      const double height = static_cast<double>(ph) / pw * w;
      PaintPicture(picture, f(x), f(Round_Long(y + h / 2.0 - height / 2)), f(w),
                   f(Round_Long(height)));
    } else {
      const double width = static_cast<double>(pw) / ph * h;
      PaintPicture(picture, f(Round_Long(x + w / 2.0 - width / 2)), f(y), f(Round_Long(width)),
                   f(h));
    }
    return;
  }
  if (engine_.StretchPictures) {
    // The area is filled and the picture cropped evenly on its longer side.
    double sx = 0, sy = 0, sw = pw, sh = ph;
    if (pw <= ph) {
      // The part to copy is measured in the picture's pixels. For 16 by 32 in a 20 by 20 area sh
      // is 16 and sy is 16 - 8 = 8, so rows 8 to 23 fill the area.
      sh = static_cast<double>(h) / w * pw;
      sy = ph / 2.0 - sh / 2;
    } else {
      sw = static_cast<double>(w) / h * ph;
      sx = pw / 2.0 - sw / 2;
    }
    PaintPicture(picture, f(x), f(y), f(w), f(h), f(Round_Long(sx)), f(Round_Long(sy)),
                 f(Round_Long(sw)), f(Round_Long(sh)));
    return;
  }
  // At its own size, centred; a picture larger than the area is cropped evenly.
  std::int32_t dx = x, sx = 0, dy = y, sy = 0;
  if (w > pw || disabled) {
    // A 16 pixel picture in 20 pixels moves in by (20 - 16 + 1) / 2 = 2. A disabled picture goes
    // this way even when it is too large: its offset turns negative and the clip region cuts off
    // the rest.
    dx = x + (w - pw + 1) / 2;
  } else {
    // The area stays full and the picture's first columns are skipped: 24 pixels in 20 gives (24 -
    // 20 - 1) / 2 = 1. For equal widths -1 / 2 truncates to 0.
    sx = (pw - w - 1) / 2;
  }
  if (h > ph || disabled) {
    dy = y + (h - ph + 1) / 2;
  } else {
    sy = (ph - h - 1) / 2;
  }
  if (disabled) {
    Draw_Disabled_Picture(picture, dx, dy, x, y, x + w, y + h);
    return;
  }
  // Source and target get the same size, so nothing is scaled: no more than the area holds, and no
  // more than the picture has left after the skipped part.
  const std::int32_t cw = std::min(w, pw - sx), ch = std::min(h, ph - sy);
  PaintPicture(picture, f(dx), f(dy), f(cw), f(ch), f(sx), f(sy), f(cw), f(ch));
}

// Lets DrawState make the disabled look on the window's device context. It handles bitmaps and
// icons only; for any other type nothing is drawn.
void zanButtonPanel::Draw_Disabled_Picture(const platform::Picture& picture, std::int32_t x,
                                           std::int32_t y, std::int32_t clip_left,
                                           std::int32_t clip_top, std::int32_t clip_right,
                                           std::int32_t clip_bottom) {
  platform::UINT type = 0;
  if (picture.Type() == platform::PICTYPE_BITMAP) {
    type = platform::DST_BITMAP;
  } else if (picture.Type() == platform::PICTYPE_ICON) {
    type = platform::DST_ICON;
  } else {
    return;
  }
  const platform::HWND window = hWnd();
  const platform::HDC dc = platform::GetDC(window);
  if (!dc) return;
  const int saved = platform::SaveDC(dc);
  // A region leaves out its right and bottom edges, so the caller's x + w and y + h give exactly w
  // by h pixels.
  const platform::HRGN clip = platform::CreateRectRgn(clip_left, clip_top, clip_right, clip_bottom);
  platform::SelectClipRgn(dc, clip);
  platform::DrawState(dc, nullptr, nullptr, static_cast<platform::LPARAM>(picture.Handle()), 0, x,
                      y, 0, 0, type | platform::DSS_DISABLED);
  // Brings back the clipping from before, so that the context is not returned still cut to this
  // button.
  platform::RestoreDC(dc, saved);
  platform::DeleteObject(clip);
  platform::ReleaseDC(window, dc);
}

// Chooses the picture, draws the box for the state and look, then puts the picture or arrow heads
// on top. An invalid, hidden or out-of-view button is ignored, so callers may pass an index
// unchecked.
void zanButtonPanel::Paint_Button(std::int32_t index) {
  if (!engine_.Is_Valid_Index(index)) return;
  const Button_Record& b = engine_.Button(index);
  if (!b.Shown || !b.In_View) return;
  std::int32_t L = 0, T = 0, R = 0, B = 0;
  engine_.Button_Rectangle(index, L, T, R, B);
  const bool held_or_down = b.State == Button_Held || b.State == Button_Down;

  // The picture, and whether it is embossed.
  const platform::Picture* picture = nullptr;
  bool embossed = false;
  const auto down_or_plain = [&b] {
    return b.Down_Picture ? b.Down_Picture.get() : b.Picture.get();
  };
  // Each state falls back when its own picture is missing: down to plain, and disabled to the
  // matching enabled picture, which is then embossed to show the difference.
  if (b.Enabled) {
    picture = held_or_down ? down_or_plain() : b.Picture.get();
  } else if (held_or_down) {
    if (b.Disabled_Down_Picture) {
      picture = b.Disabled_Down_Picture.get();
    } else {
      picture = down_or_plain();
      embossed = true;
    }
  } else if (b.Disabled_Picture) {
    picture = b.Disabled_Picture.get();
  } else {
    picture = b.Picture.get();
    embossed = true;
  }

  const bool arrow = b.Arrow_Kind != 0;
  // Look 0 has raised or sunken edges, 1 is flat with a selection frame, 2 is flat without one.
  // Arrows take 0 in every style, and so does the hot button in style 2.
  std::int32_t look = arrow ? 0 : engine_.DisplayStyle;
  if (!arrow && engine_.DisplayStyle == 2 && index == engine_.Hover_Index) look = 0;
  // With L = 0 and R = 23 the area is 19 wide and covers 2 to 20. Pixel 21 stays free for the
  // shift by d when the button is held. Look 1 does not shift, so it takes that pixel as well.
  std::int32_t area_w = R - L - 4, area_h = B - T - 4;
  if (look == 1) {
    ++area_w;
    ++area_h;
  }
  std::int32_t d = 0;

  const platform::OLE_COLOR face = engine_.ButtonFaceColor;
  const platform::OLE_COLOR highlight = engine_.ButtonHighlightColor;
  const platform::OLE_COLOR shadow = engine_.ButtonShadowColor;
  const platform::OLE_COLOR dark = engine_.ButtonDarkShadowColor;
  if (b.State == Button_Up) {
    if (look == 0) {
      Draw_Box(L + 1, T + 1, R - 2, B - 2, face, true);
      Draw_Box(L, T, R - 1, T, highlight, false);
      Draw_Box(L, T + 1, L, B - 1, highlight, false);
      Draw_Box(L + 1, B - 1, R - 1, B - 1, shadow, false);
      Draw_Box(R - 1, T + 1, R - 1, B - 2, shadow, false);
      Draw_Box(L, B, R, B, dark, false);
      Draw_Box(R, T, R, B - 1, dark, false);
    } else if (look == 1 || look == 2) {
      Draw_Box(L, T, R, B, face, true);
    }
  } else if (held_or_down) {
    if (look == 0) {
      // An enabled button that is down gets a face of its own, which tells it from one merely held
      // by the mouse.
      if (b.State == Button_Down && b.Enabled) {
        Draw_Box(L + 1, T + 1, R - 2, B - 2, engine_.Light_Tone_Color, true);
        Draw_Box(L + 1, B - 1, R - 1, B - 1, face, false);
        Draw_Box(R - 1, T + 1, R - 1, B - 2, face, false);
      } else {
        Draw_Box(L + 1, T + 1, R - 1, B - 1, face, true);
      }
      Draw_Box(L, T, R - 1, T, dark, false);
      Draw_Box(L, T + 1, L, B - 1, dark, false);
      Draw_Box(L + 1, T + 1, R - 2, T + 1, shadow, false);
      Draw_Box(L + 1, T + 2, L + 1, B - 2, shadow, false);
      Draw_Box(L, B, R, B, highlight, false);
      Draw_Box(R, T, R, B - 1, highlight, false);
      // Moves the picture or arrow one pixel right and down, along with the sunken edges.
      d = 1;
    } else if (look == 1) {
      Draw_Box(L + 2, T + 2, R - 2, B - 2, face, true);
      Draw_Box(L, T, R, B, kSelectionColor, false);
      Draw_Box(L + 1, T + 1, R - 1, B - 1, kSelectionColor, false);
    } else if (look == 2) {
      Draw_Box(L, T, R, B, face, true);
    }
  } else {
    return;  // spacers and line breaks leave the panel's background
  }

  if (arrow) {
    Paint_Arrow_Heads(b, L, T, R, B, d);
  } else if (picture) {
    Draw_Picture(*picture, L + 2 + d, T + 2 + d, area_w, area_h, embossed);
  }
}

void zanButtonPanel::Paint_Arrow_Heads(const Button_Record& arrow, std::int32_t L,
                                       std::int32_t T, std::int32_t R, std::int32_t B,
                                       std::int32_t d) {
  const bool back = arrow.Arrow_Kind == Arrow_Page_Back || arrow.Arrow_Kind == Arrow_Step_Back;
  const bool page = arrow.Arrow_Kind == Arrow_Page_Back || arrow.Arrow_Kind == Arrow_Page_Forward;
  const bool column = engine_.ScrollState == 2;
  const std::int32_t direction = column ? (back ? kUp : kDown) : (back ? kLeft : kRight);
  const platform::OLE_COLOR color =
      arrow.Enabled ? engine_.ButtonDarkShadowColor : engine_.ButtonShadowColor;
  // The tip's place along the arrow, and the middle across it.
  std::int32_t tip = 0;
  // Tips lie 2 pixels in from the top or left but 3 from the bottom or right, which leaves room
  // for d: with B = 23 a down arrow's tip is at 20, or 21 when held.
  switch (direction) {
    case kUp: tip = T + 2; break;
    case kDown: tip = B - 3; break;
    case kLeft: tip = L + 2; break;
    default: tip = R - 3; break;
  }
  const std::int32_t m = column ? static_cast<std::int32_t>(std::floor((L + R) / 2.0))
                                : static_cast<std::int32_t>(std::floor((T + B) / 2.0));
  const auto head = [&](std::int32_t across) {
    if (column) {
      Draw_Arrow(across + d, tip + d, direction, color);
    } else {
      Draw_Arrow(tip + d, across + d, direction, color);
    }
  };
  if (page) {
    // A head is 7 across, so middles 4 to each side cover m - 7 to m - 1 and m + 1 to m + 7, with
    // one free pixel between them.
    head(m - 4);
    head(m + 4);
  } else {
    head(m);
  }
}

// The background is not cleared, so a button that is no longer shown stays visible until Refresh
// fills the panel.
void zanButtonPanel::Paint_All_Buttons() {
  for (std::int32_t i = 1; i <= engine_.Button_Count(); ++i) Paint_Button(i);
}

void zanButtonPanel::Paint_Frame() {
  const Panel_Scale s = Scale();
  if (engine_.BorderStyle == 1) {
    // With a caption the top line drops by half the label's height: a label 12 high at Top 0 gives
    // t = 6.
    const std::int32_t t =
        engine_.FrameCaption.empty() ? s.Top : s.Top + Round_Long(Frame_Label->Height() / 2.0);
    // The light box lies one pixel right of and below the dark one, which is drawn second and wins
    // where they cross; together they look like a groove.
    Draw_Box(s.Left + 1, t + 1, s.Left + s.Width - 1, s.Top + s.Height - 1, kSystemHighlight,
             false);
    Draw_Box(s.Left, t, s.Left + s.Width - 2, s.Top + s.Height - 2, kSystemShadow, false);
    // Both boxes miss these two corners, bottom left and top right.
    PSet(static_cast<float>(s.Left), static_cast<float>(s.Top + s.Height - 1), kSystemHighlight);
    PSet(static_cast<float>(s.Left + s.Width - 1), static_cast<float>(t), kSystemHighlight);
  } else if (engine_.BorderStyle == 2) {
    // W and H are not sizes but the first column and row past the panel, so W - 1 and H - 1 are
    // the last ones inside.
    const std::int32_t W = s.Left + s.Width, H = s.Top + s.Height;
    const platform::OLE_COLOR light =
        Button_Panel_Engine::Light_Tone(engine_.ButtonFaceColor, engine_.ButtonHighlightColor);
    Draw_Box(s.Left, s.Top, W - 2, s.Top, kSystemDarkShadow, false);
    Draw_Box(s.Left, s.Top, s.Left, H - 2, kSystemDarkShadow, false);
    Draw_Box(s.Left + 1, s.Top + 1, W - 3, s.Top + 1, kSystemShadow, false);
    Draw_Box(s.Left + 1, s.Top + 1, s.Left + 1, H - 3, kSystemShadow, false);
    Draw_Box(W - 2, s.Top + 1, W - 2, H - 1, light, false);
    Draw_Box(s.Left + 1, H - 2, W - 2, H - 2, light, false);
    Draw_Box(W - 1, s.Top, W - 1, H, kSystemHighlight, false);
    Draw_Box(s.Left, H - 1, W - 1, H - 1, kSystemHighlight, false);
  }
}

// Gives the area between the inner edges. A QRect built from two points includes both, which
// matches the inclusive edges. With no room inside the margins it is empty, and the whole client
// area is used.
std::optional<QRect> zanButtonPanel::focus_rect() const {
  const auto px = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  const QRect room(QPoint(px(x_to_px(engine_.Left_Edge())), px(y_to_px(engine_.Top_Edge()))),
                   QPoint(px(x_to_px(engine_.Right_Edge())), px(y_to_px(engine_.Bottom_Edge()))));
  if (room.isEmpty()) return QRect(0, 0, client_width(), client_height());
  return room;
}

}  // namespace korvo
