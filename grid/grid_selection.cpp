/*
 * Keeps the selection in two forms that must change together: order_ lists the rows as they were
 * selected, and member_ flags them by row number so Contains needs no search.
 */
#include "grid/grid_selection.h"

#include <algorithm>

namespace korvo {

rt::Long Row_Selection::Entry(rt::Long k) const {
  if (k < 1 || k > Count()) return -1;
  return order_[static_cast<std::size_t>(k - 1)];
}

bool Row_Selection::Contains(rt::Long d) const {
  return d >= 0 && static_cast<std::size_t>(d) < member_.size() &&
         member_[static_cast<std::size_t>(d)] != 0;
}

bool Row_Selection::Add(rt::Long d) {
  if (d < 0 || Contains(d)) return false;
  if (static_cast<std::size_t>(d) >= member_.size()) member_.resize(static_cast<std::size_t>(d) + 1, 0);
  member_[static_cast<std::size_t>(d)] = 1;
  order_.push_back(d);
  return true;
}

bool Row_Selection::Remove(rt::Long d) {
  if (!Contains(d)) return false;
  member_[static_cast<std::size_t>(d)] = 0;
  order_.erase(std::find(order_.begin(), order_.end(), d));
  return true;
}

void Row_Selection::Clear() {
  // Resets only the flags of listed rows; member_ keeps its length.
  for (rt::Long d : order_) member_[static_cast<std::size_t>(d)] = 0;
  order_.clear();
}

void Row_Selection::Rows_Deleted(rt::Long first, rt::Long n) {
  if (n < 1 || order_.empty()) return;
  std::vector<rt::Long> kept;
  kept.reserve(order_.size());
  for (rt::Long d : order_) {
    // Old flags are all cleared before new ones are set, since a moved row may take a number still
    // to be cleared. With first 3 and n 2, the order 5, 2, 3 becomes 3, 2.
    member_[static_cast<std::size_t>(d)] = 0;
    if (d >= first && d < first + n) continue;
    kept.push_back(d >= first + n ? d - n : d);
  }
  for (rt::Long d : kept) member_[static_cast<std::size_t>(d)] = 1;
  order_ = std::move(kept);
}

}  // namespace korvo
