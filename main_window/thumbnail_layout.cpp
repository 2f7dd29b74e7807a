/*
 * Turns the box's inner size into whole columns and rows of cells, then maps between picture
 * indexes, screen positions and points. Thumbnails_Per_Row, Thumbnail_Rows_Visible and
 * Thumbnail_Top_Row are the shared state, so Set_Thumbnail_Geometry has to run before the other
 * results fit the real box. Indexes count from 1 over the whole list, positions from 1 at the top
 * row.
 */
#include "main_window/thumbnail_layout.h"

#include <algorithm>

#include "foundation/round_long.h"

namespace korvo {

Thumbnail_Layout::Thumbnail_Layout(float pixel_x, float pixel_y)
    : pixel_x_(pixel_x), pixel_y_(pixel_y) {
  // The integer halving drops the fraction: pixels of 15 by 15 give 301 / 2 = 150, so Pitch() is
  // 2070.
  Thumbnail_Cell_Gap = Round_Long(double{pixel_x} * 10 + double{pixel_y} * 10 + 1) / 2;
}

void Thumbnail_Layout::Set_Thumbnail_Geometry(double inner_width, double inner_height) {
  // A cell that fits only partly is not counted: a width of 10000 gives 10000 / 2070 = 4.
  Thumbnails_Per_Row = std::max(1, Round_Long(inner_width) / Pitch());
  Thumbnail_Rows_Visible = std::max(1, Round_Long(inner_height) / Pitch());
}

std::int32_t Thumbnail_Layout::Return_Thumbnail_Left(std::int32_t pos, std::int32_t picture_count,
                                                     bool allow_extra) const {
  if (pos < 1 || pos > picture_count + (allow_extra ? 1 : 0)) return -1;
  const std::int32_t column = (pos - 1) % Thumbnails_Per_Row;
  // Position 6 at 4 per row is column 1: 2070 + 75 + 15 = 2160. The extra pixel is added to the
  // left edge and not to the top.
  return Round_Long(static_cast<double>(column) * Pitch() + Thumbnail_Cell_Gap / 2 +
                    double{pixel_x_});
}

std::int32_t Thumbnail_Layout::Return_Thumbnail_Top(std::int32_t pos, std::int32_t picture_count,
                                                    bool allow_extra) const {
  if (pos < 1 || pos > picture_count + (allow_extra ? 1 : 0)) return -1;
  const std::int32_t row = (pos - 1) / Thumbnails_Per_Row;
  return row * Pitch() + Thumbnail_Cell_Gap / 2;
}

std::int32_t Thumbnail_Layout::Position_Of(std::int32_t index) const {
  // With 4 per row and top row 2, index 9 is position 1 and index 8 is position 0, which On_Screen
  // rejects.
  return index - Thumbnails_Per_Row * Thumbnail_Top_Row;
}

bool Thumbnail_Layout::On_Screen(std::int32_t index) const {
  const std::int32_t pos = Position_Of(index);
  return pos >= 1 && pos <= Thumbnails_Per_Row * Thumbnail_Rows_Visible;
}

std::int32_t Thumbnail_Layout::Return_Thumbnail_Hit(std::int32_t x, std::int32_t y,
                                                    std::int32_t picture_count,
                                                    bool allow_extra) const {
  const std::int32_t half = Thumbnail_Cell_Gap / 2;
  if (x <= half || y <= half) return -1;
  const std::int32_t column = x / Pitch();
  const std::int32_t row = (y - half) / Pitch();
  if (column < 0 || column > Thumbnails_Per_Row || row < 0 || row > Thumbnail_Rows_Visible - 1) {
    return -1;
  }
  // The 64-bit product cannot overflow before the range test. Top row 2, row 1 and column 0 at 4
  // per row give index 13.
  const std::int64_t index =
      (std::int64_t{Thumbnail_Top_Row} + row) * Thumbnails_Per_Row + column + 1;
  if (index < 1 || index > picture_count + (allow_extra ? 1 : 0)) return -1;
  return static_cast<std::int32_t>(index);
}

std::int32_t Thumbnail_Layout::Total_Rows(std::int32_t picture_count) const {
  // Rounds up: 9 pictures at 4 per row give 12 / 4 = 3 rows.
  return (picture_count + Thumbnails_Per_Row - 1) / Thumbnails_Per_Row;
}

void Thumbnail_Layout::Set_Thumbnail_Top_Row(std::int32_t row, std::int32_t picture_count) {
  if (row < 0) {
    Thumbnail_Top_Row = 0;
    return;
  }
  Thumbnail_Top_Row =
      std::min(row, std::max(Total_Rows(picture_count) - Thumbnail_Rows_Visible, 0));
}

Scroll_Bar_Setting Thumbnail_Layout::Fit_Scroll_Bar(std::int32_t picture_count) {
  const std::int32_t total = Total_Rows(picture_count);
  Scroll_Bar_Setting bar;
  if (total > Thumbnail_Rows_Visible) {
    // The top row can lie past the end after the list shrank or the box grew.
    if (Thumbnail_Top_Row > total - Thumbnail_Rows_Visible) {
      Thumbnail_Top_Row = std::max(total - Thumbnail_Rows_Visible, 0);
    }
    bar.Max = total - Thumbnail_Rows_Visible;
    // 3 visible rows page by 2, keeping one in view; 1 or 2 visible rows page by 1.
    bar.Large_Change = Thumbnail_Rows_Visible - 1 < 2 ? 1 : Thumbnail_Rows_Visible - 1;
    bar.Value = Thumbnail_Top_Row;
  } else {
    Thumbnail_Top_Row = 0;
  }
  return bar;
}

void Thumbnail_Layout::Show_Thumbnail_Index(std::int32_t index, std::int32_t picture_count) {
  if (index < 1 || index > picture_count) return;
  const std::int32_t row = (index - 1) / Thumbnails_Per_Row;
  if (index <= Thumbnails_Per_Row * Thumbnail_Top_Row) {
    Set_Thumbnail_Top_Row(row, picture_count);
  } else if (index > (Thumbnail_Rows_Visible + Thumbnail_Top_Row) * Thumbnails_Per_Row) {
    // Makes the picture's row the last visible one: index 9 at 4 per row is row 2, so with 2 rows
    // visible the top row becomes 1.
    Set_Thumbnail_Top_Row(row - Thumbnail_Rows_Visible + 1, picture_count);
  }
}

}  // namespace korvo
