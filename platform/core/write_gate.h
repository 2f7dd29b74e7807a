// The one gate every write onto a file the program makes passes: a save, a copy, a move, a
// rename, a configuration, slide show, album or template file, a print to a file. The writers
// take a Write_Target for their target, and only the gate makes one, so a write that skips
// the gate does not compile.
//
// The gate refuses the file of a picture that a window holds: that window would later write
// its own picture over whatever came. It asks an installed keeper (the main window's picture
// list) which files are held, and compares files, not names:
//   - an existing target is held when it is the same file (device and inode) as a held file:
//     its own name, a name through a symbolic link of its folder, a name with "..", a hard
//     link of it;
//   - a target that does not exist yet is held when its resolved folder and name (symbolic
//     links and ".." followed as far as the path exists) are a held file's.
// Paths are compared as the file system has them; nothing here looks at letter case.
//
// A refusal is told through the keeper ("1 picture locked by another function."): at once,
// or, while a Write_Gate::Command is open, once when the outermost command closes, with the
// count of every refusal it collected. Without a keeper everything passes (the tools, and the
// tests of the layers below the main window).
//
// Everything here runs on the window's thread; the gate keeps no lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The files windows hold, and the voice that tells a refusal. Installed by the main window.
class Held_Files {
 public:
  virtual ~Held_Files() = default;
  // The paths of the files windows hold, without those held only through the holder named
  // exempt (a number the keeper gives meaning to; the main window: a record's index, whose own
  // window saves over its own picture). 0 exempts none.
  virtual std::vector<std::string> held_files(std::int64_t exempt) const = 0;
  // Tells the person that count (at least 1) writes were refused because a window holds them.
  virtual void tell_refused(std::int32_t count) = 0;
};

// Installs keeper (nullptr: none, everything passes); returns the one it replaces.
Held_Files* set_held_files(Held_Files* keeper);

// A file the gate let through: the writers' only way to name their target.
class Write_Target {
 public:
  const std::string& path() const { return path_; }

 private:
  friend class Write_Gate;
  explicit Write_Target(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

class Write_Gate {
 public:
  // The target when path may be written; nothing when it is a held file, which is then told
  // (at once, or counted in the open command). exempt as Held_Files::held_files. An empty path
  // passes (the writers refuse it themselves).
  static std::optional<Write_Target> pass(std::string_view path, std::int64_t exempt = 0);

  // True when path is a held file (exempt aside), told to nobody: for a command that shows the
  // refusal in its own way.
  static bool held(std::string_view path, std::int64_t exempt = 0);

  // True when a and b name one file, by the rule above (a as the target).
  static bool same_file(std::string_view a, std::string_view b);

  // Adds count refusals found by the caller's own checks (a picture a window holds that a
  // command leaves alone) to the open command, or tells them at once outside one.
  static void refuse(std::int32_t count);

  // One command: the refusals made while it is open are told once, with their count, when it
  // closes. Commands nest; the outermost one tells.
  class Command {
   public:
    Command();
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    // The refusals collected so far by the outermost open command.
    static std::int32_t refused();
  };
};

}  // namespace platform
