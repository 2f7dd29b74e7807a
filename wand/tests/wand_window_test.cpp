// The Wand window opened on pictures of the main window's real list, with its real editing
// view: captions and status, stepping round the list, pictures kept with their commits, the
// film strip (double clicks, drops, rearranging), an opening with no pictures, the sample
// hand-over from the view, locks, asking before edits are abandoned, and turning.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "controls/editing_window_texts.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/film_strip_check.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/test_support.h"
#include "wand/tests/wand_form_fixture.h"

namespace korvo::test {
namespace {

using korvo::testing::Bitmap_Pixels;

// A single bit in the list's Active_Form_Bits, set while this window is open. The tests mask with
// it, so other bits in the field do not matter.
constexpr std::int32_t Wand_Bit = 16;
// The bit this window sets in a picture's Picture_Lock; it is likewise tested by mask.
constexpr std::int32_t Wand_Lock = 1024;

// Opens the window on pictures of the program's list, whose indexes start at 1: a.jpg is 64 pixels
// wide, b.jpg 48, and c.tif measures 4 by 2. The helpers go through the real view, so pixels and
// locks are actual results and not recorded calls.
class WandWindow : public WandFormFixture {
 protected:
  // Counts the bitmaps before any window opens, so that a test can require the same number once it
  // has closed.
  WandWindow() { start_count = Get_Bitmap_Count(); }
  // The last argument false asks for the real view; the opening that passes true works on the
  // recording one.
  void Open_On(std::int32_t function, const std::vector<std::int32_t>& keys) {
    Open(function, keys, false);
  }
  std::vector<std::int32_t> All() { return program.Keys(); }
  std::int32_t Lock_Of(std::int32_t index) {
    return program.list.Picture_Records[static_cast<std::size_t>(index)].Picture_Lock;
  }
  std::string Status() { return form->Preview_Status_Label->Caption(); }
  // Commits masked paint (grey at full weight) over the whole picture.
  void Commit_Paint() {
    real_view().SelectAll();
    form->saving.Save_Undo_ButtonPressed(7);
    ASSERT_TRUE(form->saving.Return_Picture_Edited());
  }
  // The first element is the picture's width and the pixels follow row by row, so the pixel at x,
  // y is element 1 + y * width + x.
  std::vector<std::int32_t> Shown() {
    return Bitmap_Pixels(real_view().BitmapHandle(Image_Layer_ID));
  }

  std::int32_t start_count = 0;
};

// Function 0 opens as function 1. The caption gives a place only with more than one picture, and
// counts it in the order the window was given: for indexes 2 and 1, b.jpg is 1 of 2. The width
// follows the first picture too, 48 for b.jpg.
TEST_F(WandWindow, OpeningShowsTheFunctionThePictureAndItsPlaceInTheCaption) {
  struct Case {
    std::int32_t function;
    std::vector<std::int32_t> pictures;  // indexes into the list
    std::int32_t shown_function;
    const char* caption;
  };
  const Case cases[] = {{0, {1}, 1, "Korvo Masked Paint - a.jpg"},
                        {0, {1, 2, 3}, 1, "Korvo Masked Paint (1 of 3) - a.jpg"},
                        {9, {2, 1}, 9, "Korvo Sharpen (1 of 2) - b.jpg"}};
  for (const Case& c : cases) {
    std::vector<std::int32_t> keys;
    for (const std::int32_t index : c.pictures) keys.push_back(program.Key(index));
    Open_On(c.function, keys);
    EXPECT_EQ(form->Current_Function(), c.shown_function);
    EXPECT_EQ(form->Wand_Function_zanButtonPanel->ButtonState(c.shown_function), 2);
    EXPECT_EQ(form->Caption(), c.caption);
    EXPECT_EQ(form->FilmStrip_zanButtonPanel->ButtonState(keys.front()), 2);
    EXPECT_EQ(form->Picture_Width(), c.pictures.front() == 2 ? 48 : 64);
  }
  // The status: the word of the preview button down and the zoom.
  const float zoom = real_view().ZoomRatio();
  ASSERT_GT(zoom, 0);
  EXPECT_EQ(Status(), Preview_Status_Text("Edited", zoom));
  EXPECT_NE(Status().find("%)"), std::string::npos) << Status();
  Press(*form->Preview_zanButtonPanel, 1);
  EXPECT_EQ(Status(), Preview_Status_Text("Original", zoom));
  EXPECT_TRUE(real_view().ShowOriginal());

  // The recording view is made to answer a zoom of 0, for which the status shows the word alone,
  // without a percentage.
  view.Answer("ZoomRatio", 0.0f);
  Open(1, {}, true);
  EXPECT_EQ(Status(), "Edited");
}

TEST_F(WandWindow, StepsGoRoundTheListByButtonsAndKeys) {
  Open_On(1, All());
  struct Step {
    const char* what;
    std::function<void()> act;
    std::int32_t index;
    const char* file;
  };
  // The steps build on one another: from 1, Previous wraps to 3, Next wraps to 1, Page Down goes
  // to 2 and Page Up returns to 1. Moving a case changes the places expected after it.
  const Step steps[] = {
      {"Previous on the first", [&] { form->Navigate_ButtonPressed(2); }, 3, "c.tif"},
      {"Next on the last", [&] { form->Navigate_ButtonPressed(3); }, 1, "a.jpg"},
      {"Page Down", [&] { platform::test::key(*form, platform::VK_NEXT); }, 2, "b.jpg"},
      {"Page Up", [&] { platform::test::key(*form, platform::VK_PRIOR); }, 1, "a.jpg"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(form->Picture_Index(), s.index) << s.what;
    EXPECT_EQ(form->Current_Picture_Key(), program.Key(s.index)) << s.what;
    EXPECT_EQ(form->Caption(), "Korvo Masked Paint (" + std::to_string(s.index) + " of 3) - " +
                                   s.file)
        << s.what;
    EXPECT_EQ(form->FilmStrip_zanButtonPanel->ButtonState(program.Key(s.index)), 2) << s.what;
  }
}

TEST_F(WandWindow, APictureVisitedAgainKeepsItsCommitAndDoesNotAskWhenLeft) {
  Open_On(1, All());
  const std::vector<std::int32_t> as_read = Shown();
  Commit_Paint();
  const std::vector<std::int32_t> committed = Shown();
  // Without this the later comparisons would prove nothing, as a commit that changed no pixel
  // would also look kept.
  ASSERT_NE(committed, as_read);

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbNo);
  form->Navigate_ButtonPressed(3);
  EXPECT_EQ(form->Picture_Index(), 1) << "No keeps the picture";
  EXPECT_EQ(Shown(), committed);

  // Answering Yes gives up the edited mark, not the pixels: the picture fetched again still shows
  // the commit but no longer counts as edited, so leaving it a second time asks nothing. The
  // prompt count is compared to prove that.
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  form->Navigate_ButtonPressed(3);
  ASSERT_EQ(form->Picture_Index(), 2);
  form->Navigate_ButtonPressed(2);  // back, and nothing is asked
  ASSERT_EQ(form->Picture_Index(), 1);
  EXPECT_EQ(Shown(), committed);
  EXPECT_FALSE(form->saving.Return_Picture_Edited());
  const std::size_t asked = script().prompts().size();
  form->Navigate_ButtonPressed(3);
  EXPECT_EQ(script().prompts().size(), asked);
  EXPECT_EQ(form->Picture_Index(), 2);
}

TEST_F(WandWindow, TheFilmStripStepsDropsAndRearrangesPictures) {
  Open_On(1, All());
  zanButtonPanel& strip = *form->FilmStrip_zanButtonPanel;
  strip.ButtonDblClicked.raise(1, 0, 0, program.Key(3));
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(3));

  // A strip thumbnail dropped on the view shows its picture; the strip told the main window
  // its drag source.
  strip.set_ButtonState(program.Key(2), 2);
  platform::test::drag(strip, {{5, 5}, {20, 20}}, real_view());
  EXPECT_EQ(program.form.Return_Drag_Source(), 7);
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(2));
  // The step waits for the drag's end: a question about edits could not be answered while
  // the drag holds the pointer.
  strip.set_ButtonState(program.Key(3), 2);
  std::int32_t shown_at_drop = 0;
  // Runs at the moment of the drop and notes which picture is shown then. It must still be the old
  // one, with the new one shown once the drag call has returned.
  real_view().zanZoom_Interface::OLEDragDrop.connect(
      [&](platform::DataObject&, std::int32_t&, std::int16_t&, std::int16_t&, float&, float&) {
        shown_at_drop = form->Current_Picture_Key();
      });
  platform::test::drag(strip, {{5, 5}, {20, 20}}, real_view());
  EXPECT_EQ(shown_at_drop, program.Key(2));
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(3));
  form->Navigate_ButtonPressed(2);
  ASSERT_EQ(form->Current_Picture_Key(), program.Key(2));
  // A file from another program is refused, also right after a strip drag.
  EXPECT_FALSE(platform::test::drop_from_outside(real_view(), {{5, 5}, {30, 30}}, {program.paths[0]}));
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(2));
  // So is a drag the main window says came from elsewhere.
  strip.set_ButtonState(program.Key(1), 2);
  std::int32_t effect = platform::vbDropEffectCopy;
  bool default_cursors = true;
  // The strip's own drags announce source 7. With 4 the view must show the no-drop pointer and
  // take over the cursor, and the drag that follows from another panel must leave the picture
  // alone.
  program.form.Set_Drag_Source(4);
  real_view().zanZoom_Interface::OLEGiveFeedback.raise(effect, default_cursors);
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbNoDrop);
  EXPECT_FALSE(default_cursors);
  platform::test::drag(*form->Navigate_zanButtonPanel, {{5, 5}, {20, 20}}, real_view());
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(2));

  // After rearranging, the keys follow the strip and the shown picture stays shown at its new
  // place, from which Next and Previous step.
  strip.Clear_Buttons();
  for (const std::int32_t key : {program.Key(2), program.Key(3), program.Key(1)}) {
    strip.Add_Button(key, "");
  }
  strip.ButtonOrderChanged.raise();
  EXPECT_EQ(form->Keys(),
            (std::vector<std::int32_t>{program.Key(2), program.Key(3), program.Key(1)}));
  EXPECT_EQ(form->Picture_Index(), 1);
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(2));
  form->Navigate_ButtonPressed(3);
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(3));
  EXPECT_EQ(form->Caption(), "Korvo Masked Paint (2 of 3) - c.tif");
  // The first press goes from place 2 back to 1, the second wraps to place 3, which now holds the
  // first picture of the list.
  form->Navigate_ButtonPressed(2);
  form->Navigate_ButtonPressed(2);
  EXPECT_EQ(form->Current_Picture_Key(), program.Key(1)) << "round from the first";
}

TEST_F(WandWindow, TheStripsOrderIsIgnoredWhileAFunctionIsSetUp) {
  Open_On(1, All());
  zanButtonPanel& strip = *form->FilmStrip_zanButtonPanel;
  const auto rearrange = [&] {
    strip.Clear_Buttons();
    for (const std::int32_t key : {program.Key(3), program.Key(2), program.Key(1)}) {
      strip.Add_Button(key, "");
    }
    strip.ButtonOrderChanged.raise();
  };
  // The burn set-up sets its strength, whose change runs while the window is busy.
  bool rearranged_while_busy = false;
  // The slider's change serves as a way into the middle of a set-up. Setting_Up keeps the handler
  // quiet at other times, and the flag proves that it really ran, without which the unchanged keys
  // would mean nothing.
  form->tone.Effect_Strength_zanSlider->Change.connect([&](bool) {
    if (!form->Setting_Up()) return;
    rearranged_while_busy = true;
    rearrange();
  });
  form->Wand_Function_ButtonPressed(7);
  ASSERT_TRUE(rearranged_while_busy);
  EXPECT_EQ(form->Keys(), All());
  // The same rearrangement, now that the set-up is over, is accepted; the earlier refusal was
  // therefore due to the timing and not to the order itself.
  rearrange();
  EXPECT_EQ(form->Keys(), (std::vector<std::int32_t>{program.Key(3), program.Key(2), program.Key(1)}));
}

// The strip's thumbnails read again from the files, within a budget of one bitmap, show what
// they showed with every bitmap held; the strip keeps them while other pictures are shown.
TEST_F(WandWindow, TheFilmStripShowsTheSameThumbnailsWhenTheyWereReadAgain) {
  testing::Expect_Strip_Read_Again_Shows_The_Same(
      program, [&] { Open_On(1, {program.Key(1), program.Key(2)}); }, [&] { Close(); },
      [&] {
        // Lets pending paint work finish first, so that the grab compares finished thumbnails.
        platform::test::process_events();
        return platform::test::grab(*form->FilmStrip_zanButtonPanel);
      },
      program.Key(2));
}

// With an empty list the key stays 0 and the caption ends after the dash. Each way of stepping,
// turning or dropping must then do nothing, yet the window still counts as open in the list until
// it is closed.
TEST_F(WandWindow, AnOpeningWithNoPicturesSurvivesEveryStep) {
  Open_On(1, {});
  EXPECT_EQ(form->Picture_Count(), 0);
  EXPECT_EQ(form->Caption(), "Korvo Masked Paint - ");
  for (const std::int32_t button : {2, 3, 4, 5, 2}) form->Navigate_ButtonPressed(button);
  platform::test::key(*form, platform::VK_NEXT);
  platform::test::key(*form, platform::VK_PRIOR);
  form->FilmStrip_zanButtonPanel->ButtonDblClicked.raise(1, 0, 0, program.Key(1));
  // Announces the strip as the source, so that the drag is not turned away merely for coming from
  // elsewhere and the empty list itself is put to the test.
  program.form.Set_Drag_Source(7);
  platform::test::drag(*form->FilmStrip_zanButtonPanel, {{5, 5}, {20, 20}}, real_view());
  EXPECT_EQ(form->Current_Picture_Key(), 0);
  EXPECT_EQ(form->Picture_Count(), 0);
  EXPECT_NE(program.list.Active_Form_Bits & Wand_Bit, 0);
  ASSERT_TRUE(form->Close_Window());
  EXPECT_EQ(program.list.Active_Form_Bits & Wand_Bit, 0);
}

TEST_F(WandWindow, ASampleInTheViewGoesToTheFunctionThatWantsIt) {
  Open_On(1, {program.Key(1)});
  const std::vector<std::int32_t> pixels = Shown();
  // The pixel at x 10, y 5 of a picture 64 wide: 1 + 320 + 10 is element 331, the leading 1
  // skipping the width.
  const std::int32_t at_10_5 = pixels[1 + 5 * 64 + 10];
  struct Case {
    std::int32_t function;
    bool paint, qualify;
  };
  for (const Case c : {Case{1, true, false}, Case{4, false, true}, Case{5, false, true},
                       Case{2, false, false}, Case{9, false, false}}) {
    form->Wand_Function_ButtonPressed(c.function);
    // Both takers are set to the same known colour in each round, so the one that should not
    // receive the sample can be seen to keep 0x010203 and no colour is left from the round before.
    form->paint.Set_Paint_Color(1, 2, 3);
    form->qualify.Qualify_From_Sample_Color(1, 2, 3);
    std::vector<std::int32_t> point = {10, 5};
    real_view().zanZoom_Interface::SampleAreaChanged.raise(1, 0, point, 1);
    // Packed with red in the high byte, the order the pixels read from the view have, so that the
    // two compare directly.
    const std::int32_t paint = form->paint.Paint_Red() << 16 | form->paint.Paint_Green() << 8 |
                               form->paint.Paint_Blue();
    const auto& sample = form->qualify.Sample_Color();
    const std::int32_t qualified = sample[0] << 16 | sample[1] << 8 | sample[2];
    EXPECT_EQ(paint, c.paint ? at_10_5 : 0x010203) << c.function;
    EXPECT_EQ(qualified, c.qualify ? at_10_5 : 0x010203) << c.function;
  }
}

TEST_F(WandWindow, ItsPicturesAreLockedUntilItClosesAndClosingAsksAfterACommit) {
  Open_On(1, {program.Key(1), program.Key(2)});
  EXPECT_NE(program.list.Active_Form_Bits & Wand_Bit, 0);
  EXPECT_NE(Lock_Of(1) & Wand_Lock, 0);
  EXPECT_NE(Lock_Of(2) & Wand_Lock, 0);
  EXPECT_EQ(Lock_Of(3) & Wand_Lock, 0);
  // With two pictures, stepping twice goes to the second and round to the first again, so both
  // have been handed to the view before the bitmaps are counted at the end.
  form->Navigate_ButtonPressed(3);  // both pictures fetched
  form->Navigate_ButtonPressed(3);
  Commit_Paint();

  // No must leave everything as it was: window loaded, pictures locked, bit set. Only the Yes that
  // follows releases the locks and the bitmaps.
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbNo);
  EXPECT_FALSE(form->Close_Window());
  EXPECT_TRUE(form->Loaded());
  EXPECT_NE(Lock_Of(1) & Wand_Lock, 0);
  EXPECT_NE(program.list.Active_Form_Bits & Wand_Bit, 0);

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(form->Close_Window());
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(program.list.Active_Form_Bits & Wand_Bit, 0);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(Lock_Of(i) & Wand_Lock, 0) << i;
  EXPECT_EQ(Get_Bitmap_Count(), start_count) << "the view freed every picture it was given";
}

// The picture is 4 wide and 2 high, so a quarter turn makes it 2 wide and 4 high. Each check below
// picks a place that exists in only one of the two shapes, so the old measurements would give a
// different answer.
TEST_F(WandWindow, ATurnedPictureIsMeasuredAtItsTurnedSize) {
  Open_On(1, {program.Key(3)});  // 4 x 2
  ASSERT_EQ(form->Picture_Width(), 4);
  form->Navigate_ButtonPressed(4);
  EXPECT_EQ(form->Picture_Width(), 2);
  EXPECT_EQ(form->Picture_Height(), 4);
  EXPECT_EQ(form->Picture_Bytes_Per_Pixel(), 3);

  // The lower half exists only in the turned picture: an outline round it measures its pixels.
  const std::vector<std::int32_t> turned = Shown();
  ASSERT_EQ(turned.front(), 2);
  // Five x, y pairs: (0,2), (2,2), (2,4), (0,4) and back to the start. The outline is closed by
  // repeating its first point, which the count of 5 includes.
  const std::vector<std::int32_t> lower_half = {0, 2, 2, 2, 2, 4, 0, 4, 0, 2};
  form->paint.Paint_Color_From_Sample_Area(lower_half, 5);
  const std::int32_t paint = form->paint.Paint_Red() << 16 | form->paint.Paint_Green() << 8 |
                             form->paint.Paint_Blue();
  // Skips the width and the two upper rows of two pixels, five elements, and so keeps the four
  // pixels inside the outline.
  std::vector<std::int32_t> lower(turned.begin() + 1 + 2 * 2, turned.end());
  EXPECT_NE(std::find(lower.begin(), lower.end(), paint), lower.end())
      << "the median is one of the lower half's colours";

  // Column 3 lies inside the unturned width of 4 but outside the turned 2, so the caption must
  // stay as it was. Row 3 in the next call is the reverse: outside the unturned height of 2,
  // inside the turned 4.
  Show_Picture_Information(*form, 3, 0, 0);
  EXPECT_EQ(form->Picture_Information_Frame().Caption(), "Picture Information")
      << "beyond the turned width";
  Show_Picture_Information(*form, 1, 3, 0);
  EXPECT_NE(form->Picture_Information_Frame().Caption(), "Picture Information")
      << "below the unturned height";
}

}  // namespace
}  // namespace korvo::test
