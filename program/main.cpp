// The program korvo: the application, the start-up with the window's commands, the saving
// commands and the windows the main window opens (registered in Program_Windows), then the
// message loop until the main window has unloaded every window. A folder tree control that
// cannot be made is named in a message box and the program ends with status 1.
#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/start_up.h"
#include "platform/forms/application.h"
#include "program/program_windows.h"

int main(int argc, char** argv) {
  korvo::Keep_Freed_Memory_For_Pictures();
  platform::Application application(argc, argv);
  platform::App::set_Title("Korvo");
  korvo::Korvo_Commands commands;
  korvo::Slide_Show slide_shows(commands);
  korvo::Korvo_Program program;
  if (!program.Start(platform::App::Command(), &commands)) {
    return korvo::Report_Start_Failure(program);
  }
  korvo::Saving_Commands saving(commands, *program.Main_Window());
  korvo::Program_Windows windows(commands, program.Main_Window()->Interface());
  return application.run();
}
