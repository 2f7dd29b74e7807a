/*
 * Turns stored cell values into the text the grid shows and answers read-only lookups over the
 * storage. Find_Cell takes its texts from Cell_Text, which formats through Value_Text, so a search
 * sees the text a cell shows. Cells are addressed by data row; only Find_Cell walks display
 * positions, mapping each one through Data_Row.
 */
#include "grid/grid_cell_text.h"

#include "controls/image_list.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_format.h"
#include "platform/runtime/rt_like.h"

namespace korvo {

std::string Value_Text(const rt::Variant& value, const Column_Record& column) {
  if (value.is_null()) return {};
  const int type = rt::VarType(value);
  // Only the number and date types index Formats; strings, Booleans and Empty have codes outside
  // this range and go on to CStr.
  if (type >= rt::vbInteger && type <= rt::vbDate) {
    const std::string& format = column.Formats[static_cast<std::size_t>(type - kFirstFormatType)];
    if (!format.empty()) {
      if (const auto* date = value.get_if<rt::DateTime>()) return rt::Format_Date(date->serial, format);
      // Passed on as a Single, because widening it first would bring out digits such as
      // 0.100000001490116 for 0.1.
      if (const auto* single = value.get_if<rt::Single>()) return rt::Format(*single, format, true);
      return rt::Format(rt::CDbl(value), format);
    }
  }
  return rt::CStr(value);
}

std::string Cell_Text(const Grid_Storage& storage, rt::Long c, rt::Long r) {
  if (c < 0 || c > storage.Columns() || r < 0 || r > storage.Row_Count()) return {};
  // Row 0 gets past this test even while no data rows are shown, so the headers keep their text.
  if (c == 0 || (r > 0 && storage.Empty_Rows())) return {};
  if (r == 0) {
    const rt::Variant& header = storage.Column(c).HeaderText;
    return header.is_null() ? std::string() : rt::CStr(header);
  }
  const Cell_Record& cell = storage.Cell(c, r);
  if (cell.Attributes & kHiddenBit) return {};
  return Value_Text(cell.Value, storage.Column(c));
}

std::optional<Found_Cell> Find_Cell(const Grid_Storage& storage, std::string_view pattern,
                                    bool find_invisible, bool case_sensitive,
                                    rt::Long after_position) {
  const std::string folded_pattern =
      case_sensitive ? std::string(pattern) : platform::text::case_fold(pattern);
  if (storage.Empty_Rows()) return std::nullopt;
  const rt::Long first = after_position < 1 ? 1 : after_position + 1;
  for (rt::Long p = first; p <= storage.Row_Count(); ++p) {
    const rt::Long d = storage.Data_Row(p);
    for (rt::Long c = 1; c <= storage.Columns(); ++c) {
      if (storage.Column(c).Width == 0 && !find_invisible) continue;
      // A hidden cell reads as "", so a pattern such as "*" still stops on it.
      std::string text = Cell_Text(storage, c, d);
      if (!case_sensitive) text = platform::text::case_fold(text);
      if (rt::Like(text, folded_pattern, rt::vbTextCompare)) return Found_Cell{c, p};
    }
  }
  return std::nullopt;
}

rt::Long Field_Column(const Grid_Storage& storage, std::string_view name) {
  // Column 0 is not searched, which leaves 0 free to mean no match.
  for (rt::Long c = 1; c <= storage.Columns(); ++c) {
    if (platform::text::compare_case_blind(storage.Column(c).Field, name) == 0) return c;
  }
  return 0;
}

std::shared_ptr<platform::Picture> Column_Image(const Grid_Storage& storage, rt::Long c,
                                                rt::Long index) {
  if (!storage.Is_Column(c)) return nullptr;
  const auto& images = storage.Column(c).DataImages;
  if (!images || index < 0 || index >= images->Count()) return nullptr;
  return images->zanImage_Return_Image(index);
}

}  // namespace korvo
