// Rename_Preview: the rename dialog's fields and grid on a Rename_Describe_Form, tied to a
// Rename_Engine. It fills the pattern and formula lists, the grid (current name, new name,
// the person's own name, the hidden key) and the fields from the pictures' names, recomputes
// the new names whenever a field changes, and on Execute decides whether the names may be
// returned.
//
// Edits of From and the choice of a pattern or formula scan the names for serials again,
// unless the person has typed a "Number From" of their own in this dialog; the other fields
// only recompute. The preview's own writes into the fields (at set-up, a pattern's text
// into From, the scan's lowest serial into "Number From") recompute once, not once per
// field, and are no edit of the person's.
//
// Messages: a chosen formula that does not compile shows its error (exclamation icon, the
// application's title) at every computation. On Execute, a name that is not a single file
// name shows which picture's new name it is (exclamation icon), and duplicate or colliding
// names show their count ("File name collisions", information icon); either way the names
// are refused and the dialog is shown again as the person left it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formulas/window_host/window_formula_services.h"
#include "main_window/commands/editing_windows.h"
#include "main_window/korvo_form_interface.h"
#include "rename_describe/rename_describe_state.h"
#include "rename_describe/rename_engine.h"

namespace platform {
class TextBox;
}

namespace korvo {

class Rename_Describe_Form;

class Rename_Preview {
 public:
  // The form must be loaded and in Rename_Mode, and must be let go before the preview.
  Rename_Preview(Rename_Describe_Form& form, Rename_Describe_State& state,
                 Korvo_Form_Interface& korvo, const Picture_Keys& keys);
  Rename_Preview(const Rename_Preview&) = delete;
  Rename_Preview& operator=(const Rename_Preview&) = delete;

  // Fills the lists, the grid and the fields and computes the first preview.
  void Set_Up();
  // Fills the new-name column from the fields; Rescan_Serials scans the names again unless
  // the person typed a "Number From".
  void Compute_New_Names(bool Rescan_Serials);
  // On Execute: true with one name per key in the caller's order (empty: keep the name)
  // when none is refused; otherwise shows why and answers false.
  bool Accept_Names(std::vector<std::string>& names);

 private:
  void Fill_List(std::int32_t mode);
  void Connect();
  void Pattern_Click();
  void Formula_Click();
  void Compute_Once(bool Rescan_Serials);
  Rename_Fields Read_Fields() const;
  // Sets a field's text without taking it for an edit of the person's.
  void Write_Field(platform::TextBox& box, const std::string& text);

  Rename_Describe_Form& form_;
  Rename_Describe_State& state_;
  Korvo_Form_Interface& korvo_;
  Window_Formula_Services formula_services_;  // before the engine, which holds it
  std::unique_ptr<Rename_Engine> engine_;
  bool writing_ = false;
  bool computing_ = false, recompute_ = false, rescan_ = false;
};

}  // namespace korvo
