// For the Wand window's tests that need pixels of their own choosing: the window opened on a
// picture of the main window whose pixels the test made. The view is handed the photo under
// the picture's key before the opening, so the window shows it as a picture it holds already
// (as it does on coming back to a picture) and measures the photo's size.
#pragma once

#include <cstdint>

#include "edit_view/zan_zoom.h"
#include "platform/core/handles.h"
#include "wand/wand_form.h"

namespace korvo::test {

// Opens the window with the function on the key alone, showing the photo, which the view owns.
inline void Open_On_Photo(Wand_Form& form, std::int32_t function, std::int32_t key,
                          platform::HBITMAP photo) {
  form.Load();
  form.Preview_zanZoom->Set_Picture(key, photo);
  form.Wand_Dialog(function, {key});
}

}  // namespace korvo::test
