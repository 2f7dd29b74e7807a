#include "platform/core/write_gate.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/testing/installed_keeper.h"
#include "platform/core/testing/shell_test_support.h"

namespace platform {
namespace {

using shell::testing::read_file;
using shell::testing::TempDir;
using shell::testing::write_file;

// Holds the files it is given, each through a record number, as the picture list holds its
// records' files (every hold here is by holder 1); remembers what it was asked to tell and how
// often it was asked.
class Keeper final : public Held_Files {
 public:
  std::vector<std::string> held_files(const Hold_Exemption& exempt) const override {
    ++asked;
    std::vector<std::string> files;
    for (const auto& [record, path] : held) {
      if (record != exempt.record && (exempt.holders & 1) == 0) files.push_back(path);
    }
    return files;
  }
  void tell_refused(std::int32_t count) override { told.push_back(count); }

  std::multimap<std::int32_t, std::string> held;
  std::vector<std::int32_t> told;
  mutable int asked = 0;
};

class WriteGate : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(tmp / "a");
    std::filesystem::create_directory(tmp / "other");
    std::filesystem::create_directory_symlink(tmp / "a", tmp / "link");
    write_file(tmp / "a/b.jpg", "held picture");
    write_file(tmp / "a/free.jpg", "free picture");
    keeper.held.emplace(1, tmp / "a/b.jpg");
  }

  TempDir tmp;
  Keeper keeper;
  testing::Installed_Keeper installed{keeper};
};

TEST_F(WriteGate, RefusesEveryNameOfAHeldFileAndPassesOthers) {
  ASSERT_EQ(::link((tmp / "a/b.jpg").c_str(), (tmp / "other/hard.jpg").c_str()), 0);
  struct Case {
    const char* name;
    std::string target;
    bool refused;
  };
  const Case cases[] = {
      {"its own name", tmp / "a/b.jpg", true},
      {"through a symbolic link of its folder", tmp / "link/b.jpg", true},
      {"through a path with ..", tmp / "other/../a/b.jpg", true},
      {"through ./", tmp / "a/./b.jpg", true},
      {"a hard link of it", tmp / "other/hard.jpg", true},
      {"a free file beside it", tmp / "a/free.jpg", false},
      {"a free file through the linked folder", tmp / "link/free.jpg", false},
      {"a missing file in the linked folder", tmp / "link/new.jpg", false},
      {"a missing file in another folder", tmp / "other/b.jpg", false},
      {"the held folder itself", tmp / "link", false},
  };
  for (const Case& c : cases) {
    keeper.told.clear();
    const auto target = Write_Gate::pass(c.target);
    EXPECT_EQ(!target.has_value(), c.refused) << c.name;
    EXPECT_EQ(keeper.told, c.refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{})
        << c.name;
    if (target) {
      EXPECT_EQ(target->path(), c.target) << c.name;
    }
  }
  EXPECT_EQ(read_file(tmp / "a/b.jpg"), "held picture");
}

TEST_F(WriteGate, AMissingHeldFileIsReachedByItsResolvedFolderAndName) {
  // The window holds a picture whose file is not there (yet): any name of that place is it.
  keeper.held.emplace(2, tmp / "a/gone.jpg");
  for (const std::string& name :
       {tmp / "a/gone.jpg", tmp / "link/gone.jpg", tmp / "other/../link/./gone.jpg"}) {
    EXPECT_FALSE(Write_Gate::pass(name)) << name;
  }
  EXPECT_TRUE(Write_Gate::pass(tmp / "other/gone.jpg"));
}

TEST_F(WriteGate, TheExemptRecordSavesOverItsOwnFileButAnotherRecordOfItStillRefuses) {
  EXPECT_TRUE(Write_Gate::pass(tmp / "link/b.jpg", {.record = 1}));
  EXPECT_FALSE(Write_Gate::pass(tmp / "link/b.jpg", {.record = 7}));
  keeper.held.emplace(3, tmp / "other/../a/b.jpg");
  EXPECT_FALSE(Write_Gate::pass(tmp / "a/b.jpg", {.record = 1})) << "held through record 3 as well";
  EXPECT_TRUE(Write_Gate::pass(tmp / "a/b.jpg", {.holders = 1})) << "every hold is holder 1's";
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{1, 1}));
}

// A removal is refused when it takes a held name away, by whatever name it reaches the entry;
// another entry of the file, or a link that only names it, goes. A move carries the hold made
// by the very name it moves.
TEST_F(WriteGate, ARemovalThatTakesAHeldNameAwayIsRefused) {
  std::filesystem::create_directory(tmp / "album");
  std::filesystem::create_symlink("../a/b.jpg", tmp / "album/b.jpg");
  ASSERT_EQ(::link((tmp / "a/b.jpg").c_str(), (tmp / "other/twin.jpg").c_str()), 0);
  using Removal = Write_Gate::Removal;
  struct Case {
    const char* name;
    std::string removed;
    Removal how;
    bool refused;
  };
  const Case cases[] = {
      {"its own name", tmp / "a/b.jpg", Removal::Gone, true},
      {"through a symbolic link of its folder", tmp / "link/b.jpg", Removal::Gone, true},
      {"through a path with ..", tmp / "other/../a/b.jpg", Removal::Gone, true},
      {"the folder it lies in", tmp / "a", Removal::Gone, true},
      {"the folder by its link's name", tmp / "link/", Removal::Gone, false},
      {"a symbolic link that names it", tmp / "album/b.jpg", Removal::Gone, false},
      {"a hard-linked twin", tmp / "other/twin.jpg", Removal::Gone, false},
      {"a free file beside it", tmp / "a/free.jpg", Removal::Gone, false},
      {"a missing file", tmp / "a/gone.jpg", Removal::Gone, false},
      {"moved by the name that holds it", tmp / "a/b.jpg", Removal::Carried, false},
      {"moved by another name of it", tmp / "link/b.jpg", Removal::Carried, true},
      {"its folder moved by the name the held one lies below", tmp / "a", Removal::Carried, false},
      {"its folder moved by another name of it", tmp / "other/../a", Removal::Carried, true},
  };
  for (const Case& c : cases) {
    keeper.told.clear();
    EXPECT_EQ(!Write_Gate::may_remove(c.removed, c.how), c.refused) << c.name;
    EXPECT_EQ(keeper.told, c.refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{})
        << c.name;
  }
  // A window holding the link: what the link leads to may not go, the link's folder neither.
  keeper.held.clear();
  keeper.held.emplace(1, tmp / "album/b.jpg");
  EXPECT_FALSE(Write_Gate::may_remove(tmp / "a/b.jpg"));
  EXPECT_FALSE(Write_Gate::may_remove(tmp / "album"));
  EXPECT_FALSE(Write_Gate::may_remove(tmp / "a/b.jpg", Removal::Carried));
  EXPECT_TRUE(Write_Gate::may_remove(tmp / "album/b.jpg", Removal::Carried));
  // Held through a link of its folder: the folder moved by its own name would take that name
  // away, its records not following.
  keeper.held.clear();
  keeper.held.emplace(1, tmp / "link/b.jpg");
  EXPECT_FALSE(Write_Gate::may_remove(tmp / "a", Removal::Carried));
}

// A held name keeps every entry on its way to the file: the links of a chain (album2 -> album
// -> ../a), a relative link inside a folder that leads out of it (box/out -> ../a). The shell's
// move and rename carry the hold only where the record's new name still reaches the file: the
// outer link (written anew where it goes), a folder renamed beside itself; not a link in the
// middle of the chain, nor a folder moved elsewhere that the way leaves again.
TEST_F(WriteGate, AHeldNameKeepsEveryLinkAndFolderOnItsWay) {
  namespace fs = std::filesystem;
  fs::create_directory(tmp / "links");
  fs::create_directory_symlink("../a", tmp / "links/album");
  fs::create_directory_symlink("album", tmp / "links/album2");
  fs::create_directory(tmp / "box");
  fs::create_directory_symlink("../a", tmp / "box/out");
  fs::create_directory_symlink(tmp / "a", tmp / "absolute");
  enum class Act { Move, Rename, Delete };
  struct Case {
    const char* name;
    std::string held;
    Act act;
    std::string removed;
    std::string to;  // where a move or rename takes it
    bool refused;
  };
  const std::string chain = tmp / "links/album2/b.jpg";
  const Case cases[] = {
      {"the outer link moved", chain, Act::Move, tmp / "links/album2", tmp / "other/album2", false},
      {"the outer link deleted", chain, Act::Delete, tmp / "links/album2", "", true},
      {"the middle link moved", chain, Act::Move, tmp / "links/album", tmp / "other/album", true},
      {"the middle link renamed", chain, Act::Rename, tmp / "links/album", tmp / "links/x", true},
      {"the middle link deleted", chain, Act::Delete, tmp / "links/album", "", true},
      {"the folder of the chain renamed", chain, Act::Rename, tmp / "links", tmp / "renamed",
       false},
      {"the folder of the chain moved elsewhere", chain, Act::Move, tmp / "links",
       tmp / "other/links", true},
      {"the folder the chain ends in moved", chain, Act::Move, tmp / "a", tmp / "other/a", true},
      {"a link beside the chain deleted", chain, Act::Delete, tmp / "box/out", "", false},
      {"a folder left through a relative link, moved elsewhere", tmp / "box/out/b.jpg", Act::Move,
       tmp / "box", tmp / "other/box", true},
      {"a folder left through a relative link, renamed", tmp / "box/out/b.jpg", Act::Rename,
       tmp / "box", tmp / "crate", false},
      {"the relative link moved", tmp / "box/out/b.jpg", Act::Move, tmp / "box/out",
       tmp / "other/out", false},
      {"a folder left through \"..\" and an absolute link, moved elsewhere",
       tmp / "other/../absolute/b.jpg", Act::Move, tmp / "other", tmp / "box/other", true},
      {"a folder the way runs inside to the end, moved", tmp / "a/b.jpg", Act::Move, tmp / "a",
       tmp / "other/a", false},
  };
  shell::testing::RecordingUi ui;
  for (const Case& c : cases) {
    keeper.held = {{1, c.held}};
    keeper.told.clear();
    const bool may = c.act == Act::Move     ? shell::May_Copy_Or_Move(c.removed, c.to, true)
                     : c.act == Act::Rename ? shell::May_Rename(c.removed, c.to)
                                            : Write_Gate::may_remove(c.removed);
    EXPECT_EQ(!may, c.refused) << c.name;
    EXPECT_EQ(keeper.told, c.refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{})
        << c.name;
  }
  EXPECT_TRUE(ui.errors.empty()) << "the gate tells, not the shell";
}

TEST_F(WriteGate, ACommandAsksTheKeeperOnceAndAFileSavedOverWithinItIsStillKnown) {
  Write_Gate::Command command;
  keeper.asked = 0;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Write_Gate::pass(tmp / "other/copy.jpg"));
  EXPECT_EQ(keeper.asked, 1);
  // A save over the held file gives its name a new file: the gate still knows it as held.
  write_file(tmp / "a/new.jpg", "saved over");
  std::filesystem::rename(tmp / "a/new.jpg", tmp / "a/b.jpg");
  EXPECT_FALSE(Write_Gate::pass(tmp / "link/b.jpg"));
}

// Another program moves the held file to another name within a command (while a question of
// the command is open): the file stays held where it went for the rest of the command, though
// the keeper's name reaches nothing now.
TEST_F(WriteGate, AHeldFileMovedAwayWithinACommandStaysHeldWhereItWent) {
  Write_Gate::Command command;
  EXPECT_TRUE(Write_Gate::pass(tmp / "other/x.jpg"));
  std::filesystem::rename(tmp / "a/b.jpg", tmp / "other/x.jpg");
  EXPECT_FALSE(Write_Gate::pass(tmp / "other/x.jpg"));
  EXPECT_TRUE(Write_Gate::held(tmp / "other/../other/x.jpg"));
  EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg"));
}

// A removal is judged by the held file itself too, wherever another program moved it while the
// command's question was open: by its new name, and in a folder at any depth, removed or moved.
// A hard-linked twin of the file the held name still reaches takes nothing, alone or in a
// folder.
TEST_F(WriteGate, ARemovalTakingAHeldFileByItsNewNameIsRefused) {
  using Removal = Write_Gate::Removal;
  std::filesystem::create_directories(tmp / "other/deep");
  std::filesystem::create_directory(tmp / "twins");
  write_file(tmp / "other/free.jpg", "free picture");
  {
    Write_Gate::Command command;
    std::filesystem::rename(tmp / "a/b.jpg", tmp / "other/deep/x.jpg");
    struct Case {
      const char* name;
      std::string removed;
      Removal how;
      bool refused;
    } cases[] = {
        {"the held file by its new name", tmp / "other/deep/x.jpg", Removal::Gone, true},
        {"the held file moved by its new name", tmp / "other/deep/x.jpg", Removal::Carried, true},
        {"a folder holding it", tmp / "other/deep", Removal::Gone, true},
        {"a folder holding it deeper", tmp / "other", Removal::Gone, true},
        {"a folder holding it, moved", tmp / "other", Removal::Carried, true},
        {"a folder holding it, renamed", tmp / "other", Removal::Renamed, true},
        {"a free file beside it", tmp / "other/free.jpg", Removal::Gone, false},
        {"a folder of free files", tmp / "twins", Removal::Gone, false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(!Write_Gate::may_remove(c.removed, c.how), c.refused) << c.name;
    }
    std::filesystem::rename(tmp / "other/deep/x.jpg", tmp / "a/b.jpg");
  }
  ASSERT_EQ(::link((tmp / "a/b.jpg").c_str(), (tmp / "twins/twin.jpg").c_str()), 0);
  Write_Gate::Command command;
  EXPECT_TRUE(Write_Gate::may_remove(tmp / "twins/twin.jpg"));
  EXPECT_TRUE(Write_Gate::may_remove(tmp / "twins"));
  EXPECT_FALSE(Write_Gate::may_remove(tmp / "a"));
  EXPECT_EQ(keeper.told, std::vector<std::int32_t>{6}) << "the first command's refusals, once";
}

// A command reads the held files once; when the keeper carries a held record to another name
// within it (its picture moved, or copied and the record following the copy), it says so, and
// the new name is held for the rest of the command, whatever file is there now.
TEST_F(WriteGate, AHeldRecordCarriedWithinACommandIsHeldUnderItsNewName) {
  Write_Gate::Command command;
  EXPECT_TRUE(Write_Gate::pass(tmp / "other/b.jpg"));
  keeper.asked = 0;
  std::filesystem::rename(tmp / "a/b.jpg", tmp / "other/b.jpg");
  keeper.held = {{1, tmp / "other/b.jpg"}};
  held_files_changed();
  EXPECT_FALSE(Write_Gate::pass(tmp / "other/b.jpg"));
  EXPECT_FALSE(Write_Gate::pass(tmp / "other/../other/b.jpg"));
  EXPECT_EQ(keeper.asked, 1) << "read again once";

  std::filesystem::copy_file(tmp / "other/b.jpg", tmp / "a/copy.jpg");
  keeper.held = {{1, tmp / "a/copy.jpg"}};
  held_files_changed();
  EXPECT_FALSE(Write_Gate::pass(tmp / "link/copy.jpg"));
  EXPECT_TRUE(Write_Gate::pass(tmp / "other/b.jpg")) << "the file it left is free";
}

// The shell's move asks the gate for its source itself: a window holding the file by another
// name than the one moved would lose it; the name that holds it moves, its records following.
TEST_F(WriteGate, TheShellsMoveAsksForItsSource) {
  shell::testing::RecordingUi ui;
  EXPECT_FALSE(shell::May_Copy_Or_Move(tmp / "link/b.jpg", tmp / "other/b.jpg", true));
  EXPECT_TRUE(shell::May_Copy_Or_Move(tmp / "link/b.jpg", tmp / "other/b.jpg", false));
  EXPECT_FALSE(shell::Move(tmp / "link/b.jpg", tmp / "other/b.jpg", shell::Target::Exact_Name));
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{1, 1}));
  EXPECT_TRUE(ui.errors.empty()) << "the gate tells, not the shell";
  EXPECT_EQ(read_file(tmp / "a/b.jpg"), "held picture");
  EXPECT_FALSE(std::filesystem::exists(tmp / "other/b.jpg"));
  EXPECT_TRUE(shell::Move(tmp / "a/b.jpg", tmp / "other/b.jpg", shell::Target::Exact_Name));
  EXPECT_EQ(read_file(tmp / "other/b.jpg"), "held picture");
}

// A rename takes its source's name away as a move does, and asks the gate the same: refused
// when a window holds the file by another name than the one renamed, or a file in the folder
// renamed by a name that is not below the folder's; by the held names themselves the hold goes
// along (the caller's records follow them).
TEST_F(WriteGate, TheShellsRenameAsksForItsSourceAsAMoveDoes) {
  shell::testing::RecordingUi ui;
  EXPECT_FALSE(shell::May_Rename(tmp / "link/b.jpg", tmp / "link/c.jpg"));
  EXPECT_FALSE(shell::Rename(tmp / "link/b.jpg", tmp / "link/c.jpg"));
  EXPECT_TRUE(shell::Rename(tmp / "a/b.jpg", tmp / "a/c.jpg"));
  keeper.held = {{1, tmp / "link/c.jpg"}};
  EXPECT_FALSE(shell::Rename(tmp / "a", tmp / "renamed"));
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_TRUE(ui.errors.empty()) << "the gate tells, not the shell";
  EXPECT_EQ(read_file(tmp / "a/c.jpg"), "held picture");

  keeper.held = {{1, tmp / "a/c.jpg"}};
  EXPECT_TRUE(shell::Rename(tmp / "a", tmp / "renamed"));
  EXPECT_EQ(read_file(tmp / "renamed/c.jpg"), "held picture");
  EXPECT_EQ(keeper.told.size(), 3u);
}

// Lists end in any order: a keeper that ends first leaves the one installed after it in force,
// and when that one ends nothing that is gone is asked.
TEST_F(WriteGate, KeepersEndInAnyOrder) {
  auto first = std::make_unique<Keeper>();
  auto second = std::make_unique<Keeper>();
  first->held.emplace(1, tmp / "a/free.jpg");
  install_held_files(*first);
  install_held_files(*second);
  remove_held_files(*first);
  first.reset();
  EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg")) << "the second keeper holds nothing";
  remove_held_files(*second);
  second.reset();
  EXPECT_FALSE(Write_Gate::pass(tmp / "a/b.jpg")) << "the fixture's keeper is in force again";
}

TEST_F(WriteGate, ACommandTellsItsRefusalsOnceWhenTheOutermostCloses) {
  {
    Write_Gate::Command command;
    EXPECT_FALSE(Write_Gate::pass(tmp / "a/b.jpg"));
    {
      Write_Gate::Command inner;
      EXPECT_FALSE(Write_Gate::pass(tmp / "link/b.jpg"));
      Write_Gate::refuse(2);  // the command's own count of held pictures it left alone
      EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg"));
    }
    EXPECT_TRUE(keeper.told.empty()) << "told only when the outermost command closes";
    EXPECT_EQ(Write_Gate::Command::refused(), 4);
  }
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4}));
  {
    Write_Gate::Command nothing_refused;
    EXPECT_TRUE(Write_Gate::pass(tmp / "a/free.jpg"));
  }
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4})) << "a command without refusals is silent";
  Write_Gate::refuse(1);
  EXPECT_EQ(keeper.told, (std::vector<std::int32_t>{4, 1})) << "outside a command: at once";
}

TEST_F(WriteGate, WithoutAKeeperEverythingPasses) {
  remove_held_files(keeper);
  EXPECT_TRUE(Write_Gate::pass(tmp / "a/b.jpg"));
  EXPECT_FALSE(Write_Gate::held(tmp / "link/b.jpg"));
  EXPECT_TRUE(Write_Gate::may_remove(tmp / "a"));
  EXPECT_TRUE(keeper.told.empty());
  install_held_files(keeper);
}

}  // namespace
}  // namespace platform
