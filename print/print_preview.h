// Print_Preview: the print window as the program registers it, made once for the run. It
// holds the window state (margins, repeat count, gamma series, header and footer, the page
// clipboard and the template catalogue last from one opening to the next), loads its face on
// each opening and unloads it on each close.
//
// Opening on pictures holds them in the given order, locks them in the main window, lays them
// out with the template the lists choose and shows the first page; opening on an album file
// replaces the album (a cancelled or missing file closes the window again at once). While the
// window is open the main window's activity bit 4 is set. Closing writes the custom templates,
// unlocks the pictures, clears the bit and stores the window's place; it never asks anything,
// so Close_Window always answers that the window went.
//
// The commands of its toolbars and menus move between pages, insert, copy, cut and paste
// pages, change orientation, layout order and rotation, print (each print command one
// PrintCommandScope, stopping after a page whose printing failed), set up the printer, the
// margins, the header and footer, the repeat count and the gamma series, open and save albums
// and open help. The page preview is drawn on every repaint of the view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window/commands/editing_windows.h"
#include "print/page_geometry.h"
#include "print/page_printer.h"
#include "print/print_preview_form.h"
#include "print/print_window_state.h"

namespace korvo {

class Album_Files;
class Album_Operations;
class Explorer_File_Choosers;
class Korvo_Form_Interface;
class Rename_Describe_Window;
class zanExplorer_Form;

// The main window's activity bit of the print window.
inline constexpr std::int32_t Print_Window_Activity_Bit = 4;

class Print_Preview final : public Print_Preview_Window, private Print_Setup_Window {
 public:
  Print_Preview(Korvo_Form_Interface& main_window, std::function<zanExplorer_Form&()> chooser,
                Rename_Describe_Window& names, Print_Preview_Needs needs = {});
  ~Print_Preview() override;

  void Preview_Print_Dialog(const Picture_Keys& keys) override;
  void Append_Picture_Keys(const Picture_Keys& keys, std::int32_t insert_index) override;
  void Print_Album_Dialog(const std::string& path) override;
  void Set_Focus() override;
  bool Close_Window() override;

  Print_Preview_Form& Form() { return form_; }
  Print_Window_State& State() { return state_; }
  // The window's file commands; only while the window is loaded.
  Album_Files& Files() { return *files_; }

  // ---- Commands (public so that tests reach what a person does) ----
  void Navigate_ButtonPressed(std::int32_t id, std::int32_t shift);
  void Print_ButtonPressed(std::int32_t id);
  void Insert_ButtonPressed(std::int32_t id);
  void Copy_Cut_Paste_ButtonPressed(std::int32_t id);
  void Orient_ButtonPressed();
  void Layout_Order_ButtonPressed();
  void Optimize_ButtonPressed();
  void Print_Menu_Click(std::int32_t number);
  void Options_Menu_Click(std::int32_t number);
  void Help_Menu_Click(std::int32_t number);
  // Prints the pages in order inside one print command; stops after a page that failed.
  void Print_Pages(const std::vector<std::int32_t>& pages);
  void Set_Up_Preview_Surface() override;

  // ---- The preview (points in the view's image units) ----
  // The slot shown in the last cell that holds the point strictly inside; 0 when none.
  std::int32_t Slot_At_Point(float x, float y) const;
  // The first cell that holds the point strictly inside; 0 when none.
  std::int32_t Cell_At_Point(float x, float y) const;
  void Preview_Mouse_Down(std::int16_t button, std::int16_t shift, float x, float y);
  void Preview_Mouse_Up(std::int16_t button, std::int16_t shift, float x, float y);
  void Preview_Mouse_Move(std::int16_t button, std::int16_t shift, float x, float y);
  // A drop on the preview from the source (1 the main window's selection, 3 a picture of this
  // page, 5 the film strip's selected pictures): pictures fill the empty slots from the drop
  // slot on, or the dragged slot moves to the drop slot.
  void Drop_On_Preview(std::int32_t source, float x, float y);
  void Clear_Drag_Slot();
  void Query_Start_New_Selection(float x, float y, std::int32_t& id, float& left, float& top,
                                 float& right, float& bottom);
  void Key_Down(int key, int shift);

 private:
  // The current page's setting (and every page's under Apply To All) from the control that
  // shows it, read only when there is a page and the controls are not being filled.
  void Set_Page_Setting(std::int32_t Album_Page::*field,
                        const std::function<std::int32_t()>& read_setting);
  bool Is_Slot_Of_Page(std::int32_t slot) const;
  // The main window's drag source when the drag under way is one of the program's own that
  // offers copying; 0 otherwise.
  std::int32_t Offered_Drag_Source(std::int32_t effect);
  void Reset_Drag();
  void Connect_Preview();
  void Load_Window();
  void Connect_Commands();
  void Unloading();
  void Show_Window();
  void Lock_Held_Pictures(bool locked);
  // The page-change sequence: steps 1 to 5 when the page changed, then 6 to 8.
  void Page_Changed(bool changed, bool first_page = false);
  void Refresh_Preview() override;
  void Render(platform::HDC hdc);
  platform::Form& Setup_Owner() override { return form_; }
  void Update_Window_Caption() override { form_.Update_Window_Caption(); }

  Korvo_Form_Interface& main_;
  std::function<zanExplorer_Form&()> chooser_;
  Rename_Describe_Window& names_;
  Print_Window_State state_;
  Print_Preview_Form form_;
  std::unique_ptr<Explorer_File_Choosers> choosers_;
  std::shared_ptr<Print_Template_Dialogs> template_dialogs_;
  std::unique_ptr<Album_Operations> operations_;
  std::unique_ptr<Album_Files> files_;
  std::unique_ptr<Printer_Page_Metrics> metrics_;
  bool templates_read_ = false;
  std::function<std::shared_ptr<platform::Picture>()> needs_drag_pointer_;
};

}  // namespace korvo
