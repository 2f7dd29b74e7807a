/*
 * The view's drop handler only notes which strip picture was dropped; the strip's completion
 * handler later clears that note and passes the key to the target. Both work on one shared state,
 * whose target also decides, at each drag-over and feedback event, whether the drag counts.
 */
#include "edit_view/strip_drops.h"

#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"

namespace korvo {

void Connect_Strip_Drops(zanZoom_Interface& view, zanButtonPanel& strip,
                         Strip_Drop_Target target) {
  struct State {
    Strip_Drop_Target target;
    std::int32_t dropped_key = 0;  // a strip picture dropped, shown once the drag has ended
    // Stays false when a drag ends without an accepted drop, so the strip's handler then does
    // nothing.
    bool dropped = false;
  };
  // The handlers that need it hold a share, so it outlives this call.
  auto state = std::make_shared<State>(State{std::move(target)});
  view.zanZoom_Interface::OLEDragOver.connect(
      [state](platform::DataObject&, std::int32_t& effect, std::int16_t&, std::int16_t&,
                      float&, float&, std::int16_t&) {
        effect = state->target.offered(effect) ? platform::vbDropEffectCopy : platform::vbDropEffectNone;
      });
  view.zanZoom_Interface::OLEDragDrop.connect(
      [state, &strip](platform::DataObject&, std::int32_t& effect, std::int16_t&,
                              std::int16_t&, float&, float&) {
        if (!state->target.offered(platform::vbDropEffectCopy)) {
          effect = platform::vbDropEffectNone;
          return;
        }
        std::vector<std::int32_t> selected;
        if (strip.Get_Selected_ID_List(selected) < 1) return;
        state->dropped_key = selected.front();
        state->dropped = true;
      });
  strip.OLECompleteDrag.connect([state](int&) {
    if (!state->dropped) return;
    // Cleared before the callback, so a later drag cannot deliver the old key again.
    state->dropped = false;
    state->target.dropped(state->dropped_key);
  });
  view.zanZoom_Interface::OLEGiveFeedback.connect(
      [state](std::int32_t& effect, bool& default_cursors) {
        // Otherwise the drag's standard cursors would replace the pointer set here.
        default_cursors = false;
        if (state->target.offered(effect) && state->target.drag_pointer) {
          platform::Screen::set_MouseIcon(state->target.drag_pointer());
          platform::Screen::set_MousePointer(platform::vbCustom);
        } else {
          platform::Screen::set_MousePointer(platform::vbNoDrop);
        }
      });
  // The pointer was set for the whole screen object, so it must be reset.
  view.zanZoom_Interface::OLECompleteDrag.connect(
      [](std::int32_t&) { platform::Screen::set_MousePointer(platform::vbDefault); });
}

}  // namespace korvo
