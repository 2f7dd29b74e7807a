// Drawing speed on a window-sized backing image: fills, blits and stretches of 1920 x 1080,
// and a 24-megapixel picture stretched into a 1000-pixel view. Reported in megapixels
// written per second.
//
// The picture view's own transfers (a 6000 x 4000 layer copied at every stroke start, its
// monochrome mask shrunk into a 1000 x 667 view at every scroll, view-sized mask
// combinations, the blocking overlay's inverting shrink and the ants' pattern through a
// monochrome outline) are each reported beside memcpy of the same bytes and beside Qt's
// QPainter::drawImage of the same rectangle, as `<case>/BitBlt`, `<case>/memcpy` and
// `<case>/QPainter`.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace {
namespace gdi_bench {

using namespace platform;

HBITMAP make_section(int w, int h, int bpp, bool top_down) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, top_down ? -h : h, 1,
                                    static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  if (bitmap) {
    // Something other than zeros, so no path can skip work on blank pixels.
    auto* p = static_cast<std::uint8_t*>(bits);
    const std::size_t n = find_object<Bitmap>(bitmap)->size_bytes();
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  }
  return bitmap;
}

// A window DC over a 1920 x 1080 backing image, and a memory DC over a source picture.
struct Scene {
  Scene(int src_w, int src_h, int src_bpp) {
    backing = make_section(1920, 1080, 32, true);
    window = gdi::create_window_dc(backing, RECT{0, 0, 1920, 1080});
    source = make_section(src_w, src_h, src_bpp, false);
    memory = CreateCompatibleDC(window);
    old = SelectObject(memory, source);
  }
  ~Scene() {
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteDC(window);
    DeleteObject(source);
    DeleteObject(backing);
  }
  HBITMAP backing, source;
  HDC window, memory;
  HGDIOBJ old;
};

void report(benchmark::State& state, double pixels_per_iteration) {
  state.counters["MP/s"] = benchmark::Counter(pixels_per_iteration / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FillRectSolid(benchmark::State& state) {
  Scene scene(1, 1, 32);
  const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
  const RECT all{0, 0, 1920, 1080};
  for (auto _ : state) FillRect(scene.window, &all, brush);
  DeleteObject(brush);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_FillRectSolid)->Unit(benchmark::kMillisecond);

void BM_FillRectHatched(benchmark::State& state) {
  Scene scene(1, 1, 32);
  const HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(10, 200, 30));
  const RECT all{0, 0, 1920, 1080};
  for (auto _ : state) FillRect(scene.window, &all, brush);
  DeleteObject(brush);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_FillRectHatched)->Unit(benchmark::kMillisecond);

void BM_XorRectangleOutline(benchmark::State& state) {
  Scene scene(1, 1, 32);
  SelectObject(scene.window, GetStockObject(NULL_BRUSH));
  SelectObject(scene.window, GetStockObject(WHITE_PEN));
  SetROP2(scene.window, R2_XORPEN);
  for (auto _ : state) Rectangle(scene.window, 100, 100, 1820, 980);
  SelectObject(scene.window, GetStockObject(BLACK_PEN));
  report(state, 2.0 * (1720 + 880));
}
BENCHMARK(BM_XorRectangleOutline)->Unit(benchmark::kMicrosecond);

void BM_BitBltCopy(benchmark::State& state) {
  Scene scene(1920, 1080, 32);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltCopy)->Unit(benchmark::kMillisecond);

void BM_BitBltCopyFrom24Bit(benchmark::State& state) {
  Scene scene(1920, 1080, 24);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltCopyFrom24Bit)->Unit(benchmark::kMillisecond);

void BM_BitBltSrcInvert(benchmark::State& state) {
  Scene scene(1920, 1080, 32);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCINVERT);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltSrcInvert)->Unit(benchmark::kMillisecond);

void BM_StretchBlt720pTo1080p(benchmark::State& state) {
  Scene scene(1280, 720, 24);
  SetStretchBltMode(scene.window, COLORONCOLOR);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, 1280, 720, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_StretchBlt720pTo1080p)->Unit(benchmark::kMillisecond);

// A 6000 x 4000 picture into a 1000 x 667 view: megapixels of the picture per second.
void stretch_picture(benchmark::State& state, int mode) {
  Scene scene(6000, 4000, 24);
  SetStretchBltMode(scene.window, mode);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, 1000, 667, scene.memory, 0, 0, 6000, 4000, SRCCOPY);
  report(state, 6000.0 * 4000.0);
}
void BM_Stretch24MegapixelsColorOnColor(benchmark::State& state) {
  stretch_picture(state, COLORONCOLOR);
}
void BM_Stretch24MegapixelsHalftone(benchmark::State& state) { stretch_picture(state, HALFTONE); }
BENCHMARK(BM_Stretch24MegapixelsColorOnColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch24MegapixelsHalftone)->Unit(benchmark::kMillisecond);

// Two memory DCs over w x h sections of one depth (bottom-up, as pictures are loaded).
struct Pair {
  Pair(int w, int h, int bpp) {
    src = make_section(w, h, bpp, false);
    dst = make_section(w, h, bpp, false);
    src_dc = CreateCompatibleDC(nullptr);
    dst_dc = CreateCompatibleDC(nullptr);
    old_src = SelectObject(src_dc, src);
    old_dst = SelectObject(dst_dc, dst);
  }
  ~Pair() {
    SelectObject(src_dc, old_src);
    SelectObject(dst_dc, old_dst);
    DeleteDC(src_dc);
    DeleteDC(dst_dc);
    DeleteObject(src);
    DeleteObject(dst);
  }
  std::size_t bytes() const { return find_object<Bitmap>(src)->size_bytes(); }
  HBITMAP src, dst;
  HDC src_dc, dst_dc;
  HGDIOBJ old_src, old_dst;
};

// memcpy of one section's pixel memory into another's: the bytes a same-format copy of the
// whole bitmap moves, in the same kind of memory.
void copy_pixels(benchmark::State& state, int w, int h, int bpp) {
  Pair pair(w, h, bpp);
  const Bitmap& from = *find_object<Bitmap>(pair.src);
  Bitmap& to = *find_object<Bitmap>(pair.dst);
  for (auto _ : state) {
    std::memcpy(to.bits(), from.bits(), from.size_bytes());
    benchmark::DoNotOptimize(to.bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size_bytes()));
}

QImage make_image(int w, int h, QImage::Format format) {
  QImage image(w, h, format);
  if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  const qsizetype n = image.sizeInBytes();
  std::uint8_t* p = image.bits();
  for (qsizetype i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  return image;
}

// QPainter drawing one image of the format into another, or into `into` when given.
void paint_image(benchmark::State& state, QImage::Format format, int sw, int sh, int dw, int dh,
                 QPainter::CompositionMode mode, QImage::Format into = QImage::Format_Invalid) {
  const QImage src = make_image(sw, sh, format);
  QImage dst = make_image(dw, dh, into == QImage::Format_Invalid ? format : into);
  for (auto _ : state) {
    QPainter painter(&dst);
    painter.setCompositionMode(mode);
    painter.drawImage(QRect(0, 0, dw, dh), src, QRect(0, 0, sw, sh));
  }
}

// A same-format copy of a whole 6000 x 4000 picture at each depth.
constexpr int kPictureW = 6000, kPictureH = 4000;

void blit_picture(benchmark::State& state, int bpp) {
  Pair pair(kPictureW, kPictureH, bpp);
  for (auto _ : state)
    BitBlt(pair.dst_dc, 0, 0, kPictureW, kPictureH, pair.src_dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pair.bytes()));
}
std::size_t picture_bytes(int bpp) {
  return ((std::size_t(kPictureW) * bpp + 31) / 32) * 4 * kPictureH;
}

#define PICTURE_COPY(bpp)                                                                  \
  void BM_Copy##bpp##Bit6000x4000_BitBlt(benchmark::State& s) { blit_picture(s, bpp); }     \
  void BM_Copy##bpp##Bit6000x4000_memcpy(benchmark::State& s) {                            \
    copy_pixels(s, kPictureW, kPictureH, bpp);                                             \
  }                                                                                        \
  BENCHMARK(BM_Copy##bpp##Bit6000x4000_BitBlt)->Unit(benchmark::kMillisecond);             \
  BENCHMARK(BM_Copy##bpp##Bit6000x4000_memcpy)->Unit(benchmark::kMillisecond);
PICTURE_COPY(1)
PICTURE_COPY(4)
PICTURE_COPY(8)
PICTURE_COPY(16)
PICTURE_COPY(24)
PICTURE_COPY(32)

void BM_Copy24Bit6000x4000_QPainter(benchmark::State& s) {
  paint_image(s, QImage::Format_RGB888, kPictureW, kPictureH, kPictureW, kPictureH,
              QPainter::CompositionMode_Source);
}
void BM_Copy32Bit6000x4000_QPainter(benchmark::State& s) {
  paint_image(s, QImage::Format_RGB32, kPictureW, kPictureH, kPictureW, kPictureH,
              QPainter::CompositionMode_Source);
}
BENCHMARK(BM_Copy24Bit6000x4000_QPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy32Bit6000x4000_QPainter)->Unit(benchmark::kMillisecond);

// A copy whose destination is one pixel to the right of the source's grid: monochrome and
// 4-bit rows are shifted rather than copied.
void BM_Copy1Bit6000x4000Shifted_BitBlt(benchmark::State& state) {
  Pair pair(kPictureW, kPictureH, 1);
  for (auto _ : state)
    BitBlt(pair.dst_dc, 1, 0, kPictureW - 1, kPictureH, pair.src_dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pair.bytes()));
}
BENCHMARK(BM_Copy1Bit6000x4000Shifted_BitBlt)->Unit(benchmark::kMillisecond);

// A 24-bit picture mirrored left to right at the same size.
void BM_Mirror24Bit6000x4000_BitBlt(benchmark::State& state) {
  Pair pair(kPictureW, kPictureH, 24);
  for (auto _ : state)
    StretchBlt(pair.dst_dc, 0, 0, kPictureW, kPictureH, pair.src_dc, kPictureW - 1, 0,
               -kPictureW, kPictureH, SRCCOPY);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pair.bytes()));
}
BENCHMARK(BM_Mirror24Bit6000x4000_BitBlt)->Unit(benchmark::kMillisecond);

// A 6000 x 4000 monochrome mask shrunk into a 1000 x 667 monochrome view bitmap.
constexpr int kViewW = 1000, kViewH = 667;

void shrink_mask(benchmark::State& state, int mode) {
  const HBITMAP mask = make_section(kPictureW, kPictureH, 1, false);
  const HBITMAP view = make_section(kViewW, kViewH, 1, false);
  const HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  const HGDIOBJ old_src = SelectObject(src, mask), old_dst = SelectObject(dst, view);
  SetStretchBltMode(dst, mode);
  for (auto _ : state)
    StretchBlt(dst, 0, 0, kViewW, kViewH, src, 0, 0, kPictureW, kPictureH, SRCCOPY);
  SelectObject(src, old_src);
  SelectObject(dst, old_dst);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(mask);
  DeleteObject(view);
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * picture_bytes(1)));
}
void BM_ShrinkMaskKeepWhite_BitBlt(benchmark::State& s) { shrink_mask(s, WHITEONBLACK); }
void BM_ShrinkMaskKeepBlack_BitBlt(benchmark::State& s) { shrink_mask(s, BLACKONWHITE); }
// memcpy of the mask's bytes, all of which a shrink reads.
void BM_ShrinkMaskKeepBlack_memcpy(benchmark::State& s) { copy_pixels(s, kPictureW, kPictureH, 1); }
void BM_ShrinkMaskKeepBlack_QPainter(benchmark::State& s) {
  paint_image(s, QImage::Format_Mono, kPictureW, kPictureH, kViewW, kViewH,
              QPainter::CompositionMode_Source);
}
BENCHMARK(BM_ShrinkMaskKeepWhite_BitBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkMaskKeepBlack_BitBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkMaskKeepBlack_memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkMaskKeepBlack_QPainter)->Unit(benchmark::kMillisecond);

// The same mask shrunk straight into the 32-bit window image.
void BM_ShrinkMaskIntoWindow_BitBlt(benchmark::State& state) {
  Scene scene(kPictureW, kPictureH, 1);
  SetStretchBltMode(scene.window, BLACKONWHITE);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, kViewW, kViewH, scene.memory, 0, 0, kPictureW, kPictureH,
               SRCCOPY);
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * picture_bytes(1)));
}
BENCHMARK(BM_ShrinkMaskIntoWindow_BitBlt)->Unit(benchmark::kMillisecond);

// The blocking overlay: the mask shrunk into the window keeping black, inverting the window's
// pixels where it is black (DSxn).
void BM_ShrinkMaskInvertingWindow_BitBlt(benchmark::State& state) {
  Scene scene(kPictureW, kPictureH, 1);
  SetStretchBltMode(scene.window, BLACKONWHITE);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, kViewW, kViewH, scene.memory, 0, 0, kPictureW, kPictureH,
               0x00990066);
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * picture_bytes(1)));
}
BENCHMARK(BM_ShrinkMaskInvertingWindow_BitBlt)->Unit(benchmark::kMillisecond);

// The marching ants: a view-sized monochrome outline painting an 8 x 8 pattern brush into the
// window where it is set (DSPDxax), beside memcpy of the window pixels written.
void BM_ViewMaskThroughPattern_BitBlt(benchmark::State& state) {
  Scene scene(kViewW, kViewH, 1);
  const HBITMAP tile = make_section(8, 8, 24, true);
  const HBRUSH brush = CreatePatternBrush(tile);
  const HGDIOBJ old_brush = SelectObject(scene.window, brush);
  for (auto _ : state)
    BitBlt(scene.window, 0, 0, kViewW, kViewH, scene.memory, 0, 0, 0x00E20746);
  SelectObject(scene.window, old_brush);
  DeleteObject(brush);
  DeleteObject(tile);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kViewW * kViewH * 4);
}
void BM_ViewMaskThroughPattern_memcpy(benchmark::State& s) { copy_pixels(s, kViewW, kViewH, 32); }
BENCHMARK(BM_ViewMaskThroughPattern_BitBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewMaskThroughPattern_memcpy)->Unit(benchmark::kMicrosecond);

// A view-sized monochrome work bitmap painted black, as the ants' outline starts.
void BM_ViewMaskBlackness_PatBlt(benchmark::State& state) {
  const HBITMAP mask = CreateBitmap(kViewW + 2, kViewH + 2, 1, 1, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, mask);
  for (auto _ : state) PatBlt(dc, 0, 0, kViewW + 2, kViewH + 2, BLACKNESS);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(mask);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (kViewW + 2) / 8 *
                          (kViewH + 2));
}
BENCHMARK(BM_ViewMaskBlackness_PatBlt)->Unit(benchmark::kMicrosecond);

// View-sized combinations of two same-format bitmaps, monochrome and 32-bit.
void combine_view(benchmark::State& state, int bpp, DWORD rop) {
  Pair pair(kViewW, kViewH, bpp);
  for (auto _ : state) BitBlt(pair.dst_dc, 0, 0, kViewW, kViewH, pair.src_dc, 0, 0, rop);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pair.bytes()));
}

#define VIEW_ROP(bpp, name, rop, qt_mode, qt_format)                                       \
  void BM_View##bpp##Bit##name##_BitBlt(benchmark::State& s) { combine_view(s, bpp, rop); } \
  void BM_View##bpp##Bit##name##_memcpy(benchmark::State& s) {                             \
    copy_pixels(s, kViewW, kViewH, bpp);                                                   \
  }                                                                                        \
  void BM_View##bpp##Bit##name##_QPainter(benchmark::State& s) {                           \
    paint_image(s, qt_format, kViewW, kViewH, kViewW, kViewH, qt_mode);                    \
  }                                                                                        \
  BENCHMARK(BM_View##bpp##Bit##name##_BitBlt)->Unit(benchmark::kMicrosecond);              \
  BENCHMARK(BM_View##bpp##Bit##name##_memcpy)->Unit(benchmark::kMicrosecond);              \
  BENCHMARK(BM_View##bpp##Bit##name##_QPainter)->Unit(benchmark::kMicrosecond);
VIEW_ROP(1, SrcAnd, SRCAND, QPainter::RasterOp_SourceAndDestination, QImage::Format_Mono)
VIEW_ROP(1, SrcPaint, SRCPAINT, QPainter::RasterOp_SourceOrDestination, QImage::Format_Mono)
VIEW_ROP(1, SrcInvert, SRCINVERT, QPainter::RasterOp_SourceXorDestination, QImage::Format_Mono)
VIEW_ROP(1, NotSrcCopy, NOTSRCCOPY, QPainter::RasterOp_NotSource, QImage::Format_Mono)
VIEW_ROP(32, SrcAnd, SRCAND, QPainter::RasterOp_SourceAndDestination, QImage::Format_RGB32)
VIEW_ROP(32, SrcPaint, SRCPAINT, QPainter::RasterOp_SourceOrDestination, QImage::Format_RGB32)
VIEW_ROP(32, SrcInvert, SRCINVERT, QPainter::RasterOp_SourceXorDestination, QImage::Format_RGB32)
VIEW_ROP(32, NotSrcCopy, NOTSRCCOPY, QPainter::RasterOp_NotSource, QImage::Format_RGB32)
#undef PICTURE_COPY
#undef VIEW_ROP

}  // namespace gdi_bench
}  // namespace
