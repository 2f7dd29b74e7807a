// The program's own built-ins at run time: sorting and searching a named array, the largest
// or smallest of a list of values, array bounds, the QUANDEL placeholders, the tests of a
// variable passed by name, and the four Like searches.
#include "formulas/zan_evaluate.h"

#include <optional>
#include <string>

#include "formulas/text_positions.h"
#include "foundation/text_scan.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// -1, 0 or 1 by the runtime's comparison; Null compares as equal.
int compare(const rt::Variant& a, const rt::Variant& b) {
  return rt::compare_values(a, b).value_or(0);
}

// Positions are characters outside and bytes inside: start is converted to a byte position before
// the search, and the byte found is converted back. A first-match search takes start as where it
// begins, a last-match search takes it as the end. The result is 0 when nothing matches.
std::int32_t like_search(bool last, bool want_end, std::string_view text, std::string_view pattern,
                         std::int32_t start) {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool found = false;
  if (!last) {
    begin = start < 1 ? 1 : First_Byte_Of_Character(text, start);
    found = Find_First_Like_Match(text, pattern, begin, end);
  } else {
    end = start < 1 ? 0 : Last_Byte_Of_Character(text, start);
    found = Find_Last_Like_Match(text, pattern, begin, end);
  }
  if (!found || begin < 1) return 0;
  return Character_Of_Byte(text, want_end ? end : begin);
}

// Null and Empty count as 0 without being converted. Other non-string values are measured by their
// text, so the number 12 has length 2.
std::int64_t text_length(const rt::Variant& v) {
  if (v.is_null() || v.is_empty()) return 0;
  if (const auto* s = v.get_if<std::string>())
    return static_cast<std::int64_t>(platform::text::length(*s));
  return static_cast<std::int64_t>(platform::text::length(rt::CStr(v)));
}

}  // namespace

// The sorting, matching and bound functions use the returned entry without a further check, so a
// failed lookup must leave through Raise_Run_Error and never reach Frame_Variable with frame and
// index unset.
Variable_Entry& zanEvaluate::Referenced_Variable(const rt::Variant& reference) {
  std::int32_t frame = 0;
  std::int32_t index = 0;
  if (!Lookup_Reference(reference, frame, index)) Raise_Run_Error(Run_Error_Unknown_Variable);
  return Frame_Variable(frame, index);
}

// Sorts a stretch of a one-dimensional array in place. start counts elements from 1 whatever the
// lower bound is, and a count of 1 or less runs through to the upper bound. With bounds 0 to 9,
// start 3 and count 4, first is 1 and last is 5, so elements 2 to 5 are sorted.
bool zanEvaluate::Sort_Array(bool by_length, const rt::Variant& reference, bool descending,
                             std::int32_t start, std::int32_t count) {
  Variable_Entry& variable = Referenced_Variable(reference);
  if (Dimension_Count(variable) != 1 || !variable.Value.is_array() ||
      !variable.Value.array().allocated()) {
    Raise_Run_Error(Run_Error_Array_Index_Invalid);
  }
  rt::Array& a = variable.Value.array();
  const std::int64_t lb = a.LBound();
  const std::int64_t ub = a.UBound();
  // first is the index just before the stretch, so that element(1) is its first member and the
  // sort can count from 1 to n.
  std::int64_t first = lb - 1;
  if (start > 1) first = lb - 1 + (std::int64_t{start} - 1);
  std::int64_t last = ub;
  if (count > 1) last = first + count;
  if (first < lb - 1 || first >= ub || last < lb || last > ub)
    Raise_Run_Error(Run_Error_Array_Index_Invalid);
  const std::int64_t n = last - first;
  const int direction = descending ? -1 : 1;
  auto element = [&](std::int64_t i) -> rt::Variant& {
    return a.at({static_cast<std::int32_t>(first + i)});
  };
  auto order = [&](const rt::Variant& v, const rt::Variant& w) {
    if (by_length) {
      // Length decides first; values of equal length fall through to the ordinary comparison.
      const std::int64_t lv = text_length(v);
      const std::int64_t lw = text_length(w);
      if (lv != lw) return lv > lw ? 1 : -1;
    }
    return compare(v, w);
  };
  // Shell sort with the gaps 1, 4, 13, 40 ...: the first gap is the first to exceed n \ 3.
  std::int64_t h = 1;
  do {
    h = 3 * h + 1;
  } while (h <= n / 3);
  // Integer division walks the gaps back down and ends the loop at 0. For n = 20 the start is 13,
  // the first gap above 6, then come 4 and 1.
  for (; h > 0; h /= 3) {
    for (std::int64_t i = h + 1; i <= n; ++i) {
      // Held as a copy because the shifts below overwrite its slot.
      rt::Variant v = element(i);
      std::int64_t j = i;
      while (j - h >= 1) {
        rt::Variant& w = element(j - h);
        // Equal elements stop the scan too, so they are not shifted needlessly. Multiplying by
        // direction lets the one test serve both sort orders.
        if (direction * order(v, w) >= 0) break;
        element(j) = w;
        j -= h;
      }
      element(j) = std::move(v);
    }
  }
  return true;
}

// Scans from the lower bound up, so the array need not be sorted. Type 0 wants an equal element, a
// positive type the nearest from below, a negative type the nearest from above. For 10, 30, 20, 20
// from index 0 and the value 25, type 1 gives 2 and type -1 gives 1.
std::int32_t zanEvaluate::Match_In_Array(const rt::Variant& value, const rt::Variant& reference,
                                         std::int32_t match_type) {
  Variable_Entry& variable = Referenced_Variable(reference);
  if (Dimension_Count(variable) != 1 || !variable.Value.is_array() ||
      !variable.Value.array().allocated()) {
    Raise_Run_Error(Run_Error_Array_Index_Invalid);
  }
  const rt::Array& a = variable.Value.array();
  const std::int32_t lb = a.LBound();
  const std::int32_t ub = a.UBound();
  // Chosen to lie below the lower bound so it can't be mistaken for an index: -1 for bounds from 0
  // up, -6 for a lower bound of -5.
  const std::int32_t not_found = std::int64_t{lb} - 1 >= 0 ? -1 : lb - 1;
  std::optional<std::int32_t> best;
  for (std::int32_t i = lb; i <= ub; ++i) {
    const rt::Variant& element = a.at({i});
    const std::optional<int> c = rt::compare_values(element, value);
    // An element that has no order against the value, such as Null, is no candidate for any match
    // type.
    if (!c) continue;
    if (match_type == 0) {
      if (*c == 0) return i;
    } else if (match_type > 0) {
      // The largest element not above the value; the first of equal largest ones.
      if (*c <= 0 && (!best || compare(element, a.at({*best})) > 0)) best = i;
    } else {
      // The smallest element not below the value; the first of equal smallest ones.
      if (*c >= 0 && (!best || compare(element, a.at({*best})) < 0)) best = i;
    }
  }
  return best.value_or(not_found);
}

// Replaces the top n stack values with one of them: the largest for wanted_sign 1, the smallest
// for -1.
bool zanEvaluate::Extreme_Of_Values(std::int32_t n, int wanted_sign) {
  if (n < 1) Raise_Run_Error(Run_Error_Execution_Engine);
  // Must come before the subtraction below, which is unsigned and would wrap around if n exceeded
  // the stack size.
  if (static_cast<std::size_t>(n) > Value_Stack.size()) Raise_Run_Error(Run_Error_Stack_Underflow);
  const std::size_t first = Value_Stack.size() - static_cast<std::size_t>(n);
  rt::Variant result = Value_Stack[first];
  for (std::size_t i = first + 1; i < Value_Stack.size(); ++i) {
    // A comparison without a result never equals wanted_sign, so the current result stays. Among
    // equal values the earliest is kept.
    if (rt::compare_values(Value_Stack[i], result) == wanted_sign) result = Value_Stack[i];
  }
  // The operands go before the result is pushed; result is a copy and outlives them.
  Value_Stack.resize(first);
  Push_Value(result);
  return true;
}

bool zanEvaluate::Max_Of_Values(std::int32_t n) { return Extreme_Of_Values(n, 1); }
bool zanEvaluate::Min_Of_Values(std::int32_t n) { return Extreme_Of_Values(n, -1); }

// Dimensions count from 1. A function code other than Kw_LBOUND yields the upper bound.
std::int32_t zanEvaluate::Array_Bound(std::uint32_t function_code, const rt::Variant& reference,
                                      std::int32_t dimension) {
  const Variable_Entry& variable = Referenced_Variable(reference);
  if (dimension < 1 || dimension > Dimension_Count(variable))
    Raise_Run_Error(Run_Error_Array_Index_Invalid);
  return function_code == tc::Kw_LBOUND ? rt::LBound(variable.Value, dimension)
                                        : rt::UBound(variable.Value, dimension);
}

rt::Variant zanEvaluate::Quandel_Member_Value(std::uint32_t /*member_code*/) const {
  // No lists stand behind the object.
  return rt::Variant();
}

// Unlike Referenced_Variable, an unresolved reference is answered with False and raises nothing.
// Array_Marker alone is enough, even while Value holds no array.
bool zanEvaluate::c_IsArray(const rt::Variant& Test_Reference) {
  std::int32_t frame = 0;
  std::int32_t index = 0;
  if (!Resolve_Reference(Test_Reference, frame, index)) return false;
  const Variable_Entry& variable = Frame_Variable(frame, index);
  return variable.Array_Marker >= 1 || variable.Value.is_array();
}

// A reference that does not resolve gives False, so an unknown variable is not reported as empty.
bool zanEvaluate::c_IsEmpty(const rt::Variant& Test_Reference) {
  std::int32_t frame = 0;
  std::int32_t index = 0;
  if (!Resolve_Reference(Test_Reference, frame, index)) return false;
  return Frame_Variable(frame, index).Value.is_empty();
}

}  // namespace korvo

namespace korvo {

std::int32_t zanEvaluate::c_FirstLikeBegin(std::string_view Test_String,
                                           std::string_view Find_Pattern,
                                           std::int32_t Start_Position) {
  return like_search(false, false, Test_String, Find_Pattern, Start_Position);
}

std::int32_t zanEvaluate::c_FirstLikeEnd(std::string_view Test_String,
                                         std::string_view Find_Pattern,
                                         std::int32_t Start_Position) {
  return like_search(false, true, Test_String, Find_Pattern, Start_Position);
}

// Start_Position bounds the search from its far end here, and a value below 1 is handed on as byte
// 0.
std::int32_t zanEvaluate::c_LastLikeBegin(std::string_view Test_String,
                                          std::string_view Find_Pattern,
                                          std::int32_t Start_Position) {
  return like_search(true, false, Test_String, Find_Pattern, Start_Position);
}

std::int32_t zanEvaluate::c_LastLikeEnd(std::string_view Test_String, std::string_view Find_Pattern,
                                        std::int32_t Start_Position) {
  return like_search(true, true, Test_String, Find_Pattern, Start_Position);
}

}  // namespace korvo
