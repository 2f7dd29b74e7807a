/*
 * Fills a button panel from a constant table, replacing the buttons it held; the settings are
 * applied before the first button is added.
 */
#include "controls/button_panel_table.h"

namespace korvo {

void Build_Button_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                        std::span<const Panel_Button> buttons, const Icon_Lookup& lookup) {
  panel.set_AutoPaint(false);
  panel.Clear_Buttons();
  panel.set_ButtonMode(setup.mode);
  panel.set_DisplayStyle(0);
  // A negative width means square buttons: size 24 with width -1 gives 24 by 24.
  panel.set_ButtonWidth(setup.width >= 0 ? setup.width : setup.size);
  panel.set_ButtonHeight(setup.size);
  panel.set_HorizontalSpacing(0);
  if (setup.spacer_width >= 0) panel.set_HorizontalSpacerWidth(setup.spacer_width);
  if (setup.vertical_spacing >= 0) panel.set_VerticalSpacing(setup.vertical_spacing);
  for (const Panel_Button& button : buttons) {
    if (button.icon) {
      panel.Add_Button(button.id, button.tooltip, lookup(button.icon));
    } else {
      // A null icon turns the entry's own ID and tooltip aside.
      panel.Add_Button(0, "", {}, {}, {}, {}, button.spacer_state);
    }
  }
}

}  // namespace korvo
