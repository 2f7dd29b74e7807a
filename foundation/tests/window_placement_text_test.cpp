/*
 * Checks how a window's position, size and split ratios are written to text, read back and fitted
 * to a screen. Building produces WOR, WSZ and SPR items, and parsing fills four numbers and a
 * variant that holds either an array of ratios or the number 0. Malformed or absent fields read as
 * 0, and fitting turns a 0 position into a centred one, so a damaged text still ends in a usable
 * window. Parsing and fitting are driven by parameter tables, in which each row becomes a
 * separately named test.
 */
#include "foundation/window_placement_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/rt_convert.h"

namespace korvo::window_placement_text_test {
namespace {

namespace rt = platform::rt;

// Turns the variant into a plain vector for comparison. The number 0 gives an empty vector, the
// same as having no ratios.
std::vector<double> Ratios_Of(const rt::Variant& ratios) {
  std::vector<double> out;
  if (!ratios.is_array()) return out;
  // A non-fatal check, since the ASSERT macros can only be used in functions that return void.
  EXPECT_EQ(rt::LBound(ratios), 1) << "the ratios start at index 1";
  for (const rt::Variant& v : ratios.array().elements()) out.push_back(rt::CDbl(v));
  return out;
}

// The lower bound is a parameter so tests can pass arrays that start at 0 or 1. Two values with
// lower bound 1 get the bounds 1 to 2.
rt::Variant Ratio_Array(std::vector<double> values, std::int32_t lower) {
  rt::Array array{rt::Bounds{lower, lower + static_cast<std::int32_t>(values.size()) - 1}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    array.at({lower + static_cast<std::int32_t>(i)}) = rt::Variant(values[i]);
  }
  return rt::Variant(std::move(array));
}

// Sizes are rounded, not cut off: 899.6 becomes 900 and 5399.5 becomes 5400. An empty variant and
// the number 0 both leave out the SPR items.
TEST(WindowPlacementText, IsWrittenInWholeTwipsWithThreeDecimalRatios) {
  EXPECT_EQ(Build_Window_Placement_Text(1200, 900, 7200, 5400, Ratio_Array({0.25, 0.75}, 1)),
            "WOR:1200:900,WSZ:7200:5400,SPR:0.250,SPR:0.750");
  EXPECT_EQ(Build_Window_Placement_Text(1200.4f, 899.6f, 7200.25f, 5399.5f, rt::Variant()),
            "WOR:1200:900,WSZ:7200:5400")
      << "fractions of a twip are not stored";
  EXPECT_EQ(Build_Window_Placement_Text(0, 0, 100, 100, Ratio_Array({0.3333}, 0)),
            "WOR:0:0,WSZ:100:100,SPR:0.333")
      << "the ratio array may have any bounds";
  EXPECT_EQ(Build_Window_Placement_Text(0, 0, 100, 100, rt::Variant(0.0)), "WOR:0:0,WSZ:100:100")
      << "the number 0 stands for no ratios";
}

struct Parse_Case {
  const char* name;
  std::string text;
  float left, top, width, height;
  std::vector<double> ratios;  // empty: the number 0
};

// The fixture holds no state of its own and exists only to carry the row.
class WindowPlacementParse : public ::testing::TestWithParam<Parse_Case> {};

TEST_P(WindowPlacementParse, ReadsEachField) {
  const Parse_Case& c = GetParam();
  // Starting from -1 and a leftover string shows that the parser sets every output itself, even
  // for an empty text.
  float left = -1, top = -1, width = -1, height = -1;
  rt::Variant ratios("left over");
  Parse_Window_Placement(c.text, left, top, width, height, ratios);
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(top, c.top);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  if (c.ratios.empty()) {
    // Stops here if an array came back, because the next line converts the variant to a single
    // number.
    ASSERT_FALSE(ratios.is_array());
    EXPECT_EQ(rt::CDbl(ratios), 0.0);
  } else {
    EXPECT_EQ(Ratios_Of(ratios), c.ratios);
  }
}

// A ratio outside 0 to 1 reads as 0 but keeps its place, so 1.5 and 1 give 0 and 1. A bad number
// spoils only its own field: 2147483648, one above the signed 32-bit maximum, reads as 0 while the
// height beside it is kept. The row names become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , WindowPlacementParse,
    ::testing::Values(
        Parse_Case{"position_and_size", "WOR:1200:900,WSZ:7200:5400", 1200, 900, 7200, 5400, {}},
        Parse_Case{"main_window_two_ratios", "WOR:1:2,WSZ:3:4,SPR:0.250,SPR:0.750", 1, 2, 3, 4,
                   {0.25, 0.75}},
        Parse_Case{"ratio_above_one_reads_0", "WOR:1:2,WSZ:3:4,SPR:1.5,SPR:1", 1, 2, 3, 4,
                   {0, 1}},
        Parse_Case{"negative_ratio_reads_0", "SPR:-0.2", 0, 0, 0, 0, {0}},
        Parse_Case{"lower_case_keys", "wor:10:20,wSz:30:40,spr:0.5", 10, 20, 30, 40, {0.5}},
        Parse_Case{"blanks_and_semicolons", "  WOR : 10 : 20 ; WSZ:30:40 ", 10, 20, 30, 40, {}},
        Parse_Case{"commented_item_is_skipped", "~WOR:10:20,WSZ:30:40,~SPR:0.5", 0, 0, 30, 40,
                   {}},
        Parse_Case{"unknown_keys_are_skipped", "ABC:'x,y',WOR:5:6,Q:7", 5, 6, 0, 0, {}},
        Parse_Case{"negative_position_reads_0", "WOR:-30:200,WSZ:100:100", 0, 200, 100, 100, {}},
        Parse_Case{"beyond_32_bits_reads_0", "WSZ:2147483648:2147483647", 0, 0, 0, 2147483647.0f,
                   {}},
        Parse_Case{"not_a_number_reads_0", "WOR:1.2.3:--5,WSZ:7", 0, 0, 7, 0, {}},
        Parse_Case{"missing_fields_stay_0", "WSZ:300", 0, 0, 300, 0, {}},
        Parse_Case{"fraction_kept_as_read", "WSZ:7200.5:5400.25", 0, 0, 7200.5f, 5400.25f, {}},
        Parse_Case{"later_item_wins", "WOR:1:2,WOR:3:4", 3, 4, 0, 0, {}},
        Parse_Case{"empty_text", "", 0, 0, 0, 0, {}},
        Parse_Case{"malformed_text", "WOR:'x':<y>,,;;WSZ", 0, 0, 0, 0, {}},
        Parse_Case{"bare_words", "window at the top left", 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The values survive exactly because the sizes are whole twips and the ratios fit in three
// decimals. The final ratio of 0 must come back as an array element.
TEST(WindowPlacementText, ReadsBackWhatItWrites) {
  const std::string text =
      Build_Window_Placement_Text(15, 30, 9000, 6000, Ratio_Array({0.125, 1, 0}, 1));
  float left = 0, top = 0, width = 0, height = 0;
  rt::Variant ratios;
  Parse_Window_Placement(text, left, top, width, height, ratios);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((Window_Placement{left, top, width, height}), (Window_Placement{15, 30, 9000, 6000}));
  EXPECT_EQ(Ratios_Of(ratios), (std::vector<double>{0.125, 1, 0}));
}

// Both placements list left, top, width and height in that order.
struct Fit_Case {
  const char* name;
  Window_Placement stored;
  Window_Placement placed;
};

class WindowPlacementFit : public ::testing::TestWithParam<Fit_Case> {};

// A screen of 12,000 x 9,000 twips (800 x 600 pixels at 15 twips per pixel) and a window whose
// minimum size is 3,000 x 2,000.
TEST_P(WindowPlacementFit, KeepsTheWindowOnTheScreenAndAtLeastItsMinimumSize) {
  EXPECT_EQ(Fit_Window_Placement(GetParam().stored, 3000, 2000, 12000, 9000), GetParam().placed);
}

// The size is settled first, then each axis is placed on its own. A stored 0 or a window reaching
// the far edge is centred: 8000 + 4000 equals 12000, so left becomes (12000 - 4000) / 2 = 4000,
// while 7999 stays. An oversized width becomes 12000 - 2 = 11998, which centres at 1. All zeros
// take the minimum size, then centre at 4500 and 3500.
INSTANTIATE_TEST_SUITE_P(
    , WindowPlacementFit,
    ::testing::Values(
        Fit_Case{"inside_stays", {1200, 900, 7200, 5400}, {1200, 900, 7200, 5400}},
        Fit_Case{"left_0_centres_horizontally", {0, 200, 4000, 3000}, {4000, 200, 4000, 3000}},
        Fit_Case{"top_0_centres_vertically", {300, 0, 4000, 3000}, {300, 3000, 4000, 3000}},
        Fit_Case{"left_1_stays", {1, 1, 4000, 3000}, {1, 1, 4000, 3000}},
        Fit_Case{"below_minimum_width", {100, 100, 1000, 5000}, {100, 100, 3000, 5000}},
        Fit_Case{"below_minimum_height", {100, 100, 5000, 10}, {100, 100, 5000, 2000}},
        Fit_Case{"wider_than_the_screen", {100, 100, 20000, 5000}, {1, 100, 11998, 5000}},
        Fit_Case{"taller_than_the_screen", {100, 100, 5000, 9000}, {100, 1, 5000, 8998}},
        Fit_Case{"reaching_the_right_edge", {8000, 100, 4000, 3000}, {4000, 100, 4000, 3000}},
        Fit_Case{"just_inside_the_right_edge", {7999, 100, 4000, 3000}, {7999, 100, 4000, 3000}},
        Fit_Case{"off_the_screen", {50000, 40000, 4000, 3000}, {4000, 3000, 4000, 3000}},
        Fit_Case{"malformed_value_read_as_zeros", {0, 0, 0, 0}, {4500, 3500, 3000, 2000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvo::window_placement_text_test
