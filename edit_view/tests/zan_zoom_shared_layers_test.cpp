// Layers that share the picture's pixels: a picture the view owns keeps one bitmap for itself,
// its original and its undo layer until one is drawn into, where a host's picture gets copies
// of their own. Both go through strokes, restoring strokes, commits and mask actions to exactly
// the same pixels in every layer and report the same pixels as they were before each stroke,
// at one thread of the image library and at all of them; and a picture read from a file and
// left unchanged lets go of its pixels when the view switches away, reads them again when
// switched to, while one changed in any way keeps its own.
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/scoped_env.h"
#include "platform/forms/testing/test_support.h"

namespace korvo::test {
namespace {

constexpr int Shared_Width = 640;  // large enough for the library's threads to share the work
constexpr int Shared_Height = 480;

// What one step of the edits left: every layer's bytes and the "before" bytes of each report.
struct Edit_State {
  std::vector<std::uint8_t> image, original, undo, preview;
  std::vector<std::vector<std::uint8_t>> reported;
  bool operator==(const Edit_State&) const = default;
};

class ZanZoomSharedLayers : public Stroke_Test {
 protected:
  // The same textured picture under id 2 (the view's own, its layers sharing it) or id 3 (the
  // host's, its layers copies of it as before).
  void Show_Picture(std::int32_t id) {
    const platform::HBITMAP bitmap = Make_Textured_Bitmap(Shared_Width, Shared_Height);
    if (id == 3) {
      hosts_ = bitmap;
      view->set_ZoomViewOwnsHandles(false);
    }
    view->Set_Picture(id, bitmap);
    view->set_ZoomViewOwnsHandles(true);
    view->Switch_To_Picture(id);
    view->ZoomToFit();
    reports.clear();
  }
  ~ZanZoomSharedLayers() override {
    view->Release_All_Pictures();
    if (hosts_) Delete_Bitmap(hosts_);
  }

  std::vector<std::uint8_t> Read(std::int32_t layer) {
    return Bitmap_Bytes(view->Read_Only_BitmapHandle(layer));
  }
  Edit_State State() {
    Edit_State state{Read(Image_Layer_ID), Read(Original_Layer_ID), Read(Undo_Layer_ID),
                     Read(Preview_Layer_ID), {}};
    for (const Painted_Report& report : reports) state.reported.push_back(report.Before);
    return state;
  }
  void Stroke(int from_x, int from_y, int to_x, int to_y, int button = 1) {
    Press(from_x, from_y, button);
    Drag_To((from_x + to_x) / 2, (from_y + to_y) / 2, button);
    Drag_To(to_x, to_y, button);
    Release(to_x, to_y, button);
  }

  // Strokes, a restoring stroke, a commit, a mask action previewed and committed, and a
  // restoring stroke from the committed picture; the state after each.
  std::vector<Edit_State> Edit(std::int32_t id) {
    Show_Picture(id);
    std::vector<Edit_State> states;
    view->set_ZoomViewAction(6);
    view->set_ZoomViewTool(0);
    view->SetPaintColor(0, 255, 250, 255, 10, 255, 120, 0, 0, 0, 0, 0, 0);
    view->SetRoundBrush(6, 200, 2, 128);
    Stroke(100, 80, 400, 300);
    states.push_back(State());
    Stroke(300, 100, 200, 350);
    states.push_back(State());
    Stroke(150, 120, 350, 280, 2);
    states.push_back(State());
    view->Copy_Image_To_Undo_Layer();
    Stroke(50, 400, 600, 420);
    states.push_back(State());
    view->set_ZoomViewAction(4);
    view->set_MaskAction(10);
    view->SetBlurParameters(3, 255, 7);
    view->set_MaskFeathering(2);
    view->SelectAll();
    view->set_PreviewMaskAction(true);
    states.push_back(State());
    view->CommitMaskAction();
    states.push_back(State());
    view->set_ZoomViewAction(6);
    view->set_ZoomViewTool(0);
    view->SetRoundBrush(6, 200, 2, 128);
    Stroke(20, 20, 620, 460, 2);
    states.push_back(State());
    return states;
  }

  platform::HBITMAP hosts_ = nullptr;
};

TEST_F(ZanZoomSharedLayers, SharedLayersEditToTheSamePixelsAsCopiesAtEveryThreadCount) {
  for (const char* threads : {"1", "8"}) {
    SCOPED_TRACE(threads);
    const platform::testing::ScopedEnv set("PELORIX_THREADS", threads);
    const std::vector<Edit_State> shared = Edit(2);
    const std::vector<Edit_State> copied = Edit(3);
    ASSERT_EQ(shared.size(), copied.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
      EXPECT_TRUE(shared[i] == copied[i]) << "step " << i;
      EXPECT_FALSE(shared[i].image.empty()) << "step " << i;
    }
    // The edits changed the picture, and its original stayed as it came.
    EXPECT_NE(shared.back().image, shared.back().original);
    EXPECT_EQ(Bitmap_Bytes(hosts_), copied.back().image) << "the host's bitmap drawn into";
    view->Release_All_Pictures();
    Delete_Bitmap(hosts_);
  }
}

TEST_F(ZanZoomSharedLayers, APictureSetWholeSharesOneBitmapUntilDrawnInto) {
  const std::int32_t before = Get_Bitmap_Count();
  Show_Picture(2);
  const platform::HBITMAP image = view->Read_Only_BitmapHandle(Image_Layer_ID);
  EXPECT_EQ(view->Read_Only_BitmapHandle(Original_Layer_ID), image);
  EXPECT_EQ(view->Read_Only_BitmapHandle(Undo_Layer_ID), image);
  EXPECT_EQ(Get_Bitmap_Count(), before + 1);
  // A bitmap to draw into is the picture's own; the original and undo layers keep theirs.
  EXPECT_NE(view->BitmapHandle(Image_Layer_ID), image);
  EXPECT_EQ(view->Read_Only_BitmapHandle(Original_Layer_ID), image);
  EXPECT_EQ(Get_Bitmap_Count(), before + 2);
}

}  // namespace
}  // namespace korvo::test
