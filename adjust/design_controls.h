// Making an Adjust function's controls inside its parameter frame at design rectangles in
// pixels (left, top, width, height relative to the containing frame), made in design twips
// (Design_Pixel_Twips) for the window's load to scale.
#pragma once

#include <string>

#include "foundation/windows/designed_places.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

// A control of type T named name in parent, placed at r, with the caption when T has one.
template <class T>
platform::Ctl<T> Add_Design_Control(platform::Container& parent, platform::Form& form,
                                    std::string name, Design_Rect r,
                                    const std::string& caption = {}) {
  platform::Ctl<T> made = form.add<T>(parent, std::move(name));
  if constexpr (requires(T& t) { t.set_Caption(caption); }) {
    made->set_Caption(caption);
  }
  Place_At_Design_Pixels(*made, r, Design_Pixel_Twips);
  return made;
}

}  // namespace korvo
