/*
 * Checks reading JPEGs, both the full load and the scan of the header alone, against files written
 * into a temporary folder for each test. Load wraps Load_Jpeg: it sets the rotation on a
 * Bitmap_Object before the read, then hands back bitmap, format, metadata and error text together,
 * so one case table can hold both successes and refusals. Files an encoder would not write, such
 * as cut, oversized or repetitive ones, are made by editing the bytes of a written file. Tests of
 * density, markers and tables go through Scan_Jpeg_Header, which yields metadata and no bitmap.
 */
#include "imagelib/jpeg_read.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/frame.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "platform/core/file_content.h"

namespace pelorix::jpeg_read_test {
namespace {

using namespace std::string_literals;
using test::Jpeg_Spec;
using test::Marker;
using test::Owned_Bitmap;
using test::Temp_Folder;
using test::Write_Jpeg;

// A flat picture encodes and decodes quickly, whatever its size.
std::uint8_t Flat(int, int, int) { return 128; }

// What one call of Load gave. After a failed load the bitmap stays empty and the four format
// numbers stay 0, which the tables of refused cases rely on; after a good one the error is the
// empty string.
struct Loaded {
  Owned_Bitmap bitmap;
  std::string error;
  Image_Metadata metadata;
  int width = 0, height = 0, samples = 0, sample_bits = 0;
};

// The rotation has to be on the object before Load_Jpeg fills it, since it decides the shape of
// the section. On success the section is handed to the Owned_Bitmap, which holds it after the
// local Bitmap_Object is gone. The file's identity is not passed on.
std::unique_ptr<Loaded> Load(const std::string& path, int reduction, int rotation = 0) {
  auto loaded = std::make_unique<Loaded>();
  Bitmap_Object object;
  object.Set_Rotation(rotation);
  File_Identity identity;
  const File_Error error = Load_Jpeg(path, reduction, object, loaded->metadata, identity);
  if (!error.Failed()) {
    object.Get_Format(loaded->width, loaded->height, loaded->samples, loaded->sample_bits);
    loaded->bitmap.Reset(object.Section());
  } else {
    EXPECT_EQ(object.Section(), nullptr) << "a failed load keeps no section";
  }
  // Copied on both paths: a load that worked is expected to have an empty text, and the copy
  // outlives the local error.
  loaded->error = std::string(error.Text());
  return loaded;
}

// Reduced sizes round up, so no edge pixels are lost: 17 x 9 at an eighth is 2.125 x 1.125 and
// gives 3 x 2, and at a quarter 4.25 x 2.25 gives 5 x 3. A reduction of 3 or 0 is expected to load
// at full size. Quarter turns swap width and height after the reduction, so 375 x 250 becomes 250
// x 375.
TEST(JpegLoad, ReductionScalesAndRotationTurnsTheSize) {
  Temp_Folder folder;
  const std::string large = folder.File("large.jpg");
  const std::string odd = folder.File("odd.jpg");
  ASSERT_TRUE(Write_Jpeg(large, Jpeg_Spec().Size(3000, 2000).Samples(Flat)));
  ASSERT_TRUE(Write_Jpeg(odd, Jpeg_Spec().Size(17, 9)));

  const struct {
    const char* name;
    // Refers to one of the two paths above, which outlive the table; comparing it with the large
    // path later picks the expected full width.
    const std::string& file;
    int reduction, rotation, width, height;
  } cases[] = {
      {"full_size", large, 1, 0, 3000, 2000},
      {"half", large, 2, 0, 1500, 1000},
      {"quarter", large, 4, 0, 750, 500},
      {"eighth", large, 8, 0, 375, 250},
      {"eighth_turned_90", large, 8, 90, 250, 375},
      {"eighth_turned_270", large, 8, 270, 250, 375},
      {"eighth_turned_180", large, 8, 180, 375, 250},
      {"reduction_3_loads_full_size", large, 3, 0, 3000, 2000},
      {"reduction_0_loads_full_size", odd, 0, 0, 17, 9},
      {"odd_sizes_round_up", odd, 8, 0, 3, 2},
      {"odd_sizes_round_up_at_4", odd, 4, 0, 5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = Load(c.file, c.reduction, c.rotation);
    ASSERT_TRUE(loaded->bitmap) << loaded->error;
    EXPECT_EQ(loaded->width, c.width);
    EXPECT_EQ(loaded->height, c.height);
    EXPECT_EQ(loaded->error, "");
    // The metadata keeps the full size whatever the reduction.
    EXPECT_EQ(loaded->metadata.width, c.file == large ? 3000 : 17);
  }
}

// A picture decoded whole, at any reduction, leaves what its file holds known to the process,
// bytes after the picture's end included, so that nobody reads the file again for it; a look
// at the header alone or a failed load leaves nothing.
TEST(JpegLoad, AWholeLoadLeavesTheFilesContentKnown) {
  Temp_Folder folder;
  const std::string plain = folder.File("plain.jpg");
  const std::string trailer = folder.File("trailer.jpg");
  const std::string reduced = folder.File("reduced.jpg");
  const std::string header = folder.File("header.jpg");
  const std::string cut = folder.File("cut.jpg");
  ASSERT_TRUE(Write_Jpeg(plain, Jpeg_Spec().Size(200, 120)));
  // The decoder needs nothing after the end of the picture, so this content is known only if the
  // load goes on reading through the 70000 extra bytes.
  test::Write_File(trailer, test::Read_File(plain) + std::string(70000, 'T'));
  // Each case reads a file of its own: the check after it reads the file whole.
  test::Write_File(reduced, test::Read_File(trailer));
  test::Write_File(header, test::Read_File(plain));
  // Forty bytes end before any picture data, so the load fails and must leave nothing known.
  test::Write_File(cut, test::Read_File(plain).substr(0, 40));
  struct Case {
    const char* what;
    std::string path;
    int reduction;
    bool header_only;
    bool known;
  };
  const Case cases[] = {
      {"a whole picture", plain, 1, false, true},
      {"bytes after the picture's end", trailer, 1, false, true},
      {"a reduced read", reduced, 8, false, true},
      {"the header alone", header, 1, true, false},
      {"a file the decoder refuses", cut, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stamp is taken before the read and is the key for the lookup after it, so the lookup
    // asks about the file as it was when the load began.
    const auto stamp = platform::File_Stamp_Of(c.path);
    ASSERT_TRUE(stamp);
    if (c.header_only) {
      Image_Metadata metadata;
      File_Identity identity;
      EXPECT_FALSE(Scan_Jpeg_Header(c.path, metadata, identity).Failed());
    } else {
      // The result is dropped on purpose: the cut file fails here as expected, and only what the
      // process knows afterwards is checked.
      Load(c.path, c.reduction);
    }
    const auto known = platform::Known_Content(*stamp);
    // Known_Content is asked before File_Content_Of, which reads the file itself and could not
    // show what the load had left behind. Stopping here on a mismatch also keeps the dereference
    // below from touching an empty optional.
    ASSERT_EQ(known.has_value(), c.known);
    if (c.known) {
      EXPECT_EQ(*known, platform::File_Content_Of(c.path));
    }
  }
}

// The widest bitmap accepted is 16384 pixels, counted after the reduction: 20000 is refused at
// full size, while 20000 halved is 10000 and loads. A height of 20000 loads, so the same bound
// must not be applied to rows.
TEST(JpegLoad, WidthIsLimitedAfterReductionAndHeightIsNot) {
  Temp_Folder folder;
  const struct {
    const char* name;
    int file_width, file_height, reduction;
    std::string error;  // empty: loads
    int width, height;
  } cases[] = {
      {"20000_wide_at_full_size", 20000, 8, 1, "JPEG dimensions too large", 0, 0},
      {"20000_wide_halved", 20000, 8, 2, "", 10000, 4},
      {"16384_wide_at_full_size", 16384, 8, 1, "", 16384, 8},
      {"16385_wide_at_full_size", 16385, 8, 1, "JPEG dimensions too large", 0, 0},
      {"20000_tall_at_full_size", 100, 20000, 1, "", 100, 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    ASSERT_TRUE(Write_Jpeg(
        path, Jpeg_Spec().Size(c.file_width, c.file_height).Components(1).Samples(Flat)));
    const auto loaded = Load(path, c.reduction);
    EXPECT_EQ(loaded->error, c.error);
    // A bitmap exists exactly when no error is expected; a refused case also has 0 x 0 as its
    // size, because Load leaves the format untouched on failure.
    EXPECT_EQ(static_cast<bool>(loaded->bitmap), c.error.empty());
    EXPECT_EQ(loaded->width, c.width);
    EXPECT_EQ(loaded->height, c.height);
  }
}

// Scanning and loading differ for four components: the header scan succeeds and reports 8 * 4 = 32
// bits per pixel, while the load of the same file is refused. A change that moves the refusal into
// the scan breaks this test.
TEST(JpegLoad, GreyAndColourLoadAndFourComponentsAreRefused) {
  Temp_Folder folder;
  const struct {
    const char* name;
    int components;
    std::string error;
    int samples;
  } cases[] = {
      {"grey", 1, "", 1},
      {"colour", 3, "", 3},
      {"cmyk", 4, "Unsupported bits per pixel", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    ASSERT_TRUE(Write_Jpeg(path, Jpeg_Spec().Components(c.components)));

    Image_Metadata scanned;
    File_Identity identity;
    EXPECT_FALSE(Scan_Jpeg_Header(path, scanned, identity).Failed()) << "every kind scans";
    EXPECT_EQ(scanned.bits_per_pixel, 8 * c.components);

    const auto loaded = Load(path, 1);
    EXPECT_EQ(loaded->error, c.error);
    EXPECT_EQ(loaded->samples, c.samples);
    // A refused file has no format to check, so its sample_bits stays 0.
    if (c.samples != 0) {
      EXPECT_EQ(loaded->sample_bits, 8);
    }
  }
}

TEST(JpegLoad, RowsArriveTopFirstAndTurnWithTheRotation) {
  // Two 8 x 8 blocks of one value each survive quality 100 exactly: 40 on the left, 200 on
  // the right.
  Temp_Folder folder;
  const std::string path = folder.File("blocks.jpg");
  const auto halves = [](int x, int, int) -> std::uint8_t { return x < 8 ? 40 : 200; };
  ASSERT_TRUE(
      Write_Jpeg(path, Jpeg_Spec().Size(16, 8).Components(1).Quality(100).Samples(halves)));
  const struct {
    const char* name;
    int rotation;
    // Three corners tell the four turns apart. Upright, the 16 x 8 picture has 40 at both left
    // corners and 200 at the top right; after 90 it is 8 x 16 with 200 along the top and 40 at the
    // bottom, and after 270 the reverse.
    int top_left, bottom_left, top_right;
  } cases[] = {
      {"upright", 0, 40, 40, 200},
      // A quarter turn counter-clockwise brings the right half to the top.
      {"quarter_turn", 90, 200, 40, 200},
      {"half_turn", 180, 200, 200, 40},
      {"three_quarter_turn", 270, 40, 200, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = Load(path, 1, c.rotation);
    ASSERT_TRUE(loaded->bitmap);
    Bitmap_Object object(loaded->bitmap.Get());
    // Taken from the loaded size, not the file's: the last column and row are 15 and 7 upright,
    // but 7 and 15 after a quarter turn.
    const int right = loaded->width - 1;
    const int bottom = loaded->height - 1;
    EXPECT_EQ(*object.Pixel_Address(0, 0), c.top_left);
    EXPECT_EQ(*object.Pixel_Address(0, bottom), c.bottom_left);
    EXPECT_EQ(*object.Pixel_Address(right, 0), c.top_right);
  }
}

TEST(JpegLoad, WhatLibjpegRefusesCarriesItsOwnMessage) {
  Temp_Folder folder;
  std::string truncated;
  {
    const std::string whole = folder.File("whole.jpg");
    ASSERT_TRUE(Write_Jpeg(whole, Jpeg_Spec()));
    // The first 40 bytes keep the start of the file, so it is recognised as a JPEG and fails later
    // than the files with a foreign beginning.
    truncated = test::Read_File(whole).substr(0, 40);
  }
  std::string cut_in_marker;
  {
    const std::string whole = folder.File("long_marker.jpg");
    ASSERT_TRUE(
        Write_Jpeg(whole, Jpeg_Spec().With_Marker(JPEG_APP0 + 2, std::string(60000, 'i'))));
    // The marker states a length of some 60000 bytes and the file stops at 30000, so the end comes
    // while its data is being passed over.
    cut_in_marker = test::Read_File(whole).substr(0, 30000);
  }
  const struct {
    const char* name;
    std::string bytes;  // empty name: no file at all
    // Tells an empty file from a missing one, as both cases have no bytes but expect different
    // messages.
    bool make_file;
    // Empty means that some message must be given, without fixing its wording.
    std::string error;
  } cases[] = {
      {"gif_file", "GIF89a\x01\x00\x01\x00"s, true, "Not a JPEG file: starts with 0x47 0x49"},
      {"text_file", "hello, world"s, true, "Not a JPEG file: starts with 0x68 0x65"},
      {"empty_file", "", true, "Empty input file"},
      {"cut_inside_the_tables", truncated, true, ""},
      // The marker is stepped over to the end of the file, which then holds no picture.
      {"cut_inside_a_long_marker", cut_in_marker, true, "JPEG datastream contains no image"},
      {"missing_file", "", false, "Error opening file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    if (c.make_file) test::Write_File(path, c.bytes);
    // The scan and the load must refuse each file with the same text, so a caller sees one message
    // whichever it tried first.
    for (const bool scan : {true, false}) {
      std::string error;
      if (scan) {
        Image_Metadata metadata;
        File_Identity identity;
        const File_Error failure = Scan_Jpeg_Header(path, metadata, identity);
        EXPECT_TRUE(failure.Failed());
        error = std::string(failure.Text());
      } else {
        const auto loaded = Load(path, 1);
        EXPECT_FALSE(loaded->bitmap);
        error = loaded->error;
      }
      if (c.error.empty()) {
        EXPECT_FALSE(error.empty());
      } else {
        EXPECT_EQ(error, c.error);
      }
    }
  }
  // A folder is not a file.
  const auto loaded = Load(folder.Path(), 1);
  EXPECT_EQ(loaded->error, "Error opening file");
}

// Dots per centimetre are multiplied by 2.54 and rounded to the nearest whole number: 72 gives
// 182.88 and so 183, 118 gives 299.72 and so 300, 39 gives 99.06 and so 99. Unit 0 states only a
// pixel shape and unit 3 is undefined, so both leave -1 for an unknown resolution.
TEST(JpegHeader, DensityBecomesDotsPerInch) {
  Temp_Folder folder;
  const struct {
    const char* name;
    int unit, x, y;
    int x_dpi, y_dpi;
  } cases[] = {
      {"dots_per_inch", 1, 300, 150, 300, 150},
      {"dots_per_centimetre", 2, 72, 72, 183, 183},
      {"centimetres_round_to_nearest", 2, 118, 39, 300, 99},
      {"aspect_ratio_only", 0, 1, 1, -1, -1},
      {"unknown_unit", 3, 300, 300, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    ASSERT_TRUE(Write_Jpeg(path, Jpeg_Spec().Density(c.unit, c.x, c.y)));
    Image_Metadata metadata;
    File_Identity identity;
    ASSERT_FALSE(Scan_Jpeg_Header(path, metadata, identity).Failed());
    EXPECT_EQ(metadata.x_resolution, c.x_dpi);
    EXPECT_EQ(metadata.y_resolution, c.y_dpi);
  }
}

TEST(JpegHeader, MarkersGiveDescriptionScriptAndExifBlock) {
  // The s suffix keeps the NUL bytes inside these literals, which a plain C string would end at.
  // The Exif and XMP blocks share marker code 0xE1 and are told apart by how their data begins.
  const std::string exif_a = "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0"s;
  const std::string exif_b = "Exif\0\0MM\0*\0\0\0\x08\0\0\0\0\0\0"s;
  const std::string xmp = "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>"s;
  const std::string adobe = "Adobe\x00\x64\x00\x00\x00\x00\x01"s;
  const struct {
    const char* name;
    std::vector<Marker> markers;
    // Comment and script are filtered: a control byte becomes a blank, but one at the very end is
    // dropped, so a, 7F, b, 7F gives "a b". In the Adobe block the zero after the name and the
    // four after the d become blanks, and the closing 01 goes. Bytes of 0x80 and above stay, which
    // keeps UTF-8 whole. The Exif block is expected raw, its six-byte prefix included.
    std::string comment, script, exif;
  } cases[] = {
      {"none", {}, "", "", ""},
      {"trailing_nul_dropped", {{0xFE, "Summer 2001\0"s}}, "Summer 2001", "", ""},
      {"tab_becomes_blank", {{0xFE, "a\tb"}}, "a b", "", ""},
      {"utf8_kept_whole", {{0xFE, "Caf\xC3\xA9"}}, "Caf\xC3\xA9", "", ""},
      {"delete_byte_is_a_control", {{0xFE, "a\x7f" "b\x7f"}}, "a b", "", ""},
      {"last_comment_wins", {{0xFE, "first"}, {0xFE, "second"}}, "second", "", ""},
      {"script_in_app14", {{0xEE, "ConOpt(0.005,0.005,LUM)"}}, "", "ConOpt(0.005,0.005,LUM)", ""},
      {"other_programs_app14_filtered", {{0xEE, adobe}}, "", "Adobe d    ", ""},
      {"exif_block_raw", {{0xE1, exif_a}}, "", "", exif_a},
      {"xmp_after_exif_keeps_exif", {{0xE1, exif_a}, {0xE1, xmp}}, "", "", exif_a},
      {"xmp_alone_is_no_exif", {{0xE1, xmp}}, "", "", ""},
      {"last_exif_wins", {{0xE1, exif_a}, {0xE1, exif_b}}, "", "", exif_b},
      {"short_app1_is_no_exif", {{0xE1, "Exif"}}, "", "", ""},
  };
  Temp_Folder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    Jpeg_Spec spec;
    spec.markers = c.markers;
    ASSERT_TRUE(Write_Jpeg(path, spec));
    Image_Metadata metadata;
    File_Identity identity;
    ASSERT_FALSE(Scan_Jpeg_Header(path, metadata, identity).Failed());
    EXPECT_EQ(metadata.comment, c.comment);
    EXPECT_EQ(metadata.script, c.script);
    // Built from iterators so that the zero bytes inside the block are compared too.
    EXPECT_EQ(std::string(metadata.exif.begin(), metadata.exif.end()), c.exif);
  }
}

TEST(JpegHeader, TablesAndSamplingAreThoseLibjpegReads) {
  Temp_Folder folder;
  const struct {
    const char* name;
    Jpeg_Spec spec;
    int components;
  } cases[] = {
      {"colour_4_2_0", Jpeg_Spec().Quality(30), 3},
      {"colour_4_4_4", Jpeg_Spec().Quality(95).Sampling(1, 1), 3},
      {"grey", Jpeg_Spec().Components(1).Quality(50).Sampling(1, 1), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    ASSERT_TRUE(Write_Jpeg(path, c.spec));
    // The expected values come from a separate read of the same file, so the test does not have to
    // repeat the encoder's quality arithmetic.
    const test::Header_Info expected = test::Read_Header_Info(path);
    Image_Metadata metadata;
    File_Identity identity;
    ASSERT_FALSE(Scan_Jpeg_Header(path, metadata, identity).Failed());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // An empty expected table stands for a slot the file does not define. Both sides must agree
      // on that before values are compared, and an absent slot has none to compare.
      EXPECT_EQ(metadata.tables[i].present, !expected.tables[i].empty());
      if (!metadata.tables[i].present) continue;
      EXPECT_EQ(std::vector<int>(metadata.tables[i].values.begin(),
                                 metadata.tables[i].values.end()),
                expected.tables[i]);
    }
    // Stops the test on a wrong count, because the loop below indexes both sampling lists up to
    // it.
    ASSERT_EQ(metadata.sampled_components, c.components);
    for (int i = 0; i < c.components; ++i) {
      EXPECT_EQ(metadata.sampling[i].horizontal, expected.sampling[i].first);
      EXPECT_EQ(metadata.sampling[i].vertical, expected.sampling[i].second);
    }
  }
}

// Rewrites the dimensions in a file's frame header.
std::string With_Frame_Size(std::string bytes, int width, int height) {
  const auto markers = test::Read_Markers(bytes);
  EXPECT_TRUE(markers);
  // Position of the current marker's FF byte; it starts behind the two bytes of the start-of-image
  // marker.
  std::size_t at = 2;
  for (const Marker& m : *markers) {
    // The start-of-image marker has no length field and its bytes are already counted, so it must
    // not advance the position.
    if (m.code == 0xD8) continue;
    // C0 opens a baseline frame and C2 a progressive one. Sizes are stored high byte first, so
    // 65000, which is 0xFDE8, is written as FD then E8.
    if (m.code == 0xC0 || m.code == 0xC2) {
      // FF, code, length (2), precision (1), height (2), width (2).
      bytes[at + 5] = static_cast<char>(height >> 8);
      bytes[at + 6] = static_cast<char>(height & 0xFF);
      bytes[at + 7] = static_cast<char>(width >> 8);
      bytes[at + 8] = static_cast<char>(width & 0xFF);
      break;
    }
    // Two marker bytes, two length bytes and the data, which does not include the length: 14 bytes
    // of data move the position by 18.
    at += 4 + m.data.size();
  }
  return bytes;
}

TEST(JpegLoad, PicturesBeyondTheMemoryLimitsFailBeforeDecoding) {
  Temp_Folder folder;
  const std::string small = folder.File("small.jpg");
  ASSERT_TRUE(Write_Jpeg(small, Jpeg_Spec().Progressive()));
  // A progressive file is decoded through buffers for the whole picture at full size: a
  // header claiming 65000 x 65000 would need tens of gigabytes, even at an eighth.
  const std::string huge = folder.File("huge.jpg");
  // Only the stated size changes; the scan data is still that of the small picture. At an eighth
  // the width is 8125, which passes the width limit, so that case reaches the memory check.
  test::Write_File(huge, With_Frame_Size(test::Read_File(small), 65000, 65000));
  const struct {
    const char* name;
    int reduction;
    std::string error;
  } cases[] = {
      {"full_size_is_too_wide", 1, "JPEG dimensions too large"},
      {"eighth_needs_too_much_memory", 8, "Error allocating bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = Load(huge, c.reduction);
    EXPECT_FALSE(loaded->bitmap);
    EXPECT_EQ(loaded->error, c.error);
  }
}

TEST(JpegLoad, AFileRepeatingAScanWithoutEndIsRefused) {
  Temp_Folder folder;
  const std::string source = folder.File("progressive.jpg");
  ASSERT_TRUE(Write_Jpeg(source, Jpeg_Spec().Components(1).Progressive()));
  const std::string bytes = test::Read_File(source);
  // The first scan: its SOS marker and entropy-coded data up to the next marker.
  const std::size_t sos = bytes.find("\xFF\xDA"s);
  ASSERT_NE(sos, std::string::npos);
  // Now at the length field of the scan header. That length counts its own two bytes, so adding it
  // lands on the first byte of compressed data.
  std::size_t end = sos + 2;
  end += static_cast<std::uint8_t>(bytes[end]) * 256u + static_cast<std::uint8_t>(bytes[end + 1]);
  // An FF ends the scan only when a real marker follows. FF 00 is a data byte FF in its escaped
  // form, and D0 to D7 are restart markers within the scan: D3 & F8 is D0, so it is passed over.
  while (end + 1 < bytes.size() &&
         !(static_cast<std::uint8_t>(bytes[end]) == 0xFF && bytes[end + 1] != 0 &&
           (static_cast<std::uint8_t>(bytes[end + 1]) & 0xF8) != 0xD0)) {
    ++end;
  }
  const std::string scan = bytes.substr(sos, end - sos);
  std::string repeated = bytes.substr(0, end);
  // The copies go between the first scan and the rest, so each one starts at a marker and the file
  // holds the first scan 601 times before continuing as written.
  for (int i = 0; i < 600; ++i) repeated += scan;
  repeated += bytes.substr(end);
  const std::string path = folder.File("repeated.jpg");
  test::Write_File(path, repeated);

  const auto loaded = Load(path, 1);
  EXPECT_FALSE(loaded->bitmap);
  EXPECT_EQ(loaded->error, "Error reading file");
}

}  // namespace
}  // namespace pelorix::jpeg_read_test
