// The picture list as the write gate's keeper (platform/core/write_gate.h): the files held are
// those of the records with a lock bit set (a window holds them), and a refusal is told with
// the main window's "<n> picture(s) locked by another function.". Made by the picture list,
// which installs it for its own life and puts back the keeper it replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/write_gate.h"

namespace korvo {

class Picture_List;

// The exemptions the keeper understands, for Write_Gate::pass:
// - the record at index alone: its own window writes its picture (a rotation, a script, a
//   named copy that is its own file), while a hold through another record of the file refuses;
inline std::int64_t Exempt_Record(std::int32_t index) { return index; }
// - every record of the file of the record at index: a window's save over its own picture,
//   which is that window's own, whichever other window also holds the file.
inline std::int64_t Exempt_Own_File(std::int32_t index) { return -std::int64_t{index}; }

class Held_Pictures final : public platform::Held_Files {
 public:
  explicit Held_Pictures(const Picture_List& list);
  ~Held_Pictures() override;
  Held_Pictures(const Held_Pictures&) = delete;
  Held_Pictures& operator=(const Held_Pictures&) = delete;

  std::vector<std::string> held_files(std::int64_t exempt) const override;
  void tell_refused(std::int32_t count) override;

 private:
  const Picture_List& list_;
  platform::Held_Files* previous_ = nullptr;
};

}  // namespace korvo
