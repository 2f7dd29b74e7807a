// Adjust_Form: the modeless Adjust window. Opened by the main window on its selected pictures,
// it shows one picture at a time in its editing view above a film strip of all of them, with
// one of eight whole-picture functions chosen in its tool column. The person previews a
// function's settings, steps back and forth through the states tried (undo and redo), commits
// a result (it becomes the picture's starting point in this window), turns the picture, and
// moves between pictures by the film strip, the Previous and Next buttons or Page Up and Page
// Down. Leaving or closing with unsaved adjustments asks first.
//
// The window object lives for the whole run (its commit mode, "Always Commit" once chosen,
// carries over between openings); each opening loads the window and each close unloads it.
// Every bitmap it shows is its own (Adjust_Pictures): the views only display them, and the
// film strip shows the main window's thumbnails without owning them. It reaches the main
// window only through Korvo_Form_Interface: picture bitmaps, names and script items, its
// activity bit 2 and the lock &H200 on every picture it holds while it is open.
//
// Keys (the window sees them before its controls): space shows the original or the adjusted
// picture, "+" and "-" zoom, the arrows scroll, Page Up and Page Down step through the pictures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "adjust/adjust_function_host.h"
#include "adjust/adjust_functions.h"
#include "adjust/adjust_history.h"
#include "adjust/adjust_pictures.h"
#include "controls/button_panel.h"
#include "controls/editing_window_panels.h"
#include "controls/histogram.h"
#include "editing_window/editing_window_frame.h"
#include "foundation/windows/designed_places.h"
#include "main_window/commands/editing_windows.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Adjust_Form final : public Editing_Window_Frame,
                          public Adjust_Window,
                          public Designed_Places_Owner,
                          private Adjust_Function_Host {
 public:
  // functions makes the functions 1 .. 8 (the program's own when empty).
  Adjust_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs = {},
              Adjust_Functions::Factory functions = {});
  ~Adjust_Form() override;

  // Adjust_Window: opens the window on the keys (in selection order) with the function (0 is
  // 1) and returns at once. Close_Window closes it as its Exit button does.
  void Adjust_Dialog(std::int32_t function, const Picture_Keys& keys) override;
  bool Close_Window() override { return Close_Open_Window(); }
  // Designed_Places_Owner: the designed places of the controls made while it loads.
  Designed_Places& Designed() override { return designed_; }

  // ---- State the tests read ----
  const Adjust_Pictures& Held_Pictures() const { return pictures_; }
  const Adjust_History& History() const { return history_; }
  std::int32_t Stored_Item_Index() const { return stored_item_index_; }
  const Adjust_Functions& Functions() const { return functions_; }
  // How often Show_Function_Frame ran and how many function frames are visible now.
  std::int32_t Visible_Function_Frames() const;

  // ---- Controls ----
  platform::Ctl<platform::Frame> Adjust_Tool_Top_Frame, Adjust_Histogram_Frame;
  platform::Ctl<zanButtonPanel> Adjust_Function_zanButtonPanel, ColorBalance_Select_zanButtonPanel,
      Save_Undo_zanButtonPanel;
  platform::Ctl<platform::Label> Histogram_Data_Label;
  platform::Ctl<zanHistogram> Original_zanHistogram, Adjusted_zanHistogram;
  platform::Ctl<platform::PictureBox> ColorBalance_Picture;
  platform::Ctl<zanZoom> ColorBalance_Reference_zanZoom;
  // The parameter frames of functions 1 .. 8 (7 and 8 share Sharpen_Blur_Frame).
  platform::Ctl<platform::Frame> Contrast_Optimize_Frame, Gamma_Frame, Crop_Frame, Scale_Frame,
      Saturation_Value_Frame, ColorBalance_Frame, Sharpen_Blur_Frame;

  // ---- Layout of the function frames' controls ----
  // The controls inside the function frames that the load scales, in the order it scales
  // them, members of a control array in index order; those of functions the window was given
  // without their controls are missing.
  std::vector<platform::Control*> Scaled_Function_Controls();
  // Scales each of them once by the window's design scale factor. The load calls it once;
  // every further call multiplies again (the layout benchmark times it so).
  void Scale_Function_Controls();

  // ---- Handlers (public so tests can reach what a person does) ----
  void Adjust_Function_ButtonPressed(std::int32_t Button_ID);
  void Save_Undo_ButtonPressed(std::int32_t Button_ID);
  void Preview_ButtonPressed(std::int32_t Button_ID) override;
  // A state of the history applied, as Undo and Redo do.
  void Commit_Adjustment();
  void Switch_Picture(std::int32_t index);
  void Rotate_Shown_Picture(std::int32_t degrees) override;

 protected:
  void create_controls() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  // Adjust_Function_Host.
  Korvo_Form_Interface* Main_Window() override { return &Main(); }
  Adjust_Pictures& Pictures() override { return pictures_; }
  zanZoom_Interface& Shown_Picture_View() override;
  // The colour balance's reference view, made with the window.
  zanZoom_Interface& Reference_View() const;
  void Push_History_State() override;
  void Initialize_Picture_History() override;
  void Show_Result() override;
  bool Setting_Controls() const override { return setting_controls_; }
  bool Setting_Up() const override { return Editing_Window_Frame::Setting_Up(); }
  const Adjust_Function* Active_Function() const override { return Function(); }
  Adjust_Shared_Controls Shared_Controls() override;
  Adjust_Balance_Controls Balance_Controls() override;

 public:
  std::int32_t Return_Sample_Radius() const override {
    return Editing_Window_Frame::Return_Sample_Radius();
  }

 private:
  // The frame's steps (adjust_form.cpp, adjust_form_pictures.cpp, adjust_form_input.cpp).
  platform::Frame& Tool_Column() override { return *Adjust_Tool_Top_Frame; }
  void Add_View_Anchors(std::vector<Anchor_Entry>& entries) override;
  void Start_Function() override;
  void Show_Opened_Picture() override { Show_Preview_Bitmaps(true); }
  bool Confirm_Abandon_Edits() override;
  void Release_Window() override;
  void Window_Unloaded() override;
  // Leaving the shown picture commits or discards its adjustments, as the person says.
  bool Leave_Shown_Picture() override;
  bool Show_Current_Picture() override;
  std::int32_t Help_Topic() const override;
  void Refresh_Preview_View(bool zoom_to_fit) override;
  // A zoom key writes the caption again, and with it the preview status.
  void Preview_Zoomed() override { Set_Window_Caption(""); }
  void Show_Picture_Information(std::int32_t x, std::int32_t y) override;
  void Clear_Pointer_Readouts() override;

  // Building (adjust_form_panels.cpp).
  void Build_Panel_Buttons(zanButtonPanel& panel);
  void Place_Film_Strip();
  platform::Frame& Function_Frame(std::int32_t function);

  // The geometry of the load (adjust_form_layout.cpp): run once per load, never again by a
  // resize or a function switch.
  void Lay_Out_On_Load() override;

  // Functions and pictures (adjust_form_pictures.cpp).
  Adjust_Function* Function() const { return functions_.Function(Current_Function()); }
  void Initialize_Function();
  void Show_Function_Frame(platform::Frame& frame);
  void Load_Function_Picture();
  void Load_Current_Picture();
  void Show_Preview_Bitmaps(bool zoom_to_fit);
  // Takes the picture's width, height and bytes per pixel as the shown picture's (0 each for
  // none).
  void Measure_Picture(platform::HBITMAP picture);
  void Clear_History();
  void Update_Undo_Redo_Buttons();
  void Apply_History_State(const std::string& state);
  std::int32_t Commitment_Answer();

  // Applying and saving (adjust_form_saving.cpp).
  bool Apply_As_Script_Item();
  void Save_Adjusted_Picture(std::int32_t save_mode);
  std::string Function_Suffix() const;
  std::span<const std::int32_t> Superseded_Item_Types() const;

  // Texts and input (adjust_form_input.cpp).
  void Set_Preview_Mode(std::int32_t mode);
  void Connect_View_Events();

  Adjust_Functions functions_;
  Adjust_Pictures pictures_;
  Adjust_History history_;

  std::int32_t stored_item_index_ = -1;
  platform::Frame* current_frame_ = nullptr;
  bool setting_controls_ = false;
  bool switching_function_ = false;
  Designed_Places designed_{Design_Pixel_Twips};
};

}  // namespace korvo
