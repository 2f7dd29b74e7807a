// ferngate-register <library>: registers a control library (by default the folder-tree
// control) in the settings store, so the program can create its controls by class id.
// ferngate-register -u <library>: removes what the library registered.
#include <cstdio>
#include <cstring>

#include "platform/forms/components.h"

int main(int argc, char** argv) {
  const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
  if (argc != 2 && !unregister) {
    std::fprintf(stderr, "usage: ferngate-register [-u] <control library>\n");
    return 2;
  }
  const char* library = argv[argc - 1];
  try {
    if (unregister) {
      platform::unregister_component_library(library);
    } else {
      platform::register_component_library(library);
    }
  } catch (const platform::ComponentError& error) {
    std::fprintf(stderr, "ferngate-register: %s\n", error.what());
    return 1;
  }
  std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", library);
  return 0;
}
