// The Wand window's own steps around its pictures: what it does when one is shown or left,
// and turning the shown picture. After a turn the window reads the picture's size again from
// the view, so that the picture information and the sampling measure the turned pixels.
#include "edit_view/zan_zoom_interface.h"
#include "wand/wand_form.h"

namespace korvo {

void Wand_Form::Picture_Shown() { saving.Picture_Shown(); }

bool Wand_Form::Leave_Shown_Picture() {
  return Picture_Count() > 0 && saving.Confirm_Abandon_Edits();
}

void Wand_Form::Rotate_Shown_Picture(std::int32_t degrees) {
  zanZoom_Interface& view = View();
  view.RotatePicture(degrees, view.BitmapWidth(), view.BitmapHeight());
  // The view turned every layer: the size the window measures with follows it.
  Read_Picture_Format(Image_Layer_ID);
}

}  // namespace korvo
