#include "grid/grid_sort.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_compare.h"

namespace korvo {

namespace {

constexpr rt::Integer kDateType = 7;

// One key value as the comparison needs it: texts folded once, other values kept as they are.
struct Key_Value {
  enum class Kind : std::uint8_t { Null, Text, Real, Other };
  Kind kind = Kind::Null;
  double real = 0;     // Real: a Double, Single or Date, which compare by this value
  rt::Variant value;   // Other: a whole number, Currency, Boolean or Empty
  std::string folded;  // Text
};

Key_Value Read_Key(const rt::Variant& v) {
  Key_Value key;
  if (v.is_null()) return key;
  if (const auto* s = v.get_if<std::string>()) {
    key.kind = Key_Value::Kind::Text;
    key.folded = platform::text::case_fold(*s);
    return key;
  }
  if (const auto* x = v.get_if<double>()) {
    key.kind = Key_Value::Kind::Real;
    key.real = *x;
  } else if (const auto* x = v.get_if<rt::Single>()) {
    key.kind = Key_Value::Kind::Real;
    key.real = *x;
  } else if (const auto* x = v.get_if<rt::DateTime>()) {
    key.kind = Key_Value::Kind::Real;
    key.real = x->serial;
  } else {
    key.kind = Key_Value::Kind::Other;
    key.value = v;
  }
  return key;
}

int Sign(int x) { return (x > 0) - (x < 0); }

// A Real key against a whole number, Currency or Boolean compares as the runtime compares them;
// a Double carries the value (Singles and Dates compare by their value as a Double anyway).
rt::Variant Value_Of(const Key_Value& key) {
  return key.kind == Key_Value::Kind::Real ? rt::Variant(key.real) : key.value;
}

// The runtime's text-mode comparison of the two values the keys were read from. Folded texts
// compare by code points, which is their UTF-8 byte order.
std::optional<int> Compare(const Key_Value& a, const Key_Value& b) {
  using Kind = Key_Value::Kind;
  if (a.kind == Kind::Null || b.kind == Kind::Null) return std::nullopt;
  if (a.kind == Kind::Real && b.kind == Kind::Real) return (a.real > b.real) - (a.real < b.real);
  if (a.kind == Kind::Text && b.kind == Kind::Text) return Sign(a.folded.compare(b.folded));
  if (a.kind == Kind::Text) return b.value.is_empty() && b.kind == Kind::Other && a.folded.empty() ? 0 : 1;
  if (b.kind == Kind::Text) return a.value.is_empty() && a.kind == Kind::Other && b.folded.empty() ? 0 : -1;
  return rt::compare_values(Value_Of(a), Value_Of(b), rt::vbTextCompare);
}

}  // namespace

int Sort_Direction(const Column_Record& column) {
  if (column.SortOrder > 0) return 1;
  if (column.SortOrder < 0) return -1;
  return column.DataType == kDateType ? -1 : 1;
}

std::vector<rt::Long> Sorted_Rows(const Grid_Storage& storage, std::span<const Sort_Key> keys,
                                  bool null_smallest) {
  const rt::Long n = storage.Row_Count();
  std::vector<rt::Long> shown(static_cast<std::size_t>(n) + 1, 0);
  for (rt::Long p = 1; p <= n; ++p) shown[static_cast<std::size_t>(p)] = p;
  const std::size_t k = keys.size();
  if (k == 0 || n < 2) return shown;

  // values[(d - 1) * k + m]: key m of data row d.
  std::vector<Key_Value> values;
  values.reserve(static_cast<std::size_t>(n) * k);
  for (rt::Long d = 1; d <= n; ++d) {
    for (const Sort_Key& key : keys) values.push_back(Read_Key(storage.Cell(key.Column, d).Value));
  }
  const int null_sign = null_smallest ? 1 : -1;
  // The sign of (row a against row b) under the keys; ties give 0.
  const auto order = [&](rt::Long a, rt::Long b) {
    const Key_Value* x = &values[static_cast<std::size_t>(a - 1) * k];
    const Key_Value* y = &values[static_cast<std::size_t>(b - 1) * k];
    for (std::size_t m = 0; m < k; ++m) {
      const int d = keys[m].Direction;
      const std::optional<int> c = Compare(x[m], y[m]);
      int result = 0;
      if (c && *c > 0) {
        result = d;
      } else if (c && *c < 0) {
        result = -d;
      } else if (!c) {
        const bool x_null = x[m].kind == Key_Value::Kind::Null;
        const bool y_null = y[m].kind == Key_Value::Kind::Null;
        if (y_null && !x_null) result = d * null_sign;
        if (x_null && !y_null) result = -(d * null_sign);
      }
      if (result != 0) return result;
    }
    return 0;
  };

  rt::Long h = 1;
  do {
    h = 3 * h + 1;
  } while (h <= n / 3);
  for (; h > 0; h /= 3) {
    if (h > n - 1) continue;
    for (rt::Long i = h + 1; i <= n; ++i) {
      const rt::Long t = shown[static_cast<std::size_t>(i)];
      rt::Long j = i - h;
      while (j >= 1 && order(t, shown[static_cast<std::size_t>(j)]) < 0) {
        shown[static_cast<std::size_t>(j + h)] = shown[static_cast<std::size_t>(j)];
        j -= h;
      }
      shown[static_cast<std::size_t>(j + h)] = t;
    }
  }
  return shown;
}

}  // namespace korvo
