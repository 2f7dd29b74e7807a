/*
 * Implements device contexts: it creates them, tracks the objects selected into them, saves and
 * restores their state, and works out which pixels drawing may touch. Calls that take an HDC look
 * it up first and return a failure value when it names no live DC. Drawing coordinates are
 * logical; adding the left and top of area() turns them into target pixels. The visible pixels are
 * the surface, cut to the backing image for a window, then to the clip if one is set. A
 * process-wide table records which memory DC has claimed a bitmap, and selecting, restoring and
 * destroying a DC keep it up to date.
 */
#include "platform/gdi/dc.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/gdi/pixels.h"

namespace platform {
namespace gdi {
namespace {

// Which DC each bitmap is selected into (by the current state or a saved one): a bitmap can
// be selected into one DC only.
struct Owners {
  // Guards the map only; a DC's own state has no lock here.
  std::mutex mutex;
  // Keyed by bitmap handle value. The DC pointer is compared for identity and never dereferenced,
  // and ~Dc() removes its entries so that a later DC at the same address cannot inherit them.
  std::unordered_map<std::uintptr_t, const Dc*> of;
};
Owners& owners() {
  // Allocated once and never deleted, so a DC destroyed during program exit can still lock the
  // mutex and erase its claims.
  static Owners* const o = new Owners();
  return *o;
}

// Searches the saved states too: a bitmap replaced after SaveDC is still needed by the matching
// RestoreDC, so it must still count as held.
bool holds_bitmap(const Dc& dc, std::uintptr_t bitmap) {
  if (dc.state().bitmap.handle() == bitmap) return true;
  for (const DcState& s : dc.saved())
    if (s.bitmap.handle() == bitmap) return true;
  return false;
}

// Gives up the DC's claim once neither its current state nor a saved one holds the bitmap. Call it
// after the state has changed, because before that the old bitmap still counts as held. Handle 0,
// an empty slot, is ignored.
void release_if_unused(const Dc& dc, std::uintptr_t bitmap) {
  if (bitmap == 0 || holds_bitmap(dc, bitmap)) return;
  Owners& o = owners();
  std::lock_guard lock(o.mutex);
  auto it = o.of.find(bitmap);
  if (it != o.of.end() && it->second == &dc) o.of.erase(it);
}

// Claims a bitmap for a DC; false when another DC holds it. The default bitmap is shared.
bool claim(const Dc& dc, std::uintptr_t bitmap) {
  // The default bitmap never enters the map, so any number of memory DCs can hold it at once.
  if (bitmap == handle_value(default_bitmap())) return true;
  Owners& o = owners();
  std::lock_guard lock(o.mutex);
  // emplace leaves an existing entry alone, so the test below also succeeds when this same DC
  // already owns the bitmap, as when it is selected again.
  auto [it, inserted] = o.of.emplace(bitmap, &dc);
  return inserted || it->second == &dc;
}

// Looks up a handle and checks its type with a dynamic cast. An unknown handle or an object of
// another type gives an empty Selected, whose handle is 0.
template <class T>
Selected<T> select_handle(std::uintptr_t handle) {
  std::shared_ptr<Object> object = handle_table().find(handle);
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) return {};
  return Selected<T>(handle, std::move(typed));
}

void set_defaults(DcState& state) {
  state.pen = select_handle<Object>(handle_value(GetStockObject(BLACK_PEN)));
  state.brush = select_handle<Object>(handle_value(GetStockObject(WHITE_BRUSH)));
  // The font slot stays empty when there is no system font, so code reading state.font must allow
  // for a null object.
  if (HGDIOBJ font = GetStockObject(SYSTEM_FONT))
    state.font = select_handle<Object>(handle_value(font));
}

HDC register_dc(std::shared_ptr<Dc> dc) { return add_object<HDC>(std::move(dc)); }

// The region result describes what is left after cutting to the surface, not the stored clip: a
// clip lying wholly outside the surface counts as empty.
int result_of(const Dc& dc) { return dc.visible().complexity(); }

// Uses the full logical size, including the part of a window that reaches past its image;
// visible() removes that part later.
PixelSet surface(const Dc& dc) {
  const SIZE s = dc.size();
  return PixelSet::rect(0, 0, s.cx, s.cy);
}

// Having no clip means the whole surface, so combining needs this explicit set as its left
// operand.
PixelSet current_clip(const Dc& dc) {
  return dc.state().clip ? *dc.state().clip : surface(dc);
}

}  // namespace

// Written out because the extension is a unique_ptr and has to be cloned. A field added to DcState
// must be added here too, or SaveDC would store its default value instead of the current one.
DcState::DcState(const DcState& other)
    : bitmap(other.bitmap),
      pen(other.pen),
      brush(other.brush),
      font(other.font),
      clip(other.clip),
      text_color(other.text_color),
      bk_color(other.bk_color),
      bk_mode(other.bk_mode),
      rop2(other.rop2),
      stretch_mode(other.stretch_mode),
      poly_fill_mode(other.poly_fill_mode),
      arc_direction(other.arc_direction),
      brush_org(other.brush_org),
      current(other.current),
      dc_pen_color(other.dc_pen_color),
      dc_brush_color(other.dc_brush_color),
      text_align(other.text_align),
      text_char_extra(other.text_char_extra),
      extension(other.extension ? other.extension->clone() : nullptr),
      path(other.path),
      path_state(other.path_state) {}

DcState& DcState::operator=(const DcState& other) {
  if (this != &other) {
    // The copy is complete before this object changes, so an exception while cloning leaves it
    // intact. Moving a Selected swaps it, so the old objects are deselected when the copy goes out
    // of scope.
    DcState copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Dc::~Dc() {
  Owners& o = owners();
  std::lock_guard lock(o.mutex);
  // The map is keyed by bitmap, so finding this DC's claims takes a full scan. It covers bitmaps
  // held by saved states as well.
  std::erase_if(o.of, [this](const auto& entry) { return entry.second == this; });
}

RECT Dc::area() const {
  if (has_window_area_ && target()) return window_area_;
  const SIZE s = size();
  return RECT{0, 0, s.cx, s.cy};
}

SIZE Dc::size() const {
  if (const Bitmap* b = target()) {
    // A window DC reports the size of its area, not of the image behind it; a reversed area counts
    // as zero wide or high.
    if (!has_window_area_) return SIZE{b->width(), b->height()};
    return SIZE{std::max<LONG>(0, window_area_.right - window_area_.left),
                std::max<LONG>(0, window_area_.bottom - window_area_.top)};
  }
  return page_size_;
}

RECT Dc::surface_box() const {
  const SIZE sz = size();
  RECT box{0, 0, sz.cx, sz.cy};
  if (has_window_area_ && target()) {
    // The part of the window inside the image.
    const Bitmap& b = *target();
    // The image's bounds in logical coordinates. With a window area of (-10, 0, 90, 50) on an 80 x
    // 50 image this is (10, 0, 90, 50), so logical columns 0 to 9 have no pixels behind them and
    // are cut off.
    const RECT image{-window_area_.left, -window_area_.top, b.width() - window_area_.left,
                     b.height() - window_area_.top};
    IntersectRect(&box, &box, &image);
  }
  return box;
}

PixelSet Dc::visible() const {
  const RECT box = surface_box();
  PixelSet s = PixelSet::rect(box.left, box.top, box.right, box.bottom);
  if (state_.clip) s = PixelSet::combine(s, *state_.clip, RGN_AND);
  return s;
}

bool Dc::visible_contains(std::int32_t x, std::int32_t y) const {
  const RECT box = surface_box();
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
  return !state_.clip || state_.clip->contains(x, y);
}

bool Dc::wholly_visible(const RECT& r) const {
  const auto inside = [&r](const RECT& box) {
    return r.left >= box.left && r.top >= box.top && r.right <= box.right &&
           r.bottom <= box.bottom;
  };
  if (!inside(surface_box())) return false;
  if (!state_.clip) return true;
  // A single pixel can be looked up exactly, even in a clip made of many rectangles.
  if (r.right - r.left == 1 && r.bottom - r.top == 1) return state_.clip->contains(r.left, r.top);
  return state_.clip->complexity() == SIMPLEREGION && inside(state_.clip->bounds());
}

RECT Dc::visible_bounds() const {
  // With a complex clip, intersecting the bounds could give too large a box. For a clip of (0, 0,
  // 10, 10) plus (0, 10, 100, 20) on a 50 x 10 surface, the bounds intersect to (0, 0, 50, 10),
  // yet only (0, 0, 10, 10) is visible.
  if (state_.clip && state_.clip->complexity() == COMPLEXREGION) return visible().bounds();
  RECT box = surface_box();
  if (state_.clip) {
    const RECT clip = state_.clip->bounds();  // all zero for an empty clip
    IntersectRect(&box, &box, &clip);
  }
  return box;
}

void Dc::add_dirty(const RECT& r) {
  // An empty rectangle must not count: its position alone would stretch the box over pixels nobody
  // drew.
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!dirty_) {
    dirty_ = r;
    return;
  }
  dirty_->left = std::min(dirty_->left, r.left);
  dirty_->top = std::min(dirty_->top, r.top);
  dirty_->right = std::max(dirty_->right, r.right);
  dirty_->bottom = std::max(dirty_->bottom, r.bottom);
}

std::optional<RECT> Dc::take_dirty() {
  std::optional<RECT> r = dirty_;
  dirty_.reset();
  return r;
}

std::shared_ptr<Dc> find_dc(HDC hdc) { return find_object<Dc>(hdc); }

HDC create_window_dc(HBITMAP backing, const RECT& area) {
  const std::shared_ptr<Bitmap> bitmap = find_object<Bitmap>(backing);
  // Checked before the DC is built, so a refused bitmap never gets selected.
  if (!bitmap || !bitmap->top_down() || bitmap->bits_per_pixel() != 32) return nullptr;
  auto dc = std::make_shared<Dc>(DcKind::Window);
  set_defaults(dc->state());
  dc->state().bitmap = Selected<Bitmap>(handle_value(backing), bitmap);
  dc->set_window_area(area);
  return register_dc(std::move(dc));
}

HDC create_screen_dc() {
  auto dc = std::make_shared<Dc>(DcKind::Screen);
  set_defaults(dc->state());
  // The screen DC owns a private 1 x 1 image; it is released with the DC.
  BITMAPINFO info{};
  // The height of -1 makes the image top-down.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  std::shared_ptr<Bitmap> bitmap = find_object<Bitmap>(image);
  if (!bitmap) return nullptr;
  remove_object(image);  // the DC keeps the only reference
  // Stored with handle 0 because the image no longer has one; GetCurrentObject therefore cannot
  // hand it out.
  dc->state().bitmap = Selected<Bitmap>(0, std::move(bitmap));
  return register_dc(std::move(dc));
}

HDC create_recording_dc(int width, int height, int dpi, std::shared_ptr<DcRecorder> recorder) {
  if (width <= 0 || height <= 0 || dpi <= 0 || !recorder) return nullptr;
  auto dc = std::make_shared<Dc>(DcKind::Recording, dpi);
  // No bitmap is selected afterwards, so target() stays null and size() falls back to the page
  // size set below.
  set_defaults(dc->state());
  dc->set_page_size(SIZE{width, height});
  dc->set_recorder(std::move(recorder));
  return register_dc(std::move(dc));
}

bool blend_coverage(HDC hdc, int x, int y, int width, int height,
                    std::span<const std::uint8_t> coverage, std::size_t stride, COLORREF color) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc || width < 0 || height < 0) return false;
  if (width == 0 || height == 0) return true;
  // The last row needs only width bytes, not a full stride: a 5 x 3 mask with stride 8 needs 8 * 2
  // + 5 = 21 bytes. The sum is done in 64 bits.
  if (stride < std::size_t(width) ||
      std::uint64_t(stride) * std::uint64_t(height - 1) + std::uint64_t(width) > coverage.size())
    return false;
  Bitmap* target = dc->target();
  if (!target) return true;
  // The set is cut from the mask's own rectangle, so px - x and py - y below always index inside
  // the mask.
  const PixelSet set = PixelSet::combine(
      PixelSet::rect(x, y, static_cast<std::int32_t>(std::int64_t(x) + width),
                     static_cast<std::int32_t>(std::int64_t(y) + height)),
      dc->visible(), RGN_AND);
  if (set.empty()) return true;
  const RECT area = dc->area();
  const bool indexed = target->bits_per_pixel() <= 8;
  const std::uint32_t full = color_to_raw(*target, color);
  const int cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
  for (const PixelSet::Band& band : set.bands())
    for (std::int32_t py = band.top; py < band.bottom; ++py)
      for (std::size_t i = 0; i < band.xs.size(); i += 2)
        for (std::int32_t px = band.xs[i]; px < band.xs[i + 1]; ++px) {
          const int a = coverage[std::size_t(py - y) * stride + std::size_t(px - x)];
          if (a == 0) continue;
          const std::int32_t tx = px + area.left, ty = py + area.top;
          // Palette indices cannot be mixed, so indexed targets use a threshold: coverage 127
          // leaves the pixel alone, 128 writes the full colour.
          if (a == 255 || indexed) {
            if (a >= 128) write_raw(*target, tx, ty, full);
            continue;
          }
          const COLORREF d = raw_to_color(*target, read_raw(*target, tx, ty));
          // Adding 127 rounds to the nearest value instead of down: s = 10 over dst = 0 at a = 20
          // gives (200 + 127) / 255 = 1, where plain division would give 0.
          auto mix = [a](int s, int dst) { return (s * a + dst * (255 - a) + 127) / 255; };
          const COLORREF out = RGB(static_cast<std::uint8_t>(mix(cr, GetRValue(d))),
                                   static_cast<std::uint8_t>(mix(cg, GetGValue(d))),
                                   static_cast<std::uint8_t>(mix(cb, GetBValue(d))));
          write_raw(*target, tx, ty, color_to_raw(*target, out));
        }
  // The dirty box is kept in target pixels, so the logical bounds are shifted first. It covers the
  // whole visible part of the mask, including pixels with zero coverage.
  RECT b = set.bounds();
  OffsetRect(&b, area.left, area.top);
  dc->add_dirty(b);
  return true;
}

// Ignores the clip, so a pixel that drawing may not touch can still be read.
COLORREF target_pixel(HDC hdc, int x, int y) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc || !dc->target()) return CLR_INVALID;
  const SIZE s = dc->size();
  if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) return CLR_INVALID;
  const RECT a = dc->area();
  const Bitmap& b = *dc->target();
  const std::int64_t tx = std::int64_t(x) + a.left, ty = std::int64_t(y) + a.top;
  // Being inside the surface is not enough, since a window's area can reach past its image.
  if (tx < 0 || ty < 0 || tx >= b.width() || ty >= b.height()) return CLR_INVALID;
  return raw_to_color(b, read_raw(b, static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)));
}

}  // namespace gdi

using gdi::Dc;
using gdi::DcState;
using gdi::PixelSet;
using gdi::Selected;

HDC CreateCompatibleDC(HDC hdc) {
  // The given DC is only checked for being live; none of its state is copied into the new one.
  if (hdc && !gdi::find_dc(hdc)) return nullptr;
  auto dc = std::make_shared<Dc>(gdi::DcKind::Memory);
  gdi::set_defaults(dc->state());
  const HBITMAP def = gdi::default_bitmap();
  dc->state().bitmap = gdi::select_handle<Bitmap>(handle_value(def));
  return gdi::register_dc(std::move(dc));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return nullptr;
  const Bitmap* target = dc->target();
  // A DC without pixels, such as a recording DC, counts as not monochrome.
  const bool mono = target && target->bits_per_pixel() == 1;
  return gdi::make_device_bitmap(cx, cy, mono);
}

bool DeleteDC(HDC hdc) { return remove_object(hdc); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return nullptr;
  const std::shared_ptr<Object> object = find_object<Object>(h);
  if (!object) return nullptr;
  DcState& state = dc->state();
  const std::uintptr_t value = handle_value(h);
  auto swap_in = [&](Selected<Object>& slot) -> HGDIOBJ {
    const std::uintptr_t old = slot.handle();
    // The new object is counted as selected before the old one is let go, so selecting the same
    // object again never drops its count in between.
    slot = Selected<Object>(value, object);
    return handle_from_value<HGDIOBJ>(old);
  };
  switch (object->kind()) {
    case ObjectKind::Pen: return swap_in(state.pen);
    case ObjectKind::Brush: return swap_in(state.brush);
    case ObjectKind::Font: return swap_in(state.font);
    case ObjectKind::Region: {
      // The clip takes a copy of the region's pixels, so the region itself does not stay selected.
      const int result = SelectClipRgn(hdc, reinterpret_cast<HRGN>(h));
      return result == ERROR ? nullptr
                             : handle_from_value<HGDIOBJ>(static_cast<std::uintptr_t>(result));
    }
    case ObjectKind::Bitmap: {
      if (dc->dc_kind() != gdi::DcKind::Memory) return nullptr;
      auto bitmap = std::dynamic_pointer_cast<Bitmap>(object);
      // The claim comes before any change, so a refused bitmap leaves the DC as it was.
      if (!bitmap || !gdi::claim(*dc, value)) return nullptr;
      const std::uintptr_t old = state.bitmap.handle();
      state.bitmap = Selected<Bitmap>(value, std::move(bitmap));
      // Must follow the assignment above. If the same bitmap was selected again, the DC still
      // holds it and the claim stays.
      gdi::release_if_unused(*dc, old);
      return handle_from_value<HGDIOBJ>(old);
    }
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return nullptr;
  const DcState& s = dc->state();
  switch (type) {
    case OBJ_PEN: return handle_from_value<HGDIOBJ>(s.pen.handle());
    case OBJ_BRUSH: return handle_from_value<HGDIOBJ>(s.brush.handle());
    case OBJ_FONT: return handle_from_value<HGDIOBJ>(s.font.handle());
    case OBJ_BITMAP: return handle_from_value<HGDIOBJ>(s.bitmap.handle());
    default: return nullptr;
  }
}

int GetDeviceCaps(HDC hdc, int index) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return 0;
  switch (index) {
    case TECHNOLOGY:
      return dc->dc_kind() == gdi::DcKind::Recording ? DT_RASPRINTER : DT_RASDISPLAY;
    // Gives the DC's own drawing surface, so a screen DC reports its 1 x 1 image, not the size of
    // a monitor.
    case HORZRES: return dc->size().cx;
    case VERTRES: return dc->size().cy;
    case BITSPIXEL: return dc->target() ? dc->target()->bits_per_pixel() : 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->dpi();
    default: return 0;
  }
}

DWORD GetObjectType(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return 0;
  return dc->dc_kind() == gdi::DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
}

int SaveDC(HDC hdc) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return 0;
  // The copy counts each object as selected once more and clones the extension; the current state
  // carries on unchanged.
  dc->saved().push_back(dc->state());
  return static_cast<int>(dc->saved().size());
}

bool RestoreDC(HDC hdc, int nSavedDC) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || nSavedDC == 0) return false;
  auto& saved = dc->saved();
  const std::int64_t depth = static_cast<std::int64_t>(saved.size());
  // Turns a negative count into a 1-based depth: with three saves, -1 gives 3 and -3 gives 1,
  // while -4 gives 0 and is refused. The 64-bit sum cannot overflow.
  const std::int64_t level = nSavedDC > 0 ? nSavedDC : depth + nSavedDC + 1;
  if (level < 1 || level > depth) return false;
  const std::uintptr_t old = dc->state().bitmap.handle();
  // Moving a Selected swaps it, so the objects being replaced now sit in the saved slot until the
  // resize destroys it.
  dc->state() = std::move(saved[std::size_t(level - 1)]);
  // Drops the restored level and those above it. This must come before release_if_unused, which
  // would otherwise find the old bitmap in the saved slot and keep its claim.
  saved.resize(std::size_t(level - 1));
  gdi::release_if_unused(*dc, old);
  return true;
}

namespace {
template <class V, class F>
V set_value(HDC hdc, V fail, F&& apply) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return fail;
  return apply(dc->state());
}
}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // std::exchange stores the new value and returns the old one, which is how the setters here
  // report the previous setting.
  return set_value(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.text_color, color); });
}
COLORREF GetTextColor(HDC hdc) {
  return set_value(hdc, CLR_INVALID, [](DcState& s) { return s.text_color; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return set_value(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.bk_color, color); });
}
COLORREF GetBkColor(HDC hdc) {
  return set_value(hdc, CLR_INVALID, [](DcState& s) { return s.bk_color; });
}
int SetBkMode(HDC hdc, int mode) {
  // A bad mode is refused before the lookup, so the stored mode is always one of these two and 0
  // can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return set_value(hdc, 0, [&](DcState& s) { return std::exchange(s.bk_mode, mode); });
}
int GetBkMode(HDC hdc) { return set_value(hdc, 0, [](DcState& s) { return s.bk_mode; }); }
int SetROP2(HDC hdc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return set_value(hdc, 0, [&](DcState& s) { return std::exchange(s.rop2, rop2); });
}
int GetROP2(HDC hdc) { return set_value(hdc, 0, [](DcState& s) { return s.rop2; }); }
int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return set_value(hdc, 0, [&](DcState& s) { return std::exchange(s.stretch_mode, mode); });
}
int GetStretchBltMode(HDC hdc) {
  return set_value(hdc, 0, [](DcState& s) { return s.stretch_mode; });
}
int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return set_value(hdc, 0, [&](DcState& s) { return std::exchange(s.poly_fill_mode, mode); });
}
int SetArcDirection(HDC hdc, int dir) {
  if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
  return set_value(hdc, 0, [&](DcState& s) { return std::exchange(s.arc_direction, dir); });
}
COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  return set_value(hdc, CLR_INVALID,
                   [&](DcState& s) { return std::exchange(s.dc_pen_color, color); });
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return set_value(hdc, CLR_INVALID,
                   [&](DcState& s) { return std::exchange(s.dc_brush_color, color); });
}

bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  return set_value(hdc, false, [&](DcState& s) {
    // The old origin goes out before it is overwritten; a null lppt means the caller does not want
    // it.
    if (lppt) *lppt = s.brush_org;
    s.brush_org = POINT{x, y};
    return true;
  });
}
bool MoveToEx(HDC hdc, int x, int y, POINT* lppt) {
  return set_value(hdc, false, [&](DcState& s) {
    if (lppt) *lppt = s.current;
    s.current = POINT{x, y};
    // In a path the next line starts a new figure here.
    if (s.path_state == gdi::PathState::Open) s.path.figure_start = -1;
    return true;
  });
}
bool GetCurrentPositionEx(HDC hdc, POINT* lppt) {
  return set_value(hdc, false, [&](DcState& s) {
    // Unlike in MoveToEx, the pointer is required, since the position is the only result.
    if (!lppt) return false;
    *lppt = s.current;
    return true;
  });
}

// Clipping.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  DcState& s = dc->state();
  if (!hrgn) {
    // A null region is accepted only with RGN_COPY, where it removes the clip; the other modes
    // need an operand.
    if (mode != RGN_COPY) return ERROR;
    s.clip.reset();
    return gdi::result_of(*dc);
  }
  const PixelSet* region = gdi::region_set(hrgn);
  if (!region) return ERROR;
  if (mode == RGN_COPY) s.clip = *region;
  else s.clip = PixelSet::combine(gdi::current_clip(*dc), *region, mode);
  return gdi::result_of(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return ERROR;
  // An empty intersection is stored as an empty clip, which hides everything; it is not the same
  // as having no clip.
  dc->state().clip = PixelSet::combine(gdi::current_clip(*dc),
                                       PixelSet::rect(left, top, right, bottom), RGN_AND);
  return gdi::result_of(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return ERROR;
  dc->state().clip = PixelSet::combine(gdi::current_clip(*dc),
                                       PixelSet::rect(left, top, right, bottom), RGN_DIFF);
  return gdi::result_of(*dc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc) return ERROR;
  // Without a clip nothing moves. The stored clip is not cut to the surface, so parts pushed past
  // an edge come back when it is moved back.
  if (dc->state().clip) dc->state().clip->offset(x, y);
  return gdi::result_of(*dc);
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  if (!dc || !region) return -1;
  if (!dc->state().clip) return 0;
  // Copies the clip as stored, not cut to the surface, unlike GetClipBox. When there is no clip,
  // the caller's region is left untouched.
  region->set = *dc->state().clip;
  return 1;
}

int GetClipBox(HDC hdc, RECT* lprect) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || !lprect) return ERROR;
  const PixelSet v = dc->visible();
  *lprect = v.bounds();
  return v.complexity();
}

bool PtVisible(HDC hdc, int x, int y) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  return dc && dc->visible_contains(x, y);
}

bool RectVisible(HDC hdc, const RECT* lprect) {
  const std::shared_ptr<Dc> dc = gdi::find_dc(hdc);
  if (!dc || !lprect) return false;
  // Puts the corners in order first, so a mirrored rectangle is tested as the area it spans.
  const RECT r{std::min(lprect->left, lprect->right), std::min(lprect->top, lprect->bottom),
               std::max(lprect->left, lprect->right), std::max(lprect->top, lprect->bottom)};
  return dc->visible().intersects(r);
}

}  // namespace platform
