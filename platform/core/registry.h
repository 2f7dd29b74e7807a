// The settings store that stands in for the registry: string values under keys such as
// "Software\Brasko\Korvo", kept in one UTF-8 text file per root. Key and value names compare
// case-blind and keep the case they were first written in; a key exists apart from its values.
//
// HKEY_CURRENT_USER is $XDG_CONFIG_HOME/Brasko/registry (default ~/.config/Brasko/registry).
// HKEY_LOCAL_MACHINE is read-only: the first $XDG_CONFIG_DIRS folder (default /etc/xdg) +
// /Brasko/registry. The environment is read at every call, never cached.
//
// Every call is thread-safe. Writes lock registry.lock beside the file, re-read the file (so
// the writes of several processes merge), write a temporary file, flush it and rename it over
// the old one: a crash or a failed write leaves the previous file whole.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The predefined roots. Results of the calls below: 0 success, 2 key or value missing,
// 5 refused (a read-only root, a missing key for a write, an invalid key name, a failed write).
enum class HKEY : std::uint32_t {};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};

// Creates the key and its missing parents; an existing key is simply opened. 0 or 5.
// A key name is a path of names separated by "\" (empty names are skipped, "" is the root
// itself); each name has 1-255 printable characters, and a path is at most 512 names deep.
std::int32_t RegCreateKey(HKEY root, std::string_view subkey);

// Sets a string value of an existing key (the key is not created here). 0, or 5 when the key
// is missing. Values have no size limit.
std::int32_t RegSetValue(HKEY root, std::string_view subkey, std::string_view name,
                         std::string_view value);

// The value's text; nullopt when the key or the value is missing (or the store is unreadable).
std::optional<std::string> RegQueryValue(HKEY root, std::string_view subkey,
                                         std::string_view name);

// Removes a value: 0, 2 when the key or value is missing, 5 on the read-only root.
std::int32_t RegDeleteValue(HKEY root, std::string_view subkey, std::string_view name);

// Removes a key and its values: 0, 2 when missing, 5 when it still has subkeys (as the
// namesake refuses), for the root itself and on the read-only root.
std::int32_t RegDeleteKey(HKEY root, std::string_view subkey);

// Whether the key exists (the root "" always does).
bool reg_key_exists(HKEY root, std::string_view subkey);

// The program's settings read: the current user's key is opened first, and only when that key
// is missing is the local machine's key of the same path read. A key without the value gives
// "" (with no second look); so does a key missing in both places.
std::string query_user_or_machine_value(std::string_view subkey, std::string_view name);

// The current user's store folder, $XDG_CONFIG_HOME/Brasko (default ~/.config/Brasko),
// without a final "/"; "" when no home can be found. Files the program keeps for the user
// beside the store live here. The folder may not exist yet.
std::string settings_store_folder();

// ---- The file format, as pure functions (used by the store and fuzzed) ----
//
//   KorvoSettings 1
//   [Software\Brasko\Korvo]
//   "name"="value"
//
// Every key has a [path] line, empty keys included; names and values escape \\ \" \r \n \t.
// Reading decodes invalid UTF-8 as Windows-1252, accepts CR LF, blanks around the line and
// around "=", and skips every malformed line (a value line after a malformed key line or
// before any key line is skipped too).

struct SettingsValue {
  std::string name;  // as first written
  std::string data;
  friend bool operator==(const SettingsValue&, const SettingsValue&) = default;
};

struct SettingsKey {
  std::string path;                             // as first written; "" is the root
  std::map<std::string, SettingsValue> values;  // by case-folded name
  friend bool operator==(const SettingsKey&, const SettingsKey&) = default;
};

// Keys by case-folded path. A key's parents are always present.
using SettingsTree = std::map<std::string, SettingsKey>;

SettingsTree parse_settings_file(std::string_view bytes);
std::string format_settings_file(const SettingsTree& tree);

}  // namespace platform
