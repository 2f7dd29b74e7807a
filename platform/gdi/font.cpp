/*
 * Turns LOGFONT descriptions into font objects behind handles, and answers metric, text extent and
 * family enumeration queries about them. CreateFont and the stock font factory both end in
 * CreateFontIndirect, which stores a copy of the description with its face name cut to fit. The
 * real font is looked up later: the metric and extent calls go through dc_font, which takes the
 * DC's selected font and has it realized on first use, under one mutex shared by all fonts.
 * Enumeration needs a valid DC but does not use its selected font.
 */
#include "platform/gdi/font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/fonts.h"
#include "platform/core/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/objects.h"

namespace platform {
namespace gdi {
namespace {

std::string face_of(const LOGFONT& lf) {
  // A name that fills the whole array has no terminator, so the length search must stop at
  // LF_FACESIZE.
  return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

// Reduces a LOGFONT to what the font engine matches on. The height keeps its sign, and weight
// becomes a yes or no: FW_MEDIUM (500) asks for a regular face, FW_SEMIBOLD (600) for a bold one.
FontRequest request_of(const LOGFONT& lf) {
  FontRequest r;
  r.face = face_of(lf);
  r.height = lf.lfHeight;
  // The absolute value of INT32_MIN does not fit in an int, so that width is passed on as 0.
  r.width = lf.lfWidth == INT32_MIN ? 0 : std::abs(lf.lfWidth);
  r.bold = lf.lfWeight >= FW_SEMIBOLD;
  r.italic = lf.lfItalic != 0;
  return r;
}

LOGFONT make_logfont(int height, int weight, std::string_view face, BYTE pitch_and_family) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = pitch_and_family;
  set_face_name(lf, face);
  return lf;
}

// The stock fonts: the fixed ones Liberation Mono of a 13-pixel em, the GUI and variable ones
// Liberation Sans of 11 pixels (8 points at 96 dpi), the system font Liberation Sans bold of
// 13 pixels.
HFONT make_stock_font(int index) {
  switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
      const LOGFONT lf = make_logfont(-13, FW_NORMAL, "Liberation Mono", FIXED_PITCH | FF_MODERN);
      return CreateFontIndirect(&lf);
    }
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: {
      const LOGFONT lf = make_logfont(-11, FW_NORMAL, "Liberation Sans", VARIABLE_PITCH | FF_SWISS);
      return CreateFontIndirect(&lf);
    }
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: {
      const LOGFONT lf = make_logfont(-13, FW_BOLD, "Liberation Sans", VARIABLE_PITCH | FF_SWISS);
      return CreateFontIndirect(&lf);
    }
    default: return nullptr;
  }
}

// The drawing layer asks for stock fonts through this factory; it is installed when the
// library loads, before any DC can be made.
struct InstallStockFonts {
  InstallStockFonts() { set_stock_font_factory(&make_stock_font); }
} const install_stock_fonts;

// A function-local static is built on first call, so the lock is ready even for code that runs
// while the library is still loading.
std::mutex& realize_mutex() {
  static std::mutex m;
  return m;
}

// Cuts the name to N - 1 bytes and zeroes the whole array first, so a terminator always follows
// and no old bytes stay behind a shorter name.
template <std::size_t N>
void copy_name(char (&out)[N], std::string_view name) {
  const std::string_view cut = text::cut_bytes(name, N - 1);
  std::memset(out, 0, N);
  std::memcpy(out, cut.data(), cut.size());
}

}  // namespace

// A null buffer asks for the size needed. A buffer too small for a whole LOGFONT gets 0 and is
// left untouched; a larger one has only its first sizeof(LOGFONT) bytes written.
int Font::get_object(int size, void* out) const {
  if (out == nullptr) return int(sizeof(LOGFONT));
  if (size < int(sizeof(LOGFONT))) return 0;
  std::memcpy(out, &lf_, sizeof(LOGFONT));
  return int(sizeof(LOGFONT));
}

// The result is kept for later calls. A null result is not remembered as a failure: realized_
// stays empty, so the next call tries again.
std::shared_ptr<const RealizedFont> Font::realized() const {
  std::lock_guard lock(realize_mutex());
  if (!realized_) realized_ = realize_font(request_of(lf_));
  return realized_;
}

// Gives nullopt for an unknown DC, when no font can be found, or when realizing fails, so callers
// may use `realized` without testing it.
std::optional<DcFont> dc_font(HDC hdc) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc) return std::nullopt;
  std::shared_ptr<Font> font = std::dynamic_pointer_cast<Font>(dc->state().font.shared());
  // The cast above yields null when nothing is selected or the object is not a Font; the system
  // font then stands in.
  if (!font) font = find_object<Font>(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  if (!font) return std::nullopt;
  DcFont out{font->realized(), font->logfont()};
  if (!out.realized) return std::nullopt;
  return out;
}

void set_face_name(LOGFONT& lf, std::string_view face) { copy_name(lf.lfFaceName, face); }

}  // namespace gdi

HFONT CreateFontIndirect(const LOGFONT* lplf) {
  if (!lplf) return nullptr;
  LOGFONT lf = *lplf;
  // Re-cut the name so that a name filled to the last byte never ends mid-character.
  gdi::set_face_name(lf, gdi::face_of(*lplf));
  return add_object<HFONT>(std::make_shared<gdi::Font>(lf));
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                 DWORD iPitchAndFamily, std::string_view pszFaceName) {
  LOGFONT lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = bItalic ? 1 : 0;
  lf.lfUnderline = bUnderline ? 1 : 0;
  // The flags arrive as DWORDs and any nonzero value is stored as 1, while the casts below keep
  // only the low eight bits.
  lf.lfStrikeOut = bStrikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  gdi::set_face_name(lf, pszFaceName);
  return CreateFontIndirect(&lf);
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
  if (!lptm) return false;
  const std::optional<gdi::DcFont> font = gdi::dc_font(hdc);
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  if (!font || !dc) return false;
  const gdi::FontMetrics& m = font->realized->metrics();
  // Filled locally and copied out at the end, so a failed call leaves the caller's structure as it
  // was.
  TEXTMETRIC tm{};
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internal_leading;
  tm.tmExternalLeading = m.external_leading;
  tm.tmAveCharWidth = m.ave_char_width;
  tm.tmMaxCharWidth = m.max_char_width;
  tm.tmWeight = m.weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = dc->dpi();
  tm.tmDigitizedAspectY = dc->dpi();
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font->logfont.lfItalic ? 1 : 0;
  tm.tmUnderlined = font->logfont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font->logfont.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH has the reverse of its apparent meaning in the Windows API: the bit is set
  // for variable-pitch fonts, hence the 0 for fixed ones.
  tm.tmPitchAndFamily = static_cast<BYTE>(
      (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
      (m.fixed_pitch ? FF_MODERN : m.serif ? FF_ROMAN : FF_SWISS));
  tm.tmCharSet = m.charset;
  *lptm = tm;
  return true;
}

// Measures the string with a running sum of advance plus extra spacing. With advances of 7, 7 and
// 7, no extra and a maximum of 15, the sums are 7, 14 and 21: *lpnFit becomes 2, lpnDx receives 7
// and 14, and lpSize->cx is still 21, the whole string.
bool GetTextExtentExPoint(HDC hdc, std::string_view lpszString, int nMaxExtent, int* lpnFit,
                          std::span<int> lpnDx, SIZE* lpSize) {
  const std::optional<gdi::DcFont> font = gdi::dc_font(hdc);
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  if (!font || !dc) return false;
  const int extra = dc->state().text_char_extra;
  // Fit count and lpnDx positions therefore count decoded characters, not bytes of the string.
  const std::u32string cps = text::to_u32(lpszString);
  std::int64_t sum = 0;
  std::size_t fit = 0;
  bool fitting = true;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    sum += std::int64_t(font->realized->advance(cps[i])) + extra;
    // Once one character overruns, counting stops for good; a negative extra could otherwise bring
    // the sum back under the limit later.
    if (fitting && sum <= nMaxExtent) ++fit;
    else fitting = false;
    // Without lpnFit the maximum has no effect on lpnDx, which is filled as far as it reaches.
    const std::size_t shown = lpnFit ? fit : cps.size();
    if (i < lpnDx.size() && i < shown)
      lpnDx[i] = static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  }
  if (lpnFit) *lpnFit = static_cast<int>(fit);
  if (lpSize) {
    lpSize->cx = static_cast<LONG>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    lpSize->cy = font->realized->metrics().height;
  }
  return true;
}

bool GetTextExtentPoint32(HDC hdc, std::string_view lpString, SIZE* psizl) {
  if (!psizl) return false;
  // The maximum of 0 is harmless here, since neither a fit count nor positions are requested.
  return GetTextExtentExPoint(hdc, lpString, 0, nullptr, {}, psizl);
}

// Returns the last callback's value, 1 when no family matched, and 0 for a bad DC, an empty
// callback or an enumeration the callback stopped.
int EnumFontFamiliesEx(HDC hdc, const LOGFONT* lpLogfont, const FONTENUMPROC& lpProc,
                       LPARAM lParam, DWORD /*dwFlags*/) {
  if (!hdc || !gdi::find_dc(hdc) || !lpProc) return 0;
  const std::string wanted = lpLogfont ? gdi::face_of(*lpLogfont) : std::string();
  const BYTE charset = lpLogfont ? lpLogfont->lfCharSet : DEFAULT_CHARSET;
  int result = 1;
  for (const std::string& family : font_families()) {
    if (!wanted.empty() && text::compare_case_blind(wanted, family) != 0) continue;
    // Only a character-set filter needs the font files opened.
    const BYTE family_charset = charset == DEFAULT_CHARSET ? ANSI_CHARSET : face_charset(family);
    if (charset != DEFAULT_CHARSET && family_charset != charset) continue;
    ENUMLOGFONTEX elf{};
    elf.elfLogFont.lfWeight = FW_NORMAL;
    elf.elfLogFont.lfCharSet = family_charset;
    elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
    elf.elfLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
    elf.elfLogFont.lfQuality = DRAFT_QUALITY;
    gdi::set_face_name(elf.elfLogFont, family);
    gdi::copy_name(elf.elfFullName, family);
    gdi::copy_name(elf.elfStyle, "Regular");
    gdi::copy_name(elf.elfScript, family_charset == SYMBOL_CHARSET ? "Symbol" : "Western");
    NEWTEXTMETRICEX ntm{};
    ntm.ntmTm.tm.tmWeight = FW_NORMAL;
    ntm.ntmTm.tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE;
    ntm.ntmTm.tm.tmCharSet = family_charset;
    // Both structures live only for this pass of the loop, so a callback must copy whatever it
    // wants to keep.
    result = lpProc(&elf, &ntm, TRUETYPE_FONTTYPE, lParam);
    if (result == 0) break;
  }
  return result;
}

BYTE face_charset(std::string_view face) { return gdi::file_charset(face); }

}  // namespace platform
