// What a name reaches on disk: the file (device and inode), the directory entry (the folder
// that holds it and the name in it), the path with its links resolved, and the file's stamp
// (the file with its size and change time, which moves at every write). The program decides
// here, and nowhere else, whether two names are one file or one entry and whether a name lies
// in a folder, so links, bind mounts and ".." are judged by the file system and never by
// comparing texts: the shell's copy, move and trash, the write gate and the folder commands
// ask these functions.
//
// Paths are taken as the system takes them: relative ones from the working folder, trailing
// slashes ignored. Nothing here looks at letter case: a case-insensitive file system (a
// camera's card, where a.jpg and A.jpg are one entry) cannot be told from its names, and is
// held by the inode rule of Same_Entry instead. Nothing is cached: each call asks the file
// system again, so an answer holds only until something changes there. A name that cannot be
// examined (missing, no permission, a loop of links) gives nothing, and the comparisons false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace platform {

// A file as the file system knows it.
struct File_Key {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const File_Key&, const File_Key&) = default;
};

// A file as a name reaches it, seen without reading it: the file, its size and its change
// time (st_ctime), which the system moves on at every write of the file and every change of
// its entry (a rename, a new link), and which no program can set back.
struct File_Stamp {
  File_Key file;
  std::uint64_t size = 0;
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;
  friend bool operator==(const File_Stamp&, const File_Stamp&) = default;
};

// The stamp of the file path reaches (symbolic links followed); nothing when it reaches none.
std::optional<File_Stamp> File_Stamp_Of(std::string_view path);
// The stamp of an open file; nothing when it cannot be looked at.
std::optional<File_Stamp> File_Stamp_Of_Open(int fd);
// The stamp a stat, lstat or fstat of a file gave: a caller that looked at the file anyway
// need not look again.
File_Stamp File_Stamp_Of_Status(const struct stat& status);

// A directory entry: the folder that holds it and its name there.
struct Entry_Key {
  File_Key folder;  // the holding folder, reached through links, bind mounts and ".."
  std::string name;
  // The entry itself, its final link not followed; nothing while no entry has the name.
  std::optional<File_Key> self;
  std::uint64_t links = 0;  // its hard-link count; 0 while missing
  bool is_folder = false;   // a folder itself, not a link to one
};

// The file the path reaches, symbolic links followed; nothing when it reaches none (missing,
// a dangling link).
std::optional<File_Key> File_Key_Of(std::string_view path);

// The absolute path the name reaches, every symbolic link, "." and ".." resolved; nothing when
// it reaches no existing file or folder, with errno telling why.
std::optional<std::string> Real_Path(std::string_view path);

// The entry the path names: its folder part resolved (links, bind mounts, ".."), its final
// component not followed, so a symbolic link names the link's own entry. A path ending in "."
// or ".." names the folder it resolves to, in the folder above that; "/" names itself, with
// an empty name. The entry need not exist; nothing when its folder does not exist.
std::optional<Entry_Key> Entry_Key_Of(std::string_view path);

// The entry where the path's chain of symbolic links ends: the entry of the file it reaches
// (Entry_Key_Of of its Real_Path); nothing when it reaches none.
std::optional<Entry_Key> Reached_Entry_Key_Of(std::string_view path);

// An entry a name passes through on its way to what it reaches (Entries_Passed).
struct Passed_Entry {
  Entry_Key entry;
  bool link = false;       // a symbolic link, which the way then follows
  std::size_t depth = 0;   // the folders the way stood in when it came to the entry, "/" one
};

// Every entry the path passes through, in order, as the system resolves it: each folder and
// link of its own text, each entry of every link's text at any depth (a link to a link, a link
// inside a linked folder), and the entry the way ends at. ".." steps back to the folder the
// way came from, as the system does after a link to a folder; a link's absolute text starts
// again at "/". A relative path starts from the working folder. The way stops at the first
// entry that is missing (listed, without self), at a file with more of the path after it, or
// after 40 links (a loop); nothing when even "/" cannot be examined. "." and ".." list nothing:
// the folders they stand for were passed already.
std::vector<Passed_Entry> Entries_Passed(std::string_view path);

// True when both names reach one directory entry, so writing through one removes or replaces
// what the other names:
//   - the same folder (device and inode) and the same name: a bind mount of the folder, a link
//     of the folder, "..";
//   - the same existing file (final link not followed) that has a single hard link: only one
//     entry exists, so any two names of it are that entry (the case-insensitive file system's
//     a.jpg and A.jpg fall here; such a file with further hard links is not recognised);
//   - the same folder, by device and inode (folders have no hard-linked twins).
// Two hard links of a file (two entries, of one file) are twins, not one entry: false.
bool Same_Entry(std::string_view a, std::string_view b);
// The same for entries already looked up.
bool Same_Entry(const Entry_Key& a, const Entry_Key& b);

// True when a and b are two entries of one file: hard-linked twins (their own files, final
// links not followed, are one, and they are not Same_Entry). Folders have no twins.
bool Hard_Link_Twins(std::string_view a, std::string_view b);

// True when writing through one name writes the file the other reaches: both reach one
// existing file, symbolic links followed (one entry by two names, a link to the other, a
// hard-linked twin); or neither reaches a file and both name one entry (Same_Entry), where
// the file would be made. A name that reaches a file and one that does not are never one.
bool Same_File(std::string_view a, std::string_view b);

// True when path is folder itself or lies below it: each existing ancestor of path (its
// existing part resolved through links and "..") is compared with folder by device and inode,
// so a bind mount or a link of the folder is found. A missing tail counts as below its
// existing part. False when folder reaches no folder.
bool Within_Folder(std::string_view path, std::string_view folder);

// The folders Within_Folder compares with a folder for path: the files of path's existing part,
// resolved, and of each folder above it up to "/", nearest first. Empty when nothing of path
// exists. For a caller that asks the same path about many folders.
std::vector<File_Key> Enclosing_Folders(std::string_view path);

}  // namespace platform
