// The show files: Open and Append through one reader, Save in the XML form, and Copy, which
// copies the pictures into a folder beside a line-form show of the copies.
//
// Saving writes the whole file under a temporary name beside the target and renames it only
// when complete, so a failed save leaves an existing show file whole; the system's reason is
// shown under "Korvo Error Saving Slide Show". Opening refuses, with the reason, a show that
// cannot be read or is no regular file (a FIFO named on the command line is never waited on). Copy asks before it replaces a copy that is
// already there.
#include <utility>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/settings.h"
#include "foundation/system_wrappers.h"
#include "grid/explorer/zan_explorer.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/file_chooser/configuration_files.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/file_operations.h"
#include "main_window/korvo_form.h"
#include "main_window/slides/slide_show.h"
#include "main_window/slides/slide_show_text.h"
#include "platform/core/files.h"
#include "platform/core/judged_write.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"

namespace korvo {

namespace {

constexpr std::string_view Extension = "kvs";
constexpr const char* Open_Caption = "Korvo - Open Slide Show";
constexpr const char* Save_Caption = "Korvo - Save Slide Show";
constexpr const char* Copy_Caption = "Korvo - Copy Slide Show As";
constexpr const char* Error_Caption = "Korvo Error Saving Slide Show";
constexpr const char* Overwrite_Caption = "Korvo - Copy File Overwrite";
// A show file larger than this is not read (a picture takes some 40 bytes).
constexpr std::uint64_t Max_Slide_Show_File_Bytes = std::uint64_t{64} << 20;

bool Is_Folder(const std::string& path) {
  const auto attributes = platform::GetFileAttributes(path);
  return attributes && (*attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Is_File(const std::string& path) {
  const auto attributes = platform::GetFileAttributes(path);
  return attributes && (*attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Report_Write_Failure(const std::string& path, const std::string& reason) {
  platform::MsgBox("Cannot write '" + path + "': " + reason + ".",
                   platform::vbOKOnly + platform::vbExclamation, Error_Caption);
}

}  // namespace

std::vector<std::int32_t> Slide_Show::Chosen_Pictures(bool selected_only) {
  const Picture_List& list = List();
  std::vector<std::int32_t> indexes;
  std::int32_t count = 0;
  list.Return_Selected_Indexes(indexes, count, selected_only ? 1 : list.Picture_Count, true);
  indexes.erase(indexes.begin());
  return indexes;
}

bool Slide_Show::Open_Slide_Show_File(std::string path, bool append) {
  if (form_ == nullptr) return false;
  Picture_List& list = List();
  if (list.Loop_Running()) return false;
  if (!append) {
    // Replacing the list would drop pictures an editing window holds: refuse before asking
    // or reading anything.
    if (list.Any_Picture_Locked()) {
      Picture_List::Show_In_Use_Message();
      return false;
    }
    if (Slide_Show_Keep_Modifications() || list.Scripts_Keep_Modifications(true) ||
        list.Descriptions_Keep_Modifications(true)) {
      return false;
    }
    Sound_File_Count = 0;
    Sound_Files.assign(1, std::string());
  }
  zanExplorer_Form& chooser = commands_.Chooser();
  std::string chosen;
  if (!Choose_Input_File(chooser, path, Extension, Open_Caption, chosen) || Is_Folder(chosen)) {
    return false;
  }
  path = chosen;
  std::string bytes;
  const std::string reason = platform::read_whole_file(path, Max_Slide_Show_File_Bytes, bytes);
  if (!reason.empty()) {
    platform::MsgBox("Cannot read '" + path + "': " + reason + ".",
                     platform::vbOKOnly + platform::vbExclamation, Open_Caption);
    return false;
  }

  const std::string list_folder = Return_Folder_Part(path);
  std::string last_found_folder;
  const Slide_Name_Resolver resolve = [&](const std::string& name, const std::string& file_folder,
                                          bool& give_up) {
    std::string found = name;
    Find_File_Or_Folder(chooser, list_folder, file_folder, last_found_folder, found, give_up);
    return Is_File(found) ? found : std::string();
  };
  Slide_Show_Reading reading = Read_Slide_Show_Text(platform::text::decode_text(bytes), resolve);
  if (reading.Default_Interval) Program_Settings().Slide_Interval = *reading.Default_Interval;
  for (std::string& sound : reading.Sound_Files) {
    Sound_Files.push_back(std::move(sound));
    ++Sound_File_Count;
  }
  for (Pick_Entry& entry : reading.Entries) {
    const Explorer_File_Facts facts = Read_File_Facts(entry.Pick_Path);
    entry.Pick_File_Date = facts.date;
    entry.Pick_File_Size = File_Size_In_KB(static_cast<std::int64_t>(facts.bytes));
  }
  if (!reading.Entries.empty()) list.Pick_Pictures(reading.Entries, append, false);
  list.Slide_Show_File = path;
  list.Slide_Show_Modified = append;
  return true;
}

bool Slide_Show::Save_Slide_Show(bool selected_only) {
  if (form_ == nullptr) return false;
  Picture_List& list = List();
  const std::vector<std::int32_t> chosen = Chosen_Pictures(selected_only);
  if (chosen.empty()) return false;
  Read_Only_Overwrite read_only;
  const auto file =
      Choose_Output_File(commands_.Chooser(), list.Slide_Show_File, Extension, Save_Caption,
                         read_only);
  if (!file) return false;
  std::vector<Slide_Show_Picture> pictures;
  pictures.reserve(chosen.size());
  for (std::int32_t index : chosen) {
    const Picture_Record& record = list.Picture_Records[static_cast<std::size_t>(index)];
    pictures.push_back({record.Full_Path(), record.Picture_Rotate,
                        record.Picture_Interval_In_Seconds});
  }
  if (!read_only.Clear()) return false;
  const std::string reason = Write_File_Whole(
      file->target(), Build_Slide_Show_XML(pictures, Program_Settings().Slide_Interval));
  if (!reason.empty()) {
    Report_Write_Failure(file->path(), reason);
    return false;
  }
  read_only.Keep();
  list.Slide_Show_File = file->path();
  list.Slide_Show_Modified = false;
  return true;
}

bool Slide_Show::Copy_Slide_Show(bool selected_only) {
  if (form_ == nullptr) return false;
  Korvo_Form& form = *form_;
  const Picture_List& list = List();
  const std::vector<std::int32_t> chosen = Chosen_Pictures(selected_only);
  if (chosen.empty()) return false;
  std::string current_folder = form.Interface().Return_Explorer_Path();
  Append_Backslash(current_folder);
  std::string chosen_path;
  if (!commands_.Chooser().Explorer(zanExplorer_Form::Save_File, Copy_Caption, current_folder,
                                    "*.kvs", chosen_path)) {
    return false;
  }
  const std::string path = With_Extension(chosen_path, "kvs");
  std::string folder = Return_Folder_Part(path);
  Append_Backslash(folder);
  // One command from the show's first judgement to its last write: inside it the gate knows a
  // held picture that another program moves onto a name meanwhile, and its refusals are told
  // once, at the end.
  platform::Write_Gate::Command command;
  Read_Only_Overwrite read_only;
  // The show's file: its text replaces the entry at the name (a link there is replaced, not
  // written through), so whatever the name holds is asked about, and judged again after every
  // question by the gate and by what the name holds (platform/core/judged_write.h).
  const auto ask_show = [&](const platform::Judged_Name&) {
    return Confirm_Overwrite(path, true) && read_only.Confirm(path, "overwrite", true);
  };
  std::optional<platform::Judged_Name> show =
      platform::Judged_Name_After_Questions(path, {}, ask_show);
  if (!show) return false;

  form.Refresh();
  platform::Screen::set_MousePointer(platform::vbHourglass);
  std::string text = Slide_Show_Line_Header(folder);
  bool yes_to_all = false;
  File_Operations& files = form.Files();
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const Picture_Record& record = list.Picture_Records[static_cast<std::size_t>(chosen[k])];
    const std::string copy_name =
        Slide_Copy_Name(static_cast<std::int32_t>(k + 1), record.Picture_File_Name);
    // Each copy runs the file commands' sequence: a copy onto a file a window holds is left out
    // without the overwrite question, and one that is there is replaced only when the user says
    // so, judged again after the answer.
    std::optional<platform::Write_Target> gated;
    const auto choice = files.Ready_To_Write(Overwrite_Caption, File_Operations::File_Act::Copy,
                                             record.Full_Path(), folder + copy_name, yes_to_all,
                                             gated);
    if (choice == File_Operations::Overwrite_Choice::Stop) break;
    if (choice == File_Operations::Overwrite_Choice::Skip) continue;
    if (Copy_Files(record.Full_Path(), *gated)) {
      text += Slide_Show_Picture_Line(copy_name, record.Picture_Rotate);
    }
  }
  text += Slide_Show_Time_Line(Program_Settings().Slide_Interval);
  platform::Screen::set_MousePointer(platform::vbDefault);
  // The copies' questions let other programs work: the show's file is judged again, and asked
  // about again when the name holds anything else than what the person agreed to replace.
  show = platform::Judged_Name_After_Questions(path, {}, ask_show, show->reach);
  if (!show || !read_only.Clear()) return false;
  const std::string reason = Write_File_Whole(show->target, text);
  if (!reason.empty()) {
    Report_Write_Failure(path, reason);
    return false;
  }
  read_only.Keep();
  return true;
}

}  // namespace korvo
