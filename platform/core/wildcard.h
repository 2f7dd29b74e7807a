// Whole-name wildcard matching: "*" stands for any run of characters (none too), "?" for
// exactly one, and every other character for itself, compared exactly; a caller that wants
// case-blind matching folds both sides first. The characters are whatever the views hold:
// bytes for the test programs' filters, code points for file names (so that "?" is one
// accented letter of a name). An empty pattern matches only an empty name.
//
// It backtracks only to the latest "*", so the work stays within the name's length times the
// pattern's and never recurses: a pattern typed from outside cannot make it run away.
#pragma once

#include <string_view>

namespace platform {

template <class Char>
bool wildcard_match(std::basic_string_view<Char> name, std::basic_string_view<Char> pattern) {
  constexpr auto none = std::basic_string_view<Char>::npos;
  std::size_t n = 0, p = 0;
  std::size_t star = none, star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == Char('?') || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == Char('*')) {
      star = p++;
      star_name = n;
    } else if (star != none) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

}  // namespace platform
