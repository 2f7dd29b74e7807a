// A Picture_Writer for the editing windows' tests: it writes nothing, keeps every argument of
// every call in order (the bitmap as its handle, size and depth read at the call, since the
// window may free it afterwards), answers true, and can be told to fail the next save with a
// given error, which it shows as the program's writer does before answering false.
//
//   Recording_Picture_Writer writer;
//   program.form.Set_Picture_Writer(&writer);
//   writer.Fail_Next_Save("Korvo could not write beach.jpg.");
//   script().expect_msgbox("could not write", platform::vbOK);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main_window/picture_writer.h"
#include "platform/core/handles.h"

namespace korvo::testing {

enum class Writer_Call { Save_Picture, Save_Adjusted_Picture, Rewrite_Picture_File };

// One call as it arrived. Members a call does not have keep their defaults.
struct Recorded_Save {
  Writer_Call call = Writer_Call::Save_Picture;
  std::int32_t save_as_method = 0;  // Save_Picture
  std::int32_t key = 0;             // both saves
  platform::HBITMAP bitmap = nullptr;
  std::int32_t width = 0;  // the bitmap's, 0 for none or no bitmap
  std::int32_t height = 0;
  std::int32_t bytes_per_pixel = 0;
  std::string suffix;  // Save_Picture
  std::vector<std::int32_t> clear_script_items;
  std::string file_name;  // Save_Adjusted_Picture
  std::string qualifier;
  bool show_error = false;
  std::int32_t index = 0;  // Rewrite_Picture_File
  bool with_rotation = false;
  bool succeeded = true;  // what the call answered
};

class Recording_Picture_Writer final : public Picture_Writer {
 public:
  std::vector<Recorded_Save> calls;

  // The next call of either save (not a rewrite) answers false; a non-empty error is shown
  // first in an exclamation box titled "Korvo", as the program's writer tells the person
  // (Save_Adjusted_Picture only when its show_error asks for it). Calls after it succeed again.
  void Fail_Next_Save(std::string error) {
    fail_next_ = true;
    error_ = std::move(error);
  }

  bool Save_Picture(std::int32_t save_as_method, std::int32_t key, platform::HBITMAP bitmap,
                    const std::string& suffix,
                    std::span<const std::int32_t> clear_script_items) override;
  bool Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                             const std::string& file_name, const std::string& qualifier,
                             std::span<const std::int32_t> clear_script_items,
                             bool show_error) override;
  bool Rewrite_Picture_File(std::int32_t index, bool with_rotation) override;

 private:
  // Records the bitmap and the clear list, and decides the answer.
  bool Finish(Recorded_Save call, platform::HBITMAP bitmap,
              std::span<const std::int32_t> clear_script_items, bool may_show_error);

  bool fail_next_ = false;
  std::string error_;
};

}  // namespace korvo::testing
