// The button panel under the mouse: the overlay label that covers the panel hands its mouse
// on, and a move shows the tooltip of the button under the pointer and, in display style 2,
// raises that button.
#include "controls/button_panel.h"

namespace korvo {

void zanButtonPanel::Connect_Overlay() {
  // The overlay lies at the panel's origin and reports in the panel's pixels, so its points
  // are the panel's.
  Tooltip_Label->MouseMove.connect(
      [this](int b, int s, float x, float y) { UserControl_MouseMove(b, s, x, y); });
}

void zanButtonPanel::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  if (Panel_Scrollbar && Panel_Scrollbar->MouseMove(static_cast<std::int16_t>(Button),
                                                    static_cast<std::int16_t>(Shift), X, Y)) {
    return;
  }
  const std::int32_t i = engine_.Hit_Test(X, Y);
  std::int32_t hover = i;
  if (!engine_.Pressed) {
    if (i != 0) {
      Tooltip_Label->set_ToolTipText(engine_.Button(i).Tooltip);
      engine_.Tooltip_Index = i;
    } else {
      Tooltip_Label->set_ToolTipText("");
    }
  }
  // Hot tracking repaints the two buttons at once, even while AutoPaint is off.
  if (engine_.DisplayStyle == 2 && hover != engine_.Hover_Index) {
    const std::int32_t old = engine_.Hover_Index;
    engine_.Hover_Index = hover;
    Paint_Button(old);
    Paint_Button(hover);
  }
}

}  // namespace korvo
