// Snapshot names: before a picture is saved over the file it came from, the program can keep
// a copy of that file in the same folder, named "~", the picture's base name, "-", the date
// and time of the copy as "yyyymmdd-hhnnss" and the picture's extension:
//   /photos/beach.jpg  ->  /photos/~beach-20240315-142501.jpg
// A snapshot of a snapshot is named as a fresh snapshot of the same picture (one "~", one
// stamp). Also the save options typed behind a file name, and two formula built-ins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

// The path of a new snapshot of the picture at path, stamped with the current clock's local
// date and time. A picture without an extension gives a name without a final ".".
std::string Snapshot_File_Name(std::string_view path);
// The path of the picture a snapshot belongs to; any other path comes back as it is (with a
// final "." dropped).
std::string Snapshot_Parent_File_Name(std::string_view path);
// The wildcard pattern that lists every snapshot of the picture at path.
std::string Snapshot_File_Pattern(std::string_view path);
// True when the path's base name starts with "~" and ends with "-########-######" ("#" a
// digit).
bool Is_Snapshot_File_Name(std::string_view path);

// Reads save options ("JPG", "TIF", a JPEG quality from 0 to 100, separated by "/") into
// file_type (1 JPEG, 2 TIFF) and quality; a later option overrides an earlier one of its kind,
// anything else is ignored. Without a type option the file name's extension decides when it
// is "jpg" or "tif" (either case). What is not found keeps the caller's value.
void Parse_Save_File_Options(std::string_view file_name, std::string_view options,
                             std::int32_t& file_type, std::int32_t& quality);
// The extension, without its ".", that names a file of the type (1 "jpg", 2 "tif"); empty for
// any other type.
std::string Save_File_Extension(std::int32_t file_type);

// The formula built-ins AbsoluteEXE and AbsoluteFilePath: both answer an empty text.
std::string Absolute_EXE(std::string_view text);
std::string Absolute_File_Path(std::string_view text);

}  // namespace korvo
