// The Search menu and toolbar buttons 4 and 5: files below the current folder found by name
// patterns or by date ("File Names Like (subdirectories)..."), or pictures found by their
// description ("Descriptions Like (subdirectories)..."). The result replaces the file grid's
// listing, where the user picks from it as from any folder. Each prompt asks again, with the
// hint "Or press [Esc] or click cancel." added once, until a search finds files or the answer
// is empty (Cancel, Esc). A date answer is read in the en-US forms of the runtime (M/d/yyyy,
// d-MMM-yy, yyyy-mm-dd, with or without a time). Without a current folder (the tree's root or
// the Trash selected) there is nothing to search and no prompt. See folder_search.h for the
// walk.
#pragma once

#include <string>
#include <vector>

namespace korvo {

class Korvo_Form;

class Korvo_Searches {
 public:
  explicit Korvo_Searches(Korvo_Form& form) : form_(form) {}

  void Search_Files_Prompt();
  void Search_Descriptions_Prompt();
  // Each true when it found files and listed them in the grid.
  bool Search_Descriptions(const std::string& criteria);
  bool Search_File_Names(std::string& criteria);
  // A to of 2.0 (1 January 1900) means no upper limit; both at most 2.0 searches nothing.
  bool Search_File_Dates(double from, double to);

 private:
  // The current folder with a final "/"; "" when there is none.
  std::string Start_Folder() const;
  bool Show_Result(const std::vector<std::string>& files);
  // The prompt loop; search answers whether a non-empty answer found files.
  template <class Search>
  void Prompt_Loop(const char* what, Search search);

  Korvo_Form& form_;
};

}  // namespace korvo
