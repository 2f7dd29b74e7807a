/*
 * Converts dialog-unit layouts to pixels and gives the dialogs their common way of closing. Both
 * buttons and the close box record the answer in accepted and then hide the form instead of
 * unloading it, so the code that showed it can still read its controls.
 */
#include "foldertree/dialog_layout.h"

#include "platform/forms/application.h"

namespace ferngate {

void Place_Dialog(platform::Form& form, int width_du, int height_du) {
  form.set_BorderStyle(platform::vbFixedDialog);
  const platform::RECT client = platform::dialog_units_to_pixels(platform::RECT{0, 0, width_du, height_du});
  const int width = client.right + 2 * form.border_px();
  const int height = client.bottom + 2 * form.border_px() + form.caption_px();
  const platform::RECT area = platform::Screen::work_area();
  // Adding area.left keeps the centring right where the work area does not begin at 0: from 100 to
  // 1100, a width of 300 gives 100 + 350 = 450.
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  const float tx = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float ty = static_cast<float>(platform::Screen::TwipsPerPixelY());
  form.Move(left * tx, top * ty, width * tx, height * ty);
}

void Place_Control(platform::Control& control, int x, int y, int width, int height) {
  const platform::RECT r = platform::dialog_units_to_pixels(platform::RECT{x, y, x + width, y + height});
  control.set_pixel_rect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void OK_Cancel_Dialog::Form_QueryUnload(bool& Cancel, int UnloadMode) {
  if (UnloadMode == platform::vbFormControlMenu) {
    // Refuses the unload for the close box only; an unload for another reason goes through.
    Cancel = true;
    accepted = false;
    Hide();
  }
}

void OK_Cancel_Dialog::add_ok_cancel(int ok_x, int cancel_x, int y, int tab_index) {
  using platform::CommandButton;
  OK_Button = add<CommandButton>(*this, "OK_Button", 1);
  Place_Control(*OK_Button, ok_x, y, 50, 14);
  OK_Button->set_Caption("OK");
  OK_Button->set_Default(true);
  OK_Button->set_TabIndex(tab_index);
  Cancel_Button = add<CommandButton>(*this, "Cancel_Button", 2);
  Place_Control(*Cancel_Button, cancel_x, y, 50, 14);
  Cancel_Button->set_Caption("Cancel");
  Cancel_Button->set_Cancel(true);
  Cancel_Button->set_TabIndex(tab_index + 1);
  OK_Button->Click.connect([this] {
    // Set before Hide, which ends a modal Show and lets the caller read it.
    accepted = true;
    Hide();
  });
  Cancel_Button->Click.connect([this] {
    accepted = false;
    Hide();
  });
}

std::string Literal_Caption(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Doubles each ampersand, so "A&B" becomes "A&&B" and is shown as "A&B".
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace ferngate
