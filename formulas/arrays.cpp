// Arrays at run time: a variable holds a Variant array of one to three dimensions. These
// routines take their operands off the value stack, find the named variable (in the current
// frame, then in the main program's) and work on its value.
#include "formulas/zan_evaluate.h"

#include <string>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;

std::int32_t zanEvaluate::Dimension_Count(const Variable_Entry& variable) const {
  // A variable that was given an array by a plain assignment (the result of Split, say) has
  // the dimensions of that array, whatever its declaration said.
  if (variable.Value.is_array() && variable.Value.array().allocated())
    return variable.Value.array().dimensions();
  // Reached when the value holds no allocated array; Assign_List_Values and Redim_Variable keep
  // this marker up to date.
  return variable.Array_Marker;
}

Variable_Entry& zanEvaluate::Find_Array_Variable(std::string_view name) {
  // The search gets a local copy, so Current_Frame stays as it is even when the name is found in
  // the main program's frame.
  std::int32_t frame = Current_Frame;
  std::int32_t index = 0;
  if (!Find_Variable(frame, name, index)) Raise_Run_Error(Run_Error_Unknown_Variable);
  return Frame_Variable(frame, index);
}

// The caller must have checked that the stack holds n values, or the subtraction below wraps
// around. With 5 values and n = 2, slots 3 and 4 become the indices and 3 values remain.
std::vector<std::int32_t> zanEvaluate::Pop_Indices(std::int32_t n) {
  // The first index lies deepest.
  const std::size_t first = Value_Stack.size() - static_cast<std::size_t>(n);
  std::vector<std::int32_t> indices;
  indices.reserve(static_cast<std::size_t>(n));
  for (std::size_t i = first; i < Value_Stack.size(); ++i)
    indices.push_back(rt::CLng(Value_Stack[i]));
  // The stack is cut only after every index has been converted.
  Value_Stack.resize(first);
  return indices;
}

// Replaces the variable's whole value with a one-dimensional array, whatever it held before. The
// values must lie on the stack in element order, the first one deepest.
bool zanEvaluate::Assign_List_Values(std::string_view name, std::int32_t n) {
  if (n < 1) Raise_Run_Error(Run_Error_Not_An_Array);
  if (static_cast<std::size_t>(n) > Value_Stack.size()) Raise_Run_Error(Run_Error_Stack_Underflow);
  Variable_Entry& variable = Find_Array_Variable(name);
  variable.Array_Marker = 1;
  // With Option_Base 1 and n = 3 the bounds are 1 to 3, and the deepest of the three values
  // becomes element 1.
  rt::Array list({rt::Bounds{Option_Base, Option_Base + n - 1}});
  const std::size_t first = Value_Stack.size() - static_cast<std::size_t>(n);
  for (std::int32_t k = 0; k < n; ++k) {
    list.at({Option_Base + k}) = std::move(Value_Stack[first + static_cast<std::size_t>(k)]);
  }
  variable.Value = rt::Variant(std::move(list));
  Value_Stack.resize(first);
  return true;
}

// The checks on the stack, the variable and the number of indices come before Pop_Indices, so a
// call that fails one of them leaves its operands on the stack.
bool zanEvaluate::Load_Element_Value(std::string_view name, std::int32_t n, rt::Variant& value) {
  if (n < 0 || static_cast<std::size_t>(n) > Value_Stack.size())
    Raise_Run_Error(Run_Error_Stack_Underflow);
  const Variable_Entry& variable = Find_Array_Variable(name);
  if (variable.Value.is_empty()) Raise_Run_Error(Run_Error_Uninitialized_Variable);
  if (n != Dimension_Count(variable)) Raise_Run_Error(Run_Error_Array_Index_Invalid);
  const std::vector<std::int32_t> indices = Pop_Indices(n);
  value = variable.Value.array().at(indices);
  return true;
}

// Only the indices are taken from the stack here. Since value is a reference, it must not point
// into the slots that Pop_Indices drops.
bool zanEvaluate::Assign_Element_Value(std::string_view name, std::int32_t n,
                                       const rt::Variant& value) {
  if (n < 0 || static_cast<std::size_t>(n) > Value_Stack.size())
    Raise_Run_Error(Run_Error_Stack_Underflow);
  Variable_Entry& variable = Find_Array_Variable(name);
  if (variable.Value.is_empty()) Raise_Run_Error(Run_Error_Uninitialized_Variable);
  if (n != Dimension_Count(variable)) Raise_Run_Error(Run_Error_Array_Index_Invalid);
  const std::vector<std::int32_t> indices = Pop_Indices(n);
  variable.Value.array().at(indices) = value;
  return true;
}

// Operands come off the top in reverse: the number of dimensions, then for each dimension, last to
// first, how many bounds were written, the upper bound and, if two were written, the lower. With
// Option_Base 0, bounds of 5 and 2 to 8 lie deepest first as 5, 1, 2, 8, 2, 2 and give 0 to 5 and
// 2 to 8.
bool zanEvaluate::Redim_Variable(const rt::Variant& name, bool preserve) {
  auto pop_long = [&] {
    if (Value_Stack.empty()) Raise_Run_Error(Run_Error_Stack_Underflow);
    rt::Variant v;
    Pop_Value(v);
    return rt::CLng(v);
  };
  const rt::Long d = pop_long();
  // Checked before d sizes the vector, because a negative count cast to size_t would be enormous.
  if (d < 1 || d > rt::Array::kMaxDimensions) Raise_Run_Error(Run_Error_Execution_Engine);
  std::vector<rt::Bounds> dimensions(static_cast<std::size_t>(d));
  for (std::size_t i = dimensions.size(); i > 0; --i) {
    const rt::Long written = pop_long();
    if (written != 1 && written != 2) Raise_Run_Error(Run_Error_Execution_Engine);
    const rt::Long upper = pop_long();
    const rt::Long lower = written == 2 ? pop_long() : Option_Base;
    dimensions[i - 1] = rt::Bounds{lower, upper};
  }
  const auto* text = name.get_if<std::string>();
  if (!text) Raise_Run_Error(Run_Error_Execution_Engine);
  Variable_Entry& variable = Find_Array_Variable(*text);
  // Sized in 64 bits before anything is allocated.
  std::int64_t elements = 1;
  for (const rt::Bounds& b : dimensions) {
    // Upper 2147483647 with lower -1 gives 2147483649, which 32 bits cannot hold.
    const std::int64_t extent = std::int64_t{b.upper} - b.lower + 1;
    // A dimension with no elements is left out of the product. The limit is tested after each
    // factor, so the product cannot grow unchecked over several dimensions.
    if (extent > 0) elements *= extent;
    if (elements > Formula_Max_Array_Elements) Raise_Run_Error(7);
  }
  // Nothing in the variable changes until the size has passed, so a request that is too large
  // leaves the old array in place.
  variable.Array_Marker = d;
  // An empty variable has nothing to preserve, so it gets a new array even when preserve is set.
  if (variable.Value.is_empty() || !preserve) {
    variable.Value = rt::Variant(rt::Array(dimensions));
  } else {
    variable.Value.array().ReDim_Preserve(dimensions);
  }
  return true;
}

bool zanEvaluate::Erase_Variable(const rt::Variant& name) {
  const auto* text = name.get_if<std::string>();
  if (!text) Raise_Run_Error(Run_Error_Execution_Engine);
  Variable_Entry& variable = Find_Array_Variable(*text);
  // Erasing a variable that is still empty does nothing and counts as success.
  if (!variable.Value.is_empty()) variable.Value.array().Erase();
  return true;
}

}  // namespace korvo
