/*
 * Runs the print window from opening to closing. Load_Window loads the form, builds the helpers
 * for page operations, album files and printer metrics, and connects the controls, so it has to
 * come before any command. Both dialog entry points then fill the shared state_ and end in
 * Show_Window. Commands change the current album in state_ and finish through Page_Changed or
 * Refresh_Preview, and the view's refresh callback draws the page in Render. Two flags in state_,
 * Preview_Ready and Preview_Refresh_Enabled, hold back the sizing of the preview while things are
 * half set up.
 */
#include "print/print_preview.h"

#include <algorithm>
#include <array>

#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/printer.h"
#include "print/album_files.h"
#include "print/explorer_file_choosers.h"
#include "print/header_footer_margins_form.h"
#include "print/page_operations.h"
#include "print/page_texts.h"
#include "print/preview_render.h"
#include "rename_describe/rename_describe_interface.h"

namespace korvo {

namespace {

// Without list dialogs handed over, renaming and deleting custom templates changes nothing.
class No_Template_Dialogs final : public Print_Template_Dialogs {
 public:
  void Custom_Template_Rename_Dialog(std::vector<std::string>&, std::vector<std::string>&,
                                     std::int32_t&) override {}
  void Custom_Template_Delete_Dialog(std::vector<std::string>&, std::vector<std::string>&,
                                     std::int32_t&) override {}
};

// Tested as a bit of the shift mask, so a value of 3 counts as Ctrl just as 2 does.
constexpr std::int32_t Ctrl_Held = 2;
// Indexed by the help menu item's number less 101, so the order here must follow the menu's.
constexpr std::array<std::int32_t, 6> Help_Topics = {1350, 1360, 1370, 1380, 1390, 1400};

}  // namespace

// Members are built in the order the class declares them: state_ exists before form_ takes it, and
// choosers_ reads the member chooser_, not the parameter that was moved from. The unload hook is
// set once here, while the control handlers are connected at each load.
Print_Preview::Print_Preview(Korvo_Form_Interface& main_window,
                             std::function<zanExplorer_Form&()> chooser,
                             Rename_Describe_Window& names, Print_Preview_Needs needs)
    : main_(main_window),
      chooser_(std::move(chooser)),
      names_(names),
      state_(Custom_Template_File_Path()),
      form_(state_, main_window, needs),
      choosers_(std::make_unique<Explorer_File_Choosers>(chooser_)),
      template_dialogs_(needs.template_dialogs ? needs.template_dialogs
                                               : std::make_shared<No_Template_Dialogs>()),
      needs_drag_pointer_(needs.drag_pointer) {
  form_.On_Unload = [this] { Unloading(); };
}

Print_Preview::~Print_Preview() {
  // Unloads while all members are still alive, because Unloading uses files_. That member is
  // declared after form_ and would be destroyed before it.
  if (form_.Loaded()) form_.Unload();
}

void Print_Preview::Load_Window() {
  // A window that is already open keeps its helpers and handlers; running on would connect every
  // command a second time.
  if (form_.Loaded()) return;
  form_.Load();
  main_.Set_Form_Active(Print_Window_Activity_Bit, true);
  zanZoom_Interface& view = form_.View();
  view.SetAutoPaint(false);
  // The helpers are made anew at each load and stay in place after an unload. A non-null pointer
  // therefore does not mean that the window is open, which is why callers also ask form_.Loaded().
  operations_ = std::make_unique<Album_Operations>(state_, form_, form_, form_, main_, view);
  files_ = std::make_unique<Album_Files>(state_, form_, form_, main_, *choosers_,
                                         *template_dialogs_);
  metrics_ = std::make_unique<Printer_Page_Metrics>(platform::printer());
  // The catalogue in state_ outlives the window, so the file is read at the first opening only.
  // The flag is set before the read, so a read that fails is not tried again at the next opening.
  if (!templates_read_) {
    templates_read_ = true;
    files_->Read_Template_File(state_.Custom_Template_File_Path);
  }
  state_.File_Data_Formula_Index = -1;
  form_.Fill_File_Data_Formula_Combo();
  // The form now sees keys before the focused control does, so On_Key_Down works wherever the
  // focus is.
  form_.set_KeyPreview(true);
  Connect_Commands();
}

void Print_Preview::Connect_Commands() {
  form_.Apply_Selected_Template = [this] { operations_->Apply_Selected_Template(); };
  form_.Insert_Picture_Keys = [this](std::vector<std::int32_t>& keys, std::int32_t index) {
    operations_->Append_Picture_Keys(keys, static_cast<std::int32_t>(keys.size()), index);
  };
  zanZoom_Interface& view = form_.View();
  view.RefreshCallback.connect([this](platform::HDC hdc) { Render(hdc); });
  form_.Navigate_zanButtonPanel->ButtonPressed.connect(
      [this](int, int shift, std::int32_t, std::int32_t id) { Navigate_ButtonPressed(id, shift); });
  form_.Print_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Print_ButtonPressed(id); });
  form_.Insert_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Insert_ButtonPressed(id); });
  form_.Copy_Cut_Paste_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Copy_Cut_Paste_ButtonPressed(id); });
  // These three panels ignore the button id. Their handlers read the panel's selected button
  // instead, so one button press and the "apply to all" choice are judged from the state the panel
  // shows.
  form_.Orient_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Orient_ButtonPressed(); });
  form_.Layout_Order_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Layout_Order_ButtonPressed(); });
  form_.Optimize_Rotation_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Optimize_ButtonPressed(); });
  form_.Pictures_Per_Page_Combo->Click.connect([this] {
    platform::ComboBox& counts = *form_.Pictures_Per_Page_Combo;
    // Filling the list in code must not count as a choice, and without a selected row there is no
    // ItemData to read.
    if (state_.Updating_Controls || counts.ListIndex() < 0) return;
    form_.Fill_Template_Combo(counts.ItemData(counts.ListIndex()));
  });
  form_.Pictures_Per_Page_Template_Combo->Click.connect([this] {
    platform::ComboBox& list = *form_.Pictures_Per_Page_Template_Combo;
    if (list.ListIndex() >= 0) list.set_ToolTipText(list.List(list.ListIndex()));
  });
  form_.Header_Footer_Position_Combo->Click.connect([this] { form_.Option_Combo_Click(); });
  // A release over the page label marks pages for "Print Selected Pages": alone, a range with
  // Shift, or one page more or less with Ctrl.
  form_.Page_of_Pages_Label->MouseUp.connect(
      [this](int button, int shift, float, float) { operations_->Mark_Pages(button, shift); });
  form_.On_Key_Down = [this](int key, int shift) { Key_Down(key, shift); };
  Connect_Preview();
  const std::array<std::pair<const char*, void (Print_Preview::*)(std::int32_t)>, 3> menus = {
      {{"Print_Menu_Item", &Print_Preview::Print_Menu_Click},
       {"Options_Menu_Item", &Print_Preview::Options_Menu_Click},
       {"Help_Menu_Item", &Print_Preview::Help_Menu_Click}}};
  // Items below a top menu share one name and differ by Index, which is the number the three menu
  // handlers switch on. The number and the member pointer are copied into the handler because it
  // runs long after this loop has ended.
  for (const auto& top : form_.menus()) {
    for (const auto& item : top->items()) {
      for (const auto& [name, command] : menus) {
        if (item->Name() != name || item->separator()) continue;
        const std::int32_t number = item->Index();
        item->Click.connect([this, command = command, number](int) { (this->*command)(number); });
      }
    }
  }
}

// The held keys must still be in state_ here, since unlocking names the same pictures that were
// locked. files_ is tested because it is null until a load has got that far. Clearing
// Preview_Ready makes Set_Up_Preview_Surface return at once from now on.
void Print_Preview::Unloading() {
  if (files_) files_->Write_Custom_Templates_At_Unload();
  Lock_Held_Pictures(false);
  main_.Set_Form_Active(Print_Window_Activity_Bit, false);
  state_.Preview_Ready = false;
}

void Print_Preview::Lock_Held_Pictures(bool locked) {
  if (state_.Held_Picture_Count <= 0) return;
  // The span never reaches past the stored keys: a count of 5 with 3 keys gives 3.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(state_.Held_Picture_Count),
                                           state_.Held_Picture_Keys.size());
  main_.Set_Form_Enabled_Pictures_Locked(
      true, locked, std::span<const std::int32_t>(state_.Held_Picture_Keys.data(), count),
      Print_Window_Lock_Bits);
}

// The order matters: the keys go into state_ before Lock_Held_Pictures reads them, and the option
// lists are filled before the template chosen in them is applied. Preview_Ready stays false until
// Show_Window.
void Print_Preview::Preview_Print_Dialog(const Picture_Keys& keys) {
  Load_Window();
  state_.Preview_Ready = false;
  state_.First_Picture_Date = state_.Last_Picture_Date = No_Picture_Date;
  state_.Held_Picture_Keys = keys;
  state_.Held_Picture_Count = static_cast<std::int32_t>(keys.size());
  for (const std::int32_t key : keys) {
    const double date = main_.Return_Picture_File_Date(key);
    // The first key sets both dates, and later ones widen the range. Dates 12, 10 and 15 give
    // first 12 then 10, and last 12 then 15. Without keys both stay at No_Picture_Date.
    if (state_.First_Picture_Date == No_Picture_Date || date < state_.First_Picture_Date) {
      state_.First_Picture_Date = date;
    }
    if (state_.Last_Picture_Date == No_Picture_Date || date > state_.Last_Picture_Date) {
      state_.Last_Picture_Date = date;
    }
  }
  Lock_Held_Pictures(true);
  form_.Fill_Option_Combos();
  operations_->Apply_Selected_Template();
  form_.Update_Page_Label(true);
  form_.Show_Page_Options();
  form_.Place_Preview_Controls();
  form_.Fill_Film_Strip();
  state_.Current_Page_Mode_Used = false;
  state_.Preview_Refresh_Enabled = true;
  Show_Window();
}

void Print_Preview::Print_Album_Dialog(const std::string& path) {
  Load_Window();
  state_.First_Picture_Date = state_.Last_Picture_Date = No_Picture_Date;
  state_.Preview_Ready = false;
  form_.Fill_Option_Combos();
  // No template is applied on this path, because the pages come from the file. Locking waits for a
  // successful read, since only then are the album's held pictures known.
  if (!files_->Read_Album_File(path)) {
    form_.Unload();
    return;
  }
  Lock_Held_Pictures(true);
  state_.Preview_Refresh_Enabled = false;
  form_.Update_Page_Label(true);
  form_.Show_Page_Options();
  form_.Place_Preview_Controls();
  form_.Fill_Film_Strip();
  state_.Current_Page_Mode_Used = false;
  state_.Preview_Refresh_Enabled = true;
  Show_Window();
}

// Preview_Ready has to be set before the surface is set up, or Set_Up_Preview_Surface would return
// without sizing anything.
void Print_Preview::Show_Window() {
  form_.Show_Modeless();
  state_.Preview_Ready = true;
  Set_Up_Preview_Surface();
}

void Print_Preview::Append_Picture_Keys(const Picture_Keys& keys, std::int32_t insert_index) {
  if (!form_.Loaded() || !operations_) return;
  // The operation takes a vector it may change, while the caller's keys are const, so it works on
  // a copy.
  std::vector<std::int32_t> copy = keys;
  operations_->Append_Picture_Keys(copy, static_cast<std::int32_t>(copy.size()), insert_index);
}

void Print_Preview::Set_Focus() {
  if (form_.Loaded()) form_.SetFocus();
}

bool Print_Preview::Close_Window() {
  if (form_.Loaded()) form_.Unload();
  return true;
}

void Print_Preview::Set_Up_Preview_Surface() {
  if (!state_.Preview_Ready || !state_.Preview_Refresh_Enabled || !form_.Loaded()) return;
  platform::Printer& printer = platform::printer();
  const Album& album = state_.Current_Album;
  // Without pages the printer keeps its orientation.
  if (album.Has_Page(album.Current_Page)) {
    const std::int32_t orientation = album.Page(album.Current_Page).Orientation;
    // Set before Width and Height are read below, because the printer's page size follows its
    // orientation. Any other value leaves the printer as it is.
    if (orientation == Orientation_Portrait || orientation == Orientation_Landscape) {
      printer.set_Orientation(orientation);
    }
  }
  zanZoom_Interface& view = form_.View();
  // Painting is off until the new size and zoom are both in place, so the view does not draw the
  // page at an in-between scale.
  view.SetAutoPaint(false);
  view.SetDrawingSurface(printer.Width(), printer.Height(), 1.0f,
                         static_cast<std::int32_t>(form_.BackColor()));
  view.ZoomToFit();
  view.SetAutoPaint(true);
}

void Print_Preview::Refresh_Preview() {
  if (form_.Loaded()) form_.View().Refresh();
}

// Everything is gathered afresh on each repaint, so a command only has to change the album or a
// setting and refresh the view. metrics_ is null until the first load.
void Print_Preview::Render(platform::HDC hdc) {
  if (!form_.Loaded() || !metrics_) return;
  Render_Preview_Page(
      hdc, {state_, state_.Current_Album, form_, form_.View(), main_, platform::printer(),
            *metrics_, static_cast<std::int32_t>(form_.BackColor())});
}

void Print_Preview::Page_Changed(bool changed, bool first_page) {
  if (changed) {
    // Refilling and moving the controls may lead back to Set_Up_Preview_Surface, which does
    // nothing while this flag is off. It must be on again before the call below, or the surface
    // would keep the previous page's size.
    state_.Preview_Refresh_Enabled = false;
    form_.Update_Page_Label(first_page);
    form_.Show_Page_Options();
    form_.Place_Preview_Controls();
    state_.Preview_Refresh_Enabled = true;
    // A shape left from one page never edits a cell of another.
    if (form_.Return_Edit_Mode() == 2) form_.ClearSelection(true);
  }
  Set_Up_Preview_Surface();
  Refresh_Preview();
  form_.Focus_Preview();
}

void Print_Preview::Navigate_ButtonPressed(std::int32_t id, std::int32_t shift) {
  Album& album = state_.Current_Album;
  const std::int32_t before = album.Current_Page;
  const bool ctrl = (shift & Ctrl_Held) != 0;
  // Button 1 goes back and button 2 forward; Ctrl jumps to the end of that direction. On page 4 of
  // 10, button 2 leads to 5, or to 10 with Ctrl. At either end the page stays, and Page_Changed
  // only repaints and returns the focus.
  if (id == 1 && album.Current_Page > 1) album.Current_Page = ctrl ? 1 : album.Current_Page - 1;
  if (id == 2 && album.Current_Page < album.Page_Count()) {
    album.Current_Page = ctrl ? album.Page_Count() : album.Current_Page + 1;
  }
  Page_Changed(album.Current_Page != before);
}

void Print_Preview::Print_ButtonPressed(std::int32_t id) {
  const Album& album = state_.Current_Album;
  switch (id) {
    case 1: form_.Unload(); break;
    case 2: Print_Pages({album.Current_Page}); break;
    case 3: {
      std::vector<std::int32_t> pages, all;
      for (std::int32_t page = 1; page <= album.Page_Count(); ++page) {
        all.push_back(page);
        // Marked pages win over the whole album: with pages 2 and 4 of 4 marked, {2, 4} is
        // printed, and with none marked, 1 to 4.
        if (album.Page(page).Selected) pages.push_back(page);
      }
      Print_Pages(pages.empty() ? all : pages);
      break;
    }
    default: break;
  }
}

void Print_Preview::Print_Pages(const std::vector<std::int32_t>& pages) {
  if (!metrics_) return;
  const Page_Print_Sources sources{state_, state_.Current_Album, form_, main_, platform::printer(),
                                   *metrics_};
  try {
    // Declared inside the try block so that an error raised when the command ends, not just while
    // a page prints, still reaches the handler.
    platform::PrintCommandScope command;
    for (const std::int32_t page : pages) {
      if (!Print_Album_Page(page, sources)) break;
    }
  } catch (const platform::rt::RuntimeError& error) {
    // The file of the command could not be written as the command ended.
    platform::MsgBox(error.Description, platform::vbOKOnly + platform::vbExclamation);
  }
  // Returns the printer to the current page's orientation, whatever the printed pages left behind,
  // and sizes the preview from it.
  Set_Up_Preview_Surface();
  Refresh_Preview();
}

void Print_Preview::Insert_ButtonPressed(std::int32_t id) {
  Album& album = state_.Current_Album;
  if (id != 1 && id != 2) return;
  // On page 3 this gives 3 for "before" and 4 for "after". In an album without pages, where the
  // current page is 0, "before" gives 0, and the maximum below turns it into page 1.
  const std::int32_t at = album.Current_Page + (id == 2 ? 1 : 0);
  if (!operations_->Insert_Album_Page(at)) return;
  album.Current_Page = std::max<std::int32_t>(1, at);
  Page_Changed(true);
}

void Print_Preview::Copy_Cut_Paste_ButtonPressed(std::int32_t id) {
  Album& album = state_.Current_Album;
  switch (id) {
    case 1: operations_->Copy_Album_Page(); break;
    case 2:
      if (operations_->Cut_Album_Page()) {
        // Cutting page 5 of 5 moves to page 4. Cutting the only page leaves 0, for which
        // Update_Page_Label empties the label and disables both navigation buttons.
        if (album.Current_Page > album.Page_Count()) album.Current_Page = album.Page_Count();
        Page_Changed(true);
      }
      break;
    case 3:
    case 4: {
      const std::int32_t at = album.Current_Page + (id == 4 ? 1 : 0);
      if (operations_->Paste_Album_Page(at)) {
        album.Current_Page = std::max<std::int32_t>(1, at);
        Page_Changed(true);
      }
      break;
    }
    default: break;
  }
}

// Does not go through Set_Page_Setting, because orientation also changes the paper size and the
// side the film strip lies on. Updating_Controls is set while Show_Orientation presses the button
// in code, and that must not be taken for a command.
void Print_Preview::Orient_ButtonPressed() {
  if (state_.Updating_Controls) return;
  Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return;
  state_.Preview_Refresh_Enabled = false;
  const std::int32_t orientation =
      form_.Orient_zanButtonPanel->Get_Selected_Button_ID() == 2 ? 2 : 1;
  album.Page(album.Current_Page).Orientation = orientation;
  if (form_.Test_Apply_To_All()) {
    for (Album_Page& page : album.Pages) page.Orientation = orientation;
  }
  form_.Place_Preview_Controls();
  state_.Preview_Refresh_Enabled = true;
  Set_Up_Preview_Surface();
  Refresh_Preview();
  form_.Focus_Preview();
}

void Print_Preview::Layout_Order_ButtonPressed() {
  Set_Page_Setting(&Album_Page::Layout_Order,
                   [this] { return form_.Return_Layout_Order_Setting(); });
}

void Print_Preview::Optimize_ButtonPressed() {
  Set_Page_Setting(&Album_Page::Optimize_Rotation,
                   [this] { return form_.Return_Optimize_Rotation_Setting(); });
}

void Print_Preview::Set_Page_Setting(std::int32_t Album_Page::*field,
                                     const std::function<std::int32_t()>& read_setting) {
  if (state_.Updating_Controls) return;
  Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return;
  const std::int32_t value = read_setting();
  album.Page(album.Current_Page).*field = value;
  if (form_.Test_Apply_To_All()) {
    for (Album_Page& page : album.Pages) page.*field = value;
  }
  // Layout order and rotation leave the paper size alone, so a repaint is enough and the surface
  // is not set up again.
  Refresh_Preview();
  form_.Focus_Preview();
}

void Print_Preview::Print_Menu_Click(std::int32_t number) {
  Album& album = state_.Current_Album;
  switch (number) {
    case 101:
      // The album just read brings its own pictures, so they are locked and the film strip is
      // filled again before the first page is shown.
      if (files_->Read_Album_File(state_.Album_File_Name)) {
        Lock_Held_Pictures(true);
        form_.Fill_Film_Strip();
        Page_Changed(true, true);
      }
      break;
    case 102: files_->Write_Album_File(); break;
    case 201:
      if (operations_->Save_Page_As_Custom_Template(album.Current_Page)) {
        form_.Update_Custom_Count_Entry();
      }
      break;
    case 202: files_->Rename_Custom_Templates(); break;
    case 203: files_->Delete_Custom_Templates(); break;
    case 701: Print_Pages({album.Current_Page}); break;
    // Prints every page and ignores the marks, unlike button 3 of the print panel.
    case 702: {
      std::vector<std::int32_t> pages;
      for (std::int32_t page = 1; page <= album.Page_Count(); ++page) pages.push_back(page);
      Print_Pages(pages);
      break;
    }
    // The setup code works through this object's Print_Setup_Window side, which lets it resize and
    // repaint the preview and change the caption.
    case 801: Print_Setup(*this); break;
    case 802:
      if (Header_Footer_Margins_Form::instance().Margins_Dialog(
              state_.Page_Feed_Offset, state_.Page_Feed_Offset_From_Edge, state_.Binding_Margin,
              state_.Additional_Margin, state_.Picture_Margin)) {
        Refresh_Preview();
      }
      break;
    case 901: form_.Unload(); break;
    default: break;
  }
}

void Print_Preview::Options_Menu_Click(std::int32_t number) {
  Album& album = state_.Current_Album;
  switch (number) {
    case 101: {
      const bool accepted = Header_Footer_Margins_Form::instance().Header_Footer_Dialog(
          state_.Header_Content, state_.Header_Text, state_.Footer_Content, state_.Footer_Text);
      // The repaint is skipped only when the dialog was accepted while the position is 0.
      if (!accepted || form_.Return_Header_Footer_Position() != 0) Refresh_Preview();
      break;
    }
    case 201:
      if (names_.File_Data_Formula_Dialog()) form_.Fill_File_Data_Formula_Combo();
      Refresh_Preview();
      break;
    case 301:
      Prompt_Repeat_Count(album.Repeat_Count);
      // The pages are laid out again with the selected template whatever the prompt did, and the
      // view returns to page 1.
      operations_->Apply_Template_To_All_Pages(form_.Return_Selected_Template());
      form_.Update_Page_Label(true);
      form_.Update_Repeat_Count_Caption();
      Page_Changed(true, true);
      break;
    case 302: {
      // A count of 0 means that none has been chosen yet. A reflow cell count of 4 then proposes
      // 4, while 2 proposes 6; a count already set is kept.
      if (album.Series_Count == 0) {
        album.Series_Count = album.Reflow_Cell_Count >= 3 ? album.Reflow_Cell_Count : 6;
      }
      const bool accepted = Header_Footer_Margins_Form::instance().Gamma_Series_Dialog(
          album.Series_Count, album.Series_Minimum_Gamma, album.Series_Maximum_Gamma);
      if (platform::Menu* entry = form_.Menu_Entry("Options_Menu_Item", 302)) {
        // The check mark is the on/off state that Gamma_Series_Checked reads, so cancelling the
        // dialog also switches the series off. It is set before the repaint, which has to see the
        // new state.
        entry->set_Checked(accepted);
      }
      Refresh_Preview();
      break;
    }
    case 401:
    case 402:
      // No copy of these two settings is kept in state_: the check marks are read by
      // Return_Page_Binding_Side (401) and Header_Footer_Texts (402).
      if (platform::Menu* entry = form_.Menu_Entry("Options_Menu_Item", number)) {
        entry->set_Checked(!entry->Checked());
      }
      Refresh_Preview();
      break;
    default: break;
  }
}

void Print_Preview::Help_Menu_Click(std::int32_t number) {
  // Item 101 opens topic 1350 and item 106 topic 1400; numbers outside that range do nothing.
  const std::int32_t index = number - 101;
  if (index >= 0 && index < static_cast<std::int32_t>(Help_Topics.size())) {
    Show_Help_Topic(Help_Topics[static_cast<std::size_t>(index)]);
  }
}

}  // namespace korvo
