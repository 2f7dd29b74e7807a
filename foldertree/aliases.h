// Folder aliases: user-chosen names that take the tree to their folders from the "Jump to
// Alias" submenu. One sorted list serves every tree (library_state.h); adding asks for the
// name and settles clashes with the user, deleting picks the aliases in a dialog.
#pragma once

#include <string>
#include <string_view>

#include "foldertree/instance_context.h"

namespace ferngate {

inline constexpr const char* kNo_Physical_Location = "The item that you selected does not have a physical location.";
inline constexpr const char* kNo_Memory_For_Alias = "There is not enough memory to add the alias.";

// A message box with the exclamation icon and OK.
void Show_Error(std::string_view caption, std::string_view text);

// An alias for the folder of row r, named by the user; a row without a file-system folder
// shows kNo_Physical_Location.
void Add_Alias_For_Row(Instance_Context& context, int r);
// Adds an alias for path, suggested by display_name: asks first when the folder has one
// already (replace it?) and when the name the user gives is taken (move it?), and rebuilds
// the submenu when asked.
void Add_Alias(std::string_view display_name, const std::string& path, bool rebuild_menu);
// The aliases in the selection dialog under text; those selected on OK go.
void Delete_Aliases_Dialog(std::string_view text);

}  // namespace ferngate
