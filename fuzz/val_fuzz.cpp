// Feeds arbitrary bytes to the runtime's number readers and to Like. The readers must never
// raise anything but a RuntimeError, and what they read must survive being written as text
// and read back: a Double's 15-digit text reads back to a value with the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_like.h"

namespace {

using namespace platform::rt;

void check_round_trip(double x) {
  if (!std::isfinite(x)) return;
  const std::string text = number_text(x);
  const std::optional<double> again = parse_decimal(text);
  if (!again || number_text(*again) != text) __builtin_trap();
}

template <class F>
void guarded(F&& call) {
  try {
    call();
  } catch (const RuntimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);

  check_round_trip(Val(bytes));
  if (const std::optional<double> d = parse_decimal(bytes)) {
    if (!std::isfinite(*d)) __builtin_trap();
    check_round_trip(*d);
  }
  const std::string text(bytes);
  const bool numeric = IsNumeric(text);
  guarded([&] {
    const double d = CDbl(text);
    if (!numeric) __builtin_trap();
    check_round_trip(d);
    const std::string single = CStr(CSng(text));
    if (CStr(CSng(single)) != single) __builtin_trap();
  });
  guarded([&] { CInt(text); });
  guarded([&] { CLng(text); });
  guarded([&] { CCur(text); });
  guarded([&] { CBool(text); });
  guarded([&] { Round(CDbl(text), static_cast<int>(size % 20)); });

  // The text before the first line feed is matched against the pattern after it.
  const std::size_t cut = bytes.find('\n');
  if (cut != std::string_view::npos) {
    const std::string_view subject = bytes.substr(0, cut);
    const std::string_view pattern = bytes.substr(cut + 1);
    guarded([&] { Like(subject, pattern, vbBinaryCompare); });
    guarded([&] { Like(subject, pattern, vbTextCompare); });
    compare_text(subject, pattern, vbTextCompare);
  }
  return 0;
}
