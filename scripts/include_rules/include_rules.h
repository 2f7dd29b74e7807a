// The include rules of the source tree, read from ARCHITECTURE.md and held against every
// `#include` line of the tree's .h, .cpp and .c files (and of any C or C++ file named otherwise,
// which is refused for its name).
//
// ARCHITECTURE.md's tables, each a Markdown table whose first header cell names it:
// - "layer": | layer | folder | built as | may use |. Every folder of code is a row (its
//   subfolders belong to it unless they have a row of their own; `tests/` and `testing/` always
//   belong to the folder above them). The backticked names ending in "/" in "may use" are the
//   folders its code may include; each must stand on a lower layer. A "may use" that says
//   "every folder below" holds the folder's code to the rule of tests (benchmarks, fuzz targets).
// - "folder" (the doors): | folder | from | only through |. The files "from" names (a list, or
//   "all but" a list) may include headers of the folder only under the paths "only through"
//   names (a file, or a folder prefix ending in "/"); "nothing" means not at all. A "from" entry
//   that is a folder of the layer table names the files of its row; any other is a path from
//   the root: a file, or every file under a folder prefix ending in "/". A folder may have
//   several door rows: an include passes when one of the rows that hold its file lets it
//   through, and when none holds its file.
// - "cycle": | cycle | units | reason |. An include cycle of exactly these units is the shape of
//   the code, said and explained; any other cycle is a fault.
//
// What the check reports, one line each, "path:line: ..." where a line is at fault:
// - a file in no folder of the layer table;
// - a C or C++ file named other than .h, .cpp or .c (x/y.hpp, x/y.inc, x/y.cc), with the name to
//   give it;
// - a project header not written in quotes from the root, however the compiler would find it:
//   relative to the including file's folder ("../x/y.h", "./y.h", or a path with "/../" or "/./"
//   in it), by a name found beside the including file ("y.h" for x/y.h in x/), in angle
//   brackets (<x/y.h> where x is the first part of a folder of the layer table), through a
//   macro (#define Y "x/y.h" then #include Y) other than the few outside ones the check knows
//   (FreeType's FT_FREETYPE_H and the others the tree uses, when the file does not define them
//   itself), or as a project file not named .h, .cpp or .c ("x/y.inc", "x/y"), whose own
//   includes the check may not read. Each such line is reported for its form alone, with the
//   name to write instead where there is one;
// - code (outside tests/ and testing/) including a folder its row does not name, saying when
//   that folder is on the same layer or a higher one, and a folder its row names that none of
//   its code includes (so a row says exactly what its code uses);
// - tests (a folder's tests/ and testing/) including a folder that is not below their own;
// - anything including another folder's tests/, and code including any testing/;
// - an include that goes through no door of its target;
// - a door whose "from" or "only through" names a file that is no file of the tree (a stale
//   door);
// - units of one folder (a file and its header count as one) that include each other, directly
//   or through others, unless the cycle is one the table names.
// Quoted includes whose first part names no folder of the table and no file beside the
// including file (generated or outside headers found elsewhere), angle includes of system and
// outside headers, and includes of the outside macros the check knows are not checked.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace include_rules {

struct Folder_Row {
  std::string folder;  // "main_window/commands/", always ending in "/"
  int layer = 0;
  std::vector<std::string> may_use;  // folders, each ending in "/"
  bool every_folder_below = false;   // its code may include what tests may
};

struct Door {
  std::string folder;
  bool from_all_but = false;         // "from" lists the files the door does not hold
  std::vector<std::string> from;     // folders of the layer table, files, or prefixes ending in "/"
  std::vector<std::string> through;  // files, or folder prefixes ending in "/"
};

struct Kept_Cycle {
  std::string folder;
  std::vector<std::string> units;  // paths without extension, sorted
};

struct Rules {
  std::vector<Folder_Row> folders;
  std::vector<Door> doors;
  std::vector<Kept_Cycle> cycles;
};

struct Include {
  int line = 0;
  // As written between the quotes or the angle brackets; for an include of a macro, what the
  // file's own #define of it says, or "" when the file does not define it.
  std::string target;
  bool angled = false;  // written <...>, or the macro so defined
  std::string macro{};  // the macro's name when the line includes one (#include FT_FREETYPE_H)
};

struct Source_File {
  std::string path;  // from the root, with "/"
  std::vector<Include> includes;
};

// The Markdown tables of a text by the first cell of their header row, in lower case: each
// table's rows below the header, their cells trimmed, the separator row dropped. A later table
// of the same first cell adds its rows to the earlier one's. The write check reads its table
// through this too.
std::map<std::string, std::vector<std::vector<std::string>>> Tables(std::string_view markdown);

// The names written in backticks in a table's cell, in their order.
std::vector<std::string> Backticked(std::string_view cell);

// Reads the tables from the text of ARCHITECTURE.md. Errors (no layer table, a row without a
// layer number, a "may use" folder that is not a row or not below, a door or cycle of an unknown
// folder, a door's "from" entry in no folder of the table) are appended to `errors`, one line
// each; the rules read so far are returned anyway. Whether a door's "from" file exists is
// Check's to say: it sees the tree.
Rules Read_Rules(std::string_view markdown, std::vector<std::string>& errors);

// The includes of one file's text, written in quotes, in angle brackets or through a macro,
// with their line numbers. A macro's header is read from a `#define NAME "x"` or
// `#define NAME <x>` line of the text above the include.
std::vector<Include> Read_Includes(std::string_view text);

// The whole text of a file. Throws std::filesystem::filesystem_error when it cannot be read.
std::string Read_File(const std::filesystem::path& path);

// Every regular file under root whose path from the root (with "/") `wanted` takes, with its
// text, sorted by path; folders whose name starts with "." or, at the top, with "build" (build
// trees) are passed over. Throws std::filesystem::filesystem_error when a file cannot be read.
// The write check reads its tree through this too.
std::vector<std::pair<std::string, std::string>> Read_Tree_Files(
    const std::filesystem::path& root, const std::function<bool(std::string_view)>& wanted);

// Every .h, .cpp and .c file under root, and every file of the other C and C++ extensions
// (.hpp, .inc, .cc and their like, which Check refuses), except in folders whose name starts
// with "." or, at the top, with "build" (build trees). Throws std::filesystem::filesystem_error
// when a file cannot be read.
std::vector<Source_File> Read_Tree(const std::filesystem::path& root);

// Every breach of the rules in the files, sorted by path and line; the files are the whole tree
// (an include is looked for among them beside its including file, and a door's "from" file too).
std::vector<std::string> Check(const Rules& rules, const std::vector<Source_File>& files);

}  // namespace include_rules
