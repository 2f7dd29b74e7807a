// Slide shows in the window the program starts, over small pictures, with the fake clock and
// scripted prompts: the bar's commands and the timer, what a show holds and where it starts,
// slide times, the interval prompt, the question about a modified show file, and how a show
// leaves the window (selection, menus, title, window state).
#include "main_window/slides/slide_show.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/slides/tests/slides_fixture.h"
#include "platform/forms/beep.h"

namespace korvo {
namespace {

using testing::SlidesTest;

// One case of the command table: a show of five pictures started from a selection, a list of
// steps ("next", "previous", "tick", "goto N", "mark", "drop", "play", "pause"), and what
// stands afterwards.
struct Command_Case {
  const char* name;
  // Picture numbers counted from 1, in the order they are selected; empty means nothing is
  // selected when the show starts.
  std::vector<std::int32_t> selected;  // before the start
  bool continuous;
  // Words separated by blanks; "goto" takes the word after it as its target, so "goto 5 next" is
  // two steps.
  std::string steps;
  std::int32_t index;                   // the slide after the steps; 0: the show ended
  bool timer_on;                        // while the show still runs
  std::vector<std::int32_t> selection;  // after the steps (before the bar closes)
  // Beeps during this case alone, taken as a difference of the running count.
  int beeps;
};

// Adds nothing to the fixture and gives these tests a suite name of their own; the shows, the
// clock and the prompt script they use come from SlidesTest.
class SlideShowCommands : public SlidesTest {};

// All cases run one after another in the same program and form, so each must set whatever the case
// before could have left behind: the selection and the continuous flag. Two rows traced: with 2, 4
// and 5 selected, "goto 3 drop" stands on picture 5, drops it and wraps to slide 1 with 2 and 4
// left; "mark drop next drop" marks picture 1, beeps, moves to slide 2 and beeps again, so picture
// 1 stays the only one selected.
TEST_F(SlideShowCommands, TheBarsCommandsAndTheTimerStepThroughTheShow) {
  // Five pictures, each shown for the default 2 s; ticks come at 2000 ms.
  const Command_Case cases[] = {
      {"next at the last slide goes to 1 although not continuous", {}, false,
       "goto 5 next", 1, true, {}, 0},
      {"previous at slide 1 goes to the last", {}, false, "previous", 5, true, {}, 0},
      {"ticks step to the last slide, where a show that is not continuous pauses", {}, false,
       "tick tick tick tick tick tick", 5, false, {}, 0},
      {"a continuous show starts again after the last slide", {}, true,
       "goto 5 tick tick", 2, true, {}, 0},
      {"go-to outside the show does nothing", {}, false, "goto 3 goto 0 goto 6 goto -1", 3,
       true, {}, 0},
      {"pause and play again", {}, false, "pause tick tick play tick", 2, true, {}, 0},
      {"mark twice leaves the picture unselected", {}, false, "goto 2 mark mark", 2, true, {},
       0},
      {"the first mark drops the earlier selection", {4}, false, "goto 2 mark next mark", 3,
       true, {2, 3}, 0},
      {"drop after a mark only beeps", {}, false, "mark drop next drop", 2, true, {1}, 2},
      {"drop in a show of selected pictures goes on with the next one", {2, 4, 5}, false,
       "next drop", 2, true, {2, 5}, 0},
      {"drop of the last of the selected pictures goes to slide 1", {2, 4, 5}, false,
       "goto 3 drop", 1, true, {2, 4}, 0},
      {"drop in a show of all pictures ends it when nothing stays selected", {}, false, "drop",
       0, false, {1}, 0},
      {"drop in a show of all pictures keeps the one picture selected before", {4}, false,
       "next drop", 1, true, {4}, 0},
  };
  Korvo_Form& form = Start_With_Pictures(5);
  for (const Command_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for the empty lists too, because a finished show leaves its marks or its last picture
    // selected and the next case would start from those.
    Select(c.selected);
    shows.Show_Continuous = c.continuous;
    const int beeps_before = platform::beep_count();
    // No case expects -1, so the check after the show fails if the callback is never run.
    std::int32_t index = -1;
    bool timer_on = false;
    std::vector<std::int32_t> selection;
    // The callback runs while the bar is open, and everything that closing the bar would change
    // has to be read inside it.
    Run_Show(true, [&](Slide_Show_Control_Form&) {
      std::istringstream steps(c.steps);
      std::string step;
      // The count is tested before each step because a drop can end the show; the steps left over
      // are then skipped instead of being sent to a show that is gone.
      while (steps >> step && shows.Show_Slide_Count() > 0) {
        // The command numbers used here are 0 play, 1 pause, 3 previous, 4 next, 5 mark, 6 drop
        // and 7 go to; only the last one uses the second argument.
        if (step == "next") shows.Slide_Show_Control(4, 0);
        if (step == "previous") shows.Slide_Show_Control(3, 0);
        // 2000 ms is exactly one default slide time, so each tick word fires the timer once. In
        // the row of six ticks, four lead from slide 1 to 5, the fifth pauses the show there and
        // the sixth finds the timer off.
        if (step == "tick") clock().advance(2000);
        if (step == "mark") shows.Slide_Show_Control(5, 0);
        if (step == "drop") shows.Slide_Show_Control(6, 0);
        if (step == "play") shows.Slide_Show_Control(0, 0);
        if (step == "pause") shows.Slide_Show_Control(1, 0);
        if (step == "goto") {
          // Read as a signed number so that "goto -1" reaches the command as a real target below
          // the range.
          std::int32_t target = 0;
          steps >> target;
          shows.Slide_Show_Control(7, target);
        }
      }
      // The index counts only while slides remain, so an ended show is reported as 0, which no
      // running show has.
      index = shows.Show_Slide_Count() > 0 ? shows.Show_Slide_Index : 0;
      timer_on = shows.Slide_Show_Timer.Enabled();
      // Taken before the bar closes, since stopping a show without marks replaces the selection
      // with the picture last shown.
      selection = Selection();
    });
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(timer_on, c.timer_on);
    EXPECT_EQ(selection, c.selection);
    EXPECT_EQ(platform::beep_count() - beeps_before, c.beeps);
    // Whatever the steps did, closing the bar must leave no slides and no running timer, while the
    // main window stays open.
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
    EXPECT_FALSE(shows.Slide_Show_Timer.Enabled());
    EXPECT_TRUE(form.Loaded());
  }
}

TEST_F(SlideShowCommands, AShowHoldsTheSelectedPicturesOrAllStartingAtTheOneSelected) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> selected;
    // The picture number at each place of the show.
    std::vector<std::int32_t> slides;
    // A place in the show counted from 1, not a picture number; the two differ for the selection
    // 4, 2, 5, where place 1 holds picture 4.
    std::int32_t first;
  };
  const Case cases[] = {
      {"two or more selected: exactly them, in selection order", {4, 2, 5}, {4, 2, 5}, 1},
      {"one selected: all, starting there", {3}, {1, 2, 3, 4, 5}, 3},
      {"none selected: all, from the first", {}, {1, 2, 3, 4, 5}, 1},
  };
  Korvo_Form& form = Start_With_Pictures(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selected);
    // Started paused, so the timer can't move the show away from its first slide while it is
    // checked.
    Run_Show(false, [&](Slide_Show_Control_Form& bar) {
      EXPECT_EQ(Slides(), c.slides);
      EXPECT_EQ(shows.Show_Slide_Index, c.first);
      EXPECT_EQ(bar.Bar_Slide_Index, c.first);
      // Places count from 1 and the vector from 0, hence the minus one: with picture 3 selected,
      // first is 3 and slides[2] is picture 3.
      EXPECT_EQ(form.Current_Picture, c.slides[static_cast<std::size_t>(c.first - 1)]);
      EXPECT_FALSE(shows.Slide_Show_Timer.Enabled()) << "started paused";
    });
  }
}

TEST_F(SlideShowCommands, EachSlideStaysForItsOwnTimeOrTheDefault) {
  struct Case {
    const char* name;
    // The time stored with the picture, in seconds; values too small to count fall back to the
    // default.
    float own;
    std::int64_t shown_ms;  // how long the slide stays
  };
  const Case cases[] = {
      {"0 uses the default", 0.0f, 2000},
      {"0.005 uses the default", 0.005f, 2000},
      {"0.01 is 10 ms", 0.01f, 10},
      {"1.0625 is 1062 ms, halves to even", 1.0625f, 1062},
      {"100 s lasts 100 s, past one timer period", 100.0f, 100000},
      {"3600 s lasts an hour", 3600.0f, 3600000},
  };
  // Two pictures are enough: the first carries the time under test, and the second shows that the
  // step happened and that the default is used again.
  Korvo_Form& form = Start_With_Pictures(2);
  Program_Settings().Slide_Interval = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The records are numbered like the pictures, from 1, so this is the first slide when nothing
    // is selected.
    form.List().Picture_Records[1].Picture_Interval_In_Seconds = c.own;
    // The show before ended on picture 2 and left it selected; without this the next one would
    // start at slide 2 and miss the time under test.
    Select({});
    Run_Show(true, [&](Slide_Show_Control_Form& bar) {
      // Two advances pin the time to the millisecond: one short of it the slide must still stand,
      // and one more must change it. For 0.01 s that is 9 ms and then 1 ms.
      clock().advance(c.shown_ms - 1);
      EXPECT_EQ(shows.Show_Slide_Index, 1);
      clock().advance(1);
      EXPECT_EQ(shows.Show_Slide_Index, 2);
      EXPECT_EQ(bar.Bar_Slide_Index, 2);
      EXPECT_EQ(shows.Slide_Show_Timer.Interval(), 2000) << "the second picture's time";
    });
  }
  EXPECT_EQ(Slide_Milliseconds(0.0625f), 62);
  EXPECT_EQ(Slide_Milliseconds(0.0001f), 1) << "a timer of 0 ms would never tick";
}

// Each case is one menu command with its whole conversation scripted beforehand. A good answer
// needs one prompt; a bad one needs three, because the command asks again until it gets a usable
// time or a cancel. Both limits are excluded: 0 and 30 are refused while 29.99 passes, and a
// decimal comma isn't accepted.
TEST_F(SlideShowCommands, TheIntervalPromptTakesOnlyTimesBelowThirtySeconds) {
  Start_Program();
  const std::string hint = "Or press [Esc] or click cancel.";
  struct Case {
    const char* answer;
    bool accepted;
  };
  const Case cases[] = {{"0", false}, {"-1", false}, {"30", false}, {"1,5", false},
                        {"abc", false}, {"0.5", true}, {"29.99", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // An accepted answer is stored in the settings, so the value is put back for every case; the
    // default text "2.00" and the unchanged value after Cancel both depend on it.
    Program_Settings().Slide_Interval = 2.0f;
    const int beeps_before = platform::beep_count();
    // The answers are queued before the menu click, because the command asks for them while the
    // click is being handled.
    script().expect_inputbox("Display interval for each slide, in seconds", c.answer);
    if (!c.accepted) {
      // Shown again with the rejected answer, the hint now added; then a second wrong answer
      // and Cancel.
      script().expect_inputbox(hint, "31").expect_inputbox(hint, "");
    }
    korvo_commands.Menu_Click("Slides_Menu_Item", 301);
    // The list holds the prompts of earlier cases as well, so it is read from its end.
    const auto& shown = script().prompts();
    if (c.accepted) {
      EXPECT_FLOAT_EQ(Program_Settings().Slide_Interval, std::stof(c.answer));
      EXPECT_EQ(platform::beep_count(), beeps_before);
      EXPECT_EQ(shown.back().text,
                "Display interval for each slide, in seconds\r(must be less than 30 seconds)");
      EXPECT_EQ(shown.back().title, "Slide display time interval");
      EXPECT_EQ(shown.back().default_text, "2.00");
    } else {
      EXPECT_FLOAT_EQ(Program_Settings().Slide_Interval, 2.0f);
      // One beep for the case's own answer and one for 31; the empty answer that cancels makes
      // none.
      EXPECT_EQ(platform::beep_count() - beeps_before, 2);
      const auto& last = shown.back();
      EXPECT_EQ(last.default_text, "31");
      // The prompt before the last offers the first rejected answer again, and the last offers 31,
      // so each retry starts from what was just typed.
      EXPECT_EQ(shown[shown.size() - 2].default_text, c.answer);
      // First and last occurrence at the same position mean there is just one, although the text
      // was shown twice after a rejection.
      EXPECT_EQ(last.text.find(hint), last.text.rfind(hint)) << "the hint is added once";
      EXPECT_EQ(last.text.substr(last.text.size() - hint.size() - 1), "\r" + hint);
    }
  }
}

// The two shows cover both outcomes: without marks the selection becomes the last picture alone,
// even though two were selected at the start; with marks the place where the show stopped plays no
// part.
TEST_F(SlideShowCommands, StoppingLeavesTheMarksOrTheLastShownPictureSelected) {
  Korvo_Form& form = Start_With_Pictures(4);
  Select({1, 2});
  Run_Show(true, [&](Slide_Show_Control_Form&) {
    shows.Slide_Show_Control(4, 0);  // slide 2
  });
  EXPECT_EQ(Selection(), std::vector<std::int32_t>{2}) << "the picture last shown";
  EXPECT_EQ(form.Current_Picture, 2);

  // One selected picture gives a show of all four, starting at slide 4. Two steps back mark
  // pictures 3 and 2, and the final step forward stops the show on 3. The earlier selection of 4
  // is gone after the first mark.
  Select({4});
  Run_Show(true, [&](Slide_Show_Control_Form&) {
    shows.Slide_Show_Control(3, 0);  // slide 3
    shows.Slide_Show_Control(5, 0);
    shows.Slide_Show_Control(3, 0);
    shows.Slide_Show_Control(5, 0);
    shows.Slide_Show_Control(4, 0);
  });
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{3, 2})) << "the marks, in their order";
}

TEST_F(SlideShowCommands, AFullWindowShowHidesFiveMenusTitlesTheWindowAndEndsInTheNormalState) {
  Korvo_Form& form = Start_With_Pictures(3);
  // The caption shows only "Holiday" from this path, without the folder and the extension.
  form.List().Slide_Show_File = "/shows/Holiday.kvs";
  // Starts maximized so that the check for the normal state after the show can't pass merely
  // because nothing changed.
  form.set_WindowState(platform::vbMaximized);
  // Selected in this order, picture 3 is slide 1 and picture 1 is slide 2, which makes the number
  // in the caption differ from the picture's own.
  Select({3, 1});
  // Taken before the show, as the captions during it are built on this title and the window must
  // return to it.
  const std::string title = Return_Program_Title();
  EXPECT_EQ(title, "Korvo v3.0c (3.03.0001)");
  Run_Show(true, [&](Slide_Show_Control_Form&) {
    EXPECT_TRUE(form.Blowup_Full_Window);
    EXPECT_TRUE(form.Magnify_Picture->Visible());
    EXPECT_EQ(form.Magnify_Picture->BackColor(), 0u);
    for (const char* name : {"File_Menu", "Edit_Menu", "Rotate_Menu", "Options_Menu",
                             "Slides_Menu"}) {
      EXPECT_FALSE(form.find_menu(name)->Visible()) << name;
    }
    // The menus that stay visible are checked too, so that hiding the whole menu bar would fail.
    for (const char* name : {"Search_Menu", "Rename_Menu", "Select_Menu", "Script_Menu"}) {
      EXPECT_TRUE(form.find_menu(name)->Visible()) << name;
    }
    // The number in parentheses is the picture's place in the selection. It goes from (1) to (2)
    // with the next slide, back to (1) when the first mark leaves p1 as the only selected picture,
    // and disappears when the second mark unselects it.
    EXPECT_EQ(form.Caption(), title + " - Holiday - (1) p3.jpg");
    EXPECT_EQ(form.Korvo_zanButtonPanel->Tooltip(17), "Stop slide show");
    shows.Slide_Show_Control(4, 0);
    EXPECT_EQ(form.Caption(), title + " - Holiday - (2) p1.jpg");
    shows.Slide_Show_Control(5, 0);  // the first mark empties the selection
    EXPECT_EQ(form.Caption(), title + " - Holiday - (1) p1.jpg");
    shows.Slide_Show_Control(5, 0);
    EXPECT_EQ(form.Caption(), title + " - Holiday - p1.jpg");
  });
  EXPECT_EQ(form.WindowState(), platform::vbNormal);
  EXPECT_EQ(form.Caption(), title);
  EXPECT_FALSE(form.Blowup_Full_Window);
  EXPECT_TRUE(form.find_menu("Slides_Menu")->Visible());
  EXPECT_EQ(form.Magnify_Picture->BackColor(), platform::vbButtonFace);
  EXPECT_EQ(form.Korvo_zanButtonPanel->Tooltip(17), "Start slide show");
  form.List().Forget_Slide_Show_File();

  // Without the tick the show plays below the folder tree, with every menu shown.
  korvo_commands.Menu_Click("Slides_Menu_Item", 302);
  Run_Show(true, [&](Slide_Show_Control_Form&) {
    EXPECT_FALSE(form.Blowup_Full_Window);
    EXPECT_TRUE(form.find_menu("File_Menu")->Visible());
    EXPECT_EQ(form.Caption(), title);
  });
  // The same command again undoes the click made before the show in the window.
  korvo_commands.Menu_Click("Slides_Menu_Item", 302);
}

TEST_F(SlideShowCommands, ADiscardOrAMenuCommandDuringAShowStopsItFirst) {
  Korvo_Form& form = Start_With_Pictures(3);
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    // The command is sent while the bar is still open, so the show has to end inside the call,
    // before the selection is changed.
    korvo_commands.Menu_Click("Select_Menu_Item", 102);
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
    EXPECT_FALSE(bar.Loaded()) << "the bar closed with the show";
    EXPECT_EQ(form.List().Selected_Count, 3) << "the command then ran";
  });
  // The discard comes second because it empties the list, and a show needs pictures to start.
  Run_Show(true, [&](Slide_Show_Control_Form& bar) {
    form.List().Discard_All_Pictures();
    EXPECT_EQ(shows.Show_Slide_Count(), 0);
    EXPECT_FALSE(bar.Loaded());
    EXPECT_EQ(form.List().Picture_Count, 0);
  });
}

TEST_F(SlideShowCommands, TheToolbarButtonStartsPausedAndTheMenuPlays) {
  Korvo_Form& form = Start_With_Pictures(2);
  // The handler must be in place before the button is pressed, because it runs inside that press,
  // while the bar is shown.
  script().on_modal<Slide_Show_Control_Form>([&](Slide_Show_Control_Form& bar) {
    // The bar's play state is 1 when paused and 0 when playing, the same numbers as the pause and
    // play commands.
    EXPECT_EQ(bar.Bar_Play_State, 1);
    EXPECT_FALSE(shows.Slide_Show_Timer.Enabled());
    form.Toolbar_ButtonPressed(1, 0, 0, 17);  // the same button stops the show
    EXPECT_FALSE(bar.Loaded());
  });
  form.Toolbar_ButtonPressed(1, 0, 0, 17);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
  script().on_modal<Slide_Show_Control_Form>([&](Slide_Show_Control_Form& bar) {
    EXPECT_EQ(bar.Bar_Play_State, 0);
    EXPECT_TRUE(shows.Slide_Show_Timer.Enabled());
    // 401 starts a show from the menu and 402 stops it.
    korvo_commands.Menu_Click("Slides_Menu_Item", 402);
  });
  korvo_commands.Menu_Click("Slides_Menu_Item", 401);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
  // An empty list starts nothing and asks nothing.
  form.List().Discard_All_Pictures();
  korvo_commands.Menu_Click("Slides_Menu_Item", 401);
  EXPECT_EQ(shows.Show_Slide_Count(), 0);
}

// The slide-time dialog of the rename-and-describe window, answering 5 s for every picture.
struct Five_Second_Slides final : Rename_Describe_Window {
  // How many pictures the command handed over, to prove that only the selected ones are asked
  // about.
  std::size_t asked = 0;
  // This dialog and the ones below return false without touching their arguments; only the
  // slide-time dialog gives an answer.
  bool Describe_Dialog(const std::vector<std::int32_t>&, std::vector<std::string>&) override {
    return false;
  }
  bool Rename_Pattern_Dialog() override { return false; }
  bool Rename_Formula_Dialog() override { return false; }
  bool File_Data_Formula_Dialog() override { return false; }
  bool Rename_Dialog(const std::string&, const Picture_Keys&, std::vector<std::string>&) override {
    return false;
  }
  bool Slide_Time_Dialog(const Picture_Keys& keys, std::vector<float>& times, float&) override {
    asked = keys.size();
    // One time for each key, in the same order, whatever size the vector had on entry.
    times.assign(keys.size(), 5.0f);
    return true;
  }
};

TEST_F(SlideShowCommands, SetSlideTimesGivesThePicturesTheTimesTheShowThenUses) {
  Korvo_Form& form = Start_With_Pictures(3);
  // With no rename-and-describe window set yet, the command only reports that the feature is
  // missing.
  script().expect_msgbox("Feature Not Implemented", platform::vbOK);
  korvo_commands.Menu_Click("Slides_Menu_Item", 103);
  Five_Second_Slides dialog;
  // The command object is given the address of a local variable, so the pointer has to be cleared
  // before this test returns.
  korvo_commands.Set_Rename_Describe(&dialog);
  Select({2});
  korvo_commands.Menu_Click("Slides_Menu_Item", 103);
  EXPECT_EQ(dialog.asked, 1u);
  EXPECT_FLOAT_EQ(form.List().Picture_Records[2].Picture_Interval_In_Seconds, 5.0f);
  Run_Show(true, [&](Slide_Show_Control_Form&) {
    // The one selected picture is where the show starts, so the timer is already running on the
    // time just set: 5 s as 5000 ms.
    EXPECT_EQ(shows.Show_Slide_Index, 2);
    EXPECT_EQ(shows.Slide_Show_Timer.Interval(), 5000);
  });
  korvo_commands.Set_Rename_Describe(nullptr);
}

// The function returns true when the modifications are to be kept, the opposite of the question's
// wording: Yes abandons them and gives false, No and Cancel give true.
TEST_F(SlideShowCommands, AModifiedShowFileIsAskedAboutBeforeItIsAbandoned) {
  Korvo_Form& form = Start_With_Pictures(1);
  Picture_List& list = form.List();
  EXPECT_FALSE(shows.Slide_Show_Keep_Modifications()) << "no file: nothing asked";
  list.Slide_Show_File = "/shows/a.kvs";
  list.Slide_Show_Modified = false;
  EXPECT_FALSE(shows.Slide_Show_Keep_Modifications()) << "not modified: nothing asked";
  list.Slide_Show_Modified = true;
  struct Case {
    int answer;
    bool keep;
  };
  for (const Case& c : {Case{platform::vbYes, false}, Case{platform::vbNo, true},
                        Case{platform::vbCancel, true}}) {
    script().expect_msgbox("/shows/a.kvs modified, do you wish to abandon modifications?\r\n"
                           "To save, click 'No' or 'Cancel' then use Slides menu to save "
                           "/shows/a.kvs.",
                           c.answer);
    EXPECT_EQ(shows.Slide_Show_Keep_Modifications(), c.keep);
    // The second button, No, is the default, so pressing Enter at the question doesn't abandon the
    // changes.
    EXPECT_EQ(script().prompts().back().style,
              platform::vbYesNoCancel + platform::vbDefaultButton2);
  }
  // The window's close asks the same and stays open on No.
  script().expect_msgbox("modified, do you wish to abandon", platform::vbNo);
  EXPECT_FALSE(Close());
  // Without a show file the question isn't asked, so a later close of the window meets no prompt
  // that the script doesn't expect.
  list.Forget_Slide_Show_File();
}

}  // namespace
}  // namespace korvo
