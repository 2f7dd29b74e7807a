// The Adjust window offscreen on the main window's real picture list and interface, with a
// test function that maps the picture through a table: opening, texts, navigation and keys,
// the film strip, the history buttons, leaving and closing with unsaved adjustments, and the
// bitmaps the window owns.
#include "adjust/adjust_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "adjust/tests/adjust_form_fixture.h"
#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/film_strip_check.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "foundation/windows/korvo_help.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using platform::HBITMAP;

// Each test here gets a new fixture, so nothing is left over from the test before. The start count
// of bitmaps is taken after the main window and the Adjust window object are made, but before
// anything is opened.
TEST_F(AdjustForm, OpeningStartsTheFunctionOnTheSelectionAndLocksItUntilClosed) {
  // Function 0 names none of the eight, and the window then starts on function 1. The fixture
  // turns an empty key list into all the program's keys, hence the "1 of 3" in the caption.
  Open(0);
  EXPECT_EQ(form.Current_Function(), 1);
  EXPECT_EQ(form.Adjust_Function_zanButtonPanel->ButtonState(1), 2);
  EXPECT_EQ(form.Caption(), "Korvo Contrast Optimize (1 of 3) - a.jpg");
  EXPECT_EQ(form.Visible_Function_Frames(), 1);
  EXPECT_NE(program.list.Active_Form_Bits & 2, 0);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_NE(Lock_Of(i) & Lock_Adjust, 0) << i;
  // Buttons 6 and 7 are undo and redo. Just after opening the history holds one state, so there is
  // nothing to step to in either direction.
  EXPECT_FALSE(form.Save_Undo_zanButtonPanel->Enabled(6));
  EXPECT_FALSE(form.Save_Undo_zanButtonPanel->Enabled(7));
  // Strip buttons are addressed by picture key, not by position; state 2 marks the one that is
  // down.
  EXPECT_EQ(form.FilmStrip_zanButtonPanel->ButtonState(program.Key(1)), 2);

  EXPECT_TRUE(form.Close_Window());
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(program.list.Active_Form_Bits & 2, 0);
  // The lock is tested through its own bit, so other bits in Picture_Lock do not matter here.
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(Lock_Of(i) & Lock_Adjust, 0) << i;
  EXPECT_EQ(Get_Bitmap_Count(), start_count);

  // The same window object is opened a second time, now with one key. With one picture the caption
  // leaves out the "(n of m)" part.
  Open(6, {program.Key(2)});
  EXPECT_EQ(form.Caption(), "Korvo Color Balance - b.jpg");
  EXPECT_EQ(form.Adjust_Function_zanButtonPanel->ButtonState(6), 2);
  EXPECT_EQ(form.Adjust_Function_zanButtonPanel->ButtonState(1), 0);
}

TEST_F(AdjustForm, TheHistoryButtonsFollowChangesUndoAndRedo) {
  // Function 5 keeps a SatVal item of its own, the type Table_Function reads its gain from. The
  // state stored at gain 1 therefore reads back as a gain of 1, and the one stored at 1.5 as 1.5.
  Open(5);
  // Change sets the gain, previews and pushes a state, so the history now holds two states and
  // stands on the second.
  Shown_Function().Change(1.5f);
  EXPECT_TRUE(form.Save_Undo_zanButtonPanel->Enabled(6));
  EXPECT_FALSE(form.Save_Undo_zanButtonPanel->Enabled(7));
  form.Save_Undo_ButtonPressed(6);
  EXPECT_EQ(Shown_Function().gain, 1.0f);
  EXPECT_FALSE(form.Save_Undo_zanButtonPanel->Enabled(6));
  EXPECT_TRUE(form.Save_Undo_zanButtonPanel->Enabled(7));
  form.Save_Undo_ButtonPressed(7);
  EXPECT_EQ(Shown_Function().gain, 1.5f);
  // Button 8 commits. The history starts again with a single state, but the picture stays marked
  // Modified, which is what closing the window later asks about.
  form.Save_Undo_ButtonPressed(8);
  EXPECT_EQ(form.History().Depth(), 1);
  EXPECT_TRUE(form.Held_Pictures().Entries()[0].Modified);
}

TEST_F(AdjustForm, LeavingAModifiedPictureAsksAndFollowsTheAnswer) {
  struct Row {
    const char* what;
    platform::CommandButton& (*button)(Message_Response_Form&);
    std::int32_t shown_after;
    bool committed;
  };
  const std::vector<Row> rows = {
      {"commit", Commit, 2, true},
      {"discard", Discard, 2, false},
      {"cancel", Cancel, 1, false},
  };
  // Each row opens and closes the same window, so a bitmap kept by one answer shows up in that
  // row's count.
  for (const Row& row : rows) {
    Open(5);
    Shown_Function().Change(2.0f);
    // The answer has to be scripted before the press, because the question is modal and is
    // answered while Navigate_ButtonPressed is still running.
    Answer_Commitment(row.button);
    form.Navigate_ButtonPressed(3);
    EXPECT_EQ(form.Held_Pictures().Current_Index(), row.shown_after) << row.what;
    // Entries are counted from 0 and Current_Index from 1, so entry 0 is a.jpg, the picture being
    // left.
    EXPECT_EQ(form.Held_Pictures().Entries()[0].Committed_Bitmap != nullptr, row.committed)
        << row.what;
    // What remains modified depends on the row, so the helper looks at the count first and scripts
    // a closing answer only when it is above 0.
    Answer_Close(platform::vbYes);
    ASSERT_TRUE(form.Close_Window()) << row.what;
    EXPECT_EQ(Get_Bitmap_Count(), start_count) << row.what;
  }

  // An unmodified picture asks nothing; "Always Commit" outlives closing and reopening.
  Open(5);
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 2);
  Shown_Function().Change(2.0f);
  Answer_Commitment(Always);
  // This press goes from picture 2 to picture 3 and its answer also switches the commit mode to
  // Always.
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 3);
  Answer_Close(platform::vbYes);
  ASSERT_TRUE(form.Close_Window());
  Open(5);
  Shown_Function().Change(2.0f);
  // No answer is scripted for this press: the mode set before closing still holds, so the changed
  // picture is left without a question. The window stays open at the end, and the fixture's
  // destructor answers and unloads it.
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 2);
  EXPECT_EQ(form.Held_Pictures().Commit_Mode(), Commit_Mode_Always);
}

TEST_F(AdjustForm, SwitchingFunctionsWithUncommittedPreviewsAsksFirst) {
  Open(5);
  // A gain other than 1 makes Preview reach Count_Preview; that is what gives the window an
  // uncommitted adjustment to ask about.
  Shown_Function().Change(2.0f);
  for (const int answer : {platform::vbNo, platform::vbCancel}) {
    script().expect_msgbox("There have been uncommitted adjustments, do you wish to abandon?",
                           answer);
    form.Adjust_Function_ButtonPressed(2);
    EXPECT_EQ(form.Current_Function(), 5);
    // The refused press must also leave the button row on function 5, or the panel and the shown
    // frame would disagree.
    EXPECT_EQ(form.Adjust_Function_zanButtonPanel->ButtonState(5), 2);
  }
  // A part of the prompt is enough for the script to match it; the full wording is checked in the
  // loop above.
  script().expect_msgbox("There have been uncommitted adjustments", platform::vbYes);
  form.Adjust_Function_ButtonPressed(2);
  EXPECT_EQ(form.Current_Function(), 2);
  EXPECT_EQ(form.Visible_Function_Frames(), 1);
  // At gain 1 Table_Function's Preview returns before counting, so starting function 2 adds no
  // uncommitted preview and the next switch has nothing to ask.
  EXPECT_EQ(form.Held_Pictures().Uncommitted_Count(), 0);
  EXPECT_EQ(form.Caption(), "Korvo Gamma (1 of 3) - a.jpg");
  // Without uncommitted previews nothing is asked.
  form.Adjust_Function_ButtonPressed(7);
  EXPECT_EQ(form.Current_Function(), 7);
}

TEST_F(AdjustForm, ClosingWithAdjustedPicturesAsksAndAnythingButYesKeepsThem) {
  Open(5);
  Shown_Function().Change(2.0f);
  // Committing first shows that the closing question goes by adjusted pictures, not by uncommitted
  // previews.
  form.Save_Undo_ButtonPressed(8);
  for (const int answer : {platform::vbNo, platform::vbCancel}) {
    script().expect_msgbox("1 picture has been adjusted, do you wish to abandon adjustments?",
                           answer);
    EXPECT_FALSE(form.Close_Window());
    EXPECT_TRUE(form.Loaded());
  }
  // Discard here does not undo the earlier commit of a.jpg: it still counts, so changing b.jpg
  // brings the prompt to 2 pictures and its plural wording.
  Answer_Commitment(Discard);
  form.Navigate_ButtonPressed(3);
  Shown_Function().Change(2.0f);
  script().expect_msgbox("2 pictures have been adjusted, do you wish to abandon adjustments?",
                         platform::vbNo);
  EXPECT_FALSE(form.Close_Window());
  // A refused close must keep the pictures locked, since the window goes on working on them.
  EXPECT_NE(Lock_Of(1) & Lock_Adjust, 0);
  script().expect_msgbox("2 pictures have been adjusted", platform::vbYes);
  EXPECT_TRUE(form.Close_Window());
  EXPECT_EQ(Get_Bitmap_Count(), start_count);
}

TEST_F(AdjustForm, NavigationStopsAtTheEndsAndKeysAct) {
  Open(1);
  // Button 2 steps back and button 3 forward. On the first picture a step back stays where it is,
  // just as Page Down does on the third.
  form.Navigate_ButtonPressed(2);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 1);
  platform::test::key(form, platform::VK_NEXT);
  platform::test::key(form, platform::VK_NEXT);
  EXPECT_EQ(form.Caption(), "Korvo Contrast Optimize (3 of 3) - c.jpg");
  platform::test::key(form, platform::VK_NEXT);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 3);
  platform::test::key(form, platform::VK_PRIOR);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 2);

  // The whole status text is kept, zoom percentage included, so the comparisons below notice a
  // change of zoom as well as a switch between adjusted and original.
  const std::string adjusted = Status();
  // A result of 0 from rfind with start position 0 means that the text begins with the given
  // words.
  EXPECT_EQ(adjusted.rfind("Adjusted (", 0), 0u) << adjusted;
  // The space goes to the view rather than to the window, and it toggles: the first shows the
  // original, the second the adjusted picture again.
  platform::test::type(*form.Preview_zanZoom, " ");
  EXPECT_EQ(Status().rfind("Original (", 0), 0u) << Status();
  EXPECT_EQ(form.Preview_zanButtonPanel->ButtonState(1), 2);
  platform::test::type(*form.Preview_zanZoom, " ");
  EXPECT_EQ(Status(), adjusted);
  platform::test::type(*form.Preview_zanZoom, "+");
  EXPECT_NE(Status(), adjusted);
  // One step out must cancel one step in exactly, back to the same percentage.
  platform::test::type(*form.Preview_zanZoom, "-");
  EXPECT_EQ(Status(), adjusted);

  // Releasing Alt goes no further than the window, so it never opens a menu; other keys do.
  std::vector<int> released;
  platform::OptionButton& focused = *form.Average_Range_Option[0];
  // The listener sits on the focused control itself, so it shows which key releases get past the
  // window's own handling.
  focused.KeyUp.connect([&](int& code, int) { released.push_back(code); });
  platform::test::key(focused, platform::VK_MENU, platform::vbAltMask);
  platform::test::key(focused, platform::VK_SHIFT, platform::vbShiftMask);
  EXPECT_EQ(released, std::vector<int>{platform::VK_SHIFT});
}

TEST_F(AdjustForm, AWindowGivenARecordingViewShowsStepsAndPreviewsThroughIt) {
  // The fake view and the function table are declared before the window that is given them, so
  // they still exist while it is destroyed.
  test::Fake_Zoom fake;
  // The fixed ratio of 0.5 is the source of the "50%" in the status texts below.
  fake.Answer("ZoomRatio", 0.5f);
  std::array<Table_Function*, 9> own{};
  Adjust_Form faked{program.form, {nullptr, &fake}, testing::Table_Functions(own)};
  faked.Adjust_Dialog(1, program.Keys());
  // The window hands the given view its own bitmaps, as one picture of image and original.
  EXPECT_EQ(fake.Last_Arguments("Switch_To_Picture"), std::vector<std::string>{"1"});
  // The first argument of set_BitmapHandle is the layer, so this lists the layers that were given
  // a bitmap since the calls were last cleared.
  const auto layers_set = [&fake] {
    std::vector<std::string> layers;
    for (const test::Fake_Call& call : fake.Calls_Of("set_BitmapHandle")) {
      layers.push_back(call.Arguments.front());
    }
    return layers;
  };
  EXPECT_FALSE(layers_set().empty());
  EXPECT_FALSE(fake.Calls_Of("ZoomToFit").empty());
  EXPECT_EQ(faked.Caption(), "Korvo Contrast Optimize (1 of 3) - a.jpg");
  EXPECT_EQ(faked.Preview_Status_Label->Caption(), "Adjusted (50%)");

  // The calls made on opening are dropped, so the two layers found below can only come from the
  // step to b.jpg.
  fake.Clear_Calls();
  platform::test::key(faked, platform::VK_NEXT);
  EXPECT_EQ(faked.Caption(), "Korvo Contrast Optimize (2 of 3) - b.jpg");
  const std::vector<std::string> layers = layers_set();
  EXPECT_NE(std::find(layers.begin(), layers.end(), std::to_string(Image_Layer_ID)), layers.end());
  EXPECT_NE(std::find(layers.begin(), layers.end(), std::to_string(Original_Layer_ID)),
            layers.end());

  platform::test::type(*faked.Preview_zanZoom, " ");
  EXPECT_TRUE(fake.ShowOriginal());
  EXPECT_EQ(faked.Preview_Status_Label->Caption(), "Original (50%)");
  faked.Unload();
  EXPECT_FALSE(fake.Calls_Of("Release_All_Pictures").empty());
}

TEST_F(AdjustForm, TheStatusNamesThePictureShownAndItsZoom) {
  Open(1, {program.Key(1)});
  zanZoom& view = *form.Preview_zanZoom;
  const auto zoomed_to = [&](float ratio) {
    view.set_ZoomRatio(ratio);
    // The event is raised by hand after the ratio is set, so the label is read after the window
    // has handled a zoom.
    view.zanZoom_Interface::ZoomView.raise();
    return Status();
  };
  EXPECT_EQ(zoomed_to(0.33f), "Adjusted (33%)");
  platform::test::type(view, " ");
  EXPECT_EQ(zoomed_to(1.0f), "Original (100%)");
  platform::test::type(view, " ");
  // A view holding no picture has no zoom, and the status names the preview alone.
  view.Release_All_Pictures();
  view.zanZoom_Interface::ZoomView.raise();
  EXPECT_EQ(Status(), "Adjusted");
}

TEST_F(AdjustForm, HelpOpensThePageOfTheFunctionShown) {
  const std::string folder = platform::test::source_path("resources/help");
  platform::set_help_folder(folder);
  Open(1, {program.Key(1)});
  // Help is given the window's handle, so the window is opened first.
  Init_Help(form.hWnd());
  // The pages of the functions, in function order.
  const int pages[] = {2010, 2040, 2050, 2060, 2020, 2030, 2070, 2080};
  for (std::int32_t function = 1; function <= 8; ++function) {
    form.Adjust_Function_ButtonPressed(function);
    // Button 6 asks for help. No setting is changed in this loop, so switching functions brings no
    // question.
    form.Navigate_ButtonPressed(6);
    EXPECT_EQ(platform::help_page(), folder + "/" + std::to_string(pages[function - 1]) + ".html")
        << function;
  }
  // The help folder is not part of the fixture, so the test closes help and resets the folder
  // itself.
  Close_Help();
  platform::test::process_events();
  platform::set_help_folder("");
}

using testing::Bitmap_Pixels;

TEST_F(AdjustForm, TwoQuarterTurnsEqualAHalfTurnAndTouchNeitherHistoryNorCounts) {
  Open(5);
  // The change gives an adjusted bitmap beside the original, so that both can be checked to turn
  // together.
  Shown_Function().Change(2.0f);
  const std::int32_t depth = form.History().Depth();
  const std::int32_t previews = form.Held_Pictures().Preview_Count();
  form.Navigate_ButtonPressed(5);
  form.Navigate_ButtonPressed(5);
  // The pixels are copied out now, because further turns change what the window holds.
  const std::vector<std::int32_t> twice = Bitmap_Pixels(form.Held_Pictures().Original());
  const std::vector<std::int32_t> adjusted_twice = Bitmap_Pixels(form.Held_Pictures().Adjusted());
  // Two presses of the other turning button bring the picture back to its first position, so the
  // half turn below starts from the unturned picture.
  form.Navigate_ButtonPressed(4);
  form.Navigate_ButtonPressed(4);
  HBITMAP half = Create_Rectilinearly_Rotated_Bitmap(form.Held_Pictures().Original(), 180);
  EXPECT_EQ(Bitmap_Pixels(half), twice);
  // The test made this bitmap, so it frees it, and does so before the variable takes the next one.
  Delete_Bitmap(half);
  half = Create_Rectilinearly_Rotated_Bitmap(form.Held_Pictures().Adjusted(), 180);
  EXPECT_EQ(Bitmap_Pixels(half), adjusted_twice);
  Delete_Bitmap(half);
  EXPECT_EQ(form.History().Depth(), depth);
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), previews);
  // The view must show the bitmap held now; a handle from before the turns would no longer be the
  // adjusted picture.
  EXPECT_EQ(form.Preview_zanZoom->BitmapHandle(Image_Layer_ID), form.Held_Pictures().Adjusted());
}

// The strip's thumbnails read again from the files, within a budget of one bitmap, show what
// they showed with every bitmap held; the strip keeps them while other pictures are shown.
TEST_F(AdjustForm, TheFilmStripShowsTheSameThumbnailsWhenTheyWereReadAgain) {
  testing::Expect_Strip_Read_Again_Shows_The_Same(
      program, [&] { Open(1, {program.Key(1), program.Key(2)}); }, [&] { ASSERT_TRUE(form.Close_Window()); },
      [&] {
        // Pending events run first so that waiting drawing is done before the strip is captured.
        platform::test::process_events();
        return platform::test::grab(*form.FilmStrip_zanButtonPanel);
      },
      program.Key(1));
}

TEST_F(AdjustForm, ADoubleClickOnTheStripShowsThatPictureAndRearrangingKeepsIt) {
  Open(1);
  form.FilmStrip_zanButtonPanel->ButtonDblClicked.raise(1, 0, 0, program.Key(3));
  EXPECT_EQ(form.Held_Pictures().Current_Key(), program.Key(3));
  EXPECT_EQ(form.Caption(), "Korvo Contrast Optimize (3 of 3) - c.jpg");

  // A strip thumbnail dropped on the picture shows its picture.
  zanButtonPanel& strip = *form.FilmStrip_zanButtonPanel;
  zanZoom& view = *form.Preview_zanZoom;
  // This presses b's button on the strip while c.jpg is still the picture shown, so the drop has
  // something to change.
  strip.set_ButtonState(program.Key(2), 2);
  // Source code 4 marks a drag as coming from the strip; 1 and 0 further down are the cases that
  // must be refused.
  program.form.Set_Drag_Source(4);
  platform::test::drag(strip, {{5, 5}, {20, 20}}, view);
  EXPECT_EQ(form.Held_Pictures().Current_Key(), program.Key(2));
  // Any other drag over the picture is offered no effect, and the view's feedback shows the
  // no-drop pointer: a drag the main window's thumbnails started (they set their own source
  // code), then a file from another program right after a strip drag and once no drag of the
  // program is remembered.
  std::vector<std::int32_t> effects;
  std::vector<int> pointers;
  view.zanZoom_Interface::OLEDragOver.connect(
      [&](platform::DataObject&, std::int32_t& effect, std::int16_t&, std::int16_t&, float&,
          float&, std::int16_t&) {
        effects.push_back(effect);
        // The values start as a copy with default pointers. If no handler acts on the event,
        // vbDefault is recorded and the check fails.
        std::int32_t feedback = platform::vbDropEffectCopy;
        bool default_cursors = true;
        view.zanZoom_Interface::OLEGiveFeedback.raise(feedback, default_cursors);
        pointers.push_back(default_cursors ? platform::vbDefault
                                           : platform::Screen::MousePointer());
      });
  // The test for emptiness matters because all_of is true for an empty list, so a drag that never
  // reached the view would otherwise pass. Both lists are cleared so that the next drag is judged
  // alone.
  const auto all_refused = [&] {
    const bool refused =
        !effects.empty() &&
        std::all_of(effects.begin(), effects.end(),
                    [](std::int32_t e) { return e == platform::vbDropEffectNone; }) &&
        std::all_of(pointers.begin(), pointers.end(),
                    [](int p) { return p == platform::vbNoDrop; });
    effects.clear();
    pointers.clear();
    return refused;
  };
  // The status label stands in for the main window's thumbnails; as the drag starts, its handler
  // sets source code 1.
  platform::Label& thumbnails = *form.Preview_Status_Label;
  thumbnails.OLEStartDrag.connect(
      [&](platform::DataObject&, std::int32_t&) { program.form.Set_Drag_Source(1); });
  platform::test::drag(thumbnails, {{5, 5}, {20, 20}}, view);
  EXPECT_EQ(form.Held_Pictures().Current_Key(), program.Key(2));
  EXPECT_TRUE(all_refused());
  program.form.Set_Drag_Source(4);
  EXPECT_FALSE(platform::test::drop_from_outside(view, {{5, 5}, {30, 30}}, {program.paths[0]}));
  EXPECT_EQ(form.Held_Pictures().Current_Key(), program.Key(2));
  EXPECT_TRUE(all_refused());
  program.form.Set_Drag_Source(0);
  EXPECT_FALSE(platform::test::drop_from_outside(view, {{5, 5}, {30, 30}}, {program.paths[0]}));
  EXPECT_TRUE(all_refused());

  // Rearranged, the shown picture stays shown and the caption gives its new place.
  strip.Clear_Buttons();
  // In the new order b, c, a the shown picture moves from place 2 to place 1, so two steps forward
  // end on a.jpg at place 3.
  for (const std::int32_t key : {program.Key(2), program.Key(3), program.Key(1)}) {
    strip.Add_Button(key, "");
  }
  // Rebuilding the buttons in code is followed by raising the event by hand, so that the window
  // takes over the new order.
  strip.ButtonOrderChanged.raise();
  EXPECT_EQ(form.Held_Pictures().Current_Key(), program.Key(2));
  form.Navigate_ButtonPressed(3);
  form.Navigate_ButtonPressed(3);
  EXPECT_EQ(form.Caption(), "Korvo Contrast Optimize (3 of 3) - a.jpg");
}

TEST_F(AdjustForm, ThePointerOverThePictureShowsItsValuesAveragedWithinThePicture) {
  Open(5, {program.Key(1)});
  const auto point = [&](std::int32_t x, std::int32_t y) {
    std::int16_t button = 0, shift = 0;
    form.Preview_zanZoom->zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
    return form.Picture_Information_Frame->Caption() + "|" + form.Picture_Position_RGB_Label->Caption();
  };
  // One value per channel without an adjusted picture.
  const std::vector<std::int32_t> pixels = Bitmap_Pixels(form.Held_Pictures().Original());
  // One entry comes before the pixels, and a.jpg is 64 wide, so x 10, y 20 is entry 1 + 20 x 64 +
  // 10 = 1291. The value holds red above bit 16, then green, then blue.
  const std::int32_t at = pixels[1 + 20 * 64 + 10];
  EXPECT_EQ(point(10, 20), "X:    10, Y:    20|R: " + std::to_string(at >> 16) + "\r\nG: " +
                               std::to_string(at >> 8 & 255) + "\r\nB: " + std::to_string(at & 255));
  // A position left of the picture puts back the plain frame caption and empties the labels.
  EXPECT_EQ(point(-1, 5), "Picture Information|");
  EXPECT_EQ(form.Picture_Position_HSV_Label->Caption(), "");

  // With the adjusted picture, values that differ come in pairs.
  Shown_Function().Change(2.0f);
  const std::string paired = point(10, 20);
  EXPECT_NE(paired.find(" / "), std::string::npos) << paired;

  // 5 x 5 at the corner averages only the pixels inside the picture, as the library does.
  form.Average_Range_Option[2]->set_Value(true);
  const std::string corner = point(0, 0);
  std::int32_t r = 0, g = 0, b = 0, h = 0, sat = 0, v = 0;
  Compute_Area_Average_RGB_HSV(form.Held_Pictures().Original(), 0, 0, 2, r, g, b, h, sat, v);
  // Only the start of the text is compared, up to the original's red value, since the adjusted
  // value may follow it.
  EXPECT_EQ(corner.rfind("X:     0, Y:     0|R: " + std::to_string(r), 0), 0u) << corner;
}

TEST_F(AdjustForm, ARandomWalkThroughTheWindowFreesEveryBitmapOnce) {
  // A fixed seed repeats the same walk on each run. The remainder is used instead of a standard
  // distribution, whose results may differ between libraries.
  std::mt19937 random(4711);
  const auto pick = [&](std::int32_t n) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
  };
  Open(5);
  for (int step = 0; step < 200; ++step) {
    if (!form.Loaded()) Open(5);
    switch (pick(9)) {
      case 0:
        // The gain is 1.25, 1.5, 1.75 or 2, never 1, so the preview does not return early and a
        // new bitmap is made.
        Shown_Function().Change(1.0f + static_cast<float>(1 + pick(4)) / 4);
        break;
      case 1:
        form.Save_Undo_ButtonPressed(8);
        break;
      case 2:
        form.Navigate_ButtonPressed(4 + pick(2));
        break;
      case 3: {
        const std::int32_t id = 2 + pick(2);
        const std::int32_t target = form.Held_Pictures().Current_Index() + (id == 2 ? -1 : 1);
        // At either end a step goes nowhere and asks nothing, so an answer is scripted only if the
        // target exists: from picture 3, button 3 gives target 4 and none is scripted.
        if (target >= 1 && target <= 3) Answer_Leaving(pick(3));
        form.Navigate_ButtonPressed(id);
        if (pick(2)) {
          Answer_Leaving(pick(3));
          form.FilmStrip_zanButtonPanel->ButtonDblClicked.raise(1, 0, 0, program.Key(1 + pick(3)));
        }
        break;
      }
      case 4:
        // Undo and redo are pressed whether or not there is a state to go to, so the ends of the
        // history are covered too.
        form.Save_Undo_ButtonPressed(6 + pick(2));
        break;
      case 5:
        if (form.Held_Pictures().Uncommitted_Count() > 0) {
          script().expect_msgbox("uncommitted adjustments", platform::vbYes);
        }
        form.Adjust_Function_ButtonPressed(pick(2) ? 5 : 2);
        break;
      case 7:
        form.Save_Undo_ButtonPressed(1);
        break;
      case 8: {
        // A save over the file, after a snapshot or as a copy, carried out or not.
        constexpr std::int32_t modes[] = {2, 3, 5};
        if (pick(2)) program.writer.Fail_Next_Save("");
        form.Save_Undo_ButtonPressed(modes[pick(3)]);
        break;
      }
      case 6:
        // Case 6 comes up once in 9 steps and closes once in 12 of those, about twice in 200
        // steps; the top of the loop then opens the window again.
        if (pick(12) == 0) {
          Answer_Close(platform::vbYes);
          ASSERT_TRUE(form.Close_Window());
          // Checking the count at each close ties a lost bitmap to the steps since the last one.
          ASSERT_EQ(Get_Bitmap_Count(), start_count) << "step " << step;
        }
        break;
    }
  }
  Answer_Close(platform::vbYes);
  ASSERT_TRUE(form.Close_Window());
  EXPECT_EQ(Get_Bitmap_Count(), start_count);
}

TEST_F(AdjustForm, AFunctionButtonPressedWhileAFrameIsDrawnLeavesOneFrameShown) {
  Open(1);
  // The second press arrives while the new frame lets pending messages through.
  bool pressed_inside = false;
  // The timer is queued before the press below and can fire only once events are processed, which
  // places the press on 8 inside the one on 2.
  QTimer::singleShot(0, [&] {
    pressed_inside = true;
    form.Adjust_Function_ButtonPressed(8);
  });
  form.Adjust_Function_ButtonPressed(2);
  // Without this the checks below would also pass if the second press had never arrived.
  ASSERT_TRUE(pressed_inside);
  // The inner press is dropped, not queued: function 2 stays, with one frame and a single first
  // state in its history.
  EXPECT_EQ(form.Current_Function(), 2);
  EXPECT_EQ(form.Adjust_Function_zanButtonPanel->ButtonState(2), 2);
  EXPECT_EQ(form.Visible_Function_Frames(), 1);
  EXPECT_EQ(form.History().Depth(), 1);
  ASSERT_TRUE(form.Close_Window());
  EXPECT_EQ(Get_Bitmap_Count(), start_count);
}

}  // namespace
}  // namespace korvo
