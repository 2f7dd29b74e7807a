// zanPicture: the picture inside an editing view, as model and as view. It holds the picture's
// bitmaps in layers addressed by signed ids, knows which part of the picture the view
// rectangle (Left, Top, Width, Height, in client pixels of the host window hWnd) shows at which
// zoom, converts between image coordinates (picture pixels, y down from the top-left pixel)
// and control coordinates (client pixels of the host), and repaints any part of the view from
// a layer: the picture stretched at the zoom, the border outside it in the back colour, and the
// host's overlays through RefreshCallback and RefreshBorderCallback. It has no window of its
// own: it draws into hWnd's client area through GetDC, or into a memory context while hWnd is
// null.
//
// Values follow the program's types: Long int32_t, Single float, Boolean bool. Singles are
// computed through double-precision intermediates and rounded to float where they are stored
// or returned; whole numbers are rounded half to even, and Int means rounding down.
//
// Ownership: a layer that owns its bitmap deletes it with Delete_Bitmap (so the program's
// live-bitmap count drops) when the layer is cleared, given another bitmap, deleted, or when
// the object ends. Layers made by Create_Layer, Copy_Layer and Rotate always own their bitmap;
// ImageHandle gives a new bitmap the PictureOwnsHandles flag; Set_Layer takes the caller's
// flag. A bitmap that is not owned is never deleted here.
//
// Shared pixels: Copy_Layer of an owned bitmap into a layer that has no bitmap of its own to
// reuse lets the destination hold the very same bitmap instead of a new copy of it (the
// editing view's original and undo layers hold the picture as it arrived, and the strokes'
// starting layer the picture as it was). The layers share it until one of them is drawn into:
// ImageHandle, which gives a bitmap that may be drawn into, first gives the layer asked for a
// copy of its own (a new bitmap, owned), so the other layers keep their pixels. A shared bitmap
// is deleted with the last layer that holds it. Read_Only_ImageHandle gives the bitmap as it
// is, shared or not, for reading only.
//
// Every pixel copy is a clipped blit of the platform, so a layer that records a size larger
// than its bitmap never makes a read or write outside the bitmap.
//
// Masks: the picture keeps a selection mask and a blocking mask, a byte per picture pixel,
// rows from the top (picture_masks.cpp). Bit 0 of a selection byte is the pixel's selection
// now, bits 1 to 7 the seven earlier states; bit 0 of a blocking byte blocks the pixel for
// the block and expose fills. The pixel work is the image library's. The selection is shown as
// marching ants along its inner edge and the blocked pixels inverted (marching_ants.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "picture_model/layer_ids.h"
#include "picture_ops/picture_source.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"
#include "platform/forms/event.h"

namespace korvo {

// The zoom never goes past sixteen control pixels per image pixel, nor below this.
inline constexpr float Maximum_Zoom_Limit = 16.0f;
inline constexpr float Minimum_Zoom_Floor = 0.000001f;

struct Layer_Entry {
  std::int32_t Layer_ID = 0;
  platform::HBITMAP Image_Handle = nullptr;  // an 8- or 24-bit DIB section, or null
  bool Picture_Owns_Handle = false;
  std::int32_t Left = 0;  // always 0
  std::int32_t Top = 0;   // always 0
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // 1 or 3 with a bitmap; without one, whatever its creator gave.
  std::int32_t Bytes_Per_Pixel = 0;
};

// A whole-pixel rectangle whose right and bottom are the last pixels inside it.
struct Pixel_Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const Pixel_Rect&, const Pixel_Rect&) = default;
};

// The source rectangle in image pixels and the destination in control pixels of a patch
// repaint, both made of whole blocks; has_blocks is false when no block could be found or the
// rectangles pass what a stretch can take, at zooms far past the limits (the patch is then
// painted in the back colour).
struct Patch_Mapping {
  Pixel_Rect Source;
  Pixel_Rect Dest;
  bool has_blocks = true;
};

class zanPicture {
 public:
  zanPicture();
  // Gives back a clipped context still held and deletes every owned bitmap.
  ~zanPicture();
  zanPicture(const zanPicture&) = delete;
  zanPicture& operator=(const zanPicture&) = delete;

  // ---- Layers --------------------------------------------------------------------------------

  bool Layer_Exists(std::int32_t Layer_ID) const;
  // Deletes an owned bitmap and leaves the layer without one; its size, depth and ownership
  // flag stay. Nothing for an unknown id.
  void Clear_Layer(std::int32_t Layer_ID);
  // A new black bitmap of the size and depth (1 or 3 bytes per pixel), owned, set into the
  // layer. False, and nothing changed, for another depth, a width or height below 1, or when
  // no bitmap could be made.
  bool Create_Layer(std::int32_t Layer_ID, std::int32_t Bytes_Per_Pixel, std::int32_t Top,
                    std::int32_t Left, std::int32_t Width, std::int32_t Height);
  // Sets or adds a layer. A new handle first clears the old owned bitmap; the same handle keeps
  // the bitmap and takes the new flag. An 8- or 24-bit DIB section is kept with its depth, and
  // a Width or Height of 0 or more overrides the bitmap's (the layer may then record more
  // pixels than the bitmap holds). Any other handle records a layer without bitmap of the given
  // depth, sized by Width and Height, or by ImageWidth and ImageHeight where they are negative;
  // such a handle stays the caller's. Top and Left are not stored. Nothing is repainted.
  void Set_Layer(std::int32_t Layer_ID, platform::HBITMAP Image_Handle, bool Picture_Owns_Handle,
                 std::int32_t Top, std::int32_t Left, std::int32_t Width, std::int32_t Height,
                 std::int32_t Bytes_Per_Pixel);
  // Copies a rectangle of pixels between the bitmaps of two layers (the same layer too),
  // clipped at both bitmaps' edges; nothing unless both layers have a bitmap.
  void Copy_Layer_Data(std::int32_t Source_Layer_ID, std::int32_t Source_Left,
                       std::int32_t Source_Top, std::int32_t Width, std::int32_t Height,
                       std::int32_t Dest_Layer_ID, std::int32_t Dest_Left, std::int32_t Dest_Top);
  // Makes the destination a pixel copy of the source: a destination bitmap of the same size
  // and depth that no other layer shares is reused; anything else is replaced by the source's
  // own bitmap, shared, when the picture owns it and it holds the layer's whole size, or else
  // by a new owned bitmap. Nothing when the source does not exist. The destination keeps its
  // place among the layers.
  void Copy_Layer(std::int32_t Source_Layer_ID, std::int32_t Dest_Layer_ID);
  // Whether Copy_Layer would copy into the destination's own bitmap (rather than give it the
  // source's or a new one): then Copy_Layer_Data can copy part of the source into it, leaving
  // the rest as it was.
  bool Copy_Layer_Reuses(std::int32_t Source_Layer_ID, std::int32_t Dest_Layer_ID);
  // Clears and removes the layer; the others keep their order.
  void Delete_Layer(std::int32_t Layer_ID);
  void Delete_All_Layers();
  // After the host turned a picture of Old_ImageWidth x Old_ImageHeight counter-clockwise by
  // 90, 180 or 270 degrees: turns every owned layer (one the library cannot turn is cleared;
  // layers that do not own their bitmap are left to their owner), turns the blocking mask and
  // the selection with their overlay and outline (raising MaskChanged when a selection is
  // present), moves the zoom centre with the picture, raises RotatingPicture, then corrects the
  // zoom and repaints.
  void Rotate(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
              std::int32_t Old_ImageHeight);

  // The layer's bitmap, to be drawn into: null for an unknown layer or one without, or when a
  // shared bitmap cannot be copied for the layer's own; -6 reads DefaultLayer.
  platform::HBITMAP ImageHandle(std::int32_t Layer_ID);
  // The layer's bitmap for reading only: it may be another layer's too.
  platform::HBITMAP Read_Only_ImageHandle(std::int32_t Layer_ID) const;
  // Sets the layer's bitmap with the PictureOwnsHandles flag and the bitmap's size; for layer
  // -2 also ImageWidth and ImageHeight, then repaints (the zoom is not corrected). A handle
  // that is not an 8- or 24-bit DIB section clears the layer instead. -6 means DefaultLayer.
  void set_ImageHandle(std::int32_t Layer_ID, platform::HBITMAP New_ImageHandle);

  // The layers in use, in the order their ids first appeared.
  std::int32_t Layer_Count() const {
    Take_Awaited_Pixels();
    return static_cast<std::int32_t>(Layers_.size());
  }
  std::span<const Layer_Entry> Layers() const {
    Take_Awaited_Pixels();
    return Layers_;
  }
  // True while layer Layer_ID holds a bitmap, without taking awaited pixels (false meanwhile):
  // for choosing what to paint.
  bool Layer_Has_Bitmap(std::int32_t Layer_ID) const;

  // ---- Pixels still being read ---------------------------------------------------------------
  //
  // A picture whose pixels are still being read shows a reduced read of them (Stand_In, owned
  // here, Divisor times smaller than the picture's ImageWidth x ImageHeight, which the caller
  // sets first) until Arrive runs. Arrive sets the layers from the whole picture; it runs once,
  // on the window's thread: at the latest when anything reads, changes, turns or measures a
  // layer (every layer member, the masks' sampling and the strokes go through the layers), so
  // nothing acts on the reduced read. Painting alone does not wait: it stretches the stand-in
  // over the picture's place. The stand-in is deleted once Arrive has run; a picture ended
  // before that deletes it and drops Arrive unrun. Awaiting again replaces both.
  void Await_Pixels(platform::HBITMAP Stand_In, std::int32_t Divisor,
                    std::function<void()> Arrive);
  bool Pixels_Awaited() const { return static_cast<bool>(Arrive_); }
  // The stand-in while pixels are awaited, else null.
  platform::HBITMAP Stand_In() const { return Arrive_ ? Stand_In_ : nullptr; }
  // Runs Arrive now when pixels are awaited; nothing otherwise.
  void Take_Awaited_Pixels() const;

  // ---- Pixels that can be read again ---------------------------------------------------------
  //
  // A picture whose pixels were read from a file remembers the source and the bitmap they
  // arrived in. While every layer that holds a bitmap holds that one (so nothing was drawn into
  // a layer, turned, or set by the host since: each of those gives a layer a bitmap of its
  // own), the pixels are exactly what reading the source again gives. Let_Go_Of_Pixels then
  // deletes the layers holding them, keeping the picture's size, zoom, masks and the rest, and
  // true; Source_To_Read_Again hands the source over once, for reading them again before the
  // picture is used. Let_Go_Of_Pixels is false, and does nothing, for any other picture, while
  // pixels are awaited, and once the layers changed. Remembering anew replaces the source.
  void Remember_Pixels_Source(Picture_Source Source, platform::HBITMAP Arrived);
  bool Let_Go_Of_Pixels();
  Picture_Source Source_To_Read_Again();

  std::int32_t DefaultLayer() const { return DefaultLayer_; }
  void set_DefaultLayer(std::int32_t New_DefaultLayer) { DefaultLayer_ = New_DefaultLayer; }
  std::int32_t ImageWidth() const { return ImageWidth_; }
  std::int32_t ImageHeight() const { return ImageHeight_; }
  // Taken only while layer -2 has no bitmap; no repaint.
  void set_ImageWidth(std::int32_t New_ImageWidth);
  void set_ImageHeight(std::int32_t New_ImageHeight);
  std::int32_t PictureID() const { return PictureID_; }
  void set_PictureID(std::int32_t New_PictureID) { PictureID_ = New_PictureID; }
  platform::HWND hWnd() const { return hWnd_; }
  void set_hWnd(platform::HWND New_hWnd) { hWnd_ = New_hWnd; }
  bool Visible() const { return Visible_; }
  void set_Visible(bool New_Visible);
  bool PictureOwnsHandles() const { return PictureOwnsHandles_; }
  void set_PictureOwnsHandles(bool New_PictureOwnsHandles) {
    PictureOwnsHandles_ = New_PictureOwnsHandles;
  }
  bool AutoPaint() const { return AutoPaint_; }
  void set_AutoPaint(bool New_AutoPaint);
  // Stores AutoPaint without repainting.
  void SetAutoPaint(bool New_AutoPaint) { AutoPaint_ = New_AutoPaint; }
  // The RGB value of the back colour. The setter takes an OLE colour (a system colour too) and
  // repaints only when its RGB value differs from the stored one.
  std::int32_t BackColor() const { return BackColor_; }
  void set_BackColor(std::int32_t New_BackColor);
  float ImageUnitsPerPixel() const { return ImageUnitsPerPixel_; }
  void set_ImageUnitsPerPixel(float New_ImageUnitsPerPixel) {
    ImageUnitsPerPixel_ = New_ImageUnitsPerPixel;
  }
  // The distance from (0, 0) to (ImageWidth, ImageHeight).
  float ImageDiagonalLength() const;

  // ---- Zoom geometry -------------------------------------------------------------------------

  std::int32_t Left() const { return Left_; }
  std::int32_t Top() const { return Top_; }
  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  // Left and Top are stored without correction or repaint; Width and Height store 0 for a
  // negative value, then correct the zoom and repaint.
  void set_Left(std::int32_t New_Left) { Left_ = New_Left; }
  void set_Top(std::int32_t New_Top) { Top_ = New_Top; }
  void set_Width(std::int32_t New_Width);
  void set_Height(std::int32_t New_Height);

  bool AutoCorrectZoom() const { return AutoCorrectZoom_; }
  // Stores and corrects the zoom; no repaint.
  void set_AutoCorrectZoom(bool New_AutoCorrectZoom);
  // The centre rounded half to even.
  std::int32_t ZoomCenterX() const;
  std::int32_t ZoomCenterY() const;
  // Store, correct, and repaint only when the centre moved.
  void set_ZoomCenterX(std::int32_t New_ZoomCenterX);
  void set_ZoomCenterY(std::int32_t New_ZoomCenterY);
  float ZoomRatio() const { return ZoomRatio_; }
  // Ignored unless above 0 and different; then store, correct and repaint.
  void set_ZoomRatio(float New_ZoomRatio);
  // The lower limit in force: 1 / the picture's shorter side, raised to a positive stored
  // value, never below 0.000001.
  float MinimumZoomRatio() const { return Minimum_Zoom(); }
  void set_MinimumZoomRatio(float New_MinimumZoomRatio);
  // The upper limit in force, always 16. The setter keeps its value, which no limit reads,
  // then corrects the zoom and repaints.
  float MaximumZoomRatio() const { return Maximum_Zoom(); }
  void set_MaximumZoomRatio(float New_MaximumZoomRatio);

  // Conversions between image and control coordinates as the view draws the picture: in whole
  // blocks (Map_Patch_Rects) from the whole control pixel at or before the place where the
  // unbounded zoom rectangle puts the image's origin, so they stay linear when the picture is
  // smaller than the view. A control pixel shows the image pixel under its centre: pixel (x, y)
  // shows (Int(ImageX(x + 0.5)), Int(ImageY(y + 0.5))), and the edges of image pixel (i, j) lie
  // at ControlX(i) and ControlY(j). Where the zoom makes no blocks (no picture, or a zoom far
  // past the limits, which is drawn as the back colour) they follow the zoom rectangle alone.
  // ImageX and ImageY give 0 for an empty view, ControlX and ControlY 0 for an empty zoom
  // rectangle.
  float ImageX(float ControlX) const;
  float ImageY(float ControlY) const;
  float ControlX(float ImageX) const;
  float ControlY(float ImageY) const;
  float ImageDeltaX(float ControlDeltaX) const;
  float ImageDeltaY(float ControlDeltaY) const;
  float ControlDeltaX(float ImageDeltaX) const;
  float ControlDeltaY(float ImageDeltaY) const;

  // The zoom rectangle bounded by the picture (image coordinates).
  float ZoomLeft() const { return Zoom_Left_Of(true); }
  float ZoomTop() const { return Zoom_Top_Of(true); }
  float ZoomRight() const { return Zoom_Right_Of(true); }
  float ZoomBottom() const { return Zoom_Bottom_Of(true); }
  float ZoomWidth() const { return Zoom_Width_Of(true); }
  float ZoomHeight() const { return Zoom_Height_Of(true); }
  // Move the centre so that the unbounded edge lies at the value (through ZoomCenterX/Y).
  void set_ZoomLeft(float New_ZoomLeft);
  void set_ZoomTop(float New_ZoomTop);
  void set_ZoomRight(float New_ZoomRight);
  void set_ZoomBottom(float New_ZoomBottom);
  // Zoom so that the view spans that many image pixels; 0 or less is ignored.
  void set_ZoomWidth(float New_ZoomWidth);
  void set_ZoomHeight(float New_ZoomHeight);
  std::int32_t ImageLeft() const { return 0; }
  std::int32_t ImageTop() const { return 0; }
  std::int32_t ImageRight() const { return ImageWidth_ == INT32_MIN ? INT32_MIN : ImageWidth_ - 1; }
  std::int32_t ImageBottom() const { return ImageHeight_ == INT32_MIN ? INT32_MIN : ImageHeight_ - 1; }

  // The ratio at which the whole picture fits a rectangle of that size; at equal aspect the
  // height decides. 1 without a picture, the current ratio for an empty rectangle.
  float ZoomToFitRatio(std::int32_t Fit_Width, std::int32_t Fit_Height) const {
    return Fit_Ratio(Fit_Width, Fit_Height);
  }
  // Centres the picture at the ratio that fits the view, corrects and repaints.
  void ZoomToFit();
  // Sets the view rectangle, correcting the zoom, and repaints at most once.
  void Move(std::int32_t New_Left, std::int32_t New_Top, std::int32_t New_Width,
            std::int32_t New_Height);
  // True on the view rectangle, both edges included.
  bool MouseOver(float X, float Y) const;
  float GetZoomPercentage() const;

  // ---- Clipped drawing and repainting --------------------------------------------------------

  // The host window's context (a memory context while hWnd is null), clipped to the view
  // between the image edges given (-1: the view's edge), right and bottom exclusive: to the
  // screen pixels the drawing gives the image pixels between them (Control_Edge). Only one is
  // held at a time: while held, the same context is returned with its first clip. Null when
  // the window gives no context.
  platform::HDC GetClippedDC(std::int32_t Clip_Left, std::int32_t Clip_Top,
                             std::int32_t Clip_Right, std::int32_t Clip_Bottom);
  // Gives the held context back with its state as before; nothing when none is held.
  void ReleaseClippedDC();

  // The primitives take image coordinates when hdcDraw is the held clipped context and device
  // coordinates otherwise; coordinates are rounded just before drawing. Colours are OLE
  // colours; pen styles and raster codes are the platform's and pass through.
  void Draw_Line(platform::HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                 std::int32_t Pen_Color, std::int32_t Line_Width, std::int32_t Line_Style,
                 std::int32_t ROP2_Code);
  void Draw_Arc(platform::HDC hdcDraw, float Ellipse_Left, float Ellipse_Top, float Ellipse_Right,
                float Ellipse_Bottom, float Arc_Start_X, float Arc_Start_Y, float Arc_End_X,
                float Arc_End_Y, std::int32_t Pen_Color, std::int32_t Line_Width,
                std::int32_t Line_Style, std::int32_t ROP2_Code);
  // A border colour of -1 draws no border, a fill colour of -1 no fill. Right and bottom are
  // exclusive; a rectangle with equal left and right (or top and bottom) is widened by one
  // pixel to the left (or top), so it still draws a line one pixel wide.
  void Draw_Rectangle(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                      std::int32_t Border_Color, std::int32_t Fill_Color, std::int32_t ROP2_Code,
                      std::int32_t Border_Width, std::int32_t Border_Style, bool Draw_As_Ellipse);
  // Stretches a source rectangle of the bitmap onto the destination, dropping pixels.
  void Draw_Picture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                    float Dest_Top, float Dest_Width, float Dest_Height, std::int32_t Source_Left,
                    std::int32_t Source_Top, std::int32_t Source_Width,
                    std::int32_t Source_Height, std::uint32_t Blt_ROP_Code);

  // Repaints the part of the view showing the patch (image coordinates) from the layer (-6
  // the default layer) into hdcDraw: the layer stretched in whole blocks, so a patch lands on
  // the same pixels as a repaint of the whole view; RefreshCallback; then the part of the patch
  // outside the picture in the back colour and RefreshBorderCallback with that part, a region
  // that lives only during the event. Nothing while invisible or without host window.
  void RefreshPatch(platform::HDC hdcDraw, float Patch_Left, float Patch_Top, float Patch_Right,
                    float Patch_Bottom, std::int32_t Layer_ID);
  // Repaints the view inside a closed polygon of image points (x, y pairs); nothing for two
  // points or fewer. Points beyond the array are not read.
  void RefreshPolygonPatch(std::span<const float> Polygon_Points, std::int32_t Point_Count,
                           std::int32_t Layer_ID);
  // Repaints the view inside a region of control coordinates, into hdcRefresh; the region
  // stays the caller's.
  void Refresh_Through_Region(platform::HDC hdcRefresh, platform::HRGN Region_Handle,
                              std::int32_t Layer_ID);
  // Repaints the whole view; gives back the clipped context afterwards, also one held before.
  void Refresh(std::int32_t Layer_ID);

  // Whole blocks: a control pixels show b image pixels (or the reverse when zoomed in), a/b
  // close to ratio; a is at most N, and when a reaches N before the ratio is met, b is M (the
  // whole picture both ways, as for a picture one pixel wide). (1, 1) when N equals M; (0, 0)
  // when N is below 1. The search takes at most about a million steps, which only zooms far
  // past the limits reach.
  static void Block_Ratio(float Ratio, std::int32_t N, std::int32_t M, std::int32_t& A,
                          std::int32_t& B);
  // Moves the rectangle's left (top) back onto a block boundary and covers whole blocks, one
  // more than the whole blocks of its width (height); sizes of 1 or less leave it.
  static void Align_Rect_To_Blocks(Pixel_Rect& Rect, std::int32_t Block_X, std::int32_t Block_Y);
  // The block-aligned source and destination of a patch at the current zoom.
  Patch_Mapping Map_Patch_Rects(float Patch_Left, float Patch_Top, float Patch_Right,
                                float Patch_Bottom) const {
    return Map_Patch_Rects_Beyond_View(Patch_Left, Patch_Top, Patch_Right, Patch_Bottom, 0, 0);
  }

  // An OLE colour (RGB, or a system colour) as RGB; 0 when it does not translate.
  static std::int32_t Translate_Color(std::int32_t Color);

  // ---- Selection and blocking masks ----------------------------------------------------------
  //
  // Every member that touches the selection first sizes the selection mask to the picture
  // (keeping its leading bytes; one byte while there is no picture) and marks the selection
  // present. A member that changes the selection raises MaskChanged, rebuilds the ants'
  // outline and then repaints (with AutoPaint); one that changes the blocking mask rebuilds the
  // overlay and repaints, without MaskChanged. A library fill that does not run (a point
  // outside the picture) changes nothing, raises nothing and repaints nothing. Operation codes:
  // 1 new selection, 2 add, 3 and 4 subtract, 5 toggle; each pushes one step of history.

  // The tolerance wand at a picture point, sampling the layer's bitmap (-6 the default layer)
  // in RGB or HSV. Nothing for a point outside the picture or a layer whose bitmap is not of
  // the picture's size.
  void Select_Wand(std::int32_t ImageX, std::int32_t ImageY, bool RGB_Space,
                   std::int32_t Point_Value_Radius, std::int32_t Red_Gray_Hue_Tolerance,
                   std::int32_t Green_Saturation_Tolerance, std::int32_t Blue_Value_Tolerance,
                   std::int32_t Flag_Mask_Operation, bool Adjacent_Pixels_Only,
                   std::int32_t Sampling_Layer);
  // Flips the islands of the other state met from the point of at most Max_Island_Size pixels;
  // a negative size puts no limit on them.
  void Select_Toggle_Islands(std::int32_t ImageX, std::int32_t ImageY,
                             std::int32_t Max_Island_Size);
  // Flips the connected area sharing the point's selection state.
  void Select_Bucket(std::int32_t ImageX, std::int32_t ImageY);
  void Select_Clear_Blocking_Mask();
  // Blocks the area connected to the point, stopping at selected pixels.
  void Select_Block(std::int32_t ImageX, std::int32_t ImageY);
  // Selects the area connected to the point, stopping at blocked pixels.
  void Select_Expose(std::int32_t ImageX, std::int32_t ImageY);
  // The polygon of Polyline_ImagePoint_Count (x, y) pairs; fewer than 3 points do nothing.
  // Only a closed polygon (its last point repeating its first) changes pixels; an open one
  // pushes one step of history. Pairs beyond the array are not read.
  void Select_Shape(std::span<const std::int32_t> Polyline_ImagePoint,
                    std::int32_t Polyline_ImagePoint_Count, std::int32_t Flag_Mask_Operation);
  // Nothing selected and no history.
  void Select_None();
  // Every pixel selected, the step before it empty.
  void Select_All();
  void Select_Inverse();
  // -1 steps back to the previous state, 1 forward again; nothing without a selection.
  void CycleMask(std::int32_t Amount);
  // Whether the picture pixel is selected now; False outside the picture or without selection.
  bool PointInSelection(std::int32_t Point_X, std::int32_t Point_Y);
  // With a width above 0 on entry and a selection present: the mask with its history, and the
  // picture's size; True. Otherwise False, the arguments as they were.
  bool GetSelectionMask(std::vector<std::uint8_t>& Destination_Mask,
                        std::int32_t& Destination_Mask_Width,
                        std::int32_t& Destination_Mask_Height);
  // Takes a mask of the picture's size (at least as many bytes) as the selection, history
  // included, and repaints; False and nothing changed for any other size.
  bool SetSelectionMask(std::span<const std::uint8_t> Source_Mask,
                        std::int32_t Source_Mask_Width, std::int32_t Source_Mask_Height);
  // The selection as weights, 255 inside with an edge feathered over Feathering rings, and the
  // picture's size; False without a selection. The selection is not changed.
  bool Get_Weight_Mask(std::vector<std::uint8_t>& Weight_Mask, std::int32_t& Weight_Mask_Width,
                       std::int32_t& Weight_Mask_Height, std::int32_t Feathering);
  // Back to no selection: the mask bitmaps deleted, the selection mask one clear byte. The
  // blocking mask stays. No event, no repaint.
  void Delete_Selection();
  bool Selection_Present() const { return Selection_Present_; }
  // A number that changes whenever the selection may have changed (its pixels, its presence
  // or its size), and that no other picture of the process ever has: the same number means
  // the same selection of the same picture, so what was worked out from it may be kept.
  std::uint64_t Selection_Stamp() const { return Selection_Stamp_; }
  std::span<const std::uint8_t> Selection_Mask() const { return Selection_Mask_; }
  std::span<const std::uint8_t> Blocking_Mask() const { return Blocking_Mask_; }

  // ---- Marching ants and blocking overlay ----------------------------------------------------
  //
  // The ants are a one-control-pixel outline along the inner edge of the selection at the
  // current zoom, painted through diagonal black and white stripes whose phase steps one pixel
  // at most five times a second. The view calls Draw_Marching_Ants from a timer; each call
  // does at most one bounded pass and returns without waiting.

  // Paints the bands of the current pass still due, top to bottom, 20 pixels each; once the
  // pass is complete and 0.2 seconds have passed since the last step (or the clock passed
  // midnight), steps the phase and paints the whole new pass. Nothing while invisible, without
  // ants shown, or when called from inside itself. Gives back the clipped context afterwards,
  // also one held before the call.
  void Draw_Marching_Ants();
  bool ShowMarchingAnts() const { return ShowMarchingAnts_; }
  // Setting a changed value repaints (with AutoPaint); the same value does nothing.
  void set_ShowMarchingAnts(bool New_ShowMarchingAnts);
  bool ShowBlockingMask() const { return ShowBlockingMask_; }
  void set_ShowBlockingMask(bool New_ShowBlockingMask);
  // Rebuilds the outline when the selection, the zoom ratio, the zoom centre or the view's
  // size changed since it was built; with Mask_Changed marks the selection changed and raises
  // MaskChanged first. Nothing is built before a selection exists.
  void Update_Ants(bool Mask_Changed);
  // Paints the band of the outline at the current band position into hdc through the stripes
  // at the current phase; the context's colours, brush and brush origin are kept.
  void Draw_Ants_Band(platform::HDC hdc);
  // Rebuilds the overlay from the blocking mask, sized to the picture first.
  void Update_Blocking_Overlay();
  // Inverts on hdc the control pixels that show blocked picture pixels; a reduced pixel counts
  // as blocked when any pixel it covers is.
  void Draw_Blocking_Overlay(platform::HDC hdc);

  // ---- Events --------------------------------------------------------------------------------

  platform::Event<platform::HDC> RefreshCallback;
  platform::Event<platform::HDC, platform::HRGN> RefreshBorderCallback;
  platform::Event<> MaskChanged;  // raised when the selection changed, before the repaint
  platform::Event<std::int32_t, std::int32_t, std::int32_t> RotatingPicture;

 private:
  // Layers.
  Layer_Entry* Find_Layer(std::int32_t Layer_ID);
  const Layer_Entry* Find_Layer(std::int32_t Layer_ID) const;
  // Another layer that holds the layer's bitmap, or null.
  Layer_Entry* Other_Holder(const Layer_Entry& layer);
  // Gives an owned layer that shares its bitmap a copy of its own, before it is drawn into;
  // false when none could be made (the layer keeps the shared one).
  bool Own_Bitmap(Layer_Entry& layer);
  // Whether the layer's bitmap holds exactly the layer's size and depth.
  static bool Whole_Bitmap(const Layer_Entry& layer);
  std::int32_t Real_Layer_ID(std::int32_t Layer_ID) const {
    return Layer_ID == Default_Layer_ID ? DefaultLayer_ : Layer_ID;
  }
  // ImageHandle's setter for a layer id taken as it stands.
  void Set_Image_Handle(std::int32_t Layer_ID, platform::HBITMAP New_ImageHandle);

  // Zoom geometry.
  float Zoom_Width_Of(bool Bounded) const;
  float Zoom_Height_Of(bool Bounded) const;
  float Zoom_Left_Of(bool Bounded) const;
  float Zoom_Top_Of(bool Bounded) const;
  float Zoom_Right_Of(bool Bounded) const;
  float Zoom_Bottom_Of(bool Bounded) const;
  float Minimum_Zoom() const;
  float Maximum_Zoom() const { return Maximum_Zoom_Limit; }
  void Correct_Zoom();
  void Auto_Repaint();
  float Fit_Ratio(std::int32_t Fit_Width, std::int32_t Fit_Height) const;
  void Set_Center(float X, float Y);

  // Repainting.
  struct Block_Sizes {
    std::int32_t ax = 0, bx = 0, ay = 0, by = 0;  // a of one space for b of the other
    bool zoomed_in = false;                        // a counts image pixels, b control pixels
    bool found() const { return ax > 0 && bx > 0 && ay > 0 && by > 0; }
  };
  // Kept for the ratio and picture size they were found for: conversions ask for them at
  // every point.
  Block_Sizes Blocks() const;
  // The picture along one axis as the view draws it: control = Origin + image x Scale; Scale 0
  // where the zoom makes no blocks.
  struct Axis_Layout {
    double Origin = 0, Scale = 0;
  };
  Axis_Layout Layout(bool Horizontal) const;
  // The control coordinate of the image's origin through the zoom rectangle alone.
  float Exact_Origin_X() const;
  float Exact_Origin_Y() const;
  // The control pixels that show a pixel of the picture when it is stretched in blocks from
  // its origin on the view.
  platform::RECT Picture_Extent() const;
  // The first control pixel along the axis that shows image pixel Image_Edge or a later one:
  // the edge between the blocks the drawing gives the pixels before it and those it gives the
  // pixels from it on, so a clip between two such edges holds exactly the screen pixels of the
  // image pixels between them. Where the zoom makes no blocks, ControlX or ControlY of the edge
  // rounded. Saturates at the Long range.
  std::int32_t Control_Edge(std::int32_t Image_Edge, bool Horizontal) const;

  // Map_Patch_Rects with the limit of the view widened by Margin pixels on each side, within
  // the picture: the outline reads the selection just beyond the view.
  Patch_Mapping Map_Patch_Rects_Beyond_View(float Patch_Left, float Patch_Top, float Patch_Right,
                                            float Patch_Bottom, std::int32_t Margin_X,
                                            std::int32_t Margin_Y) const;

  // Masks.
  // The picture's size when it has pixels, else 0 x 0 (what the library is given).
  std::int64_t Picture_Pixels() const;
  void Ensure_Selection_Mask();
  // A new Selection_Stamp: called by every member that may write the selection mask.
  void New_Selection_Stamp();
  void Ensure_Blocking_Mask();
  // The width and height to hand the library with a mask: the picture's when the mask holds
  // exactly its pixels, else 0 x 0, which the library refuses.
  std::int32_t Mask_Width(const std::vector<std::uint8_t>& mask) const;
  std::int32_t Mask_Height(const std::vector<std::uint8_t>& mask) const;
  // Both masks sized, then the library's fill of Target from the point, stopping at pixels set
  // in Bound; whether it ran.
  bool Fill_Between_Masks(std::vector<std::uint8_t>& Target, const std::vector<std::uint8_t>& Bound,
                          std::int32_t ImageX, std::int32_t ImageY);
  // Outline rebuilt with MaskChanged, then the repaint; the overlay rebuilt, then the repaint.
  void Refresh_Selection();
  void Refresh_Blocking();
  // Rotate's turn of the masks, the overlay and the outline.
  void Rotate_Masks(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                    std::int32_t Old_ImageHeight);

  // Ants.
  void Make_Ants_Brush();
  // Builds the outline of the selection bitmap for the current view into Ants_Outline_Bitmap_.
  void Build_Ants_Outline();
  void Delete_Mask_Bitmaps();

  // Drawing.
  bool Is_Clipped_DC(platform::HDC hdc) const { return Clipped_DC_Held_ && hdc == Clipped_DC_; }
  // False for no context; true when the context has no clip or it cannot be read; otherwise
  // whether the rectangle (right and bottom exclusive) meets the clip.
  static bool Rect_In_Clip(platform::HDC hdc, std::int32_t Left, std::int32_t Top,
                           std::int32_t Right, std::int32_t Bottom);
  // The rectangle or ellipse in device coordinates, when it can show through the clip.
  void Draw_Box(platform::HDC hdc, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                std::int32_t Bottom, std::int32_t Border_Color, std::int32_t Fill_Color,
                std::int32_t ROP2_Code, std::int32_t Border_Width, std::int32_t Border_Style,
                bool Draw_As_Ellipse);

  std::int32_t PictureID_ = 0;
  std::int32_t Left_ = 0;
  std::int32_t Top_ = 0;
  std::int32_t Width_ = 0;
  std::int32_t Height_ = 0;
  float ZoomCenterX_ = 0;
  float ZoomCenterY_ = 0;
  float ZoomRatio_ = 1.0f;
  std::int32_t ImageWidth_ = 0;
  std::int32_t ImageHeight_ = 0;
  platform::HWND hWnd_ = nullptr;
  std::int32_t BackColor_ = 0;
  bool Visible_ = false;
  bool AutoPaint_ = false;
  bool AutoCorrectZoom_ = true;
  float ImageUnitsPerPixel_ = 1.0f;
  float MinimumZoomRatio_ = -1.0f;
  float MaximumZoomRatio_ = -1.0f;
  bool PictureOwnsHandles_ = true;
  std::int32_t DefaultLayer_ = Image_Layer_ID;

  bool Clipped_DC_Held_ = false;
  std::int32_t Clipped_DC_Saved_State_ = 0;
  platform::HRGN Clipped_DC_Region_ = nullptr;
  platform::HDC Clipped_DC_ = nullptr;
  // The window the held context came from (null for a memory context), so that it goes back
  // to that window even when hWnd changed meanwhile.
  platform::HWND Clipped_DC_Window_ = nullptr;

  std::vector<Layer_Entry> Layers_;
  Picture_Source Pixels_Source_;
  platform::HBITMAP Pixels_As_Read_ = nullptr;  // while they may be let go
  bool Pixels_Let_Go_ = false;
  // Pixels awaited: run (and emptied) by the first layer access, from const readers too.
  mutable std::function<void()> Arrive_;
  platform::HBITMAP Stand_In_ = nullptr;
  std::int32_t Stand_In_Divisor_ = 1;
  void Drop_Stand_In();

  std::vector<std::uint8_t> Selection_Mask_;
  std::vector<std::uint8_t> Blocking_Mask_;
  bool ShowMarchingAnts_ = false;
  bool ShowBlockingMask_ = false;
  // Bitmaps made here or by the library, outside the live-bitmap count: deleted with
  // DeleteObject.
  platform::HBITMAP Blocking_Overlay_Bitmap_ = nullptr;
  platform::HBRUSH Ants_Pattern_Brush_ = nullptr;
  std::int32_t Ants_Phase_ = 0;
  platform::HBITMAP Ants_Outline_Bitmap_ = nullptr;
  platform::HBITMAP Selection_Bitmap_ = nullptr;
  std::int32_t Ants_Outline_Width_ = 0;
  std::int32_t Ants_Outline_Height_ = 0;
  bool Selection_Present_ = false;
  std::uint64_t Selection_Stamp_ = 0;
  bool Selection_Changed_ = false;
  float Ants_Zoom_Ratio_ = 0;
  float Ants_Center_X_ = 0;
  float Ants_Center_Y_ = 0;
  bool Ants_Busy_ = false;
  std::int64_t Ants_Band_Top_ = 0;  // control y of the next band to paint
  float Last_Ants_Step_Time_ = 0;
  struct Blocks_Found {
    float Ratio = 0;
    std::int32_t Image_Width = -1, Image_Height = -1;
    Block_Sizes Blocks;
  };
  mutable Blocks_Found Blocks_Found_;
};

}  // namespace korvo
