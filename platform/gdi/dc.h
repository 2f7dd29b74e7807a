// Device contexts: a target (a bitmap selected into a memory DC, a window's backing image, a
// 1 x 1 screen image for measuring, or a recorder for printing) and the drawing state that
// SaveDC and RestoreDC keep: the selected objects, colours, modes, positions, clip and path.
//
// The calls keep their Windows names, arguments and results. The hooks in platform::gdi let
// the text layer (fonts, glyph output, the printer DC) build on the same DC.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace platform {

namespace gdi {

// A live handle with its object; copying it counts one more selection of the object, so
// DeleteObject refuses objects still selected in a DC or kept by SaveDC.
template <class T>
class Selected {
 public:
  Selected() = default;
  Selected(std::uintptr_t handle, std::shared_ptr<T> object)
      : handle_(handle), object_(std::move(object)) {
    if (object_) object_->add_selection();
  }
  Selected(const Selected& other) : Selected(other.handle_, other.object_) {}
  Selected& operator=(const Selected& other) {
    if (this != &other) {
      Selected copy(other);
      swap(copy);
    }
    return *this;
  }
  Selected(Selected&& other) noexcept { swap(other); }
  Selected& operator=(Selected&& other) noexcept {
    swap(other);
    return *this;
  }
  ~Selected() {
    if (object_) object_->remove_selection();
  }
  void swap(Selected& other) noexcept {
    std::swap(handle_, other.handle_);
    object_.swap(other.object_);
  }
  std::uintptr_t handle() const { return handle_; }
  T* get() const { return object_.get(); }
  const std::shared_ptr<T>& shared() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  std::uintptr_t handle_ = 0;
  std::shared_ptr<T> object_;
};

// State the text layer keeps per DC (alignment, justification ...). SaveDC copies it with
// clone(); RestoreDC brings the copy back.
class DcExtension {
 public:
  virtual ~DcExtension() = default;
  virtual std::unique_ptr<DcExtension> clone() const = 0;
};

// A path as built between BeginPath and EndPath, in 28.4 fixed point.
struct Path {
  std::vector<FixedPoint> points;
  std::vector<BYTE> types;  // PT_MOVETO, PT_LINETO, PT_BEZIERTO, each possibly | PT_CLOSEFIGURE
  // Index of the current figure's PT_MOVETO, or -1 when the next point starts a new figure.
  std::ptrdiff_t figure_start = -1;
};
enum class PathState : std::uint8_t { None, Open, Closed };

struct DcState {
  Selected<Bitmap> bitmap;  // null for DCs without pixels (recording DCs)
  Selected<Object> pen;
  Selected<Object> brush;
  Selected<Object> font;    // the text layer's font object
  std::optional<PixelSet> clip;  // in the DC's pixels; none = the whole surface
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretch_mode = BLACKONWHITE;
  int poly_fill_mode = ALTERNATE;
  int arc_direction = AD_COUNTERCLOCKWISE;
  POINT brush_org{0, 0};
  POINT current{0, 0};  // current position (MoveToEx, LineTo, TA_UPDATECP)
  COLORREF dc_pen_color = RGB(0, 0, 0);
  COLORREF dc_brush_color = RGB(255, 255, 255);
  UINT text_align = 0;
  int text_char_extra = 0;
  std::unique_ptr<DcExtension> extension;
  Path path;
  PathState path_state = PathState::None;

  DcState() = default;
  DcState(const DcState& other);
  DcState& operator=(const DcState& other);
  DcState(DcState&&) noexcept = default;
  DcState& operator=(DcState&&) noexcept = default;
};

// What a recording DC receives instead of pixels (printing). Coordinates are the DC's device
// pixels. The text layer's recorder adds its own text records.
struct FigureRecord {
  enum class Shape : std::uint8_t {
    Polyline,   // points joined in order, the last point excluded as LineTo does
    Polygon,    // closed, filled with the brush
    Rectangle,  // points[0] = (left, top), points[1] = (right, bottom)
    Ellipse,    // the same box
    Arc,        // box, then the start and end radial points
    Bezier,     // 1 + 3n points
    Rects,      // filled rectangles, two corner points each (FillRect, PatBlt, regions)
    Pixel,      // SetPixel: points[0] in the pen colour
  };
  Shape shape;
  std::vector<POINT> points;
  LOGPEN pen;      // PS_NULL when the figure has no outline
  LOGBRUSH brush;  // BS_NULL when the figure is not filled
  int rop2 = R2_COPYPEN;
};
struct PictureRecord {
  RECT dest;  // may be mirrored (right < left or bottom < top)
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // the source rectangle, row by row from the top
  DWORD rop = SRCCOPY;
};
class DcRecorder {
 public:
  virtual ~DcRecorder() = default;
  virtual void figure(const FigureRecord& record) = 0;
  virtual void picture(const PictureRecord& record) = 0;
};

enum class DcKind : std::uint8_t { Memory, Window, Screen, Recording };

class Dc final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::DC;
  ObjectKind kind() const override { return kKind; }

  Dc(DcKind kind, int dpi = 96) : dc_kind_(kind), dpi_(dpi) {}
  ~Dc() override;

  DcKind dc_kind() const { return dc_kind_; }
  int dpi() const { return dpi_; }
  DcState& state() { return state_; }
  const DcState& state() const { return state_; }
  std::vector<DcState>& saved() { return saved_; }
  const std::vector<DcState>& saved() const { return saved_; }

  // The pixels drawn on: the selected bitmap, or null.
  Bitmap* target() const { return state_.bitmap.get(); }
  // The area of the target this DC draws in, in the target's pixels; logical (0, 0) is its
  // top-left corner. Memory and screen DCs draw on the whole bitmap. A window's area may
  // reach past the image; visible() leaves those pixels out.
  RECT area() const;
  void set_window_area(const RECT& area) { window_area_ = area; has_window_area_ = true; }
  // Logical size of the drawing surface (the area's size, or the recorder's page size).
  SIZE size() const;
  void set_page_size(SIZE size) { page_size_ = size; }

  DcRecorder* recorder() const { return recorder_.get(); }
  void set_recorder(std::shared_ptr<DcRecorder> recorder) { recorder_ = std::move(recorder); }

  // The pixels drawing may touch, in logical coordinates: the surface, less the clip region.
  PixelSet visible() const;
  // visible().bounds(), without building the set when the clip is a rectangle or none.
  RECT visible_bounds() const;
  // visible().contains(x, y), without building the set.
  bool visible_contains(std::int32_t x, std::int32_t y) const;
  // True when every pixel of r is visible, found without building the visible set: r lies
  // inside the surface and inside the clip when that is one rectangle (or r is one pixel the
  // clip holds). False otherwise, though r may then still be visible in part or whole.
  bool wholly_visible(const RECT& r) const;

  // The bounding box of everything drawn since the last take_dirty(), in target pixels.
  void add_dirty(const RECT& r);
  std::optional<RECT> take_dirty();

 private:
  // The surface less what a window's area reaches past its image; all zero when nothing is left.
  RECT surface_box() const;

  DcKind dc_kind_;
  int dpi_;
  DcState state_;
  std::vector<DcState> saved_;
  std::shared_ptr<DcRecorder> recorder_;
  RECT window_area_{};
  bool has_window_area_ = false;
  SIZE page_size_{0, 0};
  std::optional<RECT> dirty_;
};

// The live DC a handle names, or null.
std::shared_ptr<Dc> find_dc(HDC hdc);

// A DC drawing on a window's backing image: a top-down 32-bit section, of which the window
// covers `area` (in the image's pixels; logical (0, 0) is the area's top-left corner, and
// nothing outside the area is drawn). The bitmap stays selected for the DC's life and
// SelectObject cannot replace it. Null for anything but a live top-down 32-bit section.
HDC create_window_dc(HBITMAP backing, const RECT& area);
// The 1 x 1 32-bit screen DC for measuring and for CreateCompatibleDC(null).
HDC create_screen_dc();
// A DC without pixels that hands every figure and picture to the recorder. Its surface is
// width x height device pixels at the given resolution.
HDC create_recording_dc(int width, int height, int dpi, std::shared_ptr<DcRecorder> recorder);

// Hooks for text output (fill_solid_rect, which paints through a brush, is in raster.h).
//
// Blends an 8-bit coverage mask (width x height bytes, rows `stride` bytes apart; 255 is full
// colour) into the DC's target in the colour, honouring the clip region and window area. The
// mask's top-left pixel lands on logical (x, y). Monochrome and palette targets take the
// nearest entry where coverage is at least 128. ROP2 is not applied. False for a bad DC.
bool blend_coverage(HDC hdc, int x, int y, int width, int height,
                    std::span<const std::uint8_t> coverage, std::size_t stride, COLORREF color);
// The colour a target pixel holds (logical coordinates), or CLR_INVALID outside the surface.
COLORREF target_pixel(HDC hdc, int x, int y);

}  // namespace gdi

// DCs.
HDC CreateCompatibleDC(HDC hdc);  // a memory DC holding the 1 x 1 monochrome default bitmap
// A device bitmap (objects.h) for the DC: monochrome for a DC whose bitmap is monochrome (a
// new memory DC), 32-bit otherwise; top-down and zeroed (black). Null for a dead DC.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
bool DeleteDC(HDC hdc);           // releases every object the DC and its saved states hold
// Selects a pen, brush, font, bitmap or region into the DC and returns the object it
// replaces (for a region: the region result of the new clip, as SelectClipRgn). A bitmap
// already selected into another DC, a bitmap into a window or recording DC, and dead handles
// give null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
int GetDeviceCaps(HDC hdc, int index);
DWORD GetObjectType(HDC hdc);  // OBJ_MEMDC for memory DCs, OBJ_DC for the others

// SaveDC returns the new depth (1, 2 ...); RestoreDC takes a depth or, when negative, a count
// back from the top (-1 the last save).
int SaveDC(HDC hdc);
bool RestoreDC(HDC hdc, int nSavedDC);

// Colours and modes. Each setter returns the previous value (CLR_INVALID or 0 on failure).
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int SetArcDirection(HDC hdc, int dir);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* lppt);
bool MoveToEx(HDC hdc, int x, int y, POINT* lppt);
bool GetCurrentPositionEx(HDC hdc, POINT* lppt);

// Clipping. The clip is a copy of the region; region results as CombineRgn.
int SelectClipRgn(HDC hdc, HRGN hrgn);  // null removes the clip
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int x, int y);
// 1 and a copy of the clip in hrgn, 0 when there is none, -1 on failure.
int GetClipRgn(HDC hdc, HRGN hrgn);
int GetClipBox(HDC hdc, RECT* lprect);
bool PtVisible(HDC hdc, int x, int y);
bool RectVisible(HDC hdc, const RECT* lprect);

}  // namespace platform
