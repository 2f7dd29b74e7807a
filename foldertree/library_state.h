// What the library keeps for all its trees at once, in one place: the stack of instance
// contexts, the key flags of the last key events, the icon cache, the folder aliases and the
// search string, the display and media options, the number of tree windows (and so whether
// more than one tree is alive), the row height and the namespace the trees are read from.
// Tests start from a fresh state with Reset_Library_State.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/handles.h"

namespace ferngate {

class Instance_Context;
class Shell_Namespace;
struct Change_Notices;

struct Tree_Options {
  bool Colour_Visited_Folders = true;
  bool Show_Most_Recent_Match = false;
  bool Auto_Select_New_Media = false;
  bool Prompt_Select_New_Media = false;
};

struct Folder_Alias {
  std::string name;
  std::string path;
};

struct Library_State {
  static constexpr int kMax_Contexts = 25;

  std::array<Instance_Context*, kMax_Contexts> contexts{};
  int context_count = 0;

  bool Shift_Down = false;
  bool Ctrl_Down = false;
  bool Alt_Down = false;

  // Shift, Ctrl and Alt as sampled when the last event was raised to a host.
  bool Event_Shift_Down = false;
  bool Event_Ctrl_Down = false;
  bool Event_Alt_Down = false;

  // The registration for volumes that come and go (change_notices.h); null while none.
  std::unique_ptr<Change_Notices> notices;
  int notice_registrations = 0;
  // Whether the mount watcher waits on a thread of its own; tests drive it by hand.
  bool watch_mounts_on_thread = true;

  // Icons by name; destroyed with the state.
  std::map<std::string, platform::HICON> icon_cache;

  // Sorted by name (setup_text.h).
  std::vector<Folder_Alias> aliases;
  // The host's file patterns for Find Matches; none until the host gives them.
  std::optional<std::string> search_string;
  Tree_Options options;

  // The popup menu every tree shows: the menu loaded with the first tree window, its one
  // popup and that popup's "Jump to Alias" submenu (tree_menu.h). Null while no tree lives.
  platform::HMENU menu = nullptr;
  platform::HMENU popup = nullptr;
  platform::HMENU alias_menu = nullptr;

  // The tree's dialogs open one at a time each: a second opening is refused.
  bool enter_string_open = false;
  bool ask_three_open = false;
  bool alias_select_open = false;
  // Raised whenever an option that changes the rows' texts changes, so measured widths are
  // taken again.
  std::uint32_t text_generation = 1;

  int window_count = 0;
  bool multiple_trees = false;

  // The row and text heights, measured once (0 until then).
  int row_height = 0;
  int text_height = 0;

  std::shared_ptr<Shell_Namespace> shell;

  // Text is measured here when a tree has no device to draw on.
  platform::HDC measuring_dc = nullptr;

  Library_State();
  ~Library_State();
  Library_State(const Library_State&) = delete;
  Library_State& operator=(const Library_State&) = delete;
};

Library_State& Library();
// A fresh state: the icons go, the options and flags return to their starting values, and
// the namespace to this user's places.
void Reset_Library_State();

// The namespace the trees read; tests give theirs.
Shell_Namespace& Shell();
void Set_Shell(std::shared_ptr<Shell_Namespace> shell);

// Bumps the text generation (an option that shows in the rows changed).
void Row_Texts_Changed();

}  // namespace ferngate
