// The operators of the formula language on Variant values, as the runtime evaluates them:
// numeric promotion of the operand types, Null propagation, and the runtime's errors 6
// (overflow), 11 (division by zero), 13 (type mismatch) and 14 (a text beyond the
// interpreter's size limit).
#pragma once

#include <cstdint>

#include "platform/core/rt_variant.h"

namespace korvo {

// The result of a binary operator code (token_codes.h: ^ * / \ MOD + - & LIKE, the six
// comparisons, AND OR XOR EQV IMP) applied to left and right.
platform::rt::Variant Evaluate_Binary_Operator(std::uint32_t code,
                                               const platform::rt::Variant& left,
                                               const platform::rt::Variant& right);

// Unary minus and NOT.
platform::rt::Variant Negate_Value(const platform::rt::Variant& value);
platform::rt::Variant Not_Value(const platform::rt::Variant& value);

// Whether a condition equals True (or False) under the runtime's Variant equality: -1
// counts as True and 0 or Empty as False; Null and every other number are neither.
bool Condition_Equals(const platform::rt::Variant& condition, bool wanted);

}  // namespace korvo
