// Reads the RTF form of a text object (a stored paragraph, or rich text pasted from another
// program) into runs. It knows the words of the dialect's table: fonts, colours, size, bold,
// italic, underline, strike-through, outline width and colour, special characters and line
// breaks, and Unicode escapes (\uN with its fallback, \ucN). Anything else is skipped; malformed
// input is read as far as it makes sense and never makes the reader fail.
//
// Rich text pasted from word processors also brings field results (the words of a link), table
// cells and rows (a cell ends with a tab, a row ends the paragraph) and \'hh bytes in the code
// page of the font's character set or of the document (\ansicpgN), Windows-1252 when neither
// says.
//
// Input comes from other programs, so the reader stays inside its text, keeps text at any
// nesting depth without recursing (time and memory grow in proportion to the input only),
// saturates numeric parameters at the 32-bit limits, and keeps NUL characters out of the runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rich_text/text_model.h"

namespace korvo {

inline constexpr std::int32_t Text_Mode_RTF = 0;
inline constexpr std::int32_t Text_Mode_Plain = 1;

// Reads `text` (UTF-8) into runs, starting from default_style. Whatever follows the last NUL
// character is dropped first. Mode 1 gives one run holding the whole (remaining) text; mode 0
// reads RTF, joining neighbouring text of equal style into one run. text_scale divides the
// sizes (a scale of 0 makes every size 1). Returns the number of runs; with 0 (nothing read,
// or an unknown mode) `runs` is left as it was, otherwise it holds exactly the runs read.
// Font and colour tables last for one call.
std::int32_t Parse_Text_Runs(std::string_view text, std::int32_t mode,
                             std::vector<Text_Run>& runs, const Text_Style& default_style,
                             float text_scale);

// Appends text to the last run when its style is equal (Styles_Equal), else as a new run.
void Append_Text_Run(std::string_view text, const Text_Style& style,
                     std::vector<Text_Run>& runs);

}  // namespace korvo
