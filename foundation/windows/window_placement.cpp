/*
 * Carries a window's box and splitter ratios to and from one text value under the program's
 * registry key. Saving builds the text and writes it; restoring reads it, parses it, fits the
 * result to the screen and the minimum size, and moves the window once. The text format and the
 * fitting rules live in the helpers called here.
 */
#include "foundation/windows/window_placement.h"

#include <string>

#include "foundation/system_wrappers.h"
#include "foundation/window_placement_text.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

void Save_Window_Placement(const platform::Form& window, std::string_view value_name,
                           const platform::rt::Variant& ratios) {
  const std::string text = Build_Window_Placement_Text(window.Left(), window.Top(),
                                                       window.Width(), window.Height(), ratios);
  if (Create_Registry_Key(Program_Registry_Key) != 0) return;
  Write_Registry_Value(Program_Registry_Key, value_name, text);
}

void Restore_Window_Placement(platform::Form& window, std::string_view value_name,
                              std::int16_t minimum_width, std::int16_t minimum_height,
                              platform::rt::Variant* ratios) {
  using platform::Screen;
  const std::string text = Read_Registry_Value(Program_Registry_Key, value_name);
  const float screen_width = Screen::Width();
  const float screen_height = Screen::Height();
  try {
    if (text.empty()) {
      // Move with two arguments leaves the size as it is.
      window.Move((screen_width - window.Width()) / 2, (screen_height - window.Height()) / 2);
      return;
    }
    Window_Placement stored;
    // Parsed into a local first, so a runtime error during parsing or fitting leaves the caller's
    // ratios unchanged.
    platform::rt::Variant read_ratios;
    Parse_Window_Placement(text, stored.Left, stored.Top, stored.Width, stored.Height,
                           read_ratios);
    const Window_Placement placed = Fit_Window_Placement(stored, minimum_width, minimum_height,
                                                         screen_width, screen_height);
    // Handed over before the move, so the caller has its ratios even when the move raises an
    // error.
    if (ratios) *ratios = std::move(read_ratios);
    window.Move(placed.Left, placed.Top, placed.Width, placed.Height);
  } catch (const platform::rt::RuntimeError&) {
    // A minimised or maximised window cannot be sized: it stays where it is.
  }
}

}  // namespace korvo
