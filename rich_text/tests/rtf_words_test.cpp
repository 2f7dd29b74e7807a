/*
 * Checks the table of RTF control words from three sides: from a word to its slot and class, from
 * a slot back to its word, and from a slot to the control text that is written. The second test
 * walks the whole table and feeds each word through the lookup, so the two directions must agree.
 * Slots without a word are part of the table and have to stay empty.
 */
#include "rich_text/rtf_words.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(RtfWords, LookupIgnoresCaseAndKnowsTheClasses) {
  struct Row {
    const char* word;
    std::int32_t slot;
    RTF_Word_Class word_class;
  };
  // Unknown words, the empty one included, give slot 1 with RTF_Class_None. "parx" shows that a
  // known word at the start is not enough for a match.
  const Row rows[] = {
      {"par", 25, RTF_Class_Word},         {"Par", 25, RTF_Class_Word},
      {"PAR", 25, RTF_Class_Word},         {"*", 105, RTF_Class_Destination},
      {"'", 7, RTF_Class_Symbol},          {"\\", 8, RTF_Class_Symbol},
      {"\r", 11, RTF_Class_Symbol},        {"\n", 12, RTF_Class_Symbol},
      {"plain", 55, RTF_Class_Word},       {"urtf", 212, RTF_Class_Destination},
      {"ftnsep", 160, RTF_Class_Destination}, {"rtf", 104, RTF_Class_Destination},
      {"fonttbl", 107, RTF_Class_Destination}, {"falt", 109, RTF_Class_Destination},
      {"f", 59, RTF_Class_Word},           {"FS", 60, RTF_Class_Word},
      {"outlc", 62, RTF_Class_Word},       {"bin", 101, RTF_Class_Word},
      {"xe", 214, RTF_Class_Destination},  {"xyz", 1, RTF_Class_None},
      {"field", RTF_Slot_field, RTF_Class_Destination},
      {"fldrslt", RTF_Slot_fldrslt, RTF_Class_Destination},
      {"", 1, RTF_Class_None},             {"u", 1, RTF_Class_None},
      {"parx", 1, RTF_Class_None},         {"?", 1, RTF_Class_None},
  };
  for (const Row& row : rows) {
    // The parentheses around the braced value are needed: the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(Find_RTF_Word(row.word), (RTF_Word_Lookup{row.slot, row.word_class})) << row.word;
  }
}

TEST(RtfWords, EveryWordFindsItsOwnSlot) {
  // A word listed twice, or in a slot of the wrong class, would break the writer's words.
  const std::set<std::int32_t> empty_slots = {0, 1, 2, 13, 14, 102, 103, 215, 216};
  std::int32_t filled = 0;
  for (std::int32_t slot = 0; slot < RTF_Slot_Count; ++slot) {
    const std::string_view word = RTF_Slot_Word(slot);
    EXPECT_EQ(word.empty(), empty_slots.count(slot) == 1) << slot;
    if (word.empty()) continue;
    ++filled;
    // A word listed in two slots would fail here for at least one of them, since the lookup
    // returns a single slot.
    EXPECT_EQ(Find_RTF_Word(word), (RTF_Word_Lookup{slot, RTF_Slot_Class(slot)})) << word;
  }
  // The symbols fill slots 3 to 12, the words 15 to 101 and the destinations 104 to 214, which
  // makes 10, 87 and 111.
  EXPECT_EQ(filled, 10 + 87 + 111);
  EXPECT_EQ(RTF_Slot_Class(12), RTF_Class_Symbol);
  EXPECT_EQ(RTF_Slot_Class(101), RTF_Class_Word);
  EXPECT_EQ(RTF_Slot_Class(214), RTF_Class_Destination);
  EXPECT_EQ(RTF_Slot_Class(216), RTF_Class_None);
}

TEST(RtfWords, ControlTextOfASlot) {
  struct Row {
    const char* name;
    std::int32_t slot;
    bool has_parameter;
    std::int32_t parameter;
    const char* suffix;
    std::string expected;
  };
  // The parameter is written when has_parameter is set, even if it is 0, because \b0 and \b mean
  // opposite things. An empty slot or one outside the table gives no text at all, not even the
  // suffix.
  const Row rows[] = {
      {"word with parameter", 60, true, 24, "", "\\fs24"},
      {"negative parameter", 62, true, -1, "", "\\outlc-1"},
      {"zero parameter", 63, true, 0, "", "\\b0"},
      {"word with a suffix", 29, false, 0, " ", "\\line "},
      {"parameter not asked for is not written", 63, false, 5, "", "\\b"},
      {"symbol", 8, false, 0, "", "\\\\"},
      {"largest parameter", 60, true, 2147483647, "", "\\fs2147483647"},
      {"empty slot", 102, true, 1, " ", ""},
      {"slot past the table", 217, false, 0, "", ""},
      {"negative slot", -1, false, 0, "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RTF_Control_Text(row.slot, row.has_parameter, row.parameter, row.suffix),
              row.expected)
        << row.name;
  }
}

}  // namespace
}  // namespace korvo
