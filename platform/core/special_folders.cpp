/*
 * Derives folder paths from the environment, the password database and the user's user-dirs.dirs.
 * The home folder is settled first, since the configuration path, the "$HOME" values and the
 * fallbacks build on it. A setting that is missing or unusable yields no value, and the caller
 * then takes the default name under home. The trash lookup and the folder lookup call each other,
 * but the trash asks back only for Home, so the calls end.
 */
#include "platform/core/special_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/core/shell_paths.h"

namespace platform::shell {

using detail::Fd;
using detail::join;
using detail::strip_trailing_slashes;

namespace {

// The value of one XDG_*_DIR line of user-dirs.dirs: "$HOME/rel" or "/abs", in quotes.
std::optional<std::string> user_dir_value(std::string_view value, const std::string& home) {
  std::string text;
  if (!value.empty() && value.front() == '"') {
    std::size_t i = 1;
    for (; i < value.size() && value[i] != '"'; ++i) {
      // A backslash is dropped and the character after it kept as it is, so an escaped quote does
      // not end the value.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      text += value[i];
    }
    if (i >= value.size()) return std::nullopt;  // no closing quote
  } else {
    text = value.substr(0, value.find_first_of(" \t#"));
  }
  // "$HOME" must stand as a whole component: with home /home/u, "$HOME/Docs" gives /home/u/Docs,
  // while "$HOMES/Docs" stays unexpanded and is refused as not absolute.
  if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
    text = home + text.substr(5);
  } else if (text.empty() || text.front() != '/') {
    return std::nullopt;
  }
  return strip_trailing_slashes(text);
}

std::optional<std::string> user_dir(std::string_view key, const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config && config[0] == '/' ? std::string(config) : home + "/.config";
  Fd fd(::open((folder + "/user-dirs.dirs").c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  // The file is a dozen lines; a huge one is not this file.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20)) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // One read may return less than asked, so reading goes on until the size is reached, the file
  // ends early or an error comes.
  while (got < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the zero bytes left when less was read than the size promised.
  text.resize(got);

  std::optional<std::string> found;  // the last assignment wins, as in the shell
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The size test comes first so that line[key.size()] exists; "=" must follow the key directly,
    // so a longer key with the same start does not match.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') {
      continue;
    }
    // An unusable later value leaves an earlier good one in force.
    if (auto value = user_dir_value(line.substr(key.size() + 1), home)) found = std::move(value);
  }
  return found;
}

}  // namespace

std::string special_folder(SpecialFolder which) {
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
    home = env;
  } else {
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The entry's strings lie in this buffer, so pw_dir is copied into home while it still exists.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      home = found->pw_dir;
    }
  }
  home = home.empty() ? std::string("/") : strip_trailing_slashes(home);
  switch (which) {
    case SpecialFolder::Home:
      return home;
    case SpecialFolder::Desktop:
      return user_dir("XDG_DESKTOP_DIR", home).value_or(join(home, "Desktop"));
    case SpecialFolder::Documents:
      return user_dir("XDG_DOCUMENTS_DIR", home).value_or(join(home, "Documents"));
    case SpecialFolder::Trash:
      return home_trash() + "/files";
  }
  return home;
}

std::string home_trash() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string base = data && data[0] == '/'
                               ? strip_trailing_slashes(data)
                               : join(special_folder(SpecialFolder::Home), ".local/share");
  return join(base, "Trash");
}

}  // namespace platform::shell
