// The editing windows take a picture of their own film strip dropped on their view: a drag over
// the view is offered the copy only while the window says the drag is its strip's, the pointer
// shows the dragged picture then and the no-drop pointer otherwise, and a drop steps to the
// first picture selected in the strip. Any other drop is refused (its effect set to none).
//
// The step waits until the drag has ended (the strip's OLECompleteDrag): leaving an edited
// picture asks first, and a question shown while the drag still holds the pointer could not be
// answered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/button_panel.h"
#include "edit_view/zan_zoom_interface.h"
#include "platform/core/picture.h"

namespace korvo {

struct Strip_Drop_Target {
  // True when a drag allowing these effects is the window's own strip drag.
  std::function<bool(std::int32_t effect)> offered;
  // The pointer a dragged picture shows; the no-drop pointer is shown when null.
  std::function<std::shared_ptr<platform::Picture>()> drag_pointer;
  // The key of the strip picture dropped on the view.
  std::function<void(std::int32_t key)> dropped;
};

// Connects the view's OLEDragOver, OLEDragDrop, OLEGiveFeedback and OLECompleteDrag, and the
// strip's OLECompleteDrag. The strip must outlive the connections.
void Connect_Strip_Drops(zanZoom_Interface& view, zanButtonPanel& strip, Strip_Drop_Target target);

}  // namespace korvo
