// The pictures of the list dialogs' five picture buttons, drawn for this program as 16 x 16
// PNG files (resources/list_*.png, made by resources/make_list_buttons.py) and compiled in.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new bitmap picture of one button: "list_previous", "list_next", "list_delete",
// "list_restore" or "list_commit"; null for another name.
std::shared_ptr<platform::Picture> List_Button_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDB_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_List_Buttons();

}  // namespace korvo
