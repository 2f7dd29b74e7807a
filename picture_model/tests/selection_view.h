// For the shape selection's tests: a 400 x 300 picture shown in a view of a test form, the
// pixels the view shows, and shapes laid out point by point.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "picture_model/geometric_selection.h"
#include "picture_model/testing/picture_host.h"

namespace korvo::test {

// The marker with every channel inverted, with green and blue inverted, and with red and blue.
inline constexpr platform::COLORREF White_Ink = platform::RGB(245, 55, 225);
inline constexpr platform::COLORREF Cyan_Ink = platform::RGB(10, 55, 225);
inline constexpr platform::COLORREF Magenta_Ink = platform::RGB(245, 200, 225);

// Image (x, y) shows at control (20 + x, 10 + y): a 400 x 300 picture at zoom 1 in the view
// (20, 10, 160, 120), its top-left corner in view.
class Selection_View : public platform::test::FormsTest {
 protected:
  Selection_View() {
    host_.Load();
    Fill_Box(host_, Marker);
    shown_ = std::make_unique<Shown_Picture>(host_, 400, 300, 20, 10, 160, 120);
    Show(1.0f, 0, 0);
  }
  // Another zoom ratio and centre; the view is filled with the marker again.
  void Show(float ratio, std::int32_t center_x, std::int32_t center_y) {
    shown_->picture.set_ZoomRatio(ratio);
    shown_->picture.set_ZoomCenterX(center_x);
    shown_->picture.set_ZoomCenterY(center_y);
    Fill_Box(host_, Marker);
  }
  zanPicture& picture() { return shown_->picture; }
  std::vector<platform::COLORREF> Pixels() { return Box_Pixels(host_); }
  platform::COLORREF At(int x, int y) {
    return platform::test::backing_pixel(*host_.View_Picture, x, y);
  }
  // The smallest rectangle holding every pixel that is not the marker (right, bottom past it).
  platform::RECT Ink_Box() {
    platform::RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < Host_Height; ++y)
      for (int x = 0; x < Host_Width; ++x)
        if (At(x, y) != Marker) {
          box.left = std::min<int>(box.left, x);
          box.top = std::min<int>(box.top, y);
          box.right = std::max<int>(box.right, x + 1);
          box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box;
  }
  Picture_Host host_;
  std::unique_ptr<Shown_Picture> shown_;
};

// One point of a shape laid out by hand: 'a' an anchor, 'c' a control point.
struct Laid_Point {
  float x, y;
  char kind;
};

// Lays out the points as the shape, every point with a handle, and puts the rotation centre
// on them.
inline void Lay_Out_Shape(zanGeometricSelection& s, std::int32_t shape,
                          const std::vector<Laid_Point>& points, std::int32_t closed) {
  auto& st = s.State();
  st.SelectionShape = shape;
  st.Shape_Closed = closed;
  st.Point_Count = static_cast<std::int32_t>(points.size());
  st.Points.assign(points.size() + 1, Selection_Point{});
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto& p = st.Points[i + 1];
    p.X = points[i].x;
    p.Y = points[i].y;
    p.Point_Kind = points[i].kind == 'c' ? Control_Point : Anchor_Point;
    p.Has_Handle = true;
  }
  s.Reset_Rotation_Centre();
}

// A closed polyspline on a ring: anchors (20, 20), (60, 20), (40, 70) with one control point
// on the first edge, two on the second and one on the closing edge.
inline void Polyspline(zanGeometricSelection& s) {
  Lay_Out_Shape(s, Shape_Polyspline,
                {{20, 20, 'a'}, {40, 15, 'c'}, {60, 20, 'a'}, {70, 40, 'c'}, {60, 60, 'c'},
                 {40, 70, 'a'}, {25, 50, 'c'}},
                1);
}

}  // namespace korvo::test
