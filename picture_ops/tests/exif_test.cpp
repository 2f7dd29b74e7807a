/*
 * Checks the EXIF parser at two levels: the single readers of EXIF_Parser_Context over
 * hand-written bytes, then Parse_EXIF_Block over whole blocks loaded from fixture files. The
 * readers give an empty result when the bytes asked for do not all lie in the block. A block parse
 * answers false on a fault, and what the record then holds depends on where the fault was: a bad
 * header leaves it alone, a later fault leaves it cleared and partly filled. Callers therefore
 * have to look at the result before using the fields.
 */
#include "picture_ops/exif.h"
#include "platform/core/testing/build_tree.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo::exif_test {
namespace {

// A file that cannot be opened records a failure and yields an empty vector, so the calling test
// goes on with an empty block. EXPECT is used because the fatal ASSERT macros cannot return from a
// function that has a result.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  const std::string path =
      platform::test::source_path() + "/picture_ops/tests/fixtures/exif/" + name + ".exif";
  // Binary mode keeps the platform from translating line endings inside the block.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ---- readers ----

TEST(EXIFReaders, WholeNumbersFollowTheByteOrder) {
  const std::uint8_t bytes[] = {0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE};
  const EXIF_Parser_Context little(bytes, false);
  const EXIF_Parser_Context big(bytes, true);
  EXPECT_EQ(little.Read_EXIF_UInt16(0), 0x3412);
  EXPECT_EQ(big.Read_EXIF_UInt16(0), 0x1234);
  // The same four bytes FF FF FF FE read as FEFFFFFF in little-endian order and as FFFFFFFE, which
  // is -2, in big-endian order.
  EXPECT_EQ(little.Read_EXIF_Int32(2), static_cast<std::int32_t>(0xFEFFFFFF));
  EXPECT_EQ(big.Read_EXIF_Int32(2), -2);
  EXPECT_EQ(big.Read_EXIF_Int32(0), 0x1234FFFF);
}

TEST(EXIFReaders, ValuesOfEveryType) {
  // Big-endian values: FE; FFFE; FFFFFFFE; 1/3 and -1/3 and 5/0; 2.5f; -0.125.
  const std::vector<std::uint8_t> bytes = {
      0xFE, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE,              // 0, 2, 4
      0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03,              // 8
      0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x03,              // 16
      0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,              // 24
      0x40, 0x20, 0x00, 0x00,                                      // 32
      0xBF, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // 36
  };
  const EXIF_Parser_Context big(bytes, true);
  // The type code decides width and sign, so the same bytes can give two values: those at offset
  // 16 are -1/3 as type 10 but 4294967295/3 as type 5. A zero denominator and the types without a
  // number still give a value, namely 0, and not an empty result.
  const struct {
    const char* name;
    std::int64_t offset;
    std::int32_t type;
    double value;
  } rows[] = {
      {"byte", 0, 1, 254},
      {"signed_byte", 0, 6, -2},
      {"short", 2, 3, 65534},
      {"signed_short", 2, 8, -2},
      {"long_is_unsigned", 4, 4, 4294967294.0},
      {"signed_long", 4, 9, -2},
      {"rational", 8, 5, 1.0 / 3},
      {"signed_rational", 16, 10, -1.0 / 3},
      {"rational_read_unsigned", 16, 5, 4294967295.0 / 3},
      {"zero_denominator", 24, 5, 0},
      {"zero_denominator_signed", 24, 10, 0},
      {"single", 32, 11, 2.5},
      {"double", 36, 12, -0.125},
      {"text_type", 0, 2, 0},
      {"undefined_type", 0, 7, 0},
      {"unknown_type", 0, 13, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> value = big.Read_EXIF_Value(row.offset, row.type);
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, row.value);
  }
  // This is the double from offset 36 with its bytes reversed, so both byte orders must give
  // -0.125.
  const std::uint8_t little_double[] = {0, 0, 0, 0, 0, 0, 0xC0, 0xBF};
  EXPECT_EQ(EXIF_Parser_Context(little_double, false).Read_EXIF_Value(0, 12), -0.125);
}

TEST(EXIFReaders, NothingIsReadOutsideTheBlock) {
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  const EXIF_Parser_Context context(bytes, false);
  // A two-byte read at 5 would need byte 6, one past the end. The other refusals follow the same
  // way from the width of the type, such as eight bytes for a rational.
  EXPECT_FALSE(context.Read_EXIF_UInt16(5));
  EXPECT_FALSE(context.Read_EXIF_UInt16(-1));
  EXPECT_FALSE(context.Read_EXIF_Int32(3));
  EXPECT_FALSE(context.Read_EXIF_Value(0, 5));
  EXPECT_FALSE(context.Read_EXIF_Value(4, 4));
  EXPECT_FALSE(context.Read_EXIF_Value(6, 1));
  EXPECT_FALSE(context.Read_EXIF_Text(2, 5));
  EXPECT_FALSE(context.Read_EXIF_Text(-1, 2));
  // Zero bytes of text at the very end are inside the block and give an empty text, not a failure.
  EXPECT_EQ(context.Read_EXIF_Text(6, 0), "");
  // Offset 2 is the last place where four bytes still fit in six.
  EXPECT_EQ(context.Read_EXIF_Int32(2), 0x06050403);
}

TEST(EXIFReaders, TextKeepsPrintableBytesAndReadsLegacyBytesAsWindows1252) {
  // The literal is split after \x01 because the following c would otherwise be taken as another
  // hex digit. The length 6 is given because the text holds a zero byte that would end it early.
  const std::string bytes = std::string("Ab\0\x01" "c\x7f", 6) + "\xE9" "d" + "Caf\xC3\xA9" + '\0';
  const std::vector<std::uint8_t> block(bytes.begin(), bytes.end());
  const EXIF_Parser_Context context(block, false);
  // The bytes 00, 01 and 7F are dropped. A lone E9 is not valid UTF-8, so it is read as
  // Windows-1252 and comes out as the two bytes C3 A9.
  EXPECT_EQ(context.Read_EXIF_Text(0, 8), "Abc\xC3\xA9" "d");
  // This range is already valid UTF-8 and keeps its bytes; only the closing zero goes.
  EXPECT_EQ(context.Read_EXIF_Text(8, 6), "Caf\xC3\xA9");
}

// ---- whole blocks ----

TEST(EXIFBlock, CameraSettingsInEitherByteOrder) {
  EXIF_Record big;
  EXIF_Record little;
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("camera_big_endian"), big));
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("camera_little_endian"), little));
  // Equality of the whole records lets the field checks below on one of them stand for both byte
  // orders.
  EXPECT_EQ(big, little);

  EXPECT_TRUE(big.Valid);
  EXPECT_EQ(big.Make, "Kestrel");
  EXPECT_EQ(big.Model, "K-10");
  EXPECT_EQ(big.Date_Time, "2024:03:16 09:00:00");
  EXPECT_EQ(big.Date_Time_Original, "2024:03:15 14:25:01");
  EXPECT_EQ(big.Date_Time_Digitized, "2024:03:15 14:25:02");
  EXPECT_FLOAT_EQ(big.Exposure_Time, 0.008f);
  EXPECT_FLOAT_EQ(big.F_Number, 2.8f);
  EXPECT_EQ(big.Exposure_Program, 2);
  EXPECT_EQ(big.ISO_Speed, 200);
  EXPECT_EQ(big.EXIF_Version, 220);
  EXPECT_EQ(big.FlashPix_Version, 100);
  EXPECT_FLOAT_EQ(big.Compressed_Bits_Per_Pixel, 2.0f);
  EXPECT_FLOAT_EQ(big.Brightness, 7.5f);
  EXPECT_FLOAT_EQ(big.Exposure_Bias, 0.0f);
  EXPECT_FLOAT_EQ(big.Max_Aperture, 2.8284271f);
  EXPECT_FLOAT_EQ(big.Subject_Distance, 3.5f);
  EXPECT_EQ(big.Metering_Mode, 5);
  EXPECT_EQ(big.Light_Source, 1);
  EXPECT_TRUE(big.Flash_Fired);
  EXPECT_FLOAT_EQ(big.Focal_Length, 50.0f);
  // The character-code prefix of a plain-text comment reads with its letters.
  EXPECT_EQ(big.User_Comment, "ASCIIholiday");
  EXPECT_EQ(big.Pixel_Width, 640);
  EXPECT_EQ(big.Pixel_Height, 480);
  // Not in the block: absent values.
  EXPECT_FLOAT_EQ(big.Shutter_Speed, 0.0f);
  EXPECT_FLOAT_EQ(big.Aperture, 0.0f);
  EXPECT_EQ(big.Software, "");
}

TEST(EXIFBlock, ApexValuesAreConverted) {
  EXIF_Record r;
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("shutter_speed_value"), r));
  // An APEX shutter speed T means 2 to the power -T seconds. The tolerance is tight enough to tell
  // 1/125 from the nearby 1/128, which is about 0.00019 less.
  EXPECT_NEAR(r.Shutter_Speed, 1.0 / 125, 1e-6);
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("aperture_value"), r));
  // An APEX aperture A means an f-number of 2 to the power A/2, so 3 gives 2.8284271.
  EXPECT_FLOAT_EQ(r.Aperture, 2.8284271f);
  // The converted aperture stays in its own field and does not fill in a missing f-number.
  EXPECT_FLOAT_EQ(r.F_Number, 0.0f);
}

TEST(EXIFBlock, FlashFiredIsTheLowestBit) {
  EXIF_Record r;
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("flash_off_did_not_fire"), r));
  EXPECT_FALSE(r.Flash_Fired);
}

TEST(EXIFBlock, FourLevelsOfDirectoriesAreRead) {
  EXIF_Record r;
  // Four levels are the deepest accepted; the table of broken blocks below holds the refusal at
  // five.
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("directories_four_deep"), r));
  EXPECT_EQ(r.Model, "deepest");
}

TEST(EXIFBlock, AParseClearsWhatAReusedRecordHeld) {
  EXIF_Record r;
  r.Model = "from the picture before";
  r.ISO_Speed = 800;
  r.Light_Source = 3;
  ASSERT_TRUE(Parse_EXIF_Block(Fixture("exposure_half_second"), r));
  EXPECT_EQ(r.Model, "");
  EXPECT_EQ(r.ISO_Speed, 0);
  // Absence is -1 for this field and 0 for the ISO speed, so a clear has to restore each field's
  // own default.
  EXPECT_EQ(r.Light_Source, -1);
  EXPECT_EQ(r.Make, "Kestrel");
}

// The header is checked before the record is cleared. Clearing first would lose the earlier values
// in the first five rows.
TEST(EXIFBlock, BrokenBlocksFailCleanly) {
  const struct {
    const char* fixture;
    bool header_fault;  // the record is left as it was
  } rows[] = {
      {"broken_identifier", true},
      {"broken_byte_order", true},
      {"broken_not_42", true},
      {"broken_first_directory_not_at_8", true},
      {"broken_header_cut_short", true},
      {"broken_truncated_in_directory", false},
      {"broken_value_offset_past_end", false},
      {"broken_entry_count_past_end", false},
      {"broken_sub_directory_points_to_first", false},
      {"broken_interop_points_to_exif_directory", false},
      {"broken_sub_directory_past_end", false},
      {"broken_sub_directory_at_last_byte", false},
      {"broken_sub_directory_offset_negative", false},
      {"broken_count_with_top_bit", false},
      {"broken_type_13", false},
      {"broken_type_0", false},
      {"broken_directories_five_deep", false},
      {"broken_pixel_width_beyond_32_bits", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fixture);
    EXIF_Record before;
    // Both fields are set so that an untouched record and a cleared one look different.
    before.Valid = true;
    before.Model = "earlier";
    EXIF_Record r = before;
    EXPECT_FALSE(Parse_EXIF_Block(Fixture(row.fixture), r));
    if (row.header_fault) {
      EXPECT_EQ(r, before);
    } else {
      // Cleared, then filled up to the fault.
      EXPECT_FALSE(r.Valid);
      // The model is not compared with an empty text, since the block may have supplied one before
      // the fault was reached.
      EXPECT_NE(r.Model, "earlier");
    }
  }
}

TEST(EXIFBlock, EveryCutOfABlockFailsOrReadsTheSame) {
  for (const char* name : {"camera_little_endian", "camera_big_endian"}) {
    const std::vector<std::uint8_t> whole = Fixture(name);
    EXIF_Record expected;
    ASSERT_TRUE(Parse_EXIF_Block(whole, expected));
    int parsed = 0;
    // Runs from the empty block up to one byte short, so each cut really loses something.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      EXIF_Record r;
      // A cut may succeed only if it lost nothing that matters, so a success has to match the full
      // record.
      if (Parse_EXIF_Block(std::span(whole).first(size), r)) {
        ++parsed;
        EXPECT_EQ(r, expected) << name << " cut to " << size;
      }
    }
    // Only the padding byte after the last value can go.
    EXPECT_LE(parsed, 1) << name;
  }
}

}  // namespace
}  // namespace korvo::exif_test
