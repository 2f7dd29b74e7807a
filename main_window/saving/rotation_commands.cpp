#include "main_window/saving/rotation_commands.h"

#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/core/write_gate.h"

namespace korvo {

std::vector<std::int32_t> Rotation_Commands::Chosen_Indexes(bool all) const {
  std::vector<std::int32_t> indexes;
  if (all) {
    for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) indexes.push_back(i);
  } else {
    indexes.assign(list_.Selected_Indexes.begin() + 1,
                   list_.Selected_Indexes.begin() + 1 + list_.Selected_Count);
  }
  return indexes;
}

void Rotation_Commands::Mark_Slide_Show_Modified() {
  if (!list_.Slide_Show_File.empty()) list_.Slide_Show_Modified = true;
}

std::vector<std::int32_t> Rotation_Commands::Free_Selected_Indexes(const char* done) const {
  std::vector<std::int32_t> free;
  std::int32_t locked = 0;
  platform::Write_Gate::Command listed_once;
  for (std::int32_t index : Chosen_Indexes(false)) {
    if (list_.File_Held(index, Lock_Any)) {
      ++locked;
    } else {
      free.push_back(index);
    }
  }
  if (locked > 0) {
    platform::MsgBox(std::to_string(locked) + " picture" + (locked > 1 ? "s" : "") +
                         " could not be " + done + ", locked by another function.",
                     platform::vbExclamation, "Korvo");
  }
  return free;
}

void Rotation_Commands::Rotate_Selected_Pictures(std::int32_t angle) {
  if (list_.Selected_Count == 0) return;
  for (std::int32_t index : Free_Selected_Indexes("rotated")) {
    pictures_.Rotate_Picture(list_.Picture_Records[index].Picture_Key, angle);
  }
  Mark_Slide_Show_Modified();
}

void Rotation_Commands::Flip_Selected_Pictures(std::int32_t bit) {
  if (list_.Selected_Count == 0) return;
  for (std::int32_t index : Free_Selected_Indexes("flipped")) {
    Picture_Record& record = list_.Picture_Records[index];
    record.Picture_Flip ^= bit;
    // A bitmap not held is read flipped when it is next shown.
    const Pinned_Bitmap held = list_.Working_Bitmaps.Pin(record.Picture_Key);
    platform::HBITMAP flipped = held ? Create_Flipped_Bitmap(held.get(), bit) : nullptr;
    if (record.Picture_Flip == 3) {
      // Both flips are a half turn; the flipped working bitmap already shows it. The items
      // stay in the orientation of the file's pixels, as for any turn: they turn with the
      // pixels when the turn is written, and a script saved alone keeps them as they are.
      record.Picture_Rotate = Normalize_Rotation(std::int64_t{record.Picture_Rotate} + 180);
      record.Picture_Flip = 0;
    }
    list_.Replace_Working_Bitmap(index, flipped);
  }
  Mark_Slide_Show_Modified();
}

void Rotation_Commands::Write_Rotations_Flips(bool all) {
  const std::vector<std::int32_t> indexes = Chosen_Indexes(all);
  if (indexes.empty()) return;
  host_.Set_Busy(true);
  // One message for every picture a window holds, when the command ends.
  platform::Write_Gate::Command command;
  for (std::int32_t index : indexes) {
    const Picture_Record& record = list_.Picture_Records[index];
    if (record.Picture_Rotate != 0 || record.Picture_Flip != 0) {
      writer_.Rewrite_Picture_File(index, true);
    }
  }
  Mark_Slide_Show_Modified();
  host_.Set_Busy(false);
}

void Rotation_Commands::Save_Scripts(bool all) {
  const std::vector<std::int32_t> indexes = Chosen_Indexes(all);
  if (indexes.empty()) return;
  host_.Set_Busy(true);
  platform::Write_Gate::Command command;
  for (std::int32_t index : indexes) {
    if (list_.Picture_Records[index].Scripts_Modified) writer_.Rewrite_Picture_File(index, false);
  }
  Mark_Slide_Show_Modified();
  host_.Set_Busy(false);
}

}  // namespace korvo
