/*
 * Finds the marker segments ahead of a JPEG's first scan and rebuilds or filters that header from
 * them. Parse_Jpeg_Header records each segment as offsets into the caller's bytes and copies
 * nothing, so the later calls need the same bytes the header was parsed from. Splicing copies the
 * kept ranges around two new text segments and stops where the scan begins.
 * Foreign_Application_Blocks instead copies data out, so its result outlives the bytes.
 */
#include "imagelib/jpeg_blocks.h"

#include <cstring>

namespace pelorix {

using namespace std::string_view_literals;

namespace {

constexpr std::uint8_t kSOI = 0xD8;
constexpr std::uint8_t kEOI = 0xD9;
constexpr std::uint8_t kSOS = 0xDA;
constexpr std::uint8_t kTEM = 0x01;

bool Is_Application(std::uint8_t marker) { return marker >= 0xE0 && marker <= 0xEF; }

// TEM and the restart markers RST0 to RST7 have no length field, so reading one after them would
// swallow the next marker.
bool Is_Standalone(std::uint8_t marker) {
  return marker == kTEM || (marker >= 0xD0 && marker <= 0xD7);
}

// SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool Is_Frame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool Starts_With(std::span<const std::uint8_t> data, std::string_view prefix) {
  return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

// The blocks a new description and script replace.
bool Is_Replaced_Text(std::span<const std::uint8_t> bytes, const Jpeg_Block& block) {
  if (block.marker == kJpeg_COM) return true;
  return block.marker == kJpeg_Script && !Is_Colour_Transform_Block(Block_Data(bytes, block));
}

// Callers keep `data` within kMax_Block_Data, so the length, which counts its own two bytes, fits
// in 16 bits. 300 bytes of data give 302, written high byte first as 01 2E.
void Append_Segment(std::uint8_t marker, std::string_view data, std::vector<std::uint8_t>& out) {
  if (data.empty()) return;
  const std::size_t length = data.size() + 2;
  out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                         static_cast<std::uint8_t>(length & 0xFF)});
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

Header_Parse Parse_Jpeg_Header(std::span<const std::uint8_t> bytes, Jpeg_Header& header) {
  // Each call starts afresh, so after Incomplete the caller passes the longer bytes from the
  // file's start again. A result other than Complete leaves the blocks found so far and a
  // scan_start of 0.
  header = Jpeg_Header{};
  if (bytes.size() < 2) return Header_Parse::Incomplete;
  if (bytes[0] != 0xFF || bytes[1] != kSOI) return Header_Parse::Malformed;
  const std::size_t size = bytes.size();
  std::size_t at = 2;
  bool framed = false;
  for (;;) {
    if (at >= size) return Header_Parse::Incomplete;
    if (bytes[at] != 0xFF) return Header_Parse::Malformed;
    // Taken before the fill bytes are skipped, so that consecutive blocks adjoin and copying them
    // loses nothing.
    const std::size_t start = at;
    while (at < size && bytes[at] == 0xFF) ++at;
    if (at >= size) return Header_Parse::Incomplete;
    const std::uint8_t marker = bytes[at++];
    if (marker == 0x00 || marker == kSOI || marker == kEOI) return Header_Parse::Malformed;
    if (marker == kSOS) {
      if (!framed) return Header_Parse::Malformed;
      header.scan_start = start;
      return Header_Parse::Complete;
    }
    if (Is_Standalone(marker)) {
      header.blocks.push_back({marker, start, at - start, at, 0});
      continue;
    }
    if (size - at < 2) return Header_Parse::Incomplete;
    const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
    if (length < 2) return Header_Parse::Malformed;
    if (size - at < length) return Header_Parse::Incomplete;
    // With the marker's 0xFF at 2 and a length of 16, `at` is 4 here: the block spans 18 bytes,
    // its 14 data bytes start at 6, and the next marker is due at 20.
    header.blocks.push_back({marker, start, at + length - start, at + 2, length - 2});
    at += length;
    framed = framed || Is_Frame(marker);
  }
}

std::span<const std::uint8_t> Block_Data(std::span<const std::uint8_t> bytes,
                                         const Jpeg_Block& block) {
  return bytes.subspan(block.data_start, block.data_size);
}

bool Is_EXIF_Block(std::span<const std::uint8_t> data) {
  return Starts_With(data, "Exif\0\0"sv);
}

bool Is_Colour_Transform_Block(std::span<const std::uint8_t> data) {
  // libjpeg's own test for the marker it reads the colour transform from.
  return data.size() >= 12 && Starts_With(data, "Adobe"sv);
}

bool Splice_Jpeg_Texts(std::span<const std::uint8_t> bytes, const Jpeg_Header& header,
                       std::string_view comment, std::string_view script,
                       std::vector<std::uint8_t>& out) {
  if (comment.size() > kMax_Block_Data || script.size() > kMax_Block_Data) return false;
  const std::vector<Jpeg_Block>& blocks = header.blocks;
  // The texts go after this many blocks.
  std::size_t insert_after = 0;
  // For APP0, COM, APP2, DQT this ends at 3, and the output runs APP0, APP2, new COM, new APP14,
  // DQT.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (Is_Application(blocks[i].marker) && !Is_Replaced_Text(bytes, blocks[i])) {
      insert_after = i + 1;
    }
  }
  // An upper bound: scan_start already counts the start marker and the blocks about to be dropped,
  // and 8 is two four-byte segment heads.
  out.reserve(out.size() + header.scan_start + comment.size() + script.size() + 8);
  out.insert(out.end(), {0xFF, kSOI});
  // Runs one step past the last block, so the texts are still written when they belong at the very
  // end.
  for (std::size_t i = 0; i <= blocks.size(); ++i) {
    if (i == insert_after) {
      Append_Segment(kJpeg_COM, comment, out);
      Append_Segment(kJpeg_Script, script, out);
    }
    if (i == blocks.size()) break;
    if (Is_Replaced_Text(bytes, blocks[i])) continue;
    const auto kept = bytes.subspan(blocks[i].start, blocks[i].size);
    out.insert(out.end(), kept.begin(), kept.end());
  }
  return true;
}

std::vector<Application_Block> Foreign_Application_Blocks(std::span<const std::uint8_t> bytes,
                                                          const Jpeg_Header& header) {
  std::vector<Application_Block> kept;
  for (const Jpeg_Block& block : header.blocks) {
    // Colour-transform blocks share the script's marker, so this test drops them as well.
    if (!Is_Application(block.marker) || block.marker == kJpeg_Script) continue;
    const auto data = Block_Data(bytes, block);
    const bool owned =
        (block.marker == kJpeg_APP0 &&
         (Starts_With(data, "JFIF\0"sv) || Starts_With(data, "JFXX\0"sv))) ||
        (block.marker == kJpeg_EXIF && Is_EXIF_Block(data)) ||
        (block.marker == kJpeg_APP0 + 2 && Starts_With(data, "MPF\0"sv));
    if (!owned) kept.push_back({block.marker, {data.begin(), data.end()}});
  }
  return kept;
}

}  // namespace pelorix
