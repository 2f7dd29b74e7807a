#include "wand/wand_host.h"

#include "platform/runtime/rt_error.h"

namespace korvo {

void Focus_Preview(Wand_Host& host) {
  try {
    host.Focus_Preview_View();
  } catch (const platform::rt::RuntimeError&) {
    // A view that cannot take the focus now keeps the keys where they are.
  }
}

}  // namespace korvo
