// The program's settings: the folder shown last, the file pattern of the folder view, the
// printer, the default slide interval and three tables of named entries (rename patterns,
// rename formulas, file-data formulas). They are read from the settings text (with its
// include files) at start-up and written back as one settings text at shut-down.
//
// The settings text items:  DIR:'folder'  EXT:'pattern'  PRN:'printer'  SDI:seconds
// INI:'include file'  and one RNP, RNF or FDF item per table entry, a double-quoted text that
// holds the entry's single-quoted name and value: RNP:"'Dated','*-####'".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

struct Name_Table_Entry {
  std::string Name;   // shown in lists
  std::string Value;  // the rename pattern or the formula
  friend bool operator==(const Name_Table_Entry&, const Name_Table_Entry&) = default;
};

// Entry 0 is always the placeholder "(none)" with an empty value; entries 1 to the count
// (the size less one) are the real ones, in the order they were read.
using Name_Table = std::vector<Name_Table_Entry>;

inline constexpr std::string_view Name_Table_Placeholder = "(none)";

// The settings as the program holds them while it runs. A new one holds the start-up
// defaults: empty folder and printer, the three picture patterns, 2 seconds a slide, and
// each table with only its placeholder.
struct Settings_Globals {
  std::string Last_Folder;                           // DIR
  std::string File_Pattern = "*.jpg;*.jif;*.tif";    // EXT, patterns separated by ";"
  std::string Printer_Name;                          // PRN
  float Slide_Interval = 2.0f;                       // SDI, seconds
  Name_Table Rename_Pattern_Table{{std::string(Name_Table_Placeholder), {}}};      // RNP
  Name_Table Rename_Formula_Table{{std::string(Name_Table_Placeholder), {}}};      // RNF
  Name_Table File_Data_Formula_Table{{std::string(Name_Table_Placeholder), {}}};   // FDF

  std::int32_t Rename_Pattern_Count() const { return Count_Of(Rename_Pattern_Table); }
  std::int32_t Rename_Formula_Count() const { return Count_Of(Rename_Formula_Table); }
  std::int32_t File_Data_Formula_Count() const { return Count_Of(File_Data_Formula_Table); }

  static std::int32_t Count_Of(const Name_Table& table) {
    return table.empty() ? 0 : static_cast<std::int32_t>(table.size() - 1);
  }

  friend bool operator==(const Settings_Globals&, const Settings_Globals&) = default;
};

// The program's one set of settings, which every window reads.
Settings_Globals& Program_Settings();

// Include files nest at most this deep below the text that is not from a file (depth 0).
inline constexpr int Max_Include_Depth = 3;

// An include file larger than this is not read (a settings file is a few lines; this keeps a
// wrong name from pulling a huge file into memory).
inline constexpr std::uint64_t Max_Include_File_Bytes = std::uint64_t{256} << 20;

// Brings each table back to its placeholder alone (count 0).
void Reset_Name_Tables(Settings_Globals& settings = Program_Settings());

// Reads a settings text into the settings. Nothing is reset first: the text adds to what is
// there; a text key given twice keeps its last value, and each table item appends an entry.
// depth is 0 for a text not read from a file, else the depth of the file it comes from.
// Keys are matched case-blind; unknown keys, commented items, empty entries and slide
// intervals outside 0.001 to 30 seconds are passed over. Never reports an error.
void Parse_Settings_String(std::string_view text, int depth,
                           Settings_Globals& settings = Program_Settings());

// Reads an include file at the given depth (one below the text that names it): nothing when
// the depth is above Max_Include_Depth, the name is blank, or the file cannot be read or is no
// regular file (a FIFO or a device is never waited on). The name is trimmed of spaces; "\"
// separates folders as "/" does, and a relative name starts in the current folder. The file is
// UTF-8, or Windows-1252 where it is not valid UTF-8.
void Read_Include_File(std::string_view name, int depth,
                       Settings_Globals& settings = Program_Settings());

// The lines of an include file's text, as Read_Include_File reads them: lines end at CR, LF or
// CR LF; each is trimmed of spaces, and empty lines and lines starting with "~" are skipped;
// every other line is a settings text of its own, parsed at the file's depth.
void Parse_Settings_Lines(std::string_view text, int depth,
                          Settings_Globals& settings = Program_Settings());

// Adds one entry to a table from an entry text: a quoted name, and optionally a "," and a
// quoted value ("'Dated','*-####'"). A name alone is also the value; an entry text that
// does not start with a quoted name is both name and value. An empty entry text adds nothing.
void Add_Name_Table_Entry(Name_Table& table, std::string_view entry_text);

// The settings text the program stores at shut-down: DIR, PRN and SDI (formatted "#0.00"),
// EXT only with Save_Extension, then one item per real entry of the rename-pattern,
// rename-formula and file-data-formula tables, in that order. Every quote that would end a
// quoted value early is doubled, so any folder, name or formula reads back unchanged.
std::string Build_Settings_Text(const Settings_Globals& settings, bool Save_Extension);

}  // namespace korvo
