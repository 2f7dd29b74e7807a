#include "main_window/held_pictures.h"

#include "main_window/picture_list.h"

namespace korvo {

Held_Pictures::Held_Pictures(const Picture_List& list)
    : list_(list), previous_(platform::set_held_files(this)) {}

Held_Pictures::~Held_Pictures() {
  // Lists end in the reverse order of their making; one that ends out of turn leaves the keeper
  // installed after it in place.
  platform::Held_Files* current = platform::set_held_files(previous_);
  if (current != this) platform::set_held_files(current);
}

std::vector<std::string> Held_Pictures::held_files(std::int64_t exempt) const {
  const std::int64_t own = exempt < 0 ? -exempt : exempt;
  const bool own_file = exempt < 0 && own <= list_.Picture_Count;
  const std::string own_path =
      own_file ? list_.Picture_Records[static_cast<std::size_t>(own)].Full_Path() : std::string();
  std::vector<std::string> files;
  for (std::int32_t i = 1; i <= list_.Picture_Count; ++i) {
    const Picture_Record& record = list_.Picture_Records[i];
    if (i == own || (record.Picture_Lock & Lock_Any) == 0) continue;
    std::string path = record.Full_Path();
    if (own_file && platform::Write_Gate::same_file(path, own_path)) continue;
    files.push_back(std::move(path));
  }
  return files;
}

void Held_Pictures::tell_refused(std::int32_t count) { Picture_List::Show_Locked_Message(count); }

}  // namespace korvo
