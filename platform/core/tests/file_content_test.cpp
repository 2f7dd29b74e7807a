// What a file holds, compared with another file later: the very same bytes in another file
// match, and any change of one byte, wherever it lies (the first, the last, either side of the
// boundary of a read block) or of the length does not. A digest taken in pieces is the whole
// one, and a file read whole is known by its stamp until it changes. Only a regular file is
// read.
#include "platform/core/file_content.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/testing/file_test_support.h"

namespace platform {
namespace {

using test::TempFolder;

// Bytes that repeat nowhere within their length.
std::string Varied_Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string Changed_At(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

TEST(FileContent, AnotherFileHoldsTheContentOnlyWithTheVeryBytes) {
  TempFolder tmp;
  // Two read blocks of 64 KiB, then a tail of a whole word and five bytes.
  constexpr std::size_t kBlock = 65536;
  const std::string opened = Varied_Bytes(2 * kBlock + 13);
  test::write_file(tmp / "opened.tif", opened);
  const auto content = File_Content_Of(tmp / "opened.tif");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->size, opened.size());

  std::string swapped = opened;
  std::swap(swapped[100], swapped[101]);
  struct Case {
    const char* what;
    std::string bytes;
    bool holds;
  };
  const Case cases[] = {
      {"the same bytes in another file", opened, true},
      {"the first byte changed", Changed_At(opened, 0), false},
      {"the last byte of the first read block changed", Changed_At(opened, kBlock - 1), false},
      {"the first byte of the second read block changed", Changed_At(opened, kBlock), false},
      {"a byte of the last whole word changed", Changed_At(opened, 2 * kBlock + 3), false},
      {"the last byte changed", Changed_At(opened, opened.size() - 1), false},
      {"two bytes exchanged", swapped, false},
      {"a byte more", opened + '\0', false},
      {"a byte less", opened.substr(0, opened.size() - 1), false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = tmp / "now.tif";
    test::write_file(path, c.bytes);
    EXPECT_EQ(Holds_Content(path, *content), c.holds);
    const auto now = File_Content_Of(path);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size, c.bytes.size());
    // Not only the size: the digest tells bytes of one length apart.
    EXPECT_EQ(now->digest == content->digest, c.holds);
  }
}

// Every byte of a short file counts, wherever it lies.
TEST(FileContent, EveryByteOfAShortFileCounts) {
  TempFolder tmp;
  const std::string path = tmp / "short.jpg";
  for (const std::size_t length : {1, 7, 8, 9, 31, 32, 33, 40, 65}) {
    const std::string bytes = Varied_Bytes(length);
    test::write_file(path, bytes);
    const auto content = File_Content_Of(path);
    ASSERT_TRUE(content);
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE(testing::Message() << length << " bytes, byte " << at << " changed");
      test::write_file(path, Changed_At(bytes, at));
      EXPECT_FALSE(Holds_Content(path, *content));
    }
  }
}

// Bytes handed to a digest in pieces, however cut, give the digest of the file holding them.
TEST(FileContent, ADigestTakenInPiecesIsTheWholeFilesDigest) {
  TempFolder tmp;
  const std::string bytes = Varied_Bytes(3 * 65536 + 77);
  test::write_file(tmp / "a.jpg", bytes);
  const auto whole = File_Content_Of(tmp / "a.jpg");
  ASSERT_TRUE(whole);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                  std::size_t{65536}, bytes.size()}) {
    SCOPED_TRACE(piece);
    Content_Digest digest;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      digest.Add({data + at, std::min(piece, bytes.size() - at)});
    }
    EXPECT_EQ(digest.Result(), *whole);
  }
}

// A file read whole is known by its stamp, without reading it, until it changes: a write in
// place moves its change time whatever its size, so the content is no longer vouched for;
// another file with the same bytes has a stamp of its own, never read.
TEST(FileContent, AFilesContentIsKnownWhileItsStampStays) {
  TempFolder tmp;
  const std::string path = tmp / "a.jpg";
  const std::string bytes = Varied_Bytes(1000);
  test::write_file(path, bytes);
  const auto stamp = File_Stamp_Of(path);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, bytes.size());
  EXPECT_FALSE(Known_Content(*stamp)) << "known before it was read";
  const auto content = File_Content_Of(path);
  ASSERT_TRUE(content);
  EXPECT_EQ(Known_Content(*stamp), content);
  EXPECT_EQ(File_Stamp_Of(path), stamp) << "reading changed the stamp";

  test::write_file(tmp / "copy.jpg", bytes);
  EXPECT_FALSE(Known_Content(*File_Stamp_Of(tmp / "copy.jpg")));

  // Written in place with other bytes of the same size: the same file, another stamp. The
  // change time ticks with a coarse clock on some systems, so the write is repeated until it
  // moves (a condition, not a wait).
  std::optional<File_Stamp> now;
  for (int tries = 0; tries < 100000 && (!now || now == stamp); ++tries) {
    test::write_file(path, Changed_At(bytes, 500));
    now = File_Stamp_Of(path);
  }
  ASSERT_TRUE(now);
  EXPECT_EQ(now->file, stamp->file) << "not written in place";
  EXPECT_NE(*now, *stamp);
  EXPECT_FALSE(Known_Content(*now));
  EXPECT_FALSE(Holds_Content(path, *content));
}

TEST(FileContent, OnlyARegularFileIsRead) {
  TempFolder tmp;
  test::write_file(tmp / "a.jpg", "picture");
  const auto content = File_Content_Of(tmp / "a.jpg");
  ASSERT_TRUE(content);
  ASSERT_EQ(::symlink((tmp / "a.jpg").c_str(), (tmp / "link.jpg").c_str()), 0);
  ASSERT_EQ(::symlink((tmp / "gone.jpg").c_str(), (tmp / "dangling.jpg").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "pipe.jpg").c_str(), 0600), 0);
  test::make_folder(tmp / "folder.jpg");
  EXPECT_TRUE(Holds_Content(tmp / "link.jpg", *content)) << "a link is read through";
  for (const char* name : {"missing.jpg", "dangling.jpg", "pipe.jpg", "folder.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(File_Content_Of(tmp / name));
    EXPECT_FALSE(Holds_Content(tmp / name, *content));
  }
  EXPECT_FALSE(File_Content_Of("/dev/zero")) << "a device is not read";
}

}  // namespace
}  // namespace platform
