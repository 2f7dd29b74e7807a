/*
 * Starts the window's state with a built catalogue and searches the held keys.
 */
#include "print/print_window_state.h"

#include <algorithm>
#include <utility>

namespace korvo {

Print_Window_State::Print_Window_State(std::string custom_template_file_path)
    : Catalogue(Build_Template_Catalogue()),
      Custom_Template_File_Path(std::move(custom_template_file_path)) {}

bool Print_Window_State::Holds_Picture(std::int32_t key) const {
  // A negative count is raised to 0 before the unsigned cast; the vector's size caps a larger one.
  const std::size_t held =
      std::min(Held_Picture_Keys.size(), static_cast<std::size_t>(std::max(Held_Picture_Count, 0)));
  return std::find(Held_Picture_Keys.begin(), Held_Picture_Keys.begin() + static_cast<long>(held),
                   key) != Held_Picture_Keys.begin() + static_cast<long>(held);
}

}  // namespace korvo
