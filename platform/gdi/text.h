// Text output: TextOut and ExtTextOut with the DC's font, text colour, background mode,
// alignment and current position, and DrawText's line layout inside a rectangle.
//
// Glyphs are unhinted outlines whose 8-bit coverage is blended in the text colour; the DC's
// ROP2 does not apply. The font's escapement turns the baseline (and the glyphs with it)
// counter-clockwise about the reference point. In OPAQUE mode each text cell (the advance by
// the cell height) is filled with the background colour first. Between BeginPath and EndPath
// the glyph outlines are added to the path instead, as closed figures.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

// SetTextAlign flags: one horizontal, one vertical, and whether the current position is the
// reference point and moves past the text.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
// With DT_WORDBREAK, a word wider than the whole rectangle is broken after the last character
// that fits, as a multi-line edit control breaks it, instead of running out of the rectangle.
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;

namespace gdi {

// What a recording DC receives for each piece of text output, in its device pixels.
struct TextRecord {
  std::string text;       // UTF-8
  POINT reference{0, 0};  // the reference point the call used (the current position with TA_UPDATECP)
  UINT align = 0;
  // The pen position of the first glyph on the baseline, pixel (x, y) covering
  // [x, x + 1) x [y, y + 1): the cell's top-left corner lies `ascent` above it.
  double origin_x = 0;
  double origin_y = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  LOGFONT font{};      // as created
  std::string family;  // the installed family that draws it
  double em_pixels = 0;
  double stretch = 1;  // horizontal scale of the glyphs
  int ascent = 0;
  int descent = 0;
  std::vector<int> advances;  // per code point, in pixels
  COLORREF color = 0;
  bool opaque = false;  // the cells are filled with `background` first
  COLORREF background = 0;
  std::optional<RECT> opaque_rect;  // ExtTextOut's ETO_OPAQUE rectangle
  std::optional<RECT> clip_rect;    // ExtTextOut's ETO_CLIPPED rectangle
};

// A DcRecorder that also implements this receives the text drawn on its DC.
class TextRecorder {
 public:
  virtual ~TextRecorder() = default;
  virtual void text(const TextRecord& record) = 0;
};

}  // namespace gdi

// Previous alignment; GDI_ERROR for a bad DC.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// Extra pixels after each character in output and extents; previous value, or 0x80000000.
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);

bool TextOut(HDC hdc, int x, int y, std::string_view lpString);
// lpDx, when not empty, gives the advance of each code point (it must have one per code
// point). ETO_OPAQUE fills lprect with the background colour first; ETO_CLIPPED keeps the
// text inside lprect.
bool ExtTextOut(HDC hdc, int x, int y, UINT fuOptions, const RECT* lprect,
                std::string_view lpString, std::span<const int> lpDx);

// Lays the text out in the rectangle and draws it with the DC's font and colours, as the
// formats say: the alignments (vertical ones for single lines only), SINGLELINE, WORDBREAK,
// EXPANDTABS (stops every 8 average characters), NOPREFIX ("&" otherwise underlines the next
// character and "&&" shows one), CALCRECT (sets the rectangle's right and bottom to bound the
// text, draws nothing), NOCLIP, EXTERNALLEADING and END_ELLIPSIS (lines too wide end in
// "..."). Lines end at CR LF, CR or LF unless SINGLELINE. Returns the text's height, or with
// VCENTER or BOTTOM the offset from the rectangle's top to the text's bottom; 0 on failure.
int DrawText(HDC hdc, std::string_view lpchText, RECT* lprc, UINT format);

}  // namespace platform
