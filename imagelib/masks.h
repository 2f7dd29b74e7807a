// Masks as the library sees them: byte masks (Flag masks, whose bit 0 is the current
// selection and bits 1 to 7 the seven previous states, most recent in bit 1; and Weight
// masks, 0 to 255 per pixel) and 16-bit Effect masks. All are caller-owned arrays of
// width x height elements, top row first, element (x, y) at y x width + x. The library lays
// a view over such an array for the length of one call and keeps no pointer afterwards.
//
// Every selection change first pushes the history (each byte shifted left, bit 7 lost) and
// then changes bit 0 only; undo and redo rotate the eight bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/handles.h"

namespace pelorix {

// Elements of a width x height mask, in 64-bit arithmetic; nullopt for a negative side or
// more elements than the largest grey picture has pixels (the section limit). A side of 0
// gives 0: an empty mask.
std::optional<std::size_t> Mask_Elements(std::int64_t width, std::int64_t height);

// What a selection operation does to bit 0 of each pixel it chooses.
enum class Mask_Action : std::uint8_t { none, set, clear, toggle };

// The decoded Flag_Mask_Operation code: 1 new selection (the push clears the current bit),
// 2 add, 3 subtract, 4 subtract reaching only selected pixels, 5 toggle; any other code
// keeps the current bit and changes nothing.
struct Flag_Operation {
  bool keep_current = true;
  bool within_selection = false;
  Mask_Action action = Mask_Action::none;
  friend bool operator==(const Flag_Operation&, const Flag_Operation&) = default;
};
Flag_Operation Decode_Flag_Mask_Operation(std::int32_t code);

// One byte mask for the length of a call: laid over caller memory, or owning memory it
// allocated itself (zeroed), which it frees when released or destroyed.
class Mask_Buffer {
 public:
  Mask_Buffer() = default;
  ~Mask_Buffer() { Release(); }
  Mask_Buffer(const Mask_Buffer&) = delete;
  Mask_Buffer& operator=(const Mask_Buffer&) = delete;

  // Lays the buffer over width x height bytes of `memory`. False, and the buffer empty, for
  // a size Mask_Elements refuses or a span shorter than the mask.
  bool Attach(std::span<std::uint8_t> memory, std::int32_t width, std::int32_t height);
  // Releases what the buffer held and allocates width x height zeroed bytes; false (and
  // empty) when the size is refused or the memory cannot be had.
  bool Allocate(std::int32_t width, std::int32_t height);
  // Frees owned memory and empties the buffer (width and height 0, last column and last
  // row -1).
  void Release();

  std::uint8_t* Data() const { return data_; }
  bool Owns() const { return owns_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t Last_Column() const { return width_ - 1; }
  std::int32_t Last_Row() const { return height_ - 1; }
  std::size_t Size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
  std::span<std::uint8_t> Bytes() const { return {data_, Size()}; }

  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // Row y (0 at the top); the caller keeps y inside the mask.
  std::uint8_t* Row(std::int32_t y) const {
    return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint8_t& At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }

  // Every byte b becomes b shifted left by one with bit 0 kept (keep) or cleared.
  void Push_History(bool keep);
  // Rotates every byte by one bit: backward (undo) to the right, bit 0 moving to bit 7;
  // forward (redo) to the left.
  void Cycle_History(bool backward);
  // Every byte becomes value where its bit 0 is set, else 0.
  void Flag_To_Value(std::uint8_t value);
  // Applies the action to bit 0 of x1 to x2 on row y, limited to the mask.
  void Apply_Span(std::int32_t x1, std::int32_t x2, std::int32_t y, Mask_Action action);

 private:
  std::uint8_t* data_ = nullptr;
  bool owns_ = false;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Bit 0 of one byte after the action.
constexpr std::uint8_t Apply_Action(std::uint8_t byte, Mask_Action action) {
  switch (action) {
    case Mask_Action::set: return static_cast<std::uint8_t>(byte | 1);
    case Mask_Action::clear: return static_cast<std::uint8_t>(byte & 0xFE);
    case Mask_Action::toggle: return static_cast<std::uint8_t>(byte ^ 1);
    case Mask_Action::none: break;
  }
  return byte;
}

// An Effect mask for the length of a call: width x height elements of 0 to 65535.
class Effect_Mask {
 public:
  Effect_Mask() = default;
  // Lays the view over width x height elements of `memory`; false (and empty) for a size
  // Mask_Elements refuses or a span shorter than the mask.
  bool Attach(std::span<std::uint16_t> memory, std::int32_t width, std::int32_t height);

  std::uint16_t* Data() const { return data_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::size_t Size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  std::uint16_t* Row(std::int32_t y) const {
    return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint16_t& At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }

 private:
  std::uint16_t* data_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Sets every byte of the mask to 0.
void Clear_Mask(Mask_Buffer& mask);
// Sets every element of the Effect mask to 0.
void Clear_Effect_Mask(const Effect_Mask& mask);
// Pushes the history (keeping the current bit), then toggles bit 0 of every byte.
void Invert_Mask(Mask_Buffer& mask);
// Copies the source's bytes over the destination's (the first min of their sizes;
// overlapping memory is allowed).
void Copy_Mask(const Mask_Buffer& source, Mask_Buffer& destination);
// Direction -1 steps back through the history (undo), 1 forward (redo); others do nothing.
void Cycle_Flag_Mask_State(Mask_Buffer& mask, std::int32_t direction);
// The whole byte at (x, y); nullopt for a point outside the mask.
std::optional<std::uint8_t> Get_Mask_Point_Value(const Mask_Buffer& mask, std::int32_t x,
                                                 std::int32_t y);
// Turns the mask in place by 90, 180 or 270 degrees counter-clockwise; after 90 or 270 the
// caller reads it as height x width. Other angles change nothing. False only when the work
// memory of a quarter turn cannot be had (the mask is then unchanged).
bool Rectilinearly_Rotate_Mask(Mask_Buffer& mask, std::int32_t angle);
// A new bilevel bitmap of the mask's size, 1 (black) where bit 0 is set; null when the mask
// is empty or no bitmap can be made.
platform::HBITMAP Create_Monochrome_Bitmap_From_Flag_Mask(const Mask_Buffer& mask);

}  // namespace pelorix
