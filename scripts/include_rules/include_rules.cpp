#include "scripts/include_rules/include_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace include_rules {
namespace {

std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  std::string text = Trim(line);
  if (text.size() < 2 || text.front() != '|') return cells;
  text = text.substr(1);
  if (text.back() == '|') text.pop_back();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '|') {
      cells.push_back(Trim(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
  }
  return cells;
}

}  // namespace

std::vector<std::string> Backticked(std::string_view cell) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while ((at = cell.find('`', at)) != std::string_view::npos) {
    const std::size_t end = cell.find('`', at + 1);
    if (end == std::string_view::npos) break;
    if (end > at + 1) names.emplace_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

namespace {

std::vector<std::string> Backticked_Folders(std::string_view cell) {
  std::vector<std::string> folders;
  for (std::string& name : Backticked(cell)) {
    if (!name.empty() && name.back() == '/') folders.push_back(std::move(name));
  }
  return folders;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Starts_With(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The C identifier at the start of the text, or "".
std::string_view Identifier(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
    ++end;
  }
  return text.substr(0, end);
}

// The extension of a path's last part, with its ".", or "" when it has none.
std::string_view Extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

// The path without its extension.
std::string Unit(std::string_view path) {
  return std::string(path.substr(0, path.size() - Extension(path).size()));
}

// The tree's own names: headers .h, sources .cpp and .c.
bool Tree_Extension(std::string_view extension) {
  return extension == ".h" || extension == ".cpp" || extension == ".c";
}

// The other names the compiler takes C and C++ files by as readily: headers and the files
// included in the middle of others, then sources. The check reads these files too, and refuses
// them for their names.
constexpr std::array<std::string_view, 9> Other_Header_Extensions = {
    ".hpp", ".hh", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".tcc"};
constexpr std::array<std::string_view, 6> Other_Source_Extensions = {".cc", ".cxx",  ".c++",
                                                                     ".cp", ".cppm", ".ixx"};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Outside libraries' macros an include may be written through: FreeType names its headers so.
// The check cannot follow a macro, so each here is one whose header is known to lie outside.
constexpr std::array<std::string_view, 4> Outside_Macros = {"FT_ADVANCES_H", "FT_FREETYPE_H",
                                                            "FT_OUTLINE_H", "FT_TRUETYPE_TABLES_H"};

}  // namespace

std::map<std::string, std::vector<std::vector<std::string>>> Tables(std::string_view markdown) {
  std::map<std::string, std::vector<std::vector<std::string>>> tables;
  std::istringstream lines{std::string(markdown)};
  std::string line, current;
  bool in_table = false;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells = Cells(line);
    if (cells.empty()) {
      in_table = false;
      continue;
    }
    if (!in_table) {
      in_table = true;
      current = Lower(cells.front());
      tables[current];
      continue;
    }
    if (cells.front().find("---") != std::string::npos) continue;
    tables[current].push_back(std::move(cells));
  }
  return tables;
}

namespace {

enum class Kind { Code, Tests, Testing };

struct Place {
  const Folder_Row* row = nullptr;
  Kind kind = Kind::Code;
};

class Layers {
 public:
  explicit Layers(const Rules& rules) : rules_(rules) {
    for (const Folder_Row& row : rules.folders) {
      by_folder_[row.folder] = &row;
      tops_.insert(row.folder.substr(0, row.folder.find('/')));
    }
  }

  // Whether a path's first part is that of a folder of the table ("platform" for
  // "platform/core/").
  bool Top(std::string_view part) const { return tops_.count(std::string(part)) != 0; }

  const Folder_Row* Row(const std::string& folder) const {
    const auto found = by_folder_.find(folder);
    return found == by_folder_.end() ? nullptr : found->second;
  }

  // The row of the deepest folder that holds the path, and whether the path is in its tests/
  // or testing/.
  Place Of(std::string_view path) const {
    Place place;
    std::size_t slash = path.rfind('/');
    while (slash != std::string_view::npos) {
      const std::string folder(path.substr(0, slash + 1));
      if (const Folder_Row* row = Row(folder)) {
        place.row = row;
        const std::string_view rest = path.substr(folder.size());
        place.kind = Starts_With(rest, "tests/")     ? Kind::Tests
                     : Starts_With(rest, "testing/") ? Kind::Testing
                                                     : Kind::Code;
        return place;
      }
      slash = slash == 0 ? std::string_view::npos : path.rfind('/', slash - 1);
    }
    return place;
  }

  const Rules& rules() const { return rules_; }

 private:
  const Rules& rules_;
  std::map<std::string, const Folder_Row*> by_folder_;
  std::set<std::string> tops_;
};

bool Names(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "`" : ", `") + name + "`";
  return text.empty() ? "nothing" : text;
}

// Whether a path is the file a door names, or lies under the folder prefix (ending in "/") it
// names: the rule of both the "from" and the "only through" entries that are paths.
bool Path_Named(const std::string& path, const std::string& entry) {
  return entry.back() == '/' ? Starts_With(path, entry) : path == entry;
}

// Whether a door's "from" entry names the file: a folder of the table the files of its row, any
// other entry as a path.
bool Door_Names(const Layers& layers, const std::string& entry, const Place& from,
                const std::string& path) {
  if (layers.Row(entry) != nullptr) return entry == from.row->folder;
  return Path_Named(path, entry);
}

// Whether a door's "from" entry is a path rather than a folder of the table.
bool Names_Paths(const Layers& layers, const Door& door) {
  return std::any_of(door.from.begin(), door.from.end(),
                     [&](const std::string& entry) { return layers.Row(entry) == nullptr; });
}

// What the doors of the target's folder say of an include from the file, or "" when they let it
// through: one of the rows that hold the file must, and when none holds it, it passes.
std::string Door_Breach(const Layers& layers, const Place& from, const std::string& path,
                        const std::string& target, const std::string& to_folder) {
  std::vector<std::string> ways;
  bool held = false, held_by_path = false;
  for (const Door& door : layers.rules().doors) {
    if (door.folder != to_folder) continue;
    const bool named = std::any_of(
        door.from.begin(), door.from.end(),
        [&](const std::string& entry) { return Door_Names(layers, entry, from, path); });
    if (named == door.from_all_but) continue;
    held = true;
    held_by_path = held_by_path || Names_Paths(layers, door);
    for (const std::string& way : door.through) {
      if (Path_Named(target, way)) return "";
      if (!Names(ways, way)) ways.push_back(way);
    }
  }
  if (!held) return "";
  // A door that names files speaks of this file, not of its whole folder.
  return "`" + to_folder + "`, which `" + (held_by_path ? path : from.row->folder) +
         "` may reach only through " + Joined(ways);
}

// What is wrong with one include, or "" when nothing is.
std::string Breach(const Layers& layers, const Place& from, const std::string& path,
                   const std::string& target) {
  const Place to = layers.Of(target);
  if (to.row == nullptr) return "";
  const std::string& from_folder = from.row->folder;
  const std::string& to_folder = to.row->folder;
  const bool from_tests = from.kind != Kind::Code || from.row->every_folder_below;
  if (to.kind == Kind::Tests) {
    if (to.row == from.row && from.kind == Kind::Tests) return "";
    return "another folder's tests (shared test support belongs in a testing/ folder)";
  }
  if (to.kind == Kind::Testing && !from_tests) return "test support, from code that ships";
  if (to.row != from.row) {
    if (from_tests || to.kind == Kind::Testing) {
      if (to.row->layer >= from.row->layer) {
        return "`" + to_folder + "`, which is not below `" + from_folder + "` (layer " +
               std::to_string(to.row->layer) + " from layer " + std::to_string(from.row->layer) +
               ")";
      }
    } else if (!Names(from.row->may_use, to_folder)) {
      std::string breach =
          "`" + to_folder + "`, which is not among what `" + from_folder + "` may use";
      // No row can grant that folder: the table holds every grant to a lower layer.
      if (to.row->layer >= from.row->layer) {
        breach += std::string(" and is on ") +
                  (to.row->layer == from.row->layer ? "the same layer" : "a higher layer") +
                  " (layer " + std::to_string(to.row->layer) + " from layer " +
                  std::to_string(from.row->layer) + ")";
      }
      return breach;
    }
  }
  if (to.kind == Kind::Testing || to.row == from.row) return "";
  return Door_Breach(layers, from, path, target, to_folder);
}

// The path with its "." and ".." parts resolved, or "" when a ".." climbs above the root.
std::string Resolved(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string text;
  for (std::string_view part : parts) (text += text.empty() ? "" : "/") += part;
  return text;
}

// What is wrong with the way an include names its header, or "" when nothing is. The layer
// rules read a header's folder from its name written from the root; the compiler takes the
// other ways of naming it too, and a header named one of those ways would pass them unread.
std::string Form_Breach(const Layers& layers, const std::set<std::string>& paths,
                        const std::string& path, const Include& include) {
  const std::string& target = include.target;
  const std::string folder = path.substr(0, path.rfind('/') + 1);  // "" at the root
  const auto as = [](const std::string& name) { return ", as \"" + name + "\""; };
  if (!include.macro.empty()) {
    // A macro the file defines itself is its own, whatever its name.
    if (target.empty() && Among(Outside_Macros, include.macro)) return "";
    const std::string reason =
        "a header named through a macro, which the check does not follow; "
        "write the header's name";
    if (target.empty()) return reason + ", or add an outside library's macro to the check's list";
    return reason + (include.angled ? ", as <" + target + ">" : as(target));
  }
  if (include.angled) {
    const std::size_t slash = target.find('/');
    if (slash == std::string::npos || !layers.Top(target.substr(0, slash))) return "";
    return "a project header in angle brackets, which are for system and outside headers; "
           "project headers are written in quotes, from the root" +
           as(target);
  }
  const std::string parts = "/" + target;
  if (parts.find("/./") != std::string::npos || parts.find("/../") != std::string::npos) {
    std::string reason = Starts_With(target, "./") || Starts_With(target, "../")
                             ? "written relative to its own folder"
                             : "written with \".\" or \"..\" parts";
    reason += "; project headers are written from the root";
    // As the compiler looks: beside the including file first, then from the root.
    for (const std::string& way : {folder + target, target}) {
      const std::string found = Resolved(way);
      if (paths.count(found)) return reason + as(found);
    }
    return reason;
  }
  if (!folder.empty() && paths.count(folder + target)) {
    return "found beside it in its own folder; project headers are written from the root" +
           as(folder + target);
  }
  if (layers.Of(target).row != nullptr && !Tree_Extension(Extension(target))) {
    return "a project file not named .h, .cpp or .c; project headers are .h files" +
           as(Unit(target) + ".h");
  }
  return "";
}

// What is wrong with a file's name, or "" when nothing is.
std::string Name_Breach(const std::string& path) {
  const std::string_view extension = Extension(path);
  if (Tree_Extension(extension)) return "";
  return path + ": named " + std::string(extension) +
         ", where the tree's headers are .h files and its sources .cpp or .c; name it " +
         Unit(path) + (Among(Other_Source_Extensions, extension) ? ".cpp" : ".h");
}

// The header written in quotes or angle brackets at the start of the text, and whether in
// angle brackets; nothing when none is.
std::optional<std::pair<std::string, bool>> Header_Written(std::string_view text) {
  if (text.empty() || (text.front() != '"' && text.front() != '<')) return std::nullopt;
  const bool angled = text.front() == '<';
  const std::size_t end = text.find(angled ? '>' : '"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(text.substr(1, end - 1)), angled};
}

// The strongly connected parts of more than one unit of a graph (Tarjan's algorithm).
std::vector<std::vector<std::string>> Cycles(
    const std::map<std::string, std::set<std::string>>& edges) {
  std::map<std::string, int> index, low;
  std::set<std::string> on_stack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> cycles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    on_stack.insert(unit);
    const auto out = edges.find(unit);
    if (out != edges.end()) {
      for (const std::string& to : out->second) {
        if (!index.count(to)) {
          visit(to);
          low[unit] = std::min(low[unit], low[to]);
        } else if (on_stack.count(to)) {
          low[unit] = std::min(low[unit], index[to]);
        }
      }
    }
    if (low[unit] != index[unit]) return;
    std::vector<std::string> part;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      part.push_back(member);
    } while (member != unit);
    if (part.size() > 1) {
      std::sort(part.begin(), part.end());
      cycles.push_back(std::move(part));
    }
  };
  for (const auto& [unit, targets] : edges) {
    if (!index.count(unit)) visit(unit);
  }
  std::sort(cycles.begin(), cycles.end());
  return cycles;
}

// One way round a cycle, from its first unit back to it, for the report.
std::string Way_Round(const std::vector<std::string>& part,
                      const std::map<std::string, std::set<std::string>>& edges) {
  const std::set<std::string> members(part.begin(), part.end());
  std::map<std::string, std::string> came_from;
  std::vector<std::string> queue{part.front()};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const std::string& to : edges.at(queue[i])) {
      if (!members.count(to)) continue;
      if (to == part.front()) {
        std::vector<std::string> way{to};
        for (std::string at = queue[i]; at != part.front(); at = came_from[at]) way.push_back(at);
        way.push_back(part.front());
        std::reverse(way.begin(), way.end());
        std::string text;
        for (const std::string& unit : way) text += (text.empty() ? "" : " -> ") + unit;
        return text;
      }
      if (!came_from.count(to)) {
        came_from[to] = queue[i];
        queue.push_back(to);
      }
    }
  }
  return "";
}

}  // namespace

Rules Read_Rules(std::string_view markdown, std::vector<std::string>& errors) {
  Rules rules;
  const auto tables = Tables(markdown);
  const auto layer_table = tables.find("layer");
  if (layer_table == tables.end()) {
    errors.push_back(
        "ARCHITECTURE.md has no layer table (a table whose first column is \"layer\")");
    return rules;
  }
  for (const std::vector<std::string>& cells : layer_table->second) {
    const std::vector<std::string> folder =
        cells.size() > 1 ? Backticked_Folders(cells[1]) : std::vector<std::string>{};
    Folder_Row row;
    try {
      std::size_t used = 0;
      row.layer = std::stoi(cells.front(), &used);
      if (used != cells.front().size()) throw std::invalid_argument("");
    } catch (const std::exception&) {
      errors.push_back("layer table: \"" + cells.front() + "\" is not a layer number");
      continue;
    }
    if (folder.size() != 1) {
      errors.push_back("layer table: a row of layer " + cells.front() +
                       " does not name one folder ending in \"/\"");
      continue;
    }
    row.folder = folder.front();
    if (cells.size() > 3) {
      row.may_use = Backticked_Folders(cells[3]);
      row.every_folder_below = Lower(cells[3]).find("every folder below") != std::string::npos;
    }
    rules.folders.push_back(std::move(row));
  }
  const Layers layers(rules);
  for (const Folder_Row& row : rules.folders) {
    for (const std::string& used : row.may_use) {
      const Folder_Row* below = layers.Row(used);
      if (below == nullptr) {
        errors.push_back("layer table: `" + row.folder + "` may use `" + used +
                         "`, which is no row of the table");
      } else if (below->layer >= row.layer) {
        errors.push_back("layer table: `" + row.folder + "` may use `" + used +
                         "`, which is not on a lower layer");
      }
    }
  }
  const auto check_folder = [&](const std::string& folder, const std::string& table) {
    if (layers.Row(folder) == nullptr) {
      errors.push_back(table + ": `" + folder + "` is no row of the layer table");
    }
  };
  if (const auto doors = tables.find("folder"); doors != tables.end()) {
    for (const std::vector<std::string>& cells : doors->second) {
      if (cells.size() < 3) continue;
      Door door;
      const std::vector<std::string> folder = Backticked_Folders(cells[0]);
      if (folder.size() != 1) {
        errors.push_back("doors: a row does not name one folder");
        continue;
      }
      door.folder = folder.front();
      door.from_all_but = Starts_With(Lower(cells[1]), "all but");
      door.from = Backticked(cells[1]);
      door.through = Backticked(cells[2]);
      check_folder(door.folder, "doors");
      for (const std::string& from : door.from) {
        if (layers.Row(from) == nullptr && layers.Of(from).row == nullptr) {
          errors.push_back("doors: `" + from +
                           "` is neither a row of the layer table nor a path in one of its "
                           "folders");
        }
      }
      rules.doors.push_back(std::move(door));
    }
  }
  if (const auto cycles = tables.find("cycle"); cycles != tables.end()) {
    for (const std::vector<std::string>& cells : cycles->second) {
      if (cells.size() < 2) continue;
      Kept_Cycle cycle;
      cycle.units = Backticked(cells[1]);
      std::sort(cycle.units.begin(), cycle.units.end());
      const Place place = cycle.units.empty() ? Place{} : layers.Of(cycle.units.front());
      if (place.row == nullptr) {
        errors.push_back("cycles: a row names no unit of a folder of the layer table");
        continue;
      }
      cycle.folder = place.row->folder;
      rules.cycles.push_back(std::move(cycle));
    }
  }
  return rules;
}

std::vector<Include> Read_Includes(std::string_view text) {
  std::vector<Include> includes;
  std::map<std::string, std::pair<std::string, bool>> defined;  // a macro's header, by its name
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string_view view = line;
    std::size_t at = view.find_first_not_of(" \t");
    if (at == std::string_view::npos || view[at] != '#') continue;
    at = std::min(view.find_first_not_of(" \t", at + 1), view.size());
    const std::string_view directive = Identifier(view.substr(at));
    if (directive != "include" && directive != "define") continue;
    at = std::min(view.find_first_not_of(" \t", at + directive.size()), view.size());
    const std::string_view name = Identifier(view.substr(at));
    if (directive == "define") {
      // A macro defined as a header; a function-like one, `#define NAME(x) ...`, is none.
      at = std::min(view.find_first_not_of(" \t", at + name.size()), view.size());
      const auto header = Header_Written(view.substr(at));
      if (!name.empty() && header) defined[std::string(name)] = *header;
    } else if (!name.empty()) {
      const auto found = defined.find(std::string(name));
      Include include{number, "", false, std::string(name)};
      if (found != defined.end()) std::tie(include.target, include.angled) = found->second;
      includes.push_back(std::move(include));
    } else if (auto header = Header_Written(view.substr(at))) {
      includes.push_back({number, header->first, header->second});
    }
  }
  return includes;
}

std::string Read_File(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::filesystem::filesystem_error("cannot read", path,
                                            std::make_error_code(std::errc::io_error));
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::pair<std::string, std::string>> Read_Tree_Files(
    const std::filesystem::path& root, const std::function<bool(std::string_view)>& wanted) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory()) {
      if (name.front() == '.' || (entry.depth() == 0 && Starts_With(name, "build"))) {
        entry.disable_recursion_pending();
      }
      continue;
    }
    if (!entry->is_regular_file()) continue;
    std::string path = fs::relative(entry->path(), root).generic_string();
    if (wanted(path)) files.emplace_back(std::move(path), Read_File(entry->path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<Source_File> Read_Tree(const std::filesystem::path& root) {
  std::vector<Source_File> files;
  const auto c_or_cpp = [](std::string_view path) {
    const std::string_view extension = Extension(path);
    return Tree_Extension(extension) || Among(Other_Header_Extensions, extension) ||
           Among(Other_Source_Extensions, extension);
  };
  for (const auto& [path, text] : Read_Tree_Files(root, c_or_cpp)) {
    files.push_back({path, Read_Includes(text)});
  }
  return files;
}

std::vector<std::string> Check(const Rules& rules, const std::vector<Source_File>& files) {
  const Layers layers(rules);
  // By path, then line, so that a file's breaches read in its order.
  std::vector<std::tuple<std::string, int, std::string>> found;
  std::set<std::string> units, paths;
  for (const Source_File& file : files) {
    units.insert(Unit(file.path));
    paths.insert(file.path);
  }
  // A door's file that is gone, once however many of its entries name it; a folder prefix may
  // wait for its files.
  std::set<std::string> stale;
  const auto gone = [&](const std::string& entry) {
    return layers.Row(entry) == nullptr && entry.back() != '/' && !paths.count(entry) &&
           stale.insert(entry).second;
  };
  for (const Door& door : rules.doors) {
    for (const std::string& from : door.from) {
      if (gone(from)) {
        found.emplace_back("ARCHITECTURE.md", 0, "doors: `" + from + "` names no file of the tree");
      }
    }
    for (const std::string& way : door.through) {
      if (gone(way)) {
        found.emplace_back("ARCHITECTURE.md", 0,
                           "doors: `" + way + "`, which `" + door.folder +
                               "` is reached only through, names no file of the tree");
      }
    }
  }
  std::map<std::string, std::map<std::string, std::set<std::string>>> edges;  // by folder
  // The folders each row's code includes, so that a grant nothing uses shows.
  std::map<const Folder_Row*, std::set<std::string>> used;
  for (const Source_File& file : files) {
    const Place from = layers.Of(file.path);
    const std::string unit = Unit(file.path);
    if (const std::string breach = Name_Breach(file.path); !breach.empty()) {
      found.emplace_back(file.path, 0, breach);
    }
    if (from.row == nullptr) {
      found.emplace_back(file.path, 0, file.path + ": in no folder of the layer table");
    } else {
      edges[from.row->folder][unit];
    }
    for (const Include& include : file.includes) {
      const auto report = [&](const std::string& breach) {
        const std::string written = !include.macro.empty() ? include.macro
                                    : include.angled       ? "<" + include.target + ">"
                                                           : include.target;
        found.emplace_back(file.path, include.line,
                           file.path + ":" + std::to_string(include.line) + ": includes " +
                               written + ": " + breach);
      };
      // A header named another way than from the root is reported for that alone: its folder,
      // and so its layer, is read from the name the line will have.
      if (const std::string form = Form_Breach(layers, paths, file.path, include); !form.empty()) {
        report(form);
        continue;
      }
      if (from.row == nullptr || include.angled || !include.macro.empty()) continue;
      if (const std::string breach = Breach(layers, from, file.path, include.target);
          !breach.empty()) {
        report(breach);
      }
      const std::string target = Unit(include.target);
      const Place to = layers.Of(include.target);
      if (from.kind == Kind::Code && to.row != nullptr && to.row != from.row) {
        used[from.row].insert(to.row->folder);
      }
      if (to.row == from.row && target != unit && units.count(target)) {
        edges[from.row->folder][unit].insert(target);
        edges[from.row->folder][target];
      }
    }
  }
  for (const Folder_Row& row : rules.folders) {
    if (row.every_folder_below) continue;
    for (const std::string& granted : row.may_use) {
      if (used[&row].count(granted)) continue;
      found.emplace_back("ARCHITECTURE.md", 0,
                         "layer table: `" + row.folder + "` may use `" + granted +
                             "`, which none of its code includes");
    }
  }
  std::set<std::pair<std::string, std::vector<std::string>>> kept;
  for (const Kept_Cycle& cycle : rules.cycles) kept.insert({cycle.folder, cycle.units});
  for (const auto& [folder, graph] : edges) {
    for (const std::vector<std::string>& part : Cycles(graph)) {
      if (kept.erase({folder, part})) continue;
      found.emplace_back(folder, 0,
                         folder + ": " + std::to_string(part.size()) +
                             " units include each other: " + Way_Round(part, graph));
    }
  }
  for (const auto& [folder, units_kept] : kept) {
    found.emplace_back(
        folder, 0,
        folder + ": ARCHITECTURE.md keeps a cycle that is not one any more: " + Joined(units_kept));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> breaches;
  for (auto& [path, line, text] : found) breaches.push_back(std::move(text));
  return breaches;
}

}  // namespace include_rules
