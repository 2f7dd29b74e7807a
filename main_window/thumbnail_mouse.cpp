/*
 * Turns the box's mouse events into selection changes, a current picture, a popup menu, a drag
 * test or a tooltip. MouseDown stores the button and point in the Picture_List, MouseMove compares
 * against them, and MouseUp resets the drag state and acts on the picture hit. Selection and
 * Tooltip_Index live in the list, while drawing and status updates go through the
 * Main_Window_Host.
 */
#include "main_window/thumbnail_mouse.h"

#include <cmath>

#include "foundation/numbers.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// Buttons are compared as whole values on release, while the shift keys are tested as bits because
// several can be held together.
constexpr std::int32_t Left_Mouse_Button = 1;
constexpr std::int32_t Right_Mouse_Button = 2;
constexpr std::int32_t Shift_Key = 1;
constexpr std::int32_t Ctrl_Key = 2;

}  // namespace

std::string Return_Picture_Caption(const Picture_List& list, std::int32_t index) {
  if (index < 1 || index > list.Picture_Count) return "";
  const Picture_Record& record = list.Picture_Records[index];
  std::string caption;
  const std::int32_t position = list.Return_Selected_Position(index);
  // A turned picture selected second starts with "(2*) ", one that is turned but not selected with
  // "(*) ".
  if (position > 0 || record.Picture_Rotate != 0) {
    caption = "(";
    if (position > 0) caption += std::to_string(position);
    if (record.Picture_Rotate != 0) caption += "*";
    caption += ") ";
  }
  const double date = Normalize_File_Date(record.Picture_File_Date, false);
  caption += record.Full_Path() + " (" + platform::rt::Format_Date(date, "Medium Date") + " " +
             platform::rt::Format_Date(date, "Medium Time") + ", " +
             std::to_string(record.Picture_File_Size) + "KB";
  if (!record.Camera_Summary.empty()) caption += ", " + record.Camera_Summary;
  return caption + ")";
}

void Popup_Centred_On_Point(platform::Form& form, platform::Menu& menu, platform::PictureBox& box,
                            float x, float y) {
  // Walk out from the box to the form, adding each control's place in its container.
  double px = box.x_to_px(x), py = box.y_to_px(y);
  platform::Control* control = &box;
  while (control != nullptr) {
    platform::Container& container = control->container();
    px += container.x_to_px(control->Left());
    py += container.y_to_px(control->Top());
    // The cast makes both sides the same base type, so the walk stops at the form itself and adds
    // no offset for it.
    if (&container == static_cast<platform::Container*>(&form)) break;
    // Gives null for a container that is not a control, which ends the loop.
    control = dynamic_cast<platform::Control*>(&container);
  }
  form.PopupMenu(menu, platform::vbPopupMenuCenterAlign, static_cast<float>(form.px_to_x(px)),
                 static_cast<float>(form.px_to_y(py)));
}

Thumbnail_Mouse::Thumbnail_Mouse(platform::PictureBox& box, Thumbnail_View& view,
                                 Picture_List& list, Main_Window_Host& host)
    : box_(box), view_(view), list_(list), host_(host) {
  // The handlers capture this, so the object must stay at its address while the box can raise
  // these events.
  box_.MouseDown.connect([this](int b, int s, float x, float y) {
    Thumbnail_Picture_MouseDown(b, s, x, y);
  });
  box_.MouseMove.connect([this](int b, int s, float x, float y) {
    Thumbnail_Picture_MouseMove(b, s, x, y);
  });
  box_.MouseUp.connect([this](int b, int s, float x, float y) {
    Thumbnail_Picture_MouseUp(b, s, x, y);
  });
}

std::int32_t Thumbnail_Mouse::Hit(float x, float y) const {
  // Passing false leaves out the free place after the last picture, so a hit is always an existing
  // index.
  return view_.Return_Thumbnail_Hit(static_cast<std::int32_t>(std::nearbyint(x)),
                                    static_cast<std::int32_t>(std::nearbyint(y)), false);
}

void Thumbnail_Mouse::Thumbnail_Picture_MouseDown(std::int32_t button, std::int32_t, float x,
                                                  float y) {
  list_.Mouse_Down_Button = button;
  list_.Mouse_Down_X = x;
  list_.Mouse_Down_Y = y;
}

void Thumbnail_Mouse::Thumbnail_Picture_MouseMove(std::int32_t button, std::int32_t shift,
                                                  float x, float y) {
  // The move event's button value is a mask of the buttons held, so the stored one is looked for
  // as a bit. A drag leaves the tooltip alone.
  if (list_.Mouse_Down_Button != 0 && (button & list_.Mouse_Down_Button) != 0) {
    host_.Thumbnail_Drag_Test(button, shift, x, y);
    return;
  }
  const std::int32_t index = Hit(x, y);
  if (index < 1) {
    box_.set_ToolTipText("");
  } else if (index != list_.Tooltip_Index) {
    // The caption is built only when the index differs from the last one shown, not on each move
    // inside a cell.
    box_.set_ToolTipText(Return_Picture_Caption(list_, index));
    list_.Tooltip_Index = index;
  }
}

void Thumbnail_Mouse::Thumbnail_Picture_MouseUp(std::int32_t button, std::int32_t shift, float x,
                                                float y) {
  // Comes before the hit test so that a release outside the pictures ends the press too.
  list_.Reset_Drag_State();
  const std::int32_t index = Hit(x, y);
  if (index < 1) return;
  if (button == Right_Mouse_Button) {
    Right_Click(index, x, y);
  } else if (button == Left_Mouse_Button) {
    Left_Click(index, shift);
  }
}

void Thumbnail_Mouse::Right_Click(std::int32_t index, float x, float y) {
  // A picture that is already selected keeps the whole selection, and the popup opens over it.
  if (list_.Return_Selected_Position(index) == 0) {
    list_.Clear_Selection();
    list_.Set_Index_Selected(index, true);
    host_.Draw_Thumbnail_Frame(index, true);
    host_.Set_Current_Picture(index);
    list_.Tooltip_Index = 0;
    host_.Update_Picture_Status();
  }
  host_.Show_Thumbnail_Popup(x, y);
}

void Thumbnail_Mouse::Left_Click(std::int32_t index, std::int32_t shift) {
  if ((shift & Ctrl_Key) != 0) {
    // The wanted new state: position 0 means not selected, so the click selects it.
    const bool now = list_.Return_Selected_Position(index) == 0;
    list_.Set_Index_Selected(index, now);
    host_.Draw_Thumbnail_Frame(index, now);
  } else if ((shift & Shift_Key) != 0 && list_.Selected_Count >= 1) {
    // Runs before Selected_Count is cut to 1, as it needs the old entries to take their frames
    // away. Entry 1 stays as the anchor.
    for (std::int32_t k = 2; k <= list_.Selected_Count; ++k) {
      host_.Draw_Thumbnail_Frame(list_.Selected_Indexes[k], false);
    }
    list_.Selected_Count = 1;
    const std::int32_t anchor = list_.Selected_Indexes[1];
    const std::int32_t step = index >= anchor ? 1 : -1;
    // Tests for the end after the work, so both ends are included and an anchor clicked itself
    // gets one pass. Anchor 5 and a click on 2 visit 5, 4, 3, 2.
    for (std::int32_t k = anchor;; k += step) {
      list_.Set_Index_Selected(k, true);
      host_.Draw_Thumbnail_Frame(k, true);
      if (k == index) break;
    }
  } else {
    // Also reached with Shift held when nothing is selected, as there is no anchor then.
    list_.Clear_Selection();
    list_.Set_Index_Selected(index, true);
    host_.Draw_Thumbnail_Frame(index, true);
  }
  host_.Show_Blowup(true);
  // Runs after a Ctrl click that deselected the picture too, so the current picture need not be
  // selected.
  host_.Set_Current_Picture(index);
  host_.Draw_Blowup();
  // The caption carries the selection position, so the next hover has to build it again.
  list_.Tooltip_Index = 0;
  host_.Update_Picture_Status();
}

}  // namespace korvo
