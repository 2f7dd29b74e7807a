/*
 * Runs the registry, file time and shell wrappers against real files, with the home, settings,
 * machine and data folders all redirected into a temporary folder. Registry calls answer 0 or 5,
 * time calls 0 or -1, and shell calls true or false. A registry key has to be created before
 * values are written to it. Copies and moves take a target that has passed Write_Gate, while
 * recycling takes a plain path. The shell's questions and errors are collected by a RecordingUi,
 * so tests can check what the user would have been asked or told.
 */
#include "foundation/system_wrappers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/core/testing/shell_test_support.h"

namespace korvo {
namespace {

using platform::shell::testing::exists_no_follow;
using platform::shell::testing::names_in;
using platform::shell::testing::read_file;
using platform::shell::testing::RecordingUi;
using platform::shell::testing::ScopedEnv;
using platform::shell::testing::TempDir;
using platform::shell::testing::write_file;

constexpr std::string_view kKey = Program_Registry_Key;

// A temporary home whose settings store, machine store and trash belong to the test.
class Temporary_Home : public ::testing::Test {
 protected:
  // The variables below are built from tmp, so it must stay declared first. Members are destroyed
  // in reverse order, which keeps the folder until the ScopedEnv objects are gone.
  TempDir tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "home/.config"};
  ScopedEnv machine{"XDG_CONFIG_DIRS", tmp / "machine"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "home/.local/share"};

  // Puts one value into the read-only machine store (the value needs no escapes).
  void machine_value(std::string_view name, std::string_view data) {
    // The file lists every parent key on its own line down to the Korvo key, then the one value.
    // Name and data are put between double quotes as they are, so a double quote or backslash in
    // them would break the entry.
    write_file(tmp / "machine/Brasko/registry",
               "KorvoSettings 1\n[Software]\n[Software\\Brasko]\n[Software\\Brasko\\Korvo]\n\"" +
                   std::string(name) + "\"=\"" + std::string(data) + "\"\n");
  }
};

// ---- Registry ----

struct Read_Case {
  // An absent optional means that the value is not written at all, while an empty string is
  // written as an empty value. A row with a user_value also needs user_key, since writing without
  // the key fails.
  const char* name;
  bool user_key;                           // the current user's key exists
  std::optional<std::string> user_value;   // its "Korvo" value
  std::optional<std::string> machine;      // the machine's "Korvo" value
  std::string expected;
  friend void PrintTo(const Read_Case& c, std::ostream* out) { *out << c.name; }
};

class RegistryRead : public Temporary_Home, public ::testing::WithParamInterface<Read_Case> {};

TEST_P(RegistryRead, FallsBackToTheMachineOnlyForAMissingKey) {
  const Read_Case& c = GetParam();
  if (c.machine) machine_value("Korvo", *c.machine);
  if (c.user_key) {
    ASSERT_EQ(Create_Registry_Key(kKey), 0);
  }
  // This has to follow the key's creation above; a write to a missing key answers 5 and would end
  // the test here.
  if (c.user_value) {
    ASSERT_EQ(Write_Registry_Value(kKey, "Korvo", *c.user_value), 0);
  }
  EXPECT_EQ(Read_Registry_Value(kKey, "Korvo"), c.expected);
}

// The user's key decides, not the user's value: once the key exists, a missing or empty value
// reads as empty even though the machine store holds DIR:'/m'. Only without the key is the
// machine's value returned. The last row's 300000 characters must come back whole.
INSTANTIATE_TEST_SUITE_P(
    , RegistryRead,
    ::testing::Values(
        Read_Case{"user_value", true, "DIR:'/u'", "DIR:'/m'", "DIR:'/u'"},
        Read_Case{"machine_value_when_the_user_key_is_missing", false, {}, "DIR:'/m'", "DIR:'/m'"},
        Read_Case{"user_key_without_the_value_hides_the_machine", true, {}, "DIR:'/m'", ""},
        Read_Case{"empty_value", true, "", "DIR:'/m'", ""},
        Read_Case{"missing_everywhere", false, {}, {}, ""},
        Read_Case{"value_far_beyond_64_kilobytes", true, std::string(300000, 'v'), {},
                  std::string(300000, 'v')}),
    [](const auto& info) { return std::string(info.param.name); });

using RegistryWrappers = Temporary_Home;

TEST_F(RegistryWrappers, WriteBeforeTheKeyIsCreatedFailsAndWritesNothing) {
  // A write does not create the key on the way: it answers 5, and the key is still missing
  // afterwards. Creating the key twice answers 0 both times, so callers can create it before each
  // write without checking first.
  EXPECT_EQ(Write_Registry_Value(kKey, "Korvo", "DIR:'/x'"), 5);
  EXPECT_FALSE(platform::reg_key_exists(platform::HKEY_CURRENT_USER, "Software\\Brasko\\Korvo"));
  EXPECT_EQ(Read_Registry_Value(kKey, "Korvo"), "");

  EXPECT_EQ(Create_Registry_Key(kKey), 0);
  EXPECT_EQ(Create_Registry_Key(kKey), 0) << "an existing key is opened";
  EXPECT_EQ(Write_Registry_Value(kKey, "Korvo", "DIR:'/x'"), 0);
  EXPECT_EQ(Write_Registry_Value(kKey, "Alias", "tree"), 0);
  EXPECT_EQ(Read_Registry_Value(kKey, "Korvo"), "DIR:'/x'");
  EXPECT_EQ(Read_Registry_Value(kKey, "Alias"), "tree");
}

TEST_F(RegistryWrappers, CreateFailsWhereTheStoreCannotBeWritten) {
  // With a plain file where the settings folder belongs, nothing can be created below it. This
  // holds for root as well, whom missing write permission would not stop.
  write_file(tmp / "blocked", "a file where the settings folder should be");
  ScopedEnv blocked{"XDG_CONFIG_HOME", tmp / "blocked"};
  EXPECT_EQ(Create_Registry_Key(kKey), 5);
  EXPECT_EQ(Write_Registry_Value(kKey, "Korvo", "x"), 5);
}

// ---- File times ----

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// 2001-02-03 04:05:06 UTC and a day later, as FILETIMEs.
constexpr std::uint64_t kOldAccess = (11'644'473'600ull + 981'173'106ull) * kTicksPerSecond;
// Access and write times differ by 86,400 seconds, so a wrapper that swapped the two would be
// caught. Both lie far enough in the past not to be mistaken for the time of a fresh write.
constexpr std::uint64_t kOldWrite = kOldAccess + 86'400ull * kTicksPerSecond;

using FileTimeWrappers = Temporary_Home;

TEST_F(FileTimeWrappers, RewrittenFileGetsItsOldTimesBack) {
  const std::string picture = tmp / "picture.jpg";
  write_file(picture, "old picture");
  ASSERT_EQ(Set_File_Times(picture, 0, kOldAccess, kOldWrite), 0);

  std::uint64_t creation = 0, access = 0, write = 0;
  ASSERT_EQ(Get_File_Times(picture, creation, access, write), 0);
  EXPECT_EQ(access, kOldAccess);
  EXPECT_EQ(write, kOldWrite);
  // Kept apart so that the creation time can be compared after the rewrite and the restore; both
  // must leave the reported value as it was.
  const std::uint64_t creation_before = creation;

  write_file(picture, "the rewritten picture");
  std::uint64_t c2 = 0, a2 = 0, w2 = 0;
  ASSERT_EQ(Get_File_Times(picture, c2, a2, w2), 0);
  // If the rewrite had kept the old write time, the checks after the restore would pass without
  // anything having been restored.
  ASSERT_NE(w2, kOldWrite) << "the rewrite should have moved the write time";

  ASSERT_EQ(Set_File_Times(picture, creation, access, write), 0);
  ASSERT_EQ(Get_File_Times(picture, c2, a2, w2), 0);
  EXPECT_EQ(a2, kOldAccess);
  EXPECT_EQ(w2, kOldWrite);
  EXPECT_EQ(c2, creation_before);
  EXPECT_EQ(read_file(picture), "the rewritten picture");
}

TEST_F(FileTimeWrappers, FolderGetsTheTimesOfAnotherFolder) {
  // A copied folder takes its source's times, also when it is marked read-only.
  struct Case {
    const char* name;
    mode_t mode;
  } cases[] = {{"writable", 0755}, {"read-only", 0555}};
  for (const Case& c : cases) {
    const std::string folder = tmp / c.name;
    ASSERT_EQ(::mkdir(folder.c_str(), c.mode), 0) << c.name;
    // mkdir reduces the mode by the process's umask, so chmod sets it exactly. Mode 0555 gives
    // nobody write permission, yet the folder must still take new times; a file without write
    // permission is refused, as ReadOnlyFileRefusesNewTimes shows.
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0) << c.name;
    EXPECT_EQ(Set_File_Times(folder, 0, kOldAccess, kOldWrite), 0) << c.name;
    std::uint64_t creation = 0, access = 0, write = 0;
    ASSERT_EQ(Get_File_Times(folder, creation, access, write), 0) << c.name;
    EXPECT_EQ(access, kOldAccess) << c.name;
    EXPECT_EQ(write, kOldWrite) << c.name;
    // A time of 0 leaves that time alone.
    EXPECT_EQ(Set_File_Times(folder, 0, 0, kOldAccess), 0) << c.name;
    // Only the write time was passed this time, so it moves back a day to kOldAccess while the
    // access time stays as it was.
    ASSERT_EQ(Get_File_Times(folder, creation, access, write), 0) << c.name;
    EXPECT_EQ(access, kOldAccess) << c.name;
    EXPECT_EQ(write, kOldAccess) << c.name;
    ::chmod(folder.c_str(), 0755);
  }
}

struct Time_Failure_Case {
  const char* name;
  // A function and not a string, because the rows are built before any test has its temporary
  // folder; the test calls it with its own tmp.
  std::function<std::string(const TempDir&)> make;  // the path to try
  friend void PrintTo(const Time_Failure_Case& c, std::ostream* out) { *out << c.name; }
};

class FileTimeFailures : public Temporary_Home,
                         public ::testing::WithParamInterface<Time_Failure_Case> {};

TEST_P(FileTimeFailures, AnswerMinusOneAndLeaveEverythingAlone) {
  const std::string path = GetParam().make(tmp);
  // Recognizable start values show that a failed Get_File_Times does not write to its outputs, not
  // even to clear them.
  std::uint64_t creation = 11, access = 22, write = 33;
  if (!exists_no_follow(path)) {
    EXPECT_EQ(Get_File_Times(path, creation, access, write), -1);
    EXPECT_EQ(creation, 11u);
    EXPECT_EQ(access, 22u);
    EXPECT_EQ(write, 33u);
  }
  EXPECT_EQ(Set_File_Times(path, 0, kOldAccess, kOldWrite), -1);
  if (exists_no_follow(path)) {
    ASSERT_EQ(Get_File_Times(path, creation, access, write), 0);
    EXPECT_NE(write, kOldWrite);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , FileTimeFailures,
    ::testing::Values(
        Time_Failure_Case{"missing_file", [](const TempDir& t) { return t / "none.jpg"; }},
        Time_Failure_Case{"missing_folder", [](const TempDir& t) { return t / "none/x.jpg"; }},
        Time_Failure_Case{"empty_path", [](const TempDir&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTimeWrappers, ReadOnlyFileRefusesNewTimes) {
  // The file belongs to whoever runs the check, so only its missing write permission can
  // stand in the way.
  const std::string picture = tmp / "locked.jpg";
  // Root may write to a file whatever its mode, so the check runs without root's rights. The
  // result tells which step went wrong: 3, 4 and 2 for the preparation, in the order of the steps,
  // 1 if the locked file accepted new times, and 0 if it refused. The first Set_File_Times must
  // succeed, which leaves mode 0444 as the only reason for the later -1.
  const int result = platform::test::run_unprivileged(tmp.path(), [&] {
    write_file(picture, "locked");
    if (Set_File_Times(picture, 0, kOldAccess, kOldAccess) != 0) return 3;
    if (::chmod(picture.c_str(), 0444) != 0) return 4;
    std::uint64_t creation = 0, access = 0, write = 0;
    if (Get_File_Times(picture, creation, access, write) != 0) return 2;
    return Set_File_Times(picture, 0, kOldAccess, kOldWrite) == -1 ? 0 : 1;
  });
  // Where the rights cannot be given up the result says nothing about the wrapper, so the test is
  // skipped and not failed.
  if (result == platform::test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(result, 0);
}

// ---- Shell ----

using ShellWrappers = Temporary_Home;

TEST_F(ShellWrappers, CopyReplacesAnExistingFileWithoutAsking) {
  // Not passed to the shell calls, yet it collects their questions and errors, so it has to exist
  // before the first of them.
  RecordingUi ui;
  write_file(tmp / "a.jpg", "new");
  write_file(tmp / "out/a.jpg", "old");
  EXPECT_TRUE(Copy_Files(tmp / "a.jpg", *platform::Write_Gate::pass(tmp / "out/a.jpg")));
  EXPECT_EQ(read_file(tmp / "out/a.jpg"), "new");
  EXPECT_EQ(read_file(tmp / "a.jpg"), "new");
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.errors.empty());
}

struct Transfer_Case {
  const char* name;
  bool move;
  std::string source;  // relative to the test's folder; "a.jpg" and "pics/b.jpg" exist
  std::string target;
  bool result;
  // Checked whenever it is not empty. In a folder transfer it names a file inside the folder,
  // which shows that the contents came along.
  std::string arrives;  // a file that the transfer brings there ("" for none)
  std::string content;  // and what it holds
  friend void PrintTo(const Transfer_Case& c, std::ostream* out) { *out << c.name; }
};

class ShellTransfers : public Temporary_Home,
                       public ::testing::WithParamInterface<Transfer_Case> {};

TEST_P(ShellTransfers, AnswerWhetherAllOfItWasDone) {
  const Transfer_Case& c = GetParam();
  RecordingUi ui;
  write_file(tmp / "a.jpg", "picture a");
  write_file(tmp / "pics/b.jpg", "picture b");
  ::mkdir((tmp / "existing").c_str(), 0755);

  // The result is dereferenced below, so the test must stop here if the gate gives nothing.
  const auto target = platform::Write_Gate::pass(tmp / c.target);
  ASSERT_TRUE(target) << "no window holds anything here";
  EXPECT_EQ(c.move ? Move_Files(tmp / c.source, *target) : Copy_Files(tmp / c.source, *target),
            c.result);
  if (!c.arrives.empty()) {
    EXPECT_EQ(read_file(tmp / c.arrives), c.content);
  }
  if (c.result) {
    // After a success the source must still exist for a copy and be gone for a move. A failure
    // must have reported an error and left the existing folder empty.
    EXPECT_EQ(exists_no_follow(tmp / c.source), !c.move);
    EXPECT_TRUE(ui.errors.empty());
  } else {
    EXPECT_FALSE(ui.errors.empty()) << "the shell tells the user what went wrong";
    EXPECT_TRUE(names_in(tmp / "existing").empty()) << "nothing written into the folder";
  }
  EXPECT_TRUE(ui.questions.empty());
}

// The copy or move lands exactly on the path the gate judged: a folder named like the file is
// never gone into, so the file inside it that nobody was asked about is kept.
TEST_F(ShellWrappers, AFileOntoAFolderOfItsNameIsRefusedAndNothingInsideIsTouched) {
  for (const bool move : {false, true}) {
    // Made anew in each round, so the errors hold only the message of the current copy or move.
    RecordingUi ui;
    write_file(tmp / "other/b.jpg", "the picture");
    // This makes target/b.jpg a folder with a b.jpg of its own. Treating the target as a folder to
    // copy into would overwrite that inner picture, whose content is checked below.
    write_file(tmp / "target/b.jpg/b.jpg", "a picture in the folder");
    const auto target = platform::Write_Gate::pass(tmp / "target/b.jpg");
    ASSERT_TRUE(target);
    EXPECT_FALSE(move ? Move_Files(tmp / "other/b.jpg", *target) : Copy_Files(tmp / "other/b.jpg", *target));
    EXPECT_EQ(ui.errors, std::vector<std::string>{std::string("Cannot ") + (move ? "move" : "copy") +
                                                  " 'b.jpg': " + (tmp / "target/b.jpg") +
                                                  " is a folder, and a file does not replace a folder."});
    EXPECT_EQ(read_file(tmp / "target/b.jpg/b.jpg"), "a picture in the folder");
    EXPECT_EQ(names_in(tmp / "target/b.jpg"), std::vector<std::string>{"b.jpg"});
    EXPECT_EQ(read_file(tmp / "other/b.jpg"), "the picture");
  }
}

// The target names the result itself, not the folder to put it in: copying pics to copied gives
// copied/b.jpg, not copied/pics/b.jpg. For the same reason a target that is already a folder is
// refused, for files and folders alike. Missing parent folders are created, as x/y is for
// x/y/a.jpg.
INSTANTIATE_TEST_SUITE_P(
    , ShellTransfers,
    ::testing::Values(
        Transfer_Case{"copy_to_a_new_name", false, "a.jpg", "c.jpg", true, "c.jpg", "picture a"},
        Transfer_Case{"copy_of_a_file_onto_a_folder", false, "a.jpg", "existing", false, "", ""},
        Transfer_Case{"copy_of_a_folder_onto_a_folder_is_refused", false, "pics", "existing", false, "", ""},
        Transfer_Case{"copy_creates_missing_folders", false, "a.jpg", "x/y/a.jpg", true, "x/y/a.jpg", "picture a"},
        Transfer_Case{"copy_a_folder", false, "pics", "copied", true, "copied/b.jpg", "picture b"},
        Transfer_Case{"copy_of_a_missing_source", false, "none.jpg", "c.jpg", false, "", ""},
        Transfer_Case{"move_to_a_new_name", true, "a.jpg", "c.jpg", true, "c.jpg", "picture a"},
        Transfer_Case{"move_of_a_file_onto_a_folder", true, "a.jpg", "existing", false, "", ""},
        Transfer_Case{"move_of_a_folder_onto_a_folder_is_refused", true, "pics", "existing", false, "", ""},
        Transfer_Case{"move_a_folder", true, "pics", "moved/pics", true, "moved/pics/b.jpg", "picture b"},
        Transfer_Case{"move_of_a_missing_source", true, "none.jpg", "c.jpg", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// answer_yes matters only when confirm is set; questions is the number of questions the user must
// have seen.
struct Recycle_Case {
  const char* name;
  bool confirm;
  bool answer_yes;
  bool result;
  std::size_t questions;
  friend void PrintTo(const Recycle_Case& c, std::ostream* out) { *out << c.name; }
};

class ShellRecycle : public Temporary_Home, public ::testing::WithParamInterface<Recycle_Case> {};

TEST_P(ShellRecycle, MovesToTheTrashOnlyWhenAllowed) {
  const Recycle_Case& c = GetParam();
  RecordingUi ui;
  ui.answer_yes = c.answer_yes;
  const std::string picture = tmp / "home/pictures/a.jpg";
  write_file(picture, "picture a");

  EXPECT_EQ(Recycle_Files(picture, c.confirm, false), c.result);
  EXPECT_EQ(ui.questions.size(), c.questions);
  EXPECT_EQ(exists_no_follow(picture), !c.result);
  // The trash lies below XDG_DATA_HOME and keeps two entries for a recycled file: the file itself
  // under files, and a record of the same name with .trashinfo added under info.
  const std::string trash = tmp / "home/.local/share/Trash";
  if (c.result) {
    EXPECT_EQ(names_in(trash + "/files"), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(read_file(trash + "/files/a.jpg"), "picture a");
    EXPECT_EQ(names_in(trash + "/info"), std::vector<std::string>{"a.jpg.trashinfo"});
  } else {
    EXPECT_TRUE(names_in(trash + "/files").empty());
  }
}

// The first row would answer no if asked, so its success with 0 questions shows that nobody was
// asked. A refusal counts as a failure: the call returns false and the picture stays in place.
INSTANTIATE_TEST_SUITE_P(
    , ShellRecycle,
    ::testing::Values(Recycle_Case{"without_asking", false, false, true, 0},
                      Recycle_Case{"asked_and_allowed", true, true, true, 1},
                      Recycle_Case{"asked_and_refused", true, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellWrappers, RecyclingAMissingFileFails) {
  // With confirm off, the false result cannot come from a refused question; it is due to the
  // missing file alone.
  RecordingUi ui;
  EXPECT_FALSE(Recycle_Files(tmp / "none.jpg", false, false));
}

TEST_F(ShellWrappers, RecyclingWithoutAUsableTrashKeepsTheFile) {
  RecordingUi ui;
  write_file(tmp / "not-a-folder", "x");
  // The data folder is now a plain file, so no trash can be created in it. The call must then fail
  // with an error and keep the picture, and not delete it for good.
  ScopedEnv blocked{"XDG_DATA_HOME", tmp / "not-a-folder"};
  const std::string picture = tmp / "home/a.jpg";
  write_file(picture, "picture a");
  EXPECT_FALSE(Recycle_Files(picture, false, false));
  EXPECT_EQ(read_file(picture), "picture a");
  EXPECT_FALSE(ui.errors.empty());
}

}  // namespace
}  // namespace korvo
