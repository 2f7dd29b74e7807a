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
  // At ratio 1 around (200, 150) control (x, y) shows image (108 + x, 83 + y). Centres after a
  // zoom are those the scroll bars leave: each bar's whole value becomes the view's edge.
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
       {Press(40, 40), Move(47, 43), Release(47, 43)}, "M 1 0 155 126; Zoom; Click", 1.5f, 155,
       126},
      {"a rectangle shrunk under 5 control pixels zooms one step in at the release", 1, 1,
       {Press(40, 40), Move(60, 60), Move(43, 43), Release(43, 43)},
       "M 1 0 168 143; M 1 0 151 126; Zoom; Click", 1.5f, 151, 126},
      {"a right click zooms one step out at the release", 1, 1,
       {Press(100, 60, 2), Release(100, 60, 2)}, "Zoom; Click", 1 / 1.5f, 208, 142},
      {"a right drag within 6 pixels is a click", 1, 1,
       {Press(100, 60, 2), Move(105, 64, 2), Release(105, 64, 2)},
       "M 2 0 213 147; Zoom; Click", 1 / 1.5f, 213, 146},
      {"a right drag beyond 6 pixels pans and does not zoom", 1, 1,
       {Press(100, 60, 2), Move(80, 50, 2), Release(80, 50, 2)}, "M 2 0 188 133; Click", 1, 220,
       160},
      // The point tool's snap to the pixel centre comes first: the zoom centres on (148.5, 123.5).
      {"Ctrl turns a sampling click into a zoom", 2, 2,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 124},
      {"Ctrl turns a shape press into navigation", 3, 6,
       {Press(40, 40, 2, Ctrl), Release(40, 40, 2, Ctrl)}, "Zoom; Click", 1 / 1.5f, 148, 122},
      {"Ctrl turns a wand click into a zoom", 4, 10,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 123},
      {"Ctrl turns a brush stroke into a zoom", 6, 0,
       {Press(40, 40, 1, Ctrl), Release(40, 40, 1, Ctrl)}, "Zoom; Click", 1.5f, 148, 123},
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

TEST_F(ZanZoomMouse, ThePointerRoundsDownForMovesAndHalfToEvenForPressesAndReleases) {
  // At ratio 2 around (46, 75) control x shows image x / 2, so odd control pixels fall on
  // halves; control y 40 shows image y 62.5.
  Start(3, 1, 2, 46, 75);
  ASSERT_FLOAT_EQ(view->ImageX(21), 10.5f);
  ASSERT_FLOAT_EQ(view->ImageX(23), 11.5f);
  ASSERT_FLOAT_EQ(view->ImageY(40), 62.5f);
  Run({Move(21, 40, 0), Press(21, 40), Release(21, 40)});
  EXPECT_EQ(log_, "M 0 0 10 62; D 1 0 10 62; U 1 0 10 62; Click");
  log_.clear();
  Run({Move(23, 40, 0), Press(23, 40), Release(23, 40)});
  EXPECT_EQ(log_, "M 0 0 11 62; D 1 0 12 62; U 1 0 12 62; Click");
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
