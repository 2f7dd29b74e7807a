// The thumbnail view: the picture list drawn as rows of square cells into the picture box
// Thumbnail_Picture, with the scroll bar Thumbnail_VScroll beside it. Each cell is grey 179
// with the picture's working bitmap stretched (colour on colour) into its centre, the longer
// side filling the square; a selected picture has a frame in grey 64 two pixels outside its
// square. The view draws through the box's window DC into its persistent image and keeps no
// copy of the list: it redraws from the records. A wheel step over the box presses the bar's
// arrows three times, three rows, as the arrows do.
//
// The view draws nothing until Set_Form_Displayed(true), as the window is not shown before.
#pragma once

#include <cstdint>
#include <functional>

#include "main_window/picture_list.h"
#include "main_window/thumbnail_layout.h"
#include "platform/forms/controls.h"

namespace korvo {

class Thumbnail_View {
 public:
  // Connects to the box's Paint and Resize and to the bar's Change, Scroll and GotFocus.
  Thumbnail_View(platform::PictureBox& box, platform::VScrollBar& bar, Picture_List& list);

  Thumbnail_Layout& Layout() { return layout_; }
  const Thumbnail_Layout& Layout() const { return layout_; }
  bool Scroll_Bar_Ready = true;
  void Set_Form_Displayed(bool displayed) { form_displayed_ = displayed; }
  // Shows the splash text in place of an empty list (the window's layout places it).
  std::function<void()> Show_Splash;

  void Set_Thumbnail_Geometry();
  void Draw_Thumbnail(std::int32_t index);
  // Draws the thumbnails first .. last that are on screen; they show in one repaint.
  void Draw_Thumbnails(std::int32_t first, std::int32_t last);
  void Draw_Thumbnail_Frame(std::int32_t index, bool selected);
  void Refresh_Thumbnails();
  void Show_Thumbnail_View(bool show);
  void Set_Thumbnail_Scroll_Bar();
  void Reset_Thumbnail_Scroll_Bar();
  void Set_Thumbnail_Top_Row(std::int32_t row);
  void Show_Thumbnail_Index(std::int32_t index);
  void Clear_Box(std::uint32_t rgb_color);
  std::int32_t Return_Thumbnail_Hit(std::int32_t x, std::int32_t y, bool allow_extra) const;

  // Event handlers.
  void Thumbnail_Picture_Paint() { Refresh_Thumbnails(); }
  void Thumbnail_Picture_Resize();
  void Thumbnail_VScroll_Change();
  void Thumbnail_VScroll_GotFocus();

 private:
  platform::PictureBox& box_;
  platform::VScrollBar& bar_;
  Picture_List& list_;
  Thumbnail_Layout layout_;
  bool form_displayed_ = false;
};

}  // namespace korvo
