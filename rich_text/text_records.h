// The records of a text object (one styled paragraph on a picture): fonts, styles, runs,
// caret places, laid-out lines, paragraph geometry and the state an edit changes. Plain
// data; the primitives on them are in text_model.h, their comparison in text_style.h.
//
// Run and character numbers are 1-based, as the caret places store them. The containers
// are 0-based vectors whose size is the count in use: run r of a state is Runs[r - 1]. Use
// run() and Run_Count() rather than indexing by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

}  // namespace korvo
