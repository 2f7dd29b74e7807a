// The clone stamp: the pixels under a closed shape with a weight mask that fades towards the
// outline, previewed on the picture's preview layer while it travels with the shape, and
// pasted into the picture with the changed rectangle reported for undo.
#include <cmath>
#include <cstdint>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/gdi/objects.h"

namespace korvo {

namespace {
std::int32_t Floor_Long(float value) { return picture_numbers::Int_Long(value); }
}  // namespace

// Works on whichever state it is given, current or stored, and returns at once when that state
// holds neither the flag nor a bitmap. Offsets and size are left as they are; Clear_Stamp zeroes
// those for the current state.
void zanGeometricSelection::Release_Stamp(Selection_State& State) {
  if (!State.Stamp_Sampled && !State.Stamp_Bitmap) return;
  // The shared owner deletes the bitmap once no state (current or stored) holds it.
  State.Stamp_Bitmap.reset();
  State.Stamp_Mask.clear();
  State.Stamp_Sampled = false;
}

void zanGeometricSelection::Clear_Stamp() {
  if (S_.Stamp_Sampled) {
    // The erase has to come while Stamp_Sampled is still true, because Erase_Stamp_Preview returns
    // at once when the flag is false and the preview would stay on the screen.
    EraseSelection(nullptr);
    Release_Stamp(S_);
    DrawSelection(nullptr);
  }
  S_.Stamp_Offset_X = S_.Stamp_Offset_Y = 0;
  S_.Stamp_Width = S_.Stamp_Height = 0;
}

void zanGeometricSelection::Sample_Stamp() {
  if (!AllowStampOperations_ || !Picture_) return;
  // The old stamp goes before anything can fail, so each early return below leaves no stamp held,
  // with size and offsets at zero.
  Clear_Stamp();
  float l = 0, t = 0, r = 0, b = 0;
  GetSelectionBoundingBox(l, t, r, b);
  const zanPicture& p = *Picture_;
  S_.Stamp_Offset_X = 0;
  S_.Stamp_Offset_Y = 0;
  // The box is cut to the picture, and the offset keeps how much was lost on the left. With
  // ImageLeft at 0, a box from -3 to 9 gives offset 3, l = 0 and a width of 9 - 0 + 1 = 10. The
  // top works the same way; cuts on the right and bottom only shrink the size.
  if (l < static_cast<float>(p.ImageLeft())) {
    S_.Stamp_Offset_X = picture_numbers::Round_Long(static_cast<float>(p.ImageLeft()) - l);
    l = static_cast<float>(p.ImageLeft());
  }
  if (t < static_cast<float>(p.ImageTop())) {
    S_.Stamp_Offset_Y = picture_numbers::Round_Long(static_cast<float>(p.ImageTop()) - t);
    t = static_cast<float>(p.ImageTop());
  }
  if (r > static_cast<float>(p.ImageRight())) r = static_cast<float>(p.ImageRight());
  if (b > static_cast<float>(p.ImageBottom())) b = static_cast<float>(p.ImageBottom());
  const std::int32_t width = picture_numbers::Round_Long(static_cast<double>(r) - l + 1);
  const std::int32_t height = picture_numbers::Round_Long(static_cast<double>(b) - t + 1);
  // A shape wholly off the picture ends here: with l = 120 and r cut back to 99, the width comes
  // out as -20.
  if (S_.Point_Count < 3 || width < 1 || height < 1) {
    S_.Stamp_Offset_X = S_.Stamp_Offset_Y = 0;
    return;
  }
  const std::int32_t ox = Floor_Long(l);
  const std::int32_t oy = Floor_Long(t);
  // Straight from the library: the stamp is the selection's own, outside the program's count
  // of live bitmaps.
  Shared_Bitmap bitmap(
      Copy_Bitmap_Patch_From_Bitmap_CPP(p.Read_Only_ImageHandle(Image_Layer_ID), ox, oy, width,
                                        height));
  if (!bitmap) {
    // Without pixels there is nothing to preview or paste: no stamp is held.
    S_.Stamp_Offset_X = S_.Stamp_Offset_Y = 0;
    return;
  }
  S_.Stamp_Width = width;
  S_.Stamp_Height = height;
  S_.Stamp_Bitmap = std::move(bitmap);
  Build_Stamp_Mask(S_.Stamp_Mask, ox, oy, width, height, S_.StampOpacity, S_.StampHardness);
  // Bitmap, size and mask are in place before the flag goes up, since Draw_Stamp_Preview relies on
  // all of them once Stamp_Sampled is true. This erase still runs with the flag down, as no
  // preview has been shown yet.
  EraseSelection(nullptr);
  S_.Stamp_Sampled = true;
  DrawSelection(nullptr);
}

// Gives the outline as x, y pairs relative to the origin: with origin (100, 50), the point (105,
// 52) becomes (5, 2). When there are no points, Count is below 1 and Points keeps its former
// content, so callers must test Count first.
void zanGeometricSelection::Get_Stamp_Polygon(std::vector<std::int32_t>& Points,
                                              std::int32_t& Count, std::int32_t Origin_X,
                                              std::int32_t Origin_Y) const {
  std::vector<std::int32_t> outline;
  Count = ReturnSelectionPoints(outline);
  if (Count < 1) return;
  Points.assign(outline.begin(), outline.begin() + 2 * static_cast<std::ptrdiff_t>(Count));
  for (std::size_t k = 0; k + 1 < Points.size(); k += 2) {
    // The subtraction is done in 64 bits because a far-off point minus a negative origin could
    // overflow a 32-bit integer.
    Points[k] = static_cast<std::int32_t>(static_cast<std::int64_t>(Points[k]) - Origin_X);
    Points[k + 1] = static_cast<std::int32_t>(static_cast<std::int64_t>(Points[k + 1]) - Origin_Y);
  }
}

void zanGeometricSelection::Build_Stamp_Mask(Shared_Bytes& Mask, std::int32_t Origin_X,
                                             std::int32_t Origin_Y, std::int32_t Width,
                                             std::int32_t Height, std::uint8_t Opacity,
                                             std::uint8_t Hardness) const {
  std::vector<std::uint8_t>& bytes = Mask.edit();
  // Starting from zeros at full size means that an outline of fewer than three points leaves an
  // all-zero mask that still passes the size checks made before pasting.
  bytes.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0);
  std::vector<std::int32_t> polygon;
  std::int32_t count = 0;
  Get_Stamp_Polygon(polygon, count, Origin_X, Origin_Y);
  if (count < 3) return;
  // The order matters, as each step reworks the same bytes: the outline is first filled in as
  // flags, the flags become weights, and the last call shapes those weights with hardness and
  // opacity. Polygon and centre are both shifted by the origin so that they match the mask's own
  // coordinates.
  Calculate_Mask_From_Polyline(polygon.data(), count, bytes.data(), Width, Height, 1, true);
  Convert_Flag_Mask_To_Weighted_Mask_CPP(bytes.data(), Width, Height, 255, 0, 0);
  float cx = 0, cy = 0;
  GetSelectionCenter(cx, cy);
  Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(
      bytes.data(), Width, Height, polygon.data(), count,
      Floor_Long(cx - static_cast<float>(Origin_X)), Floor_Long(cy - static_cast<float>(Origin_Y)),
      Hardness, Opacity, 2);
}

// Only the weights are made anew, at the stamp's present place and with its sampled size; the
// pixels taken by Sample_Stamp stay. Without a stamp there is nothing to do, since the next
// sampling reads the current opacity and hardness itself.
void zanGeometricSelection::Rebuild_Stamp_Mask() {
  if (!S_.Stamp_Sampled) return;
  EraseSelection(nullptr);
  float l = 0, t = 0, r = 0, b = 0;
  Get_Stamp_Rectangle(l, t, r, b);
  Build_Stamp_Mask(S_.Stamp_Mask, Floor_Long(l), Floor_Long(t), S_.Stamp_Width, S_.Stamp_Height,
                   S_.StampOpacity, S_.StampHardness);
  DrawSelection(nullptr);
}

void zanGeometricSelection::set_StampOpacity(std::uint8_t v) {
  if (v == S_.StampOpacity) return;
  // Stored before the rebuild, which reads the value from S_.
  S_.StampOpacity = v;
  Rebuild_Stamp_Mask();
}

void zanGeometricSelection::set_StampHardness(std::uint8_t v) {
  if (v == S_.StampHardness) return;
  S_.StampHardness = v;
  Rebuild_Stamp_Mask();
}

void zanGeometricSelection::Stamp_Pixel_Box(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                                            std::int32_t& Y2) const {
  float l = 0, t = 0, r = 0, b = 0;
  Get_Stamp_Rectangle(l, t, r, b);
  X1 = Floor_Long(l);
  Y1 = Floor_Long(t);
  // The 1 is added in 64 bits and the result capped, so an edge already at INT32_MAX does not
  // overflow. A right edge of 19 gives X2 = 20.
  X2 = static_cast<std::int32_t>(std::min<std::int64_t>(Floor_Long(r) + 1LL, INT32_MAX));
  Y2 = static_cast<std::int32_t>(std::min<std::int64_t>(Floor_Long(b) + 1LL, INT32_MAX));
}

// Uses Picture_ without a test, so callers must check it first, as both preview methods do. The
// clipped DC taken here must be given back by ReleaseClippedDC on either path.
void zanGeometricSelection::Show_Stamp_Layer(platform::HRGN Region_Handle, std::int32_t Layer_ID) {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Stamp_Pixel_Box(x1, y1, x2, y2);
  zanPicture& p = *Picture_;
  const platform::HDC dc = p.GetClippedDC(x1, y1, x2, y2);
  if (Region_Handle) {
    p.Refresh_Through_Region(dc, Region_Handle, Layer_ID);
  } else {
    p.RefreshPatch(dc, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                   static_cast<float>(y2), Layer_ID);
  }
  p.ReleaseClippedDC();
}

void zanGeometricSelection::Draw_Stamp_Preview(platform::HRGN Region_Handle) {
  if (!Picture_ || !S_.Stamp_Sampled) return;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Stamp_Pixel_Box(x1, y1, x2, y2);
  zanPicture& p = *Picture_;
  if (!p.Layer_Exists(Preview_Layer_ID)) {
    p.Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  } else {
    // The rectangle of the preview layer back to the picture before the new paste.
    p.Copy_Layer_Data(Image_Layer_ID, x1, y1, x2 - x1 + 1, y2 - y1 + 1, Preview_Layer_ID, x1, y1);
  }
  // The paste receives a bare pointer with no length, so the byte count is checked here: a 10 by 8
  // stamp needs exactly 80 weights. If it differs, the preview layer is shown without the stamp.
  if (S_.Stamp_Mask.size() ==
      static_cast<std::size_t>(S_.Stamp_Width) * static_cast<std::size_t>(S_.Stamp_Height))
    Paste_Weighted_Bitmap_Into_Bitmap_CPP(p.ImageHandle(Preview_Layer_ID), S_.Stamp_Bitmap.get(),
                                          x1, y1, S_.Stamp_Mask.view().data(), 0);
  Show_Stamp_Layer(Region_Handle, Preview_Layer_ID);
}

// The preview is pasted into its own layer and never into the picture's, so showing the picture
// layer over the same box is enough. The box comes from the stamp's current rectangle, so erase
// before the shape moves.
void zanGeometricSelection::Erase_Stamp_Preview(platform::HRGN Region_Handle) {
  if (!Picture_ || !S_.Stamp_Sampled) return;
  Show_Stamp_Layer(Region_Handle, Image_Layer_ID);
}

void zanGeometricSelection::Apply_Stamp(bool Apply_From_Undo_Layer) {
  if (!AllowStampOperations_ || !Picture_ || !S_.Stamp_Sampled) return;
  zanPicture& p = *Picture_;
  // Must precede the paste, which changes the image layer in place; this copy is what ImagePainted
  // gets as the earlier picture.
  p.Copy_Layer(Image_Layer_ID, Action_Start_Layer_ID);
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Stamp_Pixel_Box(x1, y1, x2, y2);
  platform::HBITMAP patch = nullptr;
  bool temporary = false;
  if (!Apply_From_Undo_Layer) {
    patch = S_.Stamp_Bitmap.get();
  } else if (p.Layer_Exists(Undo_Layer_ID)) {
    // Here the pixels come from the undo layer at the stamp's present position, not from where it
    // was sampled, and the mask decides how strongly they return.
    patch = Copy_Bitmap_Patch_From_Bitmap_CPP(p.Read_Only_ImageHandle(Undo_Layer_ID), x1, y1,
                                              S_.Stamp_Width, S_.Stamp_Height);
    temporary = true;
  }
  const bool mask_fits =
      S_.Stamp_Mask.size() ==
      static_cast<std::size_t>(S_.Stamp_Width) * static_cast<std::size_t>(S_.Stamp_Height);
  if (patch && mask_fits) {
    Paste_Weighted_Bitmap_Into_Bitmap_CPP(p.ImageHandle(Image_Layer_ID), patch, x1, y1,
                                          S_.Stamp_Mask.view().data(),
                                          Apply_From_Undo_Layer ? -1 : 0);  // the library's True
    EraseSelection(nullptr);
    DrawSelection(nullptr);
  }
  // Only the patch copied from the undo layer belongs to this call. The stamp's own bitmap has a
  // shared owner and must not be deleted here.
  if (temporary && patch) platform::DeleteObject(patch);
  // The host records undo from the picture as it was before this paste.
  platform::HBITMAP before = p.Read_Only_ImageHandle(Action_Start_Layer_ID);
  std::int32_t left = x1, top = y1;
  // Both ends are counted: x1 = 10 and x2 = 20 report a width of 11, the same extent that
  // Draw_Stamp_Preview restores.
  std::int32_t width = x2 - x1 + 1, height = y2 - y1 + 1;
  ImagePainted(before, left, top, width, height);
}

}  // namespace korvo
