// Print_Preview_Form: the print window's face. A left column of toolbars and lists (Apply To
// and Edit, the page templates with Apply, Orient, Optimize, Layout Order, Insert and
// Copy/Cut/Paste, the page option positions, the file-data caption, and at the bottom Print and
// Navigate with the two-line page label between Previous and Next) beside the page preview,
// with the film strip of held pictures along its right edge for a portrait page or its bottom
// edge for a landscape one.
//
// Loading creates the controls at their design rectangles (twips of the 12-twips-per-pixel
// design), the three menus with their numbered entries, scales the left column to the screen
// and moves the preview area right by what the column grew, and builds the nine toolbars and
// the film strip. The window never gets smaller than its design size and comes back where it
// was left ("Korvo-Print-Preview"). It holds the window state of the whole run by reference;
// the controls go with each unload.
//
// The readers and display routines that the album operations and the page rendering call are
// the window's implementations of Print_Window_Controls and Preview_Page_Options; they read
// the controls as they stand and set Updating_Controls while they change them, so that the
// controls' own handlers keep quiet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/button_panel.h"
#include "foundation/windows/sizable_window.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "print/preview_render.h"
#include "print/print_window_parts.h"
#include "print/print_window_state.h"

namespace korvo {

class Korvo_Form_Interface;
class zanZoom;
class zanZoom_Interface;

// What the program hands the window besides the state and the main window.
struct Print_Preview_Needs {
  // The pointer a dragged picture shows (the program's "IDC_DRAG_PICTURE"); none when empty.
  std::function<std::shared_ptr<platform::Picture>()> drag_pointer;
  // The list dialogs that rename and delete custom templates; without them Rename and Delete
  // Custom Template change nothing.
  std::shared_ptr<Print_Template_Dialogs> template_dialogs;
};

// Drag sources as the main window remembers them.
inline constexpr std::int32_t Drag_From_Main_Window = 1;
inline constexpr std::int32_t Drag_From_Preview_Page = 3;
inline constexpr std::int32_t Drag_From_Print_Film_Strip = 5;

class Print_Preview_Form : public platform::Form,
                           public Print_Window_Controls,
                           public Preview_Page_Options,
                           public Print_Film_Strip,
                           public Print_Shape_Selection {
 public:
  Print_Preview_Form(Print_Window_State& state, Korvo_Form_Interface& main_window,
                     Print_Preview_Needs needs = {});
  ~Print_Preview_Form() override;

  // ---- Controls ----
  platform::Ctl<platform::Shape> Apply_To_Shape, Preview_Shape;
  platform::Ctl<platform::Label> Design_Size_Label, Binding_Margin_Label,
      Header_Footer_Position_Label, File_Data_Position_Label, Page_of_Pages_Label;
  platform::Ctl<platform::Frame> Page_Template_Frame, Page_Option_Positions_Frame,
      File_Data_Frame, Page_of_Pages_Frame;
  platform::Ctl<platform::ComboBox> Pictures_Per_Page_Combo, Pictures_Per_Page_Template_Combo,
      Binding_Margin_Combo, Header_Footer_Position_Combo, File_Data_Position_Combo,
      File_Data_Formula_Combo;
  platform::Ctl<platform::CommandButton> Apply_Template_Command;
  platform::Ctl<zanButtonPanel> Apply_To_zanButtonPanel, Edit_zanButtonPanel,
      Orient_zanButtonPanel, Optimize_Rotation_zanButtonPanel, Layout_Order_zanButtonPanel,
      Insert_zanButtonPanel, Copy_Cut_Paste_zanButtonPanel, Print_zanButtonPanel,
      Navigate_zanButtonPanel, FilmStrip_zanButtonPanel;
  platform::Ctl<zanZoom> Preview_zanZoom;
  // The page preview through its interface: everything but the placing and focusing of
  // Preview_zanZoom goes through it.
  zanZoom_Interface& View() const;

  // A menu entry by its menu's name ("Print_Menu_Item") and number (701); null when none.
  platform::Menu* Menu_Entry(std::string_view menu, std::int32_t number) const;
  // A button panel of the design by its name; null when none.
  zanButtonPanel* Panel(std::string_view name) const;
  // The growth of the left column when it was scaled at loading, in twips.
  std::int32_t Column_Growth() const { return column_growth_; }
  Print_Window_State& State() { return state_; }

  // Shows the window modeless; shown smaller than its design size in either direction, it gets
  // exactly the design width and height at its top-left corner.
  void Show_Modeless();

  // ---- Lists ----
  void Fill_Option_Combos();
  void Update_Custom_Count_Entry() override;
  void Fill_Template_Combo(std::int32_t count);
  // kind 2: "(none)", "Left/Right", "Top/Bottom"; any other: "(none)", "Left" .. "Bottom".
  void Fill_Position_Combo(platform::ComboBox& list, std::int32_t kind, std::int32_t code);
  void Fill_File_Data_Formula_Combo();
  void Fill_Film_Strip();

  // ---- Readers ----
  std::int32_t Return_Binding_Margin_Setting();
  std::int32_t Return_Page_Binding_Side(std::int32_t page) override;
  std::int32_t Return_Header_Footer_Position() override;
  std::int32_t Return_Caption_Position() override;
  std::int32_t Return_Selected_Template() override;
  std::int32_t Return_Layout_Order_Setting() override;
  std::int32_t Return_Optimize_Rotation_Setting() override;
  bool Test_Apply_To_All() override;
  std::int32_t Return_Edit_Mode() override;
  bool Gamma_Series_Checked() override;
  bool Header_Footer_Texts(std::int32_t page, std::array<std::string, 6>& texts) override;
  std::string File_Data_Caption(std::int32_t picture_key) override;

  // ---- Display ----
  void Update_Page_Label(bool go_to_first_page) override;
  void Show_Page_Options();
  void Show_Orientation(std::int32_t orientation) override;
  void Show_Layout_Order(std::int32_t order);
  void Show_Optimize_Rotation(std::int32_t rotation);
  void Update_Repeat_Count_Caption();
  void Update_Window_Caption();
  void Focus_Preview();
  void Place_Preview_Controls() override;
  void Set_Layout_Order_Panel_Visible(bool visible) override;
  void Set_Print_Pages_Tooltip(std::string_view tooltip) override;

  // ---- Handlers (public so that tests reach what a person does) ----
  void Design_Size_Label_Click();
  void Apply_To_ButtonPressed();
  void Edit_ButtonPressed();
  void Apply_Template_Command_Click();
  void Option_Combo_Click();
  void File_Data_Formula_Combo_Click();
  void Film_Strip_Order_Changed();
  void Film_Strip_Drag_Started();
  bool Film_Strip_Accepts_Drag(std::int32_t effect, bool& show_drop_position);
  void Film_Strip_Drop(std::int32_t effect, std::int32_t drop_as_index);

  // ---- The film strip and the preview's shape, for the album operations ----
  void Add_Button(std::int32_t id, std::string_view tooltip, const Pinned_Bitmap& picture,
                  std::int32_t index) override;
  std::int32_t Get_ID_List(std::vector<std::int32_t>& ids) override;
  void set_AutoPaint(bool on) override;
  void Clear_Buttons() override;
  std::int32_t SelectionID() override;
  void set_SelectionID(std::int32_t id) override;
  void GetSelectionBoundingBox(float& left, float& top, float& right, float& bottom) override;
  void ClearSelection(bool suppress_events) override;

  // Runs first when the window unloads (the window object's own closing steps).
  std::function<void()> On_Unload;
  // Every key pressed in the window, before its controls see it (key code, shift state).
  std::function<void(int key, int shift)> On_Key_Down;

  // What the commands of the window run for the person (the page operations, the drop on the
  // film strip); set by the window that wires the commands. Empty: nothing happens. A drop's
  // insert_index is a position among the held pictures (from 1; past the last one appends).
  std::function<void()> Apply_Selected_Template;
  std::function<void(std::vector<std::int32_t>& keys, std::int32_t insert_index)>
      Insert_Picture_Keys;
  std::function<void()> Clear_Drag_Slot;

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyUp(int& KeyCode, int Shift) override;

 private:
  void Create_Design_Controls();
  void Create_Menus();
  void Size_To_Design_Controls();
  void Scale_Left_Column();
  void Build_Toolbars();
  void Place_Page_Label();
  void Set_Up_Preview_Area();
  void Connect_Handlers();
  float Pixels_To_Units_X(float pixels);
  float Pixels_To_Units_Y(float pixels);

  Print_Window_State& state_;
  Korvo_Form_Interface& main_;
  Print_Preview_Needs needs_;
  Sizable_Window_Layout layout_{"Korvo-Print-Preview"};
  std::int32_t column_growth_ = 0;
  bool face_ready_ = false;
};

}  // namespace korvo
