// zanZoom: what the mouse is for. The action (what a gesture does), the tool (which tool makes
// it) and the mode (a preset pair of both), each with the side effects a change brings: the
// stamp shape kept while another action runs, the base copy of the mask actions, the blocking
// display of the blocking tool, and the selection set up for the tool's shape. Also the
// members that set the selection's shape and proportions directly.
#include "edit_view/zan_zoom.h"

namespace korvo {

namespace {

// The six constraints of the perspective quadrilateral: top and bottom kept level and
// parallel, pinned to the picture's top and bottom edges.
void Set_Perspective_Constraints(zanGeometricSelection& selection, bool with_locks) {
  selection.set_KeepQuadrilateralHorizontal(true);
  selection.set_KeepQuadrilateralVertical(false);
  selection.set_KeepQuadrilateralTopBottomParallel(true);
  selection.set_KeepQuadrilateralLeftRightParallel(false);
  if (with_locks) {
    selection.set_LockQuadrilateralToImageTop(true);
    selection.set_LockQuadrilateralToImageBottom(true);
  }
}

bool Has_Perspective_Constraints(const zanGeometricSelection& selection) {
  return selection.KeepQuadrilateralHorizontal() && !selection.KeepQuadrilateralVertical() &&
         selection.KeepQuadrilateralTopBottomParallel() &&
         !selection.KeepQuadrilateralLeftRightParallel() &&
         selection.LockQuadrilateralToImageTop() && selection.LockQuadrilateralToImageBottom();
}

struct Preset {
  std::int32_t Action, Tool;
};

Preset Preset_Of(std::int32_t Mode) {
  switch (Mode) {
    case 0: return {1, 1};
    case 2: return {3, 8};
    case 3: return {3, 3};
    case 4: return {3, 6};
    case 5: return {3, 8};
    case 6: return {3, 4};
    case 7: return {3, 5};
    case 8: return {3, 9};
    default: return {3, 1};
  }
}

std::int32_t Shape_Of_Tool(std::int32_t Tool) {
  switch (Tool) {
    case 2: return Shape_Point;
    case 3: return Shape_Line;
    case 4: return Shape_Polyline;
    case 5: return Shape_Polyspline;
    case 6: return Shape_Rectangle;
    case 7: return Shape_Circle;
    case 8: return Shape_Ellipse;
    case 9: return Shape_Quadrilateral;
    default: return Shape_None;
  }
}

}  // namespace

void zanZoom::set_ZoomViewMode(std::int32_t v) {
  if (v != ZoomViewMode_) {
    ZoomViewMode_ = v;
    const Preset preset = Preset_Of(v);
    set_ZoomViewAction(preset.Action);
    set_ZoomViewTool(preset.Tool);
    if (Selection_) Selection_->DrawSelection(nullptr);
  }
  SetMouseIcon(0);
}

void zanZoom::set_ZoomViewAction(std::int32_t v) {
  if (v != ZoomViewAction_) {
    const std::int32_t old = ZoomViewAction_;
    // The stamp's shape waits under -1 for the stamp action to come back.
    if (old == 7 && Selection_) {
      Selection_->Push_Selection(-1);
      Selection_->Clear_Stamp();
    }
    if (old == 4) Stop_Marching_Ants();
    ZoomViewAction_ = v;
    if (Selection_) {
      if (v != 7) {
        Selection_->set_AllowStampOperations(false);
        Selection_->set_AllowPointsOutsideImage(false);
      } else {
        Selection_->Pop_Selection(-1);
        Selection_->set_AllowStampOperations(true);
        Selection_->set_AllowPointsOutsideImage(true);
      }
    }
    if (v == 5) Clone_Source_Set = false;
    if (v == 4 && zanZoomView_Picture) {
      // The base the mask actions are computed from.
      zanZoomView_Picture->Copy_Layer(Image_Layer_ID, Action_Start_Layer_ID);
      if (ShowMarchingAnts_) Start_Marching_Ants();
    }
    if (v == 14) set_ZoomViewTool(1);
  }
  SetMouseIcon(0);
}

void zanZoom::set_ZoomViewTool(std::int32_t v) {
  if (ZoomViewAction_ == 4) {
    if (ZoomViewTool_ == 11 && v != 11) {
      Hide_Blocking_Masks();
    } else if (v == 11 && ZoomViewTool_ != 11 && zanZoomView_Picture) {
      // The blocking tool starts on an empty blocking mask, shown in one repaint.
      zanPicture& picture = *zanZoomView_Picture;
      picture.set_AutoPaint(false);
      picture.Select_Clear_Blocking_Mask();
      Show_Blocking_Masks();
      picture.set_AutoPaint(true);
    }
  }
  ZoomViewTool_ = v;
  if (!Selection_) {
    SetMouseIcon(0);
    return;
  }
  zanGeometricSelection& selection = *Selection_;
  selection.Set_Defaults();
  selection.EraseSelection(nullptr);
  if (ZoomViewAction_ == 7) selection.set_AllowPointsOutsideImage(true);
  // A host that wants proportional shapes sets them after the tool.
  selection.set_DrawProportional(false);
  selection.set_DrawProportionalWidth(0);
  selection.set_DrawProportionalHeight(0);
  Set_Selection_Shape_For_Tool(v);
  selection.DrawSelection(nullptr);
  SetMouseIcon(0);
}

void zanZoom::Set_Selection_Shape_For_Tool(std::int32_t Tool) {
  zanGeometricSelection& selection = *Selection_;
  // The constraints first, so that a shape converted to the quadrilateral is made under them.
  if (Tool == 9) Set_Perspective_Constraints(selection, true);
  selection.set_SelectionShape(Shape_Of_Tool(Tool));
}

std::int32_t zanZoom::ZoomViewTool() const {
  if (!Is_Shape_Tool(ZoomViewTool_) || !Selection_) return ZoomViewTool_;
  switch (Selection_->SelectionShape()) {
    case Shape_Rectangle: return 6;
    case Shape_Circle: return 7;
    case Shape_Ellipse: return 8;
    case Shape_Quadrilateral:
      return Has_Perspective_Constraints(*Selection_) ? 9 : ZoomViewTool_;
    case Shape_Line: return 3;
    case Shape_Polyline: return 4;
    case Shape_Polyspline: return 5;
    case Shape_Point: return 2;
    default: return ZoomViewTool_;
  }
}

// The proportions are the selection's own properties.
bool zanZoom::DrawProportional() const { return Selection_ && Selection_->DrawProportional(); }
void zanZoom::set_DrawProportional(bool v) {
  if (Selection_) Selection_->set_DrawProportional(v);
  PropertyChanged("DrawProportional");
}
float zanZoom::DrawProportionalWidth() const {
  return Selection_ ? Selection_->DrawProportionalWidth() : 0.0f;
}
void zanZoom::set_DrawProportionalWidth(float v) {
  if (Selection_) Selection_->set_DrawProportionalWidth(v);
}
float zanZoom::DrawProportionalHeight() const {
  return Selection_ ? Selection_->DrawProportionalHeight() : 0.0f;
}
void zanZoom::set_DrawProportionalHeight(float v) {
  if (Selection_) Selection_->set_DrawProportionalHeight(v);
}

void zanZoom::SelectClear(bool /*SelectErase*/) {
  if (Selection_) Selection_->ClearSelection(true);
}

bool zanZoom::SetRectangle(std::int32_t MouseDown_Image_X, std::int32_t MouseDown_Image_Y,
                           std::int32_t MouseUp_Image_X, std::int32_t MouseUp_Image_Y) {
  if (Selection_)
    Selection_->Set_Rectangle(static_cast<float>(MouseDown_Image_X),
                              static_cast<float>(MouseDown_Image_Y),
                              static_cast<float>(MouseUp_Image_X),
                              static_cast<float>(MouseUp_Image_Y));
  return true;
}

bool zanZoom::Set_Trapezoid(std::int32_t New_Top_Image_Y, std::int32_t /*New_Left_Limit_Image_X*/,
                            std::int32_t /*New_Right_Limit_Image_X*/,
                            std::int32_t New_Bottom_Image_Y, std::int32_t New_Top_Left_Image_X,
                            std::int32_t New_Top_Right_Image_X,
                            std::int32_t New_Bottom_Left_Image_X,
                            std::int32_t New_Bottom_Right_Image_X) {
  if (!Selection_) return true;
  Selection_->Set_Quadrilateral(
      static_cast<float>(New_Top_Image_Y), static_cast<float>(New_Bottom_Image_Y),
      static_cast<float>(New_Top_Left_Image_X), static_cast<float>(New_Top_Right_Image_X),
      static_cast<float>(New_Bottom_Left_Image_X), static_cast<float>(New_Bottom_Right_Image_X));
  Set_Perspective_Constraints(*Selection_, false);
  return true;
}

void zanZoom::SetWandProperties(std::int32_t Paint_Channels, std::uint8_t Red_Or_Gray_Tolerance,
                                std::uint8_t Green_Tolerance, std::uint8_t Blue_Tolerance,
                                std::int32_t Hue_Tolerance, std::uint8_t Saturation_Tolerance,
                                std::uint8_t Value_Tolerance, bool Adjacent_Only,
                                std::int32_t Point_Value_Radius, std::int32_t Island_Size) {
  Wand_.Paint_Channels = Paint_Channels;
  Wand_.Red_Or_Gray_Tolerance = Red_Or_Gray_Tolerance;
  Wand_.Green_Tolerance = Green_Tolerance;
  Wand_.Blue_Tolerance = Blue_Tolerance;
  Wand_.Hue_Tolerance = Hue_Tolerance < 0 ? 0 : (Hue_Tolerance > 360 ? 360 : Hue_Tolerance);
  Wand_.Saturation_Tolerance = Saturation_Tolerance;
  Wand_.Value_Tolerance = Value_Tolerance;
  Wand_.Adjacent_Only = Adjacent_Only;
  Wand_.Point_Value_Radius = Point_Value_Radius;
  Wand_.Island_Size = Island_Size;
}

}  // namespace korvo
