#include "imagelib/jpeg_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include <unistd.h>

#include <jerror.h>

#include "imagelib/frame.h"
#include "imagelib/jpeg_common.h"
#include "imagelib/replacing_file.h"

namespace pelorix {
namespace {

constexpr std::size_t kOutput_Buffer_Bytes = 4096;

// libjpeg's destination extended by a byte count, so that a run without a file tells the
// size a file would have.
struct Counting_Destination {
  jpeg_destination_mgr standard;  // first: libjpeg's pointer to it is a pointer to the whole
  std::uint64_t count;
  std::FILE* file;  // null: count only
  JOCTET* buffer;
};

void Init_Destination(j_compress_ptr codec) {
  auto* d = reinterpret_cast<Counting_Destination*>(codec->dest);
  d->buffer = static_cast<JOCTET*>((*codec->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(codec), JPOOL_IMAGE, kOutput_Buffer_Bytes));
  d->standard.next_output_byte = d->buffer;
  d->standard.free_in_buffer = kOutput_Buffer_Bytes;
}

boolean Empty_Output_Buffer(j_compress_ptr codec) {
  auto* d = reinterpret_cast<Counting_Destination*>(codec->dest);
  if (d->file != nullptr &&
      std::fwrite(d->buffer, 1, kOutput_Buffer_Bytes, d->file) != kOutput_Buffer_Bytes) {
    Note_System_Error(errno, {});
    ERREXIT(codec, JERR_FILE_WRITE);
  }
  d->standard.next_output_byte = d->buffer;
  d->standard.free_in_buffer = kOutput_Buffer_Bytes;
  d->count += kOutput_Buffer_Bytes;
  return TRUE;
}

void Term_Destination(j_compress_ptr codec) {
  auto* d = reinterpret_cast<Counting_Destination*>(codec->dest);
  const std::size_t used = kOutput_Buffer_Bytes - d->standard.free_in_buffer;
  if (d->file != nullptr) {
    if (used > 0 && std::fwrite(d->buffer, 1, used, d->file) != used) {
      Note_System_Error(errno, {});
      ERREXIT(codec, JERR_FILE_WRITE);
    }
    if (std::fflush(d->file) != 0 || std::ferror(d->file)) {
      Note_System_Error(errno, {});
      ERREXIT(codec, JERR_FILE_WRITE);
    }
  }
  d->count += used;
}

// The file being written: a temporary name in the target's folder until Commit renames it
// over the target; removed if the save ends any other way.
class Output_File {
 public:
  bool Open(std::string_view file_name) {
    const int fd = replacing_.Open(file_name);
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      Note_System_Error(errno, file_name);
      ::close(fd);
      return false;
    }
    file_.Reset(file);
    return true;
  }
  // Flushes the file to disk and puts it in the target's place.
  bool Commit() {
    std::FILE* file = file_.Get();
    if (file == nullptr) return false;
    // A full disk or a failing device shows up at the flush, the sync or the close.
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0 || !file_.Close()) {
      Note_System_Error(errno, replacing_.Target());
      return false;
    }
    return replacing_.Rename_Into_Place();
  }
  std::FILE* Get() const { return file_.Get(); }

 private:
  // Declared first so the stream is closed before the temporary file is removed.
  Replacing_File replacing_;
  Stdio_File file_;
};

// Everything one save needs that libjpeg or the jump back may touch. It lives on the heap so
// that nothing the jump returns to is an automatic object changed after setjmp.
struct Save_State {
  jpeg_compress_struct codec{};
  Jpeg_Error_Manager errors{};
  Counting_Destination destination{};
  Output_File output;
  ~Save_State() { jpeg_destroy_compress(&codec); }
};

std::int32_t Byte_Count(const Counting_Destination& destination) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(
      destination.count, std::numeric_limits<std::int32_t>::max()));
}

// Markers longer than 65533 bytes make libjpeg fail; lengths beyond its unsigned argument
// are held just above that limit so they fail the same way instead of wrapping.
unsigned int Marker_Length(std::size_t size) {
  return static_cast<unsigned int>(std::min<std::size_t>(size, 0x10000));
}

void Write_Marker(jpeg_compress_struct& codec, int marker, std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  jpeg_write_marker(&codec, marker, data.data(), Marker_Length(data.size()));
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Set_Density(jpeg_compress_struct& codec, const Save_Request& request) {
  int x = request.x_resolution;
  int y = request.y_resolution;
  if ((x == -1 || y == -1) && request.source_named) {
    x = request.source != nullptr ? request.source->x_resolution : -1;
    y = request.source != nullptr ? request.source->y_resolution : -1;
  }
  if (x == -1 || y == -1) return;  // libjpeg's default: unit 0, aspect 1:1
  codec.density_unit = 1;
  codec.X_density = static_cast<UINT16>(std::clamp(x, 0, 0xFFFF));
  codec.Y_density = static_cast<UINT16>(std::clamp(y, 0, 0xFFFF));
}

void Set_Quality(jpeg_compress_struct& codec, const Save_Request& request) {
  if (request.quality >= 0 && request.quality <= 100) {
    jpeg_set_quality(&codec, request.quality, TRUE);
    return;
  }
  if (request.quality != kSource_Tables || request.source == nullptr) return;
  const Image_Metadata& source = *request.source;
  for (int i = 0; i < 4; ++i) {
    if (!source.tables[i].present) continue;
    unsigned int values[DCTSIZE2];
    for (int k = 0; k < DCTSIZE2; ++k) {
      values[k] = static_cast<unsigned int>(std::max(source.tables[i].values[k], 1));
    }
    jpeg_add_quant_table(&codec, i, values, 100, FALSE);
  }
  const int components = std::min(source.sampled_components, codec.num_components);
  for (int i = 0; i < components; ++i) {
    codec.comp_info[i].h_samp_factor = source.sampling[i].horizontal;
    codec.comp_info[i].v_samp_factor = source.sampling[i].vertical;
  }
}

// The refusal code for a bitmap the save cannot write, or 0.
int Check_Bitmap(int width, int height, int samples, int sample_bits) {
  int refusal = sample_bits != 8 ? kUnsupported_Bits_Per_Pixel : kNo_Error;
  if (width < 1 || height < 1) {
    refusal = kError_In_Source_Bitmap;
  } else if (width > kMax_JPEG_Save_Side || height > kMax_JPEG_Save_Side) {
    refusal = kBitmap_Dimensions_Too_Large;
  }
  if (refusal == kNo_Error && samples != 1 && samples != 3) refusal = kUnsupported_Bits_Per_Pixel;
  return refusal;
}

}  // namespace

File_Error Save_Jpeg(const Save_Request& request, const Bitmap_Object& object,
                     std::int32_t& out_size) {
  out_size = -1;
  const std::string_view comment = Up_To_Nul(request.comment);
  const std::string_view script = Up_To_Nul(request.script);
  const auto state = std::make_unique<Save_State>();
  if (setjmp(state->errors.jump) != 0) {
    out_size = Byte_Count(state->destination);
    return File_Error::JPEG(kError_Writing_File);
  }
  jpeg_compress_struct& codec = state->codec;
  codec.err = Install_Error_Manager(state->errors);
  jpeg_create_compress(&codec);

  if (!request.file_name.empty() && !state->output.Open(request.file_name)) {
    return File_Error::JPEG(kError_Creating_File);
  }
  Counting_Destination& destination = state->destination;
  destination.standard.init_destination = Init_Destination;
  destination.standard.empty_output_buffer = Empty_Output_Buffer;
  destination.standard.term_destination = Term_Destination;
  destination.count = 0;
  destination.file = state->output.Get();
  codec.dest = &destination.standard;

  std::int32_t width = 0;
  std::int32_t height = 0;
  int samples = 0;
  int sample_bits = 0;
  object.Get_Format(width, height, samples, sample_bits);
  if (const int refusal = Check_Bitmap(width, height, samples, sample_bits)) {
    out_size = 0;
    return File_Error::JPEG(refusal);
  }
  codec.image_width = static_cast<JDIMENSION>(width);
  codec.image_height = static_cast<JDIMENSION>(height);
  codec.input_components = samples;
  codec.in_color_space = samples == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&codec);
  Set_Density(codec, request);
  Set_Quality(codec, request);

  jpeg_start_compress(&codec, TRUE);
  Write_Marker(codec, JPEG_COM, Bytes(comment));
  if (request.source != nullptr) Write_Marker(codec, kEXIF_Marker, request.source->exif);
  for (const Application_Block& block : request.foreign_blocks) {
    Write_Marker(codec, block.marker, block.data);
  }
  Write_Marker(codec, kScript_Marker, Bytes(script));

  const JDIMENSION row_bytes = static_cast<JDIMENSION>(width) * static_cast<JDIMENSION>(samples);
  JSAMPARRAY row = (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec),
                                              JPOOL_IMAGE, row_bytes, 1);
  for (std::int32_t r = 1; r <= height; ++r) {
    object.Get_Row(r, std::span<std::uint8_t>(row[0], row_bytes));
    if (jpeg_write_scanlines(&codec, row, 1) != 1) {
      out_size = Byte_Count(destination);
      return File_Error::JPEG(kError_Writing_File);
    }
  }
  jpeg_finish_compress(&codec);
  out_size = Byte_Count(destination);
  if (!request.file_name.empty() && !state->output.Commit()) {
    return File_Error::JPEG(kError_Writing_File);
  }
  return {};
}

}  // namespace pelorix
