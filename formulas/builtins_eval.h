// The built-in functions of the formula language at run time that need nothing of the
// interpreter: texts, numbers and conversions, dates and formats. Each group answers
// nullopt for a code that is not its own. Arguments come first to last; the interpreter
// has checked their number. Character positions count code points; the B functions count
// two bytes per UTF-16 unit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/runtime/rt_variant.h"

namespace korvo::builtins {

using Args = std::span<const platform::rt::Variant>;

// Whether the function takes this many arguments at run time (ARRAY never runs).
bool Accepts_Argument_Count(std::uint32_t code, std::size_t count);

std::optional<platform::rt::Variant> Text_Function(std::uint32_t code, Args args);
std::optional<platform::rt::Variant> Number_Function(std::uint32_t code, Args args);
std::optional<platform::rt::Variant> Date_Function(std::uint32_t code, Args args);

// Shared conversions. A text argument that is Null raises 94, a compare mode other than
// -1 (binary), 0, 1 or 2 (binary) raises 5.
std::string Text_Argument(const platform::rt::Variant& v);
int Compare_Argument(const platform::rt::Variant& v);
// Raises 14 for a text of more bytes than the interpreter keeps.
void Check_Text_Size(std::uint64_t bytes);
[[noreturn]] void Raise(std::int32_t number);
// The Null that a function of a Null argument answers.
inline platform::rt::Variant null_value() { return platform::rt::Variant(platform::rt::Null{}); }

}  // namespace korvo::builtins
