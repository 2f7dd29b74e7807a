// The editing windows build their button panels at run time from constant tables: each
// button an ID, a tooltip and a named icon, or a spacer or row break. Build_Button_Panel
// applies the panel settings and adds the buttons in table order with painting off; the
// caller then sets the buttons that start down, sizes the panel and paints it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "controls/button_panel.h"

namespace korvo {

struct Panel_Button {
  std::int32_t id;
  const char* icon;  // null for a spacer or row break (ID 0, no pictures)
  const char* tooltip;
  std::int32_t spacer_state = 0;  // the state of a spacer entry (3, 4 spacers, 5 a row break)
};

struct Panel_Setup {
  std::int32_t mode;
  std::int32_t size;                  // ButtonWidth and ButtonHeight
  std::int32_t spacer_width = -1;     // HorizontalSpacerWidth, -1 the control's own
  std::int32_t vertical_spacing = -1; // VerticalSpacing, -1 the control's own
  std::int32_t width = -1;            // ButtonWidth when it differs from the height
};

using Icon_Lookup = std::function<std::shared_ptr<platform::Picture>(std::string_view)>;

// AutoPaint off, the buttons cleared, ButtonMode, DisplayStyle 0, the button size,
// HorizontalSpacing 0 and the given spacings set, then the table's buttons added with their
// icons from lookup (a button whose icon is not found gets no picture). AutoPaint stays off.
void Build_Button_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                        std::span<const Panel_Button> buttons, const Icon_Lookup& lookup);

}  // namespace korvo
