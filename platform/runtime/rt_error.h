// Numbered runtime errors: the exception that forms-runtime calls raise to their caller.
// Event boundaries catch it and show its description in a message box.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace platform::rt {

class RuntimeError : public std::exception {
 public:
  // An empty description takes the runtime's standard text for the number.
  explicit RuntimeError(std::int32_t number, std::string source = {}, std::string description = {});

  const char* what() const noexcept override { return Description.c_str(); }

  std::int32_t Number;
  std::string Source;
  std::string Description;
};

// The runtime's standard text for an error number; numbers without one read
// "Application-defined or object-defined error", as the runtime shows them.
std::string_view standard_description(std::int32_t number);

// Throws error `number` with its standard text, for checks in the middle of a calculation.
[[noreturn]] inline void raise(std::int32_t number) { throw RuntimeError(number); }

}  // namespace platform::rt
