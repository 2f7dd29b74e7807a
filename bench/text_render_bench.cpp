// Speed of rendering text objects into a layer of a 6000 x 4000 picture: a two-line caption
// and a text box covering a quarter of the picture, smoothed (factors 4 and 16) and unsmoothed
// (factor 1), as an edit or an output renders them (the old area restored first). The counter
// "extra_MB" is the peak memory one more rendering takes beyond what the process held before
// it, measured by the kernel's high-water mark of resident memory (-1 where that mark cannot
// be reset). With KORVO_TEXT_RENDER_BENCH_DIR set, the texts are written there first
// (caption.txt, box.txt, and their sizes and places in layout.txt) for
// bench/compare_text_render.sh to hand to ImageMagick.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/peak_memory.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/text_rendering.h"

namespace {
namespace text_render_bench {

using korvo::Text_Run;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Sample {
  const char* name;
  std::string text;  // lines end in CR
  float pixels;      // cell height
  float x, y;        // top-left corner of the frame
};

std::string Box_Text() {
  static const char* const words[] = {"quiet", "harbour", "boats", "at", "dusk,", "gulls",
                                      "over", "grey", "water", "and", "lamps", "along", "the"};
  std::string text;
  std::uint32_t seed = 7;
  for (int line = 0; line < 17; ++line) {
    std::string row;
    while (row.size() < 52) {
      seed = seed * 1664525u + 1013904223u;
      row += words[(seed >> 16) % 13];
      row += ' ';
    }
    row.back() = '\r';
    text += row;
  }
  text.pop_back();
  return text;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"caption", "Harbour at dusk\rNorth quay, late October", 90.0f, 300.0f, 3500.0f},
      {"box", Box_Text(), 115.0f, 1500.0f, 1000.0f},
  };
  return samples;
}

struct Scene {
  korvo::zanPicture picture;
  std::vector<Text_Run> runs;
  std::vector<korvo::Text_Line> lines;
  Scene(const Sample& sample) {
    picture.set_ImageWidth(kWidth);
    picture.set_ImageHeight(kHeight);
    picture.Create_Layer(korvo::Image_Layer_ID, 3, 0, 0, kWidth, kHeight);
    const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    const platform::HGDIOBJ old = platform::SelectObject(dc, picture.ImageHandle(korvo::Image_Layer_ID));
    const platform::HBRUSH grey = platform::CreateSolidBrush(platform::RGB(200, 200, 200));
    const platform::RECT all{0, 0, kWidth, kHeight};
    platform::FillRect(dc, &all, grey);
    platform::DeleteObject(grey);
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    runs.resize(1);
    runs[0].Text = sample.text;
    runs[0].Style.Font_Name = "Liberation Sans";
    runs[0].Style.Size = sample.pixels / picture.ImageDiagonalLength();
    runs[0].Style.Weight = 400;
    runs[0].Style.Outline_Color = -1;
    korvo::Paragraph_Attributes attributes;
    attributes.width = kWidth;
    attributes.scalex = 1.0f;
    attributes.orgx = sample.x;
    attributes.orgy = sample.y;
    korvo::Layout_Paragraph(runs, attributes, picture.ImageDiagonalLength(), lines, true);
  }
};

void BM_RenderIntoLayer(benchmark::State& state) {
  const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
  const auto factor = static_cast<std::int32_t>(state.range(1));
  Scene scene(sample);
  korvo::Text_Bounds bounds, union_bounds;
  std::int32_t widest = 0;
  for (auto _ : state) {
    const korvo::Text_Bounds old_bounds = bounds;
    korvo::Render_Paragraph_Antialiased(&scene.picture, korvo::Image_Layer_ID, 1, factor,
                                        scene.runs, scene.lines, old_bounds, bounds, union_bounds,
                                        1.0f, widest);
  }
  const double w = bounds.Right - bounds.Left + 1.0, h = bounds.Bottom - bounds.Top + 1.0;
  state.counters["extra_MB"] = korvo_bench::Peak_Extra_MB([&] {
    const korvo::Text_Bounds old_bounds = bounds;
    korvo::Render_Paragraph_Antialiased(&scene.picture, korvo::Image_Layer_ID, 1, factor,
                                        scene.runs, scene.lines, old_bounds, bounds, union_bounds,
                                        1.0f, widest);
  });
  state.counters["box_w"] = w;
  state.counters["box_h"] = h;
  state.SetLabel(sample.name);
}
BENCHMARK(BM_RenderIntoLayer)
    ->Args({0, 4})->Args({0, 16})->Args({0, 1})->Args({1, 4})->Args({1, 16})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kTextsWritten = [] {
  if (const char* dir = std::getenv("KORVO_TEXT_RENDER_BENCH_DIR")) {
    std::ofstream layout(std::string(dir) + "/layout.txt");
    for (const Sample& sample : Samples()) {
      std::string text = sample.text;
      for (char& c : text) {
        if (c == '\r') c = '\n';
      }
      std::ofstream(std::string(dir) + "/" + sample.name + ".txt") << text;
      layout << sample.name << ' ' << sample.pixels << ' ' << sample.x << ' ' << sample.y << '\n';
    }
  }
  return true;
}();

}  // namespace text_render_bench
}  // namespace
