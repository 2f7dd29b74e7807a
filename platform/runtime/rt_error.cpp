/*
 * Builds the exception that raise() throws and looks up the standard text, by error number, that
 * stands in when a caller gives no description.
 */
#include "platform/runtime/rt_error.h"

#include <utility>

namespace platform::rt {

RuntimeError::RuntimeError(std::int32_t number, std::string source, std::string description)
    : Number(number), Source(std::move(source)), Description(std::move(description)) {
  // The test reads the member, because the parameter has been moved from by now. RuntimeError(13)
  // ends up with "Type mismatch", while a caller's own text stays as given.
  if (Description.empty()) Description = std::string(standard_description(number));
}

// The views point at string literals, so they stay valid after the call and need no owner.
std::string_view standard_description(std::int32_t number) {
  switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 93: return "Invalid pattern string";
    case 94: return "Invalid use of Null";
    case 380: return "Invalid property value";
    case 482: return "Printer error";
    default: return "Application-defined or object-defined error";
  }
}

}  // namespace platform::rt
