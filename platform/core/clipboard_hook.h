// The image library reads a picture from the clipboard through this hook: the forms layer
// installs a reader that turns whatever the clipboard holds into a packed DIB, and the library
// asks for it without knowing about any GUI toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Returns the clipboard's picture as a packed DIB, or nothing when it holds none.
using ClipboardDibReader = std::function<std::optional<std::vector<std::uint8_t>>()>;

// Installs the reader; an empty function removes it.
void set_clipboard_dib_reader(ClipboardDibReader reader);

// The clipboard's picture as a packed DIB: a 40-byte header at 24 or 32 bits per pixel,
// BI_RGB, no colour table, followed by at least the rows the header describes (each padded
// to 4 bytes; either sign of height). Nothing when no reader is installed, the clipboard
// holds no picture, or the reader's block is not of that form.
std::optional<std::vector<std::uint8_t>> read_clipboard_dib();

}  // namespace platform
