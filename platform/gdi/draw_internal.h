// Shared steps of the figure and path calls: which pixels a pen covers along points, and
// painting a figure's brush and pen sets so each pixel is written once.
#pragma once

#include <span>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/path_figures.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

// The pixels a pen paints: `on` in the pen colour, `off` (the gaps of styled pens in OPAQUE
// mode) in the background colour. A one-pixel pen along several segments draws segment by
// segment: `segments` then holds each segment's `on` pixels, in order, and a pixel where the
// segments cross is written once per segment (an R2_XORPEN polyline leaves its crossings as
// they were); `on` is their union.
struct PenSets {
  PixelSet on;
  PixelSet off;
  std::vector<PixelSet> segments;
};

// The drawable bounds of a DC (empty for recording DCs).
RECT draw_limit(const Dc& dc);
// The selected pen along pixel points as one call (closed: back to the first point).
PenSets stroke(const Dc& dc, std::span<const POINT> points, bool closed, const RECT& limit);
// The selected pen along flattened 28.4 figures.
PenSets stroke_fixed(const Dc& dc, const Figures& figures, const RECT& limit);
// Paints the brush set with the selected brush, then the pen sets over it, all through the
// DC's ROP2: a pixel in both is written twice, so an R2_XORPEN figure shows its outline where
// it crosses the inside in brush ^ pen. Callers whose brush must stay clear of the pen take the
// pen's pixels out of the brush set first.
void paint_figure(Dc& dc, const PixelSet& brush, const PenSets& pen);
// The brush set less every pixel the pen paints.
PixelSet brush_clear_of_pen(const PixelSet& brush, const PenSets& pen);
// Hands a figure to the DC's recorder with the selected pen and brush.
void record(const Dc& dc, FigureRecord::Shape shape, std::vector<POINT> points, bool pen,
            bool brush);
bool has_brush(const Dc& dc);

}  // namespace platform::gdi
