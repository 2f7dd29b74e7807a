// The size and depth of a view's picture for its host window.
#include "edit_view/view_picture_format.h"

#include "picture_ops/dib_access.h"

namespace korvo {

void Read_View_Picture_Format(const zanZoom_Interface& view, std::int32_t layer,
                              std::int32_t& width, std::int32_t& height, std::int32_t& bytes) {
  width = height = bytes = 0;
  if (view.Awaited_Picture_Format(width, height, bytes)) return;
  const platform::HBITMAP picture = view.Read_Only_BitmapHandle(layer);
  if (picture && !Get_DIB_Format(picture, width, height, bytes)) width = height = bytes = 0;
}

}  // namespace korvo
