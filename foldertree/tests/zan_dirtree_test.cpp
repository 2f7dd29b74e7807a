// The tree control through its interface, as the main window and the file chooser use it:
// the nine methods with their status values and out results, the events reaching every sink
// in connection order with the keys sampled before each, calls back into the trees from
// inside an event, two trees sharing their aliases, options and search string, files
// dropped from outside, and volumes mounted and unmounted.
#include "foldertree/change_notices.h"
#include "foldertree/folder_model.h"
#include "foldertree/tests/control_fixture.h"
#include "foldertree/tree_colours.h"
#include "foldertree/tree_menu.h"
#include "platform/forms/input.h"

namespace ferngate::test {
namespace {

// Gives each test a home folder holding Music and Photos, the latter with 2023 and 2024 inside.
// The trees, their sinks and the shared event log are inherited from Control_Test.
class Tree_Control_Test : public Control_Test {
 protected:
  Tree_Control_Test() {
    for (const char* f : {"Photos/2023", "Photos/2024", "Music"}) fs::create_directories(places.home + "/" + f);
    photos = places.home + "/Photos";
  }
  std::string photos;
};

// The tree object is made directly, without make_tree, so it has no window. Calls that need one
// answer -1, false or an empty text instead of failing.
TEST_F(Tree_Control_Test, BeforeItsWindowExistsATreeAnswersNeutrallyAndChangesNothing) {
  ZAN_DirTree tree;
  EXPECT_EQ(tree.SetToDirectory(places.home.c_str()), -1);
  EXPECT_EQ(tree.RescanDirectory(""), -1);
  EXPECT_EQ(tree.SelectedDirectory(), "");
  // The out values start filled, so the checks below prove that a refused call clears them rather
  // than leaving them alone.
  std::string name = "x", path = "y";
  EXPECT_EQ(tree.SelectedDirectoriesChild(0, name, path), VARIANT_FALSE);
  EXPECT_EQ(name + path, "");
  tree.SetSetupString("smr;asu:''");
  EXPECT_EQ(tree.GetSetupString(), "");
  // The setup string above contains smr, yet the option stays off: without a window the string is
  // ignored, not kept for later.
  EXPECT_FALSE(Library().options.Show_Most_Recent_Match);
  VARIANT_BOOL shift = 1, ctrl = 1, alt = 1;
  tree.GetKeysStateAtLastEvent(shift, ctrl, alt);
  EXPECT_EQ(shift | ctrl | alt, 0);
  tree.DirectoryAddedOrRemoved(nullptr, VARIANT_TRUE);
  // The object counts as live from its construction, window or not.
  EXPECT_EQ(Live_ZAN_DirTrees(), 1);
}

TEST_F(Tree_Control_Test, ANewTreeIsPaintedWholeOnceItShows) {
  ZAN_DirTree& tree = make_tree();
  // The paint is still pending after creation; without this the backing pixels would be read too
  // early.
  platform::test::process_events();
  // The root's row, which no later change would draw, and the edge around the window.
  EXPECT_EQ(platform::test::backing_pixel(tree, 200, 10), Tree_Colour(1));
  EXPECT_NE(platform::test::backing_pixel(tree, 200, 0), Tree_Colour(1));
}

// The log is read once at the end, so a single check covers each method called before it.
TEST_F(Tree_Control_Test, TheMethodsFindSelectRescanAndAnswerWithoutEvents) {
  ZAN_DirTree& tree = make_tree();
  EXPECT_EQ(tree.SetToDirectory((photos + "/2024").c_str()), 0);
  EXPECT_EQ(tree.SelectedDirectory(), photos + "/2024");
  const auto before = rows_of(tree);
  EXPECT_EQ(tree.SetToDirectory((photos + "/1999").c_str()), -1);
  EXPECT_EQ(tree.SetToDirectory(nullptr), -1) << "a missing text reads as empty";
  EXPECT_EQ(rows_of(tree), before) << "a path not found leaves the tree";
  EXPECT_EQ(tree.SelectedDirectory(), photos + "/2024");

  ASSERT_EQ(tree.SetToDirectory(photos.c_str()), 0);
  // Children are numbered from 0 in name order. Photos has two, so 2 is the first index past the
  // end, and -1 tests the other side.
  struct Case {
    int index;
    VARIANT_BOOL exists;
    std::string name, path;
  } cases[] = {{0, VARIANT_TRUE, "2023", photos + "/2023"},
               {1, VARIANT_TRUE, "2024", photos + "/2024"},
               {2, VARIANT_FALSE, "", ""},
               {-1, VARIANT_FALSE, "", ""}};
  for (const auto& c : cases) {
    // Stale texts show that a miss empties both out values.
    std::string name = "stale", path = "stale";
    EXPECT_EQ(tree.SelectedDirectoriesChild(c.index, name, path), c.exists) << c.index;
    EXPECT_EQ(name, c.name) << c.index;
    EXPECT_EQ(path, c.path) << c.index;
  }

  // A folder made meanwhile shows after a rebuild, which keeps the selection.
  fs::create_directories(photos + "/2025");
  EXPECT_EQ(tree.RescanDirectory(""), 0);
  EXPECT_EQ(tree.SelectedDirectory(), photos);
  std::string name, path;
  EXPECT_EQ(tree.SelectedDirectoriesChild(2, name, path), VARIANT_TRUE);
  EXPECT_EQ(name, "2025");
  fs::create_directories(places.home + "/Music/Live");
  EXPECT_EQ(tree.RescanDirectory((places.home + "/Music").c_str()), 0);
  // A path that can't be found gives -1, while the existing Music folder above gives 0.
  EXPECT_EQ(tree.RescanDirectory((places.home + "/Nowhere").c_str()), -1);
  EXPECT_EQ(take_log(), std::vector<std::string>{}) << "methods raise no events";
}

// Both sinks write to one log, so the order of its lines shows the order in which the sinks were
// called.
TEST_F(Tree_Control_Test, EventsReachEverySinkInConnectionOrderWithTheKeysOfTheMoment) {
  ZAN_DirTree& tree = make_tree("first");
  std::vector<std::string> others;
  Logging_Sink second("second", log);
  const std::uint32_t cookie = tree.Advise(&second);
  // Cookies are above 0, which leaves 0 to mean that nothing was connected, as for the null sink
  // below.
  EXPECT_GT(cookie, 0u);
  EXPECT_EQ(tree.Advise(nullptr), 0u);
  VARIANT_BOOL shift = 1, ctrl = 1, alt = 1;
  tree.GetKeysStateAtLastEvent(shift, ctrl, alt);
  EXPECT_EQ(shift | ctrl | alt, 0) << "no event yet";

  // Selecting 2023 first opens Photos, so that the rows to be clicked are there.
  ASSERT_EQ(tree.SetToDirectory((photos + "/2023").c_str()), 0);
  key(tree, Qt::Key_Shift, QEvent::KeyPress, Qt::ShiftModifier);
  click(tree, text_of(tree, "2023", 3));
  // Shift is released before the state is read. The answer below is still True because the keys
  // are kept as they were at the last event.
  key(tree, Qt::Key_Shift, QEvent::KeyRelease);
  // An event goes to both sinks before the next one starts: command to first and second, then up
  // to first and second.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"first command 1 " + photos + "/2023",
                                                   "second command 1 " + photos + "/2023",
                                                   "first up 1 " + photos + "/2023",
                                                   "second up 1 " + photos + "/2023"}));
  tree.GetKeysStateAtLastEvent(shift, ctrl, alt);
  EXPECT_EQ(shift, VARIANT_TRUE);
  EXPECT_EQ(ctrl, VARIANT_FALSE);
  EXPECT_EQ(alt, VARIANT_FALSE);

  EXPECT_TRUE(tree.Unadvise(cookie));
  // A cookie works once; a second use finds no connection and answers false.
  EXPECT_FALSE(tree.Unadvise(cookie));
  click(tree, text_of(tree, "2024", 3));
  EXPECT_EQ(take_log(), (std::vector<std::string>{"first command 1 " + photos + "/2024",
                                                   "first up 1 " + photos + "/2024"}));
  // The click without Shift has taken a new sample, replacing the one from the click before.
  tree.GetKeysStateAtLastEvent(shift, ctrl, alt);
  EXPECT_EQ(shift, VARIANT_FALSE);
}

// The callback runs while the first tree is still handling the click, so a second context is
// entered on top of the first.
TEST_F(Tree_Control_Test, AHostCallingBackInsideAnEventSeesTheNewSelectionInEveryTree) {
  ZAN_DirTree& first = make_tree("first");
  ZAN_DirTree& second = make_tree("second");
  ASSERT_EQ(first.SetToDirectory((photos + "/2023").c_str()), 0);
  std::vector<std::string> seen;
  sinks[0]->on_command = [&](std::int32_t, const std::string&) {
    seen.push_back(first.SelectedDirectory());
    // The other tree follows, nested inside the first one's event.
    second.SetToDirectory(first.SelectedDirectory().c_str());
    seen.push_back(second.SelectedDirectory());
  };
  // One click gives one pair in seen: SetToDirectory on the second tree raises no event that would
  // call back again.
  click(first, text_of(first, "2024", 3));
  EXPECT_EQ(seen, (std::vector<std::string>{photos + "/2024", photos + "/2024"}));
  EXPECT_EQ(Library().context_count, 0) << "every entry popped its context";
}

// VARIANT_TRUE is -1, and the flag is compared with that value, so a plain 1 counts as a removal.
TEST_F(Tree_Control_Test, AddedOrRemovedTakesOnlyTrueAsAnArrival) {
  Library().options.Auto_Select_New_Media = true;
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(photos.c_str()), 0);
  const std::string stick = folder("media/anna/Stick").string();
  fs::create_directories(stick + "/DCIM");
  // This changes the mount table without having it checked, so the direct call below is what makes
  // the tree take in the volume.
  set_mounts(mount_line(stick, "vfat", "/dev/sdb1"));
  tree.DirectoryAddedOrRemoved(stick.c_str(), VARIANT_TRUE);
  EXPECT_EQ(tree.SelectedDirectory(), stick) << "the new-media rule applies";
  EXPECT_EQ(take_log(), std::vector<std::string>{}) << "no alert: the host asked";
  // 1 is not True: the volume leaves the tree, and the selection moves up to the root,
  // which is still reported.
  tree.DirectoryAddedOrRemoved(stick.c_str(), 1);
  // The root has no path of its own, which is why the selection reads as empty and the logged
  // command ends after its code.
  EXPECT_EQ(row_in(tree, "Stick", 1), -1);
  EXPECT_EQ(tree.SelectedDirectory(), "");
  EXPECT_EQ(take_log(), std::vector<std::string>{"host command 1 "});
}

// Values are set through one tree and read through the other or straight from Library(), which
// shows that no tree keeps its own.
TEST_F(Tree_Control_Test, SetupAndSearchStringsAreTheLibrarysSharedByEveryTree) {
  ZAN_DirTree& first = make_tree("first");
  ZAN_DirTree& second = make_tree("second");
  first.SetSetupString("smr;dcv;asu:'\"Pics\";\"/home/u/Photos\"'");
  EXPECT_EQ(second.GetSetupString(), "smr;dcv;asu:'\"Pics\";\"/home/u/Photos\"'");
  // The asu part holds one quoted name and path, hence one alias.
  ASSERT_EQ(Library().aliases.size(), 1u);
  second.SetSearchString("*.jpg;*.tif");
  EXPECT_EQ(Library().search_string, "*.jpg;*.tif");
  first.SetSearchString(nullptr);
  EXPECT_EQ(Library().search_string, "");
  // The box must be scripted before the call, since the call itself opens it.
  script().expect_msgbox("Illegal setup string.", platform::vbOK);
  second.SetSetupString("smrx");
}

// Follows the shared state through a whole life: first window, second window, loss of the first,
// loss of the last.
TEST_F(Tree_Control_Test, TheFirstWindowLoadsTheMenuTakesDropsAndNoticesForAllTrees) {
  ZAN_DirTree& first = make_tree("first");
  EXPECT_NE(Tree_Popup_Menu(), nullptr);
  EXPECT_FALSE(Library().multiple_trees);
  ZAN_DirTree& second = make_tree("second");
  EXPECT_TRUE(Library().multiple_trees);
  EXPECT_EQ(Library().notice_registrations, 1) << "registered once";
  ASSERT_NE(Library().notices, nullptr);
  // Notices are tied to the first window, and the later one does not take them over.
  EXPECT_EQ(Library().notices->window, first.hWnd());

  fs::create_directories(places.home + "/a.jpg");
  drop_files(second, text_of(second, "Home", 1), {places.home + "/a.jpg"});
  EXPECT_EQ(take_log(), std::vector<std::string>{}) << "only the first tree takes drops";

  // The first tree goes: the second stays alone, without drops or notices.
  trees.erase(trees.begin());
  EXPECT_FALSE(Library().multiple_trees);
  EXPECT_NE(Tree_Popup_Menu(), nullptr);
  const std::string stick = folder("media/anna/Stick").string();
  set_mounts(mount_line(stick, "vfat", "/dev/sdb1"));
  // The check still sees the changed table and returns true, but its notice is addressed to the
  // window that went.
  EXPECT_TRUE(Check_Mounts_Now());
  // Delivers the queued notice now; otherwise the empty log below would prove nothing.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(take_log(), std::vector<std::string>{}) << "a notice for a window gone does nothing";

  // With the last window gone the menu, the registration and the watching end together.
  trees.clear();
  EXPECT_EQ(Tree_Popup_Menu(), nullptr);
  EXPECT_EQ(Library().notice_registrations, 0);
  EXPECT_FALSE(Check_Mounts_Now()) << "the last tree stopped the watching";
  EXPECT_EQ(Library().window_count, 0);
}

TEST_F(Tree_Control_Test, DroppedFilesAreNamedToTheHostWhileItHandlesTheDrop) {
  ZAN_DirTree& tree = make_tree();
  const std::vector<std::string> files = {places.home + "/a b.jpg", places.home + "/c.png"};
  std::vector<std::vector<std::string>> named;
  // The files are read from inside the callback, the time at which a host can ask for them.
  sinks[0]->on_command = [&](std::int32_t, const std::string&) { named.push_back(tree.DroppedFiles()); };
  drop_files(tree, text_of(tree, "Home", 1), files);
  // Trash has a code of its own, 3, and comes without a path. The drop at a bare point after it
  // gives code 2, also with no path.
  drop_files(tree, text_of(tree, "Trash", 1), files);
  drop_files(tree, {100, 290}, files);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 2 " + places.home, "host command 3 ",
                                                   "host command 2 "}));
  EXPECT_EQ(named, (std::vector<std::vector<std::string>>{files, files, files}));
  EXPECT_TRUE(tree.DroppedFiles().empty()) << "only while the host handles the drop";
}

// Volumes under the media folders, mounted and unmounted as the watcher reports them.
class Tree_Notice_Test : public Tree_Control_Test {
 protected:
  Tree_Notice_Test() {
    stick = folder("media/anna/Stick").string();
    fs::create_directories(stick + "/DCIM");
  }
  // The text replaces the whole mount table, so an empty one unmounts everything. The assertion
  // demands that a change was noticed, and the posted notice is then delivered before returning. A
  // failed assertion leaves this helper, not the calling test.
  void mount(const std::string& table) {
    set_mounts(table);
    ASSERT_TRUE(Check_Mounts_Now());
    QCoreApplication::sendPostedEvents();
  }
  std::string stick;
};

// The alert, code 8, comes first in each case; a selection, code 1, follows if the options or the
// answer call for it.
TEST_F(Tree_Notice_Test, ANewVolumeIsReportedThenSelectedOrAskedAbout) {
  struct Case {
    const char* name;
    bool auto_select, prompt;
    int answer;  // 0: no question
    bool selected;
  } cases[] = {{"auto-select", true, false, 0, true},
               {"prompt, Yes", false, true, platform::vbYes, true},
               {"prompt, No", false, true, platform::vbNo, false},
               {"neither", false, false, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Library().options.Auto_Select_New_Media = c.auto_select;
    Library().options.Prompt_Select_New_Media = c.prompt;
    // Empties the table before the tree is made, so the volume is new again in each round.
    set_mounts("");
    ZAN_DirTree& tree = make_tree();
    ASSERT_EQ(tree.SetToDirectory(photos.c_str()), 0);
    take_log();
    // Scripted before the mount, because the question is asked while the notice is delivered. The
    // cases with answer 0 script no box.
    if (c.answer) script().expect_msgbox(kMedia_Question, c.answer);
    mount(mount_line(stick, "vfat", "/dev/sdb1"));
    std::vector<std::string> expected = {"host command 8 " + stick};
    if (c.selected) expected.push_back("host command 1 " + stick);
    EXPECT_EQ(take_log(), expected);
    EXPECT_EQ(tree.SelectedDirectory(), c.selected ? stick : photos);
    // Trees go before the sinks connected to them, and the next round starts with neither.
    trees.clear();
    sinks.clear();
  }
}

// The prompt option is on but no box is scripted. The volume is reported through the first tree
// alone, and its selection stays on Photos.
TEST_F(Tree_Notice_Test, WithTwoTreesNoQuestionIsAsked) {
  Library().options.Prompt_Select_New_Media = true;
  ZAN_DirTree& first = make_tree("first");
  make_tree("second");
  ASSERT_EQ(first.SetToDirectory(photos.c_str()), 0);
  mount(mount_line(stick, "vfat", "/dev/sdb1"));
  EXPECT_EQ(take_log(), std::vector<std::string>{"first command 8 " + stick});
  EXPECT_EQ(first.SelectedDirectory(), photos);
}

TEST_F(Tree_Notice_Test, AVanishedVolumeIsReportedAfterTheSelectionLeftIt) {
  // Mounted before the tree is made, so the volume is there from the start and its later loss is
  // the first change noticed.
  set_mounts(mount_line(stick, "vfat", "/dev/sdb1"));
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory((stick + "/DCIM").c_str()), 0);
  mount("");
  // The selection sat inside the volume, so it moves to the root first, and the alert follows once
  // the tree has let go of the path.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 ", "host command 9 " + stick}));
  EXPECT_EQ(row_in(tree, "Stick", 1), -1);

  // A volume the tree never showed: only the alert.
  mount(mount_line(stick, "vfat", "/dev/sdb1"));
  ASSERT_GE(row_in(tree, "Stick", 1), 0);
  // Takes the volume out of the tree while the table still lists it, so the unmount below concerns
  // a row that is already gone.
  tree.DirectoryAddedOrRemoved(stick.c_str(), VARIANT_FALSE);
  EXPECT_EQ(row_in(tree, "Stick", 1), -1);
  // Drops what the mount and the removal logged, leaving the unmount's own events.
  take_log();
  mount("");
  EXPECT_EQ(take_log(), std::vector<std::string>{"host command 9 " + stick});
}

// One mount lies outside the media folders and the other is a kernel file system. The helper
// asserts that both changes were noticed, so the silence comes from sorting them out, not from
// missing them.
TEST_F(Tree_Notice_Test, MountsElsewhereAreNoVolumes) {
  ZAN_DirTree& tree = make_tree();
  const auto before = rows_of(tree);
  const std::string srv = folder("srv/pictures").string();
  mount(mount_line(srv, "ext4", "/dev/vda1") + mount_line("/proc/sys/fs/binfmt_misc", "binfmt_misc", "none"));
  mount("");
  EXPECT_EQ(take_log(), std::vector<std::string>{});
  EXPECT_EQ(rows_of(tree), before);
}

}  // namespace
}  // namespace ferngate::test
