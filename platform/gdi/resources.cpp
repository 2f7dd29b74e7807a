/*
 * Keeps a process-wide table of named images and makes icons, cursors and bitmaps from them. Names
 * are entered with a file, singly or from a list text, or with finished pixels. A file is decoded
 * when it is first loaded, by the decoder that set_decoder must have supplied by then, and its
 * pixels stay in the table. LoadImage fetches the pixels, samples them at the wanted size and
 * builds the handle from that copy. One mutex guards the table and the decoder, and is released
 * while a file is decoded.
 */
#include "platform/gdi/resources.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/core/bitmap.h"
#include "platform/core/text.h"
#include "platform/gdi/icon.h"

namespace platform {
namespace resources {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

struct Record {
  std::string file;  // empty when the pixels were given
  POINT hotspot{0, 0};
  // Shared and constant, so a load can go on using the pixels after the record is replaced or
  // cleared.
  std::shared_ptr<const DecodedImage> pixels;  // kept after the first decode
};

struct Registry {
  std::mutex mutex;
  Decoder decoder;
  std::map<std::pair<Kind, std::string>, Record> records;
};

Registry& registry() {
  // Never deleted, so the table can still be used while other static objects are destroyed at
  // exit.
  static Registry* const r = new Registry();
  return *r;
}

// The kind is part of the key, so an icon and a cursor may share a name.
std::pair<Kind, std::string> key(Kind kind, std::string_view name) {
  return {kind, text::case_fold(name)};
}

bool plausible(const DecodedImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  // Even the largest sides give a product below 2^64. The exact match with the buffer's size lets
  // argb_at index it without a check.
  const std::uint64_t bytes = std::uint64_t(image.width) * std::uint64_t(image.height) * 4;
  return bytes <= kMaxSectionBytes && bytes == image.bgra.size();
}

// Bytes in the order B, G, R, A become one value with alpha on top: 10 20 30 FF gives FF302010 in
// hexadecimal.
std::uint32_t argb_at(const DecodedImage& image, int x, int y) {
  const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
  const std::uint8_t* p = image.bgra.data() + i;
  return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// The pixels at w x h, each sampling the source as StretchBlt does.
std::vector<std::uint32_t> sampled(const DecodedImage& image, int w, int h) {
  std::vector<std::uint32_t> out;
  out.reserve(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    // Takes the source row under the centre of the target row. Going from 4 rows to 2 picks rows 1
    // and 3, and from 2 to 4 picks 0, 0, 1, 1; the result stays below the source height.
    const int sy = static_cast<int>((2 * std::int64_t(y) + 1) * image.height / (2 * std::int64_t(h)));
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>((2 * std::int64_t(x) + 1) * image.width / (2 * std::int64_t(w)));
      out.push_back(argb_at(image, sx, sy));
    }
  }
  return out;
}

bool is_monochrome_art(const std::vector<std::uint32_t>& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) {
    if ((p >> 24) == 0) return true;
    return p == (kOpaque | 0x000000u) || p == (kOpaque | 0xFFFFFFu) || p == (kOpaque | 0xFF00FFu);
  });
}

HICON make_icon_handle(Kind kind, const std::vector<std::uint32_t>& pixels, int w, int h,
                       POINT hotspot) {
  gdi::IconImage img;
  img.is_icon = kind == Kind::Icon;
  img.width = w;
  img.height = h;
  img.hotspot = POINT{std::clamp<LONG>(hotspot.x, 0, w - 1), std::clamp<LONG>(hotspot.y, 0, h - 1)};
  // Cursor art in pure mask colours becomes a pair of masks, AND then XOR on the screen:
  // transparent (1, 0) leaves a pixel, magenta (1, 1) inverts it, black is (0, 0) and white (0,
  // 1). An icon takes the colour branch even with the same pixels.
  if (kind == Kind::Cursor && is_monochrome_art(pixels)) {
    img.monochrome = true;
    for (std::uint32_t p : pixels) {
      const bool transparent = (p >> 24) == 0;
      const bool magenta = p == (kOpaque | 0xFF00FFu);
      const bool white = p == (kOpaque | 0xFFFFFFu);
      img.and_mask.push_back(transparent || magenta ? 1 : 0);
      img.xor_mask.push_back(white || magenta ? 1 : 0);
    }
  } else {
    for (std::uint32_t p : pixels) {
      // Mostly transparent pixels belong to the mask; fully transparent ones are black so
      // that the mask rule leaves what lies below them alone.
      img.and_mask.push_back((p >> 24) < 128 ? 1 : 0);
      img.color.push_back((p >> 24) == 0 ? 0u : p);
    }
  }
  return gdi::make_icon(std::move(img));
}

HBITMAP make_bitmap_handle(const std::vector<std::uint32_t>& pixels, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  const std::shared_ptr<Bitmap> b = find_object<Bitmap>(bitmap);
  if (!b) return nullptr;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = b->row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
      // The blend is rounded: alpha 255 gives c back, alpha 0 gives 255, and c = 0 at alpha 128
      // gives (255 * 127 + 127) / 255 = 127.
      const int a = int(p >> 24);
      // Transparent parts lie on white.
      auto over_white = [a](int c) { return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
      row[3 * x] = over_white(int(p & 0xFF));
      row[3 * x + 1] = over_white(int((p >> 8) & 0xFF));
      row[3 * x + 2] = over_white(int((p >> 16) & 0xFF));
    }
  }
  return bitmap;
}

// The kept pixels of a resource, decoding its file the first time.
std::shared_ptr<const DecodedImage> pixels_of(Kind kind, std::string_view name, POINT& hotspot) {
  Registry& r = registry();
  std::string file;
  Decoder decoder;
  {
    // The file name and decoder are copied under the lock, so both stay valid if another thread
    // changes the table during decoding.
    std::lock_guard lock(r.mutex);
    auto it = r.records.find(key(kind, name));
    if (it == r.records.end()) return nullptr;
    hotspot = it->second.hotspot;
    if (it->second.pixels) return it->second.pixels;
    file = it->second.file;
    decoder = r.decoder;
  }
  // The decoder runs without the lock: it may take a while, and may look at the registry.
  if (!decoder || file.empty()) return nullptr;
  std::optional<DecodedImage> decoded = decoder(file);
  // A failed decode is not remembered, so the next load tries the file again.
  if (!decoded || !plausible(*decoded)) return nullptr;
  auto pixels = std::make_shared<const DecodedImage>(std::move(*decoded));
  std::lock_guard lock(r.mutex);
  auto it = r.records.find(key(kind, name));
  // The record may have been removed or replaced meanwhile. The pixels are stored only if it still
  // names the same file, and are returned in either case.
  if (it != r.records.end() && it->second.file == file) it->second.pixels = pixels;
  return pixels;
}

std::optional<Kind> kind_named(std::string_view word) {
  if (text::equal_az(word, "ICON")) return Kind::Icon;
  if (text::equal_az(word, "CURSOR")) return Kind::Cursor;
  if (text::equal_az(word, "BITMAP")) return Kind::Bitmap;
  return std::nullopt;
}

std::optional<LONG> coordinate(std::string_view word) {
  LONG v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The whole word has to be a number in range: 12x, -1 and 65536 are refused.
  if (ec != std::errc() || end != word.data() + word.size() || v < 0 || v > 65535)
    return std::nullopt;
  return v;
}

}  // namespace

std::vector<Entry> parse_list(std::string_view text, std::vector<ListError>* errors) {
  std::vector<Entry> out;
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++number;
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
    // Skipped lines have already been counted, so the numbers in errors match the text.
    if (words.empty() || words[0].front() == '#') continue;
    auto fail = [&] {
      if (errors) errors->push_back(ListError{number, std::string(line)});
    };
    const std::optional<Kind> kind = kind_named(words[0]);
    // A line holds kind, name and file, optionally with both hotspot coordinates, so four words
    // are an error. A bad line is reported and the rest is still read.
    if (!kind || (words.size() != 3 && words.size() != 5)) {
      fail();
      continue;
    }
    Entry e;
    e.kind = *kind;
    e.name = std::string(words[1]);
    e.file = std::string(words[2]);
    if (words.size() == 5) {
      const std::optional<LONG> x = coordinate(words[3]), y = coordinate(words[4]);
      if (!x || !y) {
        fail();
        continue;
      }
      e.hotspot = POINT{*x, *y};
    }
    out.push_back(std::move(e));
  }
  return out;
}

void set_decoder(Decoder decoder) {
  std::lock_guard lock(registry().mutex);
  registry().decoder = std::move(decoder);
}

bool add(Kind kind, std::string_view name, std::string file, POINT hotspot) {
  if (name.empty() || file.empty()) return false;
  std::lock_guard lock(registry().mutex);
  // Replaces a record of the same kind and name. The null pixels make the next load decode the
  // file, so a missing file shows up there and not here.
  registry().records[key(kind, name)] = Record{std::move(file), hotspot, nullptr};
  return true;
}

bool add_image(Kind kind, std::string_view name, DecodedImage image, POINT hotspot) {
  if (name.empty() || !plausible(image)) return false;
  auto pixels = std::make_shared<const DecodedImage>(std::move(image));
  std::lock_guard lock(registry().mutex);
  // The empty file name means there is nothing to decode; pixels_of returns the given pixels
  // without a decoder.
  registry().records[key(kind, name)] = Record{std::string(), hotspot, std::move(pixels)};
  return true;
}

std::size_t add_list(std::string_view list_text, const std::string& folder,
                     std::vector<ListError>* errors) {
  std::size_t count = 0;
  for (Entry& e : parse_list(list_text, errors)) {
    // A file that starts with a slash is kept as it is; otherwise art and a.png give art/a.png.
    std::string path = folder.empty() || e.file.front() == '/' ? e.file : folder + "/" + e.file;
    count += add(e.kind, e.name, std::move(path), e.hotspot) ? 1 : 0;
  }
  return count;
}

// The decoder stays set, and handles already made keep their own pixels.
void clear() {
  std::lock_guard lock(registry().mutex);
  registry().records.clear();
}

}  // namespace resources

HANDLE LoadImage(HINSTANCE /*hInst*/, std::string_view name, UINT type, int cx, int cy,
                 UINT fuLoad) {
  using resources::Kind;
  Kind kind;
  switch (type) {
    case IMAGE_ICON: kind = Kind::Icon; break;
    case IMAGE_CURSOR: kind = Kind::Cursor; break;
    case IMAGE_BITMAP: kind = Kind::Bitmap; break;
    default: return nullptr;
  }
  // In source pixels until scaled below: 16 in an image 32 wide, loaded 48 wide, becomes 24.
  POINT hotspot{0, 0};
  const std::shared_ptr<const resources::DecodedImage> image =
      resources::pixels_of(kind, name, hotspot);
  if (!image) return nullptr;
  // The two sides are chosen separately: a positive request first, then 32 for icons and cursors
  // with LR_DEFAULTSIZE, then the image's own size.
  const bool default_size = (fuLoad & LR_DEFAULTSIZE) && kind != Kind::Bitmap;
  const int w = cx > 0 ? cx : default_size ? 32 : image->width;
  const int h = cy > 0 ? cy : default_size ? 32 : image->height;
  if (kind != Kind::Bitmap && (w > gdi::kMaxIconSide || h > gdi::kMaxIconSide)) return nullptr;
  // Checked before sampling allocates the pixels.
  if (std::uint64_t(w) * std::uint64_t(h) * 4 > kMaxSectionBytes) return nullptr;
  // Hotspots scale with the cursor.
  const POINT spot{static_cast<LONG>(std::int64_t(hotspot.x) * w / image->width),
                   static_cast<LONG>(std::int64_t(hotspot.y) * h / image->height)};
  const std::vector<std::uint32_t> pixels = resources::sampled(*image, w, h);
  if (kind == Kind::Bitmap)
    return reinterpret_cast<HANDLE>(resources::make_bitmap_handle(pixels, w, h));
  return reinterpret_cast<HANDLE>(resources::make_icon_handle(kind, pixels, w, h, spot));
}

// Zero sizes without LR_DEFAULTSIZE load the image at its own size.
HICON LoadIcon(HINSTANCE hInstance, std::string_view lpIconName) {
  return reinterpret_cast<HICON>(LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, 0));
}

HICON LoadCursor(HINSTANCE hInstance, std::string_view lpCursorName) {
  return reinterpret_cast<HICON>(LoadImage(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, 0));
}

HBITMAP LoadBitmap(HINSTANCE hInstance, std::string_view lpBitmapName) {
  return reinterpret_cast<HBITMAP>(LoadImage(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace platform
