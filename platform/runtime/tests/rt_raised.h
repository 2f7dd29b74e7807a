// The number of the RuntimeError a call raises, or 0 when it raises none.
#pragma once

#include "platform/runtime/rt_error.h"

namespace platform::rt::test {

template <class F>
int raised(F&& call) {
  try {
    call();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace platform::rt::test
