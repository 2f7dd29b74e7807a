// Where a test finds the files of the checkout it was built from and of that build: fixtures
// under the source tree, built libraries, plugins and helper programs under the build tree.
//
// The two roots are compiled into one small file the build writes (korvo_build_tree), never
// into a test's own object: an object that carries no path of its checkout is the same in
// every clone, so a clean clone in another folder takes it from the compiler cache.
#pragma once

#include <string>
#include <string_view>

namespace platform::test {

// The source root joined with `relative` ("" gives the root itself). `relative` may start
// with "/" or not; nothing is checked on the disk.
std::string source_path(std::string_view relative = {});

// The same for the build root (CMake's binary folder of the whole project).
std::string build_path(std::string_view relative = {});

}  // namespace platform::test
