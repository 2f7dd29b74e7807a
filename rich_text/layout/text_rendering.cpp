#include "rich_text/layout/text_rendering.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/text.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using picture_numbers::Round_Long;
using platform::HDC;
using platform::HRGN;
using platform::POINT;

std::int32_t Count(std::span<const Transform_Entry> list) {
  return static_cast<std::int32_t>(list.size());
}

POINT Map(std::span<const Transform_Entry> transform, float x, float y) {
  Apply_Transform_List(x, y, transform, Count(transform), false);
  return POINT{Round_Long(x), Round_Long(y)};
}

// The length of `device` pixels along x in picture pixels (through the inverse list), and of
// `picture` pixels in device pixels (through the list).
std::int32_t Length_Through(std::span<const Transform_Entry> transform, float length,
                            bool inverse) {
  float x0 = 0, y0 = 0, x1 = length, y1 = 0;
  Apply_Transform_List(x0, y0, transform, Count(transform), inverse);
  Apply_Transform_List(x1, y1, transform, Count(transform), inverse);
  return Round_Long(std::fabs(static_cast<double>(x1) - x0));
}

std::int32_t Run_Text_Length(std::span<const Text_Run> runs, std::int32_t r) {
  if (r < 1 || r > static_cast<std::int64_t>(runs.size())) return 0;
  return static_cast<std::int32_t>(platform::text::length(runs[static_cast<std::size_t>(r - 1)].Text));
}

// The box of device points drawn so far.
struct Device_Box {
  bool any = false;
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  void add(POINT p) {
    if (!any) {
      left = right = p.x;
      top = bottom = p.y;
      any = true;
      return;
    }
    left = std::min<std::int64_t>(left, p.x);
    right = std::max<std::int64_t>(right, p.x);
    top = std::min<std::int64_t>(top, p.y);
    bottom = std::max<std::int64_t>(bottom, p.y);
  }
};

void Or_Into(HRGN& region, HRGN part) {
  if (part == nullptr) return;
  if (region == nullptr) {
    region = part;
    return;
  }
  platform::CombineRgn(region, region, part, platform::RGN_OR);
  platform::DeleteObject(part);
}

// The first and last place of the line inside the range, as indexes (-1 when none).
struct Line_Range {
  std::int32_t first = -1;
  std::int32_t last = -1;
};

Line_Range Places_In_Range(std::span<const Text_Run> runs, const Text_Line& line,
                           const Caret_Position& start, const Caret_Position& end) {
  Line_Range range;
  const auto run_count = static_cast<std::int32_t>(runs.size());
  const std::int32_t start_length = Run_Text_Length(runs, start.Run);
  const std::int32_t end_length = Run_Text_Length(runs, end.Run);
  const std::size_t count = std::min(line.Positions.size(), line.Position_X.size());
  for (std::size_t j = 0; j < count; ++j) {
    const Caret_Position& p = line.Positions[j];
    if (p.Run < 1 || p.Run > run_count) continue;
    if (!Position_In_Range(p, Run_Text_Length(runs, p.Run), start, start_length, end, end_length))
      continue;
    if (range.first < 0) range.first = static_cast<std::int32_t>(j);
    range.last = static_cast<std::int32_t>(j);
  }
  return range;
}

void Highlight_Line(std::span<const Transform_Entry> transform, const Text_Line& line,
                    const Line_Range& range, HRGN& region, Device_Box& box) {
  const auto x = static_cast<float>(line.X), y = static_cast<float>(line.Y);
  const auto x1 = static_cast<float>(line.Position_X[static_cast<std::size_t>(range.first)]);
  const auto x2 = static_cast<float>(line.Position_X[static_cast<std::size_t>(range.last)]);
  const auto top = y - static_cast<float>(line.Ascent), bottom = y + static_cast<float>(line.Descent);
  POINT corners[4] = {Map(transform, x + x1, top), Map(transform, x + x1, bottom),
                      Map(transform, x + x2, bottom), Map(transform, x + x2, top)};
  // An empty range still shows: a caret 2 pixels wide, and every highlight a pixel taller
  // above and below.
  if (corners[0].x == corners[3].x) {
    --corners[0].x;
    ++corners[3].x;
  }
  if (corners[1].x == corners[2].x) {
    --corners[1].x;
    ++corners[2].x;
  }
  --corners[0].y;
  --corners[3].y;
  ++corners[1].y;
  ++corners[2].y;
  float cx = x, cy = y;
  Apply_Transform_List(cx, cy, transform, Count(transform), false);
  const Transform_Entry turn[1] = {
      {Transform_Rotate, cx, cy, 0, 0, Escapement_To_Radians(line.Escapement)}};
  for (POINT& corner : corners) {
    auto px = static_cast<float>(corner.x), py = static_cast<float>(corner.y);
    Apply_Transform_List(px, py, turn, 1, false);
    corner = POINT{Round_Long(px), Round_Long(py)};
    box.add(corner);
  }
  Or_Into(region, platform::CreatePolygonRgn(corners, platform::ALTERNATE));
}

// The fill and outline of a run, as the style gives them.
struct Run_Ink {
  bool fill = false;
  bool outline = false;
  platform::COLORREF outline_color = 0;
};

Run_Ink Ink_Of(const Text_Style& style) {
  Run_Ink ink;
  ink.fill = style.Color >= 0;
  if (style.Outline_Width > 0.0f) {
    if (style.Outline_Color >= 0) {
      ink.outline = true;
      ink.outline_color = static_cast<platform::COLORREF>(style.Outline_Color);
    } else if (style.Color >= 0) {
      ink.outline = true;
      ink.outline_color = static_cast<platform::COLORREF>(style.Color);
    }
  }
  return ink;
}

// Stores the offsets of the run's places j1 .. j2 as drawn: base plus the converted extents.
void Refresh_Offsets(Text_Line& line, const Line_Range& range, std::int32_t run,
                     const std::vector<std::int32_t>& drawn) {
  std::int32_t first = -1;
  for (std::int32_t j = range.first; j <= range.last; ++j) {
    if (line.Positions[static_cast<std::size_t>(j)].Run == run) {
      first = j;
      break;
    }
  }
  if (first < 0) return;
  const std::int32_t base = first > 0 ? line.Position_X[static_cast<std::size_t>(first - 1)] : 0;
  const std::int64_t s = line.Positions[static_cast<std::size_t>(first)].Char;
  const auto length = static_cast<std::int64_t>(drawn.size());
  for (std::int32_t j = first; j <= range.last; ++j) {
    const Caret_Position& p = line.Positions[static_cast<std::size_t>(j)];
    if (p.Run != run) continue;
    std::int32_t& offset = line.Position_X[static_cast<std::size_t>(j)];
    if (!p.After) {
      offset = base;
    } else if (p.Char >= s && p.Char <= s + length - 1) {
      offset = Round_Long(static_cast<double>(base) + drawn[static_cast<std::size_t>(p.Char - s)]);
    }
  }
}

// Draws one run of a line at the DC's current position as a path; returns the outline pen's
// width in device pixels (0 without an outline).
std::int32_t Draw_Run(HDC dc, std::span<const Transform_Entry> transform, const Text_Run& run,
                      const platform::LOGFONT& logfont, const std::string& text, bool region_only,
                      HRGN& region, bool want_bounds, Device_Box& box) {
  const platform::HFONT font = platform::CreateFontIndirect(&logfont);
  if (font == nullptr) return 0;
  const platform::HGDIOBJ old_font = platform::SelectObject(dc, font);
  platform::BeginPath(dc);
  platform::TextOut(dc, 0, 0, text);
  platform::EndPath(dc);
  // The run's outline lies within the box of its path's points (curves keep to their
  // control points).
  Device_Box run_box;
  {
    const int count = platform::GetPath(dc, nullptr, nullptr, 0);
    if (count > 0) {
      std::vector<POINT> points(static_cast<std::size_t>(count));
      std::vector<platform::BYTE> types(static_cast<std::size_t>(count));
      platform::GetPath(dc, points.data(), types.data(), count);
      for (const POINT& p : points) run_box.add(p);
    }
  }
  if (want_bounds && run_box.any) {
    box.add(POINT{static_cast<std::int32_t>(run_box.left), static_cast<std::int32_t>(run_box.top)});
    box.add(POINT{static_cast<std::int32_t>(run_box.right),
                  static_cast<std::int32_t>(run_box.bottom)});
  }
  const Run_Ink ink = Ink_Of(run.Style);
  std::int32_t pen_width = 0;
  const platform::HGDIOBJ brush =
      ink.fill ? platform::CreateSolidBrush(static_cast<platform::COLORREF>(run.Style.Color))
               : platform::GetStockObject(platform::HOLLOW_BRUSH);
  platform::HGDIOBJ pen = platform::GetStockObject(platform::NULL_PEN);
  if (ink.outline) {
    pen_width = std::max(Length_Through(transform, run.Style.Outline_Width, false), 1);
    pen = platform::CreatePen(static_cast<int>(platform::PS_SOLID), pen_width, ink.outline_color);
  }
  const platform::HGDIOBJ old_brush = platform::SelectObject(dc, brush);
  const platform::HGDIOBJ old_pen = platform::SelectObject(dc, pen);
  // A run wholly off the DC's visible area paints nothing, and adds nothing that could show
  // to a region, which serves the DC it is built on: leaving it out keeps a long paragraph as
  // cheap as the part of it in view, instead of growing the region run by run.
  const std::int64_t reach_out = std::int64_t{pen_width} + 1;
  const auto edge = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  const platform::RECT reach{edge(run_box.left - reach_out), edge(run_box.top - reach_out),
                             edge(run_box.right + reach_out), edge(run_box.bottom + reach_out)};
  if (!run_box.any || !platform::RectVisible(dc, &reach)) {
    platform::AbortPath(dc);
  } else if (region_only) {
    Or_Into(region, platform::PathToRegion(dc));
  } else if (ink.fill && ink.outline) {
    platform::StrokeAndFillPath(dc);
  } else if (ink.fill) {
    platform::FillPath(dc);
  } else if (ink.outline) {
    platform::StrokePath(dc);
  } else {
    platform::AbortPath(dc);
  }
  platform::SelectObject(dc, old_pen);
  platform::SelectObject(dc, old_brush);
  platform::SelectObject(dc, old_font);
  if (ink.fill) platform::DeleteObject(brush);
  if (ink.outline) platform::DeleteObject(pen);
  platform::DeleteObject(font);
  return pen_width;
}

void Draw_Line_Text(HDC dc, std::span<const Transform_Entry> transform,
                    std::span<const Text_Run> runs, std::span<const platform::LOGFONT> fonts,
                    Text_Line& line, const Line_Range& range, bool region_only, HRGN& region,
                    bool want_bounds, Device_Box& box, std::int32_t& pen_width,
                    std::int32_t& widest) {
  const POINT start = Map(transform, static_cast<float>(line.X), static_cast<float>(line.Y));
  platform::MoveToEx(dc, start.x, start.y, nullptr);
  platform::SetTextAlign(dc, static_cast<platform::UINT>(line.Text_Align) | platform::TA_UPDATECP);
  const Caret_Position from = line.Positions[static_cast<std::size_t>(range.first)];
  const Caret_Position to = line.Positions[static_cast<std::size_t>(range.last)];
  for (std::int32_t r = from.Run; r <= to.Run; ++r) {
    const Text_Run& run = runs[static_cast<std::size_t>(r - 1)];
    const std::string text = Run_Text_In_Range(runs, r, from, to);
    platform::LOGFONT logfont = fonts[static_cast<std::size_t>(r - 1)];
    logfont.lfEscapement = line.Escapement;
    logfont.lfOrientation = line.Escapement;
    std::vector<std::int32_t> extents;
    platform::SIZE size{};
    std::int32_t ascent = 0, descent = 0;
    std::vector<std::int32_t> drawn;
    if (Measure_Run_Text(dc, text, logfont, extents, size, ascent, descent)) {
      drawn.reserve(extents.size());
      for (const std::int32_t e : extents) {
        drawn.push_back(Length_Through(transform, static_cast<float>(e), true));
      }
    }
    Refresh_Offsets(line, range, r, drawn);
    if (!line.Position_X.empty()) widest = std::max(widest, line.Position_X.back());
    pen_width = std::max(
        pen_width, Draw_Run(dc, transform, run, logfont, text, region_only, region, want_bounds, box));
  }
}

std::int32_t Floor_Long(float value) { return picture_numbers::Int_Long(value); }

}  // namespace

void Render_Paragraph(HDC dc, std::span<const Transform_Entry> transform, float text_scale,
                      std::int32_t mode, std::span<const Text_Run> runs, std::span<Text_Line> lines,
                      const Caret_Position& range_start, const Caret_Position& range_end,
                      float scalex, bool region_only, HRGN& region, bool want_bounds,
                      Text_Bounds& bounds, std::int32_t& widest) {
  region = nullptr;
  bounds = Text_Bounds{};
  widest = 0;
  if (dc == nullptr || runs.empty() || lines.empty()) return;
  if (mode != Render_Highlight && mode != Render_Text) return;
  const auto run_count = static_cast<std::int32_t>(runs.size());
  if (range_start.Run < 1 || range_start.Run > run_count || range_end.Run < 1 ||
      range_end.Run > run_count) {
    return;
  }
  std::vector<platform::LOGFONT> fonts;
  Build_Run_Fonts(runs, fonts, transform, text_scale, scalex, 0);
  if (mode == Render_Text) platform::SetBkMode(dc, platform::TRANSPARENT);

  Device_Box box;
  std::int32_t pen_width = 0;
  for (Text_Line& line : lines) {
    const Line_Range range = Places_In_Range(runs, line, range_start, range_end);
    if (range.first < 0) continue;
    if (mode == Render_Highlight) {
      Highlight_Line(transform, line, range, region, box);
    } else {
      Draw_Line_Text(dc, transform, runs, fonts, line, range, region_only, region, want_bounds,
                     box, pen_width, widest);
    }
  }
  if (region != nullptr && !region_only) {
    if (mode == Render_Highlight) platform::InvertRgn(dc, region);
    platform::DeleteObject(region);
    region = nullptr;
  }
  if (want_bounds && box.any) {
    auto left = static_cast<float>(box.left - pen_width);
    auto top = static_cast<float>(box.top - pen_width);
    auto right = static_cast<float>(box.right + pen_width);
    auto bottom = static_cast<float>(box.bottom + pen_width);
    Apply_Transform_List(left, top, transform, Count(transform), true);
    Apply_Transform_List(right, bottom, transform, Count(transform), true);
    bounds.Left = Floor_Long(left);
    bounds.Top = Floor_Long(top);
    bounds.Right = Round_Long(std::floor(static_cast<double>(right)) + 1.0);
    bounds.Bottom = Round_Long(std::floor(static_cast<double>(bottom)) + 1.0);
  }
}

namespace {

bool Bounds_Empty(const Text_Bounds& b) {
  return b.Left < 1 && b.Top < 1 && b.Right < 1 && b.Bottom < 1;
}

// Copies the layer's pixels of the area one pixel wider than the bounds from the source.
void Restore_Area(zanPicture& picture, std::int32_t source, std::int32_t destination,
                  const Text_Bounds& b) {
  const auto width = static_cast<std::int64_t>(b.Right) - b.Left + 2;
  const auto height = static_cast<std::int64_t>(b.Bottom) - b.Top + 2;
  if (width < 1 || height < 1) return;
  picture.Copy_Layer_Data(source, b.Left - 1, b.Top - 1,
                          static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)),
                          static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX)),
                          destination, b.Left - 1, b.Top - 1);
}

// A pixel copy between two bitmaps through two memory DCs.
void Blit(platform::HBITMAP to, std::int32_t to_x, std::int32_t to_y, platform::HBITMAP from,
          std::int32_t from_x, std::int32_t from_y, std::int32_t width, std::int32_t height) {
  const HDC target = platform::CreateCompatibleDC(nullptr);
  const HDC source = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old_target = platform::SelectObject(target, to);
  const platform::HGDIOBJ old_source = platform::SelectObject(source, from);
  if (old_target != nullptr && old_source != nullptr) {
    platform::BitBlt(target, to_x, to_y, width, height, source, from_x, from_y, platform::SRCCOPY);
  }
  if (old_source != nullptr) platform::SelectObject(source, old_source);
  if (old_target != nullptr) platform::SelectObject(target, old_target);
  platform::DeleteDC(source);
  platform::DeleteDC(target);
}

// Draws the whole text into a bitmap through the transform, within `clip` when one is given.
void Draw_Into(platform::HBITMAP bitmap, std::span<const Transform_Entry> transform,
               float text_scale, std::span<const Text_Run> runs, std::span<Text_Line> lines,
               float scalex, std::int32_t& widest, const platform::RECT* clip = nullptr) {
  const HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  if (old != nullptr) {
    if (clip != nullptr) {
      platform::IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    }
    const Caret_Position start{1, 1, false};
    const Caret_Position end{static_cast<std::int32_t>(runs.size()),
                             Run_Text_Length(runs, static_cast<std::int32_t>(runs.size())), true};
    HRGN region = nullptr;
    Text_Bounds unused;
    Render_Paragraph(dc, transform, text_scale, Render_Text, runs, lines, start, end, scalex,
                     false, region, false, unused, widest);
    platform::SelectObject(dc, old);
  }
  platform::DeleteDC(dc);
}

// What one band may take at most, its copy of the picture, the enlargement and the reduction
// together, when the caller leaves the band height open.
constexpr std::int64_t kBand_Budget_Bytes = std::int64_t{24} << 20;

// Bytes of one row of a 24-bit bitmap `width` pixels wide (rows end on 4-byte boundaries).
std::int64_t Row_Bytes(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

// Rows of the box per band that keep a band within the budget: at least one, at most `height`.
std::int32_t Band_Rows(std::int32_t width, std::int32_t factor, std::int32_t height) {
  const std::int64_t per_row =
      Row_Bytes(std::int64_t{width} * factor) * factor + 2 * Row_Bytes(width);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(kBand_Budget_Bytes / per_row, 1, height));
}

// The rows of the box's enlargement a line's drawing can paint: its path's points grown by its
// widest pen and a pixel, as a run's drawing is culled.
struct Line_Reach {
  bool any = false;
  std::int64_t top = 0;
  std::int64_t bottom = 0;
};

// The box of the picture smoothed in bands, and what each band draws with.
struct Smoothed_Box {
  platform::HBITMAP source = nullptr;
  platform::HBITMAP destination = nullptr;
  std::int32_t factor = 1;
  std::int32_t left = 0, top = 0, width = 0;
  std::span<const Text_Run> runs;
  std::span<Text_Line> lines;
  // The fonts as the whole box's enlargement makes them, so that every band draws the same
  // glyphs: a band's own transform would round the font height through other numbers.
  std::vector<platform::LOGFONT> fonts;
  // Filled by the first band drawn, which draws every line; later bands pass over the lines
  // that cannot reach them, which leaves their pixels and their offsets as they were.
  std::vector<Line_Reach> reach;
  bool reach_known = false;
};

// Draws the lines that can reach the band of `rows` rows from `y` into its enlargement. The
// band's transform differs from the whole box's only by a whole number of device rows, so
// every glyph lands on the pixels it has in the whole enlargement.
void Draw_Band(platform::HBITMAP enlarged, Smoothed_Box& box, std::int32_t y, std::int32_t rows) {
  const HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, enlarged);
  if (old != nullptr) {
    platform::SetBkMode(dc, platform::TRANSPARENT);
    const auto n = static_cast<float>(box.factor);
    const std::vector<Transform_Entry> into_band = {
        {Transform_Translate, 0, 0, -static_cast<float>(box.left), -static_cast<float>(y), 0},
        {Transform_Scale, 0, 0, n, n, 0}};
    const std::int64_t shift = (std::int64_t{y} - box.top) * box.factor;
    const std::int64_t last = shift + std::int64_t{rows} * box.factor - 1;
    const Caret_Position start{1, 1, false};
    const auto run_count = static_cast<std::int32_t>(box.runs.size());
    const Caret_Position end{run_count, Run_Text_Length(box.runs, run_count), true};
    HRGN unused_region = nullptr;
    std::int32_t unused_widest = 0;
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
      Line_Reach& reach = box.reach[i];
      if (box.reach_known && (!reach.any || reach.bottom < shift || reach.top > last)) continue;
      Text_Line& line = box.lines[i];
      const Line_Range range = Places_In_Range(box.runs, line, start, end);
      if (range.first < 0) continue;
      Device_Box drawn;
      std::int32_t pen_width = 0;
      Draw_Line_Text(dc, into_band, box.runs, box.fonts, line, range, false, unused_region, true,
                     drawn, pen_width, unused_widest);
      if (!box.reach_known && drawn.any) {
        reach = Line_Reach{true, drawn.top - pen_width - 1 + shift,
                           drawn.bottom + pen_width + 1 + shift};
      }
    }
    platform::SelectObject(dc, old);
  }
  platform::DeleteDC(dc);
}

// Smooths the box's rows y .. y + rows - 1 into the destination; false, with the destination
// untouched, when a bitmap of the band cannot be made.
bool Smooth_Band(Smoothed_Box& box, std::int32_t y, std::int32_t rows) {
  platform::HBITMAP patch = Create_Empty_Bitmap(box.width, rows, 3);
  if (patch == nullptr) return false;
  Blit(patch, 0, 0, box.source, box.left, y, box.width, rows);
  platform::HBITMAP enlarged = Create_Integrally_Scaled_Bitmap(patch, box.factor, true);
  Delete_Bitmap(patch);
  if (enlarged == nullptr) return false;
  Draw_Band(enlarged, box, y, rows);
  platform::HBITMAP reduced = Create_Integrally_Scaled_Bitmap(enlarged, box.factor, false);
  Delete_Bitmap(enlarged);
  if (reduced == nullptr) return false;
  if (box.destination != nullptr) {
    Blit(box.destination, box.left, y, reduced, 0, 0, box.width, rows);
  }
  Delete_Bitmap(reduced);
  return true;
}

}  // namespace

void Render_Paragraph_Antialiased(zanPicture* picture, std::int32_t source_layer,
                                  std::int32_t destination_layer, std::int32_t factor,
                                  std::span<const Text_Run> runs, std::span<Text_Line> lines,
                                  const Text_Bounds& old_bounds, Text_Bounds& new_bounds,
                                  Text_Bounds& union_bounds, float scalex, std::int32_t& widest,
                                  std::int32_t band_rows) {
  if (picture == nullptr) return;
  widest = 0;
  if (runs.empty() || lines.empty()) {
    Restore_Area(*picture, source_layer, destination_layer, old_bounds);
    union_bounds = old_bounds;
    new_bounds = Text_Bounds{0, 0, -1, -1};
    return;
  }
  const std::int32_t n = std::clamp(factor, 1, 16);
  const float text_scale = picture->ImageDiagonalLength();
  const Caret_Position start{1, 1, false};
  const Caret_Position end{static_cast<std::int32_t>(runs.size()),
                           Run_Text_Length(runs, static_cast<std::int32_t>(runs.size())), true};

  // Where the text goes, measured as it will be drawn enlarged.
  const std::vector<Transform_Entry> enlarge = {
      {Transform_Scale, 0, 0, static_cast<float>(n), static_cast<float>(n), 0}};
  {
    const HDC measuring = platform::CreateCompatibleDC(nullptr);
    HRGN region = nullptr;
    Render_Paragraph(measuring, enlarge, text_scale, Render_Text, runs, lines, start, end, scalex,
                     true, region, true, new_bounds, widest);
    if (region != nullptr) platform::DeleteObject(region);
    platform::DeleteDC(measuring);
  }
  if (Bounds_Empty(new_bounds)) {
    union_bounds = old_bounds;
  } else if (Bounds_Empty(old_bounds)) {
    union_bounds = new_bounds;
  } else {
    union_bounds = Text_Bounds{std::min(old_bounds.Left, new_bounds.Left),
                               std::min(old_bounds.Top, new_bounds.Top),
                               std::max(old_bounds.Right, new_bounds.Right),
                               std::max(old_bounds.Bottom, new_bounds.Bottom)};
  }
  if (!picture->Layer_Exists(destination_layer)) picture->Copy_Layer(source_layer, destination_layer);
  // Rendering into the layer it reads (a preview built object by object) has nothing to
  // restore: the copy would only move the box onto itself, a copy of its rows on the way.
  if (picture->Read_Only_ImageHandle(source_layer) !=
      picture->Read_Only_ImageHandle(destination_layer)) {
    Restore_Area(*picture, source_layer, destination_layer, union_bounds);
  }
  if (Bounds_Empty(new_bounds)) return;

  // Only the part inside the picture is smoothed.
  const std::int32_t left = std::max(new_bounds.Left, picture->ImageLeft());
  const std::int32_t top = std::max(new_bounds.Top, picture->ImageTop());
  const std::int32_t right = std::min(new_bounds.Right, picture->ImageRight());
  const std::int32_t bottom = std::min(new_bounds.Bottom, picture->ImageBottom());
  if (right < left || bottom < top) return;
  const auto w = static_cast<std::int32_t>(static_cast<std::int64_t>(right) - left + 1);
  const auto h = static_cast<std::int32_t>(static_cast<std::int64_t>(bottom) - top + 1);

  Smoothed_Box box;
  // The destination first: a layer rendered into itself reads the bitmap it draws into.
  box.destination = picture->ImageHandle(destination_layer);
  box.source = source_layer == destination_layer ? box.destination
                                                 : picture->Read_Only_ImageHandle(source_layer);
  box.factor = n;
  box.left = left;
  box.top = top;
  box.width = w;
  box.runs = runs;
  box.lines = lines;
  const std::vector<Transform_Entry> into_box = {
      {Transform_Translate, 0, 0, -static_cast<float>(left), -static_cast<float>(top), 0},
      {Transform_Scale, 0, 0, static_cast<float>(n), static_cast<float>(n), 0}};
  Build_Run_Fonts(runs, box.fonts, into_box, text_scale, scalex, 0);
  box.reach.resize(lines.size());

  std::int32_t rows = band_rows > 0 ? std::min(band_rows, h) : Band_Rows(w, n, h);
  for (std::int32_t y = top; y <= bottom;) {
    const auto band =
        static_cast<std::int32_t>(std::min<std::int64_t>(rows, std::int64_t{bottom} - y + 1));
    if (Smooth_Band(box, y, band)) {
      box.reach_known = true;
      y += band;
    } else if (band > 1) {
      rows = band / 2;  // a smaller band may still be made
    } else {
      // Where not even a band of one row can be made, the rest of the text is still drawn,
      // unsmoothed.
      if (box.destination != nullptr) {
        const platform::RECT rest{left, y, right + 1, bottom + 1};
        Draw_Into(box.destination, {}, text_scale, runs, lines, scalex, widest, &rest);
      }
      break;
    }
  }
}

}  // namespace korvo
