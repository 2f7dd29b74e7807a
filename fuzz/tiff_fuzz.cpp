// TIFF files from anywhere: the header read behind the metadata queries, a load at a
// reduction and rotation picked from the input, and for every picture that loads, a save
// and a second load that must give back exactly the same pixels (whatever the library
// writes, it reads back). The input reaches the library as a file in memory; the saves go
// to a folder of their own.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/driver/memory_file.h"
#include "imagelib/bitmap.h"
#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "platform/core/handles.h"

namespace {

using fuzz::Input_File;
using fuzz::Store;

// Where the round trip writes: memory-backed when the machine has it, so that the flush to
// disk costs nothing.
const std::string& Output_File() {
  static const std::string path = [] {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string folder = std::string(base) + "/tiff-fuzz-XXXXXX";
      if (::mkdtemp(folder.data()) != nullptr) return folder + "/out.tif";
    }
    return std::string();
  }();
  return path;
}

// Larger pictures are only read for their header.
constexpr std::int64_t kMax_Loaded_Pixels = std::int64_t{1} << 22;

std::vector<std::uint8_t> Rows(const pelorix::Bitmap_Object& object) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(object.Width()) * 3);
  std::vector<std::uint8_t> all;
  for (std::int32_t r = 1; r <= object.Height(); ++r) {
    object.Get_Row(r, row);
    all.insert(all.end(), row.begin(), row.end());
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelorix;
  if (!Store(data, size)) return 0;
  const std::string& path = Input_File();
  TIFF_Cache().Reset();

  std::array<std::uint8_t, 300> buffer{};
  std::int32_t length = 0;
  Get_File_Comment(path, kImage_Type_TIFF, buffer.data(), buffer.size(), &length);
  Get_File_Image_Script(path, kImage_Type_TIFF, buffer.data(), buffer.size(), &length);
  std::int32_t width = 0, height = 0, bits = 0, x_dpi = 0, y_dpi = 0;
  if (!Get_File_Dimensions(path, kImage_Type_TIFF, &width, &height, &bits, &x_dpi, &y_dpi)) {
    return 0;
  }
  if (std::int64_t{width} * height > kMax_Loaded_Pixels) return 0;

  const int reduction = static_cast<int>(size % 5);  // 0 counts as 1
  const int rotation = static_cast<int>((size / 5) % 4) * 90;
  const HBITMAP loaded = Load_Bitmap_From_File(path, kImage_Type_TIFF, reduction, rotation);
  if (loaded == nullptr) return 0;
  const std::string& out = Output_File();
  std::int32_t written = 0;
  if (!out.empty() && Save_Bitmap_To_File(loaded, out, kImage_Type_TIFF, "description",
                                          "script", "", -1, x_dpi, y_dpi, &written)) {
    const HBITMAP again = Load_Bitmap_From_File(out, kImage_Type_TIFF, 1, 0);
    Bitmap_Object first(loaded);
    Bitmap_Object second(again);
    if (again == nullptr || first.Width() != second.Width() ||
        first.Height() != second.Height() || first.Samples() != second.Samples() ||
        Rows(first) != Rows(second)) {
      std::abort();  // a picture the library wrote does not read back the same
    }
    platform::DeleteObject(again);
  }
  platform::DeleteObject(loaded);
  return 0;
}
