// The Adjust window's undo history: the settings the person tried on the shown picture, each
// kept as the text of an operation-script item of the current function (ConOpt(...),
// Gamma(...), ...). It holds only states of one function for one picture: loading a picture,
// starting a function and committing start it over with the settings of that moment.
//
// States 1 .. Depth are behind the person; Depth itself is the current one. Undo steps down
// without forgetting, so Redo can step up again as far as HighwaterDepth; a push after an undo
// forgets the states above it. The class is plain: it knows no window, and the window enables
// its Undo and Redo buttons from Undo_Enabled and Redo_Enabled after each call.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/zan_stack.h"

namespace korvo {

class Adjust_History {
 public:
  // Empty: Depth 0, HighwaterDepth 0, nothing to undo or redo.
  void Clear();
  // Clear, then the one state given (a picture or function loaded, or a commit made).
  void Restart(const std::string& state);
  // Adds the state above the current one and forgets any states above that.
  void Push(const std::string& state);

  // Steps back to the state below the current one and gives its text; false, with state
  // untouched and nothing moved, when the current state is the first (or none).
  bool Undo(std::string& state);
  // Steps up to the state above the current one and gives its text; false at the last state.
  bool Redo(std::string& state);

  bool Undo_Enabled() const { return stack_.Depth() > 1; }
  bool Redo_Enabled() const { return stack_.Depth() < stack_.HighwaterDepth(); }
  std::int32_t Depth() const { return stack_.Depth(); }
  std::int32_t HighwaterDepth() const { return stack_.HighwaterDepth(); }

 private:
  zanStack stack_;
};

}  // namespace korvo
