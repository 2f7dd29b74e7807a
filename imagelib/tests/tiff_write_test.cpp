/*
 * Saves bitmaps as TIFF and judges the outcome by the exact bytes on disk, by what the library's
 * own reader gives back and by what the libtiff command-line tools make of the file. A test builds
 * a bitmap, passes it to Save, which gathers the results of one library call, and then picks the
 * file apart with U16_At, U32_At and Hex. The files go into a temporary folder whose listing also
 * shows whether a refused or failed save left something behind. Loads fill the library's shared
 * TIFF cache, so its contents are checked right after the load they belong to.
 */
#include "imagelib/tiff_write.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "imagelib/frame.h"
#include "imagelib/tests/tiff_test_support.h"

namespace pelorix::tiff_write_test {
namespace {

using test::Cached_TIFF;
using test::Load;
using test::Make_Bitmap;
using test::Owned_Bitmap;
using test::Picture;
using test::Quoted;
using test::Read_File;
using test::Run_Command;
using test::Temp_Folder;
using test::Write_File;

// Reads two bytes, low byte first, as the "II" files store them. The casts to an unsigned byte
// keep a char of 0x80 or more from spreading its sign into the upper bits. Both bytes must lie
// inside the string, as operator[] checks nothing.
std::uint32_t U16_At(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}
// Joins two 16-bit halves, the low one first. U16_At returns an unsigned 32-bit number, so
// shifting the upper half by 16 cannot run into a sign bit.
std::uint32_t U32_At(const std::string& bytes, std::size_t at) {
  return U16_At(bytes, at) | U16_At(bytes, at + 2) << 16;
}

// Gives two lower-case digits per byte, high half first, so a mismatch in binary data prints as
// readable text. The unsigned loop variable keeps both digit indexes within 0 to 15.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The outcome of one save, copied out so that a later library call cannot change what a test
// compares.
struct Saved {
  bool ok = false;
  std::string error;
  std::int32_t size = 0;
};

// The resolution defaults of -1 are below 1, so a save that names none is written with 300 / 1 in
// both directions.
Saved Save(HBITMAP bitmap, const std::string& path, std::string_view comment = "",
           std::string_view script = "", int x_dpi = -1, int y_dpi = -1) {
  Saved saved;
  // A value no test expects: finding -1 afterwards proves that the library set the size, even when
  // it had nothing to write.
  saved.size = 12345;
  saved.ok = Save_Bitmap_To_File(bitmap, path, kImage_Type_TIFF, comment, script, "", 90, x_dpi,
                                 y_dpi, &saved.size);
  // Read straight after the save, before another library call can replace the text.
  saved.error = std::string(Last_Error_Text());
  return saved;
}

// Gives a 2 x 2 picture twelve different samples in steps of ten, so swapped channels, pixels or
// rows show up. Pixel (1, 1) has 30 * 3 + 10, 20 and 30: 100, 110, 120, or 64 6e 78 in the file.
// Larger pictures wrap at 256.
std::uint8_t Rgb_Sample(int x, int y, int c) { return static_cast<std::uint8_t>(30 * (2 * y + x) + 10 * (c + 1)); }

// A bilevel section whose rows are given as packed bytes (1 = black).
HBITMAP Make_Bilevel(int width, const std::vector<std::vector<std::uint8_t>>& rows) {
  Bitmap_Object object;
  // One sample of one bit per pixel. A null return here reaches the caller as an empty bitmap.
  if (!object.Create(width, static_cast<int>(rows.size()), 1, 1)) return nullptr;
  // Put_Row counts rows from 1, hence r + 1. A row needs its width rounded up to whole bytes: two
  // for 10 pixels.
  for (std::size_t r = 0; r < rows.size(); ++r) object.Put_Row(static_cast<int>(r + 1), rows[r]);
  // The section outlives this local object; the callers hand it to an Owned_Bitmap.
  return object.Section();
}

// Pins the whole file, so a moved or altered byte fails. The header takes 8 bytes, the entry count
// 2, thirteen entries 156 and the next-directory offset 4, which puts the first outside value at
// 170. Six bytes of BitsPerSample lead to 176, two resolutions of 8 bytes to 192, and the 12-byte
// strip ends the file at 204.
TEST(TiffSave, TwoByTwoRgbFileHasTheFixedLayout) {
  Temp_Folder folder;
  Owned_Bitmap bitmap(Make_Bitmap(2, 2, 3, Rgb_Sample));
  const std::string path = folder.File("two.tif");
  const Saved saved = Save(bitmap.Get(), path);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.size, -1) << "a TIFF save reports no size";
  const std::string expected =
      "49492a0008000000"  // "II", 42, directory at 8
      "0d00"              // 13 entries
      "fe00040001000000" "00000000"  // NewSubfileType 0
      "0001030001000000" "02000000"  // ImageWidth 2
      "0101030001000000" "02000000"  // ImageLength 2
      "0201030003000000" "aa000000"  // BitsPerSample, three values at 170
      "0301030001000000" "01000000"  // Compression 1
      "0601030001000000" "02000000"  // PhotometricInterpretation 2
      "1101040001000000" "c0000000"  // StripOffsets 192
      "1501030001000000" "03000000"  // SamplesPerPixel 3
      "1601040001000000" "02000000"  // RowsPerStrip 2
      "1701040001000000" "0c000000"  // StripByteCounts 12 (its value at 126)
      "1a01050001000000" "b0000000"  // XResolution at 176
      "1b01050001000000" "b8000000"  // YResolution at 184
      "2801030001000000" "02000000"  // ResolutionUnit inch
      "00000000"                     // no next directory
      "080008000800"                 // 8, 8, 8
      "2c01000001000000"             // 300 / 1
      "2c01000001000000"             // 300 / 1
      "0a141e28323c" "46505a646e78"; // the strip: red, green, blue from the top row
  EXPECT_EQ(Hex(Read_File(path)), expected);
}

TEST(TiffSave, TextsStandInTheirEntryOrAfterTheDirectory) {
  Temp_Folder folder;
  Owned_Bitmap bitmap(Make_Bitmap(2, 2, 3, Rgb_Sample));
  // Sizes build on the 204 bytes of the file without texts: 12 for an added entry, plus the text
  // with its NUL when that exceeds four bytes. "abcd" needs five, so the file has 204 + 12 + 5.
  // StripByteCounts is the tenth entry, with its value at 10 + 12 * 9 + 8 = 126. A description
  // (tag 270) sorts before it and moves it to 138; a script sorts after it and does not.
  const struct {
    const char* name;
    std::string description, script;
    std::uint32_t entries;
    std::size_t byte_count_at;  // where StripByteCounts' value lies
    std::size_t size;
  } cases[] = {
      // Two characters and the NUL fit the value field of tag 270.
      {"short_description", "ab", "", 14, 138, 204 + 12},
      {"four_character_description", "abcd", "", 14, 138, 204 + 12 + 5},
      {"short_script", "", "xyz", 14, 126, 204 + 12},
      {"long_script", "", "ConOpt(0.005,0.005,LUM)", 14, 126, 204 + 12 + 24},
      {"both", "Summer 2001", "Gamma(1.2)", 15, 138, 204 + 24 + 12 + 11},
      {"text_after_a_nul_is_not_written", {"ab\0cd", 5}, {"\0x", 2}, 14, 138, 204 + 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".tif");
    const Saved saved = Save(bitmap.Get(), path, c.description, c.script);
    ASSERT_TRUE(saved.ok) << saved.error;
    const std::string bytes = Read_File(path);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(U16_At(bytes, 8), c.entries);
    EXPECT_EQ(U32_At(bytes, c.byte_count_at), 12u);
    std::vector<std::uint32_t> tags;
    // The entries start at byte 10, after the header and the entry count, and take 12 bytes each
    // with the tag in front.
    for (std::uint32_t i = 0; i < c.entries; ++i) tags.push_back(U16_At(bytes, 10 + 12 * i));
    // TIFF requires directory entries in ascending tag order, so an added text must go into its
    // sorted place.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    // Each text reads back through the library's own reader.
    TIFF_Cache().Reset();
    std::string buffer(256, '\0');
    std::int32_t length = 0;
    ASSERT_TRUE(Get_File_Comment(path, kImage_Type_TIFF, buffer.data(), 256, &length));
    // Going through c_str() cuts the expected text at its first NUL: "ab\0cd" must read back as
    // "ab", and "\0x" as an empty text.
    EXPECT_EQ(buffer.substr(0, length), std::string(c.description.c_str()));
    ASSERT_TRUE(Get_File_Image_Script(path, kImage_Type_TIFF, buffer.data(), 256, &length));
    EXPECT_EQ(buffer.substr(0, length), std::string(c.script.c_str()));
  }
  // The short description stands in the field itself: "ab", its NUL and a zero byte.
  const std::string bytes = Read_File(folder.File("short_description.tif"));
  // The description is the seventh entry, after tags 254, 256, 257, 258, 259 and 262. Its count of
  // 3 includes the NUL.
  EXPECT_EQ(Hex(bytes.substr(10 + 12 * 6, 12)), "0e01020003000000" "61620000");
}

TEST(TiffSave, GreyIsWrittenWhiteIsZeroAndBilevelAsItsBits) {
  Temp_Folder folder;
  Owned_Bitmap grey(Make_Bitmap(3, 1, 1, [](int x, int, int) {
    return static_cast<std::uint8_t>(x * 100);
  }));
  ASSERT_TRUE(Save(grey.Get(), folder.File("grey.tif"), "", "", 72, 96).ok);
  std::string bytes = Read_File(folder.File("grey.tif"));
  // The directory ends at 14 + 12 * 13 = 170. A single BitsPerSample value fits its entry, so the
  // two resolutions follow directly, then three samples.
  ASSERT_EQ(bytes.size(), 14 + 12 * 13 + 16 + 3u);
  EXPECT_EQ(U32_At(bytes, 10 + 12 * 3 + 8), 8u) << "BitsPerSample";
  EXPECT_EQ(U32_At(bytes, 10 + 12 * 5 + 8), 0u) << "PhotometricInterpretation";
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 3)), "ff9b37") << "0, 100, 200 inverted";
  EXPECT_EQ(Hex(bytes.substr(170, 16)), "48000000010000006000000001000000") << "72 / 1, 96 / 1";

  // Ten pixels fill one byte and two bits of the next. The second row ends in 0xFF, of which the
  // top two bits are pixels, so 0xC0 must be written.
  Owned_Bitmap bilevel(Make_Bilevel(10, {{0xA5, 0xC0}, {0x01, 0xFF}}));
  // Zero and a negative number are both below 1, which covers the two ways a resolution can be
  // unusable.
  ASSERT_TRUE(Save(bilevel.Get(), folder.File("bilevel.tif"), "", "", 0, -5).ok);
  bytes = Read_File(folder.File("bilevel.tif"));
  EXPECT_EQ(U32_At(bytes, 10 + 12 * 3 + 8), 1u) << "BitsPerSample";
  EXPECT_EQ(U32_At(bytes, 10 + 12 * 5 + 8), 0u) << "PhotometricInterpretation";
  // Two bytes a row; the bits past the tenth pixel are 0.
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 4)), "a5c001c0");
  EXPECT_EQ(Hex(bytes.substr(170, 16)), "2c010000010000002c01000001000000")
      << "resolutions below 1 are written as 300";
}

TEST(TiffSave, EmptyNameWritesNothingAndSucceeds) {
  Temp_Folder folder;
  Owned_Bitmap bitmap(Make_Bitmap(2, 2, 3, Rgb_Sample));
  // An empty name counts as success, yet the size is still set to -1.
  const Saved saved = Save(bitmap.Get(), "");
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(saved.size, -1);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(TiffSave, RefusesWhatTheReaderWouldRefuse) {
  Temp_Folder folder;
  // Pairs on both sides of each limit: 4000 pixels across for grey and RGB, 32000 for bilevel, and
  // 32000 rows. The last accepted size and the first refused one differ by one, so an off-by-one
  // in a comparison shows.
  const struct {
    const char* name;
    int width, height, samples, bits;
    std::string error;
  } cases[] = {
      {"grey_4000_wide", 4000, 1, 1, 8, ""},
      {"grey_4001_wide", 4001, 1, 1, 8, "Image dimensions too large"},
      {"rgb_4000_wide", 4000, 2, 3, 8, ""},
      {"rgb_4001_wide", 4001, 2, 3, 8, "Image dimensions too large"},
      {"rgb_16384_wide_from_a_jpeg", 16384, 1, 3, 8, "Image dimensions too large"},
      {"grey_32000_rows", 1, 32000, 1, 8, ""},
      {"grey_32001_rows", 1, 32001, 1, 8, "Image dimensions too large"},
      {"bilevel_32000_wide", 32000, 1, 1, 1, ""},
      {"bilevel_32001_wide", 32001, 1, 1, 1, "Image dimensions too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap_Object object;
    ASSERT_TRUE(object.Create(c.width, c.height, c.samples, c.bits));
    Owned_Bitmap bitmap(object.Section());
    const std::string path = folder.File(std::string(c.name) + ".tif");
    const Saved saved = Save(bitmap.Get(), path);
    EXPECT_EQ(saved.error, c.error);
    EXPECT_EQ(saved.ok, c.error.empty());
    // The file must exist exactly when the save succeeded.
    EXPECT_EQ(::access(path.c_str(), F_OK) == 0, c.error.empty());
    // Bilevel files are left out, since the reader does not load them.
    if (c.error.empty() && c.bits == 8) {
      const Picture picture = Load(path);
      EXPECT_TRUE(picture.loaded) << picture.error;
    }
  }
  // A null bitmap is reported through the error text and not by a crash.
  const Saved none = Save(nullptr, folder.File("none.tif"));
  EXPECT_EQ(none.error, "Unsupported bits per pixel");
  // Nothing is left of the refused saves, not even a temporary file.
  std::vector<std::string> written;
  for (const auto& c : cases) {
    if (c.error.empty()) written.push_back(std::string(c.name) + ".tif");
  }
  // Sorted to match the order of the folder listing; the cases stand in a different one.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(folder.Names(), written);
}

TEST(TiffSave, FailedSaveLeavesTheFileItWouldReplace) {
  Temp_Folder folder;
  Owned_Bitmap bitmap(Make_Bitmap(100, 100, 3, Rgb_Sample));
  const std::string path = folder.File("picture.tif");
  Write_File(path, "the original");

  // Two targets that cannot be created: a name in a folder that does not exist, and the folder
  // itself.
  EXPECT_EQ(Save(bitmap.Get(), folder.File("missing/picture.tif")).error, "Error creating file");
  EXPECT_EQ(Save(bitmap.Get(), folder.Path()).error, "Error creating file");

  // A file-size limit makes the writes fail part of the way, as a full disk would.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that the save can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // The strip alone is 100 * 100 * 3 = 30000 bytes, so the save must hit this limit. Lowering the
  // soft limit alone allows it to be raised again afterwards.
  small.rlim_cur = 20000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Saved saved = Save(bitmap.Get(), path, "description", "script");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  // Limit and handler are put back before the checks below, which read files and may write failure
  // messages.
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.error.rfind("Error: ", 0), 0u) << saved.error;
  EXPECT_EQ(Read_File(path), "the original");
  // The listing holds the old file alone, so the partly written data was removed.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.tif"});
}

TEST(TiffSave, ReplacingKeepsPermissionsAndFollowsLinks) {
  Temp_Folder folder;
  Owned_Bitmap bitmap(Make_Bitmap(2, 2, 3, Rgb_Sample));
  const std::string path = folder.File("picture.tif");
  Write_File(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::string link = folder.File("link.tif");
  // The target is relative and is resolved from the link's own folder.
  ASSERT_EQ(::symlink("picture.tif", link.c_str()), 0);

  ASSERT_TRUE(Save(bitmap.Get(), link).ok);
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it and could not tell a link from a
  // file that replaced it.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // 204 is the size of a 2 x 2 RGB file without texts, so the new picture reached the file behind
  // the link.
  EXPECT_EQ(st.st_size, 204);
}

// What libtiff's tools make of the files: tiffinfo reads every tag and strip without a
// warning, and a copy that tiffcp recompresses (and, for colour, splits into planes) reads
// back through the library with the same pixels, description and script.
TEST(TiffSave, OtherReadersAcceptTheFiles) {
  Temp_Folder folder;
  // The options vary what a reader has to cope with: -B writes big-endian copies, -p separate
  // splits the planes, and -r sets the rows per strip. Seven rows at -r 3 give strips of 3, 3 and
  // 1.
  const struct {
    const char* name;
    int samples;  // 0: bilevel
    std::string description, script;
    const char* tiffcp_options;
  } cases[] = {
      {"rgb_without_texts", 3, "", "", "-c packbits -p separate -r 3"},
      {"rgb_with_long_texts", 3, "A walk in the hills", "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)",
       "-c packbits -p separate -B"},
      {"grey_with_short_texts", 1, "ab", "Gam", "-c packbits -B -r 1"},
      {"grey_with_accents", 1, "Caf\xC3\xA9 \xC3\xA0 Paris", "", "-c none -B"},
      {"bilevel", 0, "scan", "", "-c g4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Thirteen pixels leave three spare bits in a row's second byte; the bilevel rows keep them 0.
    Owned_Bitmap bitmap(c.samples == 0 ? Make_Bilevel(13, {{0xF0, 0x08}, {0x0F, 0xF8}, {0xAA, 0x50}})
                                       : Make_Bitmap(13, 7, c.samples, [](int x, int y, int k) {
                                           return static_cast<std::uint8_t>(x * 19 + y * 31 + k * 71);
                                         }));
    const std::string path = folder.File(std::string(c.name) + ".tif");
    ASSERT_TRUE(Save(bitmap.Get(), path, c.description, c.script, 240, 180).ok);

    // The order of the redirections matters: stderr goes to the pipe first, then stdout is
    // discarded, so the captured text holds warnings alone. The next command does the reverse.
    const auto [status, warnings] = Run_Command("tiffinfo -D " + Quoted(path) + " 2>&1 >/dev/null");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    const auto [info_status, info] = Run_Command("tiffinfo " + Quoted(path) + " 2>/dev/null");
    EXPECT_NE(info.find("Resolution: 240, 180 pixels/inch"), std::string::npos) << info;
    if (!c.description.empty()) {
      EXPECT_NE(info.find("ImageDescription: " + c.description), std::string::npos) << info;
    }
    if (!c.script.empty()) {
      EXPECT_NE(info.find("Software: " + c.script), std::string::npos) << info;
    }

    const std::string copy = folder.File(std::string(c.name) + "-copy.tif");
    const auto [copy_status, copy_output] = Run_Command(
        std::string("tiffcp ") + c.tiffcp_options + " " + Quoted(path) + " " + Quoted(copy) + " 2>&1");
    ASSERT_EQ(copy_status, 0) << copy_output;
    if (c.samples == 0) continue;  // the reader refuses bilevel pictures

    const Picture original = test::Pixels_Of(bitmap.Get());
    // The saved file and its recompressed copy must give the same pixels and texts, so the reader
    // is tested on a file from another writer too.
    for (const std::string& file : {path, copy}) {
      SCOPED_TRACE(file);
      const Picture picture = Load(file);
      ASSERT_TRUE(picture.loaded) << picture.error;
      EXPECT_EQ(picture.samples, c.samples);
      EXPECT_EQ(picture.pixels, original.pixels);
      // The cache now describes the file that Load just read, which makes these checks depend on
      // running before the next Load.
      EXPECT_EQ(Cached_TIFF().metadata.comment, c.description);
      EXPECT_EQ(Cached_TIFF().metadata.script, c.script);
      EXPECT_EQ(Cached_TIFF().metadata.x_resolution, 240);
      EXPECT_EQ(Cached_TIFF().metadata.y_resolution, 180);
    }
  }
}

}  // namespace
}  // namespace pelorix::tiff_write_test
