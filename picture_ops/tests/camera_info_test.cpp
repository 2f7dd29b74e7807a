/*
 * Checks the camera text produced for EXIF data, first from stored blocks, then from records
 * filled in by hand, and last from whole picture files. The first two groups feed
 * Format_Camera_Information directly, so a wrong line there points at parsing or wording. The file
 * group writes small pictures into a temporary folder, splices a stored block into a JPEG and
 * reads it back through Get_Camera_Information and Get_EXIF_Record. Expected texts are compared
 * whole, so line order, rounding and the line ends all count.
 */
#include "picture_ops/camera_info.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/exports/pelorix.h"
#include "picture_ops/exif.h"
#include "platform/core/handles.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

// Reads a stored block byte for byte. A file that cannot be opened fails the test here but still
// yields an empty vector, because the fatal ASSERT macros cannot be used in a function that
// returns a value.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  const std::string path =
      platform::test::source_path() + "/picture_ops/tests/fixtures/exif/" + name + ".exif";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A block that does not parse gives a marker text instead of an empty one, so a parse failure
// cannot pass for a record that has nothing to show.
std::string Text_Of_Fixture(const std::string& name) {
  EXIF_Record record;
  if (!Parse_EXIF_Block(Fixture(name), record)) return "(does not parse)";
  return Format_Camera_Information(record);
}

// Shared by the big-endian and little-endian blocks and by the JPEG test, so a change in wording
// or order shows up in all three. Every line, the last included, ends in CR LF.
const char* const kCamera_Text =
    "Make: Kestrel\r\n"
    "Model: K-10\r\n"
    "Date/Time Taken: 2024:03:15 14:25:01\r\n"
    "Date/Time Digitized: 2024:03:15 14:25:02\r\n"
    "Resolution (w x h): 640 x 480\r\n"
    "Exposure Program: Program\r\n"
    "Brightness Value: 7.5ev\r\n"
    "ISO Speed Rating: 200\r\n"
    "White Balance: Daylight\r\n"
    "Flash Used\r\n"
    "Metering Mode: Multi-segment\r\n"
    "Exposure Bias: 0.0ev\r\n"
    "Shutter Speed: 0.008s (1/125)\r\n"
    "Aperture: f/2.8\r\n"
    "Maximum Aperture: f/2.8\r\n"
    "Subject Distance: 3.50m\r\n"
    "Average JPEG Compression Ratio: 2.00 bits/pixel\r\n"
    "EXIF version: 2.2\r\n"
    "FlashPix version: 1.0\r\n";

// Besides the two full blocks, each block targets one rule. For instance 1/60 s is 0.01667, which
// prints as 0.017s with the fraction 1/60, while two seconds print with no fraction.
TEST(CameraInformation, TextOfEachCameraBlock) {
  const struct {
    const char* fixture;
    std::string text;
  } rows[] = {
      {"camera_big_endian", kCamera_Text},
      {"camera_little_endian", kCamera_Text},
      {"exposure_half_second", "Make: Kestrel\r\nShutter Speed: 0.5s (1/2)\r\n"},
      {"exposure_two_seconds", "Make: Kestrel\r\nShutter Speed: 2.0s\r\n"},
      {"shutter_speed_value", "Make: Kestrel\r\nShutter Speed: 0.008s (1/125)\r\n"},
      {"exposure_time_before_shutter_speed_value",
       "Make: Kestrel\r\nShutter Speed: 0.017s (1/60)\r\n"},
      {"aperture_value", "Make: Kestrel\r\nAperture: f/2.8\r\n"},
      {"light_source_auto", "Make: Kestrel\r\nWhite Balance: Auto\r\n"},
      {"light_source_fine_weather", "Make: Kestrel\r\n"},
      {"exposure_bias_minus_third", "Make: Kestrel\r\nExposure Bias: -0.3ev\r\n"},
      {"flash_off_did_not_fire", "Make: Kestrel\r\n"},
      {"exif_version_0230", "Make: Kestrel\r\nEXIF version: 2.3\r\n"},
  };
  for (const auto& row : rows) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, and
    // the trace names the block each failure belongs to.
    SCOPED_TRACE(row.fixture);
    EXPECT_EQ(Text_Of_Fixture(row.fixture), row.text);
  }
}

// Valid is set before the callback runs, so a row can still clear it. All other fields keep their
// defaults, which print nothing, as the "nothing_set" row confirms; a row's text therefore comes
// only from the fields it sets.
EXIF_Record Valid_Record(const std::function<void(EXIF_Record&)>& set) {
  EXIF_Record r;
  r.Valid = true;
  set(r);
  return r;
}

// Seconds are rounded to three decimals and trailing zeros dropped, but one decimal stays: 1/4000
// s is 0.00025 and prints as 0.0s, leaving the fraction to carry the value. The fraction appears
// at 0.5 s but not at 0.6 s, where 1 / 0.6 = 1.67 would round to a misleading 1/2.
TEST(CameraInformation, LinesAndTheirConditions) {
  const struct {
    const char* name;
    EXIF_Record record;
    const char* text;
  } rows[] = {
      {"invalid_record", Valid_Record([](EXIF_Record& r) {
         r.Valid = false;
         // Make would print a line in a valid record, so the empty result can only come from the
         // cleared Valid flag.
         r.Make = "Kestrel";
       }),
       ""},
      {"nothing_set", Valid_Record([](EXIF_Record&) {}), ""},
      // Exposures: the fraction's denominator is the whole number nearest to 1 / t.
      {"third_of_a_second", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 1.0f / 3; }),
       "Shutter Speed: 0.333s (1/3)\r\n"},
      {"fifth_of_a_second", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 1.0f / 5; }),
       "Shutter Speed: 0.2s (1/5)\r\n"},
      {"twenty_fifth", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 1.0f / 25; }),
       "Shutter Speed: 0.04s (1/25)\r\n"},
      {"hundred_twenty_fifth", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 0.008f; }),
       "Shutter Speed: 0.008s (1/125)\r\n"},
      {"very_short", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 1.0f / 4000; }),
       "Shutter Speed: 0.0s (1/4000)\r\n"},
      {"just_over_half_a_second", Valid_Record([](EXIF_Record& r) { r.Exposure_Time = 0.6f; }),
       "Shutter Speed: 0.6s\r\n"},
      {"shutter_speed_when_no_exposure_time",
       Valid_Record([](EXIF_Record& r) { r.Shutter_Speed = 0.01f; }),
       "Shutter Speed: 0.01s (1/100)\r\n"},
      {"aperture_when_no_f_number", Valid_Record([](EXIF_Record& r) { r.Aperture = 5.6568542f; }),
       "Aperture: f/5.7\r\n"},
      {"f_number_before_aperture", Valid_Record([](EXIF_Record& r) {
         // The aperture alone would print f/5.7, as in the row above, so f/4.0 proves which field
         // wins.
         r.F_Number = 4;
         r.Aperture = 5.6568542f;
       }),
       "Aperture: f/4.0\r\n"},
      // Dates.
      {"date_time_alone", Valid_Record([](EXIF_Record& r) { r.Date_Time = "2001:02:03 04:05:06"; }),
       "Date/Time: 2001:02:03 04:05:06\r\n"},
      {"capture_date_hides_the_date_time", Valid_Record([](EXIF_Record& r) {
         // Single letters are enough because date texts are copied to the output without being
         // checked as dates.
         r.Date_Time = "a";
         r.Date_Time_Original = "b";
       }),
       "Date/Time Taken: b\r\n"},
      {"digitized_only_with_a_capture_date",
       Valid_Record([](EXIF_Record& r) { r.Date_Time_Digitized = "c"; }), ""},
      // Settings shown only for known codes and present values.
      {"resolution_needs_both_sizes", Valid_Record([](EXIF_Record& r) { r.Pixel_Width = 640; }),
       ""},
      {"exposure_program_landscape",
       Valid_Record([](EXIF_Record& r) { r.Exposure_Program = 8; }),
       "Exposure Program: Landscape\r\n"},
      {"exposure_program_unknown", Valid_Record([](EXIF_Record& r) { r.Exposure_Program = 9; }),
       ""},
      {"brightness_zero", Valid_Record([](EXIF_Record& r) { r.Brightness = 0; }),
       "Brightness Value: 0.0ev\r\n"},
      {"brightness_just_above_absent",
       Valid_Record([](EXIF_Record& r) { r.Brightness = -32766.96f; }),
       "Brightness Value: -32767.0ev\r\n"},
      {"white_balance_flash", Valid_Record([](EXIF_Record& r) { r.Light_Source = 10; }),
       "White Balance: Flash\r\n"},
      {"white_balance_tungsten", Valid_Record([](EXIF_Record& r) { r.Light_Source = 3; }),
       "White Balance: Tungsten\r\n"},
      {"metering_center_weighted", Valid_Record([](EXIF_Record& r) { r.Metering_Mode = 2; }),
       "Metering Mode: Center weighted Average\r\n"},
      {"metering_other", Valid_Record([](EXIF_Record& r) { r.Metering_Mode = 255; }), ""},
      {"positive_bias", Valid_Record([](EXIF_Record& r) { r.Exposure_Bias = 0.6666667f; }),
       "Exposure Bias: 0.7ev\r\n"},
      {"subject_distance", Valid_Record([](EXIF_Record& r) { r.Subject_Distance = 1234.567f; }),
       "Subject Distance: 1234.57m\r\n"},
      {"subject_distance_below_a_metre",
       Valid_Record([](EXIF_Record& r) { r.Subject_Distance = 0.5f; }),
       "Subject Distance: 0.50m\r\n"},
      {"versions", Valid_Record([](EXIF_Record& r) {
         // The last digit is dropped and the one before it becomes the decimal: 221 gives 2.2, and
         // 10 gives 0.1.
         r.EXIF_Version = 221;
         r.FlashPix_Version = 10;
       }),
       "EXIF version: 2.2\r\nFlashPix version: 0.1\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Format_Camera_Information(row.record), row.text);
  }
}

// ---- from picture files ----

class CameraInformationFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/korvo-camera-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A small picture saved by the image library as type 1 (JPEG) or 2 (TIFF).
  std::string Save_Picture(const std::string& name, std::int32_t type) {
    const std::string path = folder_ + "/" + name;
    PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(8, 8, 3, 8);
    EXPECT_NE(bitmap, nullptr);
    std::int32_t size = 0;
    EXPECT_NE(Save_Bitmap_To_File(bitmap, path.c_str(), type, "", "", "", 90, 72, 72, &size), 0);
    platform::DeleteObject(bitmap);
    return path;
  }

  // A JPEG whose APP1 marker, right after the start of the image, carries the block.
  std::string Save_JPEG_With_Block(const std::string& name,
                                   const std::vector<std::uint8_t>& block) {
    const std::string path = Save_Picture(name, 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> jpeg(std::istreambuf_iterator<char>(in), {});
    // The whole file is in memory by now; it is closed before the same path is opened again for
    // truncation.
    in.close();
    // A JPEG segment length counts its own two bytes but not the marker, and is stored high byte
    // first. A 300-byte block gives 302, written as 0x01 0x2E. Two bytes hold at most 65535, so a
    // block may not exceed 65533 bytes.
    const std::size_t length = block.size() + 2;
    std::vector<std::uint8_t> marker = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                        static_cast<std::uint8_t>(length & 0xFF)};
    marker.insert(marker.end(), block.begin(), block.end());
    // Offset 2 skips the two-byte start-of-image marker, which has to stay first in the file.
    jpeg.insert(jpeg.begin() + 2, marker.begin(), marker.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()),
              static_cast<std::streamsize>(jpeg.size()));
    // The stream's destructor flushes and closes the file on return, so callers can open the path
    // at once.
    return path;
  }

  // Each test gets its own folder, so fixed file names such as "plain.jpg" cannot collide between
  // tests.
  std::string folder_;
};

TEST_F(CameraInformationFiles, JPEGWithACameraBlock) {
  const std::string path = Save_JPEG_With_Block("camera.jpg", Fixture("camera_big_endian"));
  EXPECT_EQ(Get_Camera_Information(path, 1), kCamera_Text);
  EXIF_Record record;
  EXPECT_TRUE(Get_EXIF_Record(path, 1, record));
  EXPECT_FLOAT_EQ(record.F_Number, 2.8f);
}

// The plain JPEG also serves as a control: the image library's own output gives no camera text, so
// the text in the test above must come from the inserted block.
TEST_F(CameraInformationFiles, PicturesWithoutAReadableBlockGiveNoText) {
  const struct {
    const char* name;
    std::string path;
    std::int32_t type;
  } rows[] = {
      {"jpeg_without_a_block", Save_Picture("plain.jpg", 1), 1},
      {"tiff", Save_Picture("plain.tif", 2), 2},
      {"jpeg_with_a_broken_block",
       Save_JPEG_With_Block("broken.jpg", Fixture("broken_sub_directory_points_to_first")), 1},
      {"missing_file", folder_ + "/missing.jpg", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Get_Camera_Information(row.path, row.type), "");
    // A fresh record for each row keeps values read for one file from reaching the next.
    EXIF_Record record;
    EXPECT_FALSE(Get_EXIF_Record(row.path, row.type, record));
  }
}

}  // namespace
}  // namespace korvo
