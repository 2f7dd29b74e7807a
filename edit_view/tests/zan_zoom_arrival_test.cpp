// A picture set from its source: a reduced read shown at once while the whole picture is read
// on another thread; the whole picture taken by anything that reads its layers, or once the
// read ended; the same layers and the same view as a picture set whole; the cases where the
// whole picture is read at once instead; and a picture left as it was read, which lets go of
// its pixels and reads them again when it is shown next.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "edit_view/tests/zoom_host.h"
#include "edit_view/view_picture_format.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"

namespace korvo::test {
namespace {

constexpr int Whole_Width = 1600;  // fits the 200 x 150 view at 1/8
constexpr int Whole_Height = 1200;

// A source of a pattern picture that records the reductions it was asked for. Its reduced
// reads are black, so the view shows which of the two it paints.
struct Pattern_Source {
  int width = Whole_Width;
  int height = Whole_Height;
  bool any_thread = true;
  bool sized = true;  // announces its size
  bool whole_fails = false;
  int reduced_extra = 0;  // added to a reduced read's width: a read that is not the announced size

  std::mutex mutex;
  std::vector<std::int32_t> reads;

  Picture_Source Make() {
    Picture_Source source;
    source.Read = [this](std::int32_t divisor) -> platform::HBITMAP {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        reads.push_back(divisor);
      }
      if (divisor == 1) return whole_fails ? nullptr : Make_Pattern_Bitmap(width, height);
      return Create_Empty_Bitmap((width + divisor - 1) / divisor + reduced_extra,
                                 (height + divisor - 1) / divisor, 3);
    };
    source.Width = sized ? width : 0;
    source.Height = sized ? height : 0;
    source.Any_Thread = any_thread;
    return source;
  }
  // The reductions read, smallest first: the whole picture and the reduced one are read side
  // by side, in no set order.
  std::vector<std::int32_t> Reads() {
    const std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::int32_t> sorted = reads;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
};

class ZanZoomArrival : public Zoom_Test {
 protected:
  ZanZoomArrival() {
    view->PictureArrived.connect([this](std::int32_t id) { arrived.push_back(id); });
  }
  void Show_From(std::int32_t id, Pattern_Source& source) {
    view->Set_Picture_From(id, source.Make());
    view->Switch_To_Picture(id);
    view->ZoomToFit();
  }
  // Lets the window's messages through until the whole picture is in; false when it never came.
  bool Wait_For_Arrival() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (arrived.empty() && std::chrono::steady_clock::now() < deadline) {
      platform::test::process_events();
    }
    return !arrived.empty();
  }
  bool Awaited() {
    std::int32_t width = 0, height = 0, bytes = 0;
    return view->Awaited_Picture_Format(width, height, bytes);
  }
  // Whether each of the layers holds the whole pattern picture, read at a few places.
  void Expect_Whole_Layers() {
    for (const std::int32_t layer : {Image_Layer_ID, Original_Layer_ID, Undo_Layer_ID}) {
      const platform::HBITMAP bitmap = view->BitmapHandle(layer);
      ASSERT_NE(bitmap, nullptr) << layer;
      std::int32_t width = 0, height = 0, bytes = 0;
      ASSERT_TRUE(Get_DIB_Format(bitmap, width, height, bytes));
      EXPECT_EQ(width, Whole_Width);
      EXPECT_EQ(height, Whole_Height);
      const std::pair<int, int> places[] = {{0, 0}, {1599, 1199}, {1000, 700}, {333, 1111}};
      for (const auto& [x, y] : places) {
        EXPECT_EQ(Bitmap_Pixel(bitmap, x, y), Pattern_Color(x, y)) << layer << " " << x << "," << y;
      }
    }
  }

  std::vector<std::int32_t> arrived;
};

TEST_F(ZanZoomArrival, AReducedReadIsShownAtOnceAndTheWholePictureOnceItsReadEnds) {
  Pattern_Source source;
  Show_From(3, source);
  // The view knows the whole picture's size and depth before its pixels.
  std::int32_t width = 0, height = 0, bytes = 0;
  ASSERT_TRUE(view->Awaited_Picture_Format(width, height, bytes));
  EXPECT_EQ(width, Whole_Width);
  EXPECT_EQ(height, Whole_Height);
  EXPECT_EQ(bytes, 3);
  EXPECT_EQ(view->BitmapWidth(), Whole_Width);
  EXPECT_EQ(view->BitmapHeight(), Whole_Height);
  // Fitted and painted from the black 1/8 read, without waiting for the whole picture.
  const float fitted = view->ZoomRatio();
  EXPECT_EQ(Pixel(100, 75), platform::RGB(0, 0, 0));
  EXPECT_TRUE(arrived.empty());
  EXPECT_TRUE(Awaited());

  ASSERT_TRUE(Wait_For_Arrival());
  EXPECT_EQ(arrived, std::vector<std::int32_t>{3});
  EXPECT_FALSE(Awaited());
  EXPECT_EQ(view->ZoomRatio(), fitted);
  const std::vector<platform::COLORREF> shown = All_Pixels();
  EXPECT_NE(Pixel(100, 75), platform::RGB(0, 0, 0));
  Expect_Whole_Layers();
  EXPECT_EQ(source.Reads(), (std::vector<std::int32_t>{1, 8}));

  // The same view as the picture set whole shows.
  view->Set_Picture(3, Make_Pattern_Bitmap(Whole_Width, Whole_Height));
  view->Switch_To_Picture(3);
  view->ZoomToFit();
  EXPECT_EQ(All_Pixels(), shown);
}

TEST_F(ZanZoomArrival, WhateverReadsOrChangesTheLayersTakesTheWholePictureFirst) {
  const struct {
    const char* what;
    std::function<void(zanZoom&)> act;
  } cases[] = {
      {"the picture's bitmap", [](zanZoom& v) { v.BitmapHandle(Image_Layer_ID); }},
      {"the original", [](zanZoom& v) { v.BitmapHandle(Original_Layer_ID); }},
      {"a copy to undo", [](zanZoom& v) { v.Copy_Image_To_Undo_Layer(); }},
      {"a turn", [](zanZoom& v) { v.RotatePicture(90, v.BitmapWidth(), v.BitmapHeight()); }},
      {"a new bitmap for the picture",
       [](zanZoom& v) { v.set_BitmapHandle(Preview_Layer_ID, Make_Pattern_Bitmap(16, 16)); }},
  };
  for (const auto& c : cases) {
    Pattern_Source source;
    arrived.clear();
    Show_From(5, source);
    ASSERT_TRUE(Awaited()) << c.what;
    c.act(*view);
    // At once, without the window's messages.
    EXPECT_EQ(arrived, std::vector<std::int32_t>{5}) << c.what;
    EXPECT_FALSE(Awaited()) << c.what;
    const platform::HBITMAP picture = view->BitmapHandle(Image_Layer_ID);
    std::int32_t width = 0, height = 0, bytes = 0;
    ASSERT_TRUE(Get_DIB_Format(picture, width, height, bytes)) << c.what;
    EXPECT_EQ(width * height, Whole_Width * Whole_Height) << c.what;
  }
  // Once in, the picture stays: the read's end reports nothing more.
  platform::test::process_events();
  EXPECT_EQ(arrived, std::vector<std::int32_t>{5});
}

TEST_F(ZanZoomArrival, TheWholePictureIsReadAtOnceWhereAReducedReadCannotStandIn) {
  const struct {
    const char* what;
    std::function<void(Pattern_Source&)> change;
    std::vector<std::int32_t> reads;
  } cases[] = {
      {"a reader for the window thread only", [](Pattern_Source& s) { s.any_thread = false; }, {1}},
      {"no size known", [](Pattern_Source& s) { s.sized = false; }, {1}},
      {"a picture fitting at half its size",
       [](Pattern_Source& s) { s.width = 300, s.height = 200; }, {1}},
      {"a reduced read of another size", [](Pattern_Source& s) { s.reduced_extra = 1; }, {1, 8}},
  };
  for (const auto& c : cases) {
    Pattern_Source source;
    c.change(source);
    Show_From(6, source);
    EXPECT_FALSE(Awaited()) << c.what;
    EXPECT_EQ(source.Reads(), c.reads) << c.what;
    const platform::HBITMAP picture = view->BitmapHandle(Original_Layer_ID);
    ASSERT_NE(picture, nullptr) << c.what;
    EXPECT_EQ(Bitmap_Pixel(picture, 17, 9), Pattern_Color(17, 9)) << c.what;
  }
  platform::test::process_events();
  EXPECT_TRUE(arrived.empty());
}

TEST_F(ZanZoomArrival, AWholeReadThatFailsLeavesAPictureWithoutPixelsAsASetOfNothingDoes) {
  Pattern_Source source;
  source.whole_fails = true;
  Show_From(4, source);
  ASSERT_TRUE(Wait_For_Arrival());
  EXPECT_EQ(view->BitmapHandle(Image_Layer_ID), nullptr);
  EXPECT_EQ(view->BitmapHandle(Original_Layer_ID), nullptr);
  EXPECT_EQ(view->BitmapWidth(), 0);
  EXPECT_EQ(view->BitmapHeight(), 0);
  std::int32_t width = -1, height = -1, bytes = -1;
  Read_View_Picture_Format(*view, Original_Layer_ID, width, height, bytes);
  EXPECT_EQ(width + height + bytes, 0);
}

TEST_F(ZanZoomArrival, APictureLetGoWhileItIsReadLeavesNoBitmapAndReportsNothing) {
  const std::int32_t before = Get_Bitmap_Count();
  const struct {
    const char* what;
    std::function<void(zanZoom&)> let_go;
  } cases[] = {
      {"released", [](zanZoom& v) { v.Release_All_Pictures(); }},
      {"replaced", [](zanZoom& v) { v.Set_Picture(2, nullptr); }},
  };
  for (const auto& c : cases) {
    Pattern_Source source;
    Show_From(2, source);
    c.let_go(*view);
    view->Release_All_Pictures();
    // The read's end finds nobody waiting.
    for (int i = 0; i < 20; ++i) platform::test::process_events();
    EXPECT_TRUE(arrived.empty()) << c.what;
    EXPECT_EQ(Get_Bitmap_Count(), before) << c.what;
  }
}

TEST_F(ZanZoomArrival, WhatIsReadBelongsToThePictureEvenWhenTheHostKeepsItsOwnBitmaps) {
  view->set_ZoomViewOwnsHandles(false);
  const std::int32_t before = Get_Bitmap_Count();
  for (const int width : {Whole_Width, 300}) {  // read in two steps, and at once
    Pattern_Source source;
    source.width = width;
    source.height = width * 3 / 4;
    Show_From(8, source);
    EXPECT_NE(view->BitmapHandle(Image_Layer_ID), nullptr) << width;
    view->Release_All_Pictures();
    EXPECT_EQ(Get_Bitmap_Count(), before) << width;
  }
  EXPECT_FALSE(view->ZoomViewOwnsHandles());
}

TEST_F(ZanZoomArrival, APictureLeftAsReadLetsGoOfItsPixelsAndReadsThemAgainWhenShownNext) {
  const std::int32_t before = Get_Bitmap_Count();
  Pattern_Source first, second;
  Show_From(3, first);
  ASSERT_TRUE(Wait_For_Arrival());
  // Its original and undo layers hold the very bitmap read: one bitmap for the three.
  EXPECT_EQ(view->Read_Only_BitmapHandle(Original_Layer_ID),
            view->Read_Only_BitmapHandle(Image_Layer_ID));
  EXPECT_EQ(view->Read_Only_BitmapHandle(Undo_Layer_ID),
            view->Read_Only_BitmapHandle(Image_Layer_ID));
  EXPECT_EQ(Get_Bitmap_Count(), before + 1);
  arrived.clear();
  Show_From(4, second);
  ASSERT_TRUE(Wait_For_Arrival());
  EXPECT_EQ(Get_Bitmap_Count(), before + 1) << "the picture left holds nothing";

  arrived.clear();
  ASSERT_TRUE(view->Switch_To_Picture(3));
  view->ZoomToFit();
  EXPECT_TRUE(Awaited());
  EXPECT_EQ(Pixel(100, 75), platform::RGB(0, 0, 0)) << "the reduced read stands in again";
  ASSERT_TRUE(Wait_For_Arrival());
  EXPECT_EQ(arrived, std::vector<std::int32_t>{3});
  EXPECT_EQ(first.Reads(), (std::vector<std::int32_t>{1, 1, 8, 8}));
  Expect_Whole_Layers();
  // The picture left in turn holds nothing; of the three layers read above for drawing into,
  // two were given copies of their own.
  EXPECT_EQ(Get_Bitmap_Count(), before + 3);
}

TEST_F(ZanZoomArrival, APictureChangedBeforeItIsLeftKeepsItsPixels) {
  const struct {
    const char* what;
    std::function<void(zanZoom&)> change;
  } cases[] = {
      {"drawn into", [](zanZoom& v) { v.BitmapHandle(Image_Layer_ID); }},
      {"its original drawn into", [](zanZoom& v) { v.BitmapHandle(Original_Layer_ID); }},
      {"turned", [](zanZoom& v) { v.RotatePicture(180, v.BitmapWidth(), v.BitmapHeight()); }},
      {"its original set by the host",
       [](zanZoom& v) {
         v.set_BitmapHandle(Original_Layer_ID, Make_Pattern_Bitmap(Whole_Width, Whole_Height));
       }},
  };
  // The sources outlive every read the pictures started.
  Pattern_Source sources[std::size(cases)], others[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Pattern_Source& source = sources[i];
    Pattern_Source& other = others[i];
    Show_From(3, source);
    c.change(*view);
    const platform::HBITMAP kept = view->Read_Only_BitmapHandle(Image_Layer_ID);
    Show_From(4, other);
    ASSERT_TRUE(view->Switch_To_Picture(3)) << c.what;
    EXPECT_FALSE(Awaited()) << c.what;
    EXPECT_EQ(view->Read_Only_BitmapHandle(Image_Layer_ID), kept) << c.what;
    EXPECT_EQ(source.Reads(), (std::vector<std::int32_t>{1, 8})) << c.what;
  }
  view->Release_All_Pictures();
}

TEST_F(ZanZoomArrival, APictureLeftBeforeItsPixelsCameLetsGoOfThemWhenTheyCome) {
  const std::int32_t before = Get_Bitmap_Count();
  Pattern_Source first, second;
  Show_From(3, first);
  Show_From(4, second);
  ASSERT_TRUE(Awaited());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (arrived.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    platform::test::process_events();
  }
  ASSERT_EQ(arrived.size(), 2U);
  EXPECT_EQ(Get_Bitmap_Count(), before + 1) << "only the picture shown holds its pixels";
  ASSERT_TRUE(view->Switch_To_Picture(3));
  ASSERT_NE(view->BitmapHandle(Original_Layer_ID), nullptr);
  EXPECT_EQ(first.Reads(), (std::vector<std::int32_t>{1, 1, 8, 8}));
  Expect_Whole_Layers();
}

}  // namespace
}  // namespace korvo::test
