/*
 * Turns brush settings into a weight mask, and fits that brush to the image edge for a stroke. A
 * round, pixel or selection brush is described by extents around a centre pixel, and
 * Build_Brush_Mask fills the mask from those fields, so the builders call it last. For a stroke,
 * Get_Brush_Clip_Margins measures how far the brush hangs over the image, and
 * Clipped_Brush_Outline takes those margins and cuts the outline to match. Sizes are computed in
 * 64 bits and checked before allocation, and a size that cannot be held ends in one runtime error.
 */
#include "edit_view/brush.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "foundation/geometry.h"
#include "imagelib/exports/pelorix.h"
#include "picture_model/geometric_selection.h"
#include "platform/core/bitmap.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

constexpr std::int32_t Library_Boolean_True = -1;
constexpr std::int32_t New_Selection_Operation = 1;

// Whole part towards minus infinity, kept far inside the 64-bit range so sums cannot wrap.
std::int64_t Whole(double value) {
  // std::clamp would let NaN through, and converting it to an integer is undefined. Two clamped
  // results add up to at most 8e18, which still fits in 64 bits.
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::floor(value), -4.0e18, 4.0e18));
}

std::int32_t Saturate_32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool Fits_32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

[[noreturn]] void Out_Of_Memory() { throw platform::rt::RuntimeError(7); }

// The elements of a Width x Height mask, checked as the image library checks them: each side
// within the Long range and no more elements than a bitmap section may hold.
std::size_t Mask_Elements(std::int64_t Width, std::int64_t Height) {
  // Testing the sides first keeps the product below 2^62, so the multiplication cannot wrap. A
  // zero side passes and gives zero elements.
  if (Width < 0 || Height < 0 || Width > std::numeric_limits<std::int32_t>::max() ||
      Height > std::numeric_limits<std::int32_t>::max())
    Out_Of_Memory();
  const std::uint64_t elements = static_cast<std::uint64_t>(Width) * static_cast<std::uint64_t>(Height);
  if (elements > platform::kMaxSectionBytes) Out_Of_Memory();
  return static_cast<std::size_t>(elements);
}

// Reports both a failed allocation and a length beyond the vector's limit as the same runtime
// error, so callers handle one kind of failure.
template <class T>
std::vector<T> Zeroed(std::size_t elements) {
  try {
    return std::vector<T>(elements, T{0});
  } catch (const std::bad_alloc&) {
    Out_Of_Memory();
  } catch (const std::length_error&) {
    Out_Of_Memory();
  }
}

}  // namespace

// Mask and points keep one zero element each, so neither vector is empty; Point_Count, not the
// vector's size, says that there are no points. Type, extents and radius stay as they were.
void Clear_Brush(Brush_Record& Brush) {
  Brush.Brush_Mask.assign(1, 0);
  Brush.Points.assign(1, Brush_Point{});
  Brush.Point_Count = 0;
}

// Reads type, extents, opacity, profile, hardness and points, so all must be set beforehand. For
// round and selection brushes the new mask is stored at the very end, so an error on the way
// leaves the old one in place.
void Build_Brush_Mask(Brush_Record& Brush) {
  // The 1 is the centre pixel: extents of 3 and 3 give a width of 7. Widening comes before the
  // sum, which could overflow 32 bits.
  const std::int64_t width = std::int64_t{Brush.Left_Extent} + Brush.Right_Extent + 1;
  const std::int64_t height = std::int64_t{Brush.Top_Extent} + Brush.Bottom_Extent + 1;
  if (Brush.Brush_Type == Pixel_Brush_Type) {
    Brush.Brush_Mask.assign(1, Brush.Opacity);
    return;
  }
  // Starts at zero and stays so for a selection brush with fewer than three points, which encloses
  // no area.
  std::vector<std::uint8_t> mask = Zeroed<std::uint8_t>(Mask_Elements(width, height));
  const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
  if (Brush.Brush_Type == Round_Brush_Type) {
    // The call gets the radius but neither w nor h, so the extents must agree with the radius, as
    // Make_Round_Brush sets them.
    Calculate_Weighted_Brush_Mask_CPP(mask.data(), Brush.Radius, Brush.Hardness, Brush.Opacity,
                                      Brush.Profile);
  } else if (Brush.Brush_Type == Selection_Brush_Type && Brush.Point_Count > 2) {
    // Guards against a Point_Count larger than the stored points.
    const std::int32_t n =
        std::min<std::int32_t>(Brush.Point_Count, static_cast<std::int32_t>(Brush.Points.size()));
    std::vector<std::int32_t> coordinates;
    coordinates.reserve(2 * static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      // Points are relative to the centre while the mask starts at its top left corner: with
      // Left_Extent 4, X = -4 becomes column 0.
      coordinates.push_back(Saturate_32(std::int64_t{Brush.Points[i].X} + Brush.Left_Extent));
      coordinates.push_back(Saturate_32(std::int64_t{Brush.Points[i].Y} + Brush.Top_Extent));
    }
    // The three calls work in place on one buffer and depend on their order: fill the outline with
    // flags, turn the flags into weights, then shape the weights by distance settings, opacity and
    // profile.
    Calculate_Mask_From_Polyline_CPP(coordinates.data(), n, mask.data(), w, h,
                                     New_Selection_Operation, Library_Boolean_True);
    Convert_Flag_Mask_To_Weighted_Mask_CPP(mask.data(), w, h, 1, 0, 0);
    Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), w, h, coordinates.data(),
                                                          n, Brush.Left_Extent, Brush.Top_Extent,
                                                          Brush.Hardness, Brush.Opacity,
                                                          Brush.Profile);
  }
  Brush.Brush_Mask = std::move(mask);
}

Brush_Record Make_Round_Brush(std::int32_t Radius, std::uint8_t Opacity, std::int32_t Profile,
                              std::uint8_t Hardness) {
  Brush_Record brush;
  brush.Brush_Type = Round_Brush_Type;
  // A negative radius becomes 0, which gives a mask of one pixel.
  brush.Radius = std::max<std::int32_t>(Radius, 0);
  brush.Left_Extent = brush.Top_Extent = brush.Right_Extent = brush.Bottom_Extent = brush.Radius;
  brush.Opacity = Opacity;
  brush.Profile = Profile;
  brush.Hardness = Hardness;
  Build_Brush_Mask(brush);
  return brush;
}

Brush_Record Make_Pixel_Brush(std::uint8_t Opacity) {
  Brush_Record brush;
  brush.Brush_Type = Pixel_Brush_Type;
  brush.Profile = 2;
  brush.Hardness = 255;
  brush.Opacity = Opacity;
  Build_Brush_Mask(brush);
  return brush;
}

// Points holds x, y pairs in the same coordinates as the box. Returns the centre really used,
// which can differ from the one passed in. The result is built in a local record, so an error
// leaves the caller's Brush unchanged.
Brush_Point Build_Brush_From_Outline(float Center_X, float Center_Y, float Left, float Top,
                                     float Right, float Bottom,
                                     const std::vector<std::int32_t>& Points,
                                     std::int32_t Point_Count, std::uint8_t Opacity,
                                     std::int32_t Profile, std::uint8_t Hardness,
                                     Brush_Record& Brush) {
  std::int64_t cx = Whole(Center_X), cy = Whole(Center_Y);
  const std::int64_t l = Whole(Left), t = Whole(Top);
  // Right and bottom get one extra unit. Left 10, Right 19 and centre 14.6 give l = 10, r = 20, cx
  // = 14, so the extents are 4 and 6 and the mask is 11 wide.
  const std::int64_t r = Whole(Right) + 1, b = Whole(Bottom) + 1;
  // The middle of the box, rounded down also for negative sums.
  const auto middle = [](std::int64_t a, std::int64_t z) { return Whole((double(a) + double(z)) / 2); };
  if (cx < l || cx > r) cx = middle(l, r);
  if (cy < t || cy > b) cy = middle(t, b);

  Brush_Record brush;
  // Radius is carried over from the caller's brush; the other fields are set anew.
  brush.Radius = Brush.Radius;
  brush.Brush_Type = Selection_Brush_Type;
  const std::int64_t extents[] = {cx - l, cy - t, r - cx, b - cy};
  for (std::int64_t e : extents)
    if (!Fits_32(e)) Out_Of_Memory();
  brush.Left_Extent = static_cast<std::int32_t>(extents[0]);
  brush.Top_Extent = static_cast<std::int32_t>(extents[1]);
  brush.Right_Extent = static_cast<std::int32_t>(extents[2]);
  brush.Bottom_Extent = static_cast<std::int32_t>(extents[3]);
  // The mask's size is checked before the points are copied.
  Mask_Elements(std::int64_t{brush.Left_Extent} + brush.Right_Extent + 1,
                std::int64_t{brush.Top_Extent} + brush.Bottom_Extent + 1);

  // Two values make a point, so an odd last value is ignored, and a negative or too large count is
  // brought into range.
  const std::int32_t n = std::clamp<std::int32_t>(
      Point_Count, 0, static_cast<std::int32_t>(Points.size() / 2));
  if (n > 0) {
    brush.Points.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      brush.Points[i].X = Saturate_32(Points[2 * static_cast<std::size_t>(i)] - cx);
      brush.Points[i].Y = Saturate_32(Points[2 * static_cast<std::size_t>(i) + 1] - cy);
    }
  }
  brush.Point_Count = n;
  brush.Opacity = Opacity;
  brush.Profile = Profile;
  brush.Hardness = Hardness;
  Build_Brush_Mask(brush);
  Brush = std::move(brush);
  return Brush_Point{static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
}

Brush_Point Build_Brush_From_Selection(const zanGeometricSelection& Selection,
                                       std::uint8_t Opacity, std::int32_t Profile,
                                       std::uint8_t Hardness, Brush_Record& Brush) {
  float cx = 0, cy = 0, l = 0, t = 0, r = 0, b = 0;
  Selection.GetSelectionCenter(cx, cy);
  Selection.GetSelectionBoundingBox(l, t, r, b);
  std::vector<std::int32_t> points;
  const std::int32_t n = Selection.ReturnSelectionPoints(points);
  return Build_Brush_From_Outline(cx, cy, l, t, r, b, points, n, Opacity, Profile, Hardness,
                                  Brush);
}

// Keeps the buffer when the size is unchanged and the mask is valid. Otherwise the new buffer is
// allocated before any field changes, so a failure leaves the old state whole.
void Reset_Effect_Mask(Effect_Mask_State& Mask, std::int32_t Width, std::int32_t Height) {
  Width = std::max<std::int32_t>(Width, 0);
  Height = std::max<std::int32_t>(Height, 0);
  if (Width != Mask.Width || Height != Mask.Height || !Mask.Valid) {
    std::vector<std::uint16_t> weights = Zeroed<std::uint16_t>(Mask_Elements(Width, Height));
    Mask.Effect_Mask = std::move(weights);
    Mask.Width = Width;
    Mask.Height = Height;
    Mask.Valid = true;
  }
  // Needed for a reused buffer, which still holds the weights of its last use.
  Clear_Effect_Mask_CPP(Mask.Effect_Mask.data(), Mask.Width, Mask.Height);
}

// Gives, for each side, the larger overhang of the two stroke ends. With Image_Left 0, Left_Extent
// 5 and ends at x = 2 and x = 10, the overhangs are 3 and 0, so the left margin is 3. Image_Right
// and Image_Bottom are the last positions inside.
Brush_Clip_Margins Get_Brush_Clip_Margins(const Brush_Record& Brush, float X1, float Y1,
                                          float X2, float Y2, std::int32_t Image_Left,
                                          std::int32_t Image_Top, std::int32_t Image_Right,
                                          std::int32_t Image_Bottom) {
  const auto cut_low = [](std::int64_t position, std::int64_t limit) {
    return position < limit ? limit - position : 0;
  };
  const auto cut_high = [](std::int64_t position, std::int64_t limit) {
    return position > limit ? position - limit : 0;
  };
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  for (const auto& [px, py] : {std::pair{X1, Y1}, std::pair{X2, Y2}}) {
    const std::int64_t x = Whole(px), y = Whole(py);
    left = std::max(left, cut_low(x, std::int64_t{Image_Left} + Brush.Left_Extent));
    top = std::max(top, cut_low(y, std::int64_t{Image_Top} + Brush.Top_Extent));
    right = std::max(right, cut_high(x, std::int64_t{Image_Right} - Brush.Right_Extent));
    bottom = std::max(bottom, cut_high(y, std::int64_t{Image_Bottom} - Brush.Bottom_Extent));
  }
  return {Saturate_32(left), Saturate_32(top), Saturate_32(right), Saturate_32(bottom)};
}

// Cuts a closed outline against one line of constant U, keeping vertex order; vertices on the line
// are kept. A vertex's Arc flag describes the edge that arrives at it, not the one that leaves.
void Clip_Outline_To_Line(float Line, bool Keep_Greater, std::vector<Outline_Vertex>& Vertices,
                          float Center_U, float Center_V, float Circle_Radius) {
  const std::size_t n = Vertices.size();
  if (n < 3) {
    Vertices.clear();
    return;
  }
  const auto inside = [&](const Outline_Vertex& p) {
    return Keep_Greater ? p.U >= Line : p.U <= Line;
  };
  std::vector<Outline_Vertex> kept;
  // The crossing of the edge from `from` to `to` with the line, the arc test by `to`'s flag.
  const auto cross = [&](const Outline_Vertex& from, const Outline_Vertex& to) {
    if (to.Arc) {
      const double du = double(Center_U) - double(Line);
      const double s = std::sqrt(std::max(0.0, double(Circle_Radius) * Circle_Radius - du * du));
      // An arc meets the line both above and below the centre; the half holding both ends of the
      // edge picks the right crossing.
      const bool lower = to.V >= Center_V && from.V >= Center_V;
      // When the edge leaves the kept side, the piece up to the crossing is still arc. When it
      // enters, the crossing is reached along the cutting line, so it is straight, and the vertex
      // after it keeps its own flag.
      kept.push_back({Line, static_cast<float>(lower ? Center_V + s : Center_V - s), !inside(to)});
      return;
    }
    if (to.U == from.U) return;
    float v = 0;
    Get_Line_Y_At_X(from.U, from.V, to.U, to.V, Line, v);
    kept.push_back({Line, v, false});
  };
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0 && inside(Vertices[k]) != inside(Vertices[k - 1])) cross(Vertices[k - 1], Vertices[k]);
    if (inside(Vertices[k])) kept.push_back(Vertices[k]);
  }
  // The loop skips the closing edge from the last vertex to the first; its crossing belongs at the
  // end of the list.
  if (!kept.empty() && inside(Vertices[n - 1]) != inside(Vertices[0])) cross(Vertices[n - 1], Vertices[0]);
  Vertices = std::move(kept);
}

// Returns the outline relative to the brush centre. It is empty for a pixel brush, for a selection
// with fewer than three points, and when the margins cut everything away.
std::vector<Outline_Vertex> Clipped_Brush_Outline(const Brush_Record& Brush,
                                                  const Brush_Clip_Margins& Margins) {
  std::vector<Outline_Vertex> outline;
  float left = 0, top = 0, right = 0, bottom = 0, rho = 0;
  if (Brush.Brush_Type == Round_Brush_Type) {
    // The half reaches the outer edge of the border pixels: radius 3 gives 3.5, a span of 7 like
    // the mask. The four vertices are the circle's extremes, joined by quarter arcs.
    rho = static_cast<float>(Brush.Radius) + 0.5f;
    outline = {{0, -rho, true}, {-rho, 0, true}, {0, rho, true}, {rho, 0, true}};
    left = static_cast<float>(Margins.Left) - rho;
    top = static_cast<float>(Margins.Top) - rho;
    right = rho - static_cast<float>(Margins.Right);
    bottom = rho - static_cast<float>(Margins.Bottom);
  } else if (Brush.Brush_Type == Selection_Brush_Type && Brush.Point_Count >= 3) {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(Brush.Point_Count), Brush.Points.size());
    for (std::size_t i = 0; i < n; ++i)
      outline.push_back({static_cast<float>(Brush.Points[i].X),
                         static_cast<float>(Brush.Points[i].Y), false});
    // The extra 1 puts the uncut line one unit outside the leftmost point. Right and bottom need
    // none, because Build_Brush_From_Outline already added it to those extents.
    left = static_cast<float>(std::int64_t{Margins.Left} - Brush.Left_Extent - 1);
    top = static_cast<float>(std::int64_t{Margins.Top} - Brush.Top_Extent - 1);
    right = static_cast<float>(std::int64_t{Brush.Right_Extent} - Margins.Right);
    bottom = static_cast<float>(std::int64_t{Brush.Bottom_Extent} - Margins.Bottom);
  } else {
    return outline;
  }
  // The clipper cuts along U alone, so swapping the axes lets it cut top and bottom too. Four
  // swaps bring the outline back to its own axes.
  const auto exchange = [&outline] {
    for (Outline_Vertex& p : outline) std::swap(p.U, p.V);
  };
  Clip_Outline_To_Line(left, true, outline, 0, 0, rho);
  exchange();
  Clip_Outline_To_Line(top, true, outline, 0, 0, rho);
  exchange();
  Clip_Outline_To_Line(right, false, outline, 0, 0, rho);
  exchange();
  Clip_Outline_To_Line(bottom, false, outline, 0, 0, rho);
  exchange();
  if (outline.size() < 3) outline.clear();
  return outline;
}

}  // namespace korvo
