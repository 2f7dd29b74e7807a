/*
 * Keeps a tree of folders and, alongside it, the numbers of the rows it shows. Nodes own their
 * first child and next sibling, while the parent and previous links are plain pointers that each
 * edit must keep in step. An edit works on the cursor node, counts the rows gained or lost, and
 * then shifts the selected and hot rows; these figures assume that the cursor node is itself a
 * visible row. Saved cursors hold a bare row and pointer, so a restore is good only if that node
 * still exists and the rows above it have not changed.
 */
#include "foldertree/node_list.h"

#include <utility>
#include <vector>

namespace ferngate {

Folder_Node::~Folder_Node() {
  // A folder may hold thousands of subfolders: freeing the sibling chain by recursion would
  // run as deep as it is long.
  std::vector<std::unique_ptr<Folder_Node>> work;
  if (first_child) work.push_back(std::move(first_child));
  if (next) work.push_back(std::move(next));
  while (!work.empty()) {
    std::unique_ptr<Folder_Node> node = std::move(work.back());
    work.pop_back();
    // Each node loses both owning links before it is destroyed, so its own destructor finds
    // nothing left to free.
    if (node->first_child) work.push_back(std::move(node->first_child));
    if (node->next) work.push_back(std::move(node->next));
  }
}

void Folder_Node::Text_Changed() {
  for (Folder_Node* n = this; n; n = n->parent) n->text_width = -1;
}

void Node_List::Clear() {
  root_.reset();
  row_count_ = 0;
  hot_row_ = -1;
  selected_row_ = -1;
  Invalidate_Cursor();
  // The saved cursors point at nodes that have just been freed.
  saved_count_ = 0;
  ignored_saves_ = 0;
}

// Goes to the first child if it may, otherwise climbs until a node on the way up has a next
// sibling. The climb does not stop at the node where a walk began, so a caller walking one subtree
// must set its own bound. With visible_only false the row also grows over hidden nodes, and after
// that it is no longer a true row number.
bool Node_List::Next_Node(bool visible_only) {
  Folder_Node* n = cursor_node_;
  if (!n) return false;
  Folder_Node* to = nullptr;
  if (n->first_child && (n->expanded() || !visible_only)) {
    to = n->first_child.get();
  } else {
    for (Folder_Node* up = n; up && !to; up = up->parent) to = up->next.get();
  }
  if (!to) return false;
  cursor_node_ = to;
  ++cursor_row_;
  return true;
}

// Walks forward from the cursor when the row is at or below it, and from the root otherwise: from
// row 500, row 501 takes one step but row 499 takes 499. A cursor whose row and node do not match
// therefore leads to the wrong node.
bool Node_List::Go_To_Row(int r) {
  if (r < 0 || r >= row_count_ || !root_) return false;
  if (!cursor_node_ || cursor_row_ < 0 || r < cursor_row_) Set_Cursor(0, root_.get());
  while (cursor_row_ < r) {
    if (!Next_Node(true)) return false;
  }
  return true;
}

// Steps back over the earlier siblings with their visible descendants, then over one more row.
// From row 7, with one sibling showing 3 descendants and one collapsed, this gives 7 - 4 - 1 - 1 =
// 1.
bool Node_List::Go_To_Parent() {
  Folder_Node* n = cursor_node_;
  if (!n || !n->parent) return false;
  for (Folder_Node* p = n->previous; p; p = p->previous) {
    cursor_row_ -= 1 + Visible_Descendants(*p);
  }
  cursor_row_ -= 1;
  cursor_node_ = n->parent;
  return true;
}

// Looks only at this node and below, so a closed ancestor makes no difference. The recursion goes
// as deep as the folders nest, however many siblings there are.
int Node_List::Visible_Descendants(const Folder_Node& node) {
  if (!node.expanded()) return 0;
  int n = 0;
  for (const Folder_Node* c = node.first_child.get(); c; c = c->next.get()) {
    n += 1;
    if (c->first_child && c->expanded()) n += Visible_Descendants(*c);
  }
  return n;
}

int Node_List::Child_Count(const Folder_Node& node) {
  int n = 0;
  for (const Folder_Node* c = node.first_child.get(); c; c = c->next.get()) ++n;
  return n;
}

void Node_List::Save_Cursor() {
  if (saved_count_ >= kMax_Saved) {
    // Ignored, and so is its matching restore.
    ++ignored_saves_;
    return;
  }
  saved_[static_cast<std::size_t>(saved_count_++)] = {cursor_row_, cursor_node_};
}

void Node_List::Restore_Cursor() {
  // The ignored saves were the last ones made, so their restores come first. After 12 saves, two
  // restores do nothing and the third brings back the tenth save.
  if (ignored_saves_ > 0) {
    --ignored_saves_;
    return;
  }
  if (saved_count_ <= 0) return;
  const Saved s = saved_[static_cast<std::size_t>(--saved_count_)];
  Set_Cursor(s.row, s.node);
}

bool Node_List::Ancestor_Has_Next_Sibling(int i) const {
  const Folder_Node* n = cursor_node_;
  for (int k = 0; k < i && n; ++k) n = n->parent;
  return n && n->next;
}

Folder_Node* Node_List::make_root() {
  root_ = std::make_unique<Folder_Node>();
  row_count_ = 1;
  Set_Cursor(0, root_.get());
  return root_.get();
}

Folder_Node* Node_List::Add_First_Child() {
  if (!root_) return make_root();
  Folder_Node* parent = cursor_node_;
  if (!parent) return nullptr;
  auto node = std::make_unique<Folder_Node>();
  node->parent = parent;
  node->depth = parent->depth + 1;
  node->next = std::move(parent->first_child);
  if (node->next) node->next->previous = node.get();
  parent->first_child = std::move(node);
  parent->Text_Changed();
  cursor_node_ = parent->first_child.get();
  ++cursor_row_;
  // Under a collapsed parent the new node has no row yet; Expand_Node counts it when the parent
  // opens.
  if (parent->expanded()) row_added(cursor_row_);
  return cursor_node_;
}

// The new row comes after the last sibling and all that it shows. From row 3 with 2 visible
// descendants and one collapsed sibling after it, that is 3 + 3 + 1 = 7. The root can have no
// siblings, so there the result is null.
Folder_Node* Node_List::Add_Last_Sibling() {
  if (!root_) return make_root();
  Folder_Node* n = cursor_node_;
  if (!n || !n->parent) return nullptr;
  int row = cursor_row_;
  while (n->next) {
    row += 1 + (n->expanded() ? Visible_Descendants(*n) : 0);
    n = n->next.get();
  }
  row += 1 + (n->expanded() ? Visible_Descendants(*n) : 0);
  auto node = std::make_unique<Folder_Node>();
  node->parent = n->parent;
  node->depth = n->depth;
  node->previous = n;
  n->next = std::move(node);
  n->parent->Text_Changed();
  Set_Cursor(row, n->next.get());
  if (n->parent->expanded()) row_added(row);
  return cursor_node_;
}

void Node_List::row_added(int r) {
  ++row_count_;
  if (selected_row_ >= r) ++selected_row_;
  if (hot_row_ >= r) ++hot_row_;
}

// Rows k+1 to k+n have gone. With k = 4 and n = 3, a selection on row 9 becomes 6 and is still the
// same node, so the answer is false. A selection on row 6 was on a removed row: it falls back to
// row 4, and the answer is true.
bool Node_List::rows_removed_below(int k, int n) {
  bool moved = false;
  if (selected_row_ > k) {
    selected_row_ -= n;
    if (selected_row_ <= k) {
      selected_row_ = k;
      moved = true;
    }
  }
  if (hot_row_ > k) {
    hot_row_ -= n;
    if (hot_row_ <= k) hot_row_ = k;
  }
  return moved;
}

void Node_List::Expand_Node(bool by_search) {
  Folder_Node* node = cursor_node_;
  if (!node || node->expanded()) return;
  node->state |= Expanded;
  // A node that was already open returned above without this mark, so Collapse_Search_Expansions
  // leaves it open.
  if (by_search) node->state |= Expanded_By_Search;
  node->Text_Changed();
  const int n = Visible_Descendants(*node);
  row_count_ += n;
  if (selected_row_ > cursor_row_) selected_row_ += n;
  if (hot_row_ > cursor_row_) hot_row_ += n;
}

bool Node_List::Collapse_Node() {
  Folder_Node* node = cursor_node_;
  if (!node || !node->expanded()) return false;
  // Counted before the state bits are cleared, since a collapsed node has no visible descendants.
  const int n = Visible_Descendants(*node);
  node->state &= ~(Expanded | Expanded_By_Search);
  node->Text_Changed();
  row_count_ -= n;
  return rows_removed_below(cursor_row_, n);
}

bool Node_List::Delete_Children() {
  Folder_Node* node = cursor_node_;
  if (!node || !node->first_child) return false;
  const int n = Visible_Descendants(*node);
  node->first_child.reset();
  node->state &= ~(Expanded | Expanded_By_Search);
  node->Text_Changed();
  row_count_ -= n;
  return rows_removed_below(cursor_row_, n);
}

bool Node_List::Delete_Node() {
  Folder_Node* node = cursor_node_;
  if (!node) return false;
  // Once the children and their rows are gone, exactly one row remains to be taken out.
  bool moved = Delete_Children();
  const int k = cursor_row_;
  row_count_ -= 1;
  if (selected_row_ == k) {
    // The selection goes to the row above, or to -1 when the root is deleted.
    selected_row_ = k - 1;
    moved = true;
  } else if (selected_row_ > k) {
    selected_row_ -= 1;
  }
  if (hot_row_ == k) {
    hot_row_ = k - 1;
  } else if (hot_row_ > k) {
    hot_row_ -= 1;
  }
  Folder_Node* parent = node->parent;
  if (!parent) {
    root_.reset();
    row_count_ = 0;
  } else {
    // The later siblings are taken out first, as the node owns them and they would be freed with
    // it. The link that owned the node then takes them over.
    std::unique_ptr<Folder_Node> rest = std::move(node->next);
    if (rest) rest->previous = node->previous;
    std::unique_ptr<Folder_Node>& link = node->previous ? node->previous->next : parent->first_child;
    std::unique_ptr<Folder_Node> gone = std::move(link);  // the node itself
    link = std::move(rest);
    gone.reset();
    parent->Text_Changed();
  }
  Invalidate_Cursor();
  return moved;
}

void Node_List::Collapse_Search_Expansions() {
  if (!root_) return;
  // Visible nodes from the last row up: collapsing one changes only rows already done.
  std::vector<std::pair<int, Folder_Node*>> rows;
  Set_Cursor(0, root_.get());
  do {
    rows.emplace_back(cursor_row_, cursor_node_);
  } while (Next_Node(true));
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->second->state & Expanded_By_Search) {
      Set_Cursor(it->first, it->second);
      Collapse_Node();
    }
  }
  // Nodes a search opened inside folders that are closed now.
  std::vector<Folder_Node*> work{root_.get()};
  while (!work.empty()) {
    Folder_Node* n = work.back();
    work.pop_back();
    // Only the bits change here: these nodes lie under closed folders and show no rows, so the row
    // figures stay right.
    if (n->state & Expanded_By_Search) n->state &= ~(Expanded | Expanded_By_Search);
    for (Folder_Node* c = n->first_child.get(); c; c = c->next.get()) work.push_back(c);
  }
  Invalidate_Cursor();
}

}  // namespace ferngate
