/*
 * Drives the album's page operations against the fixture's album, controls, film strip, selection
 * and catalogue, and compares whole pages as lists of picture keys. A test typically sets that
 * shared state, calls the operations object and reads the same state back, so the order of steps
 * matters and later blocks often build on pages left by earlier ones. Pages, slots, cells and
 * template positions count from 1 in the calls, while the vectors behind them are indexed from 0.
 * An empty slot reads as -1 in the key lists.
 */
#include "print/page_operations.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print/tests/album_fixture.h"

namespace korvo {
namespace {

using Keys = std::vector<std::int32_t>;
using test::Four_Cells;
using test::One_Cell;
using test::Six_Cells;
using test::Slot_Keys;

class AlbumOperations : public test::Album_Fixture {
 protected:
  // Gives one key list per page in album order, so a single comparison checks the page count, the
  // cells on each page and where each picture went.
  std::vector<Keys> Album_Keys() const {
    std::vector<Keys> pages;
    for (const Album_Page& page : album.Pages) pages.push_back(Slot_Keys(page));
    return pages;
  }
  // Counts from the start of the test, not from the last edit, so an expected value is a running
  // total.
  std::int32_t Refreshes() const {
    return static_cast<std::int32_t>(zoom.Calls_Of("Refresh").size());
  }
};

TEST_F(AlbumOperations, FlowPlacesEveryHeldPictureItsNumberOfTimes) {
  // With series set, series_count gives the copies of each picture and repeat is ignored: the
  // third row has repeat 7 but expects three copies.
  struct Case {
    const char* what;
    Keys held;
    std::int32_t template_position;
    std::int32_t repeat;
    bool series;
    std::int32_t series_count;
    float series_minimum, series_maximum;
    std::vector<Keys> pages;
    std::vector<float> first_page_gammas;
  };
  // Five pictures on four cells need a second page, whose three spare slots stay -1. A series of
  // three from 0.5 to 1.5 steps by (1.5 - 0.5) / (3 - 1) = 0.5 and starts again for the next
  // picture. A series of one has no step and uses the minimum, 0.75; the slot left empty keeps
  // gamma 1.
  const std::vector<Case> cases = {
      {"five pictures on four cells", {1, 2, 3, 4, 5}, Four_Cells, 1, false, 0, 0.5f, 2.0f,
       {{1, 2, 3, 4}, {5, -1, -1, -1}}, {1, 1, 1, 1}},
      {"repeat count 3", {1, 2}, Six_Cells, 3, false, 0, 0.5f, 2.0f, {{1, 1, 1, 2, 2, 2}},
       {1, 1, 1, 1, 1, 1}},
      {"gamma series of three", {1, 2}, Six_Cells, 7, true, 3, 0.5f, 1.5f, {{1, 1, 1, 2, 2, 2}},
       {0.5f, 1.0f, 1.5f, 0.5f, 1.0f, 1.5f}},
      {"gamma series of one copy", {1, 2, 3}, Four_Cells, 1, true, 1, 0.75f, 3.0f,
       {{1, 2, 3, -1}}, {0.75f, 0.75f, 0.75f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.held);
    album.Repeat_Count = c.repeat;
    controls.gamma_series = c.series;
    album.Series_Count = c.series_count;
    album.Series_Minimum_Gamma = c.series_minimum;
    album.Series_Maximum_Gamma = c.series_maximum;
    // The order and the rotation are set on the controls and must be copied to each page made.
    controls.layout_order = Layout_TBRL;
    controls.optimize_rotation = 270;
    // A leftover anchor and an emptied tooltip make the resets visible: the new pages are
    // unmarked, so the anchor must become -1 and the tooltip must speak of all pages again.
    album.Mark_Anchor = 1;
    controls.print_tooltip = "";
    ASSERT_TRUE(operations.Apply_Template_To_All_Pages(c.template_position));
    EXPECT_EQ(Album_Keys(), c.pages);
    std::vector<float> gammas;
    // Gammas are read in slot order from page 1 only, which lines them up with the first key list
    // of the row.
    for (const Page_Slot& slot : album.Page(1).Slots) gammas.push_back(slot.Gamma);
    EXPECT_EQ(gammas, c.first_page_gammas);
    // A template position is one more than its catalogue index.
    const Page_Template& chosen =
        state.Catalogue[static_cast<std::size_t>(c.template_position - 1)];
    for (const Album_Page& page : album.Pages) {
      EXPECT_EQ(page.Template_ID, chosen.ID);
      EXPECT_EQ(page.Orientation, chosen.Orientation);
      EXPECT_EQ(page.Layout_Order, Layout_TBRL);
      EXPECT_EQ(page.Optimize_Rotation, 270);
      EXPECT_FALSE(page.Selected);
    }
    EXPECT_EQ(album.Reflow_Cell_Count, chosen.Cell_Count());
    EXPECT_EQ(album.Mark_Anchor, -1);
    EXPECT_EQ(controls.print_tooltip, "Print all pages");
    EXPECT_TRUE(controls.layout_panel_visible);
  }
}

TEST_F(AlbumOperations, FlowRefusesWhatItCannotLayOut) {
  Hold({1, 2, 3});
  ASSERT_TRUE(operations.Apply_Template_To_All_Pages(Four_Cells));
  const std::vector<Keys> before = Album_Keys();

  // The refused position hides the layout panel that a successful flow shows, but the pages
  // already in the album stay as they were.
  ASSERT_FALSE(operations.Apply_Template_To_All_Pages(-1));
  EXPECT_FALSE(controls.layout_panel_visible);
  EXPECT_EQ(Album_Keys(), before);

  Page_Template empty;
  empty.ID = "Custom-empty";
  empty.Kind = Template_Custom;
  state.Catalogue.push_back(empty);
  // The catalogue starts with 20 templates, so the one just added has position 21. It has no
  // cells, and a flow onto it could never place a picture; both ways of applying it must refuse.
  EXPECT_FALSE(operations.Apply_Template_To_All_Pages(21));
  EXPECT_FALSE(operations.Apply_Template_To_Page(1, 21));
  EXPECT_EQ(Album_Keys(), before);
  EXPECT_EQ(album.Reflow_Cell_Count, 4);

  // A mistyped repeat count would need billions of pages.
  album.Repeat_Count = 2'000'000'000;
  // The expected message box is registered before the call that raises it. Three pictures times
  // 2,000,000,000 copies is 6,000,000,000, more than a 32-bit count can hold, so the limit has to
  // be tested without overflowing.
  script().expect_msgbox("The album would need more than 100,000 pages. Nothing was changed.",
                         platform::vbOK);
  EXPECT_FALSE(operations.Apply_Template_To_All_Pages(One_Cell));
  EXPECT_EQ(Album_Keys(), before);

  // So would a gamma series of that many copies; 100,000 pages are still made.
  album.Repeat_Count = 1;
  controls.gamma_series = true;
  album.Series_Count = 2'000'000'000;
  script().expect_msgbox("more than 100,000 pages", platform::vbOK);
  // Six cells a page do not help: 6,000,000,000 copies still need 1,000,000,000 pages.
  EXPECT_FALSE(operations.Apply_Template_To_All_Pages(Six_Cells));
  EXPECT_EQ(Album_Keys(), before);
  // This is exactly the limit: one picture times 100,000 copies on one cell gives 100,000 pages,
  // and only more than that is refused.
  album.Series_Count = 100'000;
  Hold({1});
  EXPECT_TRUE(operations.Apply_Template_To_All_Pages(One_Cell));
  EXPECT_EQ(album.Page_Count(), 100'000);

  Hold({});
  // The panel is hidden by hand first, to show that a flow with no held pictures still brings it
  // up, although it returns false and leaves the 100,000 pages alone.
  controls.layout_panel_visible = false;
  EXPECT_FALSE(operations.Apply_Template_To_All_Pages(Four_Cells));
  EXPECT_TRUE(controls.layout_panel_visible);
  EXPECT_EQ(album.Page_Count(), 100'000);
}

// Covers what happens to the following pages when one page gets more or fewer cells. Pages before
// the changed one keep their pictures, and those after it are refilled in order.
TEST_F(AlbumOperations, ApplyingToOnePageMovesItsPicturesAlong) {
  struct Case {
    const char* what;
    std::int32_t full_pages;  // of four cells
    std::int32_t page;
    std::int32_t template_position;
    std::vector<Keys> clear;  // slots emptied before, per page (1-based slot numbers)
    std::vector<Keys> pages;
  };
  // In the first row page 2 held 5 to 8 and now has one cell, so it keeps 5; the other three join
  // 9 to 12, and these seven pictures need two four-cell pages. In the fourth row page 2 is empty
  // and page 3 holds 9 and 10, so six cells on page 1 take everything and both later pages go. In
  // the last row the gap left by picture 2 closes and 5 moves up from page 2.
  const std::vector<Case> cases = {
      {"one cell on page 2 of three", 3, 2, One_Cell, {},
       {{1, 2, 3, 4}, {5}, {6, 7, 8, 9}, {10, 11, 12, -1}}},
      {"as many cells as pictures", 3, 2, Four_Cells, {},
       {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
      {"more cells pull pictures forward", 3, 1, Six_Cells, {},
       {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10}, {11, 12, -1, -1}}},
      {"the pages no longer needed go", 3, 1, Six_Cells, {{}, {1, 2, 3, 4}, {3, 4}},
       {{1, 2, 3, 4, 9, 10}}},
      {"an empty page stays empty", 2, 2, Six_Cells, {{}, {1, 2, 3, 4}},
       {{1, 2, 3, 4}, {-1, -1, -1, -1, -1, -1}}},
      {"pictures of an emptied slot close up", 2, 1, Four_Cells, {{2}},
       {{1, 3, 4, 5}, {6, 7, 8, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make_Full_Pages(Four_Cells, c.full_pages);
    // The clear list may be shorter than the album; pages beyond its end stay full.
    for (std::size_t p = 0; p < c.clear.size(); ++p) {
      for (std::int32_t s : c.clear[p]) {
        album.Pages[p].Slots[static_cast<std::size_t>(s - 1)].Picture_Key = Empty_Slot_Key;
      }
    }
    // The first slot is marked before the call, so that the check further down can tell whether
    // turn and gamma moved with the picture.
    album.Page(c.page).Slots[0].Rotation = 90;
    album.Page(c.page).Slots[0].Gamma = 1.25f;
    ASSERT_TRUE(operations.Apply_Template_To_Page(c.page, c.template_position));
    EXPECT_EQ(Album_Keys(), c.pages);
    const Page_Template& chosen =
        state.Catalogue[static_cast<std::size_t>(c.template_position - 1)];
    EXPECT_EQ(album.Page(c.page).Template_ID, chosen.ID);
    EXPECT_EQ(album.Page(c.page).Orientation, chosen.Orientation);
    for (std::int32_t p = 1; p <= album.Page_Count(); ++p) {
      if (p != c.page) {
        // This also covers pages added for the overflow, such as page 4 of the first row: they
        // take the four-cell template of the pages around them, not the one just applied.
        EXPECT_EQ(album.Page(p).Template_ID, "4L-2Cx2R") << "page " << p;
      }
    }
    // The turned picture travels with its turn and gamma.
    if (album.Page(c.page).Slots[0].Picture_Key > 0) {
      // Reached only when the first slot holds a picture; in the row with an empty page its key is
      // -1 and there is nothing to carry along.
      EXPECT_EQ(album.Page(c.page).Slots[0].Rotation, 90);
      EXPECT_EQ(album.Page(c.page).Slots[0].Gamma, 1.25f);
    }
  }
  // Valid pages run from 1 to the page count and template positions start at 1, so both neighbours
  // of the page range and position 0 are refused.
  EXPECT_FALSE(operations.Apply_Template_To_Page(0, One_Cell));
  EXPECT_FALSE(operations.Apply_Template_To_Page(album.Page_Count() + 1, One_Cell));
  EXPECT_FALSE(operations.Apply_Template_To_Page(1, 0));
}

TEST_F(AlbumOperations, AppliesTheChosenTemplateAsTheApplyToPanelSays) {
  Make_Full_Pages(Four_Cells, 2);
  album.Current_Page = 2;
  controls.selected_template = One_Cell;
  controls.apply_to_all = false;
  operations.Apply_Selected_Template();
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{1, 2, 3, 4}, {5}, {6, 7, 8, -1}}));
  // The log is compared in order as well as in content. Applying to one page keeps the current
  // page, so the label is updated without "first".
  EXPECT_EQ(controls.calls, (std::vector<std::string>{"Update_Page_Label", "Show_Orientation 2",
                                                      "Place_Preview_Controls"}));
  EXPECT_EQ(album.Current_Page, 2);

  controls.calls.clear();
  controls.selected_template = 2;  // "2P", portrait
  controls.apply_to_all = true;
  operations.Apply_Selected_Template();
  // The eight pictures of two full four-cell pages are laid out again at two a page, which gives
  // four pages and takes the user back to page 1.
  EXPECT_EQ(album.Page_Count(), 4);
  EXPECT_EQ(album.Current_Page, 1);
  EXPECT_EQ(controls.calls,
            (std::vector<std::string>{"Update_Page_Label first", "Show_Orientation 1",
                                      "Place_Preview_Controls"}));

  controls.calls.clear();
  // With no template chosen, nothing is called on the controls and the album keeps its four pages.
  controls.selected_template = -1;
  operations.Apply_Selected_Template();
  EXPECT_TRUE(controls.calls.empty());
  EXPECT_EQ(album.Page_Count(), 4);
}

TEST_F(AlbumOperations, PagesGoThroughTheClipboard) {
  Make_Full_Pages(Four_Cells, 1);
  album.Current_Page = 1;
  // An album must not lose its only page, and the refused copy and cut must leave nothing behind,
  // or the paste below would succeed.
  EXPECT_FALSE(operations.Copy_Album_Page()) << "the only page";
  EXPECT_FALSE(operations.Cut_Album_Page()) << "the only page";
  EXPECT_FALSE(operations.Paste_Album_Page(1)) << "an empty clipboard";

  Make_Full_Pages(Four_Cells, 3);
  album.Current_Page = 3;
  // Cutting page 3 leaves two pages but does not touch Current_Page, which then points past the
  // end until the caller corrects it.
  ASSERT_TRUE(operations.Cut_Album_Page());
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
  EXPECT_EQ(album.Current_Page, 3) << "the caller moves back";
  // The number given is the place the pasted page takes, so pasting at 1 pushes the others back by
  // one.
  ASSERT_TRUE(operations.Paste_Album_Page(1));
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{9, 10, 11, 12}, {1, 2, 3, 4}, {5, 6, 7, 8}}));
  album.Current_Page = 2;
  ASSERT_TRUE(operations.Copy_Album_Page());
  album.Page(2).Slots[0].Picture_Key = 99;  // the clipboard holds a copy
  // With three pages the valid places are 1 to 4, where 4 means after the last page.
  EXPECT_FALSE(operations.Paste_Album_Page(0));
  EXPECT_FALSE(operations.Paste_Album_Page(5));
  ASSERT_TRUE(operations.Paste_Album_Page(4));
  // Pasting does not empty the clipboard. The second paste takes place 4 again and moves the first
  // one to place 5; both carry key 1, not the 99 written after the copy.
  ASSERT_TRUE(operations.Paste_Album_Page(4));
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{9, 10, 11, 12}, {99, 2, 3, 4}, {5, 6, 7, 8},
                                             {1, 2, 3, 4}, {1, 2, 3, 4}}));
}

TEST_F(AlbumOperations, InsertsAnEmptyPageFromTheChosenTemplate) {
  Make_Full_Pages(Four_Cells, 2);
  // The mark belongs to the page and not to its number, so after an insert at 1 it must be found
  // on page 2.
  album.Page(1).Selected = true;
  controls.selected_template = Six_Cells;
  controls.layout_order = Layout_BTLR;
  controls.optimize_rotation = 0;
  // Two pages allow places 1 to 3, so 0 and 4 lie just outside.
  EXPECT_FALSE(operations.Insert_Album_Page(0));
  EXPECT_FALSE(operations.Insert_Album_Page(4));
  ASSERT_TRUE(operations.Insert_Album_Page(3));
  // Inserting at the end first keeps the numbers of the two old pages; this second insert then
  // moves them to 2 and 3.
  ASSERT_TRUE(operations.Insert_Album_Page(1));
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{-1, -1, -1, -1, -1, -1}, {1, 2, 3, 4},
                                             {5, 6, 7, 8}, {-1, -1, -1, -1, -1, -1}}));
  const Album_Page& inserted = album.Page(1);
  EXPECT_EQ(inserted.Template_ID, "6L-3Cx2R");
  EXPECT_EQ(inserted.Layout_Order, Layout_BTLR);
  EXPECT_EQ(inserted.Optimize_Rotation, 0);
  EXPECT_FALSE(inserted.Selected);
  EXPECT_TRUE(album.Page(2).Selected);
  // Without a chosen template there are no cells to build a page from, so the insert fails even at
  // a valid place.
  controls.selected_template = -1;
  EXPECT_FALSE(operations.Insert_Album_Page(1));
}

TEST_F(AlbumOperations, TakesKeysIntoTheFilmStripAndLocksThem) {
  const std::int32_t a = program.Key(1), b = program.Key(2), c = program.Key(3);
  Keys first = {a, b, c};
  operations.Append_Picture_Keys(first, 3, 0);
  Keys more = {7, 8, 9};
  // Position 2 makes the first new key the second button, and the keys from there on move back
  // behind the new ones. The strip and the held list must keep the same order.
  operations.Append_Picture_Keys(more, 3, 2);
  EXPECT_EQ(strip.Ids(), (Keys{a, 7, 8, 9, b, c}));
  EXPECT_EQ(state.Held_Picture_Keys, (Keys{a, 7, 8, 9, b, c}));
  EXPECT_EQ(state.Held_Picture_Count, 6);
  EXPECT_EQ(strip.buttons[0].tooltip, program.paths[0]);
  EXPECT_NE(strip.buttons[0].picture.get(), nullptr);
  // Automatic painting is off while buttons are added and on again afterwards, and the updating
  // flag is cleared as well; left set, either would disturb later work on the strip.
  EXPECT_FALSE(strip.added_while_painting);
  EXPECT_TRUE(strip.auto_paint);
  EXPECT_FALSE(state.Updating_Controls);
  for (std::int32_t key : {a, b, c}) EXPECT_TRUE(program.form.Test_Picture_Key_Locked(key));

  // Held keys and a key given twice are set to 0 in the caller's list; 0 and -4 are skipped.
  Keys again = {c, 10, 0, 10, -4, 8, 11};
  // The count of 6 ends before the last entry, so 11 is neither added nor changed. Position -1
  // puts the one accepted key, 10, at the end of the strip.
  operations.Append_Picture_Keys(again, 6, -1);
  EXPECT_EQ(again, (Keys{0, 10, 0, 0, -4, 0, 11}));
  EXPECT_EQ(strip.Ids(), (Keys{a, 7, 8, 9, b, c, 10}));
  Keys none = {12};
  // The count decides and not the length of the list: 12 is there, but zero keys are taken.
  operations.Append_Picture_Keys(none, 0, 1);
  EXPECT_EQ(strip.Ids().size(), 7u);

  // After the pictures were released, their keys are taken again.
  strip.buttons.clear();
  // Only the count is reset and the old keys remain in Held_Picture_Keys. They must no longer pass
  // for held ones, or b would be set to 0 here.
  state.Held_Picture_Count = 0;
  Keys released = {b};
  operations.Append_Picture_Keys(released, 1, 0);
  EXPECT_EQ(released, (Keys{b}));
  EXPECT_EQ(state.Held_Picture_Keys, (Keys{b}));
  EXPECT_EQ(state.Held_Picture_Count, 1);
}

TEST_F(AlbumOperations, MarksPagesWithShiftAndCtrl) {
  struct Click {
    std::int32_t page, button, shift;
    std::vector<bool> marked;
    std::int32_t anchor;
    const char* tooltip;
  };
  // The rows are one running sequence, each starting from the marks of the row before. Bits 1, 2
  // and 4 are Shift, Ctrl and Alt. Shift marks the range from the anchor to the page and drops the
  // rest: with anchor 2, page 4 gives 2 to 4, then page 1 gives 1 to 2. Ctrl toggles one page and
  // keeps an existing anchor. A plain click marks one page and moves the anchor there. Unmarking
  // the last page clears the anchor, so the next Ctrl click sets it anew.
  const std::vector<Click> clicks = {
      {2, 1, 1, {false, true, false, false}, 2, "Print selected pages"},  // no anchor yet
      {4, 1, 1, {false, true, true, true}, 2, "Print selected pages"},
      {1, 1, 1, {true, true, false, false}, 2, "Print selected pages"},
      {3, 1, 2, {true, true, true, false}, 2, "Print selected pages"},
      {3, 2, 0, {true, true, true, false}, 2, "Print selected pages"},  // right button
      {3, 1, 4, {true, true, true, false}, 2, "Print selected pages"},  // Alt
      {3, 1, 0, {false, false, true, false}, 3, "Print selected pages"},
      {3, 1, 2, {false, false, false, false}, -1, "Print all pages"},
      {1, 1, 2, {true, false, false, false}, 1, "Print selected pages"},
  };
  Make_Full_Pages(Four_Cells, 4);
  for (const Click& click : clicks) {
    SCOPED_TRACE("page " + std::to_string(click.page) + " shift " + std::to_string(click.shift));
    // Mark_Pages takes no page number and works on the current page, so this has to be set before
    // the call.
    album.Current_Page = click.page;
    operations.Mark_Pages(click.button, click.shift);
    std::vector<bool> marked;
    for (const Album_Page& page : album.Pages) marked.push_back(page.Selected);
    EXPECT_EQ(marked, click.marked);
    EXPECT_EQ(album.Mark_Anchor, click.anchor);
    // A right click leaves the marks alone, so its row does not compare the tooltip. A left click
    // with Alt changes no mark either, yet must still bring the label up to date.
    if (click.button == 1) {
      EXPECT_EQ(controls.print_tooltip, click.tooltip);
      EXPECT_EQ(controls.calls.back(), "Update_Page_Label");
    }
  }
}

TEST_F(AlbumOperations, SavedPageFillsItsCellsInCellOrder) {
  Make_Full_Pages(Four_Cells, 1);
  // The orientation is changed on the page itself, so the saved template has to take it from
  // there.
  album.Page(1).Orientation = Orientation_Portrait;
  EXPECT_FALSE(operations.Save_Page_As_Custom_Template(0));
  EXPECT_FALSE(operations.Save_Page_As_Custom_Template(2));
  ASSERT_EQ(state.Catalogue.size(), 20u);
  // The clock counts days since 30 December 1899, with the time as a fraction of a day: 13:04:05
  // is 47,045 of 86,400 seconds. A fixed time makes the id below predictable.
  clock().set_time(45000.0 + (13 * 3600 + 4 * 60 + 5) / 86400.0);  // 15 March 2023 13:04:05
  ASSERT_TRUE(operations.Save_Page_As_Custom_Template(1));
  ASSERT_TRUE(operations.Save_Page_As_Custom_Template(1));
  ASSERT_EQ(state.Catalogue.size(), 22u);
  const Page_Template& saved = state.Catalogue[20];
  EXPECT_EQ(saved.ID, "Custom-20230315-130405");
  EXPECT_EQ(saved.Kind, Template_Custom);
  EXPECT_EQ(saved.Name, "");
  EXPECT_EQ(saved.Orientation, Orientation_Portrait);
  ASSERT_EQ(saved.Cell_Count(), 4);
  EXPECT_FLOAT_EQ(saved.Cells[3].Left, 0.5f);
  // The grid puts the first picture bottom left under LRBT; the saved template top left.
  const std::int32_t grid_cell = Find_Cell_By_Sequence(album.Page(1).Cells, 4, 1, Layout_LRBT);
  const std::int32_t saved_cell = Find_Cell_By_Sequence(saved.Cells, 4, 1, Layout_LRBT);
  EXPECT_EQ(grid_cell, 3);
  EXPECT_EQ(saved_cell, 1);
  EXPECT_EQ(saved.Cells[0].Left, 0.0f);
  EXPECT_EQ(saved.Cells[0].Top, 0.0f);

  // Two saves in the same second are told apart.
  const Page_Template& second = state.Catalogue[21];
  EXPECT_EQ(second.ID, "Custom-20230315-130405-2");
  // The result is a position counted from 1, so index 20 is found as 21, and the search ignores
  // upper and lower case.
  EXPECT_EQ(Find_Template(state.Catalogue, saved.ID), 21);
  EXPECT_EQ(Find_Template(state.Catalogue, "custom-20230315-130405-2"), 22);
}

TEST_F(AlbumOperations, CustomIdsSkipEveryIdInUse) {
  Template_Catalogue catalogue = Build_Template_Catalogue();
  std::vector<Album_Page> pages(2);
  const double noon = 36526.5;  // 1 January 2000, 12:00
  EXPECT_EQ(New_Custom_Template_ID(catalogue, pages, noon), "Custom-20000101-120000");
  // Ids are looked up in the catalogue and on the album's pages, ignoring case. The plain id is
  // taken in the catalogue and the endings -2 and -3 on the pages, so -4 is the first one free.
  catalogue.push_back({});
  catalogue.back().ID = "CUSTOM-20000101-120000";
  pages[0].Template_ID = "Custom-20000101-120000-2";
  pages[1].Template_ID = "custom-20000101-120000-3";
  EXPECT_EQ(New_Custom_Template_ID(catalogue, pages, noon), "Custom-20000101-120000-4");
}

TEST_F(AlbumOperations, EditsThePagesOwnCells) {
  Make_Full_Pages(Four_Cells, 2);
  // The reference stays good through the whole test because the edits change cells and slots of
  // this page but add or remove no pages.
  Album_Page& page = Edit_Cells_Of(2, 1000, 2000);
  page.Area_Left = 100;
  page.Area_Top = 200;
  page.Cell_Gap = 20;
  selection.left = 150;
  selection.top = 260;
  selection.right = 649;
  selection.bottom = 1259;

  selection.id = 2;
  operations.Set_Cell_From_Selection();
  ASSERT_EQ(page.Slot_Count(), 4);
  const Template_Cell& cell = page.Cells[1];
  // Half the gap of 20 is added on each side before dividing by the area: left is (150 - 100 - 10)
  // / 1000 = 0.04 and top (260 - 200 - 10) / 2000 = 0.025. Right and bottom belong to the
  // selection, so it is 649 - 150 + 1 = 500 wide and the cell 520 / 1000 = 0.52; the height is
  // 1020 / 2000 = 0.51.
  EXPECT_FLOAT_EQ(cell.Left, 0.04f);
  EXPECT_FLOAT_EQ(cell.Top, 0.025f);
  EXPECT_FLOAT_EQ(cell.Width, 0.52f);
  EXPECT_FLOAT_EQ(cell.Height, 0.51f);
  // The preview rectangle stays in the selection's own units and leaves out the gap.
  EXPECT_EQ(std::vector<float>({cell.Preview_Left, cell.Preview_Top, cell.Preview_Width,
                                cell.Preview_Height}),
            std::vector<float>({150, 260, 500, 1000}));
  // An edit numbers the cells in stored order, so even under LRBT the k-th picture goes to cell k
  // and no picture changes its cell.
  for (std::int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(Find_Cell_By_Sequence(page.Cells, 4, k, Layout_LRBT), k);
  }
  EXPECT_EQ(page.Template_Kind, Template_Custom);
  // Finding the prefix at position 0 means that the id starts with it; the rest depends on the
  // time.
  EXPECT_EQ(page.Template_ID.rfind("Custom-", 0), 0u);
  EXPECT_EQ(Slot_Keys(page), (Keys{5, 6, 7, 8}));
  EXPECT_EQ(Refreshes(), 1);

  // A new shape adds a cell and an empty slot and is named after it.
  selection.id = 0;
  // Id 0 stands for a shape that has no cell yet. The new cell's number is written back to the
  // selection, so that further edits of the shape reach cell 5.
  operations.Set_Cell_From_Selection();
  EXPECT_EQ(page.Slot_Count(), 5);
  EXPECT_EQ(page.Cells.size(), 5u);
  EXPECT_EQ(selection.id, 5);
  EXPECT_EQ(page.Slots[4].Picture_Key, Empty_Slot_Key);
  EXPECT_EQ(page.Slots[4].Gamma, 1.0f);

  // Deleting removes the cell with its picture.
  selection.id = 1;
  operations.Delete_Selected_Cell();
  EXPECT_EQ(Slot_Keys(page), (Keys{6, 7, 8, -1}));
  EXPECT_EQ(page.Cells.size(), 4u);
  // The cell edited above was number 2 and has moved to the front, together with picture 6. The
  // sequence numbers close up as well, so the last cell is now 4 in the other orders too.
  EXPECT_EQ(page.Cells[0].Left, 0.04f);
  EXPECT_EQ(page.Cells[3].Sequence_Number(Layout_TBRL), 4);
  EXPECT_EQ(selection.id, 0);
  EXPECT_EQ(album.Page(1).Slot_Count(), 4) << "other pages keep their cells";
}

TEST_F(AlbumOperations, TheOnlyCellGoesAndANewOneIsDrawn) {
  Make_Full_Pages(One_Cell, 1);
  Album_Page& page = Edit_Cells_Of(1, 100, 100);
  selection.id = 1;
  operations.Delete_Selected_Cell();
  EXPECT_EQ(page.Slot_Count(), 0);
  EXPECT_TRUE(page.Cells.empty());
  // Deleting has reset the selection's id to 0, so this shape becomes a new cell. From 0 to 49
  // inclusive is 50 of 100, hence a width of 0.5.
  selection.right = 49;
  selection.bottom = 24;
  operations.Set_Cell_From_Selection();
  ASSERT_EQ(page.Slot_Count(), 1);
  ASSERT_EQ(page.Cells.size(), 1u);
  EXPECT_EQ(page.Slots[0].Picture_Key, Empty_Slot_Key);
  EXPECT_FLOAT_EQ(page.Cells[0].Width, 0.5f);
  // A single cell comes first in each of the six layout orders.
  EXPECT_EQ(page.Cells[0].Sequence, (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
}

TEST_F(AlbumOperations, CellEditsThatCannotApplyChangeNothing) {
  Make_Full_Pages(Four_Cells, 1);
  album.Current_Page = 1;
  Album_Page& page = album.Page(1);
  // A copy and not a reference, so it still shows the old state after the edits.
  const Album_Page before = page;
  controls.edit_mode = 2;
  struct Case {
    const char* what;
    std::int32_t edit_mode;
    float area_width;
    std::int32_t selection_id;
  };
  // Each row breaks one condition. A width of 0 matters most, since cell sizes are fractions of
  // the drawn area and would be divided by zero.
  for (const Case& c : std::vector<Case>{{"picture layout mode", 1, 500, 1},
                                         {"page not drawn yet", 2, 0, 1},
                                         {"a cell of another page", 2, 500, 5},
                                         {"a negative id", 2, 500, -1}}) {
    SCOPED_TRACE(c.what);
    controls.edit_mode = c.edit_mode;
    page.Area_Width = c.area_width;
    page.Area_Height = 500;
    selection.id = c.selection_id;
    operations.Set_Cell_From_Selection();
    EXPECT_EQ(page.Template_ID, before.Template_ID);
    EXPECT_EQ(page.Slot_Count(), 4);
    EXPECT_EQ(page.Cells[0].Width, before.Cells[0].Width);
  }
  controls.edit_mode = 2;
  selection.id = 5;
  operations.Delete_Selected_Cell();
  EXPECT_EQ(page.Slot_Count(), 4);
  EXPECT_EQ(page.Template_ID, before.Template_ID);
  // The total covers the four refused edits and the refused deletion together.
  EXPECT_EQ(Refreshes(), 1);
}

TEST_F(AlbumOperations, EditingAPageOfACustomTemplateGivesItAnIdOfItsOwn) {
  Make_Full_Pages(Four_Cells, 1);
  album.Current_Page = 1;
  ASSERT_TRUE(operations.Save_Page_As_Custom_Template(1));
  const std::string catalogue_id = state.Catalogue[20].ID;
  Hold({1, 2, 3, 4});
  ASSERT_TRUE(operations.Apply_Template_To_All_Pages(21));
  Album_Page& page = Edit_Cells_Of(1, 100, 100);
  // Confirms the starting point: the page shares its id with the catalogue's template, which an
  // edit of the page must not go on claiming.
  ASSERT_EQ(page.Template_ID, catalogue_id);
  ASSERT_EQ(page.Template_Kind, Template_Custom);

  selection.id = 3;
  operations.Delete_Selected_Cell();
  const std::string own_id = page.Template_ID;
  EXPECT_NE(Find_Template(state.Catalogue, own_id), 21);
  // 0 means that no template has this id.
  EXPECT_EQ(Find_Template(state.Catalogue, own_id), 0);
  EXPECT_EQ(page.Template_Kind, Template_Custom);
  EXPECT_EQ(state.Catalogue[20].Cell_Count(), 4) << "the catalogue's template is not changed";

  // Its own id stays with it through later edits.
  selection.id = 1;
  operations.Set_Cell_From_Selection();
  // The page's id is no longer one from the catalogue, so a second edit has no reason to make
  // another.
  EXPECT_EQ(page.Template_ID, own_id);
}

}  // namespace
}  // namespace korvo
