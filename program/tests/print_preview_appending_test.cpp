// Pictures added to the open print window over the real main window and the window's real film
// strip, which scrolls and so holds four arrow buttons before its pictures: a second print
// command appends the selection after the held pictures, a position among them inserts there
// in the order given, held keys are skipped, the main window's selection dropped on the page
// or on the strip goes where it was put, and the next Apply lays the pages out in the strip's
// order.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_preview.h"
#include "program/tests/registered_windows_fixture.h"

namespace korvo {
namespace {

using Keys = std::vector<std::int32_t>;

std::vector<testing::Test_Picture> Numbered_Pictures(int count) {
  std::vector<testing::Test_Picture> pictures;
  for (int i = 1; i <= count; ++i) {
    pictures.push_back({.name = (i < 10 ? "0" : "") + std::to_string(i) + ".jpg"});
  }
  return pictures;
}

class PrintPreviewAppending : public testing::Registered_Windows_Test {
 protected:
  PrintPreviewAppending() : Registered_Windows_Test("appended", Numbered_Pictures(14)) {
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }
  Print_Preview& window() {
    return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview);
  }
  Print_Preview_Form& print() { return window().Form(); }
  // The key of the picture the main window lists at that place (from 1).
  std::int32_t Key(std::int32_t n) {
    return list().Picture_Records[static_cast<std::size_t>(n)].Picture_Key;
  }
  Keys Keys_Of(const std::vector<std::int32_t>& numbers) {
    Keys keys;
    for (const std::int32_t n : numbers) keys.push_back(Key(n));
    return keys;
  }
  void Select(const std::vector<std::int32_t>& numbers) {
    commands_.Select_None();
    for (const std::int32_t n : numbers) list().Set_Index_Selected(n, true);
    form().Update_Picture_Status();
  }
  // The print command on the selection, as the toolbar gives it.
  void Print_Command(const std::vector<std::int32_t>& numbers) {
    Select(numbers);
    if (print().Loaded()) {
      script().expect_msgbox(
          "Print/Preview already active.\r\nSelected pictures have been added to filmstrip.",
          platform::vbOK);
    }
    form().Toolbar_ButtonPressed(1, 0, 0, 18);
  }
  Keys Strip() {
    Keys ids;
    print().FilmStrip_zanButtonPanel->Get_ID_List(ids);
    return ids;
  }
  // Lays the held pictures out again, picture_count_entry of the count list per page.
  std::vector<Keys> Apply(int picture_count_entry) {
    print().Pictures_Per_Page_Combo->set_ListIndex(picture_count_entry);
    print().Apply_Template_Command_Click();
    std::vector<Keys> pages;
    for (const Album_Page& page : window().State().Current_Album.Pages) {
      Keys keys;
      for (const Page_Slot& slot : page.Slots) {
        if (slot.Picture_Key > 0) keys.push_back(slot.Picture_Key);
      }
      pages.push_back(keys);
    }
    return pages;
  }
};

TEST_F(PrintPreviewAppending, ASecondPrintCommandAppendsInOrderAndThePagesFollow) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> opened_on, added;
  };
  for (const Case& c : {Case{"to three held", {1, 2, 3}, {7, 8, 9}},
                        Case{"to ten held", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12}}}) {
    SCOPED_TRACE(c.what);
    Print_Command(c.opened_on);
    ASSERT_TRUE(print().Loaded());
    const std::int32_t scrolling = print().FilmStrip_zanButtonPanel->ScrollState();
    ASSERT_TRUE(scrolling == 1 || scrolling == 2) << "a strip with arrows";
    Print_Command(c.added);
    std::vector<std::int32_t> all = c.opened_on;
    all.insert(all.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(Strip(), Keys_Of(all));
    EXPECT_EQ(window().State().Held_Picture_Keys, Keys_Of(all));

    const std::vector<Keys> one_per_page = Apply(0);
    ASSERT_EQ(one_per_page.size(), all.size());
    for (std::size_t p = 0; p < all.size(); ++p) EXPECT_EQ(one_per_page[p], Keys{Key(all[p])});
    const std::vector<Keys> four_per_page = Apply(3);
    Keys laid_out;
    for (const Keys& page : four_per_page) laid_out.insert(laid_out.end(), page.begin(), page.end());
    EXPECT_EQ(laid_out, Keys_Of(all));
    ASSERT_TRUE(window().Close_Window());
  }
}

TEST_F(PrintPreviewAppending, KeysGoInTheOrderGivenAtThePositionGivenAndHeldOnesAreSkipped) {
  Print_Command({1, 2, 3});
  ASSERT_TRUE(print().Loaded());
  window().Append_Picture_Keys(Keys_Of({7, 8, 9}), 2);
  EXPECT_EQ(Strip(), Keys_Of({1, 7, 8, 9, 2, 3}));

  struct Case {
    const char* what;
    std::vector<std::int32_t> given;
    std::int32_t position;
    std::vector<std::int32_t> strip;
  };
  for (const Case& c : {Case{"one held, one new, before the last", {2, 10}, 6,
                             {1, 7, 8, 9, 2, 10, 3}},
                        Case{"only held ones", {1, 3}, 1, {1, 7, 8, 9, 2, 10, 3}},
                        Case{"first of all", {11}, 1, {11, 1, 7, 8, 9, 2, 10, 3}},
                        Case{"past the last", {12}, 99, {11, 1, 7, 8, 9, 2, 10, 3, 12}}}) {
    SCOPED_TRACE(c.what);
    window().Append_Picture_Keys(Keys_Of(c.given), c.position);
    EXPECT_EQ(Strip(), Keys_Of(c.strip));
    EXPECT_EQ(window().State().Held_Picture_Keys, Keys_Of(c.strip));
  }
}

TEST_F(PrintPreviewAppending, TheMainWindowsSelectionDroppedGoesWhereItWasPut) {
  Print_Command({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(print().Loaded());
  zanButtonPanel& strip = *print().FilmStrip_zanButtonPanel;

  // Dropped on the page: after the held pictures, in the order they were selected.
  Select({9, 8});
  program_->Main_Window()->Interface().Set_Drag_Source(Drag_From_Main_Window);
  window().Drop_On_Preview(Drag_From_Main_Window, -1000, -1000);
  EXPECT_EQ(Strip(), Keys_Of({1, 2, 3, 4, 5, 6, 9, 8}));

  // Dropped on the strip: before the picture whose left half it lands on.
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  strip.Get_Button_Rectangle(Key(3), left, top, right, bottom);
  ASSERT_GT(right, left) << "the third picture is in view";
  Select({10, 11});
  platform::test::drag(*form().Thumbnail_Picture, {{left + 2, (top + bottom) / 2}}, strip);
  EXPECT_EQ(Strip(), Keys_Of({1, 2, 10, 11, 3, 4, 5, 6, 9, 8}));
  EXPECT_EQ(window().State().Held_Picture_Keys, Keys_Of({1, 2, 10, 11, 3, 4, 5, 6, 9, 8}));
}

}  // namespace
}  // namespace korvo
