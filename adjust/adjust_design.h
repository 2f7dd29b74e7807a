// Where the Adjust window's controls stand as made: design rectangles in pixels of a screen of
// 12 twips per pixel, turned into twips at that rate. The window's load layout then multiplies
// them by the screen's twips per pixel over 12, so that they keep their designed pixel size
// on any screen; positions set after the load use the screen's own pixel (Screen_Pixel).
#pragma once

#include "foundation/windows/designed_places.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace korvo {

// Twips in a design pixel: the window's Design_Twips_Per_Pixel once it is loaded.
inline constexpr float Adjust_Design_Twips_Per_Pixel = 12;

// One pixel of the screen in use, in twips.
inline float Screen_Pixel() { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }

// A window that keeps the designed places of the controls made in it, so that its load
// scales them from their designed twips rather than from the whole pixels they stand at.
class Designed_Places_Owner {
 public:
  virtual Designed_Places& Designed() = 0;

 protected:
  ~Designed_Places_Owner() = default;
};

// Places the control at the rectangle, kept by its window when the window keeps places.
inline void Place_At_Design(platform::Control& control, int left, int top, int width,
                            int height) {
  if (auto* owner = dynamic_cast<Designed_Places_Owner*>(&control.form())) {
    owner->Designed().Place(control, static_cast<float>(left), static_cast<float>(top),
                            static_cast<float>(width), static_cast<float>(height));
    return;
  }
  const float t = Adjust_Design_Twips_Per_Pixel;
  control.Move(static_cast<float>(left) * t, static_cast<float>(top) * t,
               static_cast<float>(width) * t, static_cast<float>(height) * t);
}

}  // namespace korvo
