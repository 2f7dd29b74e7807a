// What one copy of a file, a link or a folder tree read and made, entry by entry, and the
// removal of exactly those entries: the source's once the whole copy is in place (a move across
// file systems), or the copy's own when it failed part-way. Copying a large picture takes
// seconds, and another program may work in either tree meanwhile: whatever it put there or
// changed is not what was copied or made, and stays where it is. For the shell's copy and move
// (shell.cpp) only.
//
// An entry of the source counts as the one copied while it is the same file (device and inode)
// and, a file or a link, still has the stamp it had when it was read (File_Stamp: its size and
// change time, which a write, a new link or a new mode moves on); a folder counts by its file
// alone, what lies in it being judged entry by entry. An entry the copy made counts while it is
// the same file.
//
// A removal never follows a symbolic link and never goes by a path: it opens each folder by its
// name in the folder above, without following a link there, checks that the open folder is the
// one recorded, and removes by name inside it, each entry checked by an lstat of that name just
// before. Between that check and the removal another program could still put another file at
// the name: a window of two system calls, where the copy's own was seconds. Each level of a
// folder tree holds one descriptor open while it is emptied.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/file_identity.h"

namespace platform::shell::detail {

// The entries a copy read and made.
class Copied_Tree {
 public:
  // Notes an entry copied, once its copy is made: the index of the folder entry it lies in
  // (none for the top, whose name each side gives itself), its name there, whether it is a
  // folder, the stamp of the source entry as it was read, and the file the copy made for it.
  // Returns its index, which its own entries give as their folder.
  std::size_t add(std::optional<std::size_t> folder, const std::string& name, bool is_folder,
                  const File_Stamp& read, const File_Key& made);
  bool empty() const { return entries_.empty(); }
  // The top entry is a folder (false when nothing was noted).
  bool top_is_folder() const { return !entries_.empty() && entries_.front().is_folder; }

 private:
  friend class Copied_Removal;
  struct Entry {
    bool is_folder = false;
    File_Stamp read;
    File_Key made;
    std::map<std::string, std::size_t> inside;  // a folder's entries, by name
  };
  std::vector<Entry> entries_;
};

// Which of the two trees a removal takes its entries from.
enum class Copied_Side {
  Source,  // the entries copied from, each while it is still as it was read
  Made,    // the entries the copy made, each while it is still that file; a folder of them that
           // another program made read-only (or the copy, from its source) is opened up first
};

// How a removal ended.
struct Copied_Removal_Result {
  int error = 0;       // the system's error that stopped it, or 0
  std::string failed;  // the path it stopped at
  bool left = false;   // something at the names was not what was copied or made, and stays
};

// Removes the entries of tree on side: the top one at name in the open folder folder (a
// descriptor, O_PATH will do; folder_path is its path, for the paths the result names), and
// below it those recorded, each only while it is the entry recorded. An entry that is missing
// is passed over; one that is another file, or has changed, stays, and so does each folder that
// still holds something, which sets left. Stops at the first error of the system.
Copied_Removal_Result Remove_Copied(int folder, const std::string& folder_path,
                                    const std::string& name, Copied_Tree& tree, Copied_Side side);

// Removes the file or link at name in the open folder when it is still the file made (a
// temporary file of the copy's own that did not take its name); leaves anything else.
void Remove_Made_File(int folder, const std::string& name, const File_Key& made);

// The names in the open folder, sorted, without "." and "..". The descriptor's own position is
// left alone. Returns 0 or the errno value.
int List_Open_Folder(int folder, std::vector<std::string>& names);

}  // namespace platform::shell::detail
