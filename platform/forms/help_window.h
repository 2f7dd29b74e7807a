// The help window: the program's HTML help pages, shown by context number in one non-modal
// browser window. Pages are read from the help folder (the program folder's resources/help
// unless set otherwise): `<context>.html` for a context, index.html for the contents and for
// contexts that have no page of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"

class QTextBrowser;

namespace platform {

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FINDER = 0x000B;

// Shows the page of a context (HELP_CONTEXT, HELP_CONTEXTPOPUP: data is the context number),
// the contents (HELP_CONTENTS, HELP_FINDER, and any other command), or closes the window
// (HELP_QUIT). The help file name is not used: the pages come from the help folder. The
// window is made on first use and raised on later ones. Always true.
bool WinHelp(HWND owner, std::string_view help_file, UINT command, std::uintptr_t data);

// The folder the pages are read from.
std::string help_folder();
void set_help_folder(std::string folder);  // empty restores the default

// The help window while it is open, else null.
QTextBrowser* help_window();
// The file of the page shown (empty when the window is closed or no page exists).
std::string help_page();

}  // namespace platform
