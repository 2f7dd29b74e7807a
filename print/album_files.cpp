/*
 * Carries albums and custom templates between the print window's state and files on disk, with the
 * choosers, messages and dialogs this takes. A read gets the whole text first and changes the
 * state only once that has worked. A write goes through Write_Text, with a target passed by the
 * write gate or the chooser. Two things in the state link separate calls: the keys of held
 * pictures, which must be released before another album replaces them, and the mark that the
 * template file was read whole, without which it is not written at unload. Custom templates are
 * the run at the end of the catalogue.
 */
#include "print/album_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "main_window/file_chooser/configuration_files.h"
#include "platform/core/prompter.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/core/write_gate.h"
#include "print/album_file_format.h"

namespace korvo {

namespace {

constexpr std::string_view Custom_Template_File_Name = "Korvo.kvt";

// The error code form does not throw, so a path that is missing or cannot be examined simply
// answers false.
bool Is_Regular_File(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The file's text, decoded; "" with the reason when it cannot be read.
std::string Read_Text(const std::string& path, std::string& reason) {
  // An empty file and a failed read both give "", and only reason tells them apart.
  std::string bytes;
  reason = platform::read_whole_file(path, Max_Print_File_Bytes, bytes);
  return reason.empty() ? platform::text::decode_text(bytes) : std::string();
}

// The full stop is added here, so reasons are passed without one.
void Tell(const std::string& what, const std::string& path, const std::string& reason) {
  platform::MsgBox(what + " '" + path + "': " + reason + ".",
                   platform::vbOKOnly + platform::vbExclamation);
}

// Clears the read-only attribute the person agreed to lose just before the write and keeps it
// off only when the write succeeded.
bool Write_Text(const platform::Write_Target& target, const std::string& text,
                Read_Only_Overwrite& read_only) {
  // A stale target is refused before the read-only mark is touched.
  if (!target.fresh()) {
    Tell("Cannot write", target.path(), std::string(platform::kStaleTarget));
    return false;
  }
  // Nothing is written when this answers false, and no message is shown from here.
  if (!read_only.Clear()) return false;
  const std::string reason = Write_File_Whole(target, text);
  if (reason.empty()) {
    read_only.Keep();
    return true;
  }
  Tell("Cannot write", target.path(), reason);
  return false;
}

}  // namespace

std::string Custom_Template_File_Path() {
  return platform::settings_store_folder() + "/" + std::string(Custom_Template_File_Name);
}

// The file in the settings folder wins whenever something exists at its path. The one beside the
// program serves only as a fallback, and when neither is there the settings path is returned.
std::string Custom_Template_Read_Path(const std::string& program_folder) {
  const std::string stored = Custom_Template_File_Path();
  std::error_code error;
  if (std::filesystem::exists(stored, error) || program_folder.empty()) return stored;
  std::string beside = program_folder;
  Append_Backslash(beside);
  beside += Custom_Template_File_Name;
  return Is_Regular_File(beside) ? beside : stored;
}

void Album_Files::Release_Held_Pictures() {
  if (state_.Held_Picture_Count > 0) {
    // The count is kept apart from the keys, so the smaller of the two bounds the span: a count of
    // 5 with 3 keys releases 3.
    const std::size_t held = std::min(state_.Held_Picture_Keys.size(),
                                      static_cast<std::size_t>(state_.Held_Picture_Count));
    main_window_.Set_Form_Enabled_Pictures_Locked(
        true, false, std::span<const std::int32_t>(state_.Held_Picture_Keys.data(), held),
        Print_Window_Lock_Bits);
  }
  // Zeroed so that a second call does not release the same pictures again; the keys themselves
  // stay in the list.
  state_.Held_Picture_Count = 0;
  film_strip_.set_AutoPaint(false);
  film_strip_.Clear_Buttons();
  film_strip_.set_AutoPaint(true);
}

bool Album_Files::Read_Album_File(const std::string& path) {
  std::string chosen = path;
  if (chosen.empty() &&
      !choosers_.Choose_Input_File("", "kva", "Korvo - Open Album File", chosen)) {
    return false;
  }
  std::string reason;
  const std::string text = Read_Text(chosen, reason);
  // Returning before anything is released leaves the open album and its held pictures as they were
  // when the new file cannot be read.
  if (!reason.empty()) {
    Tell("Cannot read", chosen, reason);
    return false;
  }
  // Has to come before the reading, since the list of held keys is replaced at the end and the old
  // pictures could then no longer be released.
  Release_Held_Pictures();
  Album& album = state_.Current_Album;
  album.Pages.clear();
  album.Current_Page = 0;
  album.Mark_Anchor = -1;

  const std::string album_folder = Return_Folder_Part(chosen);
  // Lives outside the lambda so that all searches of one reading share it.
  std::string last_found;
  const Picture_Locator locate = [&](const std::string& written, const std::string& stored,
                                     bool& stop) -> std::int32_t {
    std::string name = written;
    bool give_up = false;
    choosers_.Find_File_Or_Folder(album_folder, stored, last_found, name, give_up);
    if (give_up) {
      // stop makes Read_Album_Text end its loops; the pages read so far still become the album.
      stop = true;
      return 0;
    }
    // A folder, pipe or device is no picture: a pipe would hold the picker for good.
    if (!Is_Regular_File(name)) return 0;
    return main_window_.Return_Picture_Key(name, true);
  };
  Album_Read read = Read_Album_Text(text, state_.Catalogue, locate);
  // Only the pages are cut. Held_Keys keeps the keys of the dropped pages too, because those
  // pictures were picked and still have to be released.
  if (read.Pages.size() > static_cast<std::size_t>(Maximum_Album_Pages)) {
    read.Pages.resize(static_cast<std::size_t>(Maximum_Album_Pages));
  }
  album.Pages = std::move(read.Pages);
  album.Current_Page = album.Page_Count() > 0 ? 1 : 0;
  state_.Held_Picture_Keys = std::move(read.Held_Keys);
  // Set together with the keys, as Release_Held_Pictures needs both and does nothing while the
  // count is 0.
  state_.Held_Picture_Count = static_cast<std::int32_t>(state_.Held_Picture_Keys.size());
  return true;
}

bool Album_Files::Write_Album_File() {
  Read_Only_Overwrite read_only;
  const auto file = choosers_.Choose_Output_File(state_.Album_File_Name, "kva",
                                                 "Korvo - Save Album File", read_only);
  if (!file) return false;
  const Picture_Path_Of path_of = [this](std::int32_t key) {
    return key > 0 ? main_window_.Return_Picture_Path(key) : std::string();
  };
  return Write_Text(file->target(),
                    Album_File_Text(state_.Current_Album.Pages, path_of, Return_Version_Text()),
                    read_only);
}

bool Album_Files::Read_Template_File(const std::string& path) {
  std::string chosen = path;
  if (chosen.empty() &&
      !choosers_.Choose_Input_File("", "kvt", "Korvo - Open Template File", chosen)) {
    return false;
  }
  std::string reason;
  const std::string text = Read_Text(chosen, reason);
  // Covers a file that cannot be read as well as an empty one. The catalogue and the mark of a
  // whole read are left as they were.
  if (text.empty()) return false;
  const Template_Read_Result result =
      Read_Template_Text(text, state_.Catalogue, state_.Current_Album.Pages);
  // Remembered for Write_Custom_Templates_At_Unload. The answer below is true even when the
  // reading stopped early, so this mark is the only sign of it.
  state_.Custom_Templates_Read_Whole = result == Template_Read_Result::Whole;
  return true;
}

bool Album_Files::Write_Template_File(const std::string& path) {
  Read_Only_Overwrite read_only;
  const std::string text = Template_File_Text(state_.Catalogue, Return_Version_Text());
  if (path.empty()) {
    const auto file =
        choosers_.Choose_Output_File("", "kvt", "Korvo - Save Template File", read_only);
    return file && Write_Text(file->target(), text, read_only);
  }
  // A given file is asked of the gate here, as the chooser asks of a chosen one; nothing is
  // asked between.
  const auto target = platform::Write_Gate::pass(path);
  // Without a target from the gate the answer is false and nothing is written.
  return target && Write_Text(*target, text, read_only);
}

void Album_Files::Write_Custom_Templates_At_Unload() {
  const std::string& path = state_.Custom_Template_File_Path;
  // The catalogue may lack templates that the file still holds, and writing it back would lose
  // them.
  if (!state_.Custom_Templates_Read_Whole) {
    // The person is told only when there are changes to lose, and only once.
    if (state_.Custom_Templates_Changed && !state_.Custom_Templates_Warning_Shown) {
      state_.Custom_Templates_Warning_Shown = true;
      platform::MsgBox("Custom templates were not saved: " + path +
                           " could not be read completely and was left unchanged.",
                       platform::vbOKOnly + platform::vbExclamation);
    }
    return;
  }
  std::error_code error;
  // An error is not acted on here: if the folder could not be made, the write that follows cannot
  // succeed either.
  std::filesystem::create_directories(Return_Folder_Part(path), error);
  Write_Template_File(path);
}

// Gives an index from 0, or the size when there are no custom templates: of 5 entries with the
// last 2 custom it is 3. The first entry is never counted as custom, the same limit that
// Read_Template_Text keeps when it removes the old ones.
std::size_t Album_Files::First_Custom() const {
  std::size_t first = state_.Catalogue.size();
  while (first > 1 && state_.Catalogue[first - 1].Kind == Template_Custom) --first;
  return first;
}

// Row 0 is a blank, so rows count from 1 in both lists: two templates give lists of 3 and the
// answer 2.
std::int32_t Album_Files::Custom_Lists(std::vector<std::string>& names,
                                       std::vector<std::string>& ids) const {
  names.assign(1, "");
  ids.assign(1, "");
  for (std::size_t i = First_Custom(); i < state_.Catalogue.size(); ++i) {
    names.push_back(state_.Catalogue[i].Name);
    ids.push_back(state_.Catalogue[i].ID);
  }
  return static_cast<std::int32_t>(names.size() - 1);
}

void Album_Files::Rename_Custom_Templates() {
  Template_Catalogue& catalogue = state_.Catalogue;
  std::vector<std::string> names, ids;
  std::int32_t count = Custom_Lists(names, ids);
  dialogs_.Custom_Template_Rename_Dialog(names, ids, count);
  // Bounds the rows by what the dialog left in both lists and in count. A count of 2 allows rows 1
  // and 2; a negative one allows none.
  const std::size_t rows = std::min({names.size(), ids.size(), static_cast<std::size_t>(
                                                                   std::max(count, 0)) + 1});
  for (std::size_t k = 1; k < rows; ++k) {
    // Found again by id and not by row, so the order of the rows after the dialog does not matter.
    const std::int32_t position = Find_Template(catalogue, ids[k]);
    if (position < 1 || catalogue[static_cast<std::size_t>(position - 1)].Name == names[k]) {
      continue;
    }
    catalogue[static_cast<std::size_t>(position - 1)].Name = names[k];
    state_.Custom_Templates_Changed = true;
  }
  controls_.Update_Custom_Count_Entry();
}

// The dialog leaves the ids to keep, and every custom template not among them is removed. Pages
// laid out from a removed template are untouched, since they own copies of its cells.
void Album_Files::Delete_Custom_Templates() {
  Template_Catalogue& catalogue = state_.Catalogue;
  const std::size_t first = First_Custom();
  std::vector<std::string> names, ids;
  std::int32_t count = Custom_Lists(names, ids);
  dialogs_.Custom_Template_Delete_Dialog(names, ids, count);
  const std::size_t kept_rows =
      std::min(ids.size(), static_cast<std::size_t>(std::max(count, 0)) + 1);
  auto kept = [&](const std::string& id) {
    for (std::size_t k = 1; k < kept_rows; ++k) {
      if (platform::text::compare_case_blind(ids[k], id) == 0) return true;
    }
    return false;
  };
  // Starts at the first custom entry, so the ones before it cannot be removed. The kept ones stay
  // in order: with B deleted, A, B, C becomes A, C, B, and the tail from B on is erased.
  const auto removed = std::stable_partition(
      catalogue.begin() + static_cast<long>(first), catalogue.end(),
      [&](const Page_Template& entry) { return kept(entry.ID); });
  if (removed != catalogue.end()) {
    catalogue.erase(removed, catalogue.end());
    state_.Custom_Templates_Changed = true;
  }
  controls_.Update_Custom_Count_Entry();
}

}  // namespace korvo
