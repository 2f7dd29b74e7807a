// Contrast optimise, the Adjust window's first function: it stretches the tones of the picture
// so that a chosen share of the darkest pixels becomes black and of the lightest white, either
// through one table from the luminance for all three channels ("Luminance") or through one
// table per channel ("RGB"). The settings are a ConOpt item: the two clips as fractions from 0
// to 0.02 (-1 when that end is not optimised) and the mode, 1 luminance or 2 RGB.
//
// A typed clip takes effect at the next preview (a click on an enable box or a mode, another
// picture, undo or redo); typing computes nothing. A clip box reads the number before its
// first "%" as a percentage, a number without "%" as a fraction; anything that is not a
// number gives 0 and an empty box keeps the clip; the result is limited to 0 .. 0.02, and a
// text that had to be changed so is named in a message with the range it must lie in.
//
// The function keeps no history of its own: its settings are one state, so Undo and Redo have
// nothing to step through while it is shown (its help page says so).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"
#include "platform/forms/controls.h"

namespace korvo {

class Contrast_Optimize_Function final : public Adjust_Function {
 public:
  Contrast_Optimize_Function();

  // ---- Settings ----
  float Shadow_Clip = 0.005f;
  float Highlight_Clip = 0.005f;
  std::int32_t Optimize_Mode = 1;
  bool Clip_Entries_Changed = false;

  // ---- Controls (in Contrast_Optimize_Frame) ----
  platform::Ctl<platform::Label> Optimize_Shadow_Clip_Label, Optimize_Highlight_Clip_Label;
  platform::Ctl<platform::TextBox> Optimize_Shadow_Clip_Text, Optimize_Highlight_Clip_Text;
  platform::Ctl<platform::CheckBox> Shadow_Optimize_Enable_Check, Highlight_Optimize_Enable_Check;
  platform::Ctl<platform::OptionButton> Optimize_By_Luminance_Option, Optimize_By_RGB_Option;

  // Adjust_Function.
  std::int32_t Item_Type() const override;
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;
  void Initialize(Adjust_Function_Host& host) override;
  void Picture_Loaded(Adjust_Function_Host& host) override;
  void Preview(Adjust_Function_Host& host) override;
  void Show_Settings(Adjust_Function_Host& host) override;
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;

  // The two boxes read into the clips, when a box or an enable box changed since the last read.
  void Read_Clip_Entries();
  // Selects the option of Optimize_Mode (any mode but 2 is luminance).
  void Show_Optimize_Mode();

 private:
  void Enable_Check_Click(Adjust_Function_Host& host);
  void Show_Clip(float clip, platform::TextBox& text, platform::Label& label);

  // The enable boxes are checked by the function's own start, not by a person.
  bool starting_ = false;
  // The function's frame, the window's (valid while the window is loaded).
  platform::Frame* frame_ = nullptr;
  // The luminance histogram of the original it was counted from, kept while that original is
  // shown: every preview shows it again, and counting it is a pass over the whole picture. A
  // bitmap handle is never given out twice, and an original is never drawn into.
  platform::HBITMAP counted_original_ = nullptr;
  std::array<std::int32_t, 256> original_levels_{};
  std::int32_t original_total_ = 0;
};

// A clip box's text read into a clip: the part before the first "%" as a percentage, without
// "%" as a fraction; blanks around the number are ignored; not a number gives 0; the result is
// limited to 0 .. 0.02. An empty text keeps current.
struct Clip_Reading {
  float Clip = 0;
  bool As_Typed = true;  // false: not a number, or outside 0 .. 0.02, and so changed
};
Clip_Reading Read_Clip_Entry(std::string_view text, float current);
inline float Read_Clip_Text(std::string_view text, float current) {
  return Read_Clip_Entry(text, current).Clip;
}
// The message for a clip text that had to be changed: the box's name, the range, what was
// typed and what it became.
std::string Clip_Range_Message(std::string_view name, std::string_view text, float clip);
// A clip as its box shows it: "0.0#%" (0.005 "0.5%", 0.0125 "1.25%", 0.02 "2.0%").
std::string Format_Clip(float clip);

}  // namespace korvo
