// The entry points of libferngate.so: registering and unregistering the folder-tree
// control's class, the factory hosts make it with, and whether any of its objects lives.
// The library's icons join the resource registry as it loads.
#include <strings.h>

#include <cstdint>
#include <string>

#include "foldertree/ferngate.h"
#include "foldertree/tree_icons.h"
#include "foldertree/zan_dirtree.h"
#include "platform/forms/components.h"

namespace {

[[maybe_unused]] const int registered_icons = ferngate::Register_Tree_Icons();

platform::ClassRegistration registration(const char* library_path) {
  platform::ClassRegistration reg;
  reg.clsid = ferngate::kZAN_DirTree_Clsid;
  reg.progid = ferngate::kZAN_DirTree_ProgId;
  reg.version_independent = ferngate::kZAN_DirTree_Version_Independent_ProgId;
  reg.description = ferngate::kZAN_DirTree_Description;
  reg.library_path = library_path;
  return reg;
}

std::string class_key() { return std::string("Software\\Classes\\CLSID\\") + ferngate::kZAN_DirTree_Clsid; }

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer(
    const platform::RegistryApi* api, const char* library_path) {
  try {
    if (!api || !library_path) return platform::E_FAIL;
    if (platform::write_class_registration(*api, registration(library_path)) != platform::S_OK) {
      return platform::SELFREG_E_CLASS;
    }
    // What the class says of itself beyond the registry's common keys.
    const std::string cls = class_key();
    const bool ok = api->RegCreateKey(platform::HKEY_CURRENT_USER, cls + "\\Insertable") == 0 &&
                    api->RegCreateKey(platform::HKEY_CURRENT_USER, cls + "\\Version") == 0 &&
                    api->RegSetValue(platform::HKEY_CURRENT_USER, cls + "\\Version", "",
                                     ferngate::kZAN_DirTree_Version) == 0;
    return ok ? platform::S_OK : platform::SELFREG_E_CLASS;
  } catch (...) {
    return platform::SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer(const platform::RegistryApi* api) {
  try {
    if (!api) return platform::E_FAIL;
    // Its own keys first: the class key cannot go while it has subkeys.
    const std::string cls = class_key();
    for (const char* key : {"\\Insertable", "\\Version"}) api->RegDeleteKey(platform::HKEY_CURRENT_USER, cls + key);
    return platform::remove_class_registration(*api, registration(""));
  } catch (...) {
    return platform::SELFREG_E_CLASS;
  }
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllGetClassObject(const char* clsid,
                                                                                 platform::IClassFactory** factory) {
  try {
    if (!clsid || !factory) return platform::E_FAIL;
    *factory = nullptr;
    if (strcasecmp(clsid, ferngate::kZAN_DirTree_Clsid) != 0) return platform::CLASS_E_CLASSNOTAVAILABLE;
    *factory = new ferngate::ZAN_DirTree_Factory();
    return platform::S_OK;
  } catch (...) {
    return platform::E_FAIL;
  }
}

// True when no tree object lives. The platform keeps libraries loaded for the process; this
// answers whether unloading would be safe.
extern "C" __attribute__((visibility("default"))) bool DllCanUnloadNow() { return ferngate::Live_ZAN_DirTrees() == 0; }
