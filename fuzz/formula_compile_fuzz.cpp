// Feeds arbitrary text to the formula compiler, as an expression and as a program. Nothing
// may escape either call; a failed compile records one error with a number, a text and a
// position inside the text; a compiled expression is code that leaves exactly one value and
// never takes a value that is not there; a compiled program has every jump resolved to an
// address inside its code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formulas/testing/zan_evaluate_probe.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"

namespace {

namespace tc = korvo::token_code;
using korvo::Code_Record;
using korvo::zanEvaluate;
using Probe = korvo::zanEvaluate_Probe;
using platform::rt::Long;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_error(const zanEvaluate& e, bool compiled, std::size_t size) {
  std::int32_t number = 0;
  std::string text;
  std::int32_t position = 0;
  const bool failed = e.Error(number, text, position);
  check(failed == !compiled);
  if (!failed) return;
  check(number == 1 || number == 2);
  check(!text.empty());
  check(position >= 1 && static_cast<std::size_t>(position) <= size + 2);
}

// Walks the code of an expression as the executor's value stack would see it.
void check_expression_code(const zanEvaluate& e) {
  const auto& code = Probe::code(e);
  std::int64_t depth = 0;
  auto take = [&](std::int64_t popped, std::int64_t pushed) {
    check(depth >= popped);
    depth += pushed - popped;
  };
  for (std::size_t i = 0; i < code.size(); ++i) {
    const Code_Record& r = code[i];
    const std::uint32_t cls = tc::Class_Of(r.Code);
    const Long* count = r.Operand.get_if<Long>();
    if (cls == tc::Class_Push || cls == tc::Class_Clock || r.Code == tc::Load_Variable ||
        r.Code == tc::Name_Argument || r.Code == tc::Lists_Member) {
      take(0, 1);
    } else if (cls == tc::Class_Operator) {
      take(r.Code == tc::Negate || r.Code == tc::Kw_NOT ? 1 : 2, 1);
    } else if (r.Code == tc::Call_Unit) {
      check(i > 0 && code[i - 1].Code == tc::Push_Number);
      const Long* n = code[i - 1].Operand.get_if<Long>();
      check(n && *n >= 0 && *n <= 127);
      take(*n + 1, 1);
    } else if (cls == tc::Class_Function) {
      check(count && *count >= 0 && *count <= 127);
      take(*count, 1);
    } else if ((r.Code & 0xFFFFFF00u) == tc::Load_Element) {
      const std::int64_t n = r.Code & 0xFF;
      check(n >= 1);
      take(n, 1);
    } else if (r.Code == tc::List_Count_Member || r.Code == tc::List_Items_Member) {
      take(1, 1);
    } else if (r.Code == tc::List_Item_Member) {
      take(2, 1);
    } else {
      check(false);  // no statement instruction belongs to an expression
    }
  }
  check(depth == 1);
}

void check_program_code(const zanEvaluate& e) {
  const auto& code = Probe::code(e);
  check(!code.empty() && code.back().Code == tc::Program_End);
  for (const Code_Record& r : code) {
    const std::uint32_t c = r.Code;
    const bool jump = c == tc::Jump || c == tc::Jump_If_True || c == tc::Jump_If_False ||
                      (c & ~0x00000F00u) == tc::Block_Enter || c == tc::For_Start ||
                      c == tc::For_Next || c == tc::For_Finish;
    if (jump) {
      const Long* address = r.Operand.get_if<Long>();
      check(address && *address >= 0 && static_cast<std::size_t>(*address) <= code.size());
    }
    const std::uint32_t cls = tc::Class_Of(c);
    check(cls != tc::Class_Identifier && cls != tc::Class_Named_Constant &&
          cls != tc::Class_Punctuation && cls != tc::Class_Object);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  zanEvaluate e;
  bool compiled = false;
  try {
    compiled = e.Expression(text);
  } catch (...) {
    check(false);
  }
  check_error(e, compiled, size);
  if (compiled) check_expression_code(e);

  try {
    compiled = e.Program(text);
  } catch (...) {
    check(false);
  }
  check_error(e, compiled, size);
  if (compiled) check_program_code(e);
  return 0;
}
