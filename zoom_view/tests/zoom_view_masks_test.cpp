// Masked paint's mask tools offscreen over a picture of known colours: the wand in RGB and HSV,
// adjacent and global, its right click and Alt clicks, shapes with Alt, the alternate wand,
// Invert, Clear and Undo, the two previews, quarter turns, and painting through the mask.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "main_window/testing/bitmap_pixels.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/testing/zoom_view_fixture.h"

namespace korvo::zoom_view_masks_test {
namespace {

using testing::RGB;

// 30 x 20 pixels: sky above row 8 with a two-pixel cloud, ground below with a pond of the sky's
// colour that does not touch the sky.
constexpr RGB Sky{90, 140, 220}, Cloud{250, 250, 250}, Ground{40, 120, 40};
constexpr std::int32_t Width = 30, Height = 20;
// The counts follow Landscape: 30 columns by 8 rows less the 2 cloud pixels give 238 sky pixels,
// and columns 20 to 24 by rows 14 to 17 give 20 pond pixels. That leaves 340 pixels of ground
// among the 600.
constexpr std::int32_t Sky_Pixels = 30 * 8 - 2, Pond_Pixels = 5 * 4;
// The cloud is tested before the sky because it lies in row 3; after the test for y < 8 it would
// never be reached.
RGB Landscape(std::int32_t x, std::int32_t y) {
  if (y == 3 && (x == 5 || x == 6)) return Cloud;
  if (y < 8) return Sky;
  if (x >= 20 && x <= 24 && y >= 14 && y <= 17) return Sky;
  return Ground;
}

constexpr std::int16_t Left = 1, Right = 2, Alt = 4;

// Each test starts with the landscape already open in masked paint mode and then drives the window
// through its own controls and Dispatch_Shape.
class MaskTools : public testing::Exact_Picture_Window {
 protected:
  MaskTools() : Exact_Picture_Window(Width, Height, Landscape) {
    window->Picture_Masked_Paint_Dialog(program.Keys());
  }
  // Bit 0 alone marks a selected pixel, so a byte with other bits set is not counted.
  std::int32_t Selected() {
    return static_cast<std::int32_t>(std::count_if(window->Selection_Mask.begin(),
                                                   window->Selection_Mask.end(),
                                                   [](std::uint8_t b) { return (b & 1) != 0; }));
  }
  // The row length is the window's present Picture_Width, not the constant Width, so the lookup
  // still holds after a quarter turn, when a row is 20 pixels long. The point must lie inside the
  // picture.
  bool Is_Selected(std::int32_t x, std::int32_t y) {
    return (window->Selection_Mask[static_cast<std::size_t>(y * window->Picture_Width + x)] & 1) != 0;
  }
  // A click on the picture as the view reports it under the sampling action.
  void Click_At(std::int32_t x, std::int32_t y, std::int16_t button = Left, std::int16_t shift = 0) {
    // A list of one point makes this a click; the shape tests send closed outlines through the
    // same call.
    window->Dispatch_Shape(button, shift, {{x, y}});
  }
  // A click toggles the box, so it is clicked only while unchecked; otherwise a second call would
  // switch the wand off.
  void Use_Wand() {
    if (window->Wand_Check->Value() != platform::vbChecked) platform::test::click(*window->Wand_Check);
  }
  // Reads the bitmap the view holds at the moment, which is the picture or a preview, whichever is
  // on show.
  RGB Shown(std::int32_t x, std::int32_t y) {
    return testing::Pixel(window->View().BitmapHandle(Image_Layer_ID), x, y);
  }
};

TEST_F(MaskTools, TheEntryMakesEmptyMasksAndPutsTheDefaultsInThePanels) {
  ASSERT_EQ(window->Selection_Mask.size(), static_cast<std::size_t>(Width * Height));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(window->Red_Hue_Tolerance_Text->Text(), "16");
  EXPECT_EQ(window->Mask_Island_Text->Text(), "1024");
  EXPECT_EQ(window->Blue_Value_Weight_Text->Text(), "100%");
  // Six values of -1 stand for no colour yet; Masked_Paint_Command paints nothing while they are
  // there.
  EXPECT_EQ(window->Paint_Color, (std::array<std::int32_t, 6>{-1, -1, -1, -1, -1, -1}));
  EXPECT_TRUE(window->Wand_Check->Visible());
  EXPECT_FALSE(window->Undo_Command->Enabled());
  EXPECT_FALSE(window->Redo_Command->Enabled());
}

TEST_F(MaskTools, AWandClickSelectsTheQualifyingRegionInEitherModelAdjacentOrGlobal) {
  struct Case {
    bool hsv, adjacent;
    std::int32_t selected;
  };
  // From the same click in the sky, adjacent stops at the ground with 238 pixels, while global
  // also takes the separate pond, 258 in all. The two colour models must agree on this picture.
  const Case cases[] = {{true, true, Sky_Pixels},
                        {true, false, Sky_Pixels + Pond_Pixels},
                        {false, true, Sky_Pixels},
                        {false, false, Sky_Pixels + Pond_Pixels}};
  Use_Wand();
  EXPECT_EQ(window->View().ZoomViewTool(), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hsv ? "HSV" : "RGB") + (c.adjacent ? " adjacent" : " global"));
    // The wand adds to what is selected, so each case needs an empty mask. Without this the pond
    // from the second case would stay and the third would count 258 instead of 238.
    window->Clear_Selection_Mask();
    platform::test::click(c.hsv ? *window->HSV_Tolerance_Option : *window->RGB_Tolerance_Option);
    window->Select_Adjacent_Check->set_Value(c.adjacent ? platform::vbChecked
                                                        : platform::vbUnchecked);
    Click_At(12, 2);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_TRUE(Is_Selected(0, 0));
    EXPECT_FALSE(Is_Selected(5, 3)) << "the cloud";
    EXPECT_FALSE(Is_Selected(0, 10)) << "the ground";
  }
  // The last case leaves RGB chosen, so the box shared by red and hue must now be labelled for
  // red. Reordering the cases to end with HSV would break these two checks.
  EXPECT_EQ(window->Red_Hue_Tolerance_Label->Caption(), "Red");
  EXPECT_EQ(window->Red_Hue_Tolerance_Text->ToolTipText(), "Red tolerance (0 to 255)");
}

TEST_F(MaskTools, WithAddARightClickSubtractsFromTheSelectionAndAltLeftTogglesIslands) {
  Use_Wand();
  // Global selection is needed to get the pond in with one click on the sky: 238 + 20 = 258.
  window->Select_Adjacent_Check->set_Value(platform::vbUnchecked);
  Click_At(12, 2);
  ASSERT_EQ(Selected(), Sky_Pixels + Pond_Pixels);
  // Back to adjacent, so that the right click removes the pond alone; in global mode it would
  // match the sky as well.
  window->Select_Adjacent_Check->set_Value(platform::vbChecked);
  Click_At(22, 15, Right);
  EXPECT_EQ(Selected(), Sky_Pixels) << "the pond taken out";
  Click_At(12, 12, Right);
  EXPECT_EQ(Selected(), Sky_Pixels) << "unselected ground has nothing to lose";

  // Islands up to the typed size join the region; the ground is a larger one.
  window->Mask_Island_Text->set_Text("10");
  // With a limit of 10 the 2-pixel cloud joins, giving 240, while the ground's 340 pixels are far
  // over the limit.
  Click_At(12, 2, Left, Alt);
  EXPECT_EQ(Selected(), Sky_Pixels + 2) << "the cloud, a small island, joins the sky";
  EXPECT_TRUE(Is_Selected(5, 3));
  EXPECT_FALSE(Is_Selected(12, 12));
  // Undo takes the cloud out again, so the next limit is tried from the same 238 pixels.
  platform::test::click(*window->Undo_Command);
  ASSERT_EQ(Selected(), Sky_Pixels);
  window->Mask_Island_Text->set_Text("1");
  Click_At(12, 2, Left, Alt);
  EXPECT_EQ(Selected(), Sky_Pixels) << "the cloud is larger than one pixel";
  // Without a number the largest island is 1024 pixels: the ground joins as well.
  window->Mask_Island_Text->set_Text("abc");
  Click_At(12, 2, Left, Alt);
  // All 600 pixels are selected, which includes the pond: the ground encloses it and it comes in
  // along with the ground.
  EXPECT_EQ(Selected(), Width * Height);
}

TEST_F(MaskTools, ShapesAddOrSubtractByTheOptionAndAltTurnsThemAround) {
  platform::test::click(*window->Rectangle_Check);
  EXPECT_EQ(window->View().ZoomViewTool(), 6);
  EXPECT_EQ(window->Wand_Check->Value(), platform::vbUnchecked);
  // Outlines are closed by repeating the first point, and their edges count as inside: 0 to 9 by
  // 10 to 19 is 10 x 10 = 100 pixels, and the corner is 5 x 5 = 25. The corner lies wholly within
  // the larger square, so each step changes the count by exactly 25.
  const std::vector<Image_Point> ground = {{0, 10}, {9, 10}, {9, 19}, {0, 19}, {0, 10}};
  const std::vector<Image_Point> corner = {{0, 10}, {4, 10}, {4, 14}, {0, 14}, {0, 10}};
  window->Dispatch_Shape(Left, 0, ground);
  EXPECT_EQ(Selected(), 100);
  platform::test::click(*window->Subtract_From_Mask_Option);
  window->Dispatch_Shape(Left, 0, corner);
  EXPECT_EQ(Selected(), 75);
  window->Dispatch_Shape(Left, Alt, corner);
  EXPECT_EQ(Selected(), 100) << "Alt adds while subtracting";
  platform::test::click(*window->Add_To_Mask_Option);
  window->Dispatch_Shape(Left, Alt, corner);
  EXPECT_EQ(Selected(), 75) << "Alt subtracts while adding";
}

// The region spreads from the click over unselected pixels whatever their colour and stops at the
// selection. It therefore takes ground and pond but cannot reach the cloud, which only selected
// sky surrounds. The left click merely shows it; the right click adds it to the selection.
TEST_F(MaskTools, TheAlternateWandShowsItsRegionInvertedAndARightClickSelectsIt) {
  Use_Wand();
  Click_At(12, 2);
  ASSERT_EQ(Selected(), Sky_Pixels);
  platform::test::click(*window->Alternate_Wand_Check);
  EXPECT_EQ(window->Wand_Check->Value(), platform::vbUnchecked);
  Click_At(3, 15);
  EXPECT_TRUE(window->Region_Fill_Pending);
  // Inverted ground is 215, 135, 215, and the inverted pond below is 165, 115, 35, so neither can
  // be mistaken for a colour of the picture.
  EXPECT_EQ(Shown(3, 15), (RGB{255 - Ground.red, 255 - Ground.green, 255 - Ground.blue}));
  EXPECT_EQ(Shown(22, 15), (RGB{255 - Sky.red, 255 - Sky.green, 255 - Sky.blue}))
      << "the pond lies inside the region";
  EXPECT_EQ(Shown(12, 2), Sky) << "the selection is outside the region";

  Click_At(3, 15, Right);
  // 238 pixels of sky, 340 of ground and 20 of pond make 598.
  EXPECT_EQ(Selected(), Width * Height - 2) << "everything but the enclosed cloud";
  EXPECT_FALSE(window->Region_Fill_Pending);
  EXPECT_EQ(window->Wand_Check->Value(), platform::vbChecked);
  EXPECT_EQ(window->Alternate_Wand_Check->Value(), platform::vbUnchecked);
  // The region mask has to be empty again once its pixels are in the selection, or a part of the
  // old region would remain pending.
  EXPECT_EQ(std::count(window->Region_Mask.begin(), window->Region_Mask.end(), 0),
            Width * Height);
}

TEST_F(MaskTools, InvertClearAndUndoAfterClearBringTheSelectionBack) {
  Use_Wand();
  Click_At(12, 2);
  platform::test::click(*window->Invert_Mask_Command);
  // The inverse of the sky is 362 pixels: ground, pond and cloud.
  EXPECT_EQ(Selected(), Width * Height - Sky_Pixels);
  platform::test::click(*window->Clear_Mask_Command);
  EXPECT_EQ(Selected(), 0);
  // Clearing is a state of its own in the history, so Undo first returns to the inverted mask and
  // then to the plain sky.
  EXPECT_TRUE(window->Undo_Command->Enabled());
  EXPECT_FALSE(window->Redo_Command->Enabled());
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Selected(), Width * Height - Sky_Pixels);
  EXPECT_TRUE(window->Redo_Command->Enabled());
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Selected(), Sky_Pixels);
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Selected(), Width * Height - Sky_Pixels);

  // A change after undoing drops the undone state.
  Click_At(12, 12);
  EXPECT_FALSE(window->Redo_Command->Enabled());
  // Four states are left: empty, sky, inverted and this click. There were also four before it,
  // with the cleared mask last, so the count proves the replacement only together with the
  // disabled Redo. The click is recorded although that ground was already selected.
  EXPECT_EQ(window->Selection_History.State_Count, 4);
}

// Column 15 is well away from the cloud, so the only edge near the sampled points is the one
// between rows 7 and 8. Row 7 is the outer ring, row 6 the inner one, and row 3 is beyond both.
TEST_F(MaskTools, TheMaskPreviewDrawsTheEdgeWhiteInsideAndBlackOutsideOrTheOtherWay) {
  Use_Wand();
  Click_At(12, 2);
  ASSERT_NE(window->Preview_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Preview_Bitmap);
  // Two rings just inside the selection: the outer one black, the inner one white.
  EXPECT_EQ(Shown(15, 7), (RGB{0, 0, 0}));
  EXPECT_EQ(Shown(15, 6), (RGB{255, 255, 255}));
  EXPECT_EQ(Shown(15, 8), Ground) << "outside the selection the picture shows";
  EXPECT_EQ(Shown(15, 3), Sky) << "away from the edge the picture shows";

  platform::test::click(*window->Mask_Render_Check);
  EXPECT_EQ(Shown(15, 7), (RGB{255, 255, 255}));
  EXPECT_EQ(Shown(15, 6), (RGB{0, 0, 0}));
  EXPECT_EQ(Shown(15, 8), Ground);
}

TEST_F(MaskTools, ThePaintAndMaskPreviewsExcludeEachOther) {
  Use_Wand();
  Click_At(12, 2);
  // The first three entries are red, green and blue, the last three the same colour as hue,
  // saturation and value. Both halves are set by hand here in place of sampling.
  window->Paint_Color = {255, 0, 0, 0, 255, 255};
  platform::test::click(*window->Paint_Preview_Check);
  EXPECT_EQ(window->Mask_Preview_Check->Value(), platform::vbUnchecked);
  EXPECT_EQ(Shown(12, 2), (RGB{255, 0, 0}));
  EXPECT_EQ(Shown(12, 12), Ground);
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "a preview paints nothing";

  platform::test::click(*window->Mask_Preview_Check);
  EXPECT_EQ(window->Paint_Preview_Check->Value(), platform::vbUnchecked);
  EXPECT_EQ(Shown(15, 6), (RGB{255, 255, 255}));

  // This second click switches the mask preview off without switching the other on, so the view
  // must go back to the picture's own bitmap and the preview bitmap must be gone.
  platform::test::click(*window->Mask_Preview_Check);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap)
      << "neither preview";
  EXPECT_EQ(window->Preview_Bitmap, nullptr);
}

TEST_F(MaskTools, PaintsOfTwoColoursAccumulateAndAColourOutOfRangePaintsNothing) {
  Use_Wand();
  Click_At(12, 2);
  platform::test::click(*window->Masked_Paint_Command);
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "no colour sampled yet";

  window->Paint_Color = {255, 0, 0, 0, 255, 255};
  platform::test::click(*window->Masked_Paint_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 12, 2), (RGB{255, 0, 0}));
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 12, 12), Ground);

  // The sky has to leave the mask first, or the second paint would turn it yellow as well and the
  // check that the first paint stays would fail.
  window->Clear_Selection_Mask();
  Click_At(12, 12);
  window->Paint_Color = {255, 255, 0, 60, 255, 255};
  platform::test::click(*window->Masked_Paint_Command);
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 12, 12), (RGB{255, 255, 0}));
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 12, 2), (RGB{255, 0, 0})) << "the first paint stays";
  EXPECT_EQ(testing::Pixel(window->Picture_Bitmap, 12, 2), Sky) << "the picture is untouched";

  const std::vector<std::int32_t> painted = testing::Bitmap_Pixels(window->Result_Bitmap);
  // Only the hue of 400 is out of range; the red, green and blue values are valid, so the refusal
  // must come from the hue.
  window->Paint_Color = {255, 0, 0, 400, 255, 255};
  platform::test::click(*window->Masked_Paint_Command);
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), painted);
  // The colour is valid again, so the weights alone can hold the paint back. The ground is still
  // selected and would otherwise turn red; text that is no number counts as 0 here, like "0" and
  // "0%".
  window->Paint_Color = {255, 0, 0, 0, 255, 255};
  window->Red_Hue_Weight_Text->set_Text("abc");
  window->Green_Saturation_Weight_Text->set_Text("0");
  window->Blue_Value_Weight_Text->set_Text("0%");
  platform::test::click(*window->Masked_Paint_Command);
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 12, 12), (RGB{255, 255, 0}))
      << "weights of 0 leave the picture as it was";
}

TEST_F(MaskTools, AQuarterTurnTurnsTheMasksWithThePicture) {
  Use_Wand();
  Click_At(12, 2);
  platform::test::click(*window->Rotate_90_PA_Command);
  ASSERT_EQ(window->Picture_Width, Height);
  ASSERT_EQ(window->Picture_Height, Width);
  EXPECT_EQ(Selected(), Sky_Pixels);
  // A quarter turn counterclockwise puts the sky on the left.
  EXPECT_TRUE(Is_Selected(2, 20));
  EXPECT_FALSE(Is_Selected(15, 20));
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Preview_Bitmap);
}

}  // namespace
}  // namespace korvo::zoom_view_masks_test
