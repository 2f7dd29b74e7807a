// Rename_Engine: the new names of the rename dialog, without a window. Given the pictures'
// current names and keys, the fields the person fills in (what part of the names to change,
// what it becomes, a wildcard pattern or a rename formula, the file type and the numbering)
// and the grid's current row order, it computes every picture's new name, the serial numbers
// found in the names, and on Execute the names the dialog returns and whether it may return
// them.
//
// How a new name is made, for a base name (no folder, no extension):
//   - the leading part to replace is From itself (compared case-blind) or, with a pattern,
//     the first-ending match of the pattern From when it begins at the first character;
//   - it becomes To, or, when a formula is chosen and the row has a serial, the formula's
//     value;
//   - the digits after the replaced part are the row's serial: kept, shifted so that the
//     lowest serial becomes "Number From", or replaced by a counter ("Renumber") counting
//     from "Number From" in steps of the interval in the grid's current order; all serials
//     are written with as many digits as the largest needs;
//   - the extension is "File Type" when it is not empty, else the current one.
// A row that does not begin with From (or the pattern's match), or an empty From or To,
// gets no new name: the picture keeps its name.
//
// Limits: "Number From" and the interval are read into 64 bits, any value above
// Rename_Number_Limit taken as that; the arithmetic of serials, offsets, counters and widths
// is wide enough that nothing overflows. A row whose serial does not fit a 32-bit signed
// whole number gets no new name. Nothing raises: an invalid wildcard pattern matches no name.
//
// The formula: each computation compiles it anew in its own zanEvaluate, sets ChangeTo, then
// for each row that has a serial FilePath, FileName, FileExt, FileDate, FileHPix and
// FileSerial, and takes the text of its value as the new base name. It is evaluated once per
// such row. A formula that reads a variable the engine does not set asks for it through the
// services' Input_Box, once per evaluated row. When it does not compile, no row is evaluated,
// those rows get no new name and the computation reports the message to show. A value that
// is Null, Empty, an empty text, an array or an error, or a run that fails, gives no new name.
//
// Names are compared case-blind everywhere, as the duplicate check does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvo {

class Formula_Services;

inline constexpr std::int64_t Rename_Number_Limit = 999'999'999'999;

// One picture of the dialog, in the caller's order.
struct Rename_Row {
  std::string Current_Name;  // file name with extension, no folder
  std::int32_t Key = 0;
};

// What a rename formula may read of a picture beyond its name.
struct Rename_Picture_Facts {
  std::string Path;
  double File_Date = 0;
  std::int32_t Width = 0;
};

// The fields above the grid.
struct Rename_Fields {
  std::string From{};
  std::string To{};
  bool Use_Pattern = false;               // From is a wildcard pattern
  std::optional<std::string> Formula{};   // the chosen rename formula's text; none: no formula
  std::string File_Type{};
  std::string Number_From{};
  bool Renumber = false;
  std::string Interval{};
};

// How the serials of one computation are written.
struct Rename_Numbering {
  std::int64_t Offset = 0;
  bool Renumber_From_Names = false;
  std::int64_t Counter = -1;  // the first renumbering value; -1: not renumbering
  std::int64_t Interval = 1;
  std::int64_t Serial_Width = 0;
};

struct Rename_Preview_Names {
  std::vector<std::string> New_Names;  // per row in the caller's order; empty: no new name
  // The formula's compile error as the dialog shows it: the description, a line break and
  // "(At Character Position n)". None when there is no formula or it compiled.
  std::optional<std::string> Formula_Error;
};

// Why the names may not be returned: the first row (caller's order, from 0) whose name is
// not a valid file name, and the number of duplicate pairs.
struct Rename_Refusal {
  std::int64_t Invalid_Row = -1;
  std::int64_t Duplicate_Pairs = 0;
};

class Rename_Engine {
 public:
  using Facts_Source = std::function<Rename_Picture_Facts(std::int32_t key)>;

  // facts is called only for rows a formula is evaluated for. services (not owned; nullptr:
  // the platform's own) serve the formula's input boxes and outside calls; they must
  // outlive the engine.
  Rename_Engine(std::vector<Rename_Row> rows, Facts_Source facts,
                Formula_Services* services = nullptr);

  const std::vector<Rename_Row>& Rows() const { return rows_; }
  // The first name's extension (without "."), empty as soon as another name's differs.
  const std::string& Common_Extension() const { return common_extension_; }
  // The longest leading part every base name shares, compared case-blind, as the first
  // name spells it.
  const std::string& Common_Name_Prefix() const { return common_prefix_; }

  // The serial scan: the smallest and largest number below 2147483647 that ends each base
  // name (no pattern: its last run of digits, when the run ends at the second character or
  // later; with a pattern: the last run after the pattern's match at the first character).
  // They keep the values of earlier scans and take each number found; -1: none yet.
  void Scan_Serials(const std::string& from, bool use_pattern);
  void Reset_Serials() { lowest_serial_ = highest_serial_ = -1; }
  std::int64_t Lowest_Serial() const { return lowest_serial_; }
  std::int64_t Highest_Serial() const { return highest_serial_; }

  // The numbering of a computation over the current serials.
  Rename_Numbering Numbering(const Rename_Fields& fields) const;

  // Every row's new name. order lists the rows (from 0) as the grid shows them; the
  // renumbering counter counts in that order. Rows missing from order get no new name.
  Rename_Preview_Names Compute(const Rename_Fields& fields,
                               const std::vector<std::size_t>& order) const;

  // The name a row is returned under: the user's own name (trimmed) with the extension of
  // "File Type" or, when that is empty, of the current name added when it has none; the
  // computed new name when the user's name is blank.
  static std::string Effective_Name(const std::string& new_name, const std::string& user_name,
                                    const std::string& file_type, const std::string& current_name);

  // Checks effective names (one per row, caller's order) before they are returned: a
  // non-empty name must be a single file name (foundation/paths.h Is_Single_File_Name);
  // and every pair of equal non-empty names counts once, and so does every row whose name
  // equals the current name of another row's picture, all compared case-blind.
  Rename_Refusal Check(const std::vector<std::string>& effective_names) const;

 private:
  std::vector<Rename_Row> rows_;
  Facts_Source facts_;
  Formula_Services* services_;
  std::string common_extension_;
  std::string common_prefix_;
  std::int64_t lowest_serial_ = -1;
  std::int64_t highest_serial_ = -1;
};

// The messages the dialog shows when it refuses the names.
std::string Invalid_Name_Message(const std::string& current_name);
std::string Duplicates_Message(std::int64_t pairs);

}  // namespace korvo
