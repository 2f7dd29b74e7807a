// zanGrid: the sort keys and sorting the index map. A sort first ends an open edit into its
// own cell, and the active cell stays on its data row wherever that row comes to show.
#include "grid/grid_sort.h"
#include "grid/zan_grid.h"

namespace korvo {

void zanGrid::Clear_Sort_Keys() { sort_keys_.assign(1, -1); }

void zanGrid::Add_Sort_Key(Long column, bool keep) {
  if (!storage_.Is_Column(column)) return;
  if (!keep) Clear_Sort_Keys();
  sort_keys_.push_back(column);
}

void zanGrid::Sort_Rows() {
  if (Columns() == 0 || storage_.Row_Count() == 0 || sort_keys_.size() < 2) return;
  std::vector<Sort_Key> keys;
  for (std::size_t m = 1; m < sort_keys_.size(); ++m) {
    const Long c = sort_keys_[m];
    if (!storage_.Is_Column(c)) return;
    keys.push_back({c, Sort_Direction(storage_.Column(c))});
  }
  if (storage_.Row_Count() < 2) return;
  // While the host designs the form every value reads Empty, so every row ties and stays.
  if (Designing()) keys.clear();
  const Long active = Active_Data_Row();
  storage_.Set_Shown_Rows(Sorted_Rows(storage_, keys, sort_null_smallest_));
  Follow_Active_Row(active);
}

void zanGrid::SortColumn(Long Column_To_Sort, Long Sort_Order) {
  if (!storage_.Is_Column(Column_To_Sort) || !End_Edit_Before_Move(true)) return;
  storage_.Column(Column_To_Sort).SortOrder = Sort_Order;
  Add_Sort_Key(Column_To_Sort, false);
  if (Columns() > 0 && Rows() > 0) Sort_Rows();
}

}  // namespace korvo
