// Font families through fontconfig. Stored text objects and dialogs name Windows faces; these
// map to the metric-compatible fonts installed here (Arial to Liberation Sans, Times New Roman
// to Liberation Serif, Courier New to Liberation Mono), so the layout of text stays the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Each installed scalable outline family (TrueType, OpenType, Type 1) once, sorted case-blind,
// plus Arial, Times New Roman and Courier New when the Liberation face each stands for is
// installed. The list is read once per process.
const std::vector<std::string>& font_families();

// The installed family that a face name draws with:
//   Arial, MS Sans Serif, MS Shell Dlg, System, Tahoma -> Liberation Sans;
//   Times New Roman -> Liberation Serif; Courier New -> Liberation Mono
//   (when that Liberation face is installed);
//   an installed family -> itself, spelled as installed (names match case-blind);
//   anything else -> fontconfig's best scalable match, or DejaVu Sans.
std::string resolve_face(std::string_view face);

// The file (and face index inside it, for collections) that draws a face in the given style.
struct FontFile {
  std::string path;
  int index = 0;
};
std::optional<FontFile> font_file(std::string_view face, bool bold, bool italic);

}  // namespace platform
