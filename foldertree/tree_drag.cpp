#include "foldertree/tree_drag.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "foldertree/folder_model.h"
#include "foldertree/tree_icons.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"
#include "platform/forms/system_cursors.h"

namespace ferngate {

namespace {

Drag_State& drag() {
  static Drag_State state;
  return state;
}

// Whether the left press held now, or released last, started a drag: its release is no click.
bool& press_dragged() {
  static bool dragged = false;
  return dragged;
}

bool takes_folders(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  if (r < 0 || !list.Go_To_Row(r)) return false;
  const Folder_Node& node = *list.Cursor_Node();
  return node.has(Drop_Target) && node.has(File_System);
}

// Puts back the rows the image was drawn over: the target row and the one after it.
void erase_image(Instance_Context& context) {
  const Drag_State& d = drag();
  Erase_Below(context);
  Draw_Row(context, d.target_row, true);
  Draw_Row(context, d.target_row + 1, true);
}

void draw_image(Instance_Context& context, int x, int y, bool plus) {
  Node_List& list = context.view.nodes;
  if (!list.Go_To_Row(drag().source_row)) return;
  const Folder_Node& source = *list.Cursor_Node();
  Drawing& d = context.draw;
  int x0 = x + 10;
  if (plus) {
    d.Hollow_Rect(Tree_Rect{x + 10, y, x + 18, y + 8});
    d.Move_To(x + 12, y + 4);
    d.Line_To(x + 16, y + 4);
    d.Move_To(x + 14, y + 2);
    d.Line_To(x + 14, y + 6);
    x0 = x + 21;
  }
  d.Draw_Icon(x0, y, Tree_Icon(source.closed_icon), 16);
  {
    Style_Scope style(context.text);
    context.text.Select_Font(Text_Style::kGui_Font);
    context.text.Select_Text_Colour(0);
    d.Text_Out(x0 + 18, y + 2, source.name);
  }
  d.Sunken_Edge(context.view.outer);
}

void show_pointer(bool allowed) {
  platform::SetCursor(platform::LoadCursor(nullptr, allowed ? platform::IDC_ARROW : platform::IDC_NO));
}

void drag_feedback(Instance_Context& context, int x, int y, bool plus) {
  Drag_State& d = drag();
  if (!d.started) {
    if (std::abs(x - d.start_x) < 5 && std::abs(y - d.start_y) < 5) return;
    d.started = true;
    press_dragged() = true;
  }
  d.plus = plus;
  const bool was_allowed = d.allowed;
  Tree_View& v = context.view;
  if (!Point_In(v.inner, x, y)) {
    // Off the rows: nothing takes the folder, and no image is left behind.
    erase_image(context);
    d.allowed = false;
  } else {
    int t = Row_At(context, x, y);
    const int last_row = v.nodes.Row_Count() - 1;
    if (t == v.top_row && v.top_row > 0) {
      Scroll_View(context, 0, true, 0);
      t = Row_At(context, x, y);
    } else if ((t == Last_Visible_Row(context) || t == Last_Full_Row(context)) && t >= 0 && t < last_row) {
      Scroll_View(context, 1, true, 0);
      t = Row_At(context, x, y);
    } else {
      erase_image(context);
    }
    if (t != d.target_row) {
      if (t >= 0 && v.nodes.Go_To_Row(t)) {
        Highlight_Cursor_Row(context);
      } else {
        Clear_Highlight(context);
      }
      d.target_row = t;
      d.allowed = takes_folders(context, t);
    }
    draw_image(context, x, y, plus);
  }
  if (d.allowed != was_allowed) show_pointer(d.allowed);
}

// A folder dropped onto another: what DirectoryDropped tells.
struct Drop {
  std::string source, target;
  bool recycle_bin = false;
};

// The drop a release at (x, y) makes, if it makes one.
std::optional<Drop> drop_at(Instance_Context& context, int x, int y) {
  const Drag_State& d = drag();
  const int t = Row_At(context, x, y);
  if (!d.started) return std::nullopt;
  if (t < 0 || t == d.source_row || !takes_folders(context, t)) return std::nullopt;
  Node_List& list = context.view.nodes;
  Drop drop;
  drop.target = Physical_Path(*list.Cursor_Node()).path;
  if (!list.Go_To_Row(d.source_row)) return std::nullopt;
  drop.source = Physical_Path(*list.Cursor_Node()).path;
  drop.recycle_bin = Is_Recycle_Bin_At_Point(context, x, y);
  return drop;
}

void end_drag(Instance_Context& context) {
  Drag_State& d = drag();
  if (d.started) {
    erase_image(context);
    Clear_Highlight(context);
  }
  d = Drag_State{};
  context.events.Remove_Handler();
  context.draw.Capture_Mouse(false);
  // The window's own pointer again, whatever the drag showed last.
  platform::SetCursor(nullptr);
}

void drag_handler(Instance_Context& context, Tree_Event& event) {
  const auto at = event.Get_Mouse_Position();
  switch (event.Code()) {
    case Key_Char_Event:
      if (event.Get_Key_Char().character == 27) end_drag(context);
      break;
    case Mouse_Move_Event:
    case Key_State_Event:
      drag_feedback(context, at.x, at.y, !event.Get_Key_State().ctrl);
      break;
    case Left_Button_Event:
      if (!event.Left_Down()) {
        // The drag ends, and the pointer is free again, before the drop is told: what it
        // raises may open a box, which a click answers.
        const std::optional<Drop> drop = drop_at(context, at.x, at.y);
        end_drag(context);
        if (drop) context.Raise_Directory_Dropped(drop->source, drop->target, drop->recycle_bin);
      }
      break;
    case Right_Button_Event:
      if (event.Right_Down()) end_drag(context);
      break;
    case Handler_Removed_Event:
      // The window went (its handlers with it) while the drag ran.
      if (drag().view == &context) {
        drag() = Drag_State{};
        context.draw.Capture_Mouse(false);
      }
      break;
    default: break;
  }
}

}  // namespace

const Drag_State* Folder_Drag() { return drag().view ? &drag() : nullptr; }

bool Take_Press_Dragged() { return std::exchange(press_dragged(), false); }

void Begin_Folder_Drag(Instance_Context& context, int r, int x, int y) {
  Node_List& list = context.view.nodes;
  if (drag().view || !list.Go_To_Row(r)) return;
  const Folder_Node& node = *list.Cursor_Node();
  if (!node.has(File_System) || !node.has(Can_Copy)) return;
  context.draw.Capture_Mouse(true);
  Drag_State& d = drag();
  d = Drag_State{};
  d.view = &context;
  d.start_x = x;
  d.start_y = y;
  d.source_row = d.target_row = r;
  if (!context.events.Install_Handler([&context](Tree_Event& event) { drag_handler(context, event); })) {
    d = Drag_State{};
    context.draw.Capture_Mouse(false);
  }
}

}  // namespace ferngate
