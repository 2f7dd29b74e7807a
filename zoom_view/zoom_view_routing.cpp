/*
 * Turns a mode number and a few counts into decisions. Shape_Point_Count reduces coinciding points
 * to one, and its count is what Route_Shape expects when it picks the route. Shape_Report_Filter
 * holds the only state, one flag: Edited sets it and the next Sample_Area uses it up.
 * Undo_Redo_For and Clear_Script_Items_For are plain lookups with a fallback for unlisted modes.
 */
#include "zoom_view/zoom_view_routing.h"

#include <cstdlib>

namespace korvo {

namespace {

constexpr std::int32_t Rotate_Mode = 9;

}  // namespace

Shape_Route Route_Shape(std::int32_t mode, std::int32_t count) {
  if (count < 1) return Shape_Route::Nothing;
  // The modes that act on a clicked point take a one-point area as that click.
  if (mode >= 3 && mode <= 6 && count == 1) return Shape_Route::Point_Click;
  switch (mode) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 11: return Shape_Route::Area_Worker;
    case 9: return count >= 2 ? Shape_Route::Area_Worker : Shape_Route::Nothing;
    case 10: return count >= 5 ? Shape_Route::Area_Worker : Shape_Route::Nothing;
    default: return Shape_Route::Nothing;
  }
}

std::int32_t Shape_Point_Count(const std::vector<Image_Point>& points) {
  for (const Image_Point& point : points) {
    if (point.X != points.front().X || point.Y != points.front().Y) {
      return static_cast<std::int32_t>(points.size());
    }
  }
  return points.empty() ? 0 : 1;
}

bool Shape_Report_Filter::Edited(std::int32_t mode, bool final_answer) {
  const bool goes_on = final_answer || mode == Rotate_Mode;
  if (goes_on) repeat_pending_ = true;
  return goes_on;
}

bool Shape_Report_Filter::Sample_Area(std::int32_t count) {
  if (repeat_pending_) {
    repeat_pending_ = false;
    return false;
  }
  return count >= 1;
}

Undo_Redo_Enabled Undo_Redo_For(std::int32_t mode, std::int32_t index, std::int32_t count,
                                bool result_exists) {
  switch (mode) {
    case 3:
    case 4:
    case 7:
    case 8:
    case 9: return {index > 1, index < count};
    // The index runs from 0 downwards. With count 3, index 0 gives |0 - 1| = 1 < 3, so Undo is on
    // and Redo off; at -2 the distance is 3, no longer below 3, so only Redo is left.
    case 6: return {std::abs(index - 1) < count && count > 0, index < 0 && count > 0};
    case 10: return {result_exists, false};
    default: return {};
  }
}

std::vector<std::int32_t> Clear_Script_Items_For(std::int32_t mode, std::int32_t repair_program) {
  switch (mode) {
    case 3:
    case 6:
    case 7: return {1, 2, 3, 4};
    case 4: return repair_program >= 2 ? std::vector<std::int32_t>{1, 2, 3, 4}
                                       : std::vector<std::int32_t>{0};
    case 8:
    case 9:
    case 10: return {5, 6};
    case 11: return {9};
    default: return {0};
  }
}

}  // namespace korvo
