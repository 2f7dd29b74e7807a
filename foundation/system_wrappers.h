// The program's thin wrappers over the settings store (the registry), the three times of a
// file, and the shell's copy, move, rename and move-to-trash. The program's key is read and
// written only through these: the settings text, the folder tree's setup string and the window
// placements. None of them raises an error; each answers with a result code or a flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/file_identity.h"
#include "platform/core/shell.h"
#include "platform/core/write_gate.h"

namespace korvo {

// The program's key below "Software\": the maker, a backslash and the product.
inline constexpr std::string_view Program_Registry_Key = "Brasko\\Korvo";
// Its values: the settings text and the folder tree's setup string.
inline constexpr std::string_view Settings_Value_Name = "Korvo";
inline constexpr std::string_view Alias_Value_Name = "Alias";

// Creates (or opens) "Software\" + key under the current user: 0, or 5 on any failure.
std::int32_t Create_Registry_Key(std::string_view key);

// The text of a value of "Software\" + key. The current user's key is looked in first; only
// when that key is missing is the local machine's key of the same path read. "" when the
// value is missing or anything fails. A value of any length is read whole.
std::string Read_Registry_Value(std::string_view key, std::string_view value_name);

// Sets a string value of the current user's "Software\" + key, which must exist already
// (Create_Registry_Key first): 0, or 5 when the value was not set.
std::int32_t Write_Registry_Value(std::string_view key, std::string_view value_name,
                                  std::string_view text);

// The creation, last-access and last-write times of a file or folder as FILETIMEs: 0, or -1
// on failure with the outputs untouched.
std::int32_t Get_File_Times(std::string_view path, std::uint64_t& creation_time,
                            std::uint64_t& last_access_time, std::uint64_t& last_write_time);

// Gives an existing file or folder the times Get_File_Times read, so a rewritten picture or a
// copied folder keeps its old dates; a time of 0 is left as it is. A file is opened for
// writing (never created or truncated), so a read-only file fails; a folder's times are set
// through its path and need only that it belongs to the user. The creation time cannot be set
// on this system and stays as it is. 0, or -1.
std::int32_t Set_File_Times(std::string_view path, std::uint64_t creation_time,
                            std::uint64_t last_access_time, std::uint64_t last_write_time);

// Moves a file or folder to the trash, where the deletion can be undone; never deletes it
// outright. With confirm the user is asked first; with show_progress the progress is shown
// and may be cancelled. True only when all of it went to the trash and nothing was cancelled;
// failures are told to the user by the shell.
bool Recycle_Files(std::string_view path, bool confirm, bool show_progress);

// Copies a file or folder without asking onto target, which the write gate let through
// (platform/core/write_gate.h), as its exact new name: the shell's copy (platform/core/shell.h),
// which judges source and target as they are when it acts, unless the open command judged this
// very copy (May_Copy_Or_Move) and no event loop turned since (platform/core/event_turns.h). An
// existing target file is replaced, missing folders are created, and nothing is ever written
// into or over a folder there, so the copy lands on the path the gate judged. A source that is
// a symbolic link to a file is copied as the file. Refused, told by the shell and writing
// nothing: the source and the target the same file by any name (a bind mount, a link of
// either), a file onto a folder, a folder into itself, a folder onto a name that is there
// already, so a folder is never merged into another, and a target the open command has put in
// place already. True only when all of it was copied. source_stamp, when given, receives the
// source's stamp as the shell judged it just before it acted, when the source is a regular file
// (platform::shell::Copy). A target judged before the last event-loop turn
// (Write_Target::fresh) is refused, told through the shell's ShellUi, with nothing written; so
// are Move_Files' and Rename_Entry's.
bool Copy_Files(std::string_view source, const platform::Write_Target& target,
                std::optional<platform::File_Stamp>* source_stamp = nullptr);

// Moves as Copy_Files copies, judged as it judges, refusing what it refuses and a source the
// write gate keeps (a file a window holds by another name than the one moved, or a folder in
// which such a file lies), which the gate tells; the caller's records of the moved name and of
// the names below it must follow it. A symbolic link is moved as a link that still reaches its
// file. True only when all of it was moved. source_stamp as Copy_Files gives it.
bool Move_Files(std::string_view source, const platform::Write_Target& target,
                std::optional<platform::File_Stamp>* source_stamp = nullptr);

// Renames a file or folder to target, which the write gate let through, as its exact new name
// within one file system: the shell's rename (platform/core/shell.h), which asks what a move
// asks (its refusals, and the gate for the source: a window's hold by the name renamed, or by
// a name below a folder renamed, goes along, and the caller's records must follow) and never
// replaces an entry there, unless existing sends a file there to the trash first. Another
// spelling of the entry's own name (letter case, where it makes no difference) is renamed to.
// Failures and refusals are told by the shell or the gate; true when renamed. A failure that
// leaves the entry under a third name (a new spelling whose step back failed) names it in
// now_named, when given. source_stamp as Copy_Files gives it.
bool Rename_Entry(std::string_view source, const platform::Write_Target& target,
                  platform::shell::Existing existing = platform::shell::Existing::Refuse,
                  std::string* now_named = nullptr,
                  std::optional<platform::File_Stamp>* source_stamp = nullptr);

}  // namespace korvo
