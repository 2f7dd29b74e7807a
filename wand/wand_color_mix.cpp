/*
 * Puts the colour-mix boxes in a frame of their own and links them to the editing view: making,
 * scaling and set-up pass down to the boxes, and their changes come back through Push_Color_Mix,
 * which sends the complete mix.
 */
#include "wand/wand_color_mix.h"

#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "wand/wand_host.h"

namespace korvo {

void Wand_Color_Mix::Create_Controls(platform::ControlOwner& owner,
                                     platform::Container& container) {
  ColorMix_Frame = owner.add<platform::Frame>(container, "ColorMix_Frame");
  ColorMix_Frame->set_Caption("");
  ColorMix_Frame->set_BorderStyle(0);
  ColorMix_Frame->set_Visible(false);
  Place_At_Design_Pixels(*ColorMix_Frame, {0, 0, 283, 271}, Design_Pixel_Twips);
  boxes.Create_Controls(owner, *ColorMix_Frame);
}

void Wand_Color_Mix::Scale_Controls(float f) {
  // The place keeps factor 1 because Show_Parameter_Frame sets it anew at each showing.
  Scale_Control(*ColorMix_Frame, 1, 1, f, f);
  boxes.Scale_Controls(f);
}

void Wand_Color_Mix::Set_Up_Color_Mix() {
  boxes.Tint_Columns();
  boxes.Fill_Blend_List();
  boxes.Set_Color_Mix_Texts(Color_Mix_Boxes::Neutral_Mix);
}

void Wand_Color_Mix::Push_Color_Mix() {
  Color_Mix_Boxes::Mix m = boxes.Read_Color_Mix();
  // The eighteen values go as separate arguments, so their order must stay that of Mix.
  host_.View().SetColorMix(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9],
                                   m[10], m[11], m[12], m[13], m[14], m[15], m[16], m[17]);
}

}  // namespace korvo
