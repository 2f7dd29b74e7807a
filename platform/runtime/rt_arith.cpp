/*
 * Computes sums, differences and products of two Variants by first choosing a result type from
 * both operand types, then calculating in that type. The three public functions share one path:
 * arithmetic settles arrays and Null, operand_type maps each operand to a numeric type, and
 * result_type combines the two. Whole numbers are calculated in 64 bits and then narrowed,
 * Currency works on its scaled integers, and the rest goes through floating point. Nothing is kept
 * between calls.
 */
#include "platform/runtime/rt_arith.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

namespace platform::rt {

namespace {

enum class Op { kAdd, kSubtract, kMultiply };

// The type an operand takes part in arithmetic as.
int operand_type(const Variant& v) {
  // Arrays and Null are settled in arithmetic before this runs, so the default case catches other
  // types that have no numeric reading.
  switch (const int t = VarType(v)) {
    case vbEmpty:
    case vbBoolean:
      return vbInteger;
    case vbString:
      return vbDouble;
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
    case vbDate:
      return t;
    default:
      throw RuntimeError(13);
  }
}

// Date and Currency must not get here: result_type returns for them first, which leaves Double as
// the one type behind the default.
int rank(int type) {
  switch (type) {
    case vbByte: return 0;
    case vbInteger: return 1;
    case vbLong: return 2;
    case vbSingle: return 3;
    default: return 4;  // Double
  }
}

int result_type(int ta, int tb, Op op) {
  // Turning Dates into Doubles has to come before the Date test below; a Date times a Currency
  // therefore ends as a Double.
  if (op == Op::kMultiply) {
    if (ta == vbDate) ta = vbDouble;
    if (tb == vbDate) tb = vbDouble;
  }
  if (ta == vbDate || tb == vbDate) {
    return (op == Op::kSubtract && ta == vbDate && tb == vbDate) ? vbDouble : vbDate;
  }
  if (ta == vbCurrency || tb == vbCurrency) {
    // A Single does not outrank Currency here, so Currency times Single stays Currency.
    if (op == Op::kMultiply && (ta == vbDouble || tb == vbDouble)) return vbDouble;
    return vbCurrency;
  }
  // A Single has 24 significant bits, too few for every Long.
  if ((ta == vbLong && tb == vbSingle) || (ta == vbSingle && tb == vbLong)) return vbDouble;
  return rank(ta) >= rank(tb) ? ta : tb;
}

template <class T>
T apply(T a, T b, Op op) {
  switch (op) {
    case Op::kAdd: return a + b;
    case Op::kSubtract: return a - b;
    case Op::kMultiply: return a * b;
  }
  return a;
}

double checked_double(double r) {
  if (!std::isfinite(r)) throw RuntimeError(6);
  return r;
}

// Byte -> Integer -> Long -> Double: the narrowest type from `type` up that holds r.
Variant widen_whole(std::int64_t r, int type) {
  // Bytes 200 + 100 give 300 and become an Integer; 255 * 255 gives 65025 and becomes a Long. A
  // Long skips the Integer test, so 1 + 1 in Longs stays a Long.
  if (type == vbByte && r >= 0 && r <= 255) return static_cast<Byte>(r);
  if (type != vbLong && r >= std::numeric_limits<Integer>::min() && r <= std::numeric_limits<Integer>::max()) {
    return static_cast<Integer>(r);
  }
  if (r >= std::numeric_limits<Long>::min() && r <= std::numeric_limits<Long>::max()) return static_cast<Long>(r);
  return static_cast<double>(r);
}

Variant currency_result(const Variant& a, const Variant& b, Op op) {
  const bool exact_a = operand_type(a) != vbSingle && operand_type(a) != vbDouble;
  const bool exact_b = operand_type(b) != vbSingle && operand_type(b) != vbDouble;
  // A product with an inexact factor is formed in Double and rounded once; converting the factor
  // to Currency first would cut it to four decimals.
  if (op == Op::kMultiply && !(exact_a && exact_b)) return CCur(CDbl(a) * CDbl(b));
  const std::int64_t x = CCur(a).scaled;
  const std::int64_t y = CCur(b).scaled;
  std::int64_t r = 0;
  switch (op) {
    case Op::kAdd:
      if (__builtin_add_overflow(x, y, &r)) throw RuntimeError(6);
      return Currency{r};
    case Op::kSubtract:
      if (__builtin_sub_overflow(x, y, &r)) throw RuntimeError(6);
      return Currency{r};
    case Op::kMultiply: {
      // Both scaled by 10^4: divide one scale out, rounding half to even.
      const __int128 p = static_cast<__int128>(x) * y;
      // Division truncates toward zero and the remainder takes the product's sign, hence the
      // mirrored tests. For 0.0003 * 0.5, p is 15000, q is 1 and rest 5000: a tie on an odd q,
      // giving 0.0002.
      __int128 q = p / Currency::kScale;
      const __int128 rest = p % Currency::kScale;
      const __int128 half = Currency::kScale / 2;
      if (rest > half || (rest == half && q % 2 != 0)) ++q;
      if (rest < -half || (rest == -half && q % 2 != 0)) --q;
      if (q < std::numeric_limits<std::int64_t>::min() || q > std::numeric_limits<std::int64_t>::max()) {
        throw RuntimeError(6);
      }
      return Currency{static_cast<std::int64_t>(q)};
    }
  }
  return Currency{};
}

Variant arithmetic(const Variant& a, const Variant& b, Op op) {
  // Arrays are tested before Null, so an array with Null raises 13. Null with unreadable text
  // gives Null, because the text is not converted.
  if (a.is_array() || b.is_array()) throw RuntimeError(13);
  if (a.is_null() || b.is_null()) return Null{};
  const int ta = operand_type(a);
  const int tb = operand_type(b);
  switch (const int type = result_type(ta, tb, op)) {
    case vbByte:
    case vbInteger:
    case vbLong:
      // Two Longs multiply to at most 2^62 in magnitude, so the 64-bit step cannot overflow.
      return widen_whole(apply<std::int64_t>(CLng(a), CLng(b), op), type);
    case vbSingle: {
      const Single r = apply(CSng(a), CSng(b), op);
      if (std::isfinite(r)) return r;
      // The operands are converted afresh, since the Single result is already infinite: 3E38 +
      // 3E38 becomes the Double 6E38.
      return checked_double(apply(CDbl(a), CDbl(b), op));
    }
    case vbCurrency:
      return currency_result(a, b, op);
    case vbDate: {
      const double r = apply(CDbl(a), CDbl(b), op);
      if (!Is_Valid_Date_Serial(r)) throw RuntimeError(6);
      return DateTime{r};
    }
    default:
      return checked_double(apply(CDbl(a), CDbl(b), op));
  }
}

}  // namespace

Variant add_numbers(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::kAdd); }
Variant subtract_numbers(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::kSubtract); }
Variant multiply_numbers(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::kMultiply); }

}  // namespace platform::rt
