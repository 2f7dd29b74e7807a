#include "imagelib/jpeg_read.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "imagelib/frame.h"
#include "imagelib/jpeg_blocks.h"
#include "imagelib/jpeg_common.h"
#include "platform/core/file_content.h"
#include "platform/core/files.h"

// After jpeglib.h, which jpeg_common.h brings in: the codes and macros the file source
// reports its end of file with.
#include <jerror.h>

namespace pelorix {
namespace {

// libjpeg's limit on a saved marker's length: markers are never longer than this, so every
// saved marker arrives whole.
constexpr unsigned int kMarker_Length_Limit = 0xFFFF;
// libjpeg's stdio source holds 4 KiB of the file at a time, and its Huffman decoder takes
// its fast path only while a few KiB are buffered ahead; 64 KiB keep it there for nearly the
// whole file, and read a camera file in a few dozen calls instead of a thousand.
constexpr std::size_t kSource_Bytes = 1 << 16;

// The file source: libjpeg's stdio source with a larger buffer, which behaves as the stdio
// source does at the end of the file (an empty file is an error; a file cut short is
// warned about and ended with an EOI marker). With a digest, every byte read from the file
// goes into it too.
struct File_Source {
  jpeg_source_mgr standard;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::FILE* file;
  bool start_of_file;
  platform::Content_Digest* digest;
  JOCTET buffer[kSource_Bytes];
};

void Init_Source(j_decompress_ptr codec) {
  reinterpret_cast<File_Source*>(codec->src)->start_of_file = true;
}

boolean Fill_Source(j_decompress_ptr codec) {
  auto* source = reinterpret_cast<File_Source*>(codec->src);
  std::size_t bytes = std::fread(source->buffer, 1, kSource_Bytes, source->file);
  if (source->digest != nullptr) source->digest->Add({source->buffer, bytes});
  if (bytes == 0) {
    if (source->start_of_file) ERREXIT(codec, JERR_INPUT_EMPTY);
    WARNMS(codec, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    bytes = 2;
  }
  source->standard.next_input_byte = source->buffer;
  source->standard.bytes_in_buffer = bytes;
  source->start_of_file = false;
  return TRUE;
}

void Skip_Source(j_decompress_ptr codec, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = codec->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    Fill_Source(codec);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void Term_Source(j_decompress_ptr) {}

// Everything libjpeg needs for one decompression, destroyed with it. jpeg_destroy on a
// decompressor whose creation never ran or failed does nothing, so no flag is needed. It
// lives on the heap, so that nothing the error exit jumps back to is an automatic object
// changed after setjmp.
struct Decompressor {
  jpeg_decompress_struct codec{};
  Jpeg_Error_Manager errors{};
  Scan_Limit limit{};
  File_Source source{};
  int reduction = 1;
  // A whole picture's read: the digest of the file's bytes, and the file's stamp when opened.
  std::unique_ptr<platform::Content_Digest> digest;
  std::optional<platform::File_Stamp> stamp;
  Decompressor() = default;
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  ~Decompressor() { jpeg_destroy_decompress(&codec); }
};

// Opens through the platform, which neither hangs on a FIFO nor opens a folder, and hands
// the descriptor to stdio for the file source.
std::FILE* Open_For_Reading(std::string_view file_name, File_Identity& identity) {
  auto handle = platform::open_read(file_name);
  if (!handle) return nullptr;
  const auto opened = Identify_Open_File(handle->fd());
  if (!opened) return nullptr;
  std::FILE* file = ::fdopen(handle->fd(), "rb");
  if (file == nullptr) return nullptr;
  handle->release();
  identity = *opened;
  return file;
}

void Begin_Decompression(Decompressor& d, std::FILE* file) {
  d.codec.err = Install_Error_Manager(d.errors);
  jpeg_create_decompress(&d.codec);
  d.codec.mem->max_memory_to_use = kMax_Codec_Memory;
  Install_Scan_Limit(d.codec, d.limit, d.errors);
  jpeg_save_markers(&d.codec, JPEG_COM, kMarker_Length_Limit);
  jpeg_save_markers(&d.codec, kEXIF_Marker, kMarker_Length_Limit);
  jpeg_save_markers(&d.codec, kScript_Marker, kMarker_Length_Limit);
  d.source.standard.init_source = Init_Source;
  d.source.standard.fill_input_buffer = Fill_Source;
  d.source.standard.skip_input_data = Skip_Source;
  d.source.standard.resync_to_restart = jpeg_resync_to_restart;
  d.source.standard.term_source = Term_Source;
  d.source.file = file;
  d.codec.src = &d.source.standard;
  jpeg_read_header(&d.codec, TRUE);
}

// Dots per centimetre become dots per inch with the factor the library has always used.
std::int32_t Centimetres_To_Inches(unsigned int density) {
  return static_cast<std::int32_t>(density * 2.539998 + 0.5);
}

void Store_Header(const jpeg_decompress_struct& codec, Image_Metadata& metadata) {
  metadata.width = static_cast<std::int32_t>(codec.image_width);
  metadata.height = static_cast<std::int32_t>(codec.image_height);
  metadata.bits_per_pixel = 8 * codec.num_components;
  switch (codec.density_unit) {
    case 1:
      metadata.x_resolution = codec.X_density;
      metadata.y_resolution = codec.Y_density;
      break;
    case 2:
      metadata.x_resolution = Centimetres_To_Inches(codec.X_density);
      metadata.y_resolution = Centimetres_To_Inches(codec.Y_density);
      break;
    default:
      metadata.x_resolution = -1;
      metadata.y_resolution = -1;
      break;
  }
}

// In file order, so the last marker of each kind wins. Throws std::bad_alloc.
void Store_Markers(const jpeg_decompress_struct& codec, Image_Metadata& metadata) {
  for (jpeg_saved_marker_ptr marker = codec.marker_list; marker != nullptr;
       marker = marker->next) {
    const std::span<const std::uint8_t> data(marker->data, marker->data_length);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (marker->marker == kEXIF_Marker) {
      // Phones and editors put XMP and other packets into APP1 markers as well; only the
      // one that starts with the EXIF header is the camera's block.
      if (Is_EXIF_Block(data)) metadata.exif.assign(data.begin(), data.end());
    } else if (marker->marker == kScript_Marker) {
      metadata.script = Printable(text);
    } else if (marker->marker == JPEG_COM) {
      metadata.comment = Printable(text);
    }
  }
}

void Store_Tables(const jpeg_decompress_struct& codec, Image_Metadata& metadata) {
  for (int i = 0; i < 4; ++i) {
    const JQUANT_TBL* table = codec.quant_tbl_ptrs[i];
    metadata.tables[i].present = table != nullptr;
    if (table == nullptr) continue;
    for (int k = 0; k < DCTSIZE2; ++k) metadata.tables[i].values[k] = table->quantval[k];
  }
  metadata.sampled_components = std::min(codec.num_components, 3);
  for (int i = 0; i < metadata.sampled_components; ++i) {
    metadata.sampling[i] = {codec.comp_info[i].h_samp_factor, codec.comp_info[i].v_samp_factor};
  }
}

// A progressive or multi-scan file is decoded through coefficient buffers for the whole
// picture at full size, whatever the reduction.
std::uint64_t Round_Up(std::uint64_t n, std::uint64_t multiple) {
  return multiple > 0 ? (n + multiple - 1) / multiple * multiple : n;
}

std::uint64_t Coefficient_Memory(const jpeg_decompress_struct& codec) {
  if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&codec))) return 0;
  std::uint64_t total = 0;
  for (int i = 0; i < codec.num_components; ++i) {
    const jpeg_component_info& c = codec.comp_info[i];
    total += Round_Up(c.width_in_blocks, static_cast<std::uint64_t>(c.h_samp_factor)) *
             Round_Up(c.height_in_blocks, static_cast<std::uint64_t>(c.v_samp_factor)) *
             sizeof(JBLOCK);
  }
  return total;
}

// Memory from libjpeg's pool for one decode, freed with the decompressor, so that nothing
// needs freeing when libjpeg jumps out of a decode.
void* Decode_Memory(Decompressor& d, std::size_t bytes) {
  return (*d.codec.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&d.codec), JPOOL_IMAGE,
                                     bytes);
}

// Without a rotation the output rows are the bitmap's rows in order: each is decoded
// straight into its memory row (the bottom-up section's last one first), as many rows per
// call as the decoder has ready. False when the decoder stops short.
bool Decode_Into_Rows(Decompressor& d, const Bitmap_Object& object) {
  const JDIMENSION height = d.codec.output_height;
  auto* rows = static_cast<JSAMPARRAY>(Decode_Memory(d, sizeof(JSAMPROW) * height));
  for (JDIMENSION r = 0; r < height; ++r) {
    rows[r] = object.Stored_Row(static_cast<std::int32_t>(r + 1));
    if (rows[r] == nullptr) return false;
  }
  while (d.codec.output_scanline < height) {
    const JDIMENSION done = d.codec.output_scanline;
    if (jpeg_read_scanlines(&d.codec, rows + done, height - done) == 0) return false;
  }
  return true;
}

// Turned pictures go through a block of rows small enough to stay in cache, which the bitmap
// then spreads over its columns.
constexpr JDIMENSION kBlock_Rows = 16;

bool Decode_Through_Blocks(Decompressor& d, Bitmap_Object& object) {
  const JDIMENSION block = std::max<JDIMENSION>(kBlock_Rows, d.codec.rec_outbuf_height);
  const std::size_t row_bytes =
      std::size_t{d.codec.output_width} * static_cast<std::size_t>(d.codec.output_components);
  auto* pixels = static_cast<JSAMPLE*>(Decode_Memory(d, row_bytes * block));
  auto* rows = static_cast<JSAMPARRAY>(Decode_Memory(d, sizeof(JSAMPROW) * block));
  for (JDIMENSION b = 0; b < block; ++b) rows[b] = pixels + row_bytes * b;
  while (d.codec.output_scanline < d.codec.output_height) {
    const JDIMENSION first = d.codec.output_scanline + 1;
    JDIMENSION filled = 0;
    while (filled < block && d.codec.output_scanline < d.codec.output_height) {
      const JDIMENSION read = jpeg_read_scanlines(&d.codec, rows + filled, block - filled);
      if (read == 0) return false;
      filled += read;
    }
    object.Put_Stored_Rows(static_cast<std::int32_t>(first), static_cast<std::int32_t>(filled),
                           std::span<const std::uint8_t>(pixels, row_bytes * filled), row_bytes);
  }
  return true;
}

// After a whole picture was decoded: the bytes after its end (a trailer some cameras add) go
// into the digest too, and the process then knows what the file holds under the stamp it had
// (platform::Remember_Content), so that nothing needs to read it again for that; unless the
// file changed while it was read.
void Remember_Whole_File(Decompressor& d, std::FILE* file) {
  if (!d.digest || !d.stamp) return;
  for (;;) {
    const std::size_t bytes = std::fread(d.source.buffer, 1, kSource_Bytes, file);
    if (bytes == 0) break;
    d.digest->Add({d.source.buffer, bytes});
  }
  if (std::ferror(file) != 0) return;
  const platform::File_Content content = d.digest->Result();
  if (content.size == d.stamp->size && platform::File_Stamp_Of_Open(::fileno(file)) == d.stamp) {
    platform::Remember_Content(*d.stamp, content);
  }
}

File_Error Failure_Of(Decompressor& d) {
  if (d.errors.too_many_scans) return File_Error::JPEG(kError_Reading_File);
  return File_Error::Message(Jpeg_Message(reinterpret_cast<j_common_ptr>(&d.codec)));
}

}  // namespace

File_Error Scan_Jpeg_Header(std::string_view file_name, Image_Metadata& metadata,
                            File_Identity& identity) {
  metadata = Image_Metadata{};
  Stdio_File file(Open_For_Reading(file_name, identity));
  if (file.Get() == nullptr) return File_Error::JPEG(kError_Opening_File);
  const auto state = std::make_unique<Decompressor>();
  Decompressor& d = *state;
  if (setjmp(d.errors.jump) != 0) return Failure_Of(d);
  Begin_Decompression(d, file.Get());
  Store_Header(d.codec, metadata);
  try {
    Store_Markers(d.codec, metadata);
  } catch (const std::bad_alloc&) {
    return File_Error::JPEG(kError_Allocating_Marker_Buffer);
  }
  Store_Tables(d.codec, metadata);
  return {};
}

File_Error Load_Jpeg(std::string_view file_name, int reduction, Bitmap_Object& object,
                     Image_Metadata& metadata, File_Identity& identity) {
  metadata = Image_Metadata{};
  Stdio_File file(Open_For_Reading(file_name, identity));
  if (file.Get() == nullptr) return File_Error::JPEG(kError_Opening_File);
  const auto state = std::make_unique<Decompressor>();
  Decompressor& d = *state;
  d.reduction = reduction == 2 || reduction == 4 || reduction == 8 ? reduction : 1;
  d.stamp = platform::File_Stamp_Of_Open(::fileno(file.Get()));
  d.digest = std::make_unique<platform::Content_Digest>();
  d.source.digest = d.digest.get();
  if (setjmp(d.errors.jump) != 0) {
    object.Delete();
    return Failure_Of(d);
  }
  Begin_Decompression(d, file.Get());
  Store_Header(d.codec, metadata);

  const std::int64_t width = (std::int64_t{d.codec.image_width} + d.reduction - 1) / d.reduction;
  const std::int64_t height = (std::int64_t{d.codec.image_height} + d.reduction - 1) / d.reduction;
  const int components = d.codec.num_components;
  int refusal = kNo_Error;
  if (width > kMax_JPEG_Width) {
    refusal = kJPEG_Dimensions_Too_Large;
  } else if (components != 1 && components != 3) {
    refusal = kUnsupported_Bits_Per_Pixel;
  } else if (!Bitmap_Object::Section_Bytes(width, height, components, 8) ||
             Coefficient_Memory(d.codec) > static_cast<std::uint64_t>(kMax_Codec_Memory)) {
    refusal = kError_Allocating_Bitmap;
  }
  if (refusal != kNo_Error) return File_Error::JPEG(refusal);
  try {
    Store_Markers(d.codec, metadata);
  } catch (const std::bad_alloc&) {
    return File_Error::JPEG(kError_Allocating_Marker_Buffer);
  }
  Store_Tables(d.codec, metadata);

  if (!object.Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                     components, 8)) {
    return File_Error::JPEG(kError_Allocating_Bitmap);
  }
  d.codec.scale_num = 1;
  d.codec.scale_denom = static_cast<unsigned int>(d.reduction);
  // The decoder writes the section's own sample order, so no pixel is moved after it.
  d.codec.out_color_space = components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&d.codec);
  if (d.codec.output_width != width || d.codec.output_height != height ||
      d.codec.output_components != components) {
    object.Delete();
    return File_Error::JPEG(kError_Reading_File);
  }
  const bool decoded = object.Rotation() == 0 ? Decode_Into_Rows(d, object)
                                              : Decode_Through_Blocks(d, object);
  if (!decoded) {
    object.Delete();
    return File_Error::JPEG(kError_Reading_File);
  }
  jpeg_finish_decompress(&d.codec);
  Remember_Whole_File(d, file.Get());
  return {};
}

}  // namespace pelorix
