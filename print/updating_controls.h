// Sets the window's Updating_Controls for a scope and puts back what it was, so that the
// handlers of the panels and lists that code changes keep quiet, also when it throws.
#pragma once

#include "print/print_window_state.h"

namespace korvo {

class Updating_Controls_Scope {
 public:
  explicit Updating_Controls_Scope(Print_Window_State& state)
      : state_(state), was_(state.Updating_Controls) {
    state_.Updating_Controls = true;
  }
  ~Updating_Controls_Scope() { state_.Updating_Controls = was_; }
  Updating_Controls_Scope(const Updating_Controls_Scope&) = delete;
  Updating_Controls_Scope& operator=(const Updating_Controls_Scope&) = delete;

 private:
  Print_Window_State& state_;
  bool was_;
};

}  // namespace korvo
