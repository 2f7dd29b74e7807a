// The drop side of the button panel's engine: the zones beside each record where a drop lands
// before or after it, the insertion bar's rectangle, and the move of the selected buttons to a
// drop position.
#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/button_panel_engine.h"

namespace korvo {

namespace {

// In_Drop_Zone splits a record here: the first half ends at the rounded-down middle and Half_Up's
// half starts at the rounded-up one. Top 10 and Bottom 35 give 22 and 23, so the halves meet
// without overlap; with Bottom 30 both give 20 and share that pixel.
std::int32_t Half_Down(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::floor((a + b) / 2.0));
}
std::int32_t Half_Up(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::floor((a + b) / 2.0 + 0.5));
}

}  // namespace

bool Button_Panel_Engine::Is_First_Shown(std::int32_t index) {
  if (!Is_Valid_Index(index)) return false;
  // The first ordinary record counts even when it is scrolled out of view. First_Index(2) may
  // store a clamped First_Shown, so this method and its callers cannot be const.
  return index == First_Index(1) || (ScrollState != 0 && index == First_Index(2));
}

bool Button_Panel_Engine::Is_Last_Shown(std::int32_t index) const {
  if (!Is_Valid_Index(index)) return false;
  // The count test must come first: for the last record, Button(index + 1) would lie outside the
  // vector.
  return index == Button_Count() || !Button(index + 1).In_View;
}

bool Button_Panel_Engine::Starts_Row(std::int32_t index) {
  if (!Is_Valid_Index(index)) return false;
  if (Is_First_Shown(index)) return true;
  // With a spacing of 0 or more, each Left along a row lies at or past the previous Right, so a
  // smaller Left means a wrap. Records stacked in a column therefore start and end rows of their
  // own.
  return index > 1 && Button(index - 1).Right > Button(index).Left;
}

bool Button_Panel_Engine::Ends_Row(std::int32_t index) const {
  if (!Is_Valid_Index(index)) return false;
  if (index == Button_Count()) return true;
  const Button_Record& next = Button(index + 1);
  return !next.In_View || next.Left < Button(index).Right;
}

bool Button_Panel_Engine::Is_Single_Column() const {
  // With 25-pixel buttons and a spacing of 1 the limit is 51 pixels: an area of 50 is a column,
  // one of 51 is not.
  return ScrollState == 2 || Right_Edge() - Left_Edge() + 1 < 2 * ButtonWidth + HorizontalSpacing;
}

bool Button_Panel_Engine::In_Drop_Zone(std::int32_t index, std::int32_t side, std::int32_t X,
                                       std::int32_t Y) {
  if (!Is_Valid_Index(index)) return false;
  const Button_Record& b = Button(index);
  std::int32_t x1 = b.Left, x2 = b.Right, y1 = b.Top, y2 = b.Bottom;
  switch (side) {
    case 0:  // top: before
      y1 = Is_First_Shown(index) ? Top_Edge() : b.Top - VerticalSpacing;
      y2 = Half_Down(b.Top, b.Bottom);
      break;
    case 2:  // bottom: after
      y1 = Half_Up(b.Top, b.Bottom);
      y2 = Is_Last_Shown(index) ? Bottom_Edge() : b.Bottom + VerticalSpacing;
      break;
    case 3:  // left: before
      x1 = Starts_Row(index) ? Left_Edge() : b.Left - HorizontalSpacing;
      x2 = Half_Down(b.Left, b.Right);
      break;
    case 1:  // right: after
      x1 = Half_Up(b.Left, b.Right);
      x2 = Ends_Row(index) ? Right_Edge() : b.Right + HorizontalSpacing;
      break;
    default:
      return false;
  }
  return X >= x1 && X <= x2 && Y >= y1 && Y <= y2;
}

void Button_Panel_Engine::Find_Drop_Position(std::int32_t X, std::int32_t Y, std::int32_t& index,
                                             bool& after) {
  const bool column = Is_Single_Column();
  const std::int32_t before_side = column ? 0 : 3, after_side = column ? 2 : 1;
  for (std::int32_t i = First_Index(1); i <= Button_Count(); ++i) {
    const Button_Record& b = Button(i);
    if (!b.In_View || !b.Shown) continue;
    // Neighbouring zones overlap in the gap between two records, so the lower index wins, and a
    // record's before side wins over its after side.
    if (In_Drop_Zone(i, before_side, X, Y)) {
      index = i;
      after = false;
      return;
    }
    if (In_Drop_Zone(i, after_side, X, Y)) {
      index = i;
      after = true;
      return;
    }
  }
  index = 0;
}

bool Button_Panel_Engine::Drop_Marker_Rectangle(std::int32_t& x1, std::int32_t& y1,
                                                std::int32_t& x2, std::int32_t& y2) const {
  if (!Is_Valid_Index(Drop_Index)) return false;
  const Button_Record& b = Button(Drop_Index);
  const bool vertical_bar = !Is_Single_Column();
  if (vertical_bar) {
    y1 = b.Top;
    y2 = b.Bottom;
    x1 = Drop_After ? b.Right : b.Left - HorizontalSpacing;
    x2 = Drop_After ? b.Right + HorizontalSpacing - 1 : b.Left - 1;
    // A gap of three pixels or more keeps one free pixel on both sides of the bar: after a record
    // with Right 26 and a spacing of 4, the bar 26 to 29 becomes 27 to 28.
    if (x2 - x1 + 1 >= 3) {
      ++x1;
      --x2;
    }
  } else {
    x1 = b.Left;
    x2 = b.Right;
    y1 = Drop_After ? b.Bottom : b.Top - VerticalSpacing;
    y2 = Drop_After ? b.Bottom + VerticalSpacing - 1 : b.Top - 1;
    if (y2 - y1 + 1 >= 3) {
      ++y1;
      --y2;
    }
  }
  const Panel_Scale s = view_.Scale();
  // The limit is the frame, not Left_Edge(): a bar before the first record lies in the offset
  // margin, which Left_Edge() would cut away.
  x1 = std::max(x1, s.Left + Border_Width());
  y1 = std::max(y1, s.Top + Top_Border_Height());
  x2 = std::min(x2, Right_Edge());
  y2 = std::min(y2, Bottom_Edge());
  // No gap (a spacing of 0) leaves no room for a bar.
  return x1 <= x2 && y1 <= y2;
}

bool Button_Panel_Engine::Move_Selected_Buttons(std::int32_t d, bool after) {
  const std::int32_t first = First_Index(1);
  if (!Is_Valid_Index(d) && !after) return false;
  // No zone under the pointer while an earlier position said "after": the selection goes to
  // the front of the buttons, and the arrow records keep their places.
  if (!Is_Valid_Index(d) || d < first) {
    d = first;
    after = false;
  }
  const auto selected = [this](std::int32_t i) { return Button(i).State == Button_Down; };
  std::vector<Button_Record> copies;
  for (std::int32_t i = first; i <= Button_Count(); ++i) {
    // The selected records are copied first because closing the gaps below overwrites their slots.
    if (selected(i)) copies.push_back(Button(i));
  }
  if (copies.empty()) return false;
  // The front part closes up towards its start ...
  std::int32_t hole = 0;
  // In A B* C D* E with d at C and after true, C moves to slot 2 and leaves slot 3 free; the back
  // part leaves slot 4 free. The copies then fill 3 and 4, giving A C B D E.
  const std::int32_t front_end = after ? d : d - 1;
  for (std::int32_t i = first; i <= front_end; ++i) {
    if (selected(i)) {
      if (hole == 0) hole = i;
    } else if (hole != 0) {
      Button(hole) = std::move(Button(i));
      ++hole;
    }
  }
  const std::int32_t front_hole = hole;
  if (after) ++d;
  // With no selected record in the front part, the free slots start at d itself.
  const std::int32_t insertion = front_hole != 0 ? front_hole : d;
  // ... and the back part towards its end.
  hole = 0;
  for (std::int32_t i = Button_Count(); i >= d; --i) {
    if (selected(i)) {
      if (hole == 0) hole = i;
    } else if (hole != 0) {
      Button(hole) = std::move(Button(i));
      --hole;
    }
  }
  std::int32_t at = insertion;
  for (Button_Record& copy : copies) {
    if (at <= Button_Count()) Button(at) = std::move(copy);
    ++at;
  }
  // The moved records still carry the rectangles of their old places; repainting is left to the
  // caller.
  Layout_Buttons();
  return true;
}

}  // namespace korvo
