// The print window's lists: picture counts and templates, the three position lists, the
// file-data formulas and the film strip of held pictures.
#include <string>

#include "controls/film_strip.h"
#include "foundation/settings.h"
#include "main_window/korvo_form_interface.h"
#include "print/print_preview_form.h"
#include "print/updating_controls.h"

namespace korvo {

namespace {

// The number goes to the entry just added, so NewIndex must be read before another entry is added.
void Add_Entry(platform::ComboBox& list, const std::string& text, std::int32_t number) {
  list.AddItem(text);
  list.set_ItemData(list.NewIndex(), number);
}

// Looks at the last entry only, which relies on custom templates standing at the end of the
// catalogue.
bool Has_Custom_Templates(const Template_Catalogue& catalogue) {
  return !catalogue.empty() && catalogue.back().Kind == Template_Custom;
}

}  // namespace

// Fills the lists in dependent order: the chosen count decides the templates, and the chosen
// template decides the orientation shown. Preview_Refresh_Enabled is left false for the caller.
void Print_Preview_Form::Fill_Option_Combos() {
  {
    Updating_Controls_Scope updating(state_);
    state_.Preview_Refresh_Enabled = false;
    // The preferred count is the number of held pictures, at most 4: 3 held pictures ask for 3 per
    // page, 9 ask for 4.
    const std::int32_t target = std::min(state_.Held_Picture_Count, 4);
    platform::ComboBox& counts = *Pictures_Per_Page_Combo;
    counts.Clear();
    if (Has_Custom_Templates(state_.Catalogue)) Add_Entry(counts, "Custom", 0);
    std::int32_t running = 0;
    int remembered = -1;
    for (const Page_Template& entry : state_.Catalogue) {
      // Lists a count only when it exceeds the last one listed. Built-in cell counts 1, 2, 2, 4
      // give the entries 1, 2 and 4; a smaller count after a larger one would be left out.
      if (entry.Kind != Template_Built_In || entry.Cell_Count() <= running) continue;
      running = entry.Cell_Count();
      Add_Entry(counts, std::to_string(running) + " per page", running);
      if (running == target) remembered = counts.NewIndex();
    }
    // Without an exact match the first entry is taken, which is Custom when there are custom
    // templates.
    const int chosen = remembered >= 0 ? remembered : 0;
    if (counts.ListCount() > 0) {
      counts.set_ListIndex(chosen);
      Fill_Template_Combo(counts.ItemData(chosen));
    }
    Fill_Position_Combo(*Binding_Margin_Combo, 4, 0);
    Fill_Position_Combo(*File_Data_Position_Combo, 4, 0);
    Fill_Position_Combo(*Header_Footer_Position_Combo, 2, 0);
    Update_Repeat_Count_Caption();
    const std::int32_t selected = Return_Selected_Template();
    // The selected template is a catalogue position counted from 1, so it is checked before 1 is
    // subtracted.
    if (Is_Catalogue_Position(state_.Catalogue, selected)) {
      Show_Orientation(state_.Catalogue[static_cast<std::size_t>(selected - 1)].Orientation);
    }
  }
  // Cleared outright, whatever it was before the scope above, and before the caption is updated.
  state_.Updating_Controls = false;
  Update_Window_Caption();
}

void Print_Preview_Form::Update_Custom_Count_Entry() {
  Updating_Controls_Scope updating(state_);
  platform::ComboBox& counts = *Pictures_Per_Page_Combo;
  const bool custom = Has_Custom_Templates(state_.Catalogue);
  // Number 0 marks the Custom entry; a built-in count is always above 0.
  const bool listed = counts.ListCount() > 0 && counts.ItemData(0) == 0;
  if (custom && !listed) {
    counts.AddItem("Custom", 0);
    counts.set_ItemData(0, 0);
  } else if (!custom && listed) {
    counts.RemoveItem(0);
  }
  // Covers the first entry and no choice at all. The template list is refilled even if the first
  // entry was already chosen, since the catalogue may have changed.
  if (counts.ListIndex() < 1 && counts.ListCount() > 0) {
    counts.set_ListIndex(0);
    Fill_Template_Combo(counts.ItemData(0));
  }
}

// A count below 1 lists the custom templates; any other count lists every template with that many
// cells, custom ones included.
void Print_Preview_Form::Fill_Template_Combo(std::int32_t count) {
  Updating_Controls_Scope updating(state_);
  platform::ComboBox& list = *Pictures_Per_Page_Template_Combo;
  list.Clear();
  for (std::size_t i = 0; i < state_.Catalogue.size(); ++i) {
    const Page_Template& entry = state_.Catalogue[i];
    const bool listed =
        count < 1 ? entry.Kind == Template_Custom : entry.Cell_Count() == count;
    if (!listed) continue;
    // The item data is the catalogue position counted from 1: the entry at index 4 is stored as 5.
    // An unnamed template shows its ID.
    Add_Entry(list, entry.Name.empty() ? entry.ID : entry.Name, static_cast<std::int32_t>(i + 1));
  }
  if (list.ListCount() > 0) {
    list.set_ListIndex(0);
    list.set_ToolTipText(list.List(0));
  }
}

// Kind 2 offers pairs of sides under the codes 1 and 3, so code 2 or 4 finds no entry there and
// leaves the list without a choice.
void Print_Preview_Form::Fill_Position_Combo(platform::ComboBox& list, std::int32_t kind,
                                             std::int32_t code) {
  Updating_Controls_Scope updating(state_);
  list.Clear();
  Add_Entry(list, "(none)", 0);
  if (kind == 2) {
    Add_Entry(list, "Left/Right", 1);
    Add_Entry(list, "Top/Bottom", 3);
  } else {
    Add_Entry(list, "Left", 1);
    Add_Entry(list, "Right", 2);
    Add_Entry(list, "Top", 3);
    Add_Entry(list, "Bottom", 4);
  }
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.ItemData(i) == code) {
      list.set_ListIndex(i);
      return;
    }
  }
  list.set_ListIndex(-1);
}

// Rebuilt at every call, so that formulas added or deleted in their editor show at once and
// the window's index never points past the table.
void Print_Preview_Form::Fill_File_Data_Formula_Combo() {
  Updating_Controls_Scope updating(state_);
  platform::ComboBox& list = *File_Data_Formula_Combo;
  list.Clear();
  const Name_Table& table = Program_Settings().File_Data_Formula_Table;
  // Made signed before 1 is subtracted, so an empty table gives -1 and not a huge number.
  const auto upper = static_cast<std::int32_t>(table.size()) - 1;
  if (upper < 1) {
    state_.File_Data_Formula_Index = -1;
    return;
  }
  for (std::int32_t i = 0; i <= upper; ++i) {
    Add_Entry(list, table[static_cast<std::size_t>(i)].Name, i);
  }
  // An index past a shortened table returns to the first entry: index 3 with 3 entries left
  // becomes 0.
  if (state_.File_Data_Formula_Index < 0 || state_.File_Data_Formula_Index > upper) {
    state_.File_Data_Formula_Index = 0;
  }
  list.set_ListIndex(state_.File_Data_Formula_Index);
}

void Print_Preview_Form::Fill_Film_Strip() {
  Updating_Controls_Scope updating(state_);
  // Never reads past the keys: a count of 5 with 3 keys shows 3, a negative count shows none.
  const auto count = static_cast<std::size_t>(
      std::clamp<std::int32_t>(state_.Held_Picture_Count, 0,
                               static_cast<std::int32_t>(state_.Held_Picture_Keys.size())));
  // The namespace is needed because the member of the same name hides the free function.
  korvo::Fill_Film_Strip(*FilmStrip_zanButtonPanel,
                         std::span<const std::int32_t>(state_.Held_Picture_Keys.data(), count),
                         [this](std::int32_t key) {
                           Film_Strip_Picture picture;
                           picture.thumbnail = main_.Return_Thumbnail_Picture(key, 0);
                           picture.tooltip = main_.Return_Picture_Path(key);
                           return picture;
                         });
}

}  // namespace korvo
