/*
 * Exercises the file layer against real files in temporary folders: block reads and writes at
 * 64-bit positions, Windows-style attributes derived from names and mode bits, file times, and the
 * current folder. Handles come from create_always, open_read or open_existing_write, and the calls
 * on them return a result that holds either a value or an error code. The expected attributes,
 * times and codes follow Windows conventions, while modes and birth times are checked through the
 * system underneath.
 */
#include "platform/core/files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/testing/file_test_support.h"

namespace platform {
namespace {

using test::TempFolder;

// The i * 7 part repeats every 256 bytes, and i / 256 shifts each such run by one. Byte 0 is 0 and
// byte 8192 is 32, so a block read from the wrong place does not compare equal, as it would
// without the second term.
std::vector<std::uint8_t> pattern_bytes(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return bytes;
}

// ---- Block I/O ----

TEST(FilesBlockIo, WritesThenReadsBlocksAtAbsolutePositions) {
  TempFolder tmp;
  const std::string path = tmp / "block.bin";
  const auto data = pattern_bytes(20000);
  {
    auto file = create_always(path);
    ASSERT_TRUE(file);
    // A new file leaves the last error at 0; replacing an existing one sets ERROR_ALREADY_EXISTS,
    // as a later test shows.
    EXPECT_EQ(GetLastError(), 0u) << "a new file";
    auto written = write(*file, data);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, data.size());
    // Closed explicitly so that a failure to close is noticed before the file is opened again for
    // reading.
    ASSERT_TRUE(close(*file));
  }
  auto file = open_read(path);
  ASSERT_TRUE(file);
  // The fallback in value_or is chosen to differ from the expected number, so a failed call cannot
  // pass. Where 0 bytes are expected below, the fallback is 1 for the same reason.
  EXPECT_EQ(file_size(*file).value_or(0), 20000u);

  std::vector<std::uint8_t> buffer(8192);
  ASSERT_TRUE(seek(*file, 8192));
  EXPECT_EQ(read(*file, buffer).value_or(0), 8192u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin() + 8192));

  // There is no seek here: the previous read moved the position to 16384, which leaves 3616 of the
  // 20000 bytes. The buffer keeps old data after those, so just the first 3616 bytes are compared.
  EXPECT_EQ(read(*file, buffer).value_or(0), 20000u - 16384u) << "short only at the end";
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 3616, data.begin() + 16384));
  EXPECT_EQ(read(*file, buffer).value_or(1), 0u) << "nothing after the end";

  ASSERT_TRUE(seek(*file, 3));
  std::vector<std::uint8_t> four(4);
  EXPECT_EQ(read(*file, four).value_or(0), 4u);
  EXPECT_EQ(four, std::vector<std::uint8_t>(data.begin() + 3, data.begin() + 7)) << "seeking back";

  // Seeking past the end succeeds and does not lengthen the file; the read then reports 0 bytes
  // rather than an error.
  ASSERT_TRUE(seek(*file, 1'000'000));
  EXPECT_EQ(read(*file, four).value_or(1), 0u) << "a position past the end reads nothing";
}

TEST(FilesBlockIo, PositionsBeyondFourGigabytesReachTheFile) {
  TempFolder tmp;
  const std::string path = tmp / "large.bin";
  // This is 5,368,709,137, above the 32-bit limit of 4,294,967,296. A position cut to 32 bits
  // would land at 1 GiB + 17, and the size check below would fail.
  constexpr std::int64_t kFar = (std::int64_t{5} << 30) + 17;
  auto file = create_always(path);
  ASSERT_TRUE(file);
  ASSERT_TRUE(seek(*file, kFar));
  const std::uint8_t byte[1] = {0xAB};
  ASSERT_TRUE(write(*file, byte));  // the rest of the file stays a hole
  EXPECT_EQ(file_size(*file).value_or(0), static_cast<std::uint64_t>(kFar) + 1);

  ASSERT_TRUE(seek(*file, kFar));
  std::uint8_t back[1] = {0};
  EXPECT_EQ(read(*file, back).value_or(0), 1u);
  EXPECT_EQ(back[0], 0xAB);
  // The size looked up by name must hold more than 32 bits too, not just the one read through the
  // handle.
  auto data = GetFileAttributesEx(path);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size, static_cast<std::uint64_t>(kFar) + 1);
}

TEST(FilesBlockIo, CreateAlwaysEmptiesAnExistingFile) {
  TempFolder tmp;
  const std::string path = tmp / "again.bin";
  test::write_file(path, "old contents");
  auto file = create_always(path);
  ASSERT_TRUE(file);
  // The last error is set although the call succeeded, so callers must judge success by the result
  // and not by GetLastError.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "success over an existing file says so";
  EXPECT_EQ(file_size(*file).value_or(99), 0u);
}

TEST(FilesBlockIo, RefusedOperations) {
  TempFolder tmp;
  auto file = create_always(tmp / "f.bin");
  ASSERT_TRUE(file);
  // Tried while the file is still open, so the refusal is due to the position and not to the
  // handle.
  auto negative = seek(*file, -1);
  ASSERT_FALSE(negative);
  EXPECT_EQ(negative.error().code, ERROR_NEGATIVE_SEEK);

  ASSERT_TRUE(close(*file));
  std::uint8_t buffer[4];
  FileHandle never_opened;
  // Reduces results of different types to one number. Success gives 0, which is not
  // ERROR_INVALID_HANDLE, so a call that wrongly succeeds fails its row.
  auto code = [](const auto& result) { return result ? 0u : result.error().code; };
  struct Case {
    const char* name;
    std::uint32_t code;
  };
  // The calls run while the array is being filled, from top to bottom, on a handle that was closed
  // just above.
  const Case cases[] = {
      {"close twice", code(close(*file))},
      {"read after close", code(read(*file, buffer))},
      {"write after close", code(write(*file, buffer))},
      {"seek after close", code(seek(*file, 0))},
      {"never opened", code(file_size(never_opened))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, ERROR_INVALID_HANDLE) << c.name;

  struct NameCase {
    const char* name;
    std::string path;
    std::uint32_t code;
  };
  const NameCase names[] = {
      {"create with an empty name", "", 2},
      {"create in a missing folder", tmp / "none/f.bin", 3},
      {"create over a folder", tmp.path(), 5},
  };
  // The codes tell the causes apart: 2 for no name at all, 3 for a missing folder on the way, and
  // 5 where a folder already has the name.
  for (const auto& c : names) {
    auto created = create_always(c.path);
    ASSERT_FALSE(created) << c.name;
    EXPECT_EQ(created.error().code, c.code) << c.name;
  }
}

// ---- Attributes ----

TEST(FilesAttributes, ReportedFromNameAndMode) {
  TempFolder tmp;
  test::write_file(tmp / "photo.jpg", "x");
  test::write_file(tmp / ".hidden", "x");
  test::write_file(tmp / "locked.jpg", "x");
  ::chmod((tmp / "locked.jpg").c_str(), 0444);
  // Mode 0464 lets the group write but not the owner. It shows that the owner's bit alone decides
  // whether a file counts as read-only.
  test::write_file(tmp / "group-only.jpg", "x");
  ::chmod((tmp / "group-only.jpg").c_str(), 0464);
  test::make_folder(tmp / "folder");
  test::make_folder(tmp / ".config");
  ::symlink("nowhere", (tmp / "dangling").c_str());
  ::symlink("loop", (tmp / "loop").c_str());
  ::symlink("photo.jpg", (tmp / "link.jpg").c_str());
  ::symlink("folder", (tmp / "folder-link").c_str());
  ::symlink(".", (tmp / "folder/back").c_str());

  struct Case {
    const char* name;
    std::string path;
    std::uint32_t attributes;
  };
  // The values are sums of flags: 1 read-only, 2 hidden, 16 folder, 32 archive and 0x400 link. A
  // link adds 0x400 to what its target reports, so folder-link gives 16 + 0x400. With a trailing
  // slash the target alone is described, giving 16. Links that cannot be followed have no target
  // to report, so 0x400 stands alone instead of an error.
  const Case cases[] = {
      {"regular file is archive", tmp / "photo.jpg", 32},
      {"dot name is hidden", tmp / ".hidden", 32 | 2},
      {"no write for the owner is read-only", tmp / "locked.jpg", 32 | 1},
      {"write for the group only is still read-only", tmp / "group-only.jpg", 32 | 1},
      {"folder", tmp / "folder", 16},
      {"hidden folder", tmp / ".config", 16 | 2},
      {"hidden folder with a trailing slash", tmp / ".config/", 16 | 2},
      {"the folder itself as \".\" is not hidden", tmp / "folder/.", 16},
      {"a link reports its target and that it is a link", tmp / "link.jpg", 32 | 0x400},
      {"a link to a folder is a folder and a link", tmp / "folder-link", 16 | 0x400},
      {"a link back to its own folder is a link", tmp / "folder/back", 16 | 0x400},
      {"a trailing slash names where the link leads", tmp / "folder-link/", 16},
      {"a link that leads nowhere still exists", tmp / "dangling", 0x400},
      {"a link to itself still exists", tmp / "loop", 0x400},
  };
  for (const auto& c : cases) {
    auto attributes = GetFileAttributes(c.path);
    ASSERT_TRUE(attributes) << c.name;
    EXPECT_EQ(*attributes, c.attributes) << c.name;
  }

  // The same struct is reused, but here the last field holds the expected error code instead of
  // attributes.
  const Case missing[] = {
      {"missing file", tmp / "none.jpg", 2},
      {"missing folder", tmp / "none/a.jpg", 3},
      {"empty name", "", 2},
  };
  for (const auto& c : missing) {
    auto attributes = GetFileAttributes(c.path);
    ASSERT_FALSE(attributes) << c.name;
    EXPECT_EQ(attributes.error().code, c.attributes) << c.name;
  }
}

TEST(FilesAttributes, ReadOnlyRemovesEveryWriteBitAndClearingGivesTheOwnerOneBack) {
  TempFolder tmp;
  const std::string path = tmp / "edit.jpg";
  test::write_file(path, "x");
  ::chmod(path.c_str(), 0666);

  // Mode 0666 loses all three write bits and becomes 0444. The archive flag has no mode bit of its
  // own and changes nothing.
  ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(test::mode_of(path), 0444u);
  EXPECT_EQ(GetFileAttributes(path).value_or(0), 32u | 1u);

  // Leaving out the read-only flag is what clears it. The earlier 0666 is not remembered: 0444
  // gains just the owner's write bit and becomes 0644.
  ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(test::mode_of(path), 0644u) << "only the owner gets write back";
  EXPECT_EQ(GetFileAttributes(path).value_or(0), 32u);

  ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(test::mode_of(path), 0644u) << "a writable file stays as it is";

  auto missing = SetFileAttributes(tmp / "none.jpg", FILE_ATTRIBUTE_NORMAL);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, 2u);
}

// ---- Times ----

// 2003-07-14 12:34:56.1234567 UTC.
constexpr std::uint64_t kSummer2003 = 127'026'596'961'234'567ull;
// 2010-01-02 03:04:05.0000009 UTC (900 ns: 9 ticks).
constexpr std::uint64_t kWinter2010 = 129'068'750'450'000'009ull;

TEST(FilesTimes, WriteAndAccessTimesRoundTripExactlyWhileCreationStays) {
  TempFolder tmp;
  const std::string path = tmp / "times.jpg";
  test::write_file(path, "contents");
  auto before = GetFileAttributesEx(path);
  ASSERT_TRUE(before);

  {
    auto file = open_existing_write(path);
    ASSERT_TRUE(file);
    // The times are given in the order creation, access, write. Access and write get different
    // values, so swapping them would show, and the creation time passed here must have no effect.
    ASSERT_TRUE(SetFileTime(*file, kWinter2010, kSummer2003, kWinter2010));
  }
  auto after = GetFileAttributesEx(path);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->last_write_time, kWinter2010);
  EXPECT_EQ(after->last_access_time, kSummer2003);
  EXPECT_EQ(after->size, 8u) << "opening to set times neither truncates nor writes";
  // Whether a birth time is recorded depends on the file system, so statx is asked directly, and
  // its mask decides which of the two rules applies.
  struct statx sx;
  ASSERT_EQ(::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx), 0);
  if (sx.stx_mask & STATX_BTIME) {
    EXPECT_EQ(after->creation_time, before->creation_time) << "the birth time is never set";
  } else {
    EXPECT_EQ(after->creation_time, after->last_write_time) << "no birth time: the write time";
  }

  {
    auto file = open_existing_write(path);
    ASSERT_TRUE(file);
    // The first call sets just the write time and the second just the access time. An absent time
    // and a time of 0 both mean no change, so the second call must not move the write time to
    // 1601.
    ASSERT_TRUE(SetFileTime(*file, std::nullopt, std::nullopt, kSummer2003));
    ASSERT_TRUE(SetFileTime(*file, std::nullopt, kWinter2010, 0));
  }
  auto last = GetFileAttributesEx(path);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->last_write_time, kSummer2003) << "a zero time leaves the time as it is";
  EXPECT_EQ(last->last_access_time, kWinter2010);
}

TEST(FilesTimes, SettingNeedsAFileOpenForWriting) {
  TempFolder tmp;
  const std::string locked = tmp / "locked.jpg";
  test::write_file(locked, "x");
  ::chmod(locked.c_str(), 0444);
  // Root could open the file despite mode 0444, so this runs without privileges. If they cannot be
  // dropped, just this check is left out and the rest of the test still runs.
  const int code = test::run_unprivileged(tmp.path(), [&] {
    auto file = open_existing_write(locked);
    return file ? 0 : static_cast<int>(file.error().code);
  });
  if (code != test::kCannotDrop) {
    EXPECT_EQ(code, 5) << "a read-only file";
  }

  struct Case {
    const char* name;
    std::string path;
    std::uint32_t code;
  };
  // Opening an existing file must fail for a missing name instead of creating it, which the access
  // check at the end confirms.
  const Case cases[] = {
      {"missing file is not created", tmp / "new.jpg", 2},
      {"folder", tmp.path(), 5},
  };
  for (const auto& c : cases) {
    auto file = open_existing_write(c.path);
    ASSERT_FALSE(file) << c.name;
    EXPECT_EQ(file.error().code, c.code) << c.name;
  }
  EXPECT_NE(::access((tmp / "new.jpg").c_str(), F_OK), 0) << "nothing was created";
}

TEST(FilesTimes, FileTimeAndUnixTimeConvert) {
  struct Case {
    const char* name;
    std::int64_t seconds;
    std::int64_t nanoseconds;
    std::uint64_t filetime;
  };
  // FILETIME counts 100 ns ticks from 1601, which is 11,644,473,600 seconds before the Unix epoch.
  // Nanoseconds may lie outside one second: 10 s less 1,000,000,100 ns is 8.9999999 s, or
  // 89,999,999 ticks after the epoch. A rest below one tick is dropped, so 199 ns gives 1 tick,
  // and times before 1601 stop at 0.
  const Case cases[] = {
      {"unix epoch", 0, 0, 116'444'736'000'000'000ull},
      {"first FILETIME", -11'644'473'600, 0, 0},
      {"before 1601 stops at 0", -11'644'473'601, 0, 0},
      {"below 100 ns drops", 0, 199, 116'444'736'000'000'001ull},
      {"nanoseconds past a second carry", 0, 1'500'000'000, 116'444'736'015'000'000ull},
      {"negative nanoseconds borrow", 10, -1'000'000'100, 116'444'736'089'999'999ull},
      {"summer 2003", 1'058'186'096, 123'456'700, kSummer2003},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filetime_from_unix(c.seconds, c.nanoseconds), c.filetime) << c.name;
  }
  EXPECT_EQ(unix_from_filetime(kSummer2003), (UnixTime{1'058'186'096, 123'456'700}));
  EXPECT_EQ(unix_from_filetime(0), (UnixTime{-11'644'473'600, 0}));
  // Multiplying this many seconds into ticks would overflow 64 bits, so the result has to stop at
  // the largest value instead of wrapping round to a small one.
  EXPECT_EQ(filetime_from_unix(INT64_MAX, 0), UINT64_MAX) << "far future saturates";
}

TEST(FilesTimes, FileTimeAndRuntimeDateConvert) {
  constexpr std::uint64_t kDay = 864'000'000'000ull;
  constexpr std::uint64_t kDay0 = 109'205 * kDay;  // 1899-12-30
  struct Case {
    const char* name;
    std::uint64_t filetime;
    double date;
  };
  // The whole part of a date counts days from day 0, and the fraction is the time of day, which
  // runs forward even when the date is negative. So -1.25 is 6:00 on day -1, not one and a quarter
  // days before day 0. The fractions used are halves and quarters, which a double holds exactly,
  // so the way back can be compared tick for tick.
  const Case cases[] = {
      {"day 0", kDay0, 0.0},
      {"1 January 1900", kDay0 + 2 * kDay, 2.0},
      {"noon, 1 January 2000", kDay0 + 36'526 * kDay + kDay / 2, 36'526.5},
      {"unix epoch", 116'444'736'000'000'000ull, 25'569.0},
      {"6:00 on the day before day 0", kDay0 - kDay + kDay / 4, -1.25},
      {"18:00 on the day before day 0", kDay0 - kDay / 4, -1.75},
      {"first FILETIME", 0, -109'205.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(date_from_filetime(c.filetime), c.date) << c.name;
    EXPECT_EQ(filetime_from_date(c.date), c.filetime) << c.name;
  }

  // 10:20:30 as the runtime builds it is not exact in binary; it still lands on the second.
  const double ten_twenty_thirty = 36'526.0 + (10 * 3600 + 20 * 60 + 30) / 86'400.0;
  // Near 36526 neighbouring doubles lie about 6 ticks apart, so turning the fraction straight into
  // ticks may miss the second slightly. The expected time of day is 37,230 seconds, or
  // 372,300,000,000 ticks.
  EXPECT_EQ(filetime_from_date(ten_twenty_thirty),
            kDay0 + 36'526 * kDay + (10ull * 3600 + 20 * 60 + 30) * 10'000'000);

  // The first value is one day before the first FILETIME, and the second lies past the end of the
  // year 9999. NaN needs care in a range check, since it compares false with both limits.
  const double refused[] = {-109'206.0, 2'958'466.5, std::nan(""), INFINITY};
  for (double d : refused) EXPECT_EQ(filetime_from_date(d), std::nullopt) << d;
}

// ---- Current folder ----

TEST(FilesCurrentFolder, ChangesAndReportsTheCurrentFolder) {
  TempFolder tmp;
  // The current folder belongs to the whole process, so it is remembered here and restored at the
  // end; otherwise later tests would start in a temporary folder.
  const std::string before = rt::CurDir();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(rt::ChDir(tmp.path()));
  EXPECT_EQ(rt::CurDir(), tmp.path());
  // A relative name is written and then looked up by its full path, which proves that the system's
  // own current folder moved and not just the reported text.
  test::write_file("relative.txt", "x");
  EXPECT_EQ(GetFileAttributes(tmp / "relative.txt").value_or(0), 32u) << "relative names start there";

  auto missing = rt::ChDir(tmp / "none");
  ASSERT_FALSE(missing);
  // For a file, a missing last name in an existing folder gives runtime error 53; changing folder
  // must give 76 for the same kind of path.
  EXPECT_EQ(runtime_error_number(missing.error()), 76) << "a missing folder is a missing path";
  EXPECT_EQ(rt::CurDir(), tmp.path()) << "a failed change stays";
  ASSERT_TRUE(rt::ChDir(before));
}

}  // namespace
}  // namespace platform
