// Where the Zoom View window sends what its view reports, by mode, and which of its commands a
// mode's state enables: plain rules, tested as tables without a window.
//
// Under the sampling action a click on the picture arrives as a sample area of one point, or as
// the point tool's shape of that point, not as a mouse-up (the view raises no MouseUpImage for
// it). In the modes that act on a clicked
// point (colour correction, repairs, colour pick, masked paint) such an area therefore counts
// as a click on that point; elsewhere it is an area like any other.
#pragma once

#include <cstdint>
#include <vector>

#include "zoom_view/zoom_view_area_mask.h"

namespace korvo {

enum class Shape_Route : std::int8_t {
  Nothing,      // the mode does nothing with it
  Area_Worker,  // the mode's worker for a finished shape or area
  Point_Click,  // the mode's handling of a click on the point
};

// A finished shape or a sample area of `count` points in mode 1 .. 11.
Shape_Route Route_Shape(std::int32_t mode, std::int32_t count);

// How many points a reported shape counts as for Route_Shape: the view reports the point tool's
// shape as its point twice (the outline closed on itself), and a shape whose points all
// coincide is that one point, a click; any other shape counts all its points.
std::int32_t Shape_Point_Count(const std::vector<Image_Point>& points);

// The view reports a finished shape twice: as the final PolyLineEdited and then, right after,
// as a SampleAreaChanged of the same points. The filter lets each shape through once.
class Shape_Report_Filter {
 public:
  // A PolyLineEdited report: true when the shape goes on (a final one, or any in rotate mode).
  bool Edited(std::int32_t mode, bool final_answer);
  // A SampleAreaChanged report of count points: true when the area goes on (it has a point
  // and does not repeat the shape just let through).
  bool Sample_Area(std::int32_t count);
  // The mouse moved: whatever area comes next comes alone.
  void Moved() { repeat_pending_ = false; }

 private:
  bool repeat_pending_ = false;
};

struct Undo_Redo_Enabled {
  bool Undo = false;
  bool Redo = false;
};

// Undo and Redo by the mode's history: index and count of the current state (1-based), or in
// masked paint the mask's undo offset (0 or below) and state count; result_exists for
// perspective correction, whose Undo drops the result. Zoom view, analysis, colour pick and
// text keep no history.
Undo_Redo_Enabled Undo_Redo_For(std::int32_t mode, std::int32_t index, std::int32_t count,
                                bool result_exists);

// The script-item types a saved picture drops (Clear_Script_Items): {0} none; {1, 2, 3, 4}
// ConOpt, SatVal, ColBal, Gamma; {5, 6} Crop, Scale; {9} Text. repair_program: 0 red eye,
// 1 blemish, 2 noise, 3 colour shift.
std::vector<std::int32_t> Clear_Script_Items_For(std::int32_t mode, std::int32_t repair_program);

}  // namespace korvo
