// What a resizable dialog does the same way each time it is sized: the first resize after it
// loads builds its anchor list and puts it where it was last closed; every later resize that
// does not minimise it keeps it at least its design size and moves and stretches the anchored
// controls; unloading stores where it is and lets the controls go. Its small corner label sets
// it back to its design size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/windows/anchor_layout.h"

namespace platform {
class Form;
}

namespace korvo {

class Sizable_Window_Layout {
 public:
  // Adds the window's anchor entries (Add_Anchor_Control) to the one group, which follows the
  // whole size change.
  using Anchor_Builder = std::function<void(std::vector<Anchor_Entry>&)>;

  // How a window opens when no placement is stored: at its size as made, or (for a window
  // made in design units whose load keeps its controls at their designed pixels) at its
  // design size, like its controls, on every screen.
  enum class Opening { As_Made, At_Design_Size };

  // placement_value names the stored placement ("Korvo-Grid").
  explicit Sizable_Window_Layout(std::string placement_value, Opening opening = Opening::As_Made)
      : placement_value_(std::move(placement_value)), opening_(opening) {}

  // From the window's Form_Resize, once its controls exist. True for the first resize after
  // loading (the list was built and the placement restored).
  bool Resize(platform::Form& window, const Anchor_Builder& build);
  // From the window's Form_Unload.
  void Unload(const platform::Form& window);
  // False until the first resize after a load, and again after unloading.
  bool Placement_Restored() const { return placement_restored_; }

 private:
  std::string placement_value_;
  Opening opening_;
  std::vector<Anchor_Group> anchors_;
  std::int32_t last_width_ = 0, last_height_ = 0;
  bool placement_restored_ = false;
};

// A window that is neither minimised nor maximised goes back to its design width and height,
// where it stands.
void Restore_Design_Size(platform::Form& window);

// For a window just shown: when it is narrower or lower than its design size, it takes its
// design width and height (both), where it stands.
void Grow_To_Design_Size(platform::Form& window);

// Puts a window where it was last closed (Restore_Window_Placement, at least its design
// size). With no stored place it opens at its design size, centred on the screen: a window
// made in design twips would otherwise open larger in pixels than designed on a screen of
// more dots per inch (949 x 683 pixels instead of 800 x 600 at 144). Call it from the first
// resize after the load, once the anchors have taken the window's size as their start, so
// that the anchored controls follow.
void Restore_Placement_At_Design_Size(platform::Form& window, std::string_view value_name);

}  // namespace korvo
