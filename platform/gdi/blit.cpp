/*
 * Combines brush, source and destination pixels by a ternary raster code. The public calls bring
 * their arguments to one form for gdi::blit, which finds the DCs, lays out both axes, clips to the
 * visible pixels and gathers everything in a BlitJob. blit_fast is offered the job first, and
 * draw_per_pixel does the work when it declines. A destination DC with a recorder gets a record
 * instead of pixels. The job only points at the pixel set, converter, source and pattern, which
 * are locals of gdi::blit, so it must not outlive that call.
 */
#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/blit_internal.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/raster.h"

namespace platform {
namespace gdi {
namespace {

// Bit 4P + 2S + D of the code is the result for those inputs, so shifting by 2 lays the S = 1
// entries over the S = 0 ones, and a difference means the source matters. For 0xF0, 0x3C ^ 0xF0 =
// 0xCC and 0xCC & 0x33 = 0: no source. For 0xCC, 0x33 ^ 0xCC = 0xFF, which leaves 0x33: source
// needed.
bool uses_source(std::uint8_t t) { return (((t >> 2) ^ t) & 0x33) != 0; }
// The same test with the P = 1 entries laid over the P = 0 ones: 0xE2 gives 0x0E ^ 0xE2 = 0xEC,
// whose low half 0x0C is not zero, so the pattern is needed.
bool uses_pattern(std::uint8_t t) { return (((t >> 4) ^ t) & 0x0F) != 0; }

// The common codes without walking the truth table.
inline std::uint32_t rop3_fast(std::uint8_t t, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // Works on all 32 bits, so the inverting codes also set bits above a shallower pixel's depth;
  // the caller has to mask them off.
  switch (t) {
    case 0xCC: return s;                     // SRCCOPY
    case 0x88: return s & d;                 // SRCAND
    case 0x66: return s ^ d;                 // SRCINVERT
    case 0xEE: return s | d;                 // SRCPAINT
    case 0x33: return ~s;                    // NOTSRCCOPY
    case 0x55: return ~d;                    // DSTINVERT
    case 0xF0: return p;                     // PATCOPY
    case 0x5A: return p ^ d;                 // PATINVERT
    case 0x00: return 0;                     // BLACKNESS
    case 0xFF: return 0xFFFFFFFFu;           // WHITENESS
    case 0xE2: return ((p ^ d) & s) ^ d;     // DSPDxax: P where S is 1, else D
    case 0x99: return ~(s ^ d);              // DSxn
    default: return rop3_apply(t, p, s, d);
  }
}

// Whether raw values mean the same colours in both bitmaps (24- and 32-bit pixels with the
// same masks do).
bool same_format(const Bitmap& a, const Bitmap& b) {
  if (a.bits_per_pixel() > 16 && b.bits_per_pixel() > 16) return a.masks() == b.masks();
  if (a.bits_per_pixel() != b.bits_per_pixel()) return false;
  if (a.bits_per_pixel() <= 8) {
    const auto ca = a.color_table(), cb = b.color_table();
    // The four-iterator form also compares lengths, so tables of different sizes count as
    // different formats.
    return std::equal(ca.begin(), ca.end(), cb.begin(), cb.end());
  }
  return a.masks() == b.masks();
}

// Stores the source at its own size and leaves the stretching to whoever plays the record. With
// dest_dir -1 the rectangle's right edge comes out below its left, which keeps the mirroring.
bool record_picture(Dc& dest, const Source* src, const Axis& ax, const Axis& ay, DWORD rop) {
  PictureRecord rec;
  rec.dest = RECT{static_cast<LONG>(ax.dest_start), static_cast<LONG>(ay.dest_start),
                  static_cast<LONG>(ax.dest_start + ax.dest_dir * ax.dw),
                  static_cast<LONG>(ay.dest_start + ay.dest_dir * ay.dw)};
  rec.rop = rop;
  if (src) {
    // Checked before memory is reserved: 16384 by 16384 is exactly 2^28 pixels and still passes,
    // anything larger fails the call.
    if (std::uint64_t(ax.sw) * std::uint64_t(ay.sw) > (std::uint64_t{1} << 28)) return false;
    rec.width = static_cast<int>(ax.sw);
    rec.height = static_cast<int>(ay.sw);
    rec.pixels.reserve(std::size_t(ax.sw) * std::size_t(ay.sw));
    const COLORREF fore = dest.state().text_color, back = dest.state().bk_color;
    for (std::int64_t k = 0; k < ay.sw; ++k)
      for (std::int64_t j = 0; j < ax.sw; ++j) {
        const std::int64_t sx = ax.src(j), sy = ay.src(k);
        // The record needs a value for each position, so a pixel off the source goes in as 0
        // rather than being left out.
        COLORREF c = 0;
        if (src->inside(sx, sy)) {
          const std::uint32_t raw = src->raw(sx, sy);
          c = src->mono_device ? (raw ? back : fore) : raw_to_color(*src->bitmap, raw);
        }
        rec.pixels.push_back(c);
      }
  }
  dest.recorder()->picture(rec);
  return true;
}

// Columns and rows of the destination in reach, with the source pixels each samples and, on
// reduction, covers.
struct SampleMaps {
  // Slots count from the job's first column or row; values are positions along the source axis,
  // which Axis::src still has to turn into source pixels. The _b and _e vectors hold half-open
  // runs and stay empty on an axis that is not reduced.
  std::vector<std::int64_t> col, row, col_b, col_e, row_b, row_e;
};

SampleMaps sample_maps(const BlitJob& job, std::int64_t y0, std::int64_t y1) {
  SampleMaps m;
  const Axis &ax = job.ax, &ay = job.ay;
  m.col.resize(std::size_t(job.x1 - job.x0));
  m.row.resize(std::size_t(y1 - y0));
  // With x0 = 10, destination column 13 lands in slot 3.
  for (std::int64_t c = job.x0; c < job.x1; ++c) m.col[std::size_t(c - job.x0)] = ax.sample(ax.index(c));
  for (std::int64_t r = y0; r < y1; ++r) m.row[std::size_t(r - y0)] = ay.sample(ay.index(r));
  if (job.reduce_x) {
    m.col_b.resize(m.col.size());
    m.col_e.resize(m.col.size());
    for (std::int64_t c = job.x0; c < job.x1; ++c) {
      m.col_b[std::size_t(c - job.x0)] = ax.cover_begin(ax.index(c));
      m.col_e[std::size_t(c - job.x0)] = ax.cover_end(ax.index(c));
    }
  }
  if (job.reduce_y) {
    m.row_b.resize(m.row.size());
    m.row_e.resize(m.row.size());
    for (std::int64_t r = y0; r < y1; ++r) {
      m.row_b[std::size_t(r - y0)] = ay.cover_begin(ay.index(r));
      m.row_e[std::size_t(r - y0)] = ay.cover_end(ay.index(r));
    }
  }
  return m;
}

// Reading the destination's own pixels: copies what will be read before anything is written.
void copy_own_pixels(const BlitJob& job, Source& source) {
  const Axis &ax = job.ax, &ay = job.ay;
  // A mirrored axis runs downwards, so both ends are compared: src(0) = 9 and src(sw - 1) = 5 give
  // the half-open range 5 to 10.
  std::int64_t l = std::min(ax.src(0), ax.src(ax.sw - 1));
  std::int64_t r = std::max(ax.src(0), ax.src(ax.sw - 1)) + 1;
  std::int64_t t = std::min(ay.src(0), ay.src(ay.sw - 1));
  std::int64_t b = std::max(ay.src(0), ay.src(ay.sw - 1)) + 1;
  l = std::max<std::int64_t>(l, 0);
  t = std::max<std::int64_t>(t, 0);
  r = std::min<std::int64_t>(r, source.size.cx);
  b = std::min<std::int64_t>(b, source.size.cy);
  // Nothing wanted lies on the source, so the copy stays empty.
  if (l >= r || t >= b) return;
  source.copy_rect = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
                          static_cast<LONG>(b)};
  // The copy is packed row by row in the source's logical coordinates; the area offset is added
  // only when reading the bitmap.
  source.copy.resize(std::size_t(r - l) * std::size_t(b - t));
  std::size_t i = 0;
  for (std::int64_t yy = t; yy < b; ++yy)
    for (std::int64_t xx = l; xx < r; ++xx)
      source.copy[i++] = source.inside(xx, yy)
                             ? read_raw(*source.bitmap, static_cast<std::int32_t>(xx + source.area.left),
                                        static_cast<std::int32_t>(yy + source.area.top))
                             : 0;
}

// Every pixel of the job through the converter and the truth table: the definition of what
// a transfer writes. `source` is null for a pattern fill.
void draw_per_pixel(const BlitJob& job, const Dc& dest, Source* source) {
  const bool with_source = source != nullptr;
  const Axis &ax = job.ax, &ay = job.ay;
  const RECT vb = job.pixels->bounds();
  // The row maps start at the top of the pixel set, so row py is found in slot py - y0.
  const std::int64_t x0 = job.x0, y0 = vb.top;
  SampleMaps maps;
  if (with_source) {
    maps = sample_maps(job, y0, vb.bottom);
    // Bitmaps are compared, not DCs, so two DCs on one bitmap are covered too. The copy has to be
    // taken before the first write, or later pixels would read results already written.
    if (source->bitmap == job.target) copy_own_pixels(job, *source);
  }
  const auto &col = maps.col, &row = maps.row;
  const int mode = job.mode;
  const bool reduce_x = job.reduce_x, reduce_y = job.reduce_y;
  const std::uint8_t table = job.table;
  Bitmap* target = job.target;
  const Converter& conv = *job.conv;

  const Paint pattern = uses_pattern(table) ? brush_paint(dest, dest.state().brush.get()) : Paint{};
  // In TRANSPARENT mode a pattern fill leaves a hatch's gaps as they are, as a hatched figure
  // fill does; codes that also take a source mix hatch_gap in there.
  const std::uint32_t pattern_gap = hatch_gap(pattern);
  const bool gaps_left =
      !with_source && pattern.kind == Paint::Kind::Hatch && !pattern.opaque_background;

  const RECT area = job.area;
  const std::uint32_t mask = raw_mask(*target);
  // Source column (in the source's logical pixels) of each destination column, -1 outside.
  std::vector<std::int64_t> src_col;
  if (with_source) {
    src_col.resize(col.size());
    for (std::size_t i = 0; i < col.size(); ++i) {
      const std::int64_t c = ax.src(col[i]);
      const std::int64_t tx = c + source->area.left;
      // A column must lie within both the DC's logical width and the bitmap itself, since adding
      // area.left can carry it past the bitmap's edge.
      src_col[i] = c >= 0 && c < source->size.cx && tx >= 0 && tx < source->bitmap->width() ? c : -1;
    }
  }
  const int src_bpp = with_source ? source->bitmap->bits_per_pixel() : 0;
  std::vector<std::uint32_t> sv, pv;
  std::vector<std::uint8_t> use;
  for (const PixelSet::Band& band : job.pixels->bands()) {
    for (std::int32_t py = band.top; py < band.bottom; ++py) {
      const std::size_t ri = std::size_t(py - y0);
      const std::int64_t srow = with_source ? ay.src(row[ri]) : 0;
      bool row_inside = true;
      const std::uint8_t* src_row = nullptr;
      if (with_source) {
        const std::int64_t ty = srow + source->area.top;
        row_inside = srow >= 0 && srow < source->size.cy && ty >= 0 && ty < source->bitmap->height();
        // Direct row access only without a copy; with one, the bitmap's row may already hold new
        // pixels, so reads go through Source::raw.
        if (row_inside && source->copy.empty())
          src_row = source->bitmap->row(static_cast<std::int32_t>(ty));
      }
      std::uint8_t* out_row = target->row(py + area.top);
      // xs holds pairs: the start of a run and the column just past its end.
      for (std::size_t s = 0; s < band.xs.size(); s += 2) {
        const std::int32_t px0 = band.xs[s], pend = band.xs[s + 1];
        if (with_source && !row_inside) continue;  // nothing of the source on this row
        const std::size_t n = std::size_t(pend - px0);
        sv.assign(n, 0);
        // A pixel whose flag is cleared is not written at all, which differs from combining it
        // with a zero source.
        use.assign(n, 1);
        if (with_source) {
          for (std::size_t i = 0; i < n; ++i) {
            const std::size_t ci = std::size_t(px0 - x0) + i;
            const std::int64_t sc = src_col[ci];
            if (sc < 0) { use[i] = 0; continue; }
            // If only one axis shrinks, the other contributes just its sampled position: for 4
            // columns into 2 at equal height, k takes one value while j runs over the covered
            // columns.
            if (reduce_x || reduce_y) {
              Combiner combined(mode);
              const std::int64_t kb = reduce_y ? maps.row_b[ri] : row[ri];
              const std::int64_t ke = reduce_y ? maps.row_e[ri] : row[ri] + 1;
              const std::int64_t jb = reduce_x ? maps.col_b[ci] : col[ci];
              const std::int64_t je = reduce_x ? maps.col_e[ci] : col[ci] + 1;
              for (std::int64_t k = kb; k < ke; ++k)
                for (std::int64_t j = jb; j < je; ++j) {
                  const std::int64_t cx = ax.src(j), cy = ay.src(k);
                  // Covered pixels off the source are left out of the combination. It works on
                  // colours rather than raw values, and the result is turned into a destination
                  // value once at the end.
                  if (source->inside(cx, cy)) combined.add(conv.color(source->raw(cx, cy)));
                }
              sv[i] = conv.from_color(combined.result());
              continue;
            }
            std::uint32_t raw;
            if (!src_row) {
              raw = source->raw(sc, srow);
            } else {
              const std::size_t tx = std::size_t(sc + source->area.left);
              switch (src_bpp) {
                case 32: std::memcpy(&raw, src_row + 4 * tx, 4); break;
                case 24:
                  // The lowest byte comes first: bytes 0x10, 0x20, 0x30 make 0x302010.
                  raw = std::uint32_t(src_row[3 * tx]) | (std::uint32_t(src_row[3 * tx + 1]) << 8) |
                        (std::uint32_t(src_row[3 * tx + 2]) << 16);
                  break;
                default:
                  raw = read_raw(*source->bitmap, static_cast<std::int32_t>(tx),
                                 static_cast<std::int32_t>(srow + source->area.top));
                  break;
              }
            }
            sv[i] = conv.from_raw(raw);
          }
        }
        if (pattern.kind != Paint::Kind::None) {
          pv.resize(n);
          for (std::size_t i = 0; i < n; ++i)
            if (!pattern.at(px0 + static_cast<std::int32_t>(i), py, pv[i])) {
              pv[i] = pattern_gap;
              if (gaps_left) use[i] = 0;
            }
        } else {
          // Codes without a pattern, and brushes that paint nothing, combine with zeros.
          pv.assign(n, 0);
        }
        if (target->bits_per_pixel() == 32) {
          auto* d = reinterpret_cast<std::uint32_t*>(out_row) + (px0 + area.left);
          // The operation is picked once per run, so the loops for the listed codes carry no
          // switch per pixel.
          auto each = [&](auto op) {
            for (std::size_t i = 0; i < n; ++i)
              if (use[i]) {
                std::uint32_t v;
                std::memcpy(&v, d + i, 4);
                v = op(pv[i], sv[i], v);
                std::memcpy(d + i, &v, 4);
              }
          };
          switch (table) {
            case 0xCC: each([](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }); break;
            case 0x88: each([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }); break;
            case 0x66: each([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }); break;
            case 0xEE: each([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }); break;
            case 0xF0: each([](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; }); break;
            case 0x5A: each([](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }); break;
            default:
              each([table](std::uint32_t p, std::uint32_t s, std::uint32_t d) {
                return rop3_fast(table, p, s, d);
              });
              break;
          }
          continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
          if (!use[i]) continue;
          const std::int32_t tx = px0 + static_cast<std::int32_t>(i) + area.left;
          const std::int32_t ty = py + area.top;
          // Shallower pixels may share a byte with neighbours, so they go through read_raw and
          // write_raw. The mask trims what inverting codes set above the pixel's depth.
          const std::uint32_t dv = read_raw(*target, tx, ty);
          write_raw(*target, tx, ty, rop3_fast(table, pv[i], sv[i], dv) & mask);
        }
      }
    }
  }
}

// Sets up how the source's values become the destination's.
void prepare_converter(Converter& conv, const Source& source, const Dc& dest, const Dc& src_dc) {
  Bitmap* target = dest.target();
  conv.src = source.bitmap;
  conv.dst = target;
  conv.src_mono_device = source.mono_device;
  conv.dst_mono_device =
      is_mono_device_bitmap(handle_from_value<HBITMAP>(dest.state().bitmap.handle()));
  conv.src_bk = src_dc.state().bk_color;
  // Between two monochrome device bitmaps the bits pass unchanged and the text and background
  // colours play no part.
  if (conv.src_mono_device && conv.dst_mono_device) {
    conv.same_format = true;
    conv.mono0 = 0;
    conv.mono1 = 1;
  } else if (conv.src_mono_device) {
    // The two colours come from the destination DC, not the source's, and are turned into raw
    // values once for the whole transfer.
    conv.mono0 = color_to_raw(*target, dest.state().text_color);
    conv.mono1 = color_to_raw(*target, dest.state().bk_color);
  } else if (!conv.dst_mono_device) {
    conv.same_format = same_format(*source.bitmap, *target);
  }
  conv.prepare();
}

}  // namespace

// Fails only when the destination DC is unknown, a needed source DC is unknown or has no bitmap,
// or a picture is too large to record. An empty or fully clipped transfer succeeds without
// drawing. hsrc is ignored when the code does not read a source.
bool blit(HDC hdc, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, HDC hsrc,
          std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh, DWORD rop,
          BlitPaths paths) {
  const std::shared_ptr<Dc> dest = find_dc(hdc);
  if (!dest) return false;
  const std::uint8_t table = rop3_table(rop);
  const bool with_source = uses_source(table);
  std::shared_ptr<Dc> src_dc;
  if (with_source) {
    src_dc = find_dc(hsrc);
    if (!src_dc || !src_dc->target()) return false;
  }
  if (w == 0 || h == 0 || (with_source && (sw == 0 || sh == 0))) return true;
  // Without a source, the source length repeats the destination's, so the axis runs one to one.
  const Axis ax = make_axis(x, w, sx, with_source ? sw : w);
  const Axis ay = make_axis(y, h, sy, with_source ? sh : h);

  Source source;
  if (with_source) {
    source.bitmap = src_dc->target();
    source.area = src_dc->area();
    source.size = src_dc->size();
    source.mono_device = is_mono_device_bitmap(
        handle_from_value<HBITMAP>(src_dc->state().bitmap.handle()));
  }
  // Comes before the target check, so a recording DC needs no bitmap.
  if (dest->recorder()) {
    if (!with_source) {
      // A pattern fill: recorded as a filled rectangle.
      record(*dest, FigureRecord::Shape::Rects,
             {POINT{static_cast<LONG>(ax.lo()), static_cast<LONG>(ay.lo())},
              POINT{static_cast<LONG>(ax.hi()), static_cast<LONG>(ay.hi())}},
             false, true);
      return true;
    }
    return record_picture(*dest, &source, ax, ay, rop);
  }
  Bitmap* target = dest->target();
  if (!target) return true;

  // The destination pixels that can be written.
  const PixelSet visible = dest->visible();
  const RECT vb = visible.bounds();
  // Clamping in 64 bits makes the later casts fit: x = 2000000000 with w = 2000000000 ends at
  // 4000000000, beyond 32 bits, until vb.right cuts it.
  const std::int64_t x0 = std::max<std::int64_t>(ax.lo(), vb.left);
  const std::int64_t x1 = std::min<std::int64_t>(ax.hi(), vb.right);
  const std::int64_t y0 = std::max<std::int64_t>(ay.lo(), vb.top);
  const std::int64_t y1 = std::min<std::int64_t>(ay.hi(), vb.bottom);
  if (x0 >= x1 || y0 >= y1) return true;
  const PixelSet set = PixelSet::combine(
      visible,
      PixelSet::rect(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                     static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)),
      RGN_AND);
  if (set.empty()) return true;

  BlitJob job;
  job.target = target;
  job.area = dest->area();
  job.pixels = &set;
  // Taken from the clipped set, whose bounds can be narrower than x0 to x1 when the visible area
  // is not a rectangle.
  job.x0 = set.bounds().left;
  job.x1 = set.bounds().right;
  job.ax = ax;
  job.ay = ay;
  job.table = table;
  job.mode = dest->state().stretch_mode;
  // Each axis is judged alone: 4 source columns into 2 reduce, 2 into 4 do not, and COLORONCOLOR
  // keeps to single samples.
  job.reduce_x = with_source && ax.sw > ax.dw && job.mode != COLORONCOLOR;
  job.reduce_y = with_source && ay.sw > ay.dw && job.mode != COLORONCOLOR;
  Converter conv;
  job.conv = &conv;
  const Paint pattern =
      uses_pattern(table) ? brush_paint(*dest, dest->state().brush.get()) : Paint{};
  // blit_fast reads the brush through this pointer; draw_per_pixel builds its own paint from the
  // DC.
  if (uses_pattern(table)) job.pattern = &pattern;
  if (with_source) {
    prepare_converter(conv, source, *dest, *src_dc);
    job.source = &source;
  }
  // blit_fast declines before it writes anything, so draw_per_pixel starts from untouched pixels.
  // Any other value of paths skips the fast attempt.
  if (!(paths == BlitPaths::Any && blit_fast(job)))
    draw_per_pixel(job, *dest, with_source ? &source : nullptr);

  RECT b = set.bounds();
  // The dirty area is kept in bitmap coordinates: columns 10 to 20 with area.left = 5 become 15 to
  // 25. It is the set's bounding box, so it may include pixels that were not written.
  OffsetRect(&b, job.area.left, job.area.top);
  dest->add_dirty(b);
  return true;
}

}  // namespace gdi

bool PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  // There is no source DC to read from, so a code such as SRCCOPY is refused before anything is
  // looked up.
  if (gdi::uses_source(gdi::rop3_table(rop))) return false;
  // PatBlt's rectangle runs from (x, y) by (w, h), either sign.
  const std::int64_t l = w < 0 ? std::int64_t(x) + w : x, t = h < 0 ? std::int64_t(y) + h : y;
  // x = 10 with w = -4 becomes l = 6 and aw = 4, covering columns 6 to 9. Widening before the
  // negation keeps the smallest int from overflowing.
  const std::int64_t aw = w < 0 ? -std::int64_t(w) : w, ah = h < 0 ? -std::int64_t(h) : h;
  return gdi::blit(hdc, l, t, aw, ah, nullptr, 0, 0, aw, ah, rop);
}

bool BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  // Unlike StretchBlt, a negative size does not mirror here: nothing is drawn, and the result only
  // tells whether the destination DC exists.
  if (cx < 0 || cy < 0) return gdi::find_dc(hdc) != nullptr;
  // Passing the same size for both sides means no stretching or reduction takes place.
  return gdi::blit(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

bool StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop) {
  // Signs go through unchanged, as the axes built in gdi::blit take the mirroring from them.
  return gdi::blit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

}  // namespace platform
