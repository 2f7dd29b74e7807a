// The user's special folders (home, desktop, documents, the trash) as the shell names them.
// Nothing is created; each call reads the environment afresh.
#pragma once

#include <string>

namespace platform::shell {

enum class SpecialFolder { Home, Desktop, Documents, Trash };

// Home is $HOME; Desktop and Documents come from the XDG user folders
// ($XDG_CONFIG_HOME/user-dirs.dirs), else $HOME/Desktop and $HOME/Documents; Trash is
// the folder that holds the items of the home trash. No folder is created.
std::string special_folder(SpecialFolder which);

// $XDG_DATA_HOME/Trash (default ~/.local/share/Trash): the trash for files on the same
// file system as the home folder. Its files/ folder holds the items, info/ describes them.
std::string home_trash();

}  // namespace platform::shell
