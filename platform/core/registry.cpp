#include "platform/core/registry.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/text.h"

namespace platform {
namespace {

constexpr std::int32_t kSuccess = 0;
constexpr std::int32_t kNotFound = 2;
constexpr std::int32_t kAccessDenied = 5;

// The namesake's own limits on key names. They also keep a hostile file from making the
// parser build millions of ever longer parent paths out of one long line.
constexpr std::size_t kMaxKeyNameChars = 255;
constexpr std::size_t kMaxKeyDepth = 512;

constexpr std::string_view kHeader = "KorvoSettings 1";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// ---- Key paths ----

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The names of a key path; nullopt when a name holds a control character or breaks a limit.
std::optional<std::vector<std::string_view>> split_key_path(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    for (const char c : name) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) return std::nullopt;
    }
    if (text::length(name) > kMaxKeyNameChars || names.size() == kMaxKeyDepth) return std::nullopt;
    names.push_back(name);
  }
  return names;
}

// The tree's lookup string for a key path: the folded names joined by "\".
std::string folded_path(const std::vector<std::string_view>& names) {
  std::string folded;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) folded += '\\';
    folded += text::case_fold(names[i]);
  }
  return folded;
}

// Opens the key, creating it and its parents with the given names where missing; existing
// keys keep the case they were first written in.
SettingsKey& add_key(SettingsTree& tree, const std::vector<std::string_view>& names) {
  if (names.empty()) return tree[std::string()];
  std::string folded;
  std::string stored;
  SettingsKey* key = nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) folded += '\\';
    folded += text::case_fold(names[i]);
    auto [it, inserted] = tree.try_emplace(folded);
    if (inserted) it->second.path = i == 0 ? std::string(names[i]) : stored + '\\' + std::string(names[i]);
    stored = it->second.path;
    key = &it->second;
  }
  return *key;
}

void set_value(SettingsKey& key, std::string_view name, std::string data) {
  auto [it, inserted] = key.values.try_emplace(text::case_fold(name));
  if (inserted) it->second.name = std::string(name);
  it->second.data = std::move(data);
}

// ---- Lines of the file ----

bool read_quoted(std::string_view line, std::size_t& i, std::string& out) {
  if (i >= line.size() || line[i] != '"') return false;
  ++i;
  while (i < line.size()) {
    const char c = line[i++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= line.size()) return false;
    switch (line[i++]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: return false;
    }
  }
  return false;  // no closing quote
}

// "name"="value" with optional blanks around "=" (the line itself is already trimmed).
bool parse_value_line(std::string_view line, std::string& name, std::string& data) {
  std::size_t i = 0;
  if (!read_quoted(line, i, name)) return false;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (!read_quoted(line, i, data)) return false;
  return i == line.size();
}

void append_quoted(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
}

// Text handed in by callers is UTF-8 by the program's rule; anything else is read as
// Windows-1252 here, so a value reads back as it will after the file is parsed again.
std::string as_utf8(std::string_view s) {
  if (text::is_valid_utf8(s)) return std::string(s);
  // decode_text drops one leading BOM; putting one in front keeps a caller's own.
  std::string with_bom(kBom);
  with_bom += s;
  return text::decode_text(with_bom);
}

// ---- Files ----

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now, reporting the error that close may give for delayed writes.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::mutex& store_mutex() {
  static std::mutex mutex;
  return mutex;
}

// The absolute folder named by an environment variable, or "".
std::string env_folder(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string home_folder() {
  std::string home = env_folder("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

// The folder of the current user's store, or "" when no home can be found.
std::string user_folder() {
  std::string config = env_folder("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = home_folder();
    if (home.empty()) return {};
    config = home + "/.config";
  }
  return config + "/Brasko";
}

std::string machine_file() {
  std::string first;
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
    const std::string_view list(dirs);
    std::size_t start = 0;
    while (start <= list.size() && first.empty()) {
      std::size_t end = list.find(':', start);
      if (end == std::string_view::npos) end = list.size();
      const std::string_view entry = list.substr(start, end - start);
      if (!entry.empty() && entry.front() == '/') first = entry;
      start = end + 1;
    }
  }
  if (first.empty()) first = "/etc/xdg";
  return first + "/Brasko/registry";
}

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult read_whole_file(const std::string& path, std::string& bytes) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::kFailed;
  // The size is only a hint: the loop reads to the end, however long the file has become.
  const auto hint = static_cast<std::uint64_t>(st.st_size);
  if (hint > bytes.max_size()) return ReadResult::kFailed;
  try {
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(hint));
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return ReadResult::kFailed;
      }
      if (n == 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

// The store in a file: an empty tree when the file does not exist, nullopt when it cannot be
// read (a write must then leave it alone rather than replace what it could not see).
std::optional<SettingsTree> load(const std::string& path) {
  std::string bytes;
  switch (read_whole_file(path, bytes)) {
    case ReadResult::kMissing: return SettingsTree{};
    case ReadResult::kFailed: return std::nullopt;
    case ReadResult::kRead: break;
  }
  try {
    return parse_settings_file(bytes);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool make_folders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st{};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Replaces the file with the tree: a temporary file beside it, flushed, then renamed over it.
bool save(const std::string& folder, const std::string& file, const SettingsTree& tree) {
  const std::string content = format_settings_file(tree);
  std::string temp = folder + "/registry.tmp.XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.ok()) return false;
  const bool written = write_all(fd.get(), content) && ::fsync(fd.get()) == 0;
  if (!fd.close() || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is done and the data is on disk; syncing the folder makes the new name
  // durable too. Some file systems refuse to sync a folder, which loses nothing written.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
  return true;
}

struct Change {
  std::int32_t result = kSuccess;
  bool changed = false;
};

// Runs a change on the current user's store under the process mutex and the file lock, on the
// file as it is now, and writes it back when something changed.
template <class Fn>
std::int32_t change_user_store(Fn&& fn) {
  std::lock_guard guard(store_mutex());
  const std::string folder = user_folder();
  if (folder.empty() || !make_folders(folder)) return kAccessDenied;
  const std::string lock_path = folder + "/registry.lock";
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock.ok()) return kAccessDenied;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return kAccessDenied;
  }
  const std::string file = folder + "/registry";
  std::optional<SettingsTree> tree = load(file);
  if (!tree) return kAccessDenied;
  try {
    const Change change = fn(*tree);
    if (change.changed && !save(folder, file, *tree)) return kAccessDenied;
    return change.result;
  } catch (const std::bad_alloc&) {
    return kAccessDenied;
  }
}

std::string file_of(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return machine_file();
  if (root == HKEY_CURRENT_USER) {
    const std::string folder = user_folder();
    return folder.empty() ? std::string() : folder + "/registry";
  }
  return {};
}

// Reads the root's store under the process mutex (the renames keep every read whole).
std::optional<SettingsTree> load_root(HKEY root) {
  const std::string file = file_of(root);
  if (file.empty()) return std::nullopt;
  return load(file);
}

const SettingsKey* find_key(const SettingsTree& tree, std::string_view subkey) {
  const auto names = split_key_path(subkey);
  if (!names) return nullptr;
  const auto it = tree.find(folded_path(*names));
  if (it != tree.end()) return &it->second;
  static const SettingsKey kEmptyRoot;
  return names->empty() ? &kEmptyRoot : nullptr;
}

const SettingsValue* find_value(const SettingsKey& key, std::string_view name) {
  const auto it = key.values.find(text::case_fold(as_utf8(name)));
  return it == key.values.end() ? nullptr : &it->second;
}

}  // namespace

// ---- The file format ----

SettingsTree parse_settings_file(std::string_view bytes) {
  const std::string text = text::decode_text(bytes);
  const std::string_view all(text);
  SettingsTree tree;
  SettingsKey* current = nullptr;
  bool first_line = true;
  for (std::size_t pos = 0; pos < all.size();) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trim_blanks(line);
    if (std::exchange(first_line, false) && line == kHeader) continue;
    if (line.empty()) continue;
    if (line.front() == '[') {
      const auto names = line.size() >= 2 && line.back() == ']'
                             ? split_key_path(line.substr(1, line.size() - 2))
                             : std::nullopt;
      current = names ? &add_key(tree, *names) : nullptr;
      continue;
    }
    std::string name, data;
    if (current && parse_value_line(line, name, data)) set_value(*current, name, std::move(data));
  }
  return tree;
}

std::string format_settings_file(const SettingsTree& tree) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [folded, key] : tree) {
    out += '[';
    out += key.path;
    out += "]\n";
    for (const auto& [folded_name, value] : key.values) {
      append_quoted(out, value.name);
      out += '=';
      append_quoted(out, value.data);
      out += '\n';
    }
  }
  return out;
}

// ---- The store ----

std::int32_t RegCreateKey(HKEY root, std::string_view subkey) {
  if (root != HKEY_CURRENT_USER) return kAccessDenied;
  const std::string path = as_utf8(subkey);
  const auto names = split_key_path(path);
  if (!names) return kAccessDenied;
  return change_user_store([&](SettingsTree& tree) {
    // The root always exists and needs no line of its own.
    if (names->empty() || tree.contains(folded_path(*names))) return Change{};
    add_key(tree, *names);
    return Change{kSuccess, true};
  });
}

std::int32_t RegSetValue(HKEY root, std::string_view subkey, std::string_view name,
                         std::string_view value) {
  if (root != HKEY_CURRENT_USER) return kAccessDenied;
  const std::string path = as_utf8(subkey);
  const auto names = split_key_path(path);
  if (!names) return kAccessDenied;
  return change_user_store([&](SettingsTree& tree) {
    if (!names->empty() && !tree.contains(folded_path(*names))) return Change{kAccessDenied, false};
    set_value(add_key(tree, *names), as_utf8(name), as_utf8(value));
    return Change{kSuccess, true};
  });
}

std::optional<std::string> RegQueryValue(HKEY root, std::string_view subkey,
                                         std::string_view name) {
  std::lock_guard guard(store_mutex());
  try {
    const auto tree = load_root(root);
    if (!tree) return std::nullopt;
    const SettingsKey* key = find_key(*tree, as_utf8(subkey));
    const SettingsValue* value = key ? find_value(*key, name) : nullptr;
    if (!value) return std::nullopt;
    return value->data;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::int32_t RegDeleteValue(HKEY root, std::string_view subkey, std::string_view name) {
  if (root != HKEY_CURRENT_USER) return kAccessDenied;
  const std::string path = as_utf8(subkey);
  const auto names = split_key_path(path);
  if (!names) return kNotFound;
  return change_user_store([&](SettingsTree& tree) {
    const auto key = tree.find(folded_path(*names));
    if (key == tree.end() || key->second.values.erase(text::case_fold(as_utf8(name))) == 0) {
      return Change{kNotFound, false};
    }
    return Change{kSuccess, true};
  });
}

std::int32_t RegDeleteKey(HKEY root, std::string_view subkey) {
  if (root != HKEY_CURRENT_USER) return kAccessDenied;
  const std::string path = as_utf8(subkey);
  const auto names = split_key_path(path);
  if (!names) return kNotFound;
  if (names->empty()) return kAccessDenied;
  return change_user_store([&](SettingsTree& tree) {
    const std::string folded = folded_path(*names);
    const auto key = tree.find(folded);
    if (key == tree.end()) return Change{kNotFound, false};
    // Subkeys sort right after their parent's "folded\" prefix.
    const auto next = tree.lower_bound(folded + '\\');
    if (next != tree.end() && next->first.starts_with(folded + '\\')) return Change{kAccessDenied, false};
    tree.erase(key);
    return Change{kSuccess, true};
  });
}

bool reg_key_exists(HKEY root, std::string_view subkey) {
  std::lock_guard guard(store_mutex());
  try {
    const auto tree = load_root(root);
    return tree && find_key(*tree, as_utf8(subkey)) != nullptr;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string query_user_or_machine_value(std::string_view subkey, std::string_view name) {
  std::lock_guard guard(store_mutex());
  try {
    const std::string path = as_utf8(subkey);
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      const auto tree = load_root(root);
      if (!tree) continue;  // an unreadable store is a key that will not open
      if (const SettingsKey* key = find_key(*tree, path)) {
        const SettingsValue* value = find_value(*key, name);
        return value ? value->data : std::string();
      }
    }
  } catch (const std::bad_alloc&) {
  }
  return {};
}

std::string settings_store_folder() { return user_folder(); }

}  // namespace platform
