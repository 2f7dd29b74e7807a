// The answers of the rename and slide-time dialogs applied: copies under new names, renames in
// place (an existing file replaced only through the trash), and per-picture slide times.
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/system_wrappers.h"
#include "main_window/file_operations.h"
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
      const Overwrite_Choice choice =
          Ready_To_Write("Korvo - Rename/Copy File Overwrite", File_Act::Copy, source, destination,
                         yes_to_all, gated);
      if (choice == Overwrite_Choice::Skip) continue;
      if (choice == Overwrite_Choice::Stop) break;
      // This record alone names the copy, and a window holding it goes on with the copy.
      std::optional<platform::File_Stamp> source_stamp;
      if (Copy_Files(source, *gated, &source_stamp)) {
        const std::vector<std::int32_t> named{found->second};
        list_.Follow_Moved_Entry(source, destination, false, &named, source_stamp);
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
      const std::string source = folder + old_name;
      const std::string destination = folder + name;
      // The sequence of copies and moves: a held target, or a rename onto its own file by
      // another name (a link renamed onto the picture it names, or the picture onto a link to
      // it), onto a folder, or of a file a window holds by another name than this one (a rename
      // takes the source's name away, as a move does), is refused before anyone is asked; a
      // new name that reaches this very entry (a.jpg and A.jpg where letter case makes no
      // difference) replaces nothing, and the picture itself never goes to the trash.
      // The read-only question over the source is asked inside the sequence: another program
      // may change the new name while it is open.
      std::optional<platform::Write_Target> gated;
      bool replacing = false;
      Read_Only_Overwrite read_only;
      const Overwrite_Choice choice = Ready_To_Write(
          "Korvo - Rename File Overwrite", File_Act::Rename, source, destination, yes_to_all,
          gated, &replacing, [&] { return read_only.Confirm(source, "rename", true); });
      if (choice == Overwrite_Choice::Skip) continue;
      if (choice == Overwrite_Choice::Stop) break;
      if (!read_only.Clear()) continue;
      // The file being replaced goes to the trash first, so that it can be restored; when the
      // trash refuses it (and says why), this picture keeps its name. Nothing that appeared
      // under the name since the question is replaced.
      std::string now_named;
      std::optional<platform::File_Stamp> source_stamp;
      const bool renamed = Rename_Entry(
          source, *gated,
          replacing ? platform::shell::Existing::To_Trash : platform::shell::Existing::Refuse,
          &now_named, &source_stamp);
      // A new spelling whose step back failed left the picture under a third name, which the
      // shell's message gives: its records name it there.
      if (!renamed && !now_named.empty()) {
        list_.Follow_Moved_Entry(source, now_named, true, nullptr, source_stamp);
      }
      // The records of the file that went to the trash leave with it.
      if (replacing && (renamed || Check_Path_Valid(destination, false) != 1)) {
        for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
          Picture_Record& other = list_.Picture_Records[i];
          if ((other.Picture_Lock & Lock_Any) == 0 && other.Full_Path() == destination) {
            other.Picture_Lock = (other.Picture_Lock & ~0xFF) | 2;
            removed = true;
          }
        }
      }
      if (!renamed) continue;
      read_only.Keep();
      // Every record of the renamed file follows it.
      list_.Follow_Moved_Entry(source, destination, true, nullptr, source_stamp);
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
