// The tree's icons: registered in the platform's resource registry under the library's own
// names ("ferngate.folder" ...) when the library loads, and again when one is asked for that
// the registry does not hold; cached by name, so each is loaded once per process and
// destroyed with the library's state.
#pragma once

#include <string>

#include "platform/core/handles.h"

namespace ferngate {

// Decodes the compiled-in PNG files and registers them; the number registered.
int Register_Tree_Icons();

// The cached icon of that name (loaded on first use); null for a name not registered.
platform::HICON Tree_Icon(const std::string& name);

}  // namespace ferngate
