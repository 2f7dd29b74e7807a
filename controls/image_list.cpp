/*
 * Keeps pictures loaded from named bitmap resources in numbered slots and hands them out by index.
 * Both adding methods grow the slot list before storing, and a name that loads nothing leaves its
 * slot null without an error. Indexes out of range raise runtime errors.
 */
#include "controls/image_list.h"

#include "platform/core/handles.h"
#include "platform/gdi/resources.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

constexpr std::int32_t kSubscriptOutOfRange = 9;
constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kMostSlots = 32767;

// The named bitmap in a picture that owns it, or null when the name loads nothing.
std::shared_ptr<platform::Picture> Load_Resource_Picture(std::string_view name) {
  platform::HBITMAP bitmap = platform::LoadBitmap(nullptr, name);
  if (!bitmap) return nullptr;
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  auto picture = platform::OleCreatePictureIndirect(desc, true);
  // Without a picture nothing else owns the bitmap, so it is freed here.
  if (!picture) platform::DeleteObject(bitmap);
  return picture;
}

}  // namespace

void zanImage::Grow_To(std::int32_t slot_count) {
  // Slot 32767 would need 32768 slots and raises overflow. The list only ever grows, so pictures
  // already stored keep their slots.
  if (slot_count > kMostSlots) throw platform::rt::RuntimeError(kOverflow);
  if (slot_count > static_cast<std::int32_t>(pictures_.size())) pictures_.resize(slot_count);
}

void zanImage::Store(std::int32_t slot, std::string_view resource_name) {
  pictures_.at(static_cast<std::size_t>(slot)) = Load_Resource_Picture(resource_name);
}

void zanImage::zanImage_Add_Image(std::int16_t Image_Index, std::string_view Image_Resource_ID) {
  if (Image_Index < 0) throw platform::rt::RuntimeError(kSubscriptOutOfRange);
  Grow_To(std::int32_t{Image_Index} + 1);
  Store(Image_Index, Image_Resource_ID);
}

void zanImage::zanImage_Add_Image_Group(std::int16_t Image_Group_Index,
                                        std::string_view Image_Resource_ID_A,
                                        std::string_view Image_Resource_ID_B,
                                        std::string_view Image_Resource_ID_C) {
  std::int32_t n = 3;
  if (Image_Resource_ID_B.empty()) n = 2;
  if (Image_Resource_ID_C.empty()) n = n - 1;
  // The start depends on this group's own size, so groups of different sizes can overlap in one
  // list. With an offset of 1, group 2 starts at slot 3 for three pictures but at slot 2 for two.
  const std::int32_t first = (std::int32_t{Image_Group_Index} - offset_) * n;
  if (first < 0) throw platform::rt::RuntimeError(kSubscriptOutOfRange);
  Grow_To(first + n);
  Store(first, Image_Resource_ID_A);
  if (n > 1) Store(first + 1, Image_Resource_ID_B);
  if (n > 2) Store(first + 2, Image_Resource_ID_C);
}

std::shared_ptr<platform::Picture> zanImage::zanImage_Return_Image(std::int32_t Image_Index) const {
  if (Image_Index < 0 || Image_Index >= static_cast<std::int32_t>(pictures_.size())) {
    throw platform::rt::RuntimeError(kSubscriptOutOfRange);
  }
  // A slot in range that was never filled yields null, so callers must expect it.
  return pictures_[static_cast<std::size_t>(Image_Index)];
}

}  // namespace korvo
