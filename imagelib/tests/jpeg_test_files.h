// Helpers for the file tests: a temporary folder, JPEG files written straight through
// libjpeg (so the library's reader is checked against files it did not write), a walk over
// a file's markers, and running the libjpeg command-line tools.
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include <jpeglib.h>

#include "imagelib/bitmap.h"
#include "platform/core/bitmap.h"

namespace pelorix::test {

// A folder under /tmp, removed with everything in it.
class Temp_Folder {
 public:
  Temp_Folder() {
    char name[] = "/tmp/pelorix-files-XXXXXX";
    if (::mkdtemp(name) != nullptr) path_ = name;
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;
  ~Temp_Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  const std::string& Path() const { return path_; }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

inline std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write_File(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Marker {
  int code = 0;  // 0xE1 for APP1 ...
  std::string data;
  friend bool operator==(const Marker&, const Marker&) = default;
};

// A picture to write: its size and components (1 grey, 3 RGB, 4 CMYK), a sample at (x, y,
// component), the JFIF density, progressive or not, and markers written in order after the
// JFIF marker.
struct Jpeg_Spec {
  int width = 16;
  int height = 8;
  int components = 3;
  int quality = 90;
  bool progressive = false;
  int luma_h = 2;  // sampling factors of the first component (the others keep 1 x 1)
  int luma_v = 2;
  int density_unit = 0;
  int x_density = 1;
  int y_density = 1;
  std::vector<Marker> markers;
  std::function<std::uint8_t(int x, int y, int c)> sample = [](int x, int y, int c) {
    return static_cast<std::uint8_t>((x * 7 + y * 13 + c * 50) & 0xFF);
  };

  Jpeg_Spec& Size(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  Jpeg_Spec& Components(int n) {
    components = n;
    return *this;
  }
  Jpeg_Spec& Quality(int q) {
    quality = q;
    return *this;
  }
  Jpeg_Spec& Progressive() {
    progressive = true;
    return *this;
  }
  Jpeg_Spec& Sampling(int h, int v) {
    luma_h = h;
    luma_v = v;
    return *this;
  }
  Jpeg_Spec& Density(int unit, int x, int y) {
    density_unit = unit;
    x_density = x;
    y_density = y;
    return *this;
  }
  Jpeg_Spec& With_Marker(int code, std::string data) {
    markers.push_back({code, std::move(data)});
    return *this;
  }
  Jpeg_Spec& Samples(std::function<std::uint8_t(int, int, int)> f) {
    sample = std::move(f);
    return *this;
  }
};

namespace detail {
struct Jump_Errors {
  jpeg_error_mgr standard;
  std::jmp_buf jump;
};
inline void Jump(j_common_ptr codec) {
  std::longjmp(reinterpret_cast<Jump_Errors*>(codec->err)->jump, 1);
}
}  // namespace detail

// Writes the picture with libjpeg; false when libjpeg refuses it.
inline bool Write_Jpeg(const std::string& path, const Jpeg_Spec& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width) * spec.components);
  jpeg_compress_struct codec{};
  detail::Jump_Errors errors{};
  codec.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = detail::Jump;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&codec);
    std::fclose(file);
    return false;
  }
  jpeg_create_compress(&codec);
  jpeg_stdio_dest(&codec, file);
  codec.image_width = static_cast<JDIMENSION>(spec.width);
  codec.image_height = static_cast<JDIMENSION>(spec.height);
  codec.input_components = spec.components;
  codec.in_color_space = spec.components == 1   ? JCS_GRAYSCALE
                         : spec.components == 4 ? JCS_CMYK
                                                : JCS_RGB;
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, spec.quality, TRUE);
  if (spec.progressive) jpeg_simple_progression(&codec);
  codec.comp_info[0].h_samp_factor = spec.luma_h;
  codec.comp_info[0].v_samp_factor = spec.luma_v;
  codec.density_unit = static_cast<UINT8>(spec.density_unit);
  codec.X_density = static_cast<UINT16>(spec.x_density);
  codec.Y_density = static_cast<UINT16>(spec.y_density);
  jpeg_start_compress(&codec, TRUE);
  for (const Marker& m : spec.markers) {
    jpeg_write_marker(&codec, m.code, reinterpret_cast<const JOCTET*>(m.data.data()),
                      static_cast<unsigned int>(m.data.size()));
  }
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      for (int c = 0; c < spec.components; ++c) {
        row[static_cast<std::size_t>(x) * spec.components + c] = spec.sample(x, y, c);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&codec, rows, 1);
  }
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
  return std::fclose(file) == 0;
}

// The markers of a JPEG file from SOI up to and including the first SOS (standalone markers
// carry no data); nullopt when the bytes are not a well-formed marker sequence.
inline std::optional<std::vector<Marker>> Read_Markers(std::string_view bytes) {
  std::vector<Marker> markers;
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != 0xFF ||
      static_cast<std::uint8_t>(bytes[1]) != 0xD8) {
    return std::nullopt;
  }
  markers.push_back({0xD8, {}});
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<std::uint8_t>(bytes[at]) != 0xFF) return std::nullopt;
    const int code = static_cast<std::uint8_t>(bytes[at + 1]);
    const std::size_t length = static_cast<std::uint8_t>(bytes[at + 2]) * 256u +
                               static_cast<std::uint8_t>(bytes[at + 3]);
    if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
    markers.push_back({code, std::string(bytes.substr(at + 4, length - 2))});
    at += 2 + length;
    if (code == 0xDA) return markers;
  }
  return std::nullopt;
}

// Marker codes only, in file order.
inline std::vector<int> Marker_Codes(const std::vector<Marker>& markers) {
  std::vector<int> codes;
  for (const Marker& m : markers) codes.push_back(m.code);
  return codes;
}

// What libjpeg reads of a file's header: the quantisation tables 0 to 3 (absent tables
// empty, values in natural order), the sampling factors of each component and the JFIF
// density. `read` is false when libjpeg refused the file.
struct Header_Info {
  bool read = false;
  std::vector<std::vector<int>> tables = std::vector<std::vector<int>>(4);
  std::vector<std::pair<int, int>> sampling;
  int density_unit = 0;
  int x_density = 0;
  int y_density = 0;
};

inline Header_Info Read_Header_Info(const std::string& path) {
  Header_Info info;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return info;
  jpeg_decompress_struct codec{};
  detail::Jump_Errors errors{};
  codec.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = detail::Jump;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file);
    jpeg_read_header(&codec, TRUE);
    for (int i = 0; i < 4; ++i) {
      if (codec.quant_tbl_ptrs[i] == nullptr) continue;
      for (int k = 0; k < DCTSIZE2; ++k) {
        info.tables[i].push_back(codec.quant_tbl_ptrs[i]->quantval[k]);
      }
    }
    for (int i = 0; i < codec.num_components; ++i) {
      info.sampling.emplace_back(codec.comp_info[i].h_samp_factor,
                                 codec.comp_info[i].v_samp_factor);
    }
    info.density_unit = codec.density_unit;
    info.x_density = codec.X_density;
    info.y_density = codec.Y_density;
    info.read = true;
  }
  jpeg_destroy_decompress(&codec);
  std::fclose(file);
  return info;
}

// Runs a shell command; its exit status and standard output.
inline std::pair<int, std::string> Run_Command(const std::string& command) {
  std::pair<int, std::string> result{-1, {}};
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.second.append(chunk, n);
  const int status = ::pclose(pipe);
  result.first = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A new section of the given format, filled by sample(x, y, component); the caller owns it.
inline HBITMAP Make_Bitmap(int width, int height, int samples,
                           const std::function<std::uint8_t(int, int, int)>& sample) {
  Bitmap_Object object;
  if (!object.Create(width, height, samples, 8)) return nullptr;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * samples);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < samples; ++c) {
        row[static_cast<std::size_t>(x) * samples + c] = sample(x, y, c);
      }
    }
    object.Put_Row(y + 1, row);
  }
  return object.Section();
}

// Deletes a section when it goes out of scope.
class Owned_Bitmap {
 public:
  explicit Owned_Bitmap(HBITMAP bitmap = nullptr) : bitmap_(bitmap) {}
  Owned_Bitmap(const Owned_Bitmap&) = delete;
  Owned_Bitmap& operator=(const Owned_Bitmap&) = delete;
  ~Owned_Bitmap() {
    if (bitmap_ != nullptr) platform::DeleteObject(bitmap_);
  }
  HBITMAP Get() const { return bitmap_; }
  void Reset(HBITMAP bitmap) {
    if (bitmap_ != nullptr) platform::DeleteObject(bitmap_);
    bitmap_ = bitmap;
  }
  explicit operator bool() const { return bitmap_ != nullptr; }

 private:
  HBITMAP bitmap_;
};

}  // namespace pelorix::test
