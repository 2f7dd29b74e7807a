// The pictures the Adjust window holds and the bitmaps it owns, as a plain class the tests
// drive without a display.
//
// The window holds picture keys in film-strip order; one of them is shown (Current_Index,
// 1-based). The shown picture's Original is the bitmap the current function starts from: the
// full-size picture the main window handed over, or the picture's Committed bitmap once the
// person has committed an adjustment of it. Adjusted is the current function's last result,
// null when none is computed. Every one of these bitmaps is the window's: the views only show
// them, and each is freed exactly once (through Delete_Bitmap, which keeps the live count):
//   - leaving a picture frees its Original and Adjusted, but never a bitmap an entry holds as
//     its Committed bitmap, so coming back shows the committed state;
//   - a commit frees the former starting point and, when the shown picture was turned after
//     its last commit, the unturned Committed bitmap it replaces too;
//   - Release frees every bitmap still held.
//
// The class also keeps what decides about unsaved work: the two preview counts, each entry's
// Modified flag, and Commit_Mode, which outlives Release and Build (2 asks before leaving a
// modified picture, 3 always commits).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editing_window/editing_window_picture_list.h"
#include "platform/core/handles.h"

namespace korvo {

struct Adjust_Picture_Entry {
  std::int32_t Key = 0;
  platform::HBITMAP Committed_Bitmap = nullptr;  // the state after the last commit, or null
  bool Modified = false;                         // set by a commit, cleared by a save
};

// What leaving a modified picture does.
enum Leave_Decision : std::int32_t {
  Leave_Nothing_To_Decide = 1,
  Leave_Commit = 3,
  Leave_Discard = 4,
  Leave_Stay = 5,
};

// Commit_Mode values.
inline constexpr std::int32_t Commit_Mode_Ask = 2;
inline constexpr std::int32_t Commit_Mode_Always = 3;

// The answers of Message_Response_Form::Commitment_Dialog.
inline constexpr std::int32_t Commitment_Commit = 7;
inline constexpr std::int32_t Commitment_Always_Commit = 8;
inline constexpr std::int32_t Commitment_Discard = 9;

class Adjust_Pictures final : public Editing_Window_Picture_List {
 public:
  Adjust_Pictures() = default;
  Adjust_Pictures(const Adjust_Pictures&) = delete;
  Adjust_Pictures& operator=(const Adjust_Pictures&) = delete;
  ~Adjust_Pictures() { Release(); }

  // Frees what is still held, then holds one entry per key in the keys' order (a key given
  // twice is held once), none committed or modified, the first shown; the counts become 0.
  void Build(const std::vector<std::int32_t>& keys) override;

  std::int32_t Count() const override { return static_cast<std::int32_t>(entries_.size()); }
  const std::vector<Adjust_Picture_Entry>& Entries() const { return entries_; }
  std::vector<std::int32_t> Keys() const override;
  // The 1-based position of the key; 0 when it is not held.
  std::int32_t Index_Of_Key(std::int32_t key) const override;

  std::int32_t Current_Index() const override { return current_index_; }
  // The key of the picture last loaded (0 before the first load).
  std::int32_t Current_Key() const override { return current_key_; }
  // Takes any index; Load wraps it into the list.
  void Set_Current_Index(std::int32_t index) override { current_index_ = index; }
  // A step goes no further than either end: a step to an index outside the list is not taken.
  bool Steps_To(std::int32_t index) const override { return index >= 1 && index <= Count(); }
  // Takes the key at Current_Index (wrapped into 1 .. Count first) as the shown one; its
  // bitmaps are Load's. False, with nothing changed, when no picture is held.
  bool Show_Current() override;

  platform::HBITMAP Original() const { return original_; }
  platform::HBITMAP Adjusted() const { return adjusted_; }
  // The bitmap a view shows as the picture: Adjusted, or Original when there is none.
  platform::HBITMAP Shown() const { return adjusted_ ? adjusted_ : original_; }

  // Loads the picture at Current_Index (wrapped into 1 .. Count first): frees the working
  // bitmaps of the picture shown before, starts from the entry's Committed bitmap, and when
  // there is none asks fetch(key) for a new full-size bitmap, which it then owns (null when
  // the picture cannot be read: the next load asks again). False, with nothing changed, when
  // no picture is held.
  bool Load(const std::function<platform::HBITMAP(std::int32_t key)>& fetch);

  // Forgets Original (null) and frees it, unless an entry holds it as its Committed bitmap.
  void Free_Original_Bitmap();
  // Forgets Adjusted (null) and frees it, unless it is Original or an entry's Committed bitmap.
  void Free_Adjusted_Bitmap();
  // A new result of the current function replaces Adjusted (null keeps the former one).
  void Take_Adjusted(platform::HBITMAP adjusted);

  // Makes a separate Adjusted the shown picture's committed state: the former starting point
  // is freed, Adjusted becomes Original and the entry's Committed bitmap, the entry is marked
  // Modified and Uncommitted_Count becomes 0. True when that happened; false (nothing changed)
  // when there is no separate Adjusted.
  bool Commit();

  // Turns Original, and a separate Adjusted, by degrees counter-clockwise (90, 180 or 270).
  // show(picture, original) is called with the turned bitmaps before the former ones are
  // freed, so a view never holds a freed bitmap. The entry's Committed bitmap stays unturned:
  // the turn lasts while the picture is shown. False, with nothing changed and show not
  // called, when a turn fails or there is no Original.
  bool Rotate(std::int32_t degrees,
              const std::function<void(platform::HBITMAP picture, platform::HBITMAP original)>& show);

  // Frees every bitmap held, each once, and holds no entries; the counts become 0.
  void Release();


  // ---- Unsaved work ----
  std::int32_t Preview_Count() const { return preview_count_; }
  std::int32_t Uncommitted_Count() const { return uncommitted_count_; }
  // A preview that counts as an adjustment: both counts up by one.
  void Count_Preview();
  // A picture or function loaded, or the state applied or saved: both counts 0.
  void Reset_Counts();
  // After a save: the shown picture is no longer modified and both counts are 0.
  void Mark_Saved();
  // A preview computed since the load, or the shown picture committed and not saved.
  bool Picture_Is_Modified() const;
  // The shown picture when it is modified, every other picture when its entry is.
  std::int32_t Modified_Picture_Count() const;

  std::int32_t Commit_Mode() const { return commit_mode_; }
  // What leaving the shown picture does: always commit in Commit_Mode 3, nothing to decide for
  // an unmodified picture, else the person's answer to commitment_dialog (Commit, Always
  // Commit, which also sets Commit_Mode 3, Discard, or anything else to stay).
  Leave_Decision Ask_Commit_Or_Discard(const std::function<std::int32_t()>& commitment_dialog);

  // The number of frees the system refused (a bitmap freed twice, say): 0 when all is well.
  std::int32_t Failed_Deletes() const { return failed_deletes_; }

 private:
  // Rearrange's order from the strip's IDs: each held key takes its place in the order of its
  // first ID; IDs of no held key are skipped, and held keys the IDs miss keep their order after
  // the others, so every entry stays exactly once.
  void Take_Order(const std::vector<std::int32_t>& ids) override;
  Adjust_Picture_Entry* Shown_Entry();
  const Adjust_Picture_Entry* Shown_Entry() const;
  bool Is_Committed(platform::HBITMAP bitmap) const;
  void Delete(platform::HBITMAP& bitmap);

  std::vector<Adjust_Picture_Entry> entries_;
  std::int32_t current_index_ = 1;
  std::int32_t current_key_ = 0;
  platform::HBITMAP original_ = nullptr;
  platform::HBITMAP adjusted_ = nullptr;
  std::int32_t preview_count_ = 0;
  std::int32_t uncommitted_count_ = 0;
  std::int32_t commit_mode_ = Commit_Mode_Ask;
  std::int32_t failed_deletes_ = 0;
};

// The question before closing with n modified pictures, e.g. "2 pictures have been adjusted,
// do you wish to abandon adjustments?".
std::string Abandon_Adjustments_Prompt(std::int32_t modified_count);

}  // namespace korvo
