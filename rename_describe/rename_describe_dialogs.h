// Rename_Describe_Dialogs: the rename-and-describe window as the program holds it for the whole
// run. Each dialog makes the window anew (Rename_Describe_Form), fills its grid, shows it
// modal, reads the grid back when the person pressed Execute and lets the window go; the
// dialog state (Rename_Describe_State) stays here between runs.
//
//   Describe_Dialog     "Describe": each picture's file name beside its description, which
//                       the person edits; on "Describe" one description per key.
//   Slide_Time_Dialog   "Slide Times": each picture's own slide time in seconds (empty when it
//                       has none); on "Set Times" one time per key, 0 where the cell holds no
//                       time in 0 < t <= 3600 seconds. The default time is not used.
//   Rename_Pattern_Dialog, Rename_Formula_Dialog, File_Data_Formula_Dialog
//                       the named rename patterns, rename formulas and file-data formulas of
//                       Program_Settings(), in 16 rows (or as many as the table has plus 4);
//                       "Done" rebuilds the table from the rows in the grid's order. In the
//                       rename-formula editor a formula is checked as the person leaves its
//                       cell.
//   Rename_Dialog       the caption (default "Rename") as title and Execute caption: each
//                       picture's current name beside the new name the fields give it
//                       (rename_preview.h, rename_engine.h) and the person's own name; on
//                       Execute one file name per key, empty for a picture that keeps its
//                       name. Invalid, duplicate or colliding names bring the dialog back.
//
// Results: a dialog given no keys returns false without making a window. Otherwise true only
// when the person pressed Execute, and only then the result vector is replaced, holding
// element i for the i-th key whatever order the person sorted the grid into; Cancel and the
// close box return false and leave it as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main_window/commands/editing_windows.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_variant.h"
#include "rename_describe/rename_describe_interface.h"
#include "rename_describe/rename_describe_state.h"

namespace korvo {

class Rename_Describe_Form;

class Rename_Describe_Dialogs final : public Rename_Describe_Interface {
 public:
  explicit Rename_Describe_Dialogs(Korvo_Form_Interface& korvo);
  ~Rename_Describe_Dialogs() override;

  bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                       std::vector<std::string>& descriptions) override;
  bool Slide_Time_Dialog(const Picture_Keys& keys, std::vector<float>& slide_times,
                         float& default_slide_time) override;
  bool Rename_Dialog(const std::string& caption, const Picture_Keys& keys,
                     std::vector<std::string>& new_names) override;
  bool Rename_Pattern_Dialog() override;
  bool Rename_Formula_Dialog() override;
  bool File_Data_Formula_Dialog() override;

  Rename_Describe_State& State() { return state_; }

 private:
  // Makes the window of the mode and loads it.
  Rename_Describe_Form& Open(std::int32_t mode);
  void Close();
  // The describe and slide-time dialogs: one row per key with the file name, the picture's
  // value and the key; on Execute each key's cell of column 2, in the keys' order.
  bool Picture_Dialog(std::int32_t mode, const Picture_Keys& keys,
                      std::vector<platform::rt::Variant>& cells);
  bool Name_Table_Dialog(std::int32_t mode);

  Korvo_Form_Interface& korvo_;
  Rename_Describe_State state_;
  platform::FormPtr<Rename_Describe_Form> form_;
};

}  // namespace korvo
