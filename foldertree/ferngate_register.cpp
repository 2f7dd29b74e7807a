// ferngate-register <library>: registers a control library (by default the folder-tree
// control) in the settings store, so the program can create its controls by class id.
#include <cstdio>

#include "platform/forms/components.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ferngate-register <control library>\n");
    return 2;
  }
  try {
    platform::register_component_library(argv[1]);
  } catch (const platform::ComponentError& error) {
    std::fprintf(stderr, "ferngate-register: %s\n", error.what());
    return 1;
  }
  std::printf("Registered %s\n", argv[1]);
  return 0;
}
