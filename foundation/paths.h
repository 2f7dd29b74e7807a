// Taking paths and file names apart and putting them together, and asking the user before a
// file is overwritten. Paths are Linux paths: "/" separates folders and nothing else does, so
// "\" and ":" are ordinary characters of a name. Positions count bytes from 1 (0: none); every
// character these functions look at is ASCII, so a position never splits a UTF-8 character.
//
// A path's extension is the text after its last "." when that "." lies after the last "/";
// a name ending in "." has an empty extension, a name without "." (or whose only "." lies in a
// folder name) has none.
//
// Save options: a name typed into a save dialog's name box may carry save options behind it,
// each after a "/": "pic.jpg/JPG/85", "pic.jpg/TIF", "pic.jpg/90". An option is a word starting
// with JPG or TIF (either case) or a whole number from 0 to 100. They are split off only when
// every piece after the name is such an option; otherwise the "/" belongs to the name, which
// is then refused, since a name typed into a name box cannot hold a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

// Appends "/" unless the path already ends with one; an empty path becomes "/".
void Append_Backslash(std::string& path);
// Removes one final "/".
void Remove_Trailing_Backslash(std::string& path);
// Trims blanks off both ends of name; then appends "." and extension when name has no
// extension and does not end with ".".
void Default_File_Extension(std::string& name, std::string_view extension);

// The pieces of a pattern list ("*.jpg;*.tif") split at ";", blanks and tabs trimmed, empty
// pieces dropped. A piece holding "/" is dropped too: a name pattern never names another
// folder.
std::vector<std::string> Split_Search_Patterns(std::string_view patterns);

// Position of the first character after the last "/": 1 when there is none, length + 1 when
// the path ends with "/", 0 for an empty path.
std::int64_t Find_File_Name_Start(std::string_view path);
// The text after the last "/" (empty when the path ends with "/").
std::string Return_File_Name_Part(std::string_view path);
// A new file name from outside (the rename dialog, a rename formula) is one path component:
// not empty, no "/", no NUL, not "." or "..".
bool Is_Single_File_Name(std::string_view name);

// The text up to and including the last "/"; empty when there is none.
std::string Return_Folder_Part(std::string_view path);
// The extension without its "."; empty when there is none.
std::string Return_File_Extension(std::string_view path);
// The file name without folder, "." and extension.
std::string Return_Base_Name(std::string_view path);
// The whole path without the final "." and extension; unchanged when it has none.
std::string Return_Name_Without_Extension(std::string_view path);

// What one save option selects.
struct Save_File_Option {
  std::int32_t file_type = 0;  // 1 JPEG, 2 TIFF; 0 when the option is a quality
  std::int32_t quality = -1;   // 0..100 when the option is a quality
};
// The option a trimmed piece of text stands for; nullopt when it is none.
std::optional<Save_File_Option> Read_Save_File_Option(std::string_view piece);

// Position of the "/" that starts the save options of a typed name: the first "/" after
// which every "/"-separated piece is a save option. 0 when the entry ends in no option.
std::int64_t Find_Options_Slash(std::string_view entry);
// Splits a name typed into a save dialog into the name and its save options, each trimmed of
// blanks; without options the name is the entry unchanged and the options are empty. A name
// that still holds "/" is refused: the user is told "Invalid file name '<name>'.", name and
// options come back empty and the result is false.
bool Split_File_Name_Options(std::string_view entry, std::string& name, std::string& options);

// 1 when something exists at exactly this path (hidden files and folders included; "*" and "?"
// are ordinary characters), 0 when nothing does, -1 when the path cannot be tested. With
// show_messages the reason for -1 is shown: "Invalid file name '<path>'." for an empty path or
// a name the system refuses, "Drive or path '<path>' does not exist." for a device that is
// not there, "Unexpected error <number>." for anything else.
std::int32_t Check_Path_Valid(std::string_view path, bool show_messages);
// True when the caller may write to path: nothing is there, or the user answers Yes to
// "<path> already exists, do you wish to overwrite?" (Yes, No, Cancel; No the default).
// False when the path cannot be tested.
bool Confirm_Overwrite(std::string_view path, bool show_messages);
// True when the caller may go on with the action named by verb ("overwrite", "rename") on
// path. A read-only file is offered with "<path> is Read-only, do you wish to <verb>?" (Yes,
// No, Cancel; Yes the default) and made writable on Yes; a folder is refused with
// "<path> is a directory.". A missing or writable file, or a path that cannot be tested
// (the caller's own file operation then meets the problem), gives true.
bool Confirm_Read_Only_Overwrite(std::string_view path, std::string_view verb, bool show_messages);

}  // namespace korvo
