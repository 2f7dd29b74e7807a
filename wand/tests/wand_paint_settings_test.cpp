// The "Paint Settings" frame of masked paint on the recording view, and the picture
// information of the window's bottom frame: the colour and weights sent, the RGB and HSV
// labels, the swatch, an outline's median colour, the sample button's hand-over of the view,
// and the colour dialog.
#include "wand/wand_paint_settings.h"

#include "controls/dialogs/color_pick_form.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "wand/tests/wand_fixture.h"

namespace korvo::test {
namespace {

using Strings = std::vector<std::string>;

// Tests change the frame's controls, then read back what reached the view. The Sent() strings are:
// 0 the channel choice; 1, 3, 5 the weights and 2, 4, 6 the red, green and blue; 7, 9, 11 the
// weights again and 8, 10, 12 the same colour as hue, saturation and value.
class WandPaintSettings : public WandFixture {
 protected:
  Wand_Paint_Settings& paint() { return form->paint; }
  // Gives only the latest call, so a test that must prove nothing was sent has to compare call
  // counts instead.
  Strings Sent() const { return view.Last_Arguments("SetPaintColor"); }
};

TEST_F(WandPaintSettings, MovingAWeightSendsTheGreyOfTheOpeningWithFullOtherWeights) {
  EXPECT_TRUE(paint().Paint_Settings_Frame->Visible());
  // Half of 255 is 127.5, sent as 128 at both green/saturation places. The opening grey 127, 127,
  // 127 has hue 0, saturation 0 and value 127, which fills places 8, 10 and 12.
  paint().Green_Saturation_Weight_zanSlider->set_Value(50);
  EXPECT_EQ(Sent(), (Strings{"0", "255", "127", "128", "127", "255", "127", "255", "0", "128",
                             "0", "255", "127"}));
}

TEST_F(WandPaintSettings, HsvWeightsSendChannelsOneWithTheSameWeightsAndRenameTheSliders) {
  // Focus is first moved off the view, so that the last check proves the option click gave it
  // back.
  form->settings.Mask_Island_Text->SetFocus();
  ASSERT_FALSE(View_Has_Focus());
  paint().Blue_Value_Weight_zanSlider->set_Value(30);
  platform::test::click(*paint().HSV_Weight_Option);
  const Strings sent = Sent();
  // Stops the test here on a short call, before the fixed indexes below read past its end.
  ASSERT_EQ(sent.size(), 13u);
  EXPECT_EQ(sent[0], "1");
  EXPECT_EQ((Strings{sent[1], sent[3], sent[5]}), (Strings{sent[7], sent[9], sent[11]}));
  EXPECT_EQ(sent[5], "76");
  const char* legends[] = {"Hue:", "Saturation:", "Value:"};
  zanSlider* sliders[] = {&*paint().Red_Hue_Weight_zanSlider,
                          &*paint().Green_Saturation_Weight_zanSlider,
                          &*paint().Blue_Value_Weight_zanSlider};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sliders[i]->LegendText(), legends[i]);
  EXPECT_EQ(sliders[1]->ToolTipText(), "Saturation weight (0% to 100%)");
  EXPECT_TRUE(View_Has_Focus());
}

TEST_F(WandPaintSettings, PercentWeightsAreSentAsLevelsRoundedHalvesToEven) {
  struct Case {
    std::int32_t percent, level;
  };
  // 50 % is 127.5 and goes up to 128, while 30 % is 76.5 and goes down to 76: both halves land on
  // the even number. 1 % is 2.55, which rounds to 3.
  for (const Case& c : {Case{100, 255}, Case{50, 128}, Case{30, 76}, Case{1, 3}, Case{0, 0}}) {
    paint().Red_Hue_Weight_zanSlider->set_Value(c.percent);
    // -1 is no valid level, so an output left unwritten cannot pass, even in the 0 % case.
    std::int32_t first = -1, second = -1, third = -1;
    EXPECT_TRUE(paint().Read_Paint_Weights(first, second, third));
    EXPECT_EQ(first, c.level) << c.percent << " %";
  }
}

TEST_F(WandPaintSettings, ASetColourTintsTheSwatchAndIsSent) {
  paint().Set_Paint_Color(200, 100, 50);
  // Red sits in the lowest byte of the colour number, green in the next and blue in the third.
  EXPECT_EQ(paint().Paint_Sample_Label->BackColor(), 200u + 256u * 100u + 65536u * 50u);
  const Strings sent = Sent();
  EXPECT_EQ((Strings{sent[2], sent[4], sent[6]}), (Strings{"200", "100", "50"}));
}

TEST_F(WandPaintSettings, AnOutlineGivesTheMedianColourInsideIt) {
  // Mostly red 10, a quarter of the columns red 250: the mean would be 70.
  Show_Picture(8, 8, [](int x, int) {
    // Columns 0 and 4 of the eight are the bright ones, so the sorted reds have 10 in the middle.
    return x % 4 == 0 ? platform::RGB(250, 20, 30) : platform::RGB(10, 20, 30);
  });
  // The view reports an outline closed: its last point repeats the first.
  paint().Paint_Color_From_Sample_Area({-1, -1, 9, -1, 9, 9, -1, 9, -1, -1}, 5);
  EXPECT_EQ(paint().Paint_Red(), 10);
  EXPECT_EQ(paint().Paint_Green(), 20);
  EXPECT_EQ(paint().Paint_Blue(), 30);
  EXPECT_EQ(Sent()[2], "10");
}

TEST_F(WandPaintSettings, AnOutlineEnclosingNoPixelGivesBlack) {
  Show_Picture(8, 8, [](int, int) { return platform::RGB(90, 90, 90); });
  // The triangle lies wholly outside the 8 by 8 picture. The picture is grey 90, so a black result
  // cannot have come from its pixels.
  paint().Paint_Color_From_Sample_Area({100, 100, 110, 100, 105, 110, 100, 100}, 4);
  EXPECT_EQ((Strings{Sent()[2], Sent()[4], Sent()[6]}), (Strings{"0", "0", "0"}));
}

TEST_F(WandPaintSettings, TheSampleButtonHandsTheViewToSamplingAndBackToTheChosenTool) {
  // A tool is chosen beforehand so that the second press of the sample button has a definite one
  // to restore.
  Press(*form->tools.Select_Tool_zanButtonPanel, 6);
  zanButtonPanel& sample = *paint().Paint_Sample_zanButtonPanel;
  EXPECT_EQ(sample.Tooltip(1), "Sample picture for paint color");
  Press(sample, 1);
  EXPECT_EQ(view.ZoomViewAction(), 2);
  EXPECT_EQ(view.ZoomViewTool(), 1);
  Press(sample, 1);
  EXPECT_EQ(view.ZoomViewAction(), 4);
  EXPECT_EQ(view.ZoomViewTool(), 8) << "the ellipse chosen before";
}

TEST_F(WandPaintSettings, TheColourDialogSetsTheSwatchAndACancelChangesNothing) {
  const std::size_t sends = view.Calls_Of("SetPaintColor").size();
  const platform::OLE_COLOR swatch = paint().Paint_Sample_Label->BackColor();
  // The handler must be set before the click, because the dialog runs modally inside it.
  script().on_modal<Color_Pick_Form>([](Color_Pick_Form& f) {
    EXPECT_EQ(f.Pick_Red_Text->Text(), "127") << "opened on the paint colour";
    platform::test::click(*f.Cancel_Command);
  });
  platform::test::click(*paint().Paint_Sample_Label);
  // An unchanged count shows the cancel sent nothing, not even the old colour again.
  EXPECT_EQ(view.Calls_Of("SetPaintColor").size(), sends);
  EXPECT_EQ(paint().Paint_Sample_Label->BackColor(), swatch);

  script().on_modal<Color_Pick_Form>([](Color_Pick_Form& f) {
    f.Pick_Red_Text->set_Text("10");
    platform::test::click(*f.OK_Command);
  });
  platform::test::click(*paint().Paint_Sample_Label);
  EXPECT_EQ(paint().Paint_Red(), 10);
  // Only red was typed; green and blue keep the 127 the dialog opened with.
  EXPECT_EQ(paint().Paint_Sample_Label->BackColor(), 10u + 256u * 127u + 65536u * 127u);
  EXPECT_EQ(Sent()[2], "10");
}

TEST_F(WandPaintSettings, ThePictureInformationComparesTheOriginalWithTheEditedPicture) {
  Show_Picture(4, 3, [](int x, int) {  // the edited picture: blue 90 in column 2
    return platform::RGB(static_cast<std::uint8_t>(50 * x), 60, x == 2 ? 90 : 40);
  });
  platform::HBITMAP original = Count_New_Bitmap(platform::test::make_bitmap(
      4, 3, [](int x, int) { return platform::RGB(static_cast<std::uint8_t>(50 * x), 60, 40); }));
  // The view hands out this bitmap for layer -5, the original, so the two pictures differ only in
  // the blue of column 2.
  view.Answer("BitmapHandle.-5", original);
  Show_Picture_Information(*form, 2, 1, 0);
  EXPECT_EQ(form->Picture_Information_Frame().Caption(), "X:     2, Y:     1");
  // Each pair reads original / edited: red is 50 * 2 = 100 in both, blue is 40 before and 90
  // after.
  EXPECT_EQ(form->Picture_Position_RGB_Label().Caption(), "R: 100 / 100\r\nG: 60 / 60\r\nB: 40 / 90");
  // Columns run from 0 to 3, so x = 4 is the first position off the picture and the labels go back
  // to their empty state.
  Show_Picture_Information(*form, 4, 1, 0);
  EXPECT_EQ(form->Picture_Information_Frame().Caption(), "Picture Information");
  EXPECT_EQ(form->Picture_Position_HSV_Label().Caption(), "");
  // The test made this bitmap and frees it only after the last read through the view.
  Delete_Bitmap(original);
}

}  // namespace
}  // namespace korvo::test
