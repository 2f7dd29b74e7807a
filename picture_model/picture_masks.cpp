// zanPicture: the selection and blocking masks and the members that change them.
//
// The masks hold a byte per picture pixel once a member has sized them, and are handed to the
// image library with the picture's size only while they hold exactly that many bytes: a mask
// not yet resized (after the picture changed size) or one byte long (no picture) goes to the
// library as 0 x 0, which it refuses, so no library call ever reads or writes past a mask.
#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>

#include "picture_model/zan_picture.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace korvo {

namespace {

// Resizes a mask to `size` bytes keeping the bytes it had, the new ones 0. A size the library
// would refuse (more bytes than its largest picture), or memory that cannot be had, leaves one
// clear byte, as for a picture without pixels.
void Resize_Mask(std::vector<std::uint8_t>& mask, std::int64_t size) {
  if (size < 1) size = 1;
  if (static_cast<std::uint64_t>(size) == mask.size()) return;
  if (static_cast<std::uint64_t>(size) > platform::kMaxSectionBytes) {
    mask.assign(1, 0);
    return;
  }
  try {
    mask.resize(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    mask.assign(1, 0);
  } catch (const std::length_error&) {
    mask.assign(1, 0);
  }
}

}  // namespace

std::int64_t zanPicture::Picture_Pixels() const {
  if (ImageWidth_ <= 0 || ImageHeight_ <= 0) return 0;
  return static_cast<std::int64_t>(ImageWidth_) * ImageHeight_;
}

void zanPicture::Ensure_Selection_Mask() {
  const std::size_t before = Selection_Mask_.size();
  Resize_Mask(Selection_Mask_, Picture_Pixels());
  if (!Selection_Present_ || Selection_Mask_.size() != before) New_Selection_Stamp();
  Selection_Present_ = true;
}

void zanPicture::New_Selection_Stamp() {
  // One count for every picture of the process, so that no two pictures share a stamp.
  static std::atomic<std::uint64_t> last_stamp{0};
  Selection_Stamp_ = ++last_stamp;
}

void zanPicture::Ensure_Blocking_Mask() { Resize_Mask(Blocking_Mask_, Picture_Pixels()); }

std::int32_t zanPicture::Mask_Width(const std::vector<std::uint8_t>& mask) const {
  const std::int64_t pixels = Picture_Pixels();
  return pixels > 0 && mask.size() == static_cast<std::uint64_t>(pixels) ? ImageWidth_ : 0;
}

std::int32_t zanPicture::Mask_Height(const std::vector<std::uint8_t>& mask) const {
  return Mask_Width(mask) > 0 ? ImageHeight_ : 0;
}

void zanPicture::Refresh_Selection() {
  Update_Ants(true);
  Auto_Repaint();
}

void zanPicture::Refresh_Blocking() {
  Update_Blocking_Overlay();
  Auto_Repaint();
}

// ---- Selection members -------------------------------------------------------------------------

void zanPicture::Select_Wand(std::int32_t ImageX, std::int32_t ImageY, bool RGB_Space,
                             std::int32_t Point_Value_Radius, std::int32_t Red_Gray_Hue_Tolerance,
                             std::int32_t Green_Saturation_Tolerance,
                             std::int32_t Blue_Value_Tolerance, std::int32_t Flag_Mask_Operation,
                             bool Adjacent_Pixels_Only, std::int32_t Sampling_Layer) {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  const std::int32_t width = Mask_Width(Selection_Mask_);
  const std::int32_t height = Mask_Height(Selection_Mask_);
  if (ImageX < 0 || ImageY < 0 || ImageX >= width || ImageY >= height) return;
  // The library fills a mask of the bitmap's size: a layer of another size than the picture
  // would have it write past the selection mask.
  const platform::HBITMAP bitmap = Read_Only_ImageHandle(Sampling_Layer);
  std::int32_t bitmap_width = 0, bitmap_height = 0, bytes_per_pixel = 0;
  if (!Get_DIB_Format(bitmap, bitmap_width, bitmap_height, bytes_per_pixel) ||
      bitmap_width != width || bitmap_height != height)
    return;
  const bool ran =
      RGB_Space
          ? Calculate_RGB_Tolerance_Mask_From_Point(
                bitmap, ImageX, ImageY, Point_Value_Radius, Red_Gray_Hue_Tolerance,
                Green_Saturation_Tolerance, Blue_Value_Tolerance, Selection_Mask_.data(),
                Flag_Mask_Operation, Adjacent_Pixels_Only)
          : Calculate_HSV_Tolerance_Mask_From_Point(
                bitmap, ImageX, ImageY, Point_Value_Radius, Red_Gray_Hue_Tolerance,
                Green_Saturation_Tolerance, Blue_Value_Tolerance, Selection_Mask_.data(),
                Flag_Mask_Operation, Adjacent_Pixels_Only);
  if (ran) Refresh_Selection();
}

void zanPicture::Select_Toggle_Islands(std::int32_t ImageX, std::int32_t ImageY,
                                       std::int32_t Max_Island_Size) {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  const std::int32_t limit =
      Max_Island_Size >= 0
          ? Max_Island_Size
          : static_cast<std::int32_t>(std::min<std::int64_t>(
                Picture_Pixels(), std::numeric_limits<std::int32_t>::max()));
  if (Toggle_Mask_Islands_From_Point(ImageX, ImageY, Selection_Mask_.data(),
                                     Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_),
                                     limit))
    Refresh_Selection();
}

void zanPicture::Select_Bucket(std::int32_t ImageX, std::int32_t ImageY) {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  if (Paint_Fill_Mask_From_Point(ImageX, ImageY, Selection_Mask_.data(),
                                 Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_)))
    Refresh_Selection();
}

void zanPicture::Select_Clear_Blocking_Mask() {
  Ensure_Blocking_Mask();
  std::fill(Blocking_Mask_.begin(), Blocking_Mask_.end(), std::uint8_t{0});
  Refresh_Blocking();
}

bool zanPicture::Fill_Between_Masks(std::vector<std::uint8_t>& Target,
                                    const std::vector<std::uint8_t>& Bound, std::int32_t ImageX,
                                    std::int32_t ImageY) {
  Ensure_Selection_Mask();
  Ensure_Blocking_Mask();
  // Both masks must hold the picture's pixels for the library to take them.
  const std::int32_t width = std::min(Mask_Width(Target), Mask_Width(Bound));
  const std::int32_t height = width > 0 ? ImageHeight_ : 0;
  return Paint_Fill_To_Blocking_Mask_From_Point(ImageX, ImageY, Target.data(), Bound.data(), width,
                                                height);
}

void zanPicture::Select_Block(std::int32_t ImageX, std::int32_t ImageY) {
  if (Fill_Between_Masks(Blocking_Mask_, Selection_Mask_, ImageX, ImageY)) Refresh_Blocking();
}

void zanPicture::Select_Expose(std::int32_t ImageX, std::int32_t ImageY) {
  New_Selection_Stamp();
  if (Fill_Between_Masks(Selection_Mask_, Blocking_Mask_, ImageX, ImageY)) Refresh_Selection();
}

void zanPicture::Select_Shape(std::span<const std::int32_t> Polyline_ImagePoint,
                              std::int32_t Polyline_ImagePoint_Count,
                              std::int32_t Flag_Mask_Operation) {
  const std::size_t count =
      std::min<std::size_t>(Polyline_ImagePoint_Count > 0
                                ? static_cast<std::size_t>(Polyline_ImagePoint_Count)
                                : 0,
                            Polyline_ImagePoint.size() / 2);
  if (count < 3) return;
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  Calculate_Mask_From_Polyline(Polyline_ImagePoint.data(), static_cast<std::int32_t>(count),
                               Selection_Mask_.data(), Mask_Width(Selection_Mask_),
                               Mask_Height(Selection_Mask_), Flag_Mask_Operation, true);
  Refresh_Selection();
}

void zanPicture::Select_None() {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  std::fill(Selection_Mask_.begin(), Selection_Mask_.end(), std::uint8_t{0});
  Refresh_Selection();
}

void zanPicture::Select_All() {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  std::fill(Selection_Mask_.begin(), Selection_Mask_.end(), std::uint8_t{0});
  Invert_Mask(Selection_Mask_.data(), Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_));
  Refresh_Selection();
}

void zanPicture::Select_Inverse() {
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  Invert_Mask(Selection_Mask_.data(), Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_));
  Refresh_Selection();
}

void zanPicture::CycleMask(std::int32_t Amount) {
  if (!Selection_Present_) return;
  Ensure_Selection_Mask();
  New_Selection_Stamp();
  Cycle_Flag_Mask_State(Selection_Mask_.data(), Mask_Width(Selection_Mask_),
                        Mask_Height(Selection_Mask_), Amount);
  Refresh_Selection();
}

bool zanPicture::PointInSelection(std::int32_t Point_X, std::int32_t Point_Y) {
  if (!Selection_Present_) return false;
  Ensure_Selection_Mask();
  const std::int32_t width = Mask_Width(Selection_Mask_);
  const std::int32_t height = Mask_Height(Selection_Mask_);
  if (Point_X < 0 || Point_Y < 0 || Point_X >= width || Point_Y >= height) return false;
  return (Selection_Mask_[static_cast<std::size_t>(Point_Y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(Point_X)] &
          1) != 0;
}

bool zanPicture::GetSelectionMask(std::vector<std::uint8_t>& Destination_Mask,
                                  std::int32_t& Destination_Mask_Width,
                                  std::int32_t& Destination_Mask_Height) {
  if (Destination_Mask_Width <= 0 || !Selection_Present_) return false;
  Ensure_Selection_Mask();
  if (Picture_Pixels() > 0 && Mask_Width(Selection_Mask_) == 0) return false;  // no memory
  std::vector<std::uint8_t> copy;
  try {
    copy.assign(Selection_Mask_.begin(),
                Selection_Mask_.begin() + static_cast<std::ptrdiff_t>(Picture_Pixels()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  Destination_Mask_Width = ImageWidth_;
  Destination_Mask_Height = ImageHeight_;
  Destination_Mask = std::move(copy);
  return true;
}

bool zanPicture::SetSelectionMask(std::span<const std::uint8_t> Source_Mask,
                                  std::int32_t Source_Mask_Width,
                                  std::int32_t Source_Mask_Height) {
  const std::int64_t pixels = Picture_Pixels();
  if (Source_Mask.size() < static_cast<std::uint64_t>(pixels) || Source_Mask_Width != ImageWidth_ ||
      Source_Mask_Height != ImageHeight_)
    return false;
  Ensure_Selection_Mask();
  if (Mask_Width(Selection_Mask_) == 0 && pixels > 0) return false;  // no memory for the mask
  New_Selection_Stamp();
  std::copy_n(Source_Mask.begin(), pixels, Selection_Mask_.begin());
  Refresh_Selection();
  return true;
}

bool zanPicture::Get_Weight_Mask(std::vector<std::uint8_t>& Weight_Mask,
                                 std::int32_t& Weight_Mask_Width,
                                 std::int32_t& Weight_Mask_Height, std::int32_t Feathering) {
  if (!Selection_Present_ || Selection_Mask_.empty()) return false;
  // The weights are worked out over the picture's size: a mask left at an older size is
  // brought to it first, as every member reading the selection does.
  Ensure_Selection_Mask();
  std::vector<std::uint8_t> weights;
  try {
    weights.assign(Selection_Mask_.size(), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Weight_Mask_Width = ImageWidth_;
  Weight_Mask_Height = ImageHeight_;
  Create_Weighted_Mask_From_Flag_Mask(Selection_Mask_.data(), weights.data(),
                                      Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_),
                                      255, Feathering, false);
  Weight_Mask = std::move(weights);
  return true;
}

void zanPicture::Delete_Selection() {
  Delete_Mask_Bitmaps();
  // One clear byte: a selection made afterwards starts from nothing, pixel (0, 0) included.
  Selection_Mask_.assign(1, 0);
  Selection_Present_ = false;
  New_Selection_Stamp();
}

void zanPicture::Rotate_Masks(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                              std::int32_t Old_ImageHeight) {
  const auto holds_old_picture = [&](const std::vector<std::uint8_t>& mask) {
    return Old_ImageWidth > 0 && Old_ImageHeight > 0 &&
           mask.size() == static_cast<std::uint64_t>(static_cast<std::int64_t>(Old_ImageWidth) *
                                                     Old_ImageHeight);
  };
  // The blocking mask turns with the picture also while no selection is present (it outlives
  // Delete_Selection), or it would no longer lie over the pixels it blocks.
  const bool blocking = holds_old_picture(Blocking_Mask_);
  if (blocking)
    Rectilinearly_Rotate_Mask(Blocking_Mask_.data(), Old_ImageWidth, Old_ImageHeight,
                              CCW_Degrees_Of_Rotation);
  if (Selection_Present_ && holds_old_picture(Selection_Mask_)) {
    New_Selection_Stamp();
    Rectilinearly_Rotate_Mask(Selection_Mask_.data(), Old_ImageWidth, Old_ImageHeight,
                              CCW_Degrees_Of_Rotation);
  }
  if (Selection_Present_ || blocking) Update_Blocking_Overlay();
  if (Selection_Present_) Update_Ants(true);
}

}  // namespace korvo
