/*
 * Checks how two path names are compared when folders can be reached by links, bind mounts and
 * "..". The tests separate the entry, which is a name in a holding folder, from the file that the
 * name leads to, and single out hard-linked twins: one file with two entries. The fixture builds a
 * small tree holding each kind of link, and the tests compare names directly, through their keys,
 * or by asking whether one lies within a folder. Tests that need a bind mount are skipped where
 * mounting is not allowed.
 */
#include "platform/core/file_identity.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/testing/bind_mount.h"
#include "platform/core/testing/shell_test_support.h"

namespace platform {
namespace {

using shell::testing::TempDir;
using shell::testing::write_file;
using testing::Bind_Mount;

// pics/c.jpg a picture; names that reach it, or something beside it, in each way a folder of
// pictures is commonly reached twice.
class FileIdentity : public ::testing::Test {
 protected:
  // Leaves pics/c.jpg with one link and pics/d.jpg with two, the second being other/twin.jpg. The
  // tests rely on these counts, so another hard link to c.jpg would change their results.
  void SetUp() override {
    write_file(tmp / "pics/c.jpg", "picture");
    write_file(tmp / "pics/d.jpg", "another picture");
    write_file(tmp / "other/c.jpg", "a picture of the same name");
    std::filesystem::create_directory(tmp / "bind");
    std::filesystem::create_directory_symlink(tmp / "pics", tmp / "linked");
    // A relative target is resolved from the folder holding the link, so this one leads from
    // other/ to pics/c.jpg.
    std::filesystem::create_symlink("../pics/c.jpg", tmp / "other/link.jpg");
    ASSERT_EQ(::link((tmp / "pics/d.jpg").c_str(), (tmp / "other/twin.jpg").c_str()), 0);
  }

  // GoogleTest builds a new fixture object for each test, so files added by one test go into its
  // own TempDir.
  TempDir tmp;
};

TEST_F(FileIdentity, TellsOneEntryFromOneFileFromTwins) {
  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same_entry;
    bool same_file;
    bool twins;
  };
  // A symbolic link shares the file but not the entry, and does not count as a twin. The trailing
  // slash in "linked/" does not turn the link's entry into that of pics, so just the file matches.
  // Missing names can match too: linked/new.jpg and pics/new.jpg have the same real folder and the
  // same last name, so creating either would make the same file.
  const Case cases[] = {
      {"the name itself", tmp / "pics/c.jpg", tmp / "pics/c.jpg", true, true, false},
      {"through a link of its folder", tmp / "linked/c.jpg", tmp / "pics/c.jpg", true, true, false},
      {"through \"..\"", tmp / "other/../pics/c.jpg", tmp / "pics/c.jpg", true, true, false},
      {"a symbolic link to it is an entry of its own", tmp / "other/link.jpg", tmp / "pics/c.jpg",
       false, true, false},
      {"hard-linked twins are two entries", tmp / "other/twin.jpg", tmp / "pics/d.jpg", false, true,
       true},
      {"a file of the same name elsewhere", tmp / "other/c.jpg", tmp / "pics/c.jpg", false, false,
       false},
      {"another file beside it", tmp / "pics/d.jpg", tmp / "pics/c.jpg", false, false, false},
      {"a missing name in a linked folder: where one file would be made", tmp / "linked/new.jpg",
       tmp / "pics/new.jpg", true, true, false},
      {"missing names in two folders", tmp / "other/new.jpg", tmp / "pics/new.jpg", false, false,
       false},
      {"a missing name and an existing one", tmp / "pics/new.jpg", tmp / "pics/c.jpg", false, false,
       false},
      {"a folder by a link of it", tmp / "linked/", tmp / "pics", false, true, false},
      {"a folder by \".\"", tmp / "pics/.", tmp / "pics", true, true, false},
      {"a folder under a missing folder", tmp / "gone/pics", tmp / "pics", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Same_Entry(c.a, c.b), c.same_entry) << c.name;
    // Both relations must be symmetric, so each pair is also asked in reverse order.
    EXPECT_EQ(Same_Entry(c.b, c.a), c.same_entry) << c.name << ", the other way";
    EXPECT_EQ(Same_File(c.a, c.b), c.same_file) << c.name;
    EXPECT_EQ(Same_File(c.b, c.a), c.same_file) << c.name << ", the other way";
    EXPECT_EQ(Hard_Link_Twins(c.a, c.b), c.twins) << c.name;
  }
}

TEST_F(FileIdentity, ABindMountOfTheFolderReachesTheSameEntries) {
  // A bind mount is not a link, so resolving links leaves bind/c.jpg and pics/c.jpg as different
  // texts. They can be matched by the identity of the folder behind them.
  Bind_Mount bind(tmp / "pics", tmp / "bind");
  if (!bind.mounted()) GTEST_SKIP() << "this process may not mount";
  EXPECT_TRUE(Same_Entry(tmp / "bind/c.jpg", tmp / "pics/c.jpg"));
  // With two links, being the same file does not prove the same entry; here the same folder and
  // the same name do.
  EXPECT_TRUE(Same_Entry(tmp / "bind/d.jpg", tmp / "pics/d.jpg")) << "though it has a twin";
  EXPECT_TRUE(Same_Entry(tmp / "bind", tmp / "pics"));
  EXPECT_TRUE(Same_File(tmp / "bind/c.jpg", tmp / "pics/c.jpg"));
  // These are the same file, but its two hard links lie in different folders, so they stay two
  // entries even when one is seen through the mount.
  EXPECT_FALSE(Same_Entry(tmp / "bind/d.jpg", tmp / "other/twin.jpg"));
  // Neither new nor deeper exists, so the answer has to come from the nearest existing folder
  // above them, which is the mounted one.
  EXPECT_TRUE(Within_Folder(tmp / "bind/new/deeper", tmp / "pics"));
}

// A second name of one entry that is no name of its folder, as a.jpg and A.jpg are where letter
// case makes no difference (no such file system can be mounted here): a bind mount of the file
// over another name stands in. One file with one link is one entry; with a twin it is not known.
TEST_F(FileIdentity, AFileWithOneLinkIsOneEntryByAnyName) {
  // A file can be bind-mounted only over an existing name, so empty files are made first to serve
  // as mount points.
  write_file(tmp / "pics/C.jpg", "");
  write_file(tmp / "pics/D.jpg", "");
  Bind_Mount single(tmp / "pics/c.jpg", tmp / "pics/C.jpg");
  Bind_Mount twinned(tmp / "pics/d.jpg", tmp / "pics/D.jpg");
  if (!single.mounted() || !twinned.mounted()) GTEST_SKIP() << "this process may not mount";
  EXPECT_TRUE(Same_Entry(tmp / "pics/C.jpg", tmp / "pics/c.jpg"));
  // With a link count of 2, the other name could be the second hard link rather than the same
  // entry, so the answer is no. For c.jpg the count of 1 rules that out.
  EXPECT_FALSE(Same_Entry(tmp / "pics/D.jpg", tmp / "pics/d.jpg")) << "d.jpg has a hard-linked twin";
  EXPECT_TRUE(Same_File(tmp / "pics/D.jpg", tmp / "pics/d.jpg"));
}

TEST_F(FileIdentity, EntryKeysNameTheHoldingFolderAndTheEntryUnfollowed) {
  // The path goes through a linked folder, comes back by ".." and ends in a slash. The key must
  // still name link.jpg in other/, without following the link to the picture.
  const auto link = Entry_Key_Of(tmp / "linked/../other/link.jpg/");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->folder, File_Key_Of(tmp / "other"));
  EXPECT_EQ(link->name, "link.jpg");
  ASSERT_TRUE(link->self);
  EXPECT_NE(link->self, File_Key_Of(tmp / "pics/c.jpg")) << "the link's own entry";
  EXPECT_EQ(link->links, 1u);

  // ".." is no entry name, so the key has to carry the name that the folder reached has in its own
  // parent.
  const auto dots = Entry_Key_Of(tmp / "pics/..");
  ASSERT_TRUE(dots);
  EXPECT_EQ(dots->name, std::filesystem::path(tmp.path()).filename());
  EXPECT_EQ(dots->self, File_Key_Of(tmp.path()));
  EXPECT_TRUE(dots->is_folder);

  // The root has no folder above it that holds a name for it, hence the empty name.
  const auto root = Entry_Key_Of("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "");
  EXPECT_EQ(root->self, File_Key_Of("/"));

  // A missing entry still has a key as long as its folder exists: folder and name are known, self
  // is empty and the link count is 0. Without the folder there is no key at all.
  const auto missing = Entry_Key_Of(tmp / "pics/new.jpg");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->self);
  EXPECT_EQ(missing->links, 0u);
  EXPECT_FALSE(Entry_Key_Of(tmp / "gone/new.jpg"));
  EXPECT_FALSE(Entry_Key_Of(tmp / "pics/c.jpg/inside")) << "a file holds no entries";
  EXPECT_FALSE(Entry_Key_Of(""));
  EXPECT_FALSE(File_Key_Of(tmp / "pics/new.jpg"));
}

// A name followed to its end: a link through a linked folder and ".." reaches the picture's own
// path and entry; a name that reaches nothing gives nothing, and says why.
TEST_F(FileIdentity, RealPathAndTheReachedEntryFollowEveryLink) {
  // The expected path is made canonical because the temporary folder may itself be reached through
  // a link.
  const std::string picture = std::filesystem::canonical(tmp / "pics/c.jpg").string();
  EXPECT_EQ(Real_Path(tmp / "linked/../other/link.jpg"), picture);
  EXPECT_EQ(Real_Path(tmp / "linked/"), std::filesystem::canonical(tmp / "pics").string());
  const auto reached = Reached_Entry_Key_Of(tmp / "other/link.jpg");
  const auto own = Entry_Key_Of(tmp / "pics/c.jpg");
  ASSERT_TRUE(reached && own);
  EXPECT_TRUE(Same_Entry(*reached, *own));
  EXPECT_FALSE(Same_Entry(*Entry_Key_Of(tmp / "other/link.jpg"), *own)) << "the link's own entry";

  std::filesystem::create_symlink("nowhere.jpg", tmp / "other/dangling.jpg");
  // Cleared so that the ENOENT checked below must come from Real_Path and not from an earlier
  // call.
  errno = 0;
  EXPECT_FALSE(Real_Path(tmp / "other/dangling.jpg"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(Reached_Entry_Key_Of(tmp / "other/dangling.jpg"));
  // Entry_Key_Of gives a key for this same missing name; the reached entry needs something that
  // exists at the end.
  EXPECT_FALSE(Reached_Entry_Key_Of(tmp / "pics/new.jpg"));
}

TEST_F(FileIdentity, WithinFolderFindsTheFolderByAnyName) {
  struct Case {
    const char* name;
    std::string path;
    std::string folder;
    bool within;
  };
  // Names are compared as whole path components after links and ".." are resolved. Comparing text
  // would wrongly put pics2/x inside pics, and would miss linked/sub. A folder counts as within
  // itself, but a file does not, because the second argument must be an existing folder.
  const Case cases[] = {
      {"the folder itself", tmp / "pics", tmp / "pics", true},
      {"a file in it", tmp / "pics/c.jpg", tmp / "pics", true},
      {"a missing name deep below it", tmp / "pics/new/deeper/x.jpg", tmp / "pics", true},
      {"below a link of it", tmp / "linked/sub", tmp / "pics", true},
      {"the folder named through a link", tmp / "pics/sub", tmp / "linked", true},
      {"back out through \"..\"", tmp / "pics/../other", tmp / "pics", false},
      {"a folder whose name starts the same", tmp / "pics2/x", tmp / "pics", false},
      {"a sibling", tmp / "other/c.jpg", tmp / "pics", false},
      {"its parent", tmp.path(), tmp / "pics", false},
      {"a file is no folder", tmp / "pics/c.jpg", tmp / "pics/c.jpg", false},
      {"a missing folder", tmp / "pics/c.jpg", tmp / "gone", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Within_Folder(c.path, c.folder), c.within) << c.name;
}

}  // namespace
}  // namespace platform
