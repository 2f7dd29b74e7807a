// The file chooser offscreen, answered by the test script while it is shown modal: the four
// modes with their name box, tab order and results; clicks and double clicks in the grid; the
// folder and the pattern that carry over from call to call; the names the chooser refuses;
// the main window's activity bits and folder-tree refreshes; the design size and the
// placement.
#include "main_window/file_chooser/explorer_form.h"

#include <string>
#include <vector>

#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/file_chooser/tests/chooser_fixture.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/input.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::test::click;

// Gives these tests their own suite name. Each test gets a new fixture, and with it a new chooser
// whose folder is the Pictures folder; only the program's settings outlive a test.
class ExplorerForm : public testing::Chooser_Test {};

TEST_F(ExplorerForm, OpenModeFillsTheNameFromTheGridEmptiesItOnAnotherFolderAndNeedsAName) {
  // The answer has to be queued before Explorer is called: Explorer shows the form modal, the
  // function runs while it is shown, and the call returns only after the form has closed.
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Open");
    EXPECT_TRUE(f.Explorer_FileName_Text->Visible());
    EXPECT_FALSE(f.Explorer_FileName_Text->Locked()) << "a name or a whole path may be typed";
    EXPECT_EQ(f.OK_Command->TabIndex(), 0);
    // The pattern is matched case-blind, so *.jpg lists dunes.JPG too, with the extension as it is
    // on disk.
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"beach.jpg", "dunes.JPG"}));
    Click_File(f, "dunes");
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "dunes.JPG");
    Open_Folder(trip);
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "");
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"harbour.jpg"}));
    // The folder change has emptied the name, so this OK ends the call like a cancel: Explorer
    // returns false and leaves the caller's string alone.
    click(*f.OK_Command);
  });
  std::string name = "unchanged";
  EXPECT_FALSE(chooser.Explorer(0, "Korvo - Open", "", "*.jpg", name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_FALSE(chooser.Loaded());
}

TEST_F(ExplorerForm, OpenModeTakesADoubleClickAsOK) {
  Modal([&](zanExplorer_Form& f) { Double_Click_File(f, "beach"); });
  std::string name;
  // The folder is passed with a slash at its end, and the checks below expect it dropped, both
  // from the joined path and from the folder that is kept.
  EXPECT_TRUE(chooser.Explorer(0, "", top.string() + "/", "*.jpg", name));
  EXPECT_EQ(name, (top / "beach.jpg").string());
  EXPECT_EQ(chooser.Explorer_Folder, top.string());
}

TEST_F(ExplorerForm, SaveModeShowsTheGivenNameFirstAndEnterMovesOnToOK) {
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo");
    EXPECT_FALSE(f.Explorer_FileName_Text->Locked());
    // Save mode puts the name box first in the tab order and OK second, while open mode starts at
    // OK.
    EXPECT_EQ(f.Explorer_FileName_Text->TabIndex(), 0);
    EXPECT_EQ(f.OK_Command->TabIndex(), 1);
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "show.kvs");
    EXPECT_EQ(f.ActiveControl(), f.Explorer_FileName_Text.get());
    // The length of "show.kvs" is 8, so the whole name is selected, extension included.
    EXPECT_EQ(f.Explorer_FileName_Text->SelLength(), 8) << "the name selected, so typing replaces it";
    // Keys go to the window that is active.
    f.window_widget()->activateWindow();
    platform::test::process_events();
    f.Explorer_FileName_Text->SetFocus();
    // Enter only moves the focus here. The form stays open until OK is clicked below.
    platform::test::key(*f.Explorer_FileName_Text, platform::VK_RETURN);
    EXPECT_EQ(f.ActiveControl(), f.OK_Command.get()) << (f.ActiveControl() ? f.ActiveControl()->Name() : std::string("none"));
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "show.kvs") << "Enter is not typed into the box";
    click(*f.OK_Command);
  });
  std::string name = "show.kvs";
  // With an empty folder argument the chooser uses the Explorer_Folder it already has, which the
  // fixture set to the Pictures folder.
  EXPECT_TRUE(chooser.Explorer(1, "", "", "*.kvs", name));
  EXPECT_EQ(name, (top / "show.kvs").string());
}

TEST_F(ExplorerForm, AFileWithoutExtensionGivesANameEndingInADot) {
  Modal([&](zanExplorer_Form& f) {
    Click_File(f, "README");
    // Name and extension are separate grid columns joined by a dot, and the dot stays when the
    // extension is empty. The clicked name also replaces the "other.txt" the caller passed in.
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "README.");
    click(*f.OK_Command);
  });
  std::string name = "other.txt";
  EXPECT_TRUE(chooser.Explorer(1, "", "", "*.*", name));
  EXPECT_EQ(name, (top / "README.").string());
}

TEST_F(ExplorerForm, FolderModeHidesTheNameBoxAndReturnsTheCurrentFolder) {
  Modal([&](zanExplorer_Form& f) {
    EXPECT_FALSE(f.Explorer_FileName_Text->Visible());
    Open_Folder(trip);
    click(*f.OK_Command);
  });
  // In mode 2 the string is only a result: "ignored" is not shown, and on OK it is overwritten
  // with the folder open in the tree.
  std::string name = "ignored";
  EXPECT_TRUE(chooser.Explorer(2, "Korvo - Find Folder", "", "", name));
  EXPECT_EQ(name, trip.string());
  EXPECT_EQ(chooser.Explorer_Folder, top.string()) << "a folder answer moves no later call";
}

TEST_F(ExplorerForm, ALaterCallOpensWhereTheLastFileWasAccepted) {
  Modal([&](zanExplorer_Form& f) {
    Open_Folder(trip);
    Click_File(f, "harbour");
    click(*f.OK_Command);
  });
  // Three calls in a row on one chooser: a file accepted in Trip, a folder question answered with
  // Pictures, then an open with empty arguments. The last must still start in Trip with *.jpg, so
  // the middle call may change neither the folder nor the pattern that is kept.
  std::string name;
  ASSERT_TRUE(chooser.Explorer(0, "", "", "*.jpg", name));

  // A folder question elsewhere does not move it.
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Explorer_Object()->Path(), trip.string());
    Open_Folder(top);
    click(*f.OK_Command);
  });
  ASSERT_TRUE(chooser.Explorer(2, "", "", "", name));
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Explorer_Object()->Path(), trip.string());
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"harbour.jpg"})) << "the pattern carried over";
    click(*f.Cancel_Command);
  });
  EXPECT_FALSE(chooser.Explorer(0, "", "", "", name));
}

TEST_F(ExplorerForm, ThePatternListHoldsAllFilesOnceThenTheCallersPattern) {
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(Patterns(f), (std::vector<std::string>{"*.*", "*.jpg"}));
    EXPECT_EQ(f.Explorer_Pattern_Combo->Text(), "*.jpg");
    // Choosing "*.*" lists every file.
    f.Explorer_Pattern_Combo->set_ListIndex(0);
    // The four files of the Pictures folder, README without an extension among them; the folder
    // Trip is not listed as a file.
    EXPECT_EQ(Listed(f).size(), 4u);
    click(*f.Cancel_Command);
  });
  std::string name;
  chooser.Explorer(0, "", "", "*.jpg", name);
  // The same pattern twice on purpose: the first pass follows a *.jpg call, whose pattern must not
  // linger in the list, and the second follows a *.* call. In both, "*.*" must appear once
  // although it is both the fixed first entry and the caller's pattern.
  for (const char* all : {"*.*", "*.*"}) {
    Modal([&](zanExplorer_Form& f) {
      EXPECT_EQ(Patterns(f), (std::vector<std::string>{all}));
      click(*f.Cancel_Command);
    });
    chooser.Explorer(0, "", "", all, name);
  }
}

TEST_F(ExplorerForm, TheEntryBoxesShowTheFocusAndAPatternTypedThereListsOnceLeft) {
  constexpr platform::OLE_COLOR Window = 0x80000005u, Button_Face = 0x8000000Fu;
  Modal([&](zanExplorer_Form& f) {
    // Focus changes reach the controls only in an active window, and the colours and the new
    // listing below depend on them.
    f.window_widget()->activateWindow();
    platform::test::process_events();
    f.Explorer_FileName_Text->SetFocus();
    EXPECT_EQ(f.Explorer_FileName_Text->BackColor(), Window);
    f.Explorer_Pattern_Combo->SetFocus();
    EXPECT_EQ(f.Explorer_FileName_Text->BackColor(), Button_Face);
    EXPECT_EQ(f.Explorer_Pattern_Combo->BackColor(), Window);
    f.Explorer_Pattern_Combo->set_Text("*.txt");
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"beach.jpg", "dunes.JPG"})) << "not while typed";
    // Moving the focus out of the combo box is what applies the typed pattern: the listing goes
    // from the two pictures to notes.txt.
    f.OK_Command->SetFocus();
    EXPECT_EQ(f.Explorer_Pattern_Combo->BackColor(), Button_Face);
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"notes.txt"}));
    click(*f.Cancel_Command);
  });
  std::string name;
  chooser.Explorer(1, "", "", "*.jpg", name);
}

TEST_F(ExplorerForm, TheMainWindowIsMarkedActiveWhileTheChooserRuns) {
  // A bit that was set before the call. The chooser must add its own bits to it and, on leaving,
  // take away only those, so that the activity of other windows is still recorded.
  list.Active_Form_Bits = 0x4;
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(list.Active_Form_Bits, 0x4 | Explorer_Form_Active_Bits);
    click(*f.Cancel_Command);
  });
  std::string name;
  chooser.Explorer(2, "", "", "", name);
  EXPECT_EQ(list.Active_Form_Bits, 0x4);
}

TEST_F(ExplorerForm, FolderChangesReachTheChoosersTreeAndFoldersMadeThereTheMainWindow) {
  Modal([&](zanExplorer_Form& f) {
    // The notices go both ways: Explorer_Tree_Refresh passes a change from outside on to the
    // chooser's tree, and the new-folder command raised by that tree makes the main window's host
    // refresh its own tree at that folder.
    f.Explorer_Tree_Refresh("/media/card", true);
    f.Explorer_Tree_Refresh("/media/stick", false);
    tree.Command(ferngate::New_Dir_Command_e, trip.string());
    click(*f.Cancel_Command);
  });
  std::string name;
  chooser.Explorer(2, "", "", "", name);
  // The fixture owns the tree, so its record can still be read after the form has unloaded.
  EXPECT_EQ(tree.changes, (std::vector<std::string>{"/media/card added", "/media/stick removed"}));
  EXPECT_TRUE(host.explorer.log.back() == "RefreshTree " + trip.string()) << host.explorer.log.back();
  // Unloaded, the chooser has no tree to tell.
  chooser.Explorer_Tree_Refresh("/media/card", true);
  // Still the two changes from the modal run: the call on the unloaded form is dropped without
  // reaching the tree.
  EXPECT_EQ(tree.changes.size(), 2u);
}

TEST_F(ExplorerForm, TypedNamesThatAreNoSingleNameAreRefusedAndTheChooserStaysOpen) {
  struct Case {
    std::int32_t mode;
    const char* typed;
    const char* refusal;  // nullptr: accepted
  };
  // In save mode (1) a tail such as /TIF or /JPG/85 may follow the file name and comes back as
  // part of the result, but "/90" has no name before its tail and is refused, while "90" alone is
  // an ordinary name. In mode 3 a slash is refused wherever it stands in these names. The first
  // refusal is only part of the message, which names the full path and the folder as well.
  const Case cases[] = {
      {1, "a/b.jpg", "/a/b.jpg: there is no folder "},
      {1, "..", "Invalid file name '..'."},
      {1, ".", "Invalid file name '.'."},
      {1, "/90", "Invalid file name '/90'."},
      {1, "b.jpg/TIF", nullptr},
      {1, "b.jpg/JPG/85", nullptr},
      {1, "90", nullptr},
      {3, "new/inner", "Invalid file name 'new/inner'."},
      {3, "b.jpg/TIF", "Invalid file name 'b.jpg/TIF'."},
      {3, "..", "Invalid file name '..'."},
      {3, "New Folder", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Modal([&](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text(c.typed);
      // The message box comes up inside the click on OK, so its answer must be queued before the
      // click.
      if (c.refusal) script().expect_msgbox(c.refusal, platform::vbOK);
      click(*f.OK_Command);
      // An accepted name has already closed the form, so the checks and the cancel below are for
      // refusals only.
      if (!c.refusal) return;
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(f.Explorer_FileName_Text->Text(), c.typed);
      // A refusal leaves the form open with the typed text kept for correcting. Without this click
      // the modal call would not return.
      click(*f.Cancel_Command);
    });
    std::string name;
    const bool accepted = chooser.Explorer(c.mode, "", top.string(), "", name);
    EXPECT_EQ(accepted, c.refusal == nullptr);
    if (accepted) {
      EXPECT_EQ(name, top.string() + "/" + c.typed);
    }
  }
}

// Open mode takes a whole path in the name box as it is, also one that names nothing (the
// caller refuses that).
TEST_F(ExplorerForm, OpenModeTakesAWholePathAsItIs) {
  Modal([&](zanExplorer_Form& f) {
    f.Explorer_FileName_Text->set_Text((trip / "harbour.jpg").string());
    click(*f.OK_Command);
  });
  std::string name;
  // The folder argument is Pictures, but the typed path wins: both the result and the folder for
  // the next call come from it.
  ASSERT_TRUE(chooser.Explorer(0, "Korvo - Open Slide Show", top.string(), "*.*", name));
  EXPECT_EQ(name, (trip / "harbour.jpg").string());
  EXPECT_EQ(chooser.Explorer_Folder, trip.string()) << "the next call opens where the file is";

  // A whole path that names nothing is the caller's to refuse.
  Modal([&](zanExplorer_Form& f) {
    f.Explorer_FileName_Text->set_Text("/nowhere/show.kvs");
    click(*f.OK_Command);
  });
  // Accepted although /nowhere does not exist, where save mode refuses the same kind of path.
  ASSERT_TRUE(chooser.Explorer(0, "", top.string(), "*.*", name));
  EXPECT_EQ(name, "/nowhere/show.kvs");
}

// Save mode takes a path typed whole, or typed from the current folder, as it is, and refuses
// only what cannot be written there, saying why; the next call opens in the file's folder.
TEST_F(ExplorerForm, SaveModeTakesATypedPathAndRefusesOnlyWhatItCannotWrite) {
  const std::string in_trip = (trip / "mine.kvs").string();
  struct Case {
    std::string typed;
    std::string refusal;  // empty: accepted
    std::string name;     // the result when accepted
    std::string folder;   // where the next call opens
  };
  // The folder kept for the next call is the one that holds the file: for mine.kvs/TIF that is
  // Trip, as the tail is not part of the path. "Trip/mine.kvs" is completed from the current
  // folder to the same file. In the last case beach.jpg exists but is a file, and b.jpg is no
  // format tail, so the message says that there is no such folder.
  const Case cases[] = {
      {in_trip, "", in_trip, trip.string()},
      {in_trip + "/TIF", "", in_trip + "/TIF", trip.string()},
      {"Trip/mine.kvs", "", in_trip, trip.string()},
      {"/nowhere/mine.kvs", "Cannot save /nowhere/mine.kvs: there is no folder /nowhere/.", "", ""},
      {trip.string(), "Cannot save " + trip.string() + ": it is a folder.", "", ""},
      {(top / "beach.jpg" / "b.jpg").string(),
       "Cannot save " + (top / "beach.jpg" / "b.jpg").string() + ": there is no folder " +
           (top / "beach.jpg").string() + "/.",
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An accepted case moves this folder to Trip. Setting it back starts each case from the same
    // state, so the check after the call shows a real move.
    chooser.Explorer_Folder = top.string();
    Modal([&](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text(c.typed);
      if (!c.refusal.empty()) script().expect_msgbox(c.refusal, platform::vbOK);
      click(*f.OK_Command);
      if (c.refusal.empty()) return;
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(f.Explorer_FileName_Text->Text(), c.typed);
      click(*f.Cancel_Command);
    });
    std::string name;
    const bool accepted = chooser.Explorer(1, "Korvo - Save Slide Show", top.string(), "*.kvs", name);
    EXPECT_EQ(accepted, c.refusal.empty());
    if (accepted) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(chooser.Explorer_Folder, c.folder);
    }
  }

  // A folder that takes no new file: the save would fail there, so the chooser says so now.
  fs::permissions(trip, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Root may write whatever the permission bits say, so the refusal can be seen only without
  // privileges. The outcome comes back as one number: 1 for a wrongly accepted name, 2 for a
  // script that did not run exactly as queued, 3 for both, 0 for success.
  const int result = platform::test::run_unprivileged(top.string(), [&] {
    std::string shown;
    Modal([&](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text(in_trip);
      script().expect_msgbox("Cannot save " + in_trip + ": the folder " + trip.string() +
                                 "/ is not writable.",
                             platform::vbOK);
      click(*f.OK_Command);
      // The form is still open only if the name was refused, as it should be. The test keeps a
      // wrongly accepted name from leading to a click on a closed form, and the accepted bit then
      // reports it.
      if (f.Visible()) click(*f.Cancel_Command);
    });
    std::string name;
    int bits = chooser.Explorer(1, "", top.string(), "*.kvs", name) ? 1 : 0;
    if (!script().finished() || !script().failures().empty()) bits |= 2;
    return bits;
  });
  // The permission is given back before the skip and the check, since GTEST_SKIP leaves the test
  // at once and would otherwise leave the folder write-protected.
  fs::permissions(trip, fs::perms::owner_write, fs::perm_options::add);
  if (result == platform::test::kCannotDrop) GTEST_SKIP() << "cannot run unprivileged";
  EXPECT_EQ(result, 0) << "1 accepted, 2 not the one message";
}

TEST_F(ExplorerForm, ANameInTheRootHasOneSlash) {
  Modal([&](zanExplorer_Form& f) {
    f.Explorer_FileName_Text->set_Text("Holidays");
    click(*f.OK_Command);
  });
  std::string name;
  EXPECT_TRUE(chooser.Explorer(3, "Korvo - Create New Folder", "/", "", name));
  // The folder "/" already ends in a slash, so joining must not give "//Holidays".
  EXPECT_EQ(name, "/Holidays");
  // The root keeps its single slash, although the slash at the end of other folders is dropped.
  EXPECT_EQ(chooser.Explorer_Folder, "/");
}

TEST_F(ExplorerForm, TheDesignLabelBringsTheDesignSizeBackAndThePlacementSurvivesAReopen) {
  float left = 0, top_edge = 0, width = 0, height = 0;
  Modal([&](zanExplorer_Form& f) {
    const float design_width = f.Design_Form_Width(), design_height = f.Design_Form_Height();
    EXPECT_GT(design_width, 0);
    // The form is made 1500 wider and 900 higher than its design, so the click on the label has
    // something to undo.
    f.Move(900, 600, design_width + 1500, design_height + 900);
    EXPECT_EQ(f.Width(), design_width + 1500);
    click(*f.Design_Size_Label);
    EXPECT_EQ(f.Width(), design_width);
    EXPECT_EQ(f.Height(), design_height);
    // Never smaller than the design size.
    f.Move(900, 600, design_width - 2000, design_height - 1000);
    EXPECT_EQ(f.Width(), design_width);
    f.Move(300, 240, design_width + 600, design_height + 450);
    // Read back from the form instead of repeating the numbers given to Move, so the reopened form
    // is compared with the placement this one really had.
    left = f.Left(), top_edge = f.Top(), width = f.Width(), height = f.Height();
    // The grid grows with the window and the buttons follow its bottom edge.
    EXPECT_GT(f.Explorer_Frame->Width(), design_width);
    // Closing the window this way counts as a cancel, so Explorer returns false, but the placement
    // must be kept all the same.
    f.Unload();  // the close box
  });
  std::string name;
  EXPECT_FALSE(chooser.Explorer(0, "", "", "", name));
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Left(), left);
    EXPECT_EQ(f.Top(), top_edge);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height);
    click(*f.Cancel_Command);
  });
  EXPECT_FALSE(chooser.Explorer(0, "", "", "", name));
}

TEST_F(ExplorerForm, TheFirstChooserOpensInTheLastFolderOfTheSettings) {
  Program_Settings().Last_Folder = trip.string() + "/";
  // The settings are read when a chooser is constructed, so this takes a new one made after
  // Last_Folder is set; the fixture's chooser was built earlier and had its folder set directly.
  // The slash at the end of the setting is dropped.
  zanExplorer_Form fresh(korvo);
  EXPECT_EQ(fresh.Explorer_Folder, trip.string());
  EXPECT_EQ(fresh.Explorer_Current_Pattern, "*.*");
  // The settings are shared by the whole process, so they go back to their defaults for the tests
  // that follow. The checks above are EXPECTs, which do not leave the test, so a failure there
  // still reaches this line.
  Program_Settings() = Settings_Globals{};
}

}  // namespace
}  // namespace korvo
