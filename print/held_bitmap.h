// A bitmap the page drawing or printing holds for one picture: freed when it is a copy, never
// when it is a picture record's own working bitmap (which stays pinned while held), on every
// way out of the holder's scope.
#pragma once

#include <cstdint>
#include <utility>

#include "picture_ops/dib_access.h"
#include "picture_ops/pinned_bitmap.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"

namespace korvo {

class Held_Bitmap {
 public:
  Held_Bitmap() = default;
  Held_Bitmap(const Held_Bitmap&) = delete;
  Held_Bitmap& operator=(const Held_Bitmap&) = delete;
  ~Held_Bitmap() { Release(); }

  void Release() {
    if (copy_ && handle_) Delete_Bitmap(handle_);
    handle_ = nullptr;
    copy_ = false;
    pinned_.reset();
  }
  // Holds a lent or handed-over bitmap with its handle, freeing what was held before.
  void Take(Pinned_Bitmap pinned) {
    Release();
    pinned_ = std::move(pinned);
    handle_ = pinned_.get();
  }
  // Holds handle, freeing what was held before; copy says whether it is the holder's to free.
  void Take(platform::HBITMAP handle, bool copy) {
    Release();
    handle_ = handle;
    copy_ = copy;
  }
  // Gives the handle up without freeing it (a picture object took it over).
  platform::HBITMAP Hand_Over() {
    copy_ = false;
    return std::exchange(handle_, nullptr);
  }
  platform::HBITMAP get() const { return handle_; }
  // The bitmap's pixel size; false (both 0) without a readable bitmap.
  bool Size(std::int32_t& width, std::int32_t& height) const {
    width = height = 0;
    std::int32_t bytes_per_pixel = 0;
    if (!handle_) return false;
    if (!Get_DIB_Format(handle_, width, height, bytes_per_pixel)) return false;
    return width > 0 && height > 0;
  }

 private:
  platform::HBITMAP handle_ = nullptr;
  bool copy_ = false;
  Pinned_Bitmap pinned_;
};

}  // namespace korvo
