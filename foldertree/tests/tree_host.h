// A host for a tree in a real window: a raw window whose messages reach the tree engine the
// way the control hands them on, each with the tree's context and its window on the stacks.
#pragma once

#include "foldertree/instance_context.h"
#include "foldertree/message_translation.h"
#include "foldertree/tree_handler.h"
#include "platform/forms/raw_window.h"

namespace ferngate::test {

class Tree_Window : public platform::RawWindow {
  Instance_Context own_;

 public:
  Tree_Window() : context(own_) {}
  // Shows a tree the test keeps, such as its fixture's.
  explicit Tree_Window(Instance_Context& tree) : context(tree) {}

  Instance_Context& context;

  platform::LRESULT WndProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override {
    Context_Scope scope(context);
    // Paint brings its own DC; everything else draws on the window's.
    Device_Scope device(context.devices, msg == platform::WM_PAINT ? nullptr : hWnd(), nullptr);
    if (msg == platform::WM_CREATE) {
      context.events.Reset_Event_Record();
      context.events.Install_Handler(Make_Tree_Handler(context));
      return 0;
    }
    if (msg == platform::WM_DESTROY) {
      context.events.Remove_All_Handlers();
      return 0;
    }
    Translate_Message(context, hWnd(), msg, wParam, lParam);
    return 0;
  }
};

}  // namespace ferngate::test
