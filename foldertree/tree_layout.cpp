/*
 * Computes where rows and their parts lie, and what a folder's text says. Heights are measured
 * once into the library state and shared by the trees; Row_Rect builds on them, Row_Layout on
 * Row_Rect, and the hit test and text edges on those two. Text widths come from Display_Text and
 * are kept in the node. Row and view edges are inclusive, so a height is bottom - top + 1.
 */
#include "foldertree/tree_layout.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "foldertree/bounded_string.h"

namespace ferngate {

namespace {

void measure_row_height(Instance_Context& context) {
  Library_State& s = Library();
  // A positive row_height marks both heights as measured. A text height of 13 gives 17, raised to
  // 18; 16 gives 20.
  if (s.row_height > 0) return;
  Style_Scope style(context.text);
  context.text.Select_Font(Text_Style::kGui_Font);
  s.text_height = context.draw.Text_Extent("X").cy;
  s.row_height = std::max(s.text_height + 4, 18);
}

std::string number(long long value) {
  Bounded_String digits(20);
  digits.Append_Number(value, 1, ' ');
  return digits.Text();
}

// Ties the fields from year down to millisecond, so that > compares in time order. The tuple holds
// references and must not outlive t.
auto key(const Match_Time& t) {
  return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

}  // namespace

int Row_Height(Instance_Context& context) {
  measure_row_height(context);
  return Library().row_height;
}

int Text_Height(Instance_Context& context) {
  measure_row_height(context);
  return Library().text_height;
}

Tree_Rect Row_Rect(Instance_Context& context, int r) {
  const Tree_View& v = context.view;
  const int h = Row_Height(context);
  Tree_Rect rect;
  rect.left = v.inner.left;
  rect.right = v.inner.right;
  // Rows tile without gaps: with inner.top 2, height 18 and top row 3, row 5 covers 38 to 55 and
  // row 6 starts at 56.
  rect.top = v.inner.top + h * (r - v.top_row);
  rect.bottom = rect.top + h - 1;
  return rect;
}

Row_Parts Row_Layout(Instance_Context& context, int r, int depth, int text_width) {
  const Tree_View& v = context.view;
  const int t = Text_Height(context);
  Row_Parts p;
  p.row = Row_Rect(context, r);
  const int cy = (p.row.top + p.row.bottom) / 2;
  // With no offset and the row's left at 0, depth 1 puts the box at 4 to 12, the icon at 18 to 34
  // and the text at 40; depth 2 moves them 18 to the right.
  p.box.left = p.row.left - v.horizontal_offset + depth * kIndent - 14;
  p.box.right = p.box.left + 8;
  p.box.top = cy - 4;
  p.box.bottom = cy + 4;
  p.cx = (p.box.left + p.box.right) / 2;
  p.cy = cy;
  p.icon.left = r == 0 ? p.row.left - v.horizontal_offset : p.box.right + 6;
  p.icon.right = p.icon.left + 16;
  p.icon.top = cy - 7;
  p.icon.bottom = cy + 9;
  p.text.left = p.icon.right + 6;
  p.text.top = cy - (t + 1) / 2;
  p.text.bottom = p.text.top + t + 2;
  p.text.right = p.text.left + text_width + 3;
  return p;
}

int Row_At(Instance_Context& context, int x, int y) {
  for (int r = 0; r < context.view.nodes.Row_Count(); ++r) {
    if (Point_In(Row_Rect(context, r), x, y)) return r;
  }
  return -1;
}

int Text_Right(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  if (!list.Go_To_Row(r)) return 0;
  Folder_Node& node = *list.Cursor_Node();
  return Text_Right_At(context, node.depth, Node_Text_Width(context, node));
}

// Row_Layout subtracts the horizontal offset and adding it back cancels it, so the result holds at
// any scroll position.
int Text_Right_At(Instance_Context& context, int depth, int text_width) {
  // Any row but the root's lays its text out the same way across; the root's, at depth 0,
  // lands where the others' formula puts it.
  return context.view.horizontal_offset + Row_Layout(context, 1, depth, text_width).text.right;
}

int Visible_Rows(Instance_Context& context) {
  const Tree_Rect& in = context.view.inner;
  const int h = Row_Height(context);
  // Rounds up, so a row cut off at the bottom counts, while Full_Rows rounds down: 100 pixels of
  // 18-pixel rows give 6 visible and 5 full.
  return (in.bottom - in.top + h) / h;
}

int Full_Rows(Instance_Context& context) {
  const Tree_Rect& in = context.view.inner;
  return (in.bottom - in.top + 1) / Row_Height(context);
}

int Last_Visible_Row(Instance_Context& context) { return context.view.top_row + Visible_Rows(context) - 1; }

int Last_Full_Row(Instance_Context& context) { return context.view.top_row + Full_Rows(context) - 1; }

// Last_Visible_Row can lie past the list's end; the cap keeps to rows that exist and gives -1 for
// an empty list.
int Last_Drawn_Row(Instance_Context& context) {
  return std::min(Last_Visible_Row(context), context.view.nodes.Row_Count() - 1);
}

std::string Format_Match_Date(const Match_Time& t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  Bounded_String year(20), minute(20), second(20);
  year.Append_Number(t.year, 4, ' ');
  minute.Append_Number(t.minute, 2, '0');
  second.Append_Number(t.second, 2, '0');
  const bool pm = t.hour >= 12;
  const int hour = t.hour > 12 ? t.hour - 12 : t.hour;
  std::string out = number(t.day) + "-";
  if (t.month >= 1 && t.month <= 12) out += kMonths[t.month - 1];
  out += "-" + year.Text() + " - " + number(hour) + ":" + minute.Text() + ":" + second.Text() +
         (pm ? " pm" : " am");
  return out;
}

// A match_count of -1 means not searched. Matches below are summed only for a closed folder, as an
// open one shows its subfolders with their own counts. With the date option off, 3 own matches and
// 5 below give "name  (3 / 5)", or "(3 / 5 ?)" when this folder or one below is unsearched or
// unread. A searched folder with no match to count gives "name  -".
std::string Display_Text(const Folder_Node& node, bool with_matches, const Tree_Options& options) {
  std::string text = node.name;
  if (!with_matches) return text;
  const bool searched = node.match_count != -1;
  const long long own = searched ? node.match_count : 0;
  bool complete = searched;
  long long sub = 0;
  const Match_Time* newest = nullptr;
  if (node.expanded() || !node.first_child) {
    if (node.has(Has_Subfolders) && !node.expanded()) complete = false;
  } else {
    complete = complete && node.has(Children_Read);
    std::vector<const Folder_Node*> work;
    for (const Folder_Node* c = node.first_child.get(); c; c = c->next.get()) work.push_back(c);
    // An explicit stack walks the subtree. Reversing puts the first child at the back, so folders
    // come off in tree order.
    std::reverse(work.begin(), work.end());
    while (!work.empty()) {
      const Folder_Node* d = work.back();
      work.pop_back();
      if (d->match_count == -1 || (d->has(Has_Subfolders) && !d->has(Children_Read))) complete = false;
      if (d->match_count > 0) {
        sub += d->match_count;
        if (!newest || key(d->newest_match) > key(*newest)) newest = &d->newest_match;
      }
      std::vector<const Folder_Node*> children;
      for (const Folder_Node* c = d->first_child.get(); c; c = c->next.get()) children.push_back(c);
      work.insert(work.end(), children.rbegin(), children.rend());
    }
  }
  if (searched && own == 0 && sub == 0) return text + "  -";
  if (!searched && sub == 0) return text;
  text += "  (" + number(own);
  if (own > 0 && options.Show_Most_Recent_Match) text += "   " + Format_Match_Date(node.newest_match);
  if (sub > 0) {
    text += options.Show_Most_Recent_Match ? "  /  " : " / ";
    text += number(sub);
    if (options.Show_Most_Recent_Match && newest) text += "   " + Format_Match_Date(*newest);
    if (!complete) text += " ?";
  }
  return text + ")";
}

int Node_Text_Width(Instance_Context& context, Folder_Node& node) {
  const Library_State& s = Library();
  // A change to the text must set text_width below 0 or change the library's text_generation, or
  // the old width stays in use.
  if (node.text_width < 0 || node.text_generation != s.text_generation) {
    Style_Scope style(context.text);
    context.text.Select_Font(Text_Style::kGui_Font);
    node.text_width = context.draw.Text_Extent(Display_Text(node, true, s.options)).cx;
    node.text_generation = s.text_generation;
  }
  return node.text_width;
}

}  // namespace ferngate
