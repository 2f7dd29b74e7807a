// Fonts: logical fonts made from a LOGFONT, selected into DCs, measured and enumerated.
//
// Faces resolve through fontconfig (Arial, MS Sans Serif, MS Shell Dlg, System and Tahoma
// draw with Liberation Sans, Times New Roman with Liberation Serif, Courier New with Liberation
// Mono) and code points a face lacks are drawn from DejaVu Sans. Metrics follow the Windows
// rule from the OS/2 table: a positive height is the cell height (winAscent + winDescent) with
// ascent = round(height * winAscent / (winAscent + winDescent)); a negative height is the em
// height; a width scales the glyphs so that the average character is that wide. Advances are
// the unhinted glyph advances rounded to whole pixels, one per code point, without kerning.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

// Weights.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;

// Character sets.
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;

// Precision, quality, pitch and family values (kept in the LOGFONT; the engine draws every
// font as an unhinted outline whatever they say).
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STROKE_PRECIS = 3;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE OUT_OUTLINE_PRECIS = 8;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
inline constexpr BYTE CLIP_LH_ANGLES = 16;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// tmPitchAndFamily bits. As on Windows, TMPF_FIXED_PITCH set means a variable-pitch font.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// EnumFontFamiliesEx font types.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// A logical font. The face name is UTF-8, at most 31 bytes, cut at a character boundary.
struct LOGFONT {
  LONG lfHeight;      // > 0 cell height, < 0 em height, 0 the default (an em of 13 pixels)
  LONG lfWidth;       // 0 natural, else the average character width
  LONG lfEscapement;  // tenths of a degree, counter-clockwise; the glyphs turn with the line
  LONG lfOrientation;
  LONG lfWeight;      // 600 and above draw the bold face
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct NEWTEXTMETRIC {
  TEXTMETRIC tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct NEWTEXTMETRICEX {
  NEWTEXTMETRIC ntmTm;
  FONTSIGNATURE ntmFontSig;
};
struct ENUMLOGFONTEX {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE];
  char elfStyle[LF_FACESIZE];
  char elfScript[LF_FACESIZE];
};

// Called once per family; returning 0 ends the enumeration.
using FONTENUMPROC =
    std::function<int(const ENUMLOGFONTEX*, const NEWTEXTMETRICEX*, DWORD, LPARAM)>;

namespace gdi {

class RealizedFont;

class Font final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Font;
  explicit Font(const LOGFONT& lf) : lf_(lf) {}
  ObjectKind kind() const override { return kKind; }
  int get_object(int size, void* out) const override;  // LOGFONT
  const LOGFONT& logfont() const { return lf_; }
  // The font the engine draws with (made on first use); null when no font file opens.
  std::shared_ptr<const RealizedFont> realized() const;

 private:
  LOGFONT lf_;
  mutable std::shared_ptr<const RealizedFont> realized_;  // made on first use
};

// The DC's selected font (the system font when none is), with its LOGFONT.
struct DcFont {
  std::shared_ptr<const RealizedFont> realized;
  LOGFONT logfont{};
};
std::optional<DcFont> dc_font(HDC hdc);

// The face name copied into a LOGFONT: at most 31 bytes, not splitting a character.
void set_face_name(LOGFONT& lf, std::string_view face);

}  // namespace gdi

HFONT CreateFontIndirect(const LOGFONT* lplf);
HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                 DWORD iPitchAndFamily, std::string_view pszFaceName);

// Metrics of the DC's font; tmCharSet is face_charset of its face.
bool GetTextMetrics(HDC hdc, TEXTMETRIC* lptm);
// The advance of the text (plus the DC's character extra per code point) and the cell height.
bool GetTextExtentPoint32(HDC hdc, std::string_view lpString, SIZE* psizl);
// lpnDx receives the extent after each code point (running sums), as far as it has room.
// With lpnFit, it counts the code points that fit in nMaxExtent and lpnDx stops there.
bool GetTextExtentExPoint(HDC hdc, std::string_view lpszString, int nMaxExtent, int* lpnFit,
                          std::span<int> lpnDx, SIZE* lpSize);

// Each family of font_families() once, sorted case-blind (Arial, Times New Roman and Courier
// New included where their Liberation face is installed). A face name in the LOGFONT limits
// the list to that family; a character set other than DEFAULT_CHARSET to the families of that
// set. Returns the callback's last result (1 when it was never called); 0 for a null or dead
// DC.
int EnumFontFamiliesEx(HDC hdc, const LOGFONT* lpLogfont, const FONTENUMPROC& lpProc,
                       LPARAM lParam, DWORD dwFlags);

// The character set a standard font object reports for a face: SYMBOL_CHARSET for symbol
// fonts, else ANSI_CHARSET.
BYTE face_charset(std::string_view face);

}  // namespace platform
