// How the Zoom View window takes and uses colours, offscreen over a picture of known colours:
// the modal colour pick and its saved background colour, masked paint end to end with a sampled
// colour, the repair qualification from a click or an area, and the colour mix with its
// history.
#include <string>

#include <gtest/gtest.h>

#include "controls/dialogs/color_pick_form.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/color_tables.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/testing/zoom_view_fixture.h"

namespace korvo {
namespace {

using testing::RGB;

// 30 x 20 pixels: sky above row 8, ground below, a red square at the bottom right.
constexpr RGB Sky{90, 140, 220}, Ground{40, 120, 40}, Red{200, 30, 40};
// The order matters, as the ground is whatever the first two tests leave. The red square covers x
// 24 to 29 and y 14 to 19. The tests click (27, 17) for red and (5, 3) for sky, and check (5, 12)
// for ground.
RGB Landscape(std::int32_t x, std::int32_t y) {
  if (y < 8) return Sky;
  if (x >= 24 && y >= 14) return Red;
  return Ground;
}

// Opens no dialog itself: each test chooses the mode it enters on the shared landscape picture.
// Pick_Texts and Texts_Of list the six fields in the same order, so their arrays can be compared
// directly.
class WindowColours : public testing::Exact_Picture_Window {
 protected:
  WindowColours() : Exact_Picture_Window(30, 20, Landscape) {}
  std::array<std::string, 6> Pick_Texts() {
    return {window->Pick_Red_Text->Text(),        window->Pick_Green_Text->Text(),
            window->Pick_Blue_Text->Text(),       window->Pick_Hue_Text->Text(),
            window->Pick_Saturation_Text->Text(), window->Pick_Value_Text->Text()};
  }
  // The expected texts of a colour, with hue, saturation and value computed by RGB_To_HSV so that
  // no converted number is written by hand.
  static std::array<std::string, 6> Texts_Of(RGB c) {
    std::int32_t h = 0, s = 0, v = 0;
    RGB_To_HSV(c.red, c.green, c.blue, h, s, v);
    return {std::to_string(c.red), std::to_string(c.green), std::to_string(c.blue),
            std::to_string(h),     std::to_string(s),       std::to_string(v)};
  }
  // Selects the whole text first, so the typed keys replace the old content instead of joining it.
  void Type_Into(platform::TextBox& box, const std::string& text) {
    box.SetFocus();
    box.set_SelStart(0);
    box.set_SelLength(static_cast<int>(box.Text().size()));
    platform::test::type(box, text);
  }
};

TEST_F(WindowColours, ColourPickIsModalStartsFromTheRecalledColourAndSavesAPickedPixel) {
  program.form.Set_Background_Color(12, 34, 56);
  bool shown = false;
  // The script is registered before the dialog opens, because the modal call below returns only
  // once the window is closed. The flag proves that the script ran, since its checks would
  // otherwise be skipped unnoticed.
  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    shown = true;
    EXPECT_EQ(Pick_Texts(), Texts_Of({12, 34, 56}));
    EXPECT_EQ(pick.View().ZoomViewTool(), 2);
    // A click with the point tool arrives as a one-point area.
    pick.Dispatch_Shape(1, 0, {{27, 17}});
    EXPECT_EQ(Pick_Texts(), Texts_Of(Red));
    // The colour is packed with red in the lowest byte: 200 + 256 * 30 + 65536 * 40 = 2629320.
    EXPECT_EQ(pick.Pick_Sample_Label->BackColor(), static_cast<platform::OLE_COLOR>(
                                                       Red.red + 256 * Red.green + 65536 * Red.blue));
    platform::test::click(*pick.Save_Picked_Color_Command);
    EXPECT_TRUE(pick.Loaded()) << "the window stays open";
    // Read back through the main window, which shows that the pick was saved there and not just
    // displayed.
    std::int32_t r = 0, g = 0, b = 0;
    program.form.Recall_Background_Color(r, g, b);
    EXPECT_EQ((RGB{r, g, b}), Red);
    EXPECT_TRUE(pick.Close_Window());
  });
  window->Picture_Color_Pick_Dialog(program.Keys());
  EXPECT_TRUE(shown);
  EXPECT_FALSE(window->Loaded());
}

TEST_F(WindowColours, TypedPickFieldsAreRewrittenAndAnAcceptedDialogRewritesThemAll) {
  script().on_modal<ZoomView_Form>([&](ZoomView_Form& pick) {
    // The keys arrive one by one, so the field passes through 3 and 30 before 300 is cut to 255.
    Type_Into(*pick.Pick_Red_Text, "300");
    EXPECT_EQ(pick.Pick_Red_Text->Text(), "255");
    EXPECT_EQ(pick.Picked_Color[0], 255);
    // Each key rewrites the field; a text put in whole is read whole.
    pick.Pick_Hue_Text->set_Text("-30");
    EXPECT_EQ(pick.Pick_Hue_Text->Text(), "330");

    // This inner script must be in place before the double click, which opens the colour dialog
    // and waits for it to close.
    script().on_modal<Color_Pick_Form>([](Color_Pick_Form& dialog) {
      for (auto [box, text] : {std::pair{dialog.Pick_Red_Text.get(), "10"},
                               std::pair{dialog.Pick_Green_Text.get(), "20"},
                               std::pair{dialog.Pick_Blue_Text.get(), "30"}}) {
        box->SetFocus();
        box->set_SelStart(0);
        box->set_SelLength(static_cast<int>(box->Text().size()));
        platform::test::type(*box, text);
      }
      platform::test::click(*dialog.OK_Command);
    });
    platform::test::double_click(*pick.Pick_Sample_Label);
    EXPECT_EQ(pick.Picked_Color, (std::array<std::int32_t, 3>{10, 20, 30}));
    EXPECT_EQ(Pick_Texts(), Texts_Of({10, 20, 30}));
    pick.Pick_Blue_Text->set_Text("99999999999");
    EXPECT_EQ(pick.Pick_Blue_Text->Text(), "0");
    // The oversized blue reads as 0, while red 10 and green 20 are still those accepted in the
    // dialog.
    EXPECT_EQ(pick.Picked_Color, (std::array<std::int32_t, 3>{10, 20, 0}))
        << "the next edit starts from the dialog's colour";
    pick.Close_Window();
  });
  window->Picture_Color_Pick_Dialog(program.Keys());
}

// The first entry exists only to leave changed tolerance and weight texts behind; the second must
// show 16 and 100% again. The same kind of click then does two jobs: it samples the paint colour
// while the sample check is on, and selects with the wand once it is off.
TEST_F(WindowColours, MaskedPaintPaintsASampledColourThroughAWandSelection) {
  window->Picture_Masked_Paint_Dialog(program.Keys());
  window->Red_Hue_Tolerance_Text->set_Text("1");
  window->Red_Hue_Weight_Text->set_Text("50%");
  ASSERT_TRUE(window->Close_Window());
  window->Picture_Masked_Paint_Dialog(program.Keys());
  EXPECT_EQ(window->Red_Hue_Tolerance_Text->Text(), "16") << "a second entry resets the panels";
  EXPECT_EQ(window->Red_Hue_Weight_Text->Text(), "100%");

  platform::test::click(*window->Color_Sample_Check);
  platform::test::click(*window->Wand_Check);
  EXPECT_EQ(window->View().ZoomViewTool(), 2) << "sampling, the wand is the point tool";
  window->Dispatch_Shape(1, 0, {{27, 17}});
  EXPECT_EQ(window->Paint_Color[0], Red.red);
  EXPECT_EQ(window->Paint_Sample_Label->BackColor(),
            static_cast<platform::OLE_COLOR>(Red.red + 256 * Red.green + 65536 * Red.blue));

  platform::test::click(*window->Color_Sample_Check);
  // With sampling off, the wand check that stayed on gives the view its wand tool, so the next
  // click selects sky.
  EXPECT_EQ(window->View().ZoomViewTool(), 10);
  window->Dispatch_Shape(1, 0, {{5, 3}});
  platform::test::click(*window->Masked_Paint_Command);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  // The clicked sky pixel must take the sampled red, give or take 2 per component. The ground
  // pixel must stay exactly as it was, as the selection may not spread past row 8.
  const RGB painted = testing::Pixel(window->Result_Bitmap, 5, 3);
  EXPECT_NEAR(painted.red, Red.red, 2);
  EXPECT_NEAR(painted.green, Red.green, 2);
  EXPECT_NEAR(painted.blue, Red.blue, 2);
  EXPECT_EQ(testing::Pixel(window->Result_Bitmap, 5, 12), Ground);
}

TEST_F(WindowColours, AnAreaHoldingNoPixelChangesNeitherThePaintColourNorTheQualification) {
  // A closed outline, its first point repeated at the end, lying wholly at negative x and so left
  // of the picture.
  const std::vector<Image_Point> outside = {{-9, 1}, {-2, 1}, {-2, 5}, {-9, 5}, {-9, 1}};
  window->Picture_Masked_Paint_Dialog(program.Keys());
  platform::test::click(*window->Color_Sample_Check);
  platform::test::click(*window->Rectangle_Check);
  window->Dispatch_Shape(1, 0, outside);
  // Six times -1 is the paint colour before anything is sampled, so the empty area left it unset.
  EXPECT_EQ(window->Paint_Color, (std::array<std::int32_t, 6>{-1, -1, -1, -1, -1, -1}));
  // This rectangle covers exactly rows 0 to 7, which are all sky, so the medians are the sky's own
  // values.
  window->Dispatch_Shape(1, 0, {{0, 0}, {29, 0}, {29, 7}, {0, 7}, {0, 0}});
  EXPECT_EQ(window->Paint_Color[2], Sky.blue) << "the sky's medians";
  window->Close_Window();

  window->Picture_Redeye_Blemish_Noise_Dialog(program.Keys());
  platform::test::click(*window->Sample_Option);
  // A marker value in each field, so that any write by the empty outline would show.
  for (auto& box : window->Qualification_Text) box->set_Text("7");
  window->Dispatch_Shape(1, 0, outside);
  for (auto& box : window->Qualification_Text) EXPECT_EQ(box->Text(), "7");

  // A rectangle over the red square fills the fields from its ranges.
  window->Dispatch_Shape(1, 0, {{24, 14}, {29, 14}, {29, 19}, {24, 19}, {24, 14}});
  std::int32_t h = 0, s = 0, v = 0;
  RGB_To_HSV(Red.red, Red.green, Red.blue, h, s, v);
  // The square has a single colour, so the low and high ends of each range are equal. Fields 1 and
  // 5 take the hue and saturation themselves, while field 4 lies 10 below the saturation.
  EXPECT_EQ(window->Qualification_Text[1]->Text(), std::to_string(h));
  EXPECT_EQ(window->Qualification_Text[5]->Text(), std::to_string(s));
  EXPECT_EQ(window->Qualification_Text[4]->Text(), std::to_string(s - 10));
}

TEST_F(WindowColours, AClickInRepairsQualifiesAroundTheClickedColour) {
  window->Picture_Redeye_Blemish_Noise_Dialog(program.Keys());
  window->Dispatch_Shape(1, 0, {{27, 17}});
  std::int32_t h = 0, s = 0, v = 0;
  RGB_To_HSV(Red.red, Red.green, Red.blue, h, s, v);
  // The four hue limits lie around the clicked hue and wrap at 360: a hue of 356 gives 311, 341,
  // 11 and 41. Adding 360 before the remainder keeps a low hue from going negative, as 10 - 45
  // becomes 325.
  const std::int32_t offsets[] = {-45, -15, 15, 45};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(window->Qualification_Text[i]->Text(), std::to_string((h + offsets[i] + 360) % 360))
        << i;
  }
}

// Follows three records: the unmixed one present on entry, a mix with the boxes untouched, and a
// channel swap. Two undos must therefore reach the start and two redos the swap, with the matching
// command disabled at each end.
TEST_F(WindowColours, ColourMixPushesItsRecordsAndUndoAndRedoWalkThem) {
  window->Picture_Color_Mix_Dialog(program.Keys());
  EXPECT_EQ(Color_Mix_History_Count(), 1);
  EXPECT_EQ(window->Mix_Boxes.Mix_Scale_Text[0]->Text(), "");
  // Red is the lowest byte, so this is a light red: 255, 128, 128.
  EXPECT_EQ(window->Mix_Boxes.Mix_Red_Text[2]->BackColor(), 0x8080FFu);
  EXPECT_EQ(window->Mix_Boxes.Luminance_Blend_Combo->Text(), "Normal");
  EXPECT_FALSE(window->Undo_Command->Enabled());

  // Mixing with nothing changed still adds a record, so the count goes from 1 to 2.
  platform::test::click(*window->Color_Mix_Command);
  ASSERT_EQ(Color_Mix_History_Count(), 2);
  Color_Mix_Values record{};
  std::int16_t grey = 0;
  Recall_Color_Mix_History(record, grey);
  // The luminance scale box is empty, yet the record holds plain numbers. The same 18 values go to
  // Create_Color_Mixed_Bitmap below, so the window's result must match that call pixel for pixel.
  EXPECT_EQ(record, (Color_Mix_Values{100, 0, 0, 100, 0, 100, 0, 100, 0, 0, 100, 100, 0, 0, 0,
                                      100, 0, 0}));
  EXPECT_EQ(grey, 0);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  testing::Owned expected{Create_Color_Mixed_Bitmap(window->Picture_Bitmap, 100, 0, 0, 100, 0,
                                                    100, 0, 100, 0, 0, 100, 100, 0, 0, 0, 100, 0,
                                                    0, false)};
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), testing::Bitmap_Pixels(expected.handle));

  // A channel swap with a scale of 0 typed for blue.
  window->Mix_Boxes.Mix_Red_Text[1]->set_Text("");
  // Red now takes all of its value from green, so the sky's red goes from 90 to 140.
  window->Mix_Boxes.Mix_Green_Text[1]->set_Text("100");
  window->Mix_Boxes.Mix_Scale_Text[3]->set_Text("0");
  platform::test::click(*window->Color_Mix_Command);
  // Kept as pixels, since the undos below replace the result and the redo has to bring back this
  // very picture.
  const std::vector<std::int32_t> swapped = testing::Bitmap_Pixels(window->Result_Bitmap);
  EXPECT_NEAR(testing::Pixel(window->Result_Bitmap, 3, 3).red, Sky.green, 1);

  platform::test::click(*window->Undo_Command);
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap)
      << "the unmixed picture";
  // The boxes follow the history too: the red share emptied for the swap is 100 again.
  EXPECT_EQ(window->Mix_Boxes.Mix_Red_Text[1]->Text(), "100");
  EXPECT_EQ(window->Mix_Boxes.Mix_Scale_Text[0]->Text(), "") << "the identity's luminance scale is empty";
  EXPECT_FALSE(window->Undo_Command->Enabled());

  platform::test::click(*window->Redo_Command);
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), swapped);
  EXPECT_EQ(window->Mix_Boxes.Mix_Scale_Text[3]->Text(), "") << "a scale of 0 shows empty";
  EXPECT_FALSE(window->Redo_Command->Enabled());
}

}  // namespace
}  // namespace korvo
