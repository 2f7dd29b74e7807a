// The picture list's working bitmaps, held by picture key within a memory budget. Showing a
// picture pins its bitmap (Pin) and marks it the most recently shown; a bitmap that is not
// pinned leaves, least recently shown first, whenever the held bitmaps exceed the budget. A
// pinned bitmap never leaves while pinned, so the held bitmaps exceed the budget by at most the
// pinned ones; the one just given (Put) or shown (Pin) is the last to leave. A bitmap that is
// replaced or forgotten while pinned lives on, outside the budget, until its last pin goes.
//
// The budget counts pixel rows (width times bytes per pixel rounded up to 4, times height).
// Every member is called on the window's thread; pins are released there too.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "picture_ops/pinned_bitmap.h"
#include "platform/core/handles.h"

namespace korvo {

// The bytes of a bitmap's pixel rows; 0 for a null or unreadable bitmap.
std::int64_t Working_Bitmap_Bytes(platform::HBITMAP bitmap);

class Working_Bitmap_Cache {
 public:
  // About 238 working bitmaps of 12-megapixel photos (550 KB each at 1/8): paging a screen
  // forward and back is served from memory up to two screens of 119 cells, well over the
  // about 80 cells of a window filling a 1920 x 1080 screen. More would only keep pictures that
  // are off every screen, at the cost of the memory a large pick holds.
  static constexpr std::int64_t Default_Budget = std::int64_t{128} << 20;

  explicit Working_Bitmap_Cache(std::int64_t budget = Default_Budget) : budget_(budget) {}
  Working_Bitmap_Cache(const Working_Bitmap_Cache&) = delete;
  Working_Bitmap_Cache& operator=(const Working_Bitmap_Cache&) = delete;

  // A new budget in bytes (below 0 counts as 0), kept at once.
  void Set_Budget(std::int64_t bytes);
  std::int64_t Budget() const { return budget_; }
  // The bytes and the number of the bitmaps held, pinned or not.
  std::int64_t Bytes() const { return bytes_; }
  std::size_t Count() const { return entries_.size(); }
  bool Holds(std::int32_t key) const { return entries_.count(key) != 0; }
  bool Pinned(std::int32_t key) const;

  // Takes bitmap over as the key's working bitmap, the most recently shown, replacing the one
  // held; then keeps the budget. Null forgets the key.
  void Put(std::int32_t key, platform::HBITMAP bitmap);
  // The key's bitmap, pinned while the handle (or a picture made of it) lives, and now the
  // most recently shown; a null handle when none is held.
  Pinned_Bitmap Pin(std::int32_t key);
  // Lets the key's bitmap go (a pinned one lives on until its pins go).
  void Forget(std::int32_t key);
  void Clear();

 private:
  struct Entry {
    platform::HBITMAP bitmap = nullptr;
    std::int64_t bytes = 0;
    std::list<std::int32_t>::iterator place;
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();
  };
  // Lets unpinned bitmaps go, least recently shown first, until the budget holds; never keep.
  void Keep_Budget(std::int32_t keep);
  void Erase(std::unordered_map<std::int32_t, std::shared_ptr<Entry>>::iterator at);

  std::int64_t budget_;
  std::int64_t bytes_ = 0;
  std::unordered_map<std::int32_t, std::shared_ptr<Entry>> entries_;
  std::list<std::int32_t> order_;  // least recently shown first
};

}  // namespace korvo
