/*
 * Checks how saving a bitmap treats a name that already exists on disk. One test saves over a
 * FIFO, a socket, a character device and a symbolic link to a FIFO, and expects a refusal that
 * leaves the node and the folder listing unchanged. The other saves over a file that has a second
 * hard link, and expects the new picture under the saved name while the old bytes stay under the
 * other. Both run for JPEG and TIFF, with a new temporary folder each round.
 */
#include "imagelib/replacing_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imagelib/file_access.h"
#include "imagelib/frame.h"
#include "imagelib/tests/jpeg_test_files.h"

namespace pelorix::replacing_file_test {
namespace {

using test::Owned_Bitmap;
using test::Read_File;
using test::Temp_Folder;
using test::Write_File;

// A listening Unix socket bound at the path; the descriptor, or -1.
int Bind_Socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that exactly fills sun_path is refused too: the copy adds no terminator, so the last
  // zero byte must come from the zeroed structure.
  if (path.size() >= sizeof address.sun_path) return -1;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct Saved {
  bool ok = false;
  std::string error;
};

Saved Save(HBITMAP bitmap, const std::string& path, std::int32_t type) {
  Saved saved;
  std::int32_t size = 0;
  saved.ok = Save_Bitmap_To_File(bitmap, path, type, "", "", "", 75, -1, -1, &size);
  // Copied before any other library call can change the error text.
  saved.error = std::string(Last_Error_Text());
  return saved;
}

TEST(SafeSave, ANameThatIsNotARegularFileIsRefusedAndLeftAlone) {
  Owned_Bitmap bitmap(test::Make_Bitmap(8, 4, 3, [](int x, int, int) {
    return static_cast<std::uint8_t>(x * 30);
  }));
  enum class Kind { Fifo, Socket, Device, Link_To_Fifo };
  const struct {
    const char* name;
    Kind kind;
  } kinds[] = {
      {"fifo", Kind::Fifo},
      {"socket", Kind::Socket},
      {"device", Kind::Device},
      {"link_to_a_fifo", Kind::Link_To_Fifo},
  };
  for (const std::int32_t type : {kImage_Type_JPEG, kImage_Type_TIFF}) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + (type == kImage_Type_JPEG ? " as JPEG" : " as TIFF"));
      Temp_Folder folder;
      const std::string special = folder.File("special");
      std::string target = special;
      int socket_fd = -1;
      switch (k.kind) {
        case Kind::Fifo:
          ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
          break;
        case Kind::Socket:
          socket_fd = Bind_Socket(special);
          ASSERT_GE(socket_fd, 0);
          break;
        // Skipping here leaks nothing, as socket_fd is still -1 for this kind.
        case Kind::Device:
          // A node like /dev/null's, made only where this user may make device nodes.
          if (::mknod(special.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) continue;
          break;
        case Kind::Link_To_Fifo:
          ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
          target = folder.File("link.jpg");
          // The relative target is resolved from the link's own folder, so it names the FIFO
          // beside it.
          ASSERT_EQ(::symlink("special", target.c_str()), 0);
          break;
      }
      struct stat before {};
      ASSERT_EQ(::lstat(special.c_str(), &before), 0);
      // Taken after the setup, so the link's name is in the list as well.
      const std::vector<std::string> names = folder.Names();

      const Saved saved = Save(bitmap.Get(), target, type);
      EXPECT_FALSE(saved.ok);
      EXPECT_EQ(saved.error, "Error creating file");
      struct stat after {};
      ASSERT_EQ(::lstat(special.c_str(), &after), 0);
      // A file renamed over this name would bring another inode number, even if its mode were the
      // same.
      EXPECT_EQ(after.st_ino, before.st_ino) << "the special file is still in its place";
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(folder.Names(), names) << "no temporary file is left behind";
      if (socket_fd >= 0) ::close(socket_fd);
    }
  }
}

TEST(SafeSave, AHardLinkedPictureIsReplacedUnderTheSavedNameOnly) {
  Owned_Bitmap bitmap(test::Make_Bitmap(8, 4, 3, [](int, int y, int) {
    return static_cast<std::uint8_t>(y * 50);
  }));
  for (const std::int32_t type : {kImage_Type_JPEG, kImage_Type_TIFF}) {
    SCOPED_TRACE(type == kImage_Type_JPEG ? "JPEG" : "TIFF");
    Temp_Folder folder;
    const std::string saved_name = folder.File("picture");
    const std::string other_name = folder.File("other name");
    Write_File(saved_name, "the original");
    // Both names now share one inode, so writing into the file in place would change what the
    // other name reads.
    ASSERT_EQ(::link(saved_name.c_str(), other_name.c_str()), 0);

    ASSERT_TRUE(Save(bitmap.Get(), saved_name, type).ok);
    // The name has no extension, so the type has to come from the content.
    EXPECT_EQ(Get_Image_File_Type_From_Signature(saved_name), type);
    EXPECT_EQ(Read_File(other_name), "the original") << "nothing is lost under the other name";
    struct stat st {};
    ASSERT_EQ(::stat(other_name.c_str(), &st), 0);
    // The count falls from 2 to 1 once the saved name points to a new file.
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other name", "picture"}));
  }
}

}  // namespace
}  // namespace pelorix::replacing_file_test
