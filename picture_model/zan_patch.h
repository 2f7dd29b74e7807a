// zanPatch: the undo and redo history of the Retouch window's brush strokes,
// kept as pixel patches. Each step holds the pixels of the stroke's rectangle
// before and after the stroke and the picture's rotation when it was taken;
// undo writes the old pixels back, redo the new ones, into the picture's
// current bitmap, turned to the picture's current rotation so they land on the
// same picture pixels.
//
// Steps are numbered from 1. Patch_Index is the last step applied (0 = none);
// steps after it up to Patch_Count are undone and can be redone. The records
// start at 10 and only grow.
//
// Limits and failures:
// - Set_PatchIndex stores a value only within 0 to Patch_Count and always
// answers False; the
//   apply members write nothing and answer False unless Patch_Index is a
//   recorded step (1 to Patch_Count). The caller moves the index; the apply
//   members never do.
// - Buffer sizes are computed in 64 bits. A width or height below 1, a depth
// other than 1 or 3,
//   or a size past what fits in memory records an empty step that applies
//   nothing, so the steps stay in line with the strokes.
// - A bitmap is read or written only when it is a DIB section of the recorded
// depth; any other
//   handle is left alone (the step's buffer stays zero, or nothing is written).
// - A rectangle reaching outside the bitmap is cut to it: past the left or top
// edge when the step
//   is recorded (the record keeps the cut rectangle), past the right or bottom
//   edge by the copy and the paste.
// - The bitmaps passed in are only read or written, never kept or deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handles.h"

namespace korvo {

struct Patch_Record {
  std::int32_t Rotation = 0; // 0 to 359
  std::int32_t Bitmap_Width = 0;
  std::int32_t Bitmap_Height = 0;
  std::int32_t PixBytes = 0; // 1 or 3
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Rows from the rectangle's top, Width * PixBytes bytes each without padding.
  std::vector<std::uint8_t> Old_Pixels;
  std::vector<std::uint8_t> New_Pixels;
};

class zanPatch {
public:
  zanPatch();

  // Records a new step after the current one, dropping every step that could
  // still be redone, with the rectangle's pixels from the bitmap before and
  // after the stroke.
  void New_Patch(platform::HBITMAP Patch_Source_Old_Bitmap_Handle,
                 platform::HBITMAP Patch_Source_New_Bitmap_Handle,
                 std::int32_t Patch_Source_Bitmap_Rotate,
                 std::int32_t Patch_Source_Bitmap_Width,
                 std::int32_t Patch_Source_Bitmap_Height,
                 std::int32_t Patch_Source_Bitmap_PixBytes,
                 std::int32_t Patch_Source_Left, std::int32_t Patch_Source_Top,
                 std::int32_t Patch_Source_Width,
                 std::int32_t Patch_Source_Height);

  // Write the current step's pixels before (Old) or after (New) its stroke into
  // the bitmap, which shows the picture at Destination_Bits_Rotate degrees.
  bool Apply_Old_Patch(std::int32_t Destination_Bits_Rotate,
                       platform::HBITMAP Patch_Destination_Bitmap_Handle);
  bool Apply_New_Patch(std::int32_t Destination_Bits_Rotate,
                       platform::HBITMAP Patch_Destination_Bitmap_Handle);

  std::int32_t Return_PatchIndex() const { return Patch_Index; }
  bool Set_PatchIndex(std::int32_t New_PatchIndex);
  std::int32_t Return_PatchCount() const { return Patch_Count; }

  // The records, index 0 standing for step 1.
  const std::vector<Patch_Record> &Patches() const { return Records; }

private:
  bool Apply(bool old_pixels, std::int32_t rotate,
             platform::HBITMAP destination) const;

  std::vector<Patch_Record> Records;
  std::int32_t Patch_Index = 0;
  std::int32_t Patch_Count = 0;
};

} // namespace korvo
