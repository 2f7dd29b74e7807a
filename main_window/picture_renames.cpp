// The answers of the rename and slide-time dialogs applied: copies under new names, renames in
// place (an existing file replaced only through the trash), and per-picture slide times.
#include <stdio.h>  // renameat2

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/system_wrappers.h"
#include "main_window/file_operations.h"
#include "platform/core/file_identity.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/core/shell.h"

namespace korvo {

namespace {

std::unordered_map<std::int32_t, std::int32_t> Indexes_By_Key(const Picture_List& list) {
  std::unordered_map<std::int32_t, std::int32_t> by_key;
  by_key.reserve(static_cast<std::size_t>(list.Picture_Count));
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
    by_key[list.Picture_Records[i].Picture_Key] = i;
  }
  return by_key;
}

// True when the new name may be used; otherwise the user is told which picture was refused.
bool Name_Usable(const std::string& name, const std::string& picture_path) {
  if (Is_Single_File_Name(name)) return true;
  platform::MsgBox("'" + name + "' cannot be the new name of " + picture_path +
                       ": a file name cannot contain \"/\" and cannot be \".\" or \"..\".",
                   platform::vbExclamation);
  return false;
}

// True when nothing or a file is at path; a folder there is never replaced by a picture.
bool Not_A_Folder(const std::string& path) {
  const auto attributes = platform::GetFileAttributes(path);
  if (!attributes || (*attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
  platform::MsgBox(path + " is a directory.", platform::vbExclamation);
  return false;
}

// Renames onto the target the gate let through, without ever replacing a file that appeared
// meanwhile.
bool Rename_No_Replace(const std::string& from, const platform::Write_Target& target) {
  const std::string& to = target.path();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

// Renames an entry to another name of itself (a.jpg to A.jpg where letter case makes no
// difference): through a fresh temporary name, since the system takes the new name for the
// entry that already has it. Back to its old name when the second step fails.
bool Rename_Same_Entry(const std::string& from, const platform::Write_Target& target) {
  const std::string temporary = Return_Folder_Part(from) + ".korvo-rename-" +
                                std::to_string(::getpid()) + "-" + Return_File_Name_Part(from);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, temporary.c_str(), RENAME_NOREPLACE) != 0) {
    return false;
  }
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.path().c_str(),
                  RENAME_NOREPLACE) == 0) {
    return true;
  }
  const int error = errno;
  ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, from.c_str(), RENAME_NOREPLACE);
  errno = error;
  return false;
}

}  // namespace

void File_Operations::Copy_Rename_Pictures(const std::vector<std::int32_t>& keys,
                                           const std::vector<std::string>& new_names,
                                           const std::string& target_folder) {
  if (list_.Loop_Running()) return;
  {
    Picture_List::Loop_Guard guard(list_);
    std::string target = target_folder;
    Append_Backslash(target);
    const auto by_key = Indexes_By_Key(list_);
    bool yes_to_all = false;
    platform::Write_Gate::Command command;
    for (std::size_t k = 0; k < keys.size() && k < new_names.size(); ++k) {
      const auto found = by_key.find(keys[k]);
      if (found == by_key.end()) continue;
      Picture_Record& record = list_.Picture_Records[found->second];
      const std::string source = record.Full_Path();
      const std::string name = new_names[k].empty() ? record.Picture_File_Name : new_names[k];
      if (!new_names[k].empty() && !Name_Usable(new_names[k], source)) continue;
      const std::string destination = target + name;
      if (destination == source) continue;
      // Judged once, asked about, and passed through the gate again after an answer.
      std::optional<platform::Write_Target> gated;
      const Overwrite_Choice choice = Ready_To_Write("Korvo - Rename/Copy File Overwrite", source,
                                                     destination, false, yes_to_all, gated);
      if (choice == Overwrite_Choice::Skip) continue;
      if (choice == Overwrite_Choice::Stop) break;
      if (Copy_Files(source, *gated)) {
        record.Picture_Folder = target;
        record.Picture_File_Name = name;
        list_.Records_Changed({found->second});
        // The copy is the file a window holding the record goes on with.
        list_.Note_Held_File(found->second);
      }
    }
  }
  Mark_Show_Modified();
  list_.Refresh_File_Grid(false);
  host_.Update_Picture_Status();
  list_.Tooltip_Index = 0;
}

void File_Operations::Rename_Pictures(const std::vector<std::int32_t>& keys,
                                      const std::vector<std::string>& new_names) {
  if (list_.Loop_Running()) return;
  bool removed = false;
  {
    Picture_List::Loop_Guard guard(list_);
    const auto by_key = Indexes_By_Key(list_);
    bool yes_to_all = false;
    platform::Write_Gate::Command command;
    for (std::size_t k = 0; k < keys.size() && k < new_names.size(); ++k) {
      const auto found = by_key.find(keys[k]);
      if (found == by_key.end() || new_names[k].empty()) continue;
      const Picture_Record& record = list_.Picture_Records[found->second];
      const std::string folder = record.Picture_Folder;
      const std::string old_name = record.Picture_File_Name;
      const std::string& name = new_names[k];
      if (name == old_name) continue;
      if (!Name_Usable(name, folder + old_name)) continue;
      const std::string destination = folder + name;
      // The file a window holds is never replaced: its save would destroy this picture.
      const auto gated = platform::Write_Gate::pass(destination);
      if (!gated) continue;
      // A new name that reaches this very entry (a.jpg and A.jpg where letter case makes no
      // difference) replaces nothing: the picture itself must not go to the trash.
      const bool same_entry = platform::Same_Entry(folder + old_name, destination);
      // Onto its own file by another name (a link renamed onto the picture it names, or the
      // picture onto a link to it) or onto a folder: refused, and said why, before anyone is
      // asked. The file there would go to the trash and the renamed link name itself.
      if (!same_entry && !platform::shell::May_Rename(folder + old_name, destination)) continue;
      const bool replacing = !same_entry && Check_Path_Valid(destination, false) == 1;
      if (replacing && !yes_to_all) {
        const Overwrite_Choice choice = Ask_Overwrite("Korvo - Rename File Overwrite",
                                                      destination, folder + old_name, yes_to_all);
        if (choice == Overwrite_Choice::Skip) continue;
        if (choice == Overwrite_Choice::Stop) break;
      }
      // A folder put there while the question was open.
      if (replacing && !Not_A_Folder(destination)) continue;
      Read_Only_Overwrite read_only;
      if (!read_only.Confirm(folder + old_name, "rename", true)) continue;
      // The file being replaced goes to the trash first, so that it can be restored; when the
      // trash refuses it (and says why), this picture keeps its name.
      if (replacing) {
        if (!Recycle_Files(destination, false, false)) continue;
        for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
          Picture_Record& other = list_.Picture_Records[i];
          if ((other.Picture_Lock & Lock_Any) == 0 && other.Full_Path() == destination) {
            other.Picture_Lock = (other.Picture_Lock & ~0xFF) | 2;
            removed = true;
          }
        }
      }
      if (!read_only.Clear()) continue;
      const bool renamed = same_entry ? Rename_Same_Entry(folder + old_name, *gated)
                                      : Rename_No_Replace(folder + old_name, *gated);
      if (!renamed) {
        // The file it was to replace is already in the trash: the user must hear of it.
        if (replacing) {
          platform::MsgBox("Cannot rename " + folder + old_name + " to " + name + ": " +
                               std::strerror(errno) + ". " + destination +
                               " is in the Trash.",
                           platform::vbExclamation);
        }
        continue;
      }
      read_only.Keep();
      // Every record of the renamed file follows it.
      for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
        Picture_Record& other = list_.Picture_Records[i];
        if (other.Picture_Folder == folder && other.Picture_File_Name == old_name) {
          other.Picture_File_Name = name;
          list_.Records_Changed();
          list_.Note_Held_File(i);
        }
      }
    }
  }
  if (removed) Remove_And_Redisplay();
  Mark_Show_Modified();
  list_.Refresh_File_Grid(false);
  host_.Update_Picture_Status();
  list_.Tooltip_Index = 0;
}

void File_Operations::Set_Picture_Slide_Times(const std::vector<std::int32_t>& keys,
                                              const std::vector<float>& times) {
  if (list_.Loop_Running()) return;
  host_.Set_Busy(true);
  const auto by_key = Indexes_By_Key(list_);
  for (std::size_t k = 0; k < keys.size() && k < times.size(); ++k) {
    const auto found = by_key.find(keys[k]);
    // A time that is no duration (negative, not a number) is not stored.
    if (found == by_key.end() || !std::isfinite(times[k]) || times[k] < 0) continue;
    list_.Picture_Records[found->second].Picture_Interval_In_Seconds = times[k];
  }
  host_.Set_Busy(false);
  Mark_Show_Modified();
}

}  // namespace korvo
