// Real pointer and key events reach a shown form through the X server: clicks land on the
// control under the pointer, typed text arrives in the focused box, and a drag over a picture
// box reports press, moves and release in the box's own pixels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

// Records what its handlers receive so that the test can compare it with the input it sent. A
// button click raises a counter, and the picture box's mouse events become text lines in arrival
// order. The test shows the form, brings it to the front, then drives it through XDriver, whose
// points are pixels from a widget's corner. After each action it waits for the recorded state to
// change before reading it.
class InputProbe : public Form {
 public:
  InputProbe() : Form("Input_Probe") {}
  Ctl<TextBox> Name_Text;
  Ctl<CommandButton> Go_Command;
  Ctl<PictureBox> Pad_Picture;
  int clicks = 0;
  std::vector<std::string> mouse;

  void create_controls() override {
    set_Caption("Input probe");
    Move(0, 0, 6000, 4500);
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(150, 150, 3000, 315);
    Go_Command = add<CommandButton>(*this, "Go_Command");
    Go_Command->Move(3300, 150, 1200, 375);
    Go_Command->set_Caption("Go");
    Go_Command->Click.connect([this] { ++clicks; });
    Pad_Picture = add<PictureBox>(*this, "Pad_Picture");
    Pad_Picture->Move(150, 750, 4500, 3000);
    Pad_Picture->MouseDown.connect([this](int b, int, float x, float y) { log("down", b, x, y); });
    Pad_Picture->MouseUp.connect([this](int b, int, float x, float y) { log("up", b, x, y); });
    Pad_Picture->MouseMove.connect([this](int b, int, float x, float y) {
      // A move with no button held is dropped, so the pointer's approach to the start of a drag
      // leaves no entry and the press stays first in the list.
      if (b) log("move", b, x, y);
    });
  }

  void log(const char* what, int button, float x, float y) {
    // The casts cut off any fraction, so entries compare as whole numbers.
    mouse.push_back(std::string(what) + " " + std::to_string(button) + " " +
                    std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
};

class RealInput : public test::FormsTest {};

TEST_F(RealInput, ClicksTypingAndDragsArriveThroughTheXServer) {
  KORVO_REQUIRE_X();
  InputProbe probe;
  probe.Show();
  xtest::XDriver x;
  // Typed keys follow the keyboard focus and clicks the topmost window, so going on without the
  // form in front would test nothing.
  ASSERT_TRUE(x.bring_to_front(probe.window_widget()));

  x.click(probe.Go_Command->widget(), {20, 10});
  EXPECT_TRUE(xtest::eventually("the button's click", [&] { return probe.clicks == 1; }));

  x.click(probe.Name_Text->widget(), {10, 8});
  x.type("beach 2");
  EXPECT_TRUE(xtest::eventually("the typed text in the box",
                                [&] { return probe.Name_Text->Text() == "beach 2"; }))
      << probe.Name_Text->Text();

  // Four steps move the pointer to (20,15), (30,20), (40,25) and (50,30) before the release.
  x.drag(probe.Pad_Picture->surface(), {10, 10}, {50, 30}, 1, 4);
  ASSERT_TRUE(xtest::eventually("the release over the pad", [&] {
    // The emptiness check must come first, as back() on an empty vector is undefined.
    return !probe.mouse.empty() && probe.mouse.back().rfind("up", 0) == 0;
  }));
  EXPECT_EQ(probe.mouse.front(), "down 1 " + std::to_string(10 * 15) + "," + std::to_string(10 * 15))
      << "positions arrive in the box's scale (twips)";
  // At 15 twips a pixel, (50,30) becomes 750,450.
  EXPECT_EQ(probe.mouse.back(), "up 1 750,450");
  // Four entries mean the press, the release and at least two moves.
  EXPECT_GE(probe.mouse.size(), 4u) << "the moves between press and release arrive";

  EXPECT_FALSE(xtest::XDriver::screenshot("real_input_probe", probe.window_widget()).empty());
}

}  // namespace
}  // namespace platform
