/*
 * Puts a panel of picture buttons on a form: the control takes the caller's settings and button
 * calls, while an engine holds the button records, the settings and the layout state. Most calls
 * look a button up by its ID, change its record or a setting, then lay out the buttons, repaint,
 * or both. Records count from 1, an index of 0 means that no button has the ID, and scroll arrows
 * take the first Arrow_Count places, so loops over the caller's buttons start after them. Repaints
 * wait on AutoPaint, so a caller can turn it off, make many changes, and turn it on again for one
 * layout and refresh.
 */
#include "controls/button_panel.h"

#include <algorithm>
#include <utility>

#include "controls/stored_values.h"
#include "foundation/round_long.h"
#include "picture_ops/wrappers.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace rt = platform::rt;

namespace {

// The stored settings' defaults, as the property set writes them.
constexpr platform::OLE_COLOR kPanelColor = 0x8000000Fu;
constexpr platform::OLE_COLOR kDarkShadowColor = 0x80000015u;
constexpr platform::OLE_COLOR kShadowColor = 0x80000010u;
constexpr platform::OLE_COLOR kFaceColor = 0x8000000Fu;
constexpr platform::OLE_COLOR kHighlightColor = 0x80000014u;
// Unlike the colours above, which have the high bit set and so name system colours, this is a
// plain colour: the low byte is red, so 255 is pure red.
constexpr platform::OLE_COLOR kDropColor = 255;

}  // namespace

// A picture is passed on as it is, shared with the caller and possibly null. A bitmap handle is
// wrapped into a picture, and an empty handle or an argument that holds neither kind gives null,
// which leaves that picture of the button unset.
std::shared_ptr<platform::Picture> Picture_From_Argument(const Picture_Argument& value) {
  if (const auto* picture = std::get_if<std::shared_ptr<platform::Picture>>(&value)) {
    return *picture;
  }
  if (const auto* bitmap = std::get_if<platform::HBITMAP>(&value)) {
    if (!*bitmap) return nullptr;
    return Bitmap_To_Picture(*bitmap, false);
  }
  return nullptr;
}

zanButtonPanel::zanButtonPanel(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index), engine_(*this) {}

// Called here and not left to the base class: once the base destructor runs, this class's members
// are gone and virtual calls no longer reach its overrides.
zanButtonPanel::~zanButtonPanel() { about_to_destroy(); }

// ---------------------------------------------------------------------------------------
// Creation, the property set, resize, paint and destruction

void zanButtonPanel::UserControl_Initialize() {
  // Everything measured through the Scale properties below is in pixels from here on, which the
  // layout and the placing of the labels count on.
  set_ScaleMode(platform::vbPixels);
  engine_.Internal_Drag = false;
  engine_.Hover_Index = 0;
  // Slot 0 is a placeholder that is never a button: real records start at 1, which leaves index 0
  // free to mean "not found".
  engine_.Buttons.resize(1);
  engine_.Arrow_Count = 0;
  engine_.ButtonDragIcon.reset();
  engine_.Timer_Running = false;
  Scroll_Timer.set_Enabled(false);
  engine_.Layout_Buttons();
}

void zanButtonPanel::create_controls() {
  Frame_Label = add<platform::Label>(*this, "Frame_Label");
  Frame_Label->set_Caption("");
  // Hidden until Place_Frame_Caption finds both a caption and the border style that shows it.
  Frame_Label->set_Visible(false);
  Drag_Label = add<platform::Label>(*this, "Drag_Label");
  Drag_Label->set_Caption("");
  Drag_Label->set_Visible(false);
  // Made last, so it lies above the caption and takes the panel's mouse.
  Tooltip_Label = add<platform::Label>(*this, "Tooltip_Label");
  // Back style 0 is transparent. An opaque label over the whole panel would hide the buttons.
  Tooltip_Label->set_BackStyle(0);
  Place_Tooltip_Label();
  Connect_Overlay();
}

// Runs for a newly placed control, which has no stored settings; a control that is loaded goes
// through UserControl_ReadProperties instead.
void zanButtonPanel::UserControl_InitProperties() {
  engine_.Set_Defaults();
  set_BackColor(engine_.PanelColor);
}

// The defaults go in first because each read passes the field's present value as its fallback, so
// a name absent from the bag keeps its default. Values go straight into the engine's fields and
// not through the setters, which would lay out, repaint and change linked fields at every step.
void zanButtonPanel::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
  engine_.Set_Defaults();
  Button_Panel_Engine& e = engine_;
  // Colours are read as doubles because a system colour such as 0x8000000F is 2147483663, above
  // the largest Long (2147483647), and CLng would overflow on it. A double holds any 32-bit value
  // exactly.
  const auto read_color = [&](const char* name, platform::OLE_COLOR& field) {
    Read_Guarded([&] {
      field = Color_From_Number(
          rt::CDbl(PropBag.ReadProperty(name, static_cast<double>(Color_Bits(field)))));
    });
  };
  const auto read_long = [&](const char* name, std::int32_t& field) {
    Read_Guarded([&] { field = rt::CLng(PropBag.ReadProperty(name, rt::Long{field})); });
  };
  const auto read_bool = [&](const char* name, bool& field) {
    Read_Guarded([&] { field = rt::CBool(PropBag.ReadProperty(name, field)); });
  };
  read_color("PanelColor", e.PanelColor);
  read_color("ButtonDarkShadowColor", e.ButtonDarkShadowColor);
  read_color("ButtonShadowColor", e.ButtonShadowColor);
  read_color("ButtonFaceColor", e.ButtonFaceColor);
  read_color("ButtonHighlightColor", e.ButtonHighlightColor);
  read_color("ButtonDropColor", e.ButtonDropColor);
  // The light tone is not stored but worked out from the face and highlight colours, so it must
  // follow both reads. The setters of those two colours work it out again for the same reason.
  e.Light_Tone_Color = Button_Panel_Engine::Light_Tone(e.ButtonFaceColor, e.ButtonHighlightColor);
  read_bool("CenterButtonsHorizontal", e.CenterButtonsHorizontal);
  read_bool("CenterButtonsVertical", e.CenterButtonsVertical);
  // Button and picture sizes are stored separately, so a width of 40 with a picture width of 20
  // comes back as saved. Through the setters, the picture width of 20 would force the button width
  // to 25.
  read_long("ButtonWidth", e.ButtonWidth);
  read_long("ButtonHeight", e.ButtonHeight);
  read_long("ButtonPictureWidth", e.ButtonPictureWidth);
  read_long("ButtonPictureHeight", e.ButtonPictureHeight);
  read_long("DisplayStyle", e.DisplayStyle);
  read_long("BorderStyle", e.BorderStyle);
  read_long("ButtonMode", e.ButtonMode);
  read_bool("AllowRearrange", e.AllowRearrange);
  read_long("ScrollState", e.ScrollState);
  read_bool("AutoPaint", e.AutoPaint);
  read_bool("StretchPictures", e.StretchPictures);
  read_bool("CropPictures", e.CropPictures);
  read_long("HorizontalSpacing", e.HorizontalSpacing);
  read_long("VerticalSpacing", e.VerticalSpacing);
  read_long("HorizontalSpacerWidth", e.HorizontalSpacerWidth);
  read_long("VerticalSpacerHeight", e.VerticalSpacerHeight);
  read_long("HorizontalOffset", e.HorizontalOffset);
  read_long("VerticalOffset", e.VerticalOffset);
  Read_Guarded([&] {
    e.FrameCaption = rt::CStr(PropBag.ReadProperty("FrameCaption", std::string()));
  });
  Frame_Label->set_Caption(e.FrameCaption);
  Frame_Label->set_BackColor(e.PanelColor);
  set_BackColor(e.PanelColor);
  // A stored style 2 shows as the window's own border, as setting it does.
  UserControl::set_BorderStyle(e.BorderStyle == 2 ? 1 : 0);
  // Needs the caption, border style and panel colour, so it comes after all the reads.
  Place_Frame_Caption();
  Make_Scrolling_Aid();
}

// The last argument of each write is the default, and a property bag leaves out a value equal to
// it. Reading then falls back on the engine's own defaults, so the two sets must agree: a default
// changed in one place only would alter saved panels when they are loaded.
void zanButtonPanel::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
  const Button_Panel_Engine& e = engine_;
  const auto write_color = [&](const char* name, platform::OLE_COLOR value,
                               platform::OLE_COLOR default_value) {
    PropBag.WriteProperty(name, Color_Bits(value), Color_Bits(default_value));
  };
  write_color("PanelColor", e.PanelColor, kPanelColor);
  write_color("ButtonDarkShadowColor", e.ButtonDarkShadowColor, kDarkShadowColor);
  write_color("ButtonShadowColor", e.ButtonShadowColor, kShadowColor);
  write_color("ButtonFaceColor", e.ButtonFaceColor, kFaceColor);
  write_color("ButtonHighlightColor", e.ButtonHighlightColor, kHighlightColor);
  write_color("ButtonDropColor", e.ButtonDropColor, kDropColor);
  PropBag.WriteProperty("CenterButtonsHorizontal", e.CenterButtonsHorizontal, false);
  PropBag.WriteProperty("CenterButtonsVertical", e.CenterButtonsVertical, false);
  PropBag.WriteProperty("ButtonWidth", rt::Long{e.ButtonWidth}, rt::Long{25});
  PropBag.WriteProperty("ButtonHeight", rt::Long{e.ButtonHeight}, rt::Long{25});
  PropBag.WriteProperty("ButtonPictureWidth", rt::Long{e.ButtonPictureWidth}, rt::Long{20});
  PropBag.WriteProperty("ButtonPictureHeight", rt::Long{e.ButtonPictureHeight}, rt::Long{20});
  PropBag.WriteProperty("FrameCaption", e.FrameCaption, std::string());
  PropBag.WriteProperty("DisplayStyle", rt::Long{e.DisplayStyle}, rt::Long{0});
  PropBag.WriteProperty("BorderStyle", rt::Long{e.BorderStyle}, rt::Long{0});
  PropBag.WriteProperty("ButtonMode", rt::Long{e.ButtonMode}, rt::Long{0});
  PropBag.WriteProperty("AllowRearrange", e.AllowRearrange, false);
  PropBag.WriteProperty("ScrollState", rt::Long{e.ScrollState}, rt::Long{0});
  PropBag.WriteProperty("AutoPaint", e.AutoPaint, true);
  PropBag.WriteProperty("StretchPictures", e.StretchPictures, false);
  PropBag.WriteProperty("CropPictures", e.CropPictures, false);
  PropBag.WriteProperty("HorizontalSpacing", rt::Long{e.HorizontalSpacing}, rt::Long{1});
  PropBag.WriteProperty("VerticalSpacing", rt::Long{e.VerticalSpacing}, rt::Long{1});
  PropBag.WriteProperty("HorizontalSpacerWidth", rt::Long{e.HorizontalSpacerWidth}, rt::Long{2});
  PropBag.WriteProperty("VerticalSpacerHeight", rt::Long{e.VerticalSpacerHeight}, rt::Long{2});
  PropBag.WriteProperty("HorizontalOffset", rt::Long{e.HorizontalOffset}, rt::Long{1});
  PropBag.WriteProperty("VerticalOffset", rt::Long{e.VerticalOffset}, rt::Long{1});
}

// With scroll arrows (states 1 and 2) the state follows the panel's shape: 200 x 30 gives 1, 30 x
// 200 gives 2, and a square gives 1. The field is set directly, without Make_Scrolling_Aid, which
// treats both states alike. States 0 and 3 are kept.
void zanButtonPanel::UserControl_Resize() {
  Place_Tooltip_Label();
  if (engine_.ScrollState == 1 || engine_.ScrollState == 2) {
    engine_.ScrollState = ScaleWidth() >= ScaleHeight() ? 1 : 2;
  }
  engine_.Layout_Buttons();
  Refresh_If_AutoPaint();
}

void zanButtonPanel::UserControl_Paint() { Refresh_If_AutoPaint(); }

void zanButtonPanel::UserControl_Terminate() { Panel_Scrollbar.reset(); }

Panel_Scale zanButtonPanel::Scale() const {
  return Panel_Scale{Round_Long(ScaleLeft()), Round_Long(ScaleTop()), Round_Long(ScaleWidth()),
                     Round_Long(ScaleHeight())};
}

// False while the label is not loaded, so that the question can be asked before create_controls
// has run; the height below is 0 in that case.
bool zanButtonPanel::Frame_Label_Visible() const {
  return Frame_Label.loaded() && Frame_Label->Visible();
}

std::int32_t zanButtonPanel::Frame_Label_Height() const {
  return Frame_Label.loaded() ? Round_Long(Frame_Label->Height()) : 0;
}

void zanButtonPanel::Refresh_If_AutoPaint() {
  if (engine_.AutoPaint) Refresh();
}

// The layout is brought up to date even with AutoPaint off; only the drawing is held back.
void zanButtonPanel::Layout_And_Repaint() {
  engine_.Layout_Buttons();
  Refresh_If_AutoPaint();
}

// The bar is made the first time it is needed and kept after that. The early return also keeps the
// Change handler from being connected twice. The control owns the bar, and the engine gets only a
// plain pointer to it.
void zanButtonPanel::Create_Panel_Scrollbar() {
  if (Panel_Scrollbar) return;
  Panel_Scrollbar = std::make_unique<zanScrollBar>();
  zanScrollBar& bar = *Panel_Scrollbar;
  // Painting and visibility are off while the bar is being set up; Make_Scrolling_Aid shows it
  // afterwards.
  bar.set_AutoPaint(false);
  bar.set_Visible(false);
  bar.set_ScrollTimer(&Scroll_Timer);
  bar.set_Enabled(true);
  bar.set_hWnd(hWnd());
  bar.set_AcceptDragScrolling(true);
  bar.Change.connect([this] { Panel_Scrollbar_Change(); });
  engine_.Panel_Scrollbar = Panel_Scrollbar.get();
}

// Brings the arrows and the bar into line with ScrollState: 0 has neither, 1 and 2 have arrows, 3
// has the bar. The aid not in use is switched off in each case, so any of these states can follow
// any other. Other values change nothing.
void zanButtonPanel::Make_Scrolling_Aid() {
  switch (engine_.ScrollState) {
    case 0:
      engine_.Set_Scroll_Arrows(false, false, false, false);
      // The bar is hidden, not destroyed, so a later return to state 3 finds it set up and
      // connected.
      if (Panel_Scrollbar) Panel_Scrollbar->set_Visible(false);
      break;
    case 1:
    case 2:
      engine_.Insert_Scroll_Arrows();
      engine_.Set_Scroll_Arrows(true, false, true, false);
      if (Panel_Scrollbar) Panel_Scrollbar->set_Visible(false);
      break;
    case 3:
      engine_.Set_Scroll_Arrows(false, false, false, false);
      Create_Panel_Scrollbar();
      Panel_Scrollbar->set_Visible(true);
      break;
    default:
      break;
  }
}

// The caption shows only when there is text and the border style is 1; otherwise the label is
// hidden. Safe to repeat, since the size is fitted anew each time.
void zanButtonPanel::Place_Frame_Caption() {
  if (!engine_.FrameCaption.empty() && engine_.BorderStyle == 1) {
    // AutoPaint is held off while the label is changed step by step, then put back as the caller
    // had it, so that the steps cause no repaints through it.
    const bool auto_paint = engine_.AutoPaint;
    engine_.AutoPaint = false;
    platform::Label& label = *Frame_Label;
    label.set_Visible(false);
    label.set_Caption(engine_.FrameCaption);
    // Turning AutoSize on fits the label to its text, and turning it off again frees the width to
    // be set by hand. The 3 extra pixels then last: a fitted width of 60 becomes 63.
    label.set_AutoSize(true);
    label.set_AutoSize(false);
    label.set_Width(label.Width() + 3);
    label.set_Top(ScaleTop());
    label.set_Left(ScaleLeft() + 10);
    label.set_BackColor(engine_.PanelColor);
    label.set_Visible(true);
    engine_.AutoPaint = auto_paint;
  } else {
    Frame_Label->set_Visible(false);
  }
}

void zanButtonPanel::Place_Tooltip_Label() {
  // A resize can come before the overlay has been made; there is nothing to place then.
  if (!Tooltip_Label.loaded()) return;
  Tooltip_Label->set_Caption("");
  Tooltip_Label->Move(ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight());
}

// ---------------------------------------------------------------------------------------
// Buttons

void zanButtonPanel::Add_Button(std::int32_t Button_ID, std::string Tooltip,
                                Picture_Argument Picture, Picture_Argument Disabled_Picture,
                                Picture_Argument Down_Picture,
                                Picture_Argument Disabled_Down_Picture,
                                std::int32_t Initial_State, bool Enabled,
                                std::int32_t Add_As_Index) {
  Button_Record record;
  record.ID = Button_ID;
  record.Picture = Picture_From_Argument(Picture);
  record.Disabled_Picture = Picture_From_Argument(Disabled_Picture);
  record.Down_Picture = Picture_From_Argument(Down_Picture);
  record.Disabled_Down_Picture = Picture_From_Argument(Disabled_Down_Picture);
  record.Tooltip = std::move(Tooltip);
  record.State = Initial_State;
  // Spacers and row breaks take up places in the layout but are not buttons to press, so they stay
  // disabled whatever the caller asks for.
  record.Enabled = Enabled && Initial_State != Spacer_Horizontal &&
                   Initial_State != Spacer_Vertical && Initial_State != Row_Break;
  record.Shown = true;
  record.Arrow_Kind = 0;
  // The layout must come after the insertion, since the new record shifts the places of others.
  // The order event is raised last, when the places are settled.
  engine_.Insert_Record(std::move(record), Add_As_Index);
  engine_.Layout_Buttons();
  ButtonOrderChanged();
}

void zanButtonPanel::Remove_Button(std::int32_t Button_ID) {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  // The pictures go before the record: once it is removed, index i no longer stands for this
  // button.
  engine_.Release_Pictures(i);
  engine_.Remove_Record(i);
  engine_.Layout_Buttons();
}

void zanButtonPanel::Clear_Buttons() { engine_.Clear_Records(); }

// Joins the IDs of the pressed buttons with a bitwise or, and gives 0 when none is down. With
// several down, the result can be taken apart only if the IDs are separate bits: 1 and 4 give 5,
// but 3 and 5 give 7. For other IDs use Get_Selected_ID_List.
std::int32_t zanButtonPanel::Get_Selected_Button_ID() const {
  std::int32_t ids = 0;
  for (std::int32_t i = engine_.Arrow_Count + 1; i <= engine_.Button_Count(); ++i) {
    if (engine_.Button(i).State == Button_Down) ids |= engine_.Button(i).ID;
  }
  return ids;
}

// Lists the IDs in record order, spacers and row breaks included. With nothing to list it returns
// 0 and leaves the caller's vector as it was, so the count must be checked before the vector is
// read.
std::int32_t zanButtonPanel::Get_ID_List(std::vector<std::int32_t>& ID_List) const {
  std::vector<std::int32_t> ids;
  for (std::int32_t i = engine_.Arrow_Count + 1; i <= engine_.Button_Count(); ++i) {
    ids.push_back(engine_.Button(i).ID);
  }
  if (ids.empty()) return 0;
  ID_List = std::move(ids);
  return static_cast<std::int32_t>(ID_List.size());
}

std::int32_t zanButtonPanel::Get_Selected_ID_List(
    std::vector<std::int32_t>& Selected_ID_List) const {
  std::vector<std::int32_t> ids;
  for (std::int32_t i = engine_.Arrow_Count + 1; i <= engine_.Button_Count(); ++i) {
    if (engine_.Button(i).State == Button_Down) ids.push_back(engine_.Button(i).ID);
  }
  // As in Get_ID_List, an empty result leaves the caller's old list in place, and only the
  // returned 0 tells.
  if (ids.empty()) return 0;
  Selected_ID_List = std::move(ids);
  return static_cast<std::int32_t>(Selected_ID_List.size());
}

// Fits the width to the buttons that are shown and in view, scroll arrows included. With a border
// of 2, margins of 4 and 4, and buttons from 6 to 84, the width is 2 + 4 + 78 + 4 + 2 = 90 pixels.
void zanButtonPanel::AutoSizeHorizontal(std::int32_t Left_Margin, std::int32_t Right_Margin) {
  // The left margin becomes the layout's offset, so the buttons have to be placed again before
  // they are measured.
  if (engine_.HorizontalOffset != Left_Margin) {
    engine_.HorizontalOffset = Left_Margin;
    engine_.Layout_Buttons();
  }
  // The left side starts at the far edge so that the first button in view brings it down. With no
  // such button the span is taken as 0, and only margins and border remain.
  std::int32_t right = 0, left = engine_.Right_Edge();
  bool any = false;
  for (std::int32_t i = 1; i <= engine_.Button_Count(); ++i) {
    const Button_Record& b = engine_.Button(i);
    if (!b.Shown || !b.In_View) continue;
    any = true;
    right = std::max(right, b.Right);
    left = std::min(left, b.Left);
  }
  const std::int32_t span = any ? right - left : 0;
  const std::int32_t inset = engine_.Border_Width();
  const std::int32_t width = inset + Left_Margin + span + Right_Margin + inset;
  // The sum is in pixels, while the control's width is in its container's units.
  set_Width(static_cast<float>(container().px_to_width(width)));
}

void zanButtonPanel::AutoSizeVertical(std::int32_t Top_Margin, std::int32_t Bottom_Margin) {
  if (engine_.VerticalOffset != Top_Margin) {
    engine_.VerticalOffset = Top_Margin;
    engine_.Layout_Buttons();
  }
  std::int32_t bottom = 0, top = engine_.Bottom_Edge();
  bool any = false;
  for (std::int32_t i = 1; i <= engine_.Button_Count(); ++i) {
    const Button_Record& b = engine_.Button(i);
    if (!b.Shown || !b.In_View) continue;
    any = true;
    bottom = std::max(bottom, b.Bottom);
    top = std::min(top, b.Top);
  }
  const std::int32_t span = any ? bottom - top : 0;
  // The top border is counted separately from the bottom one because it can have a height of its
  // own.
  const std::int32_t height =
      engine_.Top_Border_Height() + Top_Margin + span + Bottom_Margin + engine_.Border_Width();
  set_Height(static_cast<float>(container().px_to_height(height)));
}

void zanButtonPanel::Autosize(std::int32_t Left_Margin, std::int32_t Top_Margin,
                              std::int32_t Right_Margin, std::int32_t Bottom_Margin) {
  // Width first: a new width resizes the panel, which can spread the buttons over other rows, and
  // the height must be measured from those rows.
  AutoSizeHorizontal(Left_Margin, Right_Margin);
  AutoSizeVertical(Top_Margin, Bottom_Margin);
}

void zanButtonPanel::Get_Button_Rectangle(std::int32_t Button_ID, std::int32_t& Button_Left,
                                          std::int32_t& Button_Top, std::int32_t& Button_Right,
                                          std::int32_t& Button_Bottom) const {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  // For an unknown ID the four results keep the values the caller put in them.
  if (i == 0) return;
  engine_.Button_Rectangle(i, Button_Left, Button_Top, Button_Right, Button_Bottom);
}

void zanButtonPanel::set_ButtonID(std::int32_t Old_ID, std::int32_t New_ID) {
  const std::int32_t i = engine_.Index_Of_ID(Old_ID);
  if (i != 0) engine_.Button(i).ID = New_ID;
}

std::int32_t zanButtonPanel::ButtonState(std::int32_t Button_ID) const {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  return i != 0 ? engine_.Button(i).State : 0;
}

void zanButtonPanel::set_ButtonState(std::int32_t Button_ID, std::int32_t New_ButtonState) {
  // An ID of -2 stands for all buttons. Only records in the states from Button_Up to Button_Down
  // are changed, so spacers and the like stay what they are.
  if (Button_ID == -2) {
    for (std::int32_t i = engine_.Arrow_Count + 1; i <= engine_.Button_Count(); ++i) {
      Button_Record& b = engine_.Button(i);
      if (b.State < Button_Up || b.State > Button_Down) continue;
      b.State = New_ButtonState;
      if (engine_.AutoPaint) Paint_Button(i);
    }
    return;
  }
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  engine_.Set_Button_State(i, New_ButtonState, 0);
  // A spacer cannot be pressed. Nothing here enables the record again if it is later given a
  // button state.
  if (New_ButtonState == Spacer_Horizontal || New_ButtonState == Spacer_Vertical) {
    engine_.Button(i).Enabled = false;
  }
  if (engine_.AutoPaint) Paint_All_Buttons();
}

bool zanButtonPanel::Enabled(std::int32_t Button_ID) const {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  return i != 0 && engine_.Button(i).Enabled;
}

void zanButtonPanel::set_Enabled(std::int32_t Button_ID, bool New_Enabled) {
  // For -2 the whole panel is refreshed once at the end, not button by button.
  if (Button_ID == -2) {
    for (std::int32_t i = engine_.Arrow_Count + 1; i <= engine_.Button_Count(); ++i) {
      engine_.Button(i).Enabled = New_Enabled;
    }
    Refresh_If_AutoPaint();
    return;
  }
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  engine_.Button(i).Enabled = New_Enabled;
  if (engine_.AutoPaint) Paint_Button(i);
}

std::string zanButtonPanel::Tooltip(std::int32_t Button_ID) const {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  return i != 0 ? engine_.Button(i).Tooltip : std::string();
}

void zanButtonPanel::set_Tooltip(std::int32_t Button_ID, std::string New_Tooltip) {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  Button_Record& b = engine_.Button(i);
  // The overlay carries this button's tip now only when the pointer left it on that button.
  const bool showing = i == engine_.Tooltip_Index && Tooltip_Label->ToolTipText() == b.Tooltip;
  // The comparison above needs the old text, so it must be made before this line replaces it.
  b.Tooltip = std::move(New_Tooltip);
  if (showing) Tooltip_Label->set_ToolTipText(b.Tooltip);
}

void zanButtonPanel::set_Picture(std::int32_t Button_ID,
                                 std::shared_ptr<platform::Picture> New_Picture) {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  engine_.Button(i).Picture = std::move(New_Picture);
  if (engine_.AutoPaint) Paint_Button(i);
}

void zanButtonPanel::set_Down_Picture(std::int32_t Button_ID,
                                      std::shared_ptr<platform::Picture> New_Down_Picture) {
  const std::int32_t i = engine_.Index_Of_ID(Button_ID);
  if (i == 0) return;
  engine_.Button(i).Down_Picture = std::move(New_Down_Picture);
  if (engine_.AutoPaint) Paint_Button(i);
}

// ---------------------------------------------------------------------------------------
// Panel properties

void zanButtonPanel::set_PanelColor(platform::OLE_COLOR c) {
  engine_.PanelColor = c;
  Frame_Label->set_BackColor(c);
  // The margins the panel does not fill show the control's own background.
  set_BackColor(c);
  PropertyChanged("PanelColor");
  Refresh_If_AutoPaint();
}

void zanButtonPanel::set_ButtonDarkShadowColor(platform::OLE_COLOR c) {
  engine_.ButtonDarkShadowColor = c;
  PropertyChanged("ButtonDarkShadowColor");
  Refresh_If_AutoPaint();
}

void zanButtonPanel::set_ButtonShadowColor(platform::OLE_COLOR c) {
  engine_.ButtonShadowColor = c;
  PropertyChanged("ButtonShadowColor");
  Refresh_If_AutoPaint();
}

void zanButtonPanel::set_ButtonFaceColor(platform::OLE_COLOR c) {
  engine_.ButtonFaceColor = c;
  engine_.Light_Tone_Color =
      Button_Panel_Engine::Light_Tone(engine_.ButtonFaceColor, engine_.ButtonHighlightColor);
  PropertyChanged("ButtonFaceColor");
  Refresh_If_AutoPaint();
}

void zanButtonPanel::set_ButtonHighlightColor(platform::OLE_COLOR c) {
  engine_.ButtonHighlightColor = c;
  engine_.Light_Tone_Color =
      Button_Panel_Engine::Light_Tone(engine_.ButtonFaceColor, engine_.ButtonHighlightColor);
  PropertyChanged("ButtonHighlightColor");
  Refresh_If_AutoPaint();
}

void zanButtonPanel::set_ButtonDropColor(platform::OLE_COLOR c) {
  engine_.ButtonDropColor = c;
  PropertyChanged("ButtonDropColor");
}

void zanButtonPanel::set_CenterButtonsHorizontal(bool v) {
  engine_.CenterButtonsHorizontal = v;
  PropertyChanged("CenterButtonsHorizontal");
  Layout_And_Repaint();
}

void zanButtonPanel::set_CenterButtonsVertical(bool v) {
  engine_.CenterButtonsVertical = v;
  PropertyChanged("CenterButtonsVertical");
  Layout_And_Repaint();
}

void zanButtonPanel::set_ButtonWidth(std::int32_t v) {
  engine_.ButtonWidth = v;
  // The picture follows the button at 5 pixels less, so 30 gives a picture width of 25. The
  // picture size setters work the other way round, so whichever is set last decides both: width
  // 40, then picture width 20, leaves 25 and 20.
  engine_.ButtonPictureWidth = v - 5;
  PropertyChanged("ButtonWidth");
  Layout_And_Repaint();
}

void zanButtonPanel::set_ButtonHeight(std::int32_t v) {
  engine_.ButtonHeight = v;
  engine_.ButtonPictureHeight = v - 5;
  PropertyChanged("ButtonHeight");
  Layout_And_Repaint();
}

void zanButtonPanel::set_ButtonPictureWidth(std::int32_t v) {
  engine_.ButtonPictureWidth = v;
  engine_.ButtonWidth = v + 5;
  PropertyChanged("ButtonPictureWidth");
  Layout_And_Repaint();
}

void zanButtonPanel::set_ButtonPictureHeight(std::int32_t v) {
  engine_.ButtonPictureHeight = v;
  engine_.ButtonHeight = v + 5;
  PropertyChanged("ButtonPictureHeight");
  Layout_And_Repaint();
}

void zanButtonPanel::set_BorderStyle(std::int32_t v) {
  if (v == engine_.BorderStyle) return;
  engine_.BorderStyle = v;
  PropertyChanged("BorderStyle");
  UserControl::set_BorderStyle(v == 2 ? 1 : 0);
  // The caption shows in style 1 only; leaving it goes away with the frame.
  Place_Frame_Caption();
  Layout_And_Repaint();
}

void zanButtonPanel::set_FrameCaption(std::string caption) {
  engine_.FrameCaption = std::move(caption);
  Frame_Label->set_Caption(engine_.FrameCaption);
  PropertyChanged("FrameCaption");
  // In other styles the text is only kept, and it appears once the border style becomes 1.
  if (engine_.BorderStyle == 1) {
    Place_Frame_Caption();
    Layout_And_Repaint();
  }
}

void zanButtonPanel::set_DisplayStyle(std::int32_t v) {
  engine_.DisplayStyle = v;
  // Style 2 allows neither a button mode nor rearranging. The two setters below hold to that while
  // the style lasts, and leaving it does not bring the earlier values back.
  if (v == 2) {
    engine_.ButtonMode = 0;
    engine_.AllowRearrange = false;
  }
  PropertyChanged("DisplayStyle");
}

void zanButtonPanel::set_ButtonMode(std::int32_t v) {
  engine_.ButtonMode = engine_.DisplayStyle == 2 ? 0 : v;
  PropertyChanged("ButtonMode");
}

void zanButtonPanel::set_AllowRearrange(bool v) {
  engine_.AllowRearrange = engine_.DisplayStyle == 2 ? false : v;
  PropertyChanged("AllowRearrange");
}

void zanButtonPanel::set_ScrollState(std::int32_t v) {
  if (v == engine_.ScrollState) return;
  engine_.ScrollState = v;
  PropertyChanged("ScrollState");
  // The arrows or the bar must be in place before the layout, which has to allow for them. A state
  // of 1 or 2 is taken as given here; the panel's shape decides between them only at the next
  // resize.
  Make_Scrolling_Aid();
  Layout_And_Repaint();
}

void zanButtonPanel::set_AutoPaint(bool v) {
  engine_.AutoPaint = v;
  PropertyChanged("AutoPaint");
  // Turning it on catches up with whatever was changed while it was off.
  if (v) {
    engine_.Layout_Buttons();
    Refresh();
  }
}

void zanButtonPanel::set_HorizontalSpacing(std::int32_t v) {
  // Negative distances count as 0, here and in the next three setters. The two offsets after them
  // are taken as given, so they may be negative.
  engine_.HorizontalSpacing = std::max(v, 0);
  PropertyChanged("HorizontalSpacing");
  Layout_And_Repaint();
}

void zanButtonPanel::set_VerticalSpacing(std::int32_t v) {
  engine_.VerticalSpacing = std::max(v, 0);
  PropertyChanged("VerticalSpacing");
  Layout_And_Repaint();
}

void zanButtonPanel::set_HorizontalSpacerWidth(std::int32_t v) {
  engine_.HorizontalSpacerWidth = std::max(v, 0);
  PropertyChanged("HorizontalSpacerWidth");
  Layout_And_Repaint();
}

void zanButtonPanel::set_VerticalSpacerHeight(std::int32_t v) {
  engine_.VerticalSpacerHeight = std::max(v, 0);
  PropertyChanged("VerticalSpacerHeight");
  Layout_And_Repaint();
}

void zanButtonPanel::set_HorizontalOffset(std::int32_t v) {
  engine_.HorizontalOffset = v;
  PropertyChanged("HorizontalOffset");
  Layout_And_Repaint();
}

void zanButtonPanel::set_VerticalOffset(std::int32_t v) {
  engine_.VerticalOffset = v;
  PropertyChanged("VerticalOffset");
  Layout_And_Repaint();
}

void zanButtonPanel::set_ButtonDragIcon(std::shared_ptr<platform::Picture> icon) {
  // The engine takes a shared copy first, because the move on the next line leaves icon empty.
  engine_.ButtonDragIcon = icon;
  Drag_Label->set_DragIcon(std::move(icon));
}

void zanButtonPanel::set_StretchPictures(bool v) {
  // No repaint is asked for, so the change shows when the buttons are next painted.
  engine_.StretchPictures = v;
  PropertyChanged("StretchPictures");
}

void zanButtonPanel::set_CropPictures(bool v) {
  engine_.CropPictures = v;
  PropertyChanged("CropPictures");
}

// The bar's value is a row number counted from 1, and Row_Starts turns it into the button that
// begins that row: value 3 makes Row_Starts[3] the first one shown. Changes are ignored while the
// bar is hidden, another scroll state is on, or there are no rows.
void zanButtonPanel::Panel_Scrollbar_Change() {
  zanScrollBar* bar = Panel_Scrollbar.get();
  if (engine_.ScrollState != 3 || !bar || !bar->Visible() || engine_.Row_Count < 1) return;
  const std::int32_t value = bar->Value();
  // Keeps the index within the rows there are, should the bar's range not match the latest layout.
  if (value < 1 || value > engine_.Row_Count) return;
  engine_.First_Shown = engine_.Row_Starts[static_cast<std::size_t>(value)];
  Layout_And_Repaint();
}

}  // namespace korvo
