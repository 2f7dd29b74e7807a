/*
 * Carries styled runs to the clipboard and back as blocks of bytes. A copy turns the runs into RTF
 * and plain text first and then places both in one open and close of the clipboard. A paste picks
 * a format, fetches its block, closes the clipboard, and only then decodes the bytes to UTF-8 and
 * parses them into runs. The mode chosen with the format travels along, since it decides both the
 * decoding and the parsing.
 */
#include "rich_text/object/text_clipboard.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/forms/clipboard.h"
#include "rich_text/rtf_reader.h"
#include "rich_text/rtf_writer.h"

namespace korvo {

namespace {

std::vector<std::uint8_t> Block_Of(std::string_view bytes) {
  std::vector<std::uint8_t> block(bytes.begin(), bytes.end());
  block.push_back(0);
  return block;
}

}  // namespace

std::string Clipboard_Block_Text(std::span<const std::uint8_t> block, std::int32_t mode) {
  // With no 0 byte, end is the block's end and the whole block is taken.
  const auto end = std::find(block.begin(), block.end(), std::uint8_t{0});
  const std::string_view bytes(reinterpret_cast<const char*>(block.data()),
                               static_cast<std::size_t>(end - block.begin()));
  if (mode == Text_Mode_Plain) return platform::text::decode_text(bytes);
  // Each byte is one character here, so the UTF-8 text can outgrow the reserved size: the byte E9
  // becomes the two bytes C3 A9.
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes)
    platform::text::append_utf8(text,
                                platform::text::cp1252_code_point(static_cast<unsigned char>(byte)));
  return text;
}

Text_Clipboard_Formats Register_Text_Clipboard_Formats() {
  return {platform::RegisterClipboardFormat(Rich_Text_Format_Name),
          platform::RegisterClipboardFormat(RichEdit_Objects_Format_Name),
          platform::RegisterClipboardFormat(Rich_Text_Without_Objects_Format_Name)};
}

platform::UINT Text_Paste_Format(std::int32_t& mode) {
  const Text_Clipboard_Formats formats = Register_Text_Clipboard_Formats();
  for (const platform::UINT format :
       {formats.RichEdit_Objects, formats.Rich_Text_Without_Objects, formats.Rich_Text}) {
    if (platform::IsClipboardFormatAvailable(format)) {
      mode = Text_Mode_RTF;
      return format;
    }
  }
  if (platform::IsClipboardFormatAvailable(platform::CF_TEXT)) {
    mode = Text_Mode_Plain;
    return platform::CF_TEXT;
  }
  return 0;
}

std::string Read_Text_Clipboard(std::int32_t& mode, std::int64_t& size) {
  // The mode is set from here on, even if opening or fetching fails below; only size tells that a
  // block was read.
  const platform::UINT format = Text_Paste_Format(mode);
  if (format == 0) return {};
  if (!platform::OpenClipboard(nullptr)) return {};
  const auto block = platform::GetClipboardData(format);
  // Closed before the block is checked, so no return leaves the clipboard open.
  platform::CloseClipboard();
  if (!block) return {};
  size = static_cast<std::int64_t>(block->size());
  return Clipboard_Block_Text(*block, mode);
}

std::int32_t Paste_Text_Runs(std::vector<Text_Run>& runs, const Text_Style& default_style,
                             float text_scale) {
  std::int32_t mode = Text_Mode_RTF;
  std::int64_t size = 0;
  const std::string text = Read_Text_Clipboard(mode, size);
  // Still 0 after any failed read. A block of a lone 0 byte has size 1 and goes on to the parser
  // as an empty text.
  if (size <= 0) return 0;
  return Parse_Text_Runs(text, mode, runs, default_style, text_scale);
}

void Put_Text_Clipboard(std::string_view rtf, std::string_view plain) {
  if (!platform::OpenClipboard(nullptr)) return;
  // Emptied before the texts are looked at, so two empty texts still clear the old contents.
  platform::EmptyClipboard();
  if (!rtf.empty()) {
    const Text_Clipboard_Formats formats = Register_Text_Clipboard_Formats();
    platform::SetClipboardData(formats.Rich_Text, Block_Of(platform::text::to_cp1252(rtf)));
  }
  if (!plain.empty()) platform::SetClipboardData(platform::CF_TEXT, Block_Of(plain));
  platform::CloseClipboard();
}

void Copy_Text_Runs(std::span<Text_Run> runs, float text_scale) {
  const std::string rtf = Write_RTF(runs, text_scale);
  Put_Text_Clipboard(rtf, Runs_Plain_Text(runs));
}

}  // namespace korvo
