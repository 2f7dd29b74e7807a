// The Retouch window's repair tools: against a recording view, the criteria boxes pushed for
// the tool, the qualifying colour from a point, an area or a preset, the criteria switch and
// its diagram, and each tool's set-up of its panels and red-eye brush; on the real view, a
// red-eye repair drawn over a red disc.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using Arguments = std::vector<std::string>;

// Runs the window on a recording view: the tests type, press and raise events, then read back the
// calls the view was given. Function numbers in these tests are 4 for red eye, 5 for blemish, 6
// for noise and 9 for colour shift.
class RetouchRepair : public platform::test::FormsTest {
 protected:
  RetouchRepair() {
    Set_Design_Size(800, 600, 12);
    fake.Answer("zanZoomView_Selection", std::make_shared<zanGeometricSelection>());
    // The window measures the picture it opens through the view's layer of the original.
    fake.Hold_Pictures_In(-5);
  }
  // The window is unloaded first, since the view can hand out the bitmaps' handles for as long as
  // the window lives.
  ~RetouchRepair() override {
    if (form.Loaded()) form.Unload();
    for (platform::HBITMAP bitmap : bitmaps) Delete_Bitmap(bitmap);
  }
  void Open(std::int32_t function) { form.Retouch_Dialog(function, {program.Key(1)}); }
  // The arguments of the latest recorded call, as text, so numbers are compared in their printed
  // form.
  Arguments Last(std::string_view member) { return fake.Last_Arguments(member); }
  // Boxes 0 to 3 hold the hue, 4 to 7 the saturation and 8 to 11 the value, each four in the order
  // blend minimum, minimum, maximum, blend maximum.
  std::string Box(std::size_t i) { return form.Criteria_Text[i]->Text(); }
  // The fixture keeps each bitmap until its end, so one that a later call replaces still has a
  // valid handle.
  void Show(platform::HBITMAP bitmap) {
    bitmaps.push_back(bitmap);
    fake.Answer("BitmapHandle.-2", bitmap);
  }
  // The points are a flat list of x, y pairs, and the event carries the number of pairs: {5, 5} is
  // one point, eight numbers are the four corners of an area.
  void Sample(std::vector<std::int32_t> points) {
    const auto count = static_cast<std::int32_t>(points.size() / 2);
    fake.SampleAreaChanged.raise(1, 0, points, count);
  }
  // A person presses the button of the panel.
  static void Press(zanButtonPanel& panel, std::int32_t id) {
    // The state is set before the event, so a handler that reads the panel finds the button down
    // (2), in agreement with the event's own argument.
    panel.set_ButtonState(id, 2);
    panel.ButtonPressed.raise(1, 0, 2, id);
  }

  testing::Window_Test_Host program{
      env().temp_dir(), {{.name = "a.tif", .width = 64, .height = 48, .type = Image_Type_TIFF}}};
  // Declared before the window, which keeps its address, and so destroyed after it.
  test::Fake_Zoom fake;
  Retouch_Form form{program.form, {nullptr, &fake}};
  std::vector<platform::HBITMAP> bitmaps;
};

TEST_F(RetouchRepair, TextsTypedIntoTheBoxesArePushedByTheirRules) {
  Open(4);
  struct Case {
    const char* name;
    platform::TextBox* box;
    const char* text;
    std::size_t argument;
    const char* pushed;
  };
  // Blend hues wrap round the circle, -10 + 360 = 350, while the minimum keeps its sign.
  // Brightness is typed in percent and pushed as a fraction, 40 as 0.4. Text that gives no usable
  // number is pushed as 0.
  const Case cases[] = {
      {"hue minimum keeps its sign", form.Criteria_Text[1].get(), "-10", 1, "-10"},
      {"hue blend minimum goes round", form.Criteria_Text[0].get(), "-10", 0, "350"},
      {"hue maximum past the circle", form.Criteria_Text[2].get(), "370", 2, "10"},
      {"a half rounds to even, down", form.Criteria_Text[5].get(), "2.5", 5, "2"},
      {"a half rounds to even, up", form.Criteria_Text[5].get(), "3.5", 5, "4"},
      {"too large for a whole number", form.Criteria_Text[9].get(), "99999999999", 9, "0"},
      {"a lone minus in brightness", form.Brightness_Scale_Text.get(), "-", 14, "0"},
      {"an empty brightness", form.Brightness_Scale_Text.get(), "", 14, "0"},
      {"a brightness", form.Brightness_Scale_Text.get(), "40", 14, "0.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.box->set_Text(c.text);
    const Arguments pushed = Last("SetHSVScaleParameters");
    // Fatal, because the next line indexes the list and a missing push would leave it empty.
    ASSERT_EQ(pushed.size(), 15u);
    EXPECT_EQ(pushed[c.argument], c.pushed);
  }
  // Empty blends stand 30 degrees or 10 levels outside their limits, within 0 to 255.
  for (const std::size_t box : {0, 3, 4, 7}) form.Criteria_Text[box]->set_Text("");
  // The hue blends follow as 20 - 30 = -10, which wraps to 350, and 40 + 30 = 70. The saturation
  // blends follow as 5 - 10, raised to 0, and 250 + 10, lowered to 255.
  form.Criteria_Text[1]->set_Text("20");
  form.Criteria_Text[2]->set_Text("40");
  form.Criteria_Text[5]->set_Text("5");
  form.Criteria_Text[6]->set_Text("250");
  const Arguments pushed = Last("SetHSVScaleParameters");
  EXPECT_EQ((Arguments{pushed.begin(), pushed.begin() + 8}),
            (Arguments{"350", "20", "40", "70", "0", "5", "250", "255"}));
}

TEST_F(RetouchRepair, EachToolPushesItsCriteriaAndOtherFunctionsPushNothing) {
  Open(4);
  // The twelve limits come first, then the hue offset, the saturation offset and the brightness
  // scale, the last two as fractions of their percentages.
  EXPECT_EQ(Last("SetHSVScaleParameters"),
            (Arguments{"315", "345", "15", "45", "54", "64", "255", "255", "0", "0", "255", "255",
                       "0", "0", "-0.85"}));
  EXPECT_EQ(form.Brightness_Scale_Text->Text(), "-85");
  // The limits of the red-eye tool survive this switch, but its brightness scale does not: the
  // last argument becomes 0.
  form.Retouch_Function_ButtonPressed(9);
  form.Hue_Offset_Text->set_Text("330");
  form.Saturation_Offset_Text->set_Text("50");
  EXPECT_EQ(Last("SetHSVScaleParameters"),
            (Arguments{"315", "345", "15", "45", "54", "64", "255", "255", "0", "0", "255", "255",
                       "330", "0.5", "0"}));
  // An offset with a sign or a fraction counts as 0. The valid 330 comes last to show that the box
  // recovers after refused texts.
  for (const auto& [offset, pushed] : {std::pair{"-30", "0"}, {"12.5", "0"}, {"330", "330"}}) {
    form.Hue_Offset_Text->set_Text(offset);
    EXPECT_EQ(Last("SetHSVScaleParameters")[12], pushed) << offset;
  }
  form.Retouch_Function_ButtonPressed(6);
  // After the twelve limits come three pairs of a colour figure and its ratio: hue 0 with 50 % as
  // 0.5, then saturation 0 and value 127, each with an untouched ratio of 1.
  form.Hue_Ratio_Text->set_Text("50");
  // The ranges are compressed towards the qualifying colour, grey after the noise set-up.
  EXPECT_EQ(Last("SetRangeCompressionParameters"),
            (Arguments{"315", "345", "15", "45", "54", "64", "255", "255", "0", "0", "255", "255",
                       "0", "0.5", "0", "1", "127", "1"}));
  for (const std::int32_t function : {1, 2, 3, 7, 8, 10, 11, 12, 13, 14}) {
    form.Retouch_Function_ButtonPressed(function);
    // Cleared after the switch, so that only pushes caused by the typing below are counted.
    fake.Clear_Calls();
    // The function number serves as a text that differs in each round, so both boxes really
    // change.
    form.Criteria_Text[5]->set_Text(std::to_string(function));
    form.Hue_Ratio_Text->set_Text(std::to_string(function));
    EXPECT_TRUE(fake.Calls_Of("SetHSVScaleParameters").empty()) << function;
    EXPECT_TRUE(fake.Calls_Of("SetRangeCompressionParameters").empty()) << function;
  }
}

TEST_F(RetouchRepair, APointOrAnAreaOfThePictureGivesTheQualifyingColour) {
  Open(9);
  Show(testing::Make_Solid(64, 48, {255, 0, 0}));
  // Marks in the saturation and value boxes, to show that a single point replaces the hues alone.
  form.Criteria_Text[5]->set_Text("33");
  form.Criteria_Text[10]->set_Text("200");
  Sample({5, 5});
  // Pure red has hue 0: the limits stand 15 degrees to either side, at 345 and 15, and the blends
  // 30 further out, at 315 and 45.
  EXPECT_EQ((Arguments{Box(0), Box(1), Box(2), Box(3)}), (Arguments{"315", "345", "15", "45"}));
  EXPECT_EQ(Box(5), "33") << "saturation stays";
  EXPECT_EQ(Box(10), "200") << "value stays";
  // A colour number holds red in its lowest byte, so pure red is 255.
  EXPECT_EQ(form.Qualify_Color_Sample_Label->BackColor(), 255u);
  // The six figures are red, green, blue, hue, saturation and value.
  EXPECT_EQ(form.Qualifying_Color(), (std::array<std::int32_t, 6>{255, 0, 0, 0, 255, 255}));
  EXPECT_EQ(Last("SetHSVScaleParameters")[0], "315") << "the new hues are pushed";

  // An area over greys from 0 to 255: numeric blend boxes move 10 outside the sampled range,
  // within 0 to 255; empty ones stay empty and keep meaning 10 outside.
  Show(testing::Make_Bitmap(64, 48, 3, [](std::int32_t x, std::int32_t) {
    // The grey climbs by 5 a column and reaches 255 at column 51, so the full width covers the
    // whole range.
    const std::int32_t grey = std::min(255, 5 * x);
    return testing::RGB{grey, grey, grey};
  }));
  form.Criteria_Text[4]->set_Text("");
  form.Criteria_Text[7]->set_Text("");
  form.Criteria_Text[8]->set_Text("3");
  form.Criteria_Text[11]->set_Text("3");
  // The corners span the whole picture, so the sampled range is 0 to 255 and both blends are held
  // at its ends instead of going to -10 and 265.
  Sample({0, 0, 63, 0, 63, 47, 0, 47});
  EXPECT_EQ(Box(4), "");
  EXPECT_EQ(Box(7), "");
  EXPECT_EQ(Box(9), "0");
  EXPECT_EQ(Box(10), "255");
  EXPECT_EQ(Box(8), "0");
  EXPECT_EQ(Box(11), "255");
  // A narrower area: the blends stand 10 outside its range.
  Sample({20, 0, 30, 0, 30, 47, 20, 47});
  // Columns 20 to 30 hold greys 100 to 150. The checks are bounds, not exact figures, so they do
  // not depend on which edge columns the area takes in.
  const std::int32_t low = std::stoi(Box(9)), high = std::stoi(Box(10));
  EXPECT_GE(low, 100);
  EXPECT_LE(high, 150);
  // With low at least 100 and high at most 150, neither blend meets the ends of the scale and the
  // plain distance of 10 shows.
  EXPECT_EQ(Box(8), std::to_string(low - 10));
  EXPECT_EQ(Box(11), std::to_string(high + 10));
  // In a grey the value equals each channel, so the red figure must match it.
  EXPECT_EQ(form.Qualifying_Color()[0], form.Qualifying_Color()[5]) << "the median grey";
}

TEST_F(RetouchRepair, PresetsCentreTheQualifyingColourOnTheirLimits) {
  Open(4);
  // Hue 0 is the middle of 345 to 15 across the top of the circle, not the plain average 180.
  EXPECT_EQ(form.Qualifying_Color()[3], 0);
  // The middle of 64 to 255 is 159.5 and that of 0 to 255 is 127.5; both lose their half.
  EXPECT_EQ(form.Qualifying_Color()[4], 159);
  EXPECT_EQ(form.Qualifying_Color()[5], 127);
  form.Retouch_Function_ButtonPressed(5);
  EXPECT_EQ(form.Qualifying_Color()[3], 0);
  // The middle of 48 to 255 is 151.5, again cut down.
  EXPECT_EQ(form.Qualifying_Color()[4], 151);
  EXPECT_EQ(Box(5), "48");
  EXPECT_EQ(form.Brightness_Scale_Text->Text(), "25");
  EXPECT_EQ(Last("SetHSVScaleParameters")[14], "0.25");
}

TEST_F(RetouchRepair, TheCriteriaButtonSwapsTheCriteriaAndTheRedeyeBrush) {
  Open(4);
  EXPECT_FALSE(form.Redeye_Blemish_Noise_Parameters_Frame->Visible());
  EXPECT_TRUE(form.Redeye_Brush_Frame->Visible());
  zanButtonPanel& criteria = *form.Parameters_Visible_zanButtonPanel;
  EXPECT_EQ(criteria.Tooltip(1), "Color criteria visible");
  Press(criteria, 1);
  EXPECT_TRUE(form.Redeye_Blemish_Noise_Parameters_Frame->Visible());
  EXPECT_FALSE(form.Redeye_Brush_Frame->Visible());
  // The release is played by hand, because Press only puts buttons down; state 0 is up.
  criteria.set_ButtonState(1, 0);
  criteria.ButtonPressed.raise(1, 0, 0, 1);
  EXPECT_FALSE(form.Redeye_Blemish_Noise_Parameters_Frame->Visible());
  EXPECT_TRUE(form.Redeye_Brush_Frame->Visible());

  // The diagram's lines at their design places in twips, 12 to a design pixel.
  const float twip = static_cast<float>(platform::Screen::TwipsPerPixelX()) / 12.0f;
  struct Line_Place {
    std::size_t line;
    float x1, y1, x2, y2;
  };
  // Each line starts where the one before ends. As y grows downwards, the profile rises from 396
  // to 144, runs level and falls back. At 15 twips to a pixel the first x would be 252 * 1.25 =
  // 315.
  const Line_Place places[] = {{0, 252, 396, 360, 396},
                               {1, 360, 396, 864, 144},
                               {2, 864, 144, 2052, 144},
                               {3, 2052, 144, 2556, 396},
                               {4, 2556, 396, 2664, 396}};
  for (const Line_Place& p : places) {
    const platform::Line& line = *form.Profile_Line[p.line];
    EXPECT_FLOAT_EQ(line.X1(), p.x1 * twip) << p.line;
    EXPECT_FLOAT_EQ(line.Y1(), p.y1 * twip) << p.line;
    EXPECT_FLOAT_EQ(line.X2(), p.x2 * twip) << p.line;
    EXPECT_FLOAT_EQ(line.Y2(), p.y2 * twip) << p.line;
  }
}

TEST_F(RetouchRepair, EachToolSetsUpItsActionPanelShapeAndFrames) {
  Open(6);
  zanButtonPanel& actions = *form.Sample_Action_zanButtonPanel;
  EXPECT_EQ(actions.Get_Selected_Button_ID(), 1);
  EXPECT_EQ(actions.Tooltip(1), "Sample picture");
  EXPECT_EQ(actions.Tooltip(2), "Noise retouching");
  // Action 2 is sampling. The retouching button gives 16 for noise and 15 for blemish and colour
  // shift.
  EXPECT_EQ(fake.ZoomViewAction(), 2);
  EXPECT_EQ(fake.ZoomViewTool(), 8);
  EXPECT_EQ(form.Qualify_Color_Sample_Label->BackColor(), 127u * 0x010101u);
  EXPECT_TRUE(form.Value_Saturation_Ratio_Frame->Visible());
  EXPECT_FALSE(form.Brightness_Scale_Frame->Visible());
  Press(actions, 2);
  EXPECT_EQ(fake.ZoomViewAction(), 16);

  // Red eye, sampling chosen, then blemish: the blemish button goes down and repairs at once.
  form.Retouch_Function_ButtonPressed(4);
  EXPECT_EQ(actions.Tooltip(2), "Redeye retouching");
  // Sampling is chosen on purpose, so that the switch to blemish below has a button to change.
  Press(actions, 1);
  EXPECT_EQ(fake.ZoomViewAction(), 2);
  form.Retouch_Function_ButtonPressed(5);
  EXPECT_EQ(actions.Tooltip(2), "Blemish retouching");
  EXPECT_EQ(actions.Get_Selected_Button_ID(), 2);
  EXPECT_EQ(fake.ZoomViewAction(), 15);
  EXPECT_TRUE(form.Brightness_Scale_Frame->Visible());

  // Red eye, then colour shift: the limits stay, the qualifying colour is grey.
  form.Retouch_Function_ButtonPressed(4);
  form.Retouch_Function_ButtonPressed(9);
  EXPECT_EQ((Arguments{Box(1), Box(2), Box(5)}), (Arguments{"345", "15", "64"}));
  // Centring on the kept limits would give a saturation of 159; the 0 here shows that the grey was
  // set instead.
  EXPECT_EQ(form.Qualifying_Color(), (std::array<std::int32_t, 6>{127, 127, 127, 0, 0, 127}));
  EXPECT_TRUE(form.Hue_Offset_SatVal_Scale_Frame->Visible());
  EXPECT_FALSE(form.Value_Saturation_Ratio_Frame->Visible());
  Press(actions, 2);
  EXPECT_EQ(fake.ZoomViewAction(), 15);

  // The polyline: tool 4 at once, the action kept, and the choice kept across tools.
  Press(*form.Redeye_Blemish_Noise_Tools_zanButtonPanel, 3);
  EXPECT_EQ(fake.ZoomViewTool(), 4);
  EXPECT_EQ(fake.ZoomViewAction(), 15);
  form.Retouch_Function_ButtonPressed(4);
  // A tool's set-up must leave the chosen shape alone, and so must the change to sampling below.
  EXPECT_EQ(fake.ZoomViewTool(), 4);
  Press(actions, 1);
  EXPECT_EQ(fake.ZoomViewTool(), 4);
}

TEST_F(RetouchRepair, TheRedeyeBrushReachesTheViewOnlyAtASetUp) {
  Open(4);
  EXPECT_EQ(form.Redeye_Brush_Profile_zanButtonPanel->Get_Selected_Button_ID(), 1);
  EXPECT_EQ(form.Redeye_Brush_Opacity_zanSlider->Value(), 100);
  EXPECT_EQ(form.Redeye_Brush_Hardness_zanSlider->Value(), 95);
  EXPECT_EQ(Last("set_BrushProfile"), Arguments{"1"});
  // The view takes bytes: 100 % becomes 255, and 95 % becomes 242.25, rounded to 242.
  EXPECT_EQ(Last("set_BrushOpacity"), Arguments{"255"});
  EXPECT_EQ(Last("set_BrushHardness"), Arguments{"242"});

  // Forgets the calls of the set-up, so the empty lists below speak for the two changes alone.
  fake.Clear_Calls();
  form.Redeye_Brush_Hardness_zanSlider->set_Value(10);
  Press(*form.Redeye_Brush_Profile_zanButtonPanel, 4);
  EXPECT_TRUE(fake.Calls_Of("set_BrushHardness").empty());
  EXPECT_TRUE(fake.Calls_Of("set_BrushProfile").empty());

  // The next set-up resets the brush: round, full opacity, 95 % of the hardness's maximum.
  form.Redeye_Brush_Hardness_zanSlider->set_Max(255);
  // The reset follows the slider's range: 95 % of 255 is 242.25, held as 242, where a fixed 95
  // would fail.
  form.Retouch_Function_ButtonPressed(5);
  EXPECT_EQ(form.Redeye_Brush_Hardness_zanSlider->Value(), 242);
  EXPECT_EQ(form.Redeye_Brush_Profile_zanButtonPanel->Get_Selected_Button_ID(), 1);
  EXPECT_EQ(Last("set_BrushProfile"), Arguments{"1"});
}

// The window on its real view, over a red disc on grey.
class RetouchRepairStrokes : public platform::test::FormsTest {
 protected:
  static constexpr int Width = 64, Height = 48, Disc_X = 32, Disc_Y = 24, Radius = 12;
  // Both the drawing of the picture and the check of the result use this test, so they agree on
  // each edge pixel.
  static bool In_Disc(int x, int y) {
    return (x - Disc_X) * (x - Disc_X) + (y - Disc_Y) * (y - Disc_Y) <= Radius * Radius;
  }
  // Writes the disc over the host's picture file before any test opens the window, which then
  // reads it from disk.
  RetouchRepairStrokes() {
    Set_Design_Size(800, 600, 12);
    platform::HBITMAP disc =
        testing::Make_Bitmap(Width, Height, 3, [](std::int32_t x, std::int32_t y) {
          return In_Disc(x, y) ? testing::RGB{220, 30, 30} : testing::RGB{128, 128, 128};
        });
    std::int32_t size = 0;
    const bool written =
        Save_Bitmap(disc, program.paths[0], Image_Type_TIFF, "", "", "", 72, 72, size, -1);
    Delete_Bitmap(disc);
    // Not fatal, since gtest's fatal checks cannot be used in a constructor.
    EXPECT_TRUE(written);
  }
  ~RetouchRepairStrokes() override {
    if (!form.Loaded()) return;
    // An answer is scripted only while patches remain, as after a test that stopped before its
    // undo.
    if (form.Patches().Return_PatchCount() > 0) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    form.Unload();
  }
  zanZoom& view() { return *form.Preview_zanZoom; }
  // Aims at the middle of a picture pixel, so that rounding to a control pixel does not slip onto
  // a neighbour.
  QPoint At(int x, int y) {
    return {static_cast<int>(std::floor(view().ControlX(static_cast<float>(x) + 0.5f))),
            static_cast<int>(std::floor(view().ControlY(static_cast<float>(y) + 0.5f)))};
  }
  void Drag(int x1, int y1, int x2, int y2) {
    platform::test::mouse(view(), QEvent::MouseMove, At(x1, y1), 0);
    platform::test::mouse(view(), QEvent::MouseButtonPress, At(x1, y1), 1);
    for (int step = 1; step <= 8; ++step) {
      // Multiplying before dividing keeps the steps even and makes step 8 land exactly on the end
      // point.
      platform::test::mouse(view(), QEvent::MouseMove,
                            At(x1 + (x2 - x1) * step / 8, y1 + (y2 - y1) * step / 8), 1);
    }
    platform::test::mouse(view(), QEvent::MouseButtonRelease, At(x2, y2), 1);
  }
  std::vector<std::int32_t> Shown() {
    return testing::Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID));
  }

  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.tif", .width = Width, .height = Height, .type = Image_Type_TIFF}}};
  Retouch_Form form{program.form};
};

TEST_F(RetouchRepairStrokes, AnEllipseOverARedDiscDarkensItsRedAndLeavesTheGrey) {
  form.Retouch_Dialog(4, {program.Key(1)});
  const std::vector<std::int32_t> fixture = Shown();
  // The list has one entry ahead of the pixels, which is why the lookup below adds 1. Fatal, as
  // that lookup is unchecked.
  ASSERT_EQ(fixture.size(), 1u + Width * Height);
  // The box runs from (14, 6) to (50, 42), 6 pixels clear of the disc on each side. Grey therefore
  // lies inside the stroke too, and only its saturation of 0, below the blend minimum of 54, keeps
  // it unchanged.
  Drag(Disc_X - 18, Disc_Y - 18, Disc_X + 18, Disc_Y + 18);
  const std::vector<std::int32_t> repaired = Shown();
  const auto at = [](const std::vector<std::int32_t>& pixels, int x, int y) {
    return pixels[1 + static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)];
  };
  // Here red sits in bits 16 to 23, unlike in the label's colour number.
  const auto red = [](std::int32_t rgb) { return (rgb >> 16) & 255; };
  std::int32_t darkened = 0, grey_changed = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (In_Disc(x, y)) {
        if (red(at(repaired, x, y)) < red(at(fixture, x, y))) ++darkened;
      } else if (at(repaired, x, y) != at(fixture, x, y)) {
        ++grey_changed;
      }
    }
  }
  // A scale of -85 % would take red from 220 to about 33, well under the half asked for.
  EXPECT_LT(red(at(repaired, Disc_X, Disc_Y)), red(at(fixture, Disc_X, Disc_Y)) / 2)
      << "the disc's middle darkens by the brightness scale";
  // The disc has roughly 450 pixels (pi * 12 * 12), so the bound leaves room for a weaker effect
  // at the stroke's or disc's edge.
  EXPECT_GT(darkened, 300);
  EXPECT_EQ(grey_changed, 0);
  EXPECT_EQ(form.Patches().Return_PatchCount(), 1);
  // Undo must bring back each pixel exactly, not just nearly.
  form.Save_Undo_ButtonPressed(5);
  EXPECT_EQ(Shown(), fixture);
}

}  // namespace
}  // namespace korvo
