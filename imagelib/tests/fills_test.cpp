/*
 * Checks the mask fills, the island count and toggle, and the wand selections against hand-drawn
 * results and against slow reference fills. A mask has one byte per pixel: bit 0 is the current
 * selection and the bits above it hold earlier states, which is why a reference pushes the history
 * before it changes bit 0. Most cases go from a text picture through Mask_Of to the call under
 * test and back through Drawn, which shows bit 0, so the history bits are compared separately. The
 * exported functions ending in _CPP report -1 when they ran and 0 when they refused, while the
 * inner functions take a Mask_Buffer view and, where a test needs it, a Fill_Limits. Pixels that
 * touch at a corner count as connected in the references and in the drawn results.
 */
#include "imagelib/fills.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"

namespace pelorix::fills_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Picture = std::vector<std::string>;  // rows, top first

// Sole owner of a bitmap handle, deleted once when the owner goes out of scope. It can be moved
// but not copied: declaring the move constructor removes the implicit copy constructor, and
// assignment is deleted, so no two owners hold the same handle.
struct Owned {
  HBITMAP handle = nullptr;
  explicit Owned(HBITMAP h) : handle(h) {}
  ~Owned() {
    if (handle != nullptr) platform::DeleteObject(handle);
  }
  // The source is set to null so that its destructor skips DeleteObject; otherwise the handle
  // would be deleted twice when a helper returns its bitmap by value.
  Owned(Owned&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
  Owned& operator=(const Owned&) = delete;
};

// A Flag mask drawn as text: '#' selected, anything else not.
Bytes Mask_Of(const Picture& rows) {
  Bytes mask;
  for (const std::string& row : rows) {
    for (const char c : row) mask.push_back(c == '#' ? 0x01 : 0x00);
  }
  return mask;
}

// Bit 0 of a mask drawn as text.
Picture Drawn(const Bytes& mask, int width) {
  Picture rows;
  // Steps one row at a time, so the mask size must be a multiple of width; a partial last row
  // would make the inner loop read past the end.
  for (std::size_t i = 0; i < mask.size(); i += static_cast<std::size_t>(width)) {
    std::string row;
    for (int x = 0; x < width; ++x) row += (mask[i + static_cast<std::size_t>(x)] & 1) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Reads the first row, so a picture needs at least one row, and the other rows must be as long as
// the first for the index y * w + x to hold.
int Width_Of(const Picture& rows) { return static_cast<int>(rows[0].size()); }
int Height_Of(const Picture& rows) { return static_cast<int>(rows.size()); }

// ---- The fills as the plain per-pixel algorithm states them ---------------------------
// One pixel at a time from a stack, each pushed once, bit 0 changed as pixels are popped.
// Small masks only: these are the oracle the library's fills are compared with.

struct Point {
  int x, y;
};

// Flood fill over the eight neighbours, driven by two callbacks: test decides whether a neighbour
// may join, act changes a popped pixel and says whether the fill spreads from it. The seed is
// pushed without being tested, so callers check it themselves where that matters. The caller owns
// visited, one byte per pixel, and may share it between fills to keep one out of pixels another
// has taken.
template <class Test, class Act>
void Reference_Fill(int w, int h, Point seed, Bytes& visited, Test test, Act act) {
  std::vector<Point> stack{seed};
  visited[static_cast<std::size_t>(seed.y * w + seed.x)] = 1;
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    // A false result leaves the pixel marked as visited but looks at none of its neighbours, which
    // is how the wand reference ends at pixels of the wrong level.
    if (!act(p)) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Point n{p.x + dx, p.y + dy};
        if ((dx == 0 && dy == 0) || n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
        std::uint8_t& seen = visited[static_cast<std::size_t>(n.y * w + n.x)];
        if (seen || !test(n)) continue;
        // Marked when pushed rather than when popped, so a pixel with several neighbours in the
        // region still enters the stack once. An act that flips bit 0 depends on this, as a second
        // visit would flip it back.
        seen = 1;
        stack.push_back(n);
      }
    }
  }
}

// Moves each byte's history up by one bit; the oldest state, bit 7, falls off in the cast. With
// keep the current selection also stays in bit 0, so 0x81 becomes 0x03; without it bit 0 starts
// cleared and 0x81 becomes 0x02.
void Reference_Push(Bytes& mask, bool keep) {
  for (auto& b : mask) b = static_cast<std::uint8_t>((b << 1) | (keep ? (b & 1) : 0));
}

void Reference_Paint_Fill(Bytes& mask, int w, int h, Point seed) {
  Reference_Push(mask, true);
  // The value is taken once, before any flip. The fill may flip bit 0 as it goes because the test
  // is asked about unvisited pixels, and these still have their original value.
  const int v = mask[static_cast<std::size_t>(seed.y * w + seed.x)] & 1;
  Bytes visited(mask.size());
  const auto at = [&](Point p) -> std::uint8_t& { return mask[static_cast<std::size_t>(p.y * w + p.x)]; };
  Reference_Fill(w, h, seed, visited, [&](Point p) { return (at(p) & 1) == v; },
                 [&](Point p) { at(p) ^= 1; return true; });
}

void Reference_Blocking_Fill(Bytes& mask, const Bytes& blocking, int w, int h, Point seed) {
  Reference_Push(mask, true);
  const auto index = [&](Point p) { return static_cast<std::size_t>(p.y * w + p.x); };
  // The return comes after the push, so a blocked seed selects nothing but still adds a step to
  // the history.
  if (blocking[index(seed)] & 1) return;
  Bytes visited(mask.size());
  Reference_Fill(w, h, seed, visited, [&](Point p) { return (blocking[index(p)] & 1) == 0; },
                 [&](Point p) { mask[index(p)] |= 1; return true; });
}

// Walks the seed's region and, for each pixel in it, looks at neighbours of the opposite value.
// Each such neighbour not yet walked starts an island, which is counted first and then flipped if
// it has at most largest pixels. An island has at least one pixel, so a largest of 0 flips
// nothing.
void Reference_Toggle_Islands(Bytes& mask, int w, int h, Point seed, long largest) {
  Reference_Push(mask, true);
  const auto at = [&](Point p) -> std::uint8_t& { return mask[static_cast<std::size_t>(p.y * w + p.x)]; };
  const int v = at(seed) & 1;
  // Counting marks an island in walked, so it is measured once however many region pixels touch
  // it. Those marks also keep the outer walk out of an island that has just been flipped to the
  // region's value, so nothing beyond it is reached through it.
  Bytes walked(mask.size());
  // The flip needs a map of its own: the count has already marked the whole island in walked, and
  // a second fill using that map would stop at its first pixel.
  Bytes flipped(mask.size());
  Reference_Fill(w, h, seed, walked, [&](Point p) { return (at(p) & 1) == v; }, [&](Point p) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Point n{p.x + dx, p.y + dy};
        if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
        std::uint8_t& seen = walked[static_cast<std::size_t>(n.y * w + n.x)];
        if (seen || (at(n) & 1) == v) continue;
        long count = 0;
        const int island = at(n) & 1;
        Reference_Fill(w, h, n, walked, [&](Point q) { return (at(q) & 1) == island; },
                       [&](Point) { ++count; return true; });
        if (count <= largest) {
          Reference_Fill(w, h, n, flipped, [&](Point q) { return (at(q) & 1) == island; },
                         [&](Point q) { at(q) ^= 1; return true; });
        }
      }
    }
    return true;
  });
}

// ---- Paint fills ----------------------------------------------------------------------

TEST(PaintFill, InvertsTheClickedRegion) {
  // The clicked pixel's value picks the direction: clicking an unselected pixel selects its
  // region, clicking a selected one clears it. In the last case the hole at (2, 2) meets the
  // unselected pixel (3, 3) at a corner, so hole and outside are one region and everything ends up
  // selected.
  const struct {
    const char* name;
    Picture before;
    int x, y;
    Picture after;
  } cases[] = {
      {"empty_mask_selects_everything", {"....", "....", "....", "...."}, 1, 2,
       {"####", "####", "####", "####"}},
      {"regions_touching_at_a_corner_are_one",
       {"##...", "##...", "..##.", "..##.", "....."}, 0, 0,
       {".....", ".....", ".....", ".....", "....."}},
      {"a_separate_region_stays_selected",
       {"##...", "##...", ".....", "...##", "...##"}, 1, 1,
       {".....", ".....", ".....", "...##", "...##"}},
      {"outside_a_closed_ring_the_hole_stays",
       {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}, 0, 0,
       {"######", "######", "##..##", "##..##", "######", "######"}},
      {"inside_a_ring_only_the_hole",
       {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}, 2, 2,
       {"......", ".####.", ".####.", ".####.", ".####.", "......"}},
      {"a_diagonal_gap_lets_the_hole_reach_the_outside",
       {".....", ".###.", ".#.#.", ".##..", "....."}, 2, 2,
       {"#####", "#####", "#####", "#####", "#####"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = Width_Of(c.before), h = Height_Of(c.before);
    Bytes mask = Mask_Of(c.before);
    EXPECT_EQ(Paint_Fill_Mask_From_Point_CPP(c.x, c.y, mask.data(), w, h), -1);
    EXPECT_EQ(Drawn(mask, w), c.after);
    // The previous state moved to bit 1.
    const Bytes before = Mask_Of(c.before);
    for (std::size_t i = 0; i < mask.size(); ++i) ASSERT_EQ((mask[i] >> 1) & 1, before[i]);
  }
}

// Each byte goes from 0x00 to 0x01, then is pushed to 0x03 and has bit 0 flipped, giving 0x02. The
// selection is back to empty while bit 1 remembers the state between the two fills.
TEST(PaintFill, SecondFillFromTheSamePointUndoesTheFirstInBitZero) {
  Bytes mask(16, 0);
  ASSERT_EQ(Paint_Fill_Mask_From_Point_CPP(2, 2, mask.data(), 4, 4), -1);
  EXPECT_EQ(mask, Bytes(16, 0x01));
  ASSERT_EQ(Paint_Fill_Mask_From_Point_CPP(2, 2, mask.data(), 4, 4), -1);
  EXPECT_EQ(mask, Bytes(16, 0x02));
}

TEST(BlockingFill, SelectsUnblockedPixelsConnectedToTheSeed) {
  // A wall whose pixels touch only at corners does not hold the fill: in the second case it passes
  // from (2, 1) to (3, 0), between the blocked pixels (2, 0) and (3, 1). The fill only adds to bit
  // 0, so pixels selected earlier on the far side of a wall stay selected.
  const struct {
    const char* name;
    Picture mask, blocking;
    int x, y;
    Picture after;
  } cases[] = {
      {"wall_stops_the_fill", {".....", ".....", "....."}, {"..#..", "..#..", "..#.."}, 0, 1,
       {"##...", "##...", "##..."}},
      {"diagonal_gap_in_the_wall_lets_it_through", {".....", ".....", "....."},
       {"..#..", "...#.", "..#.."}, 0, 0, {"##.##", "###.#", "##.##"}},
      {"selection_beyond_the_wall_is_kept", {"....#", ".....", "#...."},
       {"..#..", "..#..", "..#.."}, 4, 1, {"...##", "...##", "#..##"}},
      {"blocked_seed_selects_nothing", {"#....", ".....", "....."}, {"..#..", "..#..", "..#.."},
       2, 0, {"#....", ".....", "....."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = Width_Of(c.mask), h = Height_Of(c.mask);
    Bytes mask = Mask_Of(c.mask);
    const Bytes blocking = Mask_Of(c.blocking);
    EXPECT_EQ(
        Paint_Fill_To_Blocking_Mask_From_Point_CPP(c.x, c.y, mask.data(), blocking.data(), w, h),
        -1);
    EXPECT_EQ(Drawn(mask, w), c.after);
  }
}

TEST(BlockingFill, BlockedSeedStillShiftsTheHistory) {
  // With the seed blocked, each byte shows the push alone: 0x01 becomes 0x03, 0x81 loses its top
  // bit and becomes 0x03, and 0x03 becomes 0x07.
  Bytes mask{0x01, 0x00, 0x81, 0x03};
  const Bytes blocking{0x01, 0x00, 0x00, 0x00};
  ASSERT_EQ(Paint_Fill_To_Blocking_Mask_From_Point_CPP(0, 0, mask.data(), blocking.data(), 2, 2),
            -1);
  EXPECT_EQ(mask, (Bytes{0x03, 0x00, 0x03, 0x07}));
}

// ---- Islands --------------------------------------------------------------------------

TEST(IslandCount, SizeOfTheSeedsRegionSeedIncluded) {
  // The left island has 4 pixels because (0, 1) and (1, 2) touch at a corner. With the 2 on the
  // right that makes 6 selected pixels, which leaves 20 - 6 = 14 in the unselected region.
  const Picture rows{"##..#", "#...#", ".#...", "....."};
  const Bytes mask = Mask_Of(rows);
  const struct {
    const char* name;
    int x, y;
    std::int32_t count;
  } cases[] = {
      {"corner_touching_selected_pixels", 0, 0, 4},
      {"column_on_the_right", 4, 1, 2},
      {"unselected_surroundings", 3, 3, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes copy = mask;
    // Starts at a value no count can have, so a call that never wrote its result would be noticed.
    std::int32_t count = -5;
    EXPECT_EQ(Count_Size_Of_Mask_Island_CPP(c.x, c.y, copy.data(), 5, 4, &count), -1);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(copy, mask) << "counting changes nothing";
  }
  // Column 5 is one past the last column of a mask 5 wide. The call refuses, yet the old -5 must
  // be replaced by 0.
  std::int32_t count = -5;
  EXPECT_EQ(Count_Size_Of_Mask_Island_CPP(5, 0, Bytes(mask).data(), 5, 4, &count), 0);
  EXPECT_EQ(count, 0) << "the count is cleared first";
}

TEST(IslandToggle, FlipsIslandsUpToTheLargestSize) {
  // A selected ring with a 2 x 2 hole and a 3 x 3 hole, in large unselected surroundings.
  const Picture ring{
      "...........",
      ".#########.",
      ".#..######.",
      ".#..#...##.",
      ".####...##.",
      ".####...##.",
      ".#########.",
      "...........",
  };
  // In the ring cases the click is on the ring, so the unselected areas around and inside it are
  // the islands: 4 and 9 pixels for the holes and 88 - 54 = 34 for the outside, which is therefore
  // left alone at a size of 9. In the speck cases the click is on the background and the islands
  // have 1, 4, 2 and 1 pixels, so a size of 3 spares the block of 4 and a size of 1 spares the
  // pair as well.
  const struct {
    const char* name;
    Picture before;
    int x, y;
    std::int32_t largest;
    Picture after;
  } cases[] = {
      {"size_0_flips_nothing", ring, 1, 1, 0, ring},
      {"size_4_fills_the_small_hole_only", ring, 1, 1, 4,
       {"...........", ".#########.", ".#########.", ".####...##.", ".####...##.", ".####...##.",
        ".#########.", "..........."}},
      {"size_9_fills_both_holes", ring, 5, 6, 9,
       {"...........", ".#########.", ".#########.", ".#########.", ".#########.",
        ".#########.", ".#########.", "..........."}},
      {"clicking_outside_removes_small_specks",
       {"........", ".#....##", "......##", "..##....", ".......#"}, 4, 1, 3,
       {"........", "......##", "......##", "........", "........"}},
      {"specks_larger_than_the_size_stay",
       {"........", ".#....##", "......##", "..##....", ".......#"}, 4, 1, 1,
       {"........", "......##", "......##", "..##....", "........"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = Width_Of(c.before), h = Height_Of(c.before);
    Bytes mask = Mask_Of(c.before);
    EXPECT_EQ(Toggle_Mask_Islands_From_Point_CPP(c.x, c.y, mask.data(), w, h, c.largest), -1);
    EXPECT_EQ(Drawn(mask, w), c.after);
    const Bytes before = Mask_Of(c.before);
    // The masks start as 0 or 1, so shifting out bit 0 must leave exactly the former selection;
    // this also shows that none of the higher bits was set.
    for (std::size_t i = 0; i < mask.size(); ++i) ASSERT_EQ(mask[i] >> 1, before[i]) << i;
  }
}

// ---- Agreement with the per-pixel algorithm on random masks ---------------------------

TEST(FillsOnRandomMasks, AgreeWithThePixelByPixelAlgorithm) {
  // A fixed seed repeats the same rounds on each run of a build, so the round number in the trace
  // is enough to find a failing mask again.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + static_cast<int>(random() % 17);
    const int h = 1 + static_cast<int>(random() % 13);
    const int density = static_cast<int>(random() % 100);
    Bytes mask(static_cast<std::size_t>(w * h));
    Bytes blocking(mask.size());
    // Bit 0 is set with a chance of density percent, from 0 to 99, so rounds range from empty to
    // nearly full masks. Bits 1 to 7 are random history, which lets the comparison of whole bytes
    // below also catch a wrong shift or a lost older state.
    for (auto& b : mask) b = static_cast<std::uint8_t>((random() % 100 < static_cast<unsigned>(density)) | ((random() & 0x7F) << 1));
    for (auto& b : blocking) b = static_cast<std::uint8_t>(random() % 100 < 35);
    const Point seed{static_cast<int>(random() % w), static_cast<int>(random() % h)};
    SCOPED_TRACE(::testing::Message() << "round " << round << " " << w << "x" << h);

    Bytes expected = mask;
    Reference_Paint_Fill(expected, w, h, seed);
    Bytes actual = mask;
    ASSERT_EQ(Paint_Fill_Mask_From_Point_CPP(seed.x, seed.y, actual.data(), w, h), -1);
    ASSERT_EQ(actual, expected) << "paint fill";

    // Both copies restart from the untouched mask, so each operation is compared on its own and
    // not on the result of the one before.
    expected = mask;
    Reference_Blocking_Fill(expected, blocking, w, h, seed);
    actual = mask;
    ASSERT_EQ(Paint_Fill_To_Blocking_Mask_From_Point_CPP(seed.x, seed.y, actual.data(),
                                                         blocking.data(), w, h),
              -1);
    ASSERT_EQ(actual, expected) << "fill to the blocking mask";

    // Limits from 0 to 11 include the case that flips nothing and sit near the island sizes found
    // in masks of at most 17 x 13.
    const long largest = static_cast<long>(random() % 12);
    expected = mask;
    Reference_Toggle_Islands(expected, w, h, seed, largest);
    actual = mask;
    ASSERT_EQ(Toggle_Mask_Islands_From_Point_CPP(seed.x, seed.y, actual.data(), w, h,
                                                 static_cast<std::int32_t>(largest)),
              -1);
    ASSERT_EQ(actual, expected) << "island toggle, largest " << largest;
  }
}

// ---- Refusals and fills that cannot finish --------------------------------------------

TEST(FillRefusals, PointsOutsideTheMaskFailAndChangeNothing) {
  // Pixels with differing bits 0 and 1, so that a history push or a flip made before the refusal
  // would show. The mask is 3 x 2, and the points lie one step outside each of its four edges.
  const Bytes original{0x01, 0x00, 0x02, 0x03, 0x00, 0x01};
  const struct {
    const char* name;
    int x, y;
  } points[] = {{"left", -1, 0}, {"at_the_width", 3, 0}, {"above", 0, -1}, {"at_the_height", 0, 2}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.name);
    Bytes mask = original;
    const Bytes blocking(6, 0);
    std::int32_t count = 7;
    EXPECT_EQ(Paint_Fill_Mask_From_Point_CPP(p.x, p.y, mask.data(), 3, 2), 0);
    EXPECT_EQ(Paint_Fill_To_Blocking_Mask_From_Point_CPP(p.x, p.y, mask.data(), blocking.data(), 3, 2), 0);
    EXPECT_EQ(Count_Size_Of_Mask_Island_CPP(p.x, p.y, mask.data(), 3, 2, &count), 0);
    EXPECT_EQ(Toggle_Mask_Islands_From_Point_CPP(p.x, p.y, mask.data(), 3, 2, 10), 0);
    EXPECT_EQ(mask, original);
  }
  // Null buffers and a negative width are refused in the same way; the mask passed to these calls
  // must also come through unchanged.
  Bytes mask = original;
  EXPECT_EQ(Paint_Fill_Mask_From_Point_CPP(0, 0, nullptr, 3, 2), 0);
  EXPECT_EQ(Paint_Fill_Mask_From_Point_CPP(0, 0, mask.data(), -3, 2), 0);
  EXPECT_EQ(Paint_Fill_To_Blocking_Mask_From_Point_CPP(0, 0, mask.data(), nullptr, 3, 2), 0);
  EXPECT_EQ(Count_Size_Of_Mask_Island_CPP(0, 0, mask.data(), 3, 2, nullptr), 0);
  EXPECT_EQ(mask, original);
}

TEST(FillRefusals, AFillThatCannotFinishLeavesTheMaskAsItWas) {
  // A comb of selected teeth: the gaps between them hang from the top row, so walking the
  // unselected region keeps a run pending in every gap at once.
  const int w = 21, h = 12;
  Picture rows(h, std::string(w, '.'));
  // Teeth stand on the even columns, 11 of them, each 11 pixels tall and starting below the open
  // top row. They are two columns apart, so they do not touch even at corners and each is an
  // island of its own.
  for (int x = 0; x < w; x += 2) {
    for (int y = 1; y < h; ++y) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
  }
  const Bytes original = Mask_Of(rows);
  Bytes blocking = original;
  Mask_Buffer blocking_view;
  ASSERT_TRUE(blocking_view.Attach(blocking, w, h));
  // The picture is the comb too: teeth at 100, gaps at 0.
  Owned bitmap(Create_Empty_Bitmap_CPP(w, h, 1, 8));
  const Bitmap_Object picture(bitmap.handle);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      *picture.Pixel_Address(x, y) = original[static_cast<std::size_t>(y * w + x)] ? 100 : 0;
    }
  }
  // The wand is clicked at the foot of the tests' usual seed column, x = 1, which is a gap at
  // level 0. Operation 2 adds to the selection, so a completed run selects the gaps and keeps the
  // teeth.
  Tolerance_Selection wand;
  wand.x = 1;
  wand.y = 5;
  wand.operation = 2;

  for (const std::size_t limit : {std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(::testing::Message() << "at most " << limit << " runs pending");
    const Fill_Limits tight{limit};
    Bytes bytes = original;
    // The view is attached to bytes, so whatever the calls do through mask can be checked in
    // bytes. The five calls share it without a reset: one comparison at the end covers them all.
    Mask_Buffer mask;
    ASSERT_TRUE(mask.Attach(bytes, w, h));
    EXPECT_FALSE(Paint_Fill_Mask_From_Point(mask, 1, 5, tight));
    EXPECT_FALSE(Paint_Fill_To_Blocking_Mask_From_Point(mask, blocking_view, 1, 5, tight));
    EXPECT_FALSE(Count_Size_Of_Mask_Island(mask, 1, 5, tight).has_value());
    EXPECT_FALSE(Toggle_Mask_Islands_From_Point(mask, 1, 5, 1000, tight));
    EXPECT_FALSE(Calculate_RGB_Tolerance_Mask_From_Point(picture, mask, wand, tight));
    EXPECT_EQ(bytes, original) << "neither bit 0 nor the history changed";
  }

  // With room enough every one of them finishes.
  const Fill_Limits room{64};
  Bytes bytes = original;
  Mask_Buffer mask;
  ASSERT_TRUE(mask.Attach(bytes, w, h));
  // 21 x 12 = 252 pixels less 121 in the teeth leaves 131, the top row and the gaps joined to it.
  EXPECT_EQ(Count_Size_Of_Mask_Island(mask, 1, 5, room), std::uint64_t{w * h - 11 * 11});
  // The size of 1000 is far above the 11 pixels of a tooth, so every tooth is flipped off and the
  // mask ends up empty.
  EXPECT_TRUE(Toggle_Mask_Islands_From_Point(mask, 1, 5, 1000, room));
  EXPECT_EQ(Drawn(bytes, w), Picture(h, std::string(w, '.'))) << "every tooth was an island";
  // The same number of bytes is copied back, which fits the vector's existing storage, so the view
  // attached above can go on being used.
  bytes = original;
  // The wand adds the gaps to the selected teeth, which already fills the picture; the blocking
  // fill that follows must leave it that way.
  EXPECT_TRUE(Calculate_RGB_Tolerance_Mask_From_Point(picture, mask, wand, room));
  EXPECT_TRUE(Paint_Fill_To_Blocking_Mask_From_Point(mask, blocking_view, 1, 5, room));
  EXPECT_EQ(Drawn(bytes, w), Picture(h, std::string(w, '#')));
}

// ---- The wand -------------------------------------------------------------------------

// A grey bitmap drawn with one digit per pixel: level digit x 10 (so '0' is 0, '9' is 90,
// and 'a' stands for 100).
Owned Grey_Picture(const Picture& rows) {
  const int w = Width_Of(rows), h = Height_Of(rows);
  Owned bitmap(Create_Empty_Bitmap_CPP(w, h, 1, 8));
  const Bitmap_Object object(bitmap.handle);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The letter has to be handled before the digit formula, since 'a' - '0' is 49 and 49 x 10
      // does not fit in a byte.
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      *object.Pixel_Address(x, y) = static_cast<std::uint8_t>(c == 'a' ? 100 : (c - '0') * 10);
    }
  }
  return bitmap;
}

TEST(Wand, GreyToleranceSelections) {
  const Picture levels{
      "aa00a",
      "aa00a",
      "000aa",
      "a0000",
  };
  const Picture empty(4, ".....");
  // The operation codes behave here as follows: 1 replaces the selection, 2 adds, 3 subtracts, 4
  // clears matching pixels while passing only through selected ones, and 5 toggles. Codes 3 and 4
  // differ in the click at (4, 0): the unselected pixel (4, 1) stops code 4 before it reaches (3,
  // 2), while code 3 passes through it. The adjacent argument counts as set for -1 and 0xFFFF,
  // whose low 16 bits are all ones, but not for 1. In the radius case the average is 400 / 9,
  // about 44, a level no pixel has, so nothing is selected.
  const struct {
    const char* name;
    Picture before;
    int x, y, radius, tolerance, operation;
    std::int32_t adjacent;
    Picture after;
  } cases[] = {
      {"connected_pixels_of_the_clicked_level", empty, 0, 0, 0, 0, 1, -1,
       {"##...", "##...", ".....", "....."}},
      {"every_pixel_of_the_level_when_not_adjacent", empty, 0, 0, 0, 0, 1, 0,
       {"##..#", "##..#", "...##", "#...."}},
      {"low_16_bits_all_ones_mean_adjacent", empty, 4, 0, 0, 0, 1, 0xFFFF,
       {"....#", "....#", "...##", "....."}},
      {"one_is_not_a_true_value", empty, 4, 0, 0, 0, 1, 1,
       {"##..#", "##..#", "...##", "#...."}},
      {"new_selection_clears_the_rest", {"....#", ".....", ".....", "#...."}, 2, 0, 0, 0, 1, -1,
       {"..##.", "..##.", "###..", ".####"}},
      {"add_keeps_the_rest", {"....#", ".....", ".....", "#...."}, 0, 0, 0, 0, 2, -1,
       {"##..#", "##...", ".....", "#...."}},
      {"subtract", {"#####", "#####", "#####", "#####"}, 0, 0, 0, 0, 3, -1,
       {"..###", "..###", "#####", "#####"}},
      {"toggle_flips_each_connected_pixel_once", {"#.#.#", "#.#.#", "#.#.#", "#.#.#"}, 1, 0, 0,
       0, 5, -1, {".##.#", ".##.#", "#.#.#", "#.#.#"}},
      {"within_the_selection_reaches_only_through_selected_pixels",
       {"....#", ".....", "...#.", "....."}, 4, 0, 0, 0, 4, -1,
       {".....", ".....", "...#.", "....."}},
      {"subtract_reaches_through_unselected_pixels", {"....#", ".....", "...#.", "....."}, 4,
       0, 0, 0, 3, -1, {".....", ".....", ".....", "....."}},
      {"within_the_selection_globally", {"###..", ".....", "...#.", "##..."}, 0, 0, 0, 0, 4, 0,
       {"..#..", ".....", ".....", ".#..."}},
      {"tolerance_reaches_the_other_level", empty, 2, 1, 0, 100, 1, -1,
       {"#####", "#####", "#####", "#####"}},
      {"tolerance_short_of_the_other_level", empty, 2, 1, 0, 99, 1, -1,
       {"..##.", "..##.", "###..", ".####"}},
      {"radius_averages_the_square_around_the_point", empty, 1, 1, 1, 0, 1, 0,
       {".....", ".....", ".....", "....."}},
      {"unknown_code_only_pushes_the_history", {"#....", ".....", ".....", "....."}, 0, 0, 0, 0,
       7, -1, {"#....", ".....", ".....", "....."}},
  };
  const Owned bitmap = Grey_Picture(levels);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask = Mask_Of(c.before);
    EXPECT_EQ(Calculate_RGB_Tolerance_Mask_From_Point_CPP(bitmap.handle, c.x, c.y, c.radius,
                                                          c.tolerance, 99, 99, mask.data(),
                                                          c.operation, c.adjacent),
              -1);
    EXPECT_EQ(Drawn(mask, 5), c.after);
    const Bytes before = Mask_Of(c.before);
    // Every code keeps the previous state in bit 1.
    for (std::size_t i = 0; i < mask.size(); ++i) ASSERT_EQ((mask[i] >> 1) & 1, before[i]) << i;
  }
}

TEST(Wand, ReferenceColourIsTheRoundedAverageOfTheClippedSquare) {
  // Around (0, 0) with radius 1 the square is the top-left 2 x 2: (10 + 20 + 20 + 21) / 4 =
  // 17.75, read as 18; a tolerance of 2 then takes 16 to 20.
  const Owned bitmap(Create_Empty_Bitmap_CPP(4, 2, 1, 8));
  const Bitmap_Object object(bitmap.handle);
  const std::uint8_t levels[2][4] = {{10, 20, 15, 16}, {20, 21, 17, 22}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) *object.Pixel_Address(x, y) = levels[y][x];
  }
  Bytes mask(8, 0);
  ASSERT_EQ(Calculate_RGB_Tolerance_Mask_From_Point_CPP(bitmap.handle, 0, 0, 1, 2, 0, 0,
                                                        mask.data(), 1, 0),
            -1);
  // The drawing tells rounding from truncation: a reference of 17 would take 15 to 19, adding the
  // 15 and dropping both 20s. The clicked pixel itself, at level 10, is not selected, because the
  // average and not its own level is the reference.
  EXPECT_EQ(Drawn(mask, 4), (Picture{".#.#", "#.#."}));
}

// An RGB bitmap from a list of colours, w pixels a row.
Owned RGB_Picture(const std::vector<Color_Bytes>& colours, int w) {
  // The number of colours must be a multiple of w; the division drops an incomplete last row.
  const int h = static_cast<int>(colours.size()) / w;
  Owned bitmap(Create_Empty_Bitmap_CPP(w, h, 3, 8));
  const Bitmap_Object object(bitmap.handle);
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = object.Pixel_Address(i % w, i / w);
    // The bytes of a pixel lie in the order blue, green, red, so swapping these indices would
    // exchange the red and blue tolerances in the tests below.
    p[0] = colours[static_cast<std::size_t>(i)].blue;
    p[1] = colours[static_cast<std::size_t>(i)].green;
    p[2] = colours[static_cast<std::size_t>(i)].red;
  }
  return bitmap;
}

TEST(Wand, ColourTolerancesPerChannelAndOnTheHueCircle) {
  // Row of colours; the wand is clicked on the first pixel in every case, globally.
  const std::vector<Color_Bytes> colours{
      {200, 30, 30},   // hue 0: the reference
      {210, 30, 40},   // hue 357 (wraps below 0), blue 10 away
      {200, 45, 30},   // hue 5, green 15 away
      {200, 30, 30},   // the reference again
      {30, 200, 30},   // green
      {250, 250, 250}, // white: no saturation
      {100, 15, 15},   // hue 0, darker
  };
  const Owned bitmap = RGB_Picture(colours, 7);
  // The three tolerances are red, green, blue for the RGB wand and hue, saturation, value for the
  // HSV wand; 255 for a channel, or 180 for the hue, lets everything through. Hue distance runs
  // the short way round, so 357 is 3 from 0 and passes a tolerance of 3, while hue 5 does not.
  // White passes the hue test and drops out through its value, 250 against 200, or through its
  // saturation of 0.
  const struct {
    const char* name;
    bool hsv;
    std::int32_t t1, t2, t3;
    std::string selected;
  } cases[] = {
      {"exact_rgb", false, 0, 0, 0, "#..#..."},
      {"rgb_red_and_blue_within_10", false, 10, 0, 10, "##.#..."},
      {"rgb_all_within_15", false, 15, 15, 15, "####..."},
      {"hue_within_5_wraps_through_0", true, 5, 255, 255, "####.##"},
      {"hue_within_3_keeps_the_wrapped_hue_only", true, 3, 255, 255, "##.#.##"},
      {"value_within_20_drops_the_darker_red_and_the_white", true, 5, 255, 20, "####..."},
      {"saturation_within_20_drops_only_the_white", true, 180, 20, 255, "#####.#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask(7, 0);
    const auto run = c.hsv ? Calculate_HSV_Tolerance_Mask_From_Point_CPP
                           : Calculate_RGB_Tolerance_Mask_From_Point_CPP;
    ASSERT_EQ(run(bitmap.handle, 0, 0, 0, c.t1, c.t2, c.t3, mask.data(), 1, 0), -1);
    EXPECT_EQ(Drawn(mask, 7)[0], c.selected);
  }
}

TEST(Wand, RefusalsLeaveTheMaskUnchanged) {
  const Owned grey = Grey_Picture({"000", "000"});
  const Owned rgb = RGB_Picture(std::vector<Color_Bytes>(6, Color_Bytes{1, 2, 3}), 3);
  const Owned bilevel(Create_Empty_Bitmap_CPP(3, 2, 1, 1));
  const Bytes original{0x01, 0x00, 0x03, 0x80, 0x00, 0x01};
  // The handles in the table are borrowed from the Owned objects above, which live until the end
  // of the test.
  const struct {
    const char* name;
    bool hsv;
    HBITMAP bitmap;
    int x, y;
  } cases[] = {
      {"hsv_on_a_grey_bitmap", true, grey.handle, 0, 0},
      {"rgb_on_a_bilevel_bitmap", false, bilevel.handle, 0, 0},
      {"hsv_on_a_bilevel_bitmap", true, bilevel.handle, 0, 0},
      {"click_at_the_width", false, rgb.handle, 3, 0},
      {"click_at_the_height", true, rgb.handle, 0, 2},
      {"click_left_of_the_picture", false, grey.handle, -1, 1},
      {"no_bitmap", false, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask = original;
    const auto run = c.hsv ? Calculate_HSV_Tolerance_Mask_From_Point_CPP
                           : Calculate_RGB_Tolerance_Mask_From_Point_CPP;
    // The picture is uniform within each bitmap and the operation replaces the selection, so a
    // call that went ahead on a valid click would alter the mask; each row must instead return 0
    // with every byte as before.
    EXPECT_EQ(run(c.bitmap, c.x, c.y, 0, 10, 10, 10, mask.data(), 1, -1), 0);
    EXPECT_EQ(mask, original);
  }
  EXPECT_EQ(Calculate_RGB_Tolerance_Mask_From_Point_CPP(grey.handle, 0, 0, 0, 0, 0, 0, nullptr, 1, -1), 0);
}

TEST(Wand, AdjacentSelectionsAgreeWithThePixelByPixelAlgorithm) {
  std::mt19937 random(777);
  for (int round = 0; round < 200; ++round) {
    const int w = 1 + static_cast<int>(random() % 15);
    const int h = 1 + static_cast<int>(random() % 11);
    Picture rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '0'));
    for (auto& row : rows) {
      // Three digits give the levels 0, 10 and 20. With tolerances from 0 to 14, a value below 10
      // takes the clicked level alone and one from 10 up also takes levels one step away.
      for (auto& c : row) c = static_cast<char>('0' + random() % 3);
    }
    const Owned bitmap = Grey_Picture(rows);
    const Bitmap_Object object(bitmap.handle);
    Bytes mask(static_cast<std::size_t>(w * h));
    for (auto& b : mask) b = static_cast<std::uint8_t>(random() & 0xFF);
    const Point seed{static_cast<int>(random() % w), static_cast<int>(random() % h)};
    const int tolerance = static_cast<int>(random() % 15);
    const int code = static_cast<int>(random() % 7);
    SCOPED_TRACE(::testing::Message() << "round " << round << " code " << code);

    // The reference: the point's own level is the average at radius 0.
    const auto level = [&](Point p) { return int{*object.Pixel_Address(p.x, p.y)}; };
    const int low = std::max(0, level(seed) - tolerance), high = std::min(255, level(seed) + tolerance);
    const Flag_Operation operation = Decode_Flag_Mask_Operation(code);
    Bytes expected = mask;
    // Pushed before the fill, because the test and the action below work on bit 0 as the push
    // leaves it: cleared when the operation does not keep the current selection, unchanged when it
    // does.
    Reference_Push(expected, operation.keep_current);
    // With no action the push is the whole effect, and the expected mask is complete at this
    // point.
    if (operation.action != Mask_Action::none) {
      Bytes visited(mask.size());
      const auto at = [&](Point p) -> std::uint8_t& { return expected[static_cast<std::size_t>(p.y * w + p.x)]; };
      Reference_Fill(
          w, h, seed, visited,
          [&](Point p) { return !operation.within_selection || (at(p) & 1); },
          [&](Point p) {
            // The level is checked here and not in the test, so it also applies to the seed, which
            // the fill never tests. A pixel outside the range is neither changed nor passed
            // through.
            if (level(p) < low || level(p) > high) return false;
            at(p) = Apply_Action(at(p), operation.action);
            return true;
          });
    }
    ASSERT_EQ(Calculate_RGB_Tolerance_Mask_From_Point_CPP(bitmap.handle, seed.x, seed.y, 0,
                                                          tolerance, 0, 0, mask.data(), code, -1),
              -1);
    ASSERT_EQ(mask, expected);
  }
}

// ---- Photo-sized masks on a small stack -----------------------------------------------

// Runs the body on a thread whose stack is only 64 KiB: any recursion per pixel or per row
// would overflow it.
template <class Body>
void On_Small_Stack(Body body) {
  // The assertions return from this function alone when they fail, so a caller still runs on and
  // has to check its own results afterwards.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer pthread_create
  // expects; the body travels through the void pointer instead.
  const auto run = [](void* argument) -> void* {
    (*static_cast<Body*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &body), 0);
  // Joining before the return keeps body, a local here, alive for as long as the thread uses it,
  // and makes everything the thread wrote visible to the caller.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

TEST(PhotoSizedFills, TwentyFourMegapixelsOnAThreadOfA64KiBStack) {
  constexpr int w = 6000, h = 4000;
  Bytes mask(static_cast<std::size_t>(w) * h, 0);
  // A serpentine wall: the region between its rows winds through the whole picture, the
  // worst case for a fill that recursed per pixel.
  for (int y = 2; y < h; y += 4) {
    // Walls stand on rows 2, 6, 10 and so on, 1000 in all, each with a one-pixel opening. The
    // opening alternates between the right end (2 / 4 = 0, even) and the left end (6 / 4 = 1,
    // odd), so the path must cross the full width between one wall and the next.
    const int gap = (y / 4) % 2 == 0 ? w - 1 : 0;
    for (int x = 0; x < w; ++x) {
      if (x != gap) mask[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = 1;
    }
  }
  Owned bitmap(Create_Empty_Bitmap_CPP(w, h, 3, 8));
  const Bitmap_Object picture(bitmap.handle);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = picture.Pixel_Address(0, y);
    // Writes the green byte of each pixel: 200 on the walls and 0 elsewhere, so the wand can find
    // the walls by colour.
    for (int x = 0; x < w; ++x) row[3 * x + 1] = mask[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] ? 200 : 0;
  }

  // The thread records its results in these variables and the checks follow after the join. They
  // start as false and 0, so an early return from the body shows up as a failure.
  bool filled = false, wand_adjacent = false, wand_global = false;
  std::uint64_t walls = 0, region = 0, green = 0;
  On_Small_Stack([&] {
    Mask_Buffer view;
    if (!view.Attach(mask, w, h)) return;
    // Counted before the fill, while bit 0 still marks the walls alone.
    for (const std::uint8_t b : mask) walls += b & 1;
    filled = Paint_Fill_Mask_From_Point(view, 0, 0);
    // Bit 1 holds the state before the fill, so this counts newly selected pixels: region pixels
    // went from 0x00 to 0x01, wall pixels from 0x01 to 0x03.
    for (const std::uint8_t b : mask) region += (b & 1) && !(b & 2);
    Tolerance_Selection wand;
    wand.x = 0;
    // Pixel (0, 2) lies on the first wall, whose opening is at the other end.
    wand.y = 2;
    wand.operation = 1;
    wand.adjacent_only = true;
    wand_adjacent = Calculate_RGB_Tolerance_Mask_From_Point(picture, view, wand);
    // Operation 1 replaces the selection, so the global run discards the single wall found by the
    // adjacent run. The count after it must therefore equal all the walls: 1000 x 5999 = 5,999,000
    // pixels.
    wand.adjacent_only = false;
    wand_global = Calculate_HSV_Tolerance_Mask_From_Point(picture, view, wand);
    for (const std::uint8_t b : mask) green += b & 1;
  });
  EXPECT_TRUE(filled);
  EXPECT_TRUE(wand_adjacent);
  EXPECT_TRUE(wand_global);
  EXPECT_EQ(region, std::uint64_t{w} * h - walls) << "the winding region is one";
  EXPECT_EQ(green, walls);
}

}  // namespace
}  // namespace pelorix::fills_test
