/*
 * Turns settings text into the fields of a Settings_Globals and back. Parse_Settings_String walks
 * one text with a single cursor that the scanning operations advance, and stores each known item
 * as it meets it. An INI item leads through Read_Include_File and Parse_Settings_Lines back into
 * Parse_Settings_String, one depth deeper but on the same settings object. Build_Settings_Text
 * writes the reverse, with keys and quoting that the parser undoes.
 */
#include "foundation/settings.h"

#include <algorithm>
#include <cstddef>

#include "foundation/settings_text.h"
#include "foundation/text_scan.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/runtime/rt_format.h"

namespace korvo {
namespace {

// Positions count from 1. The lower bound is tested first, so the cast never turns a negative
// position into a huge unsigned one.
bool Within(std::string_view text, Text_Position position) {
  return position >= 1 && static_cast<std::uint64_t>(position) <= text.size();
}

std::string_view Trim_Spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Quoting is done in two layers, the inner one first, because reading undoes the outer one first:
// the name Bob's with the value *-# becomes RNP:"'Bob''s','*-#'". The loop starts at 1 so the
// placeholder is never stored.
void Append_Table_Items(std::string& text, std::string_view key, const Name_Table& table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    const std::string pair = "'" + Double_Single_Quotes(table[i].Name) + "','" +
                             Double_Single_Quotes(table[i].Value) + "'";
    text += ',';
    text += key;
    text += ":\"";
    text += Double_Double_Quotes(pair);
    text += '"';
  }
}

}  // namespace

Settings_Globals& Program_Settings() {
  static Settings_Globals settings;
  return settings;
}

void Reset_Name_Tables(Settings_Globals& settings) {
  for (Name_Table* table : {&settings.Rename_Pattern_Table, &settings.Rename_Formula_Table,
                            &settings.File_Data_Formula_Table}) {
    table->assign(1, Name_Table_Entry{std::string(Name_Table_Placeholder), {}});
  }
}

void Add_Name_Table_Entry(Name_Table& table, std::string_view entry_text) {
  if (entry_text.empty()) return;
  Name_Table_Entry entry;
  Text_Position position = 1;
  // The caller has already removed the outer double quotes. Without an opening quote the name
  // comes back empty, which selects the branch for plain text below.
  Read_Quoted_String(entry_text, position, entry.Name);
  if (!entry.Name.empty()) {
    Skip_Spaces(entry_text, position);
    // This holds only when no comma follows. After a comma the read below clears the value first,
    // so "'Dated'," gives an empty value.
    entry.Value = entry.Name;
    if (Within(entry_text, position) && entry_text[static_cast<std::size_t>(position - 1)] == ',') {
      ++position;
      Skip_Spaces(entry_text, position);
      Read_Quoted_String(entry_text, position, entry.Value);
    }
  } else {
    entry.Name = entry.Value = std::string(entry_text);
  }
  // Index 0 must stay the placeholder, since the counts are the table size less one.
  if (table.empty()) table.push_back({std::string(Name_Table_Placeholder), {}});
  table.push_back(std::move(entry));
}

void Parse_Settings_String(std::string_view text, int depth, Settings_Globals& settings) {
  // A depth below 0 would let a file that includes itself nest without end.
  depth = std::max(depth, 0);
  using platform::text::equal_az;
  Text_Position position = 1;
  std::string key;
  std::string quoted;
  while (Within(text, position)) {
    Skip_Spaces(text, position);
    bool commented = false;
    bool positive = true;  // a sign before the key means nothing to these settings
    Read_Key(text, position, commented, positive, key);
    if (!commented) {
      if (equal_az(key, "DIR")) {
        // The field itself is the read's target, so a DIR item without a quoted string empties the
        // folder.
        Read_Quoted_String(text, position, settings.Last_Folder);
      } else if (equal_az(key, "EXT")) {
        Read_Quoted_String(text, position, settings.File_Pattern);
      } else if (equal_az(key, "PRN")) {
        Read_Quoted_String(text, position, settings.Printer_Name);
      } else if (equal_az(key, "SDI")) {
        // Read_Number needs a double, and starting from the current interval means that a rejected
        // number, such as 0 or 45, leaves it as it was.
        double interval = settings.Slide_Interval;
        Read_Number(text, position, interval, 0.001, 30.0);
        settings.Slide_Interval = static_cast<float>(interval);
      } else if (equal_az(key, "INI")) {
        Read_Quoted_String(text, position, quoted);
        // The file is read at this point, so items after INI override what it set. A file at depth
        // 3 has its own INI items passed over.
        if (depth < Max_Include_Depth) Read_Include_File(quoted, depth + 1, settings);
      } else if (equal_az(key, "RNP")) {
        Read_Quoted_String(text, position, quoted);
        Add_Name_Table_Entry(settings.Rename_Pattern_Table, quoted);
      } else if (equal_az(key, "RNF")) {
        Read_Quoted_String(text, position, quoted);
        Add_Name_Table_Entry(settings.Rename_Formula_Table, quoted);
      } else if (equal_az(key, "FDF")) {
        Read_Quoted_String(text, position, quoted);
        Add_Name_Table_Entry(settings.File_Data_Formula_Table, quoted);
      }
    }
    // This runs for every item, known or not, and guarantees that the loop advances. In
    // "SDI:2.50,DIR:'a'" the number leaves the position at 9, the comma, and this moves it to 10,
    // the next key.
    Skip_Value(text, position);
  }
}

void Parse_Settings_Lines(std::string_view text, int depth, Settings_Globals& settings) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim_Spaces(text.substr(start, end - start));
    // A "~" here drops the whole line, while inside a line it comments out one item. As each line
    // is parsed alone, an unclosed quote cannot swallow the next one.
    if (!line.empty() && line.front() != '~') Parse_Settings_String(line, depth, settings);
    start = end;
    // CR is tested before LF so that CR LF ends one line. Either alone also works, and the empty
    // lines that other mixes yield are skipped.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

void Read_Include_File(std::string_view name, int depth, Settings_Globals& settings) {
  if (depth > Max_Include_Depth) return;
  std::string path(Trim_Spaces(name));
  if (path.empty()) return;
  std::replace(path.begin(), path.end(), '\\', '/');

  // Only a regular file is read, and never waited on, so a FIFO, a device or a file that
  // keeps growing cannot hold the start-up.
  std::string bytes;
  // A non-empty result means the read failed, and the settings keep what they had.
  if (!platform::read_whole_file(path, Max_Include_File_Bytes, bytes).empty()) return;
  Parse_Settings_Lines(platform::text::decode_text(bytes), depth, settings);
}

std::string Build_Settings_Text(const Settings_Globals& settings, bool Save_Extension) {
  std::string text = "DIR:'" + Double_Single_Quotes(settings.Last_Folder) + "',PRN:'" +
                     Double_Single_Quotes(settings.Printer_Name) + "',SDI:" +
                     platform::rt::Format(settings.Slide_Interval, "#0.00", true);
  // Without an EXT item, fresh settings that read this text back keep their default pattern.
  if (Save_Extension) text += ",EXT:'" + Double_Single_Quotes(settings.File_Pattern) + "'";
  // Each table item brings its own leading comma, which works because DIR, PRN and SDI are always
  // written before it.
  Append_Table_Items(text, "RNP", settings.Rename_Pattern_Table);
  Append_Table_Items(text, "RNF", settings.Rename_Formula_Table);
  Append_Table_Items(text, "FDF", settings.File_Data_Formula_Table);
  return text;
}

}  // namespace korvo
