// The editing view under the mouse: press, move, release and double-click sequences sent to
// the control, against the host events they raise and where the view ends up (zoom ratio and
// centre). The view is 200 x 150 with a 400 x 300 picture, so the picture area is 184 x 134
// beside the two scroll bars.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

enum class Step_Kind { Press, Move, Release, Double };

struct Step {
  Step_Kind Kind;
  int X, Y;
  int Button = 1;
  int Shift = 0;
};

Step Press(int x, int y, int button = 1, int shift = 0) {
  return {Step_Kind::Press, x, y, button, shift};
}
Step Move(int x, int y, int button = 1, int shift = 0) {
  return {Step_Kind::Move, x, y, button, shift};
}
Step Release(int x, int y, int button = 1, int shift = 0) {
  return {Step_Kind::Release, x, y, button, shift};
}
Step Double(int x, int y) { return {Step_Kind::Double, x, y}; }

constexpr int Ctrl = 2;

class ZanZoomMouse : public Zoom_Test {
 protected:
  ZanZoomMouse() {
    Show(1, 400, 300);
    auto image_event = [this](char name) {
      return [this, name](std::int16_t& b, std::int16_t& s, std::int32_t& x, std::int32_t& y) {
        Note(std::string(1, name) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
             std::to_string(x) + " " + std::to_string(y));
      };
    };
    view->MouseDownImage.connect(image_event('D'));
    view->MouseMoveImage.connect(image_event('M'));
    view->MouseUpImage.connect(image_event('U'));
    view->ClickImage.connect([this] { Note("Click"); });
    view->DblClickImage.connect([this] { Note("DblClick"); });
    view->ZoomView.connect([this] { Note("Zoom"); });
  }

  void Note(const std::string& what) { log_ += (log_.empty() ? "" : "; ") + what; }

  // The view at ratio 2 around the centre, with the action and tool, and an empty log.
  void Start(std::int32_t action, std::int32_t tool, float ratio = 1, std::int32_t center_x = 200,
             std::int32_t center_y = 150) {
    view->set_ZoomViewAction(action);
    view->set_ZoomViewTool(tool);
    view->set_ZoomRatio(ratio);
    view->set_ZoomCenterX(center_x);
    view->set_ZoomCenterY(center_y);
    view->Refresh();
    log_.clear();
  }

  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      const QPoint at(s.X, s.Y);
      switch (s.Kind) {
        case Step_Kind::Press:
          platform::test::mouse(*view, QEvent::MouseButtonPress, at, s.Button, s.Shift);
          break;
        case Step_Kind::Move:
          platform::test::mouse(*view, QEvent::MouseMove, at, s.Button, s.Shift);
          break;
        case Step_Kind::Release:
          platform::test::mouse(*view, QEvent::MouseButtonRelease, at, s.Button, s.Shift);
          break;
        case Step_Kind::Double:
          platform::test::double_click(*view, at);
          break;
      }
    }
  }

  std::string log_;
};

TEST_F(ZanZoomMouse, GesturesRaiseTheirEventsAndLeaveTheViewWhereTheyShould) {
  // At ratio 1 around (200, 150) control (x, y) shows image (108 + x, 83 + y), and a click
  // there stands at the pixel's centre, (108.5 + x, 83.5 + y); a zoom at a click centres on
  // that point rounded half to even. Centres after a zoom are those the scroll bars leave:
  // each bar's whole value becomes the view's edge.
  const struct Case {
    const char* Name;
    std::int32_t Action, Tool;
    std::vector<Step> Steps;
    const char* Events;
    float Ratio;
    std::int32_t Center_X, Center_Y;
  } cases[] = {
      {"Ctrl left drag zooms to the rectangle fitted to the view", 3, 1,
       {Press(40, 40, 1, Ctrl), Move(100, 80, 1, Ctrl), Release(100, 80, 1, Ctrl)},
       "M 1 2 208 163; Zoom; Click", 184.0f / 60, 178, 145},
      {"a navigation left drag of 7 x 3 is a click: one step in at the release", 1, 1,
       {Press(40, 40), Move(47, 43), Release(47, 43)}, "M 1 0 155 126; Zoom; Click", 1.5f, 156,
       126},
      {"a rectangle shrunk under 5 control pixels zooms one step in at the release", 1, 1,
       {Press(40, 40), Move(60, 60), Move(43, 43), Release(43, 43)},
       "M 1 0 168 143; M 1 0 151 126; Zoom; Click", 1.5f, 152, 126},
      {"a right click zooms one step out at the release", 1, 1,
       {Press(100, 60, 2), Release(100, 60, 2)}, "Zoom; Click", 1 / 1.5f, 208, 144},
      {"a right drag within 6 pixels is a click", 1, 1,
       {Press(100, 60, 2), Move(105, 64, 2), Release(105, 64, 2)},
       "M 2 0 213 147; Zoom; Click", 1 / 1.5f, 214, 148},
      {"a right drag beyond 6 pixels pans and does not zoom", 1, 1,
       {Press(100, 60, 2), Move(80, 50, 2), Release(80, 50, 2)}, "M 2 0 188 133; Click", 1, 220,
       160},
      // The point tool's snap to the pixel centre comes first: the zoom centres on (148.5, 123.5).
      {"Ctrl turns a sampling click into a zoom", 2, 2,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 124},
      {"Ctrl turns a shape press into navigation", 3, 6,
       {Press(40, 40, 2, Ctrl), Release(40, 40, 2, Ctrl)}, "Zoom; Click", 1 / 1.5f, 148, 122},
      {"Ctrl turns a wand click into a zoom", 4, 10,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 124},
      {"Ctrl turns a brush stroke into a zoom", 6, 0,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 124},
      {"the pointer reports presses, moves and releases", 3, 1,
       {Move(30, 40, 0), Press(30, 40), Move(31, 41), Release(31, 41)},
       "M 0 0 138 123; D 1 0 138 123; M 1 0 139 124; U 1 0 139 124; Click", 1, 200, 150},
      {"a second button pressed during a brush press raises MouseDownImage only", 6, 0,
       {Press(50, 50), Press(50, 50, 2), Release(50, 50, 2), Release(50, 50)},
       "D 2 0 158 133; U 2 0 158 133; Click; Click", 1, 200, 150},
      {"a press on a scroll bar never reaches the picture", 3, 1,
       {Press(175, 142), Release(175, 142)}, "", 1, 218, 150},
      {"after a press in the picture, moves outside the control still reach the cores", 3, 1,
       {Press(50, 50), Move(250, 50), Release(250, 50)},
       "D 1 0 158 133; M 1 0 358 133; U 1 0 358 133", 1, 200, 150},
      {"a click beside the picture raises nothing", 3, 1, {Press(195, 145), Release(195, 145)},
       "", 1, 200, 150},
      {"a pointer double click repeats the press", 3, 1, {Double(50, 50)},
       "D 1 0 158 133; U 1 0 158 133; Click; D 1 0 158 133; U 1 0 158 133", 1, 200, 150},
      {"a shape double click goes to the selection", 3, 6, {Double(50, 50)}, "Click", 1, 200,
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Action, c.Tool);
    Run(c.Steps);
    EXPECT_EQ(log_, c.Events);
    EXPECT_NEAR(view->ZoomRatio(), c.Ratio, 1e-4);
    EXPECT_EQ(view->ZoomCenterX(), c.Center_X);
    EXPECT_EQ(view->ZoomCenterY(), c.Center_Y);
    view->SelectClear(true);
  }
}

TEST_F(ZanZoomMouse, EveryPointerReportNamesThePixelTheViewDrawsUnderThePointer) {
  // A 640 x 480 picture whose pixels tell their place, at zooms and scroll positions where the
  // picture's origin falls between control pixels: the pixel read from the view under the
  // pointer is the one that moves, presses, releases, samples, the point tool and the brush
  // name, and a rectangle dragged between two pixels takes a corner of each.
  Show(2, 640, 480);
  std::vector<std::int32_t> sampled;
  view->SampleAreaChanged.connect(
      [&](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        sampled.assign(points.begin(), points.begin() + 2 * count);
      });
  const struct {
    float Ratio;
    std::int32_t Center_X, Center_Y;
  } zooms[] = {{1.0f / 3, 320, 240}, {0.86f, 320, 240}, {0.86f, 131, 97}, {1, 320, 240},
               {1, 97, 401},         {1.5f, 320, 240},  {1.5f, 101, 77},  {2, 333, 101},
               {3, 320, 240},        {3, 57, 431}};
  const struct {
    const char* Name;
    std::int32_t Action, Tool;
  } tools[] = {
      {"pointer", 3, 1}, {"sample", 2, 1}, {"point", 2, 2}, {"brush", 6, 0}, {"rectangle", 3, 6}};
  for (const auto& zoom : zooms) {
    for (const auto& tool : tools) {
      SCOPED_TRACE(std::string(tool.Name) + " at " + std::to_string(zoom.Ratio) + " around " +
                   std::to_string(zoom.Center_X) + ", " + std::to_string(zoom.Center_Y));
      Start(tool.Action, tool.Tool, zoom.Ratio, zoom.Center_X, zoom.Center_Y);
      // Read before any gesture draws a cursor or an outline over the picture.
      struct Place {
        int x, y, px, py, ex, ey;
      };
      std::vector<Place> places;
      for (int y = 2; y < 134 - 20; y += 11) {
        for (int x = 3; x < 184 - 25; x += 11) {
          Place p{x, y, 0, 0, 0, 0};
          if (Pattern_Pixel(Pixel(x, y), 640, 480, p.px, p.py) &&
              Pattern_Pixel(Pixel(x + 23, y + 17), 640, 480, p.ex, p.ey))
            places.push_back(p);
        }
      }
      EXPECT_GT(places.size(), 100u);
      for (const auto& [x, y, px, py, ex, ey] : places) {
        const std::string at = std::to_string(px) + " " + std::to_string(py);
        const std::string where =
            "control " + std::to_string(x) + ", " + std::to_string(y) + " draws " + at;
        log_.clear();
        sampled.clear();
        if (tool.Tool == 0) {
          // The brush paints where its cursor is: only moved here, so the picture stays.
          Run({Move(x, y, 0)});
          EXPECT_EQ(view->Brush_Cursor_X, px) << where;
          EXPECT_EQ(view->Brush_Cursor_Y, py) << where;
        } else if (tool.Tool == 6) {
          Run({Press(x, y), Move(x + 23, y + 17), Release(x + 23, y + 17)});
          float left = -1, top = -1, right = -1, bottom = -1;
          view->zanZoomView_Selection()->GetSelectionBoundingBox(left, top, right, bottom);
          // Pixel-inclusive: from a corner of the first pixel to one of the last, and at
          // ratio 1 from the top-left corner of each.
          const int whole = zoom.Ratio == 1 ? 0 : 1;
          EXPECT_TRUE(left >= px && left <= px + whole && top >= py && top <= py + whole &&
                      right >= ex - 1 && right <= ex - 1 + whole && bottom >= ey - 1 &&
                      bottom <= ey - 1 + whole)
              << where << " to " << ex << " " << ey << ": " << left << ", " << top << " - " << right
              << ", " << bottom;
          view->SelectClear(true);
        } else {
          Run({Move(x, y, 0), Press(x, y), Release(x, y)});
          EXPECT_EQ(log_.rfind("M 0 0 " + at, 0), 0u) << where << ": " << log_;
          if (tool.Tool == 1) {
            EXPECT_NE(log_.find("D 1 0 " + at), std::string::npos) << where << ": " << log_;
          }
          if (tool.Action == 3) {
            EXPECT_NE(log_.find("U 1 0 " + at), std::string::npos) << where << ": " << log_;
          } else {
            ASSERT_FALSE(sampled.empty()) << where;
            for (std::size_t k = 0; k + 1 < sampled.size(); k += 2)
              EXPECT_TRUE(sampled[k] == px && sampled[k + 1] == py)
                  << where << ", sampled " << sampled[k] << " " << sampled[k + 1];
            view->SelectClear(true);
          }
        }
      }
    }
  }
}

TEST_F(ZanZoomMouse, MouseInputWithoutACurrentPictureIsIgnored) {
  Start(3, 1);
  view->Release_All_Pictures();
  Run({Move(50, 50, 0), Press(50, 50), Move(60, 60), Release(60, 60), Double(50, 50)});
  EXPECT_EQ(log_, "");
}

TEST_F(ZanZoomMouse, ThePointerIsTheViewsOwnOverThePictureOrDuringAPressAndTheDefaultElsewhere) {
  Start(3, 1);
  const struct {
    std::vector<Step> Steps;
    int Pointer;
  } cases[] = {
      {{Move(50, 50, 0)}, 99},
      {{Move(100, 142, 0)}, 0},  // the horizontal scroll bar
      {{Move(195, 145, 0)}, 0},  // the corner between the bars
      {{Move(50, 50, 0), Press(50, 50), Move(100, 142)}, 99},
      {{Release(100, 142), Move(100, 142, 0)}, 0},
  };
  for (const auto& c : cases) {
    Run(c.Steps);
    EXPECT_EQ(view->MousePointer(), c.Pointer);
  }
}

}  // namespace
}  // namespace korvo::test
