/*
 * Keeps bitmaps by key in a map, with a list giving the order they leave in and a running byte
 * total. Put and Pin move a key to the list's end and then run Keep_Budget, which drops entries
 * from the front. Entries are shared pointers, so a reference held outside the map marks one as
 * pinned.
 */
#include "main_window/working_bitmap_cache.h"

#include <algorithm>

#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {

std::int64_t Working_Bitmap_Bytes(platform::HBITMAP bitmap) {
  std::int32_t width = 0, height = 0, depth = 0;
  if (bitmap == nullptr || !Get_DIB_Format(bitmap, width, height, depth)) return 0;
  // Rounds each row up to a multiple of 4: width 5 at depth 3 gives (15 + 3) / 4 * 4 = 16.
  const std::int64_t row = (std::int64_t{width} * depth + 3) / 4 * 4;
  return std::max<std::int64_t>(0, row * height);
}

Working_Bitmap_Cache::Entry::~Entry() { Delete_Bitmap(bitmap); }

void Working_Bitmap_Cache::Set_Budget(std::int64_t bytes) {
  budget_ = std::max<std::int64_t>(0, bytes);
  Keep_Budget(0);
}

bool Working_Bitmap_Cache::Pinned(std::int32_t key) const {
  const auto at = entries_.find(key);
  // The cache holds one reference; every other is a pin.
  return at != entries_.end() && at->second.use_count() > 1;
}

void Working_Bitmap_Cache::Put(std::int32_t key, platform::HBITMAP bitmap) {
  // Must come first, since emplace would not replace an existing entry; bitmap must not be the one
  // already held here, which this may delete.
  Forget(key);
  if (bitmap == nullptr) return;
  auto entry = std::make_shared<Entry>();
  entry->bitmap = bitmap;
  entry->bytes = Working_Bitmap_Bytes(bitmap);
  entry->place = order_.insert(order_.end(), key);
  bytes_ += entry->bytes;
  entries_.emplace(key, std::move(entry));
  Keep_Budget(key);
}

Pinned_Bitmap Working_Bitmap_Cache::Pin(std::int32_t key) {
  const auto at = entries_.find(key);
  if (at == entries_.end()) return {};
  // Splicing relinks the node without copying it, so the stored place stays valid.
  order_.splice(order_.end(), order_, at->second->place);
  Pinned_Bitmap pinned = Pinned_Bitmap::Lend(at->second->bitmap, at->second);
  // Bitmaps whose pins went since the last call leave now if the budget asks for it.
  Keep_Budget(key);
  return pinned;
}

void Working_Bitmap_Cache::Forget(std::int32_t key) {
  const auto at = entries_.find(key);
  if (at != entries_.end()) Erase(at);
}

void Working_Bitmap_Cache::Clear() {
  while (!entries_.empty()) Erase(entries_.begin());
}

void Working_Bitmap_Cache::Erase(
    std::unordered_map<std::int32_t, std::shared_ptr<Entry>>::iterator at) {
  // Bytes and place are read before the map entry goes, as that may destroy the Entry.
  bytes_ -= at->second->bytes;
  order_.erase(at->second->place);
  entries_.erase(at);
}

void Working_Bitmap_Cache::Keep_Budget(std::int32_t keep) {
  for (auto next = order_.begin(); bytes_ > budget_ && next != order_.end();) {
    // Steps on before Erase invalidates this node. With budget 100 and 60 then 50 held, dropping
    // the 60 ends the loop.
    const std::int32_t key = *next++;
    if (key == keep) continue;
    const auto at = entries_.find(key);
    if (at->second.use_count() > 1) continue;
    Erase(at);
  }
}

}  // namespace korvo
