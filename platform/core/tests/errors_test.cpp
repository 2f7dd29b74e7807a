/*
 * Checks how failures are translated: a system errno plus the path involved becomes a
 * Windows-style code, and that code becomes a runtime error number and a system text. The first
 * tests hand errno values straight to the mapping. Later ones provoke failures through open_read
 * and create_always, so the same codes are seen coming out of the file calls and, for open_read,
 * in the last error as well. The last test shows that the last error is kept per thread.
 */
#include "platform/core/errors.h"

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/files.h"
#include "platform/core/testing/file_test_support.h"

namespace platform {
namespace {

using test::TempFolder;

struct ErrnoCase {
  const char* name;
  int error_number;
  std::uint32_t code;
  int runtime_number;
};

TEST(ErrorCodes, ErrnoMapsToWindowsCodeAndRuntimeNumber) {
  // ENOENT has no row here because its code depends on the path, which the next test covers. For
  // these values the path plays no part, so a made-up one will do.
  const ErrnoCase cases[] = {
      {"a folder on the way is not a folder", ENOTDIR, 3, 76},
      {"permission", EACCES, 5, 70},
      {"operation not permitted", EPERM, 5, 70},
      {"read-only file system", EROFS, 5, 70},
      {"a folder where a file was wanted", EISDIR, 5, 70},
      {"busy", EBUSY, 32, 75},
      {"disk full", ENOSPC, 112, 61},
      {"quota", EDQUOT, 112, 61},
      {"already exists", EEXIST, 183, 58},
      {"name too long", ENAMETOOLONG, 123, 52},
      {"invalid argument", EINVAL, 123, 52},
      {"input/output error", EIO, 1117, 57},
      {"no such device address", ENXIO, 21, 68},
      {"no such device", ENODEV, 21, 68},
      {"no medium", ENOMEDIUM, 21, 68},
      {"anything else: too many links", ELOOP, 31, 75},
      {"anything else: too many open files", EMFILE, 31, 75},
  };
  for (const auto& c : cases) {
    const WinError error = win_error_from_errno(c.error_number, "/any/where");
    EXPECT_EQ(error.code, c.code) << c.name;
    EXPECT_EQ(runtime_error_number(error), c.runtime_number) << c.name;
  }
}

TEST(ErrorCodes, MissingNameIsFileNotFoundOnlyWhereItsFolderExists) {
  TempFolder tmp;
  // A regular file is needed for the last row: the parent of file/a.jpg exists but is not a
  // folder, which must give 3 and not 2.
  test::write_file(tmp / "file", "x");
  struct Case {
    const char* name;
    std::string path;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"file missing in an existing folder", tmp / "missing.jpg", 2},
      {"folder named with a trailing slash", tmp / "missing/", 2},
      {"bare name in the current folder", "korvo-no-such-file.jpg", 2},
      {"folder on the way missing", tmp / "no/such/a.jpg", 3},
      {"a file standing for the folder", tmp / "file/a.jpg", 3},
  };
  for (const auto& c : cases) {
    // ENOENT is passed in by hand, so the answer rests on looking at the path's parent. For
    // "missing/" the parent is the temporary folder, hence 2; for "no/such/a.jpg" it is "no/such",
    // which is absent, hence 3.
    EXPECT_EQ(win_error_from_errno(ENOENT, c.path).code, c.code) << c.name;
  }
}

TEST(ErrorCodes, RealFailuresOfTheFileCallsCarryTheMappedCode) {
  TempFolder tmp;
  test::write_file(tmp / "file", "x");
  test::make_folder(tmp / "folder");
  struct Case {
    const char* name;
    std::string path;
    std::uint32_t code;
    int runtime_number;
  };
  // The 300-character name exceeds the 255-byte limit that common Linux file systems set for one
  // name. The name with a NUL is built with an explicit length, since a plain C string would end
  // after "a".
  const Case cases[] = {
      {"missing file", tmp / "missing.jpg", 2, 53},
      {"missing folder", tmp / "missing/a.jpg", 3, 76},
      {"file used as a folder", tmp / "file/a.jpg", 3, 76},
      {"name longer than the file system allows", tmp / std::string(300, 'n'), 123, 52},
      {"a folder opened as a file", tmp / "folder", 5, 70},
      {"empty name", "", 2, 53},
      {"name holding a NUL", std::string("a\0b", 3), 123, 52},
  };
  for (const auto& c : cases) {
    // Clearing the last error first keeps a code left by the previous row from passing the check
    // below.
    SetLastError(0);
    auto file = open_read(c.path);
    ASSERT_FALSE(file) << c.name;
    EXPECT_EQ(file.error().code, c.code) << c.name;
    EXPECT_EQ(GetLastError(), c.code) << c.name << ": the last error follows the failure";
    EXPECT_EQ(runtime_error_number(file.error()), c.runtime_number) << c.name;
  }
}

TEST(ErrorCodes, WritingAReadOnlyFileIsAccessDenied) {
  TempFolder tmp;
  const std::string path = tmp / "locked.jpg";
  test::write_file(path, "keep");
  ::chmod(path.c_str(), 0444);
  // Root may write to a file of mode 0444, so the attempt runs without privileges. The outcome
  // comes back as a plain int, with 0 meaning that the file was opened.
  const int code = test::run_unprivileged(tmp.path(), [&] {
    auto file = create_always(path);
    return file ? 0 : static_cast<int>(file.error().code);
  });
  if (code == test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 5);
}

TEST(ErrorCodes, SystemTextsForEachCode) {
  struct Case {
    std::uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {5, "Access is denied."},
      {21, "The device is not ready."},
      {31, "A device attached to the system is not functioning."},
      {32, "The process cannot access the file because it is being used by another process."},
      {112, "There is not enough space on the disk."},
      {123, "The filename, directory name, or volume label syntax is incorrect."},
      {183, "Cannot create a file when that file already exists."},
      {1117, "The request could not be performed because of an I/O device error."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMessage(c.code), c.text) << "code " << c.code;
  }
  // The result is optional, so an unknown code can be told from a code with an empty text.
  EXPECT_EQ(FormatMessage(4242), std::nullopt) << "an unknown code has no text";
}

TEST(ErrorCodes, LastErrorBelongsToItsThread) {
  SetLastError(5);
  // 99 is neither the expected 0 nor a code set here, so a thread that stored nothing would fail
  // the check.
  std::uint32_t seen_in_thread = 99;
  std::thread other([&] {
    seen_in_thread = GetLastError();
    SetLastError(112);
  });
  // Joining puts the thread's SetLastError(112) before the checks, so the 5 is tested after the
  // other thread has really changed its own value.
  other.join();
  EXPECT_EQ(seen_in_thread, 0u) << "a new thread starts without an error";
  EXPECT_EQ(GetLastError(), 5u) << "another thread's failure leaves ours alone";
}

}  // namespace
}  // namespace platform
