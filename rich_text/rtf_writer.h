// Writes the runs of a text object as RTF of the dialect that the reader reads back: one
// document group, a font table, a colour table and one group holding every run, each run
// preceded only by the property words that changed since the run before it. Characters that
// Windows-1252 cannot hold are written as Unicode escapes (\uN?), so any text survives.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rich_text/text_model.h"

namespace korvo {

// The RTF of the runs ("" for none). Sizes are written as twice Size times text_scale.
// Every run's Font_Number is set to the number its font gets in the written font table.
std::string Write_RTF(std::span<Text_Run> runs, float text_scale);

// A run's text in RTF: line breaks, tabs and typographic characters as words, backslashes
// and braces escaped.
std::string Escape_RTF_Text(std::string_view text);

// The texts of the runs joined without separators, unchanged.
std::string Runs_Plain_Text(std::span<const Text_Run> runs);

}  // namespace korvo
