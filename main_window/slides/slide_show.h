// Slide shows: the main window's picture list played one picture after another in the
// enlarged view, each for its own slide time or the default interval, over the whole window
// or below the folder tree, once or continuously, steered by the modal control bar
// (slide_show_control_form.h) while the show's timer keeps stepping the slides. Also the
// Slides menu, toolbar button 17, the default-interval prompt, the question before a modified
// show file is abandoned, and the show files (opened, appended, saved, copied with their
// pictures; their text in slide_show_text.h).
//
// It answers the main window's slide-show calls (Korvo_Form_Commands): the command line's
// show at start-up, the refusal of a close, and the Stop_Slide_Show that every operation
// rebuilding the list or leaving the enlarged view makes. It registers itself with the
// window's commands when made and leaves them when destroyed.
//
// Slide time: a picture's own time when it is at least 0.01 s, else the default interval
// (the program's Slide_Interval). The platform's timer takes at most 65,535 ms, so a longer
// slide runs as several timer periods and stays for its whole time.
//
// Everything runs on the window's thread; the timer ticks arrive inside the bar's modal loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main_window/korvo_form_commands.h"
#include "main_window/slides/slide_show_control_form.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace korvo {

class Korvo_Commands;
class Korvo_Form;
class Picture_List;

// The timer interval of a slide time in seconds: nearest whole milliseconds (halves to even),
// at least 1.
std::int64_t Slide_Milliseconds(float seconds);

class Slide_Show final : public Korvo_Form_Commands, public Slide_Show_Host {
 public:
  // Registers the Slides menu items, toolbar button 17 and the slide-show calls with commands.
  explicit Slide_Show(Korvo_Commands& commands);
  ~Slide_Show() override;
  Slide_Show(const Slide_Show&) = delete;
  Slide_Show& operator=(const Slide_Show&) = delete;

  // ---- State ----
  std::vector<std::int32_t> Show_Slides;  // element 0 unused; picture indexes in show order
  std::int32_t Show_Slide_Index = 0;
  bool Show_Continuous = false;
  bool Show_Selection_Marked = false;
  std::vector<std::string> Sound_Files;  // element 0 unused
  std::int32_t Sound_File_Count = 0;
  std::int32_t Sound_Index = 0;
  platform::Timer Slide_Show_Timer{0, false};
  // The control bar (made on first use; it lives for the whole run).
  Slide_Show_Control_Form& Control_Bar();

  // ---- Korvo_Form_Commands ----
  void Attach(Korvo_Form& form) override { form_ = &form; }
  void Open_Slide_Show(const std::string& path, bool append) override;
  // Builds the show from the selection and plays it (play) or starts it paused; returns when
  // the bar closes. Nothing happens with an empty list.
  void Start_Slide_Show(bool play) override;
  void Stop_Slide_Show() override;
  std::int32_t Show_Slide_Count() override { return show_slide_count_; }
  bool Slide_Show_Keep_Modifications() override;

  // ---- Slide_Show_Host ----
  std::int32_t Slide_Show_Control(std::int32_t New_Slide_Show_Control,
                                  std::int32_t New_Slide_Index) override;
  bool Slide_Show_Test_Slide_Selected(std::int32_t Slide_Index) override;

  // ---- Slides menu ----
  void Prompt_Slide_Interval();
  // True after a file was read; the path may be empty (the user chooses it).
  bool Open_Slide_Show_File(std::string path, bool append);
  // True when the file was written.
  bool Save_Slide_Show(bool selected_only);
  // The chosen pictures copied beside the chosen line-form file under numbered names; a name
  // that is the file of a picture a window holds is not written ("<n> picture(s) locked by
  // another function." once the copies are done). One write-gate command lasts from the first
  // judgement to the show file's write. The show's file is judged and asked about first
  // ("already exists", then the read-only question); each copy is made ready as the file
  // commands' copies are (File_Operations::Ready_To_Write: its overwrite question, Yes to All,
  // Cancel ending the copies, judged again after the answer); and the show's file is judged
  // again just before its text replaces the entry at its name: a name that holds anything else
  // than what the person agreed to replace is asked about again.
  bool Copy_Slide_Show(bool selected_only);

 private:
  Picture_List& List();
  void Show_Current_Slide(bool restart_timer);
  void Restart_Timer(float seconds);
  void Timer_Tick();
  void Advance_Sound();
  void Mark_Slide();
  std::int32_t Drop_Slide();
  void Set_Show_Button(bool running);
  void Register_Commands();
  // The pictures Save and Copy write: the selected ones, or all.
  std::vector<std::int32_t> Chosen_Pictures(bool selected_only);

  Korvo_Commands& commands_;
  Korvo_Form* form_ = nullptr;
  std::int32_t show_slide_count_ = 0;
  // What is left of a slide longer than one timer period, in milliseconds.
  std::int64_t remaining_ms_ = 0;
  platform::FormPtr<Slide_Show_Control_Form> bar_;
};

}  // namespace korvo
