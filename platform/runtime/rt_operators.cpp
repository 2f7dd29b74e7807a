/*
 * Evaluates the binary and unary operators on Variants. apply_operator picks a helper by operator;
 * the helpers settle Null first where it has a meaning of its own, then convert the operands and
 * choose the result type from the operand types. The whole-number and logical operators share one
 * path: whole_number reduces an operand to a 64-bit value with a width, and whole_result or
 * logic_result turns the outcome back into a Variant. Plain + - * on numbers and the comparison
 * itself are left to the arithmetic and compare modules.
 */
#include "platform/runtime/rt_operators.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/runtime/rt_arith.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_like.h"

namespace platform::rt {

namespace {

// A text result is checked before it is made.
std::string joined(const std::string& a, const std::string& b, std::size_t max_text_bytes) {
  if (a.size() + b.size() > max_text_bytes) raise(14);
  std::string out;
  out.reserve(a.size() + b.size());
  out += a;
  out += b;
  return out;
}

// Operand widths of the whole-number operators (\, Mod, Not and the logical ones).
enum class Width { Byte, Integer, Long };

// An operand as a 64-bit integer, with the width its result should take. The boolean flag lets the
// logical operators answer with a Boolean again.
struct Whole {
  std::int64_t value = 0;
  Width width = Width::Integer;
  bool boolean = false;
};

// Null has to be dealt with before the call, as the callers here do. True becomes -1, all bits
// set, which is what makes the bitwise operators agree with Boolean logic.
Whole whole_number(const Variant& v) {
  if (v.is_empty()) return {0, Width::Integer, false};
  if (const bool* b = v.get_if<bool>()) return {*b ? -1 : 0, Width::Integer, true};
  if (const Byte* b = v.get_if<Byte>()) return {*b, Width::Byte, false};
  if (const Integer* i = v.get_if<Integer>()) return {*i, Width::Integer, false};
  if (const Long* l = v.get_if<Long>()) return {*l, Width::Long, false};
  // Singles, Doubles, Currency, Dates and texts round to a Long (6 beyond it, 13 for a
  // text that is no number).
  return {CLng(v), Width::Long, false};
}

// Compares the enumerators by position, so Width must stay declared from narrowest to widest.
Width wider(Width a, Width b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// A whole-number result of the given width; an Integer or Byte result that does not fit
// widens to a Long, a Long result that does not fit is an overflow.
Variant whole_result(std::int64_t value, Width width) {
  if (width == Width::Byte && value >= 0 && value <= 255) {
    return Variant(static_cast<Byte>(value));
  }
  if (width != Width::Long && value >= std::numeric_limits<Integer>::min() &&
      value <= std::numeric_limits<Integer>::max()) {
    return Variant(static_cast<Integer>(value));
  }
  if (value < std::numeric_limits<Long>::min() || value > std::numeric_limits<Long>::max())
    raise(6);
  return Variant(static_cast<Long>(value));
}

Variant integer_divide(const Variant& a, const Variant& b, bool remainder) {
  if (a.is_null() || b.is_null()) return Variant(Null{});
  const Whole x = whole_number(a);
  const Whole y = whole_number(b);
  // The test sees the rounded divisor, so dividing by 0.4 raises 11 too.
  if (y.value == 0) raise(11);
  const std::int64_t r = remainder ? x.value % y.value : x.value / y.value;
  return whole_result(r, wider(x.width, y.width));
}

// The operand kinds that let a quotient stay a Single. A Long, Double, Currency, Date or text on
// either side makes divide return a Double.
bool is_single_kind(const Variant& v) {
  return v.get_if<Single>() || v.get_if<Integer>() || v.get_if<Byte>() ||
         v.get_if<bool>() || v.is_empty();
}

Variant divide(const Variant& a, const Variant& b) {
  if (a.is_null() || b.is_null()) return Variant(Null{});
  const double x = CDbl(a);
  const double y = CDbl(b);
  // 0 / 0 counts as an overflow (6); any other value over zero is a division by zero (11).
  if (y == 0) raise(x == 0 ? 6 : 11);
  const double q = x / y;
  if (!std::isfinite(q)) raise(6);
  // A Single divided by a Single or a small whole number stays a Single.
  const bool single =
      (a.get_if<Single>() || b.get_if<Single>()) && is_single_kind(a) && is_single_kind(b);
  if (single) {
    // A quotient beyond the Single range is kept as a Double, since the cast below would be
    // undefined for it: Single 1E38 / Single 0.001 gives about 1E41.
    if (std::fabs(q) > std::numeric_limits<Single>::max()) return Variant(q);
    return Variant(static_cast<Single>(q));
  }
  return Variant(q);
}

Variant power(const Variant& a, const Variant& b) {
  if (a.is_null() || b.is_null()) return Variant(Null{});
  const double x = CDbl(a);
  const double y = CDbl(b);
  // A negative base needs a whole exponent: -2 ^ 3 is -8, while -8 ^ 0.5 has no real result.
  if (x < 0 && y != std::trunc(y)) raise(5);
  // std::pow would give infinity here, which the finite check below would report as 6 instead of
  // 5.
  if (x == 0 && y < 0) raise(5);
  const double r = std::pow(x, y);
  if (std::isnan(r)) raise(5);
  if (!std::isfinite(r)) raise(6);
  return Variant(r);
}

// Joins only when both sides are texts. A text beside Empty comes back as it is, and a text beside
// anything else, Null included, goes to add_numbers.
Variant add(const Variant& a, const Variant& b, std::size_t max_text_bytes) {
  const std::string* sa = a.get_if<std::string>();
  const std::string* sb = b.get_if<std::string>();
  if (sa && sb) return Variant(joined(*sa, *sb, max_text_bytes));
  if (sa && b.is_empty()) return a;
  if (sb && a.is_empty()) return b;
  return add_numbers(a, b);
}

Variant concatenate(const Variant& a, const Variant& b, std::size_t max_text_bytes) {
  // Null counts as "" beside a real value, so the case of two Nulls has to be caught before the
  // conversions.
  if (a.is_null() && b.is_null()) return Variant(Null{});
  const std::string x = a.is_null() ? std::string() : CStr(a);
  const std::string y = b.is_null() ? std::string() : CStr(b);
  return Variant(joined(x, y, max_text_bytes));
}

Variant compare(Operator op, const Variant& a, const Variant& b) {
  const std::optional<int> c = compare_values(a, b, vbBinaryCompare);
  if (!c) return Variant(Null{});
  switch (op) {
    case Operator::kEqual: return Variant(*c == 0);
    case Operator::kNotEqual: return Variant(*c != 0);
    case Operator::kLessEqual: return Variant(*c <= 0);
    case Operator::kLess: return Variant(*c < 0);
    case Operator::kGreaterEqual: return Variant(*c >= 0);
    // Only kGreater gets here, because apply_operator sends nothing but the six comparisons.
    default: return Variant(*c > 0);
  }
}

Variant like(const Variant& a, const Variant& b) {
  if (a.is_null() || b.is_null()) return Variant(Null{});
  return Variant(Like(CStr(a), CStr(b), vbBinaryCompare));
}

enum class Logic { And, Or, Xor, Eqv, Imp };

// Works on sign-extended values, so the complement stays right for signed widths: 5 Eqv 3 is ~(5 ^
// 3) = ~6 = -7.
std::int64_t apply_logic(Logic op, std::int64_t x, std::int64_t y) {
  switch (op) {
    case Logic::And: return x & y;
    case Logic::Or: return x | y;
    case Logic::Xor: return x ^ y;
    case Logic::Eqv: return ~(x ^ y);
    case Logic::Imp: return ~x | y;
  }
  return 0;
}

Variant logic_result(const Whole& w, std::int64_t value) {
  if (w.boolean) return Variant(value != 0);
  // Bits beyond the width are the sign's: results are kept as signed values of the width.
  if (w.width == Width::Byte) return Variant(static_cast<Byte>(value & 0xFF));
  if (w.width == Width::Integer) return Variant(static_cast<Integer>(value));
  return Variant(static_cast<Long>(value));
}

Variant logical(Logic op, const Variant& a, const Variant& b) {
  if (!a.is_null() && !b.is_null()) {
    const Whole x = whole_number(a);
    const Whole y = whole_number(b);
    // The result is a Boolean only if both sides are: True And Integer 5 is -1 & 5, the Integer 5.
    Whole w{0, wider(x.width, y.width), x.boolean && y.boolean};
    return logic_result(w, apply_logic(op, x.value, y.value));
  }
  const Variant null{Null{}};
  if (a.is_null() && b.is_null()) return null;
  // One side is Null: the result is known only where the other side decides it alone.
  const bool left_null = a.is_null();
  const Variant& other = left_null ? b : a;
  const Whole o = whole_number(other);
  // 0 settles And, and settles Imp from the left; -1 settles Or, and settles Imp from the right.
  // So Null And 0 is 0, but Null Or 5 stays Null. Xor and Eqv always need both sides.
  const bool all_clear = o.value == 0;
  const bool all_set = o.value == -1;
  switch (op) {
    case Logic::And: return all_clear ? logic_result(o, 0) : null;
    case Logic::Or: return all_set ? logic_result(o, -1) : null;
    case Logic::Imp:
      // Null Imp True is True; False Imp Null is True.
      if (left_null) return all_set ? logic_result(o, -1) : null;
      return all_clear ? logic_result(o, -1) : null;
    default: return null;
  }
}

}  // namespace

Variant apply_operator(Operator op, const Variant& left, const Variant& right,
                       std::size_t max_text_bytes) {
  switch (op) {
    case Operator::kPower: return power(left, right);
    case Operator::kMultiply: return multiply_numbers(left, right);
    case Operator::kDivide: return divide(left, right);
    case Operator::kIntegerDivide: return integer_divide(left, right, false);
    case Operator::kMod: return integer_divide(left, right, true);
    case Operator::kAdd: return add(left, right, max_text_bytes);
    case Operator::kSubtract: return subtract_numbers(left, right);
    case Operator::kConcatenate: return concatenate(left, right, max_text_bytes);
    case Operator::kLike: return like(left, right);
    case Operator::kEqual:
    case Operator::kNotEqual:
    case Operator::kLessEqual:
    case Operator::kLess:
    case Operator::kGreaterEqual:
    case Operator::kGreater: return compare(op, left, right);
    case Operator::kAnd: return logical(Logic::And, left, right);
    case Operator::kOr: return logical(Logic::Or, left, right);
    case Operator::kXor: return logical(Logic::Xor, left, right);
    case Operator::kEqv: return logical(Logic::Eqv, left, right);
    case Operator::kImp: return logical(Logic::Imp, left, right);
  }
  raise(5);  // a value outside the enumeration
}

Variant negate(const Variant& v) {
  if (v.is_null()) return v;
  if (v.is_empty()) return Variant(Integer{0});
  if (const bool* b = v.get_if<bool>()) return Variant(static_cast<Integer>(*b ? 1 : 0));
  // The result is an Integer because a Byte holds no negative values.
  if (const Byte* b = v.get_if<Byte>()) return Variant(static_cast<Integer>(-*b));
  // Negated in 64 bits, so Integer -32768 becomes the Long 32768.
  if (const Integer* i = v.get_if<Integer>()) return whole_result(-std::int64_t{*i}, Width::Integer);
  if (const Long* l = v.get_if<Long>()) {
    if (*l == std::numeric_limits<Long>::min()) return Variant(-static_cast<double>(*l));
    return Variant(static_cast<Long>(-*l));
  }
  if (const Single* f = v.get_if<Single>()) return Variant(static_cast<Single>(-*f));
  if (const double* d = v.get_if<double>()) return Variant(-*d);
  if (const Currency* c = v.get_if<Currency>()) {
    // The lowest scaled value has no positive counterpart in 64 bits, and negating it would be
    // undefined.
    if (c->scaled == std::numeric_limits<std::int64_t>::min()) raise(6);
    return Variant(Currency{-c->scaled});
  }
  if (const DateTime* t = v.get_if<DateTime>()) {
    // Mirroring a date around serial 0 can land before the earliest allowed serial.
    if (!std::isfinite(-t->serial) || -t->serial < kMinDateSerial) raise(6);
    return Variant(DateTime{-t->serial});
  }
  // Only texts and arrays are left at this point.
  return Variant(-CDbl(v));
}

Variant logical_not(const Variant& v) {
  if (v.is_null()) return v;
  if (const bool* b = v.get_if<bool>()) return Variant(!*b);
  const Whole w = whole_number(v);
  // Integer 5 gives -6; Byte 5 also gives -6 at first, which logic_result masks to 250.
  return logic_result(w, ~w.value);
}

bool condition_equals(const Variant& condition, bool wanted) {
  // Null and numbers such as 5 return false for both values of wanted, so a false answer for True
  // does not mean the condition equals False.
  const std::optional<int> c = compare_values(condition, Variant(wanted));
  return c && *c == 0;
}

}  // namespace platform::rt
