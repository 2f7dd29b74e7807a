/*
 * Drives a printer DC through print jobs and checks what lands in its PrintLog. The fixture
 * creates the log, hands it to the DC and keeps a reference, so drawing goes in through the DC and
 * the tests read the commands back from the shared log. A job must be open before a page, and the
 * tests that draw open both first. The log is compared as text lines and as typed records for text
 * and pictures. The last test checks that a memory DC and a null DC refuse to start a job.
 */
#include "platform/gdi/printer_dc.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/gdi/tests/text_surface.h"

namespace platform {
namespace {

using gdi::PrintCommand;
using gdi::PrintLog;

// A US Letter page at 600 dpi.
class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_shared<PrintLog>();
    dc = gdi::create_printer_dc(5100, 6600, 600, log);
    ASSERT_TRUE(dc);
  }
  void TearDown() override { DeleteDC(dc); }
  // Passes on StartDoc's result: above zero is the job's number, zero or less a refusal.
  int start(std::string_view name = "Album") {
    const DOCINFO di{sizeof(DOCINFO), name, {}, {}, 0};
    return StartDoc(dc, &di);
  }

  std::shared_ptr<PrintLog> log;
  HDC dc = nullptr;
};

TEST_F(Printer, IsAPrinterOfThePagesSize) {
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5100);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 6600);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
  EXPECT_EQ(gdi::printer_log(dc).get(), log.get());
  // A width of zero or a missing log gives a null handle, so there is no DC to delete here.
  EXPECT_EQ(gdi::create_printer_dc(0, 10, 600, log), nullptr);
  EXPECT_EQ(gdi::create_printer_dc(10, 10, 600, nullptr), nullptr);
}

TEST_F(Printer, RecordsTurnedTextPicturesAndFiguresInPageOrder) {
  ASSERT_GT(start(), 0);
  ASSERT_GT(StartPage(dc), 0);
  // A turned caption as the album pages print them: cell height 100 device pixels.
  const HFONT font = CreateFont(100, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                OUT_TT_ONLY_PRECIS, CLIP_LH_ANGLES, PROOF_QUALITY, 0,
                                "Times New Roman");
  const HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  // A COLORREF keeps blue in its high byte, so this colour appears as 800000 in the logged line.
  SetTextColor(dc, RGB(0, 0, 128));
  ASSERT_TRUE(TextOut(dc, 300, 2000, "Left"));
  SIZE extent{};
  // Measured while the font is still selected. The width runs along the baseline whatever the
  // escapement, so it can be compared with the sum of the recorded advances.
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Left", &extent));

  // A 2 x 1 picture stretched onto the page.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  // A 32-bit DIB pixel holds red in bits 16 to 23, a COLORREF in its lowest byte: 0x00FF0000 here
  // must come out as RGB(255, 0, 0) in the record.
  const std::uint32_t pixels[2] = {0x00FF0000u, 0x000000FFu};
  std::memcpy(bits, pixels, sizeof pixels);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old_bitmap = SelectObject(memory, picture);
  // Position and size are logged as edges, 100 + 400 = 500 and 200 + 200 = 400, while the record
  // keeps the two source pixels unstretched.
  ASSERT_TRUE(StretchBlt(dc, 100, 200, 400, 200, memory, 0, 0, 2, 1, SRCCOPY));
  ASSERT_TRUE(Rectangle(dc, 10, 20, 110, 220));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);

  const std::string sum =
      [] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08X",
                      gdi::pixel_checksum({RGB(255, 0, 0), RGB(0, 0, 255)}));
        return std::string(buf);
      }();
  EXPECT_EQ(log->lines(),
            (std::vector<std::string>{
                "StartDoc \"Album\"", "StartPage",
                "Text (300,2000) esc 900 font \"Times New Roman\" 100 as \"Liberation Serif\" "
                "color 800000 \"Left\"",
                "Picture (100,200,500,400) 2x1 rop CC0020 sum " + sum,
                "Figure Rectangle (10,20) (110,220) pen 0/1/000000 brush 0/FFFFFF", "EndPage",
                "EndDoc"}));

  // The text record carries what a backend needs to set the glyphs as measured.
  const gdi::TextRecord& text = log->commands()[2].text;
  EXPECT_EQ(text.ascent, 80);  // 100 * 1825 / (1825 + 443)
  EXPECT_EQ(text.descent, 20);
  // Turned a quarter: the baseline runs up from the cell's top-left corner, ascent to the right.
  EXPECT_DOUBLE_EQ(text.origin_x, 380);
  // The x above is 300 plus the ascent of 80. The y stays at 2000 because a quarter turn moves the
  // baseline sideways, not down.
  EXPECT_DOUBLE_EQ(text.origin_y, 2000);
  int total = 0;
  for (int a : text.advances) total += a;
  EXPECT_EQ(text.advances.size(), 4u);
  EXPECT_EQ(total, extent.cx);
  EXPECT_FALSE(text.opaque);
  EXPECT_EQ(log->commands()[3].picture.pixels,
            (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)}));

  // The old objects go back in first, since GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(memory, old_bitmap);
  DeleteDC(memory);
  DeleteObject(picture);
  SelectObject(dc, old_font);
  DeleteObject(font);
}

TEST_F(Printer, RecordsDrawTextLinesAndIconsAsPictures) {
  start();
  StartPage(dc);
  RECT r{0, 0, 1000, 1000};
  DrawText(dc, "one\ntwo", &r, DT_CENTER);
  // A 2 x 2 monochrome cursor: the AND rows 00 00 above the XOR rows 01 01.
  std::vector<std::uint8_t> bits{0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x40, 0x00};
  // Monochrome rows are padded to 16 bits, so the four rows take 8 bytes.
  const HBITMAP mask = CreateBitmap(2, 4, 1, 1, bits.data());
  const ICONINFO info{false, 0, 0, mask, nullptr};
  const HICON cursor = CreateIconIndirect(&info);
  // The icon holds its own copy of the mask, so the mask can go before the icon is drawn.
  DeleteObject(mask);
  ASSERT_TRUE(DrawIcon(dc, 5, 6, cursor));
  DestroyCursor(cursor);
  // StartDoc and StartPage are commands 0 and 1; two text lines and one picture make five.
  ASSERT_EQ(log->commands().size(), 5u);
  EXPECT_EQ(log->commands()[2].kind, PrintCommand::Kind::Text);
  EXPECT_EQ(log->commands()[2].text.text, "one");
  EXPECT_EQ(log->commands()[3].text.text, "two");
  EXPECT_EQ(log->commands()[3].text.reference.y, log->commands()[2].text.reference.y + 15);
  const gdi::PictureRecord& icon = log->commands()[4].picture;
  EXPECT_EQ(icon.dest, (RECT{5, 6, 7, 8}));
  // AND 0 with XOR 0 gives black and with XOR 1 gives white. 0x40 sets the second pixel of a row,
  // hence black then white, twice.
  EXPECT_EQ(icon.pixels, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255),
                                                RGB(0, 0, 0), RGB(255, 255, 255)}));
}

// Walks one DC through calls in and out of order. A refused call returns zero or less and adds no
// line, which is why six lines are left at the end.
TEST_F(Printer, KeepsDocumentsAndPagesInOrder) {
  EXPECT_LE(StartPage(dc), 0);  // no document yet
  EXPECT_LE(EndDoc(dc), 0);
  const int job = start("one");
  EXPECT_GT(job, 0);
  EXPECT_LE(start("nested"), 0);
  EXPECT_LE(EndPage(dc), 0);
  EXPECT_GT(StartPage(dc), 0);
  EXPECT_LE(StartPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);  // ends the open page first
  EXPECT_GT(start("two"), job);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_LE(AbortDoc(dc), 0);
  EXPECT_EQ(log->lines(), (std::vector<std::string>{"StartDoc \"one\"", "StartPage", "EndPage",
                                                    "EndDoc", "StartDoc \"two\"", "AbortDoc"}));
  // A backend takes the commands as it plays them.
  EXPECT_EQ(log->take().size(), 6u);
  EXPECT_TRUE(log->commands().empty());
}

TEST(PrinterMarks, AreRefusedByOtherDcs) {
  gdi::test::TextSurface s(2, 2);
  const DOCINFO di{sizeof(DOCINFO), "x", {}, {}, 0};
  EXPECT_LE(StartDoc(s.dc(), &di), 0);
  EXPECT_LE(StartPage(s.dc()), 0);
  EXPECT_EQ(gdi::printer_log(s.dc()), nullptr);
  EXPECT_LE(StartDoc(nullptr, &di), 0);
}

}  // namespace
}  // namespace platform
