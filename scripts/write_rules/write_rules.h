// The changes of the shipped source tree to the file system, held to the table of
// ARCHITECTURE.md's "Writes" section: a raw call that writes, renames, links, copies, creates
// or removes a file, makes a folder, or changes a file's mode or times (a raw write, here) may
// stand only in a file that table lists, so that every other change goes through those files'
// writers and their gate, and the table says of each the target it changes and how that target
// passes the gate or why it needs none.
//
// The table is a Markdown table whose first header cell is "file": | file | what it changes |
// how its target passes the gate |, one row a file, the file's path from the root in backticks.
// It is the one list of the writers, held to the code both ways (write_functions.h says how a
// function is read):
// - the writers are the functions of a listed file that other files can call and that take a
//   platform::Write_Target; each is named in backticks in its row's "what it changes", and each
//   name there is a function the file defines;
// - in a row whose gate cell names `Write_Target`, a function other files can call that
//   reaches a raw write without taking a Write_Target is a writer with a plain-path target:
//   refused, unless the gate cell names it in backticks with why its target needs no gate;
// - the compile check's plant (Gate_Plants below) plants a write to each writer and to nothing
//   else.
//
// What counts as a raw write, found in the code with its comments and the text of its string
// literals blanked (and its #include lines), so a word in a comment or a message is none:
// - the standard library's file streams that can write (`ofstream`, `fstream`, `filebuf` and
//   their wide and basic forms), at any mention, and a stream mode `ios::out`, `ios::app` or
//   `ios::trunc`;
// - a call of `fopen`, `fopen64` or `freopen` whose mode is not a string literal that only
//   reads (no "w", "a" or "+"), and of `open`, `open64`, `openat` or `openat2` whose arguments
//   name O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND or O_TMPFILE;
// - a call of `rename`, `renameat`, `renameat2`, `link`, `linkat`, `symlink`, `symlinkat`,
//   `copy_file`, `copy_symlink`, `create_symlink`, `create_hard_link`,
//   `create_directory_symlink`, `resize_file`, `truncate`, `creat`, `tmpfile`, `mkstemp`,
//   `mkostemp`, `mkstemps`, `mkostemps` (however qualified: `::rename`, `fs::rename`,
//   `std::filesystem::rename`), of the platform's own `create_always` and
//   `open_existing_write`, and of the image library's saves by file name
//   (`Save_Bitmap_To_File`, `Save_Bitmap`, `Save_Jpeg_Texts`); `fs::copy` and
//   `filesystem::copy` (not `std::copy`); the platform shell's `shell::Copy`, `shell::Move`
//   and `shell::Rename`, whose targets are plain paths;
// - removals, however qualified as above: a call of `unlink`, `unlinkat`, `rmdir` or
//   `remove_all`, and of `remove` with one or two arguments (a path, and an error code): the C
//   function (`::remove`, `std::remove`), std::filesystem's and Qt's static `QFile::remove`.
//   The algorithm `std::remove(first, last, value)` takes three and
//   `std::ranges::remove(range, value)` is told by its qualifier, so neither counts;
//   `remove_if` is another name;
// - folders made: a call of `mkdir`, `mkdirat`, `create_directory` or `create_directories`;
// - modes and times: a call of `chmod`, `fchmod`, `fchmodat`, `utime`, `utimes`, `utimensat`,
//   `futimens`, `futimes` or `lutimes`; of `permissions` with two arguments or more
//   (std::filesystem's setter; a status's `permissions()` is a member and reads); and of
//   `last_write_time` with a time to set: three arguments, or two whose second is not a name
//   the file declares as an `error_code` (`last_write_time(p)` and `last_write_time(p, ec)`
//   read);
// - Qt: `QSaveFile`, `QPdfWriter`, `QImageWriter` and `QTextDocumentWriter` at any mention; an
//   open mode `WriteOnly`, `ReadWrite`, `Append`, `Truncate` or `NewOnly` of `QIODevice`,
//   `QIODeviceBase` or `QFile` (a buffer in memory opened so is reported too: list its file and
//   say so); `QFile::copy`; a call, static or by member, of `removeRecursively`, `rmpath`,
//   `mkpath`, `moveToTrash`, `setPermissions` and `setFileTime`; the members `.rename(`,
//   `.link(`, `.rmdir(` and `.mkdir(` of Qt's files and folders (no container or string has
//   these names); and a member `.remove(`: without arguments (a file's; a container's and a
//   string's take one) or, with them, reached on a name the file declares as a `QFile`, `QDir`,
//   `QTemporaryFile` or `QSaveFile`, or on one made in place (`QDir(path).remove(name)`). A
//   folder held in a class member declared in another file, or reached through a call
//   (`QDir::home().remove(name)`), is not seen so; the tree has none.
// A call is a name followed by "(", not reached as a member (Qt's members aside, as said) and
// not declared or defined there (a type name or a declarator before it: `bool rename(`).
// - a member `save(` with arguments: Qt's images and pixmaps save so to a file (or a device,
//   which is reported too), as do the image library's codecs; a painter's `save()` takes none.
//   And `QImage::save(` or `QPixmap::save(` however it is reached.
// `fdopen` is none: it opens no file, only a descriptor some call above already opened.
//
// The shipped files are the .h, .cpp and .c files under the root outside any tests/ or
// testing/ folder and outside bench/, fuzz/, scripts/, platform/xtest/ and platform/gdi/oracle/
// (and folders whose name starts with "." or, at the top, with "build": build trees).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/write_rules/write_functions.h"

namespace write_rules {

// A row of the table: a file allowed raw writes, what it changes and how its target passes the
// gate (or why it needs none, or that it passes none).
struct Writer {
  std::string path;  // from the root, with "/"
  std::string writes;  // what it changes
  std::string gate;
};

struct Raw_Write {
  int line = 0;
  std::string call;  // as the code writes it, qualified: "std::ofstream", "::rename(", "fopen("
  std::size_t offset = 0;  // of the name in the text
};

struct Source_File {
  std::string path;  // from the root, with "/"
  std::vector<Raw_Write> writes;
  std::vector<Function> functions;  // those of the files the table lists (Read_Tree's writers)
};

// Where the compile check's plant stands, from the root: one write to each writer, each
// turned on by its macro PLANT_<writer>.
inline constexpr std::string_view Gate_Plants =
    "scripts/write_rules/tests/gate_plants/planted_writes.cpp";

// The rows of the table in the text of ARCHITECTURE.md. Errors (no such table, a row that does
// not name one file in backticks, a file named twice) are appended to `errors`, one line each;
// the rows read so far are returned anyway.
std::vector<Writer> Read_Writers(std::string_view markdown, std::vector<std::string>& errors);

// The text with its comments, the insides of its string and character literals and its
// #include lines blanked (newlines kept), so that offsets and lines stay those of the text.
std::string Bare(std::string_view text);

// The raw writes of one file's text, in the order they stand, with their line numbers.
std::vector<Raw_Write> Raw_Writes(std::string_view text);

// Whether a path from the root is of a shipped file (see above).
bool Shipped(std::string_view path);

// Every shipped file under root with its raw writes (those without any too), and for the
// files of writers their functions, sorted by path. Throws std::filesystem::filesystem_error
// when a file cannot be read.
std::vector<Source_File> Read_Tree(const std::filesystem::path& root,
                                   const std::vector<Writer>& writers = {});

// Every raw write outside the table's files and every writer the table does not hold as said
// above ("path:line: ..."), then every row that is stale: its file is no shipped file of the
// tree, or holds no raw write any more, or names a function it does not define. Sorted by path
// and line; empty when the tree keeps the table.
std::vector<std::string> Check(const std::vector<Writer>& writers,
                               const std::vector<Source_File>& files);

// The writers the plant's text (Gate_Plants) leaves out, and its plants of what is no writer,
// one line each; empty when it plants a write to each writer of the table and no other.
std::vector<std::string> Check_Plants(const std::vector<Writer>& writers,
                                      const std::vector<Source_File>& files,
                                      std::string_view plants);

}  // namespace write_rules
