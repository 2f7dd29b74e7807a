// Decoding speed of picture descriptions and settings texts: valid UTF-8 and Windows-1252.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/text.h"

namespace {
namespace text_bench {

void BM_DecodeUtf8(benchmark::State& state) {
  std::string text;
  // C3 A9 is é in two bytes, so each repeat adds 15 bytes and the 15,000-byte text is valid UTF-8.
  for (int i = 0; i < 1000; ++i) text += "Caf\xC3\xA9 au lait, ";
  for (auto _ : state) benchmark::DoNotOptimize(platform::text::decode_text(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeUtf8);

void BM_DecodeWindows1252(benchmark::State& state) {
  std::string text;
  // A lone E9 is é in Windows-1252; in UTF-8 it would need two continuation bytes, and the space
  // after it breaks that.
  for (int i = 0; i < 1000; ++i) text += "Caf\xE9 au lait, ";
  for (auto _ : state) benchmark::DoNotOptimize(platform::text::decode_text(text));
  // Counts input bytes, 14,000 a pass.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeWindows1252);

}  // namespace text_bench
}  // namespace
