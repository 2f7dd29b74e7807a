/*
 * Runs the searches below the current folder and shows what they find in the file grid. Each
 * search takes the start folder and a list of patterns, hands them to a finder and passes the
 * files to Show_Result, whose answer travels back to Prompt_Loop and decides whether the person is
 * asked again. Folder, patterns and grid are read from the form and the settings at each search;
 * the class itself keeps only its reference to the form.
 */
#include "main_window/commands/searches.h"

#include <vector>

#include "foundation/paths.h"
#include "foundation/settings.h"
#include "main_window/commands/folder_commands.h"
#include "main_window/commands/folder_search.h"
#include "main_window/korvo_form.h"
#include "main_window/korvo_form_interface.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/runtime/rt_date.h"

namespace korvo {

std::string Korvo_Searches::Start_Folder() const {
  if (!form_.f_zanExplorer) return {};
  std::string folder = form_.f_zanExplorer->Path();
  if (folder.empty()) return {};
  Append_Backslash(folder);
  return folder;
}

bool Korvo_Searches::Show_Result(const std::vector<std::string>& files) {
  // An empty result returns before the grid is touched, so a search that finds nothing leaves the
  // present listing in place.
  if (files.empty() || !form_.f_zanExplorer) return false;
  zanExplorer& explorer = *form_.f_zanExplorer;
  // A grid that lists folders takes its file columns back before it lists the files found.
  if (explorer.ExplorerGridMode() == 1) explorer.InitializeGrid();
  explorer.InitializeGridExplicit(files);
  form_.Update_File_Status();
  return true;
}

bool Korvo_Searches::Search_Descriptions(const std::string& criteria) {
  const std::string start = Start_Folder();
  // The criteria apply to the descriptions; which files are looked at comes from the program's
  // file pattern setting.
  const std::vector<std::string> patterns = Split_Search_Patterns(Program_Settings().File_Pattern);
  if (start.empty() || patterns.empty()) return false;
  return Show_Result(Find_Descriptions_Like(start, patterns, criteria));
}

bool Korvo_Searches::Search_File_Names(std::string& criteria) {
  const std::string start = Start_Folder();
  const std::vector<std::string> patterns = Split_Search_Patterns(criteria);
  if (start.empty() || patterns.empty()) return false;
  return Show_Result(Find_Files_Named(start, patterns));
}

bool Korvo_Searches::Search_File_Dates(double from, double to) {
  if (from <= Absent_File_Date && to <= Absent_File_Date) return false;
  const std::string start = Start_Folder();
  if (start.empty() || !form_.f_zanExplorer) return false;
  // An absent upper limit becomes a date 1000 years from now, so the finder always gets a closed
  // range.
  if (to == Absent_File_Date) {
    to = platform::rt::DateAdd("yyyy", 1000, platform::current_clock().Now());
  }
  std::vector<std::string> patterns = Split_Search_Patterns(form_.f_zanExplorer->ExplorerPattern());
  // A date search needs no name pattern, so an empty one widens to all names instead of ending the
  // search.
  if (patterns.empty()) patterns.push_back("*.*");
  return Show_Result(Find_Files_Dated(start, patterns, from, to));
}

// The last answer is offered again as the default text, so a failed search can be corrected
// instead of retyped. The blowup call at the end runs after a success and after a cancel, but not
// when there was no folder to search.
template <class Search>
void Korvo_Searches::Prompt_Loop(const char* what, Search search) {
  const std::string start = Start_Folder();
  if (start.empty()) return;
  std::string prompt = std::string("Enter search criteria, including wildcards.\r") + what +
                       "\r" + start + "\rand its subfolders.";
  std::string answer;
  for (;;) {
    answer = platform::InputBox(prompt, "Search Criteria", answer);
    if (answer.empty() || search(answer)) break;
    Append_Prompt_Hint(prompt);
  }
  form_.Show_Blowup(false);
}

void Korvo_Searches::Search_Descriptions_Prompt() {
  Prompt_Loop("Search for descriptions in folder: ",
              [this](const std::string& answer) { return Search_Descriptions(answer); });
}

void Korvo_Searches::Search_Files_Prompt() {
  // The answer is taken by value, so the next prompt shows it as typed. Text that reads as a date
  // is tried first as a lower limit: 3/5/2021 looks for files from 5 March 2021 on. If none are
  // found, the same text is tried as a name pattern.
  Prompt_Loop("Search for files in folder: ", [this](std::string answer) {
    if (platform::rt::IsDate(answer) &&
        Search_File_Dates(platform::rt::CDate(answer), Absent_File_Date)) {
      return true;
    }
    return Search_File_Names(answer);
  });
}

}  // namespace korvo
