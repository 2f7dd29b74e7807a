// A bitmap handed to a reader together with its lifetime: either a bitmap the handle owns (made
// for this reader alone and deleted with the last copy of the handle) or one its owner lends and
// keeps alive, pinned, while any copy of the handle lives. A reader keeps the handle for as long
// as it shows the bitmap, and never keeps the bare handle past the handle's life.
//
// Handles are copied and released on the window's thread; the lender's pin is whatever it hands
// over (its destruction is the release). A null handle holds nothing and gives a null bitmap.
#pragma once

#include <memory>

#include "platform/core/handles.h"
#include "platform/core/picture.h"

namespace korvo {

class Pinned_Bitmap {
 public:
  Pinned_Bitmap() = default;
  // A bitmap made for the holder (counted as Delete_Bitmap counts it): deleted with the last
  // copy of the handle. Null makes a null handle.
  static Pinned_Bitmap Own(platform::HBITMAP bitmap);
  // A bitmap its owner lends: the owner keeps it alive until pin is released with the last
  // copy of the handle. Null makes a null handle (and releases the pin).
  static Pinned_Bitmap Lend(platform::HBITMAP bitmap, std::shared_ptr<const void> pin);

  platform::HBITMAP get() const { return state_ ? state_->bitmap : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle owns its bitmap (a copy made for it); false for a lent bitmap.
  bool is_copy() const { return state_ && state_->own; }
  // Releases this copy of the handle.
  void reset() { state_.reset(); }

  // A picture object showing the bitmap that keeps this handle (and so the bitmap) alive for
  // as long as the picture lives; null for a null handle.
  std::shared_ptr<platform::Picture> To_Picture() const;

 private:
  struct State {
    platform::HBITMAP bitmap = nullptr;
    bool own = false;
    std::shared_ptr<const void> pin;
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();
  };
  std::shared_ptr<State> state_;
};

}  // namespace korvo
