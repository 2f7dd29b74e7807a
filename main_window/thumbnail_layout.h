// The thumbnail view's geometry in twips, apart from any control: square cells of 1920 twips
// in rows, a gap between them, the row shown at the top, the hit test from a point to a
// picture index, and the fitting of the scroll bar. A box smaller than one cell still has one
// cell per row and one visible row, so nothing divides by zero.
#pragma once

#include <cstdint>

namespace korvo {

inline constexpr std::int32_t Thumbnail_Cell_Size = 1920;

struct Scroll_Bar_Setting {
  std::int32_t Max = 0;
  std::int32_t Large_Change = 1;
  std::int32_t Value = 0;
};

class Thumbnail_Layout {
 public:
  // One screen pixel in twips, horizontally and vertically (15 at 96 dots per inch).
  Thumbnail_Layout(float pixel_x = 15, float pixel_y = 15);

  float Pixel_X() const { return pixel_x_; }
  float Pixel_Y() const { return pixel_y_; }
  std::int32_t Thumbnail_Cell_Gap = 0;
  std::int32_t Thumbnails_Per_Row = 1;
  std::int32_t Thumbnail_Rows_Visible = 1;
  std::int32_t Thumbnail_Top_Row = 0;

  std::int32_t Pitch() const { return Thumbnail_Cell_Size + Thumbnail_Cell_Gap; }
  // From the box's inner size in twips.
  void Set_Thumbnail_Geometry(double inner_width, double inner_height);
  // Corners of the cell square at a position (1-based on screen); -1 when the position is
  // outside 1 .. picture_count (+ 1 with allow_extra).
  std::int32_t Return_Thumbnail_Left(std::int32_t pos, std::int32_t picture_count,
                                     bool allow_extra) const;
  std::int32_t Return_Thumbnail_Top(std::int32_t pos, std::int32_t picture_count,
                                    bool allow_extra) const;
  // The screen position of a picture index, and whether it is on screen.
  std::int32_t Position_Of(std::int32_t index) const;
  bool On_Screen(std::int32_t index) const;
  // The picture index under a point (whole twips in the box), or -1.
  std::int32_t Return_Thumbnail_Hit(std::int32_t x, std::int32_t y, std::int32_t picture_count,
                                    bool allow_extra) const;
  void Set_Thumbnail_Top_Row(std::int32_t row, std::int32_t picture_count);
  // Clamps the top row to the list and gives the bar's maximum, large change and value.
  Scroll_Bar_Setting Fit_Scroll_Bar(std::int32_t picture_count);
  // Scrolls so that the picture's row is on screen (does not fit the bar).
  void Show_Thumbnail_Index(std::int32_t index, std::int32_t picture_count);

 private:
  std::int32_t Total_Rows(std::int32_t picture_count) const;
  float pixel_x_, pixel_y_;
};

}  // namespace korvo
