// A whole picture read on a thread of its own.
#include "edit_view/picture_reading.h"

#include <system_error>
#include <utility>

#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"

namespace korvo {

std::shared_ptr<Picture_Reading> Picture_Reading::Start(std::function<platform::HBITMAP()> read,
                                                        std::function<void()> done) {
  std::shared_ptr<Picture_Reading> reading(new Picture_Reading());
  reading->done_ = std::move(done);
  Picture_Reading* const self = reading.get();
  const std::weak_ptr<Picture_Reading> told = reading;
  try {
    // The thread holds no share of the reading: the window thread ends it, joining the thread.
    self->thread_ = std::thread([self, told, read] {
      self->bitmap_ = read();
      platform::post_to_ui([told] {
        if (const std::shared_ptr<Picture_Reading> alive = told.lock()) {
          if (alive->done_) alive->done_();
        }
      });
    });
  } catch (const std::system_error&) {
    self->bitmap_ = read();
  }
  return reading;
}

Picture_Reading::~Picture_Reading() {
  if (thread_.joinable()) thread_.join();
  if (bitmap_) Delete_Bitmap(bitmap_);
}

platform::HBITMAP Picture_Reading::Take() {
  if (thread_.joinable()) thread_.join();
  return std::exchange(bitmap_, nullptr);
}

}  // namespace korvo
