/*
 * Copies texts and byte blocks into size-limited caller buffers and keeps an error record for each
 * thread. Both transfers report the full length, or -1 when the content was refused or did not
 * fit. Errors are recorded through the same text transfer, so a stored message obeys the same
 * cutting rule, and reading it out transfers the stored copy once more. The code-to-text lookups
 * use constant tables and leave the record alone.
 */
#include "imagelib/frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/core/text.h"

namespace pelorix {
namespace {

struct Last_Error_Record {
  std::array<char, kLast_Error_Capacity> text{};
  std::int32_t length = 0;
};

// The calling thread's record: cleared when the thread first uses it, kept until the
// thread's next file export clears it.
Last_Error_Record& Record() {
  thread_local Last_Error_Record record;
  return record;
}

// Indexed directly by code, so the order must match JPEG_Error_Code.
constexpr std::array<std::string_view, 11> kJPEG_Error_Texts = {
    "No Error",
    "Error opening file",
    "Error reading file",
    "Error creating file",
    "Error writing file",
    "JPEG dimensions too large",
    "Bitmap dimensions too large",
    "Unsupported bits per pixel",
    "Error allocating bitmap",
    "Error in source bitmap",
    "Error allocating marker buffer",
};

struct Status_Text {
  int status;
  std::string_view text;
};
// "Nonexistant" is spelled as callers have always seen it.
constexpr std::array<Status_Text, 17> kTIFF_Status_Texts = {{
    {2, "File not found"},
    {3, "Path not found"},
    {-2, "Not enough memory"},
    {-3, "File not specified type"},
    {-12, "Nonexistant multipage TIFF page"},
    {-14, "Error creating file"},
    {-20, "Image dimensions too large"},
    {-22, "Differencing predictors are not supported"},
    {-23, "Unsupported compression type"},
    {-24, "Unsupported bits per pixel"},
    {-25, "Unsupported planar configuration"},
    {-26, "No color palette"},
    {-28, "LZW compression is not supported"},
    {-29, "TIFF JPEG is not supported"},
    {-30, "Group 4 uncompressed mode is not supported"},
    {-31, "Image has a width or height of zero"},
    {-32, "Image is too long"},
}};

std::int32_t Refuse(std::int32_t* out_length) {
  if (out_length != nullptr) *out_length = -1;
  return -1;
}

}  // namespace

std::int32_t Transfer_Text(std::string_view text, char* buffer, std::int32_t capacity,
                           std::int32_t* out_length) {
  if (buffer == nullptr || capacity < 1) return Refuse(out_length);
  // Without a NUL, find gives npos and substr keeps the whole text. Stopping at the first NUL
  // keeps the returned length equal to what a C caller measures.
  text = text.substr(0, text.find('\0'));
  const auto room = static_cast<std::size_t>(capacity);
  std::int32_t length = -1;
  // Strictly less, to leave a byte for the NUL: with capacity 5, "abcd" returns 4, while "abcde"
  // is cut and returns -1.
  if (text.size() < room) {
    length = static_cast<std::int32_t>(text.size());
  } else {
    text = platform::text::cut_bytes(text, room - 1);
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  if (out_length != nullptr) *out_length = length;
  return length;
}

std::int32_t Transfer_Block(std::span<const std::uint8_t> block, void* buffer,
                            std::int32_t capacity, std::int32_t* out_length) {
  if (buffer == nullptr || capacity < 1) return Refuse(out_length);
  const auto room = static_cast<std::size_t>(capacity);
  const std::size_t copied = std::min(room, block.size());
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (copied > 0) std::memcpy(buffer, block.data(), copied);
  // A size within room also fits in 32 bits, since room came from an int32, so the cast cannot
  // overflow.
  const std::int32_t length = block.size() > room ? -1 : static_cast<std::int32_t>(block.size());
  if (out_length != nullptr) *out_length = length;
  return length;
}

void Clear_Last_Error() {
  Last_Error_Record& record = Record();
  record.text.fill('\0');
  record.length = 0;
}

void Record_Last_Error(std::string_view text) {
  Last_Error_Record& record = Record();
  // An empty text stores length 0 and so counts as no error; a cut one stores -1, which still
  // counts as recorded.
  record.length = Transfer_Text(text, record.text.data(), kLast_Error_Capacity, nullptr);
}

bool Last_Error_Recorded() { return Record().length != 0; }

// The view points into the thread's record, so the next clear or recording on that thread changes
// what it shows.
std::string_view Last_Error_Text() { return std::string_view(Record().text.data()); }

std::int32_t Last_Error_Length() { return Record().length; }

std::string_view JPEG_Error_Text(int code) {
  if (code < 0 || code >= static_cast<int>(kJPEG_Error_Texts.size())) return {};
  return kJPEG_Error_Texts[static_cast<std::size_t>(code)];
}

std::string TIFF_Status_Text(int status) {
  for (const Status_Text& known : kTIFF_Status_Texts) {
    if (known.status == status) return std::string(known.text);
  }
  return "Error: " + std::to_string(status);
}

std::int32_t Get_Last_Image_Error_String(char* buffer, std::int32_t capacity,
                                         std::int32_t* out_length) {
  const Last_Error_Record& record = Record();
  Transfer_Text(Last_Error_Text(), buffer, capacity, out_length);
  // A message cut when recorded may fit this buffer whole, and the transfer would then report
  // success.
  if (record.length == -1 && out_length != nullptr) *out_length = -1;
  return record.length;
}

}  // namespace pelorix
