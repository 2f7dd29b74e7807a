// The blocks of a JPEG file's header, read from its bytes without libjpeg: the marker
// segments from the start marker up to the first scan, which is where every block the
// library reads or writes lives (the description, the camera block, the image script, the
// colour profile and the other programs' application blocks). Everything from the first scan
// on (the entropy-coded data, tables between progressive scans, whatever follows the end
// marker) is left to the caller to copy as it is.
//
// This is a parser of outside input: it reads only inside the bytes it is given, each step
// moves forward by at least one byte, and every length is checked against the bytes left.
// Nothing here touches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imagelib/image_file.h"

namespace pelorix {

inline constexpr std::uint8_t kJpeg_COM = 0xFE;
inline constexpr std::uint8_t kJpeg_APP0 = 0xE0;
inline constexpr std::uint8_t kJpeg_EXIF = 0xE1;    // APP1
inline constexpr std::uint8_t kJpeg_Script = 0xEE;  // APP14

// The most data one marker segment holds (its length field counts itself).
inline constexpr std::size_t kMax_Block_Data = 0xFFFF - 2;

// One marker segment of the header: where it starts (its first 0xFF, fill bytes included)
// and how many bytes it spans, and its data (after the length field; empty for a marker
// without one).
struct Jpeg_Block {
  std::uint8_t marker = 0;
  std::size_t start = 0;
  std::size_t size = 0;
  std::size_t data_start = 0;
  std::size_t data_size = 0;
};

struct Jpeg_Header {
  std::vector<Jpeg_Block> blocks;  // after the start marker, in file order
  std::size_t scan_start = 0;      // where the first scan's marker begins
};

enum class Header_Parse {
  Complete,    // the header up to the first scan is in `blocks`
  Incomplete,  // the bytes end before the first scan; more of the file may complete it
  Malformed,   // not a JPEG header this parser takes (libjpeg may still read it)
};

// Parses the header at the start of `bytes`. A header is complete when the start marker
// (FF D8) is followed by marker segments, at least one frame marker among them, up to a scan
// marker (FF DA). Fill bytes (0xFF) before a marker are taken; anything else between
// segments, a second start marker, an end marker, a length below 2 or a scan before any
// frame is malformed. Throws std::bad_alloc.
Header_Parse Parse_Jpeg_Header(std::span<const std::uint8_t> bytes, Jpeg_Header& header);

// The data of a block.
std::span<const std::uint8_t> Block_Data(std::span<const std::uint8_t> bytes,
                                         const Jpeg_Block& block);

// The camera's block: an APP1 block whose data starts "Exif" and two NULs.
bool Is_EXIF_Block(std::span<const std::uint8_t> data);
// An APP14 block libjpeg takes for the colour-transform marker another encoder writes ("Adobe"
// and at least 12 bytes); the decoder reads the file's colours by it.
bool Is_Colour_Transform_Block(std::span<const std::uint8_t> data);

// The header with its description and script replaced: every COM block and every APP14 block
// but a colour-transform one are left out, and the new COM (the comment's bytes) and APP14
// (the script's bytes), each only when not empty, follow the last application block kept
// (right after the start marker when there is none), so that the last APP14 of the file is
// the script. Every other block stays byte for byte and in order. Appends to `out`: the
// start marker and the header up to, not including, the first scan. False (nothing
// appended) when a text is longer than one marker segment holds.
bool Splice_Jpeg_Texts(std::span<const std::uint8_t> bytes, const Jpeg_Header& header,
                       std::string_view comment, std::string_view script,
                       std::vector<std::uint8_t>& out);

// The application blocks of the header that belong to no writer of the picture, in file
// order: everything from APP0 to APP15 except the JFIF header and its extension (APP0 "JFIF"
// and "JFXX", which the encoder writes anew), the camera block (written as before), the
// multi-picture index (APP2 "MPF", which points at pictures a new file does not carry) and
// every APP14 (the image script, or a colour transform that only the encoder may state).
// The colour profile (APP2), XMP (APP1) and IPTC (APP13) blocks are among those kept.
// Throws std::bad_alloc.
std::vector<Application_Block> Foreign_Application_Blocks(std::span<const std::uint8_t> bytes,
                                                          const Jpeg_Header& header);

}  // namespace pelorix
