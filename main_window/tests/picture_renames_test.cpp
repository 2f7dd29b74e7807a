// The rename and slide-time dialogs' answers applied to real files: copies under new names
// (a window's hold going along with its record), renames in place with the file being replaced sent to the trash first, names that would
// leave their folder refused, copies and renames onto the picture's own file by another name
// or onto a folder, read-only files, and slide times.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main_window/testing/change_during_box.h"
#include "main_window/testing/file_operations_fixture.h"
#include "platform/core/testing/bind_mount.h"

namespace korvo::picture_renames_test {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_file;

constexpr std::int32_t Yes = 1, Yes_To_All = 2, No = 3, Cancel = 4;

class PictureRenames : public testing::File_Operations_Test {
 protected:
  std::int32_t Key(std::int32_t index) const { return Record(index).Picture_Key; }
};

TEST_F(PictureRenames, CopyRenameCopiesUnderTheNewNamesAndTheRecordsNameTheCopies) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg"), c = Add("c.jpg");
  list.Slide_Show_File = "/shows/s.kvs";
  testing::write_file(target + "b.jpg", "old b");
  questions.answers = {No};
  files.Copy_Rename_Pictures({Key(a), Key(b), Key(c)}, {"beach.jpg", "", "C.JPG"}, target);
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "Korvo - Rename/Copy File Overwrite | Do you wish to overwrite " +
                                    target + "b.jpg\r\n with " + folder + "b.jpg?");
  EXPECT_EQ(names_in(target), (std::vector<std::string>{"C.JPG", "b.jpg", "beach.jpg"}));
  EXPECT_EQ(read_file(target + "beach.jpg"), "a.jpg");
  EXPECT_EQ(read_file(target + "b.jpg"), "old b");
  EXPECT_EQ(Record(a).Full_Path(), target + "beach.jpg");
  EXPECT_EQ(Record(b).Full_Path(), folder + "b.jpg") << "answered No";
  EXPECT_EQ(Record(c).Full_Path(), target + "C.JPG");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_TRUE(list.Slide_Show_Modified);
}

// The record a window holds names the copy afterwards, and the hold goes with it: the copy is
// the held file (a copy onto it is refused as locked), while another record of the picture
// stays on the picture. A picture another program rewrote after the window opened it is copied
// with those bytes: the hold keeps what the window opened, so its save over the copy asks first.
TEST_F(PictureRenames, CopyRenameCarriesAHoldToTheCopy) {
  struct Row {
    const char* what;
    const char* picture;
    const char* copy;
    const char* other_picture;  // copied onto the copy's name after
    bool rewritten;             // by another program after the window opened the picture
  };
  for (const Row& row : {Row{"as the window opened it", "a.jpg", "beach.jpg", "b.jpg", false},
                         Row{"rewritten meanwhile", "c.jpg", "sea.jpg", "d.jpg", true}}) {
    SCOPED_TRACE(row.what);
    const std::int32_t held = Add(row.picture), other = Add_Record(folder, row.picture);
    list.Set_Form_Enabled_Pictures_Locked(false, true, std::vector<std::int32_t>{Key(held)},
                                          Lock_Retouch);
    if (row.rewritten) testing::write_file(folder + row.picture, "another program's bytes");
    const std::string copy = target + row.copy;
    files.Copy_Rename_Pictures({Key(held)}, {row.copy}, target);
    EXPECT_EQ(read_file(copy), read_file(folder + row.picture));
    EXPECT_EQ(Record(held).Full_Path(), copy);
    EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);
    EXPECT_EQ(Record(held).Held_File_Path, copy);
    EXPECT_EQ(Record(other).Full_Path(), folder + row.picture);
    EXPECT_EQ(list.Held_File_Replaced(held), row.rewritten) << "the save asks first";

    const std::int32_t free_picture = Add(row.other_picture);
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    files.Copy_Rename_Pictures({Key(free_picture)}, {row.copy}, target);
    EXPECT_EQ(read_file(copy), read_file(folder + row.picture));
    EXPECT_TRUE(questions.asked.empty());
  }
}

TEST_F(PictureRenames, CopyRenameWithoutANewNameIntoThePicturesOwnFolderDoesNothing) {
  const std::int32_t a = Add("a.jpg");
  files.Copy_Rename_Pictures({Key(a)}, {""}, folder);
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Record(a).Full_Path(), folder + "a.jpg");
}

TEST_F(PictureRenames, RenamingOntoAnExistingFileAsksAndLeavesThatFileInTheTrash) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg");
  const std::int32_t b_key = Key(b);
  list.Slide_Show_File = "/shows/s.kvs";
  questions.answers = {Yes};
  files.Rename_Pictures({Key(a)}, {"b.jpg"});
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "Korvo - Rename File Overwrite | Do you wish to overwrite " +
                                    folder + "b.jpg\r\n with " + folder + "a.jpg?");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"b.jpg"}));
  EXPECT_EQ(read_file(folder + "b.jpg"), "a.jpg");
  EXPECT_EQ(Trashed(), (std::vector<std::string>{"b.jpg"}));
  EXPECT_EQ(read_file(env_data() + "/Trash/files/b.jpg"), "b.jpg") << "restorable";
  // The record of the replaced file left with it; the renamed one names its new name.
  ASSERT_EQ(list.Picture_Count, 1);
  EXPECT_NE(Record(1).Picture_Key, b_key);
  EXPECT_EQ(Record(1).Picture_File_Name, "b.jpg");
  EXPECT_TRUE(list.Slide_Show_Modified);
}

TEST_F(PictureRenames, AnswersNoCancelAndYesToAllAndANameInAnotherCase) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg"), c = Add("c.jpg"), d = Add("d.jpg");
  Add("x.jpg");
  Add("y.jpg");
  // No for a, Yes to All for b (c then replaces y without a question), d only changes case.
  questions.answers = {No, Yes_To_All};
  files.Rename_Pictures({Key(a), Key(b), Key(c), Key(d)}, {"x.jpg", "x.jpg", "y.jpg", "D.jpg"});
  EXPECT_EQ(questions.asked.size(), 2u);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"D.jpg", "a.jpg", "x.jpg", "y.jpg"}));
  EXPECT_EQ(read_file(folder + "x.jpg"), "b.jpg");
  EXPECT_EQ(read_file(folder + "y.jpg"), "c.jpg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "x.jpg", "y.jpg", "D.jpg"}));

  // Cancel ends the run; what was renamed before keeps its new name.
  const std::int32_t first = 2, second = 3;  // x.jpg, y.jpg
  questions.asked.clear();
  questions.answers = {Cancel};
  files.Rename_Pictures({Key(first), Key(second)}, {"e.jpg", "a.jpg"});
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"D.jpg", "a.jpg", "e.jpg", "y.jpg"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "e.jpg", "y.jpg", "D.jpg"}));
}

TEST_F(PictureRenames, NamesThatWouldLeaveTheFolderAreRefusedWithAMessage) {
  const std::int32_t a = Add("a.jpg");
  for (const std::string name : {"../x.jpg", "a/b.jpg", ".", ".."}) {
    SCOPED_TRACE(name);
    script().expect_msgbox("'" + name + "' cannot be the new name of " + folder + "a.jpg",
                           platform::vbOK);
    files.Rename_Pictures({Key(a)}, {name});
    script().expect_msgbox("'" + name + "' cannot be the new name of " + folder + "a.jpg",
                           platform::vbOK);
    files.Copy_Rename_Pictures({Key(a)}, {name}, target);
  }
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(names_in(target), std::vector<std::string>{});
  EXPECT_EQ(names_in(env().temp_dir()),
            (std::vector<std::string>{"cache", "config", "data", "home", "pics", "runtime",
                                      "target"}))
      << "nothing was made beside the folders";
  EXPECT_EQ(Record(a).Full_Path(), folder + "a.jpg");
}

// A copy onto the picture's own file by another name, or onto a folder named like it, is
// refused by the shell before anyone is asked to overwrite (a Yes waits, in case they were);
// a linked picture copied elsewhere arrives as the picture.
TEST_F(PictureRenames, CopyRenameOntoThePicturesOwnFileOrAFolderIsRefusedWithoutAQuestion) {
  const std::string album = env().temp_dir() + "/album/";
  const std::string links = env().temp_dir() + "/links/";
  fs::create_directories(album);
  fs::create_directories(links);
  fs::create_symlink("../pics/k.jpg", album + "k.jpg");
  fs::create_directory_symlink(folder, links + "pics");
  const std::string same_file = "The source and the destination are the same file.";
  struct Case {
    const char* relation;
    std::string record_folder;
    std::string into;
    std::string refusal;  // "" when the copy is made
  };
  const Case cases[] = {
      {"a link to the picture, into the picture's folder", album, folder, "Cannot copy 'k.jpg': " + same_file},
      {"the picture, into a link of its folder", folder, links + "pics/", "Cannot copy 'k.jpg': " + same_file},
      {"onto a folder named like it", folder, target,
       "Cannot copy 'k.jpg': " + target + "k.jpg is a folder, and a file does not replace a folder."},
      {"a link to the picture, into another folder", album, env().temp_dir() + "/elsewhere/", ""},
  };
  fs::create_directories(target + "k.jpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relation);
    const std::int32_t k = Add("k.jpg", c.record_folder);
    questions.asked.clear();
    questions.answers = {Yes};
    if (!c.refusal.empty()) script().expect_msgbox(c.refusal, platform::vbOK);
    files.Copy_Rename_Pictures({Key(k)}, {""}, c.into);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(read_file(folder + "k.jpg"), "k.jpg") << "the picture is kept";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "k.jpg")));
    EXPECT_EQ(Record(k).Full_Path(), c.refusal.empty() ? c.into + "k.jpg" : c.record_folder + "k.jpg");
    if (c.refusal.empty()) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.into + "k.jpg"))) << "the picture, not a link";
      EXPECT_EQ(read_file(c.into + "k.jpg"), "k.jpg");
    }
  }
  EXPECT_TRUE(fs::is_empty(target + "k.jpg"));
}

// Two pictures copied under one new name in one Copy/Rename: the second never replaces the copy
// the first has just made, even after Yes to All (given for a file that was there before); the
// shell says why and nobody is asked.
TEST_F(PictureRenames, CopyRenameNeverReplacesACopyItHasJustMade) {
  const std::string other = env().temp_dir() + "/other/";
  const std::int32_t old = Add("old.jpg"), a = Add("a.jpg"), b = Add("a.jpg", other);
  testing::write_file(other + "a.jpg", "other a");
  testing::write_file(target + "old.jpg", "there before");
  questions.answers = {Yes_To_All};
  script().expect_msgbox("Cannot copy 'a.jpg': " + target +
                             "trip.jpg was put there by this same command",
                         platform::vbOK);
  files.Copy_Rename_Pictures({Key(old), Key(a), Key(b)}, {"", "trip.jpg", "trip.jpg"}, target);
  EXPECT_EQ(questions.asked.size(), 1u) << "only about the file there before";
  EXPECT_EQ(read_file(target + "old.jpg"), "old.jpg");
  EXPECT_EQ(read_file(target + "trip.jpg"), "a.jpg");
  EXPECT_EQ(read_file(other + "a.jpg"), "other a");
  EXPECT_EQ(Record(a).Full_Path(), target + "trip.jpg");
  EXPECT_EQ(Record(b).Full_Path(), other + "a.jpg");
}

// A rename onto the picture's own file by another name (a link renamed onto the picture it
// names, the picture onto a link naming it) or onto a folder is refused by the shell before
// anyone is asked to overwrite: nothing goes to the trash and both names stay as they were.
TEST_F(PictureRenames, RenameOntoThePicturesOwnFileOrAFolderIsRefusedWithoutAQuestion) {
  testing::write_file(folder + "k.jpg", "k.jpg");
  fs::create_symlink("k.jpg", folder + "lk.jpg");
  fs::create_directories(folder + "shelf");
  const std::string same_file = "The source and the destination are the same file.";
  struct Case {
    const char* relation;
    const char* from;
    const char* to;
    std::string refusal;
  };
  const Case cases[] = {
      {"a link renamed onto the picture it names", "lk.jpg", "k.jpg",
       "Cannot rename 'lk.jpg': " + same_file},
      {"the picture renamed onto a link naming it", "k.jpg", "lk.jpg",
       "Cannot rename 'k.jpg': " + same_file},
      {"onto a folder", "k.jpg", "shelf",
       "Cannot rename 'k.jpg': " + folder + "shelf is a folder, and a file does not replace a folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relation);
    const std::int32_t picture = Add(c.from);
    questions.answers = {Yes};
    script().expect_msgbox(c.refusal, platform::vbOK);
    files.Rename_Pictures({Key(picture)}, {c.to});
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(Trashed().empty());
    EXPECT_EQ(read_file(folder + "k.jpg"), "k.jpg");
    EXPECT_EQ(fs::read_symlink(folder + "lk.jpg"), "k.jpg");
    EXPECT_EQ(Record(picture).Picture_File_Name, c.from);
  }
}

// Where letter case makes no difference (a camera's card), A.jpg is a.jpg's own entry; such a
// file system cannot be mounted here, so a bind mount of a.jpg over A.jpg stands in for that
// second name of one entry with one link. Renaming to it replaces nothing: no question, and the
// picture never goes to the trash. The stand-in's second name is a mount point, which no
// rename may take, so the shell's last step fails there, is told, and the picture keeps its
// first name.
TEST_F(PictureRenames, RenamingToAnotherNameOfThePicturesOwnEntrySendsNothingToTheTrash) {
  const std::int32_t a = Add("a.jpg");
  testing::write_file(folder + "A.jpg", "");
  platform::testing::Bind_Mount same_entry(folder + "a.jpg", folder + "A.jpg");
  if (!same_entry.mounted()) GTEST_SKIP() << "this process may not mount";
  questions.answers = {Yes};
  script().expect_msgbox("Cannot rename 'a.jpg'", platform::vbOK);
  files.Rename_Pictures({Key(a)}, {"A.jpg"});
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_TRUE(Trashed().empty());
  EXPECT_EQ(read_file(folder + "a.jpg"), "a.jpg");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"A.jpg", "a.jpg"})) << "no name left over";
  EXPECT_EQ(list.Picture_Count, 1);
}

// The same stand-in, where the second step fails and so does the step back (both made to fail
// here): the picture stays under the temporary name. The message says which, and the record
// names the picture there, so it is not lost from the list.
TEST_F(PictureRenames, ANewSpellingStuckUnderItsTemporaryNameKeepsTheRecordOnIt) {
  const std::int32_t a = Add("a.jpg");
  testing::write_file(folder + "A.jpg", "");
  platform::testing::Bind_Mount same_entry(folder + "a.jpg", folder + "A.jpg");
  if (!same_entry.mounted()) GTEST_SKIP() << "this process may not mount";
  const auto previous =
      platform::shell::set_rename_step([](const std::string& from, const std::string& to) {
        if (to.find("/.korvo-rename-") == std::string::npos) return EIO;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
      });
  script().expect_msgbox("It could not get its name back and is now " + folder + ".korvo-rename-",
                         platform::vbOK);
  files.Rename_Pictures({Key(a)}, {"A.jpg"});
  platform::shell::set_rename_step(previous);
  EXPECT_TRUE(Record(a).Picture_File_Name.starts_with(".korvo-rename-"))
      << Record(a).Picture_File_Name;
  EXPECT_EQ(Record(a).Picture_Folder, folder);
  EXPECT_EQ(read_file(Record(a).Full_Path()), "a.jpg");
}

// A rename takes its source's name away, as a move does: a window holding the file by another
// name (here through a linked folder) would lose it, so that rename is refused with the locked
// message, before anyone is asked, and nothing changes; a rename of the held name itself carries
// its record, and the hold, along.
TEST_F(PictureRenames, ARenameLeavesAFileAWindowHoldsByAnotherName) {
  const std::int32_t b = Add("b.jpg");
  Add("c.jpg");
  const std::string link = env().temp_dir() + "/link/";
  fs::create_directory_symlink(folder, env().temp_dir() + "/link");
  const std::int32_t held = Add_Record(link, "b.jpg");
  list.Picture_Records[held].Picture_Lock = Lock_Retouch;
  for (const std::string name : {"d.jpg", "c.jpg"}) {
    SCOPED_TRACE(name);
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    files.Rename_Pictures({Key(b)}, {name});
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"b.jpg", "c.jpg"}));
    EXPECT_EQ(read_file(folder + "b.jpg"), "b.jpg");
    EXPECT_EQ(Record(b).Picture_File_Name, "b.jpg");
    EXPECT_TRUE(Trashed().empty());
  }

  files.Rename_Pictures({Key(held)}, {"d.jpg"});
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"c.jpg", "d.jpg"}));
  EXPECT_EQ(Record(held).Full_Path(), link + "d.jpg") << "the held record follows its file";
  EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);
  EXPECT_EQ(Record(held).Held_File_Path, link + "d.jpg");
}

TEST_F(PictureRenames, AReadOnlyFileIsRenamedOnlyWhenTheUserAgrees) {
  const std::int32_t a = Add("a.jpg");
  ::chmod((folder + "a.jpg").c_str(), 0444);
  script().expect_msgbox("a.jpg is Read-only, do you wish to rename?", platform::vbNo);
  files.Rename_Pictures({Key(a)}, {"b.jpg"});
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(Record(a).Picture_File_Name, "a.jpg");
  script().expect_msgbox("a.jpg is Read-only, do you wish to rename?", platform::vbYes);
  files.Rename_Pictures({Key(a)}, {"b.jpg"});
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"b.jpg"}));
  EXPECT_EQ(Record(a).Picture_File_Name, "b.jpg");
}

// The read-only question over the source is a question like the overwrite one: another program
// may put a picture under the new name while it is open. The new name is judged again after it:
// a picture a window holds is refused with the locked message, any other is asked about, and
// the answer No renames nothing; either way the picture put there keeps its bytes.
TEST_F(PictureRenames, ANewNameChangedDuringTheReadOnlyQuestionIsJudgedAgain) {
  struct Case {
    const char* what;
    bool held;
  };
  for (const Case& c : {Case{"a picture a window holds", true}, Case{"a free picture", false}}) {
    SCOPED_TRACE(c.what);
    const std::string moved = c.held ? "held.jpg" : "free.jpg";
    const std::int32_t a = Add("a.jpg");
    const std::int32_t other = Add(moved);
    if (c.held) list.Picture_Records[other].Picture_Lock = Lock_Retouch;
    ::chmod((folder + "a.jpg").c_str(), 0444);
    script().expect_msgbox("a.jpg is Read-only, do you wish to rename?", platform::vbYes);
    if (c.held) script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    if (!c.held) questions.answers = {No};
    {
      testing::Change_During_Box box("is Read-only", [&] {
        fs::rename(folder + moved, folder + "b.jpg");
      }, script());
      files.Rename_Pictures({Key(a)}, {"b.jpg"});
      EXPECT_TRUE(box.changed());
    }
    if (c.held) {
      EXPECT_TRUE(questions.asked.empty());
    } else {
      ASSERT_EQ(questions.asked.size(), 1u);
      EXPECT_NE(questions.asked[0].find("Do you wish to overwrite " + folder + "b.jpg"),
                std::string::npos);
    }
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(read_file(folder + "a.jpg"), "a.jpg");
    EXPECT_EQ(read_file(folder + "b.jpg"), moved) << "the picture put there keeps its bytes";
    EXPECT_TRUE(Trashed().empty());
    // The next case starts from an empty folder and list.
    fs::remove(folder + "a.jpg");
    fs::remove(folder + "b.jpg");
    list.Picture_Records[other].Picture_Lock = 0;
    list.Picture_Count = 0;
    questions.asked.clear();
  }
}

TEST_F(PictureRenames, SlideTimesReachTheRecordsOfKeysStillInTheList) {
  const std::int32_t a = Add("a.jpg"), b = Add("b.jpg");
  list.Slide_Show_File = "/shows/s.kvs";
  files.Set_Picture_Slide_Times({Key(b), 999, Key(a)}, {4.5f, 7.0f, 0.0f});
  EXPECT_FLOAT_EQ(Record(b).Picture_Interval_In_Seconds, 4.5f);
  EXPECT_FLOAT_EQ(Record(a).Picture_Interval_In_Seconds, 0.0f);
  EXPECT_TRUE(list.Slide_Show_Modified);
  EXPECT_TRUE(host.logged("Busy") && host.logged("NotBusy"));
}

}  // namespace
}  // namespace korvo::picture_renames_test
