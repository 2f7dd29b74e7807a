// The print window's handlers of its face: the mode toolbars, the Apply button, the option
// lists, the design-size label and the film strip's rearranging, drags and drops.
#include <vector>

#include "controls/film_strip.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/settings.h"
#include "main_window/korvo_form_interface.h"
#include "picture_model/geometric_selection.h"
#include "platform/core/prompter.h"
#include "platform/forms/dragdrop.h"
#include "print/print_preview_form.h"

namespace korvo {

namespace {

// A drag that began in this program carries its own data; a drop from another program (a file
// manager's files) never stands for the main window's remembered drag.
bool Drag_From_This_Program() {
  // The first matching format settles it; a drag with no formats at all counts as foreign.
  for (const std::string& format : platform::drag_formats()) {
    if (format == platform::kInternalDragMime) return true;
  }
  return false;
}

// Tests the copy bit alone, so an effect that allows other operations besides copy still passes.
bool Copies(std::int32_t effect) { return (effect & platform::vbDropEffectCopy) != 0; }

}  // namespace

// The arguments of a toolbar press are dropped, because the handlers ask the panel for its
// selected button. The film strip's drag events keep theirs, since the effect and the drop index
// exist nowhere else.
void Print_Preview_Form::Connect_Handlers() {
  Design_Size_Label->Click.connect([this] { Design_Size_Label_Click(); });
  Apply_To_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Apply_To_ButtonPressed(); });
  Edit_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Edit_ButtonPressed(); });
  Apply_Template_Command->Click.connect([this] { Apply_Template_Command_Click(); });
  Binding_Margin_Combo->Click.connect([this] { Option_Combo_Click(); });
  File_Data_Position_Combo->Click.connect([this] { Option_Combo_Click(); });
  File_Data_Formula_Combo->Click.connect([this] { File_Data_Formula_Combo_Click(); });
  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  strip.ButtonOrderChanged.connect([this] { Film_Strip_Order_Changed(); });
  // Only an OLE drag that offers copy changes the remembered drag source.
  strip.InternalDrag.connect([this](bool ole_drag, std::int32_t effect) {
    if (ole_drag && Copies(effect)) Film_Strip_Drag_Started();
  });
  strip.QueryAcceptDrag.connect(
      [this](bool ole_drag, std::int32_t effect, bool& accept, bool& show_position) {
        // Both answers are outputs and are cleared first, so a drag that is not OLE is refused
        // without a drop mark.
        accept = show_position = false;
        if (ole_drag) accept = Film_Strip_Accepts_Drag(effect, show_position);
      });
  strip.ExternalDragDrop.connect([this](bool ole_drag, std::int32_t effect, std::int32_t index) {
    if (ole_drag) Film_Strip_Drop(effect, index);
  });
}

// Once button 2 has been chosen the flag stays set here, so each later press that selects button 1
// warns again. Starting with the flag clear, the presses 1, 2, 1 warn at the third only.
void Print_Preview_Form::Apply_To_ButtonPressed() {
  const std::int32_t pressed = Apply_To_zanButtonPanel->Get_Selected_Button_ID();
  state_.Current_Page_Mode_Used = state_.Current_Page_Mode_Used || pressed == 2;
  if (pressed == 1 && state_.Current_Page_Mode_Used) {
    platform::MsgBox(
        "Making page layout changes in Apply To All mode may \r\nclear any Apply To Current "
        "Page changes you have made.",
        platform::vbOKOnly);
  }
}

// Switches the strip and the view's tool together, then redraws. The strip is disabled while
// templates are edited, and an id other than 1 or 2 changes nothing.
void Print_Preview_Form::Edit_ButtonPressed() {
  zanZoom_Interface& view = View();
  switch (Edit_zanButtonPanel->Get_Selected_Button_ID()) {
    case 1:
      FilmStrip_zanButtonPanel->set_Enabled(-2, true);
      view.set_ZoomViewTool(1);
      view.Refresh();
      break;
    case 2:
      FilmStrip_zanButtonPanel->set_Enabled(-2, false);
      view.set_ZoomViewTool(6);
      // The view may have no selection, so the pointer is tested before it is used.
      if (const auto selection = view.zanZoomView_Selection()) selection->set_AllowRotation(false);
      view.Refresh();
      break;
    default:
      break;
  }
}

// Preview_Refresh_Enabled is false only while the callback changes the pages; the view is redrawn
// after it. The flag ends as true whatever it was before.
void Print_Preview_Form::Apply_Template_Command_Click() {
  state_.Preview_Refresh_Enabled = false;
  if (Apply_Selected_Template) Apply_Selected_Template();
  state_.Preview_Refresh_Enabled = true;
  zanZoom_Interface& view = View();
  if (Return_Edit_Mode() == 2) ClearSelection(false);
  view.Refresh();
  Focus_Preview();
}

// Clicks that arrive while code is filling the lists are ignored, so neither a redraw nor a change
// of focus happens halfway through an update.
void Print_Preview_Form::Option_Combo_Click() {
  if (state_.Updating_Controls) return;
  View().Refresh();
  Focus_Preview();
}

void Print_Preview_Form::File_Data_Formula_Combo_Click() {
  if (state_.Updating_Controls) return;
  // Falls back to -1, no formula, unless the table has at least two entries and one is chosen.
  // Fill_File_Data_Formula_Combo keeps the same limit.
  state_.File_Data_Formula_Index = -1;
  const platform::ComboBox& list = *File_Data_Formula_Combo;
  if (Program_Settings().File_Data_Formula_Table.size() > 1 && list.ListIndex() >= 0) {
    // The item data is the entry's position in the table, counted from 0.
    state_.File_Data_Formula_Index = list.ItemData(list.ListIndex());
  }
  View().Refresh();
  Focus_Preview();
}

// Takes the strip's order as the new order of the held pictures. Count and keys are replaced
// together, as Fill_Film_Strip reads the keys only up to the count.
void Print_Preview_Form::Film_Strip_Order_Changed() {
  if (state_.Updating_Controls) return;
  std::vector<std::int32_t> keys = state_.Held_Picture_Keys;
  state_.Held_Picture_Count = FilmStrip_zanButtonPanel->Get_ID_List(keys);
  state_.Held_Picture_Keys = keys;
}

void Print_Preview_Form::Film_Strip_Drag_Started() {
  main_.Set_Drag_Source(Drag_From_Print_Film_Strip);
}

// A drag from the strip itself falls to the default and is refused. The drop position is shown
// only for the main window's pictures, the one case where Film_Strip_Drop uses the index.
bool Print_Preview_Form::Film_Strip_Accepts_Drag(std::int32_t effect, bool& show_drop_position) {
  show_drop_position = false;
  if (!Copies(effect) || !Drag_From_This_Program()) return false;
  switch (main_.Return_Drag_Source()) {
    case Drag_From_Main_Window:
      show_drop_position = true;
      return true;
    case Drag_From_Preview_Page:
      return true;
    default:
      return false;
  }
}

// Repeats the checks of Film_Strip_Accepts_Drag, then either inserts the main window's selected
// pictures or takes the dragged picture off its page.
void Print_Preview_Form::Film_Strip_Drop(std::int32_t effect, std::int32_t drop_as_index) {
  if (!Copies(effect) || !Drag_From_This_Program()) return;
  switch (main_.Return_Drag_Source()) {
    case Drag_From_Main_Window: {
      std::vector<std::int32_t> selected;
      const std::int32_t count = main_.Return_Selected_Picture_Keys(selected, 0);
      // Entry 0 is skipped, so the list must be longer than the count: 3 keys need at least 4
      // entries, of which 1 to 3 are copied.
      if (count > 0 && static_cast<std::size_t>(count) < selected.size() && Insert_Picture_Keys) {
        // The main window's list counts from 1.
        std::vector<std::int32_t> keys(selected.begin() + 1, selected.begin() + 1 + count);
        Insert_Picture_Keys(keys,
                            Strip_Position_Of_Index(*FilmStrip_zanButtonPanel, drop_as_index));
      }
      break;
    }
    case Drag_From_Preview_Page: {
      const Album& album = state_.Current_Album;
      // Has_Page comes first because Page is asked for the slot count only when the page exists.
      // Slots count from 1.
      const bool on_page = album.Has_Page(album.Current_Page) && state_.Drag_Slot >= 1 &&
                           state_.Drag_Slot <= album.Page(album.Current_Page).Slot_Count();
      if (on_page && Clear_Drag_Slot) Clear_Drag_Slot();
      break;
    }
    default:
      break;
  }
}

}  // namespace korvo
