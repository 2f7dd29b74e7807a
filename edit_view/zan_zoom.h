// zanZoom: the editing view every editing window and the print preview embed. It holds the
// host's pictures under the host's ids (each a zanPicture with its layers, zoom and centre),
// shows the current one zoomed and scrolled with two drawn scroll bars, keeps the shape
// selection over it, and tells the host what happened only through the events of
// zanZoom_Interface.
//
// This file holds the control's objects and state; the work is split by concern:
// zan_zoom.cpp (creation, appearance, stored properties, window events, destruction),
// zan_zoom_pictures.cpp (the picture list and layers), zan_zoom_repaint.cpp (zoom, layout,
// scrolling, repaint, outlines), zan_zoom_tools.cpp (actions, tools and presets),
// zan_zoom_mouse.cpp (the routing of the control's mouse and the press, move, release and
// double-click cores), zan_zoom_selection_events.cpp (what the view does with its shape
// selection's reports), zan_zoom_surface.cpp (the empty drawing surface and its drawing
// members), zan_zoom_text.cpp, zan_zoom_text_input.cpp and zan_zoom_text_fonts.cpp (the
// text objects: their list, mouse, keys, menu, XML and font properties), zan_zoom_brushes.cpp
// (the brush and the brush cursor), zan_zoom_cursor.cpp (the mouse cursor's choice),
// zan_zoom_effects.cpp (the effect settings and their setters), zan_zoom_strokes.cpp (brush
// strokes, shape strokes and mask actions painted into the picture) and zan_zoom_masks.cpp
// (the selection members, the mask-action preview and commit, the marching ants and the
// blocking-mask display).
//
// The mouse: a press over the picture (or while the selection holds the mouse) captures the
// mouse for the control, so the moves and the release of that press reach the cores even
// outside the control. With Ctrl held, or under action 1, every gesture navigates. Mouse input
// while no picture is current is ignored.
//
// Pictures are shared: the list and the current picture each keep one alive, so a released
// current picture is still shown until the next switch. Between Release_All_Pictures and the
// next Switch_To_Picture there is no current picture; every member, handler and timer tick
// that needs one then does nothing and reads 0.
//
// Bitmaps handed in belong to their picture while ZoomViewOwnsHandles is True (the default):
// the picture deletes them when the layer is cleared or the picture ends. With it False the
// host keeps them and deletes them after the view has let go.
//
// A picture read through Set_Picture_From keeps its source. Left by Switch_To_Picture exactly
// as it was read (its layers all still share the bitmap read), it lets go of its pixels and
// reads them again, as Set_Picture_From does, when it is switched to next; its other state
// stays. So stepping through many pictures holds the pixels of one, and a picture changed in
// any way keeps its own until the host releases it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/scroll_bar.h"
#include "edit_view/brush.h"
#include "edit_view/effect_settings.h"
#include "edit_view/zan_zoom_interface.h"
#include "edit_view/zoom_ladder.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/menu.h"
#include "platform/forms/timer.h"
#include "platform/forms/user_control.h"
#include "rich_text/object/rich_edit.h"

namespace korvo {

// The stored properties and their defaults.
inline constexpr std::int32_t Zoom_Default_BackColor = static_cast<std::int32_t>(0x8000000Fu);
inline constexpr std::int32_t Zoom_Default_BackStyle = 1;
inline constexpr std::int32_t Zoom_Default_BorderStyle = 0;
// Thickness of the view's scroll bars, in control pixels.
inline constexpr std::int32_t Zoom_Scroll_Bar_Size = 16;

// One rubber-band outline drawn by exclusive-or over the view (image coordinates).
struct Zoom_Outline {
  bool Active = false;
  bool Shown = false;
  float Start_X = 0, Start_Y = 0, End_X = 0, End_Y = 0;
};

// One entry of the text menu: its command id (the item's index) and caption; separators have
// the caption "-".
struct Text_Menu_Item {
  std::int32_t Index;
  const char* Caption;
  const char* Shortcut;  // shown after a tab; empty for none
};
inline constexpr Text_Menu_Item Text_Menu_Items[] = {
    {101, "&Undo", "Ctrl+Z"},   {102, "&Redo", "Ctrl+Y"},
    {200, "-", ""},             {201, "Cu&t", "Ctrl+X"},
    {202, "&Copy", "Ctrl+C"},   {203, "&Paste", "Ctrl+V"},
    {204, "&Delete Selected Text", "Del"},
    {300, "-", ""},             {301, "Select &All", "Ctrl+A"},
    {400, "-", ""},             {401, "Delete Text Object", ""},
};

class zanZoom : public platform::UserControl, public zanZoom_Interface {
 public:
  zanZoom(platform::Container& parent, std::string name, int index);
  ~zanZoom() override;

  // ---- zanZoom_Interface ----
  std::shared_ptr<zanGeometricSelection> zanZoomView_Selection() const override {
    return Selection_;
  }
  void set_zanZoomView_Selection(std::shared_ptr<zanGeometricSelection> Selection) override;
  void DeleteAllCurrentRichEdits() override;
  void CommitText() override;
  void ApplyMaskActionToPreviewLayer() override;
  void KeyDown(int& KeyCode, int Shift) override;
  void KeyPress(int& KeyAscii) override;
  std::string GetTextObjectsAsXML() override;
  platform::rt::Variant AddTextObjectsFromXML(const std::string& XML) override;
  void SelectNone() override;
  void SelectAll() override;
  void SelectInverse() override;
  bool SetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                    std::int32_t& Mask_Height) override;
  bool GetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                    std::int32_t& Mask_Height) override;
  void CycleSelectionMask(std::int32_t Amount) override;
  void CommitMaskAction() override;
  void RotatePicture(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                     std::int32_t Old_ImageHeight) override;
  bool ID_Used(std::int32_t PictureID) override;
  void Set_Picture(std::int32_t PictureID, platform::HBITMAP Bitmap_Handle,
                   bool Picture_Owns_Handle = true) override;
  void Release_Picture(std::int32_t PictureID) override;
  void Release_All_Pictures() override;
  bool Switch_To_Picture(std::int32_t PictureID) override;
  void Set_Picture_From(std::int32_t PictureID, const Picture_Source& Source) override;
  bool Awaited_Picture_Format(std::int32_t& Width, std::int32_t& Height,
                              std::int32_t& Bytes_Per_Pixel) const override;
  void SetRoundBrush(std::int32_t Brush_Radius, std::uint8_t Brush_Opacity,
                     std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) override;
  void SetPixelBrush(std::uint8_t Brush_Opacity) override;
  void SetBrushFromSelection(zanGeometricSelection& Selection, std::uint8_t Brush_Opacity,
                             std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) override;
  void SetWandProperties(std::int32_t Paint_Channels, std::uint8_t Red_Or_Gray_Tolerance,
                         std::uint8_t Green_Tolerance, std::uint8_t Blue_Tolerance,
                         std::int32_t Hue_Tolerance, std::uint8_t Saturation_Tolerance,
                         std::uint8_t Value_Tolerance, bool Adjacent_Only,
                         std::int32_t Point_Value_Radius, std::int32_t Island_Size) override;
  void TextUndo() override;
  bool TextUndoPossible() const override;
  void TextRedo() override;
  bool TextRedoPossible() const override;
  void SetPaintColor(std::int32_t Paint_Channels, std::uint8_t R_Weight, std::int32_t R_Value,
                     std::uint8_t G_Weight, std::int32_t g_value, std::uint8_t B_Weight,
                     std::int32_t B_Value, std::uint8_t H_Weight, std::int32_t H_Value,
                     std::uint8_t S_Weight, std::int32_t s_value, std::uint8_t V_Weight,
                     std::int32_t v_value) override;
  void SetExposureControl(std::uint8_t Target_Weight, std::int32_t Value_Range) override;
  void SetBlurParameters(float Radius, std::int32_t Weight, std::int32_t Color_Component) override;
  void SetSharpenParameters(float Lighten_Amount, float Darken_Amount, float Radius,
                            std::int32_t Lighten_Threshold, std::int32_t Darken_Threshold,
                            std::int32_t Color_Component) override;
  platform::rt::Variant SetMappingTables(std::vector<std::int32_t>& Saturation_Map,
                                         std::vector<std::int32_t>& Value_Map) override;
  platform::rt::Variant SetColorMix(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t) override;
  void SetHSVScaleParameters(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, float, float) override;
  void SetRangeCompressionParameters(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, float, std::int32_t, float, std::int32_t,
                                     float) override;
  void Copy_Image_To_Undo_Layer() override;
  void SetMouseIcon(std::int16_t Shift) override;
  void ZoomIn() override;
  void ZoomOut() override;
  void ZoomToFit() override;
  void Scroll(std::int32_t Scroll_Horizontal, std::int32_t Scroll_Vertical) override;
  void Refresh() override;
  void SelectClear(bool SelectErase) override;
  bool SetRectangle(std::int32_t MouseDown_Image_X, std::int32_t MouseDown_Image_Y,
                    std::int32_t MouseUp_Image_X, std::int32_t MouseUp_Image_Y) override;
  bool Set_Trapezoid(std::int32_t New_Top_Image_Y, std::int32_t New_Left_Limit_Image_X,
                     std::int32_t New_Right_Limit_Image_X, std::int32_t New_Bottom_Image_Y,
                     std::int32_t New_Top_Left_Image_X, std::int32_t New_Top_Right_Image_X,
                     std::int32_t New_Bottom_Left_Image_X,
                     std::int32_t New_Bottom_Right_Image_X) override;
  void DrawLine(platform::HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                std::int32_t Pen_Color, std::int32_t Line_Width = 1,
                std::int32_t ROP2_Code = 13) override;
  void DrawRectangle(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                     std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                     std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override;
  void DrawEllipse(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                   std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                   std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override;
  void DrawCircle(platform::HDC hdcDraw, float CenterX, float CenterY, float Radius,
                  std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                  std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override;
  void DrawPicture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                   float Dest_Top, float Dest_Width, float Dest_Height, std::int32_t Source_Left,
                   std::int32_t Source_Top, std::int32_t Source_Width,
                   std::int32_t Source_Height, std::int32_t Blt_ROP_Code = Zoom_SRCCOPY) override;
  void SetDrawingSurface(std::int32_t Width, std::int32_t Height, float UnitsPerPixel,
                         std::int32_t BackColor) override;
  void OLEDrag() override;
  bool ZoomViewOwnsHandles() const override { return ZoomViewOwnsHandles_; }
  void set_ZoomViewOwnsHandles(bool v) override { ZoomViewOwnsHandles_ = v; }
  bool AutoPaint() const override { return AutoPaint_; }
  void set_AutoPaint(bool New_AutoPaint) override;
  void SetAutoPaint(bool New_AutoPaint) override;
  bool ShowOriginal() const override { return ShowOriginal_; }
  void set_ShowOriginal(bool New_ShowOriginal) override;
  bool ShowMarchingAnts() const override { return ShowMarchingAnts_; }
  void set_ShowMarchingAnts(bool New_ShowMarchingAnts) override;
  bool PreviewMaskAction() const override { return PreviewMaskAction_; }
  void set_PreviewMaskAction(bool v) override;
  std::int32_t MaskAction() const override { return MaskAction_; }
  void set_MaskAction(std::int32_t v) override;
  std::int32_t MaskFeathering() const override { return MaskFeathering_; }
  void set_MaskFeathering(std::int32_t v) override;
  std::int32_t BackColor() const override { return BackColor_; }
  void set_BackColor(std::int32_t New_BackColor) override;
  std::int32_t BackStyle() const override { return BackStyle_; }
  void set_BackStyle(std::int32_t New_BackStyle) override;
  std::int32_t BorderStyle() const override { return BorderStyle_; }
  void set_BorderStyle(std::int32_t New_BorderStyle) override;
  std::int32_t ZoomViewMode() const override { return ZoomViewMode_; }
  void set_ZoomViewMode(std::int32_t v) override;
  std::int32_t ZoomViewAction() const override { return ZoomViewAction_; }
  void set_ZoomViewAction(std::int32_t v) override;
  std::int32_t CursorPointer() const override { return CursorPointer_; }
  void set_CursorPointer(std::int32_t v) override;
  std::int32_t CursorModifier() const override { return CursorModifier_; }
  void set_CursorModifier(std::int32_t v) override;
  void set_ZoomViewTool(std::int32_t v) override;
  // For a shape tool, the tool that draws the selection's current shape (a shape may change
  // while it is edited); otherwise the stored tool.
  std::int32_t ZoomViewTool() const override;
  bool DrawProportional() const override;
  void set_DrawProportional(bool v) override;
  float DrawProportionalWidth() const override;
  void set_DrawProportionalWidth(float v) override;
  float DrawProportionalHeight() const override;
  void set_DrawProportionalHeight(float v) override;
  std::int32_t ZoomCenterX() const override;
  void set_ZoomCenterX(std::int32_t v) override;
  std::int32_t ZoomCenterY() const override;
  void set_ZoomCenterY(std::int32_t v) override;
  float ZoomRatio() const override;
  void set_ZoomRatio(float v) override;
  float MinimumZoomRatio() const override;
  void set_MinimumZoomRatio(float v) override;
  float MaximumZoomRatio() const override;
  void set_MaximumZoomRatio(float v) override;
  std::int32_t ZoomOriginX() const override;
  std::int32_t ZoomOriginY() const override;
  std::int32_t ZoomWidth() const override;
  std::int32_t ZoomHeight() const override;
  platform::HBITMAP BitmapHandle(std::int32_t Layer_ID) const override;
  platform::HBITMAP Read_Only_BitmapHandle(std::int32_t Layer_ID) const override;
  void set_BitmapHandle(std::int32_t Layer_ID, platform::HBITMAP New_BitmapHandle) override;
  std::int32_t BitmapWidth() const override;
  std::int32_t BitmapHeight() const override;
  std::shared_ptr<platform::Picture> DragIcon() const override { return Control::DragIcon(); }
  void set_DragIcon(std::shared_ptr<platform::Picture> v) override {
    Control::set_DragIcon(std::move(v));
  }
  float ControlX(float ImageX) const override;
  float ControlY(float ImageY) const override;
  float ImageX(float ControlX) const override;
  float ImageY(float ControlY) const override;
  std::int32_t PictureID() const override;
  std::uint8_t BrushOpacity() const override { return BrushOpacity_; }
  void set_BrushOpacity(std::uint8_t v) override { BrushOpacity_ = v; }
  std::int32_t BrushProfile() const override { return BrushProfile_; }
  void set_BrushProfile(std::int32_t v) override { BrushProfile_ = v; }
  std::uint8_t BrushHardness() const override { return BrushHardness_; }
  void set_BrushHardness(std::uint8_t v) override { BrushHardness_ = v; }
  bool BuildUpPaint() const override { return BuildUpPaint_; }
  void set_BuildUpPaint(bool v) override { BuildUpPaint_ = v; }
  bool Skip() const override { return Skip_; }
  void set_Skip(bool v) override { Skip_ = v; }
  std::int32_t CursorColor() const override { return CursorColor_; }
  void set_CursorColor(std::int32_t v) override;
  // The font properties read and set the edited text object (zan_zoom_text_fonts.cpp).
  std::string FontName() const override;
  void set_FontName(const std::string& v) override;
  float FontSize() const override;
  void set_FontSize(float v) override;
  std::int32_t FontColor() const override;
  void set_FontColor(std::int32_t v) override;
  float FontOutlineWidth() const override;
  void set_FontOutlineWidth(float v) override;
  std::int32_t FontOutlineColor() const override;
  void set_FontOutlineColor(std::int32_t v) override;
  std::int32_t FontAntialiasingMethod() const override;
  void set_FontAntialiasingMethod(std::int32_t v) override;
  std::int32_t FontWeight() const override;
  void set_FontWeight(std::int32_t v) override;
  std::int32_t FontItalic() const override;
  void set_FontItalic(std::int32_t v) override;
  std::int32_t FontUnderline() const override;
  void set_FontUnderline(std::int32_t v) override;
  std::int32_t FontStrikeThrough() const override;
  void set_FontStrikeThrough(std::int32_t v) override;
  std::int32_t FontRenderMode() const override;
  void set_FontRenderMode(std::int32_t v) override;
  std::int32_t FontJustification() const override;
  void set_FontJustification(std::int32_t v) override;

  // ---- Operations for the view's own parts (tools, strokes, text) ----

  // Repaints when AutoPaint is on; every change of the view ends with it.
  void Refresh_If_AutoPaint();
  // Lays the picture and the bars out and repaints (when AutoPaint is on).
  void Arrange_View(bool Zoom_To_Fit);
  // Recentres on the point (image pixels), then one step in (1) or out (2); 0 only recentres.
  void Zoom_By_Step(std::int32_t Direction, float CenterX, float CenterY);
  void Remember_Fit_Ratio(float Ratio) { Ladder_.Remember_Fit_Ratio(Ratio); }
  void Forget_Fit_Ratio() { Ladder_.Forget_Fit_Ratio(); }
  // Repaints a rectangle of image pixels, cut where it reaches under a shown scroll bar.
  void Refresh_Image_Patch(std::int32_t Left, std::int32_t Top, std::int32_t Right,
                           std::int32_t Bottom);
  void Show_Zoom_Rectangle() { Show_Outline(Zoom_Rectangle); }
  void Hide_Zoom_Rectangle() { Hide_Outline(Zoom_Rectangle); }
  void Show_Text_Frame_Outline() { Show_Outline(Text_Frame_Outline); }
  void Hide_Text_Frame_Outline() { Hide_Outline(Text_Frame_Outline); }
  void Snap_Image_Point(float& X, float& Y) const;
  static bool Is_Shape_Tool(std::int32_t Tool);
  static bool Is_Brush_Action(std::int32_t Action);
  static bool Check_Brush_Action(std::int32_t Action) { return Is_Brush_Action(Action); }
  void Raise_Sample_Area_Changed(std::int16_t Button);
  // The list entry index (1-based) of the id and whether it was found; the last match wins.
  std::int32_t Find_Picture(std::int32_t PictureID, bool& Found) const;

  // ---- For tests and the view's own parts ----
  const Zoom_Ladder& Ladder() const { return Ladder_; }
  zanPicture* Current_Picture() const { return zanZoomView_Picture.get(); }
  std::int32_t Picture_Count() const { return Picture_Count_; }
  // Entry i (1-based) of the list; null for an empty slot or outside the list.
  zanPicture* Picture_Entry(std::int32_t i) const;
  std::int32_t Picture_Slots() const { return static_cast<std::int32_t>(Pictures.size()); }
  zanScrollBar& HScroll() { return zanZoomView_HScroll; }
  zanScrollBar& VScroll() { return zanZoomView_VScroll; }
  platform::HMENU Text_Menu() const { return TextMenu; }
  platform::Timer& Marching_Ants_Timer() { return Marching_Ants_Timer_; }
  const platform::Timer& Brush_Cursor_Timer() const { return Cursor_Timer; }
  Zoom_Outline Zoom_Rectangle;
  Zoom_Outline Text_Frame_Outline;
  float Last_Mouse_X = 0;
  float Last_Mouse_Y = 0;
  // The image point of a pointer at control x (y): the centre of the control pixel it is on,
  // through the picture's conversions, so it lies in the image pixel the view draws there.
  static float Pointer_Image_X(const zanPicture& Picture, float X);
  static float Pointer_Image_Y(const zanPicture& Picture, float Y);
  std::int16_t Last_Shift = 0;

  // The mouse cores, on image points (unsnapped). Each does nothing without a current
  // picture.
  void Image_Mouse_Down(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Image_Mouse_Move(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Image_Mouse_Up(std::int16_t Button, std::int16_t Shift, float X, float Y);
  // A non-shape tool repeats the last press at its control point under the current view; a
  // shape tool hands the double click to the selection.
  void Image_Double_Click();

  // The state of the press sequence.
  float Mouse_Image_X = 0, Mouse_Image_Y = 0;  // unsnapped image point of the last event
  bool Press_In_Picture = false;     // a press went to the cores and its release has not come
  bool Selection_Captured = false;   // the selection held the mouse at the last move
  bool Button_Held = false;          // from the first press until its button is released
  std::int16_t Held_Button = 0;      // the button of the press that began the sequence
  std::int16_t Press_Button = 0, Press_Shift = 0;
  float Press_Image_X = 0, Press_Image_Y = 0;
  float Press_Control_X = 0, Press_Control_Y = 0;
  float Press_Center_X = 0, Press_Center_Y = 0;

  // The wand settings SetWandProperties stores; the mask tools read them at the release.
  struct Wand_Settings {
    std::int32_t Paint_Channels = 0;  // 0 RGB (or grey), anything else HSV
    std::uint8_t Red_Or_Gray_Tolerance = 0, Green_Tolerance = 0, Blue_Tolerance = 0;
    std::int32_t Hue_Tolerance = 0;  // 0 to 360
    std::uint8_t Saturation_Tolerance = 0, Value_Tolerance = 0;
    bool Adjacent_Only = false;
    std::int32_t Point_Value_Radius = 0;
    std::int32_t Island_Size = 0;
  };
  const Wand_Settings& Wand() const { return Wand_; }

  // The brush strokes paint with, the effect mask they accumulate into (Reset_Effect_Mask
  // sizes it to the current picture and clears it), and the brush cursor and clone state.
  Brush_Record Current_Brush;
  Effect_Mask_State Effect_State;
  // Clears the effect mask (and forgets whose weights it held).
  void Reset_Effect_Mask();
  bool Brush_Cursor_Drawn = false;  // the outline is on the screen now
  bool Clone_Source_Set = false;
  bool Clone_Offset_Fixed = false;
  bool Clone_Source_Pending = false;  // Alt came with the last change of keys, no source since
  std::int32_t Clone_Source_X = 0, Clone_Source_Y = 0;
  std::int32_t Clone_Offset_X = 0, Clone_Offset_Y = 0;
  std::int32_t Brush_Cursor_X = 0, Brush_Cursor_Y = 0;
  bool Right_Button_Stroke = false;

  // ---- Text objects (zan_zoom_text.cpp, zan_zoom_text_input.cpp) ----
  // The list holds the objects of every picture; an entry may be empty (after
  // Release_All_Pictures the count stays and new objects come after the empty entries).
  std::int32_t Text_Object_Count() const { return static_cast<std::int32_t>(Text_Objects.size()); }
  // Entry i (1-based); null for an empty entry or outside the list.
  zanRichEdit* Text_Object_Entry(std::int32_t i) const;
  // The object being edited (its events are received), or null.
  zanRichEdit* zanZoomView_RichEdit() const { return Edited_Text_Object_.get(); }
  // The first index whose entry has the id; -1 for none.
  std::int32_t Find_Text_Object_Index(std::int32_t ParagraphID) const;
  // The id of the object at the image point: the edited one over any element of its frame,
  // else the last other object of the current picture over its text area; -1 for none.
  std::int32_t Find_Text_Object_At(float X, float Y) const;
  // A new object of the current picture from a frame's corners (image pixels), with the id one
  // above the largest; its width follows its text when Auto_Width and the frame is at most 3
  // wide. Returns the id.
  std::int32_t Create_Text_Object(float X1, float Y1, float X2, float Y2, bool Auto_Width);
  // Removes the object's entry (the list closes up); False when no entry has the id.
  bool Delete_Text_Object(std::int32_t ParagraphID);
  // Edits the object when it belongs to the current picture: layer -3 back into -2, objects
  // without text elsewhere deleted, the focus given, the previews rendered again.
  void Make_Text_Object_Current(std::int32_t ParagraphID, bool Update_Style);
  // Layer -2 into -1 with every other object of the current picture rendered into it; repaint.
  void Render_Text_Previews();
  // Every entry emptied and its picture let go; the count stays.
  void Release_All_Text_Objects();
  // The cursor codes the text action shows at the image point: the edited object's own over
  // it, else the draw pointer with "edit text" (17) over another object or "new paragraph"
  // (18) elsewhere. Flips and the I-beam only come from the edited object.
  void Choose_Text_Cursor(float X, float Y, std::int32_t& Pointer, std::int32_t& Modifier,
                          bool& Flip_Horizontal, bool& Flip_Vertical, bool& IBeam,
                          std::int32_t& IBeam_Height, std::int32_t& IBeam_Escapement) const;
  bool Text_Object_Pressed = false;  // the last press went to the edited object

  // The cursor options chosen with CursorPointer and CursorModifier.
  bool Cursor_Flip_Horizontal = false, Cursor_Flip_Vertical = false;
  bool Cursor_IBeam = false;  // a drawn I-beam instead of the pointer and modifier
  std::int32_t Cursor_IBeam_Height = 0, Cursor_IBeam_Escapement = 0;

  // ---- Strokes and mask actions (zan_zoom_strokes.cpp, zan_zoom_masks.cpp) ----
  // What the effect setters stored.
  const Effect_Settings& Effects() const { return Effects_; }
  // Where the last segment ended, whether a dab was painted there since, and the area (image
  // pixels, inclusive) the stroke in progress may have changed.
  std::int32_t Previous_Point_X = 0, Previous_Point_Y = 0;
  bool Dab_Painted = false;
  struct Bounds {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  Bounds Stroke_Bounds;
  // Stroke start: layer -3 made a fresh copy of the picture, the effect mask cleared, the
  // first dab painted at the brush cursor. Nothing unless the tool is 0.
  void Start_Stroke();
  // Fills the gap from the previous point to the brush cursor with dabs (one per pixel of the
  // leading axis; only the cursor's with Skip) and paints the segment's patch: the action's
  // effect read from layer -3, or, for a restoring (Reverse) or clone stroke, a copy of layer
  // -4 or of the clone source blended over layer -3.
  void Paint_Stroke_Segment(bool Reverse);
  // The last segment, then ImagePainted with layer -3 and the changed rectangle (raised also
  // when nothing painted), then layer -3 deleted.
  void End_Stroke();
  // One dab of the brush effect through the finished shape, as a stroke of its own; tool,
  // brush and brush cursor are as they were afterwards.
  void Paint_Shape_Stroke(bool Reverse);
  // The current action's effect on one patch of Target, read from Source.
  bool Apply_Effect_To_Patch(platform::HBITMAP Source, platform::HBITMAP Target,
                             std::int32_t Centre_X, std::int32_t Centre_Y, std::int32_t Width,
                             std::int32_t Height, const std::uint16_t* Effect_Mask);
  // MaskAction over the whole picture from one layer into another (the same one too) through
  // the selection's feathered weight mask. Nothing without a picture or with a MaskAction that
  // is no brush effect; a plain copy when the selection gives no weight mask.
  void Apply_Mask_Action(std::int32_t Source_Layer, std::int32_t Dest_Layer);
  // Puts the selection's feathered weights into the effect mask, unless it holds them already;
  // false (the mask cleared) when the selection gives no weight mask.
  bool Selection_Weights_In_Effect_Mask(zanPicture& picture);
  // Whose weights the effect mask holds while it holds a selection's: worked out again only
  // when the selection (its picture's too), the feathering or the picture's size changed, or a
  // stroke used the mask meanwhile.
  struct Effect_Mask_Weights {
    std::uint64_t Selection_Stamp = 0;
    std::int32_t Feathering = 0;
    friend bool operator==(const Effect_Mask_Weights&, const Effect_Mask_Weights&) = default;
  };
  std::optional<Effect_Mask_Weights> Effect_Mask_Holds_;
  // The runs of rows, top down, where the held weights leave a pixel at 0.
  struct Row_Run {
    std::int32_t Top = 0, Count = 0;
  };
  std::vector<Row_Run> Unweighted_Rows_;
  // While previewing under action 4 (and not showing the original): layer -1 made again from
  // -2, and the layer that now shows the preview (-1, or -2 while committed) made the
  // picture's default.
  void Update_Mask_Preview(bool Repaint);
  // What a picture's last commit wrote into it: the mask action with its feathering and its
  // effect's settings through the selection of that stamp. While all of them stand, the effect
  // is in the picture already: the view shows the picture layer itself as the preview of it, and
  // a commit writes nothing more. Any change of them (a selection made, stepped back or
  // forward, a slider) makes the next preview and commit apply the effect over the committed
  // picture.
  struct Committed_Mask_Action {
    std::uint64_t Selection_Stamp = 0;
    std::int32_t Action = 0;
    std::int32_t Feathering = 0;
    Effect_Settings Effects;
  };
  // Each picture keeps its own record while it lives, whichever picture is shown meanwhile; a
  // picture set again under its id is a new picture, without one.
  std::map<std::weak_ptr<zanPicture>, Committed_Mask_Action, std::owner_less<>> Committed_;
  // The current picture's record; null without one (or without a current picture).
  Committed_Mask_Action* Current_Commit();
  const Committed_Mask_Action* Current_Commit() const;
  // While a committed picture turns: its selection turns with it (a new stamp) and the preview
  // drawn on the turn still shows the picture.
  bool Turning_Committed_ = false;
  bool Mask_Action_Committed() const;
  // Layer -1 as the preview of the mask action: the action from -2. Nothing while the action is
  // committed: the view then shows layer -2 itself.
  void Render_Mask_Preview();
  // A picture is current and it has pixels (the view's placeholder has none).
  bool Has_Picture() const;

  // ---- The user control's events ----
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Click() override;
  void UserControl_DblClick() override;
  void UserControl_KeyDown(int& KeyCode, int Shift) override;
  void UserControl_KeyPress(int& KeyAscii) override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
  void UserControl_Terminate() override;

 private:
  // The bits of the mouse events' Button and Shift, the pointer code of the view's own cursor
  // and the action that edits the mask, which the handlers in the view's files share.
  static constexpr std::int16_t Shift_Key = 1;
  static constexpr std::int16_t Alt_Key = 4;
  static constexpr std::int16_t Right_Button = 2;
  static constexpr int Custom_Pointer = 99;
  static constexpr std::int32_t Mask_Action_Code = 4;

  void Apply_Appearance();
  void Build_Text_Menu();
  // The current picture's RefreshCallback relayed as the view's own.
  void Attach_Current(std::shared_ptr<zanPicture> Picture);
  // The layer the current picture should show now.
  std::int32_t Shown_Layer() const;
  void Update_Scroll_Bars();
  void Update_Scroll_Bar(zanScrollBar& Bar, bool Horizontal);
  void Scroll_Bar_Changed(bool Horizontal);
  void Remember_Fit_For_Control();
  // Set_Picture_From with ZoomViewOwnsHandles set.
  void Set_Picture_Read(std::int32_t PictureID, const Picture_Source& Source);
  // Reads the picture's pixels from the source as Set_Picture_From describes, into a picture
  // without layers (a new one, or one that let go of its pixels).
  void Read_Pixels(const std::shared_ptr<zanPicture>& picture, const Picture_Source& Source);
  // Sets the whole picture read (null: unreadable) as Set_Picture sets a bitmap, the original
  // and undo layers sharing it, and remembers where it came from.
  void Take_Pixels_As_Read(zanPicture& picture, platform::HBITMAP whole,
                           const Picture_Source& Source);
  void Draw_Outline(const Zoom_Outline& Outline);
  void Show_Outline(Zoom_Outline& Outline);
  void Hide_Outline(Zoom_Outline& Outline);
  // The brush cursor (zan_zoom_brushes.cpp). Hiding draws again exactly the outlines shown,
  // which it remembers, so a change of tool, action or clone state between showing and hiding
  // leaves nothing behind.
  void Forget_Brush_Cursor() {
    Brush_Cursor_Drawn = false;
    Shown_Outlines_.clear();
  }
  void Show_Brush_Cursor();
  void Draw_Brush_Cursor(platform::HDC hdc);
  void Draw_Shown_Outlines(platform::HDC hdc);
  bool Brush_Cursor_Active() const { return Brush_Cursor_Active_; }
  void Hide_Brush_Cursor();
  void Move_Brush_Cursor(float X, float Y);
  void Leave_Brush_Cursor();
  void Set_Clone_Source();
  void Fix_Clone_Offset();
  bool Mouse_In_Control() const;
  void Cursor_Timer_Tick();
  void Draw_Brush_Outline(platform::HDC hdc, const Brush_Record& Brush, float X, float Y,
                          const Brush_Clip_Margins& Margins, std::int32_t Color, bool Solid);
  void Draw_Placed_Outline(platform::HDC hdc, const Placed_Outline& Outline, std::int32_t Color);
  // The cursor choice (zan_zoom_cursor.cpp); under the text action the text objects choose
  // (Choose_Text_Cursor).
  void Choose_Mouse_Cursor(std::int16_t Shift);
  // The text objects are let go when the pictures go, and drawn again on the picture shown.
  void Detach_Text_Objects() { Release_All_Text_Objects(); }
  void Draw_Text_Objects_Again() { Render_Text_Previews(); }
  void Refresh_Edited_Text_Object();
  void End_Text_Editing();
  void Start_Marching_Ants();
  void Stop_Marching_Ants();
  void Marching_Ants_Tick();
  void Show_Blocking_Masks();
  void Hide_Blocking_Masks();
  void Set_Blocking_Masks_Shown(bool Shown);
  // The current picture's MaskChanged, and a change of MaskAction or MaskFeathering while
  // previewing.
  void Mask_Changed();
  // A segment's copy path: the rectangle (inclusive, image pixels) cut to the picture, moved
  // by the shift into Source and cut there too, copied out of Source and blended into Target
  // over layer -3 by the effect mask. Whether it painted.
  bool Paint_Copy_Path(platform::HBITMAP Source, platform::HBITMAP Target, std::int32_t Shift_X,
                       std::int32_t Shift_Y, std::int32_t Left, std::int32_t Top,
                       std::int32_t Right, std::int32_t Bottom);
  void Merge_Dab(std::int32_t X, std::int32_t Y);
  void Text_Mouse_Down(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Text_Mouse_Move(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Text_Mouse_Up(std::int16_t Button, std::int16_t Shift, float X, float Y);
  // Makes the object current (or none) and receives its events.
  void Set_Edited_Text_Object(std::shared_ptr<zanRichEdit> Object);
  std::int32_t Create_Text_Object_With_ID(std::int32_t ParagraphID, float X1, float Y1,
                                          float X2, float Y2, bool Auto_Width);
  std::int32_t Largest_Paragraph_ID() const;
  // The frames of the objects not being edited, from the picture's border repaint.
  void Draw_Text_Frames(platform::HDC hdcRefresh, platform::HRGN Border_Region);
  void Show_Text_Menu();
  void Run_Text_Menu_Command(std::int32_t Index);

  // Navigation: Ctrl held, or the navigation action.
  bool Navigating(std::int16_t Shift) const { return (Shift & 2) != 0 || ZoomViewAction_ == 1; }
  void Navigation_Move(std::int16_t Button, float X, float Y);
  void Navigation_Release(std::int16_t Button, float X, float Y);
  void Mask_Tool_Release(std::int16_t Button, float X, float Y);
  // Applies the tool table's shape (and the quadrilateral's constraints) to the selection.
  void Set_Selection_Shape_For_Tool(std::int32_t Tool);
  // The selection's events, connected to the selection the view shows.
  void Bind_Selection(std::shared_ptr<zanGeometricSelection> Selection);
  void Selection_Being_Modified(std::int16_t Button, std::int16_t Shift, std::int32_t Mode,
                                std::int32_t Action);
  void Selection_Request_Scroll(float Scroll_X, float Scroll_Y);
  std::int32_t Control_Width() const;
  std::int32_t Control_Height() const;

  // Declared before the bars and the selection, which bind to it.
  platform::Timer zanZoomView_Timer;
  platform::Timer Blink_Timer;
  platform::Timer Marching_Ants_Timer_;
  platform::Timer Cursor_Timer;
  zanScrollBar zanZoomView_HScroll;
  zanScrollBar zanZoomView_VScroll;
  std::shared_ptr<zanPicture> zanZoomView_Picture;
  std::vector<std::shared_ptr<zanPicture>> Pictures;  // entry i is Pictures[i - 1]
  std::int32_t Picture_Count_ = 0;
  std::shared_ptr<zanGeometricSelection> Selection_;
  std::vector<std::function<void()>> Selection_Unbind_;  // drops the connections to Selection_
  Wand_Settings Wand_;
  platform::HMENU TextMenu = nullptr;
  platform::Event<platform::HDC>::Connection Refresh_Connection_ = 0;
  platform::Event<>::Connection Mask_Connection_ = 0;
  zanPicture* Refresh_Source_ = nullptr;
  Zoom_Ladder Ladder_;

  bool ZoomViewOwnsHandles_ = true;
  bool AutoPaint_ = true;
  bool ShowOriginal_ = false;
  bool ShowMarchingAnts_ = false;
  std::int32_t BackColor_ = Zoom_Default_BackColor;
  std::int32_t BackStyle_ = Zoom_Default_BackStyle;
  std::int32_t BorderStyle_ = Zoom_Default_BorderStyle;
  bool Terminated_ = false;
  bool Brush_Cursor_Active_ = false;  // the mouse was last over the picture, the cursor in use
  std::vector<Placed_Outline> Shown_Outlines_;  // what the brush cursor has on the screen
  std::int32_t Shown_Outline_Color_ = 0;

  // The tool and action settings the host sets, which the strokes, masks and samples read.
  bool PreviewMaskAction_ = false;
  std::int32_t MaskAction_ = 0;
  std::int32_t MaskFeathering_ = 3;
  std::int32_t ZoomViewMode_ = 0;
  std::int32_t ZoomViewAction_ = 0;
  std::int32_t ZoomViewTool_ = 0;
  std::int32_t CursorPointer_ = 0;
  std::int32_t CursorModifier_ = 0;
  std::uint8_t BrushOpacity_ = 0;
  std::int32_t BrushProfile_ = 0;
  std::uint8_t BrushHardness_ = 0;
  Effect_Settings Effects_;
  bool BuildUpPaint_ = false;
  bool Skip_ = false;
  std::int32_t CursorColor_ = 0xFFFFFF;

  // The text objects (zan_zoom_text*.cpp). Declared after Blink_Timer, which they point at,
  // so they end before it.
  std::vector<std::shared_ptr<zanRichEdit>> Text_Objects;  // entry i is Text_Objects[i - 1]
  std::shared_ptr<zanRichEdit> Edited_Text_Object_;
  std::vector<std::function<void()>> Edited_Text_Unbind_;  // drops the connections to it
  platform::Event<platform::HDC, platform::HRGN>::Connection Border_Connection_ = 0;
  bool Raising_Font_Event = false;
  bool Passing_Font_Property = false;
};

}  // namespace korvo
