#include "controls/histogram_bins.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

Histogram_Levels Levels(std::initializer_list<std::pair<int, std::int32_t>> set) {
  Histogram_Levels levels{};
  for (const auto& [level, count] : set) levels[level] = count;
  return levels;
}

TEST(HistogramBinning, TwoHundredFiftySixColumnsShowOneLevelEach) {
  Histogram_Levels levels{};
  for (int l = 0; l < 256; ++l) levels[l] = (l * 7) % 31;
  const std::int32_t total = std::accumulate(levels.begin(), levels.end(), 0);
  const Histogram_Bins bins = Bin_Histogram(levels, total, 256);
  ASSERT_EQ(bins.Counts.size(), 256u);
  std::int64_t running = 0;
  for (int c = 0; c < 256; ++c) {
    running += levels[c];
    EXPECT_EQ(bins.Counts[c], levels[c]) << c;
    EXPECT_EQ(bins.Columns[c].Low, c);
    EXPECT_EQ(bins.Columns[c].High, c);
    EXPECT_FLOAT_EQ(bins.Columns[c].Share, static_cast<float>(running) / total) << c;
  }
  EXPECT_FLOAT_EQ(bins.Columns[255].Share, 1.0f);
}

// With 128 columns, column c covers c x 255/127 to (c + 1) x 255/127: column 0 holds levels 0
// and 1 and 0.0079 of level 2, column 1 the other 0.9921 of level 2, level 3 and 0.0157 of
// level 4. The last column starts at 255 exactly and holds level 255 alone.
TEST(HistogramBinning, OneHundredTwentyEightColumnsSplitTheSharedLevelByItsFractions) {
  struct Case {
    Histogram_Levels levels;
    std::vector<std::pair<int, std::int32_t>> expected;  // column, count
  };
  const Case cases[] = {
      // 1,000 pixels at level 2: 7.87 rounds to 8 and 992.13 to 992.
      {Levels({{2, 1000}}), {{0, 8}, {1, 992}, {2, 0}}},
      // Level 4 is shared by columns 1 (0.0157) and 2 (0.9843): 15.7 -> 16, 984.3 -> 984.
      {Levels({{4, 1000}}), {{1, 16}, {2, 984}}},
      // Levels 0 and 1 whole, plus round(0.79) of level 2's 100.
      {Levels({{0, 100}, {1, 100}, {2, 100}}), {{0, 201}, {1, 99}}},
      // Level 255 belongs wholly to the last column and adds nothing to column 126.
      {Levels({{255, 40}, {253, 10}}), {{126, 10}, {127, 40}}},
  };
  for (const Case& c : cases) {
    const std::int32_t total = std::accumulate(c.levels.begin(), c.levels.end(), 0);
    const Histogram_Bins bins = Bin_Histogram(c.levels, total, 128);
    ASSERT_EQ(bins.Counts.size(), 128u);
    for (const auto& [column, count] : c.expected) EXPECT_EQ(bins.Counts[column], count) << column;
  }
  const Histogram_Bins bins = Bin_Histogram(Levels({{2, 1000}}), 1000, 128);
  EXPECT_EQ(bins.Columns[0].Low, 0);
  EXPECT_EQ(bins.Columns[0].High, 2);
  EXPECT_EQ(bins.Columns[1].Low, 2);
  EXPECT_EQ(bins.Columns[1].High, 4);
  EXPECT_EQ(bins.Columns[127].Low, 255);
  EXPECT_EQ(bins.Columns[127].High, 255);
  EXPECT_FLOAT_EQ(bins.Columns[0].Share, 0.008f);
  EXPECT_FLOAT_EQ(bins.Columns[1].Share, 1.0f);
}

// With 103 columns each covers exactly 2.5 levels, so the shared level's halves round to the
// even neighbour on both sides: 5 pixels split 2 | 2 and 7 split 4 | 4.
TEST(HistogramBinning, HalvesOfASharedLevelRoundToEven) {
  const Histogram_Bins five = Bin_Histogram(Levels({{2, 5}}), 5, 103);
  EXPECT_EQ(five.Counts[0], 2);
  EXPECT_EQ(five.Counts[1], 2);
  const Histogram_Bins seven = Bin_Histogram(Levels({{2, 7}}), 7, 103);
  EXPECT_EQ(seven.Counts[0], 4);
  EXPECT_EQ(seven.Counts[1], 4);
}

TEST(HistogramBinning, MoreColumnsThanLevelsRepeatLevelsByTheirFractions) {
  // 511 columns: column c stands at level c / 2; odd columns take half of their level.
  const Histogram_Bins bins = Bin_Histogram(Levels({{10, 9}}), 9, 511);
  ASSERT_EQ(bins.Counts.size(), 511u);
  EXPECT_EQ(bins.Counts[20], 9);
  EXPECT_EQ(bins.Columns[21].Low, 10);
  EXPECT_EQ(bins.Counts[21], 4);  // 4.5 to even
  EXPECT_EQ(bins.Columns[510].Low, 255);
}

TEST(HistogramBinning, FewerThanTwoColumnsOrNoPixelsGiveNoColumns) {
  const Histogram_Levels levels = Levels({{0, 4}, {255, 4}});
  for (std::int32_t columns : {-3, 0, 1}) {
    EXPECT_TRUE(Bin_Histogram(levels, 8, columns).Counts.empty()) << columns;
  }
  EXPECT_TRUE(Bin_Histogram(levels, 0, 256).Counts.empty());
  EXPECT_EQ(Bin_Histogram(levels, 8, 2).Counts, (std::vector<std::int32_t>{4, 4}));
}

TEST(HistogramBinning, FillCountClipsOnlyAFewOutstandingColumns) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> counts;
    std::int32_t expected;
  };
  std::vector<std::int32_t> hump(200, 1000);
  std::vector<std::int32_t> spiked = hump;
  spiked[30] = 1200;
  std::vector<std::int32_t> five_spikes = hump;
  for (int c : {1, 2, 3, 4, 5}) five_spikes[c] = 1200;
  std::vector<std::int32_t> six_spikes = five_spikes;
  six_spikes[6] = 1200;
  const Case cases[] = {
      {"nothing counted", {0, 0, 0}, 1},
      {"a lone column: half its count plus one", {0, 10, 0}, 6},
      // 601 -> 901 -> 1051: then only the spike reaches.
      {"a spike beside a broad hump", spiked, 1051},
      {"five spikes are still clipped", five_spikes, 1051},
      // Six columns at 1200 keep raising the fill count to within 2 of them.
      {"six tall columns are not", six_spikes, 1199},
      {"a flat histogram fills the height", hump, 999},
  };
  for (const Case& c : cases) EXPECT_EQ(Histogram_Fill_Count(c.counts), c.expected) << c.what;
}

TEST(HistogramBinning, BarHeightsRoundToEvenAndNeverVanish) {
  EXPECT_EQ(Histogram_Bar_Height(1, 98, 1.0f / 1051), 1);  // 0.09 still shows
  EXPECT_EQ(Histogram_Bar_Height(1000, 98, 1.0f / 1051), 93);
  EXPECT_EQ(Histogram_Bar_Height(1200, 98, 1.0f / 1051), 112);
  EXPECT_EQ(Histogram_Bar_Height(5, 10, 0.25f), 12);  // 12.5 to even
  EXPECT_EQ(Histogram_Bar_Height(7, 10, 0.25f), 18);  // 17.5 to even
}

TEST(HistogramBinning, MarkColumnsFollowTheLevelsTheyHold) {
  const Histogram_Bins full = Bin_Histogram(Levels({{0, 1}}), 1, 256);
  EXPECT_EQ(Find_Mark_Columns(full.Columns, 0, 128, 255), (std::array<std::int32_t, 3>{0, 128, 255}));
  // With 128 columns, level 2 is held by columns 0 and 1: the shadow takes the first from the
  // left, the highlight the first from the right and the gamma the middle rounded up.
  const Histogram_Bins half = Bin_Histogram(Levels({{0, 1}}), 1, 128);
  EXPECT_EQ(Find_Mark_Columns(half.Columns, 2, 2, 2), (std::array<std::int32_t, 3>{0, 1, 1}));
  EXPECT_EQ(Find_Mark_Columns(half.Columns, 0, 255, 255), (std::array<std::int32_t, 3>{0, 127, 127}));
  EXPECT_EQ(Find_Mark_Columns({}, 0, 128, 255), (std::array<std::int32_t, 3>{-1, -1, -1}));
}

TEST(HistogramBinning, NearestMarkByThirdsAndTies) {
  struct Case {
    const char* what;
    std::int32_t low, high, y, shadow, gamma, highlight, expected;
  };
  // A control 90 pixels high: rows 0-29 are the top third, 61-89 the bottom third.
  const Case cases[] = {
      {"top third, far from gamma", 250, 250, 5, 50, 128, 200, 2},
      {"top third, on the shadow", 50, 50, 29, 50, 128, 200, 2},
      {"bottom third, near the shadow", 60, 60, 80, 50, 128, 200, 1},
      {"bottom third, near the gamma but nearer the highlight", 170, 170, 80, 50, 128, 200, 3},
      {"bottom third, midway", 125, 125, 80, 50, 128, 200, 0},
      {"bottom third, midway, marks crossed", 125, 125, 80, 200, 128, 50, 1},
      {"bottom third, shadow and highlight on one level, right of it", 150, 150, 80, 100, 20, 100, 3},
      {"bottom third, shadow and highlight on one level, left of it", 50, 50, 80, 100, 20, 100, 1},
      {"bottom third, on shadow and highlight", 100, 100, 80, 100, 20, 100, 0},
      {"middle third, nearest the shadow", 60, 60, 45, 50, 128, 200, 1},
      {"middle third, nearest the gamma", 130, 130, 45, 50, 128, 200, 2},
      {"middle third, nearest the highlight", 190, 190, 45, 50, 128, 200, 3},
      {"middle third, a two-level column", 88, 89, 45, 50, 128, 200, 1},
      {"shadow and gamma tie, left of gamma", 89, 89, 45, 50, 128, 200, 1},
      {"shadow and gamma tie, right of gamma", 89, 89, 45, 128, 50, 200, 2},
      {"gamma and highlight tie, right of gamma", 164, 164, 45, 50, 128, 200, 3},
      {"gamma and highlight tie, left of gamma", 164, 164, 45, 50, 200, 128, 2},
      {"on a gamma that shares the shadow's level", 100, 100, 45, 100, 100, 200, 0},
      {"all three on one level", 100, 100, 45, 100, 100, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Nearest_Histogram_Mark(c.low, c.high, c.y, 90, c.shadow, c.gamma, c.highlight),
              c.expected)
        << c.what;
  }
}

}  // namespace
}  // namespace korvo
