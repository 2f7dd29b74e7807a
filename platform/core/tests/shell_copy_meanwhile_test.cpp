// Another program at work while a copy runs (a large picture takes seconds to copy): a folder
// moved to another file system loses from its source only what was copied, as it was copied,
// and a copy that fails part-way takes away only what it made itself. Whatever the other program
// put in place or changed meanwhile stays where it is, and the message names the folder. The
// other program acts right after a chosen entry of the copy is in place (set_copy_watch), so each
// case runs the same way every time.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/shell.h"
#include "platform/core/testing/shell_test_support.h"

namespace platform::shell {
namespace {

namespace fs = std::filesystem;
using testing::exists_no_follow;
using testing::Meanwhile;
using testing::names_in;
using testing::OtherFileSystemDir;
using testing::read_file;
using testing::RecordingUi;
using testing::SmallFileSystem;
using testing::TempDir;
using testing::tree_of;
using testing::write_file;

using Lines = std::vector<std::string>;

// What another program does in the test's folder while the move copies 2023 out of it.
struct Source_Change {
  const char* name;
  const char* after;  // the copy's entry, below the other file system's folder, it acts after
  std::function<void(const std::string& tmp)> act;
  Lines left;   // what is at the source's name afterwards; empty: nothing, the move is whole
  Lines aside;  // what is in tmp/aside afterwards, where the program moved what it replaced
};

TEST(ShellCopyMeanwhile, AMoveAcrossFileSystemsRemovesOnlyWhatItCopiedAsItWasCopied) {
  const OtherFileSystemDir other;
  if (other.path().empty()) GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  const Lines whole = {"a.jpg=a", "b.jpg=b", "summer/", "summer/c.jpg=c"};
  const auto replace_the_folder = [](const std::string& tmp) {
    fs::rename(tmp + "/2023", tmp + "/aside");
    write_file(tmp + "/2023/a.jpg", "another a");
    write_file(tmp + "/2023/x.jpg", "x");
  };
  const Lines another_folder = {"a.jpg=another a", "x.jpg=x"};
  const Source_Change cases[] = {
      {"the folder replaced by another once all of it was copied", "2023/summer/c.jpg",
       replace_the_folder, another_folder, whole},
      {"the folder replaced by another part-way", "2023/a.jpg", replace_the_folder, another_folder,
       whole},
      {"a picture replaced by another of its name",
       "2023/a.jpg",
       [](const std::string& tmp) {
         write_file(tmp + "/new.jpg", "new a");
         fs::rename(tmp + "/new.jpg", tmp + "/2023/a.jpg");
       },
       {"a.jpg=new a"},
       {}},
      {"a picture written again in place",
       "2023/b.jpg",
       [](const std::string& tmp) {
         std::ofstream(tmp + "/2023/a.jpg", std::ios::binary | std::ios::app) << " and more";
       },
       {"a.jpg=a and more"},
       {}},
      {"a picture added",
       "2023/a.jpg",
       [](const std::string& tmp) { write_file(tmp + "/2023/new.jpg", "new"); },
       {"new.jpg=new"},
       {}},
      {"a folder in it replaced by another",
       "2023/summer/c.jpg",
       [](const std::string& tmp) {
         fs::rename(tmp + "/2023/summer", tmp + "/aside");
         write_file(tmp + "/2023/summer/d.jpg", "d");
       },
       {"summer/", "summer/d.jpg=d"},
       {"c.jpg=c"}},
      // Nothing lost, nothing left: the move is whole.
      {"a copied picture taken away",
       "2023/a.jpg",
       [](const std::string& tmp) { fs::remove(tmp + "/2023/a.jpg"); },
       {},
       {}},
  };
  for (const Source_Change& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    RecordingUi ui;
    fs::remove_all(other / "2023");
    for (const Lines::value_type& line : whole) {
      const auto equals = line.find('=');
      if (equals != std::string::npos) {
        write_file(tmp / ("2023/" + line.substr(0, equals)), line.substr(equals + 1));
      }
    }
    const std::string source = tmp / "2023";
    bool moved = false;
    {
      Meanwhile program(other / c.after, [&] { c.act(tmp.path()); });
      moved = Move(source, other.path());
      EXPECT_TRUE(program.acted);
    }
    EXPECT_EQ(tree_of(other / "2023"), whole) << "the copy is whole";
    EXPECT_EQ(tree_of(tmp / "aside"), c.aside);
    if (c.left.empty()) {
      EXPECT_TRUE(moved);
      EXPECT_FALSE(exists_no_follow(source));
      EXPECT_EQ(ui.errors, Lines{});
    } else {
      EXPECT_FALSE(moved);
      EXPECT_EQ(tree_of(source), c.left);
      EXPECT_EQ(ui.errors, Lines{"Cannot move '2023': " + source +
                                 " was copied; the source folder was left because it changed "
                                 "while it was copied."});
    }
  }
}

// A picture moved alone, whose name gets another picture while its bytes are copied.
TEST(ShellCopyMeanwhile, APictureMovedAcrossFileSystemsLeavesAnotherPictureAtItsName) {
  const OtherFileSystemDir other;
  if (other.path().empty()) GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  TempDir tmp;
  RecordingUi ui;
  write_file(tmp / "a.jpg", "a");
  {
    Meanwhile program(other / "a.jpg", [&] {
      write_file(tmp / "new.jpg", "another a");
      fs::rename(tmp / "new.jpg", tmp / "a.jpg");
    });
    EXPECT_FALSE(Move(tmp / "a.jpg", other.path()));
  }
  EXPECT_EQ(read_file(other / "a.jpg"), "a");
  EXPECT_EQ(read_file(tmp / "a.jpg"), "another a");
  EXPECT_EQ(ui.errors, Lines{"Cannot move 'a.jpg': " + (tmp / "a.jpg") +
                             " was copied; the source file was left because it changed while it "
                             "was copied."});
}

// What another program does on the small file system while album is copied there.
struct Made_Change {
  const char* name;
  const char* after;  // the copy's entry, below the small file system, it acts after
  std::function<void(const std::string& small)> act;
  Lines left;  // what is at the new folder's name afterwards
  int error;   // what stopped the copy
};

// The copy fails part-way (the small file system fills, or what the program did stops it), and
// takes away what it made, each entry while it is still its own; whatever the program put there
// stays, and the source stays whole.
TEST(ShellCopyMeanwhile, ACopyThatFailsPartWayTakesAwayOnlyWhatItMade) {
  TempDir tmp;
  const std::string small = tmp / "small";
  // Room for two of the three pictures.
  const SmallFileSystem small_fs(small, "size=96k");
  if (!small_fs.mounted()) GTEST_SKIP() << "this process may not mount";
  const std::string picture(40 * 1024, 'p');
  for (const char* name : {"album/a.jpg", "album/b.jpg", "album/inner/c.jpg"}) {
    write_file(tmp / name, picture);
  }
  // A read-only folder, copied whole (its copy read-only too) before the copy fails.
  write_file(tmp / "album/a-locked/x.jpg", "x");
  ::chmod((tmp / "album/a-locked").c_str(), 0555);
  const Lines source = tree_of(tmp / "album");
  const Made_Change cases[] = {
      {"another program's folder moved onto the new folder as it was made",
       "album",
       [](const std::string& at) {
         write_file(at + "/theirs/a.jpg", "their a");
         write_file(at + "/theirs/inner/c.jpg", "their c");
         fs::rename(at + "/theirs", at + "/album");
       },
       {"a.jpg=their a", "inner/", "inner/c.jpg=their c"},
       ENOENT},
      {"a file put into the new folder",
       "album/a.jpg",
       [](const std::string& at) { write_file(at + "/album/notes.txt", "notes"); },
       {"notes.txt=notes"},
       ENOSPC},
      {"a file of a name still to copy put into the new folder",
       "album/a.jpg",
       [](const std::string& at) { write_file(at + "/album/b.jpg", "their b"); },
       {"b.jpg=their b"},
       EEXIST},
  };
  for (const testing::CopyOrMove& act : testing::kCopyAndMove) {
    for (const Made_Change& c : cases) {
      SCOPED_TRACE(std::string(act.verb) + ": " + c.name);
      for (const std::string& name : names_in(small)) fs::remove_all(small + "/" + name);
      RecordingUi ui;
      {
        Meanwhile program(small + "/" + c.after, [&] { c.act(small); });
        EXPECT_FALSE(act.run(tmp / "album", small, Target::Folder_Or_Name, nullptr));
        EXPECT_TRUE(program.acted);
      }
      EXPECT_EQ(names_in(small), Lines{"album"});
      EXPECT_EQ(tree_of(small + "/album"), c.left);
      EXPECT_EQ(ui.errors,
                Lines{"Cannot " + std::string(act.verb) + " 'album': " + std::strerror(c.error) +
                      ". " + small + "/album was left because it changed during the copy."});
      EXPECT_TRUE(tree_of(tmp / "album") == source) << "the source changed";
    }
  }
}

}  // namespace
}  // namespace platform::shell
