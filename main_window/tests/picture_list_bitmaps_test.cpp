// The picture list's working bitmaps within a small budget: a bitmap that left the cache is
// read again with the pixels it had (turned and flipped as its record shows it), a file changed
// or removed meanwhile is handled as a pick of it would be, and a bitmap a window holds stays
// while the cache evicts around it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::Bitmap_Pixels;

class PictureListBitmaps : public platform::test::FormsTest {
 protected:
  PictureListBitmaps()
      : folder(testing::Make_Picture_Folder(env().temp_dir())), list(host), form(list, host) {
    list.Pick_Threads = 0;
    list.Post_To_Window = [this](std::function<void()> step) { steps.push_back(std::move(step)); };
  }
  void Pick(const std::vector<std::string>& paths) {
    std::vector<Pick_Entry> entries;
    for (const auto& p : paths) entries.push_back(Pick_Entry{p, 45000.5, 7, 0, 0});
    ASSERT_TRUE(list.Pick_Pictures(entries, false, false));
  }
  // Runs the posted steps as the window's thread would, those they post included.
  void Run_Steps() {
    while (!steps.empty()) {
      std::vector<std::function<void()>> now;
      now.swap(steps);
      for (auto& step : now) step();
    }
  }
  std::vector<std::int32_t> Working_Pixels(std::int32_t index) {
    return Bitmap_Pixels(list.Pin_Working_Bitmap(index).get());
  }
  std::vector<std::vector<std::int32_t>> All_Pixels() {
    std::vector<std::vector<std::int32_t>> all;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) all.push_back(Working_Pixels(i));
    return all;
  }
  std::int64_t Bytes_Of(std::int32_t index) {
    return Working_Bitmap_Bytes(list.Pin_Working_Bitmap(index).get());
  }

  testing::Picture_Folder folder;
  testing::Recording_Host host;
  Picture_List list;
  Picture_Interface form;
  std::vector<std::function<void()>> steps;
};

TEST_F(PictureListBitmaps, ReadAgainTheyShowThePixelsTheyHadTurnedAndFlipped) {
  Pick({folder.camera_jpeg, folder.apostrophe_jpeg, folder.portrait_tiff, folder.grey_jpeg});
  // Turned and flipped as the commands do it: the held bitmap itself is turned.
  form.Rotate_Picture(list.Picture_Records[1].Picture_Key, 90);
  list.Picture_Records[2].Picture_Flip ^= 1;
  list.Replace_Working_Bitmap(2, Create_Flipped_Bitmap(list.Pin_Working_Bitmap(2).get(), 1));
  form.Rotate_Picture(list.Picture_Records[3].Picture_Key, 270);
  const auto before = All_Pixels();
  for (const auto& pixels : before) ASSERT_FALSE(pixels.empty());

  // A budget of about two bitmaps: showings read again bitmaps that left.
  list.Working_Bitmaps.Set_Budget(Bytes_Of(1) + Bytes_Of(3));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(All_Pixels(), before) << "read on the asking thread";
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      list.Working_Bitmaps.Forget(list.Picture_Records[i].Picture_Key);
      host.log.clear();
      EXPECT_FALSE(list.Pin_Shown_Working_Bitmap(i)) << "the cell shows its frame meanwhile";
      EXPECT_EQ(list.Reads_Outstanding(), 1u);
      Run_Steps();
      EXPECT_EQ(host.log, std::vector<std::string>{"Draw " + std::to_string(i)})
          << "the cell is drawn again once its bitmap arrived";
      EXPECT_EQ(Bitmap_Pixels(list.Pin_Shown_Working_Bitmap(i).get()), before[i - 1]) << i;
    }
    EXPECT_LE(list.Working_Bitmaps.Bytes(), list.Working_Bitmaps.Budget());
  }
  EXPECT_TRUE(script().prompts().empty());
}

TEST_F(PictureListBitmaps, ARemovedFileIsToldAsAPickTellsItAndItsRecordStays) {
  Pick({folder.camera_jpeg, folder.grey_jpeg});
  list.Working_Bitmaps.Set_Budget(0);
  EXPECT_EQ(list.Working_Bitmaps.Count(), 0u);
  fs::remove(folder.camera_jpeg);
  EXPECT_FALSE(list.Pin_Shown_Working_Bitmap(1));
  script().expect_msgbox("Korvo was unable to read 1 of the selected pictures.", platform::vbYes);
  Run_Steps();
  ASSERT_EQ(host.listed_failures.size(), 1u);
  EXPECT_EQ(host.listed_failures[0].rfind(folder.camera_jpeg + ": ", 0), 0u)
      << host.listed_failures[0];
  EXPECT_GT(host.listed_failures[0].size(), folder.camera_jpeg.size() + 2) << "with its reason";
  EXPECT_EQ(list.Picture_Count, 2);
  EXPECT_EQ(list.Picture_Records[1].Full_Path(), folder.camera_jpeg);

  // Shown again it is not read again, nor told again; a window asking for it gets nothing.
  EXPECT_FALSE(list.Pin_Shown_Working_Bitmap(1));
  EXPECT_EQ(list.Reads_Outstanding(), 0u);
  Run_Steps();
  script().expect_msgbox("Korvo was unable to read 1 of the selected pictures.", platform::vbNo);
  EXPECT_EQ(form.Return_Thumbnail_Picture(list.Picture_Records[1].Picture_Key, 0).get(), nullptr);
  Run_Steps();
  EXPECT_FALSE(Working_Pixels(2).empty()) << "the other picture is read again as before";
}

TEST_F(PictureListBitmaps, AFileChangedWhileOutOfTheCacheIsReadAsAPickReadsIt) {
  Pick({folder.camera_jpeg});
  list.Working_Bitmaps.Set_Budget(0);
  list.Working_Bitmaps.Forget(list.Picture_Records[1].Picture_Key);
  testing::Write_Picture(folder.camera_jpeg, 1000, 750, Image_Type_JPEG, "Beach", "");
  EXPECT_FALSE(list.Pin_Shown_Working_Bitmap(1));
  Run_Steps();
  const Picture_Record& record = list.Picture_Records[1];
  EXPECT_EQ(record.Picture_Horz_Pixels, 1000);
  EXPECT_EQ(record.Picture_Vert_Pixels, 750);
  EXPECT_EQ(record.Thumbnail_Scale_Divisor, 4) << "its reduction chosen anew, as a pick chooses";
  std::int32_t divisor = 8;
  platform::HBITMAP picked =
      Read_Working_Bitmap(folder.camera_jpeg, Image_Type_JPEG, 0, 0, host.Twips_Per_Pixel_X(),
                          host.Twips_Per_Pixel_Y(), divisor);
  EXPECT_EQ(Bitmap_Pixels(list.Pin_Shown_Working_Bitmap(1).get()), Bitmap_Pixels(picked));
  Delete_Bitmap(picked);
  EXPECT_TRUE(script().prompts().empty());
}

TEST_F(PictureListBitmaps, AWindowHoldsItsBitmapWhileTheCacheEvictsAroundIt) {
  Pick({folder.camera_jpeg, folder.apostrophe_jpeg, folder.portrait_tiff, folder.grey_jpeg});
  const std::int32_t key = list.Picture_Records[2].Picture_Key;
  const std::vector<std::int32_t> before = Working_Pixels(2);
  // As a film strip's button holds it: a picture object of the pinned bitmap.
  std::shared_ptr<platform::Picture> shown = form.Return_Thumbnail_Picture(key, 0).To_Picture();
  list.Working_Bitmaps.Set_Budget(1);
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t i : {1, 3, 4}) EXPECT_FALSE(Working_Pixels(i).empty());
  }
  EXPECT_TRUE(list.Working_Bitmaps.Pinned(key));
  EXPECT_EQ(Bitmap_Pixels(shown->bitmap()), before);
  EXPECT_EQ(list.Working_Bitmaps.Count(), 2u) << "the held one and the one shown last";
  // Let go, it leaves at the next showing of another.
  shown.reset();
  EXPECT_FALSE(Working_Pixels(1).empty());
  EXPECT_FALSE(list.Working_Bitmaps.Holds(key));
  EXPECT_EQ(Working_Pixels(2), before);
}

TEST_F(PictureListBitmaps, AReadThatArrivesAfterItsRecordChangedIsNotKept) {
  Pick({folder.camera_jpeg, folder.apostrophe_jpeg});
  list.Working_Bitmaps.Set_Budget(0);
  list.Working_Bitmaps.Forget(list.Picture_Records[1].Picture_Key);
  EXPECT_FALSE(list.Pin_Shown_Working_Bitmap(1));
  // Turned while its read was on the way: the read is of the old turn.
  form.Rotate_Picture(list.Picture_Records[1].Picture_Key, 90);
  const std::int32_t start = Get_Bitmap_Count();
  host.log.clear();
  Run_Steps();
  EXPECT_EQ(Get_Bitmap_Count(), start - 1) << "the stale bitmap on its way is deleted";
  EXPECT_FALSE(list.Working_Bitmaps.Holds(list.Picture_Records[1].Picture_Key));
  EXPECT_EQ(host.log, std::vector<std::string>{"Draw 1"}) << "the cell asks for the new one";
  const auto turned = Working_Pixels(1);
  ASSERT_FALSE(turned.empty());
  EXPECT_EQ(turned[0], 120) << "turned a quarter: as wide as it was high";
}

// The real reading threads and the window's event loop: every shown picture arrives.
class PictureListBitmapsThread : public platform::test::FormsTest {};

TEST_F(PictureListBitmapsThread, ShownPicturesArriveFromTheReadingThreadsWithTheirPixels) {
  const std::vector<std::string> paths =
      testing::Make_Camera_Jpegs(env().temp_dir() + "/many", 40, 64, 48);
  std::vector<Pick_Entry> entries;
  for (const auto& p : paths) entries.push_back(Pick_Entry{p, 0, 0, 0, 0});
  testing::Recording_Host host;
  Picture_List everything(host);
  everything.Pick_Threads = 0;
  ASSERT_TRUE(everything.Pick_Pictures(entries, false, false));
  Picture_List list(host);
  list.Pick_Threads = 4;
  ASSERT_TRUE(list.Pick_Pictures(entries, false, false));
  // The pictures differ in width: a budget of three of the smallest holds three at most,
  // whichever arrive last.
  std::int64_t smallest = INT64_MAX;
  for (std::int32_t i = 1; i <= 40; ++i) {
    smallest = std::min(smallest, Working_Bitmap_Bytes(everything.Pin_Working_Bitmap(i).get()));
  }
  list.Working_Bitmaps.Set_Budget(3 * smallest);
  const auto held = static_cast<int>(list.Working_Bitmaps.Count());
  host.log.clear();
  for (std::int32_t i = 1; i <= 40; ++i) list.Pin_Shown_Working_Bitmap(i);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (list.Reads_Outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
    platform::DoEvents();
  }
  EXPECT_EQ(list.Reads_Outstanding(), 0u);
  EXPECT_EQ(host.count_of("Draw "), 40 - held) << "each arrival drew its cell";
  EXPECT_LE(list.Working_Bitmaps.Bytes(), list.Working_Bitmaps.Budget());
  EXPECT_LE(list.Working_Bitmaps.Count(), 3u);
  for (std::int32_t i = 1; i <= 40; ++i) {
    EXPECT_EQ(Bitmap_Pixels(list.Pin_Working_Bitmap(i).get()),
              Bitmap_Pixels(everything.Pin_Working_Bitmap(i).get()))
        << i;
  }
}

}  // namespace
}  // namespace korvo
