// The grid's records: one per column (element 0 the row-header column), one per row (element 0
// the header row) and one per cell, with the defaults a new record takes. Colours are Longs:
// an RGB value, a system colour 0x800000nn (negative as a Long), or -1 for "none of its own".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/rt_variant.h"

namespace platform {
class Control;
}

namespace korvo {

class zanImage;

namespace rt = platform::rt;

// A host control attached to a column, held without owning it: a control the host has
// destroyed reads as none.
struct Column_Control_Ref {
  platform::Control* control = nullptr;
  std::shared_ptr<const bool> alive;
  platform::Control* get() const { return control && alive && *alive ? control : nullptr; }
};

// Cell attribute bits.
inline constexpr rt::Long kIndicatorBits = 0x3;
inline constexpr rt::Long kColorCellBit = 0x4;
inline constexpr rt::Long kChangedBit = 0x8;
inline constexpr rt::Long kHiddenBit = 0x10;
// A button cell (attribute bits 0x3) shows its glyph in its right 17 pixels; a click there is a
// click on the button.
inline constexpr rt::Long kCellButtonWidth = 17;

// Value types a column's DataType and its seven formats are numbered by (2 Integer ... 8
// String); 1 is no type.
inline constexpr rt::Integer kFirstFormatType = 2;
inline constexpr rt::Integer kLastFormatType = 8;

struct Column_Record {
  rt::Long Left = 0;
  rt::Long InitialWidth = 75;
  rt::Long LayoutWidth = -1;  // cap of proportional growth, -1 none
  rt::Long Width = 75;
  rt::Single WidthProportional = 0;
  bool AllowSizing = true;
  bool AllowUpdate = true;
  rt::Long BackColor = -1;
  rt::Long ForeColor = -1;
  rt::Long HeaderForeColor = -1;
  rt::Variant HeaderText = std::string();
  rt::Long HeaderTextAlign = 0;
  rt::Integer DataType = 1;
  std::array<std::string, 7> Formats;  // element t - 2 for type t
  bool DefaultFormat = false;
  rt::Long TextAlign = 0;
  bool AutoAlign = false;
  std::shared_ptr<zanImage> DataImages;
  rt::Variant DataToolTips;
  rt::Long RenderMode = 1;
  rt::Variant ColumnData;
  std::string Field;
  rt::Long FieldSize = 0;
  Column_Control_Ref ColumnControl;
  rt::Long SortOrder = 1;
};

struct Row_Record {
  rt::Long Top = 0;
  rt::Long Height = 18;
  bool Drawn = true;
  rt::Long BackColor = -1;
  rt::Long ForeColor = -1;
  rt::Long Row_Position = 0;  // display position of data row i (below 1: i itself)
  rt::Long Shown_Row = 0;     // data row shown at display position i (below 1: i itself)
};

struct Cell_Record {
  rt::Variant Value = rt::Null{};
  rt::Long Attributes = 0;
  rt::Long BackColor = -1;
  rt::Long ForeColor = -1;
};

// The cells of row 0 and column 0, which never hold data.
inline Cell_Record Unused_Cell() { return Cell_Record{rt::Variant(), 0, 0, 0}; }

}  // namespace korvo
