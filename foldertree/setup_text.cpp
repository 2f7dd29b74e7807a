/*
 * Writes the options and aliases as one line of three-letter items separated by semicolons, and
 * reads such a line back. An option is written only when it differs from its starting value, and
 * an item can only move it away from that value, so reading begins from the current options and an
 * item left out changes nothing. Reading stops at the first item it cannot take, and what came
 * before stays in the result. The name comparisons here also set the order of the alias list.
 */
#include "foldertree/setup_text.h"

#include <algorithm>

#include "foldertree/bounded_string.h"

namespace ferngate {
namespace {

// Folds only a to z, whatever the locale, and yields unsigned values, so the bytes of non-ASCII
// text sort after ASCII. Folding to capitals also puts "_" (95) after the letters.
unsigned char fold_az(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

constexpr char kQuote = '"';

void append_quoted(std::string& out, std::string_view text) {
  Bounded_String quoted(Bounded_String::Quoted_Length(text, kQuote));
  quoted.Append_Quoted(text, kQuote, true);
  out += quoted.Text();
}

// The keywords in the order an item is tried against them.
enum class Keyword { asu, smr, dcv, asd, psd, none };

Keyword match_keyword(const Bounded_String& item) {
  static constexpr std::pair<const char*, Keyword> kKeywords[] = {
      {"asu", Keyword::asu}, {"smr", Keyword::smr}, {"dcv", Keyword::dcv}, {"asd", Keyword::asd}, {"psd", Keyword::psd}};
  for (const auto& [word, keyword] : kKeywords) {
    if (item.Starts_Equal(word, false)) return keyword;
  }
  return Keyword::none;
}

}  // namespace

bool Alias_Name_Less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold_az(x) < fold_az(y); });
}

// The sort is stable, so names that differ only in case keep the order they were given in.
void Sort_Aliases(std::vector<Folder_Alias>& aliases) {
  std::stable_sort(aliases.begin(), aliases.end(),
                   [](const Folder_Alias& a, const Folder_Alias& b) { return Alias_Name_Less(a.name, b.name); });
}

bool Alias_Names_Equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold_az(x) == fold_az(y); });
}

std::string Setup_String_Text(const Tree_Options& options, const std::vector<Folder_Alias>& aliases) {
  std::string out;
  if (options.Show_Most_Recent_Match) out += "smr;";
  // This option starts as true, so it is the off state that gets written. With starting options
  // and no aliases the whole text is asu:''.
  if (!options.Colour_Visited_Folders) out += "dcv;";
  if (options.Auto_Select_New_Media) out += "asd;";
  if (options.Prompt_Select_New_Media) out += "psd;";
  out += "asu:'";
  for (std::size_t i = 0; i < aliases.size(); ++i) {
    if (i > 0) out += ';';
    append_quoted(out, aliases[i].name);
    out += ';';
    append_quoted(out, aliases[i].path);
  }
  out += '\'';
  return out;
}

// Expects position at the opening quote of the first name. On success it is left just after the
// last path, and the caller checks what stands there. On failure aliases may hold the pairs read
// so far, so the list must not be used.
bool Read_Alias_List(std::string_view text, std::size_t& position, std::vector<Folder_Alias>& aliases) {
  aliases.clear();
  for (bool first = true;; first = false) {
    if (!first) {
      ++position;  // the ";" between pairs
      if (position >= text.size()) return false;
    }
    Bounded_String name(kAlias_Name_Capacity);
    std::size_t consumed = 0;
    // The answer is ignored for a name, so an overlong one does not by itself make the list
    // malformed, as an overlong path does.
    name.Read_Quoted(text.substr(position), consumed, true);
    position += consumed;
    if (position >= text.size() || text[position] != ';') return false;
    ++position;
    // A path is never cut: one that would not fit makes the list malformed.
    Bounded_String path(Bounded_String::kMax_Capacity);
    if (!path.Read_Quoted(text.substr(position), consumed, true)) return false;
    position += consumed;
    aliases.push_back({name.Text(), path.Text()});
    // Another ";" promises another pair, so a list that ends right after one is malformed.
    if (position >= text.size() || text[position] != ';') return true;
  }
}

Setup_Reading Parse_Setup_String(std::string_view text, const Tree_Options& current) {
  Setup_Reading reading;
  reading.options = current;
  Tree_Options& o = reading.options;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Bounded_String item(4);
    while (pos < text.size() && text[pos] != ';' && text[pos] != ':') item.Append_Char(text[pos++]);
    switch (match_keyword(item)) {
      case Keyword::asu: {
        // Both the ":" and the opening "'" must be there; testing pos + 1 first keeps the two
        // reads inside the text.
        if (pos + 1 >= text.size() || text[pos] != ':' || text[pos + 1] != '\'') {
          reading.illegal = true;
          return reading;
        }
        pos += 2;
        std::optional<std::vector<Folder_Alias>> list;
        // For asu:'' no list is made, so reading.aliases is left untouched.
        if (pos < text.size() && text[pos] == '"') {
          list.emplace();
          // The pairs go into a local list, so a failure halfway leaves reading.aliases as it was,
          // while options from earlier items are kept.
          if (!Read_Alias_List(text, pos, *list)) {
            reading.illegal = true;
            return reading;
          }
        }
        if (pos >= text.size() || text[pos] != '\'') {
          reading.illegal = true;
          return reading;
        }
        ++pos;
        // Only a whole, closed item replaces the aliases.
        if (list) {
          Sort_Aliases(*list);
          reading.aliases = std::move(list);
        }
        break;
      }
      case Keyword::smr: o.Show_Most_Recent_Match = true; break;
      case Keyword::dcv: o.Colour_Visited_Folders = false; break;
      case Keyword::asd:
        o.Auto_Select_New_Media = true;
        o.Prompt_Select_New_Media = false;
        break;
      case Keyword::psd: o.Prompt_Select_New_Media = true; break;
      case Keyword::none:
        // An empty item ends the reading without marking it illegal: "smr;;dcv" turns smr on,
        // stops at the second ";" and leaves dcv unread.
        if (item.Length() > 0) reading.illegal = true;
        return reading;
    }
    if (pos < text.size() && text[pos] == ';') ++pos;
  }
  return reading;
}

}  // namespace ferngate
