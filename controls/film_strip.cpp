/*
 * Configures a button panel as a strip of thumbnails, fills it, docks it under a view and wires
 * its drags. The functions keep no state of their own: they work on the panel passed in, whose
 * button IDs are the picture keys. Placement reads the vertical offset that the setup assigns, so
 * the setup comes first.
 */
#include "controls/film_strip.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/dragdrop.h"

namespace korvo {

void Set_Up_Film_Strip(zanButtonPanel& strip, std::shared_ptr<platform::Picture> drag_pointer) {
  strip.set_AutoPaint(false);
  strip.set_ButtonMode(3);
  strip.set_DisplayStyle(1);
  strip.set_HorizontalSpacing(2);
  strip.set_ButtonPictureWidth(60);
  strip.set_ButtonPictureHeight(60);
  strip.set_HorizontalOffset(0);
  strip.set_VerticalOffset(2);
  strip.set_VerticalSpacing(2);
  strip.set_ScrollState(1);
  if (drag_pointer) strip.set_ButtonDragIcon(std::move(drag_pointer));
  strip.set_AllowRearrange(true);
  strip.set_CropPictures(true);
  strip.set_StretchPictures(true);
  strip.set_AutoPaint(true);
}

void Fill_Film_Strip(zanButtonPanel& strip, std::span<const std::int32_t> keys,
                     const std::function<Film_Strip_Picture(std::int32_t key)>& picture_of) {
  strip.set_AutoPaint(false);
  strip.Clear_Buttons();
  for (const std::int32_t key : keys) {
    const Film_Strip_Picture shown = picture_of(key);
    strip.Add_Button(key, shown.tooltip, shown.thumbnail.To_Picture());
  }
  strip.set_AutoPaint(true);
}

std::int32_t Strip_Index_Of_Position(const zanButtonPanel& strip, std::int32_t position) {
  const Button_Panel_Engine& panel = strip.Engine();
  // The panel counts its arrows as buttons. With 2 arrows and 5 pictures it reports 7 buttons:
  // position 3 becomes index 5, and position 6 becomes 0.
  const std::int32_t pictures = panel.Button_Count() - panel.Arrow_Count;
  if (position < 1 || position > pictures) return 0;
  return position + panel.Arrow_Count;
}

std::int32_t Strip_Position_Of_Index(const zanButtonPanel& strip, std::int32_t index) {
  const Button_Panel_Engine& panel = strip.Engine();
  const std::int32_t pictures = panel.Button_Count() - panel.Arrow_Count;
  // With no pictures the range is 1 to 1, so the clamp bounds stay valid. An append position does
  // not convert back to its index, since Strip_Index_Of_Position answers 0 for it.
  return std::clamp(index - panel.Arrow_Count, 1, pictures + 1);
}

void Place_Film_Strip_Under(zanButtonPanel& strip, platform::Control& view) {
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelY());
  const float height = static_cast<float>(strip.ButtonHeight() + strip.VerticalOffset()) * px;
  // Taken before the view shrinks. Each call cuts another strip height off the view, so a host
  // must restore the view's full height before placing the strip again.
  const float view_bottom = view.Top() + view.Height();
  strip.Move(view.Left(), view_bottom - height, view.Width(), height);
  view.set_Height(strip.Top() - view.Top());
}

bool Film_Strip_Drag_Offered(std::int32_t effect, std::int32_t drag_source,
                             std::int32_t own_source) {
  if ((effect & platform::vbDropEffectCopy) == 0) return false;
  if (drag_source != own_source) return false;
  const std::vector<std::string> formats = platform::drag_formats();
  return std::find(formats.begin(), formats.end(), platform::kInternalDragMime) != formats.end();
}

void Connect_Film_Strip_Drags(zanButtonPanel& strip, std::function<void()> drag_started,
                              std::function<bool(std::int32_t effect)> offered) {
  strip.InternalDrag.connect([started = std::move(drag_started)](bool ole_drag,
                                                                 std::int32_t effect) {
    if (ole_drag && (effect & platform::vbDropEffectCopy) != 0) started();
  });
  strip.QueryAcceptDrag.connect([offered = std::move(offered)](bool ole_drag, std::int32_t effect,
                                                               bool& accept,
                                                               bool& show_position) {
    show_position = false;
    // offered is asked only for OLE drags; other drags are refused without calling it.
    accept = ole_drag && offered(effect);
  });
}

}  // namespace korvo
