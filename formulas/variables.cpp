// Variables at run time and the public members over them: reading a variable (with the
// prompt for a value the main program has not got), the host variables that a run starts
// from, and the members through which a host reads the globals and the running frame.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return platform::text::compare_case_blind(a, b) == 0;
}

rt::Variant null_value() { return rt::Variant(rt::Null{}); }

// A name argument as text; a Null or an array names nothing.
std::string name_text(const rt::Variant& name) {
  if (name.is_null() || name.is_array()) return {};
  return rt::CStr(name);
}

}  // namespace

// Text that reads as a number counts as an index, so "2" means entry 2 and not a variable named 2.
// False means the caller should treat the argument as a name.
bool zanEvaluate::Index_Of_Name(const rt::Variant& name, std::int32_t& index) {
  if (name.is_null() || name.is_array() || !rt::IsNumeric(name)) return false;
  if (name.is_string() && name.get_if<std::string>()->empty()) return false;
  try {
    index = rt::CLng(name);
  } catch (const rt::RuntimeError&) {
    // The result is still true: the argument was numeric, and -1 fails every caller's range check
    // instead of being looked up as text.
    index = -1;  // a number beyond every index
  }
  return true;
}

// Returns the 1-based position of the variable, inserting it when it is missing. A failed search
// gives minus the insertion position: -3 puts the new entry at offset 2, before the old third one,
// and returns 3, which keeps the list sorted. Inserting shifts later entries, so indexes and
// references taken earlier no longer hold.
std::int32_t zanEvaluate::Add_Frame_Variable(std::int32_t frame, std::string_view name) {
  const std::int32_t found = Find_Frame_Variable(frame, name);
  if (found > 0) return found;
  if (found == 0) return 0;
  auto& list = Frames[static_cast<std::size_t>(frame)].Variables;
  Variable_Entry entry;
  entry.Name = std::string(name);
  list.insert(list.begin() + (-found - 1), std::move(entry));
  return -found;
}

// Looks the name up from the running frame; Find_Variable takes the frame by reference and may
// change it, so later steps use the local copy and not Current_Frame. With Raise_Errors off, a
// missing name gives Null, while a declared variable without a value gives Empty.
rt::Variant zanEvaluate::Fetch_Variable(std::string_view name, bool scalar_required) {
  auto ask = [&](std::int32_t index) {
    const std::string answer =
        Services().Input_Box(name, "Supply Value For " + std::string(name), {}, {});
    // The box may have let other code run: the variable is found again by name.
    const std::int32_t again = Find_Frame_Variable(0, name);
    Variable_Entry& variable = Frame_Variable(0, again > 0 ? again : index);
    variable.Value = rt::Variant(answer);
    return again > 0 ? again : index;
  };

  std::int32_t frame = Current_Frame;
  std::int32_t index = 0;
  bool found = Find_Variable(frame, name, index);
  // Only code running in frame 0 may create a variable by asking. Inside a Function or Sub an
  // unknown name goes on to the error below.
  if (!found && Current_Frame == 0 && Prompt_Uninitialized) {
    // A name the main program reads without ever setting: the user supplies it, for this
    // run only.
    index = Add_Frame_Variable(0, name);
    if (index > 0) {
      Variable_Entry& variable = Frame_Variable(0, index);
      variable.Array_Marker = 0;
      // The flag lets a later read ask again if the value has become Empty, even after
      // Prompt_Uninitialized is switched off.
      variable.Flags = Prompted_Flag;
      index = ask(index);
      frame = 0;
      found = true;
    }
  }
  if (!found) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
    return null_value();
  }
  const Variable_Entry& variable = Frame_Variable(frame, index);
  if (variable.Array_Marker >= 1 && scalar_required && Raise_Errors)
    Raise_Run_Error(Run_Error_Invalid_Array_Assignment);
  // A variable answered just above holds a string, even if a blank one, so it is not asked for
  // twice.
  if (variable.Value.is_empty()) {
    if (frame == 0 && (variable.Flags & Prompted_Flag)) {
      index = ask(index);
    } else if (Raise_Errors) {
      Raise_Run_Error(Run_Error_Uninitialized_Variable);
    }
  }
  // Fetched afresh because a prompt may have run code that changed the list, leaving the reference
  // taken above dangling.
  return Frame_Variable(frame, index).Value;
}

// Writes the value to two places: the main program's declaration, which Variable reads, and
// Host_Values, from which a run can restore a variable that is missing. Both have to agree, so
// Remove_Host_Variable takes the name out of both.
bool zanEvaluate::AddVariable(std::string_view Variable_Name,
                              const rt::Variant& Variable_Value) {
  const std::int32_t index = Add_Procedure_Variable(0, Variable_Name);
  if (index < 1) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Resource_Allocation);
    return false;
  }
  Variable_Entry& declaration = Procedures[0].Variables[static_cast<std::size_t>(index) - 1];
  if (declaration.Array_Marker >= 1) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Invalid_Array_Assignment);
    return false;
  }
  declaration.Value = Variable_Value;
  // An Empty value reaches the declaration only; Host_Values is left as it was.
  if (!Variable_Value.is_empty()) {
    auto& hosts = Procedures[0].Host_Values;
    const auto it = std::find_if(hosts.begin(), hosts.end(), [&](const Named_Value& h) {
      return same_name(h.Name, Variable_Name);
    });
    if (it != hosts.end()) {
      // Replacing in place keeps the order of first addition.
      it->Value = Variable_Value;
    } else {
      hosts.push_back(Named_Value{std::string(Variable_Name), Variable_Value});
    }
  }
  return true;
}

// With Raise_Errors on, an unknown name raises an error, but an index out of range just returns
// false. Later declarations move down after a removal: once index 2 of three is gone, the old
// third one is index 2, so removing several by index has to run from the highest down.
bool zanEvaluate::Remove_Host_Variable(const rt::Variant& name_or_index) {
  std::int32_t index = 0;
  if (!Index_Of_Name(name_or_index, index)) {
    index = Find_Procedure_Variable(0, name_text(name_or_index));
    if (index < 1) {
      if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
      index = 0;
    }
  }
  auto& declarations = Procedures[0].Variables;
  if (index < 1 || index > static_cast<std::int32_t>(declarations.size())) return false;
  // The host value goes by the declaration's name, also when an index named it: a host
  // value left behind would be stored into a missing variable at the next run.
  const std::string removed = declarations[static_cast<std::size_t>(index) - 1].Name;
  declarations.erase(declarations.begin() + (index - 1));
  auto& hosts = Procedures[0].Host_Values;
  const auto it = std::find_if(hosts.begin(), hosts.end(),
                               [&](const Named_Value& h) { return same_name(h.Name, removed); });
  // A declaration made by the program itself may have no host value, so finding none is normal.
  if (it != hosts.end()) hosts.erase(it);
  return true;
}

bool zanEvaluate::RemoveVariable(const rt::Variant& Variable_Name) {
  // Null and arrays also turn into empty text, so they are excluded here; otherwise passing one
  // would wipe every declaration instead of being handled as a single name.
  if (!Variable_Name.is_array() && name_text(Variable_Name).empty() && !Variable_Name.is_null()) {
    Clear_Main_Unit_Lists();
    return true;
  }
  return Remove_Host_Variable(Variable_Name);
}

// Reads the declared value, not the one a run has computed; VariableValue gives that.
rt::Variant zanEvaluate::Variable(const rt::Variant& Variable_Name) {
  std::int32_t index = 0;
  const std::string name =
      Index_Of_Name(Variable_Name, index) ? VariableName(index) : name_text(Variable_Name);
  const std::int32_t found = Find_Procedure_Variable(0, name);
  if (found < 1) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
    return null_value();
  }
  return Procedures[0].Variables[static_cast<std::size_t>(found) - 1].Value;
}

void zanEvaluate::set_Variable(const rt::Variant& Variable_Name,
                               const rt::Variant& Variable_Value) {
  // No index is recognised here: the string "2" is passed on as a name, and an argument that is
  // not a string is ignored.
  if (const auto* name = Variable_Name.get_if<std::string>()) AddVariable(*name, Variable_Value);
}

// An index counts through the declarations, not through frame 0. It is turned into a name first
// because the frame can hold variables that were never declared, such as prompted ones, so
// positions in the two lists may differ.
rt::Variant zanEvaluate::VariableValue(const rt::Variant& Variable_Name) {
  std::int32_t index = 0;
  const std::string name =
      Index_Of_Name(Variable_Name, index) ? VariableName(index) : name_text(Variable_Name);
  const std::int32_t found = Find_Frame_Variable(0, name);
  if (found < 1) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
    return null_value();
  }
  return Frame_Variable(0, found).Value;
}

std::int32_t zanEvaluate::VariableCount() const {
  return static_cast<std::int32_t>(Procedures[0].Variables.size());
}

std::string zanEvaluate::VariableName(std::int32_t Variable_Index) const {
  // Index 0 names the main program itself and is not counted by VariableCount.
  if (Variable_Index == 0) return Procedures[0].Name;
  if (Variable_Index < 1 || Variable_Index > VariableCount()) return {};
  return Procedures[0].Variables[static_cast<std::size_t>(Variable_Index) - 1].Name;
}

// Unlike VariableValue, an index here is a position in the running frame's own list. One out of
// range gives Null even with Raise_Errors on; only an unknown name raises.
rt::Variant zanEvaluate::LocalVariable(const rt::Variant& Variable_Name) {
  std::int32_t index = 0;
  if (Index_Of_Name(Variable_Name, index)) {
    if (index < 1 || index > LocalVariableCount()) return null_value();
    return Frame_Variable(Current_Frame, index).Value;
  }
  // The running frame only: a global is no local.
  index = Find_Frame_Variable(Current_Frame, name_text(Variable_Name));
  if (index < 1) {
    if (Raise_Errors) Raise_Run_Error(Run_Error_Unknown_Variable);
    return null_value();
  }
  return Frame_Variable(Current_Frame, index).Value;
}

std::int32_t zanEvaluate::LocalVariableCount() const {
  return static_cast<std::int32_t>(Frames[static_cast<std::size_t>(Current_Frame)].Variables.size());
}

std::string zanEvaluate::LocalVariableName(std::int32_t Variable_Index) const {
  const Call_Frame& frame = Frames[static_cast<std::size_t>(Current_Frame)];
  // Index 0 gives the name of the procedure that the frame is running.
  if (Variable_Index == 0) return Procedures[static_cast<std::size_t>(frame.Procedure_Index)].Name;
  if (Variable_Index < 1 || Variable_Index > LocalVariableCount()) return {};
  return frame.Variables[static_cast<std::size_t>(Variable_Index) - 1].Name;
}

std::int32_t zanEvaluate::Undefined(std::vector<std::string>& Undefined_Identifiers) const {
  Undefined_Identifiers.clear();
  for (std::size_t i = 1; i < Procedures.size(); ++i) {
    // Code addresses start at 1 and an entry begins with -1, so a value below 1 marks a name that
    // was called without being defined. The loop starts at 1 to leave out the main program.
    if (Procedures[i].Entry_Address < 1) Undefined_Identifiers.push_back(Procedures[i].Name);
  }
  return static_cast<std::int32_t>(Undefined_Identifiers.size());
}

std::string zanEvaluate::ProgramPublic() const {
  std::string out;
  for (std::size_t i = 1; i < Procedures.size(); ++i) {
    // Each name brings its own two spaces, so A and B give " A  B " and a search for " A " matches
    // whole names only.
    if (Procedures[i].Scope == tc::Kw_PUBLIC) out += " " + Procedures[i].Name + " ";
  }
  return out;
}

}  // namespace korvo
