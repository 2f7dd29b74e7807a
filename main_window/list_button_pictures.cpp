/*
 * Finds a button's picture among the compiled-in images by putting "IDB_" before its name.
 */
#include "main_window/list_button_pictures.h"

#include <string>

#include "controls/dialogs/help_button_picture.h"

namespace korvo {

std::shared_ptr<platform::Picture> List_Button_Picture(std::string_view name) {
  return Embedded_Bitmap_Picture("IDB_" + std::string(name), Embedded_List_Buttons());
}

}  // namespace korvo
