// For the folder-tree tests: a temporary file system with its own "/", home, desktop, media
// folders and volume labels, a mount table the tests write, an owner that records the
// tree's commands, and a host window the tree can draw into.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foldertree/folder_model.h"
#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"
#include "foldertree/node_list.h"
#include "foldertree/shell_namespace.h"
#include "platform/core/mounts.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/raw_window.h"

namespace ferngate::test {

namespace fs = std::filesystem;

struct Command {
  int id;
  std::string path;
  friend bool operator==(const Command&, const Command&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Command& c) {
  return os << "{" << c.id << ", \"" << c.path << "\"}";
}

class Recording_Owner : public Context_Owner {
 public:
  std::vector<Command> commands;
  void Directory_Command(int command_id, const std::string& path) override {
    commands.push_back({command_id, path});
  }
};

// One mountinfo line.
inline std::string mount_line(const std::string& point, const std::string& type, const std::string& source) {
  return "40 22 8:17 / " + point + " rw,relatime - " + type + " " + source + " rw\n";
}

class Tree_Test : public platform::test::FormsTest {
 protected:
  Tree_Test() {
    Reset_Library_State();
    top = fs::path(env().temp_dir()) / "fs";
    places.file_system = (top).string();
    places.home = (top / "home" / "anna").string();
    places.desktop = (top / "home" / "anna" / "Desktop").string();
    places.trash = (top / "home" / "anna" / ".local" / "share" / "Trash" / "files").string();
    places.media_parents = {(top / "media").string(), (top / "run" / "media" / "anna").string(),
                            (top / "mnt").string()};
    places.labels_folder = (top / "dev" / "disk" / "by-label").string();
    for (const auto& p : {places.home, places.trash, places.labels_folder}) fs::create_directories(p);
    fs::create_directories(top / "media");
    fs::create_directories(top / "mnt");
    set_mounts("");
    Set_Shell(std::make_shared<Linux_Namespace>(places));
    context.owner = &owner;
  }
  ~Tree_Test() override {
    platform::shell::set_mount_table_reader(nullptr);
    Reset_Library_State();
  }

  void set_mounts(std::string table) {
    mounts = std::move(table);
    platform::shell::set_mount_table_reader([this] { return mounts; });
  }
  // Makes folders (and their parents) under the temporary "/".
  fs::path folder(const std::string& relative) {
    const fs::path p = top / relative;
    fs::create_directories(p);
    return p;
  }
  std::string path(const std::string& relative) const { return (top / relative).string(); }

  // The visible rows as "depth name" lines, the selected one marked with "*".
  std::vector<std::string> rows() { return rows_in(context); }
  std::vector<std::string> rows_in(Instance_Context& tree) {
    std::vector<std::string> out;
    Node_List& list = tree.view.nodes;
    for (int r = 0; r < list.Row_Count(); ++r) {
      if (!list.Go_To_Row(r)) break;
      const Folder_Node& n = *list.Cursor_Node();
      out.push_back(std::to_string(n.depth) + " " + n.name + (r == list.Selected_Row() ? " *" : ""));
    }
    return out;
  }
  // The row of the visible folder of that name at that depth, or -1.
  int row_of(const std::string& name, int depth) { return row_in(context, name, depth); }
  int row_in(Instance_Context& tree, const std::string& name, int depth) {
    Node_List& list = tree.view.nodes;
    for (int r = 0; r < list.Row_Count(); ++r) {
      if (list.Go_To_Row(r) && list.Cursor_Node()->name == name && list.Cursor_Node()->depth == depth) return r;
    }
    return -1;
  }

  fs::path top;
  Namespace_Places places;
  std::string mounts;
  Recording_Owner owner;
  Instance_Context context;
};

// A host form with a raw window the tree draws into.
class Host_Form : public platform::Form {
 public:
  Host_Form() : platform::Form("Tree_Host") {}
};

}  // namespace ferngate::test
