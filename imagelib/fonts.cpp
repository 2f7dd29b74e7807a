#include "imagelib/fonts.h"

#include <cstddef>

#include "imagelib/frame.h"
#include "platform/core/fonts.h"
#include "platform/core/text.h"

namespace pelorix {

std::int32_t Layout_Face_Names(std::span<const std::string> names, char* buffer,
                               std::int32_t capacity, std::int32_t* out_length) {
  if (out_length != nullptr) *out_length = -1;
  if (buffer == nullptr || capacity < 1) return 0;

  std::int32_t total = 0;
  std::int32_t position = 0;
  std::int32_t count = 0;
  std::int32_t written = 0;  // bytes of the buffer written so far
  const std::string* previous = nullptr;
  for (const std::string& name : names) {
    // A face offered in several character sets arrives several times in a row.
    if (previous != nullptr && platform::text::equal_az(name, *previous)) continue;
    const std::int32_t remaining = capacity - position;
    if (remaining < 1) {
      total = -1;
      break;
    }
    const std::int32_t length = Transfer_Text(name, buffer + position, remaining, nullptr);
    if (length < 0) {
      // The cut name and its NUL are in the buffer; nothing past that NUL was written.
      const std::size_t cut = std::char_traits<char>::length(buffer + position);
      written = position + static_cast<std::int32_t>(cut) + 1;
      total = -1;
      break;
    }
    position += length + 1;
    total = position;
    written = position;
    ++count;
    previous = &name;
  }

  for (std::int32_t i = 0; i < written; ++i) {
    if (buffer[i] == '\0') buffer[i] = '\t';
  }
  if (total >= 0 && total < capacity) {
    buffer[total] = '\0';
  } else if (written > 0) {
    buffer[written - 1] = '\0';
  }
  if (out_length != nullptr) *out_length = total;
  return count;
}

std::int32_t Get_TrueType_Font_FaceNames(platform::HDC device_context, char* buffer,
                                         std::int32_t capacity, std::int32_t* out_length) {
  if (device_context == nullptr) {
    if (out_length != nullptr) *out_length = -1;
    return 0;
  }
  return Layout_Face_Names(platform::font_families(), buffer, capacity, out_length);
}

}  // namespace pelorix
