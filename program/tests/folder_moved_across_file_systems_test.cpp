// A folder dragged with Shift in the real main window's tree onto another file system (/dev/shm)
// is copied and then removed from where it was, while Retouch holds one of its pictures. Another
// program works while the copy runs (it acts right after a chosen entry of the copy is in place,
// platform::shell::set_copy_watch): it puts another folder at the source's name, with the held
// picture and a free one in it, or moves a folder of its own onto the new folder's name. Neither
// loses a picture: what the other program put in place stays, the held picture keeps its bytes
// and its window, and one message says which folder was left.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/saving/testing/saving_test_support.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::shell::testing::Meanwhile;
using platform::shell::testing::OtherFileSystemDir;
using platform::shell::testing::tree_of;

class FolderMovedAcrossFileSystems : public testing::Registered_Windows_Test {
 protected:
  FolderMovedAcrossFileSystems()
      : Registered_Windows_Test("pics"), pics_(folder_.substr(0, folder_.size() - 1)) {}

  // Retouch opens on pics/b.jpg (record 2).
  void Hold_Picture() {
    Choose("Retouch_Menu_Item", 101, 2);
    ASSERT_NE(commands_.Windows().Retouch, nullptr);
    ASSERT_EQ(list().Picture_Records[2].Full_Path(), Held());
    ASSERT_TRUE(list().Test_Picture_Locked(2));
  }
  std::string Held() const { return pics_ + "/b.jpg"; }
  // The tree's drag of pics with Shift onto the other file system.
  void Drag_With_Shift(const std::string& onto) {
    form().f_zanExplorer->DirectoryDragDrop.raise(1, 1, pics_, onto, false);
  }
  // Retouch goes on with its picture, under the name its record has, with its bytes.
  void Expect_Held_As_Before(const std::string& bytes) {
    EXPECT_EQ(list().Picture_Records[2].Full_Path(), Held());
    EXPECT_TRUE(testing::File_Bytes(Held()) == bytes) << "the held picture changed";
    EXPECT_TRUE(list().Test_Picture_Locked(2));
    EXPECT_TRUE(commands_.Windows().Retouch->Close_Window());
  }

  const std::string pics_;
};

TEST_F(FolderMovedAcrossFileSystems, AnotherFolderPutAtTheSourcesNameDuringTheCopyStays) {
  const OtherFileSystemDir other;
  if (other.path().empty()) GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  ASSERT_NO_FATAL_FAILURE(Hold_Picture());
  const std::string held = testing::File_Bytes(Held());
  const std::string a = testing::File_Bytes(pics_ + "/a.jpg");
  std::string free;
  script().expect_msgbox("Cannot move 'pics': " + pics_ +
                             " was copied; the source folder was left because it changed while "
                             "it was copied.",
                         platform::vbOK);
  {
    // Once all is copied, the folder goes aside and another takes its name, holding the held
    // picture and a free one.
    Meanwhile program(other / "pics/b.jpg", [&] {
      fs::rename(pics_, pics_ + "-aside");
      fs::create_directory(pics_);
      fs::rename(pics_ + "-aside/b.jpg", Held());
      testing::Write_Picture(pics_ + "/c.jpg", 72, 24, Image_Type_JPEG, "", "");
      free = testing::File_Bytes(pics_ + "/c.jpg");
    });
    Drag_With_Shift(other.path());
    EXPECT_TRUE(program.acted);
  }
  EXPECT_EQ(script().unmet(), std::vector<std::string>{});
  EXPECT_TRUE(testing::File_Bytes(pics_ + "/c.jpg") == free) << "the free picture is gone";
  EXPECT_TRUE(testing::File_Bytes(other / "pics/a.jpg") == a) << "the copy is not whole";
  EXPECT_TRUE(testing::File_Bytes(other / "pics/b.jpg") == held) << "the copy is not whole";
  Expect_Held_As_Before(held);
}

TEST_F(FolderMovedAcrossFileSystems, AnotherFolderMovedOntoTheNewFolderDuringTheCopyStays) {
  const OtherFileSystemDir other;
  if (other.path().empty()) GTEST_SKIP() << "/dev/shm is not a file system of its own here";
  ASSERT_NO_FATAL_FAILURE(Hold_Picture());
  const std::string held = testing::File_Bytes(Held());
  const std::vector<std::string> source = tree_of(pics_);
  fs::create_directory(other / "theirs");
  testing::Write_Picture(other / "theirs/a.jpg", 72, 24, Image_Type_JPEG, "", "");
  testing::Write_Picture(other / "theirs/x.jpg", 80, 24, Image_Type_JPEG, "", "");
  const std::vector<std::string> theirs = tree_of(other / "theirs");
  script().expect_msgbox("Cannot move 'pics': " + std::string(std::strerror(ENOENT)) + ". " +
                             (other / "pics") + " was left because it changed during the copy.",
                         platform::vbOK);
  {
    // The new folder, just made and still empty, is replaced by the program's own.
    Meanwhile program(other / "pics", [&] { fs::rename(other / "theirs", other / "pics"); });
    Drag_With_Shift(other.path());
    EXPECT_TRUE(program.acted);
  }
  EXPECT_EQ(script().unmet(), std::vector<std::string>{});
  EXPECT_TRUE(tree_of(other / "pics") == theirs) << "the other program's folder changed";
  EXPECT_TRUE(tree_of(pics_) == source) << "the source changed";
  Expect_Held_As_Before(held);
}

}  // namespace
}  // namespace korvo
