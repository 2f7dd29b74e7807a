// The picture flow: loading the current picture into the view, reloading it after a quarter
// turn, the window's three bitmaps, repainting and the caption.
#include "zoom_view/zoom_view_form.h"

#include "picture_ops/components.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_hourglass.h"

namespace korvo {

namespace {

constexpr std::int32_t All_Components = 7;

}  // namespace

void ZoomView_Form::Delete_Picture_Bitmap() { Delete_Bitmap(Picture_Bitmap); }
void ZoomView_Form::Delete_Result_Bitmap() { Delete_Bitmap(Result_Bitmap); }
void ZoomView_Form::Delete_Preview_Bitmap() { Delete_Bitmap(Preview_Bitmap); }

void ZoomView_Form::Show_In_View(platform::HBITMAP bitmap) {
  View().set_BitmapHandle(Image_Layer_ID, bitmap);
}

// Takes over the new bitmap as the unsaved result. The view gets it before the old result is
// deleted, so it does not hold a deleted handle. The old result can be the picture's own handle,
// which must survive.
void ZoomView_Form::Show_Edited_Result(platform::HBITMAP result) {
  platform::HBITMAP old_result = Result_Bitmap;
  Result_Bitmap = result;
  Result_Unsaved = true;
  Show_In_View(Result_Bitmap);
  if (old_result != Picture_Bitmap) Delete_Bitmap(old_result);
  View().Refresh();
}

// The check box decides between the adjusted picture and the plain one. Either way the handle
// becomes Picture_Bitmap, which this window deletes when it is replaced.
platform::HBITMAP ZoomView_Form::Fetch_Current_Picture() {
  if (View_Scripted_Check->Value() == platform::vbChecked) {
    return korvo_.Return_Picture_Adjusted(Current_Key, 0, 1);
  }
  return korvo_.Return_Picture(Current_Key, 0, 1);
}

void ZoomView_Form::Read_Picture_Format() {
  // The sizes stay 0 in zoom view and when no picture could be fetched; Run_Repair tests for that
  // before it works on pixels.
  Picture_Width = Picture_Height = Picture_Bytes_Per_Pixel = 0;
  if (Mode_Code >= 2 && Picture_Bitmap != nullptr) {
    Get_DIB_Format(Picture_Bitmap, Picture_Width, Picture_Height, Picture_Bytes_Per_Pixel);
  }
}

// Outside analysis, or with all components chosen, the picture itself is shown; otherwise a
// component bitmap is made from it and becomes the result. The flag says that the caller has
// already taken the old result away.
void ZoomView_Form::Show_Current_Picture(bool result_dropped) {
  if (Mode_Code != Analysis_Mode || Component_Code == All_Components) {
    Show_In_View(Picture_Bitmap);
    if (Mode_Code == Analysis_Mode && Result_Bitmap != Picture_Bitmap) Delete_Result_Bitmap();
    return;
  }
  platform::HBITMAP component = Create_Component_Bitmap(Picture_Bitmap, Component_Code);
  if (component == nullptr) {
    // The view keeps what it shows, unless that went with the old picture.
    if (result_dropped) Show_In_View(Picture_Bitmap);
    return;
  }
  platform::HBITMAP old_result = Result_Bitmap;
  Result_Bitmap = component;
  Show_In_View(Result_Bitmap);
  if (old_result != Picture_Bitmap) Delete_Bitmap(old_result);
}

void ZoomView_Form::Load_Current_Picture(bool reload) {
  Hourglass hourglass;
  if (reload) {
    // The new picture is in the view before the old bitmaps go.
    platform::HBITMAP old_picture = Picture_Bitmap;
    platform::HBITMAP old_result = Result_Bitmap;
    platform::HBITMAP old_preview = Preview_Bitmap;
    // Cleared before Show_Current_Picture runs, which may delete Result_Bitmap itself. Left in
    // place, the old result would be deleted there and again below.
    Result_Bitmap = Preview_Bitmap = nullptr;
    Result_Unsaved = false;
    Picture_Bitmap = Fetch_Current_Picture();
    Picture_Rotation = korvo_.Return_Picture_Rotate(Current_Key);
    Picture_File_Name = korvo_.Return_Picture_File_Name(Current_Key);
    Read_Picture_Format();
    View().SelectClear(true);
    Area_Readout_Shown = false;
    Show_Current_Picture(true);
    Delete_Bitmap(old_preview);
    // Result and picture may share one handle, which must be deleted only once.
    if (old_result != old_picture) Delete_Bitmap(old_result);
    Delete_Bitmap(old_picture);
  } else {
    Show_Current_Picture(false);
  }
  // During entry, while Entry_Flag is set, the fit is left out; a window not yet visible is not
  // repainted either.
  if (reload && !Entry_Flag) View().ZoomToFit();
  if (Visible()) Repaint_View(false);
}

// Fetches the picture again after its rotation has changed. Analysis makes its component view anew
// from the fetched picture, while the other modes turn the result they have, since a fetch would
// not bring back its edits.
void ZoomView_Form::Reload_Rotated_Picture(std::int32_t angle) {
  Hourglass hourglass;
  platform::HBITMAP old_picture = Picture_Bitmap;
  Picture_Bitmap = Fetch_Current_Picture();
  Picture_Rotation = korvo_.Return_Picture_Rotate(Current_Key);
  Read_Picture_Format();
  if (Mode_Code == Analysis_Mode) {
    // The shared handle is deleted at the end as the old picture, so the result must let go of it
    // here.
    if (Result_Bitmap == old_picture) Result_Bitmap = nullptr;
    Show_Current_Picture(false);
    // A component view that could not be made again still shows the old picture's.
    if (Component_Code == All_Components || Result_Bitmap == nullptr) Show_In_View(Picture_Bitmap);
    View().ZoomToFit();
  } else if (Result_Bitmap != nullptr) {
    platform::HBITMAP turned = Create_Rectilinearly_Rotated_Bitmap(Result_Bitmap, angle);
    if (turned != nullptr) {
      platform::HBITMAP old_result = Result_Bitmap;
      Result_Bitmap = turned;
      Show_In_View(Result_Bitmap);
      Delete_Bitmap(old_result);
    }
  } else {
    Show_In_View(Picture_Bitmap);
  }
  // Whatever the view kept, it must not be the old picture.
  if (old_picture != nullptr && View().BitmapHandle(Image_Layer_ID) == old_picture) {
    Show_In_View(Picture_Bitmap);
  }
  Delete_Bitmap(old_picture);
  // Masked paint fits the turned picture to the window; the others are only refreshed here,
  // analysis having been fitted above.
  if (Mode_Code == Masked_Paint_Mode) {
    View().ZoomToFit();
  } else {
    Repaint_View(false);
  }
}

// Turns the bitmap in memory instead of fetching it again. The turned copy is made first, so a
// failure leaves picture, view and rotation as they were.
void ZoomView_Form::Rotate_Text_Picture(std::int32_t angle) {
  Hourglass hourglass;
  platform::HBITMAP turned = Create_Rectilinearly_Rotated_Bitmap(Picture_Bitmap, angle);
  if (turned == nullptr) return;
  // Painting is held back until both the bitmap and the view's own contents are turned.
  // RotatePicture gets the size from before the turn, so Read_Picture_Format must come after it.
  View().set_AutoPaint(false);
  Show_In_View(turned);
  View().RotatePicture(angle, Picture_Width, Picture_Height);
  View().set_AutoPaint(true);
  Delete_Picture_Bitmap();
  Picture_Bitmap = turned;
  // The remainder of a negative number is negative in C++, hence the added 360: 0 turned by -90
  // gives -90, then 270.
  Picture_Rotation = ((Picture_Rotation + angle) % 360 + 360) % 360;
  Read_Picture_Format();
}

void ZoomView_Form::Repaint_View(bool fit) {
  if (Picture_Bitmap == nullptr) return;
  View().SetAutoPaint(true);
  if (fit) {
    View().ZoomToFit();
  } else {
    View().Refresh();
  }
}

bool ZoomView_Form::Update_Caption(const std::string& title) {
  // An empty title keeps the last one, so the position and percent can be renewed without knowing
  // the mode.
  if (!title.empty()) title_ = title;
  set_Caption(Zoom_View_Caption(title_, Key_Index, Key_Count, View().ZoomRatio(),
                                Picture_File_Name));
  return Key_Count >= 2;
}

}  // namespace korvo
