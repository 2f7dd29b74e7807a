/*
 * Saves small generated bitmaps as JPEG files and checks the results from outside the writer: with
 * djpeg and rdjpgcom, with libjpeg's own header reader, with a plain walk over the markers, and
 * with the library's header scan. A typical test makes a temporary folder, builds a bitmap from
 * Pattern, fills a request through To, and passes both to Save, which flattens the outcome into a
 * Saved. Source pictures come straight from libjpeg, so tables, density and EXIF data taken over
 * from them do not depend on the writer under test. The later tests cover saves that fail, looking
 * at the error text, the reported size and what is left in the folder.
 */
#include "imagelib/jpeg_write.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imagelib/frame.h"
#include "imagelib/jpeg_read.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "platform/core/testing/file_test_support.h"

namespace pelorix::jpeg_write_test {
namespace {

using namespace std::string_literals;
using test::Jpeg_Spec;
using test::Owned_Bitmap;
using test::Quoted;
using test::Read_File;
using test::Run_Command;
using test::Temp_Folder;

// Smooth over the small pictures whose pixels are compared, so chroma subsampling costs
// little; it wraps on larger ones.
std::uint8_t Pattern(int x, int y, int c) {
  // The far corner of a 40 x 30 colour picture gives 39 x 3 + 29 x 2 + 2 x 40 = 255, so that size
  // uses the range to its end without wrapping. One column more would give 258, stored as 2, and
  // such a jump is costly for JPEG to keep.
  return static_cast<std::uint8_t>((x * 3 + y * 2 + c * 40) & 0xFF);
}

// The size starts at -2, which no test expects, so a save that returns without setting it shows up
// against the expected 0, -1 or byte count.
struct Saved {
  bool ok = false;
  std::int32_t size = -2;
  std::string error;
};

// The caller keeps ownership of the bitmap, and some tests save the same one twice. The error text
// is copied into a string because the error object ends with this function.
Saved Save(const Save_Request& request, HBITMAP bitmap) {
  Saved saved;
  const Bitmap_Object object(bitmap);
  const File_Error error = Save_Jpeg(request, object, saved.size);
  saved.ok = !error.Failed();
  saved.error = std::string(error.Text());
  return saved;
}

// Fields not set here keep the defaults of Save_Request; a test that needs a comment, script,
// source or resolution sets it on the returned request.
Save_Request To(const std::string& path, int quality = 75) {
  Save_Request request;
  request.file_name = path;
  request.quality = quality;
  return request;
}

// A failed scan is reported with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value. The test then goes on with whatever metadata was filled in.
Image_Metadata Scan(const std::string& path) {
  Image_Metadata metadata;
  File_Identity identity;
  const File_Error error = Scan_Jpeg_Header(path, metadata, identity);
  EXPECT_FALSE(error.Failed()) << error.Text();
  return metadata;
}

// The pixels of a PNM file that djpeg wrote, after its three header lines.
std::string Pnm_Pixels(const std::string& pnm) {
  // For "P6\n40 30\n255\n" the line ends are at 2, 8 and 12, so the position moves to 3, 9 and 13,
  // the first pixel byte. The search stops after three lines because a sample of value 10 looks
  // just like a line end.
  std::size_t at = 0;
  for (int line = 0; line < 3 && at != std::string::npos; ++line) at = pnm.find('\n', at) + 1;
  return at == std::string::npos ? std::string() : pnm.substr(at);
}

TEST(JpegSave, WrittenFilesDecodeWithDjpeg) {
  Temp_Folder folder;
  const struct {
    const char* name;
    int width, height, samples, quality;
    std::string pnm_header;
  } cases[] = {
      {"colour_default_quality", 40, 30, 3, -1, "P6\n40 30\n255\n"},
      {"colour_best", 40, 30, 3, 100, "P6\n40 30\n255\n"},
      {"colour_worst", 40, 30, 3, 0, "P6\n40 30\n255\n"},
      {"grey", 33, 17, 1, 90, "P5\n33 17\n255\n"},
      {"one_pixel", 1, 1, 3, 75, "P6\n1 1\n255\n"},
      {"source_tables_without_source", 20, 10, 3, kSource_Tables, "P6\n20 10\n255\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    Owned_Bitmap bitmap(test::Make_Bitmap(c.width, c.height, c.samples, Pattern));
    const Saved saved = Save(To(path, c.quality), bitmap.Get());
    ASSERT_TRUE(saved.ok) << saved.error;
    // The size reported by the save has to be the length of the finished file, including whatever
    // libjpeg still held in its buffer until the end.
    EXPECT_EQ(saved.size, static_cast<std::int32_t>(Read_File(path).size()));
    const auto [status, pnm] = Run_Command("djpeg -pnm " + Quoted(path));
    EXPECT_EQ(status, 0);
    // The header alone proves the kind of picture and its size: djpeg writes P6 for colour and P5
    // for grey, then width, height and the largest sample.
    EXPECT_EQ(pnm.substr(0, c.pnm_header.size()), c.pnm_header);
    if (c.quality == 100) {
      // The best quality gives back every sample within a few levels.
      const std::string pixels = Pnm_Pixels(pnm);
      // The length is asserted first because the loop below turns each byte index into a position,
      // which only works for a tightly packed picture; here 40 x 30 x 3 = 3600 bytes.
      ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width * c.height * c.samples));
      int worst = 0;
      for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
        // Index 125 in the 40-wide colour picture is pixel 41, so x = 1, y = 1 and component 2,
        // where Pattern gives 3 + 2 + 80 = 85.
        const int x = (i / c.samples) % c.width;
        const int y = (i / c.samples) / c.width;
        // Without the cast to an unsigned byte a sample of 200 would read as -56 where char is
        // signed, and the difference would be far too large.
        worst = std::max(worst, std::abs(static_cast<std::uint8_t>(pixels[i]) -
                                         Pattern(x, y, i % c.samples)));
      }
      EXPECT_LE(worst, 8);
    }
  }
}

TEST(JpegSave, MarkersFollowTheJfifMarkerInOrderAndReadBack) {
  Temp_Folder folder;
  // The s suffix makes the string from the literal's full length, 20 bytes. Built from a plain
  // character pointer it would end at the first zero, after "Exif".
  const std::string exif = "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0"s;
  const std::string source = folder.File("camera.jpg");
  ASSERT_TRUE(test::Write_Jpeg(source, Jpeg_Spec().With_Marker(0xE1, exif)));
  const Image_Metadata camera = Scan(source);
  const std::string description = "Holiday in Cr\xC3\xA8te, day 2";
  const std::string script = "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)";

  // Each row lists the expected order: comment (0xFE), EXIF (0xE1), then script (0xEE), all
  // between the JFIF marker and the first quantisation table (0xDB). An empty text or a missing
  // source must leave its marker out altogether, not write an empty one.
  const struct {
    const char* name;
    std::string comment, script;
    bool with_source;
    std::vector<int> codes;  // SOI, then the markers before the first table
  } cases[] = {
      {"all_three", description, script, true, {0xD8, 0xE0, 0xFE, 0xE1, 0xEE, 0xDB}},
      {"no_source_no_exif", description, script, false, {0xD8, 0xE0, 0xFE, 0xEE, 0xDB}},
      {"script_only", "", script, false, {0xD8, 0xE0, 0xEE, 0xDB}},
      {"exif_only", "", "", true, {0xD8, 0xE0, 0xE1, 0xDB}},
      {"nothing", "", "", false, {0xD8, 0xE0, 0xDB}},
      {"texts_end_at_a_nul", "kept\0dropped"s, "on\0off"s, false, {0xD8, 0xE0, 0xFE, 0xEE, 0xDB}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    Owned_Bitmap bitmap(test::Make_Bitmap(24, 16, 3, Pattern));
    Save_Request request = To(path);
    request.comment = c.comment;
    request.script = c.script;
    request.source_named = c.with_source;
    // The request holds a pointer to the metadata, so camera has to outlive the save.
    request.source = c.with_source ? &camera : nullptr;
    const Saved saved = Save(request, bitmap.Get());
    ASSERT_TRUE(saved.ok) << saved.error;

    const auto markers = test::Read_Markers(Read_File(path));
    ASSERT_TRUE(markers);
    std::vector<int> codes = test::Marker_Codes(*markers);
    // Cutting to the expected length drops the tables, frame and scan markers that follow. A file
    // with too few markers is padded by nothing, since the smaller length is taken, and so still
    // fails the comparison.
    codes.resize(std::min(codes.size(), c.codes.size()));
    EXPECT_EQ(codes, c.codes);

    // Texts are expected to end at their first zero byte: "kept\0dropped" is written as "kept".
    // Without a zero, find returns npos and substr keeps the whole text.
    const std::string comment = c.comment.substr(0, c.comment.find('\0'));
    const std::string script_text = c.script.substr(0, c.script.find('\0'));
    // This loop checks contents only; that a marker is present at all is settled by the comparison
    // of codes above. It runs over the uncut list, so a second comment or script further on would
    // be compared too.
    for (const auto& m : *markers) {
      if (m.code == 0xFE) {
        EXPECT_EQ(m.data, comment);
      } else if (m.code == 0xEE) {
        EXPECT_EQ(m.data, script_text);
      } else if (m.code == 0xE1) {
        EXPECT_EQ(m.data, exif) << "the EXIF block byte for byte";
      }
    }
    if (!comment.empty()) {
      // The description holds two bytes outside ASCII. With -raw rdjpgcom prints them unchanged
      // instead of as escapes, and it ends the comment with a line end of its own.
      const auto [status, text] = Run_Command("rdjpgcom -raw " + Quoted(path));
      EXPECT_EQ(status, 0);
      EXPECT_EQ(text, comment + "\n");
    }
    const Image_Metadata read_back = Scan(path);
    EXPECT_EQ(read_back.comment, comment);
    EXPECT_EQ(read_back.script, script_text);
    // The metadata keeps the EXIF block whole, with its leading "Exif" and two zeros, so it can be
    // compared with the marker's data as it was written.
    EXPECT_EQ(std::string(read_back.exif.begin(), read_back.exif.end()),
              c.with_source ? exif : "");
  }
}

TEST(JpegSave, SourceTablesAreReusedAtQualityMinus2) {
  Temp_Folder folder;
  const std::string unreadable = folder.File("not_a_picture.jpg");
  test::Write_File(unreadable, "not a picture");
  // Serves as the reference for the fallback: when the source cannot be read, the saved file must
  // have the tables and sampling that libjpeg gives at quality 75.
  const std::string default_quality = folder.File("default.jpg");
  ASSERT_TRUE(test::Write_Jpeg(default_quality, Jpeg_Spec().Quality(75)));

  const struct {
    const char* name;
    Jpeg_Spec source;
    bool readable;
  } cases[] = {
      {"low_quality_4_2_0", Jpeg_Spec().Quality(20), true},
      {"high_quality_4_4_4", Jpeg_Spec().Quality(97).Sampling(1, 1), true},
      {"grey_2_1", Jpeg_Spec().Components(1).Quality(40).Sampling(2, 1), true},
      // Tables above 255 need 16-bit precision and are written as they are.
      {"sixteen_bit_tables", Jpeg_Spec().Quality(1).Sampling(1, 2), true},
      {"unreadable_source_gives_default_quality", Jpeg_Spec(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.File(std::string(c.name) + "-source.jpg");
    const std::string target = folder.File(std::string(c.name) + ".jpg");
    if (c.readable) {
      ASSERT_TRUE(test::Write_Jpeg(source, c.source));
    }
    Image_Metadata source_metadata;
    File_Identity identity;
    const bool scanned =
        !Scan_Jpeg_Header(c.readable ? source : unreadable, source_metadata, identity).Failed();
    // Guards the set-up: if the bad file scanned well, or a good one did not, the case would test
    // the wrong path without anyone noticing.
    ASSERT_EQ(scanned, c.readable);

    // The component count follows the source, so a grey source meets a grey bitmap, while the
    // size, 32 x 16 against 16 x 8, differs to show that only tables and sampling are taken over.
    Owned_Bitmap bitmap(test::Make_Bitmap(32, 16, c.source.components, Pattern));
    Save_Request request = To(target, kSource_Tables);
    // A source that is named but could not be scanned is passed as a null pointer with this flag
    // still set; the save must then succeed.
    request.source_named = true;
    request.source = scanned ? &source_metadata : nullptr;
    const Saved saved = Save(request, bitmap.Get());
    ASSERT_TRUE(saved.ok) << saved.error;

    const test::Header_Info written = test::Read_Header_Info(target);
    const test::Header_Info expected =
        test::Read_Header_Info(c.readable ? source : default_quality);
    ASSERT_TRUE(written.read);
    // All four table slots are compared, with absent ones as empty lists, so an extra table fails
    // as surely as a changed value.
    EXPECT_EQ(written.tables, expected.tables);
    EXPECT_EQ(written.sampling, expected.sampling);
    // The header check stops before the picture data, so djpeg decodes the whole file to show that
    // the scan matches the tables.
    const auto [status, ignored] = Run_Command("djpeg -pnm -outfile /dev/null " + Quoted(target));
    EXPECT_EQ(status, 0);
  }
}

TEST(JpegSave, DensityIsGivenOrTakenFromTheSource) {
  Temp_Folder folder;
  const std::string dpi_source = folder.File("dpi.jpg");
  ASSERT_TRUE(test::Write_Jpeg(dpi_source, Jpeg_Spec().Density(1, 300, 150)));
  const std::string plain_source = folder.File("plain.jpg");
  ASSERT_TRUE(test::Write_Jpeg(plain_source, Jpeg_Spec()));
  const Image_Metadata with_dpi = Scan(dpi_source);
  const Image_Metadata without_dpi = Scan(plain_source);

  // A resolution counts only when both numbers are known. With -1 and 200 the source's 300 x 150
  // is used as a pair, not mixed into 300 x 200; with no usable source the result is unit 0 and 1
  // x 1, and the lone 72 is dropped.
  const struct {
    const char* name;
    int x, y;
    const Image_Metadata* source;
    bool source_named;
    int unit, x_density, y_density;
  } cases[] = {
      {"given", 72, 96, nullptr, false, 1, 72, 96},
      {"given_beats_source", 72, 96, &with_dpi, true, 1, 72, 96},
      {"unknown_takes_source", -1, -1, &with_dpi, true, 1, 300, 150},
      {"one_unknown_takes_both_from_source", -1, 200, &with_dpi, true, 1, 300, 150},
      {"unknown_without_source", -1, -1, nullptr, false, 0, 1, 1},
      {"source_without_density", -1, -1, &without_dpi, true, 0, 1, 1},
      {"unreadable_source", -1, 72, nullptr, true, 0, 1, 1},
      {"one_unknown_without_source", -1, 72, nullptr, false, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    Owned_Bitmap bitmap(test::Make_Bitmap(8, 8, 3, Pattern));
    Save_Request request = To(path);
    request.x_resolution = c.x;
    request.y_resolution = c.y;
    request.source = c.source;
    request.source_named = c.source_named;
    ASSERT_TRUE(Save(request, bitmap.Get()).ok);
    const test::Header_Info info = test::Read_Header_Info(path);
    EXPECT_EQ(info.density_unit, c.unit);
    EXPECT_EQ(info.x_density, c.x_density);
    EXPECT_EQ(info.y_density, c.y_density);
  }
}

TEST(JpegSave, RefusedOrFailedSavesLeaveNoFileBehind) {
  // A marker's length is a 16-bit number that includes its own two bytes, so at most 65533 bytes
  // of data fit and 70000 cannot be written as one marker.
  const std::string long_text(70000, 'x');
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(16, 4, 1, 1));
  Owned_Bitmap bilevel_owner(bilevel.Section());
  // Only one side is oversized in each bitmap and the other is 2, which keeps them small (20000 x
  // 2 x 3 is 120000 samples) and leaves a single reason for the refusal.
  Owned_Bitmap wide(test::Make_Bitmap(20000, 2, 3, Pattern));
  Owned_Bitmap tall(test::Make_Bitmap(2, 16385, 1, Pattern));
  Owned_Bitmap good(test::Make_Bitmap(16, 8, 3, Pattern));

  const struct {
    const char* name;
    HBITMAP bitmap;
    std::string comment, script;
    const char* target;  // inside the test's folder
    std::string error;
    // -1 when no file could be made, else the bytes written before the failure: none of a
    // marker that fails, as the first output buffer is not yet full.
    std::int32_t size;
  } cases[] = {
      {"bilevel_bitmap", bilevel_owner.Get(), "", "", "a.jpg", "Unsupported bits per pixel", 0},
      {"too_wide", wide.Get(), "", "", "a.jpg", "Bitmap dimensions too large", 0},
      {"too_tall", tall.Get(), "", "", "a.jpg", "Bitmap dimensions too large", 0},
      {"no_bitmap", nullptr, "", "", "a.jpg", "Error in source bitmap", 0},
      {"description_of_70000_bytes", good.Get(), long_text, "", "a.jpg", "Error writing file", 0},
      {"script_of_70000_bytes", good.Get(), "", long_text, "a.jpg", "Error writing file", 0},
      {"missing_folder", good.Get(), "", "", "missing/a.jpg", "Error creating file", -1},
      {"target_is_a_folder", good.Get(), "", "", "", "Error creating file", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case lets the check at the end expect an empty listing, which also
    // catches temporary files under other names.
    Temp_Folder folder;
    // An empty target stands for the folder itself. Its path is passed on, because an empty file
    // name would ask the save to count bytes only.
    const std::string target =
        std::string(c.target).empty() ? folder.Path() : folder.File(c.target);
    Save_Request request = To(target);
    request.comment = c.comment;
    request.script = c.script;
    const Saved saved = Save(request, c.bitmap);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, c.error);
    EXPECT_EQ(saved.size, c.size);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << "nothing left in the folder";
  }
}

TEST(JpegSave, AFailedSaveKeepsTheFileItWouldHaveReplaced) {
  Temp_Folder folder;
  const std::string target = folder.File("picture.jpg");
  test::Write_File(target, "the original");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  Owned_Bitmap bitmap(test::Make_Bitmap(16, 8, 3, Pattern));

  Save_Request request = To(target);
  const std::string long_text(70000, 'x');
  // The overlong comment makes the save fail once writing has begun, when an implementation that
  // opened the target directly would already have emptied it.
  request.comment = long_text;
  EXPECT_FALSE(Save(request, bitmap.Get()).ok);
  EXPECT_EQ(Read_File(target), "the original");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.jpg"});

  // A save that succeeds replaces it and keeps its permissions.
  request.comment = "new";
  ASSERT_TRUE(Save(request, bitmap.Get()).ok);
  EXPECT_EQ(Scan(target).comment, "new");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.jpg"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type from the mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// On POSIX a rename over a file needs write permission on the folder, not on the file. The folder
// here is writable, so a save that writes elsewhere and renames has to respect the file's own
// mode.
TEST(JpegSave, AReadOnlyFileIsNotReplaced) {
  Temp_Folder folder;
  const std::string target = folder.File("locked.jpg");
  test::Write_File(target, "locked");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  Owned_Bitmap bitmap(test::Make_Bitmap(16, 8, 3, Pattern));
  // Root may write any file, so as root the save runs as nobody, owning the folder and file.
  const int failed = platform::test::run_unprivileged(folder.Path(), [&] {
    const Saved saved = Save(To(target), bitmap.Get());
    if (saved.ok) return 1;
    return saved.error == "Error creating file" ? 0 : 2;
  });
  // This result means the check could not be run as another user, so the test is skipped rather
  // than counted as passed or failed.
  if (failed == platform::test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(failed, 0)
      << "1: the save succeeded, 2: it failed with another error than creating the file";
  EXPECT_EQ(Read_File(target), "locked");
}

TEST(JpegSave, AnEmptyNameCountsTheBytesWithoutWriting) {
  Temp_Folder folder;
  const std::string path = folder.File("counted.jpg");
  Owned_Bitmap bitmap(test::Make_Bitmap(300, 200, 3, Pattern));
  Save_Request request = To(path, 85);
  request.comment = "a description";
  const Saved written = Save(request, bitmap.Get());
  ASSERT_TRUE(written.ok);

  ::unlink(path.c_str());
  // The written file is already gone, so an empty folder afterwards proves that the counting save
  // made nothing. Everything else in the request is unchanged, which is why both sizes must agree
  // to the byte.
  request.file_name = "";
  const Saved counted = Save(request, bitmap.Get());
  EXPECT_TRUE(counted.ok);
  EXPECT_EQ(counted.size, written.size);
  EXPECT_GT(counted.size, 4096) << "more than one output buffer";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pelorix::jpeg_write_test
