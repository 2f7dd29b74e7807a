/*
 * Keeps the panel's records in one vector, couples their states by ButtonMode and computes where
 * each one lies. The edges come from the scale rectangle, border, offsets and scroll controls;
 * Fit_Run measures how many records fit between them, and Layout_Buttons uses both to write the
 * rectangles and the In_View flags that Hit_Test and Scroll_Step read later. First_Shown is the
 * shared scroll position, clamped whenever First_Index(2) is asked for. Inserting or removing a
 * record does not lay out, so Layout_Buttons has to follow; inserting the arrows and scrolling do
 * it themselves and then ask the view to repaint.
 */
#include "controls/button_panel_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/scroll_bar.h"

namespace korvo {

namespace {

// Int of the runtime: the next lower whole number.
std::int32_t Int_Of(double v) { return static_cast<std::int32_t>(std::floor(v)); }

}  // namespace

Button_Panel_Engine::Button_Panel_Engine(Button_Panel_View& view) : view_(view) {
  // Slot 0 must exist from the start: Button_Count() is the size less one, so an empty vector
  // would count -1.
  Buttons.resize(1);
  Row_Starts.resize(1);
}

void Button_Panel_Engine::Set_Defaults() {
  PanelColor = 0x8000000Fu;
  ButtonDarkShadowColor = 0x80000015u;
  ButtonShadowColor = 0x80000010u;
  ButtonFaceColor = 0x8000000Fu;
  ButtonHighlightColor = 0x80000014u;
  ButtonDropColor = 255;
  CenterButtonsHorizontal = false;
  CenterButtonsVertical = false;
  ButtonWidth = 25;
  ButtonHeight = 25;
  ButtonPictureWidth = 20;
  ButtonPictureHeight = 20;
  FrameCaption.clear();
  DisplayStyle = 0;
  BorderStyle = 0;
  ButtonMode = 0;
  AllowRearrange = false;
  ScrollState = 0;
  AutoPaint = true;
  StretchPictures = false;
  CropPictures = false;
  HorizontalSpacing = 1;
  VerticalSpacing = 1;
  HorizontalSpacerWidth = 2;
  VerticalSpacerHeight = 2;
  HorizontalOffset = 1;
  VerticalOffset = 1;
  Light_Tone_Color = Light_Tone(ButtonFaceColor, ButtonHighlightColor);
}

// ---------------------------------------------------------------------------------------
// Records

std::int32_t Button_Panel_Engine::First_Index(std::int32_t which) {
  switch (which) {
    case 0:
      return 1;
    case 1:
      return Arrow_Count + 1;
    case 2:
      // The lower limit is applied last. With four arrows and no ordinary record the count is 4
      // and the result 5, so callers have to check the index before they read a record.
      if (First_Shown > Button_Count()) First_Shown = Button_Count();
      if (First_Shown < Arrow_Count + 1) First_Shown = Arrow_Count + 1;
      return std::max<std::int32_t>(First_Shown, 1);
    default:
      return 1;
  }
}

std::int32_t Button_Panel_Engine::Index_Of_ID(std::int32_t id) const {
  for (std::int32_t i = Arrow_Count + 1; i <= Button_Count(); ++i) {
    if (Button(i).ID == id) return i;
  }
  return 0;
}

void Button_Panel_Engine::Button_Rectangle(std::int32_t index, std::int32_t& left,
                                           std::int32_t& top, std::int32_t& right,
                                           std::int32_t& bottom) const {
  if (!Is_Valid_Index(index)) {
    left = top = right = bottom = -1;
    return;
  }
  const Button_Record& b = Button(index);
  left = b.Left;
  top = b.Top;
  right = b.Right - 1;
  bottom = b.Bottom - 1;
}

std::int32_t Button_Panel_Engine::Hit_Test(float X, float Y) const {
  for (std::int32_t i = 1; i <= Button_Count(); ++i) {
    const Button_Record& b = Button(i);
    if (!b.Shown || !b.In_View || !b.Enabled) continue;
    // A spacer enabled by the host (Enabled with -2, or a mode 2 switch) still takes no press.
    if (b.State >= Spacer_Horizontal && b.State <= Row_Break) continue;
    // The point must not pass the last inclusive pixel: with Left 1 and Right 26 an X of 25 hits
    // and 25.5 does not.
    if (X >= b.Left && X <= b.Right - 1 && Y >= b.Top && Y <= b.Bottom - 1) return i;
  }
  return 0;
}

void Button_Panel_Engine::Release_Pictures(std::int32_t index) {
  if (!Is_Valid_Index(index)) return;
  Button_Record& b = Button(index);
  b.Picture.reset();
  b.Disabled_Picture.reset();
  b.Down_Picture.reset();
}

std::int32_t Button_Panel_Engine::Insert_Record(Button_Record record, std::int32_t at) {
  // A position among the arrows or past the end turns into an append, which keeps the arrows in
  // slots 1 to Arrow_Count.
  if (at < First_Index(1) || at > Button_Count()) at = Button_Count() + 1;
  Buttons.insert(Buttons.begin() + at, std::move(record));
  return at;
}

void Button_Panel_Engine::Remove_Record(std::int32_t index) {
  if (!Is_Valid_Index(index)) return;
  Buttons.erase(Buttons.begin() + index);
}

void Button_Panel_Engine::Clear_Records() {
  for (std::int32_t i = Arrow_Count + 1; i <= Button_Count(); ++i) Release_Pictures(i);
  Buttons.resize(static_cast<std::size_t>(Arrow_Count) + 1);
}

// ---------------------------------------------------------------------------------------
// Scroll arrows

void Button_Panel_Engine::Insert_Scroll_Arrows() {
  if (Arrow_Count > 0) return;
  std::vector<Button_Record> arrows(4);
  for (std::int32_t k = 0; k < 4; ++k) {
    Button_Record& a = arrows[static_cast<std::size_t>(k)];
    a.ID = -1;
    a.State = Button_Up;
    a.Enabled = true;
    a.Shown = false;
    a.Arrow_Kind = k + 1;
  }
  Buttons.insert(Buttons.begin() + 1, arrows.begin(), arrows.end());
  // The ordinary records have just moved up by four, so Arrow_Count has to change before the
  // layout, which finds them through it.
  Arrow_Count = 4;
  Layout_Buttons();
  view_.Refresh_If_AutoPaint();
}

void Button_Panel_Engine::Set_Scroll_Arrows(bool back_shown, bool back_enabled,
                                            bool forward_shown, bool forward_enabled) {
  for (std::int32_t i = 1; i <= Arrow_Count; ++i) {
    Button_Record& a = Button(i);
    const bool back = a.Arrow_Kind == Arrow_Page_Back || a.Arrow_Kind == Arrow_Step_Back;
    a.Shown = back ? back_shown : forward_shown;
    a.Enabled = back ? back_enabled : forward_enabled;
  }
}

// ---------------------------------------------------------------------------------------
// States and modes

void Button_Panel_Engine::Set_Down(std::int32_t index, bool down) {
  if (!Is_Valid_Index(index)) return;
  std::int32_t& state = Button(index).State;
  if (down && state == Button_Up) state = Button_Down;
  if (!down && state == Button_Down) state = Button_Up;
}

void Button_Panel_Engine::Make_Exclusive(std::int32_t index) {
  for (std::int32_t i = Arrow_Count + 1; i <= Button_Count(); ++i) Set_Down(i, i == index);
}

void Button_Panel_Engine::Set_Button_State(std::int32_t index, std::int32_t state,
                                           std::int32_t shift) {
  if (!Is_Valid_Index(index)) return;
  Button(index).State = state;
  const std::int32_t first = First_Index(1);
  const bool with_shift = (shift & Shift_Key) != 0;
  const bool with_ctrl = (shift & Ctrl_Key) != 0;
  switch (ButtonMode) {
    case 3:
      // Setting the button that is down to up ends with it down again, so this mode does not let
      // go of its last button.
      Make_Exclusive(index);
      break;
    case 4:
      // Unlike mode 3, the button itself keeps the state just stored, so setting it up can leave
      // none down.
      for (std::int32_t i = first; i <= Button_Count(); ++i) {
        if (i != index) Set_Down(i, false);
      }
      break;
    case 1: {
      if (Button_Count() <= first) break;
      if (index == first) {
        Button(first).State = Button_Down;
      } else {
        if (!with_ctrl) Make_Exclusive(index);
        bool any_up = false, any_down = false;
        for (std::int32_t i = first + 1; i <= Button_Count(); ++i) {
          any_up = any_up || Button(i).State == Button_Up;
          any_down = any_down || Button(i).State == Button_Down;
        }
        // The first button stands for the rest as a whole: when no other is up or no other is
        // down, it goes down and Make_Exclusive raises the others. With three others, two of them
        // down and Ctrl held, setting the third down ends with only the first down.
        if (!any_up || !any_down) {
          Button(first).State = Button_Down;
        } else {
          Button(first).State = Button_Up;
        }
      }
      if (Button(first).State == Button_Down) Make_Exclusive(first);
      break;
    }
    case 2:
      if (index == first) {
        for (std::int32_t i = first + 1; i <= Button_Count(); ++i) {
          Button(i).Enabled = state == Button_Down;
        }
      } else if (Is_Valid_Index(first)) {
        // Make_Exclusive raises the switch in the first record too, so its state is saved and put
        // back.
        const std::int32_t switch_state = Button(first).State;
        Make_Exclusive(index);
        Button(first).State = switch_state;
      }
      break;
    case 6: {
      if (with_shift) {
        if (Is_Valid_Index(Anchor_Index)) {
          // Shift wins over Ctrl. With the anchor at 3 and index 6, buttons 3 to 6 go down and the
          // others up; the anchor stays at 3, so the next Shift range starts there again.
          const std::int32_t low = std::min(Anchor_Index, index);
          const std::int32_t high = std::max(Anchor_Index, index);
          for (std::int32_t i = first; i <= Button_Count(); ++i) {
            Set_Down(i, i >= low && i <= high);
          }
        } else {
          Set_Down(index, true);
        }
      } else if (!with_ctrl) {
        Make_Exclusive(index);
      }
      std::int32_t down = 0, last_down = 0;
      for (std::int32_t i = first; i <= Button_Count(); ++i) {
        if (Button(i).State == Button_Down) {
          ++down;
          last_down = i;
        }
      }
      // A single button down becomes the anchor and none clears it; with several down the earlier
      // anchor stays.
      if (down == 1) Anchor_Index = last_down;
      if (down == 0) Anchor_Index = 0;
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Measures

std::int32_t Button_Panel_Engine::Arrow_Size() const {
  return ScrollState == 1 || ScrollState == 2 ? 9 : 0;
}

std::int32_t Button_Panel_Engine::Border_Width() const { return BorderStyle == 1 ? 2 : 0; }

std::int32_t Button_Panel_Engine::Top_Border_Height() const {
  if (BorderStyle != 1) return 0;
  if (!FrameCaption.empty() && view_.Frame_Label_Visible()) return view_.Frame_Label_Height();
  return 2;
}

std::int32_t Button_Panel_Engine::Left_Edge() const {
  return HorizontalOffset + (ScrollState == 1 ? 2 * Arrow_Size() : 0) + Border_Width();
}

std::int32_t Button_Panel_Engine::Top_Edge() const {
  return VerticalOffset + (ScrollState == 2 ? 2 * Arrow_Size() : 0) + Top_Border_Height();
}

std::int32_t Button_Panel_Engine::Right_Edge() const {
  const Panel_Scale s = view_.Scale();
  std::int32_t edge = s.Left + s.Width - 1;
  if (ScrollState == 1) edge -= 2 * Arrow_Size();
  if (ScrollState == 3 && Panel_Scrollbar && Panel_Scrollbar->Visible()) {
    edge -= Panel_Scrollbar->Width();
  }
  return edge - Border_Width();
}

std::int32_t Button_Panel_Engine::Bottom_Edge() const {
  const Panel_Scale s = view_.Scale();
  std::int32_t edge = s.Top + s.Height - 1;
  if (ScrollState == 2) edge -= 2 * Arrow_Size();
  return edge - Border_Width();
}

std::int32_t Button_Panel_Engine::Item_Width(std::int32_t index) const {
  if (!Is_Valid_Index(index)) return 0;
  switch (Button(index).State) {
    case Spacer_Horizontal:
      return HorizontalSpacerWidth;
    case Row_Break:
      // A row break has no width but a full button height, so a row holding nothing else still
      // takes up a line.
      return 0;
    default:
      return ButtonWidth;
  }
}

std::int32_t Button_Panel_Engine::Item_Height(std::int32_t index) const {
  if (!Is_Valid_Index(index)) return 0;
  return Button(index).State == Spacer_Vertical ? VerticalSpacerHeight : ButtonHeight;
}

// ---------------------------------------------------------------------------------------
// Layout and scrolling

void Button_Panel_Engine::Fit_Run(std::int32_t start, std::int32_t end, std::int32_t& last,
                                  std::int32_t& available, std::int32_t& used) const {
  if (ScrollState == 0) {
    used = 0;
    // Here last and available stay untouched, so callers initialise them.
    return;
  }
  const bool vertical = ScrollState == 2;
  const std::int32_t near_edge = vertical ? Top_Edge() : Left_Edge();
  const std::int32_t far_edge = vertical ? Bottom_Edge() : Right_Edge();
  const std::int32_t gap = vertical ? VerticalSpacing : HorizontalSpacing;
  available = far_edge - near_edge + 1;
  last = 0;
  used = 0;
  const std::int32_t step = start <= end ? 1 : -1;
  // Totals in 64 bits: many records of large sizes cannot wrap around.
  std::int64_t total = 0;
  for (std::int32_t i = start; Is_Valid_Index(i) && (step > 0 ? i <= end : i >= end); i += step) {
    // The gap counts only between records. In 100 pixels, 25-pixel buttons with a gap of 1 total
    // 25, 51, 77 and 103: three fit, and used stays 77.
    if (i != start) total += gap;
    total += vertical ? Item_Height(i) : Item_Width(i);
    if (total > available) break;
    used = static_cast<std::int32_t>(total);
    last = i;
  }
}

void Button_Panel_Engine::Build_Row_Table() {
  Row_Starts.assign(2, 0);
  Row_Count = 1;
  Row_Starts[1] = First_Index(1);
  std::int32_t s = Row_Starts[1];
  for (;;) {
    std::int32_t last = 0, available = 0, used = 0;
    Fit_Run(s, Button_Count(), last, available, used);
    // A record wider than the area fits nowhere: it makes a row of its own, so the table ends.
    const std::int32_t next = last >= s ? last + 1 : s + 1;
    // Each round moves next past s, so the loop ends. With room for three records in a row, eight
    // records and no arrows give the starts 1, 4 and 7; an empty panel still counts one row.
    if (next > Button_Count()) break;
    ++Row_Count;
    Row_Starts.push_back(next);
    s = next;
  }
  // Page_Rows is one less than the quotient: between the edges 1 and 199 with a pitch of 26, 198 /
  // 26 is 7 and Page_Rows becomes 6.
  const std::int32_t h = ButtonHeight + VerticalSpacing;
  // A row pitch of 0 (or less) cannot divide the height: one row a page.
  Page_Rows = h <= 0 ? 1 : (Bottom_Edge() - Top_Edge()) / h - 1;
}

void Button_Panel_Engine::Place_Scroll_Controls() {
  const Panel_Scale s = view_.Scale();
  if (zanScrollBar* bar = Panel_Scrollbar) {
    if (ScrollState == 3) bar->set_Visible(true);
    if (bar->Visible()) {
      bar->set_AutoPaint(false);
      bar->set_Width(16);
      // Right_Edge() takes off the width of a visible bar, so visibility and width are set first.
      // In a borderless 200-pixel panel it gives 183, and the bar fills 184 to 199.
      bar->set_Left(Right_Edge() + 1);
      bar->set_Top(s.Top + Top_Border_Height());
      bar->set_Height(s.Height - Top_Border_Height() - Border_Width());
      Build_Row_Table();
      bar->set_Min(1);
      bar->set_LargeChange(Page_Rows + 1);
      // Max is the row that, put on top, brings the last row to the bottom of the page. With 20
      // rows and Page_Rows 6 it is 14, for rows 14 to 20; with seven rows or fewer it is Min.
      bar->set_Max(Row_Count - bar->LargeChange() >= bar->Min() ? Row_Count - Page_Rows
                                                                 : bar->Min());
      bar->set_SmallChange(1);
    }
  }
  // In ScrollState 0 and 3 the size is 0, so the arrows get empty rectangles that Hit_Test cannot
  // hit.
  const std::int32_t size = Arrow_Size();
  for (std::int32_t i = 1; i <= Arrow_Count; ++i) {
    Button_Record& a = Button(i);
    a.In_View = true;
    const bool vertical = ScrollState == 2;
    const std::int32_t origin = vertical ? s.Top : s.Left;
    const std::int32_t length = vertical ? s.Height : s.Width;
    std::int32_t along = origin;
    switch (a.Arrow_Kind) {
      case Arrow_Step_Back:
        along = origin + size;
        break;
      case Arrow_Step_Forward:
        along = origin + length - 2 * size;
        break;
      case Arrow_Page_Forward:
        along = origin + length - size;
        break;
      default:
        break;
    }
    if (vertical) {
      a.Left = s.Left + HorizontalOffset;
      a.Right = a.Left + ButtonWidth;
      a.Top = along;
      a.Bottom = along + size;
    } else {
      a.Top = s.Top + VerticalOffset;
      a.Bottom = a.Top + ButtonHeight;
      a.Left = along;
      a.Right = along + size;
    }
  }
}

void Button_Panel_Engine::Layout_Buttons() {
  Place_Scroll_Controls();
  std::int32_t dx = 0, dy = 0;
  std::int32_t last_shown = 0;
  const std::int32_t count = Button_Count();
  if (ScrollState == 3) {
    last_shown = count;
  } else if (ScrollState == 1 || ScrollState == 2) {
    const std::int32_t first = First_Index(1);
    std::int32_t available = 0, used = 0;
    if (first > count) {
      // No ordinary record: nothing to place, and both arrow pairs stay disabled.
      last_shown = count;
    } else {
      Fit_Run(First_Index(2), count, last_shown, available, used);
      // Space left after the last record is filled by walking back from the end. With records 5 to
      // 14, room for three and First_Shown 13, the walk reaches 12, and 12 to 14 are shown.
      if (last_shown >= count) {
        std::int32_t back_last = 0, back_available = 0, back_used = 0;
        Fit_Run(count, first, back_last, back_available, back_used);
        if (back_last >= first && back_last < First_Index(2)) {
          First_Shown = back_last;
          last_shown = count;
          available = back_available;
          used = back_used;
        }
      }
    }
    Set_Scroll_Arrows(true, First_Index(2) > first, true, last_shown < count);
    const std::int32_t centre = Int_Of((available - used) / 2.0);
    (ScrollState == 2 ? dy : dx) = centre;
  }

  const std::int32_t left_edge = Left_Edge(), right_edge = Right_Edge();
  std::int32_t x = left_edge + dx, y = Top_Edge() + dy, row_height = 0;
  const std::int32_t first_shown = ScrollState != 0 ? First_Index(2) : 0;
  for (std::int32_t i = First_Index(1); i <= count; ++i) {
    Button_Record& b = Button(i);
    const std::int32_t w = Item_Width(i), h = Item_Height(i);
    b.Left = x;
    b.Top = y;
    b.Right = x + w;
    b.Bottom = y + h;
    b.In_View = true;
    if (ScrollState != 0 && (i < first_shown || i > last_shown)) b.In_View = false;
    // A record that is out of view or hidden gets the current position but does not advance it, so
    // its rectangle can coincide with the next one's.
    if (!b.In_View || !b.Shown) continue;
    if (ScrollState == 1) {
      x += w + HorizontalSpacing;
    } else if (ScrollState == 2) {
      y += h + VerticalSpacing;
    } else {
      row_height = std::max(row_height, h);
      x += w + HorizontalSpacing;
      // The next record is tested before it is placed. Between the edges 1 and 99, 25-pixel
      // buttons with a gap of 1 start at 1, 27 and 53; a fourth at 79 would end at 103, so it
      // wraps.
      if (i + 1 <= count &&
          (x + Item_Width(i + 1) - 1 > right_edge || b.State == Row_Break)) {
        x = left_edge + dx;
        y += row_height + VerticalSpacing;
        row_height = 0;
      }
    }
  }

  if (ScrollState == 0 && (CenterButtonsHorizontal || CenterButtonsVertical)) {
    std::int32_t min_left = right_edge, min_top = Bottom_Edge();
    std::int32_t max_right = left_edge, max_bottom = Top_Edge();
    for (std::int32_t i = First_Index(1); i <= count; ++i) {
      const Button_Record& b = Button(i);
      if (!b.Shown) continue;
      min_left = std::min(min_left, b.Left);
      min_top = std::min(min_top, b.Top);
      max_right = std::max(max_right, b.Right);
      max_bottom = std::max(max_bottom, b.Bottom);
    }
    std::int32_t cx = 0, cy = 0;
    if (min_left < max_right) {
      // The rows move as one block, not each on its own. Between the edges 1 and 99 a block of 77
      // gives 49 - 38.5, rounded down to 10, plus 1: 11 free pixels on both sides.
      cx = Int_Of((right_edge - left_edge) / 2.0 - (max_right - min_left) / 2.0) + 1;
      cy = Int_Of((Bottom_Edge() - Top_Edge()) / 2.0 - (max_bottom - min_top) / 2.0) + 1;
    }
    for (std::int32_t i = First_Index(1); i <= count; ++i) {
      Button_Record& b = Button(i);
      if (!b.Shown) continue;
      if (CenterButtonsHorizontal) {
        b.Left += cx;
        b.Right += cx;
      }
      if (CenterButtonsVertical) {
        b.Top += cy;
        b.Bottom += cy;
      }
    }
  }
}

void Button_Panel_Engine::Scroll_Step(std::int32_t kind) {
  const std::int32_t p = First_Index(2);
  const std::int32_t f = First_Index(1);
  const std::int32_t count = Button_Count();
  std::int32_t position = p;
  std::int32_t last = 0, available = 0, used = 0;
  switch (kind) {
    case Arrow_Page_Back:
      // The walk goes back from the first shown record, which becomes the last on the new page.
      // With records from 5, room for three and position 12, it gives 10.
      Fit_Run(p, f, last, available, used);
      position = std::max(last, f);
      break;
    case Arrow_Step_Back:
      position = std::max(p - 1, f);
      break;
    case Arrow_Step_Forward:
      if (Is_Valid_Index(count) && !Button(count).In_View) position = p + 1;
      break;
    case Arrow_Page_Forward: {
      std::int32_t first_hidden = 0;
      for (std::int32_t i = p + 1; i <= count; ++i) {
        if (!Button(i).In_View) {
          first_hidden = i;
          break;
        }
      }
      if (first_hidden == 0) break;  // the rest of the list is in view
      Fit_Run(count, f, last, available, used);
      // The last record in view becomes the first of the next page, unless the end of the list
      // already fits from further back: with 11 to 13 in view and 14 the last record, 13 is
      // proposed and the walk from 14 limits it to 12.
      position = first_hidden - 1;
      if (last >= f) position = std::min(position, last);
      break;
    }
    default:
      break;
  }
  // No move means no layout and no repaint; unknown kinds end here as well.
  if (position == p) return;
  First_Shown = position;
  Layout_Buttons();
  view_.Refresh_If_AutoPaint();
}

platform::COLORREF Button_Panel_Engine::Light_Tone(platform::OLE_COLOR face,
                                                   platform::OLE_COLOR highlight) {
  platform::COLORREF a = 0, b = 0;
  // System colours are resolved first, because their own bytes are not red, green and blue values.
  platform::OleTranslateColor(face, nullptr, &a);
  platform::OleTranslateColor(highlight, nullptr, &b);
  const auto mid = [](std::uint8_t x, std::uint8_t y) {
    // The sum is computed as int, so 200 + 100 does not wrap in 8 bits and gives 150.
    return static_cast<std::uint8_t>((x + y) / 2);
  };
  return platform::RGB(mid(platform::GetRValue(a), platform::GetRValue(b)),
                       mid(platform::GetGValue(a), platform::GetGValue(b)),
                       mid(platform::GetBValue(a), platform::GetBValue(b)));
}

}  // namespace korvo
