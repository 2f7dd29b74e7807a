/*
 * Checks that WinHelp opens a single window that does not block the others, shows the page named
 * after a context number or else the contents page, and goes away on HELP_QUIT. The fixture writes
 * two small pages into a temporary folder and names it as the help folder; the tests then call
 * WinHelp and read the result through help_window() and help_page(). The window and the folder
 * setting live outside the fixture, so its destructor has to quit help and clear the folder before
 * the next test.
 */
#include "platform/forms/help_window.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QImage>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

class HelpWindowTest : public test::FormsTest {
 protected:
  HelpWindowTest() {
    folder_ = std::filesystem::path(env().temp_dir()) / "help";
    std::filesystem::create_directories(folder_);
    write("index.html", "<h1>Contents</h1><a href=\"1000.html\">Browsing</a>");
    write("1000.html", "<h1>Browsing pictures</h1>");
    set_help_folder(folder_.string());
  }
  ~HelpWindowTest() override {
    WinHelp(nullptr, "", HELP_QUIT, 0);
    test::process_events();
    set_help_folder("");
  }
  // The temporary stream closes at the end of the statement, so the page is on disk before WinHelp
  // reads it. An existing page is replaced, which the scroll bar test uses for a longer
  // index.html.
  void write(const std::string& name, const std::string& html) {
    std::ofstream(folder_ / name) << html;
  }
  std::string page(const std::string& name) const { return (folder_ / name).string(); }
  // Needs an open window: after HELP_QUIT help_window() is null.
  static std::string shown_text() { return help_window()->toPlainText().toStdString(); }

  std::filesystem::path folder_;
};

// At the top of a page the raised thumb in the button face stands at the top of the bar and
// the light groove below it; at the end the other way round.
TEST_F(HelpWindowTest, TheScrollBarShowsItsThumbWhereThePageIs) {
  std::string long_page = "<h1>Long</h1>";
  for (int i = 0; i < 80; ++i) long_page += "<p>Line " + std::to_string(i) + "</p>";
  write("index.html", long_page);
  ASSERT_TRUE(WinHelp(nullptr, "", HELP_CONTENTS, 0));
  help_window()->resize(300, 200);
  test::process_events();
  QScrollBar* bar = help_window()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // The mask drops the alpha byte, as the expected colours are written without one.
  const auto shown = [&](int y) {
    return bar->grab().toImage().pixelColor(bar->width() / 2, y).rgb() & 0xFFFFFFu;
  };
  const int width = bar->width();
  // Both points skip a square as wide as the bar at their end and 4 pixels more. With a width of
  // 16 and a height of 200 they are rows 20 and 179, each 20 rows from its end.
  const int near_top = width + 4, near_bottom = bar->height() - width - 5;
  constexpr QRgb Face = 0xC0C0C0, Groove = 0xDFDFDF;
  bar->setValue(bar->minimum());
  EXPECT_EQ(shown(near_top), Face);
  EXPECT_EQ(shown(near_bottom), Groove);
  bar->setValue(bar->maximum());
  EXPECT_EQ(shown(near_top), Groove);
  EXPECT_EQ(shown(near_bottom), Face);
}

TEST_F(HelpWindowTest, ContextsShowTheirPageAndTheContentsOtherwise) {
  struct Case {
    const char* name;
    UINT command;
    std::uintptr_t data;
    const char* page;
    const char* heading;
  };
  // The cases share one window, so context 1390 must replace the page of 1000 shown just before
  // it. HELP_CONTENTS is given 1000 to show that its data is ignored.
  const Case cases[] = {
      {"context 0 is the contents", HELP_CONTEXT, 0, "index.html", "Contents"},
      {"a known context", HELP_CONTEXT, 1000, "1000.html", "Browsing pictures"},
      {"a context without a page", HELP_CONTEXT, 1390, "index.html", "Contents"},
      {"the contents command", HELP_CONTENTS, 1000, "index.html", "Contents"},
      {"the finder command", HELP_FINDER, 0, "index.html", "Contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(WinHelp(nullptr, "Korvo.hlp", c.command, c.data));
    ASSERT_NE(help_window(), nullptr);
    EXPECT_TRUE(help_window()->isVisible());
    EXPECT_FALSE(help_window()->isModal());
    EXPECT_EQ(help_page(), page(c.page));
    EXPECT_NE(shown_text().find(c.heading), std::string::npos) << shown_text();
  }
}

TEST_F(HelpWindowTest, OneWindowServesEveryRequestUntilQuit) {
  WinHelp(nullptr, "", HELP_CONTEXT, 0);
  QTextBrowser* first = help_window();
  WinHelp(nullptr, "", HELP_CONTEXT, 1000);
  EXPECT_EQ(help_window(), first);
  EXPECT_TRUE(WinHelp(nullptr, "", HELP_QUIT, 0));
  EXPECT_EQ(help_window(), nullptr);
  EXPECT_EQ(help_page(), "");
  EXPECT_TRUE(WinHelp(nullptr, "", HELP_QUIT, 0)) << "quitting again is harmless";
  test::process_events();
  WinHelp(nullptr, "", HELP_CONTEXT, 1000);
  ASSERT_NE(help_window(), nullptr);
  EXPECT_EQ(help_page(), page("1000.html"));
}

TEST_F(HelpWindowTest, MissingPagesStillOpenTheWindow) {
  // This folder is never created, so even the contents page cannot be found; help_page() stays
  // empty and the window shows a message instead.
  set_help_folder((folder_ / "absent").string());
  EXPECT_TRUE(WinHelp(nullptr, "", HELP_CONTEXT, 1000));
  ASSERT_NE(help_window(), nullptr);
  EXPECT_EQ(help_page(), "");
  EXPECT_NE(shown_text().find("not installed"), std::string::npos);
}

}  // namespace
}  // namespace platform
