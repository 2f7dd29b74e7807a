/*
 * Gives libjpeg's fatal errors and an excess of scans one way out, the jump buffer in
 * Jpeg_Error_Manager. The caller must have called setjmp on it before libjpeg can fail. After a
 * jump, too_many_scans tells the cases apart, since the scan limit leaves no libjpeg message for
 * Jpeg_Message to format.
 */
#include "imagelib/jpeg_common.h"

#include <utility>

namespace pelorix {
namespace {

// libjpeg's standard message output first (as every libjpeg program reports a fatal error),
// then back to the operation that was running.
void Jump_On_Error(j_common_ptr codec) {
  (*codec->err->output_message)(codec);
  auto* manager = reinterpret_cast<Jpeg_Error_Manager*>(codec->err);
  std::longjmp(manager->jump, 1);
}

void Check_Scan_Count(j_common_ptr codec) {
  if (!codec->is_decompressor) return;
  auto* decompressor = reinterpret_cast<j_decompress_ptr>(codec);
  // Scan 500 still passes; scan 501 jumps.
  if (decompressor->input_scan_number <= kMax_Scans) return;
  auto* limit = reinterpret_cast<Scan_Limit*>(codec->progress);
  limit->errors->too_many_scans = true;
  std::longjmp(limit->errors->jump, 1);
}

}  // namespace

jpeg_error_mgr* Install_Error_Manager(Jpeg_Error_Manager& manager) {
  jpeg_error_mgr* standard = jpeg_std_error(&manager.standard);
  standard->error_exit = Jump_On_Error;
  manager.too_many_scans = false;
  return standard;
}

std::string Jpeg_Message(j_common_ptr codec) {
  char text[JMSG_LENGTH_MAX] = {};
  (*codec->err->format_message)(codec, text);
  return text;
}

void Install_Scan_Limit(jpeg_decompress_struct& codec, Scan_Limit& limit,
                        Jpeg_Error_Manager& errors) {
  limit.standard = {};
  limit.standard.progress_monitor = Check_Scan_Count;
  limit.errors = &errors;
  // libjpeg keeps this bare pointer, so `limit` and `errors` must outlive the decompression.
  codec.progress = &limit.standard;
}

bool Stdio_File::Close() {
  if (file_ == nullptr) return true;
  const bool closed = std::fclose(file_) == 0;
  // Cleared even when fclose fails, so the destructor cannot close the file twice.
  file_ = nullptr;
  return closed;
}

}  // namespace pelorix
