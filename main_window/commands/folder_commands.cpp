// The folder tree's events and the folder operations that rename, create and move.
// The copies of whole trees live in folder_copy.cpp.
#include "main_window/commands/folder_commands.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/paths.h"
#include "foundation/system_wrappers.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/korvo_form.h"
#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"

namespace korvo {

namespace fs = std::filesystem;

const char* const Folder_Name_Text =
    "A folder name can contain up to 255 characters,\r"
    "including spaces. It cannot contain the following\r"
    "characters: \\ / : * ? \" < > | ";

std::string Folder_Error_Text() {
  return std::string("Folder already exists or error in folder name.\r") + Folder_Name_Text;
}

namespace {

void Exclaim(const std::string& text) { platform::MsgBox(text, platform::vbExclamation); }

bool Entry_Exists(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string Without_Final_Slash(std::string path) {
  if (path.size() > 1) Remove_Trailing_Backslash(path);
  return path;
}

}  // namespace

bool Is_Single_Folder_Name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

void Append_Prompt_Hint(std::string& prompt) {
  if (platform::text::case_fold(prompt).find(platform::text::case_fold(Prompt_Hint)) !=
      std::string::npos) {
    return;
  }
  prompt += "\r";
  prompt += Prompt_Hint;
}

Folder_Commands::Folder_Commands(Korvo_Form& form, std::function<zanExplorer_Form&()> chooser)
    : form_(form), chooser_(std::move(chooser)) {}

// ---- Events ----

void Folder_Commands::Directory_Drag_Drop(int /*button*/, int shift, const std::string& source_in,
                                          const std::string& target_in,
                                          bool target_is_recycle_bin) {
  if (target_is_recycle_bin || !form_.f_zanExplorer) return;
  const std::string source = Without_Final_Slash(source_in);
  const std::string target = Without_Final_Slash(target_in);
  if (source.empty() || target.empty()) return;
  if (platform::Within_Folder(target, source)) {
    Exclaim("Attempt to put folder " + source + "\r\ninto itself or one of its subfolders.");
    return;
  }
  const std::string name = Return_File_Name_Part(source);
  std::string new_path = target;
  Append_Backslash(new_path);
  new_path += name;
  // The shell would refuse it too, with its own words: a merge would replace same-named files
  // without asking.
  if (Entry_Exists(new_path)) {
    Exclaim(Folder_Error_Text());
    return;
  }
  // A folder is never a held picture's file; the gate is asked all the same, as every write's.
  const auto gated = platform::Write_Gate::pass(new_path);
  if (!gated) return;
  const bool moved = (shift & 1) != 0;
  if (!(moved ? Move_Files(source, *gated) : Copy_Files(source, *gated))) return;
  form_.List().Follow_Moved_Entry(source, new_path);
  // The tree and the file grid go with the folder: to the folder they showed, at its new place
  // (the pictures' records go there too, for a copy as for a move), else to the folder dragged.
  form_.List().Show_Moved_Folder(source, new_path, true);
}

void Folder_Commands::Files_Dropped(const std::string& folder, int shift,
                                    const std::vector<std::string>& files) {
  if (files.empty()) return;
  form_.Files().Drop_Files_On_Folder(folder, shift, files);
}

void Folder_Commands::Files_Dropped_On_Trash(const std::vector<std::string>& files) {
  if (files.empty()) return;
  form_.Files().Drop_Files_On_Trash(files);
}

void Folder_Commands::Refresh_Alert(const std::string& folder, bool folder_added) {
  const std::int32_t bits = form_.List().Active_Form_Bits;
  if ((bits & Explorer_Form_Active_Bits) == Explorer_Form_Active_Bits) {
    chooser_().Explorer_Tree_Refresh(folder, folder_added);
  }
}

void Folder_Commands::Delete_Folder(const std::string& folder) {
  if (!form_.f_zanExplorer || folder.empty()) return;
  zanExplorer& explorer = *form_.f_zanExplorer;
  const std::string remembered = explorer.Path();
  // The trash asks first; what it answers changes nothing here.
  Recycle_Files(folder, true, true);
  explorer.RefreshTree(Without_Final_Slash(Return_Folder_Part(Without_Final_Slash(folder))));
  explorer.set_Path(remembered);
  // The folder shown went with it: the tree shows the nearest folder left, which the grid lists.
  if (explorer.Path() != remembered) form_.List().Refresh_File_Grid(true);
}

// ---- New, rename, refresh ----

void Folder_Commands::New_Folder(const std::string& parent) {
  if (!form_.f_zanExplorer) return;
  if (parent.empty()) {
    std::string start = form_.f_zanExplorer->Path();
    if (start.empty()) return;
    Append_Backslash(start);
    for (;;) {
      std::string name;
      if (!chooser_().Explorer(zanExplorer_Form::New_Folder, "Korvo - Create New Folder", start,
                               "*.*", name)) {
        return;
      }
      if (Make_Folder(name)) return;
    }
  }
  std::string folder = parent;
  Append_Backslash(folder);
  std::string prompt = "Create new folder in folder:\r" + parent;
  std::string answer;
  for (;;) {
    answer = platform::InputBox(prompt, "Korvo - Create New Folder", answer);
    if (answer.empty()) return;
    if (Is_Single_Folder_Name(answer)) {
      if (Make_Folder(folder + answer)) return;
    } else {
      Exclaim(Folder_Error_Text());
    }
    Append_Prompt_Hint(prompt);
  }
}

bool Folder_Commands::Make_Folder(const std::string& path) {
  std::error_code error;
  if (path.empty() || !fs::create_directory(path, error) || error) {
    Exclaim(Folder_Error_Text());
    return false;
  }
  if (form_.f_zanExplorer) {
    form_.f_zanExplorer->Refresh();
    form_.f_zanExplorer->set_Path(path);
  }
  return true;
}

void Folder_Commands::Rename_Folder(const std::string& full_in) {
  const std::string full = Without_Final_Slash(full_in);
  const std::string name = Return_File_Name_Part(full);
  const std::string parent = Return_Folder_Part(full);
  if (name.empty() || parent.empty()) return;
  std::string prompt = "Rename folder " + name + " contained in:\r" + parent;
  std::string answer = name;
  for (;;) {
    answer = platform::InputBox(prompt, "Rename Folder", answer);
    if (answer.empty()) return;
    if (Rename_Folder_To(parent, name, answer)) return;
    Append_Prompt_Hint(prompt);
  }
}

bool Folder_Commands::Rename_Folder_To(const std::string& parent, const std::string& old_name,
                                       const std::string& new_name) {
  const std::string old_path = parent + old_name;
  const std::string new_path = parent + new_name;
  const std::string refused = std::string(
                                  "You do not have permissions to rename folder,\r"
                                  "or there is an error in the new folder name.\r") +
                              Folder_Name_Text;
  // A name with a "/" or a ".." would move the folder out of its parent.
  if (!Is_Single_Folder_Name(new_name)) {
    Exclaim(refused);
    return false;
  }
  // Another spelling of the folder's own entry (Sub and sub where letter case makes no
  // difference) is no other folder: the shell gives the folder that spelling.
  const bool respelled = new_name != old_name && platform::Same_Entry(old_path, new_path);
  if (Entry_Exists(new_path) && !respelled) {
    Exclaim("Folder with this name already exists:\r" + new_path);
    return false;
  }
  const auto target = platform::Write_Gate::pass(new_path);
  if (!target) return false;
  // Renamed as the tree's drag with Shift moves it: the pictures inside go along, held ones
  // too, unless a window holds one by another name than the folder's. The shell, or the gate,
  // says why it did not rename.
  if (!Rename_Entry(old_path, *target)) return false;
  form_.List().Follow_Moved_Entry(old_path, new_path);
  form_.List().Show_Moved_Folder(old_path, new_path, true);
  form_.Update_Picture_Status();
  form_.List().Tooltip_Index = 0;
  return true;
}

void Folder_Commands::Refresh_Folders() {
  if (!form_.f_zanExplorer) return;
  zanExplorer& explorer = *form_.f_zanExplorer;
  const std::string remembered = explorer.Path();
  explorer.Refresh();
  explorer.set_Path(remembered);
  // The grid was filled again, but staying on the same folder is no change of path, so the
  // status line would keep the old counts.
  form_.Update_File_Status();
}

}  // namespace korvo
