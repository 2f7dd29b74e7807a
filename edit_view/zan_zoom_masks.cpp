// zanZoom: selections and mask actions. Under action 4 the host builds the current picture's
// selection mask (the mask tools of the mouse dispatch and the members here), the view shows
// it with marching ants, and previews the mask action through the feathered selection in
// layer -1 before the host commits it into the picture (layer -2).
#include <algorithm>
#include <span>

#include "edit_view/zan_zoom.h"

namespace korvo {

namespace {

constexpr std::int32_t Maximum_Feathering = 5;
// The platform runs any interval below its floor at the floor.
constexpr std::int32_t Ants_Interval_ms = 1;

}  // namespace

// ---- Selection members: only under action 4 with a picture ----

void zanZoom::SelectNone() {
  if (ZoomViewAction_ == Mask_Action_Code && Has_Picture()) zanZoomView_Picture->Select_None();
}

void zanZoom::SelectAll() {
  if (ZoomViewAction_ == Mask_Action_Code && Has_Picture()) zanZoomView_Picture->Select_All();
}

void zanZoom::SelectInverse() {
  if (ZoomViewAction_ == Mask_Action_Code && Has_Picture())
    zanZoomView_Picture->Select_Inverse();
}

bool zanZoom::SetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                           std::int32_t& Mask_Height) {
  if (ZoomViewAction_ != Mask_Action_Code || !Has_Picture()) return false;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  return hold->SetSelectionMask(std::span<const std::uint8_t>(Mask), Mask_Width, Mask_Height);
}

bool zanZoom::GetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                           std::int32_t& Mask_Height) {
  if (ZoomViewAction_ != Mask_Action_Code || !Has_Picture()) return false;
  return zanZoomView_Picture->GetSelectionMask(Mask, Mask_Width, Mask_Height);
}

void zanZoom::CycleSelectionMask(std::int32_t Amount) {
  if (ZoomViewAction_ == Mask_Action_Code && Has_Picture()) zanZoomView_Picture->CycleMask(Amount);
}

// ---- The mask action ----

void zanZoom::set_MaskAction(std::int32_t v) {
  if (v == MaskAction_) return;
  MaskAction_ = v;
  if (PreviewMaskAction_) Mask_Changed();
}

void zanZoom::set_MaskFeathering(std::int32_t v) {
  v = std::clamp(v, 0, Maximum_Feathering);
  if (v == MaskFeathering_) return;
  MaskFeathering_ = v;
  if (PreviewMaskAction_) Mask_Changed();
}

void zanZoom::set_PreviewMaskAction(bool v) {
  if (v == PreviewMaskAction_) return;
  PreviewMaskAction_ = v;
  if (ZoomViewAction_ != Mask_Action_Code) return;
  if (v) Render_Mask_Preview();
  Refresh_If_AutoPaint();
}

void zanZoom::ApplyMaskActionToPreviewLayer() {
  if (!Mask_Action_Committed()) {
    Apply_Mask_Action(Image_Layer_ID, Preview_Layer_ID);
    return;
  }
  // The host reads layer -1 as the picture with its effect, which is the picture as committed.
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  hold->Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
}

void zanZoom::CommitMaskAction() {
  // A second commit of the same effect through the same selection writes nothing: the preview
  // showed the picture as it is, and a commit writes what the preview shows.
  if (!Mask_Action_Committed()) {
    Apply_Mask_Action(Image_Layer_ID, Image_Layer_ID);
    if (zanZoomView_Picture) {
      zanZoomView_Picture->Copy_Layer(Image_Layer_ID, Action_Start_Layer_ID);
      if (Is_Brush_Action(MaskAction_)) {
        std::erase_if(Committed_, [](const auto& entry) { return entry.first.expired(); });
        Committed_[zanZoomView_Picture] = Committed_Mask_Action{
            zanZoomView_Picture->Selection_Stamp(), MaskAction_, MaskFeathering_, Effects_};
      }
    }
  }
  // The preview layer held the effect over the picture as it was before; the view now shows
  // the committed picture itself, not the effect applied once more over it.
  Update_Mask_Preview(false);
  Refresh_If_AutoPaint();
}

zanZoom::Committed_Mask_Action* zanZoom::Current_Commit() {
  if (!zanZoomView_Picture) return nullptr;
  const auto found = Committed_.find(zanZoomView_Picture);
  return found == Committed_.end() ? nullptr : &found->second;
}

const zanZoom::Committed_Mask_Action* zanZoom::Current_Commit() const {
  if (!zanZoomView_Picture) return nullptr;
  const auto found = Committed_.find(zanZoomView_Picture);
  return found == Committed_.end() ? nullptr : &found->second;
}

bool zanZoom::Mask_Action_Committed() const {
  if (Turning_Committed_) return true;
  const Committed_Mask_Action* committed = Current_Commit();
  return committed && committed->Selection_Stamp == zanZoomView_Picture->Selection_Stamp() &&
         committed->Action == MaskAction_ && committed->Feathering == MaskFeathering_ &&
         committed->Effects == Effects_;
}

void zanZoom::Render_Mask_Preview() {
  if (!Mask_Action_Committed()) Apply_Mask_Action(Image_Layer_ID, Preview_Layer_ID);
}

void zanZoom::Copy_Image_To_Undo_Layer() {
  if (Has_Picture()) zanZoomView_Picture->Copy_Layer(Image_Layer_ID, Undo_Layer_ID);
}

void zanZoom::Update_Mask_Preview(bool Repaint) {
  if (!PreviewMaskAction_ || ShowOriginal_ || ZoomViewAction_ != Mask_Action_Code ||
      !zanZoomView_Picture)
    return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  Render_Mask_Preview();
  hold->set_DefaultLayer(Shown_Layer());
  if (Repaint) Refresh_If_AutoPaint();
}

void zanZoom::Mask_Changed() {
  MaskChanged.raise();
  Update_Mask_Preview(false);
}

// ---- Marching ants ----

void zanZoom::set_ShowMarchingAnts(bool New_ShowMarchingAnts) {
  if (New_ShowMarchingAnts == ShowMarchingAnts_ || !Has_Picture()) return;
  ShowMarchingAnts_ = New_ShowMarchingAnts;
  if (!New_ShowMarchingAnts) {
    Stop_Marching_Ants();
  } else if (ZoomViewAction_ == Mask_Action_Code) {
    Start_Marching_Ants();
  }
}

void zanZoom::Start_Marching_Ants() {
  for (const std::shared_ptr<zanPicture>& picture : Pictures)
    if (picture) picture->set_ShowMarchingAnts(true);
  if (zanZoomView_Picture) zanZoomView_Picture->set_ShowMarchingAnts(true);
  Marching_Ants_Tick();
  Marching_Ants_Timer_.set_Interval(Ants_Interval_ms);
  Marching_Ants_Timer_.set_Enabled(true);
}

void zanZoom::Stop_Marching_Ants() {
  Marching_Ants_Timer_.set_Enabled(false);
  for (const std::shared_ptr<zanPicture>& picture : Pictures)
    if (picture) picture->set_ShowMarchingAnts(false);
  if (zanZoomView_Picture) zanZoomView_Picture->set_ShowMarchingAnts(false);
  Refresh_If_AutoPaint();
}

void zanZoom::Marching_Ants_Tick() {
  if (ZoomViewAction_ != Mask_Action_Code || !zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  hold->Draw_Marching_Ants();
}

// ---- Blocking-mask display ----

void zanZoom::Set_Blocking_Masks_Shown(bool Shown) {
  for (const std::shared_ptr<zanPicture>& picture : Pictures)
    if (picture) picture->set_ShowBlockingMask(Shown);
  if (zanZoomView_Picture) zanZoomView_Picture->set_ShowBlockingMask(Shown);
  Refresh_If_AutoPaint();
}

void zanZoom::Show_Blocking_Masks() { Set_Blocking_Masks_Shown(true); }
void zanZoom::Hide_Blocking_Masks() { Set_Blocking_Masks_Shown(false); }

}  // namespace korvo
