// One process's timing of the image library beside libvips and ImageMagick, each call inside
// this process, for bench/compare_build_types.sh:
//
//   peer_operations THREADS all|library [ROUNDS]
//   peer_operations THREADS press [ROUNDS]
//   peer_operations THREADS scale [ROUNDS]
//   peer_operations THREADS count burn|dodge|maplut
//
// With THREADS threads on every side (PELORIX_THREADS, libvips' concurrency, ImageMagick's
// thread limit).
//
// "all" and "library", after one untimed warm-up, time ROUNDS rounds (default 5) of each
// operation and print one line per operation, "name<TAB>library<TAB>libvips<TAB>ImageMagick",
// each the best time in milliseconds ("-" for both peers with "library", which times the
// library alone):
//   scale         a 12-megapixel RGB picture to 25% with Lanczos3 (vips_resize with gap 0,
//                 MagickResizeImage)
//   blur          a blur of radius 5, 25 taps (vips_gaussblur with sigma 6 and a minimum
//                 amplitude that gives 25 taps, MagickBlurImage 12x6)
//   unsharp       an unsharp mask of radius 2, 13 taps (vips_sharpen with sigma 3,
//                 MagickUnsharpMaskImage 6x3+1.5+0.008)
//   rotate        a 7-degree rotation (vips_rotate, MagickRotateImage)
// libvips and ImageMagick write their results into memory, ImageMagick on a fresh copy of the
// picture each round; libvips' operation cache is off, so every round works the picture again.
// The library's times are the ones its exports take from a bitmap in memory to the new bitmap.
//
// "press" times the library's burn and dodge of a whole 24-megapixel RGB picture
// (Dodge_Or_Burn_Bitmap_CPP with a full mask, as inside a whole selection, curve 1 at full
// strength) beside libvips' vips_maplut of the same pixels through that curve's 256-entry
// table. Both sides write into a destination that was made, and its every page touched, before
// the clock starts: the library into a copy of the picture made afresh before each call, as the
// brushes find their target, libvips into a buffer of its own wrapped as an image
// (vips_image_new_from_memory). A new destination each call would time the system's handing
// out of fresh pages, which on a virtual machine can cost several times the work itself. After
// a warm-up round, ROUNDS rounds (default 9) each time all three, in an order that turns from
// round to round. Prints "burn<TAB>median ms<TAB>maplut's median ms<TAB>ratios" and the same
// for dodge, the ratios being each round's time over the same round's maplut, comma-separated.
//
// "scale" times the library's reduction of the 12-megapixel picture to 25% with Lanczos3 beside
// vips_resize's, as "all" does, in rounds that interleave the two as "press" does (default 9
// rounds after a warm-up), and prints "scale<TAB>median ms<TAB>libvips' median ms<TAB>ratios".
// The library runs the copy of its vector loops that PELORIX_VECTOR_COPY names, or its own
// choice (bench/compare_vector_copies.sh compares the two).
//
// "count" makes the same picture, calls the operation once untimed, then once more between
// callgrind's start and stop of instrumentation (valgrind --tool=callgrind --instr-atstart=no):
// the instructions callgrind then reports are those of that one call, on every thread.
#include <vips/vips.h>
// ImageMagick 6 keeps its headers in a folder of its own, whose "wand/" is no folder of ours.
#include <ImageMagick-6/wand/MagickWand.h>
#include <valgrind/callgrind.h>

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

int rounds = 5;

// The best time in milliseconds of `rounds` calls of step after one untimed one; prepare runs
// before each call, untimed. Negative when a call fails.
double Best_Ms(const std::function<bool()>& step, const std::function<void()>& prepare = [] {}) {
  double best = 1e300;
  for (int round = 0; round <= rounds; ++round) {
    prepare();
    const auto start = Clock::now();
    if (!step()) return -1.0;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (round > 0) best = std::min(best, ms);
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The library

constexpr int kWidth = korvo_bench::kWidth, kHeight = korvo_bench::kHeight;

bool Made(PelorixBitmap made) {
  if (made == nullptr) return false;
  platform::DeleteObject(made);
  return true;
}

PelorixBitmap Picture(const std::vector<std::uint8_t>& pixels) {
  const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  if (bitmap != nullptr) korvo_bench::Copy_Into_Section(pixels, kWidth, kHeight, bitmap);
  return bitmap;
}

// The library's times by operation name.
struct Times {
  double scale = -1, blur = -1, unsharp = -1, rotate = -1;
};

Times Time_Library(const std::vector<std::uint8_t>& pixels) {
  const PelorixBitmap picture = Picture(pixels);
  if (picture == nullptr) {
    std::fprintf(stderr, "the picture could not be made\n");
    std::exit(1);
  }
  Times t;
  t.scale = Best_Ms([&] { return Made(Create_Scaled_Bitmap_CPP(picture, kWidth / 4, kHeight / 4, 7)); });
  t.blur = Best_Ms([&] { return Made(Create_Blurred_Bitmap_CPP(picture, 5.0f, 255, 7)); });
  t.unsharp = Best_Ms([&] {
    return Made(Create_Unsharp_Masked_Bitmap_CPP(picture, 1.5f, 1.5f, 2.0f, 2, 2, 7));
  });
  t.rotate = Best_Ms([&] { return Made(Create_Arbitrarily_Rotated_Bitmap_CPP(picture, 7.0f)); });
  platform::DeleteObject(picture);
  return t;
}

// ---------------------------------------------------------------------------------------------
// libvips and ImageMagick

// A libvips image of RGB pixels in memory (the pixels must outlive it).
VipsImage* Vips_Picture(const std::vector<std::uint8_t>& pixels, int width, int height) {
  return vips_image_new_from_memory(pixels.data(), pixels.size(), width, height, 3,
                                    VIPS_FORMAT_UCHAR);
}

// Runs one libvips operation on `in` and computes its whole result into memory.
bool Vips_Run(VipsImage* in, const std::function<int(VipsImage*, VipsImage**)>& operation) {
  VipsImage* out = nullptr;
  if (operation(in, &out) != 0) return false;
  VipsImage* memory = vips_image_new_memory();
  const bool written = vips_image_write(out, memory) == 0;
  g_object_unref(out);
  g_object_unref(memory);
  return written;
}

// Times an ImageMagick operation on a fresh copy of the picture each round.
double Magick_Ms(MagickWand* picture, const std::function<MagickBooleanType(MagickWand*)>& operation) {
  MagickWand* copy = nullptr;
  const double ms = Best_Ms([&] { return operation(copy) == MagickTrue; },
                            [&] {
                              if (copy != nullptr) DestroyMagickWand(copy);
                              copy = CloneMagickWand(picture);
                            });
  if (copy != nullptr) DestroyMagickWand(copy);
  return ms;
}

// libvips' and ImageMagick's times (a peer without the operation keeps -1).
void Time_Peers(const std::vector<std::uint8_t>& pixels, int threads, Times& vips, Times& magick) {
  vips_concurrency_set(threads);
  MagickSetResourceLimit(ThreadResource, static_cast<MagickSizeType>(threads));
  VipsImage* in = Vips_Picture(pixels, kWidth, kHeight);
  MagickWand* wand = NewMagickWand();
  if (in == nullptr ||
      MagickConstituteImage(wand, kWidth, kHeight, "RGB", CharPixel, pixels.data()) != MagickTrue) {
    std::fprintf(stderr, "the peers could not take the picture\n");
    std::exit(1);
  }
  vips.scale = Best_Ms([&] {
        return Vips_Run(in, [](VipsImage* i, VipsImage** o) {
          return vips_resize(i, o, 0.25, "kernel", VIPS_KERNEL_LANCZOS3, "gap", 0.0, nullptr);
        });
      });
  magick.scale = Magick_Ms(wand, [](MagickWand* w) {
    return MagickResizeImage(w, kWidth / 4, kHeight / 4, LanczosFilter, 1.0);
  });
  vips.blur = Best_Ms([&] {
        return Vips_Run(in, [](VipsImage* i, VipsImage** o) {
          return vips_gaussblur(i, o, 6.0, "min_ampl", 0.13, nullptr);
        });
      });
  magick.blur = Magick_Ms(wand, [](MagickWand* w) { return MagickBlurImage(w, 12.0, 6.0); });
  vips.unsharp = Best_Ms([&] {
        return Vips_Run(in, [](VipsImage* i, VipsImage** o) {
          return vips_sharpen(i, o, "sigma", 3.0, nullptr);
        });
      });
  magick.unsharp =
      Magick_Ms(wand, [](MagickWand* w) { return MagickUnsharpMaskImage(w, 6.0, 3.0, 1.5, 0.008); });
  PixelWand* background = NewPixelWand();
  PixelSetColor(background, "black");
  vips.rotate = Best_Ms([&] {
    return Vips_Run(in, [](VipsImage* i, VipsImage** o) { return vips_rotate(i, o, 7.0, nullptr); });
  });
  magick.rotate =
      Magick_Ms(wand, [&](MagickWand* w) { return MagickRotateImage(w, background, 7.0); });
  DestroyPixelWand(background);
  DestroyMagickWand(wand);
  g_object_unref(in);
}

// ---------------------------------------------------------------------------------------------
// Burn and dodge beside maplut, both into a destination made before the clock starts

constexpr int kPressWidth = 6000, kPressHeight = 4000;
constexpr int kCurve = 1, kStrength = 255;

struct Press_Scene {
  explicit Press_Scene(const std::vector<std::uint8_t>& pixels)
      : pixels(pixels),
        source(Create_Empty_Bitmap_CPP(kPressWidth, kPressHeight, 3, 8)),
        destination(Create_Empty_Bitmap_CPP(kPressWidth, kPressHeight, 3, 8)),
        mask(static_cast<std::size_t>(kPressWidth) * kPressHeight, 65535),
        vips_out(pixels.size(), 0) {
    if (source == nullptr || destination == nullptr) {
      std::fprintf(stderr, "the press's bitmaps could not be made\n");
      std::exit(1);
    }
    korvo_bench::Copy_Into_Section(pixels, kPressWidth, kPressHeight, source);
    Reset_Destination();
    // The burn's curve at full strength: the table maplut maps every byte through.
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i < 128 ? 0 : 2 * i - 255);
    lut = vips_image_new_from_memory_copy(table, sizeof table, 256, 1, 1, VIPS_FORMAT_UCHAR);
    in = vips_image_new_from_memory(pixels.data(), pixels.size(), kPressWidth, kPressHeight, 3,
                                    VIPS_FORMAT_UCHAR);
    if (lut == nullptr || in == nullptr) {
      std::fprintf(stderr, "libvips could not take the press's picture\n");
      std::exit(1);
    }
  }
  ~Press_Scene() {
    g_object_unref(in);
    g_object_unref(lut);
    platform::DeleteObject(source);
    platform::DeleteObject(destination);
  }
  Press_Scene(const Press_Scene&) = delete;
  Press_Scene& operator=(const Press_Scene&) = delete;

  // The destination as the brush finds it: a copy of the picture.
  void Reset_Destination() {
    const auto from = platform::find_object<platform::Bitmap>(source);
    const auto to = platform::find_object<platform::Bitmap>(destination);
    const std::size_t row_bytes = static_cast<std::size_t>(kPressWidth) * 3;
    for (int y = 0; y < kPressHeight; ++y) std::memcpy(to->row(y), from->row(y), row_bytes);
  }

  void Press(bool dodge) {
    Dodge_Or_Burn_Bitmap_CPP(source, destination, kPressWidth / 2, kPressHeight / 2, kPressWidth,
                             kPressHeight, mask.data(), kStrength, dodge ? 1 : 0, kCurve);
  }

  bool Maplut() {
    VipsImage* out = nullptr;
    if (vips_maplut(in, &out, lut, nullptr) != 0) return false;
    VipsImage* target = vips_image_new_from_memory(vips_out.data(), vips_out.size(), kPressWidth,
                                                   kPressHeight, 3, VIPS_FORMAT_UCHAR);
    const bool written = target != nullptr && vips_image_write(out, target) == 0;
    g_object_unref(out);
    if (target != nullptr) g_object_unref(target);
    return written;
  }

  const std::vector<std::uint8_t>& pixels;
  PelorixBitmap source, destination;
  std::vector<std::uint16_t> mask;
  std::vector<std::uint8_t> vips_out;
  VipsImage* lut = nullptr;
  VipsImage* in = nullptr;
};

enum Press_Operation { kBurn, kDodge, kMaplut };

// One operation of the interleaved rounds: its preparation, untimed, and the timed call, false
// when it failed.
struct Timed {
  std::function<void()> prepare;
  std::function<bool()> call;
};

// Each operation's milliseconds in each of `rounds` rounds after a warm-up round, every round
// calling every operation once in an order that turns from round to round; none when a call
// failed.
std::vector<std::vector<double>> Interleaved_Ms(const std::vector<Timed>& ops) {
  std::vector<std::vector<double>> times(ops.size());
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t k = 0; k < ops.size(); ++k) {
      const std::size_t op = (static_cast<std::size_t>(round) + k) % ops.size();
      ops[op].prepare();
      const auto start = Clock::now();
      if (!ops[op].call()) return {};
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (round > 0) times[op].push_back(ms);  // round 0 is the warm-up
    }
  }
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "name<TAB>median<TAB>the peer's median<TAB>each round's ratio to the peer's time".
void Print_Against(const char* name, const std::vector<double>& times,
                   const std::vector<double>& peer) {
  std::string ratios;
  for (std::size_t r = 0; r < times.size(); ++r) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.4f", r == 0 ? "" : ",", times[r] / peer[r]);
    ratios += buffer;
  }
  std::printf("%s\t%.1f\t%.1f\t%s\n", name, Median(times), Median(peer), ratios.c_str());
}

Timed Press_Step(Press_Scene& scene, Press_Operation op) {
  if (op == kMaplut) return {[] {}, [&scene] { return scene.Maplut(); }};
  return {[&scene] { scene.Reset_Destination(); },
          [&scene, op] {
            scene.Press(op == kDodge);
            return true;
          }};
}

int Time_Press(Press_Scene& scene) {
  const auto times = Interleaved_Ms(
      {Press_Step(scene, kBurn), Press_Step(scene, kDodge), Press_Step(scene, kMaplut)});
  if (times.empty()) {
    std::fprintf(stderr, "maplut failed: %s\n", vips_error_buffer());
    return 1;
  }
  Print_Against("burn", times[kBurn], times[kMaplut]);
  Print_Against("dodge", times[kDodge], times[kMaplut]);
  return 0;
}

// The library's reduction to 25% with Lanczos3 beside vips_resize's, interleaved.
int Time_Scale(const std::vector<std::uint8_t>& pixels) {
  const PelorixBitmap picture = Picture(pixels);
  VipsImage* in = Vips_Picture(pixels, kWidth, kHeight);
  if (picture == nullptr || in == nullptr) {
    std::fprintf(stderr, "the picture could not be made\n");
    return 1;
  }
  const auto times = Interleaved_Ms(
      {{[] {}, [&] { return Made(Create_Scaled_Bitmap_CPP(picture, kWidth / 4, kHeight / 4, 7)); }},
       {[] {},
        [&] {
          return Vips_Run(in, [](VipsImage* i, VipsImage** o) {
            return vips_resize(i, o, 0.25, "kernel", VIPS_KERNEL_LANCZOS3, "gap", 0.0, nullptr);
          });
        }}});
  g_object_unref(in);
  platform::DeleteObject(picture);
  if (times.empty()) {
    std::fprintf(stderr, "the scale failed: %s\n", vips_error_buffer());
    return 1;
  }
  Print_Against("scale", times[0], times[1]);
  return 0;
}

int Count_Press(Press_Scene& scene, const std::string& name) {
  const Press_Operation op = name == "burn" ? kBurn : name == "dodge" ? kDodge : kMaplut;
  const Timed step = Press_Step(scene, op);
  step.prepare();
  if (!step.call()) return 1;
  if (op != kMaplut) scene.Reset_Destination();
  CALLGRIND_START_INSTRUMENTATION;
  const bool done = op == kMaplut ? scene.Maplut() : (scene.Press(op == kDodge), true);
  CALLGRIND_STOP_INSTRUMENTATION;
  return done ? 0 : 1;
}

void Print(const Times& library, const Times& vips, const Times& magick) {
  const auto text = [](double ms) {
    char buffer[32];
    if (ms < 0) return std::string("-");
    std::snprintf(buffer, sizeof buffer, "%.1f", ms);
    return std::string(buffer);
  };
  const auto row = [&](const char* name, double Times::*op) {
    std::printf("%s\t%s\t%s\t%s\n", name, text(library.*op).c_str(), text(vips.*op).c_str(),
                text(magick.*op).c_str());
  };
  row("scale", &Times::scale);
  row("blur", &Times::blur);
  row("unsharp", &Times::unsharp);
  row("rotate", &Times::rotate);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[2] : "";
  const std::string counted = what == "count" && argc > 3 ? argv[3] : "";
  const int threads = argc > 1 ? std::atoi(argv[1]) : 0;
  if (what == "press" || what == "scale") rounds = 9;
  if (argc > 3 && what != "count") rounds = std::atoi(argv[3]);
  const bool press = what == "press" || what == "count";
  if (threads < 1 || rounds < 1 ||
      (what != "all" && what != "library" && what != "scale" && !press) ||
      (what == "count" && counted != "burn" && counted != "dodge" && counted != "maplut")) {
    std::fprintf(stderr,
                 "usage: %s THREADS all|library [ROUNDS]\n"
                 "       %s THREADS press [ROUNDS]\n"
                 "       %s THREADS scale [ROUNDS]\n"
                 "       %s THREADS count burn|dodge|maplut\n",
                 argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  const std::string folder = korvo_bench::Bench_File("KORVO_PEER_BENCH_FOLDER", "/tmp");
  setenv("PELORIX_THREADS", std::to_string(threads).c_str(), 1);
  if (what != "library") {
    if (VIPS_INIT(argv[0]) != 0) {
      std::fprintf(stderr, "libvips could not start\n");
      return 1;
    }
    vips_cache_set_max(0);
    vips_concurrency_set(threads);
  }
  if (press) {
    const std::vector<std::uint8_t> large = korvo_bench::Photo_Pixels(
        kPressWidth, kPressHeight, folder + "/korvo-peer-bench-24mp.ppm");
    Press_Scene scene(large);
    return what == "press" ? Time_Press(scene) : Count_Press(scene, counted);
  }
  const std::vector<std::uint8_t> pixels =
      korvo_bench::Photo_Pixels(kWidth, kHeight, folder + "/korvo-peer-bench-12mp.ppm");
  if (what == "scale") return Time_Scale(pixels);
  const Times library = Time_Library(pixels);
  Times vips, magick;
  if (what == "all") {
    MagickWandGenesis();
    Time_Peers(pixels, threads, vips, magick);
    MagickWandTerminus();
  }
  Print(library, vips, magick);
  return 0;
}
