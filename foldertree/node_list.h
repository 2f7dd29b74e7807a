// The folder tree's nodes and the list of its visible rows. Rows are the visible nodes in
// pre-order: row 0 is the root, and every expanded node's children follow it, each followed
// by its own visible descendants. Operations work on the cursor (a row and its node); the
// selected and hot rows follow every change of the rows above them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ferngate {

// Node state bits.
inline constexpr int Expanded = 1;
inline constexpr int Expanded_By_Search = 2;

// Node flags.
inline constexpr int Children_Read = 1;
inline constexpr int Has_Subfolders = 2;
inline constexpr int File_System = 4;
inline constexpr int Visited = 8;
inline constexpr int Can_Copy = 16;
inline constexpr int Can_Move = 32;
inline constexpr int Drop_Target = 64;
inline constexpr int Is_Link = 128;

// What a node stands for in the namespace.
enum class Node_Kind : std::uint8_t { Root, Folder, Home, File_System_Root, Volume, Desktop, Trash };

// A local date and time, as a match's file time is kept.
struct Match_Time {
  int year = 0, month = 0, day_of_week = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct Folder_Node {
  Folder_Node() = default;
  // Children and later siblings go with the node, freed without recursion.
  ~Folder_Node();
  Folder_Node(const Folder_Node&) = delete;
  Folder_Node& operator=(const Folder_Node&) = delete;

  Folder_Node* parent = nullptr;
  Folder_Node* previous = nullptr;
  std::unique_ptr<Folder_Node> next;
  std::unique_ptr<Folder_Node> first_child;
  int depth = 0;
  int state = 0;
  std::string name;
  int match_count = -1;  // -1: not searched
  Match_Time newest_match;
  int flags = 0;
  Node_Kind kind = Node_Kind::Folder;
  // Where the folder is read from (empty for virtual folders), and for a link its target as
  // an absolute path.
  std::string path;
  std::string link_target;
  // Icon names in the library's icon cache.
  std::string closed_icon;
  std::string open_icon;
  // The width of the row's text as last measured, and the text generation it was measured
  // for; -1 when the text changed since.
  int text_width = -1;
  std::uint32_t text_generation = 0;

  bool has(int flag) const { return (flags & flag) != 0; }
  bool expanded() const { return (state & Expanded) != 0; }
  // Forgets the measured width of this node and of its ancestors, whose texts may sum up
  // this node's matches.
  void Text_Changed();
};

class Node_List {
 public:
  static constexpr int kMax_Saved = 10;

  Node_List() = default;
  Node_List(const Node_List&) = delete;
  Node_List& operator=(const Node_List&) = delete;

  Folder_Node* Root() const { return root_.get(); }
  // Frees every node: the list is as new.
  void Clear();
  int Row_Count() const { return row_count_; }
  int Selected_Row() const { return selected_row_; }
  void Set_Selected_Row(int r) { selected_row_ = r; }
  int Hot_Row() const { return hot_row_; }
  void Set_Hot_Row(int r) { hot_row_ = r; }
  int Cursor_Row() const { return cursor_row_; }
  Folder_Node* Cursor_Node() const { return cursor_node_; }
  bool Cursor_Valid() const { return cursor_node_ != nullptr; }
  void Set_Cursor(int row, Folder_Node* node) {
    cursor_row_ = row;
    cursor_node_ = node;
  }
  void Invalidate_Cursor() { Set_Cursor(-1, nullptr); }

  // To the next node in pre-order (over collapsed children only when visible_only is false);
  // the cursor row grows by 1. False at the end (the cursor stays).
  bool Next_Node(bool visible_only);
  bool Go_To_Row(int r);
  // False at the root.
  bool Go_To_Parent();
  static int Visible_Descendants(const Folder_Node& node);
  static int Child_Count(const Folder_Node& node);
  void Save_Cursor();
  void Restore_Cursor();
  // Whether the i-th ancestor of the cursor node (1: its parent) has a next sibling.
  bool Ancestor_Has_Next_Sibling(int i) const;

  // New nodes (name empty, match count -1), as the first child of the cursor node or after
  // the last sibling of the cursor node; the cursor moves to it. On an empty list both make
  // the root. Null when there is no cursor.
  Folder_Node* Add_First_Child();
  Folder_Node* Add_Last_Sibling();

  // The cursor node; each answers whether the selected row moved.
  void Expand_Node(bool by_search);
  bool Collapse_Node();
  bool Delete_Children();
  bool Delete_Node();
  // Collapses every node that a search expanded (descendants and later siblings first).
  void Collapse_Search_Expansions();

 private:
  Folder_Node* make_root();
  // A new visible row r: the rows from r on move down.
  void row_added(int r);
  // Shifts the selected and hot rows after a change of n rows below row k.
  bool rows_removed_below(int k, int n);

  std::unique_ptr<Folder_Node> root_;
  int row_count_ = 0;
  int hot_row_ = -1;
  int selected_row_ = -1;
  int cursor_row_ = -1;
  Folder_Node* cursor_node_ = nullptr;
  struct Saved {
    int row;
    Folder_Node* node;
  };
  std::array<Saved, kMax_Saved> saved_{};
  int saved_count_ = 0;
  int ignored_saves_ = 0;
};

}  // namespace ferngate
