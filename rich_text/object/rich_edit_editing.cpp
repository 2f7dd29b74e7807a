// The editing operations of a text object: typing, inserting runs, deleting, restyling, the
// current style, moving the selection, scaling, the smoothing method and the clipboard and
// selection commands.
#include <cctype>
#include <string>
#include <vector>

#include "picture_model/picture_numbers.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/text_drawing.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/text_clipboard.h"
#include "rich_text/text_model.h"
#include "rich_text/text_style.h"

namespace korvo {

namespace {

// Compares byte by byte without regard to case. The casts matter because std::tolower is undefined
// for negative char values, which bytes above 127 can be.
bool Same_Face(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Applies the fields of a change that are not its no-change markers.
void Apply_Style_Change(Text_Style& style, const Text_Style& change) {
  // An empty face, a size of 0 or less and a negative outline width all leave their field alone.
  // An outline width of 0 is a real value and is applied.
  if (!change.Font_Name.empty()) Set_Style_Font_Face(style, change.Font_Name);
  if (change.Size > 0.0f) style.Size = change.Size;
  if (change.Weight != -1) style.Weight = change.Weight;
  if (change.Italic != -1) style.Italic = change.Italic;
  if (change.Strike_Through != -1) style.Strike_Through = change.Strike_Through;
  if (change.Underline != -1) style.Underline = change.Underline;
  // The colours need -2 as their marker because -1 already means "no outline" for Outline_Color.
  if (change.Color != -2) style.Color = change.Color;
  if (change.Outline_Color != -2) style.Outline_Color = change.Outline_Color;
  if (change.Outline_Width >= 0.0f) style.Outline_Width = change.Outline_Width;
}

Caret_Position Run_End(const Paragraph_State& state, std::int32_t run) {
  Caret_Position place{run, 1, false};
  Move_To_Run_End(state, place);
  return place;
}

}  // namespace

Text_Style No_Style_Change() {
  Text_Style change;
  change.Font_Name.clear();
  change.Size = -1.0f;
  change.Weight = change.Italic = change.Strike_Through = change.Underline = -1;
  change.Color = change.Outline_Color = -2;
  change.Outline_Width = -1.0f;
  return change;
}

// ---- Typing and deleting ------------------------------------------------------------------

void zanRichEdit::Insert_Text(std::string_view text) {
  // Delete_Selection and Insert_Runs open steps of their own, but only the outermost one counts,
  // so replacing a selection by typing is a single undo step.
  Edit_Step step(*this, true);
  if (!Get_Selected_Text(State_).empty()) {
    Delete_Selection();
    // A mixed selection leaves markers such as Size -1 in the current style. Reading the style
    // again at the collapsed caret replaces them with those of a real run before the new text
    // takes them on.
    Refresh_Current_Style();
  }
  Caret_Position& mark = State_.Selection_Mark;
  // Text in the style of the run at the mark is spliced into that run, which keeps ordinary typing
  // from adding a run per keystroke. Any other style goes through Insert_Runs.
  if (State_.Run_Count() > 0 && Is_Valid_Run(State_, mark.Run) &&
      Styles_Equal(State_.run(mark.Run).Style, State_.Current_Style)) {
    // A place outside its run counts from where it normalises to.
    mark = Normalize_Position(State_, mark);
    State_.run(mark.Run).Text = Text_Before_Position(State_, mark) + std::string(text) +
                                Text_After_Position(State_, mark);
    // The mark moves on by characters. Typing "xy" into "abcd" before the c (Char 3) gives
    // "abxycd" and Char 5, still before the c.
    mark.Char += Text_Length(text);
    State_.Caret = mark;
  } else {
    Insert_Runs(std::vector<Text_Run>{{std::string(text), State_.Current_Style}}, false);
  }
  step.close();
}

// The span must not point into State_.Runs, because the deletion and the insertions below change
// those runs while the span is still being read. The callers here pass vectors of their own.
void zanRichEdit::Insert_Runs(std::span<const Text_Run> runs, bool select) {
  Edit_Step step(*this, true);
  Delete_Selection();
  const Caret_Position mark = Normalize_Position(State_, State_.Selection_Mark);
  const std::string before = Text_Before_Position(State_, mark);
  const std::string after = Text_After_Position(State_, mark);
  std::int32_t k = 1;
  // A caret inside a run splits it. With run 2 "abcd" and the caret before the c, run 2 becomes
  // "ab", a new run 3 takes "cd" in the same style, and the new runs go in from index 3, ahead of
  // "cd".
  if (!before.empty() && !after.empty()) {
    State_.run(mark.Run).Text = before;
    // The style is copied, not referenced, as inserting a run can move the others in memory.
    const Text_Style style = State_.run(mark.Run).Style;
    k = Insert_Run(State_, mark.Run + 1);
    State_.run(k).Text = after;
    State_.run(k).Style = style;
  } else if (!after.empty()) {
    // The run the mark names, as it stands: a mark left past the last run appends.
    k = State_.Selection_Mark.Run;
  } else if (!before.empty()) {
    k = State_.Selection_Mark.Run + 1;
  } else {
    k = Is_Valid_Run(State_, State_.Selection_Mark.Run) ? State_.Selection_Mark.Run : 1;
  }
  const std::int32_t first = k;
  std::int32_t last = 0;
  for (const Text_Run& run : runs) {
    // An empty run at the target place is filled instead of being pushed along, so a run emptied
    // by the deletion is not left behind the new text.
    if (!(Is_Valid_Run(State_, k) && State_.run(k).Text.empty())) k = Insert_Run(State_, k);
    State_.run(k) = run;
    last = k;
    ++k;
  }
  // With no runs to insert, the mark and caret stay where Delete_Selection left them.
  if (!runs.empty()) {
    if (select) {
      State_.Selection_Mark = {first, 1, false};
      State_.Caret = Run_End(State_, last);
    } else {
      State_.Selection_Mark = Run_End(State_, last);
      State_.Caret = State_.Selection_Mark;
    }
  }
  step.close();
}

void zanRichEdit::Delete_Selection() {
  Edit_Step step(*this, true);
  Caret_Position first;
  Caret_Position last;
  // The mark may lie after the caret when the selection was made backwards. Normalising both ends
  // then lets two spellings of the same place compare equal, so an empty selection is recognised.
  Order_Positions(State_.Selection_Mark, State_.Caret, first, last);
  first = Normalize_Position(State_, first);
  last = Normalize_Position(State_, last);
  if (first == last) {
    step.close();
    return;
  }
  // The bounds are kept apart because first and last are reassigned inside the loop.
  const std::int32_t from = first.Run;
  const std::int32_t to = last.Run;
  // With runs "abc", "def" and "ghi" selected from before the c to before the h, run 1 keeps "ab",
  // run 2 is cleared and run 3 keeps "hi".
  for (std::int32_t r = from; r <= to; ++r) {
    if (!Is_Valid_Run(State_, r)) continue;
    if (r == first.Run && r == last.Run) {
      State_.run(r).Text = Text_Before_Position(State_, first) + Text_After_Position(State_, last);
      last = first;
    } else if (r == first.Run) {
      State_.run(r).Text = Text_Before_Position(State_, first);
      // The old place may name a character that has just been cut off, so it is taken anew from
      // the end of what remains.
      first = Run_End(State_, r);
    } else if (r == last.Run) {
      State_.run(r).Text = Text_After_Position(State_, last);
      last = {r, 1, false};
    } else {
      Clear_Run_Text(State_, r);
    }
  }
  Remove_Empty_Characters(State_);
  // Mark and caret end on the same place, so a further Delete_Selection in the same step, as when
  // Insert_Text goes on to Insert_Runs, finds nothing to remove.
  State_.Selection_Mark = first;
  State_.Caret = first;
  step.close();
}

void zanRichEdit::Delete_Character(std::int32_t run, std::int32_t character) {
  // Checked before the step opens, so a place outside the text causes no layout, repaint or
  // history entry.
  if (!Is_Valid_Run(State_, run) || character < 1 || character > Run_Length(State_, run)) return;
  Edit_Step step(*this, true);
  std::string& text = State_.run(run).Text;
  // Both parts are cut from the old text before the assignment. For "abcd" and character 2, the
  // left 1 and the right 4 - 2 = 2 characters give "acd".
  text = Text_Left(text, character - 1) + Text_Right(text, Run_Length(State_, run) - character);
  step.close();
}

void zanRichEdit::Delete_Forward() {
  // The neighbouring character may lie in the next run. At the end of the text the place has no
  // valid run and nothing happens. The caret needs no move, as the text before it is unchanged.
  const Character_Place next = Adjacent_Character(State_, State_.Caret, true);
  if (Is_Valid_Run(State_, next.Run)) Delete_Character(next.Run, next.Char);
}

void zanRichEdit::Delete_Backward() {
  const Character_Place previous = Adjacent_Character(State_, State_.Selection_Mark, false);
  if (!Is_Valid_Run(State_, previous.Run)) return;
  Edit_Step step(*this, true);
  // The caret is put before the doomed character first, while its place still exists. In "abc"
  // with the caret after the b, it moves to Char 2, and once the b is gone it stands before the c.
  State_.Selection_Mark = {previous.Run, previous.Char, false};
  State_.Caret = State_.Selection_Mark;
  Delete_Character(previous.Run, previous.Char);
  step.close();
}

// ---- Styles -------------------------------------------------------------------------------

void zanRichEdit::Set_Style(const Text_Style& change) {
  Edit_Step step(*this, true);
  std::vector<Text_Run> pieces;
  // Without a selection no run changes: the new style waits in Current_Style until Insert_Text
  // uses it.
  if (Get_Selected_Runs(State_, pieces) == 0) {
    Apply_Style_Change(State_.Current_Style, change);
  } else {
    for (Text_Run& piece : pieces) Apply_Style_Change(piece.Style, change);
    // The restyled copies replace the selection and become the selection again, so several style
    // changes in a row act on the same text. Merging afterwards joins neighbours whose styles have
    // become equal.
    Insert_Runs(pieces, true);
    Merge_Adjacent_Runs(State_);
    Refresh_Current_Style();
  }
  step.close();
}

void zanRichEdit::Refresh_Current_Style() {
  std::vector<Text_Run> pieces;
  if (Get_Selected_Runs(State_, pieces) == 0) {
    // In a paragraph without runs the current style is kept, so a style chosen before the first
    // character survives.
    if (Is_Valid_Run(State_, State_.Selection_Mark.Run))
      State_.Current_Style = State_.run(State_.Selection_Mark.Run).Style;
  } else {
    Text_Style& style = State_.Current_Style;
    // The first piece is the base and a field that differs in a later one turns into its marker.
    // Sizes 10, 12, 10 give 10, then -1, and -1 stays because it differs from the last 10 too. A
    // mixed outline colour reads -1, the same as no outline.
    style = pieces.front().Style;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const Text_Style& other = pieces[i].Style;
      if (!Same_Face(style.Font_Name, other.Font_Name)) style.Font_Name.clear();
      if (style.Size != other.Size) style.Size = -1.0f;
      if (style.Weight != other.Weight) style.Weight = -1;
      if (style.Italic != other.Italic) style.Italic = -1;
      if (style.Strike_Through != other.Strike_Through) style.Strike_Through = -1;
      if (style.Underline != other.Underline) style.Underline = -1;
      if (style.Color != other.Color) style.Color = -1;
      if (style.Outline_Color != other.Outline_Color) style.Outline_Color = -1;
      if (style.Outline_Width != other.Outline_Width) style.Outline_Width = -1.0f;
    }
  }
  CurrentStyleUpdated();
}

void zanRichEdit::UpdateCurrentStyle() { Refresh_Current_Style(); }

namespace {
// Starting from the markers lets a setter fill in one field while Set_Style leaves the others of
// each run as they are.
Text_Style Change_Of(const std::function<void(Text_Style&)>& set) {
  Text_Style change = No_Style_Change();
  set(change);
  return change;
}
}  // namespace

std::string zanRichEdit::FontName() const { return State_.Current_Style.Font_Name; }
void zanRichEdit::set_FontName(std::string_view name) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Font_Name = std::string(name); }));
}
float zanRichEdit::FontSize() const {
  return Multiply_Singles(State_.Current_Style.Size, Text_Scale());
}
void zanRichEdit::set_FontSize(float size) {
  // Sizes are stored relative to the text scale, the picture's diagonal. On a 300 x 400 picture
  // the scale is 500, so 50 pixels is stored as 0.1 and FontSize gives 50 again.
  Set_Style(Change_Of([&](Text_Style& s) { s.Size = Divide_Or_One(size, Text_Scale()); }));
}
std::int32_t zanRichEdit::FontWeight() const { return State_.Current_Style.Weight; }
// A weight of -1 is the no-change marker, so passing back the reading of a mixed selection alters
// nothing. The same holds for Italic, Underline and StrikeThrough.
void zanRichEdit::set_FontWeight(std::int32_t weight) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Weight = weight; }));
}
std::int32_t zanRichEdit::Italic() const { return State_.Current_Style.Italic; }
void zanRichEdit::set_Italic(std::int32_t italic) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Italic = italic; }));
}
std::int32_t zanRichEdit::Underline() const { return State_.Current_Style.Underline; }
void zanRichEdit::set_Underline(std::int32_t underline) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Underline = underline; }));
}
std::int32_t zanRichEdit::StrikeThrough() const { return State_.Current_Style.Strike_Through; }
void zanRichEdit::set_StrikeThrough(std::int32_t strike) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Strike_Through = strike; }));
}
std::int32_t zanRichEdit::FontColor() const { return State_.Current_Style.Color; }
// Here -2 is the marker; -1 is applied like other values, although a mixed selection reads -1.
void zanRichEdit::set_FontColor(std::int32_t color) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Color = color; }));
}
std::int32_t zanRichEdit::OutlineColor() const { return State_.Current_Style.Outline_Color; }
// -1 removes the outline colour, while -2 leaves it unchanged.
void zanRichEdit::set_OutlineColor(std::int32_t color) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Outline_Color = color; }));
}
float zanRichEdit::OutlineWidth() const { return State_.Current_Style.Outline_Width; }
// The width is stored as given, without the division by the text scale that set_FontSize makes.
void zanRichEdit::set_OutlineWidth(float width) {
  Set_Style(Change_Of([&](Text_Style& s) { s.Outline_Width = width; }));
}

// ---- Scaling and the smoothing method -------------------------------------------------------

void zanRichEdit::Scale_Text(float Scale_Factor) {
  Edit_Step step(*this, false);
  for (Text_Run& run : State_.Runs) {
    run.Style.Size = Multiply_Singles(run.Style.Size, Scale_Factor);
    run.Style.Outline_Width = Multiply_Singles(run.Style.Outline_Width, Scale_Factor);
  }
  // The product is formed in double because a Single holds whole numbers exactly only up to 2^24.
  // A factor of 0.5 turns a leading of 10 into 5.
  State_.Attributes.leading = picture_numbers::Round_Long(
      static_cast<double>(Scale_Factor) * State_.Attributes.leading);
  // The kept lines are laid out again at the new sizes and aligned by the width and their last
  // offsets: these shrink with the text, so a centred or right-aligned line, or an anchor off
  // the frame's top-left corner, lands where the scaled text belongs on a scaled picture.
  State_.Attributes.width = picture_numbers::Round_Long(
      static_cast<double>(Scale_Factor) * State_.Attributes.width);
  for (Text_Line& line : State_.Lines)
    for (std::int32_t& offset : line.Position_X)
      offset = picture_numbers::Round_Long(static_cast<double>(Scale_Factor) * offset);
  step.close();
}

void zanRichEdit::SetAntialiasingMethod(std::int32_t New_Antialiasing_Method) {
  // Method 0 touches no run, so it opens no edit step.
  if (New_Antialiasing_Method == 0) {
    Antialiasing_Mode_ = 4;
  } else {
    Edit_Step step(*this, true);
    // 0.25 and 0.5 are exact in binary, which lets GetAntialiasingMethod recognise them again with
    // a plain comparison.
    const float width = New_Antialiasing_Method == 3 ? 0.25f
                        : New_Antialiasing_Method == 4 ? 0.5f
                                                       : 0.0f;
    for (Text_Run& run : State_.Runs) {
      run.Style.Outline_Color = -1;
      run.Style.Outline_Width = width;
    }
    // Methods 1 and 2 both give width 0 and differ only in this mode. It is set before the step
    // closes, so that closing already works with the new value.
    Antialiasing_Mode_ = New_Antialiasing_Method == 1 ? 1 : 4;
    step.close();
  }
  // Current_Style has its own copy of the outline fields; without this, text typed next could
  // still carry the previous outline.
  Refresh_Current_Style();
}

std::int32_t zanRichEdit::GetAntialiasingMethod() const {
  if (State_.Runs.empty()) return 0;
  const float width = State_.Runs.front().Style.Outline_Width;
  for (const Text_Run& run : State_.Runs)
    if (run.Style.Outline_Width != width || run.Style.Outline_Color >= 0) return 0;
  // A width of 0 fits two methods and the mode decides: after method 2 it is 4, so the answer is
  // 2.
  if (width == 0.0f) return Antialiasing_Mode_ == 1 ? 1 : 2;
  if (width == 0.25f) return 3;
  if (width == 0.5f) return 4;
  return 0;
}

// ---- Selection ----------------------------------------------------------------------------

void zanRichEdit::Set_Selection(const Caret_Position& mark, const Caret_Position& caret) {
  zanPicture* picture = Picture_.get();
  // Both switches need the old places as well as the new ones, so they run before the state is
  // overwritten. Afterwards the current style is read from the new selection.
  if (Selection_On_View())
    Change_Selection_Highlight(picture, State_.Runs, State_.Lines, State_.Selection_Mark,
                               State_.Caret, mark, caret);
  if (Control_Box_On_View())
    Change_Control_Box(picture, State_.Runs, State_.Lines, State_.Attributes, State_.Caret,
                       State_.Attributes, caret);
  State_.Selection_Mark = mark;
  State_.Caret = caret;
  Refresh_Current_Style();
  // A bare caret blinks, while selected text gets a steady highlight.
  if (Get_Selected_Text(State_).empty())
    Restart_Caret_Blink();
  else
    Stop_Caret_Blink();
}

// ---- Commands -----------------------------------------------------------------------------

void zanRichEdit::Paste() {
  std::vector<Text_Run> runs;
  // The clipboard is read before the step opens, so a failure there leaves the paragraph
  // untouched.
  const std::int32_t count = Paste_Text_Runs(runs, State_.Current_Style, Text_Scale());
  if (count == 0) runs.clear();
  Edit_Step step(*this, true);
  Insert_Runs(runs, false);
  // Insert_Runs may have split the run at the caret; merging joins pieces of equal style again.
  Merge_Adjacent_Runs(State_);
  Refresh_Current_Style();
  step.close();
}

bool zanRichEdit::PastePossible() const {
  std::int32_t mode = 0;
  return Text_Paste_Format(mode) != 0;
}

void zanRichEdit::Copy() {
  std::vector<Text_Run> pieces;
  Get_Selected_Runs(State_, pieces);
  Copy_Text_Runs(pieces, Text_Scale());
}

bool zanRichEdit::CopyPossible() const { return !Get_Selected_Text(State_).empty(); }
bool zanRichEdit::DeletePossible() const { return !Get_Selected_Text(State_).empty(); }
bool zanRichEdit::CutPossible() const { return CopyPossible() && DeletePossible(); }

void zanRichEdit::Cut() {
  // Copying comes first, as the deletion removes the text; if copying raises, the selection is
  // still there.
  Copy();
  Delete_Selection();
}

void zanRichEdit::Delete() { Delete_Selection(); }

void zanRichEdit::SelectAll() {
  // Runs count from 1, so without any there is no last run for the caret to stand in.
  if (State_.Runs.empty()) return;
  Set_Selection({1, 1, false}, Run_End(State_, State_.Run_Count()));
}

bool zanRichEdit::SelectAllPossible() const {
  // Runs alone are not enough: a paragraph holding only empty runs has nothing to select.
  for (const Text_Run& run : State_.Runs)
    if (!run.Text.empty()) return true;
  return false;
}

}  // namespace korvo
