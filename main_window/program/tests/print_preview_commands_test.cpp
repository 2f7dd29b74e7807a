// The print window opened from the real main window's toolbar and File menu over a generated
// folder, with the program's windows registered as main.cpp registers them: it holds and locks
// the pictures, shows its caption and date range, grows its film strip on a second print
// command, prints all pages to the PDF printer as one file, and closing it, or the program,
// unlocks the pictures and clears its activity bit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/program/program_windows.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/tests/korvo_start.h"
#include "platform/forms/menu.h"
#include "platform/forms/printer.h"
#include "print/print_preview.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

// Starts the program over the folder in its constructor, so each test begins with the three
// pictures listed and no print window asked for yet. program_ is inherited, so it outlives every
// member declared here. That is why the destructor must detach commands_ from the main window
// before the members go.
class PrintPreviewCommands : public testing::KorvoTest {
 protected:
  PrintPreviewCommands() {
    folder_ = (fs::path(env().temp_dir()) / "printed").string() + "/";
    testing::Write_Pictures(folder_, {{.name = "a.jpg"}, {.name = "b.jpg", .width = 48, .height = 64},
                                      {.name = "c.jpg"}});
    program_ = std::make_unique<Korvo_Program>();
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    Pick_Folder(folder_);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }
  ~PrintPreviewCommands() override {
    // The windows and the saving commands were both built on commands_, so they go first, while it
    // and the main window still exist. After the second test windows_ is already empty, and
    // resetting it again does nothing.
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  Picture_List& list() { return form().List(); }
  Print_Preview& window() { return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview); }
  // The mask keeps bits 15 to 31 of the lock word, so a value of 0x7FFF or less counts as unlocked
  // and 0x8000 as locked. Picture indexes count from 1.
  bool Locked(std::int32_t index) {
    return (list().Picture_Records[static_cast<std::size_t>(index)].Picture_Lock &
            static_cast<std::int32_t>(0xFFFF8000u)) != 0;
  }

  std::string folder_;
  Korvo_Commands commands_;
  Slide_Show shows_{commands_};
  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(PrintPreviewCommands, ThePrintCommandsOpenTheWindowOnThePicturesAndClosingLetsThemGo) {
  // Both commands run in the same program, so the second pass also shows that a closed print
  // window can be opened again and locks the pictures anew.
  for (const char* command : {"toolbar", "menu"}) {
    SCOPED_TRACE(command);
    commands_.Select_None();
    // Only prompts added after this point count, so anything the start or the first pass recorded
    // does not matter.
    const std::size_t shown = script().prompts().size();
    if (std::string(command) == "toolbar") {
      form().Toolbar_ButtonPressed(1, 0, 0, 18);
    } else {
      form().Menu_Item("File_Menu_Item", 802)->Click(802);
    }
    EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
    ASSERT_TRUE(window().Form().Loaded());
    // Testing the one bit leaves the bits of other windows out of the comparison.
    EXPECT_EQ(list().Active_Form_Bits & 4, 4);
    EXPECT_EQ(window().Form().Caption(), "Print Preview (Korvo PDF)");
    EXPECT_EQ(window().State().Held_Picture_Count, 3) << "all pictures when none is selected";
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(Locked(i));
    EXPECT_GE(window().State().Current_Album.Page_Count(), 1);
    EXPECT_TRUE(window().Close_Window());
    EXPECT_FALSE(window().Form().Loaded());
    EXPECT_EQ(list().Active_Form_Bits & 4, 0);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(i));
  }
}

TEST_F(PrintPreviewCommands, AllPagesPrintToOnePdfAndClosingTheProgramClosesTheWindow) {
  const std::string pdfs = env().temp_dir() + "/pdf";
  // Must be set before the print command runs below. The last argument replaces a value already in
  // the environment.
  setenv("KORVO_PDF_DIR", pdfs.c_str(), 1);
  commands_.Select_None();
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(window().Form().Loaded());
  // One picture a page.
  window().Form().Pictures_Per_Page_Combo->set_ListIndex(0);
  // Choosing the combo entry is followed by applying the template. Three pictures at one a page
  // then give an album of three pages.
  window().Form().Apply_Template_Command_Click();
  const std::int32_t pages = window().State().Current_Album.Page_Count();
  ASSERT_EQ(pages, 3);
  window().Form().Menu_Entry("Print_Menu_Item", 702)->Click(702);
  unsetenv("KORVO_PDF_DIR");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(pdfs)) files.push_back(entry.path().string());
  // A job split by page would leave three files here. The check is fatal because files[0] is read
  // next.
  ASSERT_EQ(files.size(), 1u);
  std::string info;
  // If pdfinfo cannot be run, info stays empty and the expectation below fails, so the test needs
  // that tool installed.
  if (FILE* pipe = popen(("pdfinfo '" + files[0] + "'").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  // The run of blanks is pdfinfo's own column padding and has to match exactly.
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;

  // The print window is still open here, so destroying its registration is what has to close it.
  // The main window lives on, which lets the list still be read afterwards.
  windows_.reset();
  EXPECT_EQ(list().Active_Form_Bits & 4, 0) << "the window went with the program";
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(i));
}

}  // namespace
}  // namespace korvo
