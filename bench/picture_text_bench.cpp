// A picture's text objects drawn for output: three captions (30 to 60 pixels high at full
// size, one centred, one turned, one right-aligned and anchored at its bottom-right corner)
// drawn smoothed into a 6000 x 4000 picture at divisor 1 (`Render/Full_6000x4000`) and into
// its 1500 x 1000 reduction at divisor 4 (`Render/Quarter_1500x1000`), beside the plain copy
// of the 6000 x 4000 bitmap that an adjusted output makes anyway (`Copy/Full_6000x4000`).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/xml.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "rich_text/object/picture_text.h"
#include "rich_text/rtf_writer.h"

namespace {
namespace picture_text_bench {

platform::HBITMAP Grey_Bitmap(int width, int height) {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, width, -height, 1, 24, platform::BI_RGB,
                                              0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP bitmap =
      korvo::Count_New_Bitmap(platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
  std::memset(bits, 160, static_cast<std::size_t>((width * 3 + 3) & ~3) * height);
  return bitmap;
}

std::string Caption(const char* text, float pixels, std::int32_t color, const std::string& attributes) {
  std::vector<korvo::Text_Run> runs(1);
  runs[0].Text = text;
  runs[0].Style.Font_Name = "Liberation Sans";
  runs[0].Style.Size = pixels;
  runs[0].Style.Weight = 700;
  runs[0].Style.Color = color;
  runs[0].Style.Outline_Color = -1;
  return "<Paragraph " + attributes + ">" + korvo::XML_Escape(korvo::Write_RTF(runs, 1.0f)) +
         "</Paragraph>";
}

// Sizes are pixels of the full 6000 x 4000 picture.
std::string Three_Captions() {
  return Caption("Harbour at dusk", 60.0f, 0xFFFFFF,
                 "width='1200' orgx='0.5' orgy='0.1' orgpx='0.5' align='2' scalex='1'") +
         Caption("Boats resting along the quays", 40.0f, 0x20E0FF,
                 "width='1600' orgx='0.3' orgy='0.5' escape='-300' scalex='1'") +
         Caption("Taken from the old lighthouse, late October", 30.0f, 0x000000,
                 "width='1400' orgx='0.95' orgy='0.95' orgpx='1' orgpy='1' align='1' scalex='1'");
}

void Render(benchmark::State& state, int width, int height, float divisor) {
  const std::string xml = Three_Captions();
  platform::HBITMAP bitmap = Grey_Bitmap(width, height);
  for (auto _ : state) korvo::Render_Text_Objects_To_Bitmap(xml, bitmap, divisor);
  korvo::Delete_Bitmap(bitmap);
}

void BM_Render_Full(benchmark::State& state) { Render(state, 6000, 4000, 1.0f); }
BENCHMARK(BM_Render_Full)->Name("Render/Full_6000x4000")->Unit(benchmark::kMillisecond);

void BM_Render_Quarter(benchmark::State& state) { Render(state, 1500, 1000, 4.0f); }
BENCHMARK(BM_Render_Quarter)->Name("Render/Quarter_1500x1000")->Unit(benchmark::kMillisecond);

void BM_Copy_Full(benchmark::State& state) {
  platform::HBITMAP bitmap = Grey_Bitmap(6000, 4000);
  for (auto _ : state) {
    platform::HBITMAP copy = korvo::Create_Bitmap_Copy(bitmap);
    benchmark::DoNotOptimize(copy);
    korvo::Delete_Bitmap(copy);
  }
  korvo::Delete_Bitmap(bitmap);
}
BENCHMARK(BM_Copy_Full)->Name("Copy/Full_6000x4000")->Unit(benchmark::kMillisecond);

}  // namespace picture_text_bench
}  // namespace
