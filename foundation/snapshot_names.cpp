/*
 * Works out snapshot names, the picture a snapshot belongs to and the pattern that lists its
 * snapshots, purely by cutting and joining path text; no file is touched. The three builders share
 * picture_base, so a picture and its snapshot lead to the same parent name and pattern.
 * Parse_Save_File_Options separately turns typed options into a file type and a quality.
 */
#include "foundation/snapshot_names.h"

#include <cstdio>
#include <optional>
#include <string>

#include "foundation/paths.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

// These 16 characters must match what now_stamp prints, because picture_base cuts off exactly this
// length.
constexpr std::string_view kStampShape = "-########-######";  // "#" one digit

bool is_snapshot_base(std::string_view base) {
  // The length test comes first so that the subtraction below cannot wrap and the "~" is never
  // taken as part of the stamp.
  if (base.size() < 1 + kStampShape.size() || base.front() != '~') return false;
  const std::string_view stamp = base.substr(base.size() - kStampShape.size());
  for (std::size_t i = 0; i < kStampShape.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (kStampShape[i] == '#' ? !digit : stamp[i] != kStampShape[i]) return false;
  }
  return true;
}

// The picture's base name with a snapshot's "~" and stamp removed.
std::string picture_base(std::string_view path) {
  std::string base = Return_Base_Name(path);
  // For "~beach-20240315-142501", 22 characters less 1 and 16 leaves the 5 of "beach".
  if (is_snapshot_base(base)) base = base.substr(1, base.size() - 1 - kStampShape.size());
  return base;
}

std::string dotted_extension(std::string_view path) {
  std::string extension = Return_File_Extension(path);
  return extension.empty() ? extension : "." + extension;
}

std::string now_stamp() {
  const platform::rt::DateParts now = platform::rt::Date_To_Parts(platform::current_clock().Now());
  char stamp[32];
  // Zero padding keeps every field at its fixed width, which is_snapshot_base relies on to
  // recognise the name later.
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return stamp;
}

}  // namespace

// The folder is taken as it is: a bare name has none, so its snapshot stays beside it in the
// current folder instead of landing in "/".
std::string Snapshot_File_Name(std::string_view path) {
  return Return_Folder_Part(path) + "~" + picture_base(path) + now_stamp() + dotted_extension(path);
}

std::string Snapshot_Parent_File_Name(std::string_view path) {
  return Return_Folder_Part(path) + picture_base(path) + dotted_extension(path);
}

// The "*" is wider than the stamp shape: "~beach-*.jpg" also matches "~beach-old.jpg", which
// Is_Snapshot_File_Name rejects.
std::string Snapshot_File_Pattern(std::string_view path) {
  return Return_Folder_Part(path) + "~" + picture_base(path) + "-*" + dotted_extension(path);
}

bool Is_Snapshot_File_Name(std::string_view path) {
  return is_snapshot_base(Return_Base_Name(path));
}

void Parse_Save_File_Options(std::string_view file_name, std::string_view options,
                             std::int32_t& file_type, std::int32_t& quality) {
  bool type_found = false;
  // Every piece is read, left to right, so a later one overrides an earlier one.
  std::size_t start = 0;
  // With "JPG/90" the pieces start at 0 and 4, then start becomes 7, past the size of 6, and the
  // loop ends. Empty options give one empty piece.
  while (start <= options.size()) {
    std::size_t slash = options.find('/', start);
    if (slash == std::string_view::npos) slash = options.size();
    if (const auto option = Read_Save_File_Option(options.substr(start, slash - start))) {
      // A file type of 0 marks the option as a quality.
      if (option->file_type != 0) {
        file_type = option->file_type;
        type_found = true;
      } else {
        quality = option->quality;
      }
    }
    start = slash + 1;
  }
  // A quality alone does not count as a type, so "90" with "a.tif" still takes type 2 from the
  // extension.
  if (type_found) return;
  const std::string extension = Return_File_Extension(file_name);
  if (platform::text::equal_az(extension, "jpg")) {
    file_type = 1;
  } else if (platform::text::equal_az(extension, "tif")) {
    file_type = 2;
  }
}

std::string Save_File_Extension(std::int32_t file_type) {
  if (file_type == 1) return "jpg";
  if (file_type == 2) return "tif";
  return {};
}

std::string Absolute_EXE(std::string_view) { return {}; }

std::string Absolute_File_Path(std::string_view) { return {}; }

}  // namespace korvo
