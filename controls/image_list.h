// zanImage: a list of pictures loaded from the program's named bitmap resources, addressed by
// slot number from 0, with a second way in that stores up to three pictures per group (the
// states of one cell image, say) in consecutive slots. The grid takes such a list for a column
// and asks it for the picture of a slot when it draws that column's cells.
//
// Each picture owns the bitmap it was loaded from and is shared with the callers that ask for
// it, not copied: the bitmap is freed when the last of the list and its callers lets go. A
// name that names no bitmap resource leaves its slot without a picture.
//
// Limits: a slot below 0 (also one that a group number below the offset gives) and a read at
// or beyond Count raise platform::rt::RuntimeError 9 (subscript out of range), and a list past
// 32,767 slots raises 6 (overflow); the list never reads or writes outside its slots. Group
// names are counted in order: A alone makes a group of 1, A and B of 2, all three of 3.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/picture.h"

namespace korvo {

class zanImage {
 public:
  // Grows the list to Image_Index + 1 slots when needed, then stores the named bitmap in that
  // slot, replacing what it held.
  void zanImage_Add_Image(std::int16_t Image_Index, std::string_view Image_Resource_ID);
  // Stores group g's pictures from slot (g - offset) x n, n the number of names given,
  // growing the list to cover them.
  void zanImage_Add_Image_Group(std::int16_t Image_Group_Index,
                                std::string_view Image_Resource_ID_A,
                                std::string_view Image_Resource_ID_B,
                                std::string_view Image_Resource_ID_C);
  // The number of the first group (1 at start) and a modulus kept for the list's users (3 at
  // start); setting them changes nothing stored.
  std::int16_t zanImage_Images_Offset() const { return offset_; }
  void set_zanImage_Images_Offset(std::int16_t Image_Images_Offset) { offset_ = Image_Images_Offset; }
  std::int16_t zanImage_Images_Modulus() const { return modulus_; }
  void set_zanImage_Images_Modulus(std::int16_t Image_Images_Modulus) {
    modulus_ = Image_Images_Modulus;
  }
  // The slot's picture, shared; null for a slot never filled or whose name loaded nothing.
  std::shared_ptr<platform::Picture> zanImage_Return_Image(std::int32_t Image_Index) const;

  // The number of slots (the highest slot filled + 1).
  std::int16_t Count() const { return static_cast<std::int16_t>(pictures_.size()); }

 private:
  void Grow_To(std::int32_t slot_count);
  void Store(std::int32_t slot, std::string_view resource_name);

  std::int16_t offset_ = 1;
  std::int16_t modulus_ = 3;
  std::vector<std::shared_ptr<platform::Picture>> pictures_;
};

}  // namespace korvo
