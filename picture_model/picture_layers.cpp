// zanPicture: the layers, their ownership, the plain properties and rotation.
#include "picture_model/zan_picture.h"

#include <algorithm>
#include <utility>

#include "foundation/geometry.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/colors.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace korvo {

using platform::HBITMAP;
using platform::HDC;

std::int32_t zanPicture::Translate_Color(std::int32_t Color) {
  platform::COLORREF rgb = 0;
  if (!platform::OleTranslateColor(static_cast<platform::OLE_COLOR>(Color), nullptr, &rgb)) return 0;
  return static_cast<std::int32_t>(rgb);
}

zanPicture::zanPicture() {
  Make_Ants_Brush();
  New_Selection_Stamp();
}

zanPicture::~zanPicture() {
  // Pixels still awaited are not waited for: nothing will read them.
  Arrive_ = nullptr;
  Drop_Stand_In();
  ReleaseClippedDC();
  if (Ants_Pattern_Brush_) platform::DeleteObject(Ants_Pattern_Brush_);
  Delete_All_Layers();
  Delete_Selection();
}

void zanPicture::Drop_Stand_In() {
  if (Stand_In_) Delete_Bitmap(Stand_In_);
  Stand_In_ = nullptr;
}

void zanPicture::Await_Pixels(HBITMAP Stand_In, std::int32_t Divisor,
                              std::function<void()> Arrive) {
  Drop_Stand_In();
  Stand_In_ = Stand_In;
  Stand_In_Divisor_ = std::max(Divisor, 1);
  Arrive_ = std::move(Arrive);
}

void zanPicture::Take_Awaited_Pixels() const {
  if (!Arrive_) return;
  // Emptied before it runs: the layers it sets come back here.
  const std::function<void()> arrive = std::exchange(Arrive_, nullptr);
  arrive();
  const_cast<zanPicture*>(this)->Drop_Stand_In();
}

void zanPicture::Remember_Pixels_Source(Picture_Source Source, HBITMAP Arrived) {
  Pixels_Source_ = std::move(Source);
  Pixels_As_Read_ = Arrived;
  Pixels_Let_Go_ = false;
}

bool zanPicture::Let_Go_Of_Pixels() {
  if (!Pixels_As_Read_ || !Pixels_Source_.Read || Pixels_Awaited()) return false;
  bool held = false;
  for (const Layer_Entry& layer : Layers_) {
    if (!layer.Image_Handle) continue;
    if (layer.Image_Handle != Pixels_As_Read_ || !layer.Picture_Owns_Handle) return false;
    held = true;
  }
  if (!held) return false;
  // The last layer deleted deletes the bitmap.
  std::vector<std::int32_t> holders;
  for (const Layer_Entry& layer : Layers_)
    if (layer.Image_Handle) holders.push_back(layer.Layer_ID);
  for (const std::int32_t id : holders) Delete_Layer(id);
  Pixels_As_Read_ = nullptr;
  Pixels_Let_Go_ = true;
  return true;
}

Picture_Source zanPicture::Source_To_Read_Again() {
  if (!Pixels_Let_Go_) return {};
  Pixels_Let_Go_ = false;
  return std::exchange(Pixels_Source_, {});
}

bool zanPicture::Layer_Has_Bitmap(std::int32_t Layer_ID) const {
  const std::int32_t id = Real_Layer_ID(Layer_ID);
  for (const Layer_Entry& layer : Layers_)
    if (layer.Layer_ID == id) return layer.Image_Handle != nullptr;
  return false;
}

Layer_Entry* zanPicture::Find_Layer(std::int32_t Layer_ID) {
  Take_Awaited_Pixels();
  for (Layer_Entry& layer : Layers_)
    if (layer.Layer_ID == Layer_ID) return &layer;
  return nullptr;
}

const Layer_Entry* zanPicture::Find_Layer(std::int32_t Layer_ID) const {
  Take_Awaited_Pixels();
  for (const Layer_Entry& layer : Layers_)
    if (layer.Layer_ID == Layer_ID) return &layer;
  return nullptr;
}

bool zanPicture::Layer_Exists(std::int32_t Layer_ID) const {
  return Find_Layer(Layer_ID) != nullptr;
}

Layer_Entry* zanPicture::Other_Holder(const Layer_Entry& layer) {
  if (!layer.Image_Handle) return nullptr;
  for (Layer_Entry& other : Layers_)
    if (&other != &layer && other.Image_Handle == layer.Image_Handle) return &other;
  return nullptr;
}

bool zanPicture::Own_Bitmap(Layer_Entry& layer) {
  // Only the picture's own bitmaps are ever shared (Copy_Layer); a host's bitmap is drawn into
  // where the host gave it.
  if (layer.Picture_Owns_Handle && Other_Holder(layer)) {
    const HBITMAP copy = Create_Bitmap_Copy(layer.Image_Handle);
    if (!copy) return false;
    layer.Image_Handle = copy;
    layer.Picture_Owns_Handle = true;
  }
  // The bitmap the pixels arrived in may be drawn into from now on: they are no longer
  // known to be as read.
  if (layer.Image_Handle == Pixels_As_Read_) Pixels_As_Read_ = nullptr;
  return true;
}

void zanPicture::Clear_Layer(std::int32_t Layer_ID) {
  Layer_Entry* layer = Find_Layer(Layer_ID);
  if (!layer) return;
  if (layer->Picture_Owns_Handle && layer->Image_Handle) {
    // A bitmap other layers still hold goes with the last of them; the ownership passes on, so
    // that one of them deletes it.
    if (Layer_Entry* other = Other_Holder(*layer)) {
      other->Picture_Owns_Handle = true;
    } else {
      HBITMAP bitmap = layer->Image_Handle;
      Delete_Bitmap(bitmap);
    }
  }
  layer->Image_Handle = nullptr;
}

bool zanPicture::Create_Layer(std::int32_t Layer_ID, std::int32_t Bytes_Per_Pixel,
                              std::int32_t Top, std::int32_t Left, std::int32_t Width,
                              std::int32_t Height) {
  if (Width < 1 || Height < 1) return false;
  if (Bytes_Per_Pixel != 1 && Bytes_Per_Pixel != 3) return false;
  const HBITMAP bitmap = Create_Empty_Bitmap(Width, Height, Bytes_Per_Pixel);
  if (!bitmap) return false;
  // Depth 0: the layer takes the depth the bitmap was made with.
  Set_Layer(Layer_ID, bitmap, true, Top, Left, Width, Height, 0);
  return true;
}

void zanPicture::Set_Layer(std::int32_t Layer_ID, HBITMAP Image_Handle, bool Picture_Owns_Handle,
                           std::int32_t /*Top*/, std::int32_t /*Left*/, std::int32_t Width,
                           std::int32_t Height, std::int32_t Bytes_Per_Pixel) {
  Layer_Entry* layer = Find_Layer(Layer_ID);
  if (layer) {
    if (layer->Image_Handle != Image_Handle) Clear_Layer(Layer_ID);
  } else {
    layer = &Layers_.emplace_back();
  }
  layer->Layer_ID = Layer_ID;
  layer->Left = 0;
  layer->Top = 0;

  std::int32_t bitmap_width = 0, bitmap_height = 0, bitmap_depth = 0;
  if (Image_Handle && Get_DIB_Format(Image_Handle, bitmap_width, bitmap_height, bitmap_depth)) {
    layer->Image_Handle = Image_Handle;
    layer->Picture_Owns_Handle = Picture_Owns_Handle;
    layer->Bytes_Per_Pixel = bitmap_depth;
    layer->Width = Width >= 0 ? Width : bitmap_width;
    layer->Height = Height >= 0 ? Height : bitmap_height;
  } else {
    layer->Image_Handle = nullptr;
    layer->Picture_Owns_Handle = false;
    layer->Bytes_Per_Pixel = Bytes_Per_Pixel;
    layer->Width = Width >= 0 ? Width : ImageWidth_;
    layer->Height = Height >= 0 ? Height : ImageHeight_;
  }
}

void zanPicture::Copy_Layer_Data(std::int32_t Source_Layer_ID, std::int32_t Source_Left,
                                 std::int32_t Source_Top, std::int32_t Width, std::int32_t Height,
                                 std::int32_t Dest_Layer_ID, std::int32_t Dest_Left,
                                 std::int32_t Dest_Top) {
  const Layer_Entry* source = Find_Layer(Source_Layer_ID);
  Layer_Entry* dest = Find_Layer(Dest_Layer_ID);
  if (!source || !dest || !source->Image_Handle || !dest->Image_Handle) return;
  // Pixels onto the same pixels of a bitmap the two layers share change nothing; anything
  // else is drawn into a bitmap of the destination's own.
  if (source->Image_Handle == dest->Image_Handle && Source_Left == Dest_Left &&
      Source_Top == Dest_Top && Source_Layer_ID != Dest_Layer_ID)
    return;
  if (!Own_Bitmap(*dest)) return;

  const HDC source_dc = platform::CreateCompatibleDC(nullptr);
  if (!source_dc) return;
  const platform::HGDIOBJ old_source =
      platform::SelectObject(source_dc, source->Image_Handle);
  // A bitmap is selected into one context only, so a copy within one layer uses one context
  // for both sides (the blit reads its source before it writes).
  const bool same_bitmap = source->Image_Handle == dest->Image_Handle;
  HDC dest_dc = same_bitmap ? source_dc : platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old_dest = nullptr;
  if (dest_dc && !same_bitmap)
    old_dest = platform::SelectObject(dest_dc, dest->Image_Handle);
  if (old_source && dest_dc && (same_bitmap || old_dest)) {
    platform::BitBlt(dest_dc, Dest_Left, Dest_Top, Width, Height, source_dc, Source_Left,
                     Source_Top, platform::SRCCOPY);
  }
  if (!same_bitmap && dest_dc) {
    if (old_dest) platform::SelectObject(dest_dc, old_dest);
    platform::DeleteDC(dest_dc);
  }
  if (old_source) platform::SelectObject(source_dc, old_source);
  platform::DeleteDC(source_dc);
}

void zanPicture::Copy_Layer(std::int32_t Source_Layer_ID, std::int32_t Dest_Layer_ID) {
  const Layer_Entry* source = Find_Layer(Source_Layer_ID);
  if (!source) return;
  const Layer_Entry kept = *source;  // adding the destination may move the layers
  const std::int32_t width = kept.Width;
  const std::int32_t height = kept.Height;
  const std::int32_t depth = kept.Bytes_Per_Pixel;
  const Layer_Entry* dest = Find_Layer(Dest_Layer_ID);
  if (dest && kept.Image_Handle && dest->Image_Handle == kept.Image_Handle) return;
  const bool reuse = Copy_Layer_Reuses(Source_Layer_ID, Dest_Layer_ID);
  if (!reuse && kept.Picture_Owns_Handle && Whole_Bitmap(kept)) {
    // A new copy would hold the same pixels: the destination shares the source's bitmap until
    // either is drawn into (ImageHandle gives the one asked for a bitmap of its own then). A
    // host's bitmap is copied as before: the host may draw into it or delete it.
    Set_Layer(Dest_Layer_ID, kept.Image_Handle, true, 0, 0, width, height, 0);
    return;
  }
  if (!reuse) Create_Layer(Dest_Layer_ID, depth, 0, 0, width, height);
  Copy_Layer_Data(Source_Layer_ID, 0, 0, width, height, Dest_Layer_ID, 0, 0);
}

bool zanPicture::Copy_Layer_Reuses(std::int32_t Source_Layer_ID, std::int32_t Dest_Layer_ID) {
  const Layer_Entry* source = Find_Layer(Source_Layer_ID);
  Layer_Entry* dest = Find_Layer(Dest_Layer_ID);
  // A destination without bitmap is never reused: the copy would have nothing to land in. Nor
  // is one that shares its bitmap with another layer: that layer's pixels must stay.
  return source && dest && dest->Image_Handle && dest->Width == source->Width &&
         dest->Height == source->Height && dest->Bytes_Per_Pixel == source->Bytes_Per_Pixel &&
         !Other_Holder(*dest);
}

bool zanPicture::Whole_Bitmap(const Layer_Entry& layer) {
  std::int32_t width = 0, height = 0, depth = 0;
  return layer.Image_Handle && Get_DIB_Format(layer.Image_Handle, width, height, depth) &&
         width == layer.Width && height == layer.Height && depth == layer.Bytes_Per_Pixel;
}

void zanPicture::Delete_Layer(std::int32_t Layer_ID) {
  Take_Awaited_Pixels();
  const auto it = std::find_if(Layers_.begin(), Layers_.end(), [&](const Layer_Entry& layer) {
    return layer.Layer_ID == Layer_ID;
  });
  if (it == Layers_.end()) return;
  Clear_Layer(Layer_ID);
  Layers_.erase(Layers_.begin() + (it - Layers_.begin()));
}

void zanPicture::Delete_All_Layers() {
  while (!Layers_.empty()) Delete_Layer(Layers_.back().Layer_ID);
}

HBITMAP zanPicture::ImageHandle(std::int32_t Layer_ID) {
  Layer_Entry* layer = Find_Layer(Real_Layer_ID(Layer_ID));
  if (!layer || !Own_Bitmap(*layer)) return nullptr;
  return layer->Image_Handle;
}

HBITMAP zanPicture::Read_Only_ImageHandle(std::int32_t Layer_ID) const {
  const Layer_Entry* layer = Find_Layer(Real_Layer_ID(Layer_ID));
  return layer ? layer->Image_Handle : nullptr;
}

void zanPicture::set_ImageHandle(std::int32_t Layer_ID, HBITMAP New_ImageHandle) {
  Set_Image_Handle(Real_Layer_ID(Layer_ID), New_ImageHandle);
}

void zanPicture::Set_Image_Handle(std::int32_t Layer_ID, HBITMAP New_ImageHandle) {
  std::int32_t width = 0, height = 0, depth = 0;
  if (New_ImageHandle && Get_DIB_Format(New_ImageHandle, width, height, depth)) {
    Set_Layer(Layer_ID, New_ImageHandle, PictureOwnsHandles_, 0, 0, width, height, 0);
    if (Layer_ID == Image_Layer_ID) {
      ImageWidth_ = width;
      ImageHeight_ = height;
      Auto_Repaint();
    }
  } else {
    Clear_Layer(Layer_ID);
  }
}

void zanPicture::set_ImageWidth(std::int32_t New_ImageWidth) {
  if (!Read_Only_ImageHandle(Image_Layer_ID)) ImageWidth_ = New_ImageWidth;
}

void zanPicture::set_ImageHeight(std::int32_t New_ImageHeight) {
  if (!Read_Only_ImageHandle(Image_Layer_ID)) ImageHeight_ = New_ImageHeight;
}

void zanPicture::set_Visible(bool New_Visible) {
  Visible_ = New_Visible;
  Auto_Repaint();
}

void zanPicture::set_AutoPaint(bool New_AutoPaint) {
  AutoPaint_ = New_AutoPaint;
  Auto_Repaint();
}

void zanPicture::set_BackColor(std::int32_t New_BackColor) {
  const std::int32_t color = Translate_Color(New_BackColor);
  if (color == BackColor_) return;
  BackColor_ = color;
  Auto_Repaint();
}

float zanPicture::ImageDiagonalLength() const {
  return Get_Distance(0, 0, static_cast<float>(ImageWidth_), static_cast<float>(ImageHeight_));
}

void zanPicture::Rotate(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                        std::int32_t Old_ImageHeight) {
  Take_Awaited_Pixels();
  const float x = ZoomCenterX_;
  const float y = ZoomCenterY_;
  const bool owns_handles = PictureOwnsHandles_;
  PictureOwnsHandles_ = true;
  // By index: setting a layer's bitmap never adds or removes layers. Layers that share a
  // bitmap share its turned one: it is turned once.
  std::vector<std::pair<HBITMAP, HBITMAP>> turned_bitmaps;
  for (std::size_t i = 0; i < Layers_.size(); ++i) {
    if (!Layers_[i].Picture_Owns_Handle) continue;
    const HBITMAP bitmap = Layers_[i].Image_Handle;
    const auto done = std::find_if(turned_bitmaps.begin(), turned_bitmaps.end(),
                                   [bitmap](const auto& pair) { return pair.first == bitmap; });
    const HBITMAP turned =
        bitmap && done != turned_bitmaps.end()
            ? done->second
            : Create_Rectilinearly_Rotated_Bitmap(bitmap, CCW_Degrees_Of_Rotation);
    if (bitmap && turned && done == turned_bitmaps.end())
      turned_bitmaps.emplace_back(bitmap, turned);
    Set_Image_Handle(Layers_[i].Layer_ID, turned);
  }
  PictureOwnsHandles_ = owns_handles;
  Rotate_Masks(CCW_Degrees_Of_Rotation, Old_ImageWidth, Old_ImageHeight);

  const double w = Old_ImageWidth;
  const double h = Old_ImageHeight;
  switch (CCW_Degrees_Of_Rotation) {
    case 90: Set_Center(y, static_cast<float>(w - x)); break;
    case 180: Set_Center(static_cast<float>(w - x), static_cast<float>(h - y)); break;
    case 270: Set_Center(static_cast<float>(h - y), x); break;
    default: break;
  }
  RotatingPicture.raise(CCW_Degrees_Of_Rotation, Old_ImageWidth, Old_ImageHeight);
  Correct_Zoom();
  Auto_Repaint();
}

}  // namespace korvo
