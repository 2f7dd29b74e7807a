// The shell's file operations (copy, move, rename, move to the trash) and, through
// special_folders.h, the user's special folders. Each operation works on one file or
// folder and answers true only when all of it was done and nothing was cancelled;
// failures are shown to the user through ShellUi. Recycle lives in trash.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/file_identity.h"
#include "platform/core/special_folders.h"

namespace platform::shell {

// The prompts, error messages and progress of the shell operations. The default one
// asks and tells through platform::MsgBox and shows no progress; the forms layer
// installs one with a progress window.
class ShellUi {
 public:
  virtual ~ShellUi() = default;
  // A Yes/No question; true for Yes.
  virtual bool confirm(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // done of total items finished; false cancels what is not done yet.
  virtual bool progress(std::uint64_t done, std::uint64_t total) = 0;
};

// The installed ShellUi.
ShellUi& shell_ui();
// Installs ui (nullptr restores the default); returns the one it replaces.
ShellUi* set_shell_ui(ShellUi* ui);

// How Copy and Move read their target.
enum class Target {
  // An existing folder, or a name that ends in "/", receives the source under its own name;
  // any other name is the new name.
  Folder_Or_Name,
  // The target is the new name itself, never a folder to go into: what a write gate judged.
  Exact_Name,
};

// Copies a file, a symbolic link or a folder with everything in it. Missing folders are created
// and an existing file is replaced without asking; a folder is never merged into another. Each
// file appears under its name only when complete. A folder is read and written entry by entry,
// each by its name in its folder held open, so a folder another program moves or replaces while
// the copy runs is neither read nor written in its place; inside the folder it made, the copy
// replaces nothing another program put there meanwhile. A folder copy that fails part-way (a
// file system that fills) takes away what it made, never the source: each file it wrote and
// each folder it made, only while that entry is still the one it made (copied_tree.h). Whatever
// else is there stays (another program's folder moved to the new name, a file put into the new
// folder), and the message says so ("... /x/album was left because it changed during the
// copy"). Its message names the source, not the file inside where it stopped. A tree deeper
// than the descriptors the process may open (two a level) fails as the system says.
//
// Links: a source that is a symbolic link to a file is copied as that file, so the copy holds
// the picture; any other source link (to a folder, to nothing) is copied as a link with its
// text. The links inside a copied folder are copied as links with their text, unless that text
// would reach another file or none from the new place while it reached a file before (a
// relative link to outside the copied folder, copied to another depth): then the new link
// names the same file by its absolute path.
//
// Refused, with nothing written, and told through ShellUi ("Cannot copy 'k.jpg': ..."):
//   - the source and the target are the same file: the same directory entry by any name (a
//     bind mount, a link of its folder, ".."), or either is a symbolic link that reaches the
//     other's file. Two hard links of one file are two entries: a copy replaces the other;
//   - a file (or a link) onto a folder: it never replaces a folder, nor goes inside one with
//     Exact_Name;
//   - a folder into itself or below itself, by any name (a link or a bind mount of it);
//   - a folder onto a name that is there already, a folder or anything else: a merge would
//     replace the same-named files inside without asking, each of them unjudged;
//   - a target entry that the open Write_Gate::Command has already put in place (copied or
//     moved there: that name, holding the file it put there): a later source of the same name in
//     one command never destroys an earlier one, whatever the person answered ("... was put
//     there by this same command ..."). Another entry of that file (a hard link that was there
//     before the command) is no such target.
// Inside an open command, the entry it puts in place is noted there (Command::note_placed).
//
// source_stamp, when given, receives the stamp of the source's own entry as the act judged it
// just before it acted (File_Stamp: the very lstat that judgement made, nothing read again)
// when that entry is a regular file, and nothing when it is a link, a folder or missing: a
// caller that keeps what a file held can tell whether the file changed before this act, which
// moves the change time of a file it renames.
bool Copy(std::string_view source, std::string_view target,
          Target form = Target::Folder_Or_Name,
          std::optional<File_Stamp>* source_stamp = nullptr);

// Moves as Copy copies, refusing what Copy refuses, and a source that the write gate keeps
// (Write_Gate::may_remove, Removal::Carried, or Removal::Renamed for a new name in the same
// folder: a window holds the file by another name than the one moved, or a file in the folder
// moved by a name that is not below the folder's own, or by a name whose way passes the source
// elsewhere, a link in the middle of a chain of links), which the gate tells. Within one file
// system it renames; across file systems it copies everything, which fails as Copy fails,
// leaving the source whole, and only once the whole copy is in place removes from the source
// what it copied: entry by entry, each only while it is still the file, link or folder copied
// (a file or link with the stamp it had when it was read). What another program put in the
// source or changed there while the copy ran stays, with the folders that hold it, and the move
// fails saying so: "Cannot move 'album': /x/album was copied; the source folder was left because
// it changed while it was copied." (a file, or a link, alone: "the source file", "the source
// link"); the copy stays where it was put. Onto a hard-linked twin of the source (the same file,
// another entry) it removes only the source's name. A symbolic link is moved as a link; a
// relative one whose text would reach another file or none from its new place is written anew
// to name its file by the absolute path, and the old link is removed as a copied source is. The
// links inside a folder moved within one file system keep their text. source_stamp as Copy
// gives it.
bool Move(std::string_view source, std::string_view target,
          Target form = Target::Folder_Or_Name,
          std::optional<File_Stamp>* source_stamp = nullptr);

// Judges a copy or move of source onto target (Exact_Name) by the refusals above, a move's
// source by the write gate too, before anything is asked or written: true when it may go
// ahead; false, after telling why (through ShellUi, or the gate's keeper), when it would be
// refused whatever anyone answers. Creates nothing. Inside an open Write_Gate::Command the
// plan it judged is kept: the next Copy or Move of that command, when it is of the same source
// onto the same exact target and no event loop turned since (event_turns.h), acts on that plan
// without judging again (whatever it meets is reported as it fails), so a file is judged once
// when nothing can have changed. After any loop (a question, a box, a menu, a drag, DoEvents:
// the forms layer counts them all) the kept plan is dropped, and the Copy or Move judges source
// and target in full again.
bool May_Copy_Or_Move(std::string_view source, std::string_view target, bool move);

// What a rename does with an entry that is at its target already.
enum class Existing {
  Refuse,    // refused ("File exists"): a rename never replaces anything by itself
  To_Trash,  // a file or link there goes to the trash first (Recycle, unasked), so it can be
             // restored, and the rename then takes its name
};

// Renames source to target, its exact new name (never a folder to go into), within one file
// system: a move that never replaces. It asks what Move asks and is refused as Move is, told as
// a rename ("Cannot rename 'lk.jpg': ..."): the refusals Copy lists, and a source the write
// gate keeps (Removal::Renamed, or Removal::Carried into another folder: a held file by another
// name than the one renamed, or one lying in the folder renamed held by a name that is not
// below the folder's own, or a held name whose way passes the source elsewhere; the holds made by
// the very name, and by the names below a folder renamed, go along, as the caller's records
// follow them). Then:
//   - another name of the source's own entry (a.jpg to A.jpg where letter case makes no
//     difference) is no refusal: the entry takes that spelling through a temporary name, and
//     goes back to its old name when the second step fails; should that step back fail too,
//     the message names the temporary name the entry now has, and now_named receives it;
//   - an entry at target: refused with Refuse; with To_Trash a file or link there goes to the
//     trash first (the trash asks the gate and tells its own failures), and should the rename
//     then fail, its message says that file is in the trash;
//   - an entry that appears at target meanwhile is never replaced (shell_paths.h);
//   - across file systems it fails with the system's error, moving nothing.
// Unlike Copy and Move, a rename notes nothing it puts in place in the open Write_Gate::Command
// (Command::note_placed): a later copy or move of the same command onto the renamed name is
// judged and asked about as onto any file there. It is still refused onto an entry the
// command's copies and moves have put in place.
// True when renamed. now_named, when given, is left alone unless a failure leaves the entry
// under a name that is neither source nor target. source_stamp as Copy gives it.
bool Rename(std::string_view source, std::string_view target,
            Existing existing = Existing::Refuse, std::string* now_named = nullptr,
            std::optional<File_Stamp>* source_stamp = nullptr);

// Judges a rename of source to target as Rename does before it acts, the entry at target aside
// (the caller asks about replacing it): true when Rename may go ahead; false, after telling why
// (through ShellUi, or the gate's keeper). Writes nothing. The plan is kept for the next Rename
// of the same names as May_Copy_Or_Move keeps its own, on the same rule.
bool May_Rename(std::string_view source, std::string_view target);

// One step of a rename, which never replaces (shell_paths.h, rename_no_replace, by default):
// returns 0 or the errno value. Tests install one that fails where they want; null restores the
// default. Returns the one it replaces.
using Rename_Step = int (*)(const std::string& from, const std::string& to);
Rename_Step set_rename_step(Rename_Step step);

// Told of each entry a copy (Copy, and Move across file systems) has put in place, a folder
// made or a file or link under its name, with the paths of its source and of the new entry,
// before the copy goes on: tests stand there for another program working while a long copy
// runs. None by default; an empty one removes it. Returns the one it replaces.
using Copy_Watch = std::function<void(const std::string& source, const std::string& made)>;
Copy_Watch set_copy_watch(Copy_Watch watch);

// Moves a file or folder to the trash (the home trash, or the trash of the mount that
// holds it). With confirm, the user is asked first; with progress, ShellUi::progress is
// told and may cancel. It never deletes: where no trash can take the item, it says so. A file
// a window holds, by any name, or a folder it lies in is refused before anything is asked
// (the write gate tells why), and again after the question and the progress window, which let
// other programs work: the item is judged anew there, inside a Write_Gate::Command opened
// before the question, so a held file another program moved onto the name or into the folder
// meanwhile stays where it is.
bool Recycle(std::string_view path, bool confirm, bool progress);

}  // namespace platform::shell
