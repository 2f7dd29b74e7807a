// The file dialogs of the program's own files (configurations, slide shows, albums, page
// templates) and the finding of the pictures those files name. Every question goes through
// the file chooser (explorer_form.h), which starts in the main window's current folder.
//
// Paths compare exactly, as the file system does. Relative picture names begin with "./" or
// ".\" (files written on Windows); in such a name "\" separates folders as "/" does.
#pragma once

#include <string>
#include <string_view>

#include "main_window/file_chooser/explorer_form.h"

namespace korvo {

class Read_Only_Overwrite;

// The file to read. A non-empty name is taken as it is (no dialog, no extension added).
// Otherwise the chooser opens in open mode with the caption and the pattern "*." extension;
// a chosen name without "." gets "." and the extension (a name ending in "." keeps it as it
// is). True when result then names something that exists; false also for a cancelled
// chooser, without a message. A chosen name that names nothing (a name or a whole path typed
// in the chooser) says "File '<path>' does not exist."; a given one does not.
bool Choose_Input_File(zanExplorer_Form& chooser, const std::string& name, std::string_view extension,
                       const std::string& caption, std::string& result);

// The name a chooser in save mode accepted (chosen), split into the path of the file and the
// save options typed behind the name ("b.jpg/TIF" gives the folder "/" "b.jpg" and "TIF"):
// the options are split from the typed name only, never from the folder. False (path and
// options empty) when the name is refused, with "Invalid file name '<name>'." shown.
bool Split_Chosen_Save_Name(const zanExplorer_Form& chooser, const std::string& chosen,
                            std::string& path, std::string& options);

// The file to write. The chooser opens in save mode seeded with name's folder and file name
// (the main window's current folder and no name when name is empty); save options typed
// behind the name mean nothing for the program's own files and are dropped. The extension is
// added as in Choose_Input_File. A read-only file is offered with the read-only question, a
// folder refused; a result equal to name asks nothing more, another existing file asks
// whether to overwrite it. False for a cancelled chooser (no message) or a refusal. The
// read-only attribute the person agreed to lose is still on the file: the caller clears it
// through read_only just before writing and keeps it off only once the write succeeded.
bool Choose_Output_File(zanExplorer_Form& chooser, const std::string& name, std::string_view extension,
                        const std::string& caption, std::string& result,
                        Read_Only_Overwrite& read_only);

// folder + name when that names something that exists (then name becomes it and true);
// otherwise false and name unchanged. folder must end in "/"; an empty folder gives false.
bool Try_File_In_Folder(const std::string& folder, std::string& name);

// Resolves one picture reference of a list file.
//   - A name that is not relative is taken as written; while nothing exists there the chooser
//     asks for the file ("Korvo - Find File: " and the name) until the user cancels.
//   - A relative name loses its "./" and is tried in last_found_folder, list_folder (the
//     list file's own folder) and stored_folder (the folder the list file records), in that
//     order; the first hit gives the full path. When none hits the chooser asks for the
//     folder ("Korvo - Find Folder Containing: " and the name) until the name is found there
//     or the user cancels; the chosen folder becomes last_found_folder, so the next relative
//     names of the same list file are found there without asking.
//   - When the file was not found: "Do you wish to continue?" (Yes, No, Cancel); any answer
//     but Yes sets give_up, and the caller stops reading.
// Folders end in "/" (one that does not gets it). The caller starts each list file with an
// empty last_found_folder and tests the resulting name itself.
void Find_File_Or_Folder(zanExplorer_Form& chooser, std::string list_folder,
                         std::string stored_folder, std::string& last_found_folder,
                         std::string& name, bool& give_up);

}  // namespace korvo
