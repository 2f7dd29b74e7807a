#include "controls/histogram.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/tests/histogram_pixels.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/colors.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;
using platform::test::backing_pixel;
using testing::Make_Bitmap;
using testing::Owned;

using testing::kBackground;
using testing::kGreyBar;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);

class Histogram_Host_Form : public platform::Form {
 public:
  Histogram_Host_Form() : platform::Form("Histogram_Host_Form") {}
};

// One reported mouse event: the seven arguments.
struct Report {
  std::string kind;
  int button, shift, mark, low, high, count;
  float share;
};

class HistogramTest : public platform::test::FormsTest {
 protected:
  HistogramTest() {
    form.Load();
    form.set_ScaleMode(platform::vbPixels);
    form.set_Width(6000);
    form.set_Height(3000);
  }

  // A control of width x height pixels at the form's top-left, with its events recorded.
  zanHistogram& Make(int width, int height, std::string name = "Levels_Histogram") {
    histogram = platform::add_user_control<zanHistogram>(form, form, std::move(name), {});
    histogram->Move(0, 0, static_cast<float>(width), static_cast<float>(height));
    const auto watch = [this](const char* kind) {
      return [this, kind](std::int16_t b, std::int16_t s, std::int32_t mark, std::int32_t low,
                          std::int32_t high, std::int32_t count, float share) {
        reports.push_back({kind, b, s, mark, low, high, count, share});
      };
    };
    histogram->MouseDownHistogram.connect(watch("down"));
    histogram->MouseMoveHistogram.connect(watch("move"));
    histogram->MouseUpHistogram.connect(watch("up"));
    return *histogram;
  }

  // Mouse input lands on the control's surface and reaches the label that covers it, as a
  // real pointer's does.
  void Mouse(QEvent::Type type, int x, int y, int button = 1, int shift = 0) {
    platform::test::mouse_surface(*histogram, type, QPoint(x, y), button, shift);
  }
  COLORREF Pixel(int x, int y) { return backing_pixel(*histogram, x, y); }
  bool Only_Background() { return testing::Only_Background(*histogram); }

  Histogram_Host_Form form;
  platform::Ctl<zanHistogram> histogram;
  std::vector<Report> reports;
};

Histogram_Levels Flat(std::int32_t count) {
  Histogram_Levels levels{};
  levels.fill(count);
  return levels;
}

TEST_F(HistogramTest, StartsWithoutHistogramOrMarksAndPaintsItsBackground) {
  zanHistogram& h = Make(256, 90);
  EXPECT_FALSE(h.LuminanceScale());
  EXPECT_TRUE(h.HistogramTooltip());
  EXPECT_EQ(h.ShadowClip(), -1);
  EXPECT_EQ(h.GammaProxy(), -1);
  EXPECT_EQ(h.HighlightClip(), -1);
  EXPECT_EQ(h.Column_Count(), 0);
  h.Refresh();
  EXPECT_TRUE(Only_Background());
  EXPECT_TRUE(h.Tooltip_Label().Caption().empty());
  EXPECT_EQ(h.Tooltip_Label().BackStyle(), 0);
  EXPECT_EQ(h.Tooltip_Label().pixel_rect(), QRect(0, 0, 256, 90));
  h.Move(0, 0, 300, 40);
  EXPECT_EQ(h.Tooltip_Label().pixel_rect(), QRect(0, 0, 300, 40)) << "the label follows the size";
}

TEST_F(HistogramTest, BinsForItsWidthAndAnswersFalseFromSetHistogram) {
  zanHistogram& h = Make(128, 60);
  Histogram_Levels levels{};
  levels[2] = 1000;
  EXPECT_FALSE(h.SetHistogram(levels, 1000, 7));
  ASSERT_EQ(h.Column_Count(), 128);
  EXPECT_EQ(h.Bins().Counts[0], 8);
  EXPECT_EQ(h.Bins().Counts[1], 992);
  // Resizing keeps the binning until the host sets the histogram again.
  h.Move(0, 0, 256, 60);
  EXPECT_EQ(h.Column_Count(), 128);
  h.SetHistogram(levels, 1000, 7);
  EXPECT_EQ(h.Column_Count(), 256);
}

// A hump of 1,000 a level beside a spike of 1,200 on a 256 x 100 control (bar area 98 high,
// baseline at y 99): the fill count is 1,051, so the hump stands 93 pixels and the spike is
// clipped with a red dot at the top.
TEST_F(HistogramTest, ClipsASpikeWithItsDotWhileTheHumpFillsTheHeight) {
  zanHistogram& h = Make(256, 100);
  Histogram_Levels levels{};
  for (int l = 60; l < 200; ++l) levels[l] = 1000;
  levels[30] = 1200;
  h.SetHistogram(levels, 141200, 7);
  h.Refresh();
  EXPECT_EQ(Pixel(100, 99), kRed) << "baseline";
  EXPECT_EQ(Pixel(100, 98), kGreyBar);
  EXPECT_EQ(Pixel(100, 6), kGreyBar) << "93 pixels up from y 98";
  EXPECT_EQ(Pixel(100, 5), kBackground);
  EXPECT_EQ(Pixel(30, 0), kRed) << "the clipped spike's dot";
  EXPECT_EQ(Pixel(30, 1), kGreyBar);
  EXPECT_EQ(Pixel(31, 50), kBackground) << "an empty level draws no bar";
  EXPECT_EQ(Pixel(100, 0), kBackground) << "no dot over a bar that fits";
}

TEST_F(HistogramTest, DrawsTheGreyRampUnderTheBarsWhenAsked) {
  zanHistogram& h = Make(256, 60);
  h.SetHistogram(Flat(10), 2560, 7);
  h.set_LuminanceScale(true);
  h.Refresh();
  for (int c : {0, 77, 200, 255}) {
    for (int y : {54, 59}) EXPECT_EQ(Pixel(c, y), RGB(c, c, c)) << c << "," << y;
  }
  EXPECT_EQ(Pixel(77, 53), kRed) << "the baseline moves up 6";
  EXPECT_EQ(Pixel(77, 52), kGreyBar);
  EXPECT_EQ(Pixel(77, 1), kGreyBar) << "a flat histogram fills the 52-pixel bar area";
}

// Each component draws its bars, baseline and marks in colours of its own.
TEST_F(HistogramTest, ColoursFollowTheComponent) {
  struct Case {
    std::int32_t component;
    COLORREF bar, baseline, clip, gamma;
  };
  const COLORREF yellow = RGB(255, 255, 0), magenta = RGB(255, 0, 255);
  const Case cases[] = {
      {1, kRed, kBlue, kCyan, kGreen},       {2, kGreen, kRed, magenta, kBlue},
      {3, yellow, kRed, kBlue, kCyan},       {4, kBlue, kRed, kCyan, kGreen},
      {5, magenta, kBlue, kGreen, kRed},     {6, kCyan, kRed, kBlue, magenta},
      {7, kGreyBar, kRed, kCyan, kGreen},    {8, kGreyBar, kRed, kCyan, kGreen},
  };
  zanHistogram& h = Make(256, 60);
  for (const Case& c : cases) {
    h.SetHistogram(Flat(10), 2560, c.component);
    h.set_ShadowClip(20);
    h.set_GammaProxy(128);
    h.set_HighlightClip(235);
    h.Refresh();
    EXPECT_EQ(Pixel(60, 40), c.bar) << c.component;
    EXPECT_EQ(Pixel(60, 59), c.baseline) << c.component;
    EXPECT_EQ(Pixel(20, 30), c.clip) << c.component;
    EXPECT_EQ(Pixel(235, 30), c.clip) << c.component;
    EXPECT_EQ(Pixel(128, 30), c.gamma) << c.component;
    EXPECT_EQ(Pixel(127, 2), c.gamma) << c.component << ": the gamma mark's box at the top";
  }
}

TEST_F(HistogramTest, MarksStandAtTheirColumnsOnlyWhenAllThreeLevelsAreSet) {
  zanHistogram& h = Make(256, 60);
  h.SetHistogram(Flat(10), 2560, 7);
  h.set_ShadowClip(0);
  h.set_GammaProxy(128);
  h.Refresh();
  EXPECT_EQ(Pixel(128, 30), kGreyBar) << "two of three levels draw no mark";
  EXPECT_EQ(h.Mark_Columns(), (std::array<std::int32_t, 3>{-1, -1, -1}));
  h.set_HighlightClip(255);
  h.Refresh();
  EXPECT_EQ(h.Mark_Columns(), (std::array<std::int32_t, 3>{0, 128, 255}));
  EXPECT_EQ(Pixel(0, 30), kCyan);
  EXPECT_EQ(Pixel(128, 30), kGreen);
  EXPECT_EQ(Pixel(255, 30), kCyan);
  // The stem runs from the baseline's row up the bar area (rows 59 to 3); the gamma mark's
  // box covers rows 0 to 3 from column 126 to 129.
  EXPECT_EQ(Pixel(128, 59), kGreen);
  EXPECT_EQ(Pixel(128, 3), kGreen);
  EXPECT_EQ(Pixel(126, 0), kGreen);
  EXPECT_EQ(Pixel(129, 3), kGreen);
  EXPECT_EQ(Pixel(125, 3), kGreyBar);
  // Setting a level forgets only that mark's column.
  h.set_GammaProxy(64);
  EXPECT_EQ(h.Mark_Columns(), (std::array<std::int32_t, 3>{0, -1, 255}));
  h.Refresh();
  EXPECT_EQ(h.Mark_Columns()[1], 64);
  // A level outside 0 to 255 hides the marks.
  h.set_HighlightClip(256);
  h.Refresh();
  EXPECT_EQ(Pixel(64, 30), kGreyBar);
  EXPECT_EQ(Pixel(0, 30), kGreyBar);
}

TEST_F(HistogramTest, PressesReportTheNearestMarkWithTheColumnsData) {
  zanHistogram& h = Make(256, 90);
  h.SetHistogram(Flat(10), 2560, 7);
  h.set_ShadowClip(50);
  h.set_GammaProxy(128);
  h.set_HighlightClip(200);
  h.Refresh();  // finds the mark columns

  struct Case {
    int x, y, button, shift, mark;
  };
  const Case cases[] = {
      {240, 5, 1, 0, 2},   // top third: the gamma mark, however far
      {60, 80, 2, 2, 1},   // bottom third: the nearer of shadow and highlight
      {170, 80, 1, 1, 3},
      {125, 80, 1, 0, 0},  // bottom third, midway between them
      {130, 45, 1, 0, 2},  // middle third: the nearest of all three
  };
  for (const Case& c : cases) {
    reports.clear();
    Mouse(QEvent::MouseButtonPress, c.x, c.y, c.button, c.shift);
    ASSERT_EQ(reports.size(), 1u) << c.x;
    const Report& r = reports[0];
    EXPECT_EQ(r.kind, "down");
    EXPECT_EQ(r.button, c.button);
    EXPECT_EQ(r.shift, c.shift);
    EXPECT_EQ(r.mark, c.mark) << c.x << "," << c.y;
    EXPECT_EQ(r.low, c.x);
    EXPECT_EQ(r.high, c.x);
    EXPECT_EQ(r.count, 10);
    EXPECT_FLOAT_EQ(r.share, (c.x + 1) / 256.0f);
    // The mark taken at the press is held through moves and reported at the release.
    Mouse(QEvent::MouseMove, 10, 45, c.button, c.shift);
    Mouse(QEvent::MouseButtonRelease, 10, 45, c.button, c.shift);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].mark, c.mark);
    EXPECT_EQ(reports[2].kind, "up");
    EXPECT_EQ(reports[2].mark, c.mark);
  }
  // After the release nothing is held: a move without a button reports the nearest mark.
  reports.clear();
  Mouse(QEvent::MouseMove, 60, 45, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].mark, 1);
}

TEST_F(HistogramTest, ReleaseOutsideReportsTheNearestEndColumn) {
  zanHistogram& h = Make(256, 90);
  h.SetHistogram(Flat(10), 2560, 7);
  h.Refresh();
  Mouse(QEvent::MouseButtonPress, 100, 45);
  Mouse(QEvent::MouseMove, 400, 45);
  Mouse(QEvent::MouseButtonRelease, 400, 45);
  ASSERT_EQ(reports.size(), 2u) << "a move right of the control reports nothing";
  EXPECT_EQ(reports[1].kind, "up");
  EXPECT_EQ(reports[1].low, 255);
  EXPECT_FLOAT_EQ(reports[1].share, 1.0f);
  Mouse(QEvent::MouseButtonPress, 5, 45);
  Mouse(QEvent::MouseButtonRelease, -30, 45);
  EXPECT_EQ(reports.back().low, 0);
}

// 100 pixels: 15 at level 3, 10 at level 10 and 75 at level 200; a quarter lie at or below 10.
TEST_F(HistogramTest, TooltipShowsLevelsCountAndShares) {
  zanHistogram& h = Make(256, 90);
  Owned picture(Make_Bitmap(10, 10, 3, [](std::int32_t x, std::int32_t y) {
    const int i = y * 10 + x;
    const int v = i < 15 ? 3 : i < 25 ? 10 : 200;
    return testing::RGB{v, v, v};
  }));
  ASSERT_TRUE(h.SetImage(picture.get(), 7));
  EXPECT_EQ(h.Total(), 100);
  Mouse(QEvent::MouseMove, 10, 40, 0);
  EXPECT_EQ(h.Tooltip_Label().ToolTipText(), "10, 10, 25.00%, 75.00%");
  Mouse(QEvent::MouseMove, 255, 40, 0);
  EXPECT_EQ(h.Tooltip_Label().ToolTipText(), "255, 0, 100.00%, 0.00%");

  // A column of several levels names them low-high.
  h.Move(0, 0, 128, 90);
  h.SetImage(picture.get(), 7);
  Mouse(QEvent::MouseMove, 1, 40, 0);
  EXPECT_EQ(h.Tooltip_Label().ToolTipText(), "2-4, 15, 15.00%, 85.00%");

  // With the tooltip off the text stays as it was, and the move is still reported.
  h.set_HistogramTooltip(false);
  reports.clear();
  Mouse(QEvent::MouseMove, 100, 40, 0);
  EXPECT_EQ(h.Tooltip_Label().ToolTipText(), "2-4, 15, 15.00%, 85.00%");
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(HistogramTest, SetImageCountsTheComponentAskedFor) {
  zanHistogram& h = Make(256, 90);
  Owned picture(Make_Bitmap(4, 1, 3, [](std::int32_t x, std::int32_t) {
    return testing::RGB{40 + x, 100, 220};
  }));
  struct Case {
    std::int32_t component;
    int level;  // where the four pixels fall
  };
  for (const Case& c : {Case{1, 40}, Case{2, 100}, Case{4, 220}}) {
    ASSERT_TRUE(h.SetImage(picture.get(), c.component));
    EXPECT_EQ(h.Component(), c.component);
    EXPECT_EQ(h.Bins().Counts[c.level], c.component == 1 ? 1 : 4) << c.component;
  }
}

TEST_F(HistogramTest, WithoutColumnsOnlyTheBackgroundPaintsAndNothingIsReported) {
  Owned picture(Make_Bitmap(8, 8, 3, [](std::int32_t x, std::int32_t) {
    return testing::RGB{x * 30, x * 30, x * 30};
  }));
  struct Case {
    const char* what;
    int width;
    std::int32_t component;
    bool answer;
  };
  const Case cases[] = {
      {"a one-pixel control", 1, 7, true},
      {"component 0", 256, 0, false},
  };
  for (const Case& c : cases) {
    zanHistogram& h = Make(c.width, 60, std::string("Histogram_") + std::to_string(c.width));
    EXPECT_EQ(h.SetImage(picture.get(), c.component), c.answer) << c.what;
    h.set_ShadowClip(0);
    h.set_GammaProxy(128);
    h.set_HighlightClip(255);
    h.set_LuminanceScale(true);
    h.Refresh();
    EXPECT_TRUE(Only_Background()) << c.what;
    reports.clear();
    Mouse(QEvent::MouseButtonPress, 0, 30);
    Mouse(QEvent::MouseButtonRelease, 0, 30);
    EXPECT_TRUE(reports.empty()) << c.what;
  }
}

TEST_F(HistogramTest, ABitmapWithoutHistogramLeavesTheBackgroundOnly) {
  zanHistogram& h = Make(256, 60);
  h.SetHistogram(Flat(10), 2560, 7);
  h.Refresh();
  EXPECT_FALSE(Only_Background());
  EXPECT_FALSE(h.SetImage(nullptr, 7));
  EXPECT_EQ(h.Column_Count(), 256) << "the previous columns stay";
  h.Refresh();
  EXPECT_TRUE(Only_Background());
}

TEST_F(HistogramTest, PaintsOnItsOwnPaintEvent) {
  zanHistogram& h = Make(256, 60);
  h.SetHistogram(Flat(10), 2560, 7);
  form.Show();
  platform::test::process_events();
  h.UserControl::Refresh();  // the frame's repaint raises the control's Paint
  EXPECT_EQ(Pixel(60, 40), kGreyBar);
}

}  // namespace
}  // namespace korvo
