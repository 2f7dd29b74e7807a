/*
 * Checks the operators on Variants for value, result type and error number. Most results go
 * through shown, which puts the type number before the text, so a right value of the wrong type
 * fails as well. Errors go through raised, and every call of apply_operator carries a size limit
 * for the texts it may make, with kNoLimit where the limit is not the subject.
 */
#include "platform/runtime/rt_operators.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

using test::raised;

// The largest size_t, so that no text in these tables can reach the limit.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// "Type:value", with Null and Empty by name.
std::string shown(const Variant& v) {
  // Null and Empty are picked out before the conversion, so they can't be confused with a text or
  // a zero.
  if (v.is_null()) return "Null";
  if (v.is_empty()) return "Empty";
  return std::to_string(VarType(v)) + ":" + CStr(v);
}

TEST(RtOperators, ResultTypesWidthsAndNull) {
  const Variant null{Null{}};
  const struct {
    const char* name;
    Operator op;
    Variant a;
    Variant b;
    // The text shown gives for the result: type number, colon, value.
    const char* expected;
  } cases[] = {
      {"Single / Single stays Single", Operator::kDivide, Single{1}, Single{4}, "4:0.25"},
      {"Single / Integer stays Single", Operator::kDivide, Single{3}, Integer{2}, "4:1.5"},
      {"Single / Long is a Double", Operator::kDivide, Single{3}, Long{2}, "5:1.5"},
      {"Integer / Integer is a Double", Operator::kDivide, Integer{1}, Integer{2}, "5:0.5"},
      {"Byte \\ Byte stays Byte", Operator::kIntegerDivide, Byte{200}, Byte{3}, "17:66"},
      {"Byte Mod Integer is an Integer", Operator::kMod, Byte{7}, Integer{4}, "2:3"},
      {"Integer \\ -1 of the lowest Integer widens", Operator::kIntegerDivide, Integer{-32768},
       Integer{-1}, "3:32768"},
      {"Double operands round to even before \\", Operator::kIntegerDivide, 6.5, 2.5, "3:3"},
      {"Null \\ number is Null", Operator::kIntegerDivide, null, Integer{0}, "Null"},
      {"Null ^ number is Null", Operator::kPower, null, 2.0, "Null"},
      {"Byte And Byte stays Byte", Operator::kAnd, Byte{12}, Byte{10}, "17:8"},
      {"Byte Xor Integer is an Integer", Operator::kXor, Byte{255}, Integer{1}, "2:254"},
      {"Boolean Or number is a number", Operator::kOr, true, Integer{0}, "2:-1"},
      {"Boolean Eqv Boolean stays Boolean", Operator::kEqv, false, false, "11:True"},
      {"Integer Imp keeps the sign bits", Operator::kImp, Integer{0}, Integer{0}, "2:-1"},
      {"Null And 0 is 0", Operator::kAnd, null, Integer{0}, "2:0"},
      {"Null Or -1 is -1", Operator::kOr, null, Long{-1}, "3:-1"},
      {"Null Or 1 is Null", Operator::kOr, null, Integer{1}, "Null"},
      {"Null Xor True is Null", Operator::kXor, null, true, "Null"},
      {"Null Imp True is True", Operator::kImp, null, true, "11:True"},
      {"True Imp Null is Null", Operator::kImp, true, null, "Null"},
      {"Null & Null is Null", Operator::kConcatenate, null, null, "Null"},
      {"Empty + text is the text", Operator::kAdd, Variant(), "x", "8:x"},
      {"text + Empty is the text", Operator::kAdd, "x", Variant(), "8:x"},
      {"Null + text is Null", Operator::kAdd, null, "x", "Null"},
      {"Null Like text is Null", Operator::kLike, null, "*", "Null"},
      {"Empty = 0", Operator::kEqual, Variant(), Integer{0}, "11:True"},
      {"Empty = empty text", Operator::kEqual, Variant(), "", "11:True"},
      {"Currency compares exactly with a whole number", Operator::kGreater,
       Currency{10001}, Integer{1}, "11:True"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(apply_operator(c.op, c.a, c.b, kNoLimit)), c.expected) << c.name;
  }
}

TEST(RtOperators, ErrorsOfTheOperators) {
  const struct {
    const char* name;
    Operator op;
    Variant a;
    Variant b;
    int error;
  } cases[] = {
      {"0 / 0 overflows", Operator::kDivide, Integer{0}, Integer{0}, 6},
      {"1 / 0 divides by zero", Operator::kDivide, Integer{1}, Integer{0}, 11},
      {"a quotient beyond a Double overflows", Operator::kDivide, 1e308, 1e-308, 6},
      {"Mod 0 divides by zero", Operator::kMod, Integer{1}, Integer{0}, 11},
      {"a Long \\ -1 beyond a Long overflows", Operator::kIntegerDivide,
       Long{std::numeric_limits<Long>::min()}, Long{-1}, 6},
      {"0 ^ -1 has no value", Operator::kPower, 0.0, -1.0, 5},
      {"a fractional power of a negative number", Operator::kPower, -8.0, 0.5, 5},
      {"a power beyond a Double overflows", Operator::kPower, 10.0, 400.0, 6},
      {"a text that is no number in And", Operator::kAnd, "x", Integer{1}, 13},
      {"a Double beyond a Long in Or", Operator::kOr, 3e9, Integer{1}, 6},
      {"an array compared", Operator::kEqual, Variant(Array({Bounds{0, 1}})), Integer{1}, 13},
  };
  for (const auto& c : cases) {
    // The result is dropped because only the error matters; a call that raises nothing yields 0
    // and fails against the expected number.
    EXPECT_EQ(raised([&] { apply_operator(c.op, c.a, c.b, kNoLimit); }), c.error) << c.name;
  }
}

// The limit counts the bytes of the joined text and is inclusive: 4 + 4 = 8 passes, 4 + 5 = 9
// raises 14.
TEST(RtOperators, TextsBeyondTheLimitAreNeverMade) {
  const std::string four(4, 'a');
  EXPECT_EQ(shown(apply_operator(Operator::kAdd, four, four, 8)), "8:aaaaaaaa");
  // A number counts with the length of its text, here four digits.
  EXPECT_EQ(shown(apply_operator(Operator::kConcatenate, four, Integer{1234}, 8)), "8:aaaa1234");
  // Caught by hand because raised returns only the number, and the description is checked too.
  try {
    apply_operator(Operator::kConcatenate, four, "12345", 8);
    FAIL() << "a text of 9 bytes was made";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, 14);
    EXPECT_EQ(e.Description, "Out of string space");
  }
  EXPECT_EQ(raised([&] { apply_operator(Operator::kAdd, four, "12345", 8); }), 14);
  // Numbers added are no texts: the limit does not apply to them.
  EXPECT_EQ(shown(apply_operator(Operator::kAdd, "123456789", Integer{1}, 8)), "5:123456790");
}

// Negation moves to a wider type where the operand's own can't hold the result: Byte 5 becomes the
// Integer -5, and the lowest Long becomes a Double. Not works on whole numbers: Byte 5 gives 255 -
// 5 = 250 and stays a Byte, while 1.5 and "2.5" both round to 2, whose inverse is the Long -3.
TEST(RtOperators, NegationAndNot) {
  const struct {
    const char* name;
    Variant value;
    const char* negated;
    const char* inverted;
  } cases[] = {
      {"Empty", Variant(), "2:0", "2:-1"},
      {"Null stays Null", Variant(Null{}), "Null", "Null"},
      {"True", true, "2:1", "11:False"},
      {"Byte", Byte{5}, "2:-5", "17:250"},
      {"the lowest Integer widens", Integer{-32768}, "3:32768", "2:32767"},
      {"the lowest Long becomes a Double", Long{std::numeric_limits<Long>::min()}, "5:2147483648",
       "3:2147483647"},
      {"Single stays Single", Single{1.5f}, "4:-1.5", "3:-3"},
      {"Currency stays Currency", Currency{15000}, "6:-1.5", "3:-3"},
      {"a number text", "2.5", "5:-2.5", "3:-3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(negate(c.value)), c.negated) << c.name;
    EXPECT_EQ(shown(logical_not(c.value)), c.inverted) << c.name;
  }
  // The lowest 64-bit value has no positive counterpart, so a Currency can't be negated there.
  EXPECT_EQ(raised([] { negate(Currency{std::numeric_limits<std::int64_t>::min()}); }), 6);
  EXPECT_EQ(raised([] { negate(DateTime{3e6}); }), 6);  // below the first date
  EXPECT_EQ(raised([] { negate("x"); }), 13);
}

// True stands for -1 in the comparison, so Integer 1 equals neither True nor False, and neither
// does Null or the text "True". Empty counts as False.
TEST(RtOperators, ConditionEqualsTrueOnlyForMinusOne) {
  const struct {
    Variant condition;
    // Two separate expectations, since one is not the opposite of the other.
    bool is_true;
    bool is_false;
  } cases[] = {
      {true, true, false},          {false, false, true},          {Integer{-1}, true, false},
      {Integer{0}, false, true},    {Variant(), false, true},      {Integer{1}, false, false},
      {Variant(Null{}), false, false}, {"True", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(condition_equals(c.condition, true), c.is_true) << shown(c.condition);
    EXPECT_EQ(condition_equals(c.condition, false), c.is_false) << shown(c.condition);
  }
}

}  // namespace
}  // namespace platform::rt
