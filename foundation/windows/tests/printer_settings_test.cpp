/*
 * Runs the held printer settings against a recording printer and scripted print setup dialogs.
 * Start-up picks settings by the configured name, the setup dialog may replace them, and applying
 * puts them on the global printer with a chosen orientation. The tests therefore compare two
 * places: the settings behind Printer_DevMode_Handle and the state of the printer itself. Both
 * outlive a single test, as does the configured name, so the fixture puts them back when it is
 * destroyed.
 */
#include "foundation/windows/printer_settings.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "platform/core/prompter.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/printing.h"

namespace korvo {
namespace {

using platform::PrinterSettings;
using platform::vbPRORLandscape;
using platform::vbPRORPortrait;
using platform::vbPRPSA4;
using platform::vbPRPSLetter;

const PrinterSettings Pdf_Default{std::string(platform::kPdfPrinterName), vbPRORPortrait, vbPRPSLetter, {}};
const PrinterSettings Laser_Default{"Studio Laser", vbPRORLandscape, vbPRPSA4, {}};

// A form with no content of its own, there to be passed as the owner of the print setup dialog.
class Printer_Owner_Form : public platform::Form {
 public:
  Printer_Owner_Form() : Form("Owner_Form") {}
};

// The recording printer lists one printer beside "Korvo PDF", with A4 landscape defaults; the
// print setup dialogs are answered by a script.
class PrinterSettingsTest : public platform::test::FormsTest {
 protected:
  PrinterSettingsTest() {
    recording_.add_printer(Laser_Default);
    setup_.set_failure_handler([](const std::string& m) { ADD_FAILURE() << m; });
    // From here print setup questions go to the script; the earlier prompter is kept so that the
    // destructor can put it back.
    previous_prompter_ = platform::set_prompter(&setup_);
    Start_On_Pdf();
  }
  ~PrinterSettingsTest() override {
    // An answer that was queued but never asked for means a dialog did not open, so it counts as a
    // failure.
    for (const std::string& missing : setup_.unmet()) ADD_FAILURE() << "the script still expected " << missing;
    // Done in the destructor's body, while setup_ still exists; members are destroyed afterwards,
    // and the global prompter must not be left pointing at one.
    platform::set_prompter(previous_prompter_);
    // WithoutSettingsNothingIsApplied expects no held settings at its start, which depends on this
    // release when tests share a process.
    Release_Printer_Settings();
    Program_Settings().Printer_Name.clear();
    Start_On_Pdf();
  }
  static void Start_On_Pdf() {
    // A document left open by a test is dropped before the defaults are applied, so its pages do
    // not run into the next test.
    platform::printer().KillDoc();
    platform::printer().apply(Pdf_Default);
  }
  static platform::Printer& Printer() { return platform::printer(); }

  platform::test::RecordingPrinter recording_;
  platform::test::PrintSetupScript setup_;
  platform::Prompter* previous_prompter_ = nullptr;
  Printer_Owner_Form owner_;
};

// An empty name and an unknown name both fall back to the PDF printer, and a known name matches
// without regard to case.
TEST_F(PrinterSettingsTest, StartUpTakesTheConfiguredOrTheDefaultPrinter) {
  struct Case {
    const char* configured;
    PrinterSettings held;
  } const cases[] = {
      {"", Pdf_Default},
      {"Studio Laser", Laser_Default},
      {"STUDIO laser", Laser_Default},
      {"Gone Printer", Pdf_Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured);
    Start_On_Pdf();
    // The PDF rows show the reset: landscape is set here, yet portrait is expected after start-up.
    // The laser's own default is landscape already.
    Printer().set_Orientation(vbPRORLandscape);  // start-up sets it back when it must
    Program_Settings().Printer_Name = c.configured;
    Initialize_Default_Printer();
    ASSERT_TRUE(Printer_DevMode_Handle());
    EXPECT_EQ(*Printer_DevMode_Handle(), c.held);
    EXPECT_EQ(Printer().DeviceName(), c.held.device_name);
    EXPECT_EQ(Printer().Orientation(), c.held.orientation);
    EXPECT_EQ(Printer().PaperSize(), c.held.paper_code);
  }
}

TEST_F(PrinterSettingsTest, APaperThePrinterRefusesLeavesTheRestUndone) {
  recording_.add_printer(PrinterSettings{"Odd Paper", vbPRORLandscape, 250, {}});
  Program_Settings().Printer_Name = "Odd Paper";
  Initialize_Default_Printer();
  ASSERT_TRUE(Printer_DevMode_Handle());
  // The held settings keep code 250 although the printer refused it. The printer has taken the
  // name and the orientation, but its paper is still the Letter set by Start_On_Pdf.
  EXPECT_EQ(Printer_DevMode_Handle()->paper_code, 250);
  EXPECT_EQ(Printer().DeviceName(), "Odd Paper");
  EXPECT_EQ(Printer().Orientation(), vbPRORLandscape);
  EXPECT_EQ(Printer().PaperSize(), vbPRPSLetter);
}

TEST_F(PrinterSettingsTest, CancellingPrintSetupChangesNothing) {
  Program_Settings().Printer_Name = "Studio Laser";
  Initialize_Default_Printer();
  // An empty optional is the script's way to cancel the dialog.
  setup_.expect_print_setup(std::nullopt);
  Printer_Setup_Dialog(owner_);
  ASSERT_EQ(setup_.shown().size(), 1u);
  EXPECT_EQ(setup_.shown()[0], Laser_Default);  // the dialog opened over the held settings
  EXPECT_EQ(*Printer_DevMode_Handle(), Laser_Default);
  EXPECT_EQ(Printer().DeviceName(), "Studio Laser");
  EXPECT_EQ(Printer().Orientation(), vbPRORLandscape);
}

TEST_F(PrinterSettingsTest, PrintSetupChoicesBecomeTheSettingsAndThePrinters) {
  Initialize_Default_Printer();
  // Both choices differ from their printer's defaults in orientation and paper, so the values
  // checked below can't come from a fresh read of those defaults.
  const PrinterSettings pdf_landscape{std::string(platform::kPdfPrinterName), vbPRORLandscape, vbPRPSA4, {}};
  const PrinterSettings laser_portrait{"Studio Laser", vbPRORPortrait, vbPRPSLetter, {}};
  // The answers are used in the order queued, one for each Printer_Setup_Dialog call.
  setup_.expect_print_setup(pdf_landscape).expect_print_setup(laser_portrait);
  Printer_Setup_Dialog(owner_);
  EXPECT_EQ(*Printer_DevMode_Handle(), pdf_landscape);
  EXPECT_EQ(Printer().Orientation(), vbPRORLandscape);
  EXPECT_EQ(Printer().PaperSize(), vbPRPSA4);
  Printer_Setup_Dialog(owner_);
  EXPECT_EQ(*Printer_DevMode_Handle(), laser_portrait);
  EXPECT_EQ(Printer().DeviceName(), "Studio Laser");
  EXPECT_EQ(Printer().Orientation(), vbPRORPortrait);
  EXPECT_EQ(setup_.listed_printers().back(), "Studio Laser");
}

TEST_F(PrinterSettingsTest, ApplyingSetsTheOrientationOfThePrintedPages) {
  Initialize_Default_Printer();
  // Values above 1 are stored as landscape and the rest as portrait, so 7 counts as 2 does, and 0
  // and -1 count as 1. Landscape rows are followed by a portrait one, so the change back is tested
  // too.
  struct Case {
    std::int32_t orientation;
    int stored;
  } const cases[] = {{0, vbPRORPortrait}, {2, vbPRORLandscape}, {7, vbPRORLandscape}, {1, vbPRORPortrait},
                     {-1, vbPRORPortrait}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Apply_Printer_Settings(c.orientation)) << c.orientation;
    EXPECT_EQ(Printer_DevMode_Handle()->orientation, c.stored) << c.orientation;
    EXPECT_EQ(Printer().Orientation(), c.stored) << c.orientation;
  }
  // The last row of the table left portrait, so landscape is applied again before the page is
  // printed.
  ASSERT_TRUE(Apply_Printer_Settings(2));
  Printer().Print("A landscape page");
  Printer().EndDoc();
  ASSERT_EQ(recording_.documents().size(), 1u);
  EXPECT_EQ(recording_.documents()[0].settings.orientation, vbPRORLandscape);
  EXPECT_EQ(recording_.documents()[0].pages.size(), 1u);
}

TEST_F(PrinterSettingsTest, ApplyingBetweenPagesKeepsTheDocument) {
  Initialize_Default_Printer();
  ASSERT_TRUE(Apply_Printer_Settings(1));
  Printer().Print("Page one");
  Printer().NewPage();
  // The document is still open here. Were applying to end it, the recording would hold two
  // documents of one page instead of one with two.
  ASSERT_TRUE(Apply_Printer_Settings(1));
  Printer().Print("Page two");
  Printer().EndDoc();
  ASSERT_EQ(recording_.documents().size(), 1u);
  EXPECT_EQ(recording_.documents()[0].pages.size(), 2u);
}

TEST_F(PrinterSettingsTest, WithoutSettingsNothingIsApplied) {
  EXPECT_FALSE(Printer_DevMode_Handle());
  EXPECT_FALSE(Apply_Printer_Settings(2));
  Initialize_Default_Printer();
  Release_Printer_Settings();
  EXPECT_FALSE(Printer_DevMode_Handle());
  EXPECT_FALSE(Apply_Printer_Settings(1));
  EXPECT_EQ(Printer().Orientation(), vbPRORPortrait);
}

TEST_F(PrinterSettingsTest, SettingsOfAPrinterThatWentAwayAreRefused) {
  {
    // The inner block ends the life of the recording printer that lists "Borrowed Printer", while
    // the held settings still carry that name; applying them afterwards has to return false.
    platform::test::RecordingPrinter passing;
    passing.add_printer(PrinterSettings{"Borrowed Printer", vbPRORPortrait, vbPRPSA4, {}});
    Program_Settings().Printer_Name = "Borrowed Printer";
    Initialize_Default_Printer();
    EXPECT_EQ(Printer().DeviceName(), "Borrowed Printer");
  }
  EXPECT_FALSE(Apply_Printer_Settings(2));
}

}  // namespace
}  // namespace korvo
