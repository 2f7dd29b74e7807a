// Colour balance in the Adjust window offscreen, on the main window's real picture list: the
// variant factors and the reduction of the working copy, the start with no pair chosen, the
// nine cells on the box, variants chosen by mouse releases inside and outside the grid, the
// step, the reset with undo, the scale sliders counting as adjustments, the full-resolution
// result mapping all three channels, and stored scales no table can take.
#include "adjust/color_balance.h"

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/saturation_value.h"
#include "edit_view/zan_zoom.h"
#include "foundation/geometry.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

TEST(ColorBalanceTables, VariantFactorsAndStepEnds) {
  const struct {
    float step;
    std::int32_t k;
    float factor;
  } cases[] = {{0.05f, 0, 1},     {0.05f, 1, 1.05f}, {0.05f, -1, 1 / 1.05f}, {0.05f, 2, 1.1f},
               {1, 1, 2},         {1, -1, 0.5f},     {0.01f, -2, 1 / 1.02f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Balance_Variant_Factor(c.step, c.k), c.factor) << c.step << " " << c.k;
  }
}

TEST(ColorBalanceTables, TheWorkingCopyIsReducedByThePictureAgainstTheCells) {
  // Cells of 100 x 80 screen pixels: 12 cells are 1200 x 960, 6 are 600 x 480, 3 are 300 x 240.
  const struct {
    std::int64_t width, height;
    std::int32_t factor;
  } cases[] = {{6000, 4000, 8}, {1201, 10, 8},  {10, 961, 8},  {1200, 960, 4}, {601, 100, 4},
               {600, 480, 2},   {301, 240, 2},  {300, 241, 2}, {300, 240, 1},  {16, 16, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Balance_Reduction(c.width, c.height, 100, 80), c.factor)
        << c.width << " x " << c.height;
  }
}

TEST(ColorBalanceTables, EachChannelGoesThroughItsOwnScaleAndThePairTakesTheFactors) {
  Level_Table red{}, green{}, blue{};
  Build_Balance_Table(2 * 1.5f, red);
  Build_Balance_Table(0.5f * 0.8f, green);
  Build_Balance_Table(1.2f, blue);
  const Balance_Tables tables = Build_Balance_Tables(3, 1.5f, 0.8f, 1.2f, 2, 0.5f);
  EXPECT_EQ(tables.red, red);
  EXPECT_EQ(tables.green, green);
  EXPECT_EQ(tables.blue, blue);
  // Blue and red: blue across the columns, red along the rows.
  const Balance_Tables blue_red = Build_Balance_Tables(5, 1.5f, 0.8f, 1.2f, 2, 0.5f);
  Build_Balance_Table(0.5f * 1.5f, red);
  Build_Balance_Table(2 * 1.2f, blue);
  EXPECT_EQ(blue_red.red, red);
  EXPECT_EQ(blue_red.blue, blue);
  // v = 128 at scale 2: Round((128 / 255) ^ 0.5 x 255) = 181.
  Build_Balance_Table(2, red);
  EXPECT_EQ(red[128], 181);
  EXPECT_EQ(red[0], 0);
  EXPECT_EQ(red[255], 255);
}

class ColorBalance : public platform::test::FormsTest {
 protected:
  ColorBalance() { Set_Design_Size(800, 600, 12); }
  ~ColorBalance() override {
    if (!form.Loaded()) return;
    if (form.Held_Pictures().Modified_Picture_Count() > 0) {
      script().expect_msgbox("do you wish to abandon adjustments?", platform::vbYes);
    }
    form.Unload();
  }
  Color_Balance_Function& Balance() {
    return *dynamic_cast<Color_Balance_Function*>(form.Functions().Function(6));
  }
  void Open() {
    form.Adjust_Dialog(6, program.Keys());
    platform::test::process_events();  // the grid's Paint after the window is shown
  }
  platform::PictureBox& Grid() { return *form.ColorBalance_Picture; }
  // The centre of the cell in row r and column c (-1 top or left .. 1) in box pixels.
  QPoint Cell(std::int32_t r, std::int32_t c) {
    const int w = Grid().client_width(), h = Grid().client_height();
    return {w * (2 * c + 3) / 6, h * (2 * r + 3) / 6};
  }
  void Release_At(QPoint press, QPoint release) {
    platform::test::mouse(Grid(), QEvent::MouseButtonPress, press, 1);
    platform::test::mouse(Grid(), QEvent::MouseButtonRelease, release, 1);
  }
  void Click_Cell(std::int32_t r, std::int32_t c) { Release_At(Cell(r, c), Cell(r, c)); }
  // A click on the axis panel's button 1 red and green, 2 green and blue, 3 blue and red.
  void Choose_Pair(std::int32_t button) {
    zanButtonPanel& panel = *form.ColorBalance_Select_zanButtonPanel;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(button, left, top, right, bottom);
    platform::test::click(panel, QPoint((left + right) / 2, (top + bottom) / 2));
    ASSERT_EQ(panel.ButtonState(button), 2);
  }
  std::vector<float> Scales() {
    return {Balance().Red_Balance, Balance().Green_Balance, Balance().Blue_Balance};
  }

  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.jpg", .width = 96, .height = 64},
       {.name = "b.jpg", .width = 64, .height = 48, .script = "ColBal(1.2,0.9,1.1)"},
       {.name = "c.jpg", .width = 40, .height = 30, .script = "ColBal(0,-2,1)"}}};
  Adjust_Form form{program.form, {}};
};

TEST_F(ColorBalance, StartsWithNoPairAndTheSameNineCells) {
  Open();
  EXPECT_EQ(Balance().Balance_Axes, 7);
  for (std::int32_t id = 1; id <= 3; ++id) {
    EXPECT_NE(form.ColorBalance_Select_zanButtonPanel->ButtonState(id), 2) << id;
  }
  EXPECT_TRUE(Grid().Visible());
  EXPECT_FALSE(form.Preview_zanZoom->Visible());
  EXPECT_EQ(form.Preview_zanButtonPanel->ButtonState(1), 2);
  EXPECT_TRUE(form.ColorBalance_Reference_zanZoom->ShowOriginal());
  const platform::COLORREF centre = platform::test::backing_pixel(Grid(), Cell(0, 0).x(), Cell(0, 0).y());
  for (std::int32_t r = -1; r <= 1; ++r) {
    for (std::int32_t c = -1; c <= 1; ++c) {
      EXPECT_EQ(platform::test::backing_pixel(Grid(), Cell(r, c).x(), Cell(r, c).y()), centre)
          << r << "," << c;
    }
  }
  EXPECT_EQ(form.History().Depth(), 1);
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), 0);

  // A pair chosen in an earlier use of the function is released when it starts again.
  Choose_Pair(1);
  form.Adjust_Function_ButtonPressed(5);
  form.Adjust_Function_ButtonPressed(6);
  EXPECT_EQ(Balance().Balance_Axes, 7);
  EXPECT_NE(form.ColorBalance_Select_zanButtonPanel->ButtonState(1), 2);
}

TEST_F(ColorBalance, TheNineCellsLieOnTheirGreyBoxes) {
  Open();
  platform::PictureBox& box = Grid();
  const double px = box.px_to_width(1), py = box.px_to_height(1);
  const auto cw = static_cast<std::int64_t>(std::nearbyint(box.ScaleWidth())) / 3;
  const auto ch = static_cast<std::int64_t>(std::nearbyint(box.ScaleHeight())) / 3;
  const auto pixel = [](std::int64_t units, double per_px) {
    return static_cast<int>(std::lround(static_cast<double>(units) / per_px));
  };
  const auto at = [&box](int x, int y) { return platform::test::backing_pixel(box, x, y); };
  // The 3 x 2 picture is wider than a cell: it touches its box's sides and leaves the grey box
  // showing above and below it. The last two pixels of each cell are the grid's back.
  for (std::int64_t i = 1; i >= -1; --i) {
    for (std::int64_t j = -1; j <= 1; ++j) {
      SCOPED_TRACE(::testing::Message() << "cell " << i << "," << j);
      const int left = pixel((j + 1) * cw, px), right = pixel((j + 2) * cw, px);
      const int top = pixel((1 - i) * ch, py), bottom = pixel((2 - i) * ch, py);
      const int middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
      EXPECT_EQ(at(left, top), 0xB3B3B3u);
      EXPECT_EQ(at(middle_x, bottom - 4), 0xB3B3B3u);
      EXPECT_EQ(at(right - 1, middle_y), 0xC0C0C0u);
      EXPECT_EQ(at(middle_x, bottom - 1), 0xC0C0C0u);
      EXPECT_NE(at(middle_x, middle_y), 0xB3B3B3u);
      EXPECT_NE(at(middle_x, middle_y), 0xC0C0C0u);
    }
  }
}

TEST_F(ColorBalance, AChosenVariantBecomesTheCentre) {
  Open();
  Choose_Pair(1);
  EXPECT_EQ(Balance().Balance_Axes, 3);
  EXPECT_FLOAT_EQ(Balance().Color_Balance_Step(), 0.05f);
  Click_Cell(-1, 1);  // top right: red x 1.05, green x 1.05
  EXPECT_EQ(Scales(), (std::vector<float>{1.05f, 1.05f, 1}));
  for (zanSlider* slider :
       {Balance().Red_Scale_zanSlider.get(), Balance().Green_Scale_zanSlider.get()}) {
    EXPECT_EQ(slider->Value(), 2);
    EXPECT_NE(slider->Legend().Caption().find(" 1.05"), std::string::npos) << slider->Legend().Caption();
  }
  EXPECT_EQ(Balance().Red_Scale_zanSlider->Legend().Caption(), "Red:  1.05");
  EXPECT_EQ(Balance().Blue_Scale_zanSlider->Value(), 0);
  EXPECT_EQ(form.History().Depth(), 2);
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), 1);
  EXPECT_EQ(form.Held_Pictures().Uncommitted_Count(), 1);

  // The centre records a state and counts, the scales stay.
  Click_Cell(0, 0);
  EXPECT_EQ(Scales(), (std::vector<float>{1.05f, 1.05f, 1}));
  EXPECT_EQ(form.History().Depth(), 3);
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), 2);

  // Green and blue: green across, blue along; bottom left divides both.
  Choose_Pair(2);
  Click_Cell(1, -1);
  EXPECT_FLOAT_EQ(Balance().Green_Balance, 1.05f / 1.05f);
  EXPECT_FLOAT_EQ(Balance().Blue_Balance, 1 / 1.05f);
  // Blue and red: blue across, red along.
  Choose_Pair(3);
  Click_Cell(-1, -1);
  EXPECT_FLOAT_EQ(Balance().Red_Balance, 1.05f * 1.05f);
  EXPECT_FLOAT_EQ(Balance().Blue_Balance, 1 / 1.05f / 1.05f);
}

TEST_F(ColorBalance, CornerClicksStopAtTheScaleEnds) {
  Open();
  Choose_Pair(1);
  Balance().ColorBalance_Step_zanSlider->set_Value(100);
  EXPECT_NE(Balance().ColorBalance_Step_zanSlider->Legend().Caption().find("100%"), std::string::npos);
  Click_Cell(-1, 1);
  EXPECT_EQ(Scales(), (std::vector<float>{2, 2, 1}));
  Click_Cell(1, -1);
  EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1}));
  for (int i = 0; i < 6; ++i) Click_Cell(-1, 1);
  EXPECT_EQ(Scales(), (std::vector<float>{9.9f, 9.9f, 1}));
  EXPECT_EQ(Balance().Red_Scale_zanSlider->Value(), 100);
  for (int i = 0; i < 12; ++i) Click_Cell(1, -1);
  EXPECT_EQ(Scales(), (std::vector<float>{0.1f, 0.1f, 1}));
  EXPECT_EQ(Balance().Green_Scale_zanSlider->Value(), -100);
}

TEST_F(ColorBalance, AReleaseOutsideTheBoxReachesPastTheGrid) {
  Open();
  Choose_Pair(1);
  const QPoint centre = Cell(0, 0);
  // Just right of the box: column 2, red x (1 + 0.05 x 2).
  Release_At(centre, {Grid().client_width() + Grid().client_width() / 6, centre.y()});
  EXPECT_FLOAT_EQ(Balance().Red_Balance, 1.1f);
  EXPECT_FLOAT_EQ(Balance().Green_Balance, 1);
  // Far below it: row 5, green / (1 + 0.05 x 5).
  Release_At(centre, {centre.x(), 2 * Grid().client_height() + 5});
  EXPECT_FLOAT_EQ(Balance().Green_Balance, 1 / 1.25f);
}

TEST_F(ColorBalance, WithoutAPairAClickOnlyExplains) {
  Open();
  script().expect_msgbox("You must select one of the three color balance options at left.",
                         platform::vbOK);
  Click_Cell(-1, 1);
  EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(form.History().Depth(), 1);
  EXPECT_EQ(form.Held_Pictures().Preview_Count(), 0);
}

TEST_F(ColorBalance, ResetRecordsAStateThatUndoTakesBack) {
  Open();
  Choose_Pair(1);
  Click_Cell(-1, 1);
  Click_Cell(-1, 1);
  const std::vector<float> before = Scales();
  const std::int32_t depth = form.History().Depth();
  platform::test::click(*Balance().Reset_ColorBalance_Command);
  EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1}));
  for (zanSlider* s : {Balance().Red_Scale_zanSlider.get(), Balance().Green_Scale_zanSlider.get(),
                       Balance().Blue_Scale_zanSlider.get()}) {
    EXPECT_EQ(s->Value(), 0);
  }
  EXPECT_EQ(form.History().Depth(), depth + 1);
  form.Save_Undo_ButtonPressed(6);
  // The state holds the scales as the item writes them.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(Scales()[i], before[i], 1e-4) << i;
  EXPECT_EQ(Balance().Red_Scale_zanSlider->Value(),
            Factor_To_Slider_Position(before[0], -100, 100));
  EXPECT_EQ(Balance().Balance_Axes, 3);
  form.Save_Undo_ButtonPressed(7);
  EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1}));
}

TEST_F(ColorBalance, TheResultMapsAllThreeChannelsByTheirScales) {
  Open();
  form.Switch_Picture(2);
  EXPECT_EQ(Scales(), (std::vector<float>{1.2f, 0.9f, 1.1f}));
  Choose_Pair(1);
  const Balance_Tables tables = Build_Balance_Tables(7, 1.2f, 0.9f, 1.1f, 1, 1);
  const platform::HBITMAP expected =
      Create_Table_Mapped_Bitmap(form.Held_Pictures().Original(), 7, tables.red, tables.green,
                                 tables.blue);
  ASSERT_NE(form.Held_Pictures().Adjusted(), nullptr);
  EXPECT_EQ(testing::Bitmap_Pixels(form.Held_Pictures().Adjusted()), testing::Bitmap_Pixels(expected));
  platform::HBITMAP made = expected;
  Delete_Bitmap(made);
  // The reference view shows that result.
  EXPECT_EQ(form.ColorBalance_Reference_zanZoom->BitmapHandle(Image_Layer_ID),
            form.Held_Pictures().Adjusted());
}

TEST_F(ColorBalance, AScaleSliderChangeIsAskedAboutWhenLeaving) {
  Open();
  Balance().Green_Scale_zanSlider->set_Value(20);
  EXPECT_FLOAT_EQ(Balance().Green_Balance, Slider_Position_To_Factor(-100, 100, 20));
  EXPECT_EQ(form.History().Depth(), 2);
  EXPECT_EQ(form.Held_Pictures().Uncommitted_Count(), 1);
  script().on_modal<Message_Response_Form>(
      [](Message_Response_Form& f) { platform::test::click(*f.Commit_Cancel_Command); });
  form.Switch_Picture(2);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 1);
}

TEST_F(ColorBalance, StoredScalesNoTableTakesLoadAsTheLowest) {
  Open();
  form.Switch_Picture(3);
  EXPECT_EQ(form.Held_Pictures().Current_Index(), 3);
  EXPECT_EQ(Scales(), (std::vector<float>{0.1f, 0.1f, 1}));
  EXPECT_EQ(Balance().Red_Scale_zanSlider->Value(), -100);
  EXPECT_EQ(Balance().Green_Scale_zanSlider->Value(), -100);
  EXPECT_NE(form.Held_Pictures().Adjusted(), nullptr);
  EXPECT_EQ(Balance().Build_Item(), "ColBal(0.1,0.1,1)");
}

}  // namespace
}  // namespace korvo
