// The configuration file's text (extension "kvi"): the program-wide settings (folder, file
// pattern, printer, default slide time and the three name tables) as an XML file of the
// program's own dialect, and the reading of such a text back into the settings. No files and
// no windows here: configuration_files.h reads and writes the files.
//
// The text, every line ending in CR LF, no indentation:
//   <?xml version="1.0"?>
//   <kvConfigure version='1.00.0000'>
//   <DIR>/pics</DIR>                      Last_Folder
//   <EXT>*.jpg;*.jif;*.tif</EXT>          File_Pattern
//   <PRN/>                                Printer_Name (empty content: an empty element)
//   <SDI>2.00</SDI>                       Slide_Interval, "#0.00"
//   <RNP>&apos;ab&apos;,&apos;x*&apos;</RNP>   one per rename pattern, then RNF and FDF
//   </kvConfigure>
// Contents are escaped with the five entities; a table entry is its name and value, each in
// single quotes with inner single quotes doubled, joined by ",".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/settings.h"

namespace korvo {

// A slide time read from a file is taken only inside (0, Longest_Configured_Slide_Seconds]:
// a time of 0 or below stalls a slide show, and a longer one overflows its timer.
inline constexpr double Longest_Configured_Slide_Seconds = 3600.0;

// A slide time read from a file as it is kept (single precision), when that kept value lies
// inside (0, Longest_Configured_Slide_Seconds]; nullopt otherwise. The bound is checked after
// the rounding, so a tiny positive time that becomes 0 once stored is refused as 0 is.
std::optional<float> Configured_Slide_Seconds(double seconds);

// The whole configuration text of the settings, as the file holds it.
std::string Build_Configuration_Text(const Settings_Globals& settings);

// Reads a configuration text (already decoded to UTF-8) into the settings:
//   - when the first tag after the declaration is not kvConfigure (any case) nothing changes;
//   - otherwise the three name tables are emptied first, then each child element in turn sets
//     its setting: DIR, EXT and PRN their text (an empty element empties them), SDI the slide
//     time when its text is a decimal number inside the range above (otherwise it stays),
//     RNP, RNF and FDF with text add one entry to their table (a quoted name alone is also the
//     value; a text without a leading quoted name is both), EAS nothing;
//   - an element whose closing tag does not follow its text is dropped and reading goes on
//     after the tag that came instead;
//   - the root's closing tag ends the reading, and any other tag (or text without a tag)
//     stops it: what was read so far stays.
// Element names compare case-blind. Never reads outside the text and always ends.
void Read_Configuration_Text(std::string_view text, Settings_Globals& settings);

}  // namespace korvo
