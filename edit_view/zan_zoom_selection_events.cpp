// zanZoom: what the view does with the reports of its shape selection. Every report of a shape
// being drawn or edited reaches the host as PolyLineEdited; a finished shape then becomes, by
// action, a sample area, a drawn polyline, a brush effect applied once through the shape, or
// an addition to (right button: a subtraction from) the picture's selection mask. The
// selection's stamp, new-shape query and auto-scroll reach the host or the view as well.
#include "edit_view/zan_zoom.h"
#include "picture_model/picture_numbers.h"

namespace korvo {

namespace {
constexpr std::int32_t Final_Report = 2;
constexpr std::int32_t New_Shape = 0;
constexpr std::int32_t Edited_Shape = 1;
constexpr std::int32_t Click_On_Shape = 2;
}  // namespace

void zanZoom::Bind_Selection(std::shared_ptr<zanGeometricSelection> Selection) {
  for (const auto& unbind : Selection_Unbind_) unbind();
  Selection_Unbind_.clear();
  Selection_ = std::move(Selection);
  if (!Selection_) return;
  zanGeometricSelection& s = *Selection_;
  const auto modified = s.SelectionBeingModified.connect(
      [this](std::int16_t& Button, std::int16_t& Shift, std::int32_t& Mode, std::int32_t& Action) {
        Selection_Being_Modified(Button, Shift, Mode, Action);
      });
  const auto grab = s.GrabChanged.connect([this] { SetMouseIcon(Last_Shift); });
  const auto painted = s.ImagePainted.connect(
      [this](platform::HBITMAP& Bitmap, std::int32_t& Left, std::int32_t& Top,
             std::int32_t& Width, std::int32_t& Height) {
        ImagePainted.raise(Bitmap, Left, Top, Width, Height);
      });
  const auto query = s.QueryStartNewSelection.connect(
      [this](std::int32_t& ImageX, std::int32_t& ImageY, std::int32_t& SelectionID, float& Left,
             float& Top, float& Right, float& Bottom) {
        QueryStartNewSelection.raise(ImageX, ImageY, SelectionID, Left, Top, Right, Bottom);
      });
  const auto scroll = s.RequestScroll.connect(
      [this](float& Scroll_X, float& Scroll_Y) { Selection_Request_Scroll(Scroll_X, Scroll_Y); });
  // The connections go with the selection they were made on, even when the host replaced it.
  const std::weak_ptr<zanGeometricSelection> weak = Selection_;
  Selection_Unbind_.push_back([weak, modified, grab, painted, query, scroll] {
    const auto held = weak.lock();
    if (!held) return;
    held->SelectionBeingModified.disconnect(modified);
    held->GrabChanged.disconnect(grab);
    held->ImagePainted.disconnect(painted);
    held->QueryStartNewSelection.disconnect(query);
    held->RequestScroll.disconnect(scroll);
  });
}

void zanZoom::Selection_Being_Modified(std::int16_t Button, std::int16_t Shift, std::int32_t Mode,
                                       std::int32_t Action) {
  const bool final_report = Action == Final_Report;
  if (Mode == New_Shape || Mode == Edited_Shape) {
    PolyLineEdited.raise(Button, Shift, final_report);
    if (!final_report || !Selection_) return;
    const std::shared_ptr<zanGeometricSelection> selection = Selection_;
    if ((Last_Shift & Alt_Key) != 0 || ZoomViewAction_ == 2) {
      Raise_Sample_Area_Changed(Button);
    } else if (ZoomViewAction_ == 3) {
      if (Mode != New_Shape) return;
      std::vector<std::int32_t> points;
      const std::int32_t count = selection->ReturnSelectionPoints(points);
      PolyLineDrawn.raise(Button, Shift, points, count);
    } else if (Is_Brush_Action(ZoomViewAction_)) {
      if (Mode != New_Shape) return;
      Paint_Shape_Stroke(Button == Right_Button);
      selection->ClearSelection(true);
    } else if (Mode == New_Shape && zanZoomView_Picture && ZoomViewAction_ == 4) {
      const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
      std::vector<std::int32_t> points;
      const std::int32_t count = selection->ReturnSelectionPoints(points);
      selection->ClearSelection(false);
      const std::int32_t operation = selection->SelectionStartButton() == Right_Button ? 3 : 2;
      picture->Select_Shape(points, count, operation);
    }
  } else if (Mode == Click_On_Shape && final_report) {
    if (ZoomViewAction_ == 2) {
      Raise_Sample_Area_Changed(Button);
    } else if (ZoomViewAction_ == 3) {
      SelectionClicked.raise(Button, Shift);
    }
  }
}

void zanZoom::Selection_Request_Scroll(float Scroll_X, float Scroll_Y) {
  if (!zanZoomView_Picture) return;
  zanPicture& picture = *zanZoomView_Picture;
  picture.set_AutoPaint(false);
  using picture_numbers::Round_Long;
  using picture_numbers::Saturate;
  picture.set_ZoomCenterX(Saturate(static_cast<double>(picture.ZoomCenterX()) + Round_Long(Scroll_X)));
  picture.set_ZoomCenterY(Saturate(static_cast<double>(picture.ZoomCenterY()) + Round_Long(Scroll_Y)));
  Refresh_If_AutoPaint();
}

}  // namespace korvo
