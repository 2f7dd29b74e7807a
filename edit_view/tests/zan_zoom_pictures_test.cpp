// The editing view's picture list: adding, replacing, releasing and switching pictures, the
// layers written through BitmapHandle, showing the original, bitmap ownership and the stamp
// shape moved onto a new picture.
#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"

namespace korvo::test {
namespace {

// Each test gets a fresh fixture, so the repaint count starts at zero, and the callback fails the
// test if it is ever handed a null device context.
class ZanZoomPictures : public Zoom_Test {
 protected:
  ZanZoomPictures() {
    view->RefreshCallback.connect([this](platform::HDC hdc) {
      ++repaints;
      EXPECT_NE(hdc, nullptr);
    });
  }
  // Setup calls such as the first switch count too, so a test sets this back to 0 just before the
  // step it measures.
  int repaints = 0;
};

TEST_F(ZanZoomPictures, SwitchingAnswersWhetherTheIdIsHeldAndRepaintsOnlyOnAChange) {
  // Adding a picture only puts it in the list; what is shown changes with Switch_To_Picture.
  view->Set_Picture(7, Make_Pattern_Bitmap(40, 30));
  view->Set_Picture(9, Make_Pattern_Bitmap(50, 20));
  EXPECT_EQ(view->PictureID(), 0);  // the placeholder until the first switch

  EXPECT_TRUE(view->Switch_To_Picture(7));
  EXPECT_EQ(view->PictureID(), 7);
  EXPECT_EQ(view->BitmapWidth(), 40);
  EXPECT_GT(repaints, 0);

  // The rows run in order on one view: the refused switch to 42 must leave 7 current, which makes
  // the last row a real change from 7 to 9.
  const struct {
    std::int32_t id;
    bool answer;
    std::int32_t shown;
    bool repainted;
  } cases[] = {
      {7, true, 7, false},    // the current picture again: no repaint
      {42, false, 7, false},  // unknown: the current picture stays
      {9, true, 9, true},
  };
  for (const auto& c : cases) {
    repaints = 0;
    EXPECT_EQ(view->Switch_To_Picture(c.id), c.answer) << c.id;
    EXPECT_EQ(view->PictureID(), c.shown) << c.id;
    EXPECT_EQ(repaints > 0, c.repainted) << c.id;
  }
  EXPECT_TRUE(view->ID_Used(9));
  EXPECT_FALSE(view->ID_Used(42));
}

// The shown picture and the list entry can differ under the same id. Switching to id 1 must
// therefore look at the entry and not just compare ids, or the old 40 pixel wide bitmap would stay
// in view.
TEST_F(ZanZoomPictures, SettingAHeldIdReplacesItsEntryAndTheOldOneStaysShownUntilTheNextSwitch) {
  Show(1, 40, 30);
  view->Set_Picture(2, Make_Pattern_Bitmap(40, 30));
  const platform::HBITMAP newer = Make_Pattern_Bitmap(60, 10);
  view->Set_Picture(1, newer);
  // The replacement takes the old entry's place in the list and is not appended after 2.
  EXPECT_EQ(List_IDs(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(view->BitmapWidth(), 40);  // still the old picture
  EXPECT_NE(view->Read_Only_BitmapHandle(Image_Layer_ID), newer);
  EXPECT_TRUE(view->Switch_To_Picture(1));
  EXPECT_EQ(view->Read_Only_BitmapHandle(Image_Layer_ID), newer);
  EXPECT_EQ(view->BitmapWidth(), 60);
}

TEST_F(ZanZoomPictures, ReleasingKeepsTheOthersInOrderAndTheCurrentPictureShown) {
  for (std::int32_t id : {1, 2, 3}) view->Set_Picture(id, Make_Pattern_Bitmap(20, 20));
  view->Switch_To_Picture(2);
  // The releases add up, each row starting from the list the row above left behind.
  const struct {
    std::int32_t release;
    std::vector<std::int32_t> left;
  } steps[] = {
      {42, {1, 2, 3}},  // unknown: nothing happens
      {2, {1, 3}},      // the middle one, which is current
      {1, {3}},
      {3, {0}},         // the last: one empty slot
  };
  for (const auto& s : steps) {
    view->Release_Picture(s.release);
    EXPECT_EQ(List_IDs(), s.left) << s.release;
    EXPECT_EQ(view->PictureID(), 2) << s.release;  // shown until the next switch
  }
  // The empty slot that List_IDs reports as 0 is not counted as a picture.
  EXPECT_EQ(view->Picture_Count(), 0);
  EXPECT_EQ(view->BitmapWidth(), 20);
  // Picture 2 is still on view, but the switch searches the list, which no longer holds it.
  EXPECT_FALSE(view->Switch_To_Picture(2));
}

TEST_F(ZanZoomPictures, AfterReleasingEverythingNoMemberNeedsAPicture) {
  Show(1, 40, 30);
  view->Release_All_Pictures();
  EXPECT_EQ(view->Current_Picture(), nullptr);
  EXPECT_EQ(List_IDs(), (std::vector<std::int32_t>{0}));
  // Each of these does nothing or reads 0.
  view->Refresh();
  view->ZoomIn();
  view->ZoomOut();
  view->ZoomToFit();
  view->Scroll(2, 2);
  view->set_ZoomRatio(2);
  view->set_BitmapHandle(Image_Layer_ID, nullptr);
  view->RotatePicture(90, 40, 30);
  view->Refresh_Image_Patch(0, 0, 10, 10);
  // The flag is set by hand so that the call below is made with a rectangle marked active and no
  // picture to draw it over.
  view->Zoom_Rectangle.Active = true;
  view->Show_Zoom_Rectangle();
  view->Raise_Sample_Area_Changed(1);
  platform::test::click(*view);
  // Raising the tick directly runs the ants' handler without waiting for the clock or needing the
  // timer to be enabled.
  view->Marching_Ants_Timer().Tick.raise();
  EXPECT_EQ(view->PictureID(), 0);
  EXPECT_EQ(view->BitmapHandle(Image_Layer_ID), nullptr);
  // The ratio of 2 set above was dropped, not kept for the next picture.
  EXPECT_EQ(view->ZoomRatio(), 0.0f);
  EXPECT_EQ(view->ImageX(10), 0.0f);
  // The next picture comes back as usual.
  Show(5, 10, 10);
  EXPECT_EQ(view->PictureID(), 5);
}

// Gives the ids of the layers that hold a bitmap, leaving out entries with a null handle, and
// sorts them so that the comparisons don't depend on the order in which the picture stores its
// layers.
std::vector<std::int32_t> Layers_Of(const zanPicture& picture) {
  std::vector<std::int32_t> ids;
  for (const Layer_Entry& layer : picture.Layers())
    if (layer.Image_Handle) ids.push_back(layer.Layer_ID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(ZanZoomPictures, WritingThePictureLayerDropsTheCopiesAndTheOriginalLayerOnlyItself) {
  Show(1, 40, 30);
  zanPicture& picture = *view->Current_Picture();
  // With these two copies all five layers, -5 to -1, hold a bitmap, so a layer dropped later shows
  // up as a missing id.
  picture.Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  picture.Copy_Layer(Image_Layer_ID, Action_Start_Layer_ID);
  EXPECT_EQ(Layers_Of(picture), (std::vector<std::int32_t>{-5, -4, -3, -2, -1}));

  const platform::HBITMAP original = Make_Pattern_Bitmap(40, 30);
  view->set_BitmapHandle(Original_Layer_ID, original);
  EXPECT_EQ(Layers_Of(picture), (std::vector<std::int32_t>{-5, -4, -3, -2, -1}));
  EXPECT_EQ(view->BitmapHandle(Original_Layer_ID), original);

  // The new size differs from the old 40 x 30, so copies kept from before would no longer match
  // the picture. Only layer -2 may remain, and the width must follow the new bitmap.
  const platform::HBITMAP replacement = Make_Pattern_Bitmap(30, 20);
  view->set_BitmapHandle(Image_Layer_ID, replacement);
  EXPECT_EQ(Layers_Of(picture), (std::vector<std::int32_t>{-2}));
  EXPECT_EQ(view->BitmapHandle(Image_Layer_ID), replacement);
  EXPECT_EQ(view->BitmapWidth(), 30);
  EXPECT_EQ(view->BitmapHandle(Undo_Layer_ID), nullptr);
}

// Writing the picture layer normally drops the old bitmap and the copies. When the handle is the
// one already held, that would destroy the bitmap being attached, so the bitmap and the original's
// copy must both survive.
TEST_F(ZanZoomPictures, ReattachingTheHeldBitmapKeepsThePicture) {
  Show(1, 40, 30);
  const platform::HBITMAP held = view->BitmapHandle(Image_Layer_ID);
  const std::vector<platform::COLORREF> before = All_Pixels();
  for (std::int32_t layer : {Image_Layer_ID, Default_Layer_ID}) {
    view->set_BitmapHandle(layer, held);
    EXPECT_TRUE(Bitmap_Alive(held)) << layer;
    EXPECT_EQ(view->BitmapHandle(Image_Layer_ID), held) << layer;
    EXPECT_EQ(view->BitmapHandle(Original_Layer_ID) != nullptr, true) << layer;
    view->Refresh();
    EXPECT_EQ(All_Pixels(), before) << layer;
  }
  // Handing a replaced entry its own bitmap again leaves it alive for the new entry.
  view->Set_Picture(1, held);
  // The replaced entry stays current until this switch, so the shared bitmap has to outlive the
  // moment the view lets go of that entry.
  view->Switch_To_Picture(1);
  EXPECT_TRUE(Bitmap_Alive(held));
  view->Refresh();
  EXPECT_EQ(All_Pixels(), before);
}

TEST_F(ZanZoomPictures, ShowingTheOriginalShowsLayerMinus5OnlyWhileItHoldsABitmap) {
  Show(1, 40, 30);
  zanPicture& picture = *view->Current_Picture();
  view->set_ShowOriginal(true);
  EXPECT_EQ(picture.DefaultLayer(), Original_Layer_ID);
  // The setting stays on while its layer disappears, and the next refresh falls back to the
  // picture layer.
  picture.Delete_Layer(Original_Layer_ID);
  view->Refresh();
  EXPECT_EQ(picture.DefaultLayer(), Image_Layer_ID);
  repaints = 0;
  view->set_ShowOriginal(true);  // unchanged: nothing at all
  EXPECT_EQ(repaints, 0);
  // This is a change of the setting, so it repaints even though the picture layer was already the
  // one shown.
  view->set_ShowOriginal(false);
  EXPECT_GT(repaints, 0);
  EXPECT_EQ(picture.DefaultLayer(), Image_Layer_ID);
}

TEST_F(ZanZoomPictures, OwnershipDecidesWhetherReleasedBitmapsOutliveTheView) {
  const struct {
    bool owns;
    bool alive_after;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    // Both counts are taken before the bitmaps are made. In the case without ownership the test
    // deletes only a and b, so returning to these counts also proves that the view freed every
    // copy it made itself.
    const std::size_t live_before = platform::live_objects(platform::ObjectKind::Bitmap);
    const std::int32_t count_before = Get_Bitmap_Count();
    view->set_ZoomViewOwnsHandles(c.owns);
    platform::HBITMAP a = Make_Pattern_Bitmap(20, 20);
    platform::HBITMAP b = Make_Pattern_Bitmap(20, 20);
    view->Set_Picture(1, a);
    view->Switch_To_Picture(1);
    view->set_BitmapHandle(Original_Layer_ID, b);
    view->Release_Picture(1);
    // Releasing picture 1 takes it off the list but leaves it shown, so this call is needed to let
    // go of the current picture before the handles are checked.
    view->Release_All_Pictures();
    EXPECT_EQ(Bitmap_Alive(a), c.alive_after) << c.owns;
    EXPECT_EQ(Bitmap_Alive(b), c.alive_after) << c.owns;
    if (c.alive_after) {
      Delete_Bitmap(a);
      Delete_Bitmap(b);
    }
    EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live_before) << c.owns;
    EXPECT_EQ(Get_Bitmap_Count(), count_before) << c.owns;
  }
}

TEST_F(ZanZoomPictures, TheStampShapeIsMovedOntoTheNewPicture) {
  // The new picture is 100 x 80: its pixels run 0..99 and 0..79.
  const struct {
    // Corners go in as edges, but the box comes back pixel-inclusive, so right and bottom are one
    // less. Each axis is settled alone: a width of 300 on 100 pixels starts at (100 - 300) / 2 =
    // -100 and ends at 199, while 90 to 120 moves left by 20 to 70..99.
    float x1, y1, x2, y2;
    float left, top, right, bottom;  // the shape's box on the new picture
  } cases[] = {
      {0, 10, 300, 30, -100, 10, 199, 29},   // wider: centred horizontally
      {10, 0, 30, 200, 10, -60, 29, 139},    // taller: centred vertically
      {90, 10, 120, 30, 70, 10, 99, 29},     // out on the right: moved in just enough
      {-15, -5, 5, 25, 0, 0, 19, 29},        // out on the left and the top
      {10, 10, 30, 30, 10, 10, 29, 29},      // inside: stays
  };
  view->set_ZoomViewAction(7);
  for (const auto& c : cases) {
    // Every case starts again from the 400 x 300 picture, so no shape or position carries over
    // from the case before.
    view->Release_All_Pictures();
    Show(1, 400, 300);
    view->Set_Picture(2, Make_Pattern_Bitmap(100, 80));
    zanGeometricSelection& selection = *view->zanZoomView_Selection();
    // Without this the corners at -15 and -5 would lie outside what the selection accepts; it must
    // be set before the rectangle is.
    selection.set_AllowPointsOutsideImage(true);
    selection.set_SelectionShape(Shape_Rectangle);
    selection.Set_Rectangle(c.x1, c.y1, c.x2, c.y2);
    // The shape was placed on the large picture, and this switch is what moves it.
    view->Switch_To_Picture(2);
    float left = 0, top = 0, right = 0, bottom = 0;
    selection.GetSelectionBoundingBox(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, c.left) << c.x1 << "," << c.y1;
    EXPECT_FLOAT_EQ(top, c.top) << c.x1 << "," << c.y1;
    EXPECT_FLOAT_EQ(right, c.right) << c.x1 << "," << c.y1;
    EXPECT_FLOAT_EQ(bottom, c.bottom) << c.x1 << "," << c.y1;
  }
}

}  // namespace
}  // namespace korvo::test
