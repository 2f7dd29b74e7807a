// Copy Folders: the folders chosen in the folder pane copied with their whole trees into a
// folder the file chooser names.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/paths.h"
#include "foundation/system_wrappers.h"
#include "main_window/commands/folder_commands.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/korvo_form.h"
#include "platform/core/file_identity.h"
#include "platform/core/files.h"
#include "platform/core/find.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

// The entries of a folder that a listing without hidden entries gives, "." and ".." left out.
std::vector<platform::FindData> Visible_Entries(const std::string& folder) {
  // The folder must end in "/", because the pattern is appended to it directly. A folder that
  // cannot be opened gives an empty list, just like one without visible entries. The list is
  // complete and the search closed before the caller sees it, so callers can add or rename entries
  // in the folder while they loop over the result.
  std::vector<platform::FindData> entries;
  platform::FindData data;
  auto find = platform::FindFirstFile(folder + "*.*", data);
  if (!find) return entries;
  do {
    if (data.name == "." || data.name == "..") continue;
    // In a do-while, continue jumps to the condition, so FindNextFile still moves on past a
    // skipped entry.
    if ((data.attributes & (platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_SYSTEM)) != 0)
      continue;
    entries.push_back(data);
  } while (platform::FindNextFile(*find, data));
  platform::FindClose(*find);
  return entries;
}

bool Is_Folder(const platform::FindData& entry) {
  return (entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool Is_Link(const platform::FindData& entry) {
  return (entry.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Gives each copied file whose name differs from its listed spelling in letter case only the
// listed spelling, unless a file of that spelling is there already.
void Restore_Listed_Spelling(const std::string& folder, const std::vector<std::string>& listed) {
  // Names in this set are spelled as listed already. With "Photo.JPG" listed, a copy that arrived
  // as "photo.jpg" is not in the set and goes on to the case-blind search, which renames it to
  // "Photo.JPG".
  const std::set<std::string> exact(listed.begin(), listed.end());
  for (const platform::FindData& entry : Visible_Entries(folder)) {
    if (Is_Folder(entry) || exact.count(entry.name) != 0) continue;
    for (const std::string& name : listed) {
      if (platform::text::compare_case_blind(name, entry.name) != 0) continue;
      std::error_code error;
      // symlink_status does not follow links, so even a dangling link counts as a taken name. A
      // status that cannot be read is not not_found either, and the rename is then left out.
      if (fs::symlink_status(folder + name, error).type() == fs::file_type::not_found) {
        if (const auto target = platform::Write_Gate::pass(folder + name)) {
          Rename_Entry(folder + entry.name, *target);
        }
      }
      // The first case-blind match in listing order decides, whether or not the rename took place.
      break;
    }
  }
}

}  // namespace

std::int32_t Folder_Commands::Copy_Folders() {
  if (!form_.f_zanExplorer) return 0;
  zanExplorer& explorer = *form_.f_zanExplorer;
  std::vector<std::string> folders;
  zanGrid& grid = *form_.Picture_Path_zanGrid;
  // In mode 1 the selected grid rows give the folders, with the path in column 5; otherwise the
  // explorer's current folder is the one source. The row numbers are read from rows[1] to
  // rows[count].
  if (explorer.ExplorerGridMode() == 1 && grid.SelectedRowsCount() > 0) {
    std::vector<zanGrid::Long> rows;
    const zanGrid::Long count = grid.SelectedRowsReturn(rows);
    for (zanGrid::Long k = 1; k <= count; ++k) {
      folders.push_back(platform::rt::CStr(grid.CellValue(5, rows[k])));
    }
  } else {
    folders.push_back(explorer.Path());
  }
  if (folders.empty() || folders.front().empty()) return 0;
  const std::string title = folders.size() == 1
                                ? "Korvo - Copy Folder '" + folders.front() + "' To"
                                : "Korvo - Copy Folders '" + folders.front() + "', ... To";
  std::string start = folders.front();
  Append_Backslash(start);
  std::string target;
  // A cancelled chooser leaves before the busy state is set, so no path returns with it still on.
  if (!chooser_().Explorer(zanExplorer_Form::Choose_Folder, title, start, "*.*", target)) return 0;
  form_.Set_Busy(true);
  form_.Refresh();
  std::int32_t copied = 0;
  for (const std::string& source : folders) {
    // By file identity: a link or a bind mount of the source is the source.
    if (platform::Within_Folder(target, source)) {
      platform::MsgBox("Copy " + source + " to " + target + ".\r\nCannot copy " + source +
                       " as a child of itself.");
      continue;
    }
    if (Copy_Folder_Tree(source, target)) ++copied;
  }
  form_.Set_Busy(false);
  return copied;
}

bool Folder_Commands::Copy_Folder_Tree(const std::string& source_in, const std::string& target) {
  std::string source = source_in;
  // The name part is taken from the last component, so a closing "/" has to go first: /pics/trip/
  // copied to /backup becomes /backup/trip. A lone "/" is kept, as removing it would leave an
  // empty path.
  if (source.size() > 1) Remove_Trailing_Backslash(source);
  std::string new_folder = target;
  Append_Backslash(new_folder);
  new_folder += Return_File_Name_Part(source);
  std::uint64_t creation = 0, access = 0, write = 0;
  std::error_code error;
  // The order matters: a source whose times cannot be read fails before anything is created.
  // create_directory returns false without an error for a folder that exists, which is how an
  // existing target is refused.
  const bool made = Get_File_Times(source, creation, access, write) == 0 &&
                    fs::create_directory(new_folder, error) && !error &&
                    Set_File_Times(new_folder, creation, access, write) == 0;
  if (!made) {
    platform::MsgBox(Folder_Error_Text(), platform::vbExclamation);
    return false;
  }
  const std::string from = source + "/";
  const std::string into = new_folder + "/";
  const std::vector<platform::FindData> entries = Visible_Entries(from);
  std::vector<std::string> listed;
  listed.reserve(entries.size());
  for (const platform::FindData& entry : entries) {
    if (Is_Folder(entry)) continue;
    // Only files that passed the gate and were copied enter the list, so the spelling step never
    // looks for a name that did not arrive.
    const auto target = platform::Write_Gate::pass(into + entry.name);
    if (target && Copy_Files(from + entry.name, *target)) listed.push_back(entry.name);
  }
  Restore_Listed_Spelling(into, listed);
  for (const platform::FindData& entry : entries) {
    if (!Is_Folder(entry)) continue;
    // A link to a folder stays a link: entering it could lead back up the tree being copied.
    if (Is_Link(entry)) {
      if (const auto target = platform::Write_Gate::pass(into + entry.name)) {
        Copy_Files(from + entry.name, *target);
      }
    } else {
      // The nested call appends the subfolder's name itself, so it gets new_folder and not the
      // full new path: /p/a/b with /q/a gives /q/a/b.
      Copy_Folder_Tree(from + entry.name, new_folder);
    }
  }
  return true;
}

}  // namespace korvo
