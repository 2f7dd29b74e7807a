#include "rich_text/layout/control_box.h"

#include <algorithm>
#include <vector>

#include "picture_model/picture_numbers.h"
#include "platform/core/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "rich_text/layout/paragraph_frame.h"
#include "rich_text/layout/paragraph_layout.h"

namespace korvo {
namespace {

using picture_numbers::Round_Long;
using platform::HDC;
using platform::HRGN;

struct Frame_Points {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Frame_Points Element(std::span<const Transform_Entry> view, const Paragraph_Attributes& a,
                     std::int32_t kind) {
  Frame_Points p;
  std::int32_t shape = 0;
  Get_Frame_Element(view, a, kind, p.x1, p.y1, p.x2, p.y2, shape);
  return p;
}

platform::POINT Mapped(std::span<const Transform_Entry> transform, float x, float y) {
  Apply_Transform_List(x, y, transform, static_cast<std::int32_t>(transform.size()), false);
  return platform::POINT{Round_Long(x), Round_Long(y)};
}

// Closes the DC's path, widens it with the selected pen unless `solid`, and adds it.
void Finish_Element(HDC dc, HRGN& region, bool solid, int mode) {
  platform::EndPath(dc);
  if (!solid) platform::WidenPath(dc);
  Add_Path_To_Region(dc, region, mode);
}

void Add_Rectangle(HDC dc, HRGN& region, std::span<const Transform_Entry> full,
                   const Frame_Points& p, bool solid) {
  platform::BeginPath(dc);
  Draw_Transformed_Rectangle(dc, full, p.x1, p.y1, p.x2, p.y2);
  Finish_Element(dc, region, solid, platform::RGN_OR);
}

}  // namespace

void Draw_Transformed_Line(HDC dc, std::span<const Transform_Entry> transform, float x1, float y1,
                           float x2, float y2) {
  const platform::POINT a = Mapped(transform, x1, y1);
  const platform::POINT b = Mapped(transform, x2, y2);
  platform::MoveToEx(dc, a.x, a.y, nullptr);
  platform::LineTo(dc, b.x, b.y);
}

void Draw_Transformed_Rectangle(HDC dc, std::span<const Transform_Entry> transform, float x1,
                                float y1, float x2, float y2) {
  const platform::POINT corners[4] = {Mapped(transform, x1, y1), Mapped(transform, x2, y1),
                                      Mapped(transform, x2, y2), Mapped(transform, x1, y2)};
  platform::MoveToEx(dc, corners[0].x, corners[0].y, nullptr);
  for (int i = 1; i < 4; ++i) platform::LineTo(dc, corners[i].x, corners[i].y);
  platform::CloseFigure(dc);
}

void Add_Path_To_Region(HDC dc, HRGN& region, int combine_mode) {
  const HRGN path = platform::PathToRegion(dc);
  if (path == nullptr) return;
  if (region == nullptr) {
    region = path;
    return;
  }
  platform::CombineRgn(region, region, path, combine_mode);
  platform::DeleteObject(path);
}

void Build_Control_Box_Region(HDC dc, std::span<const Transform_Entry> view,
                              const Paragraph_Attributes& attributes,
                              std::span<const Text_Line> lines, std::int32_t caret_line,
                              bool region_only, HRGN& region) {
  if (dc == nullptr) return;
  const Paragraph_Attributes& a = attributes;
  std::vector<Transform_Entry> paragraph;
  Build_Paragraph_Transform(a, paragraph);
  std::vector<Transform_Entry> full = paragraph;
  full.insert(full.end(), view.begin(), view.end());
  const float w = static_cast<float>(a.width) * a.scalex;
  const auto h = static_cast<float>(a.height);

  const platform::COLORREF white = platform::RGB(255, 255, 255);
  const platform::HPEN thin = platform::CreatePen(static_cast<int>(platform::PS_SOLID), 1, white);
  const platform::HPEN thick = platform::CreatePen(static_cast<int>(platform::PS_SOLID), 3, white);
  const platform::HGDIOBJ old_pen = platform::SelectObject(dc, thin);

  // 1. The frame outline.
  Add_Rectangle(dc, region, full, Element(view, a, Frame_Text_Area), false);

  // 2, 3. The horizontal strip and the ruler of the caret line, cut out of the strip while
  // the scale is being dragged.
  const Frame_Points strip = Element(view, a, Frame_Horizontal_Strip);
  Add_Rectangle(dc, region, full, strip, a.Active_Element == Frame_Scale_Tick);
  if (!lines.empty()) {
    const auto count = static_cast<std::int32_t>(lines.size());
    const Text_Line& line = lines[static_cast<std::size_t>(std::clamp(caret_line, 1, count) - 1)];
    platform::BeginPath(dc);
    for (const std::int32_t offset : line.Position_X) {
      const auto x = static_cast<float>(offset);
      if (x > 0.0f && x < w) Draw_Transformed_Line(dc, full, x, strip.y1, x, strip.y2);
    }
    Finish_Element(dc, region, false,
                   a.Active_Element == Frame_Scale_Tick ? platform::RGN_XOR : platform::RGN_OR);
  }

  // 4, 5. The vertical strip and the marks of the line starts, cut out while the leading is
  // being dragged.
  const Frame_Points column = Element(view, a, Frame_Vertical_Strip);
  Add_Rectangle(dc, region, full, column, a.Active_Element == Frame_Leading_Tick);
  platform::BeginPath(dc);
  for (const Text_Line& line : lines) {
    float x = static_cast<float>(line.X), y = static_cast<float>(line.Y);
    Apply_Transform_List(x, y, paragraph, static_cast<std::int32_t>(paragraph.size()), true);
    if (y > 0.0f && y < h) Draw_Transformed_Line(dc, full, column.x1, y, column.x2, y);
  }
  Finish_Element(dc, region, false,
                 a.Active_Element == Frame_Leading_Tick ? platform::RGN_XOR : platform::RGN_OR);

  // 6. The anchor corner.
  Add_Rectangle(dc, region, full, Element(view, a, Frame_Anchor_Corner),
                a.Active_Element == Frame_Anchor_Corner);

  // 7. An anchor off the frame's corners: lines through it while it is dragged, else a cross.
  if ((a.orgpx > 0.0f && a.orgpx < 1.0f) || (a.orgpy > 0.0f && a.orgpy < 1.0f)) {
    const float ax = w * a.orgpx, ay = h * a.orgpy;
    platform::BeginPath(dc);
    if (a.Active_Element == Frame_Anchor_Corner) {
      Draw_Transformed_Line(dc, full, 0, ay, w, ay);
      Draw_Transformed_Line(dc, full, ax, 0, ax, h);
    } else {
      const platform::POINT c = Mapped(full, ax, ay);
      platform::MoveToEx(dc, c.x - 3, c.y - 3, nullptr);
      platform::LineTo(dc, c.x + 4, c.y + 4);
      platform::MoveToEx(dc, c.x - 4, c.y + 4, nullptr);
      platform::LineTo(dc, c.x + 3, c.y - 3);
    }
    Finish_Element(dc, region, false, platform::RGN_OR);
  }

  // 8. The element being dragged.
  const std::int32_t active = a.Active_Element;
  if (active >= Frame_Far_Horizontal_Edge && active <= Frame_Vertical_Turning_Line) {
    const bool edge = active == Frame_Far_Horizontal_Edge || active == Frame_Far_Vertical_Edge;
    if (edge) platform::SelectObject(dc, thick);
    const Frame_Points p = Element(view, a, active);
    platform::BeginPath(dc);
    Draw_Transformed_Line(dc, full, p.x1, p.y1, p.x2, p.y2);
    Finish_Element(dc, region, false, platform::RGN_OR);
    if (edge) platform::SelectObject(dc, thin);
  }

  platform::SelectObject(dc, old_pen);
  platform::DeleteObject(thin);
  platform::DeleteObject(thick);
  if (region_only || region == nullptr) return;
  platform::InvertRgn(dc, region);
  platform::DeleteObject(region);
  region = nullptr;
}

}  // namespace korvo
