#include "wand/wand_window_entry.h"

namespace korvo {

void Wand_Window_Entry::Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) {
  // A window still open keeps its pictures; the main window's activity bit prevents this.
  if (window_ && window_->Loaded()) return;
  window_ = platform::New<Wand_Form>(main_, needs_);
  window_->Wand_Dialog(effect, keys);
}

bool Wand_Window_Entry::Close_Window() {
  return !window_ || window_->Close_Window();
}

}  // namespace korvo
