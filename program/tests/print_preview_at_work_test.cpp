// The print window at work over the real main window: the page commands and what the page
// label shows after them, orientation in either Apply To mode, the Options menu's prompts and
// check marks, the help entries, and the window's life: the date range of the pictures it
// opens on, a second print command while it is open, the album offered when the list is
// empty, what closing stores and what a reopening keeps, and an album saved, opened again and
// printed to the PDF printer.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "foundation/window_placement_text.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/file_chooser/explorer_form.h"
#include "platform/forms/controls.h"
#include "platform/forms/help_window.h"
#include "platform/forms/menu.h"
#include "platform/forms/testing/test_support.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_format.h"
#include "print/album_files.h"
#include "print/header_footer_margins_form.h"
#include "print/page_texts.h"
#include "program/tests/print_preview_fixture.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

class PrintPreviewAtWork : public PrintPreviewCommands {
 protected:
  void Open() {
    commands_.Select_None();
    form().Toolbar_ButtonPressed(1, 0, 0, 18);
    ASSERT_TRUE(print().Loaded());
  }
  Print_Preview_Form& print() { return window().Form(); }
  Album& album() { return window().State().Current_Album; }
  std::string Label() { return print().Page_of_Pages_Label->Caption(); }
  // The album made n copies of its first page, the current page given.
  void Pages(std::int32_t n, std::int32_t current) {
    album().Pages.resize(static_cast<std::size_t>(n), album().Pages.at(0));
    for (Album_Page& page : album().Pages) page.Orientation = Orientation_Portrait;
    album().Current_Page = current;
    print().Update_Page_Label(false);
  }
  void Press(zanButtonPanel& panel, std::int32_t id, int shift = 0) {
    panel.set_ButtonState(id, Button_Down);
    panel.ButtonPressed.raise(1, shift, 0, id);
  }
  platform::Menu& Entry(const char* menu, std::int32_t number) {
    platform::Menu* entry = print().Menu_Entry(menu, number);
    EXPECT_NE(entry, nullptr) << menu << " " << number;
    return *entry;
  }
  void Choose(const char* menu, std::int32_t number) { Entry(menu, number).Click(number); }
  // The picture keys of every slot, page after page.
  std::vector<std::int32_t> Slot_Keys() {
    std::vector<std::int32_t> keys;
    for (const Album_Page& page : album().Pages) {
      for (const Page_Slot& slot : page.Slots) keys.push_back(slot.Picture_Key);
    }
    return keys;
  }
  // Answers the next file chooser with a name typed into it, or with Cancel when empty.
  void Answer_Chooser(std::string name) {
    script().on_modal<zanExplorer_Form>([name](zanExplorer_Form& chooser) {
      if (name.empty()) {
        platform::test::click(*chooser.Cancel_Command);
        return;
      }
      chooser.Explorer_FileName_Text->set_Text(name);
      platform::test::click(*chooser.OK_Command);
    });
  }
};

TEST_F(PrintPreviewAtWork, PageCommandsShowThePageTheyLeaveOn) {
  struct Step {
    const char* panel;
    std::int32_t id;
    int shift;
    const char* label;
  };
  struct Case {
    const char* what;
    std::int32_t pages, current;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"Ctrl on Next goes to the last page and Previous back one", 5, 1,
       {{"Navigate", 2, 2, "5\r\n5"}, {"Navigate", 1, 0, "4\r\n5"}}},
      {"Ctrl on Previous goes to the first page", 5, 4, {{"Navigate", 1, 2, "1\r\n5"}}},
      {"Next on the last page stays", 3, 3, {{"Navigate", 2, 0, "3\r\n3"}}},
      {"insert before on page 2 of 3", 3, 2, {{"Insert", 1, 0, "2\r\n4"}}},
      {"insert after on page 2 of 3", 3, 2, {{"Insert", 2, 0, "3\r\n4"}}},
      {"cut the last of 4 pages", 4, 4, {{"Copy_Cut_Paste", 2, 0, "3\r\n3"}}},
      {"copy, then paste after", 2, 1,
       {{"Copy_Cut_Paste", 1, 0, "1\r\n2"}, {"Copy_Cut_Paste", 4, 0, "2\r\n3"}}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pages(c.pages, c.current);
    for (const Step& step : c.steps) {
      zanButtonPanel* panel = print().Panel(std::string(step.panel) + "_zanButtonPanel");
      ASSERT_NE(panel, nullptr);
      panel->ButtonPressed.raise(1, step.shift, 0, step.id);
      EXPECT_EQ(Label(), step.label);
      EXPECT_EQ(print().Navigate_zanButtonPanel->Enabled(1), album().Current_Page > 1);
      EXPECT_EQ(print().Navigate_zanButtonPanel->Enabled(2),
                album().Current_Page < album().Page_Count());
    }
  }
  // The inserted page is an empty one.
  Pages(3, 2);
  print().Insert_zanButtonPanel->ButtonPressed.raise(1, 0, 0, 1);
  for (const Page_Slot& slot : album().Page(2).Slots) EXPECT_LT(slot.Picture_Key, 1);
  EXPECT_GT(album().Page(3).Slots.at(0).Picture_Key, 0);
}

TEST_F(PrintPreviewAtWork, OrientationChangesEveryPageOrOnlyTheCurrentOne) {
  struct Case {
    const char* what;
    std::int32_t apply_to;
    std::vector<std::int32_t> orientations;
  };
  constexpr std::int32_t P = Orientation_Portrait, L = Orientation_Landscape;
  Open();
  for (const Case& c : {Case{"all pages", 1, {L, L, L}}, Case{"the current page", 2, {P, L, P}}}) {
    SCOPED_TRACE(c.what);
    Pages(3, 2);
    Press(*print().Apply_To_zanButtonPanel, c.apply_to);
    Press(*print().Orient_zanButtonPanel, 2);
    std::vector<std::int32_t> orientations;
    for (const Album_Page& page : album().Pages) orientations.push_back(page.Orientation);
    EXPECT_EQ(orientations, c.orientations);
  }
}

TEST_F(PrintPreviewAtWork, OptionsPromptsAndCheckMarks) {
  Open();
  // One picture a page: three pages, made five by hand.
  print().Pictures_Per_Page_Combo->set_ListIndex(0);
  print().Apply_Template_Command_Click();
  Pages(5, 4);
  script().expect_inputbox("Each picture will be printed", "");
  Choose("Options_Menu_Item", 301);
  EXPECT_EQ(album().Repeat_Count, 1);
  EXPECT_EQ(album().Page_Count(), 3) << "cancelled, the pages are still flowed again";
  EXPECT_EQ(Label(), "1\r\n3");
  script().expect_inputbox("Each picture will be printed", "2");
  Choose("Options_Menu_Item", 301);
  EXPECT_EQ(album().Page_Count(), 6);
  EXPECT_EQ(Entry("Options_Menu_Item", 301).Caption(), "Repeat Count (2)...");

  // OK switches the gamma series on, Cancel off.
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    script().on_modal<Header_Footer_Margins_Form>([ok](Header_Footer_Margins_Form& dialog) {
      platform::test::click(ok ? *dialog.OK_Command : *dialog.Cancel_Command);
    });
    Choose("Options_Menu_Item", 302);
    EXPECT_EQ(Entry("Options_Menu_Item", 302).Checked(), ok);
    EXPECT_EQ(print().Gamma_Series_Checked(), ok);
  }
  for (const std::int32_t number : {401, 402}) {
    SCOPED_TRACE(number);
    const bool before = Entry("Options_Menu_Item", number).Checked();
    Choose("Options_Menu_Item", number);
    EXPECT_NE(Entry("Options_Menu_Item", number).Checked(), before);
    Choose("Options_Menu_Item", number);
    EXPECT_EQ(Entry("Options_Menu_Item", number).Checked(), before);
  }

  // The rename window's formula editor.
  bool edited = false;
  script().on_modal<Rename_Describe_Form>([&edited](Rename_Describe_Form& editor) {
    edited = true;
    platform::test::click(*editor.Cancel_Command);
  });
  Choose("Options_Menu_Item", 201);
  EXPECT_TRUE(edited);
}

// In template layout a press on a cell takes it up and Delete removes it, a rectangle drawn on
// the page becomes a cell, and changing the page clears the shape so that it never edits a
// cell of another page.
TEST_F(PrintPreviewAtWork, TemplateLayoutEditsThePagesCellsWithThePointer) {
  Open();
  Pages(2, 1);
  zanZoom& view = *print().Preview_zanZoom;
  view.Refresh();
  platform::test::process_events();
  const Album_Page& page = album().Page(1);
  ASSERT_GT(page.Area_Width, 0) << "the page was drawn";
  Press(*print().Edit_zanButtonPanel, 2);
  const Template_Cell first = page.Cells.at(0);
  const std::size_t cells = page.Cells.size();
  const auto at = [&view](float x, float y) {
    return QPoint(static_cast<int>(view.ControlX(x)), static_cast<int>(view.ControlY(y)));
  };
  const QPoint centre = at(first.Preview_Left + first.Preview_Width / 2,
                           first.Preview_Top + first.Preview_Height / 2);
  platform::test::mouse(view, QEvent::MouseButtonPress, centre, 1);
  platform::test::mouse(view, QEvent::MouseButtonRelease, centre, 1);
  EXPECT_EQ(print().SelectionID(), 1) << "the cell taken up";
  platform::test::key(print(), 46);
  ASSERT_EQ(page.Cells.size(), cells - 1) << "Delete removed it";
  platform::test::key(print(), 46);
  ASSERT_EQ(page.Cells.size(), cells - 1) << "nothing chosen, nothing more removed";

  const QPoint from = at(first.Preview_Left + first.Preview_Width / 4,
                         first.Preview_Top + first.Preview_Height / 4);
  const QPoint to = at(first.Preview_Left + first.Preview_Width * 3 / 4,
                       first.Preview_Top + first.Preview_Height * 3 / 4);
  platform::test::mouse(view, QEvent::MouseButtonPress, from, 1);
  for (int step = 1; step <= 4; ++step) {
    platform::test::mouse(view, QEvent::MouseMove, from + (to - from) * step / 4, 1);
  }
  platform::test::mouse(view, QEvent::MouseButtonRelease, to, 1);
  ASSERT_EQ(page.Cells.size(), cells) << "the drawn rectangle is a cell";
  const Template_Cell& drawn = page.Cells.back();
  EXPECT_NEAR(view.ControlX(drawn.Preview_Left), from.x(), 2);
  EXPECT_NEAR(view.ControlX(drawn.Preview_Left + drawn.Preview_Width), to.x(), 2);
  EXPECT_GT(print().SelectionID(), 0);

  print().Navigate_zanButtonPanel->ButtonPressed.raise(1, 0, 0, 2);
  EXPECT_EQ(Label(), "2\r\n2");
  EXPECT_EQ(print().SelectionID(), 0) << "the shape went with the page";
  platform::test::key(print(), 46);
  EXPECT_EQ(album().Page(2).Cells.size(), cells) << "no shape, no cell deleted";
}

TEST_F(PrintPreviewAtWork, EachHelpEntryOpensItsPage) {
  const std::string pages = env().temp_dir() + "/help";
  fs::create_directories(pages);
  const std::array<std::int32_t, 6> topics = {1350, 1360, 1370, 1380, 1390, 1400};
  std::ofstream(pages + "/index.html") << "<h1>Contents</h1>";
  for (const std::int32_t topic : topics) {
    std::ofstream(pages + "/" + std::to_string(topic) + ".html") << "<h1>" << topic << "</h1>";
  }
  platform::set_help_folder(pages);
  Open();
  for (std::size_t i = 0; i < topics.size(); ++i) {
    SCOPED_TRACE(topics[i]);
    Choose("Help_Menu_Item", static_cast<std::int32_t>(101 + i));
    EXPECT_EQ(platform::help_page(), pages + "/" + std::to_string(topics[i]) + ".html");
  }
  platform::set_help_folder("");
}

// Three pictures modified on 3, 1 and 7 May: the window opened on them dates its header from
// 1 May to 7 May; a second print command while it is open adds the selected picture to the
// film strip.
TEST_F(PrintPreviewAtWork, TheHeaderDatesThePicturesAndASecondCommandAddsToTheFilmStrip) {
  const std::array<std::pair<const char*, int>, 3> days = {{{"a.jpg", 3}, {"b.jpg", 1}, {"c.jpg", 7}}};
  for (const auto& [name, day] : days) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 4;
    when.tm_mday = day;
    when.tm_hour = 12;
    const std::time_t stamp = timegm(&when);
    fs::last_write_time(folder_ + name,
                        fs::file_time_type::clock::now() +
                            (std::chrono::system_clock::from_time_t(stamp) -
                             std::chrono::system_clock::now()));
  }
  Pick_Folder(folder_);
  Open();
  Print_Window_State& state = window().State();
  EXPECT_EQ(std::floor(state.First_Picture_Date), platform::rt::DateSerial(2026, 5, 1));
  EXPECT_EQ(std::floor(state.Last_Picture_Date), platform::rt::DateSerial(2026, 5, 7));
  constexpr std::int32_t Picture_Date_Range = 4;
  state.Header_Content = {Picture_Date_Range, 0, 0};
  std::array<std::string, 6> texts;
  ASSERT_TRUE(Build_Header_Footer_Texts(state, 1, false, 1, texts));
  EXPECT_EQ(texts[0], platform::rt::Format_Date(platform::rt::DateSerial(2026, 5, 1), "Medium Date") +
                          " to " +
                          platform::rt::Format_Date(platform::rt::DateSerial(2026, 5, 7), "Medium Date"));

  ASSERT_TRUE(window().Close_Window());

  // Opened on two pictures, then the third selected and the print command given again.
  commands_.Select_None();
  list().Set_Index_Selected(1, true);
  list().Set_Index_Selected(2, true);
  form().Update_Picture_Status();
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(print().Loaded());
  std::vector<std::int32_t> strip;
  print().FilmStrip_zanButtonPanel->Get_ID_List(strip);
  EXPECT_EQ(strip.size(), 2u);
  commands_.Select_None();
  list().Set_Index_Selected(3, true);
  form().Update_Picture_Status();
  script().expect_msgbox(
      "Print/Preview already active.\r\nSelected pictures have been added to filmstrip.",
      platform::vbOK);
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  strip.clear();
  print().FilmStrip_zanButtonPanel->Get_ID_List(strip);
  EXPECT_EQ(strip.size(), 3u) << "the film strip grew";
  EXPECT_EQ(state.Held_Picture_Count, 3);
  EXPECT_TRUE(Locked(3));
}

// With no picture in the list the print command offers an album; Cancel, or an album that does
// not exist, leaves the window closed and its activity bit clear.
TEST_F(PrintPreviewAtWork, AnEmptyListOffersAnAlbum) {
  commands_.Select_All();
  commands_.Discard_Selected_Pictures();
  ASSERT_EQ(list().Picture_Count, 0);
  script().expect_msgbox("No pictures available.", platform::vbOK);
  Answer_Chooser("");
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  EXPECT_FALSE(print().Loaded());
  EXPECT_FALSE(print().Visible());
  EXPECT_EQ(list().Active_Form_Bits & 4, 0);
  script().expect_msgbox("no such album.kva", platform::vbOK);
  window().Print_Album_Dialog(folder_ + "no such album.kva");
  EXPECT_FALSE(print().Loaded());
  EXPECT_EQ(list().Active_Form_Bits & 4, 0);
}

// Closing stores the window's place and the custom templates and lets the pictures go; opened
// again in the same run the window keeps its page settings and page clipboard, starts without
// the Apply To warning, and a stored place smaller than the design size comes back at exactly
// the design size at its top-left corner.
TEST_F(PrintPreviewAtWork, AReopenedWindowKeepsItsSettings) {
  // A design screen smaller than the test screen leaves the window room to stand anywhere.
  Set_Design_Size(640, 480, 12);
  Open();
  Print_Window_State& state = window().State();
  state.Binding_Margin = 0.5f;
  state.Header_Text[1] = "Holiday";
  state.Footer_Content[2] = 6;
  script().expect_inputbox("Each picture will be printed", "2");
  Choose("Options_Menu_Item", 301);
  script().on_modal<Header_Footer_Margins_Form>(
      [](Header_Footer_Margins_Form& dialog) { platform::test::click(*dialog.OK_Command); });
  Choose("Options_Menu_Item", 302);
  Choose("Options_Menu_Item", 401);
  const std::int32_t series = album().Series_Count;
  print().Copy_Cut_Paste_zanButtonPanel->ButtonPressed.raise(1, 0, 0, 1);
  ASSERT_FALSE(album().Page_Clipboard.Cells.empty());
  Press(*print().Apply_To_zanButtonPanel, 2);
  script().expect_msgbox("clear any Apply To Current Page changes", platform::vbOK);
  Press(*print().Apply_To_zanButtonPanel, 1);
  print().Move(900, 750, print().Width() + 600, print().Height() + 300);
  const float width = print().Width(), height = print().Height();

  ASSERT_TRUE(window().Close_Window());
  EXPECT_EQ(Stored("Korvo-Print-Preview"),
            Build_Window_Placement_Text(900, 750, width, height, {}));
  EXPECT_TRUE(fs::exists(Custom_Template_File_Path()));
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(i));

  Open();
  EXPECT_FLOAT_EQ(print().Left(), 900);
  EXPECT_FLOAT_EQ(print().Width(), width);
  EXPECT_EQ(state.Binding_Margin, 0.5f);
  EXPECT_EQ(state.Header_Text[1], "Holiday");
  EXPECT_EQ(state.Footer_Content[2], 6);
  EXPECT_EQ(album().Repeat_Count, 2);
  EXPECT_EQ(Entry("Options_Menu_Item", 301).Caption(), "Repeat Count (2)...");
  EXPECT_EQ(album().Series_Count, series);
  EXPECT_TRUE(print().Gamma_Series_Checked()) << "the gamma series stays on";
  EXPECT_TRUE(Entry("Options_Menu_Item", 401).Checked());
  EXPECT_FALSE(album().Page_Clipboard.Cells.empty());
  Press(*print().Apply_To_zanButtonPanel, 1);  // no warning: the script holds none

  ASSERT_TRUE(window().Close_Window());
  Store("Korvo-Print-Preview", "WOR:600:450,WSZ:3000:2000");
  Open();
  EXPECT_FLOAT_EQ(print().Left(), 600);
  EXPECT_FLOAT_EQ(print().Top(), 450);
  EXPECT_FLOAT_EQ(print().Width(), print().Design_Form_Width());
  EXPECT_FLOAT_EQ(print().Height(), print().Design_Form_Height());
}

// Pictures laid out one a page, the album saved, opened again from the Print menu and all its
// pages printed to the PDF printer: one file with a page per album page.
TEST_F(PrintPreviewAtWork, AnAlbumSavedAndOpenedAgainPrintsEveryPage) {
  const std::string pdfs = env().temp_dir() + "/pdf";
  Open();
  print().Pictures_Per_Page_Combo->set_ListIndex(0);
  print().Apply_Template_Command_Click();
  ASSERT_EQ(album().Page_Count(), 3);
  const std::vector<std::int32_t> first = Slot_Keys();
  Answer_Chooser("holiday");
  Choose("Print_Menu_Item", 102);
  ASSERT_TRUE(fs::exists(folder_ + "holiday.kva"));
  ASSERT_TRUE(window().Close_Window());

  Open();
  print().Pictures_Per_Page_Combo->set_ListIndex(3);
  print().Apply_Template_Command_Click();
  ASSERT_EQ(album().Page_Count(), 1);
  Answer_Chooser("holiday.kva");
  Choose("Print_Menu_Item", 101);
  ASSERT_EQ(album().Page_Count(), 3);
  EXPECT_EQ(Slot_Keys(), first);
  EXPECT_EQ(Label(), "1\r\n3");

  setenv("KORVO_PDF_DIR", pdfs.c_str(), 1);
  Choose("Print_Menu_Item", 702);
  unsetenv("KORVO_PDF_DIR");
  const std::vector<std::string> infos = Pdf_Infos(pdfs);
  ASSERT_EQ(infos.size(), 1u) << "one file for the print command";
  EXPECT_NE(infos[0].find("Pages:           3"), std::string::npos) << infos[0];
}

}  // namespace
}  // namespace korvo
