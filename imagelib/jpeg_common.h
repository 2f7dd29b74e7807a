// What the JPEG reader and writer share: libjpeg's error manager with its error exit
// replaced by a jump back into the running operation, so that no exception and no C++
// frame ever sits between libjpeg's own frames.
//
// The rule for every function that calls setjmp on Jpeg_Error_Manager::jump: all objects
// with destructors are constructed before the setjmp, and everything libjpeg calls back into
// (sources, destinations, progress) holds only plain values.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace pelorix {

// The markers that carry a picture's EXIF data (APP1) and its script (APP14).
inline constexpr int kEXIF_Marker = JPEG_APP0 + 1;
inline constexpr int kScript_Marker = JPEG_APP0 + 14;

struct Jpeg_Error_Manager {
  jpeg_error_mgr standard;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  // Set by the progress monitor when a file has more scans than any encoder writes.
  bool too_many_scans = false;
};

// Sets up libjpeg's standard error manager with the jumping exit and returns the pointer
// that goes into the codec object's err field.
jpeg_error_mgr* Install_Error_Manager(Jpeg_Error_Manager& manager);

// The message libjpeg formats for the error it last reported.
std::string Jpeg_Message(j_common_ptr codec);

// A progress monitor for decompression that stops a file with more than kMax_Scans scans:
// each scan of a progressive file is another pass over the whole picture.
inline constexpr int kMax_Scans = 500;
struct Scan_Limit {
  jpeg_progress_mgr standard;  // first, as above
  Jpeg_Error_Manager* errors = nullptr;
};
void Install_Scan_Limit(jpeg_decompress_struct& codec, Scan_Limit& limit,
                        Jpeg_Error_Manager& errors);

// libjpeg's own memory for whole-picture buffers (progressive and multi-scan files) is
// held below this; a picture needing more fails like a picture too large for a bitmap.
inline constexpr long kMax_Codec_Memory = 1L << 30;

// Owns a FILE and closes it.
class Stdio_File {
 public:
  Stdio_File() = default;
  explicit Stdio_File(std::FILE* file) : file_(file) {}
  Stdio_File(const Stdio_File&) = delete;
  Stdio_File& operator=(const Stdio_File&) = delete;
  ~Stdio_File() { Close(); }
  std::FILE* Get() const { return file_; }
  // Takes a newly opened file, closing the one held.
  void Reset(std::FILE* file) {
    Close();
    file_ = file;
  }
  // Closes the file; false when the close reported an error.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace pelorix
