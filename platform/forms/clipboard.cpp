/*
 * Reads and writes the desktop's clipboard through Qt, with the open, write and close steps of the
 * Windows clipboard calls. SetClipboardData gathers blocks by MIME type in one process-wide state
 * and hands the whole set to Qt at each write. Reads go to Qt's current data instead of that
 * state, so they see what other programs put there; pictures pass through QImage into a packed
 * DIB. Clear, SetText and GetText of Clipboard make an opening of their own, so they have no
 * effect while another one is in force.
 */
#include "platform/forms/clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include "platform/core/clipboard_hook.h"

namespace platform {
namespace {

// An id is this base plus a position in the table of registered names: 0xC000 is the first name,
// 0xC002 the third.
constexpr UINT kFirstRegistered = 0xC000;
// Pixel memory a section may hold; larger pictures are refused before anything is allocated.
constexpr std::uint64_t kSectionLimit = std::uint64_t{4} << 30;

const char kTextMime[] = "text/plain";
const char kRtfMime[] = "text/rtf";
const char kOtherRtfMime[] = "application/rtf";
const char kUriListMime[] = "text/uri-list";

// One instance serves the whole process. Opening and closing reset everything but `names`.
struct ClipboardState {
  bool open = false;
  // Set once this opening has taken over the clipboard (emptied it, or copied what it held
  // before its first write): later writes add to `blocks`.
  bool owned = false;
  std::map<std::string, QByteArray> blocks;  // MIME type -> bytes
  // Entries are only appended: an id is a position here, so removing or moving one would change
  // the meaning of ids already handed out.
  std::vector<std::string> names;            // registered names, by id - 0xC000
};

ClipboardState& state() {
  static ClipboardState s;
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower takes no negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

QClipboard* system_clipboard() {
  // Without an application object there is no clipboard to ask for; callers get null and leave the
  // desktop side out.
  if (!QGuiApplication::instance()) return nullptr;
  return QGuiApplication::clipboard();
}

// The clipboard owns the returned data and replaces it when its contents change, so callers must
// take what they need from it before they write.
const QMimeData* current_data() {
  QClipboard* clipboard = system_clipboard();
  return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

// True only for an id whose name has been registered, in whatever case it was spelled.
bool is_rtf(UINT format) {
  const std::optional<std::string> name = clipboard_format_name(format);
  return name && lower(*name) == "rich text format";
}

// Text from another program may come as text/plain or with its character set named.
std::optional<QByteArray> utf8_text(const QMimeData& data) {
  const QString utf8_type = QStringLiteral("text/plain;charset=utf-8");
  // This type is UTF-8 by its name, so its bytes are passed on as they stand; other text is
  // decoded by Qt and encoded anew.
  if (data.hasFormat(utf8_type)) return data.data(utf8_type);
  if (data.hasText()) return data.text().toUtf8();
  return std::nullopt;
}

bool is_picture(UINT format) { return format == CF_DIB || format == CF_BITMAP; }

// Looks only at the types on offer and decodes nothing, so true does not promise that
// image_from_mime can read the picture.
bool offers_picture(const QMimeData& data) {
  if (data.hasImage()) return true;
  for (const QString& f : data.formats()) {
    if (f.startsWith(QLatin1String("image/"))) return true;
  }
  return false;
}

// Builds the complete set each time, because setMimeData replaces all the contents: sending just
// the newest block would drop those written before it.
void publish() {
  QClipboard* clipboard = system_clipboard();
  if (!clipboard) return;
  auto data = std::make_unique<QMimeData>();
  for (const auto& [mime, bytes] : state().blocks) {
    if (mime == kTextMime) {
      data->setText(QString::fromUtf8(bytes));
    } else {
      data->setData(QString::fromStdString(mime), bytes);
    }
  }
  // Qt takes ownership of the object, so the unique_ptr has to let go of it.
  clipboard->setMimeData(data.release(), QClipboard::Clipboard);
}

// A text block as the clipboard keeps it: up to its first 0 byte.
QByteArray text_block(std::span<const std::uint8_t> data) {
  std::size_t n = 0;
  while (n < data.size() && data[n] != 0) ++n;
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(n));
}

// Cuts at the first 0 byte and then adds one, so the result has exactly one, at its end: the bytes
// a, b, 0, c become a, b, 0, and empty data becomes a single 0.
std::vector<std::uint8_t> with_terminator(const QByteArray& bytes) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  const auto end = std::find(out.begin(), out.end(), std::uint8_t{0});
  out.erase(end, out.end());
  out.push_back(0);
  return out;
}

// vbCFRTF is negative and no clipboard id, so it is exchanged for the id of the registered name,
// which the first use registers. Other values pass unchanged; vbCFText already equals CF_TEXT.
int clipboard_format_of(int runtime_format) {
  if (runtime_format == vbCFRTF) return static_cast<int>(RegisterClipboardFormat("Rich Text Format"));
  return runtime_format;
}

}  // namespace

UINT RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  auto& names = state().names;
  // Names are compared in lower case but kept as first spelled, which is what
  // clipboard_format_name returns.
  const std::string key = lower(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (lower(names[i]) == key) return kFirstRegistered + static_cast<UINT>(i);
  }
  // 0x3FFF names use up the ids 0xC000 to 0xFFFE; from then on a new name gets 0, as an empty one
  // does.
  if (names.size() >= 0x3FFF) return 0;
  names.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}

std::optional<std::string> clipboard_format_name(UINT format) {
  const auto& names = state().names;
  if (format < kFirstRegistered || format - kFirstRegistered >= names.size()) return std::nullopt;
  return names[format - kFirstRegistered];
}

std::string clipboard_mime_type(UINT format) {
  if (format == CF_TEXT || format == CF_UNICODETEXT) return kTextMime;
  if (format == CF_HDROP) return kUriListMime;
  const std::optional<std::string> name = clipboard_format_name(format);
  if (!name) return {};
  // Tested before the general rule, which would give application/x-korvo-rich-text-format, a type
  // other programs do not look for.
  if (is_rtf(format)) return kRtfMime;
  // Other names travel as a type of their own, letters and digits kept, the rest as '-'.
  std::string mime = "application/x-korvo-";
  // "My Format 2" becomes application/x-korvo-my-format-2.
  for (char c : lower(*name)) {
    mime += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  }
  return mime;
}

bool OpenClipboard(HWND) {
  ClipboardState& s = state();
  // Openings do not nest: a second one fails even for the same caller, so each success needs its
  // own CloseClipboard.
  if (s.open) return false;
  s.open = true;
  s.owned = false;
  s.blocks.clear();
  return true;
}

// Nothing is sent here, since each write was published as it was made; only the working copy is
// dropped.
bool CloseClipboard() {
  ClipboardState& s = state();
  if (!s.open) return false;
  s.open = false;
  s.owned = false;
  s.blocks.clear();
  return true;
}

bool EmptyClipboard() {
  ClipboardState& s = state();
  if (!s.open) return false;
  // Marks the empty set as the starting point, so the next write does not copy the clipboard's
  // contents first.
  s.owned = true;
  s.blocks.clear();
  if (QClipboard* clipboard = system_clipboard()) clipboard->clear(QClipboard::Clipboard);
  return true;
}

bool SetClipboardData(UINT format, std::span<const std::uint8_t> data) {
  ClipboardState& s = state();
  if (!s.open || is_picture(format)) return false;
  const std::string mime = clipboard_mime_type(format);
  if (mime.empty()) return false;
  if (!s.owned) {
    // Writing without emptying first adds to what the clipboard holds.
    if (const QMimeData* current = current_data()) {
      // The copy has to be made before publish, which replaces the data `current` points to. It
      // happens at most once per opening; later writes build on `blocks`.
      for (const QString& f : current->formats()) s.blocks[f.toStdString()] = current->data(f);
    }
    s.owned = true;
  }
  // A later write of the same type replaces the earlier one. CF_TEXT and CF_UNICODETEXT share
  // text/plain, so each replaces the other, and both take UTF-8 bytes.
  s.blocks[mime] = text_block(data);
  publish();
  return true;
}

std::optional<std::vector<std::uint8_t>> GetClipboardData(UINT format) {
  if (!state().open) return std::nullopt;
  const QMimeData* current = current_data();
  if (!current) return std::nullopt;
  // CF_BITMAP gives the same packed DIB as CF_DIB, not a bitmap handle.
  if (is_picture(format)) {
    const std::optional<QImage> image = image_from_mime(*current);
    if (!image) return std::nullopt;
    return image_to_packed_dib(*image);
  }
  if (format == CF_TEXT || format == CF_UNICODETEXT) {
    const std::optional<QByteArray> text = utf8_text(*current);
    if (!text) return std::nullopt;
    return with_terminator(*text);
  }
  if (is_rtf(format)) {
    for (const char* mime : {kRtfMime, kOtherRtfMime}) {
      if (current->hasFormat(QLatin1String(mime))) return with_terminator(current->data(QLatin1String(mime)));
    }
    return std::nullopt;
  }
  const std::string mime = clipboard_mime_type(format);
  if (mime.empty() || !current->hasFormat(QString::fromStdString(mime))) return std::nullopt;
  return with_terminator(current->data(QString::fromStdString(mime)));
}

// Unlike GetClipboardData this needs no opening, so Clipboard::GetFormat can call it directly.
bool IsClipboardFormatAvailable(UINT format) {
  const QMimeData* current = current_data();
  if (!current) return false;
  if (is_picture(format)) return offers_picture(*current);
  if (format == CF_TEXT || format == CF_UNICODETEXT) return utf8_text(*current).has_value();
  if (is_rtf(format)) {
    return current->hasFormat(QLatin1String(kRtfMime)) ||
           current->hasFormat(QLatin1String(kOtherRtfMime));
  }
  const std::string mime = clipboard_mime_type(format);
  return !mime.empty() && current->hasFormat(QString::fromStdString(mime));
}

int GetPriorityClipboardFormat(std::initializer_list<UINT> formats) {
  const QMimeData* current = current_data();
  if (!current || current->formats().isEmpty()) return 0;
  // The caller's order decides, not the order in which the clipboard offers its types.
  for (UINT format : formats) {
    if (IsClipboardFormatAvailable(format)) return static_cast<int>(format);
  }
  return -1;
}

void Clipboard::Clear() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

void Clipboard::SetText(std::string_view text, int format) {
  if (!OpenClipboard(nullptr)) return;
  // The clipboard is not emptied first, so formats it already holds are carried over beside the
  // new text.
  SetClipboardData(static_cast<UINT>(clipboard_format_of(format)),
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  CloseClipboard();
}

std::string Clipboard::GetText(int format) {
  if (!OpenClipboard(nullptr)) return {};
  const auto block = GetClipboardData(static_cast<UINT>(clipboard_format_of(format)));
  CloseClipboard();
  if (!block || block->empty()) return {};
  // The last byte is the terminator GetClipboardData added: "abc" arrives as four bytes and leaves
  // as three characters.
  return std::string(reinterpret_cast<const char*>(block->data()), block->size() - 1);
}

bool Clipboard::GetFormat(int format) {
  return IsClipboardFormatAvailable(static_cast<UINT>(clipboard_format_of(format)));
}

std::optional<std::vector<std::uint8_t>> image_to_packed_dib(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
  const bool alpha = image.hasAlphaChannel();
  const int bits = alpha ? 32 : 24;
  const std::uint64_t width = static_cast<std::uint64_t>(image.width());
  const std::uint64_t height = static_cast<std::uint64_t>(image.height());
  // Rounds a row up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes for 9 bytes of colour.
  const std::uint64_t stride = (width * bits + 31) / 32 * 4;
  const std::uint64_t pixels = stride * height;
  if (pixels > kSectionLimit || width > std::numeric_limits<LONG>::max() ||
      height > std::numeric_limits<LONG>::max())
    return std::nullopt;

  // Both formats store one 32-bit QRgb per pixel, which the loop below relies on. ARGB32 is not
  // premultiplied, so colours keep their full value beside the alpha.
  const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (src.isNull()) return std::nullopt;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(height);  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(pixels);
  header.biXPelsPerMeter = src.dotsPerMeterX();
  header.biYPelsPerMeter = src.dotsPerMeterY();

  std::vector<std::uint8_t> block(sizeof header + static_cast<std::size_t>(pixels), 0);
  std::memcpy(block.data(), &header, sizeof header);
  for (std::uint64_t y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(y)));
    // Rows go in from the last to the first: with a height of 3, row 0 lands in slot 2. Starting
    // at a multiple of the stride skips the padding, which keeps the 0 the block was filled with.
    std::uint8_t* out = block.data() + sizeof header + (height - 1 - y) * stride;
    for (std::uint64_t x = 0; x < width; ++x) {
      // A DIB pixel is stored blue, green, red, then alpha if present: opaque red at 24 bits is 0,
      // 0, 255.
      const QRgb p = line[x];
      *out++ = static_cast<std::uint8_t>(qBlue(p));
      *out++ = static_cast<std::uint8_t>(qGreen(p));
      *out++ = static_cast<std::uint8_t>(qRed(p));
      if (alpha) *out++ = static_cast<std::uint8_t>(qAlpha(p));
    }
  }
  return block;
}

std::optional<QImage> image_from_mime(const QMimeData& data) {
  if (data.hasImage()) {
    QImage image = qvariant_cast<QImage>(data.imageData());
    // A null image is not final: the encoded forms below are tried next.
    if (!image.isNull()) return image;
  }
  // Lossless forms first, then whatever else the other program offers.
  QStringList order = {QStringLiteral("image/png"), QStringLiteral("image/bmp"),
                       QStringLiteral("image/x-bmp"), QStringLiteral("image/x-ms-bmp")};
  for (const QString& f : data.formats()) {
    if (f.startsWith(QLatin1String("image/")) && !order.contains(f, Qt::CaseInsensitive)) order << f;
  }
  for (const QString& f : order) {
    if (!data.hasFormat(f)) continue;
    QByteArray bytes = data.data(f);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader can usually tell the size from the header, so a picture over the limit, counted
    // at 4 bytes per pixel, is passed over before its pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid() &&
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4 >
            kSectionLimit)
      continue;
    QImage image = reader.read();
    if (!image.isNull()) return image;
  }
  return std::nullopt;
}

void install_clipboard_dib_reader() {
  // Called by the image library on the UI thread.
  set_clipboard_dib_reader([]() -> std::optional<std::vector<std::uint8_t>> {
    // Goes to Qt's data without OpenClipboard, so it also works while the program has the
    // clipboard open.
    const QMimeData* current = current_data();
    if (!current) return std::nullopt;
    const std::optional<QImage> image = image_from_mime(*current);
    if (!image) return std::nullopt;
    return image_to_packed_dib(*image);
  });
}

}  // namespace platform
