// The film strip as every editing window wires it to its view: a double click on a thumbnail
// or a thumbnail dragged from the strip onto the view shows that picture, a drag out of the
// strip tells the main window the window's own drag-source code, a drag over the strip or the
// view is the window's own only while that code stands (Film_Strip_Drag_Offered), and a
// rearranged strip tells the window its new order. What each of these does in the window
// stays the window's: it comes in as the hooks below, which must all be set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/button_panel.h"
#include "edit_view/zan_zoom_interface.h"
#include "platform/core/picture.h"

namespace korvo {

struct Host_Film_Strip {
  // The window's own drag-source code, and the main window's reading and setting of the code
  // of the drag under way.
  std::int32_t own_source = 0;
  std::function<std::int32_t()> drag_source;
  std::function<void(std::int32_t source)> set_drag_source;
  // The pointer a dragged thumbnail shows over the view; the no-drop pointer when null.
  std::function<std::shared_ptr<platform::Picture>()> drag_pointer;
  // The picture of this key (a button ID of the strip) double-clicked or dropped on the view.
  std::function<void(std::int32_t key)> show_key;
  // The person rearranged the strip's buttons.
  std::function<void()> order_changed;
};

// Connects the strip's double click, drags and order change and the view's drops (through
// Connect_Strip_Drops). The view and the strip must outlive the connections.
void Connect_Host_Film_Strip(zanZoom_Interface& view, zanButtonPanel& strip,
                             Host_Film_Strip hooks);

}  // namespace korvo
