/*
 * Runs Recycle on real files in a temporary folder and checks what lands in the trash, what stays
 * behind, and what the user was asked or told. The fixture points the environment at a temporary
 * home, so the home trash starts out missing in each test. A second fixture replaces the mount
 * table, so that one folder counts as a separate mount with a trash of its own. Failure cases
 * expect the item to be still in place and the exact error text.
 */
#include "platform/core/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/core/mounts.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/core/testing/std_regex.h"

namespace platform::shell {
namespace {

using testing::exists_no_follow;
using testing::names_in;
using testing::read_file;
using testing::RecordingUi;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// A temporary home with its own data and config folders, and pictures beside it.
class TrashRecycle : public ::testing::Test {
 protected:
  // Must stay the first member: the environment values below are built from its path, and members
  // are initialized in declaration order.
  TempDir tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "home/.local/share"};
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "home/.config"};
  // Keeps local time equal to UTC, so the DeletionDate that Recycle writes can be compared with
  // utc_stamp.
  ScopedEnv tz{"TZ", "UTC"};
  // Recycle gets no reference to this object; the tests set its answers here and read back the
  // questions, errors and progress it recorded.
  RecordingUi ui;

  std::string trash() const { return tmp / "home/.local/share/Trash"; }

  // The lines of an info file.
  static std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = read_file(path);
    // A final newline adds no empty entry: "a\nb\n" gives two lines, because start then equals the
    // size and the loop ends. The line count in the tests is therefore exact.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      // On a last line without a newline, end is npos; the length is then huge and substr clamps
      // it to the rest of the text.
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }
};

// Fields run from year to second with fixed widths and leading zeros, so comparing two stamps as
// strings also compares them in time.
std::string utc_stamp(std::time_t t) {
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

TEST_F(TrashRecycle, FileGoesToTheHomeTrashWithItsInfo) {
  const std::string picture = tmp / "pictures/Beach day 100%.jpg";
  write_file(picture, "jpeg bytes");
  // The clock may tick during the call, so the deletion time is checked against a range, taken
  // just before and just after, instead of one value.
  const std::string before = utc_stamp(std::time(nullptr));

  // The second argument asks for a confirmation, the third for progress reports; with both off the
  // move has to happen without a question.
  ASSERT_TRUE(Recycle(picture, false, false));
  const std::string after = utc_stamp(std::time(nullptr));

  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ui.questions.empty()) << "no question without confirm";
  EXPECT_FALSE(exists_no_follow(picture));
  EXPECT_EQ(read_file(trash() + "/files/Beach day 100%.jpg"), "jpeg bytes");
  const auto lines = lines_of(trash() + "/info/Beach day 100%.jpg.trashinfo");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Trash Info]");
  // The stored name keeps its space and percent sign, but in the Path line they become %20 and
  // %25. Slashes stay as they are.
  EXPECT_EQ(lines[1], "Path=" + tmp.path() + "/pictures/Beach%20day%20100%25.jpg");
  ASSERT_TRUE(std::regex_match(lines[2], std::regex("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")))
      << lines[2];
  // 13 is the length of "DeletionDate=", so what remains is the bare stamp.
  const std::string stamp = lines[2].substr(13);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);

  struct stat st {};
  ASSERT_EQ(::stat(trash().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions; 0700 gives group and others no
  // access.
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the trash is the user's own";
}

TEST_F(TrashRecycle, PathLineEscapesNonAsciiAndReservedBytes) {
  const std::string picture = tmp / "pictures/caf\xC3\xA9 #1&2.jpg";
  write_file(picture, "x");
  ASSERT_TRUE(Recycle(picture, false, false));
  const auto lines = lines_of(trash() + "/info/caf\xC3\xA9 #1&2.jpg.trashinfo");
  ASSERT_GE(lines.size(), 2u);
  // Escaping goes byte by byte: the two bytes of the accented letter become %C3%A9, '#' becomes
  // %23 and '&' becomes %26. The digits after them are literal, so "%231" reads as '#' and then 1.
  EXPECT_EQ(lines[1], "Path=" + tmp.path() + "/pictures/caf%C3%A9%20%231%262.jpg");
}

TEST_F(TrashRecycle, SecondItemOfTheSameNameIsNumberedBeforeItsExtension) {
  struct Case {
    const char* name;
    const char* second;
    const char* third;
  };
  // Numbering starts at 2 and goes before the last dot, so archive.tar.gz becomes
  // archive.tar.2.gz. A leading dot doesn't start an extension, which is why .hidden gets its
  // number at the end.
  const Case cases[] = {
      {"photo.jpg", "photo.2.jpg", "photo.3.jpg"},
      {"archive.tar.gz", "archive.tar.2.gz", "archive.tar.3.gz"},
      {"README", "README.2", "README.3"},
      {".hidden", ".hidden.2", ".hidden.3"},
  };
  for (const auto& c : cases) {
    const std::string picture = tmp / "pictures/" + c.name;
    // The same path can be written again each round because the previous Recycle moved the file
    // away. The distinct contents show which round ended up under which name.
    for (const char* content : {"first", "second", "third"}) {
      write_file(picture, content);
      ASSERT_TRUE(Recycle(picture, false, false)) << c.name;
    }
    EXPECT_EQ(read_file(trash() + "/files/" + c.name), "first") << c.name;
    EXPECT_EQ(read_file(trash() + "/files/" + c.second), "second") << c.name;
    EXPECT_EQ(read_file(trash() + "/files/" + c.third), "third") << c.name;
    // The info file has to carry the same number as the item, since the shared name is what ties
    // the two together.
    EXPECT_TRUE(exists_no_follow(trash() + "/info/" + c.second + ".trashinfo")) << c.name;
    EXPECT_TRUE(exists_no_follow(trash() + "/info/" + c.third + ".trashinfo")) << c.name;
  }
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(TrashRecycle, ItemLeftInTheTrashWithoutInfoIsNotOverwritten) {
  write_file(trash() + "/files/photo.jpg", "left by another program");
  // Makes the info folder exist beforehand without an entry for photo.jpg, so the name is free in
  // info but taken in files. The collision can therefore be noticed only on the files side.
  write_file(trash() + "/info/.keep", "");
  const std::string picture = tmp / "pictures/photo.jpg";
  write_file(picture, "mine");

  ASSERT_TRUE(Recycle(picture, false, false));
  EXPECT_EQ(read_file(trash() + "/files/photo.jpg"), "left by another program");
  EXPECT_EQ(read_file(trash() + "/files/photo.2.jpg"), "mine");
  EXPECT_EQ(names_in(trash() + "/info"), (std::vector<std::string>{".keep", "photo.2.jpg.trashinfo"}))
      << "the info file of the name that was skipped is removed again";
}

TEST_F(TrashRecycle, FolderGoesToTheTrashWithEverythingInIt) {
  write_file(tmp / "pictures/2023/summer/a.jpg", "a");
  write_file(tmp / "pictures/2023/b.jpg", "b");
  // The trailing slash must not produce an empty item name: the trash entry and the question both
  // use "2023".
  ASSERT_TRUE(Recycle(tmp / "pictures/2023/", true, true));
  EXPECT_FALSE(exists_no_follow(tmp / "pictures/2023"));
  EXPECT_EQ(read_file(trash() + "/files/2023/summer/a.jpg"), "a");
  EXPECT_EQ(read_file(trash() + "/files/2023/b.jpg"), "b");
  EXPECT_TRUE(exists_no_follow(trash() + "/info/2023.trashinfo"));
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Are you sure you want to move '2023' to the Trash?"});
  // A folder counts as one item however much it holds: two files inside, yet progress goes from 0
  // of 1 to 1 of 1.
  EXPECT_EQ(ui.progress_reports, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}, {1, 1}}));
}

TEST_F(TrashRecycle, LinkGoesToTheTrashAndWhatItPointsAtStays) {
  write_file(tmp / "pictures/real.jpg", "real");
  ASSERT_EQ(::symlink("real.jpg", (tmp / "pictures/shortcut.jpg").c_str()), 0);
  ASSERT_TRUE(Recycle(tmp / "pictures/shortcut.jpg", false, false));
  EXPECT_EQ(read_file(tmp / "pictures/real.jpg"), "real");
  struct stat st {};
  // The link target is relative, so from inside the trash it points at nothing. lstat looks at the
  // link itself, where stat would fail.
  ASSERT_EQ(::lstat((trash() + "/files/shortcut.jpg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(TrashRecycle, DecliningOrCancellingLeavesEverythingAlone) {
  struct Case {
    const char* name;
    bool confirm;
    bool progress;
    bool answer_yes;
    bool keep_going;
    bool moved;
  };
  // The row that does move the file has to be last: it creates the trash, and the rows before it
  // expect that no trash exists.
  const Case cases[] = {
      {"confirm answered No", true, false, false, true, false},
      {"cancelled at the start of progress", false, true, true, false, false},
      {"confirm answered Yes", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    const std::string picture = tmp / "pictures/keep.jpg";
    write_file(picture, "keep");
    // Both answers are set again for each row, because the same ui object serves the whole loop.
    ui.answer_yes = c.answer_yes;
    ui.keep_going = c.keep_going;
    EXPECT_EQ(Recycle(picture, c.confirm, c.progress), c.moved) << c.name;
    EXPECT_EQ(exists_no_follow(picture), !c.moved) << c.name;
    EXPECT_EQ(exists_no_follow(trash()), c.moved) << c.name << ": no trash made before the answer";
    EXPECT_TRUE(ui.errors.empty()) << c.name;
  }
}

TEST_F(TrashRecycle, WithoutAUsableHomeTrashNothingIsDeleted) {
  // A regular file where the data folder should be stops even root from making a trash.
  ScopedEnv blocked{"XDG_DATA_HOME", tmp / "not-a-folder"};
  write_file(tmp / "not-a-folder", "");
  const std::string picture = tmp / "pictures/precious.jpg";
  write_file(picture, "precious");

  EXPECT_FALSE(Recycle(picture, false, false));
  EXPECT_EQ(read_file(picture), "precious");
  // The message names the item without its folder. ENOTDIR arises because the trash path runs
  // through a regular file.
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot move 'precious.jpg' to the Trash: " +
                                                std::string(std::strerror(ENOTDIR)) + ". Nothing was deleted."});
}

TEST_F(TrashRecycle, MissingItemIsReported) {
  // Confirmation is on here, so an empty question list shows that the item's existence is checked
  // before the user is asked.
  EXPECT_FALSE(Recycle(tmp / "pictures/gone.jpg", true, false));
  EXPECT_TRUE(ui.questions.empty()) << "nothing to ask about";
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot move 'gone.jpg' to the Trash: " +
                                                std::string(std::strerror(ENOENT)) + ". Nothing was deleted."});
}

// The pictures live on a mount of their own (an injected mount table makes tmp/stick one).
class TrashOnOtherMount : public TrashRecycle {
 protected:
  void SetUp() override {
    // The folder is an ordinary one; just this table makes it a mount, listed as a child of the
    // root entry through parent id 22. The reader captures the fixture and builds the path when
    // called.
    previous_ = set_mount_table_reader([this] {
      return "22 1 253:1 / / rw - ext4 /dev/vda1 rw\n"
             "88 22 8:17 / " + stick() + " rw,nosuid shared:60 - vfat /dev/sdb1 rw\n";
    });
  }
  // The installed reader holds a pointer to this fixture, so the previous one has to be put back
  // before the fixture is destroyed.
  void TearDown() override { set_mount_table_reader(previous_); }
  std::string stick() const { return tmp / "stick"; }
  std::string uid() const { return std::to_string(::getuid()); }

 private:
  MountTableReader previous_;
};

TEST_F(TrashOnOtherMount, ItemGoesToTheTrashOfItsMountWithARelativePath) {
  struct Case {
    const char* name;
    // A plain function pointer accepts just lambdas without captures, so the folder is passed in
    // as an argument.
    void (*setup)(const std::string& stick);
    const char* trash;  // under the stick; "$uid" stands for the user's id
  };
  // The setups call chmod after mkdir because the umask can strip bits from the mode given to
  // mkdir. A shared .Trash is used when it is a real folder with the sticky bit; the last two rows
  // each break one of these conditions and expect the per-user folder instead.
  const Case cases[] = {
      {"own trash made when there is none", [](const std::string&) {}, ".Trash-$uid"},
      {"shared sticky trash",
       [](const std::string& s) {
         ::mkdir((s + "/.Trash").c_str(), 0777);
         ::chmod((s + "/.Trash").c_str(), 01777);
       },
       ".Trash/$uid"},
      {"shared trash without the sticky bit is not trusted",
       [](const std::string& s) {
         ::mkdir((s + "/.Trash").c_str(), 0777);
         ::chmod((s + "/.Trash").c_str(), 0777);
       },
       ".Trash-$uid"},
      {"shared trash that is a link is not trusted",
       [](const std::string& s) {
         ::mkdir((s + "/elsewhere").c_str(), 0777);
         ::chmod((s + "/elsewhere").c_str(), 01777);
         ::symlink("elsewhere", (s + "/.Trash").c_str());
       },
       ".Trash-$uid"},
  };
  for (const auto& c : cases) {
    // Clears the trash left by the previous row; otherwise IMG 1.JPG would already be taken there
    // and the new item would get a number.
    std::filesystem::remove_all(stick());
    // Has to come before the setup, which creates its folders directly under the stick and needs
    // it to exist.
    write_file(stick() + "/DCIM/IMG 1.JPG", "from the camera");
    c.setup(stick());
    std::string mount_trash = stick() + "/" + c.trash;
    // Swaps the four characters of "$uid" for the real id, so with id 1000 ".Trash/$uid" becomes
    // ".Trash/1000".
    mount_trash.replace(mount_trash.find("$uid"), 4, uid());

    ASSERT_TRUE(Recycle(stick() + "/DCIM/IMG 1.JPG", false, false)) << c.name;
    EXPECT_EQ(read_file(mount_trash + "/files/IMG 1.JPG"), "from the camera") << c.name;
    const auto lines = lines_of(mount_trash + "/info/IMG 1.JPG.trashinfo");
    ASSERT_GE(lines.size(), 2u) << c.name;
    // The path is relative to the top of the mount, unlike the absolute one in the home trash, so
    // it still fits when the mount appears somewhere else.
    EXPECT_EQ(lines[1], "Path=DCIM/IMG%201.JPG") << c.name;
    struct stat st {};
    // lstat doesn't follow links, so the check below passes just for a real folder.
    ASSERT_EQ(::lstat(mount_trash.c_str(), &st), 0) << c.name;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
    EXPECT_FALSE(exists_no_follow(trash())) << c.name << ": the home trash is not used";
  }
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(TrashOnOtherMount, UnusableMountTrashFailsAndKeepsTheFile) {
  write_file(stick() + "/DCIM/IMG 2.JPG", "keep me");
  // Takes the name of the per-user trash with a regular file, so no folder can be made there and
  // creating anything beneath it gives ENOTDIR.
  write_file(stick() + "/.Trash-" + uid(), "a file where the trash folder should be");

  EXPECT_FALSE(Recycle(stick() + "/DCIM/IMG 2.JPG", false, false));
  EXPECT_EQ(read_file(stick() + "/DCIM/IMG 2.JPG"), "keep me");
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot move 'IMG 2.JPG' to the Trash: " +
                                                std::string(std::strerror(ENOTDIR)) + ". Nothing was deleted."});
  EXPECT_FALSE(exists_no_follow(trash())) << "nor is the home trash used instead";
}

}  // namespace
}  // namespace platform::shell
