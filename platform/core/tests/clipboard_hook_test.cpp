/*
 * Tests that read_clipboard_dib passes on the block of the installed reader only when it is an
 * uncompressed 24- or 32-bit DIB with a 40-byte header, no colour table and all its rows. Tests
 * install a reader through the fixture's offer(), and the fixture removes it afterwards so that it
 * cannot carry over into the next test.
 */
#include "platform/core/clipboard_hook.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/win_types.h"

namespace platform {
namespace {

// A packed DIB: header, then `pixel_bytes` bytes of rows.
std::vector<std::uint8_t> dib(LONG width, LONG height, WORD bits, std::size_t pixel_bytes,
                              DWORD compression = BI_RGB, DWORD size = 40) {
  // Only 40 header bytes are written whatever size claims, so a caller that claims 108 adds the
  // other 68 to pixel_bytes.
  BITMAPINFOHEADER h{size, width, height, 1, bits, compression, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> out(sizeof h + pixel_bytes, 0x5A);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

class ClipboardHook : public ::testing::Test {
 protected:
  void TearDown() override { set_clipboard_dib_reader({}); }
  void offer(std::optional<std::vector<std::uint8_t>> block) {
    // The block is captured by value because the reader is called after offer() has returned and
    // its parameter is gone.
    set_clipboard_dib_reader([block] { return block; });
  }
};

TEST_F(ClipboardHook, NothingWithoutAReaderOrAPicture) {
  EXPECT_FALSE(read_clipboard_dib());
  offer(std::nullopt);
  EXPECT_FALSE(read_clipboard_dib());
  offer(dib(2, 2, 24, 16));
  EXPECT_TRUE(read_clipboard_dib());
  set_clipboard_dib_reader({});
  EXPECT_FALSE(read_clipboard_dib()) << "the reader was removed";
}

TEST_F(ClipboardHook, PassesTheSimpleFormsUnchanged) {
  // Three 24-bit pixels are 9 bytes, padded to 12 a row. The last case has 10 surplus bytes, which
  // must come back as well.
  const struct {
    const char* name;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"24 bit, rows padded to 4 bytes", dib(3, 2, 24, 2 * 12)},
      {"32 bit top-down", dib(2, -3, 32, 3 * 8)},
      {"bytes after the rows", dib(1, 1, 24, 4 + 10)},
  };
  for (const auto& c : cases) {
    offer(c.block);
    const auto got = read_clipboard_dib();
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(*got, c.block) << c.name;
  }
}

TEST_F(ClipboardHook, RefusesAnyOtherFormOrABlockTooShortForItsRows) {
  std::vector<std::uint8_t> with_palette = dib(2, 2, 24, 16);
  with_palette[32] = 1;  // biClrUsed
  // Other than the length cases, small blocks are given all the bytes they need, so the form
  // itself is what gets refused: the 108-byte header has 40 + 68 header bytes and two full rows of
  // 8.
  const struct {
    const char* name;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"empty block", {}},
      {"shorter than a header", std::vector<std::uint8_t>(39, 0)},
      {"one byte of pixels missing", dib(3, 2, 24, 2 * 12 - 1)},
      {"108-byte header", dib(2, 2, 24, 68 + 16, BI_RGB, 108)},
      {"8 bits", dib(4, 1, 8, 4)},
      {"16 bits", dib(2, 1, 16, 4)},
      {"bit fields", dib(1, 1, 32, 12 + 4, BI_BITFIELDS)},
      {"a colour table", with_palette},
      {"width 0", dib(0, 1, 24, 4)},
      {"height 0", dib(1, 0, 24, 4)},
      {"rows beyond the size limit", dib(65536, 65536, 32, 64)},
      {"sizes that wrap in 32 bits", dib(0x7FFFFFFF, 0x7FFFFFFF, 32, 64)},
  };
  for (const auto& c : cases) {
    offer(c.block);
    EXPECT_FALSE(read_clipboard_dib()) << c.name;
  }
}

}  // namespace
}  // namespace platform
