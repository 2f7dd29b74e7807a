/*
 * Prints album pages through the program's page printer and checks the result as recorded drawing
 * commands or as a finished PDF. The base fixture brings the one shared printer to a known state
 * and wraps each print in checks that fonts, paper, mouse pointer and bitmaps are left as they
 * were. The recording fixture adds a log in which each printed page is a document of its own, so
 * tests read the last document after each print. The final tests work without the log: one scripts
 * the print setup dialog, the other reads a real PDF with command line tools.
 */
#include "print/page_printer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/printer_settings.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/std_regex.h"
#include "platform/forms/application.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/printing.h"
#include "platform/gdi/printer_dc.h"
#include "print/testing/page_fakes.h"
#include "print/tests/flat_jpeg.h"

namespace korvo {
namespace {

using platform::gdi::PrintCommand;

class PagePrinting : public platform::test::FormsTest {
 protected:
  // The printer is shared by the whole process, so an open document is dropped first and then
  // device, paper, scale and font are set to known values. Arial 8 is what Print later expects to
  // find unchanged.
  PagePrinting() {
    printer.KillDoc();
    printer.apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                            platform::vbPRORPortrait, platform::vbPRPSLetter,
                                            {}});
    printer.set_ScaleMode(platform::vbTwips);
    printer.set_FontName("Arial");
    printer.set_FontSize(8);
    Initialize_Default_Printer();
  }
  // Drops the settings taken in the constructor and a document that a failed test may have left
  // open, so the next test starts clean.
  ~PagePrinting() override {
    Release_Printer_Settings();
    printer.KillDoc();
  }
  // Returns the number of the new page, counted from 1 as Print expects it.
  std::int32_t Add_Page(std::int32_t columns, std::int32_t rows, std::vector<std::int32_t> keys,
                        std::int32_t orientation = platform::vbPRORPortrait) {
    album.Pages.push_back(test::Grid_Page(columns, rows, keys, orientation));
    return album.Page_Count();
  }
  // Prints a page and checks what every page print must leave as it was.
  bool Print(std::int32_t page, Print_Fetch fetch = Print_Fetch::From_Size) {
    // Counted before and after, since the page is drawn through bitmaps and a forgotten one would
    // pile up with each page printed.
    const std::int32_t bitmaps = Get_Bitmap_Count();
    const bool printed = Print_Album_Page(
        page, {state, album, options, program.form, printer, metrics, fetch});
    EXPECT_EQ(Get_Bitmap_Count(), bitmaps) << "a bitmap of the page was left alive";
    // The texts are drawn in another font, so the printer's own must be put back. The paper size
    // is checked because the orientation is applied to the same printer.
    EXPECT_EQ(printer.FontName(), "Arial");
    EXPECT_EQ(printer.FontSize(), 8);
    EXPECT_EQ(printer.PaperSize(), platform::vbPRPSLetter);
    EXPECT_EQ(platform::Screen::MousePointer(), 0);
    return printed;
  }
  // A flat grey JPEG of the test's own, picked into the program's list.
  std::int32_t Flat_Picture(const std::string& name, int width, int height, std::uint8_t grey) {
    const std::string path = program.folder + name;
    test::Write_Flat_Jpeg(path, width, height, grey);
    return program.form.Return_Picture_Key(path, true);
  }

  // Declared before metrics, which is built from it; members are initialised in the order of their
  // declaration.
  platform::Printer& printer = platform::printer();
  test::Listed_Fonts metrics{printer};
  // Key(1) to Key(4) follow this order: wide, tall, square and cropped. The last one's script
  // takes 1000 pixels off the left and the right, which leaves 2000 of 4000.
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "wide.jpg", .width = 160, .height = 120},
       {.name = "tall.jpg", .width = 90, .height = 160},
       {.name = "square.jpg", .width = 50, .height = 50},
       {.name = "cropped.jpg", .width = 4000, .height = 60, .script = "Crop(1000,0,1000,0)"}}};
  Print_Window_State state;
  Album album;
  test::Fake_Page_Options options;
};

class PagePrintingRecorded : public PagePrinting {
 protected:
  // Each printed document's pages, each page's commands as the printer's log reads them.
  std::vector<std::vector<std::string>> Pages() const {
    std::vector<std::vector<std::string>> pages;
    for (const platform::PrintedDocument& document : recording.documents()) {
      for (const auto& page : document.pages) {
        std::vector<std::string> lines;
        for (const PrintCommand& command : page) {
          lines.push_back(platform::gdi::describe(command));
        }
        pages.push_back(lines);
      }
    }
    return pages;
  }
  // Looks at the first page of the document only. The pointers lead into the recording, so use
  // them before printing again.
  std::vector<const PrintCommand*> Commands(std::size_t document, PrintCommand::Kind kind) const {
    std::vector<const PrintCommand*> found;
    for (const PrintCommand& command : recording.documents().at(document).pages.at(0)) {
      if (command.kind == kind) found.push_back(&command);
    }
    return found;
  }
  // "WxH" of the pictures of a document's page, in drawing order.
  std::vector<std::string> Picture_Sizes(std::size_t document) const {
    std::vector<std::string> sizes;
    for (const PrintCommand* command : Commands(document, PrintCommand::Kind::Picture)) {
      sizes.push_back(std::to_string(command->picture.width) + "x" +
                      std::to_string(command->picture.height));
    }
    return sizes;
  }

  // As a member of the derived class it starts recording after the base constructor has set up the
  // printer, and stops before the base destructor runs.
  platform::test::RecordingPrinter recording;
};

TEST_F(PagePrintingRecorded, EachPageIsADocumentOfItsOwnInItsOrientation) {
  Add_Page(1, 1, {program.Key(1)});
  Add_Page(1, 1, {program.Key(2)}, platform::vbPRORLandscape);
  Add_Page(2, 1, {program.Key(3), program.Key(1)});
  // The orientation goes from portrait to landscape and back, so each page has to set its own
  // instead of keeping that of the page before.
  for (std::int32_t page = 1; page <= 3; ++page) EXPECT_TRUE(Print(page));
  const std::vector<platform::PrintedDocument>& documents = recording.documents();
  ASSERT_EQ(documents.size(), 3u);
  const std::array<int, 3> orientations{platform::vbPRORPortrait, platform::vbPRORLandscape,
                                        platform::vbPRORPortrait};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(documents[i].pages.size(), 1u);
    EXPECT_EQ(documents[i].settings.orientation, orientations[i]);
  }
  EXPECT_GT(documents[1].geometry.paper.cx, documents[1].geometry.paper.cy)
      << "the landscape page's device context was reset to landscape";
  EXPECT_EQ(Picture_Sizes(2).size(), 2u);

  // The last print was portrait. After this one the printer stays landscape, since nothing puts
  // the orientation back when a page is done.
  EXPECT_TRUE(Print(2));
  EXPECT_EQ(printer.Orientation(), platform::vbPRORLandscape) << "left at the last page's";
}

TEST_F(PagePrintingRecorded, PagesOutsideTheAlbumPrintNothing) {
  // The album is still empty here, so even page 1 lies outside it. The result is true because a
  // page that does not exist is no reason to stop a print command.
  EXPECT_TRUE(Print(1));
  Add_Page(1, 1, {program.Key(1)});
  EXPECT_TRUE(Print(0));
  EXPECT_TRUE(Print(2));
  EXPECT_TRUE(recording.documents().empty());
}

TEST_F(PagePrintingRecorded, PicturesAreFetchedAtTheDivisorThatKeepsThemWithin2048) {
  struct Case {
    int width, height;
    std::string printed;
  };
  // The divisor doubles until the longer side fits: 5000 / 2 = 2500 is still too wide, so 4 gives
  // 1250 x 150, while 4096 / 2 = 2048 just fits. It ends at 8, so 20000 pixels come out as 2500,
  // above the limit.
  for (const Case& c : {Case{2000, 1000, "2000x1000"}, Case{5000, 600, "1250x150"},
                        Case{4096, 512, "2048x256"}, Case{20000, 64, "2500x8"}}) {
    SCOPED_TRACE(c.printed);
    const std::int32_t key =
        Flat_Picture(std::to_string(c.width) + ".jpg", c.width, c.height, 200);
    // The album is emptied for each row but the recording keeps growing, which is why the last
    // document is read.
    album.Pages.clear();
    Add_Page(1, 1, {key});
    EXPECT_TRUE(Print(1));
    EXPECT_EQ(Picture_Sizes(recording.documents().size() - 1),
              std::vector<std::string>{c.printed});
  }
}

TEST_F(PagePrintingRecorded, BothWaysOfLearningTheDivisorPrintTheSamePage) {
  state.File_Data_Formula_Index = 1;
  options.caption_position = 4;
  options.header_position = 3;
  options.texts = {"Holiday", "", "", "", "Page 1 of 1", ""};
  // The page mixes the things that could differ between the two ways: a picture over the limit, a
  // turned one, one with a gamma, optimized rotation, captions and header texts.
  Add_Page(2, 2, {program.Key(1), program.Key(2), Flat_Picture("big.jpg", 2400, 600, 90),
                  program.Key(3)});
  album.Page(1).Optimize_Rotation = 90;
  album.Page(1).Slots[1].Gamma = 0.8f;
  album.Page(1).Slots[2].Rotation = 90;
  EXPECT_TRUE(Print(1, Print_Fetch::From_Size));
  EXPECT_TRUE(Print(1, Print_Fetch::Full_Size));
  const std::vector<std::vector<std::string>> pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  // Comparing the described commands covers order, position and size of everything drawn, not only
  // the pictures.
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_EQ(Picture_Sizes(0).size(), 4u);
}

TEST_F(PagePrintingRecorded, APictureWhoseScriptCropsIsMeasuredAfterItsScript) {
  // 4000 pixels wide on file, 2000 after its crop: within the limit, so not reduced.
  Add_Page(1, 1, {program.Key(4)});
  EXPECT_TRUE(Print(1));
  // A divisor taken from the width on file would be 2, since 4000 is over 2048, and the height of
  // 60 would not survive.
  EXPECT_EQ(Picture_Sizes(0), std::vector<std::string>{"2000x60"});
}

TEST_F(PagePrintingRecorded, OptimizeTurnsOnlyPicturesOfTheOtherShape) {
  // 2 x 1 on portrait paper gives tall cells, 1 x 2 wide ones.
  struct Case {
    const char* what;
    std::int32_t picture, columns, rows, optimize;
    std::string printed;
  };
  // A picture turns only when it and its cell have different shapes: 160 x 120 in a tall cell
  // becomes 120 x 160, and 90 x 160 in a wide cell becomes 160 x 90. A square one gains nothing by
  // turning, and 0 switches the turning off.
  for (const Case& c : {Case{"wide picture, tall cell", 1, 2, 1, 90, "120x160"},
                        Case{"wide picture, wide cell", 1, 1, 2, 90, "160x120"},
                        Case{"tall picture, wide cell", 2, 1, 2, 270, "160x90"},
                        Case{"square picture", 3, 2, 1, 90, "50x50"},
                        Case{"not optimizing", 1, 2, 1, 0, "160x120"}}) {
    SCOPED_TRACE(c.what);
    album.Pages.clear();
    Add_Page(c.columns, c.rows, {program.Key(c.picture)});
    album.Page(1).Optimize_Rotation = c.optimize;
    EXPECT_TRUE(Print(1));
    // Both 90 and 270 swap the sides, so the size shows that a picture was turned but not in which
    // direction.
    EXPECT_EQ(Picture_Sizes(recording.documents().size() - 1),
              std::vector<std::string>{c.printed});
  }
}

TEST_F(PagePrintingRecorded, GammaMapsEachComponentThroughItsTable) {
  struct Case {
    std::uint8_t grey;
    float gamma;
    std::uint32_t printed;
  };
  // A component v becomes 255 * (v / 255) ^ (1 / gamma). For 128 at 0.5 that is 255 * 0.502 ^ 2,
  // about 64. 255 stays 255 at any gamma, and a gamma of 1 changes nothing.
  for (const Case& c : {Case{128, 0.5f, 64}, Case{255, 0.5f, 255}, Case{128, 1.0f, 128}}) {
    SCOPED_TRACE(std::to_string(c.grey) + " at " + std::to_string(c.gamma));
    album.Pages.clear();
    Add_Page(1, 1, {Flat_Picture("grey" + std::to_string(c.grey) + ".jpg", 32, 16, c.grey)});
    album.Page(1).Slots[0].Gamma = c.gamma;
    EXPECT_TRUE(Print(1));
    const auto pictures = Commands(recording.documents().size() - 1, PrintCommand::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    const std::uint32_t pixel = pictures[0]->picture.pixels.at(0);
    // The three low bytes hold the colour components; in a grey picture they are equal, so their
    // order does not matter. One step of tolerance allows for rounding in the JPEG and in the
    // table.
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(c.printed), 1);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(c.printed), 1);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>(c.printed), 1);
  }
}

TEST_F(PagePrintingRecorded, PicturesThenHeaderFooterThenCaptionsTurnedAlongTheSides) {
  state.File_Data_Formula_Index = 1;
  options.texts = {"Holiday", "", "", "", "Page 1 of 2", ""};
  struct Case {
    std::int32_t header_position, caption_position, header_escapement, caption_escapement;
  };
  // Escapement is in tenths of a degree, so 900 is a quarter turn. Positions 1 and 2 run along the
  // sides and turn the text, 3 and 4 leave it level. Header and caption positions are mixed so
  // that neither can take its angle from the other.
  for (const Case& c : {Case{3, 4, 0, 0}, Case{1, 3, 900, 0}, Case{4, 1, 0, 900},
                        Case{2, 2, 900, 900}}) {
    SCOPED_TRACE(std::to_string(c.header_position) + "/" + std::to_string(c.caption_position));
    album.Pages.clear();
    Add_Page(2, 1, {program.Key(1), program.Key(2)});
    options.header_position = c.header_position;
    options.caption_position = c.caption_position;
    EXPECT_TRUE(Print(1));
    const std::size_t document = recording.documents().size() - 1;
    // With formula 1 the caption is the letter P and the picture's key, which is how captions are
    // told from header texts below.
    const std::string p1 = "P" + std::to_string(program.Key(1));
    const std::string p2 = "P" + std::to_string(program.Key(2));
    std::vector<std::string> order;
    for (const PrintCommand& command : recording.documents()[document].pages.at(0)) {
      if (command.kind == PrintCommand::Kind::Picture) order.push_back("picture");
      // Other kinds of commands are passed over; only the order of pictures and texts counts.
      if (command.kind != PrintCommand::Kind::Text) continue;
      order.push_back(command.text.text);
      const bool caption = command.text.text == p1 || command.text.text == p2;
      EXPECT_EQ(command.text.escapement,
                caption ? c.caption_escapement : c.header_escapement)
          << command.text.text;
      // The printer is set to Arial by the fixture, so this shows that the page chooses its own
      // font.
      EXPECT_STREQ(command.text.font.lfFaceName, "Times New Roman");
    }
    // The order is part of the check: pictures come first, so that no picture can cover a text.
    EXPECT_EQ(order, (std::vector<std::string>{"picture", "picture", "Holiday", "Page 1 of 2",
                                               p1, p2}));
  }
}

TEST_F(PagePrintingRecorded, EmptySlotsPrintNoCaptionAndEmptyTextsNoText) {
  state.File_Data_Formula_Index = 1;
  options.caption_position = 4;
  options.header_position = 3;
  struct Case {
    const char* what;
    std::vector<std::int32_t> keys;
    std::array<std::string, 6> texts;
    std::vector<std::string> printed;  // pictures and texts in order
  };
  const std::int32_t key = program.Key(1);
  const std::string caption = "P" + std::to_string(key);
  // In the first row only the first of three slots prints. The second is empty, and key 9999
  // belongs to no picture in the program, so it counts as empty too and gets no caption. Header
  // and footer do not depend on pictures and print even on an empty page.
  for (const Case& c :
       {Case{"one slot empty", {key, Empty_Slot_Key, 9999}, {"Top", "", "", "", "", "Foot"},
             {"picture", "Top", "Foot", caption}},
        Case{"every slot empty", {}, {"Top", "", "", "", "", "Foot"}, {"Top", "Foot"}},
        Case{"no texts", {key}, {}, {"picture", caption}}}) {
    SCOPED_TRACE(c.what);
    album.Pages.clear();
    Add_Page(3, 1, c.keys);
    options.texts = c.texts;
    EXPECT_TRUE(Print(1));
    std::vector<std::string> printed;
    for (const PrintCommand& command : recording.documents().back().pages.at(0)) {
      if (command.kind == PrintCommand::Kind::Picture) printed.push_back("picture");
      if (command.kind == PrintCommand::Kind::Text) printed.push_back(command.text.text);
    }
    EXPECT_EQ(printed, c.printed);
  }
  // With the captions off as well, the page must hold no text command at all, not even one with an
  // empty string.
  options.caption_position = 0;
  options.texts = {};
  album.Pages.clear();
  Add_Page(1, 1, {key});
  EXPECT_TRUE(Print(1));
  EXPECT_TRUE(Commands(recording.documents().size() - 1, PrintCommand::Kind::Text).empty())
      << "six empty texts and no captions draw no text";
}

TEST_F(PagePrintingRecorded, APageThatCannotStartIsSkippedAndTheNextPrints) {
  Add_Page(1, 1, {program.Key(1)});
  Add_Page(1, 1, {program.Key(2)}, platform::vbPRORLandscape);
  // Without settings the orientation cannot be applied, and a document begun on the device
  // context behind the printer's back keeps the fallback from starting one.
  Release_Printer_Settings();
  const platform::HDC hdc = printer.hDC();
  const platform::DOCINFO info{static_cast<int>(sizeof(platform::DOCINFO)), "other", {}, {}, 0};
  ASSERT_GT(platform::StartDoc(hdc, &info), 0);
  // A page that cannot start is skipped with true, unlike a failed document, which returns false
  // and ends the command.
  EXPECT_TRUE(Print(1)) << "the command goes on";
  EXPECT_TRUE(recording.documents().empty());
  // The foreign document has to go before page 2, or it would block that one too. The settings are
  // then loaded again so that the landscape orientation can be applied.
  platform::AbortDoc(hdc);
  Initialize_Default_Printer();
  EXPECT_TRUE(Print(2));
  ASSERT_EQ(recording.documents().size(), 1u);
  EXPECT_EQ(recording.documents()[0].settings.orientation, platform::vbPRORLandscape);
}

TEST_F(PagePrintingRecorded, WithoutSettingsTheFallbackStartsTheDocument) {
  Add_Page(1, 1, {program.Key(1)}, platform::vbPRORLandscape);
  Release_Printer_Settings();
  EXPECT_TRUE(Print(1));
  ASSERT_EQ(recording.documents().size(), 1u);
  // The fallback must still honour the page's orientation, although there are no stored settings
  // to change.
  EXPECT_EQ(recording.documents()[0].settings.orientation, platform::vbPRORLandscape);
  EXPECT_EQ(Picture_Sizes(0), std::vector<std::string>{"160x120"});
}

TEST_F(PagePrintingRecorded, AFailedDocumentIsToldOnceAndStopsTheCommand) {
  Add_Page(1, 1, {program.Key(1)});
  printer.set_PaperSize(platform::vbPRPSLetter);
  // Only the next document fails, so the second print below can show that no error state is left
  // behind.
  recording.fail_next_document();
  // One message is expected for one failure; a second box would have no answer in the script.
  script().expect_msgbox("the recording printer failed", platform::vbOK);
  EXPECT_FALSE(Print(1));
  EXPECT_TRUE(recording.documents().empty());
  // A document left open after the failure would keep the next one from starting.
  EXPECT_FALSE(printer.document_open());
  EXPECT_TRUE(Print(1)) << "the next command prints again";
  EXPECT_EQ(recording.documents().size(), 1u);
}

// Stands in for the preview window and logs each call together with the printer's state at that
// moment, which shows that the new settings are in place before the window is updated.
struct Recorded_Setup : Print_Setup_Window {
  explicit Recorded_Setup(platform::Form& owner) : owner(owner) {}
  // Only a reference is kept, so the form has to outlive this window.
  platform::Form& owner;
  std::vector<std::string> calls;
  platform::Form& Setup_Owner() override { return owner; }
  void Update_Window_Caption() override {
    calls.push_back("caption " + platform::printer().DeviceName());
  }
  void Set_Up_Preview_Surface() override {
    calls.push_back("surface " + std::to_string(platform::printer().Orientation()));
  }
  void Refresh_Preview() override { calls.push_back("refresh"); }
};

TEST_F(PagePrinting, PrintSetupBringsTheWindowUpToDateWhateverTheAnswer) {
  platform::test::PrintSetupScript setup;
  setup.set_failure_handler([](const std::string& m) { ADD_FAILURE() << m; });
  // The script is a local object, so the former prompter is kept and put back at the end;
  // otherwise the platform would hold a pointer to something already destroyed.
  platform::Prompter* previous = platform::set_prompter(&setup);
  // The answers are used up in order: first a cancelled dialog, then one that chooses landscape
  // and A4.
  setup.expect_print_setup(std::nullopt)
      .expect_print_setup(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                    platform::vbPRORLandscape,
                                                    platform::vbPRPSA4, {}});
  platform::Form owner("Print_Preview_Form");
  Recorded_Setup window(owner);
  Print_Setup(window);
  Print_Setup(window);
  // The cancelled dialog still updates the window, with the orientation unchanged at 1. The
  // accepted one gives 2, and the caption, surface and refresh steps keep their order both times.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"caption Korvo PDF", "surface 1", "refresh",
                                                    "caption Korvo PDF", "surface 2", "refresh"}));
  EXPECT_EQ(printer.PaperSize(), platform::vbPRPSA4);
  EXPECT_TRUE(setup.unmet().empty());
  platform::set_prompter(previous);
}

// Runs a command and returns what it printed, or an empty string when it cannot be started.
// Callers add 2>&1 so that a tool's error text ends up in the failure message.
std::string Shell_Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

TEST_F(PagePrinting, ATwoPageAlbumBecomesOnePdfWithTurnedTexts) {
  const std::string folder = env().temp_dir() + "/prints";
  // Sends the PDF to a folder of this test alone, so that counting the files in it means
  // something. It has to be set before printing starts.
  setenv("KORVO_PDF_DIR", folder.c_str(), 1);
  state.File_Data_Formula_Index = 1;
  Add_Page(2, 2, {program.Key(1), program.Key(2), Flat_Picture("big.jpg", 2400, 600, 90),
                  program.Key(3)});
  Add_Page(1, 1, {program.Key(1)}, platform::vbPRORLandscape);
  {
    // Joins the pages printed during its lifetime into one file. The block ends before the folder
    // is read, so the document is finished by then.
    platform::PrintCommandScope command;
    options.caption_position = 4;
    options.header_position = 3;
    options.texts = {"Summer holiday", "", "", "", "Page 1 of 2", ""};
    EXPECT_TRUE(Print(1));
    // Page 2 has no captions and puts its footer along the side, while page 1 has level texts; the
    // boxes further down tell the two apart.
    options.caption_position = 0;
    options.header_position = 1;
    options.texts = {"", "", "", "", "Page 2 of 2", ""};
    EXPECT_TRUE(Print(2));
  }
  unsetenv("KORVO_PDF_DIR");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().string());
  }
  // Two files here would mean that the pages were not joined.
  ASSERT_EQ(files.size(), 1u);
  // The quotes keep a path with spaces together in the shell.
  const std::string file = "'" + files[0] + "'";

  const std::string info = Shell_Output("pdfinfo -f 1 -l 2 " + file + " 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // Letter paper is 8.5 x 11 inches, at 72 points an inch 612 x 792; the landscape page has the
  // two swapped.
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +1 size: +612 x 792 pts)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +2 size: +792 x 612 pts)"))) << info;

  const std::string text = Shell_Output("pdftotext -layout " + file + " - 2>&1");
  for (const std::string& expected :
       {std::string("Summer holiday"), std::string("Page 1 of 2"),
        "P" + std::to_string(program.Key(1)), "P" + std::to_string(program.Key(3))}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }

  // The turned footer's words stand in tall narrow boxes, the header's in wide flat ones.
  const std::string boxes = Shell_Output("pdftotext -bbox " + file + " - 2>&1");
  // The groups are left, top, right, bottom and the word. The string needs its own delimiter
  // because the pattern contains a closing parenthesis followed by a quote, which would end a
  // plain raw string.
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  int turned = 0, flat = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    const double width = std::stod((*it)[3]) - std::stod((*it)[1]);
    const double height = std::stod((*it)[4]) - std::stod((*it)[2]);
    const std::string w = (*it)[5];
    if (w == "Summer" || w == "holiday") flat += width > height;
    // The word stands on both pages. On page 1 it is level and adds 0, on page 2 it is turned and
    // adds 1.
    if (w == "Page") turned += height > width;
  }
  EXPECT_EQ(flat, 2) << boxes;
  EXPECT_EQ(turned, 1) << "only the second page's footer is turned\n" << boxes;

  const std::string images = Shell_Output("pdfimages -list " + file + " 2>&1");
  // The 2400 x 600 picture is over the limit of 2048 and is stored at half size, 1200 x 300; the
  // others keep their pixels. The spaces around each size stop a match inside a longer number.
  for (const char* size : {"160 +120", "90 +160", "1200 +300", "50 +50"}) {
    EXPECT_TRUE(std::regex_search(images, std::regex(std::string(" ") + size + " ")))
        << size << " in\n" << images;
  }
}

}  // namespace
}  // namespace korvo
