// zanButtonPanel: the program's panel of picture buttons, serving as toolbar, option group and
// film strip. The host adds buttons with an ID, a tooltip and up to four pictures (a picture
// object or a bitmap handle that stays the host's), spacers (states 3 and 4) and row breaks
// (state 5); the panel lays them out in wrapping rows, or in one row or column scrolled by
// four arrows (ScrollState 1 and 2), or in rows scrolled by a drawn scroll bar (3); it paints
// them raised, flat or hot-tracked with a frame and caption, and couples their states by
// ButtonMode (see Button_Panel_Engine for the rules and the layout).
//
// A member that takes a button ID acts on the first button with that ID; an ID no button has
// makes setters do nothing and getters answer 0, False or "". ID -2 stands for every button
// in the ButtonState and Enabled setters. Indexes that cross the interface (Add_As_Index,
// Drop_As_Index) count the four scroll arrows when they exist. No member reports an error.
//
// The panel works in pixels. Its design values come from a property bag (the 27 names of its
// WriteProperties, matched case-blind); a stored value that will not convert keeps its default
// and reading goes on. Changes repaint at once while AutoPaint is on; a host switches it off
// for many changes and on again to lay out and repaint once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QRect>

#include "controls/button_panel_engine.h"
#include "controls/scroll_bar.h"
#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/forms/controls.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/timer.h"
#include "platform/forms/user_control.h"

namespace korvo {

// A picture argument of the host: a picture object, a bitmap handle, or nothing.
using Picture_Argument =
    std::variant<std::monostate, std::shared_ptr<platform::Picture>, platform::HBITMAP>;

// A picture object for the argument: a picture object itself; a bitmap handle wrapped in a
// picture that does not own it (the bitmap stays the host's, uncounted, and must outlive the
// button); no picture for nothing or a handle that is not a live bitmap.
std::shared_ptr<platform::Picture> Picture_From_Argument(const Picture_Argument& value);

class zanButtonPanel : public platform::UserControl, private Button_Panel_View {
 public:
  zanButtonPanel(platform::Container& parent, std::string name, int index);
  ~zanButtonPanel() override;

  // The pointer moved while a press is in progress: Button_Index is the pressed record when the
  // pointer is over it, else 0. Keeps the held look while over it (an arrow steps again when
  // the pointer comes back), gives the old state back when it leaves, or with AllowRearrange
  // selects the button and starts the drag of the selected buttons.
  void c_Handle_MouseMove_Event(std::int32_t Button_Index, std::int32_t Mouse_X,
                                std::int32_t Mouse_Y);

  // ---- Buttons ---------------------------------------------------------------------------
  // Adds a button (appended, or at Add_As_Index when that lies among the buttons), lays out
  // without repainting and raises ButtonOrderChanged. States 3, 4 and 5 are always disabled.
  void Add_Button(std::int32_t Button_ID, std::string Tooltip, Picture_Argument Picture = {},
                  Picture_Argument Disabled_Picture = {}, Picture_Argument Down_Picture = {},
                  Picture_Argument Disabled_Down_Picture = {}, std::int32_t Initial_State = 0,
                  bool Enabled = true, std::int32_t Add_As_Index = 0);
  // Removes the first button with that ID and lays out; no repaint, no event.
  void Remove_Button(std::int32_t Button_ID);
  // Drops every button but the scroll arrows; no layout, no repaint, no event.
  void Clear_Buttons();
  // Repaints the whole panel (at run time; in design mode a placeholder with its name).
  void Refresh();
  // The bitwise OR of the IDs of the buttons that are down; 0 when none is.
  std::int32_t Get_Selected_Button_ID() const;
  // The IDs of all buttons (spacers included) in order, or of those down; the count. With
  // none the list is left as it was.
  std::int32_t Get_ID_List(std::vector<std::int32_t>& ID_List) const;
  std::int32_t Get_Selected_ID_List(std::vector<std::int32_t>& Selected_ID_List) const;
  // Fit the control's width or height to the buttons in view plus the margins, in the
  // container's scale. With no button in view the span counts as 0.
  void AutoSizeHorizontal(std::int32_t Left_Margin = 1, std::int32_t Right_Margin = 1);
  void AutoSizeVertical(std::int32_t Top_Margin = 1, std::int32_t Bottom_Margin = 1);
  void Autosize(std::int32_t Left_Margin = 1, std::int32_t Top_Margin = 1,
                std::int32_t Right_Margin = 1, std::int32_t Bottom_Margin = 1);
  // The button's left and top and its last pixel right and down; not written when no button
  // has the ID.
  void Get_Button_Rectangle(std::int32_t Button_ID, std::int32_t& Button_Left,
                            std::int32_t& Button_Top, std::int32_t& Button_Right,
                            std::int32_t& Button_Bottom) const;

  void set_ButtonID(std::int32_t Old_ID, std::int32_t New_ID);
  std::int32_t ButtonState(std::int32_t Button_ID) const;
  // -2: every button up, held or down takes the state without the mode rules. Otherwise the
  // mode rules apply as for a press without keys, and states 3 and 4 disable the button.
  void set_ButtonState(std::int32_t Button_ID, std::int32_t New_ButtonState);
  using platform::UserControl::Enabled;
  using platform::UserControl::set_Enabled;
  bool Enabled(std::int32_t Button_ID) const;
  void set_Enabled(std::int32_t Button_ID, bool New_Enabled);
  std::string Tooltip(std::int32_t Button_ID) const;
  void set_Tooltip(std::int32_t Button_ID, std::string New_Tooltip);
  void set_Picture(std::int32_t Button_ID, std::shared_ptr<platform::Picture> New_Picture);
  void set_Down_Picture(std::int32_t Button_ID,
                        std::shared_ptr<platform::Picture> New_Down_Picture);

  // ---- Panel properties ------------------------------------------------------------------
  platform::OLE_COLOR PanelColor() const { return engine_.PanelColor; }
  void set_PanelColor(platform::OLE_COLOR c);
  platform::OLE_COLOR ButtonDarkShadowColor() const { return engine_.ButtonDarkShadowColor; }
  void set_ButtonDarkShadowColor(platform::OLE_COLOR c);
  platform::OLE_COLOR ButtonShadowColor() const { return engine_.ButtonShadowColor; }
  void set_ButtonShadowColor(platform::OLE_COLOR c);
  platform::OLE_COLOR ButtonFaceColor() const { return engine_.ButtonFaceColor; }
  void set_ButtonFaceColor(platform::OLE_COLOR c);
  platform::OLE_COLOR ButtonHighlightColor() const { return engine_.ButtonHighlightColor; }
  void set_ButtonHighlightColor(platform::OLE_COLOR c);
  // The colour of the drop marker; stored only.
  platform::OLE_COLOR ButtonDropColor() const { return engine_.ButtonDropColor; }
  void set_ButtonDropColor(platform::OLE_COLOR c);
  bool CenterButtonsHorizontal() const { return engine_.CenterButtonsHorizontal; }
  void set_CenterButtonsHorizontal(bool v);
  bool CenterButtonsVertical() const { return engine_.CenterButtonsVertical; }
  void set_CenterButtonsVertical(bool v);
  // Each size keeps its picture size 5 pixels smaller.
  std::int32_t ButtonWidth() const { return engine_.ButtonWidth; }
  void set_ButtonWidth(std::int32_t v);
  std::int32_t ButtonHeight() const { return engine_.ButtonHeight; }
  void set_ButtonHeight(std::int32_t v);
  std::int32_t ButtonPictureWidth() const { return engine_.ButtonPictureWidth; }
  void set_ButtonPictureWidth(std::int32_t v);
  std::int32_t ButtonPictureHeight() const { return engine_.ButtonPictureHeight; }
  void set_ButtonPictureHeight(std::int32_t v);
  // 0 none, 1 an etched frame with the caption, 2 the window's own single border.
  std::int32_t BorderStyle() const { return engine_.BorderStyle; }
  void set_BorderStyle(std::int32_t v);
  const std::string& FrameCaption() const { return engine_.FrameCaption; }
  void set_FrameCaption(std::string caption);
  // 2 also sets ButtonMode 0 and AllowRearrange False, which then stay so; no repaint.
  std::int32_t DisplayStyle() const { return engine_.DisplayStyle; }
  void set_DisplayStyle(std::int32_t v);
  std::int32_t ButtonMode() const { return engine_.ButtonMode; }
  void set_ButtonMode(std::int32_t v);
  bool AllowRearrange() const { return engine_.AllowRearrange; }
  void set_AllowRearrange(bool v);
  // 1 and 2 make the four arrows (once), 3 the scroll bar; 0 hides both. A resize switches
  // between 1 and 2 by the panel's shape.
  std::int32_t ScrollState() const { return engine_.ScrollState; }
  void set_ScrollState(std::int32_t v);
  bool AutoPaint() const { return engine_.AutoPaint; }
  void set_AutoPaint(bool v);
  // Spacings and spacer sizes below 0 are stored as 0; the offsets are stored as given.
  std::int32_t HorizontalSpacing() const { return engine_.HorizontalSpacing; }
  void set_HorizontalSpacing(std::int32_t v);
  std::int32_t VerticalSpacing() const { return engine_.VerticalSpacing; }
  void set_VerticalSpacing(std::int32_t v);
  std::int32_t HorizontalSpacerWidth() const { return engine_.HorizontalSpacerWidth; }
  void set_HorizontalSpacerWidth(std::int32_t v);
  std::int32_t VerticalSpacerHeight() const { return engine_.VerticalSpacerHeight; }
  void set_VerticalSpacerHeight(std::int32_t v);
  std::int32_t HorizontalOffset() const { return engine_.HorizontalOffset; }
  void set_HorizontalOffset(std::int32_t v);
  std::int32_t VerticalOffset() const { return engine_.VerticalOffset; }
  void set_VerticalOffset(std::int32_t v);
  const std::shared_ptr<platform::Picture>& ButtonDragIcon() const {
    return engine_.ButtonDragIcon;
  }
  void set_ButtonDragIcon(std::shared_ptr<platform::Picture> icon);
  bool StretchPictures() const { return engine_.StretchPictures; }
  void set_StretchPictures(bool v);
  bool CropPictures() const { return engine_.CropPictures; }
  void set_CropPictures(bool v);

  // The scroll bar's Change: shows the row of its value.
  void Panel_Scrollbar_Change();

  // ---- Events ----------------------------------------------------------------------------
  platform::Event<int, int, std::int32_t, std::int32_t> ButtonPressed;  // Button, Shift, State, ID
  platform::Event<int, int, std::int32_t, std::int32_t> ButtonDblClicked;
  // OLE_Drag, OLE_Drag_Effect, Accept_Drag, Show_Drop_Position (both answers start False).
  platform::Event<bool, std::int32_t, bool&, bool&> QueryAcceptDrag;
  platform::Event<bool, std::int32_t, std::int32_t> ExternalDragDrop;  // ..., Drop_As_Index
  platform::Event<bool, std::int32_t> InternalDrag;
  platform::Event<> ButtonOrderChanged;

  // The panel shows that it holds the focus by the dotted focus rectangle around the room its
  // buttons lie in: inside its frame and between its scroll arrows.
  std::optional<QRect> focus_rect() const override;

  // For hosts and tests.
  const Button_Panel_Engine& Engine() const { return engine_; }
  zanScrollBar* Scroll_Bar() const { return Panel_Scrollbar.get(); }
  platform::Label& Frame_Caption_Label() const { return *Frame_Label; }
  platform::Label& Tooltip_Overlay() const { return *Tooltip_Label; }
  platform::Label& Drag_Source_Label() const { return *Drag_Label; }
  const platform::Timer& Repeat_Timer() const { return Scroll_Timer; }

 protected:
  void UserControl_Initialize() override;
  void create_controls() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Terminate() override;
  void UserControl_DblClick() override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

 private:
  // Button_Panel_View.
  Panel_Scale Scale() const override;
  bool Frame_Label_Visible() const override;
  std::int32_t Frame_Label_Height() const override;
  void Refresh_If_AutoPaint() override;
  void Paint_Button(std::int32_t index) override;

  // Mouse, scrolling and drops (button_panel_input.cpp).
  void Connect_Overlay();
  void Press_Button(std::int32_t index, int mouse_button, int shift);
  void Release_Button(std::int32_t index);
  void Start_Scroll_Timer();
  void Stop_Scroll_Timer();
  void Start_Rearrange_Drag(std::int32_t X, std::int32_t Y);
  void Panel_OLEStartDrag(platform::DataObject& data, int& allowed);
  void Panel_OLEGiveFeedback(int& effect, bool& default_cursors);
  void Panel_OLEDragOver(int& effect, float X, float Y, int state);
  void Panel_OLEDragDrop(int& effect, float X, float Y);
  void Panel_DragOver(platform::Control* source, float X, float Y, int state);
  void Panel_DragDrop(platform::Control* source, float X, float Y);
  void Drag_Over(float X, float Y, int state);
  void Clear_Arrow_Hover();
  void Draw_Drop_Marker(bool show);
  void Handle_Internal_Drop(float X, float Y);
  void Handle_External_Drop(float X, float Y, bool OLE_Drag, std::int32_t Effect);

  void Create_Panel_Scrollbar();
  // Makes the scrolling aid of the present ScrollState (arrows, or the bar), as its setter.
  void Make_Scrolling_Aid();
  void Place_Frame_Caption();
  void Place_Tooltip_Label();
  void Layout_And_Repaint();
  bool Design_Mode() const { return !Ambient().UserMode; }

  // Painting (button_panel_paint.cpp).
  void Draw_Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                platform::OLE_COLOR color, bool filled);
  void Draw_Arrow(std::int32_t x, std::int32_t y, std::int32_t direction,
                  platform::OLE_COLOR color);
  void Draw_Picture(const platform::Picture& picture, std::int32_t x, std::int32_t y,
                    std::int32_t w, std::int32_t h, bool disabled);
  void Draw_Disabled_Picture(const platform::Picture& picture, std::int32_t x, std::int32_t y,
                             std::int32_t clip_left, std::int32_t clip_top,
                             std::int32_t clip_right, std::int32_t clip_bottom);
  void Paint_All_Buttons();
  void Paint_Frame();
  void Paint_Arrow_Heads(const Button_Record& arrow, std::int32_t L, std::int32_t T,
                         std::int32_t R, std::int32_t B, std::int32_t d);

  Button_Panel_Engine engine_;
  // The timer comes before the bar that listens to it, so it outlives the bar.
  platform::Timer Scroll_Timer;
  std::unique_ptr<zanScrollBar> Panel_Scrollbar;
  platform::Ctl<platform::Label> Frame_Label;
  platform::Ctl<platform::Label> Drag_Label;
  platform::Ctl<platform::Label> Tooltip_Label;
};

}  // namespace korvo
