#include "main_window/program/program_windows.h"

#include "main_window/drag_pictures.h"
#include "print/print_preview.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "retouch/retouch_form.h"
#include "zoom_view/zoom_view_form.h"
#include "adjust/adjust_form.h"
#include "main_window/drag_pictures.h"

namespace korvo {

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
  Add<Retouch_Form>(commands.Windows().Retouch, Retouch_Form_Needs{Drag_Picture_Pointer});
  Rename_Describe_Window& names = Add<Rename_Describe_Dialogs>(commands.Windows().Rename_Describe);
  commands.Set_Rename_Describe(&names);
  Add<ZoomView_Form>(commands.Windows().Zoom_View, chooser_);
  Add<Adjust_Form>(commands.Windows().Adjust, Adjust_Form_Needs{Drag_Picture_Pointer, {}});
  Add<Print_Preview>(commands.Windows().Print_Preview, chooser_, names,
                     Print_Preview_Needs{Drag_Picture_Pointer});
}

Program_Windows::~Program_Windows() {
  commands_.Windows() = Editing_Windows{};
  commands_.Set_Rename_Describe(nullptr);
  while (!windows_.empty()) windows_.pop_back();
}

}  // namespace korvo
