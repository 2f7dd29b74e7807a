// "Save Selected As..." on a real X server with the real pointer: the File menu chosen with
// clicks, the progress message shown while the pictures are written, and a click on its Cancel
// stopping the loop after the current picture: the files on disk are the first pictures of the
// selection, up to the one being written at the click. A copy named in the file chooser with
// the keys alone, Enter moving on from the name box to OK and a second Enter pressing it, is
// written under that name; one typed over the proposed name without an extension gets the
// extension of the type it is written in, and the file grid lists it. Screenshots go to the
// screenshot folder for a person to look at.
#include <filesystem>
#include <functional>
#include <string>

#include <QTimer>
#include <gtest/gtest.h>

#include "controls/dialogs/save_options_form.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/saving/testing/saving_x_fixture.h"
#include "platform/forms/testing/test_support.h"
#include "platform/runtime/rt_convert.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;
using namespace korvo::testing;

class SaveSelectedAsOnX : public SavingOnX {
 protected:
  // Whether the main window's file grid lists the file.
  bool Grid_Lists(const std::string& path) {
    zanGrid& grid = *form().Picture_Path_zanGrid;
    for (zanGrid::Long row = 1; row <= grid.Rows(); ++row) {
      if (platform::rt::CStr(grid.CellValue(5, grid.Return_Domain_Row(row, 0))) == path) {
        return true;
      }
    }
    return false;
  }
  // Writes pier.jpg, picks and selects it, answers the save options with a prompted copy and
  // chooses File > Save Selected As... from the menu. When the chooser shows with the keyboard,
  // `name_it` runs in it.
  void Save_A_Named_Copy_Of_Pier(const std::function<void(zanExplorer_Form&)>& name_it) {
    Write_Picture(Folder() + "pier.jpg", 160, 120, Image_Type_JPEG, "Pier", "");
    Start_And_Pick(1);
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the picture selected", [&] { return list().Selected_Count == 1; }));
    script().on_modal<Save_Options_Form>([](Save_Options_Form& f) {
      f.Ignore_Scripts_Option->set_Value(true);
      f.Save_As_Prompted_Copy_Option->set_Value(true);
      platform::test::click(*f.Save_Command);
    });
    // The chooser may show after this returns, while the test waits: the steps are kept here.
    script().on_modal<zanExplorer_Form>([name_it](zanExplorer_Form& f) {
      ASSERT_TRUE(eventually("the chooser shown with the keyboard", [&] {
        return XDriver::wait_placed(f.window_widget(), 0) && f.window_widget()->isActiveWindow();
      }));
      name_it(f);
    });
    ASSERT_TRUE(Choose("File_Menu", "File_Menu_Item", 205));
  }
  // Enter in the name box moves on to OK and leaves the chooser open; a second Enter presses
  // OK. True when the chooser closed.
  bool Enter_Twice(zanExplorer_Form& f, const std::string& screenshot) {
    x_.key("Return");
    EXPECT_TRUE(eventually("Enter moved on to OK",
                           [&] { return f.ActiveControl() == f.OK_Command.get(); }));
    EXPECT_TRUE(f.Visible()) << "Enter in the name box closed the chooser";
    XDriver::screenshot(screenshot, f.window_widget());
    x_.key("Return");
    return eventually("the chooser closed by Enter on OK", [&] { return !f.Visible(); });
  }
  std::int32_t Copies_On_Disk() {
    std::int32_t copies = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      copies += entry.path().filename().string().find("-kv.jpg") != std::string::npos;
    }
    return copies;
  }
};

TEST_F(SaveSelectedAsOnX, CancelInTheProgressMessageStopsAfterTheCurrentPicture) {
  KORVO_REQUIRE_X();
  constexpr int count = 24;
  for (int i = 0; i < count; ++i) {
    Write_Picture(Folder() + "p" + std::to_string(100 + i) + ".jpg", 1200, 900, Image_Type_JPEG,
                  "Pier", "");
  }
  Start_And_Pick(count);
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
  ASSERT_TRUE(eventually("every picture selected", [&] { return list().Selected_Count == count; }));

  script().on_modal<Save_Options_Form>([](Save_Options_Form& f) {
    f.Ignore_Scripts_Option->set_Value(true);
    f.Save_As_Auto_Copy_Option->set_Value(true);
    platform::test::click(*f.Save_Command);
  });
  // While the loop lets messages through, a timer watches for the third picture and clicks
  // Cancel with the real pointer; the click arrives at one of the next pictures' messages.
  // The timer runs at every pass of messages: one on a fixed interval could skip the third
  // picture's pass when two pictures are written within the interval.
  Message_Response_Form& progress = Message_Response_Form::instance();
  bool clicked = false;
  std::string shown_at_click;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (clicked || !progress.Loaded()) return;
    const std::string text = progress.Message_Prompt_Label->Caption();
    if (text.rfind("Saving 3 of", 0) != 0) return;
    clicked = true;
    shown_at_click = text;
    XDriver::screenshot("save_selected_as_progress", progress.window_widget());
    QWidget* cancel = progress.Progress_Cancel_Command->widget();
    x_.click(cancel, cancel->rect().center());
  });
  watch.start();
  ASSERT_TRUE(Choose("File_Menu", "File_Menu_Item", 205));
  ASSERT_TRUE(eventually("Cancel clicked and the progress message gone",
                         [&] { return clicked && !progress.Loaded(); }, 60000));
  watch.stop();
  XDriver::screenshot("save_selected_as_after_cancel", form().window_widget());
  EXPECT_EQ(shown_at_click, "Saving 3 of " + std::to_string(count));
  // The third picture was being written when Cancel was clicked: it and the two before it are
  // on disk, the loop stopped before the end, and the copies are the first pictures in order.
  const std::int32_t written = Copies_On_Disk();
  EXPECT_GE(written, 3);
  EXPECT_LT(written, count);
  for (int i = 0; i < written; ++i) {
    EXPECT_TRUE(fs::exists(Folder() + "p" + std::to_string(100 + i) + "-kv.jpg")) << i;
  }
}

TEST_F(SaveSelectedAsOnX, ACopyNamedInTheChooserIsSavedWithEnterTwice) {
  KORVO_REQUIRE_X();
  bool chosen = false;
  ASSERT_NO_FATAL_FAILURE(Save_A_Named_Copy_Of_Pier([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.ActiveControl(), f.Explorer_FileName_Text.get());
    x_.key("ctrl+a");
    x_.type("sunset.jpg");
    chosen = Enter_Twice(f, "save_selected_as_chooser_on_ok");
  }));
  EXPECT_TRUE(eventually("the copy written under the typed name",
                         [&] { return chosen && fs::exists(Folder() + "sunset.jpg"); }, 20000));
  EXPECT_EQ(Get_File_Comment_Text(Folder() + "sunset.jpg", Image_Type_JPEG), "Pier");
}

// The chooser proposes "pier-.jpg", all of it selected: the name typed over it has no
// extension, and the copy is written as "e2 co.jpg", which the main window lists.
TEST_F(SaveSelectedAsOnX, ACopyNamedWithoutAnExtensionGetsTheExtensionOfItsType) {
  KORVO_REQUIRE_X();
  bool chosen = false;
  ASSERT_NO_FATAL_FAILURE(Save_A_Named_Copy_Of_Pier([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "pier-.jpg");
    x_.type("e2 co");
    EXPECT_TRUE(eventually("the typed name replaced the proposed one",
                           [&] { return f.Explorer_FileName_Text->Text() == "e2 co"; }));
    chosen = Enter_Twice(f, "save_selected_as_name_without_extension");
  }));
  const std::string copy = Folder() + "e2 co.jpg";
  EXPECT_TRUE(eventually(
      "the copy written with the extension of its type", [&] { return chosen && fs::exists(copy); },
      20000));
  EXPECT_FALSE(fs::exists(Folder() + "e2 co"));
  EXPECT_EQ(Get_Image_File_Type(copy), Image_Type_JPEG);
  EXPECT_TRUE(eventually("the file grid lists the copy", [&] { return Grid_Lists(copy); }));
  XDriver::screenshot("save_selected_as_copy_listed", form().window_widget());
}

}  // namespace
}  // namespace korvo
