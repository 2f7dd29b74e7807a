// Text rendering: a laid-out paragraph put on a device context as glyph paths filled in each
// run's colour and outlined with its outline pen, or its selection highlight as inverted
// quadrilaterals, or only the region either covers; and a paragraph rendered smoothly into a
// layer of its host picture by drawing it n times larger over an enlarged copy of the picture
// area, band by band, and reducing the result. Module procedures without state.
//
// Lines hold picture pixels; the transform list maps them to the device (the view transform
// for the screen, a scale for the enlargement, nothing for a picture bitmap). Drawing measures
// each run again on the device and stores the offsets as drawn, in picture pixels, into the
// lines' Position_X, so hit tests after a zoom change use what is shown. Every font, pen,
// brush, region, DC and bitmap made in a call is deleted in it, except a region handed back.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/geometry.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"
#include "rich_text/text_records.h"

namespace korvo {

class zanPicture;

inline constexpr std::int32_t Render_Highlight = 1;
inline constexpr std::int32_t Render_Text = 2;

// A box in picture pixels; -1 in all four fields (or, for a box handed back by the smoothed
// rendering, right below left) means nothing.
struct Text_Bounds {
  std::int32_t Left = -1;
  std::int32_t Top = -1;
  std::int32_t Right = -1;
  std::int32_t Bottom = -1;
  friend bool operator==(const Text_Bounds&, const Text_Bounds&) = default;
};

// Draws the places from range_start to range_end (in order, both in the runs) of every line:
// mode 1 inverts a quadrilateral along each line, widened by a pixel on every side (a caret, an
// empty range, is 2 pixels wide), turned with the line; mode 2 draws the text as paths with
// each run's brush and pen. With region_only nothing is painted and the region covered comes
// back in `region` (the caller deletes it; null when nothing was covered); in mode 2 it holds
// only the runs that reach the DC's visible area, the region serving that DC; otherwise `region`
// comes back null. With want_bounds, `bounds` receives the box of what was drawn (grown by the
// widest pen) in picture pixels, -1 in all four when nothing was. `widest` receives the largest
// last offset of the lines drawn in mode 2. Nothing for a null DC, no runs, no lines or
// another mode. A run whose font cannot be made is left undrawn.
void Render_Paragraph(platform::HDC dc, std::span<const Transform_Entry> transform,
                      float text_scale, std::int32_t mode, std::span<const Text_Run> runs,
                      std::span<Text_Line> lines, const Caret_Position& range_start,
                      const Caret_Position& range_end, float scalex, bool region_only,
                      platform::HRGN& region, bool want_bounds, Text_Bounds& bounds,
                      std::int32_t& widest);

// Renders the whole paragraph smoothed by `factor` (held to 1 .. 16) into the destination
// layer of `picture`, after restoring from the source layer the area the text covered before
// (old_bounds, one pixel wider on every side). A missing destination layer is made as a copy
// of the source. The text is smoothed only inside the picture, band by band: each band of
// `band_rows` rows of the text's box (0: as many as keep a band's copy, enlargement and
// reduction within 24 MiB, at least one) is copied from the source, enlarged, drawn on with
// the runs that reach it and reduced into its rows, so the memory taken does not grow with
// the box, and the pixels are those of enlarging the whole box at once. A band that cannot be
// made (past the section limit, or without memory) is tried again at half its height; only
// where not even a band of one row can be made is the rest of the text drawn unsmoothed.
// new_bounds receives what the text covers now (right below left when nothing), union_bounds
// the area the caller repaints. Nothing without a picture.
void Render_Paragraph_Antialiased(zanPicture* picture, std::int32_t source_layer,
                                  std::int32_t destination_layer, std::int32_t factor,
                                  std::span<const Text_Run> runs, std::span<Text_Line> lines,
                                  const Text_Bounds& old_bounds, Text_Bounds& new_bounds,
                                  Text_Bounds& union_bounds, float scalex, std::int32_t& widest,
                                  std::int32_t band_rows = 0);

}  // namespace korvo
