// The operators on Variant values, as the runtime evaluates them: numeric promotion of the
// operand types, Null propagation, and the runtime's errors 5 (a power without a real
// result), 6 (overflow), 11 (division by zero), 13 (type mismatch) and 14 (a text beyond the
// caller's size limit). The arithmetic of + - * on numbers is add_numbers and its siblings
// (rt_arith.h); these are the whole operators.
#pragma once

#include <cstddef>

#include "platform/runtime/rt_variant.h"

namespace platform::rt {

enum class Operator {
  kPower,          // ^: a Double
  kMultiply,       // *
  kDivide,         // /: a Double, or a Single for Singles with small whole numbers
  kIntegerDivide,  // \: whole numbers, operands rounded to a Long first
  kMod,            // Mod: the remainder of \, with the dividend's sign
  kAdd,            // +: two texts join, Empty + text is the text, otherwise add_numbers
  kSubtract,       // -
  kConcatenate,    // &: both sides as texts, Null as ""; Null only when both are Null
  kLike,           // Like, comparing binary
  kEqual,          // the six comparisons compare binary (compare_values); Null gives Null
  kNotEqual,
  kLessEqual,
  kLess,
  kGreaterEqual,
  kGreater,
  kAnd,  // the logical operators work bitwise on whole numbers of the wider operand width
  kOr,   // (Booleans stay Booleans); with one Null operand the result is known only where
  kXor,  // the other operand decides it alone
  kEqv,
  kImp,
};

// left op right. A text that + or & would make longer than max_text_bytes is never made:
// 14 instead. Arrays raise 13.
Variant apply_operator(Operator op, const Variant& left, const Variant& right,
                       std::size_t max_text_bytes);

// Unary minus. Null stays Null, Empty gives Integer 0, True gives Integer 1; the lowest Long
// gives a Double; Currency and Date results that overflow raise 6.
Variant negate(const Variant& value);

// Not: Booleans flip, whole numbers (and numbers rounded to a Long) are complemented in
// their width; Null stays Null.
Variant logical_not(const Variant& value);

// Whether a condition equals True (or False) under the runtime's Variant equality: -1
// counts as True and 0 or Empty as False; Null and every other number are neither.
bool condition_equals(const Variant& condition, bool wanted);

}  // namespace platform::rt
