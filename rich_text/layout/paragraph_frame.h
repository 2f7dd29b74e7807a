// The paragraph frame of a text object and its handles: where each element of the control box
// lies, which element a point of the picture falls on, and what dragging an element does to
// the paragraph. Module procedures without state.
//
// Geometry is in frame coordinates: origin at the frame's top-left corner, x along the
// (turned) lines, y down, in picture pixels. The paragraph transform (paragraph_layout.h) maps
// them onto the picture and the view transform below onto the host control. Handles keep a
// size fixed in screen pixels: 6 pixels deep, hit within 3 pixels, converted into picture
// pixels through the view transform (without one, a picture pixel is a screen pixel). The
// handles sit on the anchor's side of the frame: left when orgpx <= 0.5, else right; top when
// orgpy <= 0.5, else bottom.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry.h"
#include "rich_text/text_records.h"

namespace korvo {

class zanPicture;

// Frame element kinds, as Active_Element stores them.
inline constexpr std::int32_t Frame_Text_Area = 1;
inline constexpr std::int32_t Frame_Anchor = 2;
inline constexpr std::int32_t Frame_Anchor_Corner = 3;
inline constexpr std::int32_t Frame_Horizontal_Strip = 4;
inline constexpr std::int32_t Frame_Vertical_Strip = 5;
inline constexpr std::int32_t Frame_Scale_Tick = 6;
inline constexpr std::int32_t Frame_Leading_Tick = 7;
inline constexpr std::int32_t Frame_Far_Horizontal_Edge = 8;
inline constexpr std::int32_t Frame_Far_Vertical_Edge = 9;
inline constexpr std::int32_t Frame_Horizontal_Turning_Line = 10;
inline constexpr std::int32_t Frame_Vertical_Turning_Line = 11;

// Element shapes.
inline constexpr std::int32_t Frame_Shape_Point = 1;
inline constexpr std::int32_t Frame_Shape_Segment = 2;
inline constexpr std::int32_t Frame_Shape_Rectangle = 3;

// Picture coordinates to the host control's pixels: the zoom centre to the origin, scaled by
// the zoom ratio, then to the centre's control position. Returns its record count, 3, or 0
// (and an empty list) without a picture.
std::int32_t Build_View_Transform(const zanPicture* picture, std::vector<Transform_Entry>& list);

// The element's points in frame coordinates and its shape. The view transform only sizes the
// handles; the turning lines end at (Drag_X, Drag_Y) brought into the frame. Kinds outside
// 1 .. 11 leave the outputs unchanged.
void Get_Frame_Element(std::span<const Transform_Entry> view, const Paragraph_Attributes& attributes,
                       std::int32_t kind, float& x1, float& y1, float& x2, float& y2,
                       std::int32_t& shape);

// Whether the frame point (x, y) lies on the element: within the tolerance of a point (a square)
// or a segment, inside a rectangle (edges included, corners in any order); the turning lines
// are hit anywhere within the tolerance of the horizontal or vertical line through the anchor.
bool Hit_Frame_Element(std::span<const Transform_Entry> view, const Paragraph_Attributes& attributes,
                       std::int32_t kind, float x, float y);

// The element under a picture point, 0 when none. Ticks and edges are tried first, then the
// text area, the corner and the strips, then the turning lines: 6, 7, 8, 9, 1, 3, 4, 5, 10, 11.
// The picture (may be null) gives the view transform.
std::int32_t Find_Frame_Element(const zanPicture* picture, const Paragraph_Attributes& attributes,
                                float x, float y);

// Applies a mouse move from the old to the new picture point to the element in Active_Element:
// a turning line turns the paragraph (Shift: to quarter turns); a strip moves it; the far
// vertical edge sets the wrap width; the scale tick `scalex` (Shift: 1); the far horizontal
// edge scales every run's size and the width with the height; the leading tick sets the
// height and spreads it as leading over three or more lines (Shift: no leading, height kept);
// the anchor corner moves the anchor inside the frame while the text stays where it is. Bit 0
// of `shift` is Shift. `width_changed` is true after a width-edge drag; `text_moved` is false
// only after an anchor-corner drag. Results saturate at the Long range.
void Drag_Frame_Element(Paragraph_Attributes& attributes, std::span<Text_Run> runs,
                        std::span<const Text_Line> lines, float old_x, float old_y,
                        std::int32_t shift, float new_x, float new_y, bool& width_changed,
                        bool& text_moved);

}  // namespace korvo
