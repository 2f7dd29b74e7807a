// The print window on a real X server, opened from the main window's toolbar with the real
// pointer over three pictures: it shows the first page with its pictures, and Print › "Print
// All Pages" chosen with real clicks writes one PDF file with a page per album page.
// Screenshots go to the screenshot folder for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "main_window/commands/tests/korvo_on_x.h"
#include "main_window/program/program_windows.h"
#include "platform/forms/printer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/print_preview.h"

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
