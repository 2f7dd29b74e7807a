// Feeds arbitrary text, as the XML of a picture's Text script item, to the output of a
// picture's text objects: drawn into a 64 x 48 bitmap, and turned by 90 degrees with the
// picture. Neither may raise, hang or leave a bitmap or object behind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "rich_text/object/picture_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvo;
  // Long texts only make the layout slow; the scan is linear.
  if (size > 16384) return 0;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  platform::BITMAPINFO info{};
  info.bmiHeader =
      platform::BITMAPINFOHEADER{40, 64, -48, 1, 24, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  platform::HBITMAP bitmap =
      Count_New_Bitmap(platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
  if (bitmap == nullptr) return 0;
  std::memset(bits, 255, 64 * 3 * 48);
  const std::int32_t bitmaps = Get_Bitmap_Count();
  Render_Text_Objects_To_Bitmap(xml, bitmap, 1.0f);
  Render_Text_Objects_To_Bitmap(xml, bitmap, 4.0f);
  if (Get_Bitmap_Count() != bitmaps) __builtin_trap();
  Delete_Bitmap(bitmap);
  const std::string turned = Rotate_Text_Objects_XML(xml, 90, 64, 48, 48, 64);
  // What comes back is only elements, and reads again.
  if (!turned.empty() && turned.rfind("<Paragraph", 0) != 0) __builtin_trap();
  (void)Rotate_Text_Objects_XML(turned, 270, 48, 64, 64, 48);
  return 0;
}
