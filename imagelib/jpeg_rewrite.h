// Writing a JPEG file whose pixels stay the source file's own: the compressed picture is
// copied as it is (the entropy-coded data, the quantisation and Huffman tables, whatever
// follows the end marker) and only the description (COM) and the image script (APP14)
// blocks are replaced, in the format the JPEG writer gives them (jpeg_write.h). Every other
// block, the camera block, the JFIF header, the colour profile and the other programs'
// blocks among them, stays byte for byte and in order. So a description or a script written
// any number of times never changes a pixel, nor the file beyond those two blocks.
//
// Also what a save of new pixels keeps of its source: the application blocks no writer of
// the picture owns (jpeg_blocks.h).
//
// The file is written as every save is (replacing_file.h): under a temporary name beside the
// target, flushed, then renamed over it; on any failure the target is left as it was and no
// temporary file stays. Source and target may be the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imagelib/image_file.h"
#include "imagelib/jpeg_blocks.h"

namespace pelorix {

// The most header bytes (start marker to first scan) read before a file counts as one the
// block parser does not take: hundreds of times what cameras and editors write.
inline constexpr std::size_t kMax_Jpeg_Header_Bytes = std::size_t{64} << 20;

// Writes request.file_name as the JPEG file `source` with request.comment and
// request.script (each up to its first NUL; an empty one leaves its block out). The other
// members of the request are not used. A source whose header the block parser does not take
// but libjpeg reads is decoded and encoded again as a save from its own tables would
// (jpeg_write.h), so the texts are still written; one libjpeg refuses fails with libjpeg's
// message and writes nothing. A text longer than a marker segment holds (65533 bytes)
// fails with "Error writing file", as the JPEG writer does. out_size becomes the bytes
// written, -1 when no file was made.
File_Error Save_Jpeg_Texts(const Save_Request& request, std::string_view source,
                           std::int32_t& out_size);

// The foreign application blocks of the JPEG file `source` (Foreign_Application_Blocks),
// which a save of new pixels from it writes too; empty when the file cannot be read or its
// header is not one the block parser takes. Throws std::bad_alloc.
std::vector<Application_Block> Read_Foreign_Application_Blocks(std::string_view source);

}  // namespace pelorix
