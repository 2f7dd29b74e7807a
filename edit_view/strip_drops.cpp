#include "edit_view/strip_drops.h"

#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"

namespace korvo {

void Connect_Strip_Drops(zanZoom_Interface& view, zanButtonPanel& strip,
                         Strip_Drop_Target target) {
  auto shared = std::make_shared<Strip_Drop_Target>(std::move(target));
  view.zanZoom_Interface::OLEDragOver.connect(
      [shared](platform::DataObject&, std::int32_t& effect, std::int16_t&, std::int16_t&, float&,
               float&, std::int16_t&) {
        effect = shared->offered(effect) ? platform::vbDropEffectCopy : platform::vbDropEffectNone;
      });
  view.zanZoom_Interface::OLEDragDrop.connect(
      [shared, &strip](platform::DataObject&, std::int32_t& effect, std::int16_t&, std::int16_t&,
                       float&, float&) {
        if (!shared->offered(platform::vbDropEffectCopy)) {
          effect = platform::vbDropEffectNone;
          return;
        }
        std::vector<std::int32_t> selected;
        if (strip.Get_Selected_ID_List(selected) < 1) return;
        shared->dropped(selected.front());
      });
  view.zanZoom_Interface::OLEGiveFeedback.connect(
      [shared](std::int32_t& effect, bool& default_cursors) {
        default_cursors = false;
        if (shared->offered(effect) && shared->drag_pointer) {
          platform::Screen::set_MouseIcon(shared->drag_pointer());
          platform::Screen::set_MousePointer(platform::vbCustom);
        } else {
          platform::Screen::set_MousePointer(platform::vbNoDrop);
        }
      });
  view.zanZoom_Interface::OLECompleteDrag.connect(
      [](std::int32_t&) { platform::Screen::set_MousePointer(platform::vbDefault); });
}

}  // namespace korvo
