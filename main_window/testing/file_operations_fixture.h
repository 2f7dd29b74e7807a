// For the tests of the file operations: a picture list over real files in a temporary folder
// (records made in memory, one per file, as a pick would leave them), scripted answers to the
// overwrite and delete questions, and readers of the trash.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/file_operations.h"
#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "platform/core/event_turns.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::testing {

// Answers the overwrite and delete questions from a queue and records each one asked, each
// counting the turn of the dialog's loop.
class Scripted_Questions final : public File_Questions {
 public:
  std::deque<std::int32_t> answers;
  std::vector<std::string> asked;  // "caption | prompt"
  std::int32_t Overwrite(std::string_view caption, std::string_view prompt) override {
    return Next(caption, prompt);
  }
  std::int32_t Delete_Confirm(std::string_view caption, std::string_view prompt) override {
    return Next(caption, prompt);
  }

 private:
  std::int32_t Next(std::string_view caption, std::string_view prompt) {
    // The real dialog's loop turns while it is open.
    platform::Note_Event_Turn();
    asked.push_back(std::string(caption) + " | " + std::string(prompt));
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << asked.back();
      return 4;
    }
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

using platform::shell::testing::names_in;
using platform::shell::testing::read_file;
using platform::shell::testing::write_file;

class File_Operations_Test : public platform::test::FormsTest {
 protected:
  File_Operations_Test() : list(host), files(list, host) {
    folder = env().temp_dir() + "/pics/";
    target = env().temp_dir() + "/target/";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(target);
    files.Set_Questions(&questions);
  }
  ~File_Operations_Test() override {
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) list.Picture_Records[i].Picture_Lock = 0;
  }

  // A file in the pictures' folder (its text is its name) and a record naming it.
  std::int32_t Add(const std::string& name, const std::string& in_folder = "") {
    const std::string where = in_folder.empty() ? folder : in_folder;
    if (!std::filesystem::exists(where + name)) write_file(where + name, name);
    return Add_Record(where, name);
  }
  std::int32_t Add_Record(const std::string& where, const std::string& name) {
    Picture_Record record;
    record.Picture_Key = list.Next_Picture_Key++;
    record.Picture_Folder = where;
    record.Picture_File_Name = name;
    record.Picture_Pixel_Depth = 24;
    record.Script_Items.resize(1);
    list.Picture_Records.push_back(std::move(record));
    return ++list.Picture_Count;
  }
  void Select(std::initializer_list<std::int32_t> indexes) {
    list.Selected_Count = 0;
    for (std::int32_t i : indexes) list.Set_Index_Selected(i, true);
  }
  std::vector<std::int32_t> Selection() const {
    return {list.Selected_Indexes.begin() + 1,
            list.Selected_Indexes.begin() + 1 + list.Selected_Count};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      names.push_back(list.Picture_Records[i].Picture_File_Name);
    }
    return names;
  }
  const Picture_Record& Record(std::int32_t i) const { return list.Picture_Records[i]; }
  // The trash of the test's home: the names in files/ and in info/.
  std::vector<std::string> Trashed() const { return names_in(env_data() + "/Trash/files"); }
  std::vector<std::string> Trash_Info() const { return names_in(env_data() + "/Trash/info"); }
  std::string env_data() const { return std::getenv("XDG_DATA_HOME"); }

  Recording_Host host;
  Picture_List list;
  File_Operations files;
  Scripted_Questions questions;
  std::string folder, target;
};

}  // namespace korvo::testing
