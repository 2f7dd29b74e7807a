// Colour correction offscreen over pictures of known colours: the entry, the graph's mouse
// opening states only for drags that change a curve, the picture mapped through the curves,
// the point, area and shadow samples, Undo and Redo of the curve states, and a fresh start on
// every picture.
#include <QEvent>
#include <QPoint>
#include <cmath>
#include <gtest/gtest.h>

#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/tone_curve.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/testing/zoom_view_fixture.h"

namespace korvo {
namespace {

using testing::RGB;

// Three bands: a quarter black, a quarter without red, half a warm brown.
RGB Banded(std::int32_t x, std::int32_t) {
  if (x < 10) return {0, 0, 0};
  if (x < 20) return {0, 200, 200};
  return {200, 100, 50};
}
// Left half at level 100, right half at level 0.
RGB Halves(std::int32_t x, std::int32_t) { return x < 20 ? RGB{100, 100, 100} : RGB{0, 0, 0}; }
RGB Dull_Orange(std::int32_t, std::int32_t) { return {150, 100, 50}; }

const std::vector<Image_Point> Left_Box = {{2, 2}, {15, 2}, {15, 15}, {2, 15}, {2, 2}};
const std::vector<Image_Point> Right_Box = {{24, 2}, {37, 2}, {37, 15}, {24, 15}, {24, 2}};

// The picture mapped as the current curve state says, by the library alone.
std::vector<std::int32_t> Mapped_By_Library(platform::HBITMAP picture) {
  Level_Table red{}, green{}, blue{}, luminance{};
  const std::int32_t state = Map_History_Index();
  Build_Map_Table(state, Map_Channel_Red, Map_Channel_All, red);
  Build_Map_Table(state, Map_Channel_Green, Map_Channel_All, green);
  Build_Map_Table(state, Map_Channel_Blue, Map_Channel_All, blue);
  Build_Map_Table(state, Map_Channel_Luminance, 0, luminance);
  testing::Owned mapped{Create_RGB_Luminance_Table_Mapped_Bitmap(picture, 15, red, green, blue, luminance)};
  return testing::Bitmap_Pixels(mapped.handle);
}

Map_Curve Curve_Of(std::int32_t channel) {
  Map_Curve points;
  std::int32_t count = 0;
  Get_Map_Points(channel, points, count);
  return points;
}

class Curves : public testing::Exact_Picture_Window {
 protected:
  explicit Curves(const testing::Pixel_Rule& rule = Banded) : Exact_Picture_Window(40, 20, rule) {
    window->Picture_Color_Correct_Dialog(program.Keys());
  }
  platform::PictureBox& Graph() { return *window->Map_Picture; }
  // The graph's pixel of an input level on the handle row under the histogram strip.
  QPoint Handle_At(std::int32_t level) {
    const float width = std::round(Graph().ScaleWidth());
    const float height = std::round(Graph().ScaleHeight());
    return {static_cast<int>(std::lround(static_cast<float>(level) * (width - 6) / 255 + 5)),
            static_cast<int>(height) - 3};
  }
  void Mouse(QEvent::Type type, QPoint at, int button) {
    platform::test::mouse(Graph(), type, at, button);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, 1);
    Mouse(QEvent::MouseMove, to, 1);
    Mouse(QEvent::MouseButtonRelease, to, 1);
  }
  std::string Readout() {
    return window->Range_Lo_Label->Caption() + " | " + window->Range_Hi_Label->Caption();
  }
  std::vector<std::int32_t> Shown() {
    return testing::Bitmap_Pixels(window->View().BitmapHandle(Image_Layer_ID));
  }
};

TEST_F(Curves, EnteringShowsAllComponentsOverTheirHistogram) {
  EXPECT_EQ(window->Caption().rfind("Korvo Color Correct", 0), 0) << window->Caption();
  EXPECT_TRUE(window->RGB_Correct_Option->Value());
  EXPECT_EQ(window->Return_Correct_Channel(), Map_Channel_All);
  EXPECT_EQ(Map_Channel(), Map_Channel_All);
  EXPECT_EQ(Map_History_Count(), 1);
  EXPECT_TRUE(window->Map_Picture->Visible());
  EXPECT_FALSE(window->Undo_Command->Enabled());
  // A quarter of the picture is black: the shadow readout counts it.
  EXPECT_EQ(Readout(), "B (0, 25.0%) | W (255, 0.0%)");
  platform::test::click(*window->Red_Correct_Option);
  EXPECT_EQ(Map_Channel(), Map_Channel_Red);
  EXPECT_EQ(Readout(), "B (0, 50.0%) | W (255, 0.0%)") << "half the picture has no red";
}

TEST_F(Curves, OnlyADragThatChangesACurveOpensAStateAndMapsThePicture) {
  const std::vector<std::int32_t> original = Shown();
  // A click without moving, and a drag that holds nothing.
  Mouse(QEvent::MouseButtonPress, Handle_At(0), 1);
  Mouse(QEvent::MouseButtonRelease, Handle_At(0), 1);
  EXPECT_EQ(Map_History_Count(), 1);
  Drag({60, 40}, {80, 60});
  EXPECT_EQ(Map_History_Count(), 1);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  // A release that follows no press on the graph ends no drag.
  Mouse(QEvent::MouseButtonRelease, {60, 40}, 1);
  EXPECT_EQ(Map_History_Count(), 1);

  // The shadow handle dragged to the right.
  Drag(Handle_At(0), Handle_At(60));
  EXPECT_EQ(Map_History_Count(), 2);
  EXPECT_EQ(Map_History_Index(), 2);
  EXPECT_GT(Curve_Of(Map_Channel_All)[1].x, 40);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Result_Bitmap);
  EXPECT_EQ(Shown(), Mapped_By_Library(window->Picture_Bitmap));
  EXPECT_NE(Shown(), original);
  EXPECT_EQ(testing::Bitmap_Pixels(window->Picture_Bitmap), original) << "the picture stays as loaded";
  EXPECT_TRUE(window->Undo_Command->Enabled());
}

class DullOrangeCurves : public Curves {
 protected:
  DullOrangeCurves() : Curves(Dull_Orange) {}
};

TEST_F(DullOrangeCurves, ALuminancePointIsSampledAfterTheColourCurves) {
  // The red curve takes 150 to 200, so the picture reads (200, 100, 50) after it.
  platform::test::click(*window->Red_Correct_Option);
  window->Set_Shadow_Highlight_From_Sample(8, 191, 0, 0);
  ASSERT_EQ(testing::Pixel(window->Result_Bitmap, 3, 3), (RGB{200, 100, 50}));
  platform::test::click(*window->Luminance_Correct_Option);
  platform::test::click(*window->Sample_Range_Check);
  EXPECT_EQ(window->View().ZoomViewTool(), 2);
  platform::test::click(*window->Average_Range_Option[2]);
  platform::HBITMAP result = window->Result_Bitmap;
  const std::int32_t states = Map_History_Count();

  // A click as the view reports it, a small area: at a corner, where the averaged square is
  // cut by the edges.
  window->Dispatch_Shape(1, 0, {{0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 19}});
  EXPECT_EQ(Map_History_Count(), states + 1);
  EXPECT_EQ(Map_Added_Point_Count(), 1);
  EXPECT_EQ(Curve_Of(Map_Channel_Luminance)[2], (Map_Point{124, 124}));
  EXPECT_EQ(window->Result_Bitmap, result) << "adding a point changes no curve";
  EXPECT_NE(Readout().find("RP (124, 124)"), std::string::npos) << Readout();

  // No channel chosen: nothing is sampled.
  window->Luminance_Correct_Option->set_Value(false);
  ASSERT_EQ(window->Return_Correct_Channel(), 0);
  EXPECT_FALSE(window->Add_Curve_Point_From_Sample(5, 5));
  EXPECT_EQ(Map_History_Count(), states + 1);
}

class HalvesCurves : public Curves {
 protected:
  HalvesCurves() : Curves(Halves) {}
};

TEST_F(HalvesCurves, AnAreaSampleAddsThePointsThatClipFivePercentAtEitherEnd) {
  struct Case {
    const char* option;
    const std::vector<Image_Point>* area;
    std::vector<std::uint8_t> added;
  };
  // At level 0 the curve's end already stands there, so only 1 is added.
  const Case cases[] = {{"red", &Left_Box, {99, 101}}, {"all", &Right_Box, {1}}};
  platform::test::click(*window->Rectangle_Range_Check);
  EXPECT_EQ(window->View().ZoomViewTool(), 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    window->Step_Picture(+1);  // the same picture, with fresh curves
    ASSERT_EQ(Map_History_Count(), 1);
    platform::test::click(std::string(c.option) == "red" ? *window->Red_Correct_Option
                                                          : *window->RGB_Correct_Option);
    window->Dispatch_Shape(1, 0, *c.area);
    EXPECT_EQ(Map_History_Count(), 2);
    const Map_Curve curve = Curve_Of(Map_Channel_Current);
    std::vector<std::uint8_t> inner;
    for (std::size_t i = 2; i + 2 < curve.size(); ++i) inner.push_back(curve[i].x);
    EXPECT_EQ(inner, c.added);
  }
  // An outline that holds no pixel changes nothing.
  EXPECT_FALSE(window->Add_Curve_Range_From_Area({{-9, -9}, {-5, -9}, {-5, -5}, {-9, -9}}));
  EXPECT_EQ(Map_History_Count(), 2);
}

TEST_F(Curves, AShadowSampleOnAllComponentsSetsEachColoursOwnShadowAndMapsAtOnce) {
  platform::test::click(*window->Shadow_Set_Check);
  window->Dispatch_Shape(1, 0, {{30, 10}});
  EXPECT_EQ(Map_History_Count(), 2);
  EXPECT_EQ(Curve_Of(Map_Channel_Red)[1].x, 200);
  EXPECT_EQ(Curve_Of(Map_Channel_Green)[1].x, 100);
  EXPECT_EQ(Curve_Of(Map_Channel_Blue)[1].x, 50);
  EXPECT_EQ(Curve_Of(Map_Channel_All)[1].x, 0) << "the all-components curve is not touched";
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(Shown(), Mapped_By_Library(window->Picture_Bitmap));
}

TEST_F(Curves, UndoAndRedoRestoreTheCurvesTheChannelAndItsHistogram) {
  // State 2 on red, state 3 on green, each a shadow sampled from the brown band.
  platform::test::click(*window->Red_Correct_Option);
  platform::test::click(*window->Shadow_Set_Check);
  window->Dispatch_Shape(1, 0, {{30, 10}});
  platform::test::click(*window->Green_Correct_Option);
  window->Dispatch_Shape(1, 0, {{30, 10}});
  ASSERT_EQ(Map_History_Count(), 3);
  const std::vector<std::int32_t> last = Shown();
  EXPECT_EQ(Readout(), "B (100, 75.0%) | W (255, 0.0%)");

  platform::test::click(*window->Undo_Command);
  platform::test::click(*window->Undo_Command);
  EXPECT_EQ(Map_History_Index(), 1);
  EXPECT_TRUE(window->Red_Correct_Option->Value());
  EXPECT_EQ(Map_Channel(), Map_Channel_Red);
  EXPECT_EQ(Curve_Of(Map_Channel_Red)[1].x, 0);
  EXPECT_EQ(Readout(), "B (0, 50.0%) | W (255, 0.0%)");
  EXPECT_EQ(Shown(), testing::Bitmap_Pixels(window->Picture_Bitmap));
  EXPECT_FALSE(window->Undo_Command->Enabled());
  EXPECT_TRUE(window->Redo_Command->Enabled());

  platform::test::click(*window->Redo_Command);
  platform::test::click(*window->Redo_Command);
  EXPECT_EQ(Map_History_Index(), 3);
  EXPECT_TRUE(window->Green_Correct_Option->Value());
  EXPECT_EQ(Curve_Of(Map_Channel_Red)[1].x, 200);
  EXPECT_EQ(Curve_Of(Map_Channel_Green)[1].x, 100);
  EXPECT_EQ(Readout(), "B (100, 75.0%) | W (255, 0.0%)");
  EXPECT_EQ(Shown(), last);
  EXPECT_FALSE(window->Redo_Command->Enabled());
}

class TwoPictureCurves : public platform::test::FormsTest {
 protected:
  TwoPictureCurves()
      : program(env().temp_dir(), {{.name = "a.tif", .width = 40, .height = 20, .type = Image_Type_TIFF},
                                   {.name = "b.tif", .width = 30, .height = 30, .type = Image_Type_TIFF}}) {
    testing::Write_Exact_Picture(program.paths[0], 40, 20, Banded);
    testing::Write_Exact_Picture(program.paths[1], 30, 30, Dull_Orange);
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the file chooser is not used here");
    });
  }
  ~TwoPictureCurves() override {
    testing::Close_Abandoning_Work(*window, script());
  }
  testing::Window_Test_Host program;
  platform::FormPtr<ZoomView_Form> window;
};

TEST_F(TwoPictureCurves, MovingToTheNextPictureAndBackStartsTheCurvesAfresh) {
  window->Picture_Color_Correct_Dialog(program.Keys());
  platform::test::click(*window->Shadow_Set_Check);
  window->Dispatch_Shape(1, 0, {{30, 10}});
  ASSERT_EQ(Map_History_Count(), 2);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  platform::test::click(*window->Next_PA_Command);
  EXPECT_EQ(window->Picture_File_Name, "b.tif");
  EXPECT_EQ(Map_History_Count(), 1);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  platform::test::click(*window->Previous_PA_Command);
  EXPECT_EQ(window->Picture_File_Name, "a.tif");
  EXPECT_EQ(Map_History_Count(), 1);
  EXPECT_EQ(Curve_Of(Map_Channel_Red)[1].x, 0);
  EXPECT_FALSE(window->Undo_Command->Enabled());
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
}

}  // namespace
}  // namespace korvo
