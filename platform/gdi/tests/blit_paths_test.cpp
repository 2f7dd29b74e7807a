// The specialised transfer paths against the per-pixel definition: random bitmaps, formats,
// rectangles, mirrors, clips and window origins drawn both ways must leave the same bytes.
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace platform::blit_paths_test {
namespace {

using Rng = std::mt19937;

int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(Rng& rng, int percent) { return pick(rng, 0, 99) < percent; }

// What a drawing surface is made of.
struct Kind {
  enum class Type { Section, MonoDevice, Window } type = Type::Section;
  int bpp = 32;
  bool top_down = true;
  int palette = 0;  // which colour table an indexed section gets
  RECT area{};      // a window's area in its backing image
  std::string describe() const {
    std::ostringstream out;
    if (type == Type::MonoDevice) return "mono device";
    if (type == Type::Window)
      out << "window area " << area.left << "," << area.top << "," << area.right << ","
          << area.bottom << " of ";
    out << bpp << "-bit " << (top_down ? "top-down" : "bottom-up") << " palette " << palette;
    return out.str();
  }
};

std::vector<RGBQUAD> palette_of(int which, int bpp) {
  std::vector<RGBQUAD> colors(std::size_t(1) << bpp);
  Rng rng(static_cast<unsigned>(which * 977 + bpp));
  for (RGBQUAD& c : colors)
    c = RGBQUAD{static_cast<BYTE>(pick(rng, 0, 3) * 85), static_cast<BYTE>(pick(rng, 0, 3) * 85),
                static_cast<BYTE>(pick(rng, 0, 3) * 85), 0};
  if (which == 0 && bpp == 1) colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  return colors;
}

// A DC over a bitmap of the kind, its pixels (padding included) filled from `seed`.
class Target {
 public:
  Target(const Kind& kind, int w, int h, unsigned seed) {
    if (kind.type == Kind::Type::MonoDevice) {
      bitmap_ = CreateBitmap(w, h, 1, 1, nullptr);
    } else {
      const int bpp = kind.type == Kind::Type::Window ? 32 : kind.bpp;
      const bool top_down = kind.type == Kind::Type::Window || kind.top_down;
      std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
      BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), w, top_down ? -h : h, 1,
                              static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
      const auto colors = bpp <= 8 ? palette_of(kind.palette, bpp) : std::vector<RGBQUAD>{};
      header.biClrUsed = static_cast<DWORD>(colors.size());
      std::memcpy(info.data(), &header, sizeof header);
      if (!colors.empty())
        std::memcpy(info.data() + sizeof header, colors.data(), colors.size() * sizeof(RGBQUAD));
      void* bits = nullptr;
      bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                 DIB_RGB_COLORS, &bits);
    }
    Bitmap& b = *find_object<Bitmap>(bitmap_);
    Rng rng(seed);
    for (std::size_t i = 0; i < b.size_bytes(); ++i)
      b.bits()[i] = static_cast<std::uint8_t>(rng());
    if (kind.type == Kind::Type::Window) {
      dc_ = gdi::create_window_dc(bitmap_, kind.area);
    } else {
      dc_ = CreateCompatibleDC(nullptr);
      old_ = SelectObject(dc_, bitmap_);
    }
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() {
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  std::vector<std::uint8_t> bytes() const {
    const Bitmap& b = *find_object<Bitmap>(bitmap_);
    return std::vector<std::uint8_t>(b.bits(), b.bits() + b.size_bytes());
  }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

Kind random_kind(Rng& rng, int w, int h) {
  Kind k;
  const int roll = pick(rng, 0, 9);
  if (roll == 0) {
    k.type = Kind::Type::MonoDevice;
    k.bpp = 1;
  } else if (roll == 1) {
    k.type = Kind::Type::Window;
    k.bpp = 32;
    // A window whose area may reach past its backing image.
    k.area.left = pick(rng, -3, w / 2);
    k.area.top = pick(rng, -3, h / 2);
    k.area.right = k.area.left + pick(rng, 1, w + 3);
    k.area.bottom = k.area.top + pick(rng, 1, h + 3);
  } else {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    k.bpp = depths[pick(rng, 0, 5)];
  }
  k.top_down = chance(rng, 50);
  k.palette = pick(rng, 0, 1);
  return k;
}

// The destination's kind, usually of the source's format.
Kind matching_kind(Rng& rng, const Kind& src, int w, int h) {
  if (chance(rng, 25)) return random_kind(rng, w, h);
  Kind k = src;
  if (k.type == Kind::Type::Window) {
    k.area.left = pick(rng, -3, w / 2);
    k.area.top = pick(rng, -3, h / 2);
    k.area.right = k.area.left + pick(rng, 1, w + 3);
    k.area.bottom = k.area.top + pick(rng, 1, h + 3);
  } else if (chance(rng, 30)) {
    k.top_down = !k.top_down;
  }
  return k;
}

// DC state that changes how a transfer converts and where it may draw.
void dress(HDC dc, unsigned seed, int w, int h, int stretch_mode) {
  Rng rng(seed);
  const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 85, 170)};
  SetTextColor(dc, colors[pick(rng, 0, 3)]);
  SetBkColor(dc, colors[pick(rng, 0, 3)]);
  SetStretchBltMode(dc, stretch_mode);
  switch (pick(rng, 0, 3)) {
    case 0: break;  // no clip
    case 1: {
      const int l = pick(rng, -2, w), t = pick(rng, -2, h);
      IntersectClipRect(dc, l, t, l + pick(rng, 0, w), t + pick(rng, 0, h));
      break;
    }
    case 2: {
      // A clip with holes: spans that stop and start within rows.
      const int l = pick(rng, 0, w), t = pick(rng, 0, h);
      ExcludeClipRect(dc, l, t, l + pick(rng, 1, 5), t + pick(rng, 1, 5));
      ExcludeClipRect(dc, pick(rng, 0, w), pick(rng, 0, h), pick(rng, 0, w), pick(rng, 0, h));
      break;
    }
    default: {
      const int l = pick(rng, 0, w), t = pick(rng, 0, h);
      ExcludeClipRect(dc, l, t, l + pick(rng, 1, w), t + pick(rng, 1, h));
      break;
    }
  }
}

// A brush for the codes that paint a pattern: solid, a hatch with its gaps painted or left, a
// colour pattern or a monochrome one (drawn in the DC's colours), from a random origin.
class Random_Brush {
 public:
  explicit Random_Brush(unsigned seed) {
    Rng rng(seed);
    switch (pick(rng, 0, 3)) {
      case 0: brush_ = CreateSolidBrush(RGB(pick(rng, 0, 255), pick(rng, 0, 255), pick(rng, 0, 255))); break;
      case 1: brush_ = CreateHatchBrush(pick(rng, 0, 5), RGB(pick(rng, 0, 255), 0, 255)); break;
      default: {
        const bool mono = chance(rng, 50);
        const int w = pick(rng, 1, 12), h = pick(rng, 1, 12);
        Kind kind;
        kind.type = mono ? Kind::Type::MonoDevice : Kind::Type::Section;
        kind.bpp = mono ? 1 : 24;
        Target tile(kind, w, h, seed + 5);
        const HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(tile.dc(), OBJ_BITMAP));
        brush_ = CreatePatternBrush(bitmap);
        break;
      }
    }
    transparent_ = chance(rng, 30);
    origin_ = POINT{pick(rng, -9, 9), pick(rng, -9, 9)};
  }
  ~Random_Brush() { DeleteObject(brush_); }
  Random_Brush(const Random_Brush&) = delete;
  Random_Brush& operator=(const Random_Brush&) = delete;
  // Selects the brush into the DC until the returned object goes back in.
  HGDIOBJ select(HDC dc) const {
    if (transparent_) SetBkMode(dc, TRANSPARENT);
    SetBrushOrgEx(dc, origin_.x, origin_.y, nullptr);
    return SelectObject(dc, brush_);
  }

 private:
  HBRUSH brush_ = nullptr;
  bool transparent_ = false;
  POINT origin_{};
};

struct Transfer {
  std::int64_t x, y, w, h, sx, sy, sw, sh;
  DWORD rop;
  int mode;
  std::string describe() const {
    std::ostringstream out;
    out << "dest " << x << "," << y << " " << w << "x" << h << " from " << sx << "," << sy << " "
        << sw << "x" << sh << " rop " << std::hex << rop << std::dec << " mode " << mode;
    return out.str();
  }
};

// Draws the transfer on two identical destinations, one by any path and one by the
// per-pixel path, and gives the failure, if any.
std::string compare(const Kind& src_kind, const Kind& dst_kind, int sw, int sh, int dw, int dh,
                    bool own, const Transfer& t, unsigned seed) {
  Target fast_dst(dst_kind, dw, dh, seed), slow_dst(dst_kind, dw, dh, seed);
  std::unique_ptr<Target> fast_src, slow_src;
  if (!own) {
    fast_src = std::make_unique<Target>(src_kind, sw, sh, seed + 1);
    slow_src = std::make_unique<Target>(src_kind, sw, sh, seed + 1);
  }
  const HDC fast_from = own ? fast_dst.dc() : fast_src->dc();
  const HDC slow_from = own ? slow_dst.dc() : slow_src->dc();
  for (HDC dc : {fast_dst.dc(), slow_dst.dc()}) dress(dc, seed + 2, dw, dh, t.mode);
  const Random_Brush brush(seed + 3);
  const HGDIOBJ fast_brush = brush.select(fast_dst.dc()), slow_brush = brush.select(slow_dst.dc());
  if (!own)
    for (HDC dc : {fast_from, slow_from}) SetBkColor(dc, seed % 3 ? RGB(0, 0, 0) : RGB(255, 0, 0));
  const bool a = gdi::blit(fast_dst.dc(), t.x, t.y, t.w, t.h, fast_from, t.sx, t.sy, t.sw, t.sh,
                           t.rop, gdi::BlitPaths::Any);
  const bool b = gdi::blit(slow_dst.dc(), t.x, t.y, t.w, t.h, slow_from, t.sx, t.sy, t.sw, t.sh,
                           t.rop, gdi::BlitPaths::PerPixel);
  SelectObject(fast_dst.dc(), fast_brush);
  SelectObject(slow_dst.dc(), slow_brush);
  const auto fast = fast_dst.bytes(), slow = slow_dst.bytes();
  if (a == b && fast == slow) return {};
  std::ostringstream out;
  out << (own ? "own bitmap " : "from " + src_kind.describe() + " ") << sw << "x" << sh << " to "
      << dst_kind.describe() << " " << dw << "x" << dh << ": " << t.describe() << " seed "
      << seed;
  for (std::size_t i = 0; i < fast.size() && i < slow.size(); ++i)
    if (fast[i] != slow[i]) {
      out << "; first difference at byte " << i << ": " << int(fast[i]) << " against "
          << int(slow[i]);
      break;
    }
  return out.str();
}

// The codes the specialised paths take: the five source codes and DSxn on both, DSPDxax (the
// pattern where the source is set) on monochrome sources, and the fills, which read no source.
constexpr DWORD DSxn = 0x00990066;
constexpr DWORD DSPDxax = 0x00E20746;
const DWORD kRops[] = {SRCCOPY, SRCAND,    SRCPAINT,  SRCINVERT, NOTSRCCOPY,
                       DSxn,    BLACKNESS, WHITENESS, DSTINVERT};
const DWORD kMonochromeRops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, DSxn, DSPDxax};

TEST(BlitPaths, SameSizeTransfersWriteWhatThePerPixelPathWrites) {
  Rng rng(20261212);
  int failures = 0;
  for (int trial = 0; trial < 2500 && failures < 5; ++trial) {
    // Mostly narrow bitmaps, so every bit phase of 1- and 4-bit rows comes up; some wide
    // enough for whole-word loops.
    const int sw = chance(rng, 15) ? pick(rng, 40, 300) : pick(rng, 1, 40);
    const int sh = pick(rng, 1, 9);
    const int dw = chance(rng, 50) ? sw : pick(rng, 1, 40);
    const int dh = pick(rng, 1, 9);
    const Kind src = random_kind(rng, sw, sh);
    const bool own = chance(rng, 15);
    const Kind dst = own ? src : matching_kind(rng, src, dw, dh);
    const int w = pick(rng, 1, std::max(sw, dw) + 4), h = pick(rng, 1, std::max(sh, dh) + 2);
    Transfer t{pick(rng, -4, dw), pick(rng, -2, dh), w, h, pick(rng, -4, sw), pick(rng, -2, sh),
               w, h, kRops[pick(rng, 0, 8)], COLORONCOLOR};
    // Mirror by giving one side, or both, a negative size from the opposite corner.
    if (chance(rng, 30)) { t.sx += w - 1; t.sw = -w; }
    if (chance(rng, 15)) { t.x += w - 1; t.w = -w; }
    if (chance(rng, 25)) { t.sy += h - 1; t.sh = -h; }
    const std::string failure = own ? compare(src, dst, dw, dh, dw, dh, true, t, unsigned(trial))
                                    : compare(src, dst, sw, sh, dw, dh, false, t, unsigned(trial));
    if (!failure.empty()) {
      ++failures;
      ADD_FAILURE() << failure;
    }
  }
}

TEST(BlitPaths, MonochromeSourcesAtAnySizeWriteWhatThePerPixelPathWrites) {
  Rng rng(6000 * 4000);
  const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE};
  int failures = 0;
  for (int trial = 0; trial < 2500 && failures < 5; ++trial) {
    const int sw = chance(rng, 15) ? pick(rng, 40, 300) : pick(rng, 1, 48);
    const int sh = pick(rng, 1, 24);
    const int dw = pick(rng, 1, 40), dh = pick(rng, 1, 12);
    Kind src;
    src.type = chance(rng, 40) ? Kind::Type::MonoDevice : Kind::Type::Section;
    src.bpp = 1;
    src.top_down = chance(rng, 50);
    src.palette = pick(rng, 0, 1);
    const bool own = chance(rng, 10);
    const Kind dst = own || chance(rng, 40) ? src : random_kind(rng, dw, dh);
    // Shrinks (the masks of a large picture in a small view), enlargements and same sizes,
    // either side mirrored.
    Transfer t{pick(rng, -4, dw), pick(rng, -2, dh), pick(rng, 1, dw + 4), pick(rng, 1, dh + 2),
               pick(rng, -4, sw), pick(rng, -2, sh), pick(rng, 1, sw + 4), pick(rng, 1, sh + 2),
               kMonochromeRops[pick(rng, 0, 6)], modes[pick(rng, 0, 3)]};
    if (chance(rng, 20)) { t.sx += t.sw - 1; t.sw = -t.sw; }
    if (chance(rng, 20)) { t.y += t.h - 1; t.h = -t.h; }
    const std::string failure = own ? compare(src, dst, dw, dh, dw, dh, true, t, unsigned(trial))
                                    : compare(src, dst, sw, sh, dw, dh, false, t, unsigned(trial));
    if (!failure.empty()) {
      ++failures;
      ADD_FAILURE() << failure;
    }
  }
}

}  // namespace
}  // namespace platform::blit_paths_test
