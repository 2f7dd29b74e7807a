// The print window on a real X server, opened from the main window's toolbar with the real
// pointer over three pictures: it shows the first page with its pictures, a picture dragged
// with the real pointer from one cell to another takes that place, and Print › "Print All
// Pages" chosen with real clicks writes one PDF file with a page per album page.
// Screenshots go to the screenshot folder for a person to look at.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "platform/forms/printer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/print_preview.h"
#include "program/program_windows.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;

class PrintPreviewOnX : public testing::Korvo_On_X {
 protected:
  ~PrintPreviewOnX() override {
    windows_.reset();
    unsetenv("KORVO_PDF_DIR");
  }
  Print_Preview& window() {
    return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview);
  }
  std::vector<std::string> Pdfs() const {
    std::vector<std::string> files;
    if (!fs::exists(pdf_dir_)) return files;
    for (const auto& entry : fs::directory_iterator(pdf_dir_)) files.push_back(entry.path());
    return files;
  }

  std::string pdf_dir_;
  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(PrintPreviewOnX, TheToolbarOpensTheWindowAndPrintAllPagesWritesOnePdf) {
  KORVO_REQUIRE_X();
  pdf_dir_ = env().temp_dir() + "/prints";
  setenv("KORVO_PDF_DIR", pdf_dir_.c_str(), 1);
  Open_Three("printed", "c.jpg", Image_Type_JPEG);
  windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
  platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                      platform::vbPRORPortrait,
                                                      platform::vbPRPSLetter, {}});

  zanButtonPanel& toolbar = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  toolbar.Get_Button_Rectangle(18, left, top, right, bottom);
  x_.click(toolbar.surface(), {(left + right) / 2, (top + bottom) / 2});
  Print_Preview_Form& print = window().Form();
  ASSERT_TRUE(eventually("the print window shown", [&] { return print.Loaded() && print.Visible(); }));
  ASSERT_TRUE(x_.bring_to_front(print.window_widget()));
  EXPECT_EQ(print.Caption(), "Print Preview (Korvo PDF)");
  EXPECT_EQ(window().State().Held_Picture_Count, 3);
  XDriver::catch_up();
  XDriver::screenshot("print_preview_opened", print.window_widget());

  // The first picture dragged with the real pointer onto the last cell of the page: it takes
  // that place and the others move up one.
  zanZoom& view = *print.Preview_zanZoom;
  const Album_Page& page = window().State().Current_Album.Page(1);
  ASSERT_TRUE(eventually("the page drawn", [&] { return page.Cells.back().Preview_Width > 0; }));
  std::map<std::int32_t, QPoint> centres;  // by slot, in the view's pixels
  for (const Template_Cell& cell : page.Cells) {
    const float x = cell.Preview_Left + cell.Preview_Width / 2;
    const float y = cell.Preview_Top + cell.Preview_Height / 2;
    centres[window().Slot_At_Point(x, y)] = QPoint(static_cast<int>(view.ControlX(x)),
                                                   static_cast<int>(view.ControlY(y)));
  }
  const std::int32_t last = page.Slot_Count();
  ASSERT_GE(last, 2);
  std::vector<std::int32_t> expected;
  for (const Page_Slot& slot : page.Slots) expected.push_back(slot.Picture_Key);
  std::rotate(expected.begin(), expected.begin() + 1, expected.end());
  const QWidget* surface = view.surface();
  const QPoint from = centres[1], to = centres[last];
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(surface, from),
                               XDriver::to_screen(surface, from + QPoint(10, 10)),
                               XDriver::to_screen(surface, (from + to) / 2),
                               XDriver::to_screen(surface, to - QPoint(5, 5)),
                               XDriver::to_screen(surface, to)}));
  const auto keys = [&] {
    std::vector<std::int32_t> now;
    for (const Page_Slot& slot : page.Slots) now.push_back(slot.Picture_Key);
    return now;
  };
  EXPECT_TRUE(eventually("the picture moved to the last cell", [&] { return keys() == expected; }));
  XDriver::catch_up();
  XDriver::screenshot("print_preview_after_drag", print.window_widget());

  QMenuBar* bar = print.window_widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  platform::Menu* menu = print.find_menu("Print_Menu_Item_Top");
  platform::Menu* item = print.Menu_Entry("Print_Menu_Item", 702);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(item, nullptr);
  QMenu* drop = x_.open_menu(bar, menu->action());
  ASSERT_NE(drop, nullptr);
  x_.choose(drop, item->action());
  ASSERT_TRUE(eventually("the PDF written", [&] { return Pdfs().size() == 1; }));
  std::string info;
  if (FILE* pipe = popen(("pdfinfo '" + Pdfs()[0] + "'").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  const std::int32_t pages = window().State().Current_Album.Page_Count();
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages)), std::string::npos) << info;
}

}  // namespace
}  // namespace korvo
