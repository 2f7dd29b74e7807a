// The picture list as the write gate's keeper (platform/core/write_gate.h): the files held are
// those of the records with a lock bit set (a window holds them), and a refusal is told with
// the main window's "<n> picture(s) locked by another function.".
#include "main_window/picture_list.h"

#include <algorithm>

namespace korvo {

platform::Hold_Exemption Picture_List::Exempt_Own_Holds(std::int32_t index) const {
  if (index < 1 || index > Picture_Count) return {};
  return {index, Picture_Records[static_cast<std::size_t>(index)].Picture_Lock & Lock_Any};
}

std::vector<std::string> Picture_List::Held_File_Paths(const platform::Hold_Exemption& exempt) const {
  std::vector<std::string> files;
  for (std::int32_t i = 1; i <= Picture_Count; ++i) {
    const Picture_Record& record = Picture_Records[i];
    if (i == exempt.record || (record.Picture_Lock & Lock_Any & ~exempt.holders) == 0) continue;
    files.push_back(record.Full_Path());
  }
  return files;
}

void Picture_List::Records_Changed(const std::vector<std::int32_t>& changed) {
  index_.Invalidate();
  const bool held = std::any_of(changed.begin(), changed.end(), [&](std::int32_t index) {
    return (Picture_Records[static_cast<std::size_t>(index)].Picture_Lock & Lock_Any) != 0;
  });
  if (held) platform::held_files_changed();
}

bool Picture_List::File_Held(std::int32_t index, std::int32_t holders) const {
  const Picture_Record& record = Picture_Records[index];
  if ((record.Picture_Lock & holders) != 0) return true;
  // Only the holds of those holders count, placed through whichever record.
  return platform::Write_Gate::held(record.Full_Path(), {0, Lock_Any & ~holders});
}

Picture_List::Keeper::Keeper(const Picture_List& list) : list_(list) {
  platform::install_held_files(*this);
}

Picture_List::Keeper::~Keeper() { platform::remove_held_files(*this); }

std::vector<std::string> Picture_List::Keeper::held_files(
    const platform::Hold_Exemption& exempt) const {
  return list_.Held_File_Paths(exempt);
}

void Picture_List::Keeper::tell_refused(std::int32_t count) { Show_Locked_Message(count); }

}  // namespace korvo
