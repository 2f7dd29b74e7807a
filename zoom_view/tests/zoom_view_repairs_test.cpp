// Repairs offscreen over pictures of known colours: the entry's presets, the program choice,
// blemish repairs undone and redone in before-and-after pairs, a repair the library refuses,
// a grey picture, the whole-picture colour shift, and each box read into its own parameter.
#include <gtest/gtest.h>

#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/color_tables.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/testing/zoom_view_fixture.h"

namespace korvo::zoom_view_repairs_test {
namespace {

using testing::RGB;

// 30 x 20 pixels of a dull red that every red-eye and blemish range qualifies.
constexpr RGB Skin_Red{180, 40, 50};
// One colour everywhere means that any differing pixel comes from a repair, and that a sample has
// the same result wherever the box lies.
RGB Red_Picture(std::int32_t, std::int32_t) { return Skin_Red; }

// The two boxes do not overlap, so the second repair must change pixels the first left alone.
const std::vector<Image_Point> Left_Box = {{2, 2}, {9, 2}, {9, 9}, {2, 9}, {2, 2}};
const std::vector<Image_Point> Right_Box = {{18, 8}, {27, 8}, {27, 17}, {18, 17}, {18, 8}};

// Opens the window in repair mode on the red picture; the number of bytes per pixel is a parameter
// so that the grey tests can share everything else.
class Repairs : public testing::Exact_Picture_Window {
 protected:
  explicit Repairs(std::int32_t bytes_per_pixel = 3)
      : Exact_Picture_Window(30, 20, Red_Picture, bytes_per_pixel) {
    window->Picture_Redeye_Blemish_Noise_Dialog(program.Keys());
  }
  // Picks the program by its listed text, and the change of index makes the window load that
  // program's presets. A name that is not in the list leaves the choice as it was, without a
  // failure here.
  void Choose(const char* program_name) {
    platform::ComboBox& combo = *window->Program_Selection_Combo;
    for (int i = 0; i < combo.ListCount(); ++i) {
      if (combo.List(i) == program_name) combo.set_ListIndex(i);
    }
  }
  std::vector<std::int32_t> Shown() {
    return testing::Bitmap_Pixels(window->View().BitmapHandle(Image_Layer_ID));
  }
};

TEST_F(Repairs, TheEntryPresetsRedEyeAndItsBrightnessFrame) {
  // Each group of four boxes holds blend minimum, minimum, maximum and blend maximum. This hue
  // range runs through 0: from 345 up to 15, with 30 more on either side for blending.
  const char* expected[] = {"315", "345", "15", "45"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(window->Qualification_Text[i]->Text(), expected[i]);
  EXPECT_EQ(window->Qualification_Text[5]->Text(), "64");
  EXPECT_EQ(window->Qualification_Text[6]->Text(), "255");
  EXPECT_EQ(window->Qualification_Text[9]->Text(), "0");
  EXPECT_EQ(window->Qualification_Text[10]->Text(), "255");
  EXPECT_EQ(window->Brightness_Scale_Text->Text(), "-85");
  EXPECT_TRUE(window->Enable_Action_Option->Value());
  EXPECT_TRUE(window->Brightness_Scale_Frame->Visible());
  EXPECT_FALSE(window->Value_Saturation_Ratio_Frame->Visible());
  EXPECT_FALSE(window->Hue_Offset_SatVal_Scale_Frame->Visible());
  EXPECT_EQ(window->Program_Selection_Combo->Text(), "Red Eye");
  EXPECT_FALSE(window->Undo_Command->Enabled());
}

// Each box reaches its own parameter: a box read into a neighbour's place would repair with
// the wrong amount without any message.
TEST_F(Repairs, EachRepairBoxIsReadIntoItsOwnParameter) {
  // Nearly every box gets its own value so that an exchange shows up. The 300 appears twice on
  // purpose: as a hue it stays, as a saturation limit it becomes 255.
  const char* limits[] = {"300", "-20", "20", "", "x", "30", "300", "250", "-5", "40", "200", "210"};
  for (std::size_t i = 0; i < 12; ++i) window->Qualification_Text[i]->set_Text(limits[i]);
  window->Brightness_Scale_Text->set_Text("-40");
  window->Hue_Ratio_Text->set_Text("20");
  window->Saturation_Ratio_Text->set_Text("");
  window->Value_Ratio_Text->set_Text("60");
  window->Hue_Offset_Text->set_Text("-30");
  window->Saturation_Offset_Text->set_Text("25");
  window->Value_Offset_Text->set_Text("-75");
  const Qualification_Settings p = window->Read_Repair_Parameters();
  // The hue minimum keeps its sign, the empty hue blend maximum stands 30 beyond its limit, the
  // saturation blend minimum that is no number 10 below its limit, the limits clamp to 0 .. 255.
  EXPECT_EQ(p.limits, (std::array<std::int32_t, 12>{300, -20, 20, 50, 20, 30, 255, 250, 0, 40,
                                                    200, 210}));
  // Percentages become fractions, sign included: -40 gives -0.4.
  EXPECT_FLOAT_EQ(p.brightness_scale, -0.4f);
  EXPECT_FLOAT_EQ(p.hue_ratio, 0.2f);
  // An empty ratio box counts as 100 percent, not as 0.
  EXPECT_FLOAT_EQ(p.saturation_ratio, 1.0f);
  EXPECT_FLOAT_EQ(p.value_ratio, 0.6f);
  EXPECT_EQ(p.hue_offset, 0) << "a signed offset is not digits alone";
  // The saturation and value offset boxes end up in the scale fields and, unlike the hue offset,
  // accept a sign.
  EXPECT_FLOAT_EQ(p.saturation_scale, 0.25f);
  EXPECT_FLOAT_EQ(p.value_scale, -0.75f);
}

TEST_F(Repairs, NoiseSamplesWithTheNextShapeInsteadOfRepairing) {
  Choose("Noise");
  EXPECT_EQ(window->Repair_Program, 2);
  EXPECT_TRUE(window->Sample_Option->Value());
  EXPECT_TRUE(window->Value_Saturation_Ratio_Frame->Visible());
  EXPECT_FALSE(window->Brightness_Scale_Frame->Visible());
  // A colour packs red in the lowest byte, then green, then blue, so this is the grey 127, 127,
  // 127.
  EXPECT_EQ(window->Qualify_Color_Sample_Label->BackColor(), 127u + 256u * 127u + 65536u * 127u);
  window->Dispatch_Shape(1, 0, Left_Box);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  std::int32_t h = 0, s = 0, v = 0;
  RGB_To_HSV(Skin_Red.red, Skin_Red.green, Skin_Red.blue, h, s, v);
  // Every pixel in the box has the same hue, so the sampled minimum is exactly that hue.
  // RGB_To_HSV supplies the expected value in the program's own scale.
  EXPECT_EQ(window->Qualification_Text[1]->Text(), std::to_string(h));
  EXPECT_EQ(Patch_History_Count(), 0);
}

TEST_F(Repairs, TwoBlemishRepairsUndoneTwiceGiveTheOriginalAndRedoTheFirstAgain) {
  Choose("Blemish");
  const std::vector<std::int32_t> original = testing::Bitmap_Pixels(window->Picture_Bitmap);
  window->Dispatch_Shape(1, 0, Left_Box);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  const std::vector<std::int32_t> first = Shown();
  EXPECT_NE(first, original);
  window->Dispatch_Shape(1, 0, Right_Box);
  // Each repair leaves two records, before and after, so two repairs make four, and one Undo steps
  // back over a whole pair.
  EXPECT_EQ(Patch_History_Count(), 4);
  EXPECT_NE(Shown(), first);

  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Shown(), first);
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Shown(), original);
  EXPECT_FALSE(window->Undo_Command->Enabled());
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Shown(), first);
}

TEST_F(Repairs, ARepairTheLibraryRefusesChangesNothingButKeepsTheRecordsInPairs) {
  Choose("Blemish");
  window->Dispatch_Shape(1, 0, Left_Box);
  const std::vector<std::int32_t> first = Shown();
  // A brightness of 150 is what the library refuses; the box is otherwise a good one.
  window->Brightness_Scale_Text->set_Text("150");
  window->Dispatch_Shape(1, 0, Right_Box);
  EXPECT_EQ(Shown(), first) << "no bitmap from the library";
  // The refused repair still adds its pair, with before and after alike. The first Undo therefore
  // shows no change and only the second reaches the original; Redo passes through the same two
  // steps.
  EXPECT_EQ(Patch_History_Count(), 4);
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Shown(), first);
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Shown(), testing::Bitmap_Pixels(window->Picture_Bitmap));
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Shown(), first);
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Shown(), first);
}

TEST_F(Repairs, TheDoubleClickShiftsTheWholePictureWithoutASoftEdge) {
  Choose("Color Shift");
  EXPECT_TRUE(window->Sample_Option->Value()) << "the whole picture regardless";
  // Saturation and value are opened to their full range so that neither can keep the red from
  // qualifying.
  window->Qualification_Text[5]->set_Text("0");
  window->Qualification_Text[6]->set_Text("255");
  window->Qualification_Text[9]->set_Text("0");
  window->Qualification_Text[10]->set_Text("255");
  // A third of the hue circle takes red to green, which is why green must exceed red afterwards.
  window->Hue_Offset_Text->set_Text("120");
  platform::test::click(*window->Rectangle_Check);
  window->Mode_Double_Click();
  ASSERT_NE(window->Result_Bitmap, nullptr);
  // Two opposite corners and the middle: a soft edge would leave the corners less shifted than the
  // centre.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{29, 19}, std::pair{15, 10}}) {
    const RGB shifted = testing::Pixel(window->Result_Bitmap, x, y);
    EXPECT_GT(shifted.green, shifted.red) << x << ", " << y;
  }
}

class GreyRepairs : public Repairs {
 protected:
  GreyRepairs() : Repairs(1) {}
};

TEST_F(GreyRepairs, RepairsOfAGreyPictureChangeNothingAndStayInsideIt) {
  Choose("Blemish");
  const std::vector<std::int32_t> original = Shown();
  // The box reaches past the 30 x 20 picture on all four sides, so the repair has to cut it to the
  // picture before touching pixels.
  window->Dispatch_Shape(1, 0, {{-5, -5}, {40, -5}, {40, 40}, {-5, 40}, {-5, -5}});
  EXPECT_EQ(Shown(), original);
  platform::test::click(*window->Undo_Command);
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Shown(), original);
}

}  // namespace
}  // namespace korvo::zoom_view_repairs_test
