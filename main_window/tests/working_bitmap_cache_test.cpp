// The working-bitmap cache: its budget, the order bitmaps leave in, and pins that keep a
// bitmap alive while a window shows it, whatever the cache does around it.
#include "main_window/working_bitmap_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

using testing::Make_Solid;
using testing::Pixel;
using testing::RGB;

// 10 x 10 at 3 bytes a pixel: rows of 32 bytes.
constexpr std::int64_t Bitmap_Bytes = 320;

platform::HBITMAP Solid(std::int32_t shade) { return Make_Solid(10, 10, RGB{shade, shade, shade}); }

std::vector<std::int32_t> Held(const Working_Bitmap_Cache& cache, std::int32_t last_key) {
  std::vector<std::int32_t> keys;
  for (std::int32_t key = 1; key <= last_key; ++key) {
    if (cache.Holds(key)) keys.push_back(key);
  }
  return keys;
}

TEST(WorkingBitmapCache, TheLeastRecentlyShownLeaveFirstOnceTheBudgetIsExceeded) {
  const std::int32_t start = Get_Bitmap_Count();
  {
    const struct {
      std::string name;
      std::vector<std::int32_t> shown;  // pinned and let go at once, in order
      std::vector<std::int32_t> held;   // after keys 1 .. 3 and then 4 and 5 were put
    } cases[] = {
        {"none shown: the first put leave first", {}, {3, 4, 5}},
        {"a shown one stays", {1}, {1, 4, 5}},
        {"the one shown last stays longest", {3, 2}, {2, 4, 5}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Working_Bitmap_Cache cache(3 * Bitmap_Bytes);
      for (std::int32_t key = 1; key <= 3; ++key) cache.Put(key, Solid(key));
      for (std::int32_t key : c.shown) EXPECT_TRUE(cache.Pin(key));
      cache.Put(4, Solid(4));
      cache.Put(5, Solid(5));
      EXPECT_EQ(Held(cache, 5), c.held);
      EXPECT_LE(cache.Bytes(), cache.Budget());
      EXPECT_EQ(cache.Bytes(), static_cast<std::int64_t>(cache.Count()) * Bitmap_Bytes);
    }
  }
  EXPECT_EQ(Get_Bitmap_Count(), start) << "every bitmap that left was deleted";
}

TEST(WorkingBitmapCache, APinnedBitmapStaysAndKeepsItsPixelsWhileTheCacheEvictsAroundIt) {
  const std::int32_t start = Get_Bitmap_Count();
  {
    Working_Bitmap_Cache cache(2 * Bitmap_Bytes);
    cache.Put(1, Solid(11));
    Pinned_Bitmap shown = cache.Pin(1);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown.is_copy());
    const std::shared_ptr<platform::Picture> picture = shown.To_Picture();
    shown.reset();  // the picture object alone holds it now, as a film strip's button does
    for (std::int32_t key = 2; key <= 20; ++key) cache.Put(key, Solid(key));
    EXPECT_TRUE(cache.Holds(1));
    EXPECT_TRUE(cache.Pinned(1));
    EXPECT_EQ(Pixel(picture->bitmap(), 5, 5), (RGB{11, 11, 11}));
    EXPECT_EQ(Held(cache, 20), (std::vector<std::int32_t>{1, 20}))
        << "the budget is exceeded by the pinned bitmap alone, the newest stays";

    // Replaced and forgotten while pinned, it lives on outside the cache until its pin goes.
    Pinned_Bitmap old = cache.Pin(20);
    const platform::HBITMAP old_bitmap = old.get();
    cache.Put(20, Solid(99));
    cache.Forget(1);
    EXPECT_FALSE(cache.Holds(1));
    EXPECT_EQ(Pixel(picture->bitmap(), 0, 0), (RGB{11, 11, 11}));
    EXPECT_EQ(Pixel(old_bitmap, 0, 0), (RGB{20, 20, 20}));
    EXPECT_EQ(Pixel(cache.Pin(20).get(), 0, 0), (RGB{99, 99, 99}));
    EXPECT_EQ(cache.Bytes(), Bitmap_Bytes) << "what left the cache counts no more";
    const std::int32_t alive = Get_Bitmap_Count();
    old.reset();
    EXPECT_EQ(Get_Bitmap_Count(), alive - 1) << "the last pin deletes a bitmap that left";
  }
  EXPECT_EQ(Get_Bitmap_Count(), start);
}

TEST(WorkingBitmapCache, ALetGoPinLeavesAtTheNextShowingAndASmallerBudgetTakesHoldAtOnce) {
  Working_Bitmap_Cache cache(Bitmap_Bytes);
  cache.Put(1, Solid(1));
  Pinned_Bitmap first = cache.Pin(1);
  cache.Put(2, Solid(2));
  EXPECT_EQ(Held(cache, 2), (std::vector<std::int32_t>{1, 2}));
  first.reset();
  EXPECT_TRUE(cache.Pin(2));
  EXPECT_EQ(Held(cache, 2), (std::vector<std::int32_t>{2}));

  cache.Set_Budget(10 * Bitmap_Bytes);
  for (std::int32_t key = 3; key <= 6; ++key) cache.Put(key, Solid(key));
  EXPECT_EQ(cache.Count(), 5u);
  const Pinned_Bitmap kept = cache.Pin(3);
  cache.Set_Budget(0);
  EXPECT_EQ(Held(cache, 6), (std::vector<std::int32_t>{3}));
  cache.Put(7, nullptr);
  EXPECT_FALSE(cache.Holds(7)) << "a null bitmap holds nothing";
  EXPECT_FALSE(cache.Pin(7));
}

}  // namespace
}  // namespace korvo
