/*
 * Tests TIFF loading, header reading and the cache that both share. Fixture files are checked
 * against formulas that give each expected pixel, with Expect_Pixels mapping them through
 * reduction and rotation; header details use one-pixel files that Tiff_Builder writes into a
 * temporary folder. A load and a header read of the same file must agree on sizes, texts and
 * errors. Because a load fills the cache, tests that want the header taken from the file reset the
 * cache between the two.
 */
#include "imagelib/tiff_read.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "imagelib/frame.h"
#include "imagelib/tests/tiff_test_support.h"

namespace pelorix::tiff_read_test {
namespace {

using test::Cached_TIFF;
using test::Fixture;
using test::Load;
using test::Picture;
using test::Temp_Folder;
using test::Tiff_Builder;
using test::Write_File;
using test::Z;

// The samples the fixture script writes (make_fixtures.py); each gives the pixel that the
// load must produce at (x, y) of the unreduced, unturned picture.
using Source = std::function<Color_Bytes(int x, int y)>;

// Over 10 x 10 pixels this runs from 40 to 193 without wrapping, and as x stays below 16 every
// pixel has its own level, so a pixel in the wrong place shows.
std::uint8_t Grey_Stored(int x, int y) { return static_cast<std::uint8_t>(16 * y + x + 40); }
Color_Bytes Grey(int x, int y) {
  const std::uint8_t v = Grey_Stored(x, y);
  return {v, v, v};
}
Color_Bytes Grey_White_Is_Zero(int x, int y) {
  const auto v = static_cast<std::uint8_t>(255 - Grey_Stored(x, y));
  return {v, v, v};
}
// The stored index i counts through the 6 x 4 picture from 0 to 23, and the formulas are the
// colour map. Pixel (1, 1) has index 7 and gives 77, 248 and 264 & 255 = 8.
Color_Bytes Palette(int x, int y) {
  const int i = 6 * y + x;
  return {static_cast<std::uint8_t>((11 * i) & 255), static_cast<std::uint8_t>(255 - i),
          static_cast<std::uint8_t>((37 * i + 5) & 255)};
}
// Each channel uses x and y differently, so swapped planes or axes show up. Over 7 x 5 pixels only
// blue wraps, at (6, 4): 11 x 24 + 9 = 273 gives 17.
Color_Bytes Rgb(int x, int y) {
  return {static_cast<std::uint8_t>((36 * x + y) & 255),
          static_cast<std::uint8_t>((50 * y + 3 * x) & 255),
          static_cast<std::uint8_t>((11 * x * y + 9) & 255)};
}
// A 4-bit sample is expanded by multiplying it by 16, so the highest value 15 becomes 240 and not
// 255.
Color_Bytes Rgb_4_Bit(int x, int y) {
  return {static_cast<std::uint8_t>(((x + y) & 15) * 16),
          static_cast<std::uint8_t>(((3 * x + 1) & 15) * 16),
          static_cast<std::uint8_t>(((5 * y + 2) & 15) * 16)};
}
Color_Bytes Black(int, int) { return {0, 0, 0}; }

// Where pixel (x, y) of a w x h picture lands in a bitmap loaded with a counter-clockwise
// rotation: a quarter turn puts the top-left corner at the bottom left.
std::pair<int, int> Turned(int x, int y, int w, int h, int rotation) {
  switch (rotation) {
    case 90: return {y, w - 1 - x};
    case 180: return {w - 1 - x, h - 1 - y};
    case 270: return {h - 1 - y, x};
    default: return {x, y};
  }
}

// Checks every pixel of a load with reduction f and rotation against the source: bitmap
// pixel (j, k) before turning is source pixel (j f, k f). Rows from `intact_rows` on (of
// the reduced picture) must be black instead.
void Expect_Pixels(const Picture& picture, const Source& source, int width, int height,
                   int f = 1, int rotation = 0, int intact_rows = -1) {
  const int w = (width + f - 1) / f;
  const int h = (height + f - 1) / f;
  const bool turned = rotation == 90 || rotation == 270;
  // A wrong size ends this helper before At is asked for pixels outside the bitmap, but the
  // calling test goes on.
  ASSERT_EQ(picture.width, turned ? h : w);
  ASSERT_EQ(picture.height, turned ? w : h);
  int wrong = 0;
  for (int k = 0; k < h; ++k) {
    for (int j = 0; j < w; ++j) {
      const auto [x, y] = Turned(j, k, w, h, rotation);
      const Color_Bytes expected =
          intact_rows >= 0 && k >= intact_rows ? Color_Bytes{} : source(j * f, k * f);
      const Color_Bytes got = picture.At(x, y);
      // Only the first five wrong pixels are reported, so that a shifted picture does not flood
      // the log; one is enough to fail the test.
      if (got != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << j << ", " << k << "): got " << int(got.red) << ","
                      << int(got.green) << "," << int(got.blue) << " expected "
                      << int(expected.red) << "," << int(expected.green) << ","
                      << int(expected.blue);
      }
    }
  }
}

// Grey files of either photometric kind load into one sample per pixel, and palette files into
// three, as their indices are replaced by colours. The header read must report the bits of that
// bitmap, so 24 for a palette file with 8-bit indices.
TEST(TiffLoad, EveryKindLoadsToItsPixels) {
  const struct {
    const char* file;
    Source source;
    int width, height, samples;
  } cases[] = {
      {"grey_black_is_zero_ii.tif", Grey, 10, 10, 1},
      {"grey_white_is_zero_ii.tif", Grey_White_Is_Zero, 10, 10, 1},
      {"grey_strips_mm.tif", Grey, 10, 10, 1},
      {"grey_packbits_strips_ii.tif", Grey, 10, 10, 1},
      {"grey_white_is_zero_packbits_mm.tif", Grey_White_Is_Zero, 10, 10, 1},
      {"palette_8_bit_map_ii.tif", Palette, 6, 4, 3},
      {"palette_16_bit_map_ii.tif", Palette, 6, 4, 3},
      {"palette_packbits_mm.tif", Palette, 6, 4, 3},
      {"rgb_chunky_ii.tif", Rgb, 7, 5, 3},
      {"rgb_chunky_mm.tif", Rgb, 7, 5, 3},
      {"rgb_planar_ii.tif", Rgb, 7, 5, 3},
      {"rgb_planar_packbits_mm.tif", Rgb, 7, 5, 3},
      {"rgb_4_bit_planar_ii.tif", Rgb_4_Bit, 7, 5, 3},
      {"rgb_4_bit_planar_packbits_mm.tif", Rgb_4_Bit, 7, 5, 3},
      {"grey_4000_wide.tif", Black, 4000, 10, 1},
      // Damaged directories that still describe the whole picture.
      {"rows_per_strip_zero.tif", Grey, 10, 10, 1},
      {"rows_per_strip_huge.tif", Grey, 10, 10, 1},
      {"packbits_byte_count_huge.tif", Grey, 10, 10, 1},
      {"entry_count_huge.tif", Grey, 10, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Picture picture = Load(Fixture(c.file));
    ASSERT_TRUE(picture.loaded) << picture.error;
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.samples, c.samples);
    Expect_Pixels(picture, c.source, c.width, c.height);

    // The header read agrees, with the bits of the bitmap the file loads into.
    std::int32_t width = 0, height = 0, bits = 0, x_dpi = 0, y_dpi = 0;
    // The load above has filled the cache; without the reset the header read could be answered
    // from it instead of from the file.
    TIFF_Cache().Reset();
    ASSERT_TRUE(Get_File_Dimensions(Fixture(c.file), kImage_Type_TIFF, &width, &height, &bits,
                                    &x_dpi, &y_dpi));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(bits, c.samples * 8);
  }
}

// Reduction is applied first and the turn afterwards. The 6 x 4 palette picture at reduction 2
// becomes 3 x 2, taken from columns 0, 2 and 4 and rows 0 and 2, and a turn by 90 makes it 2 x 3.
TEST(TiffLoad, ReductionTakesEveryNthRowAndSampleAndRotationTurns) {
  const struct {
    const char* name;
    const char* file;
    Source source;
    int width, height, reduction, rotation;
  } cases[] = {
      // 10 x 10 at 4 gives 3 x 3 from rows and columns 0, 4 and 8.
      {"grey_reduced_by_4", "grey_black_is_zero_ii.tif", Grey, 10, 10, 4, 0},
      {"grey_reduced_by_11_is_one_pixel", "grey_black_is_zero_ii.tif", Grey, 10, 10, 11, 0},
      {"reduction_0_counts_as_1", "grey_black_is_zero_ii.tif", Grey, 10, 10, 0, 0},
      {"negative_reduction_counts_as_1", "grey_black_is_zero_ii.tif", Grey, 10, 10, -3, 0},
      {"packbits_strips_reduced_by_3", "grey_packbits_strips_ii.tif", Grey, 10, 10, 3, 0},
      {"grey_turned_90", "grey_strips_mm.tif", Grey, 10, 10, 1, 90},
      {"rgb_chunky_turned_180_reduced", "rgb_chunky_ii.tif", Rgb, 7, 5, 2, 180},
      {"rgb_planar_turned_270", "rgb_planar_packbits_mm.tif", Rgb, 7, 5, 1, 270},
      {"palette_turned_90_reduced", "palette_packbits_mm.tif", Palette, 6, 4, 2, 90},
      // Reduction 3 takes samples 0, 3 and 6: high, low and high nibbles.
      {"4_bit_planes_reduced_by_3", "rgb_4_bit_planar_ii.tif", Rgb_4_Bit, 7, 5, 3, 0},
      {"4_bit_packbits_turned_270", "rgb_4_bit_planar_packbits_mm.tif", Rgb_4_Bit, 7, 5, 1, 270},
      {"unknown_rotation_counts_as_0", "rgb_chunky_mm.tif", Rgb, 7, 5, 1, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Load(Fixture(c.file), c.reduction, c.rotation);
    ASSERT_TRUE(picture.loaded) << picture.error;
    // Repeats the rules for odd arguments: a reduction below 1 counts as 1, and a rotation that is
    // no multiple of 90, such as 45, as 0.
    const int f = c.reduction < 1 ? 1 : c.reduction;
    const int rotation = c.rotation % 90 == 0 ? c.rotation : 0;
    Expect_Pixels(picture, c.source, c.width, c.height, f, rotation);
  }
}

// Missing data is not an error: the load succeeds with an empty error text and the full size. A
// row that is only partly there is black as a whole, so the file cut in row 6 keeps rows 0 to 5.
// With two rows per strip and one strip named, rows 0 and 1 remain.
TEST(TiffLoad, FilesThatEndEarlyKeepTheRowsTheyHold) {
  const struct {
    const char* file;
    Source source;
    int width, height, intact_rows;
  } cases[] = {
      {"cut_in_row_6.tif", Grey, 10, 10, 6},
      // The first strip (three rows) is whole; the second is cut inside its first row.
      {"packbits_cut_in_second_strip.tif", Grey, 10, 10, 3},
      // RowsPerStrip 2 asks for five strips, and the file names only the first.
      {"one_of_five_strips.tif", Grey, 10, 10, 2},
      {"strip_past_end.tif", Grey, 10, 10, 0},
      // A colour map past the end of the file reads as all black.
      {"color_map_past_end.tif", Palette, 6, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Picture picture = Load(Fixture(c.file));
    ASSERT_TRUE(picture.loaded) << picture.error;
    EXPECT_EQ(picture.error, "");
    Expect_Pixels(picture, c.source, c.width, c.height, 1, 0, c.intact_rows);
  }
}

// Where a file breaks several rules, the table also fixes which text is given: LZW data with a
// predictor reports the compression. The expected strings are compared whole, so changing a
// message in the library means changing it here.
TEST(TiffLoad, RefusedFilesFailWithTheirTexts) {
  Temp_Folder folder;
  const struct {
    std::string name;
    std::string path;
    std::string error;
  } cases[] = {
      {"lzw", Fixture("grey_lzw.tif"), "LZW compression is not supported"},
      {"lzw_with_predictor", Fixture("grey_lzw_predictor.tif"), "LZW compression is not supported"},
      {"uncompressed_with_predictor", folder.File("predictor.tif"),
       "Differencing predictors are not supported"},
      {"old_jpeg", Fixture("grey_old_jpeg.tif"), "TIFF JPEG is not supported"},
      {"new_jpeg", Fixture("rgb_jpeg.tif"), "Unsupported compression type"},
      {"bilevel", Fixture("bilevel.tif"), "Unsupported bits per pixel"},
      {"bilevel_group4_fax", Fixture("bilevel_group4.tif"), "Unsupported bits per pixel"},
      {"bilevel_group3_fax", Fixture("bilevel_group3.tif"), "Unsupported compression type"},
      {"grey_marked_group4", Fixture("grey_group4_coded.tif"), "Unsupported compression type"},
      {"grey_marked_fax", Fixture("grey_fax_coded.tif"), "Unsupported compression type"},
      {"group4_uncompressed_mode", Fixture("grey_group4_uncompressed_mode.tif"),
       "Group 4 uncompressed mode is not supported"},
      {"compressed_chunky_rgb", Fixture("rgb_chunky_packbits.tif"),
       "Unsupported planar configuration"},
      {"4_bit_chunky_rgb", Fixture("rgb_4_bit_chunky.tif"), "Unsupported planar configuration"},
      {"palette_without_map", Fixture("palette_without_map.tif"), "No color palette"},
      {"4001_wide", Fixture("grey_4001_wide.tif"), "Image dimensions too large"},
      {"width_that_wraps_32_bits", Fixture("width_wraps_32_bits.tif"),
       "Image dimensions too large"},
      {"32001_rows", Fixture("grey_32001_rows.tif"), "Image is too long"},
      {"height_of_4_billion", Fixture("height_huge.tif"), "Image is too long"},
      {"bits_per_sample_past_end", Fixture("bits_past_end.tif"), "Unsupported bits per pixel"},
      {"not_tiff", Fixture("not_tiff.tif"), "File not specified type"},
      {"header_without_directory", Fixture("header_only.tif"), "Nonexistant multipage TIFF page"},
      {"cut_after_first_entry", Fixture("cut_after_first_entry.tif"),
       "Image has a width or height of zero"},
      {"directory_past_end", Fixture("directory_past_end.tif"),
       "Image has a width or height of zero"},
      {"missing_file", folder.File("missing.tif"), "File not found"},
      {"missing_folder", folder.File("missing/a.tif"), "Path not found"},
      {"folder", folder.Path(), "Error: 5"},
      {"empty_name", "", "File not found"},
  };
  // Tag 317 is the predictor, and 2 asks for horizontal differencing. The table above holds only
  // the path, so it is enough to write the file before the loop.
  Write_File(folder.File("predictor.tif"), Tiff_Builder::Grey_Pixel(9).Number(317, 3, 2).Bytes());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Load(c.path, 1, 90);
    EXPECT_FALSE(picture.loaded);
    EXPECT_EQ(picture.error, c.error);

    // The header read fails alike, leaves the out-values and empties the cache (an empty
    // name is answered by the empty cache instead).
    if (c.path.empty()) continue;
    TIFF_Cache().Reset();
    // The value -7 is no possible size or resolution, so finding it afterwards shows that the
    // failed read did not write to the caller's variables.
    std::int32_t width = -7, height = -7, bits = -7, x_dpi = -7, y_dpi = -7;
    EXPECT_FALSE(Get_File_Dimensions(c.path, kImage_Type_TIFF, &width, &height, &bits, &x_dpi,
                                     &y_dpi));
    EXPECT_EQ(Last_Error_Text(), c.error);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(y_dpi, -7);
    EXPECT_TRUE(TIFF_Cache().Empty());
  }
}

// Tags 282 and 283 hold the x and y resolution as fractions. A lone tag serves both axes, but one
// with denominator 0 still counts as present: x keeps 200 and does not take the 150 of y. Halves
// go up, so 301 / 2 = 150.5 gives 151 and 599 / 2 gives 300. Tag 296 with 3 means centimetres, yet
// 118 stays 118 and is not multiplied by 2.54.
TEST(TiffHeader, ResolutionsAreRoundedDotsPerInchWithDefaults) {
  Temp_Folder folder;
  const struct {
    const char* name;
    std::function<void(Tiff_Builder&)> tags;
    int x_dpi, y_dpi;
  } cases[] = {
      {"none_gives_200", [](Tiff_Builder&) {}, 200, 200},
      {"x_alone_sets_both", [](Tiff_Builder& b) { b.Rational(282, 300, 1); }, 300, 300},
      {"y_alone_sets_both", [](Tiff_Builder& b) { b.Rational(283, 150, 1); }, 150, 150},
      {"below_1_gives_200", [](Tiff_Builder& b) { b.Rational(282, 1, 3); }, 200, 200},
      {"halves_round_up",
       [](Tiff_Builder& b) { b.Rational(282, 301, 2).Rational(283, 599, 2); }, 151, 300},
      {"fractions_round_to_nearest",
       [](Tiff_Builder& b) { b.Rational(282, 2999, 10).Rational(283, 7201, 100); }, 300, 72},
      {"zero_denominator_keeps_the_default",
       [](Tiff_Builder& b) { b.Rational(282, 300, 0).Rational(283, 150, 1); }, 200, 150},
      {"above_32767_is_capped",
       [](Tiff_Builder& b) { b.Rational(282, 40000, 1).Rational(283, 4294967295u, 1); }, 32767,
       32767},
      {"centimetres_count_as_inches",
       [](Tiff_Builder& b) { b.Rational(282, 118, 1).Number(296, 3, 3); }, 118, 118},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh builder and has its own file name, so neither tags nor cached
    // headers carry over to the next.
    Tiff_Builder builder = Tiff_Builder::Grey_Pixel(9);
    c.tags(builder);
    const std::string path = folder.File(std::string(c.name) + ".tif");
    Write_File(path, builder.Bytes());
    std::int32_t width = 0, height = 0, bits = 0, x_dpi = 0, y_dpi = 0;
    ASSERT_TRUE(Get_File_Dimensions(path, kImage_Type_TIFF, &width, &height, &bits, &x_dpi,
                                    &y_dpi))
        << Last_Error_Text();
    EXPECT_EQ(x_dpi, c.x_dpi);
    EXPECT_EQ(y_dpi, c.y_dpi);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(bits, 8);
  }
}

// A TIFF entry holds up to four bytes in itself, so "abc" with its closing zero needs no offset,
// while the longer texts lie elsewhere in the file. Each control character becomes one blank, so a
// carriage return and line feed leave two. The bytes of accented letters pass unchanged.
TEST(TiffHeader, DescriptionAndScriptComeFromTags270And305) {
  Temp_Folder folder;
  const std::string long_text(70000, 'd');
  const struct {
    const char* name;
    std::string file;  // empty: built from the tags
    // Null for the case that names a fixture; calling it then would throw, so it may run only when
    // file is empty.
    std::function<void(Tiff_Builder&)> tags;
    std::string comment, script;
  } cases[] = {
      {"three_characters_in_the_entry", "", [](Tiff_Builder& b) { b.Text(270, Z("abc\0")); },
       "abc", ""},
      {"description_after_the_directory", "",
       [](Tiff_Builder& b) { b.Text(270, Z("Summer 2001\0")); }, "Summer 2001", ""},
      {"another_programs_name_is_the_script", "",
       [](Tiff_Builder& b) { b.Text(305, Z("Scan Studio 2.10\0")); }, "", "Scan Studio 2.10"},
      {"control_characters_become_blanks", "",
       [](Tiff_Builder& b) {
         b.Text(270, Z("a\tb\0")).Text(305, Z("ConOpt(0.005,0.005,LUM);\r\nGamma(1.2)\0"));
       },
       "a b", "ConOpt(0.005,0.005,LUM);  Gamma(1.2)"},
      {"accented_text_is_kept", "", [](Tiff_Builder& b) { b.Text(270, "Caf\xC3\xA9 \xC3\xA0 Paris"); },
       "Caf\xC3\xA9 \xC3\xA0 Paris", ""},
      {"long_description_is_cut_to_65534_bytes", "",
       [&](Tiff_Builder& b) { b.Text(270, long_text); }, long_text.substr(0, 65534), ""},
      {"count_past_the_end_reads_what_is_there", Fixture("description_count_huge.tif"), nullptr,
       "Truncated note", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.file;
    if (path.empty()) {
      Tiff_Builder builder = Tiff_Builder::Grey_Pixel(9);
      c.tags(builder);
      path = folder.File(std::string(c.name) + ".tif");
      Write_File(path, builder.Bytes());
    }
    std::string buffer(65535, '\0');
    std::int32_t length = -5;
    ASSERT_TRUE(Get_File_Comment(path, kImage_Type_TIFF, buffer.data(), 65535, &length));
    // The buffer is reused for the script and may hold older text behind the new one, so only the
    // returned length is compared.
    EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), c.comment);
    ASSERT_TRUE(Get_File_Image_Script(path, kImage_Type_TIFF, buffer.data(), 65535, &length));
    EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), c.script);
    // A load fills the cache with the same texts.
    const Picture picture = Load(path);
    ASSERT_TRUE(picture.loaded) << picture.error;
    EXPECT_EQ(Cached_TIFF().metadata.comment, c.comment);
    EXPECT_EQ(Cached_TIFF().metadata.script, c.script);
  }
}

// The stored sample is 9, so a kept sample loads as 9 and an inverted one as 255 - 9 = 246. Three
// bit depths for one sample pass if all are 8, but 8, 8 and 4 are refused. Photometric 2 on a
// single sample is treated as grey. The pixel of a refused case is never compared.
TEST(TiffHeader, DirectoryDetailsOfOtherWriters) {
  Temp_Folder folder;
  const struct {
    const char* name;
    std::function<void(Tiff_Builder&)> tags;
    std::uint8_t pixel;  // the loaded grey value of the stored sample 9
    std::string error;
  } cases[] = {
      // Photometric 1 keeps the sample, 0 (and anything but 1 and 2) inverts it.
      {"black_is_zero", [](Tiff_Builder& b) { b.Number(262, 3, 1); }, 9, ""},
      {"white_is_zero", [](Tiff_Builder& b) { b.Number(262, 3, 0); }, 246, ""},
      {"rgb_photometric_with_one_sample", [](Tiff_Builder& b) { b.Number(262, 3, 2); }, 9, ""},
      {"missing_photometric_counts_as_black_is_zero",
       [](Tiff_Builder& b) { b.Remove(262); }, 9, ""},
      {"sizes_as_long", [](Tiff_Builder& b) { b.Number(256, 4, 1).Number(257, 4, 1); }, 9, ""},
      {"orientation_is_not_applied", [](Tiff_Builder& b) { b.Number(274, 3, 3); }, 9, ""},
      {"three_equal_bits_of_one_sample", [](Tiff_Builder& b) { b.Data(258, 3, 3, Z("\x08\0\x08\0\x08\0")); }, 9, ""},
      {"unequal_bits", [](Tiff_Builder& b) { b.Data(258, 3, 3, Z("\x08\0\x08\0\x04\0")); }, 0,
       "Unsupported bits per pixel"},
      {"two_bits_values", [](Tiff_Builder& b) { b.Number(258, 3, 8, 2); }, 0,
       "Unsupported bits per pixel"},
      {"missing_bits_is_bilevel", [](Tiff_Builder& b) { b.Remove(258); }, 0,
       "Unsupported bits per pixel"},
      {"zero_width", [](Tiff_Builder& b) { b.Number(256, 3, 0); }, 0,
       "Image has a width or height of zero"},
      {"predictor_1_is_fine", [](Tiff_Builder& b) { b.Number(317, 3, 1); }, 9, ""},
      {"deflate", [](Tiff_Builder& b) { b.Number(259, 3, 8); }, 0, "Unsupported compression type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tiff_Builder builder = Tiff_Builder::Grey_Pixel(9);
    c.tags(builder);
    const std::string path = folder.File(std::string(c.name) + ".tif");
    Write_File(path, builder.Bytes());
    const Picture picture = Load(path);
    EXPECT_EQ(picture.error, c.error);
    if (c.error.empty()) {
      ASSERT_TRUE(picture.loaded);
      EXPECT_EQ(picture.At(0, 0).red, c.pixel);
    }
  }
}

// Follows one path through three states: loaded, rewritten and damaged. The cached entry must not
// outlive the file contents it came from, although the name stays the same.
TEST(TiffLoad, CacheHoldsTheLoadedFileUntilItChanges) {
  Temp_Folder folder;
  const std::string path = folder.File("a.tif");
  Write_File(path, Tiff_Builder::Grey_Pixel(9).Text(270, Z("first\0")).Bytes());
  ASSERT_TRUE(Load(path).loaded);
  EXPECT_EQ(Cached_TIFF().metadata.comment, "first");

  std::array<char, 64> buffer{};
  std::int32_t length = 0;
  // Rewritten under the same name: the cache sees the new file.
  Write_File(path, Tiff_Builder::Grey_Pixel(9).Text(270, Z("second\0")).Bytes());
  // No load or reset comes between the rewrite and this call, so a cache that compared names alone
  // would still answer "first".
  ASSERT_TRUE(Get_File_Comment(path, kImage_Type_TIFF, buffer.data(), buffer.size(), &length));
  EXPECT_EQ(std::string(buffer.data(), length), "second");

  // A failed load empties it.
  Write_File(path, Z("MM\0\x2A\0\0\0\0"));
  // The file now holds just a big-endian header whose directory offset is 0, so there is no page
  // to load. The cache must not keep the entry for "second" either.
  EXPECT_FALSE(Load(path).loaded);
  EXPECT_TRUE(TIFF_Cache().Empty());
}

}  // namespace
}  // namespace pelorix::tiff_read_test
