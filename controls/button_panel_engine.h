// The engine of the picture-button panel zanButtonPanel: the button records and the panel's
// state, the rules by which ButtonMode couples the buttons' states, the four scroll-arrow
// records, and the layout: the button area inside the border and the scroll controls, each
// record's rectangle, what a scrolled panel shows, the row table of the scroll bar and the
// steps of the scroll arrows. It paints nothing and owns no window: the panel around it (a
// Button_Panel_View) gives the scale rectangle and the frame caption's height and repaints when
// asked, so tests drive the engine alone.
//
// Records are indexed from 1: records 1 to Arrow_Count are the scroll arrows (Arrow_Count is 0
// or 4), the ordinary records (buttons, spacers, line breaks) follow in display order up to
// Button_Count(). Rectangles are in pixels of the panel's client area with Right and Bottom
// exclusive, valid until the next layout. Every operation that takes an index does nothing
// (or returns 0, false or -1) for an index outside 1 to Button_Count(). Nothing here raises
// errors or shows messages.
//
// A new engine has every setting zero and false, as a panel is while it is created; the panel
// then gives it the defaults (Set_Defaults) or its stored settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/colors.h"
#include "platform/core/picture.h"

namespace korvo {

class zanScrollBar;

// Button states.
inline constexpr std::int32_t Button_Up = 0;
inline constexpr std::int32_t Button_Held = 1;
inline constexpr std::int32_t Button_Down = 2;
inline constexpr std::int32_t Spacer_Horizontal = 3;
inline constexpr std::int32_t Spacer_Vertical = 4;
inline constexpr std::int32_t Row_Break = 5;

// Shift bits of the mode rules.
inline constexpr std::int32_t Shift_Key = 1;
inline constexpr std::int32_t Ctrl_Key = 2;

// Kinds of the scroll-arrow records.
inline constexpr std::int32_t Arrow_Page_Back = 1;
inline constexpr std::int32_t Arrow_Step_Back = 2;
inline constexpr std::int32_t Arrow_Step_Forward = 3;
inline constexpr std::int32_t Arrow_Page_Forward = 4;

struct Button_Record {
  std::shared_ptr<platform::Picture> Picture;
  // Shown while disabled and neither pressed nor down; without it Picture is embossed.
  std::shared_ptr<platform::Picture> Disabled_Picture;
  // Shown while pressed or down; without it Picture.
  std::shared_ptr<platform::Picture> Down_Picture;
  // Shown while disabled and pressed or down; without it Down_Picture (or Picture) embossed.
  std::shared_ptr<platform::Picture> Disabled_Down_Picture;
  std::int32_t State = Button_Up;
  std::string Tooltip;
  std::int32_t ID = 0;  // -1 in the arrow records
  bool Enabled = true;
  // Takes part in painting and hit testing; arrows follow the scroll state.
  bool Shown = true;
  std::int32_t Arrow_Kind = 0;  // 0 an ordinary record, else 1 to 4
  bool In_View = false;
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The panel's client area in its own scale (pixels).
struct Panel_Scale {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// What the engine asks of the panel around it.
class Button_Panel_View {
 public:
  virtual ~Button_Panel_View() = default;
  virtual Panel_Scale Scale() const = 0;
  // The frame caption label: whether it shows, and its height to the nearest pixel.
  virtual bool Frame_Label_Visible() const = 0;
  virtual std::int32_t Frame_Label_Height() const = 0;
  // Repaints the whole panel when AutoPaint is on.
  virtual void Refresh_If_AutoPaint() = 0;
  // Repaints one record.
  virtual void Paint_Button(std::int32_t index) = 0;
};

class Button_Panel_Engine {
 public:
  explicit Button_Panel_Engine(Button_Panel_View& view);

  // The stored settings' defaults (system colours for the colours, 25-pixel buttons ...),
  // and the light tone of the default colours.
  void Set_Defaults();

  // ---- Records -------------------------------------------------------------------------
  std::int32_t Button_Count() const { return static_cast<std::int32_t>(Buttons.size()) - 1; }
  Button_Record& Button(std::int32_t index) { return Buttons[static_cast<std::size_t>(index)]; }
  const Button_Record& Button(std::int32_t index) const {
    return Buttons[static_cast<std::size_t>(index)];
  }
  // 0: 1, the first record of all; 1: Arrow_Count + 1, the first ordinary record; 2: the first
  // shown record, First_Shown clamped into the ordinary records (and stored back); at least 1.
  std::int32_t First_Index(std::int32_t which);
  bool Is_Valid_Index(std::int32_t index) const { return index >= 1 && index <= Button_Count(); }
  // The lowest ordinary index with that ID, or 0; arrows are never found.
  std::int32_t Index_Of_ID(std::int32_t id) const;
  // Inclusive corners, or -1 in all four for an invalid index.
  void Button_Rectangle(std::int32_t index, std::int32_t& left, std::int32_t& top,
                        std::int32_t& right, std::int32_t& bottom) const;
  static bool Is_Arrow_Kind(std::int32_t kind) { return kind >= 1 && kind <= 4; }
  // The lowest record that is shown, in view and enabled and holds the point (arrows
  // included), or 0. Spacers and line breaks are never hit.
  std::int32_t Hit_Test(float X, float Y) const;
  // Drops Picture, Disabled_Picture and Down_Picture of a record.
  void Release_Pictures(std::int32_t index);
  // Puts a record at `at` (records from there move up) or, outside the ordinary records, at
  // the end; returns its index.
  std::int32_t Insert_Record(Button_Record record, std::int32_t at);
  void Remove_Record(std::int32_t index);
  // Drops every ordinary record; the arrows stay.
  void Clear_Records();

  // ---- Scroll arrows -------------------------------------------------------------------
  // Puts the four arrow records in front once (hidden, enabled), lays out and repaints.
  void Insert_Scroll_Arrows();
  // Kinds 1 and 2 take the back pair's flags, kinds 3 and 4 the forward pair's.
  void Set_Scroll_Arrows(bool back_shown, bool back_enabled, bool forward_shown,
                         bool forward_enabled);

  // ---- States and modes ----------------------------------------------------------------
  // State 0 becomes 2 when down, 2 becomes 0 when not; other states stay.
  void Set_Down(std::int32_t index, bool down);
  void Make_Exclusive(std::int32_t index);
  // Stores the state and applies ButtonMode (shift: 1 Shift, 2 Ctrl).
  void Set_Button_State(std::int32_t index, std::int32_t state, std::int32_t shift);

  // ---- Measures ------------------------------------------------------------------------
  std::int32_t Arrow_Size() const;
  std::int32_t Border_Width() const;
  std::int32_t Top_Border_Height() const;
  std::int32_t Left_Edge() const;
  std::int32_t Top_Edge() const;
  std::int32_t Right_Edge() const;
  std::int32_t Bottom_Edge() const;
  std::int32_t Item_Width(std::int32_t index) const;
  std::int32_t Item_Height(std::int32_t index) const;

  // ---- Layout and scrolling ------------------------------------------------------------
  // Walks from start toward end along the scroll axis: last is the furthest record that
  // still fits (0 when start does not), used the pixels the run takes of available. With
  // ScrollState 0 only used is written (0).
  void Fit_Run(std::int32_t start, std::int32_t end, std::int32_t& last, std::int32_t& available,
               std::int32_t& used) const;
  // The rows of the scroll bar: every row holds at least one record, so a record wider than
  // the area has a row of its own.
  void Build_Row_Table();
  void Place_Scroll_Controls();
  // Gives every record its rectangle; never repaints.
  void Layout_Buttons();
  // Moves the scroll position as an arrow of that kind does, then lays out and repaints.
  void Scroll_Step(std::int32_t kind);

  // ---- Drops (button_panel_drop_zones.cpp) ---------------------------------------------
  // Whether a record begins or ends its row, and whether it is the first or last one shown:
  // the zones of those reach the edge of the button area.
  bool Starts_Row(std::int32_t index);
  bool Ends_Row(std::int32_t index) const;
  bool Is_First_Shown(std::int32_t index);
  bool Is_Last_Shown(std::int32_t index) const;
  // Drops go above and below the buttons, not beside them: a column strip, or an area
  // narrower than two buttons and a gap.
  bool Is_Single_Column() const;
  // Whether the point lies in a zone of the record: side 0 top and 3 left (before it), 2
  // bottom and 1 right (after it).
  bool In_Drop_Zone(std::int32_t index, std::int32_t side, std::int32_t X, std::int32_t Y);
  // The record whose zone holds the point, and whether the drop goes after it; index 0 (and
  // after unchanged) when no zone does.
  void Find_Drop_Position(std::int32_t X, std::int32_t Y, std::int32_t& index, bool& after);
  // The insertion bar of Drop_Index and Drop_After, inclusive corners, inside the frame;
  // false when there is none to draw.
  bool Drop_Marker_Rectangle(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                             std::int32_t& y2) const;
  // Moves the buttons that are down, in their order, as one run before or after record d and
  // lays out; the others keep their order. No valid d with after false moves nothing; no valid
  // d with after true puts the run in front of the buttons. False when nothing moved.
  bool Move_Selected_Buttons(std::int32_t d, bool after);

  // The colour halfway between two colours (system colours resolved), each byte rounded down.
  static platform::COLORREF Light_Tone(platform::OLE_COLOR face, platform::OLE_COLOR highlight);

  // ---- Settings (the panel's stored properties) ------------------------------------------
  platform::OLE_COLOR PanelColor = 0;
  platform::OLE_COLOR ButtonDarkShadowColor = 0;
  platform::OLE_COLOR ButtonShadowColor = 0;
  platform::OLE_COLOR ButtonFaceColor = 0;
  platform::OLE_COLOR ButtonHighlightColor = 0;
  platform::OLE_COLOR ButtonDropColor = 0;
  platform::COLORREF Light_Tone_Color = 0;
  bool CenterButtonsHorizontal = false;
  bool CenterButtonsVertical = false;
  std::int32_t ButtonWidth = 0, ButtonHeight = 0;
  std::int32_t ButtonPictureWidth = 0, ButtonPictureHeight = 0;
  std::string FrameCaption;
  std::int32_t DisplayStyle = 0;  // 0 raised, 1 flat with a selection frame, 2 hot tracking
  std::int32_t BorderStyle = 0;   // 0 none, 1 etched frame, 2 the window's border
  std::int32_t ButtonMode = 0;
  bool AllowRearrange = false;
  std::int32_t ScrollState = 0;  // 0 none, 1 row arrows, 2 column arrows, 3 scroll bar
  bool AutoPaint = false;
  std::shared_ptr<platform::Picture> ButtonDragIcon;
  bool StretchPictures = false, CropPictures = false;
  std::int32_t HorizontalSpacing = 0, VerticalSpacing = 0;
  std::int32_t HorizontalSpacerWidth = 0, VerticalSpacerHeight = 0;
  std::int32_t HorizontalOffset = 0, VerticalOffset = 0;

  // ---- State -----------------------------------------------------------------------------
  std::vector<Button_Record> Buttons;  // slot 0 is unused
  std::int32_t Arrow_Count = 0;
  bool Pressed = false;
  std::int32_t Press_Saved_State = 0;
  std::int32_t Press_Look = 0;
  std::int32_t Release_State = 0;
  std::int32_t Mouse_Down_X = 0, Mouse_Down_Y = 0;
  std::int32_t Press_Mouse_Button = 0;
  std::int32_t Press_Shift = 0;
  // 32 bits wide, so every record of a long film strip can be pressed.
  std::int32_t Pressed_Index = 0;
  std::int32_t Hover_Index = 0;
  std::int32_t Drop_Index = 0;
  bool Drop_After = false;
  std::int32_t Arrow_Hover_Index = 0;
  bool Internal_Drag = false;
  std::int32_t Tooltip_Index = 0;
  std::int32_t First_Shown = 0;
  std::int32_t Repeat_Kind = 0;
  bool Timer_Running = false;
  std::vector<std::int32_t> Row_Starts;  // slot 0 is unused
  std::int32_t Row_Count = 0;
  std::int32_t Page_Rows = 0;
  std::int32_t Anchor_Index = 0;

  // The panel's scroll bar in ScrollState 3 (owned by the panel), or null.
  zanScrollBar* Panel_Scrollbar = nullptr;

 private:
  bool Is_Ordinary(std::int32_t index) const {
    return index > Arrow_Count && index <= Button_Count();
  }
  Button_Panel_View& view_;
};

}  // namespace korvo
