/*
 * Keeps an ordered list of picture entries and the two working bitmaps of the shown one, and
 * decides when each bitmap may be freed. Build fills the list, Load makes one entry current and
 * sets its starting bitmap, Take_Adjusted stores results, and Commit moves a result into the
 * entry. One bitmap can be original_ and an entry's Committed_Bitmap at once, so the freeing
 * methods compare handles before they delete.
 */
#include "adjust/adjust_pictures.h"

#include <algorithm>

#include "picture_ops/wrappers.h"

namespace korvo {

void Adjust_Pictures::Build(const std::vector<std::int32_t>& keys) {
  Release();
  for (const std::int32_t key : keys) {
    // Keys {7, 9, 7} give two entries, as the second 7 is already found.
    if (Index_Of_Key(key) == 0) entries_.push_back(Adjust_Picture_Entry{key, nullptr, false});
  }
  current_index_ = 1;
  // The index names the first picture at once, but the key waits for Show_Current or Load to take
  // it from the entry.
  current_key_ = 0;
}

std::vector<std::int32_t> Adjust_Pictures::Keys() const {
  std::vector<std::int32_t> keys;
  keys.reserve(entries_.size());
  for (const Adjust_Picture_Entry& entry : entries_) keys.push_back(entry.Key);
  return keys;
}

std::int32_t Adjust_Pictures::Index_Of_Key(std::int32_t key) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Key == key) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

Adjust_Picture_Entry* Adjust_Pictures::Shown_Entry() {
  // Goes by key, so a Set_Current_Index ahead of the next Load, or a new order, does not change
  // which entry Commit and Mark_Saved act on. The pointer is good only until entries_ changes.
  const std::int32_t index = Index_Of_Key(current_key_);
  return index > 0 ? &entries_[static_cast<std::size_t>(index) - 1] : nullptr;
}

const Adjust_Picture_Entry* Adjust_Pictures::Shown_Entry() const {
  const std::int32_t index = Index_Of_Key(current_key_);
  return index > 0 ? &entries_[static_cast<std::size_t>(index) - 1] : nullptr;
}

// Looks through every entry, not just the shown one, because Load frees the former picture's
// bitmaps after current_key_ has moved on.
bool Adjust_Pictures::Is_Committed(platform::HBITMAP bitmap) const {
  return bitmap && std::any_of(entries_.begin(), entries_.end(), [bitmap](const auto& entry) {
           return entry.Committed_Bitmap == bitmap;
         });
}

void Adjust_Pictures::Delete(platform::HBITMAP& bitmap) {
  if (!bitmap) return;
  if (Delete_Bitmap(bitmap) < 0) {
    ++failed_deletes_;
    bitmap = nullptr;  // never try the same handle again
  }
}

bool Adjust_Pictures::Show_Current() {
  if (entries_.empty()) return false;
  current_index_ = Wrapped_Index(current_index_, Count());
  current_key_ = entries_[static_cast<std::size_t>(current_index_) - 1].Key;
  return true;
}

bool Adjust_Pictures::Load(const std::function<platform::HBITMAP(std::int32_t key)>& fetch) {
  if (!Show_Current()) return false;
  // Adjusted goes first: it is compared with original_, and once that is cleared a bitmap shared
  // by both would be deleted again.
  Free_Adjusted_Bitmap();
  Free_Original_Bitmap();
  original_ = entries_[static_cast<std::size_t>(current_index_) - 1].Committed_Bitmap;
  if (!original_) original_ = fetch(current_key_);
  return true;
}

void Adjust_Pictures::Free_Original_Bitmap() {
  if (Is_Committed(original_)) {
    original_ = nullptr;
    return;
  }
  Delete(original_);
}

void Adjust_Pictures::Free_Adjusted_Bitmap() {
  if (adjusted_ == original_ || Is_Committed(adjusted_)) {
    adjusted_ = nullptr;
    return;
  }
  Delete(adjusted_);
}

void Adjust_Pictures::Take_Adjusted(platform::HBITMAP adjusted) {
  // A result handed over a second time is left alone, since freeing the former one would free the
  // very bitmap being taken.
  if (!adjusted || adjusted == adjusted_) return;
  Free_Adjusted_Bitmap();
  adjusted_ = adjusted;
}

bool Adjust_Pictures::Commit() {
  Adjust_Picture_Entry* entry = Shown_Entry();
  if (!entry || !adjusted_ || adjusted_ == original_) return false;
  // The entry's former state goes too when the shown picture was turned after it was
  // committed: Original is then the turned copy, and the unturned one would otherwise leak.
  if (entry->Committed_Bitmap != original_) Delete(entry->Committed_Bitmap);
  // The entry may hold original_ itself, which the next step frees, so it lets go first.
  entry->Committed_Bitmap = nullptr;
  Delete(original_);
  original_ = adjusted_;
  adjusted_ = nullptr;
  // From here the entry and original_ share one bitmap, and Is_Committed keeps it alive when the
  // picture is left.
  entry->Committed_Bitmap = original_;
  entry->Modified = true;
  uncommitted_count_ = 0;
  return true;
}

bool Adjust_Pictures::Rotate(
    std::int32_t degrees,
    const std::function<void(platform::HBITMAP picture, platform::HBITMAP original)>& show) {
  if (!original_) return false;
  // Both turned copies are made before anything held is touched, so a failed second turn only has
  // to drop the first copy.
  platform::HBITMAP turned_original = Create_Rectilinearly_Rotated_Bitmap(original_, degrees);
  if (!turned_original) return false;
  platform::HBITMAP turned_adjusted = nullptr;
  if (adjusted_ && adjusted_ != original_) {
    turned_adjusted = Create_Rectilinearly_Rotated_Bitmap(adjusted_, degrees);
    if (!turned_adjusted) {
      Delete(turned_original);
      return false;
    }
  }
  show(turned_adjusted ? turned_adjusted : turned_original, turned_original);
  // Adjusted first: while it is still compared with the former Original it is never freed
  // twice when the two are one bitmap.
  Free_Adjusted_Bitmap();
  Free_Original_Bitmap();
  original_ = turned_original;
  adjusted_ = turned_adjusted;
  return true;
}

void Adjust_Pictures::Release() {
  for (Adjust_Picture_Entry& entry : entries_) {
    // A bitmap that is also original_ or adjusted_ is skipped here and freed once below.
    if (entry.Committed_Bitmap != original_ && entry.Committed_Bitmap != adjusted_) {
      Delete(entry.Committed_Bitmap);
    }
    entry.Committed_Bitmap = nullptr;
  }
  // No entry holds a bitmap now, so Original (a committed one included) is freed here.
  Free_Adjusted_Bitmap();
  Delete(original_);
  entries_.clear();
  current_key_ = 0;
  Reset_Counts();
}

void Adjust_Pictures::Take_Order(const std::vector<std::int32_t>& ids) {
  std::vector<Adjust_Picture_Entry> rest = entries_;
  std::vector<Adjust_Picture_Entry> ordered;
  ordered.reserve(rest.size());
  for (const std::int32_t id : ids) {
    // Taking each match out of rest makes a repeated ID find nothing. Held keys 5, 7, 9 with IDs
    // 9, 4, 9 become 9, 5, 7.
    const auto found = std::find_if(rest.begin(), rest.end(),
                                    [id](const auto& entry) { return entry.Key == id; });
    if (found == rest.end()) continue;
    ordered.push_back(*found);
    rest.erase(found);
  }
  ordered.insert(ordered.end(), rest.begin(), rest.end());
  entries_ = std::move(ordered);
}

void Adjust_Pictures::Count_Preview() {
  ++preview_count_;
  ++uncommitted_count_;
}

void Adjust_Pictures::Reset_Counts() {
  preview_count_ = 0;
  uncommitted_count_ = 0;
}

void Adjust_Pictures::Mark_Saved() {
  if (Adjust_Picture_Entry* entry = Shown_Entry()) entry->Modified = false;
  Reset_Counts();
}

bool Adjust_Pictures::Picture_Is_Modified() const {
  const Adjust_Picture_Entry* entry = Shown_Entry();
  return preview_count_ >= 1 || (entry && entry->Modified);
}

std::int32_t Adjust_Pictures::Modified_Picture_Count() const {
  std::int32_t count = 0;
  for (const Adjust_Picture_Entry& entry : entries_) {
    // The shown picture counts for its previews too: with one other entry Modified and one preview
    // on an unmodified shown picture, the count is 2.
    if (entry.Key == current_key_ ? Picture_Is_Modified() : entry.Modified) ++count;
  }
  return count;
}

Leave_Decision Adjust_Pictures::Ask_Commit_Or_Discard(
    const std::function<std::int32_t()>& commitment_dialog) {
  // The mode is tested before the modified state, so in mode 3 even an unmodified picture gives
  // Leave_Commit; Commit itself returns false when there is no separate Adjusted.
  if (commit_mode_ == Commit_Mode_Always) return Leave_Commit;
  if (!Picture_Is_Modified()) return Leave_Nothing_To_Decide;
  switch (commitment_dialog()) {
    case Commitment_Commit:
      return Leave_Commit;
    case Commitment_Always_Commit:
      commit_mode_ = Commit_Mode_Always;
      return Leave_Commit;
    case Commitment_Discard:
      return Leave_Discard;
    default:
      return Leave_Stay;
  }
}

std::string Abandon_Adjustments_Prompt(std::int32_t modified_count) {
  return std::to_string(modified_count) + " picture" +
         (modified_count < 2 ? " has" : "s have") +
         " been adjusted, do you wish to abandon adjustments?";
}

}  // namespace korvo
