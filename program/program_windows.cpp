#include "program/program_windows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adjust/adjust_form.h"
#include "main_window/drag_pictures.h"
#include "main_window/utility_grid_form.h"
#include "print/print_preview.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "retouch/retouch_form.h"
#include "wand/wand_window_entry.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {

namespace {

// The print window's custom-template lists, shown in the main window's list dialog.
class Grid_Template_Dialogs final : public Print_Template_Dialogs {
 public:
  explicit Grid_Template_Dialogs(Korvo_Form_Interface& main_window) : main_window_(main_window) {}
  void Custom_Template_Rename_Dialog(std::vector<std::string>& names,
                                     std::vector<std::string>& ids,
                                     std::int32_t& count) override {
    Grid().Custom_Template_Rename_Dialog(names, ids, count);
  }
  void Custom_Template_Delete_Dialog(std::vector<std::string>& names,
                                     std::vector<std::string>& ids,
                                     std::int32_t& count) override {
    Grid().Custom_Template_Delete_Dialog(names, ids, count);
  }

 private:
  Utility_Grid_Form& Grid() {
    if (!grid_) grid_ = platform::New<Utility_Grid_Form>(main_window_);
    return *grid_;
  }
  Korvo_Form_Interface& main_window_;
  platform::FormPtr<Utility_Grid_Form> grid_;
};

}  // namespace

Program_Windows::Program_Windows(Korvo_Commands& commands, Korvo_Form_Interface& main_window)
    : commands_(commands),
      main_window_(main_window),
      chooser_([&commands]() -> zanExplorer_Form& { return commands.Chooser(); }) {
  // One line a window, in the order the windows join the program:
  //   Add<the window's entry class>(commands.Windows().<its slot>, chooser_);
  // the rename-and-describe window also as the list's describe dialog, and handed on:
  //   Rename_Describe_Window& names = Add<...>(commands.Windows().Rename_Describe, chooser_);
  //   commands.Set_Rename_Describe(&names);
  //   Add<...>(commands.Windows().Print_Preview, chooser_, names);
  // Each window added here changes its commands' rows in the table of
  // main_window/commands/tests/command_table_test.cpp.
  Add<Retouch_Form>(commands.Windows().Retouch, Editing_Window_Needs{Drag_Picture_Pointer});
  Rename_Describe_Window& names = Add<Rename_Describe_Dialogs>(commands.Windows().Rename_Describe);
  commands.Set_Rename_Describe(&names);
  Add<ZoomView_Form>(commands.Windows().Zoom_View, chooser_);
  Add<Adjust_Form>(commands.Windows().Adjust, Editing_Window_Needs{Drag_Picture_Pointer});
  Add<Wand_Window_Entry>(commands.Windows().Wand, Editing_Window_Needs{Drag_Picture_Pointer, {}});
  Add<Print_Preview>(commands.Windows().Print_Preview, chooser_, names,
                     Print_Preview_Needs{Drag_Picture_Pointer,
                                         std::make_shared<Grid_Template_Dialogs>(main_window)});
}

Program_Windows::~Program_Windows() {
  commands_.Windows() = Editing_Windows{};
  commands_.Set_Rename_Describe(nullptr);
  while (!windows_.empty()) windows_.pop_back();
}

}  // namespace korvo
