// The running show: start and stop, the bar's commands, the timer, the current slide, the
// interval prompt, the question before a modified show file is abandoned, and the Slides
// menu and toolbar button 17.
#include "main_window/slides/slide_show.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"
#include "foundation/settings.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/korvo_form.h"
#include "main_window/main_icons.h"
#include "platform/core/colors.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/beep.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// The menu name under which the numbered items are registered, and under which items 302 and 303
// are looked up again for their check marks.
constexpr const char* Slides_Menu = "Slides_Menu_Item";
constexpr std::int32_t Slide_Show_Button = 17;
// The longest period the platform's timer runs.
constexpr std::int64_t Longest_Timer_Period_Ms = 65535;
// A slide time below this uses the default interval.
constexpr float Shortest_Slide_Seconds = 0.01f;

// These values are cases of the switch in Slide_Show_Control, which takes the rest, 2 to 8, as
// plain numbers. Timer_Tick sends the pause toggle itself.
constexpr std::int32_t Play_Command = 0;
constexpr std::int32_t Pause_Toggle_Command = 1;

// Prompt_Slide_Interval searches its prompt for this text, so that repeated wrong answers add it
// only once.
constexpr const char* Interval_Hint = "Or press [Esc] or click cancel.";

}  // namespace

// 2.5 s gives 2500; 0.0004 s rounds to 0 and is raised to 1.
std::int64_t Slide_Milliseconds(float seconds) {
  const double ms = std::nearbyint(double{seconds} * 1000.0);
  // Written as a negated comparison so that a NaN, which fails every comparison, also ends up as
  // 1.
  if (!(ms >= 1)) return 1;
  // The cap keeps the cast defined: a double beyond the range of int64, infinity included, must
  // not be converted.
  return ms > 9.0e15 ? static_cast<std::int64_t>(9.0e15) : static_cast<std::int64_t>(ms);
}

// form_ is still null here and stays so until Attach, so whatever can be called from outside has
// to allow for a missing form. The one-element vectors keep slide and sound positions counting
// from 1.
Slide_Show::Slide_Show(Korvo_Commands& commands) : commands_(commands) {
  Show_Slides.assign(1, 0);
  Sound_Files.assign(1, std::string());
  Slide_Show_Timer.Tick.connect([this] { Timer_Tick(); });
  Register_Commands();
  commands_.Set_Slide_Shows(this);
}

Slide_Show::~Slide_Show() { commands_.Set_Slide_Shows(nullptr); }

Slide_Show_Control_Form& Slide_Show::Control_Bar() {
  if (!bar_) bar_ = platform::New<Slide_Show_Control_Form>(*this);
  return *bar_;
}

// Dereferences form_ unchecked: callers test it first.
Picture_List& Slide_Show::List() { return form_->List(); }

// Runs from the constructor, before a form is attached, so the actions capture this and reach
// form_ only when they are invoked.
void Slide_Show::Register_Commands() {
  const auto item = [this](std::int32_t index, std::function<void()> action) {
    commands_.Register_Menu_Action(Slides_Menu, index, std::move(action));
  };
  item(101, [this] { Open_Slide_Show_File({}, false); });
  item(102, [this] { Open_Slide_Show_File({}, true); });
  item(103, [this] { commands_.Set_Slide_Times(); });
  item(201, [this] { Save_Slide_Show(false); });
  item(202, [this] { Save_Slide_Show(true); });
  item(203, [this] { Copy_Slide_Show(false); });
  item(204, [this] { Copy_Slide_Show(true); });
  item(301, [this] { Prompt_Slide_Interval(); });
  // The check mark is the only record of this choice. Start_Slide_Show reads it, so a change takes
  // effect at the next start.
  item(302, [this] {
    platform::Menu* full = form_->Menu_Item(Slides_Menu, 302);
    if (full != nullptr) full->set_Checked(!full->Checked());
  });
  // Unlike item 302, the check mark is copied to a field, which Timer_Tick reads each time a
  // slide's time is up.
  item(303, [this] {
    platform::Menu* continuous = form_->Menu_Item(Slides_Menu, 303);
    if (continuous == nullptr) return;
    continuous->set_Checked(!continuous->Checked());
    Show_Continuous = continuous->Checked();
  });
  // The stop comes first because Start_Slide_Show returns at once while a show is running.
  item(401, [this] {
    Stop_Slide_Show();
    Start_Slide_Show(true);
  });
  item(402, [this] { Stop_Slide_Show(); });
  commands_.Register_Toolbar_Action(Slide_Show_Button, [this](int, int) {
    if (show_slide_count_ > 0) {
      Stop_Slide_Show();
    } else {
      Start_Slide_Show(false);
    }
  });
}

void Slide_Show::Open_Slide_Show(const std::string& path, bool append) {
  Open_Slide_Show_File(path, append);
}

// ---- Starting and stopping ----

void Slide_Show::Start_Slide_Show(bool play) {
  // A positive slide count is what marks a show as running, so a second start is refused here.
  if (form_ == nullptr || show_slide_count_ > 0) return;
  Korvo_Form& form = *form_;
  Picture_List& list = List();
  std::int32_t count = 0;
  list.Return_Selected_Indexes(Show_Slides, count, 2, true);
  if (count == 0) return;
  show_slide_count_ = count;
  const platform::Menu* full = form.Menu_Item(Slides_Menu, 302);
  const bool full_window = full != nullptr && full->Checked();
  if (full_window) form.Show_Main_Menus(false);
  // The argument is true only when the present layout differs from the wanted one: full window
  // wanted while already in use passes false.
  form.Arrange_Blowup(form.Blowup_Full_Window != full_window);
  // With exactly one picture selected, its list index is used as the slide number: picture 7
  // starts at slide 7. That relies on Show_Slides holding the whole list in order in this case.
  Show_Slide_Index = list.Selected_Count == 1 ? list.Selected_Indexes[1] : 1;
  Sound_Index = 1;
  Show_Selection_Marked = false;
  Show_Current_Slide(play);
  Advance_Sound();
  form.Magnify_Picture->set_BackColor(0);
  form.Show_Blowup(true);
  Set_Show_Button(true);
  // Stays last: the call returns only when the bar closes, so the slide, view and button must be
  // ready before it.
  Control_Bar().Form_Display(Show_Slide_Index, show_slide_count_, play);
}

void Slide_Show::Stop_Slide_Show() {
  if (show_slide_count_ == 0 || form_ == nullptr) return;
  Korvo_Form& form = *form_;
  Picture_List& list = List();
  // Cleared before the rest of the teardown, so that a timer tick or bar command arriving from now
  // on returns early and a second stop does nothing.
  show_slide_count_ = 0;
  remaining_ms_ = 0;
  Slide_Show_Timer.set_Enabled(false);
  Set_Show_Button(false);
  form.Magnify_Picture->set_BackColor(platform::vbButtonFace);
  if (form.Blowup_Full_Window) form.Arrange_Blowup(true);
  // Without marks, the selection shrinks to the picture shown last, which is scrolled into view.
  // With marks, the selection built by Mark_Slide is kept.
  if (!Show_Selection_Marked) {
    list.Clear_Selection();
    list.Set_Index_Selected(form.Current_Picture, true);
    form.View().Show_Thumbnail_Index(form.Current_Picture);
  }
  form.Refresh_Thumbnails();
  form.Update_Picture_Status();
  // Tests bar_ instead of calling Control_Bar, which would create a bar just to erase it.
  if (bar_) bar_->Form_Erase();
  form.set_WindowState(platform::vbNormal);
  form.set_Caption(Return_Program_Title());
}

void Slide_Show::Set_Show_Button(bool running) {
  zanButtonPanel& panel = *form_->Korvo_zanButtonPanel;
  panel.set_AutoPaint(false);
  panel.set_Picture(Slide_Show_Button, Main_Icon_Picture(running ? "IDI_SLIDE_SHOW_STOP"
                                                                 : "IDI_KORVO_SLIDESHOW"));
  panel.set_Tooltip(Slide_Show_Button, running ? "Stop slide show" : "Start slide show");
  panel.set_AutoPaint(true);
}

// ---- The bar's commands ----

std::int32_t Slide_Show::Slide_Show_Control(std::int32_t New_Slide_Show_Control,
                                            std::int32_t New_Slide_Index) {
  // Every command needs a running show (the bar is open only while one runs).
  if (show_slide_count_ == 0 || form_ == nullptr) return 0;
  const std::int32_t count = show_slide_count_;
  switch (New_Slide_Show_Control) {
    case Play_Command:
      Slide_Show_Timer.set_Enabled(true);
      // Restarts the countdown, so the slide gets its whole time again, not the rest of an
      // interrupted one. Resuming from a pause does the same.
      Show_Current_Slide(true);
      break;
    case Pause_Toggle_Command:
      if (Slide_Show_Timer.Enabled()) {
        Slide_Show_Timer.set_Enabled(false);
      } else {
        Slide_Show_Timer.set_Enabled(true);
        Show_Current_Slide(true);
      }
      break;
    case 2:
      Stop_Slide_Show();
      // Zero tells the caller that the show is over; a running show returns its slide number,
      // which starts at 1.
      return 0;
    case 3:
      // Steps back with wrap-around. Of 5 slides, slide 1 gives (5 + 1 - 2) % 5 + 1 = 5 and slide
      // 3 gives 2. The timer is left as it is, running or paused.
      Show_Slide_Index = ((count + Show_Slide_Index - 2) % count) + 1;
      Show_Current_Slide(false);
      break;
    case 4:
      Show_Slide_Index = (Show_Slide_Index % count) + 1;
      Show_Current_Slide(false);
      break;
    case 5:
      Mark_Slide();
      break;
    case 6:
      return Drop_Slide();
    case 7:
      // A number outside the show is ignored, and the unchanged current slide is returned.
      if (New_Slide_Index >= 1 && New_Slide_Index <= count) {
        Show_Slide_Index = New_Slide_Index;
        Show_Current_Slide(false);
      }
      break;
    case 8:
      form_->Draw_Blowup();
      break;
    default:
      break;
  }
  return Show_Slide_Index;
}

void Slide_Show::Mark_Slide() {
  Korvo_Form& form = *form_;
  Picture_List& list = List();
  // The first mark of a show discards the selection the show was built from. The frames are erased
  // before Selected_Count is zeroed, since the loop depends on it.
  if (!Show_Selection_Marked) {
    if (!form.Blowup_Full_Window) {
      for (std::int32_t k = 1; k <= list.Selected_Count; ++k) {
        form.Draw_Thumbnail_Frame(list.Selected_Indexes[k], false);
      }
    }
    list.Selected_Count = 0;
  }
  const std::int32_t index = Show_Slides[static_cast<std::size_t>(Show_Slide_Index)];
  // A position below 1 means not selected, so marking a slide twice takes the mark off again.
  const bool selected = list.Return_Selected_Position(index) < 1;
  list.Set_Index_Selected(index, selected);
  if (form.Blowup_Full_Window) {
    form.Update_Window_Title();
  } else {
    form.Draw_Thumbnail_Frame(index, selected);
  }
  Show_Selection_Marked = true;
}

std::int32_t Slide_Show::Drop_Slide() {
  // Once slides are marked, the selection no longer describes the show, so the slide list cannot
  // be rebuilt from it as below.
  if (Show_Selection_Marked) {
    platform::Beep();
    return Show_Slide_Index;
  }
  Picture_List& list = List();
  if (show_slide_count_ > 1) {
    list.Set_Index_Selected(Show_Slides[static_cast<std::size_t>(Show_Slide_Index)], false);
    std::vector<std::int32_t> slides;
    std::int32_t count = 0;
    list.Return_Selected_Indexes(slides, count, 1, false);
    // Show_Slides is replaced only by a list that is not empty; otherwise control falls through to
    // the stop.
    if (count > 0) {
      Show_Slides = std::move(slides);
      show_slide_count_ = count;
      Control_Bar().Set_Slide_Count(count);
      // The following slide moves into the dropped one's place. Dropping slide 2 of 3 stays at 2;
      // dropping slide 3 of 3 gives (3 - 1) % 2 + 1 = 1.
      Show_Slide_Index = ((Show_Slide_Index - 1) % count) + 1;
      Show_Current_Slide(false);
      return Show_Slide_Index;
    }
  }
  Stop_Slide_Show();
  return 0;
}

bool Slide_Show::Slide_Show_Test_Slide_Selected(std::int32_t Slide_Index) {
  // Slide_Index is a position in the show, translated through Show_Slides to a list index. With no
  // show running, the count of 0 rejects every position.
  if (form_ == nullptr || Slide_Index < 1 || Slide_Index > show_slide_count_) return false;
  return List().Return_Selected_Position(Show_Slides[static_cast<std::size_t>(Slide_Index)]) >= 1;
}

// ---- The current slide and the timer ----

void Slide_Show::Show_Current_Slide(bool restart_timer) {
  Korvo_Form& form = *form_;
  // Show_Slide_Index must lie between 1 and show_slide_count_ here; it is not checked again.
  const std::int32_t index = Show_Slides[static_cast<std::size_t>(Show_Slide_Index)];
  form.Set_Current_Picture(index);
  form.Draw_Blowup();
  if (restart_timer) {
    const float own = List().Picture_Records[static_cast<std::size_t>(index)]
                          .Picture_Interval_In_Seconds;
    Restart_Timer(own >= Shortest_Slide_Seconds ? own : Program_Settings().Slide_Interval);
  }
  form.Update_Window_Title();
}

void Slide_Show::Restart_Timer(float seconds) {
  const std::int64_t total = Slide_Milliseconds(seconds);
  const std::int64_t period = std::min(total, Longest_Timer_Period_Ms);
  // For 150 s, the first period is 65535 ms and 84465 ms remain. Timer_Tick then runs 65535 and
  // 18930 ms, and the tick after that changes the slide.
  remaining_ms_ = total - period;
  // Setting the interval starts a fresh countdown.
  Slide_Show_Timer.set_Interval(static_cast<int>(period));
  Slide_Show_Timer.set_Enabled(true);
}

void Slide_Show::Timer_Tick() {
  if (show_slide_count_ == 0 || form_ == nullptr) return;
  if (remaining_ms_ > 0) {
    // A long slide stays for another period.
    const std::int64_t period = std::min(remaining_ms_, Longest_Timer_Period_Ms);
    remaining_ms_ -= period;
    Slide_Show_Timer.set_Interval(static_cast<int>(period));
    return;
  }
  if (Show_Slide_Index < show_slide_count_ || Show_Continuous) {
    Show_Slide_Index = (Show_Slide_Index % show_slide_count_) + 1;
    Show_Current_Slide(true);
    // The bar did not ask for this step, so it has to be told the new slide number.
    if (bar_) bar_->Set_Slide_Index(Show_Slide_Index);
  } else {
    // The last slide of a show that is not continuous: the show pauses there.
    Slide_Show_Control(Pause_Toggle_Command, 0);
  }
}

// Sound_Index stops one past Sound_File_Count: with no files it stays at 1.
void Slide_Show::Advance_Sound() {
  // Nothing plays the sound files; the position only moves on.
  if (Sound_Index <= Sound_File_Count) ++Sound_Index;
}

// ---- Prompts ----

void Slide_Show::Prompt_Slide_Interval() {
  std::string prompt =
      "Display interval for each slide, in seconds\r(must be less than 30 seconds)";
  std::string answer = platform::rt::Format(Program_Settings().Slide_Interval, "#0.00", true);
  while (true) {
    answer = platform::InputBox(prompt, "Slide display time interval", answer);
    // An empty answer, as a cancelled box gives, leaves the interval unchanged.
    if (answer.empty()) return;
    // Val would accept a number followed by other text, so the whole answer is checked first.
    if (Is_Decimal_Number(answer)) {
      const double seconds = platform::rt::Val(answer);
      // Both limits are excluded: 29.99 is taken, 0 and 30 are asked again with the rejected
      // answer as the new default.
      if (seconds > 0 && seconds < 30) {
        Program_Settings().Slide_Interval = static_cast<float>(seconds);
        return;
      }
    }
    platform::Beep();
    if (prompt.find(Interval_Hint) == std::string::npos) prompt += std::string("\r") + Interval_Hint;
  }
}

bool Slide_Show::Slide_Show_Keep_Modifications() {
  if (form_ == nullptr) return false;
  const Picture_List& list = List();
  // A modified list with no show file is not asked about.
  if (list.Slide_Show_File.empty() || !list.Slide_Show_Modified) return false;
  const std::string& file = list.Slide_Show_File;
  const int answer = platform::MsgBox(
      file + " modified, do you wish to abandon modifications?\r\n"
             "To save, click 'No' or 'Cancel' then use Slides menu to save " +
          file + ".",
      platform::vbYesNoCancel + platform::vbDefaultButton2, platform::App::Title());
  // Only Yes abandons the changes. No is the default button, so pressing Enter keeps them, as
  // Cancel does.
  return answer != platform::vbYes;
}

}  // namespace korvo
