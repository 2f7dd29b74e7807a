// The entry point of libferngate.so that registers the folder-tree control's class. The
// library's icons join the resource registry as it loads.
#include <cstdint>

#include "foldertree/ferngate_identity.h"
#include "foldertree/tree_icons.h"
#include "platform/forms/components.h"

namespace {

[[maybe_unused]] const int registered_icons = ferngate::Register_Tree_Icons();

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer(
    const platform::RegistryApi* api, const char* library_path) {
  try {
    if (!api || !library_path) return platform::E_FAIL;
    platform::ClassRegistration reg;
    reg.clsid = ferngate::kZAN_DirTree_Clsid;
    reg.progid = ferngate::kZAN_DirTree_ProgId;
    reg.version_independent = ferngate::kZAN_DirTree_Version_Independent_ProgId;
    reg.description = ferngate::kZAN_DirTree_Description;
    reg.library_path = library_path;
    return platform::write_class_registration(*api, reg);
  } catch (...) {
    return platform::SELFREG_E_CLASS;
  }
}
