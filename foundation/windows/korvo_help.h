// The program's help: its pages shown by context number in the help window.
//
// The main window initialises help when it starts (Init_Help) and closes it when it unloads
// (Close_Help); every window's help button or help menu item asks for the topic of what it
// shows (Show_Help_Topic), or for the contents when no topic fits. The help file is named
// "Korvo.hlp" in the program's folder; the platform's help window shows the HTML pages that
// stand for it (resources/help beside the program: <context>.html, index.html the contents).
//
// Context numbers the windows ask for: main window 1000; Adjust 2000 and 2010 to 2080 in
// steps of 10; Retouch 3000 and 3010 to 3140; Wand 4000 and 4010 to 4100; Zoom View 5000 and
// 8010 to 8050; colour pick 8060; save options 1230; rename, describe and formulas 1030,
// 1140, 1150, 1340, 1430; the utility grid's list 1210, 1390; the print preview's help menu
// 1350 to 1400; header, footer and margins 1380.
//
// The owner and the help path are process-wide, on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handles.h"

namespace korvo {

// Keeps the owner window and builds the help path: the program's folder, "/" and "Korvo.hlp".
void Init_Help(platform::HWND owner);

// The help path; empty until Init_Help has run.
const std::string& Help_Path();

// Shows the topic of a context number above 0, or the contents for 0 and below. False before
// Init_Help (nothing opens) or when asking the help window failed; true once it was asked.
bool Show_Help_Topic(std::int32_t context);

// Closes the help window. False before Init_Help or when that failed.
bool Close_Help();

}  // namespace korvo
