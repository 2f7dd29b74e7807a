// The picture list as the write gate's keeper (platform/core/write_gate.h): the files held are
// those of the records with a lock bit set (a window holds them), and a refusal is told with
// the main window's "<n> picture(s) locked by another function.".
#include "main_window/picture_list.h"

namespace korvo {

std::vector<std::string> Picture_List::Held_File_Paths(std::int64_t exempt) const {
  const std::int64_t own = exempt < 0 ? -exempt : exempt;
  const bool own_file = exempt < 0 && own <= Picture_Count;
  const std::string own_path =
      own_file ? Picture_Records[static_cast<std::size_t>(own)].Full_Path() : std::string();
  std::vector<std::string> files;
  for (std::int32_t i = 1; i <= Picture_Count; ++i) {
    const Picture_Record& record = Picture_Records[i];
    if (i == own || (record.Picture_Lock & Lock_Any) == 0) continue;
    std::string path = record.Full_Path();
    if (own_file && platform::Write_Gate::same_file(path, own_path)) continue;
    files.push_back(std::move(path));
  }
  return files;
}

Picture_List::Keeper::Keeper(const Picture_List& list)
    : list_(list), previous_(platform::set_held_files(this)) {}

Picture_List::Keeper::~Keeper() {
  // Lists end in the reverse order of their making; one that ends out of turn leaves the keeper
  // installed after it in place.
  platform::Held_Files* current = platform::set_held_files(previous_);
  if (current != this) platform::set_held_files(current);
}

std::vector<std::string> Picture_List::Keeper::held_files(std::int64_t exempt) const {
  return list_.Held_File_Paths(exempt);
}

void Picture_List::Keeper::tell_refused(std::int32_t count) { Show_Locked_Message(count); }

}  // namespace korvo
