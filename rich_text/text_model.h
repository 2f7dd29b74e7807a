// The records of a text object (one styled paragraph on a picture) and the primitives on its
// runs and caret places. Texts are UTF-8; every character index and length here counts
// characters (code points), never bytes. Run and character numbers are 1-based, as the
// caret places store them: run 0 or a character 0 are places, not errors.
//
// The containers are 0-based vectors whose size is the count in use: run r of a state is
// Runs[r - 1]. Use run() and Run_Count() rather than indexing by hand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

// One entry of the RTF font table, and the first seven fields of every Text_Style.
struct Font_Entry {
  std::int32_t Font_Number = 0;  // meaningful only inside RTF; no comparison looks at it
  std::int32_t Font_Type = 0;    // 0 no technology given, 1 TrueType
  std::string Font_Name;         // in a current style, "" means the selection mixes faces
  std::string Alternate_Font_Name;
  std::int32_t Charset = 0;
  std::int32_t Pitch = 0;
  std::int32_t Family = 0;  // 0, 16, 32, 48, 64 or 80
};

// The style of a run. Colours are 0x00bbggrr; Outline_Color -1 means no outline. In a
// current style -1 (-1.0 for the Singles) marks a field on which the selected runs disagree.
struct Text_Style : Font_Entry {
  float Size = 0.0f;  // cell height in picture pixels divided by the text scale
  std::int32_t Weight = 0;  // 400 normal, 700 bold
  std::int32_t Italic = 0;  // the three flags hold 1 or 0
  std::int32_t Strike_Through = 0;
  std::int32_t Underline = 0;
  std::int32_t Color = 0;
  std::int32_t Outline_Color = 0;
  float Outline_Width = 0.0f;
};

struct Text_Run {
  std::string Text;
  Text_Style Style;
};

// The place before (After false) or after (After true) character Char of run Run. The place
// after a run's last character and the place before the next run's first are one place on
// the screen but different values.
struct Caret_Position {
  std::int32_t Run = 0;
  std::int32_t Char = 0;
  bool After = false;
  friend bool operator==(const Caret_Position&, const Caret_Position&) = default;
};

// A character named by its run and its 1-based index in that run (0: none in that run).
struct Character_Place {
  std::int32_t Run = 0;
  std::int32_t Char = 0;
  friend bool operator==(const Character_Place&, const Character_Place&) = default;
};

// One laid-out line: the caret places along its baseline with their offsets in picture
// pixels. Positions and Position_X have Position_Count() entries each.
struct Text_Line {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Text_Align = 0;
  std::int32_t Escapement = 0;
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
  std::vector<Caret_Position> Positions;
  std::vector<std::int32_t> Position_X;
  std::int32_t Position_Count() const { return static_cast<std::int32_t>(Positions.size()); }
};

// The geometry of a paragraph, as its stored element carries it, plus the frame-editing state.
struct Paragraph_Attributes {
  std::int32_t width = 0;   // wrap width in picture pixels, before horizontal scaling
  std::int32_t height = 0;  // frame height, written by the layout
  float orgx = 0.0f;        // picture position of the anchor
  float orgy = 0.0f;
  float orgpx = 0.0f;  // anchor inside the frame, as fractions of its width and height
  float orgpy = 0.0f;
  std::int32_t align = 0;    // 0 left, 1 right, 2 centre
  std::int32_t escape = 0;   // rotation about the anchor, tenths of a degree
  std::int32_t leading = 0;  // pixels added between lines
  float scalex = 0.0f;       // horizontal scale of the glyphs and of the wrap width
  std::int32_t Active_Element = 0;
  float Drag_X = 0.0f;
  float Drag_Y = 0.0f;
  bool AlterWidth = false;  // no wrapping: the width follows the longest line
};

// Everything an edit changes and the undo history keeps. Copying copies deeply.
struct Paragraph_State {
  std::vector<Text_Run> Runs;
  std::vector<Text_Line> Lines;
  Caret_Position Selection_Mark;  // the fixed end of the selection
  Caret_Position Caret;           // the moving end; the caret is drawn here
  Text_Style Current_Style;
  Paragraph_Attributes Attributes;

  std::int32_t Run_Count() const { return static_cast<std::int32_t>(Runs.size()); }
  std::int32_t Line_Count() const { return static_cast<std::int32_t>(Lines.size()); }
  // Run `index` (1-based); the index must be a valid run.
  Text_Run& run(std::int32_t index) { return Runs[static_cast<std::size_t>(index - 1)]; }
  const Text_Run& run(std::int32_t index) const {
    return Runs[static_cast<std::size_t>(index - 1)];
  }
};

// The state of a newly created text object: no runs, a current style without outline
// (Outline_Color -1) and a horizontal scale of 1.
Paragraph_State Initial_Paragraph_State();

// Character counting and cutting of UTF-8 texts, by characters.
std::int32_t Text_Length(std::string_view text);
std::string Text_Left(std::string_view text, std::int32_t count);
std::string Text_Right(std::string_view text, std::int32_t count);

// The two places in order: swapped when a comes after b (by run, then character, then an
// after-place after a before-place). Equivalent places of different form are not merged.
void Order_Positions(const Caret_Position& a, const Caret_Position& b, Caret_Position& first,
                     Caret_Position& last);

bool Is_Valid_Run(const Paragraph_State& state, std::int32_t index);
// The number of characters of a run; 0 for an index that is not a valid run.
std::int32_t Run_Length(const Paragraph_State& state, std::int32_t index);

// With no runs the run becomes 0. Otherwise the run is clamped into the runs, a character
// below 1 becomes the place before character 1, and one past the run's end the place after
// its last character; so a place in an empty run is {run, 0, after}.
Caret_Position Normalize_Position(const Paragraph_State& state, Caret_Position place);
// The text of the normalised place's run left and right of the place ("" with no runs).
std::string Text_Before_Position(const Paragraph_State& state, const Caret_Position& place);
std::string Text_After_Position(const Paragraph_State& state, const Caret_Position& place);

void Move_To_Run_Start(Caret_Position& place);
void Move_To_Run_End(const Paragraph_State& state, Caret_Position& place);

// The character next to a place, backward or forward. Past a run's end it is character 1
// of the next run (which may not exist); before a run's start the last character of the
// previous run, or character 0 of the previous run number when that run is not valid.
Character_Place Adjacent_Character(const Paragraph_State& state, const Caret_Position& place,
                                   bool forward);

// The selected part of one run, and of all runs joined.
std::string Selected_Text_Of_Run(const Paragraph_State& state, std::int32_t run);
std::string Get_Selected_Text(const Paragraph_State& state);
// The selected pieces, one per run with selected text, each in its run's style. Returns the
// count; with an empty selection (or no selected text) returns 0 and leaves `runs` alone.
std::int32_t Get_Selected_Runs(const Paragraph_State& state, std::vector<Text_Run>& runs);

// The editing primitives below change the state; the caller wraps them in an edit step.

// Empties a valid run's text and keeps its style.
void Clear_Run_Text(Paragraph_State& state, std::int32_t run);
// Opens an empty run at `index` (clamped into the grown runs) that keeps the style of the
// run that stood there; that run and the ones after it move up, and so do selection ends in
// them. Returns the index used.
std::int32_t Insert_Run(Paragraph_State& state, std::int32_t index);
// Removes every run whose text is empty. A selection end in a removed run goes before
// character 1 of the run that moves into its index; ends in moved runs move with them.
void Remove_Empty_Characters(Paragraph_State& state);
// Joins neighbouring runs of equal style into the first of each group, moving selection
// ends with their characters, then removes the emptied runs.
void Merge_Adjacent_Runs(Paragraph_State& state);

// Same count, and run by run equal styles (Styles_Equal) and equal texts (case counts).
bool Runs_Equal(std::span<const Text_Run> a, std::span<const Text_Run> b);

}  // namespace korvo
