// Variant arithmetic on numbers, the building blocks of the + - * operators: operand
// promotion, and widening where the runtime widens instead of overflowing.
#pragma once

#include "platform/runtime/rt_variant.h"

namespace platform::rt {

// The operands may be Empty (an Integer 0), Booleans (Integers -1 and 0), any number type,
// Dates, and texts that read as numbers (Doubles; 13 otherwise). Null gives Null; an
// array raises 13. Text concatenation by + is the caller's business.
//
// The result has the wider operand type in the order Byte, Integer, Long, Single, Double,
// Currency (for * Currency sits below Double), except that Long with Single gives Double.
// A Date operand gives a Date (Date - Date a Double; for * a Date counts as a Double).
// Byte, Integer and Long results that overflow widen to Integer, Long, then Double, and
// Single to Double; Double, Currency and Date results that overflow raise 6.
Variant add_numbers(const Variant& a, const Variant& b);
Variant subtract_numbers(const Variant& a, const Variant& b);
Variant multiply_numbers(const Variant& a, const Variant& b);

}  // namespace platform::rt
