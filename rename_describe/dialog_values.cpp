#include "rename_describe/dialog_values.h"

#include <cmath>

#include "platform/runtime/rt_convert.h"

namespace korvo {

float Slide_Time_From_Cell(const platform::rt::Variant& cell) {
  if (!platform::rt::IsNumeric(cell)) return 0.0f;
  double seconds = 0;
  try {
    seconds = platform::rt::CDbl(cell);
  } catch (...) {
    // A text the runtime calls numeric but cannot hold as a number is no time.
    return 0.0f;
  }
  // Compared in double, before any conversion to single precision can overflow.
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > Longest_Slide_Time) return 0.0f;
  return static_cast<float>(seconds);
}

std::string Slide_Time_Refusal(const platform::rt::Variant& cell, const std::string& file_name) {
  if (cell.is_empty() || cell.is_null() || Slide_Time_From_Cell(cell) > 0) return {};
  std::string text;
  try {
    text = platform::rt::CStr(cell);
  } catch (...) {
    // A value without a text of its own is told by the picture alone.
  }
  if (text.empty()) return {};
  if (platform::rt::IsNumeric(cell)) {
    try {
      if (platform::rt::CDbl(cell) == 0) return {};
    } catch (...) {
      // Numeric to the runtime but no number it can hold: refused below.
    }
  }
  return "Slide times not set: '" + text + "' for " + file_name +
         " is no number of seconds from 0 to " +
         std::to_string(static_cast<int>(Longest_Slide_Time)) + ".";
}

Name_Table Rebuild_Name_Table(const Name_Table& table, const std::vector<Name_Table_Entry>& rows) {
  Name_Table rebuilt;
  rebuilt.push_back(table.empty() ? Name_Table_Entry{std::string(Name_Table_Placeholder), {}}
                                  : table.front());
  for (const Name_Table_Entry& row : rows) {
    if (row.Value.empty()) continue;
    rebuilt.push_back({row.Name.empty() ? row.Value : row.Name, row.Value});
  }
  return rebuilt;
}

std::string Formula_Error_Message(const std::string& description, long row, long position) {
  return description + " (Formula " + std::to_string(row) + ", Character Position " +
         std::to_string(position) + ")";
}

}  // namespace korvo
