/*
 * Registers component libraries, finds the library of a class and makes objects from it.
 * Registration loads the library and calls its entry point with a table of registry functions,
 * through which it can write its keys; write_class_registration and remove_class_registration do
 * that work for one class. CreateObject goes the other way: class id to library path in the
 * registry, path to loaded library, then class factory to object. Writes and deletions made here
 * go to the current user's keys, while lookups fall back to the machine's.
 */
#include "platform/forms/components.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/registry.h"

namespace platform {

namespace {

constexpr std::string_view kClasses = "Software\\Classes\\";
// What RegDeleteKey answers for a key that is not there.
constexpr std::int32_t kKeyNotFound = 2;

using RegisterFn = std::int32_t (*)(const RegistryApi*, const char*);
using UnregisterFn = std::int32_t (*)(const RegistryApi*);
using GetClassObjectFn = std::int32_t (*)(const char*, IClassFactory**);

// The user's value wins over the machine's. An empty value counts as found, so it hides the
// machine's one, and the callers then report nothing.
std::optional<std::string> read_class_value(const std::string& key, std::string_view name) {
  if (auto v = RegQueryValue(HKEY_CURRENT_USER, key, name)) return v;
  return RegQueryValue(HKEY_LOCAL_MACHINE, key, name);
}

// Loaded libraries by path; they stay loaded for the process.
void* load_library(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, void*> loaded;
  // Held across dlopen as well, so two threads asking for the same path cannot both load it and
  // add it.
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, and not at a
  // later call. RTLD_LOCAL keeps a library's symbols out of the lookups of those loaded after it;
  // they all export the same entry point names.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror may return null, which must not be appended to a string.
    const char* why = dlerror();
    throw ComponentError("cannot load the component library " + path + ": " +
                         (why ? why : "unknown reason"));
  }
  loaded.emplace(path, lib);
  return lib;
}

// dlsym knows nothing of signatures, so `Fn` must match what the library really exports under
// `name`; nothing checks it.
template <class Fn>
Fn entry_point(void* lib, const std::string& path, const char* name) {
  dlerror();
  void* sym = dlsym(lib, name);
  if (!sym) throw ComponentError("the component library " + path + " has no entry point " + name);
  return reinterpret_cast<Fn>(sym);
}

// The key is created before its value is set; true means both calls returned 0. An empty `name`
// stands for the key's default value.
bool set(const RegistryApi& api, const std::string& key, std::string_view name,
         std::string_view value) {
  return api.RegCreateKey(HKEY_CURRENT_USER, key) == 0 &&
         api.RegSetValue(HKEY_CURRENT_USER, key, name, value) == 0;
}

}  // namespace

const RegistryApi& registry_api() {
  // A static object, so a library may keep the pointer it is given for as long as the process
  // runs.
  static const RegistryApi api{&RegCreateKey, &RegSetValue, &RegQueryValue, &RegDeleteKey};
  return api;
}

std::int32_t write_class_registration(const RegistryApi& api, const ClassRegistration& reg) {
  if (reg.clsid.empty() || reg.library_path.empty()) return SELFREG_E_CLASS;
  const std::string cls = std::string(kClasses) + "CLSID\\" + reg.clsid;
  // The && chains stop at the first failure and leave the keys already written in place.
  // remove_class_registration can clear such a partial set, because it accepts missing keys.
  bool ok = set(api, cls, "", reg.description) &&
            api.RegCreateKey(HKEY_CURRENT_USER, cls + "\\Control") == 0 &&
            api.RegCreateKey(HKEY_CURRENT_USER, cls + "\\Programmable") == 0 &&
            set(api, cls + "\\InprocServer32", "", reg.library_path) &&
            set(api, cls + "\\InprocServer32", "ThreadingModel", "Apartment");
  if (ok && !reg.progid.empty()) {
    const std::string prog = std::string(kClasses) + reg.progid;
    // Links both ways: the class names its ProgID, and the ProgID's CLSID key, which
    // CLSIDFromProgID reads, names the class.
    ok = set(api, cls + "\\ProgID", "", reg.progid) && set(api, prog, "", reg.description) &&
         set(api, prog + "\\CLSID", "", reg.clsid);
  }
  if (ok && !reg.version_independent.empty()) {
    const std::string vi = std::string(kClasses) + reg.version_independent;
    // CurVer leads from the name without a version to the current one, so it is written only when
    // there is a ProgID to point to.
    ok = set(api, cls + "\\VersionIndependentProgID", "", reg.version_independent) &&
         set(api, vi, "", reg.description) && set(api, vi + "\\CLSID", "", reg.clsid) &&
         (reg.progid.empty() || set(api, vi + "\\CurVer", "", reg.progid));
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

std::int32_t remove_class_registration(const RegistryApi& api, const ClassRegistration& reg) {
  if (reg.clsid.empty()) return SELFREG_E_CLASS;
  const std::string cls = std::string(kClasses) + "CLSID\\" + reg.clsid;
  // Subkeys come before the key that holds them, so that no key is deleted while its listed
  // subkeys remain.
  std::vector<std::string> keys = {cls + "\\Control", cls + "\\Programmable", cls + "\\InprocServer32",
                                   cls + "\\ProgID", cls + "\\VersionIndependentProgID", cls};
  if (!reg.progid.empty()) {
    const std::string prog = std::string(kClasses) + reg.progid;
    keys.insert(keys.end(), {prog + "\\CLSID", prog});
  }
  if (!reg.version_independent.empty()) {
    const std::string vi = std::string(kClasses) + reg.version_independent;
    keys.insert(keys.end(), {vi + "\\CLSID", vi + "\\CurVer", vi});
  }
  // One failed deletion does not end the loop: the remaining keys are still tried, and the failure
  // shows only in the result.
  bool all_gone = true;
  for (const std::string& key : keys) {
    // A key that was never written (or is gone already) counts as removed.
    const std::int32_t result = api.RegDeleteKey(HKEY_CURRENT_USER, key);
    if (result != 0 && result != kKeyNotFound) all_gone = false;
  }
  return all_gone ? S_OK : SELFREG_E_CLASS;
}

std::optional<std::string> registered_library(std::string_view clsid) {
  auto path = read_class_value(std::string(kClasses) + "CLSID\\" + std::string(clsid) +
                                   "\\InprocServer32",
                               "");
  // An empty path names no library, so it counts as not registered.
  if (path && path->empty()) return std::nullopt;
  return path;
}

// Accepts either form of the name, since registration writes a CLSID key under both the versioned
// and the version-independent one.
std::optional<std::string> CLSIDFromProgID(std::string_view progid) {
  if (progid.empty()) return std::nullopt;
  auto id = read_class_value(std::string(kClasses) + std::string(progid) + "\\CLSID", "");
  if (id && id->empty()) return std::nullopt;
  return id;
}

std::shared_ptr<Component> CreateObject(std::string_view clsid, HWND parent) {
  // A string of its own, because a string_view need not end in the 0 byte that the library's const
  // char* parameter expects.
  const std::string id(clsid);
  const auto path = registered_library(id);
  if (!path) {
    throw ComponentError("the class " + id +
                         " is not registered (no library is named for it in the settings)");
  }
  void* lib = load_library(*path);
  auto get = entry_point<GetClassObjectFn>(lib, *path, "DllGetClassObject");
  IClassFactory* factory = nullptr;
  const std::int32_t hr = get(id.c_str(), &factory);
  // Both are checked, so a library that reports success without supplying a factory is refused
  // too.
  if (hr != S_OK || !factory) {
    throw ComponentError("the component library " + *path + " does not make the class " + id);
  }
  // Takes the factory over at once, so it is deleted on each way out, also when the throw below is
  // taken.
  std::unique_ptr<IClassFactory> owned(factory);
  Component* object = owned->CreateInstance(parent);
  if (!object) {
    throw ComponentError("the component library " + *path + " could not make an object of " +
                         id);
  }
  // The object's code lies in the library, which load_library never closes, so the last owner may
  // release it at any time.
  return std::shared_ptr<Component>(object);
}

void register_component_library(std::string_view library_path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(std::string(library_path), ec);
  // The library is handed this path to register, so it should not depend on the working directory:
  // libs/../a.so under /opt/app becomes /opt/app/a.so. If no absolute path can be made, the given
  // one is used.
  const std::string path = ec ? std::string(library_path) : abs.lexically_normal().string();
  // With `ec` a failed check returns false and does not throw, so it too ends in the
  // ComponentError below.
  if (!std::filesystem::exists(path, ec)) {
    throw ComponentError("the component library " + path + " does not exist");
  }
  void* lib = load_library(path);
  auto reg = entry_point<RegisterFn>(lib, path, "DllRegisterServer");
  if (reg(&registry_api(), path.c_str()) != S_OK) {
    throw ComponentError("the component library " + path + " failed to register itself");
  }
}

void unregister_component_library(std::string_view library_path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(std::string(library_path), ec);
  const std::string path = ec ? std::string(library_path) : abs.lexically_normal().string();
  if (!std::filesystem::exists(path, ec)) {
    throw ComponentError("the component library " + path + " does not exist");
  }
  // The library removes its own keys, so it has to be loadable even to be unregistered; it stays
  // loaded afterwards.
  void* lib = load_library(path);
  auto unreg = entry_point<UnregisterFn>(lib, path, "DllUnregisterServer");
  if (unreg(&registry_api()) != S_OK) {
    throw ComponentError("the component library " + path + " failed to unregister itself");
  }
}

}  // namespace platform
