#include "rich_text/layout/control_box.h"

#include <algorithm>
#include <cmath>
#include <utility>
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

struct Point {
  double x = 0, y = 0;
};

// Every figure of the box is cut to the part of the DC that can show it, widened by a margin,
// so a paragraph far off the view, or turned and thousands of pixels wide, costs no more than
// one a little larger than the view. The cuts run along the margin, far outside what is
// visible, and a figure inside the margin is drawn exactly as it was given.
class Work_Area {
 public:
  explicit Work_Area(HDC dc) {
    platform::RECT box{};
    const int kind = platform::GetClipBox(dc, &box);
    if (kind == platform::ERROR || kind == platform::NULLREGION) return;
    left_ = static_cast<double>(box.left) - Margin;
    top_ = static_cast<double>(box.top) - Margin;
    right_ = static_cast<double>(box.right) + Margin;
    bottom_ = static_cast<double>(box.bottom) + Margin;
    visible_ = true;
  }

  // The segment's part inside the area (Liang-Barsky); false when none is.
  bool Clip_Line(double& x1, double& y1, double& x2, double& y2) const {
    if (!visible_ || !Finite(x1, y1) || !Finite(x2, y2)) return false;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left_, right_ - x1, y1 - top_, bottom_ - y1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0.0) {
        if (q[i] < 0.0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0.0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
    }
    const double ax = x1, ay = y1;
    if (t1 < 1.0) {
      x2 = ax + t1 * dx;
      y2 = ay + t1 * dy;
    }
    if (t0 > 0.0) {
      x1 = ax + t0 * dx;
      y1 = ay + t0 * dy;
    }
    return true;
  }

  // The polygon's part inside the area (Sutherland-Hodgman); empty when none is.
  std::vector<Point> Clip_Polygon(std::vector<Point> points) const {
    if (!visible_) return {};
    for (const Point& p : points)
      if (!Finite(p.x, p.y)) return {};
    const auto clip = [&points](auto inside, auto cross) {
      std::vector<Point> out;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        const bool a_in = inside(a), b_in = inside(b);
        if (a_in) out.push_back(a);
        if (a_in != b_in) out.push_back(cross(a, b));
      }
      points = std::move(out);
    };
    const auto at_x = [](double x) {
      return [x](const Point& a, const Point& b) {
        return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
      };
    };
    const auto at_y = [](double y) {
      return [y](const Point& a, const Point& b) {
        return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
      };
    };
    clip([&](const Point& p) { return p.x >= left_; }, at_x(left_));
    clip([&](const Point& p) { return p.x <= right_; }, at_x(right_));
    clip([&](const Point& p) { return p.y >= top_; }, at_y(top_));
    clip([&](const Point& p) { return p.y <= bottom_; }, at_y(bottom_));
    return points;
  }

 private:
  // Far more than the 3-pixel pen reaches past a figure's edge; wide enough that the few
  // pixels a cut end's rounding may tilt a line by stay small where the line enters the view.
  static constexpr double Margin = 1024.0;
  static bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }
  bool visible_ = false;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

Point Mapped_Exactly(std::span<const Transform_Entry> transform, float x, float y) {
  Apply_Transform_List(x, y, transform, static_cast<std::int32_t>(transform.size()), false);
  return Point{x, y};
}

platform::POINT Whole(const Point& p) { return platform::POINT{Round_Long(p.x), Round_Long(p.y)}; }

// A line from a to b (DC pixels), as much of it as the work area holds.
void Add_Clipped_Line(HDC dc, const Work_Area& area, Point a, Point b) {
  if (!area.Clip_Line(a.x, a.y, b.x, b.y)) return;
  const platform::POINT from = Whole(a), to = Whole(b);
  platform::MoveToEx(dc, from.x, from.y, nullptr);
  platform::LineTo(dc, to.x, to.y);
}

void Add_Clipped_Line(HDC dc, const Work_Area& area, std::span<const Transform_Entry> transform,
                      float x1, float y1, float x2, float y2) {
  Add_Clipped_Line(dc, area, Mapped_Exactly(transform, x1, y1), Mapped_Exactly(transform, x2, y2));
}

// The rectangle's corners in Draw_Transformed_Rectangle's order, as a closed figure cut to the
// work area.
void Add_Clipped_Rectangle(HDC dc, const Work_Area& area,
                           std::span<const Transform_Entry> transform, float x1, float y1,
                           float x2, float y2) {
  const std::vector<Point> corners = area.Clip_Polygon(
      {Mapped_Exactly(transform, x1, y1), Mapped_Exactly(transform, x2, y1),
       Mapped_Exactly(transform, x2, y2), Mapped_Exactly(transform, x1, y2)});
  if (corners.empty()) return;
  const platform::POINT first = Whole(corners.front());
  platform::MoveToEx(dc, first.x, first.y, nullptr);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const platform::POINT p = Whole(corners[i]);
    platform::LineTo(dc, p.x, p.y);
  }
  platform::CloseFigure(dc);
}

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

void Add_Rectangle(HDC dc, HRGN& region, const Work_Area& area,
                   std::span<const Transform_Entry> full, const Frame_Points& p, bool solid) {
  platform::BeginPath(dc);
  Add_Clipped_Rectangle(dc, area, full, p.x1, p.y1, p.x2, p.y2);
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
  const Work_Area area(dc);

  // 1. The frame outline.
  Add_Rectangle(dc, region, area, full, Element(view, a, Frame_Text_Area), false);

  // 2, 3. The horizontal strip and the ruler of the caret line, cut out of the strip while
  // the scale is being dragged.
  const Frame_Points strip = Element(view, a, Frame_Horizontal_Strip);
  Add_Rectangle(dc, region, area, full, strip, a.Active_Element == Frame_Scale_Tick);
  if (!lines.empty()) {
    const auto count = static_cast<std::int32_t>(lines.size());
    const Text_Line& line = lines[static_cast<std::size_t>(std::clamp(caret_line, 1, count) - 1)];
    platform::BeginPath(dc);
    for (const std::int32_t offset : line.Position_X) {
      const auto x = static_cast<float>(offset);
      if (x > 0.0f && x < w) Add_Clipped_Line(dc, area, full, x, strip.y1, x, strip.y2);
    }
    Finish_Element(dc, region, false,
                   a.Active_Element == Frame_Scale_Tick ? platform::RGN_XOR : platform::RGN_OR);
  }

  // 4, 5. The vertical strip and the marks of the line starts, cut out while the leading is
  // being dragged.
  const Frame_Points column = Element(view, a, Frame_Vertical_Strip);
  Add_Rectangle(dc, region, area, full, column, a.Active_Element == Frame_Leading_Tick);
  platform::BeginPath(dc);
  for (const Text_Line& line : lines) {
    float x = static_cast<float>(line.X), y = static_cast<float>(line.Y);
    Apply_Transform_List(x, y, paragraph, static_cast<std::int32_t>(paragraph.size()), true);
    if (y > 0.0f && y < h) Add_Clipped_Line(dc, area, full, column.x1, y, column.x2, y);
  }
  Finish_Element(dc, region, false,
                 a.Active_Element == Frame_Leading_Tick ? platform::RGN_XOR : platform::RGN_OR);

  // 6. The anchor corner.
  Add_Rectangle(dc, region, area, full, Element(view, a, Frame_Anchor_Corner),
                a.Active_Element == Frame_Anchor_Corner);

  // 7. An anchor off the frame's corners: lines through it while it is dragged, else a cross.
  if ((a.orgpx > 0.0f && a.orgpx < 1.0f) || (a.orgpy > 0.0f && a.orgpy < 1.0f)) {
    const float ax = w * a.orgpx, ay = h * a.orgpy;
    platform::BeginPath(dc);
    if (a.Active_Element == Frame_Anchor_Corner) {
      Add_Clipped_Line(dc, area, full, 0, ay, w, ay);
      Add_Clipped_Line(dc, area, full, ax, 0, ax, h);
    } else {
      const Point mapped = Mapped_Exactly(full, ax, ay);
      if (std::isfinite(mapped.x) && std::isfinite(mapped.y)) {
        const double cx = Round_Long(mapped.x), cy = Round_Long(mapped.y);
        Add_Clipped_Line(dc, area, {cx - 3, cy - 3}, {cx + 4, cy + 4});
        Add_Clipped_Line(dc, area, {cx - 4, cy + 4}, {cx + 3, cy - 3});
      }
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
    Add_Clipped_Line(dc, area, full, p.x1, p.y1, p.x2, p.y2);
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
