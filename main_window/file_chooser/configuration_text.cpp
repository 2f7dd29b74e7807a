/*
 * Turns the settings into the configuration file's XML text and back. Building appends one element
 * per line in a fixed order. Reading walks the text with one position that the tag reader moves
 * forward, and hands each properly closed or empty element to Take_Value, which changes the
 * settings in place.
 */
#include "main_window/file_chooser/configuration_text.h"

#include <array>
#include <cstdint>

#include "foundation/numbers.h"
#include "foundation/text_scan.h"
#include "foundation/xml.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_format.h"

namespace korvo {
namespace {

constexpr std::string_view Root_Name = "kvConfigure";
constexpr std::string_view Line_End = "\r\n";

void Write_Line(std::string& text, std::string_view name, const std::string& content) {
  XML_Tag tag;
  tag.Tag_Name = std::string(name);
  tag.Tag_Text = content;
  text += XML_Write_Tag(tag, false);
  text += Line_End;
}

// The loop starts at 1, so entry 0 is not written and a table of size 1 adds no line. A name
// O'Neil with the value x becomes 'O''Neil','x' before the XML escaping.
void Write_Table(std::string& text, std::string_view name, const Name_Table& table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    Write_Line(text, name,
               "'" + Double_Single_Quotes(table[i].Name) + "','" +
                   Double_Single_Quotes(table[i].Value) + "'");
  }
}

// The children the reader knows; the others stop it.
constexpr std::array<std::string_view, 8> Known_Elements = {"DIR", "EXT", "PRN", "SDI",
                                                            "EAS", "RNP", "RNF", "FDF"};

bool Is_Known_Element(std::string_view name) {
  for (std::string_view known : Known_Elements) {
    if (platform::text::equal_az(name, known)) return true;
  }
  return false;
}

void Take_Value(std::string_view name, const std::string& value, Settings_Globals& settings) {
  using platform::text::equal_az;
  if (equal_az(name, "DIR")) {
    settings.Last_Folder = value;
  } else if (equal_az(name, "EXT")) {
    settings.File_Pattern = value;
  } else if (equal_az(name, "PRN")) {
    settings.Printer_Name = value;
  } else if (equal_az(name, "SDI")) {
    // The text must pass as a number and then as a slide time; failing either test leaves the
    // interval as it was, so 0 or 3601 changes nothing.
    if (!Is_Decimal_Number(value)) return;
    if (auto seconds = Configured_Slide_Seconds(platform::rt::Val(value))) {
      settings.Slide_Interval = *seconds;
    }
  } else if (equal_az(name, "RNP")) {
    Add_Name_Table_Entry(settings.Rename_Pattern_Table, value);
  } else if (equal_az(name, "RNF")) {
    Add_Name_Table_Entry(settings.Rename_Formula_Table, value);
  } else if (equal_az(name, "FDF")) {
    Add_Name_Table_Entry(settings.File_Data_Formula_Table, value);
  }
  // EAS is read and ignored.
}

}  // namespace

// The range test is written as a negated "inside", so that NaN, which fails every comparison, is
// refused too. 2.5 and 3600 are kept, 3600.1 is not.
std::optional<float> Configured_Slide_Seconds(double seconds) {
  // The range first: a double beyond float's range has no float to become.
  if (!(seconds > 0 && seconds <= Longest_Configured_Slide_Seconds)) return std::nullopt;
  const auto kept = static_cast<float>(seconds);
  // A value such as 1e-50 passes the range test as a double but is 0 as a float.
  if (!(kept > 0)) return std::nullopt;
  return kept;
}

std::string Build_Configuration_Text(const Settings_Globals& settings) {
  std::string text = XML_Declaration();
  text += Line_End;
  text += "<" + std::string(Root_Name) + " version='" + Return_Version_Text() + "'>";
  text += Line_End;
  Write_Line(text, "DIR", settings.Last_Folder);
  Write_Line(text, "EXT", settings.File_Pattern);
  Write_Line(text, "PRN", settings.Printer_Name);
  Write_Line(text, "SDI", platform::rt::Format(settings.Slide_Interval, "#0.00", true));
  Write_Table(text, "RNP", settings.Rename_Pattern_Table);
  Write_Table(text, "RNF", settings.Rename_Formula_Table);
  Write_Table(text, "FDF", settings.File_Data_Formula_Table);
  text += "</" + std::string(Root_Name) + ">";
  text += Line_End;
  return text;
}

void Read_Configuration_Text(std::string_view text, Settings_Globals& settings) {
  using platform::text::equal_az;
  const auto last = static_cast<std::int64_t>(text.size());
  // Positions count from 1 and last is the final character's, so an empty text has last = 0 and
  // the loop below never runs.
  std::int64_t position = 1;
  XML_Read_Declaration(text, position, last);
  const XML_Tag root = XML_Read_Tag(text, position, last);
  if (!equal_az(root.Tag_Name, Root_Name)) return;
  // The version attribute names the writer's version; nothing depends on it.
  Reset_Name_Tables(settings);
  while (position <= last) {
    const std::int64_t before = position;
    const XML_Tag tag = XML_Read_Tag(text, position, last);
    // A read that finds no tag or does not advance ends the loop, which could otherwise run
    // forever.
    if (tag.Tag_Name.empty() || position <= before) return;
    if (!Is_Known_Element(tag.Tag_Name)) return;  // the root's end tag, or one unexpected
    // An empty element has no closing tag to wait for: <PRN/> sets the printer name to an empty
    // text at once.
    if (tag.Is_Empty_Element) {
      Take_Value(tag.Tag_Name, std::string(), settings);
      continue;
    }
    // The text before a tag comes back with that tag, so an element's content is found in its
    // closing tag: for <DIR>/pics</DIR> this read gives the name /DIR and the text /pics.
    const XML_Tag next = XML_Read_Tag(text, position, last);
    if (next.Tag_Name.empty()) return;
    if (next.Tag_Name.front() == '/' && equal_az(XML_End_Tag_Name(next.Tag_Name), tag.Tag_Name)) {
      Take_Value(tag.Tag_Name, next.Tag_Text, settings);
    }
  }
}

}  // namespace korvo
