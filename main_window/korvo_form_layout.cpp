// The main window's layout: the first layout with its anchors and stored placement, the
// layout after each resize, the status bar under the two panes, the three views (thumbnails,
// enlarged view, details grid), the enlarged view's drawing, the title and the splash text.
#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"
#include "foundation/round_long.h"
#include "foundation/windows/window_placement.h"
#include "main_window/blowup_geometry.h"
#include "main_window/korvo_form.h"
#include "main_window/main_icons.h"
#include "main_window/status_label_fit.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

std::string Return_Program_Title() {
  return "Korvo v" + Return_Version_Letter_Text() + " (" + Return_Version_Text() + ")";
}

std::string Splash_Text() {
  const char* const lines[] = {
      "",  // the product line, made below
      "Copyright \xC2\xA9 Brasko Software. All rights reserved.",
      "Brasko Software",
      "Picture browsing, editing and printing for the desktop",
      "https://brasko.example/korvo",
      "support@brasko.example",
      "Korvo and Pelorix are trademarks of Brasko Software.",
      "",
      "Ferngate is the folder tree control of Brasko Software.",
      "Korvo is distributed in the hope that it will be useful to you.",
      "",
      "Korvo reads and writes JPEG pictures thanks to",
      "the generous contribution of software by",
      "the Independent JPEG Group",
      "This software is based in part on the work of the Independent JPEG Group.",
  };
  std::string text = "Korvo Version " + Return_Version_Letter_Text() + " (" +
                     Return_Version_Text() + ")";
  // Starts at 1 because entry 0 is a placeholder for the line built above. The break goes in front
  // of each line, so the text ends without one.
  for (std::size_t i = 1; i < std::size(lines); ++i) text += std::string("\r\n") + lines[i];
  return text;
}

// Rounds to whole units. Arrange_Window passes these two numbers to Apply_Anchor_List as the size
// the form had before a resize.
void Korvo_Form::Record_Form_Size() {
  Last_Form_Width = static_cast<std::int32_t>(std::nearbyint(Width()));
  Last_Form_Height = static_cast<std::int32_t>(std::nearbyint(Height()));
}

// Records the size and the anchored controls before the stored placement is restored, so that the
// anchors start from the size the form had up to then. The enlarged view and status bar come last
// because they are placed from the splitters, whose ratios may have just been restored.
void Korvo_Form::Initialize_Layout() {
  Record_Form_Size();
  anchors_.assign(1, Anchor_Group{0, 0, 1, 1});
  auto& entries = anchors_[0].Anchor_Entries;
  Add_Anchor_Control(entries, *Korvo_zanButtonPanel, 0, 0, 0, 1);
  Add_Anchor_Control(entries, *File_Frame, 0, 0, 1, 0);
  Add_Anchor_Control(entries, *Picture_Frame, 0, 0, 1, 1);
  Add_Anchor_Control(entries, *Thumbnail_VScroll, 0, 1, 1, 0);
  Add_Anchor_Control(entries, *Status_Frame, 1, 0, 0, 1);
  Add_Anchor_Control(entries, *Help_Command, 1, 1, 0, 0);
  platform::rt::Variant ratios;
  Restore_Window_Placement(*this, "Korvo-Picture",
                           static_cast<std::int16_t>(Design_Form_Width()),
                           static_cast<std::int16_t>(Design_Form_Height()), &ratios);
  // Without a stored array both splitters keep the ratios they have. An array of one value sets
  // Picture_zanSplit alone; the second value, if there is one, goes to File_zanSplit.
  if (ratios.is_array()) {
    const auto& values = ratios.array().elements();
    if (!values.empty()) {
      Picture_zanSplit->set_SplitRatio(static_cast<float>(platform::rt::CDbl(values[0])));
    }
    if (values.size() >= 2) {
      File_zanSplit->set_SplitRatio(static_cast<float>(platform::rt::CDbl(values[1])));
    }
  }
  Arrange_Blowup(false);
  Arrange_Status_Bar();
}

// The order matters: the anchors move the frames, the splitters then refresh inside them, and the
// enlarged view and status bar read the positions that result. A minimized form is left alone,
// since its size says nothing about the layout, and a form below the design size is first widened
// or heightened to it.
void Korvo_Form::Arrange_Window() {
  if (WindowState() == platform::vbMinimized) return;
  if (Width() < Design_Form_Width()) set_Width(Design_Form_Width());
  if (Height() < Design_Form_Height()) set_Height(Design_Form_Height());
  Apply_Anchor_List(*this, Last_Form_Width, Last_Form_Height, anchors_);
  Picture_zanSplit->Refresh();
  File_zanSplit->Refresh();
  Arrange_Blowup(false);
  // A hidden grid needs no placing here, because Show_Picture_List_Grid arranges it before showing
  // it.
  if (Picture_List_zanGrid->Visible()) Arrange_Picture_List_Grid();
  Arrange_Status_Bar();
}

// Lines the two status frames up with the panes on either side of Picture_zanSplit. With the
// splitter at 3000, 60 wide, and a status bar 9000 wide, the file part is 3000 wide and the
// picture part starts at 3060 and is 5940 wide.
void Korvo_Form::Arrange_Status_Bar() {
  const float split_left = Picture_zanSplit->Left();
  File_Status_Frame->set_Width(std::max(0.0f, split_left));
  // Left must be set before the width, which is worked out from it. The lower bound of 0 covers a
  // splitter at or beyond the bar's right end.
  Picture_Status_Frame->set_Left(split_left + Picture_zanSplit->Width());
  Picture_Status_Frame->set_Width(
      std::max(0.0f, Status_Frame->Width() - Picture_Status_Frame->Left()));
  File_Status_zanSplit->Refresh();
  Picture_Status_zanSplit->Refresh();
  // Fitted last, when the frames have their new widths and the status splitters have been
  // refreshed.
  Fit_Status_Label(*File_Status_zanSplit, *File_Status_Frame, *File_Status_Label, false);
  Fit_Status_Label(*Picture_Status_zanSplit, *Picture_Status_Frame, *Picture_Status_Label, true);
}

void Korvo_Form::Show_Main_Menus(bool show) {
  for (const char* name : {"File_Menu", "Edit_Menu", "Rotate_Menu", "Options_Menu",
                           "Slides_Menu"}) {
    if (platform::Menu* menu = find_menu(name)) menu->set_Visible(show);
  }
}

// Backs out of whichever views are open. The grid is left before the enlarged view is toggled,
// because leaving it can change the current picture and the toggle ends by drawing that picture.
void Korvo_Form::Return_To_Thumbnails() {
  commands_->Stop_Slide_Show();
  Leave_Picture_List_Grid();
  if (Blowup_Full_Window && Magnify_Picture->Visible()) {
    Show_Main_Menus(true);
    Arrange_Blowup(true);
  }
}

// Changes visibility, stacking and focus cover but draws nothing itself. Draw_Blowup returns at
// once for a hidden view, so a caller has to show the view before drawing it.
void Korvo_Form::Show_Blowup(bool show) {
  Magnify_Picture->set_Visible(show);
  if (show) Magnify_Picture->ZOrder(0);
  Cover_Panes();
}

// While the enlarged view fills the window (a slide show's too), the panes under it hold no
// focus and take no keys, which would act on folders and files the user cannot see; when it
// goes, the focus returns where it was.
void Korvo_Form::Cover_Panes() {
  set_cover(Blowup_Full_Window && Magnify_Picture->Visible() ? Magnify_Picture.get() : nullptr);
}

// With toggle true, switches between the full window and the lower pane; with false, places the
// view again in its present mode, as after a resize. A toggle hides the view while it moves and
// then restores the visibility it had, so toggling a hidden view changes the mode without showing
// it.
void Korvo_Form::Arrange_Blowup(bool toggle) {
  platform::PictureBox& view = *Magnify_Picture;
  bool was_visible = view.Visible();
  if (toggle) {
    Blowup_Full_Window = !Blowup_Full_Window;
    // Covering first, so that the view hidden while it moves hands the focus to no pane.
    if (Blowup_Full_Window && was_visible) set_cover(&view);
    view.set_Visible(false);
  }
  if (Blowup_Full_Window) {
    view.Move(0, 0, ScaleWidth(), ScaleHeight());
    view.set_MousePointer(platform::vbCustom);
    view.set_MouseIcon(Main_Icon_Picture("IDI_ZOOM_OUT"));
  } else {
    Show_Main_Menus(true);
    // The pane positions are relative to their containers, so they are added up to reach the
    // form's coordinates. With Picture_Frame at 600, File_Frame at 0 in it and the splitter at
    // 3000 and 60 high, the view starts at 3660. If Picture_Frame is 6000 high, its bottom is 6600
    // and the view is 2940 high.
    const float top = Picture_Frame->Top() + File_Frame->Top() + File_zanSplit->Top() +
                      File_zanSplit->Height();
    const float height = Picture_Frame->Top() + Picture_Frame->Height() - top;
    view.Move(File_Frame->Left() + Picture_Frame->Left(), top, File_Frame->Width(),
              std::max(0.0f, height));
    view.set_MousePointer(platform::vbCustom);
    view.set_MouseIcon(Main_Icon_Picture("IDI_ZOOM_IN"));
  }
  if (toggle) {
    view.set_Visible(was_visible);
    if (was_visible) view.ZOrder(0);
  }
  // Runs once mode and visibility are final: on the way back to the pane this is what releases the
  // cover. Drawing follows, as it needs the view visible and at its new size.
  Cover_Panes();
  Draw_Blowup();
}

// A menu item that does not exist counts as unchecked. If both are checked, item 101 wins and the
// result is 270.
std::int32_t Korvo_Form::Return_Blowup_Rotation() {
  const platform::Menu* clockwise = Menu_Item("Options_Menu_Item", 101);
  const platform::Menu* counter = Menu_Item("Options_Menu_Item", 102);
  if (clockwise != nullptr && clockwise->Checked()) return 270;
  if (counter != nullptr && counter->Checked()) return 90;
  return 0;
}

// Draws the current picture, or a turned copy if that fills the view better, straight onto the
// view's window. The checks come before Cls, so a call that finds nothing to draw leaves the
// view's contents as they were.
void Korvo_Form::Draw_Blowup() {
  platform::PictureBox& view = *Magnify_Picture;
  if (Current_Picture < 1 || Current_Picture > list_.Picture_Count || !view.Visible() ||
      Current_Picture_Bitmap == nullptr) {
    return;
  }
  std::int32_t width = 0, height = 0, bytes = 0;
  if (!Get_DIB_Format(Current_Picture_Bitmap, width, height, bytes)) return;
  const float view_width = view.ScaleWidth(), view_height = view.ScaleHeight();
  // The tip is emptied while the slide count is not 0, so that no caption pops up over a slide
  // show.
  view.set_ToolTipText(commands_->Show_Slide_Count() == 0
                           ? Return_Picture_Caption(list_, Current_Picture)
                           : std::string());
  platform::HBITMAP source = Current_Picture_Bitmap;
  const std::int32_t rotation = Return_Blowup_Rotation();
  if (rotation != 0 && Blowup_Turn_Fits_Better(view_width, view_height, width, height)) {
    // The turned copy is loaded from the file once and kept for later redraws. It does not record
    // its angle, so a change of rotation must go with a call to Delete_Blowup_Bitmap, or the old
    // turn is drawn again. Set_Current_Picture drops it when the picture changes.
    if (Blowup_Rotated_Bitmap == nullptr) {
      const Picture_Record& record = list_.Picture_Records[Current_Picture];
      Blowup_Rotated_Bitmap =
          list_.Load_Picture_Bitmap(record.Full_Path(), record.Image_Type, 1,
                                    File_Turn(record, rotation), record.Picture_Flip);
    }
    source = Blowup_Rotated_Bitmap;
    // Reads the size again, because a quarter turn swaps width and height and the placement below
    // must use those of the copy.
    if (source == nullptr || !Get_DIB_Format(source, width, height, bytes)) return;
  }
  // A view or picture without width or height has nothing to fit: draw nothing.
  const Blowup_Placement placement = Place_Blowup(view_width, view_height, width, height);
  if (!placement.Fits) return;
  view.Cls();
  platform::HWND window = view.surface_hwnd();
  platform::HDC dc = platform::GetDC(window);
  if (dc == nullptr) return;
  platform::HDC memory = platform::CreateCompatibleDC(dc);
  if (memory != nullptr) {
    // The bitmap must be selected out again before the memory context is deleted: GDI does not
    // delete a bitmap that is still selected into a context, and it can be selected into one
    // context at a time.
    platform::HGDIOBJ old = platform::SelectObject(memory, source);
    platform::SetStretchBltMode(dc, platform::COLORONCOLOR);
    // The placement is in the view's own units and StretchBlt wants pixels, so each value is
    // converted and then rounded. The whole source is stretched into that rectangle.
    platform::StretchBlt(dc, Round_Long(view.x_to_px(placement.Left)),
                         Round_Long(view.y_to_px(placement.Top)),
                         Round_Long(view.width_to_px(placement.Width)),
                         Round_Long(view.height_to_px(placement.Height)), memory, 0, 0, width,
                         height, platform::SRCCOPY);
    platform::SelectObject(memory, old);
    platform::DeleteDC(memory);
  }
  platform::ReleaseDC(window, dc);
}

void Korvo_Form::Set_Splash_Text() {
  Splash_Label->set_BackColor(0xC0C0C0);
  // AutoSize and the caption come before the placing, because Place_Splash_Label centres the label
  // by its resulting size.
  Splash_Label->set_AutoSize(true);
  Splash_Label->set_Caption(Splash_Text());
  Place_Splash_Label();
  Splash_Label->set_Visible(true);
}

void Korvo_Form::Place_Splash_Label() {
  const platform::PictureBox& box = *Thumbnail_Picture;
  platform::Label& label = *Splash_Label;
  // Whole twips first (halves to even), then halved toward zero.
  const auto half = [](float span) {
    // A span of 101.5 rounds to 102 and gives 51. A label larger than the box gives a negative
    // span: -3 becomes -1, and the label then starts slightly outside the box.
    return static_cast<float>(static_cast<std::int64_t>(std::nearbyint(span)) / 2);
  };
  label.Move(box.Left() + half(box.Width() - label.Width()),
             box.Top() + half(box.Height() - label.Height()));
}

}  // namespace korvo
