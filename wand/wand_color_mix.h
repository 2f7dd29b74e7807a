// Wand_Color_Mix: the "ColorMix_Frame" of the Wand window's colour mix (function 6), the
// shared colour-mix matrix (controls/color_mix_boxes.h) in a borderless frame of its own.
// Every change of a box or of the blend list sends the whole mix to the view (SetColorMix);
// the set-up tints the columns, fills the blend list and writes the neutral mix, whose writes
// reach the view through the boxes' own changes.
#pragma once

#include "controls/color_mix_boxes.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Wand_Host;

class Wand_Color_Mix {
 public:
  explicit Wand_Color_Mix(Wand_Host& host) : host_(host) {}
  Wand_Color_Mix(const Wand_Color_Mix&) = delete;
  Wand_Color_Mix& operator=(const Wand_Color_Mix&) = delete;

  // Makes ColorMix_Frame (hidden, borderless; the window places it) and the boxes inside it.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& container);
  // The frame by F in height and width, the boxes in all four.
  void Scale_Controls(float pixel_factor);
  // The set-up of function 6: tints, the blend list, then the neutral mix written.
  void Set_Up_Color_Mix();
  // The mix as the boxes read to the view, whatever the function.
  void Push_Color_Mix();

  platform::Ctl<platform::Frame> ColorMix_Frame;
  Color_Mix_Boxes boxes{[this] { Push_Color_Mix(); }};

 private:
  Wand_Host& host_;
};

}  // namespace korvo
