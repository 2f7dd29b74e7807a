// Instance_Context: the engine behind one tree: where it draws (devices, text style, pen),
// its view with the folder rows, its event record, and the owner through which its commands
// reach the host. Every entry into the library pushes its tree's context with a
// Context_Scope, so code reached from there (and trees called back from a host's handler)
// find their own.
#pragma once

#include <string>

#include "foldertree/drawing.h"
#include "foldertree/ferngate.h"
#include "foldertree/node_list.h"
#include "foldertree/tree_event.h"

namespace ferngate {

// What raises the tree's events to its host: the control object.
class Context_Owner {
 public:
  virtual ~Context_Owner() = default;
  virtual void Directory_Command(int command_id, const std::string& path) = 0;
  // A folder dragged onto another (tree_drag.h).
  virtual void Directory_Dropped(const std::string& /*source*/, const std::string& /*target*/,
                                 bool /*target_is_recycle_bin*/) {}
};

struct Tree_View {
  bool focus = false;
  int origin_x = 0, origin_y = 0;
  int height = 0, width = 0;
  Tree_Rect inner{2, 2, -3, -3};
  Tree_Rect outer{0, 0, -1, -1};
  int content_width = 0;
  int horizontal_offset = 0;
  int top_row = 0;
  Node_List nodes;
};

class Instance_Context {
 public:
  Instance_Context() : devices(text, pen), draw(devices, text, pen) {}
  Instance_Context(const Instance_Context&) = delete;
  Instance_Context& operator=(const Instance_Context&) = delete;

  Text_Style text;
  Line_Pen pen;
  Device_Stack devices;
  Drawing draw;
  Tree_View view;
  Tree_Event events;
  Context_Owner* owner = nullptr;

  // Raises a command through the owner; nothing without one.
  void Raise_Directory_Command(int command_id, const std::string& path) {
    if (owner) owner->Directory_Command(command_id, path);
  }
  void Raise_Directory_Dropped(const std::string& source, const std::string& target, bool recycle_bin) {
    if (owner) owner->Directory_Dropped(source, target, recycle_bin);
  }
};

// Pushes a context onto the library's stack of 25 for the scope; a full stack refuses it,
// and then nothing is popped either.
class Context_Scope {
 public:
  explicit Context_Scope(Instance_Context& context);
  ~Context_Scope();
  Context_Scope(const Context_Scope&) = delete;
  Context_Scope& operator=(const Context_Scope&) = delete;
  bool pushed() const { return pushed_; }

 private:
  bool pushed_;
};

// The top of the context stack, or null.
Instance_Context* Current_Context();

}  // namespace ferngate
