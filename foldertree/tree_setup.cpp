/*
 * Moves the setup string and search patterns between the host and the library state, which the
 * trees share, so a change made through one tree holds for the others.
 */
#include "foldertree/tree_setup.h"

#include "foldertree/aliases.h"
#include "foldertree/library_state.h"
#include "foldertree/setup_text.h"
#include "foldertree/tree_menu.h"

namespace ferngate {

std::string Write_Setup_String() {
  const Library_State& s = Library();
  return Setup_String_Text(s.options, s.aliases);
}

void Read_Setup_String(std::string_view text) {
  Library_State& s = Library();
  Setup_Reading reading = Parse_Setup_String(text, s.options);
  // The old option is needed for the comparison, so this stands before the assignment.
  if (reading.options.Show_Most_Recent_Match != s.options.Show_Most_Recent_Match) Row_Texts_Changed();
  s.options = reading.options;
  Show_Option_Checks();
  // Without a parsed alias list the present aliases and their menu stay as they are.
  if (reading.aliases) {
    s.aliases = std::move(*reading.aliases);
    Rebuild_Alias_Menu();
  }
  if (reading.illegal) Show_Error("Error", kIllegal_Setup_String);
}

void Set_Search_String(std::string_view text) { Library().search_string = std::string(text); }

}  // namespace ferngate
