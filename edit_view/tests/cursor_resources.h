// For the editing view's cursor tests: the program's named resources registered from the
// source tree, as the program registers them from its own folder at start-up.
#pragma once

#include "platform/forms/cursors.h"
#include "platform/core/testing/build_tree.h"

namespace korvo::test {

inline void Register_Program_Resources() {
  platform::install_resource_decoder();
  platform::register_resource_folder(platform::test::source_path("/resources"));
}

}  // namespace korvo::test
