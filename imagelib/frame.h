// What every export of the library shares: truth values across the C boundary, the text and
// block transfers that hand texts and byte blocks to the caller's buffers, the last-error
// record that the file operations leave behind, the version number, and the guard that keeps
// every exception (out of memory included) from crossing the C boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelorix {

// Truth values arrive as the caller's 16-bit Booleans (true -1, false 0) in 32 bits.
// Most exports take an argument as true when its low 16 bits are all ones.
constexpr bool Is_True(std::int32_t value) { return (value & 0xFFFF) == 0xFFFF; }
// The integral scaling export takes any non-zero low byte as true.
constexpr bool Is_True_Low_Byte(std::int32_t value) { return (value & 0xFF) != 0; }
// The colour paint export takes only the full value -1 as true.
constexpr bool Is_True_Exact(std::int32_t value) { return value == -1; }
// Boolean results are -1 and 0.
constexpr std::int32_t To_Boolean(bool value) { return value ? -1 : 0; }

// Text transfer: copies the text up to its first NUL into buffer[0 .. capacity). A text of
// fewer than capacity bytes is copied whole with a NUL and its length is returned; a longer
// one is cut to at most capacity - 1 bytes, backing off to the start of a UTF-8 character,
// NUL-terminated, and -1 is returned. A null buffer or a capacity below 1 is refused: nothing
// is written and -1 is returned. The result also goes to *out_length when it is not null.
std::int32_t Transfer_Text(std::string_view text, char* buffer, std::int32_t capacity,
                           std::int32_t* out_length);

// Block transfer: copies min(capacity, size) bytes with no terminator; returns the block's
// size, or -1 when it exceeds the capacity (or does not fit in 32 bits). A null buffer or a
// capacity below 1 is refused: nothing is written and -1 is returned. The result also goes
// to *out_length when it is not null.
std::int32_t Transfer_Block(std::span<const std::uint8_t> block, void* buffer,
                            std::int32_t capacity, std::int32_t* out_length);

// The last-error record: a text of at most 253 bytes and its length (0 no error, n > 0 the
// text's length, -1 an error whose text was cut to fit). Each thread has its own, as it has
// its own platform last error: it starts cleared, and a file export on one thread neither
// clears nor fills another thread's record.
inline constexpr std::int32_t kLast_Error_Capacity = 254;

// Empties the record; the six file exports call this first.
void Clear_Last_Error();
// Records a text through the text transfer with capacity 254.
void Record_Last_Error(std::string_view text);
// True when an error has been recorded since the last clear.
bool Last_Error_Recorded();
std::string_view Last_Error_Text();
std::int32_t Last_Error_Length();

// The texts that the JPEG operations fail with by code (0 "No Error" to 10 "Error allocating
// marker buffer"); an unknown code gives an empty text.
enum JPEG_Error_Code : int {
  kNo_Error = 0,
  kError_Opening_File = 1,
  kError_Reading_File = 2,
  kError_Creating_File = 3,
  kError_Writing_File = 4,
  kJPEG_Dimensions_Too_Large = 5,
  kBitmap_Dimensions_Too_Large = 6,
  kUnsupported_Bits_Per_Pixel = 7,
  kError_Allocating_Bitmap = 8,
  kError_In_Source_Bitmap = 9,
  kError_Allocating_Marker_Buffer = 10,
};
std::string_view JPEG_Error_Text(int code);

// The text of a TIFF status code: the fixed texts of its known codes, otherwise "Error: "
// and the code in decimal.
std::string TIFF_Status_Text(int status);

// The core of the error-text export: the recorded text by the text transfer; the out length
// becomes -1 as well when the recorded length is -1; returns the recorded length.
std::int32_t Get_Last_Image_Error_String(char* buffer, std::int32_t capacity,
                                         std::int32_t* out_length);

// The version record and its number: ((major x 16 + (minor AND 15)) x 2^20)
// + ((letter - 'a') x 2^16) + (build AND FFFF).
struct Version_Record {
  std::string_view name;
  int major;
  int minor;
  char letter;
  int build;
};
inline constexpr Version_Record kVersion{"Pelorix", 1, 2, 'c', 18};
constexpr std::int32_t Version_Number(const Version_Record& v) {
  return static_cast<std::int32_t>(((v.major * 16 + (v.minor & 15)) << 20) +
                                   ((v.letter - 'a') << 16) + (v.build & 0xFFFF));
}

// Runs an export's body and turns anything it throws (out of memory included) into the
// export's failure result, so nothing crosses the C boundary.
template <class R, class Body>
R Guard_Export(R failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}
template <class Body>
void Guard_Export(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace pelorix
