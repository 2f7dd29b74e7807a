// zanZoom: the mouse cursor that tells what a click will do. The view chooses a pointer code
// and a modifier code (with mirroring, or a drawn I-beam for a turned text caret) from its
// action, tool, the keys held and what lies under the mouse, and shows the cursor built from
// them as its MouseIcon. A cursor is built only when the choice changed, since the choice runs
// on every mouse movement.
#include "edit_view/icon_utilities.h"
#include "edit_view/zan_zoom.h"
#include "picture_model/picture_numbers.h"

namespace korvo {

namespace {

constexpr std::int16_t Ctrl_Key = 2;

}  // namespace

void zanZoom::Choose_Mouse_Cursor(std::int16_t Shift) {
  bool inside = false;
  if (ZoomViewAction_ == 4 && zanZoomView_Picture)
    inside = zanZoomView_Picture->PointInSelection(picture_numbers::Int_Long(Mouse_Image_X),
                                                   picture_numbers::Int_Long(Mouse_Image_Y));
  Cursor_Flip_Horizontal = Cursor_Flip_Vertical = Cursor_IBeam = false;
  Hide_Brush_Cursor();
  if (Shift != Last_Shift) Clone_Source_Pending = (Shift & Alt_Key) != 0;
  Last_Shift = Shift;
  const bool alt = (Shift & Alt_Key) != 0;

  if ((Shift & Ctrl_Key) != 0 || ZoomViewAction_ == 1) {
    CursorPointer_ = 1;
    CursorModifier_ = 0;
  } else if (ZoomViewAction_ == 14) {
    Choose_Text_Cursor(Mouse_Image_X, Mouse_Image_Y, CursorPointer_, CursorModifier_,
                       Cursor_Flip_Horizontal, Cursor_Flip_Vertical, Cursor_IBeam,
                       Cursor_IBeam_Height, Cursor_IBeam_Escapement);
  } else if (ZoomViewTool_ >= 10 && ZoomViewTool_ <= 13) {
    CursorPointer_ = inside ? 6 : 5;
    if (ZoomViewTool_ == 12 || (ZoomViewTool_ == 10 && (Shift & Shift_Key) != 0)) {
      CursorModifier_ = 14;
    } else {
      CursorModifier_ = ZoomViewTool_ == 13 ? 16 : 0;
    }
  } else {
    const std::int32_t selection_modifier = Selection_ ? Selection_->CursorModifier() : 0;
    CursorPointer_ = (alt || ZoomViewAction_ == 2) ? 4 : inside ? 3 : 2;
    if (ZoomViewAction_ == 7) CursorPointer_ = (selection_modifier == 10 && alt) ? 4 : 2;
    if (ZoomViewTool_ == 0 || ZoomViewTool_ == 1) {
      CursorModifier_ = 0;
    } else if (ZoomViewAction_ == 7 && CursorPointer_ == 4) {
      CursorModifier_ = 13;
    } else {
      CursorModifier_ = selection_modifier;
    }
  }
  Show_Brush_Cursor();
}

void zanZoom::SetMouseIcon(std::int16_t Shift) {
  const std::int32_t pointer = CursorPointer_, modifier = CursorModifier_;
  const bool flip_h = Cursor_Flip_Horizontal, flip_v = Cursor_Flip_Vertical;
  const bool ibeam = Cursor_IBeam;
  const std::int32_t height = Cursor_IBeam_Height, escapement = Cursor_IBeam_Escapement;
  Choose_Mouse_Cursor(Shift);
  if (Cursor_IBeam) {
    if (Cursor_IBeam_Escapement != escapement || Cursor_IBeam_Height != height || !ibeam) {
      set_MouseIcon(Korvo_Icon_Utilities::Build_Direction_Cursor(Cursor_IBeam_Escapement,
                                                                 Cursor_IBeam_Height));
      set_MousePointer(Custom_Pointer);
    }
  } else if (CursorPointer_ != pointer || CursorModifier_ != modifier ||
             Cursor_Flip_Horizontal != flip_h || Cursor_Flip_Vertical != flip_v || ibeam) {
    set_MouseIcon(Korvo_Icon_Utilities::Build_Composite_Cursor(
        CursorPointer_, CursorModifier_, Cursor_Flip_Horizontal, Cursor_Flip_Vertical));
  }
}

void zanZoom::set_CursorPointer(std::int32_t v) {
  if (v == CursorPointer_) return;
  CursorPointer_ = v;
  set_MouseIcon(Korvo_Icon_Utilities::Build_Composite_Cursor(CursorPointer_, CursorModifier_,
                                                             false, false));
}

void zanZoom::set_CursorModifier(std::int32_t v) {
  if (v == CursorModifier_) return;
  CursorModifier_ = v;
  set_MouseIcon(Korvo_Icon_Utilities::Build_Composite_Cursor(CursorPointer_, CursorModifier_,
                                                             false, false));
}

}  // namespace korvo
