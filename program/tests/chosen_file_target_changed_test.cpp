// The saves of the program's own files through the file chooser (the configuration, the slide
// show, the album and the custom templates) while another program changes the chosen name under
// the read-only question or the "already exists" question (a show or an album saved again to
// its own file asks the read-only question alone): the name made a link to a picture
// a window holds or to a free one, such a picture moved onto the name, or nothing changed. The
// name is judged again after the questions: a held picture is refused with the locked message,
// anything else the name reaches now is asked about again by what it reaches, and a link there
// is replaced by the text, never written through. Every picture's bytes stay in a file; a name
// left as it was is written after its usual questions only.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/testing/change_during_box.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/forms/prompts.h"
#include "print/album_files.h"
#include "print/print_preview.h"
#include "program/tests/registered_windows_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr const char* Exists_Question = " already exists, do you wish to overwrite?";

// The inode of the entry at path itself (a link not followed); 0 when there is none.
ino_t Entry_Inode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class ChosenFileTargetChanged : public Registered_Windows_Test {
 protected:
  // a.jpg, which the print window holds, and b.jpg, which Adjust holds (of another size, so
  // that its bytes are its own); c.jpg lies in a folder of its own, in no list and held by
  // nobody.
  ChosenFileTargetChanged()
      : Registered_Windows_Test("chosen", {{.name = "a.jpg"},
                                           {.name = "b.jpg", .width = 48, .height = 64}}) {
    fs::create_directories(Free_Folder());
    fs::create_directories(Out());
    std::ofstream(Free(), std::ios::binary) << "the free picture's bytes";
    Select({2});
    Menu("Adjust_Menu_Item", 105);
    Select({1});
    Button(18);
  }
  ~ChosenFileTargetChanged() override {
    if (Loaded(Print())) Print().Close_Window();
  }
  static bool Loaded(Print_Preview& print) { return print.Form().Loaded(); }
  Print_Preview& Print() { return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview); }

  std::string Held() { return folder_ + "b.jpg"; }
  std::string Free_Folder() { return env().temp_dir() + "/elsewhere/"; }
  std::string Free() { return Free_Folder() + "c.jpg"; }
  std::string Out() { return folder_ + "out/"; }
  std::string Kept(int number) { return folder_ + "kept/" + std::to_string(number); }

  // A save through its real command, writing the file of the extension. The command is given
  // the file it saved last (own, "" for none) where it keeps one: a show or an album saved
  // again, which asks nothing but the read-only question about its own file.
  struct Save {
    const char* what;
    const char* extension;
    bool keeps_own;
    std::function<void(ChosenFileTargetChanged&, const std::string& own)> run;
  };
  static std::vector<Save> Saves();
  struct Change {
    const char* what;
    // Makes the change to the name; kept is where the file the name had goes.
    std::function<void(ChosenFileTargetChanged&, const std::string& name, const std::string& kept)>
        run;
  };
  static std::vector<Change> Changes();
  // What a cell asks after the question it changed under ("": nothing more), and answers there.
  struct Outcome {
    std::string again;
    int answer = platform::vbNo;
    bool written = false;
  };
  Outcome Expected(const Change& change, const std::string& name);
  void Run_Cell(const Save& save, bool read_only, bool own, const Change& change, int number);
  // The held and the free picture back under their own names, whatever the cell did.
  void Put_Back(const std::string& name, const std::string& held, const std::string& free);
};

std::vector<ChosenFileTargetChanged::Save> ChosenFileTargetChanged::Saves() {
  using T = ChosenFileTargetChanged;
  return {
      {"the configuration save", "kvi", false,
       [](T& t, const std::string&) { t.Menu("File_Menu_Item", 902); }},
      {"the slide show save", "kvs", true,
       [](T& t, const std::string& own) {
         t.list().Slide_Show_File = own;
         t.Menu("Slides_Menu_Item", 201);
       }},
      {"the album save", "kva", true,
       [](T& t, const std::string& own) {
         t.Print().State().Album_File_Name = own;
         platform::Menu* item = t.Print().Form().Menu_Entry("Print_Menu_Item", 102);
         ASSERT_NE(item, nullptr);
         item->Click(102);
       }},
      // The print window writes its custom templates to a file the person picks only through
      // this call; its menus keep them in the settings' file.
      {"the template save", "kvt", false,
       [](T& t, const std::string&) {
         EXPECT_NO_FATAL_FAILURE(t.Print().Files().Write_Template_File(""));
       }},
  };
}

std::vector<ChosenFileTargetChanged::Change> ChosenFileTargetChanged::Changes() {
  using T = ChosenFileTargetChanged;
  const auto link_to = [](std::string (T::*file)(), bool relative) {
    return [file, relative](T& t, const std::string& name, const std::string& kept) {
      fs::rename(name, kept);
      const fs::path to = (t.*file)();
      fs::create_symlink(relative ? fs::relative(to, fs::path(name).parent_path()) : to, name);
    };
  };
  const auto move = [](std::string (T::*file)()) {
    return [file](T& t, const std::string& name, const std::string& kept) {
      fs::rename(name, kept);
      fs::rename((t.*file)(), name);
    };
  };
  return {
      {"the name made a link to a picture a window holds", link_to(&T::Held, false)},
      {"the name made a relative link to a picture a window holds", link_to(&T::Held, true)},
      {"the name made a link to a free picture", link_to(&T::Free, false)},
      {"a held picture moved onto the name", move(&T::Held)},
      {"a free picture moved onto the name", move(&T::Free)},
      {"no change", [](T&, const std::string&, const std::string&) {}},
  };
}

ChosenFileTargetChanged::Outcome ChosenFileTargetChanged::Expected(const Change& change,
                                                                   const std::string& name) {
  const std::string what = change.what;
  if (what == "no change") return {"", 0, true};
  if (what.find("held picture") != std::string::npos ||
      what.find("window holds") != std::string::npos) {
    return {Locked_Message, platform::vbOK, false};
  }
  // A link is asked about by the file it reaches; Yes replaces the link with the text.
  if (what.find("link") != std::string::npos) {
    return {fs::canonical(Free()).string() + Exists_Question, platform::vbYes, true};
  }
  return {name + Exists_Question, platform::vbNo, false};
}

void ChosenFileTargetChanged::Put_Back(const std::string& name, const std::string& held,
                                       const std::string& free) {
  for (const auto& [path, bytes] : {std::pair{Held(), held}, std::pair{Free(), free}}) {
    if (fs::exists(fs::symlink_status(path))) continue;
    if (fs::is_regular_file(fs::symlink_status(name)) && File_Bytes(name) == bytes) {
      fs::rename(name, path);
    } else {
      // Lost by the save: written anew, so the next cells start alike.
      std::ofstream(path, std::ios::binary) << bytes;
    }
  }
  fs::remove(name);
}

void ChosenFileTargetChanged::Run_Cell(const Save& save, bool read_only, bool own,
                                       const Change& change, int number) {
  SCOPED_TRACE(std::string(save.what) + (own ? " to its own file" : "") +
               (read_only ? ", during the read-only question, "
                          : ", during the overwrite question, ") +
               change.what);
  fs::create_directories(folder_ + "kept");
  const std::string name = Out() + "x." + save.extension;
  std::ofstream(name, std::ios::binary) << "the file the person chose";
  if (read_only) fs::permissions(name, fs::perms(0444));
  const std::string held = File_Bytes(Held());
  const std::string free = File_Bytes(Free());
  const std::string a = File_Bytes(folder_ + "a.jpg");
  const Outcome expected = Expected(change, name);

  Answer_Chooser(name);
  platform::FormsPrompter& forms = platform::forms_prompter();
  platform::test::ScopedScriptedPrompts boxes;
  if (read_only) boxes.expect_msgbox(Read_Only_Question, platform::vbYes);
  if (!own) boxes.expect_msgbox(name + Exists_Question, platform::vbYes);
  if (!expected.again.empty()) boxes.expect_msgbox(expected.again, expected.answer);
  ino_t changed = 0;
  {
    Change_During_Box box(read_only ? Read_Only_Question : Exists_Question, [&] {
      change.run(*this, name, Kept(number));
      changed = Entry_Inode(name);
    }, forms);
    save.run(*this, own ? name : std::string());
    EXPECT_TRUE(box.changed()) << "the question was not asked";
  }
  EXPECT_EQ(script().unmet(), std::vector<std::string>{}) << "the chooser was not shown";

  // Every picture's bytes are still in a file; the held one is still the window's.
  const std::multiset<std::string> now = Bytes_Under(env().temp_dir());
  for (const std::string& bytes : {held, free, a}) {
    EXPECT_TRUE(now.count(bytes) > 0) << "a picture's bytes are in no file";
  }
  EXPECT_EQ(Entry_Inode(name) != changed, expected.written)
      << (expected.written ? "the save wrote nothing" : "the save wrote the file");
  if (expected.written) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << "written through a link";
  }
  Put_Back(name, held, free);
}

// The change of each kind made during each question of each save; the cell's further question
// (if any) answered as Expected says, the locked message OK.
TEST_F(ChosenFileTargetChanged, AChangeDuringTheQuestionsIsJudgedBeforeTheFileIsWritten) {
  ASSERT_TRUE(list().Test_Picture_Locked(2)) << "Adjust holds no picture";
  ASSERT_TRUE(Loaded(Print())) << "the print window is not open";
  int number = 0;
  for (const Save& save : Saves()) {
    for (const bool read_only : {true, false}) {
      for (const Change& change : Changes()) Run_Cell(save, read_only, false, change, ++number);
    }
    // Saved again to its own file the save asks only the read-only question; what is put
    // under the name during it is still asked about.
    if (!save.keeps_own) continue;
    for (const Change& change : Changes()) Run_Cell(save, true, true, change, ++number);
  }
}

}  // namespace
}  // namespace korvo
