#include "foundation/windows/sizable_window.h"

#include <cmath>

#include "foundation/windows/window_placement.h"
#include "platform/forms/form.h"

namespace korvo {

bool Sizable_Window_Layout::Resize(platform::Form& window, const Anchor_Builder& build) {
  if (!placement_restored_) {
    // Set first: restoring the placement resizes the window again.
    placement_restored_ = true;
    // One group that follows the whole size change; each entry's own factors then say
    // whether it moves or stretches (group shifts of 1 would move every control as well).
    anchors_.assign(1, Anchor_Group{0, 0, 1, 1});
    build(anchors_[0].Anchor_Entries);
    last_width_ = static_cast<std::int32_t>(std::nearbyint(window.Width()));
    last_height_ = static_cast<std::int32_t>(std::nearbyint(window.Height()));
    if (opening_ == Opening::At_Design_Size) {
      Restore_Placement_At_Design_Size(window, placement_value_);
    } else {
      Restore_Window_Placement(window, placement_value_,
                               static_cast<std::int16_t>(window.Design_Form_Width()),
                               static_cast<std::int16_t>(window.Design_Form_Height()));
    }
    return true;
  }
  if (window.WindowState() == platform::vbMinimized) return false;
  if (window.Width() < window.Design_Form_Width()) window.set_Width(window.Design_Form_Width());
  if (window.Height() < window.Design_Form_Height()) window.set_Height(window.Design_Form_Height());
  Apply_Anchor_List(window, last_width_, last_height_, anchors_);
  return false;
}

void Sizable_Window_Layout::Unload(const platform::Form& window) {
  Save_Window_Placement(window, placement_value_);
  Erase_Anchor_List(anchors_);
  anchors_.clear();
  placement_restored_ = false;
}

void Restore_Design_Size(platform::Form& window) {
  if (window.WindowState() != platform::vbNormal) return;
  window.Move(window.Left(), window.Top(), window.Design_Form_Width(), window.Design_Form_Height());
}

void Grow_To_Design_Size(platform::Form& window) {
  if (window.Width() < window.Design_Form_Width() || window.Height() < window.Design_Form_Height()) {
    window.Move(window.Left(), window.Top(), window.Design_Form_Width(), window.Design_Form_Height());
  }
}

void Restore_Placement_At_Design_Size(platform::Form& window, std::string_view value_name) {
  // A stored place moves and sizes the window again; without one it stays at this size.
  Restore_Design_Size(window);
  Restore_Window_Placement(window, value_name,
                           static_cast<std::int16_t>(window.Design_Form_Width()),
                           static_cast<std::int16_t>(window.Design_Form_Height()));
}

}  // namespace korvo
