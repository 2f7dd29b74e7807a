// The scale, rotate and perspective modes of the Zoom View window offscreen over a real picture
// list and the real editing view: what each command makes and stores, what it refuses, and
// Undo and Redo through their histories.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/parameter_history.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/testing/zoom_view_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using platform::test::click;

// Drives the scale, rotate and perspective modes through the window's own text boxes, options and
// commands, then compares bitmaps, text and stored resolutions with expected values. A test first
// opens its mode with one of the Picture dialogs, which loads the picture and starts that mode's
// history, and only then fills boxes, reports shapes or clicks. The window and the host program
// with its picture list are shared by the helpers and built anew for each test. A message box has
// to be scripted before the call that raises it. Results are checked both as handles, to see which
// bitmap is shown, and as sizes or pixels.
class ZoomViewGeometryModes : public platform::test::FormsTest {
 protected:
  // The window asks this factory for a file chooser only when it needs one, so throwing turns an
  // unexpected request into a test failure.
  ZoomViewGeometryModes() {
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the file chooser is not used here");
    });
  }
  // Runs before the members are destroyed, so the window and its host still exist while it closes.
  // Tests may therefore end with an unsaved result.
  ~ZoomViewGeometryModes() override {
    testing::Close_Abandoning_Work(*window, script());
  }
  static std::pair<std::int32_t, std::int32_t> Size_Of(platform::HBITMAP bitmap) {
    std::int32_t width = 0, height = 0, bytes = 0;
    Get_DIB_Format(bitmap, width, height, bytes);
    return {width, height};
  }
  // Returns the handle the view holds for the image layer. Comparing it with Result_Bitmap or
  // Picture_Bitmap tells which of the two is on display, which equal pixels could not.
  platform::HBITMAP Shown() { return window->View().BitmapHandle(Image_Layer_ID); }
  // The camera picture, 160 x 120, stored with 72 dpi.
  std::int32_t Camera() { return program.Key(1); }
  // The view reporting a drawn shape, as it does for a line or a trapezoid.
  void Report_Shape(std::vector<std::int32_t> flat) {
    // The list holds x and y in turn, so the point count is half its length: a line of 4 numbers
    // is 2 points, and a closed trapezoid of 10 numbers is 5, the last repeating the first.
    const std::int32_t count = static_cast<std::int32_t>(flat.size() / 2);
    window->View().SampleAreaChanged.raise(1, 0, flat, count);
  }
  std::string Filter_Shown() {
    const platform::ComboBox& combo = *window->Interpolation_Method_Combo;
    // A negative ListIndex means that nothing is selected. It gives an empty string here, so List
    // is not asked for a negative row and tests can check that a filter is selected.
    return combo.ListIndex() < 0 ? "" : combo.List(combo.ListIndex());
  }

  testing::Window_Test_Host program{env().temp_dir()};
  // Declared after the host because members are destroyed in reverse order: the window was built
  // on program.form and must go first.
  platform::FormPtr<ZoomView_Form> window;
};

// ---- Scale ----

TEST_F(ZoomViewGeometryModes, ScaleOpensOnThePicturesSizeAndResolutionsWithLanczos2) {
  window->Picture_Scale_Dialog({Camera()});
  ASSERT_EQ(window->Picture_File_Name, "camera.jpg");
  EXPECT_EQ(window->Picture_Width_Value_Label->Caption(), "160");
  EXPECT_EQ(window->Picture_Height_Value_Label->Caption(), "120");
  EXPECT_EQ(window->New_Picture_Width_Text->Text(), "160");
  EXPECT_EQ(window->New_Picture_Height_Text->Text(), "120");
  EXPECT_EQ(window->Horizontal_Resolution_Text->Text(), "72");
  EXPECT_EQ(window->Vertical_Resolution_Text->Text(), "72");
  EXPECT_EQ(window->Interpolation_Method_Combo->ListCount(), 7);
  EXPECT_EQ(Filter_Shown(), "Lanczos2");
  EXPECT_FALSE(window->Resolution_Edited);
  // Opening the mode already stores one record, the starting state. A count of 1 therefore means
  // nothing to undo, and later tests use it as the sign that a refused command stored nothing.
  EXPECT_EQ(Scale_History_Count(), 1);
  EXPECT_FALSE(window->Undo_Command->Enabled());
  EXPECT_FALSE(window->Redo_Command->Enabled());

  // A resolution below 1 shows as nothing.
  program.form.Set_Picture_Horz_Resolution(Camera(), -1);
  window->Show_Scale_Fields(-1, -1, -1, -1);
  EXPECT_EQ(window->Horizontal_Resolution_Text->Text(), "");
}

TEST_F(ZoomViewGeometryModes, TypingOneSideFillsInTheOtherWhileProportional) {
  window->Picture_Scale_Dialog({Camera()});
  struct Case {
    platform::TextBox* typed_in;
    const char* typed;
    platform::TextBox* filled;
    const char* expected;
  };
  platform::TextBox& width = *window->New_Picture_Width_Text;
  platform::TextBox& height = *window->New_Picture_Height_Text;
  const Case cases[] = {
      {&width, "80", &height, "60"},
      {&width, "81", &height, "61"},  // (81 x 120 + 80) \ 160
      {&height, "90", &width, "120"},
      {&width, "abc", &height, "0"},
      {&width, "3000000000", &height, "0"},  // no 32-bit number: counts as 0
      {&width, "2000000000", &height, "1500000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    c.typed_in->set_Text(c.typed);
    EXPECT_EQ(c.filled->Text(), c.expected);
  }
  window->Proportional_Check->set_Value(platform::vbUnchecked);
  width.set_Text("10");
  // The expected text is what the last case of the table left in the height box, so adding a case
  // at its end changes this value.
  EXPECT_EQ(height.Text(), "1500000000") << "without proportions the other side stays";
}

TEST_F(ZoomViewGeometryModes, ScaleWithOnlyResolutionsChangedStoresThemWithoutResampling) {
  window->Picture_Scale_Dialog({Camera()});
  window->Horizontal_Resolution_Text->set_Text("300");
  window->Vertical_Resolution_Text->set_Text("");
  EXPECT_TRUE(window->Resolution_Edited);
  // Saving before the Scale warns, then saves the picture as it is.
  script().expect_msgbox("Resolution changes have not been committed, click Scale button.",
                         platform::vbOK);
  EXPECT_TRUE(window->Save_Result(false, false));

  click(*window->Scale_Command);
  EXPECT_EQ(program.form.Return_Picture_Horz_Resolution(Camera()), 300);
  // The emptied vertical box is stored as -1, the value for no resolution, and does not keep the
  // old 72.
  EXPECT_EQ(program.form.Return_Picture_Vert_Resolution(Camera()), -1);
  // A change of resolutions alone still adds a record, which is what lets Undo restore 72 below
  // even though no bitmap was made.
  EXPECT_EQ(Scale_History_Count(), 2);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Picture_Bitmap);
  EXPECT_FALSE(window->Resolution_Edited);
  EXPECT_TRUE(window->Undo_Command->Enabled());

  // Now committed, the save asks nothing more and carries the picture bitmap.
  EXPECT_TRUE(window->Save_Result(false, false));
  // The save made before the Scale also reached the writer, so this one is the second call and has
  // index 1.
  ASSERT_EQ(program.writer.calls.size(), 2u);
  EXPECT_EQ(program.writer.calls[1].bitmap, window->Picture_Bitmap);

  // Undo goes back to the resolutions the picture had.
  click(*window->Undo_Command);
  EXPECT_EQ(program.form.Return_Picture_Horz_Resolution(Camera()), 72);
  EXPECT_EQ(program.form.Return_Picture_Vert_Resolution(Camera()), 72);
}

TEST_F(ZoomViewGeometryModes, ScaleShowsTheResampledPictureAndTheFieldsShowThePictureAgain) {
  window->Picture_Scale_Dialog({Camera()});
  window->New_Picture_Width_Text->set_Text("80");
  window->Interpolation_Method_Combo->set_ListIndex(1);  // Bell
  click(*window->Scale_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Result_Bitmap);
  EXPECT_EQ(Size_Of(window->Result_Bitmap), std::make_pair(80, 60));
  // After a Scale the boxes return to the picture's size, not the result's. The next width typed
  // is thus proportioned from 160 x 120: 40 gives a height of 30.
  EXPECT_EQ(window->New_Picture_Width_Text->Text(), "160");
  EXPECT_EQ(window->New_Picture_Height_Text->Text(), "120");
  EXPECT_EQ(window->Horizontal_Resolution_Text->Text(), "72");
  EXPECT_FALSE(window->Resolution_Edited);

  // A second size, Mitchell: three records.
  window->New_Picture_Width_Text->set_Text("40");
  window->Interpolation_Method_Combo->set_ListIndex(6);
  click(*window->Scale_Command);
  EXPECT_EQ(Size_Of(window->Result_Bitmap), std::make_pair(40, 30));

  // Undo and Redo always leave a filter selected, also past the first record's filter 0.
  struct Step {
    std::int32_t direction;
    std::pair<std::int32_t, std::int32_t> shown;
  };
  // The records are 160 x 120, 80 x 60 and 40 x 30, and the window stands on the third. Two steps
  // back reach the first and two forward return to the third, so the index, which counts from 1,
  // ends at 3.
  const Step steps[] = {{-1, {80, 60}}, {-1, {160, 120}}, {+1, {80, 60}}, {+1, {40, 30}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(Scale_History_Index());
    click(step.direction < 0 ? *window->Undo_Command : *window->Redo_Command);
    EXPECT_EQ(Size_Of(Shown()), step.shown);
    EXPECT_NE(Filter_Shown(), "");
  }
  EXPECT_EQ(Scale_History_Index(), 3);
  // At the picture's own size there is no result.
  click(*window->Undo_Command);
  click(*window->Undo_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Picture_Bitmap);
  EXPECT_FALSE(window->Undo_Command->Enabled());
  EXPECT_NE(Filter_Shown(), "");
  // The next Scale has a filter to work with.
  window->New_Picture_Width_Text->set_Text("32");
  click(*window->Scale_Command);
  EXPECT_EQ(Size_Of(window->Result_Bitmap), std::make_pair(32, 24));
}

TEST_F(ZoomViewGeometryModes, SizesThatAreNoWholeNumberAboveZeroAreRefusedAndChangeNothing) {
  window->Picture_Scale_Dialog({Camera()});
  // With proportions off the height stays at a valid 120, so the width alone causes each refusal.
  window->Proportional_Check->set_Value(platform::vbUnchecked);
  for (const char* size : {"0", "-5", "abc", "", "12.5"}) {
    SCOPED_TRACE(size);
    window->New_Picture_Width_Text->set_Text(size);
    // A valid new resolution is typed beside the bad size to show that a refusal stores neither:
    // the picture must still have 72 afterwards.
    window->Horizontal_Resolution_Text->set_Text("300");
    script().expect_msgbox("Picture width and height must be whole numbers greater than 0.",
                           platform::vbOK);
    click(*window->Scale_Command);
    EXPECT_EQ(Scale_History_Count(), 1);
    EXPECT_EQ(program.form.Return_Picture_Horz_Resolution(Camera()), 72);
    EXPECT_EQ(window->Result_Bitmap, nullptr);
  }
  // A size the library cannot make fails there and changes nothing either.
  window->New_Picture_Width_Text->set_Text("2000000000");
  window->New_Picture_Height_Text->set_Text("2000000000");
  click(*window->Scale_Command);
  EXPECT_EQ(Scale_History_Count(), 1);
  EXPECT_EQ(program.form.Return_Picture_Horz_Resolution(Camera()), 72);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
}

// ---- Rotate ----

TEST_F(ZoomViewGeometryModes, RotateRefusesAnAngleThatIsNoNumberAndShowsTheLibrarysTurn) {
  window->Picture_Rotate_Dialog({Camera()});
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "");
  // The text 1e99 is well formed as a number yet is refused like the others, so the check covers
  // the range as well as the spelling.
  for (const char* angle : {"abc", "", "1e99"}) {
    SCOPED_TRACE(angle);
    window->Rotation_Angle_Text->set_Text(angle);
    script().expect_msgbox("Rotation angle must be a valid number in decimal degrees.",
                           platform::vbOK);
    click(*window->Rotate_Command);
    EXPECT_EQ(Rotate_History_Count(), 1);
    EXPECT_EQ(window->Result_Bitmap, nullptr);
  }

  window->Rotation_Angle_Text->set_Text("10");
  click(*window->Rotate_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Result_Bitmap);
  // The expected bitmap comes from the same library call on the unturned picture, so the test
  // checks which angle and source the window passes on, not the quality of the turn. The test owns
  // this bitmap and deletes it.
  platform::HBITMAP expected = Create_Arbitrarily_Rotated_Bitmap(window->Picture_Bitmap, 10);
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), testing::Bitmap_Pixels(expected));
  Delete_Bitmap(expected);
  EXPECT_TRUE(window->Undo_Command->Enabled());
}

TEST_F(ZoomViewGeometryModes, ALineDrawnInRotateModeWritesItsAngle) {
  window->Picture_Rotate_Dialog({Camera()});
  // Rows count downward, so this line falls 10 in 100 to the right, and atan(10 / 100) is 5.710593
  // degrees. The next line runs 10 across and 100 down, so it is straightened to the vertical
  // instead, and its turn the other way is written as 360 - 5.7106 = 354.2894.
  Report_Shape({0, 0, 100, 10});
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "5.710593");
  Report_Shape({20, 20, 30, 120});
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "354.2894");
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "nothing turns before Rotate";
}

TEST_F(ZoomViewGeometryModes, RotateUndoAfterAQuarterTurnUsesTheCorrectedAngle) {
  window->Picture_Rotate_Dialog({Camera()});
  for (const char* angle : {"10", "20"}) {
    window->Rotation_Angle_Text->set_Text(angle);
    click(*window->Rotate_Command);
  }
  click(*window->Rotate_90_PA_Command);
  ASSERT_EQ(program.form.Return_Picture_Rotate(Camera()), 90);
  ASSERT_EQ(Size_Of(window->Picture_Bitmap), std::make_pair(120, 160));

  click(*window->Undo_Command);
  // The quarter turn adds its 90 degrees to the angles already stored, so the record made with 10
  // now reads 100.
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "100");
  platform::HBITMAP expected = Create_Arbitrarily_Rotated_Bitmap(window->Picture_Bitmap, 100);
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), testing::Bitmap_Pixels(expected));
  Delete_Bitmap(expected);

  click(*window->Undo_Command);
  // The starting record, with no turn of its own, becomes 90 in the same way. It is still the
  // first record, so the picture itself is shown, there is no result, and Undo is disabled.
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "90");
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Picture_Bitmap);
  EXPECT_FALSE(window->Undo_Command->Enabled());
  click(*window->Redo_Command);
  EXPECT_EQ(window->Rotation_Angle_Text->Text(), "100");
  EXPECT_NE(window->Result_Bitmap, nullptr);
}

// ---- Perspective ----

TEST_F(ZoomViewGeometryModes, PerspectiveWaitsForTheTrapezoidAndCropsTheWholePictureOntoItself) {
  window->Picture_Perspective_Correct_Dialog({Camera()});
  EXPECT_EQ(window->Perspective_Interpolation_Method_Combo->ListCount(), 7);
  EXPECT_EQ(window->Perspective_Interpolation_Method_Combo->Text(), "Lanczos3");
  EXPECT_TRUE(window->Picture_Expand_Option[0]->Value());
  click(*window->Perspective_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "no trapezoid reported yet";

  Report_Shape({0, 0, 159, 0, 159, 119, 0, 119, 0, 0});
  // The shape runs round the trapezoid from the top left, giving x values 0, 159, 159, 0, while
  // the corners are kept as top left, top right, bottom left, bottom right. The last two therefore
  // change places.
  EXPECT_EQ(window->Trapezoid_Corner_X, (std::array<std::int32_t, 4>{0, 159, 0, 159}));
  click(*window->Perspective_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Result_Bitmap);
  // The corners span the full width, so columns 0 to 159 map onto 0 to 159 in both rows and every
  // pixel must survive the resampling unchanged.
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap),
            testing::Bitmap_Pixels(window->Picture_Bitmap));

  click(*window->Undo_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), window->Picture_Bitmap);
}

TEST_F(ZoomViewGeometryModes, ExpandWidensThePictureAndAnEmptyEdgeDoesNothing) {
  window->Picture_Perspective_Correct_Dialog({Camera()});
  window->Picture_Expand_Option[1]->set_Value(true);
  // The top half as wide as the bottom: the top is widened twice.
  Report_Shape({40, 0, 119, 0, 159, 119, 0, 119, 40, 0});
  EXPECT_EQ(window->Trapezoid_Corner_X, (std::array<std::int32_t, 4>{40, 119, 0, 159}));
  click(*window->Perspective_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Size_Of(window->Result_Bitmap), std::make_pair(320, 120));

  // Undo removes the earlier result first, so a null result at the end proves that the second
  // click made nothing.
  click(*window->Undo_Command);
  // Both ends of an edge count, so 80 to 79 has a width of 79 - 80 + 1 = 0, which leaves nothing
  // to divide by.
  Report_Shape({80, 0, 79, 0, 159, 119, 0, 119, 80, 0});
  click(*window->Perspective_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "a top edge of width 0";
}

TEST_F(ZoomViewGeometryModes, SteppingToAnotherPictureStartsTheModeAfresh) {
  window->Picture_Perspective_Correct_Dialog({Camera(), program.Key(2)});
  Report_Shape({0, 0, 159, 0, 159, 119, 0, 119, 0, 0});
  click(*window->Perspective_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  // The uncommitted result makes the step ask first, and only the scripted Yes lets it go on to
  // the second picture.
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  window->Step_Picture(+1);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  // A corner of -1 marks that no trapezoid has been reported. The old one must not carry over, or
  // the click below would correct the new picture with the previous picture's shape.
  EXPECT_EQ(window->Trapezoid_Corner_X, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
  click(*window->Perspective_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
}

}  // namespace
}  // namespace korvo
