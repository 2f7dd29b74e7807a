/*
 * Converts bitmap pairs into icons that hold one mask value and one colour or XOR value per pixel,
 * then draws, copies and exports them. CreateIconIndirect samples the bitmaps into an IconImage,
 * make_icon validates it and puts it behind a handle, and the other entry points look it up again
 * with find_icon. Drawing goes through compose, which reads each visible destination pixel, lets a
 * callback work out the new colour, and paints the results together. A context with a recorder
 * gets a finished picture from draw_icon instead, since there is no destination to read back.
 */
#include "platform/gdi/icon.h"

#include <algorithm>
#include <cstring>

#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

namespace platform {
namespace gdi {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// COLORREF keeps red in the lowest byte while the icon format keeps it in bits 16-23, so red and
// blue trade places: RGB(1, 2, 3) with alpha 255 becomes 0xFF010203.
std::uint32_t argb_of(COLORREF c, std::uint8_t alpha) {
  return (std::uint32_t(alpha) << 24) | (std::uint32_t(GetRValue(c)) << 16) |
         (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
COLORREF color_of(std::uint32_t argb) {
  return RGB(std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb));
}
std::uint8_t alpha_of(std::uint32_t argb) { return std::uint8_t(argb >> 24); }

// A pixel of any bitmap as a colour, with the alpha byte of plain 32-bit sections.
std::uint32_t pixel_argb(const Bitmap& b, int x, int y) {
  const std::uint32_t raw = read_raw(b, x, y);
  const COLORREF c = raw_to_color(b, raw);
  // The top byte counts as alpha only when the three colours fill the lower bytes in the usual
  // order. Other layouts report alpha 0, which make_icon takes as having no alpha.
  const bool has_alpha_byte =
      b.bits_per_pixel() == 32 &&
      (b.header().biCompression == BI_RGB ||
       (b.masks()[0] == 0xFF0000u && b.masks()[1] == 0xFF00u && b.masks()[2] == 0xFFu));
  return argb_of(c, has_alpha_byte ? std::uint8_t(raw >> 24) : 0);
}

// The drawing code indexes the vectors without further checks and relies on this test: and_mask is
// full, and exactly one of xor_mask and color is filled, according to monochrome.
bool image_is_consistent(const IconImage& i) {
  if (i.width <= 0 || i.height <= 0 || i.width > kMaxIconSide || i.height > kMaxIconSide)
    return false;
  const std::size_t n = std::size_t(i.width) * std::size_t(i.height);
  if (i.and_mask.size() != n) return false;
  return i.monochrome ? (i.xor_mask.size() == n && i.color.empty())
                      : (i.color.size() == n && i.xor_mask.empty());
}

// The colour an icon pixel shows where its mask is 0 (or its XOR value where it is 1).
COLORREF image_color(const IconImage& i, std::size_t k) {
  return i.monochrome ? (i.xor_mask[k] ? kWhite : RGB(0, 0, 0)) : color_of(i.color[k]);
}

// Whether a pixel is part of the picture rather than of what lies below it.
bool is_opaque(const IconImage& i, std::size_t k) {
  // With alpha the mask is ignored, and a pixel at least half covered counts as opaque.
  if (!i.monochrome && i.has_alpha) return alpha_of(i.color[k]) >= 128;
  return i.and_mask[k] == 0;
}

bool is_dark(COLORREF c) {
  // The weights add up to 1000, so this compares luma with 128 without dividing. Pure red gives
  // 76245 and is dark; pure green gives 149685 and is not.
  return 299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c) < 128 * 1000;
}

COLORREF blend(COLORREF s, COLORREF d, int a) {
  auto mix = [a](int sv, int dv) {
    // Adding 127 rounds to the nearest value. For s = 200, d = 100, a = 128 the sum is 38427,
    // giving 150; a = 255 returns s exactly and a = 0 returns d.
    return static_cast<std::uint8_t>((sv * a + dv * (255 - a) + 127) / 255);
  };
  return RGB(mix(GetRValue(s), GetRValue(d)), mix(GetGValue(s), GetGValue(d)),
             mix(GetBValue(s), GetBValue(d)));
}

// Computes every pixel of a w x h area at (x, y) from its present colour and writes the
// results in one pass through the clip. compose(i, j, dest) returns whether pixel (i, j) of
// the area changes, and its new colour through dest.
template <class F>
void compose(Dc& dc, int x, int y, int w, int h, F&& compose_pixel) {
  Bitmap* target = dc.target();
  if (!target || w <= 0 || h <= 0) return;
  // Clipping comes first, so the loops below visit only pixels that can be seen. The right and
  // bottom edges are added in 64 bits.
  const PixelSet area = PixelSet::combine(
      PixelSet::rect(x, y, static_cast<std::int32_t>(std::int64_t(x) + w),
                     static_cast<std::int32_t>(std::int64_t(y) + h)),
      dc.visible(), RGN_AND);
  if (area.empty()) return;
  // The visible set is relative to the context's area, while read_raw wants bitmap coordinates,
  // hence the a.left and a.top offsets below.
  const RECT a = dc.area();
  SpanBuilder changed;
  Paint paint;
  paint.kind = Paint::Kind::Pattern;
  paint.width = w;
  paint.height = h;
  // The pattern is as large as the drawn area and starts at its corner, so raws is indexed by the
  // pixel's offset from (x, y).
  paint.origin = POINT{x, y};
  paint.raws.assign(std::size_t(w) * std::size_t(h), 0);
  for (const PixelSet::Band& band : area.bands())
    for (std::int32_t py = band.top; py < band.bottom; ++py)
      for (std::size_t s = 0; s < band.xs.size(); s += 2)
        for (std::int32_t px = band.xs[s]; px < band.xs[s + 1]; ++px) {
          COLORREF c = raw_to_color(*target, read_raw(*target, px + a.left, py + a.top));
          // A refused pixel stays out of the span set, so the 0 left in raws for it is not
          // painted.
          if (!compose_pixel(px - x, py - y, c)) continue;
          paint.raws[std::size_t(py - y) * std::size_t(w) + std::size_t(px - x)] =
              color_to_raw(*target, c);
          changed.add_pixel(px, py);
        }
  // Painting waits until all pixels are read. The colours already include the destination, so they
  // are copied plainly; another raster operation would mix it in twice.
  paint_pixels(dc, changed.build(), paint, R2_COPYPEN);
}

// What the mask rule or the alpha blend makes of a destination pixel.
COLORREF draw_pixel(const IconImage& i, std::size_t k, COLORREF d, UINT flags) {
  const COLORREF image = image_color(i, k);
  const bool with_mask = flags & DI_MASK, with_image = flags & DI_IMAGE;
  // An image with alpha is blended whenever DI_IMAGE is set, and its mask is not consulted. With
  // DI_MASK alone it falls through to the mask value.
  if (with_image && !i.monochrome && i.has_alpha) return blend(image, d, alpha_of(i.color[k]));
  const COLORREF mask = i.and_mask[k] ? kWhite : RGB(0, 0, 0);
  // A white mask keeps the destination and a black one clears it. With mask and image both white,
  // RGB(10, 20, 30) turns into RGB(245, 235, 225); with a black image it is unchanged.
  if (with_mask && with_image) return (d & mask) ^ image;
  return with_mask ? mask : image;
}

// Source sample for destination pixel i of n from a source of size s, as StretchBlt picks it.
int sample(int i, int n, int s) {
  // This takes the source pixel under the centre of destination pixel i, (i + 0.5) * s / n, in
  // whole numbers. For n = 4 and s = 2 the samples are 0, 0, 1, 1; for n = s each pixel maps to
  // itself. With 0 <= i < n the result stays below s.
  return static_cast<int>((2 * std::int64_t(i) + 1) * s / (2 * std::int64_t(n)));
}

// Draws the image's top-left sw x sh pixels scaled to w x h.
bool draw_icon(HDC hdc, int x, int y, const IconImage& img, int w, int h, int sw, int sh,
               UINT flags) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc) return false;
  if (DcRecorder* recorder = dc->recorder()) {
    // A printer receives the icon as a picture over white paper.
    PictureRecord r;
    r.dest = RECT{x, y, x + w, y + h};
    r.width = w;
    r.height = h;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // Rows are img.width apart even when only the first sw columns are used, as in a cropped
        // draw. Against white paper an inverting pixel comes out black.
        const std::size_t k = std::size_t(sample(j, h, sh)) * std::size_t(img.width) +
                              std::size_t(sample(i, w, sw));
        r.pixels.push_back(draw_pixel(img, k, kWhite, flags));
      }
    recorder->picture(r);
    return true;
  }
  compose(*dc, x, y, w, h, [&](int i, int j, COLORREF& c) {
    const std::size_t k = std::size_t(sample(j, h, sh)) * std::size_t(img.width) +
                          std::size_t(sample(i, w, sw));
    c = draw_pixel(img, k, c, flags);
    return true;
  });
  return true;
}

// DSS_DISABLED: the dark opaque pixels, embossed.
bool draw_disabled(HDC hdc, int x, int y, int w, int h, const std::vector<std::uint8_t>& dark) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc) return false;
  auto is_set = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < w && j < h && dark[std::size_t(j) * std::size_t(w) + std::size_t(i)];
  };
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The offset highlight goes first so that the shadow painted next covers it where the two
  // overlap. In the other order the highlight would cut into the shape.
  compose(*dc, x + 1, y + 1, w, h, [&](int i, int j, COLORREF& c) {
    if (!is_set(i, j)) return false;
    c = highlight;
    return true;
  });
  compose(*dc, x, y, w, h, [&](int i, int j, COLORREF& c) {
    if (!is_set(i, j)) return false;
    c = shadow;
    return true;
  });
  return true;
}

}  // namespace

// Takes the image by value, so the icon owns its pixels.
HICON make_icon(IconImage image) {
  if (!image_is_consistent(image)) return nullptr;
  // has_alpha is recomputed for colour images, whatever the caller set. If every alpha byte is 0,
  // blending would make the whole icon invisible, so such an image falls back to its mask.
  if (!image.monochrome)
    image.has_alpha = std::any_of(image.color.begin(), image.color.end(),
                                  [](std::uint32_t p) { return alpha_of(p) != 0; });
  return add_object<HICON>(std::make_shared<Icon>(std::move(image)));
}

// The returned pointer keeps the pixels alive for its holder even if the handle is destroyed
// meanwhile.
std::shared_ptr<const Icon> find_icon(HICON icon) { return find_object<Icon>(icon); }

// Works in two passes: the first fills the pixels and marks the inverting ones, the second needs
// those marks complete to draw the white edge. Images with alpha mark none, so the second pass
// leaves them unchanged.
std::optional<CursorImage> cursor_image(HICON cursor) {
  const std::shared_ptr<const Icon> icon = find_icon(cursor);
  if (!icon) return std::nullopt;
  const IconImage& img = icon->image();
  CursorImage out;
  out.width = img.width;
  out.height = img.height;
  out.hotspot = img.hotspot;
  const std::size_t n = std::size_t(img.width) * std::size_t(img.height);
  out.argb.assign(n, 0);
  std::vector<std::uint8_t> inverting(n, 0);
  for (std::size_t k = 0; k < n; ++k) {
    if (!img.monochrome && img.has_alpha) {
      out.argb[k] = img.color[k];
    } else if (img.and_mask[k] == 0) {
      // A mask of 0 shows the image fully opaque. A mask of 1 over black keeps the initial 0,
      // which is transparent, and over any other colour it counts as inverting.
      out.argb[k] = argb_of(image_color(img, k), 255);
    } else if (image_color(img, k) != RGB(0, 0, 0)) {
      inverting[k] = 1;
      out.argb[k] = argb_of(RGB(0, 0, 0), 255);
    }
  }
  // A white edge keeps the black of inverting pixels visible on dark ground.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const std::size_t k = std::size_t(y) * std::size_t(img.width) + std::size_t(x);
      // Only transparent pixels turn white, so the edge never covers the picture.
      if (alpha_of(out.argb[k]) != 0) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1 && !beside; ++dy)
        for (int dx = -1; dx <= 1 && !beside; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // The test looks at the inverting marks and not at argb, so white pixels do not spread
          // further. One inverting pixel amid transparent ones gets a ring of eight, less what
          // falls outside the image.
          beside = nx >= 0 && ny >= 0 && nx < img.width && ny < img.height &&
                   inverting[std::size_t(ny) * std::size_t(img.width) + std::size_t(nx)];
        }
      if (beside) out.argb[k] = argb_of(kWhite, 255);
    }
  return out;
}

}  // namespace gdi

HICON CreateIconIndirect(const ICONINFO* piconinfo) {
  if (!piconinfo) return nullptr;
  const std::shared_ptr<Bitmap> mask = find_object<Bitmap>(piconinfo->hbmMask);
  if (!mask) return nullptr;
  const std::shared_ptr<Bitmap> color =
      piconinfo->hbmColor ? find_object<Bitmap>(piconinfo->hbmColor) : nullptr;
  // A colour handle that is given but dead fails here; otherwise the mask would be misread as a
  // monochrome cursor of half its height.
  if (piconinfo->hbmColor && !color) return nullptr;
  gdi::IconImage img;
  img.is_icon = piconinfo->fIcon;
  // Hotspots are unsigned in ICONINFO but signed in POINT, so values above INT32_MAX are capped to
  // keep them from turning negative. They are not checked against the icon's size.
  img.hotspot = POINT{static_cast<LONG>(std::min<DWORD>(piconinfo->xHotspot, INT32_MAX)),
                      static_cast<LONG>(std::min<DWORD>(piconinfo->yHotspot, INT32_MAX))};
  img.monochrome = !color;
  img.width = mask->width();
  // A monochrome mask stacks two images, so a 32 x 64 mask makes a 32 x 32 icon.
  img.height = img.monochrome ? mask->height() / 2 : mask->height();
  if (img.monochrome && mask->height() % 2 != 0) return nullptr;
  if (color && (color->width() != img.width || color->height() != img.height)) return nullptr;
  if (img.width <= 0 || img.height <= 0 || img.width > gdi::kMaxIconSide ||
      img.height > gdi::kMaxIconSide)
    return nullptr;
  auto white = [&](int x, int y) -> std::uint8_t {
    // color_of drops the alpha byte, so a 32-bit mask's white pixels count whatever their alpha.
    return gdi::color_of(gdi::pixel_argb(*mask, x, y)) == gdi::kWhite ? 1 : 0;
  };
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      img.and_mask.push_back(white(x, y));
      if (img.monochrome) img.xor_mask.push_back(white(x, y + img.height));
      else img.color.push_back(gdi::pixel_argb(*color, x, y));
    }
  return gdi::make_icon(std::move(img));
}

// Nothing is written to piconinfo on failure; on success both new bitmaps pass to the caller.
bool GetIconInfo(HICON hIcon, ICONINFO* piconinfo) {
  const std::shared_ptr<const gdi::Icon> icon = gdi::find_icon(hIcon);
  if (!icon || !piconinfo) return false;
  const gdi::IconImage& img = icon->image();
  const int mask_rows = img.monochrome ? 2 * img.height : img.height;
  // CreateBitmap takes rows padded to 16 bits, a set bit being white.
  const std::size_t stride = (std::size_t(img.width) + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * std::size_t(mask_rows), 0);
  for (int y = 0; y < mask_rows; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The remainder maps both halves of a double-height mask to the same icon pixel: the upper
      // rows read and_mask, the lower ones xor_mask.
      const std::size_t k = std::size_t(y % img.height) * std::size_t(img.width) + std::size_t(x);
      const std::uint8_t bit = y < img.height ? img.and_mask[k] : img.xor_mask[k];
      // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
      if (bit) bits[std::size_t(y) * stride + std::size_t(x) / 8] |= std::uint8_t(0x80u >> (x % 8));
    }
  const HBITMAP mask = CreateBitmap(img.width, mask_rows, 1, 1, bits.data());
  if (!mask) return false;
  HBITMAP color = nullptr;
  if (!img.monochrome) {
    BITMAPINFO info{};
    // The negative height makes the section top-down, matching the row order of color.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), img.width, -img.height, 1, 32,
                                      BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels);
    if (!color) {
      // The mask has not reached the caller yet, so it must be freed here or it would leak.
      DeleteObject(mask);
      return false;
    }
    const std::shared_ptr<Bitmap> b = find_object<Bitmap>(color);
    for (int y = 0; y < img.height; ++y)
      std::memcpy(b->row(y), img.color.data() + std::size_t(y) * std::size_t(img.width),
                  std::size_t(img.width) * 4);
  }
  *piconinfo = ICONINFO{img.is_icon, static_cast<DWORD>(img.hotspot.x),
                        static_cast<DWORD>(img.hotspot.y), mask, color};
  return true;
}

// make_icon gets its own copy of the image, so either handle can be destroyed without affecting
// the other.
HICON CopyIcon(HICON hIcon) {
  const std::shared_ptr<const gdi::Icon> icon = gdi::find_icon(hIcon);
  return icon ? gdi::make_icon(icon->image()) : nullptr;
}

bool DestroyIcon(HICON hIcon) { return remove_object(hIcon); }
bool DestroyCursor(HICON hCursor) { return DestroyIcon(hCursor); }

bool DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                UINT /*istepIfAniCur*/, HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  const std::shared_ptr<const gdi::Icon> icon = gdi::find_icon(hIcon);
  if (!icon || !gdi::find_dc(hdc)) return false;
  const gdi::IconImage& img = icon->image();
  // Zero and negative sizes both select the default, separately for each axis.
  const int w = cxWidth > 0 ? cxWidth : (diFlags & DI_DEFAULTSIZE) ? 32 : img.width;
  const int h = cyWidth > 0 ? cyWidth : (diFlags & DI_DEFAULTSIZE) ? 32 : img.height;
  if (w > gdi::kMaxIconSide * 4 || h > gdi::kMaxIconSide * 4) return false;
  // The fill must come before the icon, because compose reads the filled pixels back as the
  // destination to mask or blend with.
  if (hbrFlickerFreeDraw) {
    const RECT r{xLeft, yTop, xLeft + w, yTop + h};
    FillRect(hdc, &r, hbrFlickerFreeDraw);
  }
  // With neither DI_MASK nor DI_IMAGE set, the call succeeds after at most the brush fill.
  if ((diFlags & DI_NORMAL) == 0) return true;
  return gdi::draw_icon(hdc, xLeft, yTop, img, w, h, img.width, img.height, diFlags & DI_NORMAL);
}

bool DrawIcon(HDC hdc, int X, int Y, HICON hIcon) {
  // Zero sizes without DI_DEFAULTSIZE give the icon's own size.
  return DrawIconEx(hdc, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

bool DrawState(HDC hdc, HBRUSH /*hbrFore*/, DRAWSTATEPROC /*qfnCallBack*/, LPARAM lData,
               WPARAM /*wData*/, int x, int y, int cx, int cy, UINT uFlags) {
  const UINT type = uFlags & 0x000F;
  // Every state bit inside this mask counts, so DSS_DISABLED combined with another one is refused
  // too.
  const UINT state = uFlags & 0x7FF0;
  if ((state != DSS_NORMAL && state != DSS_DISABLED) || !gdi::find_dc(hdc)) return false;
  // The image's colours, and which pixels are opaque.
  int iw = 0, ih = 0;
  std::vector<COLORREF> colors;
  std::vector<std::uint8_t> opaque;
  if (type == DST_ICON) {
    const std::shared_ptr<const gdi::Icon> icon =
        gdi::find_icon(handle_from_value<HICON>(static_cast<std::uintptr_t>(lData)));
    if (!icon) return false;
    const gdi::IconImage& img = icon->image();
    if (state == DSS_NORMAL) {
      const int w = cx > 0 ? std::min(cx, img.width) : img.width;
      const int h = cy > 0 ? std::min(cy, img.height) : img.height;
      // Passing the cropped size as both destination and source size keeps the scale at one to
      // one, and draw_icon applies mask or alpha.
      return gdi::draw_icon(hdc, x, y, img, w, h, w, h, DI_NORMAL);
    }
    iw = img.width;
    ih = img.height;
    for (std::size_t k = 0; k < std::size_t(iw) * std::size_t(ih); ++k) {
      colors.push_back(gdi::image_color(img, k));
      opaque.push_back(gdi::is_opaque(img, k) ? 1 : 0);
    }
  } else if (type == DST_BITMAP) {
    const std::shared_ptr<Bitmap> b =
        find_object<Bitmap>(handle_from_value<HBITMAP>(static_cast<std::uintptr_t>(lData)));
    if (!b) return false;
    iw = b->width();
    ih = b->height();
    // The limit is on the pixel count, not on each side, and is computed in 64 bits so that the
    // product cannot overflow.
    if (std::int64_t(iw) * ih > std::int64_t(gdi::kMaxIconSide) * gdi::kMaxIconSide) return false;
    for (int j = 0; j < ih; ++j)
      for (int i = 0; i < iw; ++i) colors.push_back(gdi::color_of(gdi::pixel_argb(*b, i, j)));
    // A plain bitmap has no mask, so the disabled look depends on darkness alone.
    opaque.assign(colors.size(), 1);
  } else {
    return false;
  }
  // Cropped, not scaled, to cx x cy.
  const int w = cx > 0 ? std::min(cx, iw) : iw;
  const int h = cy > 0 ? std::min(cy, ih) : ih;
  if (state == DSS_NORMAL) {
    const std::shared_ptr<gdi::Dc> dc = gdi::find_dc(hdc);
    gdi::compose(*dc, x, y, w, h, [&](int i, int j, COLORREF& c) {
      // colors holds the uncropped image, so its rows are iw apart, not w.
      c = colors[std::size_t(j) * std::size_t(iw) + std::size_t(i)];
      return true;
    });
    return true;
  }
  std::vector<std::uint8_t> dark(std::size_t(w) * std::size_t(h), 0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const std::size_t k = std::size_t(j) * std::size_t(iw) + std::size_t(i);
      // dark is packed to the cropped width, as draw_disabled indexes it. With iw = 10 and w = 4,
      // pixel (1, 2) is read from 21 and stored at 9.
      dark[std::size_t(j) * std::size_t(w) + std::size_t(i)] =
          opaque[k] && gdi::is_dark(colors[k]) ? 1 : 0;
    }
  return gdi::draw_disabled(hdc, x, y, w, h, dark);
}

}  // namespace platform
