/*
 * Cuts paths at their last "/" and last ".", reads save options off typed names, and tests or asks
 * about a path before it is written. Extension functions share extension_dot, and the name and
 * folder functions share Find_File_Name_Start, so each group agrees on where to cut.
 * Split_File_Name_Options relies on Find_Options_Slash, which tries each piece with
 * Read_Save_File_Option. Confirm_Overwrite acts on the three answers of Check_Path_Valid.
 */
#include "foundation/paths.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "foundation/numbers.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Trims spaces only, not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Index of the "." that starts the extension, or npos when the path has no extension.
std::size_t extension_dot(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == npos) return npos;
  const std::size_t slash = path.rfind('/');
  // In "a.b/c" the last dot lies before the last slash, so it belongs to the folder and the file
  // has no extension.
  if (slash != npos && slash > dot) return npos;
  return dot;
}

bool starts_with_az(std::string_view text, std::string_view prefix) {
  // The length test comes first, so a text shorter than the prefix, such as "JP", cannot match.
  return text.size() >= prefix.size() &&
         platform::text::equal_az(text.substr(0, prefix.size()), prefix);
}

// A whole number from 0 to 100 written with digits only; any length (no overflow).
std::optional<std::int32_t> quality_value(std::string_view digits) {
  if (!Is_All_Digits(digits)) return std::nullopt;
  // Leading zeros are skipped so that they do not count toward the length limit: "00085" is 85,
  // and a text of zeros only is 0.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == npos) return 0;
  const std::string_view significant = digits.substr(first);
  // More than three significant digits is already above 100; stopping here keeps the sum below
  // from overflowing on long input.
  if (significant.size() > 3) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : significant) value = value * 10 + (c - '0');
  if (value > 100) return std::nullopt;
  return value;
}

}  // namespace

void Append_Backslash(std::string& path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
}

void Remove_Trailing_Backslash(std::string& path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
}

void Default_File_Extension(std::string& name, std::string_view extension) {
  name = std::string(trim_blanks(name));
  // "pic" and "pic." both report an empty extension, so the final dot is tested separately: with
  // "jpg" the first becomes "pic.jpg" and the second stays. The empty test guards back(), and an
  // empty name becomes ".jpg".
  if (Return_File_Extension(name).empty() && (name.empty() || name.back() != '.')) {
    name.push_back('.');
    name.append(extension);
  }
}

std::int64_t Find_File_Name_Start(std::string_view path) {
  if (path.empty()) return 0;
  const std::size_t slash = path.rfind('/');
  // One step passes the slash and one turns the index into a position from 1: in "a/b.txt" the
  // slash has index 1 and the result is 3.
  return slash == npos ? 1 : static_cast<std::int64_t>(slash) + 2;
}

std::string Return_File_Name_Part(std::string_view path) {
  const std::int64_t start = Find_File_Name_Start(path);
  if (start == 0) return {};
  // For a path ending in "/" the start index equals the length, which substr allows and answers
  // with an empty text.
  return std::string(path.substr(static_cast<std::size_t>(start - 1)));
}

bool Is_Single_File_Name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string Return_Folder_Part(std::string_view path) {
  const std::int64_t start = Find_File_Name_Start(path);
  if (start == 0) return {};
  // The position less 1 is also the length up to and including the slash: "a/b.txt" gives 2
  // characters, "a/".
  return std::string(path.substr(0, static_cast<std::size_t>(start - 1)));
}

std::vector<std::string> Split_Search_Patterns(std::string_view patterns) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The last round may start exactly at the end, as after a final ";". It yields an empty piece,
  // which is dropped, and then start passes the size and the loop ends.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == npos) end = patterns.size();
    std::string_view piece = patterns.substr(start, end - start);
    // Tabs go too, which trim_blanks would leave in place.
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
      piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    if (!piece.empty() && piece.find('/') == npos) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

std::string Return_File_Extension(std::string_view path) {
  const std::size_t dot = extension_dot(path);
  return dot == npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string Return_Base_Name(std::string_view path) {
  const std::size_t dot = extension_dot(path);
  // The extension goes first, then the folder: "a/b.tar.gz" becomes "a/b.tar" and then "b.tar".
  const std::string_view without_extension = dot == npos ? path : path.substr(0, dot);
  const std::size_t slash = without_extension.rfind('/');
  return std::string(slash == npos ? without_extension : without_extension.substr(slash + 1));
}

std::string Return_Name_Without_Extension(std::string_view path) {
  const std::size_t dot = extension_dot(path);
  return std::string(dot == npos ? path : path.substr(0, dot));
}

std::optional<Save_File_Option> Read_Save_File_Option(std::string_view piece) {
  const std::string_view token = trim_blanks(piece);
  // A quality of -1 marks an option that names only a type; likewise type 0 below marks one that
  // gives only a quality.
  if (starts_with_az(token, "JPG")) return Save_File_Option{1, -1};
  if (starts_with_az(token, "TIF")) return Save_File_Option{2, -1};
  if (const auto quality = quality_value(token)) return Save_File_Option{0, *quality};
  return std::nullopt;
}

std::int64_t Find_Options_Slash(std::string_view entry) {
  // Walk the pieces from the right while each is an option; the name is what lies before
  // the first "/", so the piece before it never counts as an option.
  std::size_t options_slash = npos;
  std::size_t end = entry.size();
  while (true) {
    const std::size_t slash = entry.substr(0, end).rfind('/');
    if (slash == npos) break;
    if (!Read_Save_File_Option(entry.substr(slash + 1, end - slash - 1))) break;
    // In "pic.jpg/JPG/85" the slash at index 11 is taken, then the one at 7, and the result is
    // position 8. In "dir/pic.jpg/85" the walk stops at "pic.jpg" and the result is 12.
    options_slash = slash;
    end = slash;
  }
  return options_slash == npos ? 0 : static_cast<std::int64_t>(options_slash) + 1;
}

bool Split_File_Name_Options(std::string_view entry, std::string& name, std::string& options) {
  // Both outputs are emptied before entry is read, so entry must not be a view into either of
  // them.
  name.clear();
  options.clear();
  if (entry.empty()) return true;
  const std::int64_t p = Find_Options_Slash(entry);
  std::string typed_name;
  std::string typed_options;
  if (p > 0) {
    const auto slash = static_cast<std::size_t>(p - 1);
    // An entry such as "/85" leaves an empty name here and still succeeds, so an empty name is for
    // the caller to handle.
    typed_name = std::string(trim_blanks(entry.substr(0, slash)));
    typed_options = std::string(trim_blanks(entry.substr(slash + 1)));
  } else {
    typed_name = std::string(entry);
  }
  // A slash still in the name means a folder or a piece that is no option. The outputs are filled
  // only after this test, so a refusal leaves them empty.
  if (typed_name.find('/') != npos) {
    platform::MsgBox("Invalid file name '" + typed_name + "'.",
                     platform::vbOKOnly + platform::vbExclamation);
    return false;
  }
  name = std::move(typed_name);
  options = std::move(typed_options);
  return true;
}

std::int32_t Check_Path_Valid(std::string_view path, bool show_messages) {
  std::int32_t failure = 64;  // bad file name
  if (!path.empty()) {
    const auto attributes = platform::GetFileAttributes(path);
    if (attributes) return 1;
    const platform::WinError error = attributes.error();
    // A missing folder on the way counts as nothing there, just like a missing file, and no
    // message is shown for either.
    if (error.code == platform::ERROR_FILE_NOT_FOUND ||
        error.code == platform::ERROR_PATH_NOT_FOUND) {
      return 0;
    }
    failure = platform::runtime_error_number(error);
  }
  if (show_messages) {
    const std::string shown(path);
    std::string message;
    switch (failure) {
      case 68: message = "Drive or path '" + shown + "' does not exist."; break;
      case 52:
      case 64: message = "Invalid file name '" + shown + "'."; break;
      default: message = "Unexpected error " + std::to_string(failure) + "."; break;
    }
    platform::MsgBox(message, platform::vbOKOnly + platform::vbExclamation);
  }
  return -1;
}

bool Confirm_Overwrite(std::string_view path, bool show_messages) {
  // Any needed message about an untestable path has been shown by this call, so the default case
  // just refuses. No and Cancel both count as a refusal.
  switch (Check_Path_Valid(path, show_messages)) {
    case 1:
      return platform::MsgBox(std::string(path) + " already exists, do you wish to overwrite?",
                              platform::vbYesNoCancel + platform::vbDefaultButton2) ==
             platform::vbYes;
    case 0: return true;
    default: return false;
  }
}

}  // namespace korvo
