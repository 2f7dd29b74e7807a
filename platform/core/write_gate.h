// The one gate every write onto a file the program makes passes, and every removal asks: a
// save, a copy, a move, a rename, a configuration, slide show, album or template file, a print
// to a file; a move to the trash, a folder deleted, a move's or a rename's source (the shell's
// move, rename and trash ask it themselves). The writers take a Write_Target for their target,
// and only the gate makes one, so a write that skips the gate does not compile. Whether a file
// is held is asked here alone (Write_Gate::held): the picture list asks it before it hands a
// window a record, so two windows never edit one file.
//
// The rule: a window's hold is on a file, not on a name. The gate asks an installed keeper (the
// main window's picture list) which files are held, and compares files by file_identity.h,
// never by texts:
//   - a write is refused onto a held file: a target that is Same_File with a held file (by its
//     own name, a name through a symbolic link of its folder or of the file, a name with "..",
//     a hard link of it); a target that does not exist yet when it names the same entry (its
//     folder's device and inode, and its name) as a held file that does not exist either;
//   - a removal is refused when it takes a held file's name away: the removed entry is one the
//     held name passes through on its way to the file (Entries_Passed), by any name of the
//     entry (a bind mount, a linked folder): the held name's own entry, each folder and each
//     symbolic link on the way at any depth (a link to a link, a link inside a linked folder),
//     and the entry the way ends at. A removal is refused too when what it takes is, or (a
//     folder, at any depth, links not followed) holds, a held file by whatever name reaches it
//     now: one another program moved there, so that no held name passes it. A hard-linked
//     twin of the file a held name still reaches is another entry: removing it loses nothing.
//     A move or a rename carries the holds made by the very name it moves, and for a folder
//     (or a symbolic link of one) by the names below it (that name, a "/" and more:
//     Carried_Along), since every command that moves or renames an entry then has the records
//     by those names follow it to its new name, by that same rule (Removal::Carried), as long
//     as the new name still reaches the held file: the held name passes the entry only there,
//     and the rest of its way does not hang on where the entry went (a moved symbolic link
//     reaches what it reached, as the shell's move writes it anew; an entry renamed in its own
//     folder, Removal::Renamed, leaves everything around it in place; a folder moved elsewhere
//     only while the way runs inside it to the end, since the links inside keep their text).
//     Any other held name that passes the entry refuses it: a link in the middle of a held
//     name's chain of links, a folder a held name leaves again through a relative link.
// Paths are compared as the file system has them; nothing here looks at letter case, so two
// names that a case-insensitive file system makes one entry are one entry here too.
//
// A refusal is told through the keeper ("1 picture locked by another function."): at once,
// or, while a Write_Gate::Command is open, once when the outermost command closes, with the
// count of every refusal it collected. The held files' names are read from the keeper and
// resolved (their entries, where their links lead, the folders they lie in) once per command,
// and again whenever the keeper says they changed (held_files_changed: a held record carried to
// a new name by a move or a copy), so a held picture moved or copied by a command stays held
// under its new name for the rest of it. Every judgement looks at each held name's file again
// with one stat, and resolves again a name whose file changed; the file a held name reached
// when the outermost command began (looked at with one stat per held name as it opens, before
// any question of the command) stays held for the rest of the command, wherever another
// program moves it meanwhile, so a command that asks opens before its question. Without a
// keeper everything passes (the tools, and the tests of the layers below the main window).
//
// A command also keeps the entries it has put in place itself (Command::placed, noted by the
// shell's copy and move: the name it wrote and the file it put there). The gate's own pass,
// held and may_remove do not look at them; the shell asks Command::placed when it judges a
// copy or move, and refuses to replace such an entry for the rest of the command with its own
// reason, not the locked message, since a later source of the same name would destroy what an
// earlier one brought. Another entry of the same file (a hard link there before the command)
// is not one it put in place.
//
// Everything here runs on the window's thread; the gate keeps no lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_identity.h"

namespace platform {

// Whose holds a judgement leaves out. The keeper gives the numbers their meaning (the main
// window: a record's index, and the lock bits of the windows that hold pictures). The default
// exempts nothing.
struct Hold_Exemption {
  // The holds placed through this record, by whichever window (0: none).
  std::int32_t record = 0;
  // The holds of these holders, through any record (0: none). A record held also by a
  // holder outside these still counts.
  std::int32_t holders = 0;
};

// The files windows hold, and the voice that tells a refusal. Installed by the main window.
class Held_Files {
 public:
  virtual ~Held_Files() = default;
  // The paths of the files windows hold, without the holds exempt names.
  virtual std::vector<std::string> held_files(const Hold_Exemption& exempt) const = 0;
  // Tells the person that count (at least 1) writes were refused because a window holds them.
  virtual void tell_refused(std::int32_t count) = 0;
};

// True when a move or rename of the entry moved carries the hold made by held_name: it is that
// very name or lies below it as text (moved, a "/" and more), trailing slashes aside. The rule
// of Removal::Carried, and the one by which a caller's records follow a moved entry.
bool Carried_Along(std::string_view held_name, std::string_view moved);

// Installs keeper over those installed before it; the last one installed is the one asked.
// Keepers may end in any order: each removes itself wherever it stands.
void install_held_files(Held_Files& keeper);
void remove_held_files(const Held_Files& keeper);
// The keeper's held files changed (a record of one carried to another name): an open command
// reads them again when it next judges.
void held_files_changed();

// A file the gate let through: the writers' only way to name their target. It is good only
// until the next event-loop turn (event_turns.h): a question, a box or any other loop lets
// other programs work, and a name judged before it may reach another file now (a picture moved
// onto it, a link made there). Every writer that takes one refuses a stale target with
// Stale_Target_Reason and writes nothing, so a write that asks between its judgement and its
// write fails at once instead of acting on a judgement the answer did not see. A write that
// asks runs the sequence of judged_write.h, whose last judgement comes after the last question.
class Write_Target {
 public:
  const std::string& path() const { return path_; }
  // True while no event loop has turned since the gate passed this target.
  bool fresh() const;

 private:
  friend class Write_Gate;
  Write_Target(std::string path, std::uint64_t turn) : path_(std::move(path)), turn_(turn) {}
  std::string path_;
  std::uint64_t turn_ = 0;
};

// Why a writer refused a target that is no longer fresh, in words fit to follow the target's
// name in a message ("Cannot write 'x.kvs': ...").
inline constexpr std::string_view kStaleTarget =
    "the name may have changed while a question was open, so nothing was written; please try "
    "again";

class Write_Gate {
 public:
  // The target when path may be written; nothing when it is a held file, which is then told
  // (at once, or counted in the open command). An empty path passes (the writers refuse it
  // themselves).
  static std::optional<Write_Target> pass(std::string_view path, const Hold_Exemption& exempt = {});

  // True when path is a held file (exempt aside), told to nobody: for a command that shows the
  // refusal in its own way.
  static bool held(std::string_view path, const Hold_Exemption& exempt = {});

  // How a removal treats the holds of what it removes.
  enum class Removal {
    Gone,     // the entry leaves for good: the trash, a folder deleted
    Carried,  // a move or a rename: the records of the moved name (for a folder, of the names
              // below it too) follow it, so a hold by those names goes along
    Renamed,  // carried to another name in the same folder: what lies around it stays in place
  };
  // True when removing the entry at path (a file, a link, or a folder with everything in it)
  // may go ahead; false when it would take a held file away, which is then told as pass
  // tells. An empty or missing path passes (the remover reports it itself).
  static bool may_remove(std::string_view path, Removal how = Removal::Gone,
                         const Hold_Exemption& exempt = {});

  // Adds count refusals found by the caller's own checks (a picture a window holds that a
  // command leaves alone) to the open command, or tells them at once outside one.
  static void refuse(std::int32_t count);

  // One command: the refusals made while it is open are told once, with their count, when it
  // closes; the held files are resolved once while it is open (and again after
  // held_files_changed). Commands nest; the outermost one tells, and what they keep is the
  // outermost one's.
  class Command {
   public:
    Command();
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    // The refusals collected so far by the outermost open command.
    static std::int32_t refused();
    // A number of the open outermost command, new for each; 0 while none is open. What is
    // kept for a command (the shell's judged plan) is kept under it.
    static std::uint64_t current();
    // The open command has put an entry in place at path, holding made (the file, link or
    // folder as the file system knows the entry's own, a final link not followed); outside a
    // command nothing is kept.
    static void note_placed(const File_Key& made, std::string_view path);
    // True when entry is one the open command has put in place: the same name in the same
    // folder holding the file put there, or any name of that file while it has a single entry
    // (another spelling where letter case makes no difference). A hard-linked twin of it that
    // was there before is not.
    static bool placed(const Entry_Key& entry);
  };
};

}  // namespace platform
