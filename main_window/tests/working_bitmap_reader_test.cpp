// Reading working bitmaps again on worker threads: every request is read once and handed to
// the window's thread in a posted step, a key already asked is not asked twice, waiting
// requests can be dropped, and bitmaps still on their way are deleted when the reader goes.
#include "main_window/working_bitmap_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

// Posted steps, kept until the test runs them as the window's thread would.
class Step_Queue {
 public:
  void Post(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
    arrived_.notify_all();
  }
  // Waits until count steps were posted in all.
  void Wait_For(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return steps_.size() + run_ >= count; });
  }
  void Run_All() {
    std::vector<std::function<void()>> steps;
    {
      std::lock_guard lock(mutex_);
      steps.swap(steps_);
      run_ += steps.size();
    }
    for (auto& step : steps) step();
  }
  void Drop_All() {
    std::lock_guard lock(mutex_);
    steps_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::function<void()>> steps_;
  std::size_t run_ = 0;
};

Working_Bitmap_Request Request(std::int32_t key) {
  Working_Bitmap_Request request;
  request.Key = key;
  request.Path = "/pictures/" + std::to_string(key) + ".jpg";
  return request;
}

// A read that makes a 4 x 4 bitmap whose shade is the key.
Working_Bitmap_Result Shade_Of_Key(const Working_Bitmap_Request& request) {
  Working_Bitmap_Result result;
  result.Request = request;
  result.Bitmap = testing::Make_Solid(4, 4, testing::RGB{request.Key, request.Key, request.Key});
  return result;
}

TEST(WorkingBitmapReaderThread, EveryRequestArrivesOnceOnTheWindowsThreadWithItsOwnPixels) {
  const std::int32_t start = Get_Bitmap_Count();
  Step_Queue queue;
  std::set<std::int32_t> arrived;
  bool right_pixels = true;
  {
    Working_Bitmap_Reader reader(
        4, Shade_Of_Key,
        [&](Working_Bitmap_Result& result) {
          const std::int32_t key = result.Request.Key;
          EXPECT_TRUE(arrived.insert(key).second) << key;
          right_pixels = right_pixels && testing::Pixel(result.Bitmap, 3, 3) ==
                                             (testing::RGB{key, key, key});
        },
        [&](std::function<void()> step) { queue.Post(std::move(step)); });
    for (std::int32_t key = 1; key <= 200; ++key) EXPECT_TRUE(reader.Ask(Request(key)));
    EXPECT_FALSE(reader.Ask(Request(7))) << "asked already";
    queue.Wait_For(200);
    EXPECT_EQ(reader.Outstanding(), 200u) << "nothing arrives before its step runs";
    queue.Run_All();
    EXPECT_EQ(reader.Outstanding(), 0u);
    EXPECT_FALSE(reader.Asked(7));
    arrived.erase(7);
    EXPECT_TRUE(reader.Ask(Request(7))) << "arrived, it may be asked again";
    queue.Wait_For(201);
    queue.Run_All();
  }
  EXPECT_EQ(arrived.size(), 200u);
  EXPECT_TRUE(right_pixels);
  EXPECT_EQ(Get_Bitmap_Count(), start) << "bitmaps not taken are deleted after their step";
}

TEST(WorkingBitmapReaderThread, WaitingRequestsCanBeDroppedAndBitmapsInFlightGoWithTheReader) {
  const std::int32_t start = Get_Bitmap_Count();
  Step_Queue queue;
  std::mutex gate;
  std::unique_lock closed(gate);
  std::vector<std::int32_t> arrived;
  {
    Working_Bitmap_Reader reader(
        1,
        [&](const Working_Bitmap_Request& request) {
          // The one worker waits at the gate with its first request in hand.
          std::lock_guard pass(gate);
          return Shade_Of_Key(request);
        },
        [&](Working_Bitmap_Result& result) { arrived.push_back(result.Request.Key); },
        [&](std::function<void()> step) { queue.Post(std::move(step)); });
    for (std::int32_t key = 1; key <= 5; ++key) reader.Ask(Request(key));
    reader.Forget_Waiting();
    EXPECT_LE(reader.Outstanding(), 1u) << "only the request in a worker's hands is left";
    closed.unlock();
    queue.Wait_For(static_cast<std::size_t>(reader.Outstanding()));
    queue.Run_All();
    EXPECT_LE(arrived.size(), 1u);
    for (std::int32_t key = 6; key <= 8; ++key) reader.Ask(Request(key));
    queue.Wait_For(arrived.size() + 3);
  }
  // The reader went with three results posted and not yet run: their steps find it gone.
  queue.Run_All();
  EXPECT_LE(arrived.size(), 1u);
  EXPECT_EQ(Get_Bitmap_Count(), start);
}

TEST(WorkingBitmapReader, WithoutWorkersTheAskingThreadReadsAndStillHandsOverLater) {
  Step_Queue queue;
  std::vector<std::int32_t> arrived;
  Working_Bitmap_Reader reader(
      0, Shade_Of_Key, [&](Working_Bitmap_Result& result) {
        arrived.push_back(result.Request.Key);
        Delete_Bitmap(result.Bitmap);
      },
      [&](std::function<void()> step) { queue.Post(std::move(step)); });
  reader.Ask(Request(3));
  reader.Ask(Request(4));
  EXPECT_TRUE(arrived.empty());
  queue.Run_All();
  EXPECT_EQ(arrived, (std::vector<std::int32_t>{3, 4}));
  // A step dropped unrun (the program ending) deletes its bitmap too.
  const std::int32_t start = Get_Bitmap_Count();
  reader.Ask(Request(5));
  queue.Drop_All();
  EXPECT_EQ(Get_Bitmap_Count(), start);
}

}  // namespace
}  // namespace korvo
