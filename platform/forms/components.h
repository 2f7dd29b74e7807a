// The component registry: controls that live in plugin libraries, registered in the settings
// store by class id and made by class id.
//
// A plugin library exports these entry points (extern "C", catching everything below them):
//   int32_t DllRegisterServer(const platform::RegistryApi* api, const char* library_path);
//   int32_t DllUnregisterServer(const platform::RegistryApi* api);   (optional)
//   int32_t DllGetClassObject(const char* clsid, platform::IClassFactory** factory);
// Registration writes, under Software\Classes of the current user's settings:
//   CLSID\{id}                 "" = description, and the empty keys Control and Programmable
//   CLSID\{id}\InprocServer32  "" = the library's path, "ThreadingModel" = "Apartment"
//   CLSID\{id}\ProgID and \VersionIndependentProgID
//   <ProgID>\CLSID, <version-independent ProgID>\CLSID and \CurVer
// CreateObject looks the class up, loads the library with dlopen and asks its factory for the
// object. Every failure throws ComponentError naming what is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/registry.h"

namespace platform {

// HRESULT values of the entry points.
inline constexpr std::int32_t S_OK = 0;
inline constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t CLASS_E_CLASSNOTAVAILABLE = static_cast<std::int32_t>(0x80040111u);
inline constexpr std::int32_t SELFREG_E_CLASS = static_cast<std::int32_t>(0x80040201u);

class ComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings-store calls handed to a library's DllRegisterServer, so the library writes
// through the host's one store.
struct RegistryApi {
  std::int32_t (*RegCreateKey)(HKEY root, std::string_view subkey);
  std::int32_t (*RegSetValue)(HKEY root, std::string_view subkey, std::string_view name,
                              std::string_view value);
  std::optional<std::string> (*RegQueryValue)(HKEY root, std::string_view subkey,
                                              std::string_view name);
  std::int32_t (*RegDeleteKey)(HKEY root, std::string_view subkey);
};
const RegistryApi& registry_api();

// The base of every object a plugin makes; the host asks it for its interfaces with
// query<I>().
class Component {
 public:
  virtual ~Component() = default;
  // The object's window (null for objects without one).
  virtual HWND hWnd() const { return nullptr; }
};

class IClassFactory {
 public:
  virtual ~IClassFactory() = default;
  // A new object whose window (if it has one) is a child of parent; null on failure.
  virtual Component* CreateInstance(HWND parent) = 0;
};

// A class as its library registers it.
struct ClassRegistration {
  std::string clsid;                 // "{8-4-4-4-12 hex}"
  std::string progid;                // "Library.Class.1"
  std::string version_independent;   // "Library.Class"
  std::string description;
  std::string library_path;
};
// The keys and values of one class (see above), written through api. S_OK or SELFREG_E_CLASS.
std::int32_t write_class_registration(const RegistryApi& api, const ClassRegistration& reg);

// Removes what write_class_registration wrote for the class (subkeys before their keys, as
// RegDeleteKey refuses a key that has some): S_OK when none of those keys is left, keys that
// were not there included; SELFREG_E_CLASS when one stays (a key the library added beneath
// them and did not remove first, or a store that cannot be written).
std::int32_t remove_class_registration(const RegistryApi& api, const ClassRegistration& reg);

// The registered library of a class id (case-blind), or nullopt.
std::optional<std::string> registered_library(std::string_view clsid);
// The class id a ProgID (or version-independent ProgID) names, or nullopt.
std::optional<std::string> CLSIDFromProgID(std::string_view progid);

// Makes an object of the class, with its window inside parent. A class that is not registered,
// a library that will not load, a library without DllGetClassObject or that does not make the
// class, or a factory that fails: ComponentError saying which. The library stays loaded for
// the rest of the process (windows and sinks may still refer to its code).
std::shared_ptr<Component> CreateObject(std::string_view clsid, HWND parent);

template <class I>
std::shared_ptr<I> query(const std::shared_ptr<Component>& object) {
  return std::dynamic_pointer_cast<I>(object);
}

// Registers a library: loads it and calls its DllRegisterServer with its absolute path.
// A missing library or entry point, or a failing registration, throws ComponentError.
void register_component_library(std::string_view library_path);

// Unregisters a library: loads it and calls its DllUnregisterServer. A missing library or
// entry point, or a failing unregistration, throws ComponentError.
void unregister_component_library(std::string_view library_path);

// The connection point of an object's events: sinks are told every event in the order they
// were connected. Events raised while one is being told reach the sinks connected when it
// began, except those disconnected before their turn.
template <class Sink>
class ConnectionPoint {
 public:
  // A cookie above 0, or 0 for a null sink.
  std::uint32_t Advise(Sink* sink) {
    if (!sink) return 0;
    auto entry = std::make_shared<Entry>(Entry{++last_cookie_, sink});
    entries_.push_back(std::move(entry));
    return last_cookie_;
  }
  // False for a cookie that is not connected.
  bool Unadvise(std::uint32_t cookie) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->cookie == cookie) {
        (*it)->sink = nullptr;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  template <class F>
  void fire(F&& tell) const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->sink) tell(*entry->sink);
    }
  }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint32_t cookie;
    Sink* sink;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint32_t last_cookie_ = 0;
};

}  // namespace platform
