/*
 * Drives the tone curve graph through its public calls and compares the drawn pixels, the curve
 * points and the grab and drag states with values worked out by hand. The fixture loads a form,
 * attaches its picture box, resets the history and sets a small grey histogram, in that order;
 * tests then set a curve, press, move and read back. Attached box, curves, histogram and drag live
 * in module-level state that outlasts a test, so the fixture detaches the box at the end. Most
 * mouse tests call the graph directly, and the last one goes through the form's event handlers.
 */
#include "picture_ops/graph/tone_curve_graph.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_ops/graph/testing/graph_host.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/tone_curve.h"
#include "platform/core/colors.h"
#include "platform/forms/cursors.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;
using testing::Graph_Host_Form;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
// The colour of a handle or marker that is not held, on the luminance channel the fixture starts
// with.
constexpr COLORREF Handle = RGB(128, 255, 255);
// The held colour of the luminance channel; it is not the same on all channels.
constexpr COLORREF Held = RGB(255, 0, 0);

// A grey picture of one byte per pixel whose pixels take the levels in order, `count` of each.
struct Level_Run {
  std::uint8_t level;
  // The counts should add up to width * height: if they fall short the last level fills the
  // remaining pixels, and any surplus is never reached.
  std::int32_t count;
};
// Fills the pixels row by row from the top, going on to the next run when the current one is used
// up. Runs with a count of 0 are skipped, and without any runs the whole picture is level 0. The
// caller owns the returned handle; the tests here hand it to testing::Owned.
platform::HBITMAP Grey_Picture(std::int32_t width, std::int32_t height, std::vector<Level_Run> runs) {
  platform::HBITMAP handle = Create_Empty_Bitmap(width, height, 1);
  platform::Bitmap& bitmap = testing::Object(handle);
  std::size_t run = 0;
  std::int32_t left = runs.empty() ? 0 : runs[0].count;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      while (left == 0 && run + 1 < runs.size()) left = runs[++run].count;
      // The emptiness test comes first because runs[run] would be out of bounds without runs. Once
      // the last run is used up, left drops below 0 and the loop above no longer looks for a next
      // run.
      row[x] = runs.empty() ? 0 : runs[run].level;
      --left;
    }
  }
  return handle;
}

class ToneCurveGraph : public platform::test::FormsTest {
 protected:
  // Detaches the box before unloading its form, so the module-level graph state does not keep a
  // box whose form is going away. A test that never called Attach has no form to unload.
  ~ToneCurveGraph() override {
    Set_Map_Picture({});
    if (form_) form_->Unload();
  }

  // Shows a graph W x H pixels large on the luminance channel, with the histogram of 64 grey
  // pixels (one bar at level 128), so every test starts from the same strip.
  void Attach(int width = 261, int height = 301) {
    // A test may attach several times with different sizes, so the earlier form is unloaded before
    // it is replaced.
    if (form_) form_->Unload();
    form_ = std::make_unique<Graph_Host_Form>(width, height);
    // Loading creates the controls, so Map_Picture can be attached only after this.
    form_->Load();
    Set_Map_Picture(form_->Map_Picture);
    Reset_Map_History(Map_Channel_Luminance);
    testing::Owned grey(Grey_Picture(8, 8, {{128, 64}}));
    Set_Map_Histogram(grey.get(), 8);
    Refresh_Map_Picture();
  }
  platform::PictureBox& Box() { return *form_->Map_Picture; }
  // Box coordinates with (0, 0) at the top left, so a higher output level has a smaller y.
  COLORREF Pixel(int x, int y) { return platform::test::backing_pixel(Box(), x, y); }

  // The points of the current channel as a copy: index 0 and the last are the anchors, index 1 the
  // shadow handle, the last but one the highlight handle, and inner point k stands at index k + 1.
  static Map_Curve Curve() {
    Map_Curve points;
    std::int32_t count = 0;
    Get_Map_Points(Map_Channel_Current, points, count);
    return points;
  }
  // Replaces the current channel's points and redraws. It opens no history state, which the
  // history count in the last test relies on.
  static void Set_Curve(const Map_Curve& points) {
    Set_Map_Points(Map_Channel_Current, points, static_cast<std::int32_t>(points.size()));
    Refresh_Map_Picture();
  }
  // These four call the graph itself, with 1 for the left button and 0 for none, and so bypass the
  // form's handlers and their history states.
  static bool Down(float x, float y) { return Map_Picture_Mouse_Down(1, 0, x, y); }
  static bool Drag_To(float x, float y) { return Map_Picture_Mouse_Move(1, 0, x, y); }
  static bool Hover(float x, float y) { return Map_Picture_Mouse_Move(0, 0, x, y); }
  static bool Up(float x, float y) { return Map_Picture_Mouse_Up(1, 0, x, y); }

  // Null until the first Attach; Box() and Pixel() need it set.
  std::unique_ptr<Graph_Host_Form> form_;
};

// ---- drawing ----

TEST_F(ToneCurveGraph, OnePixelPerLevelPlacesRampsCurveAndFrame) {
  Attach(261, 301);  // the square is 255 pixels: one per level
  // With one pixel per level, input level v lies at x = 5 + v and output level v at y = 255 - v.
  // Level 128 on the straight curve is therefore (5 + 128, 255 - 128) = (133, 127).
  struct Case {
    const char* what;
    int x, y;
    COLORREF color;
  } const cases[] = {
      {"curve at level 128", 133, 127, RGB(64, 64, 64)},
      {"curve at level 0", 5, 255, RGB(64, 64, 64)},
      {"beside the curve", 133, 126, White},
      {"input ramp at level 128, top row", 133, 256, RGB(128, 128, 128)},
      {"input ramp at level 128, bottom row", 133, 261, RGB(128, 128, 128)},
      {"input ramp at level 255", 260, 258, RGB(255, 255, 255)},
      {"the strip's frame below the input ramp", 133, 262, Black},
      {"output ramp at level 128, left", 0, 127, RGB(128, 128, 128)},
      {"output ramp at level 128, right", 4, 127, RGB(128, 128, 128)},
      {"output ramp at level 255", 2, 0, RGB(255, 255, 255)},
      {"corner, top left", 0, 255, Black},
      {"corner, bottom right", 5, 261, Black},
      {"frame, left", 5, 100, Black},
      {"frame, top", 100, 0, Black},
      {"frame, right", 260, 100, Black},
      {"frame, bottom", 100, 255, Black},
      {"inside the square", 100, 100, White},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.what;
}

TEST_F(ToneCurveGraph, ChannelsDrawInTheirOwnColours) {
  Attach(261, 301);
  struct Case {
    std::int32_t channel;
    COLORREF curve, ramp_128;
  } const cases[] = {
      {Map_Channel_Red, RGB(128, 0, 0), RGB(128, 0, 0)},
      {Map_Channel_Green, RGB(0, 128, 0), RGB(0, 128, 0)},
      {Map_Channel_Blue, RGB(0, 0, 128), RGB(0, 0, 128)},
      {Map_Channel_All, RGB(64, 64, 64), RGB(128, 128, 128)},
  };
  // All three pixels stand for level 128: (133, 127) on the straight curve, (133, 258) in the
  // input ramp and (2, 127) in the output ramp. The curve of the combined channel is darker than
  // its ramp, while a single colour uses the same shade for both.
  for (const Case& c : cases) {
    Set_Map_Channel(c.channel);
    Refresh_Map_Picture();
    EXPECT_EQ(Pixel(133, 127), c.curve) << c.channel;
    EXPECT_EQ(Pixel(133, 258), c.ramp_128) << c.channel;
    EXPECT_EQ(Pixel(2, 127), c.ramp_128) << c.channel;
  }
}

TEST_F(ToneCurveGraph, HandlesAndMarkersShowWhatIsHeld) {
  Attach(261, 301);
  // Five points give one inner point. The shadow handle is at x = 5 + 40 = 45, the highlight
  // handle at 5 + 200 = 205 and the inner point at (5 + 100, 255 - 150) = (105, 105).
  Set_Curve({{0, 0}, {40, 0}, {100, 150}, {200, 255}, {255, 255}});
  // Shadow handle at x = 45: a box from (43, 295) to (47, 299) and a line up to row 263.
  EXPECT_EQ(Pixel(43, 297), Handle);
  EXPECT_EQ(Pixel(45, 263), Handle);
  EXPECT_EQ(Pixel(45, 262), Black);  // the strip's frame
  EXPECT_EQ(Pixel(205, 299), Handle);
  // The inner point (100, 150) at (105, 105): lines to the bottom of the square and to its left.
  EXPECT_EQ(Pixel(105, 200), Handle);
  EXPECT_EQ(Pixel(50, 105), Handle);
  EXPECT_EQ(Pixel(103, 257), Handle);  // its box below the square
  EXPECT_EQ(Pixel(1, 107), Handle);    // its box in the output ramp

  // The grab state alone decides which handle is drawn as held, so moving it must recolour one
  // handle and give the other its normal colour back.
  Set_Map_Grab_State(Map_Grab_Inner_Base + 1);
  Refresh_Map_Picture();
  EXPECT_EQ(Pixel(105, 200), Held);
  EXPECT_EQ(Pixel(43, 297), Handle);
  Set_Map_Grab_State(Map_Grab_Shadow);
  Refresh_Map_Picture();
  EXPECT_EQ(Pixel(43, 297), Held);
  EXPECT_EQ(Pixel(105, 200), Handle);
  Set_Map_Channel(Map_Channel_Red);  // red's held colour is magenta
  // Set_Curve writes to the current channel, so the points are set again after the switch to red.
  Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
  Set_Map_Grab_State(Map_Grab_Highlight);
  Refresh_Map_Picture();
  EXPECT_EQ(Pixel(205, 299), RGB(255, 0, 255));
}

// By the same layout that gives a 261-pixel box a 255-pixel square, these widths leave 2, 0 and -5
// pixels, so level scales and column counts reach zero or less.
TEST_F(ToneCurveGraph, NarrowBoxesDrawAndTakeInputWithoutAFault) {
  for (const int width : {8, 6, 1}) {
    Attach(width, 30);
    // An inner point makes the ramp and marker code run too, not just the two handles.
    Add_Map_Point(100);
    testing::Owned picture(Grey_Picture(10, 10, {{128, 100}}));
    Set_Map_Histogram(picture.get(), 8);
    Refresh_Map_Picture();
    // The results are ignored because whether such a small box takes the press does not matter
    // here; the calls only have to return.
    Down(2, 2);
    Drag_To(0, 28);
    Hover(3, 27);
    Up(3, 27);
    // Starting values the getter must not give back, so a call that writes nothing fails the
    // checks below.
    std::uint8_t shadow = 9, highlight = 9;
    float low = -1, high = -1;
    Get_Map_Shadow_Highlight_Levels(shadow, low, highlight, high);
    EXPECT_EQ(shadow, 0) << width;
    EXPECT_EQ(high, 0) << width;
  }
}

TEST_F(ToneCurveGraph, NothingIsDrawnWithoutALoadedBox) {
  // Two cases give no box to draw on: none attached, as here, and one attached whose form has been
  // unloaded, as further down.
  Set_Map_Picture({});
  Reset_Map_History(Map_Channel_Luminance);
  Refresh_Map_Picture();
  EXPECT_FALSE(Down(100, 290));
  EXPECT_FALSE(Hover(100, 290));
  Attach();
  form_->Unload();
  Refresh_Map_Picture();
  EXPECT_FALSE(Down(45, 297));
}

// ---- the histogram strip ----

TEST_F(ToneCurveGraph, ColumnsResampleTheBins) {
  Histogram bins{};
  // Each bin has its own count, so a column shifted by one bin would show.
  for (int i = 0; i < 256; ++i) bins[static_cast<std::size_t>(i)] = 1000 + i;
  const std::vector<std::int64_t> same = Map_Histogram_Columns(bins, 256);
  ASSERT_EQ(same.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(same[static_cast<std::size_t>(i)], 1000 + i);

  // Two columns: the first takes bins 0 to 254, the second bin 255.
  bins.fill(1000);
  // Columns start 255 / (count - 1) bins apart, here 255, and the last one holds bin 255 alone.
  EXPECT_EQ(Map_Histogram_Columns(bins, 2), (std::vector<std::int64_t>{255000, 1000}));
  // Three: a = 0, 127.5, 255; half of bin 127 goes to each side.
  EXPECT_EQ(Map_Histogram_Columns(bins, 3), (std::vector<std::int64_t>{127500, 127500, 1000}));
  // With fewer than two columns there is no distance between column starts to divide by, so the
  // result is empty.
  EXPECT_TRUE(Map_Histogram_Columns(bins, 1).empty());
  EXPECT_TRUE(Map_Histogram_Columns(bins, 0).empty());
}

TEST_F(ToneCurveGraph, ThresholdSearchesForFourToSixClippedColumns) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> columns;
    std::int64_t pixels, threshold;
  } const cases[] = {
      {"five columns above N \\ 64 keep it", {2000, 2000, 2000, 2000, 2000, 900, 10}, 64000, 1000},
      {"four columns above", {1001, 1001, 1001, 1001, 999}, 64000, 1000},
      {"six columns above", {1001, 1001, 1001, 1001, 1001, 1001}, 64000, 1000},
      // 1000, 500, 250, 375, 313, 282, 266, 258, 254, 256 and 255 (the step halves to 1).
      {"all columns alike", std::vector<std::int64_t>(250, 256), 64000, 255},
      {"fewer than 64 pixels", {1, 2, 3}, 6, 1},
      {"no columns", {}, 100, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Map_Histogram_Threshold(c.columns, c.pixels), c.threshold) << c.what;
  }
}

TEST_F(ToneCurveGraph, BarsAreClippedAtTheThresholdAndMarked) {
  // 263 pixels wide: 256 columns, column i is level i at x = 6 + i; 100 rows for the bars.
  const int W = 263, H = 373;
  // Bars stand on rows W + 3 to H - 8, which is 266 to 365, with the clip mark just above them and
  // the baseline just below.
  Attach(W, H);
  // 64,000 pixels; five levels above 1,000 keep the threshold at 1,000.
  testing::Owned picture(Grey_Picture(320, 200, {{10, 2000}, {20, 2000}, {30, 2000}, {40, 2000},
                                                 {50, 2000}, {100, 500}, {110, 53460}, {200, 40}}));
  // Fill levels 110 to 163 with 990 pixels each in place of the one run of 53,460.
  {
    platform::Bitmap& bitmap = testing::Object(picture.get());
    std::int32_t i = 0;
    for (std::int32_t y = 0; y < 200; ++y) {
      std::uint8_t* row = bitmap.row(y);
      for (std::int32_t x = 0; x < 320; ++x, ++i) {
        // The run is 53,460 consecutive pixels, so i % 54 takes each value 53,460 / 54 = 990
        // times. That stays below 1,000, and only the five levels of 2,000 pixels are clipped.
        if (row[x] == 110) row[x] = static_cast<std::uint8_t>(110 + (i % 54));
      }
    }
  }
  Set_Map_Histogram(picture.get(), 8);
  const COLORREF bar = RGB(128, 128, 128), mark = RGB(255, 0, 0);
  // A bar of n pixels below the threshold takes about n * 100 / 1000 rows up from H - 8. For 500
  // pixels that is 50 rows, H - 57 to H - 8, and for 40 pixels 4 rows, H - 11 to H - 8.
  struct Case {
    const char* what;
    int x, y;
    COLORREF color;
  } const cases[] = {
      {"clipped bar, top", 16, W + 3, bar},
      {"clipped bar, bottom", 16, H - 8, bar},
      {"clip mark", 16, W + 2, mark},
      {"500 pixels: 50.5 rows round to 50", 106, H - 57, bar},
      {"above that bar", 106, H - 58, White},
      {"no clip mark below the threshold", 106, W + 2, White},
      {"40 pixels: 4.5 rows round to 4", 206, H - 11, bar},
      {"above the short bar", 206, H - 12, White},
      {"an empty column", 90, H - 8, White},
      {"baseline", 90, H - 7, mark},
      {"grey ramp under column 90", 96, H - 2, RGB(90, 90, 90)},
      {"strip frame, top", 100, W + 1, Black},
      {"strip frame, bottom", 100, H - 1, Black},
      {"strip frame, top right corner", W - 1, W + 1, Black},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.what;
}

TEST_F(ToneCurveGraph, StripColoursFollowTheComponent) {
  const int W = 263, H = 373;
  Attach(W, H);
  // Each colour component has its own level, so a bar at the wrong x shows that the wrong
  // component was counted.
  testing::Owned picture(testing::Make_Solid(8, 8, {100, 150, 200}));
  struct Case {
    std::int32_t component;
    int level;
    COLORREF bar, mark;
  } const cases[] = {
      {1, 100, RGB(255, 0, 0), RGB(0, 0, 255)},
      {2, 150, RGB(0, 255, 0), RGB(255, 0, 0)},
      {4, 200, RGB(0, 0, 255), RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    // There is no refresh after this call: setting the histogram with a component other than 0
    // must redraw the box by itself.
    Set_Map_Histogram(picture.get(), c.component);
    // 64 pixels in one column: the threshold ends at 1 and the bar is clipped.
    EXPECT_EQ(Pixel(6 + c.level, H - 8), c.bar) << c.component;
    EXPECT_EQ(Pixel(6 + c.level, W + 2), c.mark) << c.component;
  }
}

TEST_F(ToneCurveGraph, APictureOfFewerThan64PixelsStillDrawsItsBars) {
  const int W = 263, H = 373;
  Attach(W, H);
  testing::Owned picture(Grey_Picture(6, 6, {{128, 30}, {64, 6}}));
  Set_Map_Histogram(picture.get(), 8);
  EXPECT_EQ(Pixel(6 + 128, H - 8), RGB(128, 128, 128));
  EXPECT_EQ(Pixel(6 + 64, H - 8), RGB(128, 128, 128));
  EXPECT_EQ(Pixel(6 + 64, W + 2), RGB(255, 0, 0));
}

TEST_F(ToneCurveGraph, SharesOfAHugePictureAreExact) {
  Attach();
  struct Case {
    std::uint8_t level;
    float shadow_share, highlight_share;
  } const cases[] = {{0, 100.0f, 0.0f}, {255, 0.0f, 100.0f}, {128, 0.0f, 0.0f}};
  // The handles of a new curve are at 0 and 255, so level 0 counts wholly as shadow, 255 wholly as
  // highlight and 128 as neither. 25,000,000 * 100 is 2,500,000,000, above the signed 32-bit limit
  // of 2,147,483,647.
  for (const Case& c : cases) {
    // 25,000,000 pixels of one level: counts times 100 need more than 32 bits.
    testing::Owned picture(Create_Empty_Bitmap(5000, 5000, 1));
    platform::Bitmap& bitmap = testing::Object(picture.get());
    for (std::int32_t y = 0; y < 5000; ++y) std::memset(bitmap.row(y), c.level, 5000);
    Set_Map_Histogram(picture.get(), 8);
    std::uint8_t shadow = 9, highlight = 9;
    float low = -1, high = -1;
    Get_Map_Shadow_Highlight_Levels(shadow, low, highlight, high);
    EXPECT_EQ(shadow, 0);
    EXPECT_EQ(highlight, 255);
    // The braces turn the level into an int because a std::uint8_t would be printed as a
    // character.
    EXPECT_EQ(low, c.shadow_share) << int{c.level};
    EXPECT_EQ(high, c.highlight_share) << int{c.level};
  }
}

TEST_F(ToneCurveGraph, SharesCountPixelsAtAndBeyondTheHandles) {
  Attach();
  // The picture has 100 pixels, so counts are percentages. Levels 10 and 40 give 20 + 5 = 25 for
  // the shadow and 200 and 250 give 30 + 20 = 50 for the highlight; level 41 lies just outside and
  // must not count.
  testing::Owned picture(Grey_Picture(10, 10, {{10, 20}, {40, 5}, {41, 25}, {200, 30}, {250, 20}}));
  Set_Map_Histogram(picture.get(), 8);
  Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
  std::uint8_t shadow = 0, highlight = 0;
  float low = 0, high = 0;
  Get_Map_Shadow_Highlight_Levels(shadow, low, highlight, high);
  EXPECT_EQ(shadow, 40);
  EXPECT_EQ(highlight, 200);
  EXPECT_FLOAT_EQ(low, 25.0f);
  EXPECT_FLOAT_EQ(high, 50.0f);
}

TEST_F(ToneCurveGraph, ComponentZeroEmptiesTheBinsButKeepsTheCountAndDoesNotRedraw) {
  Attach();
  testing::Owned picture(Grey_Picture(10, 10, {{0, 100}}));
  Set_Map_Histogram(picture.get(), 8);
  // A marker pixel that any redraw would paint over; finding it again shows that component 0 did
  // not draw.
  Box().PSet(100, 100, RGB(1, 2, 3));
  Set_Map_Histogram(picture.get(), 0);
  EXPECT_EQ(Pixel(100, 100), RGB(1, 2, 3));
  EXPECT_FALSE(Compute_Map_Histogram(picture.get()));
  std::uint8_t shadow = 0, highlight = 0;
  float low = -1, high = -1;
  Get_Map_Shadow_Highlight_Levels(shadow, low, highlight, high);
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 0.0f);
  // The strip is still drawn, with the old count and no bars.
  Refresh_Map_Picture();
  EXPECT_EQ(Pixel(100, 262), Black);
  // Where the bottom of the level 0 bar stood before the bins were emptied.
  EXPECT_EQ(Pixel(6, 293), White);
  // A null bitmap changes nothing at all.
  Set_Map_Histogram(picture.get(), 8);
  // With component 8 set again only the null bitmap can make this fail, and the share of 100 read
  // next shows that the bins were kept.
  EXPECT_FALSE(Compute_Map_Histogram(nullptr));
  Get_Map_Shadow_Highlight_Levels(shadow, low, highlight, high);
  EXPECT_EQ(low, 100.0f);
}

// ---- the mouse ----

TEST_F(ToneCurveGraph, APressInARampTakesTheSingleInnerPointWhereverItLies) {
  Attach();
  // On the straight curve the new point is (100, 100), drawn at x = 105 and y = 155. The presses
  // below hit it and both ends of each ramp.
  Add_Map_Point(100);
  for (const float x : {5.0f, 105.0f, 260.0f}) {
    // Cleared each time so that the press itself has to take the point; the held colour then shows
    // that it also redrew.
    Set_Map_Grab_State(Map_Grab_None);
    EXPECT_TRUE(Down(x, 258)) << x;
    EXPECT_EQ(Map_Grab_State(), Map_Grab_Inner_Base + 1) << x;
    EXPECT_EQ(Map_Drag_Mode(), Map_Drag_Input_Level) << x;
    EXPECT_EQ(Pixel(105, 200), Held) << x;
  }
  for (const float y : {0.0f, 155.0f, 255.0f}) {
    Set_Map_Grab_State(Map_Grab_None);
    EXPECT_TRUE(Down(2, y)) << y;
    EXPECT_EQ(Map_Grab_State(), Map_Grab_Inner_Base + 1) << y;
    EXPECT_EQ(Map_Drag_Mode(), Map_Drag_Output_Level) << y;
  }
}

TEST_F(ToneCurveGraph, APressTakesTheNearestInnerPoint) {
  Attach();
  // The inner points are drawn at x = 55, 105 and 185 and at y = 55, 195 and 135. A press at x =
  // 80 is 25 pixels from both the first and the second, and the lower index wins.
  Set_Curve({{0, 0}, {0, 0}, {50, 200}, {100, 60}, {180, 120}, {255, 255}, {255, 255}});
  struct Case {
    const char* what;
    float x, y;
    std::int32_t inner, drag;
  } const cases[] = {
      {"input ramp nearest the first", 60, 258, 1, Map_Drag_Input_Level},
      {"input ramp nearest the second", 90, 258, 2, Map_Drag_Input_Level},
      {"input ramp nearest the third", 250, 258, 3, Map_Drag_Input_Level},
      {"input ramp halfway: the first keeps it", 80, 258, 1, Map_Drag_Input_Level},
      {"output ramp nearest level 200", 3, 50, 1, Map_Drag_Output_Level},
      {"output ramp nearest level 60", 3, 200, 2, Map_Drag_Output_Level},
      {"output ramp nearest level 120", 3, 140, 3, Map_Drag_Output_Level},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Down(c.x, c.y)) << c.what;
    EXPECT_EQ(Map_Grab_State(), Map_Grab_Inner_Base + c.inner) << c.what;
    EXPECT_EQ(Map_Drag_Mode(), c.drag) << c.what;
  }
}

TEST_F(ToneCurveGraph, PressesOutsideEveryZoneTakeNothing) {
  Attach();
  Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
  // A grab set beforehand shows that a press that hits nothing leaves the held handle alone and
  // only ends the drag.
  Set_Map_Grab_State(Map_Grab_Highlight);
  struct Case {
    const char* what;
    float x, y;
  } const cases[] = {
      {"handle row, 4 pixels from the shadow handle", 49, 297},
      {"inside the square", 100, 100},
      {"input ramp without inner points", 100, 258},
      {"output ramp without inner points", 2, 100},
      {"the strip above the handle row", 45, 280},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Down(c.x, c.y)) << c.what;
    EXPECT_EQ(Map_Drag_Mode(), Map_Drag_None) << c.what;
    EXPECT_EQ(Map_Grab_State(), Map_Grab_Highlight) << c.what;
  }
}

TEST_F(ToneCurveGraph, HandlesStopOneLevelInsideTheAnchors) {
  Attach();
  // A handle stays strictly between its anchor and the other handle: the shadow goes from 1 to 200
  // - 1 = 199, the highlight from 40 + 1 = 41 to 254. A move to x = 250 asks for level 245 and is
  // cut to 199.
  struct Case {
    const char* what;
    float press_x, to_x;
    std::size_t point;
    std::uint8_t level;
  } const cases[] = {
      {"shadow fully left", 45, 5, 1, 1},
      {"highlight fully right", 205, 260, 2, 254},
      {"shadow to level 100", 45, 105, 1, 100},
      {"shadow past the highlight", 45, 250, 1, 199},
      {"highlight past the shadow", 205, 10, 2, 41},
  };
  for (const Case& c : cases) {
    Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
    ASSERT_TRUE(Down(c.press_x, 297)) << c.what;
    EXPECT_TRUE(Drag_To(c.to_x, 297)) << c.what;
    EXPECT_EQ(Curve()[c.point].x, c.level) << c.what;
    EXPECT_EQ(Curve()[c.point].y, c.point == 1 ? 0 : 255) << c.what;
    // The release ends this drag, and it returns false because the curve does not change.
    EXPECT_FALSE(Up(c.to_x, 297)) << c.what;
  }
}

TEST_F(ToneCurveGraph, InnerPointsStopOneLevelBeforeTheirNeighbours) {
  Attach();
  // The segment between the inner points rises (200 - 50) / (150 - 100) = 3 levels per input
  // level. Dragging along the input ramp thus gives 50 + 20 * 3 = 110 at level 120 and 50 + 1 * 3
  // = 53 at level 101. Dragging an output level keeps x and may pass the neighbour's output level.
  const Map_Curve start{{0, 0}, {0, 0}, {100, 50}, {150, 200}, {255, 255}, {255, 255}};
  struct Case {
    const char* what;
    float press_x, press_y, to_x, to_y;
    Map_Point first, second;
  } const cases[] = {
      // The point slides along the curve as it stood: level 149 of the old curve is 197.
      {"first dragged across the second", 105, 258, 220, 258, {149, 197}, {150, 200}},
      {"second dragged across the first", 155, 258, 20, 258, {100, 50}, {101, 53}},
      {"first along the curve", 105, 258, 125, 258, {120, 110}, {150, 200}},
      {"first's output level to the top", 2, 205, 2, 0, {100, 255}, {150, 200}},
      {"second's output level to the bottom", 2, 55, 2, 255, {100, 50}, {150, 0}},
  };
  for (const Case& c : cases) {
    Set_Curve(start);
    ASSERT_TRUE(Down(c.press_x, c.press_y)) << c.what;
    EXPECT_TRUE(Drag_To(c.to_x, c.to_y)) << c.what;
    EXPECT_EQ(Curve()[2], c.first) << c.what;
    EXPECT_EQ(Curve()[3], c.second) << c.what;
  }
}

TEST_F(ToneCurveGraph, DragsOutsideTheirZoneChangeNothing) {
  Attach();
  const Map_Curve start{{0, 0}, {40, 0}, {100, 50}, {200, 255}, {255, 255}};
  // Each target would give the held point a different level if it were accepted, so an unchanged
  // curve shows that the move was refused and not merely without effect.
  struct Case {
    const char* what;
    float press_x, press_y, to_x, to_y;
  } const cases[] = {
      {"handle above the strip", 45, 297, 80, 250},
      {"handle left of the strip", 45, 297, 4, 297},
      {"input level above the square's middle", 105, 258, 120, 100},
      {"input level below the ramp", 105, 258, 120, 261},
      {"output level right of the middle", 2, 205, 134, 100},
      {"output level below the square", 2, 205, 2, 256},
  };
  for (const Case& c : cases) {
    Set_Curve(start);
    ASSERT_TRUE(Down(c.press_x, c.press_y)) << c.what;
    EXPECT_FALSE(Drag_To(c.to_x, c.to_y)) << c.what;
    EXPECT_EQ(Curve(), start) << c.what;
  }
}

TEST_F(ToneCurveGraph, AReleaseEndsTheDragAndChangesNothing) {
  Attach();
  const Map_Curve start{{0, 0}, {40, 0}, {200, 255}, {255, 255}};
  Set_Curve(start);
  ASSERT_TRUE(Down(45, 297));
  // The release is 55 pixels from the press with no move between, so the position of a release
  // must not be taken as a last drag step.
  EXPECT_FALSE(Up(100, 297));
  EXPECT_EQ(Curve(), start);
  // The handle stays held and drawn so, but the next move drags nothing.
  EXPECT_EQ(Map_Grab_State(), Map_Grab_Shadow);
  EXPECT_EQ(Pixel(43, 297), Held);
  EXPECT_FALSE(Drag_To(100, 297));
  EXPECT_EQ(Curve(), start);
}

TEST_F(ToneCurveGraph, ResettingTheHistoryEndsADrag) {
  Attach();
  ASSERT_TRUE(Down(5, 297));  // the shadow handle of a new curve
  // The drag mode is kept apart from the grab state, and the reset has to clear it: otherwise a
  // drag begun on the old curve would go on in the new one.
  Reset_Map_History(Map_Channel_Luminance);
  Set_Map_Grab_State(Map_Grab_Shadow);  // even with the handle held again
  EXPECT_FALSE(Drag_To(100, 297));
  EXPECT_EQ(Curve()[1].x, 0);
}

TEST_F(ToneCurveGraph, AStaleHeldPointOfAnotherCurveIsNotDragged) {
  Attach();
  Set_Curve({{0, 0}, {0, 0}, {100, 50}, {150, 200}, {255, 255}, {255, 255}});
  ASSERT_TRUE(Down(155, 258));
  // The window switches to a curve with one inner point but the grab still names the second.
  Set_Map_Channel(Map_Channel_Red);
  // The grab names the second inner point, index 3, which in this five-point curve is the
  // highlight handle. A drag that did not check the number of points would move that handle.
  Set_Curve({{0, 0}, {0, 0}, {100, 50}, {255, 255}, {255, 255}});
  EXPECT_FALSE(Drag_To(120, 258));
  EXPECT_EQ(Curve()[2], (Map_Point{100, 50}));
}

TEST_F(ToneCurveGraph, ThePointerShowsWhatAPressWouldTake) {
  Attach();
  Set_Curve({{0, 0}, {40, 0}, {100, 50}, {200, 255}, {255, 255}});
  struct Case {
    const char* what;
    float x, y;
    int pointer;
  } const cases[] = {
      {"3 pixels left of the shadow handle", 42, 297, platform::vbSizeWE},
      {"3 pixels right of the shadow handle", 48, 297, platform::vbSizeWE},
      {"4 pixels right of the shadow handle", 49, 297, platform::vbDefault},
      {"4 pixels left of the shadow handle", 41, 297, platform::vbDefault},
      {"on the highlight handle", 205, 298, platform::vbSizeWE},
      {"input ramp, 3 pixels from the inner point", 108, 258, platform::vbSizeWE},
      {"input ramp, 4 pixels from the inner point", 109, 258, platform::vbDefault},
      {"output ramp at the inner point", 2, 205, platform::vbSizeNS},
      {"output ramp, 4 pixels from it", 2, 201, platform::vbDefault},
      {"inside the square", 105, 205, platform::vbDefault},
  };
  for (const Case& c : cases) {
    // A move without a button never changes the curve, so it returns false even where it sets a
    // sizing pointer. The pointer reacts within 3 pixels of a handle or point.
    EXPECT_FALSE(Hover(c.x, c.y)) << c.what;
    EXPECT_EQ(Box().MousePointer(), c.pointer) << c.what;
  }
  // Without inner points the ramps show the default pointer.
  Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
  Hover(2, 205);
  EXPECT_EQ(Box().MousePointer(), platform::vbDefault);
  // A move with the right button held changes only the pointer, never the curve.
  ASSERT_TRUE(Down(45, 297));
  // The press has started a drag that is still open, so it is the button of the move that must
  // keep the curve from changing. The pointer is the default one because x = 100 is 55 pixels from
  // the shadow handle.
  EXPECT_FALSE(Map_Picture_Mouse_Move(2, 0, 100, 297));
  EXPECT_EQ(Curve()[1].x, 40);
  EXPECT_EQ(Box().MousePointer(), platform::vbDefault);
}

TEST_F(ToneCurveGraph, TheHostsMouseEventsDriveTheGraph) {
  Attach();
  Set_Curve({{0, 0}, {40, 0}, {200, 255}, {255, 255}});
  // Sends real press, move and release events through the form's handlers, which the direct calls
  // skip. The move from x = 45 to 105 brings the shadow to level 100.
  platform::test::mouse_surface(Box(), QEvent::MouseButtonPress, {45, 297}, 1);
  platform::test::mouse_surface(Box(), QEvent::MouseMove, {105, 297}, 1);
  platform::test::mouse_surface(Box(), QEvent::MouseButtonRelease, {105, 297}, 1);
  EXPECT_EQ(Curve()[1].x, 100);
  // The reset leaves one state and the first move of the drag opens a second. The drag changed the
  // curve, so the release does not discard it.
  EXPECT_EQ(Map_History_Count(), 2);
  EXPECT_EQ(form_->opened_states, 1);
  EXPECT_EQ(form_->discarded_states, 0);
}

}  // namespace
}  // namespace korvo
