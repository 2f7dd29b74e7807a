// Removing pictures from the list: Discard Selected, the marks a removal leaves, the
// compaction of the records and the top row kept in view.
#include <algorithm>
#include <utility>

#include "main_window/file_operations.h"

namespace korvo {

namespace {

constexpr std::int32_t Removal_Mark = 2;

bool Marked(const Picture_Record& record) { return (record.Picture_Lock & 0xFF) == Removal_Mark; }

}  // namespace

void File_Operations::Discard_Selected_Pictures() {
  if (list_.Selected_Count < 1 || list_.Loop_Running()) return;
  {
    Picture_List::Loop_Guard guard(list_);
    if (list_.Scripts_Keep_Modifications(false) || list_.Descriptions_Keep_Modifications(false)) {
      return;
    }
  }
  host_.Stop_Slide_Show();
  for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
    list_.Picture_Records[i].Picture_Lock &= ~0xFF;
  }
  // Pictures another window holds stay in the list and stay selected.
  for (std::int32_t k = 1; k <= list_.Selected_Count; ++k) {
    Picture_Record& record = list_.Picture_Records[list_.Selected_Indexes[k]];
    if ((record.Picture_Lock & Lock_Any) == 0) record.Picture_Lock = Removal_Mark;
  }
  Remove_And_Redisplay();
  Mark_Show_Modified();
}

void File_Operations::Keep_Top_Row_After_Removal() {
  const std::int32_t per_row = host_.Thumbnails_Per_Row();
  if (per_row <= 0) {
    host_.Set_Thumbnail_Top_Row(0);
    return;
  }
  std::int32_t v = per_row * host_.Thumbnail_Top_Row();
  const std::int32_t above = std::min(v, list_.Picture_Count);
  for (std::int32_t i = 1; i <= above; ++i) {
    if (Marked(list_.Picture_Records[i])) --v;
  }
  host_.Set_Thumbnail_Top_Row(std::max(v, 0) / per_row);
}

void File_Operations::Remove_Marked_Pictures() {
  // new_index[i]: where record i goes (0 when it leaves).
  std::vector<std::int32_t> new_index(static_cast<std::size_t>(list_.Picture_Count) + 1, 0);
  std::int32_t k = 1;
  for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
    Picture_Record& record = list_.Picture_Records[i];
    if (Marked(record)) {
      list_.Working_Bitmaps.Forget(record.Picture_Key);
      continue;
    }
    if (i != k) list_.Picture_Records[k] = std::move(record);
    new_index[static_cast<std::size_t>(i)] = k++;
  }
  list_.Picture_Records.resize(static_cast<std::size_t>(k));
  list_.Picture_Count = k - 1;
  list_.Records_Changed();
  // The selection follows its records; a record that left leaves it (in one pass, keeping
  // the order of the rest).
  std::int32_t kept = 0;
  for (std::int32_t s = 1; s <= list_.Selected_Count; ++s) {
    const std::int32_t old = list_.Selected_Indexes[s];
    const std::int32_t moved =
        old >= 1 && old < static_cast<std::int32_t>(new_index.size()) ? new_index[old] : 0;
    if (moved > 0) list_.Selected_Indexes[++kept] = moved;
  }
  list_.Selected_Count = kept;
}

void File_Operations::Remove_And_Redisplay() {
  Keep_Top_Row_After_Removal();
  Remove_Marked_Pictures();
  host_.Set_Thumbnail_Top_Row(host_.Thumbnail_Top_Row());
  host_.Set_Thumbnail_Scroll_Bar();
  host_.Refresh_Thumbnails();
  host_.Show_Blowup(false);
  host_.Set_Current_Picture(0);
  list_.Tooltip_Index = 0;
  host_.Update_Picture_Status();
}

}  // namespace korvo
