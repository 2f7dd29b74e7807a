// Writing a JPEG's description and script without touching its picture, and what a save of
// new pixels keeps of its source: the colour profile, XMP and IPTC blocks. Pixels are compared
// as djpeg decodes them, blocks as an independent walk over the file reads them.
#include "imagelib/jpeg_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/file_access.h"
#include "imagelib/frame.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "platform/core/testing/build_tree.h"

namespace pelorix::jpeg_rewrite_test {
namespace {

using namespace std::string_literals;
using test::Jpeg_Spec;
using test::Marker;
using test::Owned_Bitmap;
using test::Quoted;
using test::Read_File;
using test::Run_Command;
using test::Temp_Folder;
using test::Write_File;

// Marker codes as test::Marker holds them: the byte that follows FF in the file.
constexpr int kCOM = 0xFE;
constexpr int kAPP14 = 0xEE;

// A colour profile too large for one block, in the two chunks the profile's own format
// numbers (1 of 2, 2 of 2).
std::vector<Marker> Profile_Chunks() {
  std::string profile(70000, '\0');
  // The second term shifts the pattern by one every 251 bytes, so it does not simply repeat every
  // 256 and a lost or moved stretch shows. Byte 251 is 1757 + 1 = 1758, stored as 222.
  for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<char>(i * 7 + i / 251);
  // The most profile data one block can hold: a length field reaches 65535 and counts its own 2
  // bytes, and the name with its NUL and the two chunk numbers take 14, leaving 65519. The second
  // chunk carries the other 4481 bytes.
  const std::size_t first = 65519;
  return {{0xE2, "ICC_PROFILE\0\x01\x02"s + profile.substr(0, first)},
          {0xE2, "ICC_PROFILE\0\x02\x02"s + profile.substr(first)}};
}
const Marker kXMP{0xE1, "http://ns.adobe.com/xap/1.0/\0"s +
                            "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF/></x:xmpmeta>"};
// The 08 counts the eight bytes after it, five of record header and the text abc. The literal is
// split before abc because those letters are hex digits and would be taken into the escape.
const Marker kIPTC{0xED, "Photoshop 3.0\0" "8BIM\x04\x04\0\0\0\0\0\x08\x1c\x02\x78\0\x03" "abc"s};
const Marker kEXIF{0xE1, "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0"s};

// A picture with everything an edited photo carries: camera block, profile, XMP, IPTC and a
// description.
Jpeg_Spec Edited_Photo() {
  Jpeg_Spec spec;
  spec.Size(61, 37).Quality(88).Density(1, 240, 240);
  // The camera block goes in before the XMP block. Both have code 0xE1, and a later test expects
  // the camera block to be the first of them.
  spec.With_Marker(kEXIF.code, kEXIF.data);
  for (const Marker& chunk : Profile_Chunks()) spec.With_Marker(chunk.code, chunk.data);
  spec.With_Marker(kXMP.code, kXMP.data).With_Marker(kIPTC.code, kIPTC.data);
  spec.With_Marker(kCOM, "Old words");
  return spec;
}

std::string Fixture(const std::string& name) {
  return platform::test::source_path("/imagelib/tests/fixtures/" + name);
}

// The bytes from the first scan marker to the end: the compressed picture and what follows.
std::string Picture_Data(const std::string& bytes) {
  // Walks block by block from behind the start-of-image marker, adding the two marker bytes and
  // the stated length each time; a length of 16 moves it by 18. It expects blocks to follow each
  // other without stray bytes, and returns an empty string when the bytes run out before a scan.
  std::size_t at = 2;
  // Leaves room for the marker and its length field, so the reads up to at + 3 stay inside the
  // string.
  while (at + 4 <= bytes.size()) {
    if (static_cast<std::uint8_t>(bytes[at + 1]) == 0xDA) return bytes.substr(at);
    at += 2 + (static_cast<std::uint8_t>(bytes[at + 2]) << 8 | static_cast<std::uint8_t>(bytes[at + 3]));
  }
  return {};
}

// The header's markers but the texts (every COM, every APP14 that is no colour transform).
std::vector<Marker> Blocks_But_Texts(const std::string& path) {
  const auto markers = test::Read_Markers(Read_File(path));
  EXPECT_TRUE(markers.has_value()) << path;
  std::vector<Marker> kept;
  for (const Marker& m : markers.value_or(std::vector<Marker>{})) {
    // An APP14 block that begins with "Adobe" tells decoders how the colours are stored, so it
    // counts as part of the picture; other APP14 blocks are taken as scripts.
    if (m.code == kCOM || (m.code == kAPP14 && m.data.rfind("Adobe", 0) != 0)) continue;
    kept.push_back(m);
  }
  return kept;
}

std::vector<Marker> Markers_Of(const std::string& path, int code) {
  std::vector<Marker> found;
  // In file order, so comparing two lists also checks the order of chunks. value_or returns a
  // vector of its own that the loop keeps alive; an unreadable header gives an empty list.
  for (const Marker& m : test::Read_Markers(Read_File(path)).value_or(std::vector<Marker>{})) {
    if (m.code == code) found.push_back(m);
  }
  return found;
}

std::string Decoded(const std::string& path) {
  const auto [status, pnm] = Run_Command("djpeg -pnm " + Quoted(path));
  // djpeg exits with 2 when it only warns, so this also fails for a file that decodes with
  // complaints.
  EXPECT_EQ(status, 0) << path;
  return pnm;
}

std::string Text_Of(const std::string& path, bool script) {
  char buffer[256] = {};
  std::int32_t length = 0;
  const bool read = script ? Get_File_Image_Script(path, kImage_Type_JPEG, buffer, 256, &length)
                           : Get_File_Comment(path, kImage_Type_JPEG, buffer, 256, &length);
  EXPECT_TRUE(read) << path;
  // A negative length would turn into a huge size, so it is clamped to an empty text.
  return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

bool Describe(const std::string& path, const std::string& comment, const std::string& script,
              const std::string& source) {
  // Starts at a value no file size can have, so a save that succeeds without reporting the size
  // fails the comparison.
  std::int32_t size = -2;
  const bool saved = Save_JPEG_Texts_To_File(path, comment, script, source, &size);
  if (saved) {
    EXPECT_EQ(size, static_cast<std::int32_t>(std::filesystem::file_size(path)));
  }
  return saved;
}

struct Photo_Case {
  const char* name;
  std::string fixture;  // a committed file, or "" to write the picture `spec` describes
  Jpeg_Spec spec;
};

// Edited_Photo returns a fresh spec each time, so changing one case to progressive or grey leaves
// the others as they are. Cases that name a fixture ignore their empty spec.
std::vector<Photo_Case> Photo_Cases() {
  return {
      {"edited photo", "", Edited_Photo()},
      {"progressive", "", Edited_Photo().Progressive()},
      {"grey", "", Edited_Photo().Components(1)},
      {"camera with maker note, restarts and an appended preview", "camera_maker_note.jpg", {}},
      {"another program's colour transform", "camera_markers.jpg", {}},
  };
}

std::string Make(const Temp_Folder& folder, const Photo_Case& c) {
  const std::string path = folder.File("photo.jpg");
  if (c.fixture.empty()) {
    EXPECT_TRUE(test::Write_Jpeg(path, c.spec));
  } else {
    std::filesystem::copy_file(Fixture(c.fixture), path,
                               std::filesystem::copy_options::overwrite_existing);
  }
  return path;
}

TEST(JpegTexts, DescribingFiveTimesKeepsEveryPixelAndEveryOtherBlock) {
  for (const Photo_Case& c : Photo_Cases()) {
    SCOPED_TRACE(c.name);
    Temp_Folder folder;
    const std::string path = Make(folder, c);
    const std::string original = Read_File(path);
    const std::string pixels = Decoded(path);
    const std::vector<Marker> blocks = Blocks_But_Texts(path);
    // Each round reads the file the previous round wrote, so a small loss per save would add up
    // and show.
    for (int n = 1; n <= 5; ++n) {
      ASSERT_TRUE(Describe(path, "Harbour " + std::to_string(n), "Gamma(1." + std::to_string(n) + ")",
                           path))
          << Last_Error_Text();
    }
    EXPECT_EQ(Text_Of(path, false), "Harbour 5");
    EXPECT_EQ(Text_Of(path, true), "Gamma(1.5)");
    EXPECT_EQ(Decoded(path), pixels);
    // Stricter than equal pixels: the compressed data must be the very same bytes, which encoding
    // again would hardly give.
    EXPECT_EQ(Picture_Data(Read_File(path)), Picture_Data(original));
    EXPECT_EQ(Blocks_But_Texts(path), blocks) << "profile, XMP, IPTC, camera block, tables";
    // A new description replaces the old one; five saves must not leave five blocks.
    EXPECT_EQ(Markers_Of(path, kCOM).size(), 1u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"photo.jpg"});
  }
}

TEST(JpegTexts, EmptyTextsLeaveTheirBlocksOutAndACopyLeavesItsSourceAlone) {
  Temp_Folder folder;
  const std::string source = folder.File("source.jpg");
  // This text does not begin with "Adobe", so it is a script, and Blocks_But_Texts leaves it out
  // when source and copy are compared.
  ASSERT_TRUE(test::Write_Jpeg(source, Edited_Photo().With_Marker(kAPP14, "Crop(1,2,3,4)")));
  const std::string before = Read_File(source);
  const std::string copy = folder.File("copy.jpg");
  ASSERT_TRUE(Describe(copy, "", "", source));
  EXPECT_EQ(Read_File(source), before);
  EXPECT_TRUE(Markers_Of(copy, kCOM).empty());
  EXPECT_TRUE(Markers_Of(copy, kAPP14).empty());
  EXPECT_EQ(Text_Of(copy, false), "");
  EXPECT_EQ(Blocks_But_Texts(copy), Blocks_But_Texts(source));
  EXPECT_EQ(Decoded(copy), Decoded(source));
}

TEST(JpegTexts, AFailedWriteLeavesTheTargetAsItWasAndNoFileBehind) {
  Temp_Folder folder;
  const std::string path = folder.File("photo.jpg");
  ASSERT_TRUE(test::Write_Jpeg(path, Edited_Photo()));
  const std::string before = Read_File(path);
  // A block holds at most 65533 bytes of data, so 65534 is the shortest description that cannot be
  // written. The script fixture is refused by its first two bytes, 0x23 0x21, the characters #!.
  const struct {
    const char* name;
    std::string target, comment, source, error;
  } cases[] = {
      {"description longer than a block", path, std::string(65534, 'a'), path,
       "Error writing file"},
      {"folder that is gone", folder.File("gone/photo.jpg"), "words", path, "Error creating file"},
      {"source that is gone", folder.File("new.jpg"), "words", folder.File("missing.jpg"),
       "Error opening file"},
      {"source that is no picture", path, "words", Fixture("make_fixtures.sh"),
       "Not a JPEG file: starts with 0x23 0x21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t size = 0;
    EXPECT_FALSE(Save_JPEG_Texts_To_File(c.target, c.comment, "", c.source, &size));
    EXPECT_EQ(Last_Error_Text(), c.error);
    EXPECT_EQ(Read_File(path), before);
    // Neither the new target nor a half-written helper file may remain, whichever step failed.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"photo.jpg"});
  }
}

// libjpeg steps over stray bytes between blocks; such a file is still described, by encoding
// it again from its own tables.
TEST(JpegTexts, AHeaderTheBlockReaderRefusesIsEncodedAgain) {
  Temp_Folder folder;
  const std::string path = folder.File("photo.jpg");
  ASSERT_TRUE(test::Write_Jpeg(path, Edited_Photo()));
  std::string bytes = Read_File(path);
  const std::size_t tables = bytes.find("\xFF\xDB"s);
  ASSERT_NE(tables, std::string::npos);
  // Two zero bytes now stand where the walk over the blocks expects the FF of the first
  // quantization table.
  bytes.insert(tables, "\x00\x00"s);
  Write_File(path, bytes);
  // djpeg warns of the stray bytes (status 2) and decodes the picture.
  const std::string pixels = Run_Command("djpeg -pnm " + Quoted(path)).second;
  ASSERT_FALSE(pixels.empty());

  ASSERT_TRUE(Describe(path, "Harbour", "", path)) << Last_Error_Text();
  EXPECT_EQ(Text_Of(path, false), "Harbour");
  // Encoding again may change pixel values slightly, so only the size of the decoded output is
  // compared, which depends on dimensions and components.
  EXPECT_EQ(Decoded(path).size(), pixels.size());
  EXPECT_EQ(Markers_Of(path, 0xE1).front(), kEXIF) << "the camera block, as a save keeps it";
}

// A turn writes new pixels; the blocks no writer owns come along unchanged.
TEST(JpegSaveKeeps, ATurnedPictureKeepsItsProfileXmpAndIptc) {
  for (const Photo_Case& c : Photo_Cases()) {
    SCOPED_TRACE(c.name);
    Temp_Folder folder;
    const std::string path = Make(folder, c);
    // The blocks are collected before the save, because the save reads its source from the same
    // path it then replaces.
    const std::vector<Marker> profile = Markers_Of(path, 0xE2);
    const std::vector<Marker> app1 = Markers_Of(path, 0xE1);
    const std::vector<Marker> iptc = Markers_Of(path, 0xED);
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(Get_File_Dimensions(path, kImage_Type_JPEG, &width, &height, nullptr, nullptr,
                                    nullptr));
    const Owned_Bitmap turned(Load_Bitmap_From_File(path, kImage_Type_JPEG, 1, 90));
    ASSERT_TRUE(turned);
    std::int32_t size = 0;
    ASSERT_TRUE(Save_Bitmap_To_File(turned.Get(), path, kImage_Type_JPEG, "Turned", "", path,
                                    -2, -1, -1, &size))
        << Last_Error_Text();

    std::int32_t new_width = 0, new_height = 0;
    ASSERT_TRUE(Get_File_Dimensions(path, kImage_Type_JPEG, &new_width, &new_height, nullptr,
                                    nullptr, nullptr));
    EXPECT_EQ(new_width, height);
    EXPECT_EQ(new_height, width);
    EXPECT_EQ(Text_Of(path, false), "Turned");
    EXPECT_EQ(Markers_Of(path, 0xE1), app1) << "camera block and XMP";
    EXPECT_EQ(Markers_Of(path, 0xED), iptc);
    std::vector<Marker> kept_profile;
    for (const Marker& m : profile) {
      // An MPF block shares code 0xE2 with the profile but holds positions of further pictures in
      // the old file, so it is the one kind of 0xE2 block expected to go.
      if (m.data.rfind("MPF", 0) != 0) kept_profile.push_back(m);
    }
    EXPECT_EQ(Markers_Of(path, 0xE2), kept_profile)
        << "the profile's chunks in order; a multi-picture index points at nothing now";
    // The encoder writes its own JFIF header, so carrying over the source's as well would leave
    // two.
    EXPECT_EQ(Markers_Of(path, 0xE0).size(), 1u) << "one JFIF header, the encoder's";
  }
}

}  // namespace
}  // namespace pelorix::jpeg_rewrite_test
