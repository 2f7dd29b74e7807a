// Mouse actions on the thumbnail view: a left click selects the picture under the pointer and
// makes it current (Ctrl toggles it, Shift selects the range from the first-selected picture),
// a right click selects an unselected picture alone and opens the thumbnail popup menu, a
// move with the pressed button held runs the host's drag test, and hovering shows the
// picture's caption as the box's tooltip. Points are in twips of the box.
#pragma once

#include <cstdint>
#include <string>

#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/thumbnail_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

namespace korvo {

// The caption of a picture: "(position*) " when it is selected or turned (the selection
// position and "*" for a turned picture), its path, then " (12-Mar-01 10:15 AM, 345KB" with
// ", " and the camera text when there is one, and ")". "" outside 1 .. Picture_Count.
std::string Return_Picture_Caption(const Picture_List& list, std::int32_t index);

// Opens a form's popup menu centred horizontally on a point of a control inside it (x, y in
// the control's own scale when it is a container, else in its container's), mapped through
// the containers between them.
void Popup_Centred_On_Point(platform::Form& form, platform::Menu& menu, platform::PictureBox& box,
                            float x, float y);

class Thumbnail_Mouse {
 public:
  // Connects to the box's MouseDown, MouseMove and MouseUp.
  Thumbnail_Mouse(platform::PictureBox& box, Thumbnail_View& view, Picture_List& list,
                  Main_Window_Host& host);

  void Thumbnail_Picture_MouseDown(std::int32_t button, std::int32_t shift, float x, float y);
  void Thumbnail_Picture_MouseMove(std::int32_t button, std::int32_t shift, float x, float y);
  void Thumbnail_Picture_MouseUp(std::int32_t button, std::int32_t shift, float x, float y);

 private:
  std::int32_t Hit(float x, float y) const;
  void Right_Click(std::int32_t index, float x, float y);
  void Left_Click(std::int32_t index, std::int32_t shift);

  platform::PictureBox& box_;
  Thumbnail_View& view_;
  Picture_List& list_;
  Main_Window_Host& host_;
};

}  // namespace korvo
