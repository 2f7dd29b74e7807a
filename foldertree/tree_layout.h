// The tree's row geometry and row texts. Rows are `Row_Height` pixels high, laid out in the
// view's inner rectangle from the top row on: the expand box at 18 pixels per level, the
// icon, then the text. A folder's text is its name, with the matches a search found in it
// and below it when asked (" (3 / 5 ?)", dates of the newest matches with the option on).
#pragma once

#include <string>

#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"

namespace ferngate {

inline constexpr int kIndent = 18;

// The text height of "X" in the tree's font plus 4, at least 18; measured once per process.
int Row_Height(Instance_Context& context);
int Text_Height(Instance_Context& context);

Tree_Rect Row_Rect(Instance_Context& context, int r);

struct Row_Parts {
  Tree_Rect row, box, icon, text;
  int cx = 0, cy = 0;  // the centre of the box
};
// The rectangles of row r at depth with a text text_width pixels wide.
Row_Parts Row_Layout(Instance_Context& context, int r, int depth, int text_width);

// The first row whose rectangle holds the point; -1 when none does.
int Row_At(Instance_Context& context, int x, int y);
// The right edge of row r's text without horizontal scrolling (moves the cursor to r).
int Text_Right(Instance_Context& context, int r);
// The same for a text text_width pixels wide at depth, wherever its row is.
int Text_Right_At(Instance_Context& context, int depth, int text_width);

int Visible_Rows(Instance_Context& context);
int Full_Rows(Instance_Context& context);
int Last_Visible_Row(Instance_Context& context);
int Last_Full_Row(Instance_Context& context);
int Last_Drawn_Row(Instance_Context& context);

// The node's text: its name, and with matches the counts of its search results.
std::string Display_Text(const Folder_Node& node, bool with_matches, const Tree_Options& options);
// A match's date as "5-Mar-2001 - 3:07:09 pm".
std::string Format_Match_Date(const Match_Time& t);

// The width of the node's text with matches, measured once per text (node_list.h).
int Node_Text_Width(Instance_Context& context, Folder_Node& node);

}  // namespace ferngate
