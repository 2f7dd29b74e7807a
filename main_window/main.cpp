// The program korvo: the application, the start-up, then the message loop until the main
// window has unloaded every window. A folder tree control that cannot be made is named in a
// message box and the program ends with status 1.
#include <string>

#include "main_window/start_up.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  platform::App::set_Title("Korvo");
  korvo::Korvo_Program program;
  if (!program.Start(platform::App::Command())) {
    platform::MsgBox("Korvo cannot start: its folder tree control is missing.\r\n" +
                         program.Error() +
                         "\r\nRegister it with ferngate-register (./run.sh does this).",
                     platform::vbOKOnly | platform::vbCritical, "Korvo");
    return 1;
  }
  return application.run();
}
