// zanZoom_Interface: everything a host window may do with an editing view, and the 24 events
// through which the view tells its host what happened. The Zoom View, Adjust, Retouch, Wand and
// print-preview windows are written against this interface only, so their tests can run on the
// recording fake of edit_view/testing/ and the program on the real view (edit_view/zan_zoom.h).
//
// The members stand in the order of the view's interface. Types follow the program's: Long
// int32_t, Integer int16_t, Byte uint8_t, Single float, Boolean bool; key codes, key characters
// and the keys' Shift are plain int, as the forms runtime gives them (a code point is never cut
// to 16 bits). Device contexts and bitmaps are the platform's handles. Arguments the host may
// have changed by the callee are references; optional trailing parameters have their fixed
// defaults. Properties read as P() and write as set_P(v).
//
// The layer ids a host passes (Image_Layer_ID, Original_Layer_ID, Preview_Layer_ID and the
// others of picture_model/layer_ids.h) come with this header, so every host names them alike.
//
// No member reports an error: an unknown picture id or layer reads as False or 0, and a member
// that needs a current picture does nothing without one. Errors of the picture model reach the
// caller unchanged.
//
// Hosts connect to the events through this interface. The real view is also a user control,
// whose own OLE events have the same names; those belong to the view's window and are not the
// host's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture_model/layer_ids.h"
#include "picture_ops/picture_source.h"
#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/forms/event.h"
#include "platform/gdi/gdi_types.h"
#include "platform/runtime/rt_variant.h"

namespace platform {
class DataObject;
}

namespace korvo {

class zanGeometricSelection;

// The raster operation DrawPicture copies with when none is given.
inline constexpr std::int32_t Zoom_SRCCOPY = 0x00CC0020;

class zanZoom_Interface {
 public:
  virtual ~zanZoom_Interface() = default;

  // 0-2: the shape selection shown over the current picture. Replacing it is allowed; the
  // view then draws and moves the new one.
  virtual std::shared_ptr<zanGeometricSelection> zanZoomView_Selection() const = 0;
  virtual void set_zanZoomView_Selection(std::shared_ptr<zanGeometricSelection> Selection) = 0;
  // 3-9: text objects and keys.
  virtual void DeleteAllCurrentRichEdits() = 0;
  virtual void CommitText() = 0;
  // Layer -1 becomes the mask action's effect over the picture through the selection; while
  // the effect, feathering, settings and selection of the picture's own last commit all stand
  // (whatever was committed on other pictures since), it is the picture itself, which holds
  // that effect already.
  virtual void ApplyMaskActionToPreviewLayer() = 0;
  virtual void KeyDown(int& KeyCode, int Shift) = 0;
  virtual void KeyPress(int& KeyAscii) = 0;
  virtual std::string GetTextObjectsAsXML() = 0;
  virtual platform::rt::Variant AddTextObjectsFromXML(const std::string& XML) = 0;
  // 10-16: the selection mask.
  virtual void SelectNone() = 0;
  virtual void SelectAll() = 0;
  virtual void SelectInverse() = 0;
  virtual bool SetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                            std::int32_t& Mask_Height) = 0;
  virtual bool GetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                            std::int32_t& Mask_Height) = 0;
  virtual void CycleSelectionMask(std::int32_t Amount) = 0;
  // Writes the mask action's effect, as ApplyMaskActionToPreviewLayer makes it, into the
  // picture. A second commit with nothing changed since the first writes nothing more.
  virtual void CommitMaskAction() = 0;
  // 17-22: the pictures.
  virtual void RotatePicture(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                             std::int32_t Old_ImageHeight) = 0;
  virtual bool ID_Used(std::int32_t PictureID) = 0;
  // Picture_Owns_Handle is accepted and not consulted: ZoomViewOwnsHandles decides.
  virtual void Set_Picture(std::int32_t PictureID, platform::HBITMAP Bitmap_Handle,
                           bool Picture_Owns_Handle = true) = 0;
  virtual void Release_Picture(std::int32_t PictureID) = 0;
  virtual void Release_All_Pictures() = 0;
  // Under the mask action with its effect previewed, a picture switched to that has a
  // selection shows the effect as the settings stand now (or itself, as committed).
  virtual bool Switch_To_Picture(std::int32_t PictureID) = 0;
  // As Set_Picture(PictureID, Source.Read(1)); but where the source reads on any thread and
  // knows its size, and the picture fitted shows no more than half its pixels, the view shows
  // a reduced read at once and reads the whole picture beside the window's work. Until it is
  // in, the picture has its size and no layers; anything that reads, changes or measures its
  // layers (BitmapHandle too) waits for it, so nothing acts on the reduced read, and once it
  // is in the view shows what Set_Picture would have shown and raises PictureArrived. The
  // picture owns what is read, whatever ZoomViewOwnsHandles says: the host never holds it.
  virtual void Set_Picture_From(std::int32_t PictureID, const Picture_Source& Source) {
    Set_Picture(PictureID, Source.Read ? Source.Read(1) : nullptr);
  }
  // While the current picture's pixels are still being read: true, with the size and bytes
  // per pixel they will have. False (nothing set) once they are in, or without a picture.
  virtual bool Awaited_Picture_Format(std::int32_t& /*Width*/, std::int32_t& /*Height*/,
                                      std::int32_t& /*Bytes_Per_Pixel*/) const {
    return false;
  }
  // 23-26: brushes and the wand.
  virtual void SetRoundBrush(std::int32_t Brush_Radius, std::uint8_t Brush_Opacity,
                             std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) = 0;
  virtual void SetPixelBrush(std::uint8_t Brush_Opacity) = 0;
  virtual void SetBrushFromSelection(zanGeometricSelection& Selection, std::uint8_t Brush_Opacity,
                                     std::int32_t Brush_Profile,
                                     std::uint8_t Brush_Hardness) = 0;
  virtual void SetWandProperties(std::int32_t Paint_Channels, std::uint8_t Red_Or_Gray_Tolerance,
                                 std::uint8_t Green_Tolerance, std::uint8_t Blue_Tolerance,
                                 std::int32_t Hue_Tolerance, std::uint8_t Saturation_Tolerance,
                                 std::uint8_t Value_Tolerance, bool Adjacent_Only,
                                 std::int32_t Point_Value_Radius, std::int32_t Island_Size) = 0;
  // 27-30: text undo.
  virtual void TextUndo() = 0;
  virtual bool TextUndoPossible() const = 0;
  virtual void TextRedo() = 0;
  virtual bool TextRedoPossible() const = 0;
  // 31-38: effect settings.
  virtual void SetPaintColor(std::int32_t Paint_Channels, std::uint8_t R_Weight,
                             std::int32_t R_Value, std::uint8_t G_Weight, std::int32_t g_value,
                             std::uint8_t B_Weight, std::int32_t B_Value, std::uint8_t H_Weight,
                             std::int32_t H_Value, std::uint8_t S_Weight, std::int32_t s_value,
                             std::uint8_t V_Weight, std::int32_t v_value) = 0;
  virtual void SetExposureControl(std::uint8_t Target_Weight, std::int32_t Value_Range) = 0;
  virtual void SetBlurParameters(float Radius, std::int32_t Weight,
                                 std::int32_t Color_Component) = 0;
  virtual void SetSharpenParameters(float Lighten_Amount, float Darken_Amount, float Radius,
                                    std::int32_t Lighten_Threshold, std::int32_t Darken_Threshold,
                                    std::int32_t Color_Component) = 0;
  virtual platform::rt::Variant SetMappingTables(std::vector<std::int32_t>& Saturation_Map,
                                                 std::vector<std::int32_t>& Value_Map) = 0;
  virtual platform::rt::Variant SetColorMix(
      std::int32_t Red_Out_Red_In, std::int32_t Red_Out_Green_In, std::int32_t Red_Out_Blue_In,
      std::int32_t Red_Out_Scale, std::int32_t Green_Out_Red_In, std::int32_t Green_Out_Green_In,
      std::int32_t Green_Out_Blue_In, std::int32_t Green_Out_Scale, std::int32_t Blue_Out_Red_In,
      std::int32_t Blue_Out_Green_In, std::int32_t Blue_Out_Blue_In, std::int32_t Blue_Out_Scale,
      std::int32_t Luminance_Out_Red_In, std::int32_t Luminance_Out_Green_In,
      std::int32_t Luminance_Out_Blue_In, std::int32_t Luminance_Out_Scale,
      std::int32_t Luminance_Blend_Mode, std::int32_t Luminance_Blend_Ratio) = 0;
  virtual void SetHSVScaleParameters(
      std::int32_t Hue_Blend_Minimum, std::int32_t Hue_Minimum, std::int32_t Hue_Maximum,
      std::int32_t Hue_Blend_Maximum, std::int32_t Saturation_Blend_Minimum,
      std::int32_t Saturation_Minimum, std::int32_t Saturation_Maximum,
      std::int32_t Saturation_Blend_Maximum, std::int32_t Value_Blend_Minimum,
      std::int32_t Value_Minimum, std::int32_t Value_Maximum, std::int32_t Value_Blend_Maximum,
      std::int32_t Hue_Offset, float Saturation_Scale, float Value_Scale) = 0;
  virtual void SetRangeCompressionParameters(
      std::int32_t Hue_Blend_Minimum, std::int32_t Hue_Minimum, std::int32_t Hue_Maximum,
      std::int32_t Hue_Blend_Maximum, std::int32_t Saturation_Blend_Minimum,
      std::int32_t Saturation_Minimum, std::int32_t Saturation_Maximum,
      std::int32_t Saturation_Blend_Maximum, std::int32_t Value_Blend_Minimum,
      std::int32_t Value_Minimum, std::int32_t Value_Maximum, std::int32_t Value_Blend_Maximum,
      std::int32_t Hue_Range_Center, float Hue_Range_Scale, std::int32_t Saturation_Range_Center,
      float Saturation_Range_Scale, std::int32_t Value_Range_Center, float Value_Range_Scale) = 0;
  // 39-45.
  virtual void Copy_Image_To_Undo_Layer() = 0;
  virtual void SetMouseIcon(std::int16_t Shift) = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void ZoomToFit() = 0;
  // 0 does not move, 1 or -1 a line (a tenth of the visible part), more a page.
  virtual void Scroll(std::int32_t Scroll_Horizontal, std::int32_t Scroll_Vertical) = 0;
  virtual void Refresh() = 0;
  // 46-48: the shape selection.
  virtual void SelectClear(bool SelectErase) = 0;
  virtual bool SetRectangle(std::int32_t MouseDown_Image_X, std::int32_t MouseDown_Image_Y,
                            std::int32_t MouseUp_Image_X, std::int32_t MouseUp_Image_Y) = 0;
  virtual bool Set_Trapezoid(std::int32_t New_Top_Image_Y, std::int32_t New_Left_Limit_Image_X,
                             std::int32_t New_Right_Limit_Image_X,
                             std::int32_t New_Bottom_Image_Y, std::int32_t New_Top_Left_Image_X,
                             std::int32_t New_Top_Right_Image_X,
                             std::int32_t New_Bottom_Left_Image_X,
                             std::int32_t New_Bottom_Right_Image_X) = 0;
  // 49-54: drawing on the view.
  virtual void DrawLine(platform::HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                        std::int32_t Pen_Color, std::int32_t Line_Width = 1,
                        std::int32_t ROP2_Code = 13) = 0;
  virtual void DrawRectangle(platform::HDC hdcDraw, float Left, float Top, float Right,
                             float Bottom, std::int32_t Border_Color = -1,
                             std::int32_t Fill_Color = -1, std::int32_t ROP2_Code = 13,
                             std::int32_t Border_Width = 1) = 0;
  virtual void DrawEllipse(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                           std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                           std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) = 0;
  virtual void DrawCircle(platform::HDC hdcDraw, float CenterX, float CenterY, float Radius,
                          std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                          std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) = 0;
  virtual void DrawPicture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                           float Dest_Top, float Dest_Width, float Dest_Height,
                           std::int32_t Source_Left, std::int32_t Source_Top,
                           std::int32_t Source_Width, std::int32_t Source_Height,
                           std::int32_t Blt_ROP_Code = Zoom_SRCCOPY) = 0;
  virtual void SetDrawingSurface(std::int32_t Width, std::int32_t Height, float UnitsPerPixel,
                                 std::int32_t BackColor) = 0;
  // 55: starts a data drag from the view.
  virtual void OLEDrag() = 0;
  // 56-64.
  virtual bool ZoomViewOwnsHandles() const = 0;
  virtual void set_ZoomViewOwnsHandles(bool New_ZoomViewOwnsHandles) = 0;
  virtual bool AutoPaint() const = 0;
  virtual void set_AutoPaint(bool New_AutoPaint) = 0;
  virtual void SetAutoPaint(bool New_AutoPaint) = 0;
  virtual bool ShowOriginal() const = 0;
  virtual void set_ShowOriginal(bool New_ShowOriginal) = 0;
  virtual bool ShowMarchingAnts() const = 0;
  virtual void set_ShowMarchingAnts(bool New_ShowMarchingAnts) = 0;
  // 65-70: mask actions.
  virtual bool PreviewMaskAction() const = 0;
  virtual void set_PreviewMaskAction(bool New_PreviewMaskAction) = 0;
  virtual std::int32_t MaskAction() const = 0;
  virtual void set_MaskAction(std::int32_t New_MaskAction) = 0;
  virtual std::int32_t MaskFeathering() const = 0;
  virtual void set_MaskFeathering(std::int32_t New_MaskFeathering) = 0;
  // 71-76: appearance, kept in the host's stored form data.
  virtual std::int32_t BackColor() const = 0;
  virtual void set_BackColor(std::int32_t New_BackColor) = 0;
  virtual std::int32_t BackStyle() const = 0;
  virtual void set_BackStyle(std::int32_t New_BackStyle) = 0;
  virtual std::int32_t BorderStyle() const = 0;
  virtual void set_BorderStyle(std::int32_t New_BorderStyle) = 0;
  // 77-92: modes, tools and cursors.
  virtual std::int32_t ZoomViewMode() const = 0;
  virtual void set_ZoomViewMode(std::int32_t New_ZoomViewMode) = 0;
  virtual std::int32_t ZoomViewAction() const = 0;
  virtual void set_ZoomViewAction(std::int32_t New_ZoomViewAction) = 0;
  virtual std::int32_t CursorPointer() const = 0;
  virtual void set_CursorPointer(std::int32_t New_CursorPointer) = 0;
  virtual std::int32_t CursorModifier() const = 0;
  virtual void set_CursorModifier(std::int32_t New_CursorModifier) = 0;
  virtual void set_ZoomViewTool(std::int32_t New_ZoomViewTool) = 0;
  virtual std::int32_t ZoomViewTool() const = 0;
  virtual bool DrawProportional() const = 0;
  virtual void set_DrawProportional(bool New_DrawProportional) = 0;
  virtual float DrawProportionalWidth() const = 0;
  virtual void set_DrawProportionalWidth(float New_DrawProportionalWidth) = 0;
  virtual float DrawProportionalHeight() const = 0;
  virtual void set_DrawProportionalHeight(float New_DrawProportionalHeight) = 0;
  // 93-106: the current picture's zoom.
  virtual std::int32_t ZoomCenterX() const = 0;
  virtual void set_ZoomCenterX(std::int32_t New_ZoomCenterX) = 0;
  virtual std::int32_t ZoomCenterY() const = 0;
  virtual void set_ZoomCenterY(std::int32_t New_ZoomCenterY) = 0;
  virtual float ZoomRatio() const = 0;
  virtual void set_ZoomRatio(float New_ZoomRatio) = 0;
  virtual float MinimumZoomRatio() const = 0;
  virtual void set_MinimumZoomRatio(float New_MinimumZoomRatio) = 0;
  virtual float MaximumZoomRatio() const = 0;
  virtual void set_MaximumZoomRatio(float New_MaximumZoomRatio) = 0;
  virtual std::int32_t ZoomOriginX() const = 0;
  virtual std::int32_t ZoomOriginY() const = 0;
  virtual std::int32_t ZoomWidth() const = 0;
  virtual std::int32_t ZoomHeight() const = 0;
  // 107-112. Default_Layer_ID means the layer on show; the handle read stays the picture's.
  virtual platform::HBITMAP BitmapHandle(std::int32_t Layer_ID) const = 0;
  // The layer's bitmap for reading only (measuring, sampling, saving, comparing): layers that
  // hold the same pixels may share one bitmap, which BitmapHandle, whose bitmap may be drawn
  // into, first copies for the layer asked for.
  virtual platform::HBITMAP Read_Only_BitmapHandle(std::int32_t Layer_ID) const {
    return BitmapHandle(Layer_ID);
  }
  virtual void set_BitmapHandle(std::int32_t Layer_ID, platform::HBITMAP New_BitmapHandle) = 0;
  virtual std::int32_t BitmapWidth() const = 0;
  virtual std::int32_t BitmapHeight() const = 0;
  virtual std::shared_ptr<platform::Picture> DragIcon() const = 0;
  virtual void set_DragIcon(std::shared_ptr<platform::Picture> New_DragIcon) = 0;
  // 113-117: coordinates and the current picture's id (0 for none). The conversions follow
  // the view's drawing: control pixel (x, y) shows image pixel (Int(ImageX(x + 0.5)),
  // Int(ImageY(y + 0.5))).
  virtual float ControlX(float ImageX) const = 0;
  virtual float ControlY(float ImageY) const = 0;
  virtual float ImageX(float ControlX) const = 0;
  virtual float ImageY(float ControlY) const = 0;
  virtual std::int32_t PictureID() const = 0;
  // 118-129: brush and stroke settings.
  virtual std::uint8_t BrushOpacity() const = 0;
  virtual void set_BrushOpacity(std::uint8_t New_BrushOpacity) = 0;
  virtual std::int32_t BrushProfile() const = 0;
  virtual void set_BrushProfile(std::int32_t New_BrushProfile) = 0;
  virtual std::uint8_t BrushHardness() const = 0;
  virtual void set_BrushHardness(std::uint8_t New_BrushHardness) = 0;
  virtual bool BuildUpPaint() const = 0;
  virtual void set_BuildUpPaint(bool New_BuildUpPaint) = 0;
  virtual bool Skip() const = 0;
  virtual void set_Skip(bool New_Skip) = 0;
  virtual std::int32_t CursorColor() const = 0;
  virtual void set_CursorColor(std::int32_t New_CursorColor) = 0;
  // 130-153: the font of the text object being edited.
  virtual std::string FontName() const = 0;
  virtual void set_FontName(const std::string& New_FontName) = 0;
  virtual float FontSize() const = 0;
  virtual void set_FontSize(float New_FontSize) = 0;
  virtual std::int32_t FontColor() const = 0;
  virtual void set_FontColor(std::int32_t New_FontColor) = 0;
  virtual float FontOutlineWidth() const = 0;
  virtual void set_FontOutlineWidth(float New_FontOutlineWidth) = 0;
  virtual std::int32_t FontOutlineColor() const = 0;
  virtual void set_FontOutlineColor(std::int32_t New_FontOutlineColor) = 0;
  virtual std::int32_t FontAntialiasingMethod() const = 0;
  virtual void set_FontAntialiasingMethod(std::int32_t New_FontAntialiasingMethod) = 0;
  virtual std::int32_t FontWeight() const = 0;
  virtual void set_FontWeight(std::int32_t New_FontWeight) = 0;
  virtual std::int32_t FontItalic() const = 0;
  virtual void set_FontItalic(std::int32_t New_FontItalic) = 0;
  virtual std::int32_t FontUnderline() const = 0;
  virtual void set_FontUnderline(std::int32_t New_FontUnderline) = 0;
  virtual std::int32_t FontStrikeThrough() const = 0;
  virtual void set_FontStrikeThrough(std::int32_t New_FontStrikeThrough) = 0;
  virtual std::int32_t FontRenderMode() const = 0;
  virtual void set_FontRenderMode(std::int32_t New_FontRenderMode) = 0;
  virtual std::int32_t FontJustification() const = 0;
  virtual void set_FontJustification(std::int32_t New_FontJustification) = 0;

  // ---- The 24 events, in declaration order ----
  platform::Event<> ZoomView;
  platform::Event<> ScrollView;
  platform::Event<> ClickImage;
  platform::Event<> DblClickImage;  // declared for hosts; the view never raises it
  // Button, Shift, ImageX, ImageY: the image pixel the view draws under the pointer.
  platform::Event<std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&> MouseDownImage;
  platform::Event<std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&> MouseMoveImage;
  platform::Event<std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&> MouseUpImage;
  // Button, Shift, points (x and y alternately), point count.
  platform::Event<std::int16_t, std::int16_t, std::vector<std::int32_t>&, std::int32_t>
      PolyLineDrawn;
  platform::Event<std::int16_t, std::int16_t, bool> PolyLineEdited;  // Button, Shift, Final_Answer
  platform::Event<std::int16_t, std::int16_t, std::vector<std::int32_t>&, std::int32_t>
      SampleAreaChanged;
  platform::Event<std::int16_t, std::int16_t> SelectionClicked;
  platform::Event<platform::HDC> RefreshCallback;  // hdcRefresh
  // Data, Effect, Button, Shift, ImageX, ImageY (the image point at the centre of the control
  // pixel under the pointer).
  platform::Event<platform::DataObject&, std::int32_t&, std::int16_t&, std::int16_t&, float&,
                  float&>
      OLEDragDrop;
  // As OLEDragDrop, then State.
  platform::Event<platform::DataObject&, std::int32_t&, std::int16_t&, std::int16_t&, float&,
                  float&, std::int16_t&>
      OLEDragOver;
  platform::Event<std::int32_t&, bool&> OLEGiveFeedback;                // Effect, DefaultCursors
  platform::Event<platform::DataObject&, std::int32_t&> OLEStartDrag;  // Data, AllowedEffects
  platform::Event<std::int32_t&> OLECompleteDrag;                      // Effect
  platform::Event<platform::DataObject&, std::int16_t&> OLESetData;    // Data, DataFormat
  // Bitmap_Handle (the pixels before the change), Left, Top, Width, Height.
  platform::Event<platform::HBITMAP, std::int32_t, std::int32_t, std::int32_t, std::int32_t>
      ImagePainted;
  // ImageX, ImageY, SelectionID, New_Selection_Left, Top, Right, Bottom.
  platform::Event<std::int32_t, std::int32_t, std::int32_t&, float&, float&, float&, float&>
      QueryStartNewSelection;
  platform::Event<> MaskChanged;
  platform::Event<> FontPropertiesChanged;
  platform::Event<> RequestFontPropertiesUpdate;
  platform::Event<> TextChanged;
  // The view's own addition: the whole picture set by Set_Picture_From is in its layers
  // (PictureID). Raised on the window thread, from whatever first needed the pixels or once
  // the read ended.
  platform::Event<std::int32_t> PictureArrived;
};

}  // namespace korvo
