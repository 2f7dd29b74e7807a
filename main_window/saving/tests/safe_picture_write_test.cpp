// Writing picture files safely: a save over a picture's own file keeps what that file lends
// (camera block, JPEG tables, times), and every way a save can fail leaves the file as it was,
// no temporary or "~" file behind, and tells the person.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "main_window/saving/safe_picture_write.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

// No keeper is installed here: the gate lets every target through.
platform::Write_Target Gated(const std::string& path) { return *platform::Write_Gate::pass(path); }

namespace fs = std::filesystem;
using namespace korvo::testing;

class SafePictureWrite : public platform::test::FormsTest {
 protected:
  // a.jpg (160 x 120, camera block, dated back) beside an older "a.jpg~" that must survive.
  void SetUp() override {
    folder_ = env().temp_dir() + "/safe/";
    fs::create_directories(folder_);
    target_ = folder_ + "a.jpg";
    Write_Picture(target_, 160, 120, Image_Type_JPEG, "Old", "ConOpt(0.005,0.005,LUM)");
    Insert_Camera_Block(target_);
    write_backup();
    times_ = Age_File(target_);
    bytes_ = File_Bytes(target_);
    names_ = Names_In(folder_);
  }
  void write_backup() { std::ofstream(folder_ + "a.jpg~") << "an older backup\n"; }
  Picture_File_Contents Over_Itself() const {
    Picture_File_Contents contents;
    contents.Description = "New";
    contents.Script = "Crop(1,2,3,4)";
    contents.Camera_Source = target_;
    return contents;
  }
  void Expect_Untouched() {
    EXPECT_EQ(File_Bytes(target_), bytes_);
    // Reading the file (the test's and the library's) may move its access time.
    EXPECT_EQ(Times_Of(target_).written, times_.written);
    EXPECT_EQ(Names_In(folder_), names_);
    EXPECT_EQ(File_Bytes(folder_ + "a.jpg~"), "an older backup\n");
  }

  std::string folder_, target_, bytes_;
  File_Times times_;
  std::set<std::string> names_;
};

TEST_F(SafePictureWrite, ASaveOverItsOwnFileKeepsCameraBlockTablesAndTimes) {
  const std::string camera = Camera_Segment(target_);
  const std::string tables = Jpeg_Segments(target_, 0xDB);
  ASSERT_FALSE(camera.empty());
  Owned turned{Make_Picture(120, 160, 3)};
  times_ = Times_Of(target_);
  ASSERT_TRUE(Write_Picture_File_Safely(turned.handle, Gated(target_), Over_Itself(), true, true));
  EXPECT_EQ(Times_Of(target_), times_);
  EXPECT_EQ(Camera_Segment(target_), camera);
  EXPECT_EQ(Jpeg_Segments(target_, 0xDB), tables);
  EXPECT_EQ(Names_In(folder_), names_);
  EXPECT_EQ(File_Bytes(folder_ + "a.jpg~"), "an older backup\n");
  EXPECT_EQ(Get_File_Comment_Text(target_, Image_Type_JPEG), "New");
  EXPECT_EQ(Get_File_Script_Text(target_, Image_Type_JPEG), "Crop(1,2,3,4)");
  std::int32_t width = 0, height = 0, bits = 0, x = 0, y = 0;
  ASSERT_TRUE(Get_File_Size_In_Pixels(target_, Image_Type_JPEG, width, height, bits, x, y));
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 160);
}

TEST_F(SafePictureWrite, WithoutKeepingTimesTheFileIsDatedNow) {
  Owned picture{Make_Picture(160, 120, 3)};
  ASSERT_TRUE(
      Write_Picture_File_Safely(picture.handle, Gated(target_), Over_Itself(), false, true));
  EXPECT_GT(Times_Of(target_).written, times_.written);
}

// Each way a write can fail: the file stays byte for byte with its times, nothing is left
// beside it, and the person reads the save's own message with the reason the system gave, or
// the library's own when the system gave none.
TEST_F(SafePictureWrite, AFailedWriteLeavesTheFileWholeAndSaysSo) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t image_type;
    bool full_disk;
    const char* reason;  // after the message: "" for none
  };
  const Case cases[] = {
      {"a picture wider than a JPEG may be", 16385, Image_Type_JPEG, false,
       ": Bitmap dimensions too large."},
      {"a full disk", 400, Image_Type_JPEG, true, ": Disk full."},
      {"a full disk while writing a TIFF", 400, Image_Type_TIFF, true, ": Disk full."},
      {"a type that is no picture file", 160, Image_Type_Other, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned picture{Make_Bitmap(c.width, 300, 3, [](std::int32_t x, std::int32_t y) {
      return RGB{(x * 37 + y * 11) % 256, (x * y) % 256, (x * 7 + y * 91) % 256};
    })};
    Picture_File_Contents contents = Over_Itself();
    contents.Image_Type = c.image_type;
    script().expect_msgbox("Error saving picture to " + target_, platform::vbOK);
    bool written = true;
    {
      std::optional<Full_Disk> full;
      if (c.full_disk) full.emplace(4096);
      written = Write_Picture_File_Safely(picture.handle, Gated(target_), contents, true, true);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(script().prompts().back().text, "Error saving picture to " + target_ + c.reason);
    Expect_Untouched();
  }
}

// The system's reason for a target it will not write: a folder that is gone, or one the user
// may not write in (as an ordinary user: root may write anywhere).
TEST_F(SafePictureWrite, AFolderThatIsGoneOrReadOnlyIsNamedAsTheReason) {
  Owned picture{Make_Picture(16, 12, 3)};
  const std::string gone = folder_ + "gone/b.jpg";
  script().expect_msgbox("Error saving picture to " + gone + ": Path not found.", platform::vbOK);
  EXPECT_FALSE(Write_Picture_File_Safely(picture.handle, Gated(gone), Over_Itself(), false, true));

  const std::string locked = env().temp_dir() + "/locked";
  fs::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  // The child only saves and answers with what it found; the prompts stay in this process.
  const int code = platform::test::run_unprivileged(locked, [&] {
    std::string reason;
    std::int32_t size = 0;
    if (Save_Bitmap(picture.handle, locked + "/c.jpg", Image_Type_JPEG, "", "", "", -1, -1, size,
                    -1, &reason)) {
      return 1;
    }
    if (reason != "Permission denied") return 2;
    return fs::exists(locked + "/c.jpg") ? 3 : 0;
  });
  if (code == platform::test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 0) << "1 written, 2 another reason, 3 a file left";
}

// A name that is no regular file is left as it is (a FIFO opened to write into would wait for a
// reader for good), and the message says what stands there.
TEST_F(SafePictureWrite, ANameThatIsNoRegularFileIsLeftAloneAndSaidSo) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"album.jpg", [](const std::string& path) { fs::create_directory(path); }, "Is a directory"},
      {"pipe.jpg", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Not a regular file"},
      {"link to a pipe.jpg",
       [](const std::string& path) {
         ASSERT_EQ(::mkfifo((path + ".fifo").c_str(), 0644), 0);
         fs::create_symlink(path + ".fifo", path);
       },
       "Not a regular file"},
  };
  Owned picture{Make_Picture(16, 12, 3)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = folder_ + c.name;
    c.make(target);
    struct stat before {};
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);
    const std::set<std::string> names = Names_In(folder_);
    script().expect_msgbox("Error saving picture to " + target + ": " + c.reason + ".",
                           platform::vbOK);
    EXPECT_FALSE(
        Write_Picture_File_Safely(picture.handle, Gated(target), Over_Itself(), true, true));
    struct stat after {};
    ASSERT_EQ(::lstat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the entry was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Names_In(folder_), names) << "a file was left beside it";
  }
  EXPECT_TRUE(fs::is_empty(folder_ + "album.jpg"));
}

// A picture on a file system mounted read-only (a locked card, a read-only share) is not
// written, and the reason says so rather than naming a permission the person could change.
TEST_F(SafePictureWrite, APictureOnAReadOnlyFileSystemIsNamedAsTheReason) {
  Owned picture{Make_Picture(16, 12, 3)};
  const int code = platform::test::run_on_read_only_folder(folder_, [&] {
    for (const std::string& target : {target_, folder_ + "new.jpg"}) {
      std::string reason;
      std::int32_t size = 0;
      if (Save_Bitmap(picture.handle, target, Image_Type_JPEG, "", "", target_, -1, -1, size, -2,
                      &reason)) {
        return 1;
      }
      if (reason != "Read-only file system") return 2;
    }
    return 0;
  });
  if (code == platform::test::kCannotMount) GTEST_SKIP() << "no mounts of its own here";
  EXPECT_EQ(code, 0) << "1 written, 2 another reason";
  Expect_Untouched();
}

TEST_F(SafePictureWrite, NoBitmapWritesNothingAndSaysNothing) {
  EXPECT_FALSE(Write_Picture_File_Safely(nullptr, Gated(target_), Over_Itself(), true, true));
  Expect_Untouched();
}

}  // namespace
}  // namespace korvo
