// Feeds arbitrary bytes as a clipboard block another program put there: the first byte picks
// RTF or plain text, the rest is the block. The block is read into runs as a paste reads it,
// the runs are written back as a copy writes them, and that RTF is read again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "rich_text/object/text_clipboard.h"
#include "rich_text/rtf_reader.h"
#include "rich_text/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvo;
  if (size == 0) return 0;
  const std::int32_t mode = (data[0] & 1) ? Text_Mode_Plain : Text_Mode_RTF;
  const std::span<const std::uint8_t> block(data + 1, size - 1);
  const std::string text = Clipboard_Block_Text(block, mode);
  if (!platform::text::is_valid_utf8(text)) __builtin_trap();
  Text_Style style;
  style.Size = 12.0f;
  style.Outline_Color = -1;
  std::vector<Text_Run> runs;
  if (Parse_Text_Runs(text, mode, runs, style, 1.0f) == 0) return 0;
  const std::string copied = platform::text::to_cp1252(Write_RTF(runs, 1.0f));
  const std::vector<std::uint8_t> copied_block(copied.begin(), copied.end());
  const std::string again = Clipboard_Block_Text(copied_block, Text_Mode_RTF);
  if (!platform::text::is_valid_utf8(again)) __builtin_trap();
  std::vector<Text_Run> runs_again;
  Parse_Text_Runs(again, Text_Mode_RTF, runs_again, style, 1.0f);
  return 0;
}
