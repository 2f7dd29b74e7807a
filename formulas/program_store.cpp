// The fields of a zanEvaluate object, their creation and resets, and the storage routines
// that find and add procedures, declarations, frame variables and labels. Every name is
// compared case-blind; the sorted lists keep the spelling of the first addition.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// 1-based index of name in a list sorted case-blind, or minus its insertion index.
template <class Entry>
std::int32_t find_sorted(const std::vector<Entry>& list, std::string_view name) {
  // The binary search is valid only while each list is ordered by this same comparison, so new
  // entries must go in at the place reported here.
  const auto it =
      std::lower_bound(list.begin(), list.end(), name, [](const Entry& e, std::string_view n) {
        return platform::text::compare_case_blind(e.Name, n) < 0;
      });
  // Counting from 1 keeps 0 out of the results, so the sign alone tells a hit from a miss. Looking
  // up B in the list A, C gives -2: B belongs at position 2, before C. An empty list gives -1.
  const auto index = static_cast<std::int32_t>(it - list.begin()) + 1;
  if (it != list.end() && platform::text::compare_case_blind(it->Name, name) == 0) return index;
  return -index;
}

}  // namespace

// Numbers not listed here take their text from the runtime's standard descriptions.
std::string Run_Error_Text(std::int32_t number) {
  switch (number) {
    case Run_Error_Stack_Underflow: return "Stack underflow";
    case Run_Error_Not_An_Array: return "Not an array";
    case Run_Error_Array_Index_Invalid: return "Array index invalid";
    case Run_Error_Invalid_Array_Assignment: return "Invalid array assignment";
    case Run_Error_Unknown_Constant: return "Unknown constant";
    case Run_Error_Unknown_Variable: return "Unknown variable";
    case Run_Error_Uninitialized_Variable: return "Uninitialized variable";
    case Run_Error_Undimensioned_Variable: return "Undimensioned variable";
    case Run_Error_Resource_Allocation: return "Resource allocation error";
    case Run_Error_Execution_Engine: return "Execution engine error";
    case Run_Error_Limit_Exceeded: return "Execution limit exceeded";
    case 28: return "Out of stack space";
    default: return std::string(rt::standard_description(number));
  }
}

// A reference is an array with bounds 0 to 1 that holds the frame number as a Long and the name as
// text. It stores the name rather than a list index, because a later insertion into a sorted list
// would shift the index.
rt::Variant Make_Variable_Reference(std::int32_t frame, std::string_view name) {
  rt::Array reference({rt::Bounds{0, 1}});
  reference.at({0}) = rt::Variant(rt::Long{frame});
  reference.at({1}) = rt::Variant(name);
  return rt::Variant(std::move(reference));
}

// Tests the shape only; whether the variable exists is settled in Lookup_Reference. The dimension
// and bounds tests come before the elements are read.
bool Is_Variable_Reference(const rt::Variant& value) {
  if (!value.is_array()) return false;
  const rt::Array& a = value.array();
  if (!a.allocated() || a.dimensions() != 1 || a.LBound() != 0 || a.UBound() != 1) return false;
  return a.at({0}).get_if<rt::Long>() != nullptr && a.at({1}).is_string();
}

// Leaves one procedure entry and one frame in place. Other methods rely on both: Find_Procedure
// starts its search at entry 1, and Find_Variable falls back to frame 0.
zanEvaluate::zanEvaluate() {
  Clear_Statement_Table();
  Clear_Labels();
  Clear_Code();
  Reset_Main_Unit();
  Frames.assign(1, Call_Frame{});
  Current_Frame = 0;
}

// Throws whatever Raise_Errors says; callers that honour the flag test it first.
void zanEvaluate::Raise_Run_Error(std::int32_t number) const {
  throw rt::RuntimeError(number, "zanEvaluate", Run_Error_Text(number));
}

// Entry 0 is the main program. Assigning a single entry also drops every declared procedure, along
// with its variables and constants.
void zanEvaluate::Reset_Main_Unit() {
  Procedures.assign(1, Procedure_Entry{});
  Procedure_Entry& main = Procedures[0];
  main.Name = "@Main";
  main.Kind = tc::Kw_SUB;
}

// Empties the lists of the main program but keeps its entry and all other procedures.
void zanEvaluate::Clear_Main_Unit_Lists() {
  Procedures[0].Constants.clear();
  Procedures[0].Variables.clear();
  Procedures[0].Host_Values.clear();
}

void zanEvaluate::Clear_Labels() { Labels.clear(); }
void zanEvaluate::Clear_Code() { Code.clear(); }
void zanEvaluate::Clear_Statement_Table() { Statements.clear(); }

void zanEvaluate::Begin_Compile(std::string_view text) {
  Source_Text = std::string(text);
  // Decoding a text far beyond the limit would only waste time: it fails either way.
  if (text.size() > std::size_t{4} * Formula_Max_Source_Length) {
    Source_Chars.clear();
    // One more than the limit is enough to trigger the length error below, although no characters
    // were decoded.
    Source_Length = Formula_Max_Source_Length + 1;
  } else {
    Source_Chars = platform::text::to_u32(platform::text::decode_text(text));
    // The cap keeps the conversion to 32 bits in range and still lets an overlong text show as
    // limit + 1.
    Source_Length = static_cast<std::int32_t>(
        std::min<std::size_t>(Source_Chars.size(), Formula_Max_Source_Length + 1));
  }
  Position = 1;
  Token_Start = 1;
  Error_Number = 0;
  Error_Text.clear();
  Error_Position = 0;
  Reset_Program();
  // This must come after the error fields are cleared, or the new error would be lost. Emptying
  // the source then makes the reader report the end of the program at once.
  if (Source_Length > Formula_Max_Source_Length) {
    Record_Compile_Error(1, "Formula too long (maximum of 65536 characters)", 1);
    Source_Chars.clear();
    Source_Length = 0;
  }
}

// The output arguments are left untouched when there is no error.
bool zanEvaluate::Error(std::int32_t& Error_Code, std::string& Error_Description,
                        std::int32_t& Error_Position_Out) const {
  if (Error_Number == 0) return false;
  Error_Code = Error_Number;
  Error_Description = Error_Text;
  Error_Position_Out = Error_Position;
  return true;
}

// Unlike the other searches, this one reports a miss through its return value, and index is then
// the plain insertion place. With no procedures declared that place is 1, so index never points at
// the main program.
bool zanEvaluate::Find_Procedure(std::string_view name, std::int32_t& index) const {
  // Procedures 1..n are sorted; the main program is never found by name.
  std::vector<Procedure_Entry>::const_iterator first = Procedures.begin() + 1;
  const auto it = std::lower_bound(first, Procedures.end(), name,
                                   [](const Procedure_Entry& p, std::string_view n) {
                                     return platform::text::compare_case_blind(p.Name, n) < 0;
                                   });
  index = static_cast<std::int32_t>(it - Procedures.begin());
  return it != Procedures.end() && platform::text::compare_case_blind(it->Name, name) == 0;
}

// Returns the existing entry if the name is known. A new entry moves all later procedures up by
// one, so indexes and references obtained earlier may no longer fit.
std::int32_t zanEvaluate::Declare_Procedure(std::string_view name) {
  std::int32_t index = 0;
  if (Find_Procedure(name, index)) return index;
  Procedure_Entry entry;
  entry.Name = std::string(name);
  Procedures.insert(Procedures.begin() + index, std::move(entry));
  // The procedure being compiled keeps its index meaning the same procedure.
  if (Current_Procedure != 0 && index <= Current_Procedure) ++Current_Procedure;
  return index;
}

// Gives 0 for an invalid unit and a negative number for an unknown name, so callers must test for
// a result above 0.
std::int32_t zanEvaluate::Find_Procedure_Variable(std::int32_t unit, std::string_view name) const {
  if (unit < 0 || unit >= static_cast<std::int32_t>(Procedures.size())) return 0;
  return find_sorted(Procedures[unit].Variables, name);
}

std::int32_t zanEvaluate::Add_Procedure_Variable(std::int32_t unit, std::string_view name) {
  if (unit < 0 || unit >= static_cast<std::int32_t>(Procedures.size())) {
    Record_Compile_Error(2, "Error allocating variable");
    return 0;
  }
  auto& list = Procedures[unit].Variables;
  const std::int32_t found = find_sorted(list, name);
  if (found > 0) return found;
  Variable_Entry entry;
  entry.Name = std::string(name);
  // A miss of -3 means offset 2 in the vector, and the new entry then has the 1-based index 3,
  // which is returned. Indexes of later variables in this unit grow by one.
  list.insert(list.begin() + (-found - 1), std::move(entry));
  return -found;
}

// Inside a procedure the main program's variables count as declared too. When the main program
// itself is current, the second search would only repeat the first.
bool zanEvaluate::Is_Variable_Declared(std::string_view name) const {
  if (Find_Procedure_Variable(Current_Procedure, name) > 0) return true;
  return Current_Procedure != 0 && Find_Procedure_Variable(0, name) > 0;
}

std::int32_t zanEvaluate::Find_Frame_Variable(std::int32_t frame, std::string_view name) const {
  // Frames above the current one count as absent, even if the vector still holds them.
  if (frame < 0 || frame > Current_Frame || frame >= static_cast<std::int32_t>(Frames.size()))
    return 0;
  return find_sorted(Frames[frame].Variables, name);
}

// Searches the given frame and then frame 0. The frame argument changes to 0 only when the
// variable is found there, so on success frame and index belong together.
bool zanEvaluate::Find_Variable(std::int32_t& frame, std::string_view name,
                                std::int32_t& index) const {
  index = Find_Frame_Variable(frame, name);
  if (index > 0) return true;
  if (frame != 0) {
    index = Find_Frame_Variable(0, name);
    if (index > 0) {
      frame = 0;
      return true;
    }
  }
  return false;
}

// The index must come from a successful search, as nothing is checked here. The reference holds
// only until the frame's variable list changes.
Variable_Entry& zanEvaluate::Frame_Variable(std::int32_t frame, std::int32_t index) {
  return Frames[frame].Variables[index - 1];
}

// Assigns to an existing variable and never creates one. An unknown name raises an error or
// returns false, depending on Raise_Errors.
bool zanEvaluate::Store_Variable(std::string_view name, const rt::Variant& value,
                                 bool scalar_required) {
  std::int32_t frame = Current_Frame;
  std::int32_t index = 0;
  if (!Find_Variable(frame, name, index)) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
    return false;
  }
  Variable_Entry& variable = Frame_Variable(frame, index);
  if (variable.Array_Marker >= 1 && scalar_required && Raise_Errors)
    Raise_Run_Error(Run_Error_Invalid_Array_Assignment);
  variable.Value = value;
  return true;
}

// Never raises an error for an unknown variable. A reference to a frame above the current one
// fails outright, without trying frame 0; for a valid frame, the frame returned may still become
// 0.
bool zanEvaluate::Lookup_Reference(const rt::Variant& reference, std::int32_t& frame,
                                   std::int32_t& index) const {
  index = 0;
  if (!Is_Variable_Reference(reference)) return false;
  const rt::Array& a = reference.array();
  frame = *a.at({0}).get_if<rt::Long>();
  return frame >= 0 && frame <= Current_Frame &&
         Find_Variable(frame, *a.at({1}).get_if<std::string>(), index);
}

bool zanEvaluate::Resolve_Reference(const rt::Variant& reference, std::int32_t& frame,
                                    std::int32_t& index) {
  const bool found = Lookup_Reference(reference, frame, index);
  if (!found && Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
  return found;
}

// The output value is changed only on success.
bool zanEvaluate::Reference_Value(const rt::Variant& reference, rt::Variant& value) {
  std::int32_t frame = 0;
  std::int32_t index = 0;
  if (!Resolve_Reference(reference, frame, index)) return false;
  value = Frame_Variable(frame, index).Value;
  return true;
}

bool zanEvaluate::Find_Label(std::string_view name, std::int32_t& index) const {
  index = find_sorted(Labels, name);
  return index > 0;
}

// Address 0 marks a label that is known by name but not yet placed. A first call with 0 creates
// the entry, and a later call with 12 fills it in; another call with 0 doesn't erase the 12.
bool zanEvaluate::c_Label_Let(std::string_view Label_Name, std::int32_t Label_Address) {
  std::int32_t index = 0;
  if (!Find_Label(Label_Name, index)) {
    // The negated miss is the place where the label goes in, so index is valid for the new entry
    // as well.
    index = -index;
    Labels.insert(Labels.begin() + (index - 1), Label_Entry{std::string(Label_Name), 0});
  }
  if (Label_Address > 0) Labels[index - 1].Address = Label_Address;
  return true;
}

// 0 means either an unknown label or one that has no address yet.
std::int32_t zanEvaluate::c_Label_Get(std::string_view Label_Name) const {
  std::int32_t index = 0;
  return Find_Label(Label_Name, index) ? Labels[index - 1].Address : 0;
}

}  // namespace korvo
