// The picture list as the write gate's keeper (platform/core/write_gate.h): the files held are
// those of the records with a lock bit set (a window holds them), and a refusal is told with
// the main window's "<n> picture(s) locked by another function.".
#include "main_window/picture_list.h"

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

std::vector<std::int32_t> Picture_List::Locked_Indexes() const {
  std::vector<std::int32_t> locked;
  for (std::int32_t i = 1; i <= Picture_Count; ++i) {
    if ((Picture_Records[i].Picture_Lock & Lock_Any) != 0) locked.push_back(i);
  }
  return locked;
}

std::int32_t Picture_List::File_Lock_Word(std::int32_t index,
                                          std::span<const std::int32_t> locked) const {
  // The gate judges the file: every other record's holds that reach it count as this one's.
  std::int32_t word = Picture_Records[index].Picture_Lock;
  if (locked.empty()) return word;
  const std::string path = Picture_Records[index].Full_Path();
  for (std::int32_t i : locked) {
    const Picture_Record& other = Picture_Records[i];
    const std::int32_t lock = other.Picture_Lock & Lock_Any;
    if (i == index || (word & lock) == lock) continue;
    if (platform::Write_Gate::same_file(path, other.Full_Path())) word |= lock;
  }
  return word;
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
