// The home trash, and the small path and error helpers that the shell's copy, move and
// trash operations share.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::shell {

// $XDG_DATA_HOME/Trash (default ~/.local/share/Trash): the trash for files on the same
// file system as the home folder. Its files/ folder holds the items, info/ describes them.
std::string home_trash();

namespace detail {

// The system's description of an errno value.
std::string error_text(int errnum);
// The last component of a path whose trailing slashes are already gone.
std::string_view file_name(std::string_view path);
// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string parent_folder(std::string_view path);
std::string join(std::string_view folder, std::string_view name);
// The path without trailing slashes ("/" stays "/").
std::string strip_trailing_slashes(std::string_view path);
// Creates the folder and any missing folders above it (like mkdir -p); an existing
// folder, or a symbolic link to one, is fine. Returns 0 or the errno value.
int make_folders(const std::string& path, mode_t mode);

}  // namespace detail
}  // namespace platform::shell
