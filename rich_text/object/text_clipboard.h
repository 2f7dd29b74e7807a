// Styled runs exchanged with other programs through the clipboard. A copy places the runs as
// RTF under "Rich Text Format" (Windows-1252 bytes: the writer escapes every other character)
// and as plain UTF-8 text under CF_TEXT. A paste takes the richest text format on offer: the
// two RichEdit formats (read only) before "Rich Text Format", then CF_TEXT. Blocks are bytes
// ending in a 0 byte; a read stops at the first 0 byte or at the block's end. No message is
// ever shown: a clipboard that cannot be opened or holds nothing usable pastes no runs and
// copies nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win_types.h"
#include "rich_text/text_records.h"

namespace korvo {

inline constexpr const char* Rich_Text_Format_Name = "Rich Text Format";
inline constexpr const char* RichEdit_Objects_Format_Name = "RichEdit Text and Objects";
inline constexpr const char* Rich_Text_Without_Objects_Format_Name =
    "Rich Text Format Without Objects";

struct Text_Clipboard_Formats {
  platform::UINT Rich_Text = 0;
  platform::UINT RichEdit_Objects = 0;
  platform::UINT Rich_Text_Without_Objects = 0;
};

// Registers the three rich-text names (again: the same numbers) and gives their ids.
Text_Clipboard_Formats Register_Text_Clipboard_Formats();

// The format a paste would take, 0 when none; with one, `mode` becomes Text_Mode_RTF or
// Text_Mode_Plain (left alone otherwise).
platform::UINT Text_Paste_Format(std::int32_t& mode);

// The text (UTF-8) of the format a paste would take, its mode, and the size of its block in
// bytes (left alone when nothing was read). "" when there is none or the clipboard cannot be
// opened. RTF blocks are read byte by byte as Windows-1252, the plain text as UTF-8 (bytes
// that are not UTF-8 as Windows-1252).
std::string Read_Text_Clipboard(std::int32_t& mode, std::int64_t& size);

// The text (UTF-8) of a clipboard block of the mode: its bytes up to the first 0 byte or its
// end, read as Windows-1252 for RTF and as UTF-8 (else Windows-1252) for plain text.
std::string Clipboard_Block_Text(std::span<const std::uint8_t> block, std::int32_t mode);

// The runs of the clipboard's text, read from default_style at the text scale; 0 (runs left
// alone) when there is no usable text.
std::int32_t Paste_Text_Runs(std::vector<Text_Run>& runs, const Text_Style& default_style,
                             float text_scale);

// Replaces the clipboard's contents with the RTF and the plain text; an empty text is not
// placed. Nothing happens when the clipboard cannot be opened.
void Put_Text_Clipboard(std::string_view rtf, std::string_view plain);

// Puts the runs on the clipboard as RTF at the text scale and as plain text; the writer
// renumbers the runs' fonts. No runs empty the clipboard.
void Copy_Text_Runs(std::span<Text_Run> runs, float text_scale);

}  // namespace korvo
