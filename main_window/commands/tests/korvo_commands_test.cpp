// The main window's commands in the window the program starts, over a folder of real
// pictures, with scripted prompts and fake editing windows: the toolbar and menus, the
// "Feature Not Implemented" answer, the menu states, the openers and the guard of a running
// pick.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <gtest/gtest.h>

#include "controls/dialogs/color_pick_form.h"
#include "foundation/settings.h"
#include "foundation/windows/message_response_form.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/testing/korvo_start.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::KorvoTest;
using testing::Write_Picture;

// Joins the keys with commas and no spaces, in the order given: keys 7 and 9 become "7,9", and no
// keys give an empty string. The expected log lines rely on that order, because it shows the order
// in which pictures were handed over.
std::string Keys_Text(const Picture_Keys& keys) {
  std::string text;
  for (std::int32_t key : keys) text += (text.empty() ? "" : ",") + std::to_string(key);
  return text;
}

// Fake windows: they log each entry with its keys and, like the real windows, set their
// activity bit when they open.
struct Fake_Windows final : Zoom_View_Window, Adjust_Window, Retouch_Window, Wand_Window,
                            Print_Preview_Window, Rename_Describe_Window {
  explicit Fake_Windows(Picture_List& list) : list_(list) {}
  std::vector<std::string> log;
  // A bit of 0 logs the entry without marking a window active. The fake does not clear a bit it
  // has set, so a test that wants a second opening under the same bit has to reset it in the list
  // first.
  void Open(const std::string& what, std::int32_t bit, const Picture_Keys& keys) {
    log.push_back(what + " " + Keys_Text(keys));
    if (bit != 0) list_.Set_Form_Active(bit, true);
  }
  // These dialogs share bit 32, so one of them being open blocks the others: after "ZoomView" the
  // analysis is refused until the bit is cleared.
  void Zoom_View_Dialog(const Picture_Keys& k) override { Open("ZoomView", 32, k); }
  void Picture_Analysis_Dialog(const Picture_Keys& k) override { Open("Analysis", 32, k); }
  void Text_Dialog(const Picture_Keys& k) override { Open("Text", 32, k); }
  void Picture_Rotate_Dialog(const Picture_Keys& k) override { Open("Rotate", 32, k); }
  void Picture_Perspective_Correct_Dialog(const Picture_Keys& k) override {
    Open("Perspective", 32, k);
  }
  void Picture_Color_Correct_Dialog(const Picture_Keys& k) override { Open("ColorCorrect", 32, k); }
  // Bit 0: a colour pick leaves no window marked active, so it does not block a later opener.
  void Picture_Color_Pick_Dialog(const Picture_Keys& k) override { Open("ColorPick", 0, k); }
  // The function number becomes part of the log entry, so "Adjust8" tells function 8 apart from
  // the others without a separate field.
  void Adjust_Dialog(std::int32_t f, const Picture_Keys& k) override {
    Open("Adjust" + std::to_string(f), 2, k);
  }
  void Retouch_Dialog(std::int32_t t, const Picture_Keys& k) override {
    Open("Retouch" + std::to_string(t), 8, k);
  }
  void Wand_Dialog(std::int32_t e, const Picture_Keys& k) override {
    Open("Wand" + std::to_string(e), 16, k);
  }
  void Preview_Print_Dialog(const Picture_Keys& k) override { Open("Preview", 4, k); }
  // Logs the insert position as well as the keys and leaves the activity bits alone, since
  // appending goes to a window that is already open.
  void Append_Picture_Keys(const Picture_Keys& k, std::int32_t at) override {
    log.push_back("Append " + Keys_Text(k) + " at " + std::to_string(at));
  }
  void Print_Album_Dialog(const std::string& path) override { log.push_back("Album '" + path + "'"); }
  void Set_Focus() override { log.push_back("PreviewFocus"); }
  // Agrees to close but does not reset bit 4; a test resets it itself with Set_Form_Active(4,
  // false).
  bool Close_Window() override { return true; }
  // Answers as if the user had accepted: one "Described" for each key, so the number of
  // descriptions matches the number of keys, and true so that the caller takes them over.
  bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                       std::vector<std::string>& descriptions) override {
    log.push_back("Describe " + Keys_Text(keys));
    descriptions.assign(keys.size(), "Described");
    return true;
  }
  bool Rename_Pattern_Dialog() override {
    log.push_back("RenamePattern");
    return true;
  }
  bool Rename_Formula_Dialog() override {
    log.push_back("RenameFormula");
    return true;
  }
  // This dialog and the two below answer false, as if cancelled, and log nothing.
  bool File_Data_Formula_Dialog() override { return false; }
  bool Rename_Dialog(const std::string&, const Picture_Keys&, std::vector<std::string>&) override {
    return false;
  }
  bool Slide_Time_Dialog(const Picture_Keys&, std::vector<float>&, float&) override {
    return false;
  }

 private:
  // Held by reference, so the fakes must be created after the program has its list and must not be
  // used once that list is gone.
  Picture_List& list_;
};

class KorvoCommands : public KorvoTest {
 protected:
  // The body runs before commands_ and fakes_ are destroyed, and the base class with program_ goes
  // after them. Detaching here keeps the window from holding pointers to destroyed objects in
  // between.
  ~KorvoCommands() override {
    // The window outlives these commands and the fakes: it goes back to its own.
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  // camera.jpg (camera block, script), plain.jpg (no camera block), grey.jpg (8 bits); more
  // pictures on request.
  void Open(int extra = 0) {
    // The prefixes a_, b_, c_ and d_ fix the listing order, and the tests address pictures by that
    // place: 1 has the camera block and the script, 2 is plain, 3 is the 8-bit one, and extras
    // start at 4.
    folder_ = (fs::path(env().temp_dir()) / "commands").string() + "/";
    fs::create_directories(folder_);
    Write_Picture(folder_ + "a_camera.jpg", 160, 120, Image_Type_JPEG, "Beach",
                  "ConOpt(0.005,0.005,LUM)");
    testing::Insert_Camera_Block(folder_ + "a_camera.jpg");
    Write_Picture(folder_ + "b_plain.jpg", 120, 90, Image_Type_JPEG, "", "");
    Write_Picture(folder_ + "c_grey.jpg", 64, 48, Image_Type_JPEG, "", "", "", 1);
    // Open(2) adds d_more0.jpg and d_more1.jpg as pictures 4 and 5. copy_file throws when the
    // target exists, so a test that opens twice over the same folder can do so only without
    // extras.
    for (int k = 0; k < extra; ++k) {
      fs::copy_file(folder_ + "b_plain.jpg", folder_ + "d_more" + std::to_string(k) + ".jpg");
    }
    program_ = std::make_unique<Korvo_Program>();
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever state was reached.
    ASSERT_TRUE(program_->Start("", &commands_)) << program_->Error();
    Pick_Folder(folder_);
    ASSERT_EQ(list().Picture_Count, 3 + extra);
  }
  Picture_List& list() { return form().List(); }
  // The index is used twice, to find the item and as the argument of its click. The ASSERT returns
  // before a missing item would be dereferenced.
  void Menu(const std::string& array, int index) {
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr) << array << " " << index;
    item->Click(index);
  }
  // The arguments are reordered here: the window's handler takes mouse button and shift state
  // first and the button id last. The defaults are a plain left click; mouse 2 is the right
  // button.
  void Button(std::int32_t id, int shift = 0, int mouse = 1) {
    form().Toolbar_ButtonPressed(mouse, shift, 0, id);
  }
  // Selected_Indexes counts from 1, so slot 0 is skipped and Selected_Count entries are copied
  // from slot 1. The result is in selection order, not list order.
  std::vector<std::int32_t> Selected() {
    return {list().Selected_Indexes.begin() + 1,
            list().Selected_Indexes.begin() + 1 + list().Selected_Count};
  }
  // Clears through the menu, then marks the indexes directly in the list in the order given, so
  // Select({2, 1}) makes picture 2 the first selected one. The marks bypass the window, hence the
  // status update by hand at the end.
  void Select(std::initializer_list<std::int32_t> indexes) {
    Menu("Select_Menu_Item", 101);
    for (std::int32_t i : indexes) list().Set_Index_Selected(i, true);
    form().Update_Picture_Status();
  }
  // Has no null check, as opposed to Menu, so the item must exist.
  bool Enabled(const std::string& array, int index) {
    return form().Menu_Item(array, index)->Enabled();
  }
  bool Checked(const std::string& array, int index) {
    return form().Menu_Item(array, index)->Checked();
  }
  // Reads the record that is at this place now. After a discard moves pictures up, the same index
  // gives another picture's key, so expected values are built before the list changes or after it
  // has settled.
  std::int32_t Key(std::int32_t index) { return list().Picture_Records[index].Picture_Key; }
  // Call after Open, because the fakes need the form's list. One object plays every window, so a
  // single log shows the order of entries across windows. The commands get plain pointers; fakes_
  // keeps the ownership.
  void Register_Fakes() {
    fakes_ = std::make_unique<Fake_Windows>(list());
    Editing_Windows& w = commands_.Windows();
    w.Zoom_View = fakes_.get();
    w.Adjust = fakes_.get();
    w.Retouch = fakes_.get();
    w.Wand = fakes_.get();
    w.Print_Preview = fakes_.get();
    commands_.Set_Rename_Describe(fakes_.get());
  }

  Korvo_Commands commands_;
  std::unique_ptr<Fake_Windows> fakes_;
  std::string folder_;
};

TEST_F(KorvoCommands, PickAppendDiscardAndDescribeFromTheToolbar) {
  Open();
  Select({});
  Button(2, 1);  // Shift: the appended pictures become the selection
  EXPECT_EQ(list().Picture_Count, 6);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{4, 5, 6}));
  // Without Shift the append leaves the selection alone: the count goes from 6 to 9 while 4, 5 and
  // 6 stay selected.
  Button(2);
  EXPECT_EQ(list().Picture_Count, 9);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{4, 5, 6}));
  // A pick replaces the list instead of adding to it, so 9 pictures become 3 again.
  Button(1);
  EXPECT_EQ(list().Picture_Count, 3);

  Register_Fakes();
  // Selected against list order on purpose: the log must show the key of picture 2 before that of
  // picture 1.
  Select({2, 1});
  // The descriptions stay unsaved here (writing files comes with the saving commands).
  Button(12);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"Describe " + std::to_string(Key(2)) + "," +
                                                   std::to_string(Key(1))}));
  EXPECT_EQ(list().Picture_Records[2].Picture_Description, "Described");

  // The prompt must be scripted before the click that raises it. Both described pictures have
  // unsaved descriptions, so discarding asks first, and the answer Yes lets it go on to an empty
  // list.
  script().expect_msgbox("2 descriptions modified", platform::vbYes);
  Button(3, 1);  // Shift: discard all
  EXPECT_EQ(list().Picture_Count, 0);
}

TEST_F(KorvoCommands, SelectMenuSelectsNoneAllAndTheInverse) {
  Open();
  // Items 101, 102 and 103 select none, all and the inverse. With picture 2 selected, the inverse
  // is {1, 3}; with nothing selected it is all three, and with all selected it is nothing.
  struct Case {
    std::vector<std::int32_t> before;
    int item;
    std::vector<std::int32_t> after;
  } cases[] = {
      {{3, 1}, 101, {}},
      {{3}, 102, {1, 2, 3}},  // list order
      {{2}, 103, {1, 3}},
      {{}, 103, {1, 2, 3}},
      {{1, 2, 3}, 103, {}},
  };
  // Each case starts by clearing what the one before it left selected. The status label is
  // compared too, so a command that changes the selection without refreshing the label fails here.
  for (const Case& c : cases) {
    Menu("Select_Menu_Item", 101);
    for (std::int32_t i : c.before) list().Set_Index_Selected(i, true);
    Menu("Select_Menu_Item", c.item);
    EXPECT_EQ(Selected(), c.after) << c.item;
    EXPECT_EQ(form().Picture_Status_Label->Caption(),
              Picture_Status_Text(3, static_cast<std::int32_t>(c.after.size())));
  }
}

TEST_F(KorvoCommands, CopiedAndPreparedScriptsPasteIntoTheSelection) {
  Open();
  // Picture 1 is the one that Open gives a script, so there is something to copy. Before the copy
  // the paste item is still grey.
  Select({1});
  EXPECT_FALSE(Enabled("Script_Menu_Item", 202));
  Menu("Script_Menu_Item", 201);
  EXPECT_TRUE(Enabled("Script_Menu_Item", 202));
  EXPECT_TRUE(Enabled("Script_Menu_Item", 203));
  Select({2});
  // Only the selected picture 2 receives the item; picture 3 keeps a count of 0. Script items
  // count from 1, like the picture records.
  Menu("Script_Menu_Item", 202);
  EXPECT_EQ(list().Picture_Records[2].Script_Item_Count, 1);
  EXPECT_EQ(list().Picture_Records[2].Script_Items[1].Type, Script_Item_ConOpt);
  EXPECT_EQ(list().Picture_Records[3].Script_Item_Count, 0);

  // The steps below click prepared scripts 1 and 2, so at least two must exist.
  ASSERT_GE(list().Prepared_Script_Count, 2);
  Menu("Prepared_Script_Menu_Item", 1);
  EXPECT_TRUE(Checked("Prepared_Script_Menu_Item", 1));
  EXPECT_TRUE(Enabled("Script_Menu_Item", 204));
  EXPECT_TRUE(Enabled("Script_Menu_Item", 205));
  // The ticks exclude each other: choosing 2 takes the tick from 1 and moves the index to 2.
  Menu("Prepared_Script_Menu_Item", 2);
  EXPECT_FALSE(Checked("Prepared_Script_Menu_Item", 1));
  EXPECT_TRUE(Checked("Prepared_Script_Menu_Item", 2));
  EXPECT_EQ(list().Prepared_Script_Index, 2);
  // Clicking the ticked item again takes the tick away. Index 0 then means that no prepared script
  // is chosen, and the two paste items turn grey with it.
  Menu("Prepared_Script_Menu_Item", 2);
  EXPECT_FALSE(Checked("Prepared_Script_Menu_Item", 2));
  EXPECT_EQ(list().Prepared_Script_Index, 0);
  EXPECT_FALSE(Enabled("Script_Menu_Item", 204));
  EXPECT_FALSE(Enabled("Script_Menu_Item", 205));
  // Nothing to paste: nothing happens even through the item.
  const std::int32_t before = list().Picture_Records[2].Script_Item_Count;
  Menu("Script_Menu_Item", 204);
  EXPECT_EQ(list().Picture_Records[2].Script_Item_Count, before);
}

TEST_F(KorvoCommands, BlowupTurnItemsExcludeEachOtherAndTurnTheView) {
  Open();
  // The two items hold one setting between them: 101 gives 270 degrees, 102 replaces it with 90,
  // and a second click on 102 goes back to 0 with neither ticked.
  Menu("Options_Menu_Item", 101);
  EXPECT_TRUE(Checked("Options_Menu_Item", 101));
  EXPECT_EQ(form().Return_Blowup_Rotation(), 270);
  Menu("Options_Menu_Item", 102);
  EXPECT_FALSE(Checked("Options_Menu_Item", 101));
  EXPECT_TRUE(Checked("Options_Menu_Item", 102));
  EXPECT_EQ(form().Return_Blowup_Rotation(), 90);
  Menu("Options_Menu_Item", 102);
  EXPECT_FALSE(Checked("Options_Menu_Item", 101));
  EXPECT_FALSE(Checked("Options_Menu_Item", 102));
  EXPECT_EQ(form().Return_Blowup_Rotation(), 0);

  EXPECT_FALSE(form().Save_Configuration_Item().Checked());
  // Item 903 is a toggle. Two clicks leave it off, which is the state the first Close below needs.
  Menu("File_Menu_Item", 903);
  EXPECT_TRUE(form().Save_Configuration_Item().Checked());
  Menu("File_Menu_Item", 903);
  EXPECT_FALSE(form().Save_Configuration_Item().Checked());
  // The placement is stored at the next exit only with the tick.
  ASSERT_TRUE(Close());
  EXPECT_TRUE(Stored("Korvo-Picture").empty());
  // Starts a new program over the same folder. Its tick begins off again, so the one click that
  // follows turns it on and the placement is written at the close.
  Open();
  Menu("File_Menu_Item", 903);
  ASSERT_TRUE(Close());
  EXPECT_FALSE(Stored("Korvo-Picture").empty());
}

TEST_F(KorvoCommands, CameraInformationShowsOnlyForAPictureWithACameraBlock) {
  Open();
  form().Set_Current_Picture(1);
  script().expect_msgbox("f/2.8", platform::vbOK);
  Menu("Options_Menu_Item", 301);
  ASSERT_FALSE(script().prompts().empty());
  EXPECT_EQ(script().prompts().back().title, Camera_Information_Title);
  // Masks the style so that the test looks at the information icon alone and does not depend on
  // which buttons are combined with it.
  EXPECT_EQ(script().prompts().back().style & platform::vbInformation, platform::vbInformation);
  // The count after the one expected message box. Picture 2 has no camera block and 0 is no
  // picture at all, so neither may add a prompt to it.
  const std::size_t shown = script().prompts().size();
  form().Set_Current_Picture(2);
  Menu("Options_Menu_Item", 301);
  form().Set_Current_Picture(0);
  Menu("Options_Menu_Item", 301);
  EXPECT_EQ(script().prompts().size(), shown);
}

TEST_F(KorvoCommands, HistogramOpensAtTheThumbnailCentreAndStaysInsideTheWindow) {
  Open();
  // A window large enough that the centre of the thumbnails leaves room for the histogram.
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  form().Move(0, 0, 1600 * tpp, 1200 * tpp);
  form().Set_Current_Picture(1);
  Menu("Options_Menu_Item", 302);
  Quick_Histogram_Form& window = commands_.Histogram_Window();
  ASSERT_TRUE(window.Visible());
  EXPECT_EQ(window.Caption(), "a_camera.jpg");
  QWidget* box = form().Thumbnail_Picture->widget();
  const QPoint centre = box->mapToGlobal(QPoint(box->width() / 2, box->height() / 2));
  // Checks the setup before the result: if the histogram did not fit to the right of and below the
  // centre, it would be moved in and the comparisons that follow would fail for the wrong reason.
  ASSERT_LT(centre.x() * tpp + window.Width(), form().ScaleWidth());
  ASSERT_LT(centre.y() * tpp + window.Height(), form().ScaleHeight());
  // Allows a difference of two pixels, expressed in twips.
  EXPECT_NEAR(window.Left(), centre.x() * tpp, 2 * tpp);
  EXPECT_NEAR(window.Top(), centre.y() * tpp, 2 * tpp);
  // Near the right and bottom edges: moved in.
  EXPECT_TRUE(commands_.Quick_Histogram(2, form().ScaleWidth() - 30, form().ScaleHeight() - 30));
  EXPECT_EQ(window.Caption(), "b_plain.jpg");
  // A place 30 twips from the edge leaves no room, so the left side becomes the window's width
  // less the histogram's. The max keeps the expected value at 0 or above if the form came out
  // smaller than asked.
  EXPECT_NEAR(window.Left(), std::max(0.0f, form().ScaleWidth() - window.Width()), 1);
  EXPECT_NEAR(window.Top(), std::max(0.0f, form().ScaleHeight() - window.Height()), 1);
  // A window too small for the histogram: never a negative place.
  form().Move(form().Left(), form().Top(), window.Width() / 2, window.Height() / 2);
  // The form is now half the size of the histogram, so width less width is negative and the place
  // has to stop at 0.
  EXPECT_TRUE(commands_.Quick_Histogram(3, 10, 10));
  EXPECT_GE(window.Left(), 0);
  EXPECT_GE(window.Top(), 0);
  // The list holds three pictures, so index 4 is out of range and the call reports false.
  EXPECT_FALSE(commands_.Quick_Histogram(4, 10, 10));
}

TEST_F(KorvoCommands, MenuStatesGreyTheSelectionItemsWhileNothingIsSelected) {
  Open();
  // Items that must follow the selection exactly: grey without one, enabled with one.
  const std::vector<std::pair<std::string, std::vector<int>>> selection_items = {
      {"Edit_Menu_Item", {101, 102, 103, 104, 202, 203, 204}},
      {"Rename_Menu_Item", {201, 202, 301}},
      {"Rotate_Menu_Item", {101, 102, 103, 201, 301, 302, 401}},
      {"Script_Menu_Item", {101, 201, 301, 401}},
      {"Options_Menu_Item", {502, 601, 602, 603}},
      {"Slides_Menu_Item", {202, 204}},
  };
  // Items that must stay enabled in both rounds, so that greying is not applied to whole menus.
  const std::vector<std::pair<std::string, int>> always = {
      {"File_Menu_Item", 101}, {"File_Menu_Item", 104}, {"Script_Menu_Item", 102},
      {"Rotate_Menu_Item", 402}, {"Options_Menu_Item", 301}, {"Select_Menu_Item", 102}};
  // Runs without a selection first, so that the second round shows the items coming back from grey
  // and not just their initial state.
  for (bool selected : {false, true}) {
    if (selected) {
      Select({1});
    } else {
      Select({});
    }
    for (const auto& [array, items] : selection_items) {
      for (int index : items) EXPECT_EQ(Enabled(array, index), selected) << array << " " << index;
    }
    for (const auto& [array, index] : always) EXPECT_TRUE(Enabled(array, index)) << array;
    EXPECT_TRUE(Enabled("Edit_Menu_Item", 201));
  }
  // Edit 201 depends on the list and not on the selection: it was enabled in both rounds above and
  // turns grey once Shift discards all pictures.
  Button(3, 1);
  EXPECT_FALSE(Enabled("Edit_Menu_Item", 201));
}

TEST_F(KorvoCommands, EveryMenuCommandFirstLeavesTheGridAndTheFullWindowView) {
  Open();
  // Index 999 stands for a command without a menu item. It shows that the grid is left even when
  // the index leads to no operation.
  for (const auto& [array, index] : std::vector<std::pair<std::string, int>>{
           {"Select_Menu_Item", 102}, {"Options_Menu_Item", 101}, {"Edit_Menu_Item", 999}}) {
    form().Show_Picture_List_Grid();
    ASSERT_TRUE(form().Picture_List_zanGrid->Visible());
    form().Menu_Item(array, index == 999 ? 201 : index);  // the item exists
    if (index == 999) {
      // There is no item to click for 999, so the command handler is called directly.
      commands_.Menu_Click(array, index);
    } else {
      Menu(array, index);
    }
    EXPECT_FALSE(form().Picture_List_zanGrid->Visible()) << array << " " << index;
  }
  // The full window view needs a current picture and a visible blowup before it can be arranged.
  // Any menu command has to end it; the one used here merely clears the selection.
  form().Set_Current_Picture(1);
  form().Show_Blowup(true);
  form().Arrange_Blowup(true);
  ASSERT_TRUE(form().Blowup_Full_Window);
  Menu("Select_Menu_Item", 101);
  EXPECT_FALSE(form().Blowup_Full_Window);
}

// Every command whose window or operation is not part of the program yet.
TEST_F(KorvoCommands, CommandsWithoutTheirWindowAnswerFeatureNotImplemented) {
  Open();
  // Some commands answer an empty selection with a message of their own, so one picture is
  // selected to get past that. Register_Fakes is left out on purpose: the window pointers stay
  // unset.
  Select({2});
  struct Entry {
    std::string what;
    std::function<void()> run;
  };
  // The entry runs after this lambda has returned, so array and index are captured by copy;
  // references to its parameters would dangle.
  auto menu = [this](std::string array, int index) {
    return Entry{array + " " + std::to_string(index), [=, this] { Menu(array, index); }};
  };
  auto button = [this](int id, int shift = 0) {
    return Entry{"button " + std::to_string(id), [=, this] { Button(id, shift); }};
  };
  std::vector<Entry> entries = {
      button(7),
      button(11), button(12), button(13), button(14), button(15), button(16), button(17),
      button(18),
      menu("File_Menu_Item", 201), menu("File_Menu_Item", 205), menu("File_Menu_Item", 802),
      menu("Edit_Menu_Item", 104), menu("Edit_Menu_Item", 201), menu("Edit_Menu_Item", 202),
      menu("Edit_Menu_Item", 203), menu("Edit_Menu_Item", 204),
      menu("Rename_Menu_Item", 101), menu("Rename_Menu_Item", 102),
      menu("Rename_Menu_Item", 201), menu("Rename_Menu_Item", 202),
      menu("Rename_Menu_Item", 301),
      menu("Rotate_Menu_Item", 101), menu("Rotate_Menu_Item", 102),
      menu("Rotate_Menu_Item", 103), menu("Rotate_Menu_Item", 201),
      menu("Rotate_Menu_Item", 301), menu("Rotate_Menu_Item", 302),
      menu("Rotate_Menu_Item", 401), menu("Rotate_Menu_Item", 402),
      menu("Script_Menu_Item", 401), menu("Script_Menu_Item", 402),
      menu("Options_Menu_Item", 201), menu("Options_Menu_Item", 303),
      menu("Options_Menu_Item", 501), menu("Options_Menu_Item", 502),
      menu("Options_Menu_Item", 503), menu("Options_Menu_Item", 601),
      menu("Options_Menu_Item", 602), menu("Options_Menu_Item", 603),
      menu("Slides_Menu_Item", 101), menu("Slides_Menu_Item", 401),
  };
  // The ranges include both ends: 14 Retouch, 8 Adjust and 10 Wand items, 32 entries in all.
  for (int index = 101; index <= 114; ++index) entries.push_back(menu("Retouch_Menu_Item", index));
  for (int index = 101; index <= 108; ++index) entries.push_back(menu("Adjust_Menu_Item", index));
  for (int index = 101; index <= 110; ++index) entries.push_back(menu("Wand_Menu_Item", index));
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.what);
    // Taken before each run so that exactly one more prompt is required: a command that stays
    // silent and one that asks twice both fail.
    const std::size_t shown = script().prompts().size();
    script().expect_msgbox("Feature Not Implemented", platform::vbOK);
    entry.run();
    ASSERT_EQ(script().prompts().size(), shown + 1);
    EXPECT_EQ(script().prompts().back().text, "Feature Not Implemented");
    // An unavailable command must also leave the pictures and the selection as they were, which
    // lets the next entry start from the same state.
    EXPECT_EQ(list().Picture_Count, 3);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{2}));
  }
  // Options 701 with a selection picks from a picture in the Zoom View window.
  script().expect_msgbox("Feature Not Implemented", platform::vbOK);
  Menu("Options_Menu_Item", 701);
  // The Edit menu ignores an index without an operation.
  const std::size_t shown = script().prompts().size();
  // Called directly on the commands, past the menu. An unknown index must stay silent and not fall
  // into the "Feature Not Implemented" answer.
  commands_.Menu_Click("Edit_Menu_Item", 105);
  EXPECT_EQ(script().prompts().size(), shown);
}

TEST_F(KorvoCommands, OpenersCheckTheSelectionAndRefuseASecondOpening) {
  Open();
  Register_Fakes();
  // The keys of all three pictures in list order, which is what an opener without a selection
  // passes on.
  const std::string all =
      std::to_string(Key(1)) + "," + std::to_string(Key(2)) + "," + std::to_string(Key(3));
  Select({1});
  Menu("Adjust_Menu_Item", 107);  // blur is the window's function 8
  // The first opening set bit 2 and nothing has cleared it. The refusal applies to the window as a
  // whole, so another function, item 101, is turned down as well and the log keeps one entry.
  script().expect_msgbox("Adjust already active.", platform::vbOK);
  Menu("Adjust_Menu_Item", 101);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"Adjust8 " + std::to_string(Key(1))}));

  fakes_->log.clear();
  Select({});
  Button(15, 0, 2);  // the right button opens nothing
  Button(16, 0, 2);
  // Retouch insists on a selection, while toolbar button 15 just below takes all pictures when
  // there is none.
  script().expect_msgbox("No pictures selected for function.", platform::vbOK);
  Menu("Retouch_Menu_Item", 114);
  Button(15);  // nothing selected: all pictures
  // Button 15 has set bit 32. Button 16 and Edit 104 use the same bit, so both get this message
  // and add nothing to the log.
  script().expect_msgbox(Zoom_View_Active_Message, platform::vbOK);
  Button(16);
  script().expect_msgbox(Zoom_View_Active_Message, platform::vbOK);
  Select({1});
  Menu("Edit_Menu_Item", 104);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"ZoomView " + all}));
  // The fake does not close by itself, so the bit is cleared by hand; the same button 16 that was
  // refused above now opens.
  list().Set_Form_Active(32, false);
  fakes_->log.clear();
  Select({});
  Button(16);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"Analysis " + all}));

  fakes_->log.clear();
  list().Set_Form_Active(32, false);
  // Edit 204 leaves out the 8-bit picture. With picture 3 alone nothing remains, and the answer is
  // the one for an empty selection; with {3, 1} the window gets the key of picture 1 only.
  Select({3});  // grey only
  script().expect_msgbox("No pictures selected for function.", platform::vbOK);
  Menu("Edit_Menu_Item", 204);
  Select({3, 1});
  Menu("Edit_Menu_Item", 204);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"ColorCorrect " + std::to_string(Key(1))}));
  // The colour correction opened above still holds bit 32, so the pick is refused until the bit is
  // cleared.
  script().expect_msgbox(Zoom_View_Active_Message, platform::vbOK);
  Menu("Options_Menu_Item", 701);
  list().Set_Form_Active(32, false);
  fakes_->log.clear();
  Menu("Options_Menu_Item", 701);
  // The pick keeps the 8-bit picture that Edit 204 drops, and passes the keys in selection order,
  // 3 before 1.
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"ColorPick " + std::to_string(Key(3)) + "," +
                                                   std::to_string(Key(1))}));
}

TEST_F(KorvoCommands, PrintPreviewOffersAnAlbumOrTakesTheSelectionIntoItsFilmStrip) {
  Open();
  Register_Fakes();
  Select({2});
  Button(18);
  Select({3});
  // The window is already active with picture 2, so picture 3 is appended at position 0 and the
  // window gets the focus instead of being opened again.
  script().expect_msgbox("Print/Preview already active.\r\nSelected pictures have been added",
                         platform::vbOK);
  Menu("File_Menu_Item", 802);
  EXPECT_EQ(fakes_->log,
            (std::vector<std::string>{"Preview " + std::to_string(Key(2)),
                                      "Append " + std::to_string(Key(3)) + " at 0",
                                      "PreviewFocus"}));
  fakes_->log.clear();
  Button(3, 1);
  // Two prompts from one click, scripted in the order they appear: first the empty list, then the
  // window that is still active. Nothing is logged for this click.
  script().expect_msgbox("No pictures available.", platform::vbOK);
  script().expect_msgbox("Print/Preview already active.", platform::vbOK);
  Button(18);
  // With the window no longer active, the same click goes on from the empty list to the album
  // dialog, with an empty path. It is the sole entry because the log was cleared before the first
  // click.
  list().Set_Form_Active(4, false);
  script().expect_msgbox("No pictures available.", platform::vbOK);
  Button(18);
  EXPECT_EQ(fakes_->log, (std::vector<std::string>{"Album ''"}));
}

TEST_F(KorvoCommands, BackgroundColourWithoutASelectionComesFromTheColourDialog) {
  Open();
  Select({});
  // The message and the colour form both come from the single menu click below, so both answers
  // must be in the script before it.
  script().expect_msgbox("No pictures selected for function.", platform::vbOK);
  script().on_modal<Color_Pick_Form>([](Color_Pick_Form& f) {
    for (auto [box, text] : {std::pair{f.Pick_Red_Text.get(), "10"},
                             std::pair{f.Pick_Green_Text.get(), "20"},
                             std::pair{f.Pick_Blue_Text.get(), "30"}}) {
      // Selects the whole text before typing, so that the new digits replace the old ones and are
      // not added to them.
      box->SetFocus();
      box->set_SelStart(0);
      box->set_SelLength(static_cast<int>(box->Text().size()));
      platform::test::type(*box, text);
    }
    platform::test::click(*f.OK_Command);
  });
  Menu("Options_Menu_Item", 701);
  EXPECT_EQ(form().Public().Background_Red, 10);
  EXPECT_EQ(form().Public().Background_Green, 20);
  EXPECT_EQ(form().Public().Background_Blue, 30);
  // The library fills what a turn uncovers with the new colour.
  platform::HBITMAP swatch = Create_Color_Swatch_Bitmap(0, 0, 0);
  platform::HBITMAP turned = Create_Arbitrarily_Rotated_Bitmap(swatch, 45.0f);
  Delete_Bitmap(swatch);
  ASSERT_NE(turned, nullptr);
  const std::optional<QImage> image = platform::picture_image(*Bitmap_To_Picture(turned, true));
  ASSERT_TRUE(image.has_value());
  // Turned by 45 degrees, the swatch no longer covers the corners of the result. Pixel (0, 0) is
  // therefore fill and must show the 10, 20, 30 typed above.
  EXPECT_EQ(image->pixelColor(0, 0), QColor(10, 20, 30));
}

// A command arriving while a pick lets window messages through must not touch the list.
TEST_F(KorvoCommands, DuringAPickOnlyStopIsHeard) {
  // Three pictures and 12 extras make 15, enough for Stop to arrive before the pick is through.
  Open(12);
  Menu("File_Menu_Item", 104);
  ASSERT_EQ(list().Picture_Count, 0);
  list().Pick_Threads = 0;
  bool ran = false;
  // The queued call does not run here but when events are next processed, which happens inside the
  // pick started by Button(1) below. References to the locals are fine because that pick runs
  // within this test.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        ran = true;
        EXPECT_TRUE(list().Loop_Running());
        // The pick has already added some pictures, so the commands are compared with the count at
        // this moment and not with 0.
        const std::int32_t count = list().Picture_Count;
        Button(3, 1);
        Button(3);
        Button(1);
        Button(18);
        Menu("Select_Menu_Item", 102);
        Menu("File_Menu_Item", 104);
        Menu("File_Menu_Item", 903);
        EXPECT_EQ(list().Picture_Count, count);
        EXPECT_EQ(list().Selected_Count, 0);
        EXPECT_FALSE(form().Save_Configuration_Item().Checked());
        // Button 19 is Stop, the one command that is heard. It comes last because the others need
        // a pick that is still running.
        Button(19);
      },
      Qt::QueuedConnection);
  form().Picture_Path_zanGrid->set_SelectRow(0);
  Button(1);
  // Without this check, a callback that did not run would skip all its expectations and go
  // unnoticed.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(list().Loop_Running());
  EXPECT_GT(list().Picture_Count, 0);
  // All 15 pictures would mean that Stop was ignored.
  EXPECT_LT(list().Picture_Count, 15);
}

// ---- File commands ----

TEST_F(KorvoCommands, TheToolbarFileMenuAndDeleteKeyRunTheFileCommands) {
  // A folder the tree knows from its start.
  const std::string other = env().temp_dir() + "/other";
  fs::create_directories(other);
  // Five pictures: the discards below take 4 and then the old 5, which has moved up to place 4,
  // and leave 1 to 3 for the file commands.
  Open(2);
  // Toolbar 3 and the Delete key discard; the files stay.
  Select({4});
  Button(3);
  EXPECT_EQ(list().Picture_Count, 4);
  Select({4});
  platform::test::key(form(), platform::VK_DELETE);
  EXPECT_EQ(list().Picture_Count, 3);
  EXPECT_TRUE(fs::exists(folder_ + "d_more1.jpg"));
  // Copy and move go into the folder the tree shows, and the grid lists it again.
  form().f_zanExplorer->set_Path(other);
  Select({3});
  Button(8);
  EXPECT_TRUE(fs::exists(other + "/c_grey.jpg"));
  // After a copy the list entry refers to the copy in the target folder, not to the original.
  EXPECT_EQ(list().Picture_Records[3].Picture_Folder, other + "/");
  Select({2});
  Menu("File_Menu_Item", 203);
  EXPECT_FALSE(fs::exists(folder_ + "b_plain.jpg"));
  EXPECT_EQ(list().Picture_Records[2].Full_Path(), other + "/b_plain.jpg");
  EXPECT_EQ(form().Picture_Path_zanGrid->Rows(), 2) << "the grid lists the folder again";
  // A move answered No ends with the offer of the failure list, which stays open on top.
  testing::Write_Picture(other + "/a_camera.jpg", 40, 30, Image_Type_JPEG, "", "");
  Select({1});
  script()
      .on_modal<Message_Response_Form>([](Message_Response_Form& f) {
        EXPECT_EQ(f.Caption(), "Korvo - Move File Overwrite");
        platform::test::click(*f.No_Command);
      })
      .expect_msgbox("Korvo was unable to move 1 of the selected pictures.", platform::vbYes);
  Button(9);
  EXPECT_EQ(list().Picture_Records[1].Full_Path(), folder_ + "a_camera.jpg");
  // The failure list is not modal, so the script cannot answer it. It is looked for by its title
  // among the open top-level windows.
  QWidget* failures = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == "Korvo move failure for") failures = window;
  }
  ASSERT_NE(failures, nullptr) << "the list is shown beside the window";
  EXPECT_TRUE(failures->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(failures->isModal());
  failures->close();
  // The confirmation's file list, cancelled, stops the delete.
  Select({1});
  // Two dialogs in a row: the confirmation opens its file list, and cancelling that list ends the
  // delete without a return to the confirmation.
  script()
      .on_modal<Message_Response_Form>(
          [](Message_Response_Form& f) { platform::test::click(*f.Show_File_List_Command); })
      .on_modal<Utility_Grid_Form>([](Utility_Grid_Form& f) {
        EXPECT_EQ(f.Caption(), "Korvo recycle files");
        platform::test::click(*f.Cancel_Command);
      });
  Button(10);
  EXPECT_TRUE(fs::exists(folder_ + "a_camera.jpg"));
  // Delete goes through the program's own confirmation into the trash.
  script().on_modal<Message_Response_Form>([](Message_Response_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Delete File Confirm");
    platform::test::click(*f.Delete_Command);
  });
  Button(10);
  EXPECT_FALSE(fs::exists(folder_ + "a_camera.jpg"));
  // Checks that the file went to the trash and was not just removed. XDG_DATA_HOME must be set,
  // since a std::string cannot be built from a null pointer.
  EXPECT_TRUE(fs::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/a_camera.jpg"));
  EXPECT_EQ(list().Picture_Count, 2);
}

// Copying or moving pictures onto the folder they are in does nothing for them, and says so.
TEST_F(KorvoCommands, ACopyOrMoveOntoThePicturesOwnFolderSaysWhyNothingHappened) {
  const std::string other = env().temp_dir() + "/other";
  fs::create_directories(other);
  Open();
  // c_grey.jpg lives elsewhere: one picture of three can still be copied here.
  form().f_zanExplorer->set_Path(other);
  // Picture 3 is copied away and its entry now refers to the other folder, but the original
  // c_grey.jpg stays here. That is why the last case meets the overwrite question.
  Select({3});
  Button(8);
  ASSERT_EQ(list().Picture_Records[3].Picture_Folder, other + "/");
  // folder_ ends in a slash, which is cut off for the tree's path.
  form().f_zanExplorer->set_Path(folder_.substr(0, folder_.size() - 1));
  // The order counts: the last case brings picture 3 back into this folder, after which no
  // selected picture would be left to copy. The messages also cover the wording for one picture,
  // for several, and for a part of the selection.
  const struct {
    const char* what;
    std::vector<std::int32_t> selected;
    std::function<void()> command;
    std::string message;
    bool replaces = false;  // a file of that name is already here: the overwrite question
  } cases[] = {
      {"copy from the toolbar", {1, 2}, [&] { Button(8); },
       "Nothing copied: the selected pictures are already in " + folder_ + "."},
      {"copy from the File menu", {2}, [&] { Menu("File_Menu_Item", 202); },
       "Nothing copied: the selected picture is already in " + folder_ + "."},
      {"move", {1, 2}, [&] { Menu("File_Menu_Item", 203); },
       "Nothing moved: the selected pictures are already in " + folder_ + "."},
      {"copy of three, two already here", {1, 2, 3}, [&] { Button(8); },
       "2 of the selected pictures not copied: already in " + folder_ + ".", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select({});
    for (std::int32_t i : c.selected) list().Set_Index_Selected(i, true);
    // The overwrite question comes before the closing message, so it is scripted first.
    if (c.replaces) {
      script().on_modal<Message_Response_Form>(
          [](Message_Response_Form& f) { platform::test::click(*f.Yes_Command); });
    }
    script().expect_msgbox(c.message, platform::vbOK);
    c.command();
    // Checked inside the loop so that a prompt that did not appear is charged to its own case and
    // is not used up by the next one.
    EXPECT_TRUE(script().finished());
  }
  EXPECT_EQ(list().Picture_Records[3].Full_Path(), folder_ + "c_grey.jpg") << "copied back here";
}

// The rename window's dialogs, answered by the test.
struct Rename_Window final : Rename_Describe_Window {
  std::vector<std::string> names;
  std::vector<float> times;
  std::vector<std::string> log;
  bool Describe_Dialog(const std::vector<std::int32_t>&, std::vector<std::string>&) override {
    return false;
  }
  bool Rename_Pattern_Dialog() override { return false; }
  bool Rename_Formula_Dialog() override { return false; }
  bool File_Data_Formula_Dialog() override { return false; }
  // Hands back the names the test has set, whatever the keys are, so the test must supply one name
  // for each selected picture. The caption goes into the log because Rename and Copy/Rename share
  // this dialog.
  bool Rename_Dialog(const std::string& caption, const Picture_Keys& keys,
                     std::vector<std::string>& new_names) override {
    log.push_back(caption + " " + Keys_Text(keys));
    new_names = names;
    return true;
  }
  bool Slide_Time_Dialog(const Picture_Keys& keys, std::vector<float>& slide_times,
                         float& default_time) override {
    log.push_back("Times " + Keys_Text(keys));
    slide_times = times;
    default_time = 9;  // the main window keeps its own
    return true;
  }
};

TEST_F(KorvoCommands, RenameCopyRenameAndSlideTimesGoThroughTheRenameWindow) {
  Open();
  // No rename window is registered at this point, so asking for slide times gives the general
  // answer.
  script().expect_msgbox("Feature Not Implemented", platform::vbOK);
  commands_.Set_Slide_Times();
  Rename_Window window;
  commands_.Set_Rename_Describe(&window);
  list().Slide_Show_File = "/shows/s.kvs";
  Select({2});
  window.names = {"renamed.jpg"};
  Button(11);
  EXPECT_EQ(window.log.back(), "Rename " + std::to_string(Key(2)));
  EXPECT_TRUE(fs::exists(folder_ + "renamed.jpg"));
  EXPECT_EQ(list().Picture_Records[2].Picture_File_Name, "renamed.jpg");
  // Copy/Rename under the same name into the pictures' own folder does nothing.
  window.names = {""};
  Menu("Rename_Menu_Item", 201);
  EXPECT_EQ(window.log.back(), "Copy/Rename " + std::to_string(Key(2)));
  EXPECT_EQ(list().Picture_Records[2].Full_Path(), folder_ + "renamed.jpg");
  // Without a selection: every picture no editing window holds.
  Select({});
  // Picture 1 is marked as held by an editing window. It is reported in the message and left out
  // of the keys, so the two times go to pictures 2 and 3.
  list().Picture_Records[1].Picture_Lock = Lock_Adjust;
  window.times = {3.5f, 0.0f};
  const float default_time = Program_Settings().Slide_Interval;
  script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
  commands_.Set_Slide_Times();
  EXPECT_EQ(window.log.back(), "Times " + std::to_string(Key(2)) + "," + std::to_string(Key(3)));
  EXPECT_FLOAT_EQ(list().Picture_Records[2].Picture_Interval_In_Seconds, 3.5f);
  // The dialog returned 9 as its default time; the setting must still have the value read before
  // the call.
  EXPECT_FLOAT_EQ(Program_Settings().Slide_Interval, default_time);
  EXPECT_TRUE(list().Slide_Show_Modified);
  list().Picture_Records[1].Picture_Lock = 0;
  // The window is a local that ends before the fixture does, so the commands must let go of it
  // here.
  commands_.Set_Rename_Describe(nullptr);
}

TEST_F(KorvoCommands, ThePopupMenuActsOnTheSelection) {
  Open(1);
  Register_Fakes();
  const struct {
    int item;
    std::string opened;  // the fake window's entry, with the first selected key
  } openers[] = {{201, "Retouch0"}, {202, "Adjust0"}, {203, "Wand0"}, {204, "Text"},
                 {302, "ZoomView"}};
  for (const auto& o : openers) {
    Select({2, 3});
    Menu("ThumbnailPopup_Menu_Item", o.item);
    // Looks at the last entry only, since the log keeps growing through the loop. The selected
    // keys must arrive complete and in order.
    EXPECT_EQ(fakes_->log.back(), o.opened + " " + std::to_string(Key(2)) + "," + std::to_string(Key(3)));
    // Clears all activity bits at once: Text and ZoomView share bit 32, so the last opener would
    // be refused otherwise.
    list().Active_Form_Bits = 0;
  }
  // Camera information of the first selected picture, with a text also when it has none.
  Select({2, 1});
  script().expect_msgbox("No camera information available", platform::vbOK);
  Menu("ThumbnailPopup_Menu_Item", 301);
  EXPECT_EQ(script().prompts().back().title, Camera_Information_Title);
  Select({1});
  script().expect_msgbox("1/125", platform::vbOK);
  Menu("ThumbnailPopup_Menu_Item", 301);
  // The histogram opens at the top-left corner of the picture's cell.
  Select({3});
  Menu("ThumbnailPopup_Menu_Item", 303);
  EXPECT_TRUE(commands_.Histogram_Window().Visible());
  EXPECT_EQ(commands_.Histogram_Window().Caption(), "c_grey.jpg");
  // Discard and Delete.
  Select({4});
  Menu("ThumbnailPopup_Menu_Item", 101);
  EXPECT_EQ(list().Picture_Count, 3);
  // Discarding picture 4 left the places of the others alone, so 3 is still c_grey.jpg. Delete
  // removes the file as well as the entry, where the discard above only shortened the list.
  Select({3});
  script().on_modal<Message_Response_Form>(
      [](Message_Response_Form& f) { platform::test::click(*f.Delete_Command); });
  Menu("ThumbnailPopup_Menu_Item", 102);
  EXPECT_EQ(list().Picture_Count, 2);
  EXPECT_FALSE(fs::exists(folder_ + "c_grey.jpg"));
  // Nothing selected: nothing happens.
  Select({});
  const std::size_t shown = script().prompts().size();
  Menu("ThumbnailPopup_Menu_Item", 301);
  Menu("ThumbnailPopup_Menu_Item", 101);
  EXPECT_EQ(script().prompts().size(), shown);
  EXPECT_EQ(list().Picture_Count, 2);
}

}  // namespace
}  // namespace korvo
