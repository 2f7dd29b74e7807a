/*
 * Drives the print window without a real pointer: tests load the form, change its state or press
 * its toolbars by calling the handlers, and read back positions, list entries and menus. One
 * fixture leaves loading to the test, because screen resolution, design size and stored placement
 * must be set up before the window uses them; the derived one loads the form at once for the tests
 * of lists and modes. Form, album and held pictures meet in one Print_Window_State, which the
 * tests change directly, calling the matching Fill, Update or Place method afterwards to make the
 * form follow.
 */
#include "print/print_preview_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "foundation/settings.h"
#include "foundation/window_placement_text.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/system_wrappers.h"
#include "platform/forms/application.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_icons.h"
#include "print/print_window_design.h"
#include "print/testing/page_fakes.h"
#include "print/testing/print_fakes.h"

namespace korvo {
namespace {

// Left, top, width and height in twips, so right and bottom edges are sums such as left + width.
struct Rect {
  float left, top, width, height;
};
Rect Rect_Of(const platform::Control& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// The state and the program are declared before the form that refers to them, so they are still
// there when it is unloaded and destroyed.
class PrintPreviewFace : public platform::test::FormsTest {
 protected:
  PrintPreviewFace() {
    // A design of 800 x 600 pixels at 12 twips a pixel, which is 1440 / 12 = 120 dpi.
    Set_Design_Size(800, 600, 12);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
    // The settings are shared by the whole process; resetting them keeps one test's formula table
    // out of the next.
    Program_Settings() = Settings_Globals{};
  }
  ~PrintPreviewFace() override {
    if (form.Loaded()) form.Unload();
  }
  // Keys and count are separate fields and have to agree. The form is not told: its lists change
  // at the next Fill call.
  void Hold(std::vector<std::int32_t> keys) {
    state.Held_Picture_Keys = keys;
    state.Held_Picture_Count = static_cast<std::int32_t>(keys.size());
  }
  // Appends a page. The current page becomes 1 only if none was set, so a test may choose it
  // before adding pages.
  void Add_Page(std::int32_t orientation, bool selected = false) {
    Album_Page page = test::Grid_Page(1, 1, {program.Key(1)}, orientation);
    page.Selected = selected;
    state.Current_Album.Pages.push_back(page);
    if (state.Current_Album.Current_Page < 1) state.Current_Album.Current_Page = 1;
  }
  std::vector<std::string> Entries(platform::ComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }
  // The screen's resolution and, as the program's start-up does, the design size on it.
  static void Screen_Of(int dpi) {
    // The resolution goes first, so that the design size is set on the screen the form will then
    // load on.
    platform::Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
  }
  static void Store_Placement(const std::string& text) {
    // The key has to exist before a value can be written under it.
    Create_Registry_Key(Program_Registry_Key);
    Write_Registry_Value(Program_Registry_Key, "Korvo-Print-Preview", text);
  }
  // A list without a selection has index -1, which must not be used to read an entry.
  std::string Selected(platform::ComboBox& list) {
    return list.ListIndex() < 0 ? "" : list.List(list.ListIndex());
  }

  testing::Window_Test_Host program{env().temp_dir()};
  Print_Window_State state;
  Print_Preview_Form form{state, program.form};
};

// Loads the form once for each resolution and compares every control with its entry in the design
// table, allowing one screen pixel.
TEST_F(PrintPreviewFace, TheLeftColumnGrowsWithTheScreenAndThePreviewGivesWay) {
  // Against the 12-twips design a screen of 15 twips a pixel grows the column by a quarter;
  // one of 12 twips a pixel moves nothing.
  struct Case {
    int dpi;
    float factor;
  };
  // Looking up a name the table lacks would give a Rect of zeros and not an error, so the names
  // must match the controls' own.
  std::map<std::string_view, Rect> design;
  for (const Design_Control& d : Print_Window_Controls_Design()) {
    design[d.Name] = {static_cast<float>(d.Left), static_cast<float>(d.Top),
                      static_cast<float>(d.Width), static_cast<float>(d.Height)};
  }
  // 96 dpi is 1440 / 96 = 15 twips a pixel and 15 / 12 = 1.25; 120 dpi is 12 twips and 12 / 12 =
  // 1.
  for (const Case& c : {Case{96, 1.25f}, Case{120, 1.0f}}) {
    SCOPED_TRACE(c.dpi);
    Screen_Of(c.dpi);
    form.Load();
    // Controls stand on whole screen pixels: a design value may move by up to one.
    const auto pixel = static_cast<float>(platform::Screen::TwipsPerPixelX());
    const Rect shape = Rect_Of(*form.Apply_To_Shape);
    EXPECT_NEAR(shape.width, design["Apply_To_Shape"].width * c.factor, pixel);
    // Growth is what the column gained beyond its design: at 1.25 a width of 2000 would give 500,
    // at 1.0 nothing.
    const auto g = static_cast<float>(form.Column_Growth());
    EXPECT_NEAR(g, design["Apply_To_Shape"].width * (c.factor - 1), pixel);
    // Left and width grow by the factor, but the tops stay: the column becomes wider, not longer.
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{form.Edit_zanButtonPanel.get(),
                                                   form.Page_Template_Frame.get(),
                                                   form.Copy_Cut_Paste_zanButtonPanel.get()}) {
      SCOPED_TRACE(control->Name());
      const Rect r = Rect_Of(*control);
      EXPECT_NEAR(r.left, design[control->Name()].left * c.factor, pixel);
      EXPECT_NEAR(r.width, design[control->Name()].width * c.factor, pixel);
      EXPECT_NEAR(r.top, design[control->Name()].top, pixel);
    }
    // The left edge moves right by the growth and the width loses as much, so the right edge does
    // not move.
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{form.Preview_Shape.get(),
                                                   form.Preview_zanZoom.get()}) {
      SCOPED_TRACE(control->Name());
      const Rect r = Rect_Of(*control);
      EXPECT_NEAR(r.left, design[control->Name()].left + g, pixel);
      EXPECT_NEAR(r.width, design[control->Name()].width - g, pixel);
    }
    // These panels may change their height, so they are compared by their lower edge: the top
    // gives way.
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{form.Print_zanButtonPanel.get(),
                                                   form.Navigate_zanButtonPanel.get()}) {
      SCOPED_TRACE(control->Name());
      const Rect& d = design[control->Name()];
      EXPECT_NEAR(control->Top() + control->Height(), d.top + d.height, pixel)
          << "the bottom edge stays";
    }
    // The page label fills the spacer between Previous and Next.
    zanButtonPanel& navigate = *form.Navigate_zanButtonPanel;
    // Button rectangles are in pixels and right edges are the last pixel covered. With r1 = 40 and
    // l2 = 100 the label starts at pixel 41 and is 59 wide.
    std::int32_t l1 = 0, t1 = 0, r1 = 0, b1 = 0, l2 = 0, t2 = 0, r2 = 0, b2 = 0;
    navigate.Get_Button_Rectangle(1, l1, t1, r1, b1);
    navigate.Get_Button_Rectangle(2, l2, t2, r2, b2);
    const Rect label = Rect_Of(*form.Page_of_Pages_Frame);
    EXPECT_NEAR(label.left, navigate.Left() + static_cast<float>(r1 + 1) * pixel, 1);
    EXPECT_NEAR(label.width, static_cast<float>(l2 - r1 - 1) * pixel, 1);
    EXPECT_FLOAT_EQ(label.height, navigate.Height());
    // The next case needs a fresh Load to take up its resolution.
    form.Unload();
  }
}

// Opened, the window takes its design size and its controls follow: the bottom row of the
// left column stands on the window's bottom edge clear of the File Data frame, and the film
// strip reaches the window's right edge, along the side for a portrait page and along the
// bottom for a landscape one.
TEST_F(PrintPreviewFace, OpenedTheWindowHasItsDesignSizeAndItsControlsFillIt) {
  struct Case {
    int dpi;
    std::int32_t orientation;
  };
  // Both page directions are tried at both resolutions, since the film strip changes edges with
  // the page and every length changes with the pixel size.
  for (const Case& c : {Case{96, Orientation_Portrait}, Case{96, Orientation_Landscape},
                        Case{120, Orientation_Portrait}, Case{120, Orientation_Landscape}}) {
    SCOPED_TRACE(std::to_string(c.dpi) + (c.orientation == Orientation_Portrait ? " portrait"
                                                                              : " landscape"));
    Screen_Of(c.dpi);
    Store_Placement("");
    form.Load();
    // The state outlives the unloaded form. The last case's page would still be first, and so
    // current, if it were not removed.
    state.Current_Album.Pages.clear();
    Add_Page(c.orientation);
    form.Place_Preview_Controls();
    form.Show_Modeless();
    const auto pixel = static_cast<float>(platform::Screen::TwipsPerPixelX());
    EXPECT_FLOAT_EQ(form.Width(), form.Design_Form_Width());
    EXPECT_FLOAT_EQ(form.Height(), form.Design_Form_Height());
    // Controls lie inside the window's borders, so they are measured against the inner size and
    // not against Width and Height.
    const float client_width = form.ScaleWidth(), client_height = form.ScaleHeight();
    const Rect strip = Rect_Of(*form.FilmStrip_zanButtonPanel);
    EXPECT_NEAR(strip.left + strip.width, client_width, 2 * pixel);
    const Rect area = Rect_Of(*form.Preview_Shape);
    EXPECT_NEAR(area.left + area.width, client_width, pixel);
    EXPECT_NEAR(area.top + area.height, client_height, 2 * pixel);
    const Rect file_data = Rect_Of(*form.File_Data_Frame);
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{form.Print_zanButtonPanel.get(),
                                                   form.Navigate_zanButtonPanel.get()}) {
      SCOPED_TRACE(control->Name());
      // The bottom row must not climb over the File Data frame when it is aligned to the window's
      // edge.
      EXPECT_GE(control->Top(), file_data.top + file_data.height);
      EXPECT_NEAR(control->Top() + control->Height(), client_height, pixel);
    }
    form.Unload();
  }
}

// The first resize of an opening puts the window where it was left; a stored place smaller than
// the design size comes back at exactly the design size at its top-left corner.
TEST_F(PrintPreviewFace, TheStoredPlaceIsRestoredAtTheFirstResize) {
  // A design screen smaller than the test screen leaves the window room to stand anywhere.
  Set_Design_Size(640, 480, 12);
  Add_Page(Orientation_Portrait);
  struct Case {
    const char* what;
    float left, top, width_change, height_change;
  };
  // Each direction is limited by itself: "narrower" stores 600 less than the design width and gets
  // the design width back, while "lower" keeps its extra 300 of width and only its height is
  // raised. The offsets are multiples of 15 twips, so they are whole pixels at 15 twips a pixel.
  for (const Case& c : {Case{"larger", 600, 450, 900, 600}, Case{"narrower", 900, 750, -600, 0},
                        Case{"lower", 300, 600, 300, -450}}) {
    SCOPED_TRACE(c.what);
    form.Load();
    const float width = form.Design_Form_Width(), height = form.Design_Form_Height();
    // Written after Load, when the design size can be asked for, but before the window is shown
    // and reads it.
    Store_Placement(Build_Window_Placement_Text(c.left, c.top, width + c.width_change,
                                                height + c.height_change, {}));
    form.Place_Preview_Controls();
    form.Show_Modeless();
    EXPECT_FLOAT_EQ(form.Left(), c.left);
    EXPECT_FLOAT_EQ(form.Top(), c.top);
    EXPECT_FLOAT_EQ(form.Width(), width + std::max(c.width_change, 0.0f));
    EXPECT_FLOAT_EQ(form.Height(), height + std::max(c.height_change, 0.0f));
    const Rect area = Rect_Of(*form.Preview_Shape);
    EXPECT_NEAR(area.left + area.width, form.ScaleWidth(), 15) << "the preview area followed";
    form.Unload();
    // The form still answers for its place after Unload, so the stored text can be compared with
    // it.
    EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-Print-Preview"),
              Build_Window_Placement_Text(form.Left(), form.Top(), form.Width(), form.Height(), {}))
        << "closing stores where it was";
  }
}

// Walks the design tables and asks the loaded form for each entry, so a button or menu added to a
// table is covered without a change here.
TEST_F(PrintPreviewFace, ToolbarsAndMenusHoldTheirDesign) {
  form.Load();
  for (const Panel_Button_Design& button : Print_Panel_Buttons_Design()) {
    // Entries with ID 0 are no buttons that could be looked up by ID.
    if (button.ID == 0) continue;
    SCOPED_TRACE(std::string(button.Panel) + " " + std::to_string(button.ID));
    zanButtonPanel* panel = form.Panel(button.Panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Tooltip(button.ID), button.Tooltip);
    // Only pressed or not pressed is compared; the other states are not told apart.
    EXPECT_EQ(panel->ButtonState(button.ID) == Button_Down, button.Initial_State == Button_Down);
  }
  // A loop of its own, so that the icons of entries with ID 0 are looked up as well.
  for (const Panel_Button_Design& button : Print_Panel_Buttons_Design()) {
    if (button.Icon.empty()) continue;
    EXPECT_NE(Print_Icon_Picture(button.Icon), nullptr) << button.Icon;
  }
  for (const Menu_Entry_Design& entry : Print_Menu_Entries_Design()) {
    const platform::Menu* item = form.Menu_Entry(entry.Menu, entry.Number);
    ASSERT_NE(item, nullptr) << entry.Caption;
    EXPECT_EQ(item->Caption(), entry.Caption);
  }
  // What a freshly loaded window answers: picture layout, the first layout order, turning by 90
  // and changes applied to all pages.
  EXPECT_EQ(form.Return_Edit_Mode(), 1);
  EXPECT_EQ(form.Return_Layout_Order_Setting(), 1);
  EXPECT_EQ(form.Return_Optimize_Rotation_Setting(), 90);
  EXPECT_TRUE(form.Test_Apply_To_All());
  EXPECT_EQ(form.Preview_zanZoom->ZoomViewTool(), 1);
}

}  // namespace
}  // namespace korvo

namespace korvo {
namespace {

// A window of the program whose picture a drag starts from, as the main window's thumbnails.
class Thumbnail_Source : public platform::Form {
 public:
  Thumbnail_Source() : Form("Thumbnail_Source") {}
  platform::Ctl<platform::PictureBox> Thumbnail;
  void create_controls() override {
    Thumbnail = add<platform::PictureBox>(*this, "Thumbnail");
    Thumbnail->Move(0, 0, 600, 600);
    // In mode 1 the box starts the drag by itself; there is no code here that would start one.
    Thumbnail->set_OLEDragMode(1);
  }
};

class PrintPreviewLists : public PrintPreviewFace {
 protected:
  // Loaded before each test body; the base fixture's destructor unloads it.
  PrintPreviewLists() { form.Load(); }
  // Adds a one-row template after the built-in ones, so that cutting the catalogue back to the
  // built-in count removes it. The grid is built first and the ID, name and kind are set
  // afterwards, so building cannot overwrite them.
  void Add_Custom(std::string id, std::string name, std::int32_t cells) {
    Page_Template custom;
    Build_Grid_Template(custom, cells, 1);
    custom.ID = std::move(id);
    custom.Name = std::move(name);
    custom.Kind = Template_Custom;
    state.Catalogue.push_back(custom);
  }
};

// Filling the lists chooses the count that suits the held pictures. Five have no entry of their
// own and take the next lower one, 4; with none held the choice is 1.
TEST_F(PrintPreviewLists, ThePictureCountFollowsTheHeldPictures) {
  struct Case {
    std::vector<std::int32_t> held;
    std::string selected;
  };
  for (const Case& c : {Case{{1}, "1 per page"}, Case{{1, 2}, "2 per page"},
                        Case{{1, 2, 3}, "3 per page"}, Case{{1, 2, 3, 4, 5}, "4 per page"},
                        Case{{}, "1 per page"}}) {
    SCOPED_TRACE(c.selected);
    // The keys only have to be counted here, so they need not belong to real pictures.
    Hold(c.held);
    form.Fill_Option_Combos();
    EXPECT_EQ(Selected(*form.Pictures_Per_Page_Combo), c.selected);
    // The flag marks changes the form makes to its own lists; left set, it would outlast the
    // filling.
    EXPECT_FALSE(state.Updating_Controls);
  }
  EXPECT_EQ(Entries(*form.Pictures_Per_Page_Combo),
            (std::vector<std::string>{"1 per page", "2 per page", "3 per page", "4 per page",
                                      "6 per page", "8 per page", "9 per page", "12 per page",
                                      "16 per page", "20 per page", "25 per page", "30 per page",
                                      "36 per page"}));
  EXPECT_EQ(form.Caption(), "Print Preview (Korvo PDF)");
  EXPECT_EQ(form.Menu_Entry("Options_Menu_Item", 301)->Caption(), "Repeat Count (1)...");
  for (platform::ComboBox* list : {form.Binding_Margin_Combo.get(),
                                   form.File_Data_Position_Combo.get(),
                                   form.Header_Footer_Position_Combo.get()}) {
    EXPECT_EQ(Selected(*list), "(none)");
  }
}

TEST_F(PrintPreviewLists, CustomTemplatesAreListedUnderCustomAndTheirCount) {
  // Three per page has four built-in arrangements, and the tooltip describes the chosen one.
  form.Fill_Template_Combo(3);
  EXPECT_EQ(form.Pictures_Per_Page_Template_Combo->ListCount(), 4);
  EXPECT_EQ(form.Pictures_Per_Page_Template_Combo->ToolTipText(), "Three (2P Top, 1L Bottom)");

  // Four cells put this template in the list for 4 per page as well as under Custom; the next one,
  // with two cells, belongs to 2 per page.
  Add_Custom("My Four", "Four in a row", 4);
  Add_Custom("Unnamed", "", 2);
  Hold({1, 2, 3, 4});
  form.Fill_Option_Combos();
  // Custom stands before the counts once a custom template exists, which moves each count down by
  // one index.
  EXPECT_EQ(form.Pictures_Per_Page_Combo->List(0), "Custom");
  EXPECT_EQ(Selected(*form.Pictures_Per_Page_Combo), "4 per page");
  EXPECT_EQ(Entries(*form.Pictures_Per_Page_Template_Combo).back(), "Four in a row");
  // Count 0 asks for the custom templates of every size. The second is listed by its ID.
  form.Fill_Template_Combo(0);
  EXPECT_EQ(Entries(*form.Pictures_Per_Page_Template_Combo),
            (std::vector<std::string>{"Four in a row", "Unnamed"}));

  // The last custom template deleted while "Custom" is chosen.
  form.Pictures_Per_Page_Combo->set_ListIndex(0);
  // Cuts off both custom templates at once, since they stand behind the built-in ones.
  state.Catalogue.resize(Built_In_Template_Count);
  // With its last template gone the Custom entry has to go too, and the selection falls back to 1
  // per page and its first template.
  form.Update_Custom_Count_Entry();
  EXPECT_NE(form.Pictures_Per_Page_Combo->List(0), "Custom");
  EXPECT_EQ(Selected(*form.Pictures_Per_Page_Combo), "1 per page");
  EXPECT_EQ(form.Return_Selected_Template(), 1);
}

// This two-position list has 3 but not 2. Asked for 2 it selects nothing, and the form then
// answers 0, the same as for no header at all.
TEST_F(PrintPreviewLists, APositionTheListLacksLeavesNoSelection) {
  form.Fill_Position_Combo(*form.Header_Footer_Position_Combo, 2, 2);
  EXPECT_EQ(form.Header_Footer_Position_Combo->ListIndex(), -1);
  EXPECT_EQ(form.Return_Header_Footer_Position(), 0);
  form.Fill_Position_Combo(*form.Header_Footer_Position_Combo, 2, 3);
  EXPECT_EQ(form.Return_Header_Footer_Position(), 3);
}

TEST_F(PrintPreviewLists, TheFormulaListIsRebuiltFromTheTable) {
  form.Fill_File_Data_Formula_Combo();
  // An empty table gives an empty list, without even "(none)", and the index becomes -1.
  EXPECT_EQ(form.File_Data_Formula_Combo->ListCount(), 0);
  EXPECT_EQ(state.File_Data_Formula_Index, -1);
  Program_Settings().File_Data_Formula_Table.push_back({"Name", "FileName"});
  Program_Settings().File_Data_Formula_Table.push_back({"Date", "FileDate"});
  // "(none)" takes index 0, so formulas count from 1 and index 2 is the second formula, "Date".
  state.File_Data_Formula_Index = 2;
  form.Fill_File_Data_Formula_Combo();
  EXPECT_EQ(Entries(*form.File_Data_Formula_Combo),
            (std::vector<std::string>{"(none)", "Name", "Date"}));
  EXPECT_EQ(Selected(*form.File_Data_Formula_Combo), "Date");
  // A formula deleted in its editor: the index comes back into the table.
  Program_Settings().File_Data_Formula_Table.pop_back();
  form.Fill_File_Data_Formula_Combo();
  // With one formula left the valid indexes are 0 and 1. The old 2 lies outside and falls back to
  // 0, "(none)".
  EXPECT_EQ(form.File_Data_Formula_Combo->ListCount(), 2);
  EXPECT_EQ(state.File_Data_Formula_Index, 0);
}

TEST_F(PrintPreviewLists, ThePageLabelAndNavigateButtonsShowThePage) {
  Hold(program.Keys());
  struct Case {
    std::int32_t pages, current;
    bool previous, next;
  };
  // First, last and only page, then an empty album: a button is enabled only if there is a page in
  // its direction.
  for (const Case& c : {Case{3, 1, false, true}, Case{3, 3, true, false}, Case{1, 1, false, false},
                        Case{0, 0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.pages));
    state.Current_Album.Pages.clear();
    // Set before the pages are added, since Add_Page leaves a current page of 1 or more as it is.
    state.Current_Album.Current_Page = c.current;
    // The third page alone is selected, so the label has to be highlighted just when page 3 is
    // shown.
    for (std::int32_t i = 0; i < c.pages; ++i) Add_Page(Orientation_Portrait, i == 2);
    form.Update_Page_Label(false);
    EXPECT_EQ(form.Navigate_zanButtonPanel->Enabled(1), c.previous);
    EXPECT_EQ(form.Navigate_zanButtonPanel->Enabled(2), c.next);
    platform::Label& label = *form.Page_of_Pages_Label;
    if (c.pages == 0) {
      EXPECT_EQ(label.Caption(), "");
      // Without pages the tooltip and colours are not checked.
      continue;
    }
    const std::string page = std::to_string(c.current), count = std::to_string(c.pages);
    EXPECT_EQ(label.Caption(), page + "\r\n" + count);
    EXPECT_EQ(label.ToolTipText(), "Page " + page + " of " + count + " Pages");
    const bool marked = c.current == 3;
    EXPECT_EQ(label.BackColor(), marked ? platform::vbHighlight : platform::vbButtonFace);
    EXPECT_EQ(label.ForeColor(), marked ? platform::vbHighlightText : platform::vbButtonText);
  }
}

TEST_F(PrintPreviewLists, EvenPagesMirrorTheBindingSideWhenAsked) {
  form.Fill_Position_Combo(*form.Binding_Margin_Combo, 4, 1);
  // Entry 401 is the option that swaps the sides on even pages.
  form.Menu_Entry("Options_Menu_Item", 401)->set_Checked(true);
  EXPECT_EQ(form.Return_Page_Binding_Side(1), 1);
  // Sides 1 and 2 are left and right: page 2 gets the opposite side, and page 3 has the chosen one
  // again.
  EXPECT_EQ(form.Return_Page_Binding_Side(2), 2);
  EXPECT_EQ(form.Return_Page_Binding_Side(3), 1);
  form.Fill_Position_Combo(*form.Binding_Margin_Combo, 4, 0);
  // No binding has no opposite side, so 0 stays 0 on an even page.
  EXPECT_EQ(form.Return_Page_Binding_Side(2), 0);
}

// The strip is one button thick: 64 pixels at 15 twips are 960.
TEST_F(PrintPreviewLists, TheFilmStripLiesAlongTheRightOrBottomEdge) {
  form.FilmStrip_zanButtonPanel->set_ButtonWidth(64);
  form.FilmStrip_zanButtonPanel->set_ButtonHeight(64);
  const Rect area = Rect_Of(*form.Preview_Shape);
  Add_Page(Orientation_Portrait);
  form.Place_Preview_Controls();
  Rect strip = Rect_Of(*form.FilmStrip_zanButtonPanel);
  Rect view = Rect_Of(*form.Preview_zanZoom);
  EXPECT_FLOAT_EQ(strip.width, 960);
  // The strip begins 960 - 15 = 945 before the area's edge, so it reaches one pixel past it. The
  // view gives up 960 + 30 = 990, which leaves a gap of two pixels between view and strip plus
  // that overlap.
  EXPECT_FLOAT_EQ(area.left + area.width - strip.left, 945);
  EXPECT_FLOAT_EQ(area.width - view.width, 990);
  EXPECT_FLOAT_EQ(view.height, area.height);
  // Only the page is turned. Placing the controls again moves the strip to the bottom edge, where
  // heights take the part widths had.
  state.Current_Album.Page(1).Orientation = Orientation_Landscape;
  form.Place_Preview_Controls();
  strip = Rect_Of(*form.FilmStrip_zanButtonPanel);
  view = Rect_Of(*form.Preview_zanZoom);
  EXPECT_FLOAT_EQ(strip.height, 960);
  EXPECT_FLOAT_EQ(area.top + area.height - strip.top, 945);
  EXPECT_FLOAT_EQ(area.height - view.height, 990);
  EXPECT_FLOAT_EQ(view.width, area.width);
}

// Setting a button's state does not run the form's handler, so each press is a state change
// followed by a call of the handler.
TEST_F(PrintPreviewLists, ModeToolbarsWarnAndSwitchTheFilmStripAndTool) {
  Hold(program.Keys());
  form.Fill_Film_Strip();
  zanButtonPanel& apply_to = *form.Apply_To_zanButtonPanel;
  apply_to.set_ButtonState(2, Button_Down);
  // Going to the current page only asks nothing; the warning belongs to the way back to all pages.
  form.Apply_To_ButtonPressed();
  EXPECT_FALSE(form.Test_Apply_To_All());
  // Done twice to show that the question comes at each return and not just the first time.
  for (int i = 0; i < 2; ++i) {
    // The answer has to be waiting before the handler opens the message box.
    script().expect_msgbox("clear any Apply To Current Page changes you have made.",
                           platform::vbOK);
    apply_to.set_ButtonState(1, Button_Down);
    form.Apply_To_ButtonPressed();
    apply_to.set_ButtonState(2, Button_Down);
    form.Apply_To_ButtonPressed();
  }

  zanButtonPanel& edit = *form.Edit_zanButtonPanel;
  edit.set_ButtonState(2, Button_Down);
  form.Edit_ButtonPressed();
  EXPECT_EQ(form.Return_Edit_Mode(), 2);
  // Template layout has no use for pictures, so their buttons are disabled and the view's tool
  // changes from 1 to 6; picture layout brings both back.
  EXPECT_FALSE(form.FilmStrip_zanButtonPanel->Enabled(program.Key(1)));
  EXPECT_EQ(form.Preview_zanZoom->ZoomViewTool(), 6);
  edit.set_ButtonState(1, Button_Down);
  form.Edit_ButtonPressed();
  EXPECT_TRUE(form.FilmStrip_zanButtonPanel->Enabled(program.Key(1)));
  EXPECT_EQ(form.Preview_zanZoom->ZoomViewTool(), 1);
}

// The strip's thumbnails read again from the files, within a budget of one bitmap, show what
// they showed with every bitmap held.
TEST_F(PrintPreviewLists, TheFilmStripShowsTheSameThumbnailsWhenTheyWereReadAgain) {
  // Pending paint events are handled first, or the grab could show the strip before its new
  // buttons are drawn.
  const auto strip = [&] {
    platform::test::process_events();
    return platform::test::grab(*form.FilmStrip_zanButtonPanel);
  };
  Hold(program.Keys());
  form.Fill_Film_Strip();
  const QImage held = strip();
  // The buttons hold on to their bitmaps. Only when they are cleared can the cache let go of
  // everything and reach a count of 0.
  form.FilmStrip_zanButtonPanel->Clear_Buttons();
  program.Keep_Few_Working_Bitmaps(1);
  EXPECT_EQ(program.list.Working_Bitmaps.Count(), 0u) << "let go, the strip's left the cache";
  form.Fill_Film_Strip();
  EXPECT_EQ(strip(), held);
  // A strip that is filled again holds its bitmaps again, even under the small budget.
  EXPECT_TRUE(program.list.Working_Bitmaps.Pinned(program.Key(1)));
}

TEST_F(PrintPreviewLists, TheFilmStripKeepsTheHeldOrderAndTakesOnlyTheProgramsDrags) {
  Hold({program.Key(1), program.Key(2), program.Key(3)});
  Add_Page(Orientation_Portrait);
  form.Fill_Film_Strip();
  // Keys count from 1 and paths from 0, so Key(2) belongs to paths[1].
  EXPECT_EQ(form.FilmStrip_zanButtonPanel->Tooltip(program.Key(2)), program.paths[1]);
  // Rearranged: the held order follows, the pages stay.
  form.FilmStrip_zanButtonPanel->Remove_Button(program.Key(1));
  // An added button goes to the end, so taking out the first picture and adding it again turns 1,
  // 2, 3 into 2, 3, 1.
  form.FilmStrip_zanButtonPanel->Add_Button(program.Key(1), program.paths[0]);
  EXPECT_EQ(state.Held_Picture_Keys,
            (std::vector<std::int32_t>{program.Key(2), program.Key(3), program.Key(1)}));
  EXPECT_EQ(test::Slot_Keys(state.Current_Album.Page(1))[0], program.Key(1));

  std::vector<std::vector<std::int32_t>> inserted;
  // Takes the place of the real insertion and notes the keys, so the test sees what a drop hands
  // over without anything being inserted.
  form.Insert_Picture_Keys = [&](std::vector<std::int32_t>& keys, std::int32_t) {
    inserted.push_back(keys);
  };
  program.Select({3});
  // Even with the main window named as the source, files dropped from outside must be refused.
  program.form.Set_Drag_Source(Drag_From_Main_Window);
  EXPECT_FALSE(platform::test::drop_from_outside(*form.FilmStrip_zanButtonPanel, {{5, 5}, {20, 20}},
                                                 {program.paths[2]}))
      << "a file from another program is no drag of the main window's pictures";
  EXPECT_TRUE(inserted.empty());

  // The main window's selected pictures dragged in.
  Thumbnail_Source source;
  source.Load();
  platform::test::drag(*source.Thumbnail, {{5, 5}, {20, 20}}, *form.FilmStrip_zanButtonPanel);
  ASSERT_EQ(inserted.size(), 1u);
  // The keys come from the main window's selection and not from the dragged box, which carries no
  // key.
  EXPECT_EQ(inserted[0], std::vector<std::int32_t>{program.Key(3)});
  // Unloaded while it is still in scope, as the fixture only looks after its own form.
  source.Unload();
}

TEST_F(PrintPreviewLists, TheWindowNeverGetsSmallerThanItsDesignSize) {
  Add_Page(Orientation_Portrait);
  form.Show();
  const float width = form.Design_Form_Width(), height = form.Design_Form_Height();
  // Grown by 1500 each way to have a size that differs from the design, against which the return
  // from minimising is compared.
  form.Move(form.Left(), form.Top(), width + 1500, height + 1500);
  const Rect grown = Rect_Of(*form.Preview_Shape);
  form.Move(form.Left(), form.Top(), width - 1500, height - 1500);
  // A size below the design is raised to exactly the design size.
  EXPECT_FLOAT_EQ(form.Width(), width);
  EXPECT_FLOAT_EQ(form.Height(), height);
  form.Move(form.Left(), form.Top(), width + 1500, height + 1500);
  // While minimised the window has no useful inner size; laying out the controls for it would
  // spoil the preview area after restoring.
  form.set_WindowState(platform::vbMinimized);
  form.set_WindowState(platform::vbNormal);
  const Rect again = Rect_Of(*form.Preview_Shape);
  EXPECT_FLOAT_EQ(again.width, grown.width) << "minimising and restoring changes nothing";
  // A click on this label takes the enlarged window back to its design size.
  form.Design_Size_Label_Click();
  EXPECT_FLOAT_EQ(form.Width(), width);
  EXPECT_FLOAT_EQ(form.Height(), height);
}

}  // namespace
}  // namespace korvo
