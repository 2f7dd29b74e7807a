/*
 * Lets the user pick any number of aliases from a modal list and hands the picks back as
 * positions. Alias_Select loads the form, fills it through Set_Lines, shows it and reads the
 * selection before unloading. layout() must run before draw() and Click_List can work, since it
 * sets the line height, columns and view size they use. Clicks and scroll bar moves change only
 * the selection or the offsets and then draw again.
 */
#include "foldertree/alias_select_form.h"

#include <algorithm>

#include "foldertree/dialog_layout.h"

namespace ferngate {

using namespace platform;

namespace {
constexpr int kScroll_Bar = 16;
}

void Alias_Select_Form::create_controls() {
  set_Caption("Alias Select");
  Place_Dialog(*this, 332, 223);
  Text_Label = add<Label>(*this, "Text_Label", 211);
  Place_Control(*Text_Label, 16, 14, 295, 8);
  List_Picture = add<PictureBox>(*this, "List_Picture", 209);
  Place_Control(*List_Picture, 15, 29, 296, 167);
  // Pixel units let the mouse coordinates be compared with line_height_ and the view sizes, which
  // are pixels too.
  List_Picture->set_ScaleMode(vbPixels);
  List_Picture->set_BackColor(0x8000000Fu);
  List_Picture->set_TabIndex(0);
  List_VScroll = add<VScrollBar>(*List_Picture, "List_VScroll");
  List_HScroll = add<HScrollBar>(*List_Picture, "List_HScroll");
  List_VScroll->set_TabStop(false);
  List_HScroll->set_TabStop(false);
  add_ok_cancel(7, 71, 202, 1);
  List_Picture->Paint.connect([this] { draw(); });
  List_Picture->MouseDown.connect([this](int button, int, float x, float y) {
    if (button == vbLeftButton) Click_List(static_cast<int>(x), static_cast<int>(y));
  });
  // One handler serves both bars and both events, so it reads both positions whichever bar moved.
  const auto scrolled = [this] {
    top_line_ = List_VScroll->Value();
    x_offset_ = List_HScroll->Value();
    draw();
  };
  List_VScroll->Change.connect(scrolled);
  List_VScroll->Scroll.connect(scrolled);
  List_HScroll->Change.connect(scrolled);
  List_HScroll->Scroll.connect(scrolled);
}

void Alias_Select_Form::Set_Lines(std::vector<Folder_Alias> lines) {
  lines_ = std::move(lines);
  // selected_ runs parallel to lines_: draw() indexes both with the same position, so the two must
  // keep equal sizes.
  selected_.assign(lines_.size(), false);
  top_line_ = 0;
  x_offset_ = 0;
  layout();
  draw();
}

void Alias_Select_Form::Click_List(int x, int y) {
  // line_height_ is 0 until the first layout(), so this test also guards the division below.
  if (line_height_ <= 0 || x < 0 || y < 0 || x >= view_width_ || y >= view_height_) return;
  const std::size_t line = static_cast<std::size_t>(top_line_ + y / line_height_);
  if (line >= lines_.size()) return;
  selected_[line] = !selected_[line];
  draw();
}

void Alias_Select_Form::layout() {
  Device_Scope device(devices_, List_Picture->hWnd(), nullptr);
  // The 4 extra pixels leave 2 above and 2 below the text, which draw() places at y + 2.
  line_height_ = draw_.Text_Extent("X").cy + 4;
  int widest_name = 0, widest_path = 0;
  for (const Folder_Alias& a : lines_) {
    widest_name = std::max(widest_name, static_cast<int>(draw_.Text_Extent(a.name).cx));
    widest_path = std::max(widest_path, static_cast<int>(draw_.Text_Extent(a.path).cx));
  }
  name_column_ = widest_name + 10;
  extent_ = name_column_ + widest_path;

  // The bars show only where the lines need them; one bar can make room short for the other.
  const int width = List_Picture->client_width(), height = List_Picture->client_height();
  // Take a client area of 200 by 100, 5 lines of 18 pixels and an extent of 210. The height of 90
  // fits, but 210 exceeds 200, so the horizontal bar shows; only 84 pixels remain, so the vertical
  // bar shows too. The view becomes 184 by 84.
  const long long lines_height = static_cast<long long>(lines_.size()) * line_height_;
  bool vertical = lines_height > height;
  const bool horizontal = extent_ > width - (vertical ? kScroll_Bar : 0);
  if (horizontal && !vertical) vertical = lines_height > height - kScroll_Bar;
  view_width_ = std::max(0, width - (vertical ? kScroll_Bar : 0));
  view_height_ = std::max(0, height - (horizontal ? kScroll_Bar : 0));

  // Only whole lines count, so that the last line can be scrolled fully into view: 84 / 18 gives
  // 4, and 5 lines then make v_max 1.
  const int full_lines = std::max(1, view_height_ / line_height_);
  // The bars' ranges are 16-bit.
  const int v_max = std::clamp(static_cast<int>(lines_.size()) - full_lines, 0, 32767);
  const int h_max = std::clamp(extent_ - view_width_, 0, 32767);
  // draw() turns top_line_ into an unsigned index, so it must not be negative; an empty list
  // leaves it at 0.
  top_line_ = std::clamp(top_line_, 0, v_max);
  x_offset_ = std::clamp(x_offset_, 0, h_max);
  List_VScroll->set_pixel_rect(QRect(view_width_, 0, kScroll_Bar, view_height_));
  List_VScroll->set_Visible(vertical);
  List_VScroll->set_Max(v_max);
  List_VScroll->set_LargeChange(full_lines);
  List_VScroll->set_Value(top_line_);
  List_HScroll->set_pixel_rect(QRect(0, view_height_, view_width_, kScroll_Bar));
  List_HScroll->set_Visible(horizontal);
  List_HScroll->set_Max(h_max);
  List_HScroll->set_SmallChange(line_height_);
  List_HScroll->set_LargeChange(std::max(1, view_width_ - line_height_));
  List_HScroll->set_Value(x_offset_);
}

void Alias_Select_Form::draw() {
  if (line_height_ <= 0) return;
  Device_Scope device(devices_, List_Picture->hWnd(), nullptr);
  int y = 0;
  // A line is drawn as long as its top lies inside the view, so the last one may be cut off at the
  // bottom.
  for (std::size_t i = static_cast<std::size_t>(top_line_); i < lines_.size() && y < view_height_; ++i) {
    const Tree_Rect line{0, y, view_width_ - 1, y + line_height_ - 1};
    // Selected lines are white on the focus highlight, the others black on white.
    draw_.Fill_Rect(line, selected_[i] ? 16 : 1);
    text_.Select_Text_Colour(selected_[i] ? 1 : 0);
    draw_.Text_Out(-x_offset_ + 2, y + 2, lines_[i].name);
    draw_.Text_Out(-x_offset_ + name_column_ + 2, y + 2, lines_[i].path);
    y += line_height_;
  }
  if (y < view_height_) draw_.Erase_Rect(Tree_Rect{0, y, view_width_ - 1, view_height_ - 1});
}

bool Alias_Select(std::string_view text, const std::vector<Folder_Alias>& aliases, std::vector<int>& selected) {
  const Open_Dialog_Mark mark(Library().alias_select_open);
  if (mark.refused()) return false;
  auto form = New<Alias_Select_Form>();
  form->Load();
  form->Text_Label->set_Caption(Literal_Caption(text));
  form->Set_Lines(aliases);
  form->Show(vbModal);
  // The selection is read from the form, so it counts only while the form is still loaded, and
  // before Unload below.
  const bool ok = form->accepted && form->Loaded();
  selected.clear();
  if (ok) {
    // Positions come out in ascending order, which Delete_Aliases_Dialog relies on when it erases
    // from the back.
    for (std::size_t i = 0; i < form->Selected().size(); ++i) {
      if (form->Selected()[i]) selected.push_back(static_cast<int>(i));
    }
  }
  if (form->Loaded()) form->Unload();
  return ok;
}

}  // namespace ferngate
