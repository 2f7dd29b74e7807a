// The Retouch window's colour mix: the shared matrix of sixteen whole-number boxes (red, green
// and blue output rows and a luminance row, each with the contributions of input red, green
// and blue and a scale), the luminance blend list and the apply percentage, laid over the
// brush frame. Every change of a box or of the list sends the whole mix, read by the matrix's
// rules, to the view; every opening starts again from the neutral mix.
#include "edit_view/zan_zoom_interface.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_layout.h"

namespace korvo {

void Retouch_Form::Create_Color_Mix_Controls() {
  // The matrix is laid out at 12 twips a pixel; the load scales it with the other parameters.
  Color_Mix.Create_Controls(*this, *Retouch_ColorMix_Frame);
}

void Retouch_Form::Initialize_Color_Mix() {
  Color_Mix.Tint_Columns();
  Color_Mix.Fill_Blend_List();
  Color_Mix.Set_Color_Mix_Texts(Color_Mix_Boxes::Neutral_Mix);
}

void Retouch_Form::Push_Color_Mix() {
  const Color_Mix_Boxes::Mix m = Color_Mix.Read_Color_Mix();
  View().SetColorMix(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                     m[12], m[13], m[14], m[15], m[16], m[17]);
}

}  // namespace korvo
