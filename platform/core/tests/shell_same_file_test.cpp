// The shell's copy and move judged by the files two names reach, not by their texts: a picture
// is never lost to a copy or move onto itself by another name (a bind mount of its folder, a
// link to it, a link of its folder, ".."), never written into a folder named like it, and a
// folder never goes into itself by any name; hard-linked twins and unrelated targets work.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/shell.h"
#include "platform/core/testing/bind_mount.h"
#include "platform/core/testing/shell_test_support.h"

namespace platform::shell {
namespace {

using platform::testing::Bind_Mount;
using testing::exists_no_follow;
using testing::names_in;
using testing::read_file;
using testing::RecordingUi;
using testing::TempDir;
using testing::write_file;

constexpr const char* kPicture = "the picture";

// pics/k.jpg the picture, reached again in every way a person's folders commonly reach it:
// album/k.jpg a relative link to it (an album of links), linked a link of its folder,
// other/twin.jpg a hard link of it, box/k.jpg a folder that holds a file of its own, and bind
// a bind mount of pics (when this process may mount).
class Scene {
 public:
  Scene() {
    write_file(tmp / "pics/k.jpg", kPicture);
    write_file(tmp / "box/k.jpg/k.jpg", "a file in a folder named like the picture");
    std::filesystem::create_directories(tmp / "album");
    std::filesystem::create_directories(tmp / "other");
    std::filesystem::create_directories(tmp / "bind");
    std::filesystem::create_symlink("../pics/k.jpg", tmp / "album/k.jpg");
    std::filesystem::create_directory_symlink("pics", tmp / "linked");
    ::link((tmp / "pics/k.jpg").c_str(), (tmp / "other/twin.jpg").c_str());
    bind.emplace(tmp / "pics", tmp / "bind");
  }
  std::string operator/(std::string_view name) const { return tmp / name; }
  bool mounted() const { return bind->mounted(); }

 private:
  TempDir tmp;
  std::optional<Bind_Mount> bind;  // unmounted before the folder is emptied
};

enum class Outcome { Done, Same_File, Folder_In_Way };

struct Row {
  const char* relation;
  const char* source;
  const char* target;  // the exact new name
  Outcome copy;
  Outcome move;
};

std::string refusal(Outcome outcome, const char* verb, const Scene& scene, const Row& row) {
  const std::string start = std::string("Cannot ") + verb + " 'k.jpg': ";
  if (outcome == Outcome::Same_File) return start + "The source and the destination are the same file.";
  return start + (scene / row.target) + " is a folder, and a file does not replace a folder.";
}

// Runs the row's copy and its move, each in a scene of its own, and checks that the picture's
// bytes are where they must be, and that a refusal wrote nothing.
void check(const Row& row, bool needs_mount) {
  for (const bool move : {false, true}) {
    Scene scene;
    if (needs_mount && !scene.mounted()) GTEST_SKIP() << "this process may not mount";
    RecordingUi ui;
    const Outcome outcome = move ? row.move : row.copy;
    const char* verb = move ? "move" : "copy";
    const std::string source = scene / row.source, target = scene / row.target;
    const std::string what = std::string(row.relation) + ", " + verb;
    const bool done = move ? Move(source, target, Target::Exact_Name) : Copy(source, target, Target::Exact_Name);
    EXPECT_EQ(done, outcome == Outcome::Done) << what;
    if (outcome == Outcome::Done) {
      EXPECT_TRUE(ui.errors.empty()) << what;
      EXPECT_EQ(read_file(target), kPicture) << what << ": the target holds the picture";
      EXPECT_EQ(exists_no_follow(source), !move) << what;
    } else {
      EXPECT_EQ(ui.errors, std::vector<std::string>{refusal(outcome, verb, scene, row)}) << what;
      EXPECT_EQ(read_file(source), kPicture) << what << ": the source is kept";
    }
    // The picture's own file is never lost: only a move of it away takes it from pics.
    const bool moved_away = move && outcome == Outcome::Done && std::string(row.source) == "pics/k.jpg";
    EXPECT_EQ(read_file(scene / (moved_away ? row.target : "pics/k.jpg")), kPicture) << what;
    EXPECT_EQ(read_file(scene / "box/k.jpg/k.jpg"), "a file in a folder named like the picture") << what;
    EXPECT_TRUE(ui.questions.empty()) << what;
  }
}

TEST(ShellSameFile, ACopyOrMoveOntoThePicturesOwnFileByAnotherNameIsRefused) {
  using enum Outcome;
  const Row rows[] = {
      {"a symbolic link to the picture onto it", "album/k.jpg", "pics/k.jpg", Same_File, Same_File},
      {"the picture onto a symbolic link to it", "pics/k.jpg", "album/k.jpg", Same_File, Same_File},
      {"through a symbolic link of its folder", "pics/k.jpg", "linked/k.jpg", Same_File, Same_File},
      {"a link through a link of its folder", "album/k.jpg", "linked/k.jpg", Same_File, Same_File},
      {"through \"..\"", "pics/k.jpg", "other/../pics/k.jpg", Same_File, Same_File},
      {"onto a folder named like it", "pics/k.jpg", "box/k.jpg", Folder_In_Way, Folder_In_Way},
      {"a link onto a folder named like it", "album/k.jpg", "box/k.jpg", Folder_In_Way, Folder_In_Way},
      {"onto a hard-linked twin", "pics/k.jpg", "other/twin.jpg", Done, Done},
      {"to an unrelated free name", "pics/k.jpg", "free/k.jpg", Done, Done},
      {"a linked picture to another depth", "album/k.jpg", "deep/er/k.jpg", Done, Done},
  };
  for (const Row& row : rows) check(row, false);
}

TEST(ShellSameFile, ACopyOrMoveOntoTheSameEntryThroughABindMountIsRefused) {
  using enum Outcome;
  const Row rows[] = {
      {"the picture onto itself in a bind mount of its folder", "pics/k.jpg", "bind/k.jpg", Same_File,
       Same_File},
      {"its name in the bind mount onto the picture", "bind/k.jpg", "pics/k.jpg", Same_File, Same_File},
      {"a link to the picture onto it in the bind mount", "album/k.jpg", "bind/k.jpg", Same_File,
       Same_File},
  };
  for (const Row& row : rows) check(row, true);
}

TEST(ShellSameFile, ACopiedLinkedPictureIsThePictureAndAMovedLinkStillReachesIt) {
  Scene scene;
  RecordingUi ui;
  ASSERT_TRUE(Copy(scene / "album/k.jpg", scene / "deep/er/copy.jpg", Target::Exact_Name));
  struct stat st {};
  ASSERT_EQ(::lstat((scene / "deep/er/copy.jpg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "a file of its own, not a link";

  ASSERT_TRUE(Move(scene / "album/k.jpg", scene / "deep/er/moved.jpg", Target::Exact_Name));
  ASSERT_EQ(::lstat((scene / "deep/er/moved.jpg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link moves, the picture stays in its folder";
  EXPECT_EQ(read_file(scene / "deep/er/moved.jpg"), kPicture);
  EXPECT_FALSE(exists_no_follow(scene / "album/k.jpg"));

  // A link that still reaches its picture from the new place keeps its text.
  std::filesystem::create_symlink("../pics/k.jpg", scene / "album/again.jpg");
  ASSERT_TRUE(Move(scene / "album/again.jpg", scene / "other/again.jpg", Target::Exact_Name));
  EXPECT_EQ(std::filesystem::read_symlink(scene / "other/again.jpg"), "../pics/k.jpg");
  EXPECT_TRUE(ui.errors.empty());
}

TEST(ShellSameFile, LinksInACopiedFolderStillReachTheirPictures) {
  Scene scene;
  RecordingUi ui;
  std::filesystem::create_symlink("k.jpg", scene / "album/inside.jpg");
  ASSERT_TRUE(Copy(scene / "album", scene / "deep/er/album", Target::Exact_Name));
  EXPECT_EQ(read_file(scene / "deep/er/album/k.jpg"), kPicture) << "a link out of the folder";
  EXPECT_EQ(std::filesystem::read_symlink(scene / "deep/er/album/inside.jpg"), "k.jpg")
      << "a link within the folder keeps its text and reaches the copy";

  // A link to a folder copied alone keeps its text: a folder copied link by link relies on it
  // to reach its sibling once that is copied too.
  std::filesystem::create_directories(scene / "album/sibling");
  std::filesystem::create_directory_symlink("sibling", scene / "album/folder");
  ASSERT_TRUE(Copy(scene / "album/folder", scene / "deep/er/folder", Target::Exact_Name));
  EXPECT_EQ(std::filesystem::read_symlink(scene / "deep/er/folder"), "sibling");
  EXPECT_TRUE(ui.errors.empty());
}

TEST(ShellSameFile, AFolderIntoItselfByAnyNameIsRefused) {
  Scene scene;
  if (!scene.mounted()) GTEST_SKIP() << "this process may not mount";
  RecordingUi ui;
  const struct {
    const char* relation;
    const char* target;
  } cases[] = {
      {"a bind mount of itself", "bind"},
      {"a link of itself", "linked"},
      {"a folder below its bind mount", "bind/deeper"},
  };
  for (const auto& c : cases) {
    for (const bool move : {false, true}) {
      ui.errors.clear();
      const std::string verb = move ? "move" : "copy";
      EXPECT_FALSE(move ? Move(scene / "pics", scene / c.target) : Copy(scene / "pics", scene / c.target))
          << c.relation << ", " << verb;
      const std::vector<std::string> refused{"Cannot " + verb +
                                             " 'pics': The destination folder is inside the source folder."};
      EXPECT_EQ(ui.errors, refused) << c.relation << ", " << verb;
      EXPECT_EQ(names_in(scene / "pics"), std::vector<std::string>{"k.jpg"}) << c.relation << ", " << verb;
    }
  }
  EXPECT_EQ(read_file(scene / "pics/k.jpg"), kPicture);
}

}  // namespace
}  // namespace platform::shell
