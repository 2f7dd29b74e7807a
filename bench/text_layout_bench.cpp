// Speed of paragraph layout as a keystroke runs it (rewrap on): a 300-character caption of
// three runs, and styled text of 10 KB and 100 KB in one paragraph (about a run per 100 bytes,
// cycling Liberation Sans, bold Liberation Serif and italic Liberation Mono at 12 to 40
// pixels, words and line breaks) wrapped at 1,500 pixels. Beside it the platform's own
// DrawText (word break, measuring only) of the same text, plain, in Liberation Sans at 24
// pixels and the same width. With KORVO_TEXT_LAYOUT_BENCH_FILE set, the plain 100 KB text is
// written there first, for bench/compare_text_layout.sh to hand to pango-view.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/styled_text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "rich_text/layout/paragraph_layout.h"

namespace {
namespace text_layout_bench {

using bench::Styled;
using bench::Styled_Text;
using korvo::Text_Run;

constexpr std::int32_t kWrapWidth = 1500;

std::string Plain_Text(const std::vector<Text_Run>& runs) {
  std::string text;
  for (const Text_Run& run : runs) text += run.Text;
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

korvo::Paragraph_Attributes Wrapped_At(std::int32_t width) {
  korvo::Paragraph_Attributes attributes;
  attributes.width = width;
  attributes.scalex = 1.0f;
  return attributes;
}

void BM_LayoutCaption300(benchmark::State& state) {
  std::vector<Text_Run> runs;
  const std::vector<Text_Run> words = Styled_Text(300);
  for (int i = 0; i < 3; ++i) runs.push_back(Styled(words[static_cast<std::size_t>(i)].Text, 0, 20.0f));
  std::vector<korvo::Text_Line> lines;
  for (auto _ : state) {
    korvo::Paragraph_Attributes attributes = Wrapped_At(400);
    korvo::Layout_Paragraph(runs, attributes, 1.0f, lines, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_LayoutCaption300)->Unit(benchmark::kMicrosecond);

void BM_LayoutStyledText(benchmark::State& state) {
  const std::vector<Text_Run> runs = Styled_Text(static_cast<std::size_t>(state.range(0)));
  std::vector<korvo::Text_Line> lines;
  for (auto _ : state) {
    korvo::Paragraph_Attributes attributes = Wrapped_At(kWrapWidth);
    korvo::Layout_Paragraph(runs, attributes, 1.0f, lines, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["runs"] = static_cast<double>(runs.size());
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_LayoutStyledText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DrawTextWordBreak(benchmark::State& state) {
  const std::string text = Plain_Text(Styled_Text(static_cast<std::size_t>(state.range(0))));
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HFONT font = platform::CreateFont(24, 0, 0, 0, 400, 0, 0, 0, 0, 7, 16, 2, 0,
                                                    "Liberation Sans");
  const platform::HGDIOBJ old = platform::SelectObject(dc, font);
  int height = 0;
  for (auto _ : state) {
    platform::RECT r{0, 0, kWrapWidth, 0};
    height = platform::DrawText(dc, text, &r, platform::DT_WORDBREAK | platform::DT_CALCRECT);
    benchmark::DoNotOptimize(r);
  }
  state.counters["height"] = height;
  platform::SelectObject(dc, old);
  platform::DeleteObject(font);
  platform::DeleteDC(dc);
}
BENCHMARK(BM_DrawTextWordBreak)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writes the plain 100 KB text for the comparison script before anything is timed.
const bool kTextWritten = [] {
  if (const char* path = std::getenv("KORVO_TEXT_LAYOUT_BENCH_FILE")) {
    std::ofstream(path, std::ios::binary) << Plain_Text(Styled_Text(100000));
  }
  return true;
}();

}  // namespace text_layout_bench
}  // namespace
