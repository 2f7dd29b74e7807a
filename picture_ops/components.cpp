/*
 * Stretches the contrast of pictures and extracts single colour components or ink separations as
 * grey pictures. For contrast, clip fractions become pixel counts, the counts become clip levels
 * found in a histogram, and the levels become a table through which the picture is mapped; mode 1
 * without a given histogram leaves this to the image library. Separations read one shared pair of
 * CMYK tables, which Build_CMYK_Tables must fill from the kept parameters first.
 * Create_Component_Bitmap does that itself before it reads the pixels of a colour picture.
 */
#include "picture_ops/components.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "imagelib/exports/pelorix.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"

namespace korvo {

namespace {

// Created on first use and kept until the program ends. Both tables hold their initial values
// until Build_CMYK_Tables has run.
CMYK_Tables& Tables() {
  static CMYK_Tables tables;
  return tables;
}

// The whole-number clip threshold of a fraction of the total, halves to even.
std::int64_t Clip_Threshold(float fraction, std::int32_t total) {
  const double t = std::nearbyint(static_cast<double>(fraction) * static_cast<double>(total));
  // An infinite fraction of a total of 0 gives NaN, which the limits below would not catch. They
  // keep the conversion to an integer within its range.
  if (std::isnan(t)) return 0;
  return static_cast<std::int64_t>(std::clamp(t, -9.0e15, 9.0e15));
}

// Walks up while the running count stays within the threshold. With counts 5, 0, 10 at levels 0 to
// 2 and a threshold of 5, levels 0 and 1 pass and the answer is 1. An empty histogram runs through
// to 255.
std::int32_t Low_Clip_Level(const Histogram& histogram, std::int64_t threshold) {
  std::int32_t level = 0;
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < 256; ++i) {
    if (sum + histogram[static_cast<std::size_t>(i)] > threshold) break;
    sum += histogram[static_cast<std::size_t>(i)];
    level = i;
  }
  return level;
}

// The mirror of Low_Clip_Level, walking down from 255. An empty histogram gives 0, so the two ends
// cross and the stretch falls back to the identity.
std::int32_t High_Clip_Level(const Histogram& histogram, std::int64_t threshold) {
  std::int32_t level = 255;
  std::int64_t sum = 0;
  for (std::int32_t i = 255; i >= 0; --i) {
    if (sum + histogram[static_cast<std::size_t>(i)] > threshold) break;
    sum += histogram[static_cast<std::size_t>(i)];
    level = i;
  }
  return level;
}

// First and last occupied levels: 256 and -1 for an empty histogram.
std::int32_t First_Occupied(const Histogram& histogram) {
  for (std::int32_t i = 0; i < 256; ++i) {
    if (histogram[static_cast<std::size_t>(i)] != 0) return i;
  }
  return 256;
}

std::int32_t Last_Occupied(const Histogram& histogram) {
  for (std::int32_t i = 255; i >= 0; --i) {
    if (histogram[static_cast<std::size_t>(i)] != 0) return i;
  }
  return -1;
}

// The ink left is 255 - red - k - u for cyan, and the byte is 255 minus that, hence red + k + u.
// What u takes from the colour inks is added to the black. With gamma 0.5, black start 0 and
// removal threshold 765, a grey of 127 has k 64 and u 0, so all four separations give 191.
std::uint8_t Separation(std::int32_t component, std::int32_t red, std::int32_t green,
                        std::int32_t blue, const CMYK_Tables& tables) {
  const std::int32_t c = 255 - red, m = 255 - green, y = 255 - blue;
  const std::int32_t k = tables.black[static_cast<std::size_t>(std::min({c, m, y}))];
  // A large k can make the sum negative, so the index is limited before it reaches the table.
  const std::int32_t removal_index = std::clamp((c + m + y - 2 * k) / 4, 0, 255);
  const std::int32_t u = tables.removal[static_cast<std::size_t>(removal_index)];
  std::int32_t out = 0;
  switch (component) {
    case Component_Cyan:
      out = red + k + u;
      break;
    case Component_Magenta:
      out = green + k + u;
      break;
    case Component_Yellow:
      out = blue + k + u;
      break;
    // The caller passes only the four ink codes, so this is black.
    default:
      out = 255 - (k + u);
      break;
  }
  // Parameters other than the start-up ones can push an ink past a byte; keep it one.
  return static_cast<std::uint8_t>(std::clamp(out, 0, 255));
}

}  // namespace

// The reference is to the live tables: a later Build_CMYK_Tables changes what its holder reads.
const CMYK_Tables& Current_CMYK_Tables() { return Tables(); }

void Build_CMYK_Tables() {
  CMYK_Parameters& p = Kept_CMYK_Parameters();
  // A removal threshold of 0 replaces the whole set, gamma and black start included. p refers to
  // the kept parameters, so the replacement lasts beyond this call.
  if (p.removal_threshold == 0) p = CMYK_Parameters{0.5f, 0, 765};
  const std::int32_t start = std::clamp(p.black_start, 0, 255);
  const std::int32_t threshold = std::clamp(p.removal_threshold, 0, 1023);
  CMYK_Tables& tables = Tables();

  Level_Table curve{};
  // The identity goes in first because Build_Gamma_Table leaves the table alone when it refuses
  // the gamma; black then follows a straight line.
  for (std::int32_t i = 0; i < 256; ++i) curve[static_cast<std::size_t>(i)] = i;
  Build_Gamma_Table(p.gamma, curve);
  tables.black = curve;
  // Black starts above the black start: the curve's range is stretched over start + 1..255.
  // A start of 255 leaves no level for black.
  for (std::int32_t i = 255; i > start; --i) {
    // With a start of 55, level 155 reads 255 - 100 x 255 / 200, which is curve entry 128, and
    // level 255 reads entry 255. At a start of 255 the loop does not run, so the divisor is never
    // 0.
    tables.black[static_cast<std::size_t>(i)] =
        curve[static_cast<std::size_t>(255 - ((255 - i) * 255) / (255 - start))];
  }
  for (std::int32_t i = 0; i <= start; ++i) tables.black[static_cast<std::size_t>(i)] = 0;

  // A threshold of 765 gives a quarter of 191, the highest index Separation can form, so no ink is
  // removed. At 400 the quarter is 100 and index 150 removes 100.
  const std::int32_t quarter = threshold / 4;
  for (std::int32_t i = 0; i < 256; ++i) {
    tables.removal[static_cast<std::size_t>(i)] = i <= quarter ? 0 : (i - quarter) * 2;
  }
}

void Find_Histogram_Clip_Levels(const Histogram& histogram, std::int32_t total, float low_fraction,
                                float high_fraction, std::uint8_t& low_level,
                                std::uint8_t& high_level) {
  // A NaN fraction fails the comparison and is treated like a negative one.
  const std::int32_t low = low_fraction >= 0.0f
                               ? Low_Clip_Level(histogram, Clip_Threshold(low_fraction, total))
                               : First_Occupied(histogram);
  const std::int32_t high = high_fraction >= 0.0f
                                ? High_Clip_Level(histogram, Clip_Threshold(high_fraction, total))
                                : Last_Occupied(histogram);
  // An empty histogram can give 256 and -1. Cast without the limits these would wrap to 0 and 255
  // and look like a full range; limited, they become 255 and 0.
  low_level = static_cast<std::uint8_t>(std::clamp(low, 0, 255));
  high_level = static_cast<std::uint8_t>(std::clamp(high, 0, 255));
}

namespace {

// The stretch table between the clip levels the thresholds give (a clip with no threshold keeps
// the picture's own first or last level at that end): the levels between are stretched in
// whole numbers truncating toward zero, and ends that meet or cross give the identity.
void Fill_Stretch_Table(const Histogram& histogram, std::optional<std::int64_t> shadow,
                        std::optional<std::int64_t> highlight, Level_Table& table) {
  // Source levels a to b are mapped onto target levels p to q. An end without a threshold has its
  // target equal to its source, so it stays in place.
  std::int64_t a, p, b, q;
  if (shadow) {
    a = Low_Clip_Level(histogram, *shadow);
    p = 0;
  } else {
    a = p = First_Occupied(histogram);
  }
  if (highlight) {
    b = High_Clip_Level(histogram, *highlight);
    q = 255;
  } else {
    b = q = Last_Occupied(histogram);
  }
  // With a 50, b 200, p 0 and q 255, level 125 gives (75 x 255 + 75) / 150 = 128.
  for (std::int64_t i = 0; i < 256; ++i) {
    // Ends on one level leave nothing to stretch; ends that cross (an empty histogram, or
    // clips that overlap) would turn the picture inside out. Both keep it as it is.
    const std::int64_t level = b <= a ? i : ((i - a) * (q - p) + (b - a) / 2) / (b - a) + p;
    // Levels outside a to b land beyond the targets, as 40 does at -16 in that case, and are cut
    // to 0 or 255 here.
    table[static_cast<std::size_t>(i)] =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 0, 255));
  }
}

// The pixels a clip takes as the image library counts them: the share truncated, the whole
// picture at most.
std::int64_t Truncated_Clip_Threshold(float clip, std::int64_t total) {
  // 0.0016 of 1000 pixels gives 1 here, where Clip_Threshold would round to 2. The comparison
  // sends a share that is too large, infinite or NaN to the whole count.
  const double pixels = static_cast<double>(std::max<std::int64_t>(total, 0));
  const double share = pixels * static_cast<double>(clip);
  return share < pixels ? static_cast<std::int64_t>(share) : static_cast<std::int64_t>(pixels);
}

}  // namespace

void Build_Stretch_Table(const Histogram& histogram, std::int32_t total, float shadow_clip,
                         float highlight_clip, Level_Table& table) {
  // A negative or NaN clip yields no threshold, which tells Fill_Stretch_Table to keep that end.
  const auto threshold = [total](float clip) -> std::optional<std::int64_t> {
    if (clip >= 0.0f) return Clip_Threshold(clip, total);
    return std::nullopt;
  };
  Fill_Stretch_Table(histogram, threshold(shadow_clip), threshold(highlight_clip), table);
}

void Build_Luminance_Stretch_Table(const Histogram& luminance, std::int64_t total,
                                   float shadow_clip, float highlight_clip, Level_Table& table) {
  const auto threshold = [total](float clip) -> std::optional<std::int64_t> {
    if (clip >= 0) return Truncated_Clip_Threshold(clip, total);
    return std::nullopt;
  };
  Fill_Stretch_Table(luminance, threshold(shadow_clip), threshold(highlight_clip), table);
}

platform::HBITMAP Contrast_Optimize_Bitmap(platform::HBITMAP bitmap, float shadow_clip,
                                           float highlight_clip, std::int32_t mode,
                                           const Histogram& luminance, std::int32_t total) {
  // Mode 2 needs a histogram for each channel, which the luminance cannot supply, so it goes to
  // the four-argument form, as does a failed count.
  if (mode != 1 || total < 0)
    return Contrast_Optimize_Bitmap(bitmap, shadow_clip, highlight_clip, mode);
  Level_Table table{};
  Build_Luminance_Stretch_Table(luminance, total, shadow_clip, highlight_clip, table);
  // Every byte through the one table: the three channel tables of a colour picture, the
  // luminance table of a grey one.
  return Count_New_Bitmap(Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(
      bitmap, Component_Red | Component_Green | Component_Blue, table.data(), table.data(),
      table.data(), table.data()));
}

platform::HBITMAP Contrast_Optimize_Bitmap(platform::HBITMAP bitmap, float shadow_clip,
                                           float highlight_clip, std::int32_t mode) {
  if (mode == 1) {
    return Count_New_Bitmap(
        Create_Contrast_Optimized_Bitmap_CPP(bitmap, shadow_clip, highlight_clip));
  }
  if (mode != 2) return nullptr;
  Level_Table red{}, green{}, blue{};
  // Each channel gets its own clip levels, so the colour balance can shift. A histogram left empty
  // gives that channel the identity.
  const std::pair<std::int32_t, Level_Table*> channels[] = {
      {Component_Red, &red}, {Component_Green, &green}, {Component_Blue, &blue}};
  for (const auto& [component, table] : channels) {
    Histogram histogram{};
    const std::int32_t total = Compute_Component_Histogram(bitmap, component, histogram);
    Build_Stretch_Table(histogram, total, shadow_clip, highlight_clip, *table);
  }
  // The fourth table is the one used for a grey picture; the red table serves there.
  return Count_New_Bitmap(Create_RGB_Luminance_Table_Mapped_Bitmap_CPP(
      bitmap, Component_Red | Component_Green | Component_Blue, red.data(), green.data(),
      blue.data(), red.data()));
}

platform::HBITMAP Create_Component_Bitmap(platform::HBITMAP bitmap, std::int32_t component) {
  DIB_Bytes source;
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  if (!Prepare_DIB_Bytes(bitmap, source, width, height, bytes_per_pixel)) return nullptr;
  platform::DIBSECTION section{};
  platform::GetObject(bitmap, sizeof section, &section);
  // Only a bitmap with directly reachable bits can be read. The structure starts zeroed, so the
  // pointer is null unless GetObject fills it in.
  if (section.dsBm.bmBits == nullptr) return nullptr;
  // The copy takes as many bytes as the buffer holds, so it relies on Prepare_DIB_Bytes having
  // sized the buffer to the picture's bits.
  std::copy_n(static_cast<const std::uint8_t*>(section.dsBm.bmBits), source.bytes.size(),
              source.bytes.begin());

  platform::HBITMAP output = Create_Empty_Bitmap(width, height, 1);
  if (output == nullptr) return nullptr;
  DIB_Bytes grey;
  std::int32_t out_width = 0, out_height = 0, out_bytes = 0;
  // The loops index both buffers with the source's width and rows, so the sizes must agree. From
  // here on, each failure has to delete the new picture.
  if (!Prepare_DIB_Bytes(output, grey, out_width, out_height, out_bytes) || out_width != width ||
      grey.rows != source.rows) {
    Delete_Bitmap(output);
    return nullptr;
  }

  const bool separation = component == Component_Cyan || component == Component_Magenta ||
                          component == Component_Yellow || component == Component_Black;
  // Rebuilt on every call, so parameters changed since the last one take effect. A grey source is
  // copied as it is and needs no tables.
  if (separation && bytes_per_pixel == 3) Build_CMYK_Tables();
  const CMYK_Tables& tables = Current_CMYK_Tables();

  for (std::int32_t y = 0; y < source.rows; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (bytes_per_pixel == 1) {
        grey.at(x, y) = source.at(x, y);
        continue;
      }
      // A 24-bit DIB stores its pixels as blue, green, red.
      const std::int32_t b = source.at(3 * x, y);
      const std::int32_t g = source.at(3 * x + 1, y);
      const std::int32_t r = source.at(3 * x + 2, y);
      std::uint8_t out = 0;
      switch (component) {
        case Component_Red:
          out = static_cast<std::uint8_t>(r);
          break;
        case Component_Green:
          out = static_cast<std::uint8_t>(g);
          break;
        case Component_Blue:
          out = static_cast<std::uint8_t>(b);
          break;
        case Component_Luminance:
          out = static_cast<std::uint8_t>(RGB_Luminance(r, g, b));
          break;
        // A combined code such as 3, red with green, matches no case and is no ink, so the pixel
        // stays 0.
        default:
          if (separation) out = Separation(component, r, g, b, tables);
          break;
      }
      grey.at(x, y) = out;
    }
  }
  // The grey levels reach the new picture only here; once this succeeds, the caller owns the
  // handle.
  if (!Set_DIB_Bytes(output, output, grey)) {
    Delete_Bitmap(output);
    return nullptr;
  }
  return output;
}

}  // namespace korvo
