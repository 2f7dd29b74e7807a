// For the shape selection's mouse tests: a shape selection over the picture of Selection_View
// that takes the view's mouse events converted to image units, as the editing view forwards
// them, and notes the events it raises.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::test {

// What the event list notes for the events other than SelectionBeingModified (which notes
// Mode x 10 + Action).
inline constexpr int Query_Event = -1;
inline constexpr int Mouse_Down_Event = -2;
inline constexpr int Mouse_Up_Event = -3;

// Image (x, y) shows at control (20 + x, 10 + y) at zoom 1.
class Selection_Mouse_View : public Selection_View {
 protected:
  Selection_Mouse_View() {
    s.set_SelectionPicture(&picture());
    auto& box = *host_.View_Picture;
    box.set_ScaleMode(platform::vbPixels);
    box.MouseDown.connect([this](int b, int sh, float x, float y) {
      s.MouseDown(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh),
                  picture().ImageX(x), picture().ImageY(y));
    });
    box.MouseMove.connect([this](int b, int sh, float x, float y) {
      s.MouseMove(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh),
                  picture().ImageX(x), picture().ImageY(y));
    });
    box.MouseUp.connect([this](int b, int sh, float x, float y) {
      s.MouseUp(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh), picture().ImageX(x),
                picture().ImageY(y));
    });
    box.DblClick.connect([this] { s.DblClick(); });
    s.SelectionBeingModified.connect(
        [this](std::int16_t&, std::int16_t&, std::int32_t& mode, std::int32_t& action) {
          events.push_back(mode * 10 + action);
        });
    s.QueryStartNewSelection.connect([this](std::int32_t&, std::int32_t&, std::int32_t& id,
                                            float& l, float& t, float& r, float& b) {
      events.push_back(Query_Event);
      id = host_id;
      l = host_box[0];
      t = host_box[1];
      r = host_box[2];
      b = host_box[3];
    });
    s.SelectionMouseDown.connect([this](std::int16_t&, std::int16_t&) {
      events.push_back(Mouse_Down_Event);
    });
    s.SelectionMouseUp.connect([this](std::int16_t&, std::int16_t&) {
      events.push_back(Mouse_Up_Event);
    });
  }
  // Mouse events at image positions (control pixels of the view at zoom 1).
  void Send(QEvent::Type type, float x, float y, int button, int shift = 0) {
    platform::test::mouse_surface(*host_.View_Picture, type,
                                  QPoint(static_cast<int>(picture().ControlX(x)),
                                         static_cast<int>(picture().ControlY(y))),
                                  button, shift);
  }
  void Press(float x, float y, int button = 1, int shift = 0) {
    Send(QEvent::MouseButtonPress, x, y, button, shift);
  }
  void Move(float x, float y, int button = 1, int shift = 0) {
    Send(QEvent::MouseMove, x, y, button, shift);
  }
  void Release(float x, float y, int button = 1, int shift = 0) {
    Send(QEvent::MouseButtonRelease, x, y, button, shift);
  }
  // A press and release, then the second press of a double click (which the view reports as
  // a double click, not a press) and its release.
  void Double_Click(float x, float y) {
    Press(x, y);
    Release(x, y);
    Send(QEvent::MouseButtonDblClick, x, y, 1);
    Release(x, y);
  }
  void Drag(std::int32_t shape, float x0, float y0, float x1, float y1, int shift = 0) {
    s.set_SelectionShape(shape);
    Press(x0, y0, 1, shift);
    Move(x1, y1, 1, shift);
    Release(x1, y1, 1, shift);
  }
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> points;
    for (std::int32_t k = 1; k <= s.State().Point_Count; ++k)
      points.emplace_back(s.State().Points[static_cast<std::size_t>(k)].X,
                          s.State().Points[static_cast<std::size_t>(k)].Y);
    return points;
  }
  // The anchors of the 12-point ellipse: top, right, bottom, left.
  std::vector<std::pair<float, float>> Ellipse_Anchors() const {
    const auto all = Points();
    if (all.size() < 12) return {};
    return {all[0], all[3], all[6], all[9]};
  }
  zanGeometricSelection s;
  std::vector<int> events;
  std::int32_t host_id = 0;
  float host_box[4] = {0, 0, 0, 0};
};

}  // namespace korvo::test
