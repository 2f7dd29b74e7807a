// For the editing view's cursor tests: the program's named resources registered from the
// source tree, as the program registers them from its own folder at start-up.
#pragma once

#include "platform/forms/cursors.h"

namespace korvo::test {

inline void Register_Program_Resources() {
  platform::install_resource_decoder();
  platform::register_resource_folder(KORVO_SOURCE_DIR "/resources");
}

}  // namespace korvo::test
