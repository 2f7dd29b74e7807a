// Selections and mask actions: the selection members act only under the mask action with a
// picture, the feathering is clamped, the preview layer follows every change of the mask, the
// mask action, the feathering and the effect while previewing, the commit writes the picture
// and its base copy and is then previewed as the picture itself until the selection or the
// effect changes, each picture keeping its own commit, the marching ants run with the mask
// action and the blocking tool shows the blocking masks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"

namespace korvo::test {
namespace {

class ZanZoomMasks : public Stroke_Test {
 protected:
  ZanZoomMasks() {
    view->MaskChanged.connect([this] { ++mask_changes; });
    view->SetBlurParameters(3, 255, 7);
  }

  // The left half of the picture selected through the view.
  void Select_Left_Half() {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(Stroke_Picture_Width) * Stroke_Picture_Height, 0);
    for (int y = 0; y < Stroke_Picture_Height; ++y)
      for (int x = 0; x < Stroke_Picture_Width / 2; ++x) mask[static_cast<std::size_t>(y * Stroke_Picture_Width + x)] = 1;
    std::int32_t w = Stroke_Picture_Width, h = Stroke_Picture_Height;
    ASSERT_TRUE(view->SetSelection(mask, w, h));
  }

  // The blur through the selection's weight mask at the feathering, from layer -2, as the
  // library gives it for the whole picture.
  std::vector<std::uint8_t> Blurred_Through_Selection(std::int32_t feathering) {
    std::vector<std::uint8_t> weights;
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(Picture().Get_Weight_Mask(weights, w, h, feathering));
    std::vector<std::uint16_t> effect(weights.size(), 0);
    Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), w, h, 0, 0, weights.data(), w, h);
    const platform::HBITMAP result = Create_Bitmap_Copy_CPP(Layer(Image_Layer_ID));
    Blur_Bitmap_Patch_CPP(Layer(Image_Layer_ID), result, w / 2, h / 2, w + 2, h + 2,
                          effect.data(), 3, 255, 7);
    std::vector<std::uint8_t> bytes = Bitmap_Bytes(result);
    platform::DeleteObject(result);
    return bytes;
  }

  // What the view shows of the picture: the layer it paints.
  std::vector<std::uint8_t> Shown_Bytes() {
    view->Refresh();
    return Layer_Bytes(Picture().DefaultLayer());
  }

  int mask_changes = 0;
};

TEST_F(ZanZoomMasks, SelectionMembersActOnlyUnderTheMaskActionWithAPicture) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(Stroke_Picture_Width) * Stroke_Picture_Height, 1);
  std::int32_t w = Stroke_Picture_Width, h = Stroke_Picture_Height;
  for (std::int32_t action : {0, 3, 6, 10}) {
    SCOPED_TRACE(action);
    view->set_ZoomViewAction(action);
    view->SelectAll();
    view->SelectInverse();
    view->CycleSelectionMask(-1);
    EXPECT_FALSE(view->SetSelection(mask, w, h));
    std::vector<std::uint8_t> out;
    std::int32_t ow = 1, oh = 1;
    EXPECT_FALSE(view->GetSelection(out, ow, oh));
    EXPECT_FALSE(Picture().Selection_Present());
    EXPECT_EQ(mask_changes, 0);
  }

  view->set_ZoomViewAction(4);
  view->SelectAll();
  EXPECT_EQ(mask_changes, 1) << "the picture's MaskChanged reaches the host";
  std::vector<std::uint8_t> out;
  std::int32_t ow = 1, oh = 1;
  ASSERT_TRUE(view->GetSelection(out, ow, oh));
  EXPECT_EQ(ow, Stroke_Picture_Width);
  EXPECT_EQ(out[0] & 1, 1);
  view->SelectInverse();
  EXPECT_FALSE(Picture().PointInSelection(3, 3));
  view->CycleSelectionMask(-1);
  EXPECT_TRUE(Picture().PointInSelection(3, 3)) << "one step back";
  view->SelectNone();
  EXPECT_FALSE(Picture().PointInSelection(3, 3));
  Select_Left_Half();
  EXPECT_TRUE(Picture().PointInSelection(3, 3));
  EXPECT_FALSE(Picture().PointInSelection(30, 3));
  std::int32_t bad_w = 3;
  EXPECT_FALSE(view->SetSelection(mask, bad_w, h)) << "a mask of another size";
}

using ZanZoomWithoutPicture = Zoom_Test;

TEST_F(ZanZoomWithoutPicture, MarchingAntsAndSelectionsWaitForAPicture) {
  view->set_ZoomViewAction(4);
  view->set_ShowMarchingAnts(true);
  EXPECT_FALSE(view->ShowMarchingAnts());
  std::vector<std::uint8_t> mask(1, 1);
  std::int32_t w = 1, h = 1;
  EXPECT_FALSE(view->SetSelection(mask, w, h));
  view->Copy_Image_To_Undo_Layer();
  EXPECT_FALSE(view->Current_Picture()->Layer_Exists(Undo_Layer_ID));
}

TEST_F(ZanZoomMasks, FeatheringIsClampedAndAnUnchangedValueRaisesNothing) {
  view->set_ZoomViewAction(4);
  view->set_PreviewMaskAction(true);
  struct Case {
    std::int32_t set, stored, events;
  };
  for (const Case& c : {Case{9, 5, 1}, Case{7, 5, 0}, Case{-2, 0, 1}, Case{0, 0, 0}, Case{2, 2, 1}}) {
    mask_changes = 0;
    view->set_MaskFeathering(c.set);
    EXPECT_EQ(view->MaskFeathering(), c.stored) << c.set;
    EXPECT_EQ(mask_changes, c.events) << c.set;
  }
  view->set_PreviewMaskAction(false);
  mask_changes = 0;
  view->set_MaskFeathering(4);
  view->set_MaskAction(11);
  EXPECT_EQ(mask_changes, 0) << "stored only while not previewing";
  EXPECT_EQ(view->MaskFeathering(), 4);
}

TEST_F(ZanZoomMasks, WhilePreviewingLayerMinusOneFollowsMaskActionFeatheringAndEffect) {
  view->set_ZoomViewAction(4);
  view->set_MaskAction(10);
  view->set_MaskFeathering(2);
  view->set_PreviewMaskAction(true);
  Select_Left_Half();
  EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), Blurred_Through_Selection(2));
  EXPECT_EQ(Picture().DefaultLayer(), Preview_Layer_ID);
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original) << "the picture itself waits for the commit";

  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"the mask", [&] { view->SelectInverse(); }},
      {"the mask action", [&] {
         view->set_MaskAction(11);
         view->set_MaskAction(10);
       }},
      {"the feathering", [&] { view->set_MaskFeathering(4); }},
      {"an effect parameter", [&] { view->SetBlurParameters(3, 255, 7); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
    c.make();
    EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), Blurred_Through_Selection(view->MaskFeathering()));
  }

  view->set_ShowOriginal(true);
  Picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  view->SelectInverse();
  view->SetBlurParameters(3, 255, 7);
  EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), original) << "nothing while the original shows";
}

TEST_F(ZanZoomMasks, CommitWritesThePictureAndItsBaseCopyAndOtherMaskActionsChangeNothing) {
  view->set_ZoomViewAction(4);
  Select_Left_Half();
  view->set_MaskFeathering(1);
  for (std::int32_t code : {0, 4, 5, 7, 14, 17}) {
    SCOPED_TRACE(code);
    view->set_MaskAction(code);
    Picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
    view->ApplyMaskActionToPreviewLayer();
    view->CommitMaskAction();
    EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), original);
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original);
  }

  view->set_MaskAction(10);
  const std::vector<std::uint8_t> expected = Blurred_Through_Selection(1);
  view->CommitMaskAction();
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), expected);
  EXPECT_EQ(Layer_Bytes(Action_Start_Layer_ID), expected);
  EXPECT_NE(expected, original);
}

// Once committed, the effect through the selection is in the picture: the view shows the
// picture layer itself (not the effect once more over it) and another commit writes nothing,
// until the selection, the feathering or the effect's settings change; then the preview, and
// the next commit, put the effect over the committed picture.
TEST_F(ZanZoomMasks, AfterACommitThePreviewIsTheCommittedPictureUntilTheMaskOrTheEffectChanges) {
  struct Change {
    const char* name;
    std::function<void()> make;
    std::int32_t feathering;  // the blur through the selection with it is previewed; 0 not
  };
  const Change changes[] = {
      {"the selection set again", [&] { Select_Left_Half(); }, 1},
      {"the feathering", [&] { view->set_MaskFeathering(2); }, 2},
      {"the effect's settings", [&] { view->SetBlurParameters(3, 254, 7); }, 0},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    view->Set_Picture(1, Make_Textured_Bitmap(Stroke_Picture_Width, Stroke_Picture_Height));
    view->Switch_To_Picture(1);
    view->SetBlurParameters(3, 255, 7);
    view->set_MaskFeathering(1);
    view->set_ZoomViewAction(4);
    view->set_MaskAction(10);
    Select_Left_Half();
    view->set_PreviewMaskAction(true);
    const std::vector<std::uint8_t> once = Blurred_Through_Selection(1);
    ASSERT_EQ(Layer_Bytes(Preview_Layer_ID), once);

    view->CommitMaskAction();
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), once);
    view->Refresh();
    EXPECT_EQ(Picture().DefaultLayer(), Image_Layer_ID)
        << "the commit shows the committed picture itself";
    Picture().Copy_Layer(Original_Layer_ID, Preview_Layer_ID);
    view->ApplyMaskActionToPreviewLayer();
    EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), once) << "layer -1 asked for";
    view->CommitMaskAction();
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), once) << "a second commit";
    view->set_PreviewMaskAction(false);
    view->set_PreviewMaskAction(true);
    EXPECT_EQ(Shown_Bytes(), once) << "the preview turned off and on";

    c.make();
    EXPECT_EQ(Picture().DefaultLayer(), Preview_Layer_ID);
    EXPECT_NE(Layer_Bytes(Preview_Layer_ID), once) << "the effect over the committed picture";
    if (c.feathering != 0) {
      EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), Blurred_Through_Selection(c.feathering));
    }
    const std::vector<std::uint8_t> previewed = Layer_Bytes(Preview_Layer_ID);
    view->CommitMaskAction();
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), previewed) << "the commit writes what was previewed";
    view->set_PreviewMaskAction(false);
  }
}

// A committed picture turned keeps its commit: the selection turns with it, and the preview
// drawn again on the turn shows the turned picture, not the effect once more.
TEST_F(ZanZoomMasks, ACommittedPictureTurnedIsPreviewedAsItIs) {
  view->set_ZoomViewAction(4);
  view->set_MaskAction(10);
  view->set_MaskFeathering(1);
  Select_Left_Half();
  view->set_PreviewMaskAction(true);
  view->CommitMaskAction();
  view->RotatePicture(90, Stroke_Picture_Width, Stroke_Picture_Height);
  ASSERT_EQ(view->BitmapWidth(), Stroke_Picture_Height);
  const std::vector<std::uint8_t> turned = Layer_Bytes(Image_Layer_ID);
  EXPECT_EQ(Shown_Bytes(), turned);
  view->CommitMaskAction();
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), turned) << "nothing committed again";
  EXPECT_EQ(Shown_Bytes(), turned);
}

// Each picture of the view keeps its own commit: after a commit on another picture, the one
// returned to shows itself as committed, gives that as layer -1 and commits nothing more; a
// setting changed meanwhile is previewed over it on the return.
TEST_F(ZanZoomMasks, EachPictureKeepsItsOwnCommitWhileAnotherIsShown) {
  view->Set_Picture(2, Make_Textured_Bitmap(Stroke_Picture_Width, Stroke_Picture_Height));
  view->set_ZoomViewAction(4);
  view->set_MaskAction(10);
  view->set_MaskFeathering(1);
  view->set_PreviewMaskAction(true);
  Select_Left_Half();
  const std::vector<std::uint8_t> once = Blurred_Through_Selection(1);
  view->CommitMaskAction();
  view->Switch_To_Picture(2);
  Select_Left_Half();
  view->CommitMaskAction();

  view->Switch_To_Picture(1);
  EXPECT_EQ(Shown_Bytes(), once);
  Picture().Copy_Layer(Original_Layer_ID, Preview_Layer_ID);
  view->ApplyMaskActionToPreviewLayer();
  EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), once) << "layer -1 asked for";
  view->CommitMaskAction();
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), once) << "a commit with nothing changed";

  view->Switch_To_Picture(2);
  view->set_MaskFeathering(2);
  view->Switch_To_Picture(1);
  EXPECT_EQ(Shown_Bytes(), Blurred_Through_Selection(2)) << "the feathering set on the other";
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), once);
}

// The preview is not kept up while the original shows; showing the edited picture again draws
// what changed meanwhile.
TEST_F(ZanZoomMasks, LeavingTheOriginalShowsThePreviewOfTheSelectionMadeMeanwhile) {
  view->set_ZoomViewAction(4);
  view->set_MaskAction(10);
  view->set_MaskFeathering(1);
  view->set_PreviewMaskAction(true);
  view->set_ShowOriginal(true);
  Select_Left_Half();
  EXPECT_NE(Layer_Bytes(Preview_Layer_ID), Blurred_Through_Selection(1));
  view->set_ShowOriginal(false);
  EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), Blurred_Through_Selection(1));
}

TEST_F(ZanZoomMasks, AMaskActionWithoutAWeightMaskLeavesAPlainCopyOfTheSource) {
  view->set_MaskAction(10);
  Picture().Create_Layer(Preview_Layer_ID, 3, 0, 0, Stroke_Picture_Width, Stroke_Picture_Height);
  ASSERT_FALSE(Picture().Selection_Present());
  view->ApplyMaskActionToPreviewLayer();
  EXPECT_EQ(Layer_Bytes(Preview_Layer_ID), original);
}

TEST_F(ZanZoomMasks, TheAntsRunUnderTheMaskActionWhileWantedAndTheTimerDrawsThem) {
  view->set_ShowMarchingAnts(true);
  EXPECT_TRUE(view->ShowMarchingAnts());
  EXPECT_FALSE(view->Marching_Ants_Timer().Enabled() && Picture().ShowMarchingAnts())
      << "not outside the mask action";
  view->set_ZoomViewAction(4);
  EXPECT_TRUE(view->Marching_Ants_Timer().Enabled());
  EXPECT_TRUE(Picture().ShowMarchingAnts());
  Select_Left_Half();
  view->Refresh();
  const std::vector<platform::COLORREF> before = All_Pixels();
  for (int tick = 0; tick < 30; ++tick) clock().advance(10);
  EXPECT_NE(All_Pixels(), before) << "the timer's ticks step the ants";

  view->set_ZoomViewAction(6);
  EXPECT_FALSE(view->Marching_Ants_Timer().Enabled());
  EXPECT_FALSE(Picture().ShowMarchingAnts());
  view->set_ZoomViewAction(4);
  EXPECT_TRUE(Picture().ShowMarchingAnts());
  view->set_ShowMarchingAnts(false);
  EXPECT_FALSE(view->Marching_Ants_Timer().Enabled());
  EXPECT_FALSE(Picture().ShowMarchingAnts());
}

TEST_F(ZanZoomMasks, TheBlockingToolShowsTheBlockingMasksAndLeavingItHidesThem) {
  view->Set_Picture(2, Make_Textured_Bitmap(Stroke_Picture_Width, Stroke_Picture_Height));
  view->set_ZoomViewAction(4);
  view->set_ZoomViewTool(11);
  EXPECT_TRUE(Picture().ShowBlockingMask());
  EXPECT_TRUE(view->Picture_Entry(2)->ShowBlockingMask());
  view->set_ZoomViewTool(0);
  EXPECT_FALSE(Picture().ShowBlockingMask());
  EXPECT_FALSE(view->Picture_Entry(2)->ShowBlockingMask());
}

}  // namespace
}  // namespace korvo::test
