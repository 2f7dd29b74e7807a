// The Retouch window's own texts and events: the samples drawn in the view, the help topic and
// the painted patches the view reports.
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/wrappers.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {

// ---- Texts and samples ----

void Retouch_Form::Sample_Area_Drawn(const std::vector<std::int32_t>& points,
                                     std::int32_t count) {
  // Retouch takes its paint colour from the sample, the repair tools their qualifying colour:
  // a point or a line gives the average of the sample square, an area its medians. The drawn
  // shape goes either way, so the person can sample again.
  const bool paints = Current_Function() == 1;
  const bool repairs = Retouch_Function(Current_Function()).frame == Retouch_Frame::Repair;
  if (paints || repairs) Take_Sample(paints, points, count);
  if (const auto selection = View().zanZoomView_Selection()) selection->ClearSelection(false);
}

void Retouch_Form::Take_Sample(bool paints, const std::vector<std::int32_t>& points,
                               std::int32_t count) {
  std::int32_t x = 0, y = 0;
  if (Sample_Point(points, count, x, y)) {
    std::int32_t red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
    Compute_Area_Average_RGB_HSV(View().Read_Only_BitmapHandle(Image_Layer_ID), x, y,
                                 Return_Sample_Radius(), red, green, blue, hue, saturation, value);
    if (paints) {
      Set_Paint_Color(red, green, blue);
    } else {
      Set_Qualifying_Color(red, green, blue);
    }
  } else if (count >= 3) {
    if (paints) {
      Set_Paint_Color_From_Area(points, count);
    } else {
      Sample_Qualifying_Area(points, count);
    }
  }
}

std::int32_t Retouch_Form::Help_Topic() const { return Retouch_Help_Context(Current_Function()); }

// ---- The editing view ----

void Retouch_Form::Connect_View_Events() {
  zanZoom_Interface& view = View();
  view.ImagePainted.connect([this](platform::HBITMAP before, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height) {
    Record_Patch(before, left, top, width, height);
  });
  view.SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Sample_Area_Drawn(points, count);
      });
}

}  // namespace korvo
