// Each editing window's saves while another program changes the target under an open question:
// Save As onto an existing file, the suffix save, and the save over the picture through each of
// its questions (its own question, the read-only question, the replaced-file question); and the
// main window's new picture files onto an existing file. What the name comes to reach while the
// question is open is judged again before anything is written: a held picture (reached by a
// link, or itself moved onto the name) is refused with the locked message, the window's own
// picture reached by a link or a hard link is asked about as a save over it, any other file a
// link reaches or bytes written meanwhile are asked about again, and the answer No writes
// nothing. Every picture's bytes stay in a file, but for the file the person agreed to write
// over; a target left as it was is written after the usual question only.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "main_window/saving/new_picture_files.h"
#include "main_window/testing/change_during_box.h"
#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/forms/prompts.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/replaced_file_fixture.h"
#include "retouch/retouch_values.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class SaveTargetChanged : public ReplacedFileSaving {
 protected:
  // The name a cell changes, where another program puts the file it had, and the window's own
  // file once that is done.
  struct Cell {
    std::string name;
    std::string kept;
    std::string own;
    std::string held;
    std::string free;
  };
  // The saves, each through the question during which the name changes. A named target is a
  // copy's file, there before the save; otherwise the name is a.tif, the picture's own.
  enum class Question { Overwrite, Original, Read_Only, Replaced };
  struct Save {
    const char* what;
    Question question;
    std::string file;  // a named target's file, in a.tif's folder
    bool chooser;      // the file is typed into the chooser
    std::function<void(const Window&, SaveTargetChanged&)> run;
  };
  struct Row {
    const char* what;
    std::function<void(const Cell&)> change;
  };
  // What a cell asks after the question it changed under (nothing: no more questions) and
  // answers there, and the file it writes ("": none).
  struct Outcome {
    std::string again;
    int answer = platform::vbNo;
    std::string written;
  };

  static void Put_Aside(const Cell& cell) { fs::rename(cell.name, cell.kept); }
  static std::vector<Row> Rows();
  // The window's saves: Save As, its suffix save where it has one, and the save over the
  // picture, each named by the question the change comes under.
  std::vector<Save> Saves(const Window& window);
  Outcome Expected(const Save& save, const Row& row, const Cell& cell) const;
  void Run_Cell(const Window& window, const Save& save, const Row& row, int number);

  std::string C() { return Folder() + "c.tif"; }
};

std::vector<SaveTargetChanged::Row> SaveTargetChanged::Rows() {
  // The name put aside and replaced by a symbolic link to the cell's file of that member.
  const auto link_to = [](std::string Cell::*file, bool relative) {
    return [file, relative](const Cell& c) {
      Put_Aside(c);
      const fs::path to = c.*file;
      fs::create_symlink(relative ? fs::relative(to, fs::path(c.name).parent_path()) : to, c.name);
    };
  };
  return {
      {"replaced by a link to the window's own picture", link_to(&Cell::own, false)},
      {"replaced by a relative link to the window's own picture", link_to(&Cell::own, true)},
      {"replaced by a link to a picture another window holds", link_to(&Cell::held, false)},
      {"replaced by a picture another window holds, moved onto the name",
       [](const Cell& c) {
         Put_Aside(c);
         fs::rename(c.held, c.name);
       }},
      {"replaced by a link to a free picture", link_to(&Cell::free, false)},
      {"replaced by a hard link of the window's own picture",
       [](const Cell& c) {
         Put_Aside(c);
         fs::create_hard_link(c.own, c.name);
       }},
      {"rewritten in place",
       [](const Cell& c) { Rewrite_One_Byte_In_Place(c.name); }},
      {"left as it was", [](const Cell&) {}},
  };
}

std::vector<SaveTargetChanged::Save> SaveTargetChanged::Saves(const Window& window) {
  std::vector<Save> saves = {
      {"Save As", Question::Overwrite, "x.tif", true,
       [](const Window& w, SaveTargetChanged& t) { w.save_as(t); }},
  };
  // Retouch alone has it; the copy's name carries its function's code.
  if (window.suffix) {
    const std::string file = "a-" + Retouch_Function_Suffix(Retouch().Current_Function()) + ".tif";
    saves.push_back({"the suffix save", Question::Overwrite, file, false,
                     [](const Window& w, SaveTargetChanged& t) { w.suffix(t); }});
  }
  for (const auto& [what, question] :
       {std::pair{"the save over the picture, during its question", Question::Original},
        std::pair{"the save over the picture, during the read-only question", Question::Read_Only},
        std::pair{"the save over the picture, during the replaced-file question",
                  Question::Replaced}}) {
    saves.push_back({what, question, "", false,
                     [](const Window& w, SaveTargetChanged& t) { w.save_over(t); }});
  }
  return saves;
}

SaveTargetChanged::Outcome SaveTargetChanged::Expected(const Save& save, const Row& row,
                                                       const Cell& cell) const {
  const std::string what = row.what;
  const bool named = save.question == Question::Overwrite;
  if (what == "left as it was") return {"", 0, cell.name};
  if (what.find("another window holds") != std::string::npos) {
    return {Locked_Message, platform::vbOK, ""};
  }
  if (what.find("free picture") != std::string::npos) {
    // A link now: asked about by the file it reaches, which a Yes would write.
    return {named ? cell.free + " already exists"
                  : "Do you wish to replace " + cell.free + " with the edited picture?",
            platform::vbNo, ""};
  }
  if (what == "rewritten in place") {
    return {named ? cell.name + " already exists" : Replaced_Question, platform::vbNo, ""};
  }
  // The window's own picture under the name, by a link or a hard link.
  if (named) return {Original_Question, platform::vbNo, ""};
  switch (save.question) {
    case Question::Original:
      // The file the person agreed to write over is still the one the window opened.
      return {"", 0, what.find("hard link") != std::string::npos ? cell.name : cell.kept};
    case Question::Read_Only:
      return {Read_Only_Question, platform::vbNo, ""};
    default:
      return {Replaced_Question, platform::vbNo, ""};
  }
}

void SaveTargetChanged::Run_Cell(const Window& window, const Save& save, const Row& row,
                                 int number) {
  SCOPED_TRACE(std::string(save.what) + ", " + row.what);
  const bool named = save.question == Question::Overwrite;
  fs::create_directories(Folder() + "kept");
  Cell cell;
  cell.kept = Folder() + "kept/" + std::to_string(number) + ".tif";
  cell.held = Folder() + "b.tif";
  cell.free = C();
  const std::string opened = File_Bytes(A());
  if (named) {
    Write_Picture(cell.name = Folder() + save.file, 40, 30, Image_Type_TIFF, "", "");
    cell.own = A();
  } else {
    cell.name = A();
    cell.own = cell.kept;
    if (save.question == Question::Read_Only) fs::permissions(A(), fs::perms(0444));
    if (save.question == Question::Replaced) {
      std::string other = opened;
      other[other.size() / 2] = static_cast<char>(other[other.size() / 2] ^ 0x5A);
      Rewrite_In_Place(other);
    }
  }
  const Outcome expected = Expected(save, row, cell);
  std::multiset<std::string> kept = Bytes_Under(Folder());
  const std::string before = File_Bytes(cell.name);
  const auto before_file = platform::File_Key_Of(cell.name);

  const char* during = "";
  switch (save.question) {
    case Question::Overwrite: during = " already exists"; break;
    case Question::Original: during = Original_Question; break;
    case Question::Read_Only: during = Read_Only_Question; break;
    case Question::Replaced: during = Replaced_Question; break;
  }
  // The cell's boxes in order, its own (one it did not expect fails it alone): the question
  // the change comes under, answered Yes (the read-only question comes after the save's own),
  // then the cell's further one. The chooser is the test's.
  if (save.chooser) Answer_Chooser(save.file);
  platform::FormsPrompter& forms = platform::forms_prompter();
  platform::test::ScopedScriptedPrompts boxes;
  if (save.question == Question::Read_Only) boxes.expect_msgbox(Original_Question, platform::vbYes);
  boxes.expect_msgbox(during, platform::vbYes);
  if (!expected.again.empty()) boxes.expect_msgbox(expected.again, expected.answer);
  std::string changed;
  {
    Change_During_Box box(during, [&] {
      row.change(cell);
      if (fs::is_regular_file(fs::symlink_status(cell.name)) && File_Bytes(cell.name) != before) {
        changed = File_Bytes(cell.name);
      }
    }, forms);
    save.run(window, *this);
    EXPECT_TRUE(box.changed()) << "the question was not asked";
  }
  EXPECT_EQ(script().unmet(), std::vector<std::string>{}) << "the chooser was not shown";

  // Every picture's bytes are still in a file, those written meanwhile too, but for those the
  // other program wrote over in place and the file the person agreed to write over.
  const bool rewritten = !changed.empty() && platform::File_Key_Of(cell.name) == before_file;
  if (!changed.empty()) kept.insert(changed);
  if (const auto gone = kept.find(before);
      (rewritten || !expected.written.empty()) && gone != kept.end()) {
    kept.erase(gone);
  }
  const std::multiset<std::string> now = Bytes_Under(Folder());
  for (const std::string& bytes : std::set<std::string>(kept.begin(), kept.end())) {
    EXPECT_TRUE(now.count(bytes) > 0) << "a picture's bytes are in no file";
  }
  // A save writes a new file in the place of the one it replaces (its bytes may be the same).
  if (!expected.written.empty()) {
    EXPECT_NE(platform::File_Key_Of(expected.written), before_file) << "the save wrote nothing";
  } else {
    EXPECT_TRUE(!fs::exists(cell.kept) || platform::File_Key_Of(cell.kept) == before_file);
  }

  // The next cell starts from a.tif as the window holds it, b.tif too, and x.tif anew.
  if (!fs::exists(cell.held)) fs::rename(cell.name, cell.held);
  if (named) {
    fs::remove(cell.name);
    return;
  }
  if (fs::exists(cell.kept)) {
    fs::remove(A());
    fs::rename(cell.kept, A());
  }
  fs::permissions(A(), fs::perms(0644));
  if (expected.written.empty() && File_Bytes(A()) != opened) Rewrite_In_Place(opened);
}

// A snapshot save over a picture whose name another program made a link to another picture
// asks about the picture the link reaches, the one its Yes would copy and write over.
TEST_F(SaveTargetChanged, TheReplacedFileQuestionOfALinkNamesTheFileItReaches) {
  Write_Picture(C(), 48, 36, Image_Type_TIFF, "", "");
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    window.open(*this);
    const std::string free = File_Bytes(C());
    fs::rename(A(), Away());
    fs::create_symlink(C(), A());
    script().expect_msgbox(A() + " is no longer the picture that was opened: another program has "
                                 "made the name a link to " + C() + ".\r\nDo you wish to replace " +
                               C() + " with the edited picture?",
                           platform::vbNo);
    window.snapshot(*this);
    EXPECT_EQ(script().unmet(), std::vector<std::string>{});
    EXPECT_EQ(File_Bytes(C()), free);
    EXPECT_TRUE(Snapshots_In(Folder(), "a", ".tif").empty()) << "a snapshot was made";
    fs::remove(A());
    fs::rename(Away(), A());
    window.close(*this);
  }
}

// The change of each row made during each save's question, in each editing window; the cell's
// further question (if any) is answered No, and the locked message OK.
TEST_F(SaveTargetChanged, AChangeDuringASaveQuestionIsJudgedBeforeAnythingIsWritten) {
  Write_Picture(C(), 48, 36, Image_Type_TIFF, "", "");
  int cells = 0;
  for (const Window& window : Windows()) {
    SCOPED_TRACE(window.what);
    // Another window holds b.tif: Adjust, or Retouch beside Adjust.
    const bool adjust = std::string(window.what) == "Adjust";
    Select({2});
    Menu(adjust ? "Retouch_Menu_Item" : "Adjust_Menu_Item", adjust ? 103 : 105);
    ASSERT_TRUE(list().Test_Picture_Locked(2)) << "no window holds b.tif";
    window.open(*this);
    ASSERT_TRUE(list().Test_Picture_Locked(1));

    for (const Save& save : Saves(window)) {
      for (const Row& row : Rows()) Run_Cell(window, save, row, ++cells);
    }
    window.close(*this);
    EXPECT_TRUE(adjust ? Retouch().Close_Window() : Adjust().Close_Window());
  }
}

// Save As onto out/x.tif while another program, during "already exists", renames the folder
// out away and puts in its place a link to another folder that holds an x.tif of its own: the
// question comes again naming that folder's x.tif, the file the path now reaches, and No writes
// nothing.
TEST_F(SaveTargetChanged, AFolderOfTheNameLinkedElsewhereIsAskedAboutByTheFolderItNowReaches) {
  const Window& retouch = Windows().front();
  retouch.open(*this);
  for (const char* folder : {"out", "other"}) {
    fs::create_directories(Folder() + folder);
    Write_Picture(Folder() + folder + "/x.tif", 40, 30, Image_Type_TIFF, "", "");
  }
  std::ofstream(Folder() + "other/x.tif", std::ios::app) << "other";
  const std::multiset<std::string> kept = Bytes_Under(Folder());
  const std::string reached = fs::canonical(Folder() + "other").string() + "/x.tif";

  Answer_Chooser("out/x.tif");
  platform::FormsPrompter& forms = platform::forms_prompter();
  platform::test::ScopedScriptedPrompts boxes;
  boxes.expect_msgbox(Folder() + "out/x.tif already exists", platform::vbYes);
  boxes.expect_msgbox(reached + " already exists", platform::vbNo);
  {
    Change_During_Box box(" already exists", [&] {
      fs::rename(Folder() + "out", Folder() + "out-away");
      fs::create_directory_symlink("other", Folder() + "out");
    }, forms);
    retouch.save_as(*this);
    EXPECT_TRUE(box.changed()) << "the question was not asked";
  }
  EXPECT_EQ(script().unmet(), std::vector<std::string>{}) << "the chooser was not shown";
  EXPECT_EQ(Bytes_Under(Folder()), kept) << "the save wrote a file";
  retouch.close(*this);
}

// A new picture file of the main window (the clipboard's picture, a blank picture) named x.tif,
// which exists, while Retouch holds a.tif: during "already exists" another program puts x.tif
// aside and moves a.tif onto its name. Yes meets the locked message, and nothing is written.
TEST_F(SaveTargetChanged, AHeldPictureMovedOntoANewFilesNameWhileAskedIsRefused) {
  const Window& retouch = Windows().front();
  retouch.open(*this);
  ASSERT_TRUE(list().Test_Picture_Locked(1)) << "Retouch holds no picture";
  const std::string name = Folder() + "x.tif";
  const std::string aside = Folder() + "kept/x.tif";
  fs::create_directories(Folder() + "kept");
  struct New_File {
    const char* what;
    std::int32_t item;
    std::function<void(platform::test::ScriptedPrompts&)> prepare;
  };
  const New_File new_files[] = {
      {"the clipboard's picture", 501,
       [](platform::test::ScriptedPrompts&) {
         QImage image(64, 48, QImage::Format_RGB32);
         image.fill(QColor(200, 40, 30));
         QGuiApplication::clipboard()->setImage(image);
       }},
      {"a blank picture", 503,
       [](platform::test::ScriptedPrompts& boxes) {
         boxes.expect_inputbox(Empty_Image_Prompt, "64,48");
       }},
  };
  for (const New_File& new_file : new_files) {
    SCOPED_TRACE(new_file.what);
    Write_Picture(name, 40, 30, Image_Type_TIFF, "", "");
    const std::multiset<std::string> kept = Bytes_Under(Folder());
    const auto held = platform::File_Key_Of(A());
    const std::int32_t count = list().Picture_Count;

    Answer_Chooser("x.tif");
    platform::FormsPrompter& forms = platform::forms_prompter();
    platform::test::ScopedScriptedPrompts boxes;
    new_file.prepare(boxes);
    boxes.expect_msgbox(name + " already exists", platform::vbYes);
    boxes.expect_msgbox(Locked_Message, platform::vbOK);
    {
      Change_During_Box box(" already exists", [&] {
        fs::rename(name, aside);
        fs::rename(A(), name);
      }, forms);
      Menu("Options_Menu_Item", new_file.item);
      EXPECT_TRUE(box.changed()) << "the question was not asked";
    }
    EXPECT_EQ(script().unmet(), std::vector<std::string>{}) << "the chooser was not shown";
    EXPECT_EQ(Bytes_Under(Folder()), kept) << "a file was written";
    EXPECT_EQ(platform::File_Key_Of(name), held) << "the held picture was replaced";
    EXPECT_EQ(list().Picture_Count, count);

    fs::rename(name, A());
    fs::remove(aside);
  }
  QGuiApplication::clipboard()->clear();
  retouch.close(*this);
}

}  // namespace
}  // namespace korvo
