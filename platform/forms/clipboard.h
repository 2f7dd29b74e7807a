// The clipboard, shared with other programs through the desktop's clipboard (and, in tests
// under the offscreen platform, kept inside the process).
//
// Formats travel as MIME types: CF_TEXT as text/plain (UTF-8), "Rich Text Format" as
// text/rtf (application/rtf from other programs is read too), CF_HDROP as text/uri-list, and
// every other registered name as an application/x-korvo-... type of its own, so that the
// program's own rich-text variants keep their order of preference when it reads back what it
// wrote. Text blocks are bytes ending in a 0 byte; reading stops at the first 0 byte.
//
// Pictures are only ever read: whatever image another program offers comes back as CF_DIB, a
// packed DIB with a 40-byte header at 24 bits per pixel (32 when the picture has
// transparency), BI_RGB, bottom-up. The application installs the same conversion as the image
// library's clipboard reader.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"

class QMimeData;

namespace platform {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;

// Registered names get ids from 0xC000 up; the same name (case-blind) gets the same id.
// 0 for an empty name.
UINT RegisterClipboardFormat(std::string_view name);
// The registered name of an id, or nothing for predefined and unknown ids.
std::optional<std::string> clipboard_format_name(UINT format);
// The MIME type a format travels as (empty for formats that have none).
std::string clipboard_mime_type(UINT format);

// Only one opening at a time within the process; the owner window is not needed.
bool OpenClipboard(HWND owner);
bool CloseClipboard();
// Clears the clipboard (it must be open).
bool EmptyClipboard();
// Adds one format (the clipboard must be open). The clipboard keeps a copy of the block.
// Pictures cannot be put on the clipboard: CF_DIB and CF_BITMAP fail.
bool SetClipboardData(UINT format, std::span<const std::uint8_t> data);
// The block of one format (the clipboard must be open): text ends in a 0 byte; CF_DIB is the
// packed DIB of the picture on the clipboard.
std::optional<std::vector<std::uint8_t>> GetClipboardData(UINT format);
bool IsClipboardFormatAvailable(UINT format);
// The first format of the list the clipboard holds; 0 when the clipboard is empty, -1 when
// it holds none of them.
int GetPriorityClipboardFormat(std::initializer_list<UINT> formats);

// The runtime's Clipboard object, for text (vbCFText and vbCFRTF).
inline constexpr int vbCFText = 1;
inline constexpr int vbCFRTF = -16639;
struct Clipboard {
  static void Clear();
  static void SetText(std::string_view text, int format = vbCFText);
  static std::string GetText(int format = vbCFText);
  static bool GetFormat(int format);
};

// A picture as a packed DIB with a 40-byte header: 32 bits per pixel when it has an alpha
// channel, else 24; bottom-up, rows padded to 4 bytes. Nothing for a null picture or one
// larger than a section may be.
std::optional<std::vector<std::uint8_t>> image_to_packed_dib(const QImage& image);
// The picture a set of MIME data offers (a Qt image, or PNG, BMP, JPEG ... bytes), if any.
std::optional<QImage> image_from_mime(const QMimeData& data);

// Installs the reader through which the image library takes pictures from the clipboard
// (the application does this at start).
void install_clipboard_dib_reader();

}  // namespace platform
