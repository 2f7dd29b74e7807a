// The picture list's selection, script storage, prepared scripts, descriptions, drag state,
// the file grid's listings, window activity bits and picture locks.
#include "main_window/picture_list.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "foundation/paths.h"
#include "foundation/text_scan.h"
#include "platform/core/file_content.h"
#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/core/write_gate.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

// A path as the file system resolves its name ("a//b/./c" is "a/b/c"), for comparing.
std::string Normal_Path(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

// ---- Selection ----

std::int32_t Picture_List::Return_Selected_Position(std::int32_t index) const {
  for (std::int32_t k = 1; k <= Selected_Count; ++k) {
    if (Selected_Indexes[k] == index) return k;
  }
  return 0;
}

bool Picture_List::Set_Index_Selected(std::int32_t index, bool select) {
  if (index < 1 || index > Picture_Count) return false;
  const std::int32_t position = Return_Selected_Position(index);
  const bool was = position > 0;
  if (select == was) return was;
  if (select) {
    if (Selected_Count + 1 > static_cast<std::int32_t>(Selected_Indexes.size()) - 1) {
      Selected_Indexes.resize(Selected_Indexes.size() + 10, 0);
    }
    Selected_Indexes[++Selected_Count] = index;
  } else {
    for (std::int32_t k = position; k < Selected_Count; ++k) {
      Selected_Indexes[k] = Selected_Indexes[k + 1];
    }
    --Selected_Count;
  }
  return was;
}

void Picture_List::Clear_Selection() {
  for (std::int32_t k = 1; k <= Selected_Count; ++k) {
    host_.Draw_Thumbnail_Frame(Selected_Indexes[k], false);
  }
  Selected_Count = 0;
}

// ---- Descriptions and drag state ----

void Picture_List::Describe_Selected_Pictures() {
  if (Loop_Running()) return;
  Describe_Dialog_Access* dialog = host_.Describe_Dialog();
  if (dialog == nullptr) {
    platform::MsgBox("Feature Not Implemented");
    return;
  }
  std::vector<std::int32_t> keys;
  std::int32_t count = 0;
  if (Return_Usable_Picture_Keys(keys, count, 1, 1, 0, true) == 0) return;
  keys.erase(keys.begin());
  std::vector<std::string> descriptions;
  if (!dialog->Describe_Dialog(keys, descriptions)) return;
  host_.Set_Busy(true);
  // The files a window holds are told in one message at the end.
  platform::Write_Gate::Command command;
  for (std::size_t k = 0; k < keys.size() && k < descriptions.size(); ++k) {
    const std::int32_t index = Picture_Key_To_Index(keys[k]);
    if (index < 1) continue;
    Picture_Record& record = Picture_Records[index];
    if (descriptions[k] == record.Picture_Description) continue;
    record.Picture_Description = descriptions[k];
    record.Description_Modified = true;
    if (host_.Rewrite_Picture_File(index, false)) record.Description_Modified = false;
  }
  host_.Set_Busy(false);
}

void Picture_List::Reset_Drag_State() {
  Mouse_Down_X = -2147483648.0f;
  Mouse_Down_Y = -2147483648.0f;
  Mouse_Down_Button = 0;
  Drag_Source = 0;
  host_.Show_Drop_Marker(-1);
}

// ---- Script storage ----

void Picture_List::Empty_Picture_Script(std::int32_t index) {
  if (index < 1 || index > Picture_Count) return;
  Picture_Record& record = Picture_Records[index];
  record.Script_Items.assign(1, Script_Item{});
  record.Script_Item_Count = 0;
  record.Scripts_Modified = false;
}

void Picture_List::Clear_Picture_Scripts(bool all) {
  if (Loop_Running()) return;
  const std::vector<std::int32_t> chosen = Chosen_Indexes(all);
  if (chosen.empty()) return;
  host_.Set_Busy(true);
  for (std::int32_t index : chosen) {
    const bool had_items = Picture_Records[index].Script_Item_Count > 0;
    Empty_Picture_Script(index);
    // An emptied script must still be written by Save Scripts.
    Picture_Records[index].Scripts_Modified = had_items;
  }
  host_.Set_Busy(false);
}

std::int32_t Picture_List::Add_Script_Item(std::int32_t index) {
  if (index < 1 || index > Picture_Count) return 0;
  Picture_Record& record = Picture_Records[index];
  ++record.Script_Item_Count;
  record.Script_Items.resize(static_cast<std::size_t>(record.Script_Item_Count) + 1);
  record.Script_Items[record.Script_Item_Count] = Script_Item{};
  record.Scripts_Modified = true;
  return record.Script_Item_Count;
}

// A picture without items of its own shows the chosen prepared script's.
const Script_Item_List* Picture_List::Applied_Script_Items(const Picture_Record& record,
                                                           std::int32_t& count) const {
  if (record.Script_Item_Count >= 1) {
    count = record.Script_Item_Count;
    return &record.Script_Items;
  }
  const std::int32_t chosen = Prepared_Script_Index;
  if (chosen < 1 || chosen > Prepared_Script_Count ||
      chosen >= static_cast<std::int32_t>(Prepared_Scripts.size())) {
    count = 0;
    return nullptr;
  }
  count = Prepared_Scripts[chosen].Script_Item_Count;
  return &Prepared_Scripts[chosen].Script_Items;
}

void Picture_List::Build_Prepared_Scripts() {
  static constexpr const char* table[][2] = {
      {"Contrast Optimize", "ConOpt(0.005,0.005,LUM)"},
      {"People", "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)"},
      {"Buildings/Machines", "ConOpt(0.005,0.005,LUM);Unsharp(0.25,0.75,1.5,5,2,K)"},
  };
  Prepared_Scripts.assign(1, Prepared_Script{});
  std::vector<std::string> names;
  for (const auto& row : table) {
    Prepared_Script script;
    script.Name = row[0];
    Split_Script_Items(row[1], script.Script_Items, script.Script_Item_Count);
    names.push_back(script.Name);
    Prepared_Scripts.push_back(std::move(script));
  }
  Prepared_Script_Count = 3;
  Prepared_Script_Index = 0;
  host_.Show_Prepared_Script_Items(names);
}

void Picture_List::Copy_Selected_Script() {
  if (Selected_Count < 1) return;
  const Picture_Record& record = Picture_Records[Selected_Indexes[1]];
  Copied_Script_Items = record.Script_Items;
  Copied_Script_Item_Count = record.Script_Item_Count;
}

std::int32_t Picture_List::Paste_Script(std::int32_t prepared_index, bool all) {
  // A prepared script that was never built names nothing to paste.
  if (Loop_Running() || prepared_index > Prepared_Script_Count) return 0;
  const std::vector<std::int32_t> chosen = Chosen_Indexes(all);
  if (chosen.empty()) return 0;
  const bool copied = prepared_index < 1;
  const Script_Item_List& items =
      copied ? Copied_Script_Items : Prepared_Scripts[prepared_index].Script_Items;
  const std::int32_t count =
      copied ? Copied_Script_Item_Count : Prepared_Scripts[prepared_index].Script_Item_Count;
  host_.Set_Busy(true);
  for (std::int32_t index : chosen) {
    Picture_Record& record = Picture_Records[index];
    record.Script_Items = items;
    if (record.Script_Items.empty()) record.Script_Items.resize(1);
    record.Script_Item_Count = count;
    record.Scripts_Modified = true;
  }
  host_.Set_Busy(false);
  return static_cast<std::int32_t>(chosen.size());
}

void Picture_List::Refresh_File_Grid(bool force) {
  Explorer_Access& explorer = host_.Explorer();
  if (explorer.ExplorerGridMode() == 0 || force) explorer.InitializeGrid();
  host_.Update_File_Status();
}

void Picture_List::Refresh_File_Rows(const std::vector<std::string>& paths) {
  Explorer_Access& explorer = host_.Explorer();
  if (explorer.ExplorerGridMode() != 0 || paths.empty()) return;
  std::string folder = explorer.Path();
  Append_Backslash(folder);
  folder = Normal_Path(folder);
  const auto in_folder = [&folder](const std::string& path) {
    return Normal_Path(Return_Folder_Part(path)) == folder;
  };
  if (std::any_of(paths.begin(), paths.end(), in_folder)) {
    std::unordered_set<std::string> listed;
    for (std::int32_t row = 1; row <= explorer.Rows(); ++row) {
      listed.insert(Normal_Path(platform::rt::CStr(explorer.CellValue(5, row))));
    }
    for (const std::string& path : paths) {
      // Listed again whole: the grid puts the new row where its sort says, and counts it.
      if (in_folder(path) && !listed.contains(Normal_Path(path))) {
        Refresh_File_Grid(false);
        return;
      }
    }
  }
  explorer.RefreshFileRows(paths);
}

void Picture_List::Show_Moved_Folder(const std::string& old_path, const std::string& new_path,
                                     bool else_new_path) {
  Explorer_Access& explorer = host_.Explorer();
  const auto without_final_slash = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  const std::string from = without_final_slash(old_path);
  const std::string to = without_final_slash(new_path);
  // The tree's nodes still name the folders as they were before the move.
  const std::string shown = explorer.Path();
  const bool carried = !shown.empty() && platform::Carried_Along(shown, from);
  if (from.empty() || to.empty() || (!carried && !else_new_path)) return;
  std::string common = from;
  Keep_Common_Prefix(common, to);
  if (!common.empty()) common = without_final_slash(Return_Folder_Part(common));
  explorer.RefreshTree(common);
  explorer.set_Path(carried ? to + without_final_slash(shown).substr(from.size()) : to);
  // Listed as a folder the person chose in the tree: the grid may have listed the folders of
  // the old place.
  Refresh_File_Grid(true);
}

// ---- Activity bits and locks ----

void Picture_List::Set_Form_Active(std::int32_t form_active, bool new_form_active) {
  if (new_form_active) {
    Active_Form_Bits |= form_active;
    return;
  }
  Active_Form_Bits &= ~form_active;
  if (Active_Form_Bits != 0) return;
  for (auto& record : Picture_Records) {
    if ((record.Picture_Lock & Lock_Any) != 0) record.Picture_Lock &= 255;
  }
}

void Picture_List::Set_Form_Enabled_Pictures_Locked(bool, bool new_locked,
                                                    std::span<const std::int32_t> picture_key_list,
                                                    std::int32_t picture_lock) {
  for (std::int32_t key : picture_key_list) {
    const std::int32_t index = Picture_Key_To_Index(key);
    if (index < 1) continue;
    std::int32_t& word = Picture_Records[index].Picture_Lock;
    // The first hold notes what its window opens; a second window's hold keeps that note, so
    // that a change made between the two is still seen by the first window's save.
    // (The print window writes nothing back: a saving window's first hold notes anew.)
    const auto gains_first = [&](std::int32_t bits) {
      return (word & bits) == 0 && (picture_lock & bits) != 0;
    };
    const bool first =
        new_locked && (gains_first(Lock_Any) || gains_first(Lock_Any & ~Lock_Print_Preview));
    word = new_locked ? (word | picture_lock) : (word & ~picture_lock);
    if (first) {
      Note_Held_File(index);
    } else if ((word & Lock_Any) == 0) {
      Picture_Records[index].Held_File.reset();
      Picture_Records[index].Held_File_Path.clear();
      Picture_Records[index].Held_Content.reset();
    }
  }
}

void Picture_List::Note_Held_File(std::int32_t index) {
  if (!Test_Picture_Locked(index)) return;
  Picture_Record& record = Picture_Records[index];
  record.Held_File_Path = record.Full_Path();
  record.Held_File = platform::File_Stamp_Of(record.Held_File_Path);
  // Nothing is read here: a hold of many pictures costs a look at each. What the file holds is
  // known when it was read whole with this stamp (a pick, the window's own read), or later.
  record.Held_Content =
      record.Held_File ? platform::Known_Content(*record.Held_File) : std::nullopt;
}

void Picture_List::Follow_Held_File(std::int32_t index,
                                    const std::optional<platform::File_Stamp>& before_move) {
  if (!Test_Picture_Locked(index)) return;
  Picture_Record& record = Picture_Records[index];
  const std::optional<platform::File_Stamp> noted = record.Held_File;
  const std::optional<platform::File_Content> held = Held_File_Content(record);
  // Written to since it was noted (in place, keeping its file and maybe its size), or a copy of
  // a file not judged just before: nothing vouches that the file is the one opened, and the
  // stamp and content noted stay, for the save to compare.
  if (noted && (before_move ? before_move : platform::File_Stamp_Of(record.Full_Path())) != noted) {
    record.Held_File_Path = record.Full_Path();
    record.Held_Content = held;
    return;
  }
  Note_Held_File(index);
  // The very file at its size: this program's rename moved its change time, not its bytes.
  if (!record.Held_Content && record.Held_File && noted && noted->file == record.Held_File->file &&
      noted->size == record.Held_File->size) {
    record.Held_Content = held;
  }
}

std::optional<platform::File_Content> Picture_List::Held_File_Content(
    const Picture_Record& record) {
  if (record.Held_Content || !record.Held_File) return record.Held_Content;
  return platform::Known_Content(*record.Held_File);
}

bool Picture_List::Held_File_Replaced(std::int32_t index) const {
  if (!Test_Picture_Locked(index)) return false;
  const Picture_Record& record = Picture_Records[index];
  // A record this program has pointed at another name since (a copy, a move) names the file
  // the program put there: only a file found under the very name the hold noted is judged.
  if (!record.Held_File || record.Full_Path() != record.Held_File_Path) return false;
  const auto now = platform::File_Stamp_Of(record.Held_File_Path);
  // The same file, of the same size, unchanged since: nothing was written to it.
  if (!now || *now == *record.Held_File) return false;
  // Another file, or the same one written to (in place, keeping its inode): still the picture
  // that was opened only while it holds the very bytes noted, as a file written back by an
  // editor or a sync tool does. Bytes never learnt cannot be vouched for.
  const auto content = Held_File_Content(record);
  return !content || !platform::Holds_Content(record.Held_File_Path, *content);
}

bool Picture_List::Test_Picture_Locked(std::int32_t picture_index) const {
  if (picture_index < 1 || picture_index > Picture_Count) return false;
  return (Picture_Records[picture_index].Picture_Lock & Lock_Any) != 0;
}

bool Picture_List::Test_Picture_Key_Locked(std::int32_t picture_key) const {
  return Test_Picture_Locked(Picture_Key_To_Index(picture_key));
}

}  // namespace korvo
