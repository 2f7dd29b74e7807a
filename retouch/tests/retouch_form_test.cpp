// The Retouch window offscreen on the main window's real picture list and interface, with its
// real editing view (and a recording fake view where the test reads what was sent): opening,
// the function switch, stepping and abandoning, texts, turning, the patch history with stamps,
// the film strip and drops, keys, the stamp panel, layout and what the window frees.
#include "retouch/retouch_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/system_wrappers.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/film_strip_check.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using platform::HBITMAP;

// The tests mask Picture_Lock with this bit and Active_Form_Bits with the one below, so other bits
// set in either value do not disturb the checks.
constexpr std::int32_t Lock_Retouch = 0x100;
constexpr std::int32_t Retouch_Bit = 8;

// Key(1) to Key(4) follow this order. a.tif is wider than high and b.tif higher than wide,
// small.tif is small enough to test single pixels at its edges, and grey.tif is the one picture
// with one byte per pixel.
std::vector<testing::Test_Picture> Test_Pictures() {
  return {{.name = "a.tif", .width = 64, .height = 48, .type = Image_Type_TIFF},
          {.name = "b.tif", .width = 48, .height = 64, .type = Image_Type_TIFF},
          {.name = "small.tif", .width = 6, .height = 4, .type = Image_Type_TIFF},
          {.name = "grey.tif", .width = 40, .height = 30, .type = Image_Type_TIFF,
           .bytes_per_pixel = 1}};
}

using testing::Bitmap_Pixels;

class RetouchForm : public platform::test::FormsTest {
 protected:
  // The members are built before this body runs, so start_count includes every bitmap the host
  // program and the unopened form hold by then. Tests that compare with it check only what opening
  // and closing the window added.
  RetouchForm() {
    Set_Design_Size(800, 600, 12);
    start_count = Get_Bitmap_Count();
  }
  // Unloads a window that a test left open. With edits pending the unload asks its question, so
  // the answer is scripted first. Tests may therefore end with unsaved stamps, but must not leave
  // their own answer to this question unused.
  ~RetouchForm() override {
    if (form.Loaded()) {
      if (Edited()) script().expect_msgbox("abandon edits?", platform::vbYes);
      form.Unload();
    }
  }

  // Broader than Picture_Is_Modified: patches still count after they were undone or saved. A
  // commit is asked for separately, because it ends the undo history.
  bool Edited() const { return form.Patches().Return_PatchCount() > 0 || form.Edits_Committed(); }
  // An empty key list stands for all pictures of the host program, so a test cannot use this
  // helper to open the window on no picture.
  void Open(std::int32_t function, std::vector<std::int32_t> keys = {}) {
    if (keys.empty()) keys = program.Keys();
    form.Retouch_Dialog(function, keys);
  }
  // Takes a position in the picture list counted from 1, not a picture key. With the untouched
  // test list, position i belongs to Key(i).
  std::int32_t Lock_Of(std::int32_t index) {
    return program.list.Picture_Records[static_cast<std::size_t>(index)].Picture_Lock;
  }
  zanZoom& view() { return *form.Preview_zanZoom; }
  // The handle belongs to the view, so callers only read pixels through it and must not delete it.
  // Ask again after each change instead of keeping it.
  HBITMAP Shown() { return view().Read_Only_BitmapHandle(Image_Layer_ID); }
  // The shown picture as its file holds it.
  std::vector<std::int32_t> Fixture(std::int32_t rotation = 0) {
    // Reads the file afresh, so edits held in the view cannot leak into the expected pixels. The
    // pixels are copied out before both bitmaps are deleted, which leaves Get_Bitmap_Count as it
    // was and lets tests call this between two counts.
    HBITMAP read = program.form.Return_Picture(form.Current_Key(), 0, 1);
    HBITMAP turned = rotation ? Create_Rectilinearly_Rotated_Bitmap(read, rotation) : nullptr;
    std::vector<std::int32_t> pixels = Bitmap_Pixels(turned ? turned : read);
    Delete_Bitmap(read);
    if (turned) Delete_Bitmap(turned);
    return pixels;
  }
  // A rectangular stamp loaded from the rectangle and applied moved by (dx, dy).
  void Stamp(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, float dx,
             float dy) {
    // Pressed only when another function is current, because entering the stamp function sets its
    // sliders back to 100.
    if (form.Current_Function() != 3) form.Retouch_Function_ButtonPressed(3);
    // Raising the event only runs its handlers and does not push the button down, so the state is
    // set first, as a click would leave it.
    form.Stamp_Definition_zanButtonPanel->set_ButtonState(4, 2);
    form.Stamp_Definition_zanButtonPanel->ButtonPressed.raise(1, 0, 4, 4);
    // Both corners belong to the rectangle: 2 to 12 is 11 pixels wide.
    view().SetRectangle(x1, y1, x2, y2);
    // The order matters: operation 1 loads the pixels under the selection, the selection then
    // moves, and operation 2 applies them where it now lies. Stamp(2, 2, 12, 12, 20, 10) thus
    // changes columns 22 to 32 and rows 12 to 22.
    form.Stamp_Operation_ButtonPressed(1);
    view().zanZoomView_Selection()->Displace_Selection(dx, dy);
    form.Stamp_Operation_ButtonPressed(2);
  }
  std::string Status() { return form.Preview_Status_Label->Caption(); }
  bool Undo_Enabled() { return form.Save_Undo_zanButtonPanel->Enabled(5); }
  bool Redo_Enabled() { return form.Save_Undo_zanButtonPanel->Enabled(6); }

  // Must stay declared before form: the form is built from program.form, and members are destroyed
  // in reverse order, so the host outlives the window that uses it.
  testing::Window_Test_Host program{env().temp_dir(), Test_Pictures()};
  std::int32_t start_count = 0;
  Retouch_Form form{program.form};
};

// Function 0 opens as function 1. Only the pictures handed to the window are locked, so the third
// stays free while the first two are held.
TEST_F(RetouchForm, OpeningShowsTheFunctionAndLocksThePicturesUntilClosed) {
  Open(0, {program.Key(1), program.Key(2)});
  EXPECT_EQ(form.Current_Function(), 1);
  EXPECT_EQ(form.Retouch_Function_zanButtonPanel->ButtonState(1), 2);
  EXPECT_EQ(form.Preview_zanButtonPanel->ButtonState(2), 2);
  // Finding the word at position 0 tests the beginning only, since the zoom percentage that
  // follows depends on the window's layout.
  EXPECT_EQ(Status().rfind("Retouched", 0), 0u) << Status();
  EXPECT_TRUE(form.Save_Undo_zanButtonPanel->Tooltip(3).empty()) << "no save button 3";
  EXPECT_FALSE(form.Save_Undo_zanButtonPanel->Tooltip(4).empty());
  EXPECT_EQ(form.Save_Undo_zanButtonPanel->Tooltip(1),
            "Save original as snapshot, then save as original");
  EXPECT_TRUE(form.Average_Range_Option[0]->Value());
  EXPECT_EQ(form.Caption(), "Korvo Retouch (1 of 2) - a.tif");
  EXPECT_NE(program.list.Active_Form_Bits & Retouch_Bit, 0);
  EXPECT_NE(Lock_Of(1) & Lock_Retouch, 0);
  EXPECT_NE(Lock_Of(2) & Lock_Retouch, 0);
  EXPECT_EQ(Lock_Of(3) & Lock_Retouch, 0);
  EXPECT_FALSE(Undo_Enabled());
  EXPECT_FALSE(Redo_Enabled());
  EXPECT_EQ(form.FilmStrip_zanButtonPanel->ButtonState(program.Key(1)), 2);

  ASSERT_TRUE(form.Close_Window());
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(program.list.Active_Form_Bits & Retouch_Bit, 0);
  // Checks all four pictures, not just the two that were opened, so a lock left on a neighbour
  // would show as well.
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Lock_Of(i) & Lock_Retouch, 0) << i;
  EXPECT_EQ(Get_Bitmap_Count(), start_count);

  // The same form object opens a second time after closing. With a single picture the caption
  // drops the "(1 of 2)" part.
  Open(13, {program.Key(2)});
  EXPECT_EQ(form.Caption(), "Korvo Sharpen - b.tif");
  EXPECT_EQ(form.Retouch_Function_zanButtonPanel->ButtonState(13), 2);
}

TEST_F(RetouchForm, EachFunctionShowsItsTitleAndFrameAndIgnoresOtherNumbers) {
  // The frame is a pointer to a member of Retouch_Form, so each row can name the control it
  // expects and the loop can look it up in the open form.
  struct Row {
    std::int32_t function;
    const char* title;
    platform::Ctl<platform::Frame> Retouch_Form::*frame;
    std::int32_t action;
  };
  const Row rows[] = {
      {1, "Korvo Retouch", &Retouch_Form::Retouch_Brush_Frame, 6},
      {2, "Korvo Clone", &Retouch_Form::Retouch_Brush_Frame, 5},
      {3, "Korvo Stamp", &Retouch_Form::Retouch_Stamp_Frame, 7},
      {4, "Korvo Redeye", &Retouch_Form::Redeye_Blemish_Noise_Frame, 15},
      {5, "Korvo Blemish", &Retouch_Form::Redeye_Blemish_Noise_Frame, 15},
      {6, "Korvo Noise", &Retouch_Form::Redeye_Blemish_Noise_Frame, 2},
      {7, "Korvo Contrast", &Retouch_Form::Retouch_Brush_Frame, 12},
      {8, "Korvo Saturation", &Retouch_Form::Retouch_Brush_Frame, 12},
      {9, "Korvo Color Shift", &Retouch_Form::Redeye_Blemish_Noise_Frame, 2},
      {10, "Korvo Color Mix", &Retouch_Form::Retouch_Brush_Frame, 13},
      {11, "Korvo Burn", &Retouch_Form::Retouch_Brush_Frame, 9},
      {12, "Korvo Dodge", &Retouch_Form::Retouch_Brush_Frame, 8},
      {13, "Korvo Sharpen", &Retouch_Form::Retouch_Brush_Frame, 11},
      {14, "Korvo Blur", &Retouch_Form::Retouch_Brush_Frame, 10},
  };
  Open(1, {program.Key(1)});
  for (const Row& row : rows) {
    // Shown by hand before each switch, so that finding it hidden afterwards proves the switch
    // itself hid it, also for function 10.
    form.Retouch_ColorMix_Frame->set_Visible(true);
    form.Retouch_Function_ButtonPressed(row.function);
    EXPECT_EQ(form.Current_Function(), row.function);
    EXPECT_EQ(form.Caption(), std::string(row.title) + " - a.tif");
    EXPECT_EQ(form.Current_Frame(), (form.*row.frame).get()) << row.title;
    EXPECT_TRUE((form.*row.frame)->Visible()) << row.title;
    EXPECT_FALSE(form.Retouch_ColorMix_Frame->Visible()) << row.title;
    EXPECT_EQ(form.Paint_Frame->Visible(), row.function == 1) << row.title;
    EXPECT_EQ(view().ZoomViewAction(), row.action) << row.title;
  }
  // The values just outside 1 to 14 and a negative one leave the last row's function in place.
  // This differs from opening the window with 0, which selects function 1.
  for (const std::int32_t outside : {0, 15, -1}) {
    form.Retouch_Function_ButtonPressed(outside);
    EXPECT_EQ(form.Current_Function(), 14);
    EXPECT_EQ(form.Caption(), "Korvo Blur - a.tif");
  }
}

TEST_F(RetouchForm, SteppingWrapsRoundAndAsksBeforeEditsWouldBeLost) {
  Open(1, {program.Key(1), program.Key(2), program.Key(3)});
  // Button 2 steps back and button 3 steps forward. Going back from the first of three pictures
  // lands on the third.
  form.Navigate_ButtonPressed(2);
  EXPECT_EQ(form.Picture_Index(), 3);
  EXPECT_EQ(form.Caption(), "Korvo Retouch (3 of 3) - small.tif");
  platform::test::key(form, platform::VK_NEXT);
  EXPECT_EQ(form.Picture_Index(), 1);
  platform::test::key(form, platform::VK_PRIOR);
  EXPECT_EQ(form.Picture_Index(), 3);
  form.Navigate_ButtonPressed(3);
  ASSERT_EQ(form.Picture_Index(), 1);

  Stamp(2, 2, 12, 12, 20, 10);
  ASSERT_EQ(form.Patches().Return_PatchCount(), 1);
  // Both No and Cancel must keep the picture and its patch; only Yes lets the step go on.
  for (const int answer : {platform::vbNo, platform::vbCancel}) {
    script().expect_msgbox("Picture been edited, do you wish to abandon edits?", answer);
    form.Navigate_ButtonPressed(3);
    EXPECT_EQ(form.Picture_Index(), 1);
    EXPECT_EQ(form.Patches().Return_PatchCount(), 1);
  }
  // A committed picture asks too.
  form.Save_Undo_ButtonPressed(7);
  script().expect_msgbox("abandon edits?", platform::vbNo);
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Picture_Index(), 1);
  EXPECT_TRUE(form.Edits_Committed());

  // Abandoned edits are gone from the view's copy: coming back shows the picture as its file
  // holds it, from the view's own copy (nothing read again).
  script().expect_msgbox("abandon edits?", platform::vbYes);
  form.Navigate_ButtonPressed(3);
  ASSERT_EQ(form.Picture_Index(), 2);
  // Counted while the second picture is shown, so an equal count after stepping back means that no
  // further bitmap was made for the first one.
  const std::int32_t held = Get_Bitmap_Count();
  form.Navigate_ButtonPressed(2);
  ASSERT_EQ(form.Picture_Index(), 1);
  EXPECT_EQ(Get_Bitmap_Count(), held) << "the picture was not read again";
  EXPECT_EQ(Bitmap_Pixels(Shown()), Fixture());
  EXPECT_EQ(form.Patches().Return_PatchCount(), 0);
  EXPECT_FALSE(form.Edits_Committed());
}

TEST_F(RetouchForm, TheTextsFollowThePreviewTheZoomAndThePixelsUnderThePointer) {
  Open(1, {program.Key(1)});
  EXPECT_EQ(form.Caption(), "Korvo Retouch - a.tif");
  view().set_ZoomRatio(1.0f);
  // Raised by hand so that the form writes its status text for the ratio just set.
  view().ZoomView.raise();
  EXPECT_EQ(Status(), "Retouched (100%)");
  form.Preview_zanButtonPanel->set_ButtonState(1, 2);
  form.Preview_ButtonPressed(1);
  EXPECT_EQ(Status(), "Original (100%)");
  EXPECT_TRUE(view().ShowOriginal());
  form.Preview_zanButtonPanel->set_ButtonState(2, 2);
  form.Preview_ButtonPressed(2);

  // Sends a pointer position in picture pixels straight to the form's handler, independent of zoom
  // and scrolling. The qualified name picks the event declared in zanZoom_Interface.
  const auto move_to = [&](std::int32_t x, std::int32_t y) {
    std::int16_t button = 0, shift = 0;
    view().zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
  };
  move_to(30, 20);
  // The numbers are right-aligned in six places: four spaces before 30 here, five before a single
  // digit.
  EXPECT_EQ(form.Picture_Information_Frame->Caption(), "X:    30, Y:    20");
  EXPECT_EQ(form.Picture_Position_RGB_Label->Caption().find(" / "), std::string::npos);
  // The stamp lands on columns 28 to 38 and rows 18 to 28, so the next position, (32, 22), lies
  // inside the changed area. There the label holds two readings parted by " / " instead of one.
  Stamp(2, 2, 12, 12, 26, 16);
  move_to(32, 22);
  EXPECT_NE(form.Picture_Position_RGB_Label->Caption().find(" / "), std::string::npos)
      << form.Picture_Position_RGB_Label->Caption();
  // Column 64 is the first one outside a picture 64 pixels wide, whose columns run from 0 to 63.
  // The frame goes back to its heading and the colour text is emptied.
  move_to(64, 10);
  EXPECT_EQ(form.Picture_Information_Frame->Caption(), "Picture Information");
  EXPECT_EQ(form.Picture_Position_RGB_Label->Caption(), "");

  EXPECT_EQ(view().CursorColor(), 0xFFFFFF);
  script().expect_msgbox("abandon edits?", platform::vbYes);
  ASSERT_TRUE(form.Close_Window());
  // The fourth picture has one byte per pixel, and the view's cursor colour differs from the one
  // used for the colour picture above.
  Open(1, {program.Key(4)});
  EXPECT_EQ(view().CursorColor(), 0xFFFF00);
}

TEST_F(RetouchForm, AtZoomZeroTheStatusIsTheWordAlone) {
  // Declared before the form that uses it, so it is destroyed after that form. The form gets a
  // pointer to it and works with it in place of the real view.
  test::Fake_Zoom fake;
  fake.Answer("ZoomRatio", 0.0f);
  Retouch_Form faked{program.form, {nullptr, &fake}};
  faked.Retouch_Dialog(1, {program.Key(1)});
  EXPECT_EQ(faked.Preview_Status_Label->Caption(), "Retouched");
  faked.Unload();
}

TEST_F(RetouchForm, TurningKeepsTheRotationThePatchesAndThePictureSize) {
  Open(3, {program.Key(3), program.Key(1)});
  ASSERT_EQ(form.Picture_Width(), 6);
  // Button 5 adds 90 degrees and button 4 takes 90 away: 90, 180, then 90 again.
  form.Navigate_ButtonPressed(5);
  form.Navigate_ButtonPressed(5);
  form.Navigate_ButtonPressed(4);
  EXPECT_EQ(form.Picture_Rotation(), 90);
  // The 6 x 4 picture stands 4 x 6 now: the information reads inside the turned picture only.
  EXPECT_EQ(form.Picture_Width(), 4);
  EXPECT_EQ(form.Picture_Height(), 6);
  const auto caption_at = [&](std::int32_t x, std::int32_t y) {
    std::int16_t button = 0, shift = 0;
    view().zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
    return form.Picture_Information_Frame->Caption();
  };
  EXPECT_EQ(caption_at(3, 5), "X:     3, Y:     5");
  // (5, 3) would lie inside the unturned 6 x 4 picture, so this fails if the limits were not
  // swapped with the turn. (3, 5) above is the last pixel of the turned one.
  EXPECT_EQ(caption_at(5, 3), "Picture Information");

  // Undo after a turn puts the pixels back at the turned place.
  form.Navigate_ButtonPressed(3);
  ASSERT_EQ(form.Picture_Index(), 2);
  Stamp(2, 2, 12, 12, 20, 10);
  form.Navigate_ButtonPressed(5);
  form.Save_Undo_ButtonPressed(5);
  EXPECT_EQ(Bitmap_Pixels(Shown()), Fixture(90));
  // Redo must also work at the turned place. The test only asks that the pixels differ from the
  // turned file again, not where they changed.
  form.Save_Undo_ButtonPressed(6);
  EXPECT_NE(Bitmap_Pixels(Shown()), Fixture(90));
}

TEST_F(RetouchForm, ThePatchHistoryFollowsStampsUndoRedoAndCommit) {
  Open(3, {program.Key(1), program.Key(2)});
  const std::vector<std::int32_t> fixture = Fixture();
  // Each stamp is 9 pixels wide and the next lies 4 further right: columns 14 to 22, 18 to 26 and
  // 22 to 30. Neighbours overlap, so each patch's old pixels include some of the stamp before it.
  for (int i = 0; i < 3; ++i) Stamp(2, 2, 10, 10, 12.0f + 4 * i, 20);
  form.Save_Undo_ButtonPressed(5);
  form.Save_Undo_ButtonPressed(5);
  // Two of three patches are undone, so a new stamp drops both from the redo steps and adds
  // itself: 3 - 2 + 1 = 2.
  Stamp(2, 2, 10, 10, 30, 5);
  EXPECT_EQ(form.Patches().Return_PatchCount(), 2);
  EXPECT_FALSE(Redo_Enabled());
  EXPECT_TRUE(Undo_Enabled());

  // Button 7 commits the edits: the pixels stay, but neither undo nor redo can cross this point.
  form.Save_Undo_ButtonPressed(7);
  EXPECT_FALSE(Undo_Enabled());
  EXPECT_FALSE(Redo_Enabled());
  const std::vector<std::int32_t> committed = Bitmap_Pixels(Shown());
  Stamp(2, 2, 10, 10, 40, 30);
  EXPECT_NE(Bitmap_Pixels(Shown()), committed);
  form.Save_Undo_ButtonPressed(5);
  // Undo after a commit goes back to the committed pixels, not to those of the file.
  EXPECT_EQ(Bitmap_Pixels(Shown()), committed);
  EXPECT_FALSE(Undo_Enabled());
  EXPECT_TRUE(Redo_Enabled());

  // Every stroke undone still counts as edited.
  form.Save_Undo_ButtonPressed(7);
  script().expect_msgbox("abandon edits?", platform::vbYes);
  form.Navigate_ButtonPressed(3);
  form.Navigate_ButtonPressed(2);
  EXPECT_EQ(Bitmap_Pixels(Shown()), fixture);
  Stamp(2, 2, 10, 10, 12, 20);
  // The pixels equal the file's again, yet the question below still comes, because the undone
  // patch remains in the history and could be redone.
  form.Save_Undo_ButtonPressed(5);
  EXPECT_EQ(Bitmap_Pixels(Shown()), fixture);
  script().expect_msgbox("abandon edits?", platform::vbNo);
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Picture_Index(), 1);
}

TEST_F(RetouchForm, AStampAcrossThePictureEdgeRecordsOnlyThePixelsInside) {
  Open(3, {program.Key(1)});
  const std::vector<std::int32_t> fixture = Fixture();
  // Only columns 54 to 63 and rows 38 to 47 lie inside, 10 x 10 of the 20 x 20 pixels.
  Stamp(2, 2, 21, 21, 52, 36);  // 20 x 20 at (54, 38) on a 64 x 48 picture
  ASSERT_EQ(form.Patches().Return_PatchCount(), 1);
  const Patch_Record& patch = form.Patches().Patches()[0];
  EXPECT_GE(patch.Left, 0);
  EXPECT_GE(patch.Top, 0);
  EXPECT_LE(patch.Left + patch.Width, 64);
  EXPECT_LE(patch.Top + patch.Height, 48);
  // Three values are kept for each pixel, with no padding at the row ends. Width and Height must
  // therefore be the clipped ones, or undo would take the rows from the wrong places.
  EXPECT_EQ(patch.Old_Pixels.size(), static_cast<std::size_t>(patch.Width * patch.Height * 3));
  EXPECT_NE(Bitmap_Pixels(Shown()), fixture);
  form.Save_Undo_ButtonPressed(5);
  EXPECT_EQ(Bitmap_Pixels(Shown()), fixture);

  // A stamp wholly outside changed nothing and records nothing.
  Stamp(2, 2, 11, 11, 100, 100);
  // The one patch counted is the earlier, undone one. The stamp at (102, 102) neither added a
  // patch nor dropped that redo step.
  EXPECT_EQ(form.Patches().Return_PatchCount(), 1);
}

TEST_F(RetouchForm, TheFilmStripStepsDropsAndRearrangesPictures) {
  Open(1, {program.Key(1), program.Key(2), program.Key(3)});
  // Buttons on the strip carry the picture key as their ID, so the event's last argument names the
  // picture to show.
  form.FilmStrip_zanButtonPanel->ButtonDblClicked.raise(1, 0, 0, program.Key(3));
  EXPECT_EQ(form.Current_Key(), program.Key(3));
  EXPECT_EQ(form.Caption(), "Korvo Retouch (3 of 3) - small.tif");

  // A strip thumbnail dropped on the view shows its picture.
  form.FilmStrip_zanButtonPanel->set_ButtonState(program.Key(2), 2);
  program.form.Set_Drag_Source(6);
  platform::test::drag(*form.FilmStrip_zanButtonPanel, {{5, 5}, {20, 20}}, view());
  EXPECT_EQ(form.Current_Key(), program.Key(2));
  // A file from another program is refused, also right after a strip drag.
  EXPECT_FALSE(platform::test::drop_from_outside(view(), {{5, 5}, {30, 30}}, {program.paths[0]}));
  EXPECT_EQ(form.Current_Key(), program.Key(2));
  program.form.Set_Drag_Source(0);
  EXPECT_FALSE(platform::test::drop_from_outside(view(), {{5, 5}, {30, 30}}, {program.paths[0]}));

  // After rearranging, previous and next follow the new order.
  zanButtonPanel& strip = *form.FilmStrip_zanButtonPanel;
  // Rebuilds the strip in the order 2, 3, 1 and raises the event a rearrangement would raise. The
  // shown picture stays the second one, which now has index 1.
  strip.Clear_Buttons();
  for (const std::int32_t key : {program.Key(2), program.Key(3), program.Key(1)}) {
    strip.Add_Button(key, "");
  }
  strip.ButtonOrderChanged.raise();
  EXPECT_EQ(form.Picture_Index(), 1);
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Current_Key(), program.Key(3));
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Current_Key(), program.Key(1));
  EXPECT_EQ(form.Caption(), "Korvo Retouch (3 of 3) - a.tif");
}

// The strip's thumbnails read again from the files, within a budget of one bitmap, show what
// they showed with every bitmap held; the strip keeps them while other pictures are shown.
TEST_F(RetouchForm, TheFilmStripShowsTheSameThumbnailsWhenTheyWereReadAgain) {
  // The helper gets the steps as functions to open, close and grab the window, so it can run the
  // same round more than once. The ASSERT in the close step leaves only that lambda, not the test.
  testing::Expect_Strip_Read_Again_Shows_The_Same(
      program, [&] { Open(1, {program.Key(1), program.Key(2)}); }, [&] { ASSERT_TRUE(form.Close_Window()); },
      [&] {
        // Lets queued events run first, so that the grab shows the strip after its pending work is
        // done.
        platform::test::process_events();
        return platform::test::grab(*form.FilmStrip_zanButtonPanel);
      },
      program.Key(1));
}

TEST_F(RetouchForm, KeysStepScrollZoomAndSwitchThePreview) {
  test::Fake_Zoom fake;
  // With ratio 0 the status text has no percentage, so the checks below can compare the bare word.
  fake.Answer("ZoomRatio", 0.0f);
  Retouch_Form faked{program.form, {nullptr, &fake}};
  faked.Retouch_Dialog(1, {program.Key(1), program.Key(2)});
  struct Row {
    int key;
    const char* member;
    std::vector<std::string> arguments;
  };
  const Row rows[] = {{platform::VK_LEFT, "Scroll", {"-2", "0"}},
                      {platform::VK_RIGHT, "Scroll", {"2", "0"}},
                      {platform::VK_UP, "Scroll", {"0", "-2"}},
                      {platform::VK_DOWN, "Scroll", {"0", "2"}}};
  for (const Row& row : rows) {
    // Clears the record so the arguments read back come from this key and not from the row before.
    // The fake keeps arguments as text, hence the strings in the table.
    fake.Clear_Calls();
    platform::test::key(faked, row.key);
    EXPECT_EQ(fake.Last_Arguments(row.member), row.arguments) << row.key;
  }
  platform::test::key(faked, platform::VK_NEXT);
  EXPECT_EQ(faked.Picture_Index(), 2);
  platform::test::key(faked, platform::VK_PRIOR);
  EXPECT_EQ(faked.Picture_Index(), 1);

  fake.Clear_Calls();
  platform::test::key(faked, platform::VK_MENU);
  EXPECT_EQ(fake.Calls_Of("SetMouseIcon").size(), 2u) << "on the key's press and release";

  // The character goes to the view itself, while the keys above went to the window. A space
  // switches between original and retouched, so the second one returns to the start.
  platform::test::type(*faked.Preview_zanZoom, " ");
  EXPECT_TRUE(fake.ShowOriginal());
  EXPECT_EQ(faked.Preview_Status_Label->Caption(), "Original");
  platform::test::type(*faked.Preview_zanZoom, " ");
  EXPECT_FALSE(fake.ShowOriginal());
  fake.Clear_Calls();
  platform::test::type(*faked.Preview_zanZoom, "+-");
  EXPECT_EQ(fake.Calls_Of("ZoomIn").size(), 1u);
  EXPECT_EQ(fake.Calls_Of("ZoomOut").size(), 1u);
  faked.Unload();
}

TEST_F(RetouchForm, TheStampPanelResetsAndSendsItsSliders) {
  Open(3, {program.Key(1)});
  // One reference is kept through the function switches, so the test relies on the view keeping
  // the same selection object.
  zanGeometricSelection& selection = *view().zanZoomView_Selection();
  // The second round starts from sliders that were already reset once, so the reset has to work on
  // each return to the stamp function.
  for (int choice = 0; choice < 2; ++choice) {
    form.Stamp_Opacity_zanSlider->set_Value(40);
    form.Stamp_Hardness_zanSlider->set_Value(30);
    form.Retouch_Function_ButtonPressed(2);
    form.Retouch_Function_ButtonPressed(3);
    EXPECT_EQ(form.Stamp_Opacity_zanSlider->Value(), 100);
    EXPECT_EQ(form.Stamp_Hardness_zanSlider->Value(), 100);
    EXPECT_EQ(selection.StampOpacity(), 255);
    EXPECT_EQ(selection.StampHardness(), 255);
    EXPECT_EQ(view().ZoomViewAction(), 7);
  }
  form.Stamp_Opacity_zanSlider->set_Value(50);
  // Percent is scaled to 0 to 255: 50 gives 127.5, which becomes 128.
  EXPECT_EQ(selection.StampOpacity(), 128);
  form.Stamp_Opacity_zanSlider->set_Value(0);
  EXPECT_EQ(selection.StampOpacity(), 128) << "an opacity of 0 is not sent";
  // Unlike opacity, a hardness of 0 is a valid setting and reaches the selection.
  form.Stamp_Hardness_zanSlider->set_Value(0);
  EXPECT_EQ(selection.StampHardness(), 0);
}

TEST_F(RetouchForm, TheSquareStampDrawsInProportionAndTheRectangleFreely) {
  test::Fake_Zoom fake;
  Retouch_Form faked{program.form, {nullptr, &fake}};
  faked.Retouch_Dialog(3, {program.Key(1)});
  EXPECT_EQ(fake.ZoomViewTool(), 8) << "the ellipse is down at first";
  zanButtonPanel& shapes = *faked.Stamp_Definition_zanButtonPanel;
  fake.Clear_Calls();
  shapes.set_ButtonState(3, 2);
  shapes.ButtonPressed.raise(1, 0, 3, 3);
  // Square and rectangle use the same view tool, 6. What makes the square is the proportional
  // drawing with width and height both 1.
  EXPECT_EQ(fake.Last_Arguments("set_ZoomViewTool"), std::vector<std::string>{"6"});
  EXPECT_EQ(fake.Last_Arguments("set_DrawProportional"), std::vector<std::string>{"True"});
  EXPECT_EQ(fake.Calls_Of("set_DrawProportionalWidth").size(), 1u);
  EXPECT_EQ(fake.Calls_Of("set_DrawProportionalHeight").size(), 1u);
  EXPECT_EQ(fake.DrawProportionalWidth(), 1.0f);
  EXPECT_EQ(fake.DrawProportionalHeight(), 1.0f);
  fake.Clear_Calls();
  shapes.set_ButtonState(4, 2);
  shapes.ButtonPressed.raise(1, 0, 4, 4);
  EXPECT_EQ(fake.Last_Arguments("set_ZoomViewTool"), std::vector<std::string>{"6"});
  EXPECT_TRUE(fake.Calls_Of("set_DrawProportional").empty());
  faked.Unload();
}

TEST_F(RetouchForm, TheWindowKeepsItsDesignSizeAndSavesItsPlacement) {
  Open(1, {program.Key(1)});
  const float width = form.Design_Form_Width(), height = form.Design_Form_Height();
  // Asks for half the size; the window must come back at its full design size.
  form.Move(form.Left(), form.Top(), width / 2, height / 2);
  EXPECT_EQ(form.Width(), width);
  EXPECT_EQ(form.Height(), height);
  form.Move(form.Left(), form.Top(), width + 1500, height + 900);
  form.Design_Size_Label->Click.raise();
  EXPECT_EQ(form.Width(), width);
  EXPECT_EQ(form.Height(), height);
  ASSERT_TRUE(form.Close_Window());
  // Read after closing, since the window writes its placement to the registry by then. Only the
  // two markers are checked, because the numbers depend on the screen.
  const std::string placement = Read_Registry_Value(Program_Registry_Key, "Korvo-Retouch");
  EXPECT_EQ(placement.rfind("WOR:", 0), 0u) << placement;
  EXPECT_NE(placement.find(",WSZ:"), std::string::npos) << placement;
  EXPECT_EQ(Get_Bitmap_Count(), start_count);
}

}  // namespace
}  // namespace korvo

namespace korvo {
namespace {

class RetouchSaving : public RetouchForm {
 protected:
  // Needs at least one recorded save, because back() on an empty vector is undefined. The
  // reference may dangle once another save is recorded, so read it before the next one.
  const testing::Recorded_Save& Last_Save() { return program.writer.calls.back(); }
};

TEST_F(RetouchSaving, EachSaveButtonHandsItsModeThePictureAndTheFunctionsCodes) {
  struct Row {
    std::int32_t function;
    const char* suffix;
    std::vector<std::int32_t> clear;
  };
  // The "none" list is not empty: it holds a single 0, and that is what the writer must receive.
  const std::vector<std::int32_t> none{0}, tone{1, 2, 3, 4};
  const Row rows[] = {{1, "rt", none},   {2, "cln", none}, {3, "stmp", none}, {4, "re", none},
                      {5, "blem", none}, {6, "no", tone},  {7, "con", none},  {8, "sat", none},
                      {9, "cs", tone},   {10, "cm", tone}, {11, "brn", none}, {12, "ddg", none},
                      {13, "usm", none}, {14, "bl", none}};
  Open(1, {program.Key(1), program.Key(2)});
  for (const Row& row : rows) {
    form.Retouch_Function_ButtonPressed(row.function);
    // Pairs of button and save method. Button 3 has no tooltip on the panel, but its handler still
    // answers with method 4.
    for (const auto& [button, mode] : {std::pair{4, 5}, std::pair{3, 4}}) {
      const std::size_t before = program.writer.calls.size();
      form.Save_Undo_ButtonPressed(button);
      ASSERT_EQ(program.writer.calls.size(), before + 1) << row.suffix;
      EXPECT_EQ(Last_Save().save_as_method, mode);
      EXPECT_EQ(Last_Save().key, program.Key(1));
      // The writer gets the view's own bitmap handle, not a copy made for the save.
      EXPECT_EQ(Last_Save().bitmap, Shown());
      EXPECT_EQ(Last_Save().suffix, row.suffix);
      EXPECT_EQ(Last_Save().clear_script_items, row.clear) << row.suffix;
    }
  }
}

TEST_F(RetouchSaving, ASaveOverTheFileRenewsTheThumbnailAndKeepsTheHistory) {
  Open(3, {program.Key(1), program.Key(2)});
  Stamp(2, 2, 12, 12, 20, 10);
  zanButtonPanel& strip = *form.FilmStrip_zanButtonPanel;
  struct Row {
    std::int32_t button, mode;
    bool fails, renews;
  };
  // Only a successful save with method 2 or 3 renews the thumbnail. Method 5 saves a copy, and a
  // failed save leaves the strip as it was.
  const Row rows[] = {{1, 2, false, true}, {2, 3, false, true}, {4, 5, false, false},
                      {1, 2, true, false}, {2, 3, true, false}};
  for (const Row& row : rows) {
    // Emptied before each save, so a picture found afterwards must have come from this save.
    strip.set_Picture(program.Key(1), nullptr);
    if (row.fails) program.writer.Fail_Next_Save("");
    form.Save_Undo_ButtonPressed(row.button);
    // The writer records failed saves too, so the method can be checked in the failing rows.
    EXPECT_EQ(Last_Save().save_as_method, row.mode);
    const Button_Record& button = strip.Engine().Button(strip.Engine().Index_Of_ID(program.Key(1)));
    EXPECT_EQ(button.Picture != nullptr, row.renews) << row.mode << row.fails;
    EXPECT_EQ(form.Patches().Return_PatchCount(), 1);
  }
  // A failed save after the saved ones changed nothing: the picture is as saved.
  EXPECT_FALSE(form.Picture_Is_Modified());
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Picture_Index(), 2) << "left without a question";
}

TEST_F(RetouchSaving, LeavingAPictureSavedOverItsFileReadsItAgain) {
  Open(3, {program.Key(1), program.Key(2)});
  Stamp(2, 2, 12, 12, 20, 10);
  form.Save_Undo_ButtonPressed(2);
  ASSERT_TRUE(Last_Save().succeeded);
  form.Navigate_ButtonPressed(3);  // saved: nothing asked
  // Taken on the second picture. After a save over the file the view's first copy is out of date,
  // so coming back has to make new bitmaps and the count rises.
  const std::int32_t held = Get_Bitmap_Count();
  form.Navigate_ButtonPressed(2);
  EXPECT_GT(Get_Bitmap_Count(), held) << "the picture was read again";
  // The recording writer wrote nothing: the file's pixels come back.
  EXPECT_EQ(Bitmap_Pixels(Shown()), Fixture());

  // A copy is no save over the file: leaving restores the view's own first copy.
  Stamp(2, 2, 12, 12, 20, 10);
  form.Save_Undo_ButtonPressed(4);
  // Saving a copy also counts as saved, so this step asks nothing, but the file is unchanged and
  // the first copy can be used again.
  form.Navigate_ButtonPressed(3);
  const std::int32_t kept = Get_Bitmap_Count();
  form.Navigate_ButtonPressed(2);
  EXPECT_EQ(Get_Bitmap_Count(), kept);
  EXPECT_EQ(Bitmap_Pixels(Shown()), Fixture());
}

TEST_F(RetouchSaving, WithoutAPictureLayerNothingIsSaved) {
  test::Fake_Zoom fake;
  fake.Answer("ZoomRatio", 0.0f);
  Retouch_Form faked{program.form, {nullptr, &fake}};
  faked.Retouch_Dialog(1, {program.Key(1)});
  script().expect_msgbox("No modifications have been made to your image.", platform::vbOK);
  // The fake view holds no picture layer, so the form shows its message and returns before the
  // writer is called.
  faked.Save_Undo_ButtonPressed(2);
  EXPECT_TRUE(program.writer.calls.empty());
  faked.Unload();
}

}  // namespace
}  // namespace korvo
