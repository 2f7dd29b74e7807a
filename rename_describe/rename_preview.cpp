/*
 * Runs the rename dialog's live preview: it fills the form's lists, grid and fields, and works out
 * the new names again after each edit. Field and list events lead to Compute_New_Names, which
 * gathers the fields, has Rename_Engine compute the names and writes them into the grid's second
 * column. Set_Up has to run before the preview means anything, and Accept_Names reads the finished
 * grid back at the end. The flag writing_ mutes the field handlers while the code itself changes a
 * box, and computing_ keeps computations from nesting.
 */
#include "rename_describe/rename_preview.h"

#include <utility>

#include "foundation/settings.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/forms/application.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {

namespace {

using platform::rt::Variant;

// The grid's columns: current name, new name, the person's own name, the hidden key.
constexpr zanGrid::Long Current_Column = 1, New_Column = 2, User_Column = 3, Key_Column = 4;

const Name_Table& Rename_Table_Of(std::int32_t mode) {
  return mode == Rename_Pattern_Mode ? Program_Settings().Rename_Pattern_Table
                                     : Program_Settings().Rename_Formula_Table;
}

// Entry 0 is the "(none)" entry, so the count is also the highest usable index: four entries give
// 3. An empty table gives -1, which callers catch by testing below 1 or above 0.
std::int32_t Count_Of(const Name_Table& table) { return static_cast<std::int32_t>(table.size()) - 1; }

// The grid's painting goes back on however a computation ends.
class Paint_Pause {
 public:
  // The earlier setting is not remembered: painting is on after the pause, whatever it was before.
  explicit Paint_Pause(zanGrid& grid) : grid_(grid) { grid_.set_AutoPaint(false); }
  ~Paint_Pause() { grid_.set_AutoPaint(true); }
  Paint_Pause(const Paint_Pause&) = delete;
  Paint_Pause& operator=(const Paint_Pause&) = delete;

 private:
  zanGrid& grid_;
};

}  // namespace

// The form, state and korvo objects are held by reference and must outlive this one. File names
// are read once here, in the order of keys, while path, date and width are fetched when a formula
// needs them. Connect comes last, so that engine_ exists before a handler can compute.
Rename_Preview::Rename_Preview(Rename_Describe_Form& form, Rename_Describe_State& state,
                               Korvo_Form_Interface& korvo, const Picture_Keys& keys)
    : form_(form), state_(state), korvo_(korvo) {
  std::vector<Rename_Row> rows;
  rows.reserve(keys.size());
  for (const std::int32_t key : keys) rows.push_back({korvo_.Return_Picture_File_Name(key), key});
  engine_ = std::make_unique<Rename_Engine>(
      std::move(rows),
      [this](std::int32_t key) {
        return Rename_Picture_Facts{korvo_.Return_Picture_Path(key),
                                    korvo_.Return_Picture_File_Date(key),
                                    korvo_.Return_Picture_Horz_Pixels(key)};
      },
      &formula_services_);
  Connect();
}

void Rename_Preview::Connect() {
  Rename_Describe_Form& f = form_;
  // This field decides where the serial digits are looked for, so its edits ask for a new scan.
  // The fields connected below do not affect the scan and pass false.
  f.Rename_Change_From_Text->Change.connect([this] {
    if (!writing_) Compute_New_Names(true);
  });
  for (auto* box : {&f.Rename_Change_To_Text, &f.File_Type_Text, &f.Reserialize_Interval_Text}) {
    (*box)->Change.connect([this] {
      if (!writing_) Compute_New_Names(false);
    });
  }
  f.Start_Numbering_Text->Change.connect([this] {
    if (writing_) return;
    // Set only for the person's own typing. If the code's own writes got this far, the first scan
    // would mark the field as edited and block every later scan.
    state_.Number_From_Edited = true;
    Compute_New_Names(false);
  });
  f.Reserialize_Check->Click.connect([this] {
    if (!writing_) Compute_New_Names(false);
  });
  f.Rename_Pattern_Combo->Click.connect([this] { Pattern_Click(); });
  f.Rename_Formula_Combo->Click.connect([this] { Formula_Click(); });
}

// Puts back the earlier value of writing_ instead of false, so a call made while the fields are
// already muted does not unmute them.
void Rename_Preview::Write_Field(platform::TextBox& box, const std::string& text) {
  const bool was_writing = writing_;
  writing_ = true;
  box.set_Text(text);
  writing_ = was_writing;
}

// ---- Set-up ----

void Rename_Preview::Fill_List(std::int32_t mode) {
  const bool patterns = mode == Rename_Pattern_Mode;
  platform::ComboBox& combo = patterns ? *form_.Rename_Pattern_Combo : *form_.Rename_Formula_Combo;
  std::int32_t& selected = patterns ? state_.Selected_Pattern : state_.Selected_Formula;
  // A list that is already filled is left alone, together with its selection.
  if (combo.ListCount() > 0) return;
  const Name_Table& table = Rename_Table_Of(mode);
  const std::int32_t count = Count_Of(table);
  if (count < 1) {
    selected = -1;
    return;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    combo.AddItem(table[static_cast<std::size_t>(i)].Name);
    // ItemData carries the table index, because list position and index differ: "(none)" has index
    // 0 but is added last.
    combo.set_ItemData(combo.NewIndex(), i);
  }
  combo.AddItem(table.front().Name);
  combo.set_ItemData(combo.NewIndex(), 0);
  // Index 0 is kept, as "(none)" is a valid choice. Nothing chosen yet (-1), or an index past the
  // end of the table, becomes the first real entry.
  if (selected < 0 || selected > count) selected = 1;
  for (int i = 0; i < combo.ListCount(); ++i) {
    if (combo.ItemData(i) == selected) combo.set_ListIndex(i);
  }
}

void Rename_Preview::Set_Up() {
  Rename_Describe_Form& f = form_;
  state_.Filling_Lists = true;
  Fill_List(Rename_Pattern_Mode);
  Fill_List(Rename_Formula_Mode);
  state_.Filling_Lists = false;

  const auto rows = static_cast<std::int32_t>(engine_->Rows().size());
  f.Setup_Grid({{"Current Name", 8, 1.25f, false},
                {"New Name", 8, 1.25f, false},
                {"OR User Name/Type", 8, 1.25f, true},
                {"", 3, 0, false}},
               rows);
  zanGrid& grid = *f.Rename_Describe_zanGrid;
  for (std::int32_t r = 1; r <= rows; ++r) {
    const Rename_Row& row = engine_->Rows()[static_cast<std::size_t>(r - 1)];
    grid.set_CellValue(Current_Column, r, Variant(row.Current_Name));
    grid.set_CellValue(Key_Column, r, Variant(row.Key));
  }
  grid.set_AutoPaint(true);
  engine_->Reset_Serials();
  state_.Lowest_Serial = state_.Highest_Serial = -1;
  state_.Common_Name_Prefix = engine_->Common_Name_Prefix();

  // The fields are filled with their handlers muted, so no computation sees them half set; one
  // call below computes for all of them.
  writing_ = true;
  const Name_Table& patterns = Program_Settings().Rename_Pattern_Table;
  if (state_.Selected_Pattern < 1 || state_.Selected_Pattern > Count_Of(patterns)) {
    f.Rename_Change_From_Text->set_Text(state_.Common_Name_Prefix);
    // The common prefix of a single picture is its whole base name, ready to be edited. With
    // several pictures To starts empty, and the engine gives no new names until it is filled.
    f.Rename_Change_To_Text->set_Text(rows == 1 ? state_.Common_Name_Prefix : std::string());
  } else {
    f.Rename_Change_From_Text->set_Text(patterns[static_cast<std::size_t>(state_.Selected_Pattern)].Value);
    f.Rename_Change_To_Text->set_Text("");
  }
  f.File_Type_Text->set_Text(engine_->Common_Extension());
  f.Reserialize_Interval_Text->set_Text("1");
  writing_ = false;
  // Must come before the computation, which skips the scan, and so leaves Number From unfilled,
  // while this flag is set.
  state_.Number_From_Edited = false;
  Compute_New_Names(true);

  platform::TextBox& to = *f.Rename_Change_To_Text;
  to.set_SelStart(0);
  // The selection length is counted in characters, not UTF-8 bytes. Number From below holds only
  // digits or nothing, so its byte size will do.
  to.set_SelLength(static_cast<int>(platform::text::to_u32(to.Text()).size()));
  to.set_TabIndex(0);
  platform::TextBox& number_from = *f.Start_Numbering_Text;
  number_from.set_SelStart(0);
  number_from.set_SelLength(static_cast<int>(number_from.Text().size()));
  number_from.set_TabIndex(1);
  f.Execute_Command->set_TabIndex(2);
  f.Rename_From_To_Frame->set_Visible(true);
}

// ---- The lists ----

void Rename_Preview::Pattern_Click() {
  if (state_.Filling_Lists) return;
  platform::ComboBox& combo = *form_.Rename_Pattern_Combo;
  const Name_Table& table = Rename_Table_Of(Rename_Pattern_Mode);
  state_.Selected_Pattern = -1;
  if (Count_Of(table) > 0 && combo.ListIndex() >= 0) {
    state_.Selected_Pattern = combo.ItemData(combo.ListIndex());
  }
  state_.Filling_Lists = true;
  const std::int32_t chosen = state_.Selected_Pattern;
  Write_Field(*form_.Rename_Change_From_Text,
              chosen >= 1 && chosen <= Count_Of(table) ? table[static_cast<std::size_t>(chosen)].Value
                                                       : state_.Common_Name_Prefix);
  state_.Filling_Lists = false;
  // Write_Field muted the From handler, so the computation is started here.
  Compute_New_Names(true);
}

void Rename_Preview::Formula_Click() {
  if (state_.Filling_Lists) return;
  platform::ComboBox& combo = *form_.Rename_Formula_Combo;
  state_.Selected_Formula = -1;
  if (Count_Of(Rename_Table_Of(Rename_Formula_Mode)) > 0 && combo.ListIndex() >= 0) {
    state_.Selected_Formula = combo.ItemData(combo.ListIndex());
  }
  Compute_New_Names(true);
}

// ---- Computing ----

Rename_Fields Rename_Preview::Read_Fields() const {
  const Rename_Describe_Form& f = form_;
  Rename_Fields fields;
  fields.From = f.Rename_Change_From_Text->Text();
  fields.To = f.Rename_Change_To_Text->Text();
  // The upper bound matters because the selection outlives the dialog and the table may be shorter
  // by now. Index 0, "(none)", counts as no pattern.
  fields.Use_Pattern = state_.Selected_Pattern >= 1 &&
                       state_.Selected_Pattern <= Count_Of(Rename_Table_Of(Rename_Pattern_Mode));
  const Name_Table& formulas = Rename_Table_Of(Rename_Formula_Mode);
  if (state_.Selected_Formula >= 1 && state_.Selected_Formula <= Count_Of(formulas)) {
    fields.Formula = formulas[static_cast<std::size_t>(state_.Selected_Formula)].Value;
  }
  fields.File_Type = f.File_Type_Text->Text();
  fields.Number_From = f.Start_Numbering_Text->Text();
  fields.Renumber = f.Reserialize_Check->Value() == platform::vbChecked;
  fields.Interval = f.Reserialize_Interval_Text->Text();
  return fields;
}

void Rename_Preview::Compute_New_Names(bool Rescan_Serials) {
  // A long formula lets window messages through while it runs; an edit that arrives then is
  // computed once the running computation has written its names, so the last edit wins.
  if (computing_) {
    recompute_ = true;
    // A waiting request for a scan is kept even when a later edit does not need one.
    rescan_ = rescan_ || Rescan_Serials;
    return;
  }
  computing_ = true;
  try {
    Compute_Once(Rescan_Serials);
    while (recompute_) {
      // Cleared before the run, so an edit arriving during it earns another pass. Several edits in
      // one run share a pass, since the fields are read afresh.
      recompute_ = false;
      Compute_Once(std::exchange(rescan_, false));
    }
  } catch (...) {
    // Without this reset, computing_ would stay true and every later call would return at once.
    computing_ = recompute_ = rescan_ = false;
    throw;
  }
  computing_ = false;
}

void Rename_Preview::Compute_Once(bool Rescan_Serials) {
  Rename_Describe_Form& f = form_;
  Rename_Fields fields = Read_Fields();
  if (Rescan_Serials && !state_.Number_From_Edited) {
    engine_->Scan_Serials(fields.From, fields.Use_Pattern);
    const std::int64_t lowest = engine_->Lowest_Serial();
    // The cast cannot overflow, as the scan ignores numbers from 2147483647 up.
    state_.Lowest_Serial = static_cast<std::int32_t>(lowest);
    state_.Highest_Serial = static_cast<std::int32_t>(engine_->Highest_Serial());
    // Names ending in 12 and 15 put 12 here; if the person then types 20, the offset is 8 and the
    // serials become 20 and 23.
    Write_Field(*f.Start_Numbering_Text, lowest >= 0 ? std::to_string(lowest) : std::string());
    f.Start_Numbering_Text->set_Enabled(lowest >= 0);
    // The fields were read before the scan, so the old Number From has to be replaced.
    fields.Number_From = f.Start_Numbering_Text->Text();
  }

  zanGrid& grid = *f.Rename_Describe_zanGrid;
  std::vector<std::size_t> order;
  order.reserve(engine_->Rows().size());
  for (zanGrid::Long p = 1; p <= grid.Rows(); ++p) {
    // Turns a shown position into a data row. If the grid shows rows 3, 1, 2, order is 2, 0, 1,
    // and renumbering from 10 gives the third picture 10.
    const zanGrid::Long row = grid.Return_Domain_Row(p, 0);
    if (row >= 1) order.push_back(static_cast<std::size_t>(row - 1));
  }
  Rename_Preview_Names names;
  {
    Paint_Pause pause(grid);
    names = engine_->Compute(fields, order);
    for (std::size_t i = 0; i < names.New_Names.size(); ++i) {
      // Results are in data row order, whatever the sort. Rows without a new name get an empty
      // text, which clears the name of an earlier computation.
      grid.set_CellValue(New_Column, static_cast<zanGrid::Long>(i + 1), Variant(names.New_Names[i]));
    }
  }
  if (names.Formula_Error) {
    platform::MsgBox(*names.Formula_Error, platform::vbExclamation, platform::App::Title());
  }
}

// Takes the names as the grid holds them, without computing again. The names argument is changed
// only on success; a refusal shows a message and returns false.
bool Rename_Preview::Accept_Names(std::vector<std::string>& names) {
  zanGrid& grid = *form_.Rename_Describe_zanGrid;
  const std::string file_type = form_.File_Type_Text->Text();
  std::vector<std::string> effective;
  // Cells are addressed by data row, which is the caller's order whatever the sort shown.
  for (zanGrid::Long r = 1; r <= grid.Rows(); ++r) {
    effective.push_back(Rename_Engine::Effective_Name(grid.CellText(New_Column, r),
                                                      grid.CellText(User_Column, r), file_type,
                                                      grid.CellText(Current_Column, r)));
  }
  const Rename_Refusal refusal = engine_->Check(effective);
  if (refusal.Invalid_Row >= 0) {
    // Invalid_Row counts from 0, grid rows from 1. This test comes first because Check stops at an
    // invalid name, before it counts duplicates.
    platform::MsgBox(Invalid_Name_Message(grid.CellText(Current_Column, refusal.Invalid_Row + 1)),
                     platform::vbExclamation, platform::App::Title());
    return false;
  }
  // Pairs are counted, not rows: three rows given the same name, one no picture has yet, make 0 +
  // 1 + 2 = 3.
  if (refusal.Duplicate_Pairs > 0) {
    platform::MsgBox(Duplicates_Message(refusal.Duplicate_Pairs), platform::vbInformation,
                     "File name collisions");
    return false;
  }
  names = std::move(effective);
  return true;
}

}  // namespace korvo
