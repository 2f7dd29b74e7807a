// The print window's preview at work: hit tests, the click that turns a picture, taking a
// dragged picture off its page, and the cells drawn, moved and deleted in template layout.
#include <cmath>
#include <vector>

#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "print/page_operations.h"
#include "print/print_preview.h"

namespace korvo {

namespace {

constexpr std::int16_t Left_Button = 1;
constexpr std::int16_t Right_Button = 2;

// Measured in the view's control coordinates; a move of exactly 3 does not yet start a drag.
constexpr float Drag_Threshold = 3;

// Only drags that began in this program stand for the main window's remembered drag source.
bool Drag_Is_Internal() {
  for (const std::string& format : platform::drag_formats()) {
    if (format == platform::kInternalDragMime) return true;
  }
  return false;
}

// Filters the remembered source, so that any other value is treated as no source.
bool Known_Source(std::int32_t source) {
  return source == Drag_From_Main_Window || source == Drag_From_Preview_Page ||
         source == Drag_From_Print_Film_Strip;
}

// All four edges are outside. A cell with left 100 and width 50 holds x = 101 and x = 149 but not
// 100 or 150, so cells that share an edge do not both claim a point on it.
bool Contains(const Template_Cell& cell, float x, float y) {
  return cell.Preview_Left < x && x < cell.Preview_Left + cell.Preview_Width &&
         cell.Preview_Top < y && y < cell.Preview_Top + cell.Preview_Height;
}

}  // namespace

// Returns the slot number, counted from 1 in the page's layout order, or 0 when the point hits no
// cell. The loop runs to the end, so where cells overlap the last one in the list wins.
std::int32_t Print_Preview::Slot_At_Point(float x, float y) const {
  const Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return 0;
  const Album_Page& page = album.Page(album.Current_Page);
  std::int32_t slot = 0;
  for (const Template_Cell& cell : page.Cells) {
    if (Contains(cell, x, y)) slot = cell.Sequence_Number(page.Layout_Order);
  }
  return slot;
}

// Returns the cell's place in the Cells list, counted from 1, which need not equal its slot
// number. Unlike Slot_At_Point it stops at the first hit, so the earliest of overlapping cells
// wins.
std::int32_t Print_Preview::Cell_At_Point(float x, float y) const {
  const Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return 0;
  const Album_Page& page = album.Page(album.Current_Page);
  for (std::size_t i = 0; i < page.Cells.size(); ++i) {
    if (Contains(page.Cells[i], x, y)) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// The gate before Slots is indexed with slot - 1: it refuses 0, the -1 of an ended drag and any
// number beyond the current page.
bool Print_Preview::Is_Slot_Of_Page(std::int32_t slot) const {
  const Album& album = state_.Current_Album;
  return album.Has_Page(album.Current_Page) && slot >= 1 &&
         slot <= album.Page(album.Current_Page).Slot_Count();
}

// The value -1 lies outside the slot range, so both Is_Slot_Of_Page and the test in
// Preview_Mouse_Move read it as no drag.
void Print_Preview::Reset_Drag() {
  state_.Drag_Slot = state_.Drag_Start_X = state_.Drag_Start_Y = -1;
}

// Remembers the pressed slot for the turn in Preview_Mouse_Up and the drag in Preview_Mouse_Move.
// The right button is accepted too, as it turns the picture the other way. A slot without a
// picture is not remembered, so it can neither be turned nor dragged.
void Print_Preview::Preview_Mouse_Down(std::int16_t button, std::int16_t shift, float x, float y) {
  if (shift != 0 || (button != Left_Button && button != Right_Button)) return;
  const std::int32_t slot = Slot_At_Point(x, y);
  if (!Is_Slot_Of_Page(slot)) return;
  const Album& album = state_.Current_Album;
  if (album.Page(album.Current_Page).Slots[static_cast<std::size_t>(slot - 1)].Picture_Key < 1) {
    return;
  }
  zanZoom_Interface& view = form_.View();
  state_.Drag_Slot = slot;
  // The start is kept in control coordinates, because Preview_Mouse_Move compares in those.
  state_.Drag_Start_X = static_cast<std::int32_t>(view.ControlX(x));
  state_.Drag_Start_Y = static_cast<std::int32_t>(view.ControlY(y));
}

// A click counts only when press and release hit the same slot in edit mode 1; releasing over
// another slot turns nothing.
void Print_Preview::Preview_Mouse_Up(std::int16_t button, std::int16_t shift, float x, float y) {
  if (shift != 0) return;
  const std::int32_t slot = Slot_At_Point(x, y);
  if (form_.Return_Edit_Mode() == 1 && Is_Slot_Of_Page(slot) && slot == state_.Drag_Slot) {
    Album_Page& page = state_.Current_Album.Page(state_.Current_Album.Current_Page);
    if (page.Optimize_Rotation != 0) {
      // The pictures keep the turns they were shown with; the person's turn starts there.
      for (Page_Slot& each : page.Slots) each.Rotation = each.Optimized_Rotation;
      // Switched off only after the shown turns are copied, so that Rotation alone holds them from
      // here on.
      page.Optimize_Rotation = 0;
      form_.Show_Optimize_Rotation(0);
    }
    Page_Slot& clicked = page.Slots[static_cast<std::size_t>(slot - 1)];
    // Turning by 270 is the left button's 90 in the other direction, and the remainder keeps the
    // sum below 360: 270 + 90 gives 0. A picture shown at 90 by the optimizing goes to 180 at a
    // left click, thanks to the copy above.
    clicked.Rotation = (clicked.Rotation + (button == Right_Button ? 270 : 90)) % 360;
  }
  Reset_Drag();
  Refresh_Preview();
}

void Print_Preview::Preview_Mouse_Move(std::int16_t button, std::int16_t shift, float x,
                                       float y) {
  // Only the left button drags; a right press stays a click however far the pointer moves.
  if (button != Left_Button || shift != 0 || state_.Drag_Slot < 1 || form_.Return_Edit_Mode() != 1) {
    return;
  }
  zanZoom_Interface& view = form_.View();
  if (std::abs(view.ControlX(x) - static_cast<float>(state_.Drag_Start_X)) > Drag_Threshold ||
      std::abs(view.ControlY(y) - static_cast<float>(state_.Drag_Start_Y)) > Drag_Threshold) {
    // Set before the drag begins, because the feedback, drag-over and drop handlers all ask for it
    // through Offered_Drag_Source.
    main_.Set_Drag_Source(Drag_From_Preview_Page);
    view.OLEDrag();
  }
}

// Gives the drag's source, or 0 when copying is not offered, the drag began in another program or
// the source is unknown. Feedback, drag-over and drop share this one answer, so they agree on what
// is accepted.
std::int32_t Print_Preview::Offered_Drag_Source(std::int32_t effect) {
  if ((effect & platform::vbDropEffectCopy) == 0 || !Drag_Is_Internal()) return 0;
  const std::int32_t source = main_.Return_Drag_Source();
  return Known_Source(source) ? source : 0;
}

// Collects keys from the main window or the film strip and puts them into empty slots; a drag from
// the page brings no keys and moves a slot instead.
void Print_Preview::Drop_On_Preview(std::int32_t source, float x, float y) {
  std::vector<std::int32_t> keys;
  if (source == Drag_From_Main_Window) {
    std::vector<std::int32_t> selected;
    const std::int32_t count = main_.Return_Selected_Picture_Keys(selected, 0);
    // The count must be below the list's size because the keys start at entry 1.
    if (count > 0 && static_cast<std::size_t>(count) < selected.size()) {
      keys.assign(selected.begin() + 1, selected.begin() + 1 + count);
      // Done before the slot is looked at, so the main window's pictures are appended even when
      // the drop hits no slot.
      operations_->Append_Picture_Keys(keys, count, 0);
    }
  } else if (source == Drag_From_Print_Film_Strip) {
    form_.FilmStrip_zanButtonPanel->Get_Selected_ID_List(keys);
  }
  const std::int32_t drop = Slot_At_Point(x, y);
  if (Is_Slot_Of_Page(drop)) {
    Album_Page& page = state_.Current_Album.Page(state_.Current_Album.Current_Page);
    if (!keys.empty()) {
      std::size_t next = 0;
      bool filled = false;
      // Fills forward from the drop slot and skips slots that hold pictures. Three keys dropped on
      // slot 2 of 4, with slot 3 taken, fill slots 2 and 4; the third key is not placed on the
      // page.
      for (std::size_t i = static_cast<std::size_t>(drop - 1);
           i < page.Slots.size() && next < keys.size(); ++i) {
        if (page.Slots[i].Picture_Key >= 1) continue;
        // Starts from a fresh slot, so no turn or gamma of an earlier picture stays behind.
        page.Slots[i] = Page_Slot{};
        page.Slots[i].Picture_Key = keys[next++];
        filled = true;
      }
      if (filled) Refresh_Preview();
    } else if (source == Drag_From_Preview_Page && Is_Slot_Of_Page(state_.Drag_Slot) &&
               drop != state_.Drag_Slot) {
      // Only a slot of this page moves; the others keep their order.
      const auto from = static_cast<std::ptrdiff_t>(state_.Drag_Slot - 1);
      // Copied before the erase, which would destroy it. Moving slot 1 to 3 in A B C D leaves B C
      // D and then gives B C A D, so the picture lands exactly on the drop slot. Dropping on the
      // last slot inserts at the end.
      const Page_Slot moved = page.Slots[static_cast<std::size_t>(from)];
      page.Slots.erase(page.Slots.begin() + from);
      page.Slots.insert(page.Slots.begin() + (drop - 1), moved);
      Refresh_Preview();
    }
  }
  Reset_Drag();
}

// Reached through the form when a page's picture is dropped on the film strip. The slot itself
// stays on the page, so the other pictures keep their places; only its contents go back to empty.
void Print_Preview::Clear_Drag_Slot() {
  if (Is_Slot_Of_Page(state_.Drag_Slot)) {
    Page_Slot& slot = state_.Current_Album.Page(state_.Current_Album.Current_Page)
                          .Slots[static_cast<std::size_t>(state_.Drag_Slot - 1)];
    slot.Picture_Key = Empty_Slot_Key;
    slot.Rotation = slot.Optimized_Rotation = 0;
    slot.Gamma = 1.0f;
  }
  Reset_Drag();
  Refresh_Preview();
}

// Tells the view which cell a new selection starts from; id 0 with a zero rectangle means none.
// The right and bottom edges are inclusive: left 100 and width 50 give right 149.
void Print_Preview::Query_Start_New_Selection(float x, float y, std::int32_t& id, float& left,
                                              float& top, float& right, float& bottom) {
  id = 0;
  left = top = right = bottom = 0;
  const std::int32_t cell = Cell_At_Point(x, y);
  if (cell < 1) return;
  const Template_Cell& c =
      state_.Current_Album.Page(state_.Current_Album.Current_Page).Cells[static_cast<std::size_t>(cell - 1)];
  id = cell;
  left = c.Preview_Left;
  top = c.Preview_Top;
  right = c.Preview_Left + c.Preview_Width - 1;
  bottom = c.Preview_Top + c.Preview_Height - 1;
}

void Print_Preview::Connect_Preview() {
  zanZoom_Interface& view = form_.View();
  view.MouseDownImage.connect(
      [this](std::int16_t& button, std::int16_t& shift, std::int32_t& x, std::int32_t& y) {
        Preview_Mouse_Down(button, shift, static_cast<float>(x), static_cast<float>(y));
      });
  view.MouseMoveImage.connect(
      [this](std::int16_t& button, std::int16_t& shift, std::int32_t& x, std::int32_t& y) {
        Preview_Mouse_Move(button, shift, static_cast<float>(x), static_cast<float>(y));
      });
  view.OLEStartDrag.connect([](platform::DataObject& data, std::int32_t& allowed) {
    // Receivers inside the program know the drag by the main window's drag source.
    data.Clear();
    data.SetData(std::nullopt, platform::vbCFFiles);
    // Copy is the only effect offered, and the receivers here test for that bit.
    allowed = platform::vbDropEffectCopy;
  });
  view.OLEGiveFeedback.connect([this](std::int32_t& effect, bool& default_cursors) {
    // The default cursors are turned off because this handler sets the pointer itself.
    default_cursors = false;
    // The pointer callback may be unset; then even an accepted drag shows the no-drop pointer.
    if (Offered_Drag_Source(effect) != 0 && needs_drag_pointer_) {
      platform::Screen::set_MouseIcon(needs_drag_pointer_());
      platform::Screen::set_MousePointer(platform::vbCustom);
    } else {
      platform::Screen::set_MousePointer(platform::vbNoDrop);
    }
  });
  // The feedback handler changes the pointer of the whole screen, so it is put back when the drag
  // ends.
  view.OLECompleteDrag.connect(
      [](std::int32_t&) { platform::Screen::set_MousePointer(platform::vbDefault); });
  view.OLEDragOver.connect([this](platform::DataObject&, std::int32_t& effect, std::int16_t&,
                                  std::int16_t&, float&, float&, std::int16_t&) {
    effect = Offered_Drag_Source(effect) != 0 ? platform::vbDropEffectCopy
                                              : platform::vbDropEffectNone;
  });
  view.OLEDragDrop.connect([this](platform::DataObject&, std::int32_t& effect, std::int16_t&,
                                  std::int16_t&, float& x, float& y) {
    // The source is worked out again at the drop. A refused drop still resets the drag, so the old
    // slot cannot be used by a later one.
    const std::int32_t source = Offered_Drag_Source(effect);
    if (source == 0) {
      effect = platform::vbDropEffectNone;
      Reset_Drag();
      return;
    }
    Drop_On_Preview(source, x, y);
  });
  view.MouseUpImage.connect(
      [this](std::int16_t& button, std::int16_t& shift, std::int32_t& x, std::int32_t& y) {
        Preview_Mouse_Up(button, shift, static_cast<float>(x), static_cast<float>(y));
      });
  view.QueryStartNewSelection.connect(
      [this](std::int32_t x, std::int32_t y, std::int32_t& id, float& left, float& top,
             float& right, float& bottom) {
        Query_Start_New_Selection(static_cast<float>(x), static_cast<float>(y), id, left, top,
                                  right, bottom);
      });
  view.PolyLineDrawn.connect([this](std::int16_t, std::int16_t, std::vector<std::int32_t>&,
                                    std::int32_t) { operations_->Set_Cell_From_Selection(); });
  // An edit raises this event repeatedly; the cell is written only at the final answer.
  view.PolyLineEdited.connect([this](std::int16_t, std::int16_t, bool final_answer) {
    if (final_answer) operations_->Set_Cell_From_Selection();
  });
  form_.Clear_Drag_Slot = [this] { Clear_Drag_Slot(); };
}

// The form must be loaded before its view is asked for. Keys 8 and 46 delete a cell only in edit
// mode 2, so they leave the pictures alone in mode 1.
void Print_Preview::Key_Down(int key, int shift) {
  if (!form_.Loaded()) return;
  zanZoom_Interface& view = form_.View();
  if (key == 16 || key == 17) view.SetMouseIcon(static_cast<std::int16_t>(shift));
  if ((key == 8 || key == 46) && form_.Return_Edit_Mode() == 2) {
    operations_->Delete_Selected_Cell();
  }
}

}  // namespace korvo
