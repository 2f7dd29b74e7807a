/*
 * Checks the helpers that carry results out to the library's callers: truth values, text and block
 * copies into caller-supplied buffers, the recorded last error, error texts, the version number,
 * the exception guard and the font name list. The buffer tests share one pattern: marker bytes
 * fill the buffer and 99 the length variable, the call runs, then the bytes, the stored length and
 * the returned value are compared. A stored length of -1 means the data was cut or refused. The
 * last error outlives a call, so its fixture clears it around each test.
 */
#include "imagelib/frame.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "imagelib/fonts.h"

namespace pelorix {
namespace {

using namespace std::string_literals;

// Is_True needs all sixteen low bits set, so 0x1234FFFF passes and 0xFFFE fails. Is_True_Low_Byte
// is content with one set bit in the low byte, so 1 passes and 0x10000 fails. Is_True_Exact
// accepts -1 alone. A plain 1 is thus true under one reading and false under the other two, so the
// functions can't be swapped.
TEST(TruthValues, DecodedAsEachExportTestsThem) {
  const struct {
    const char* name;
    std::int32_t value;
    bool low_16_bits, low_byte, exact;
  } cases[] = {
      {"true_minus_1", -1, true, true, true},
      {"low_word_all_ones", 0xFFFF, true, true, false},
      {"high_word_other_low_word_ones", 0x1234FFFF, true, true, false},
      {"one", 1, false, true, false},
      {"low_byte_only", 0xFF, false, true, false},
      {"false_zero", 0, false, false, false},
      {"high_bits_only", 0x10000, false, false, false},
      {"low_word_almost_all_ones", 0xFFFE, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Is_True(c.value), c.low_16_bits);
    EXPECT_EQ(Is_True_Low_Byte(c.value), c.low_byte);
    EXPECT_EQ(Is_True_Exact(c.value), c.exact);
  }
  // -1 has every bit set, so the value written for true passes all three readings above.
  EXPECT_EQ(To_Boolean(true), -1);
  EXPECT_EQ(To_Boolean(false), 0);
}

// Capacity counts the NUL: "abc" needs 4, and at 3 the buffer gets "ab" while the length is -1
// rather than 2. At capacity 5 only the first byte of the two-byte character C3 A9 would fit
// before the NUL, so the cut moves back to "Caf".
TEST(TextTransfer, CopiesWholeOrCutsAndSaysSo) {
  const struct {
    const char* name;
    std::string text;
    std::int32_t capacity;
    std::string buffer;  // the bytes written, NUL included
    std::int32_t length;
  } cases[] = {
      {"room_to_spare", "abc", 10, "abc\0"s, 3},
      {"exact_fit_with_its_nul", "abc", 4, "abc\0"s, 3},
      {"one_short_is_cut", "abc", 3, "ab\0"s, -1},
      {"capacity_1_holds_only_the_nul", "abc", 1, "\0"s, -1},
      {"empty_text", "", 1, "\0"s, 0},
      {"stops_at_an_inner_nul", "ab\0cd"s, 10, "ab\0"s, 2},
      {"never_splits_a_character", "Caf\xC3\xA9", 5, "Caf\0"s, -1},
      {"whole_character_fits", "Caf\xC3\xA9", 6, "Caf\xC3\xA9\0"s, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer(16, '#');
    std::int32_t out = 99;
    EXPECT_EQ(Transfer_Text(c.text, buffer.data(), c.capacity, &out), c.length);
    EXPECT_EQ(out, c.length);
    EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer);
    EXPECT_EQ(buffer.substr(c.buffer.size()), std::string(16 - c.buffer.size(), '#'))
        << "nothing written past the NUL";
  }
}

TEST(TextTransfer, CapacityBelowOneIsRefusedWithoutWriting) {
  for (std::int32_t capacity : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(capacity);
    std::string buffer(8, '#');
    std::int32_t out = 99;
    // Starting four bytes into the buffer makes a stray write on either side show up as a changed
    // marker.
    EXPECT_EQ(Transfer_Text("abc", buffer.data() + 4, capacity, &out), -1);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(buffer, std::string(8, '#'));
  }
  std::int32_t out = 99;
  EXPECT_EQ(Transfer_Text("abc", nullptr, 10, &out), -1);
  EXPECT_EQ(out, -1);
}

// The data is binary: the 0 in the middle is copied like the other bytes and no terminator
// follows, so capacity 3 holds three bytes. At capacity 2 the first two bytes are still written
// although the length is -1, so -1 does not mean an untouched buffer.
TEST(BlockTransfer, CopiesWhatFitsWithoutTerminator) {
  const std::vector<std::uint8_t> block = {1, 0, 3};
  const struct {
    const char* name;
    std::int32_t capacity;
    std::vector<std::uint8_t> buffer;
    std::int32_t length;
  } cases[] = {
      {"room_to_spare", 5, {1, 0, 3, 0xEE, 0xEE, 0xEE}, 3},
      {"exact_fit", 3, {1, 0, 3, 0xEE, 0xEE, 0xEE}, 3},
      {"cut", 2, {1, 0, 0xEE, 0xEE, 0xEE, 0xEE}, -1},
      {"refused_at_capacity_0", 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, -1},
      {"refused_below_0", -3, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> buffer(6, 0xEE);
    std::int32_t out = 99;
    EXPECT_EQ(Transfer_Block(block, buffer.data(), c.capacity, &out), c.length);
    EXPECT_EQ(out, c.length);
    EXPECT_EQ(buffer, c.buffer);
  }
  std::uint8_t one = 0xEE;
  std::int32_t out = 99;
  EXPECT_EQ(Transfer_Block({}, &one, 1, &out), 0) << "an empty block";
  EXPECT_EQ(one, 0xEE);
}

class LastError : public ::testing::Test {
 protected:
  void SetUp() override { Clear_Last_Error(); }
  void TearDown() override { Clear_Last_Error(); }
};

TEST_F(LastError, ClearedRecordReadsEmptyWithLengthZero) {
  Record_Last_Error("Error opening file");
  Clear_Last_Error();
  EXPECT_FALSE(Last_Error_Recorded());
  std::string buffer(8, '#');
  std::int32_t out = 99;
  EXPECT_EQ(Get_Last_Image_Error_String(buffer.data(), 8, &out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(buffer[0], '\0');
}

// The stored length describes the copy and the returned value the recorded text: reading 18
// characters into 5 bytes stores -1 but returns 18. Recording keeps at most 253 characters, and a
// text cut at that point gives -1 for both, even though the kept part fits the buffer. Exactly 253
// characters count as whole.
TEST_F(LastError, RecordedTextIsReadBackByTheTextTransfer) {
  const struct {
    const char* name;
    std::string recorded;
    std::int32_t capacity;
    std::string read;
    std::int32_t out_length;
    std::int32_t result;
  } cases[] = {
      {"short_text", "Error opening file", 255, "Error opening file", 18, 18},
      {"read_into_a_small_buffer", "Error opening file", 5, "Erro", -1, 18},
      {"long_text_kept_to_253", std::string(300, 'x'), 255, std::string(253, 'x'), -1, -1},
      {"exactly_253", std::string(253, 'y'), 255, std::string(253, 'y'), 253, 253},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record_Last_Error(c.recorded);
    EXPECT_TRUE(Last_Error_Recorded());
    std::string buffer(300, '#');
    std::int32_t out = 99;
    EXPECT_EQ(Get_Last_Image_Error_String(buffer.data(), c.capacity, &out), c.result);
    EXPECT_EQ(out, c.out_length);
    EXPECT_EQ(std::string(buffer.c_str()), c.read);
  }
}

TEST_F(LastError, CapacityZeroLeavesTheBufferAlone) {
  Record_Last_Error("Error reading file");
  char buffer[4] = {'#', '#', '#', '#'};
  std::int32_t out = 99;
  // With no room at all the full length 18 is still returned, so a caller can learn the size
  // before supplying a buffer.
  EXPECT_EQ(Get_Last_Image_Error_String(buffer + 1, 0, &out), 18);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(std::string(buffer, 4), "####");
}

// Codes outside the tables are treated differently: an unknown JPEG code gives an empty text, an
// unknown TIFF status gives its number, and that includes 0.
TEST(ErrorTexts, JpegCodesAndTiffStatuses) {
  EXPECT_EQ(JPEG_Error_Text(kNo_Error), "No Error");
  EXPECT_EQ(JPEG_Error_Text(kError_Opening_File), "Error opening file");
  EXPECT_EQ(JPEG_Error_Text(kJPEG_Dimensions_Too_Large), "JPEG dimensions too large");
  EXPECT_EQ(JPEG_Error_Text(kError_Allocating_Bitmap), "Error allocating bitmap");
  EXPECT_EQ(JPEG_Error_Text(kError_Allocating_Marker_Buffer), "Error allocating marker buffer");
  EXPECT_EQ(JPEG_Error_Text(11), "");
  EXPECT_EQ(JPEG_Error_Text(-1), "");

  const struct {
    int status;
    const char* text;
  } statuses[] = {
      {2, "File not found"},
      {3, "Path not found"},
      {-2, "Not enough memory"},
      {-12, "Nonexistant multipage TIFF page"},
      {-32, "Image is too long"},
      {5, "Error: 5"},
      {112, "Error: 112"},
      {-7, "Error: -7"},
      {0, "Error: 0"},
  };
  for (const auto& s : statuses) EXPECT_EQ(TIFF_Status_Text(s.status), s.text) << s.status;
}

// The major number fills the top byte, minor and letter four bits each, and the build the low 16
// bits. Minor 17 is 0x11 and keeps 1, letter 'a' gives 0, and build 0x10005 keeps 5, which makes
// 0x02100005.
TEST(Version, NumberPacksMajorMinorLetterAndBuild) {
  EXPECT_EQ(Version_Number(kVersion), 0x01220012);
  EXPECT_EQ(Version_Number(kVersion), 19005458);
  EXPECT_EQ(Version_Number(Version_Record{"x", 2, 17, 'a', 0x10005}), 0x02100005)
      << "minor and build keep only their low bits";
}

TEST(ExportGuard, NothingThrownCrossesTheBoundary) {
  EXPECT_EQ(Guard_Export<int>(-7, []() -> int { throw std::bad_alloc(); }), -7);
  EXPECT_EQ(Guard_Export<int>(-7, []() -> int { throw std::runtime_error("x"); }), -7);
  EXPECT_EQ(Guard_Export<int>(-7, [] { return 3; }), 3);
  bool ran = false;
  // The form without a fallback value must also stop an exception that is not derived from
  // std::exception, here an int. The flag is set before the throw, which proves that the body ran.
  Guard_Export([&] {
    ran = true;
    throw 1;
  });
  EXPECT_TRUE(ran);
}

// Each name is followed by a tab and the list by a NUL. The two names take 5 + 1 + 11 + 1 = 18
// characters, so 19 bytes hold everything; at 18 the last tab gives way to the NUL and the length
// is still 18. The count covers complete names only, so a name cut short is written but not
// counted.
TEST(FaceNames, LaidOutWithTabsAndAClosingNul) {
  const struct {
    const char* name;
    std::vector<std::string> faces;
    std::int32_t capacity;
    std::string buffer;  // up to and including the closing NUL
    std::int32_t out_length;
    std::int32_t count;
  } cases[] = {
      {"room_to_spare", {"Arial", "Courier New"}, 32000, "Arial\tCourier New\t\0"s, 18, 2},
      {"exact_fit_turns_the_last_tab_into_the_nul",
       {"Arial", "Courier New"},
       18,
       "Arial\tCourier New\0"s,
       18,
       2},
      {"second_name_cut", {"Arial", "Courier New"}, 16, "Arial\tCourier N\0"s, -1, 1},
      {"no_room_for_a_third_name",
       {"Arial", "Courier New", "Times New Roman"},
       18,
       "Arial\tCourier New\0"s,
       -1,
       2},
      {"repeats_in_a_row_skipped_case_blind",
       {"Arial", "ARIAL", "arial", "Courier New"},
       100,
       "Arial\tCourier New\t\0"s,
       18,
       2},
      {"repeats_apart_kept", {"A", "B", "a"}, 100, "A\tB\ta\t\0"s, 6, 3},
      {"no_names", {}, 10, "\0"s, 0, 0},
      {"first_name_cut", {"Arial"}, 3, "Ar\0"s, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer(static_cast<std::size_t>(c.capacity) + 8, '#');
    std::int32_t out = 99;
    EXPECT_EQ(Layout_Face_Names(c.faces, buffer.data(), c.capacity, &out), c.count);
    EXPECT_EQ(out, c.out_length);
    EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer);
  }
}

TEST(FaceNames, NoBufferOrNoDeviceContextWritesNothing) {
  const std::vector<std::string> faces = {"Arial"};
  std::string buffer(8, '#');
  std::int32_t out = 99;
  EXPECT_EQ(Layout_Face_Names(faces, buffer.data(), 0, &out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(buffer, std::string(8, '#'));

  out = 99;
  EXPECT_EQ(Get_TrueType_Font_FaceNames(nullptr, buffer.data(), 8, &out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(buffer, std::string(8, '#'));
}

}  // namespace
}  // namespace pelorix
