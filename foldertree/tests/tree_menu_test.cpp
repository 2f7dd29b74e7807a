// The shared popup menu and its commands on a tree: captions, ids and starting states; the
// items greyed while two trees live; the options that exclude each other or redraw the
// rows; which row a command acts on; the message for a command without a folder; Refresh.
#include "foldertree/menu_commands.h"

#include "foldertree/aliases.h"
#include "foldertree/tests/menu_fixture.h"
#include "foldertree/tree_colours.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"
#include "platform/forms/testing/test_support.h"

namespace ferngate::test {
namespace {

// Shows Home with Alpha and Beta in a 300 by 300 window, Beta selected. The six rows end far above
// the bottom, so the point (5, 295) used in the tests lies inside the view but on no row.
class Menu_Command_Test : public Menu_Test {
 protected:
  // The folders must be on disk before Set_To_Folder reads Home, and the drawing at the end gives
  // the pixel tests something to read.
  Menu_Command_Test() {
    fs::create_directories(places.home + "/Alpha");
    fs::create_directories(places.home + "/Beta");
    host.Show();
    window_handle = window.Create(host.hWnd(), platform::RECT{0, 0, 300, 300});
    device = std::make_unique<Device_Scope>(context.devices, window_handle, nullptr);
    Reset_Tree(context);
    Set_View_Size(context, 300, 300);
    Set_To_Folder(context, places.home + "/Beta", true, true, false);
    Draw_All(context);
  }
  ~Menu_Command_Test() override {
    device.reset();
    platform::DestroyWindow(window_handle);
  }
  // A point on row r: on its text, or that many pixels right of the text's end.
  struct Point {
    int x, y;
  };
  // Four pixels inside the text's right end and halfway down the row, so the point follows the
  // text when its width changes.
  Point on_text(int r) {
    const Tree_Rect row = Row_Rect(context, r);
    return {Text_Right(context, r) - 4, (row.top + row.bottom) / 2};
  }
  // Adding the 4 back makes the distance count from the text's end itself, which the 15 and 16
  // pixel cases need to be exact.
  Point right_of_text(int r, int pixels) {
    const Point p = on_text(r);
    return {p.x + 4 + pixels, p.y};
  }
  // Skips the popup and hands over the command as if it had been chosen there, with the point
  // where the menu was opened.
  void run(int id, Point p) { Run_Menu_Command(context, id, p.x, p.y); }

  Host_Form host;
  platform::RawWindow window;
  platform::HWND window_handle = nullptr;
  std::unique_ptr<Device_Scope> device;
};

// An indented line belongs to the submenu named above it, and a caption that opens a submenu
// carries no id.
TEST_F(Menu_Test, TheMenuShowsItsCaptionsIdsAndStartingStates) {
  EXPECT_EQ(shown_menu(), (std::vector<std::string>{
                              "Jump to Alias (grey)",
                              "  First Alias 32771",
                              "Alias Folder 32770",
                              "Delete Aliases 32778",
                              "Find Matches",
                              "  Folder's Open Subfolders 32780",
                              "  All Of Folder's Subfolders 32781",
                              "  Clear All Matches 32787",
                              "  -",
                              "  Show Most Recent Match 32783",
                              "-",
                              "New Folder 32784",
                              "Rename Folder 32776",
                              "Delete Folder 32779",
                              "Folder List 32777",
                              "Refresh 32785",
                              "-",
                              "Preferences",
                              "  Color Visited Folders 32786 (check)",
                              "  Auto-Select New Media 32788",
                              "  Prompt to Select New Media 32789",
                          }));
}

TEST_F(Menu_Test, WithTwoTreesTheHostsFolderCommandsButNewFolderAreGreyed) {
  // Jump to Alias is grey with one tree as well, so two trees add three lines to make four.
  const auto greyed = [&] {
    std::vector<std::string> out;
    for (const auto& line : shown_menu()) {
      if (line.ends_with("(grey)")) out.push_back(line);
    }
    return out;
  };
  Set_Multiple_Trees(true);
  EXPECT_TRUE(Library().multiple_trees);
  EXPECT_EQ(greyed(), (std::vector<std::string>{"Jump to Alias (grey)", "Rename Folder 32776 (grey)",
                                                "Delete Folder 32779 (grey)", "Folder List 32777 (grey)"}));
  // A menu loaded while two trees live shows them greyed too.
  Destroy_Tree_Menu();
  // The flag is set before this load, so the new menu has to take it from the library; the call
  // that clears it must then reach this reloaded menu too.
  Load_Tree_Menu();
  EXPECT_EQ(greyed().size(), 4u);
  Set_Multiple_Trees(false);
  EXPECT_EQ(greyed(), (std::vector<std::string>{"Jump to Alias (grey)"}));
}

TEST_F(Menu_Command_Test, TheTwoMediaOptionsExcludeEachOther) {
  const auto checks = [&] {
    const Tree_Options& o = Library().options;
    // Puts the options and the menu's check marks into one string so that they cannot disagree
    // unnoticed. With the automatic choice on, "auto " plus " |Auto" gives two spaces; substr
    // skips the submenu's indent and keeps four letters.
    std::string s = std::string(o.Auto_Select_New_Media ? "auto " : "") + (o.Prompt_Select_New_Media ? "prompt" : "");
    for (const auto& line : shown_menu()) {
      if (line.find("New Media") != std::string::npos && line.ends_with("(check)")) s += " |" + line.substr(2, 4);
    }
    return s;
  };
  // The steps build on one another: choosing the other option moves the check, and choosing the
  // one already set clears it, leaving neither.
  struct Step {
    int id;
    std::string after;
  } steps[] = {
      {kAuto_Select_Media_Command, "auto  |Auto"},
      {kPrompt_Select_Media_Command, "prompt |Prom"},
      {kAuto_Select_Media_Command, "auto  |Auto"},
      {kAuto_Select_Media_Command, ""},
      {kPrompt_Select_Media_Command, "prompt |Prom"},
      {kPrompt_Select_Media_Command, ""},
  };
  for (const auto& step : steps) {
    run(step.id, {0, 0});
    EXPECT_EQ(checks(), step.after) << step.id;
  }
}

TEST_F(Menu_Command_Test, TheDisplayOptionsToggleTheirChecksAndRedrawTheRows) {
  const int beta = row_of("Beta", 2);
  const int alpha = row_of("Alpha", 2);
  // Alpha was visited too, and is no longer selected: its text shows in the visited colour.
  Set_To_Folder(context, places.home + "/Alpha", true, true, false);
  // Going back to Beta takes the selection off Alpha, whose text is then drawn in the visited
  // colour and not as a selected row.
  Set_To_Folder(context, places.home + "/Beta", true, true, false);
  const auto visited_pixels = [&] {
    const Row_Parts p = [&] {
      context.view.nodes.Go_To_Row(alpha);
      Folder_Node& n = *context.view.nodes.Cursor_Node();
      return Row_Layout(context, alpha, n.depth, Node_Text_Width(context, n));
    }();
    int n = 0;
    for (int y = p.text.top; y <= p.text.bottom; ++y) {
      for (int x = p.text.left; x <= p.text.right; ++x) {
        // The visited colour (100, 0, 0) over white, smoothed: red above green, green and blue equal.
        const platform::COLORREF c = platform::test::backing_pixel(window, x, y);
        // Full (100, 0, 0) counts, as 100 is above 0 + 20, while white and black fail because red
        // equals green. The margin of 20 also drops the faintest edge pixels.
        n += platform::GetRValue(c) > platform::GetGValue(c) + 20 && platform::GetGValue(c) == platform::GetBValue(c);
      }
    }
    return n;
  };
  EXPECT_GT(visited_pixels(), 0);
  run(kColour_Visited_Command, on_text(beta));
  EXPECT_FALSE(Library().options.Colour_Visited_Folders);
  // Nothing here calls Draw_All after the command, so the command itself must have repainted the
  // rows.
  EXPECT_EQ(visited_pixels(), 0) << "redrawn at once";
  run(kColour_Visited_Command, on_text(beta));
  EXPECT_GT(visited_pixels(), 0);

  // visited_pixels moves the list's cursor to Alpha, so it has to be put on Beta again before the
  // node is fetched.
  context.view.nodes.Go_To_Row(beta);
  Folder_Node& node = *context.view.nodes.Cursor_Node();
  node.match_count = 3;
  node.newest_match = Match_Time{2001, 3, 1, 5, 15, 7, 9, 0};
  node.Text_Changed();
  // Taken after the count is set, so the growth checked below comes from the date alone.
  const int narrow = Text_Right(context, beta);
  run(kShow_Recent_Match_Command, on_text(beta));
  EXPECT_TRUE(Library().options.Show_Most_Recent_Match);
  EXPECT_GT(Text_Right(context, beta), narrow + 50) << "the row's text now carries the date";
  EXPECT_EQ(context.view.content_width, Text_Right(context, beta)) << "the scroll range follows";
  bool checked = false;
  for (const auto& line : shown_menu()) checked = checked || line == "  Show Most Recent Match 32783 (check)";
  EXPECT_TRUE(checked);
}

// A click up to 15 pixels past the text still means that row; at 16, or on empty space, the
// command goes to the selected Beta and no row is highlighted.
TEST_F(Menu_Command_Test, FolderCommandsActOnTheClickedRowOrFarRightOfItOnTheSelectedOne) {
  const int home = row_of("Home", 1), alpha = row_of("Alpha", 2);
  std::vector<int> hot_rows;
  // Notes the hot row at the moment the command arrives, because the highlight is gone once
  // Run_Menu_Command returns. The commands still go into the fixture's list.
  struct Hot_Recorder : Context_Owner {
    Node_List* list;
    std::vector<int>* hot;
    std::vector<Command>* commands;
    void Directory_Command(int id, const std::string& path) override {
      hot->push_back(list->Hot_Row());
      commands->push_back({id, path});
    }
  } recorder;
  recorder.list = &context.view.nodes;
  recorder.hot = &hot_rows;
  recorder.commands = &owner.commands;
  context.owner = &recorder;
  const std::string beta_path = places.home + "/Beta";
  struct Case {
    int id;
    Point at;
    Command raised;
    int hot_row;
  } cases[] = {
      {kNew_Folder_Command, on_text(alpha), {New_Dir_Command_e, places.home + "/Alpha"}, alpha},
      {kRename_Folder_Command, right_of_text(alpha, 15), {Rename_Dir_Command_e, places.home + "/Alpha"}, alpha},
      {kNew_Folder_Command, right_of_text(alpha, 16), {New_Dir_Command_e, beta_path}, -1},
      {kDelete_Folder_Command, {5, 295}, {Delete_Dir_Command_e, beta_path}, -1},
      {kFolder_List_Command, on_text(home), {Folder_List_Dir_Command_e, places.home}, home},
      {kFolder_List_Command, on_text(0), {Folder_List_Dir_Command_e, ""}, 0},
  };
  for (const auto& c : cases) {
    owner.commands.clear();
    hot_rows.clear();
    run(c.id, c.at);
    EXPECT_EQ(owner.commands, std::vector<Command>{c.raised}) << c.id << " at " << c.at.x << "," << c.at.y;
    EXPECT_EQ(hot_rows, std::vector<int>{c.hot_row}) << "highlighted while it runs";
    EXPECT_EQ(context.view.nodes.Hot_Row(), -1) << "and no longer after";
  }
  // The recorder is a local, so the context must stop pointing at it before the test ends.
  context.owner = &owner;
}

// After the reset neither the clicked point nor the selection gives a folder, so each of the seven
// commands must show its message and raise nothing.
TEST_F(Menu_Command_Test, ACommandThatNeedsAFolderWithoutOneSaysSo) {
  Reset_Tree(context);  // nothing selected
  for (int id : {kNew_Folder_Command, kAlias_Folder_Command, kOpen_Subfolders_Command, kAll_Subfolders_Command,
                 kRename_Folder_Command, kDelete_Folder_Command, kFolder_List_Command}) {
    // The answer is queued before the command runs, one for each pass, since the message box comes
    // up inside run.
    script().expect_msgbox(kNeeds_A_Folder, platform::vbOK);
    run(id, {5, 295});
  }
  EXPECT_TRUE(owner.commands.empty());
  // Trash is a row but has no path to alias, so clicking it brings a different message.
  script().expect_msgbox(kNo_Physical_Location, platform::vbOK);
  run(kAlias_Folder_Command, on_text(row_of("Trash", 1)));
  // Neither the commands without a folder nor ids the menu does not hold say anything.
  run(kClear_Matches_Command, {5, 295});
  run(12345, {5, 295});
  run(kFirst_Alias_Command, {5, 295});
  EXPECT_TRUE(owner.commands.empty());
}

// Gamma and Inner are made after the tree was read, so they can appear only through a refresh.
// Refreshing on Alpha finds Inner but leaves Gamma out, as Home is not read again.
TEST_F(Menu_Command_Test, RefreshFromEmptySpaceRebuildsTheTreeAndOnARowRereadsThatFolder) {
  fs::create_directories(places.home + "/Gamma");
  fs::create_directories(places.home + "/Alpha/Inner");
  run(kRefresh_Command, on_text(row_of("Alpha", 2)));
  EXPECT_EQ(rows(), (std::vector<std::string>{"0 Desktop", "1 Home", "2 Alpha", "2 Beta *", "1 File System",
                                              "1 Trash"}))
      << "only Alpha is read again";
  context.view.nodes.Go_To_Row(row_of("Alpha", 2));
  // Alpha stays closed, so Inner shows in no row and has to be looked for among the child nodes.
  ASSERT_NE(context.view.nodes.Cursor_Node()->first_child, nullptr);
  EXPECT_EQ(context.view.nodes.Cursor_Node()->first_child->name, "Inner");

  run(kRefresh_Command, {5, 295});
  EXPECT_EQ(rows(), (std::vector<std::string>{"0 Desktop", "1 Home", "2 Alpha", "2 Beta *", "2 Gamma",
                                              "1 File System", "1 Trash"}));
  EXPECT_TRUE(owner.commands.empty()) << "the same folder is selected: no Select";
}

}  // namespace
}  // namespace ferngate::test
