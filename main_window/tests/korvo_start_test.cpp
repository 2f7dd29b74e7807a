// Start-up and shut-down of the program with its own settings store: the defaults and the
// built-in formulas, what the window stores when it closes and finds at the next start, the
// close requests it refuses, the live-bitmap check at the end, and a folder tree that cannot
// be made.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/testing/korvo_start.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/beep.h"
#include "platform/forms/printer.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::KorvoTest;

// Runs whole sessions of the program: a test may seed the settings with Store, opens the window
// with Start, acts on it, ends the session with Close and reads the result back with Stored. Where
// a test starts again, the new session finds what the last one wrote, so the order of sessions
// matters. Expected message boxes are queued in script() ahead of the action that raises them. A
// refused Close leaves the window loaded, and the same test carries on with it. The two tables of
// built-in formulas are the expected values for sessions that find no stored set.
const Name_Table Built_In_Rename_Formulas = {
    {"(none)", ""},
    {"Subject-Date-Serial",
     "ChangeTo & \"-\" & Format(FileDate, \"yyyymmdd\")  & \"-\" & FileSerial"},
    {"Strip Suffix",
     "Left(FileName, IIf((InStrRev(FileName, \"-\") > 0), (InStrRev(FileName, \"-\") - 1), "
     "Len(FileName)))"}};
// These three names and the two rename formulas above make the five of the first test; "(none)",
// with its empty expression, is not counted. Tables are compared whole, so even the double space
// before an ampersand matters.
const Name_Table Built_In_File_Data_Formulas = {
    {"(none)", ""},
    {"FileName", "FileName"},
    {"FileName (FileDate)", "FileName & \" (\" & Format(FileDate, \"mmm d, yyyy\")  & \")\""},
    {"FileDescription", "FileDescr"}};

TEST_F(KorvoTest, AFirstStartShowsTheWindowWithTheDefaultsAndTheFiveBuiltInFormulas) {
  Korvo_Form& window = Start();
  const Settings_Globals& settings = Program_Settings();
  EXPECT_EQ(settings.File_Pattern, "*.jpg;*.jif;*.tif");
  EXPECT_EQ(settings.Slide_Interval, 2.0f);
  EXPECT_EQ(settings.Rename_Formula_Table, Built_In_Rename_Formulas);
  EXPECT_EQ(settings.File_Data_Formula_Table, Built_In_File_Data_Formulas);
  EXPECT_EQ(settings.Rename_Pattern_Count(), 0);
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(window.Caption(), "Korvo v3.0c (3.03.0001)");
  EXPECT_EQ(window.Picture_Path_Pattern_Text->Text(), "*.jpg;*.jif;*.tif");
  EXPECT_GE(window.Width(), window.Design_Form_Width());
  EXPECT_GE(window.Height(), window.Design_Form_Height());
  EXPECT_TRUE(window.Splash_Label->Visible()) << "the splash text stands where thumbnails will";
  EXPECT_FALSE(window.Thumbnail_Picture->Visible());
  EXPECT_EQ(window.Picture_Status_Label->Caption(), " 0 pictures, 0 selected");
  std::vector<std::int32_t> ids;
  window.Korvo_zanButtonPanel->Get_ID_List(ids);
  // Buttons 1 to 18 in order, with a 0 between groups. Stop, number 19, is absent because it
  // appears only while a larger pick runs.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0, 11, 12, 0, 13,
                                            14, 0, 15, 16, 0, 17, 18}));
  EXPECT_EQ(window.Korvo_zanButtonPanel->Tooltip(2),
            "Pick/Append selected files, shift-click to append as selected");
  EXPECT_FALSE(window.Save_Configuration_Item().Checked()) << "unticked at every start";
}

TEST_F(KorvoTest, StoredRenameFormulasAreKeptAndOnlyTheFileDataSetIsAdded) {
  // Quotes nest here: the whole RNF list stands in double quotes, each name or expression in
  // single quotes, and a single quote inside one is doubled. 'FileName & ''-x''' therefore reads
  // back as FileName & '-x'.
  Store("Korvo", "DIR:'',SDI:3.50,RNF:\"'Mine','FileName & ''-x'''\"");
  Start();
  const Settings_Globals& settings = Program_Settings();
  // "(none)" heads the table although the stored text lacks it. The built-in rename formulas stay
  // out because a stored set was found, while the file data set, which has no stored entry, is
  // filled in.
  EXPECT_EQ(settings.Rename_Formula_Table,
            (Name_Table{{"(none)", ""}, {"Mine", "FileName & '-x'"}}));
  EXPECT_EQ(settings.File_Data_Formula_Table, Built_In_File_Data_Formulas);
  EXPECT_EQ(settings.Slide_Interval, 3.5f);
}

TEST_F(KorvoTest, TheCommandLineOpensASlideShowFileUnlessItIsBlank) {
  struct Case {
    std::string command_line;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"", {}}, Case{"    ", {}},
                        Case{"  /shows/trip.kvs", {"OpenShow /shows/trip.kvs"}}}) {
    // The log outlives a session, so it is emptied before each Start; the command line is acted on
    // during Start itself.
    commands.log.clear();
    Start(c.command_line);
    std::vector<std::string> shows;
    for (const auto& entry : commands.log) {
      // "Play" is collected too, so a show that began playing by itself would make the list differ
      // from the expected one.
      if (entry.rfind("OpenShow", 0) == 0 || entry == "Play") shows.push_back(entry);
    }
    EXPECT_EQ(shows, c.expected) << "command line '" << c.command_line << "'";
    ASSERT_TRUE(Close());
  }
}

TEST_F(KorvoTest, ClosingStoresTheFolderPrinterAndAliasesAndThePatternOnlyWithTheTick) {
  // The apostrophe is deliberate: it must be doubled in the stored DIR entry and come back single
  // at the next start.
  const fs::path folder = fs::path(env().temp_dir()) / "Bob's pictures";
  fs::create_directories(folder);
  // The run without the tick comes first, while no placement has been stored yet; after a ticked
  // run "Korvo-Picture" would already hold one.
  for (const bool tick : {false, true}) {
    SCOPED_TRACE(tick ? "ticked" : "not ticked");
    Korvo_Form& window = Start();
    window.f_zanExplorer->set_Path(folder.string());
    window.Picture_Path_Pattern_Text->set_Text("*.png");
    window.Save_Configuration_Item().set_Checked(tick);
    window.Picture_zanSplit->set_SplitRatio(0.4f);
    // Aliases and printer name are read while the window is still loaded, to compare with what
    // closing writes.
    const std::string aliases = window.Folder_Tree()->GetSetupString();
    const std::string printer = platform::printer().DeviceName();
    ASSERT_TRUE(Close());

    const std::string text = Stored("Korvo");
    const std::string head = "DIR:'" + env().temp_dir() + "/Bob''s pictures',PRN:'" + printer +
                             "',SDI:2.00";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_EQ(text.find("EXT:") != std::string::npos, tick) << text;
    // RNF is stored in double quotes, so each double quote inside a formula is doubled: "-"
    // becomes ""-"". The list begins with the first real formula, without "(none)".
    EXPECT_NE(text.find(",RNF:\"'Subject-Date-Serial','ChangeTo & \"\"-\"\" & "
                        "Format(FileDate, \"\"yyyymmdd\"\")  & \"\"-\"\" & FileSerial'\""),
              std::string::npos)
        << text;
    EXPECT_EQ(Stored("Alias"), aliases);
    EXPECT_FALSE(aliases.empty());
    EXPECT_EQ(Stored("Korvo-Picture").empty(), !tick) << "the placement only with the tick";

    // The folder returns in both runs. The pattern and the splitter return only after the ticked
    // run; otherwise they show the default pattern and the design ratio of 0.3.
    Korvo_Form& next = Start();
    EXPECT_EQ(next.f_zanExplorer->Path(), folder.string());
    EXPECT_EQ(next.Picture_Path_Pattern_Text->Text(), tick ? "*.png" : "*.jpg;*.jif;*.tif");
    EXPECT_FLOAT_EQ(next.Picture_zanSplit->SplitRatio(), tick ? 0.4f : 0.3f);
    ASSERT_TRUE(Close());
  }
}

TEST_F(KorvoTest, APatternSavedEarlierIsLostAfterARunWithoutTheTick) {
  Store("Korvo", "DIR:'',PRN:'',SDI:2.00,EXT:'*.tif'");
  Korvo_Form& window = Start();
  EXPECT_EQ(window.Picture_Path_Pattern_Text->Text(), "*.tif");
  // Closing without the tick writes the settings anew without EXT, so the older entry does not
  // survive and the next start falls back to the default.
  ASSERT_TRUE(Close());
  EXPECT_EQ(Start().Picture_Path_Pattern_Text->Text(), "*.jpg;*.jif;*.tif");
}

TEST_F(KorvoTest, CloseRequestsAreRefusedInTheirOrder) {
  const testing::Picture_Folder pictures = testing::Make_Picture_Folder(env().temp_dir());
  Korvo_Form& window = Start();
  // One file of the folder cannot be read, and the pick asks about it; the answer must be queued
  // before the pick starts. Four pictures remain in the list.
  script().expect_msgbox("unable to read 1", platform::vbNo);
  Pick_Folder(pictures.folder);
  ASSERT_EQ(window.List().Picture_Count, 4);

  // The details grid or the enlarged view filling the window: back to the thumbnails.
  window.Show_Picture_List_Grid();
  // A refused request still has an effect: it puts the grid away, so the next request is no longer
  // stopped by it.
  EXPECT_FALSE(Close());
  EXPECT_FALSE(window.Picture_List_zanGrid->Visible());
  window.Show_Blowup(true);
  window.Arrange_Blowup(true);
  ASSERT_TRUE(window.Blowup_Full_Window);
  EXPECT_FALSE(Close());
  EXPECT_FALSE(window.Blowup_Full_Window);

  // A pick running: the message; a busy command: silently.
  window.List().Pick_In_Progress = true;
  script().expect_msgbox("Please stop the picture pick currently in progress before exiting.",
                         platform::vbOK);
  EXPECT_FALSE(Close());
  window.List().Pick_In_Progress = false;
  // No message box is queued here, since a busy window refuses without asking.
  window.Set_Busy(true);
  EXPECT_FALSE(Close());
  window.Set_Busy(false);

  // Unsaved work kept: first the slide show, then the scripts.
  commands.keep_show = true;
  EXPECT_FALSE(Close());
  commands.keep_show = false;
  // Set only after keep_show is cleared, so this refusal comes from the scripts question, answered
  // with No, and not from the slide show.
  window.List().Picture_Records[2].Scripts_Modified = true;
  script().expect_msgbox("script", platform::vbNo);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(window.Loaded());
  window.List().Picture_Records[2].Scripts_Modified = false;
  EXPECT_TRUE(Close());
}

TEST_F(KorvoTest, ShutDownBeepsOnlyWhenABitmapIsStillAlive) {
  const testing::Picture_Folder pictures = testing::Make_Picture_Folder(env().temp_dir());
  // Counted before Start, so that the count after closing can be held against it.
  const std::int32_t before = Get_Bitmap_Count();
  Korvo_Form& window = Start();
  script().expect_msgbox("unable to read 1", platform::vbNo);
  Pick_Folder(pictures.folder);
  window.Set_Current_Picture(1);
  ASSERT_GT(Get_Bitmap_Count(), before);
  // The beep count keeps running, so only differences are compared; it is read just before Close
  // to leave out beeps from earlier steps.
  int beeps = platform::beep_count();
  ASSERT_TRUE(Close());
  EXPECT_EQ(Get_Bitmap_Count(), before) << "thumbnails and working copies all freed";
  EXPECT_EQ(platform::beep_count(), beeps);

  // Made before Start and outside the window, yet it counts at closing: the check looks at live
  // bitmaps whoever created them.
  platform::HBITMAP leaked = Create_Empty_Bitmap(4, 4, 3);  // kept alive on purpose
  Start();
  beeps = platform::beep_count();
  ASSERT_TRUE(Close());
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  Delete_Bitmap(leaked);
}

TEST_F(KorvoTest, TheDeleteKeyDiscardsTheSelectionExceptWhileThePatternIsEdited) {
  Korvo_Form& window = Start();
  platform::test::key(window, 46);
  EXPECT_TRUE(commands.logged("Discard"));
  commands.log.clear();
  // Asserted, because without the focus in the pattern box the missing "Discard" below would prove
  // nothing.
  ASSERT_TRUE(window.Picture_Path_Pattern_Text->SetFocus());
  platform::test::key(*window.Picture_Path_Pattern_Text, 46);
  EXPECT_FALSE(commands.logged("Discard"));
  platform::test::key(window, 65);  // other keys pass
  EXPECT_FALSE(commands.logged("Discard"));
}

// Built on the plain forms fixture instead of KorvoTest, so the folder tree control is not
// registered when the program starts.
class KorvoWithoutTree : public platform::test::FormsTest {};

TEST_F(KorvoWithoutTree, AnUnregisteredFolderTreeIsNamedAndTheProgramEndsWithAFailure) {
  Korvo_Program program;
  EXPECT_FALSE(program.Start(""));
  EXPECT_NE(program.Error().find("{4C9E2B71-58D3-4A0F-9E6B-1D27C8A5F302}"), std::string::npos)
      << program.Error();
  // After a failed start the window object still exists and can be asked, but it was never loaded.
  EXPECT_FALSE(program.Main_Window()->Loaded());
  script().expect_msgbox("Korvo cannot start: its folder tree control is missing.",
                         platform::vbOK);
  // Shows the queued message and returns 1, the failure result for the program.
  EXPECT_EQ(Report_Start_Failure(program), 1);
}

}  // namespace
}  // namespace korvo
