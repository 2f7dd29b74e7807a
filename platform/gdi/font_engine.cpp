#include "platform/gdi/font_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "platform/core/fonts.h"
#include "platform/core/text.h"

namespace platform::gdi {
namespace {

// Sizes beyond this many pixels are taken as this many: no screen or page needs more, and it
// keeps every product of the metric arithmetic far inside 64 bits.
constexpr int kMaxPixels = 16384;
// A height of 0 asks for the default size: the system font's em of 13 pixels.
constexpr int kDefaultEm = 13;
// Glyphs of fonts up to this cell height are kept rendered for unturned text.
constexpr int kCachedGlyphHeight = 256;
constexpr std::size_t kGlyphCacheLimit = 4096;
constexpr std::size_t kFontCacheLimit = 256;
constexpr std::string_view kFallbackFamily = "DejaVu Sans";

// n / d rounded to the nearest whole number, halves to even; d > 0.
std::int64_t divide_half_even(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  std::int64_t r = n % d;
  if (r < 0) {
    r += d;
    --q;
  }
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return q;
}

// A scale from font units to pixels as an exact fraction, so advances round the same way
// on every machine.
struct Ratio {
  std::int64_t num = 1;
  std::int64_t den = 1;
  std::int64_t apply(std::int64_t units) const { return divide_half_even(units * num, den); }
  double value() const { return double(num) / double(den); }
};

// The font tables the metric rule reads, in font units.
struct FaceData {
  FT_Face face = nullptr;
  int upem = 2048;
  int win_ascent = 0;
  int win_descent = 0;
  int avg_width = 0;
  int line_gap = 0;
  int hhea_ascender = 0;
  int hhea_descender = 0;
  int max_advance = 0;
  int underline_position = 0;
  int underline_thickness = 0;
  int strikeout_position = 0;
  int strikeout_size = 0;
  int weight = 400;
  bool fixed_pitch = false;
  bool serif = false;
  bool symbol = false;
};

void read_tables(FaceData& d) {
  FT_Face f = d.face;
  d.upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
  d.hhea_ascender = f->ascender;
  d.hhea_descender = f->descender;
  d.line_gap = std::max(0, f->height - (f->ascender - f->descender));
  d.max_advance = f->max_advance_width;
  d.underline_position = f->underline_position;
  d.underline_thickness = f->underline_thickness;
  d.fixed_pitch = FT_IS_FIXED_WIDTH(f);
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA)))
    d.line_gap = std::max<int>(0, hhea->Line_Gap);
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    d.win_ascent = os2->usWinAscent;
    d.win_descent = os2->usWinDescent;
    d.avg_width = os2->xAvgCharWidth;
    d.strikeout_position = os2->yStrikeoutPosition;
    d.strikeout_size = os2->yStrikeoutSize;
    d.weight = os2->usWeightClass > 0 ? os2->usWeightClass : 400;
    // PANOSE serif styles 11-13 are the sans-serif ones.
    d.serif = os2->panose[0] == 2 && !(os2->panose[1] >= 11 && os2->panose[1] <= 13);
    if (os2->ulCodePageRange1 & (1ul << 31)) d.symbol = true;
  }
  // Fonts without usable OS/2 values fall back on the horizontal header.
  if (d.win_ascent + d.win_descent <= 0) {
    d.win_ascent = std::max(0, d.hhea_ascender);
    d.win_descent = std::max(0, -d.hhea_descender);
    if (d.win_ascent + d.win_descent <= 0) {
      d.win_ascent = d.upem * 4 / 5;
      d.win_descent = d.upem - d.win_ascent;
    }
  }
  if (d.avg_width <= 0) d.avg_width = std::max(1, d.upem / 2);
  if (d.strikeout_size <= 0) d.strikeout_size = std::max(1, d.underline_thickness);
  if (d.strikeout_position <= 0) d.strikeout_position = d.upem / 4;
  if (d.underline_thickness <= 0) d.underline_thickness = std::max(1, d.upem / 20);
  // Faces with only a symbol character map keep their characters at U+F020-U+F0FF.
  if (!f->charmap) {
    if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) d.symbol = true;
  } else if (f->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
    d.symbol = true;
  }
}

class Engine {
 public:
  std::mutex mutex;

  Engine() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  FT_Library library() const { return library_; }

  // Needs mutex held.
  const FaceData* face(const FontFile& file) {
    if (!library_) return nullptr;
    const std::string key = file.path + '\n' + std::to_string(file.index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second ? &*it->second : nullptr;
    std::optional<FaceData> data;
    FT_Face f = nullptr;
    if (FT_New_Face(library_, file.path.c_str(), file.index, &f) == 0) {
      if (FT_IS_SCALABLE(f)) {
        data.emplace();
        data->face = f;
        read_tables(*data);
      } else {
        FT_Done_Face(f);
      }
    }
    auto [pos, _] = faces_.emplace(key, std::move(data));
    return pos->second ? &*pos->second : nullptr;
  }

  std::map<std::string, std::shared_ptr<const RealizedFont>>& fonts() { return fonts_; }

 private:
  FT_Library library_ = nullptr;
  // Faces stay open for the run: few files are ever used, and glyphs are loaded from them
  // again and again.
  std::map<std::string, std::optional<FaceData>> faces_;
  std::map<std::string, std::shared_ptr<const RealizedFont>> fonts_;
};

// The engine lives for the whole run and is never destroyed: fonts selected into DCs that
// the handle table still holds at exit may be released after any other static.
Engine& engine() {
  static Engine* const e = new Engine();
  return *e;
}

// A glyph found for a code point, with the scale of the face it came from.
struct GlyphRef {
  const FaceData* face = nullptr;
  FT_UInt index = 0;
  Ratio sx;
  Ratio sy;
};

FT_UInt char_index(const FaceData& d, char32_t cp) {
  FT_UInt g = FT_Get_Char_Index(d.face, cp);
  if (g == 0 && d.symbol && cp < 0x100) g = FT_Get_Char_Index(d.face, 0xF000 + cp);
  return g;
}

// Transforms font units to the DC's pixels for one glyph: the pen position, the baseline's
// turn and the face's scale.
struct Transform {
  double ox, oy, c, s, sx, sy;
  // Pixel-corner coordinates, y down.
  double x(double X, double Y) const { return ox + X * sx * c - Y * sy * s; }
  double y(double X, double Y) const { return oy - X * sx * s - Y * sy * c; }
};

Transform make_transform(const GlyphRef& g, const GlyphPlacement& at) {
  return Transform{at.origin_x, at.origin_y, std::cos(at.angle), std::sin(at.angle),
                   g.sx.value(), g.sy.value()};
}

// Coordinates further out than this (in pixels) are not rendered: they lie far beyond any
// surface, and FreeType's 26.6 arithmetic needs them bounded.
constexpr double kFarAway = double(1 << 22);

}  // namespace

struct RealizedFont::Impl {
  const FaceData* primary = nullptr;
  const FaceData* fallback = nullptr;
  Ratio sx, sy;                // the primary face's scale
  Ratio fallback_sx, fallback_sy;
  bool cache_glyphs = false;
  // Both need engine().mutex held.
  mutable std::unordered_map<char32_t, int> advances;
  mutable std::unordered_map<char32_t, GlyphCoverage> glyphs;

  GlyphRef glyph(char32_t cp) const {
    if (FT_UInt g = char_index(*primary, cp)) return GlyphRef{primary, g, sx, sy};
    if (fallback)
      if (FT_UInt g = char_index(*fallback, cp)) return GlyphRef{fallback, g, fallback_sx, fallback_sy};
    return GlyphRef{primary, 0, sx, sy};
  }

  // Renders a glyph's coverage; needs the engine's mutex.
  GlyphCoverage render(const GlyphRef& g, const GlyphPlacement& at, const RECT* limit) const {
    GlyphCoverage out;
    FT_Face f = g.face->face;
    if (FT_Load_Glyph(f, g.index, FT_LOAD_NO_SCALE) != 0) return out;
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    FT_Outline& o = f->glyph->outline;
    if (o.n_points <= 0) return out;
    const Transform t = make_transform(g, at);
    for (int i = 0; i < o.n_points; ++i) {
      const double X = double(o.points[i].x), Y = double(o.points[i].y);
      const double dx = t.x(X, Y), dy = t.y(X, Y);
      if (!(std::fabs(dx) < kFarAway && std::fabs(dy) < kFarAway)) return out;
      o.points[i].x = static_cast<FT_Pos>(std::llround(dx * 64));
      o.points[i].y = static_cast<FT_Pos>(std::llround(-dy * 64));  // FreeType's y points up
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&o, &box);
    // Device rows run down: the top row is the one under the highest FreeType y.
    std::int64_t x0 = (box.xMin >> 6), x1 = (box.xMax + 63) >> 6;
    std::int64_t y0 = -((box.yMax + 63) >> 6), y1 = -(box.yMin >> 6);
    if (limit) {
      x0 = std::max<std::int64_t>(x0, limit->left);
      x1 = std::min<std::int64_t>(x1, limit->right);
      y0 = std::max<std::int64_t>(y0, limit->top);
      y1 = std::min<std::int64_t>(y1, limit->bottom);
    }
    if (x1 <= x0 || y1 <= y0) return out;
    const std::int64_t w = x1 - x0, h = y1 - y0;
    if (w > kMaxPixels * 4 || h > kMaxPixels * 4 || w * h > (std::int64_t(1) << 28)) return out;
    FT_Outline_Translate(&o, static_cast<FT_Pos>(-x0 * 64), static_cast<FT_Pos>(y1 * 64));
    out.coverage.assign(std::size_t(w * h), 0);
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof bitmap);
    bitmap.rows = static_cast<unsigned>(h);
    bitmap.width = static_cast<unsigned>(w);
    bitmap.pitch = static_cast<int>(w);  // positive: the first row is the top one
    bitmap.buffer = out.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(engine().library(), &o, &bitmap) != 0) return GlyphCoverage{};
    out.left = static_cast<int>(x0);
    out.top = static_cast<int>(y0);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
  }
};

RealizedFont::RealizedFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RealizedFont::~RealizedFont() = default;

double RealizedFont::em_pixels() const { return impl_->primary->upem * impl_->sy.value(); }
double RealizedFont::stretch() const { return impl_->sx.value() / impl_->sy.value(); }

int RealizedFont::advance(char32_t cp) const {
  std::lock_guard lock(engine().mutex);
  auto it = impl_->advances.find(cp);
  if (it != impl_->advances.end()) return it->second;
  const GlyphRef g = impl_->glyph(cp);
  FT_Fixed units = 0;
  if (FT_Get_Advance(g.face->face, g.index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
  const int px = static_cast<int>(g.sx.apply(units));
  impl_->advances.emplace(cp, px);
  return px;
}

GlyphCoverage RealizedFont::coverage(char32_t cp, const GlyphPlacement& at,
                                     const RECT& limit) const {
  std::lock_guard lock(engine().mutex);
  const GlyphRef g = impl_->glyph(cp);
  const bool whole = at.angle == 0 && at.origin_x == std::floor(at.origin_x) &&
                     at.origin_y == std::floor(at.origin_y) &&
                     std::fabs(at.origin_x) < kFarAway && std::fabs(at.origin_y) < kFarAway;
  if (!impl_->cache_glyphs || !whole) return impl_->render(g, at, &limit);
  // Unturned glyphs at whole-pixel pen positions are all alike: render each once at (0, 0).
  auto it = impl_->glyphs.find(cp);
  if (it == impl_->glyphs.end()) {
    if (impl_->glyphs.size() >= kGlyphCacheLimit) impl_->glyphs.clear();
    it = impl_->glyphs.emplace(cp, impl_->render(g, GlyphPlacement{}, nullptr)).first;
  }
  GlyphCoverage out = it->second;
  out.left += static_cast<int>(at.origin_x);
  out.top += static_cast<int>(at.origin_y);
  return out;
}

namespace {

// Collects a glyph outline as path points while FreeType walks its contours.
struct OutlineSink {
  Transform t;
  std::vector<FixedPoint>* points;
  std::vector<BYTE>* types;
  std::size_t figure_start = 0;
  bool open = false;
  double last_x = 0, last_y = 0;  // font units

  FixedPoint fixed(double X, double Y) const {
    // Pixel-centre coordinates: the corner coordinates less half a pixel.
    const double x = std::clamp(t.x(X, Y) - 0.5, -kFarAway, kFarAway);
    const double y = std::clamp(t.y(X, Y) - 0.5, -kFarAway, kFarAway);
    return FixedPoint{static_cast<std::int32_t>(std::llround(x * 16)),
                      static_cast<std::int32_t>(std::llround(y * 16))};
  }
  void add(double X, double Y, BYTE type) {
    points->push_back(fixed(X, Y));
    types->push_back(type);
    last_x = X;
    last_y = Y;
  }
  void close() {
    if (!open) return;
    // A closing line back onto the start point adds nothing to a closed figure.
    if (points->size() > figure_start + 1 && types->back() == PT_LINETO &&
        points->back() == (*points)[figure_start])
    {
      points->pop_back();
      types->pop_back();
    }
    if (points->size() == figure_start + 1) {  // a lone point is no figure
      points->pop_back();
      types->pop_back();
    } else {
      types->back() |= PT_CLOSEFIGURE;
    }
    open = false;
  }
};

int sink_move(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->close();
  s->figure_start = s->points->size();
  s->open = true;
  s->add(double(to->x), double(to->y), PT_MOVETO);
  return 0;
}
int sink_line(const FT_Vector* to, void* user) {
  static_cast<OutlineSink*>(user)->add(double(to->x), double(to->y), PT_LINETO);
  return 0;
}
int sink_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  // A quadratic curve as the cubic that traces it exactly.
  const double qx = double(control->x), qy = double(control->y);
  const double x0 = s->last_x, y0 = s->last_y, x3 = double(to->x), y3 = double(to->y);
  s->add(x0 + 2.0 / 3.0 * (qx - x0), y0 + 2.0 / 3.0 * (qy - y0), PT_BEZIERTO);
  s->add(x3 + 2.0 / 3.0 * (qx - x3), y3 + 2.0 / 3.0 * (qy - y3), PT_BEZIERTO);
  s->add(x3, y3, PT_BEZIERTO);
  return 0;
}
int sink_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->add(double(c1->x), double(c1->y), PT_BEZIERTO);
  s->add(double(c2->x), double(c2->y), PT_BEZIERTO);
  s->add(double(to->x), double(to->y), PT_BEZIERTO);
  return 0;
}

}  // namespace

void RealizedFont::outline(char32_t cp, const GlyphPlacement& at, std::vector<FixedPoint>& points,
                           std::vector<BYTE>& types) const {
  std::lock_guard lock(engine().mutex);
  const GlyphRef g = impl_->glyph(cp);
  FT_Face f = g.face->face;
  if (FT_Load_Glyph(f, g.index, FT_LOAD_NO_SCALE) != 0) return;
  if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  OutlineSink sink{make_transform(g, at), &points, &types};
  FT_Outline_Funcs funcs{};
  funcs.move_to = sink_move;
  funcs.line_to = sink_line;
  funcs.conic_to = sink_conic;
  funcs.cubic_to = sink_cubic;
  const std::size_t before = points.size();
  if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink) != 0) {
    points.resize(before);
    types.resize(before);
    return;
  }
  sink.close();
}

namespace {

std::string cache_key(const FontRequest& r) {
  return text::case_fold(r.face) + '\n' + std::to_string(r.height) + '\n' +
         std::to_string(r.width) + '\n' + (r.bold ? 'b' : '-') + (r.italic ? 'i' : '-');
}

}  // namespace

std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request) {
  FontRequest r = request;
  r.height = std::clamp(r.height, -kMaxPixels, kMaxPixels);
  r.width = std::clamp(r.width, 0, kMaxPixels);
  const std::string key = cache_key(r);
  {
    std::lock_guard lock(engine().mutex);
    auto it = engine().fonts().find(key);
    if (it != engine().fonts().end()) return it->second;
  }
  // fontconfig is asked outside the engine's lock.
  const std::string family = resolve_face(r.face);
  std::optional<FontFile> file = font_file(r.face, r.bold, r.italic);
  std::optional<FontFile> fallback_file = font_file(kFallbackFamily, r.bold, r.italic);
  std::lock_guard lock(engine().mutex);
  const FaceData* primary = file ? engine().face(*file) : nullptr;
  const FaceData* fallback = fallback_file ? engine().face(*fallback_file) : nullptr;
  std::string path = file ? file->path : std::string();
  std::string family_name = family;
  if (!primary) {
    primary = fallback;
    fallback = nullptr;
    path = fallback_file ? fallback_file->path : std::string();
    family_name = std::string(kFallbackFamily);
  }
  if (!primary) return nullptr;
  if (fallback == primary) fallback = nullptr;
  // The metric rule, in exact fractions of font units.
  auto impl = std::make_unique<RealizedFont::Impl>();
  const FaceData& d = *primary;
  const std::int64_t cell_units = std::int64_t(d.win_ascent) + d.win_descent;
  FontMetrics m;
  if (r.height > 0) {
    impl->sy = Ratio{r.height, cell_units};
    m.height = r.height;
    m.ascent = static_cast<int>(divide_half_even(std::int64_t(r.height) * d.win_ascent, cell_units));
    m.descent = m.height - m.ascent;
  } else {
    const int em = r.height < 0 ? -r.height : kDefaultEm;
    impl->sy = Ratio{em, d.upem};
    m.ascent = static_cast<int>(divide_half_even(std::int64_t(em) * d.win_ascent, d.upem));
    m.descent = static_cast<int>(divide_half_even(std::int64_t(em) * d.win_descent, d.upem));
    m.height = m.ascent + m.descent;
  }
  impl->sx = r.width > 0 ? Ratio{r.width, d.avg_width} : impl->sy;
  const Ratio& sx = impl->sx;
  const Ratio& sy = impl->sy;
  m.internal_leading = m.height - static_cast<int>(sy.apply(d.upem));
  const std::int64_t gap = std::int64_t(d.line_gap) -
                           (cell_units - (std::int64_t(d.hhea_ascender) - d.hhea_descender));
  m.external_leading = gap > 0 ? static_cast<int>(sy.apply(gap)) : 0;
  m.ave_char_width = r.width > 0 ? r.width : static_cast<int>(sx.apply(d.avg_width));
  m.max_char_width = static_cast<int>(sx.apply(d.max_advance));
  m.weight = d.weight;
  m.fixed_pitch = d.fixed_pitch;
  m.serif = d.serif;
  m.charset = d.symbol ? 2 : 0;
  m.underline_thickness = std::max(1, static_cast<int>(sy.apply(d.underline_thickness)));
  m.underline_offset = std::max(1, static_cast<int>(sy.apply(-std::int64_t(d.underline_position))) -
                                       m.underline_thickness / 2);
  m.strikeout_thickness = std::max(1, static_cast<int>(sy.apply(d.strikeout_size)));
  m.strikeout_offset = -static_cast<int>(sy.apply(d.strikeout_position));
  impl->primary = primary;
  impl->fallback = fallback;
  if (fallback) {
    // The fallback face draws at the primary face's em size and stretch.
    impl->fallback_sx = Ratio{sx.num * d.upem, sx.den * fallback->upem};
    impl->fallback_sy = Ratio{sy.num * d.upem, sy.den * fallback->upem};
  }
  impl->cache_glyphs = m.height <= kCachedGlyphHeight;
  auto font = std::shared_ptr<RealizedFont>(new RealizedFont(std::move(impl)));
  font->metrics_ = m;
  font->family_ = std::move(family_name);
  font->file_ = std::move(path);
  auto& cache = engine().fonts();
  if (cache.size() >= kFontCacheLimit) cache.clear();
  cache.emplace(key, font);
  return font;
}


BYTE file_charset(std::string_view face) {
  const std::optional<FontFile> file = font_file(face, false, false);
  if (!file) return 0;
  std::lock_guard lock(engine().mutex);
  const FaceData* d = engine().face(*file);
  return d && d->symbol ? 2 : 0;
}

}  // namespace platform::gdi
