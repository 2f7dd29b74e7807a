// One process's timing of the library's operations that run vector loops, under the copy of
// those loops that the library runs (PELORIX_VECTOR_COPY pins one), for
// bench/compare_vector_copies.sh:
//
//   copy_operations THREADS ROUNDS [NAME...]
//
// With THREADS threads (PELORIX_THREADS), after one untimed warm-up round, ROUNDS rounds each
// call every operation once (those named, when names are given), in the same order, and print
// one line per operation: "name<TAB>ms,ms,..." with each round's milliseconds. The operations
// work a 12-megapixel RGB picture (bench/photo_bench.h):
//   blur, unsharp          the whole picture: radius 5 (25 taps) and radius 2 (13 taps)
//   blur brush, unsharp brush
//                          one 400-pixel dab of each, through a full Effect mask
//   burn, dodge            the whole picture through a full mask, curve 1 at full strength
//   scale F P%             filter F (1 Box .. 8 Mitchell) to P% of each side: 25, 50, 75;
//                          and 200 of the picture's middle quarter (2000 x 1500), which gives
//                          a result as large as the picture
//   distort F              the middle quarter's rows, each resampled from the whole row onto a
//                          span that narrows from the whole width at the top to a quarter of it
//                          at the bottom
// The library's times are the ones its exports take from a bitmap in memory to the new bitmap;
// the brushes and the burn and dodge write into a copy of the picture made before the clock
// starts.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/photo_bench.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {

using Clock = std::chrono::steady_clock;
using korvo_bench::kHeight;
using korvo_bench::kWidth;

struct Operation {
  std::string name;
  std::function<void()> prepare;  // untimed, before each call
  std::function<bool()> call;     // false when the library refused
};

bool Made(PelorixBitmap made) {
  if (made == nullptr) return false;
  platform::DeleteObject(made);
  return true;
}

// The destination as a brush finds it: a copy of the picture.
void Copy_Pixels(PelorixBitmap from, PelorixBitmap to) {
  const auto source = platform::find_object<platform::Bitmap>(from);
  const auto destination = platform::find_object<platform::Bitmap>(to);
  const std::size_t row_bytes = static_cast<std::size_t>(kWidth) * 3;
  for (int y = 0; y < kHeight; ++y) std::memcpy(destination->row(y), source->row(y), row_bytes);
}

std::vector<Operation> Operations(PelorixBitmap picture, PelorixBitmap quarter,
                                  PelorixBitmap target, const std::vector<std::uint16_t>& effect) {
  const auto reset = [=] { Copy_Pixels(picture, target); };
  std::vector<Operation> ops;
  ops.push_back(
      {"blur", [] {}, [=] { return Made(Create_Blurred_Bitmap_CPP(picture, 5.0f, 255, 7)); }});
  ops.push_back(
      {"unsharp", [] {},
       [=] { return Made(Create_Unsharp_Masked_Bitmap_CPP(picture, 1.5f, 1.5f, 2.0f, 2, 2, 7)); }});
  constexpr int kDab = 400;
  ops.push_back({"blur brush", reset, [=, &effect] {
                   return Blur_Bitmap_Patch_CPP(picture, target, kWidth / 2, kHeight / 2, kDab,
                                                kDab, effect.data(), 5.0f, 255, 7) != 0;
                 }});
  ops.push_back({"unsharp brush", reset, [=, &effect] {
                   return Unsharp_Mask_Bitmap_Patch_CPP(picture, target, kWidth / 2, kHeight / 2,
                                                        kDab, kDab, effect.data(), 1.5f, 1.5f, 2.0f,
                                                        2, 2, 7) != 0;
                 }});
  for (const int dodge : {0, 1}) {
    ops.push_back({dodge ? "dodge" : "burn", reset, [=, &effect] {
                     Dodge_Or_Burn_Bitmap_CPP(picture, target, kWidth / 2, kHeight / 2, kWidth,
                                              kHeight, effect.data(), 255, dodge, 1);
                     return true;
                   }});
  }
  for (const int percent : {25, 50, 75, 200}) {
    const bool enlarging = percent > 100;
    const PelorixBitmap from = enlarging ? quarter : picture;
    const int width = enlarging ? kWidth / 2 : kWidth, height = enlarging ? kHeight / 2 : kHeight;
    for (int filter = 1; filter <= 8; ++filter) {
      ops.push_back({"scale " + std::to_string(filter) + " " + std::to_string(percent) + "%", [] {},
                     [=] {
                       return Made(Create_Scaled_Bitmap_CPP(from, width * percent / 100,
                                                            height * percent / 100, filter));
                     }});
    }
  }
  constexpr int kSide = kWidth / 2;
  for (const int filter : {3, 7}) {
    ops.push_back({"distort " + std::to_string(filter), [] {},
                   [=] {
                     return Made(Create_Horizontally_Distorted_Bitmap_CPP(
                         quarter, 0, kSide - 1, 0, kSide - 1, 0, kSide - 1, 3 * kSide / 8,
                         5 * kSide / 8, filter));
                   }});
  }
  return ops;
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 2 ? std::atoi(argv[1]) : 0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 0;
  if (threads < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: %s THREADS ROUNDS [NAME...]\n", argv[0]);
    return 2;
  }
  setenv("PELORIX_THREADS", std::to_string(threads).c_str(), 1);
  const std::string folder = korvo_bench::Bench_File("KORVO_PEER_BENCH_FOLDER", "/tmp");
  const PelorixBitmap picture = korvo_bench::Photo(folder + "/korvo-copy-bench-12mp.ppm");
  const PelorixBitmap target = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  // Crops count from 1.
  const PelorixBitmap quarter =
      Create_Cropped_Bitmap_CPP(picture, kWidth / 4 + 1, kHeight / 4 + 1, kWidth / 2, kHeight / 2);
  if (picture == nullptr || target == nullptr || quarter == nullptr) {
    std::fprintf(stderr, "the pictures could not be made\n");
    return 1;
  }
  const std::vector<std::uint16_t> effect(static_cast<std::size_t>(kWidth) * kHeight, 65535);
  std::vector<Operation> ops = Operations(picture, quarter, target, effect);
  if (argc > 3) {
    const std::vector<std::string> names(argv + 3, argv + argc);
    std::erase_if(ops, [&](const Operation& op) {
      return std::find(names.begin(), names.end(), op.name) == names.end();
    });
  }
  std::vector<std::vector<double>> times(ops.size());
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t k = 0; k < ops.size(); ++k) {
      ops[k].prepare();
      const auto start = Clock::now();
      if (!ops[k].call()) {
        std::fprintf(stderr, "%s failed\n", ops[k].name.c_str());
        return 1;
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (round > 0) times[k].push_back(ms);
    }
  }
  for (std::size_t k = 0; k < ops.size(); ++k) {
    std::printf("%s\t", ops[k].name.c_str());
    for (std::size_t r = 0; r < times[k].size(); ++r)
      std::printf("%s%.3f", r == 0 ? "" : ",", times[k][r]);
    std::printf("\n");
  }
  platform::DeleteObject(quarter);
  platform::DeleteObject(target);
  platform::DeleteObject(picture);
  return 0;
}
