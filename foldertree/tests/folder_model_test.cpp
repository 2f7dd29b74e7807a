/*
 * Drives the folder tree's model over a temporary file system: building it, selecting by path,
 * rescanning, removing folders and meeting new volumes. A test usually makes its folders, builds
 * the tree, calls the model on the shared context and then compares the rows, the selection and
 * the commands its owner received. The order matters, because a folder's children are read once
 * and kept: a change on disk or in the mount table after that shows only through a rescan or a
 * removal. Rows are written as depth and name, with a star on the selected one, and row numbers
 * count from 0 at Desktop.
 */
#include "foldertree/folder_model.h"

#include "foldertree/tests/tree_fixture.h"
#include "platform/core/prompter.h"
#include "platform/forms/cursors.h"
#include "platform/forms/system_cursors.h"

namespace ferngate::test {
namespace {

class Folder_Model_Test : public Tree_Test {
 protected:
  // The tree as its window's creation builds it.
  void build() { Reset_Tree(context); }
  // Raises no command, so whatever a test finds in the owner's log comes from the call it is
  // testing. With select false the folders on the way are opened but the selection is not moved to
  // the path.
  int set_to(const std::string& p, bool select = true) { return Set_To_Folder(context, p, true, select, false).status; }
  std::string home(const std::string& relative = "") const {
    return relative.empty() ? places.home : places.home + "/" + relative;
  }
  // Gives an empty name when nothing is selected, and moves the list's cursor as a side effect.
  std::string selected_name() {
    Node_List& list = context.view.nodes;
    return list.Go_To_Row(list.Selected_Row()) ? list.Cursor_Node()->name : "";
  }
};

TEST_F(Folder_Model_Test, TheRootOpensOnItsFoldersWithHomeFirst) {
  build();
  EXPECT_EQ(rows(), (std::vector<std::string>{"0 Desktop", "1 Home", "1 File System", "1 Trash"}));
  // -1 stands for no selection; a new tree starts without one.
  EXPECT_EQ(context.view.nodes.Selected_Row(), -1);
  EXPECT_TRUE(Is_Recycle_Bin_At(context, 3));
  EXPECT_FALSE(Is_Recycle_Bin_At(context, 1));
  EXPECT_EQ(Selected_Path(context), "") << "nothing selected";
  EXPECT_FALSE(Selected_Child(context, 0).exists);
}

TEST_F(Folder_Model_Test, SetToFolderOpensEachLevelAndSelectsWithoutAnEvent) {
  fs::create_directories(home("Pictures/2024/May/beach"));
  build();
  const Set_Result r = Set_To_Folder(context, home("Pictures/2024/May"), true, true, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"0 Desktop", "1 Home", "2 Pictures", "3 2024", "4 May *",
                                              "1 File System", "1 Trash"}));
  // Desktop 0, Home 1, Pictures 2, 2024 3, May 4.
  EXPECT_EQ(r.row, 4);
  EXPECT_TRUE(owner.commands.empty());
  EXPECT_EQ(Selected_Path(context), home("Pictures/2024/May"));
  context.view.nodes.Go_To_Row(4);
  EXPECT_TRUE(context.view.nodes.Cursor_Node()->has(Visited));
  EXPECT_FALSE(context.view.nodes.Cursor_Node()->expanded()) << "the folder itself stays closed";

  // The last argument asks for the command. The same call with false, above, left the log empty.
  Set_To_Folder(context, home("Pictures"), true, true, true);
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Select_Dir_Command_e, home("Pictures")}}));
}

TEST_F(Folder_Model_Test, PathsAreFoundWhateverTheirSlashesAndOnlyByExactNames) {
  fs::create_directories(home("a/b"));
  fs::create_directories(home("Photos"));
  fs::create_directories(home("photos"));
  fs::create_directories(home(".hidden/inside"));
  build();
  struct Case {
    const char* name;
    std::string path;
    int status;
    const char* selected;
  } cases[] = {
      {"trailing slash", home("a/b/"), 0, "b"},
      {"doubled slashes", places.home + "//a//b", 0, "b"},
      {"upper case", home("Photos"), 0, "Photos"},
      {"lower case is its own folder", home("photos"), 0, "photos"},
      {"no folder of another case", home("PHOTOS"), -1, "photos"},
      {"hidden folders are not shown", home(".hidden"), -1, "photos"},
      {"a relative path", "home/anna/a", -1, "photos"},
  };
  // The cases share one tree and run in order. A path that is not found must leave the selection
  // of the last success, which is why the failing ones all expect photos.
  for (const Case& c : cases) {
    EXPECT_EQ(set_to(c.path), c.status) << c.name;
    EXPECT_EQ(selected_name(), c.selected) << c.name;
  }
  EXPECT_NE(row_of("Photos", 2), row_of("photos", 2));
}

TEST_F(Folder_Model_Test, AMissingPathLeavesTheTreeAsItWas) {
  fs::create_directories(home("Pictures/2024"));
  fs::create_directories(home("Music"));
  build();
  ASSERT_EQ(set_to(home("Music")), 0);
  const auto before = rows();
  // Pictures and 2024 exist and have to be opened before the missing last name is noticed, so
  // there is something to undo.
  EXPECT_EQ(set_to(home("Pictures/2024/none")), -1);
  EXPECT_EQ(rows(), before) << "the folders opened on the way are closed again";
  EXPECT_EQ(set_to(path("nowhere/at/all")), -1);
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(owner.commands.empty());
}

// A folder may be reachable from several root folders. CAMERA lies below File System and is also a
// volume of its own, and the volume wins because its path covers more of the one asked for. For
// the same reason Home is chosen over File System for the home folder.
TEST_F(Folder_Model_Test, PathsMapToTheRootFolderThatLeadsFurthest) {
  folder("media/CAMERA/DCIM");
  set_mounts(mount_line(path("media/CAMERA"), "vfat", "/dev/sdc1"));
  fs::create_directories(home("Docs"));
  build();
  EXPECT_EQ(set_to(home()), 0);
  EXPECT_EQ(selected_name(), "Home");
  EXPECT_EQ(set_to(path("media/CAMERA/DCIM")), 0);
  // DCIM is the first child of its volume, so the row just above the selection must be the volume
  // at depth 1.
  EXPECT_EQ(rows()[context.view.nodes.Selected_Row() - 1], "1 CAMERA");
  // This path is shorter than the volume's own, so only File System can lead to it.
  EXPECT_EQ(set_to(path("media")), 0);
  Node_List& list = context.view.nodes;
  ASSERT_TRUE(list.Go_To_Row(list.Selected_Row()) && list.Go_To_Parent());
  EXPECT_EQ(list.Cursor_Node()->name, "File System");
}

TEST_F(Folder_Model_Test, AVolumeMountedAfterTheTreeWasReadIsFoundOnlyOnceTheTreeIsRebuilt) {
  folder("media/NEW/DCIM");
  build();
  set_mounts(mount_line(path("media/NEW"), "vfat", "/dev/sdc1"));
  EXPECT_EQ(set_to(path("media/NEW/DCIM")), -1) << "the tree shows no such volume yet";
  // Succeeds although the tree has no row for this path yet, because the volume is in the mount
  // table by now. A path that does not exist at all gives -1, as the next rescan test but one
  // shows.
  EXPECT_EQ(Rescan_Folder(context, path("media/NEW"), false, false), 0) << "a rescan rebuilds the tree";
  EXPECT_GE(row_of("NEW", 1), 0);
  EXPECT_EQ(set_to(path("media/NEW/DCIM")), 0);
}

TEST_F(Folder_Model_Test, RescanningEverythingRebuildsAndKeepsTheSelection) {
  fs::create_directories(home("Pictures/2024"));
  build();
  ASSERT_EQ(set_to(home("Pictures/2024")), 0);
  // Made after Home's children were read, so its row can come only from the rebuild.
  fs::create_directories(home("Added"));
  EXPECT_EQ(Rescan_Folder(context, "", false, false), 0);
  EXPECT_EQ(Selected_Path(context), home("Pictures/2024"));
  EXPECT_GE(row_of("Added", 2), 0);
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(Folder_Model_Test, RescanningAFolderReadsItsChildrenAgain) {
  fs::create_directories(home("P/old"));
  build();
  ASSERT_EQ(set_to(home("P/old")), 0);
  fs::remove(home("P/old"));
  fs::create_directories(home("P/new"));
  EXPECT_EQ(Rescan_Folder(context, home("P"), true, false), 0);
  EXPECT_EQ(row_of("old", 3), -1);
  EXPECT_GE(row_of("new", 3), 0) << "an open folder stays open";
  EXPECT_EQ(selected_name(), "P") << "the vanished selection moved to its folder";
  // The selection really changed here, so the owner is told. When everything was rescanned and the
  // same folder stayed selected, no command was raised.
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Select_Dir_Command_e, home("P")}}));
  EXPECT_EQ(Rescan_Folder(context, home("nothing"), false, false), -1);
}

TEST_F(Folder_Model_Test, RemovingARowAboveTheSelectionKeepsTheSameFolderSelected) {
  for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h"}) fs::create_directories(home(n));
  build();
  ASSERT_EQ(set_to(home("h")), 0);
  // Home is row 1 and its children a to h take rows 2 to 9, so d is row 5. Taking it out moves h
  // up to row 8.
  ASSERT_EQ(context.view.nodes.Selected_Row(), 9);
  ASSERT_EQ(row_of("d", 2), 5);
  Remove_Folder(context, home("d"), true);
  EXPECT_EQ(context.view.nodes.Selected_Row(), 8);
  EXPECT_EQ(selected_name(), "h");
  // The removal is reported because the last argument is true. No selection command comes with it,
  // since h is still the selected folder even though its row number changed.
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Dir_Removed_Alert_e, home("d")}}));
}

TEST_F(Folder_Model_Test, RemovingTheSelectedFolderSelectsItsParent) {
  struct Case {
    const char* name;
    const char* selected;
    const char* open_first;  // a folder opened before, or ""
  } cases[] = {
      {"a later child after an open sibling", "P/B", "P/A/x"},
      {"a first child", "P/A", ""},
      {"a folder inside the removed one", "P/B/deep", ""},
  };
  for (const Case& c : cases) {
    // The cases use the same folder names, so each one starts from new folders, a rebuilt tree and
    // an empty log.
    fs::remove_all(home("P"));
    fs::create_directories(home("P/A/x/y"));
    fs::create_directories(home("P/B/deep"));
    build();
    owner.commands.clear();
    if (*c.open_first) {
      // Opens P and A without selecting x. The row of x then lies between A and B, so the parent
      // of B is not simply the row above at a fixed distance.
      ASSERT_EQ(set_to(home(c.open_first), false), 0) << c.name;
    }
    ASSERT_EQ(set_to(home(c.selected)), 0) << c.name;
    // Cuts the path to the child of P: P/B/deep gives P/B, whose last letter is the row name
    // looked for at the end. In that case the selection lies inside the removed folder and must
    // still go to P.
    const std::string removed = std::string(c.selected).substr(0, 3);
    Remove_Folder(context, home(removed), false);
    EXPECT_EQ(Selected_Path(context), home("P")) << c.name;
    // With false as the last argument the removal itself is not reported, only the new selection.
    EXPECT_EQ(owner.commands, (std::vector<Command>{{Select_Dir_Command_e, home("P")}})) << c.name;
    EXPECT_EQ(row_of(removed.substr(2), 3), -1) << c.name;
  }
}

TEST_F(Folder_Model_Test, SelectedChildReadsTheFolderButLeavesItClosed) {
  fs::create_directories(home("P/A/inner"));
  fs::create_directories(home("P/B"));
  fs::create_symlink("A", home("P/C"));
  build();
  ASSERT_EQ(set_to(home("P")), 0);
  // P is selected but closed, and must look the same after its children have been read for the
  // answers.
  const auto before = rows();
  struct Case {
    int index;
    bool exists;
    std::string name, path;
  } cases[] = {
      {0, true, "A", home("P/A")},
      {1, true, "B", home("P/B")},
      {2, true, "C", home("P/A")},
      {3, false, "", ""},
      {-1, false, "", ""},
  };
  // The index counts from 0 in the order A, B, C. C is a link, so it keeps its own name but gives
  // the path of A. One past the end and a negative index both give an empty result.
  for (const Case& c : cases) {
    const Child_Result r = Selected_Child(context, c.index);
    EXPECT_EQ(r.exists, c.exists) << c.index;
    EXPECT_EQ(r.name, c.name) << c.index;
    EXPECT_EQ(r.path, c.path) << c.index;
  }
  EXPECT_EQ(rows(), before);
}

TEST_F(Folder_Model_Test, AFolderWhoseReadingFindsNoSubfoldersLosesItsBox) {
  fs::create_directories(home("P/only"));
  build();
  ASSERT_EQ(set_to(home("P")), 0);
  context.view.nodes.Go_To_Row(context.view.nodes.Selected_Row());
  // The pointer is used again after the read below, which fills this node in place and does not
  // rebuild the tree.
  Folder_Node* p = context.view.nodes.Cursor_Node();
  ASSERT_TRUE(p->has(Has_Subfolders));
  // P is known to have subfolders but has not been read yet. The first read finds none, so it both
  // marks P as read and takes the flag back.
  fs::remove(home("P/only"));
  EXPECT_FALSE(Selected_Child(context, 0).exists);
  EXPECT_TRUE(p->has(Children_Read));
  EXPECT_FALSE(p->has(Has_Subfolders));
}

TEST_F(Folder_Model_Test, ALinkToAFolderLiesAtItsTarget) {
  fs::create_directories(home("Pictures/2024"));
  fs::create_symlink("Pictures", home("pics"));
  fs::create_symlink(home("Pictures/2024"), home("this-year"));
  build();
  ASSERT_EQ(set_to(home("pics")), 0);
  EXPECT_EQ(Selected_Path(context), home("Pictures"));
  ASSERT_EQ(set_to(home("pics/2024")), 0) << "a link's folders are read through it";
  // Only a folder that is itself a link is given by its target. A real folder reached through a
  // link keeps the link's name in its path.
  EXPECT_EQ(Selected_Path(context), home("pics/2024"));
  ASSERT_EQ(set_to(home("this-year")), 0);
  EXPECT_EQ(Selected_Path(context), home("Pictures/2024"));
}

// The card's folder exists from the start, but its mount is added only after the tree is built and
// Pictures is selected. The rescan in each test is therefore the first to meet the volume.
class Media_Test : public Folder_Model_Test {
 protected:
  Media_Test() {
    fs::create_directories(home("Pictures"));
    folder("media/CARD/DCIM");
    build();
    EXPECT_EQ(set_to(home("Pictures")), 0);
    set_mounts(mount_line(path("media/CARD"), "vfat", "/dev/sdc1"));
    owner.commands.clear();
  }
};

TEST_F(Media_Test, NewMediaAreSelectedAtOnceWhenTheOptionSaysSo) {
  Library().options.Auto_Select_New_Media = true;
  EXPECT_EQ(Rescan_Folder(context, path("media/CARD"), true, true), 0);
  EXPECT_EQ(Selected_Path(context), path("media/CARD"));
  EXPECT_GE(row_of("DCIM", 2), 0) << "the new volume opens";
  // The order counts: the owner hears of the new folder before it hears that the folder is
  // selected.
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Dir_Added_Alert_e, path("media/CARD")},
                                                  {Select_Dir_Command_e, path("media/CARD")}}));
}

TEST_F(Media_Test, TheUserIsAskedWhetherToSelectNewMedia) {
  Library().options.Prompt_Select_New_Media = true;
  script().expect_msgbox("A new device was added or media was inserted, Do you want to select it?", platform::vbYes);
  EXPECT_EQ(Rescan_Folder(context, path("media/CARD"), true, true), 0);
  EXPECT_EQ(Selected_Path(context), path("media/CARD"));
  // One command for the added folder and one for the selection.
  EXPECT_EQ(owner.commands.size(), 2u);

  owner.commands.clear();
  // Selects Pictures again, so that the answer No has a selection to keep. The volume is already
  // in the tree by now, yet the second rescan still reports it and asks again.
  ASSERT_EQ(set_to(home("Pictures")), 0);
  script().expect_msgbox("Do you want to select it?", platform::vbNo);
  EXPECT_EQ(Rescan_Folder(context, path("media/CARD"), true, true), 0);
  EXPECT_EQ(Selected_Path(context), home("Pictures")) << "No keeps the selection";
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Dir_Added_Alert_e, path("media/CARD")}}));
}

TEST_F(Media_Test, NoQuestionIsAskedWhileTwoTreesAreAlive) {
  Library().options.Prompt_Select_New_Media = true;
  // Only the question and the selection are dropped: the new row still appears and its alert is
  // still sent.
  Library().multiple_trees = true;
  EXPECT_EQ(Rescan_Folder(context, path("media/CARD"), true, true), 0);
  EXPECT_EQ(Selected_Path(context), home("Pictures"));
  EXPECT_GE(row_of("CARD", 1), 0);
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Dir_Added_Alert_e, path("media/CARD")}}));
}

// Notes the cursor shown while each folder is read.
class Watching_Namespace : public Shell_Namespace {
 public:
  explicit Watching_Namespace(Namespace_Places places) : real_(std::move(places)) {}
  std::vector<Folder_Item> Root_Items() override { return real_.Root_Items(); }
  std::optional<std::vector<Folder_Item>> Folder_Items(const std::string& path) override {
    // Noted before the real read, while the caller's cursor is still in place. Root_Items is
    // passed on without a note, so building the roots adds nothing to the list.
    cursors.push_back(platform::GetCursor());
    return real_.Folder_Items(path);
  }
  std::vector<platform::HCURSOR> cursors;

 private:
  Linux_Namespace real_;
};

TEST_F(Folder_Model_Test, TheWaitCursorShowsWhileAFolderIsReadAndTheArrowAfter) {
  fs::create_directories(home("P/Q"));
  auto watching = std::make_shared<Watching_Namespace>(places);
  // Must come before build(), so that the tree does its reading through this namespace. The test
  // keeps its own shared pointer to look at the cursors afterwards.
  Set_Shell(watching);
  build();
  ASSERT_EQ(set_to(home("P/Q")), 0);
  const platform::HCURSOR wait = platform::LoadCursor(nullptr, platform::IDC_WAIT);
  // Two reads, Home and then P. Q is selected but stays closed, so it is not read.
  EXPECT_EQ(watching->cursors, (std::vector<platform::HCURSOR>{wait, wait}));
  EXPECT_EQ(platform::GetCursor(), platform::LoadCursor(nullptr, platform::IDC_ARROW));
}

}  // namespace
}  // namespace ferngate::test
