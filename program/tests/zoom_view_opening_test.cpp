// The Zoom View window as the program puts it together: every command of the main window that
// opens it opens it in its mode on the selected picture, a background colour picked in it
// reaches the library, a second opening is refused while it is open, and closing the main
// window closes it first.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/testing/korvo_start.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"
#include "program/program_windows.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

// Drives the real main window over three pictures in a temporary folder and checks how its
// commands open, refuse and close the one shared Zoom View window. Run sends a toolbar button or
// menu click, and the tests then read the window's caption and file name together with the list's
// Active_Form_Bits and the record's Picture_Lock. An opening is refused while the window is
// loaded, so a test that opens it repeatedly has to close it in between. Modal openings and
// message boxes need their scripted answer set up before the call that raises them.
class ZoomViewOpening : public testing::KorvoTest {
 protected:
  ZoomViewOpening() {
    const std::string folder = (std::filesystem::path(env().temp_dir()) / "zoom").string() + "/";
    testing::Write_Pictures(folder, {{.name = "a.jpg"}, {.name = "b.jpg"}, {.name = "c.jpg"}});
    program_ = std::make_unique<Korvo_Program>();
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    Pick_Folder(folder);
  }
  // The order matters: the Zoom View is closed while the windows object still exists, then the
  // windows go, then the main window is detached from commands_. That member is destroyed before
  // anything the base class holds, so the main window must not keep a pointer to it. A test may
  // already have closed the main window, hence the Loaded check.
  ~ZoomViewOpening() override {
    if (program_ && program_->Main_Window() != nullptr && program_->Main_Window()->Loaded()) {
      Zoom().Close_Window();
    }
    windows_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
    }
  }
  ZoomView_Form& Zoom() { return dynamic_cast<ZoomView_Form&>(*commands_.Windows().Zoom_View); }
  Picture_List& list() { return form().List(); }
  // The toolbar has no menu item to look up, so its index goes straight to the form's button
  // handler. A failed ASSERT here leaves only Run, and the calling test carries on.
  void Run(const std::string& array, std::int32_t index) {
    if (array == "Toolbar") {
      form().Toolbar_ButtonPressed(1, 0, 0, index);
      return;
    }
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr);
    item->Click(index);
  }

  Korvo_Commands commands_;
  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(ZoomViewOpening, EachCommandOpensTheWindowInItsModeOnTheSelectedPicture) {
  struct Case {
    const char* array;
    std::int32_t index;
    const char* title;
  };
  // Several commands share a mode: toolbar button 16, Options 303 and Edit 201 must all give
  // Picture Analysis.
  const Case cases[] = {
      {"Toolbar", 15, "Korvo Zoom View"},
      {"Toolbar", 16, "Korvo Picture Analysis"},
      {"Options_Menu_Item", 201, "Korvo Zoom View"},
      {"Options_Menu_Item", 303, "Korvo Picture Analysis"},
      {"Edit_Menu_Item", 104, "Korvo Text"},
      {"Edit_Menu_Item", 201, "Korvo Picture Analysis"},
      {"Edit_Menu_Item", 202, "Korvo Picture Rotate"},
      {"Edit_Menu_Item", 203, "Korvo Perspective Correct"},
      {"Edit_Menu_Item", 204, "Korvo Color Correct"},
      {"Rotate_Menu_Item", 201, "Korvo Picture Rotate"},
      {"ThumbnailPopup_Menu_Item", 204, "Korvo Text"},
      {"ThumbnailPopup_Menu_Item", 302, "Korvo Zoom View"},
  };
  ASSERT_EQ(list().Picture_Count, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.array) + " " + std::to_string(c.index));
    commands_.Select_None();
    // List indexes count from one, so 2 is b.jpg; a command that ignored the selection and took
    // the first picture would show a.jpg.
    list().Set_Index_Selected(2, true);
    Run(c.array, c.index);
    ASSERT_TRUE(Zoom().Loaded());
    // rfind from position 0 is a starts-with test, and the added " (" keeps a longer title from
    // passing for a shorter one.
    EXPECT_EQ(Zoom().Caption().rfind(std::string(c.title) + " (", 0), 0) << Zoom().Caption();
    EXPECT_EQ(Zoom().Picture_File_Name, "b.jpg");
    // Bit 32 is set while the Zoom View is open and must be clear again after each close.
    EXPECT_EQ(list().Active_Form_Bits & 32, 32);
    EXPECT_TRUE(Zoom().Close_Window());
    EXPECT_EQ(list().Active_Form_Bits & 32, 0);
  }

  // The background colour is picked from the selected picture in the modal window.
  commands_.Select_None();
  list().Set_Index_Selected(3, true);
  // The handler is registered first because Run returns only once the modal window has closed, so
  // the handler itself has to close it.
  script().on_modal<ZoomView_Form>([&](ZoomView_Form& shown) {
    EXPECT_EQ(shown.Caption().rfind("Korvo Color Pick (", 0), 0) << shown.Caption();
    EXPECT_EQ(shown.Picture_File_Name, "c.jpg");
    EXPECT_EQ(list().Active_Form_Bits & 32, 32);
    shown.Close_Window();
  });
  Run("Options_Menu_Item", 701);
  EXPECT_FALSE(Zoom().Loaded());
  EXPECT_EQ(list().Active_Form_Bits & 32, 0);
}

TEST_F(ZoomViewOpening, ABackgroundColourPickedFromAPictureGoesToTheLibraryOnceTheWindowCloses) {
  list().Set_Index_Selected(2, true);
  std::array<std::int32_t, 3> picked{};
  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    // A shape of one point picks the pixel at 30, 40. The colour is copied out before the window
    // closes, for comparison afterwards.
    pick.Dispatch_Shape(1, 0, {{30, 40}});
    picked = pick.Picked_Color;
    platform::test::click(*pick.Save_Picked_Color_Command);
    EXPECT_TRUE(pick.Close_Window());
  });
  Run("Options_Menu_Item", 701);
  EXPECT_EQ(form().Public().Background_Red, picked[0]);
  EXPECT_EQ(form().Public().Background_Green, picked[1]);
  EXPECT_EQ(form().Public().Background_Blue, picked[2]);
  // What a turn uncovers is filled with the new colour.
  testing::Owned swatch{Create_Color_Swatch_Bitmap(0, 0, 0)};
  // A 45 degree turn leaves the corners of the result uncovered, so pixel 0, 0 shows the fill. No
  // colour is passed to the call, so it can only come from what the library holds.
  testing::Owned turned{Create_Arbitrarily_Rotated_Bitmap(swatch.handle, 45.0f)};
  ASSERT_NE(turned.handle, nullptr);
  EXPECT_EQ(testing::Pixel(turned.handle, 0, 0), (testing::RGB{picked[0], picked[1], picked[2]}));
}

TEST_F(ZoomViewOpening, ASecondOpeningWhileTheWindowIsOpenIsRefused) {
  list().Set_Index_Selected(1, true);
  Run("Toolbar", 15);
  ASSERT_TRUE(Zoom().Loaded());
  commands_.Select_None();
  list().Set_Index_Selected(2, true);
  // Both attempts ask for another mode, one by menu and one by toolbar; the caption and a.jpg at
  // the end show that neither touched the open window.
  script().expect_msgbox("ZoomView, Analyze, Rotate, Perspective, Color Correct, or Text already active.",
                         platform::vbOK);
  Run("Edit_Menu_Item", 202);
  script().expect_msgbox("ZoomView, Analyze, Rotate, Perspective, Color Correct, or Text already active.",
                         platform::vbOK);
  Run("Toolbar", 16);
  EXPECT_EQ(Zoom().Caption().rfind("Korvo Zoom View (", 0), 0) << Zoom().Caption();
  EXPECT_EQ(Zoom().Picture_File_Name, "a.jpg");
}

TEST_F(ZoomViewOpening, ClosingTheMainWindowClosesTheZoomViewFirst) {
  list().Set_Index_Selected(2, true);
  Run("Toolbar", 15);
  ASSERT_TRUE(Zoom().Loaded());
  // The open window holds bit 8192 in the lock of the picture it shows.
  EXPECT_NE(list().Picture_Records[2].Picture_Lock & 8192, 0);
  EXPECT_TRUE(Close());
  EXPECT_FALSE(Zoom().Loaded());
  EXPECT_FALSE(form().Loaded());
}

TEST_F(ZoomViewOpening, AZoomViewThatKeepsItsTextKeepsTheProgramOpenWithNothingChangedAndYesKeepsTheTextEditable) {
  list().Set_Index_Selected(2, true);
  Run("Edit_Menu_Item", 104);
  ASSERT_TRUE(Zoom().Loaded());
  // Text typed into the picture and committed.
  zanZoom& view = *Zoom().Zoom_View_zanZoom;
  // ControlX and ControlY turn picture pixel 10, 10 into a position on the view, since mouse
  // events are given in the view's coordinates.
  const QPoint at(static_cast<int>(view.ControlX(10)), static_cast<int>(view.ControlY(10)));
  platform::test::mouse(view, QEvent::MouseButtonPress, at, 1);
  platform::test::mouse(view, QEvent::MouseButtonRelease, at, 1);
  platform::test::type(view, "Kept");
  platform::test::click(*Zoom().Text_Commit_Command);
  ASSERT_TRUE(Zoom().Text_Committed);
  script().expect_msgbox("Text has been added to picture, do you wish to abandon text?",
                         platform::vbNo);
  // No cancels the whole close: both windows stay loaded, and the bitmap, the form bit and the
  // picture's lock bit 2048 are all still held.
  EXPECT_FALSE(Close());
  EXPECT_TRUE(form().Loaded());
  EXPECT_TRUE(Zoom().Loaded());
  EXPECT_NE(Zoom().Picture_Bitmap, nullptr);
  EXPECT_EQ(list().Active_Form_Bits & 32, 32);
  EXPECT_EQ(list().Picture_Records[2].Picture_Lock & 2048, 2048);
  script().expect_msgbox("Text has been added to picture, do you wish to abandon text?",
                         platform::vbYes);
  EXPECT_TRUE(Close());
  EXPECT_FALSE(Zoom().Loaded());
  // The committed text was kept, editable, as the picture's Text item.
  std::string item;
  // Read back by the picture's key after the window has gone, so the text found here was stored
  // outside the window, although the question answered Yes spoke of abandoning it.
  form().Interface().Recall_Picture_Script_Item(list().Picture_Records[2].Picture_Key, 9, item);
  EXPECT_NE(item.find("Kept"), std::string::npos) << item;
}

}  // namespace
}  // namespace korvo
