// The editing view's ladder of zoom ratios and the fit ratio inserted into it. Plain code: the
// view asks it which ratio one step in or out leads to, and tells it the ratio at which the
// current picture fits the control whenever the picture or a size changes.
//
// The ladder runs through the fifteen base steps 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 20, 25, 100/3,
// 50, 200/3, 100 at indexes 1 to 15; above 15 it repeats them times powers of 100 (16 gives
// 150, 29 gives 10,000); below 1 index i gives the reciprocal of index 2 - i (0 gives 1/1.5,
// -13 gives 0.01). Ratios far out run to infinity or to 0 in single precision; the walk stops
// there. Nothing reports an error.
#pragma once

#include <array>
#include <cstdint>

namespace korvo {

class Zoom_Ladder {
 public:
  // Modes of Find_Zoom_Step.
  static constexpr std::int32_t Nearest = 0;
  static constexpr std::int32_t Next_Larger = 1;
  static constexpr std::int32_t Next_Smaller = 2;

  Zoom_Ladder();

  float Ratio(std::int32_t Index) const;
  // The index of the ladder step nearest to the ratio (a tie going to the step nearer 1), or
  // of the next step at or above it (mode 1) or at or below it (mode 2).
  std::int32_t Find_Zoom_Step(float Ratio_Value, std::int32_t Mode) const;

  // Inserts the ratio between its two neighbours on the ladder; a ratio that is itself a step
  // is not inserted twice.
  void Remember_Fit_Ratio(float Fit);
  // No fit ratio inserted.
  void Forget_Fit_Ratio() { Fit_Step_Below_ = Fit_Step_Above_; }

  // The ratio one zoom step in (Direction 1) or out (2) leads to from the ratio: off the ladder
  // the next step beyond it; from the step next to an inserted fit ratio the fit ratio;
  // otherwise the next step. Any other direction keeps the ratio.
  float Step_From(float Current_Ratio, std::int32_t Direction) const;

  float Fit_Ratio() const { return Fit_Ratio_; }
  std::int32_t Fit_Step_Below() const { return Fit_Step_Below_; }
  std::int32_t Fit_Step_Above() const { return Fit_Step_Above_; }
  bool Fit_Inserted() const { return Fit_Step_Below_ != Fit_Step_Above_; }

 private:
  std::array<float, 16> Zoom_Steps_{};  // entries 1 to 15 used
  float Fit_Ratio_ = 0;
  std::int32_t Fit_Step_Below_ = 0;
  std::int32_t Fit_Step_Above_ = 0;
};

}  // namespace korvo
