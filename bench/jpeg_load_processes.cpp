// One process's timing of a JPEG load, for bench/compare_jpeg_processes.sh, which runs it in
// several processes because the speed of a large load can differ from one process to the
// next (where its buffers land).
//
//   jpeg_load_processes make FILE WIDTH HEIGHT
//     writes a camera-like picture (quality 90, 4:2:0) through the library's own save.
//   jpeg_load_processes time FILE REDUCTION [ROTATION]
//     after one untimed warm-up of each, times five rounds of: the library's load into a new
//     bitmap (turned by ROTATION, default 0), libvips' jpegload into memory (when libvips can
//     be loaded; never turned), and libjpeg's plain decode into one reused row (what djpeg
//     does before writing), each in the same process. Prints one line: "library MS vips MS
//     decode MS", the best round of each (vips -1 when it is not there).
//
// libvips is opened at run time, so the benchmark builds without its headers; it runs on one
// thread with its operation cache off, so every round decodes the file again.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/photo_bench.h"
#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds_Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Make(const char* file, int width, int height) {
  const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(width, height, 3, 8);
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return false;
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = section->row(y);
    for (int x = 0; x < width; ++x) {
      // Sections keep blue, green, red.
      for (int c = 0; c < 3; ++c) {
        row[x * 3 + 2 - c] = korvo_bench::Sample(x, y, c, noise, width, height);
      }
    }
  }
  std::int32_t size = 0;
  const bool saved = Save_Bitmap_To_File(bitmap, file, 1, "", "", "", 90, 300, 300, &size) != 0;
  platform::DeleteObject(bitmap);
  return saved;
}

bool Library_Load(const char* file, int reduction, int rotation) {
  const PelorixBitmap bitmap = Load_Bitmap_From_File(file, 1, reduction, rotation);
  if (bitmap == nullptr) return false;
  platform::DeleteObject(bitmap);
  return true;
}

// libvips through the few functions the timing needs.
class Vips {
 public:
  Vips() {
    handle_ = ::dlopen("libvips.so.42", RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    const auto init = reinterpret_cast<int (*)(const char*)>(::dlsym(handle_, "vips_init"));
    const auto cache = reinterpret_cast<void (*)(int)>(::dlsym(handle_, "vips_cache_set_max"));
    const auto threads =
        reinterpret_cast<void (*)(int)>(::dlsym(handle_, "vips_concurrency_set"));
    load_ = reinterpret_cast<Load>(::dlsym(handle_, "vips_jpegload"));
    decode_ = reinterpret_cast<int (*)(void*)>(::dlsym(handle_, "vips_image_wio_input"));
    unref_ = reinterpret_cast<void (*)(void*)>(::dlsym(handle_, "g_object_unref"));
    if (init == nullptr || cache == nullptr || threads == nullptr || load_ == nullptr ||
        decode_ == nullptr || unref_ == nullptr || init("jpeg_load_processes") != 0) {
      load_ = nullptr;
      return;
    }
    cache(0);
    threads(1);
  }
  Vips(const Vips&) = delete;
  Vips& operator=(const Vips&) = delete;

  bool Available() const { return load_ != nullptr; }

  bool Jpegload(const char* file, int reduction) const {
    void* image = nullptr;
    if (load_(file, &image, "shrink", reduction, "access", 1, nullptr) != 0) return false;
    const bool decoded = decode_(image) == 0;
    unref_(image);
    return decoded;
  }

 private:
  using Load = int (*)(const char*, void**, ...);
  void* handle_ = nullptr;
  Load load_ = nullptr;
  int (*decode_)(void*) = nullptr;
  void (*unref_)(void*) = nullptr;
};

struct Jump_Errors {
  jpeg_error_mgr standard;
  std::jmp_buf jump;
};

void Jump(j_common_ptr codec) { std::longjmp(reinterpret_cast<Jump_Errors*>(codec->err)->jump, 1); }

// libjpeg's decode alone: RGB rows one after another into one buffer, as djpeg reads them.
bool Plain_Decode(const char* file, int reduction) {
  std::FILE* in = std::fopen(file, "rb");
  if (in == nullptr) return false;
  jpeg_decompress_struct codec{};
  Jump_Errors errors{};
  codec.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = Jump;
  bool decoded = false;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, in);
    jpeg_read_header(&codec, TRUE);
    codec.scale_num = 1;
    codec.scale_denom = static_cast<unsigned int>(reduction);
    jpeg_start_decompress(&codec);
    JSAMPARRAY row = (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec),
                                                JPOOL_IMAGE,
                                                codec.output_width * codec.output_components, 1);
    while (codec.output_scanline < codec.output_height) jpeg_read_scanlines(&codec, row, 1);
    jpeg_finish_decompress(&codec);
    decoded = true;
  }
  jpeg_destroy_decompress(&codec);
  std::fclose(in);
  return decoded;
}

template <class Step>
double Time_Once(Step step, bool& ok) {
  const auto start = Clock::now();
  ok = step() && ok;
  return Milliseconds_Since(start);
}

int Time(const char* file, int reduction, int rotation) {
  const Vips vips;
  const auto library = [&] { return Library_Load(file, reduction, rotation); };
  const auto libvips = [&] { return vips.Jpegload(file, reduction); };
  const auto plain = [&] { return Plain_Decode(file, reduction); };
  bool ok = true;
  Time_Once(library, ok);
  if (vips.Available()) Time_Once(libvips, ok);
  Time_Once(plain, ok);
  constexpr int kRounds = 5;
  double best_library = 1e300, best_vips = -1, best_plain = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    best_library = std::min(best_library, Time_Once(library, ok));
    if (vips.Available()) {
      const double t = Time_Once(libvips, ok);
      best_vips = best_vips < 0 ? t : std::min(best_vips, t);
    }
    best_plain = std::min(best_plain, Time_Once(plain, ok));
  }
  if (!ok) {
    std::fprintf(stderr, "a load of %s failed\n", file);
    return 1;
  }
  std::printf("library %.2f vips %.2f decode %.2f\n", best_library, best_vips, best_plain);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 5) {
    return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
  }
  if (mode == "time" && (argc == 4 || argc == 5)) {
    return Time(argv[2], std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 0);
  }
  std::fprintf(stderr,
               "usage: %s make FILE WIDTH HEIGHT\n"
               "       %s time FILE REDUCTION [ROTATION]\n",
               argv[0], argv[0]);
  return 2;
}
