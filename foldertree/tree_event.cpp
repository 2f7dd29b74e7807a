/*
 * Each sender stores its arguments in the shared record, sets code_ and then calls handlers, which
 * read the event back through the getters. Fields that an event does not set keep the values of
 * earlier ones. Calls are synchronous, so a send returns when its handlers have finished.
 */
#include "foldertree/tree_event.h"

namespace ferngate {

// Requests 4 and 5 both become 6, a move to the thumb, while 6 and 7 become 4 and 5. A request
// outside 0 to 7 counts as the end of scrolling.
int Engine_Scroll_Code(int request) {
  switch (request) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4:
    case 5: return 6;
    case 6: return 4;
    case 7: return 5;
    default: return 8;
  }
}

bool Tree_Event::Install_Handler(Tree_Handler handler) {
  if (handler_count_ >= kMax_Handlers || !handler) return false;
  // The count goes up before the event is sent, so the new handler gets its own install event:
  // with two installed, the third takes slot 2 and is called from there.
  handlers_[static_cast<std::size_t>(handler_count_++)] = std::move(handler);
  code_ = Handler_Installed_Event;
  deliver_to_top();
  return true;
}

void Tree_Event::Remove_Handler() {
  if (handler_count_ <= 0) return;
  // The handler is told while it still holds its slot; clearing first would send the event to the
  // one below.
  code_ = Handler_Removed_Event;
  deliver_to_top();
  handlers_[static_cast<std::size_t>(--handler_count_)] = nullptr;
}

void Tree_Event::Remove_All_Handlers() {
  while (handler_count_ > 0) Remove_Handler();
}

void Tree_Event::deliver_to_top() {
  if (handler_count_ <= 0) return;
  // A copy: the handler may remove itself while it runs.
  Tree_Handler handler = handlers_[static_cast<std::size_t>(handler_count_ - 1)];
  handler(*this);
}

void Tree_Event::broadcast() {
  for (int i = 0; i < handler_count_; ++i) {
    current_handler_ = i;
    // A copy here too, so that clearing the slot during the call cannot destroy the function being
    // run.
    Tree_Handler handler = handlers_[static_cast<std::size_t>(i)];
    handler(*this);
  }
  current_handler_ = -1;
}

void Tree_Event::Send_Mouse_Move(int x, int y) {
  x_ = x;
  y_ = y;
  code_ = Mouse_Move_Event;
  deliver_to_top();
}

void Tree_Event::Send_Left_Button(bool down, bool is_double, int x, int y) {
  left_down_ = down;
  double_ = is_double;
  x_ = x;
  y_ = y;
  code_ = Left_Button_Event;
  deliver_to_top();
}

void Tree_Event::Send_Right_Button(bool down, bool is_double, int x, int y) {
  right_down_ = down;
  double_ = is_double;
  x_ = x;
  y_ = y;
  code_ = Right_Button_Event;
  deliver_to_top();
}

void Tree_Event::Send_Key_Char(int character, int scan) {
  char_ = character;
  scan_ = scan;
  code_ = Key_Char_Event;
  deliver_to_top();
}

void Tree_Event::Send_Key_State(bool shift, bool ctrl, bool alt) {
  shift_ = shift;
  ctrl_ = ctrl;
  alt_ = alt;
  code_ = Key_State_Event;
  deliver_to_top();
}

void Tree_Event::Send_Scroll(int code, int bar, int thumb) {
  scroll_code_ = code;
  scroll_bar_ = bar;
  thumb_ = thumb;
  code_ = Scroll_Event;
  deliver_to_top();
}

void Tree_Event::Send_Menu_Command(int id) {
  command_ = id;
  code_ = Menu_Command_Event;
  deliver_to_top();
}

void Tree_Event::Send_Size(int width, int height) {
  width_ = width;
  height_ = height;
  code_ = Size_Event;
  broadcast();
}

void Tree_Event::Send_Focus(bool focus) {
  focus_ = focus;
  code_ = Focus_Event;
  broadcast();
}

void Tree_Event::Send_Paint(const Tree_Rect& r) {
  // An invalid pending rectangle is replaced by r, not joined with it. It is cleared only after
  // the broadcast, so a paint sent from inside a handler is joined to the one in progress.
  pending_paint_ = Rect_Is_Valid(pending_paint_) ? Union(pending_paint_, r) : r;
  if (Rect_Is_Valid(pending_paint_)) {
    paint_rect_ = pending_paint_;
    code_ = Paint_Event;
    broadcast();
  }
  Clear(pending_paint_);
}

void Tree_Event::Reset_Event_Record() {
  // Handlers are dropped here without getting Handler_Removed_Event.
  for (auto& h : handlers_) h = nullptr;
  handler_count_ = 0;
  current_handler_ = -1;
  code_ = No_Event;
  char_ = scan_ = 0;
  shift_ = ctrl_ = alt_ = false;
  focus_ = false;
  double_ = false;
  right_down_ = left_down_ = false;
  x_ = y_ = 0;
  scroll_code_ = 8;
  scroll_bar_ = 1;
  thumb_ = 0;
  command_ = 0;
  width_ = height_ = 0;
  Clear(pending_paint_);
  Clear(paint_rect_);
}

}  // namespace ferngate
