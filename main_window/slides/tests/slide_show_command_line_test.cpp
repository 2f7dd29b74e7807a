// A slide-show file named on Korvo's command line: the program's start-up opens it before the
// window shows and plays it with the bar once the window is displayed; the folder tree's
// aliases and search pattern come only after that show has ended. A FIFO named there is
// refused at once, and the window opens.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "main_window/file_chooser/explorer_form.h"
#include "main_window/slides/tests/slides_fixture.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using testing::SlidesTest;

class SlideShowCommandLine : public SlidesTest {};

TEST_F(SlideShowCommandLine, AShowNamedOnTheCommandLinePlaysBeforeTheTreeGetsItsAliases) {
  const std::vector<std::string> paths = Make_Pictures(env().temp_dir() + "/pics", 3);
  const std::string show = env().temp_dir() + "/show.kvs";
  std::ofstream(show, std::ios::binary) << "VER,1;\r\nPIC,'" << paths[0] << "';\r\nPIC,'"
                                        << paths[2] << "',ROT:90;\r\nTIM,4.00;\r\n";
  const std::string aliases = "smr;asu:'\"Holidays\";\"" + env().temp_dir() + "/pics\"'";
  Store("Alias", aliases);
  Store("Korvo", "DIR:'',PRN:'',SDI:2.00,EXT:'*.jpg'");
  bool played = false;
  script().on_modal<Slide_Show_Control_Form>([&](Slide_Show_Control_Form& bar) {
    played = true;
    Korvo_Form& window = form();
    EXPECT_TRUE(window.Form_Displayed) << "the window is displayed before the show";
    EXPECT_EQ(window.List().Picture_Count, 2);
    EXPECT_EQ(window.List().Slide_Show_File, show);
    EXPECT_EQ(window.List().Picture_Records[2].Picture_Rotate, 90);
    EXPECT_EQ(bar.Bar_Play_State, 0) << "playing";
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 1 of 2");
    EXPECT_TRUE(shows.Slide_Show_Timer.Enabled());
    EXPECT_EQ(shows.Slide_Show_Timer.Interval(), 4000) << "the file's interval";
    EXPECT_TRUE(window.Blowup_Full_Window);
    EXPECT_EQ(window.Current_Picture, 1);
    // Not yet: the start-up hands the tree its aliases after Display returns.
    EXPECT_EQ(window.Interface().Return_Alias_String().find("Holidays"), std::string::npos);
    clock().advance(4000);
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 2 of 2");
    bar.Unload(platform::vbFormControlMenu);
  });
  // Leading blanks of the command line are dropped.
  Korvo_Form& window = Start_Program("  " + show);
  EXPECT_TRUE(played);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
  EXPECT_NE(window.Interface().Return_Alias_String().find("Holidays"), std::string::npos);
  EXPECT_EQ(window.List().Selected_Count, 1) << "the picture last shown";
  window.List().Forget_Slide_Show_File();
}

TEST_F(SlideShowCommandLine, AShowWithoutPicturesOpensButDoesNotPlay) {
  const std::string show = env().temp_dir() + "/empty.kvs";
  std::ofstream(show, std::ios::binary) << "VER,1;\r\nPIC,'/nowhere/x.jpg';\r\n";
  // The missing picture is asked for; the user gives up.
  script().on_modal<zanExplorer_Form>([](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Find File: /nowhere/x.jpg");
    platform::test::click(*f.Cancel_Command);
  });
  script().expect_msgbox("Do you wish to continue?", platform::vbCancel);
  Korvo_Form& window = Start_Program(show);
  EXPECT_EQ(window.List().Picture_Count, 0);
  EXPECT_EQ(window.List().Slide_Show_File, show);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
  window.List().Forget_Slide_Show_File();
}

TEST_F(SlideShowCommandLine, AFifoOnTheCommandLineIsRefusedAndTheWindowStillOpens) {
  // Nobody writes to it: opening it for reading in the ordinary way would wait for ever, and
  // the window would never appear.
  const std::string pipe = env().temp_dir() + "/pipe.kvs";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  script().expect_msgbox("Cannot read '" + pipe + "': Not a regular file.", platform::vbOK);
  Korvo_Form& window = Start_Program(pipe);
  EXPECT_TRUE(window.Form_Displayed);
  EXPECT_EQ(window.List().Picture_Count, 0);
  EXPECT_EQ(window.List().Slide_Show_File, "");
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
}

}  // namespace
}  // namespace korvo
