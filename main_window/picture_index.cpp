/*
 * Answers lookups by key and by path from two maps that are filled only when a lookup asks. A
 * lookup first runs Bring_Up_To_Date, which adds the records past indexed_ or, when the maps are
 * stale or the count has shrunk, starts over through Rebuild. A hit is then compared with its
 * record; a mismatch rebuilds the maps and tries once more before giving up.
 */
#include "main_window/picture_index.h"

#include <algorithm>

namespace korvo {

void Picture_Index::Rebuild(const std::vector<Picture_Record>& records, std::int32_t count) {
  by_key_.clear();
  by_path_.clear();
  by_key_.reserve(static_cast<std::size_t>(std::max(count, 0)));
  indexed_ = 0;
  // Set before the call below, which would turn back to Rebuild while the flag is false.
  valid_ = true;
  Bring_Up_To_Date(records, count);
}

void Picture_Index::Add(const Picture_Record& record, std::int32_t index) {
  by_key_[record.Picture_Key] = index;
  by_path_[record.Full_Path()].push_back(index);
}

void Picture_Index::Bring_Up_To_Date(const std::vector<Picture_Record>& records,
                                     std::int32_t count) {
  // Positions start at 1, so the last usable one is size - 1: a vector of 6 records caps a count
  // of 9 at 5.
  count = static_cast<std::int32_t>(
      std::min<std::int64_t>(count, static_cast<std::int64_t>(records.size()) - 1));
  if (!valid_ || count < indexed_) {
    Rebuild(records, count);
    return;
  }
  // Appended records come after every position already listed, so each list stays ascending.
  for (std::int32_t i = indexed_ + 1; i <= count; ++i) Add(records[static_cast<std::size_t>(i)], i);
  indexed_ = std::max(indexed_, count);
}

std::int32_t Picture_Index::Index_Of_Key(const std::vector<Picture_Record>& records,
                                         std::int32_t count, std::int32_t key) {
  Bring_Up_To_Date(records, count);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto found = by_key_.find(key);
    if (found == by_key_.end()) return -1;
    const std::int32_t index = found->second;
    if (index <= indexed_ && records[static_cast<std::size_t>(index)].Picture_Key == key) {
      return index;
    }
    Rebuild(records, count);
  }
  return -1;
}

std::int32_t Picture_Index::Index_Of_Path(const std::vector<Picture_Record>& records,
                                          std::int32_t count, const std::string& path,
                                          std::int32_t first) {
  Bring_Up_To_Date(records, count);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto found = by_path_.find(path);
    if (found == by_path_.end()) return 0;
    const std::vector<std::int32_t>& indexes = found->second;
    // The positions ascend, so this finds the first one not below first: among 2, 5 and 9, a first
    // of 3 gives 5.
    const auto at = std::lower_bound(indexes.begin(), indexes.end(), std::max(first, 1));
    if (at == indexes.end()) return 0;
    if (*at <= indexed_ && records[static_cast<std::size_t>(*at)].Full_Path() == path) return *at;
    Rebuild(records, count);
  }
  return 0;
}

}  // namespace korvo
