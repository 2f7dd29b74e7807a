// Wand_Form: the modeless Wand window. The main window opens it on its selected pictures with
// one of ten effects (1 masked paint, 2 contrast, 3 saturate, 4 colour shift, 5 noise
// reduction, 6 colour mix, 7 burn, 8 dodge, 9 sharpen, 10 blur). The person builds a selection
// in the editing view with the wand and shape tools, previews the effect through it, commits it
// into the picture and saves through the main window; the film strip below the view holds all
// the window's pictures, and the window steps between them by its buttons, Page Up and Page
// Down, a double click on the strip or a drag from the strip onto the view, wrapping round at
// either end.
//
// Layout. The tool column on the left is 290 screen pixels wide on any screen: the function
// buttons and the preview status at the top, the tool area (Wand_Frame) below them, the bottom
// frame with saving, picture information, sample size, navigation and preview. The view and
// the film strip fill the rest. The controls were designed at 12 twips per pixel and are
// scaled by F (the screen's twips per pixel over 12) once per load. One parameter frame shows
// at a time: under the wand settings, or, for colour shift, noise reduction and colour mix,
// over the tool area while the parameters toggle is down. The window is at least 800 x 600
// screen pixels; growing it grows the view and the strip and moves the bottom frame down. Its
// placement is kept under "Korvo-Wand".
//
// Pictures. The window holds keys only: it fetches a picture from the main window the first
// time it shows it and hands it to the view, which owns it and keeps it, with its committed
// effects, until the window closes. While open, the window's activity bit 16 is set in the
// main window and its pictures carry the lock 1024. Leaving a picture or closing the window
// after a commit asks first (No keeps everything).
//
// The parts of the window that live in classes of their own (the tool area, the wand
// settings, the parameter panels, saving) reach it through Wand_Host. The view is reached only
// through zanZoom_Interface, so a test may hand the window a fake view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/button_panel.h"
#include "editing_window/editing_window_frame.h"
#include "main_window/commands/editing_windows.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "wand/wand_color_mix.h"
#include "wand/wand_host.h"
#include "wand/wand_paint_settings.h"
#include "wand/wand_qualify.h"
#include "wand/wand_saving.h"
#include "wand/wand_settings.h"
#include "wand/wand_tone_parameters.h"
#include "wand/wand_tool_area.h"

namespace korvo {

class Wand_Form final : public Editing_Window_Frame, public Wand_Window, public Wand_Host {
 public:
  Wand_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs = {});
  ~Wand_Form() override;

  // Wand_Window: opens the window on the keys with the function (0 is 1) and returns at once.
  // Close_Window closes it as its Exit button does: false when the person keeps edits they
  // were asked about.
  void Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) override;
  bool Close_Window() override { return Close_Open_Window(); }

  // ---- Wand_Host (the frame answers what it holds) ----
  zanZoom_Interface& View() const override { return Editing_Window_Frame::View(); }
  void Focus_View() override;
  std::int32_t Current_Function() const override { return Editing_Window_Frame::Current_Function(); }
  std::int32_t Current_Picture_Key() const override { return Current_Key(); }
  std::int32_t Picture_Width() const override { return Editing_Window_Frame::Picture_Width(); }
  std::int32_t Picture_Height() const override { return Editing_Window_Frame::Picture_Height(); }
  bool Parameter_Setup_Active() const override { return setup_active_; }
  void set_Parameter_Setup_Active(bool active) override { setup_active_ = active; }
  float Pixel_Factor() const override;
  float Bottom_Frame_Width() const override { return Dialog_Tool_Bottom_Frame->Width(); }
  std::int32_t Return_Sample_Radius() const override {
    return Editing_Window_Frame::Return_Sample_Radius();
  }
  zanButtonPanel& Preview_Panel() override { return *Preview_zanButtonPanel; }
  void Show_Edited_Picture() override;
  zanButtonPanel& Film_Strip() override { return *FilmStrip_zanButtonPanel; }
  Korvo_Form_Interface& Main_Window() override { return Main(); }
  platform::Frame& Picture_Information_Frame() override {
    return *Editing_Window_Frame::Picture_Information_Frame;
  }
  platform::Label& Picture_Position_RGB_Label() override {
    return *Editing_Window_Frame::Picture_Position_RGB_Label;
  }
  platform::Label& Picture_Position_HSV_Label() override {
    return *Editing_Window_Frame::Picture_Position_HSV_Label;
  }

  // ---- State the tests read ----
  const platform::Frame* Shown_Parameter_Frame() const { return shown_frame_; }

  // ---- The parts in classes of their own ----
  Wand_Settings settings{*this};
  Wand_Tool_Area tools{*this, settings};
  Wand_Saving saving{*this};
  Wand_Paint_Settings paint{*this, tools};
  Wand_Qualify qualify{*this, tools};
  Wand_Tone_Parameters tone{*this};
  Wand_Color_Mix mix{*this};

  // ---- Controls ----
  platform::Ctl<platform::Frame> Wand_Tool_Top_Frame, Wand_Frame;
  platform::Ctl<platform::Shape> Function_Parameters_Shape;
  platform::Ctl<zanButtonPanel> Wand_Function_zanButtonPanel;

  // ---- Handlers (public so tests can reach what a person does) ----
  void Wand_Function_ButtonPressed(std::int32_t Button_ID);
  void Parameters_Visible_ButtonPressed(std::int32_t Button_State);
  void Sample_Area_Changed(const std::vector<std::int32_t>& points, std::int32_t count);

 protected:
  void create_controls() override;

 private:
  // The frame's steps (wand_form.cpp, wand_form_pictures.cpp, wand_form_events.cpp).
  void Lay_Out_On_Load() override;
  platform::Frame& Tool_Column() override { return *Wand_Tool_Top_Frame; }
  void Prepare_Opening() override;
  void Start_Function() override;
  bool Confirm_Abandon_Edits() override;
  void Release_Window() override;
  void Window_Unloaded() override;
  bool Leave_Shown_Picture() override;
  std::int32_t Help_Topic() const override;
  Host_Window_Keys Window_Keys() override;
  void Picture_Shown() override;

  // Making and laying out (wand_form_layout.cpp).
  void Create_Tool_Column();
  void Create_Bottom_Frame();
  void Build_Load_Panels();
  void Lay_Out_Controls();
  void Scale_Parameter_Frames();
  void Place_Wand_Frame();
  void Show_Parameter_Frame(platform::Frame& frame);

  // The functions (wand_form_functions.cpp).
  void Set_Up_Wand_Function();
  void Set_Up_Function_Parameters();

  // The view's events (wand_form_events.cpp).
  void Connect_Events();
  void Connect_View_Events();

  platform::Frame* shown_frame_ = nullptr;
  bool setup_active_ = false;
};

}  // namespace korvo
