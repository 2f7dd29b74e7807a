// What the runtime's tests share: the number of the RuntimeError a call raises, and
// amounts written as decimals.
#pragma once

#include <cmath>

#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace platform::rt::test {

// The number of the RuntimeError a call raises, or 0 when it raises none.
template <class F>
int raised(F&& call) {
  try {
    call();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

// `x` as a Currency, rounded to its four decimals.
inline Currency cur(double x) { return Currency{std::llround(x * Currency::kScale)}; }

}  // namespace platform::rt::test
