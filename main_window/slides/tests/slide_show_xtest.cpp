// A slide show named on Korvo's command line, on a real X server with the real pointer: the
// program's start-up opens the show file and plays it over the whole window with the control
// bar; clicks on the bar pause the show ("(Paused)" in its label) and step to the next slide,
// and a drag along the label jumps to the slide under the pointer; the bar's close box ends
// the show. The show's timer runs on the test's clock, so the slides move only when the test
// says. Screenshots go to the screenshot folder for a person to look at.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/slides/tests/slides_fixture.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::SlidesTest;
using testing::Write_Picture;

class SlideShowOnX : public SlidesTest {
 protected:
  // A point of the bar's client area over one of its panel's buttons.
  static QPoint Button_Point(Slide_Show_Control_Form& bar, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bar.Slide_Control_zanButtonPanel->Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  // A point of the bar's client area on its label, a fraction of the way along it.
  static QPoint Label_Point(Slide_Show_Control_Form& bar, double along) {
    const platform::Label& label = *bar.Slide_n_of_m_Label;
    const double left = bar.x_to_px(label.Left());
    const double width = bar.width_to_px(label.Width());
    return {static_cast<int>(left + along * width),
            static_cast<int>(bar.y_to_px(label.Top()) + bar.height_to_px(label.Height()) / 2)};
  }

  XDriver x_;
};

TEST_F(SlideShowOnX, AShowOnTheCommandLinePlaysOverTheWindowAndTheBarSteersIt) {
  KORVO_REQUIRE_X();
  const std::string folder = env().temp_dir() + "/show";
  std::filesystem::create_directories(folder);
  std::ofstream show(folder + "/show.kvs", std::ios::binary);
  show << "<?xml version=\"1.0\"?>\r\n<kvSlideShow version='3.03.0001' folder='" << folder
       << "/' time='2.00'>\r\n";
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "slide" + std::to_string(i) + ".jpg";
    // Landscape pictures of growing width, the third one turned by the file.
    Write_Picture(folder + "/" + name, 640 + 40 * i, 480, Image_Type_JPEG, "", "");
    show << "<Slide file='./" << name << "'" << (i == 3 ? " rotate='90'" : "") << "/>\r\n";
  }
  show << "</kvSlideShow>\r\n";
  show.close();

  bool driven = false;
  script().on_modal<Slide_Show_Control_Form>([&](Slide_Show_Control_Form& bar) {
    driven = true;
    Korvo_Form& window = form();
    ASSERT_TRUE(x_.bring_to_front(window.window_widget()));
    ASSERT_TRUE(x_.bring_to_front(bar.window_widget()));
    platform::Label& label = *bar.Slide_n_of_m_Label;
    EXPECT_TRUE(window.Blowup_Full_Window);
    EXPECT_EQ(label.Caption(), "Slide 1 of 6");
    clock().advance(2000);
    EXPECT_EQ(label.Caption(), "Slide 2 of 6") << "playing";
    XDriver::screenshot("slide_show_playing");

    QWidget* surface = bar.surface();
    QWidget* panel = bar.Slide_Control_zanButtonPanel->surface();
    // Pause: the label says so and the slides stand still.
    x_.click(panel, Button_Point(bar, 1));
    EXPECT_TRUE(eventually("the show paused", [&] { return label.Caption() == "Slide 2 of 6(Paused)"; }));
    clock().advance(5000);
    EXPECT_EQ(shows.Show_Slide_Index, 2);
    // Next slide.
    x_.click(panel, Button_Point(bar, 4));
    EXPECT_TRUE(eventually("the next slide", [&] { return label.Caption() == "Slide 3 of 6(Paused)"; }));
    EXPECT_EQ(window.Current_Picture, 3);
    XDriver::screenshot("slide_show_paused_on_the_turned_slide");
    // A drag along the label to its far end jumps to the last slide on release.
    x_.drag(surface, Label_Point(bar, 0.2), Label_Point(bar, 0.98), 1, 10);
    EXPECT_TRUE(eventually("the jump to the last slide", [&] { return shows.Show_Slide_Index == 6; }));
    EXPECT_EQ(label.Caption(), "Slide 6 of 6(Paused)");
    EXPECT_EQ(window.Current_Picture, 6);
    XDriver::screenshot("slide_show_after_the_drag");
    // Play again, then the bar's Stop.
    x_.click(panel, Button_Point(bar, 1));
    EXPECT_TRUE(eventually("the show playing again", [&] { return label.Caption() == "Slide 6 of 6"; }));
    x_.click(panel, Button_Point(bar, 2));
    EXPECT_TRUE(eventually("the show ended by Stop", [&] { return !bar.Loaded(); }));
  });
  Korvo_Form& window = Start_Program(folder + "/show.kvs");
  EXPECT_TRUE(driven);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
  EXPECT_FALSE(window.Blowup_Full_Window);
  EXPECT_EQ(window.List().Selected_Count, 1) << "the picture last shown";
  XDriver::screenshot("slide_show_ended", window.window_widget());
  window.List().Forget_Slide_Show_File();
}

}  // namespace
}  // namespace korvo
