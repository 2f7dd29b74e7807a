// Colour balance, the Adjust window's sixth function: each of red, green and blue carries a scale
// from 0.1 through 1 (unchanged) to 9.9 that acts as a gamma on that channel. The person picks,
// again and again, the best of nine variants of the picture laid out as a 3 x 3 grid in the
// preview's place: the centre is the picture with the current scales, the columns vary the
// first channel of the chosen pair (red and green, green and blue, or blue and red) and the rows
// its second channel by the step factor. A click on a variant multiplies the pair's scales by
// that variant's factors. Three sliders show and set the scales, a fourth the step, a button
// resets the scales to 1. A reference view beside the grid shows the whole picture.
//
// Every variant and the full-resolution result map all three channels, each through its own
// scale's table, so the grid, the reference view and a save show what the stored ColBal item
// gives when the main window applies it. The chosen pair is not part of the settings: undo,
// redo and a stored item leave it as it is; each start of the function releases it.
//
// Clicks on variants, scale-slider changes and resets each record one history state and count
// as an adjustment, so none is dropped without the leave or close question. A stored scale of 0
// or below (or no number) reads as 0.1, the lowest the function offers. The grid redraws on
// every Paint and Resize: the reduced copy and the full-resolution result are kept while the
// picture and the scales stay the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"
#include "controls/slider.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/forms/controls.h"

namespace korvo {

class Color_Balance_Function final : public Adjust_Function {
 public:
  Color_Balance_Function();
  ~Color_Balance_Function() override;

  // ---- Settings ----
  // The pair of the grid as colour component flags: 3 red and green, 6 green and blue, 5 blue
  // and red, 7 none chosen.
  std::int32_t Balance_Axes = 7;
  float Red_Balance = 1;
  float Green_Balance = 1;
  float Blue_Balance = 1;

  // ---- Controls (in ColorBalance_Frame) ----
  platform::Ctl<zanSlider> ColorBalance_Step_zanSlider, Red_Scale_zanSlider,
      Green_Scale_zanSlider, Blue_Scale_zanSlider;
  platform::Ctl<platform::CommandButton> Reset_ColorBalance_Command;

  // Adjust_Function.
  std::int32_t Item_Type() const override;
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  // A scale of 0 or below, or one that is no number, reads as 0.1.
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;
  void Initialize(Adjust_Function_Host& host) override;
  void Picture_Loaded(Adjust_Function_Host& host) override;
  // Draw_Color_Balance_Variations.
  void Preview(Adjust_Function_Host& host) override;
  void Show_Settings(Adjust_Function_Host& host) override;
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;
  void Committed(Adjust_Function_Host& host) override;
  void Release_Working_Bitmaps() override;

  // ---- What a person does (public so tests can reach it) ----
  // The nine variants drawn into the grid box and the full-resolution result rebuilt; nothing
  // without a picture or while the box is hidden.
  void Draw_Color_Balance_Variations(Adjust_Function_Host& host);
  // A mouse release at (x, y) in the grid box's units, also outside it: that variant chosen.
  void Choose_Variant(Adjust_Function_Host& host, float x, float y);
  // Button 1 red and green, 2 green and blue, 3 blue and red; any other ID: none.
  void Choose_Axes(Adjust_Function_Host& host, std::int32_t button_id);
  void Reset_Scales(Adjust_Function_Host& host);
  // The step slider's position / Max: 0.01 to 1.
  float Color_Balance_Step() const;

 private:
  void Scale_Changed(Adjust_Function_Host& host, zanSlider& slider, float& scale, bool final);
  void Write_Settings(Adjust_Function_Host& host);
  // The reduced copy for cells of the given size in screen pixels (kept while the picture and
  // the factor stay), or the original itself.
  platform::HBITMAP Reduced_Copy(platform::HBITMAP original, double cell_width,
                                 double cell_height);
  void Rebuild_Result(Adjust_Function_Host& host);

  bool writing_ = false;
  // The kept reduced copy, the picture it was made from and its factor.
  platform::HBITMAP reduced_ = nullptr;
  platform::HBITMAP reduced_from_ = nullptr;
  std::int32_t reduced_factor_ = 0;
  // The full-resolution result last made, from which picture and scales.
  platform::HBITMAP result_ = nullptr;
  platform::HBITMAP result_from_ = nullptr;
  float result_scales_[3] = {0, 0, 0};
};

// The three tables of a variant: each channel through its own scale, the pair's two channels
// multiplied by the column factor (first channel) and the row factor (second channel).
// axes 7 (none chosen) uses the scales alone.
struct Balance_Tables {
  Level_Table red{}, green{}, blue{};
};
Balance_Tables Build_Balance_Tables(std::int32_t axes, float red, float green, float blue,
                                    float column_factor, float row_factor);

// Fills the table with Round((v / 255) ^ (1 / scale) x 255); a scale not above 0 leaves it.
bool Build_Balance_Table(float scale, Level_Table& table);

// The factor of a variant k steps from the centre: 1 + step x |k|, its inverse when k < 0.
float Balance_Variant_Factor(float step, std::int32_t k);

// The whole-number factor the grid's working copy is made smaller by, for a picture of width x
// height pixels and cells of the given size in screen pixels: 8 when 12 cells are narrower or
// lower than the picture, else 4 for 6 cells, 2 for 3 cells, 1 (the picture itself) otherwise.
std::int32_t Balance_Reduction(std::int64_t width, std::int64_t height, double cell_width,
                               double cell_height);

}  // namespace korvo
