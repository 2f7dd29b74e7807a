// The main window's arrangement at 96 dots per inch: what follows a wider window, the design
// size as the smallest, the stored placement with its splitter ratios, and the status bar
// under the two panes.
#include <string>

#include <gtest/gtest.h>

#include "main_window/testing/korvo_start.h"
#include "platform/forms/testing/layout_faults.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using testing::KorvoTest;

struct Places {
  float toolbar_width, status_width, frame_width, file_width, thumbs_width, scroll_left,
      help_left, help_top;
};

Places Places_Of(Korvo_Form& w) {
  return {w.Korvo_zanButtonPanel->Width(), w.Status_Frame->Width(), w.Picture_Frame->Width(),
          w.File_Frame->Width(), w.Thumbnail_Picture->Width(), w.Thumbnail_VScroll->Left(),
          w.Help_Command->Left(), w.Help_Command->Top()};
}

TEST_F(KorvoTest, AWiderWindowWidensTheBarsAndGivesTheFilePaneItsShare) {
  Korvo_Form& window = Start();
  const Places before = Places_Of(window);
  window.set_Width(window.Width() + 1000);
  platform::test::process_events();
  const Places after = Places_Of(window);
  // Controls sit on whole pixels: 1000 twips are 66.7 pixels at 15 twips a pixel.
  EXPECT_NEAR(after.toolbar_width - before.toolbar_width, 1000, 7.5);
  EXPECT_NEAR(after.status_width - before.status_width, 1000, 7.5);
  EXPECT_NEAR(after.frame_width - before.frame_width, 1000, 7.5);
  EXPECT_NEAR(after.scroll_left - before.scroll_left, 1000, 7.5);
  EXPECT_NEAR(after.help_left - before.help_left, 1000, 7.5);
  EXPECT_EQ(after.help_top, before.help_top);
  // The picture splitter gives the file pane 0.3 of the new width, within a pixel.
  EXPECT_NEAR(after.file_width - before.file_width, 300, 15);
  EXPECT_NEAR(after.thumbs_width - before.thumbs_width, 700, 15);

  const float taller = window.Height() + 600;
  const float frame_height = window.Picture_Frame->Height();
  const float status_top = window.Status_Frame->Top();
  window.set_Height(taller);
  platform::test::process_events();
  EXPECT_NEAR(window.Picture_Frame->Height() - frame_height, 600, 7.5);
  EXPECT_NEAR(window.Status_Frame->Top() - status_top, 600, 7.5);
}

TEST_F(KorvoTest, TheWindowSpringsBackToItsDesignSizeAndIsLeftAloneMinimised) {
  Korvo_Form& window = Start();
  const float width = window.Design_Form_Width(), height = window.Design_Form_Height();
  ASSERT_GT(width, 0);
  window.Move(window.Left(), window.Top(), width - 2000, height - 1500);
  platform::test::process_events();
  EXPECT_EQ(window.Width(), width);
  EXPECT_EQ(window.Height(), height);

  // A click on the design-size label in the corner sets the window back to its design size.
  window.Move(window.Left(), window.Top(), width + 1500, height + 900);
  platform::test::process_events();
  ASSERT_GT(window.Width(), width);
  window.Design_Size_Label->Click.raise();
  platform::test::process_events();
  EXPECT_EQ(window.Width(), width);
  EXPECT_EQ(window.Height(), height);

  const Places normal = Places_Of(window);
  window.set_WindowState(platform::vbMinimized);
  platform::test::process_events();
  const Places minimised = Places_Of(window);
  EXPECT_EQ(minimised.toolbar_width, normal.toolbar_width);
  EXPECT_EQ(minimised.help_left, normal.help_left);
  window.set_WindowState(platform::vbNormal);
}

TEST_F(KorvoTest, AStoredPlacementSetsBothSplittersAndOneWithoutRatiosKeepsTheDesign) {
  struct Case {
    std::string placement;
    float picture_ratio, file_ratio;
  };
  const Case cases[] = {
      {"WOR:600:450,WSZ:12000:9000,SPR:0.400,SPR:0.600", 0.4f, 0.6f},
      {"WOR:600:450,WSZ:12000:9000,SPR:0.450", 0.45f, 0.5f},
      {"WOR:600:450,WSZ:12000:9000", 0.3f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    Store("Korvo-Picture", c.placement);
    Korvo_Form& window = Start();
    EXPECT_FLOAT_EQ(window.Picture_zanSplit->SplitRatio(), c.picture_ratio);
    EXPECT_FLOAT_EQ(window.File_zanSplit->SplitRatio(), c.file_ratio);
    ASSERT_TRUE(Close());
  }
}

TEST_F(KorvoTest, TheStatusBarPartsMeetAtThePictureSplitter) {
  Korvo_Form& window = Start();
  zanSplit& split = *window.Picture_zanSplit;
  const auto meets = [&] {
    EXPECT_EQ(window.File_Status_Frame->Width(), split.Left());
    EXPECT_EQ(window.Picture_Status_Frame->Left(), split.Left() + split.Width());
    EXPECT_EQ(window.Picture_Status_Frame->Left() + window.Picture_Status_Frame->Width(),
              window.Status_Frame->Width());
  };
  meets();
  // The user drags the splitter 60 pixels to the right.
  const QPoint middle(static_cast<int>(split.width_to_px(split.Width()) / 2),
                      static_cast<int>(split.height_to_px(split.Height()) / 2));
  const float left = split.Left();
  platform::test::mouse(split, QEvent::MouseButtonPress, middle, 1);
  platform::test::mouse(split, QEvent::MouseMove, middle + QPoint(60, 0), 1);
  platform::test::mouse(split, QEvent::MouseButtonRelease, middle + QPoint(60, 0), 1);
  ASSERT_GT(split.Left(), left + 500);
  meets();
  window.set_Width(window.Width() + 1500);
  platform::test::process_events();
  meets();
}

TEST_F(KorvoTest, TheStatusLinesShowTheirTextWholeAtTheDesignSize) {
  Korvo_Form& window = Start();
  ASSERT_EQ(window.Width(), window.Design_Form_Width());
  // Each box and label with the text it shows while nothing is listed or picked: the text
  // fits between its edges (a sunken border of 2 pixels a side and a pixel of margin).
  struct Case {
    platform::Control* control;
    platform::Container* frame;
    std::string text;
  };
  const Case cases[] = {
      {window.File_Status_Label.get(), window.File_Status_Frame.get(), File_Status_Text(0, 0, 0)},
      {window.Picture_Status_Label.get(), window.Picture_Status_Frame.get(),
       Picture_Status_Text(0, 0)},
      {window.Picture_Path_Pattern_Text.get(), window.File_Status_Frame.get(),
       window.Picture_Path_Pattern_Text->Text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name() + ": " + c.text);
    const float edges = 6.0f * platform::Screen::TwipsPerPixelX();
    EXPECT_LE(c.frame->TextWidth(c.text) + edges, c.control->Width());
  }
}

TEST_F(KorvoTest, LongStatusTextsTakeTheRoomTheyNeedFromTheSplitterBeside) {
  Korvo_Form& window = Start();
  ASSERT_EQ(window.Width(), window.Design_Form_Width());
  const float edges = 6.0f * platform::Screen::TwipsPerPixelX();
  struct Case {
    platform::Label* label;
    platform::Container* frame;
    std::string text;
  };
  const Case cases[] = {
      {window.File_Status_Label.get(), window.File_Status_Frame.get(),
       File_Status_Text(10000, 0, 0)},
      {window.File_Status_Label.get(), window.File_Status_Frame.get(),
       File_Status_Text(10000, 10000, 0)},
      {window.Picture_Status_Label.get(), window.Picture_Status_Frame.get(),
       Picture_Status_Text(10000, 10000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.label->set_Caption(c.text);
    // Laid out again, as after any resize; the status updaters fit the label the same way.
    window.Arrange_Status_Bar();
    EXPECT_LE(c.frame->TextWidth(c.text) + edges, c.label->Width());
    EXPECT_TRUE(platform::test::Layout_Faults(*c.frame).empty())
        << ::testing::PrintToString(platform::test::Layout_Faults(*c.frame));
  }
  // A short text leaves the splitter where it stands.
  const float file_label = window.File_Status_Label->Width();
  window.File_Status_Label->set_Caption(File_Status_Text(3, 1, 0));
  window.Arrange_Status_Bar();
  EXPECT_EQ(window.File_Status_Label->Width(), file_label);
}

}  // namespace
}  // namespace korvo
