/*
 * Finished header reads are kept in a short list of slots, searched from front to back under one
 * mutex. Store gives a thread at most one slot and numbers each entry, and those numbers decide
 * which entry is newest or gives way. Readers get a shared pointer, so an entry stays valid for
 * them after it is dropped here. Lookups compare the path alone; checking the file identity is
 * left to the user of the entry.
 */
#include "imagelib/metadata_cache.h"

#include <algorithm>
#include <array>
#include <utility>

#include <unistd.h>

#include "platform/core/processors.h"

namespace pelorix {

std::string Cache_Key(std::string_view file_name) {
  if (file_name.empty() || file_name.front() == '/') return std::string(file_name);
  std::array<char, 4096> folder{};
  // Fails when the folder's path does not fit the buffer, for example; the relative name then
  // serves as the key.
  if (::getcwd(folder.data(), folder.size()) == nullptr) return std::string(file_name);
  std::string key(folder.data());
  // The root folder already ends in a slash, so "a" there gives "/a", not "//a".
  if (key.empty() || key.back() != '/') key += '/';
  key += file_name;
  return key;
}

std::size_t Metadata_Cache::Max_Entries() {
  // Counted once: the threads that read side by side are those the process may run.
  static const std::size_t most = std::max<std::size_t>(
      16, std::size_t{2} * static_cast<std::size_t>(platform::Usable_Processors()));
  return most;
}

std::shared_ptr<const Metadata_Cache::Entry> Metadata_Cache::Get() const {
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  for (const Slot& slot : slots_) {
    if (slot.owner == self) return slot.entry;
  }
  return nullptr;
}

std::shared_ptr<const Metadata_Cache::Entry> Metadata_Cache::Find(std::string_view key) const {
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  const Slot* found = nullptr;
  for (const Slot& slot : slots_) {
    if (slot.entry == nullptr || slot.entry->key != key) continue;
    // The thread's own entry wins even when another thread stored a newer one.
    if (slot.owner == self) return slot.entry;
    if (found == nullptr || slot.stored > found->stored) found = &slot;
  }
  return found != nullptr ? found->entry : nullptr;
}

void Metadata_Cache::Store(std::shared_ptr<const Entry> entry) {
  const std::thread::id self = std::this_thread::get_id();
  // The lock covers only the swap; the entry replaced is freed after it, once no reader holds
  // it any more.
  std::lock_guard lock(mutex_);
  auto own = std::find_if(slots_.begin(), slots_.end(),
                          [&](const Slot& slot) { return slot.owner == self; });
  if (entry == nullptr) {
    if (own != slots_.end()) own->entry.swap(entry);
    return;
  }
  if (own == slots_.end()) {
    if (slots_.size() < Max_Entries()) {
      own = slots_.insert(slots_.end(), Slot{});
    } else {
      // Age alone decides, so an emptied slot is not preferred: of counts 7, 3 and 9, the slot
      // with 3 is taken over.
      own = std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
        return a.stored < b.stored;
      });
    }
    own->owner = self;
  }
  own->stored = ++stores_;
  own->entry.swap(entry);
}

void Metadata_Cache::Forget(std::string_view key) {
  const std::thread::id self = std::this_thread::get_id();
  // Declared before the lock, so it is destroyed after the unlock and entries are not freed while
  // other threads wait.
  std::vector<std::shared_ptr<const Entry>> dropped;
  std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) {
    if (slot.entry != nullptr && (slot.owner == self || slot.entry->key == key)) {
      dropped.push_back(std::move(slot.entry));
      slot.entry = nullptr;
    }
  }
}

void Metadata_Cache::Reset() {
  std::vector<Slot> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(slots_);
}

bool Metadata_Cache::Empty() const {
  std::lock_guard lock(mutex_);
  // Store and Forget can leave slots without an entry, so the list's size would not answer this.
  return std::none_of(slots_.begin(), slots_.end(),
                      [](const Slot& slot) { return slot.entry != nullptr; });
}

}  // namespace pelorix
