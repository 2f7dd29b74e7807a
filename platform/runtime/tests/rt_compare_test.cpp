/*
 * Checks the order that compare_values gives two Variants and compare_text gives two texts, as -1,
 * 0 or 1 in binary or text mode. The first test goes through pairs of types, including Null, which
 * yields no order. The second covers how bytes that are not UTF-8 are read before they are
 * compared.
 */
#include "platform/runtime/rt_compare.h"

#include <optional>

#include <gtest/gtest.h>

#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

// Types decide before values do: a number is below text whatever it holds, so 99999 is below "1",
// and Empty takes the form of its partner, 0 or "". Two Currency values need an integer
// comparison, because 900000000000000001 and 900000000000000000 become the same double.
TEST(RtCompare, VariantsCompareByTypeRules) {
  const struct {
    const char* name;
    Variant a;
    Variant b;
    int mode;
    // No value stands for a Null result, which must stay distinct from 0, the result for equal
    // operands.
    std::optional<int> expected;
  } cases[] = {
      {"Long below Long", 1, 2, vbBinaryCompare, -1},
      {"Double above Integer", 2.5, Integer{2}, vbBinaryCompare, 1},
      {"Currency equals Double", Currency{15000}, 1.5, vbBinaryCompare, 0},
      {"Currency equals Long exactly", Currency{30000}, 3, vbBinaryCompare, 0},
      {"Currency steps apart at the top", Currency{900000000000000001}, Currency{900000000000000000},
       vbBinaryCompare, 1},
      {"True is -1, below 0", true, 0, vbBinaryCompare, -1},
      {"Date compares by serial", DateTime{2}, 2, vbBinaryCompare, 0},
      {"Single 0.1 is not Double 0.1", 0.1f, 0.1, vbBinaryCompare, 1},
      {"number below text", 99999, "1", vbBinaryCompare, -1},
      {"text above number", "1", 1, vbBinaryCompare, 1},
      {"number below empty text", -5.5, "", vbTextCompare, -1},
      {"Date below text", DateTime{1}, "a", vbBinaryCompare, -1},
      {"Empty is 0 against a number", Variant(), 0, vbBinaryCompare, 0},
      {"Empty above -1", Variant(), -1, vbBinaryCompare, 1},
      {"Empty is \"\" against text", Variant(), "", vbBinaryCompare, 0},
      {"Empty below text", Variant(), "a", vbBinaryCompare, -1},
      {"text above Empty", "a", Variant(), vbTextCompare, 1},
      {"Empty equals Empty", Variant(), Variant(), vbBinaryCompare, 0},
      {"Null against a number", Null{}, 1, vbBinaryCompare, std::nullopt},
      {"Null against Null", Null{}, Null{}, vbBinaryCompare, std::nullopt},
      {"Empty against Null", Variant(), Null{}, vbBinaryCompare, std::nullopt},
      {"text against Null", "a", Null{}, vbTextCompare, std::nullopt},
      {"binary: lower case after upper case", "a", "B", vbBinaryCompare, 1},
      {"text: case-blind order", "a", "B", vbTextCompare, -1},
      {"binary: case differs", "abc", "ABC", vbBinaryCompare, 1},
      {"text: case ignored", "abc", "ABC", vbTextCompare, 0},
      {"text: accented capitals fold", "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", vbTextCompare, 0},
      {"binary: by code point", "Z", "\xC3\xA9", vbBinaryCompare, -1},
      {"longer text after its prefix", "ab", "a", vbTextCompare, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(compare_values(c.a, c.b, c.mode), c.expected) << c.name;
  // An array has no order at all, so it raises instead of returning an empty optional.
  EXPECT_EQ(test::raised([] { compare_values(Array{{0, 0}}, 1); }), 13);
}

TEST(RtCompare, BinaryCompareReadsNonUtf8BytesAsWindows1252CodePoints) {
  // 0x80 is the euro sign U+20AC, above U+00FF although its byte is below 0xC3.
  EXPECT_EQ(compare_text("\x80", "\xC3\xBF", vbBinaryCompare), 1);
  // A lone 0xE9 is no complete UTF-8 sequence, so it is read as U+00E9, the code point that 0xC3
  // 0xA9 encodes. The line after it shows that case folding works on the decoded text too.
  EXPECT_EQ(compare_text("caf\xE9", "caf\xC3\xA9", vbBinaryCompare), 0);
  EXPECT_EQ(compare_text("caf\xE9", "CAF\xC3\x89", vbTextCompare), 0);
}

}  // namespace
}  // namespace platform::rt
