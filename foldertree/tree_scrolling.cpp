/*
 * Keeps the view's top row and horizontal offset and tells the scroll bars about them. A resize
 * stores the rectangles and goes on to Update_Scroll_Bars, which measures the content and sets
 * both ranges; Scroll_View turns a scroll code into a delta, clamps the result and repaints only
 * if it moved. Ensure_Selected_Visible sets the top row and the bar but leaves the repaint to its
 * caller.
 */
#include "foldertree/tree_scrolling.h"

#include <algorithm>

#include "foldertree/tree_layout.h"
#include "foldertree/tree_painting.h"

namespace ferngate {

namespace {

// Both edges are inclusive: a view 200 wide has inner edges 2 and 197, which makes 196 pixels.
int inner_width(const Tree_View& v) { return v.inner.right - v.inner.left + 1; }

// The widest row's text: every visible node, by its depth and its measured width.
int content_width(Instance_Context& context) {
  // An explicit stack replaces recursion, so a deep tree costs no call depth. Children of
  // collapsed folders are not measured, so the width shrinks when a wide branch is collapsed.
  Tree_View& v = context.view;
  Folder_Node* root = v.nodes.Root();
  if (!root || v.nodes.Row_Count() == 0) return 0;
  int widest = 0;
  std::vector<Folder_Node*> work{root};
  while (!work.empty()) {
    Folder_Node* n = work.back();
    work.pop_back();
    widest = std::max(widest, Text_Right_At(context, n->depth, Node_Text_Width(context, *n)));
    if (n->expanded()) {
      std::vector<Folder_Node*> children;
      for (Folder_Node* c = n->first_child.get(); c; c = c->next.get()) children.push_back(c);
      work.insert(work.end(), children.rbegin(), children.rend());
    }
  }
  return widest;
}

}  // namespace

void Set_View_Size(Instance_Context& context, int width, int height) {
  Tree_View& v = context.view;
  v.width = width;
  v.height = height;
  v.outer = Tree_Rect{0, 0, width - 1, height - 1};
  v.inner = Tree_Rect{2, 2, width - 3, height - 3};
  Update_Scroll_Bars(context);
}

void Update_Scroll_Bars(Instance_Context& context) {
  Tree_View& v = context.view;
  const int rows = v.nodes.Row_Count();
  v.content_width = content_width(context);
  const int full = Full_Rows(context);
  context.draw.Set_Scroll_Range(true, rows, full);
  context.draw.Set_Scroll_Range(false, v.content_width, inner_width(v));
  // With 20 rows, 8 of them fitting whole, a top row of 15 drops to 12. With fewer rows than fit
  // the difference is negative, and the max holds the top row at 0.
  if (v.top_row > rows - full) {
    // A collapse near the end lowers the top row: the rows shown move with it, or they and
    // the clicks on them would stand one or more rows from the real ones.
    v.top_row = std::max(rows - full, 0);
    context.draw.Set_Scroll_Position(true, v.top_row);
    Draw_All(context);
  }
}

void Scroll_View(Instance_Context& context, int code, bool vertical, int thumb) {
  Tree_View& v = context.view;
  if (vertical) {
    const int rows = v.nodes.Row_Count();
    const int full = Full_Rows(context);
    int delta = 0;
    switch (code) {
      case 0: delta = -1; break;
      case 1: delta = 1; break;
      // A page is one row short of the whole rows, so one row stays in sight: with 8 whole rows,
      // paging down from row 0 puts row 7 on top.
      case 2: delta = -(full - 1); break;
      case 3: delta = full - 1; break;
      // Codes 4 and 5 overshoot by the whole row count and rely on the clamps below to land on the
      // first or last position.
      case 4: delta = -rows; break;
      case 5: delta = rows; break;
      case 6: delta = thumb - v.top_row; break;
      default: break;
    }
    const int before = v.top_row;
    v.top_row += delta;
    // This has to follow the change of top_row, which decides the last visible row. The lower
    // clamp comes last because rows - full is negative when the rows do not fill the view.
    if (Last_Visible_Row(context) > rows) v.top_row = rows - full;
    v.top_row = std::max(v.top_row, 0);
    if (v.top_row != before) {
      Draw_All(context);
      context.draw.Set_Scroll_Position(true, v.top_row);
    }
    return;
  }
  const int width = inner_width(v);
  int delta = 0;
  switch (code) {
    case 0: delta = -kIndent; break;
    case 1: delta = kIndent; break;
    case 2: delta = -(width - kIndent); break;
    case 3: delta = width - kIndent; break;
    case 4: delta = -v.horizontal_offset; break;
    case 5: delta = v.content_width; break;
    case 6: delta = thumb - v.horizontal_offset; break;
    default: break;
  }
  const int before = v.horizontal_offset;
  v.horizontal_offset += delta;
  // Content of 300 pixels in a width of 196 stops at offset 104; content of 150 gives -46 here,
  // which the next line lifts to 0.
  if (v.horizontal_offset + width > v.content_width) v.horizontal_offset = v.content_width - width;
  v.horizontal_offset = std::max(v.horizontal_offset, 0);
  if (v.horizontal_offset != before) {
    Draw_All(context);
    context.draw.Set_Scroll_Position(false, v.horizontal_offset);
  }
}

bool Ensure_Selected_Visible(Instance_Context& context) {
  Tree_View& v = context.view;
  const int before = v.top_row;
  const int s = v.nodes.Selected_Row();
  if (s < 0) {
    v.top_row = 0;
  } else if (!(s > v.top_row && s < Last_Full_Row(context))) {
    // The selected row lands one above the last visible row, which may be cut off: row 30 with 10
    // visible rows gives top row 22, showing rows 22 to 31.
    v.top_row = std::max(s - Visible_Rows(context) + 2, 0);
  }
  context.draw.Set_Scroll_Position(true, v.top_row);
  return v.top_row != before;
}

}  // namespace ferngate
