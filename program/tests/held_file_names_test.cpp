// A window's hold is on a file, not on a name: with Retouch holding pics/b.jpg in the real
// program, every command reaches that file through another name (a bind mount of its folder, a
// symbolic link to it, a symbolic link of its folder, a hard-linked twin, a path with "..") and
// through names that are not it (a folder named like it, an unrelated picture, a free picture
// with a symbolic link to it beside it). Each cell runs the real command on the real shell,
// offscreen, and reads what happened: refused with the locked message, refused with another
// message and nothing written, or done; in every cell the held picture keeps its bytes and
// Retouch keeps it.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/file_chooser/explorer_form.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/file_operations_fixture.h"
#include "platform/core/event_turns.h"
#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t Yes = 1, Delete = 5;
constexpr std::int32_t Wand_Bit = 16;

// Every message box the commands show, answered as a person who goes ahead would: Yes to a
// question, No to the offer of a list of failures, OK to a message.
class Recording_Prompts final : public platform::test::FormScript {
 public:
  int msg_box(std::string_view prompt, int style, std::string_view) override {
    platform::Note_Event_Turn();  // the box's loop
    shown.emplace_back(prompt);
    if (prompt.find("see a list") != std::string_view::npos) return platform::vbNo;
    const int buttons = style & 7;
    return buttons == platform::vbYesNo || buttons == platform::vbYesNoCancel ? platform::vbYes
                                                                              : platform::vbOK;
  }
  std::vector<std::string> shown;
};

// The bytes of the file at path; nothing for a folder, a missing file or a link to itself.
std::string Bytes(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) ? testing::File_Bytes(path) : std::string();
}

// How a cell ended.
enum class Outcome { Locked, Refused, Done, Nothing };

// The names one row gives the held file's place: the name the command uses (a file, or the
// folder named like it) and its folder. Made afresh for each cell under cell.
struct Names {
  std::string cell;    // the cell's own folder, ending in "/"
  std::string folder;  // the folder the command works in, ending in "/"
  std::string name;    // folder + "b.jpg"
  // A symbolic link in folder to name, which the rename column renames onto name; empty: the
  // column renames a new picture of its own.
  std::string link = {};
};

struct Row {
  const char* what;
  // Makes the row's names for the cell; pics is the held file's folder.
  std::function<Names(const std::string& pics, const std::string& cell)> make;
  bool needs_root = false;
};

class HeldFileNames : public testing::Registered_Windows_Test,
                      public ::testing::WithParamInterface<int> {
 protected:
  HeldFileNames() : Registered_Windows_Test("pics") {}
  ~HeldFileNames() override {
    if (!bind_.empty()) ::umount(bind_.c_str());
  }

  static const std::vector<Row>& Rows();

  // A picture of its own bytes at path.
  static void Picture(const std::string& path, std::int32_t width) {
    fs::create_directories(fs::path(path).parent_path());
    testing::Write_Picture(path, width, 24, Image_Type_JPEG, "", "");
  }
  std::int32_t Record_Of(const std::string& path) {
    list().Append_Picture_File(path);
    return list().Picture_Count;
  }
  bool Wand_Open() { return (form().List().Active_Form_Bits & Wand_Bit) != 0; }

  // Retouch opens on pics/b.jpg (record 2) and the file questions go to questions_.
  void Hold_Picture() {
    Choose("Retouch_Menu_Item", 101, 2);
    ASSERT_NE(commands_.Windows().Retouch, nullptr);
    ASSERT_EQ(list().Picture_Records[2].Full_Path(), folder_ + "b.jpg");
    ASSERT_TRUE(list().Test_Picture_Locked(2));
    form().Files().Set_Questions(&questions_);
  }
  // Shows pics again at cells/bind; false when this process may not mount.
  bool Mount_Pics() {
    bind_ = env().temp_dir() + "/cells/bind";
    fs::create_directories(bind_);
    if (::geteuid() == 0 &&
        ::mount(folder_.c_str(), bind_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      return true;
    }
    bind_.clear();
    return false;
  }
  // As a row ends: the questions back to the window's own, Retouch closed.
  void Let_Go() {
    form().Files().Set_Questions(nullptr);
    EXPECT_TRUE(commands_.Windows().Retouch->Close_Window());
  }
  // How a cell ended, by the boxes it showed and whether it took effect; kept, with the boxes,
  // as the test's property named after the column.
  static Outcome Cell_Outcome(const char* column, const std::vector<std::string>& shown, bool done);

  // The columns: each runs its command on the cell's names and says whether it took effect.
  struct Column {
    const char* what;
    std::function<bool(HeldFileNames&, const Names&)> run;
  };
  static const std::vector<Column>& Columns();

  // A free picture of the same name copied (moved) from elsewhere into the names' folder:
  // true when it arrived whole under the name (and, moved, left its place).
  bool Copy_Or_Move_Onto(const Names& n, bool move) {
    const std::string source = n.cell + "src/b.jpg";
    Picture(source, 56);
    const std::string bytes = testing::File_Bytes(source);
    questions_.answers = {Yes};
    if (move) {
      form().Files().Move_Paths_To_Folder({source}, n.folder);
    } else {
      form().Files().Copy_Paths_To_Folder({source}, n.folder);
    }
    return (!move || !fs::exists(source)) && Bytes(n.name) == bytes;
  }

  std::string bind_;
  testing::Scripted_Questions questions_;
};

const std::vector<Row>& HeldFileNames::Rows() {
  static const std::vector<Row> rows = {
      {"the same entry by a bind mount",
       [](const std::string&, const std::string& cell) {
         return Names{cell, cell + "bind/", cell + "bind/b.jpg"};
       },
       true},
      {"a symbolic link to the file",
       [](const std::string& pics, const std::string& cell) {
         fs::create_directories(cell + "album");
         fs::create_symlink(pics + "b.jpg", cell + "album/b.jpg");
         return Names{cell, cell + "album/", cell + "album/b.jpg"};
       }},
      {"a symbolic link of its folder",
       [](const std::string& pics, const std::string& cell) {
         fs::create_directory_symlink(pics, cell + "link");
         return Names{cell, cell + "link/", cell + "link/b.jpg"};
       }},
      {"a hard-linked twin",
       [](const std::string& pics, const std::string& cell) {
         fs::create_directories(cell + "twin");
         fs::create_hard_link(pics + "b.jpg", cell + "twin/b.jpg");
         return Names{cell, cell + "twin/", cell + "twin/b.jpg"};
       }},
      {"a path with ..",
       [](const std::string&, const std::string& cell) {
         return Names{cell, cell + "../pics/", cell + "../pics/b.jpg"};
       }},
      {"a folder named like the file",
       [](const std::string&, const std::string& cell) {
         Picture(cell + "shaped/b.jpg/b.jpg", 40);
         return Names{cell, cell + "shaped/", cell + "shaped/b.jpg"};
       }},
      {"unrelated",
       [](const std::string&, const std::string& cell) {
         Picture(cell + "free/b.jpg", 48);
         return Names{cell, cell + "free/", cell + "free/b.jpg"};
       }},
      {"a link renamed onto the picture it names",
       [](const std::string&, const std::string& cell) {
         Picture(cell + "own/b.jpg", 44);
         fs::create_symlink("b.jpg", cell + "own/lk.jpg");
         return Names{cell, cell + "own/", cell + "own/b.jpg", cell + "own/lk.jpg"};
       }},
  };
  return rows;
}

const std::vector<HeldFileNames::Column>& HeldFileNames::Columns() {
  static const std::vector<Column> columns = {
      {"copy", [](HeldFileNames& t, const Names& n) { return t.Copy_Or_Move_Onto(n, false); }},
      {"move", [](HeldFileNames& t, const Names& n) { return t.Copy_Or_Move_Onto(n, true); }},
      {"rename",
       [](HeldFileNames& t, const Names& n) {
         std::string x = n.link;
         if (x.empty()) {
           x = n.folder + "x" + std::to_string(t.list().Picture_Count) + ".jpg";
           Picture(x, 64);
         }
         const std::string bytes = testing::File_Bytes(x);
         const std::int32_t index = t.Record_Of(x);
         t.questions_.answers = {Yes};
         t.form().Files().Rename_Pictures({t.Key(index)}, {"b.jpg"});
         return !fs::exists(x) && Bytes(n.name) == bytes;
       }},
      {"recycle",
       [](HeldFileNames& t, const Names& n) {
         if (fs::is_directory(n.name)) return false;  // a folder is no picture of the list
         const std::int32_t index = t.Record_Of(n.name);
         t.Select({index});
         t.questions_.answers = {Delete};
         t.form().Files().Delete_Selected_Pictures();
         return !fs::exists(fs::symlink_status(n.name));
       }},
      {"drop on the trash",
       [](HeldFileNames& t, const Names& n) {
         t.questions_.answers = {Delete};
         t.form().Files().Drop_Files_On_Trash({n.name});
         return !fs::exists(fs::symlink_status(n.name));
       }},
      {"delete folder",
       [](HeldFileNames& t, const Names& n) {
         const std::string folder = n.folder.substr(0, n.folder.size() - 1);
         t.commands_.Delete_Folder(folder);
         return !fs::exists(fs::symlink_status(folder));
       }},
      {"save over",
       [](HeldFileNames& t, const Names& n) {
         if (fs::is_directory(n.name)) return false;
         const std::int32_t index = t.Record_Of(n.name);
         t.Record(index).Scripts_Modified = true;
         t.Select({index});
         t.Menu("Script_Menu_Item", 401);
         return !t.Record(index).Scripts_Modified;
       }},
      {"flip and turn",
       [](HeldFileNames& t, const Names& n) {
         if (fs::is_directory(n.name)) return false;
         const std::int32_t index = t.Record_Of(n.name);
         t.Select({index});
         t.Menu("Rotate_Menu_Item", 301);
         t.Menu("Rotate_Menu_Item", 101);
         return t.Record(index).Picture_Flip != 0 && t.Record(index).Picture_Rotate != 0;
       }},
      {"open an editing window",
       [](HeldFileNames& t, const Names& n) {
         if (fs::is_directory(n.name)) return false;
         const std::int32_t index = t.Record_Of(n.name);
         t.Select({index});
         t.Menu("Wand_Menu_Item", 101);
         const bool opened = t.Wand_Open();
         if (opened) {
           EXPECT_TRUE(t.commands_.Windows().Wand->Close_Window());
         }
         return opened;
       }},
  };
  return columns;
}

// What each cell must give, by row and column: L locked, R refused with another message and
// nothing written, D done, - not a case (a folder is no picture of the list).
const char* const kExpected[] = {
    // copy move rename recycle drop delete save flip open
    "L L L L L L L L L",  // the same entry by a bind mount
    "L L L D D D L L L",  // a symbolic link to the file
    "L L L L L D L L L",  // a symbolic link of its folder: the link itself may go
    "L L L D D D L L L",  // a hard-linked twin: another entry, its removal loses nothing
    "L L L L L L L L L",  // a path with ..
    "R R R - D D - - -",  // a folder named like the file
    "D D D D D D D D D",  // unrelated
    "D D R D D D D D D",  // a link renamed onto the picture it names: the same file, refused
};

char Letter(Outcome outcome) {
  switch (outcome) {
    case Outcome::Locked:
      return 'L';
    case Outcome::Refused:
      return 'R';
    case Outcome::Done:
      return 'D';
    case Outcome::Nothing:
      break;
  }
  return '-';
}

Outcome HeldFileNames::Cell_Outcome(const char* column, const std::vector<std::string>& shown,
                                    bool done) {
  bool locked = false;
  std::ostringstream boxes;
  for (const std::string& text : shown) {
    locked = locked || text.find("locked by another function") != std::string::npos;
    boxes << " [" << text << "]";
  }
  const Outcome outcome = locked           ? Outcome::Locked
                          : done           ? Outcome::Done
                          : !shown.empty() ? Outcome::Refused
                                           : Outcome::Nothing;
  RecordProperty(column, std::string(1, Letter(outcome)) + ":" + boxes.str());
  return outcome;
}

TEST_P(HeldFileNames, EveryCommandJudgesTheFileNotTheName) {
  const Row& row = Rows()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(row.what);
  const std::string pics = folder_;
  const std::string held = pics + "b.jpg";
  ASSERT_NO_FATAL_FAILURE(Hold_Picture());
  const std::string bytes = testing::File_Bytes(held);
  if (row.needs_root && !Mount_Pics()) {
    Let_Go();
    GTEST_SKIP() << "a bind mount needs root";
  }

  std::string got;
  int cell_number = 0;
  for (const Column& column : Columns()) {
    SCOPED_TRACE(column.what);
    // The bind mount's cell is the mount's own folder; the others get a folder each.
    const std::string cell = row.needs_root
                                 ? env().temp_dir() + "/cells/"
                                 : env().temp_dir() + "/cell" + std::to_string(++cell_number) + "/";
    fs::create_directories(cell);
    const Names names = row.make(pics, cell);
    const std::string shaped_inside =
        Bytes(names.name + "/b.jpg");
    const std::string named = Bytes(names.name);
    Recording_Prompts prompts;
    platform::Prompter* previous = platform::set_prompter(&prompts);
    const bool done = column.run(*this, names);
    platform::set_prompter(previous);

    const Outcome outcome = Cell_Outcome(column.what, prompts.shown, done);
    if (!got.empty()) got += ' ';
    got += Letter(outcome);
    // A command refused leaves what the name held as it was.
    if (outcome == Outcome::Refused) {
      EXPECT_TRUE(Bytes(names.name) == named) << "a refused command changed " << names.name;
    }
    // Whatever the cell did, the held picture is there with its bytes, and Retouch holds it.
    EXPECT_TRUE(Bytes(held) == bytes) << "the held picture changed";
    EXPECT_TRUE(list().Test_Picture_Locked(2));
    // The folder named like the file may go to the trash whole; what is in it is never written.
    const std::string inside = names.name + "/b.jpg";
    EXPECT_TRUE(shaped_inside.empty() || !fs::exists(inside) || Bytes(inside) == shaped_inside)
        << "a file inside the folder named like the file was written";
  }
  EXPECT_EQ(got, kExpected[GetParam()]) << row.what;
  Let_Go();
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldFileNames,
                         ::testing::Range(0, static_cast<int>(std::size(kExpected))));

// The same hold against commands that carry more than the one name the gate judges first: a
// whole folder dropped on the tree from another program (with Shift a move), dragged in the
// tree, or copied by Copy Folders, and several pictures copied or moved in one run, by a drop or
// by the selection commands. Each cell runs the real command into its own folder and reads what
// happened as the table above does; in every cell the held picture (wherever its record has
// carried it) keeps its bytes, and so does every file the row names as already there.
struct Carry {
  std::vector<std::string> sources;  // what the command carries, in order
  std::string target;                // the folder it carries them into, without a final "/"
  std::string arrives;               // the file whose arrival with `bytes` means it was done
  std::string bytes;
  std::vector<std::string> kept;  // files that must keep their bytes whatever the command does
};

struct Carry_Row {
  const char* what;
  bool folders;  // the sources are folders (dragged, Copy Folders), else pictures of the list
  // Makes the cell's carry from the held picture's folder (a folder row) or from where the held
  // picture's record has it now (a picture row, which carries it first).
  std::function<Carry(const std::string& held, const std::string& cell)> make;
  bool needs_root = false;
};

// A width no other picture of the test has, so that a picture's bytes tell which cell wrote it.
std::int32_t Cell_Width() {
  static std::int32_t width = 80;
  return width += 8;
}

class HeldFileCarries : public HeldFileNames {
 protected:
  static const std::vector<Carry_Row>& Carry_Rows();
  struct Carry_Column {
    const char* what;
    // Runs the command on the cell's carry; false when it is not a case for such sources.
    std::function<bool(HeldFileCarries&, const Carry&, bool folders)> run;
  };
  static const std::vector<Carry_Column>& Carry_Columns();

  void Drop(const Carry& c, int shift) {
    questions_.answers = {Yes, Yes};
    form().f_zanExplorer->DragDrop.raise(c.target, shift, c.sources);
  }
  bool Selected_To_Folder(const Carry& c, bool move) {
    std::vector<std::int32_t> indexes;
    for (const std::string& source : c.sources) {
      const std::int32_t found = Index_Of(source);
      indexes.push_back(found != 0 ? found : Record_Of(source));
    }
    Menu("Select_Menu_Item", 101);
    for (std::int32_t index : indexes) list().Set_Index_Selected(index, true);
    questions_.answers = {Yes, Yes};
    if (move) {
      form().Files().Move_Selected_To_Folder(c.target + "/");
    } else {
      form().Files().Copy_Selected_To_Folder(c.target + "/");
    }
    return true;
  }
  Recording_Prompts* prompts_ = nullptr;
};

const std::vector<Carry_Row>& HeldFileCarries::Carry_Rows() {
  static const std::vector<Carry_Row> rows = {
      {"a folder of the same name", true,
       [](const std::string& pics, const std::string& cell) {
         Picture(cell + "other/pics/a.jpg", Cell_Width());
         Picture(cell + "other/pics/b.jpg", Cell_Width());
         const std::string parent = pics.substr(0, pics.rfind('/', pics.size() - 2));
         return Carry{{cell + "other/pics"},
                      parent,
                      pics + "a.jpg",
                      testing::File_Bytes(cell + "other/pics/a.jpg"),
                      {pics + "a.jpg", cell + "other/pics/a.jpg", cell + "other/pics/b.jpg"}};
       }},
      {"a bind mount of the folder being copied", true,
       [](const std::string& pics, const std::string& cell) {
         const std::string folder = pics.substr(0, pics.size() - 1);
         return Carry{{folder},
                      cell + "bind",
                      cell + "bind/pics/a.jpg",
                      testing::File_Bytes(pics + "a.jpg"),
                      {pics + "a.jpg"}};
       },
       true},
      {"a second picture of the held picture's name in the same move", false,
       [](const std::string& held, const std::string& cell) {
         Picture(cell + "other/b.jpg", Cell_Width());
         fs::create_directories(cell + "t");
         return Carry{{held, cell + "other/b.jpg"},
                      cell + "t",
                      cell + "t/b.jpg",
                      testing::File_Bytes(cell + "other/b.jpg"),
                      {}};
       }},
      {"a folder of a new name", true,
       [](const std::string&, const std::string& cell) {
         Picture(cell + "other/fresh/a.jpg", Cell_Width());
         fs::create_directories(cell + "into");
         return Carry{{cell + "other/fresh"},
                      cell + "into",
                      cell + "into/fresh/a.jpg",
                      testing::File_Bytes(cell + "other/fresh/a.jpg"),
                      {}};
       }},
  };
  return rows;
}

const std::vector<HeldFileCarries::Carry_Column>& HeldFileCarries::Carry_Columns() {
  static const std::vector<Carry_Column> columns = {
      {"drop",
       [](HeldFileCarries& t, const Carry& c, bool) {
         t.Drop(c, 0);
         return true;
       }},
      {"drop with Shift",
       [](HeldFileCarries& t, const Carry& c, bool) {
         t.Drop(c, 1);
         return true;
       }},
      {"drag",
       [](HeldFileCarries& t, const Carry& c, bool folders) {
         if (!folders) return false;
         t.form().f_zanExplorer->DirectoryDragDrop.raise(1, 0, c.sources[0], c.target, false);
         return true;
       }},
      {"drag with Shift",
       [](HeldFileCarries& t, const Carry& c, bool folders) {
         if (!folders) return false;
         t.form().f_zanExplorer->DirectoryDragDrop.raise(1, 1, c.sources[0], c.target, false);
         return true;
       }},
      {"Copy Folders",
       [](HeldFileCarries& t, const Carry& c, bool folders) {
         if (!folders) return false;
         t.form().f_zanExplorer->Refresh();  // the tree learns the cell's new folders
         t.form().f_zanExplorer->set_Path(c.sources[0]);
         t.list().Refresh_File_Grid(true);
         const std::string target = c.target;
         t.prompts_->on_modal<zanExplorer_Form>([target](zanExplorer_Form& chooser) {
           chooser.Explorer_Object()->set_Path(target);
           platform::test::click(*chooser.OK_Command);
         });
         t.Menu("File_Menu_Item", 303);
         return true;
       }},
      {"Copy Selected", [](HeldFileCarries& t, const Carry& c,
                           bool folders) { return !folders && t.Selected_To_Folder(c, false); }},
      {"Move Selected", [](HeldFileCarries& t, const Carry& c,
                           bool folders) { return !folders && t.Selected_To_Folder(c, true); }},
  };
  return columns;
}

// L locked, R refused with another message and nothing written, D done, - not a case.
const char* const kCarries_Expected[] = {
    // drop drop-Shift drag drag-Shift CopyFolders CopySelected MoveSelected
    "R R R R R - -",  // a folder of the same name: nothing merged
    "R R R R R - -",  // a bind mount of the folder being copied: into itself (the move's
                      // folder holds the held picture by its name, which would go along)
    "L L - - - L L",  // a second picture of the held picture's name in the same move
    "D D D D D - -",  // a folder of a new name
};

TEST_P(HeldFileCarries, NoCommandCarriesAnythingOntoTheHeldFileOrMergesOntoIt) {
  const Carry_Row& row = Carry_Rows()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(row.what);
  const std::string pics = folder_;
  ASSERT_NO_FATAL_FAILURE(Hold_Picture());
  const std::string bytes = testing::File_Bytes(pics + "b.jpg");
  if (row.needs_root && !Mount_Pics()) {
    Let_Go();
    GTEST_SKIP() << "a bind mount needs root";
  }

  std::string got;
  int cell_number = 0;
  for (const Carry_Column& column : Carry_Columns()) {
    SCOPED_TRACE(column.what);
    const std::string cell =
        row.needs_root ? env().temp_dir() + "/cells/"
                       : env().temp_dir() + "/carry" + std::to_string(++cell_number) + "/";
    fs::create_directories(cell);
    // A picture row carries the held picture first, from wherever its record has it now.
    const std::string held_now = list().Picture_Records[2].Full_Path();
    const Carry carry = row.make(row.folders ? pics : held_now, cell);
    std::vector<std::string> kept_bytes;
    for (const std::string& file : carry.kept) kept_bytes.push_back(Bytes(file));
    Recording_Prompts prompts;
    prompts_ = &prompts;
    platform::Prompter* previous = platform::set_prompter(&prompts);
    const bool ran = column.run(*this, carry, row.folders);
    platform::set_prompter(previous);
    prompts_ = nullptr;
    form().f_zanExplorer->set_Path(pics.substr(0, pics.size() - 1));

    const Outcome outcome =
        ran ? Cell_Outcome(column.what, prompts.shown, Bytes(carry.arrives) == carry.bytes)
            : Outcome::Nothing;
    if (!got.empty()) got += ' ';
    got += Letter(outcome);
    const std::string held_path = list().Picture_Records[2].Full_Path();
    EXPECT_TRUE(Bytes(held_path) == bytes) << "the held picture changed at " << held_path;
    EXPECT_TRUE(list().Test_Picture_Locked(2));
    for (std::size_t k = 0; k < carry.kept.size(); ++k) {
      EXPECT_TRUE(Bytes(carry.kept[k]) == kept_bytes[k]) << carry.kept[k] << " changed";
    }
  }
  EXPECT_EQ(got, kCarries_Expected[GetParam()]) << row.what;
  Let_Go();
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldFileCarries, ::testing::Range(0, 4));

// A folder moved and a folder renamed are one question when a picture a window holds lies in it,
// whichever way a person moves it: dragged in the tree with Shift, dropped on the tree with Shift
// from another program, renamed from the tree's menu. Held by its name below the folder, the
// picture goes along: its record follows it and the window goes on with its file under the new
// name. Held by another name (a link of the folder), every one of them is refused with the
// locked message and the folder stays where it is.
class HeldFolders : public HeldFileNames {
 protected:
  struct Folder_Command {
    const char* what;
    // Moves or renames folder (no final "/") within cell; where the folder is to be then.
    std::function<std::string(HeldFolders&, const std::string& folder, const std::string& cell)>
        run;
  };
  static const std::vector<Folder_Command>& Commands();

  // Runs every command in turn on the folder the held picture lies in, each in a cell of its
  // own; the letters as the tables above write them. holder is the record Retouch holds, whose
  // bytes and hold are checked after each.
  std::string Run_Commands(std::string& folder, std::int32_t holder, const std::string& bytes);
  Recording_Prompts* prompts_ = nullptr;
  int cells_ = 0;
};

const std::vector<HeldFolders::Folder_Command>& HeldFolders::Commands() {
  static const std::vector<Folder_Command> commands = {
      {"drag with Shift",
       [](HeldFolders& t, const std::string& folder, const std::string& cell) {
         t.form().f_zanExplorer->DirectoryDragDrop.raise(1, 1, folder, cell, false);
         return cell + "/" + fs::path(folder).filename().string();
       }},
      {"drop with Shift",
       [](HeldFolders& t, const std::string& folder, const std::string& cell) {
         t.form().f_zanExplorer->DragDrop.raise(cell, 1, {folder});
         return cell + "/" + fs::path(folder).filename().string();
       }},
      {"rename",
       [](HeldFolders& t, const std::string& folder, const std::string& cell) {
         const std::string renamed = "renamed-" + fs::path(cell).filename().string();
         t.prompts_->expect_inputbox("Rename folder", renamed);
         t.prompts_->expect_inputbox("Rename folder", "");  // asked again after a refusal
         t.form().f_zanExplorer->Rename.raise(folder);
         return fs::path(folder).parent_path().string() + "/" + renamed;
       }},
  };
  return commands;
}

std::string HeldFolders::Run_Commands(std::string& folder, std::int32_t holder,
                                      const std::string& bytes) {
  std::string got;
  for (const Folder_Command& command : Commands()) {
    SCOPED_TRACE(command.what);
    const std::string cell = env().temp_dir() + "/moves" + std::to_string(++cells_);
    fs::create_directories(cell);
    const std::string held_name = list().Picture_Records[holder].Full_Path();
    const bool below = held_name.starts_with(folder + "/");
    const std::string old_folder = folder;
    Recording_Prompts prompts;
    prompts_ = &prompts;
    platform::Prompter* previous = platform::set_prompter(&prompts);
    const std::string moved = command.run(*this, folder, cell);
    platform::set_prompter(previous);
    prompts_ = nullptr;
    const bool done = !fs::exists(folder) && fs::is_directory(moved);
    if (done) folder = moved;
    const Outcome outcome = Cell_Outcome(command.what, prompts.shown, done);
    if (!got.empty()) got += ' ';
    got += Letter(outcome);

    // The window goes on with its picture: at the name its record has now, by which the hold
    // is judged, with its bytes.
    const Picture_Record& record = list().Picture_Records[holder];
    EXPECT_EQ(record.Full_Path(),
              done && below ? folder + held_name.substr(old_folder.size()) : held_name);
    EXPECT_TRUE(Bytes(record.Full_Path()) == bytes) << "the held picture changed";
    EXPECT_TRUE(list().Test_Picture_Locked(holder));
    EXPECT_EQ(record.Held_File_Path, record.Full_Path());
    EXPECT_FALSE(list().Held_File_Replaced(holder));
  }
  return got;
}

TEST_F(HeldFolders, AFolderHoldingAHeldPictureIsMovedAndRenamedByOneRule) {
  ASSERT_NO_FATAL_FAILURE(Hold_Picture());
  const std::string bytes = testing::File_Bytes(folder_ + "b.jpg");
  std::string folder = folder_.substr(0, folder_.size() - 1);
  EXPECT_EQ(Run_Commands(folder, 2, bytes), "D D D") << "held by its name below the folder";
  Let_Go();

  // Retouch on the picture by a link of its folder: the folder would take that name away.
  fs::create_directory_symlink(folder, env().temp_dir() + "/viewed");
  const std::int32_t by_link = Record_Of(env().temp_dir() + "/viewed/b.jpg");
  Choose("Retouch_Menu_Item", 101, by_link);
  ASSERT_NE(commands_.Windows().Retouch, nullptr);
  ASSERT_TRUE(list().Test_Picture_Locked(by_link));
  form().Files().Set_Questions(&questions_);
  EXPECT_EQ(Run_Commands(folder, by_link, bytes), "L L L") << "held by another name";
  Let_Go();
}


// A picture held through symbolic links of folders: a single link, or a link to a link, each
// written relative or absolute, with one of the links moved by each command that moves a folder.
// Held by a name below the moved link, the hold goes along: the link moves, the record follows
// it, and the name still reaches the picture. A link in the middle of the held name's chain
// stays where it is, refused with the locked message, since the record's name would reach
// nothing once it moved. Either way the picture stays held: another picture of its name moved
// onto it, Recycle of it, its drop on the Trash and a second window on it are each refused as
// locked, and the window's save lands on the picture.
class HeldThroughLinks : public HeldFolders {
 protected:
  struct Link_Row {
    const char* what;
    bool relative;
    bool chain;   // album2 -> album -> pics, held as album2/a.jpg; else album -> pics
    bool middle;  // in a chain, album (the middle link) is moved; else the outer one
  };
  // What followed the move, each letter as the tables above write them, then whether the
  // window's save wrote the picture with no box but its own question.
  std::string Try_The_Picture(std::int32_t holder, const std::string& cell);
  Retouch_Form& Retouch() { return dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch); }
};

std::string HeldThroughLinks::Try_The_Picture(std::int32_t holder, const std::string& cell) {
  const std::string picture = folder_ + "a.jpg";
  const std::string bytes = testing::File_Bytes(picture);
  struct Attempt {
    const char* what;
    std::function<bool(HeldThroughLinks&)> run;  // true when it took effect
  };
  const Attempt attempts[] = {
      {"another a.jpg moved onto it",
       [&](HeldThroughLinks& t) {
         Picture(cell + "other/a.jpg", Cell_Width());
         const std::string other = testing::File_Bytes(cell + "other/a.jpg");
         t.questions_.answers = {Yes};
         t.form().Files().Move_Paths_To_Folder({cell + "other/a.jpg"}, t.folder_);
         return Bytes(picture) == other;
       }},
      {"Recycle",
       [&](HeldThroughLinks& t) {
         t.Select({t.Index_Of(picture)});
         t.questions_.answers = {Delete};
         t.form().Files().Delete_Selected_Pictures();
         return !fs::exists(picture);
       }},
      {"drop on the Trash",
       [&](HeldThroughLinks& t) {
         t.questions_.answers = {Delete};
         t.form().Files().Drop_Files_On_Trash({picture});
         return !fs::exists(picture);
       }},
      {"a second window",
       [&](HeldThroughLinks& t) {
         t.Select({t.Index_Of(picture)});
         t.Menu("Wand_Menu_Item", 101);
         const bool opened = t.Wand_Open();
         if (opened) {
           EXPECT_TRUE(t.commands_.Windows().Wand->Close_Window());
         }
         return opened;
       }},
  };
  std::string got;
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    Recording_Prompts prompts;
    platform::Prompter* previous = platform::set_prompter(&prompts);
    const bool done = attempt.run(*this);
    platform::set_prompter(previous);
    got += Letter(Cell_Outcome(attempt.what, prompts.shown, done));
    got += ' ';
    EXPECT_TRUE(Bytes(picture) == bytes) << "the held picture changed";
    EXPECT_TRUE(list().Test_Picture_Locked(holder));
  }
  // The window saves over its picture: asked only its own question, it writes the picture's
  // name anew.
  const auto before = platform::File_Key_Of(picture);
  Recording_Prompts prompts;
  platform::Prompter* previous = platform::set_prompter(&prompts);
  Retouch().Save_Undo_ButtonPressed(2);
  platform::set_prompter(previous);
  const auto after = platform::File_Key_Of(picture);
  const bool saved = prompts.shown.size() == 1 &&
                     prompts.shown[0].find("overwrite (modify) your original") != std::string::npos &&
                     after && after != before &&
                     platform::File_Key_Of(list().Picture_Records[holder].Full_Path()) == after;
  std::string boxes;
  for (const std::string& text : prompts.shown) boxes += " [" + text + "]";
  RecordProperty("save", boxes);
  return got + (saved ? "saved" : "not saved");
}

TEST_F(HeldThroughLinks, AHoldGoesAlongWithALinkOrKeepsTheLinkWhereItIs) {
  const Link_Row rows[] = {
      {"a single relative link", true, false, false},
      {"a single absolute link", false, false, false},
      {"the outer relative link of a chain", true, true, false},
      {"the outer absolute link of a chain", false, true, false},
      {"the middle relative link of a chain", true, true, true},
      {"the middle absolute link of a chain", false, true, true},
  };
  const std::string pics = folder_.substr(0, folder_.size() - 1);
  const std::string after_all = "L L L L saved";
  for (const Link_Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string got;
    for (const Folder_Command& command : Commands()) {
      SCOPED_TRACE(command.what);
      const std::string cell = env().temp_dir() + "/links" + std::to_string(++cells_) + "/";
      fs::create_directories(cell + "to");
      fs::create_directory_symlink(row.relative ? "../pics" : pics, cell + "album");
      fs::create_directory_symlink(row.relative ? "album" : cell + "album", cell + "album2");
      const std::string through = cell + (row.chain ? "album2" : "album");
      const std::string moved = cell + (row.chain && !row.middle ? "album2" : "album");
      const std::int32_t holder = Record_Of(through + "/a.jpg");
      Choose("Retouch_Menu_Item", 101, holder);
      ASSERT_NE(commands_.Windows().Retouch, nullptr);
      ASSERT_TRUE(list().Test_Picture_Locked(holder));
      form().Files().Set_Questions(&questions_);

      Recording_Prompts prompts;
      prompts_ = &prompts;
      platform::Prompter* previous = platform::set_prompter(&prompts);
      const std::string moved_to = command.run(*this, moved, cell + "to");
      platform::set_prompter(previous);
      prompts_ = nullptr;
      const bool done = !fs::exists(fs::symlink_status(moved)) && fs::is_symlink(moved_to);
      if (!got.empty()) got += ", ";
      got += Letter(Cell_Outcome(command.what, prompts.shown, done));
      // The record names the picture still, the moved link's new name where it went along.
      const std::string named = list().Picture_Records[holder].Full_Path();
      EXPECT_EQ(platform::File_Key_Of(named), platform::File_Key_Of(folder_ + "a.jpg")) << named;
      EXPECT_TRUE(list().Test_Picture_Locked(holder));

      got += " then " + Try_The_Picture(holder, cell);
      Let_Go();
    }
    const std::string moves = row.middle ? "L" : "D";
    EXPECT_EQ(got, moves + " then " + after_all + ", " + moves + " then " + after_all + ", " +
                       moves + " then " + after_all)
        << row.what;
  }
}

}  // namespace
}  // namespace korvo
