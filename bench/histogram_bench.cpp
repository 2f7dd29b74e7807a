// The histogram display on a 24-megapixel picture (6000 x 4000, RGB): the luminance count alone
// through the picture-operation wrapper, then the control's SetImage (the count plus binning
// for 256 columns) and its Refresh (clearing and drawing the bars of a 256 x 100 control). The
// control's own share is SetImage less the count, plus Refresh.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "controls/histogram.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace {
namespace histogram_bench {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

class Bench_Host_Form : public platform::Form {
 public:
  Bench_Host_Form() : platform::Form("Bench_Host_Form") {}
};

// The application, the picture and a host form with a 256 x 100 histogram, made once.
struct Bench_World {
  Bench_World() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "histogram_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<platform::Application>(argc, argv);
    picture = korvo::Create_Empty_Bitmap(kWidth, kHeight, 3);
    auto bitmap = platform::find_object<platform::Bitmap>(picture);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* row = bitmap->row(y);
      for (int x = 0; x < kWidth * 3; ++x) {
        noise = noise * 1664525u + 1013904223u;
        row[x] = static_cast<std::uint8_t>((x / 3 * 255 / kWidth + y * 255 / kHeight) / 2 +
                                           (noise >> 29));
      }
    }
    form.Load();
    form.set_ScaleMode(platform::vbPixels);
    histogram = platform::add_user_control<korvo::zanHistogram>(form, form, "Bench_Histogram", {});
    histogram->Move(0, 0, 256, 100);
  }
  std::unique_ptr<platform::Application> app;
  platform::HBITMAP picture = nullptr;
  Bench_Host_Form form;
  platform::Ctl<korvo::zanHistogram> histogram;
};

Bench_World& World() {
  static Bench_World world;
  return world;
}

void BM_LuminanceCountAlone(benchmark::State& state) {
  Bench_World& w = World();
  korvo::Histogram levels{};
  for (auto _ : state) benchmark::DoNotOptimize(korvo::Compute_Luminance_Histogram(w.picture, levels));
}

void BM_HistogramSetImage(benchmark::State& state) {
  Bench_World& w = World();
  for (auto _ : state) benchmark::DoNotOptimize(w.histogram->SetImage(w.picture, 7));
}

void BM_HistogramRefresh(benchmark::State& state) {
  Bench_World& w = World();
  w.histogram->SetImage(w.picture, 7);
  w.histogram->set_LuminanceScale(true);
  for (auto _ : state) w.histogram->Refresh();
}

BENCHMARK(BM_LuminanceCountAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramSetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistogramRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace histogram_bench
}  // namespace
