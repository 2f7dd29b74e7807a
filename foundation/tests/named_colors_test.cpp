#include "foundation/named_colors.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace korvo {
namespace {

std::int32_t rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

// The table is built from one rule, so the test derives every entry from the rule rather
// than copying the table: a wrong byte order or a swapped name shows up here.
TEST(NamedColorTable, EveryEntryFollowsTheFamilyRule) {
  struct Grey {
    const char* name;
    int level;
  };
  const Grey greys[] = {{"Black", 0},          {"Dark Gray", 64},       {"Gray", 128},
                        {"Light Gray", 192},   {"Highlight Gray", 224}, {"White", 255}};
  int named = 0;
  for (const Grey& g : greys) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(Return_Color_Name(rgb(g.level, g.level, g.level)), g.name);
    ++named;
  }

  struct Family {
    const char* name;
    bool r, g, b;  // which components the full colour has at 255
  };
  const Family families[] = {{"Red", true, false, false},  {"Yellow", true, true, false},
                             {"Green", false, true, false}, {"Cyan", false, true, true},
                             {"Blue", false, false, true},  {"Magenta", true, false, true}};
  struct Shade {
    const char* prefix;
    int full;   // the family's components
    int other;  // the remaining components
  };
  const Shade shades[] = {{"", 255, 0}, {"Dark ", 128, 0}, {"Light ", 255, 128}, {"Highlight ", 255, 192}};
  for (const Family& f : families) {
    for (const Shade& s : shades) {
      const std::string name = std::string(s.prefix) + f.name;
      SCOPED_TRACE(name);
      const std::int32_t value = rgb(f.r ? s.full : s.other, f.g ? s.full : s.other, f.b ? s.full : s.other);
      EXPECT_EQ(Return_Color_Name(value), name);
      ++named;
    }
  }
  EXPECT_EQ(named, 30);
}

struct NameCase {
  const char* name;
  std::int32_t color;
  const char* expected;
};

TEST(NamedColorLookup, NoColourUnnamedAndSystemColours) {
  const NameCase rows[] = {
      {"zero_is_black", 0, "Black"},
      {"pure_red_is_255", 255, "Red"},
      {"hex_808080_is_gray", 0x808080, "Gray"},
      {"minus_one_is_none", -1, "None"},
      {"between_entries_has_no_name", 0x010101, ""},
      {"system_colour_is_not_translated", static_cast<std::int32_t>(0x8000000Fu), ""},
      {"top_byte_set_is_no_entry", 0x01000000, ""},
  };
  for (const NameCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Return_Color_Name(c.color), c.expected);
  }
}

}  // namespace
}  // namespace korvo
