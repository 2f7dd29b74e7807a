// The one place where the program registers the windows the main window opens: the Zoom View,
// Adjust, Retouch and Wand windows, the rename-and-describe dialogs and the print preview.
// Each is made here, one line a window, and given at registration what it needs of the
// program besides the main window's interface: the shared file chooser (as a source that
// makes it on first use, so that its folder and pattern carry over between all commands), and
// for the print window the rename-and-describe window and the main window's list dialog for
// renaming and deleting its custom templates. No window reaches these through a global.
//
// Every command that opens a window finds it registered here. The windows live as long as
// this object, which the program makes once its main window stands and drops before the
// commands go; the destructor unregisters them.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "main_window/commands/korvo_commands.h"
#include "main_window/korvo_form_interface.h"

namespace korvo {

class zanExplorer_Form;

class Program_Windows {
 public:
  Program_Windows(Korvo_Commands& commands, Korvo_Form_Interface& main_window);
  ~Program_Windows();
  Program_Windows(const Program_Windows&) = delete;
  Program_Windows& operator=(const Program_Windows&) = delete;

 private:
  // Makes a window of type Window from the main window's interface and needs, keeps it, puts
  // it in slot and returns it.
  template <class Window, class Slot, class... Needs>
  Window& Add(Slot*& slot, Needs&&... needs) {
    auto window = std::make_shared<Window>(main_window_, std::forward<Needs>(needs)...);
    slot = window.get();
    windows_.push_back(window);
    return *window;
  }

  Korvo_Commands& commands_;
  Korvo_Form_Interface& main_window_;
  std::function<zanExplorer_Form&()> chooser_;
  // In the order made; dropped in the reverse order, so that a window outlives those given it.
  std::vector<std::shared_ptr<void>> windows_;
};

}  // namespace korvo
