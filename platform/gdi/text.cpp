/*
 * Draws text at an angle, aligned to a reference point, and lays out DrawText's lines. ExtTextOut
 * turns its arguments and the DC's settings into one Output; DrawText strips "&" prefixes, splits,
 * wraps and shortens the text, then makes one Output per line. Both end in output(), which moves
 * the current position if asked and then sends the glyphs to one of three places: the open path,
 * the DC's recorder or the pixels. Alignment, current position, clip and colours live in the DC's
 * shared state, so a temporary change such as ClipTo's must be undone. Sums are kept in 64 bits or
 * floating point and clamped when they return to int coordinates.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "platform/core/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/path_figures.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

namespace platform {
namespace gdi {
namespace {

// The alignments are values within a bit field, not independent flags: TA_CENTER contains the bit
// of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. Mask first and compare the whole value; testing
// a single bit would mix them up.
constexpr UINT kHorizontalMask = TA_LEFT | TA_RIGHT | TA_CENTER;
constexpr UINT kVerticalMask = TA_TOP | TA_BOTTOM | TA_BASELINE;

// Saturates at the limits of int instead of wrapping round, so an extreme coordinate stays on its
// own side.
int clamp_int(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The geometry of one text output: the baseline's direction and the first glyph's origin, in
// pixel-corner coordinates (pixel (x, y) covers [x, x + 1) x [y, y + 1)).
struct Baseline {
  // In radians, counter-clockwise.
  double angle = 0;
  double bx = 1, by = 0;  // along the baseline
  double dx = 0, dy = 1;  // down, across it
  double ox = 0, oy = 0;  // the first glyph's pen position
  // The exact comparison is sound because place() leaves the angle at its initial 0 unless the
  // text is turned.
  bool turned() const { return angle != 0; }
  // Maps a distance along the baseline and one down across it to the screen. Negative `down` is
  // above the baseline, towards the ascent.
  double x_at(double along, double down) const { return ox + along * bx + down * dx; }
  double y_at(double along, double down) const { return oy + along * by + down * dy; }
};

// Finds the first glyph's pen position by moving from the reference point along the baseline for
// the horizontal alignment and across it for the vertical one. With ascent 10 and total 29,
// right-top text at (40, 40) starts at (11, 50).
Baseline place(const LOGFONT& lf, const FontMetrics& m, POINT ref, UINT align, std::int64_t total) {
  Baseline b;
  // Whole turns reduce to 0 and so take the unturned path with its exact unit vectors.
  const int tenths = lf.lfEscapement % 3600;
  if (tenths != 0) {
    // Tenths of a degree to radians: 900 becomes pi / 2, which makes the baseline point up the
    // screen, (0, -1), and "down" point right, (1, 0).
    b.angle = tenths * std::numbers::pi / 1800.0;
    const double c = std::cos(b.angle), s = std::sin(b.angle);
    // Counter-clockwise on a screen whose y runs down.
    b.bx = c;
    b.by = -s;
    b.dx = s;
    b.dy = c;
  }
  double along = 0;
  switch (align & kHorizontalMask) {
    case TA_RIGHT: along = -double(total); break;
    // Integer division keeps unturned text on whole pixels: 29 / 2 = 14, not 14.5.
    case TA_CENTER: along = -double(total / 2); break;
    default: break;
  }
  double down = 0;
  switch (align & kVerticalMask) {
    case TA_BASELINE: down = 0; break;
    // The reference point is the cell's bottom edge, so the baseline lies one descent above it.
    case TA_BOTTOM: down = -m.descent; break;
    // TA_TOP: the baseline lies one ascent below the reference point.
    default: down = m.ascent; break;
  }
  b.ox = ref.x + along * b.bx + down * b.dx;
  b.oy = ref.y + along * b.by + down * b.dy;
  return b;
}

// Paints a band along the baseline, from `along0` to `along1` and from `down0` to `down1`
// across it, in a solid colour without ROP2 (text backgrounds, underlines, strike-outs).
void fill_band(HDC hdc, Dc& dc, const Baseline& b, double along0, double along1, double down0,
               double down1, COLORREF color) {
  if (!b.turned()) {
    const RECT r{clamp_int(std::llround(b.ox + along0)), clamp_int(std::llround(b.oy + down0)),
                 clamp_int(std::llround(b.ox + along1)), clamp_int(std::llround(b.oy + down1))};
    // Unturned bands are plain rectangles, with edges rounded to whole pixels.
    fill_solid_rect(hdc, r, color);
    return;
  }
  // A turned band is a polygon; the centre rule takes the pixels whose centres lie inside.
  std::vector<FixedPoint> corners;
  // The corners go round the band in order; swapping two would make the outline cross itself.
  const std::array<std::array<double, 2>, 4> at{{{along0, down0}, {along1, down0},
                                                 {along1, down1}, {along0, down1}}};
  for (const auto& p : at) {
    // Half a pixel is taken off to get from corner to centre coordinates, where a pixel's centre
    // has whole numbers. The clamp keeps the value, times 16 below, within 32 bits: 1e6 * 16 =
    // 1.6e7.
    const double x = std::clamp(b.x_at(p[0], p[1]) - 0.5, -1e6, 1e6);
    const double y = std::clamp(b.y_at(p[0], p[1]) - 0.5, -1e6, 1e6);
    // Fixed point with 16 steps to the pixel.
    corners.push_back(FixedPoint{static_cast<std::int32_t>(std::llround(x * 16)),
                                 static_cast<std::int32_t>(std::llround(y * 16))});
  }
  const std::vector<std::vector<FixedPoint>> polygons{corners};
  const RECT limit = dc.visible_bounds();
  // R2_COPYPEN is passed explicitly so that the DC's own ROP2 has no effect on text.
  paint_pixels(dc, fill_polygons(polygons, ALTERNATE, &limit), solid_paint(dc, color), R2_COPYPEN);
}

// The clip narrowed to a rectangle while text is drawn; the DC's own clip comes back after.
class ClipTo {
 public:
  // A null rectangle makes the object do nothing, which lets callers declare it unconditionally.
  // The Dc is held by reference and must outlive it.
  ClipTo(Dc& dc, const RECT* rect) : dc_(dc), saved_(dc.state().clip), active_(rect != nullptr) {
    if (!active_) return;
    const PixelSet r = PixelSet::rect(rect->left, rect->top, rect->right, rect->bottom);
    // The old clip is intersected, so the area can shrink but not grow. If the DC had no clip, the
    // rectangle alone becomes the clip.
    dc.state().clip = saved_ ? PixelSet::combine(*saved_, r, RGN_AND) : r;
  }
  ~ClipTo() {
    if (active_) dc_.state().clip = std::move(saved_);
  }
  // A copy would restore the clip a second time, possibly over a later change.
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  Dc& dc_;
  // Empty if the DC had no clip, and restored as such.
  std::optional<PixelSet> saved_;
  bool active_;
};

// One run of text, ready to draw. The rectangle and the text are borrowed, so the caller's objects
// must live until output() returns.
struct Output {
  POINT at{0, 0};
  UINT align = 0;  // TA_ flags; with TA_UPDATECP the current position is used instead of `at`
  UINT options = 0;
  const RECT* rect = nullptr;
  std::u32string_view text;
  // Must be at least as long as the text, because output() indexes it without a check.
  std::vector<int> advances;  // one per code point
  // May be shorter than the text or empty; code points past its end are drawn normally.
  std::vector<bool> blank;    // code points drawn as nothing (expanded tabs)
};

std::vector<int> natural_advances(const RealizedFont& font, std::u32string_view text, int extra) {
  std::vector<int> out;
  out.reserve(text.size());
  // Added in 64 bits, so a large extra spacing saturates instead of overflowing.
  for (char32_t cp : text) out.push_back(clamp_int(std::int64_t(font.advance(cp)) + extra));
  return out;
}

// Draws one run and is the common end of ExtTextOut and DrawText. The position is updated first,
// so it also moves when the text goes to a path or a recorder. Returns false without a DC or font,
// or when the path refuses the points.
bool output(HDC hdc, const Output& o) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  const std::optional<DcFont> font = dc_font(hdc);
  if (!dc || !font) return false;
  DcState& state = dc->state();
  const FontMetrics& m = font->realized->metrics();
  std::int64_t total = 0;
  for (int a : o.advances) total += a;
  // Copied before the update below, so the text itself still starts from the old position.
  const POINT ref = (o.align & TA_UPDATECP) ? state.current : o.at;
  const Baseline b = place(font->logfont, m, ref, o.align, total);

  if ((o.align & TA_UPDATECP)) {
    // The position moves to the far end of the text: forwards for left alignment, backwards for
    // right, not at all for centred. Right-aligned at x = 68 with a total of 29, it becomes 39.
    const double sign = (o.align & kHorizontalMask) == TA_RIGHT    ? -1
                        : (o.align & kHorizontalMask) == TA_CENTER ? 0
                                                                    : 1;
    state.current = POINT{clamp_int(std::llround(std::nearbyint(ref.x + sign * total * b.bx))),
                          clamp_int(std::llround(std::nearbyint(ref.y + sign * total * b.by)))};
  }

  // An open path takes the outlines alone; backgrounds, underlines and the rectangle are skipped
  // by the return below.
  if (path_is_open(hdc)) {
    std::vector<FixedPoint> points;
    std::vector<BYTE> types;
    std::int64_t along = 0;
    for (std::size_t i = 0; i < o.text.size(); ++i) {
      if (!(i < o.blank.size() && o.blank[i]))
        font->realized->outline(o.text[i], GlyphPlacement{b.x_at(double(along), 0),
                                                          b.y_at(double(along), 0), b.angle},
                                points, types);
      // Blank code points advance too, or the text after a tab would slide back.
      along += o.advances[i];
    }
    // Text without outlines succeeds without touching the path.
    return points.empty() || path_add(hdc, points, types);
  }

  // A DC with a recorder paints nothing here. The text is handed over if the recorder takes text,
  // and the call succeeds either way.
  if (DcRecorder* recorder = dc->recorder()) {
    if (auto* texts = dynamic_cast<TextRecorder*>(recorder)) {
      TextRecord r;
      r.text = text::from_u32(o.text);
      r.reference = ref;
      r.align = o.align;
      // The origin has the alignment worked in already, while `reference` and `align` keep what
      // the caller gave.
      r.origin_x = b.ox;
      r.origin_y = b.oy;
      r.escapement = font->logfont.lfEscapement;
      r.font = font->logfont;
      r.family = font->realized->family();
      r.em_pixels = font->realized->em_pixels();
      r.stretch = font->realized->stretch();
      r.ascent = m.ascent;
      r.descent = m.descent;
      r.advances = o.advances;
      r.color = state.text_color;
      r.opaque = state.bk_mode == OPAQUE;
      r.background = state.bk_color;
      // The rectangle is recorded once per use, and just for the flags that are set.
      if (o.rect && (o.options & ETO_OPAQUE)) r.opaque_rect = *o.rect;
      if (o.rect && (o.options & ETO_CLIPPED)) r.clip_rect = *o.rect;
      texts->text(r);
    }
    return true;
  }

  // Filled before the clip is narrowed and before the text, which then lies on top.
  if (o.rect && (o.options & ETO_OPAQUE)) fill_solid_rect(hdc, *o.rect, state.bk_color);
  const ClipTo clip(*dc, (o.options & ETO_CLIPPED) ? o.rect : nullptr);
  // The background of the whole run is painted before the first glyph, so a glyph that reaches
  // into its neighbour's cell is not covered over. Nothing is painted when the advances add up to
  // zero or less.
  if (state.bk_mode == OPAQUE && total > 0)
    fill_band(hdc, *dc, b, 0, double(total), -m.ascent, m.descent, state.bk_color);

  const RECT limit = dc->visible_bounds();
  if (limit.right > limit.left && limit.bottom > limit.top) {
    std::int64_t along = 0;
    for (std::size_t i = 0; i < o.text.size(); ++i) {
      if (!(i < o.blank.size() && o.blank[i])) {
        // The pen position comes from the sum of the advances each time, so rounding on turned
        // text does not build up from glyph to glyph.
        const GlyphCoverage g = font->realized->coverage(
            o.text[i], GlyphPlacement{b.x_at(double(along), 0), b.y_at(double(along), 0), b.angle},
            limit);
        if (!g.coverage.empty())
          blend_coverage(hdc, g.left, g.top, g.width, g.height, g.coverage, std::size_t(g.width),
                         state.text_color);
      }
      along += o.advances[i];
    }
  }
  // The bar runs over the full advance, blanks included, at an offset counted down from the
  // baseline. The narrowed clip still applies, since `clip` lives to the end of the function.
  if (total > 0 && font->logfont.lfUnderline)
    fill_band(hdc, *dc, b, 0, double(total), m.underline_offset,
              m.underline_offset + m.underline_thickness, state.text_color);
  if (total > 0 && font->logfont.lfStrikeOut)
    fill_band(hdc, *dc, b, 0, double(total), m.strikeout_offset,
              m.strikeout_offset + m.strikeout_thickness, state.text_color);
  return true;
}

// DrawText's layout. A character of the text after "&" processing, with whether it is shown
// underlined.
struct Char {
  char32_t cp;
  bool underline = false;
};
using Line = std::vector<Char>;

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

// Measures and breaks lines for one font and one set of DrawText flags. A tab's width depends on
// where it starts, so widths have to be summed from the start of a line and cannot be cached per
// character. The font is held by reference and must outlive the object.
class Layout {
 public:
  Layout(const RealizedFont& font, int extra, UINT format)
      : font_(font),
        extra_(extra),
        expand_tabs_((format & DT_EXPANDTABS) != 0),
        break_words_((format & DT_EDITCONTROL) != 0),
        tab_width_(std::max(1, 8 * font.metrics().ave_char_width)) {}

  // The advance of a character that starts at x (tabs run to the next stop).
  int advance(char32_t c, std::int64_t x) const {
    if (c == U'\t' && expand_tabs_) {
      // The next stop strictly after x: with stops every 48, a tab at 6 is 42 wide, and one at
      // exactly 48 runs the full 48 to 96.
      const std::int64_t stop = (x / tab_width_ + 1) * tab_width_;
      return clamp_int(stop - x);
    }
    return clamp_int(std::int64_t(font_.advance(c)) + extra_);
  }
  // Walks the line in the same way as width(), so these advances add up to the measured width.
  std::vector<int> advances(const Line& line) const {
    std::vector<int> out;
    std::int64_t x = 0;
    for (const Char& c : line) {
      out.push_back(advance(c.cp, x));
      x += out.back();
    }
    return out;
  }
  std::int64_t width(const Line& line) const {
    std::int64_t x = 0;
    for (const Char& c : line) x += advance(c.cp, x);
    return x;
  }
  bool drawn_blank(char32_t c) const { return c == U'\t' && expand_tabs_; }

  // Greedy word wrapping: a word goes to the next line when it would end past max_width; the
  // blanks at a break are dropped. A word wider than the whole width stands on a line alone, or
  // with DT_EDITCONTROL runs on over as many lines as it needs (at least a character each).
  std::vector<Line> wrap(const Line& line, std::int64_t max_width) const {
    std::vector<Line> out;
    for (Line& l : wrap_words(line, max_width)) {
      // A word alone on its line may still be too wide; unless DT_EDITCONTROL asks for splitting,
      // it stays whole.
      if (!break_words_ || width(l) <= max_width) {
        out.push_back(std::move(l));
        continue;
      }
      Line part;
      std::int64_t x = 0;
      for (const Char& c : l) {
        const std::int64_t next = x + advance(c.cp, x);
        // A part takes its first character even if that is too wide. Without the check on `part`,
        // a width smaller than one character would yield empty lines.
        if (!part.empty() && next > max_width) {
          out.push_back(std::move(part));
          part.clear();
          x = 0;
        }
        // Measured again because x may just have gone back to 0, which changes the width of a tab.
        x += advance(c.cp, x);
        part.push_back(c);
      }
      out.push_back(std::move(part));
    }
    return out;
  }

  std::vector<Line> wrap_words(const Line& line, std::int64_t max_width) const {
    std::vector<Line> out;
    Line current;
    std::int64_t x = 0;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
      // The blanks before the next word, then the word.
      std::size_t word = i;
      while (word < n && is_blank(line[word].cp)) ++word;
      std::size_t end = word;
      while (end < n && !is_blank(line[end].cp)) ++end;
      // Measured on from the current x, so that tabs among the blanks reach the right stops.
      std::int64_t wx = x;
      for (std::size_t k = i; k < end; ++k) wx += advance(line[k].cp, wx);
      // Three conditions guard a break: the line has something on it, so no empty line appears
      // before a long first word; the word would end too far right; and there is a word at all, so
      // trailing blanks stay where they are.
      if (!current.empty() && wx > max_width && end > word) {
        out.push_back(std::move(current));
        current.clear();
        x = 0;
        // Copying starts at the word and not at i, which drops the blanks at the break.
        for (std::size_t k = word; k < end; ++k) {
          x += advance(line[k].cp, x);
          current.push_back(line[k]);
        }
      } else {
        for (std::size_t k = i; k < end; ++k) current.push_back(line[k]);
        x = wx;
      }
      i = end;
    }
    // Also reached for an empty line, which comes back as one empty line and so keeps its height.
    out.push_back(std::move(current));
    return out;
  }

  // The line cut so that it and "..." fit in max_width.
  Line ellipsis(const Line& line, std::int64_t max_width) const {
    if (width(line) <= max_width) return line;
    // The dots measure the same wherever they start: only tabs depend on their position.
    const std::int64_t dots = 3 * std::int64_t(advance(U'.', 0));
    std::size_t keep = 0;
    std::int64_t x = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      x += advance(line[i].cp, x);
      // Stops at the first character that leaves no room for the dots. "Korvo Korvo" in the width
      // of "Kor..." keeps three characters.
      if (x + dots > max_width) break;
      keep = i + 1;
    }
    Line cut(line.begin(), line.begin() + std::ptrdiff_t(keep));
    // If not even the dots fit, nothing else is kept and the result is wider than max_width.
    cut.insert(cut.end(), 3, Char{U'.'});
    return cut;
  }

 private:
  const RealizedFont& font_;
  int extra_;
  bool expand_tabs_;
  bool break_words_;
  int tab_width_;
};

// "&x" shows x underlined, "&&" shows "&"; a last lone "&" shows nothing.
Line apply_prefixes(const std::u32string& text, bool prefixes) {
  Line out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == U'&') {
      if (i + 1 >= text.size()) break;
      ++i;
      // The second "&" of a pair is shown without an underline: "a&&b" becomes "a&b".
      out.push_back(Char{text[i], text[i] != U'&'});
      continue;
    }
    out.push_back(Char{text[i], false});
  }
  return out;
}

std::vector<Line> split_lines(const Line& text, bool single) {
  // Starting with one line gives empty text one line's height; a break at the end likewise adds an
  // empty last line.
  std::vector<Line> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i].cp;
    // For a single line, break characters stay in the text like others.
    if (!single && (c == U'\r' || c == U'\n')) {
      // Skips the "\n" of a "\r\n" pair, which would otherwise count as a second break.
      if (c == U'\r' && i + 1 < text.size() && text[i + 1].cp == U'\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(text[i]);
  }
  return lines;
}

}  // namespace
}  // namespace gdi

UINT SetTextAlign(HDC hdc, UINT align) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  if (!dc) return GDI_ERROR;
  return std::exchange(dc->state().text_align, align);
}

UINT GetTextAlign(HDC hdc) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  return dc ? dc->state().text_align : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  // The extra spacing may be negative, so failure needs a value far outside sensible spacings.
  if (!dc) return INT32_MIN;
  return std::exchange(dc->state().text_char_extra, extra);
}

int GetTextCharacterExtra(HDC hdc) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  return dc ? dc->state().text_char_extra : INT32_MIN;
}

bool ExtTextOut(HDC hdc, int x, int y, UINT fuOptions, const RECT* lprect,
                std::string_view lpString, std::span<const int> lpDx) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  const std::optional<gdi::DcFont> font = gdi::dc_font(hdc);
  if (!dc || !font) return false;
  // Output holds just a view of this string, so it must stay alive until output() has run.
  const std::u32string text = text::to_u32(lpString);
  gdi::Output o;
  o.at = POINT{x, y};
  o.align = dc->state().text_align;
  o.options = fuOptions;
  o.rect = lprect;
  o.text = text;
  if (lpDx.empty()) {
    // The DC's extra spacing goes into natural advances alone; advances given by the caller are
    // used as they are.
    o.advances = gdi::natural_advances(*font->realized, text, dc->state().text_char_extra);
  } else {
    // One advance is needed per code point, not per byte of the input. Surplus ones are ignored.
    if (lpDx.size() < text.size()) return false;
    o.advances.assign(lpDx.begin(), lpDx.begin() + std::ptrdiff_t(text.size()));
  }
  return gdi::output(hdc, o);
}

bool TextOut(HDC hdc, int x, int y, std::string_view lpString) {
  return ExtTextOut(hdc, x, y, 0, nullptr, lpString, {});
}

// Lays out all lines first, then measures or draws them. DT_CALCRECT writes the size into the
// rectangle and returns before anything is painted.
int DrawText(HDC hdc, std::string_view lpchText, RECT* lprc, UINT format) {
  const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
  const std::optional<gdi::DcFont> font = gdi::dc_font(hdc);
  if (!dc || !font || !lprc) return 0;
  const gdi::FontMetrics& m = font->realized->metrics();
  const gdi::Layout layout(*font->realized, dc->state().text_char_extra, format);
  const bool single = (format & DT_SINGLELINE) != 0;
  // Subtracted in 64 bits, since the edges may lie further apart than an int can hold.
  const std::int64_t box_width = std::int64_t(lprc->right) - lprc->left;
  const int line_height =
      m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);

  std::vector<gdi::Line> lines;
  // Prefixes are resolved before splitting and wrapping, so the layout measures just what is shown
  // and the underline marks travel with their characters.
  for (gdi::Line& l : gdi::split_lines(
           gdi::apply_prefixes(text::to_u32(lpchText), (format & DT_NOPREFIX) == 0), single)) {
    if ((format & DT_WORDBREAK) && !single) {
      for (gdi::Line& w : layout.wrap(l, box_width)) lines.push_back(std::move(w));
    } else {
      lines.push_back(std::move(l));
    }
  }
  // Runs after wrapping, so a word too wide for the rectangle is shortened on its own line.
  if (format & DT_END_ELLIPSIS)
    for (gdi::Line& l : lines) l = layout.ellipsis(l, box_width);

  const std::int64_t height = std::int64_t(line_height) * std::int64_t(lines.size());
  if (format & DT_CALCRECT) {
    std::int64_t widest = 0;
    for (const gdi::Line& l : lines) widest = std::max(widest, layout.width(l));
    // Left and top stay fixed. The right edge may move either way, as far as the widest line
    // needs.
    lprc->right = gdi::clamp_int(lprc->left + widest);
    lprc->bottom = gdi::clamp_int(lprc->top + height);
    return gdi::clamp_int(height);
  }

  std::int64_t top = lprc->top;
  // Vertical placement applies to single lines, and DT_BOTTOM wins over DT_VCENTER. In a rectangle
  // from 10 to 40, a 12-pixel line starts at 28 for the bottom and at 19 for the centre.
  if (single && (format & DT_BOTTOM)) top = std::int64_t(lprc->bottom) - line_height;
  else if (single && (format & DT_VCENTER))
    top = lprc->top + (std::int64_t(lprc->bottom) - lprc->top - line_height) / 2;

  // DrawText places text by the cell's top-left corner and leaves the current position alone,
  // whatever the DC's alignment says.
  const gdi::ClipTo clip(*dc, (format & DT_NOCLIP) ? nullptr : lprc);
  std::int64_t y = top;
  for (const gdi::Line& l : lines) {
    std::u32string text;
    std::vector<bool> blank;
    for (const gdi::Char& c : l) {
      text.push_back(c.cp);
      // Expanded tabs are marked blank, so they take up space without drawing a glyph.
      blank.push_back(layout.drawn_blank(c.cp));
    }
    gdi::Output o;
    o.text = text;
    o.advances = layout.advances(l);
    o.blank = std::move(blank);
    std::int64_t width = 0;
    for (int a : o.advances) width += a;
    std::int64_t x = lprc->left;
    // DT_RIGHT wins over DT_CENTER. Text wider than the rectangle gets an x left of it, and the
    // clip cuts off what sticks out.
    if (format & DT_RIGHT) x = std::int64_t(lprc->right) - width;
    else if (format & DT_CENTER) x = lprc->left + (box_width - width) / 2;
    o.at = POINT{gdi::clamp_int(x), gdi::clamp_int(y)};
    o.align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    gdi::output(hdc, o);
    // The underlines of "&" prefixes.
    std::int64_t cx = x;
    for (std::size_t i = 0; i < l.size(); ++i) {
      // The bars are painted straight onto the DC, so they are left out when a recorder takes its
      // output.
      if (l[i].underline && !dc->recorder()) {
        // y is the top of the cell; adding the ascent gives the baseline, from which the font's
        // underline offset counts.
        const std::int64_t base = y + m.ascent + m.underline_offset;
        gdi::fill_solid_rect(hdc,
                        RECT{gdi::clamp_int(cx), gdi::clamp_int(base),
                             gdi::clamp_int(cx + o.advances[i]),
                             gdi::clamp_int(base + m.underline_thickness)},
                        dc->state().text_color);
      }
      // Advances for characters without an underline too, so that cx stays at the current
      // character's left edge.
      cx += o.advances[i];
    }
    y += line_height;
  }
  // For a line placed by its centre or bottom, the result includes the gap above it: starting at
  // 19 in a rectangle from 10, 19 - 10 + 12 = 21.
  if (single && (format & (DT_VCENTER | DT_BOTTOM)))
    return gdi::clamp_int(top - lprc->top + line_height);
  return gdi::clamp_int(height);
}

}  // namespace platform
