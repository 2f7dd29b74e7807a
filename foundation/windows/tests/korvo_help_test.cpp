/*
 * Checks that help contexts open the right page in the help window, that closing it clears the
 * window and page, and that the shipped help pages are complete. The fixture writes two small
 * pages to a temporary folder, points the platform at it and only then initialises the help with
 * an owner window's handle. The last test uses no fixture and compares the real pages in the
 * source and build trees.
 */
#include "foundation/windows/korvo_help.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QTextBrowser>

#include <gtest/gtest.h>

#include "platform/core/testing/std_regex.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/help_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened yields an
// empty string, not an error.
std::string Read_File(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Help_Owner_Form : public platform::Form {
 public:
  Help_Owner_Form() : Form("Owner_Form") {}
};

class KorvoHelp : public platform::test::FormsTest {
 protected:
  KorvoHelp() {
    folder_ = fs::path(env().temp_dir()) / "help";
    fs::create_directories(folder_);
    std::ofstream(folder_ / "index.html") << "<h1>Contents</h1>";
    std::ofstream(folder_ / "1230.html") << "<h1>Save options</h1>";
    platform::set_help_folder(folder_.string());
    // The owner is loaded first because Init_Help is given its window handle.
    owner_.Load();
    Init_Help(owner_.hWnd());
  }
  ~KorvoHelp() override {
    Close_Help();
    // Events are processed after closing so that work left in the queue runs while the owner
    // window still exists.
    platform::test::process_events();
    platform::set_help_folder("");
    owner_.Unload();
  }
  std::string Page(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
  Help_Owner_Form owner_;
};

TEST_F(KorvoHelp, ThePathIsKorvoHlpInTheProgramsFolder) {
  EXPECT_EQ(Help_Path(), platform::App::Path() + "/Korvo.hlp");
}

TEST_F(KorvoHelp, ContextsOpenTheirPageAndZeroOrBelowTheContents) {
  struct Case {
    std::int32_t context;
    const char* page;
  };
  // The window stays open between cases, so the later ones also test changing its page. Context
  // 1000 has no page of its own and must return from 1230.html to the contents.
  for (const Case& c : {Case{0, "index.html"}, Case{-5, "index.html"}, Case{1230, "1230.html"},
                        Case{1000, "index.html"}}) {
    SCOPED_TRACE(c.context);
    EXPECT_TRUE(Show_Help_Topic(c.context));
    ASSERT_NE(platform::help_window(), nullptr);
    EXPECT_TRUE(platform::help_window()->isVisible());
    EXPECT_EQ(platform::help_page(), Page(c.page));
  }
}

TEST_F(KorvoHelp, ClosingHelpClosesTheWindow) {
  ASSERT_TRUE(Show_Help_Topic(0));
  EXPECT_TRUE(Close_Help());
  EXPECT_EQ(platform::help_window(), nullptr);
  EXPECT_EQ(platform::help_page(), "");
  EXPECT_TRUE(Close_Help()) << "closing again asks the viewer again, harmlessly";
}

// The contents page the program ships, where the running program looks for it.
TEST(HelpPages, TheBuiltProgramFindsTheContentsAndEveryLinkedPage) {
  const fs::path source = fs::path(platform::test::source_path()) / "resources" / "help";
  const fs::path built = fs::path(platform::test::build_path(KORVO_PROGRAM_DIR)) / "resources" / "help";
  ASSERT_TRUE(fs::is_regular_file(built / "index.html")) << built;
  // The source folder drives the loop, so a page absent from the build reads as empty and differs
  // from its source; extra files in the build go unnoticed.
  for (const auto& entry : fs::directory_iterator(source)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(Read_File(built / entry.path().filename()), Read_File(entry.path()))
        << "the build places the pages as they are";
  }
  const std::string contents = Read_File(source / "index.html");
  EXPECT_NE(contents.find("Korvo"), std::string::npos);
  // The capture ends at a quote or #, so "page.html#part" yields page.html, and a link that begins
  // with # does not match at all.
  const std::regex link("href=\"([^\"#]+)");
  for (auto it = std::sregex_iterator(contents.begin(), contents.end(), link);
       it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1];
    if (target.find(':') != std::string::npos) continue;  // outside links
    EXPECT_TRUE(fs::is_regular_file(source / target)) << "index.html links " << target;
  }
}

}  // namespace
}  // namespace korvo
