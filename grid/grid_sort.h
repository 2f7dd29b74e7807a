// Sorting the grid's rows without moving any data: the order in which display positions show
// the data rows, by one or more key columns, major key first.
//
// The order is that of a Shell sort with the gaps 3h + 1 (4, 13, 40 ... down to 1) started
// from the data order, so rows with equal keys come out in exactly the order that sort leaves
// them (it is not stable). Values compare as the runtime compares Variants case-blind: numbers
// (dates and Booleans included) by value, texts by case-folded code points, a number below a
// text, Empty as 0 or "". A Null key is neither greater nor less than a value: with
// null_smallest a Null sorts first in an ascending key and last in a descending one, without
// it the other way round.
//
// Each row's keys are read once (texts folded once), since no value changes during a sort; a
// comparison then allocates nothing. Cost: O(rows x keys) to read, and the Shell sort's
// comparisons. A cell holding an array raises the runtime's error 13, as comparing it would;
// nothing has been written then.
#pragma once

#include <span>
#include <vector>

#include "grid/grid_storage.h"

namespace korvo {

struct Sort_Key {
  rt::Long Column = 0;  // 1..Columns
  int Direction = 1;    // 1 ascending, -1 descending
};

// The direction of a column's key: the sign of its SortOrder; SortOrder 0 descends for a
// Date column (newest first) and ascends for any other type.
int Sort_Direction(const Column_Record& column);

// Element p (1..Row_Count()) is the data row to show at position p; element 0 is 0. The keys
// must name columns of the storage; without keys, or with fewer than two rows, every position
// shows its own row.
std::vector<rt::Long> Sorted_Rows(const Grid_Storage& storage, std::span<const Sort_Key> keys,
                                  bool null_smallest);

}  // namespace korvo
