// Describing one camera JPEG of 24 megapixels (6000 x 4000, camera block and colour profile):
//   - Describe as the main window writes it (Rewrite_Picture_File without the turn): the
//     compressed picture is copied and only the description's block is new;
//   - the decode and encode that a description cost before (the picture read at full size
//     and saved again from its own tables), for comparison;
//   - a plain copy of the file under a temporary name, flushed to disk and renamed over it,
//     the least a safe rewrite of the whole file can cost.
// Each pass writes the file once. bench/compare_describe.sh sets the figures beside
// exiftool -comment=... on the same file.
//
// The file is made once in $KORVO_DESCRIBE_BENCH_DIR (default /tmp/korvo-describe-bench) and
// left there for the comparison script.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"
#include "main_window/picture_list.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/wrappers.h"

namespace {
namespace describe_jpeg_bench {

namespace fs = std::filesystem;

constexpr int kPhoto_Width = 6000;
constexpr int kPhoto_Height = 4000;

std::string Folder() {
  return korvo_bench::Bench_File("KORVO_DESCRIBE_BENCH_DIR", "/tmp/korvo-describe-bench");
}

// The photo as a camera writes it: its camera block first, a colour profile after it.
const std::string& Photo_File() {
  static const std::string made = [] {
    fs::create_directories(Folder());
    const std::string path = Folder() + "/photo-24mp.jpg";
    if (fs::exists(path)) return path;
    const std::vector<std::uint8_t> pixels =
        korvo_bench::Photo_Pixels(kPhoto_Width, kPhoto_Height, Folder() + "/photo-24mp.ppm");
    const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(kPhoto_Width, kPhoto_Height, 3, 8);
    korvo_bench::Copy_Into_Section(pixels, kPhoto_Width, kPhoto_Height, bitmap);
    std::int32_t size = 0;
    const bool saved = Save_Bitmap_To_File(bitmap, path.c_str(), korvo::Image_Type_JPEG,
                                           "Photo", "", "", 92, 300, 300, &size) != 0;
    platform::DeleteObject(bitmap);
    if (!saved) return std::string();
    korvo::testing::Insert_Camera_Block(path);
    return path;
  }();
  return made;
}

// The working copy each benchmark rewrites; "" (the benchmark skipped) without the photo.
std::string Fresh_Copy(benchmark::State& state, const char* name) {
  if (Photo_File().empty()) {
    state.SkipWithError("the photo could not be made");
    return {};
  }
  const std::string copy = Folder() + "/" + name;
  fs::copy_file(Photo_File(), copy, fs::copy_options::overwrite_existing);
  return copy;
}

class Quiet_Host : public korvo::testing::Recording_Host {
 public:
  void Draw_Thumbnail(std::int32_t) override {}
  void Set_Pick_Progress(const std::string&, std::int32_t) override {}
  void Set_Thumbnail_Scroll_Bar() override {}
};

void Report_File(benchmark::State& state, const std::string& path) {
  state.counters["megabytes"] = static_cast<double>(fs::file_size(path)) / 1e6;
  state.counters["ms_per_write"] = benchmark::Counter(
      1.0 / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Describe24MegapixelJpeg(benchmark::State& state) {
  const std::string path = Fresh_Copy(state, "describe.jpg");
  if (path.empty()) return;
  Quiet_Host host;
  korvo::Picture_List list(host);
  korvo::Picture_Saver saver(list, host, []() -> korvo::zanExplorer_Form& {
    throw std::logic_error("no chooser in the benchmark");
  });
  list.Pick_Pictures({korvo::Pick_Entry{path, 0, 0, 0, 0}}, false, false);
  if (list.Picture_Count != 1) {
    state.SkipWithError("the photo was not picked");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    list.Picture_Records[1].Picture_Description = "Harbour at dusk " + std::to_string(++round);
    if (!saver.Rewrite_Picture_File(1, false)) state.SkipWithError("the description was not written");
  }
  Report_File(state, path);
}
BENCHMARK(BM_Describe24MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAndEncode24MegapixelJpeg(benchmark::State& state) {
  const std::string path = Fresh_Copy(state, "encode.jpg");
  if (path.empty()) return;
  int round = 0;
  for (auto _ : state) {
    const std::string comment = "Harbour at dusk " + std::to_string(++round);
    const PelorixBitmap bitmap = Load_Bitmap_From_File(path.c_str(), korvo::Image_Type_JPEG, 1, 0);
    std::int32_t size = 0;
    const bool saved = bitmap != nullptr &&
                       Save_Bitmap_To_File(bitmap, path.c_str(), korvo::Image_Type_JPEG,
                                           comment.c_str(), "", path.c_str(), -2, -1, -1,
                                           &size) != 0;
    if (bitmap != nullptr) platform::DeleteObject(bitmap);
    if (!saved) state.SkipWithError("the picture was not written");
  }
  Report_File(state, path);
}
BENCHMARK(BM_DecodeAndEncode24MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAndRename24MegapixelJpeg(benchmark::State& state) {
  const std::string path = Fresh_Copy(state, "copy.jpg");
  if (path.empty()) return;
  const std::string temporary = Folder() + "/.copy.jpg.part";
  std::vector<char> buffer(std::size_t{1} << 20);
  for (auto _ : state) {
    // Read and written through a buffer and flushed to disk, as a safe save writes.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool copied = in != nullptr && out != nullptr;
    while (copied) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
      if (got == 0) break;
      copied = std::fwrite(buffer.data(), 1, got, out) == got;
    }
    copied = copied && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
    if (!copied) state.SkipWithError("the file was not copied");
    fs::rename(temporary, path);
  }
  Report_File(state, path);
}
BENCHMARK(BM_CopyAndRename24MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace describe_jpeg_bench
}  // namespace
