// JPEG files from anywhere: the type test, the metadata queries, a load at a reduction and
// rotation picked from the input, and a size-only save that borrows the input's tables,
// sampling, density and EXIF block. The bytes reach the library as a file in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/driver/memory_file.h"
#include "imagelib/bitmap.h"
#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "imagelib/jpeg_write.h"
#include "platform/core/handles.h"

namespace {

using fuzz::Input_File;
using fuzz::Store;

// Decoding time follows the full picture size whatever the reduction; larger pictures are
// only scanned.
constexpr std::int64_t kMax_Loaded_Pixels = std::int64_t{1} << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelorix;
  if (!Store(data, size)) return 0;
  const std::string& path = Input_File();
  JPEG_Cache().Reset();

  Get_Image_File_Type_From_Signature(path);
  std::array<std::uint8_t, 300> buffer{};
  std::int32_t length = 0;
  Get_File_Comment(path, kImage_Type_JPEG, buffer.data(), buffer.size(), &length);
  Get_File_Image_Script(path, kImage_Type_JPEG, buffer.data(), buffer.size(), &length);
  Get_File_EXIF_Data(path, kImage_Type_JPEG, buffer.data(), buffer.size(), &length);
  std::int32_t width = 0, height = 0, bits = 0, x_dpi = 0, y_dpi = 0;
  if (!Get_File_Dimensions(path, kImage_Type_JPEG, &width, &height, &bits, &x_dpi, &y_dpi)) {
    return 0;
  }
  if (std::int64_t{width} * height > kMax_Loaded_Pixels) return 0;

  const int reduction = 1 << (size % 4);
  const int rotation = static_cast<int>((size / 4) % 4) * 90;
  const HBITMAP bitmap = Load_Bitmap_From_File(path, kImage_Type_JPEG, reduction, rotation);
  if (bitmap == nullptr) return 0;
  std::int32_t written = 0;
  Save_Bitmap_To_File(bitmap, "", kImage_Type_JPEG, "comment", "script", path, kSource_Tables,
                      -1, -1, &written);
  platform::DeleteObject(bitmap);
  return 0;
}
