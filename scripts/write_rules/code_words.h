// The words of code as the write check reads them: names, told from numbers, in a text whose
// comments and literals are already blanked. No failures; an empty text has none.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace write_rules {

// Whether c may stand in a name or a number: a letter, a digit or "_".
bool Word_Char(char c);

// A name of a text, as [begin, end) of it.
struct Name {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The names of text in order: each run of word characters that does not start with a digit
// (1e5 and 0x1f are numbers).
std::vector<Name> Names(std::string_view text);

}  // namespace write_rules
