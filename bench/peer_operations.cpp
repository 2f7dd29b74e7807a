// One process's timing of the image library beside libvips and ImageMagick, each call inside
// this process, for bench/compare_build_types.sh:
//
//   peer_operations THREADS all|library [ROUNDS]
//
// With THREADS threads on every side (PELORIX_THREADS, libvips' concurrency, ImageMagick's
// thread limit), after one untimed warm-up, times ROUNDS rounds (default 5) of each operation
// and prints one line per operation, "name<TAB>library<TAB>libvips<TAB>ImageMagick", each the
// best time in milliseconds ("-" where a peer has no such operation, or for both peers with
// "library", which times the library alone):
//   scale         a 12-megapixel RGB picture to 25% with Lanczos3 (vips_resize with gap 0,
//                 MagickResizeImage)
//   blur          a blur of radius 5, 25 taps (vips_gaussblur with sigma 6 and a minimum
//                 amplitude that gives 25 taps, MagickBlurImage 12x6)
//   unsharp       an unsharp mask of radius 2, 13 taps (vips_sharpen with sigma 3,
//                 MagickUnsharpMaskImage 6x3+1.5+0.008)
//   rotate        a 7-degree rotation (vips_rotate, MagickRotateImage)
//   burn, dodge   a press of the Wand window's burn or dodge button on a 24-megapixel picture
//                 with the whole picture selected and the preview on, until the view has
//                 repainted (vips_maplut of the same picture through a 256-entry table)
// libvips and ImageMagick write their results into memory, ImageMagick on a fresh copy of the
// picture each round; libvips' operation cache is off, so every round works the picture again.
// The library's times are the ones its exports take from a bitmap in memory to the new bitmap.
#include <vips/vips.h>
// ImageMagick 6 keeps its headers in a folder of its own, whose "wand/" is no folder of ours.
#include <ImageMagick-6/wand/MagickWand.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "bench/photo_bench.h"
#include "bench/wand_scene.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/handles.h"
#include "platform/forms/testing/test_support.h"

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

// The Wand window's press of a function's button, after another function's, until the view
// has repainted.
double Press_Ms(std::int32_t function) {
  bench::Wand_Photo_Scene& scene = korvo::bench::Kept_Scene<bench::Wand_Photo_Scene>();
  return Best_Ms(
      [&] {
        scene.form->Wand_Function_ButtonPressed(function);
        platform::test::process_events();
        return true;
      },
      [&] {
        scene.form->Wand_Function_ButtonPressed(1);
        platform::test::process_events();
      });
}

// The library's times by operation name.
struct Times {
  double scale = -1, blur = -1, unsharp = -1, rotate = -1, burn = -1, dodge = -1;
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
  t.burn = Press_Ms(7);
  t.dodge = Press_Ms(8);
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
void Time_Peers(const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& large,
                int threads, Times& vips, Times& magick) {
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

  // A table like the burn's: levels below the middle go to black, the rest stretch to white.
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i < 128 ? 0 : 2 * i - 255);
  VipsImage* lut = vips_image_new_from_memory_copy(table, sizeof table, 256, 1, 1, VIPS_FORMAT_UCHAR);
  VipsImage* large_in = Vips_Picture(large, bench::Wand_Bench_Width, bench::Wand_Bench_Height);
  vips.burn = vips.dodge = Best_Ms([&] {
    return Vips_Run(large_in, [&](VipsImage* i, VipsImage** o) { return vips_maplut(i, o, lut, nullptr); });
  });
  g_object_unref(large_in);
  g_object_unref(lut);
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
  row("burn", &Times::burn);
  row("dodge", &Times::dodge);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[2] : "";
  const int threads = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc > 3) rounds = std::atoi(argv[3]);
  if (threads < 1 || rounds < 1 || (what != "all" && what != "library")) {
    std::fprintf(stderr, "usage: %s THREADS all|library [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string folder = korvo_bench::Bench_File("KORVO_PEER_BENCH_FOLDER", "/tmp");
  const std::vector<std::uint8_t> pixels =
      korvo_bench::Photo_Pixels(kWidth, kHeight, folder + "/korvo-peer-bench-12mp.ppm");
  setenv("PELORIX_THREADS", std::to_string(threads).c_str(), 1);
  const Times library = Time_Library(pixels);
  Times vips, magick;
  if (what == "all") {
    if (VIPS_INIT(argv[0]) != 0) {
      std::fprintf(stderr, "libvips could not start\n");
      return 1;
    }
    vips_cache_set_max(0);
    MagickWandGenesis();
    const std::vector<std::uint8_t> large = korvo_bench::Photo_Pixels(
        bench::Wand_Bench_Width, bench::Wand_Bench_Height, folder + "/korvo-peer-bench-24mp.ppm");
    Time_Peers(pixels, large, threads, vips, magick);
    MagickWandTerminus();
  }
  Print(library, vips, magick);
  return 0;
}
