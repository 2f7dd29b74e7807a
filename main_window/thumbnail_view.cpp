/*
 * Draws the list's visible pictures into the box and keeps the scroll bar and the layout's top row
 * in step. Resize recomputes the geometry, refits the bar and repaints; a bar movement sets the
 * top row and repaints. Refresh_Thumbnails clears the box and passes the pictures to
 * Draw_Thumbnail, which skips those off screen and finishes with the frame. Scroll_Bar_Ready is
 * lowered while the code itself changes the bar, so that those changes do not come back as
 * scrolling.
 */
#include "main_window/thumbnail_view.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_long.h"
#include "picture_ops/dib_access.h"
#include "platform/core/colors.h"
#include "platform/forms/wheel.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {

namespace {

// Refresh_Thumbnails makes this the box's BackColor, which Draw_Thumbnail_Frame later reads to
// paint a frame away.
constexpr std::uint32_t View_Back_Color = 0xC0C0C0;
constexpr platform::COLORREF Cell_Color = platform::RGB(179, 179, 179);
constexpr platform::COLORREF Frame_Color = platform::RGB(64, 64, 64);

// Draws into the box's persistent image and shows it when done.
class Box_DC {
 public:
  explicit Box_DC(platform::PictureBox& box)
      : hwnd_(box.surface_hwnd()), dc_(platform::GetDC(hwnd_)) {}
  ~Box_DC() {
    // GetDC can fail with null, and a window DC that was obtained has to be given back to the same
    // window.
    if (dc_ != nullptr) platform::ReleaseDC(hwnd_, dc_);
  }
  // A copy would release the same DC twice.
  Box_DC(const Box_DC&) = delete;
  Box_DC& operator=(const Box_DC&) = delete;
  platform::HDC get() const { return dc_; }

 private:
  platform::HWND hwnd_;
  platform::HDC dc_;
};

// FrameRect draws a border one unit wide and leaves the inside alone; FillRect covers the inside
// too. The brush is made and deleted on each call, so repeated drawing does not use up GDI
// handles.
void Fill(platform::HDC dc, const platform::RECT& rect, platform::COLORREF color, bool frame) {
  platform::HBRUSH brush = platform::CreateSolidBrush(color);
  if (frame) {
    platform::FrameRect(dc, &rect, brush);
  } else {
    platform::FillRect(dc, &rect, brush);
  }
  platform::DeleteObject(brush);
}

}  // namespace

Thumbnail_View::Thumbnail_View(platform::PictureBox& box, platform::VScrollBar& bar,
                               Picture_List& list)
    : box_(box),
      bar_(bar),
      list_(list),
      layout_(box.ScaleX(1, platform::vbPixels, platform::vbTwips),
              box.ScaleY(1, platform::vbPixels, platform::vbTwips)) {
  box_.Paint.connect([this] { Thumbnail_Picture_Paint(); });
  box_.Resize.connect([this] { Thumbnail_Picture_Resize(); });
  bar_.Change.connect([this] { Thumbnail_VScroll_Change(); });
  // Scroll comes while the thumb is dragged and Change when the value settles; both redraw from
  // the current value.
  bar_.Scroll.connect([this] { Thumbnail_VScroll_Change(); });
  bar_.GotFocus.connect([this] { Thumbnail_VScroll_GotFocus(); });
  // The wheel over the thumbnails presses the bar's arrows, a row per press.
  platform::add_wheel_bar(box_.hWnd(), bar_);
  // The layout starts at one cell per row and one row, so the real size is needed before the first
  // drawing.
  Set_Thumbnail_Geometry();
}

void Thumbnail_View::Set_Thumbnail_Geometry() {
  // The layout counts in twips, so the box's scale has to be twips as well.
  layout_.Set_Thumbnail_Geometry(box_.ScaleWidth(), box_.ScaleHeight());
}

void Thumbnail_View::Draw_Thumbnail(std::int32_t index) {
  if (!form_displayed_ || index < 1 || index > list_.Picture_Count || !layout_.On_Screen(index)) {
    return;
  }
  // The cell and its frame reach the screen in one repaint.
  const platform::Container::ShowBatch batch(box_);
  // The corners depend on the position on screen, not on the index in the list.
  const std::int32_t pos = layout_.Position_Of(index);
  const double left = layout_.Return_Thumbnail_Left(pos, list_.Picture_Count, false);
  const double top = layout_.Return_Thumbnail_Top(pos, list_.Picture_Count, false);
  // A bitmap that left the list's cache is asked for; the cell shows its frame until it comes.
  const Pinned_Bitmap pinned = list_.Pin_Shown_Working_Bitmap(index);
  // The pinned object stays in scope to the end of the method, so the raw handle is used only
  // while the pin is held.
  const platform::HBITMAP bitmap = pinned.get();
  std::int32_t width = 0, height = 0, bytes = 0;
  // The size tests also keep the divisions below from dividing by zero.
  if (bitmap != nullptr && Get_DIB_Format(bitmap, width, height, bytes) && width > 0 &&
      height > 0) {
    Box_DC dc(box_);
    // A 640 by 480 picture gives fx 1 and fy 0.75, so it is drawn 1920 by 1440 twips, starting 240
    // twips below the top of the square.
    const double fx = height > width ? double(width) / height : 1.0;
    const double fy = width > height ? double(height) / width : 1.0;
    const double cell = Thumbnail_Cell_Size;
    // The right and bottom edges of a RECT are exclusive, hence the last pixel plus 1. With 15
    // twips to a pixel, left 90 gives pixels 6 to 134, which is 128 wide.
    const platform::RECT square{Round_Long(box_.x_to_px(left)), Round_Long(box_.y_to_px(top)),
                                Round_Long(box_.x_to_px(left + cell - layout_.Pixel_X())) + 1,
                                Round_Long(box_.y_to_px(top + cell - layout_.Pixel_Y())) + 1};
    // Covers the old contents and leaves grey strips beside a picture that is not square.
    Fill(dc.get(), square, Cell_Color, false);
    platform::HDC source = platform::CreateCompatibleDC(dc.get());
    platform::HGDIOBJ old = platform::SelectObject(source, bitmap);
    platform::SetStretchBltMode(dc.get(), platform::COLORONCOLOR);
    platform::StretchBlt(dc.get(), Round_Long(box_.x_to_px(left + (cell - cell * fx) / 2)),
                         Round_Long(box_.y_to_px(top + (cell - cell * fy) / 2)),
                         Round_Long(box_.width_to_px(cell * fx)),
                         Round_Long(box_.height_to_px(cell * fy)), source, 0, 0, width, height,
                         platform::SRCCOPY);
    // The old bitmap goes back in before the DC is deleted, because a bitmap can be selected into
    // only one DC at a time.
    platform::SelectObject(source, old);
    platform::DeleteDC(source);
  }
  // Outside the bitmap test, so a cell still waiting for its picture shows whether it is selected.
  Draw_Thumbnail_Frame(index, list_.Return_Selected_Position(index) > 0);
}

void Thumbnail_View::Draw_Thumbnails(std::int32_t first, std::int32_t last) {
  // Only the rows on screen are drawn at all.
  const std::int32_t shown_before = layout_.Thumbnails_Per_Row * layout_.Thumbnail_Top_Row;
  const std::int32_t shown_last =
      shown_before + layout_.Thumbnails_Per_Row * layout_.Thumbnail_Rows_Visible;
  const platform::Container::ShowBatch batch(box_);
  // Draws the overlap of the two ranges. With 4 per row, top row 2 and 3 rows visible, a request
  // for 1 to 100 draws 9 to 20.
  for (std::int32_t i = std::max(first, shown_before + 1); i <= std::min(last, shown_last); ++i) {
    Draw_Thumbnail(i);
  }
}

void Thumbnail_View::Draw_Thumbnail_Frame(std::int32_t index, bool selected) {
  if (!form_displayed_ || !layout_.On_Screen(index)) return;
  const std::int32_t pos = layout_.Position_Of(index);
  const double px = std::round(layout_.Pixel_X());
  const double py = std::round(layout_.Pixel_Y());
  // Passing true lets a frame stand at the place just after the last picture; beyond that the
  // corners are -1 and nothing is drawn.
  const double left = layout_.Return_Thumbnail_Left(pos, list_.Picture_Count, true);
  const double top = layout_.Return_Thumbnail_Top(pos, list_.Picture_Count, true);
  if (left < 0 || top < 0) return;
  // Leaves two clear pixels around the square. With 15 twips to a pixel and left 90, the square
  // covers pixels 6 to 133 and the frame's sides lie on 3 and 136.
  const platform::RECT frame{Round_Long(box_.x_to_px(left - 3 * px)),
                             Round_Long(box_.y_to_px(top - 3 * py)),
                             Round_Long(box_.x_to_px(left + Thumbnail_Cell_Size + 2 * px)) + 1,
                             Round_Long(box_.y_to_px(top + Thumbnail_Cell_Size + 2 * py)) + 1};
  // The colour holds red in its low byte. An unselected frame is drawn in the background colour,
  // which erases the selected one.
  const std::uint32_t back = box_.BackColor() & 0xFFFFFFu;
  Box_DC dc(box_);
  Fill(dc.get(), frame,
       selected ? Frame_Color
                : platform::RGB(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF),
       true);
}

void Thumbnail_View::Refresh_Thumbnails() {
  if (!form_displayed_) return;
  if (list_.Picture_Count > 0) {
    // Reads asked for a screen scrolled away give way to this one's.
    list_.Forget_Waiting_Reads();
    Clear_Box(View_Back_Color);
    Show_Thumbnail_View(true);
    for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) Draw_Thumbnail(i);
  } else {
    // Calling an empty std::function throws, so the splash is optional.
    if (Show_Splash) Show_Splash();
    Show_Thumbnail_View(false);
  }
}

void Thumbnail_View::Show_Thumbnail_View(bool show) {
  if (box_.Visible() != show) box_.set_Visible(show);
  if (bar_.Visible() != show) bar_.set_Visible(show);
}

void Thumbnail_View::Clear_Box(std::uint32_t rgb_color) {
  box_.set_BackColor(rgb_color);
  box_.Cls();
}

void Thumbnail_View::Set_Thumbnail_Scroll_Bar() {
  // Setting Value can raise Change, and Thumbnail_VScroll_Change returns at once while this is
  // false.
  Scroll_Bar_Ready = false;
  const std::int32_t total =
      (list_.Picture_Count + layout_.Thumbnails_Per_Row - 1) / layout_.Thumbnails_Per_Row;
  bar_.set_Min(0);
  if (total > layout_.Thumbnail_Rows_Visible) {
    // A temporary high limit, so that the new value fits whatever the old maximum was. The real
    // maximum follows once the value is within it.
    bar_.set_Max(32767);
    const Scroll_Bar_Setting setting = layout_.Fit_Scroll_Bar(list_.Picture_Count);
    bar_.set_Value(setting.Value);
    bar_.set_Max(setting.Max);
    bar_.set_SmallChange(1);
    bar_.set_LargeChange(setting.Large_Change);
    bar_.set_Value(setting.Value);
  } else {
    // Called for its effect on the layout, which goes back to top row 0; the returned setting is
    // not needed.
    layout_.Fit_Scroll_Bar(list_.Picture_Count);
    bar_.set_Value(0);
    bar_.set_Max(0);
    bar_.set_SmallChange(1);
    bar_.set_LargeChange(1);
  }
  Scroll_Bar_Ready = true;
}

void Thumbnail_View::Reset_Thumbnail_Scroll_Bar() {
  Scroll_Bar_Ready = false;
  bar_.set_Min(0);
  bar_.set_Value(0);
  bar_.set_Max(0);
  bar_.set_SmallChange(1);
  bar_.set_LargeChange(1);
  // Moves the top row without drawing, so the caller has to refresh.
  Set_Thumbnail_Top_Row(0);
  Scroll_Bar_Ready = true;
}

void Thumbnail_View::Set_Thumbnail_Top_Row(std::int32_t row) {
  layout_.Set_Thumbnail_Top_Row(row, list_.Picture_Count);
}

void Thumbnail_View::Show_Thumbnail_Index(std::int32_t index) {
  if (index < 1 || index > list_.Picture_Count) return;
  layout_.Show_Thumbnail_Index(index, list_.Picture_Count);
  // Carries the new top row over to the bar. Nothing is drawn here, so the caller refreshes.
  Set_Thumbnail_Scroll_Bar();
}

std::int32_t Thumbnail_View::Return_Thumbnail_Hit(std::int32_t x, std::int32_t y,
                                                  bool allow_extra) const {
  return layout_.Return_Thumbnail_Hit(x, y, list_.Picture_Count, allow_extra);
}

void Thumbnail_View::Thumbnail_Picture_Resize() {
  // The order matters: the bar's range depends on the new row counts, and the painting on the top
  // row that the bar fitting may have pulled back.
  Set_Thumbnail_Geometry();
  Set_Thumbnail_Scroll_Bar();
  Thumbnail_Picture_Paint();
}

void Thumbnail_View::Thumbnail_VScroll_Change() {
  if (!Scroll_Bar_Ready) return;
  // The bar runs from 0 in steps of one row, so its value is the top row.
  Set_Thumbnail_Top_Row(bar_.Value());
  Refresh_Thumbnails();
}

void Thumbnail_View::Thumbnail_VScroll_GotFocus() {
  // The bar never keeps the focus; a box that cannot take it leaves it where it is.
  try {
    box_.SetFocus();
  } catch (...) {
  }
}

}  // namespace korvo
