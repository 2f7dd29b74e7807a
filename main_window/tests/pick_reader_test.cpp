// Reading the files of a pick: the reader's workers (std::thread) hand results over in list
// order, read ahead only as far as their memory bound lets them, and leave nothing behind when
// the pick stops; and the working bitmap is read once, at the divisor a 1/8 read would choose.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/pick_reader.h"
#include "main_window/picture_list.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/file_test_support.h"

namespace korvo {
namespace {

constexpr std::int32_t Fake_Width = 100, Fake_Height = 10;  // 3,000 bytes at 3 per pixel
constexpr std::size_t Fake_Bytes = 3000;

// Files whose "reading" makes a small bitmap and says which entry it was, after a delay that
// varies with the entry so that the workers finish out of order. It checks, as each read
// starts, that the read is no further ahead of the last entry taken than allowed.
class Fake_Files {
 public:
  explicit Fake_Files(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) entries.push_back(Pick_Entry{std::to_string(i), 0, 0, 0, 0});
  }

  Pick_Reader::Read_Function Reader() {
    return [this](const Pick_Entry& entry) {
      const std::size_t i = std::stoul(entry.Pick_Path);
      {
        std::lock_guard lock(mutex_);
        if (i >= started_) started_ = i + 1;
        ++reading_;
        if (i >= taken_ + furthest_ahead) too_far_ahead_ = true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 300));
      Picked_Picture picked;
      picked.Bitmap = Create_Empty_Bitmap(Fake_Width, Fake_Height, 3);
      picked.Width = static_cast<std::int32_t>(i);
      {
        std::lock_guard lock(mutex_);
        --reading_;
      }
      changed_.notify_all();
      return picked;
    };
  }

  // Takes entry i from the reader; counted as taken before it is asked for, so the check of
  // each start is never stricter than the reader's own rule.
  Picked_Picture Take(Pick_Reader& reader, std::size_t i) {
    {
      std::lock_guard lock(mutex_);
      taken_ = i + 1;
    }
    return reader.Next(i);
  }

  // Waits until at least count reads have started and none is running; false after 20 s.
  bool Wait_Until_Settled(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20),
                             [&] { return started_ >= count && reading_ == 0; });
  }

  std::size_t Started() {
    std::lock_guard lock(mutex_);
    return started_;
  }
  bool Too_Far_Ahead() {
    std::lock_guard lock(mutex_);
    return too_far_ahead_;
  }

  std::vector<Pick_Entry> entries;
  std::size_t furthest_ahead = static_cast<std::size_t>(-1);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t started_ = 0, reading_ = 0, taken_ = 0;
  bool too_far_ahead_ = false;
};

TEST(PickReaderThreads, ResultsComeInListOrderWhateverTheWindow) {
  const struct {
    const char* name;
    int threads;
    std::size_t bytes_ahead;
  } cases[] = {
      {"on_the_callers_thread", 0, Pick_Reader::Bytes_Ahead},
      {"one_worker", 1, Pick_Reader::Bytes_Ahead},
      {"only_the_file_waited_for", 4, 0},
      {"a_few_ahead", 4, 3 * Fake_Bytes},
      {"everything_ahead", 8, std::size_t{1} << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fake_Files files(60);
    const std::int32_t bitmaps = Get_Bitmap_Count();
    {
      Pick_Reader reader(files.entries, c.threads, files.Reader(), c.bytes_ahead);
      for (std::size_t i = 0; i < files.entries.size(); ++i) {
        Picked_Picture picked = files.Take(reader, i);
        EXPECT_EQ(picked.Width, static_cast<std::int32_t>(i));
        EXPECT_NE(picked.Bitmap, nullptr);
        Delete_Bitmap(picked.Bitmap);
      }
    }
    EXPECT_EQ(Get_Bitmap_Count(), bitmaps);
  }
}

TEST(PickReaderThreads, WorkersReadAheadToTheMemoryBoundAndNoFurther) {
  constexpr int threads = 4;
  constexpr std::size_t bound_pictures = 10;
  Fake_Files files(100);
  // A worker starts a file while less than the bound is held, so at most the bound's worth
  // less one picture is held when the last allowed file starts, beside one in each other hand.
  files.furthest_ahead = bound_pictures + threads - 1;
  std::vector<Picked_Picture> taken;
  {
    Pick_Reader reader(files.entries, threads, files.Reader(), bound_pictures * Fake_Bytes);
    // Nothing is taken yet: the workers fill the bound on their own, then wait.
    ASSERT_TRUE(files.Wait_Until_Settled(bound_pictures));
    EXPECT_LE(files.Started(), bound_pictures + threads - 1);
    for (std::size_t i = 0; i < files.entries.size(); ++i) taken.push_back(files.Take(reader, i));
  }
  EXPECT_FALSE(files.Too_Far_Ahead());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].Width, static_cast<std::int32_t>(i));
    Delete_Bitmap(taken[i].Bitmap);
  }
}

TEST(PickReaderThreads, StoppingDeletesEveryBitmapReadButNotTaken) {
  constexpr int threads = 4;
  constexpr std::size_t bound_pictures = 5;
  Fake_Files files(200);
  files.furthest_ahead = bound_pictures + threads - 1;
  const std::int32_t bitmaps = Get_Bitmap_Count();
  std::vector<Picked_Picture> taken;
  {
    Pick_Reader reader(files.entries, threads, files.Reader(), bound_pictures * Fake_Bytes);
    for (std::size_t i = 0; i < 3; ++i) taken.push_back(files.Take(reader, i));
    ASSERT_TRUE(files.Wait_Until_Settled(3 + bound_pictures));
  }  // Stop: the pick drops its reader with work read ahead.
  EXPECT_FALSE(files.Too_Far_Ahead());
  EXPECT_LE(files.Started(), 3 + bound_pictures + threads - 1) << "no file is read after Stop";
  EXPECT_EQ(Get_Bitmap_Count(), bitmaps + 3) << "only the bitmaps taken are left";
  for (auto& picked : taken) Delete_Bitmap(picked.Bitmap);
}

// The window's thread asks whether the file it will take next is read before waiting on it:
// no while a worker still reads it, yes at once when it has been read, and yes at once from a
// reader without workers, which reads when asked.
TEST(PickReaderThreads, WaitingForTheNextFileEndsWhenItIsReadOrTheTimeIsUp) {
  std::mutex mutex;
  std::condition_variable released_changed;
  bool released = false;
  const auto read = [&](const Pick_Entry&) {
    std::unique_lock lock(mutex);
    released_changed.wait(lock, [&] { return released; });
    Picked_Picture picked;
    picked.Bitmap = Create_Empty_Bitmap(Fake_Width, Fake_Height, 3);
    return picked;
  };
  Fake_Files files(2);
  {
    Pick_Reader reader(files.entries, 2, read);
    EXPECT_FALSE(reader.Wait_Until_Ready(0, std::chrono::milliseconds(20)));
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    released_changed.notify_all();
    EXPECT_TRUE(reader.Wait_Until_Ready(0, std::chrono::seconds(20)));
    Picked_Picture picked = reader.Next(0);
    Delete_Bitmap(picked.Bitmap);
  }
  Pick_Reader on_callers_thread(files.entries, 0, read);
  EXPECT_TRUE(on_callers_thread.Wait_Until_Ready(0, std::chrono::milliseconds(0)));
}

TEST(PickReader, AResultHoldsItsBitmapRowsAndTexts) {
  Picked_Picture picked;
  picked.Bitmap = Create_Empty_Bitmap(5, 4, 3);  // rows of 15 bytes padded to 16
  picked.Description = "abc";
  picked.Script = "Gamma(1.2)";
  picked.Camera_Summary = "f/2.8";
  EXPECT_EQ(Pick_Reader::Result_Bytes(picked), 16u * 4 + 3 + 10 + 5);
  Delete_Bitmap(picked.Bitmap);
  EXPECT_EQ(Pick_Reader::Result_Bytes(Picked_Picture{}), 0u);
}

// The divisor read from the header is the one measuring a 1/8 read gives, at the edges where
// a picture's 1/8 read stops filling the cell, turned or not, for both decoders and for
// screens whose pixels are not square.
TEST(WorkingBitmap, TheHeaderChoosesTheDivisorAOneEighthReadWould) {
  platform::test::TempFolder folder;
  const std::int32_t sizes[][2] = {{1016, 40}, {1017, 40}, {1024, 768}, {1025, 9},
                                   {40, 1017}, {509, 300}, {129, 130}, {7, 1}};
  const float twips[][2] = {{15, 15}, {15, 12}};
  for (const auto& size : sizes) {
    for (const std::int32_t type : {Image_Type_JPEG, Image_Type_TIFF}) {
      const std::string path = folder / (std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                         (type == Image_Type_JPEG ? ".jpg" : ".tif"));
      testing::Write_Picture(path, size[0], size[1], type, "", "");
      for (const std::int32_t rotate : {0, 90, 270, 45}) {
        for (const auto& t : twips) {
          SCOPED_TRACE(path + " turned " + std::to_string(rotate) + " at " +
                       std::to_string(t[0]) + "x" + std::to_string(t[1]) + " twips");
          platform::HBITMAP eighth = Load_Bitmap(path, type, 8, rotate);
          std::int32_t width = 0, height = 0, bytes = 0;
          ASSERT_TRUE(Get_DIB_Format(eighth, width, height, bytes));
          Delete_Bitmap(eighth);
          const std::int32_t expected = Choose_Thumbnail_Divisor(width, height, 8, t[0], t[1]);

          std::int32_t divisor = 0;
          platform::HBITMAP bitmap =
              Read_Working_Bitmap(path, type, rotate, 0, t[0], t[1], divisor);
          EXPECT_EQ(divisor, expected);
          platform::HBITMAP reference = Load_Bitmap(path, type, expected, rotate);
          std::int32_t ref_width = 0, ref_height = 0;
          ASSERT_TRUE(Get_DIB_Format(reference, ref_width, ref_height, bytes));
          ASSERT_TRUE(Get_DIB_Format(bitmap, width, height, bytes));
          EXPECT_EQ(width, ref_width);
          EXPECT_EQ(height, ref_height);
          Delete_Bitmap(reference);
          Delete_Bitmap(bitmap);
        }
      }
    }
  }
}

TEST(WorkingBitmap, AFileThatCannotBeReadGivesNoBitmap) {
  platform::test::TempFolder folder;
  const std::string path = folder / "not-a-picture.jpg";
  { std::ofstream(path) << "no picture"; }
  std::int32_t divisor = 0;
  EXPECT_EQ(Read_Working_Bitmap(path, Image_Type_JPEG, 0, 0, 15, 15, divisor), nullptr);
  EXPECT_EQ(Read_Working_Bitmap(folder / "missing.jpg", Image_Type_JPEG, 0, 0, 15, 15, divisor),
            nullptr);
}

}  // namespace
}  // namespace korvo
