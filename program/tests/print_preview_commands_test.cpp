// The print window opened from the real main window's toolbar and File menu over a generated
// folder, with the program's windows registered as main.cpp registers them: it holds and locks
// the pictures, shows its caption and date range, grows its film strip on a second print
// command, prints all pages to the PDF printer as one file but none under the name of a picture
// another window holds, and closing it, or the program, unlocks the pictures and clears its
// activity bit.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/testing/saving_test_support.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/korvo_start.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/controls.h"
#include "platform/forms/menu.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/printing.h"
#include "platform/forms/testing/test_support.h"
#include "print/album_files.h"
#include "print/page_template.h"
#include "print/print_preview.h"
#include "program/program_windows.h"
#include "program/tests/print_preview_fixture.h"

namespace korvo {
namespace {

TEST_F(PrintPreviewCommands, ThePrintCommandsOpenTheWindowOnThePicturesAndClosingLetsThemGo) {
  for (const char* command : {"toolbar", "menu"}) {
    SCOPED_TRACE(command);
    commands_.Select_None();
    const std::size_t shown = script().prompts().size();
    if (std::string(command) == "toolbar") {
      form().Toolbar_ButtonPressed(1, 0, 0, 18);
    } else {
      form().Menu_Item("File_Menu_Item", 802)->Click(802);
    }
    EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
    ASSERT_TRUE(window().Form().Loaded());
    EXPECT_EQ(list().Active_Form_Bits & 4, 4);
    EXPECT_EQ(window().Form().Caption(), "Print Preview (Korvo PDF)");
    EXPECT_EQ(window().State().Held_Picture_Count, 3) << "all pictures when none is selected";
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(Locked(i));
    EXPECT_GE(window().State().Current_Album.Page_Count(), 1);
    EXPECT_TRUE(window().Close_Window());
    EXPECT_FALSE(window().Form().Loaded());
    EXPECT_EQ(list().Active_Form_Bits & 4, 0);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(i));
  }
}

TEST_F(PrintPreviewCommands, AllPagesPrintToOnePdfAndClosingTheProgramClosesTheWindow) {
  const std::string pdfs = env().temp_dir() + "/pdf";
  setenv("KORVO_PDF_DIR", pdfs.c_str(), 1);
  commands_.Select_None();
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(window().Form().Loaded());
  // One picture a page.
  window().Form().Pictures_Per_Page_Combo->set_ListIndex(0);
  window().Form().Apply_Template_Command_Click();
  const std::int32_t pages = window().State().Current_Album.Page_Count();
  ASSERT_EQ(pages, 3);
  window().Form().Menu_Entry("Print_Menu_Item", 702)->Click(702);
  unsetenv("KORVO_PDF_DIR");
  const std::vector<std::string> infos = Pdf_Infos(pdfs);
  ASSERT_EQ(infos.size(), 1u) << "one file for the print command";
  EXPECT_NE(infos[0].find("Pages:           3"), std::string::npos) << infos[0];

  windows_.reset();
  EXPECT_EQ(list().Active_Form_Bits & 4, 0) << "the window went with the program";
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(i));
}

// A PDF printed under the name of the picture Retouch holds, by that name or through a link to
// its folder, is refused with the locked message: nothing is written and the picture keeps its
// bytes. The print window prints the other picture, so only Retouch holds b.jpg.
TEST_F(PrintPreviewCommands, APdfPrintedUnderThePictureRetouchHoldsIsRefusedAndThePictureKept) {
  const std::string held = folder_ + "b.jpg";
  const std::string link = env().temp_dir() + "/link";
  fs::create_directory_symlink(folder_, link);
  const std::string bytes = testing::File_Bytes(held);
  Choose("Retouch_Menu_Item", 101, 2);
  ASSERT_NE(commands_.Windows().Retouch, nullptr);
  ASSERT_EQ(list().Picture_Records[2].Full_Path(), held);
  ASSERT_TRUE(list().Test_Picture_Locked(2));

  commands_.Select_None();
  list().Set_Index_Selected(1, true);
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(window().Form().Loaded());
  ASSERT_EQ(window().State().Held_Picture_Count, 1);
  for (const std::string& answer : {held, link + "/b.jpg"}) {
    SCOPED_TRACE(answer);
    script().answer_pdf_file(answer);
    script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    window().Form().Menu_Entry("Print_Menu_Item", 702)->Click(702);
    EXPECT_TRUE(script().unmet().empty()) << "the locked message, once";
    EXPECT_TRUE(script().pdf_files_written().empty());
    const std::string now = testing::File_Bytes(held);
    EXPECT_TRUE(now == bytes) << "the held picture now starts \"" << now.substr(0, 5) << "\"";
    EXPECT_TRUE(list().Test_Picture_Locked(2));
  }
  EXPECT_TRUE(window().Close_Window());
}

// Rename and Delete Custom Template show the main window's list dialog on the custom templates
// and take its rows on OK; closing the window writes what is left into the templates file.
TEST_F(PrintPreviewCommands, CustomTemplatesAreRenamedAndDeletedInTheListDialog) {
  commands_.Select_None();
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(window().Form().Loaded());
  const Template_Catalogue& catalogue = window().State().Catalogue;
  const std::size_t built_in = catalogue.size();
  Print_Preview_Form& print = window().Form();
  print.Menu_Entry("Print_Menu_Item", 201)->Click(201);
  print.Menu_Entry("Print_Menu_Item", 201)->Click(201);
  ASSERT_EQ(catalogue.size(), built_in + 2);
  const std::string kept_id = catalogue[built_in].ID, dropped_id = catalogue[built_in + 1].ID;

  script().on_modal<Utility_Grid_Form>([](Utility_Grid_Form& grid) {
    EXPECT_EQ(grid.Caption(), "Korvo - Rename Templates");
    EXPECT_EQ(grid.Utility_zanGrid->Rows(), 2);
    grid.Utility_zanGrid->set_CellValue(1, 1, platform::rt::Variant(std::string("Contact sheet")));
    platform::test::click(*grid.OK_Command);
  });
  print.Menu_Entry("Print_Menu_Item", 202)->Click(202);
  EXPECT_EQ(catalogue[built_in].Name, "Contact sheet");

  // Cancel keeps both; OK after deleting the second row keeps the renamed one alone.
  script().on_modal<Utility_Grid_Form>([](Utility_Grid_Form& grid) {
    EXPECT_EQ(grid.Caption(), "Korvo - Delete Templates");
    platform::test::click(*grid.Cancel_Command);
  });
  print.Menu_Entry("Print_Menu_Item", 203)->Click(203);
  EXPECT_EQ(catalogue.size(), built_in + 2);
  script().on_modal<Utility_Grid_Form>([](Utility_Grid_Form& grid) {
    grid.Utility_zanGrid->set_SelectRow(0);
    grid.Utility_zanGrid->set_SelectRow(2);
    platform::test::click(*grid.Delete_Command);
    platform::test::click(*grid.OK_Command);
  });
  print.Menu_Entry("Print_Menu_Item", 203)->Click(203);
  ASSERT_EQ(catalogue.size(), built_in + 1);
  EXPECT_EQ(catalogue.back().ID, kept_id);

  EXPECT_TRUE(window().Close_Window());
  std::ifstream stored(Custom_Template_File_Path());
  const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Contact sheet"), std::string::npos) << text;
  EXPECT_NE(text.find(kept_id), std::string::npos) << text;
  EXPECT_EQ(text.find(dropped_id), std::string::npos) << text;
}

// Releases over the page label mark pages, and the print-marked-pages button prints exactly the
// marked pages in page order, or every page when none is marked. The five pages differ in
// orientation so that the recorded documents tell which pages were printed.
TEST_F(PrintPreviewCommands, ClicksOnThePageLabelChooseThePagesThatPrint) {
  constexpr int P = platform::vbPRORPortrait, L = platform::vbPRORLandscape;
  struct Release {
    std::int32_t page;
    int button, shift;
  };
  struct Case {
    const char* what;
    std::vector<Release> releases;
    std::vector<int> printed;
  };
  const std::vector<Case> cases = {
      {"nothing marked prints every page", {}, {P, L, L, P, P}},
      {"Ctrl adds a page to the marked one", {{2, 1, 0}, {4, 1, 2}}, {L, P}},
      {"Ctrl on a page before the marked one keeps page order", {{4, 1, 0}, {2, 1, 2}}, {L, P}},
      {"Shift marks the range from the anchor", {{4, 1, 0}, {2, 1, 1}}, {L, L, P}},
      {"a plain release marks only its page", {{2, 1, 0}, {5, 1, 0}}, {P}},
      {"Ctrl again unmarks, and none marked prints all", {{3, 1, 0}, {3, 1, 2}}, {P, L, L, P, P}},
      {"the right button marks nothing", {{2, 2, 0}}, {P, L, L, P, P}},
  };
  commands_.Select_None();
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(window().Form().Loaded());
  Album& album = window().State().Current_Album;
  album.Pages.resize(5, album.Pages.at(0));
  for (std::int32_t page = 1; page <= 5; ++page) {
    album.Page(page).Orientation = page == 2 || page == 3 ? Orientation_Landscape
                                                          : Orientation_Portrait;
  }
  platform::Label& label = *window().Form().Page_of_Pages_Label;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Album_Page& page : album.Pages) page.Selected = false;
    album.Mark_Anchor = -1;
    for (const Release& release : c.releases) {
      album.Current_Page = release.page;
      label.MouseUp.raise(release.button, release.shift, 10, 10);
    }
    platform::test::RecordingPrinter recording;
    window().Form().Print_zanButtonPanel->ButtonPressed.raise(1, 0, 0, 3);
    std::vector<int> printed;
    for (const platform::PrintedDocument& document : recording.documents()) {
      printed.push_back(document.settings.orientation);
    }
    EXPECT_EQ(printed, c.printed);
  }
}

}  // namespace
}  // namespace korvo

namespace korvo {
namespace {

class PrintPreviewPage : public PrintPreviewCommands {
 protected:
  PrintPreviewPage() {
    form().Toolbar_ButtonPressed(1, 0, 0, 18);
    // A page of the three pictures in a row of 1000-unit cells with 100 units between them.
    Album& album = window().State().Current_Album;
    album.Pages.assign(1, album.Pages.at(0));
    Album_Page& page = album.Page(1);
    Page_Template grid;
    Build_Grid_Template(grid, 3, 1);
    page.Cells = grid.Cells;
    page.Slots.assign(3, Page_Slot{});
    page.Optimize_Rotation = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      page.Slots[i].Picture_Key = list().Picture_Records[i + 1].Picture_Key;
      page.Cells[i].Preview_Left = 100.0f + 1100.0f * static_cast<float>(i);
      page.Cells[i].Preview_Top = 100;
      page.Cells[i].Preview_Width = page.Cells[i].Preview_Height = 1000;
    }
    album.Current_Page = 1;
    // The page keeps the cells' rooms set here: the preview draws nothing that would write its
    // own back.
    window().State().Preview_Refresh_Enabled = false;
  }
  Album_Page& Page() { return window().State().Current_Album.Page(1); }
  void Click(std::int16_t button, float x, float y) {
    window().Preview_Mouse_Down(button, 0, x, y);
    window().Preview_Mouse_Up(button, 0, x, y);
  }
};

TEST_F(PrintPreviewPage, AClickTurnsThePictureUnderIt) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> buttons;
    std::int32_t rotation;
  };
  for (const Case& c : {Case{"left", {1}, 90}, Case{"four lefts", {1, 1, 1, 1}, 0},
                        Case{"right", {2}, 270}}) {
    SCOPED_TRACE(c.what);
    Page().Slots[1].Rotation = 0;
    for (const std::int16_t button : c.buttons) Click(button, 1700, 600);
    EXPECT_EQ(Page().Slots[1].Rotation, c.rotation);
    EXPECT_EQ(Page().Slots[0].Rotation, 0);
    EXPECT_EQ(window().State().Drag_Slot, -1);
  }
  // A border between cells belongs to neither.
  EXPECT_EQ(window().Slot_At_Point(1100, 600), 0);
  EXPECT_EQ(window().Slot_At_Point(1200, 600), 0);
  EXPECT_EQ(window().Cell_At_Point(1201, 600), 2);
  Click(1, 1150, 600);
  EXPECT_EQ(Page().Slots[1].Rotation, 270);
}

TEST_F(PrintPreviewPage, AClickOnAnOptimizedPageKeepsTheTurnsShown) {
  Page().Optimize_Rotation = 90;
  Page().Slots[0].Optimized_Rotation = 90;
  Page().Slots[2].Optimized_Rotation = 90;
  Click(1, 2500, 600);
  EXPECT_EQ(Page().Optimize_Rotation, 0);
  EXPECT_EQ(Page().Slots[0].Rotation, 90) << "kept as it was shown";
  EXPECT_EQ(Page().Slots[2].Rotation, 180) << "a further 90";
  EXPECT_EQ(window().Form().Return_Optimize_Rotation_Setting(), 0) << "both buttons up";
}

TEST_F(PrintPreviewPage, ClearingADragSlotOutsideThePageOnlyResetsTheDrag) {
  window().State().Drag_Slot = 7;
  window().Clear_Drag_Slot();
  EXPECT_EQ(window().State().Drag_Slot, -1);
  for (const Page_Slot& slot : Page().Slots) EXPECT_GT(slot.Picture_Key, 0);
  window().Preview_Mouse_Down(1, 0, 600, 600);
  EXPECT_EQ(window().State().Drag_Slot, 1);
  window().Clear_Drag_Slot();
  EXPECT_EQ(Page().Slots[0].Picture_Key, Empty_Slot_Key);
  EXPECT_GT(Page().Slots[1].Picture_Key, 0);
}

// A picture dragged off the page onto the film strip leaves its slot empty; a drag whose slot
// is no longer one of the page's (stale, or never pressed) takes nothing off the page.
TEST_F(PrintPreviewPage, APictureDraggedOntoTheFilmStripLeavesThePage) {
  struct Case {
    const char* what;
    bool pressed;
    std::int32_t emptied;  // 0: none
  };
  for (const Case& c : {Case{"the pressed picture", true, 2}, Case{"no pressed picture", false, 0}}) {
    SCOPED_TRACE(c.what);
    for (std::size_t i = 0; i < 3; ++i) {
      Page().Slots[i].Picture_Key = list().Picture_Records[i + 1].Picture_Key;
    }
    if (c.pressed) window().Preview_Mouse_Down(1, 0, 1700, 600);
    // As a move past the drag threshold does before the drag starts.
    program_->Main_Window()->Interface().Set_Drag_Source(Drag_From_Preview_Page);
    platform::test::drag(*window().Form().Preview_zanZoom, {{30, 30}, {10, 40}},
                         *window().Form().FilmStrip_zanButtonPanel);
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
      EXPECT_EQ(Page().Slots[static_cast<std::size_t>(slot - 1)].Picture_Key == Empty_Slot_Key,
                slot == c.emptied)
          << "slot " << slot;
    }
    EXPECT_EQ(window().State().Drag_Slot, -1);
  }
}

TEST_F(PrintPreviewPage, TemplateLayoutTakesUpTheCellUnderThePress) {
  std::int32_t id = -1;
  float left = -1, top = -1, right = -1, bottom = -1;
  window().Query_Start_New_Selection(1500, 500, id, left, top, right, bottom);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(left, 1200);
  EXPECT_EQ(right, 2199);
  EXPECT_EQ(bottom, 1099);
  window().Query_Start_New_Selection(50, 50, id, left, top, right, bottom);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(right, 0);
  // Backspace and Delete do nothing in picture layout.
  window().Key_Down(46, 0);
  window().Key_Down(8, 0);
  EXPECT_EQ(Page().Cells.size(), 3u);
}

}  // namespace
}  // namespace korvo

namespace korvo {
namespace {

// Five slots A .. E in a row of cells 1000 units wide.
class PrintPreviewDrops : public PrintPreviewPage {
 protected:
  PrintPreviewDrops() {
    Page_Template grid;
    Build_Grid_Template(grid, 5, 1);
    Page().Cells = grid.Cells;
    Page().Slots.assign(5, Page_Slot{});
    for (std::size_t i = 0; i < 5; ++i) {
      Page().Slots[i].Picture_Key = static_cast<std::int32_t>(101 + i);  // A .. E
      Page().Cells[i].Preview_Left = 1000.0f * static_cast<float>(i);
      Page().Cells[i].Preview_Top = 0;
      Page().Cells[i].Preview_Width = Page().Cells[i].Preview_Height = 1000;
    }
  }
  static float Centre(std::int32_t slot) { return 1000.0f * static_cast<float>(slot) - 500; }
};

TEST_F(PrintPreviewDrops, ADraggedSlotMovesAndTheOthersKeepTheirOrder) {
  struct Case {
    std::int32_t from, to;
    std::vector<std::int32_t> keys;
  };
  for (const Case& c : {Case{2, 5, {101, 103, 104, 105, 102}},
                        Case{5, 2, {101, 105, 102, 103, 104}}}) {
    SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
    for (std::size_t i = 0; i < 5; ++i) Page().Slots[i].Picture_Key = static_cast<std::int32_t>(101 + i);
    window().State().Drag_Slot = c.from;
    window().Drop_On_Preview(Drag_From_Preview_Page, Centre(c.to), 500);
    std::vector<std::int32_t> keys;
    for (const Page_Slot& slot : Page().Slots) keys.push_back(slot.Picture_Key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(window().State().Drag_Slot, -1);
  }
  // A stale drag source without a dragged slot moves nothing.
  const std::vector<Page_Slot> before = Page().Slots;
  window().Drop_On_Preview(Drag_From_Preview_Page, Centre(3), 500);
  EXPECT_EQ(Page().Slots[0].Picture_Key, before[0].Picture_Key);
  EXPECT_EQ(Page().Slots[4].Picture_Key, before[4].Picture_Key);
}

TEST_F(PrintPreviewDrops, DroppedPicturesFillTheEmptySlotsFromTheDropOn) {
  Page().Slots[1].Picture_Key = Empty_Slot_Key;
  Page().Slots[3].Picture_Key = Empty_Slot_Key;
  zanButtonPanel& strip = *window().Form().FilmStrip_zanButtonPanel;
  strip.set_ButtonState(-2, 2);  // the three held pictures chosen
  std::vector<std::int32_t> chosen;
  strip.Get_Selected_ID_List(chosen);
  ASSERT_EQ(chosen.size(), 3u);
  window().Drop_On_Preview(Drag_From_Print_Film_Strip, Centre(2), 500);
  EXPECT_EQ(Page().Slots[1].Picture_Key, chosen[0]);
  EXPECT_EQ(Page().Slots[2].Picture_Key, 103) << "occupied slots are skipped";
  EXPECT_EQ(Page().Slots[3].Picture_Key, chosen[1]);
  EXPECT_EQ(Page().Slots[4].Picture_Key, 105);
}

TEST_F(PrintPreviewDrops, AFileFromAnotherProgramChangesNothing) {
  Page().Slots[1].Picture_Key = Empty_Slot_Key;
  program_->Main_Window()->Interface().Set_Drag_Source(Drag_From_Main_Window);
  platform::test::drop_from_outside(*window().Form().Preview_zanZoom, {{20, 20}, {40, 40}},
                                    {folder_ + "a.jpg"});
  EXPECT_EQ(Page().Slots[1].Picture_Key, Empty_Slot_Key);
}

}  // namespace
}  // namespace korvo
