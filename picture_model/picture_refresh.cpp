// zanPicture: repainting the view in whole blocks.
//
// A zoom ratio is approximated by a block: a control pixels for b image pixels (zoomed out) or
// a image pixels for b control pixels (zoomed in), and every repaint, of a patch or of the
// whole view, stretches whole blocks on one grid that starts at the picture's origin. So a
// patch repaint lands on exactly the pixels a full repaint gives there, with one stretch call.
#include <algorithm>
#include <cmath>
#include <vector>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace korvo {

using picture_numbers::Int_Long;
using picture_numbers::Round_Long;
using picture_numbers::Saturate;
using platform::HDC;

// ---- Blocks ------------------------------------------------------------------------------------

namespace {
// A zoom far past the limits (correction off) could ask for blocks of millions of pixels and
// as many search steps; the search stops here, which still puts patches and full repaints on
// one grid.
constexpr std::int32_t Block_Search_Limit = 1 << 20;
}  // namespace

void zanPicture::Block_Ratio(float Ratio, std::int32_t N, std::int32_t M, std::int32_t& A,
                             std::int32_t& B) {
  if (N == M) {
    A = 1;
    B = 1;
    return;
  }
  A = 0;
  B = 0;
  if (N < 1) return;
  const double ratio = Ratio;
  // The search stops within one pixel of the whole picture's size, never looser than the
  // ratio itself.
  double tolerance = 1.0 / N;
  if (ratio < tolerance) tolerance = ratio;
  double error = 0;
  do {
    ++B;
    if (ratio - tolerance >= std::fabs(error)) ++A;
    error = ratio * B - A;
  } while (!(std::fabs(error) < tolerance || A >= N || B >= Block_Search_Limit));
  // A block that reached the whole picture on one side before the ratio was met (a picture
  // one pixel wide zoomed in, or one shown one control pixel wide) is the whole picture on the
  // other side as well; one for one would draw it unzoomed.
  if (A >= N && !(std::fabs(error) < tolerance) && M >= 1) B = M;
}

namespace {

// Block arithmetic runs in 64 bits: far past the zoom limits blocks reach millions of pixels.
struct Wide_Rect {
  std::int64_t left, top, right, bottom;
};

std::int64_t Divide(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : a / b; }
std::int64_t Rect_Width(const Wide_Rect& r) { return r.right - r.left + 1; }
std::int64_t Rect_Height(const Wide_Rect& r) { return r.bottom - r.top + 1; }

Wide_Rect Widen(const Pixel_Rect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void Align(Wide_Rect& r, std::int64_t block_x, std::int64_t block_y) {
  if (block_x > 1) {
    r.left = Divide(r.left, block_x) * block_x;
    r.right = r.left + (Divide(r.right - r.left + 1, block_x) + 1) * block_x - 1;
  }
  if (block_y > 1) {
    r.top = Divide(r.top, block_y) * block_y;
    r.bottom = r.top + (Divide(r.bottom - r.top + 1, block_y) + 1) * block_y - 1;
  }
}

// The whole blocks of `from` (a_x by a_y pixels each) seen in the other coordinate system,
// where each block is b_x by b_y pixels, from the same origin.
Wide_Rect Blocks_In_Other_Space(const Wide_Rect& from, std::int64_t a_x, std::int64_t b_x,
                                std::int64_t a_y, std::int64_t b_y) {
  const std::int64_t left = Divide(from.left, a_x) * b_x;
  const std::int64_t top = Divide(from.top, a_y) * b_y;
  return {left, top, left + Divide(Rect_Width(from), a_x) * b_x - 1,
          top + Divide(Rect_Height(from), a_y) * b_y - 1};
}

// The first control pixel, counted from the picture's origin on the view, that shows image
// pixel `edge` or a later one, where `control` control pixels show `image` image pixels.
// Control pixel i samples image pixel floor((2i + 1) * image / (2 * control)), so this is the
// least i with (2i + 1) * image >= 2 * edge * control. Whole blocks are taken off first, which
// keeps every product inside 64 bits at any block size.
std::int64_t First_Showing(std::int64_t edge, std::int64_t image, std::int64_t control) {
  std::int64_t blocks = edge / image, rest = edge % image;
  if (rest < 0) {
    --blocks;
    rest += image;
  }
  const std::int64_t numerator = 2 * control * rest - image;
  const std::int64_t within = numerator <= 0 ? 0 : (numerator + 2 * image - 1) / (2 * image);
  return blocks * control + within;
}

// The rectangle as Longs, when every edge and size is one.
bool Narrow(const Wide_Rect& r, Pixel_Rect& out) {
  constexpr std::int64_t low = INT32_MIN, high = INT32_MAX;
  for (const std::int64_t v : {r.left, r.top, r.right, r.bottom, Rect_Width(r), Rect_Height(r)})
    if (v < low || v > high) return false;
  out = {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
         static_cast<std::int32_t>(r.right), static_cast<std::int32_t>(r.bottom)};
  return true;
}

// The pixels of a read reduced by divisor that cover r: every started group of divisor pixels.
Pixel_Rect Reduced_Rect(const Pixel_Rect& r, std::int32_t divisor) {
  const auto low = [divisor](std::int32_t v) {
    return static_cast<std::int32_t>(Divide(v, divisor) - (v < 0 && v % divisor != 0));
  };
  return {low(r.Left), low(r.Top), low(r.Right), low(r.Bottom)};
}

std::int32_t Rect_Width(const Pixel_Rect& r) { return static_cast<std::int32_t>(Rect_Width(Widen(r))); }
std::int32_t Rect_Height(const Pixel_Rect& r) { return static_cast<std::int32_t>(Rect_Height(Widen(r))); }

}  // namespace

void zanPicture::Align_Rect_To_Blocks(Pixel_Rect& Rect, std::int32_t Block_X,
                                      std::int32_t Block_Y) {
  Wide_Rect wide = Widen(Rect);
  Align(wide, Block_X, Block_Y);
  Rect = {Saturate(static_cast<double>(wide.left)), Saturate(static_cast<double>(wide.top)),
          Saturate(static_cast<double>(wide.right)), Saturate(static_cast<double>(wide.bottom))};
}

zanPicture::Block_Sizes zanPicture::Blocks() const {
  if (Blocks_Found_.Ratio == ZoomRatio_ && Blocks_Found_.Image_Width == ImageWidth_ &&
      Blocks_Found_.Image_Height == ImageHeight_)
    return Blocks_Found_.Blocks;
  Block_Sizes blocks;
  const double r = ZoomRatio_;
  if (r <= 1) {
    // Zoomed out: ax control pixels show bx image pixels.
    Block_Ratio(ZoomRatio_, Round_Long(r * ImageWidth_), ImageWidth_, blocks.ax, blocks.bx);
    Block_Ratio(ZoomRatio_, Round_Long(r * ImageHeight_), ImageHeight_, blocks.ay, blocks.by);
  } else {
    // Zoomed in: ax image pixels fill bx control pixels.
    const float inverse = static_cast<float>(1.0 / r);
    blocks.zoomed_in = true;
    Block_Ratio(inverse, ImageWidth_, Round_Long(r * ImageWidth_), blocks.ax, blocks.bx);
    Block_Ratio(inverse, ImageHeight_, Round_Long(r * ImageHeight_), blocks.ay, blocks.by);
  }
  Blocks_Found_ = {ZoomRatio_, ImageWidth_, ImageHeight_, blocks};
  return blocks;
}

Patch_Mapping zanPicture::Map_Patch_Rects_Beyond_View(float Patch_Left, float Patch_Top,
                                                      float Patch_Right, float Patch_Bottom,
                                                      std::int32_t Margin_X,
                                                      std::int32_t Margin_Y) const {
  Patch_Mapping mapping;
  const Block_Sizes blocks = Blocks();
  if (!blocks.found()) {
    mapping.has_blocks = false;
    return mapping;
  }
  const double r = ZoomRatio_;

  // The patch in whole image pixels, limited to the part of the picture in view (and the
  // margins beyond it that lie on the picture).
  Wide_Rect view{Int_Long(Patch_Left), Int_Long(Patch_Top),
                 static_cast<std::int64_t>(Int_Long(Patch_Right)) + 1,
                 static_cast<std::int64_t>(Int_Long(Patch_Bottom)) + 1};
  const auto beyond = [](std::int64_t edge, std::int64_t margin, std::int64_t low, std::int64_t high) {
    return margin == 0 ? edge : std::clamp(edge + margin, std::min(low, edge), std::max(high, edge));
  };
  view.left = std::max<std::int64_t>(view.left, beyond(Int_Long(ZoomLeft()), -Margin_X, 0, 0));
  view.top = std::max<std::int64_t>(view.top, beyond(Int_Long(ZoomTop()), -Margin_Y, 0, 0));
  view.right = std::min<std::int64_t>(
      view.right, beyond(Int_Long(ZoomRight()), Margin_X, 0, std::int64_t(ImageWidth_) - 1));
  view.bottom = std::min<std::int64_t>(
      view.bottom, beyond(Int_Long(ZoomBottom()), Margin_Y, 0, std::int64_t(ImageHeight_) - 1));

  Wide_Rect source{}, dest{};
  if (!blocks.zoomed_in) {
    dest = {Int_Long(r * static_cast<double>(view.left)), Int_Long(r * static_cast<double>(view.top)),
            static_cast<std::int64_t>(Int_Long(r * static_cast<double>(view.right))) + 1,
            static_cast<std::int64_t>(Int_Long(r * static_cast<double>(view.bottom))) + 1};
    Align(dest, blocks.ax, blocks.ay);
    source = Blocks_In_Other_Space(dest, blocks.ax, blocks.bx, blocks.ay, blocks.by);
  } else {
    source = view;
    Align(source, blocks.ax, blocks.ay);
    dest = Blocks_In_Other_Space(source, blocks.ax, blocks.bx, blocks.ay, blocks.by);
  }
  const std::int64_t origin_x = Int_Long(Exact_Origin_X());
  const std::int64_t origin_y = Int_Long(Exact_Origin_Y());
  dest.left += origin_x;
  dest.right += origin_x;
  dest.top += origin_y;
  dest.bottom += origin_y;
  // Rectangles no stretch can take (past the zoom limits) are painted as the back colour.
  if (!Narrow(source, mapping.Source) || !Narrow(dest, mapping.Dest)) mapping.has_blocks = false;
  return mapping;
}

platform::RECT zanPicture::Picture_Extent() const {
  const std::int32_t origin_x = Int_Long(Exact_Origin_X());
  const std::int32_t origin_y = Int_Long(Exact_Origin_Y());
  const Block_Sizes blocks = Blocks();
  if (!blocks.found()) {
    return {origin_x, origin_y, Int_Long(ControlX(static_cast<float>(ImageWidth_))),
            Int_Long(ControlY(static_cast<float>(ImageHeight_)))};
  }
  // The pixels that show the picture are those whose sample lies before its size. A last,
  // partly covered pixel whose sample falls past the picture belongs to the border.
  return {origin_x, origin_y, Control_Edge(ImageWidth_, true), Control_Edge(ImageHeight_, false)};
}

std::int32_t zanPicture::Control_Edge(std::int32_t Image_Edge, bool Horizontal) const {
  const Block_Sizes blocks = Blocks();
  if (!blocks.found()) {
    return Round_Long(Horizontal ? ControlX(static_cast<float>(Image_Edge))
                                 : ControlY(static_cast<float>(Image_Edge)));
  }
  const std::int64_t a = Horizontal ? blocks.ax : blocks.ay;
  const std::int64_t b = Horizontal ? blocks.bx : blocks.by;
  const std::int64_t origin = Int_Long(Horizontal ? Exact_Origin_X() : Exact_Origin_Y());
  return Saturate(static_cast<double>(
      origin + First_Showing(Image_Edge, blocks.zoomed_in ? a : b, blocks.zoomed_in ? b : a)));
}

// ---- Repainting --------------------------------------------------------------------------------

void zanPicture::RefreshPatch(HDC hdcDraw, float Patch_Left, float Patch_Top, float Patch_Right,
                              float Patch_Bottom, std::int32_t Layer_ID) {
  if (!Visible_ || !hWnd_) return;
  const std::int32_t back_color = Translate_Color(BackColor_);
  const Patch_Mapping mapping = Map_Patch_Rects(Patch_Left, Patch_Top, Patch_Right, Patch_Bottom);
  if (!hdcDraw) return;

  // The picture's extent on the view. A picture without pixels has none: the whole patch is
  // then back colour.
  const bool has_picture = ImageWidth_ != 0 && ImageHeight_ != 0;
  const platform::RECT shown = Picture_Extent();
  const platform::HRGN extent =
      platform::CreateRectRgn(shown.left, shown.top, shown.right, shown.bottom);
  const int saved = platform::SaveDC(hdcDraw);
  if (has_picture && extent) platform::ExtSelectClipRgn(hdcDraw, extent, platform::RGN_AND);

  // While the pixels are still being read the reduced read stands in, without waiting.
  const platform::HBITMAP stand_in = Stand_In();
  const platform::HBITMAP bitmap = stand_in ? stand_in : Read_Only_ImageHandle(Layer_ID);
  if (bitmap && mapping.has_blocks) {
    const HDC memory = platform::CreateCompatibleDC(hdcDraw);
    if (memory) {
      const platform::HGDIOBJ old = platform::SelectObject(memory, bitmap);
      const Pixel_Rect s = stand_in ? Reduced_Rect(mapping.Source, Stand_In_Divisor_)
                                    : mapping.Source;
      const Pixel_Rect& d = mapping.Dest;
      // An empty patch has no blocks to copy; a negative size would mirror.
      if (old && Rect_Width(s) > 0 && Rect_Height(s) > 0 && Rect_Width(d) > 0 &&
          Rect_Height(d) > 0) {
        platform::SetStretchBltMode(hdcDraw, platform::COLORONCOLOR);
        platform::StretchBlt(hdcDraw, d.Left, d.Top, Rect_Width(d), Rect_Height(d), memory,
                             s.Left, s.Top, Rect_Width(s), Rect_Height(s), platform::SRCCOPY);
      }
      if (old) platform::SelectObject(memory, old);
      platform::DeleteDC(memory);
    }
    if (ShowBlockingMask_) Draw_Blocking_Overlay(hdcDraw);
  } else {
    // The patch is given in image coordinates, whatever the context: it is converted here, so
    // a layer without bitmap is painted where the patch shows on any context.
    Draw_Box(hdcDraw, Round_Long(ControlX(Patch_Left)), Round_Long(ControlY(Patch_Top)),
             Round_Long(ControlX(Patch_Right)), Round_Long(ControlY(Patch_Bottom)), back_color,
             back_color, platform::R2_COPYPEN, 1, platform::PS_SOLID, false);
  }
  platform::RestoreDC(hdcDraw, saved);

  RefreshCallback.raise(hdcDraw);

  if (has_picture && extent) {
    // The right and bottom edges go to the nearest pixel boundary: the round trip of a whole
    // view through image coordinates in single precision can end a hair short of its last row
    // or column, which would then keep whatever it showed before.
    const platform::HRGN border = platform::CreateRectRgn(
        Int_Long(ControlX(Patch_Left)), Int_Long(ControlY(Patch_Top)),
        Round_Long(ControlX(Patch_Right)), Round_Long(ControlY(Patch_Bottom)));
    if (border && platform::CombineRgn(border, border, extent, platform::RGN_DIFF) > platform::NULLREGION) {
      const platform::HBRUSH brush =
          platform::CreateSolidBrush(static_cast<platform::COLORREF>(back_color));
      if (brush) platform::FillRgn(hdcDraw, border, brush);
      RefreshBorderCallback.raise(hdcDraw, border);
      if (brush) platform::DeleteObject(brush);
    }
    if (border) platform::DeleteObject(border);
  }
  if (extent) platform::DeleteObject(extent);

  if (ShowMarchingAnts_) {
    // The repaint covered the ants of its part of the view: the pass starts again at the top,
    // so they come back at once, in the same phase.
    Ants_Band_Top_ = Top_;
    Update_Ants(false);
    Draw_Marching_Ants();
  }
}

void zanPicture::Refresh(std::int32_t Layer_ID) {
  const HDC hdc = GetClippedDC(-1, -1, -1, -1);
  // The drawing's whole-pixel origin lies at or before the zoom rectangle's, so the view's far
  // edges can show up to a control pixel more of the picture than the zoom rectangle reaches:
  // the patch runs to whichever is further.
  if (hdc)
    RefreshPatch(hdc, Zoom_Left_Of(false), Zoom_Top_Of(false),
                 std::max(Zoom_Right_Of(false),
                          ImageX(static_cast<float>(static_cast<double>(Left_) + Width_))),
                 std::max(Zoom_Bottom_Of(false),
                          ImageY(static_cast<float>(static_cast<double>(Top_) + Height_))),
                 Layer_ID);
  ReleaseClippedDC();
}

void zanPicture::Refresh_Through_Region(HDC hdcRefresh, platform::HRGN Region_Handle,
                                        std::int32_t Layer_ID) {
  if (!hdcRefresh) return;
  const int saved = platform::SaveDC(hdcRefresh);
  platform::RECT box{};
  // A region that is no region, or a clip left empty, repaints nothing.
  if (platform::ExtSelectClipRgn(hdcRefresh, Region_Handle, platform::RGN_AND) != platform::ERROR &&
      platform::GetClipBox(hdcRefresh, &box) > platform::NULLREGION) {
    RefreshPatch(hdcRefresh, ImageX(static_cast<float>(box.left)),
                 ImageY(static_cast<float>(box.top)), ImageX(static_cast<float>(box.right)),
                 ImageY(static_cast<float>(box.bottom)), Layer_ID);
  }
  platform::RestoreDC(hdcRefresh, saved);
}

void zanPicture::RefreshPolygonPatch(std::span<const float> Polygon_Points,
                                     std::int32_t Point_Count, std::int32_t Layer_ID) {
  const std::size_t count =
      std::min<std::size_t>(Point_Count > 0 ? static_cast<std::size_t>(Point_Count) : 0,
                            Polygon_Points.size() / 2);
  if (count <= 2) return;
  std::vector<platform::POINT> points(count);
  for (std::size_t i = 0; i < count; ++i) {
    points[i].x = Round_Long(ControlX(Polygon_Points[2 * i]));
    points[i].y = Round_Long(ControlY(Polygon_Points[2 * i + 1]));
  }
  platform::RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const platform::POINT& p : points) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  // The clip is asked for in image pixels: rounded outward, so no control pixel of the
  // polygon's bounds is lost when one image pixel covers several.
  const HDC hdc = GetClippedDC(
      Int_Long(ImageX(static_cast<float>(bounds.left))), Int_Long(ImageY(static_cast<float>(bounds.top))),
      Saturate(std::ceil(ImageX(static_cast<float>(bounds.right)))),
      Saturate(std::ceil(ImageY(static_cast<float>(bounds.bottom)))));
  if (!hdc) return;
  // The polygon's pixels, worked out only for the rows of the view: its corners may lie far
  // off it when the view is zoomed in.
  std::vector<std::vector<platform::gdi::FixedPoint>> outline(1);
  for (const platform::POINT& p : points) outline[0].push_back(platform::gdi::to_fixed(p));
  const platform::RECT rows{Left_, Top_, picture_numbers::Saturate(static_cast<double>(Left_) + Width_),
                            picture_numbers::Saturate(static_cast<double>(Top_) + Height_)};
  const platform::HRGN polygon = platform::gdi::make_region(
      platform::gdi::fill_polygons(outline, platform::ALTERNATE, &rows));
  if (polygon) platform::ExtSelectClipRgn(hdc, polygon, platform::RGN_AND);
  RefreshPatch(hdc, ImageX(static_cast<float>(bounds.left)), ImageY(static_cast<float>(bounds.top)),
               ImageX(static_cast<float>(bounds.right)), ImageY(static_cast<float>(bounds.bottom)),
               Layer_ID);
  if (polygon) platform::DeleteObject(polygon);
  ReleaseClippedDC();
}

}  // namespace korvo
