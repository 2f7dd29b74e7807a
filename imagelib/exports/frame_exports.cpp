// The clipboard, font, version and error exports, and the library's version block.
#include "imagelib/clipboard.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/fonts.h"
#include "imagelib/frame.h"

using pelorix::Guard_Export;

namespace {

// The version block, kept in a section of its own as readable strings, so the library's
// file says which release it is (`strings` or `readelf -p .pelorix_version` show it).
[[gnu::used, gnu::section(".pelorix_version")]] const char kVersion_Block[] =
    "FILEVERSION 1.2.3.0\0"
    "PRODUCTVERSION 1.2.3.0\0"
    "FileVersion 1.2c.0\0"
    "ProductVersion 1.2.3.0\0"
    "FileDescription Brasko Pelorix\0"
    "InternalName Pelorix\0"
    "ProductName Pelorix\0"
    "CompanyName Brasko";

}  // namespace

extern "C" {

PelorixBitmap Get_Bitmap_From_Clipboard(PelorixWindow window) {
  return Guard_Export<PelorixBitmap>(nullptr,
                                     [&] { return pelorix::Read_Clipboard_Picture(window); });
}

int32_t Get_TrueType_Font_FaceNames(PelorixDC device_context, char* buffer, int32_t capacity,
                                    int32_t* out_length) {
  if (out_length != nullptr) *out_length = -1;
  return Guard_Export<int32_t>(0, [&] {
    return pelorix::Get_TrueType_Font_FaceNames(device_context, buffer, capacity, out_length);
  });
}

int32_t Get_Last_Image_Error_String(char* buffer, int32_t capacity, int32_t* out_length) {
  return Guard_Export<int32_t>(
      0, [&] { return pelorix::Get_Last_Image_Error_String(buffer, capacity, out_length); });
}

int32_t Get_Pelorix_Version(void) { return pelorix::Version_Number(pelorix::kVersion); }

}  // extern "C"
