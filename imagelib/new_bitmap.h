// A section the library has just made and means to hand to its caller: deleted when it goes
// out of scope unless it was released, so a result that fails half-way (or throws) leaks
// nothing.
#pragma once

#include <utility>

#include "platform/core/handles.h"

namespace pelorix {

class New_Bitmap {
 public:
  explicit New_Bitmap(platform::HBITMAP handle) : handle_(handle) {}
  ~New_Bitmap() {
    if (handle_ != nullptr) platform::DeleteObject(handle_);
  }
  New_Bitmap(const New_Bitmap&) = delete;
  New_Bitmap& operator=(const New_Bitmap&) = delete;

  platform::HBITMAP Get() const { return handle_; }
  // Hands the section over; the object no longer deletes it.
  platform::HBITMAP Release() { return std::exchange(handle_, nullptr); }

 private:
  platform::HBITMAP handle_;
};

}  // namespace pelorix
