// Brushes of the editing view, as plain code: the brush record a stroke paints with (a weight
// mask around a hotspot), its builders (round brush, single-pixel brush, brush cut from a
// selection outline), the 16-bit effect mask a stroke accumulates into, and the geometry of
// the brush cursor's outline: how far the brush sticks out of the picture at a position and
// the outline cut to the picture by four straight lines, arcs of the round brush staying arcs.
// The weights themselves are the image library's.
//
// Masks are sized in 64 bits before anything is allocated. A mask the library could not take
// (a side beyond the Long range, or more elements than a bitmap section may hold) raises the
// runtime's error 7 "Out of memory", as does memory that cannot be had; the event boundary
// shows it and the brush or mask in hand stays as it was.
#pragma once

#include <cstdint>
#include <vector>

namespace korvo {

class zanGeometricSelection;

inline constexpr std::int32_t Pixel_Brush_Type = 0;
inline constexpr std::int32_t Round_Brush_Type = 1;
inline constexpr std::int32_t Selection_Brush_Type = 2;

struct Brush_Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The brush: Brush_Mask holds Brush_Width() x Brush_Height() weights (0-255) row by row from
// the top; the hotspot, the picture pixel under the cursor, is column Left_Extent and row
// Top_Extent of it. Points[0 .. Point_Count - 1] outline a selection brush, relative to the
// hotspot. A new record is a pixel brush with the single weight 0, so a stroke painted before
// any brush was chosen changes nothing.
struct Brush_Record {
  std::int32_t Brush_Type = Pixel_Brush_Type;
  std::uint8_t Opacity = 0;
  std::uint8_t Hardness = 0;
  std::int32_t Profile = 0;  // 1 round, 2 linear, 3 quadratic, 4 cubic fall-off
  std::vector<Brush_Point> Points = std::vector<Brush_Point>(1);
  std::int32_t Point_Count = 0;
  std::vector<std::uint8_t> Brush_Mask = std::vector<std::uint8_t>(1, 0);
  std::int32_t Radius = 0;  // round brushes only
  std::int32_t Left_Extent = 0, Top_Extent = 0, Right_Extent = 0, Bottom_Extent = 0;

  std::int32_t Brush_Width() const { return Left_Extent + Right_Extent + 1; }
  std::int32_t Brush_Height() const { return Top_Extent + Bottom_Extent + 1; }
};

// Mask and points back to one element each, no points.
void Clear_Brush(Brush_Record& Brush);
// Sizes Brush_Mask to Brush_Width x Brush_Height and fills it: a round brush through the
// library's weighted brush mask; a selection brush of 3 points or more through the polygon,
// then the polyline brush weights falling off towards the outline (fewer points leave zeros);
// a pixel brush gets the one weight Opacity. Raises error 7 when the mask is too large.
void Build_Brush_Mask(Brush_Record& Brush);
// A new round brush of the radius (0 for a negative one), all four extents the radius.
Brush_Record Make_Round_Brush(std::int32_t Radius, std::uint8_t Opacity, std::int32_t Profile,
                              std::uint8_t Hardness);
// A new single-pixel brush: profile 2, hardness 255, the one weight Opacity.
Brush_Record Make_Pixel_Brush(std::uint8_t Opacity);

// A selection brush from an outline given by its centre, its bounding box (outline point
// coordinates) and its points (x, y pairs, Point_Count of them): the hotspot is the centre
// cut to whole pixels, or the box's middle where the centre lies outside the box; the mask
// spans the box's whole pixels plus one column and one row. Returns the hotspot as picture
// column and row. Raises error 7 when the mask would be too large; Brush is then unchanged.
Brush_Point Build_Brush_From_Outline(float Center_X, float Center_Y, float Left, float Top,
                                     float Right, float Bottom,
                                     const std::vector<std::int32_t>& Points,
                                     std::int32_t Point_Count, std::uint8_t Opacity,
                                     std::int32_t Profile, std::uint8_t Hardness,
                                     Brush_Record& Brush);
// The same from a selection's centre, bounding box and outline.
Brush_Point Build_Brush_From_Selection(const zanGeometricSelection& Selection,
                                       std::uint8_t Opacity, std::int32_t Profile,
                                       std::uint8_t Hardness, Brush_Record& Brush);

// The effect mask a stroke accumulates into: one 16-bit weight per picture pixel, row by row
// from the top. It stays allocated from stroke to stroke.
struct Effect_Mask_State {
  std::vector<std::uint16_t> Effect_Mask;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Valid = false;
};
// Makes the mask Width x Height (a negative size counts as 0) when its size differs or it is
// not valid yet, then clears every weight to 0. Raises error 7 when it is too large.
void Reset_Effect_Mask(Effect_Mask_State& Mask, std::int32_t Width, std::int32_t Height);

// How many pixels of the brush stick out of the picture on each side, the larger of the two
// positions' cuts per side (pass one position twice for a single outline).
struct Brush_Clip_Margins {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
Brush_Clip_Margins Get_Brush_Clip_Margins(const Brush_Record& Brush, float X1, float Y1,
                                          float X2, float Y2, std::int32_t Image_Left,
                                          std::int32_t Image_Top, std::int32_t Image_Right,
                                          std::int32_t Image_Bottom);

// A vertex of an outline; Arc marks the edge arriving at it as an arc of the outline's circle.
struct Outline_Vertex {
  float U = 0;
  float V = 0;
  bool Arc = false;
};
// One pass of polygon clipping against the line u = Line: keeps u >= Line (Keep_Greater) or
// u <= Line, points on the line counting as inside; crossings of arc edges lie on the circle
// (Center_U, Center_V, Circle_Radius). Fewer than 3 vertices leave none.
void Clip_Outline_To_Line(float Line, bool Keep_Greater, std::vector<Outline_Vertex>& Vertices,
                          float Center_U, float Center_V, float Circle_Radius);
// The brush's outline relative to the hotspot's centre, cut by the margins: a round brush as
// four arcs of radius Radius + 0.5, a selection brush as its points; empty for a pixel brush,
// a selection brush of fewer than 3 points, or where fewer than 3 vertices remain.
std::vector<Outline_Vertex> Clipped_Brush_Outline(const Brush_Record& Brush,
                                                  const Brush_Clip_Margins& Margins);

// An outline as the brush cursor draws it: the vertices relative to its centre (X, Y) in
// picture coordinates, the radius of its arcs' circle, and its pen.
struct Placed_Outline {
  std::vector<Outline_Vertex> Vertices;
  float X = 0, Y = 0, Radius = 0;
  bool Solid = true;
};

}  // namespace korvo
