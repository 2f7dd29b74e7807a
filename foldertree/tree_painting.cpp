/*
 * Turns the node list into pixels one row at a time. Draw_Row moves the list's cursor to a row,
 * lays it out and paints highlight, text, icon and connecting lines; the full, partial and
 * highlight repaints go through it. What is highlighted depends on the list's selected and hot
 * rows and the view's focus flag, so the functions that change these store the new state first and
 * redraw afterwards.
 */
#include "foldertree/tree_painting.h"

#include <algorithm>

#include "foldertree/library_state.h"
#include "foldertree/tree_icons.h"
#include "foldertree/tree_layout.h"

namespace ferngate {

namespace {

// The list's cursor must stand on node, because Ancestor_Has_Next_Sibling is asked by level alone;
// Draw_Row has just put it there. For a node without subfolders the vertical line runs through the
// row when a sibling follows and stops at the middle, as a corner, when none does.
void draw_lines(Instance_Context& context, const Folder_Node& node, const Row_Parts& p) {
  Drawing& d = context.draw;
  Node_List& list = context.view.nodes;
  Pen_Scope pen(context.pen);
  context.pen.Select_Pen_Colour(11);
  const int cx = p.cx, cy = p.cy;
  int line_start = cx;
  if (!node.has(Has_Subfolders)) {
    d.Move_To(cx, p.row.top);
    d.Line_To(cx, node.next ? p.row.bottom : cy);
  } else {
    d.Hollow_Rect(p.box);
    context.pen.Select_Pen_Colour(0);
    d.Move_To(p.box.left + 2, cy);
    d.Line_To(p.box.right - 2, cy);
    // The second stroke turns the minus into a plus, so only a collapsed folder gets it.
    if (!node.expanded()) {
      d.Move_To(cx, p.box.top + 2);
      d.Line_To(cx, p.box.bottom - 2);
    }
    context.pen.Select_Pen_Colour(11);
    d.Move_To(cx, p.row.top);
    d.Line_To(cx, p.box.top - 1);
    if (node.next) {
      d.Move_To(cx, p.box.bottom + 1);
      d.Line_To(cx, p.row.bottom);
    }
    line_start = p.box.right + 1;
  }
  d.Move_To(line_start, cy);
  d.Line_To(p.icon.left - 1, cy);
  // Level i counts outward from the node, one kIndent to the left each time. At depth 3 the
  // columns cx - kIndent to cx - 3 * kIndent are tried, and a column is drawn only where that
  // ancestor has a sibling further down.
  for (int i = 1; i <= node.depth; ++i) {
    if (!list.Ancestor_Has_Next_Sibling(i)) continue;
    d.Move_To(cx - kIndent * i, p.row.top);
    d.Line_To(cx - kIndent * i, p.row.bottom);
  }
}

}  // namespace

void Draw_Row(Instance_Context& context, int r, bool erase) {
  Tree_View& v = context.view;
  if (r < v.top_row || r > Last_Visible_Row(context)) return;
  Drawing& d = context.draw;
  if (erase) d.Erase_Rect(Row_Rect(context, r));
  Node_List& list = v.nodes;
  // A row past the last node is still erased above and still gets the edge below; only its content
  // is skipped.
  if (r >= 0 && r < list.Row_Count() && list.Go_To_Row(r)) {
    Folder_Node& node = *list.Cursor_Node();
    const Library_State& s = Library();
    const std::string text = Display_Text(node, true, s.options);
    const Row_Parts p = Row_Layout(context, r, node.depth, Node_Text_Width(context, node));
    const bool selected = r == list.Selected_Row();
    // A hot row takes the highlight from the selected row. With row 4 selected and row 7 hot, only
    // row 7 is filled, while row 4 keeps its open icon.
    const bool highlighted = (selected && list.Hot_Row() < 0) || r == list.Hot_Row();
    {
      Style_Scope style(context.text);
      context.text.Select_Font(Text_Style::kGui_Font);
      context.text.Select_Text_Colour(0);
      if (!highlighted) {
        if (s.options.Colour_Visited_Folders && node.has(Visited)) context.text.Select_Text_Colour(17);
      } else if (v.focus) {
        d.Fill_Rect(p.text, 16);
        context.text.Select_Text_Colour(1);
      } else {
        d.Fill_Rect(p.text, 9);
      }
      d.Text_Out(p.text.left + 2, p.text.top + 2, text);
    }
    d.Draw_Icon(p.icon.left, p.icon.top, Tree_Icon(selected ? node.open_icon : node.closed_icon), 16);
    if (r != 0) draw_lines(context, node, p);
  }
  if (r == Last_Visible_Row(context)) d.Sunken_Edge(v.outer);
}

void Erase_Below(Instance_Context& context) {
  const int last_drawn = Last_Drawn_Row(context);
  const int last_visible = Last_Visible_Row(context);
  if (last_drawn >= last_visible) return;
  // With the last drawn row 5 and the last visible row 9, rows 6 to 9 are erased as one rectangle,
  // cut off at the inner bottom so that the sunken edge survives.
  Tree_Rect area = Union(Row_Rect(context, last_drawn + 1), Row_Rect(context, last_visible));
  area.bottom = std::min(area.bottom, context.view.inner.bottom);
  context.draw.Erase_Rect(area);
}

void Draw_All(Instance_Context& context) {
  const int last = Last_Drawn_Row(context);
  for (int r = context.view.top_row; r <= last; ++r) Draw_Row(context, r, true);
  Erase_Below(context);
  context.draw.Sunken_Edge(context.view.outer);
}

// Erasing comes first and does not depend on r, so the space left by removed rows is whitened even
// when r lies past the last row and the loop draws nothing.
void Draw_From(Instance_Context& context, int r) {
  Erase_Below(context);
  const int last = Last_Drawn_Row(context);
  for (int row = std::max(r, context.view.top_row); row <= last; ++row) Draw_Row(context, row, true);
}

void Set_Focus_Flag(Instance_Context& context, bool focus) {
  Node_List& list = context.view.nodes;
  context.view.focus = focus;
  Draw_Row(context, list.Selected_Row(), true);
  // When the hot row is also the selected row, it has just been drawn.
  if (list.Hot_Row() >= 0 && list.Hot_Row() != list.Selected_Row()) Draw_Row(context, list.Hot_Row(), true);
}

// The cursor row must be read before any drawing, since Draw_Row moves the cursor. The old row is
// likewise taken before Set_Hot_Row replaces it.
void Highlight_Cursor_Row(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  const int row = list.Cursor_Row();
  const int old = list.Hot_Row() >= 0 ? list.Hot_Row() : list.Selected_Row();
  list.Set_Hot_Row(row);
  Draw_Row(context, old, true);
  Draw_Row(context, row, true);
}

void Clear_Highlight(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  const int old = list.Hot_Row();
  // With the hot row at -1 the selected row counts as highlighted again, so this must precede both
  // redraws.
  list.Set_Hot_Row(-1);
  Draw_Row(context, old, true);
  if (list.Selected_Row() != old) Draw_Row(context, list.Selected_Row(), true);
}

}  // namespace ferngate
