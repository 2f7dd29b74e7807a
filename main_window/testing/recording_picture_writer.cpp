/*
 * Turns each writer call into a Recorded_Save and appends it to calls, without touching a file.
 * Both saves fill in their own arguments and pass through Finish, which adds the bitmap's
 * measurements, uses up a failure armed by Fail_Next_Save and gives the answer. A rewrite is
 * recorded directly and succeeds.
 */
#include "main_window/testing/recording_picture_writer.h"

#include "picture_ops/dib_access.h"
#include "platform/core/prompter.h"

namespace korvo::testing {

bool Recording_Picture_Writer::Save_Picture(std::int32_t save_as_method, std::int32_t key,
                                            platform::HBITMAP bitmap, const std::string& suffix,
                                            std::span<const std::int32_t> clear_script_items) {
  Recorded_Save call;
  call.call = Writer_Call::Save_Picture;
  call.save_as_method = save_as_method;
  call.key = key;
  call.suffix = suffix;
  // This save has no show_error argument, so an armed error text may always be shown.
  return Finish(std::move(call), bitmap, clear_script_items, true);
}

bool Recording_Picture_Writer::Save_Adjusted_Picture(
    std::int32_t key, platform::HBITMAP bitmap, const std::string& file_name,
    const std::string& qualifier, std::span<const std::int32_t> clear_script_items,
    bool show_error) {
  Recorded_Save call;
  call.call = Writer_Call::Save_Adjusted_Picture;
  call.key = key;
  call.file_name = file_name;
  call.qualifier = qualifier;
  call.show_error = show_error;
  return Finish(std::move(call), bitmap, clear_script_items, show_error);
}

bool Recording_Picture_Writer::Rewrite_Picture_File(std::int32_t index, bool with_rotation) {
  Recorded_Save call;
  call.call = Writer_Call::Rewrite_Picture_File;
  call.index = index;
  call.with_rotation = with_rotation;
  // Bypasses Finish, so an armed failure stays waiting for the next save.
  calls.push_back(std::move(call));
  return true;
}

bool Recording_Picture_Writer::Finish(Recorded_Save call, platform::HBITMAP bitmap,
                                      std::span<const std::int32_t> clear_script_items,
                                      bool may_show_error) {
  call.bitmap = bitmap;
  // Without a bitmap the sizes keep their 0.
  if (bitmap != nullptr) Get_DIB_Format(bitmap, call.width, call.height, call.bytes_per_pixel);
  // Copied, since a span only borrows the caller's items.
  call.clear_script_items.assign(clear_script_items.begin(), clear_script_items.end());
  call.succeeded = !fail_next_;
  // Cleared before the box opens, so one arming fails one save only.
  fail_next_ = false;
  // Recorded before any box is shown. call is moved from here, hence calls.back() below.
  calls.push_back(std::move(call));
  if (calls.back().succeeded) return true;
  if (may_show_error && !error_.empty()) {
    platform::MsgBox(error_, platform::vbExclamation, "Korvo");
  }
  return false;
}

}  // namespace korvo::testing
