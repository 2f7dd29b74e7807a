/*
 * Shares a window's change of size out among its controls, and can enlarge a window that is below
 * its design size. The change is measured against the last size held by the caller, turned into
 * shifts and stretches for each group, then into four changes for each control, which are added to
 * its present values. Because the changes are relative, the new size must be stored after each
 * pass, or the next one would apply the same change again.
 */
#include "foundation/windows/anchor_layout.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_long.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// Adds a change above the threshold through one of the control's setters.
template <class Get, class Set>
void Shift(platform::Control& control, float change, float threshold, Get get, Set set) {
  if (std::fabs(change) <= threshold) return;
  try {
    (control.*set)((control.*get)() + change);
  } catch (const platform::rt::RuntimeError&) {
    // The control keeps this value; the others still follow the window.
  }
}

}  // namespace

void Add_Anchor_Control(std::vector<Anchor_Entry>& entries, platform::Control& control,
                        float top_factor, float left_factor, float height_factor,
                        float width_factor) {
  // Erase_Anchor_List clears slot 0 as well, so a list filled again after it needs the slot
  // restored here.
  if (entries.empty()) entries.emplace_back();
  // The alive token is kept beside the pointer because the pointer alone cannot tell whether its
  // control still exists.
  entries.push_back(Anchor_Entry{&control, control.alive_token(), top_factor, left_factor,
                                 height_factor, width_factor});
}

void Apply_Anchor_List(const platform::Form& window, std::int32_t& last_width,
                       std::int32_t& last_height, const std::vector<Anchor_Group>& groups) {
  using platform::Control;
  // The horizontal pixel size serves as the threshold for vertical changes too.
  const float threshold = static_cast<float>(platform::Screen::TwipsPerPixelX() / 2);
  // Taken once before anything moves, so every group works from the same change: a window going
  // from 6000 to 6300 wide gives 300, and a group with Left_Factor 0.5 then shifts by 150.
  const std::int32_t dx = Round_Long(window.Width() - static_cast<float>(last_width));
  const std::int32_t dy = Round_Long(window.Height() - static_cast<float>(last_height));
  for (const Anchor_Group& group : groups) {
    const float left_shift =
        static_cast<float>(Round_Long(static_cast<float>(dx) * group.Left_Factor));
    const float top_shift =
        static_cast<float>(Round_Long(static_cast<float>(dy) * group.Top_Factor));
    const float width_change =
        static_cast<float>(Round_Long(static_cast<float>(dx) * group.Width_Factor));
    const float height_change =
        static_cast<float>(Round_Long(static_cast<float>(dy) * group.Height_Factor));
    for (std::size_t i = 1; i < group.Anchor_Entries.size(); ++i) {
      const Anchor_Entry& entry = group.Anchor_Entries[i];
      // The token must be tested before the pointer is dereferenced below.
      if (!entry.Control || !entry.Control_Alive || !*entry.Control_Alive) continue;
      Control& control = *entry.Control;
      // The group's shift reaches each entry in full, while its stretch counts only by the entry's
      // factor. With a stretch of 300 and no shift, Left_Factor 1 moves the control by 300 and
      // Left_Factor 0 leaves it in place.
      const float d_left = width_change * entry.Left_Factor + left_shift;
      const float d_top = height_change * entry.Top_Factor + top_shift;
      const float d_width = width_change * entry.Width_Factor;
      const float d_height = height_change * entry.Height_Factor;
      Shift(control, d_left, threshold, &Control::Left, &Control::set_Left);
      Shift(control, d_top, threshold, &Control::Top, &Control::set_Top);
      Shift(control, d_width, threshold, &Control::Width, &Control::set_Width);
      Shift(control, d_height, threshold, &Control::Height, &Control::set_Height);
    }
  }
  last_width = Round_Long(window.Width());
  last_height = Round_Long(window.Height());
}

void Erase_Anchor_List(std::vector<Anchor_Group>& groups) {
  // Only the entries go; the groups and their factors stay.
  for (Anchor_Group& group : groups) group.Anchor_Entries.clear();
}

bool Keep_Design_Size(platform::Form& window) {
  if (window.WindowState() == platform::vbMinimized) return false;
  const float width = window.Design_Form_Width(), height = window.Design_Form_Height();
  if (window.Width() >= width && window.Height() >= height) return false;
  // Each axis is raised by itself: with a design size of 6000 by 4500, a window of 5000 by 7000
  // becomes 6000 by 7000.
  window.Move(window.Left(), window.Top(), std::max(window.Width(), width),
              std::max(window.Height(), height));
  return true;
}

}  // namespace korvo
