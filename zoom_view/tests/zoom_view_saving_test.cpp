// Saving in the Zoom View window on a real picture list with a recording writer: what each
// save command hands the main window, and what is said when there is nothing to save.
#include <stdexcept>

#include <gtest/gtest.h>

#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using testing::Recorded_Save;

// Builds a Zoom View window over a test host whose writer records each save, so the tests can read
// back exactly what was handed over.
class ZoomViewSaving : public platform::test::FormsTest {
 protected:
  ZoomViewSaving() {
    // The second argument would supply a main window to choose a name with; no test here should
    // need it, so a call throws instead of passing unnoticed.
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the main window chooses the name");
    });
  }
  ~ZoomViewSaving() override {
    // A test may end with the window open or never opened, so it is unloaded only if loaded.
    if (window->Loaded()) window->Unload();
  }
  // A result of the current picture, as a mode's worker leaves it.
  void Make_Result() {
    // A half turn yields a separate bitmap of the same size, enough to tell the result from the
    // picture. The assertion below leaves only this helper, not the calling test.
    window->Result_Bitmap = Create_Rectilinearly_Rotated_Bitmap(window->Picture_Bitmap, 180);
    ASSERT_NE(window->Result_Bitmap, nullptr);
  }
  const std::vector<Recorded_Save>& saves() { return program.writer.calls; }

  // Declared before the window, which is built on its form: members are destroyed in reverse
  // order, so the window goes first.
  testing::Window_Test_Host program{env().temp_dir()};
  platform::FormPtr<ZoomView_Form> window;
};

TEST_F(ZoomViewSaving, WithoutAResultThePersonIsToldAndNothingIsSaved) {
  window->Picture_Rotate_Dialog({program.Key(1)});
  for (const bool save_as : {false, true}) {
    // The expected message has to be queued before the call that shows it, once for each attempt.
    script().expect_msgbox("No modifications have been made to your image.", platform::vbOK);
    EXPECT_FALSE(window->Save_Result(save_as, false));
  }
  script().expect_msgbox("No modifications have been made to your image.", platform::vbOK);
  platform::test::click(*window->Save_Snapshot_Command);
  EXPECT_TRUE(saves().empty());
}

TEST_F(ZoomViewSaving, EachSaveCommandHandsTheResultAndTheModesClearListToTheMainWindow) {
  window->Picture_Color_Correct_Dialog({program.Key(1), program.Key(2)});
  Make_Result();
  platform::test::click(*window->Save_Command);
  platform::test::click(*window->Save_As_Command);
  platform::test::click(*window->Save_Snapshot_Command);
  ASSERT_EQ(saves().size(), 3u);
  // In the order of the clicks above: Save is 3, Save As 5 and the snapshot 2.
  const std::int32_t methods[] = {3, 5, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(methods[i]);
    EXPECT_EQ(saves()[i].call, testing::Writer_Call::Save_Picture);
    EXPECT_EQ(saves()[i].save_as_method, methods[i]);
    // Two pictures were opened, but the save concerns the first, the one on show.
    EXPECT_EQ(saves()[i].key, program.Key(1));
    EXPECT_EQ(saves()[i].bitmap, window->Result_Bitmap);
    EXPECT_EQ(saves()[i].suffix, "");
    EXPECT_EQ(saves()[i].clear_script_items, (std::vector<std::int32_t>{1, 2, 3, 4}));
  }
  // The window's answer is the main window's.
  EXPECT_TRUE(window->Save_Result(false, false));
  // The writer's failure must come back as false from Save_Result.
  program.writer.Fail_Next_Save("");
  EXPECT_FALSE(window->Save_Result(false, false));
}

TEST_F(ZoomViewSaving, ScaleModeSavesThePictureWithoutAResultAfterWarningOfUncommittedResolutions) {
  window->Picture_Scale_Dialog({program.Key(2)});
  // Set directly, as though a resolution had been typed and not yet applied. The warning only
  // informs; the save goes on and succeeds.
  window->Resolution_Edited = true;
  script().expect_msgbox("Resolution changes have not been committed, click Scale button.",
                         platform::vbOK);
  EXPECT_TRUE(window->Save_Result(true, false));
  ASSERT_EQ(saves().size(), 1u);
  EXPECT_EQ(saves()[0].save_as_method, 5);
  EXPECT_EQ(saves()[0].bitmap, window->Picture_Bitmap);
  EXPECT_EQ(saves()[0].width, 90);
  EXPECT_EQ(saves()[0].clear_script_items, (std::vector<std::int32_t>{5, 6}));
}

TEST_F(ZoomViewSaving, PerspectiveUndoDropsTheResultAndDisablesItself) {
  window->Picture_Perspective_Correct_Dialog({program.Key(1)});
  // Undo follows the presence of Result_Bitmap, so the buttons are refreshed by hand after the
  // result is set outside the window's own commands.
  window->Update_Undo_Redo();
  EXPECT_FALSE(window->Undo_Command->Enabled());
  Make_Result();
  window->View().set_BitmapHandle(Image_Layer_ID, window->Result_Bitmap);
  window->Update_Undo_Redo();
  EXPECT_TRUE(window->Undo_Command->Enabled());
  EXPECT_FALSE(window->Redo_Command->Enabled());
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  // Dropping the result is not enough: the view was showing that bitmap and must be given the
  // picture again.
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
  EXPECT_FALSE(window->Undo_Command->Enabled());
}

}  // namespace
}  // namespace korvo
