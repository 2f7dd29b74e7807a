/*
 * Splits text into runs of word characters and keeps those that do not begin with a digit.
 */
#include "scripts/write_rules/code_words.h"

#include <cctype>

namespace write_rules {

// The cast keeps isalnum defined for bytes above 127 where char is signed.
bool Word_Char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<Name> Names(std::string_view text) {
  std::vector<Name> names;
  for (std::size_t i = 0; i < text.size();) {
    if (!Word_Char(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && Word_Char(text[end])) ++end;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) names.push_back({i, end});
    i = end;
  }
  return names;
}

}  // namespace write_rules
