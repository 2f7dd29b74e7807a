#include "picture_ops/pinned_bitmap.h"

#include <utility>

#include "picture_ops/wrappers.h"

namespace korvo {

Pinned_Bitmap::State::~State() {
  if (own) Delete_Bitmap(bitmap);
}

Pinned_Bitmap Pinned_Bitmap::Own(platform::HBITMAP bitmap) {
  Pinned_Bitmap handle;
  if (bitmap == nullptr) return handle;
  handle.state_ = std::make_shared<State>();
  handle.state_->bitmap = bitmap;
  handle.state_->own = true;
  return handle;
}

Pinned_Bitmap Pinned_Bitmap::Lend(platform::HBITMAP bitmap, std::shared_ptr<const void> pin) {
  Pinned_Bitmap handle;
  if (bitmap == nullptr) return handle;
  handle.state_ = std::make_shared<State>();
  handle.state_->bitmap = bitmap;
  handle.state_->pin = std::move(pin);
  return handle;
}

std::shared_ptr<platform::Picture> Pinned_Bitmap::To_Picture() const {
  std::shared_ptr<platform::Picture> picture = Bitmap_To_Picture(get(), false);
  if (!picture) return nullptr;
  // The picture's users share one owner that holds both the picture and this handle: the
  // bitmap lives as long as anyone shows it.
  struct Shown {
    std::shared_ptr<platform::Picture> picture;
    std::shared_ptr<State> state;
  };
  auto shown = std::make_shared<Shown>(Shown{picture, state_});
  return std::shared_ptr<platform::Picture>(shown, picture.get());
}

}  // namespace korvo
