// Finding a picture of the list by its key or its file's path without walking the list: maps
// from each key and each path to the positions (1 .. count) of the records that hold them.
//
// The maps follow the records lazily. Records appended after the last lookup are added at the
// next one; any other change (records moved, removed, replaced or renamed) must be announced
// with Invalidate, and the next lookup builds the maps again. A position found is checked
// against its record before it is answered, so a change that was not announced costs a
// rebuild, not a wrong answer, for every key or path still in the list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "main_window/picture_record.h"

namespace korvo {

class Picture_Index {
 public:
  void Invalidate() { valid_ = false; }
  // The position of the record with the key among records 1 .. count; -1 when none has it.
  std::int32_t Index_Of_Key(const std::vector<Picture_Record>& records, std::int32_t count,
                            std::int32_t key);
  // The first position from `first` on (positions below 1 count as 1) of a record whose
  // folder and file name make the path; 0 when there is none.
  std::int32_t Index_Of_Path(const std::vector<Picture_Record>& records, std::int32_t count,
                             const std::string& path, std::int32_t first);

 private:
  void Bring_Up_To_Date(const std::vector<Picture_Record>& records, std::int32_t count);
  void Rebuild(const std::vector<Picture_Record>& records, std::int32_t count);
  void Add(const Picture_Record& record, std::int32_t index);

  bool valid_ = false;
  std::int32_t indexed_ = 0;  // records 1 .. indexed_ are in the maps
  std::unordered_map<std::int32_t, std::int32_t> by_key_;
  std::unordered_map<std::string, std::vector<std::int32_t>> by_path_;  // ascending positions
};

}  // namespace korvo
