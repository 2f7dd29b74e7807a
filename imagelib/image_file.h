// What the picture-file codecs and the file access above them share: the type codes, the
// metadata a header read gives, the identity of a file on disk, the save request, and the
// one error type every codec operation returns.
//
// This header sits below the codecs and the file access: it includes neither, and every
// codec includes it. Nothing here touches the last-error record; the file exports turn a
// returned File_Error into it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelorix {

// Image type codes, shared with the program.
enum Image_Type : std::int32_t {
  kImage_Type_Other = 0,
  kImage_Type_JPEG = 1,
  kImage_Type_TIFF = 2,
};

struct Quantisation_Table {
  bool present = false;
  std::array<int, 64> values{};  // in natural (row by row) order
};

struct Sampling_Factors {
  int horizontal = 0;
  int vertical = 0;
};

// What a header read gives of a picture file. The last four members exist for JPEG files
// only (a TIFF read leaves them empty): what a save from the file reuses, the camera's EXIF
// block and the encoder's tables and sampling.
struct Image_Metadata {
  std::string comment;  // the picture description, through Printable
  std::string script;   // the image script, through Printable
  std::int32_t width = 0;  // the full size, before any reduction
  std::int32_t height = 0;
  std::int32_t bits_per_pixel = 0;  // JPEG: 8 x components; TIFF: of the bitmap it loads into
  std::int32_t x_resolution = -1;   // dots per inch; -1 when the file gives none
  std::int32_t y_resolution = -1;
  std::vector<std::uint8_t> exif;  // the data of the last EXIF APP1 marker, raw
  std::array<Quantisation_Table, 4> tables{};
  std::array<Sampling_Factors, 3> sampling{};  // of the first three components
  int sampled_components = 0;                  // how many entries of `sampling` the file gave
};

// The printable form of a description or script: a last byte that is a control character
// (below 32, or 127) is dropped, and every other control character becomes a blank. Bytes
// from 128 up are kept, so UTF-8 and legacy accented text survive.
std::string Printable(std::string_view text);

// Which file a header read described. Two equal identities mean the file has not been
// replaced or rewritten since (timestamps have the file system's granularity).
struct File_Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;
  friend bool operator==(const File_Identity&, const File_Identity&) = default;
};
std::optional<File_Identity> Identify_File(const std::string& path);
std::optional<File_Identity> Identify_Open_File(int fd);

// Why a codec operation failed, as the text the file exports leave in the caller's
// last-error record; a default-made File_Error is success. Codes and statuses take their
// fixed texts (JPEG_Error_Text and TIFF_Status_Text in frame.h).
class File_Error {
 public:
  File_Error() = default;
  // The text of a JPEG error code (frame.h's JPEG_Error_Code).
  static File_Error JPEG(int code);
  // The text of a TIFF status (tiff_common.h); kTIFF_OK (0) is success.
  static File_Error TIFF(int status);
  // A text of its own, such as libjpeg's message.
  static File_Error Message(std::string text);

  bool Failed() const { return failed_; }
  std::string_view Text() const { return text_; }

 private:
  bool failed_ = false;
  std::string text_;
};

// An application block of a JPEG file (marker 0xE0 to 0xEF) and its data, at most 65533
// bytes.
struct Application_Block {
  std::uint8_t marker = 0;
  std::vector<std::uint8_t> data;
};

// One save: where, the texts, the resolution, and what the codec may borrow from the file the
// picture came from. The TIFF save uses the name, texts and resolution only.
struct Save_Request {
  std::string_view file_name;  // JPEG: empty counts the bytes and writes nothing
  std::string_view comment;    // written up to its first NUL; nothing when empty
  std::string_view script;     // likewise
  int quality = -1;            // JPEG only; see jpeg_write.h
  int x_resolution = -1;       // dots per inch; JPEG: -1 asks for the source file's
  int y_resolution = -1;
  bool source_named = false;  // a source file name was given
  // The source file's metadata, or null when no source was named or its header could not be
  // read. Lends the EXIF block, the resolution and the tables and sampling to a JPEG save.
  const Image_Metadata* source = nullptr;
  // JPEG: the source file's application blocks that no writer of the picture owns (its colour
  // profile, XMP, IPTC and the like), written after the EXIF block in this order.
  std::span<const Application_Block> foreign_blocks;
};

}  // namespace pelorix
