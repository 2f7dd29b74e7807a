// The main window's writes over files the person did not name in a chooser, while another
// program changes the target under their question: Save Rotations/Flips, Save Scripts and the
// description save over a read-only picture (its read-only question), Save Selected As
// Snapshots over a read-only snapshot of the same second (its read-only question), and Save
// Selected As over the originals (its "This will overwrite ..." question). What the name comes
// to reach while the question is open is judged before anything is written: a picture a window
// holds, reached by a link or moved onto the name, is refused with the locked message; any other
// file it reaches now, or bytes written there meanwhile, are asked about again by what they
// are, and No writes nothing. Every picture's bytes stay in a file; a target left as it was is
// written after its usual question only.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/dialogs/save_options_form.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/testing/change_during_box.h"
#include "platform/core/clock.h"
#include "platform/core/file_identity.h"
#include "platform/core/testing/fake_clock.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/replaced_file_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Answers the description dialog with a new description each time it is asked.
class New_Descriptions final : public Describe_Dialog_Access {
 public:
  bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                       std::vector<std::string>& descriptions) override {
    descriptions.assign(keys.size(), "Harbour " + std::to_string(++asked_));
    return true;
  }

 private:
  int asked_ = 0;
};

class RewriteTargetChanged : public ReplacedFileSaving {
 protected:
  RewriteTargetChanged() {
    Write_Picture(C(), 48, 36, Image_Type_TIFF, "", "");
    form().Set_Describe_Dialog(&descriptions_);
  }
  ~RewriteTargetChanged() override {
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }

  // The name a cell changes, where its own file is put aside, and the held and the free picture.
  struct Cell {
    std::string name;
    std::string kept;
    std::string held;
    std::string free;
  };
  // A write of the main window: the name it writes, the question the change comes under, what
  // makes that question come (the target read-only, the record's change), and the command.
  struct Write {
    const char* what;
    std::function<std::string(RewriteTargetChanged&)> name;
    const char* question;
    std::function<void(RewriteTargetChanged&, const std::string& name)> prepare;
    std::function<void(RewriteTargetChanged&)> run;
  };
  struct Change {
    const char* what;
    std::function<void(const Cell&)> change;
    // Where the change moved a picture onto the name: the picture's own name, to move it back.
    std::string Cell::*moved = nullptr;
  };
  // What a cell asks after the question it changed under ("": nothing more), how that is
  // answered, and whether the target is written.
  struct Outcome {
    std::string again;
    int answer = platform::vbNo;
    bool written = false;
  };

  static std::vector<Write> Writes();
  static std::vector<Change> Changes();
  static Outcome Expected(const Change& change, const Cell& cell);
  void Run_Cell(const Write& write, const Change& change, int number);

  std::string B() { return Folder() + "b.tif"; }
  std::string C() { return Folder() + "c.tif"; }
  std::string Snapshot() { return Folder() + "~a-20000101-000000.tif"; }

  New_Descriptions descriptions_;
  platform::FakeClock clock_;
};

std::vector<RewriteTargetChanged::Write> RewriteTargetChanged::Writes() {
  using T = RewriteTargetChanged;
  const auto read_only = [](const std::string& name) { fs::permissions(name, fs::perms(0444)); };
  return {
      {"Save Rotations/Flips", [](T& t) { return t.A(); }, Read_Only_Question,
       [read_only](T& t, const std::string& name) {
         read_only(name);
         t.Record(1).Picture_Rotate = 90;
       },
       [](T& t) {
         t.Select({1});
         t.Menu("Rotate_Menu_Item", 401);
       }},
      {"Save Scripts", [](T& t) { return t.A(); }, Read_Only_Question,
       [read_only](T& t, const std::string& name) {
         read_only(name);
         t.Record(1).Scripts_Modified = true;
       },
       [](T& t) {
         t.Select({1});
         t.Menu("Script_Menu_Item", 401);
       }},
      {"the description save", [](T& t) { return t.A(); }, Read_Only_Question,
       [read_only](T&, const std::string& name) { read_only(name); },
       [](T& t) {
         t.Select({1});
         t.list().Describe_Selected_Pictures();
       }},
      {"Save Selected As Snapshots", [](T& t) { return t.Snapshot(); }, Read_Only_Question,
       [read_only](T&, const std::string& name) {
         // A snapshot of the same second, read-only: the one the question asks about.
         if (!fs::exists(fs::symlink_status(name))) {
           Write_Picture(name, 40, 30, Image_Type_TIFF, "", "");
         }
         read_only(name);
       },
       [](T& t) {
         t.Select({1});
         t.Menu("Options_Menu_Item", 602);
       }},
      {"Save Selected As to the originals", [](T& t) { return t.A(); },
       "This will overwrite (modify) your original(s)",
       [](T& t, const std::string&) {
         t.script().on_modal<Save_Options_Form>([](Save_Options_Form& f) {
           f.Save_With_Scripts_Option->set_Value(true);
           f.Save_To_Original_Option->set_Value(true);
           f.Original_File_Type_Option->set_Value(true);
           f.Save_Rotations_Flips_Check->set_Value(platform::vbChecked);
           platform::test::click(*f.Save_Command);
         });
       },
       [](T& t) {
         t.Select({1});
         t.Menu("File_Menu_Item", 205);
       }},
  };
}

std::vector<RewriteTargetChanged::Change> RewriteTargetChanged::Changes() {
  const auto put_aside = [](const Cell& c) { fs::rename(c.name, c.kept); };
  // The name put aside and replaced by a symbolic link to the cell's file of that member.
  const auto link_to = [put_aside](std::string Cell::*file, bool relative) {
    return [put_aside, file, relative](const Cell& c) {
      put_aside(c);
      const fs::path to = c.*file;
      fs::create_symlink(relative ? fs::relative(to, fs::path(c.name).parent_path()) : to, c.name);
    };
  };
  // The name put aside and the cell's file of that member moved onto it.
  const auto move_onto = [put_aside](std::string Cell::*file) {
    return [put_aside, file](const Cell& c) {
      put_aside(c);
      fs::rename(c.*file, c.name);
    };
  };
  return {
      {"the name made a link to a picture a window holds", link_to(&Cell::held, false)},
      {"the name made a relative link to a picture a window holds", link_to(&Cell::held, true)},
      {"the name made a link to a free picture", link_to(&Cell::free, false)},
      {"a held picture moved onto the name", move_onto(&Cell::held), &Cell::held},
      {"a free picture moved onto the name", move_onto(&Cell::free), &Cell::free},
      {"rewritten in place",
       [](const Cell& c) { Rewrite_One_Byte_In_Place(c.name); }},
      {"no change", [](const Cell&) {}},
  };
}

RewriteTargetChanged::Outcome RewriteTargetChanged::Expected(const Change& change,
                                                             const Cell& cell) {
  const std::string what = change.what;
  if (what == "no change") return {"", 0, true};
  if (what.find("holds") != std::string::npos || what.find("held") != std::string::npos) {
    return {Locked_Message, platform::vbOK, false};
  }
  // A link is asked about by the file it reaches, anything else by the name.
  const std::string asked = what.find("link") != std::string::npos ? cell.free : cell.name;
  return {fs::path(asked).filename().string() + " already exists", platform::vbNo, false};
}

void RewriteTargetChanged::Run_Cell(const Write& write, const Change& change, int number) {
  SCOPED_TRACE(std::string(write.what) + ", " + change.what);
  fs::create_directories(Folder() + "kept");
  Cell cell;
  cell.name = write.name(*this);
  cell.kept = Folder() + "kept/" + std::to_string(number) + ".tif";
  cell.held = B();
  cell.free = C();
  write.prepare(*this, cell.name);
  const Outcome expected = Expected(change, cell);
  const std::string held_bytes = File_Bytes(B());
  const auto held_file = platform::File_Key_Of(B());
  const auto moved_file =
      change.moved != nullptr ? platform::File_Key_Of(cell.*change.moved) : std::nullopt;
  std::multiset<std::string> kept = Bytes_Under(Folder());
  const std::string before = File_Bytes(cell.name);
  const auto before_file = platform::File_Key_Of(cell.name);

  platform::FormsPrompter& forms = platform::forms_prompter();
  platform::test::ScopedScriptedPrompts boxes;
  boxes.expect_msgbox(write.question, platform::vbYes);
  if (!expected.again.empty()) boxes.expect_msgbox(expected.again, expected.answer);
  std::string changed;
  {
    Change_During_Box box(write.question, [&] {
      change.change(cell);
      if (fs::is_regular_file(fs::symlink_status(cell.name)) && File_Bytes(cell.name) != before) {
        changed = File_Bytes(cell.name);
      }
    }, forms);
    write.run(*this);
    EXPECT_TRUE(box.changed()) << "the question was not asked";
  }

  // Every picture's bytes are still in a file, those written meanwhile too, but for those the
  // other program wrote over in place and the file the person agreed to write over.
  const bool in_place = !changed.empty() && platform::File_Key_Of(cell.name) == before_file;
  if (!changed.empty()) kept.insert(changed);
  if (const auto gone = kept.find(before);
      (in_place || expected.written) && gone != kept.end()) {
    kept.erase(gone);
  }
  const std::multiset<std::string> now = Bytes_Under(Folder());
  for (const std::string& bytes : std::set<std::string>(kept.begin(), kept.end())) {
    EXPECT_TRUE(now.count(bytes) > 0) << "a picture's bytes are in no file";
  }
  if (change.moved == nullptr) {
    EXPECT_TRUE(File_Bytes(B()) == held_bytes && platform::File_Key_Of(B()) == held_file)
        << "the held picture was written";
  } else {
    EXPECT_EQ(platform::File_Key_Of(cell.name), moved_file) << "the picture moved there was written";
  }
  if (expected.written) {
    EXPECT_NE(platform::File_Key_Of(cell.name), before_file) << "the write was not made";
  } else {
    EXPECT_TRUE(!fs::exists(cell.kept) || platform::File_Key_Of(cell.kept) == before_file);
  }

  // The next cell starts from the name's own file, and the pictures at their names.
  if (change.moved != nullptr && fs::exists(cell.name)) fs::rename(cell.name, cell.*change.moved);
  if (fs::exists(fs::symlink_status(cell.kept))) {
    fs::remove(cell.name);
    fs::rename(cell.kept, cell.name);
  }
  fs::permissions(cell.name, fs::perms(0644));
}

// The change of each column made during each write's question; the cell's further question (if
// any) is answered No, and the locked message OK.
TEST_F(RewriteTargetChanged, AChangeDuringTheQuestionOfARewriteIsJudgedBeforeAnythingIsWritten) {
  platform::ScopedClock clock(clock_);
  // Another window holds b.tif.
  Select({2});
  Menu("Adjust_Menu_Item", 105);
  ASSERT_TRUE(list().Test_Picture_Locked(2)) << "no window holds b.tif";
  int cells = 0;
  for (const Write& write : Writes()) {
    for (const Change& change : Changes()) Run_Cell(write, change, ++cells);
  }
  EXPECT_TRUE(Adjust().Close_Window());
}

// A rewrite of a picture a window holds, its name made a link to another picture while the
// read-only question was open: the replaced-file question names the picture the link reaches,
// and No writes nothing.
TEST_F(RewriteTargetChanged, ARewriteOfAHeldPictureAsksByTheFileALinkMadeMeanwhileReaches) {
  Select({1});
  Menu("Adjust_Menu_Item", 105);
  ASSERT_TRUE(list().Test_Picture_Locked(1));
  fs::permissions(A(), fs::perms(0444));
  const std::string free = File_Bytes(C());
  const std::string own = File_Bytes(A());
  Record(1).Picture_Rotate = 90;
  platform::FormsPrompter& forms = platform::forms_prompter();
  platform::test::ScopedScriptedPrompts boxes;
  boxes.expect_msgbox(Read_Only_Question, platform::vbYes);
  boxes.expect_msgbox("Do you wish to replace " + C() + " with the edited picture?",
                      platform::vbNo);
  {
    Change_During_Box box(Read_Only_Question, [&] {
      fs::rename(A(), Away());
      fs::create_symlink(C(), A());
    }, forms);
    Select({1});
    Menu("Rotate_Menu_Item", 401);
    EXPECT_TRUE(box.changed()) << "the question was not asked";
  }
  EXPECT_EQ(File_Bytes(C()), free);
  EXPECT_EQ(File_Bytes(Away()), own);
  EXPECT_EQ(Record(1).Picture_Rotate, 90) << "the turn was taken as written";
  fs::remove(A());
  fs::rename(Away(), A());
  fs::permissions(A(), fs::perms(0644));
  EXPECT_TRUE(Adjust().Close_Window());
}

}  // namespace
}  // namespace korvo
