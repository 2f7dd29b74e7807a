#include "scripts/write_rules/write_rules.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "scripts/include_rules/include_rules.h"
#include "scripts/write_rules/code_words.h"

namespace write_rules {
namespace {

bool Starts_With(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Ends_With(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

template <typename List>
bool Among(const List& list, std::string_view item) {
  return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// Types whose every mention writes or can write a file.
constexpr std::string_view Writing_Types[] = {
    "ofstream",      "wofstream",    "basic_ofstream",     "fstream",       "wfstream",
    "basic_fstream", "filebuf",      "wfilebuf",           "basic_filebuf", "QSaveFile",
    "QPdfWriter",    "QImageWriter", "QTextDocumentWriter"};

// Functions whose every call changes the file system: writes, renames, links, copies or
// creates a file, removes one, makes a folder, or changes a file's mode or times.
constexpr std::string_view Writing_Calls[] = {
    // Renames and links.
    "rename", "renameat", "renameat2", "link", "linkat", "symlink", "symlinkat",
    // The standard library's copies, links and sizes.
    "copy_file", "copy_symlink", "create_symlink", "create_hard_link", "create_directory_symlink",
    "resize_file",
    // Files made or cut.
    "truncate", "creat", "tmpfile", "mkstemp", "mkostemp", "mkstemps", "mkostemps",
    // The platform's files opened for writing, the image library's saves by file name.
    "create_always", "open_existing_write", "Save_Bitmap_To_File", "Save_Bitmap", "Save_Jpeg_Texts",
    // Removals.
    "unlink", "unlinkat", "rmdir", "remove_all",
    // Folders made.
    "mkdir", "mkdirat", "create_directory", "create_directories",
    // Modes and times.
    "chmod", "fchmod", "fchmodat", "utime", "utimes", "utimensat", "futimens", "futimes", "lutimes",
    // Qt's, static or (see Member_Changes) by member.
    "removeRecursively", "rmpath", "mkpath", "moveToTrash", "setPermissions", "setFileTime"};

// Members whose every call changes the file system: Qt's files and folders rename, link,
// remove, make folders and set modes and times so. No container or string has these.
constexpr std::string_view Member_Changes[] = {
    "rename",      "link",           "rmdir",      "mkdir", "mkpath", "rmpath", "removeRecursively",
    "moveToTrash", "setPermissions", "setFileTime"};
// Qt's files and folders, whose member remove() removes a file: told from a list's or a
// string's remove(x) by the object it is reached on.
constexpr std::string_view Qt_File_Objects[] = {"QFile", "QDir", "QTemporaryFile", "QSaveFile"};

// Calls that write as their mode says: fopen's mode string, open's flags.
constexpr std::string_view Fopen_Calls[] = {"fopen", "fopen64", "freopen"};
constexpr std::string_view Open_Calls[] = {"open", "open64", "openat", "openat2"};
constexpr std::string_view Writing_Flags[] = {"O_WRONLY", "O_RDWR",   "O_CREAT",
                                              "O_TRUNC",  "O_APPEND", "O_TMPFILE"};

// Open modes that write, by the qualifiers they are written with.
constexpr std::string_view Qt_Writing_Modes[] = {"WriteOnly", "ReadWrite", "Append", "Truncate",
                                                 "NewOnly"};
constexpr std::string_view Qt_Mode_Owners[] = {
    "QIODevice::", "QIODeviceBase::", "QFile::", "OpenModeFlag::"};
constexpr std::string_view Stream_Writing_Modes[] = {"out", "app", "trunc"};
constexpr std::string_view Stream_Mode_Owners[] = {"ios::", "ios_base::"};
// The owners of a copy that copies files: std::filesystem's (not std::copy), Qt's.
constexpr std::string_view File_Copy_Owners[] = {"fs::", "filesystem::", "QFile::"};
// Qt's pictures that save to a file by name.
constexpr std::string_view Image_Owners[] = {"QImage::", "QPixmap::", "QPicture::"};

// Words before a name that make it a call, not a declaration: `return rename(...)`.
constexpr std::string_view Keywords_Before_Calls[] = {
    "return", "co_return", "co_await", "co_yield", "throw", "else", "do",
    "case",   "not",       "and",      "or",       "xor",   "new",  "delete"};

template <typename List>
bool Qualified_By(std::string_view qualifier, const List& owners) {
  return std::any_of(std::begin(owners), std::end(owners),
                     [&](std::string_view owner) { return Ends_With(qualifier, owner); });
}

// Whether the quote at `at` opens a raw string: the word before it is R with an encoding
// prefix or none.
bool Raw_String_Prefix(std::string_view text, std::size_t at) {
  std::size_t word = at;
  while (word > 0 && Word_Char(text[word - 1])) --word;
  constexpr std::string_view Prefixes[] = {"R", "u8R", "uR", "UR", "LR"};
  return Among(Prefixes, text.substr(word, at - word));
}

}  // namespace

std::string Bare(std::string_view text) {
  std::string bare(text);
  const auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < bare.size(); ++i) {
      if (bare[i] != '\n') bare[i] = ' ';
    }
  };
  bool line_start = true;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      line_start = true;
      ++i;
      continue;
    }
    if (line_start && c == '#') {
      std::size_t at = text.find_first_not_of(" \t", i + 1);
      if (at != std::string_view::npos && Starts_With(text.substr(at), "include")) {
        const std::size_t end = std::min(text.find('\n', i), text.size());
        blank(i, end);
        i = end;
        continue;
      }
    }
    if (!std::isspace(static_cast<unsigned char>(c))) line_start = false;
    if (text.substr(i, 2) == "//") {
      const std::size_t end = std::min(text.find('\n', i), text.size());
      blank(i, end);
      i = end;
    } else if (text.substr(i, 2) == "/*") {
      const std::size_t close = text.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
      blank(i, end);
      i = end;
    } else if (c == '"' && Raw_String_Prefix(text, i)) {
      // A raw string: R"delim( ... )delim".
      const std::size_t open = text.find('(', i);
      if (open == std::string_view::npos) break;
      const std::string closing = ")" + std::string(text.substr(i + 1, open - i - 1)) + "\"";
      const std::size_t close = text.find(closing, open);
      const std::size_t end =
          close == std::string_view::npos ? text.size() : close + closing.size();
      blank(i + 1, end - 1);
      i = end;
    } else if (c == '"' || c == '\'') {
      // A ' after a number's digits separates them (1'000); after anything else it opens a
      // character literal.
      if (c == '\'' && i > 0 && Word_Char(text[i - 1])) {
        std::size_t start = i;
        while (start > 0 && (Word_Char(text[start - 1]) || text[start - 1] == '\'')) --start;
        if (std::isdigit(static_cast<unsigned char>(text[start]))) {
          ++i;
          continue;
        }
      }
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != c && text[end] != '\n') {
        end += text[end] == '\\' ? 2 : 1;
      }
      end = std::min(end, text.size());
      blank(i + 1, end);
      i = end + 1;
    } else {
      ++i;
    }
  }
  return bare;
}

namespace {

std::size_t Skip_Back_Spaces(std::string_view bare, std::size_t at) {
  while (at > 0 && std::isspace(static_cast<unsigned char>(bare[at - 1]))) --at;
  return at;
}

// Where the qualified name whose last part begins at `begin` starts: before "a::b::" or a
// leading "::" (written without spaces, as the tree writes them).
std::size_t Qualified_Start(std::string_view bare, std::size_t begin) {
  std::size_t start = begin;
  while (start >= 2 && bare.substr(start - 2, 2) == "::") {
    std::size_t part = start - 2;
    while (part > 0 && Word_Char(bare[part - 1])) --part;
    if (part == start - 2) return part;  // "::name" at the global namespace, or "x<y>::name"
    start = part;
  }
  return start;
}

// Whether the call-shaped name starting at `start` (its qualifier included) is declared or
// defined there rather than called: a type name or a declarator stands before it.
bool Declared(std::string_view bare, std::size_t start) {
  const std::size_t before = Skip_Back_Spaces(bare, start);
  if (before == 0) return false;
  const char c = bare[before - 1];
  if (Word_Char(c)) {
    std::size_t word = before - 1;
    while (word > 0 && Word_Char(bare[word - 1])) --word;
    return !Among(Keywords_Before_Calls, bare.substr(word, before - word));
  }
  if (c == '>') return true;  // `Expected<Handle> open(`; `->` is a member, seen before
  if (c == '*' || c == '&') {
    const std::size_t ahead = Skip_Back_Spaces(bare, before - 1);
    if (ahead == 0) return false;
    const char a = bare[ahead - 1];
    if (a == '&' && c == '&') return false;  // `x && rename(`
    return Word_Char(a) || a == '>';
  }
  return c == '~';
}

// The arguments of the call whose "(" is at `open`, each as [begin, end) of the text; the
// commas inside nested brackets part none.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(std::string_view bare,
                                                           std::size_t open) {
  std::vector<std::pair<std::size_t, std::size_t>> arguments;
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < bare.size(); ++i) {
    const char c = bare[i];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) {
        if (i > start || !arguments.empty()) arguments.emplace_back(start, i);
        break;
      }
    } else if (c == ',' && depth == 1) {
      arguments.emplace_back(start, i);
      start = i + 1;
    }
  }
  return arguments;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// Whether the text declares `name` (a whole word) with one of `types` as its type's last word:
// "QDir dir", "const QFile& file", "std::error_code ec".
template <typename List>
bool Declared_As(std::string_view bare, std::string_view name, const List& types) {
  if (name.empty()) return false;
  for (std::size_t at = bare.find(name); at != std::string_view::npos;
       at = bare.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at > 0 && Word_Char(bare[at - 1])) || (end < bare.size() && Word_Char(bare[end]))) {
      continue;
    }
    std::size_t before = at;
    while (before > 0 && (std::isspace(static_cast<unsigned char>(bare[before - 1])) ||
                          bare[before - 1] == '&' || bare[before - 1] == '*')) {
      --before;
    }
    std::size_t word = before;
    while (word > 0 && Word_Char(bare[word - 1])) --word;
    if (word < before && Among(types, bare.substr(word, before - word))) return true;
  }
  return false;
}

// Whether the object a member call is reached on, ending just before `end` (its "." or
// "->"), is one of Qt's files or folders: a name the text declares so, or one made in place
// (`QDir(path).remove(name)`).
bool Qt_File_Object(std::string_view bare, std::size_t end) {
  end = Skip_Back_Spaces(bare, end);
  if (end == 0) return false;
  if (bare[end - 1] == ')') {
    int depth = 0;
    std::size_t open = end;
    while (open > 0) {
      const char c = bare[--open];
      if (c == ')') ++depth;
      if (c == '(' && --depth == 0) break;
    }
    if (depth != 0) return false;
    const std::size_t made = Skip_Back_Spaces(bare, open);
    std::size_t word = made;
    while (word > 0 && Word_Char(bare[word - 1])) --word;
    return Among(Qt_File_Objects, bare.substr(word, made - word));
  }
  std::size_t word = end;
  while (word > 0 && Word_Char(bare[word - 1])) --word;
  return Declared_As(bare, bare.substr(word, end - word), Qt_File_Objects);
}

// Whether a call of last_write_time sets the time: (path, time) or (path, time, error), while
// (path) and (path, error) read it. The error is a name the text declares as an error_code.
bool Sets_Write_Time(std::string_view bare,
                     const std::vector<std::pair<std::size_t, std::size_t>>& arguments) {
  if (arguments.size() != 2) return arguments.size() == 3;
  constexpr std::string_view Error_Types[] = {"error_code"};
  const auto [begin, end] = arguments[1];
  return !Declared_As(bare, Trimmed(bare.substr(begin, end - begin)), Error_Types);
}

// Whether fopen's mode argument only reads: a string literal without "w", "a" or "+". A mode
// made at run time may write.
bool Reading_Mode(std::string_view text, std::string_view bare,
                  const std::vector<std::pair<std::size_t, std::size_t>>& arguments,
                  std::size_t mode_index) {
  if (arguments.size() <= mode_index) return false;
  const auto [begin, end] = arguments[mode_index];
  const std::string_view mode = Trimmed(text.substr(begin, end - begin));
  const std::string_view shape = Trimmed(bare.substr(begin, end - begin));
  if (mode.size() < 2 || mode.front() != '"' || mode.back() != '"' ||
      shape.find_first_not_of(" ", 1) != shape.size() - 1) {
    return false;
  }
  return mode.find_first_of("wa+") == std::string_view::npos;
}

// Whether the arguments name a flag that opens for writing or creates.
bool Names_Writing_Flag(std::string_view bare,
                        const std::vector<std::pair<std::size_t, std::size_t>>& arguments) {
  if (arguments.empty()) return false;
  const std::size_t begin = arguments.front().first, end = arguments.back().second;
  for (std::size_t i = begin; i < end;) {
    if (!Word_Char(bare[i])) {
      ++i;
      continue;
    }
    std::size_t word_end = i;
    while (word_end < end && Word_Char(bare[word_end])) ++word_end;
    if (Among(Writing_Flags, bare.substr(i, word_end - i))) return true;
    i = word_end;
  }
  return false;
}

using Findings = std::vector<std::tuple<std::string, int, std::string>>;

// The names in backticks of a table's cell that name a function (no path, no code).
std::set<std::string, std::less<>> Named_Functions(std::string_view cell) {
  std::set<std::string, std::less<>> names;
  for (const std::string& name : include_rules::Backticked(cell)) {
    if (!name.empty() && std::all_of(name.begin(), name.end(), Word_Char)) names.insert(name);
  }
  return names;
}

// The writers of a listed file against its row (write_rules.h says how).
void Check_Writers(const Writer& row, const Source_File& file, Findings& found) {
  const auto named = Named_Functions(row.writes);
  const auto excused = Named_Functions(row.gate);
  const bool gated = excused.count("Write_Target") != 0;
  std::set<std::string, std::less<>> defined;
  for (const Function& function : file.functions) {
    defined.insert(function.name);
    if (!function.visible) continue;
    const std::string at = file.path + ":" + std::to_string(function.line) + ": ";
    if (function.takes_target && named.count(function.name) == 0) {
      found.emplace_back(file.path, function.line,
                         at + function.name +
                             " takes a Write_Target: name it in its row of ARCHITECTURE.md's "
                             "table \"Writes\", the one list of the writers");
    }
    if (gated && function.ungated && excused.count(function.name) == 0) {
      found.emplace_back(file.path, function.line,
                         at + function.name +
                             " writes a file onto a target it does not take as a Write_Target, "
                             "so its target skips the gate; take the target from the gate, or "
                             "name it in its row's gate cell with why it needs none");
    }
  }
  for (const std::string& name : named) {
    if (defined.count(name) != 0) continue;
    found.emplace_back("ARCHITECTURE.md", 0,
                       "writes table: `" + file.path + "` names `" + name +
                           "`, which it does not define");
  }
}

bool Shipped_Extension(std::string_view name) {
  return Ends_With(name, ".h") || Ends_With(name, ".cpp") || Ends_With(name, ".c");
}

}  // namespace

std::vector<Writer> Read_Writers(std::string_view markdown, std::vector<std::string>& errors) {
  std::vector<Writer> writers;
  const auto tables = include_rules::Tables(markdown);
  const auto table = tables.find("file");
  if (table == tables.end()) {
    errors.push_back(
        "ARCHITECTURE.md has no table of the files that write (a table whose first column is "
        "\"file\")");
    return writers;
  }
  std::set<std::string> seen;
  for (const std::vector<std::string>& cells : table->second) {
    const std::vector<std::string> names = include_rules::Backticked(cells.front());
    if (names.size() != 1) {
      errors.push_back("writes table: the row \"" + cells.front() +
                       "\" does not name one file in backticks");
      continue;
    }
    if (!seen.insert(names.front()).second) {
      errors.push_back("writes table: `" + names.front() + "` has two rows");
      continue;
    }
    writers.push_back(
        {names.front(), cells.size() > 1 ? cells[1] : "", cells.size() > 2 ? cells[2] : ""});
  }
  return writers;
}

std::vector<Raw_Write> Raw_Writes(std::string_view text) {
  const std::string bare = Bare(text);
  std::vector<std::size_t> line_starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') line_starts.push_back(i + 1);
  }
  std::vector<Raw_Write> writes;
  const auto report = [&](std::size_t at, std::string call) {
    const auto line = std::upper_bound(line_starts.begin(), line_starts.end(), at);
    writes.push_back({static_cast<int>(line - line_starts.begin()), std::move(call), at});
  };
  for (const auto [i, end] : Names(bare)) {
    const std::string_view name = std::string_view(bare).substr(i, end - i);
    const std::size_t start = Qualified_Start(bare, i);
    std::string qualified;
    for (std::size_t at = start; at < end; ++at) {
      if (!std::isspace(static_cast<unsigned char>(bare[at]))) qualified += bare[at];
    }
    const std::string_view qualifier =
        std::string_view(qualified).substr(0, qualified.size() - name.size());
    const std::size_t open = std::min(bare.find_first_not_of(" \t\r\n", end), bare.size());
    const bool called = open < bare.size() && bare[open] == '(';
    const std::size_t before = Skip_Back_Spaces(bare, start);
    const bool member =
        before > 0 && (bare[before - 1] == '.' ||
                       (before > 1 && bare[before - 1] == '>' && bare[before - 2] == '-'));
    const std::size_t at = i;
    if (Among(Writing_Types, name)) {
      report(at, qualified);
    } else if ((Among(Qt_Writing_Modes, name) && Qualified_By(qualifier, Qt_Mode_Owners)) ||
               (Among(Stream_Writing_Modes, name) && Qualified_By(qualifier, Stream_Mode_Owners))) {
      report(at, qualified);
    }
    if (!called) continue;
    if (member) {
      // Qt's file and folder objects rename, link, remove, make folders and set modes and times
      // by member; a remove() without arguments is a file's, one with them a folder's when it
      // is reached on one. Qt's pictures save so, with the file (or device) to save to (a
      // painter's save takes nothing).
      const std::size_t object_end = bare[before - 1] == '.' ? before - 1 : before - 2;
      if (Among(Member_Changes, name) ||
          (name == "remove" &&
           (Arguments(bare, open).empty() || Qt_File_Object(bare, object_end))) ||
          (name == "save" && !Arguments(bare, open).empty())) {
        report(at, (bare[before - 1] == '.' ? "." : "->") + std::string(name) + "(");
      }
      continue;
    }
    if (Declared(bare, start)) continue;
    // remove takes a path (and an error code): the C function, std::filesystem's and Qt's
    // static; the algorithm takes a range and a value, or two iterators and a value.
    const auto removes_path = [&] {
      const std::size_t count = Arguments(bare, open).size();
      return (count == 1 || count == 2) && !Ends_With(qualifier, "ranges::");
    };
    const bool writes =
        Among(Writing_Calls, name) || (name == "remove" && removes_path()) ||
        (name == "permissions" && Arguments(bare, open).size() >= 2) ||
        (name == "last_write_time" && Sets_Write_Time(bare, Arguments(bare, open))) ||
        (name == "copy" && Qualified_By(qualifier, File_Copy_Owners)) ||
        (name == "save" && Qualified_By(qualifier, Image_Owners)) ||
        ((name == "Copy" || name == "Move" || name == "Rename") &&
         Ends_With(qualifier, "shell::")) ||
        (Among(Fopen_Calls, name) && !Reading_Mode(text, bare, Arguments(bare, open), 1)) ||
        (Among(Open_Calls, name) && Names_Writing_Flag(bare, Arguments(bare, open)));
    if (writes) report(at, qualified + "(");
  }
  return writes;
}

bool Shipped(std::string_view path) {
  constexpr std::string_view Outside[] = {"bench/", "fuzz/", "scripts/", "platform/xtest/",
                                          "platform/gdi/oracle/"};
  for (std::string_view outside : Outside) {
    if (Starts_With(path, outside)) return false;
  }
  const std::string parts = "/" + std::string(path);
  return parts.find("/tests/") == std::string::npos && parts.find("/testing/") == std::string::npos;
}

std::vector<Source_File> Read_Tree(const std::filesystem::path& root,
                                   const std::vector<Writer>& writers) {
  const auto shipped_source = [](std::string_view path) {
    return Shipped_Extension(path) && Shipped(path);
  };
  std::set<std::string, std::less<>> listed;
  for (const Writer& writer : writers) listed.insert(writer.path);
  std::vector<Source_File> files;
  for (const auto& [path, text] : include_rules::Read_Tree_Files(root, shipped_source)) {
    std::vector<Raw_Write> writes = Raw_Writes(text);
    std::vector<Function> functions;
    if (listed.count(path) != 0) {
      std::vector<std::size_t> offsets;
      for (const Raw_Write& write : writes) offsets.push_back(write.offset);
      functions = Functions(Bare(text), offsets);
    }
    files.push_back({path, std::move(writes), std::move(functions)});
  }
  return files;
}

std::vector<std::string> Check(const std::vector<Writer>& writers,
                               const std::vector<Source_File>& files) {
  std::map<std::string, const Writer*> listed;
  for (const Writer& writer : writers) listed[writer.path] = &writer;
  Findings found;
  std::set<std::string> seen;
  for (const Source_File& file : files) {
    const auto row = listed.find(file.path);
    if (row != listed.end()) {
      seen.insert(file.path);
      if (file.writes.empty()) {
        found.emplace_back(
            "ARCHITECTURE.md", 0,
            "writes table: `" + file.path + "` holds no raw write any more; take its row out");
      }
      Check_Writers(*row->second, file, found);
      continue;
    }
    for (const Raw_Write& write : file.writes) {
      found.emplace_back(file.path, write.line,
                         file.path + ":" + std::to_string(write.line) + ": " + write.call +
                             " changes the file system outside the writers of ARCHITECTURE.md's "
                             "table \"Writes\"; change it through one of those, whose target "
                             "passes the gate, or add the file to the table with how its target "
                             "does or why it needs none");
    }
  }
  for (const Writer& writer : writers) {
    if (seen.count(writer.path)) continue;
    found.emplace_back("ARCHITECTURE.md", 0,
                       "writes table: `" + writer.path + "` is no shipped file of the tree");
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> reports;
  for (auto& [path, line, text] : found) reports.push_back(std::move(text));
  return reports;
}

std::vector<std::string> Check_Plants(const std::vector<Writer>& writers,
                                      const std::vector<Source_File>& files,
                                      std::string_view plants) {
  std::set<std::string, std::less<>> listed;
  for (const Writer& writer : writers) listed.insert(writer.path);
  std::map<std::string, std::string, std::less<>> writer_files;
  for (const Source_File& file : files) {
    if (listed.count(file.path) == 0) continue;
    for (const Function& function : file.functions) {
      if (function.visible && function.takes_target) writer_files[function.name] = file.path;
    }
  }
  // The plant's "#if defined(PLANT_<writer>)" lines.
  constexpr std::string_view Plant = "#if defined(PLANT_";
  std::set<std::string, std::less<>> planted;
  for (std::size_t at = plants.find(Plant); at != std::string_view::npos;
       at = plants.find(Plant, at + 1)) {
    if (at != 0 && plants[at - 1] != '\n') continue;
    std::size_t end = at + Plant.size();
    while (end < plants.size() && Word_Char(plants[end])) ++end;
    const std::string name(plants.substr(at + Plant.size(), end - at - Plant.size()));
    if (name != "SKIPS_GATE") planted.insert(name);
  }
  std::vector<std::string> reports;
  for (const auto& [name, path] : writer_files) {
    if (planted.count(name) != 0) continue;
    reports.push_back(path + ": " + name + " takes a Write_Target, but " +
                      std::string(Gate_Plants) +
                      " plants no write to it: plant one, so that a write skipping the gate "
                      "through it is seen not to compile");
  }
  for (const std::string& name : planted) {
    if (writer_files.count(name) != 0) continue;
    reports.push_back(std::string(Gate_Plants) + " plants a write to " + name +
                      ", which is no writer of ARCHITECTURE.md's table \"Writes\"");
  }
  return reports;
}

}  // namespace write_rules
