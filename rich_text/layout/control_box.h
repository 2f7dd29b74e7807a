// The control box of a text object on the screen: the frame, its handle strips with the ruler
// of the caret line and the marks of the line starts, the anchor corner, the anchor cross and
// the element being dragged, built as one region of a DC and shown by inverting it, so that
// showing it a second time removes it. Every pen, path and region made here is deleted before
// the call returns (except the region handed back with region_only).
#pragma once

#include <cstdint>
#include <span>

#include "foundation/geometry.h"
#include "platform/core/handles.h"
#include "rich_text/text_records.h"

namespace korvo {

// Builds the control box through the paragraph transform and `view` (picture to DC pixels) as
// a region of `dc`. With region_only the region is handed back in `region` (the caller deletes
// it); otherwise it is inverted on the DC, deleted, and `region` is left null. The ruler is
// drawn for `caret_line` (1-based, held to the lines there are). Active_Element decides which
// handle is shown solid (the horizontal strip with its ruler cut out for 6, the vertical strip
// with its line marks cut out for 7, the anchor corner for 3) and which element being dragged
// is added (8 and 9 with a 3-pixel pen, 10 and 11 with a 1-pixel pen). Nothing for a null DC.
// Every figure is cut to the DC's visible area widened by a margin, so a paragraph far off the
// view, or turned and thousands of pixels wide, costs what the view's size allows; the region
// then holds the visible part of the box (and a rim around it), nothing farther out.
void Build_Control_Box_Region(platform::HDC dc, std::span<const Transform_Entry> view,
                              const Paragraph_Attributes& attributes,
                              std::span<const Text_Line> lines, std::int32_t caret_line,
                              bool region_only, platform::HRGN& region);

// Adds a line, or a closed rectangle with its corners in the order (x1, y1), (x2, y1),
// (x2, y2), (x1, y2), to the DC's open path, each point carried through `transform` and
// rounded to whole pixels.
void Draw_Transformed_Line(platform::HDC dc, std::span<const Transform_Entry> transform, float x1,
                           float y1, float x2, float y2);
void Draw_Transformed_Rectangle(platform::HDC dc, std::span<const Transform_Entry> transform,
                                float x1, float y1, float x2, float y2);

// Turns the DC's path into a region: stored in `region` when that is null, else combined into
// it by `combine_mode` (RGN_OR, RGN_XOR, ...) and deleted.
void Add_Path_To_Region(platform::HDC dc, platform::HRGN& region, int combine_mode);

}  // namespace korvo
