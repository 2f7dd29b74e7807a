// Copying, moving and recycling the files behind pictures, over real files in a temporary
// folder and the trash of a temporary home: the commands on the selection, the loops over
// dropped paths, the questions and their answers, and nothing lost when a file system fails.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_window/testing/file_operations_fixture.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::File_Operations_Test;
using testing::names_in;
using testing::read_file;

constexpr std::int32_t Yes = 1, Yes_To_All = 2, No = 3, Cancel = 4, Delete = 5, Show_List = 6;

using FileOperations = File_Operations_Test;

// A hold is on the file: a held picture's file stays by every record of it, with one locked
// message, while the free files go with all their records.
TEST_F(FileOperations, RecyclingLeavesAHeldFileByEveryRecordAndTakesEveryRecordOfAFreeOne) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg"), c = Add("c.jpg");
  const std::int32_t a_again = Add_Record(folder, "a.jpg");   // the same file picked twice
  const std::int32_t b_held = Add_Record(folder, "b.jpg");    // b picked twice, once held
  const std::int32_t d = Add("d.jpg");
  list.Picture_Records[c].Picture_Lock = Lock_Adjust;
  list.Picture_Records[b_held].Picture_Lock = Lock_Retouch;
  const std::int32_t c_key = Record(c).Picture_Key, b_key = Record(b).Picture_Key,
                     b_held_key = Record(b_held).Picture_Key;
  Select({c, a, b});
  questions.answers = {Delete};
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);

  files.Recycle_Selected_Pictures();

  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0],
            "Korvo - Delete File Confirm | Moving 3 pictures to the recycle bin.\r\n"
            "Do you wish to see a list of files to be recycled?");
  EXPECT_EQ(Trashed(), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Trash_Info(), (std::vector<std::string>{"a.jpg.trashinfo"}));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"b.jpg", "c.jpg", "d.jpg"}));
  // Both records of a.jpg left; both of b.jpg stay, as do c (held) and d.
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.jpg", "c.jpg", "b.jpg", "d.jpg"}));
  EXPECT_EQ(Record(1).Picture_Key, b_key);
  EXPECT_EQ(Record(2).Picture_Key, c_key);
  EXPECT_EQ(Record(3).Picture_Key, b_held_key);
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{2, 1})) << "what stays stays selected";
  EXPECT_EQ(Record(2).Picture_Lock, Lock_Adjust) << "no removal mark on what stays";
  EXPECT_EQ(Record(1).Picture_Lock, 0);
  EXPECT_TRUE(host.logged("Busy") && host.logged("NotBusy"));
  EXPECT_EQ(host.current, 0);
  (void)a_again;
  (void)d;
}

TEST_F(FileOperations, TheConfirmationCanShowTheListAndEachWayOutKeepsEverything) {
  const struct {
    const char* what;
    std::vector<std::int32_t> answers;
    bool list_accepted;
    bool recycled;
  } cases[] = {
      {"Cancel", {Cancel}, true, false},
      {"Show File List, then Cancel in the list", {Show_List}, false, false},
      {"Show File List, then OK in the list", {Show_List}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    host.log.clear();
    const std::int32_t x = Add("x.jpg"), y = Add("y.jpg");
    Select({y, x});
    questions.answers.assign(c.answers.begin(), c.answers.end());
    host.file_list_answer = c.list_accepted;
    files.Recycle_Selected_Pictures();
    EXPECT_EQ(fs::exists(folder + "x.jpg"), !c.recycled);
    EXPECT_EQ(list.Picture_Count, c.recycled ? 0 : 2);
    if (c.answers[0] == Show_List) {
      EXPECT_TRUE(host.logged("FileList Korvo recycle files cancel"));
      EXPECT_EQ(host.listed_failures,
                (std::vector<std::string>{folder + "y.jpg", folder + "x.jpg"}));
    }
  }
}

TEST_F(FileOperations, UnsavedWorkOfTheRecycledFilesIsAskedAboutFirst) {
  const std::int32_t a = Add("a.jpg");
  Add_Record(folder, "a.jpg");
  list.Picture_Records[2].Scripts_Modified = true;  // the unselected duplicate
  Select({a});
  script().expect_msgbox("1 scripts modified", platform::vbNo);
  files.Recycle_Selected_Pictures();
  EXPECT_TRUE(questions.asked.empty()) << "no confirmation after No";
  EXPECT_TRUE(fs::exists(folder + "a.jpg"));
}

TEST_F(FileOperations, ARecycleTheTrashCannotTakeKeepsTheFileAndItsRecord) {
  // The home trash would have to be made below a file.
  testing::write_file(env().temp_dir() + "/not-a-folder", "x");
  platform::shell::testing::ScopedEnv data("XDG_DATA_HOME", env().temp_dir() + "/not-a-folder/data");
  const std::int32_t a = Add("a.jpg");
  Select({a});
  questions.answers = {Delete};
  script().expect_msgbox("Cannot move 'a.jpg' to the Trash", platform::vbOK);
  files.Recycle_Selected_Pictures();
  EXPECT_EQ(read_file(folder + "a.jpg"), "a.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{1}));
}

TEST_F(FileOperations, CopyAsksPerExistingFileAndTheRecordsFollowTheCopies) {
  const struct {
    const char* what;
    std::vector<std::int32_t> answers;  // for a.jpg, then b.jpg when still asked
    std::vector<std::string> target_texts;  // a.jpg, b.jpg, c.jpg in the target ("" none)
    std::vector<bool> followed;             // a, b, c name the target afterwards
  } cases[] = {
      {"Yes, then No", {Yes, No}, {"a.jpg", "old b", "c.jpg"}, {true, false, true}},
      {"Yes to All asks no more", {Yes_To_All}, {"a.jpg", "b.jpg", "c.jpg"}, {true, true, true}},
      {"No, then Yes", {No, Yes}, {"old a", "b.jpg", "c.jpg"}, {false, true, true}},
      {"Cancel ends the run", {Cancel}, {"old a", "old b", ""}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target);
    testing::write_file(target + "a.jpg", "old a");
    testing::write_file(target + "b.jpg", "old b");
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    const std::int32_t a = Add("a.jpg"), b = Add("b.jpg"), cc = Add("c.jpg");
    Select({a, b, cc});
    questions.asked.clear();
    questions.answers.assign(c.answers.begin(), c.answers.end());
    files.Copy_Selected_To_Folder(target);
    EXPECT_EQ(questions.asked.size(), c.answers.size());
    EXPECT_EQ(questions.asked[0], "Korvo - Copy File Overwrite | Do you wish to overwrite " +
                                      target + "a.jpg\r\n with " + folder + "a.jpg?");
    const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(fs::exists(target + names[k]) ? read_file(target + names[k]) : "", c.target_texts[k])
          << names[k];
      EXPECT_EQ(Record(k + 1).Picture_Folder, c.followed[k] ? target : folder) << names[k];
      EXPECT_EQ(read_file(folder + names[k]), names[k]) << "a copy keeps its source";
    }
  }
}

TEST_F(FileOperations, CopyingIntoThePicturesOwnFolderAsksNothingDoesNothingAndSaysSo) {
  const std::int32_t a = Add("a.jpg");
  Select({a});
  script().expect_msgbox("Nothing copied: the selected picture is already in " + folder + ".",
                         platform::vbOK);
  files.Copy_Selected_To_Folder(folder.substr(0, folder.size() - 1));  // without its "/"
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Record(a).Picture_Folder, folder);
}

TEST_F(FileOperations, AMoveThatLeavesAFileBehindOffersTheModelessList) {
  testing::write_file(target + "b.jpg", "old b");
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg");
  list.Slide_Show_File = "/shows/s.kvs";
  Select({a, b});
  questions.answers = {No};
  script().expect_msgbox("Korvo was unable to move 1 of the selected pictures.\r\n"
                         "Do you wish to see a list of failed moves?",
                         platform::vbYes);
  files.Move_Selected_To_Folder(target);
  EXPECT_EQ(questions.asked[0], "Korvo - Move File Overwrite | Do you wish to overwrite " +
                                    target + "b.jpg\r\n with " + folder + "b.jpg?");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"b.jpg"}));
  EXPECT_EQ(read_file(target + "a.jpg"), "a.jpg");
  EXPECT_EQ(Record(a).Picture_Folder, target);
  EXPECT_EQ(Record(b).Picture_Folder, folder);
  EXPECT_TRUE(host.logged("FileList Korvo move failure for no-cancel"));
  EXPECT_EQ(host.listed_failures, (std::vector<std::string>{folder + "b.jpg"}));
  EXPECT_TRUE(list.Slide_Show_Modified);
}

// A file that a window holds is never written over by a copy, a move, a rename or a copy
// under a new name, whatever the answers and by whatever name it is reached: the window would
// later save its own picture over it. Each run first handles c.jpg onto an existing free file
// (answered Yes to All), then a.jpg onto the victim, a file with a record of its own, held or
// not. The held record names the victim by the name the command writes, through a symbolic
// link of its folder, through a path with "..", or as a hard link of it elsewhere; or the
// command itself writes through a symbolic link of the victim's folder.
TEST_F(FileOperations, NoCopyMoveOrRenameWritesOverAFileAWindowHolds) {
  enum class Op { Rename, Copy_Rename, Copy, Move, Drop_Copy, Drop_Move };
  const struct {
    const char* what;
    Op op;
  } operations[] = {
      {"rename", Op::Rename},
      {"copy under a new name", Op::Copy_Rename},
      {"copy to a folder", Op::Copy},
      {"move to a folder", Op::Move},
      {"drop from another program on a folder", Op::Drop_Copy},
      {"drop with Shift", Op::Drop_Move},
  };
  enum class Reach {
    Own_Name,
    Record_Through_Link,
    Record_Through_Dots,
    Hard_Link,
    Command_Through_Link,
    Free
  };
  const struct {
    const char* what;
    Reach reach;
  } reaches[] = {
      {"held by its own name", Reach::Own_Name},
      {"held through a symbolic link of its folder", Reach::Record_Through_Link},
      {"held through a path with ..", Reach::Record_Through_Dots},
      {"held as a hard link of it", Reach::Hard_Link},
      {"held, the command writing through a linked folder", Reach::Command_Through_Link},
      {"free", Reach::Free},
  };
  const std::string links = env().temp_dir() + "/links/";
  for (const auto& operation : operations) {
    for (const auto& reach : reaches) {
      SCOPED_TRACE(std::string(operation.what) + ", victim " + reach.what);
      const bool held = reach.reach != Reach::Free;
      fs::remove_all(folder);
      fs::remove_all(target);
      fs::remove_all(links);
      fs::remove_all(env_data() + "/Trash");
      fs::create_directories(folder);
      fs::create_directories(target);
      fs::create_directories(links);
      fs::create_directory_symlink(folder, links + "pics");
      fs::create_directory_symlink(target, links + "target");
      list.Picture_Records.resize(1);
      list.Picture_Count = 0;
      list.Selected_Count = 0;
      const bool renaming = operation.op == Op::Rename || operation.op == Op::Copy_Rename;
      // Renames name a.jpg "b.jpg" and c.jpg "x.jpg"; the others keep the names.
      const std::string into = operation.op == Op::Rename ? folder : target;
      const std::string into_link = links + (operation.op == Op::Rename ? "pics/" : "target/");
      const std::string victim_name = renaming ? "b.jpg" : "a.jpg";
      const std::string victim = into + victim_name;
      const std::string c_lands = into + (renaming ? "x.jpg" : "c.jpg");
      // The command's sources: through the link of their folder when it writes through it (a
      // rename writes into its picture's folder).
      const bool command_through_link = reach.reach == Reach::Command_Through_Link;
      const std::string sources =
          command_through_link && operation.op == Op::Rename ? links + "pics/" : folder;
      const std::string written_into = command_through_link ? into_link : into;
      const std::int32_t c = Add("c.jpg", sources), a = Add("a.jpg", sources);
      const std::int32_t a_key = Record(a).Picture_Key;
      testing::write_file(c_lands, "old");
      testing::write_file(victim, "victim");
      std::string held_folder = into;
      std::string held_name = victim_name;
      switch (reach.reach) {
        case Reach::Record_Through_Link: held_folder = into_link; break;
        case Reach::Record_Through_Dots:
          held_folder = into + "../" + Return_File_Name_Part(into.substr(0, into.size() - 1)) + "/";
          break;
        case Reach::Hard_Link:
          held_folder = links;
          held_name = "held.jpg";
          ASSERT_EQ(::link(victim.c_str(), (links + held_name).c_str()), 0);
          break;
        default: break;
      }
      const std::int32_t victim_record = Add_Record(held_folder, held_name);
      list.Picture_Records[victim_record].Picture_Lock = held ? Lock_Retouch : 0;
      questions.asked.clear();
      questions.answers = {Yes_To_All};
      if (held) script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
      const bool moving = operation.op == Op::Move || operation.op == Op::Drop_Move;
      if (held && moving) {
        script().expect_msgbox("Korvo was unable to move 1 of the selected pictures.",
                               platform::vbNo);
      }
      const std::vector<std::int32_t> keys = {Record(c).Picture_Key, a_key};
      switch (operation.op) {
        case Op::Rename: files.Rename_Pictures(keys, {"x.jpg", "b.jpg"}); break;
        case Op::Copy_Rename:
          files.Copy_Rename_Pictures(keys, {"x.jpg", "b.jpg"}, written_into);
          break;
        case Op::Copy:
        case Op::Move:
          Select({c, a});
          operation.op == Op::Copy ? files.Copy_Selected_To_Folder(written_into)
                                   : files.Move_Selected_To_Folder(written_into);
          break;
        case Op::Drop_Copy:
        case Op::Drop_Move:
          files.Drop_Files_On_Folder(written_into, moving ? 1 : 0,
                                     {folder + "c.jpg", folder + "a.jpg"});
          break;
      }
      EXPECT_EQ(questions.asked.size(), 1u) << "Yes to All answered the rest; held: no question";
      EXPECT_EQ(read_file(c_lands), "c.jpg") << "the rest of the command went on";
      const std::int32_t a_now = list.Picture_Key_To_Index(a_key);
      ASSERT_GE(a_now, 1);
      if (held) {
        EXPECT_EQ(read_file(victim), "victim");
        EXPECT_EQ(read_file(held_folder + held_name), "victim") << "the held file stays as it was";
        EXPECT_EQ(read_file(folder + "a.jpg"), "a.jpg") << "the source keeps its file";
        EXPECT_EQ(Record(a_now).Full_Path(), sources + "a.jpg");
        EXPECT_EQ(fs::exists(env_data() + "/Trash/files/" + Return_File_Name_Part(victim)), false)
            << "nothing of it went to the trash";
        EXPECT_EQ(Record(victim_record).Picture_Lock, Lock_Retouch);
        EXPECT_EQ(Record(victim_record).Full_Path(), held_folder + held_name);
      } else {
        EXPECT_EQ(read_file(victim), "a.jpg") << "a free file is replaced as before";
        EXPECT_EQ(Record(a_now).Full_Path(), victim);
      }
      EXPECT_TRUE(script().unmet().empty());
    }
  }
}

// A move takes its source's name away: a window holding the file by another name (here
// through a linked folder) would lose it, so that move is refused; a move of the held name
// itself carries its record, and the hold, along.
TEST_F(FileOperations, AMoveLeavesAFileAWindowHoldsByAnotherName) {
  const std::int32_t b = Add("b.jpg");
  fs::create_directory_symlink(folder, env().temp_dir() + "/link");
  const std::int32_t held = Add_Record(env().temp_dir() + "/link/", "b.jpg");
  list.Picture_Records[held].Picture_Lock = Lock_Retouch;
  Select({b});
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
  script().expect_msgbox("Korvo was unable to move 1 of the selected pictures.", platform::vbNo);
  files.Move_Selected_To_Folder(target);
  EXPECT_EQ(read_file(folder + "b.jpg"), "b.jpg");
  EXPECT_FALSE(fs::exists(target + "b.jpg"));
  EXPECT_EQ(Record(b).Picture_Folder, folder);

  Select({held});
  files.Move_Selected_To_Folder(target);
  EXPECT_EQ(read_file(target + "b.jpg"), "b.jpg");
  EXPECT_EQ(Record(held).Picture_Folder, target) << "the held record follows its file";
  EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);
}

// A picture of an album of links copied or moved onto its own folder, or a picture onto a
// folder of its name: the shell's refusal says why, nobody is asked to overwrite anything,
// and nothing changes.
TEST_F(FileOperations, ACopyOrMoveOntoItsOwnFileOrAFolderIsRefusedBeforeAnyQuestion) {
  const std::string album = env().temp_dir() + "/album/";
  fs::create_directories(album);
  testing::write_file(folder + "k.jpg", "picture");
  fs::create_symlink(folder + "k.jpg", album + "k.jpg");
  fs::create_directories(target + "k.jpg");
  testing::write_file(target + "k.jpg/k.jpg", "inside");
  const struct {
    const char* what;
    std::string into;
    const char* refusal;
  } cases[] = {
      {"a link onto the picture it names", folder, "The source and the destination are the same file"},
      {"onto a folder of its name", target, "is a folder, and a file does not replace a folder"},
  };
  for (const bool move : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (move ? ", moved" : ", copied"));
      questions.asked.clear();
      script().expect_msgbox(c.refusal, platform::vbOK);
      if (move) {
        script().expect_msgbox("Korvo was unable to move 1 of the selected pictures.",
                               platform::vbNo);
        EXPECT_EQ(files.Move_Paths_To_Folder({album + "k.jpg"}, c.into), 0);
      } else {
        EXPECT_EQ(files.Copy_Paths_To_Folder({album + "k.jpg"}, c.into), 0);
      }
      EXPECT_TRUE(questions.asked.empty());
      EXPECT_EQ(read_file(folder + "k.jpg"), "picture");
      EXPECT_TRUE(fs::is_symlink(album + "k.jpg"));
      EXPECT_EQ(read_file(target + "k.jpg/k.jpg"), "inside");
    }
  }
}

TEST_F(FileOperations, DroppedFilesAreCopiedOrMovedAndTheirRecordsFollowWithoutTheSelection) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg");
  const std::int32_t a_again = Add_Record(folder, "a.jpg");
  testing::write_file(folder + "loose.jpg", "loose");  // no picture of the list
  Select({b});
  files.Drop_Files_On_Folder(target, 0, {folder + "a.jpg", folder + "loose.jpg"});
  EXPECT_EQ(names_in(target), (std::vector<std::string>{"a.jpg", "loose.jpg"}));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg", "b.jpg", "loose.jpg"}));
  EXPECT_EQ(Record(a).Picture_Folder, target);
  EXPECT_EQ(Record(a_again).Picture_Folder, target);
  EXPECT_EQ(Record(b).Picture_Folder, folder);
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{b}));

  const std::string other = env().temp_dir() + "/other";  // no final "/"
  files.Drop_Files_On_Folder(other, 1, {folder + "b.jpg", folder + "loose.jpg"});  // Shift
  EXPECT_EQ(names_in(other), (std::vector<std::string>{"b.jpg", "loose.jpg"}));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Record(b).Picture_Folder, other + "/");
  EXPECT_EQ(Record(a).Picture_Folder, target) << "a record of another file stays";
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{b}));
  EXPECT_TRUE(questions.asked.empty());
}

TEST_F(FileOperations, AFileDroppedOnTheTrashIsRecycledAfterItsOwnConfirmation) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg"), held = Add("held.jpg");
  list.Picture_Records[held].Picture_Lock = Lock_Wand;
  Select({b, held});
  questions.answers = {Delete};
  files.Drop_Files_On_Trash({folder + "a.jpg"});
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_NE(questions.asked[0].find("Moving 1 pictures to the recycle bin."), std::string::npos);
  EXPECT_EQ(Trashed(), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.jpg", "held.jpg"}));
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{1, 2})) << "the selection follows its records";

  // A file an editing window holds is not recycled from a drop.
  questions.answers = {Delete};
  EXPECT_EQ(files.Recycle_Paths({folder + "held.jpg"}, true), 0);
  EXPECT_TRUE(fs::exists(folder + "held.jpg"));
  (void)a;
}

TEST_F(FileOperations, NothingChangesWhileAPickLetsMessagesThrough) {
  const std::int32_t a = Add("a.jpg");
  Select({a});
  Picture_List::Loop_Guard running(list);
  files.Drop_Files_On_Folder(target, 0, {folder + "a.jpg"});
  files.Drop_Files_On_Trash({folder + "a.jpg"});
  files.Discard_Selected_Pictures();
  files.Move_Selected_To_Folder(target);
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(names_in(target), std::vector<std::string>{});
  EXPECT_EQ(list.Picture_Count, 1);
}

// ---- Nothing lost when writing fails ----

struct Failure_Case {
  const char* what;
  bool move;
};

TEST_F(FileOperations, ACopyOrMoveIntoAFullDiskLeavesTheSourceAndNoPartialFile) {
  // A file system other than the source's, so that a move must copy the bytes.
  std::string away = "/dev/shm/korvo-full-XXXXXX";
  if (::mkdtemp(away.data()) == nullptr) GTEST_SKIP() << "no second file system";
  const std::string big(256 * 1024, 'p');
  for (const Failure_Case c : {Failure_Case{"copy", false}, Failure_Case{"move", true}}) {
    SCOPED_TRACE(c.what);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    host.log.clear();
    testing::write_file(folder + "big.jpg", big);
    const std::int32_t p = Add("big.jpg");
    Select({p});
    script().expect_msgbox("big.jpg", platform::vbOK);  // the shell says why
    if (c.move) script().expect_msgbox("unable to move 1 of", platform::vbYes);
    {
      struct rlimit old {};
      ::getrlimit(RLIMIT_FSIZE, &old);
      struct rlimit small = old;
      small.rlim_cur = 4096;
      auto* previous = ::signal(SIGXFSZ, SIG_IGN);
      ::setrlimit(RLIMIT_FSIZE, &small);
      if (c.move) {
        files.Move_Selected_To_Folder(away);
      } else {
        files.Copy_Selected_To_Folder(away);
      }
      ::setrlimit(RLIMIT_FSIZE, &old);
      ::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(read_file(folder + "big.jpg"), big);
    EXPECT_EQ(Record(p).Picture_Folder, folder);
    EXPECT_EQ(names_in(away), std::vector<std::string>{}) << "no partial or temporary file";
    if (c.move) {
      EXPECT_EQ(host.listed_failures, (std::vector<std::string>{folder + "big.jpg"}));
    }
  }
  fs::remove_all(away);
}

TEST_F(FileOperations, ACopyOrMoveIntoAReadOnlyFolderLeavesTheSource) {
  ::chmod(target.c_str(), 0555);
  for (const Failure_Case c : {Failure_Case{"copy", false}, Failure_Case{"move", true}}) {
    SCOPED_TRACE(c.what);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    const std::int32_t p = Add("a.jpg");
    Select({p});
    const int result = platform::test::run_unprivileged(env().temp_dir(), [&] {
      // The shell says why; a move then offers its failure list.
      script().expect_msgbox("a.jpg", platform::vbOK);
      if (c.move) script().expect_msgbox("unable to move 1 of", platform::vbYes);
      host.listed_failures.clear();
      const std::int32_t done = c.move ? files.Move_Paths_To_Folder({folder + "a.jpg"}, target)
                                       : files.Copy_Paths_To_Folder({folder + "a.jpg"}, target);
      int bits = done == 0 ? 1 : 0;
      if (Record(p).Picture_Folder == folder) bits |= 2;
      if (!c.move || host.listed_failures == std::vector<std::string>{folder + "a.jpg"}) bits |= 4;
      return bits;
    });
    if (result == platform::test::kCannotDrop) GTEST_SKIP() << "cannot run unprivileged";
    EXPECT_EQ(result, 7) << "1 nothing done, 2 record kept, 4 move listed as failed";
    EXPECT_EQ(read_file(folder + "a.jpg"), "a.jpg");
    EXPECT_EQ(names_in(target), std::vector<std::string>{});
  }
  ::chmod(target.c_str(), 0755);
}

// ---- Removal ----

TEST_F(FileOperations, DiscardKeepsHeldPicturesAndTheTopRowAsCloseAsTheRowsAllow) {
  // 4 per row, the view scrolled to row 2 (pictures 9 .. 16 visible).
  const struct {
    const char* what;
    std::vector<std::int32_t> discard;
    std::int32_t top_row;
  } cases[] = {
      {"two above the view: picture 9 becomes the 7th, in row 1", {1, 2}, 1},
      {"a row above the view: picture 9 heads row 1", {4, 1, 2, 3}, 1},
      {"all above the view", {1, 2, 3, 4, 5, 6, 7, 8}, 0},
      {"only pictures in and below the view", {20, 9, 10}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    for (int i = 1; i <= 20; ++i) Add_Record(folder, "p" + std::to_string(i) + ".jpg");
    host.top_row = 2;
    list.Selected_Count = 0;
    for (std::int32_t i : c.discard) list.Set_Index_Selected(i, true);
    files.Discard_Selected_Pictures();
    EXPECT_EQ(host.top_row, c.top_row);
    EXPECT_EQ(list.Picture_Count, 20 - static_cast<std::int32_t>(c.discard.size()));
    EXPECT_EQ(list.Selected_Count, 0);
  }
  // A held picture stays, selected, and files are never touched.
  list.Picture_Records[3].Picture_Lock = Lock_Zoom_View;
  const std::int32_t key3 = Record(3).Picture_Key;
  Select({3, 1});
  files.Discard_Selected_Pictures();
  EXPECT_EQ(Record(2).Picture_Key, key3);
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(host.logged("StopShow"));
}

// A symbolic link of a folder (relative or absolute) dropped with Shift on a folder of the tree
// while a window holds a picture through it: the link moves, and the held record follows it to
// its new name, so the picture is still held. Recycling it, moving another file of its name
// onto it, or a second window on it are each refused with the locked message.
TEST_F(FileOperations, ALinkOfAFolderMovedCarriesTheRecordsOfThePicturesHeldThroughIt) {
  for (const bool relative : {true, false}) {
    SCOPED_TRACE(relative ? "a relative link" : "an absolute link");
    const std::string base = env().temp_dir() + (relative ? "/relative/" : "/absolute/");
    const std::string pics = base + "pics/", tree = base + "tree/";
    fs::create_directories(pics);
    fs::create_directories(tree);
    fs::create_directories(base + "other");
    testing::write_file(pics + "a.jpg", "picture a");
    testing::write_file(base + "other/a.jpg", "other a");
    fs::create_directory_symlink(relative ? "pics" : base + "pics", base + "album");
    const std::int32_t held = Add_Record(base + "album/", "a.jpg");
    list.Picture_Records[held].Picture_Lock = Lock_Retouch;

    files.Drop_Files_On_Folder(tree, 1, {base + "album"});

    EXPECT_TRUE(fs::is_symlink(tree + "album"));
    EXPECT_EQ(Record(held).Full_Path(), tree + "album/a.jpg");
    EXPECT_EQ(read_file(Record(held).Full_Path()), "picture a");
    EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);

    questions.answers = {Delete};
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    EXPECT_EQ(files.Recycle_Paths({pics + "a.jpg"}, false), 0);
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    script().expect_msgbox("Korvo was unable to move 1 of the selected pictures.", platform::vbNo);
    EXPECT_EQ(files.Move_Paths_To_Folder({base + "other/a.jpg"}, pics), 0);
    EXPECT_EQ(read_file(pics + "a.jpg"), "picture a");
    EXPECT_EQ(read_file(base + "other/a.jpg"), "other a");

    const std::int32_t second = Add_Record(pics, "a.jpg");
    Select({second});
    std::vector<std::int32_t> keys;
    std::int32_t count = 0;
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    list.Return_Usable_Picture_Keys(keys, count, 1, 0, 1, true);
    EXPECT_EQ(count, 0) << "a second window does not get the held picture";
    list.Picture_Records[held].Picture_Lock = 0;
  }
}

// A folder and a picture inside it dropped together with Shift: the picture goes along with its
// folder, and that is no failure.
TEST_F(FileOperations, APictureThatWentAlongWithItsFolderIsNoFailedMove) {
  fs::create_directories(folder + "sub");
  const std::int32_t x = Add("x.jpg", folder + "sub/");

  files.Drop_Files_On_Folder(target, 1, {folder + "sub", folder + "sub/x.jpg"});

  EXPECT_EQ(read_file(target + "sub/x.jpg"), "x.jpg");
  EXPECT_FALSE(fs::exists(folder + "sub"));
  EXPECT_EQ(Record(x).Full_Path(), target + "sub/x.jpg");
  EXPECT_TRUE(host.listed_failures.empty());
}

}  // namespace
}  // namespace korvo
