// What the view reports, sent on to the mode that is on: finished shapes and sample areas
// (Dispatch_Shape), clicks on the picture, mouse moves, the view's zoom and the text events;
// and Undo and Redo by the mode's history.
#include <memory>

#include "edit_view/zan_zoom.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {

namespace {

// The flat list x1, y1, x2, y2 ... of count points as points.
std::vector<Image_Point> Points_Of(const std::vector<std::int32_t>& flat, std::int32_t count) {
  std::vector<Image_Point> points;
  // The loop ends at count or at the first pair that is not whole, whichever comes first. Five
  // numbers with a count of 3 give two points: for i = 2 the y would stand at index 5, past the
  // end. A count of zero or less gives an empty list.
  for (std::int32_t i = 0; i < count && 2 * static_cast<std::size_t>(i) + 1 < flat.size(); ++i) {
    points.push_back({flat[2 * static_cast<std::size_t>(i)], flat[2 * static_cast<std::size_t>(i) + 1]});
  }
  return points;
}

}  // namespace

// Runs from Connect_Events each time the controls are made, on whichever view create_controls
// chose. The ids are kept for Disconnect_View_Events: a view handed in from outside is not made
// anew with the window, so handlers left on it would run again at the next opening, beside the new
// ones.
void ZoomView_Form::Connect_View_Events() {
  zanZoom_Interface& view = View();
  view_connections_.clear();
  view_connections_.push_back(
      {&view.ZoomView, view.ZoomView.connect([this] { Update_Caption(""); })});
  view_connections_.push_back({&view.DblClickImage, view.DblClickImage.connect([this] {
                                 // Mode_Code is read when the event comes; connecting happens
                                 // while the window loads, before Start_Mode sets the mode.
                                 if (Mode_Code == Repair_Mode) Mode_Double_Click();
                               })});
  view_connections_.push_back({&view.FontPropertiesChanged, view.FontPropertiesChanged.connect(
                                                                [this] { Mode_Text_Event(1); })});
  view_connections_.push_back(
      {&view.RequestFontPropertiesUpdate,
       view.RequestFontPropertiesUpdate.connect([this] { Mode_Text_Event(2); })});
  view_connections_.push_back(
      {&view.TextChanged, view.TextChanged.connect([this] { Mode_Text_Event(3); })});
  // The four events from here on carry arguments, so they do not fit the list of plain events
  // above and each keeps its id in a member of its own.
  mouse_move_connection_ = view.MouseMoveImage.connect(
      [this](std::int16_t& button, std::int16_t& shift, std::int32_t& x, std::int32_t& y) {
        shape_reports_.Moved();
        Mode_Mouse_Move(button, shift, x, y);
      });
  mouse_up_connection_ = view.MouseUpImage.connect(
      [this](std::int16_t& button, std::int16_t& shift, std::int32_t& x, std::int32_t& y) {
        Point_Click(button, shift, x, y);
      });
  edited_connection_ =
      view.PolyLineEdited.connect([this](std::int16_t button, std::int16_t shift, bool final_answer) {
        if (!shape_reports_.Edited(Mode_Code, final_answer)) return;
        // The event says only that the shape was edited, so the points are fetched from the view's
        // selection; without one there is nothing to hand on.
        std::shared_ptr<zanGeometricSelection> selection = View().zanZoomView_Selection();
        if (!selection) return;
        std::vector<std::int32_t> flat;
        const std::int32_t count = selection->Return_Reported_Points(flat);
        Dispatch_Shape(button, shift, Points_Of(flat, count));
      });
  area_connection_ = view.SampleAreaChanged.connect(
      [this](std::int16_t button, std::int16_t shift, std::vector<std::int32_t>& flat,
             std::int32_t count) {
        if (!shape_reports_.Sample_Area(count)) return;
        Dispatch_Shape(button, shift, Points_Of(flat, count));
      });
  // Colour correction hands the focus on to its curve graph.
  Zoom_View_zanZoom->GotFocus.connect([this] {
    // This event is the window's own control's rather than View()'s, so it is connected with a
    // handed-in view too, and Disconnect_View_Events leaves it alone.
    if (Mode_Code == Color_Correct_Mode) Mode_Focus_Received();
  });
}

void ZoomView_Form::Disconnect_View_Events() {
  zanZoom_Interface& view = View();
  for (const auto& [event, id] : view_connections_) event->disconnect(id);
  view_connections_.clear();
  view.MouseMoveImage.disconnect(mouse_move_connection_);
  view.MouseUpImage.disconnect(mouse_up_connection_);
  view.PolyLineEdited.disconnect(edited_connection_);
  view.SampleAreaChanged.disconnect(area_connection_);
}

void ZoomView_Form::Dispatch_Shape(std::int16_t button, std::int16_t shift,
                                   const std::vector<Image_Point>& points) {
  // The route depends on the mode and the number of points together. The Point_Click case reads
  // points[0], so that route may be answered only for a list that is not empty.
  switch (Route_Shape(Mode_Code, Shape_Point_Count(points))) {
    case Shape_Route::Point_Click: Point_Click(button, shift, points[0].X, points[0].Y); break;
    case Shape_Route::Area_Worker: Mode_Area_Worker(button, shift, points); break;
    case Shape_Route::Nothing: break;
  }
}

void ZoomView_Form::Point_Click(std::int16_t button, std::int16_t shift, std::int32_t x,
                                std::int32_t y) {
  // Valid positions run from 0 to size - 1: in a picture 800 wide x = 799 passes and x = 800 is
  // dropped. While the size is 0 no point passes.
  if (x < 0 || y < 0 || x >= Picture_Width || y >= Picture_Height) return;
  Mode_Point_Click(button, shift, x, y);
}

void ZoomView_Form::Update_Undo_Redo() {
  std::int32_t index = 0, count = 0;
  Mode_History(index, count);
  const Undo_Redo_Enabled enabled = Undo_Redo_For(Mode_Code, index, count, Result_Bitmap != nullptr);
  Undo_Command->set_Enabled(enabled.Undo);
  Redo_Command->set_Enabled(enabled.Redo);
}

void ZoomView_Form::Undo_Redo(std::int32_t direction) {
  // A step back or forth changes the result in place in repairs: it is no longer the one saved.
  Result_Unsaved = true;
  // The step comes before the update, which reads the position the step has moved to.
  Mode_Undo_Redo_Step(direction);
  Update_Undo_Redo();
  Focus_Zoom_View();
}

// ---- The modes' parts (each mode's panel fills its own) ----

void ZoomView_Form::Mode_Area_Worker(std::int16_t button, std::int16_t shift,
                                     const std::vector<Image_Point>& points) {
  switch (Mode_Code) {
    case Analysis_Mode:
      Analyze_Area(points, Selection_Histogram_Check->Value() == platform::vbChecked);
      break;
    case Repair_Mode: Repair_Area(points); break;
    case Color_Correct_Mode:
      // The real view reports a click with the point tool as a small sample area: with a point
      // sample, shadow or highlight check on, it is that click.
      if (Point_Sample_Checked()) {
        // Point_Click applies the picture's bounds and comes back through Mode_Point_Click to
        // Curve_Point_Click, the same path as a click reported by the view.
        Point_Click(button, shift, points[0].X, points[0].Y);
      } else {
        Add_Curve_Range_From_Area(points);
      }
      break;
    case Text_Mode: Sample_Text_Color(button, shift, points); break;
    case 9:
    // Rotate and perspective take shapes here; scale mode (8) has no case and drops them.
    case 10: Geometry_Area_Worker(points); break;
    case Masked_Paint_Mode:
      if (Color_Sample_Check->Value() == platform::vbChecked) {
        Sample_Paint_Color_From_Area(points);
        Show_Paint_Sample();
        Refresh_Paint_Preview();
      } else {
        Apply_Polyline_To_Mask(button, shift, points);
      }
      View().SelectClear(true);
      break;
    default: break;
  }
}

void ZoomView_Form::Mode_Point_Click(std::int16_t button, std::int16_t shift, std::int32_t x,
                                     std::int32_t y) {
  Colour_Sample average;
  // Called only in the cases that need an average, it fills the six fields of average from the
  // picture bitmap, not from the edited result.
  const auto sample = [&] {
    Compute_Area_Average_RGB_HSV(Picture_Bitmap, x, y, Selected_Average_Range(), average.R,
                                 average.G, average.B, average.H, average.S, average.V);
  };
  switch (Mode_Code) {
    case Color_Correct_Mode: Curve_Point_Click(x, y); break;
    case Repair_Mode:
      sample();
      Qualify_Around_Color(average.R, average.G, average.B);
      break;
    case Color_Pick_Mode: {
      sample();
      Picked_Color = {average.R, average.G, average.B};
      // Raised only around the filling of the fields, so code that looks at the flag can tell the
      // window's own writing from typing.
      Busy_Flag = true;
      Show_Picked_Color({average.R, average.G, average.B, average.H, average.S, average.V});
      Busy_Flag = false;
      break;
    }
    case Masked_Paint_Mode:
      // The checks are asked in order of precedence: colour sampling wins over the wand, the wand
      // over the alternate wand. With none of them on, the click does nothing.
      if (Color_Sample_Check->Value() == platform::vbChecked) {
        Sample_Paint_Color_At(x, y);
      } else if (Wand_Check->Value() == platform::vbChecked) {
        Apply_Wand_Click(button, shift, x, y);
      } else if (Alternate_Wand_Check->Value() == platform::vbChecked) {
        Apply_Alternate_Wand_Click(button, shift, x, y);
      }
      break;
    default: break;
  }
}

void ZoomView_Form::Mode_Mouse_Move(std::int16_t, std::int16_t, std::int32_t x, std::int32_t y) {
  // The geometry modes show the position alone. This test must come first, as 8 to 10 would also
  // pass the one below; that leaves modes 2 to 7 and 11 with the colour, and zoom view (1) with no
  // readout.
  if (Mode_Code >= 8 && Mode_Code <= 10) {
    Show_Position(x, y);
  } else if (Mode_Code >= 2) {
    Show_Position_And_Color(x, y, Selected_Average_Range());
  }
}
void ZoomView_Form::Mode_Focus_Received() {
  // A graph that cannot take the focus (the window hidden) is left as it is.
  Map_Picture->SetFocus();
}
void ZoomView_Form::Mode_History(std::int32_t& index, std::int32_t& count) {
  index = count = 0;
  if (Mode_Code >= 8 && Mode_Code <= 10) Geometry_History(index, count);
  if (Mode_Code == Color_Correct_Mode) {
    index = Map_History_Index();
    count = Map_History_Count();
  }
  if (Mode_Code == Repair_Mode) {
    index = Repair_History_Position();
    count = Patch_History_Count();
  }
  // With an empty mask both numbers stay 0. Otherwise they come from the region's history while a
  // region fill is pending and from the selection's when not.
  if (Mode_Code == Masked_Paint_Mode && !Selection_Mask.empty()) {
    const Mask_History& history = Region_Fill_Pending ? Region_History : Selection_History;
    index = history.Undo_Offset;
    count = history.State_Count;
  } else if (Mode_Code == Color_Mix_Mode) {
    index = Color_Mix_History_Index();
    count = Color_Mix_History_Count();
  }
}

void ZoomView_Form::Mode_Undo_Redo_Step(std::int32_t direction) {
  // The tests exclude one another, so at most one history moves; modes 1, 2, 5 and 11 have no
  // branch and nothing is stepped.
  if (Mode_Code >= 8 && Mode_Code <= 10) Geometry_Undo_Redo_Step(direction);
  if (Mode_Code == Color_Correct_Mode) Step_Curve_History(direction);
  if (Mode_Code == Repair_Mode) Step_Repair_History(direction);
  if (Mode_Code == Masked_Paint_Mode) Step_Mask_History(direction);
  if (Mode_Code == Color_Mix_Mode) Step_Color_Mix_History(direction);
}

}  // namespace korvo
