// Random sequences of the album operations on random albums: after every step the album keeps
// what the operations promise, whatever the sequence.
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print/tests/album_fixture.h"

namespace korvo {
namespace {

// Adds two helpers to the album fixture: Pictures counts what the pages show, and Check_Album
// tests the rules that hold whatever operation ran last. Both only read the album, so they can be
// called between any two steps.
class AlbumProperties : public test::Album_Fixture {
 protected:
  // The keys the album shows, each as often as it shows it.
  std::multiset<std::int32_t> Pictures() const {
    // A multiset, not a set, so that a picture shown twice differs from one shown once. Page order
    // is lost here, which is why the re-templating test also compares key lists.
    std::multiset<std::int32_t> keys;
    for (const Album_Page& page : album.Pages) {
      for (const Page_Slot& slot : page.Slots) {
        // Only keys above 0 count as pictures, so emptied slots leave no trace in the result.
        if (slot.Picture_Key > 0) keys.insert(slot.Picture_Key);
      }
    }
    return keys;
  }

  // The ASSERT macros leave only this function when they fail, not the calling test. A caller that
  // must stop has to ask HasFatalFailure afterwards.
  void Check_Album(const std::string& step) {
    SCOPED_TRACE(step);
    for (std::int32_t p = 1; p <= album.Page_Count(); ++p) {
      const Album_Page& page = album.Page(p);
      // Slots and cells are parallel lists. An operation that adds or drops an entry in one must
      // do the same in the other, or the lookup below runs over the wrong count.
      ASSERT_EQ(page.Slots.size(), page.Cells.size()) << "page " << p;
      ASSERT_GE(page.Layout_Order, 1);
      ASSERT_LE(page.Layout_Order, 6);
      // Slot numbers start at 1, and under the page's own layout order each must lead to a cell
      // from 1 to the slot count. With 4 slots, numbers 1 to 4 are looked up and a result of 0 or
      // 5 fails.
      for (std::int32_t k = 1; k <= page.Slot_Count(); ++k) {
        const std::int32_t cell = Find_Cell_By_Sequence(page.Cells, page.Slot_Count(), k,
                                                        page.Layout_Order);
        ASSERT_GE(cell, 1) << "page " << p << " slot " << k << " has no cell";
        ASSERT_LE(cell, page.Slot_Count());
      }
      for (const Page_Slot& slot : page.Slots) {
        // A slot is either empty or shows a picture the state still holds. A key left behind by a
        // cut or a replaced template would fail here.
        ASSERT_TRUE(slot.Picture_Key == Empty_Slot_Key || state.Holds_Picture(slot.Picture_Key))
            << "page " << p << " shows key " << slot.Picture_Key;
      }
    }
    // The clipboard page keeps the same pairing, since a paste can bring it back into the album.
    ASSERT_EQ(album.Page_Clipboard.Slots.size(), album.Page_Clipboard.Cells.size());
    ASSERT_LE(album.Page_Count(), Maximum_Album_Pages);
  }
};

TEST_F(AlbumProperties, RandomOperationsKeepSlotsAndCellsInStep) {
  // The fixed seed repeats the same sequence on each run with the same build, so the album, step
  // and operation numbers in a failure lead back to it. Adding or removing a pick changes all the
  // draws after it.
  std::mt19937 random(20231215);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  for (int album_number = 0; album_number < 40; ++album_number) {
    // Strip, held count and album are emptied together, so that each album starts without pictures
    // or pages of the one before.
    strip.buttons.clear();
    state.Held_Picture_Count = 0;
    album = Album{};
    std::vector<std::int32_t> keys;
    // Zero is included, so some albums start with no pictures at all.
    const std::int32_t held = pick(0, 30);
    for (std::int32_t k = 1; k <= held; ++k) keys.push_back(k);
    operations.Append_Picture_Keys(keys, held, 0);
    album.Repeat_Count = pick(1, 4);
    album.Series_Count = pick(1, 4);
    controls.gamma_series = pick(0, 1) == 1;
    controls.layout_order = pick(1, 6);
    controls.selected_template = pick(1, static_cast<std::int32_t>(state.Catalogue.size()));
    operations.Apply_Template_To_All_Pages(controls.selected_template);
    // Pages count from 1, and 0 stands for no current page.
    album.Current_Page = album.Page_Count() > 0 ? 1 : 0;
    Check_Album("album " + std::to_string(album_number));

    for (int step = 0; step < 60; ++step) {
      const std::int32_t pages = album.Page_Count();
      // Read again at each step, so the template numbers drawn below follow the catalogue as it is
      // now.
      const std::int32_t catalogue = static_cast<std::int32_t>(state.Catalogue.size());
      controls.layout_order = pick(1, 6);
      // Templates are used from 1 up, so -1 and 0 try the commands with no usable selection.
      controls.selected_template = pick(-1, catalogue);
      controls.apply_to_all = pick(0, 3) == 0;
      controls.edit_mode = pick(1, 2);
      // Page is only asked for a page that exists; the current page is 0 while the album is empty.
      if (album.Has_Page(album.Current_Page)) {
        Album_Page& current = album.Page(album.Current_Page);
        // Gives a width of 0, 500 or 1000, so a page area without any width is tried too.
        current.Area_Width = static_cast<float>(pick(0, 2) * 500);
        current.Area_Height = 700;
      }
      selection.id = pick(-1, 8);
      selection.left = static_cast<float>(pick(0, 400));
      selection.top = static_cast<float>(pick(0, 400));
      // Right and bottom are built from left and top, so the rectangle is never reversed, though
      // it can be 0 wide or high.
      selection.right = selection.left + static_cast<float>(pick(0, 300));
      selection.bottom = selection.top + static_cast<float>(pick(0, 300));
      const int operation = pick(0, 11);
      switch (operation) {
        // Page numbers run from 0 to past the end on purpose: with 3 pages, 0 to 5 are drawn.
        // Numbers out of range must leave the album as sound as valid ones.
        case 0: operations.Insert_Album_Page(pick(0, pages + 2)); break;
        case 1: operations.Copy_Album_Page(); break;
        case 2: operations.Cut_Album_Page(); break;
        case 3: operations.Paste_Album_Page(pick(0, pages + 2)); break;
        case 4:
          operations.Apply_Template_To_Page(pick(0, pages + 1), pick(-1, catalogue + 1));
          break;
        case 5: operations.Apply_Selected_Template(); break;
        case 6: operations.Set_Cell_From_Selection(); break;
        case 7: operations.Delete_Selected_Cell(); break;
        case 8: operations.Mark_Pages(pick(1, 2), pick(0, 3)); break;
        case 9: operations.Save_Page_As_Custom_Template(pick(0, pages + 1)); break;
        case 10: operations.Apply_Template_To_All_Pages(pick(-1, catalogue + 1)); break;
        default: {
          // The two keys may be equal or already held, and the position below may lie one past the
          // held count.
          std::vector<std::int32_t> more = {pick(1, 40), pick(1, 40)};
          operations.Append_Picture_Keys(more, 2, pick(0, state.Held_Picture_Count + 1));
        }
      }
      // The commands keep the current page in the album, as the window's commands do.
      if (album.Page_Count() == 0) {
        album.Current_Page = 0;
      } else {
        album.Current_Page = pick(1, album.Page_Count());
      }
      Check_Album("album " + std::to_string(album_number) + " step " + std::to_string(step) +
                  " operation " + std::to_string(operation));
      // Stops the whole test at the first broken step, since later steps would only build on a
      // damaged album.
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(AlbumProperties, ReTemplatingOnePageKeepsEveryPictureInOrder) {
  std::mt19937 random(7);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::int32_t> keys;
    // At least 1, unlike the other test, because a page is picked from the album below and pick
    // needs its low end no higher than its high end.
    const std::int32_t held = pick(1, 40);
    for (std::int32_t k = 1; k <= held; ++k) keys.push_back(k);
    state.Held_Picture_Keys = keys;
    state.Held_Picture_Count = held;
    const std::int32_t catalogue = static_cast<std::int32_t>(state.Catalogue.size());
    ASSERT_TRUE(operations.Apply_Template_To_All_Pages(pick(1, catalogue)));
    // Empty a few slots, as drags and cell edits do.
    for (Album_Page& page : album.Pages) {
      for (Page_Slot& slot : page.Slots) {
        // Empties about one slot in six, so the new template meets gaps between pictures and not
        // just full pages.
        if (pick(0, 5) == 0) slot.Picture_Key = Empty_Slot_Key;
      }
    }
    const std::int32_t page = pick(1, album.Page_Count());
    std::vector<std::int32_t> before_order;
    // The order is taken from the chosen page to the end, since pictures that no longer fit there
    // move on to later pages.
    for (std::int32_t p = page; p <= album.Page_Count(); ++p) {
      for (const Page_Slot& slot : album.Page(p).Slots) {
        if (slot.Picture_Key > 0) before_order.push_back(slot.Picture_Key);
      }
    }
    // Taken over the whole album, so a picture lost or doubled on an earlier page shows up as
    // well.
    const std::multiset<std::int32_t> before = Pictures();
    const std::int32_t page_count = album.Page_Count();
    ASSERT_TRUE(operations.Apply_Template_To_Page(page, pick(1, catalogue)));
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(Pictures(), before) << "no picture is lost or doubled";
    // Pictures pushed off the page may need one more page but no more: an album of 3 pages ends
    // with at most 4.
    EXPECT_LE(album.Page_Count(), page_count + 1);
    std::vector<std::int32_t> after_order;
    for (std::int32_t p = page; p <= album.Page_Count(); ++p) {
      for (const Page_Slot& slot : album.Page(p).Slots) {
        if (slot.Picture_Key > 0) after_order.push_back(slot.Picture_Key);
      }
    }
    // Gaps may move or vanish, as only pictures are listed, but the pictures keep their sequence.
    EXPECT_EQ(after_order, before_order);
    Check_Album("re-templated");
  }
}

}  // namespace
}  // namespace korvo
