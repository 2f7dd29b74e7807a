/*
 * Checks how add_numbers, subtract_numbers and multiply_numbers choose a result type, widen when a
 * result does not fit, pass Null on and raise errors. Table rows hold either two operands or a
 * ready call, and a loop runs them and names the row that fails. Calls that may raise go through
 * raised, whose result is compared with the expected error number, 0 meaning success. The EXPECT
 * macros let the loop go on, so one bad row does not hide the next.
 */
#include "platform/runtime/rt_arith.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

using test::cur;
using test::raised;
using Operation = Variant (*)(const Variant&, const Variant&);

// The C++ type of a literal picks the Variant constructor and so the runtime type: a bare 1 is a
// Long, Integer{1} an Integer, 0.5f a Single and 0.25 a Double. Changing a literal's form changes
// the rule under test: 1 + Integer{1} gives a Long although 2 would fit an Integer.
TEST(RtVariantArithmetic, ResultTypesAndWideningOnOverflow) {
  const struct {
    const char* name;
    Operation op;
    Variant a;
    Variant b;
    // Checked apart from the value, since CDbl drops the type: an Integer 2 and a Long 2 read the
    // same.
    int var_type;
    // Compared exactly. In the Currency ties, 0.0003 * 0.5 is 3 * 5000 / 10000 = 1.5 steps and
    // goes to the even 2, or 0.0002, while 0.0001 * 0.5 is half a step and goes to 0.
    double value;
  } cases[] = {
      {"Integer + Integer stays Integer", add_numbers, Integer{100}, Integer{200}, vbInteger, 300},
      {"Integer 32767 + 1 widens to Long", add_numbers, Integer{32767}, Integer{1}, vbLong, 32768},
      {"Integer -32768 - 1 widens to Long", subtract_numbers, Integer{-32768}, Integer{1}, vbLong, -32769},
      {"Integer 300 * 300 widens to Long", multiply_numbers, Integer{300}, Integer{300}, vbLong, 90000},
      {"Long overflow widens to Double", add_numbers, 2147483647, 1, vbDouble, 2147483648.0},
      {"Long product widens to Double", multiply_numbers, 65536, 65536, vbDouble, 4294967296.0},
      {"Long result that fits an Integer stays Long", add_numbers, 1, Integer{1}, vbLong, 2},
      {"Byte + Byte stays Byte", add_numbers, Byte{2}, Byte{3}, vbByte, 5},
      {"Byte overflow widens to Integer", add_numbers, Byte{200}, Byte{100}, vbInteger, 300},
      {"Byte below 0 widens to Integer", subtract_numbers, Byte{1}, Byte{2}, vbInteger, -1},
      {"True + True is an Integer", add_numbers, true, true, vbInteger, -2},
      {"Empty + Empty is an Integer 0", add_numbers, Variant(), Variant(), vbInteger, 0},
      {"Empty + Long", add_numbers, Variant(), 5, vbLong, 5},
      {"Integer + Single is Single", add_numbers, Integer{1}, 0.5f, vbSingle, 1.5},
      {"Long + Single is Double", add_numbers, 1, 0.5f, vbDouble, 1.5},
      {"Single overflow widens to Double", multiply_numbers, std::numeric_limits<Single>::max(), 2.0f,
       vbDouble, 2.0 * std::numeric_limits<Single>::max()},
      {"Single + Double is Double", add_numbers, 0.5f, 0.25, vbDouble, 0.75},
      {"numeric text counts as a Double", add_numbers, "1.5", Integer{1}, vbDouble, 2.5},
      {"Currency + Double is Currency", add_numbers, cur(1.5), 0.25, vbCurrency, 1.75},
      {"Currency * Double is Double", multiply_numbers, cur(1.5), 2.0, vbDouble, 3},
      {"Currency * Single is Currency", multiply_numbers, cur(1.5), 2.0f, vbCurrency, 3},
      {"Currency * Currency", multiply_numbers, cur(1.5), cur(1.5), vbCurrency, 2.25},
      {"Currency product tie rounds to even 0", multiply_numbers, cur(0.0001), cur(0.5), vbCurrency, 0},
      {"Currency product tie rounds to even 2", multiply_numbers, cur(0.0003), cur(0.5), vbCurrency, 0.0002},
      {"Currency - Long", subtract_numbers, cur(1.25), 2, vbCurrency, -0.75},
      {"Date + Integer is a Date", add_numbers, DateTime{45000}, Integer{1}, vbDate, 45001},
      {"Long + Date is a Date", add_numbers, 1, DateTime{45000}, vbDate, 45001},
      {"Date - Double is a Date", subtract_numbers, DateTime{45000.5}, 0.25, vbDate, 45000.25},
      {"Date - Date is a Double", subtract_numbers, DateTime{45001}, DateTime{45000}, vbDouble, 1},
      {"Date * 2 is a Double", multiply_numbers, DateTime{2}, Integer{2}, vbDouble, 4},
  };
  for (const auto& c : cases) {
    // Stays Empty if the operation raises, so the VarType check fails as well.
    Variant r;
    EXPECT_EQ(raised([&] { r = c.op(c.a, c.b); }), 0) << c.name;
    EXPECT_EQ(VarType(r), c.var_type) << c.name;
    EXPECT_EQ(CDbl(r), c.value) << c.name;
  }
}

// One Null operand is enough to make the result Null, without an error. The error rows expect 6
// for a result outside its type's range and 13 for an operand that is no number. Array{{0, 0}} is
// one dimension with bounds 0 to 0, so it has storage and one element.
TEST(RtVariantArithmetic, NullPropagatesAndBadOperandsRaise) {
  EXPECT_TRUE(add_numbers(Null{}, 1).is_null());
  EXPECT_TRUE(multiply_numbers(Integer{2}, Null{}).is_null());
  EXPECT_TRUE(subtract_numbers(Null{}, Null{}).is_null());

  const struct {
    const char* name;
    std::function<void()> call;
    int error;
  } cases[] = {
      {"Double overflow", [] { multiply_numbers(1e308, 10.0); }, 6},
      {"Double sum overflow", [] { add_numbers(1.7e308, 1.7e308); }, 6},
      {"Currency sum overflow", [] { add_numbers(Currency{std::numeric_limits<std::int64_t>::max()}, cur(1)); }, 6},
      {"Currency product overflow", [] { multiply_numbers(cur(1e10), cur(1e10)); }, 6},
      {"Currency + Double beyond Currency", [] { add_numbers(cur(1), 1e300); }, 6},
      {"Date past 9999", [] { add_numbers(DateTime{2958465}, 1); }, 6},
      {"Date before year 100", [] { subtract_numbers(DateTime{-657434}, 1); }, 6},
      {"non-numeric text", [] { add_numbers("abc", 1); }, 13},
      {"array", [] { add_numbers(Array{{0, 0}}, 1); }, 13},
  };
  for (const auto& c : cases) EXPECT_EQ(raised(c.call), c.error) << c.name;
}

}  // namespace
}  // namespace platform::rt
