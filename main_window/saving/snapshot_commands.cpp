/*
 * Gathers, writes and puts back snapshot files for the selected pictures. Each command returns at
 * once when nothing is selected or another loop is running. The load and save loops walk picture
 * keys taken before they start and look each index up afresh, while the restore works on the first
 * selected picture alone. Loading only collects paths in its loop and changes the list afterwards;
 * restoring moves the current picture away before the snapshot is copied to its name.
 */
#include "main_window/saving/snapshot_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/snapshot_names.h"
#include "foundation/system_wrappers.h"
#include "main_window/saving/judged_target.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/saving/safe_picture_write.h"
#include "main_window/thumbnail_drag.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/core/find.h"
#include "platform/core/files.h"

namespace korvo {

namespace {

// The snapshot files in the folder matching the pattern, in the listing's order.
std::vector<std::string> Snapshot_Files(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> paths;
  platform::FindData data;
  auto find = platform::FindFirstFile(folder + pattern, data);
  if (!find) return paths;
  do {
    // The pattern may match other names too, so each one is tested again as a snapshot name, and
    // folders are passed over.
    if ((data.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        Is_Snapshot_File_Name(data.name)) {
      paths.push_back(folder + data.name);
    }
  } while (platform::FindNextFile(*find, data));
  platform::FindClose(*find);
  return paths;
}

}  // namespace

bool Snapshot_Commands::Load_Snapshots_Of_Selected() {
  if (list_.Selected_Count < 1 || list_.Loop_Running()) return false;
  std::vector<std::string> paths;
  bool completed = true;
  {
    Picture_List::Loop_Guard guard(list_);
    const std::vector<std::int32_t> keys = Selected_Picture_Keys(list_);
    const std::string caption = "Korvo - Load Snapshots Of Selected";
    const std::string of = " of " + std::to_string(keys.size());
    progress_.Open(caption, "Saving 0" + of);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Cancel is seen before a picture is begun. Paths gathered up to then are still picked
      // below; only the return value tells of the cancel.
      if (progress_.Update(caption, "Saving " + std::to_string(i + 1) + of)) {
        completed = false;
        break;
      }
      const std::int32_t index = list_.Picture_Key_To_Index(keys[i]);
      // A key that no longer leads to a picture is passed over, though it still counts in the
      // progress text.
      if (index >= 1) {
        const Picture_Record& record = list_.Picture_Records[index];
        const std::string folder = record.Picture_Folder;
        const std::string name = record.Picture_File_Name;
        for (std::string& path : Snapshot_Files(folder, Snapshot_File_Pattern(name))) {
          paths.push_back(std::move(path));
        }
        if (Is_Snapshot_File_Name(name)) {
          const std::string parent = folder + Snapshot_Parent_File_Name(name);
          // The parent is added only if its file exists, since a snapshot can outlast its picture.
          if (platform::GetFileAttributesEx(parent)) paths.push_back(parent);
        }
      }
      host_.Let_Messages_Through();
    }
    progress_.Close();
  }
  // A file gone between the listing and now is left out here.
  const std::vector<Pick_Entry> entries = Dropped_File_Entries(paths);
  if (!entries.empty()) list_.Pick_Pictures(entries, true, false);
  return completed;
}

void Snapshot_Commands::Save_Selected_As_Snapshots() {
  if (list_.Selected_Count < 1 || list_.Loop_Running()) return;
  {
    Picture_List::Loop_Guard guard(list_);
    const std::vector<std::int32_t> keys = Selected_Picture_Keys(list_);
    // One command spans the whole loop and ends before the guard is lowered, so pictures refused
    // as locked can be told in one count.
    platform::Write_Gate::Command command;
    const std::string caption = "Korvo - Save Selected As Snapshots";
    const std::string of = " of " + std::to_string(keys.size());
    progress_.Open(caption, "Saving 0" + of);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (progress_.Update(caption, "Saving " + std::to_string(i + 1) + of)) break;
      const std::int32_t index = list_.Picture_Key_To_Index(keys[i]);
      if (index >= 1) {
        // A copy, so the values stay as read while a read-only question may be open.
        const Picture_Record record = list_.Picture_Records[index];
        const std::string path = record.Full_Path();
        // The name is stamped for each picture in turn, not once for the run.
        const std::string snap = Snapshot_File_Name(path);
        Read_Only_Overwrite read_only;
        // A snapshot of the same second picked and held by a window is not replaced; one the
        // read-only question was asked about is judged again after it.
        const auto target = Judged_Write_Onto(snap, {}, &read_only);
        if (target) {
          // The snapshot holds the turned (unflipped) pixels: its items must describe them.
          Script_Item_List items = record.Script_Items;
          std::int32_t count = record.Script_Item_Count;
          // Works on the copied items and count, so the list's record keeps its own unturned
          // items. The 0 stands in the flip's place because the snapshot's pixels are not flipped.
          Turn_Script_Items(record, record.Picture_Rotate, 0, items, count);
          Picture_File_Contents contents;
          contents.Image_Type = record.Image_Type;
          contents.Description = record.Picture_Description;
          contents.Script = count >= 1 ? Join_Script_Items(items, count) : std::string();
          contents.Camera_Source = path;
          contents.Horz_Resolution = record.Picture_Horz_Resolution;
          contents.Vert_Resolution = record.Picture_Vert_Resolution;
          contents.Quality = -2;
          // Flips are not tested here: a JPEG with rotation 0 and a recorded flip also takes this
          // branch. A JPEG turned by 90, or a TIFF at 0, is loaded as a bitmap instead.
          if (record.Picture_Rotate == 0 && record.Image_Type == Image_Type_JPEG) {
            // Unturned, the snapshot holds the file's own compressed picture.
            if (read_only.Clear() &&
                Write_Picture_Texts_Safely(path, *target, contents, false, false)) {
              read_only.Keep();
            }
          } else if (platform::HBITMAP bitmap =
                         Load_Bitmap(path, record.Image_Type, 1, record.Picture_Rotate)) {
            // Clear comes first: if it fails, the write is not tried, and Keep is reached only
            // after a successful write.
            if (read_only.Clear() &&
                Write_Picture_File_Safely(bitmap, *target, contents, false, false)) {
              read_only.Keep();
            }
            // The bitmap belongs to this step and is freed whether or not the write succeeded.
            Delete_Bitmap(bitmap);
          }
        }
      }
      host_.Let_Messages_Through();
    }
    progress_.Close();
  }
  // Runs after a cancel as well, since snapshots written before it are already in the folder.
  list_.Refresh_File_Grid(false);
}

void Snapshot_Commands::Restore_From_Selected_Snapshot() {
  if (list_.Selected_Count < 1 || list_.Loop_Running()) return;
  const std::int32_t index = list_.Selected_Indexes[1];
  // Selected_Indexes and Picture_Records count from 1, so an index of 0 or one past Picture_Count
  // is turned away before a record is read.
  if (index < 1 || index > list_.Picture_Count) return;
  const std::string snapshot = list_.Picture_Records[index].Full_Path();
  if (!Is_Snapshot_File_Name(snapshot)) return;
  const std::string parent = Snapshot_Parent_File_Name(snapshot);
  const std::string keep = Snapshot_File_Name(parent);
  // The picture a window holds keeps its file: a restore would rename it under the window.
  const auto parent_target = platform::Write_Gate::pass(parent);
  if (!parent_target) return;
  // Both names are judged before any file is touched, so a refusal of either leaves the picture
  // and the snapshot as they were.
  const auto keep_target = platform::Write_Gate::pass(keep);
  if (!keep_target) return;
  // A snapshot made within the same second holds that name already: it is not replaced.
  std::optional<platform::File_Stamp> parent_stamp;
  // The tests run left to right: the new name must be free and the picture present before the move
  // is tried. The move also frees the picture's name for the copy below and hands over the stamp
  // the list needs to follow the file.
  if (platform::GetFileAttributesEx(keep) || !platform::GetFileAttributesEx(parent) ||
      !Move_Files(parent, *keep_target, &parent_stamp)) {
    return;
  }
  // The records of the former picture follow it to its snapshot name.
  list_.Follow_Moved_Entry(parent, keep, false, nullptr, parent_stamp);
  // Comes after the records have followed the move, so the appended entry for the restored file is
  // not taken along with them. If the copy fails, nothing is appended and the former picture stays
  // under its snapshot name; the rows of both names are refreshed either way.
  if (Copy_Files(snapshot, *parent_target)) list_.Append_Picture_File(parent);
  list_.Refresh_File_Rows({keep, parent});
}

}  // namespace korvo
