// The folder commands in the window the program starts, over a small temporary tree with
// scripted prompts and the real file chooser: folder drags with their refusals, renaming and
// new folders with the name checks and the hint, Copy Folders with whole trees, Refresh and
// the folder delete to the Trash. The tree's events are raised by the explorer as the tree
// reports them.
#include "main_window/commands/folder_commands.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "main_window/commands/tests/folder_fixture.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/testing/file_operations_fixture.h"
#include "platform/core/prompter.h"
#include "platform/core/shell.h"
#include "platform/core/special_folders.h"
#include "platform/core/testing/bind_mount.h"
#include "platform/core/write_gate.h"
#include "platform/forms/testing/test_support.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::Write_Picture;

using Strings = std::vector<std::string>;
using platform::test::click;

class FolderCommands : public testing::Folder_Test {
 protected:
  void Drag(const std::string& source, const std::string& target, int shift = 0,
            bool recycle_bin = false) {
    form().f_zanExplorer->DirectoryDragDrop.raise(1, shift, source, target, recycle_bin);
  }
  // The file chooser, answered with a folder (mode 2) or a new name (mode 3); its caption,
  // mode and starting folder are kept.
  void Answer_Chooser(const std::string& folder, const std::string& name = "") {
    script().on_modal<zanExplorer_Form>([=, this](zanExplorer_Form& f) {
      chooser_caption = f.Caption();
      chooser_mode = f.Explorer_Mode;
      chooser_start = f.Explorer_Object()->Path();
      if (!folder.empty()) f.Explorer_Object()->set_Path(folder);
      if (!name.empty()) f.Explorer_FileName_Text->set_Text(name);
      click(*f.OK_Command);
    });
  }
  std::string chooser_caption, chooser_start;
  std::int32_t chooser_mode = -1;
};

TEST_F(FolderCommands, DraggedFolderIsCopiedWithoutShiftAndMovedWithShiftAndPicturesFollow) {
  Open();
  Pick(Path("A"), false);
  Pick(Path("A/X"), true);
  Pick(Path("AB"), true);
  ASSERT_EQ(Record_Folders(), (Strings{"A/", "A/", "A/X/", "AB/"}));

  // Onto a folder whose name begins with the source's: allowed.
  Drag(Path("A"), Path("AB"));
  EXPECT_TRUE(fs::exists(Path("A/a1.jpg"))) << "a copy leaves the source";
  EXPECT_TRUE(fs::exists(Path("AB/A/X/x1.jpg")));
  EXPECT_EQ(Record_Folders(), (Strings{"AB/A/", "AB/A/", "AB/A/X/", "AB/"}));
  EXPECT_EQ(Current_Folder(), Path("AB/A"));

  fs::create_directories(Path("D"));
  Drag(Path("AB/A") + "/", Path("D") + "/", 1);
  EXPECT_FALSE(fs::exists(Path("AB/A"))) << "Shift moves";
  EXPECT_TRUE(fs::exists(Path("D/A/X/x1.jpg")));
  EXPECT_EQ(Record_Folders(), (Strings{"D/A/", "D/A/", "D/A/X/", "AB/"}));
  EXPECT_EQ(Current_Folder(), Path("D/A"));
}

TEST_F(FolderCommands, FolderDragIntoItselfOrOntoAFolderHoldingItsNameChangesNothing) {
  Open();
  Pick(Path("A"), false);
  fs::create_directory_symlink(Path("A/Sub"), Path("Link"));
  const Strings before = Tree();
  const std::string into_itself = "Attempt to put folder " + Path("A") +
                                  "\r\ninto itself or one of its subfolders.";
  const std::string existing =
      std::string("Folder already exists or error in folder name.\r") + Folder_Name_Text;
  struct Case {
    const char* name;
    std::string target;
    int shift;
    std::string message;  // "" none
  } cases[] = {
      {"onto itself", Path("A"), 0, into_itself},
      {"into its subfolder", Path("A/Sub"), 1, into_itself},
      {"into its subfolder through a link", Path("Link"), 0, into_itself},
      {"onto a folder already holding an A", Path("C"), 0, existing},
      {"moved onto a folder already holding an A", Path("C"), 1, existing},
      {"onto the Trash", Path("C"), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t shown = script().prompts().size();
    if (!c.message.empty()) script().expect_msgbox(c.message, platform::vbOK);
    Drag(Path("A"), c.target, c.shift, c.message.empty());
    ASSERT_EQ(script().prompts().size(), shown + (c.message.empty() ? 0 : 1));
    if (!c.message.empty()) {
      EXPECT_EQ(script().prompts().back().text, c.message);
      EXPECT_EQ(script().prompts().back().style, platform::vbExclamation);
    }
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Record_Folders(), (Strings{"A/", "A/"}));
  }
}

TEST_F(FolderCommands, RenameRefusesBadNamesWithTheHintOnceAndRepointsOnlyThatFolder) {
  Open();
  Pick(Path("A"), false);
  Pick(Path("A/X"), true);
  Pick(Path("AB"), true);
  const std::string refused = "You do not have permissions to rename folder,\r"
                              "or there is an error in the new folder name.\r";
  script()
      .expect_inputbox("Rename folder A contained in:\r" + Path(""), "../x")
      .expect_msgbox(refused, platform::vbOK)
      .expect_inputbox("Rename folder A", "a/b")
      .expect_msgbox(refused, platform::vbOK)
      .expect_inputbox("Rename folder A", "..")
      .expect_msgbox(refused, platform::vbOK)
      .expect_inputbox("Rename folder A", "AB")
      .expect_msgbox("Folder with this name already exists:\r" + Path("AB"), platform::vbOK)
      .expect_inputbox("Rename folder A", "Renamed");
  form().f_zanExplorer->Rename.raise(Path("A"));

  const auto& prompts = script().prompts();
  ASSERT_EQ(prompts.size(), 9u);
  EXPECT_EQ(prompts[0].title, "Rename Folder");
  EXPECT_EQ(prompts[0].default_text, "A");
  EXPECT_EQ(prompts[2].default_text, "../x") << "the last answer comes back";
  EXPECT_EQ(Count(prompts[0].text, Prompt_Hint), 0);
  for (std::size_t i : {2u, 4u, 6u, 8u}) {
    EXPECT_EQ(Count(prompts[i].text, Prompt_Hint), 1) << i;
    EXPECT_TRUE(prompts[i].text.ends_with(std::string("\r") + Prompt_Hint)) << i;
  }
  EXPECT_FALSE(fs::exists(Path("x")));
  EXPECT_FALSE(fs::exists(Path("A/a")));
  EXPECT_TRUE(fs::exists(Path("Renamed/X/x1.jpg")));
  EXPECT_EQ(Record_Folders(), (Strings{"Renamed/", "Renamed/", "Renamed/X/", "AB/"}));
  EXPECT_EQ(Current_Folder(), Path("Renamed"));

  // File 302 renames the current folder; Cancel ends it.
  script().expect_inputbox("Rename folder Renamed contained in:", "");
  Menu("File_Menu_Item", 302);
  EXPECT_TRUE(fs::exists(Path("Renamed")));
}

// Where letter case makes no difference (a camera's card), x is X's own entry: renaming folder
// X to x gives it the new spelling, and the records of its pictures follow, where another
// folder of that name would refuse it. Such a file system cannot be mounted here: a bind mount
// of X over an empty x stands in for the second name of one entry, and the rename's last step
// takes the stand-in away first, since no rename may take a mount point.
TEST_F(FolderCommands, RenamingAFolderToAnotherSpellingOfItsOwnNameRenamesIt) {
  Open();
  Pick(Path("A/X"), false);
  fs::create_directories(Path("A/x"));
  platform::testing::Bind_Mount same_entry(Path("A/X"), Path("A/x"));
  if (!same_entry.mounted()) GTEST_SKIP() << "this process may not mount";
  static std::string stand_in;
  stand_in = Path("A/x");
  const auto previous =
      platform::shell::set_rename_step([](const std::string& from, const std::string& to) {
        if (to == stand_in && (::umount2(to.c_str(), MNT_DETACH) != 0 || ::rmdir(to.c_str()) != 0))
          return errno;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
      });
  // The box is asked again only after a refusal, which the second answer then ends.
  platform::test::FormScript boxes;
  boxes.set_failure_handler([](const std::string& message) { ADD_FAILURE() << message; });
  boxes.expect_inputbox("Rename folder X contained in:\r" + Path("A/"), "x")
      .expect_inputbox("Rename folder X", "");
  platform::Prompter* const window_boxes = platform::set_prompter(&boxes);
  form().f_zanExplorer->Rename.raise(Path("A/X"));
  platform::set_prompter(window_boxes);
  platform::shell::set_rename_step(previous);

  EXPECT_EQ(boxes.prompts().size(), 1u) << "nothing refused, nothing asked again";
  Strings names;
  for (const auto& entry : fs::directory_iterator(Path("A"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"Sub", "a1.jpg", "a2.jpg", "x"}));
  EXPECT_TRUE(fs::exists(Path("A/x/x1.jpg")));
  EXPECT_EQ(Record_Folders(), (Strings{"A/x/"}));
  EXPECT_EQ(Current_Folder(), Path("A/x"));
}

TEST_F(FolderCommands, NewFolderBoxAddsTheHintOnceAndRefusesNamesOutsideItsParent) {
  Open();
  const std::string failed =
      std::string("Folder already exists or error in folder name.\r") + Folder_Name_Text;
  script()
      .expect_inputbox("Create new folder in folder:\r" + Path("A"), "X")
      .expect_msgbox(failed, platform::vbOK)
      .expect_inputbox("Create new folder", "../x")
      .expect_msgbox(failed, platform::vbOK)
      .expect_inputbox("Create new folder", "a/b")
      .expect_msgbox(failed, platform::vbOK)
      .expect_inputbox("Create new folder", "");
  const Strings before = Tree();
  form().f_zanExplorer->Create.raise(Path("A"));
  const auto& prompts = script().prompts();
  ASSERT_EQ(prompts.size(), 7u);
  EXPECT_EQ(prompts[0].title, "Korvo - Create New Folder");
  EXPECT_EQ(prompts[0].default_text, "");
  EXPECT_EQ(prompts[4].default_text, "../x");
  for (std::size_t i : {2u, 4u, 6u}) EXPECT_EQ(Count(prompts[i].text, Prompt_Hint), 1) << i;
  EXPECT_EQ(Tree(), before);

  script().expect_inputbox("Create new folder", "New One");
  form().f_zanExplorer->Create.raise(Path("A"));
  EXPECT_TRUE(fs::is_directory(Path("A/New One")));
  EXPECT_EQ(Current_Folder(), Path("A/New One"));
}

TEST_F(FolderCommands, NewFolderFromTheToolbarAndTheMenuNamesItInTheChooserAtTheCurrentFolder) {
  Open();
  Show(Path("A"));
  Answer_Chooser("", "Fresh");
  Button(6);
  EXPECT_EQ(chooser_caption, "Korvo - Create New Folder");
  EXPECT_EQ(chooser_mode, zanExplorer_Form::New_Folder);
  EXPECT_EQ(chooser_start, Path("A"));
  EXPECT_TRUE(fs::is_directory(Path("A/Fresh")));
  EXPECT_EQ(Current_Folder(), Path("A/Fresh"));

  // An existing name: the message, then the chooser again until a folder is made.
  Show(Path("A"));
  Answer_Chooser("", "X");
  script().expect_msgbox("Folder already exists or error in folder name.", platform::vbOK);
  Answer_Chooser("", "Y");
  Menu("File_Menu_Item", 301);
  EXPECT_TRUE(fs::is_directory(Path("A/Y")));
}

TEST_F(FolderCommands, CopyFoldersCopiesWholeTreesWithNamesAndTimesAndNeverIntoThemselves) {
  Open();
  // Letter case and dates the copy must keep, a hidden file it leaves out as its listing does,
  // and a link to a folder that stays a link.
  Write_Picture(Path("A/X/MiXed Case.JPG"), 16, 12, Image_Type_JPEG, "", "");
  std::ofstream(Path("A/.hidden")) << "left out";
  fs::create_directory_symlink(Path("A"), Path("A/X/back"));
  constexpr std::uint64_t kOld = 126'000'000'000'000'000ull;  // 2000-04-14
  for (const char* file : {"A/a1.jpg", "A/X/x1.jpg", "A/X/MiXed Case.JPG"}) {
    ASSERT_EQ(Set_File_Times(Path(file), 0, kOld, kOld + 10'000'000ull), 0);
  }
  ASSERT_EQ(Set_File_Times(Path("A/Sub"), 0, kOld, kOld), 0);
  fs::create_directories(Path("Target"));

  // The grid lists files: the current folder is copied. No box is shown: the folders it
  // makes take their times without an error.
  Show(Path("A"));
  Answer_Chooser(Path("Target"));
  Menu("File_Menu_Item", 303);
  EXPECT_EQ(chooser_caption, "Korvo - Copy Folder '" + Path("A") + "' To");
  EXPECT_EQ(chooser_mode, zanExplorer_Form::Choose_Folder);
  EXPECT_EQ(chooser_start, Path("A"));
  EXPECT_FALSE(form().Form_Busy);
  EXPECT_EQ(std::system(("diff -r --exclude=.hidden --no-dereference '" + Path("A") + "' '" +
                         Path("Target/A") + "'")
                            .c_str()),
            0);
  EXPECT_FALSE(fs::exists(Path("Target/A/.hidden")));
  EXPECT_TRUE(fs::is_symlink(Path("Target/A/X/back")));
  EXPECT_TRUE(fs::exists(Path("Target/A/X/MiXed Case.JPG")));
  for (const char* file : {"a1.jpg", "X/x1.jpg", "X/MiXed Case.JPG", "Sub"}) {
    struct stat source{}, copy{};
    ASSERT_EQ(::stat(Path(std::string("A/") + file).c_str(), &source), 0) << file;
    ASSERT_EQ(::stat(Path(std::string("Target/A/") + file).c_str(), &copy), 0) << file;
    EXPECT_EQ(copy.st_mtim.tv_sec, source.st_mtim.tv_sec) << file;
  }

  // Into itself: the message, nothing copied.
  const Strings before = Tree();
  Answer_Chooser(Path("A/X"));
  script().expect_msgbox("Copy " + Path("A") + " to " + Path("A/X") + ".\r\nCannot copy " +
                             Path("A") + " as a child of itself.",
                         platform::vbOK);
  Menu("File_Menu_Item", 303);
  EXPECT_EQ(Tree(), before);

  // A target that already holds the folder: refused, nothing merged.
  Answer_Chooser(Path("C"));
  script().expect_msgbox("Folder already exists or error in folder name.", platform::vbOK);
  Menu("File_Menu_Item", 303);
  EXPECT_EQ(Tree(), before);
}

TEST_F(FolderCommands, CopyFoldersWithFolderRowsSelectedCopiesEachOfThem) {
  Open();
  // The folder list shows the folders by their newest file, newest first, while its data rows
  // stay in the tree's order (A, AB, C). AB's picture one minute newer than A's shows AB above
  // A, so the rows are picked, and the command has to read them, through the sort rather than
  // by the order the pictures happened to be written in.
  fs::last_write_time(Path("AB/b1.jpg"), fs::last_write_time(Path("A/a2.jpg")) + std::chrono::minutes(1));
  ASSERT_TRUE(Show_Folder_List(pics_));
  ASSERT_EQ(form().f_zanExplorer->ExplorerGridMode(), 1);
  zanGrid& grid = *form().Picture_Path_zanGrid;
  Strings shown;
  grid.SelectedRowsClear();
  for (zanGrid::Long position = 1; position <= grid.Rows(); ++position) {
    const zanGrid::Long row = grid.Return_Domain_Row(position, 0);
    const std::string name = platform::rt::CStr(grid.CellValue(1, row));
    shown.push_back(name);
    if (name == "AB" || name == "C") grid.set_SelectRow(row);
  }
  ASSERT_EQ(shown, (Strings{"AB", "A", "C"}));
  ASSERT_EQ(grid.SelectedRowsCount(), 2);
  fs::create_directories(Path("Target"));
  Answer_Chooser(Path("Target"));
  Menu("File_Menu_Item", 303);
  EXPECT_TRUE(chooser_caption.starts_with("Korvo - Copy Folders '" + pics_ + "/"));
  EXPECT_TRUE(chooser_caption.ends_with("', ... To"));
  EXPECT_TRUE(fs::exists(Path("Target/AB/b1.jpg")));
  EXPECT_TRUE(fs::exists(Path("Target/C/A/keep.txt")));
  EXPECT_FALSE(fs::exists(Path("Target/A")));
}

TEST_F(FolderCommands, DroppedFilesAreCopiedOrMovedIntoTheFolderOrRecycledNotTheSelection) {
  Open();
  Pick(Path("A"), false);
  Picture_List& list = form().List();
  list.Clear_Selection();
  list.Set_Index_Selected(1, true);  // a1.jpg
  testing::Scripted_Questions questions;
  form().Files().Set_Questions(&questions);
  zanExplorer& explorer = *form().f_zanExplorer;

  explorer.DragDrop.raise(Path("AB"), 0, {Path("A/a2.jpg")});
  EXPECT_TRUE(fs::exists(Path("AB/a2.jpg")));
  EXPECT_TRUE(fs::exists(Path("A/a2.jpg"))) << "without Shift a copy";
  explorer.DragDrop.raise(Path("C"), 1, {Path("A/a2.jpg")});
  EXPECT_TRUE(fs::exists(Path("C/a2.jpg")));
  EXPECT_FALSE(fs::exists(Path("A/a2.jpg"))) << "with Shift a move";

  questions.answers = {5};  // Delete
  explorer.DragDropRecycle.raise({Path("AB/b1.jpg")});
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_NE(questions.asked[0].find("Moving 1 pictures to the recycle bin."), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("AB/b1.jpg")));
  const std::string trash = platform::shell::special_folder(platform::shell::SpecialFolder::Trash);
  EXPECT_TRUE(fs::exists(fs::path(trash) / "b1.jpg"));

  // The selected picture went nowhere.
  EXPECT_TRUE(fs::exists(Path("A/a1.jpg")));
  EXPECT_FALSE(fs::exists(Path("AB/a1.jpg")));
  EXPECT_FALSE(fs::exists(Path("C/a1.jpg")));
  EXPECT_EQ(list.Picture_Records[1].Picture_Folder, Path("A/"));
  form().Files().Set_Questions(nullptr);
}

// Whenever the program moves the folder the tree shows, or a folder it lies in, the tree shows
// that folder at its new place and the file grid lists it there, so that a pick of what the
// grid lists reads the pictures. The tree's drag, with or without Shift, and Rename Folder with
// no folder of the tree's below the one moved go to the folder moved, as before.
TEST_F(FolderCommands, TheFileGridListsTheFolderShownAtItsNewPlaceAfterAMoveAndAPickReadsIt) {
  Open();
  enum Act { Tree_Drag, Drop, Rename };
  struct Case {
    const char* name;
    // Below the case's folder, which holds src (s1.jpg), dst (d1.jpg) and dst/sub (e1.jpg).
    const char* shown;
    bool folder_list;  // the grid lists the shown folder's subfolders
    Act act;
    int shift;
    const char* now_shown;  // below the case's folder
    const char* listed;     // the name of the one file listed there
  } cases[] = {
      {"tree drag with Shift of the folder shown", "dst", false, Tree_Drag, 1, "src/dst", "d1"},
      {"tree drag of the folder shown", "dst", false, Tree_Drag, 0, "src/dst", "d1"},
      {"tree drag with Shift of a folder above it", "dst/sub", false, Tree_Drag, 1,
       "src/dst/sub", "e1"},
      {"tree drag of a folder above it", "dst/sub", false, Tree_Drag, 0, "src/dst/sub", "e1"},
      {"tree drag with Shift while the grid lists its folders", "dst", true, Tree_Drag, 1,
       "src/dst", "d1"},
      {"drop with Shift of the folder shown", "dst", false, Drop, 1, "src/dst", "d1"},
      {"drop with Shift of a folder above it", "dst/sub", false, Drop, 1, "src/dst/sub", "e1"},
      {"Rename Folder of the folder shown", "dst", false, Rename, 0, "renamed", "d1"},
      {"Rename Folder of a folder above it", "dst/sub", false, Rename, 0, "renamed/sub", "e1"},
      {"Rename Folder while the grid lists its folders", "dst", true, Rename, 0, "renamed", "d1"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = Path("case" + std::to_string(++k)) + "/";
    fs::create_directories(at + "src");
    fs::create_directories(at + "dst/sub");
    for (const char* picture : {"src/s1.jpg", "dst/d1.jpg", "dst/sub/e1.jpg"}) {
      Write_Picture(at + picture, 32, 24, Image_Type_JPEG, picture, "");
    }
    form().f_zanExplorer->RefreshTree(pics_);
    if (c.folder_list) {
      ASSERT_TRUE(Show_Folder_List(at + c.shown));
      ASSERT_EQ(form().f_zanExplorer->ExplorerGridMode(), 1);
    } else {
      Show(at + c.shown);
    }
    switch (c.act) {
      case Tree_Drag: Drag(at + "dst", at + "src", c.shift); break;
      case Drop: form().f_zanExplorer->DragDrop.raise(at + "src", c.shift, {at + "dst"}); break;
      case Rename:
        script().expect_inputbox("Rename folder dst", "renamed");
        form().f_zanExplorer->Rename.raise(at + "dst");
        break;
    }
    const std::string place = at + c.now_shown;
    EXPECT_EQ(Current_Folder(), place);
    zanGrid& grid = *form().Picture_Path_zanGrid;
    const bool lists_files = form().f_zanExplorer->ExplorerGridMode() == 0;
    EXPECT_TRUE(lists_files) << "the grid lists the folder's files";
    if (!lists_files) continue;
    Strings listed;
    for (zanGrid::Long row = 1; row <= grid.Rows(); ++row) {
      listed.push_back(platform::rt::CStr(grid.CellValue(5, row)));
    }
    const std::string file = place + "/" + c.listed + ".jpg";
    EXPECT_EQ(listed, Strings{file});
    // What the grid lists is picked: the picture is read from its new place, with no failure.
    grid.set_SelectRow(0);
    Button(1);
    const Picture_List& list = form().List();
    EXPECT_EQ(list.Picture_Count, 1);
    if (list.Picture_Count == 1) {
      EXPECT_EQ(list.Picture_Records[1].Full_Path(), file);
    }
  }
}

// A symbolic link of a folder, dragged with Shift and then renamed, while a window holds a
// picture picked through it: the records below the link follow it each time, so the picture
// stays held through its new name and a removal of it is refused.
TEST_F(FolderCommands, ALinkOfAFolderDraggedWithShiftOrRenamedCarriesTheRecordsBelowIt) {
  Open();
  fs::create_directory_symlink("A/X", Path("L"));
  fs::create_directories(Path("D"));
  Pick(Path("A/X"), false);
  Picture_List& list = form().List();
  ASSERT_EQ(list.Picture_Count, 1);
  // The picture as a window holds it through the link.
  list.Picture_Records[1].Picture_Folder = Path("L/");
  list.Records_Changed();
  list.Picture_Records[1].Picture_Lock = Lock_Retouch;

  Drag(Path("L"), Path("D"), 1);
  EXPECT_TRUE(fs::is_symlink(Path("D/L")));
  EXPECT_EQ(Record_Folders(), (Strings{"D/L/"}));
  EXPECT_TRUE(platform::Write_Gate::held(Path("A/X/x1.jpg")));

  script().expect_inputbox("Rename folder L", "M");
  form().f_zanExplorer->Rename.raise(Path("D/L"));
  EXPECT_TRUE(fs::is_symlink(Path("D/M")));
  EXPECT_EQ(Record_Folders(), (Strings{"D/M/"}));
  EXPECT_TRUE(platform::Write_Gate::held(Path("A/X/x1.jpg")));
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
  EXPECT_FALSE(Recycle_Files(Path("A/X/x1.jpg"), false, false));
  EXPECT_TRUE(fs::exists(Path("A/X/x1.jpg")));
  list.Picture_Records[1].Picture_Lock = 0;
}

TEST_F(FolderCommands, DuringAPickTheTreesCommandsAreNotHeard) {
  Open();
  for (int k = 0; k < 12; ++k) {
    fs::copy_file(Path("A/a1.jpg"), Path("A/more" + std::to_string(k) + ".jpg"));
  }
  Picture_List& list = form().List();
  list.Pick_Threads = 0;
  const Strings before = Tree();
  bool ran = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        ran = true;
        ASSERT_TRUE(list.Loop_Running());
        const std::int32_t count = list.Picture_Count;
        zanExplorer& explorer = *form().f_zanExplorer;
        explorer.DirectoryDragDrop.raise(1, 1, Path("A"), Path("AB"), false);
        explorer.Create.raise(Path("A"));
        explorer.Rename.raise(Path("A"));
        explorer.Delete.raise(Path("A"));
        explorer.DragDrop.raise(Path("AB"), 1, {Path("A/a1.jpg")});
        explorer.DragDropRecycle.raise({Path("A/a1.jpg")});
        // Shift and the left button released on the tree: a second pick, refused.
        explorer.TreeMouseUp.raise(1, 1, 0.0f, 0.0f);
        EXPECT_EQ(list.Picture_Count, count);
        Button(19);
      },
      Qt::QueuedConnection);
  Pick(Path("A"), false);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(list.Loop_Running());
  EXPECT_EQ(Tree(), before);
}

TEST_F(FolderCommands, AFolderRemovedElsewhereLeavesTheChoosersTreeWhileItRuns) {
  Open();
  Show(Path("A"));
  std::string before, after;
  script().on_modal<zanExplorer_Form>([&, this](zanExplorer_Form& f) {
    f.Explorer_Object()->set_Path(Path("A/X"));
    before = f.Explorer_Object()->Path();
    form().f_zanExplorer->RefreshAlert.raise(Path("A/X"), false);
    after = f.Explorer_Object()->Path();
    click(*f.Cancel_Command);
  });
  Menu("File_Menu_Item", 303);
  EXPECT_EQ(before, Path("A/X"));
  EXPECT_NE(after, Path("A/X"));
}

TEST_F(FolderCommands, RefreshKeepsTheCurrentFolderAndADeletedFolderGoesToTheTrash) {
  Open();
  Show(Path("A/X"));
  Menu("File_Menu_Item", 304);
  EXPECT_EQ(Current_Folder(), Path("A/X"));

  // No: nothing moves. Yes: the folder is in the Trash, the view stays where it was.
  Show(Path("AB"));
  script().expect_msgbox("Are you sure you want to move 'A' to the Trash?", platform::vbNo);
  form().f_zanExplorer->Delete.raise(Path("A"));
  EXPECT_TRUE(fs::exists(Path("A/X/x1.jpg")));
  script().expect_msgbox("Are you sure you want to move 'A' to the Trash?", platform::vbYes);
  form().f_zanExplorer->Delete.raise(Path("A"));
  EXPECT_FALSE(fs::exists(Path("A")));
  const std::string trash = platform::shell::special_folder(platform::shell::SpecialFolder::Trash);
  EXPECT_TRUE(fs::exists(fs::path(trash) / "A" / "X" / "x1.jpg")) << trash;
  EXPECT_EQ(Current_Folder(), Path("AB"));

  // The folder shown goes to the Trash with the folder it lies in: the tree shows the nearest
  // folder left, and the grid lists that folder's files, not those that went.
  Write_Picture(Path("C/A/c1.jpg"), 32, 24, Image_Type_JPEG, "", "");
  Show(Path("C/A"));
  ASSERT_EQ(form().Picture_Path_zanGrid->Rows(), 1);
  script().expect_msgbox("Are you sure you want to move 'C' to the Trash?", platform::vbYes);
  form().f_zanExplorer->Delete.raise(Path("C"));
  EXPECT_FALSE(fs::exists(Path("C")));
  EXPECT_EQ(Current_Folder(), pics_);
  EXPECT_EQ(form().Picture_Path_zanGrid->Rows(), 0);
}

TEST_F(FolderCommands, RefreshCountsTheFilesListedAgain) {
  Open();
  Show(Path("A"));
  form().Picture_Path_zanGrid->set_SelectRow(-1);
  form().Update_File_Status();
  ASSERT_EQ(form().File_Status_Label->Caption(), " 2 files, 2 selected");

  // A file made behind the window's back: the listing read again holds it, unselected, and
  // the status line says so rather than keeping the old count.
  Write_Picture(Path("A/a3.jpg"), 32, 24, Image_Type_JPEG, "", "");
  Menu("File_Menu_Item", 304);
  EXPECT_EQ(form().Picture_Path_zanGrid->Rows(), 3);
  EXPECT_EQ(form().File_Status_Label->Caption(), " 3 files, 0 selected");
}

}  // namespace
}  // namespace korvo
