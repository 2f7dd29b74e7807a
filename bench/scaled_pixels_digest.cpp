// Digests of the library's resampled, dodged and burnt pictures, for telling whether a change
// to that code changed any output byte (bench/compare_scaled_pixels.sh runs this program
// against two builds of the library and compares what they print):
//
//   scaled_pixels_digest [THREADS...]
//
// Makes random grey and RGB pictures of many sizes, from one pixel to a few megapixels, and
// scales each through every filter to sizes from one pixel to several times larger, reductions
// to a quarter and a third among them, and also distorts some horizontally (spans that move
// and stretch). It also dodges and burns random pictures of widths around the lengths the
// library works at once, on another random picture, with every curve (and one past them), at
// full, partial and no strength, through every form of Effect mask (whole, empty, random,
// sparse with the edge values, a soft round brush), over the whole picture, a rectangle
// starting at an odd column and one hanging off the picture's corner. Every call runs at each
// thread count given (PELORIX_THREADS; default 1 and this machine's processors). Prints one
// line per case, "name<TAB>digest", the digest a 64-bit FNV-1a hash of the result's rows, its
// width and height; a case whose result differs between thread counts prints "threads differ"
// in place of its digest, and the program then exits 1.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {

struct Size {
  std::int32_t width, height;
};

// A picture of random bytes, with smooth stretches among them so that the filters' sums
// land both on and between whole values.
PelorixBitmap Random_Picture(Size size, int samples, std::uint32_t seed) {
  const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(size.width, size.height, samples, 8);
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return bitmap;
  std::uint32_t noise = seed * 2654435761u + 1;
  for (std::int32_t y = 0; y < size.height; ++y) {
    std::uint8_t* row = section->row(y);
    for (std::int32_t x = 0; x < size.width * samples; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const bool smooth = ((y / 7 + x / 11) & 1) != 0;
      row[x] = smooth ? static_cast<std::uint8_t>((x * 3 + y * 5) & 0xFF)
                      : static_cast<std::uint8_t>(noise >> 24);
    }
  }
  return bitmap;
}

// The digest of a result; 0 for none.
std::uint64_t Digest(PelorixBitmap bitmap) {
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return 0;
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  const std::size_t row_bytes = static_cast<std::size_t>(section->width()) *
                                static_cast<std::size_t>(section->bits_per_pixel() / 8);
  for (std::int32_t y = 0; y < section->height(); ++y) {
    const std::uint8_t* row = section->row(y);
    for (std::size_t x = 0; x < row_bytes; ++x) mix(row[x]);
  }
  for (const std::int32_t side : {section->width(), section->height()})
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(side >> shift));
  return hash;
}

// The forms of Effect mask a dodge or burn meets, for a width x height picture.
std::vector<std::uint16_t> Effect_Mask(const std::string& form, Size size, std::uint32_t seed) {
  const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
  std::vector<std::uint16_t> mask(count, 0);
  std::uint32_t noise = seed * 2246822519u + 7;
  const auto next = [&] {
    noise = noise * 1664525u + 1013904223u;
    return noise >> 16;
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (form == "whole") {
      mask[i] = 65535;
    } else if (form == "random") {
      mask[i] = static_cast<std::uint16_t>(next());
    } else if (form == "sparse") {
      // Mostly nothing, with the values where the arithmetic turns: 1, below and at 256, full.
      static constexpr std::uint16_t kEdges[] = {0, 0, 0, 1, 255, 256, 65534, 65535};
      const std::uint32_t pick = next();
      mask[i] = pick % 3 == 0 ? static_cast<std::uint16_t>(next()) : kEdges[pick % 8];
    } else if (form == "brush") {
      // Full at the centre, falling to nothing at the shorter side's half.
      const double x = static_cast<double>(i % static_cast<std::size_t>(size.width)) - size.width / 2.0;
      const double y = static_cast<double>(i / static_cast<std::size_t>(size.width)) - size.height / 2.0;
      const double radius = std::max(1.0, std::min(size.width, size.height) / 2.0);
      const double fall = 1.0 - (x * x + y * y) / (radius * radius);
      mask[i] = static_cast<std::uint16_t>(fall <= 0 ? 0 : 65535.0 * std::min(1.0, fall * 1.5));
    }
  }
  return mask;
}

// A new bitmap with the picture's pixels.
PelorixBitmap Copy_Of(PelorixBitmap picture, Size size) {
  return Copy_Bitmap_Patch_From_Bitmap_CPP(picture, 0, 0, size.width, size.height);
}

bool any_differ = false;

// Runs make at each thread count and prints the case's line.
template <class Make>
void Case(const std::string& name, const std::vector<std::string>& threads, Make&& make) {
  std::uint64_t first = 0;
  bool differ = false;
  for (std::size_t t = 0; t < threads.size(); ++t) {
    setenv("PELORIX_THREADS", threads[t].c_str(), 1);
    const PelorixBitmap made = make();
    const std::uint64_t digest = Digest(made);
    if (made != nullptr) platform::DeleteObject(made);
    if (t == 0)
      first = digest;
    else if (digest != first)
      differ = true;
  }
  any_differ = any_differ || differ;
  if (differ)
    std::printf("%s\tthreads differ\n", name.c_str());
  else
    std::printf("%s\t%016llx\n", name.c_str(), static_cast<unsigned long long>(first));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> threads(argv + 1, argv + argc);
  if (threads.empty())
    threads = {"1", std::to_string(std::max(1u, std::thread::hardware_concurrency()))};

  const Size sizes[] = {{1, 1},     {2, 3},     {7, 5},      {16, 9},    {37, 23},
                        {64, 48},   {101, 333}, {300, 200},  {640, 480}, {1203, 907},
                        {2048, 17}, {3, 1500},  {2400, 1600}};
  // Target sizes as fractions of the source's, each side at least one pixel; a fraction of 0
  // stands for one pixel.
  const double fractions[][2] = {{0.25, 0.25}, {1.0 / 3, 1.0 / 3}, {0.37, 0.61}, {0.5, 0.5},
                                 {0.9, 0.75},  {1.0, 1.0},         {1.0, 0.25},  {1.5, 1.5},
                                 {2.0, 0.5},   {3.3, 2.7},         {0.0, 0.0},   {0.01, 0.02}};
  std::uint32_t seed = 0;
  for (const Size size : sizes) {
    for (const int samples : {1, 3}) {
      const PelorixBitmap picture = Random_Picture(size, samples, ++seed);
      const double area = static_cast<double>(size.width) * size.height;
      for (const auto& f : fractions) {
        // Enlargements of the largest pictures add time and nothing the smaller ones miss.
        if (area * f[0] * f[1] > 4e6) continue;
        const auto side = [](std::int32_t n, double fraction) {
          const auto v = static_cast<std::int32_t>(n * fraction + 0.5);
          return v < 1 ? 1 : v;
        };
        const std::int32_t w = side(size.width, f[0]), h = side(size.height, f[1]);
        for (int filter = 0; filter <= 8; ++filter) {
          const std::string name = "scale " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height) + "x" + std::to_string(samples) +
                                   " to " + std::to_string(w) + "x" + std::to_string(h) +
                                   " filter " + std::to_string(filter);
          Case(name, threads, [&] { return Create_Scaled_Bitmap_CPP(picture, w, h, filter); });
        }
      }
      // Spans that move and stretch from the top row to the bottom one.
      const std::int32_t last = size.width - 1;
      for (int filter : {1, 5, 7, 8}) {
        const std::string name = "distort " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + "x" + std::to_string(samples) +
                                 " filter " + std::to_string(filter);
        Case(name, threads, [&] {
          return Create_Horizontally_Distorted_Bitmap_CPP(picture, 0, last / 2, last / 3, last, 2,
                                                          last, 0, last / 2 + 1, filter);
        });
      }
      platform::DeleteObject(picture);
    }
  }

  // Dodges and burns: widths around the 256 pixels worked at once, and pictures of many rows.
  const Size pressed[] = {{1, 1},   {7, 5},     {37, 23},    {255, 3},  {257, 4},
                          {613, 5}, {300, 200}, {1203, 907}, {2048, 17}};
  const char* const masks[] = {"whole", "empty", "random", "sparse", "brush"};
  for (const Size size : pressed) {
    for (const int samples : {1, 3}) {
      const PelorixBitmap source = Random_Picture(size, samples, ++seed);
      const PelorixBitmap under = Random_Picture(size, samples, ++seed);
      // The whole picture, a rectangle from an odd column, and one hanging off the top left.
      const std::int32_t rectangles[][4] = {
          {size.width / 2, size.height / 2, size.width, size.height},
          {size.width / 2 + 1, size.height / 2, std::max(1, size.width - 3),
           std::max(1, size.height - 1)},
          {0, 1, size.width, size.height + 1}};
      for (const char* form : masks) {
        const std::vector<std::uint16_t> mask = Effect_Mask(form, size, ++seed);
        for (const auto& rectangle : rectangles) {
          for (const int curve : {0, 1, 2, 3, 4}) {
            for (const int dodge : {-1, 0}) {
              for (const int strength : {255, 170, 0}) {
                const std::string name =
                    std::string(dodge != 0 ? "dodge " : "burn ") + std::to_string(size.width) +
                    "x" + std::to_string(size.height) + "x" + std::to_string(samples) + " at " +
                    std::to_string(rectangle[0]) + "," + std::to_string(rectangle[1]) + " " +
                    std::to_string(rectangle[2]) + "x" + std::to_string(rectangle[3]) + " mask " +
                    form + " curve " + std::to_string(curve) + " strength " +
                    std::to_string(strength);
                Case(name, threads, [&] {
                  const PelorixBitmap made = Copy_Of(under, size);
                  Dodge_Or_Burn_Bitmap_CPP(source, made, rectangle[0], rectangle[1], rectangle[2],
                                           rectangle[3], mask.data(), strength, dodge, curve);
                  return made;
                });
              }
            }
          }
        }
      }
      platform::DeleteObject(source);
      platform::DeleteObject(under);
    }
  }
  return any_differ ? 1 : 0;
}
