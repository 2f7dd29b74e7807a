// Where a sample taken in the view goes: the paint colour of masked paint, the qualifying
// colour of colour shift and noise reduction, nowhere for the other functions; one or two
// points measured around their centre, an outline by the panels' area measurement.
#include "wand/wand_sample_hand_over.h"

#include "wand/tests/wand_fixture.h"

namespace korvo::test {
namespace {

using Points = std::vector<std::int32_t>;

class WandSampleHandOver : public WandFixture {
 protected:
  // A 6 x 4 picture: its left half (x < 3) red, its right half blue, one green pixel at (4, 1).
  WandSampleHandOver() {
    Show_Picture(6, 4, [](int x, int y) {
      if (x == 4 && y == 1) return platform::RGB(0, 200, 0);
      return x < 3 ? platform::RGB(200, 0, 0) : platform::RGB(0, 0, 200);
    });
  }
  // Outlines arrive closed, their last point repeating the first.
  void Sample(Points points, std::int32_t count) {
    view.SampleAreaChanged.raise(1, 0, points, count);
  }
  std::array<std::int32_t, 3> Paint() const {
    return {form->paint.Paint_Red(), form->paint.Paint_Green(), form->paint.Paint_Blue()};
  }
  std::array<std::int32_t, 3> Qualifying() const {
    const auto& c = form->qualify.Sample_Color();
    return {c[0], c[1], c[2]};
  }
};

TEST_F(WandSampleHandOver, EachFunctionTakesItsSampleOrIgnoresIt) {
  using Colour = std::array<std::int32_t, 3>;
  const Colour grey{127, 127, 127}, red{200, 0, 0}, blue{0, 0, 200}, green{0, 200, 0};
  struct Case {
    const char* name;
    std::int32_t function;
    Points points;
    std::int32_t count;
    Colour paint, qualifying;
  };
  const Case cases[] = {
      {"paint from a point", 1, {4, 1}, 1, green, grey},
      {"paint from the midpoint of two", 1, {0, 0, 5, 3}, 2, red, grey},
      {"paint from an outline's median", 1, {3, -1, 7, -1, 7, 5, 3, 5, 3, -1}, 5, blue, grey},
      {"colour shift from a point", 4, {1, 2}, 1, grey, red},
      {"noise reduction from an outline", 5, {-1, -1, 2, -1, 2, 5, -1, 5, -1, -1}, 5, grey, red},
      {"contrast ignores samples", 2, {4, 1}, 1, grey, grey},
      {"no points", 1, {}, 0, grey, grey},
  };
  for (const Case& c : cases) {
    form->paint.Window_Opened();
    form->Wand_Function_ButtonPressed(c.function);
    if (c.function != 4 && c.function != 5) form->qualify.Prepare_Color_Qualify_Panel();
    Sample(c.points, c.count);
    EXPECT_EQ(Paint(), c.paint) << c.name;
    EXPECT_EQ(Qualifying(), c.qualifying) << c.name;
  }
}

TEST_F(WandSampleHandOver, TheMidpointOfTwoPointsTruncatesTowardZero) {
  std::int32_t x = 9, y = 9;
  EXPECT_TRUE(Sample_Centre({-3, 0, 0, 0}, 2, x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(Sample_Centre({1, 2}, 2, x, y)) << "too few coordinates";
}

}  // namespace
}  // namespace korvo::test
