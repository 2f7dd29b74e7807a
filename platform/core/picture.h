// Picture objects: a bitmap or an icon handle shared by reference between the windows and
// controls that show it, with its size in HIMETRIC (hundredths of a millimetre). A picture
// that owns its handle deletes it with the last reference; one that does not own it reports
// no handle once the owner has deleted it, and so draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/handles.h"

namespace platform {

// Picture types (the runtime's Type values).
inline constexpr short PICTYPE_NONE = 0;
inline constexpr short PICTYPE_BITMAP = 1;
inline constexpr short PICTYPE_ICON = 3;

struct PICTDESC {
  short picType = PICTYPE_NONE;
  HBITMAP hbitmap = nullptr;  // for PICTYPE_BITMAP
  HICON hicon = nullptr;      // for PICTYPE_ICON
};

class Picture {
 public:
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  short Type() const { return type_; }
  // The handle's value; 0 for an empty picture and once the handle has been deleted.
  std::uintptr_t Handle() const;
  // The handle as its type; null unless the picture is of that type and the handle lives.
  HBITMAP bitmap() const;
  HICON icon() const;
  // Size in HIMETRIC, fixed when the picture is made.
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool owns_handle() const { return own_; }

 private:
  friend std::shared_ptr<Picture> OleCreatePictureIndirect(const PICTDESC&, bool);
  Picture(short type, std::uintptr_t handle, bool own, PixelSize size);

  short type_;
  std::uintptr_t handle_;
  bool own_;
  std::int32_t width_;
  std::int32_t height_;
};

// A picture of a live bitmap or icon, or an empty one for PICTYPE_NONE. With fOwn the picture
// takes the handle over. Null for a null, dead or wrong-kind handle or another type; the
// handle then stays the caller's.
std::shared_ptr<Picture> OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn);

// Pixels and HIMETRIC at a given resolution (px * 2540 / dpi and back), rounded half to even.
std::int32_t pixels_to_himetric(std::int64_t pixels, int dpi = 96);
std::int32_t himetric_to_pixels(std::int64_t himetric, int dpi = 96);

}  // namespace platform
