// The file dialogs of the program's own files (configurations, slide shows, albums, page
// templates) and of the picture files it writes, and the finding of the pictures those files
// name. Every question goes through the file chooser (explorer_form.h), which starts in the
// main window's current folder unless the caller names another.
//
// Paths compare exactly, as the file system does. Relative picture names begin with "./" or
// ".\" (files written on Windows); in such a name "\" separates folders as "/" does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main_window/file_chooser/explorer_form.h"
#include "main_window/file_chooser/output_file.h"
#include "platform/core/judged_write.h"
#include "platform/core/write_gate.h"

namespace korvo {

class Read_Only_Overwrite;

// path with "." and the extension behind its file name when that holds no "." at all
// ("show" gives "show.kvs"); a name ending in "." keeps it as it is, so a person can
// still name a file without an extension. The rule of the program's own files.
std::string With_Extension(const std::string& path, std::string_view extension);

// path made to name a picture file the program lists again: a file name whose extension is
// extension itself or one the pattern lists (";"-separated pieces such as "*.jpg", matched
// case-blind, "*" and "?" wildcards, so "*.*" lists every extension) keeps it; any other gets
// "." and extension behind it, a final "." taking its place ("e2" and "e2." give "e2.jpg",
// "e2.v2" gives "e2.v2.jpg"). An empty extension leaves path as it is.
std::string With_Picture_Extension(const std::string& path, std::string_view pattern,
                                   std::string_view extension);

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
// added as in Choose_Input_File. Then the sequence of every write that asks first
// (platform/core/judged_write.h), inside a Write_Gate::Command opened before the first
// judgement: the write gate judges the name before anything is asked about it (the file of a
// picture a window holds is refused with "1 picture locked by another function."); a
// read-only file is offered with the read-only question, a folder refused; a name equal to
// name asks nothing more, another existing file asks whether to overwrite it. After the
// answers the gate and what the name reaches are judged again in full; a name that reaches
// anything else now (a link made there, a file moved there, bytes written to it) is asked
// about again by what it reaches (Confirm_Overwrite_Of), name itself too, and a held picture
// put under it meanwhile is refused. The file, holding the command, or nothing for a
// cancelled chooser (no message), a refusal or a declined question. The read-only attribute
// the person agreed to lose is still on the file: the caller clears it through read_only just
// before writing and keeps it off only once the write succeeded.
std::optional<Output_File> Choose_Output_File(zanExplorer_Form& chooser, const std::string& name,
                                              std::string_view extension,
                                              const std::string& caption,
                                              Read_Only_Overwrite& read_only);

// Asks the file chooser in save mode for a picture file: the caption, the folder it opens in,
// the program's file pattern and the proposed name. The save options typed behind the name
// ("b.jpg/TIF/80") are split from the typed name only and come back in options. The file is
// written in image_type unless the options or the name's extension choose another
// (Parse_Save_File_Options); the name gets that type's extension as With_Picture_Extension
// gives it, against the chooser's pattern ("e2 co" saved as JPEG is "e2 co.jpg"; "b.jpg/TIF"
// stays "b.jpg"). The name, or nothing for a cancelled chooser or an invalid name (options then
// empty); cancelled (when given) tells the first from the other. Nothing is judged or asked.
std::optional<std::string> Choose_Picture_Name(zanExplorer_Form& chooser,
                                               const std::string& caption,
                                               const std::string& folder,
                                               const std::string& proposed,
                                               std::int32_t image_type, std::string& options,
                                               bool* cancelled = nullptr);

// The overwrite question of a write onto name as judged (reach: what the name reached then):
// "<name> already exists, do you wish to overwrite?" when something is there. Asked again (the
// name was asked about before and changed since), a name that now reaches its file through a
// symbolic link (of its own, or of a folder on its way) is asked about by the path it reaches,
// every link resolved: the file whose bytes the write would replace, in the folder it lies in.
// True when the write may go on: nothing is there, or Yes.
bool Confirm_Overwrite_Of(const std::string& name, const platform::Name_Reach& reach, bool again);

// A write onto name whose one question is the overwrite question, by the sequence every write
// that asks first follows (platform/core/judged_write.h): the write gate judges the name
// (exempt as platform::Hold_Exemption says) before anything is asked, so a held file is refused
// with its locked message and never offered; an existing file is then offered for
// overwriting; after the answer the gate and what the name reaches are judged again, and a name
// that reaches another file, a link or the same file written to since is asked about again
// (Confirm_Overwrite_Of). The target the gate let through, or nothing.
std::optional<platform::Write_Target> Judged_Overwrite(const std::string& name,
                                                       const platform::Hold_Exemption& exempt = {});

// Choose_Picture_Name, then Judged_Overwrite of the name. The target, or nothing for a cancelled
// chooser, an invalid name, a refused name or a declined overwrite (options then empty);
// cancelled (when given) tells the first from the others.
std::optional<platform::Write_Target> Choose_Picture_File(
    zanExplorer_Form& chooser, const std::string& caption, const std::string& folder,
    const std::string& proposed, std::int32_t image_type, std::string& options,
    bool* cancelled = nullptr, const platform::Hold_Exemption& exempt = {});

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
