/*
 * Orders two texts or two Variants and reduces the outcome to a sign. compare_values deals with
 * arrays and Null first, then with texts, and passes what remains to compare_numbers. That
 * function picks the most exact common form: plain integers, then scaled Currency integers, then
 * Doubles.
 */
#include "platform/runtime/rt_compare.h"

#include <cstdint>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_error.h"

namespace platform::rt {

namespace {

int sign(int x) { return (x > 0) - (x < 0); }

template <class T>
int three_way(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool is_whole(const Variant& v) {
  switch (VarType(v)) {
    case vbInteger:
    case vbLong:
    case vbBoolean:
    case vbByte:
      return true;
    default:
      return false;
  }
}

// True counts as -1, so it sorts below False. The fallback of 0 is meant for Empty; callers test
// for other types beforehand.
std::int64_t whole_value(const Variant& v) {
  if (const auto* x = v.get_if<Integer>()) return *x;
  if (const auto* x = v.get_if<Long>()) return *x;
  if (const auto* x = v.get_if<Byte>()) return *x;
  if (const auto* x = v.get_if<bool>()) return *x ? -1 : 0;
  return 0;  // Empty
}

double number_value(const Variant& v) {
  if (const auto* x = v.get_if<Single>()) return *x;
  if (const auto* x = v.get_if<double>()) return *x;
  if (const auto* x = v.get_if<Currency>()) return x->to_double();
  if (const auto* x = v.get_if<DateTime>()) return x->serial;
  return static_cast<double>(whole_value(v));
}

int compare_numbers(const Variant& a, const Variant& b) {
  const bool whole_a = a.is_empty() || is_whole(a);
  const bool whole_b = b.is_empty() || is_whole(b);
  if (whole_a && whole_b) return three_way(whole_value(a), whole_value(b));
  // Currency against Currency or a whole number compares exactly on the scaled value.
  const auto* ca = a.get_if<Currency>();
  const auto* cb = b.get_if<Currency>();
  if ((ca || whole_a) && (cb || whole_b)) {
    // Whole operands have at most 32 bits, so multiplying by the scale of 10^4 stays well within
    // 64 bits.
    const std::int64_t sa = ca ? ca->scaled : whole_value(a) * Currency::kScale;
    const std::int64_t sb = cb ? cb->scaled : whole_value(b) * Currency::kScale;
    return three_way(sa, sb);
  }
  // Reached when a Single, Double or Date takes part; a Currency on the other side is then
  // compared as a Double.
  return three_way(number_value(a), number_value(b));
}

}  // namespace

int compare_text(std::string_view a, std::string_view b, int compare) {
  if (compare == vbTextCompare) return sign(text::compare_case_blind(a, b));
  // Byte order of valid UTF-8 is code-point order; other bytes read as Windows-1252.
  if (text::is_valid_utf8(a) && text::is_valid_utf8(b)) return sign(a.compare(b));
  return sign(text::to_u32(a).compare(text::to_u32(b)));
}

std::optional<int> compare_values(const Variant& a, const Variant& b, int compare) {
  if (a.is_array() || b.is_array()) throw RuntimeError(13);
  if (a.is_null() || b.is_null()) return std::nullopt;
  const auto* sa = a.get_if<std::string>();
  const auto* sb = b.get_if<std::string>();
  if (sa && sb) return compare_text(*sa, *sb, compare);
  // The text is not read as a number: "5" against 10 gives 1, since texts sort above numbers.
  if (sa) return b.is_empty() ? compare_text(*sa, "", compare) : 1;
  if (sb) return a.is_empty() ? compare_text("", *sb, compare) : -1;
  return compare_numbers(a, b);
}

}  // namespace platform::rt
