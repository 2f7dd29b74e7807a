// Gamma and levels in a small host window on pictures made pixel by pixel: the defaults,
// samples against the three targets, the colour match's gamma, the order of black and white
// points, the histogram marks and their drag, the data label, the option and nudge rules, and
// stored items that must load without failing.
#include "adjust/gamma_levels.h"

#include <gtest/gtest.h>

#include "adjust/testing/function_test_window.h"
#include "controls/dialogs/color_pick_form.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::RGB;

// Eight by six pixels of one colour, so a sample taken at x 0 to 7 and y 0 to 5 reads the same
// levels wherever it lands.
platform::HBITMAP Solid(RGB colour) { return testing::Make_Solid(8, 6, colour); }

// The window is built on the function, so function is declared first and outlives it. Tests that
// open several pictures unload each one themselves, so the destructor's Unload can come after an
// earlier one.
class GammaLevels : public platform::test::FormsTest {
 protected:
  ~GammaLevels() override { window.Unload(); }
  // Releases the buttons before pressing one, so that components chosen earlier do not stay
  // selected beside the new one. Button 1 selects channel 0, 2 selects channel 1, and 7 stands for
  // all three.
  void Choose_Components(std::int32_t id) {
    zanButtonPanel& panel = *function.Color_Component_zanButtonPanel;
    for (const std::int32_t button : {7, 1, 2, 4}) panel.set_ButtonState(button, 0);
    panel.set_ButtonState(id, 2);
  }
  // Shadow, gamma and highlight, in that order. The middle number is a position on the histogram,
  // not a gamma: gamma 1 stands at 127.
  std::array<std::int32_t, 3> Marks() {
    const zanHistogram& h = *window.Original_Histogram;
    return {h.ShadowClip(), h.GammaProxy(), h.HighlightClip()};
  }
  // The row is the channel; the columns are black point, gamma and white point.
  std::string Label(std::size_t row, std::size_t column) {
    return function.Value_Labels[row][column]->Caption();
  }

  Gamma_Function function;
  testing::Function_Test_Window window{function};
};

TEST_F(GammaLevels, DefaultsAreTheIdentity) {
  // Each channel takes 16 different levels over the picture, so a default table that moved one of
  // them would show in the pixel comparison below.
  window.Open(testing::Make_Bitmap(16, 16, 3, [](std::int32_t x, std::int32_t y) {
    return RGB{16 * x, 16 * y, 255 - 16 * x};
  }));
  ASSERT_EQ(window.history.size(), 1u);
  EXPECT_EQ(window.history[0], "Gamma(0,1,255,0,1,255,0,1,255)");
  ASSERT_NE(window.Pictures().Adjusted(), nullptr);
  EXPECT_EQ(testing::Bitmap_Pixels(window.Pictures().Adjusted()),
            testing::Bitmap_Pixels(window.Pictures().Original()));
  EXPECT_EQ(function.Get_Gamma_Components(), 7);
  EXPECT_EQ(Marks(), (std::array<std::int32_t, 3>{0, 127, 255}));
  EXPECT_EQ(Label(0, 1), "1.00");
  EXPECT_EQ(Label(2, 2), "255");
  // These colours keep red in the lowest byte, so 0x8080FF is a light red for the first channel
  // and 0xFF8080 a light blue for the third.
  EXPECT_EQ(function.Value_Labels[0][0]->BackColor(), 0x8080FFu);
  EXPECT_EQ(function.Value_Labels[1][1]->BackColor(), 0x80FF80u);
  EXPECT_EQ(function.Value_Labels[2][2]->BackColor(), 0xFF8080u);
  EXPECT_EQ(window.View->ZoomViewAction(), 3);
  EXPECT_EQ(window.View->ZoomViewMode(), 1);
}

TEST_F(GammaLevels, SamplesSetThePointsOfTheChosenTarget) {
  const struct {
    RGB picture;
    int target;  // 0 black, 1 grey, 2 white
    std::array<std::int32_t, 3> black, white;
    float gamma;
    const char* gamma_label;
  } cases[] = {
      {{40, 50, 60}, 0, {40, 50, 60}, {255, 255, 255}, 1, "1.00"},
      {{200, 210, 220}, 2, {0, 0, 0}, {200, 210, 220}, 1, "1.00"},
      // The colour match of level 64 onto the grey target 128.
      {{64, 64, 64}, 1, {0, 0, 0}, {255, 255, 255}, 2.0057f, "2.01"},
      // Black and white both 255 are put apart.
      {{255, 255, 255}, 0, {254, 254, 254}, {256, 256, 256}, 1, "1.00"},
  };
  for (const auto& c : cases) {
    window.Open(Solid(c.picture));
    // In the order of the target numbers in the cases, since c.target indexes this array.
    platform::OptionButton* options[] = {&*function.Gamma_Black_Point_Option,
                                         &*function.Gamma_Gray_Point_Option,
                                         &*function.Gamma_White_Point_Option};
    options[c.target]->set_Value(true);
    window.View->set_ZoomViewMode(1);
    function.View_Mouse_Up(window, 3, 2);
    EXPECT_EQ(function.Sample_Color,
              (std::array<std::int32_t, 3>{c.picture.red, c.picture.green, c.picture.blue}));
    for (std::size_t ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(function.Channels[ch].black, c.black[ch]) << c.target << " " << ch;
      EXPECT_EQ(function.Channels[ch].white, c.white[ch]) << c.target << " " << ch;
      // For the grey case the gamma is ln(64/255) / ln(128/255) = 1.3824 / 0.6892 = 2.0057, which
      // the label rounds to 2.01.
      EXPECT_NEAR(function.Channels[ch].gamma, c.gamma, 1e-4) << c.target << " " << ch;
    }
    EXPECT_EQ(Label(1, 1), c.gamma_label);
    // One state from opening the picture and one from the sample, even though the sample sets
    // three channels.
    EXPECT_EQ(window.history.size(), 2u);
    window.Unload();
  }
}

TEST_F(GammaLevels, TheColourMatchMapsTheSampleOntoTheTarget) {
  window.Open(Solid({64, 64, 64}));
  function.Gamma_Gray_Point_Option->set_Value(true);
  function.Take_Point_Sample(window, 0, 0);
  // The check through the finished picture: 255 x (64/255) ^ (1 / 2.0057) is 128.
  EXPECT_EQ(testing::Pixel(window.Pictures().Adjusted(), 0, 0), (RGB{128, 128, 128}));

  // A target of 255 uses 256 in the logarithm, and the gamma stops at 4.
  function.Gray_Target = {255, 255, 255, -1};
  function.Apply_Gamma_Sample(window, 200, 200, 200, false);
  // The target is nearly full white, so the logarithm in the divisor is close to zero and the
  // quotient far exceeds the limit of 4.
  EXPECT_FLOAT_EQ(function.Channels[0].gamma, 4.0f);
  EXPECT_EQ(Label(0, 1), "4.00");

  // No gamma maps onto a target of 0: the gammas stay, the state is still pushed.
  function.Gray_Target = {0, 128, 128, -1};
  const std::size_t states = window.history.size();
  function.Apply_Gamma_Sample(window, 100, 100, 100, false);
  // Only channel 0 has the impossible target. Channel 1 alone would match 100 onto 128 with a
  // gamma of about 1.36, but it keeps its 4: one channel without a match holds back the others
  // too.
  EXPECT_FLOAT_EQ(function.Channels[1].gamma, 4.0f);
  EXPECT_EQ(window.history.size(), states + 1);
}

TEST(GammaNumbers, MarksOrderAndMatch) {
  const struct {
    float gamma;
    std::int32_t mark;
  } marks[] = {{0.5f, 63}, {2, 191}, {1, 127}, {4, 254}, {0.25f, 0}, {0, -1}, {-1, -1}};
  // The scale is logarithmic, with gamma 0.25 at 0, 1 at 127 and 4 at 254. A gamma of zero or less
  // has no logarithm and gives -1, meaning no mark.
  for (const auto& m : marks) EXPECT_EQ(Gamma_Mark_Position(m.gamma), m.mark) << m.gamma;
  // The way back from a position: 4 ^ ((200 - 127) / 127) = 2.2185.
  EXPECT_NEAR(Gamma_Of_Mark(200), 2.2185f, 1e-4);
  EXPECT_FLOAT_EQ(Gamma_Of_Mark(127), 1.0f);
  EXPECT_NEAR(Color_Match_Gamma(64, 0, 255, 128), 2.0057f, 1e-4);
  // Zero is the answer for no possible gamma, which Apply_Gamma_Sample must not store as a
  // channel's gamma.
  EXPECT_EQ(Color_Match_Gamma(64, 0, 255, 0), 0.0f);

  std::array<Gamma_Channel, 3> channels{{{255, 1, 255},
                                         {INT32_MAX, 1, INT32_MAX},
                                         {INT32_MIN, 1, INT32_MIN}}};
  // Equal points are moved one level down and one up, so the range between them is never empty.
  // The extreme integers come out as if both points had been 256 or 1, so stepping apart cannot
  // overflow.
  Order_Black_White_Points(channels);
  EXPECT_EQ(channels[0].black, 254);
  EXPECT_EQ(channels[0].white, 256);
  EXPECT_EQ(channels[1].black, 255);
  EXPECT_EQ(channels[1].white, 257);
  EXPECT_EQ(channels[2].black, 0);
  EXPECT_EQ(channels[2].white, 2);

  // The last two figures are the given share and its remainder, 100 - 12.34 = 87.66. A range of a
  // single level is written as one number.
  EXPECT_EQ(Histogram_Data_Text(10, 12, 345, 0.1234f), "10-12, 345, 12.34%, 87.66%");
  EXPECT_EQ(Histogram_Data_Text(10, 10, 345, 0.1234f), "10, 345, 12.34%, 87.66%");
}

TEST_F(GammaLevels, MarksShowWhatTheSelectedChannelsShare) {
  window.Open(Solid({90, 90, 90}), "Gamma(10,2,200,20,2,200,30,2,200)");
  // With all three channels selected the black points 10, 20 and 30 differ, so the shadow mark
  // falls back to 0. Gamma 2 and white 200 are common to them and are shown at 191 and 200.
  EXPECT_EQ(Marks(), (std::array<std::int32_t, 3>{0, 191, 200}));
  Choose_Components(2);
  function.Show_Gamma_Marks(window);
  EXPECT_EQ(Marks(), (std::array<std::int32_t, 3>{20, 191, 200}));
}

TEST_F(GammaLevels, DraggingTheGammaMarkFollowsWithTheLabelsAndPreviewsOnRelease) {
  window.Open(Solid({100, 100, 100}));
  Choose_Components(1);
  const std::size_t states = window.history.size();
  const std::int32_t previews = window.Pictures().Preview_Count();
  // The third argument names the mark: 1 shadow, 2 gamma, 3 highlight. After it come the two ends
  // of the level range, the count and the share.
  window.Original_Histogram->MouseMoveHistogram.raise(1, 0, 2, 200, 200, 12, 0.5f);
  EXPECT_NEAR(function.Channels[0].gamma, 2.2185f, 1e-4);
  EXPECT_FLOAT_EQ(function.Channels[1].gamma, 1.0f);
  EXPECT_EQ(Label(0, 1), "2.22");
  EXPECT_EQ(window.Data_Label->Caption(), "200, 12, 50.00%, 50.00%");
  // A move changes the gamma and the labels only. The state and the preview wait for the release,
  // so a whole drag is one step to undo.
  EXPECT_EQ(window.history.size(), states);
  EXPECT_EQ(window.Pictures().Preview_Count(), previews);

  // Chosen here only to show that releasing a mark clears the target option.
  function.Gamma_White_Point_Option->set_Value(true);
  window.Original_Histogram->MouseUpHistogram.raise(1, 0, 2, 200, 200, 12, 0.5f);
  EXPECT_EQ(window.history.size(), states + 1);
  EXPECT_EQ(window.Pictures().Preview_Count(), previews + 1);
  EXPECT_FALSE(function.Gamma_White_Point_Option->Value());
  // Level 100 at gamma 2.2185 rises to about 167 in red, while green, which was not selected,
  // stays at 100.
  EXPECT_GT(testing::Pixel(window.Pictures().Adjusted(), 0, 0).red, 100);
  EXPECT_EQ(testing::Pixel(window.Pictures().Adjusted(), 0, 0).green, 100);

  // The shadow and highlight marks set the points of the selected channels.
  window.Original_Histogram->MouseUpHistogram.raise(1, 0, 1, 30, 33, 12, 0.5f);
  window.Original_Histogram->MouseUpHistogram.raise(1, 0, 3, 220, 223, 12, 0.5f);
  // When the mark covers several levels, the shadow takes the low end of 30 to 33 and the
  // highlight the high end of 220 to 223.
  EXPECT_EQ(function.Channels[0].black, 30);
  EXPECT_EQ(function.Channels[0].white, 223);
  EXPECT_EQ(function.Channels[2].black, 0);
}

TEST_F(GammaLevels, ReleasingOnATargetOptionForgetsTheSampleButNotTheSliders) {
  window.Open(Solid({100, 100, 100}));
  function.Gamma_Gray_Point_Option->set_Value(true);
  function.Sample_Color = {10, 20, 30};
  function.Sample_Taken_From_Picture = true;
  function.Gamma_Hue_zanSlider->set_Value(10);
  platform::test::click(*function.Gamma_Black_Point_Option);
  EXPECT_TRUE(function.Gamma_Black_Point_Option->Value());
  EXPECT_FALSE(function.Gamma_Gray_Point_Option->Value());
  // A level of -1 in the channels means that no sample is held.
  EXPECT_EQ(function.Sample_Color, (std::array<std::int32_t, 3>{-1, -1, -1}));
  EXPECT_FALSE(function.Sample_Taken_From_Picture);
  EXPECT_EQ(function.Gamma_Hue_zanSlider->Value(), 10);
}

TEST_F(GammaLevels, ANudgeWithoutASampleChangesNothing) {
  window.Open(Solid({100, 100, 100}));
  function.Gamma_Gray_Point_Option->set_Value(true);
  const std::size_t states = window.history.size();
  function.Gamma_Saturation_zanSlider->set_Value(20);
  function.Nudge_Gamma_Sample(window, 10, 20, 30);
  EXPECT_EQ(window.history.size(), states);
  EXPECT_FLOAT_EQ(function.Channels[0].gamma, 1.0f);

  // After a sample, a positive value offset darkens the sample, which a larger gamma lifts.
  function.Take_Point_Sample(window, 1, 1);
  // The gamma that brings 100 to the grey target 128, about 1.36; the nudge is measured against
  // it.
  const float matched = function.Channels[0].gamma;
  function.Nudge_Gamma_Sample(window, 0, 0, 20);
  EXPECT_GT(function.Channels[0].gamma, matched);
  // The offset is applied to a copy: the stored sample stays as it was taken.
  EXPECT_EQ(function.Sample_Color, (std::array<std::int32_t, 3>{100, 100, 100}));
}

// A shape of two points encloses no pixel: the sample is still taken, of medians 0. One point
// is a closed shape of its own pixel; a closed rectangle samples what it holds.
TEST_F(GammaLevels, AreaSamplesTakeTheMediansOfWhatTheShapeHolds) {
  // The points are a flat list of x and y in turn. The rectangle is closed by repeating its first
  // point at the end.
  const struct {
    std::vector<std::int32_t> points;
    std::array<std::int32_t, 3> sample;
  } cases[] = {
      {{3, 3, 4, 3}, {0, 0, 0}},
      {{3, 3}, {100, 120, 140}},
      {{0, 0, 7, 0, 7, 5, 0, 5, 0, 0}, {100, 120, 140}},
  };
  for (const auto& c : cases) {
    window.Open(Solid({100, 120, 140}));
    const std::size_t states = window.history.size();
    function.View_Polyline_Drawn(window, c.points);
    EXPECT_EQ(function.Sample_Color, c.sample) << c.points.size();
    // The shape that encloses nothing records its state like the others.
    EXPECT_EQ(window.history.size(), states + 1);
    window.Unload();
  }
}

TEST_F(GammaLevels, TakingTheSampleFromThePictureSetsTheGreyTargetFromTheResult) {
  window.Open(Solid({60, 90, 120}), "Gamma(0,2,255,0,2,255,0,2,255)");
  function.Sample_Match_zanButtonPanel->set_ButtonState(2, 2);
  ASSERT_TRUE(function.Is_Take_Sample_Mode());
  // Read before the sample is taken, because the grey target must come from the picture as
  // adjusted by the stored gamma of 2, where 60 has become about 124, and not from the original's
  // 60, 90 and 120.
  const RGB adjusted = testing::Pixel(window.Pictures().Adjusted(), 2, 2);
  function.Take_Point_Sample(window, 2, 2);
  EXPECT_EQ(function.Gray_Target.red, adjusted.red);
  EXPECT_EQ(function.Gray_Target.green, adjusted.green);
  EXPECT_EQ(function.Gray_Target.blue, adjusted.blue);
  EXPECT_TRUE(function.Sample_Taken_From_Picture);
  // Reloading the picture forgets where the target came from.
  window.Reload();
  EXPECT_FALSE(function.Sample_Taken_From_Picture);
}

TEST_F(GammaLevels, ACancelledColourPickChangesNothing) {
  window.Open(Solid({100, 100, 100}));
  script().on_modal<Color_Pick_Form>(
      [](Color_Pick_Form& f) { platform::test::click(*f.Cancel_Command); });
  // Kept to compare afterwards: a cancelled pick must not give the swatch a new picture either.
  const auto picture = function.Gray_Point_Sample_Image->Picture();
  function.Pick_Sample_Color(window, 1);
  EXPECT_EQ(function.Gray_Target.red, 128);
  EXPECT_EQ(function.Gray_Target.index, -1);
  EXPECT_FALSE(function.Gamma_Gray_Point_Option->Value());
  EXPECT_EQ(function.Gray_Point_Sample_Image->Picture(), picture);
}

TEST_F(GammaLevels, HostileStoredItemsLoadWithoutFailing) {
  const struct {
    const char* item;
    // Whether an adjusted picture exists after loading. A gamma of zero or less in even one
    // channel prevents it, while huge gammas and extreme or reversed points still give one.
    bool preview;
  } cases[] = {
      {"Gamma(0,0,255,0,1,255,0,1,255)", false},
      {"Gamma(0,-1,255,0,-1,255,0,-1,255)", false},
      {"Gamma(0,1000000000000000000000000000000,255,0,1000000000000000000000000000000,255,0,1000000000000000000000000000000,255)", true},
      {"Gamma(-2147483648,1,2147483647,2147483647,1,-2147483648,0,1,0)", true},
  };
  for (const auto& c : cases) {
    window.Open(Solid({100, 100, 100}), c.item);
    EXPECT_FALSE(window.setting_controls) << c.item;
    // The first state is not the default item, which shows that the stored one was read and not
    // dropped.
    EXPECT_NE(window.history.front(), "Gamma(0,1,255,0,1,255,0,1,255)") << c.item;
    EXPECT_EQ(window.Pictures().Adjusted() != nullptr, c.preview) << c.item;
    window.Unload();
  }
  window.Open(Solid({100, 100, 100}), "Gamma(0,0,255,0,0,255,0,0,255)");
  // The channels share a gamma of 0, which has no position, so the mark is -1 while the two end
  // marks stay in place.
  EXPECT_EQ(Marks(), (std::array<std::int32_t, 3>{0, -1, 255}));
}

}  // namespace
}  // namespace korvo
