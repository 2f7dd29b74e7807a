/*
 * Tests the file functions against real files in temporary folders: recognising a type by
 * signature, reading comments, scripts, EXIF blocks and dimensions, and loading and saving
 * pictures. Most cases write a small JPEG with chosen markers, ask for its metadata and compare
 * the answer with what was written. The questions and loads share the JPEG metadata cache, so
 * several tests look into it, alter its entry or reset it to tell a cached answer from a fresh
 * read. The last error is shared state too, and is checked after failures and after calls that
 * must not set it. The final test repeats the main path through the C interface, where success is
 * -1 instead of true.
 */
#include "imagelib/file_access.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imagelib/codecs.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "platform/core/testing/build_tree.h"

namespace pelorix {
namespace {

using namespace std::string_literals;
using test::Jpeg_Spec;
using test::Owned_Bitmap;
using test::Temp_Folder;

// One control character at the very end is dropped and the others become blanks: in "ab\r\n" the
// line feed goes and the carriage return turns into a space. Bytes from 0x80 up pass unchanged,
// whether or not they form valid UTF-8.
TEST(PrintableFilter, BlanksControlCharactersAndKeepsEverythingElse) {
  // The s suffix keeps embedded NULs in the text; a plain literal would end at the first one. The
  // literal with \x7f is split because the b after it would otherwise be read as another hex
  // digit.
  const struct {
    const char* name;
    std::string text, printable;
  } cases[] = {
      {"empty", "", ""},
      {"plain", "Summer 2001", "Summer 2001"},
      {"trailing_nul_dropped", "Summer 2001\0"s, "Summer 2001"},
      {"only_the_last_control_is_dropped", "ab\r\n", "ab "},
      {"inner_tab_blanked", "a\tb", "a b"},
      {"inner_nul_blanked", "a\0b"s, "a b"},
      {"delete_is_a_control", "a\x7f" "b", "a b"},
      {"trailing_delete_dropped", "ab\x7f", "ab"},
      {"utf8_kept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"windows_1252_kept", "Caf\xE9", "Caf\xE9"},
      {"trailing_high_byte_kept", "\xA0", "\xA0"},
      {"single_control", "\x01", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Printable(c.text), c.printable);
  }
}

// The two TIFF byte orders are treated differently: II is enough by itself, whatever the next two
// bytes are, while MM must be followed by 0 and an asterisk. A file of three bytes is too short to
// be recognised, even when all three fit a JPEG.
TEST(FileSignature, TellsJpegAndTiffByTheirFirstBytes) {
  Temp_Folder folder;
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t type;
  } cases[] = {
      {"jpeg_with_exif", "\xFF\xD8\xFF\xE1"s, kImage_Type_JPEG},
      {"jpeg_with_jfif_and_more", "\xFF\xD8\xFF\xE0\x00\x10JFIF"s, kImage_Type_JPEG},
      {"tiff_little_endian", "II*\0"s, kImage_Type_TIFF},
      {"ii_followed_by_anything", "IIxy"s, kImage_Type_TIFF},
      {"tiff_big_endian", "MM\0*"s, kImage_Type_TIFF},
      {"big_endian_wrong_magic", "MM\0+"s, kImage_Type_Other},
      {"png", "\x89PNG\r\n"s, kImage_Type_Other},
      {"three_bytes_of_jpeg", "\xFF\xD8\xFF"s, kImage_Type_Other},
      {"empty", "", kImage_Type_Other},
  };
  // An error planted beforehand shows whether any of the calls below sets or clears it, including
  // those on a missing file and on a folder.
  Record_Last_Error("earlier failure");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    test::Write_File(path, c.bytes);
    EXPECT_EQ(Get_Image_File_Type_From_Signature(path), c.type);
  }
  EXPECT_EQ(Get_Image_File_Type_From_Signature(folder.File("missing")), kImage_Type_Other);
  EXPECT_EQ(Get_Image_File_Type_From_Signature(folder.Path()), kImage_Type_Other);
  EXPECT_EQ(Last_Error_Text(), "earlier failure") << "the type test leaves the last error";
}

// Returns the comment as a string. A negative length gives "(cut)", which covers both the -1 of a
// text that did not fit in 1024 bytes and the -2 set here, should the call leave it alone. A
// failed call that sets the length to 0 gives an empty string, so callers that must tell failure
// from an empty comment pass ok.
std::string Comment_Of(const std::string& path, bool* ok = nullptr) {
  std::array<char, 1024> buffer{};
  std::int32_t length = -2;
  const bool answered =
      Get_File_Comment(path, kImage_Type_JPEG, buffer.data(), buffer.size(), &length);
  if (ok != nullptr) *ok = answered;
  return length < 0 ? "(cut)" : std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The entry the JPEG cache holds; an empty one when it holds nothing.
Metadata_Cache::Entry Cached() {
  // The entry is returned by value, so a test can change its copy without touching what the cache
  // holds.
  const auto entry = JPEG_Cache().Get();
  return entry != nullptr ? *entry : Metadata_Cache::Entry{};
}

// 0xFE is the code of the JPEG comment marker.
bool Write_Commented(const std::string& path, const std::string& comment) {
  return test::Write_Jpeg(path, Jpeg_Spec().With_Marker(0xFE, comment));
}

// Sets the modification time to a whole second and leaves the access time alone through
// UTIME_OMIT. Explicit times make the cache tests independent of the clock: two writes in quick
// succession could otherwise carry the same time stamp.
void Set_Modified_Time(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Each case caches the comment, replaces the cached text with a mark, changes the file and asks
// again. The mark comes back if the cache answered, and the text on disk if the file was read
// anew.
TEST(MetadataCache, AnswersFromTheCacheOnlyWhileTheFileIsUnchanged) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they get the
    // path and the folder as arguments.
    void (*change)(const std::string& path, const Temp_Folder& folder);
    std::string answer;  // after the change
  } cases[] = {
      {"unchanged", [](const std::string&, const Temp_Folder&) {}, "from the cache"},
      {"touched", [](const std::string& path, const Temp_Folder&) {
         // The content is still "first", so getting that instead of the mark proves that a changed
         // time alone forces a new read.
         Set_Modified_Time(path, 1'000'000'000);
       }, "first"},
      {"rewritten_in_place_same_size", [](const std::string& path, const Temp_Folder&) {
         // "later" has five letters like "first", so the comment does not change the file's size.
         // The time goes from 900,000,000 to 1,000,000,000 seconds, which leaves it to give the
         // change away.
         ASSERT_TRUE(Write_Commented(path, "later"));
         Set_Modified_Time(path, 1'000'000'000);
       }, "later"},
      {"rewritten_in_place_other_size", [](const std::string& path, const Temp_Folder&) {
         // Ten letters instead of five make the file longer.
         ASSERT_TRUE(Write_Commented(path, "much later"));
       }, "much later"},
      {"replaced_by_another_file", [](const std::string& path, const Temp_Folder& folder) {
         // The rename puts a different file under the old name, without a write to the file that
         // was cached.
         const std::string other = folder.File("other.jpg");
         ASSERT_TRUE(Write_Commented(other, "other"));
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       }, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Folder folder;
    const std::string path = folder.File("picture.jpg");
    ASSERT_TRUE(Write_Commented(path, "first"));
    Set_Modified_Time(path, 900'000'000);
    // This first question fills the cache; the entry altered below is the one it left.
    ASSERT_EQ(Comment_Of(path), "first");
    // Mark the cached value, so an answer from the cache shows.
    Metadata_Cache::Entry marked = Cached();
    ASSERT_EQ(marked.key, path);
    marked.metadata.comment = "from the cache";
    // The marked entry is a full copy apart from its comment, so it still matches the file on disk
    // and can be used for an answer.
    JPEG_Cache().Store(std::make_shared<const Metadata_Cache::Entry>(marked));
    c.change(path, folder);
    EXPECT_EQ(Comment_Of(path), c.answer);
  }
}

TEST(MetadataCache, ARemovedFileFailsAndEmptiesTheCache) {
  Temp_Folder folder;
  const std::string path = folder.File("picture.jpg");
  ASSERT_TRUE(Write_Commented(path, "first"));
  ASSERT_EQ(Comment_Of(path), "first");
  ASSERT_EQ(::unlink(path.c_str()), 0);

  // The buffer and the length start with values that a failed call has to overwrite: the length
  // becomes 0 and the first byte NUL.
  std::array<char, 16> buffer;
  buffer.fill('?');
  std::int32_t length = 99;
  EXPECT_FALSE(Get_File_Comment(path, kImage_Type_JPEG, buffer.data(), buffer.size(), &length));
  EXPECT_EQ(Last_Error_Text(), "Error opening file");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer[0], '\0');
  // The entry read before the removal must be gone, or a later question could still be answered
  // from it.
  EXPECT_TRUE(JPEG_Cache().Empty());

  // Unlike the comment query, which clears its outputs on failure, the dimensions query leaves all
  // five values at 7.
  std::int32_t width = 7, height = 7, bits = 7, x_dpi = 7, y_dpi = 7;
  EXPECT_FALSE(Get_File_Dimensions(path, kImage_Type_JPEG, &width, &height, &bits, &x_dpi,
                                   &y_dpi));
  EXPECT_EQ(std::vector<std::int32_t>({width, height, bits, x_dpi, y_dpi}),
            std::vector<std::int32_t>(5, 7))
      << "the out-values stay as they were";
}

TEST(MetadataCache, NamesAreExactFullPaths) {
  Temp_Folder folder;
  // Names that differ only in letter case, or only after their first 253 characters, are
  // different files.
  const std::string deep = folder.Path() + "/" + std::string(200, 'd');
  ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  // The two long names share the folder path and 282 more characters (a slash, 200, a slash and
  // 80) before they differ. They are split over a folder and a file because Linux file systems
  // commonly limit a single name to 255 bytes.
  const std::string long_name = deep + "/" + std::string(80, 'n');
  // The accented pair is a small and a capital e with an acute accent in UTF-8, which differ in
  // their second byte.
  const struct {
    const char* name;
    std::string first, second;
  } cases[] = {
      {"letter_case", folder.File("a.jpg"), folder.File("A.jpg")},
      {"accented_letter_case", folder.File("\xC3\xA9.jpg"), folder.File("\xC3\x89.jpg")},
      {"long_names", long_name + "1.jpg", long_name + "2.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Write_Commented(c.first, "the first"));
    ASSERT_TRUE(Write_Commented(c.second, "the second"));
    EXPECT_EQ(Comment_Of(c.first), "the first");
    EXPECT_EQ(Comment_Of(c.second), "the second");
    // Asking for the first file again, after the second has been read, shows that the second one's
    // entry is not taken for it.
    EXPECT_EQ(Comment_Of(c.first), "the first");
  }

  // A relative name is the file in the current folder.
  const std::filesystem::path here = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back below. The checks in
  // between are EXPECTs, which let the test run on to that line even when they fail.
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(Comment_Of("a.jpg"), "the first");
  // The key is the full path even though the question used a relative name, so the entry stays
  // tied to this file when the current folder changes.
  EXPECT_EQ(Cached().key, folder.File("a.jpg"));
  std::filesystem::current_path(here);
}

TEST(MetadataCache, AnEmptyNameIsAnsweredOnlyByAnEmptyCache) {
  Temp_Folder folder;
  // With nothing cached, an empty name succeeds with an empty comment. Once a picture is cached,
  // the same question fails as a file that cannot be opened, so the result depends on the cache
  // and the reset is needed.
  JPEG_Cache().Reset();
  bool ok = false;
  EXPECT_EQ(Comment_Of("", &ok), "");
  EXPECT_TRUE(ok);

  const std::string path = folder.File("picture.jpg");
  ASSERT_TRUE(Write_Commented(path, "something"));
  ASSERT_EQ(Comment_Of(path), "something");
  EXPECT_EQ(Comment_Of("", &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Last_Error_Text(), "Error opening file");
}

// A save reads its source and writes its copy, so either could leave an entry behind. The
// questions after it check that the source still answers with its own comment and script, and the
// copy with the new comment.
TEST(MetadataCache, ASaveLeavesNoTextOfTheCopyOnTheSource) {
  Temp_Folder folder;
  const std::string source = folder.File("a.jpg");
  const std::string copy = folder.File("a-kv.jpg");
  ASSERT_TRUE(test::Write_Jpeg(source, Jpeg_Spec()
                                           .With_Marker(0xFE, "the original")
                                           .With_Marker(0xEE, "Gamma(1.2)")));
  ASSERT_EQ(Comment_Of(source), "the original");
  Owned_Bitmap bitmap(test::Make_Bitmap(16, 8, 3, [](int, int, int) -> std::uint8_t { return 9; }));

  std::int32_t size = 0;
  ASSERT_TRUE(Save_Bitmap_To_File(bitmap.Get(), copy, kImage_Type_JPEG, "the copy", "",
                                  source, 80, -1, -1, &size));
  std::array<char, 64> script{};
  std::int32_t length = 0;
  // The copy was saved with an empty script, so an answer taken from the copy would come back
  // empty here.
  ASSERT_TRUE(Get_File_Image_Script(source, kImage_Type_JPEG, script.data(), script.size(),
                                    &length));
  EXPECT_EQ(std::string(script.data(), length), "Gamma(1.2)");
  EXPECT_EQ(Comment_Of(source), "the original");
  EXPECT_EQ(Comment_Of(copy), "the copy");

  // Saved over itself, the file answers with what was written.
  ASSERT_EQ(Comment_Of(source), "the original");
  // The line above has just cached the old comment for this file. The save must make that entry
  // unusable, or the next question would return "the original".
  ASSERT_TRUE(Save_Bitmap_To_File(bitmap.Get(), source, kImage_Type_JPEG, "rewritten", "",
                                  source, 80, -1, -1, &size));
  EXPECT_EQ(Comment_Of(source), "rewritten");
}

TEST(MetadataCache, LoadingLeavesTheFileInTheCacheAndAFailedLoadEmptiesIt) {
  Temp_Folder folder;
  const std::string path = folder.File("picture.jpg");
  ASSERT_TRUE(Write_Commented(path, "loaded"));
  Owned_Bitmap bitmap(Load_Bitmap_From_File(path, kImage_Type_JPEG, 2, 0));
  ASSERT_TRUE(bitmap);
  // The load leaves the entry without a metadata question being asked first.
  EXPECT_EQ(Cached().key, path);
  EXPECT_EQ(Cached().metadata.comment, "loaded");
  EXPECT_EQ(Cached().metadata.width, 16);

  const std::string cmyk = folder.File("cmyk.jpg");
  // A JPEG with four components is refused. The failure must also remove the entry that the
  // successful load above left.
  ASSERT_TRUE(test::Write_Jpeg(cmyk, Jpeg_Spec().Components(4)));
  EXPECT_EQ(Load_Bitmap_From_File(cmyk, kImage_Type_JPEG, 1, 0), nullptr);
  EXPECT_EQ(Last_Error_Text(), "Unsupported bits per pixel");
  EXPECT_TRUE(JPEG_Cache().Empty());
}

// The type passed in decides what is answered, not the content: the same JPEG is asked about as a
// TIFF, as another type and as type 7. Those questions succeed with an empty text and set no
// error.
TEST(FileQueries, TypesAnswerOnlyWhatTheyHold) {
  Temp_Folder folder;
  const std::string path = folder.File("picture.jpg");
  ASSERT_TRUE(Write_Commented(path, "a description"));
  const struct {
    const char* name;
    std::int32_t type;
    bool (*query)(std::string_view, std::int32_t, void*, std::int32_t, std::int32_t*);
    std::string answer;
  } cases[] = {
      {"comment_of_jpeg", kImage_Type_JPEG, Get_File_Comment, "a description"},
      {"exif_of_tiff_is_nothing", kImage_Type_TIFF, Get_File_EXIF_Data, ""},
      {"comment_of_other_type_is_nothing", kImage_Type_Other, Get_File_Comment, ""},
      {"script_of_unknown_type_is_nothing", 7, Get_File_Image_Script, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<char, 64> buffer;
    buffer.fill('?');
    std::int32_t length = -2;
    EXPECT_TRUE(c.query(path, c.type, buffer.data(), buffer.size(), &length));
    EXPECT_EQ(std::string(buffer.data(), std::max(length, 0)), c.answer);
    // The buffer was filled with question marks, so an empty answer must write a NUL at the front
    // and not just report length 0.
    EXPECT_EQ(buffer[0], c.answer.empty() ? '\0' : c.answer[0]);
    EXPECT_EQ(Last_Error_Length(), 0);
  }
  EXPECT_EQ(Load_Bitmap_From_File(path, kImage_Type_Other, 1, 0), nullptr);
  EXPECT_EQ(Last_Error_Length(), 0) << "another type is no error";
  Owned_Bitmap bitmap(test::Make_Bitmap(4, 4, 3, [](int, int, int) -> std::uint8_t { return 1; }));
  std::int32_t size = 5;
  // Saving as another type reports success but writes nothing: the size becomes -1 and no x.bmp
  // appears in the folder.
  EXPECT_TRUE(Save_Bitmap_To_File(bitmap.Get(), folder.File("x.bmp"), kImage_Type_Other, "", "",
                                  "", 75, -1, -1, &size));
  EXPECT_EQ(size, -1);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.jpg"});
}

TEST(FileQueries, LongTextsAreCutWithoutSplittingACharacter) {
  Temp_Folder folder;
  const std::string path = folder.File("long.jpg");
  // The text is 1500 bytes long, with a two-byte character at each place where one of the
  // capacities below could split it.
  std::string text(1500, 'x');
  text[0] = 'A';
  text.replace(1022, 2, "\xC3\xA9");  // a two-byte character at bytes 1022 and 1023
  text.replace(1498, 2, "\xC3\xA9");  // and at the very end
  ASSERT_TRUE(Write_Commented(path, text));
  // Capacity 1024 ends right after byte 1023, so the character at 1022 and 1023 is kept. Capacity
  // 1023 would keep half of it, so the copy stops at 1022 bytes and one NUL fills the rest.
  // Capacity 1499 backs off to 1498 in the same way. A cut text reports -1, not the length it
  // would need.
  const struct {
    const char* name;
    std::int32_t capacity;
    std::int32_t length;
    std::size_t copied;  // a cut text is followed by NULs up to the capacity
  } cases[] = {
      {"program_capacity_ends_after_a_character", 1024, -1, 1024},
      {"cut_inside_a_character_backs_off", 1023, -1, 1022},
      {"room_for_all", 2000, 1500, 1500},
      {"exact_fit", 1500, 1500, 1500},
      {"one_short_backs_off_before_the_last_character", 1499, -1, 1498},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight spare bytes past the capacity keep their question marks unless the call writes too
    // far.
    std::vector<char> buffer(static_cast<std::size_t>(c.capacity) + 8, '?');
    std::int32_t length = 0;
    EXPECT_TRUE(Get_File_Comment(path, kImage_Type_JPEG, buffer.data(), c.capacity, &length));
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::string(buffer.data(), c.copied), text.substr(0, c.copied));
    // The first byte that must be untouched comes after the padding for a cut text, and right
    // after the text for a whole one: with capacity 2000 and 1500 bytes copied, byte 1500 is still
    // a question mark.
    const std::size_t end = c.length == -1 ? c.capacity : c.copied;
    EXPECT_EQ(std::string(buffer.data() + c.copied, end - c.copied),
              std::string(end - c.copied, '\0'));
    EXPECT_EQ(buffer[end], '?') << "no terminator after a whole text, nothing past the capacity";
  }
}

// The file family through the C interface, on a file made by libjpeg's own tools.
TEST(FileExports, AnswerForACameraFileAndSaveACopyOfIt) {
  const std::string camera = platform::test::source_path("/imagelib/tests/fixtures/camera_markers.jpg");
  // The expected block is the Exif prefix followed by a little-endian TIFF header that points to
  // offset 8, where a directory without entries stands.
  const std::string exif = "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0"s;
  EXPECT_EQ(::Get_Image_File_Type_From_Signature(camera.c_str()), 1);

  std::int32_t width = 0, height = 0, bits = 0, x_dpi = 0, y_dpi = 0;
  // The C interface reports success as -1 and failure as 0.
  ASSERT_EQ(::Get_File_Dimensions(camera.c_str(), 1, &width, &height, &bits, &x_dpi, &y_dpi), -1);
  EXPECT_EQ(std::vector<std::int32_t>({width, height, bits, x_dpi, y_dpi}),
            std::vector<std::int32_t>({16, 8, 24, 300, 150}));

  std::array<char, 1024> text{};
  std::int32_t length = 0;
  ASSERT_EQ(::Get_File_Comment(camera.c_str(), 1, text.data(), text.size(), &length), -1);
  EXPECT_EQ(std::string(text.data(), length), "Summer 2001");
  ASSERT_EQ(::Get_File_Image_Script(camera.c_str(), 1, text.data(), text.size(), &length), -1);
  EXPECT_EQ(std::string(text.data(), length), "Adobe d    ")
      << "another program's APP14, with its control bytes blanked";
  std::array<std::uint8_t, 65535> block{};
  ASSERT_EQ(::Get_File_EXIF_Data(camera.c_str(), 1, block.data(), block.size(), &length), -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), length), exif)
      << "the XMP packet after the EXIF block does not replace it";

  // At an eighth, the 16 by 8 picture becomes 2 by 1, and the turn by 90 degrees makes it 1 wide
  // and 2 high.
  Owned_Bitmap thumbnail(::Load_Bitmap_From_File(camera.c_str(), 1, 8, 90));
  ASSERT_TRUE(thumbnail);
  const Bitmap_Object object(thumbnail.Get());
  EXPECT_EQ(object.Width(), 1);
  EXPECT_EQ(object.Height(), 2);

  Temp_Folder folder;
  const std::string copy = folder.File("copy.jpg");
  Owned_Bitmap picture(::Load_Bitmap_From_File(camera.c_str(), 1, 1, 0));
  ASSERT_TRUE(picture);
  std::int32_t size = 0;
  ASSERT_EQ(::Save_Bitmap_To_File(picture.Get(), copy.c_str(), 1, "Caf\xC3\xA9", "Gamma(1.1)",
                                  camera.c_str(), -2, -1, -1, &size),
            -1);
  // The size handed back is the number of bytes in the finished file.
  EXPECT_EQ(size, static_cast<std::int32_t>(test::Read_File(copy).size()));
  const auto markers = test::Read_Markers(test::Read_File(copy));
  ASSERT_TRUE(markers);
  std::vector<int> codes = test::Marker_Codes(*markers);
  // The comparison covers the leading markers: start of image, APP0, comment, two APP1 and APP14.
  // A shorter list would be padded with zeros and fail.
  codes.resize(6);
  EXPECT_EQ(codes, std::vector<int>({0xD8, 0xE0, 0xFE, 0xE1, 0xE1, 0xEE}))
      << "the XMP packet comes along after the EXIF block; the other APP14 does not";
  EXPECT_EQ((*markers)[3].data, exif);
  // Searching backwards from position 0 can match at the very start alone, so this tests a prefix.
  EXPECT_EQ((*markers)[4].data.rfind("http://ns.adobe.com/xap/1.0/", 0), 0u);
  EXPECT_EQ((*markers)[5].data, "Gamma(1.1)");
  const test::Header_Info info = test::Read_Header_Info(copy);
  // The save passed -2 where other saves pass 80 or 75, and the copy must have the same tables as
  // the camera file.
  EXPECT_EQ(info.tables, test::Read_Header_Info(camera).tables);
  // The save passed -1, -1 before the size, and the copy still carries the camera file's 300 by
  // 150. Unit 1 means dots per inch in JFIF.
  EXPECT_EQ(std::vector<int>({info.density_unit, info.x_density, info.y_density}),
            std::vector<int>({1, 300, 150}));
  ASSERT_EQ(::Get_File_Comment(copy.c_str(), 1, text.data(), text.size(), &length), -1);
  EXPECT_EQ(std::string(text.data(), length), "Caf\xC3\xA9");

  // A failure leaves its reason for the error export; null names count as empty.
  EXPECT_EQ(::Load_Bitmap_From_File(folder.File("missing.jpg").c_str(), 1, 1, 0), nullptr);
  // The return value is the length of the message: "Error opening file" has 18 characters.
  ASSERT_EQ(::Get_Last_Image_Error_String(text.data(), text.size(), &length), 18);
  EXPECT_EQ(std::string(text.data()), "Error opening file");
  EXPECT_EQ(::Load_Bitmap_From_File(nullptr, 1, 1, 0), nullptr);
  EXPECT_EQ(::Get_Image_File_Type_From_Signature(nullptr), 0);
  ASSERT_EQ(::Save_Bitmap_To_File(picture.Get(), nullptr, 1, nullptr, nullptr, nullptr, 75, -1,
                                  -1, &size),
            -1);
  EXPECT_GT(size, 0) << "a size-only run";
}

}  // namespace
}  // namespace pelorix
