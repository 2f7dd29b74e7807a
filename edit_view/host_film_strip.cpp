#include "edit_view/host_film_strip.h"

#include <utility>

#include "controls/film_strip.h"
#include "edit_view/strip_drops.h"

namespace korvo {

void Connect_Host_Film_Strip(zanZoom_Interface& view, zanButtonPanel& strip,
                             Host_Film_Strip hooks) {
  const std::int32_t own = hooks.own_source;
  const auto offered = [own, drag_source = hooks.drag_source](std::int32_t effect) {
    return Film_Strip_Drag_Offered(effect, drag_source(), own);
  };
  // The view's drops first: the strip's end of a drag shows the dropped picture before
  // anything else hears of it.
  Connect_Strip_Drops(view, strip, {offered, std::move(hooks.drag_pointer), hooks.show_key});
  strip.ButtonDblClicked.connect(
      [show = std::move(hooks.show_key)](int, int, std::int32_t, std::int32_t id) { show(id); });
  Connect_Film_Strip_Drags(
      strip, [own, set = std::move(hooks.set_drag_source)] { set(own); }, offered);
  strip.ButtonOrderChanged.connect(std::move(hooks.order_changed));
}

}  // namespace korvo
