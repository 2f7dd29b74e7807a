// Anchor layout: how a resizable window moves and stretches its controls when the user
// resizes it.
//
// A window keeps a list of groups; each group follows a share of the window's size change
// and each of its entries a share of the group's. The factors are the shares: a group's top
// and height follow the window's height change, its left and width the window's width change;
// an entry's top and height follow its group's height change, its left and width its group's
// width change. The windows use 0 and 1 only: (top 1) keeps a control at the bottom edge,
// (left 1) at the right edge, (height 1) stretches it downwards, (width 1) to the right.
//
// The window builds its list and records its size as the last size at its first resize after
// loading, calls Apply_Anchor_List from every later resize (never while minimised), and calls
// Erase_Anchor_List when it unloads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Control;
class Form;
}  // namespace platform

namespace korvo {

struct Anchor_Entry {
  // Held until Erase_Anchor_List. A control unloaded before that is passed over, never touched.
  platform::Control* Control = nullptr;
  std::shared_ptr<const bool> Control_Alive;
  float Top_Factor = 0;
  float Left_Factor = 0;
  float Height_Factor = 0;
  float Width_Factor = 0;
};

struct Anchor_Group {
  float Top_Factor = 0;
  float Left_Factor = 0;
  float Height_Factor = 0;
  float Width_Factor = 0;
  // Slot 0 is left empty; the entries are numbered from 1.
  std::vector<Anchor_Entry> Anchor_Entries = std::vector<Anchor_Entry>(1);
};

// Appends an entry for the control with its factors (top, left, height, width). An entry array
// without its empty slot 0 gets one first, so the entries always start at 1.
void Add_Anchor_Control(std::vector<Anchor_Entry>& entries, platform::Control& control,
                        float top_factor, float left_factor, float height_factor,
                        float width_factor);

// Moves and stretches the controls of every group by the window's size change since the last
// width and height (whole twips, halves to even), then stores the window's size as the last
// size, whether or not anything moved. A change smaller than half a pixel (more exactly, of at
// most the screen's twips per pixel halved and truncated: 7 at 15) is dropped, so rounding
// never makes controls creep. A control that refuses a change (a size below 0 raises 380)
// keeps its value for that change.
void Apply_Anchor_List(const platform::Form& window, std::int32_t& last_width,
                       std::int32_t& last_height, const std::vector<Anchor_Group>& groups);

// Releases every group's entries: no control is held any more.
void Erase_Anchor_List(std::vector<Anchor_Group>& groups);

// A resizable window kept at least at its design size: a window narrower or lower than its
// Design_Form_Width or Design_Form_Height is moved, keeping its left and top, to at least
// those (the resize that causes lays it out), and the answer is true; false when it is large
// enough, and for a minimised window, which is left alone.
bool Keep_Design_Size(platform::Form& window);

}  // namespace korvo
