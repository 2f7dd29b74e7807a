/*
 * Stores each stroke as a rectangle of pixels before and after it, and pastes one of the two back
 * on request. Recording advances the index, makes it the new count and fills the record at index -
 * 1. Both apply calls share one routine that reads the record at the current index, so an undo has
 * to apply before the index is lowered, and a redo after it is raised.
 */
#include "picture_model/zan_patch.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

constexpr std::size_t Initial_Records = 10;
// Growth leaves nine spare records past the new one: step 11 makes the list 20 long, step 21 makes
// it 30.
constexpr std::int64_t Records_Beyond_New_Index = 9;
// A patch larger than this is refused: the stroke's rectangle is at most a
// whole picture.
constexpr std::int64_t Largest_Patch_Bytes = std::int64_t{1} << 34;

// Degrees brought into 0 to 359 without looping on a large negative value.
std::int32_t Normalized_Degrees(std::int64_t degrees) {
  std::int64_t d = degrees % 360;
  if (d < 0)
    d += 360;
  return static_cast<std::int32_t>(d);
}

// True when the handle is a DIB section of the depth, so a copy or paste stays
// in the buffer.
bool Has_Depth(platform::HBITMAP bitmap, std::int32_t pix_bytes) {
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  return bitmap && Get_DIB_Format(bitmap, width, height, bytes_per_pixel) &&
         bytes_per_pixel == pix_bytes;
}

} // namespace

zanPatch::zanPatch() : Records(Initial_Records) {}

void zanPatch::New_Patch(platform::HBITMAP Patch_Source_Old_Bitmap_Handle,
                         platform::HBITMAP Patch_Source_New_Bitmap_Handle,
                         std::int32_t Patch_Source_Bitmap_Rotate,
                         std::int32_t Patch_Source_Bitmap_Width,
                         std::int32_t Patch_Source_Bitmap_Height,
                         std::int32_t Patch_Source_Bitmap_PixBytes,
                         std::int32_t Patch_Source_Left,
                         std::int32_t Patch_Source_Top,
                         std::int32_t Patch_Source_Width,
                         std::int32_t Patch_Source_Height) {
  // Index and count move before any check, so a stroke without usable pixels still takes a step.
  Patch_Index += 1;
  Patch_Count = Patch_Index;
  if (static_cast<std::size_t>(Patch_Index) > Records.size())
    Records.resize(
        static_cast<std::size_t>(Patch_Index + Records_Beyond_New_Index));

  Patch_Record &record = Records[static_cast<std::size_t>(Patch_Index - 1)];
  // A reused record may hold a dropped step's pixels; without this, an early return below would
  // leave them to be pasted.
  record = Patch_Record{};
  record.Rotation = Normalized_Degrees(Patch_Source_Bitmap_Rotate);
  record.Bitmap_Width = Patch_Source_Bitmap_Width;
  record.Bitmap_Height = Patch_Source_Bitmap_Height;
  record.PixBytes = Patch_Source_Bitmap_PixBytes;
  // The library copies only from rectangles that start inside the bitmap; one
  // reaching past the left or top edge (a brush at the picture's edge) keeps
  // the part inside.
  const std::int64_t left = Patch_Source_Left, top = Patch_Source_Top;
  // A negative left shortens the width by the part outside: left -3 and width 5 leave 2 columns
  // from column 0.
  const std::int64_t width = std::max<std::int64_t>(
      0, Patch_Source_Width + std::min<std::int64_t>(left, 0));
  const std::int64_t height = std::max<std::int64_t>(
      0, Patch_Source_Height + std::min<std::int64_t>(top, 0));
  record.Left = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
  record.Top = static_cast<std::int32_t>(std::max<std::int64_t>(top, 0));
  record.Width = static_cast<std::int32_t>(width);
  record.Height = static_cast<std::int32_t>(height);

  const std::int64_t pix_bytes = Patch_Source_Bitmap_PixBytes;
  if (width < 1 || height < 1 || (pix_bytes != 1 && pix_bytes != 3))
    return;
  const std::int64_t bytes = pix_bytes * width * height;
  if (bytes > Largest_Patch_Bytes)
    return;
  record.Old_Pixels.assign(static_cast<std::size_t>(bytes), 0);
  record.New_Pixels.assign(static_cast<std::size_t>(bytes), 0);
  // The copy is told neither the buffer's size nor its depth, so a 24-bit bitmap must not reach a
  // buffer sized for one byte per pixel.
  if (Has_Depth(Patch_Source_Old_Bitmap_Handle, record.PixBytes))
    Copy_Patch_From_Bitmap(Patch_Source_Old_Bitmap_Handle,
                           record.Old_Pixels.data(), record.Left, record.Top,
                           record.Width, record.Height);
  if (Has_Depth(Patch_Source_New_Bitmap_Handle, record.PixBytes))
    Copy_Patch_From_Bitmap(Patch_Source_New_Bitmap_Handle,
                           record.New_Pixels.data(), record.Left, record.Top,
                           record.Width, record.Height);
}

bool zanPatch::Apply_Old_Patch(
    std::int32_t Destination_Bits_Rotate,
    platform::HBITMAP Patch_Destination_Bitmap_Handle) {
  return Apply(true, Destination_Bits_Rotate, Patch_Destination_Bitmap_Handle);
}

bool zanPatch::Apply_New_Patch(
    std::int32_t Destination_Bits_Rotate,
    platform::HBITMAP Patch_Destination_Bitmap_Handle) {
  return Apply(false, Destination_Bits_Rotate, Patch_Destination_Bitmap_Handle);
}

bool zanPatch::Apply(bool old_pixels, std::int32_t rotate,
                     platform::HBITMAP destination) const {
  if (Patch_Index < 1 || Patch_Index > Patch_Count)
    return false;
  const Patch_Record &record =
      Records[static_cast<std::size_t>(Patch_Index - 1)];
  const std::vector<std::uint8_t> &pixels =
      old_pixels ? record.Old_Pixels : record.New_Pixels;
  // An empty step or a bitmap of another depth still answers true, so the result does not prove
  // that pixels changed.
  if (pixels.empty() || !Has_Depth(destination, record.PixBytes))
    return true;
  // The caller's angle may be any 32-bit value, and near the lowest one a 32-bit subtraction would
  // overflow.
  const std::int32_t difference =
      Normalized_Degrees(std::int64_t{rotate} - std::int64_t{record.Rotation});
  Paste_Patch_Into_Bitmap(destination, pixels.data(), difference, record.Left,
                          record.Top, record.Width, record.Height);
  return true;
}

// Lowering the index leaves Patch_Count alone, which keeps the later steps available for redo.
bool zanPatch::Set_PatchIndex(std::int32_t New_PatchIndex) {
  if (New_PatchIndex >= 0 && New_PatchIndex <= Patch_Count)
    Patch_Index = New_PatchIndex;
  return false;
}

} // namespace korvo
