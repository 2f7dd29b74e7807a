/*
 * Turns names into token codes and codes back into keyword text. Both directions draw on one array
 * expanded from KORVO_FORMULA_KEYWORDS. Names are searched in a sorted copy built on first use,
 * codes in the unsorted array.
 */
#include "formulas/token_codes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvo {

namespace {

struct Keyword {
  std::string_view text;
  std::uint32_t code;
};

#define KORVO_FORMULA_KEYWORD_ENTRY(word, number, class_word) \
  Keyword{#word, token_code::Make_Code(number, class_word)},
constexpr Keyword kKeywords[] = {KORVO_FORMULA_KEYWORDS(KORVO_FORMULA_KEYWORD_ENTRY)};
#undef KORVO_FORMULA_KEYWORD_ENTRY

// The table sorted by text once, so a lookup is a binary search by character code.
const auto& sorted_keywords() {
  static const auto table = [] {
    std::array<Keyword, std::size(kKeywords)> sorted{};
    std::copy(std::begin(kKeywords), std::end(kKeywords), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const Keyword& a, const Keyword& b) { return a.text < b.text; });
    return sorted;
  }();
  return table;
}

}  // namespace

std::uint32_t Keyword_Code(std::string_view name) {
  // No keyword starts outside A to Z, so such names skip the search.
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return token_code::Identifier;
  const auto& table = sorted_keywords();
  const auto it = std::lower_bound(table.begin(), table.end(), name,
                                   [](const Keyword& k, std::string_view n) { return k.text < n; });
  if (it != table.end() && it->text == name) return it->code;
  return token_code::Identifier;
}

std::string_view Keyword_Text(std::uint32_t code) {
  // The whole code is compared, so number 119 with precedence byte 0x1E finds EQV, not XOR.
  for (const Keyword& k : kKeywords) {
    if (k.code == code) return k.text;
  }
  return {};
}

}  // namespace korvo
