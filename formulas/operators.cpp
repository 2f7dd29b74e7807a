/*
 * Evaluates the operators of the formula language on Variants and throws a RuntimeError when an
 * operation fails. Evaluate_Binary_Operator picks a helper by token code, while negation, NOT and
 * the condition test have entry points of their own. Whole-number and logical operators first
 * reduce each operand to a 64-bit value with a width, compute on that, and then fit the result
 * back into a Variant type. The functions share no state, so a result depends on the operands
 * alone.
 */
#include "formulas/operators.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "platform/core/rt_arith.h"
#include "platform/core/rt_compare.h"
#include "platform/core/rt_convert.h"
#include "platform/core/rt_date.h"
#include "platform/core/rt_error.h"
#include "platform/core/rt_like.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

[[noreturn]] void raise(std::int32_t number) { throw rt::RuntimeError(number); }

// A text result is checked before it is made.
void check_text_size(std::size_t bytes) {
  // The limit counts bytes, not characters, and a text of exactly the limit still passes.
  if (bytes > Formula_Max_String_Bytes) {
    throw rt::RuntimeError(14, {}, Run_Error_Text(14));
  }
}

// The size check comes before the reserve, so an oversized result fails without allocating
// anything.
std::string joined(const std::string& a, const std::string& b) {
  check_text_size(a.size() + b.size());
  std::string out;
  out.reserve(a.size() + b.size());
  out += a;
  out += b;
  return out;
}

// Operand widths of the whole-number operators (\, MOD, NOT and the logical ones).
enum class Width { Byte, Integer, Long };

// The value is wider than a Long so that no operation on two Longs can overflow before the result
// is range-checked. The boolean flag lets a logical operator on two Booleans give a Boolean again.
struct Whole {
  std::int64_t value = 0;
  Width width = Width::Integer;
  bool boolean = false;
};

Whole whole_number(const rt::Variant& v) {
  if (v.is_empty()) return {0, Width::Integer, false};
  // True is -1, which has every bit set, so the bitwise operators also work as logical ones.
  if (const bool* b = v.get_if<bool>()) return {*b ? -1 : 0, Width::Integer, true};
  if (const rt::Byte* b = v.get_if<rt::Byte>()) return {*b, Width::Byte, false};
  if (const rt::Integer* i = v.get_if<rt::Integer>()) return {*i, Width::Integer, false};
  if (const rt::Long* l = v.get_if<rt::Long>()) return {*l, Width::Long, false};
  // Singles, Doubles, Currency, Dates and texts round to a Long (6 beyond it, 13 for a
  // text that is no number).
  return {rt::CLng(v), Width::Long, false};
}

// Relies on Width being declared from narrowest to widest.
Width wider(Width a, Width b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// A whole-number result of the given width; an Integer or Byte result that does not fit
// widens to a Long, a Long result that does not fit is an overflow.
rt::Variant whole_result(std::int64_t value, Width width) {
  if (width == Width::Byte && value >= 0 && value <= 255) {
    return rt::Variant(static_cast<rt::Byte>(value));
  }
  if (width != Width::Long && value >= std::numeric_limits<rt::Integer>::min() &&
      value <= std::numeric_limits<rt::Integer>::max()) {
    return rt::Variant(static_cast<rt::Integer>(value));
  }
  if (value < std::numeric_limits<rt::Long>::min() || value > std::numeric_limits<rt::Long>::max())
    raise(6);
  return rt::Variant(static_cast<rt::Long>(value));
}

rt::Variant integer_divide(const rt::Variant& a, const rt::Variant& b, bool remainder) {
  if (a.is_null() || b.is_null()) return rt::Variant(rt::Null{});
  const Whole x = whole_number(a);
  const Whole y = whole_number(b);
  if (y.value == 0) raise(11);
  const std::int64_t r = remainder ? x.value % y.value : x.value / y.value;
  return whole_result(r, wider(x.width, y.width));
}

// Long is left out: a Single holds every Integer exactly, but not every Long.
bool is_single_kind(const rt::Variant& v) {
  return v.get_if<rt::Single>() || v.get_if<rt::Integer>() || v.get_if<rt::Byte>() ||
         v.get_if<bool>() || v.is_empty();
}

rt::Variant divide(const rt::Variant& a, const rt::Variant& b) {
  if (a.is_null() || b.is_null()) return rt::Variant(rt::Null{});
  const double x = rt::CDbl(a);
  const double y = rt::CDbl(b);
  // 0 / 0 raises 6, while any other number divided by zero raises 11.
  if (y == 0) raise(x == 0 ? 6 : 11);
  const double q = x / y;
  if (!std::isfinite(q)) raise(6);
  // A Single divided by a Single or a small whole number stays a Single.
  const bool single =
      (a.get_if<rt::Single>() || b.get_if<rt::Single>()) && is_single_kind(a) && is_single_kind(b);
  if (single) {
    // Two Singles such as 1E38 and 0.01 give about 1E40, beyond a Single, so the quotient stays a
    // Double instead of overflowing.
    if (std::fabs(q) > std::numeric_limits<rt::Single>::max()) return rt::Variant(q);
    return rt::Variant(static_cast<rt::Single>(q));
  }
  return rt::Variant(q);
}

rt::Variant power(const rt::Variant& a, const rt::Variant& b) {
  if (a.is_null() || b.is_null()) return rt::Variant(rt::Null{});
  const double x = rt::CDbl(a);
  const double y = rt::CDbl(b);
  // A negative base needs a whole exponent: (-2) ^ 3 is -8, but (-8) ^ 0.5 has no real result and
  // raises 5.
  if (x < 0 && y != std::trunc(y)) raise(5);
  // Without this test std::pow would give infinity, and the error would be 6 instead of 5.
  if (x == 0 && y < 0) raise(5);
  const double r = std::pow(x, y);
  if (std::isnan(r)) raise(5);
  if (!std::isfinite(r)) raise(6);
  return rt::Variant(r);
}

// Only two texts are joined, so "2" + "3" is "23". A text plus Empty returns the text unchanged,
// and every other pair, including a text with a number, goes to the numeric addition.
rt::Variant add(const rt::Variant& a, const rt::Variant& b) {
  const std::string* sa = a.get_if<std::string>();
  const std::string* sb = b.get_if<std::string>();
  if (sa && sb) return rt::Variant(joined(*sa, *sb));
  if (sa && b.is_empty()) return a;
  if (sb && a.is_empty()) return b;
  return rt::add_numbers(a, b);
}

rt::Variant concatenate(const rt::Variant& a, const rt::Variant& b) {
  // A single Null counts as an empty text, so Null & "a" is "a"; only two Nulls give Null.
  if (a.is_null() && b.is_null()) return rt::Variant(rt::Null{});
  const std::string x = a.is_null() ? std::string() : rt::CStr(a);
  const std::string y = b.is_null() ? std::string() : rt::CStr(b);
  return rt::Variant(joined(x, y));
}

// One three-way comparison serves all six operators; when it gives no order, the result is Null.
// The default branch stands for Op_Greater, the only other code the dispatcher passes.
rt::Variant compare(std::uint32_t code, const rt::Variant& a, const rt::Variant& b) {
  const std::optional<int> c = rt::compare_values(a, b, rt::vbBinaryCompare);
  if (!c) return rt::Variant(rt::Null{});
  switch (code) {
    case tc::Op_Equal: return rt::Variant(*c == 0);
    case tc::Op_Not_Equal: return rt::Variant(*c != 0);
    case tc::Op_Less_Equal: return rt::Variant(*c <= 0);
    case tc::Op_Less: return rt::Variant(*c < 0);
    case tc::Op_Greater_Equal: return rt::Variant(*c >= 0);
    default: return rt::Variant(*c > 0);
  }
}

rt::Variant like(const rt::Variant& a, const rt::Variant& b) {
  if (a.is_null() || b.is_null()) return rt::Variant(rt::Null{});
  return rt::Variant(rt::Like(rt::CStr(a), rt::CStr(b), rt::vbBinaryCompare));
}

enum class Logic { And, Or, Xor, Eqv, Imp };

// Works on all 64 bits of the sign-extended operands. With True as -1 and False as 0, True Imp
// False is ~(-1) | 0 = 0.
std::int64_t apply(Logic op, std::int64_t x, std::int64_t y) {
  switch (op) {
    case Logic::And: return x & y;
    case Logic::Or: return x | y;
    case Logic::Xor: return x ^ y;
    case Logic::Eqv: return ~(x ^ y);
    case Logic::Imp: return ~x | y;
  }
  return 0;
}

// Takes only the type from w; its value is not read. The Byte mask matters for NOT: ~5 is -6, and
// its low eight bits are 250.
rt::Variant logic_result(const Whole& w, std::int64_t value) {
  if (w.boolean) return rt::Variant(value != 0);
  // Bits beyond the width are the sign's: results are kept as signed values of the width.
  if (w.width == Width::Byte) return rt::Variant(static_cast<rt::Byte>(value & 0xFF));
  if (w.width == Width::Integer) return rt::Variant(static_cast<rt::Integer>(value));
  return rt::Variant(static_cast<rt::Long>(value));
}

rt::Variant logical(Logic op, const rt::Variant& a, const rt::Variant& b) {
  if (!a.is_null() && !b.is_null()) {
    const Whole x = whole_number(a);
    const Whole y = whole_number(b);
    // The result is Boolean only if both sides are: True And 5 is computed as -1 & 5 and gives the
    // Integer 5.
    Whole w{0, wider(x.width, y.width), x.boolean && y.boolean};
    return logic_result(w, apply(op, x.value, y.value));
  }
  const rt::Variant null{rt::Null{}};
  if (a.is_null() && b.is_null()) return null;
  // One side is Null: the result is known only where the other side decides it alone.
  const bool left_null = a.is_null();
  // The result takes its type from the side that is not Null, so False And Null is a Boolean and 0
  // And Null an Integer.
  const rt::Variant& other = left_null ? b : a;
  const Whole o = whole_number(other);
  const bool all_clear = o.value == 0;
  const bool all_set = o.value == -1;
  switch (op) {
    case Logic::And: return all_clear ? logic_result(o, 0) : null;
    case Logic::Or: return all_set ? logic_result(o, -1) : null;
    case Logic::Imp:
      // Null Imp True is True; False Imp Null is True.
      if (left_null) return all_set ? logic_result(o, -1) : null;
      return all_clear ? logic_result(o, -1) : null;
    // Xor and Eqv depend on both sides for every bit, so one Null always leaves the result
    // unknown.
    default: return null;
  }
}

}  // namespace

rt::Variant Evaluate_Binary_Operator(std::uint32_t code, const rt::Variant& left,
                                     const rt::Variant& right) {
  switch (code) {
    case tc::Op_Power: return power(left, right);
    case tc::Op_Multiply: return rt::multiply_numbers(left, right);
    case tc::Op_Divide: return divide(left, right);
    case tc::Op_Integer_Divide: return integer_divide(left, right, false);
    case tc::Kw_MOD: return integer_divide(left, right, true);
    case tc::Op_Add: return add(left, right);
    case tc::Op_Subtract: return rt::subtract_numbers(left, right);
    case tc::Op_Concatenate: return concatenate(left, right);
    case tc::Kw_LIKE: return like(left, right);
    case tc::Op_Equal:
    case tc::Op_Not_Equal:
    case tc::Op_Less_Equal:
    case tc::Op_Less:
    case tc::Op_Greater_Equal:
    case tc::Op_Greater: return compare(code, left, right);
    case tc::Kw_AND: return logical(Logic::And, left, right);
    case tc::Kw_OR: return logical(Logic::Or, left, right);
    case tc::Kw_XOR: return logical(Logic::Xor, left, right);
    case tc::Kw_EQV: return logical(Logic::Eqv, left, right);
    case tc::Kw_IMP: return logical(Logic::Imp, left, right);
    default: break;
  }
  throw rt::RuntimeError(Run_Error_Execution_Engine, {}, Run_Error_Text(Run_Error_Execution_Engine));
}

// Keeps the operand's type where the negated value fits and widens where the type allows it. Each
// type needs its own branch because the lowest value of a signed type has no positive counterpart.
rt::Variant Negate_Value(const rt::Variant& v) {
  if (v.is_null()) return v;
  if (v.is_empty()) return rt::Variant(rt::Integer{0});
  if (const bool* b = v.get_if<bool>()) return rt::Variant(static_cast<rt::Integer>(*b ? 1 : 0));
  // A Byte has no negative values, so the result is an Integer.
  if (const rt::Byte* b = v.get_if<rt::Byte>()) return rt::Variant(static_cast<rt::Integer>(-*b));
  if (const rt::Integer* i = v.get_if<rt::Integer>()) return whole_result(-std::int64_t{*i}, Width::Integer);
  if (const rt::Long* l = v.get_if<rt::Long>()) {
    // Converted before the minus sign is applied, since negating the lowest Long as an integer
    // would overflow. The result is the Double 2147483648.
    if (*l == std::numeric_limits<rt::Long>::min()) return rt::Variant(-static_cast<double>(*l));
    return rt::Variant(static_cast<rt::Long>(-*l));
  }
  if (const rt::Single* f = v.get_if<rt::Single>()) return rt::Variant(static_cast<rt::Single>(-*f));
  if (const double* d = v.get_if<double>()) return rt::Variant(-*d);
  if (const rt::Currency* c = v.get_if<rt::Currency>()) {
    if (c->scaled == std::numeric_limits<std::int64_t>::min()) raise(6);
    return rt::Variant(rt::Currency{-c->scaled});
  }
  if (const rt::DateTime* t = v.get_if<rt::DateTime>()) {
    // Negation mirrors the date around serial 0, so a late enough date would land before the
    // earliest one allowed.
    if (!std::isfinite(-t->serial) || -t->serial < rt::kMinDateSerial) raise(6);
    return rt::Variant(rt::DateTime{-t->serial});
  }
  return rt::Variant(-rt::CDbl(v));
}

// A Boolean is flipped; other values have their bits inverted within their width, so Not 5 is -6
// for an Integer and Not Empty is -1.
rt::Variant Not_Value(const rt::Variant& v) {
  if (v.is_null()) return v;
  if (const bool* b = v.get_if<bool>()) return rt::Variant(!*b);
  const Whole w = whole_number(v);
  return logic_result(w, ~w.value);
}

bool Condition_Equals(const rt::Variant& condition, bool wanted) {
  const std::optional<int> c = rt::compare_values(condition, rt::Variant(wanted));
  // A Null condition fails for both wanted values, so a false answer for True doesn't imply a true
  // one for False.
  return c && *c == 0;
}

}  // namespace korvo
