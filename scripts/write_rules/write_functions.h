// The functions of a file that writes, told apart by where their write's target comes from.
// A file of the table "Writes" holds raw writes; what other files may call in it is what the
// write check holds to the gate: a function that reaches a raw write with a target it did not
// take as a platform::Write_Target is a writer with a plain-path target.
//
// Read from the text alone, as a person skims it (comments, literals and includes blanked;
// preprocessor lines skipped):
// - a definition is a head with a top-level "(" followed by its body in braces, at namespace
//   or class scope (a class's members defined inside it count, as do its constructors with
//   member initializer lists); a brace initializer, a lambda or an enum at namespace scope is
//   none;
// - a function is visible (other files can call it) unless it stands in an anonymous
//   namespace, or in a class that does, or is declared `static` at namespace scope;
// - it takes the target when a parameter's type names Write_Target;
// - a call is a name followed by "(" in a body, a member's too (`backend().document(`), and
//   it reaches every function of the file of that name (overloads and virtual overrides
//   alike); calls into other files are not followed.
// A function is ungated when it takes no Write_Target and its body holds a raw write or calls
// an ungated function of the file; one that takes a Write_Target is gated, whatever it calls.
// Macros, templates' bodies and operators are read as text; a file whose shape defeats this
// reading gives fewer functions, never a wrong line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace write_rules {

struct Function {
  std::string name;  // unqualified: "Copy_Files", "end_command"
  int line = 0;      // of the name in its definition
  bool visible = false;
  bool takes_target = false;
  bool ungated = false;
};

// The functions defined in a file, in the order they stand, from its text with comments,
// literals and includes blanked (write_rules.h's Bare) and the offsets of its raw writes
// (write_rules.h's Raw_Writes).
std::vector<Function> Functions(const std::string& bare, const std::vector<std::size_t>& writes);

}  // namespace write_rules
