// Pictures produced for output and "Save Selected As...": Return_Picture_Adjusted of a
// 24-megapixel JPEG with the prepared script "People" (contrast and unsharp mask) and a Text
// item, at divisors 1 and 4; and Save Selected As of 100 camera JPEGs of 12 megapixels as
// automatic copies with their scripts stored. Reports the time per call and per picture;
// bench/compare_save_selected_as.sh sets them beside vips sharpen and djpeg | cjpeg.
//
// The files are made once in $KORVO_SAVE_AS_BENCH_DIR (default /tmp/korvo-save-as-bench).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/camera_photos.h"
#include "bench/photo_bench.h"
#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/saving/save_selected_as.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"

namespace {
namespace save_selected_as_bench {

namespace fs = std::filesystem;

std::string Folder(const char* name) {
  return (fs::path(korvo_bench::Bench_File("KORVO_SAVE_AS_BENCH_DIR", "/tmp/korvo-save-as-bench")) /
          name)
      .string();
}

class Quiet_Host : public korvo::testing::Recording_Host {
 public:
  void Draw_Thumbnail(std::int32_t) override {}
  void Set_Pick_Progress(const std::string&, std::int32_t) override {}
  void Set_Thumbnail_Scroll_Bar() override {}
};

class Quiet_Progress final : public korvo::Loop_Progress {
 public:
  void Open(std::string_view, std::string_view) override {}
  bool Update(std::string_view, std::string_view) override { return false; }
  void Close() override {}
};

// photo-24mp.jpg: the shared photo enlarged to 6000 x 4000.
std::string Large_Photo() {
  const std::string path = Folder("large") + "/photo-24mp.jpg";
  if (fs::exists(path)) return path;
  fs::create_directories(Folder("large"));
  const PelorixBitmap photo = korvo_bench::Photo(Folder("large") + "/photo.ppm.tmp");
  fs::remove(Folder("large") + "/photo.ppm.tmp");
  platform::HBITMAP large = korvo::Create_Scaled_Bitmap(photo, 6000, 4000, 3);
  std::int32_t size = 0;
  const bool saved =
      large != nullptr && korvo::Save_Bitmap(large, path, korvo::Image_Type_JPEG, "Photo", "", "",
                                             300, 300, size, 90);
  korvo::Delete_Bitmap(large);
  return saved ? path : std::string();
}

// A caption of 60-pixel text near the top-left corner.
std::string Caption_Item() {
  return korvo::Build_Text_Item(
      "<Paragraph width='2000' orgx='0.05' orgy='0.05' scalex='1'>{\\rtf1\\ansi{\\fonttbl{\\f0 "
      "Liberation Sans;}}\\f0\\fs120 Korvo benchmark caption}</Paragraph>");
}

void BM_ReturnPictureAdjusted24MpPeopleAndText(benchmark::State& state) {
  const std::string path = Large_Photo();
  if (path.empty()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  Quiet_Host host;
  korvo::Picture_List list(host);
  list.Pick_Threads = 0;
  korvo::Picture_Interface pictures(list, host);
  list.Build_Prepared_Scripts();
  list.Pick_Pictures({korvo::Pick_Entry{path, 0, 0, 0, 0}}, false, false);
  const std::int32_t key = list.Picture_Records[1].Picture_Key;
  pictures.Set_Picture_All_Script_Items(
      key, "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K);" + Caption_Item());
  const auto divisor = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    platform::HBITMAP adjusted = pictures.Return_Picture_Adjusted(key, 0, divisor);
    if (adjusted == nullptr) state.SkipWithError("no picture");
    korvo::Delete_Bitmap(adjusted);
  }
}
BENCHMARK(BM_ReturnPictureAdjusted24MpPeopleAndText)->Arg(1)->Arg(4)->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSelectedAs100CameraJpegsAsAutoCopies(benchmark::State& state) {
  const std::vector<std::string> sources = korvo_bench::Camera_Photos(Folder("camera"), 100);
  if (sources.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const std::string folder = Folder("copies");
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<korvo::Pick_Entry> entries = korvo_bench::Fresh_Copies(sources, folder);
    Quiet_Host host;
    korvo::Picture_List list(host);
    korvo::Picture_Interface pictures(list, host);
    Quiet_Progress progress;
    korvo::Save_Selected_As_Command command(
        list, host, pictures,
        []() -> korvo::zanExplorer_Form& { throw std::logic_error("no chooser here"); }, progress);
    command.Set_Choices_Source([](korvo::Save_Selected_Choices& c) {
      c = korvo::Save_Selected_Choices{};  // scripts stored, an automatic copy, own type
      return true;
    });
    list.Pick_Pictures(entries, false, true);
    state.ResumeTiming();

    const std::int32_t written = command.Save_Selected_As();

    state.PauseTiming();
    if (written != static_cast<std::int32_t>(sources.size())) state.SkipWithError("not all written");
    state.ResumeTiming();
  }
  state.counters["per_picture_ms"] = benchmark::Counter(
      static_cast<double>(sources.size()) / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveSelectedAs100CameraJpegsAsAutoCopies)->Iterations(2)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace save_selected_as_bench
}  // namespace
