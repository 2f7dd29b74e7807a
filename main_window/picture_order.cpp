/*
 * Builds a complete old-to-new index map before touching the list, then moves the records, the
 * selection and the caller's new_index by that one map, so the three agree.
 */
#include "main_window/picture_order.h"

#include <utility>

namespace korvo {

std::int32_t Move_Selected_Pictures(Picture_List& list, std::int32_t drop_index,
                                    std::vector<std::int32_t>* new_index) {
  const std::int32_t count = list.Picture_Count;
  const std::int32_t selected = list.Selected_Count;
  if (drop_index < 1 || drop_index > count + 1 || selected < 1) return 0;
  std::vector<char> is_selected(static_cast<std::size_t>(count) + 1, 0);
  // Selected_Indexes must hold distinct values in 1 .. count: a repeat would be flagged once here
  // but counted twice in selected.
  for (std::int32_t k = 1; k <= selected; ++k) {
    is_selected[static_cast<std::size_t>(list.Selected_Indexes[k])] = 1;
  }
  // The block's first slot: the drop position less the selected pictures before it.
  std::int32_t first = drop_index;
  for (std::int32_t i = 1; i < drop_index; ++i) first -= is_selected[static_cast<std::size_t>(i)];
  std::vector<std::int32_t> moved_to(static_cast<std::size_t>(count) + 1, 0);
  std::int32_t slot = 1;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (is_selected[static_cast<std::size_t>(i)]) continue;
    // Unselected pictures keep their order and jump the block once. With five pictures, selection
    // 4, 2 and drop_index 4, first is 3: pictures 1, 3, 5 get slots 1, 2, 5, and the new order is
    // 1, 3, 4, 2, 5.
    if (slot == first) slot += selected;
    moved_to[static_cast<std::size_t>(i)] = slot++;
  }
  for (std::int32_t k = 1; k <= selected; ++k) {
    moved_to[static_cast<std::size_t>(list.Selected_Indexes[k])] = first + k - 1;
  }
  // Moving within one vector could overwrite a record not yet moved.
  std::vector<Picture_Record> old = std::move(list.Picture_Records);
  list.Picture_Records.assign(static_cast<std::size_t>(count) + 1, Picture_Record{});
  list.Picture_Records[0] = std::move(old[0]);
  for (std::int32_t i = 1; i <= count; ++i) {
    list.Picture_Records[static_cast<std::size_t>(moved_to[static_cast<std::size_t>(i)])] =
        std::move(old[static_cast<std::size_t>(i)]);
  }
  list.Records_Changed();
  // The old indexes were needed for the map, so they are replaced only now.
  for (std::int32_t k = 1; k <= selected; ++k) list.Selected_Indexes[k] = first + k - 1;
  if (new_index != nullptr) *new_index = std::move(moved_to);
  return selected;
}

}  // namespace korvo
