// The file exports: thin C wrappers over the file access of the library. Texts arrive as
// NUL-terminated strings; a null pointer counts as an empty text.
#include "imagelib/exports/pelorix.h"

#include <string_view>

#include "imagelib/file_access.h"
#include "imagelib/frame.h"

using pelorix::Guard_Export;
using pelorix::To_Boolean;

namespace {

// Carries file names, texts and pictures between C callers and the library's file access. Text()
// turns each incoming string into a view that borrows the caller's characters, so the string must
// stay alive for the length of the call. The readers hand the caller's buffers and output pointers
// straight on and return a truth value, or a type number for the signature test. Loading returns a
// bitmap handle, and saving chooses between two routes.
std::string_view Text(const char* text) { return text != nullptr ? std::string_view(text) : ""; }

}  // namespace

extern "C" {

int32_t Get_Image_File_Type_From_Signature(const char* file_name) {
  // The pelorix:: qualifier is needed, because the bare name would find this export itself.
  return Guard_Export<int32_t>(
      0, [&] { return pelorix::Get_Image_File_Type_From_Signature(Text(file_name)); });
}

int32_t Get_File_EXIF_Data(const char* file_name, int32_t type, void* buffer, int32_t capacity,
                           int32_t* out_length) {
  // The buffer, capacity and out_length go on unchecked, and out_length is not preset here, unlike
  // out_size in Save_Bitmap_To_File.
  return Guard_Export<int32_t>(0, [&] {
    return To_Boolean(
        pelorix::Get_File_EXIF_Data(Text(file_name), type, buffer, capacity, out_length));
  });
}

int32_t Get_File_Image_Script(const char* file_name, int32_t type, char* buffer,
                              int32_t capacity, int32_t* out_length) {
  return Guard_Export<int32_t>(0, [&] {
    return To_Boolean(
        pelorix::Get_File_Image_Script(Text(file_name), type, buffer, capacity, out_length));
  });
}

int32_t Get_File_Comment(const char* file_name, int32_t type, char* buffer, int32_t capacity,
                         int32_t* out_length) {
  return Guard_Export<int32_t>(0, [&] {
    return To_Boolean(
        pelorix::Get_File_Comment(Text(file_name), type, buffer, capacity, out_length));
  });
}

int32_t Get_File_Dimensions(const char* file_name, int32_t type, int32_t* width,
                            int32_t* height, int32_t* bits_per_pixel, int32_t* x_resolution,
                            int32_t* y_resolution) {
  return Guard_Export<int32_t>(0, [&] {
    // The five output pointers go on as they came, so what a null one means is decided by the
    // library function.
    return To_Boolean(pelorix::Get_File_Dimensions(Text(file_name), type, width, height,
                                                   bits_per_pixel, x_resolution,
                                                   y_resolution));
  });
}

PelorixBitmap Load_Bitmap_From_File(const char* file_name, int32_t type, int32_t reduction,
                                    int32_t rotation) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    return pelorix::Load_Bitmap_From_File(Text(file_name), type, reduction, rotation);
  });
}

int32_t Save_Bitmap_To_File(PelorixBitmap bitmap, const char* file_name, int32_t type,
                            const char* comment, const char* script,
                            const char* source_file_name, int32_t quality,
                            int32_t x_resolution, int32_t y_resolution, int32_t* out_size) {
  // This is set before the guarded body runs, so the caller reads -1 whenever a save ends without
  // storing a size. A null pointer means the caller does not want the size.
  if (out_size != nullptr) *out_size = -1;
  return Guard_Export<int32_t>(0, [&] {
    // No bitmap for a JPEG: the source's own compressed picture is written with new texts.
    if (bitmap == nullptr && type == 1) {
      // The quality and both resolutions are not used on this route; the picture comes from
      // source_file_name.
      return To_Boolean(pelorix::Save_JPEG_Texts_To_File(
          Text(file_name), Text(comment), Text(script), Text(source_file_name), out_size));
    }
    // The handle goes on without a Bitmap_Object around it. A null bitmap with a type other than 1
    // also arrives here.
    return To_Boolean(pelorix::Save_Bitmap_To_File(
        bitmap, Text(file_name), type, Text(comment), Text(script), Text(source_file_name),
        quality, x_resolution, y_resolution, out_size));
  });
}

}  // extern "C"
