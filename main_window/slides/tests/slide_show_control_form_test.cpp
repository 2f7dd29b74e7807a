// The slide-show control bar offscreen, over a running show in the window the program starts:
// its play state and label, the drag along the label, the select button with and without
// Shift, closing, the label's colours, its fixed size and its placement.
#include "main_window/slides/slide_show_control_form.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "main_window/slides/tests/slides_fixture.h"
#include "platform/core/colors.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using testing::SlidesTest;

// The helpers take the bar as an argument because each test gets it as the parameter of its
// Run_Show callback, not as a member of the fixture.
class SlideShowControlBar : public SlidesTest {
 protected:
  // Pixels of the panel's button with this ID that are near a colour.
  static int Pixels_Near(Slide_Show_Control_Form& bar, std::int32_t id, QColor colour) {
    // Button rectangles and the grabbed image share the panel's pixel coordinates. Right and
    // bottom count as part of the button, and the loops also stop at the image's edge, so a
    // rectangle reaching past the panel cannot read outside the image.
    zanButtonPanel& panel = *bar.Slide_Control_zanButtonPanel;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    const QImage shown = platform::test::grab(panel);
    int count = 0;
    for (int y = top; y <= bottom && y < shown.height(); ++y) {
      for (int x = left; x <= right && x < shown.width(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        // The three channel differences are added up: (30, 130, 40) is 6 + 2 + 8 = 16 from Green
        // and counts. Green and Blue themselves are 8 + 48 + 128 = 184 apart, so no pixel can
        // count for both.
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) < 30) {
          ++count;
        }
      }
    }
    return count;
  }
  // Integer halves keep the point inside the rectangle, whichever way an odd size rounds.
  static QPoint Button_Centre(Slide_Show_Control_Form& bar, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bar.Slide_Control_zanButtonPanel->Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  // The label's width is in the form's units, while mouse events take pixels, so the form converts
  // it.
  static int Label_Width_Px(Slide_Show_Control_Form& bar) {
    return static_cast<int>(bar.width_to_px(bar.Slide_n_of_m_Label->Width()));
  }
  // Button 1 is the left one. x may lie outside the label, as it does when a drag leaves the
  // control with the button held.
  static void Label_Mouse(Slide_Show_Control_Form& bar, QEvent::Type type, int x) {
    platform::test::mouse(*bar.Slide_n_of_m_Label, type, QPoint(x, 4), 1);
  }
};

const QColor Green(24, 128, 48);  // the play picture
const QColor Blue(32, 80, 176);   // the pause picture

TEST_F(SlideShowControlBar, StartedPlayingItShowsPauseAndStartedPausedPlayWithPaused) {
  Start_With_Pictures(12);
  // The callback runs while the bar is up. The first argument chooses the start: true plays at
  // once, false opens the show paused.
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    EXPECT_EQ(bar.Caption(), "Korvo");
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 1 of 12");
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(1), "Pause");
    EXPECT_GT(Pixels_Near(bar, 1, Blue), 40);
    // Together with the count above this tells that one picture replaced the other, and was not
    // drawn over it.
    EXPECT_EQ(Pixels_Near(bar, 1, Green), 0);
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 1));
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 1 of 12(Paused)");
    EXPECT_FALSE(shows.Slide_Show_Timer.Enabled());
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 4));
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 2 of 12(Paused)");
    // Two steps back from slide 2 go over slide 1 to slide 12: stepping wraps round at the start
    // and leaves the show paused.
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 3));
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 3));
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 12 of 12(Paused)");
  });
  // A single selected picture sets where the show starts, not what it contains: it still has 12
  // slides and opens at the third.
  Select({3});
  Run_Show(false, [&](Slide_Show_Control_Form& bar) {
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 3 of 12(Paused)");
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(1), "Play");
    EXPECT_GT(Pixels_Near(bar, 1, Green), 40);
    EXPECT_EQ(Pixels_Near(bar, 1, Blue), 0);
    EXPECT_EQ(bar.Slide_n_of_m_Label->ToolTipText(), "Left drag to jump to particular slide");
    // The tooltips of the other buttons.
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(2), "Stop");
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(3), "Previous slide");
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(4), "Next Slide");
    EXPECT_EQ(bar.Slide_Control_zanButtonPanel->Tooltip(5), "Select slide");
  });
}

TEST_F(SlideShowControlBar, ADragAlongTheLabelShowsItsTargetAndJumpsOnRelease) {
  Start_With_Pictures(12);
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    const int width = Label_Width_Px(bar);
    // Puts the show on slide 6 first, so that the label's target during the drag (1, then 12)
    // differs from the slide shown and an early jump would be noticed.
    shows.Slide_Show_Control(7, 6);
    Label_Mouse(bar, QEvent::MouseButtonPress, 0);
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 1 of 12") << "the left end";
    EXPECT_EQ(shows.Show_Slide_Index, 6) << "no jump before the release";
    Label_Mouse(bar, QEvent::MouseMove, width + 40);
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 12 of 12") << "past the right end";
    // The target is position times count over width, rounded: half the width of 12 slides gives 6,
    // also when an odd width makes the half slightly too small.
    Label_Mouse(bar, QEvent::MouseMove, width / 2);
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 6 of 12");
    // The last move points left of the label and the release right of it; slide 12 proves that the
    // release's own position decides, not the last move's.
    Label_Mouse(bar, QEvent::MouseMove, -30);
    Label_Mouse(bar, QEvent::MouseButtonRelease, width + 40);
    EXPECT_EQ(shows.Show_Slide_Index, 12);
    EXPECT_EQ(bar.Bar_Slide_Index, 12);
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 12 of 12");
    // The right button does not drag.
    platform::test::mouse(*bar.Slide_n_of_m_Label, QEvent::MouseButtonPress, QPoint(0, 4), 2);
    // At x 0 a left-button drag would have gone to slide 1, so an index still at 12 shows that
    // both events were ignored.
    platform::test::mouse(*bar.Slide_n_of_m_Label, QEvent::MouseButtonRelease, QPoint(0, 4), 2);
    EXPECT_EQ(shows.Show_Slide_Index, 12);
  });
  // Position 0 works out as slide 0 and is raised to 1, the first slide.
  EXPECT_EQ(Slide_At_Label_Position(0, 1500, 12), 1);
  // 1562.5 * 12 / 1500 is 12.5, past the label's end; the result stays within the 12 slides.
  EXPECT_EQ(Slide_At_Label_Position(1562.5f, 1500, 12), 12);
  // An exact half goes to the even neighbour: 312.5 * 12 / 1500 = 2.5 gives 2, and 437.5 gives 3.5
  // and so 4.
  EXPECT_EQ(Slide_At_Label_Position(312.5f, 1500, 12), 2) << "2.5 goes to 2";
  EXPECT_EQ(Slide_At_Label_Position(437.5f, 1500, 12), 4) << "3.5 goes to 4";
  // A label without width has no scale to divide by; the answer is then the first slide.
  EXPECT_EQ(Slide_At_Label_Position(10, 0, 12), 1);
}

TEST_F(SlideShowControlBar, ReleasingOnTheShownSlideDoesNotRestartTheTimer) {
  Start_With_Pictures(12);
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    const int width = Label_Width_Px(bar);
    clock().advance(1500);
    // Slide 1 lies at a twelfth of the label.
    Label_Mouse(bar, QEvent::MouseButtonPress, width / 12);
    Label_Mouse(bar, QEvent::MouseButtonRelease, width / 12);
    EXPECT_EQ(shows.Show_Slide_Index, 1);
    // 1500 + 499 = 1999 ms is one short of the two-second interval. Had the release started a new
    // countdown, slide 2 would come at 3500 ms and the check after the next millisecond would
    // fail.
    clock().advance(499);
    EXPECT_EQ(shows.Show_Slide_Index, 1);
    clock().advance(1);
    EXPECT_EQ(shows.Show_Slide_Index, 2) << "the slide's first countdown ran on";
    EXPECT_EQ(bar.Slide_n_of_m_Label->Caption(), "Slide 2 of 12") << "the tick told the bar";
  });
}

TEST_F(SlideShowControlBar, SelectMarksWithHighlightColoursAndShiftSelectDrops) {
  Korvo_Form& form = Start_With_Pictures(4);
  // With two pictures selected the show consists of just these two, unlike the single selection
  // that merely sets the start.
  Select({2, 3});
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    platform::Label& label = *bar.Slide_n_of_m_Label;
    EXPECT_EQ(label.BackColor(), platform::vbHighlight) << "the slide's picture is selected";
    EXPECT_EQ(label.ForeColor(), platform::vbHighlightText);
    // Shift+Select drops slide 1; the show goes on with the other picture alone.
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 5), 1, 1);
    EXPECT_EQ(shows.Show_Slide_Count(), 1);
    // Slide 1 was picture 2, so picture 3 moves up and becomes slide 1 of 1.
    EXPECT_EQ(form.Current_Picture, 3);
    EXPECT_EQ(label.Caption(), "Slide 1 of 1");
    // Shift+Select on a show of one slide ends it and the bar goes.
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 5), 1, 1);
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
    // The bar can still be asked after it has closed, because the callback has not yet returned.
    EXPECT_FALSE(bar.Loaded());
  });
  // Without a selection all four pictures are shown, and the first slide's picture starts
  // unmarked.
  Select({});
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    platform::Label& label = *bar.Slide_n_of_m_Label;
    EXPECT_EQ(label.BackColor(), platform::vbButtonFace);
    EXPECT_EQ(label.ForeColor(), platform::vbButtonText);
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 5));
    EXPECT_EQ(label.BackColor(), platform::vbHighlight) << "marked";
    // Marking a picture during the show changes the selection, not the running show: it keeps its
    // four slides.
    EXPECT_EQ(label.Caption(), "Slide 1 of 4");
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 5));
    EXPECT_EQ(label.BackColor(), platform::vbButtonFace) << "unmarked";
  });
}

TEST_F(SlideShowControlBar, TheStopButtonAndTheCloseBoxEndTheShow) {
  Start_With_Pictures(3);
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    platform::test::click(*bar.Slide_Control_zanButtonPanel, Button_Centre(bar, 2));
    EXPECT_FALSE(bar.Loaded());
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
  });
  // The second show starts in the same window, so the first one's end must have left the program
  // ready for another.
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    // The reason passed is the one a click on the close box gives; true means the bar did not
    // refuse to close.
    EXPECT_TRUE(bar.Unload(platform::vbFormControlMenu));
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
    EXPECT_FALSE(shows.Slide_Show_Timer.Enabled());
  });
}

TEST_F(SlideShowControlBar, TheBarKeepsItsSizeAndReopensWhereItWasClosed) {
  Start_With_Pictures(3);
  // Kept outside the callbacks, because each Run_Show has a bar of its own and the second is
  // compared with the first.
  float left = 0, top = 0, width = 0, height = 0;
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    width = bar.Width();
    height = bar.Height();
    // Position unchanged, size larger: the call must leave both measures as they were.
    bar.Move(bar.Left(), bar.Top(), width + 1500, height + 600);
    EXPECT_EQ(bar.Width(), width) << "it cannot be resized";
    EXPECT_EQ(bar.Height(), height);
    left = 1500;
    top = 1200;
    // Only the position is given here, so the size plays no part in what the next bar has to
    // restore.
    bar.Move(left, top);
  });
  // Checked between the two shows: the placement has to be in the registry once the first bar has
  // gone.
  EXPECT_FALSE(Read_Registry_Value(Program_Registry_Key, "Korvo-Slide-Control").empty());
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    EXPECT_EQ(bar.Left(), left);
    EXPECT_EQ(bar.Top(), top);
    EXPECT_EQ(bar.Width(), width);
    EXPECT_EQ(bar.Height(), height);
  });
}

}  // namespace
}  // namespace korvo
