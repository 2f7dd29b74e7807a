// The Zoom View window offscreen over a real picture list: what each entry sets and closing
// clears in the main window, stepping through the pictures, the scripted view, selecting,
// quarter turns, the placement, the design size, help, and a picture that cannot be read.
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "foundation/system_wrappers.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/dib_access.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/help_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using Entry = void (ZoomView_Form::*)(const Picture_Keys&);

constexpr std::int32_t Page_Up = 33, Page_Down = 34;

// Fixture for a window over the host's real picture list. Pictures are counted from one in the
// keys and in Picture_Records but from zero in program.paths, so paths[1] belongs to Key(2).
class ZoomViewWindow : public platform::test::FormsTest {
 protected:
  // The file chooser callback throws, so a test that reaches it by mistake fails at once instead
  // of waiting for a choice.
  ZoomViewWindow() {
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the file chooser is not used here");
    });
  }
  // Several tests end with the window still open, and a failed ASSERT can leave it open too. It is
  // unloaded here, while program, which it works on, is still alive.
  ~ZoomViewWindow() override {
    if (window->Loaded()) window->Unload();
  }
  Picture_Record& Record(std::int32_t index) { return program.list.Picture_Records[index]; }
  std::int32_t Lock(std::int32_t index) { return Record(index).Picture_Lock; }
  std::int32_t Active() { return program.list.Active_Form_Bits; }
  // Reads width and height from the bitmap itself rather than from the window's own fields, so a
  // test can tell a turned or cropped bitmap from an unchanged one. The third output is needed for
  // the call only and is dropped.
  static std::pair<std::int32_t, std::int32_t> Size_Of(platform::HBITMAP bitmap) {
    std::int32_t width = 0, height = 0, bytes = 0;
    Get_DIB_Format(bitmap, width, height, bytes);
    return {width, height};
  }

  // Declared before window, because the window is built on program.form. Members are destroyed in
  // reverse order, so the window goes first.
  testing::Window_Test_Host program{env().temp_dir()};
  platform::FormPtr<ZoomView_Form> window;
};

TEST_F(ZoomViewWindow, EachEntrySetsTheActivityBitAndItsLockAndClosingClearsBoth) {
  // The title serves three ends: the expected start of the caption, the trace text of a failure,
  // and the way the modal entry is recognised.
  struct Case {
    Entry entry;
    std::int32_t lock;
    const char* title;
  };
  // Zoom view and picture analysis put 8192 into Picture_Lock, the other entries 2048. The
  // activity bit is the same 32 for all of them.
  const Case cases[] = {
      {&ZoomView_Form::Zoom_View_Dialog, 8192, "Korvo Zoom View"},
      {&ZoomView_Form::Picture_Analysis_Dialog, 8192, "Korvo Picture Analysis"},
      {&ZoomView_Form::Picture_Color_Correct_Dialog, 2048, "Korvo Color Correct"},
      {&ZoomView_Form::Picture_Redeye_Blemish_Noise_Dialog, 2048, "Korvo Redeye/Blemish/Noise"},
      {&ZoomView_Form::Picture_Color_Pick_Dialog, 2048, "Korvo Color Pick"},
      {&ZoomView_Form::Picture_Masked_Paint_Dialog, 2048, "Korvo Masked Paint"},
      {&ZoomView_Form::Picture_Color_Mix_Dialog, 2048, "Korvo Color Mix"},
      {&ZoomView_Form::Picture_Scale_Dialog, 2048, "Korvo Picture Scale"},
      {&ZoomView_Form::Picture_Rotate_Dialog, 2048, "Korvo Picture Rotate"},
      {&ZoomView_Form::Picture_Perspective_Correct_Dialog, 2048, "Korvo Perspective Correct"},
      {&ZoomView_Form::Text_Dialog, 2048, "Korvo Text"},
  };
  // Handed over in the order 3, 1, so that finding grey.jpg first shows that the window follows
  // the order of the keys, not that of the list. Picture 2 is left out to show that its lock stays
  // 0.
  const Picture_Keys keys = {program.Key(3), program.Key(1)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Holds the checks that need the window open and ends by closing it, so both the modal and the
    // modeless path can share it. A failed ASSERT_NE leaves only this lambda, before Close_Window;
    // the checks after it in the loop still run.
    const auto open = [&](ZoomView_Form& shown) {
      EXPECT_EQ(Active(), 32);
      EXPECT_EQ(Lock(3), c.lock);
      EXPECT_EQ(Lock(1), c.lock);
      EXPECT_EQ(Lock(2), 0) << "a picture not handed over stays free";
      // rfind with position 0 tests for a prefix. The expected text stops after "(1 of 2" because
      // the zoom percentage follows, and that is not fixed here.
      EXPECT_EQ(shown.Caption().rfind(std::string(c.title) + " (1 of 2", 0), 0) << shown.Caption();
      EXPECT_EQ(shown.Picture_File_Name, "grey.jpg");
      ASSERT_NE(shown.Picture_Bitmap, nullptr);
      EXPECT_EQ(shown.View().BitmapHandle(Image_Layer_ID), shown.Picture_Bitmap);
      EXPECT_TRUE(shown.Close_Window());
    };
    // The checks for Color Pick must be registered before the entry is called, since the call does
    // not come back until they have closed the window.
    if (c.lock == 2048 && std::string(c.title) == "Korvo Color Pick") {
      // Modal: the entry returns once the window has closed.
      script().on_modal<ZoomView_Form>(open);
      ((*window).*c.entry)(keys);
    } else {
      ((*window).*c.entry)(keys);
      EXPECT_TRUE(window->Visible());
      open(*window);
    }
    // Reached with the window closed on either path. The same window object then serves the next
    // case, so a bit or lock left behind would also disturb the cases after it.
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(Lock(3), 0);
    EXPECT_EQ(Lock(1), 0);
  }
}

TEST_F(ZoomViewWindow, WithOnePictureNeitherStepNorSelectIsEnabledAndTheCaptionHasNoPosition) {
  window->Zoom_View_Dialog({program.Key(1)});
  EXPECT_FALSE(window->Previous_Command->Enabled());
  EXPECT_FALSE(window->Next_Command->Enabled());
  EXPECT_FALSE(window->Select_Command->Enabled());
  // With several pictures the bracket begins with a position, as in "(1 of 3, 50%)"; with one it
  // holds the percentage alone. The checks therefore look at the text on both sides of the number
  // and for the absence of " of ".
  EXPECT_EQ(window->Caption().rfind("Korvo Zoom View (", 0), 0) << window->Caption();
  EXPECT_NE(window->Caption().find("%) camera.jpg"), std::string::npos) << window->Caption();
  EXPECT_EQ(window->Caption().find(" of "), std::string::npos);
}

// The keys go 1, 2, 3 and round to 1, and Page Up from 1 leads back to 3. The two commands are
// instead disabled at their end of the list, which is checked at pictures 1 and 3.
TEST_F(ZoomViewWindow, PageDownOnTheLastPictureWrapsToTheFirstAndPageUpBack) {
  window->Zoom_View_Dialog(program.Keys());
  EXPECT_TRUE(window->Select_Command->Enabled());
  EXPECT_FALSE(window->Previous_Command->Enabled());
  EXPECT_TRUE(window->Next_Command->Enabled());
  platform::test::key(*window, Page_Down);
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Key_Index, 3);
  EXPECT_EQ(window->Current_Key, program.Key(3));
  EXPECT_EQ(window->Picture_File_Name, "grey.jpg");
  EXPECT_FALSE(window->Next_Command->Enabled());
  EXPECT_TRUE(window->Previous_Command->Enabled());
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Current_Key, program.Key(1));
  EXPECT_EQ(window->Caption().rfind("Korvo Zoom View (1 of 3, ", 0), 0) << window->Caption();
  // The size of camera.jpg, read from the bitmap, proves that the wrap loaded the picture and did
  // not merely change the key and caption.
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(160, 120));
  platform::test::key(*window, Page_Up);
  EXPECT_EQ(window->Current_Key, program.Key(3));
  EXPECT_NE(window->Caption().find("(3 of 3, "), std::string::npos) << window->Caption();
  // The previous and next commands step too, but never across the end.
  platform::test::click(*window->Previous_Command);
  EXPECT_EQ(window->Current_Key, program.Key(2));
  EXPECT_EQ(window->Picture_File_Name, "tower.tif");
}

TEST_F(ZoomViewWindow, TheScriptedViewCheckReloadsThePictureWithItsScriptApplied) {
  // tower.tif carries Crop(1,2,3,4): its scripted picture is smaller.
  window->Zoom_View_Dialog({program.Key(2)});
  // The size without the script, which must come back once the check is cleared again.
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(90, 160));
  platform::test::click(*window->View_Scripted_Check);
  ASSERT_EQ(window->View_Scripted_Check->Value(), platform::vbChecked);
  // The main window's own scripted picture is the yardstick, so no cropped size is written down
  // here. The bitmap belongs to the test, which deletes it after the last size has been read from
  // it.
  platform::HBITMAP adjusted = program.form.Return_Picture_Adjusted(program.Key(2), 0, 1);
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), Size_Of(adjusted));
  EXPECT_NE(Size_Of(adjusted), std::make_pair(90, 160));
  Delete_Bitmap(adjusted);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
  platform::test::click(*window->View_Scripted_Check);
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(90, 160));
}

TEST_F(ZoomViewWindow, SelectTogglesTheMainWindowsSelectionAndTheLabelsColour) {
  window->Zoom_View_Dialog(program.Keys());
  platform::test::key(*window, Page_Down);
  // The label's colour stands for the selection: 0x8000000F while the picture is not selected,
  // 0x8000000D while it is.
  EXPECT_EQ(window->Selected_Label->BackColor(), 0x8000000Fu);
  platform::test::click(*window->Select_Command);
  EXPECT_TRUE(program.form.Test_Picture_Key_Selected(program.Key(2)));
  EXPECT_FALSE(program.form.Test_Picture_Key_Selected(program.Key(1)));
  EXPECT_EQ(window->Selected_Label->BackColor(), 0x8000000Du);
  // Stepping shows each picture's own state.
  platform::test::key(*window, Page_Up);
  EXPECT_EQ(window->Selected_Label->BackColor(), 0x8000000Fu);
  platform::test::key(*window, Page_Down);
  EXPECT_EQ(window->Selected_Label->BackColor(), 0x8000000Du);
  platform::test::click(*window->Select_Command);
  // The second click on the same picture takes the selection back, so the command is a toggle and
  // needs no separate way to deselect.
  EXPECT_FALSE(program.form.Test_Picture_Key_Selected(program.Key(2)));
  EXPECT_EQ(window->Selected_Label->BackColor(), 0x8000000Fu);
}

TEST_F(ZoomViewWindow, QuarterTurnsTurnTheMainWindowsPictureAndReloadIt) {
  window->Zoom_View_Dialog({program.Key(1)});
  platform::test::click(*window->Rotate_90_Command);
  // The turn is kept in the main window's record as well as in the window, and the bitmap is
  // loaded anew: 160 by 120 becomes 120 by 160.
  EXPECT_EQ(Record(1).Picture_Rotate, 90);
  EXPECT_EQ(window->Picture_Rotation, 90);
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(120, 160));
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
  platform::test::click(*window->Rotate_270_Command);
  platform::test::click(*window->Rotate_270_Command);
  // Turns add up modulo 360: 90 + 270 gives 0, and another 270 gives 270. The size is again that
  // of a picture on its side.
  EXPECT_EQ(Record(1).Picture_Rotate, 270);
  EXPECT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(120, 160));
  window->Close_Window();

  // In the other modes the picture is read again and the mode keeps its own size.
  window->Picture_Rotate_Dialog({program.Key(2)});
  // Picture_Width and Picture_Height are the mode's own fields, compared here before and after the
  // turn: 90 by 160 becomes 160 by 90.
  EXPECT_EQ(std::make_pair(window->Picture_Width, window->Picture_Height), std::make_pair(90, 160));
  platform::test::click(*window->Rotate_90_PA_Command);
  EXPECT_EQ(Record(2).Picture_Rotate, 90);
  EXPECT_EQ(std::make_pair(window->Picture_Width, window->Picture_Height), std::make_pair(160, 90));
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
}

TEST_F(ZoomViewWindow, ThePlacementIsStoredAtCloseAndAppliedAtTheNextOpening) {
  window->Zoom_View_Dialog(program.Keys());
  const float design_width = window->Design_Form_Width();
  const float design_height = window->Design_Form_Height();
  // Inside the offscreen screen, which is no larger than the design screen.
  window->Move(150, 300, design_width - 1500, design_height - 600);
  // The width asked for was 1500 too small and the height 600 too small; the window raises itself
  // during the move.
  EXPECT_FLOAT_EQ(window->Width(), design_width) << "never below the design size";
  // The placement that is to be stored. It needs the full design size, as a smaller one would be
  // raised and would not come back as given.
  window->Move(0, 300, design_width, design_height);
  ASSERT_TRUE(window->Close_Window());
  // Read only after the close, which is when the placement is written.
  const std::string stored = Read_Registry_Value(Program_Registry_Key, "Korvo-Zoom-View");
  EXPECT_EQ(stored.rfind("WOR:", 0), 0) << stored;
  EXPECT_FALSE(window->Layout_Ready);

  // Opened in another mode on purpose: the placement stored by zoom view applies here too.
  window->Picture_Analysis_Dialog(program.Keys());
  EXPECT_TRUE(window->Layout_Ready);
  EXPECT_FLOAT_EQ(window->Left(), 0);
  EXPECT_FLOAT_EQ(window->Top(), 300);
  EXPECT_FLOAT_EQ(window->Width(), design_width);
  EXPECT_FLOAT_EQ(window->Height(), design_height);
  // The view stands right of the panel and grows with the window.
  const zanZoom& view = *window->Zoom_View_zanZoom;
  EXPECT_FLOAT_EQ(view.Left(), window->Picture_Analysis_Frame->Width());
  const float view_width = view.Width();
  window->Move(0, 300, design_width + 300, design_height);
  // The window became 300 wider and the view took all of it, so the panel keeps its width.
  EXPECT_FLOAT_EQ(view.Width(), view_width + 300);
}

TEST_F(ZoomViewWindow, AWindowSizedBelowItsDesignSizeIsRaisedToIt) {
  window->Zoom_View_Dialog(program.Keys());
  // Below the design size in both directions, so both must be raised. Afterwards the window is
  // enlarged and a click on the label brings it back to exactly the design size.
  window->Move(window->Left(), window->Top(), 3000, 2000);
  EXPECT_FLOAT_EQ(window->Width(), window->Design_Form_Width());
  EXPECT_FLOAT_EQ(window->Height(), window->Design_Form_Height());
  window->Move(window->Left(), window->Top(), window->Design_Form_Width() + 3000,
               window->Design_Form_Height() + 1500);
  platform::test::click(*window->Design_Size_Label);
  EXPECT_FLOAT_EQ(window->Width(), window->Design_Form_Width());
  EXPECT_FLOAT_EQ(window->Height(), window->Design_Form_Height());
}

TEST_F(ZoomViewWindow, HelpOpensThePageOfEachModesTopic) {
  // The help folder is a setting outside the window, so the test puts it back to empty at its end.
  platform::set_help_folder(platform::test::source_path("resources/help"));
  struct Case {
    Entry entry;
    const char* page;
  };
  const Case cases[] = {
      {&ZoomView_Form::Picture_Analysis_Dialog, "8020.html"},
      {&ZoomView_Form::Picture_Color_Correct_Dialog, "8030.html"},
      {&ZoomView_Form::Picture_Redeye_Blemish_Noise_Dialog, "index.html"},
      {&ZoomView_Form::Picture_Masked_Paint_Dialog, "index.html"},
      {&ZoomView_Form::Picture_Rotate_Dialog, "8040.html"},
      {&ZoomView_Form::Picture_Perspective_Correct_Dialog, "8050.html"},
      {&ZoomView_Form::Text_Dialog, "5000.html"},
      {&ZoomView_Form::Picture_Scale_Dialog, "index.html"},
      {&ZoomView_Form::Picture_Color_Mix_Dialog, "index.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ((*window).*c.entry)({program.Key(1)});
    // Called after the entry because it takes the handle of the opened window; help is closed
    // again before the window in each round.
    Init_Help(window->hWnd());
    platform::test::click(*window->Help_Command);
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), c.page);
    Close_Help();
    window->Close_Window();
  }
  // Color Pick is modal, so its check is registered first and must close the window itself, or the
  // entry below would not return.
  script().on_modal<ZoomView_Form>([](ZoomView_Form& shown) {
    Init_Help(shown.hWnd());
    platform::test::click(*shown.Help_Command);
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), "8010.html");
    Close_Help();
    shown.Close_Window();
  });
  window->Picture_Color_Pick_Dialog({program.Key(1)});
  // Zoom view has no help: nothing opens.
  window->Zoom_View_Dialog({program.Key(1)});
  Init_Help(window->hWnd());
  // Called directly instead of through the command, to show that the function itself opens no help
  // window in this mode.
  window->Show_Help();
  EXPECT_EQ(platform::help_window(), nullptr);
  Close_Help();
  platform::set_help_folder("");
}

TEST_F(ZoomViewWindow, APictureTheMainWindowCannotDeliverLeavesTheViewEmptyWithoutAMessage) {
  // Removes the file of picture 2 before the window opens; its record stays in the list, so
  // stepping still reaches it.
  std::filesystem::remove(program.paths[1]);
  window->Zoom_View_Dialog(program.Keys());
  platform::test::key(*window, Page_Down);
  // The step itself succeeds: key and file name move on to picture 2, while both the window and
  // the view hold no bitmap.
  EXPECT_EQ(window->Current_Key, program.Key(2));
  EXPECT_EQ(window->Picture_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), nullptr);
  EXPECT_EQ(window->Picture_File_Name, "tower.tif");
  // A failed load must not block the way: the next step loads picture 3 as usual.
  platform::test::key(*window, Page_Down);
  EXPECT_NE(window->Picture_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
}

}  // namespace
}  // namespace korvo
