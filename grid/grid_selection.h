// The grid's row selection: data rows in the order they were selected (the first is the
// anchor a Shift-click ranges from), with a membership index by data row, so testing,
// adding or finding a row costs the same however many are selected. Removing one row keeps
// the order of the others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;

class Row_Selection {
 public:
  rt::Long Count() const { return static_cast<rt::Long>(order_.size()); }
  // Entry k of 1..Count(); -1 outside.
  rt::Long Entry(rt::Long k) const;
  const std::vector<rt::Long>& Rows() const { return order_; }
  bool Contains(rt::Long d) const;
  // Appends d when it is not selected yet; true when it was added.
  bool Add(rt::Long d);
  // Drops d, keeping the order of the others; true when it was selected.
  bool Remove(rt::Long d);
  void Clear();
  // Rows first..first + n - 1 were deleted: those leave, later ones move up by n, in one pass.
  void Rows_Deleted(rt::Long first, rt::Long n);
  // Non-zero for each selected data row, indexed by data row (for deleting them).
  const std::vector<std::uint8_t>& Membership() const { return member_; }

 private:
  std::vector<rt::Long> order_;
  std::vector<std::uint8_t> member_;
};

}  // namespace korvo
