// For the text benchmarks: the styled text of a long paragraph, about a run per 100 bytes,
// cycling Liberation Sans, bold Liberation Serif and italic Liberation Mono at 12 to 40
// pixels, of words with a line break after every eighth run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rich_text/text_records.h"

namespace bench {

inline korvo::Text_Run Styled(std::string text, int style, float size) {
  static const char* const faces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
  korvo::Text_Run run;
  run.Text = std::move(text);
  run.Style.Font_Name = faces[style];
  run.Style.Size = size;
  run.Style.Weight = style == 1 ? 700 : 400;
  run.Style.Italic = style == 2 ? 1 : 0;
  return run;
}

// Runs of about 100 bytes of words until `bytes` are reached; every eighth run ends its
// paragraph line with a CR. Sizes are in pixels at a text scale of 1.
inline std::vector<korvo::Text_Run> Styled_Text(std::size_t bytes) {
  static const char* const words[] = {"picture", "of",    "the",     "harbour", "at",     "dusk,",
                                      "with",    "boats", "resting", "along",   "quays", "and",
                                      "gulls",   "over",  "grey",    "water."};
  std::vector<korvo::Text_Run> runs;
  std::size_t total = 0;
  std::uint32_t seed = 12345;
  for (int i = 0; total < bytes; ++i) {
    std::string text;
    while (text.size() < 100) {
      seed = seed * 1664525u + 1013904223u;
      text += words[(seed >> 16) % (sizeof words / sizeof words[0])];
      text += ' ';
    }
    if (i % 8 == 7) text.back() = '\r';
    total += text.size();
    runs.push_back(Styled(std::move(text), i % 3, static_cast<float>(12 + (i * 7) % 29)));
  }
  return runs;
}

}  // namespace bench
