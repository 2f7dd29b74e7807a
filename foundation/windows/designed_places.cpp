/*
 * Places controls from design coordinates and later scales them from the numbers remembered at
 * that moment. Placing writes an entry under the control's address and scaling only reads it, so
 * scaling a remembered control twice starts from the same numbers and does not compound. The free
 * placing procedure hands over to the window's own store where there is one, and otherwise moves
 * the control directly.
 */
#include "foundation/windows/designed_places.h"

#include "foundation/windows/form_scaling.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

float Screen_Pixel_Twips() { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }

void Place_At_Design_Pixels(platform::Control& control, Design_Rect r, float twips_per_design_pixel,
                            Design_Keeping keeping) {
  const float left = static_cast<float>(r.left), top = static_cast<float>(r.top),
              width = static_cast<float>(r.width), height = static_cast<float>(r.height);
  if (keeping == Design_Keeping::By_The_Window) {
    // The cast gives null for a window that keeps no places, and control then falls through to the
    // direct move.
    if (auto* owner = dynamic_cast<Designed_Places_Owner*>(&control.form())) {
      owner->Designed().Place(control, left, top, width, height);
      return;
    }
  }
  // On a screen with 15 twips per pixel, a left of 10 and a width of 40 become 150 and 600.
  const float t = twips_per_design_pixel > 0 ? twips_per_design_pixel : Screen_Pixel_Twips();
  control.Move(left * t, top * t, width * t, height * t);
}

void Designed_Places::Place(platform::Control& control, float left, float top, float width,
                            float height) {
  const Place_Twips place{left * twips_, top * twips_, width * twips_, height * twips_};
  // Placing a control again replaces its entry.
  places_[&control] = place;
  control.Move(place.a, place.b, place.c, place.d);
}

void Designed_Places::Place_Line(platform::Line& line, float x1, float y1, float x2, float y2) {
  // Unlike in Place, the numbers are already twips, so twips_ is not applied. The four fields hold
  // the two ends here, not a position and size.
  places_[&line] = Place_Twips{x1, y1, x2, y2};
  line.set_X1(x1);
  line.set_Y1(y1);
  line.set_X2(x2);
  line.set_Y2(y2);
}

bool Designed_Places::Designed(const platform::Control& control, float (&place)[4]) const {
  const auto found = places_.find(&control);
  // The caller's array is left untouched in this case.
  if (found == places_.end()) return false;
  place[0] = found->second.a;
  place[1] = found->second.b;
  place[2] = found->second.c;
  place[3] = found->second.d;
  return true;
}

void Designed_Places::Scale(platform::Control& control, float factor) const {
  const auto found = places_.find(&control);
  if (found == places_.end()) {
    Scale_Control(control, factor, factor, factor, factor);
    return;
  }
  const Place_Twips& p = found->second;
  using platform::ControlKind;
  try {
    // Lines must be caught before the switch, whose default would take their second end for a
    // width and height.
    if (auto* line = dynamic_cast<platform::Line*>(&control)) {
      line->set_X1(p.a * factor);
      line->set_Y1(p.b * factor);
      line->set_X2(p.c * factor);
      line->set_Y2(p.d * factor);
      return;
    }
    switch (control.kind()) {
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        // With factor 1.25, a check box at 120, 240 sized 1200 by 240 moves to 150, 300 and keeps
        // its size.
        control.Move(p.a * factor, p.b * factor, p.c, p.d);
        break;
      case ControlKind::ComboBox:
        control.Move(p.a * factor, p.b * factor, p.c * factor, p.d);
        break;
      default:
        control.Move(p.a * factor, p.b * factor, p.c * factor, p.d * factor);
        break;
    }
  } catch (const platform::rt::RuntimeError&) {
    // As Scale_Control: odd factors leave the control where it was.
  }
}

}  // namespace korvo
