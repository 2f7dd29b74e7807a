/*
 * Fills, refreshes, renames and empties the list of picture records behind the thumbnails, and
 * works out which pictures a command may use. Rows of the file grid become entries, Pick_Pictures
 * reads each into a record under a fresh key, and the bitmap goes to the cache by that key while
 * the host does the drawing. Positions start at 1: element 0 of the record, selection and key
 * lists is filler, so a list sized to fit holds one element more than its count. Picks, discards
 * and reloads first test Loop_Running, because messages handled during a pick can call them again.
 */
#include "main_window/picture_list.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/round_long.h"
#include "main_window/paced_updates.h"
#include "main_window/pick_reader.h"
#include "picture_ops/wrappers.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

constexpr std::uint32_t Thumbnail_Back_Color = 0xC0C0C0;

}  // namespace

std::int32_t File_Size_In_KB(std::int64_t length) {
  // Adding 512 before rounding makes this nearly a round up: 0 bytes give 0.5 and so 0, 1 byte
  // gives 1, 1025 bytes give 2. An exact multiple lands on a half, so 2048 bytes give 2.5 and then
  // 2. The division is done in double so that the fraction survives until the rounding.
  return Round_Long((static_cast<double>(length) + 512.0) / 1024.0);
}

// Compacts in place with a read position i and a write position kept, so the order of the
// remaining items is unchanged. With types 5, 7, 5, 9 and 5 to be removed, 7 moves to place 1, 9
// to place 2, places 3 and 4 are reset and count becomes 2.
void Remove_Script_Item_Types(Script_Item_List& items, std::int32_t& count,
                              std::span<const std::int32_t> types) {
  // Only a lone 0 means "remove nothing"; a 0 given together with other types does remove the
  // items of type 0.
  if (types.size() == 1 && types[0] == 0) return;
  // A count larger than the list is cut to the places that exist. An empty list gives -1, so
  // neither loop runs and count becomes 0.
  const std::int32_t limit =
      std::min<std::int32_t>(count, static_cast<std::int32_t>(items.size()) - 1);
  std::int32_t kept = 0;
  for (std::int32_t i = 1; i <= limit; ++i) {
    if (std::find(types.begin(), types.end(), items[i].Type) != types.end()) continue;
    // An item that keeps its place is not moved onto itself: that empties its text.
    if (++kept != i) items[kept] = std::move(items[i]);
  }
  // The freed places may hold removed or moved-from items, so each is set back to a fresh one.
  for (std::int32_t i = kept + 1; i <= limit; ++i) items[i] = Script_Item{};
  count = kept;
}

Picture_List::Picture_List(Main_Window_Host& host)
    : Post_To_Window(platform::post_to_ui), host_(host) {
  // The filler element must exist from the start: the code that copies the selection begins at
  // begin() + 1 even when nothing is selected.
  Picture_Records.resize(1);
  Selected_Indexes.resize(1);
  Copied_Script_Items.resize(1);
}

Picture_List::~Picture_List() = default;

std::int32_t Picture_List::Picture_Key_To_Index(std::int32_t key) const {
  return index_.Index_Of_Key(Picture_Records, Picture_Count, key);
}

std::int32_t Picture_List::Find_Index_By_Path(const std::string& path, std::int32_t first) const {
  return index_.Index_Of_Path(Picture_Records, Picture_Count, path, first);
}

// Looks at the lock words of the records themselves, without asking the write gate. That is enough
// where the whole list would go, since a hold set on any record is found on the walk.
bool Picture_List::Any_Picture_Locked() const {
  for (std::int32_t i = 1; i <= Picture_Count; ++i) {
    if ((Picture_Records[i].Picture_Lock & Lock_Any) != 0) return true;
  }
  return false;
}

void Picture_List::Show_Locked_Message(std::int32_t locked) {
  if (locked < 1) return;
  platform::MsgBox(std::to_string(locked) + " picture" + (locked > 1 ? "s" : "") +
                       " locked by another function.",
                   platform::vbExclamation);
}

void Picture_List::Show_In_Use_Message() {
  platform::MsgBox(
      "Some or all of the pictures that would be discarded are in use.\r\n"
      "Use Pick/Append Selected to add selected pictures to thumbnail.",
      platform::vbExclamation);
}

void Picture_List::Forget_Slide_Show_File() {
  Slide_Show_File.clear();
  Slide_Show_Modified = false;
}

// Turns the grid's rows into entries and leaves the reading to Pick_Pictures. Refusals and
// questions come first, so a refused or cancelled pick leaves the records and the slide show state
// as they were.
void Picture_List::Pick_Selected_Files(bool append, bool select_added) {
  if (Loop_Running()) return;
  if (!append && Any_Picture_Locked()) {
    Show_In_Use_Message();
    return;
  }
  Explorer_Access& explorer = host_.Explorer();
  // In this mode the grid is first pointed at the path of its first selected row and filled again.
  // The row count and selection used below are read afterwards, so they belong to the new listing.
  if (explorer.ExplorerGridMode() == 1 && explorer.SelectedRowsCount() > 0) {
    explorer.set_Path(platform::rt::CStr(explorer.CellValue(5, explorer.SelectionReturn(1))));
    explorer.InitializeGrid();
  }
  if (explorer.Rows() <= 0) return;
  // Only a replacing pick would lose unsaved work. If the scripts are to be kept, the second
  // question is not asked.
  if (!append && (Scripts_Keep_Modifications(true) || Descriptions_Keep_Modifications(true))) {
    return;
  }
  const std::int32_t selected = explorer.SelectedRowsCount();
  // With no row selected, every row of the grid is picked, in the order Return_Domain_Row gives
  // them.
  const std::int32_t n = selected > 0 ? selected : explorer.Rows();
  std::vector<Pick_Entry> entries;
  entries.reserve(static_cast<std::size_t>(n));
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t row =
        selected > 0 ? explorer.SelectionReturn(k) : explorer.Return_Domain_Row(k, 0);
    Pick_Entry entry;
    entry.Pick_Path = platform::rt::CStr(explorer.CellValue(5, row));
    entry.Pick_File_Date = platform::rt::CDbl(explorer.CellValue(3, row));
    entry.Pick_File_Size = platform::rt::CLng(explorer.CellValue(4, row));
    entries.push_back(std::move(entry));
  }
  // A replaced list no longer belongs to the slide show file, so the file's name is forgotten; an
  // append keeps the name and marks the show as modified.
  if (!append) {
    Forget_Slide_Show_File();
  } else if (!Slide_Show_File.empty()) {
    Slide_Show_Modified = true;
  }
  Pick_Pictures(entries, append, select_added);
}

// Empties a record for reuse or removal but leaves its key in place. With clear_lock false, the
// lock word and what was noted about the held file stay.
void Picture_List::Clear_Record(Picture_Record& record, bool clear_lock) {
  record.Picture_Folder.clear();
  record.Picture_File_Name.clear();
  record.Picture_Description.clear();
  record.Description_Modified = false;
  if (clear_lock) {
    record.Picture_Lock = 0;
    record.Held_File.reset();
    record.Held_File_Path.clear();
    record.Held_Content.reset();
  }
  // Both lookups go by the record's present key, so this must run before a new key is assigned;
  // otherwise the old bitmap and the old unreadable mark would stay behind under a key no record
  // has.
  Working_Bitmaps.Forget(record.Picture_Key);
  unreadable_.erase(record.Picture_Key);
  record.Script_Items.assign(1, Script_Item{});
  record.Script_Item_Count = 0;
  record.Scripts_Modified = false;
}

// Moves the result of a read into a record whose Picture_Key is already set, since the bitmap is
// stored under it. Picked is left without its bitmap, description and camera summary.
void Picture_List::Fill_Record(Picture_Record& record, Picked_Picture& picked) {
  Working_Bitmaps.Put(record.Picture_Key, picked.Bitmap);
  // The cache has the handle now, so picked must not go on naming it.
  picked.Bitmap = nullptr;
  record.Thumbnail_Scale_Divisor = picked.Divisor;
  record.Read_File_Time = picked.File_Time;
  record.Read_File_Bytes = picked.File_Bytes;
  record.Picture_Horz_Pixels = picked.Width;
  record.Picture_Vert_Pixels = picked.Height;
  record.Picture_Pixel_Depth = picked.Depth;
  record.Picture_Horz_Resolution = picked.Horz_Resolution;
  record.Picture_Vert_Resolution = picked.Vert_Resolution;
  record.Picture_Description = std::move(picked.Description);
  record.Description_Modified = false;
  // The script starts empty with its filler element, and is then split from the text that came
  // with the picture. Neither it nor the description counts as modified, because both match what
  // was just read.
  record.Script_Items.assign(1, Script_Item{});
  record.Script_Item_Count = 0;
  record.Scripts_Modified = false;
  if (!picked.Script.empty()) {
    Split_Script_Items(picked.Script, record.Script_Items, record.Script_Item_Count);
  }
  record.Camera_Summary = std::move(picked.Camera_Summary);
}

// Reads the entries in order and adds a record for each one that yields a bitmap. It refuses when
// a replacing pick would drop locked pictures, but it does not ask about unsaved scripts or
// descriptions: a caller that replaces the list must do that first. Returns true when at least one
// picture was added, even if others failed or the pick was stopped.
bool Picture_List::Pick_Pictures(const std::vector<Pick_Entry>& entries, bool append,
                                 bool select_added) {
  if (Loop_Running()) return false;
  // A picture an editing window holds must not leave the list: that window could no longer
  // save its edits.
  if (!append && Any_Picture_Locked()) {
    Show_In_Use_Message();
    return false;
  }
  // Held until the method returns, so a message handled during the pick, or while the failure
  // question is open, cannot start another change of the list.
  Loop_Guard guard(*this);
  const auto n = static_cast<std::int32_t>(entries.size());
  host_.Stop_Slide_Show();
  Pick_In_Progress = true;
  Pick_Stop_Requested = false;
  // At least 1, because the row arithmetic below divides by it.
  const std::int32_t per_row = std::max(1, host_.Thumbnails_Per_Row());
  // Progress needs at least one full row of entries. As per_row is at least 1, this also means
  // that n is not 0 wherever the progress code divides by it.
  const bool show_progress = n >= per_row;
  if (show_progress) host_.Show_Pick_Progress(true);
  std::int32_t old_count = Picture_Count;
  if (!append) {
    host_.Set_Thumbnail_Top_Row(0);
    // The old records are cleared one by one, before they are overwritten, because their keys are
    // needed to drop their bitmaps from the cache.
    for (std::int32_t i = 1; i <= Picture_Count; ++i) Clear_Record(Picture_Records[i], true);
    Selected_Count = 0;
    old_count = 0;
  }
  host_.Show_Blowup(false);
  host_.Set_Current_Picture(0);
  Tooltip_Index = 0;
  // Also taken by an append to an empty list, which is then set up like a replacing pick.
  if (old_count == 0) {
    Records_Changed();
    // There is a place for every entry before reading starts, so the vector does not grow inside
    // the loop, where a reference to the current record is in use and messages are let through.
    Picture_Records.assign(static_cast<std::size_t>(n) + 1, Picture_Record{});
  } else {
    Picture_Records.resize(static_cast<std::size_t>(old_count + n) + 1);
  }
  // The count covers finished records only and rises one at a time, so drawing between reads does
  // not reach the places still waiting.
  Picture_Count = old_count;
  if (old_count == 0) {
    host_.Reset_Thumbnail_Scroll_Bar();
    host_.Clear_Thumbnail_Box(Thumbnail_Back_Color);
  }
  host_.Show_Thumbnail_View(true);

  std::vector<std::string> failures;
  const std::int32_t outline_width = show_progress ? host_.Pick_Progress_Width() : 0;
  // The thumbnails and the progress reach the screen once per frame, each showing with every
  // picture read since the last one: a repaint per picture would cost small pictures more than
  // reading them. The scroll bar follows at the same pace, set when a showing brings rows below
  // the visible ones: set for every new row, it would be repainted for each row of small
  // pictures.
  std::int32_t bar_rows = (old_count + per_row - 1) / per_row;
  Paced_Updates screen([&](std::int32_t first, std::int32_t last) {
    host_.Draw_Thumbnails(first, last);
    // Rounds up to whole rows: 13 pictures at 5 per row give (13 + 4) / 5 = 3.
    const std::int32_t rows = (last + per_row - 1) / per_row;
    if (rows > std::max(1, host_.Thumbnail_Rows_Visible()) && rows > bar_rows) {
      bar_rows = rows;
      host_.Set_Thumbnail_Scroll_Bar();
    }
    if (!show_progress) return;
    const std::int32_t done = last - old_count;
    // Adding n / 2 rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67.
    const std::int32_t percent = (done * 100 + n / 2) / n;
    // The bar's width is worked out in 64 bits, since the outline width times the number done may
    // not fit in 32.
    host_.Set_Pick_Progress(
        std::to_string(done) + " of " + std::to_string(n) + " (" + std::to_string(percent) +
            "%)",
        static_cast<std::int32_t>((std::int64_t{outline_width} * done + n / 2) / n));
  });
  {
    // The reader lives only in this block, so it is gone before the last showing and before the
    // list is cut to size, also after a stop.
    Pick_Reader reader(entries, Pick_Threads, host_.Twips_Per_Pixel_X(),
                       host_.Twips_Per_Pixel_Y());
    // Stop is looked at between pictures, so the one being read is finished and those already
    // added stay in the list.
    for (std::int32_t i = 1; i <= n && !Pick_Stop_Requested; ++i) {
      // Pictures waiting for their frame are shown rather than kept back by a slow file.
      if (const auto due = screen.Time_Until_Due();
          due && !reader.Wait_Until_Ready(static_cast<std::size_t>(i - 1),
                                          std::chrono::milliseconds(*due))) {
        screen.Show_Waiting();
      }
      const Pick_Entry& entry = entries[static_cast<std::size_t>(i - 1)];
      // Counted from the pictures added, not from i, so the place of a failed file is used again.
      // After 4 old pictures, with A read, B failed and C read, A takes place 5, B tries 6, and C
      // clears 6 and takes it; the count ends at 6.
      const std::int32_t idx = Picture_Count + 1;
      Picture_Record& record = Picture_Records[idx];
      Clear_Record(record, true);
      Picked_Picture picked = reader.Next(static_cast<std::size_t>(i - 1));
      // The key is set after Clear_Record, which needs the old one, and before Fill_Record, which
      // stores under the new one. A file that fails uses up a key too, so keys can have gaps.
      record.Picture_Key = Next_Picture_Key++;
      record.Image_Type = picked.Image_Type;
      record.Picture_Folder = Return_Folder_Part(entry.Pick_Path);
      record.Picture_File_Name = Return_File_Name_Part(entry.Pick_Path);
      record.Picture_File_Date = entry.Pick_File_Date;
      record.Picture_File_Size = entry.Pick_File_Size;
      record.Picture_Rotate = entry.Pick_Rotate;
      record.Picture_Interval_In_Seconds = entry.Pick_Interval_In_Seconds;
      // A starting value only: Fill_Record replaces it with the divisor the file was read at.
      record.Thumbnail_Scale_Divisor = 8;
      record.Picture_Flip = 0;
      record.Picture_Lock = 0;
      if (picked.Bitmap == nullptr) {
        // The list names each file with the reason it could not be read.
        failures.push_back(entry.Pick_Path + ": " + picked.Failure);
        // The count is not raised, so the next file takes this place.
        continue;
      }
      Fill_Record(record, picked);
      // Raised only once the record is complete, because screen.Add may draw it at once.
      Picture_Count = idx;
      screen.Add(idx);
      // The first picture added never lets messages through, even when it completes a row. With 5
      // per row and 4 old pictures, the fifth completes a row without doing so; the tenth is the
      // next chance.
      if (Picture_Count % per_row == 0 && Picture_Count > old_count + 1) {
        host_.Let_Messages_Through();
      }
    }
  }
  // The pick's last state shows at once, whether it ended or was stopped.
  screen.Show_Waiting();
  // Slots read after a failure at the end were cleared already; the list drops them.
  Picture_Records.resize(static_cast<std::size_t>(Picture_Count) + 1);
  // The pictures just added replace the earlier selection rather than joining it.
  if (select_added) {
    Clear_Selection();
    for (std::int32_t i = old_count + 1; i <= Picture_Count; ++i) Set_Index_Selected(i, true);
    host_.Refresh_Thumbnails();
  }
  host_.Set_Thumbnail_Scroll_Bar();
  host_.Update_Picture_Status();
  // Pictures shown meanwhile whose files could no longer be read are told with the pick's own.
  failures.insert(failures.end(), read_failures_.begin(), read_failures_.end());
  read_failures_.clear();
  Show_Read_Failures(failures);
  if (show_progress) host_.Show_Pick_Progress(false);
  host_.Set_Busy(false);
  Pick_In_Progress = false;
  return Picture_Count > old_count;
}

// Empties the list after the same refusals and questions as a replacing pick, but reads nothing in
// its place.
void Picture_List::Discard_All_Pictures() {
  if (Loop_Running()) return;
  // Refused before the questions: a held picture must not leave the list.
  if (Any_Picture_Locked()) {
    Show_In_Use_Message();
    return;
  }
  if (Scripts_Keep_Modifications(true) || Descriptions_Keep_Modifications(true)) return;
  host_.Stop_Slide_Show();
  host_.Set_Thumbnail_Top_Row(0);
  // The locks can be left alone, since a locked picture would have stopped the method above. This
  // must come before the resize, while the keys are still there to drop the bitmaps by.
  for (std::int32_t i = 1; i <= Picture_Count; ++i) Clear_Record(Picture_Records[i], false);
  Picture_Records.resize(1);
  Picture_Count = 0;
  // Called after the list has shrunk, so that lookups by key or path do not answer from the former
  // records.
  Records_Changed();
  host_.Clear_Thumbnail_Box(Thumbnail_Back_Color);
  host_.Set_Thumbnail_Scroll_Bar();
  Selected_Count = 0;
  host_.Show_Blowup(false);
  host_.Set_Current_Picture(0);
  Tooltip_Index = 0;
  host_.Update_Picture_Status();
  host_.Refresh_Thumbnails();
}

platform::HBITMAP Picture_List::Load_Picture_Bitmap(const std::string& path,
                                                    std::int32_t image_type,
                                                    std::int32_t scale_divisor,
                                                    std::int32_t rotate, std::int32_t flip,
                                                    std::string* failure) {
  return Load_Picture_File_Bitmap(path, image_type, scale_divisor, rotate, flip, failure);
}

void Picture_List::Show_Read_Failures(const std::vector<std::string>& failures) {
  if (failures.empty()) return;
  const int answer = platform::MsgBox(
      "Korvo was unable to read " + std::to_string(failures.size()) +
          " of the selected pictures.\r\nDo you wish to see a list of failed files?",
      platform::vbYesNoCancel);
  if (answer == platform::vbYes) {
    host_.File_List_Dialog("Korvo read failure for", false, failures);
  }
}

// Reads the picture again from its file after a change, keeping its key and position. The cached
// bitmap and any unreadable mark go first, so a file that failed earlier gets a new try.
void Picture_List::Reload_Picture(std::int32_t index, bool recompute_divisor) {
  if (Loop_Running() || index < 1 || index > Picture_Count) return;
  Picture_Record& record = Picture_Records[index];
  const std::string path = record.Full_Path();
  Working_Bitmaps.Forget(record.Picture_Key);
  unreadable_.erase(record.Picture_Key);
  platform::HBITMAP bitmap = nullptr;
  // Either the reduction is chosen anew or the recorded one is used again. A newly chosen divisor
  // is stored only when the read succeeded; after a failure the record keeps the one it had.
  if (recompute_divisor) {
    std::int32_t divisor = record.Thumbnail_Scale_Divisor;
    bitmap = Read_Working_Bitmap(path, record.Image_Type, record.Picture_Rotate,
                                 record.Picture_Flip, host_.Twips_Per_Pixel_X(),
                                 host_.Twips_Per_Pixel_Y(), divisor);
    if (bitmap != nullptr) record.Thumbnail_Scale_Divisor = divisor;
  } else {
    bitmap = Load_Picture_Bitmap(path, record.Image_Type, record.Thumbnail_Scale_Divisor,
                                 record.Picture_Rotate, record.Picture_Flip);
  }
  Working_Bitmaps.Put(record.Picture_Key, bitmap);
  // The time and length noted here are what a later read of the same file is compared with, so
  // they must describe the file as it is now. If the attributes cannot be read, both become 0,
  // while the listed date and size keep their last values.
  if (auto data = platform::GetFileAttributesEx(path)) {
    record.Picture_File_Date =
        Normalize_File_Date(platform::date_from_filetime(data->last_write_time), false);
    record.Picture_File_Size = File_Size_In_KB(static_cast<std::int64_t>(data->size));
    record.Read_File_Time = data->last_write_time;
    record.Read_File_Bytes = data->size;
  } else {
    record.Read_File_Time = record.Read_File_Bytes = 0;
  }
  // A save may have cropped or scaled the picture; every later use needs the new size.
  Get_File_Size_In_Pixels(path, record.Image_Type, record.Picture_Horz_Pixels,
                          record.Picture_Vert_Pixels, record.Picture_Pixel_Depth,
                          record.Picture_Horz_Resolution, record.Picture_Vert_Resolution);
  host_.Draw_Thumbnail(index);
  if (host_.Current_Picture_Index() == index) {
    host_.Set_Current_Picture(index);
    host_.Draw_Blowup();
  }
}

// Takes over the bitmap in every case: the cache gets it, or it is deleted when the index is
// outside the list.
void Picture_List::Replace_Working_Bitmap(std::int32_t index, platform::HBITMAP bitmap) {
  if (index < 1 || index > Picture_Count) {
    Delete_Bitmap(bitmap);
    return;
  }
  Picture_Record& record = Picture_Records[index];
  // A changed bitmap also clears the mark of an earlier failed read, which would otherwise keep
  // the file from being asked for again.
  unreadable_.erase(record.Picture_Key);
  // Without a bitmap the picture is read anew when it is next shown (as its cell is now).
  Working_Bitmaps.Put(record.Picture_Key, bitmap);
  host_.Draw_Thumbnail(index);
  if (host_.Current_Picture_Index() == index) {
    host_.Set_Current_Picture(index);
    host_.Draw_Blowup();
  }
}

// Adds one file through the ordinary pick. If its attributes cannot be read it is still passed on,
// without date and size, and Pick_Pictures reports it if it gives no bitmap.
void Picture_List::Append_Picture_File(const std::string& path) {
  if (Loop_Running()) return;
  Pick_Entry entry;
  entry.Pick_Path = path;
  if (auto data = platform::GetFileAttributesEx(path)) {
    entry.Pick_File_Date =
        Normalize_File_Date(platform::date_from_filetime(data->last_write_time), false);
    entry.Pick_File_Size = File_Size_In_KB(static_cast<std::int64_t>(data->size));
  }
  Pick_Pictures({entry}, true, false);
}

// Works on names as text and moves no file: the move has already happened, so the folder test is
// made on the new name. Names are changed first, then holds are carried over, and last the gate is
// told.
bool Picture_List::Follow_Moved_Entry(const std::string& old_path, const std::string& new_path,
                                      bool names_below, const std::vector<std::int32_t>* named,
                                      const std::optional<platform::File_Stamp>& source_stamp) {
  // Final slashes are dropped so that a folder given with or without one compares alike; a lone
  // "/" is kept.
  std::string from = old_path, to = new_path;
  while (from.size() > 1 && from.back() == '/') from.pop_back();
  while (to.size() > 1 && to.back() == '/') to.pop_back();
  if (from.empty() || to.empty() || from == to) return false;
  // Names below it exist only where it is a folder, or a link to one.
  std::error_code error;
  // The form with an error code gives false instead of throwing when the new name cannot be
  // examined, so only the very name is then followed.
  const bool below = names_below && std::filesystem::is_directory(to, error);
  const std::string from_folder = Return_Folder_Part(from);
  const std::string folder = Return_Folder_Part(to);
  const std::string name = Return_File_Name_Part(to);
  // The records of the very name moved, and those below it.
  std::vector<std::int32_t> followed, followed_below;
  const auto follow = [&](std::int32_t i) {
    Picture_Record& record = Picture_Records[static_cast<std::size_t>(i)];
    // The plain prefix test comes first, because it spares most unrelated records the building of
    // a full path.
    if (!record.Picture_Folder.starts_with(from_folder) ||
        !platform::Carried_Along(record.Full_Path(), from)) {
      return;
    }
    // The full path is compared before either part of the name is changed. The two groups are kept
    // apart because source_stamp describes only the entry that was moved itself.
    if (record.Full_Path() == from) {
      record.Picture_Folder = folder;
      record.Picture_File_Name = name;
      followed.push_back(i);
    } else if (below) {
      // Only the leading part is exchanged: moving /pics/old to /art/new turns the folder
      // /pics/old/june into /art/new/june.
      record.Picture_Folder = to + record.Picture_Folder.substr(from.size());
      followed_below.push_back(i);
    }
  };
  // A caller that found the records of the very name spares the walk, unless names below it
  // follow too.
  if (named != nullptr && !below) {
    // The caller's indexes are checked against the list, and follow still compares the names, so
    // an index whose record has another name by now is left alone.
    for (std::int32_t i : *named) {
      if (i >= 1 && i <= Picture_Count) follow(i);
    }
  } else {
    for (std::int32_t i = 1; i <= Picture_Count; ++i) follow(i);
  }
  if (followed.empty() && followed_below.empty()) return below;
  // Only the lookups are reset here; the gate is told separately below, and just when a held
  // picture was among those renamed.
  index_.Invalidate();
  // The gate reads the held names again when one of these is held. The files below a moved
  // folder were not touched by the move itself.
  bool held = false;
  for (const auto* records : {&followed, &followed_below}) {
    for (std::int32_t i : *records) {
      if (!Test_Picture_Locked(i)) continue;
      held = true;
      // Needs the record's new name, so it runs after the renaming.
      Follow_Held_File(i, records == &followed ? source_stamp : std::nullopt);
    }
  }
  // Told once, after every hold has been carried over, so that the gate does not read a
  // half-changed set of names.
  if (held) platform::held_files_changed();
  return below;
}

// Copies the selection in the order it was made. If fewer than minimum are selected, the result is
// the whole list or nothing, as all_if_fewer says: with 1 selected and a minimum of 2, it is every
// picture or none.
std::int32_t Picture_List::Return_Selected_Indexes(std::vector<std::int32_t>& indexes,
                                                   std::int32_t& count, std::int32_t minimum,
                                                   bool all_if_fewer) const {
  count = 0;
  indexes.assign(1, 0);
  if (Picture_Count == 0) return 0;
  if (Selected_Count < minimum) {
    if (!all_if_fewer) return 0;
    for (std::int32_t i = 1; i <= Picture_Count; ++i) indexes.push_back(i);
  } else {
    // The end is taken from Selected_Count, because Selected_Indexes may have spare elements
    // behind the selection.
    indexes.insert(indexes.end(), Selected_Indexes.begin() + 1,
                   Selected_Indexes.begin() + 1 + Selected_Count);
  }
  count = static_cast<std::int32_t>(indexes.size()) - 1;
  return count;
}

std::int32_t Picture_List::Locks_Not_Free(std::int32_t lock_mode) {
  // A mode other than 1 is treated like 0.
  return lock_mode == 1 ? Lock_Any : Lock_Editing_Windows;
}

bool Picture_List::Test_Picture_Lock_Free(std::int32_t lock_word, std::int32_t lock_mode) {
  return (lock_word & Locks_Not_Free(lock_mode)) == 0;
}

// Collects keys rather than positions, so the result still fits if pictures move. An all_if_fewer
// of 1 falls back to the whole list and 0 shows a message when nothing is usable; another value
// does neither.
std::int32_t Picture_List::Return_Usable_Picture_Keys(std::vector<std::int32_t>& keys,
                                                      std::int32_t& count, std::int32_t minimum,
                                                      std::int32_t all_if_fewer,
                                                      std::int32_t lock_mode,
                                                      bool allow_any_depth) {
  keys.assign(1, 0);
  count = 0;
  if (Picture_Count == 0) {
    platform::MsgBox("No pictures available.", platform::vbExclamation);
    return 0;
  }
  std::vector<std::int32_t> candidates;
  std::int32_t found = 0;
  Return_Selected_Indexes(candidates, found, minimum, all_if_fewer == 1);
  std::int32_t locked = 0;
  {
    // The held files are listed once for the whole walk instead of once per picture, and this
    // command ends with the block, before a box opens below.
    platform::Write_Gate::Command listed_once;
    for (std::int32_t k = 1; k <= found; ++k) {
      const Picture_Record& record = Picture_Records[candidates[k]];
      // A hold is on a file: another record of it held counts as this one held.
      if (File_Held(candidates[k], Locks_Not_Free(lock_mode))) {
        ++locked;
      } else if (allow_any_depth || record.Picture_Pixel_Depth > 8) {
        keys.push_back(record.Picture_Key);
      }
    }
  }
  count = static_cast<std::int32_t>(keys.size()) - 1;
  // The refusal takes the place of the "none selected" message, and the keys of the free pictures
  // are still returned.
  if (locked > 0) {
    // Within a command, one box with the writes it refuses.
    platform::Write_Gate::refuse(locked);
  } else if (count == 0 && all_if_fewer == 0) {
    platform::MsgBox("No pictures selected for function.", platform::vbExclamation);
  }
  return count;
}

// Unlike Return_Selected_Indexes, the result has no filler element, so it can be walked from its
// beginning. With nothing selected it is empty, and no question follows.
std::vector<std::int32_t> Picture_List::Chosen_Indexes(bool all) const {
  std::vector<std::int32_t> chosen;
  if (all) {
    for (std::int32_t i = 1; i <= Picture_Count; ++i) chosen.push_back(i);
  } else {
    chosen.assign(Selected_Indexes.begin() + 1, Selected_Indexes.begin() + 1 + Selected_Count);
  }
  return chosen;
}

// Counts the chosen records whose flag is set and asks once for all of them. True means that the
// work is to be kept and the caller must stop; with nothing modified it returns false without
// asking. The member pointer lets scripts and descriptions share this code.
bool Picture_List::Keep_Modifications(std::span<const std::int32_t> chosen,
                                      bool Picture_Record::*flag, const char* what,
                                      const char* hint) {
  std::int32_t modified = 0;
  for (std::int32_t i : chosen) {
    if (i >= 1 && i <= Picture_Count && Picture_Records[i].*flag) ++modified;
  }
  if (modified == 0) return false;
  const int answer = platform::MsgBox(
      std::to_string(modified) + what + "\r\n" + hint,
      platform::vbYesNoCancel + platform::vbDefaultButton2, "Korvo");
  // Only a clear Yes abandons the work. No, which is the default button, and Cancel both keep it.
  return answer != platform::vbYes;
}

namespace {

// Begins with a space because the number is put directly before it, as in "3 scripts modified".
constexpr const char* Scripts_Question = " scripts modified, do you wish to abandon modifications?";
constexpr const char* Scripts_Hint =
    "To save, click 'No' or 'Cancel' then use Script menu to save modified scripts.";
constexpr const char* Descriptions_Question =
    " descriptions modified, do you wish to abandon modifications?";
constexpr const char* Descriptions_Hint =
    "To save, click 'No' or 'Cancel' then use File menu, Save Selected As to save modified "
    "descriptions.";

}  // namespace

bool Picture_List::Scripts_Keep_Modifications(bool all) {
  // The temporary list lasts until the call returns, so the span the other overload takes of it
  // stays valid.
  return Scripts_Keep_Modifications(Chosen_Indexes(all));
}

bool Picture_List::Descriptions_Keep_Modifications(bool all) {
  return Descriptions_Keep_Modifications(Chosen_Indexes(all));
}

bool Picture_List::Scripts_Keep_Modifications(std::span<const std::int32_t> indexes) {
  return Keep_Modifications(indexes, &Picture_Record::Scripts_Modified, Scripts_Question,
                            Scripts_Hint);
}

bool Picture_List::Descriptions_Keep_Modifications(std::span<const std::int32_t> indexes) {
  return Keep_Modifications(indexes, &Picture_Record::Description_Modified,
                            Descriptions_Question, Descriptions_Hint);
}

}  // namespace korvo
