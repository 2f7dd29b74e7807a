// The print window's readers of its lists, toolbars and check marks, and the routines that
// show the current page on them.
#include <cmath>
#include <string>

#include "edit_view/zan_zoom.h"
#include "foundation/geometry.h"
#include "main_window/korvo_form_interface.h"
#include "platform/core/colors.h"
#include "platform/forms/printer.h"
#include "foundation/settings.h"
#include "print/page_geometry.h"
#include "print/page_texts.h"
#include "print/print_preview_form.h"
#include "print/updating_controls.h"

namespace korvo {

namespace {

// Gives the number stored with the selected row, not the row's position. ItemData is not asked
// when no row is selected; the caller's own "none" value comes back instead.
std::int32_t Selected_Number(platform::ComboBox& list, std::int32_t none) {
  const int index = list.ListIndex();
  return index < 0 ? none : list.ItemData(index);
}


}  // namespace

std::int32_t Print_Preview_Form::Return_Binding_Margin_Setting() {
  return Selected_Number(*Binding_Margin_Combo, 0);
}

// With item 401 checked, even pages get the opposite side: 1 and 2 change places, as do 3 and 4.
// Side 1 stays 1 on page 3 and becomes 2 on page 4; side 3 becomes 4 on page 2. Side 0 is returned
// unchanged for every page, and a missing menu entry counts as unchecked.
std::int32_t Print_Preview_Form::Return_Page_Binding_Side(std::int32_t page) {
  std::int32_t side = Return_Binding_Margin_Setting();
  const platform::Menu* odd_even = Menu_Entry("Options_Menu_Item", 401);
  if (side != 0 && odd_even && odd_even->Checked() && page % 2 == 0) {
    switch (side) {
      case 1: side = 2; break;
      case 2: side = 1; break;
      case 3: side = 4; break;
      case 4: side = 3; break;
      default: break;
    }
  }
  return side;
}

std::int32_t Print_Preview_Form::Return_Header_Footer_Position() {
  return Selected_Number(*Header_Footer_Position_Combo, 0);
}

std::int32_t Print_Preview_Form::Return_Caption_Position() {
  return Selected_Number(*File_Data_Position_Combo, 0);
}

std::int32_t Print_Preview_Form::Return_Selected_Template() {
  // Uses -1 here, not 0 as the other lists do, so that no selection cannot be mistaken for a
  // template numbered 0.
  return Selected_Number(*Pictures_Per_Page_Template_Combo, -1);
}

std::int32_t Print_Preview_Form::Return_Layout_Order_Setting() {
  return Layout_Order_zanButtonPanel->Get_Selected_Button_ID();
}

std::int32_t Print_Preview_Form::Return_Optimize_Rotation_Setting() {
  return Optimize_Rotation_zanButtonPanel->Get_Selected_Button_ID();
}

bool Print_Preview_Form::Test_Apply_To_All() {
  // Only a pressed button 2 limits a change to the current page. With neither button down the
  // answer is true, and the change goes to all pages.
  return Apply_To_zanButtonPanel->ButtonState(2) != Button_Down;
}

std::int32_t Print_Preview_Form::Return_Edit_Mode() {
  return Edit_zanButtonPanel->Get_Selected_Button_ID();
}

// Reads the mark that Options_Menu_Click sets from the outcome of the gamma dialog; a missing
// entry means off.
bool Print_Preview_Form::Gamma_Series_Checked() {
  const platform::Menu* entry = Menu_Entry("Options_Menu_Item", 302);
  return entry && entry->Checked();
}

bool Print_Preview_Form::Header_Footer_Texts(std::int32_t page, std::array<std::string, 6>& texts) {
  const platform::Menu* exchange = Menu_Entry("Options_Menu_Item", 402);
  return Build_Header_Footer_Texts(state_, Return_Header_Footer_Position(),
                                   exchange && exchange->Checked(), page, texts);
}

std::string Print_Preview_Form::File_Data_Caption(std::int32_t picture_key) {
  return Return_File_Data_Caption(state_.File_Data_Formula_Index, picture_key, main_,
                                  Program_Settings().File_Data_Formula_Table);
}

void Print_Preview_Form::Update_Page_Label(bool go_to_first_page) {
  Album& album = state_.Current_Album;
  platform::Label& label = *Page_of_Pages_Label;
  zanButtonPanel& navigate = *Navigate_zanButtonPanel;
  if (state_.Held_Picture_Count > 0 && album.Page_Count() > 0) {
    // Comes before the mark is read, because the label's colours must belong to the page it names.
    if (go_to_first_page) album.Current_Page = 1;
    const bool marked = album.Has_Page(album.Current_Page) && album.Page(album.Current_Page).Selected;
    label.set_ForeColor(marked ? platform::vbHighlightText : platform::vbButtonText);
    label.set_BackColor(marked ? platform::vbHighlight : platform::vbButtonFace);
    const std::string page = std::to_string(album.Current_Page);
    const std::string count = std::to_string(album.Page_Count());
    // Page number over page count on two lines. On page 1 of 5 the label shows 1 above 5, with
    // "previous" disabled and "next" enabled.
    label.set_Caption(page + "\r\n" + count);
    label.set_ToolTipText("Page " + page + " of " + count + " Pages");
    navigate.set_Enabled(1, album.Current_Page >= 2);
    navigate.set_Enabled(2, album.Current_Page < album.Page_Count());
  } else {
    label.set_BackColor(platform::vbButtonFace);
    label.set_Caption("");
    navigate.set_Enabled(1, false);
    navigate.set_Enabled(2, false);
  }
}

// Brings the three panels in line with the current page's stored settings. It must run after
// Current_Page has changed; without such a page the panels keep what they show.
void Print_Preview_Form::Show_Page_Options() {
  const Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return;
  const Album_Page& page = album.Page(album.Current_Page);
  Show_Orientation(page.Orientation);
  Show_Layout_Order(page.Layout_Order);
  Show_Optimize_Rotation(page.Optimize_Rotation);
}

void Print_Preview_Form::Show_Orientation(std::int32_t orientation) {
  // While this scope lives, Updating_Controls is set, so Orient_ButtonPressed ignores the press
  // made here. Without it, showing a page could write its orientation to every page under "apply
  // to all". The two routines below need the scope for the same reason.
  Updating_Controls_Scope quietly(state_);
  Orient_zanButtonPanel->set_ButtonState(orientation == 2 ? 2 : 1, Button_Down);
}

void Print_Preview_Form::Show_Layout_Order(std::int32_t order) {
  Updating_Controls_Scope quietly(state_);
  Layout_Order_zanButtonPanel->set_ButtonState(order, Button_Down);
}

void Print_Preview_Form::Show_Optimize_Rotation(std::int32_t rotation) {
  Updating_Controls_Scope quietly(state_);
  // The panel's button ids are the angles themselves, so Return_Optimize_Rotation_Setting can hand
  // its result straight to the page. Any other stored value takes the branch that presses nothing.
  if (rotation == 90 || rotation == 270) {
    Optimize_Rotation_zanButtonPanel->set_ButtonState(rotation, Button_Down);
  } else {
    Optimize_Rotation_zanButtonPanel->set_ButtonState(-2, Button_Up);
  }
}

// Has to be called after each change of the count, as the caption holds a copy of it: a count of 3
// reads "Repeat Count (3)...".
void Print_Preview_Form::Update_Repeat_Count_Caption() {
  if (platform::Menu* entry = Menu_Entry("Options_Menu_Item", 301)) {
    entry->set_Caption("Repeat Count (" + std::to_string(state_.Current_Album.Repeat_Count) +
                       ")...");
  }
}

void Print_Preview_Form::Update_Window_Caption() {
  set_Caption("Print Preview (" + platform::printer().DeviceName() + ")");
}

void Print_Preview_Form::Focus_Preview() {
  if (!state_.Anchors_Registered || !Preview_zanZoom.loaded()) return;
  try {
    Preview_zanZoom->SetFocus();
  } catch (const std::exception&) {
    // A view that cannot take the focus now keeps the focus where it is.
  }
}

// The film strip lies along the right edge of the preview area for a portrait page and along
// its bottom edge for a landscape one; the view takes the rest.
void Print_Preview_Form::Place_Preview_Controls() {
  const Album& album = state_.Current_Album;
  if (!album.Has_Page(album.Current_Page)) return;
  const std::int32_t orientation = album.Page(album.Current_Page).Orientation;
  Updating_Controls_Scope quietly(state_);
  const float left = Preview_Shape->Left(), top = Preview_Shape->Top();
  const float width = Preview_Shape->Width(), height = Preview_Shape->Height();
  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  zanZoom& view = *Preview_zanZoom;
  // Pixel sizes are turned into whole form units, so the strip and the view are placed on the same
  // rounded values.
  const auto units_x = [this](float pixels) {
    return static_cast<float>(Round_Even(Pixels_To_Units_X(pixels)));
  };
  const auto units_y = [this](float pixels) {
    return static_cast<float>(Round_Even(Pixels_To_Units_Y(pixels)));
  };
  if (orientation == Orientation_Portrait) {
    strip.set_AutoPaint(false);
    const float w = units_x(static_cast<float>(strip.ButtonWidth()));
    const float g2 = units_x(2), g1 = units_x(1);
    // If a pixel is 15 units, the area starts at 0 and is 9000 wide, and the strip is 1500 wide,
    // the strip starts at 7515 and ends 15 beyond the area's edge. The view below gets 7470, which
    // leaves a gap of 45 between them.
    strip.Move(left + width - w + g2 - g1, top, w, height);
    strip.set_AutoPaint(true);
    view.Move(left, top, width - w - g2, height);
  } else if (orientation == Orientation_Landscape) {
    // The same arithmetic turned on its side: a height of 6000 and a strip of 1200 put the strip
    // at 4815 and give the view 4770. An orientation that is neither value moves nothing.
    strip.set_AutoPaint(false);
    const float h = units_y(static_cast<float>(strip.ButtonHeight()));
    const float g2 = units_y(2), g1 = units_y(1);
    strip.Move(left, top + height - h + g2 - g1, width, h);
    strip.set_AutoPaint(true);
    view.Move(left, top, width, height - h - g2);
  }
}

void Print_Preview_Form::Set_Layout_Order_Panel_Visible(bool visible) {
  Layout_Order_zanButtonPanel->set_Visible(visible);
}

// Button 3 prints the marked pages or, with none marked, all of them, so its tooltip has to follow
// the marks.
void Print_Preview_Form::Set_Print_Pages_Tooltip(std::string_view tooltip) {
  Print_zanButtonPanel->set_Tooltip(3, std::string(tooltip));
}

}  // namespace korvo
