#include "imagelib/geometry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "imagelib/parallel_rows.h"
#include "imagelib/resample.h"
#include "platform/core/handles.h"

namespace pelorix {
namespace {

constexpr std::int64_t kLargest_Side = std::numeric_limits<std::int32_t>::max();
// Pieces of work handed to threads: tiles of a quarter turn, strips of columns of a shear.
constexpr std::int64_t kTile = 32;
constexpr std::int64_t kStrip = 32;

// A section an operation made: deleted on every path unless handed to the caller.
class Made_Section {
 public:
  Made_Section() = default;
  explicit Made_Section(HBITMAP handle) : handle_(handle) {}
  Made_Section(const Made_Section&) = delete;
  Made_Section& operator=(const Made_Section&) = delete;
  ~Made_Section() { Reset(); }
  void Reset(HBITMAP handle = nullptr) {
    if (handle_ != nullptr) platform::DeleteObject(handle_);
    handle_ = handle;
  }
  HBITMAP Get() const { return handle_; }
  HBITMAP Release() {
    HBITMAP handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HBITMAP handle_ = nullptr;
};

// The pixel rows of a section, addressed from the bottom row up as they lie in memory
// (an attached section may store its rows top-down; the view hides that).
struct Pixel_Rows {
  std::uint8_t* bottom = nullptr;
  std::ptrdiff_t up = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  int samples = 0;

  // Memory row k, counted from the bottom row (k = 0).
  std::uint8_t* Row(std::int64_t k) const { return bottom + k * up; }
  // Picture row y, counted from the top row (y = 0).
  std::uint8_t* Top_Row(std::int64_t y) const { return Row(height - 1 - y); }
  std::size_t Row_Bytes() const { return static_cast<std::size_t>(width) * samples; }
};

Pixel_Rows View(const Bitmap_Object& bitmap) {
  Pixel_Rows rows;
  rows.bottom = bitmap.Memory_Row(0);
  rows.up = bitmap.Height() > 1 ? bitmap.Memory_Row(1) - bitmap.Memory_Row(0)
                                : static_cast<std::ptrdiff_t>(bitmap.Stride());
  rows.width = bitmap.Width();
  rows.height = bitmap.Height();
  rows.samples = bitmap.Samples();
  return rows;
}

// Only grey and RGB bitmaps with pixels take part.
bool Usable(const Bitmap_Object& bitmap) {
  return bitmap.Bits() != nullptr && (bitmap.Is_Grey() || bitmap.Is_RGB()) && bitmap.Width() > 0 &&
         bitmap.Height() > 0;
}

// Makes a zeroed section of the source's format after checking the size in 64 bits against
// the section limit.
bool Make(Bitmap_Object& bitmap, Made_Section& owner, std::int64_t width, std::int64_t height,
          int samples) {
  if (width < 1 || height < 1 || width > kLargest_Side || height > kLargest_Side) return false;
  if (!Bitmap_Object::Section_Bytes(width, height, samples, 8)) return false;
  if (!bitmap.Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), samples,
                     8))
    return false;
  owner.Reset(bitmap.Section());
  return true;
}

// Background_Color as the bytes of one pixel in memory: grey takes the red component, RGB
// lies blue, green, red.
std::array<std::uint8_t, 3> Background_Pixel(int samples) {
  const Color_Bytes colour = Background_Color();
  if (samples == 1) return {colour.red, colour.red, colour.red};
  return {colour.blue, colour.green, colour.red};
}

void Fill_Pixels(std::uint8_t* destination, std::int64_t count, const std::uint8_t* pixel,
                 int samples) {
  if (count <= 0) return;
  if (samples == 1 || (pixel[0] == pixel[1] && pixel[1] == pixel[2])) {
    std::memset(destination, pixel[0], static_cast<std::size_t>(count) * samples);
    return;
  }
  for (std::int64_t i = 0; i < count; ++i, destination += 3) std::memcpy(destination, pixel, 3);
}

// Round(v) of the library: v + 0.5 truncated toward zero.
std::int64_t Round_Half_Up_64(double v) { return static_cast<std::int64_t>(std::trunc(v + 0.5)); }

// How a shear places one row (or column): it is moved by g samples; i and frac are g's whole
// and fractional parts, the first `drop` samples fall off the near edge, the rest go from
// position p on. Every written sample blends with the one before it (the background for
// the first), weights 1 - frac and frac.
struct Shear_Run {
  std::int64_t i = 0;
  double frac = 0.0;
  double keep = 1.0;  // 1 - frac
  std::int64_t p = 0;
  std::int64_t drop = 0;
  std::int64_t count = 0;  // samples written from the source
  bool extra = false;      // one more blended sample after them
};

Shear_Run Place_Run(double g, std::int64_t trim, std::int64_t source_length,
                    std::int64_t new_length) {
  Shear_Run run;
  run.i = static_cast<std::int64_t>(g);
  run.frac = g - static_cast<double>(run.i);
  run.keep = 1.0 - run.frac;
  run.p = run.i - trim / 2;
  if (run.p < 0) {
    run.drop = -run.p;
    run.p = 0;
  }
  run.count = std::clamp<std::int64_t>(std::min(source_length - run.drop, new_length - run.p), 0,
                                       source_length);
  run.extra = run.i + source_length < new_length &&
              run.p + std::max<std::int64_t>(source_length - run.drop, 0) < new_length;
  return run;
}

std::uint8_t Blend(double keep, double frac, std::uint8_t sample, std::uint8_t previous) {
  return static_cast<std::uint8_t>(static_cast<int>(keep * sample + frac * previous + 0.5));
}

// Writes one sheared row of the horizontal skew; the columns the row does not reach keep the
// background.
void Shear_Row(const std::uint8_t* source, std::int64_t source_width, std::uint8_t* destination,
               std::int64_t new_width, const Shear_Run& run, const std::uint8_t* background,
               int samples) {
  // A trim larger than the shear can leave a run starting past the new row's end.
  const std::int64_t lead = std::min(run.p, new_width);
  Fill_Pixels(destination, lead, background, samples);
  if (run.count > 0) {
    const std::uint8_t* s = source + run.drop * samples;
    std::uint8_t* d = destination + run.p * samples;
    const double keep = run.keep;
    const double frac = run.frac;
    for (int c = 0; c < samples; ++c)
      d[c] = static_cast<std::uint8_t>(static_cast<int>(keep * s[c] + frac * background[c] + 0.5));
    const std::int64_t bytes = run.count * samples;
    for (std::int64_t k = samples; k < bytes; ++k)
      d[k] = static_cast<std::uint8_t>(static_cast<int>(keep * s[k] + frac * s[k - samples] + 0.5));
  }
  std::int64_t end = lead + run.count;
  if (run.extra && end < new_width) {
    const std::uint8_t* last = source + (source_width - 1) * samples;
    for (int c = 0; c < samples; ++c)
      destination[end * samples + c] = Blend(run.frac, run.keep, last[c], background[c]);
    ++end;
  }
  Fill_Pixels(destination + end * samples, new_width - end, background, samples);
}

HBITMAP Skew_Horizontally(const Bitmap_Object& source, std::int64_t shift, std::int64_t trim) {
  const Pixel_Rows in = View(source);
  const std::int64_t amount = shift < 0 ? -shift : shift;
  const std::int64_t new_width = in.width + amount - trim;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, new_width, in.height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const auto background = Background_Pixel(in.samples);
  const double h = static_cast<double>(in.height);
  const double a = static_cast<double>(amount);
  Parallel_For(in.height, new_width * in.samples * 2, [&](std::int64_t y0, std::int64_t y1) {
    for (std::int64_t y = y0; y < y1; ++y) {
      const double g = shift >= 0 ? static_cast<double>(in.height - 1 - y) / h * a
                                  : static_cast<double>(y + 1) / h * a;
      const Shear_Run run = Place_Run(g, trim, in.width, new_width);
      Shear_Row(in.Top_Row(y), in.width, out.Top_Row(y), new_width, run, background.data(),
                in.samples);
    }
  });
  return owner.Release();
}

HBITMAP Skew_Vertically(const Bitmap_Object& source, std::int64_t shift, std::int64_t trim) {
  if (trim < 0) return nullptr;
  const Pixel_Rows in = View(source);
  const std::int64_t amount = shift < 0 ? -shift : shift;
  const std::int64_t new_height = in.height + amount - trim;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, in.width, new_height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const auto background = Background_Pixel(in.samples);
  const double w = static_cast<double>(in.width);
  const double a = static_cast<double>(amount);
  const int samples = in.samples;

  // Columns are sheared a strip at a time, walking the rows, so every row touched stays in
  // the cache for the strip's other columns. Neighbouring columns that start at the same row
  // form a group whose samples lie side by side in both bitmaps.
  const std::int64_t strips = (in.width + kStrip - 1) / kStrip;
  Parallel_For(strips, kStrip * new_height * samples * 4, [&](std::int64_t s0, std::int64_t s1) {
    struct Group {
      std::int64_t x0, x1;
      Shear_Run run;
    };
    std::vector<Group> groups;
    std::array<double, kStrip * 3> keep{}, frac{};
    std::array<std::uint8_t, kStrip * 3> background_row{};
    for (std::int64_t x = 0; x < kStrip; ++x)
      std::memcpy(background_row.data() + x * samples, background.data(),
                  static_cast<std::size_t>(samples));
    for (std::int64_t strip = s0; strip < s1; ++strip) {
      const std::int64_t x0 = strip * kStrip;
      const std::int64_t x1 = std::min(x0 + kStrip, in.width);
      groups.clear();
      for (std::int64_t x = x0; x < x1; ++x) {
        const double g = shift >= 0 ? static_cast<double>(in.width - x) / w * a
                                    : static_cast<double>(x) / w * a;
        const Shear_Run run = Place_Run(g, trim, in.height, new_height);
        for (int c = 0; c < samples; ++c) {
          keep[static_cast<std::size_t>((x - x0) * samples + c)] = run.keep;
          frac[static_cast<std::size_t>((x - x0) * samples + c)] = run.frac;
        }
        if (!groups.empty() && groups.back().run.p == run.p && groups.back().run.drop == run.drop &&
            groups.back().run.extra == run.extra)
          groups.back().x1 = x + 1;
        else
          groups.push_back(Group{x, x + 1, run});
      }
      for (std::int64_t r = 0; r < new_height; ++r) {
        std::uint8_t* row = out.Row(r);
        for (const Group& group : groups) {
          const Shear_Run& run = group.run;
          const std::int64_t first = (group.x0 - x0) * samples;
          const std::int64_t end = (group.x1 - x0) * samples;
          std::uint8_t* d = row + x0 * samples;
          const std::int64_t t = r - run.p;  // the run's t-th written sample, from the bottom
          const std::uint8_t* upper;
          const std::uint8_t* lower;
          if (t >= 0 && t < run.count) {
            upper = in.Row(run.drop + t) + x0 * samples;
            lower = t == 0 ? background_row.data() : upper - in.up;
            for (std::int64_t k = first; k < end; ++k)
              d[k] = static_cast<std::uint8_t>(
                  static_cast<int>(keep[k] * upper[k] + frac[k] * lower[k] + 0.5));
          } else if (t == run.count && run.extra) {
            // One more sample: the last one blended into the background.
            lower = in.Row(in.height - 1) + x0 * samples;
            for (std::int64_t k = first; k < end; ++k)
              d[k] = static_cast<std::uint8_t>(
                  static_cast<int>(frac[k] * lower[k] + keep[k] * background_row[k] + 0.5));
          } else {
            std::memcpy(d + first, background_row.data(), static_cast<std::size_t>(end - first));
          }
        }
      }
    }
  });
  return owner.Release();
}

// Output memory row k of a quarter turn or half turn takes its pixels from the source along
// a line: pixel x of it is source row Source_Row(k, x), column Source_Column(k, x).
HBITMAP Turn(const Bitmap_Object& source, std::int32_t angle) {
  const Pixel_Rows in = View(source);
  const bool quarter = angle == 90 || angle == 270;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, quarter ? in.height : in.width, quarter ? in.width : in.height,
            in.samples))
    return nullptr;
  const Pixel_Rows out = View(result);
  const int samples = in.samples;

  if (angle == 180) {
    Parallel_For(out.height, out.width * samples, [&](std::int64_t k0, std::int64_t k1) {
      for (std::int64_t k = k0; k < k1; ++k) {
        const std::uint8_t* s = in.Row(in.height - 1 - k) + (in.width - 1) * samples;
        std::uint8_t* d = out.Row(k);
        for (std::int64_t x = 0; x < out.width; ++x, s -= samples, d += samples)
          std::memcpy(d, s, static_cast<std::size_t>(samples));
      }
    });
    return owner.Release();
  }

  // A quarter turn reads the source across its rows; tiles keep both sides in the cache.
  // 90: output row k, pixel x is source row H - 1 - x, column k (rows from the bottom).
  // 270: output row k, pixel x is source row x, column W - 1 - k.
  const std::int64_t tiles = (out.height + kTile - 1) / kTile;
  Parallel_For(tiles, kTile * out.width * samples, [&](std::int64_t t0, std::int64_t t1) {
    for (std::int64_t tile = t0; tile < t1; ++tile) {
      const std::int64_t k_begin = tile * kTile;
      const std::int64_t k_end = std::min(k_begin + kTile, out.height);
      for (std::int64_t x0 = 0; x0 < out.width; x0 += kTile) {
        const std::int64_t x_end = std::min(x0 + kTile, out.width);
        for (std::int64_t k = k_begin; k < k_end; ++k) {
          std::uint8_t* d = out.Row(k) + x0 * samples;
          const std::int64_t column = angle == 90 ? k : in.width - 1 - k;
          for (std::int64_t x = x0; x < x_end; ++x, d += samples) {
            const std::int64_t row = angle == 90 ? in.height - 1 - x : x;
            const std::uint8_t* s = in.Row(row) + column * samples;
            if (samples == 1) {
              *d = *s;
            } else {
              d[0] = s[0];
              d[1] = s[1];
              d[2] = s[2];
            }
          }
        }
      }
    }
  });
  return owner.Release();
}

}  // namespace

HBITMAP Crop_Bitmap(const Bitmap_Object& source, std::int32_t left, std::int32_t top,
                    std::int32_t width, std::int32_t height) {
  if (!Usable(source)) return nullptr;
  if (left < 1 || top < 1 || width < 1 || height < 1) return nullptr;
  const Pixel_Rows in = View(source);
  if (std::int64_t{left} + width - 1 > in.width || std::int64_t{top} + height - 1 > in.height)
    return nullptr;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, width, height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  for (std::int64_t y = 0; y < height; ++y)
    std::memcpy(out.Top_Row(y), in.Top_Row(top - 1 + y) + std::int64_t{left - 1} * in.samples,
                out.Row_Bytes());
  return owner.Release();
}

HBITMAP Skew_Bitmap(const Bitmap_Object& source, std::int64_t shift, std::int64_t trim,
                    bool horizontal) {
  if (!Usable(source)) return nullptr;
  // Shifts and trims beyond any section's side make no picture; refusing them first keeps
  // the size arithmetic far from the edges of 64 bits.
  if (shift < -kLargest_Side || shift > kLargest_Side || trim < -kLargest_Side ||
      trim > kLargest_Side)
    return nullptr;
  return horizontal ? Skew_Horizontally(source, shift, trim) : Skew_Vertically(source, shift, trim);
}

HBITMAP Rotate_Bitmap_Rectilinearly(const Bitmap_Object& source, std::int32_t angle) {
  if (!Usable(source)) return nullptr;
  if (angle == 0) return Copy_Bitmap(source);
  if (angle != 90 && angle != 180 && angle != 270) return nullptr;
  return Turn(source, angle);
}

HBITMAP Rotate_Bitmap_Arbitrarily(const Bitmap_Object& source, float angle_degrees) {
  if (!Usable(source) || !std::isfinite(angle_degrees)) return nullptr;
  double angle = angle_degrees;
  // Whole turns come off at once for huge angles, so the steps of 360 below stay few.
  if (std::fabs(angle) > 36000.0) angle = std::fmod(angle, 360.0);
  while (angle > 360.0) angle -= 360.0;
  while (angle < 0.0) angle += 360.0;

  std::int32_t turn = 0;
  double e = angle;
  if (angle > 45.0 && angle <= 135.0) {
    turn = 90;
    e = angle - 90.0;
  } else if (angle > 135.0 && angle <= 225.0) {
    turn = 180;
    e = angle - 180.0;
  } else if (angle > 225.0 && angle < 315.0) {
    turn = 270;
    e = angle - 270.0;
  } else if (angle >= 315.0) {
    e = angle - 360.0;
  }

  Made_Section turned;
  Bitmap_Object turned_object;
  const Bitmap_Object* base = &source;
  if (turn != 0) {
    turned.Reset(Turn(source, turn));
    if (turned.Get() == nullptr) return nullptr;
    turned_object.Attach(turned.Get());
    base = &turned_object;
  }
  if (std::fabs(e) < 1e-16) return turn != 0 ? turned.Release() : Copy_Bitmap(source);

  const std::int64_t w = base->Width();
  const std::int64_t h = base->Height();
  const double theta = std::fabs(e) * 0.0174532925199;
  const double t = std::tan(theta / 2.0);
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const bool counter_clockwise = e > 0.0;

  // First shear: rows, by l.
  const std::int64_t l = Round_Half_Up_64(static_cast<double>(h) * t);
  Made_Section first(Skew_Bitmap(*base, counter_clockwise ? -l : l, 0, true));
  turned.Reset();
  if (first.Get() == nullptr) return nullptr;
  const std::int64_t m = w + l;

  // Second shear: columns, by u, trimmed to the rotated height A.
  const auto top = static_cast<std::int64_t>(std::trunc(static_cast<double>(h) + s * m + 0.5));
  const std::int64_t u = counter_clockwise ? h - top : top - h;
  const std::int64_t a = Round_Half_Up_64(static_cast<double>(w) * s + static_cast<double>(h) * c);
  Made_Section second;
  {
    const Bitmap_Object first_object(first.Get());
    second.Reset(Skew_Bitmap(first_object, u, top > a ? top - a : a - top, false));
  }
  first.Reset();
  if (second.Get() == nullptr) return nullptr;

  // Third shear: rows again, by C, trimmed to the rotated width F.
  const std::int64_t shear = Round_Half_Up_64(static_cast<double>(a) * t);
  const std::int64_t f = Round_Half_Up_64(static_cast<double>(w) * c + static_cast<double>(h) * s);
  const std::int64_t over = m + shear - f;
  const Bitmap_Object second_object(second.Get());
  return Skew_Bitmap(second_object, counter_clockwise ? -shear : shear, over < 0 ? -over : over,
                     true);
}

HBITMAP Flip_Bitmap(const Bitmap_Object& source, bool horizontal) {
  if (!Usable(source)) return nullptr;
  const Pixel_Rows in = View(source);
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, in.width, in.height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const int samples = in.samples;
  Parallel_For(in.height, in.width * samples, [&](std::int64_t k0, std::int64_t k1) {
    for (std::int64_t k = k0; k < k1; ++k) {
      if (!horizontal) {
        std::memcpy(out.Row(k), in.Row(in.height - 1 - k), in.Row_Bytes());
        continue;
      }
      const std::uint8_t* s = in.Row(k) + (in.width - 1) * samples;
      std::uint8_t* d = out.Row(k);
      for (std::int64_t x = 0; x < in.width; ++x, s -= samples, d += samples)
        std::memcpy(d, s, static_cast<std::size_t>(samples));
    }
  });
  return owner.Release();
}

HBITMAP Scale_Bitmap(const Bitmap_Object& source, std::int32_t new_width, std::int32_t new_height,
                     int filter) {
  if (!Usable(source) || new_width < 1 || new_height < 1) return nullptr;
  const Pixel_Rows in = View(source);
  Resampler across(filter);
  Resampler down(filter);
  if (!across.Build_Contributions(static_cast<std::int32_t>(in.width), new_width) ||
      !down.Build_Contributions(static_cast<std::int32_t>(in.height), new_height))
    return nullptr;

  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, new_width, new_height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const int samples = in.samples;
  // The intermediate is every byte written before it is read, so it is neither a section nor
  // zeroed: clearing megabytes that are overwritten at once cost a tenth of the scaling, on
  // one thread while the others waited.
  const std::optional<std::size_t> middle_bytes =
      Bitmap_Object::Section_Bytes(new_width, in.height, samples, 8);
  if (!middle_bytes) return nullptr;
  const std::unique_ptr<std::uint8_t[]> middle(new (std::nothrow) std::uint8_t[*middle_bytes]);
  if (!middle) return nullptr;
  Pixel_Rows mid;
  mid.bottom = middle.get();
  mid.up = static_cast<std::ptrdiff_t>(std::int64_t{new_width} * samples);
  mid.width = new_width;
  mid.height = in.height;
  mid.samples = samples;

  // Rows into the intermediate, which keeps the source's rows, a band of them at a time.
  const std::int64_t taps_across =
      static_cast<std::int64_t>(2.0 * Filter_Support(filter) *
                                std::max(1.0, static_cast<double>(in.width) / new_width)) + 1;
  const int band = across.Band_Rows();
  Parallel_For((in.height + band - 1) / band,
               std::int64_t{new_width} * samples * taps_across * band,
               [&](std::int64_t b0, std::int64_t b1) {
                 Resample_Scratch scratch;
                 const std::uint8_t* from[Resampler::kMost_Band_Rows];
                 std::uint8_t* to[Resampler::kMost_Band_Rows];
                 for (std::int64_t b = b0; b < b1; ++b) {
                   const std::int64_t k0 = b * band;
                   const int count = static_cast<int>(std::min<std::int64_t>(band, in.height - k0));
                   for (int r = 0; r < count; ++r) {
                     from[r] = in.Row(k0 + r);
                     to[r] = mid.Row(k0 + r);
                   }
                   across.Resample_Rows(from, to, count, samples, scratch);
                 }
               });

  // Columns into the result, a whole output row at a time; positions count from the bottom
  // row, which is memory row 0.
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(mid.height));
  for (std::int64_t k = 0; k < mid.height; ++k) rows[static_cast<std::size_t>(k)] = mid.Row(k);
  const std::int64_t taps_down =
      static_cast<std::int64_t>(2.0 * Filter_Support(filter) *
                                std::max(1.0, static_cast<double>(in.height) / new_height)) + 1;
  Parallel_For(new_height, std::int64_t{new_width} * samples * taps_down,
               [&](std::int64_t k0, std::int64_t k1) {
                 Resample_Scratch sums;
                 for (std::int64_t k = k0; k < k1; ++k)
                   down.Resample_Across_Rows(rows, static_cast<std::int32_t>(k), out.Row(k),
                                             out.Row_Bytes(), sums);
               });
  return owner.Release();
}

HBITMAP Scale_Bitmap_Integrally(const Bitmap_Object& source, std::int32_t factor, bool enlarge) {
  if (!Usable(source) || factor < 1) return nullptr;
  const Pixel_Rows in = View(source);
  const int samples = in.samples;
  const std::int64_t n = factor;
  Bitmap_Object result;
  Made_Section owner;

  if (enlarge) {
    if (n == 1) return Copy_Bitmap(source);
    if (!Make(result, owner, in.width * n, in.height * n, samples)) return nullptr;
    const Pixel_Rows out = View(result);
    Parallel_For(in.height, out.width * samples * n, [&](std::int64_t k0, std::int64_t k1) {
      for (std::int64_t k = k0; k < k1; ++k) {
        const std::uint8_t* s = in.Row(k);
        std::uint8_t* first = out.Row(k * n);
        std::uint8_t* d = first;
        for (std::int64_t x = 0; x < in.width; ++x, s += samples)
          for (std::int64_t r = 0; r < n; ++r, d += samples)
            std::memcpy(d, s, static_cast<std::size_t>(samples));
        for (std::int64_t r = 1; r < n; ++r) std::memcpy(out.Row(k * n + r), first, out.Row_Bytes());
      }
    });
    return owner.Release();
  }

  if (!Make(result, owner, (in.width + n - 1) / n, (in.height + n - 1) / n, samples))
    return nullptr;
  const Pixel_Rows out = View(result);
  Parallel_For(out.height, in.width * samples * n, [&](std::int64_t k0, std::int64_t k1) {
    std::vector<std::uint64_t> sums(out.Row_Bytes());
    for (std::int64_t k = k0; k < k1; ++k) {
      const std::int64_t r0 = k * n;
      const std::int64_t r1 = std::min(r0 + n, in.height);
      std::fill(sums.begin(), sums.end(), 0);
      for (std::int64_t r = r0; r < r1; ++r) {
        const std::uint8_t* s = in.Row(r);
        for (std::int64_t j = 0; j < out.width; ++j) {
          const std::int64_t c0 = j * n;
          const std::int64_t c1 = std::min(c0 + n, in.width);
          std::uint64_t* sum = sums.data() + j * samples;
          for (std::int64_t x = c0; x < c1; ++x)
            for (int c = 0; c < samples; ++c) sum[c] += s[x * samples + c];
        }
      }
      std::uint8_t* d = out.Row(k);
      for (std::int64_t j = 0; j < out.width; ++j) {
        const std::uint64_t pixels =
            static_cast<std::uint64_t>(std::min(j * n + n, in.width) - j * n) *
            static_cast<std::uint64_t>(r1 - r0);
        for (int c = 0; c < samples; ++c)
          d[j * samples + c] = static_cast<std::uint8_t>(sums[j * samples + c] / pixels);
      }
    }
  });
  return owner.Release();
}

HBITMAP Distort_Bitmap_Horizontally(const Bitmap_Object& source, const Distortion_Spans& spans,
                                    int filter) {
  if (!Usable(source)) return nullptr;
  const Pixel_Rows in = View(source);
  const std::int64_t a = spans.a, b = spans.b, c = spans.c, d = spans.d;
  const std::int64_t e = spans.e, f = spans.f, g = spans.g, h = spans.h;
  if (!(0 <= a && a <= b && b <= in.width - 1 && 0 <= c && c <= d && d <= in.width - 1 &&
        0 <= e && e <= f && 0 <= g && g <= h))
    return nullptr;
  const std::int64_t new_width = std::max(f, h) + 1;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, new_width, in.height, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const int samples = in.samples;
  const auto background = Background_Pixel(samples);
  const double height = static_cast<double>(in.height);

  std::atomic<bool> failed{false};
  Parallel_For(in.height, new_width * samples * 8, [&](std::int64_t y0, std::int64_t y1) {
    Resampler resampler(filter);
    std::int64_t built_source = -1, built_output = -1;
    double built_offset = 0.0;
    std::vector<std::uint8_t> span, resampled;
    Resample_Scratch scratch;
    for (std::int64_t y = y0; y < y1 && !failed.load(std::memory_order_relaxed); ++y) {
      const double yy = static_cast<double>(y);
      const std::int64_t w = Round_Half_Up_64(yy * static_cast<double>(c - a) / height);
      const std::int64_t source_length =
          Round_Half_Up_64(yy * static_cast<double>((d - c) - (b - a)) / height) + b - a + 1;
      const std::int64_t output_length =
          Round_Half_Up_64(yy * static_cast<double>((h - g) - (f - e)) / height) + f - e + 1;
      const std::int64_t output_start =
          e + Round_Half_Up_64(yy * static_cast<double>(g - e) / height);
      const double offset = yy * static_cast<double>(c - a) / height - static_cast<double>(w);
      std::uint8_t* row = out.Top_Row(y);
      if (source_length < 1 || output_length < 1 || source_length > kLargest_Side ||
          output_length > kLargest_Side) {
        failed = true;
        return;
      }
      // Neighbouring rows often share their lists (always when the spans do not move).
      if (source_length != built_source || output_length != built_output ||
          offset != built_offset) {
        if (!resampler.Build_Contributions_With_Offset(static_cast<std::int32_t>(source_length),
                                                       static_cast<std::int32_t>(output_length),
                                                       offset)) {
          failed = true;
          return;
        }
        built_source = source_length;
        built_output = output_length;
        built_offset = offset;
      }
      // The span may reach one sample past the row's end where the rounded start and length
      // both round up; that sample is mirrored back into the row.
      const std::uint8_t* s = in.Top_Row(y);
      const std::int64_t span_start = a + w;
      span.resize(static_cast<std::size_t>(source_length) * samples);
      for (std::int64_t t = 0; t < source_length; ++t)
        std::memcpy(span.data() + t * samples,
                    s + Reflect_Position(span_start + t, in.width) * samples,
                    static_cast<std::size_t>(samples));
      resampled.resize(static_cast<std::size_t>(output_length) * samples);
      resampler.Resample_Row(span.data(), resampled.data(), samples, scratch);
      // Likewise the destination span may end one column past the bitmap: that sample is
      // dropped.
      const std::int64_t fitting = std::min(output_length, new_width - output_start);
      Fill_Pixels(row, output_start, background.data(), samples);
      if (fitting > 0)
        std::memcpy(row + output_start * samples, resampled.data(),
                    static_cast<std::size_t>(fitting) * samples);
      const std::int64_t end = output_start + std::max<std::int64_t>(fitting, 0);
      Fill_Pixels(row + end * samples, new_width - end, background.data(), samples);
    }
  });
  if (failed) return nullptr;
  return owner.Release();
}

HBITMAP Edge_Bitmap(const Bitmap_Object& source, std::int32_t border_width,
                    std::int32_t border_height, Color_Bytes colour) {
  if (!Usable(source) || border_width < 0 || border_height < 0) return nullptr;
  const Pixel_Rows in = View(source);
  const std::int64_t bw = border_width;
  const std::int64_t bh = border_height;
  Bitmap_Object result;
  Made_Section owner;
  if (!Make(result, owner, in.width + 2 * bw, in.height + 2 * bh, in.samples)) return nullptr;
  const Pixel_Rows out = View(result);
  const int samples = in.samples;
  const std::array<std::uint8_t, 3> pixel =
      samples == 1 ? std::array<std::uint8_t, 3>{colour.red, colour.red, colour.red}
                   : std::array<std::uint8_t, 3>{colour.blue, colour.green, colour.red};
  Parallel_For(out.height, out.width * samples, [&](std::int64_t k0, std::int64_t k1) {
    for (std::int64_t k = k0; k < k1; ++k) {
      std::uint8_t* d = out.Row(k);
      if (k < bh || k >= bh + in.height) {
        Fill_Pixels(d, out.width, pixel.data(), samples);
        continue;
      }
      Fill_Pixels(d, bw, pixel.data(), samples);
      std::memcpy(d + bw * samples, in.Row(k - bh), in.Row_Bytes());
      Fill_Pixels(d + (bw + in.width) * samples, bw, pixel.data(), samples);
    }
  });
  return owner.Release();
}

}  // namespace pelorix
