// The font engine under the text calls: font files opened with FreeType, scaled by the
// Windows metric rule, with whole-pixel advances per code point, unhinted glyph coverage and
// glyph outlines. Every size comes from the font file's own tables, so the same text
// measures the same on every machine that has the same font files.
//
// Scaling: a positive height is the cell height (winAscent + winDescent of the OS/2 table), a
// negative one the em height; a width scales the glyphs horizontally so that the average
// character (xAvgCharWidth) becomes that many pixels wide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

// What selects a realised font: the resolved file and the size.
struct FontRequest {
  std::string face;  // as the caller names it (aliases resolve inside)
  int height = 0;    // > 0 cell height, < 0 em height, 0 the default size
  int width = 0;     // 0 natural, else the average character width in pixels
  bool bold = false;
  bool italic = false;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Whole-pixel metrics of a realised font.
struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int weight = 400;
  bool fixed_pitch = false;
  bool serif = false;
  BYTE charset = 0;
  // Underline and strike-out bars: top row relative to the baseline (down positive), height.
  int underline_offset = 1;
  int underline_thickness = 1;
  int strikeout_offset = -3;
  int strikeout_thickness = 1;
};

// A glyph's 8-bit coverage: `width` x `height` bytes, row by row from the top; its top-left
// pixel is (left, top) in the DC's pixels.
struct GlyphCoverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

// Where and how a run of glyphs is placed: `origin` is the pen position of the first glyph on
// the baseline, in pixel-corner coordinates (pixel (x, y) covers [x, x + 1) x [y, y + 1));
// `angle` turns the baseline counter-clockwise on the screen, in radians.
struct GlyphPlacement {
  double origin_x = 0;
  double origin_y = 0;
  double angle = 0;
};

class RealizedFont {
 public:
  ~RealizedFont();
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;

  const FontMetrics& metrics() const { return metrics_; }
  const std::string& family() const { return family_; }
  const std::string& file() const { return file_; }
  // The em height in pixels (not rounded) and the horizontal stretch (1 for natural width).
  double em_pixels() const;
  double stretch() const;

  // The whole-pixel advance of a code point (its glyph's unhinted advance, rounded half to
  // even); a code point the face lacks takes the fallback face's glyph, else the missing glyph.
  int advance(char32_t cp) const;

  // The coverage of a code point's glyph with its pen position at `at`, limited to the pixels
  // inside `limit` (nothing outside it is rendered or allocated).
  GlyphCoverage coverage(char32_t cp, const GlyphPlacement& at, const RECT& limit) const;

  // The glyph's outline as closed figures in 28.4 pixel-centre coordinates (the point (x, y)
  // is the centre of pixel (x, y)), appended to points/types as GetPath gives them.
  void outline(char32_t cp, const GlyphPlacement& at, std::vector<FixedPoint>& points,
               std::vector<BYTE>& types) const;

 private:
  struct Impl;
  explicit RealizedFont(std::unique_ptr<Impl> impl);
  friend std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request);

  std::unique_ptr<Impl> impl_;
  FontMetrics metrics_;
  std::string family_;
  std::string file_;
};

// The realised font for a request (shared while the same request is in use); null when no
// font file can be opened at all.
std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request);

// 2 for a symbol font (its characters sit in the symbol area of the character map), else 0.
BYTE file_charset(std::string_view face);

}  // namespace platform::gdi
