// The loops over source paths (copy, move, recycle), the selection commands and the folder
// tree's drops built on them.
#include "main_window/file_operations.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "foundation/paths.h"
#include "foundation/system_wrappers.h"
#include "foundation/windows/message_response_form.h"
#include "picture_ops/wrappers.h"
#include "platform/core/file_identity.h"
#include "platform/core/files.h"
#include "platform/core/judged_write.h"
#include "platform/core/prompter.h"
#include "platform/core/shell.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"

namespace korvo {

namespace {

constexpr std::int32_t Answer_Yes = 1;
constexpr std::int32_t Answer_Yes_To_All = 2;
constexpr std::int32_t Answer_No = 3;
constexpr std::int32_t Answer_Delete = 5;
constexpr std::int32_t Answer_Show_File_List = 6;

// The paths in their first order, each once.
std::vector<std::string> Distinct(const std::vector<std::string>& paths) {
  std::vector<std::string> distinct;
  distinct.reserve(paths.size());
  std::unordered_set<std::string> seen;
  for (const std::string& path : paths) {
    if (seen.insert(path).second) distinct.push_back(path);
  }
  return distinct;
}

// Every record index by its file's exact path, in list order.
std::unordered_map<std::string, std::vector<std::int32_t>> Records_By_Path(
    const Picture_List& list) {
  std::unordered_map<std::string, std::vector<std::int32_t>> by_path;
  by_path.reserve(static_cast<std::size_t>(list.Picture_Count));
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
    by_path[list.Picture_Records[i].Full_Path()].push_back(i);
  }
  return by_path;
}

bool File_Exists(const std::string& path) { return Check_Path_Valid(path, false) == 1; }

// The screen's hourglass for as long as it lives (each question shows the default pointer).
class Hourglass {
 public:
  Hourglass() { platform::Screen::set_MousePointer(platform::vbHourglass); }
  ~Hourglass() { platform::Screen::set_MousePointer(platform::vbDefault); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
  void Pause() { platform::Screen::set_MousePointer(platform::vbDefault); }
};

}  // namespace

class File_Operations::Default_Questions final : public File_Questions {
 public:
  std::int32_t Overwrite(std::string_view caption, std::string_view prompt) override {
    return Message_Response_Form::instance().Yes_Yes_To_All_No_Cancel_Dialog(caption, prompt);
  }
  std::int32_t Delete_Confirm(std::string_view caption, std::string_view prompt) override {
    return Message_Response_Form::instance().Delete_File_List_Cancel_Dialog(caption, prompt);
  }
};

File_Operations::File_Operations(Picture_List& list, Main_Window_Host& host)
    : list_(list), host_(host) {}

void File_Operations::Set_Questions(File_Questions* questions) { questions_ = questions; }

File_Questions& File_Operations::Questions() {
  static Default_Questions defaults;
  return questions_ != nullptr ? *questions_ : defaults;
}

File_Operations::Overwrite_Choice File_Operations::Ask_Overwrite(const char* caption,
                                                                 const std::string& existing,
                                                                 const std::string& source,
                                                                 bool& yes_to_all) {
  const std::int32_t answer = Questions().Overwrite(
      caption, "Do you wish to overwrite " + existing + "\r\n with " + source + "?");
  if (answer == Answer_Yes_To_All) yes_to_all = true;
  if (answer == Answer_Yes || answer == Answer_Yes_To_All) return Overwrite_Choice::Go;
  return answer == Answer_No ? Overwrite_Choice::Skip : Overwrite_Choice::Stop;
}

File_Operations::Overwrite_Choice File_Operations::Ready_To_Write(
    const char* caption, File_Act act, const std::string& source, const std::string& destination,
    bool& yes_to_all, std::optional<platform::Write_Target>& gated, bool* replacing,
    const std::function<bool()>& also_ask) {
  struct Judged {
    platform::Write_Target target;
    bool there = false;  // an entry is there to replace
  };
  // The entry at the destination itself (a final link not followed), or none: looked at only
  // when a question is asked, since with none nothing can change it before the act.
  const auto entry_at_destination = [&]() -> std::optional<platform::File_Key> {
    const platform::Name_Reach reach = platform::Reach_Of(destination);
    if (!reach.entry) return std::nullopt;
    return reach.entry->file;
  };
  std::optional<platform::File_Key> asked_entry;
  Overwrite_Choice choice = Overwrite_Choice::Skip;
  const auto judge = [&]() -> std::optional<Judged> {
    // A window would write its own picture over the copy: the file it holds stays. The gate
    // judges the file written, whatever name reaches it (a linked folder, a hard link).
    auto target = platform::Write_Gate::pass(destination);
    // Onto the source's own file by another name (a link to it, its folder through a link or a
    // bind mount), a file onto a folder, a folder onto any entry of its name, onto what this
    // command has put there already, or a source (moved or renamed) a window holds by another
    // name (the shell asks the gate): refused, and said why, before anyone is asked. With no
    // question the plan judged here is the one the act carries out.
    if (!target || !(act == File_Act::Rename
                         ? platform::shell::May_Rename(source, destination)
                         : platform::shell::May_Copy_Or_Move(source, destination,
                                                             act == File_Act::Move))) {
      choice = Overwrite_Choice::Skip;
      return std::nullopt;
    }
    // A new name that reaches the renamed entry itself (a.jpg and A.jpg where letter case makes
    // no difference) replaces nothing.
    const bool there = (act == File_Act::Rename || !yes_to_all) && File_Exists(destination) &&
                       (act != File_Act::Rename || !platform::Same_Entry(source, destination));
    return Judged{*target, there};
  };
  const auto ask = [&](const Judged& judged) {
    choice = Overwrite_Choice::Go;
    const bool overwrite_question = !yes_to_all && judged.there;
    if (overwrite_question || also_ask) asked_entry = entry_at_destination();
    if (overwrite_question) {
      const int pointer = platform::Screen::MousePointer();
      platform::Screen::set_MousePointer(platform::vbDefault);
      choice = Ask_Overwrite(caption, destination, source, yes_to_all);
      platform::Screen::set_MousePointer(pointer);
      if (choice != Overwrite_Choice::Go) return false;
    }
    // The caller's own question is one of the sequence's: the target is judged again after it.
    if (also_ask && !also_ask()) {
      choice = Overwrite_Choice::Skip;
      return false;
    }
    return true;
  };
  // The shell replaces the entry the name has now, never what a link there reaches, and judges
  // source and target in full again at the act: the gate and the shell passed again are the
  // judgement the answer holds for, as long as the entry the person agreed to replace is still
  // the one there. Another entry put at the name meanwhile (a picture moved there, a link) is
  // asked about again, since the act would replace it.
  const auto same = [&](const Judged&, const Judged&) {
    return entry_at_destination() == asked_entry;
  };
  const auto judged = platform::Judged_After_Questions(judge, ask, same);
  if (!judged) return choice;
  gated = judged->target;
  if (replacing != nullptr) *replacing = judged->there;
  return Overwrite_Choice::Go;
}

void File_Operations::Mark_Show_Modified() {
  if (!list_.Slide_Show_File.empty()) list_.Slide_Show_Modified = true;
}

std::vector<std::string> File_Operations::Selected_Paths(bool skip_locked) const {
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(list_.Selected_Count));
  for (std::int32_t k = 1; k <= list_.Selected_Count; ++k) {
    const Picture_Record& record = list_.Picture_Records[list_.Selected_Indexes[k]];
    if (skip_locked && (record.Picture_Lock & Lock_Any) != 0) continue;
    paths.push_back(record.Full_Path());
  }
  return paths;
}

bool File_Operations::Unsaved_Work_Kept(const std::vector<std::string>& paths) {
  const auto by_path = Records_By_Path(list_);
  std::vector<std::int32_t> indexes;
  for (const std::string& path : Distinct(paths)) {
    const auto found = by_path.find(path);
    if (found != by_path.end()) {
      indexes.insert(indexes.end(), found->second.begin(), found->second.end());
    }
  }
  return list_.Scripts_Keep_Modifications(indexes) ||
         list_.Descriptions_Keep_Modifications(indexes);
}

// ---- Recycling ----

std::int32_t File_Operations::Recycle(const std::vector<std::string>& shown,
                                      const std::vector<std::string>& usable) {
  Picture_List::Loop_Guard guard(list_);
  if (Unsaved_Work_Kept(shown)) return 0;
  // The trash refuses a held file by any name (the gate): one message for the command. Open
  // before the question, so that a held picture another program moves onto a chosen name while
  // it is open is still known as held.
  std::optional<platform::Write_Gate::Command> command(std::in_place);
  const std::int32_t answer = Questions().Delete_Confirm(
      "Korvo - Delete File Confirm",
      "Moving " + std::to_string(shown.size()) + " pictures to the recycle bin.\r\n" +
          "Do you wish to see a list of files to be recycled?");
  if (answer == Answer_Show_File_List) {
    if (!host_.File_List_Dialog("Korvo recycle files", true, shown)) return 0;
  } else if (answer != Answer_Delete) {
    return 0;
  }
  host_.Set_Busy(true);
  for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
    list_.Picture_Records[i].Picture_Lock &= ~0xFF;
  }
  std::unordered_set<std::string> recycled;
  for (const std::string& path : Distinct(usable)) {
    if (Recycle_Files(path, false, false)) recycled.insert(path);
  }
  command.reset();
  // Every record of a recycled file leaves with it, except one an editing window holds: that
  // window could no longer save its edits.
  for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
    Picture_Record& record = list_.Picture_Records[i];
    if ((record.Picture_Lock & Lock_Any) == 0 && recycled.count(record.Full_Path()) != 0) {
      list_.Working_Bitmaps.Forget(record.Picture_Key);
      record.Picture_Lock = 2;
    }
  }
  Mark_Show_Modified();
  Remove_And_Redisplay();
  host_.Set_Busy(false);
  return static_cast<std::int32_t>(recycled.size());
}

std::int32_t File_Operations::Recycle_Paths(const std::vector<std::string>& paths,
                                            bool skip_locked_files) {
  if (paths.empty() || list_.Loop_Running()) return 0;
  std::vector<std::string> usable = Distinct(paths);
  if (skip_locked_files) {
    std::unordered_set<std::string> held;
    for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
      const Picture_Record& record = list_.Picture_Records[i];
      if ((record.Picture_Lock & Lock_Any) != 0) held.insert(record.Full_Path());
    }
    std::erase_if(usable, [&](const std::string& path) { return held.count(path) != 0; });
  }
  return Recycle(paths, usable);
}

void File_Operations::Recycle_Selected_Pictures() {
  if (list_.Selected_Count == 0 || list_.Loop_Running()) return;
  // The confirmation counts and lists every selected picture; those an editing window holds
  // are then left alone.
  Recycle(Selected_Paths(false), Selected_Paths(true));
}

void File_Operations::Delete_Selected_Pictures() {
  Recycle_Selected_Pictures();
  list_.Refresh_File_Grid(false);
}

void File_Operations::Drop_Files_On_Trash(const std::vector<std::string>& files) {
  if (list_.Loop_Running()) return;
  Recycle_Paths(files, true);
  list_.Refresh_File_Grid(false);
}

// ---- Copying and moving ----

std::int32_t File_Operations::Copy_Or_Move(const std::vector<std::string>& paths,
                                           const std::string& target_folder, bool move,
                                           std::int32_t* in_place) {
  if (paths.empty() || list_.Loop_Running()) return 0;
  Picture_List::Loop_Guard guard(list_);
  std::string target = target_folder;
  Append_Backslash(target);
  const char* caption = move ? "Korvo - Move File Overwrite" : "Korvo - Copy File Overwrite";
  const File_Act act = move ? File_Act::Move : File_Act::Copy;
  const auto by_path = Records_By_Path(list_);
  const std::vector<std::int32_t> no_records;
  std::vector<std::string> failures;
  // The folders (and links of folders) this run has moved: a later source below one of them
  // went along with it.
  std::vector<std::string> moved_folders;
  std::int32_t done = 0;
  bool yes_to_all = false;
  // The held targets are told once, when the run ends, before its other messages.
  std::optional<platform::Write_Gate::Command> command(std::in_place);
  Hourglass hourglass;
  for (const std::string& path : Distinct(paths)) {
    const std::string folder = Return_Folder_Part(path);
    const std::string name = Return_File_Name_Part(path);
    if (folder == target) {
      if (in_place != nullptr) ++*in_place;
      continue;
    }
    // Moved already, inside its folder, and its records with it.
    if (std::any_of(moved_folders.begin(), moved_folders.end(), [&](const std::string& moved) {
          return platform::Carried_Along(path, moved);
        })) {
      continue;
    }
    std::optional<platform::Write_Target> gated;
    const Overwrite_Choice choice =
        Ready_To_Write(caption, act, path, target + name, yes_to_all, gated);
    if (choice == Overwrite_Choice::Skip) {
      failures.push_back(path);
      continue;
    }
    if (choice == Overwrite_Choice::Stop) break;  // what was handled keeps its new state
    // The source as the shell judged it just before it acted: the stamp a held picture had then.
    std::optional<platform::File_Stamp> source_stamp;
    const bool handled = move ? Move_Files(path, *gated, &source_stamp)
                              : Copy_Files(path, *gated, &source_stamp);
    if (!handled) {
      failures.push_back(path);
      continue;
    }
    ++done;
    // The records follow: a moved picture's, and those below a moved folder or link of a folder,
    // held ones too, as the gate let their holds go along. A copy's records name the copy of a
    // picture; the pictures in a copied folder keep theirs.
    const auto records = by_path.find(path);
    const std::vector<std::int32_t>& named = records == by_path.end() ? no_records : records->second;
    if (list_.Follow_Moved_Entry(path, target + name, move, &named, source_stamp)) {
      moved_folders.push_back(path);
      // The tree and the file grid follow the folder they show when it went along.
      list_.Show_Moved_Folder(path, target + name, false);
    }
  }
  hourglass.Pause();
  command.reset();
  if (move) {
    if (!failures.empty()) {
      const int answer = platform::MsgBox(
          "Korvo was unable to move " + std::to_string(failures.size()) +
              " of the selected pictures.\r\nDo you wish to see a list of failed moves?",
          platform::vbYesNoCancel);
      if (answer == platform::vbYes) host_.File_List_Dialog("Korvo move failure for", false, failures);
    }
    Mark_Show_Modified();
  }
  return done;
}

std::int32_t File_Operations::Copy_Paths_To_Folder(const std::vector<std::string>& paths,
                                                   const std::string& target_folder) {
  return Copy_Or_Move(paths, target_folder, false);
}

std::int32_t File_Operations::Move_Paths_To_Folder(const std::vector<std::string>& paths,
                                                   const std::string& target_folder) {
  return Copy_Or_Move(paths, target_folder, true);
}

void File_Operations::Copy_Selected_To_Folder(const std::string& target_folder) {
  Selected_To_Folder(target_folder, false);
}

void File_Operations::Move_Selected_To_Folder(const std::string& target_folder) {
  Selected_To_Folder(target_folder, true);
}

void File_Operations::Selected_To_Folder(const std::string& target_folder, bool move) {
  if (list_.Selected_Count == 0 || list_.Loop_Running()) return;
  const std::vector<std::string> paths = Distinct(Selected_Paths(false));
  std::int32_t in_place = 0;
  Copy_Or_Move(paths, target_folder, move, &in_place);
  if (in_place == 0) return;
  // A copy or move onto the pictures' own folder does nothing for them: the person hears why.
  std::string folder = target_folder;
  Append_Backslash(folder);
  const std::string verb = move ? "moved" : "copied";
  const std::string message =
      in_place == static_cast<std::int32_t>(paths.size())
          ? "Nothing " + verb + ": the selected " + (in_place == 1 ? "picture is" : "pictures are") +
                " already in " + folder + "."
          : std::to_string(in_place) + " of the selected pictures not " + verb +
                ": already in " + folder + ".";
  platform::MsgBox(message, platform::vbOKOnly + platform::vbInformation);
}

void File_Operations::Copy_Selected_To_Current_Folder() {
  if (list_.Loop_Running()) return;
  Copy_Selected_To_Folder(host_.Explorer().Path());
  list_.Refresh_File_Grid(false);
}

void File_Operations::Move_Selected_To_Current_Folder() {
  if (list_.Loop_Running()) return;
  Move_Selected_To_Folder(host_.Explorer().Path());
  list_.Refresh_File_Grid(false);
}

void File_Operations::Drop_Files_On_Folder(const std::string& folder, std::int32_t shift,
                                           const std::vector<std::string>& files) {
  if (list_.Loop_Running()) return;
  if ((shift & 1) != 0) {
    Move_Paths_To_Folder(files, folder);
  } else {
    Copy_Paths_To_Folder(files, folder);
  }
  list_.Refresh_File_Grid(false);
}

}  // namespace korvo
