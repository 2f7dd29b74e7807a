// zanZoom: the control's mouse routed to the shape selection, the scroll bars and the picture,
// and the four cores that turn presses, moves, releases and double clicks on the picture into
// navigation (zoom to a dragged rectangle, zoom a step in or out at a click, pan with the right
// button), shapes handed to the selection, mask tools, brush strokes, text objects and the
// host's image events.
//
// A pointer on a control pixel stands at that pixel's centre, and its image point is the
// centre taken through the picture's conversions, which follow the drawing: so the point lies
// in the image pixel the view draws under the pointer, at every zoom and scroll position.
// Image points reported to the host as whole pixels (MouseDownImage, MouseMoveImage,
// MouseUpImage, the mask tools and a sampled point) are rounded down: the pixel the point lies
// in, the one drawn there.
#include <cmath>

#include "edit_view/zan_zoom.h"
#include "foundation/numbers.h"
#include "picture_model/picture_numbers.h"
#include "platform/forms/input.h"

namespace korvo {

namespace {

constexpr std::int16_t Left_Button = 1;
// Control pixels a drag must pass before it zooms to a rectangle or pans.
constexpr float Drag_Threshold = 6;
// Control pixels each side of a dragged rectangle must reach for the view to zoom to it.
constexpr float Minimum_Zoom_Box = 5;
constexpr float Clone_Offset_Threshold = 3;
constexpr int Default_Pointer = 0;

using picture_numbers::Int_Long;
using picture_numbers::Round_Long;

std::int16_t Int16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

// ---- Routing of the control's own events ----

float zanZoom::Pointer_Image_X(const zanPicture& Picture, float X) {
  return Picture.ImageX(static_cast<float>(std::floor(static_cast<double>(X)) + 0.5));
}

float zanZoom::Pointer_Image_Y(const zanPicture& Picture, float Y) {
  return Picture.ImageY(static_cast<float>(std::floor(static_cast<double>(Y)) + 0.5));
}

void zanZoom::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
  Last_Mouse_X = X;
  Last_Mouse_Y = Y;
  Press_In_Picture = false;
  if (!zanZoomView_Picture) return;
  const std::int16_t button = Int16(Button), shift = Int16(Shift);
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  if (Selection_ && Selection_->CapturedMouse()) {
    Image_Mouse_Down(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
    return;
  }
  if (zanZoomView_HScroll.MouseDown(button, shift, X, Y)) return;
  if (zanZoomView_VScroll.MouseDown(button, shift, X, Y)) return;
  if (picture->MouseOver(X, Y))
    Image_Mouse_Down(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
}

void zanZoom::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  Last_Mouse_X = X;
  Last_Mouse_Y = Y;
  if (!zanZoomView_Picture) return;
  const std::int16_t button = Int16(Button), shift = Int16(Shift);
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  Selection_Captured = Selection_ && Selection_->CapturedMouse();
  if (Press_In_Picture || Selection_Captured) {
    set_MousePointer(Custom_Pointer);
    Image_Mouse_Move(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
    return;
  }
  const bool on_h = zanZoomView_HScroll.MouseMove(button, shift, X, Y);
  const bool on_v = zanZoomView_VScroll.MouseMove(button, shift, X, Y);
  if (on_h || on_v) {
    set_MousePointer(Default_Pointer);
    Leave_Brush_Cursor();
  } else if (picture->MouseOver(X, Y)) {
    set_MousePointer(Custom_Pointer);
    Image_Mouse_Move(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
  } else {
    set_MousePointer(Default_Pointer);
  }
}

void zanZoom::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  Last_Mouse_X = X;
  Last_Mouse_Y = Y;
  if (zanZoomView_Picture) {
    const std::int16_t button = Int16(Button), shift = Int16(Shift);
    const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
    if (Selection_Captured || Press_In_Picture) {
      Image_Mouse_Up(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
    } else {
      const bool on_h = zanZoomView_HScroll.MouseUp(button, shift, X, Y);
      const bool on_v = zanZoomView_VScroll.MouseUp(button, shift, X, Y);
      if (!on_h && !on_v && picture->MouseOver(X, Y))
        Image_Mouse_Up(button, shift, Pointer_Image_X(*picture, X), Pointer_Image_Y(*picture, Y));
    }
  }
  Press_In_Picture = false;
}

void zanZoom::UserControl_DblClick() {
  if (!zanZoomView_Picture) return;
  if (Selection_ && Selection_->CapturedMouse()) {
    Image_Double_Click();
    return;
  }
  if (zanZoomView_HScroll.DblClick()) return;
  if (zanZoomView_VScroll.DblClick()) return;
  if (zanZoomView_Picture && zanZoomView_Picture->MouseOver(Last_Mouse_X, Last_Mouse_Y))
    Image_Double_Click();
}

void zanZoom::UserControl_KeyDown(int& KeyCode, int Shift) {
  if (ZoomViewAction_ == 14) KeyDown(KeyCode, Shift);
}

void zanZoom::UserControl_KeyPress(int& KeyAscii) {
  if (ZoomViewAction_ == 14) KeyPress(KeyAscii);
}

// ---- The cores ----

void zanZoom::Image_Mouse_Down(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  if (!zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  platform::SetCapture(hWnd());
  Press_In_Picture = true;
  if (!Button_Held) {
    Button_Held = true;
    Held_Button = Button;
  }
  Mouse_Image_X = Press_Image_X = X;
  Mouse_Image_Y = Press_Image_Y = Y;
  Press_Button = Button;
  Press_Shift = Shift;
  Press_Control_X = picture->ControlX(X);
  Press_Control_Y = picture->ControlY(Y);
  Press_Center_X = static_cast<float>(picture->ZoomCenterX());
  Press_Center_Y = static_cast<float>(picture->ZoomCenterY());
  Snap_Image_Point(X, Y);

  if (Navigating(Shift)) {
    Hide_Zoom_Rectangle();
    Zoom_Rectangle.Active = false;
    Zoom_Rectangle.Start_X = Zoom_Rectangle.End_X = X;
    Zoom_Rectangle.Start_Y = Zoom_Rectangle.End_Y = Y;
    return;
  }
  if (ZoomViewAction_ == 14) {
    Text_Mouse_Down(Button, Shift, X, Y);
    return;
  }
  if (Is_Shape_Tool(ZoomViewTool_)) {
    if (Selection_) Selection_->MouseDown(Button, Shift, X, Y);
    return;
  }
  if (ZoomViewTool_ == 0 && Button_Held && Button == Held_Button) {
    if (ZoomViewAction_ == 5 && ((Shift & Alt_Key) != 0 || !Clone_Source_Set)) {
      Set_Clone_Source();  // this press only picks the source
      return;
    }
    if ((Shift & Alt_Key) != 0) return;
    if ((Held_Button & Right_Button) != 0) {
      Hide_Brush_Cursor();
      Right_Button_Stroke = true;
      Show_Brush_Cursor();
    }
    Start_Stroke();
    return;
  }
  std::int16_t button = Button, shift = Shift;
  std::int32_t image_x = Int_Long(X), image_y = Int_Long(Y);
  MouseDownImage.raise(button, shift, image_x, image_y);
}

void zanZoom::Image_Mouse_Move(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  if (!zanZoomView_Picture) return;
  if (Button == 0) Button_Held = false;
  Mouse_Image_X = X;
  Mouse_Image_Y = Y;
  Move_Brush_Cursor(X, Y);
  Snap_Image_Point(X, Y);
  if (Button == 0) SetMouseIcon(Last_Shift);

  if (Navigating(Shift)) {
    Navigation_Move(Button, X, Y);
  } else if (ZoomViewAction_ == 14) {
    if ((Button & Right_Button) != 0) {
      // The right button belongs to the text menu.
    } else if (Text_Frame_Outline.Active && Button != 0) {
      Hide_Text_Frame_Outline();
      Text_Frame_Outline.End_X = X;
      Text_Frame_Outline.End_Y = Y;
      Show_Text_Frame_Outline();
    } else {
      Text_Mouse_Move(Button, Shift, X, Y);
    }
  } else if (Is_Shape_Tool(ZoomViewTool_)) {
    if (Selection_) Selection_->MouseMove(Button, Shift, X, Y);
  } else if (ZoomViewTool_ == 0 && Button_Held) {
    const bool alt_press = (Press_Shift & Alt_Key) != 0;
    const bool clone_offset_free = ZoomViewAction_ == 5 && !Clone_Offset_Fixed;
    if (!alt_press && Button != 0 && !clone_offset_free) Paint_Stroke_Segment(Right_Button_Stroke);
  }
  std::int16_t button = Button, shift = Shift;
  std::int32_t image_x = Int_Long(X), image_y = Int_Long(Y);
  MouseMoveImage.raise(button, shift, image_x, image_y);
}

void zanZoom::Navigation_Move(std::int16_t Button, float X, float Y) {
  // A handler of the repaint's events may release the pictures; this one stays alive here.
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  Zoom_Outline& box = Zoom_Rectangle;
  if ((Button & Left_Button) != 0) {
    float dx = X - box.Start_X;
    float dy = Y - box.Start_Y;
    if (picture.ControlDeltaX(std::fabs(dx)) > Drag_Threshold &&
        picture.ControlDeltaY(std::fabs(dy)) > Drag_Threshold)
      box.Active = true;
    if (!box.Active) return;
    Hide_Zoom_Rectangle();
    box.End_X = X;
    box.End_Y = Y;
    const float w = static_cast<float>(picture.Width());
    const float h = static_cast<float>(picture.Height());
    if (dx != 0 && dy != 0 && w != 0 && h != 0) {
      // The rectangle takes the view's proportions by growing its shorter side.
      if (std::fabs(w / h) < std::fabs(dx / dy)) {
        dy = std::fabs(dx / w * h) * static_cast<float>(Sign_Of(dy));
      } else {
        dx = std::fabs(dy / h * w) * static_cast<float>(Sign_Of(dx));
      }
      box.End_X = box.Start_X + dx;
      box.End_Y = box.Start_Y + dy;
    }
    Show_Zoom_Rectangle();
  } else if ((Button & Right_Button) != 0) {
    const float moved_x = picture.ControlDeltaX(X - Press_Image_X);
    const float moved_y = picture.ControlDeltaY(Y - Press_Image_Y);
    if (std::fabs(moved_x) > Drag_Threshold || std::fabs(moved_y) > Drag_Threshold)
      box.Active = true;
    if (!box.Active) return;
    // The picture point under the press stays under the mouse.
    const float center_x =
        Press_Center_X + picture.ImageDeltaX(Press_Control_X - picture.ControlX(X));
    const float center_y =
        Press_Center_Y + picture.ImageDeltaY(Press_Control_Y - picture.ControlY(Y));
    Zoom_By_Step(0, center_x, center_y);
  }
}

void zanZoom::Image_Mouse_Up(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  if (!zanZoomView_Picture) return;
  platform::ReleaseCapture();
  if (Button == Held_Button) Button_Held = false;
  Mouse_Image_X = X;
  Mouse_Image_Y = Y;
  Snap_Image_Point(X, Y);

  if (Navigating(Shift)) {
    Navigation_Release(Button, X, Y);
    return;
  }
  const bool shape_tool = Is_Shape_Tool(ZoomViewTool_);
  if (ZoomViewAction_ == 4 && !shape_tool) {
    Mask_Tool_Release(Button, X, Y);
    return;
  }
  if (ZoomViewAction_ == 14) {
    Text_Mouse_Up(Button, Shift, X, Y);
    return;
  }
  if (!shape_tool && ((Last_Shift & Alt_Key) != 0 || ZoomViewAction_ == 2) &&
      ZoomViewAction_ != 5) {
    Raise_Sample_Area_Changed(Button);
    return;
  }
  if (shape_tool) {
    if (Selection_) Selection_->MouseUp(Button, Shift, X, Y);
    return;
  }
  if (ZoomViewTool_ == 0 && !Button_Held) {
    // The brush takes the release, whatever it does with it.
    zanPicture& picture = *zanZoomView_Picture;
    Move_Brush_Cursor(X, Y);
    if (ZoomViewAction_ == 5 && Clone_Source_Set && !Clone_Offset_Fixed &&
        (std::fabs(picture.ControlDeltaX(static_cast<float>(Clone_Source_X - Brush_Cursor_X))) >
             Clone_Offset_Threshold ||
         std::fabs(picture.ControlDeltaY(static_cast<float>(Clone_Source_Y - Brush_Cursor_Y))) >
             Clone_Offset_Threshold)) {
      Fix_Clone_Offset();
      return;
    }
    if ((Press_Shift & Alt_Key) == 0) {
      End_Stroke();
      if (Right_Button_Stroke) {
        Hide_Brush_Cursor();
        Right_Button_Stroke = false;
        Show_Brush_Cursor();
      }
      return;
    }
    if (ZoomViewAction_ == 2) Raise_Sample_Area_Changed(Button);
    return;
  }
  std::int16_t button = Button, shift = Shift;
  std::int32_t image_x = Int_Long(X), image_y = Int_Long(Y);
  MouseUpImage.raise(button, shift, image_x, image_y);
}

void zanZoom::Navigation_Release(std::int16_t Button, float X, float Y) {
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  Zoom_Outline& box = Zoom_Rectangle;
  const float bw = std::fabs(box.End_X - box.Start_X);
  const float bh = std::fabs(box.End_Y - box.Start_Y);
  if ((Button & Left_Button) != 0 && box.Active && bw > 1 && bh > 1 &&
      picture.ControlDeltaX(bw) >= Minimum_Zoom_Box &&
      picture.ControlDeltaY(bh) >= Minimum_Zoom_Box) {
    Hide_Zoom_Rectangle();
    picture.set_AutoPaint(false);
    picture.set_AutoCorrectZoom(false);
    if (picture.ImageWidth() != 0 && picture.ImageHeight() != 0) {
      if (bw >= bh) {
        picture.set_ZoomWidth(bw);
      } else {
        picture.set_ZoomHeight(bh);
      }
      picture.set_ZoomCenterX(Round_Long((static_cast<double>(box.Start_X) + box.End_X) / 2));
      picture.set_ZoomCenterY(Round_Long((static_cast<double>(box.Start_Y) + box.End_Y) / 2));
    }
    picture.set_AutoCorrectZoom(true);
    Refresh_If_AutoPaint();
    ZoomView.raise();
  } else if (!((Button & Right_Button) != 0 && box.Active)) {
    if (Button == Left_Button || Button == Right_Button) {
      Zoom_By_Step(Button == Left_Button ? 1 : 2, X, Y);
      ZoomView.raise();
    }
  }
  // A rectangle too small to zoom to does not stay on the screen.
  Hide_Zoom_Rectangle();
  box.Active = false;
}

void zanZoom::Mask_Tool_Release(std::int16_t Button, float X, float Y) {
  const std::shared_ptr<zanPicture> hold = zanZoomView_Picture;
  zanPicture& picture = *hold;
  const std::int32_t x = Int_Long(X), y = Int_Long(Y);
  const std::int32_t operation = Button == Left_Button ? 2 : 3;  // add, or subtract
  switch (ZoomViewTool_) {
    case 10:
      if ((Last_Shift & Shift_Key) != 0) {
        picture.Select_Toggle_Islands(x, y, Wand_.Island_Size);
      } else if (Wand_.Paint_Channels == 0) {
        picture.Select_Wand(x, y, true, Wand_.Point_Value_Radius, Wand_.Red_Or_Gray_Tolerance,
                            Wand_.Green_Tolerance, Wand_.Blue_Tolerance, operation,
                            Wand_.Adjacent_Only, Image_Layer_ID);
      } else {
        picture.Select_Wand(x, y, false, Wand_.Point_Value_Radius, Wand_.Hue_Tolerance,
                            Wand_.Saturation_Tolerance, Wand_.Value_Tolerance, operation,
                            Wand_.Adjacent_Only, Image_Layer_ID);
      }
      break;
    case 12:
      picture.Select_Toggle_Islands(x, y, Wand_.Island_Size);
      break;
    case 13:
      picture.Select_Bucket(x, y);
      break;
    case 11:
      if (Button == Right_Button) {
        picture.Select_Block(x, y);
      } else {
        picture.Select_Expose(x, y);
      }
      break;
    default:
      break;  // the brush and the pointer do nothing to the mask
  }
}

void zanZoom::Image_Double_Click() {
  if (!zanZoomView_Picture) return;
  if (Is_Shape_Tool(ZoomViewTool_)) {
    if (Selection_) Selection_->DblClick();
    return;
  }
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  Image_Mouse_Down(Press_Button, Press_Shift, picture->ImageX(Press_Control_X),
                   picture->ImageY(Press_Control_Y));
}

}  // namespace korvo
