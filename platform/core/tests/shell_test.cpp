#include "platform/core/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/event_turns.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/core/write_gate.h"

namespace platform::shell {
namespace {

using testing::exists_no_follow;
using testing::names_in;
using testing::OtherFileSystemDir;
using testing::read_file;
using testing::RecordingUi;
using testing::ScopedEnv;
using testing::SmallFileSystem;
using testing::TempDir;
using testing::write_file;

constexpr std::time_t kOldTime = 1000000000;  // 2001-09-09, clearly not "now"

void set_write_time(const std::string& path, std::time_t seconds, long nanoseconds = 0) {
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

struct stat lstat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string link_text(const std::string& path) {
  char buffer[4096];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

class ShellCopy : public ::testing::Test {
 protected:
  TempDir tmp;
  RecordingUi ui;
};

TEST_F(ShellCopy, FileReplacesAnExistingFileWithoutAsking) {
  write_file(tmp / "a.jpg", "new picture");
  write_file(tmp / "b.jpg", "old picture that was longer");
  ASSERT_TRUE(Copy(tmp / "a.jpg", tmp / "b.jpg"));
  EXPECT_EQ(read_file(tmp / "b.jpg"), "new picture");
  EXPECT_EQ(read_file(tmp / "a.jpg"), "new picture");
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(names_in(tmp.path()), (std::vector<std::string>{"a.jpg", "b.jpg"})) << "no temporary file left";
}

TEST_F(ShellCopy, TargetFolderReceivesTheSourceUnderItsName) {
  struct Case {
    const char* name;
    const char* target;  // under tmp
    const char* result;
  };
  const Case cases[] = {
      {"existing folder", "album", "album/a.jpg"},
      {"existing folder written with a slash", "album/", "album/a.jpg"},
      {"missing folder written with a slash", "new/deeper/", "new/deeper/a.jpg"},
      {"missing name is the new file name", "renamed/b.jpg", "renamed/b.jpg"},
  };
  std::filesystem::create_directory(tmp / "album");
  write_file(tmp / "a.jpg", "picture");
  for (const auto& c : cases) {
    EXPECT_TRUE(Copy(tmp / "a.jpg", tmp / c.target)) << c.name;
    EXPECT_EQ(read_file(tmp / c.result), "picture") << c.name;
  }
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ShellCopy, FolderIsCopiedWithEverythingInItIntoMissingFolders) {
  write_file(tmp / "src/2023/a.jpg", "a");
  write_file(tmp / "src/2023/summer/b.jpg", "b");
  std::filesystem::create_directories(tmp / "src/2023/empty");
  ASSERT_EQ(::symlink("summer/b.jpg", (tmp / "src/2023/favourite.jpg").c_str()), 0);

  ASSERT_TRUE(Copy(tmp / "src/2023", tmp / "backup/pictures/2023"));
  EXPECT_EQ(read_file(tmp / "backup/pictures/2023/a.jpg"), "a");
  EXPECT_EQ(read_file(tmp / "backup/pictures/2023/summer/b.jpg"), "b");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "backup/pictures/2023/empty"));
  EXPECT_EQ(link_text(tmp / "backup/pictures/2023/favourite.jpg"), "summer/b.jpg");
  EXPECT_EQ(read_file(tmp / "src/2023/a.jpg"), "a") << "the source stays";
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ShellCopy, CopiesKeepWriteTimesAndModes) {
  write_file(tmp / "src/a.jpg", "a");
  ::chmod((tmp / "src/a.jpg").c_str(), 0640);
  set_write_time(tmp / "src/a.jpg", kOldTime, 123456789);
  write_file(tmp / "src/locked/b.jpg", "b");
  ::chmod((tmp / "src/locked/b.jpg").c_str(), 0444);
  set_write_time(tmp / "src/locked/b.jpg", kOldTime + 60);
  ::chmod((tmp / "src/locked").c_str(), 0750);
  set_write_time(tmp / "src/locked", kOldTime + 120);

  ASSERT_TRUE(Copy(tmp / "src", tmp / "dst"));
  const struct {
    const char* path;
    std::time_t seconds;
    long nanoseconds;
    mode_t mode;
  } expected[] = {
      {"dst/a.jpg", kOldTime, 123456789, 0640},
      {"dst/locked/b.jpg", kOldTime + 60, 0, 0444},
      {"dst/locked", kOldTime + 120, 0, 0750},
  };
  for (const auto& e : expected) {
    const struct stat st = lstat_of(tmp / e.path);
    EXPECT_EQ(st.st_mtim.tv_sec, e.seconds) << e.path;
    EXPECT_EQ(st.st_mtim.tv_nsec, e.nanoseconds) << e.path;
    EXPECT_EQ(st.st_mode & 07777, e.mode) << e.path;
  }
}

TEST_F(ShellCopy, ALinkToAFileIsCopiedAsTheFileOtherLinksAsLinks) {
  struct Case {
    const char* name;
    const char* text;
    bool as_link;
  };
  const Case cases[] = {
      {"relative link to a picture", "a.jpg", false},
      {"absolute link to a folder", "/usr/share", true},
      {"dangling link", "no/such/picture.jpg", true},
  };
  write_file(tmp / "a.jpg", "a");
  for (const auto& c : cases) {
    std::filesystem::remove(tmp / "link.jpg");
    ASSERT_EQ(::symlink(c.text, (tmp / "link.jpg").c_str()), 0) << c.name;
    std::filesystem::remove(tmp / "copy.jpg");  // so writing does not follow the last link
    write_file(tmp / "copy.jpg", "replaced by the link");
    ASSERT_TRUE(Copy(tmp / "link.jpg", tmp / "copy.jpg")) << c.name;
    EXPECT_EQ(S_ISLNK(lstat_of(tmp / "copy.jpg").st_mode), c.as_link) << c.name;
    EXPECT_EQ(link_text(tmp / "copy.jpg"), c.as_link ? c.text : "") << c.name;
    if (!c.as_link) {
      EXPECT_EQ(read_file(tmp / "copy.jpg"), "a") << c.name;
    }
  }
  EXPECT_EQ(read_file(tmp / "a.jpg"), "a");
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ShellCopy, MissingSourceIsReportedAndCreatesNothing) {
  EXPECT_FALSE(Copy(tmp / "missing.jpg", tmp / "out/copy.jpg"));
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot copy 'missing.jpg': " + std::string(std::strerror(ENOENT)) + "."});
  EXPECT_FALSE(exists_no_follow(tmp / "out"));
}

TEST_F(ShellCopy, FailedReadLeavesTheOldTargetWholeAndNoTemporaryFile) {
  // Reading this process's memory from address 0 fails part-way like a bad disk would.
  const int probe = ::open("/proc/self/mem", O_RDONLY);
  char byte;
  const bool fails = probe >= 0 && ::read(probe, &byte, 1) < 0;
  if (probe >= 0) ::close(probe);
  if (!fails) GTEST_SKIP() << "no file here whose reading fails";

  write_file(tmp / "out/mem", "the old picture");
  EXPECT_FALSE(Copy("/proc/self/mem", tmp / "out"));
  EXPECT_EQ(read_file(tmp / "out/mem"), "the old picture");
  EXPECT_EQ(names_in(tmp / "out"), std::vector<std::string>{"mem"});
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0].rfind("Cannot copy 'mem': ", 0), 0u) << ui.errors[0];
}

TEST_F(ShellCopy, FolderIntoItselfOrOntoItselfIsRefused) {
  write_file(tmp / "album/a.jpg", "a");
  struct Case {
    const char* name;
    std::string source;
    std::string target;
  };
  const Case cases[] = {
      {"folder into its own subfolder", tmp / "album", tmp / "album/sub"},
      {"folder into itself", tmp / "album", tmp / "album"},
      {"file onto itself", tmp / "album/a.jpg", tmp / "album"},
  };
  for (const auto& c : cases) {
    ui.errors.clear();
    EXPECT_FALSE(Copy(c.source, c.target)) << c.name;
    ASSERT_EQ(ui.errors.size(), 1u) << c.name;
    EXPECT_EQ(ui.errors[0].rfind("Cannot copy '", 0), 0u) << c.name;
  }
  EXPECT_EQ(names_in(tmp / "album"), std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(read_file(tmp / "album/a.jpg"), "a");
}

class ShellMove : public ::testing::Test {
 protected:
  TempDir tmp;
  RecordingUi ui;
};

TEST_F(ShellMove, FileIsRenamedOverTheTarget) {
  write_file(tmp / "a.jpg", "new");
  write_file(tmp / "album/a.jpg", "old");
  ASSERT_TRUE(Move(tmp / "a.jpg", tmp / "album"));
  EXPECT_FALSE(exists_no_follow(tmp / "a.jpg"));
  EXPECT_EQ(read_file(tmp / "album/a.jpg"), "new");
  EXPECT_TRUE(ui.errors.empty());
}

// A merge would replace same-named files inside unasked: a folder onto a name that is there
// already, a folder or a file, is refused by copy and move alike, into a folder or onto the
// exact name, and nothing is written on either side.
TEST_F(ShellMove, AFolderOntoAnEntryOfItsNameIsRefusedAndNothingIsMerged) {
  write_file(tmp / "src/2023/a.jpg", "a new");
  write_file(tmp / "src/2023/summer/b.jpg", "b");
  write_file(tmp / "dst/2023/a.jpg", "a old");
  write_file(tmp / "dst/2023/c.jpg", "c");
  write_file(tmp / "flat/2023", "a file of the folder's name");
  const std::string refusal =
      "Cannot %s '2023': %s already exists, and a folder is neither "
      "merged into it nor put in its place.";
  struct Case {
    const char* name;
    std::string target;
    Target form;
    std::string existing;
  };
  const Case cases[] = {
      {"into a folder holding one of its name", tmp / "dst", Target::Folder_Or_Name,
       tmp / "dst/2023"},
      {"onto a folder by its exact name", tmp / "dst/2023", Target::Exact_Name, tmp / "dst/2023"},
      {"onto a file by its exact name", tmp / "flat/2023", Target::Exact_Name, tmp / "flat/2023"},
  };
  for (const Case& c : cases) {
    for (const bool move : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (move ? ", moved" : ", copied"));
      ui.errors.clear();
      EXPECT_FALSE(move ? Move(tmp / "src/2023", c.target, c.form)
                        : Copy(tmp / "src/2023", c.target, c.form));
      std::string expected = refusal;
      expected.replace(expected.find("%s"), 2, move ? "move" : "copy");
      expected.replace(expected.find("%s"), 2, c.existing);
      EXPECT_EQ(ui.errors, std::vector<std::string>{expected});
      EXPECT_FALSE(May_Copy_Or_Move(tmp / "src/2023", c.existing, move));
    }
  }
  EXPECT_EQ(read_file(tmp / "src/2023/a.jpg"), "a new");
  EXPECT_EQ(read_file(tmp / "src/2023/summer/b.jpg"), "b");
  EXPECT_EQ(names_in(tmp / "dst/2023"), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  EXPECT_EQ(read_file(tmp / "dst/2023/a.jpg"), "a old");
  EXPECT_EQ(read_file(tmp / "flat/2023"), "a file of the folder's name");
}

// Within one command, what a copy or move has put in place is never replaced by a later source
// of the same name: a link to the picture just moved (reaching nothing now), or another
// picture. Outside a command, and for a file that was there before it, a copy replaces as
// before.
TEST_F(ShellMove, WithinOneCommandWhatWasPutInPlaceIsNeverReplaced) {
  for (const bool move : {false, true}) {
    for (const bool link : {false, true}) {
      SCOPED_TRACE(std::string(link ? "a link to the picture" : "another picture") +
                   (move ? ", moved" : ", copied"));
      std::filesystem::remove_all(tmp.path());
      std::filesystem::create_directories(tmp.path());
      write_file(tmp / "pics/a.jpg", "picture");
      write_file(tmp / "t/old.jpg", "there before");
      write_file(tmp / "pics/old.jpg", "new");
      if (link) {
        std::filesystem::create_directories(tmp / "album");
        std::filesystem::create_symlink("../pics/a.jpg", tmp / "album/a.jpg");
      } else {
        write_file(tmp / "album/a.jpg", "other picture");
      }
      ui.errors.clear();
      const auto carry = [move](const std::string& from, const std::string& to) {
        return move ? Move(from, to, Target::Exact_Name) : Copy(from, to, Target::Exact_Name);
      };
      {
        Write_Gate::Command command;
        ASSERT_TRUE(carry(tmp / "pics/a.jpg", tmp / "t/a.jpg"));
        EXPECT_FALSE(May_Copy_Or_Move(tmp / "album/a.jpg", tmp / "t/a.jpg", move));
        EXPECT_FALSE(carry(tmp / "album/a.jpg", tmp / "t/a.jpg"));
        EXPECT_TRUE(carry(tmp / "pics/old.jpg", tmp / "t/old.jpg")) << "there before the command";
      }
      const std::string refusal = std::string("Cannot ") + (move ? "move" : "copy") + " 'a.jpg': " +
                                  (tmp / "t/a.jpg") +
                                  " was put there by this same command, which never replaces "
                                  "what it has put in place.";
      EXPECT_EQ(ui.errors, (std::vector<std::string>{refusal, refusal}));
      EXPECT_EQ(read_file(tmp / "t/a.jpg"), "picture");
      EXPECT_EQ(read_file(tmp / "t/old.jpg"), "new");
      EXPECT_TRUE(exists_no_follow(tmp / "album/a.jpg"));
      if (!link) {
        ui.errors.clear();
        EXPECT_TRUE(carry(tmp / "album/a.jpg", tmp / "t/a.jpg")) << "outside a command";
        EXPECT_EQ(read_file(tmp / "t/a.jpg"), "other picture");
        EXPECT_TRUE(ui.errors.empty());
      }
    }
  }
}

// The plan May_Copy_Or_Move judged in a command is the one the copy or move of the same source
// and target carries out; another copy or move, or one outside the command, is judged anew.
TEST_F(ShellMove, TheJudgedPlanIsCarriedOutWithoutJudgingAgain) {
  write_file(tmp / "a.jpg", "a");
  write_file(tmp / "b.jpg", "b");
  {
    Write_Gate::Command command;
    ASSERT_TRUE(May_Copy_Or_Move(tmp / "a.jpg", tmp / "t/a.jpg", true));
    // What the judgement saw changes: a folder now stands at the target's name. The move acts
    // on its plan, and the system refuses the rename onto the folder.
    std::filesystem::create_directories(tmp / "t/a.jpg");
    EXPECT_FALSE(Move(tmp / "a.jpg", tmp / "t/a.jpg", Target::Exact_Name));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].find("is a folder"), std::string::npos) << ui.errors[0];
    ui.errors.clear();
    ASSERT_TRUE(May_Copy_Or_Move(tmp / "b.jpg", tmp / "t/b.jpg", true));
    EXPECT_FALSE(Move(tmp / "b.jpg", tmp / "t/a.jpg", Target::Exact_Name)) << "another target";
    EXPECT_EQ(ui.errors, (std::vector<std::string>{
                             "Cannot move 'b.jpg': " + (tmp / "t/a.jpg") +
                             " is a folder, and a file does not replace a folder."}));
  }
  EXPECT_EQ(read_file(tmp / "a.jpg"), "a");
  EXPECT_EQ(read_file(tmp / "b.jpg"), "b");
}

// Once something let window messages through or asked a question after the judgement, the plan
// is not carried out as it stands: the act judges source and target again, as they are now. A
// source that became a link to the target (as a duplicate finder leaves it) is then refused,
// by a copy, a move and a rename alike, and the target keeps its picture.
TEST_F(ShellMove, AfterAQuestionTheSourceAndTargetAreJudgedAgain) {
  for (const char* act : {"copy", "move", "rename"}) {
    SCOPED_TRACE(act);
    std::filesystem::remove_all(tmp.path());
    write_file(tmp / "pics/a.jpg", "picture");
    write_file(tmp / "t/a.jpg", "target");
    ui.errors.clear();
    const std::string act_name = act;
    {
      Write_Gate::Command command;
      ASSERT_TRUE(act_name == "rename"
                      ? May_Rename(tmp / "pics/a.jpg", tmp / "t/a.jpg")
                      : May_Copy_Or_Move(tmp / "pics/a.jpg", tmp / "t/a.jpg", act_name == "move"));
      Note_Event_Turn();  // the question
      std::filesystem::rename(tmp / "pics/a.jpg", tmp / "aside.jpg");
      std::filesystem::create_symlink(tmp / "t/a.jpg", tmp / "pics/a.jpg");
      const std::string from = tmp / "pics/a.jpg", to = tmp / "t/a.jpg";
      const bool done = act_name == "copy"   ? Copy(from, to, Target::Exact_Name)
                        : act_name == "move" ? Move(from, to, Target::Exact_Name)
                                             : Rename(from, to, Existing::To_Trash);
      EXPECT_FALSE(done);
    }
    EXPECT_EQ(ui.errors, (std::vector<std::string>{"Cannot " + act_name +
                                                   " 'a.jpg': The source and the destination are "
                                                   "the same file."}));
    EXPECT_FALSE(std::filesystem::is_symlink(tmp / "t/a.jpg"));
    EXPECT_EQ(read_file(tmp / "t/a.jpg"), "target");
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "pics/a.jpg"));
  }
}

TEST_F(ShellMove, OntoAnotherNameOfTheSameFileRemovesTheSourceName) {
  write_file(tmp / "a.jpg", "a");
  ASSERT_EQ(::link((tmp / "a.jpg").c_str(), (tmp / "b.jpg").c_str()), 0);
  ASSERT_TRUE(Move(tmp / "a.jpg", tmp / "b.jpg"));
  EXPECT_FALSE(exists_no_follow(tmp / "a.jpg"));
  EXPECT_EQ(read_file(tmp / "b.jpg"), "a");
}

TEST_F(ShellMove, FailuresAreReportedAndMoveNothing) {
  write_file(tmp / "album/a.jpg", "a");
  write_file(tmp / "file.jpg", "f");
  struct Case {
    const char* name;
    std::string source;
    std::string target;
    std::string message;  // empty: only the start is checked
  };
  const Case cases[] = {
      {"missing source", tmp / "gone.jpg", tmp / "album",
       "Cannot move 'gone.jpg': " + std::string(std::strerror(ENOENT)) + "."},
      {"folder into its own subfolder", tmp / "album", tmp / "album/deeper/", ""},
      {"folder over a file", tmp / "album", tmp / "file.jpg", ""},
  };
  for (const auto& c : cases) {
    ui.errors.clear();
    EXPECT_FALSE(Move(c.source, c.target)) << c.name;
    ASSERT_EQ(ui.errors.size(), 1u) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(ui.errors[0], c.message) << c.name;
    }
    EXPECT_EQ(ui.errors[0].rfind("Cannot move '", 0), 0u) << c.name;
  }
  EXPECT_EQ(read_file(tmp / "album/a.jpg"), "a");
  EXPECT_EQ(read_file(tmp / "file.jpg"), "f");
  EXPECT_FALSE(exists_no_follow(tmp / "album/deeper"));
}

// Waits until the change time the system gives now is past path's own: the removal of another
// name of that file then moves its change time on, which a check by the file's stamp must bear.
void wait_for_a_later_change_time(const std::string& path) {
  const std::string probe = path + ".probe";
  for (;;) {
    write_file(probe, "");
    const struct stat file = lstat_of(path), now = lstat_of(probe);
    std::filesystem::remove(probe);
    if (now.st_ctim.tv_sec != file.st_ctim.tv_sec || now.st_ctim.tv_nsec != file.st_ctim.tv_nsec) {
      return;
    }
  }
}

TEST_F(ShellMove, AcrossFileSystemsCopiesEverythingThenDeletesTheSource) {
  const OtherFileSystemDir other_fs;
  if (other_fs.path().empty()) GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  const std::string other = other_fs.path();

  write_file(tmp / "2023/a.jpg", "a");
  write_file(tmp / "2023/summer/b.jpg", "b");
  ASSERT_EQ(::symlink("a.jpg", (tmp / "2023/link.jpg").c_str()), 0);
  set_write_time(tmp / "2023/a.jpg", kOldTime);
  // Two names of one picture in the folder: removing the first moves the file's change time on.
  ASSERT_EQ(::link((tmp / "2023/a.jpg").c_str(), (tmp / "2023/twin.jpg").c_str()), 0);
  wait_for_a_later_change_time(tmp / "2023/a.jpg");

  ASSERT_TRUE(Move(tmp / "2023", other));
  EXPECT_FALSE(exists_no_follow(tmp / "2023"));
  EXPECT_EQ(read_file(other + "/2023/a.jpg"), "a");
  EXPECT_EQ(read_file(other + "/2023/twin.jpg"), "a");
  EXPECT_EQ(read_file(other + "/2023/summer/b.jpg"), "b");
  EXPECT_EQ(link_text(other + "/2023/link.jpg"), "a.jpg");
  EXPECT_EQ(lstat_of(other + "/2023/a.jpg").st_mtim.tv_sec, kOldTime);

  // And a single file back, onto an existing one.
  write_file(tmp / "a.jpg", "old");
  ASSERT_TRUE(Move(other + "/2023/a.jpg", tmp / "a.jpg"));
  EXPECT_EQ(read_file(tmp / "a.jpg"), "a");
  EXPECT_FALSE(exists_no_follow(other + "/2023/a.jpg"));
  EXPECT_TRUE(ui.errors.empty());
}

// A folder copied or moved onto a small file system of its own that fills part-way: the source
// stays whole, nothing of the half copy stays behind, and the message names the folder. A second
// try fails for the same reason, not on a folder left there by the first.
TEST_F(ShellMove, AcrossFileSystemsACopyOrMoveThatFailsPartWayLeavesNothingBehind) {
  const std::string small = tmp / "small";
  const SmallFileSystem small_fs(small, "size=64k");
  if (!small_fs.mounted()) GTEST_SKIP() << "this process may not mount";
  const std::string picture(40 * 1024, 'p');
  for (const char* name : {"album/a.jpg", "album/b.jpg", "album/inner/c.jpg"}) {
    write_file(tmp / name, picture);
  }
  for (const testing::CopyOrMove& act : testing::kCopyAndMove) {
    for (const char* attempt : {"first", "second"}) {
      SCOPED_TRACE(std::string(act.verb) + ", " + attempt);
      ui.errors.clear();
      EXPECT_FALSE(act.run(tmp / "album", small, Target::Folder_Or_Name, nullptr));
      EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot " + std::string(act.verb) + " 'album': " +
                                                    std::strerror(ENOSPC) + "."});
      EXPECT_EQ(names_in(small), std::vector<std::string>{});
      for (const char* name : {"album/a.jpg", "album/b.jpg", "album/inner/c.jpg"}) {
        EXPECT_EQ(read_file(tmp / name), picture) << name;
      }
    }
  }
}

// A rename is a move that never replaces: it refuses what a move refuses, told as a rename, and
// an entry already at the new name, changing nothing on either side; what it lets through takes
// its new name with everything in it.
class ShellRename : public ::testing::Test {
 protected:
  TempDir tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "home/.local/share"};
  RecordingUi ui;
};

TEST_F(ShellRename, NeverReplacesAndRefusesWhatAMoveRefuses) {
  const std::string pics = tmp / "pics";
  write_file(pics + "/a.jpg", "a");
  write_file(pics + "/b.jpg", "b");
  write_file(pics + "/shelf/c.jpg", "c");
  ASSERT_EQ(::symlink("a.jpg", (pics + "/lk.jpg").c_str()), 0);
  const std::vector<std::string> names = {"a.jpg", "b.jpg", "lk.jpg", "shelf"};
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    std::string refusal;
    bool judged_before;  // May_Rename refuses it too; an existing entry is the caller's question
  };
  const Case cases[] = {
      {"onto an existing file", pics + "/a.jpg", pics + "/b.jpg",
       "Cannot rename 'a.jpg': " + std::string(std::strerror(EEXIST)) + ".", false},
      {"a link onto the picture it names", pics + "/lk.jpg", pics + "/a.jpg",
       "Cannot rename 'lk.jpg': The source and the destination are the same file.", true},
      {"a file onto a folder", pics + "/a.jpg", pics + "/shelf",
       "Cannot rename 'a.jpg': " + pics +
           "/shelf is a folder, and a file does not replace a folder.",
       true},
      {"a folder onto a file", pics + "/shelf", pics + "/b.jpg",
       "Cannot rename 'shelf': " + pics +
           "/b.jpg already exists, and a folder is neither merged into it nor put in its place.",
       true},
      {"a folder into itself", pics + "/shelf", pics + "/shelf/deeper",
       "Cannot rename 'shelf': The destination folder is inside the source folder.", true},
      {"a missing source", pics + "/gone.jpg", pics + "/x.jpg",
       "Cannot rename 'gone.jpg': " + std::string(std::strerror(ENOENT)) + ".", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.errors.clear();
    EXPECT_FALSE(Rename(c.from, c.to));
    EXPECT_EQ(ui.errors, std::vector<std::string>{c.refusal});
    EXPECT_EQ(May_Rename(c.from, c.to), !c.judged_before);
    EXPECT_EQ(names_in(pics), names);
    EXPECT_EQ(read_file(pics + "/a.jpg"), "a");
    EXPECT_EQ(read_file(pics + "/b.jpg"), "b");
    EXPECT_EQ(names_in(pics + "/shelf"), std::vector<std::string>{"c.jpg"});
  }

  ui.errors.clear();
  ASSERT_TRUE(Rename(pics + "/a.jpg", pics + "/beach.jpg"));
  ASSERT_TRUE(Rename(pics + "/shelf/", pics + "/summer"));
  EXPECT_EQ(names_in(pics), (std::vector<std::string>{"b.jpg", "beach.jpg", "lk.jpg", "summer"}));
  EXPECT_EQ(read_file(pics + "/beach.jpg"), "a");
  EXPECT_EQ(read_file(pics + "/summer/c.jpg"), "c");
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(names_in(tmp / "home").empty()) << "nothing went to the trash";
}

// A new spelling of an entry's own name goes through a temporary name. When the second step fails
// and so does the step back, the entry stays under the temporary name: the message names it, and
// so does now_named, so the caller's records can follow. ("pics/./a.jpg" is another name of
// pics/a.jpg's entry, as A.jpg is where letter case makes no difference.)
TEST_F(ShellRename, ANewSpellingStuckUnderItsTemporaryNameSaysWhereItIs) {
  const std::string pics = tmp / "pics";
  write_file(pics + "/a.jpg", "a");
  // Every step but the first (into the temporary name) fails.
  const Rename_Step previous = set_rename_step([](const std::string& from, const std::string& to) {
    if (to.find("/.korvo-rename-") == std::string::npos) return EIO;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  });
  std::string now_named;
  EXPECT_FALSE(Rename(pics + "/a.jpg", pics + "/./a.jpg", Existing::Refuse, &now_named));
  set_rename_step(previous);
  ASSERT_EQ(names_in(pics).size(), 1u);
  EXPECT_EQ(now_named, pics + "/" + names_in(pics)[0]);
  EXPECT_EQ(read_file(now_named), "a");
  EXPECT_EQ(
      ui.errors,
      (std::vector<std::string>{"Cannot rename 'a.jpg': " + std::string(std::strerror(EIO)) +
                                ". It could not get its name back and is now " + now_named + "."}));
}

// Asked to, a rename puts the file at the new name in the trash first, where it can be restored,
// then takes the name; a folder there is never replaced, and nothing goes to the trash for it.
TEST_F(ShellRename, ToTrashSendsTheFileAtTheNewNameToTheTrashFirst) {
  const std::string pics = tmp / "pics";
  const std::string trashed = tmp / "home/.local/share/Trash/files";
  write_file(pics + "/a.jpg", "a");
  write_file(pics + "/b.jpg", "b");
  write_file(pics + "/shelf/c.jpg", "c");
  ASSERT_TRUE(Rename(pics + "/a.jpg", pics + "/b.jpg", Existing::To_Trash));
  EXPECT_EQ(names_in(pics), (std::vector<std::string>{"b.jpg", "shelf"}));
  EXPECT_EQ(read_file(pics + "/b.jpg"), "a");
  EXPECT_EQ(names_in(trashed), std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(read_file(trashed + "/b.jpg"), "b");
  EXPECT_TRUE(ui.errors.empty());

  EXPECT_FALSE(Rename(pics + "/b.jpg", pics + "/shelf", Existing::To_Trash));
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot rename 'b.jpg': " + pics +
                                                "/shelf is a folder, and a file does not "
                                                "replace a folder."});
  EXPECT_EQ(names_in(pics + "/shelf"), std::vector<std::string>{"c.jpg"});
  EXPECT_EQ(names_in(trashed), std::vector<std::string>{"b.jpg"});
}

class ShellSpecialFolders : public ::testing::Test {
 protected:
  TempDir tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
};

TEST_F(ShellSpecialFolders, DesktopAndDocumentsComeFromTheUserFolders) {
  const std::string h = tmp / "home";
  struct Case {
    const char* name;
    const char* user_dirs;  // nullptr: no file
    std::string desktop;
    std::string documents;
  };
  const Case cases[] = {
      {"no file", nullptr, h + "/Desktop", h + "/Documents"},
      {"translated names", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       h + "/Schreibtisch", h + "/Dokumente"},
      {"absolute path and trailing slash", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", h + "/Desktop", "/srv/docs"},
      {"escaped quote and spaces", "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", h + "/My \"Desk\"",
       h + "/Documents"},
      {"relative value ignored", "XDG_DESKTOP_DIR=\"Desk\"\n", h + "/Desktop", h + "/Documents"},
      {"commented line ignored", "#XDG_DESKTOP_DIR=\"$HOME/Old\"\n", h + "/Desktop", h + "/Documents"},
      {"unclosed quote ignored", "XDG_DESKTOP_DIR=\"$HOME/Half\n", h + "/Desktop", h + "/Documents"},
      {"longer key not mistaken", "XDG_DESKTOP_DIR_OLD=\"$HOME/Old\"\n", h + "/Desktop", h + "/Documents"},
      {"last line wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", h + "/B",
       h + "/Documents"},
      {"home itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", h, h + "/Documents"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(tmp / "config/user-dirs.dirs");
    if (c.user_dirs) write_file(tmp / "config/user-dirs.dirs", c.user_dirs);
    EXPECT_EQ(special_folder(SpecialFolder::Desktop), c.desktop) << c.name;
    EXPECT_EQ(special_folder(SpecialFolder::Documents), c.documents) << c.name;
  }
}

TEST_F(ShellSpecialFolders, HomeAndTrashFollowTheEnvironment) {
  EXPECT_EQ(special_folder(SpecialFolder::Home), tmp / "home");
  EXPECT_EQ(special_folder(SpecialFolder::Trash), tmp / "data/Trash/files");
  ScopedEnv no_data{"XDG_DATA_HOME", std::nullopt};
  EXPECT_EQ(special_folder(SpecialFolder::Trash), tmp / "home/.local/share/Trash/files");
  ScopedEnv relative_data{"XDG_DATA_HOME", "relative/data"};
  EXPECT_EQ(special_folder(SpecialFolder::Trash), tmp / "home/.local/share/Trash/files")
      << "a relative data folder is ignored";
  EXPECT_FALSE(exists_no_follow(tmp / "home")) << "nothing is created";
}

}  // namespace
}  // namespace platform::shell
