// The camera's EXIF block of a JPEG picture, parsed into a record of the settings the program
// shows. The block is "Exif", two zero bytes, then a TIFF structure: the byte order ("II" low
// byte first, "MM" high byte first), the number 42, the offset of the first directory (which
// must be 8), and directories of 12-byte entries (tag, type, count, value or value offset).
// Offsets count from the start of the TIFF structure.
//
// The block comes from the picture file, so nothing in it is trusted: every read is checked
// against the block in 64-bit arithmetic, directory pointers that lead back into a directory
// being walked, directories nested deeper than Max_EXIF_Directory_Depth and directories whose
// entries together could not fit in the block fail the parse, and so does any other
// inconsistency. A failed parse leaves the fields stored before the failure in the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvo {

// The first directory, the EXIF directory and the interoperability directory below it are
// three levels; one more is allowed for writers that nest the interoperability directory
// differently.
inline constexpr int Max_EXIF_Directory_Depth = 4;

// What the block says of the picture; a field the block does not set keeps its value here.
struct EXIF_Record {
  bool Valid = false;                   // a directory walk completed
  std::string Image_Description;        // tag 270
  std::string Make;                     // 271
  std::string Model;                    // 272
  std::string Software;                 // 305
  std::string Date_Time;                // 306
  std::string Artist;                   // 315
  std::string Copyright;                // 33432
  float Exposure_Time = 0;              // 33434, seconds
  float F_Number = 0;                   // 33437
  std::int32_t Exposure_Program = 0;    // 34850
  std::int32_t ISO_Speed = 0;           // 34855
  std::int32_t EXIF_Version = 0;        // 36864, its text as a whole number: "0220" is 220
  std::string Date_Time_Original;       // 36867, when the picture was taken
  std::string Date_Time_Digitized;      // 36868
  float Compressed_Bits_Per_Pixel = 0;  // 37122
  float Shutter_Speed = 0;              // 37377 as exposure seconds: 1 / 2^value
  float Aperture = 0;                   // 37378 as an f-number: 2^(value / 2)
  float Brightness = -32767;            // 37379
  float Exposure_Bias = -32767;         // 37380
  float Max_Aperture = 0;               // 37381 as an f-number
  float Subject_Distance = 0;           // 37382, metres
  std::int32_t Metering_Mode = 0;       // 37383
  std::int32_t Light_Source = -1;       // 37384
  bool Flash_Fired = false;             // 37385, its lowest bit
  float Focal_Length = 0;               // 37386
  std::string User_Comment;             // 37510
  std::string Subsec_Time;              // 37520
  std::string Subsec_Time_Original;     // 37521
  std::string Subsec_Time_Digitized;    // 37522
  std::int32_t FlashPix_Version = 0;    // 40960, read like the EXIF version
  std::int32_t Pixel_Width = 0;         // 40962
  std::int32_t Pixel_Height = 0;        // 40963

  friend bool operator==(const EXIF_Record&, const EXIF_Record&) = default;
};

// Every field back to its value when absent.
void Clear_EXIF_Record(EXIF_Record& record);

// The TIFF structure of one block and the readers over it. Every reader answers nullopt for
// bytes that lie outside the structure.
class EXIF_Parser_Context {
 public:
  // tiff: the bytes after the "Exif" identifier.
  EXIF_Parser_Context(std::span<const std::uint8_t> tiff, bool big_endian);

  std::optional<std::uint16_t> Read_EXIF_UInt16(std::int64_t offset) const;
  std::optional<std::int32_t> Read_EXIF_Int32(std::int64_t offset) const;
  // The first value of the given type at offset, as a double: 1 byte, 6 signed byte,
  // 3 unsigned and 8 signed 16-bit, 4 unsigned and 9 signed 32-bit, 5 unsigned and 10 signed
  // rational (0 for a zero denominator), 11 and 12 single- and double-precision reals; the text
  // and undefined types and any other type give 0.
  std::optional<double> Read_EXIF_Value(std::int64_t offset, std::int32_t type) const;
  // The bytes from 32 up (but 127), decoded as UTF-8 or else Windows-1252: NULs that end or
  // pad a text, and other control bytes, are dropped.
  std::optional<std::string> Read_EXIF_Text(std::int64_t offset, std::int64_t byte_count) const;

  // Walks the directory at offset and those below it into the record; true when every one
  // was read whole.
  bool Read_EXIF_IFD(EXIF_Record& record, std::int64_t offset);

  std::int64_t length() const { return static_cast<std::int64_t>(tiff_.size()); }

 private:
  bool Walk(EXIF_Record& record, std::int64_t offset, int depth);
  bool Store_Entry(EXIF_Record& record, std::int32_t tag, std::int32_t type, std::int64_t count,
                   std::int64_t value_offset, std::int64_t size, int depth);
  std::optional<std::uint32_t> Read_UInt32(std::int64_t offset) const;

  std::span<const std::uint8_t> tiff_;
  bool big_endian_;
  std::int64_t open_directories_[Max_EXIF_Directory_Depth] = {};
  std::int64_t entries_walked_ = 0;
};

// Parses a whole block (starting with "Exif" and two zero bytes) into the record; true on
// success. The record is cleared once the identifier and the TIFF header have been read, so a
// block with a bad header leaves it as it was.
bool Parse_EXIF_Block(std::span<const std::uint8_t> block, EXIF_Record& record);

// Reads the EXIF block of a picture file through the image library and parses it into the
// record; false when the file has no block (a TIFF picture, a JPEG without one) or the block
// does not parse.
bool Get_EXIF_Record(std::string_view file_name, std::int32_t image_type, EXIF_Record& record);

}  // namespace korvo
