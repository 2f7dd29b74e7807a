/*
 * Keeps the design screen's measurements in one process-wide record and turns them into sizes and
 * factors for windows and controls. Set_Design_Size has to run before a window takes its values
 * through Scale_Form_From_Design, because the window gets copies that later changes to the record
 * don't reach. Design_Scale_Factor then works from the window's own copy, while Scale_Control uses
 * just the factors it is handed.
 */
#include "foundation/windows/form_scaling.h"

#include <cmath>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// Width and height are in twips; zero in a field means not yet set, which the readers below rely
// on.
struct Design_Metrics {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t twips_per_pixel = 0;
};

Design_Metrics& Metrics() {
  static Design_Metrics metrics;
  return metrics;
}

// One axis of a line: the end nearer the origin is scaled as a position, the extent as a size.
void Scale_Line_Ends(float& first, float& second, float position_factor, float size_factor) {
  // The extent is taken before the nearer end is overwritten. Ends 100 and 300 with position
  // factor 2 and size factor 1.5 give 200 and 200 + 200 * 1.5 = 500; ends 300 and 100 give 500 and
  // 200.
  if (first <= second) {
    const float extent = second - first;
    first = first * position_factor;
    second = first + extent * size_factor;
  } else {
    const float extent = first - second;
    second = second * position_factor;
    first = second + extent * size_factor;
  }
}

}  // namespace

void Set_Design_Size(std::int32_t width_pixels, std::int32_t height_pixels,
                     std::int32_t twips_per_pixel) {
  Design_Metrics& m = Metrics();
  // At 15 twips per pixel, 800 pixels become 12000 twips.
  m.width = static_cast<std::int32_t>(
      std::nearbyint(static_cast<double>(width_pixels) * platform::Screen::TwipsPerPixelX()));
  m.height = static_cast<std::int32_t>(
      std::nearbyint(static_cast<double>(height_pixels) * platform::Screen::TwipsPerPixelY()));
  m.twips_per_pixel = twips_per_pixel;
}

std::int32_t Design_Screen_Width() { return Metrics().width; }
std::int32_t Design_Screen_Height() { return Metrics().height; }
std::int32_t Design_Screen_Twips_Per_Pixel() { return Metrics().twips_per_pixel; }

void Scale_Form_From_Design(platform::Form& window) {
  const Design_Metrics& m = Metrics();
  if (window.Design_From_Form()) {
    window.set_Design_Form_Width(window.Width());
    window.set_Design_Form_Height(window.Height());
  } else {
    // Each axis falls back on its own, so a missing metric never gives the window a design size of
    // zero.
    window.set_Design_Form_Width(m.width != 0 ? static_cast<float>(m.width) : window.Width());
    window.set_Design_Form_Height(m.height != 0 ? static_cast<float>(m.height) : window.Height());
  }
  window.set_Design_Twips_Per_Pixel(static_cast<float>(m.twips_per_pixel));
}

float Pixel_Twips(const platform::Form& window) {
  return std::nearbyint(window.ScaleX(1, platform::vbPixels, platform::vbTwips));
}

float Design_Scale_Factor(const platform::Form& window) {
  const double design = window.Design_Twips_Per_Pixel();
  // Guards the division below: an unset design value yields the neutral factor 1.
  if (design <= 0) return 1;
  return static_cast<float>(static_cast<double>(Pixel_Twips(window)) / design);
}

void Scale_Control(platform::Control& control, float top_factor, float left_factor,
                   float height_factor, float width_factor) {
  using platform::ControlKind;
  try {
    // A control without geometry has no position and size to pass to Move. Lines are handled
    // through their end points; others of this sort are left untouched.
    if (!control.has_geometry()) {
      auto* line = dynamic_cast<platform::Line*>(&control);
      if (!line) return;
      float x1 = line->X1(), x2 = line->X2(), y1 = line->Y1(), y2 = line->Y2();
      Scale_Line_Ends(x1, x2, left_factor, width_factor);
      Scale_Line_Ends(y1, y2, top_factor, height_factor);
      line->set_X1(x1);
      line->set_X2(x2);
      line->set_Y1(y1);
      line->set_Y2(y2);
      return;
    }
    // Position and size have separate factors, so a control can be shifted without being resized
    // by giving 1 for height and width.
    const float left = control.Left() * left_factor;
    const float top = control.Top() * top_factor;
    switch (control.kind()) {
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        control.Move(left, top);
        break;
      case ControlKind::ComboBox:
        control.Move(left, top, control.Width() * width_factor);
        break;
      default:
        control.Move(left, top, control.Width() * width_factor, control.Height() * height_factor);
        break;
    }
  } catch (const platform::rt::RuntimeError&) {
    // A window laid out with odd factors keeps the control where it was.
  }
}

}  // namespace korvo
