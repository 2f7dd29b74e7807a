// Dialog 204 "Alias Select": a text over a list of the aliases, one line each (the name, then
// the path in a column right of the widest name), in which a click selects or deselects a
// line; OK and Cancel. The list is drawn by the dialog on a picture box with its own two
// scroll bars, for any number of aliases. A second opening while one is open answers Cancel
// at once.
#pragma once

#include <string_view>
#include <vector>

#include "foldertree/dialog_layout.h"
#include "foldertree/drawing.h"
#include "foldertree/library_state.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ferngate {

class Alias_Select_Form : public OK_Cancel_Dialog {
 public:
  Alias_Select_Form() : OK_Cancel_Dialog("Alias_Select_Form") {}

  platform::Ctl<platform::Label> Text_Label;          // 211
  platform::Ctl<platform::PictureBox> List_Picture;   // 209
  platform::Ctl<platform::VScrollBar> List_VScroll;
  platform::Ctl<platform::HScrollBar> List_HScroll;

  void create_controls() override;

  // The lines, none selected; the list is laid out and drawn anew.
  void Set_Lines(std::vector<Folder_Alias> lines);
  const std::vector<bool>& Selected() const { return selected_; }
  // A click at (x, y) in the list's client pixels: the line there changes its selection.
  void Click_List(int x, int y);
  int Line_Height() const { return line_height_; }
  int Name_Column() const { return name_column_; }
  int Top_Line() const { return top_line_; }

 private:
  void layout();
  void draw();

  std::vector<Folder_Alias> lines_;
  std::vector<bool> selected_;
  int line_height_ = 0;
  int name_column_ = 0;
  int extent_ = 0;
  int view_width_ = 0;
  int view_height_ = 0;
  int top_line_ = 0;
  int x_offset_ = 0;
  Text_Style text_;
  Line_Pen pen_;
  Device_Stack devices_{text_, pen_};
  Drawing draw_{devices_, text_, pen_};
};

// Shows text over the aliases; on OK, selected holds the positions of the selected lines in
// order and the answer is true. Cancel answers false.
bool Alias_Select(std::string_view text, const std::vector<Folder_Alias>& aliases, std::vector<int>& selected);

}  // namespace ferngate
