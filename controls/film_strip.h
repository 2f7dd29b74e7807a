// The film strip of the editing windows: a zanButtonPanel of 60 x 60 thumbnails, one exclusive
// button per picture (the button ID is the picture key), which the person can rearrange by
// dragging and drag onto the window's view to show that picture. Each window tells the main
// window its own drag-source code when a strip drag starts; a drop is the window's own only
// while that code stands and the drag still carries the program's own data (the code outlives
// a strip drag, so a file dragged in from another program afterwards is refused).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "controls/button_panel.h"
#include "picture_ops/pinned_bitmap.h"
#include "platform/core/handles.h"
#include "platform/core/picture.h"

namespace korvo {

// Sets the strip's look and behaviour: DisplayStyle 1, 60 x 60 pictures cropped and stretched
// to fill their buttons, offsets 0 and 2, spacings 2, exclusive buttons, scrolling, rearranging
// allowed and the drag pointer (none when null). Drawing is on afterwards.
void Set_Up_Film_Strip(zanButtonPanel& strip, std::shared_ptr<platform::Picture> drag_pointer);

// What the strip shows for a picture: its thumbnail (held by its button for as long as the
// button shows it: a copy is the button's, the main window's own thumbnail stays pinned) and
// its tooltip, the picture's path.
struct Film_Strip_Picture {
  Pinned_Bitmap thumbnail;
  std::string tooltip;
};

// Replaces the strip's buttons with one per key, in order, the button ID being the key.
void Fill_Film_Strip(zanButtonPanel& strip, std::span<const std::int32_t> keys,
                     const std::function<Film_Strip_Picture(std::int32_t key)>& picture_of);

// The panel's own indexes (Add_As_Index, Drop_As_Index) count its scroll arrows; its hosts
// speak of positions among the pictures, from 1. The index at which Add_Button puts a new
// button before the picture at that position, or 0 (append) for a position below 1 or past
// the last picture.
std::int32_t Strip_Index_Of_Position(const zanButtonPanel& strip, std::int32_t position);
// The position among the pictures of an index the panel gave (a drop's insertion index): the
// picture count + 1 for an index past the last button, 1 for one at or before the first.
std::int32_t Strip_Position_Of_Index(const zanButtonPanel& strip, std::int32_t index);

// Puts the strip, one button row high, along the bottom of the view's present rectangle and
// shortens the view to end above it.
void Place_Film_Strip_Under(zanButtonPanel& strip, platform::Control& view);

// True when the allowed effects include copying, the main window's drag source is the
// window's own code and the drag under way carries the program's own data.
bool Film_Strip_Drag_Offered(std::int32_t effect, std::int32_t drag_source,
                             std::int32_t own_source);

// Connects the strip's own drag events: a drag out of the strip that allows copying calls
// drag_started (where the window tells the main window its drag-source code), and a drag over
// the strip is accepted, without an insertion mark, only when offered(effect) says so.
void Connect_Film_Strip_Drags(zanButtonPanel& strip, std::function<void()> drag_started,
                              std::function<bool(std::int32_t effect)> offered);

}  // namespace korvo
