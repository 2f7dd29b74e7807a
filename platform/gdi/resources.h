// The program's named icons, cursors and bitmaps (IDI_*, IDC_*, IDB_*), one registry per
// process. The forms layer fills it from resources/resources.txt, whose lines read
//
//   KIND NAME FILE [HOTX HOTY]
//
// with KIND one of ICON, CURSOR and BITMAP, FILE relative to the list's folder and the
// hotspot for cursors; blank lines and lines starting with '#' are skipped. Decoding the PNG
// files is the forms layer's part: it installs a decoder that gives 32-bit BGRA rows, so this
// library needs no toolkit. A file is decoded on its first load and kept; each load returns a
// new handle made from the kept pixels, which the caller owns.
//
// A cursor image holding only opaque black, opaque white, fully transparent and opaque
// magenta pixels becomes a monochrome cursor: black and white as they are, transparent
// showing what lies below, magenta inverting it. Any other cursor or icon image keeps its
// colours and alpha. Bitmaps are 24-bit sections, their transparent parts laid on white.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

// LoadImage types and flags (the other LR_ flags are accepted and make no difference).
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;

namespace resources {

enum class Kind : std::uint8_t { Icon, Cursor, Bitmap };

// Decoded pixels: `height` rows from the top, 4 bytes per pixel in the order blue, green,
// red, alpha (alpha not premultiplied).
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
};
using Decoder = std::function<std::optional<DecodedImage>(const std::string& path)>;

struct Entry {
  Kind kind = Kind::Icon;
  std::string name;
  std::string file;
  POINT hotspot{0, 0};
};
struct ListError {
  int line = 0;  // from 1
  std::string text;
};

// The entries of a resource list; malformed lines are skipped and reported in `errors`.
std::vector<Entry> parse_list(std::string_view text, std::vector<ListError>* errors = nullptr);

// The decoder for registered files; until one is installed, files do not load.
void set_decoder(Decoder decoder);

// Registers a resource (replacing one of the same kind and name, which compare case-blind):
// a file, read through the decoder on first load, or pixels given now. False for an empty
// name, or pixels whose sizes do not agree.
bool add(Kind kind, std::string_view name, std::string file, POINT hotspot = {0, 0});
bool add_image(Kind kind, std::string_view name, DecodedImage image, POINT hotspot = {0, 0});
// Registers every entry of a list, with files relative to `folder`; the count registered.
std::size_t add_list(std::string_view list_text, const std::string& folder,
                     std::vector<ListError>* errors = nullptr);
// Forgets every resource (tests start from an empty registry).
void clear();

}  // namespace resources

// A new handle of the named resource, at cx x cy (0: its own size; with LR_DEFAULTSIZE 32 for
// icons and cursors), sampled as StretchBlt samples. The value of an HICON for IMAGE_ICON and
// IMAGE_CURSOR, of an HBITMAP for IMAGE_BITMAP; null when the name is not registered as that
// kind or its file does not decode. hInst is not used: the program has one set of resources.
HANDLE LoadImage(HINSTANCE hInst, std::string_view name, UINT type, int cx, int cy, UINT fuLoad);
HICON LoadIcon(HINSTANCE hInstance, std::string_view lpIconName);
HICON LoadCursor(HINSTANCE hInstance, std::string_view lpCursorName);
HBITMAP LoadBitmap(HINSTANCE hInstance, std::string_view lpBitmapName);

}  // namespace platform
