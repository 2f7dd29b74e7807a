// Reading a named file whole: what each kind of name gives, that nothing but a regular file
// is read (a FIFO, with or without a writer, and a device answer at once), and the size limit.
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/core/testing/file_test_support.h"

namespace platform {
namespace {

using test::TempFolder;

// Each row goes through the one loop below: the returned string must equal the reason, which is
// empty on success, and the bytes are checked on failure too.
TEST(WholeFile, EachKindOfNameGivesItsContentOrItsReason) {
  TempFolder tmp;
  test::write_file(tmp / "show.kvs", "VER,1;\r\n");
  test::write_file(tmp / "empty.kvs", "");
  test::make_folder(tmp / "folder.kvs");
  ASSERT_EQ(::symlink((tmp / "show.kvs").c_str(), (tmp / "link.kvs").c_str()), 0);
  ASSERT_EQ(::symlink((tmp / "gone.kvs").c_str(), (tmp / "dangling.kvs").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "pipe.kvs").c_str(), 0600), 0);
  // A FIFO that a writer holds open but never writes to: a blocking read would wait for ever.
  ASSERT_EQ(::mkfifo((tmp / "held.kvs").c_str(), 0600), 0);
  // The read end comes first, since opening a FIFO for writing with O_NONBLOCK fails while nobody
  // has it open for reading. The same flag lets this open return without waiting for a writer.
  const int reader = ::open((tmp / "held.kvs").c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open((tmp / "held.kvs").c_str(), O_WRONLY | O_NONBLOCK);
  // Checking the writer covers both opens: without the reader it could not have opened.
  ASSERT_GE(writer, 0);

  struct Case {
    const char* name;
    std::string path;
    std::string reason;
    std::string bytes;
  };
  // The explicit length 3 in the NUL row keeps the NUL and the b in the string; the bare literal
  // would end after the a.
  const Case cases[] = {
      {"a regular file", tmp / "show.kvs", "", "VER,1;\r\n"},
      {"an empty file", tmp / "empty.kvs", "", ""},
      {"a link to a file is read through", tmp / "link.kvs", "", "VER,1;\r\n"},
      {"a missing file", tmp / "none.kvs", "No such file or directory", ""},
      {"a link that leads nowhere", tmp / "dangling.kvs", "No such file or directory", ""},
      {"a name under a file", tmp / "show.kvs/x", "Not a directory", ""},
      {"an empty name", "", "No such file or directory", ""},
      {"a name holding a NUL", std::string("a\0b", 3), "No such file or directory", ""},
      {"a folder", tmp / "folder.kvs", "Is a directory", ""},
      {"a FIFO without a writer", tmp / "pipe.kvs", "Not a regular file", ""},
      {"a FIFO a writer holds open", tmp / "held.kvs", "Not a regular file", ""},
      {"a device", "/dev/zero", "Not a regular file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand so that a call which leaves the output untouched fails the comparison,
    // above all in the rows that expect a reason and no bytes.
    std::string bytes = "stale";
    EXPECT_EQ(read_whole_file(c.path, 1024, bytes), c.reason);
    EXPECT_EQ(bytes, c.bytes);
  }
  ::close(writer);
  ::close(reader);
}

// The limit is inclusive: four bytes pass a limit of 4 and are refused at 3.
TEST(WholeFile, AFileLargerThanTheLimitIsRefused) {
  TempFolder tmp;
  test::write_file(tmp / "four.kvi", "1234");
  std::string bytes;
  EXPECT_EQ(read_whole_file(tmp / "four.kvi", 4, bytes), "");
  EXPECT_EQ(bytes, "1234");
  // The string still holds 1234 from the read before, so the check after this shows that a refusal
  // clears it.
  EXPECT_EQ(read_whole_file(tmp / "four.kvi", 3, bytes), kFileTooLarge);
  EXPECT_EQ(bytes, "");
}

TEST(WholeFile, AFileTheUserMayNotReadSaysSo) {
  TempFolder tmp;
  const std::string locked = tmp / "locked.kvi";
  test::write_file(locked, "x");
  ::chmod(locked.c_str(), 0200);
  // Root reads a file whatever its mode bits say, so the read has to run without those rights. The
  // outcome comes back as a number: 1 for a wrong reason, 2 for bytes left in the output, 0 when
  // both are right.
  const int code = test::run_unprivileged(tmp.path(), [&] {
    std::string bytes;
    const std::string reason = read_whole_file(locked, 1024, bytes);
    if (reason != "Permission denied") return 1;
    return bytes.empty() ? 0 : 2;
  });
  if (code == test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace platform
