// Helpers for the TIFF tests: the committed fixtures, loads through the library's file
// functions, the pixels of a loaded bitmap, and a tiny little-endian TIFF builder for files
// whose directory a test wants to spell out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "imagelib/frame.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "platform/core/testing/build_tree.h"

namespace pelorix::test {

// The bytes of a literal, embedded NULs included (the terminating one not).
template <std::size_t N>
std::string Z(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

inline std::string Fixture(std::string_view name) {
  return platform::test::source_path() + "/imagelib/tests/fixtures/tiff/" + std::string(name);
}

// A loaded picture as rows of red, green, blue (grey pictures give three equal values), in
// the bitmap's own orientation, and what the load recorded.
struct Picture {
  bool loaded = false;
  std::string error;
  int width = 0;
  int height = 0;
  int samples = 0;
  std::vector<Color_Bytes> pixels;  // row by row from the top
  Color_Bytes At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline Picture Pixels_Of(HBITMAP section) {
  Picture picture;
  Bitmap_Object object(section);
  int bits = 0;
  object.Get_Format(picture.width, picture.height, picture.samples, bits);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    object.Get_Row(y + 1, row);
    for (int x = 0; x < picture.width; ++x) {
      if (picture.samples == 1) {
        picture.pixels.push_back({row[x], row[x], row[x]});
      } else {
        picture.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
      }
    }
  }
  return picture;
}

// The entry the TIFF cache holds; an empty one when it holds nothing.
inline Metadata_Cache::Entry Cached_TIFF() {
  const auto entry = TIFF_Cache().Get();
  return entry != nullptr ? *entry : Metadata_Cache::Entry{};
}

inline Picture Load(const std::string& path, int reduction = 1, int rotation = 0) {
  Owned_Bitmap bitmap(Load_Bitmap_From_File(path, kImage_Type_TIFF, reduction, rotation));
  Picture picture;
  if (bitmap) picture = Pixels_Of(bitmap.Get());
  picture.loaded = static_cast<bool>(bitmap);
  picture.error = std::string(Last_Error_Text());
  return picture;
}

// A little-endian TIFF with the entries given; data longer than four bytes follows the
// directory. Values are numbers in the field, or (for data) the data's offset.
class Tiff_Builder {
 public:
  // A numeric entry: SHORT values stand in the first two bytes of the field.
  Tiff_Builder& Number(std::uint16_t tag, std::uint16_t type, std::uint32_t value,
                       std::uint32_t count = 1) {
    entries_[tag] = {type, count, value, std::nullopt};
    return *this;
  }
  // An entry whose data is `data`: in the field when it fits, else after the directory.
  Tiff_Builder& Data(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::string data) {
    entries_[tag] = {type, count, 0, std::move(data)};
    return *this;
  }
  Tiff_Builder& Remove(std::uint16_t tag) {
    entries_.erase(tag);
    return *this;
  }
  // The picture's one strip, after the directory.
  Tiff_Builder& Strip(std::string bytes) {
    strip_ = std::move(bytes);
    return Number(273, 4, 0).Number(279, 4, static_cast<std::uint32_t>(strip_.size()));
  }
  Tiff_Builder& Rational(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator) {
    std::string data;
    Put32(data, numerator);
    Put32(data, denominator);
    return Data(tag, 5, 1, data);
  }
  Tiff_Builder& Text(std::uint16_t tag, std::string text) {
    const auto count = static_cast<std::uint32_t>(text.size());
    return Data(tag, 2, count, std::move(text));
  }
  // A 1 x 1 grey picture (black is zero) with its one sample; entries set later replace these.
  static Tiff_Builder Grey_Pixel(std::uint8_t sample) {
    Tiff_Builder builder;
    builder.Number(256, 3, 1).Number(257, 3, 1).Number(258, 3, 8).Number(262, 3, 1)
        .Number(277, 3, 1).Number(278, 4, 1).Strip(std::string(1, static_cast<char>(sample)));
    return builder;
  }

  std::string Bytes() const {
    std::string out = "II";
    Put16(out, 42);
    Put32(out, 8);
    std::uint32_t position = static_cast<std::uint32_t>(8 + 2 + 12 * entries_.size() + 4);
    std::string tail;
    std::string directory;
    Put16(directory, static_cast<std::uint32_t>(entries_.size()));
    for (const auto& [tag, entry] : entries_) {
      Put16(directory, tag);
      Put16(directory, entry.type);
      Put32(directory, entry.count);
      if (tag == 273 && !entry.data) {
        Put32(directory, position + static_cast<std::uint32_t>(tail.size()));
        tail += strip_;
      } else if (!entry.data) {
        Put32(directory, entry.value);
      } else if (entry.data->size() <= 4) {
        directory += *entry.data + std::string(4 - entry.data->size(), '\0');
      } else {
        Put32(directory, position + static_cast<std::uint32_t>(tail.size()));
        tail += *entry.data;
      }
    }
    Put32(directory, 0);
    return out + directory + tail;
  }

 private:
  struct Entry {
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
    std::optional<std::string> data;
  };
  static void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
  static void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
  }
  std::map<std::uint16_t, Entry> entries_;
  std::string strip_;
};

}  // namespace pelorix::test
