// The setup string in which the host keeps the aliases and the display and media options
// between runs, and the order of the alias list. Pure text work: applying what was read to
// the library, its menu and its messages is tree_setup.h's.
//
// Form: option items "smr;" (show the most recent match), "dcv;" (visited folders not
// coloured), "asd;" (select new media at once), "psd;" (ask before selecting new media),
// then the alias item asu:'"name";"path";"name";"path"' with a double quote inside a name or
// path doubled. With no aliases the item is asu:''.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foldertree/library_state.h"

namespace ferngate {

// Alias names hold at most this many bytes (cut at the start of a character); paths are
// never cut.
inline constexpr int kAlias_Name_Capacity = 100;

// Whether name a sorts before name b: bytes compared unsigned, with only a to z folded to
// capitals.
bool Alias_Name_Less(std::string_view a, std::string_view b);
// Sorts by name; aliases of equal names keep their order.
void Sort_Aliases(std::vector<Folder_Alias>& aliases);
// Names compare case-blind (a to z folded), paths exactly.
bool Alias_Names_Equal(std::string_view a, std::string_view b);

// The setup string for these options and aliases, written in the order smr, dcv, asd, psd,
// then the alias item, which is always there.
std::string Setup_String_Text(const Tree_Options& options, const std::vector<Folder_Alias>& aliases);

struct Setup_Reading {
  // The options as the string leaves them (what it does not name keeps its value).
  Tree_Options options;
  // The aliases of the string's last well-formed alias item with a list, sorted; none when
  // it has none (asu:'' leaves the aliases as they are).
  std::optional<std::vector<Folder_Alias>> aliases;
  // The string is malformed: what was read before the fault stays, a malformed alias item
  // changes no alias.
  bool illegal = false;
};

// Reads a setup string over the current options. An item runs to the next ";", ":" or the
// end and only its first 4 bytes count; it names a keyword when it equals the keyword's
// leading letters, any case, tried in the order asu, smr, dcv, asd, psd. An empty item ends
// the reading quietly; any other unknown item makes the string illegal.
Setup_Reading Parse_Setup_String(std::string_view text, const Tree_Options& current);

// Reads an alias list from position (at the first pair's opening quote) into aliases, which
// it replaces; position ends after the last pair. False for a malformed list (aliases then
// hold what was read so far).
bool Read_Alias_List(std::string_view text, std::size_t& position, std::vector<Folder_Alias>& aliases);

}  // namespace ferngate
