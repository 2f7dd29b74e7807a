/*
 * Runs the dialogs that edit picture descriptions, slide times, file names and the name tables,
 * all on one form made afresh for each dialog. A dialog opens the form in its mode, fills the
 * grid, shows it, reads the cells back and closes it, so cells must be read before Close. Picture
 * dialogs hand results to the caller's vectors and leave these unchanged when cancelled; name
 * tables are written straight into the program settings. Slide times and new names are checked
 * after each showing, and a refused entry shows the same form again with its cells intact.
 */
#include "rename_describe/rename_describe_dialogs.h"

#include <algorithm>

#include "foundation/settings.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/dialog_values.h"
#include "rename_describe/rename_describe_form.h"
#include "rename_describe/rename_preview.h"

namespace korvo {

namespace {

using platform::rt::Variant;

// The name tables' editors keep at least this many rows, and room for this many new entries
// below a longer table.
constexpr std::int32_t Name_Table_Rows = 16;
constexpr std::int32_t Name_Table_Spare_Rows = 4;

// The texts of one name table editor: the dialog's caption and the headers of the columns that
// hold each entry's Name and Value.
struct Name_Table_Design {
  const char* caption;
  const char* name_header;
  const char* text_header;
};

Name_Table_Design Design_Of(std::int32_t mode) {
  switch (mode) {
    case Rename_Pattern_Mode:
      return {"Enter Rename Pattern Name And Pattern Using Wildcards * ? # [ ]", "Pattern Name",
              "'Change Part Of File Name' Pattern"};
    case Rename_Formula_Mode:
      return {"Enter Rename Formula Using VBA Expression Syntax", "Formula Name",
              "'Change This Part To' Formula"};
    default:
      return {"Enter File Data Formula Using VBA Expression Syntax", "Formula Name",
              "'Change This Part To' Formula"};
  }
}

// Returns a reference into the program settings, not a copy, so assigning to it in
// Name_Table_Dialog changes the stored table at once.
Name_Table& Mode_Table(std::int32_t mode) {
  Settings_Globals& settings = Program_Settings();
  switch (mode) {
    case Rename_Pattern_Mode: return settings.Rename_Pattern_Table;
    case Rename_Formula_Mode: return settings.Rename_Formula_Table;
    default: return settings.File_Data_Formula_Table;
  }
}

// Empty and null cells read as an empty text and never reach CStr. Rebuild_Name_Table relies on
// this to drop rows that were never filled in.
std::string Cell_String(const zanGrid& grid, zanGrid::Long column, zanGrid::Long row) {
  const Variant value = grid.CellValue(column, row);
  if (value.is_empty() || value.is_null()) return {};
  return platform::rt::CStr(value);
}

}  // namespace

Rename_Describe_Dialogs::Rename_Describe_Dialogs(Korvo_Form_Interface& korvo) : korvo_(korvo) {}

Rename_Describe_Dialogs::~Rename_Describe_Dialogs() { Close(); }

// The mode goes into state_ before the form is constructed and loaded with it. The returned
// reference is good only until Close releases the form.
Rename_Describe_Form& Rename_Describe_Dialogs::Open(std::int32_t mode) {
  state_.Dialog_Mode = mode;
  form_ = platform::New<Rename_Describe_Form>(korvo_, state_);
  form_->Load();
  return *form_;
}

// May be called with no form open, as the destructor does after a finished dialog. A form that is
// already unloaded is only released.
void Rename_Describe_Dialogs::Close() {
  if (form_ == nullptr) return;
  if (form_->Loaded()) form_->Unload();
  form_.reset();
}

// ---- Descriptions and slide times ----

bool Rename_Describe_Dialogs::Picture_Dialog(std::int32_t mode, const Picture_Keys& keys,
                                             std::vector<Variant>& cells) {
  state_.Dialog_Mode = mode;
  // With no pictures no window opens and the caller sees the same false as for a cancelled dialog.
  if (keys.empty()) return false;
  state_.Current_Picture_Key = 0;
  Rename_Describe_Form& form = Open(mode);
  const bool describe = mode == Describe_Mode;
  form.Setup_Grid_Split(true);
  form.Rename_Describe_zanSplit->Refresh();
  const auto rows = static_cast<std::int32_t>(keys.size());
  form.Setup_Grid({{"Name", 8, describe ? 1.25f : 2.25f, false},
                   describe ? Grid_Column_Design{"Description", 8, 2.25f, true}
                            : Grid_Column_Design{"Slide Time(sec)", 4, 1.25f, true},
                   {"", 3, 0, false}},
                  rows);
  zanGrid& grid = *form.Rename_Describe_zanGrid;
  for (std::int32_t r = 1; r <= rows; ++r) {
    // Grid rows count from 1 and keys from 0: row 1 shows keys[0].
    const std::int32_t key = keys[static_cast<std::size_t>(r - 1)];
    grid.set_CellValue(1, r, Variant(korvo_.Return_Picture_File_Name(key)));
    if (describe) {
      grid.set_CellValue(2, r, Variant(korvo_.Return_Picture_Description(key)));
    } else if (const float seconds = korvo_.Return_Picture_Interval_In_Seconds(key); seconds > 0) {
      // A picture without a time of its own keeps an empty cell, which passes the check below and
      // is read back as 0, so an untouched row stays without a time.
      grid.set_CellValue(2, r, Variant(seconds));
    }
    grid.set_CellValue(3, r, Variant(key));
  }
  grid.set_AutoPaint(true);
  // A slide time the dialog cannot take brings it back as the person left it.
  const auto cells_usable = [&] {
    if (describe) return true;
    // Stops at the first refused row, so one message appears per attempt. For example, 4000 is
    // refused as above 3600, while 0 or an empty cell passes.
    for (std::int32_t r = 1; r <= rows; ++r) {
      const std::string refusal = Slide_Time_Refusal(grid.CellValue(2, r), Cell_String(grid, 1, r));
      if (refusal.empty()) continue;
      platform::MsgBox(refusal, platform::vbExclamation, platform::App::Title());
      return false;
    }
    return true;
  };
  bool executed = false;
  do {
    executed = describe ? form.Show_Dialog("Describe", "Describe")
                        : form.Show_Dialog("Slide Times", "Set Times");
  } while (executed && form.Loaded() && !cells_usable());
  // The cells live in the form's grid, so an accepted dialog counts only while the form is still
  // loaded.
  executed = executed && form.Loaded();
  if (executed) {
    // The cells are addressed by data row, which stays the caller's order however the
    // person sorted the rows shown.
    cells.clear();
    for (std::int32_t r = 1; r <= rows; ++r) cells.push_back(grid.CellValue(2, r));
  }
  Close();
  return executed;
}

// On success descriptions holds one text per key, in the order of keys; a cleared cell gives an
// empty text.
bool Rename_Describe_Dialogs::Describe_Dialog(const std::vector<std::int32_t>& keys,
                                              std::vector<std::string>& descriptions) {
  std::vector<Variant> cells;
  if (!Picture_Dialog(Describe_Mode, keys, cells)) return false;
  descriptions.clear();
  for (const Variant& cell : cells) {
    descriptions.push_back(cell.is_empty() || cell.is_null() ? std::string()
                                                             : platform::rt::CStr(cell));
  }
  return true;
}

// The unnamed last parameter is never written. On success slide_times has one entry per key, 0
// meaning no time of its own.
bool Rename_Describe_Dialogs::Slide_Time_Dialog(const Picture_Keys& keys,
                                                std::vector<float>& slide_times, float&) {
  std::vector<Variant> cells;
  if (!Picture_Dialog(Slide_Time_Mode, keys, cells)) return false;
  slide_times.clear();
  for (const Variant& cell : cells) slide_times.push_back(Slide_Time_From_Cell(cell));
  return true;
}

bool Rename_Describe_Dialogs::Rename_Dialog(const std::string& caption, const Picture_Keys& keys,
                                            std::vector<std::string>& new_names) {
  state_.Dialog_Mode = Rename_Mode;
  state_.Current_Picture_Key = 0;
  if (keys.empty()) return false;
  Rename_Describe_Form& form = Open(Rename_Mode);
  bool executed = false;
  {
    // The preview's handlers live on the form's controls: the form goes before the preview.
    Rename_Preview preview(form, state_, korvo_, keys);
    form.Setup_Grid_Split(true);
    form.Rename_Describe_zanSplit->Refresh();
    preview.Set_Up();
    const std::string title = caption.empty() ? std::string("Rename") : caption;
    // Accept_Names fills this local list, so names from a refused or cancelled attempt never reach
    // new_names.
    std::vector<std::string> names;
    // Refused names bring the dialog back as the person left it.
    do {
      executed = form.Show_Dialog(title, title);
    } while (executed && form.Loaded() && !preview.Accept_Names(names));
    executed = executed && form.Loaded();
    if (executed) new_names = std::move(names);
    Close();
  }
  return executed;
}

// ---- The name tables ----

bool Rename_Describe_Dialogs::Name_Table_Dialog(std::int32_t mode) {
  Rename_Describe_Form& form = Open(mode);
  form.Setup_Grid_Split(false);
  form.Rename_Describe_zanSplit->Refresh();
  const Name_Table_Design design = Design_Of(mode);
  Name_Table& table = Mode_Table(mode);
  // Entry 0 is not shown, so it is not counted. A table of 21 entries gives count 20 and 24 rows;
  // one of 17 gives 16 rows with none spare. An empty table gives -1, which skips the filling loop
  // and still shows 16 rows.
  const auto count = static_cast<std::int32_t>(table.size()) - 1;
  // A table longer than the usual rows (from a settings text or a configuration file) is
  // shown whole, so that "Done" loses none of it.
  const std::int32_t rows =
      count > Name_Table_Rows ? count + Name_Table_Spare_Rows : Name_Table_Rows;
  form.Setup_Grid({{design.name_header, 8, 1.25f, true}, {design.text_header, 8, 2.25f, true}},
                  rows);
  zanGrid& grid = *form.Rename_Describe_zanGrid;
  for (std::int32_t r = 1; r <= count; ++r) {
    grid.set_CellValue(1, r, Variant(table[static_cast<std::size_t>(r)].Name));
    grid.set_CellValue(2, r, Variant(table[static_cast<std::size_t>(r)].Value));
  }
  grid.set_AutoPaint(true);
  const bool executed = form.Show_Dialog(design.caption, "Done");
  if (form.Loaded()) form.Formula_Error_Frame->set_Visible(false);
  if (executed) {
    // In the order the rows are shown: a sort the person made orders the table.
    std::vector<Name_Table_Entry> entries;
    for (std::int32_t p = 1; p <= grid.Rows(); ++p) {
      const zanGrid::Long row = grid.Return_Domain_Row(p, 0);
      entries.push_back({Cell_String(grid, 1, row), Cell_String(grid, 2, row)});
    }
    // The old table is passed in for its entry 0, which the editor never shows. A row with only
    // the text "*.jpg" becomes an entry named "*.jpg"; a row with only a name is dropped.
    table = Rebuild_Name_Table(table, entries);
  }
  Close();
  return executed;
}

bool Rename_Describe_Dialogs::Rename_Pattern_Dialog() { return Name_Table_Dialog(Rename_Pattern_Mode); }

bool Rename_Describe_Dialogs::Rename_Formula_Dialog() { return Name_Table_Dialog(Rename_Formula_Mode); }

// This mode has no case of its own in Design_Of or Mode_Table and takes their default branches.
bool Rename_Describe_Dialogs::File_Data_Formula_Dialog() {
  return Name_Table_Dialog(File_Data_Formula_Mode);
}

}  // namespace korvo
