/*
 * Checks the clipboard calls against Qt's clipboard from both sides. Blocks written with
 * SetClipboardData between OpenClipboard and CloseClipboard are read back through the same calls
 * and also as the MIME data other programs get; in the other direction, MIME data is placed
 * straight on QGuiApplication's clipboard and read as formats or as a picture. The clipboard is
 * state shared by the whole process, so the fixture clears it around each test. The picture tests
 * build small BMP and PNG inputs in memory and check the resulting DIB byte by byte.
 */
#include "platform/forms/clipboard.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include "platform/core/clipboard_hook.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

// The result only points into s, so the characters must outlive the call that uses it. A plain
// literal such as "x" passes 1 byte and no terminator, while a view with an explicit length can
// carry zeros.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string as_text(const std::optional<std::vector<std::uint8_t>>& block) {
  if (!block) return "<none>";
  return std::string(block->begin(), block->end());
}

// What another program offers: MIME types with their bytes.
void place_from_other_program(const std::map<std::string, QByteArray>& formats) {
  // setMimeData takes ownership of the object and replaces the earlier contents, so it is not
  // deleted here.
  auto* data = new QMimeData();
  for (const auto& [mime, content] : formats) data->setData(QString::fromStdString(mime), content);
  QGuiApplication::clipboard()->setMimeData(data);
}

class ClipboardTest : public FormsTest {
 protected:
  // The clipboard outlives the fixture. Without clearing at both ends, formats left by one test
  // would be found by the next.
  ClipboardTest() { QGuiApplication::clipboard()->clear(); }
  ~ClipboardTest() override { QGuiApplication::clipboard()->clear(); }

  // Registered formats have ids given out at run time, not constants. Registering the same name
  // again has to yield the same id, since the preference test looks the names up a second time.
  const UINT rich_edit = RegisterClipboardFormat("RichEdit Text and Objects");
  const UINT without_objects = RegisterClipboardFormat("Rich Text Format Without Objects");
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");

  // The order of the list is the order of preference. The answer is the first listed format that
  // is present, 0 for an empty clipboard and -1 when it holds only other formats.
  int preferred() {
    return GetPriorityClipboardFormat({rich_edit, without_objects, rtf, CF_TEXT});
  }
};

TEST_F(ClipboardTest, TextAndRichTextWrittenTogetherComeBackInPreferenceOrder) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(rtf, bytes(std::string_view("{\\rtf1 Beach}\0", 14))));
  ASSERT_TRUE(SetClipboardData(CF_TEXT, bytes(std::string_view("Beach\0", 6))));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_EQ(preferred(), static_cast<int>(rtf));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(as_text(GetClipboardData(rtf)), std::string("{\\rtf1 Beach}\0", 14));
  EXPECT_EQ(as_text(GetClipboardData(CF_TEXT)), std::string("Beach\0", 6));
  EXPECT_EQ(as_text(GetClipboardData(without_objects)), "<none>");
  CloseClipboard();
  // What other programs see.
  const QMimeData* shown = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(shown->text(), QStringLiteral("Beach"));
  EXPECT_EQ(shown->data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 Beach}"));
}

TEST_F(ClipboardTest, PreferenceFollowsTheFormatsOnTheClipboard) {
  struct Case {
    const char* name;
    std::vector<std::string> own_formats;            // written by the program
    std::map<std::string, QByteArray> other_program;  // or offered by another program
    std::string expected;  // format name, "text", "empty" or "none"
  };
  const std::vector<Case> cases = {
      {"rich edit variant first", {"RichEdit Text and Objects", "Rich Text Format Without Objects",
                                   "Rich Text Format", "text"}, {}, "RichEdit Text and Objects"},
      {"without objects before plain rtf",
       {"Rich Text Format Without Objects", "Rich Text Format", "text"}, {},
       "Rich Text Format Without Objects"},
      {"rtf before text", {"text", "Rich Text Format"}, {}, "Rich Text Format"},
      {"text alone", {"text"}, {}, "text"},
      {"rtf from another program", {}, {{"application/rtf", "{\\rtf1 x}"}, {"text/plain", "x"}},
       "Rich Text Format"},
      {"text from another program", {}, {{"text/plain;charset=utf-8", "x"}}, "text"},
      {"nothing the program reads", {}, {{"text/html", "<b>x</b>"}}, "none"},
      {"empty clipboard", {}, {}, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGuiApplication::clipboard()->clear();
    // EmptyClipboard below would drop what another program placed, so a case fills in at most one
    // of the two sources.
    if (!c.other_program.empty()) place_from_other_program(c.other_program);
    if (!c.own_formats.empty()) {
      ASSERT_TRUE(OpenClipboard(nullptr));
      EmptyClipboard();
      for (const std::string& f : c.own_formats) {
        const UINT id = f == "text" ? CF_TEXT : RegisterClipboardFormat(f);
        // The block is the format's own name without a zero at the end, so the zero found by the
        // last check has to be added on the way: "text" goes in as 4 bytes.
        ASSERT_TRUE(SetClipboardData(id, bytes(f)));
      }
      CloseClipboard();
    }
    int expected = -1;
    if (c.expected == "empty") {
      expected = 0;
    } else if (c.expected == "text") {
      expected = static_cast<int>(CF_TEXT);
    } else if (c.expected != "none") {
      expected = static_cast<int>(RegisterClipboardFormat(c.expected));
    }
    EXPECT_EQ(preferred(), expected);
    if (expected > 0) {
      ASSERT_TRUE(OpenClipboard(nullptr));
      const std::optional<std::vector<std::uint8_t>> block = GetClipboardData(static_cast<UINT>(expected));
      CloseClipboard();
      ASSERT_TRUE(block.has_value());
      EXPECT_EQ(block->back(), 0) << "a text block ends in a 0 byte";
    }
  }
}

TEST_F(ClipboardTest, TextStopsAtItsFirstZeroByteAndKeepsUtf8) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Ten bytes go in: four of text, a zero, "tail" and another zero. The block is cut after the
  // first zero, which leaves 5, and the two bytes C3 AB count as one character on Qt's side.
  SetClipboardData(CF_TEXT, bytes(std::string_view("Zo\xC3\xAB\0tail\0", 10)));
  EXPECT_EQ(as_text(GetClipboardData(CF_TEXT)), std::string("Zo\xC3\xAB\0", 5));
  CloseClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Zo\xC3\xAB"));
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenAndOneOpeningAtATime) {
  EXPECT_FALSE(SetClipboardData(CF_TEXT, bytes("x")));
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(GetClipboardData(CF_TEXT).has_value());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  // A refused second opening is not counted: the single CloseClipboard below is enough for the
  // clipboard to be opened again.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_FALSE(SetClipboardData(CF_DIB, bytes("not a picture"))) << "no picture is put on the clipboard";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

TEST_F(ClipboardTest, WritingWithoutEmptyingAddsToWhatIsThere) {
  place_from_other_program({{"text/html", "<i>x</i>"}});
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(rtf, bytes("{\\rtf1 x}"));
  CloseClipboard();
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/html")));
  EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
}

TEST_F(ClipboardTest, RuntimeClipboardObjectKeepsTextAndRichTextApart) {
  Clipboard::Clear();
  EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
  Clipboard::SetText("{\\rtf1 sea}", vbCFRTF);
  Clipboard::SetText("sea");
  EXPECT_TRUE(Clipboard::GetFormat(vbCFRTF));
  EXPECT_EQ(Clipboard::GetText(), "sea");
  EXPECT_EQ(Clipboard::GetText(vbCFRTF), "{\\rtf1 sea}");
  Clipboard::Clear();
  EXPECT_EQ(Clipboard::GetText(), "");
}

// ---------------------------------------------------------------------------------------
// Pictures from other programs

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  // Low byte first whatever the host's byte order, as BMP files need: 0xF800 becomes 00 F8 00 00.
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}

// A BMP file of 2 x 2 pixels, rows stored bottom-up as given, with an info header of
// `header_size` bytes (40 or 124); masks are written for BI_BITFIELDS.
QByteArray bmp_file(int header_size, int bits, std::uint32_t compression,
                    std::vector<std::uint32_t> masks, std::vector<std::uint8_t> rows) {
  std::vector<std::uint8_t> info;
  put32(info, static_cast<std::uint32_t>(header_size));
  put32(info, 2);  // width
  put32(info, 2);  // height, bottom-up
  put16(info, 1);
  put16(info, static_cast<std::uint16_t>(bits));
  put32(info, compression);
  put32(info, static_cast<std::uint32_t>(rows.size()));
  put32(info, 2835);
  put32(info, 2835);
  put32(info, 0);
  put32(info, 0);
  // A long header holds four mask fields itself, zero where none is given, and is padded to its
  // full size: 40 + 16 + 4 = 60 bytes, then 64 zeros up to 124. A 40-byte header has no room for
  // masks, so they follow it.
  if (header_size > 40) {
    for (std::size_t i = 0; i < 4; ++i) put32(info, i < masks.size() ? masks[i] : 0);
    put32(info, 0x73524742);  // 'sRGB'
    while (info.size() < static_cast<std::size_t>(header_size)) info.push_back(0);
  } else {
    for (std::uint32_t m : masks) put32(info, m);
  }
  std::vector<std::uint8_t> file = {'B', 'M'};
  // The pixels start after the 14-byte file header, the info header and any masks behind it. With
  // three masks behind a 40-byte header that is 14 + 52 = 66, and 8 bytes of rows make a file of
  // 74.
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
  put32(file, offset + static_cast<std::uint32_t>(rows.size()));
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), rows.begin(), rows.end());
  return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

struct Pixel {
  int b, g, r;
};

TEST_F(ClipboardTest, PicturesFromOtherProgramsReachTheImageLibraryAsSimpleDibs) {
  // Top-down: red, green / blue, white. Stored bottom-up: blue, white, then red, green.
  const std::vector<std::uint8_t> rows16 = {0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07};
  // Two 3-byte pixels fill 6 bytes, and a row is padded to a multiple of 4, hence the two trailing
  // zeros in each row.
  const std::vector<std::uint8_t> rows24 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
                                            0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
  const std::vector<std::uint8_t> rows32 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80,
                                            0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF};
  QImage png_image(2, 2, QImage::Format_ARGB32);
  png_image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  png_image.setPixel(1, 0, qRgba(0, 255, 0, 255));
  png_image.setPixel(0, 1, qRgba(0, 0, 255, 255));
  png_image.setPixel(1, 1, qRgba(255, 255, 255, 128));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  png_image.save(&buffer, "PNG");

  struct Case {
    const char* name;
    std::string mime;
    QByteArray content;
    int expected_bits;
    // A 5-bit channel gives 31 << 3 = 248 and the 6-bit one 63 << 2 = 252.
    Pixel full;  // a channel at full strength (5- and 6-bit channels are shifted up)
  };
  const std::vector<Case> cases = {
      {"16-bit 5-6-5 with a 40-byte header", "image/bmp",
       bmp_file(40, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, rows16), 24, {248, 252, 248}},
      {"24-bit with a 124-byte header", "image/bmp", bmp_file(124, 24, BI_RGB, {}, rows24), 24, {255, 255, 255}},
      {"32-bit with a 124-byte header and alpha", "image/bmp",
       bmp_file(124, 32, BI_BITFIELDS, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, rows32), 32, {255, 255, 255}},
      {"PNG with transparency", "image/png", png, 32, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place_from_other_program({{c.mime, c.content}});
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    const std::optional<std::vector<std::uint8_t>> dib = read_clipboard_dib();
    ASSERT_TRUE(dib.has_value());
    BITMAPINFOHEADER h;
    ASSERT_GE(dib->size(), sizeof h);
    std::memcpy(&h, dib->data(), sizeof h);
    // Whatever header came in, the result has the 40-byte one and no masks, so the pixels start at
    // byte 40.
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biBitCount, c.expected_bits);
    EXPECT_EQ(h.biWidth, 2);
    EXPECT_EQ(h.biHeight, 2);
    const std::size_t step = static_cast<std::size_t>(c.expected_bits / 8);
    // Rows are rounded up to 4 bytes: at 24 bits (6 + 3) / 4 * 4 = 8, and at 32 bits (8 + 3) / 4 *
    // 4 = 8 too, so each DIB here is 56 bytes.
    const std::size_t stride = (2 * step + 3) / 4 * 4;
    ASSERT_EQ(dib->size(), 40 + 2 * stride);
    // Bottom row first: blue, white; then red, green.
    const Pixel f = c.full;
    const Pixel expected[4] = {{f.b, 0, 0}, f, {0, 0, f.r}, {0, f.g, 0}};
    for (int i = 0; i < 4; ++i) {
      // i / 2 picks the row and i % 2 the column; pixel 3 at 24 bits starts at 40 + 8 + 3 = 51.
      const std::uint8_t* p = dib->data() + 40 + (i / 2) * stride + (i % 2) * step;
      EXPECT_EQ(p[0], expected[i].b) << "pixel " << i;
      EXPECT_EQ(p[1], expected[i].g) << "pixel " << i;
      EXPECT_EQ(p[2], expected[i].r) << "pixel " << i;
    }
    if (c.expected_bits == 32) {
      EXPECT_EQ(dib->data()[40 + step + 3], 128) << "alpha of the white pixel";
    }
  }
}

TEST_F(ClipboardTest, NoPictureWhenTheClipboardHoldsTextOrBrokenImageBytes) {
  Clipboard::SetText("not a picture");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(read_clipboard_dib().has_value());
  // The type promises a picture but the bytes are no complete BMP file. The length is given
  // because the zeros inside would otherwise end the string.
  place_from_other_program({{"image/bmp", QByteArray("BM\x10\0\0\0truncated", 15)}});
  EXPECT_FALSE(read_clipboard_dib().has_value());
}

}  // namespace
}  // namespace platform
