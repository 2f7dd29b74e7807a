// Paragraph layout: a text object's runs measured with their fonts and broken into lines,
// each line holding a caret place between every two characters with its offset along the
// baseline; the lines aligned, stacked and placed on the picture by the paragraph transform.
// Module procedures without state; the text object calls Layout_Paragraph after each edit.
//
// Run texts are UTF-8, and every character index, extent and caret place counts code points.
// Fonts and measuring go through the platform's drawing layer, on its 1 x 1 screen DC, so the
// layout needs no window. Singles are float, whole numbers are rounded half to even, and every
// whole-number conversion and sum of geometry saturates at the Long range: widths, leadings
// and sizes come from picture files and other programs' RTF and can be extreme.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "platform/gdi/font.h"
#include "rich_text/text_records.h"

namespace korvo {

// The alignment every laid-out line carries for its text output: baseline.
inline constexpr std::int32_t Line_Text_Align = 24;

// Lays the runs out into `lines` (see the algorithm in paragraph_layout.cpp). With rewrap on
// the lines and their caret places are rebuilt; with it off they are kept and only their
// metrics, alignment and positions are recomputed. Writes `height`, and `width` when
// AlterWidth is on or, without rewrapping, when a line is wider than the frame. With no runs,
// or without a screen DC, the lines stay as they were (the fonts are still built).
void Layout_Paragraph(std::span<const Text_Run> runs, Paragraph_Attributes& attributes,
                      float text_scale, std::vector<Text_Line>& lines, bool rewrap);

// One LOGFONT per run, in run order: the cell height is the run's Size times the text scale,
// carried through `transform` when it has entries (the vertical distance T(0, s) - T(0, 0));
// a `scalex` other than 1 sets the width to scalex times the face's average character width
// as a memory DC measures it. A character set or pitch-and-family value outside 0 to 255 is
// built as 0. Empty for no runs.
void Build_Run_Fonts(std::span<const Text_Run> runs, std::vector<platform::LOGFONT>& fonts,
                     std::span<const Transform_Entry> transform, float text_scale, float scalex,
                     std::int32_t escapement);

// Measures `text` with `font` on `dc` (the screen DC when null, deleted again): the running
// extent after each code point, the total size, and the font's ascent and descent. False, with
// nothing touched, for an empty text; false too when the font cannot be made or measured
// (then the outputs may be partly written).
bool Measure_Run_Text(platform::HDC dc, std::string_view text, const platform::LOGFONT& font,
                      std::vector<std::int32_t>& extents, platform::SIZE& size,
                      std::int32_t& ascent, std::int32_t& descent);

// The paragraph transform (frame to picture): a turn about the anchor by the escapement, then
// a translation that puts the anchor on (orgx, orgy). Returns its record count, 2.
std::int32_t Build_Paragraph_Transform(const Paragraph_Attributes& attributes,
                                       std::vector<Transform_Entry>& list);

// A face picked by the user: the name, "Times New Roman" as the alternative, the face's
// character set as the platform reports it, and type, pitch and family 0. Font_Number stays.
void Set_Style_Font_Face(Text_Style& style, std::string_view face);

// True when every character is a space or a tab; an empty text counts as blank.
bool Is_Blank_Text(std::string_view text);
// True for a space or tab, and for CR or LF; `newline` says whether it was CR or LF.
bool Is_Break_Character(std::string_view character, bool& newline);
// The first character position at or after `start` (1-based, below 1 counts as 1) that
// holds a break character; 0 when none.
std::int32_t Find_Next_Break(std::string_view text, std::int32_t start);
// Appends one caret place and its offset to the line.
void Add_Line_Position(Text_Line& line, std::int32_t run, std::int32_t character, bool after,
                       std::int32_t x);

}  // namespace korvo
