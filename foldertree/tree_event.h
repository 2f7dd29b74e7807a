// Tree_Event: the engine's event record and its stack of up to five handlers. The window's
// messages become engine events (message_translation.h); input goes to the most recently
// installed handler, paint, size and focus to every handler in installation order.
#pragma once

#include <array>
#include <functional>

#include "foldertree/drawing.h"

namespace ferngate {

enum Event_Code : int {
  Mouse_Move_Event = 0,
  Left_Button_Event = 1,
  Right_Button_Event = 2,
  Key_Char_Event = 3,
  Key_State_Event = 4,
  Scroll_Event = 5,
  Menu_Command_Event = 6,
  Paint_Event = 7,
  Size_Event = 8,
  Handler_Installed_Event = 9,
  Handler_Removed_Event = 10,
  Focus_Event = 11,
  No_Event = 13,
};

// Engine scroll codes (from the window's scroll requests): 0 line up, 1 line down, 2 page up,
// 3 page down, 4 top, 5 bottom, 6 to the thumb, 8 end of scrolling.
int Engine_Scroll_Code(int request);

class Tree_Event;
using Tree_Handler = std::function<void(Tree_Event&)>;

class Tree_Event {
 public:
  static constexpr int kMax_Handlers = 5;

  Tree_Event() { Reset_Event_Record(); }

  // False when five handlers are installed; otherwise the handler gets Handler_Installed_Event.
  bool Install_Handler(Tree_Handler handler);
  // The top handler gets Handler_Removed_Event and goes.
  void Remove_Handler();
  void Remove_All_Handlers();
  int Handler_Count() const { return handler_count_; }
  // The index of the handler being called by a broadcast; -1 otherwise.
  int Current_Handler() const { return current_handler_; }

  void Send_Mouse_Move(int x, int y);
  void Send_Left_Button(bool down, bool is_double, int x, int y);
  void Send_Right_Button(bool down, bool is_double, int x, int y);
  void Send_Key_Char(int character, int scan);
  void Send_Key_State(bool shift, bool ctrl, bool alt);
  void Send_Scroll(int code, int bar, int thumb);
  void Send_Menu_Command(int id);
  void Send_Size(int width, int height);
  void Send_Focus(bool focus);
  // Joins r to the pending paint rectangle and, when that is valid, broadcasts a paint;
  // the pending rectangle is then cleared.
  void Send_Paint(const Tree_Rect& r);

  Event_Code Code() const { return code_; }
  struct Point {
    int x, y;
  };
  Point Get_Mouse_Position() const { return {x_, y_}; }
  struct Key_Char {
    int character, scan;
  };
  Key_Char Get_Key_Char() const { return {char_, scan_}; }
  struct Key_State {
    bool shift, ctrl, alt;
  };
  Key_State Get_Key_State() const { return {shift_, ctrl_, alt_}; }
  struct Scroll {
    int code, bar, thumb;
  };
  Scroll Get_Scroll() const { return {scroll_code_, scroll_bar_, thumb_}; }
  struct Size {
    int width, height;
  };
  Size Get_Size() const { return {width_, height_}; }
  bool Focus() const { return focus_; }
  bool Is_Double() const { return double_; }
  bool Left_Down() const { return left_down_; }
  bool Right_Down() const { return right_down_; }
  int Command() const { return command_; }
  // The rectangle of the paint being delivered (valid during Paint_Event).
  const Tree_Rect& Paint_Rect() const { return paint_rect_; }

  void Reset_Event_Record();

 private:
  void deliver_to_top();
  void broadcast();

  std::array<Tree_Handler, kMax_Handlers> handlers_{};
  int handler_count_ = 0;
  int current_handler_ = -1;
  Event_Code code_ = No_Event;
  int char_ = 0, scan_ = 0;
  bool shift_ = false, ctrl_ = false, alt_ = false;
  bool focus_ = false;
  bool double_ = false;
  bool right_down_ = false, left_down_ = false;
  int x_ = 0, y_ = 0;
  int scroll_code_ = 8, scroll_bar_ = 1, thumb_ = 0;
  int command_ = 0;
  int width_ = 0, height_ = 0;
  Tree_Rect pending_paint_{};
  Tree_Rect paint_rect_{};
};

}  // namespace ferngate
