// Editing_Window_Frame: what the Adjust, Retouch and Wand windows do alike around their own
// tools. Each is a modeless window the main window opens on picture keys with one of its
// functions; each shows one picture at a time in its editing view above a film strip of them
// all, steps through them with its navigation panel, Page Up and Page Down, and the strip,
// sizes and places itself through Sizable_Window_Layout, sets its activity bit and locks its
// pictures in the main window while it is open, and asks before its unsaved work is left.
//
// The frame runs those steps once, in one order, under one name each: the opening
// (Open_Window), the load (Form_Load, around the window's Lay_Out_On_Load), the resize, the
// close and the unload, the picture list and its film strip, loading the shown picture from
// the main window into the view and stepping to another, turning it, the picture information
// under the pointer, the caption and the keys. It makes the controls every window has (the
// view, the strip, the design-size corner, the bottom tool frame with the picture information
// and its separator lines) at the rectangles the window designs them at, and seats the tool
// column, the bottom frame and the view as a scaling window's load brings them to the screen.
// What a window does its own way comes in through the virtual members below; a window made of
// several parts (the Wand) implements them by forwarding to those parts.
//
// The view is reached through zanZoom_Interface: the one the window's needs name (a test's
// recording view), else the window's own Preview_zanZoom. The main window is reached through
// Korvo_Form_Interface only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edit_view/host_keys.h"
#include "editing_window/editing_window_picture_list.h"
#include "foundation/windows/anchor_layout.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/sizable_window.h"
#include "platform/core/picture.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Korvo_Form_Interface;
class zanButtonPanel;
class zanZoom;
class zanZoom_Interface;
struct Tool_Bottom_Frame;

// What the program hands an editing window besides the main window's interface.
struct Editing_Window_Needs {
  // The pointer a dragged film-strip thumbnail shows (the program's "IDC_DRAG_PICTURE").
  std::function<std::shared_ptr<platform::Picture>()> drag_pointer;
  // The view the window works through; its own view when null. A test's fake view must
  // outlive the window.
  zanZoom_Interface* view = nullptr;
};

// What tells one editing window from another to the frame.
struct Editing_Window_Design {
  std::string_view placement;       // the stored placement's value name, "Korvo-Adjust"
  std::int32_t active_bit = 0;      // the window's activity bit in the main window
  std::int32_t lock = 0;            // the lock its pictures carry while it is open
  std::int32_t drag_source = 0;     // the main window's drag-source code of its strip
  std::string_view edited_word;     // the preview status of the edited picture: "Retouched"
  // A window shown below its design size: Keep_Design_Size grows each side that is short,
  // Grow_To_Design_Size takes the whole design size.
  enum class Fit { Keep_Each_Side, Whole_Design_Size } fit = Fit::Keep_Each_Side;
  // A design pixel of the controls as the window makes them, in twips: 0 the screen's pixel
  // (they stand at their designed pixels at once), or the design's 12 for a window whose load
  // scales them.
  float twips_per_design_pixel = 0;
  // The design-size label's tooltip (none when empty).
  std::string_view design_size_tip;
};

class Editing_Window_Frame : public platform::Form {
 public:
  ~Editing_Window_Frame() override;

  // The view the window works through: the one its needs name, else its own.
  zanZoom_Interface& View() const;
  // The window's own view as the control it is, to place, show and focus.
  platform::Control& View_Control() const;

  // ---- State the tests read ----
  std::int32_t Current_Function() const { return current_function_; }
  // The shown picture's place in the list (1 the first) and the list's length.
  std::int32_t Picture_Index() const { return list_->Current_Index(); }
  std::int32_t Picture_Count() const { return list_->Count(); }
  // The key of the picture shown (0 for none).
  std::int32_t Current_Key() const { return list_->Current_Key(); }
  std::vector<std::int32_t> Keys() const { return list_->Keys(); }
  std::int32_t Picture_Width() const { return picture_width_; }
  std::int32_t Picture_Height() const { return picture_height_; }
  std::int32_t Picture_Bytes_Per_Pixel() const { return picture_bytes_; }
  // True while the window sets itself up (an opening until the window is shown, the Wand's
  // function set-up): a resize or a rearranged strip then is its own doing and is not acted on.
  bool Setting_Up() const { return setting_up_; }

  // ---- Controls every editing window has ----
  platform::Ctl<zanZoom> Preview_zanZoom;
  platform::Ctl<zanButtonPanel> FilmStrip_zanButtonPanel, Navigate_zanButtonPanel,
      Preview_zanButtonPanel;
  platform::Ctl<platform::Frame> Dialog_Tool_Bottom_Frame, Sample_Range_Frame, Design_Size_Frame,
      Picture_Information_Frame;
  platform::Ctl<platform::Label> Preview_Status_Label, Design_Size_Label,
      Picture_Position_RGB_Label, Picture_Position_HSV_Label;
  std::array<platform::Ctl<platform::OptionButton>, 3> Average_Range_Option;
  // The separator lines across the top of the bottom tool frame, in the windows whose load
  // stretches them (Make_Tool_Bottom_Lines; none in a window that does not make them).
  platform::Ctl<platform::Line> Bottom_Highlight_Line, Bottom_Shadow_Line;

  // ---- Handlers (public so tests can reach what a person does) ----
  void Navigate_ButtonPressed(std::int32_t Button_ID);
  // The preview panel's Original (1) and edited (2) buttons.
  virtual void Preview_ButtonPressed(std::int32_t Button_ID);

 protected:
  Editing_Window_Frame(const char* form_name, Korvo_Form_Interface& main_window,
                       Editing_Window_Needs needs, const Editing_Window_Design& design);

  // ---- The opening and closing every window runs ----
  // The window's entry member: loads the window, takes the keys as its picture list, sets the
  // function (0 is 1) and locks the pictures, runs the window's Start_Function, shows the
  // window at least at its design size, and then paints the view and writes the caption.
  void Open_Window(std::int32_t function, const std::vector<std::int32_t>& keys);
  // Closes the window as its Exit button does: false when the person keeps what they were
  // asked about; true when it closed or was not open.
  bool Close_Open_Window();
  void Form_Load() final;
  void Form_Resize() final;
  void Form_Unload(bool& Cancel) final;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) final;
  void Form_KeyUp(int& KeyCode, int Shift) final;

  // ---- Steps each window fills in ----
  // The load's geometry and panels, once per load.
  virtual void Lay_Out_On_Load() = 0;
  // The tool column on the left, which the resize stretches down.
  virtual platform::Frame& Tool_Column() = 0;
  // Controls that follow the view as it grows, besides the view (Adjust's balance picture).
  virtual void Add_View_Anchors(std::vector<Anchor_Entry>& entries);
  // Before the function is set: what the opening prepares first (Wand: its tool area).
  virtual void Prepare_Opening() {}
  // The function's set-up and the first picture shown; current_function_ is set.
  virtual void Start_Function() = 0;
  // The view painted at the end of the opening.
  virtual void Show_Opened_Picture() { Refresh_Preview_View(true); }
  // Asks about unsaved work before the window closes: false keeps it open.
  virtual bool Confirm_Abandon_Edits() = 0;
  // Lets go of every picture the window holds (the view's pictures, the window's bitmaps).
  // The frame then unlocks what the opening locked, whatever the release left of the list.
  virtual void Release_Window() = 0;
  // After the unload: forgets what went with the controls.
  virtual void Window_Unloaded() {}
  // Leaving the shown picture for another: asks first, false keeps it.
  virtual bool Leave_Shown_Picture() { return Confirm_Abandon_Edits(); }
  // Shows the picture at the list's current index, read from the main window into the view
  // (the window's list wrapped round at either end first): false when there is none.
  virtual bool Show_Current_Picture();
  // Turns the shown picture in the view by degrees (90 or 270) and measures it again from the
  // view's picture layer, so that the picture information and the sampling read the turned
  // pixels.
  virtual void Rotate_Shown_Picture(std::int32_t degrees);
  virtual std::int32_t Help_Topic() const = 0;
  // The window's keys; the frame hands the view its own first.
  virtual Host_Window_Keys Window_Keys();
  virtual void Refresh_Preview_View(bool zoom_to_fit);
  void Update_Preview_Status();
  // After a zoom key zoomed the view that shows the picture: the preview status names the new
  // ratio (Adjust writes its caption again as well).
  virtual void Preview_Zoomed() { Update_Preview_Status(); }
  // The view that shows the picture: View(), unless the window shows it in another view.
  virtual zanZoom_Interface& Shown_Picture_View() { return View(); }
  // The picture information at (x, y) in picture pixels: the view's original layer against its
  // picture layer, averaged over the chosen sample size (Show_View_Picture_Information). A
  // point outside the picture reads no pixels (so asks the view for none).
  virtual void Show_Picture_Information(std::int32_t x, std::int32_t y);
  // Another picture is shown (or none could be): what the window read out under the pointer
  // named the picture before, so it is cleared until the pointer moves over this one. The
  // picture information then reads as it does outside the picture.
  virtual void Clear_Pointer_Readouts();
  // The shown picture was read into the view: what the window sets on it before it is fitted
  // (the selection cleared, Retouch's cursor colour).
  virtual void Prepare_Loaded_Picture();
  // The shown picture's format was read again once its whole arrived from a reduced read.
  virtual void Picture_Format_Read() {}
  // After a picture was shown (or none could be): the window's own state for it.
  virtual void Picture_Shown() {}

  // ---- The controls the frame makes, at their design rectangles ----
  // Sizes the window so that its inside is width x height design pixels at the window's
  // design twips per pixel, its border and caption at the screen's pixels.
  void Size_Inside_To_Design(float width, float height);
  // Each is placed at the window's design twips per pixel (and kept by a window that keeps
  // designed places); the window makes them in the order its tab order and stacking need.
  void Make_View(Design_Rect r);
  void Make_Film_Strip(Design_Rect r);
  // The design-size frame (borderless) and the label in it, a click on which restores the
  // window's design size.
  void Make_Design_Size_Corner(Design_Rect frame, Design_Rect label);
  // As the load brings the controls to the screen: the design-size corner scaled by factor,
  // borderless, above the controls made before it.
  void Seat_Design_Size_Corner(float factor);
  // The bottom tool frame's controls (controls/editing_window_panels.h): the frame's own with
  // the window's saving panel.
  Tool_Bottom_Frame Bottom_Controls(platform::Ctl<zanButtonPanel>& save_undo);
  // The bottom tool frame's separator lines, at the window's design twips per pixel; the
  // bottom frame must stand.
  void Make_Tool_Bottom_Lines();

  // How a window's load seats its tool column and bottom tool frame (Seat_Tool_Column).
  struct Tool_Column_Seating {
    float factor;        // the window's pixel over its design pixel: the corner's and the
                         // bottom frame's height scale
    float column_width;  // the tool column's width in twips
    // The bottom frame's distance from the window's bottom edge: as it stands, or rounded to
    // whole twips.
    enum class Gap { As_Measured, Whole_Twips } gap;
  };
  // As the load brings the controls to the screen: the design-size corner seated, the tool
  // column borderless at its width, and the bottom tool frame (which must have its separator
  // lines) borderless, as wide as the column, above it, its lines across it and its height
  // scaled, at its distance from the window's bottom edge.
  void Seat_Tool_Column(const Tool_Column_Seating& seating);
  // The view keeps its right edge and starts where the tool column ends.
  void Seat_View_Beside_Tool_Column();

  // ---- What the frame gives the windows ----
  // The window keeps its picture list in list (which must outlive the window) in place of the
  // frame's own; its constructor says so.
  void Use_Picture_List(Editing_Window_Picture_List& list) { list_ = &list; }
  // The picture list and its strip, taken at the opening.
  void Load_Picture_List(const std::vector<std::int32_t>& keys);
  // The strip's buttons in their new order, after the person rearranged them: the list takes
  // that order and the shown picture stays shown at its new place, so that Previous and Next
  // step from there, and the caption names that place at once.
  void Film_Strip_Rearranged(const std::vector<std::int32_t>& keys);
  // Leaves the shown picture (when the list takes the step and the window lets it) for the
  // place index and shows what is there: false when the step is not taken or the shown
  // picture is kept.
  bool Show_Picture_At(std::int32_t index);
  bool Step_Picture(std::int32_t delta);
  // Shows the picture of a key double-clicked in the strip or dropped on the view.
  void Step_To_Key(std::int32_t key);
  void Show_Film_Strip(const std::vector<std::int32_t>& keys);
  // Connects the view's zoom, pointer and arrival events, the strip and the design-size label;
  // the window's create_controls calls it once its controls stand.
  void Connect_Frame_Events();
  // Width, height and bytes per pixel of the view's layer; 0 each when it has none.
  void Read_Picture_Format(std::int32_t layer);
  void Set_Window_Caption(const std::string& title);
  void Toggle_Preview();
  void Zoom_Preview(std::int32_t direction);
  void Focus_View();
  std::int32_t Return_Sample_Radius() const;

  // ---- The frame's state as the windows reach it ----
  Korvo_Form_Interface& Main() const { return main_; }
  void Set_Current_Function(std::int32_t function) { current_function_ = function; }
  // The shown picture's width, height and bytes per pixel, as the window measured them.
  void Set_Picture_Format(std::int32_t width, std::int32_t height, std::int32_t bytes) {
    picture_width_ = width;
    picture_height_ = height;
    picture_bytes_ = bytes;
  }
  void Set_Picture_File_Name(std::string name) { picture_file_name_ = std::move(name); }
  void Set_Setting_Up(bool setting_up) { setting_up_ = setting_up; }
  // Sets the film strip up to show thumbnails, with the drag pointer the needs name.
  void Set_Up_Picture_Strip();

 private:
  Korvo_Form_Interface& main_;
  Editing_Window_Needs needs_;
  Editing_Window_Design design_;
  Sizable_Window_Layout layout_;

  std::int32_t current_function_ = 0;
  std::string window_title_;
  std::int32_t picture_width_ = 0, picture_height_ = 0, picture_bytes_ = 0;
  std::string picture_file_name_;
  bool setting_up_ = false;
  bool loaded_ = false;  // from the end of the load to the unload

  Editing_Window_Keys own_list_;
  Editing_Window_Picture_List* list_ = &own_list_;
  // The keys the opening locked, and whether the activity bit is set: kept apart from the list,
  // which the window's release may empty before the frame unlocks.
  std::vector<std::int32_t> locked_keys_;
  bool holding_ = false;

  // Sets the activity bit and locks the keys; a window opened again before it closed holds the
  // pictures of both openings.
  void Lock_Pictures(const std::vector<std::int32_t>& keys);
  // Clears the lock on every key the openings locked, then the activity bit; nothing when the
  // window holds none.
  void Unlock_Pictures();
  void Load_Shown_Picture();
};

}  // namespace korvo
