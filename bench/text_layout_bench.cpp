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

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "rich_text/layout/paragraph_layout.h"

namespace {

using korvo::Text_Run;

constexpr std::int32_t kWrapWidth = 1500;

const char* const kWords[] = {"picture", "of",    "the",     "harbour", "at",     "dusk,",
                              "with",    "boats", "resting", "along",   "quays", "and",
                              "gulls",   "over",  "grey",    "water."};

Text_Run Styled(std::string text, int style, float size) {
  static const char* const faces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
  Text_Run run;
  run.Text = std::move(text);
  run.Style.Font_Name = faces[style];
  run.Style.Size = size;
  run.Style.Weight = style == 1 ? 700 : 400;
  run.Style.Italic = style == 2 ? 1 : 0;
  return run;
}

// Runs of about 100 bytes of words until `bytes` are reached; every eighth run ends its
// paragraph line with a CR.
std::vector<Text_Run> Styled_Text(std::size_t bytes) {
  std::vector<Text_Run> runs;
  std::size_t total = 0;
  std::uint32_t seed = 12345;
  for (int i = 0; total < bytes; ++i) {
    std::string text;
    while (text.size() < 100) {
      seed = seed * 1664525u + 1013904223u;
      text += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
      text += ' ';
    }
    if (i % 8 == 7) text.back() = '\r';
    total += text.size();
    runs.push_back(Styled(std::move(text), i % 3, static_cast<float>(12 + (i * 7) % 29)));
  }
  return runs;
}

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

}  // namespace
